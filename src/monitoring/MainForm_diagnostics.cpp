// The Tools page's PV reading and output test and the Information page's
// working time on the window: the buttons, menu items and entry fields, and
// the page's side of the runs (monitoring/DiagnosticsRun), which own the
// steps.

#include "editor/EntryFilter.h"
#include "model/Definice.h"
#include "monitoring/Diagnostics.h"
#include "monitoring/DiagnosticsRun.h"
#include "platform/Controls.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"

#include <QEvent>
#include <functional>
#include <utility>

namespace {

// Radio buttons have no double-click signal of their own.
class TDoubleClickFilter : public QObject {
public:
    TDoubleClickFilter(QObject* parent, std::function<void(QObject*)> onDoubleClick)
        : QObject(parent), onDoubleClick_(std::move(onDoubleClick))
    {
    }

protected:
    // Returning false only watches the double click: the radio button still gets the event and
    // handles it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            onDoubleClick_(watched);
        return false;
    }

private:
    std::function<void(QObject*)> onDoubleClick_;
};

// The runs on the main window's pages; a child of the window, it owns them.
class TMainFormDiagnostics final : public QObject, public TDiagnosticsPage {
public:
    // The window is this object's Qt parent, so the window deletes it, and `Run` with it; nothing
    // else frees it.
    explicit TMainFormDiagnostics(TMainForm& form) : QObject(&form), form_(form) {}

    // `Run` keeps this object as its page, and the overrides below are what it calls. As a member,
    // it lives exactly as long as this page does.
    TDiagnosticsRun Run{*this};

    TRequestEngine& Link() override { return *form_.RequestEngine; }
    void EnableControls(bool enable) override { form_.EnableControls(enable); }
    void Identify() override { form_.ReadVyrCislo(); }
    void AskToRepeat(bool writing) override { form_.ErrorRWP52(writing); }
    void WakeEvery(int process, int state, int periodMs) override
    {
        form_.Req4TmrReqRec(4, process, state, periodMs, 0);
    }
    void CancelWakeUps() override { form_.Clear_TmrReqRec(); }

    bool Repeating(TDiagnosticsTool tool) const override { return RepeatBox(tool)->isChecked(); }
    void StopRepeating(TDiagnosticsTool tool) override { RepeatBox(tool)->setChecked(false); }
    // Runs the same check as leaving the entry, which rewrites the text and stores the
    // milliseconds in the edit's tag. A period that was typed but never left is therefore still
    // checked before it is read.
    int TakePeriod(TDiagnosticsTool tool) override
    {
        QLineEdit* edit = tool == TDiagnosticsTool::PvReading ? form_.VstPeriodaEdt : form_.TPrPeriodaEdt;
        form_.VstPeriodaEdtExit(edit);
        return Tag(edit);
    }
    // The checked one of the first two values, else the third.
    int ChosenValue() const override
    {
        // If button 0 is unchecked and button 1 is checked, the loop stops at 1. If neither is
        // checked, it returns 2 without asking the third button, so the result is always 0..2.
        int chosen = 0;
        while (chosen < 2 && !ValueButton(chosen)->isChecked())
            ++chosen;
        return chosen;
    }
    void ChooseValue(int index) override { ValueButton(index)->setChecked(true); }
    QString ValueEntry(int index) const override { return ValueEdit(index)->text(); }
    void SetValueEntry(int index, const QString& text) override { ValueEdit(index)->setText(text); }
    // This is the label's visibility, that is, whatever `ShowTestMode` last set.
    bool TestModeShown() const override { return !form_.RezTPrLbl->isHidden(); }

    void ShowWorkingTime(const QString& text) override { form_.ProCas2Lbl->setText(text); }
    void ShowPv(const QString& text) override { form_.PVLbl->setText(text); }
    void ShowOutput(const QString& text, int gaugePercent) override
    {
        form_.VProudLbl->setText(text);
        form_.VystProudGg->setValue(gaugePercent);
    }
    // Exactly one of the two is visible afterwards: the error list, filled from `errorBits`, or
    // the label saying there is none.
    void ShowErrorSignals(bool error, uint8_t errorBits) override
    {
        if (!error) {
            form_.SignChybyLbl->show();
            form_.SignChybyCB->hide();
            return;
        }
        form_.FillErrorSignalList(errorBits);
        form_.SignChybyCB->show();
        form_.SignChybyLbl->hide();
    }
    void ShowTestMode(bool on) override { form_.RezTPrLbl->setVisible(on); }
    void EnableExitTesting(bool enable) override { form_.ZrusTPrBtn->setEnabled(enable); }
    // When the run ends only the caption is restored. Whether the command is enabled is left to
    // `EnableControls`.
    void ShowStoppable(TDiagnosticsTool tool, bool stoppable) override
    {
        const bool reading = tool == TDiagnosticsTool::PvReading;
        QPushButton* button = reading ? form_.PVReadBtn : form_.TPrGoBtn;
        if (!stoppable) {
            button->setText(ProgramText(reading ? txReadCaption : txUseCaption));
            return;
        }
        button->setText(ProgramText(txStopCaption));
        button->setEnabled(true);
        if (reading)
            form_.VstTimerEnCBx->setEnabled(true);
    }

private:
    QCheckBox* RepeatBox(TDiagnosticsTool tool) const
    {
        return tool == TDiagnosticsTool::PvReading ? form_.VstTimerEnCBx : form_.TPrTimerEnCBx;
    }
    QRadioButton* ValueButton(int index) const
    {
        QRadioButton* const buttons[] = {form_.TPrHodn1RBtn, form_.TPrHodn2RBtn, form_.TPrHodn3RBtn};
        // `index` must be 0..2, the range that `ChosenValue` returns.
        return buttons[index];
    }
    QLineEdit* ValueEdit(int index) const
    {
        QLineEdit* const edits[] = {form_.TPrHodn1Edt, form_.TPrHodn2Edt, form_.TPrHodn3Edt};
        return edits[index];
    }

    TMainForm& form_;
};

} // namespace

void TMainForm::InitDiagnostics()
{
    // `Diagnostics` points into an object owned by the window, so it stays valid for the window's
    // whole life.
    Diagnostics = &(new TMainFormDiagnostics(*this))->Run;
    // The scheduler reaches each operation's step routine through its process number.
    StepRoutines[prWorkingTime] = [this] { ProCasUpdate(); };
    StepRoutines[prReadPV] = [this] { ReadPV(); };
    StepRoutines[prOutputTest] = [this] { TestProud(); };

    connect(ProCasBtn, &QAbstractButton::clicked, this, [this] { ProCasBtnClick(ProCasBtn); });
    connect(ReadProCasMnu, &QAction::triggered, this, [this] { ReadProCasMnuClick(ReadProCasMnu); });
    connect(PVReadBtn, &QAbstractButton::clicked, this, [this] { PVReadBtnClick(PVReadBtn); });
    connect(ReadPVMnu, &QAction::triggered, this, [this] { ReadPVMnuClick(ReadPVMnu); });
    connect(TPrGoBtn, &QAbstractButton::clicked, this, [this] { TPrGoBtnClick(TPrGoBtn); });
    connect(ZrusTPrBtn, &QAbstractButton::clicked, this, [this] { ZrusTPrBtnClick(ZrusTPrBtn); });
    // One filter serves all three buttons. The clicked button is passed on, but the handler does
    // not use it; the run works from the chosen value.
    auto* doubleClicks = new TDoubleClickFilter(this, [this](QObject* button) { TPrHodn1RBtnDblClick(button); });
    for (QRadioButton* button : {TPrHodn1RBtn, TPrHodn2RBtn, TPrHodn3RBtn})
        button->installEventFilter(doubleClicks);

    // Entering trims the text; leaving it or pressing Enter runs the check.
    TEntryFilter& filter = TEntryFilter::Instance();
    // Both period entries use `VstPeriodaEdtExit`, the same check that `TakePeriod` runs when a
    // tool starts.
    for (QLineEdit* edit : {VstPeriodaEdt, TPrPeriodaEdt})
        filter.Register(
            edit, [this, edit] { OrizniEdit(edit); }, [this, edit] { return VstPeriodaEdtExit(edit); });
    for (QLineEdit* edit : {TPrHodn1Edt, TPrHodn2Edt, TPrHodn3Edt})
        filter.Register(
            edit, [this, edit] { OrizniEdit(edit); }, [this, edit] { return TPrHodn1EdtExit(edit); });
}

// ---- Working time -------------------------------------------------------------

void TMainForm::ProCasBtnClick(QObject*)
{
    Diagnostics->ReadWorkingTime();
}

// The menu item switches to the page first, then acts exactly like the button.
void TMainForm::ReadProCasMnuClick(QObject*)
{
    // The page stays shown when the command refuses to start.
    Zalozka->ShowPage(TabSheet7);
    ProCasBtnClick(ProCasBtn);
}

void TMainForm::ProCasUpdate()
{
    Diagnostics->WorkingTimeStep();
}

// ---- PV reading -----------------------------------------------------------------

void TMainForm::PVReadBtnClick(QObject*)
{
    Diagnostics->ReadPvOrStop();
}

// The Tools page is shown before the button's command runs, even when that command refuses to
// start.
void TMainForm::ReadPVMnuClick(QObject*)
{
    Zalozka->ShowPage(TabSheet8);
    PVReadBtnClick(PVReadBtn);
}

// Called both when a PV reading finishes and when it is broken off.
void TMainForm::KonecPVRead()
{
    Diagnostics->EndPvReading();
}

void TMainForm::ReadPV()
{
    Diagnostics->PvReadingStep();
}

// `PeriodFromEntry` gives both the text to show and the period in milliseconds. The milliseconds
// are kept in the edit's tag, where `TakePeriod` reads them. Returning true means leaving the
// field is never refused.
bool TMainForm::VstPeriodaEdtExit(QObject* sender)
{
    auto* edit = static_cast<QLineEdit*>(sender);
    const TPeriodEntry period = PeriodFromEntry(edit->text());
    edit->setText(period.Text);
    SetTag(edit, period.Ms);
    return true;
}

// ---- Output test ----------------------------------------------------------------

bool TMainForm::TPrHodn1EdtExit(QObject* sender)
{
    auto* edit = static_cast<QLineEdit*>(sender);
    // The entry is reformatted against the output range of the current type. For a type without a
    // range, that range is empty.
    edit->setText(TestValueEntryText(edit->text(), DiagnosticsOutputRange()));
    return true;
}

void TMainForm::TPrGoBtnClick(QObject*)
{
    Diagnostics->TestOrStop();
}

void TMainForm::TPrHodn1RBtnDblClick(QObject*)
{
    Diagnostics->TestValueDoubleClicked();
}

void TMainForm::ZrusTPrBtnClick(QObject*)
{
    Diagnostics->ExitTesting();
}

// Called both when an output test finishes and when it is broken off. The run keeps the test-mode
// label until a read-back shows whether the test mode is on.
void TMainForm::KonecTestProud()
{
    Diagnostics->EndOutputTest();
}

void TMainForm::TestProud()
{
    Diagnostics->OutputTestStep();
}
