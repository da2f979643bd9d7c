// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Registered players: passwords, login tokens, moderator rights and points.
#pragma once

#include "webservice/secrets.h"

#include <QList>
#include <QString>

namespace tavo::webservice {

class CDatabase;

class CAccounts {
public:
    CAccounts(CDatabase& db, int iterations, int tokenHours);
    // New hashes take `iterations`; stored ones keep theirs.
    void SetPolicy(int iterations, int tokenHours) {
        m_iterations = iterations;
        m_tokenSeconds = tokenHours * 3600;
    }

    enum class AddResult { Added, Exists, Invalid, Failed };
    // Registers a nickname; Invalid when the name or password breaks the rules.
    AddResult Add(const QString& name, const QString& password, bool moderator);
    // The same with a hash made beforehand, so that the costly hashing can run off the main loop.
    AddResult AddHashed(const QString& name, const PasswordHash& hash, bool moderator);
    bool Exists(const QString& name);

    // The stored hash of exactly `name` (case counts). For an unknown name a hash that no password
    // matches, so that a login costs the same time either way.
    PasswordHash StoredHash(const QString& name);
    // Stores and gives a fresh token for `name`; empty on failure. Older tokens beyond a few
    // per player are dropped.
    QString IssueToken(const QString& name);

    enum class TokenCheck { Invalid, Player, Moderator };
    TokenCheck CheckToken(const QString& name, const QString& token);

    bool IsRegistered(const QString& name);
    bool AddPoints(const QString& name, int count);

    struct Entry {
        QString name;
        bool moderator = false;
        qint64 points = 0;
    };
    QList<Entry> List();

private:
    CDatabase& m_db;
    int m_iterations;
    int m_tokenSeconds;
};

} // namespace tavo::webservice
