// The limit comparators: their levels and hystereses, and the comparator
// part of the record rebuilt from the comparator controls.

#include "editor/ComparatorControls.h"
#include "editor/EntryChecks.h"
#include "editor/EntryFilter.h"
#include "editor/MemberCheck.h"
#include "editor/MemberChecks.h"
#include "editor/ProgramChange.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/ModelTables.h"
#include "platform/Controls.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"
#include "texts/TextIds.h"

#include <algorithm>
#include <cmath>

namespace {

TMainForm& F()
{
    return *MainForm;
}

// The hysteresis of comparator `n`; its sign is the switching mode of
// `mode` (" Normal" 0, " Reverse" 1).
bool CheckHysteresis(int n, QLineEdit* edit, QComboBox* mode, double TConfigRecord::*member, bool snapshot)
{
    double& field = ConfigRecord.*member;
    return RunMemberCheck(
        {.edit = edit,
         .name = ProgramText(txComparatorHysteresis).arg(n),
         .storeBefore = member,
         .stored = FromDisplayUnits,
         .test =
             [&](double) {
                 if (std::fabs(field) <= 0.05 * LinYSpan())
                     return true;
                 ShowCheckError(ProgramText(txHysteresisTooHigh).arg(n).arg(MessageNumberG(100 * 0.05, 2)));
                 // The page of the hysteresis field, so that it can take the
                 // focus again.
                 AfterCheckMessage(F().TabSheet11);
                 return false;
             },
         .accept =
             [&](double) {
                 if (mode->currentIndex() == 1 && field == 0) {
                     ProgramChange({mode}, [&] { mode->setCurrentIndex(0); });
                     ShowCheckError(ProgramText(txReverseHysteresisZero).arg(n));
                 }
                 if (mode->currentIndex() == 1)
                     field = -std::fabs(field);
                 SetEntryText(edit, EntryTextG(ToDisplayUnits(std::fabs(field)), 5));
                 // A negative entry selects " Reverse".
                 const int item = field < 0 ? 1 : 0;
                 ProgramChange({mode}, [&] { mode->setCurrentIndex(item); }, [&] { SetTag(mode, item); });
                 mode->update();
                 return true;
             },
         .formatFailed = {}},
        snapshot);
}

const TInputRangeRecord* SelectedRange()
{
    const int item = F().ZaklRozsahCB->currentIndex();
    return item >= 0 && item < nNumOfInpRange ? InputRange(RangeComboMap[item]) : nullptr;
}

// The values a comparator that is off carries: the range's defaults within
// the table's Y span (an editable range: the span's upper end at the display
// resolution), the hysteresis as a magnitude of at most 5 % of the span.
void SetComparatorDefaults(double& level, double& hysteresis, double defaultLevel, double defaultHysteresis,
                           bool editable)
{
    const double low = LinYLow();
    const double high = LinYHigh();
    level = std::clamp(defaultLevel, low, high);
    if (editable) {
        const double scale = ConfigRecord.DisplayScale;
        const double cut = std::trunc(high * scale) / scale;
        level = std::isfinite(cut) ? cut : 0.0;
    }
    hysteresis = std::min(std::fabs(defaultHysteresis), 0.05 * LinYSpan());
}

void ShowComparator(QLineEdit* levelEdit, QLineEdit* hysteresisEdit, double level, double hysteresis)
{
    SetEntryText(levelEdit, EntryTextG(ToDisplayUnits(level), 5));
    SetEntryText(hysteresisEdit, EntryTextG(ToDisplayUnits(std::fabs(hysteresis)), 5));
}

} // namespace

bool CheckComparator1Level(bool snapshot)
{
    return CheckLinYValue(F().SL1Edt, &TConfigRecord::Comp1Level, ProgramText(txComparatorLevel).arg(1), snapshot);
}

bool CheckComparator2Level(bool snapshot)
{
    return CheckLinYValue(F().SL2Edt, &TConfigRecord::Comp2Level, ProgramText(txComparatorLevel).arg(2), snapshot);
}

bool CheckComparator1Hysteresis(bool snapshot)
{
    return CheckHysteresis(1, F().HS1Edt, F().MC1smyslCB, &TConfigRecord::Comp1Hyst, snapshot);
}

bool CheckComparator2Hysteresis(bool snapshot)
{
    return CheckHysteresis(2, F().HS2Edt, F().MC2smyslCB, &TConfigRecord::Comp2Hyst, snapshot);
}

bool CheckComparators()
{
    TEntryQuiet quiet;
    TMainForm& f = F();
    TConfigRecord& r = ConfigRecord;
    const TInputRangeRecord* range = SelectedRange();
    const TRangeDefaults defaults = range ? range->Defaults : TRangeDefaults{};
    const bool editable = range && range->LinEditable;
    auto defaults1 = [&] {
        SetComparatorDefaults(r.Comp1Level, r.Comp1Hyst, defaults.Comp1Level, defaults.Comp1Hyst, editable);
        ShowComparator(f.SL1Edt, f.HS1Edt, r.Comp1Level, r.Comp1Hyst);
    };
    auto defaults2 = [&] {
        SetComparatorDefaults(r.Comp2Level, r.Comp2Hyst, defaults.Comp2Level, defaults.Comp2Hyst, editable);
        ShowComparator(f.SL2Edt, f.HS2Edt, r.Comp2Level, r.Comp2Hyst);
    };

    // A comparator that is on: its bits, then its level and hysteresis.
    auto switchOn = [&](int n, uint8_t onBit, uint8_t errorCurrentBit, uint8_t switchOnBit) {
        const TComparatorControls c = ComparatorControls(n);
        r.CompFlags |= onBit;
        // A comparator without a relay of its own shows by the error current.
        if (Tag(c.errorCurrent) == 0 || c.errorCurrent->isChecked())
            r.CompFlags |= errorCurrentBit;
        if (Tag(c.errorStateLabel) != 0 && c.errorState->currentIndex() == 1)
            r.CompFlags |= switchOnBit;
        return n == 1 ? CheckComparator1Level(false) && CheckComparator1Hysteresis(false)
                      : CheckComparator2Level(false) && CheckComparator2Hysteresis(false);
    };

    r.CompFlags = 0;
    if (Tag(f.MC1EnbCBx) == 0) {
        r.Comp1Level = r.Comp1Hyst = r.Comp2Level = r.Comp2Hyst = 0;
        ShowComparator(f.SL1Edt, f.HS1Edt, 0, 0);
        ShowComparator(f.SL2Edt, f.HS2Edt, 0, 0);
    } else if (f.MC1EnbCBx->isChecked()) {
        if (!switchOn(1, 0x01, 0x10, 0x40))
            return false;
        if (Tag(f.MC2EnbCBx) == 0) {
            r.Comp2Level = r.Comp2Hyst = 0;
            ShowComparator(f.SL2Edt, f.HS2Edt, 0, 0);
        } else if (f.MC2EnbCBx->isChecked()) {
            if (!switchOn(2, 0x02, 0x20, 0x80))
                return false;
        } else {
            defaults2();
        }
    } else {
        // Comparator 2 works only behind comparator 1.
        defaults1();
        defaults2();
    }

    // A relay serves its comparator or the error signalling, not both.
    if (Tag(f.Ierr2Rele1CBx) != 0 && f.Ierr2Rele1CBx->isChecked() && !(r.CompFlags & 0x03))
        r.CompFlags |= 0x04;
    if (Tag(f.Ierr2Rele2CBx) != 0 && f.Ierr2Rele2CBx->isChecked() && !(r.CompFlags & 0x02))
        r.CompFlags |= 0x08;

    // Values no check looked at (comparators that are off or absent): a
    // level outside the span goes just inside its upper end, a hysteresis
    // beyond 5 % of the span to 0.
    const double high = LinYHigh();
    for (double* level : {&r.Comp1Level, &r.Comp2Level})
        if (!IsWithinLinYRange(*level))
            *level = high - std::fabs(0.001 * high);
    for (double* hysteresis : {&r.Comp1Hyst, &r.Comp2Hyst})
        if (std::fabs(*hysteresis) > 1.001 * 0.05 * LinYSpan())
            *hysteresis = 0;

    f.UpdateComparatorControls(r.CompFlags, r.Comp1Level, r.Comp1Hyst, r.Comp2Level, r.Comp2Hyst, true);
    return true;
}
