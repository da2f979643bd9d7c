// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile peers on 127.0.0.1: a client that floods, cheats or forges lines against the server, and a
// server that floods a client. What the honest players see must stay as the game has it.
#include "game/gamesetup.h"
#include "net/squatguard.h"
#include "netpeers.h"

#include <QElapsedTimer>
#include <QTcpServer>

using namespace tavo;
using namespace tavo::test;

namespace {

constexpr int kWait = 5000;
using Words = std::array<std::uint16_t, 5>;

// Counts occurrences that do not overlap: "aa" is found twice in "aaaa". `part` must not be empty,
// or the search would stay at the same place and never end.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// The host with an honest client on blue and a raw peer admitted on red.
struct Table {
    CCopy host;
    CCopy honest;
    // Held by pointer because its port is known only after the host has opened its server.
    std::unique_ptr<CRawPeer> hostile;

    // The hostile peer from `from` (the honest client's address unless given).
    [[nodiscard]] bool Seat(net::ServerOptions options = {}, const QHostAddress& from = {}) {
        if (!host.OpenServer(options) || !honest.JoinAndWait(host))
            return false;
        return SeatHostile(from);
    }
    [[nodiscard]] bool SeatHostile(const QHostAddress& from = {}) {
        hostile = std::make_unique<CRawPeer>(host.server->GamePort(), from);
        if (!QTest::qWaitFor([this] { return hostile->Records() == "J"; }, kWait))
            return false;
        hostile->SendBlock(20, "", "Spieler1");
        return QTest::qWaitFor([this] { return !hostile->records.empty() && hostile->records.back() == "W"; },
                               kWait) &&
               QTest::qWaitFor(
                   [this] {
                       return Count(honest.ChatText(), "Spieler1 hat das Spiel betreten.") > entered++;
                   },
                   kWait);
    }
    std::size_t entered = 0;
    // A chat line after the packets shows that the server has handled everything before it.
    [[nodiscard]] bool Settled(const std::string& marker = "fertig") {
        // The connection keeps the order, so once this line shows up everything sent earlier has
        // been dealt with. The search includes the bracket after the speaker's name but not the
        // name, so it still works after a rename. It speaks for the host alone; the honest client
        // may lag behind.
        hostile->SendBlock(0, marker, "");
        return QTest::qWaitFor([&] { return Has(host, ") " + marker); }, kWait);
    }
    static bool Has(const CCopy& copy, const std::string& text) {
        return copy.ChatText().find(text) != std::string::npos;
    }
};

} // namespace

class TestHostile : public QObject {
    Q_OBJECT
private slots:
    void floodLimits_data();
    void floodLimits();
    void floodingSeatIsKicked_data();
    void floodingSeatIsKicked();
    void reportedMoves_data();
    void reportedMoves();
    void controlCharactersInChat();
    void renameToTakenNames_data();
    void renameToTakenNames();
    void slowReaderIsDropped();
    void squatLimits_data();
    void squatLimits();
    void squatRefusals_data();
    void squatRefusals();
    void staleOfferGivesWay();
    void squattersDoNotHoldTheSeats();
    void oneAddressIsOfferedOneSeatAtATime();
    void clientLeavesAServerThatReadsNothing();
    void hostileServerFloods_data();
    void hostileServerFloods();
};

void TestHostile::floodLimits_data() {
    QTest::addColumn<int>("kind"); // CFloodGuard::Kind
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<QString>("verdicts"); // A accept, D drop, K kick

    using K = net::CFloodGuard::Kind;
    QTest::newRow("chat: a burst of 20, then one line every 100 ms")
        << int(K::Chat) << QList<int>(22, 0) + QList<int>{99, 100, 150, 200} << QString(20, 'A') + "DDDADA";
    QTest::newRow("shout: one every 2 s")
        << int(K::Shout) << QList<int>{0, 1000, 1999, 2000, 5000} << "ADDAA";
    QTest::newRow("rename: one every 5 s") << int(K::Rename) << QList<int>{0, 4999, 5000, 9999} << "ADAD";
    QTest::newRow("patience runs out after 30 refusals in a row")
        << int(K::Rename) << QList<int>(33, 10) << "A" + QString(30, 'D') + "KK";
    QTest::newRow("patience comes back with time")
        << int(K::Rename) << QList<int>(31, 10) + QList<int>{1500, 1510} << "A" + QString(30, 'D') + "DK";
    // A held key repeats its shout 25 to 40 times a second: dropped, but never kicked.
    QList<int> held;
    QString heldVerdicts;
    for (int t = 0; t < 7500; t += 25) {
        held << t;
        heldVerdicts += t % 2000 == 0 ? 'A' : 'D';
    }
    QTest::newRow("shout: a key held for 7.5 s") << int(K::Shout) << held << heldVerdicts;
    QTest::newRow("shout: far beyond any keyboard, the refusals count")
        << int(K::Shout) << QList<int>(131, 10) << "A" + QString(129, 'D') + "K";
}

void TestHostile::floodLimits() {
    QFETCH(int, kind);
    QFETCH(QList<int>, times);
    QFETCH(QString, verdicts);
    net::CFloodGuard guard;
    QString got;
    for (int t : times) {
        // The time is an argument, so the limits are tested to the millisecond without waiting.
        // Each row starts with a new guard, as the guard remembers what it admitted.
        const auto verdict = guard.Admit(static_cast<net::CFloodGuard::Kind>(kind), t);
        got += verdict == net::FloodVerdict::Accept ? 'A' : verdict == net::FloodVerdict::Drop ? 'D' : 'K';
    }
    QCOMPARE(got, verdicts);
}

void TestHostile::floodingSeatIsKicked_data() {
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<int>("mostRelayed");
    QTest::addColumn<bool>("besideHonest"); // the flooder shares the honest player's address
    QTest::newRow("chat lines") << QByteArray("chat") << 21 << false;
    QTest::newRow("shouts") << QByteArray("shout") << 1 << false;
    QTest::newRow("renames") << QByteArray("rename") << 1 << false;
    QTest::newRow("chat lines, beside an honest player") << QByteArray("chat") << 21 << true;
}

// Hundreds of packets at once: the limit lets through what a person could send, then the seat is
// kicked with the host's announcement, and the honest client is still served.
void TestHostile::floodingSeatIsKicked() {
    QFETCH(QByteArray, kind);
    QFETCH(int, mostRelayed);
    QFETCH(bool, besideHonest);
    const QHostAddress from =
        besideHonest ? QHostAddress(QHostAddress::LocalHost) : QHostAddress("127.0.0.2");
    Table t;
    QVERIFY(t.Seat({}, from));
    const auto flood = [&] {
        for (int n = 0; n < 300; ++n) {
            if (kind == "chat")
                t.hostile->SendBlock(0, "Flut", "");
            else if (kind == "shout")
                t.hostile->SendHeader('G', Words{3});
            else
                t.hostile->SendBlock(5, "", "Flut" + std::to_string(n));
        }
    };
    const auto kicked = [&](std::size_t times) {
        return QTest::qWaitFor(
                   [&] { return Count(t.honest.ChatText(), " wurde vom Server gekickt.") == times; },
                   kWait) &&
               QTest::qWaitFor([&] { return t.hostile->socket.state() == QAbstractSocket::UnconnectedState; },
                               kWait);
    };
    flood();
    QVERIFY(kicked(1));
    QCOMPARE(t.host.server->State(0), net::CGameServer::SeatState::Free);
    const std::string seen = t.honest.ChatText();
    if (kind == "chat")
        QVERIFY(int(Count(seen, "(Spieler1) Flut")) <= mostRelayed);
    else if (kind == "shout")
        QVERIFY(int(t.honest.shouts.size()) <= mostRelayed);
    else
        QVERIFY(int(Count(seen, " heißt jetzt ")) <= mostRelayed);
    t.honest.client->Send(net::msg::Say{"noch da"});
    QTRY_VERIFY_WITH_TIMEOUT(Table::Has(t.honest, "(Spieler2) noch da"), kWait);
    if (besideHonest) {
        // A family or a school behind one router: while one of them plays, the address is not
        // shut out for a first flood; a second one shuts it out for everybody.
        QVERIFY(t.SeatHostile(from));
        flood();
        QVERIFY(kicked(2));
    }
    // Back at once, it would flood everybody's chat with its entries and kicks: kept out a while,
    // and told to try later, not that the server is full.
    CRawPeer again(t.host.server->GamePort(), from);
    QTRY_COMPARE_WITH_TIMEOUT(again.Records(), std::string("L"), kWait);
}

void TestHostile::reportedMoves_data() {
    QTest::addColumn<QList<int>>("before"); // red's four cells
    QTest::addColumn<int>("die");
    QTest::addColumn<QList<int>>("reported");
    QTest::addColumn<bool>("claimsFinish"); // a turn-over packet that says all pieces are home
    QTest::addColumn<bool>("accepted");

    const QList<int> home{0, 0, 0, 0};
    // The cells as these rows use them: 0 is a piece in the house, 1 the field it comes out on, 40
    // the last field before the goal row, and 410 to 440 the goal row. Here the piece goes from 5
    // to 8.
    QTest::newRow("one piece moved by the die")
        << QList<int>{5, 0, 0, 0} << 3 << QList<int>{8, 0, 0, 0} << false << true;
    // The second piece goes from 0 to 1. The piece on 5 stays where it is, since the six is used
    // up by coming out.
    QTest::newRow("a six brings the first piece out")
        << QList<int>{5, 0, 0, 0} << 6 << QList<int>{5, 1, 0, 0} << false << true;
    // Four steps from 38 are 39, 40, 410 and 420.
    QTest::newRow("a piece into the goal row")
        << QList<int>{38, 0, 0, 0} << 4 << QList<int>{420, 0, 0, 0} << false << true;
    // One step from 40 leads to 410. With the other three already at 420, 430 and 440 the goal row
    // is full, so the claim is true.
    QTest::newRow("the last piece home, the finish announced")
        << QList<int>{40, 420, 430, 440} << 1 << QList<int>{410, 420, 430, 440} << true << true;
    // One throw moves one piece, and this report moves four. Neither the cells nor the claim may
    // be taken over.
    QTest::newRow("all four from the house into the goal")
        << home << 6 << QList<int>{410, 420, 430, 440} << true << false;
    // The piece could go from 5 to 7 but is reported unmoved, and three pieces are still in the
    // house.
    QTest::newRow("a finish claimed without a move")
        << QList<int>{5, 0, 0, 0} << 2 << QList<int>{5, 0, 0, 0} << true << false;
    // Each piece has gone the right two steps, but a throw counts for one of them.
    QTest::newRow("two pieces moved")
        << QList<int>{5, 9, 0, 0} << 2 << QList<int>{7, 11, 0, 0} << false << false;
    QTest::newRow("moved by another count")
        << QList<int>{5, 0, 0, 0} << 3 << QList<int>{9, 0, 0, 0} << false << false;
    QTest::newRow("a piece out of the house without a six")
        << QList<int>{5, 0, 0, 0} << 5 << QList<int>{5, 1, 0, 0} << false << false;
    // From 5 to 11 is six steps, but with pieces in the house and the field they come out on free,
    // the six has to bring one out.
    QTest::newRow("a six that could bring a piece out moves another")
        << QList<int>{5, 0, 0, 0} << 6 << QList<int>{11, 0, 0, 0} << false << false;
    // Three steps from 5 lead to 8, where the second piece already stands.
    QTest::newRow("onto an own piece")
        << QList<int>{5, 8, 0, 0} << 3 << QList<int>{8, 8, 0, 0} << false << false;
    // From 39 the steps are 40, 410, 420, 430 and 440, which makes five. A six has no field left
    // to land on.
    QTest::newRow("past the goal row")
        << QList<int>{39, 0, 0, 0} << 6 << QList<int>{440, 0, 0, 0} << false << false;
    // Standing still is refused while the piece could go from 5 to 8.
    QTest::newRow("nothing moved") << QList<int>{5, 0, 0, 0} << 3 << QList<int>{5, 0, 0, 0} << false << false;
}

// Red's client holds the turn and has thrown; the server replays and relays only the one move the
// die allows, and a finish only with every piece home.
void TestHostile::reportedMoves() {
    QFETCH(QList<int>, before);
    QFETCH(int, die);
    QFETCH(QList<int>, reported);
    QFETCH(bool, claimsFinish);
    QFETCH(bool, accepted);
    Table t;
    QVERIFY(t.Seat());
    t.host.server->StartGameWith(kRed);
    QTRY_VERIFY_WITH_TIMEOUT(!t.hostile->records.empty() && t.hostile->records.back() == "T", kWait);
    for (int i = 0; i < 4; ++i) {
        CGameSetup::Cells(t.host.game).SetPiece(kRed, i, before[i]);
        CGameSetup::Cells(t.honest.game).SetPiece(kRed, i, before[i]);
    }
    t.hostile->SendHeader('D', Words{kRed, std::uint16_t(die), 1});
    t.hostile->SendHeader('P', Words{kRed, std::uint16_t(reported[0]), std::uint16_t(reported[1]),
                                     std::uint16_t(reported[2]), std::uint16_t(reported[3])});
    if (claimsFinish)
        t.hostile->SendHeader('T', Words{1});
    QVERIFY(t.Settled());
    QTRY_VERIFY_WITH_TIMEOUT(Table::Has(t.honest, "(Spieler1) fertig"), kWait);

    const QList<int>& expected = accepted ? reported : before;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(t.host.game.Cells().Piece(kRed, i), expected[i]);
        QCOMPARE(t.honest.game.Cells().Piece(kRed, i), expected[i]);
    }
    const bool won = Table::Has(t.honest, "Spieler1 hat das Spiel gewonnen!");
    QCOMPARE(won, claimsFinish && accepted);
    QCOMPARE(t.host.game.State().g_finished[kRed], claimsFinish && accepted);
}

// A line with a line break used to show its second half as a line of its own, spoken by anybody.
void TestHostile::controlCharactersInChat() {
    Table t;
    QVERIFY(t.Seat());
    // Carriage return, line feed, tab and 0x7F are each replaced by one space, so two spaces stand
    // after "Hallo" and two before the exclamation mark.
    t.hostile->SendBlock(0, net::Utf8ToCp1252("Hallo\r\n(Spieler4) Ich bin der Host\t\x7f!"), "");
    const std::string line = "(Spieler1) Hallo  (Spieler4) Ich bin der Host  !";
    QTRY_VERIFY_WITH_TIMEOUT(Table::Has(t.honest, line), kWait);
    QVERIFY(Table::Has(t.host, line));
    // "(Spieler4)" may occur once, inside the line of Spieler1. A second one would mean that the
    // text had been shown as a line of its own.
    QCOMPARE(Count(t.honest.ChatText(), "(Spieler4)"), std::size_t(1));
}

void TestHostile::renameToTakenNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the host's name") << "Spieler4" << false;
    // Upper and lower case make no difference, so this counts as the name "Spieler2".
    QTest::newRow("another player's name in other case") << "sPIELER2" << false;
    // "Spiel" is not in use as a whole name, but rows of the roster begin with it, and that is
    // enough to refuse it.
    QTest::newRow("the name a row begins with") << "Spiel" << false;
    QTest::newRow("the default name of a free seat") << "Spieler3" << false;
    QTest::newRow("its own name") << "Spieler1" << false;
    QTest::newRow("a free name") << "Bert" << true;
}

void TestHostile::renameToTakenNames() {
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    Table t;
    QVERIFY(t.Seat());
    t.hostile->SendBlock(5, "", name.toStdString());
    QVERIFY(t.Settled());
    QCOMPARE(t.host.game.State().g_playerName[kRed], accepted ? name.toStdString() : std::string("Spieler1"));
    QCOMPARE(t.host.server->State(0), net::CGameServer::SeatState::Admitted);
    // A refusal is told to the requester alone, in a line of the server program, before the
    // echo of its marker line.
    const auto seen = [&](const std::string& text) {
        return std::any_of(t.hostile->blocks.begin(), t.hostile->blocks.end(),
                           [&](const net::TextBlock& b) { return net::Cp1252ToUtf8(b.text) == text; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(seen("fertig"), kWait);
    QCOMPARE(seen("Eine Änderung in schon bestehende Namen ist nicht möglich."), !accepted);
    QVERIFY(!Table::Has(t.honest, "(Server)"));
    std::vector<std::string> rows;
    for (const auto& row : t.host.players)
        rows.push_back(row.first);
    QCOMPARE(rows, (std::vector<std::string>{"Spieler4", "Spieler2", accepted ? "Bert" : "Spieler1"}));
}

// A client that reads nothing no longer makes the host queue without end; the next one is served.
void TestHostile::slowReaderIsDropped() {
    CCopy host;
    QVERIFY(host.OpenServer());
    QTcpSocket slow;
    slow.setReadBufferSize(1024);
    slow.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    slow.connectToHost(QHostAddress::LocalHost, host.server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(host.server->State(1), net::CGameServer::SeatState::Offered, kWait);
    net::TextBlock join;
    join.kind = 20;
    join.SetName("Spieler2");
    const auto header = net::EncodeHeader({'M', {}});
    const auto block = net::EncodeBlock(join);
    slow.write(reinterpret_cast<const char*>(header.data()), qint64(header.size()));
    slow.write(reinterpret_cast<const char*>(block.data()), qint64(block.size()));
    QTRY_COMPARE_WITH_TIMEOUT(host.server->State(1), net::CGameServer::SeatState::Admitted, kWait);
    for (int n = 0; n < 200000 && host.server->State(1) == net::CGameServer::SeatState::Admitted; ++n) {
        host.server->SendChat(net::kHostColour, "Eine Zeile des Hosts, die niemand liest");
        if (n % 100 == 0)
            QCoreApplication::processEvents();
    }
    QTRY_COMPARE_WITH_TIMEOUT(host.server->State(1), net::CGameServer::SeatState::Free, kWait);
    QVERIFY(Table::Has(host, "Spieler2 hat das Spiel verlassen."));
    CCopy next;
    QVERIFY(next.JoinAndWait(host));
}

void TestHostile::squatLimits_data() {
    QTest::addColumn<QList<int>>("timeouts"); // times an offer to 10.0.0.1 ran out
    QTest::addColumn<int>("askedAt");
    QTest::addColumn<bool>("refused");
    // A single time-out has no consequences, as a slow connection can cause one.
    QTest::newRow("one time-out") << QList<int>{0} << 10 << false;
    // 59999 ms lie between the two time-outs, which is still within the minute, so the address is
    // refused.
    QTest::newRow("two within a minute") << QList<int>{0, 59999} << 60000 << true;
    // At a distance of exactly 60000 ms the first time-out no longer counts, and one alone does
    // not refuse.
    QTest::newRow("two a minute apart") << QList<int>{0, 60000} << 60001 << false;
    // The refusal runs from the second time-out: 60999 is 59999 ms after it and still refused,
    // while in the next row 61000 makes the full minute.
    QTest::newRow("refused for a minute") << QList<int>{0, 1000} << 60999 << true;
    QTest::newRow("let in after the minute") << QList<int>{0, 1000} << 61000 << false;
}

void TestHostile::squatLimits() {
    QFETCH(QList<int>, timeouts);
    QFETCH(int, askedAt);
    QFETCH(bool, refused);
    net::CSquatGuard guard;
    for (int t : timeouts)
        guard.TimedOut("10.0.0.1", t);
    QCOMPARE(guard.Refused("10.0.0.1", askedAt) != net::CSquatGuard::Why::None, refused);
    QVERIFY(guard.Refused("10.0.0.2", askedAt) == net::CSquatGuard::Why::None);
}

void TestHostile::squatRefusals_data() {
    QTest::addColumn<QStringList>("events"); // T: an offer ran out, F: kicked for flooding; then the time
    QTest::addColumn<int>("askedAt");
    QTest::addColumn<bool>("seated");  // a client of the address holds a seat
    QTest::addColumn<int>("why");      // CSquatGuard::Why
    QTest::addColumn<int>("answerMs"); // the answer time of an offer, usually 6000

    using W = net::CSquatGuard::Why;
    QTest::newRow("nothing known") << QStringList{} << 10 << false << int(W::None) << 6000;
    QTest::newRow("an offer ran out: the next is answered quicker")
        << QStringList{"T0"} << 10 << false << int(W::None) << 1500;
    QTest::newRow("a minute later it is forgotten")
        << QStringList{"T0"} << 60000 << false << int(W::None) << 6000;
    QTest::newRow("squatting, nobody of the address seated")
        << QStringList{"T0", "T1000"} << 2000 << false << int(W::Squatting) << 1500;
    QTest::newRow("squatting beside a seated player of the address")
        << QStringList{"T0", "T1000"} << 2000 << true << int(W::None) << 1500;
    QTest::newRow("squatting again beside a seated player: refused for everybody")
        << QStringList{"T0", "T1000", "T5000"} << 6000 << true << int(W::Squatting) << 1500;
    QTest::newRow("a flood, nobody seated") << QStringList{"F0"} << 10 << false << int(W::Flooding) << 1500;
    QTest::newRow("a flood beside a seated player")
        << QStringList{"F0"} << 10 << true << int(W::None) << 1500;
    QTest::newRow("a second flood: refused for everybody")
        << QStringList{"F0", "F5000"} << 6000 << true << int(W::Flooding) << 1500;
    QTest::newRow("the refusal ends a minute after the last")
        << QStringList{"F0", "F5000"} << 65000 << true << int(W::None) << 6000;
}

void TestHostile::squatRefusals() {
    QFETCH(QStringList, events);
    QFETCH(int, askedAt);
    QFETCH(bool, seated);
    QFETCH(int, why);
    QFETCH(int, answerMs);
    net::CSquatGuard guard;
    for (const QString& event : events) {
        const int at = event.mid(1).toInt();
        if (event[0] == 'T')
            guard.TimedOut("10.0.0.1", at);
        else
            guard.Flooded("10.0.0.1", at);
    }
    QCOMPARE(int(guard.Refused("10.0.0.1", askedAt, seated)), why);
    QCOMPARE(guard.AnswerTimeMs("10.0.0.1", askedAt, 6000), std::int64_t(answerMs));
    QVERIFY(guard.Refused("10.0.0.2", askedAt) == net::CSquatGuard::Why::None);
    QCOMPARE(guard.AnswerTimeMs("10.0.0.2", askedAt, 6000), std::int64_t(6000));
}

// Three offers from three addresses nobody answers: a fourth connection does not hear that the
// server is full, the oldest offer gives way; and an address whose offer ran out has less time.
void TestHostile::staleOfferGivesWay() {
    CCopy host;
    net::ServerOptions options;
    options.joinTimeoutMs = 60000;
    options.squat.repeatAnswerMs = 300;
    QVERIFY(host.OpenServer(options));
    std::vector<std::unique_ptr<CRawPeer>> squatters;
    for (int n = 2; n <= 4; ++n) {
        squatters.push_back(std::make_unique<CRawPeer>(host.server->GamePort(),
                                                       QHostAddress(QStringLiteral("127.0.0.%1").arg(n))));
        QTRY_COMPARE_WITH_TIMEOUT(squatters.back()->Records(), std::string("J"), kWait);
    }
    QCOMPARE(host.server->ClientCount(), 3);
    // Not yet stale: the server is full.
    CRawPeer early(host.server->GamePort(), QHostAddress("127.0.0.5"));
    QTRY_COMPARE_WITH_TIMEOUT(early.Records(), std::string("Q"), kWait);
    // Stale: the first squatter gets the version notice and goes; the honest one gets its seat.
    std::unique_ptr<CRawPeer> honest;
    QElapsedTimer trying;
    trying.start();
    do {
        honest = std::make_unique<CRawPeer>(host.server->GamePort(), QHostAddress("127.0.0.6"));
        QVERIFY(QTest::qWaitFor([&] { return !honest->records.empty(); }, kWait));
    } while (honest->Records() == "Q" && trying.elapsed() < kWait);
    QCOMPARE(honest->Records(), std::string("J"));
    QTRY_COMPARE_WITH_TIMEOUT(squatters[0]->Records(), std::string("J M4"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(squatters[0]->socket.state(), QAbstractSocket::UnconnectedState, kWait);
    honest->SendBlock(20, "", kDefaultPlayerName[honest->headers[0].word[0]]);
    QTRY_VERIFY_WITH_TIMEOUT(!honest->records.empty() && honest->records.back() == "W", kWait);
    // Its offer ran out once: the first squatter's address now has the repeat offender's time.
    QElapsedTimer clock;
    clock.start();
    CRawPeer again(host.server->GamePort(), QHostAddress("127.0.0.2"));
    QTRY_COMPARE_WITH_TIMEOUT(again.Records(), std::string("J M4"), kWait);
    QVERIFY2(clock.elapsed() < options.joinTimeoutMs / 2, "answered in the repeat offender's time");
}

// Connections that never answer the seat offer and come back at once: they hold one seat at a
// time, and after two time-outs their address is answered as a full server while others play.
void TestHostile::squattersDoNotHoldTheSeats() {
    CCopy host;
    net::ServerOptions options;
    options.joinTimeoutMs = 150;
    QVERIFY(host.OpenServer(options));
    std::vector<std::unique_ptr<CRawPeer>> squatters;
    for (int n = 0; n < 3; ++n)
        squatters.push_back(std::make_unique<CRawPeer>(host.server->GamePort()));
    QTRY_COMPARE_WITH_TIMEOUT(host.server->ClientCount(), 1, kWait);
    for (const auto& squatter : squatters)
        QTRY_COMPARE_WITH_TIMEOUT(squatter->socket.state(), QAbstractSocket::UnconnectedState, kWait);
    // The first two ran out of time; the third was then refused as by a full server.
    QTRY_COMPARE_WITH_TIMEOUT(squatters[0]->Records(), std::string("J M4"), kWait);
    QCOMPARE(squatters[1]->Records(), std::string("J M4"));
    QCOMPARE(squatters[2]->Records(), std::string("Q"));
    CRawPeer again(host.server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(again.Records(), std::string("Q"), kWait);
    QCOMPARE(host.server->ClientCount(), 0);
}

// Two players behind one address who connect at the same moment both get their seats.
void TestHostile::oneAddressIsOfferedOneSeatAtATime() {
    CCopy host;
    QVERIFY(host.OpenServer());
    CRawPeer first(host.server->GamePort());
    QTRY_COMPARE_WITH_TIMEOUT(first.Records(), std::string("J"), kWait);
    CRawPeer second(host.server->GamePort());
    // The event loop runs during this time, so an offer sent too early would have arrived by the
    // next check.
    QTest::qWait(100);
    QCOMPARE(second.Records(), std::string()); // held while the first offer is unanswered
    QCOMPARE(host.server->ClientCount(), 1);
    // The answer settles the first offer, and this is what lets the waiting connection have its
    // own.
    first.SendBlock(20, "", "Spieler2");
    QTRY_COMPARE_WITH_TIMEOUT(second.Records(), std::string("J"), kWait);
    QCOMPARE(second.headers[0].word[0], 0); // red, the next seat
    second.SendBlock(20, "", "Spieler1");
    QTRY_COMPARE_WITH_TIMEOUT(host.server->State(0), net::CGameServer::SeatState::Admitted, kWait);
    QCOMPARE(host.server->State(1), net::CGameServer::SeatState::Admitted);
}

void TestHostile::clientLeavesAServerThatReadsNothing() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    CCopy guest;
    guest.client = std::make_unique<net::CGameClient>(guest.game, guest, guest.roster);
    guest.client->ConnectTo(QHostAddress::LocalHost, server.serverPort());
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), kWait);
    QTcpSocket* peer = server.nextPendingConnection();
    peer->setReadBufferSize(1024);
    for (const char type : {'J', 'W'}) {
        const auto bytes = net::EncodeHeader({type, Words{1}});
        peer->write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Connected, kWait);
    for (int n = 0; n < 200000 && guest.client->GetState() == net::CGameClient::State::Connected; ++n) {
        guest.client->Send(net::msg::Say{"Eine Zeile, die der Server nicht liest"});
        if (n % 100 == 0)
            QCoreApplication::processEvents();
    }
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Closed, kWait);
    // The server did not close the game: the connection is lost.
    QVERIFY(guest.ChatText().ends_with("Die Verbindung zum Server ist abgebrochen."));
}

void TestHostile::hostileServerFloods_data() {
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("players entering again and again") << QByteArray("entered");
    QTest::newRow("lines with line breaks in text and name") << QByteArray("breaks");
    QTest::newRow("shouts as fast as the connection takes them") << QByteArray("shouts");
}

// A server of its own sends what no honest server sends; the client keeps one row per colour and
// shows every received line as one line.
void TestHostile::hostileServerFloods() {
    QFETCH(QByteArray, kind);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    CCopy guest;
    guest.client = std::make_unique<net::CGameClient>(guest.game, guest, guest.roster);
    guest.client->ConnectTo(QHostAddress::LocalHost, server.serverPort());
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), kWait);
    QTcpSocket* peer = server.nextPendingConnection();
    // Raw packets go out through the accepted socket, because no real server would send them in
    // this way. The socket belongs to `server` and lives as long as it does.
    const auto sendHeader = [peer](char type, Words words) {
        const auto bytes = net::EncodeHeader({type, words});
        peer->write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    };
    const auto sendBlock = [peer](std::uint8_t kindByte, const std::string& text, const std::string& name) {
        const auto header = net::EncodeHeader({'M', {}});
        net::TextBlock block;
        block.kind = kindByte;
        block.text = text;
        block.SetName(name);
        const auto bytes = net::EncodeBlock(block);
        peer->write(reinterpret_cast<const char*>(header.data()), qint64(header.size()));
        peer->write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    };
    // The client is brought into the connected state first, so that the flood meets it as it would
    // during a game.
    sendHeader('J', Words{1});
    sendHeader('W', Words{1});
    QTRY_COMPARE_WITH_TIMEOUT(guest.client->GetState(), net::CGameClient::State::Connected, kWait);
    if (kind == "entered") {
        // The kinds 20 to 23 take turns, so each of the four colours enters 500 times under a new
        // name. The line at the end shows that the client has worked through all of them.
        for (int n = 0; n < 2000; ++n)
            sendBlock(20 + n % 4, "Gast" + std::to_string(n), "");
        sendBlock(0, "fertig", "Server");
        QTRY_VERIFY_WITH_TIMEOUT(guest.ChatText().find("(Server) fertig") != std::string::npos, 20000);
        // The rows must not grow with the number of entries: 2000 players entered, and five rows
        // at most may be left.
        QVERIFY(guest.players.size() <= 5);
    } else if (kind == "shouts") {
        // Started before the first shout is sent, so the elapsed time covers the whole flood and
        // the bound below is not too tight on a slow machine.
        QElapsedTimer clock;
        clock.start();
        for (int n = 0; n < 2000; ++n)
            sendHeader('G', Words{std::uint16_t(1 + n % 17), std::uint16_t(n % 4)});
        sendBlock(0, "fertig", "Server");
        QTRY_VERIFY_WITH_TIMEOUT(guest.ChatText().find("(Server) fertig") != std::string::npos, 20000);
        // The limit must let something through, so a client that plays no shouts at all fails as
        // well.
        QVERIFY(!guest.shouts.empty());
        // Four shouts at once and then two a second: if the flood took one second, six may have
        // been played.
        QVERIFY(qint64(guest.shouts.size()) <= 4 + clock.elapsed() / 500);
    } else {
        // Breaks in the text and in the name. The two characters after "Hallo" become two spaces,
        // and the one in the name becomes a single space, which gives "(Host Spieler3)".
        sendBlock(3, "Hallo\r\n(Spieler2) Ich bin du", "Host\nSpieler3");
        // rfind with position 0 looks at the beginning of the line only, so this waits for a line
        // that starts with the cleaned name.
        QTRY_VERIFY_WITH_TIMEOUT(
            !guest.chat.empty() && guest.chat.back().text.rfind("(Host Spieler3)", 0) == 0, kWait);
        QCOMPARE(guest.chat.back().text, std::string("(Host Spieler3) Hallo  (Spieler2) Ich bin du"));
    }
}

// These tests need an event loop for their sockets but no windows, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
