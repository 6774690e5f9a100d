// The operator's choice of an input range and of a sensor connection, and
// the "Customer" box of a customer range.

#include "model/Definice.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "support/MessageBoxScript.h"
#include "support/EditorFixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const char* const kRangeChanged = "Input range was changed, check configuration.";
const char* const kDisableCustom =
    "You want to disable custom linearization now. It will be set default linearization and eventual custom "
    "linearization will be erased. Do you want to continue?";

class RangeChangeTest : public EditorFixture {
protected:
    // The default configuration of a type on the pages, as a read leaves
    // it: the controls unlocked. The undo count is left as showing it left
    // it, so that the tests see a snapshot the display took.
    static void ShowUnlocked(int type, int firmware = kFw195, int rangeIndex = 0)
    {
        UseDefault(type, firmware, rangeIndex);
        F().EnableControls(true);
        MessageBoxScript quiet;
        ASSERT_FALSE(F().ShowConfigOnForm());
        UnsavedChanges = 0;
    }

    // The operator picks the item whose text names `name` ("R95", "C1").
    static void Choose(QComboBox* list, const char* name)
    {
        const int item = list->findText(QString(" %1 ").arg(name), Qt::MatchContains);
        ASSERT_GE(item, 0) << name;
        list->setCurrentIndex(item);
        emit list->activated(item);
    }
};

struct TRangeCase {
    const char* range;
    int firmware;
    bool loading; // ConfigLoading set
    const char *low, *high, *connection;
    bool leadResistance, twoLeadResistances, coldJunction, linearisation;
    double displayScale;
};

TEST_F(RangeChangeTest, ChosenRangeTakesItsDefaultsAndOneSnapshot)
{
    const TRangeCase cases[] = {
        // Editable: the scale of its two decimal places, not the table's 1e5.
        {"R95", kFw195, false, " -15", " 60", "C6", false, false, true, true, 100},
        {"R05", kFw195, false, " -15", " 60", "C6", false, false, false, false, 1e5},
        {"R51", kFw195, false, " -200", " 1000", "C7", false, false, false, false, 1},
        {"R06", kFw195, false, " -200", " 200", "C8", false, true, false, false, 10},
        {"R06", kFw185, false, " -200", " 200", "C8", true, false, false, false, 10},
        // A configuration being put on the pages keeps its table.
        {"R95", kFw195, true, " -15", " 60", "C6", false, false, true, true, 100},
    };
    for (const TRangeCase& c : cases) {
        SCOPED_TRACE(QString("%1 fw %2 loading %3").arg(c.range).arg(c.firmware).arg(c.loading).toStdString());
        ShowUnlocked(kQ7842L20, c.firmware); // R11, three-wire connection
        MainForm->TemperCJEdt->setText(" 12.5");
        MainForm->EdtDisableCBx->setChecked(true);
        ConfigRecord.CjTemp = 12.5;
        ConfigRecord.LeadRes1 = 3;
        PoleLnTb.Count = 5;
        PoleKPoln.Count = 2;
        LinPom.RtdA = 1e-3;
        LinPom.CjXUnit = 1;
        ConfigLoading = c.loading;
        const TConfigRecord before = ConfigRecord;
        const int undoDepth = ConfigUndoCount;

        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        Choose(MainForm->ZaklRozsahCB, c.range);

        const TConfigRecord& r = ConfigRecord;
        EXPECT_EQ(boxes.Texts(), QStringList{kRangeChanged});
        EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Information);
        EXPECT_EQ(ConfigUndoCount, undoDepth + 1); // the connection pushed none
        EXPECT_TRUE(ConfigUndoStack[0] == before);
        EXPECT_EQ(UnsavedChanges, 1);
        EXPECT_EQ(Tag(MainForm->ZaklRozsahCB), MainForm->ZaklRozsahCB->currentIndex());

        EXPECT_EQ(InputRange(InputRangeIndexByCode(r.RangeCode))->Name.Text(), QString(c.range));
        EXPECT_EQ(MainForm->LOEdt->text(), c.low);
        EXPECT_EQ(MainForm->HIEdt->text(), c.high);
        EXPECT_EQ(MainForm->LOEEdt->text(), " 0");
        EXPECT_EQ(MainForm->HS1Edt->text(), " 0");
        EXPECT_EQ(MainForm->DampEdt->text(),
                  QString(" %1").arg(InputRange(InputRangeIndexByCode(r.RangeCode))->Defaults.Damping, 0, 'f', 1));
        EXPECT_DOUBLE_EQ(r.DisplayScale, c.displayScale);
        EXPECT_EQ(r.Flags & 0x80, 0x80); // "Disallow change" stays ticked

        EXPECT_TRUE(MainForm->PripojeniCB->currentText().contains(QString(" %1 ").arg(c.connection)));
        EXPECT_EQ(Tag(MainForm->PripojeniCB), MainForm->PripojeniCB->currentIndex());
        EXPECT_EQ(SensorConnectionTable[r.ConnCode].Name.Text(), QString(c.connection));
        EXPECT_EQ(MainForm->RCGB->isHidden(), !c.leadResistance);
        EXPECT_EQ(MainForm->RC8GB->isHidden(), !c.twoLeadResistances);
        EXPECT_EQ(MainForm->KompenzGB->isHidden(), !c.coldJunction);
        EXPECT_EQ(MainForm->LinearBtn->isEnabledTo(MainForm->TabSheet6), c.linearisation);
        EXPECT_EQ(Tag(MainForm->LinearBtn), c.linearisation ? 1 : 0);
        EXPECT_TRUE(MainForm->FRUsrLinCBx->isHidden());

        // The linearisation window starts afresh; the table is the range's own
        // unless a configuration is being put on the pages.
        EXPECT_EQ(PoleLnTb.Count, 0);
        EXPECT_EQ(PoleKPoln.Count, 0);
        EXPECT_EQ(LinPom.RtdA, 0);
        EXPECT_EQ(LinPom.CjXUnit, 0);
        EXPECT_EQ(IsStdLinTableInConfig(r.RangeCode), !c.loading);
        EXPECT_EQ(r.LinCoef[0][0] == before.LinCoef[0][0], c.loading);

        EXPECT_EQ(r.CjTemp, 0);
        EXPECT_EQ(r.LeadRes1, 0);
        EXPECT_EQ(MainForm->TemperCJEdt->text(), " 12.5");
        EXPECT_EQ(MainForm->PVjedn1Lbl->text().trimmed(), UnitName(r.UnitCode));
        ConfigLoading = 0;
    }
}

TEST_F(RangeChangeTest, OnlyTheOperatorsNewChoiceChangesTheRange)
{
    ShowUnlocked(kQ7842L20);
    const TConfigRecord shown = ConfigRecord;
    MessageBoxScript boxes;

    // The program's selection runs nothing, nor does choosing the range shown.
    MainForm->ZaklRozsahCB->setCurrentIndex(MainForm->ZaklRozsahCB->currentIndex() + 1);
    MainForm->ZaklRozsahCB->setCurrentIndex(Tag(MainForm->ZaklRozsahCB));
    Choose(MainForm->ZaklRozsahCB, "R11");
    EXPECT_TRUE(ConfigRecord == shown);
    EXPECT_EQ(ConfigUndoCount, 0);
    EXPECT_EQ(UnsavedChanges, 0);

    // A key on the list is the operator's choice.
    MainForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    MainForm->ZaklRozsahCB->setFocus();
    boxes.Answer(mrOk);
    QTest::keyClick(MainForm->ZaklRozsahCB, Qt::Key_Down);
    EXPECT_EQ(boxes.Texts(), QStringList{kRangeChanged});
    EXPECT_EQ(ConfigUndoCount, 1);
    EXPECT_NE(ConfigRecord.RangeCode, 11);

    // While Undo replays a snapshot the change tells nothing.
    UndoReplaying = 1;
    Choose(MainForm->ZaklRozsahCB, "R11");
    UndoReplaying = 0;
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(ConfigRecord.RangeCode, 11);
}

TEST_F(RangeChangeTest, ChosenConnectionShowsItsEntryGroups)
{
    struct TCase {
        int firmware;
        const char* connection;
        bool leadResistance, twoLeadResistances;
    };
    const TCase cases[] = {
        {kFw195, "C1", true, false},
        {kFw195, "C8", false, true},
        {kFw185, "C8", true, false},
        {kFw195, "C2", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QString("%1 fw %2").arg(c.connection).arg(c.firmware).toStdString());
        ShowUnlocked(kQ7842L20, c.firmware); // R11 on C3
        const TConfigRecord before = ConfigRecord;
        MessageBoxScript boxes;
        Choose(MainForm->PripojeniCB, c.connection);
        EXPECT_TRUE(boxes.ShownBoxes().empty());
        EXPECT_EQ(SensorConnectionTable[ConfigRecord.ConnCode].Name.Text(), QString(c.connection));
        EXPECT_EQ(ConfigUndoCount, 1);
        EXPECT_TRUE(ConfigUndoStack[0] == before);
        EXPECT_EQ(UnsavedChanges, 1);
        EXPECT_EQ(Tag(MainForm->PripojeniCB), MainForm->PripojeniCB->currentIndex());
        EXPECT_EQ(MainForm->RCGB->isHidden(), !c.leadResistance);
        EXPECT_EQ(MainForm->RC8GB->isHidden(), !c.twoLeadResistances);
        EXPECT_TRUE(MainForm->KompenzGB->isHidden());

        // The same connection again changes nothing.
        Choose(MainForm->PripojeniCB, c.connection);
        EXPECT_EQ(ConfigUndoCount, 1);
        ConfigUndoCount = 0;
    }
}

TEST_F(RangeChangeTest, CustomerBoxSwitchesBetweenTheOperatorsAndTheFactoryTable)
{
    // R72 with a table of the customer's own: the box is ticked.
    ShowUnlocked(kQ7842L21, kFw195, InputRangeIndexByCode(72));
    ConfigRecord.LinCoef[0][4] += 1.0;
    {
        MessageBoxScript quiet;
        ASSERT_FALSE(MainForm->ShowConfigOnForm());
    }
    QCheckBox* box = MainForm->FRUsrLinCBx;
    ASSERT_TRUE(box->isChecked());
    const TConfigRecord custom = ConfigRecord;

    // No keeps everything.
    MessageBoxScript boxes;
    boxes.Answer(mrNo);
    box->click();
    EXPECT_EQ(boxes.Texts(), QStringList{kDisableCustom});
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, unsigned(mbYes | mbNo));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(MainForm->LinearBtn->isEnabledTo(MainForm->TabSheet6));
    EXPECT_EQ(Tag(MainForm->LinearBtn), 1);
    EXPECT_TRUE(ConfigRecord == custom);
    EXPECT_EQ(UnsavedChanges, 0);
    EXPECT_EQ(ConfigUndoCount, 0);

    // Yes puts the factory table in, and Undo can bring the customer's back.
    boxes.Answer(mrYes);
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(IsStdLinTableInConfig(72));
    EXPECT_FALSE(MainForm->LinearBtn->isEnabledTo(MainForm->TabSheet6));
    EXPECT_EQ(Tag(MainForm->LinearBtn), 0);
    EXPECT_EQ(UnsavedChanges, 1);
    ASSERT_EQ(ConfigUndoCount, 1);
    EXPECT_TRUE(ConfigUndoStack[0] == custom);

    // Ticking asks nothing and opens the linearisation to the operator.
    UnsavedChanges = 0;
    box->click();
    EXPECT_EQ(boxes.Texts().size(), 2);
    EXPECT_TRUE(MainForm->LinearBtn->isEnabledTo(MainForm->TabSheet6));
    EXPECT_EQ(Tag(MainForm->LinearBtn), 1);
    EXPECT_EQ(UnsavedChanges, 1);
    EXPECT_EQ(ConfigUndoCount, 1);
}

} // namespace
