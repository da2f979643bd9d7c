// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A whole database as text, the same from SQLite and PostgreSQL, for moving a community between them.
#pragma once

#include <QString>

class QIODevice;
class QTextStream;

namespace tavo::webservice {

class CDatabase;
struct Config;

// One JSON object a line: first the header, then one line per row with its table and columns. Binary
// columns are in base64.
bool ExportDump(CDatabase& db, QIODevice& out, QString* error);
// Adds the rows of a dump to a database whose tables are empty, in one transaction: on any error
// nothing is added.
bool ImportDump(CDatabase& db, QIODevice& in, QString* error);

// "migrate", "export FILE" and "import FILE" on the configured database.
int RunDatabaseCommand(const Config& config, const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace tavo::webservice
