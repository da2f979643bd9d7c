// Speed of complete computer games and of single computer-player decisions.
#include "game/autoplay.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

void BM_CompleteGame(benchmark::State& state) {
    tavo::CNullGameEffects effects;
    std::uint64_t seed = 1;
    std::int64_t throws = 0;
    for (auto _ : state) {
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
BENCHMARK(BM_CompleteGame);

// Boards taken from real games, so the decisions see realistic positions.
std::vector<std::array<int, 17>> SampleBoards() {
    std::vector<std::array<int, 17>> boards;
    tavo::CNullGameEffects effects;
    tavo::CGame game(effects, tavo::CRandomDie(7));
    tavo::PlayComputerGame(game, 0, 100000, [&](const tavo::CGame& g) {
        if (boards.size() >= 4096)
            return;
        std::array<int, 17> board{};
        for (int i = 0; i < 16; ++i)
            board[i] = g.Cells().Piece(i / 4, i % 4);
        board[16] = static_cast<int>(boards.size() % 6) + 1;
        boards.push_back(board);
    });
    return boards;
}

void BM_MoveDecision(benchmark::State& state) {
    const auto boards = SampleBoards();
    tavo::CNullGameEffects effects;
    tavo::CGame game(effects);
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& b = boards[n++ % boards.size()];
        for (int i = 0; i < 16; ++i)
            game.Cells().SetPiece(i / 4, i % 4, b[i]);
        game.Cells().SetDie(n % 4, b[16]);
        benchmark::DoNotOptimize(game.Evaluate(static_cast<int>(n % 4)).Decide());
    }
    state.counters["decisions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoveDecision);

} // namespace

BENCHMARK_MAIN();
