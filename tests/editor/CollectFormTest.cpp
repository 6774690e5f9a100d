// Collecting the form into the record: the order of the checks and the first
// failure, the rules that depend on several controls, and Write, which
// writes only a collected form.

#include "editor/EntryChecks.h"
#include "editor/MemberChecks.h"
#include "support/EditorFixture.h"

#include <functional>

namespace {

// Tests of CollectConfigFromForm, which reads the shown controls back into ConfigRecord and
// returns 0 on success or 1 once a check fails, and of the save button, which writes only after
// collection succeeds. Each test starts from ShowDefault, changes some edits or the record, then
// collects under a MessageBoxScript that scripts the answer to each box and records its text.
// RangeWithConnection scans the input range table for a non-customer range that the current model
// allows with a given connection. ShowRange takes that range and redisplays the record so the form
// shows it. Results are read from ConfigRecord, the shared flags ConfigLoading and UnsavedChanges,
// and the undo count.
class CollectForm : public EditorFixture {
protected:
    // An input range the model offers that allows `connection`.
    static uint8_t RangeWithConnection(uint8_t connection)
    {
        // The model comes from RVCVar.TypeIndex, so this must run after ShowDefault has set a
        // type; the loop visits indices 1 to nNumOfInpRange inclusive.
        const TTransmitterTypeRecord& type = TransmitterTypeTable[RVCVar.TypeIndex];
        for (int k = 1; k <= nNumOfInpRange; ++k) {
            const TInputRangeRecord& range = InputRangeTable[k];
            // A range qualifies only if the model lists its code, it allows the connection and it
            // is not a customer range; the first match in table order is returned.
            if (type.AllowedRanges.Contains(range.Code) && range.AllowedConnections.Contains(connection) &&
                !range.Customer)
                return range.Code;
        }
        // 0 means no range fits; every caller asserts it is nonzero, so a missing range stops the
        // test instead of collecting with a wrong one.
        return 0;
    }
    static void ShowRange(uint8_t code, uint8_t connection)
    {
        TakeRange(code, connection);
        // ShowRecord follows TakeRange so that the controls, which collection reads in place of
        // the record, show the new range and connection.
        ShowRecord();
    }
};

TEST_F(CollectForm, AnUnchangedFormIsCollectedAsItIs)
{
    ShowDefault();
    // Set to 1 so the test can see a successful collection clear it back to 0.
    ConfigLoading = 1;
    // The trailing spaces must be trimmed off in the collected note.
    F().UsrLabelEdt->setText("Tank 3  ");
    F().EdtDisableCBx->setChecked(true);
    F().InpFilter60RBtn->setChecked(true);
    // No answers are scripted; the empty ShownBoxes check proves collection raised no box.
    MessageBoxScript none;
    EXPECT_EQ(CollectConfigFromForm(), 0);
    EXPECT_TRUE(none.ShownBoxes().empty());
    const TConfigRecord& r = ConfigRecord;
    EXPECT_EQ(r.Magic.Text(), "QD-FILE04");
    EXPECT_EQ(r.UserNote.Text(), "Tank 3");
    // A ticked EdtDisableCBx gives bit 0x80 and the 60 filter button gives bit 0x01 of
    // InputFilter; both come from the controls alone.
    EXPECT_TRUE(r.Flags & 0x80);
    EXPECT_TRUE(r.InputFilter & 0x01);
    EXPECT_EQ(r.RangeLow, -200);
    EXPECT_EQ(r.CompFlags, 0x03);
    EXPECT_EQ(ConfigLoading, 0);
    EXPECT_EQ(ConfigUndoCount, 0); // a collection pushes nothing
    // Collection leaves UnsavedChanges at 0.
    EXPECT_EQ(UnsavedChanges, 0);
}

// One row of the failure table: what to spoil, the single box text expected, and whether the user
// note had reached the record before the failure.
struct TFailCase {
    const char* what;
    std::function<void()> spoil;
    const char* box;
    bool noteTaken; // the collection got as far as the user note
};

TEST_F(CollectForm, TheFirstFailureEndsTheCollection)
{
    // Returns a closure that sets the text of a QLineEdit found by object name; set(...) alone is
    // kept as a spoil action, set(...)() applies it at once.
    auto set = [](const char* field, const char* text) {
        return [=] { F().findChild<QLineEdit*>(field)->setText(text); };
    };
    // Rows that spoil two fields show only the box of the earlier check, such as the lower value
    // before the damping or the saturation span before the error outputs. noteTaken changes from
    // false to true between the comparator level and the output range, so the note is collected
    // after the input and comparator checks and before the output checks.
    const TFailCase cases[] = {
        {"lower range value before the damping",
         [&] {
             set("LOEdt", "x")();
             set("DampEdt", "70")();
         },
         "Incorrect Format of the Value: lower range value.", false},
        {"span", [&] { set("LOEdt", "100")(), set("HIEdt", "110")(); }, "Span value is lower than 1% of input range.",
         false},
        {"correction", set("HIEEdt", "60"),
         "Value of correction at upper range value is higher than 5 % of input range.", false},
        {"damping", set("DampEdt", "70"), "Value of damping is out of the range: < 0.5 ; 65.0 > sec.", false},
        {"comparator level", set("SL2Edt", "900"),
         "Value of limit comparator 2 switching level is out of the range: <-202 ; 852>.", false},
        {"output range", set("ROHEdt", "26"), "Value of upper output range is out of the range: <3 ; 25> mA.", true},
        {"error output", set("NPErrLoEdt", "2"), "Value of lower error output is out of the range: <3 ; 25> mA.",
         true},
        {"saturation span before the error outputs",
         [&] {
             set("NPSatLoEdt", "10")();
             set("NPSatHiEdt", "10.5")();
             set("NPErrLoEdt", "2")();
         },
         "Saturation span value is lower than 1 mA, cannot continue.", true},
        // The default configuration that replaced it goes nowhere.
        {"corrupt record at the closing display", [] { ConfigRecord.BaudCode = 2; },
         "Transmitter configuration corrupt. Last writing probably not successful. Default configuration will be "
         "pre-set!",
         false},
    };
    for (const TFailCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShowDefault();
        ConfigLoading = 1;
        // The new note lets noteTaken tell how far collection got before it stopped.
        F().UsrLabelEdt->setText("new note");
        c.spoil();
        MessageBoxScript boxes;
        // One OK answer is scripted, and Texts must then hold exactly the expected text, which
        // shows collection stopped at the first failure.
        boxes.Answer(mrOk);
        EXPECT_EQ(CollectConfigFromForm(), 1);
        EXPECT_EQ(boxes.Texts(), QStringList{c.box});
        EXPECT_EQ(ConfigRecord.UserNote.Text().trimmed() == "new note", c.noteTaken);
        // A failed collection leaves ConfigLoading at 1 and pushes nothing onto the undo stack.
        EXPECT_EQ(ConfigLoading, 1);
        EXPECT_EQ(ConfigUndoCount, 0);
    }
}

TEST_F(CollectForm, SpanFailureShowsTheInputPageWithTheFocusOnTheUpperValue)
{
    ShowDefault();
    F().show();
    F().Zalozka->ShowPage(F().TabSheet11);
    F().LOEdt->setText("100");
    F().HIEdt->setText("110.5"); // 1 % of 1054 is 10.54
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    // The span is 110.5 - 100 = 10.5, below 10.54. The failing check switches from TabSheet11 to
    // TabSheet6 and puts the focus on HIEdt.
    EXPECT_EQ(CollectConfigFromForm(), 1);
    EXPECT_EQ(F().Zalozka->currentWidget(), F().TabSheet6);
    EXPECT_EQ(F().focusWidget(), F().HIEdt);
    // 110.6 - 100 = 10.6 is above 10.54, so the same form now collects.
    F().HIEdt->setText("110.6");
    EXPECT_EQ(CollectConfigFromForm(), 0);
}

TEST_F(CollectForm, SpanCheckOfAFallingTable)
{
    ShowDefault();
    TakeRange(91); // editable: the table stays
    ConfigRecord.LinCoef[1][0] = 400; // start Y
    ConfigRecord.LinCoef[0][0] = 0;   // end Y
    ConfigRecord.RangeLow = 100;
    ConfigRecord.RangeHigh = 103;
    ShowRecord();
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    // The table falls from 400 to 0, so 1 % of its span is 4; 103 - 100 = 3 is below it.
    EXPECT_EQ(CollectConfigFromForm(), 1);
    EXPECT_EQ(boxes.Texts(), QStringList{"Span value is lower than 1% of input range."});
    // 104 - 100 = 4 is not lower than 4, so the check passes, and the falling table keeps its
    // start Y of 400.
    F().HIEdt->setText("104");
    EXPECT_EQ(CollectConfigFromForm(), 0);
    EXPECT_EQ(ConfigRecord.LinCoef[1][0], 400);
}

TEST_F(CollectForm, EntriesAreTakenAsTheirFieldsShowThem)
{
    ShowDefault();
    // Edit stores the typed value in full. Collection re-reads the field as it is shown, so
    // 100.123456 becomes 100.12.
    Edit(F().LOEdt, "100.123456");
    EXPECT_EQ(ConfigRecord.RangeLow, 100.123456);
    EXPECT_EQ(CollectConfigFromForm(), 0);
    EXPECT_DOUBLE_EQ(ConfigRecord.RangeLow, 100.12);
}

TEST_F(CollectForm, FactoryTableUnlessTheRangeHasItsOwn)
{
    ShowDefault();
    ConfigRecord.LinCoef[2][3] += 0.5; // not editable: the factory table goes out
    EXPECT_EQ(CollectConfigFromForm(), 0);
    // Collection with range 11 puts back its standard table and drops the altered coefficient.
    EXPECT_TRUE(IsStdLinTableInConfig(11));

    TakeRange(91); // editable
    ConfigRecord.LinCoef[2][3] += 0.5;
    ShowRecord();
    EXPECT_EQ(CollectConfigFromForm(), 0);
    // With editable range 91 the altered coefficient is kept, so the table no longer matches the
    // standard one.
    EXPECT_FALSE(IsStdLinTableInConfig(91));
}

TEST_F(CollectForm, LeadResistancesByConnectionAndFirmware)
{
    struct TCase {
        int firmware;
        uint8_t connection;
        double lead1, lead2;
    };
    // With kFw190, connection 1 takes RCEdt as lead 1, connection 2 takes no field, and connection
    // 8 takes both RC8 fields. With kFw185, connection 8 takes RCEdt.
    const TCase cases[] = {
        {kFw190, 1, 12.5, 0}, {kFw190, 2, 0, 0}, {kFw190, 8, 3, 4},
        {kFw185, 8, 12.5, 0}, // the single field of older firmware
    };
    for (const TCase& c : cases) {
        // Firmware and connection are folded into one number for the trace.
        SCOPED_TRACE(c.firmware * 10 + c.connection);
        ShowDefault(kQ7842L20, c.firmware);
        const uint8_t code = RangeWithConnection(c.connection);
        ASSERT_NE(code, 0);
        ShowRange(code, c.connection);
        // All three fields are filled so that each case shows which ones collection actually
        // reads.
        F().RCEdt->setText("12.5");
        F().RC8_1Edt->setText("3");
        F().RC8_2Edt->setText("4");
        EXPECT_EQ(CollectConfigFromForm(), 0);
        EXPECT_EQ(ConfigRecord.LeadRes1, c.lead1);
        EXPECT_EQ(ConfigRecord.LeadRes2, c.lead2);
    }
}

TEST_F(CollectForm, ColdJunctionTemperatureIsLimitedNotReplacedByTheDefault)
{
    ShowDefault();
    const uint8_t code = RangeWithConnection(6);
    ASSERT_NE(code, 0);
    ShowRange(code, 6);
    // 200 is clamped to 150 without a box, and the range code chosen through ShowRange stays.
    F().TemperCJEdt->setText("200");
    MessageBoxScript none;
    EXPECT_EQ(CollectConfigFromForm(), 0);
    EXPECT_EQ(ConfigRecord.CjTemp, 150);
    EXPECT_EQ(ConfigRecord.RangeCode, code);

    // Another connection has no constant cold junction.
    ShowDefault();
    // The default connection ignores the field, so CjTemp becomes 0 and not 30.
    F().TemperCJEdt->setText("30");
    EXPECT_EQ(CollectConfigFromForm(), 0);
    EXPECT_EQ(ConfigRecord.CjTemp, 0);
}

TEST_F(CollectForm, OutputEntriesByFirmware)
{
    struct TCase {
        int firmware;
        bool range, limits, codes;
    };
    // kFw191 checks the output range start and the saturation limits, kFw185 only the limits and
    // fills SatCodes, and kFw180 checks neither.
    const TCase cases[] = {
        {kFw191, true, true, false},
        {kFw185, false, true, true},
        {kFw180, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.firmware);
        ShowDefault(kQ7842L20, c.firmware);
        // Cleared first, so a nonzero value afterwards can only come from this collection.
        ConfigRecord.SatCodes = 0;
        const double cubic[4] = {8000, 40000, 0, 0}; // the DAC code of a relative output value
        std::copy(cubic, cubic + 4, ConfigRecord.CodeCubic);
        F().InpFilter60RBtn->setChecked(true); // for every firmware
        MessageBoxScript boxes;
        // The unreadable start fails collection, with one box, only on firmware that reads it. It
        // is then set to 4 so the next failure can come only from the saturation limit.
        F().ROLEdt->setText("nothing");
        if (c.range)
            boxes.Answer(mrOk);
        EXPECT_EQ(CollectConfigFromForm(), c.range ? 1 : 0);
        EXPECT_EQ(boxes.Texts().size(), c.range ? 1u : 0u);
        if (c.range)
            F().ROLEdt->setText("4");
        F().NPSatLoEdt->setText("nothing");
        if (c.limits)
            boxes.Answer(mrOk);
        EXPECT_EQ(CollectConfigFromForm(), c.limits ? 1 : 0);
        if (c.limits)
            F().NPSatLoEdt->setText("3.8");
        EXPECT_EQ(CollectConfigFromForm(), 0);
        // 3.8 is taken as the lower limit, and only kFw185 turns it into nonzero SatCodes through
        // the cubic.
        EXPECT_EQ(ConfigRecord.SatCodes != 0, c.codes);
        EXPECT_TRUE(ConfigRecord.InputFilter & 0x01);
    }
}

TEST_F(CollectForm, WriteGoesOutOnlyWithACollectedForm)
{
    ShowDefault();
    // 70 fails the damping check, so the save stops at collection: nothing is queued and
    // ConfigLoading stays 0.
    F().DampEdt->setText("70");
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    // The click handler is called directly with its own button as sender.
    F().PrevodnikSaveBtnClick(F().PrevodnikSaveBtn);
    EXPECT_EQ(boxes.Texts(), QStringList{"Value of damping is out of the range: < 0.5 ; 65.0 > sec."});
    EXPECT_EQ(ProcessRecord.PendingProcess, 0);
    EXPECT_EQ(ConfigLoading, 0);
}

} // namespace
