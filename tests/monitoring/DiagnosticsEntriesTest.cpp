// The Tools page's period and test-value edits: what leaving them (here by
// Enter, through the entry filter) makes of an entry.

#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "support/EditorFixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// EditorFixture supplies the set-up these tests rely on; the class adds nothing of its own.
class DiagnosticsEntries : public EditorFixture {};

// Periods are limited to 0.2..15 s and written back with one decimal, and their tag holds
// milliseconds. An empty entry takes the lower limit, while text, inf, nan and an overflow take
// the upper. Test values are limited to 3..25 mA, with an unparsable entry taking 25. A comma is
// read as the decimal point.
TEST_F(DiagnosticsEntries, PeriodAndTestValueEntriesAreLimitedAndWrittenBack)
{
    // The pages' type has the 4 to 20 mA output: test values 3 to 25 mA.
    struct Case {
        // Captureless lambdas convert to this function pointer, so each case names its edit by a
        // call made when the case runs.
        QLineEdit* (*edit)();
        QString entry;
        QString text;
        // -1 marks a test-value edit, whose tag is not checked. For a period the tag is the period
        // in ms, e.g. 2.5 s gives 2500.
        int tag; // periods only
    } cases[] = {
        {[] { return MainForm->VstPeriodaEdt; }, " 0.05", "  0.2", 200},
        {[] { return MainForm->VstPeriodaEdt; }, "2,5", "  2.5", 2500},
        {[] { return MainForm->TPrPeriodaEdt; }, "2.5", "  2.5", 2500},
        {[] { return MainForm->TPrPeriodaEdt; }, "20", " 15.0", 15000},
        {[] { return MainForm->VstPeriodaEdt; }, "", "  0.2", 200},
        {[] { return MainForm->TPrPeriodaEdt; }, "abc", " 15.0", 15000},
        {[] { return MainForm->VstPeriodaEdt; }, "inf", " 15.0", 15000},
        {[] { return MainForm->VstPeriodaEdt; }, "nan", " 15.0", 15000},
        {[] { return MainForm->TPrPeriodaEdt; }, "1e400", " 15.0", 15000},
        {[] { return MainForm->TPrHodn1Edt; }, "30", " 25", -1},
        {[] { return MainForm->TPrHodn2Edt; }, "1", " 3", -1},
        {[] { return MainForm->TPrHodn3Edt; }, "0", " 3", -1},
        {[] { return MainForm->TPrHodn1Edt; }, "-5", " -5", -1}, // not raised
        {[] { return MainForm->TPrHodn2Edt; }, "12,5", " 12.5", -1},
        {[] { return MainForm->TPrHodn3Edt; }, "abc", " 25", -1},
        {[] { return MainForm->TPrHodn1Edt; }, "inf", " 25", -1},
        {[] { return MainForm->TPrHodn2Edt; }, "nan", " 25", -1},
        {[] { return MainForm->TPrHodn3Edt; }, "1e400", " 25", -1},
    };
    for (const Case& c : cases) {
        QLineEdit* edit = c.edit();
        // Names the edit and the entry, so a failing case is identified in the output.
        SCOPED_TRACE((edit->objectName() + " \"" + c.entry + "\"").toStdString());
        edit->setText(c.entry);
        // Enter is what passes the entry through the filter that limits and rewrites the text.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), c.text);
        if (c.tag >= 0) {
            EXPECT_EQ(Tag(edit), c.tag);
        }
    }
}

} // namespace
