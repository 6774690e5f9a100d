#pragma once
// The monitoring log file: one line per call, the Windows-1250 bytes of the
// text followed by CR LF (the files are read on either system), each line
// handed to the system at once so that a run of days loses nothing when the
// program is killed. Writes are never reported: the lines reach the record
// window all the same.

#include <QFile>
#include <QString>

class TMonitorLog {
public:
    // Opens the log: appended to when it exists and `append` is set,
    // otherwise created or emptied. False when it cannot be opened (an
    // empty name included); the log then stays closed.
    bool Open(const QString& fileName, bool append);
    // Writes the line and CR LF; nothing when the log is not open or the
    // write fails.
    void WriteLine(const QString& line);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }

private:
    QFile file_;
};

// The file name as the start of monitoring takes it from the operator's
// text: trimmed, a double quote at either end replaced by a blank, trimmed
// again (a name pasted with its quotes).
QString MonitorLogFileName(const QString& text);
