#pragma once
// The entry checks of the main window's Input and Output pages. Each member
// check reads its field's text, stores the value in ConfigRecord, tests its
// limits and writes the value back in the field's own format; it returns
// true when the entry passed. On a failure it has shown its message and
// returned the focus to the field.
//
// The snapshot flag is true when a field's own exit runs the check: an undo
// snapshot of the record before the entry is pushed when the field's text
// changed since it was entered. The form collection passes false.

#include <QString>

class QLineEdit;

// The two standard entry-error boxes. Owner 1 is the main window, 2 the
// linearisation window (which then stays shown).
void ShowFormatError(const QString& name, int owner);
void ShowRangeError(const QString& name, const QString& limits, int owner);

// Input page.
bool CheckLowerRange(bool snapshot);
bool CheckUpperRange(bool snapshot);
bool CheckLowerCorrection(bool snapshot);
bool CheckUpperCorrection(bool snapshot);
bool CheckDamping(bool snapshot); // also sets the error-output direction
bool CheckLeadResistance(bool snapshot);  // RCEdt
bool CheckLeadResistance1(bool snapshot); // RC8_1Edt
bool CheckLeadResistance2(bool snapshot); // RC8_2Edt
// Passes also after a format error (the previous value stays).
bool CheckCjTemperature(bool snapshot);
// The exit of the cold-junction field: its text limited to -50..150 and
// written back (0.0 for a text that is no number); nothing is stored.
void LimitCjTemperatureText();

// Output page: output range, saturation limits, error outputs.
bool CheckLowerOutputRange(bool snapshot);
bool CheckUpperOutputRange(bool snapshot);
// Recomputes gain, offset and the four limits from the two output-range
// fields; false when either is no number (no message) or the range is
// narrower than its minimum span (with its message).
bool ApplyOutputRange();
bool CheckLowerSaturation(bool snapshot);
bool CheckUpperSaturation(bool snapshot);
bool CheckLowerErrorOutput(bool snapshot);
bool CheckUpperErrorOutput(bool snapshot);
// The form collection's checks of the two pairs of limits.
bool CheckSaturationSpan();
bool CheckErrorOutputSpan();

// Limit comparators.
bool CheckComparator1Level(bool snapshot);
bool CheckComparator2Level(bool snapshot);
bool CheckComparator1Hysteresis(bool snapshot);
bool CheckComparator2Hysteresis(bool snapshot);
// Rebuilds the comparator part of the record from the comparator controls;
// false when a level or hysteresis failed.
bool CheckComparators();

// Checks and stores the whole form: 0 when everything passed, 1 when a check
// failed (its message was shown). Save, Write, the printout and the ordering
// code stop on 1.
int CollectConfigFromForm();
