// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A conditional logit over the four colours: each colour's score is the weighted sum of its
// features, its chance to win the share of exp(score).
#include "game/mastervalue.h"

#include <cmath>

namespace tavo {

// From `tavo-learn --games 12000 --seed 1 --threads 4 --player strong`.
const MasterWeights kMasterWeights{{0.992388, 0.196743, 0.081635, -4.115512, -0.243738, -0.266348, 0.112108,
                                    -0.056887, -0.090306, -0.126843},
                                   {0.306723, 0.180124, 0.100235, -3.757584, -0.175816, -0.302008, 0.128855,
                                    -0.018284, -0.054707, -0.088272}};

namespace {

constexpr std::uint64_t kTrack = 0x1FFFFFFFFFEull; // progress 1..40

// Track fields (bit f for field index f) that colour y's pieces could land on with its next
// throw, and its start field while a piece waits at home. Its pieces move in its own progress, so
// none passes its goal entry; the ring of 40 fields is then turned to y's start.
std::uint64_t Reach(const FastBoard& b, int y) {
    const std::uint64_t on = b.mask[y] & kTrack;
    const bool home = b.inHouse[y] != 0;
    std::uint64_t hit = (on << 1) | (on << 2) | (on << 3) | (on << 4) | (on << 5) | (home ? 0 : on << 6);
    hit = ((hit & kTrack) >> 1) | (home ? 1 : 0); // bit p - 1 for progress p
    const int turn = 10 * y;
    return ((hit << turn) | (hit >> (40 - turn))) & ((std::uint64_t{1} << 40) - 1);
}

// What the features are made of, for every colour at once.
struct Terms {
    std::array<double, 4> work{}, home{}, risk{}, blocked{};
    double scale = 0.0;
};

Terms TermsOf(const FastBoard& b) {
    std::array<std::uint64_t, 4> reach{};
    for (int y = 0; y < 4; ++y)
        reach[y] = Reach(b, y);
    Terms t;
    double total = 0.0;
    for (int x = 0; x < 4; ++x) {
        const auto& r = b.progress[x];
        t.work[x] = (170 - (r[0] + r[1] + r[2] + r[3])) / 100.0;
        total += t.work[x];
        t.home[x] = b.inHouse[x];
        t.blocked[x] = static_cast<double>(b.inHouse[x] != 0 && b.StartHoldsOwn(x));
        const std::uint64_t rivals = reach[(x + 1) & 3] | reach[(x + 2) & 3] | reach[(x + 3) & 3];
        int risk = 0;
        for (int i = 0; i < 4; ++i) {
            if (r[i] < 1 || r[i] > 40)
                continue;
            const int f = FastBoard::FieldIndex(x, r[i]);
            if (!(rivals >> f & 1))
                continue;
            int chasers = 0;
            for (int k = 1; k <= 3; ++k)
                chasers += static_cast<int>(reach[(x + k) & 3] >> f & 1);
            risk += chasers * r[i];
        }
        t.risk[x] = risk / 40.0;
    }
    // The way left in the whole game: the same lead weighs more near the end.
    t.scale = 1.0 / std::sqrt(total / 4.0 + 0.1);
    return t;
}

ValueFeatures FeaturesOf(const Terms& t, int x, int toMove) {
    const int place = (x - toMove) & 3;
    return {t.work[x],
            t.home[x],
            t.risk[x],
            t.work[x] * t.scale,
            t.home[x] * t.scale,
            t.risk[x] * t.scale,
            t.blocked[x],
            static_cast<double>(place == 1),
            static_cast<double>(place == 2),
            static_cast<double>(place == 3)};
}

} // namespace

std::array<ValueFeatures, 4> MasterFeatures(const FastBoard& b, int toMove) {
    const Terms t = TermsOf(b);
    std::array<ValueFeatures, 4> f{};
    for (int x = 0; x < 4; ++x)
        f[x] = FeaturesOf(t, x, toMove);
    return f;
}

double MasterValue(const FastBoard& b, int me, int toMove, const MasterWeights& weights) {
    if (b.IsFinished(me))
        return 1.0;
    if (b.finished != 0)
        return 0.0;
    const Terms t = TermsOf(b);
    std::array<double, 4> score{};
    for (int x = 0; x < 4; ++x) {
        const ValueFeatures f = FeaturesOf(t, x, toMove);
        const ValueFeatures& w = x == me ? weights.own : weights.rival;
        for (int k = 0; k < kValueFeatures; ++k)
            score[x] += w[k] * f[k];
    }
    double sum = 1.0;
    for (int x = 0; x < 4; ++x)
        if (x != me)
            sum += std::exp(score[x] - score[me]);
    return 1.0 / sum;
}

} // namespace tavo
