#pragma once
// Linearisation files (".lin"): the customer linearisation of one input
// range as an ini file in Windows-1250 with CR LF line ends.
//
//   [Type]                        Version=Lin-1.0, Input_Range=<range code>
//   [Linearization]               PV_Units, Display_Configuration (decimal
//                                 places), LinPointsNum, LinPoint_X01,
//                                 LinPoint_Y01, ... (X in display units of
//                                 the range, Y in PV units)
//   [Cold_Junction_Compensation]  CJC_Units, CJCPointsNum, CJCPoint_X01,
//                                 CJCPoint_Y01, ... (ohm, V); only for a
//                                 range with the cold-junction page
//   [RTD_Pt_Calibration]          Type, A, B, C, R0; only for a range with
//                                 the sensor-specific page
//   [Linear_Detail]               LinTab_R<r>_C<c> (r 0..8, c 1..4): element
//                                 r of LinCoef of degree 4 - c; CJC_C1..4:
//                                 CjPoly from the x^3 coefficient down
//
// Numbers are written and read by TIniFile's float form. Reading is all or
// nothing: the result holds the new working record and tables only when
// every check passed, and the caller takes them over. Which pages the range
// offers (CjOffered, RtdOffered) comes from the working record the file is
// read into or written from.

#include "model/Definice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class TIniFile;

// The items of the cold-junction unit list, by CjXUnit: "  degC", "  Ohm".
// CJC_Units holds the selected one, trimmed.
QStringList CjUnitItems();

// The progress of a read or a write: Begin once with the gauge's maximum,
// then Step for each key or point read or written. Either may be empty.
struct TLinFileProgress {
    std::function<void(int gaugeMaximum)> Begin;
    std::function<void()> Step;
};

struct TLinReadResult {
    bool Failed = true;
    QString Message; // why it failed
    // On success, what replaces LinPom, PoleLnTb and PoleKPoln.
    TLinPom LinPom;
    TPoleLnTb PoleLnTb;
    TPoleKPoln PoleKPoln;
};

// Reads a linearisation file for input range `rangeIndex` (the range
// selected, a row of InputRangeTable) into a copy of `current`. A file for
// another range, of another version, or with a missing or unconvertible
// value is refused with its message; a missing [Linear_Detail] keeps the
// coefficients of `current`. `unitItems` are the cold-junction unit list's
// items CJC_Units must match.
TLinReadResult ReadLinFile(const TIniFile& ini, const TLinPom& current, uint8_t rangeIndex,
                           const QStringList& unitItems = CjUnitItems(), const TLinFileProgress& progress = {});
// The same from the bytes of a file.
TLinReadResult ReadLinFile(const QByteArray& bytes, const TLinPom& current, uint8_t rangeIndex,
                           const QStringList& unitItems = CjUnitItems(), const TLinFileProgress& progress = {});
// The same from the file `fileName`, which must exist and be readable.
TLinReadResult ReadLinFileNamed(const QString& fileName, const TLinPom& current, uint8_t rangeIndex,
                                const QStringList& unitItems = CjUnitItems(),
                                const TLinFileProgress& progress = {});

// Writes `record` and the tables (at most 64 and 20 points) as the
// linearisation file `fileName` of input range `rangeIndex`, written afresh;
// `cjUnitText` is the text of the selected cold-junction unit. The file is
// replaced only once it is complete: when that fails the old file stays as
// it was and `message` tells why. True on failure.
bool WriteLinFile(const QString& fileName, const TLinPom& record, const TPoleLnTb& points,
                  const TPoleKPoln& cjPoints, uint8_t rangeIndex, const QString& cjUnitText, QString& message,
                  const TLinFileProgress& progress = {});
