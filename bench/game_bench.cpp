// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of complete computer games and of single computer-player decisions.
#include "game/autoplay.h"
#include "game/fastdie.h"
#include "game/fastgame.h"
#include "game/fastrandom.h"
#include "game/gamesetup.h"
#include "game/levels.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <random>
#include <vector>

namespace {

// Complete four-computer games on the fast board with the simulations' generator, as tavo-sim
// plays them.
void BM_CompleteGame(benchmark::State& state) {
    // Seeds run 1, 2, 3 and so on, so a run with the same number of iterations plays the same
    // games again. The seed also gives the game its argument from 0 to 3, which thus changes in
    // turn.
    std::uint64_t seed = 1;
    std::int64_t throws = 0;
    tavo::StandardChooser standard;
    for (auto _ : state) {
        tavo::CWyRand die(seed);
        tavo::CFastGame game(static_cast<int>(seed % 4));
        const auto& result = game.Play(die, standard);
        // Summed to report the mean length of a game: a change in throws/game shows that games/s
        // moved because the games differ, not only because the code got faster or slower.
        throws += result.throws;
        benchmark::DoNotOptimize(result);
        ++seed;
    }
    // kIsRate makes the library divide the count by the measured time.
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["throws/game"] = static_cast<double>(throws) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CompleteGame);

// The same games on the cells, with every effect through the interface.
void BM_CompleteGameCells(benchmark::State& state) {
    tavo::CNullGameEffects effects;
    std::uint64_t seed = 1;
    std::int64_t throws = 0;
    for (auto _ : state) {
        // Seeds and the argument from 0 to 3 step as in BM_CompleteGame, but the die here is a
        // CRandomDie instead of a CWyRand.
        tavo::CGame game(effects, tavo::CRandomDie(seed));
        const auto result = tavo::PlayComputerGame(game, static_cast<int>(seed % 4));
        throws += result.throws;
        benchmark::DoNotOptimize(result);
        ++seed;
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["throws/game"] = static_cast<double>(throws) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CompleteGameCells);

// Boards taken from real games, so the decisions see realistic positions.
std::vector<std::array<int, 17>> SampleBoards() {
    // Entries 0 to 15 hold the pieces, four for each colour, so piece 2 of colour 1 is at 1 * 4 +
    // 2 = 6; entry 16 holds a die value. One seeded game supplies the boards through the callback,
    // at most 4096 of them.
    std::vector<std::array<int, 17>> boards;
    tavo::CNullGameEffects effects;
    tavo::CGame game(effects, tavo::CRandomDie(7));
    tavo::PlayComputerGame(game, 0, 100000, [&](const tavo::CGame& g) {
        if (boards.size() >= 4096)
            return;
        std::array<int, 17> board{};
        for (int i = 0; i < 16; ++i)
            board[i] = g.Cells().Piece(i / 4, i % 4);
        // The die is not the game's own but runs through 1 to 6 with the sample number: sample 0
        // gets 1, sample 5 gets 6, sample 6 gets 1 again.
        board[16] = static_cast<int>(boards.size() % 6) + 1;
        boards.push_back(board);
    });
    return boards;
}

// Loads a sampled board into one reused game and times the decision on it; setting the 16 pieces
// and the die is part of the measured time.
void BM_MoveDecision(benchmark::State& state) {
    const auto boards = SampleBoards();
    tavo::CNullGameEffects effects;
    tavo::CGame game(effects);
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& b = boards[n++ % boards.size()];
        for (int i = 0; i < 16; ++i)
            tavo::CGameSetup::Cells(game).SetPiece(i / 4, i % 4, b[i]);
        // n has already been advanced by the board lookup, so the first pass takes board 0 with
        // colour 1. The die and the evaluation must use the same n, or the die would be set for
        // another colour.
        tavo::CGameSetup::Cells(game).SetDie(n % 4, b[16]);
        benchmark::DoNotOptimize(game.Evaluate(static_cast<int>(n % 4)).Decide());
    }
    state.counters["decisions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoveDecision);

// Decisions on the fast board: each sample is a board, a colour, a die and the movable pieces,
// taken where a real game asked for a choice among at least two pieces.
struct Decision {
    tavo::FastBoard board;
    int colour, die;
    // A bit mask with one bit for each piece that may move.
    unsigned movable;
};

// Plays seeded games with a chooser that notes the question before answering it with StandardPick,
// so the games run on as standard ones. The fixed first seed gives every decision benchmark the
// same samples in the same order, which makes their rates comparable.
std::vector<Decision> SampleDecisions() {
    std::vector<Decision> samples;
    std::uint64_t seed = 11;
    while (samples.size() < 4096) {
        tavo::CRandomDie die(seed);
        tavo::CFastGame game(static_cast<int>(seed++ % 4));
        auto record = [&](const tavo::FastBoard& b, int c, int d, unsigned movable) {
            // With movable 0101 two bits are set and the position is kept; 0100 leaves nothing to
            // decide and is skipped. The size is tested here as well because a game plays on to
            // its end after the last sample needed.
            if (tavo::kBitCount[movable] > 1 && samples.size() < 4096)
                samples.push_back({b, c, d, movable});
            return tavo::StandardPick(b, c, d, movable);
        };
        game.Play(die, record);
    }
    return samples;
}

// The samples are collected before the timed loop, so their cost is not measured; the index wraps
// round after the last one.
void BM_StandardDecision(benchmark::State& state) {
    const auto samples = SampleDecisions();
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& s = samples[n++ % samples.size()];
        benchmark::DoNotOptimize(tavo::StandardPick(s.board, s.colour, s.die, s.movable));
    }
    state.counters["decisions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StandardDecision);

void BM_StrongDecision(benchmark::State& state) {
    const auto samples = SampleDecisions();
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& s = samples[n++ % samples.size()];
        benchmark::DoNotOptimize(tavo::StrongPick(s.board, s.colour, s.die, s.movable));
    }
    state.counters["decisions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The unit changes only how the times are shown; decisions/s stays per second.
BENCHMARK(BM_StrongDecision)->Unit(benchmark::kMicrosecond);

void BM_EasyDecision(benchmark::State& state) {
    const auto samples = SampleDecisions();
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& s = samples[n++ % samples.size()];
        benchmark::DoNotOptimize(tavo::EasyPick(s.board, s.colour, s.die, s.movable));
    }
    state.counters["decisions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EasyDecision);

void BM_MasterDecision(benchmark::State& state) {
    const auto samples = SampleDecisions();
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& s = samples[n++ % samples.size()];
        benchmark::DoNotOptimize(tavo::MasterPick(s.board, s.colour, s.die, s.movable));
    }
    state.counters["decisions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MasterDecision)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
