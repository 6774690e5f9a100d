#pragma once
// A configuration on the pages, and the operator's hands on its fields: the
// main window shows the default configuration of a model (by default a
// model with two comparators and relays, current output 4 to 20 mA,
// firmware 190, input range R11 whose table spans -202 to 852 with display
// units equal to transmitter units).

#include "editor/Undo.h"
#include "model/Definice.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "support/MessageBoxScript.h"
#include "support/ModelIndexes.h"
#include "support/OperatorTyping.h"
#include "support/StartedProgram.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

// Another input range in ConfigRecord, with its defaults and factory table.
inline void TakeRange(uint8_t code, uint8_t connection = 0)
{
    const TInputRangeRecord& range = *InputRange(InputRangeIndexByCode(code));
    TConfigRecord& r = ConfigRecord;
    r.RangeCode = code;
    r.ConnCode = connection ? connection : range.DefaultConnection;
    r.Flags = range.Flags;
    r.DisplayScale = range.DisplayScale;
    r.UnitCode = range.UnitCode;
    r.RangeLow = range.Defaults.RangeLow;
    r.RangeHigh = range.Defaults.RangeHigh;
    r.Comp1Level = range.Defaults.Comp1Level;
    r.Comp2Level = range.Defaults.Comp2Level;
    StdLinTableToConfig(code);
}

class EditorFixture : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        SetLocaleDecimalSeparator(QChar('.'));
    }
    void TearDown() override
    {
        SetLocaleDecimalSeparator(std::nullopt);
        StartedProgram::TearDown();
    }

    static TMainForm& F() { return *MainForm; }

    // The default configuration of a model (on the input range of that row),
    // as the program sets it; the model's capabilities come before its
    // configuration is shown.
    static void UseDefault(int type = kQ7842L20, int firmware = kFw190, int rangeIndex = 0)
    {
        RVCVar.TypeIndex = uint8_t(type);
        RVCVar.FirmwareIndex = uint8_t(firmware);
        RVCVar.RangeIndex = uint8_t(rangeIndex);
        SetDefaultConfig(type, rangeIndex, firmware);
        NoConfiguration = 0;
        F().ApplyModelCapabilities(type, firmware);
    }

    // The default configuration of a model on the pages, as after a read:
    // nothing marked, nothing to undo.
    static void ShowDefault(int type = kQ7842L20, int firmware = kFw190)
    {
        UseDefault(type, firmware);
        ShowRecord();
    }

    // ConfigRecord as it stands on the pages.
    static void ShowRecord()
    {
        {
            MessageBoxScript none;
            EXPECT_FALSE(F().ShowConfigOnForm());
        }
        F().TabSheet6->setEnabled(true);
        F().TabSheet7->setEnabled(true);
        UnsavedChanges = 0;
        ConfigUndoCount = 0;
    }
};
