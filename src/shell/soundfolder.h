// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the shouts find their wave files.
#pragma once

#include <QString>
#include <QStringList>

namespace tavo {

// The folder "sounds" of the start directory when there is one; else the first installed folder that
// exists; else the start directory's again, which the question about missing files then names.
QString ShoutFolder(const QString& startDir, const QStringList& installed);

// The installed sounds: below the data folders, beside the program's own prefix, and those the build made.
QStringList InstalledSoundFolders();

} // namespace tavo
