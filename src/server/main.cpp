// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-server: hosts network games without a window, for a machine without a display.
#include "common/version.h"
#include "platform/servicemanager.h"
#include "server/controlsocket.h"
#include "server/headlesshost.h"
#include "server/options.h"
#include "server/serverlog.h"
#include "server/settingscheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

// Only what is safe in a handler: the loop reads the signal's number from the pipe.
void OnSignal(int number) {
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

// Warnings go to standard error; with errors the start (or the check) ends with kBadStart.
bool Report(const tavo::server::SettingsFindings& found) {
    for (const QString& warning : found.warnings)
        tavo::server::BadStartLine(QStringLiteral("warning: ") + warning);
    for (const QString& error : found.errors)
        tavo::server::BadStartLine(error);
    return found.errors.isEmpty();
}

// A settings file named on the command line must be there; tavo.conf may be missing, not unreadable.
bool SettingsReadable(const QString& file, bool named) {
    const QFileInfo info(file);
    if (!info.exists())
        return !named;
    if (!info.isFile() || !info.isReadable())
        return false;
    QSettings ini(file, QSettings::IniFormat);
    return ini.status() == QSettings::NoError;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavo-server"));
    QCoreApplication::setApplicationVersion(QLatin1String(tavo::kVersion));
    tavo::server::LimitMessagesOnStandardError();

    const tavo::server::ParsedArguments parsed = tavo::server::ParseArguments(QCoreApplication::arguments());
    if (!parsed.config) {
        if (parsed.exitCode == 0)
            std::fputs(parsed.text.toLocal8Bit().constData(), stdout);
        else
            tavo::server::BadStartLine(parsed.text);
        return parsed.exitCode;
    }
    const tavo::server::ServerConfig config = *parsed.config;
    if (!config.controlCommand.isEmpty())
        return tavo::server::SendControlCommand(config.controlSocket.isEmpty()
                                                    ? tavo::server::DefaultControlPath(config.gamePort)
                                                    : config.controlSocket,
                                                config.controlCommand);
    const QString file = config.configFile.isEmpty() ? tavo::CSettings::DefaultFile() : config.configFile;
    if (!SettingsReadable(file, !config.configFile.isEmpty())) {
        tavo::server::BadStartLine(QStringLiteral("settings file %1 cannot be read").arg(file));
        return tavo::server::kBadStart;
    }
    const auto findings = tavo::server::CheckSettings(file, tavo::CSettings::Load(config.configFile), config);
    if (config.checkConfig) {
        if (!Report(findings))
            return tavo::server::kBadStart;
        std::fprintf(stdout, "%s: ok\n", qPrintable(file));
        return 0;
    }
    if (!Report(findings))
        return tavo::server::kBadStart;

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) {
        tavo::server::BadStartLine(QStringLiteral("no pipe for signals"));
        return tavo::server::kBadStart;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    tavo::server::CServerLog log;
    tavo::CServiceManager manager;
    tavo::server::CHeadlessHost host(config, tavo::CSettings::Load(config.configFile), log);
    if (!host.Open())
        return tavo::server::kBadStart;
    QObject::connect(
        &host, &tavo::server::CHeadlessHost::Closed, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);

    // Standard input's commands also come through the control socket, for a server without a terminal.
    tavo::server::CControlSocket controlSocket([&host](const QString& line) { host.Command(line); }, log);
    const QString control = config.controlSocket.isEmpty() ? tavo::server::DefaultControlPath(host.GamePort())
                                                           : config.controlSocket;
    QString controlError;
    if (!controlSocket.Listen(control, &controlError)) {
        tavo::server::BadStartLine(controlError);
        if (!config.controlSocket.isEmpty())
            return tavo::server::kBadStart;
    } else {
        log.Line(QStringLiteral("control socket %1").arg(control));
    }
    manager.Ready(QStringLiteral("game port %1").arg(config.gamePort));

    QSocketNotifier signalled(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalled, &QSocketNotifier::activated, &host, [&] {
        char number = 0;
        if (::read(g_signalPipe[0], &number, 1) != 1)
            return;
        if (number != SIGHUP) {
            manager.Stopping(QStringLiteral("closing"));
            return host.Shutdown();
        }
        // The settings take effect at the next start; a reload checks them and hurries the listing.
        manager.Reloading();
        const bool fine =
            Report(tavo::server::CheckSettings(file, tavo::CSettings::Load(config.configFile), config));
        log.Line(
            fine ? QStringLiteral(
                       "reloaded: the settings file is fine; its changes take effect at the next start")
                 : QStringLiteral("reloaded: the settings file has errors; the next start will refuse it"));
        host.HurryListing();
        manager.Ready(QStringLiteral("game port %1").arg(config.gamePort));
    });

    // Standard input may be a terminal, a pipe or nothing at all (a service): at its end the
    // server just stops listening to it.
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &host, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            host.Command(QString::fromUtf8(line));
        }
        if (pending.size() > 64 * 1024)
            pending.clear(); // no line is that long
    });
    return app.exec();
}
