#pragma once
// The arithmetic of the Tools page and the working time, without widgets:
// the transmitter's units by firmware generation, the values shown for the
// PV and the output signal, the gauge, and the period and test-value
// entries. Every double that ends in an integer is checked here first.

#include "model/ModelRecords.h"

#include <QString>
#include <cstdint>

// Parameter 200 in seconds: firmware below 1.70 counts tens of seconds. The
// product saturates at the limits of 32 bits.
int32_t WorkingTimeSeconds(int32_t counted, int firmware);

// Parameter 220 as read back: the test value t in A or V (limited to the
// output range's test-value limits), its place in the nominal span, and
// whether the transmitter reports its output test mode as active.
struct TTestReading {
    double Value = 0;
    double Relative = 0;
    bool Active = false;
};
// `pattern` is the value's wire pattern (the sign bit is the test of firmware
// below 1.90).
TTestReading TestReadingFromWire(double value, uint32_t pattern, int firmware, const TOutputRangeRecord& range,
                                 double gain, double offset);

// The value written to parameter 220 for a test value in A or V. A negative
// value goes unchanged: it leaves the test mode as the transmitter sees it.
double TestValueToWire(double value, int firmware, const TOutputRangeRecord& range, double gain, double offset);

// The relative output r: from the PV's place in the input range (firmware
// below 1.90; 0 when the range is empty), or from parameter 30 before gain
// and offset (the value itself when the gain is 0).
double RelativeFromPv(double pv, double rangeLow, double rangeHigh);
double RelativeFromOutputSignal(double signal, double gain, double offset);

// The output in A or V of a relative value, limited to [low, high].
double OutputFromRelative(double relative, double gain, double offset, const TOutputRangeRecord& range, double low,
                          double high);

// Percent of the span for the gauge: r x 100 rounded half up, 0 when not
// finite, and within 0..100 (the error outputs lie outside the span).
int GaugePercent(double relative);

// "25.5  degC", cut to 23 characters: the PV in display units.
QString PvText(double displayValue, const QString& unit);
// "12 mA": the output value in the output range's display unit.
QString OutputText(double value, const TOutputRangeRecord& range, const QString& unit);

// A period entry in seconds: within 0.2..15, an unparsable or not finite
// entry gives 15. Text " %4.1f" with the system's separator, Ms the
// seconds x 1000 cut to an integer.
struct TPeriodEntry {
    double Seconds = 0;
    int Ms = 0;
    QString Text;
};
TPeriodEntry PeriodFromEntry(const QString& text);

// A test-value entry in the display unit, as the edit keeps it: a value of 0
// or more below the lower test limit is raised to it, one above the upper
// limit lowered to it (a negative entry is not raised); an unparsable or not
// finite entry gives the upper limit. Returns the text " %.4g".
QString TestValueEntryText(const QString& text, const TOutputRangeRecord& range);

// The test value in A or V that an edit's text asks for; false when the text
// does not parse to a finite number.
bool TestValueFromEntry(const QString& text, const TOutputRangeRecord& range, double& value);
// What the edit shows when its text did not parse: the value that leaves the
// test mode, " -200.000" with the system's separator.
constexpr double LeaveTestMode = -200.0;
QString LeaveTestModeText();
