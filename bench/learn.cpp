// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-learn: fits the master player's valuation to who wins seeded games in which one colour,
// moving round the table from game to game, plays at a level and the others play the standard
// player; by Newton's method on the likelihood of the winners. The colour at the level gets weights
// of its own. Prints the weights for mastervalue.cpp.
#include "game/fastgame.h"
#include "game/fastrandom.h"
#include "game/levels.h"
#include "game/mastervalue.h"
#include "weightsfile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using tavo::kValueFeatures;
constexpr int kWeights = 2 * kValueFeatures; // the player's, then its rivals'
using Vector = std::array<double, kWeights>;
using Matrix = std::array<Vector, kWeights>;

// A position before a throw: every colour's features, the player's colour and the game's winner.
struct Sample {
    std::array<std::array<float, kValueFeatures>, 4> features;
    std::int8_t player;
    // Unknown when the position is recorded; PlayPart fills it in once the game has a first
    // finisher.
    std::int8_t winner;
};

// What one thread gathers over its samples. All three parts are plain sums, so adding up the
// threads' results gives the totals for all samples, apart from rounding.
struct Sums {
    Vector gradient{};
    Matrix hessian{}; // of the negative log-likelihood
    double logLikelihood = 0.0;

    void Add(const Sums& o) {
        for (int i = 0; i < kWeights; ++i) {
            gradient[i] += o.gradient[i];
            for (int j = 0; j < kWeights; ++j)
                hessian[i][j] += o.hessian[i][j];
        }
        logLikelihood += o.logLikelihood;
    }
};

// Adds one position to the sums. Each colour scores the weighted sum of its features, and its
// chance of winning is exp(score) divided by the total of the four. The gradient is the winner's
// features minus their mean under these chances; the Hessian is the features' covariance under
// them.
void AddSample(const Sample& s, const Vector& w, Sums& sums) {
    // Colour x's features sit in the player's half of the weights or in the rivals'.
    const auto offset = [&](int x) { return x == s.player ? 0 : kValueFeatures; };
    std::array<double, 4> score{};
    for (int x = 0; x < 4; ++x)
        for (int k = 0; k < kValueFeatures; ++k)
            score[x] += w[offset(x) + k] * s.features[x][k];
    // Subtracting the highest score leaves the chances unchanged but keeps exp() at 1 or below, so
    // large scores cannot overflow. Scores of 1000 and 999 become 0 and -1, giving 1 and 0.368, or
    // about 0.73 and 0.27 if the other two are far behind.
    const double top = std::max(std::max(score[0], score[1]), std::max(score[2], score[3]));
    std::array<double, 4> p{};
    double sum = 0.0;
    for (int x = 0; x < 4; ++x)
        sum += p[x] = std::exp(score[x] - top);
    Vector mean{};
    for (int x = 0; x < 4; ++x) {
        p[x] /= sum;
        for (int k = 0; k < kValueFeatures; ++k)
            mean[offset(x) + k] += p[x] * s.features[x][k];
    }
    sums.logLikelihood += std::log(p[s.winner]);
    for (int k = 0; k < kValueFeatures; ++k)
        sums.gradient[offset(s.winner) + k] += s.features[s.winner][k];
    for (int i = 0; i < kWeights; ++i)
        sums.gradient[i] -= mean[i];
    // Both indices use the same colour's offset, so this fills only the player's block and the
    // rivals' block. The entries linking the two blocks come from the product of means subtracted
    // below.
    for (int x = 0; x < 4; ++x)
        for (int i = 0; i < kValueFeatures; ++i)
            for (int j = 0; j < kValueFeatures; ++j)
                sums.hessian[offset(x) + i][offset(x) + j] += p[x] * s.features[x][i] * s.features[x][j];
    for (int i = 0; i < kWeights; ++i)
        for (int j = 0; j < kWeights; ++j)
            sums.hessian[i][j] -= mean[i] * mean[j];
}

// Every `every`-th position before a throw of the seeded games until the first finish.
// Every fifth game is kept apart, to judge the fit on games it was not made from.
void PlayPart(std::uint64_t seed, long games, int every, tavo::Strength level,
              const tavo::MasterPlayerOptions& master, unsigned part, unsigned parts,
              std::vector<Sample>& samples, std::vector<Sample>& apart) {
    // Each thread takes every parts-th game: part 1 of 4 plays 1, 5, 9 and so on. Seeds depend on
    // the game number alone, so the number of threads does not change which games are played.
    for (long g = part; g < games; g += parts) {
        // Together with the g % 4 given to the game, this runs through all 16 pairs in 16 games:
        // games 0 to 3 have player 0, games 4 to 7 player 1.
        const int player = static_cast<int>(g / 4 % 4);
        tavo::LevelChooser levels;
        levels.level[player] = level;
        levels.master = master;
        std::vector<Sample> seen;
        // The product wraps modulo 2^64, which is well defined for unsigned numbers. As the factor
        // is odd, two different game numbers cannot get the same seed.
        tavo::CWyRand die(seed + static_cast<std::uint64_t>(g) * 0x9E3779B97F4A7C15ull);
        tavo::CFastGame game(static_cast<int>(g % 4));
        // finishOrder[0] stays negative until a colour has finished; later positions are left out
        // because the winner is settled by then.
        for (int n = 0; !game.Over() && game.Result().finishOrder[0] < 0; ++n) {
            if (n % every == 0) {
                Sample s{};
                // Must be taken before Throw, which changes the board and the colour to play.
                const auto f = tavo::MasterFeatures(game.Board(), game.Current());
                for (int x = 0; x < 4; ++x)
                    for (int k = 0; k < kValueFeatures; ++k)
                        s.features[x][k] = static_cast<float>(f[x][k]);
                s.player = static_cast<std::int8_t>(player);
                seen.push_back(s);
            }
            game.Throw(die, levels);
        }
        const int winner = game.Result().finishOrder[0];
        // A game that ended without a finisher has no winner to learn from, so its positions are
        // dropped.
        if (winner < 0)
            continue;
        for (Sample& s : seen) {
            s.winner = static_cast<std::int8_t>(winner);
            (g % 5 == 4 ? apart : samples).push_back(s);
        }
    }
}

// Solves a x = b by elimination with partial pivoting.
Vector Solve(Matrix a, Vector b) {
    // Works on its own copies of a and b. For the rows (2, 1 | 5) and (1, 3 | 10) the factor is
    // 0.5, the second row becomes (0, 2.5 | 7.5), and solving backwards gives x1 = 3 and x0 = (5 -
    // 3) / 2 = 1.
    for (int col = 0; col < kWeights; ++col) {
        // Choosing the largest entry of the column keeps every factor at 1 or below in size, which
        // limits the growth of rounding errors. The right-hand side must be swapped along with the
        // rows.
        int pivot = col;
        for (int r = col + 1; r < kWeights; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (int r = col + 1; r < kWeights; ++r) {
            const double factor = a[r][col] / a[col][col];
            for (int k = col; k < kWeights; ++k)
                a[r][k] -= factor * a[col][k];
            b[r] -= factor * b[col];
        }
    }
    Vector x{};
    // Runs from the last row up, because each row needs the unknowns to its right already solved.
    for (int r = kWeights - 1; r >= 0; --r) {
        double v = b[r];
        for (int k = r + 1; k < kWeights; ++k)
            v -= a[r][k] * x[k];
        x[r] = v / a[r][r];
    }
    return x;
}

// Prints one half of the weights as a C++ definition; from is 0 for the player's half and
// kValueFeatures for the rivals'.
void PrintWeights(const char* name, const Vector& w, int from) {
    std::printf("const ValueFeatures %s{", name);
    for (int k = 0; k < kValueFeatures; ++k)
        std::printf("%s%.6f", k ? ", " : "", w[from + k]);
    std::printf("};\n");
}

int Usage() {
    std::fputs(
        "usage: tavo-learn [--games N] [--seed S] [--threads N] [--every N] [--player LEVEL]\n"
        "                  [--master-weights FILE] [--master-base N] [--master-playouts N] [--write FILE]\n"
        "  plays N games, one colour at LEVEL (default strong) and three standard players, and\n"
        "  learns from every N-th position of each (default 2); a master player plays with the\n"
        "  weights of FILE and searches as tavo-sim's options say; --write keeps the learned\n"
        "  weights in a file for tavo-sim --master-weights\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    long games = 20000;
    std::uint64_t seed = 1;
    unsigned threads = 1;
    int every = 2;
    tavo::Strength level = tavo::Strength::kStrong;
    tavo::MasterWeights played = tavo::kMasterWeights;
    tavo::MasterPlayerOptions master;
    // Keeps a pointer, so weights that --master-weights reads into played later take effect too.
    // played must outlive the worker threads that use it.
    master.weights = &played;
    const char* write = nullptr;
    // Options come in pairs of name and value, so with the program's name argc must be odd; an
    // even count means a value is absent.
    if (argc % 2 == 0)
        return Usage();
    for (int i = 1; i + 1 < argc; i += 2) {
        // Text that is no number gives 0. "--games abc" therefore fails its value > 0 test, falls
        // through the remaining branches and ends in the usage text.
        const unsigned long long value = std::strtoull(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--master-weights") == 0) {
            if (!tavo::ReadWeights(argv[i + 1], played)) {
                std::fprintf(stderr, "tavo-learn: no weights in %s\n", argv[i + 1]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--master-base") == 0 && value >= 1 && value <= 8)
            master.depth = static_cast<int>(value);
        else if (std::strcmp(argv[i], "--master-playouts") == 0 && value <= 100000)
            master.playouts = static_cast<int>(value);
        else if (std::strcmp(argv[i], "--write") == 0)
            write = argv[i + 1];
        else if (std::strcmp(argv[i], "--games") == 0 && value > 0)
            games = static_cast<long>(value);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = value;
        else if (std::strcmp(argv[i], "--threads") == 0 && value > 0 && value <= 64)
            threads = static_cast<unsigned>(value);
        else if (std::strcmp(argv[i], "--every") == 0 && value > 0 && value <= 1000)
            every = static_cast<int>(value);
        else if (std::strcmp(argv[i], "--player") == 0 && tavo::ParseStrength(argv[i + 1]))
            level = *tavo::ParseStrength(argv[i + 1]);
        else
            return Usage();
    }

    // One slot for each thread, sized before the threads start: each worker writes only to its
    // own, so no lock is needed.
    std::vector<std::vector<Sample>> parts(threads), apart(threads);
    {
        // The jthreads join when this block closes, so the samples are complete before they are
        // counted. t is captured by value because the loop goes on changing it.
        std::vector<std::jthread> workers;
        for (unsigned t = 0; t < threads; ++t)
            workers.emplace_back(
                [&, t] { PlayPart(seed, games, every, level, master, t, threads, parts[t], apart[t]); });
    }
    long samples = 0, apartSamples = 0;
    for (unsigned t = 0; t < threads; ++t) {
        samples += static_cast<long>(parts[t].size());
        apartSamples += static_cast<long>(apart[t].size());
    }

    // With all weights zero the four colours score alike and each gets 0.25, so the first round
    // reports exactly the figure printed as a guess, log(0.25) = -1.386.
    Vector w{};
    for (int round = 1; round <= 12; ++round) {
        std::vector<Sums> sums(threads);
        {
            std::vector<std::jthread> workers;
            for (unsigned t = 0; t < threads; ++t)
                workers.emplace_back([&, t] {
                    for (const Sample& s : parts[t])
                        AddSample(s, w, sums[t]);
                });
        }
        Sums all;
        for (const auto& s : sums)
            all.Add(s);
        // A touch of ridge keeps features that never vary from making the system singular.
        for (int k = 0; k < kWeights; ++k)
            all.hessian[k][k] += 1e-6 * static_cast<double>(samples);
        // The Hessian is that of the negative log-likelihood while the gradient is that of the
        // log-likelihood itself, so the step is added to the weights, not subtracted.
        const Vector step = Solve(all.hessian, all.gradient);
        double size = 0.0;
        for (int k = 0; k < kWeights; ++k) {
            w[k] += step[k];
            size += step[k] * step[k];
        }
        // The likelihood shown belongs to the weights before this round's step.
        std::printf("round %d: %ld positions, mean log-likelihood %.6f (a guess: %.6f), step %.2e\n", round,
                    samples, all.logLikelihood / static_cast<double>(samples), std::log(0.25),
                    std::sqrt(size));
        // size is the squared length, so the fit stops once a step is shorter than 1e-6; that last
        // step has already been applied.
        if (size < 1e-12)
            break;
    }
    // Judges the final weights; only the likelihood of each sample is used and the gradient and
    // Hessian are thrown away. A mean clearly below that of the fitted games would point to
    // overfitting.
    double apartLikelihood = 0.0;
    for (const auto& part : apart)
        for (const Sample& s : part) {
            Sums one;
            AddSample(s, w, one);
            apartLikelihood += one.logLikelihood;
        }
    // With fewer than five games none is kept apart, and the mean would divide by zero.
    if (apartSamples > 0)
        std::printf("%ld positions of the games kept apart: mean log-likelihood %.6f\n", apartSamples,
                    apartLikelihood / static_cast<double>(apartSamples));
    PrintWeights("kOwnWeights", w, 0);
    PrintWeights("kRivalWeights", w, kValueFeatures);
    if (write != nullptr) {
        tavo::MasterWeights learned{};
        for (int k = 0; k < kValueFeatures; ++k) {
            learned.own[k] = w[k];
            learned.rival[k] = w[kValueFeatures + k];
        }
        // The weights have already been printed at this point, so a failed write loses only the
        // file.
        if (!tavo::WriteWeights(write, learned)) {
            std::fprintf(stderr, "tavo-learn: cannot write %s\n", write);
            return 1;
        }
    }
    return 0;
}
