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

void WriteLine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray line = (QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char(' ') +
                             qFormatLogMessage(type, context, message) + QLatin1Char('\n'))
                                .toUtf8();
    QMutexLocker lock(&g_logMutex);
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
