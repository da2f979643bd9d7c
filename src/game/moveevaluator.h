// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The computer player's evaluation of one decision, seen from the mover's frame.
#pragma once

#include <array>
#include <cstdint>

namespace tavo {

// Positions are in the mover's frame: its start field is 1, its last track field 40, its goal row
// 410..440; opponents A, B, C (the next three colours in turn order) start on 11, 21, 31. A house
// piece is 0; an opponent piece in its goal row or finished is any value above 40.
// A value object made for one decision; no search and no randomness.
class CMoveEvaluator {
public:
    using Four = std::array<std::int32_t, 4>;

    void Init(int die, const Four& own, const Four& a, const Four& b, const Four& c);

    // Each rule names a piece 1..4, or 0 for none.
    int PickOnlyMovable() const;
    int PickGoalEntry() const;
    int PickLastPieceCapture() const;
    int PickEscape() const;
    int PickClearStart() const;
    int PickGoalAdvance() const;
    int PickFallback() const;
    // The rules in their order; the first that names a piece decides.
    int Decide() const;

    // Opponents' pieces that could land on a track field with their next throw, plus their
    // start fields while they have a piece at home.
    int ThreatCount(int field) const;

    Four own{};
    Four target{}; // 0 for no target
    Four progressC{}, posC{};
    Four progressB{}, posB{};
    Four progressA{}, posA{};
    Four threatNow{};
    Four threatAfter{};
    Four gain{};
    Four score{};
    std::int32_t ownOut = 0;
    std::array<std::uint8_t, 4> movable{};

    static constexpr int kGoalRowScore = -10000;

private:
    void CountThreats();
    std::array<bool, 3> m_houseOccupied{};   // A, B, C have a piece at home
    std::array<std::uint8_t, 41> m_threat{}; // by track field 1..40
    template <typename Eligible, typename Key> int Best(Eligible eligible, Key key) const;
};

} // namespace tavo
