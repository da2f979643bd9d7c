// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-sim: plays complete computer games without a window and reports speed, win shares and the
// time the players take per decision.
#include "game/fastcheck.h"
#include "game/fastdie.h"
#include "game/strongplayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    long games = 1000;
    std::uint64_t seed = 0;
    bool seeded = false;
    std::array<tavo::Strength, 4> players{};
    bool rotate = false;
    unsigned threads = 1;
    int depth = tavo::StrongPlayerOptions{}.depth;
    bool checkIdentity = false;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: tavo-sim [--games N] [--seed S] [--players L,L,L,L] [--rotate] [--threads N]\n"
                 "                [--depth N] [--check-identity]\n"
                 "  L is standard or strong, one per colour from red to green (default all standard);\n"
                 "  --rotate moves the levels on by one colour every four games, so each level sits at\n"
                 "  every colour in turn; --depth is the number of throws the strong player looks at;\n"
                 "  --check-identity plays every game also on the cells and compares them throw by throw.\n");
}

bool ParseNumber(const char* text, unsigned long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && text[0] != '-';
}

bool ParsePlayers(const char* text, std::array<tavo::Strength, 4>& players) {
    std::string list(text);
    std::size_t begin = 0;
    for (int c = 0; c < 4; ++c) {
        const std::size_t end = list.find(',', begin);
        if ((c < 3) == (end == std::string::npos))
            return false;
        const std::string name = list.substr(begin, end == std::string::npos ? end : end - begin);
        const auto level = tavo::ParseStrength(name);
        if (!level)
            return false;
        players[c] = *level;
        begin = end + 1;
    }
    return true;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* flag = argv[i];
        if (std::strcmp(flag, "--rotate") == 0) {
            options.rotate = true;
            continue;
        }
        if (std::strcmp(flag, "--check-identity") == 0) {
            options.checkIdentity = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* text = argv[++i];
        unsigned long long value = 0;
        const bool number = ParseNumber(text, value);
        if (std::strcmp(flag, "--games") == 0 && number && value > 0) {
            options.games = static_cast<long>(value);
        } else if (std::strcmp(flag, "--seed") == 0 && number) {
            options.seed = value;
            options.seeded = true;
        } else if (std::strcmp(flag, "--threads") == 0 && number && value > 0 && value <= 64) {
            options.threads = static_cast<unsigned>(value);
        } else if (std::strcmp(flag, "--depth") == 0 && number && value <= 8) {
            options.depth = static_cast<int>(value);
        } else if (std::strcmp(flag, "--players") == 0) {
            if (!ParsePlayers(text, options.players))
                return false;
        } else {
            return false;
        }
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

struct LevelTime {
    long decisions = 0;
    long choices = 0; // decisions with more than one movable piece
    double seconds = 0;
    double choiceSeconds = 0;
    double longest = 0;
};

struct Tally {
    std::array<long, 4> wins{};
    std::array<long, 2> levelWins{};
    std::array<long, 2> levelSeats{};
    long throws = 0;
    long stalled = 0;
    std::array<LevelTime, 2> time{};
    std::string difference;

    void Add(const Tally& o) {
        for (int c = 0; c < 4; ++c)
            wins[c] += o.wins[c];
        for (int l = 0; l < 2; ++l) {
            levelWins[l] += o.levelWins[l];
            levelSeats[l] += o.levelSeats[l];
            time[l].decisions += o.time[l].decisions;
            time[l].choices += o.time[l].choices;
            time[l].seconds += o.time[l].seconds;
            time[l].choiceSeconds += o.time[l].choiceSeconds;
            time[l].longest = std::max(time[l].longest, o.time[l].longest);
        }
        throws += o.throws;
        stalled += o.stalled;
        if (difference.empty())
            difference = o.difference;
    }
};

// The processor time of the calling thread, which a busy machine's other work does not inflate.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The level chooser with a clock around every decision: the wall clock for the standard player,
// whose decisions are shorter than a reading of the thread's clock, the thread's processor time
// for the strong one.
struct TimedChooser {
    tavo::LevelChooser levels;
    std::array<LevelTime, 2>* time;
    int operator()(const tavo::FastBoard& b, int c, int d, unsigned movable) const {
        const bool strong = levels.level[c] == tavo::Strength::kStrong;
        const double start = strong ? ThreadSeconds() : WallSeconds();
        const int piece = levels(b, c, d, movable);
        const double s = (strong ? ThreadSeconds() : WallSeconds()) - start;
        LevelTime& t = (*time)[static_cast<int>(levels.level[c])];
        ++t.decisions;
        t.seconds += s;
        if (tavo::kBitCount[movable] > 1) {
            ++t.choices;
            t.choiceSeconds += s;
        }
        t.longest = std::max(t.longest, s);
        return piece;
    }
};

void PlayGames(const Options& options, const std::vector<std::uint64_t>& seeds, unsigned part, Tally& tally) {
    for (std::size_t g = part; g < seeds.size(); g += options.threads) {
        // The opening press rotates over the colours, so that no colour is favoured by it.
        const int opening = static_cast<int>(g % 4);
        if (options.checkIdentity) {
            const std::string difference = tavo::SeededGameDifference(seeds[g], opening);
            if (!difference.empty() && tally.difference.empty())
                tally.difference = "game " + std::to_string(g) + ": " + difference;
        }
        TimedChooser chooser{{}, &tally.time};
        chooser.levels.options.depth = options.depth;
        const int shift = options.rotate ? static_cast<int>(g / 4 % 4) : 0;
        for (int c = 0; c < 4; ++c)
            chooser.levels.level[c] = options.players[(c - shift + 4) % 4];
        tavo::CFastDie die(seeds[g]);
        tavo::CFastGame game(opening);
        const auto& result = game.Play(die, chooser);
        if (!result.completed) {
            ++tally.stalled;
            continue;
        }
        tally.throws += result.throws;
        const int winner = result.finishOrder[0];
        ++tally.wins[winner];
        for (int c = 0; c < 4; ++c)
            ++tally.levelSeats[static_cast<int>(chooser.levels.level[c])];
        ++tally.levelWins[static_cast<int>(chooser.levels.level[winner])];
    }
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

    std::vector<std::uint64_t> seeds(static_cast<std::size_t>(options.games));
    std::mt19937_64 source(options.seed);
    for (auto& s : seeds)
        s = source();

    std::vector<Tally> parts(options.threads);
    const auto start = std::chrono::steady_clock::now();
    {
        std::vector<std::jthread> workers;
        for (unsigned t = 0; t < options.threads; ++t)
            workers.emplace_back([&, t] { PlayGames(options, seeds, t, parts[t]); });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Tally tally;
    for (const auto& part : parts)
        tally.Add(part);
    const long completed = options.games - tally.stalled;

    static const char* const kNames[] = {"Rot: ", "Blau:", "Gelb:", "Grün:"};
    const char* const kLevels[] = {tavo::StrengthName(tavo::Strength::kStandard),
                                   tavo::StrengthName(tavo::Strength::kStrong)};
    std::printf("seed %llu, %ld games, %ld completed, %u thread(s)\n",
                static_cast<unsigned long long>(options.seed), options.games, completed, options.threads);
    std::printf("%.0f games per second (%.3f s)\n", static_cast<double>(options.games) / seconds, seconds);
    if (options.checkIdentity)
        std::printf("identity with the cells: %s\n",
                    tally.difference.empty() ? "every throw equal" : tally.difference.c_str());
    if (completed == 0)
        return 1;
    std::printf("%.1f throws per game\n", static_cast<double>(tally.throws) / static_cast<double>(completed));
    std::printf("players:");
    for (int c = 0; c < 4; ++c)
        std::printf(" %s", kLevels[static_cast<int>(options.players[c])]);
    std::printf("%s\n", options.rotate ? " (rotated)" : "");
    for (int c = 0; c < 4; ++c) {
        double low = 0, high = 0;
        Interval(tally.wins[c], completed, low, high);
        std::printf("%s wins %6.2f %%  (95 %% interval %.2f .. %.2f %%)\n", kNames[c],
                    100.0 * static_cast<double>(tally.wins[c]) / static_cast<double>(completed), 100 * low,
                    100 * high);
    }
    for (int l = 0; l < 2; ++l) {
        if (tally.levelSeats[l] == 0)
            continue;
        const long seatGames = tally.levelSeats[l];
        double low = 0, high = 0;
        Interval(tally.levelWins[l], seatGames, low, high);
        const LevelTime& t = tally.time[l];
        std::printf("%-8s wins %6.2f %% of its seats (95 %% interval %.2f .. %.2f %%)\n", kLevels[l],
                    100.0 * static_cast<double>(tally.levelWins[l]) / static_cast<double>(seatGames),
                    100 * low, 100 * high);
        std::printf(
            "%-8s %ld decisions, mean %.0f ns; %ld with a choice, mean %.0f ns; longest %.3f ms (%s)\n",
            kLevels[l], t.decisions, t.decisions ? 1e9 * t.seconds / static_cast<double>(t.decisions) : 0.0,
            t.choices, t.choices ? 1e9 * t.choiceSeconds / static_cast<double>(t.choices) : 0.0,
            1e3 * t.longest, l == 0 ? "wall clock" : "processor time of its thread");
    }
    return tally.stalled == 0 && tally.difference.empty() ? 0 : 1;
}
