// The smaller commands of the editor: Undo, the default configuration, the
// ordering code, the default output parameters, the transmitter's own
// communication parameters, and the scrolling of unit names too long for
// their labels.

#include "editor/EntryFilter.h"
#include "editor/MainForm_undo.h"
#include "editor/MemberChecks.h"
#include "editor/Undo.h"
#include "model/Definice.h"
#include "model/Identification.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "shell/AdresaForm.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"

namespace {

// The transmitter's communication bytes as it leaves the factory: address 0,
// odd parity, 2400 Bd.
constexpr uint8_t kDefaultAddrParity = 192;
constexpr uint8_t kDefaultBaudCode = 15;

// Moves the first character of the first label's text to its end, on every
// label of the row.
void RotateUnitLabels(std::initializer_list<QLabel*> labels)
{
    const QString text = (*labels.begin())->text();
    if (text.isEmpty())
        return;
    const QString rotated = text.mid(1) + text.front();
    for (QLabel* label : labels)
        label->setText(rotated);
}

} // namespace

void TMainForm::InitPageCommands()
{
    connect(ZpetMnu, &QAction::triggered, this, [this] { ZpetMnuClick(ZpetMnu); });
    connect(ZaklKonfigMnu, &QAction::triggered, this, [this] { ZaklKonfigMnuClick(ZaklKonfigMnu); });
    connect(ConfigRetMnu, &QAction::triggered, this, [this] { ConfigRetMnuClick(ConfigRetMnu); });
    connect(NPDefaultBtn, &QAbstractButton::clicked, this, [this] { NPDefaultBtnClick(NPDefaultBtn); });
    connect(AdresaBtn, &QAbstractButton::clicked, this, [this] { AdresaBtnClick(AdresaBtn); });
    Timer5->OnTimer = [this] { Timer5Timer(Timer5); };
}

void TMainForm::ZpetMnuClick(QObject*)
{
    const TConfigRecord shown = ConfigRecord;
    PopUndo();

    // The restored record brings its own identification.
    const TRVCVar before = RVCVar;
    RVCPomVar.IdentText.SetText(ConfigRecord.IdentText.Text().left(32));
    RVCPomVar.SerialNumber = ConfigRecord.SerialNumber;
    RVCPomVar.RangeIndex = InputRangeIndexByCode(ConfigRecord.RangeCode);
    Fill_RVCPomVar(false);
    RVCPomVar2RVCVar();
    // Undoing a load of another model needs that model's controls back.
    if (RVCVar.TypeIndex != before.TypeIndex || RVCVar.FirmwareIndex != before.FirmwareIndex)
        ApplyModelCapabilities(RVCVar.TypeIndex, RVCVar.FirmwareIndex);

    ConfigLoading = 1;
    UndoReplaying = 1;
    ShowConfigOnForm();
    ConfigLoading = 0;
    UndoReplaying = 0;

    // The pages now differ from what they came from (a read, a write, a
    // file): a change like an edit, which a read or a Tools operation asks
    // about.
    if (!(ConfigRecord == shown))
        UnsavedChanges = 1;
    // A field that keeps the focus through the menu command now shows the
    // restored value; leaving it compares with that.
    TEntryFilter::Instance().EnterFocusedFieldAgain();

    if (ConfigUndoCount == 0)
        ZpetMnu->setEnabled(false);
}

void TMainForm::ZaklKonfigMnuClick(QObject*)
{
    if (ShowMessageBox(TMsgKind::Confirmation, ProgramText(txPresetDefault), mbYes | mbNo) != mrYes)
        return;
    PushUndo(ConfigRecord);
    SetDefaultConfig(RVCVar.TypeIndex, RVCVar.RangeIndex, RVCVar.FirmwareIndex);
    Zalozka->ShowPage(TabSheet6);
    NoConfiguration = 0;
    ConfigLoading = 0;
    ShowConfigOnForm();
    // The configuration the pages held is replaced: it is not saved yet.
    UnsavedChanges = 1;
    EndOperation();
}

void TMainForm::ConfigRetMnuClick(QObject*)
{
    if (ZaklRozsahCB->currentIndex() < 0) {
        ShowMessageBox(TMsgKind::Plain, ProgramText(txNoConfiguration), mbOK);
        return;
    }
    // A failing check has shown its own message.
    if (CollectConfigFromForm() == 0)
        ShowMessageBox(TMsgKind::Plain, BuildOrderingCode(), mbOK);
}

void TMainForm::NPDefaultBtnClick(QObject*)
{
    const TConfigRecord before = ConfigRecord;
    DefaultOutputCalibration(RVCVar.TypeIndex, RVCVar.FirmwareIndex);
    OutputValuesToDacCodes(RVCVar.TypeIndex, RVCVar.FirmwareIndex);
    // A change like any other: Undo brings the parameters back, and it is
    // not lost without the question at close.
    if (!(ConfigRecord == before)) {
        PushUndo(before);
        UnsavedChanges = 1;
    }
    ShowOutputRange();
}

int TMainForm::ExecAdresaForm()
{
    return AdresaFormAnswer ? AdresaFormAnswer()
                            : RunAdresaForm(TransmitterCommParams.AddrParity, TransmitterCommParams.BaudCode);
}

void TMainForm::AdresaBtnClick(QObject*)
{
    if (ZaklRozsahCB->currentIndex() < 0) {
        ShowMessageBox(TMsgKind::Plain, ProgramText(txNoConfiguration), mbOK);
        return;
    }
    TransmitterCommParams = {ConfigRecord.AddrParity, ConfigRecord.BaudCode};
    if (ExecAdresaForm() != mrOk)
        return;
    const TTransmitterCommParams edited = TransmitterCommParams;
    if (edited.AddrParity != kDefaultAddrParity || edited.BaudCode != kDefaultBaudCode) {
        if (ShowMessageBox(TMsgKind::Warning, ProgramText(txCommParamsNotDefault), mbYes | mbNo) != mrYes)
            return;
        ShowMessageBox(TMsgKind::Warning, ProgramText(txCommParamsAfterPowerUp), mbOK);
    }
    if (edited.AddrParity == ConfigRecord.AddrParity && edited.BaudCode == ConfigRecord.BaudCode)
        return;
    PushUndo(ConfigRecord);
    UnsavedChanges = 1;
    ConfigRecord.AddrParity = edited.AddrParity;
    ConfigRecord.BaudCode = edited.BaudCode;
}

void TMainForm::Timer5Timer(QObject*)
{
    // ShowPvUnits sets the Tags of the labels whose names are too wide.
    if (Tag(PVjedn1Lbl) != 0)
        RotateUnitLabels({PVjedn1Lbl, PVjedn2Lbl, PVjedn3Lbl, PVjedn4Lbl});
    if (Tag(PVjedn5Lbl) != 0)
        RotateUnitLabels({PVjedn5Lbl, PVjedn6Lbl, PVjedn7Lbl, PVjedn8Lbl});
}
