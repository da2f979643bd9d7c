// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the command line of tavo-server.
#include "server/options.h"
#include "common/version.h"

#include "net/wire.h"

#include <QCommandLineParser>

namespace tavo::server {

namespace {

// Turns the argument list into a ServerConfig, or into a text with an exit status. ParseArguments
// declares the options, lets QCommandLineParser split the arguments, answers help and version,
// then checks the given values one after another and copies them over the defaults of the struct.
// The first bad value ends the work through Fail, which returns no config, the message and
// kBadStart, so a caller gets a complete config or none. Port, count and time values pass through
// Number, which yields nothing for text outside its range.
ParsedArguments Fail(const QString& text) {
    return {std::nullopt, text, kBadStart};
}

// A whole decimal number within [low, high].
std::optional<int> Number(const QString& text, int low, int high) {
    bool ok = false;
    // Base 10 is fixed, so "010" is ten and "0x10" fails. A failed conversion, also of an empty or
    // overflowing text, gives 0, which lies inside some of the ranges; that is why ok is tested
    // along with the bounds.
    const int value = text.toInt(&ok, 10);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

ParsedArguments ParseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("TAVO game server without a window."));
    const QCommandLineOption gamePort("game-port", "TCP port of the game (51286).", "P");
    const QCommandLineOption infoPort("info-port", "TCP port of the player summary (50774).", "P");
    const QCommandLineOption bind("bind", "Listen on this IPv4 address only and name it as the own one.",
                                  "ADDRESS");
    const QCommandLineOption publicName("public", "List the server on the web service under NAME.", "NAME");
    const QCommandLineOption config("config", "Settings file instead of tavo.conf.", "FILE");
    const QCommandLineOption startWhen("start-when", "Start a game once N clients (1..3) are seated.", "N");
    const QCommandLineOption startColour("start-colour", "Colour that begins (0..3, 0 red).", "C");
    const QCommandLineOption speed("speed", "Milliseconds per computer move (1000).", "MS");
    const QCommandLineOption strength("strength",
                                      "The computer's strength: easy, standard, strong or master.", "LEVEL");
    const QCommandLineOption control("control",
                                     "Send COMMAND (as typed on standard input) to the running "
                                     "server and print its answer.",
                                     "COMMAND");
    const QCommandLineOption controlSocket("control-socket",
                                           "The control socket (default: in the runtime "
                                           "folder, one per game port).",
                                           "PATH");
    const QCommandLineOption checkConfig("check-config", "Test the settings file and exit: 0 when fine, 2 "
                                                         "when not.");
    const QCommandLineOption noAnnounce("no-announce", "Do not announce the server on the local network.");
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption version({"v", "version"}, "Show the version.");
    parser.addOptions({gamePort, infoPort, bind, publicName, config, startWhen, startColour, speed, strength,
                       control, controlSocket, checkConfig, noAnnounce, help, version});
    // parse() reports a failure and returns, where process() would print and end the program
    // itself. The caller thus keeps the choice of stream and status.
    if (!parser.parse(arguments))
        return Fail(parser.errorText());
    // No value is taken by position: "--game-port 5000 6000" leaves 6000 over and fails with that
    // word in the message.
    if (!parser.positionalArguments().isEmpty())
        return Fail(QStringLiteral("unexpected argument: ") + parser.positionalArguments().front());
    // Help and version come before the value checks, so "--help --speed x" still prints the help
    // with status 0. An unknown option has already failed above.
    if (parser.isSet(help))
        return {std::nullopt, parser.helpText(), 0};
    if (parser.isSet(version))
        return {std::nullopt, QStringLiteral("tavo-server %1\n").arg(QLatin1String(kVersion)), 0};

    ServerConfig out;
    // An absent option counts as success and leaves the default in place. The range 0..65535 makes
    // the cast to quint16 lossless.
    const auto port = [&](const QCommandLineOption& option, quint16& into) {
        if (!parser.isSet(option))
            return true;
        const auto value = Number(parser.value(option), 0, 65535);
        if (value)
            into = static_cast<quint16>(*value);
        return value.has_value();
    };
    if (!port(gamePort, out.gamePort))
        return Fail(QStringLiteral("--game-port wants a port number 0..65535"));
    if (!port(infoPort, out.infoPort))
        return Fail(QStringLiteral("--info-port wants a port number 0..65535"));
    if (parser.isSet(bind)) {
        // setAddress also takes IPv6, so "::1" gets through the first test and is refused by the
        // protocol test.
        if (!out.bind.setAddress(parser.value(bind)) || out.bind.protocol() != QAbstractSocket::IPv4Protocol)
            return Fail(QStringLiteral("--bind wants a dotted IPv4 address"));
        out.bindGiven = true;
    }
    if (parser.isSet(publicName)) {
        out.publicName = parser.value(publicName);
        // The list and the info answer take no other characters.
        if (!net::IsValidNickname(out.publicName.toStdString()))
            return Fail(QStringLiteral("--public wants a name of 2 to 19 letters and digits"));
    }
    // value() is empty for an option that was not given, and empty already means the default in
    // ServerConfig, so these three need no isSet test.
    out.configFile = parser.value(config);
    out.controlSocket = parser.value(controlSocket);
    out.controlCommand = parser.value(control);
    out.checkConfig = parser.isSet(checkConfig);
    if (parser.isSet(startWhen)) {
        // 0 is refused here although it is the field's default: leaving the option out is the way
        // to get it.
        const auto n = Number(parser.value(startWhen), 1, 3);
        if (!n)
            return Fail(QStringLiteral("--start-when wants 1, 2 or 3"));
        out.startWhen = *n;
    }
    if (parser.isSet(startColour)) {
        const auto c = Number(parser.value(startColour), 0, 3);
        if (!c)
            return Fail(QStringLiteral("--start-colour wants 0, 1, 2 or 3"));
        out.startColour = *c;
    }
    if (parser.isSet(speed)) {
        const auto ms = Number(parser.value(speed), 0, 60000);
        if (!ms)
            return Fail(QStringLiteral("--speed wants milliseconds 0..60000"));
        out.speedMs = *ms;
    }
    if (parser.isSet(strength)) {
        const auto level = ParseStrength(parser.value(strength).toStdString());
        if (!level)
            return Fail(QStringLiteral("--strength wants easy, standard, strong or master"));
        out.strength = *level;
    }
    // The option is negative and the field positive, so its absence means announcing.
    out.announce = !parser.isSet(noAnnounce);
    return {out, {}, 0};
}

} // namespace tavo::server
