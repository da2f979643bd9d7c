// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player list model.
#include "net/roster.h"

#include <QString>

namespace tavo::net {

namespace {

// Decoding the UTF-8 first lets the comparisons below ignore case for letters outside ASCII too,
// which a bytewise compare would miss. The length is passed along because a string_view need not
// end in a zero.
QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// No name is stored in a row: it is looked up in the game state by seat on each call, so a rename
// there shows here at once.
const std::string& CRoster::Name(const Entry& entry) const {
    return m_state.g_playerName[static_cast<std::size_t>(entry.seat)];
}

// Removing a row moves the later ones up, so a seat's row has to be searched for and must not be
// remembered.
int CRoster::RowOf(int seat) const {
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].seat == seat)
            return static_cast<int>(row);
    return -1;
}

CRoster::Row CRoster::At(int row) const {
    const Entry& entry = m_rows[static_cast<std::size_t>(row)];
    // Seats 0 to 3 have a text colour of their own; a higher number would index past them and gets
    // the system colour.
    const Rgb colour =
        entry.seat < 4 ? m_state.g_textColour[static_cast<std::size_t>(entry.seat)] : m_state.g_systemColour;
    return {entry.seat, Name(entry), colour, entry.moderator};
}

void CRoster::Clear() {
    m_rows.clear();
    if (m_view)
        m_view->OnRosterCleared();
}

void CRoster::Add(int seat) {
    // The row goes in before the view is told, so Size() - 1 is its index: with two rows present,
    // the view hears 2.
    m_rows.push_back({seat});
    if (m_view)
        m_view->OnRowAdded(Size() - 1);
}

bool CRoster::Changed(int seat) {
    const int row = RowOf(seat);
    if (row < 0)
        return false;
    // The state must hold the new name before this call, since a view that reads the row now gets
    // whatever the state says.
    if (m_view)
        m_view->OnRowReplaced(row);
    return true;
}

bool CRoster::RemoveSeat(int seat) {
    const int row = RowOf(seat);
    if (row < 0)
        return false;
    m_rows.erase(m_rows.begin() + row);
    // The number is the row's place before it was erased; by now the row after it, if any, has
    // taken that place.
    if (m_view)
        m_view->OnRowRemoved(row);
    return true;
}

int CRoster::Find(std::string_view name) const {
    // Compares the exact bytes, so "anna" does not find "Anna", though Holds would.
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (Name(m_rows[row]) == name)
            return static_cast<int>(row);
    return -1;
}

bool CRoster::AnyBeginsWith(std::string_view prefix, int besides) const {
    const QString wanted = Text(prefix);
    for (const Entry& entry : m_rows)
        if (entry.seat != besides && Text(Name(entry)).startsWith(wanted, Qt::CaseInsensitive))
            return true;
    return false;
}

bool CRoster::Holds(std::string_view name) const {
    const QString wanted = Text(name);
    for (const Entry& entry : m_rows)
        if (Text(Name(entry)).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void CRoster::SetModerator(int seat, bool moderator) {
    // The mark lives in the row: a seat removed and added again starts without it, and a seat with
    // no row is passed over.
    for (Entry& entry : m_rows)
        if (entry.seat == seat)
            entry.moderator = moderator;
}

bool CRoster::IsModerator(int seat) const {
    for (const Entry& entry : m_rows)
        if (entry.seat == seat)
            return entry.moderator;
    return false;
}

} // namespace tavo::net
