// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Threat counts, scores and the seven preference rules of the computer player.
#include "game/moveevaluator.h"

#include <algorithm>

namespace tavo {

namespace {

constexpr bool OnTrack(int p) {
    return p >= 1 && p <= 40;
}
constexpr bool InOwnGoal(int p) {
    return p >= 410 && p <= 440;
}

// Progress of a frame position for the opponent whose start is `start` (11, 21 or 31).
constexpr int OpponentProgress(int p, int start) {
    const int last = start - 1;
    return p > last ? p - last : p + 40 - last;
}

bool HasHousePiece(const CMoveEvaluator::Four& pos) {
    return pos[0] == 0 || pos[1] == 0 || pos[2] == 0 || pos[3] == 0;
}

} // namespace

void CMoveEvaluator::Init(int die, const Four& ownPos, const Four& a, const Four& b, const Four& c) {
    *this = CMoveEvaluator{};
    own = ownPos;
    posA = a;
    posB = b;
    posC = c;
    const std::array<std::pair<const Four*, Four*>, 3> opponents{
        {{&posA, &progressA}, {&posB, &progressB}, {&posC, &progressC}}};
    for (int x = 0; x < 3; ++x) {
        const Four& pos = *opponents[x].first;
        Four& progress = *opponents[x].second;
        m_houseOccupied[x] = HasHousePiece(pos);
        for (int i = 0; i < 4; ++i)
            progress[i] = OnTrack(pos[i]) ? OpponentProgress(pos[i], 10 * (x + 1) + 1) : 0;
    }
    CountThreats();
    for (int i = 0; i < 4; ++i) {
        const int p = own[i];
        if (p == 0)
            continue;
        ++ownOut;
        if (OnTrack(p) && p + die <= 40)
            target[i] = p + die;
        else if (OnTrack(p) && p + die <= 44)
            target[i] = 10 * (p + die);
        else if (InOwnGoal(p) && p + 10 * die <= 440)
            target[i] = p + 10 * die;
    }
    for (int i = 0; i < 4; ++i) {
        threatNow[i] = ThreatCount(own[i]);
        threatAfter[i] = ThreatCount(target[i]);
        gain[i] = threatNow[i] - threatAfter[i];
        const bool targetHoldsOwn = std::find(own.begin(), own.end(), target[i]) != own.end();
        movable[i] = own[i] != 0 && target[i] != 0 && !targetHoldsOwn;
        if (InOwnGoal(own[i]))
            score[i] = kGoalRowScore;
        else if (movable[i] && OnTrack(own[i]))
            score[i] = (2 * gain[i] + 1) * target[i];
    }
}

int CMoveEvaluator::ThreatCount(int q) const {
    return OnTrack(q) ? m_threat[q] : 0;
}

// For every track field, how many opponent pieces could land there with their next throw.
void CMoveEvaluator::CountThreats() {
    m_threat.fill(0);
    const std::array<std::pair<const Four*, const Four*>, 3> opponents{
        {{&posA, &progressA}, {&posB, &progressB}, {&posC, &progressC}}};
    for (int x = 0; x < 3; ++x) {
        const auto& [pos, progress] = opponents[x];
        // A six must bring a piece out of the house; a piece never passes its own goal entry.
        const int reach = m_houseOccupied[x] ? 5 : 6;
        for (int i = 0; i < 4; ++i) {
            if (!OnTrack((*pos)[i]))
                continue;
            const int steps = std::min(reach, 40 - (*progress)[i]);
            for (int t = 1, q = (*pos)[i] + 1; t <= steps; ++t, ++q)
                ++m_threat[q > 40 ? q - 40 : q];
        }
        if (m_houseOccupied[x])
            ++m_threat[10 * (x + 1) + 1];
    }
}

// The piece with the greatest key among those `eligible`, the lowest piece number on equal keys.
// The rules' nested searches (levels from high to low, first piece on each) reduce to this.
template <typename Eligible, typename Key> int CMoveEvaluator::Best(Eligible eligible, Key key) const {
    int best = 0;
    for (int i = 0; i < 4; ++i)
        if (eligible(i) && (best == 0 || key(i) > key(best - 1)))
            best = i + 1;
    return best;
}

int CMoveEvaluator::PickOnlyMovable() const {
    if (std::count(movable.begin(), movable.end(), 1) != 1)
        return 0;
    return static_cast<int>(std::find(movable.begin(), movable.end(), 1) - movable.begin()) + 1;
}

// Threat 6 down to 0, and on each level the target 440 down to 410.
int CMoveEvaluator::PickGoalEntry() const {
    return Best(
        [this](int i) {
            return movable[i] && OnTrack(own[i]) && InOwnGoal(target[i]) && threatNow[i] >= 0 &&
                   threatNow[i] <= 6;
        },
        [this](int i) { return std::pair(threatNow[i], target[i]); });
}

int CMoveEvaluator::PickLastPieceCapture() const {
    const std::array<std::pair<const Four*, const Four*>, 3> opponents{
        {{&posC, &progressC}, {&posB, &progressB}, {&posA, &progressA}}};
    const auto inGoalRow = [](const Four& pos) {
        return (pos[0] > 40) + (pos[1] > 40) + (pos[2] > 40) + (pos[3] > 40);
    };
    if (inGoalRow(posA) < 3 && inGoalRow(posB) < 3 && inGoalRow(posC) < 3)
        return 0;
    for (int i = 0; i < 4; ++i) {
        if (target[i] == 0)
            continue;
        for (const auto& [pos, progress] : opponents) {
            for (int m = 0; m < 4; ++m) {
                if ((*pos)[m] != target[i] || (*progress)[m] <= 20)
                    continue;
                bool othersHome = true;
                for (int k = 0; k < 4; ++k)
                    othersHome = othersHome && (k == m || (*pos)[k] > 40);
                if (othersHome)
                    return i + 1;
            }
        }
    }
    return 0;
}

// Targets 40 down to 2, on each target the gain 6 down to the least gain of its zone:
// 0 for targets 26..40, 1 for 21..25, 2 for 11..20, 3 for 2..10.
int CMoveEvaluator::PickEscape() const {
    const auto leastGain = [](int t) { return t >= 26 ? 0 : t >= 21 ? 1 : t >= 11 ? 2 : 3; };
    return Best(
        [&](int i) {
            return movable[i] && target[i] >= 2 && target[i] <= 40 && gain[i] <= 6 &&
                   gain[i] >= leastGain(target[i]);
        },
        [this](int i) { return std::pair(target[i], gain[i]); });
}

int CMoveEvaluator::PickClearStart() const {
    if (ownOut >= 4)
        return 0;
    return Best([this](int i) { return movable[i] && own[i] == 1; }, [](int) { return 0; });
}

int CMoveEvaluator::PickGoalAdvance() const {
    return Best([this](int i) { return movable[i] && InOwnGoal(own[i]); },
                [this](int i) { return target[i]; });
}

int CMoveEvaluator::PickFallback() const {
    // Gain 6 down to 1, on each gain the target 40 down to 11.
    if (const int piece = Best(
            [this](int i) {
                return movable[i] && gain[i] >= 1 && gain[i] <= 6 && target[i] >= 11 && target[i] <= 40;
            },
            [this](int i) { return std::pair(gain[i], target[i]); }))
        return piece;
    int best = 0;
    for (int i = 3; i >= 0; --i) // equal scores: the higher piece number first
        if (movable[i] && (best == 0 || score[i] > score[best - 1]))
            best = i + 1;
    return best;
}

int CMoveEvaluator::Decide() const {
    using Rule = int (CMoveEvaluator::*)() const;
    static constexpr std::array<Rule, 7> kRules{
        &CMoveEvaluator::PickOnlyMovable,      &CMoveEvaluator::PickGoalEntry,
        &CMoveEvaluator::PickLastPieceCapture, &CMoveEvaluator::PickEscape,
        &CMoveEvaluator::PickClearStart,       &CMoveEvaluator::PickGoalAdvance,
        &CMoveEvaluator::PickFallback};
    for (Rule rule : kRules)
        if (const int piece = (this->*rule)())
            return piece;
    return 0;
}

} // namespace tavo
