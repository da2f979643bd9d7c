// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shout sounds the build makes, and where a shout looks for them.
#include "../support/scripteduserinterface.h"
#include "common/commandids.h"
#include "shell/gamedlg.h"
#include "shell/shouts.h"
#include "shell/soundfolder.h"
#include "shell/windowparts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace tavo;
using namespace tavo::test;

namespace {

const QString kBuilt = QStringLiteral(TAVO_BUILD_SOUNDS_DIR);

// Only the last part of the path counts, because the build puts the files straight into one
// folder.
QString FileName(const Shout& shout) {
    return QFileInfo(QString::fromLatin1(shout.file)).fileName();
}

} // namespace

class TestSounds : public QObject {
    Q_OBJECT
private slots:
    void everyShoutHasAPlayableWave();
    void shoutFolder_data();
    void shoutFolder();
    void aShoutPlaysFromTheInstalledFolderWithoutAsking();
    void aFileMissingThereIsAskedForWithThatFolder();
};

// Plain PCM a sound device takes: RIFF, 16-bit mono, a second or so, loud enough, each its own.
void TestSounds::everyShoutHasAPlayableWave() {
    QSet<QByteArray> seen;
    for (const Shout& shout : kShouts) {
        QFile file(QDir(kBuilt).filePath(FileName(shout)));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray wave = file.readAll();
        // A header of 44 bytes is read at fixed places below; this keeps those reads within the
        // data and guarantees at least one byte of sound.
        QVERIFY(wave.size() > 44);
        QCOMPARE(wave.left(4), QByteArray("RIFF"));
        // The RIFF size leaves out the first 8 bytes, the tag and the size field itself.
        QCOMPARE(qFromLittleEndian<quint32>(wave.constData() + 4), quint32(wave.size() - 8));
        QCOMPARE(wave.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint16>(wave.constData() + 20), quint16(1)); // PCM
        QCOMPARE(qFromLittleEndian<quint16>(wave.constData() + 22), quint16(1)); // mono
        const quint32 rate = qFromLittleEndian<quint32>(wave.constData() + 24);
        QCOMPARE(qFromLittleEndian<quint16>(wave.constData() + 34), quint16(16));
        QCOMPARE(wave.mid(36, 4), QByteArray("data"));
        const quint32 bytes = qFromLittleEndian<quint32>(wave.constData() + 40);
        QCOMPARE(bytes, quint32(wave.size() - 44));
        // Two bytes a sample: 44100 bytes at a rate of 22050 make 1.0 second. A rate of 0 would
        // give infinity and fail the upper limit.
        const double seconds = bytes / 2.0 / rate;
        QVERIFY2(seconds > 0.2 && seconds < 3, qPrintable(FileName(shout)));
        int peak = 0;
        // Looking at "at + 1" keeps the last two-byte read inside the file. Widening to int before
        // abs matters for -32768, whose positive value does not fit in 16 bits.
        for (quint32 at = 44; at + 1 < quint32(wave.size()); at += 2)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(wave.constData() + at))));
        QVERIFY2(peak > 16000, qPrintable(FileName(shout)));
        seen.insert(QCryptographicHash::hash(wave, QCryptographicHash::Sha256));
    }
    // The set drops equal hashes, so the counts match only if no two shouts share a file's
    // contents.
    QCOMPARE(seen.size(), qsizetype(kShouts.size()));
}

// Folders: "start" the start directory's own, "a" and "b" installed ones; those listed exist.
void TestSounds::shoutFolder_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the start directory's own comes first") << QStringList{"start", "a"} << "start";
    QTest::newRow("none there: the first installed") << QStringList{"a", "b"} << "a";
    QTest::newRow("an installed folder that is missing is passed over") << QStringList{"b"} << "b";
    // Even with nothing there the answer is a usable path, not an empty one.
    QTest::newRow("none anywhere: the start directory's") << QStringList{} << "start";
}

void TestSounds::shoutFolder() {
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    QTemporaryDir root;
    // The start directory itself exists in each row; only its "sounds" folder depends on the row.
    QDir(root.path()).mkdir("home");
    const QString start = root.filePath("home");
    const QMap<QString, QString> paths{
        {"start", QDir(start).filePath("sounds")}, {"a", root.filePath("a")}, {"b", root.filePath("b")}};
    for (const QString& name : existing)
        QVERIFY(QDir().mkpath(paths[name]));
    QCOMPARE(ShoutFolder(start, {paths["a"], paths["b"]}), QDir::toNativeSeparators(paths[expected]));
}

void TestSounds::aShoutPlaysFromTheInstalledFolderWithoutAsking() {
    QTemporaryDir start;
    CScriptedUserInterface ui;
    CGameDlg window(ui, CSettings{}, start.path());
    // The start directory has no sounds and the first folder does not exist, so the search has to
    // get as far as the second.
    window.Parts().SetSoundFolders({start.filePath("nowhere"), kBuilt});
    window.OnCommand(40046); // *Applaus*
    QCOMPARE(ui.sounds, QStringList{QDir::toNativeSeparators(QDir(kBuilt).filePath("applaus.wav"))});
    QVERIFY(ui.boxes.empty());
    // Finding the file without trouble leaves the sounds switched on.
    QVERIFY(window.Parts().SoundsOn());
}

void TestSounds::aFileMissingThereIsAskedForWithThatFolder() {
    QTemporaryDir start;
    QTemporaryDir installed;
    // The folder exists but holds a single sound, so one shout is found and another is not.
    QVERIFY(QFile::copy(QDir(kBuilt).filePath("wow.wav"), installed.filePath("wow.wav")));
    CScriptedUserInterface ui;
    CGameDlg window(ui, CSettings{}, start.path());
    window.Parts().SetSoundFolders({installed.path()});
    window.OnCommand(40059); // *Wow*
    // Checked before the second shout, so the one box counted afterwards can only come from the
    // missing file.
    QVERIFY(ui.boxes.empty());
    window.OnCommand(40046); // *Applaus*, not there
    QCOMPARE(ui.boxes.size(), std::size_t(1));
    // The folder stands in a paragraph of its own, and it is the installed one, not the start
    // directory's.
    QVERIFY2(ui.boxes[0].text.contains("\n\n" + QDir::toNativeSeparators(installed.path()) + "\n\n"),
             qPrintable(ui.boxes[0].text));
}

QTEST_MAIN(TestSounds)
#include "tst_sounds.moc"
