// tavo-sim: plays complete four-computer games without a window and reports speed and win shares.
#include "game/autoplay.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

struct Options {
    long games = 1000;
    std::uint64_t seed = 0;
    bool seeded = false;
};

void Usage() {
    std::fprintf(stderr, "usage: tavo-sim [--games N] [--seed S]\n");
}

bool ParseNumber(const char* text, unsigned long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && text[0] != '-';
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        unsigned long long value = 0;
        const bool hasValue = i + 1 < argc && ParseNumber(argv[i + 1], value);
        if (std::strcmp(argv[i], "--games") == 0 && hasValue && value > 0) {
            options.games = static_cast<long>(value);
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = value;
            options.seeded = true;
        } else {
            return false;
        }
        ++i;
    }
    return true;
}

// Wilson score interval at 95 %.
void Interval(long wins, long games, double& low, double& high) {
    const double z = 1.959964;
    const double n = static_cast<double>(games);
    const double p = static_cast<double>(wins) / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    low = centre - half;
    high = centre + half;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (!options.seeded)
        options.seed = std::random_device{}();

    static const char* const kNames[] = {"Rot: ", "Blau:", "Gelb:", "Grün:"};
    std::array<long, 4> wins{};
    long throws = 0;
    long stalled = 0;
    tavo::CNullGameEffects effects;
    std::mt19937_64 seeds(options.seed);
    const auto start = std::chrono::steady_clock::now();
    for (long g = 0; g < options.games; ++g) {
        tavo::CGame game(effects, tavo::CRandomDie(seeds()));
        // The opening press rotates over the colours, so that no colour is favoured by it.
        const auto result = tavo::PlayComputerGame(game, static_cast<int>(g % 4));
        if (!result.completed) {
            ++stalled;
            continue;
        }
        throws += result.throws;
        ++wins[result.finishOrder[0]];
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long completed = options.games - stalled;

    std::printf("seed %llu, %ld games, %ld completed\n", static_cast<unsigned long long>(options.seed),
                options.games, completed);
    std::printf("%.0f games per second (%.3f s)\n", static_cast<double>(options.games) / seconds, seconds);
    if (completed == 0)
        return 1;
    std::printf("%.1f throws per game\n", static_cast<double>(throws) / static_cast<double>(completed));
    for (int c = 0; c < 4; ++c) {
        double low = 0, high = 0;
        Interval(wins[c], completed, low, high);
        std::printf("%s wins %6.2f %%  (95 %% interval %.2f .. %.2f %%)\n", kNames[c],
                    100.0 * static_cast<double>(wins[c]) / static_cast<double>(completed), 100 * low,
                    100 * high);
    }
    return stalled == 0 ? 0 : 1;
}
