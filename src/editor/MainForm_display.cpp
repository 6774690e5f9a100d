// Showing ConfigRecord on the Input, Output and Information pages (and the
// output-test labels of the Tools page).
//
// Every control state is written through ProgramChange: a display marks no
// change and pushes no undo snapshot. The Tags written here tell the edit
// handlers which state the program showed last.

#include "editor/ConfigDisplay.h"
#include "editor/EntryChecks.h"
#include "editor/EntryFilter.h"
#include "editor/ProgramChange.h"
#include "editor/RangeLists.h"
#include "editor/Undo.h"
#include "editor/UserNote.h"
#include "linearisation/LinearForm.h"
#include "model/Definice.h"
#include "model/Identification.h"
#include "model/Konverze.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"
#include "texts/Transl.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace {

// The serial number, zero-padded to eight digits ("%.*d").
QString SerialNumberText(int32_t serialNumber)
{
    return FormatC("%.*d", 8, serialNumber);
}

// "%.*g %s" with five significant digits.
QString ValueWithUnit(double value, const QString& unit)
{
    return LocalizeDecimal(FormatC("%.*g", 5, value)) + QLatin1Char(' ') + unit;
}

void SetText(QLineEdit* edit, const QString& text)
{
    ProgramChange({edit}, [&] { edit->setText(text); });
}

// A value shown in display units with five significant digits when it fits;
// false, the edit left as it was, when it does not.
bool ShowFitting(QLineEdit* edit, double value, bool fits)
{
    if (fits)
        SetText(edit, EntryTextG(ToDisplayUnits(value), 5));
    return fits;
}

void SetChecked(QAbstractButton* button, bool checked)
{
    ProgramChange({button}, [&] { button->setChecked(checked); });
}

// Checks one radio button of a pair; the Tag of the pair's first button
// keeps which one (1 first, 2 second).
void CheckRadio(QAbstractButton* first, QAbstractButton* second, bool firstChecked)
{
    ProgramChange({first, second}, [&] { (firstChecked ? first : second)->setChecked(true); },
                  [&] { SetTag(first, firstChecked ? 1 : 2); });
}

void Select(QComboBox* list, int index)
{
    ProgramChange({list}, [&] { list->setCurrentIndex(index); }, [&] { SetTag(list, index); });
}

// The display itself: true at the first check the record fails, leaving the
// controls with what the steps before it wrote.
bool ShowConfigSteps(TMainForm& f)
{
    TConfigRecord& r = ConfigRecord;

    SetChecked(f.EdtDisableCBx, r.Flags & 0x80);

    f.FillInputRangeList(RVCVar.TypeIndex, RVCVar.RangeIndex);
    int rangeItem = -1;
    for (int k = 0; k < f.ZaklRozsahCB->count() && rangeItem < 0; ++k) {
        const TInputRangeRecord* listed = InputRange(RangeComboMap[k]);
        if (listed && listed->Code == r.RangeCode)
            rangeItem = k;
    }
    if (rangeItem < 0)
        return true;
    Select(f.ZaklRozsahCB, rangeItem);
    const TInputRangeRecord& range = *InputRange(RangeComboMap[rangeItem]);

    // A customer range may hold the factory table or a table of its own.
    const bool customer = range.Customer;
    f.FRUsrLinCBx->setVisible(customer);
    f.FRUsrLinLbl->setVisible(customer);
    if (customer)
        SetChecked(f.FRUsrLinCBx, !IsStdLinTableInConfig(r.RangeCode));

    bool linearisation = false;
    if (range.LinEditable) {
        linearisation = !customer || f.FRUsrLinCBx->isChecked();
    } else if (!IsStdLinTableInConfig(r.RangeCode)) {
        ShowMessageBox(TMsgKind::Warning, ProgramText(txLinTableWarning), mbOK);
        StdLinTableToConfig(r.RangeCode);
    }
    f.LinearBtn->setEnabled(linearisation);
    SetTag(f.LinearBtn, linearisation ? 1 : 0);

    f.ShowPvUnits();

    f.FillConnectionList(r.RangeCode);
    int connectionItem = -1;
    for (int k = 0; k < f.PripojeniCB->count() && connectionItem < 0; ++k)
        if (SensorConnectionTable[ConnectionComboMap[k]].Code == r.ConnCode)
            connectionItem = k;
    if (connectionItem < 0)
        return true;
    Select(f.PripojeniCB, connectionItem);
    const TSensorConnectionRecord& connection = SensorConnectionTable[ConnectionComboMap[connectionItem]];

    if (!DisplayScaleFits(range))
        return true;

    const int firmware = FirmwareVersionNumber(RVCVar.FirmwareIndex);
    f.ShowConnectionGroups(ConnectionGroups(connection, &range, firmware));

    if (!ShowFitting(f.LOEdt, r.RangeLow, IsWithinLinYRange(r.RangeLow)) ||
        !ShowFitting(f.HIEdt, r.RangeHigh, IsWithinLinYRange(r.RangeHigh)) ||
        !ShowFitting(f.LOEEdt, r.CorrLow, FitsFivePercentOfSpan(r.CorrLow)) ||
        !ShowFitting(f.HIEEdt, r.CorrHigh, FitsFivePercentOfSpan(r.CorrHigh)))
        return true;

    if (!LeadResistanceFits(r.LeadRes1))
        return true;
    SetText(f.RCEdt, EntryTextF(r.LeadRes1, 3));
    SetText(f.RC8_1Edt, EntryTextF(r.LeadRes1, 3));
    if (FwAdjustableOutput(firmware)) {
        if (!LeadResistanceFits(r.LeadRes2))
            return true;
        SetText(f.RC8_2Edt, EntryTextF(r.LeadRes2, 3));
    } else {
        SetText(f.RC8_2Edt, QString());
    }

    if (!CjTemperatureFits(r.CjTemp))
        return true;
    SetText(f.TemperCJEdt, EntryTextF(r.CjTemp, 1));

    // The sign of the damping is the direction of the error output.
    if (!DampingFits(r.Damping))
        return true;
    SetText(f.DampEdt, EntryTextF(std::fabs(r.Damping), 1));
    CheckRadio(f.IErrLowRBtn, f.IErrHighRBtn, !(r.Damping > 0));

    if (MendComparatorValues(range.Defaults))
        return true;
    f.UpdateComparatorControls(r.CompFlags, r.Comp1Level, r.Comp1Hyst, r.Comp2Level, r.Comp2Hyst, true);

    SetText(f.UsrLabelEdt, ShownUserNote(r.UserNote));

    // The transmitter's own address is taken as it is; its baud rate must be
    // one it knows.
    if (!BaudCodeValid(r.BaudCode))
        return true;

    CheckRadio(f.InpFilter50RBtn, f.InpFilter60RBtn, !(r.InputFilter & 0x01));

    f.ShowInfoPage();
    f.ShowOutputRange();
    return false;
}

} // namespace

bool TMainForm::ShowConfigOnForm()
{
    TEntryQuiet quiet; // the controls the display changes are no entries
    // Every field is written from the record (or from the default
    // configuration): none shows a refused entry any more.
    ForgetRefusedValues();
    if (!ShowConfigSteps(*this))
        return false;
    ShowMessageBox(TMsgKind::Error, ProgramText(txCorrupt), mbOK);
    const TConfigRecord corrupt = ConfigRecord;
    SetDefaultConfig(RVCVar.TypeIndex, RVCVar.RangeIndex, RVCVar.FirmwareIndex);
    // One more display, and only one: when no default configuration could be
    // made for this identification, or the default fails as well, the pages
    // stay as far as they got.
    if (!(ConfigRecord == corrupt))
        ShowConfigSteps(*this);
    return true;
}

void TMainForm::ShowInfoPage()
{
    const TConfigRecord& r = ConfigRecord;
    Info11Lbl->setText(RemoveDiacritics(r.Manufacturer.Text()));
    Info12Lbl->setText(RemoveDiacritics(IdentCaption(r.IdentText.Text())));
    Info13Lbl->setText(RemoveDiacritics(DateTextToDisplay(r.ManufDate.Text())));
    VyrCislo11Lbl->setText(SerialNumberText(r.SerialNumber));
    ShowModelPicture(RVCVar.TypeIndex);
    // Earlier dates mean that no change was ever written.
    HodDatZmenLbl->setText(r.ChangeDate < 36220.0 ? QString() : DateTimeText(true, r.ChangeDate));
    ProCas2Lbl->setText(FormatWorkingTime(r.WorkingTime));
}

void TMainForm::ShowOutputRange()
{
    const TOutputRangeRecord* range = OutputRangeOfType(RVCVar.TypeIndex);
    if (!range)
        return;
    const TConfigRecord& r = ConfigRecord;
    const double f = range->DisplayFactor;
    const double lo = range->NominalLow;
    const double hi = range->NominalHigh;
    const QString unit = UnitName(range->UnitCode);

    OutRangeLbl->setText(range->Description.Text());
    for (QLabel* label : {NPSatLoUnitLbl, NPSatHiUnitLbl, NPErrLoUnitLbl, NPErrHiUnitLbl, ROLUnitLbl, ROHUnitLbl,
                          OVal1UnitLbl, OVal2UnitLbl, OVal3UnitLbl})
        label->setText(unit);
    OutputSpan = hi - lo;

    if (FwAdjustableOutput(FirmwareVersionNumber(RVCVar.FirmwareIndex))) {
        const double start = OutputDisplayValue(*range, 0.0);
        const double end = OutputDisplayValue(*range, 1.0);
        SetText(ROLEdt, EntryTextG(start, 5));
        SetText(ROHEdt, EntryTextG(end, 5));
        VystPrPrb1Lbl->setText(ValueWithUnit(start, unit));
        VystPrPrb2Lbl->setText(ValueWithUnit(end, unit));
        SelectedOutRangeDraw(range->UnitCode, lo * f, hi * f, start, end);
    } else {
        // Older firmware always drives the whole nominal range.
        SetText(ROLEdt, QString());
        SetText(ROHEdt, QString());
        SelectedOutRangeDraw(range->UnitCode, lo * f, hi * f, lo * f, hi * f);
        VystPrPrb1Lbl->setText(ValueWithUnit(lo * f, unit));
        VystPrPrb2Lbl->setText(ValueWithUnit(hi * f, unit));
    }

    SetText(NPSatLoEdt, EntryTextG(OutputDisplayValue(*range, r.OutValues[ovSatLow]), 5));
    SetText(NPSatHiEdt, EntryTextG(OutputDisplayValue(*range, r.OutValues[ovSatHigh]), 5));
    SetText(NPErrLoEdt, EntryTextG(OutputDisplayValue(*range, r.OutValues[ovErrLow]), 5));
    SetText(NPErrHiEdt, EntryTextG(OutputDisplayValue(*range, r.OutValues[ovErrHigh]), 5));
}

void TMainForm::ShowPvUnits()
{
    const QString unit = UnitName(ConfigRecord.UnitCode);

    // The linearisation window offers the PV unit as well; its first item
    // stands for a unit it does not list.
    if (auto* units = LinearForm ? LinearForm->findChild<QComboBox*>(QStringLiteral("JednCB")) : nullptr) {
        const QString wanted = unit.trimmed().toUpper();
        int item = 0;
        for (int k = units->count() - 1; k >= 1 && item == 0; --k)
            if (units->itemText(k).trimmed().toUpper() == wanted)
                item = k;
        ProgramChange({units}, [&] { units->setCurrentIndex(item); });
    }

    TestLabel->setText(unit);
    TestLabel->adjustSize();
    for (QLabel* label : {PVjedn1Lbl, PVjedn2Lbl, PVjedn3Lbl, PVjedn4Lbl, PVjedn5Lbl, PVjedn6Lbl, PVjedn7Lbl,
                          PVjedn8Lbl})
        label->setText(unit);
    // A name wider than its label scrolls (Timer5); the blank keeps a gap
    // between its end and its start.
    auto fit = [&](std::initializer_list<QLabel*> labels, QLabel* first) {
        const bool scrolls = TestLabel->width() > first->width();
        if (scrolls)
            for (QLabel* label : labels)
                label->setText(unit + QLatin1Char(' '));
        SetTag(first, scrolls ? 1 : 0);
    };
    fit({PVjedn1Lbl, PVjedn2Lbl, PVjedn3Lbl, PVjedn4Lbl}, PVjedn1Lbl);
    fit({PVjedn5Lbl, PVjedn6Lbl, PVjedn7Lbl, PVjedn8Lbl}, PVjedn5Lbl);
}

void TMainForm::SelectedOutRangeDraw(uint8_t unitCode, double nominalLow, double nominalHigh, double selectedLow,
                                     double selectedHigh)
{
    QPixmap image(ORSelectImg->size());
    QPainter painter(&image);
    const QFontMetrics metrics(ORSelectImg->font());
    painter.setFont(ORSelectImg->font());
    const TOutBarLayout bar = LayoutOutBar(
        image.width(), image.height(), UnitName(unitCode), nominalLow, nominalHigh, selectedLow, selectedHigh,
        [&](const QString& text) { return metrics.horizontalAdvance(text); }, metrics.height());

    const QColor background = OutputGB->palette().color(QPalette::Window);
    painter.fillRect(image.rect(), background);
    painter.fillRect(QRect(bar.selectedLow, bar.top, bar.selectedHigh - bar.selectedLow, OutBarHeight),
                     QColor(0, 128, 0));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar.left, bar.top, OutBarScale - 1, OutBarHeight - 1);

    auto text = [&](const QPoint& at, const QString& s) { painter.drawText(at + QPoint(0, metrics.ascent()), s); };
    text(bar.nominalLowAt, bar.nominalLowText);
    text(bar.nominalHighAt, bar.nominalHighText);
    text(bar.selectedLowAt, bar.selectedLowText);
    text(bar.selectedHighAt, bar.selectedHighText);
    painter.end();
    ORSelectImg->setPixmap(image);
}

void TMainForm::InpFilter50RBtnClick(QObject*)
{
    const bool fifty = InpFilter50RBtn->isChecked();
    if (Tag(InpFilter50RBtn) != (fifty ? 1 : 2))
        UnsavedChanges = 1;
    SetTag(InpFilter50RBtn, fifty ? 1 : 2);
    if (fifty)
        ConfigRecord.InputFilter &= uint8_t(~0x01);
    else
        ConfigRecord.InputFilter |= 0x01;
}
