/*
 * Writes monitoring lines to a file, each as Windows-1250 bytes followed by CR LF and flushed at
 * once. Open closes any previous file first, and MonitorLogFileName cleans up the operator's text.
 */
#include "monitoring/MonitorLog.h"

#include "platform/Cp1250.h"

bool TMonitorLog::Open(const QString& fileName, bool append)
{
    Close();
    if (fileName.isEmpty())
        return false;
    file_.setFileName(fileName);
    const QIODevice::OpenMode mode = append ? QIODevice::Append : QIODevice::Truncate;
    return file_.open(QIODevice::WriteOnly | mode);
}

void TMonitorLog::WriteLine(const QString& line)
{
    if (!file_.isOpen())
        return;
    file_.write(EncodeCp1250(line) + QByteArrayLiteral("\r\n"));
    file_.flush();
}

void TMonitorLog::Close()
{
    if (file_.isOpen())
        file_.close();
}

QString MonitorLogFileName(const QString& text)
{
    QString name = text.trimmed();
    if (!name.isEmpty()) {
        if (name.front() == QChar('"'))
            name[0] = QChar(' ');
        // A name typed with its surrounding quotes, such as "a.log", gives a.log, while quotes
        // inside the name stay.
        if (name.back() == QChar('"'))
            name[name.size() - 1] = QChar(' ');
    }
    return name.trimmed();
}
