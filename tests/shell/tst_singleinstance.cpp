// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance rule between real processes of the game.
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Starts the real program several times and checks that one copy holds each display. CCopy runs a
// process in a closed-off environment and ends it with its own lifetime; Probe speaks to the local
// socket by which a running copy is found. The socket lies in the runtime folder under this name
// plus the display, with ":91" becoming "-_91". Tests first wait until Probe gets its answer,
// since starting a process says nothing about when it is listening.
constexpr const char* kName = "TAVO-087FA840-B10A-12C3-BC36-006097705674";

class CCopy {
public:
    CCopy(const QString& runtimeDir, const QString& display) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A folder of the test's own keeps these copies apart from a game the user has running.
        env.insert("XDG_RUNTIME_DIR", runtimeDir);
        env.insert("DISPLAY", display);
        env.remove("WAYLAND_DISPLAY");
        // No X server has to exist for the made-up display numbers.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", runtimeDir);
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(runtimeDir);
        m_process.start(TAVO_BINARY, {});
    }
    // Waiting after the kill lets the process be gone before the test's temporary folder, declared
    // earlier, is removed.
    ~CCopy() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
};

// Asks the copy that holds the name, as a second start does, and returns its answer.
QByteArray Probe(const QString& socket) {
    QLocalSocket probe;
    probe.connectToServer(socket);
    // An empty answer means nobody listens yet; callers repeat the probe, so a short wait will do.
    if (!probe.waitForConnected(200))
        return {};
    probe.write("700\n");
    probe.waitForBytesWritten(200);
    if (!probe.waitForReadyRead(2000))
        return {};
    return probe.readLine();
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondCopyLeavesAndFirstAnswers();
    void otherDisplayIsNotAffected();
    void staleSocketDoesNotBlock();
};

void TestSingleInstance::secondCopyLeavesAndFirstAnswers() {
    QTemporaryDir runtime;
    const QString socket = runtime.filePath(QString("%1-_91").arg(kName));
    CCopy first(runtime.path(), ":91");
    QTRY_COMPARE_WITH_TIMEOUT(Probe(socket), QByteArray("700\n"), 15000);

    CCopy second(runtime.path(), ":91");
    QVERIFY(second.Process().waitForFinished(10000));
    QCOMPARE(second.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.Process().exitCode(), 0);
    QCOMPARE(first.Process().state(), QProcess::Running);
    // Anything but the probe gets no answer.
    QLocalSocket stranger;
    stranger.connectToServer(socket);
    QVERIFY(stranger.waitForConnected(1000));
    stranger.write("hallo\n");
    // Silence can only be shown by waiting: 300 ms without a byte.
    QVERIFY(!stranger.waitForReadyRead(300));
}

void TestSingleInstance::otherDisplayIsNotAffected() {
    QTemporaryDir runtime;
    CCopy first(runtime.path(), ":92");
    QTRY_COMPARE_WITH_TIMEOUT(Probe(runtime.filePath(QString("%1-_92").arg(kName))), QByteArray("700\n"),
                              15000);
    // Same runtime folder, different display: only the number in the socket's name keeps the two
    // apart.
    CCopy other(runtime.path(), ":93");
    QTRY_COMPARE_WITH_TIMEOUT(Probe(runtime.filePath(QString("%1-_93").arg(kName))), QByteArray("700\n"),
                              15000);
    QCOMPARE(first.Process().state(), QProcess::Running);
    QCOMPARE(other.Process().state(), QProcess::Running);
}

void TestSingleInstance::staleSocketDoesNotBlock() {
    QTemporaryDir runtime;
    const QString socket = runtime.filePath(QString("%1-_94").arg(kName));
    {
        CCopy crashed(runtime.path(), ":94");
        QTRY_COMPARE_WITH_TIMEOUT(Probe(socket), QByteArray("700\n"), 15000);
        ::kill(static_cast<pid_t>(crashed.Process().processId()), SIGKILL);
        // SIGKILL cannot be caught, so the process had no chance to remove its socket. Waiting
        // here makes sure it is dead before the next one starts.
        QVERIFY(crashed.Process().waitForFinished(5000));
    }
    QVERIFY(QFile::exists(socket)); // left behind
    CCopy next(runtime.path(), ":94");
    QTRY_COMPARE_WITH_TIMEOUT(Probe(socket), QByteArray("700\n"), 15000);
    QCOMPARE(next.Process().state(), QProcess::Running);
}

// The windows belong to the child processes; the test itself needs no GUI application.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
