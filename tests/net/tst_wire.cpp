// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The wire format on plain byte buffers: every packet type, the records, recipients, reassembly, the codec.
#include "net/messages.h"
#include "net/packets.h"
#include "net/statemessages.h"
#include "net/wire.h"

#include <QTest>

using namespace tavo;
using namespace tavo::net;

// A message for a table's row; none stands for a message that cannot be made.
struct ServerRow {
    std::optional<ServerMessage> message;
};
struct ClientRow {
    std::optional<ClientMessage> message;
};
// QTest stores column values through Qt's meta-type system, so a row type has to be declared to it
// before addColumn and QFETCH can name it. The macro specialises a template in the global
// namespace, which is why both row structs and these lines stand outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(ServerRow)
Q_DECLARE_METATYPE(ClientRow)

namespace {

// The 'M' header the builders write in front of every block: its words go out as 0.
const QByteArray kBlockHeader = QByteArray::fromHex("4d00 0000 0000 0000 0000 0000");

// Copies the bytes, so the result stays valid after the span's owner is gone. The other overloads
// end here, which lets the tests compare everything as QByteArray.
QByteArray Bytes(std::span<const std::uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray Bytes(const WirePacket& packet) {
    return Bytes(std::span<const std::uint8_t>(packet.bytes));
}

// No message (a colour out of range, say) is no bytes.
template <typename Message> QByteArray Bytes(const std::optional<Message>& message) {
    // Runs the encoder as well, so a table row checks the making of a message and its bytes in one
    // step. The empty array for a missing message cannot be mistaken for a packet, since the
    // shortest packet has 12 bytes.
    return message ? Bytes(Encode(*message)) : QByteArray();
}

// Copies by length and not up to the first NUL, which the rows with a zero byte inside their text
// rely on.
std::string Std(const QByteArray& bytes) {
    return bytes.toStdString();
}

// A 12-byte packet given as hex.
QByteArray Bare(const char* hex) {
    // fromHex skips the blanks, so the strings can be grouped as letter, reserved byte and five
    // words. The words go low byte first: "9a01" is 0x019a, that is 410.
    return QByteArray::fromHex(hex);
}

// The 243 bytes of a block packet: the text field's wire bytes, the kind and the raw name field,
// each padded with zeros to its width.
QByteArray BlockPacket(QByteArray text, int kind, QByteArray name) {
    // Both arrays are taken by value because they are resized here. resize also shortens, so a
    // text above 210 bytes would lose its end without a terminating NUL; the rows therefore pass
    // at most 209 bytes of expected text.
    text.resize(kTextField, '\0');
    name.resize(kNameField, '\0');
    return kBlockHeader + text + char(kind) + name;
}

// Gives one raw byte per seat, in the order listed. Red is seat 0, so its byte looks like the zero
// padding of the name field: Seats({0}) and an empty field give the same packet, and only the
// entries in the text tell the two apart.
QByteArray Seats(std::initializer_list<int> seats) {
    QByteArray bytes;
    for (int s : seats)
        bytes += char(s);
    return bytes;
}

// Reads the first three characters as seats 0 to 2, so "101" means red and yellow. The string must
// have at least three characters; anything but '1' counts as false.
std::array<bool, 3> Mask(const QString& mask) {
    return {mask[0] == '1', mask[1] == '1', mask[2] == '1'};
}

// A small game in progress: red and yellow seated, blue finished, yellow and green with a die shown.
struct FixedGame {
    CCellStore cells;
    GameState state;
    // Three entries for four colours: the seats 0 to 2 belong to clients, while green, colour 3,
    // is the host and has no entry. The tables still list the host as seat 3 in a player list.
    std::array<bool, 3> seatUsed{true, false, true};
    std::array<std::string, 3> seatAddress{"10.0.0.5 - anna.example", "", "10.0.0.7"};

    FixedGame() {
        // One line per colour, one column per piece. 0 is the house, 1 to 40 the track, and the
        // goal fields are three-digit values that belong to one colour, such as 410 for red, 230
        // for yellow and 340 for green. Blue's four 1001 are its finished marker and match
        // g_finished below.
        const int pieces[4][4] = {
            {0, 12, 40, 410}, {1001, 1001, 1001, 1001}, {21, 0, 0, 230}, {31, 340, 0, 7}};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 4; ++i)
                cells.SetPiece(c, i, pieces[c][i]);
        cells.SetDie(2, 6);
        cells.SetDie(3, 3);
        // Chosen to differ from the die cells, so a row shows which source was used. Yellow's cell
        // holds 6 and its last die is 5; red's cell is left empty and its last die is 4.
        state.g_lastDie = {4, 2, 5, 1};
        state.g_tries = 2;
        state.g_playerName[0] = "Anna";
        state.g_playerName[2] = "Jörg";
        state.g_playerName[3] = "Björn";
        state.g_remotePlays = {true, false, false};
        state.g_finished = {false, true, false, false};
        state.g_onlineGame = true;
        state.g_publicGame = true;
        state.g_noWinnerYet = false;
    }
    // Builds the table anew at each call, so a test can change seatUsed or seatAddress first and
    // then pass Seats() to the function under test.
    SeatTable Seats() const { return SeatTable{seatUsed, seatAddress}; }
    // The two locks have opposite values, so a row that took the wrong one would show 0 where 1 is
    // expected, or the other way round.
    static constexpr bool kLockedForAll = false;
    static constexpr bool kLockedForAnonymous = true;
    static constexpr const char* kHomePage = "https://tavo.example/";
};

// What a reassembler handed on, one readable line per record.
struct Recorder {
    QByteArrayList records;
    CReassembler* resetOnFirst = nullptr;

    // Appends first and resets afterwards, so the count is 1 exactly at the first record. The
    // reset then happens inside the running Feed, because the handlers are called from there.
    // Later records leave the reassembler alone.
    void Record(const QByteArray& line) {
        records << line;
        if (resetOnFirst && records.size() == 1)
            resetOnFirst->Reset();
    }
    // The handler keeps a pointer to this recorder, which must outlive the Feed call it is passed
    // to. A line is the raw letter followed by the five words in decimal, "D 1 5 2 0 0" for
    // instance; a zero letter stays in the line as a real byte.
    CReassembler::HeaderHandler Headers() {
        return [this](const PacketHeader& h) {
            QByteArray line(1, h.type);
            for (auto w : h.word)
                line += ' ' + QByteArray::number(w);
            Record(line);
        };
    }
    CReassembler::BlockHandler Blocks() {
        return [this](const TextBlock& b) {
            Record("block " + QByteArray::number(b.kind) + " [" + QByteArray::fromStdString(b.text) + "] [" +
                   QByteArray::fromStdString(b.Name()) + "]");
        };
    }
};

// The cuts are end offsets in the whole stream, not lengths, and must not decrease. With 12 bytes
// and the cuts 5 and 12, the pieces are bytes 0 to 4 and 5 to 11. Two equal cuts feed an empty
// piece. Bytes behind the last cut are not fed, so callers end the list with the size of the
// stream.
void FeedPieces(CReassembler& r, Recorder& rec, const QByteArray& stream, const QList<qsizetype>& cuts) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(stream.constData());
    qsizetype from = 0;
    for (qsizetype to : cuts) {
        r.Feed(std::span<const std::uint8_t>(data + from, static_cast<std::size_t>(to - from)), rec.Headers(),
               rec.Blocks());
        from = to;
    }
}

// A chat line of blue's, as a header and block arrive for it.
QByteArray ChatRecord() {
    // The header's words are 9 to 5 here instead of the zeros the builders write, so they must
    // have no influence on the record. mid(12) takes off the zero header of BlockPacket, which
    // leaves 12 + 231 = 243 bytes.
    return QByteArray::fromHex("4d00 0900 0800 0700 0600 0500") + BlockPacket("Hallo", 1, "Spieler2").mid(12);
}

const QByteArray kDiceHeader = QByteArray::fromHex("4400 0100 0500 0200 0000 0000");
// Its words are 3, 31, 340, 0 and 7; 340 is 0x0154 and so stands as "5401". It therefore reads
// back as "P 3 31 340 0 7".
const QByteArray kPiecesHeader = QByteArray::fromHex("5000 0300 1f00 5401 0000 0700");

} // namespace

// QtTest runs the private slots in the order declared and calls a slot ending in _data first, to
// fill the table for the test of the same name. The class has no fields: each test builds its own
// game, reassembler and recorder, so no test depends on another having run.
class TestWire : public QObject {
    Q_OBJECT
private slots:
    void serverPackets_data();
    void serverPackets();
    void clientPackets_data();
    void clientPackets();
    void lettersOfTheOtherSideReadAsNothing_data();
    void lettersOfTheOtherSideReadAsNothing();
    void messagesReadBack();
    void headerFields_data();
    void headerFields();
    void blockRoundTrip_data();
    void blockRoundTrip();
    void fieldsAreReadToTheirWidth();
    void encoderKeepsTheNulInside_data();
    void encoderKeepsTheNulInside();
    void setNameCutsTo19();
    void headerAndBlockAtEverySplit();
    void severalRecordsInOneFeed();
    void severalRecordsAtEverySplit();
    void unknownLettersStayInStep();
    void blockInPiecesIsHandledOnce();
    void resetFromAHandlerStopsTheFeed();
    void resetDropsAnIncompleteRecord();
    void recipients_data();
    void recipients();
    void playerList_data();
    void playerList();
    void clientAddresses_data();
    void clientAddresses();
    void overlongAddressesCutHostNames();
    void addressesTooLongAloneDropWholeEntries();
    void infoAnswer_data();
    void infoAnswer();
    void codec_data();
    void codec();
    void everyByteSurvivesUtf8();
    void unmappableBecomesQuestionMark_data();
    void unmappableBecomesQuestionMark();
    void pieceValue_data();
    void pieceValue();
    void nickname_data();
    void nickname();
};

void TestWire::serverPackets_data() {
    QTest::addColumn<ServerRow>("message");
    QTest::addColumn<QByteArray>("expected");
    const FixedGame g;
    // Taking an optional lets one helper accept plain messages as well as the result of a builder
    // that may refuse. For a refused message the expected value is an empty array.
    const auto row = [](const char* name, std::optional<ServerMessage> message, const QByteArray& expected) {
        QTest::newRow(name) << ServerRow{std::move(message)} << expected;
    };
    const GameState& st = g.state;

    row("A red plays", msg::AllowPlay{0, st.g_remotePlays[0]}, Bare("41 00 0000 0100 0000 0000 0000"));
    row("A yellow chats", msg::AllowPlay{2, st.g_remotePlays[2]}, Bare("41 00 0200 0000 0000 0000 0000"));
    // A player list leaves out the seat it goes to and any free seat, and ends with the host. For
    // yellow that is red and green: each name is closed by ';', and the seat bytes 0 and 3 stand
    // in the name field in the same order as the names.
    row("B for yellow", PlayerListFor(st, g.Seats(), 2), BlockPacket("Anna;Bj\xf6rn;", 10, Seats({0, 3})));
    row("C locked for anonymous", msg::AnonymousLock{FixedGame::kLockedForAnonymous},
        Bare("43 00 0100 0000 0000 0000 0000"));
    // The words are colour, die and tries. Yellow's cell holds 6, so its last die, 5, is not used.
    row("D from the die cell", DiceOf(g.cells, st, 2), Bare("44 00 0200 0600 0200 0000 0000"));
    // Red's cell is 0, so the server sends the last die, 4, instead. A client sends the 0 itself,
    // as the matching row in clientPackets_data shows.
    row("D empty cell sends last die", DiceOf(g.cells, st, 0), Bare("44 00 0000 0400 0200 0000 0000"));
    // Colours run from 0 to 3, so 4 gives no message and no bytes.
    row("D for no colour", DiceOf(g.cells, st, 4), QByteArray());
    row("E", msg::GameOver{}, Bare("45 00 0000 0000 0000 0000 0000"));
    row("F blue", msg::Finished{1}, Bare("46 00 0100 0000 0000 0000 0000"));
    row("G host shouts 17", msg::Shout{17, 3}, Bare("47 00 1100 0300 0000 0000 0000"));
    row("I host back", msg::HostBreak{true}, Bare("49 00 0100 0000 0000 0000 0000"));
    row("J offers blue", msg::Join{1}, Bare("4a 00 0100 0000 0000 0000 0000"));
    row("K yellow", msg::Kicked{2}, Bare("4b 00 0200 0000 0000 0000 0000"));
    row("L", msg::ServerLocked{}, Bare("4c 00 0000 0000 0000 0000 0000"));
    // The kind byte carries the colour of the speaker, 0 for red, and the name field the speaker's
    // name. Text and names are UTF-8 in the program and one byte per character on the wire, so "ä"
    // goes out as e4.
    row("M red's line", msg::ChatLine{0, st.g_playerName[0], "Hallo ä"},
        BlockPacket("Hallo \xe4", 0, "Anna"));
    row("M host's empty line", msg::ChatLine{3, st.g_playerName[3], ""}, BlockPacket("", 3, "Bj\xf6rn"));
    // The text field has 210 bytes and the last one stays NUL, which leaves 209 for the line.
    row("M long line cut to 209", msg::ChatLine{0, st.g_playerName[0], std::string(250, 'x')},
        BlockPacket(QByteArray(209, 'x'), 0, "Anna"));
    // The new name travels in the text field and the old one in the name field; swapping them
    // would rename the wrong way round. Seat 2 goes with kind 7 here.
    row("N yellow renamed", msg::Rename{2, st.g_playerName[2], "Jürgen"},
        BlockPacket("J\xfcrgen", 7, "J\xf6rg"));
    row("O", msg::AnonymousRefused{}, Bare("4f 00 0000 0000 0000 0000 0000"));
    // The first word is the colour and the other four are its pieces: 12 is "0c00", 40 is "2800"
    // and 410 is "9a01".
    row("P red", PiecesOf(g.cells, 0), Bare("50 00 0000 0000 0c00 2800 9a01"));
    row("P blue finished", PiecesOf(g.cells, 1), Bare("50 00 0100 e903 e903 e903 e903"));
    row("P for no colour", PiecesOf(g.cells, -1), QByteArray());
    row("Q", msg::ServerFull{}, Bare("51 00 0000 0000 0000 0000 0000"));
    // The wire order is the reverse of the struct's: the message says from 1 to 2, while the
    // packet carries the next colour 2 first and the previous colour 1 second.
    row("R blue to yellow", msg::TurnChange{1, 2}, Bare("52 00 0200 0100 0000 0000 0000"));
    // kNobodyMoves goes out as 5 in the place of the next colour, outside the colours 0 to 3, so a
    // reader must not use that word as an index without checking it.
    row("R green to nobody", msg::TurnChange{3, kNobodyMoves}, Bare("52 00 0500 0300 0000 0000 0000"));
    row("S red begins, public", msg::GameStart{0, st.g_publicGame}, Bare("53 00 0000 0100 0100 0000 0000"));
    row("S for a latecomer", msg::GameStart{kLatecomer, st.g_publicGame},
        Bare("53 00 0400 0100 0100 0000 0000"));
    row("T red after green", msg::Turn{0, 3, st.g_tries}, Bare("54 00 0000 0300 0200 0000 0000"));
    row("V", msg::GuestbookNotice{}, Bare("56 00 0000 0000 0000 0000 0000"));
    row("W yellow, running public game", WelcomeFor(st, 2), Bare("57 00 0200 0100 0100 0100 0000"));
    row("X unlocked", msg::ServerLock{FixedGame::kLockedForAll}, Bare("58 00 0000 0000 0000 0000 0000"));
    row("Y yellow entered", msg::PlayerEntered{2, "Jörg"}, BlockPacket("J\xf6rg", 22, ""));
    row("Z yellow left", msg::PlayerLeft{2}, Bare("5a 00 0200 0000 0000 0000 0000"));
    row("k red by yellow", msg::KickedBy{0, 2}, Bare("6b 00 0000 0200 0000 0000 0000"));
    // The home page is put into the middle of the sentence. Kind 4 and the name "Server" mark the
    // line as coming from no player.
    row("o version notice", VersionNotice(FixedGame::kHomePage),
        BlockPacket("Deine Version ist veraltet! Unter https://tavo.example/ kannst Du dir die aktuellste "
                    "Version herunterladen.",
                    4, "Server"));
    // The address list leaves out the one who asks, so red gets yellow's entry alone. Each entry
    // ends with ';', a single '|' closes the list, and the seats stand as raw bytes in the name
    // field.
    row("w for red", AddressesFor(g.Seats(), 0), BlockPacket("10.0.0.7;|", 30, Seats({2})));
    // Blue has no client in this game, so nothing is left out for it and both seats in use are
    // listed. The part behind " - " is the host name; yellow's entry has none.
    row("w for blue", AddressesFor(g.Seats(), 1),
        BlockPacket("10.0.0.5 - anna.example;10.0.0.7;|", 30, Seats({0, 2})));
}

void TestWire::serverPackets() {
    QFETCH(ServerRow, message);
    QFETCH(QByteArray, expected);
    // Compared as spaced hex, so that a mismatch is printed as readable bytes.
    QCOMPARE(Bytes(message.message).toHex(' '), expected.toHex(' '));
    // A packet is either the bare 12-byte header or header and block, 243 bytes, and HasBlock must
    // agree with the length. Rows without a message are left out because there is nothing to
    // encode.
    if (message.message)
        QCOMPARE(Encode(*message.message).HasBlock(), expected.size() == qsizetype(kHeaderSize + kBlockSize));
}

void TestWire::clientPackets_data() {
    QTest::addColumn<ClientRow>("message");
    QTest::addColumn<QByteArray>("expected");
    const FixedGame g;
    const auto row = [](const char* name, std::optional<ClientMessage> message, const QByteArray& expected) {
        QTest::newRow(name) << ClientRow{std::move(message)} << expected;
    };
    // Unwraps the pieces and wraps them again as a client message. A colour out of range stays
    // empty: pieces(7) ends as no bytes.
    const auto pieces = [&g](int c) -> std::optional<ClientMessage> {
        if (const auto p = PiecesOf(g.cells, c))
            return *p;
        return std::nullopt;
    };

    row("D yellow", msg::Dice{2, g.cells.Die(2), g.state.g_tries}, Bare("44 00 0200 0600 0200 0000 0000"));
    row("D sends the cell even when 0", msg::Dice{0, g.cells.Die(0), g.state.g_tries},
        Bare("44 00 0000 0000 0200 0000 0000"));
    row("G shout 5", msg::ShoutRequest{5}, Bare("47 00 0500 0000 0000 0000 0000"));
    // The login goes into the text field and the name into the name field. An anonymous player
    // sends the same packet with an empty text, as the next row shows.
    row("J with login", msg::JoinAnswer{"Anna", "TOKEN1234567890ABCDE"},
        BlockPacket("TOKEN1234567890ABCDE", 20, "Anna"));
    row("J anonymous", msg::JoinAnswer{"Spieler2", ""}, BlockPacket("", 20, "Spieler2"));
    row("J long name cut to 19", msg::JoinAnswer{std::string(25, 'n'), ""},
        BlockPacket("", 20, QByteArray(19, 'n')));
    // The expected text is split after \xdf because a hex escape takes in all hex digits that
    // follow; written in one piece, the "e" would become part of the escape. The euro sign becomes
    // the single byte 80.
    row("M line", msg::Say{"Grüße €"},
        BlockPacket("Gr\xfc\xdf"
                    "e \x80",
                    0, ""));
    row("M empty line", msg::Say{""}, BlockPacket("", 0, ""));
    row("N rename", msg::RenameRequest{"Neuname", "tok"}, BlockPacket("tok", 5, "Neuname"));
    row("P yellow", pieces(2), Bare("50 00 0200 1500 0000 0000 e600"));
    row("P for no colour", pieces(7), QByteArray());
    // The word is 1 for a finished player and 2 for one who goes on, not 1 and 0. A reader that
    // took the word as a truth value would see both as finished.
    row("T blue finished", msg::TurnOver{g.state.g_finished[1]}, Bare("54 00 0100 0000 0000 0000 0000"));
    row("T yellow goes on", msg::TurnOver{g.state.g_finished[2]}, Bare("54 00 0200 0000 0000 0000 0000"));
    row("k yellow", msg::KickRequest{2}, Bare("6b 00 0200 0000 0000 0000 0000"));
    row("w", msg::AddressesRequest{}, Bare("77 00 0000 0000 0000 0000 0000"));
}

void TestWire::clientPackets() {
    QFETCH(ClientRow, message);
    QFETCH(QByteArray, expected);
    QCOMPARE(Bytes(message.message).toHex(' '), expected.toHex(' '));
}

// A letter the other side never sends, or no side knows, reads as nothing.
void TestWire::lettersOfTheOtherSideReadAsNothing_data() {
    QTest::addColumn<char>("letter");
    QTest::addColumn<bool>("fromServer");
    QTest::newRow("unknown letter") << 'q' << true;
    QTest::newRow("client-only letter") << 'H' << true;
    QTest::newRow("server-only letter A") << 'A' << false;
    QTest::newRow("server-only letter B") << 'B' << false;
}

void TestWire::lettersOfTheOtherSideReadAsNothing() {
    QFETCH(char, letter);
    QFETCH(bool, fromServer);
    // The words are the same in each row, so the letter and the direction decide the result.
    const PacketHeader header{letter, {0, 1, 2, 3, 4}};
    QVERIFY(fromServer ? !DecodeServerHeader(header) : !DecodeClientHeader(header));
}

// What the encoder writes, the decoder of the other side reads back.
void TestWire::messagesReadBack() {
    const FixedGame g;
    // Covers the client's messages, those with a block and those that are a bare header. TurnOver
    // appears with both values because false travels as 2 and has to come back as false.
    const std::vector<ClientMessage> fromClient{
        msg::Dice{2, 6, 2},     msg::ShoutRequest{5},           msg::JoinAnswer{"Jörg", "TOKEN"},
        msg::Say{"Grüße"},      msg::RenameRequest{"Neu", "t"}, msg::Pieces{2, {21, 0, 0, 230}},
        msg::TurnOver{true},    msg::TurnOver{false},           msg::KickRequest{1},
        msg::AddressesRequest{}};
    for (const ClientMessage& sent : fromClient) {
        const WirePacket packet = Encode(sent);
        const PacketHeader header =
            DecodeHeader(std::span<const std::uint8_t, kHeaderSize>(packet.bytes.data(), kHeaderSize));
        // A block packet is read from its block alone, which begins 12 bytes in; the header
        // decoded above is used only for packets without one.
        const auto read = packet.HasBlock()
                              ? DecodeClientBlock(DecodeBlock(std::span<const std::uint8_t, kBlockSize>(
                                    packet.bytes.data() + kHeaderSize, kBlockSize)))
                              : DecodeClientHeader(header);
        QVERIFY(read);
        // Equality is judged by encoding the decoded message again, so the messages need no
        // comparison of their own. This shows that decoding loses nothing that was sent; the exact
        // bytes are pinned by the tables above.
        QCOMPARE(Bytes(Encode(*read)).toHex(' '), Bytes(packet).toHex(' '));
    }
}

void TestWire::headerFields_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<char>("type");
    QTest::addColumn<QList<int>>("words");

    QTest::newRow("small words") << Bare("44 00 0100 0200 0300 0400 0500") << 'D'
                                 << QList<int>{1, 2, 3, 4, 5};
    // Values with different low and high bytes would expose a swapped order: "3412" must read as
    // 0x1234, not 0x3412, and "0001" as 0x100, not 1.
    QTest::newRow("both bytes of every word")
        << Bare("50 00 ffff 0001 3412 e903 9a01") << 'P' << QList<int>{0xFFFF, 0x100, 0x1234, 1001, 410};
    QTest::newRow("all zero") << Bare("00 00 0000 0000 0000 0000 0000") << '\0' << QList<int>{0, 0, 0, 0, 0};
    // 0x8000 would turn negative if a word were read as signed, and the letter ff checks that a
    // byte above 0x7f passes through unchanged.
    QTest::newRow("high letter") << Bare("ff 00 0080 0000 0000 0000 0001") << '\xff'
                                 << QList<int>{0x8000, 0, 0, 0, 0x100};
}

void TestWire::headerFields() {
    QFETCH(QByteArray, bytes);
    QFETCH(char, type);
    QFETCH(QList<int>, words);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const PacketHeader header = DecodeHeader(std::span<const std::uint8_t, kHeaderSize>(data, kHeaderSize));
    QCOMPARE(header.type, type);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(int(header.word[i]), words[i]);
    // Works as an exact comparison because the second byte is 0 in each row; the encoder writes 0
    // there whatever was read.
    QCOMPARE(Bytes(EncodeHeader(header)).toHex(' '), bytes.toHex(' '));

    // The reserved byte means nothing to the reader and goes out as 0.
    QByteArray marked = bytes;
    // The write detaches the copy, so the bytes of the row stay as they were.
    marked[1] = '\x7f';
    const auto* markedData = reinterpret_cast<const std::uint8_t*>(marked.constData());
    QCOMPARE(DecodeHeader(std::span<const std::uint8_t, kHeaderSize>(markedData, kHeaderSize)), header);
}

void TestWire::blockRoundTrip_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    // Given as raw bytes and not as text, since seat lists share this field and may hold a zero in
    // the middle.
    QTest::addColumn<QByteArray>("name"); // raw name field, zero-padded

    QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
    QTest::newRow("chat line with high bytes") << QByteArray("\x95"
                                                             "Du hast\xbb \xe4\x80")
                                               << 3 << QByteArray("Bj\xf6rn");
    QTest::newRow("longest text") << QByteArray(209, 't') << 4 << QByteArray("Server");
    QTest::newRow("longest name") << QByteArray("neu") << 5 << QByteArray(19, 'n');
    // Read as text, this field would end after the first byte, because red's seat is 0. The test
    // therefore compares the whole block and not Name().
    QTest::newRow("seat bytes with red's 0 between") << QByteArray("a;b;c;") << 10 << Seats({1, 0, 3});
    QTest::newRow("highest kind") << QByteArray("x") << 255 << QByteArray();
}

void TestWire::blockRoundTrip() {
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QFETCH(QByteArray, name);
    TextBlock block;
    block.text = Std(text);
    block.kind = static_cast<std::uint8_t>(kind);
    // The name must not be longer than the field's 20 bytes, as the copy does not check. The bytes
    // behind it are expected to be zero, since BlockPacket pads with zeros.
    std::copy(name.begin(), name.end(), block.name.begin());

    const auto bytes = EncodeBlock(block);
    QCOMPARE(Bytes(bytes).toHex(' '), BlockPacket(text, kind, name).mid(12).toHex(' '));
    QCOMPARE(DecodeBlock(bytes), block);
}

// First fills both fields with no NUL at all: the decoder has to stop at the width of the field,
// otherwise the text would run into the kind byte and the name beyond the block.
void TestWire::fieldsAreReadToTheirWidth() {
    std::array<std::uint8_t, kBlockSize> bytes{};
    std::fill_n(bytes.begin(), kTextField, 'a');
    // The block is 210 bytes of text, one kind byte at offset 210 and 20 bytes of name from offset
    // 211, 231 in all.
    bytes[kTextField] = 1;
    std::fill_n(bytes.begin() + kTextField + 1, kNameField, 'b');
    const TextBlock full = DecodeBlock(bytes);
    QCOMPARE(full.text, std::string(kTextField, 'a'));
    QCOMPARE(full.Name(), std::string(kNameField, 'b'));

    // Bytes behind a NUL carry no meaning.
    bytes[3] = 0;
    // Offset 211 + 4, so four letters of the name remain. The letters behind the NUL are still in
    // the buffer and must not come back.
    bytes[kTextField + 1 + 4] = 0;
    const TextBlock cut = DecodeBlock(bytes);
    QCOMPARE(cut.text, std::string("aaa"));
    QCOMPARE(cut.Name(), std::string("bbbb"));
}

void TestWire::encoderKeepsTheNulInside_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("210 bytes lose the last") << QByteArray(210, 'a') << QByteArray(209, 'a');
    QTest::newRow("far too long") << QByteArray(500, 'a') << QByteArray(209, 'a');
    // The explicit length 5 is needed, because QByteArray would otherwise stop at the NUL and the
    // row would test plain "ab".
    QTest::newRow("a NUL inside ends the text") << QByteArray("ab\0cd", 5) << QByteArray("ab");
}

void TestWire::encoderKeepsTheNulInside() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);
    TextBlock block;
    block.text = Std(text);
    const auto bytes = EncodeBlock(block);
    // Compares the whole text field, so the bytes behind the cut must be zero too and no remains
    // of the long text may go out.
    QCOMPARE(Bytes(bytes).left(kTextField), written.leftJustified(kTextField, '\0'));
    QCOMPARE(DecodeBlock(bytes).text, Std(written));
}

void TestWire::setNameCutsTo19() {
    TextBlock block;
    block.SetName(std::string(25, 'x'));
    QCOMPARE(block.Name(), std::string(19, 'x'));
    QCOMPARE(block.name[19], std::uint8_t{0});
    // A shorter name follows a longer one on the same block. Four letters must overwrite 19, so
    // SetName has to clear the rest of the field; the raw comparison below would show any 'x' left
    // behind.
    block.SetName("kurz");
    QCOMPARE(Bytes(block.name), QByteArray("kurz").leftJustified(kNameField, '\0'));
}

void TestWire::headerAndBlockAtEverySplit() {
    const QByteArray stream = ChatRecord();
    const QByteArrayList expected{"block 1 [Hallo] [Spieler2]"};
    // Tries each pair of cuts in the 243 bytes, 244 × 245 / 2 = 29890 runs, so a plain comparison
    // stands in the loop and QFAIL names the first pair that breaks. Equal cuts, and cuts at 0 or
    // at the end, feed empty pieces, which must change nothing.
    for (qsizetype i = 0; i <= stream.size(); ++i) {
        for (qsizetype j = i; j <= stream.size(); ++j) {
            CReassembler r;
            Recorder rec;
            FeedPieces(r, rec, stream, {i, j, stream.size()});
            if (rec.records != expected || r.InBlock())
                QFAIL(qPrintable(QStringLiteral("cut at %1 and %2").arg(i).arg(j)));
        }
    }
}

void TestWire::severalRecordsInOneFeed() {
    CReassembler r;
    Recorder rec;
    // Header and block records alternate, so the reassembler must go back to reading a header
    // after each block within the same Feed. 12 + 243 + 12 + 243 + 12 bytes give five records, as
    // an 'M' header adds no line of its own.
    const QByteArray stream = kDiceHeader + ChatRecord() + kPiecesHeader + ChatRecord() + kDiceHeader;
    FeedPieces(r, rec, stream, {stream.size()});
    QCOMPARE(rec.records, (QByteArrayList{"D 1 5 2 0 0", "block 1 [Hallo] [Spieler2]", "P 3 31 340 0 7",
                                          "block 1 [Hallo] [Spieler2]", "D 1 5 2 0 0"}));
    QVERIFY(!r.InBlock());
}

void TestWire::severalRecordsAtEverySplit() {
    const QByteArray stream = kDiceHeader + ChatRecord() + kPiecesHeader;
    const QByteArrayList expected{"D 1 5 2 0 0", "block 1 [Hallo] [Spieler2]", "P 3 31 340 0 7"};
    for (qsizetype i = 0; i <= stream.size(); ++i) {
        CReassembler r;
        Recorder rec;
        FeedPieces(r, rec, stream, {i, stream.size()});
        if (rec.records != expected)
            QFAIL(qPrintable(QStringLiteral("cut at %1").arg(i)));
    }
    CReassembler r;
    Recorder rec;
    QList<qsizetype> everyByte;
    // The cuts 1, 2, 3 and so on up to the size feed the stream one byte at a time, so each field
    // of each record is itself split.
    for (qsizetype i = 1; i <= stream.size(); ++i)
        everyByte << i;
    FeedPieces(r, rec, stream, everyByte);
    QCOMPARE(rec.records, expected);
}

void TestWire::unknownLettersStayInStep() {
    CReassembler r;
    Recorder rec;
    // The unknown letter is followed by five words of 0x4d, the letter 'M'. A reader that skipped
    // a single byte and searched for the next known letter would take one of them for the start of
    // a block; an unknown header has to be consumed as a full 12 bytes.
    const QByteArray stream = Bare("71 00 4d00 4d00 4d00 4d00 4d00") +
                              Bare("00 00 0000 0000 0000 0000 0000") +
                              Bare("ff 00 0100 0000 0000 0000 0000") + kDiceHeader + ChatRecord();
    FeedPieces(r, rec, stream, {stream.size()});
    // The second line begins with a real NUL, so its length is given: the letter and five times "
    // 0" make 11 bytes.
    QCOMPARE(rec.records, (QByteArrayList{"q 77 77 77 77 77", QByteArray("\0 0 0 0 0 0", 11),
                                          "\xff 1 0 0 0 0", "D 1 5 2 0 0", "block 1 [Hallo] [Spieler2]"}));
}

void TestWire::blockInPiecesIsHandledOnce() {
    CReassembler r;
    Recorder rec;
    const QByteArray stream = ChatRecord();
    // The header, then the block in pieces of 1, 100, 129 and 1 bytes.
    qsizetype from = 0;
    // The values are end offsets. After the first step the header is complete and InBlock is
    // already true, before a byte of the block has come. Each piece is a temporary that is gone
    // after the call, so the reassembler has to keep its own copy of what it has so far.
    for (qsizetype to : {12, 13, 113, 242}) {
        FeedPieces(r, rec, stream.mid(from, to - from), {to - from});
        from = to;
        QVERIFY(rec.records.isEmpty()); // an 'M' header is not handed on
        QVERIFY(r.InBlock());
    }
    // Byte 243 is the missing one: the block must be handed on with it, not earlier and not a
    // second time.
    FeedPieces(r, rec, stream.mid(from), {stream.size() - from});
    QCOMPARE(rec.records, QByteArrayList{"block 1 [Hallo] [Spieler2]"});
    QVERIFY(!r.InBlock());
}

void TestWire::resetFromAHandlerStopsTheFeed() {
    // Runs once with a header record first and once with a block record first, because the reset
    // has to stop the Feed from either handler.
    for (const QByteArray& first : {kDiceHeader, ChatRecord()}) {
        CReassembler r;
        Recorder rec;
        rec.resetOnFirst = &r;
        const QByteArray stream = first + kPiecesHeader + ChatRecord();
        // All records arrive in one piece. Once the handler has reset the reassembler, the rest of
        // that piece belongs to a connection given up, so the pieces header and the chat line
        // behind it must not be handed on.
        FeedPieces(r, rec, stream, {stream.size()});
        QCOMPARE(rec.records.size(), 1);
        QVERIFY(!r.InBlock());
        // The connection's next bytes start in the header state.
        rec.resetOnFirst = nullptr;
        FeedPieces(r, rec, kPiecesHeader, {kPiecesHeader.size()});
        QCOMPARE(rec.records.last(), QByteArray("P 3 31 340 0 7"));
    }
}

void TestWire::resetDropsAnIncompleteRecord() {
    // The cuts lie inside the header, at 5 bytes, and inside the block, 100 bytes after the
    // header. If Reset kept those bytes, the next header would be joined to them and the dice
    // record would come out wrong or not at all.
    for (qsizetype part : {5, 12 + 100}) {
        CReassembler r;
        Recorder rec;
        FeedPieces(r, rec, ChatRecord().left(part), {part});
        r.Reset();
        QVERIFY(!r.InBlock());
        FeedPieces(r, rec, kDiceHeader, {kDiceHeader.size()});
        QCOMPARE(rec.records, QByteArrayList{"D 1 5 2 0 0"});
    }
}

// dest 0 to 2 means one seat and 3 a broadcast; other values reach nobody. For 'R', value is the
// colour that has moved and extra the next one. The masks tell which seats are in use and which
// colours are played by a client.
void TestWire::recipients_data() {
    QTest::addColumn<int>("dest");
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("extra");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("plays");
    QTest::addColumn<QList<int>>("seats");

    QTest::newRow("one seat") << 1 << 'J' << 1 << -1 << "111"
                              << "000" << QList<int>{1};
    QTest::newRow("one seat not in use") << 1 << 'J' << 1 << -1 << "101"
                                         << "000" << QList<int>{};
    // A seat to leave out counts for broadcasts alone: seat 2 is the destination and also the
    // extra, and still gets the packet.
    QTest::newRow("one seat ignores extra") << 2 << 'P' << 0 << 2 << "111"
                                            << "000" << QList<int>{2};
    QTest::newRow("broadcast to all") << 3 << 'D' << 3 << -1 << "111"
                                      << "000" << QList<int>{0, 1, 2};
    QTest::newRow("broadcast skips free seats") << 3 << 'D' << 3 << -1 << "101"
                                                << "000" << QList<int>{0, 2};
    QTest::newRow("broadcast leaves out extra") << 3 << 'P' << 1 << 1 << "111"
                                                << "000" << QList<int>{0, 2};
    // Extra 3 is the host, which has no client seat, so nobody is left out.
    QTest::newRow("broadcast extra is the host") << 3 << 'M' << 3 << 3 << "111"
                                                 << "000" << QList<int>{0, 1, 2};
    QTest::newRow("Y leaves out the newcomer") << 3 << 'Y' << 0 << 0 << "110"
                                               << "000" << QList<int>{1};
    QTest::newRow("no seat in use") << 3 << 'E' << -1 << -1 << "000"
                                    << "000" << QList<int>{};
    // Blue is next and played by a client, so blue is left out. The following rows each take one
    // condition away: the same colour again, a colour no client plays, the host's green, and 5 for
    // nobody; then all three seats get the packet.
    QTest::newRow("R leaves out the client next to play") << 3 << 'R' << 0 << 1 << "111"
                                                          << "010" << QList<int>{0, 2};
    QTest::newRow("R to the same colour") << 3 << 'R' << 1 << 1 << "111"
                                          << "010" << QList<int>{0, 1, 2};
    QTest::newRow("R to a colour no client plays") << 3 << 'R' << 0 << 1 << "111"
                                                   << "101" << QList<int>{0, 1, 2};
    QTest::newRow("R to green") << 3 << 'R' << 2 << 3 << "111"
                                << "111" << QList<int>{0, 1, 2};
    QTest::newRow("R to nobody") << 3 << 'R' << 2 << 5 << "111"
                                 << "111" << QList<int>{0, 1, 2};
    // Yellow is next and played by a client, so it is left out; red is free. Blue alone remains.
    QTest::newRow("R leaves out only seats in use") << 3 << 'R' << 0 << 2 << "011"
                                                    << "001" << QList<int>{1};
    // The kicker, seat 2, is not left out. Seat 0, the kicked one, is already free in this mask.
    QTest::newRow("k reaches the moderator") << 3 << 'k' << 0 << 2 << "011"
                                             << "000" << QList<int>{1, 2};
    QTest::newRow("dest 4 is nobody") << 4 << 'D' << 0 << -1 << "111"
                                      << "000" << QList<int>{};
    QTest::newRow("dest -1 is nobody") << -1 << 'D' << 0 << -1 << "111"
                                       << "000" << QList<int>{};
}

void TestWire::recipients() {
    QFETCH(int, dest);
    QFETCH(char, type);
    QFETCH(int, value);
    QFETCH(int, extra);
    QFETCH(QString, used);
    QFETCH(QString, plays);
    QFETCH(QList<int>, seats);
    FixedGame game;
    game.seatUsed = Mask(used);
    game.state.g_remotePlays = Mask(plays);
    // TurnChange leaves out the client that gets a Turn instead; KickedBy names the kicker and
    // reaches it; the others leave out the seat given.
    const int leaveOut = type == 'R'   ? TurnChangeLeavesOut(game.state, value, extra)
                         : type == 'k' ? -1
                                       : extra;
    // Copied into a QList so that QCOMPARE can print both sides; the order counts too, and the
    // rows expect the seats ascending.
    const auto got = Recipients(game.Seats(), dest, leaveOut);
    QCOMPARE(QList<int>(got.begin(), got.end()), seats);
}

void TestWire::playerList_data() {
    QTest::addColumn<int>("newSeat");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("seats");

    const QStringList defaults{"Spieler1", "Spieler2", "Spieler3", "Spieler4"};
    // The sole client is never told about itself, so the list holds nothing but the host.
    QTest::newRow("only client") << 1 << "010" << defaults << QByteArray("Spieler4;") << Seats({3});
    QTest::newRow("red beside blue") << 0 << "110" << defaults << QByteArray("Spieler2;Spieler4;")
                                     << Seats({1, 3});
    QTest::newRow("yellow beside both") << 2 << "111" << QStringList{"Anna", "Bob", "Cem", "Björn"}
                                        << QByteArray("Anna;Bob;Bj\xf6rn;") << Seats({0, 1, 3});
    QTest::newRow("blue beside red and yellow") << 1 << "111" << QStringList{"Anna", "Bob", "Cem", "Host"}
                                                << QByteArray("Anna;Cem;Host;") << Seats({0, 2, 3});
    // The names are cut to 19 bytes one by one before they are joined, so each ';' survives and
    // the text keeps as many entries as there are seat bytes.
    QTest::newRow("over-long names cut to 19")
        << 1 << "011" << QStringList{"a", "b", QString(25, 'c'), QString(22, 'h')}
        << QByteArray(QByteArray(19, 'c') + ';' + QByteArray(19, 'h') + ';') << Seats({2, 3});
}

void TestWire::playerList() {
    QFETCH(int, newSeat);
    QFETCH(QString, used);
    QFETCH(QStringList, names);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, seats);
    FixedGame game;
    game.seatUsed = Mask(used);
    for (int c = 0; c < 4; ++c)
        game.state.g_playerName[c] = names[c].toStdString();
    const WirePacket packet = Encode(PlayerListFor(game.state, game.Seats(), newSeat));
    QCOMPARE(Bytes(packet).toHex(' '), BlockPacket(text, 10, seats).toHex(' '));
}

void TestWire::clientAddresses_data() {
    QTest::addColumn<int>("requester");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("seats");

    // With nobody else to list, the closing '|' is still sent.
    QTest::newRow("no other client") << 1 << "010" << QStringList{"", "10.0.0.2", ""} << QByteArray("|")
                                     << QByteArray();
    QTest::newRow("lookup pending") << 1 << "110" << QStringList{"192.168.1.20", "10.0.0.2", ""}
                                    << QByteArray("192.168.1.20;|") << Seats({0});
    QTest::newRow("two others") << 0 << "111"
                                << QStringList{"10.0.0.1", "10.0.0.2 - bär.example", "10.0.0.3 - c"}
                                << QByteArray("10.0.0.2 - b\xe4r.example;10.0.0.3 - c;|") << Seats({1, 2});
    // 209 bytes fit. The address with " - " takes 11 and the closing ";|" takes 2, which leaves
    // 196 letters for the host name.
    const QString exact = "10.0.0.2 - " + QString(209 - 11 - 2, 'h');
    QTest::newRow("exactly the field")
        << 0 << "110" << QStringList{"", exact, ""} << QByteArray(exact.toLatin1() + ";|") << Seats({1});
    // One letter more makes 210 bytes. The host name gives up that letter, so the expected text is
    // the same as in the row above.
    QTest::newRow("one byte over") << 0 << "110" << QStringList{"", exact + 'h', ""}
                                   << QByteArray(exact.toLatin1() + ";|") << Seats({1});
}

void TestWire::clientAddresses() {
    QFETCH(int, requester);
    QFETCH(QString, used);
    QFETCH(QStringList, addresses);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, seats);
    FixedGame game;
    game.seatUsed = Mask(used);
    for (int s = 0; s < 3; ++s)
        game.seatAddress[s] = addresses[s].toStdString();
    const WirePacket packet = Encode(AddressesFor(game.Seats(), requester));
    QCOMPARE(Bytes(packet).toHex(' '), BlockPacket(text, 30, seats).toHex(' '));
}

void TestWire::overlongAddressesCutHostNames() {
    FixedGame game;
    game.seatUsed = {true, true, true};
    const std::string longHost(150, 'l');
    const std::string mediumHost(120, 'm');
    game.seatAddress = {"10.0.0.1 - " + longHost, "10.0.0.2 - kurz", "10.0.0.3 - " + mediumHost};
    // Requester 3 is the host, which matches no client seat, so all three entries are listed.
    // Uncut they would need 161 + 15 + 131 bytes plus four separators, 311 against the 209
    // available.
    const auto packet = Encode(AddressesFor(game.Seats(), 3));
    const TextBlock block =
        DecodeBlock(std::span<const std::uint8_t, kBlockSize>(packet.bytes.data() + kHeaderSize, kBlockSize));
    const QByteArray text = QByteArray::fromStdString(block.text);

    QVERIFY(text.size() <= qsizetype(kTextField - 1));
    // The cutting must also not waste room: at most three bytes, the length of " - ", may stay
    // unused.
    QVERIFY2(text.size() >= qsizetype(kTextField - 1 - 3), "cut no more than the separator of one host");
    QVERIFY(text.endsWith(";|"));
    // chopped(2) takes off the final ";|"; without that, split would return an extra entry at the
    // end.
    const QByteArrayList entries = text.chopped(2).split(';');
    QCOMPARE(entries.size(), 3);
    QCOMPARE(Bytes(block.name), Seats({0, 1, 2}).leftJustified(kNameField, '\0'));
    // Every address stays whole; the short host name survives, the long ones give way equally.
    QCOMPARE(entries[1], QByteArray("10.0.0.2 - kurz"));
    QVERIFY(entries[0].startsWith("10.0.0.1 - l"));
    QVERIFY(entries[2].startsWith("10.0.0.3 - m"));
    // mid(11) skips the address and " - ". What remains must be the beginning of the host name, so
    // letters are lost at its end alone.
    QVERIFY(QByteArray::fromStdString(longHost).startsWith(entries[0].mid(11)));
    QVERIFY(QByteArray::fromStdString(mediumHost).startsWith(entries[2].mid(11)));
    // Both long names are shortened to a common length although one started 30 letters longer.
    // With 209 - 4 - 15 = 190 bytes for the two entries, that is 95 each; a difference of one is
    // allowed for an odd remainder.
    QVERIFY(std::abs(entries[0].size() - entries[2].size()) <= 1);
}

void TestWire::addressesTooLongAloneDropWholeEntries() {
    FixedGame game;
    game.seatUsed = {true, true, true};
    // Two addresses of 120 bytes exceed the field even without the host name. An address is not
    // cut, so yellow's entry goes as a whole, and its seat byte must go with it; otherwise names
    // and seats would no longer match.
    game.seatAddress = {std::string(120, '1'), "", std::string(120, '3') + " - host"};
    const auto packet = Encode(AddressesFor(game.Seats(), 1));
    QCOMPARE(Bytes(packet).toHex(' '), BlockPacket(QByteArray(120, '1') + ";|", 30, Seats({0})).toHex(' '));
}

void TestWire::infoAnswer_data() {
    QTest::addColumn<QString>("used");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("lockedForAll");
    QTest::addColumn<bool>("lockedForAnonymous");
    QTest::addColumn<QByteArray>("text");

    const QStringList names{"Anna", "Bob", "Jörg", "Björn"};
    QTest::newRow("host alone") << "000" << QStringList{"Spieler1", "Spieler2", "Spieler3", "Spieler4"}
                                << false << false << QByteArray("Spieler4");
    // The host comes first and then the seats in use in ascending order, parted by two blanks.
    // Blue's seat is free and leaves no gap.
    QTest::newRow("seats in order") << "101" << names << false << false
                                    << QByteArray("Bj\xf6rn  Anna  J\xf6rg");
    QTest::newRow("locked for all") << "010" << names << true << false << QByteArray("Bj\xf6rn  Bob@");
    QTest::newRow("locked for anonymous") << "010" << names << false << true << QByteArray("Bj\xf6rn  Bob#");
    // '@' marks the lock for all and '#' the one for anonymous players. With both set a single '@'
    // is written, since the first lock includes the second.
    QTest::newRow("both locks show all")
        << "111" << names << true << true << QByteArray("Bj\xf6rn  Anna  Bob  J\xf6rg@");
    // The longest possible answer: four names of 19 bytes, three gaps of two blanks and the mark
    // make 83 bytes, which fit into the 100.
    QTest::newRow("over-long names cut")
        << "111" << QStringList{QString(40, 'a'), QString(40, 'b'), QString(40, 'c'), QString(40, 'h')}
        << true << false
        << QByteArray(QByteArray(19, 'h') + "  " + QByteArray(19, 'a') + "  " + QByteArray(19, 'b') + "  " +
                      QByteArray(19, 'c') + "@");
}

void TestWire::infoAnswer() {
    QFETCH(QString, used);
    QFETCH(QStringList, names);
    QFETCH(bool, lockedForAll);
    QFETCH(bool, lockedForAnonymous);
    QFETCH(QByteArray, text);
    GameState state;
    for (int c = 0; c < 4; ++c)
        state.g_playerName[c] = names[c].toStdString();
    const auto answer = BuildInfoAnswer(state, Mask(used), lockedForAll, lockedForAnonymous);
    static_assert(std::tuple_size_v<decltype(answer)> == 100);
    // The answer has a fixed size, so the zeros behind the text are part of what is compared.
    QCOMPARE(Bytes(answer), text.leftJustified(kInfoAnswerSize, '\0'));
}

// Each row is read in both directions, so it may hold only characters that survive the way there
// and back. Those that turn into '?' have their own table further down.
void TestWire::codec_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("cp1252");

    QTest::newRow("ascii") << QByteArray("Spieler2; |@#") << QByteArray("Spieler2; |@#");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("umlauts") << QByteArray("äöüÄÖÜß") << QByteArray::fromHex("e4 f6 fc c4 d6 dc df");
    QTest::newRow("guestbook notice") << QByteArray("•Du hast eine neue Nachricht in deinem Gästebuch•")
                                      << QByteArray("\x95"
                                                    "Du hast eine neue Nachricht in deinem G\xe4"
                                                    "stebuch\x95");
    QTest::newRow("guillemet and euro") << QByteArray("» 5 €") << QByteArray("\xbb 5 \x80");
    QTest::newRow("the defined bytes 0x80 to 0x9f")
        << QByteArray("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")
        << QByteArray::fromHex(
               "80 82 83 84 85 86 87 88 89 8a 8b 8c 8e 91 92 93 94 95 96 97 98 99 9a 9b 9c 9e 9f");
    // The code page assigns no character to these five bytes. They are paired with the control
    // characters of the same number, 0x81 with U+0081 and so on, so that no byte is lost on the
    // way to UTF-8 and back.
    QTest::newRow("the five undefined bytes")
        << QByteArray("\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d") << QByteArray::fromHex("81 8d 8f 90 9d");
    QTest::newRow("Latin-1 range edges")
        << QByteArray("\xc2\xa0¡¿ÀÿÞ") << QByteArray::fromHex("a0 a1 bf c0 ff de");
    QTest::newRow("control characters and NUL")
        << QByteArray("a\0b\r\n\x7f", 6) << QByteArray("a\0b\r\n\x7f", 6);
}

void TestWire::codec() {
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, cp1252);
    QCOMPARE(QByteArray::fromStdString(Utf8ToCp1252(Std(utf8))).toHex(' '), cp1252.toHex(' '));
    QCOMPARE(QByteArray::fromStdString(Cp1252ToUtf8(Std(cp1252))), utf8);
}

void TestWire::everyByteSurvivesUtf8() {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    QVERIFY(QUtf8StringView(utf8).isValidUtf8());
    // Each byte becomes exactly one UTF-16 unit, which makes positions in the string equal to byte
    // values and allows the comparison from 0xA0 on.
    QCOMPARE(QString::fromUtf8(utf8).size(), 256);
    QCOMPARE(Utf8ToCp1252(utf8), all);
    // From 0xA0 on the code page agrees with Latin-1.
    QCOMPARE(QString::fromUtf8(utf8).mid(0xA0), QString::fromLatin1(all.substr(0xA0)));
}

// A well-formed character without a byte in the code page gives one '?', whatever its length in
// UTF-8. Malformed input gives one '?' for each byte that belongs to no valid sequence.
void TestWire::unmappableBecomesQuestionMark_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("cp1252");

    QTest::newRow("CJK") << QByteArray("a中b") << QByteArray("a?b");
    QTest::newRow("emoji") << QByteArray("😀!") << QByteArray("?!");
    // Byte 0x80 is the euro sign in this code page, so the control character U+0080 has no place
    // and must not slip through as that byte.
    QTest::newRow("U+0080 has no byte") << QByteArray("\xc2\x80") << QByteArray("?");
    QTest::newRow("U+0100") << QByteArray("Ā") << QByteArray("?");
    QTest::newRow("stray continuation") << QByteArray("\x80x") << QByteArray("?x");
    QTest::newRow("invalid lead") << QByteArray("\xff\xfe") << QByteArray("??");
    QTest::newRow("cut short at the end") << QByteArray("ok\xc3") << QByteArray("ok?");
    // The three-byte sequence lacks its last byte. The two bytes present give one '?' each and the
    // "b" is kept, not swallowed as the missing part.
    QTest::newRow("cut short inside") << QByteArray("a\xe2\x82"
                                                    "b")
                                      << QByteArray("a??b");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray("??");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("???");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QByteArray("????");
}

void TestWire::unmappableBecomesQuestionMark() {
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, cp1252);
    QCOMPARE(QByteArray::fromStdString(Utf8ToCp1252(Std(utf8))), cp1252);
}

// Whether a value is allowed depends on the colour. Red's goal is 410, 420, 430 and 440 and its
// finished marker 1004; blue, yellow and green use the hundreds 1, 2 and 3 and the markers 1001,
// 1002 and 1003.
void TestWire::pieceValue_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");

    QTest::newRow("house") << 0 << 0 << true;
    QTest::newRow("track start") << 1 << 1 << true;
    QTest::newRow("track end") << 2 << 40 << true;
    QTest::newRow("past the track") << 0 << 41 << false;
    QTest::newRow("negative") << 3 << -1 << false;
    QTest::newRow("red goal entry") << 0 << 410 << true;
    QTest::newRow("red goal innermost") << 0 << 440 << true;
    QTest::newRow("red between goal fields") << 0 << 415 << false;
    QTest::newRow("red behind the goal") << 0 << 450 << false;
    QTest::newRow("red house slot") << 0 << 401 << false;
    QTest::newRow("red finished") << 0 << 1004 << true;
    QTest::newRow("red with blue's marker") << 0 << 1001 << false;
    QTest::newRow("red with marker 1000") << 0 << 1000 << false;
    QTest::newRow("blue goal") << 1 << 120 << true;
    QTest::newRow("blue with red's goal") << 1 << 410 << false;
    QTest::newRow("blue finished") << 1 << 1001 << true;
    QTest::newRow("yellow goal") << 2 << 230 << true;
    QTest::newRow("yellow finished") << 2 << 1002 << true;
    QTest::newRow("green goal") << 3 << 340 << true;
    QTest::newRow("green finished") << 3 << 1003 << true;
    QTest::newRow("green with yellow's goal") << 3 << 210 << false;
    QTest::newRow("no colour 4") << 4 << 0 << false;
    QTest::newRow("no colour -1") << -1 << 5 << false;
    // The largest value a word can carry; it must be refused as it is and not be taken for -1 or
    // wrapped into the range.
    QTest::newRow("word maximum") << 1 << 0xFFFF << false;
}

void TestWire::pieceValue() {
    QFETCH(int, colour);
    QFETCH(int, value);
    QFETCH(bool, valid);
    QCOMPARE(IsPieceValue(colour, value), valid);
}

// A valid name has 2 to 19 characters, ASCII letters and digits alone. 19 is also what the name
// field holds beside its closing NUL, so a name that passes is not cut on the wire.
void TestWire::nickname_data() {
    QTest::addColumn<QByteArray>("name"); // UTF-8
    QTest::addColumn<bool>("valid");

    QTest::newRow("two letters") << QByteArray("ab") << true;
    QTest::newRow("digits") << QByteArray("42") << true;
    QTest::newRow("default name") << QByteArray("Spieler2") << true;
    QTest::newRow("19 characters") << QByteArray("Abcdefghij123456789") << true;
    QTest::newRow("20 characters") << QByteArray("Abcdefghij1234567890") << false;
    QTest::newRow("one character") << QByteArray("a") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("umlaut") << QByteArray("Jörg") << false;
    // "ä" takes two bytes in UTF-8, so this name has two characters but three bytes. It is refused
    // for the umlaut, not for its length.
    QTest::newRow("umlaut makes two characters") << QByteArray("äb") << false;
    QTest::newRow("blank") << QByteArray("Anna Lena") << false;
    QTest::newRow("underscore") << QByteArray("Anna_1") << false;
    QTest::newRow("hyphen") << QByteArray("a-b") << false;
    QTest::newRow("semicolon would split the list") << QByteArray("a;b") << false;
    // Passed with its length, so the check sees the zero byte and the "c" behind it and cannot
    // stop at "ab", which would be valid.
    QTest::newRow("NUL inside") << QByteArray("ab\0c", 4) << false;
}

void TestWire::nickname() {
    QFETCH(QByteArray, name);
    QFETCH(bool, valid);
    QCOMPARE(IsValidNickname(Std(name)), valid);
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc output
// is included below because the Q_OBJECT class is defined in a .cpp file and its generated code
// needs the full definition above it.
QTEST_GUILESS_MAIN(TestWire)
#include "tst_wire.moc"
