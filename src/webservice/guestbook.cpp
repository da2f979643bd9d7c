// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The guestbook table.
#include "webservice/guestbook.h"

#include "webservice/database.h"

namespace tavo::webservice {

namespace {

// Stores guestbook entries and reads them back, each call going straight to the database with
// nothing kept in memory. Add checks the text with IsClean, then inserts it and trims the book in
// one transaction; Entries reads the newest ones, and TakeUnreported turns the reported mark into
// a yes or no. Where owners are compared, Pick chooses between two wordings of the statement, one
// of them folding case with lower().
bool IsClean(const QString& text, bool allowLineBreaks) {
    for (QChar c : text) {
        // Line breaks are control characters themselves and must be let through before the test
        // below. A tab is still refused.
        if (allowLineBreaks && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            continue;
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c.isNonCharacter())
            return false;
    }
    return true;
}

} // namespace

CGuestbook::CGuestbook(CDatabase& db) : m_db(db) {}

bool CGuestbook::Add(const QString& owner, const QString& author, const QString& text) {
    // Lengths are taken before trimming: 40 letters and a trailing space make 41 and are refused
    // as an author.
    if (author.trimmed().isEmpty() || author.size() > kAuthorMax || text.trimmed().isEmpty() ||
        text.size() > kEntryMax || !IsClean(author, false) || !IsClean(text, true))
        return false;
    // The entry and the trimming of its book in one step, so that no instance sees the book overfull.
    if (!m_db.Transaction())
        return false;
    if (!m_db.Run(QStringLiteral("INSERT INTO guestbook (owner, author, text, created) VALUES (?, ?, ?, ?)"),
                  {owner, author.trimmed(), text.trimmed(), QDateTime::currentSecsSinceEpoch()})
             .ok) {
        m_db.Rollback();
        return false;
    }
    // A book keeps a bounded number of entries, so that nobody can fill the disk through it.
    m_db.Run(m_db.Pick("DELETE FROM guestbook WHERE owner = ? AND id NOT IN"
                       " (SELECT id FROM guestbook WHERE owner = ? ORDER BY id DESC LIMIT ?)",
                       "DELETE FROM guestbook WHERE lower(owner) = lower(?) AND id NOT IN"
                       " (SELECT id FROM guestbook WHERE lower(owner) = lower(?) ORDER BY id DESC LIMIT ?)"),
             {owner, owner, kEntriesKept});
    if (!m_db.Commit()) {
        // Ends the transaction, so that the next one can begin.
        m_db.Rollback();
        return false;
    }
    return true;
}

QList<CGuestbook::Entry> CGuestbook::Entries(const QString& owner) {
    QList<Entry> entries;
    auto result = m_db.Run(
        m_db.Pick("SELECT author, text, created FROM guestbook WHERE owner = ? ORDER BY id DESC LIMIT ?",
                  "SELECT author, text, created FROM guestbook WHERE lower(owner) = lower(?)"
                  " ORDER BY id DESC LIMIT ?"),
        {owner, kEntriesShown});
    while (result.query.next())
        entries.append({result.query.value(0).toString(), result.query.value(1).toString(),
                        QDateTime::fromSecsSinceEpoch(result.query.value(2).toLongLong(), Qt::UTC)});
    return entries;
}

bool CGuestbook::TakeUnreported(const QString& owner) {
    // Marking and asking are one statement, so an entry is announced once: three new entries
    // change three rows and give true, and asking again changes none and gives false. Add does not
    // set `reported`, so the column must default to 0.
    auto result = m_db.Run(m_db.Pick("UPDATE guestbook SET reported = 1 WHERE owner = ? AND reported = 0",
                                     "UPDATE guestbook SET reported = 1 WHERE lower(owner) = lower(?)"
                                     " AND reported = 0"),
                           {owner});
    return result.ok && result.query.numRowsAffected() > 0;
}

} // namespace tavo::webservice
