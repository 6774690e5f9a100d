// The Output page: output range, saturation limits and error outputs, held
// relative to the output range, and the collection's span checks.

#include "editor/MemberChecks.h"
#include "editor/OutputValues.h"
#include "support/EditorFixture.h"

namespace {

class OutputEntries : public EditorFixture {
protected:
    // Reads a field back as shown text.
    static QString Shown(QLineEdit* edit) { return edit->text(); }
    static QStringList Limits()
    {
        // In the order saturation low, saturation high, error low, error high.
        return {F().NPSatLoEdt->text(), F().NPSatHiEdt->text(), F().NPErrLoEdt->text(), F().NPErrHiEdt->text()};
    }
};

// Gain 1, offset 0; saturation 3.8 / 20.5 mA, error outputs 3.5 / 22 mA.
TEST_F(OutputEntries, MovingTheOutputRangeCarriesTheLimitsAndClampsThemOutwardOnly)
{
    struct TCase {
        const char* field;
        const char* typed;
        double gain, offset;
        const char *start, *end;
        QStringList limits; // shown: saturation low, high, error low, high
    };
    const TCase cases[] = {
        {"ROLEdt", "3", 1.0625, -0.0625, " 3", " 20", {" 3", " 20.5", " 3", " 22"}},
        {"ROHEdt", "24", 1.25, 0, " 4", " 24", {" 3.8", " 24.5", " 3.5", " 25"}},
        {"ROLEdt", "21", 0.0625, 1.0, " 20", " 21", {" 19.8", " 21.5", " 19.5", " 23"}},
    };
    // Gain is the range span over 16 and offset the start's distance from 4 over 16, so 3 .. 20
    // gives 17/16 = 1.0625 and -1/16; each limit keeps its distance from its end of the range
    // within 3 .. 25: with start 3 the saturation low 3.8, 0.2 below 4, would be 2.8 and shows 3;
    // with end 24 the error high 22 would be 26 and shows 25; typing 21 as start above the end 20
    // exchanges the pair.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ShowDefault();
        MessageBoxScript none;
        Edit(F().findChild<QLineEdit*>(c.field), c.typed);
        // No box for any of these moves.
        EXPECT_TRUE(none.ShownBoxes().empty());
        EXPECT_NEAR(ConfigRecord.OutGain, c.gain, 1e-12);
        EXPECT_NEAR(ConfigRecord.OutOffset, c.offset, 1e-12);
        EXPECT_EQ(Shown(F().ROLEdt), c.start);
        EXPECT_EQ(Shown(F().ROHEdt), c.end);
        EXPECT_EQ(Limits(), c.limits); // shown again from the record
        EXPECT_EQ(ConfigUndoCount, 1);
        EXPECT_EQ(UnsavedChanges, 1);
    }
}

TEST_F(OutputEntries, EntriesOutsideTheirLimitsAreNotStored)
{
    struct TCase {
        const char* field;
        const char* typed;
        const char* box;
    };
    const TCase cases[] = {
        {"ROLEdt", "2,9", "Value of lower output range is out of the range: <3 ; 25> mA."},
        {"ROHEdt", "25.1", "Value of upper output range is out of the range: <3 ; 25> mA."},
        {"ROHEdt", "twenty", "Incorrect Format of the Value: upper output range."},
        {"NPSatLoEdt", "2.99", "Value of lower output limit is out of the range: <3 ; 25> mA."},
        {"NPSatHiEdt", "x", "Incorrect Format of the Value: upper output limit."},
        {"NPErrLoEdt", "1", "Value of lower error output is out of the range: <3 ; 25> mA."},
        {"NPErrHiEdt", "25.1", "Value of upper error output is out of the range: <3 ; 25> mA."},
    };
    // Each row is refused with its box; "2,9" reads the comma as a decimal point, giving 2.9,
    // below the 3 mA limit.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.field);
        ShowDefault();
        F().show();
        const TConfigRecord before = ConfigRecord;
        auto* edit = F().findChild<QLineEdit*>(c.field);
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        Edit(edit, c.typed);
        EXPECT_EQ(boxes.Texts(), QStringList{c.box});
        // The Output page, TabSheet11, stays current and focus stays on the field.
        EXPECT_EQ(F().Zalozka->currentWidget(), F().TabSheet11);
        EXPECT_EQ(F().focusWidget(), edit);
        EXPECT_EQ(edit->text(), c.typed);
        // Gain, offset and the four relative limits are as they were before the entry.
        EXPECT_EQ(ConfigRecord.OutGain, before.OutGain);
        EXPECT_EQ(ConfigRecord.OutOffset, before.OutOffset);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(ConfigRecord.OutValues[k], before.OutValues[k]);
        // The change mark is set even though nothing was stored.
        EXPECT_EQ(UnsavedChanges, 1);
        F().hide();
    }
}

TEST_F(OutputEntries, LimitEntriesAreStoredRelativeToTheOutputRange)
{
    ShowDefault();
    // End 12 with start 4 gives a span of 8, gain 8/16 = 0.5.
    Edit(F().ROHEdt, "12"); // gain 0.5
    Edit(F().NPSatHiEdt, "13");
    Edit(F().NPErrLoEdt, "3,25");
    // Stored relative to the range: (13 - 4) / 8 = 1.125.
    EXPECT_NEAR(ConfigRecord.OutValues[ovSatHigh], (13 - 4) / 8.0, 1e-12);
    // (3.25 - 4) / 8 = -0.09375; the comma entry is shown back as " 3.25".
    EXPECT_NEAR(ConfigRecord.OutValues[ovErrLow], (3.25 - 4) / 8, 1e-12);
    EXPECT_EQ(F().NPErrLoEdt->text(), " 3.25");
    // One snapshot for each of the three entries.
    EXPECT_EQ(ConfigUndoCount, 3);
}

TEST_F(OutputEntries, OutputRangeNarrowerThanTheMinimumSpanIsRefused)
{
    // The first type needs a span of at least 1 mA, the second at least 0.5 V.
    for (int type : {kQ7842L20, kQ7842L50}) {
        SCOPED_TRACE(type);
        ShowDefault(type);
        F().show();
        const TConfigRecord before = ConfigRecord;
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        const bool volts = type == kQ7842L50;
        // For the current type, 4.9 against the start of 4 is a span of 0.9 mA.
        Edit(F().ROHEdt, volts ? "0.4" : "4.9");
        EXPECT_EQ(boxes.Texts(), QStringList{volts ? "Output span value is lower than 0.5 V, cannot continue."
                                                   : "Output span value is lower than 1 mA, cannot continue."});
        EXPECT_EQ(F().Zalozka->currentWidget(), F().TabSheet11);
        // Focus goes to the start field ROLEdt, not to the end field just typed.
        EXPECT_EQ(F().focusWidget(), F().ROLEdt);
        EXPECT_EQ(ConfigRecord.OutGain, before.OutGain);
        EXPECT_EQ(ConfigRecord.OutOffset, before.OutOffset);
        // Exactly the minimum passes.
        Edit(F().ROHEdt, volts ? "0.5" : "5");
        // The minimum span shows no second box.
        EXPECT_EQ(boxes.Texts().size(), 1);
        F().hide();
    }
}

TEST_F(OutputEntries, SpanChecksOfTheLimitPairs)
{
    struct TCase {
        int type;
        const char *low, *high;
        bool saturation;
        const char* box; // nullptr: passes
    };
    const TCase cases[] = {
        {kQ7842L20, "10", "10.5", true, "Saturation span value is lower than 1 mA, cannot continue."},
        {kQ7842L20, "10", "11", true, nullptr},
        {kQ7842L20, "5", "5.9", false, "Error span value is lower than 1 mA, cannot continue."},
        {kQ7842L50, "5", "5.4", false, "Error span value is lower than 0.5 V, cannot continue."},
        {kQ7842L50, "5", "5.5", false, nullptr},
    };
    // 10 .. 10.5 gives 0.5 mA and fails, 10 .. 11 gives exactly 1 mA and passes, 5 .. 5.9 fails;
    // in volts 5 .. 5.4 fails and 5 .. 5.5 passes.
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.low) + ".." + c.high);
        ShowDefault(c.type);
        F().show();
        QLineEdit* low = c.saturation ? F().NPSatLoEdt : F().NPErrLoEdt;
        QLineEdit* high = c.saturation ? F().NPSatHiEdt : F().NPErrHiEdt;
        low->setText(c.low);
        high->setText(c.high);
        MessageBoxScript boxes;
        if (c.box)
            boxes.Answer(mrOk);
        // Each check returns true exactly when it showed no box.
        EXPECT_EQ(c.saturation ? CheckSaturationSpan() : CheckErrorOutputSpan(), c.box == nullptr);
        EXPECT_EQ(boxes.Texts(), c.box ? QStringList{c.box} : QStringList{});
        if (c.box) {
            // A failed saturation span focuses the high field, a failed error span the low one.
            EXPECT_EQ(F().focusWidget(), c.saturation ? high : low);
        }
        F().hide();
    }
}

TEST_F(OutputEntries, SpanCheckPutsAnExchangedPairInOrder)
{
    ShowDefault();
    Edit(F().NPSatLoEdt, "20");
    Edit(F().NPSatHiEdt, "4");
    // The reversed pair 20 / 4 passes and is put in order.
    EXPECT_TRUE(CheckSaturationSpan());
    EXPECT_EQ(F().NPSatLoEdt->text(), " 4");
    EXPECT_EQ(F().NPSatHiEdt->text(), " 20");
    // On the range 4 .. 20, 4 is 0 and 20 is 1 in relative terms.
    EXPECT_NEAR(ConfigRecord.OutValues[ovSatLow], 0, 1e-12);
    EXPECT_NEAR(ConfigRecord.OutValues[ovSatHigh], 1, 1e-12);
}

TEST_F(OutputEntries, AZeroGainLeavesTheRelativeValues)
{
    ShowDefault();
    const double before = ConfigRecord.OutValues[ovSatLow];
    // A gain of 0 makes the range span 0.
    ConfigRecord.OutGain = 0;
    F().NPSatLoEdt->setText("5");
    // The check passes but leaves the stored relative value as it was.
    EXPECT_TRUE(CheckLowerSaturation(false));
    EXPECT_EQ(ConfigRecord.OutValues[ovSatLow], before);
    // A range partner that is no number fails the range member silently.
    F().ROHEdt->setText("?");
    F().ROLEdt->setText("5");
    MessageBoxScript none;
    // The check fails without showing any box.
    EXPECT_FALSE(CheckLowerOutputRange(false));
    EXPECT_TRUE(none.ShownBoxes().empty());
}

} // namespace
