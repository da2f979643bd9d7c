// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "user add" and "user list" on the database file.
#include "webservice/admin.h"

#include "webservice/accounts.h"
#include "webservice/database.h"
#include "webservice/rules.h"

#include <QTextStream>

namespace tavo::webservice {

namespace {

// Carries out the administrator's commands straight on the database. RunUserCommand opens it,
// makes a CAccounts for this one call, and either passes "add NAME" on to Add or prints the list
// itself. The exit code is 0 for success, 1 when the database or an existing name stands in the
// way, and 2 for input that breaks the rules or the usage.
int Add(CAccounts& accounts, const QString& name, bool moderator, QTextStream& in, QTextStream& out,
        QTextStream& err) {
    // readLine drops the line end, so it never becomes part of the password.
    const QString password = in.readLine();
    switch (accounts.Add(name, password, moderator)) {
    case CAccounts::AddResult::Added:
        out << "added " << name << (moderator ? " (moderator)" : "") << Qt::endl;
        return 0;
    case CAccounts::AddResult::Exists:
        err << "a player named " << name << " exists already (names are compared regardless of case)"
            << Qt::endl;
        return 1;
    case CAccounts::AddResult::Invalid:
        err << "a name has " << kNickMin << " to " << kNickMax
            << " letters A-Z, a-z and digits and is no default name; a password has " << kPasswordMin
            << " to " << kPasswordMax << " characters" << Qt::endl;
        return 2;
    case CAccounts::AddResult::Failed:
        break;
    }
    // Only Failed reaches this point; the other results have returned inside the switch.
    err << "the database refused the new player" << Qt::endl;
    return 1;
}

} // namespace

int RunUserCommand(const Config& config, const QStringList& args, bool moderator, QTextStream& in,
                   QTextStream& out, QTextStream& err) {
    CDatabase db;
    QString error;
    // An empty file name skips Open and leaves error empty, which selects the message below.
    if (config.databaseFile.isEmpty() || !db.Open(config.databaseFile, &error, config.databasePasswordFile)) {
        err << (error.isEmpty() ? QStringLiteral("no database file configured") : error) << Qt::endl;
        return 1;
    }
    CAccounts accounts(db, config.pbkdf2Iterations, config.tokenHours);
    if (args.size() == 2 && args[0] == QLatin1String("add"))
        return Add(accounts, args[1], moderator, in, out, err);
    if (args.size() == 1 && args[0] == QLatin1String("list")) {
        // Tabs separate the columns, as in "Anna", 12, "moderator"; names hold only letters and
        // digits, so none can contain a tab.
        for (const CAccounts::Entry& entry : accounts.List())
            out << entry.name << '\t' << entry.points << (entry.moderator ? "\tmoderator" : "") << '\n';
        out.flush();
        return 0;
    }
    err << "usage: user add NAME [--moderator] | user list" << Qt::endl;
    return 2;
}

} // namespace tavo::webservice
