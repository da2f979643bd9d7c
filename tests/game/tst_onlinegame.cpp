// The rules of online games that the server, the client and the local game share: who moves next,
// the finishing order with its points and lines, and the moves of another copy.
#include "recorder.h"

#include <QTest>

using namespace tavo;
using namespace tavo::test;

namespace {

std::string Lines(const CRecorder& recorder) {
    std::string text;
    for (const ChatRun& run : recorder.chat)
        text += (run.newLine && !text.empty() ? "\n" : "") + run.text;
    return text;
}

} // namespace

class TestOnlineGame : public QObject {
    Q_OBJECT
private slots:
    void nextUnfinished_data();
    void nextUnfinished();
    void finishingOrderGivesLinesAndPoints();
    void remotePiecesMoveAndShowTheFinish_data();
    void remotePiecesMoveAndShowTheFinish();
};

void TestOnlineGame::nextUnfinished_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("finished"); // one character per colour, "x" finished
    QTest::addColumn<int>("next");
    QTest::newRow("nobody finished") << 1 << "...." << 2;
    QTest::newRow("green passes to red") << 3 << "...." << 0;
    QTest::newRow("finished ones are skipped") << 0 << ".xx." << 3;
    QTest::newRow("round to the mover itself") << 2 << "xx.x" << 2;
    QTest::newRow("everybody finished") << 2 << "xxxx" << -1;
}

void TestOnlineGame::nextUnfinished() {
    QFETCH(int, from);
    QFETCH(QString, finished);
    QFETCH(int, next);
    CRecorder recorder;
    CGame game(recorder);
    for (int c = 0; c < 4; ++c)
        game.State().g_finished[static_cast<std::size_t>(c)] = finished[c] == 'x';
    QCOMPARE(game.NextUnfinished(from), next);
}

void TestOnlineGame::finishingOrderGivesLinesAndPoints() {
    CRecorder recorder;
    CGame game(recorder);
    auto& s = game.State();
    s.g_playerName = {"Anna", "Bert", "Carl", "Dora", "System"};
    std::vector<int> points;
    for (int c : {kBlue, kGreen, kRed}) {
        game.RecordFinish(c);
        QVERIFY(s.g_finished[static_cast<std::size_t>(c)]);
        points.push_back(s.g_finishPoints);
    }
    QCOMPARE(points, (std::vector<int>{40, 30, 20}));
    QVERIFY(!s.g_noWinnerYet);
    QCOMPARE(Lines(recorder), std::string("Bert hat das Spiel gewonnen! Herzlichen Glückwunsch!\n"
                                          "Dora hat alle Figuren nach Hause gebracht!\n"
                                          "Anna hat alle Figuren nach Hause gebracht!"));
    QCOMPARE(recorder.chat[0].colour, s.g_textColour[kBlue]);
    QCOMPARE(recorder.chat[1].colour, s.g_systemColour);
}

void TestOnlineGame::remotePiecesMoveAndShowTheFinish_data() {
    QTest::addColumn<bool>("showFinished");
    QTest::newRow("client: the finish shows") << true;
    QTest::newRow("server: only the cells") << false;
}

void TestOnlineGame::remotePiecesMoveAndShowTheFinish() {
    QFETCH(bool, showFinished);
    CRecorder recorder;
    CGame game(recorder);
    recorder.Attach(game);
    // Yellow: one piece leaves the house, one stays, two carry the finished marker.
    const int marker = FinishedMarker(kYellow);
    game.ApplyRemotePieces(kYellow, {StartField(kYellow), 0, marker, marker}, showFinished);
    QCOMPARE(game.Cells().Piece(kYellow, 0), StartField(kYellow));
    QCOMPARE(game.Cells().Piece(kYellow, 2), marker);
    QCOMPARE(game.State().g_finished[kYellow], showFinished);
    const bool goalDrawn = std::any_of(recorder.drawn.begin(), recorder.drawn.end(),
                                       [](const DrawnField& d) { return d.field == GoalField(kYellow, 3); });
    QCOMPARE(goalDrawn, showFinished);
    // The same pieces again change nothing.
    const std::size_t drawn = recorder.drawn.size();
    game.ApplyRemotePieces(kYellow, {StartField(kYellow), 0, marker, marker}, showFinished);
    QCOMPARE(recorder.drawn.size(), drawn);
}

QTEST_GUILESS_MAIN(TestOnlineGame)
#include "tst_onlinegame.moc"
