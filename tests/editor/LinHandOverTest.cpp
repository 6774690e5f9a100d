// Taking the linearisation window's record back into the configuration.

#include "editor/EntryChecks.h"
#include "editor/LinHandOver.h"
#include "model/Definice.h"
#include "shell/ProgramState.h"

#include <gtest/gtest.h>

namespace {

TEST(LinHandOver, ValuesDifferBeyondOneMillionthOfTheRecordsValue)
{
    TConfigRecord r;
    r.Flags = 0x81;
    r.DisplayScale = 10;
    r.LinCoef[1][3] = 2;
    TLinPom w;
    // Fills the linearisation window's record w from r for range code 91; with r.Flags 0x81 it
    // offers 1 for RtdOffered and 0 for CjOffered.
    ConfigToLinPom(r, 91, w);
    EXPECT_EQ(w.RtdOffered, 1);
    EXPECT_EQ(w.CjOffered, 0);
    // A freshly filled w matches r.
    EXPECT_FALSE(LinPomDiffers(r, w));

    struct Case {
        const char* name;
        // Captureless lambdas convert to this plain function pointer.
        void (*change)(TLinPom&);
        bool differs;
    } cases[] = {
        {"within 1e-6", [](TLinPom& p) { p.LinCoef[1][3] = 2 * (1 + 0.9e-6); }, false},
        {"beyond 1e-6", [](TLinPom& p) { p.LinCoef[1][3] = 2 * (1 + 1.1e-6); }, true},
        {"a record 0 against any other value", [](TLinPom& p) { p.CjPoly[2] = 1e-300; }, true},
        {"display scale", [](TLinPom& p) { p.DisplayScale = 100; }, true},
        {"a Flags bit", [](TLinPom& p) { p.Flags = 0x01; }, true},
        {"unit code", [](TLinPom& p) { p.UnitCode = 3; }, true},
    };
    // The tolerance is relative to the record's value: for 2 it is 2e-6, so a change of 1.8e-6
    // passes and 2.2e-6 differs; a record value of 0 gives a tolerance of 0, so even 1e-300
    // differs; DisplayScale, Flags and UnitCode differ on any change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy of w.
        TLinPom changed = w;
        c.change(changed);
        EXPECT_EQ(LinPomDiffers(r, changed), c.differs);
    }
}

TEST(LinHandOver, TakeBackKeepsTheRecordsOtherFlagBits)
{
    TConfigRecord r;
    r.Flags = 0x81;
    TLinPom w;
    w.Flags = 0x02;
    w.DisplayScale = 100;
    w.LinCoef[0][0] = 5;
    w.UnitCode = 7;
    TakeBackLinPom(r, w);
    // 0x81 with 0x02 gives 0x82: the record's bit 7 stays, bit 0 is replaced from w.
    EXPECT_EQ(r.Flags, 0x82);
    EXPECT_EQ(r.DisplayScale, 100);
    EXPECT_EQ(r.LinCoef[0][0], 5);
    EXPECT_EQ(r.UnitCode, 7);
}

// A value moved "0.999 x" toward zero leaves a negative span; moved inward by
// 0.1 % of its magnitude it stays in.
TEST(LinHandOver, CorrectedValuesLieInsideTheNewSpanWhateverItsSignAndDirection)
{
    // Clears the global ConfigRecord that the fit functions work on.
    ResetProgramState();
    TConfigRecord& r = ConfigRecord;
    struct Case {
        double startY, endY;
    } spans[] = {{-100, -10}, {10, 100}, {102.5, -10.25}};
    // A rising negative, a rising positive and a falling span.
    for (const Case& s : spans) {
        SCOPED_TRACE(s.startY);
        r.LinCoef[1][0] = s.startY;
        r.LinCoef[0][0] = s.endY;
        // 1000 lies outside every span, so the comparator level must be moved in.
        r.Comp1Level = 1000;
        r.Comp2Level = LinYLow(); // inside: stays
        r.RangeLow = -1000;
        r.RangeHigh = 1000;
        FitComparatorsToTable();
        // The returned flags tell which range members were reset; -1000 and 1000 lie outside all
        // three spans, so both must be.
        const TLinCorrections reset = FitRangeToTable(LinYLow(), LinYHigh());
        EXPECT_TRUE(IsWithinLinYRange(r.Comp1Level));
        EXPECT_EQ(r.Comp2Level, LinYLow());
        EXPECT_TRUE(reset.RangeLow && reset.RangeHigh);
        EXPECT_TRUE(IsWithinLinYRange(r.RangeLow));
        EXPECT_TRUE(IsWithinLinYRange(r.RangeHigh));
        // The range stays in order after the move.
        EXPECT_LT(r.RangeLow, r.RangeHigh);
    }
}

// A falling table's span is a magnitude: (0, 100), (400, 0) gives 102.5 / -10.25.
TEST(LinHandOver, HysteresesAndCorrectionsAboveFivePercentOfAFallingSpanAreReset)
{
    ResetProgramState();
    TConfigRecord& r = ConfigRecord;
    r.LinCoef[1][0] = 102.5;
    r.LinCoef[0][0] = -10.25;
    // Span magnitude 102.5 - (-10.25) = 112.75; 5 % of it is 5.6375, widened by 0.1 % to
    // 5.6431375.
    const double limit = 1.001 * 0.05 * 112.75;
    r.Comp1Level = 50;
    r.Comp1Hyst = limit * 0.999;
    // The sign is ignored: -1.001 x limit has a magnitude above the limit, so it is reset.
    r.Comp2Hyst = -limit * 1.001;
    r.CorrLow = limit * 0.999;
    r.CorrHigh = limit * 1.001;
    r.RangeLow = 0;
    r.RangeHigh = 100;
    FitComparatorsToTable();
    // The range 0 .. 100 lies within -10 .. 100, so neither end is reset.
    const TLinCorrections reset = FitRangeToTable(-10, 100);
    EXPECT_EQ(r.Comp1Level, 50);
    EXPECT_EQ(r.Comp1Hyst, limit * 0.999);
    EXPECT_EQ(r.Comp2Hyst, 0);
    EXPECT_FALSE(reset.CorrLow);
    EXPECT_TRUE(reset.CorrHigh);
    EXPECT_EQ(r.CorrHigh, 0);
    EXPECT_FALSE(reset.RangeLow || reset.RangeHigh);
}

} // namespace
