// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-webservice: runs the service, or carries out an administrator's user command.
#include "webservice/admin.h"
#include "webservice/config.h"
#include "webservice/dump.h"
#include "webservice/limits.h"
#include "webservice/log.h"
#include "webservice/service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// Keeps a typed password off the screen while it is read from a terminal.
class CHiddenInput {
public:
    CHiddenInput() {
        m_active = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (!m_active)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        std::fputs("password: ", stderr);
    }
    ~CHiddenInput() {
        if (m_active) {
            tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
            std::fputs("\n", stderr);
        }
    }
    CHiddenInput(const CHiddenInput&) = delete;
    CHiddenInput& operator=(const CHiddenInput&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

} // namespace

int main(int argc, char** argv) {
    using namespace tavo::webservice;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavo-webservice"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The TAVO web service.\n"
                       "  tavo-webservice [options]                       serve\n"
                       "  tavo-webservice [options] user add NAME [--moderator]\n"
                       "  tavo-webservice [options] user list\n"
                       "  tavo-webservice [options] limits list | limits clear "
                       "ADDRESS-OR-NAME\n"
                       "  tavo-webservice [options] migrate | export FILE | import FILE"));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("config"), QStringLiteral("The settings file (INI)."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("moderator"), QStringLiteral("With user add: grant moderator rights.")});
    AddConfigOptions(parser);
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("Optional: user add NAME | user list | limits list | limits clear SUBJECT | migrate |"
                       " export FILE | import FILE"));
    parser.process(app);

    QTextStream err(stderr);
    QString error;
    const auto config = LoadConfig(parser.value(QStringLiteral("config")), &parser, &error);
    if (!config) {
        err << error << Qt::endl;
        return 2;
    }
    const QStringList args = parser.positionalArguments();
    if (!args.isEmpty()) {
        QTextStream in(stdin);
        QTextStream out(stdout);
        if (args[0] == QLatin1String("limits"))
            return RunLimitsCommand(*config, args.mid(1), out, err);
        if (args[0] == QLatin1String("migrate") || args[0] == QLatin1String("export") ||
            args[0] == QLatin1String("import"))
            return RunDatabaseCommand(*config, args, out, err);
        if (args[0] != QLatin1String("user")) {
            err << "unknown command " << args[0] << Qt::endl;
            return 2;
        }
        const bool adding = args.size() > 1 && args[1] == QLatin1String("add");
        std::optional<CHiddenInput> hidden;
        if (adding)
            hidden.emplace();
        return RunUserCommand(*config, args.mid(1), parser.isSet(QStringLiteral("moderator")), in, out, err);
    }

    if (!config->logFile.isEmpty() && !LogToFile(config->logFile)) {
        err << "cannot write the log file " << config->logFile << Qt::endl;
        return 1;
    }
    CService service(*config);
    if (!service.Start(&error)) {
        err << error << Qt::endl;
        return 1;
    }
    return QCoreApplication::exec();
}
