// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Guestbooks of registered players: entries, and which of them the game has not yet announced.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace tavo::webservice {

class CDatabase;

inline constexpr int kAuthorMax = 40;
inline constexpr int kEntryMax = 1000;
// Only the newest entries are shown, so a page stays small.
inline constexpr int kEntriesShown = 100;
inline constexpr int kEntriesKept = 500;

class CGuestbook {
public:
    explicit CGuestbook(CDatabase& db);

    struct Entry {
        QString author;
        QString text;
        QDateTime created;
    };
    // Adds an entry to `owner`'s book; false when author or text is empty, too long or holds
    // control characters (a line break in the text excepted).
    bool Add(const QString& owner, const QString& author, const QString& text);
    // Newest first, at most kEntriesShown.
    QList<Entry> Entries(const QString& owner);
    // Whether `owner` has entries not yet announced; marks them announced.
    bool TakeUnreported(const QString& owner);

private:
    CDatabase& m_db;
};

} // namespace tavo::webservice
