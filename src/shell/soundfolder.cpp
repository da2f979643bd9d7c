// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Looking for the sounds folder.
#include "shell/soundfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavo {

QString ShoutFolder(const QString& startDir, const QStringList& installed) {
    const QString own = QDir::toNativeSeparators(QDir(startDir).filePath(QStringLiteral("sounds")));
    if (QFileInfo(own).isDir())
        return own;
    for (const QString& folder : installed)
        if (QFileInfo(folder).isDir())
            return QDir::toNativeSeparators(folder);
    return own;
}

QStringList InstalledSoundFolders() {
    QStringList folders = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("tavo/sounds"), QStandardPaths::LocateDirectory);
    // An install under a prefix that the data folders do not name, such as /opt/tavo.
    folders << QDir(QCoreApplication::applicationDirPath())
                   .absoluteFilePath(QStringLiteral("../share/tavo/sounds"));
#ifdef TAVO_BUILD_SOUNDS_DIR
    // Started from the build tree.
    folders << QStringLiteral(TAVO_BUILD_SOUNDS_DIR);
#endif
    return folders;
}

} // namespace tavo
