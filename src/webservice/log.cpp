// Logging to standard error or to a file, one timestamped line per message.
#include "webservice/log.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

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
    auto* log = new QFile(file); // lives to the end of the process, as the handler may run until then
    if (!log->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        delete log;
        return false;
    }
    g_logFile = log;
    qInstallMessageHandler(WriteLine);
    return true;
}

} // namespace tavo::webservice
