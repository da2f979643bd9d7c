// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The chat command table read without a window: every command under the three roles, the forms
// that are refused, and where a command ends and a chat line begins.
#include "common/chatparser.h"
#include "game/gamestate.h"

#include <QTest>

using namespace tavo;

// Hands single lines and a role to ParseChatLine and compares the action, number and text that
// come back. Nothing but the line and the role goes in, so no window, server or event loop is
// needed. The enum is declared as a metatype because a test table stores its cells by metatype and
// fetches them again by name.
Q_DECLARE_METATYPE(tavo::ChatAction)

class TestChatParser : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
};

void TestChatParser::parse_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("line");
    QTest::addColumn<ChatAction>("action");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    using A = ChatAction;
    // A table cell must have exactly its column's type, so the role constants are turned into int
    // first.
    const int alone = kNotNetworked, server = kServer, client = kClient;
    // Alone: the commands that open, connect and help; everything else asks for a network.
    QTest::newRow("alone /open") << alone << "/open" << A::OpenPrivate << 0 << "";
    QTest::newRow("alone /popen") << alone << "/popen" << A::OpenPublic << 0 << "";
    QTest::newRow("alone /update") << alone << "/update" << A::UpdateCheck << 0 << "";
    QTest::newRow("alone /help") << alone << "/help" << A::Help << 0 << "";
    QTest::newRow("alone /?") << alone << "/?" << A::Help << 0 << "";
    QTest::newRow("alone /connect") << alone << "/connect 10.0.0.7" << A::Connect << 0 << "10.0.0.7";
    // A missing address is not refused here; whoever carries out Connect has to deal with the
    // empty text.
    QTest::newRow("alone /connect without address") << alone << "/connect" << A::Connect << 0 << "";
    QTest::newRow("alone chat") << alone << "hallo" << A::NotNetworked << 0 << "";
    QTest::newRow("alone empty line") << alone << "" << A::NotNetworked << 0 << "";
    QTest::newRow("alone /cls") << alone << "/cls" << A::NotNetworked << 0 << "";
    // Help must match as a whole word, so the longer one falls through to the same answer as a
    // chat line.
    QTest::newRow("alone /helpme") << alone << "/helpme" << A::NotNetworked << 0 << "";
    // The server.
    QTest::newRow("server /open again") << server << "/open" << A::OpenRefused << 0 << "";
    QTest::newRow("server /popen again") << server << "/popen" << A::OpenRefused << 0 << "";
    QTest::newRow("server /connect") << server << "/connect 10.0.0.7" << A::None << 0 << "";
    QTest::newRow("server /start 2") << server << "/start 2" << A::Start << 2 << "";
    // Without the blank the 3 is not read, and the number stays 0 as for a bare /start.
    QTest::newRow("server /start3: the digit stands after a blank")
        << server << "/start3" << A::Start << 0 << "";
    QTest::newRow("server /start alone is red") << server << "/start" << A::Start << 0 << "";
    // Too high a start number comes out as 3, whereas /k 3 is refused.
    QTest::newRow("server /start 9 is green") << server << "/start 9" << A::Start << 3 << "";
    // A second digit makes the line too long; it is dropped, not read as 1 or 12.
    QTest::newRow("server /start too long") << server << "/start 12" << A::None << 0 << "";
    QTest::newRow("server /k 1") << server << "/k 1" << A::Kick << 1 << "";
    QTest::newRow("server /k alone is seat 0") << server << "/k" << A::Kick << 0 << "";
    // The number stays 0, which is also a valid seat, so a caller must go by the action before
    // using it.
    QTest::newRow("server /k 3") << server << "/k 3" << A::KickBadSeat << 0 << "";
    QTest::newRow("server /kick too long") << server << "/kick" << A::None << 0 << "";
    QTest::newRow("server /close") << server << "/close" << A::Close << 0 << "";
    QTest::newRow("server /closex") << server << "/closex" << A::InvalidCommand << 0 << "";
    QTest::newRow("server /cls") << server << "/cls" << A::ClearChat << 0 << "";
    QTest::newRow("server /who") << server << "/who" << A::Who << 0 << "";
    // /who is recognised by its beginning, unlike /close, where one letter more makes the command
    // invalid.
    QTest::newRow("server /whoever") << server << "/whoever" << A::Who << 0 << "";
    // A command known to the parser but meant for the other role is dropped silently;
    // InvalidCommand is left for slash words that match nothing, such as /OPEN.
    QTest::newRow("server /guru_kick") << server << "/guru_kick 1" << A::None << 0 << "";
    QTest::newRow("server capitals") << server << "/OPEN" << A::InvalidCommand << 0 << "";
    QTest::newRow("server chat") << server << "Hallo :)" << A::Chat << 0 << "Hallo :)";
    // Only a slash at the very start makes a line a command.
    QTest::newRow("server slash inside") << server << "a/b" << A::Chat << 0 << "a/b";
    // An empty line does nothing on the server, while alone it gets the same answer as chat.
    QTest::newRow("server empty line") << server << "" << A::None << 0 << "";
    // A client.
    QTest::newRow("client /guru_kick 2") << client << "/guru_kick 2" << A::GuruKick << 2 << "";
    // A client's bad seat is ignored, where the server's /k 3 has an action of its own.
    QTest::newRow("client /guru_kick 3") << client << "/guru_kick 3" << A::None << 0 << "";
    QTest::newRow("client /guru_who") << client << "/guru_who" << A::GuruWho << 0 << "";
    QTest::newRow("client /who") << client << "/who" << A::WhoRefused << 0 << "";
    QTest::newRow("client /start") << client << "/start 1" << A::None << 0 << "";
    QTest::newRow("client /k") << client << "/k 1" << A::None << 0 << "";
    QTest::newRow("client /close") << client << "/close" << A::Close << 0 << "";
    QTest::newRow("client /x") << client << "/x" << A::InvalidCommand << 0 << "";
    // The blanks at both ends are kept, so the chat text is the line exactly as typed.
    QTest::newRow("client chat") << client << " hallo " << A::Chat << 0 << " hallo ";
}

void TestChatParser::parse() {
    QFETCH(int, role);
    QFETCH(QString, line);
    QFETCH(ChatAction, action);
    QFETCH(int, number);
    QFETCH(QString, text);
    // All three fields are compared in every row, so a refused line must also come back with
    // number 0 and an empty text.
    const ChatCommand command = ParseChatLine(line, role);
    QCOMPARE(int(command.action), int(action));
    QCOMPARE(command.number, number);
    QCOMPARE(command.text, text);
}

QTEST_GUILESS_MAIN(TestChatParser)
#include "tst_chatparser.moc"
