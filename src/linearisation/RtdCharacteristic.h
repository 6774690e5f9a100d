#pragma once
// The characteristic of a customer platinum resistance thermometer (input
// ranges R91, 0 to 400 ohm, and R92, 0 to 4000 ohm).
//
// The operator describes the sensor by its own constants of the
// Callendar-Van Dusen equation, or by a one-point calibration with the
// standard constants: by R0, or by the resistance RT1 at a temperature T1.
// LinPom keeps what was entered: RtdCalType, and RtdA, RtdB, RtdC, RtdR0,
// which in calibration type 2 hold T1 (RtdA) and RT1 (RtdR0). From the
// effective constants NaplnXY_Pt computes the linearisation point table that
// the segmented fit then approximates.

#include "model/Definice.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

// The standard constants of the equation.
constexpr double IecRtdA = 3.9083e-3;   // 1/degC
constexpr double IecRtdB = -5.775e-7;   // 1/degC^2
constexpr double IecRtdC = -4.183e-12;  // 1/degC^4
// T1 of a one-point calibration is held within these, degC.
constexpr double RtdT1Low = -200.0;
constexpr double RtdT1High = 850.0;

struct TRtdConstants {
    double A = IecRtdA;
    double B = IecRtdB;
    double C = IecRtdC;
    double R0 = 100.0;
};

// R(t), ohm: R0 (1 + A t + B t^2 + C (t - 100) t^3) below 0 degC,
// R0 (1 + A t + B t^2) from 0 degC.
double RtdResistance(const TRtdConstants& k, double t);

// R0 by default: 1000 ohm for range code 92, else 100 ohm.
double DefaultRtdR0(uint8_t rangeIndex);
// The standard constants with the range's default R0 as calibration type 0
// into LinPom ("Default Constants").
void SetDefaultRtdConstants(uint8_t rangeIndex);

// The constants the calculation uses, by LinPom's calibration type: type 1
// the standard constants with the entered R0; type 2 the standard constants
// with R0 solved from RT1 at T1 (0 when that division fails); any other
// type the entered constants.
TRtdConstants EffectiveRtdConstants(const TLinPom& record);

// Fills PoleLnTb from the constants for input range `rangeIndex` (row of
// InputRangeTable): LinPom first takes the factory linearisation of the
// Pt100 range (code 11), whose Y span gives the temperatures; at the 64
// midpoints of 64 equal parts of that span R(t) is computed, and every
// (R, t) with R within the range's default low and high values is a row.
// Start and End of X become the first and last row's resistance (unchanged
// without rows), Start and End of Y the table's Y extremes widened by 1 % of
// each one's own magnitude; the PV shows degC with one decimal place.
// Returns the number of rows.
int NaplnXY_Pt(uint8_t rangeIndex, const TRtdConstants& k);

// The seven entries of the sensor-specific page.
enum TRtdEntry : int {
    reA,    // constant A (type 0)
    reB,    // constant B (type 0)
    reC,    // constant C (type 0)
    reR0,   // R0 (type 0)
    reR01B, // R0 of the one-point calibration (type 1)
    reRt1,  // RT1 (type 2)
    reT1,   // T1 (type 2)
    RtdEntryCount
};

// What taking the entries into LinPom decided.
struct TRtdEntryCheck {
    enum TOutcome {
        Accepted,
        BadEntry,   // Entry did not convert: the format error, focus on it
        AboveLimit, // R0 or RT1 above the range's high value: Warning, OK only
    };
    TOutcome Outcome = Accepted;
    TRtdEntry Entry = reA;
    QString Warning;
    // The entries taken, in the order they were read, with the value each
    // edit shows again (8 significant digits).
    QList<std::pair<TRtdEntry, double>> WriteBack;

    bool Failed() const { return Outcome != Accepted; }
};

// Takes the entries of calibration type `calType` (0 constants, 1 one-point
// by R0, 2 one-point by RT1 at T1) into LinPom, in the page's order, and
// stops at the first one without a value (it becomes 0). A negative R0 or
// RT1 becomes 0 and T1 is held within RtdT1Low..RtdT1High silently; R0 or
// RT1 above the high value of input range `rangeIndex` is refused after it
// was stored (a value equal to it passes), before T1 is read. In type 2 B
// and C become 0. `values` holds each entry's number, nothing for an entry
// whose text does not convert.
TRtdEntryCheck RtdEntriesToLinPom(uint8_t calType, const std::optional<double> (&values)[RtdEntryCount],
                                  uint8_t rangeIndex);
