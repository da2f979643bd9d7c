// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player list model.
#include "net/roster.h"

#include <QString>

namespace tavo::net {

namespace {

QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

void CRoster::Clear() {
    m_rows.clear();
    if (m_view)
        m_view->OnRosterCleared();
}

void CRoster::Add(int seat, std::string_view name, Rgb colour) {
    m_rows.push_back({seat, std::string(name), colour});
    if (m_view)
        m_view->OnRowAdded(Size() - 1);
}

int CRoster::Find(std::string_view name) const {
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].name == name)
            return static_cast<int>(row);
    return -1;
}

bool CRoster::AnyBeginsWith(std::string_view prefix) const {
    const QString wanted = Text(prefix);
    for (const Row& row : m_rows)
        if (Text(row.name).startsWith(wanted, Qt::CaseInsensitive))
            return true;
    return false;
}

bool CRoster::Holds(std::string_view name) const {
    const QString wanted = Text(name);
    for (const Row& row : m_rows)
        if (Text(row.name).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool CRoster::Rename(std::string_view old, std::string_view name, Rgb colour) {
    const int row = Find(old);
    if (row < 0)
        return false;
    Row& r = m_rows[static_cast<std::size_t>(row)];
    r.name = std::string(name);
    r.colour = colour;
    if (m_view)
        m_view->OnRowReplaced(row);
    return true;
}

bool CRoster::Remove(std::string_view name) {
    const int row = Find(name);
    if (row < 0)
        return false;
    m_rows.erase(m_rows.begin() + row);
    if (m_view)
        m_view->OnRowRemoved(row);
    return true;
}

void CRoster::SetModerator(int seat, bool moderator) {
    for (Row& row : m_rows)
        if (row.seat == seat)
            row.moderator = moderator;
}

bool CRoster::IsModerator(int seat) const {
    for (const Row& row : m_rows)
        if (row.seat == seat)
            return row.moderator;
    return false;
}

} // namespace tavo::net
