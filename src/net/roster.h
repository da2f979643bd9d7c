// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player list as a model: one row per player with its seat and moderator mark, in the order the
// players came. The names and colours are the game's; a view draws the rows; server and client
// change them.
#pragma once

#include "game/gamestate.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavo::net {

// Told of every change, row by row, so a list widget can follow without being rebuilt.
class IRosterView {
public:
    virtual ~IRosterView() = default;
    virtual void OnRosterCleared() {}
    virtual void OnRowAdded(int /*row*/) {}
    virtual void OnRowReplaced(int /*row*/) {}
    virtual void OnRowRemoved(int /*row*/) {}
};

class CRoster {
public:
    struct Row {
        int seat; // 0..3
        std::string name;
        Rgb colour;
        bool moderator = false;
    };

    // The names and colours are read from `state`, which outlives the roster.
    explicit CRoster(const GameState& state) : m_state(state) {}
    CRoster(const CRoster&) = delete;
    CRoster& operator=(const CRoster&) = delete;

    void SetView(IRosterView* view) { m_view = view; }

    void Clear();
    // A row for the seat's player, under the name the game holds for it.
    void Add(int seat);
    // The seat's name changed: its row, if any, shows the new one in its place.
    bool Changed(int seat);
    // The seat's first row goes; false when it has none.
    bool RemoveSeat(int seat);
    // The first row holding exactly `name`, or -1.
    int Find(std::string_view name) const;
    // Whether a name begins with `prefix`, compared without regard to case; the rows of `besides`
    // are not looked at.
    bool AnyBeginsWith(std::string_view prefix, int besides = -1) const;
    // Whether a name equals `name`, compared without regard to case.
    bool Holds(std::string_view name) const;
    void SetModerator(int seat, bool moderator);
    bool IsModerator(int seat) const;

    int Size() const { return static_cast<int>(m_rows.size()); }
    Row At(int row) const;

private:
    struct Entry {
        int seat;
        bool moderator = false;
    };
    const std::string& Name(const Entry& entry) const;
    int RowOf(int seat) const;

    const GameState& m_state;
    std::vector<Entry> m_rows;
    IRosterView* m_view = nullptr;
};

} // namespace tavo::net
