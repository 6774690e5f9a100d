// Identification of the connected transmitter: reads its serial number, input
// range, configuration flags and identification text, checks them against the
// model tables and hands over to the operation the operator asked for.

#include "comm/Frames.h"
#include "comm/Transfer.h"
#include "editor/MainForm_undo.h"
#include "model/Definice.h"
#include "model/Identification.h"
#include "model/ModelTables.h"
#include "model/OutputCalibration.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "texts/Retezce.h"

#include <tuple>

namespace {

// Identification steps.
enum : int {
    stAbort = -1,
    stSendSerial = 10,
    stSerial = 20,
    stRange = 25,
    stFlags = 28,
    stText2 = 30,
    stText3 = 40,
    stHandOver = 50,
};

void PrepareTextRead(TRequestEngine& engine, int index)
{
    engine.PrepareRequest(rkRead, dtText, 120);
    RequestBlock.BlockHeader[0] = index;
    RequestBlock.BlockHeader[1] = 0;
    RequestBlock.BlockHeader[2] = 1;
    RequestBlock.BlockHeader[3] = 4;
}

void AppendText(TShortText<32>& text, const uint8_t* bytes, int count)
{
    QByteArray all = text.Bytes();
    all.append(reinterpret_cast<const char*>(bytes), count);
    text.SetBytes(all);
}

// A Yes/No question of the identification, asked from its own step: Yes
// lets it go on by itself. True on Yes.
bool AskYesNo(TMsgKind kind, const QString& text)
{
    return MainForm->AskDuringOperation(kind, text, mbYes | mbNo, mrYes, TMainForm::TAfterQuestion::DropHeld) ==
           mrYes;
}

constexpr uint8_t WriteMark = 0x20; // flags bit 5: a write was not finished

QString TryLater()
{
    return QStringLiteral("\r\n") + ProgramText(txTryLater);
}

// The identification the pages show and the one just read, item for item in
// the same order, so that one is copied onto the other by assignment.
auto PagesIdentity()
{
    return std::tie(RVCVar.TypeIndex, RVCVar.FirmwareIndex, RVCVar.RangeIndex, ConfigRecord.SerialNumber,
                    ConfigRecord.IdentText);
}

auto ReadIdentity()
{
    return std::tie(RVCPomVar.TypeIndex, RVCPomVar.FirmwareIndex, RVCPomVar.RangeIndex, RVCPomVar.SerialNumber,
                    RVCPomVar.IdentText);
}

} // namespace

void TMainForm::ReadVyrCislo()
{
    ProcessRecord.Process = prIdentification;
    ProcessRecord.State = stSendSerial;
    ReadVyrCisloPom();
}

void TMainForm::ReadVyrCisloPom()
{
    // Sends the prepared read; its answer is handled in step `next`.
    const auto sendRead = [this](int next) {
        ProcessRecord.State = next;
        SestavPrikaz();
    };
    for (;;) {
        const int state = ProcessRecord.State;
        if (state >= stSerial && state <= stText3 && LinkState.ResultCode != rcApplicationOk) {
            ErrorRWP52(false);
            return;
        }
        switch (state) {
        case stSendSerial:
            RequestEngine->PrepareRequest(rkRead, dtInt32, 101);
            sendRead(stSerial);
            return;
        case stSerial:
            RVCPomVar.SerialNumber = RequestBlock.ValueInt32;
            RequestEngine->PrepareRequest(rkRead, dtInt16, 110);
            sendRead(stRange);
            return;
        case stRange:
            RVCPomVar.RangeIndex = uint8_t(InputRangeIndexByCode(uint8_t(RequestBlock.ValueInt16 & 0xFF)));
            RequestEngine->PrepareRequest(rkRead, dtInt16, 111);
            sendRead(stFlags);
            return;
        case stFlags:
            RVCPomVar.Flags = uint8_t(RequestBlock.ValueInt16 & 0xFF);
            RVCPomVar.IdentText = TShortText<32>{};
            PrepareTextRead(*RequestEngine, 2);
            sendRead(stText2);
            return;
        case stText2:
            AppendText(RVCPomVar.IdentText, RequestBlock.ValueText, 16);
            PrepareTextRead(*RequestEngine, 3);
            sendRead(stText3);
            return;
        case stText3:
            AppendText(RVCPomVar.IdentText, RequestBlock.ValueText, 16);
            if (Fill_RVCPomVar(true)) {
                ProcessRecord.State = stAbort;
                continue;
            }
            ProcessRecord.State = stHandOver;
            continue;
        case stHandOver:
            HandOverAfterIdentification();
            return;
        default:
            AbortIdentification();
            return;
        }
    }
}

uint8_t TMainForm::Fill_RVCPomVar(bool show)
{
    const QString ident = RVCPomVar.IdentText.Text();
    const QString typeCode = TypeCodeFromIdent(ident).left(16);
    RVCPomVar.TypeCode.SetText(typeCode);
    const int typeIndex = TypeIndexByCode(typeCode);
    RVCPomVar.TypeIndex = uint8_t(typeIndex);
    const int firmwareIndex = FirmwareIndexFromIdent(ident);
    RVCPomVar.FirmwareIndex = uint8_t(firmwareIndex);

    QString message;
    if (typeIndex <= 0 || typeIndex > 41)
        message = ProgramText(txTypeNotSupported).arg(typeCode) + TryLater();
    else if (firmwareIndex <= 0 || firmwareIndex > 18)
        message = ProgramText(txFirmwareNotSupported) + TryLater();
    else if (RVCPomVar.RangeIndex == 0 || RVCPomVar.RangeIndex > 36)
        message = ProgramText(txRangeNotSupported) + TryLater();
    if (message.isEmpty())
        return 0;
    if (show)
        ShowMessageBox(TMsgKind::Error, message, mbOK);
    return 1;
}

void TMainForm::PresetDefaultAfterUnfinishedWrite()
{
    // The transmitter reports an unfinished write: its configuration is not
    // worth reading. Yes puts the type's default configuration on the pages;
    // No ends the operation and leaves the pages as they were.
    if (!AskYesNo(TMsgKind::Warning, ProgramText(txCorruptPresetDefault))) {
        AbortIdentification();
        return;
    }
    // The hand-over has applied the connected model's capabilities already.
    // The pages' input-range index is used for the default, as the range the
    // operator had chosen; the configuration it replaces can be undone.
    PushUndo(ConfigRecord);
    SetDefaultConfig(RVCPomVar.TypeIndex, RVCVar.RangeIndex, RVCPomVar.FirmwareIndex);
    ConfigRecord.Manufacturer = TShortText<32>{};
    ConfigRecord.ManufDate = TShortText<32>{};
    ConfigRecord.WorkingTime = 0;
    ConfigRecord.ChangeDate = 0;
    RVCPomVar2RVCVar();
    Zalozka->ShowPage(TabSheet6);
    NoConfiguration = 0;
    ConfigLoading = 0;
    ShowConfigOnForm();
    EndOperation();
}

void TMainForm::HandOverAfterIdentification()
{
    // An operation without a step routine cannot go on: end it rather than
    // leave the window locked.
    if (ProcessRecord.PendingProcess == 0 || !StepRoutines.count(ProcessRecord.PendingProcess)) {
        AbortIdentification();
        return;
    }
    // The operation that follows is settled first (a tool may turn into a
    // read); the identification runs until then.
    int process = ProcessRecord.PendingProcess;
    int state = ProcessRecord.PendingState;
    ProcessRecord.PendingProcess = 0;
    ProcessRecord.PendingState = 0;
    if (RVCPomVar.TypeIndex != RVCVar.TypeIndex || RVCPomVar.FirmwareIndex != RVCVar.FirmwareIndex)
        ApplyModelCapabilities(RVCPomVar.TypeIndex, RVCPomVar.FirmwareIndex);

    const bool tool = process == prWorkingTime || process == prReadPV || process == prOutputTest ||
                      process == prColdJunction;
    if (tool) {
        const bool otherTransmitter = ConfigRecord.SerialNumber >= 0 &&
                                      ConfigRecord.SerialNumber != RVCPomVar.SerialNumber;
        if (otherTransmitter || RVCPomVar.TypeIndex != RVCVar.TypeIndex ||
            RVCPomVar.FirmwareIndex < RVCVar.FirmwareIndex || UnsavedChanges || ConfigSource != csTransmitter) {
            if (!AskYesNo(TMsgKind::Confirmation, ProgramText(txReadAgain))) {
                AbortIdentification();
                return;
            }
            process = prReadConfig;
            state = 10;
        }
    }
    // A transmitter with an unfinished write holds no configuration worth
    // reading, whichever command asked for the read.
    if (process == prReadConfig && (RVCPomVar.Flags & WriteMark)) {
        PresetDefaultAfterUnfinishedWrite();
        return;
    }

    ProcessRecord.Process = process;
    ProcessRecord.State = state;
    switch (process) {
    case prMonitoring:
        VyberProces();
        return;
    case prReadConfig:
        // The backup is the configuration on the pages when this read starts,
        // whichever command asked for it.
        ConfigBackup = ConfigRecord;
        ShowProgress(true, true, 440, ProgramText(txReadingConfig));
        VyberProces();
        return;
    case prWriteConfig: {
        QString refusal;
        if (RVCPomVar.TypeIndex != RVCVar.TypeIndex)
            refusal = ProgramText(txOtherType);
        else if (RVCVar.FirmwareIndex > 0 && RVCPomVar.FirmwareIndex < RVCVar.FirmwareIndex)
            refusal = ProgramText(txEarlierFirmware);
        else if (FixedRangeTransmitter && InputRange(RVCPomVar.RangeIndex) &&
                 InputRange(RVCPomVar.RangeIndex)->Code != ConfigRecord.RangeCode)
            refusal = ProgramText(txFixedRange);
        if (!refusal.isEmpty()) {
            ShowMessageBox(TMsgKind::Error, refusal, mbOK);
            AbortIdentification();
            return;
        }
        if (ConfigRecord.SerialNumber >= 0 && ConfigRecord.SerialNumber != RVCPomVar.SerialNumber) {
            if (!AskYesNo(TMsgKind::Confirmation, ProgramText(txOtherTransmitter))) {
                AbortIdentification();
                return;
            }
        }
        ShowProgress(true, true, 440, ProgramText(txWritingConfig));
        VyberProces();
        return;
    }
    case prWorkingTime:
    case prReadPV:
    case prOutputTest:
    case prColdJunction:
        RVCPomVar2RVCVar();
        VyberProces();
        return;
    default:
        AbortIdentification();
        return;
    }
}

void TMainForm::AbortIdentification()
{
    DropHeldAnswers();
    CancelRequest();
    Transfer->ForgetUnstartedWrite();
    RestorePagesModel();
    if (MonitorActive)
        MonStopBtnClick(this);
    ProcessRecord = TProcessRecord{};
    ShowProgress(false, false, 0, QString());
    EnableControls(true);
}

void TMainForm::RestorePagesModel()
{
    // The hand-over may have given the controls the connected model's
    // capabilities: the pages' model gets its own back.
    const bool otherModel =
        RVCPomVar.TypeIndex != RVCVar.TypeIndex || RVCPomVar.FirmwareIndex != RVCVar.FirmwareIndex;
    RVCVar2RVCPomVar();
    if (!otherModel)
        return;
    ApplyModelCapabilities(RVCVar.TypeIndex, RVCVar.FirmwareIndex);
    // The other model's rules may have unticked comparator and relay boxes:
    // they show the configuration's comparator part again.
    if (!NoConfiguration) {
        TConfigRecord r = ConfigRecord;
        UpdateComparatorControls(r.CompFlags, r.Comp1Level, r.Comp1Hyst, r.Comp2Level, r.Comp2Hyst, false);
    }
}

void TMainForm::RVCPomVar2RVCVar()
{
    PagesIdentity() = ReadIdentity();
}

void TMainForm::RVCVar2RVCPomVar()
{
    ReadIdentity() = PagesIdentity();
}
