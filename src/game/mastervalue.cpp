// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A conditional logit over the four colours: each colour's score is the weighted sum of its
// features, its chance to win the share of exp(score). The search values nearly every board it
// reaches by it, so it is kept to bit operations on the masks and single precision.
#include "game/mastervalue.h"

#include "game/racetable.h"

#include <cmath>
#include <cstring>

namespace tavo {

// From `tavo-learn --games 12000 --seed 1 --threads 5 --player master --master-weights W`, the master
// playing with W, the weights of `tavo-learn --games 12000 --seed 1 --threads 6 --player strong`:
// fitted to its own games, the master judges its own chances better than from the strong player's.
const MasterWeights kMasterWeights{{-5.159005, -0.428987, 0.173570, 3.166700, 0.426333, -0.340378, 0.099206,
                                    -0.015054, -0.062154, -0.088450, 3.116183, -3.544499},
                                   {-7.460804, -0.357891, 0.081833, 4.679829, 0.405142, -0.286740, 0.125044,
                                    -0.036387, -0.067318, -0.106475, 3.571725, -3.869014}};

namespace {

constexpr std::uint64_t kTrack = 0x1FFFFFFFFFEull; // progress 1..40
constexpr std::uint64_t kRing = (std::uint64_t{1} << 40) - 1;

// Track fields (bit f for field index f) that colour y's pieces could land on with its next
// throw, and its start field while a piece waits at home. Its pieces move in its own progress, so
// none passes its goal entry; the ring of 40 fields is then turned to y's start.
std::uint64_t Reach(const FastBoard& b, int y) {
    const std::uint64_t on = b.mask[y] & kTrack;
    const bool home = b.inHouse[y] != 0;
    std::uint64_t hit = (on << 1) | (on << 2) | (on << 3) | (on << 4) | (on << 5) | (home ? 0 : on << 6);
    hit = ((hit & kTrack) >> 1) | (home ? 1 : 0); // bit p - 1 for progress p
    const int turn = 10 * y;
    return ((hit << turn) | (hit >> (40 - turn))) & kRing;
}

// The track fields of colour x's pieces, turned as Reach turns them.
std::uint64_t Fields(const FastBoard& b, int x) {
    const std::uint64_t on = (b.mask[x] & kTrack) >> 1;
    const int turn = 10 * x;
    return ((on << turn) | (on >> (40 - turn))) & kRing;
}

// What the features are made of, for every colour at once.
struct Terms {
    std::array<float, 4> work{}, home{}, risk{}, blocked{};
    std::array<float, 4> turns{};
    float scale = 0.0f;
};

Terms TermsOf(const FastBoard& b) {
    const std::array<std::uint64_t, 4> reach{Reach(b, 0), Reach(b, 1), Reach(b, 2), Reach(b, 3)};
    const CRaceTable& race = CRaceTable::Get();
    Terms t;
    int total = 0;
    for (int x = 0; x < 4; ++x) {
        // The four progress bytes summed at once; the sum stays below 256.
        std::uint32_t bytes = 0;
        std::memcpy(&bytes, b.progress[x].data(), 4);
        const int way = 170 - static_cast<int>((bytes * 0x01010101u) >> 24);
        total += way;
        t.work[x] = static_cast<float>(way) * 0.01f;
        t.home[x] = static_cast<float>(b.inHouse[x]);
        t.turns[x] = race.Turns(b.mask[x] & ~std::uint64_t{1}) * 0.1f;
        t.blocked[x] = static_cast<float>(b.inHouse[x] != 0 && b.StartHoldsOwn(x));
        const std::uint64_t r1 = reach[(x + 1) & 3], r2 = reach[(x + 2) & 3], r3 = reach[(x + 3) & 3];
        if (((r1 | r2 | r3) & Fields(b, x)) == 0)
            continue;
        // Each chased piece's way so far, once per chaser.
        int risk = 0;
        for (std::uint64_t m = b.mask[x] & kTrack; m != 0; m &= m - 1) {
            const int r = std::countr_zero(m);
            const int f = FastBoard::FieldIndex(x, r);
            risk += static_cast<int>((r1 >> f & 1) + (r2 >> f & 1) + (r3 >> f & 1)) * r;
        }
        t.risk[x] = static_cast<float>(risk) * (1.0f / 40.0f);
    }
    // The way left in the whole game: the same lead weighs more near the end.
    t.scale = 1.0f / std::sqrt(static_cast<float>(total) * 0.0025f + 0.1f);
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
            static_cast<double>(place == 3),
            t.turns[x],
            t.turns[x] * t.scale};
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
    std::array<float, 4> score{};
    for (int x = 0; x < 4; ++x) {
        const ValueFeatures& w = x == me ? weights.own : weights.rival;
        const int place = (x - toMove) & 3;
        score[x] = static_cast<float>(w[0] + w[3] * t.scale) * t.work[x] +
                   static_cast<float>(w[1] + w[4] * t.scale) * t.home[x] +
                   static_cast<float>(w[2] + w[5] * t.scale) * t.risk[x] +
                   static_cast<float>(w[6]) * t.blocked[x] +
                   (place == 0 ? 0.0f : static_cast<float>(w[6 + place])) +
                   static_cast<float>(w[10] + w[11] * t.scale) * t.turns[x];
    }
    float sum = 1.0f;
    for (int x = 0; x < 4; ++x)
        if (x != me)
            sum += std::exp(score[x] - score[me]);
    return 1.0 / sum;
}

} // namespace tavo
