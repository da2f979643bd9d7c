// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-sim: plays complete computer games without a window and reports speed, win shares and the
// time the players take per decision.
#include "game/fastcheck.h"
#include "game/fastrandom.h"
#include "game/levels.h"
#include "weightsfile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// The defaults are read from the players' own option structs, so a run without flags measures each
// level with the settings it has there, and a changed default needs no edit here.
struct Options {
    long games = 1000;
    std::uint64_t seed = 0;
    // Zero is a valid seed, so a separate flag records whether --seed was given; without it main
    // draws a random seed and prints it, which lets the run be repeated.
    bool seeded = false;
    std::array<tavo::Strength, 4> players{};
    bool rotate = false;
    unsigned threads = 1;
    int depth = tavo::StrongPlayerOptions{}.depth;
    int masterBase = tavo::MasterPlayerOptions{}.depth;
    long masterNodes = tavo::MasterPlayerOptions{}.nodeBudget;
    int masterPlayouts = tavo::MasterPlayerOptions{}.playouts;
    int masterPlayoutThrows = tavo::MasterPlayerOptions{}.playoutThrows;
    int masterPlayoutLook = 0;
    double masterSearchWeight = tavo::MasterPlayerOptions{}.searchWeight;
    double masterPlayoutMargin = tavo::MasterPlayerOptions{}.playoutMargin;
    tavo::MasterWeights masterWeights = tavo::kMasterWeights;
    bool checkIdentity = false;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: tavo-sim [--games N] [--seed S] [--players L,L,L,L] [--rotate] [--threads N]\n"
                 "                [--depth N] [--master-base N] [--master-nodes N] [--master-playouts N]\n"
                 "                [--master-playout-throws N] [--master-playout-look N]\n"
                 "                [--master-search-weight X] [--master-playout-margin X]\n"
                 "                [--master-weights FILE] [--check-identity]\n"
                 "  L is easy, standard, strong or master, one per colour from red to green (default all\n"
                 "  standard); --rotate moves the levels on by one colour every four games, so each level\n"
                 "  sits at every colour in turn; --depth is the number of throws the strong player looks\n"
                 "  at, --master-base the master player's search within --master-nodes boards,\n"
                 "  --master-playouts its playouts per move of --master-playout-throws throws each,\n"
                 "  its own moves in them by --master-playout-look throws of search (default greedy),\n"
                 "  --master-search-weight the search's share of a move's value (0..1),\n"
                 "  --master-playout-margin how far below the best searched chance to win a move is still\n"
                 "  played out (0..1; -1 every move),\n"
                 "  --master-weights its valuation's weights as tavo-learn writes them;\n"
                 "  --check-identity plays every game also on the cells and compares them throw by throw.\n");
}

// Accepts plain decimal text only. errno is cleared first because strtoull sets it on overflow but
// never resets it; end == text catches "", and *end catches a tail as in "12x". A leading minus is
// refused by hand, since strtoull would take "-1" and wrap it to the largest value.
bool ParseNumber(const char* text, unsigned long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && text[0] != '-';
}

// Splits the list at its commas into exactly four level names. On failure the earlier entries of
// players may already be overwritten, which does no harm as the caller then gives up.
bool ParsePlayers(const char* text, std::array<tavo::Strength, 4>& players) {
    std::string list(text);
    std::size_t begin = 0;
    for (int c = 0; c < 4; ++c) {
        const std::size_t end = list.find(',', begin);
        // A comma must follow each of the first three names and must not follow the fourth.
        // "easy,master" fails at c = 1, where no comma is left; a list of five names fails at c =
        // 3, where one still is.
        if ((c < 3) == (end == std::string::npos))
            return false;
        const std::string name = list.substr(begin, end == std::string::npos ? end : end - begin);
        const auto level = tavo::ParseStrength(name);
        if (!level)
            return false;
        players[c] = *level;
        // After the fourth name end is npos and this sum wraps to 0, but the loop is over by then.
        begin = end + 1;
    }
    return true;
}

// Switches without a value are handled first; whatever remains takes the next argument as its
// value. Later flags overwrite earlier ones.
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
        // Tried for every flag with a value, also for those that take a file name or a list. A
        // failure here is no error yet; only the branches that need a whole number ask for it.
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
        } else if (std::strcmp(flag, "--master-base") == 0 && number && value >= 1 && value <= 8) {
            options.masterBase = static_cast<int>(value);
        } else if (std::strcmp(flag, "--master-weights") == 0) {
            if (!tavo::ReadWeights(text, options.masterWeights)) {
                std::fprintf(stderr, "tavo-sim: no weights in %s\n", text);
                return false;
            }
        } else if (std::strcmp(flag, "--master-playouts") == 0 && number && value <= 100000) {
            options.masterPlayouts = static_cast<int>(value);
        } else if (std::strcmp(flag, "--master-playout-look") == 0 && number && value <= 4) {
            options.masterPlayoutLook = static_cast<int>(value);
        } else if (std::strcmp(flag, "--master-playout-throws") == 0 && number && value <= 1000) {
            options.masterPlayoutThrows = static_cast<int>(value);
        } else if (std::strcmp(flag, "--master-nodes") == 0 && number && value > 0 && value <= 100000000) {
            options.masterNodes = static_cast<long>(value);
        } else if (std::strcmp(flag, "--master-search-weight") == 0) {
            char* end = nullptr;
            options.masterSearchWeight = std::strtod(text, &end);
            // The range test is written as a negation so that "nan", which strtod accepts, is
            // refused too: every comparison with it is false.
            if (end == text || *end != '\0' ||
                !(options.masterSearchWeight >= 0.0 && options.masterSearchWeight <= 1.0))
                return false;
        } else if (std::strcmp(flag, "--master-playout-margin") == 0) {
            char* end = nullptr;
            options.masterPlayoutMargin = std::strtod(text, &end);
            if (end == text || *end != '\0' ||
                !(options.masterPlayoutMargin >= -1.0 && options.masterPlayoutMargin <= 1.0))
                return false;
        } else if (std::strcmp(flag, "--players") == 0) {
            if (!ParsePlayers(text, options.players))
                return false;
        } else {
            // Reached by unknown flags and also by known ones whose number is malformed or out of
            // range, as their conditions fail and fall through the chain. "--threads 65" ends
            // here.
            return false;
        }
    }
    return true;
}

// Wilson score interval at 95 %.
void Interval(long wins, long games, double& low, double& high) {
    // The two-sided 95 % quantile of the normal distribution. The caller must pass games > 0, as
    // everything below divides by it. Example: 25 wins in 100 games give p = 0.25, centre 0.259
    // and half 0.084, so about 0.175 to 0.343. With no wins centre and half are equal and low
    // comes out as 0, up to rounding, where the simple p ± error formula would give an interval of
    // no width.
    const double z = 1.959964;
    const double n = static_cast<double>(games);
    const double p = static_cast<double>(wins) / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    low = centre - half;
    high = centre + half;
}

// Size of the arrays that are indexed by a Strength cast to int, so every level's value must lie
// below it.
constexpr int kLevels = 4;

// Decision times of one level; a decision is a choice among two or more movable pieces, as a
// single one moves without asking. Only every kSampleEvery-th decision of the cheap levels is
// timed, as reading a clock costs more than one of their decisions; the look-ahead levels are timed
// at every decision.
struct LevelTime {
    // Counts the untimed decisions as well, so it is usually larger than the number of samples.
    long decisions = 0;
    std::vector<double> samples; // seconds of the timed decisions

    void Add(const LevelTime& o) {
        decisions += o.decisions;
        samples.insert(samples.end(), o.samples.begin(), o.samples.end());
    }
};

// Results of one worker, later summed into one. Apart from stalled, the decision times and the
// difference, the counts cover completed games only.
struct Tally {
    std::array<long, 4> wins{};
    std::array<long, kLevels> levelWins{};
    // Seats a level held, not games: a level that plays two colours adds two per game. Dividing
    // levelWins by this gives the share per seat, so with four equal players it is 25 % and not
    // 100 %.
    std::array<long, kLevels> levelSeats{};
    long throws = 0;
    long stalled = 0;
    std::array<LevelTime, kLevels> time{};
    std::string difference;

    void Add(const Tally& o) {
        for (int c = 0; c < 4; ++c)
            wins[c] += o.wins[c];
        for (int l = 0; l < kLevels; ++l) {
            levelWins[l] += o.levelWins[l];
            levelSeats[l] += o.levelSeats[l];
            time[l].Add(o.time[l]);
        }
        throws += o.throws;
        stalled += o.stalled;
        // Keeps the first difference in order of merging, which need not be the one from the
        // lowest game number: worker 0's game 8 is merged before worker 1's game 3.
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
    // steady_clock never steps back, so a difference of two readings cannot turn negative when the
    // system time is set.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool LooksAhead(tavo::Strength level) {
    return level == tavo::Strength::kStrong || level == tavo::Strength::kMaster;
}

constexpr long kSampleEvery = 64;

// The level chooser with a clock around a sample of the decisions: the wall clock for the cheap
// levels, whose decisions are shorter than a reading of the thread's clock, the thread's processor
// time for the look-ahead ones.
struct TimedChooser {
    tavo::LevelChooser levels;
    // Points into the worker's own Tally, so no lock is needed, and the counts go on from game to
    // game although the chooser is built anew for each. The pointer also lets the const call
    // operator record its times.
    std::array<LevelTime, kLevels>* time;
    int operator()(const tavo::FastBoard& b, int c, int d, unsigned movable) const {
        LevelTime& t = (*time)[static_cast<int>(levels.level[c])];
        const bool deep = LooksAhead(levels.level[c]);
        // For a cheap level the increment happens inside this test, so every decision is counted
        // while numbers 0, 64, 128 and so on go on to be timed; 130 decisions give 3 samples. For
        // a look-ahead level the test stops at !deep and counts nothing.
        if (!deep && t.decisions++ % kSampleEvery != 0)
            return levels(b, c, d, movable);
        // Adds 1 for a look-ahead level, which the test above skipped, and 0 for a cheap one,
        // which is already counted.
        t.decisions += deep;
        const double start = deep ? ThreadSeconds() : WallSeconds();
        const int piece = levels(b, c, d, movable);
        // deep has not changed since the start was read, so both readings come from the same
        // clock; the two clocks have different origins and must not be mixed.
        t.samples.push_back((deep ? ThreadSeconds() : WallSeconds()) - start);
        return piece;
    }
};

// Plays every options.threads-th game starting at part: with 4 threads, part 1 plays games 1, 5, 9
// and so on. Seed, opening colour and seat shift depend on the game's index alone, not on the
// worker. Options and seeds are shared and only read; the tally belongs to this worker.
void PlayGames(const Options& options, const std::vector<std::uint64_t>& seeds, unsigned part, Tally& tally) {
    for (std::size_t g = part; g < seeds.size(); g += options.threads) {
        // The opening press rotates over the colours, so that no colour is favoured by it.
        const int opening = static_cast<int>(g % 4);
        // The comparison plays the game by itself with the same seed and opening; the game below
        // is still played for the statistics. Only the first difference of each worker is kept.
        if (options.checkIdentity) {
            const std::string difference = tavo::SeededGameDifference(seeds[g], opening);
            if (!difference.empty() && tally.difference.empty())
                tally.difference = "game " + std::to_string(g) + ": " + difference;
        }
        TimedChooser chooser{{}, &tally.time};
        chooser.levels.strong.depth = options.depth;
        chooser.levels.master.depth = options.masterBase;
        chooser.levels.master.nodeBudget = options.masterNodes;
        chooser.levels.master.playouts = options.masterPlayouts;
        chooser.levels.master.playoutThrows = options.masterPlayoutThrows;
        chooser.levels.master.playoutLook = options.masterPlayoutLook;
        chooser.levels.master.searchWeight = options.masterSearchWeight;
        chooser.levels.master.playoutMargin = options.masterPlayoutMargin;
        // A pointer to the shared options, which must outlive the workers; main holds them until
        // after the threads have joined.
        chooser.levels.master.weights = &options.masterWeights;
        // The opening changes with every game and the shift only with every fourth, so 16 games
        // pair each opening colour with each seating once. Game 6 has opening 2 and shift 1.
        const int shift = options.rotate ? static_cast<int>(g / 4 % 4) : 0;
        // Adding 4 keeps the index from going negative. With shift 1, colour 0 gets players[3] and
        // colour 1 gets players[0], so the levels move on by one colour.
        for (int c = 0; c < 4; ++c)
            chooser.levels.level[c] = options.players[(c - shift + 4) % 4];
        tavo::CWyRand die(seeds[g]);
        tavo::CFastGame game(opening);
        const auto& result = game.Play(die, chooser);
        // A game that did not complete is left out of throws, wins and seats alike, which keeps
        // the shares consistent. The times of its decisions stay in the tally.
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

    // All seeds are drawn here, in order and before any thread starts, so game g gets the same
    // seed whatever the number of threads.
    std::vector<std::uint64_t> seeds(static_cast<std::size_t>(options.games));
    std::mt19937_64 source(options.seed);
    for (auto& s : seeds)
        s = source();

    // Out of the timed decisions: what a level works out once before its first.
    for (const tavo::Strength level : options.players)
        tavo::PrepareLevel(level);
    // One tally per worker, sized before the threads start so that no element moves while they
    // write to it.
    std::vector<Tally> parts(options.threads);
    const auto start = std::chrono::steady_clock::now();
    {
        // The end of this block destroys the jthreads, which joins them. Only then may the parts
        // be read and the time be taken.
        std::vector<std::jthread> workers;
        // t is captured by value because the loop changes it while the workers already run.
        for (unsigned t = 0; t < options.threads; ++t)
            workers.emplace_back([&, t] { PlayGames(options, seeds, t, parts[t]); });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Tally tally;
    for (const auto& part : parts)
        tally.Add(part);
    const long completed = options.games - tally.stalled;

    static const char* const kNames[] = {"Rot: ", "Blau:", "Gelb:", "Grün:"};
    std::printf("seed %llu, %ld games, %ld completed, %u thread(s)\n",
                static_cast<unsigned long long>(options.seed), options.games, completed, options.threads);
    // Counts stalled games too, and with --check-identity the time includes the comparison's own
    // play, so such a run shows a lower speed.
    std::printf("%.0f games per second (%.3f s)\n", static_cast<double>(options.games) / seconds, seconds);
    if (options.checkIdentity)
        std::printf("identity with the cells: %s\n",
                    tally.difference.empty() ? "every throw equal" : tally.difference.c_str());
    // Everything below divides by the number of completed games.
    if (completed == 0)
        return 1;
    std::printf("%.1f throws per game\n", static_cast<double>(tally.throws) / static_cast<double>(completed));
    std::printf("players:");
    for (int c = 0; c < 4; ++c)
        std::printf(" %s", tavo::StrengthName(options.players[c]));
    std::printf("%s\n", options.rotate ? " (rotated)" : "");
    for (int c = 0; c < 4; ++c) {
        double low = 0, high = 0;
        Interval(tally.wins[c], completed, low, high);
        std::printf("%s wins %6.2f %%  (95 %% interval %.2f .. %.2f %%)\n", kNames[c],
                    100.0 * static_cast<double>(tally.wins[c]) / static_cast<double>(completed), 100 * low,
                    100 * high);
    }
    for (const tavo::Strength level : tavo::kStrengths) {
        const int l = static_cast<int>(level);
        // A level that nobody played has no seats, and Interval cannot take zero games.
        if (tally.levelSeats[l] == 0)
            continue;
        const char* name = tavo::StrengthName(level);
        const long seatGames = tally.levelSeats[l];
        double low = 0, high = 0;
        Interval(tally.levelWins[l], seatGames, low, high);
        std::printf("%-8s wins %6.2f %% of its seats (95 %% interval %.2f .. %.2f %%)\n", name,
                    100.0 * static_cast<double>(tally.levelWins[l]) / static_cast<double>(seatGames),
                    100 * low, 100 * high);
        LevelTime& t = tally.time[l];
        // Empty when the level never had to choose between pieces; mean and percentile need at
        // least one sample.
        if (t.samples.empty())
            continue;
        auto& v = t.samples;
        const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
        // The index is rounded down: with 200 samples 0.99 * 199 = 197.01 gives element 197.
        const auto at99 = v.begin() + static_cast<std::ptrdiff_t>(0.99 * static_cast<double>(v.size() - 1));
        // Puts only the wanted element in its sorted place, which is cheaper than a full sort. It
        // reorders v, so the longest time is still searched over the whole vector.
        std::nth_element(v.begin(), at99, v.end());
        const double p99 = *at99;
        const double longest = *std::max_element(v.begin(), v.end());
        std::printf(
            "%-8s %ld decisions, %zu of them timed (%s): mean %.1f us, p99 %.1f us, longest %.1f us\n", name,
            t.decisions, v.size(), LooksAhead(level) ? "processor time of its thread" : "wall clock",
            1e6 * mean, 1e6 * p99, 1e6 * longest);
    }
    // Success needs every game completed and no difference found, so a script can use the exit
    // code as a check.
    return tally.stalled == 0 && tally.difference.empty() ? 0 : 1;
}
