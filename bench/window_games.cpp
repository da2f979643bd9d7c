// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-window-games: local games of four computer colours at 10 ms a move in the real main window,
// CPU and memory per game; game n throws a die seeded with n. It builds against older trees of the window
// too, so that window.sh can set an older build beside this one in the same run; it needs only the window,
// its game and dice.
//   tavo-window-games [N] [--shots DIR]
// With --shots (this tree only) one game with a seeded die is played move by move instead, and the
// window as the screen holds it is saved as DIR/NNN.png after every 25th change of the board, to
// compare two builds' pictures; each is also compared with the window painted afresh.
#include "../tests/support/scripteduserinterface.h"
#include "shell/gamedlg.h"
#if __has_include("shell/windowparts.h")
#include "shell/windowparts.h"
#endif

#if __has_include("game/gamesetup.h")
#include "game/gamesetup.h"
#endif

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace tavo;

#if __has_include("game/gamesetup.h")
GameState& StateOf(CGame& game) {
    return CGameSetup::State(game);
}
#else
GameState& StateOf(CGame& game) {
    return game.State();
}
#endif

double CpuMs() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
}

long RssKiB() {
    FILE* status = std::fopen("/proc/self/status", "r");
    long kib = 0;
    char line[256];
    while (status && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld", &kib) == 1)
            break;
    if (status)
        std::fclose(status);
    return kib;
}

#if __has_include("game/gamesetup.h")
// The cells of the board as one text, to tell when a move changed them.
std::string Pieces(const CGame& game) {
    std::string text;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            text += std::to_string(game.Cells().Piece(c, k)) + ',';
    return text;
}

// Waits out whatever the window deferred (the status line waits up to 100 ms while computers play).
void Settle() {
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One seeded game played move by move, a picture of the screen after every 25th change of the board,
// and beside each the window painted afresh: the two must not differ.
int Shots(QApplication& app, CGameDlg& window, GameState& s, const QString& dir) {
    QDir().mkpath(dir);
    window.Game().SetDieSource(CRandomDie(1));
    window.Game().ResetGame();
    window.DieButton(kRed)->click();
    window.Parts().StopComputerTimer();
    Settle();
    int changes = 0, taken = 0, differ = 0;
    std::string board = Pieces(window.Game());
    for (int tick = 0; tick < 100000; ++tick) {
        if (std::all_of(s.g_finished.begin(), s.g_finished.end(), [](bool f) { return f; }))
            break;
        window.Game().OnComputerTimer();
        window.Parts().StopComputerTimer();
        QApplication::processEvents();
        const std::string now = Pieces(window.Game());
        if (now == board || ++changes % 25 != 0) {
            board = now;
            continue;
        }
        board = now;
        Settle();
        const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
        const QImage fresh = window.grab().toImage().convertToFormat(screen.format());
        ++taken;
        if (screen != fresh)
            ++differ;
        screen.save(QStringLiteral("%1/%2.png").arg(dir).arg(taken, 3, 10, QLatin1Char('0')));
    }
    std::printf("pictures: %d taken, %d differ from the window painted afresh\n", taken, differ);
    app.processEvents();
    return differ == 0 && taken > 0 ? 0 : 1;
}
#endif

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int games = 8;
    QString shots;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc)
            shots = QString::fromLocal8Bit(argv[++i]);
        else if (std::atoi(argv[i]) > 0)
            games = std::atoi(argv[i]);
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    test::CScriptedUserInterface ui;
    CGameDlg window(ui, CSettings{}, dir.path());
    window.show();
    GameState& s = StateOf(window.Game());
    s.g_computer.fill(true);
    s.g_computerSpeedMs = 10;

    std::vector<double> cpu;
    long rssBefore = 0;
    int played = 0;
    double started = 0;
#if __has_include("game/gamesetup.h")
    if (!shots.isEmpty())
        return Shots(app, window, s, shots);
#endif
    const auto startGame = [&] {
        // The same games in every run and every build: a die seeded by the game's number.
        window.Game().SetDieSource(CRandomDie(static_cast<std::uint64_t>(played + 1)));
        window.Game().ResetGame();
        if (played == 0)
            rssBefore = RssKiB();
        started = CpuMs();
        window.DieButton(kRed)->click();
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!std::all_of(s.g_finished.begin(), s.g_finished.end(), [](bool f) { return f; }))
            return;
        cpu.push_back(CpuMs() - started);
        std::printf("game %d: %.0f ms CPU, RSS %ld KiB\n", played + 1, cpu.back(), RssKiB());
        if (++played == games)
            QCoreApplication::exit(0); // quit() would ask the window, which asks before leaving
        else
            startGame();
    });
    QTimer::singleShot(500, [&] {
        watch.start(50);
        startGame();
    });
    app.exec();
    const long rssAfter = RssKiB();
    std::sort(cpu.begin(), cpu.end());
    std::printf("%d games: median %.0f ms CPU per game; RSS %ld KiB at the first game, %ld KiB after the "
                "last (%+ld KiB)\n",
                games, cpu[cpu.size() / 2], rssBefore, rssAfter, rssAfter - rssBefore);
    return 0;
}
