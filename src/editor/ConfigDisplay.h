#pragma once
// What showing a configuration needs apart from the widgets: the checks that
// tell a record that can be shown from a corrupt one, the output values as
// the Output page shows them, and the layout of the output-range bar.
// The checks read ConfigRecord (its linearisation span and decimal places).

#include "model/ModelRecords.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

// The Y span of ConfigRecord's linearisation table, a magnitude also for a
// falling table.
double InputSpan();

// Within low..high, each bound widened by 0.1 % of its magnitude.
bool WithinWidened(double value, double low, double high);

// |value| at most 5 % of the input span, with 0.1 % to spare: corrections
// and comparator hystereses.
bool FitsFivePercentOfSpan(double value);
bool LeadResistanceFits(double ohm);    // 0 .. 40 ohm
bool CjTemperatureFits(double degC);    // -50 .. 150 degC
bool DampingFits(double seconds);       // |seconds| 0.5 .. 65 s
bool BaudCodeValid(uint8_t code);       // 1, 3, 7, 15, 31, 63

// The record's display scale against the input range: a range with a fixed
// linearisation needs its own scale, a customer range the scale of the
// record's decimal places (1, 10, 100); the customer-linearisation ranges
// take any scale. Each within a relative 1e-6.
bool DisplayScaleFits(const TInputRangeRecord& range);

// Comparator values of ConfigRecord that the table's span does not allow are
// put back to the range's defaults where their comparator is off. Returns
// true when a bad value belongs to a comparator that is on (the record is
// corrupt; the values checked before it may have been replaced already).
bool MendComparatorValues(const TRangeDefaults& defaults);

// A range-relative output value of ConfigRecord as the Output page shows it:
// lower + span x (offset + gain x v), in the output range's display unit.
double OutputDisplayValue(const TOutputRangeRecord& range, double relative);

// Where the output-range bar and its four labels go on an image of the given
// size. `textWidth` measures a text in the image's font.
struct TOutBarLayout {
    int left = 0;       // x of the nominal start; the nominal range is 150 px wide
    int top = 0;        // y of the bar, 13 px high
    int selectedLow = 0;
    int selectedHigh = 0;
    QString nominalLowText, nominalHighText, selectedLowText, selectedHighText;
    QPoint nominalLowAt, nominalHighAt, selectedLowAt, selectedHighAt; // top-left of each text
};
constexpr int OutBarScale = 150;
constexpr int OutBarHeight = 13;
constexpr int OutBarOvershoot = 10;
TOutBarLayout LayoutOutBar(int imageWidth, int imageHeight, const QString& unitName, double nominalLow,
                           double nominalHigh, double selectedLow, double selectedHigh,
                           const std::function<int(const QString&)>& textWidth, int textHeight);
