// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Logging to standard error or to a file, one timestamped line per message.
#include "webservice/log.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo::webservice {

Q_LOGGING_CATEGORY(lcService, "tavo.webservice")

namespace {

QFile* g_logFile = nullptr;
QString g_logName;
QMutex g_logMutex;

// A line per request: the time stamp is formatted once a second, not per line.
qint64 g_stampSecond = -1;
QByteArray g_stamp;

// Lines of the main thread's requests wait for the end of its turn of the loop and leave together:
// a write a turn, not a write a request. Other threads' lines, warnings and worse go at once.
QByteArray g_pending;
constexpr qsizetype kPendingMax = 64 * 1024;
bool g_flushHooked = false;

void FlushLocked() {
    if (g_pending.isEmpty() || !g_logFile)
        return;
    g_logFile->write(g_pending);
    g_logFile->flush();
    g_pending.clear();
}

void FlushPending() {
    QMutexLocker lock(&g_logMutex);
    FlushLocked();
}

// Before the main thread waits for more to do, and when the process ends.
bool HookFlush() {
    if (g_flushHooked)
        return true;
    QCoreApplication* app = QCoreApplication::instance();
    QAbstractEventDispatcher* dispatcher = app ? QAbstractEventDispatcher::instance(app->thread()) : nullptr;
    if (!dispatcher || QThread::currentThread() != app->thread())
        return false;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &FlushPending,
                     Qt::DirectConnection);
    std::atexit(&FlushPending);
    g_flushHooked = true;
    return true;
}

// Takes the line to the file, now or at the end of the turn; `later` only on the main thread.
void Append(const QByteArray& text, bool later) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QMutexLocker lock(&g_logMutex);
    if (now != g_stampSecond) {
        g_stampSecond = now;
        g_stamp = QDateTime::fromSecsSinceEpoch(now, Qt::UTC).toString(Qt::ISODate).toUtf8() + ' ';
    }
    g_pending.reserve(g_pending.size() + g_stamp.size() + text.size() + 1);
    g_pending += g_stamp;
    g_pending += text;
    g_pending += '\n';
    if (!later || g_pending.size() >= kPendingMax)
        FlushLocked();
}

bool OnMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void WriteLine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool later = (type == QtInfoMsg || type == QtDebugMsg) && OnMainThread() && HookFlush();
    Append(qFormatLogMessage(type, context, message).toUtf8(), later);
}

// Qt's own format of a line, "category: message", unless the environment names another.
bool g_plainFormat = false;

// Readable by the owner only: the log names players and their addresses.
QFile* OpenLog(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 ||
        ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)) {
        ::close(fd);
        return nullptr;
    }
    auto* log = new QFile;
    if (!log->open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        delete log;
        return nullptr;
    }
    return log;
}

} // namespace

void LogInfo(const QByteArray& text) {
    if (!lcService().isInfoEnabled())
        return;
    if (!g_plainFormat || !OnMainThread() || !HookFlush()) {
        qCInfo(lcService).noquote() << QString::fromUtf8(text);
        return;
    }
    QByteArray line;
    line.reserve(static_cast<qsizetype>(sizeof "tavo.webservice: ") + text.size());
    line.append(lcService().categoryName()).append(": ").append(text);
    Append(line, true);
}

bool LogToFile(const QString& file) {
    QFile* log = OpenLog(file);
    if (!log)
        return false;
    g_plainFormat = !qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN");
    QMutexLocker lock(&g_logMutex);
    FlushLocked();
    g_logFile = log; // lives to the end of the process, as the handler may run until then
    g_logName = file;
    qInstallMessageHandler(WriteLine);
    return true;
}

bool ReopenLog() {
    QMutexLocker lock(&g_logMutex);
    if (!g_logFile)
        return true; // standard error needs no reopening
    QFile* log = OpenLog(g_logName);
    if (!log)
        return false;
    // Every writer holds the lock, so the old file is done with once its last lines are in it.
    FlushLocked();
    delete g_logFile;
    g_logFile = log;
    return true;
}

CLogTally::CLogTally(QString what, int periodMs, QObject* parent) : QObject(parent), m_what(std::move(what)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(periodMs);
    connect(&m_timer, &QTimer::timeout, this, &CLogTally::Flush);
}

CLogTally::~CLogTally() {
    Flush();
}

void CLogTally::Add(const QString& reason, const QString& detail) {
    if (!m_timer.isActive()) {
        qCWarning(lcService).noquote() << m_what + QLatin1String(": ") + reason +
                                              (detail.isEmpty() ? QString() : QLatin1String(", ") + detail);
        m_timer.start();
        return;
    }
    ++m_counts[reason];
}

void CLogTally::Flush() {
    if (m_counts.isEmpty())
        return;
    QStringList parts;
    int total = 0;
    for (auto count = m_counts.cbegin(); count != m_counts.cend(); ++count) {
        parts << QStringLiteral("%1 %2").arg(count.key()).arg(count.value());
        total += count.value();
    }
    qCWarning(lcService).noquote() << QStringLiteral("%1 more in the last minute (%2)")
                                          .arg(m_what + QLatin1String(": ") + QString::number(total),
                                               parts.join(QLatin1String(", ")));
    m_counts.clear();
    if (!m_timer.isActive())
        m_timer.start(); // the next one after this line is counted too, not logged alone
}

} // namespace tavo::webservice
