// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The wire format on plain byte buffers: every packet type, the records, recipients, reassembly, the codec.
#include "net/wire.h"

#include <QTest>

using namespace tavo;
using namespace tavo::net;

namespace {

// The 'M' header the builders write in front of every block: its words go out as 0.
const QByteArray kBlockHeader = QByteArray::fromHex("4d00 0000 0000 0000 0000 0000");

QByteArray Bytes(std::span<const std::uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray Bytes(const WirePacket& packet) {
    return Bytes(std::span<const std::uint8_t>(packet.bytes));
}

std::string Std(const QByteArray& bytes) {
    return bytes.toStdString();
}

// A 12-byte packet given as hex.
QByteArray Bare(const char* hex) {
    return QByteArray::fromHex(hex);
}

// The 243 bytes of a block packet: the text field's wire bytes, the kind and the raw name field,
// each padded with zeros to its width.
QByteArray BlockPacket(QByteArray text, int kind, QByteArray name) {
    text.resize(kTextField, '\0');
    name.resize(kNameField, '\0');
    return kBlockHeader + text + char(kind) + name;
}

QByteArray Seats(std::initializer_list<int> seats) {
    QByteArray bytes;
    for (int s : seats)
        bytes += char(s);
    return bytes;
}

std::array<bool, 3> Mask(const QString& mask) {
    return {mask[0] == '1', mask[1] == '1', mask[2] == '1'};
}

// A small game in progress: red and yellow seated, blue finished, yellow and green with a die shown.
struct FixedGame {
    CCellStore cells;
    GameState state;
    std::array<bool, 3> seatUsed{true, false, true};
    std::array<std::string, 3> seatAddress{"10.0.0.5 - anna.example", "", "10.0.0.7"};

    FixedGame() {
        const int pieces[4][4] = {
            {0, 12, 40, 410}, {1001, 1001, 1001, 1001}, {21, 0, 0, 230}, {31, 340, 0, 7}};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 4; ++i)
                cells.SetPiece(c, i, pieces[c][i]);
        cells.SetDie(2, 6);
        cells.SetDie(3, 3);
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
    ServerView View() const {
        return ServerView{cells, state, seatUsed, seatAddress, false, true, "https://tavo.example/"};
    }
};

// What a reassembler handed on, one readable line per record.
struct Recorder {
    QByteArrayList records;
    CReassembler* resetOnFirst = nullptr;

    void Record(const QByteArray& line) {
        records << line;
        if (resetOnFirst && records.size() == 1)
            resetOnFirst->Reset();
    }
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
    return QByteArray::fromHex("4d00 0900 0800 0700 0600 0500") + BlockPacket("Hallo", 1, "Spieler2").mid(12);
}

const QByteArray kDiceHeader = QByteArray::fromHex("4400 0100 0500 0200 0000 0000");
const QByteArray kPiecesHeader = QByteArray::fromHex("5000 0300 1f00 5401 0000 0700");

} // namespace

class TestWire : public QObject {
    Q_OBJECT
private slots:
    void serverPackets_data();
    void serverPackets();
    void clientPackets_data();
    void clientPackets();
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
    QTest::addColumn<int>("dest");
    QTest::addColumn<int>("value");
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("text"); // UTF-8
    QTest::addColumn<int>("extra");
    QTest::addColumn<int>("shout");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("A red plays") << 3 << 0 << 'A' << QByteArray() << -1 << 0
                                 << Bare("41 00 0000 0100 0000 0000 0000");
    QTest::newRow("A yellow chats") << 3 << 2 << 'A' << QByteArray() << -1 << 0
                                    << Bare("41 00 0200 0000 0000 0000 0000");
    QTest::newRow("B for yellow") << 2 << -1 << 'B' << QByteArray() << -1 << 0
                                  << BlockPacket("Anna;Bj\xf6rn;", 10, Seats({0, 3}));
    QTest::newRow("C locked for anonymous")
        << 3 << -1 << 'C' << QByteArray() << -1 << 0 << Bare("43 00 0100 0000 0000 0000 0000");
    QTest::newRow("D from the die cell")
        << 3 << 2 << 'D' << QByteArray() << -1 << 0 << Bare("44 00 0200 0600 0200 0000 0000");
    QTest::newRow("D empty cell sends last die")
        << 3 << 0 << 'D' << QByteArray() << 1 << 0 << Bare("44 00 0000 0400 0200 0000 0000");
    QTest::newRow("D for no colour") << 3 << 4 << 'D' << QByteArray() << -1 << 0 << QByteArray();
    QTest::newRow("E") << 3 << -1 << 'E' << QByteArray() << -1 << 0 << Bare("45 00 0000 0000 0000 0000 0000");
    QTest::newRow("F blue") << 3 << 1 << 'F' << QByteArray() << -1 << 0
                            << Bare("46 00 0100 0000 0000 0000 0000");
    QTest::newRow("G host shouts 17")
        << 3 << 3 << 'G' << QByteArray() << -1 << 17 << Bare("47 00 1100 0300 0000 0000 0000");
    QTest::newRow("I host back") << 3 << 1 << 'I' << QByteArray() << -1 << 0
                                 << Bare("49 00 0100 0000 0000 0000 0000");
    QTest::newRow("J offers blue") << 1 << 1 << 'J' << QByteArray() << -1 << 0
                                   << Bare("4a 00 0100 0000 0000 0000 0000");
    QTest::newRow("K yellow") << 3 << 2 << 'K' << QByteArray() << -1 << 0
                              << Bare("4b 00 0200 0000 0000 0000 0000");
    QTest::newRow("L") << -1 << -1 << 'L' << QByteArray() << -1 << 0
                       << Bare("4c 00 0000 0000 0000 0000 0000");
    QTest::newRow("M red's line") << 3 << 0 << 'M' << QByteArray("Hallo ä") << 0 << 0
                                  << BlockPacket("Hallo \xe4", 0, "Anna");
    QTest::newRow("M host's empty line")
        << 3 << 3 << 'M' << QByteArray() << -1 << 0 << BlockPacket("", 3, "Bj\xf6rn");
    QTest::newRow("M long line cut to 209")
        << 3 << 0 << 'M' << QByteArray(250, 'x') << 0 << 0 << BlockPacket(QByteArray(209, 'x'), 0, "Anna");
    QTest::newRow("N yellow renamed")
        << 3 << 2 << 'N' << QByteArray("Jürgen") << 2 << 0 << BlockPacket("J\xfcrgen", 7, "J\xf6rg");
    QTest::newRow("O") << 1 << -1 << 'O' << QByteArray() << -1 << 0 << Bare("4f 00 0000 0000 0000 0000 0000");
    QTest::newRow("P red") << 3 << 0 << 'P' << QByteArray() << -1 << 0
                           << Bare("50 00 0000 0000 0c00 2800 9a01");
    QTest::newRow("P blue finished") << 3 << 1 << 'P' << QByteArray() << 0 << 0
                                     << Bare("50 00 0100 e903 e903 e903 e903");
    QTest::newRow("P for no colour") << 3 << -1 << 'P' << QByteArray() << -1 << 0 << QByteArray();
    QTest::newRow("Q") << -1 << -1 << 'Q' << QByteArray() << -1 << 0
                       << Bare("51 00 0000 0000 0000 0000 0000");
    QTest::newRow("R blue to yellow")
        << 3 << 1 << 'R' << QByteArray() << 2 << 0 << Bare("52 00 0200 0100 0000 0000 0000");
    QTest::newRow("R green to nobody")
        << 3 << 3 << 'R' << QByteArray() << 5 << 0 << Bare("52 00 0500 0300 0000 0000 0000");
    QTest::newRow("S red begins, public")
        << 3 << 0 << 'S' << QByteArray() << -1 << 0 << Bare("53 00 0000 0100 0100 0000 0000");
    QTest::newRow("S for a latecomer")
        << 2 << 4 << 'S' << QByteArray() << -1 << 0 << Bare("53 00 0400 0100 0100 0000 0000");
    QTest::newRow("T red after green")
        << 0 << 3 << 'T' << QByteArray() << -1 << 0 << Bare("54 00 0000 0300 0200 0000 0000");
    QTest::newRow("V") << 1 << -1 << 'V' << QByteArray() << -1 << 0 << Bare("56 00 0000 0000 0000 0000 0000");
    QTest::newRow("W yellow, running public game")
        << 2 << -1 << 'W' << QByteArray() << -1 << 0 << Bare("57 00 0200 0100 0100 0100 0000");
    QTest::newRow("X unlocked") << 3 << -1 << 'X' << QByteArray() << -1 << 0
                                << Bare("58 00 0000 0000 0000 0000 0000");
    QTest::newRow("Y yellow entered")
        << 3 << 2 << 'Y' << QByteArray("Jörg") << 2 << 0 << BlockPacket("J\xf6rg", 22, "");
    QTest::newRow("Z yellow left") << 3 << 2 << 'Z' << QByteArray() << 2 << 0
                                   << Bare("5a 00 0200 0000 0000 0000 0000");
    QTest::newRow("k red by yellow") << 3 << 0 << 'k' << QByteArray() << 2 << 0
                                     << Bare("6b 00 0000 0200 0000 0000 0000");
    QTest::newRow("o version notice")
        << 1 << -1 << 'o' << QByteArray() << -1 << 0
        << BlockPacket("Deine Version ist veraltet! Unter https://tavo.example/ kannst Du dir die aktuellste "
                       "Version herunterladen.",
                       4, "Server");
    QTest::newRow("w for red") << 0 << -1 << 'w' << QByteArray() << -1 << 0
                               << BlockPacket("10.0.0.7;|", 30, Seats({2}));
    QTest::newRow("w for blue") << 1 << -1 << 'w' << QByteArray() << -1 << 0
                                << BlockPacket("10.0.0.5 - anna.example;10.0.0.7;|", 30, Seats({0, 2}));
    QTest::newRow("unknown letter") << 3 << 0 << 'q' << QByteArray() << -1 << 0 << QByteArray();
    QTest::newRow("client-only letter") << 3 << 0 << 'H' << QByteArray() << -1 << 0 << QByteArray();
}

void TestWire::serverPackets() {
    QFETCH(int, dest);
    QFETCH(int, value);
    QFETCH(char, type);
    QFETCH(QByteArray, text);
    QFETCH(int, extra);
    QFETCH(int, shout);
    QFETCH(QByteArray, expected);
    const FixedGame game;
    const WirePacket packet = BuildServerPacket(game.View(), dest, value, type, Std(text), extra, shout);
    QCOMPARE(Bytes(packet).toHex(' '), expected.toHex(' '));
    QCOMPARE(packet.HasBlock(), expected.size() == qsizetype(kHeaderSize + kBlockSize));
}

void TestWire::clientPackets_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<char>("type");
    QTest::addColumn<QByteArray>("text"); // UTF-8
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<int>("shout");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("D yellow") << 2 << 'D' << QByteArray() << QByteArray() << 0
                              << Bare("44 00 0200 0600 0200 0000 0000");
    QTest::newRow("D sends the cell even when 0")
        << 0 << 'D' << QByteArray() << QByteArray() << 0 << Bare("44 00 0000 0000 0200 0000 0000");
    QTest::newRow("G shout 5") << 1 << 'G' << QByteArray() << QByteArray() << 5
                               << Bare("47 00 0500 0000 0000 0000 0000");
    QTest::newRow("J with login") << 1 << 'J' << QByteArray("Anna") << QByteArray("TOKEN1234567890ABCDE") << 0
                                  << BlockPacket("TOKEN1234567890ABCDE", 20, "Anna");
    QTest::newRow("J anonymous") << 1 << 'J' << QByteArray("Spieler2") << QByteArray() << 0
                                 << BlockPacket("", 20, "Spieler2");
    QTest::newRow("J long name cut to 19")
        << 1 << 'J' << QByteArray(25, 'n') << QByteArray() << 0 << BlockPacket("", 20, QByteArray(19, 'n'));
    QTest::newRow("M line") << 0 << 'M' << QByteArray("Grüße €") << QByteArray() << 0
                            << BlockPacket("Gr\xfc\xdf"
                                           "e \x80",
                                           0, "");
    QTest::newRow("M empty line") << 0 << 'M' << QByteArray() << QByteArray() << 0 << BlockPacket("", 0, "");
    QTest::newRow("N rename") << 0 << 'N' << QByteArray("Neuname") << QByteArray("tok") << 0
                              << BlockPacket("tok", 5, "Neuname");
    QTest::newRow("P yellow") << 2 << 'P' << QByteArray() << QByteArray() << 0
                              << Bare("50 00 0200 1500 0000 0000 e600");
    QTest::newRow("P for no colour") << 7 << 'P' << QByteArray() << QByteArray() << 0 << QByteArray();
    QTest::newRow("T blue finished") << 1 << 'T' << QByteArray() << QByteArray() << 0
                                     << Bare("54 00 0100 0000 0000 0000 0000");
    QTest::newRow("T yellow goes on")
        << 2 << 'T' << QByteArray() << QByteArray() << 0 << Bare("54 00 0200 0000 0000 0000 0000");
    QTest::newRow("k yellow") << 2 << 'k' << QByteArray() << QByteArray() << 0
                              << Bare("6b 00 0200 0000 0000 0000 0000");
    QTest::newRow("w") << 0 << 'w' << QByteArray() << QByteArray() << 0
                       << Bare("77 00 0000 0000 0000 0000 0000");
    QTest::newRow("server-only letter A") << 0 << 'A' << QByteArray() << QByteArray() << 0 << QByteArray();
    QTest::newRow("server-only letter B") << 0 << 'B' << QByteArray() << QByteArray() << 0 << QByteArray();
}

void TestWire::clientPackets() {
    QFETCH(int, value);
    QFETCH(char, type);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, token);
    QFETCH(int, shout);
    QFETCH(QByteArray, expected);
    const FixedGame game;
    const WirePacket packet =
        BuildClientPacket(game.cells, game.state, value, type, Std(text), Std(token), shout);
    QCOMPARE(Bytes(packet).toHex(' '), expected.toHex(' '));
}

void TestWire::headerFields_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<char>("type");
    QTest::addColumn<QList<int>>("words");

    QTest::newRow("small words") << Bare("44 00 0100 0200 0300 0400 0500") << 'D'
                                 << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("both bytes of every word")
        << Bare("50 00 ffff 0001 3412 e903 9a01") << 'P' << QList<int>{0xFFFF, 0x100, 0x1234, 1001, 410};
    QTest::newRow("all zero") << Bare("00 00 0000 0000 0000 0000 0000") << '\0' << QList<int>{0, 0, 0, 0, 0};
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
    QCOMPARE(Bytes(EncodeHeader(header)).toHex(' '), bytes.toHex(' '));

    // The reserved byte means nothing to the reader and goes out as 0.
    QByteArray marked = bytes;
    marked[1] = '\x7f';
    const auto* markedData = reinterpret_cast<const std::uint8_t*>(marked.constData());
    QCOMPARE(DecodeHeader(std::span<const std::uint8_t, kHeaderSize>(markedData, kHeaderSize)), header);
}

void TestWire::blockRoundTrip_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("name"); // raw name field, zero-padded

    QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
    QTest::newRow("chat line with high bytes") << QByteArray("\x95"
                                                             "Du hast\xbb \xe4\x80")
                                               << 3 << QByteArray("Bj\xf6rn");
    QTest::newRow("longest text") << QByteArray(209, 't') << 4 << QByteArray("Server");
    QTest::newRow("longest name") << QByteArray("neu") << 5 << QByteArray(19, 'n');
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
    std::copy(name.begin(), name.end(), block.name.begin());

    const auto bytes = EncodeBlock(block);
    QCOMPARE(Bytes(bytes).toHex(' '), BlockPacket(text, kind, name).mid(12).toHex(' '));
    QCOMPARE(DecodeBlock(bytes), block);
}

void TestWire::fieldsAreReadToTheirWidth() {
    std::array<std::uint8_t, kBlockSize> bytes{};
    std::fill_n(bytes.begin(), kTextField, 'a');
    bytes[kTextField] = 1;
    std::fill_n(bytes.begin() + kTextField + 1, kNameField, 'b');
    const TextBlock full = DecodeBlock(bytes);
    QCOMPARE(full.text, std::string(kTextField, 'a'));
    QCOMPARE(full.Name(), std::string(kNameField, 'b'));

    // Bytes behind a NUL carry no meaning.
    bytes[3] = 0;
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
    QTest::newRow("a NUL inside ends the text") << QByteArray("ab\0cd", 5) << QByteArray("ab");
}

void TestWire::encoderKeepsTheNulInside() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);
    TextBlock block;
    block.text = Std(text);
    const auto bytes = EncodeBlock(block);
    QCOMPARE(Bytes(bytes).left(kTextField), written.leftJustified(kTextField, '\0'));
    QCOMPARE(DecodeBlock(bytes).text, Std(written));
}

void TestWire::setNameCutsTo19() {
    TextBlock block;
    block.SetName(std::string(25, 'x'));
    QCOMPARE(block.Name(), std::string(19, 'x'));
    QCOMPARE(block.name[19], std::uint8_t{0});
    block.SetName("kurz");
    QCOMPARE(Bytes(block.name), QByteArray("kurz").leftJustified(kNameField, '\0'));
}

void TestWire::headerAndBlockAtEverySplit() {
    const QByteArray stream = ChatRecord();
    const QByteArrayList expected{"block 1 [Hallo] [Spieler2]"};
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
    for (qsizetype i = 1; i <= stream.size(); ++i)
        everyByte << i;
    FeedPieces(r, rec, stream, everyByte);
    QCOMPARE(rec.records, expected);
}

void TestWire::unknownLettersStayInStep() {
    CReassembler r;
    Recorder rec;
    const QByteArray stream = Bare("71 00 4d00 4d00 4d00 4d00 4d00") +
                              Bare("00 00 0000 0000 0000 0000 0000") +
                              Bare("ff 00 0100 0000 0000 0000 0000") + kDiceHeader + ChatRecord();
    FeedPieces(r, rec, stream, {stream.size()});
    QCOMPARE(rec.records, (QByteArrayList{"q 77 77 77 77 77", QByteArray("\0 0 0 0 0 0", 11),
                                          "\xff 1 0 0 0 0", "D 1 5 2 0 0", "block 1 [Hallo] [Spieler2]"}));
}

void TestWire::blockInPiecesIsHandledOnce() {
    CReassembler r;
    Recorder rec;
    const QByteArray stream = ChatRecord();
    // The header, then the block in pieces of 1, 100, 129 and 1 bytes.
    qsizetype from = 0;
    for (qsizetype to : {12, 13, 113, 242}) {
        FeedPieces(r, rec, stream.mid(from, to - from), {to - from});
        from = to;
        QVERIFY(rec.records.isEmpty()); // an 'M' header is not handed on
        QVERIFY(r.InBlock());
    }
    FeedPieces(r, rec, stream.mid(from), {stream.size() - from});
    QCOMPARE(rec.records, QByteArrayList{"block 1 [Hallo] [Spieler2]"});
    QVERIFY(!r.InBlock());
}

void TestWire::resetFromAHandlerStopsTheFeed() {
    for (const QByteArray& first : {kDiceHeader, ChatRecord()}) {
        CReassembler r;
        Recorder rec;
        rec.resetOnFirst = &r;
        const QByteArray stream = first + kPiecesHeader + ChatRecord();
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
    QTest::newRow("one seat ignores extra") << 2 << 'P' << 0 << 2 << "111"
                                            << "000" << QList<int>{2};
    QTest::newRow("broadcast to all") << 3 << 'D' << 3 << -1 << "111"
                                      << "000" << QList<int>{0, 1, 2};
    QTest::newRow("broadcast skips free seats") << 3 << 'D' << 3 << -1 << "101"
                                                << "000" << QList<int>{0, 2};
    QTest::newRow("broadcast leaves out extra") << 3 << 'P' << 1 << 1 << "111"
                                                << "000" << QList<int>{0, 2};
    QTest::newRow("broadcast extra is the host") << 3 << 'M' << 3 << 3 << "111"
                                                 << "000" << QList<int>{0, 1, 2};
    QTest::newRow("Y leaves out the newcomer") << 3 << 'Y' << 0 << 0 << "110"
                                               << "000" << QList<int>{1};
    QTest::newRow("no seat in use") << 3 << 'E' << -1 << -1 << "000"
                                    << "000" << QList<int>{};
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
    QTest::newRow("R leaves out only seats in use") << 3 << 'R' << 0 << 2 << "011"
                                                    << "001" << QList<int>{1};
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
    const auto got = Recipients(game.View(), dest, type, value, extra);
    QCOMPARE(QList<int>(got.begin(), got.end()), seats);
}

void TestWire::playerList_data() {
    QTest::addColumn<int>("newSeat");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("seats");

    const QStringList defaults{"Spieler1", "Spieler2", "Spieler3", "Spieler4"};
    QTest::newRow("only client") << 1 << "010" << defaults << QByteArray("Spieler4;") << Seats({3});
    QTest::newRow("red beside blue") << 0 << "110" << defaults << QByteArray("Spieler2;Spieler4;")
                                     << Seats({1, 3});
    QTest::newRow("yellow beside both") << 2 << "111" << QStringList{"Anna", "Bob", "Cem", "Björn"}
                                        << QByteArray("Anna;Bob;Bj\xf6rn;") << Seats({0, 1, 3});
    QTest::newRow("blue beside red and yellow") << 1 << "111" << QStringList{"Anna", "Bob", "Cem", "Host"}
                                                << QByteArray("Anna;Cem;Host;") << Seats({0, 2, 3});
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
    const WirePacket packet = BuildServerPacket(game.View(), newSeat, -1, 'B', {}, -1);
    QCOMPARE(Bytes(packet).toHex(' '), BlockPacket(text, 10, seats).toHex(' '));
}

void TestWire::clientAddresses_data() {
    QTest::addColumn<int>("requester");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("seats");

    QTest::newRow("no other client") << 1 << "010" << QStringList{"", "10.0.0.2", ""} << QByteArray("|")
                                     << QByteArray();
    QTest::newRow("lookup pending") << 1 << "110" << QStringList{"192.168.1.20", "10.0.0.2", ""}
                                    << QByteArray("192.168.1.20;|") << Seats({0});
    QTest::newRow("two others") << 0 << "111"
                                << QStringList{"10.0.0.1", "10.0.0.2 - bär.example", "10.0.0.3 - c"}
                                << QByteArray("10.0.0.2 - b\xe4r.example;10.0.0.3 - c;|") << Seats({1, 2});
    const QString exact = "10.0.0.2 - " + QString(209 - 11 - 2, 'h');
    QTest::newRow("exactly the field")
        << 0 << "110" << QStringList{"", exact, ""} << QByteArray(exact.toLatin1() + ";|") << Seats({1});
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
    const WirePacket packet = BuildServerPacket(game.View(), requester, -1, 'w', {}, -1);
    QCOMPARE(Bytes(packet).toHex(' '), BlockPacket(text, 30, seats).toHex(' '));
}

void TestWire::overlongAddressesCutHostNames() {
    FixedGame game;
    game.seatUsed = {true, true, true};
    const std::string longHost(150, 'l');
    const std::string mediumHost(120, 'm');
    game.seatAddress = {"10.0.0.1 - " + longHost, "10.0.0.2 - kurz", "10.0.0.3 - " + mediumHost};
    const auto packet = BuildServerPacket(game.View(), 3, -1, 'w', {}, -1);
    const TextBlock block =
        DecodeBlock(std::span<const std::uint8_t, kBlockSize>(packet.bytes.data() + kHeaderSize, kBlockSize));
    const QByteArray text = QByteArray::fromStdString(block.text);

    QVERIFY(text.size() <= qsizetype(kTextField - 1));
    QVERIFY2(text.size() >= qsizetype(kTextField - 1 - 3), "cut no more than the separator of one host");
    QVERIFY(text.endsWith(";|"));
    const QByteArrayList entries = text.chopped(2).split(';');
    QCOMPARE(entries.size(), 3);
    QCOMPARE(Bytes(block.name), Seats({0, 1, 2}).leftJustified(kNameField, '\0'));
    // Every address stays whole; the short host name survives, the long ones give way equally.
    QCOMPARE(entries[1], QByteArray("10.0.0.2 - kurz"));
    QVERIFY(entries[0].startsWith("10.0.0.1 - l"));
    QVERIFY(entries[2].startsWith("10.0.0.3 - m"));
    QVERIFY(QByteArray::fromStdString(longHost).startsWith(entries[0].mid(11)));
    QVERIFY(QByteArray::fromStdString(mediumHost).startsWith(entries[2].mid(11)));
    QVERIFY(std::abs(entries[0].size() - entries[2].size()) <= 1);
}

void TestWire::addressesTooLongAloneDropWholeEntries() {
    FixedGame game;
    game.seatUsed = {true, true, true};
    game.seatAddress = {std::string(120, '1'), "", std::string(120, '3') + " - host"};
    const auto packet = BuildServerPacket(game.View(), 1, -1, 'w', {}, -1);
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
    QTest::newRow("seats in order") << "101" << names << false << false
                                    << QByteArray("Bj\xf6rn  Anna  J\xf6rg");
    QTest::newRow("locked for all") << "010" << names << true << false << QByteArray("Bj\xf6rn  Bob@");
    QTest::newRow("locked for anonymous") << "010" << names << false << true << QByteArray("Bj\xf6rn  Bob#");
    QTest::newRow("both locks show all")
        << "111" << names << true << true << QByteArray("Bj\xf6rn  Anna  Bob  J\xf6rg@");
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
    QCOMPARE(Bytes(answer), text.leftJustified(kInfoAnswerSize, '\0'));
}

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
    QCOMPARE(QString::fromUtf8(utf8).size(), 256);
    QCOMPARE(Utf8ToCp1252(utf8), all);
    // From 0xA0 on the code page agrees with Latin-1.
    QCOMPARE(QString::fromUtf8(utf8).mid(0xA0), QString::fromLatin1(all.substr(0xA0)));
}

void TestWire::unmappableBecomesQuestionMark_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("cp1252");

    QTest::newRow("CJK") << QByteArray("a中b") << QByteArray("a?b");
    QTest::newRow("emoji") << QByteArray("😀!") << QByteArray("?!");
    QTest::newRow("U+0080 has no byte") << QByteArray("\xc2\x80") << QByteArray("?");
    QTest::newRow("U+0100") << QByteArray("Ā") << QByteArray("?");
    QTest::newRow("stray continuation") << QByteArray("\x80x") << QByteArray("?x");
    QTest::newRow("invalid lead") << QByteArray("\xff\xfe") << QByteArray("??");
    QTest::newRow("cut short at the end") << QByteArray("ok\xc3") << QByteArray("ok?");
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
    QTest::newRow("word maximum") << 1 << 0xFFFF << false;
}

void TestWire::pieceValue() {
    QFETCH(int, colour);
    QFETCH(int, value);
    QFETCH(bool, valid);
    QCOMPARE(IsPieceValue(colour, value), valid);
}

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
    QTest::newRow("umlaut makes two characters") << QByteArray("äb") << false;
    QTest::newRow("blank") << QByteArray("Anna Lena") << false;
    QTest::newRow("underscore") << QByteArray("Anna_1") << false;
    QTest::newRow("hyphen") << QByteArray("a-b") << false;
    QTest::newRow("semicolon would split the list") << QByteArray("a;b") << false;
    QTest::newRow("NUL inside") << QByteArray("ab\0c", 4) << false;
}

void TestWire::nickname() {
    QFETCH(QByteArray, name);
    QFETCH(bool, valid);
    QCOMPARE(IsValidNickname(Std(name)), valid);
}

QTEST_GUILESS_MAIN(TestWire)
#include "tst_wire.moc"
