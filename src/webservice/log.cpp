// SPDX-FileCopyrightText: 2026 The TAVO developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Logging to standard error or to a file, one timestamped line per message.
#include "webservice/log.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo::webservice {

Q_LOGGING_CATEGORY(lcService, "tavo.webservice")

namespace {

QFile* g_logFile = nullptr;
QMutex g_logMutex;

// A line per request: the time stamp is formatted once a second, not per line.
qint64 g_stampSecond = -1;
QByteArray g_stamp;

void WriteLine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray text = qFormatLogMessage(type, context, message).toUtf8();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QMutexLocker lock(&g_logMutex);
    if (now != g_stampSecond) {
        g_stampSecond = now;
        g_stamp = QDateTime::fromSecsSinceEpoch(now, Qt::UTC).toString(Qt::ISODate).toUtf8() + ' ';
    }
    QByteArray line;
    line.reserve(g_stamp.size() + text.size() + 1);
    line += g_stamp;
    line += text;
    line += '\n';
    g_logFile->write(line);
    g_logFile->flush();
}

} // namespace

bool LogToFile(const QString& file) {
    // Readable by the owner only: the log names players and their addresses.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 ||
        ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)) {
        ::close(fd);
        return false;
    }
    auto* log = new QFile; // lives to the end of the process, as the handler may run until then
    if (!log->open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        delete log;
        return false;
    }
    g_logFile = log;
    qInstallMessageHandler(WriteLine);
    return true;
}

} // namespace tavo::webservice
