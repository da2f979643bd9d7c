// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tavo-learn: fits the master player's valuation to who wins seeded games of four standard players,
// by Newton's method on the likelihood of the winners, and prints the weights for mastervalue.cpp.
#include "game/fastgame.h"
#include "game/fastrandom.h"
#include "game/mastervalue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

using tavo::kValueFeatures;
using Vector = std::array<double, kValueFeatures>;
using Matrix = std::array<Vector, kValueFeatures>;

struct Sums {
    Vector gradient{};
    Matrix hessian{}; // of the negative log-likelihood
    double logLikelihood = 0.0;
    long samples = 0;

    void Add(const Sums& o) {
        for (int i = 0; i < kValueFeatures; ++i) {
            gradient[i] += o.gradient[i];
            for (int j = 0; j < kValueFeatures; ++j)
                hessian[i][j] += o.hessian[i][j];
        }
        logLikelihood += o.logLikelihood;
        samples += o.samples;
    }
};

// One position whose winner is known, added to the sums.
void AddSample(const std::array<tavo::ValueFeatures, 4>& f, int winner, const Vector& w, Sums& sums) {
    std::array<double, 4> score{};
    for (int x = 0; x < 4; ++x)
        for (int k = 0; k < kValueFeatures; ++k)
            score[x] += w[k] * f[x][k];
    const double top = std::max(std::max(score[0], score[1]), std::max(score[2], score[3]));
    std::array<double, 4> p{};
    double sum = 0.0;
    for (int x = 0; x < 4; ++x)
        sum += p[x] = std::exp(score[x] - top);
    Vector mean{};
    for (int x = 0; x < 4; ++x) {
        p[x] /= sum;
        for (int k = 0; k < kValueFeatures; ++k)
            mean[k] += p[x] * f[x][k];
    }
    sums.logLikelihood += std::log(p[winner]);
    for (int i = 0; i < kValueFeatures; ++i) {
        sums.gradient[i] += f[winner][i] - mean[i];
        for (int j = 0; j < kValueFeatures; ++j) {
            double second = -mean[i] * mean[j];
            for (int x = 0; x < 4; ++x)
                second += p[x] * f[x][i] * f[x][j];
            sums.hessian[i][j] += second;
        }
    }
    ++sums.samples;
}

// Every position before a throw of the seeded games until the first finish, with the game's winner.
void PlayPart(std::uint64_t seed, long games, unsigned part, unsigned parts, const Vector& w, Sums& sums) {
    tavo::StandardChooser standard;
    for (long g = part; g < games; g += parts) {
        std::vector<std::pair<std::array<tavo::ValueFeatures, 4>, int>> seen;
        tavo::CWyRand die(seed + static_cast<std::uint64_t>(g) * 0x9E3779B97F4A7C15ull);
        tavo::CFastGame game(static_cast<int>(g % 4));
        while (!game.Over() && game.Result().finishOrder[0] < 0) {
            seen.emplace_back(tavo::MasterFeatures(game.Board(), game.Current()), 0);
            game.Throw(die, standard);
        }
        const int winner = game.Result().finishOrder[0];
        if (winner < 0)
            continue;
        for (const auto& s : seen)
            AddSample(s.first, winner, w, sums);
    }
}

// Solves a x = b by elimination with partial pivoting.
Vector Solve(Matrix a, Vector b) {
    for (int col = 0; col < kValueFeatures; ++col) {
        int pivot = col;
        for (int r = col + 1; r < kValueFeatures; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (int r = col + 1; r < kValueFeatures; ++r) {
            const double factor = a[r][col] / a[col][col];
            for (int k = col; k < kValueFeatures; ++k)
                a[r][k] -= factor * a[col][k];
            b[r] -= factor * b[col];
        }
    }
    Vector x{};
    for (int r = kValueFeatures - 1; r >= 0; --r) {
        double v = b[r];
        for (int k = r + 1; k < kValueFeatures; ++k)
            v -= a[r][k] * x[k];
        x[r] = v / a[r][r];
    }
    return x;
}

} // namespace

int main(int argc, char** argv) {
    long games = 40000;
    std::uint64_t seed = 1;
    unsigned threads = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const unsigned long long value = std::strtoull(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--games") == 0 && value > 0)
            games = static_cast<long>(value);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = value;
        else if (std::strcmp(argv[i], "--threads") == 0 && value > 0 && value <= 64)
            threads = static_cast<unsigned>(value);
        else {
            std::fputs("usage: tavo-learn [--games N] [--seed S] [--threads N]\n", stderr);
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fputs("usage: tavo-learn [--games N] [--seed S] [--threads N]\n", stderr);
        return 2;
    }

    Vector w{};
    for (int round = 1; round <= 12; ++round) {
        std::vector<Sums> parts(threads);
        {
            std::vector<std::jthread> workers;
            for (unsigned t = 0; t < threads; ++t)
                workers.emplace_back([&, t] { PlayPart(seed, games, t, threads, w, parts[t]); });
        }
        Sums sums;
        for (const auto& p : parts)
            sums.Add(p);
        const Vector step = Solve(sums.hessian, sums.gradient);
        double size = 0.0;
        for (int k = 0; k < kValueFeatures; ++k) {
            w[k] += step[k];
            size += step[k] * step[k];
        }
        std::printf("round %d: %ld positions, mean log-likelihood %.6f (a guess: %.6f), step %.2e\n", round,
                    sums.samples, sums.logLikelihood / static_cast<double>(sums.samples), std::log(0.25),
                    std::sqrt(size));
        if (size < 1e-12)
            break;
    }
    std::printf("const ValueFeatures kMasterWeights{");
    for (int k = 0; k < kValueFeatures; ++k)
        std::printf("%s%.6f", k ? ", " : "", w[k]);
    std::printf("};\n");
    return 0;
}
