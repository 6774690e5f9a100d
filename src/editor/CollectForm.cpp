// Collecting the whole form into ConfigRecord before a save, a write, a
// printout or the ordering code: every entry is checked once more (an entry
// the operator never left is caught here), in a fixed order, and the first
// failure ends the collection.

#include "editor/EntryChecks.h"
#include "editor/EntryFilter.h"
#include "editor/MemberCheck.h"
#include "editor/MemberChecks.h"
#include "editor/UserNote.h"
#include "model/Definice.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"
#include "texts/TextIds.h"

int CollectConfigFromForm()
{
    TEntryQuiet quiet;
    TMainForm& f = *MainForm;
    TConfigRecord& r = ConfigRecord;

    r.Magic.SetText(QStringLiteral("QD-FILE04"));

    const int rangeItem = f.ZaklRozsahCB->currentIndex();
    const TInputRangeRecord* range =
        rangeItem >= 0 && rangeItem < nNumOfInpRange ? InputRange(RangeComboMap[rangeItem]) : nullptr;
    // A range whose table the operator may not edit, or a customer range
    // without its own table, goes out with the factory table.
    if (range && (!range->LinEditable || (range->Customer && !f.FRUsrLinCBx->isChecked())))
        StdLinTableToConfig(range->Code);

    if (!CheckLowerRange(false) || !CheckUpperRange(false))
        return 1;
    if (BelowMinimumSpan(r.RangeHigh - r.RangeLow, 0.01 * LinYSpan())) {
        ShowCheckError(ProgramText(txSpanTooLow).arg(MessageNumberG(100 * 0.01, 2)));
        AfterCheckMessage(f.TabSheet6);
        ReturnFocus(f.HIEdt);
        return 1;
    }
    if (!CheckLowerCorrection(false) || !CheckUpperCorrection(false) || !CheckDamping(false) || !CheckComparators())
        return 1;

    CollectUserNote(f.UsrLabelEdt->text(), r.UserNote);

    const int connectionItem = f.PripojeniCB->currentIndex();
    const TSensorConnectionRecord* connection = connectionItem >= 0 && connectionItem < nNumOfConnections
                                                    ? &SensorConnectionTable[ConnectionComboMap[connectionItem]]
                                                    : nullptr;
    const int firmware = FirmwareVersionNumber(RVCVar.FirmwareIndex);
    r.LeadRes1 = 0;
    r.LeadRes2 = 0;
    if (connection && connection->LeadResShown && !CheckLeadResistance(false))
        return 1;
    if (connection && connection->TwoSensors) {
        if (FwAdjustableOutput(firmware)) {
            if (!CheckLeadResistance1(false) || !CheckLeadResistance2(false))
                return 1;
        } else if (!CheckLeadResistance(false)) {
            // Older firmware offers one lead resistance for the two sensors,
            // in the single field.
            return 1;
        }
    }

    // Read also where the range hides its group: it keeps what a read or a
    // file brought.
    if (connection && connection->CjShown) {
        if (!CheckCjTemperature(false))
            return 1;
    } else {
        r.CjTemp = 0;
    }

    if (f.EdtDisableCBx->isChecked())
        r.Flags |= 0x80;
    else
        r.Flags &= uint8_t(~0x80);

    if (FwAdjustableOutput(firmware) && (!CheckLowerOutputRange(false) || !CheckUpperOutputRange(false)))
        return 1;
    if (FwSaturationLimits(firmware) &&
        (!CheckLowerSaturation(false) || !CheckUpperSaturation(false) || !CheckSaturationSpan() ||
         !CheckLowerErrorOutput(false) || !CheckUpperErrorOutput(false) || !CheckErrorOutputSpan()))
        return 1;
    if (FwDacCodes(firmware))
        OutputValuesToDacCodes(RVCVar.TypeIndex, RVCVar.FirmwareIndex);

    if (f.InpFilter50RBtn->isChecked())
        r.InputFilter &= uint8_t(~0x01);
    else
        r.InputFilter |= 0x01;

    // A record the display calls corrupt has been replaced by the default
    // configuration: that must not be saved or written.
    if (f.ShowConfigOnForm())
        return 1;
    ConfigLoading = 0;
    return 0;
}
