#pragma once
// The monitoring parameters: everything the monitoring cycle and its record
// lines read, in one record without widgets. The parameters dialog and the
// settings file fill it; the cycle never reads the dialog's controls.

#include <QString>
#include <cstdint>

struct TMonitorParams {
    int32_t PollIntervalMs = 2000;    // 1000 .. 1,200,000
    int32_t RecordPeriodMs = 300000;  // "With Time Period": 20,000 .. 7,200,000
    int32_t PvChangePercent = 10;     // "Change of the PV Value": 1 .. 1000
    int32_t GraphPointCount = 200;    // 20 .. 2000
    int32_t GraphPointSymbol = 2;     // marker of the graph's points 0 .. 5 (PntSymbCBox)
    int32_t PvDigits = 10;            // significant digits of the PV: 3 .. 25
    int32_t Layout = 0;               // record layout 0 .. 3 (MonLayoutHeaders)
    int32_t DecSeparator = 0;         // decimal separator of the PV: 0 ",", 1 "."
    bool WriteAll = true;             // "Write all Records", else "Write when:"
    bool OnPvChange = false;          // the four criteria of "Write when:"
    bool OnTransmitterError = true;
    bool OnCommError = true;
    bool OnPeriod = false;
    bool LogEnabled = true;           // "Write Records to the Log File :"
    bool LogAppend = true;            // "Append", else "Rewrite"
    uint8_t Address = 0;              // the watched transmitter, 0 .. 31
    QString LogFileName;              // as the operator entered it
};

// What the parameters dialog and the settings file set: the built-in ones
// (DefaultMonitorParams) from stage 1, the settings file's from stage 3 on.
extern TMonitorParams MonitorParams;

// Puts the monitoring's program-wide state back to its values at the
// program's start: MonitorParams' defaults.
void ResetMonitoringState();

// The built-in parameters, those of a start without a settings file: the
// record's defaults with the log "default.log" in the data folder.
TMonitorParams DefaultMonitorParams();

// The checks of the parameters dialog's number edits, which the values of the
// settings file pass through too: each takes the text of its edit and gives
// the value kept. A text that is not a number, or not a finite one, takes the
// fallback; the value is clamped before it becomes an integer.
//
// The poll interval is typed in seconds ("." or ","): ms := Trunc(seconds x
// 1000) within 1000 .. 1,200,000; not a number counts as 1.0 s.
int32_t CheckedPollInterval(const QString& secondsText);
// The interval's text: " %.1f" seconds with the system's decimal separator.
QString PollIntervalText(int32_t ms);

struct TWholeNumberLimits {
    int32_t Fallback;
    int32_t Low;
    int32_t High;
};
constexpr TWholeNumberLimits GraphPointCountLimits{20, 20, 2000};
constexpr TWholeNumberLimits PvDigitsLimits{3, 3, 25};
constexpr TWholeNumberLimits PvChangeLimits{1, 1, 1000};
constexpr TWholeNumberLimits RecordPeriodSecondsLimits{300, 20, 7200};
// A whole number (the trimmed text, decimal, within the range of an int),
// clamped to the limits.
int32_t CheckedWholeNumber(const QString& text, const TWholeNumberLimits& limits);
