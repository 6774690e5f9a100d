// The entry checks of the Output page: output range, saturation limits and
// error outputs, and the collection's checks of the two pairs of limits.
// Entries are shown and typed in the output range's display unit (mA or V)
// and held in A or V.

#include "editor/EntryChecks.h"
#include "editor/EntryFilter.h"
#include "editor/MemberCheck.h"
#include "editor/MemberChecks.h"
#include "editor/OutputValues.h"
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"
#include "texts/TextIds.h"

#include <utility>

namespace {

// Every check below reaches the main window's fields through this reference.
TMainForm& F()
{
    return *MainForm;
}

// Null when the type has no output range; each check then returns false without a message.
const TOutputRangeRecord* Range()
{
    return OutputRangeOfType(RVCVar.TypeIndex);
}

// An output entry in A or V; false when the text is no number.
bool ReadOutputEntry(const QLineEdit* edit, const TOutputRangeRecord& range, double& value)
{
    // The trimmed text is parsed and divided by the display factor; with a factor of 1000, "20"
    // becomes 0.02.
    double entry = 0;
    if (!ParseEntry(edit->text().trimmed(), entry))
        return false;
    value = entry / range.DisplayFactor;
    return true;
}

void WriteOutputEntry(QLineEdit* edit, const TOutputRangeRecord& range, double value)
{
    // Converts back to the display unit with five significant digits, written without triggering
    // the field's change handlers.
    SetEntryText(edit, EntryTextG(value * range.DisplayFactor, 5));
}

// "<%.*g ; %.*g> %s" in the display unit.
QString OutputLimitsText(const TOutputRangeRecord& range, double low, double high)
{
    const double f = range.DisplayFactor;
    return LocalizeDecimal(FormatC("<%.*g ; %.*g> ", 5, low * f, 5, high * f)) + UnitName(range.UnitCode);
}

// "... lower than %.2g %s, cannot continue."
QString SpanMessage(int text, const TOutputRangeRecord& range, double minimum)
{
    // The minimum span is shown in the display unit with two significant digits.
    return ProgramText(text).arg(MessageNumberG(minimum * range.DisplayFactor, 2), UnitName(range.UnitCode));
}

// An entry between two limits, both included; the value is stored by
// `accept` only when it passes. `alwaysShowPage`: the page is shown after a
// failure also while the main window is hidden.
bool CheckOutputEntry(QLineEdit* edit, int nameText, double low, double high, bool alwaysShowPage,
                      const std::function<bool(double)>& accept, bool snapshot)
{
    const TOutputRangeRecord* range = Range();
    if (!range)
        return false;
    const QString name = ProgramText(nameText);
    // The range-end fields pass alwaysShowPage true; the limit fields pass false, so their page is
    // shown only while the main window is.
    auto showPage = [&] {
        if (alwaysShowPage)
            F().Zalozka->ShowPage(F().TabSheet11);
        else
            ShowPageIfVisible(F().TabSheet11);
    };
    // Nothing is stored ahead of the test (storeBefore is empty), so a refused entry never reaches
    // the record and never needs holding for undo.
    return RunMemberCheck({.edit = edit,
                           .name = name,
                           .storeBefore = {},
                           .stored = {},
                           .test =
                               [&](double entry) {
                                   // The comparison runs in A or V with both limits included.
                                   const double value = entry / range->DisplayFactor;
                                   if (value >= low && value <= high)
                                       return true;
                                   ShowRangeError(name, OutputLimitsText(*range, low, high), 1);
                                   showPage();
                                   return false;
                               },
                           .accept =
                               [&](double entry) {
                                   // The field gets its normalised text first; then the caller's
                                   // `accept` receives the value in A or V, and its result decides
                                   // the check.
                                   WriteOutputEntry(edit, *range, entry / range->DisplayFactor);
                                   return accept(entry / range->DisplayFactor);
                               },
                           .formatFailed = showPage},
                          snapshot);
}

bool CheckOutputRangeEnd(QLineEdit* edit, int nameText, bool snapshot)
{
    const TOutputRangeRecord* range = Range();
    if (!range)
        return false;
    // Each end is limited to the range-entry limits; accepting it recomputes the whole range from
    // both fields, and only a field's own exit redisplays the output range.
    return CheckOutputEntry(edit, nameText, range->RangeEntryLow, range->RangeEntryHigh, true,
                            [snapshot](double) {
                                if (!ApplyOutputRange())
                                    return false;
                                if (snapshot)
                                    F().ShowOutputRange();
                                return true;
                            },
                            snapshot);
}

bool CheckOutputLimit(QLineEdit* edit, int nameText, int field, bool errorOutput, bool snapshot)
{
    const TOutputRangeRecord* range = Range();
    if (!range)
        return false;
    // Error outputs are limited by the error-entry limits, saturation limits by the range-entry
    // limits.
    const double low = errorOutput ? range->ErrEntryLow : range->RangeEntryLow;
    const double high = errorOutput ? range->ErrEntryHigh : range->RangeEntryHigh;
    return CheckOutputEntry(edit, nameText, low, high, false,
                            [range, field](double value) {
                                // OutputSpan is set before the conversion; if OutputRelative fails
                                // (gain 0), OutValues[field] keeps its old value and the check
                                // still passes.
                                OutputSpan = range->NominalHigh - range->NominalLow;
                                OutputRelative(*range, value, ConfigRecord.OutValues[field]);
                                return true;
                            },
                            snapshot);
}

// A pair of limits at least `minimum` apart; an exchanged pair is put in
// order.
bool CheckOutputPair(QLineEdit* lowEdit, QLineEdit* highEdit, int lowField, int highField, double minimum,
                     int messageText, QLineEdit* focus)
{
    TEntryQuiet quiet;
    const TOutputRangeRecord* range = Range();
    double low = 0, high = 0;
    // A field that is no number fails without a message here; its own member check reports format
    // errors.
    if (!range || !ReadOutputEntry(lowEdit, *range, low) || !ReadOutputEntry(highEdit, *range, high))
        return false;
    // The span test runs on the pair as typed, before any swap.
    if (BelowMinimumSpan(high - low, minimum)) {
        ShowCheckError(SpanMessage(messageText, *range, minimum));
        ShowPageIfVisible(F().TabSheet11);
        ReturnFocus(focus);
        return false;
    }
    // Only an exchanged pair rewrites the record and both fields, so the lower relative value
    // stays below the upper one; a pair in order keeps what the member checks stored.
    if (low > high) {
        std::swap(low, high);
        OutputSpan = range->NominalHigh - range->NominalLow;
        OutputRelative(*range, low, ConfigRecord.OutValues[lowField]);
        OutputRelative(*range, high, ConfigRecord.OutValues[highField]);
        WriteOutputEntry(lowEdit, *range, low);
        WriteOutputEntry(highEdit, *range, high);
    }
    return true;
}

} // namespace

bool CheckLowerOutputRange(bool snapshot)
{
    return CheckOutputRangeEnd(F().ROLEdt, txLowerOutputRange, snapshot);
}

bool CheckUpperOutputRange(bool snapshot)
{
    return CheckOutputRangeEnd(F().ROHEdt, txUpperOutputRange, snapshot);
}

bool ApplyOutputRange()
{
    TEntryQuiet quiet;
    TMainForm& f = F();
    const TOutputRangeRecord* range = Range();
    double low = 0, high = 0;
    // Both ends are read in A or V from the fields, not from the record.
    if (!range || !ReadOutputEntry(f.ROLEdt, *range, low) || !ReadOutputEntry(f.ROHEdt, *range, high))
        return false;
    // Equal ends would make the gain 0 and put every limit onto them.
    if (BelowMinimumSpan(high - low, range->MinSatSpan)) {
        ShowCheckError(SpanMessage(txOutputSpanTooLow, *range, range->MinSatSpan));
        ShowPageIfVisible(f.TabSheet11);
        ReturnFocus(f.ROLEdt);
        return false;
    }
    // Exchanged ends are put in order in the fields before MoveOutputRange, which expects low <=
    // high.
    if (low > high) {
        std::swap(low, high);
        WriteOutputEntry(f.ROLEdt, *range, low);
        WriteOutputEntry(f.ROHEdt, *range, high);
    }
    MoveOutputRange(*range, low, high);
    return true;
}

bool CheckLowerSaturation(bool snapshot)
{
    return CheckOutputLimit(F().NPSatLoEdt, txLowerOutputLimit, ovSatLow, false, snapshot);
}

bool CheckUpperSaturation(bool snapshot)
{
    return CheckOutputLimit(F().NPSatHiEdt, txUpperOutputLimit, ovSatHigh, false, snapshot);
}

bool CheckLowerErrorOutput(bool snapshot)
{
    return CheckOutputLimit(F().NPErrLoEdt, txLowerErrorOutput, ovErrLow, true, snapshot);
}

bool CheckUpperErrorOutput(bool snapshot)
{
    return CheckOutputLimit(F().NPErrHiEdt, txUpperErrorOutput, ovErrHigh, true, snapshot);
}

bool CheckSaturationSpan()
{
    const TOutputRangeRecord* range = Range();
    // The focus returns to the upper saturation field, but for the error outputs (below) to the
    // lower one.
    return range && CheckOutputPair(F().NPSatLoEdt, F().NPSatHiEdt, ovSatLow, ovSatHigh, range->MinSatSpan,
                                    txSaturationSpanTooLow, F().NPSatHiEdt);
}

bool CheckErrorOutputSpan()
{
    const TOutputRangeRecord* range = Range();
    return range && CheckOutputPair(F().NPErrLoEdt, F().NPErrHiEdt, ovErrLow, ovErrHigh, range->MinErrSpan,
                                    txErrorSpanTooLow, F().NPErrLoEdt);
}
