// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player list as a model: one row per player with its seat, name, colour and moderator mark,
// in the order the players came. A view draws it; the server and the client change it.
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

    void SetView(IRosterView* view) { m_view = view; }

    void Clear();
    void Add(int seat, std::string_view name, Rgb colour);
    // The row holding exactly `name`, or -1.
    int Find(std::string_view name) const;
    // Whether a name begins with `prefix`, compared without regard to case.
    bool AnyBeginsWith(std::string_view prefix) const;
    // Whether a name equals `name`, compared without regard to case.
    bool Holds(std::string_view name) const;
    // The row of `old` takes the new name in its place; false when no row holds `old`.
    bool Rename(std::string_view old, std::string_view name, Rgb colour);
    bool Remove(std::string_view name);
    void SetModerator(int seat, bool moderator);
    bool IsModerator(int seat) const;

    int Size() const { return static_cast<int>(m_rows.size()); }
    const Row& At(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    const std::vector<Row>& Rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
    IRosterView* m_view = nullptr;
};

} // namespace tavo::net
