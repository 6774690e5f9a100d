/*
 * Fills the parameters dialog from MonitorParams and writes the controls back into it at every
 * change. ShowParams sets each control from a copy of the record with showing_ raised, so the
 * StoreParams calls made by the exit handlers and toggled signals return at once. When showing_
 * drops, one StoreParams copies the checked values back. The number edits are checked by their
 * exit handlers, which rewrite the text and put the value in the Tag, and StoreParams reads those
 * edits only through their Tags. Every way of closing runs FormClose, which falls back to writing
 * all records when no criterion is ticked.
 */
#include "monitoring/MonParForm.h"

#include "editor/EntryFilter.h"
#include "model/Definice.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonitorParams.h"
#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "shell/PrubehForm.h"
#include "texts/Retezce.h"

#include <QRegularExpressionValidator>
#include <algorithm>

TMonParForm* MonParForm = nullptr;

namespace {
constexpr int kLayoutCount = 4;
// Addresses run from 0 to 31; ShowParams leaves the list without a selection for any address from
// 32 up.
constexpr int kAddressCount = 32;

// The check of a whole-number edit: the value within its limits written back
// with " %d", and kept in the Tag times `tagFactor`.
void CheckWholeNumberEdit(QLineEdit* edit, const TWholeNumberLimits& limits, int32_t tagFactor = 1)
{
    const int32_t value = CheckedWholeNumber(edit->text(), limits);
    edit->setText(FormatC(" %d", value));
    // Example for the period edit: " 10" is raised to 20, written back as " 20" and tagged 20 x
    // 1000 = 20,000 ms. The text "x" takes the fallback of 300 and the Tag 300,000.
    SetTag(edit, value * tagFactor);
}
} // namespace

TMonParForm::TMonParForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // These starting Tags are in the record's units (ms for the interval and the period), and each
    // edit's first check replaces its Tag.
    SetTag(MonIntervalEdt, 2000);
    SetTag(MonNGrfPntEdt, 200);
    SetTag(MonDecNumPVEdt, 8);
    SetTag(MonModeAEdt, 10);
    SetTag(MonModeDEdt, 300000);
    PntSymbCBox->setCurrentIndex(2);
    // At most four characters typed; the program's own text, with its
    // leading blank, may be one longer (" 2000").
    MonNGrfPntEdt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^ ?[^ ]{0,4}$")), MonNGrfPntEdt));

    const struct {
        QLineEdit* edit;
        void (TMonParForm::*exit)(QObject*);
    } edits[] = {
        {MonIntervalEdt, &TMonParForm::MonIntervalEdtExit}, {MonNGrfPntEdt, &TMonParForm::MonNGrfPntEdtExit},
        {MonDecNumPVEdt, &TMonParForm::MonDecNumPVEdtExit}, {MonModeAEdt, &TMonParForm::MonModeAEdtExit},
        {MonModeDEdt, &TMonParForm::MonModeDEdtExit},
    };
    // Each edit is registered with the entry filter with a trim of its text and its exit handler;
    // the handler's lambda returns true in every case.
    for (const auto& e : edits) {
        QLineEdit* edit = e.edit;
        const auto exit = e.exit;
        TEntryFilter::Instance().Register(
            edit, [this, edit] { OrizniEdt(edit); },
            [this, edit, exit] {
                (this->*exit)(edit);
                return true;
            });
    }

    connect(MonMode1RBx, &QAbstractButton::clicked, this, [this] { MonMode1RBxClick(MonMode1RBx); });
    // Both radio buttons run the same handler, which reads only MonMode2RBx, so it does not matter
    // which one was clicked.
    connect(MonMode2RBx, &QAbstractButton::clicked, this, [this] { MonMode1RBxClick(MonMode2RBx); });
    connect(PntSymbCBox, &QComboBox::activated, this, [this] { PntSymbCBoxChange(PntSymbCBox); });
    for (QComboBox* list : {MonFormatCB, MonDesOddCB, MonAdr1CB})
        connect(list, &QComboBox::activated, this, &TMonParForm::StoreParams);
    // The toggled signal also fires when ShowParams checks a box, and showing_ makes those
    // StoreParams calls return at once.
    for (QAbstractButton* box :
         {static_cast<QAbstractButton*>(MonModeACBx), static_cast<QAbstractButton*>(MonModeBCBx),
          static_cast<QAbstractButton*>(MonModeCCBx), static_cast<QAbstractButton*>(MonModeDCBx),
          static_cast<QAbstractButton*>(LogToFileCBx), static_cast<QAbstractButton*>(LogFileAppendCBx),
          static_cast<QAbstractButton*>(LogFileReWrCBx)})
        connect(box, &QAbstractButton::toggled, this, &TMonParForm::StoreParams);
    MonLogFileEdt->OnBeforeDialog = [this] { MonLogFileEdtBeforeDialog(MonLogFileEdt); };
    connect(MonLogFileEdt, &TFilenameEdit::Changed, this, &TMonParForm::StoreParams);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TMonParForm::ReInit()
{
    // Raised so that the StoreParams inside MonMode1RBxClick does not copy the half-filled
    // controls into MonitorParams; ShowParams stores them afterwards.
    showing_ = true;
    MonFormatCB->clear();
    for (int i = 0; i < kLayoutCount; ++i)
        MonFormatCB->addItem(ProgramText(txFirstLayout + i));
    MonFormatCB->setCurrentIndex(0);
    MonDesOddCB->setCurrentIndex(0);
    MonMode1RBxClick(this);

    QStringList addresses;
    for (int address = 0; address < kAddressCount; ++address)
        addresses << FormatC(" %d", address);
    // One watched transmitter is offered: the lists of the others exist but
    // stay hidden.
    QComboBox* const lists[] = {MonAdr1CB, MonAdr2CB, MonAdr3CB, MonAdr4CB, MonAdr5CB};
    QCheckBox* const boxes[] = {MonAdr1CBx, MonAdr2CBx, MonAdr3CBx, MonAdr4CBx, MonAdr5CBx};
    // Every list gets the same 32 addresses and is set to address 0. Every check box is hidden and
    // only the first is checked, and MonAdr1CB is the only list not hidden.
    for (int i = 0; i < 5; ++i) {
        lists[i]->clear();
        lists[i]->addItems(addresses);
        lists[i]->setCurrentIndex(0);
        boxes[i]->setChecked(i == 0);
        boxes[i]->hide();
        if (i > 0)
            lists[i]->hide();
    }
    MonAdr1Lbl->show();
    showing_ = false;
    ShowParams();
}

void TMonParForm::ShowParams()
{
    // All the fills read this copy, and StoreParams writes MonitorParams only after showing_
    // drops.
    const TMonitorParams params = MonitorParams;
    showing_ = true;
    {
        TEntryQuiet quiet; // the program's own focus changes run no checks
        MonIntervalEdt->setText(PollIntervalText(params.PollIntervalMs));
        // Passing each edit through its check clamps the value and puts it into the Tag. For
        // example, a PollIntervalMs of 1060 is shown as " 1.1" and comes back as 1100.
        MonIntervalEdtExit(this);
        MonNGrfPntEdt->setText(FormatC(" %d", params.GraphPointCount));
        MonNGrfPntEdtExit(this);
        PntSymbCBox->setCurrentIndex(params.GraphPointSymbol);
        PntSymbCBoxChange(this);
        MonFormatCB->setCurrentIndex(params.Layout);
        MonDesOddCB->setCurrentIndex(params.DecSeparator);
        MonDecNumPVEdt->setText(FormatC(" %d", params.PvDigits));
        MonDecNumPVEdtExit(this);
        (params.WriteAll ? MonMode1RBx : MonMode2RBx)->setChecked(true);
        MonModeACBx->setChecked(params.OnPvChange);
        MonModeAEdt->setText(FormatC(" %d", params.PvChangePercent));
        MonModeAEdtExit(this);
        MonModeBCBx->setChecked(params.OnTransmitterError);
        MonModeCCBx->setChecked(params.OnCommError);
        MonModeDCBx->setChecked(params.OnPeriod);
        // The period is shown in whole seconds by integer division and tagged times 1000. So
        // 300,000 ms shows " 300", while 20,500 ms shows " 20" and becomes 20,000.
        MonModeDEdt->setText(FormatC(" %d", params.RecordPeriodMs / 1000));
        MonModeDEdtExit(this);
        // Runs after the four criteria are set, so their controls are enabled only when
        // MonMode2RBx is checked.
        MonMode1RBxClick(this);
        LogToFileCBx->setChecked(params.LogEnabled);
        MonLogFileEdt->setText(params.LogFileName);
        (params.LogAppend ? LogFileAppendCBx : LogFileReWrCBx)->setChecked(true);
        // An address of 32 or more clears the selection; StoreParams then reads index -1 and
        // stores address 0.
        MonAdr1CB->setCurrentIndex(params.Address < kAddressCount ? int(params.Address) : -1);
    }
    showing_ = false;
    // The record now takes what the controls hold after their checks, so out-of-range values
    // stored earlier come back clamped (a point count of 5 becomes 20).
    StoreParams();
}

void TMonParForm::StoreParams()
{
    if (showing_)
        return;
    TMonitorParams& p = MonitorParams;
    p.PollIntervalMs = Tag(MonIntervalEdt);
    p.GraphPointCount = Tag(MonNGrfPntEdt);
    p.GraphPointSymbol = PntSymbCBox->currentIndex();
    p.Layout = MonFormatCB->currentIndex();
    p.DecSeparator = MonDesOddCB->currentIndex();
    p.PvDigits = Tag(MonDecNumPVEdt);
    // With neither radio button checked, this counts as writing all records.
    p.WriteAll = !MonMode2RBx->isChecked();
    p.OnPvChange = MonModeACBx->isChecked();
    p.PvChangePercent = Tag(MonModeAEdt);
    p.OnTransmitterError = MonModeBCBx->isChecked();
    p.OnCommError = MonModeCCBx->isChecked();
    p.OnPeriod = MonModeDCBx->isChecked();
    p.RecordPeriodMs = Tag(MonModeDEdt);
    p.LogEnabled = LogToFileCBx->isChecked();
    p.LogFileName = MonLogFileEdt->text();
    p.LogAppend = LogFileAppendCBx->isChecked();
    p.Address = uint8_t(std::max(0, MonAdr1CB->currentIndex()));
}

void TMonParForm::OrizniEdt(QLineEdit* edit)
{
    // Strips whitespace at both ends of the edit's text, including the leading blank of the " %d"
    // texts.
    edit->setText(edit->text().trimmed());
}

void TMonParForm::MonIntervalEdtExit(QObject*)
{
    // Text that is not a number counts as 1.0 s, and the result is in ms. For example, "0.5" is
    // clamped to 1000 and written back as 1.0 s.
    const int32_t ms = CheckedPollInterval(MonIntervalEdt->text());
    MonIntervalEdt->setText(PollIntervalText(ms));
    SetTag(MonIntervalEdt, ms);
    StoreParams();
}

void TMonParForm::MonNGrfPntEdtExit(QObject*)
{
    CheckWholeNumberEdit(MonNGrfPntEdt, GraphPointCountLimits);
    StoreParams();
}

void TMonParForm::MonDecNumPVEdtExit(QObject*)
{
    CheckWholeNumberEdit(MonDecNumPVEdt, PvDigitsLimits);
    StoreParams();
}

void TMonParForm::MonModeAEdtExit(QObject*)
{
    CheckWholeNumberEdit(MonModeAEdt, PvChangeLimits);
    StoreParams();
}

void TMonParForm::MonModeDEdtExit(QObject*)
{
    CheckWholeNumberEdit(MonModeDEdt, RecordPeriodSecondsLimits, 1000);
    StoreParams();
}

void TMonParForm::MonMode1RBxClick(QObject*)
{
    // The four criteria and their two number edits are usable only under "Write when:".
    const bool criteria = MonMode2RBx->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(MonModeACBx), static_cast<QWidget*>(MonModeBCBx), static_cast<QWidget*>(MonModeCCBx),
          static_cast<QWidget*>(MonModeDCBx), static_cast<QWidget*>(MonModeAEdt), static_cast<QWidget*>(MonModeDEdt)})
        control->setEnabled(criteria);
    StoreParams();
}

void TMonParForm::PntSymbCBoxChange(QObject*)
{
    // The symbol is applied to the graph only when the graph exists, but it is stored either way.
    if (MonGraphForm)
        MonGraphForm->ApplyPointSymbol(PntSymbCBox->currentIndex());
    StoreParams();
}

void TMonParForm::MonLogFileEdtBeforeDialog(QObject*)
{
    // The folder of the name as it stands; a name without one leaves the
    // dialog's own choice.
    const QString name = MonLogFileEdt->text().trimmed();
    // Only '/' is looked for. "C:/logs/a.log" gives "C:/logs/", while "a.log" or a name with only
    // backslashes gives an empty folder.
    const qsizetype slash = name.lastIndexOf(QChar('/'));
    MonLogFileEdt->InitialDir = slash >= 0 ? name.left(slash + 1) : QString();
}

void TMonParForm::FormClose(QObject*)
{
    // "Write when:" with no criterion would write no record after the first.
    if (MonMode2RBx->isChecked() && !MonModeACBx->isChecked() && !MonModeBCBx->isChecked() &&
        !MonModeCCBx->isChecked() && !MonModeDCBx->isChecked()) {
        // Switching to write-all and running the handler disables the criteria controls before the
        // final store.
        MonMode1RBx->setChecked(true);
        MonMode1RBxClick(this);
    }
    StoreParams();
}

void TMonParForm::done(int result)
{
    // Every way out (OK, Esc, the window's close box) ends here.
    FormClose(this);
    // FormClose runs before the base class closes the dialog, so the record is complete when exec
    // returns.
    QDialog::done(result);
}

void TMonParForm::showEvent(QShowEvent* event)
{
    // The dialog is centred on every showing, before the base handler runs.
    CentreOnScreen(this);
    QDialog::showEvent(event);
}
