/*
 * Computes a platinum thermometer's resistance from Callendar-Van Dusen constants and chooses the
 * constants that LinPom's calibration type stands for. From those it builds the linearisation
 * point table, and it takes the page's entries into LinPom. LinPom is shared by all of these:
 * RtdEntriesToLinPom writes the entries into it, EffectiveRtdConstants reads them, and NaplnXY_Pt
 * overwrites its span, unit and flags. They are therefore used in that order.
 */
#include "linearisation/RtdCharacteristic.h"

#include "linearisation/SegmentFit.h"
#include "model/Konverze.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "texts/Retezce.h"

#include <cmath>

namespace {

constexpr uint8_t kPt100RangeCode = 11; // its factory span gives the temperatures

// The span's four ends lie in column 0 of LinCoef, in rows 3 down to 0.
double& StartX() { return LinPom.LinCoef[3][0]; }
double& EndX() { return LinPom.LinCoef[2][0]; }
double& StartY() { return LinPom.LinCoef[1][0]; }
double& EndY() { return LinPom.LinCoef[0][0]; }

// The bracket of the equation, R / R0.
double RelativeResistance(const TRtdConstants& k, double t)
{
    // For example, t = -100 with the standard constants gives 1 - 0.39083 - 0.005775 - 0.0008366 =
    // 0.6025584, which is about 60.26 ohm for R0 = 100.
    if (t < 0)
        return 1 + k.A * t + k.B * t * t + k.C * (t - 100) * t * t * t;
    return 1 + k.A * t + k.B * t * t;
}

} // namespace

double RtdResistance(const TRtdConstants& k, double t)
{
    return k.R0 * RelativeResistance(k, t);
}

double DefaultRtdR0(uint8_t rangeIndex)
{
    const TInputRangeRecord* range = InputRange(rangeIndex);
    // A missing range record also gives 100 ohm.
    return range && range->Code == 92 ? 1000.0 : 100.0;
}

void SetDefaultRtdConstants(uint8_t rangeIndex)
{
    LinPom.RtdA = IecRtdA;
    LinPom.RtdB = IecRtdB;
    LinPom.RtdC = IecRtdC;
    LinPom.RtdR0 = DefaultRtdR0(rangeIndex);
    LinPom.RtdCalType = 0;
}

TRtdConstants EffectiveRtdConstants(const TLinPom& record)
{
    // Starts from the standard constants and R0 = 100, so types 1 and 2 replace only R0.
    TRtdConstants k;
    switch (record.RtdCalType) {
    case 1:
        k.R0 = record.RtdR0;
        break;
    case 2: {
        // T1 is held in RtdA and RT1 in RtdR0. For example, RT1 = 138.5055 at T1 = 100 gives
        // relative = 1.385055 and R0 = 100.
        const double relative = RelativeResistance(k, record.RtdA);
        const double r0 = record.RtdR0 / relative;
        k.R0 = relative != 0 && std::isfinite(r0) ? r0 : 0;
        break;
    }
    default:
        k = TRtdConstants{record.RtdA, record.RtdB, record.RtdC, record.RtdR0};
        break;
    }
    return k;
}

int NaplnXY_Pt(uint8_t rangeIndex, const TRtdConstants& k)
{
    // Only the factory table's Y span is used here, as the temperatures ts and te.
    StdLinTableToLinPom(kPt100RangeCode);
    const double ts = StartY();
    const double te = EndY();
    // The table is emptied before any row is computed.
    PoleLnTb.Count = 0;

    const TInputRangeRecord* range = InputRange(rangeIndex);
    const double low = range ? range->Defaults.RangeLow : 0;
    const double high = range ? range->Defaults.RangeHigh : 0;
    // The midpoints of eight equal parts of each eighth of the span.
    const double eighth = (te - ts) / 8;
    for (int d = 0; d < 8; ++d) {
        for (int i = 0; i < 8; ++i) {
            // For example, a span of -200 to 800 gives eighth = 125 and a step of 15.625, so the
            // first t is -192.1875. Rows follow in rising t.
            const double t = ts + d * eighth + (i + 0.5) * (eighth / 8);
            const double r = RtdResistance(k, t);
            // R is compared in ohms with the range's default limits. Rows beyond LinPointCapacity
            // are dropped.
            if (low <= r && r <= high && PoleLnTb.Count < LinPointCapacity) {
                PoleLnTb.X[PoleLnTb.Count] = r;
                PoleLnTb.Y[PoleLnTb.Count] = t;
                ++PoleLnTb.Count;
            }
        }
    }

    if (PoleLnTb.Count > 0) {
        // Stored in transmitter units. Without rows, the factory table's X ends remain.
        StartX() = FromDisplayUnitsOfRange(rangeIndex, PoleLnTb.X[0]);
        EndX() = FromDisplayUnitsOfRange(rangeIndex, PoleLnTb.X[PoleLnTb.Count - 1]);
    }
    const double yMin = MinYBodyLin();
    const double yMax = MaxYBodyLin();
    // Each end widens by 1 % of its own value. For example, -190 becomes -191.9 and 790 becomes
    // 797.9, while an end at 0 does not move.
    StartY() = yMin - std::fabs(yMin * 0.01);
    EndY() = yMax + std::fabs(yMax * 0.01);

    LinPom.UnitCode = 32; // degC
    // Clears the two low flag bits and sets the lowest; the other six bits are kept.
    LinPom.Flags = uint8_t((LinPom.Flags & ~0x03) | 1);
    LinPom.DisplayScale = 10.0;
    return PoleLnTb.Count;
}

TRtdEntryCheck RtdEntriesToLinPom(uint8_t calType, const std::optional<double> (&values)[RtdEntryCount],
                                  uint8_t rangeIndex)
{
    TRtdEntryCheck check;
    // Stored first, so the type stays in LinPom even when a later entry fails.
    LinPom.RtdCalType = calType;

    // Takes one entry into `field`; false (the field 0) when it has no value.
    auto take = [&](TRtdEntry entry, double& field) {
        if (!values[entry]) {
            field = 0;
            check.Outcome = TRtdEntryCheck::BadEntry;
            check.Entry = entry;
            return false;
        }
        field = *values[entry];
        return true;
    };
    auto takeResistance = [&](TRtdEntry entry) {
        // R0 (types 0 and 1) and RT1 (type 2) share RtdR0. A negative value is stored as 0 and
        // written back as 0.
        if (!take(entry, LinPom.RtdR0))
            return false;
        if (LinPom.RtdR0 < 0)
            LinPom.RtdR0 = 0;
        check.WriteBack.append({entry, LinPom.RtdR0});
        return true;
    };
    auto withinLimit = [&](const char* name) {
        const TInputRangeRecord* range = InputRange(rangeIndex);
        // A missing range record gives a limit of 0, so any positive resistance is refused.
        const double high = range ? range->Defaults.RangeHigh : 0;
        if (LinPom.RtdR0 > high) {
            check.Outcome = TRtdEntryCheck::AboveLimit;
            check.Warning = ProgramText(txRtdAboveLimit)
                                .arg(QString::fromLatin1(name), range ? range->Name.Text() : QString());
            return false;
        }
        return true;
    };

    switch (calType) {
    case 0: {
        const std::pair<TRtdEntry, double*> constants[] = {
            {reA, &LinPom.RtdA}, {reB, &LinPom.RtdB}, {reC, &LinPom.RtdC}};
        for (const auto& [entry, field] : constants) {
            if (!take(entry, *field))
                return check;
            check.WriteBack.append({entry, *field});
        }
        if (!takeResistance(reR0))
            return check;
        // The result is not checked in types 0 and 1 because nothing follows. In type 2 it stops
        // the reading before T1.
        withinLimit("R0");
        break;
    }
    case 1:
        if (!takeResistance(reR01B))
            return check;
        withinLimit("Rt");
        break;
    default:
        if (!takeResistance(reRt1) || !withinLimit("Rt"))
            return check;
        if (!take(reT1, LinPom.RtdA))
            return check;
        // For example, a T1 of 900 is stored and shown as 850.
        LinPom.RtdA = std::fmin(std::fmax(LinPom.RtdA, RtdT1Low), RtdT1High);
        check.WriteBack.append({reT1, LinPom.RtdA});
        LinPom.RtdB = 0;
        LinPom.RtdC = 0;
        break;
    }
    return check;
}
