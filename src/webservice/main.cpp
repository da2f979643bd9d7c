// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-webservice: runs the service, or carries out an administrator's user command.
#include "webservice/admin.h"
#include "webservice/config.h"
#include "webservice/dump.h"
#include "webservice/limits.h"
#include "webservice/log.h"
#include "webservice/service.h"

#include "online/servicecontract.h"
#include "platform/servicemanager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Keeps a typed password off the screen while it is read from a terminal.
class CHiddenInput {
public:
    // Acts only when standard input is a terminal whose settings could be read; with a pipe or a
    // file there is neither a prompt nor a change. The prompt goes to standard error, which keeps
    // it out of the command's output.
    CHiddenInput() {
        m_active = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (!m_active)
            return;
        // Changed in a copy, as m_saved must keep the settings the destructor puts back.
        termios quiet = m_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        std::fputs("password: ", stderr);
    }
    // Restores the terminal when the object goes out of scope. The line break stands in for the
    // Enter that was not echoed.
    ~CHiddenInput() {
        if (m_active) {
            tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
            std::fputs("\n", stderr);
        }
    }
    // A copy would restore the terminal a second time.
    CHiddenInput(const CHiddenInput&) = delete;
    CHiddenInput& operator=(const CHiddenInput&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

// Global, as a handler is given nothing but the signal's number. OnSignal writes to the second
// end, Serve reads from the first.
int g_signalPipe[2] = {-1, -1};

// Only what is safe in a handler: the loop reads the signal's number from the pipe.
void OnSignal(int number) {
    // Signal numbers are small enough for one byte; SIGTERM is 15.
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

bool CatchSignals() {
    // The pair exists before a handler is installed, so OnSignal never writes to -1.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where the system can do so, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP, SIGUSR1})
        sigaction(number, &action, nullptr);
    // Writing to a connection the other side has closed then gives an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

// SIGHUP reloads and reopens the log, SIGUSR1 only reopens the log (logrotate), SIGTERM stops.
int Serve(tavo::webservice::CService& service, const QString& configFile, const QCommandLineParser& parser) {
    using namespace tavo::webservice;
    tavo::CServiceManager manager;
    QString error;
    // Signals that came since CatchSignals wait in the socket and are handled once the event loop
    // runs.
    QSocketNotifier signalled(g_signalPipe[0], QSocketNotifier::Read);
    bool stopping = false;
    // Captures locals of Serve by reference, which holds because they live until exec returns.
    QObject::connect(&signalled, &QSocketNotifier::activated, &service, [&] {
        char number = 0;
        // One signal per activation; the notifier fires again while more bytes wait.
        if (::read(g_signalPipe[0], &number, 1) != 1)
            return;
        if (number == SIGTERM || number == SIGINT) {
            // A second SIGTERM or SIGINT changes nothing while the first is being carried out.
            if (stopping)
                return;
            stopping = true;
            const int open = service.OpenConnections();
            qCInfo(lcService).noquote() << "stopping: no new connections," << open << "open ones finish";
            manager.Stopping(QStringLiteral("finishing %1 connections").arg(open));
            // The loop runs on after this call, so open connections can finish; the process ends
            // when Stop calls back, and the 0 becomes the result of exec and of Serve.
            service.Stop([&service] {
                qCWarning(lcService).noquote()
                    << "stopped," << service.OpenConnections() << "connections were cut";
                QCoreApplication::exit(0);
            });
            return;
        }
        // Reached by SIGHUP and SIGUSR1 alike. If the log cannot be reopened, a reload still goes
        // ahead.
        if (!ReopenLog())
            qCWarning(lcService).noquote() << "cannot reopen the log file; writing on to the old one";
        if (number != SIGHUP)
            return;
        manager.Reloading();
        QString why;
        // The same parser as at the start is passed, so that the command line's options take part
        // in a reload too.
        const auto loaded = LoadConfig(configFile, &parser, &why);
        // Reload is tried only with settings that loaded; whichever of the two fails, `why` is
        // what gets logged.
        if (!loaded || !service.Reload(*loaded, &why))
            qCWarning(lcService).noquote() << "reload refused, the running settings stay:" << why;
        else
            qCWarning(lcService).noquote() << "reloaded the certificate, the key and the settings";
        // Said after a refused reload as well: the service goes on with its running settings, and
        // the manager must not be left at "reloading".
        manager.Ready(QStringLiteral("serving HTTPS on port %1").arg(service.HttpsPort()));
    });
    if (!service.Start(&error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    manager.Ready(QStringLiteral("serving HTTPS on port %1").arg(service.HttpsPort()));
    return QCoreApplication::exec();
}

} // namespace

// The settings are loaded before the command is looked at, so each command needs valid ones. Here
// 2 stands for bad settings or an unknown command, 1 for a log file or signal pipe that cannot be
// set up; other commands give their own codes.
int main(int argc, char** argv) {
    using namespace tavo::webservice;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavo-webservice"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(
        tavo::service::kVersionToken.data(), static_cast<qsizetype>(tavo::service::kVersionToken.size())));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The TAVO web service.\n"
                       "  tavo-webservice [options]                       serve\n"
                       "  tavo-webservice [options] user add NAME [--moderator]\n"
                       "  tavo-webservice [options] user list\n"
                       "  tavo-webservice [options] limits list | limits clear "
                       "ADDRESS-OR-NAME\n"
                       "  tavo-webservice [options] migrate | export FILE | export - | import FILE\n"
                       "  tavo-webservice [options] check-config\n"
                       "Signals: SIGHUP reloads the certificate, the key and the settings and reopens "
                       "the log, SIGUSR1 reopens the log, SIGTERM stops after the requests in flight."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(
        {QStringLiteral("config"), QStringLiteral("The settings file (INI)."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("moderator"), QStringLiteral("With user add: grant moderator rights.")});
    AddConfigOptions(parser);
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("Optional: user add NAME | user list | limits list | limits clear SUBJECT | migrate |"
                       " export FILE | import FILE | check-config"));
    // Ends the process itself for --help, --version or an unknown option.
    parser.process(app);

    QTextStream err(stderr);
    QString error;
    const QString configFile = parser.value(QStringLiteral("config"));
    const auto config = LoadConfig(configFile, &parser, &error);
    if (!config) {
        err << error << Qt::endl;
        return 2;
    }
    const QStringList args = parser.positionalArguments();
    // Compares the whole list: "check-config" with a further word does not match and ends below as
    // an unknown command.
    if (args == QStringList{QStringLiteral("check-config")}) {
        if (const auto problem = CheckSetup(*config)) {
            err << *problem << Qt::endl;
            return 2;
        }
        QTextStream(stdout) << (configFile.isEmpty() ? QStringLiteral("the settings") : configFile) << ": ok"
                            << Qt::endl;
        return 0;
    }
    if (!args.isEmpty()) {
        QTextStream in(stdin);
        QTextStream out(stdout);
        if (args[0] == QLatin1String("limits"))
            return RunLimitsCommand(*config, args.mid(1), out, err);
        // These get the whole list, as the first word tells RunDatabaseCommand which of the three
        // to do; "limits" and "user" are cut off before the call.
        if (args[0] == QLatin1String("migrate") || args[0] == QLatin1String("export") ||
            args[0] == QLatin1String("import"))
            return RunDatabaseCommand(*config, args, out, err);
        if (args[0] != QLatin1String("user")) {
            err << "unknown command " << args[0] << Qt::endl;
            return 2;
        }
        const bool adding = args.size() > 1 && args[1] == QLatin1String("add");
        // Lives until RunUserCommand has returned, so echo is off for the whole of "user add" and
        // comes back afterwards. Other user commands leave the terminal alone.
        std::optional<CHiddenInput> hidden;
        if (adding)
            hidden.emplace();
        return RunUserCommand(*config, args.mid(1), parser.isSet(QStringLiteral("moderator")), in, out, err);
    }

    if (!config->logFile.isEmpty() && !LogToFile(config->logFile)) {
        err << "cannot write the log file " << config->logFile << Qt::endl;
        return 1;
    }
    // Only for serving: the commands above have returned by now and kept the default signals, so
    // Ctrl+C ends them at once. It comes before the service is built, so that a SIGTERM during the
    // start is kept for the loop.
    if (!CatchSignals()) {
        err << "no pipe for signals" << Qt::endl;
        return 1;
    }
    CService service(*config);
    return Serve(service, configFile, parser);
}
