#pragma once
// The monitoring cycle: the operation that identifies the watched transmitter,
// reads its PV range, unit and display scale and then, on every poll tick,
// reads its PV and status and writes the record line when the write mode asks
// for it; with it the record period, the log file and the graph's series of
// the run. It talks to the transmitter through the request engine (its link
// settings name the watched address while it runs) and to the rest of the
// program only through the TMonitoringHost it is made with: the window shows
// what it reports and answers what it asks. The lines themselves are
// monitoring/MonitorRecords.
//
// The cycle's step routine is the dispatcher's for operation 150 (Step); the
// poll tick sends the PV read the cycle prepared, onto an idle link only.

#include "monitoring/MonitorLog.h"
#include "monitoring/MonitorSeries.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

class TRequestEngine;
class TTimer;

// What the cycle reports to the program and asks of it.
class TMonitoringHost {
public:
    virtual ~TMonitoringHost() = default;

    // Monitoring runs (true, at start: its page, Start off, Stop on, the
    // window locked) or has stopped (false: Start on, Stop off; the window is
    // unlocked later, by Stopped).
    virtual void ShowRunning(bool running) = 0;
    // The lamp: on from the PV read until its record is handled.
    virtual void ShowLamp(bool on) = 0;
    // A line for the record window; an empty one adds nothing but refreshes
    // the window.
    virtual void ShowRecord(const QString& line) = 0;
    // The series changed (a point added, or cleared).
    virtual void ShowSeries(const TMonitorSeries& series) = 0;
    // Identifies the transmitter of the link settings; its end enters the
    // cycle's step again (ProcessRecord's pending operation).
    virtual void Identify() = 0;
    // The error question after a failed read of the prelude.
    virtual void AskToRepeatRead() = 0;
    // The operator's stop with a request open: lets the cycle reach a quiet
    // moment, handling messages for a short while.
    virtual void WaitForQuietLink() = 0;
    // Drops an outcome held by a question box.
    virtual void DropHeldAnswers() = 0;
    // The end of a stop: the pages get their own model's identification and
    // controls back, then (the operation ended) the window is unlocked.
    virtual void RestorePagesModel() = 0;
    virtual void Stopped() = 0;
};

class TMonitoringCycle : public QObject {
public:
    // The engine is the program's link; it and the host outlive the cycle.
    TMonitoringCycle(TRequestEngine& engine, TMonitoringHost& host, QObject* parent = nullptr);

    TTimer* MonitorTimer;   // the poll, MonitorParams' interval
    TTimer* MonPeriodTimer; // the record period, while "periodically" is ticked

    // Starts a run, unless a request is open, monitoring runs or another
    // operation runs (then nothing happens and it returns false).
    bool Start();
    // The step routine of the monitoring operation.
    void Step();
    // The poll tick: sends the prepared PV read.
    void PollTick();
    // The record period ticked: the next cycle writes its record.
    void PeriodTick();
    // Stops a run. From the operator it waits for a busy link (WaitForQuietLink)
    // and asks before it stops a running cycle; the cycle runs on under the
    // question. From the program (the endings of an operation) it stops at
    // once. Nothing when no run is active.
    void Stop(bool byOperator);

    // Writes the line into the record window and, while it is open, the log;
    // an empty line writes nothing.
    void WriteRecord(const QString& line);
    void WriteRecords(const QStringList& lines);
    // When MonitorParams asks for a log, opens it (MonitorLogFileName of its
    // name; appended or rewritten) and, when it cannot be opened, says so
    // once; monitoring goes on without it.
    void OpenLog();
    // Closes the log (nothing when it is not open).
    void CloseLog();

    // The PV history of the run; whoever changes it calls SeriesChanged.
    TMonitorSeries& Series() { return series_; }
    void SeriesChanged();

    // What the running (or last) run keeps between its steps.
    struct TRun {
        uint8_t Address = 0;         // the watched transmitter
        double LastPv = 0;           // the previous PV read, a failed one included
        int32_t SerialNumber = 0;    // identified; 0 when none above 0
        uint8_t UnitCode = 0;        // parameter 51
        uint8_t Flags = 0;           // identified; bits 0-1 the display's decimal places
        double DisplayScale = 0;     // parameter 55
        double Span[4] = {};         // parameter 50: end Y, start Y, end X, start X
        QString RecordLine;          // the record of this cycle
        bool RecordDue = false;
        bool PeriodElapsed = false;  // the record period ticked
        bool PeriodRecord = false;   // this cycle writes whatever the criteria say
        bool PvReadPrepared = false; // the PV read waits for the poll tick
        uint8_t SavedAddress = 0;    // the link's transmitter address at start
    };
    const TRun& Run() const { return run_; }

private:
    // The link's destination := the watched transmitter.
    void WatchAddress();
    // Sends the prepared read of the prelude; its answer, which must be a
    // success, is handled in step `next`.
    void SendPreludeRead(int next);

    TRequestEngine& engine_;
    TMonitoringHost& host_;
    TRun run_;
    TMonitorLog log_;
    TMonitorSeries series_;
};
