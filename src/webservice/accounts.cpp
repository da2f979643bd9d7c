// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Registered players in the users and tokens tables.
#include "webservice/accounts.h"

#include "online/servicecontract.h"
#include "webservice/config.h"
#include "webservice/database.h"
#include "webservice/rules.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace tavo::webservice {

namespace {

// Keeps registered players and their login tokens in the users and tokens tables of the CDatabase
// it is given. A player enters through Add, or through AddHashed with a hash made beforehand. A
// login takes the hash from StoredHash, then a token from IssueToken, which CheckToken accepts
// until it is older than m_tokenSeconds. Only a token's digest goes into the table, so the token
// itself is known from IssueToken's return value alone. Where SQL dialects differ, Pick gets both
// wordings of a statement.
constexpr int kTokensPerPlayer = 16;

qint64 Now() {
    return QDateTime::currentSecsSinceEpoch();
}

// Draws from the operating system's generator. The buffer starts uninitialized, which is fine only
// because the loop overwrites each byte; bounded(256) gives 0 to 255.
QByteArray RandomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

} // namespace

// Hours are kept as seconds to match Now(): 24 hours become 86400.
CAccounts::CAccounts(CDatabase& db, int iterations, int tokenHours)
    : m_db(db), m_iterations(iterations), m_tokenSeconds(tokenHours * 3600) {}

CAccounts::AddResult CAccounts::Add(const QString& name, const QString& password, bool moderator) {
    if (!IsNickname(name) || IsDefaultName(name) || password.size() < kPasswordMin ||
        password.size() > kPasswordMax)
        return AddResult::Invalid;
    // Asked before hashing, so that a taken name doesn't cost the many iterations. AddHashed asks
    // again, since it is also called directly.
    if (Exists(name))
        return AddResult::Exists;
    return AddHashed(name, HashPassword(password, m_iterations), moderator);
}

// Tells whether a name is taken. The second statement folds both sides with lower, so "anna" is
// found when "Anna" is registered.
bool CAccounts::Exists(const QString& name) {
    return m_db
        .Run(m_db.Pick("SELECT 1 FROM users WHERE name = ?",
                       "SELECT 1 FROM users WHERE lower(name) = lower(?)"),
             {name})
        .query.next();
}

CAccounts::AddResult CAccounts::AddHashed(const QString& name, const PasswordHash& hash, bool moderator) {
    // The password's length can't be seen in its hash, so whoever calls this directly has to check
    // it beforehand.
    if (!IsNickname(name) || IsDefaultName(name) || hash.iterations < kMinPbkdf2Iterations)
        return AddResult::Invalid;
    if (Exists(name))
        return AddResult::Exists;
    // points isn't named here, so a new player starts with the column's default.
    const bool ok =
        m_db.Run(QStringLiteral("INSERT INTO users (name, salt, hash, iterations, moderator, created)"
                                " VALUES (?, ?, ?, ?, ?, ?)"),
                 {name, hash.salt, hash.hash, hash.iterations, moderator ? 1 : 0, Now()})
            .ok;
    return ok ? AddResult::Added : AddResult::Failed;
}

PasswordHash CAccounts::StoredHash(const QString& name) {
    auto result = m_db.Run(m_db.Pick("SELECT salt, hash, iterations FROM users WHERE name = ? COLLATE BINARY",
                                     "SELECT salt, hash, iterations FROM users WHERE name = ?"),
                           {name});
    if (result.query.next())
        return {result.query.value(0).toByteArray(), result.query.value(1).toByteArray(),
                result.query.value(2).toInt()};
    // Drawn anew on each call with the present iteration count; the caller can't tell from the
    // result that the name is unknown.
    return {RandomBytes(16), RandomBytes(32), m_iterations};
}

QString CAccounts::IssueToken(const QString& name) {
    const QString token = RandomToken(static_cast<int>(service::kTokenLength));
    if (!m_db.Transaction())
        return {};
    const QByteArray digest = TokenDigest(token);
    // Inserted before the clean-up, so that the new token counts towards the limit. With 16 tokens
    // stored it makes 17, and 16 stay: in SQLite those with the highest rowids, elsewhere the new
    // one plus the 15 latest others, with the digest deciding between equal times.
    bool ok = m_db.Run(QStringLiteral("INSERT INTO tokens (digest, name, created) VALUES (?, ?, ?)"),
                       {digest, name, Now()})
                  .ok;
    // Without rowids the newest are those of the latest second, and the token just made stays.
    if (ok && m_db.GetDialect() == CDatabase::Dialect::SQLite)
        ok = m_db.Run(QStringLiteral(
                          "DELETE FROM tokens WHERE name = ? AND (created < ? OR rowid NOT IN"
                          " (SELECT rowid FROM tokens WHERE name = ? ORDER BY rowid DESC LIMIT ?))"),
                      {name, Now() - m_tokenSeconds, name, kTokensPerPlayer})
                 .ok;
    else if (ok)
        ok =
            m_db.Run(QStringLiteral("DELETE FROM tokens WHERE name = ? AND digest <> ? AND (created < ? OR"
                                    " digest NOT IN (SELECT digest FROM tokens WHERE name = ? AND digest <> ?"
                                    " ORDER BY created DESC, digest LIMIT ?))"),
                     {name, digest, Now() - m_tokenSeconds, name, digest, kTokensPerPlayer - 1})
                .ok;
    // A failed commit is rolled back too, so neither the new token nor the deletions remain.
    if (!ok || !m_db.Commit()) {
        m_db.Rollback();
        return {};
    }
    return token;
}

CAccounts::TokenCheck CAccounts::CheckToken(const QString& name, const QString& token) {
    if (token.size() != static_cast<qsizetype>(service::kTokenLength))
        return TokenCheck::Invalid;
    // Age is tested here because old rows go only when the same name gets its next token. At 24
    // hours a token passes at 86400 seconds and fails at 86401. The join reads the moderator flag
    // as it is now, not as it was at login.
    auto result = m_db.Run(m_db.Pick("SELECT u.moderator FROM tokens t JOIN users u ON u.name = t.name"
                                     " WHERE t.digest = ? AND t.name = ? COLLATE BINARY AND t.created >= ?",
                                     "SELECT u.moderator FROM tokens t JOIN users u ON u.name = t.name"
                                     " WHERE t.digest = ? AND t.name = ? AND t.created >= ?"),
                           {TokenDigest(token), name, Now() - m_tokenSeconds});
    if (!result.query.next())
        return TokenCheck::Invalid;
    return result.query.value(0).toInt() != 0 ? TokenCheck::Moderator : TokenCheck::Player;
}

// Unlike Exists, this wants the exact spelling.
bool CAccounts::IsRegistered(const QString& name) {
    return m_db
        .Run(m_db.Pick("SELECT 1 FROM users WHERE name = ? COLLATE BINARY",
                       "SELECT 1 FROM users WHERE name = ?"),
             {name})
        .query.next();
}

bool CAccounts::AddPoints(const QString& name, int count) {
    // One statement: reports from several instances at once add up, none is lost.
    auto result = m_db.Run(m_db.Pick("UPDATE users SET points = points + ? WHERE name = ? COLLATE BINARY",
                                     "UPDATE users SET points = points + ? WHERE name = ?"),
                           {count, name});
    // An update that finds no such name still succeeds, with 0 rows; only the row count shows it.
    return result.ok && result.query.numRowsAffected() == 1;
}

QList<CAccounts::Entry> CAccounts::List() {
    QList<Entry> entries;
    auto result = m_db.Run(QStringLiteral("SELECT name, moderator, points FROM users ORDER BY name"));
    while (result.query.next())
        entries.append({result.query.value(0).toString(), result.query.value(1).toInt() != 0,
                        result.query.value(2).toLongLong()});
    return entries;
}

} // namespace tavo::webservice
