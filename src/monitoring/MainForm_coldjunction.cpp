// The cold-junction temperature of the Tools page (operation 8000): the
// constant temperature of a thermocouple without compensation, or the one the
// transmitter measures, averaged over five passes, for one with compensation.

#include "comm/Frames.h"
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "monitoring/ColdJunction.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "shell/MainForm.h"
#include "shell/PrubehForm.h"
#include "texts/Retezce.h"

namespace {
// Steps of the operation; each but the first handles the answer to the
// request the step before sent.
enum : int {
    stStart = 0,
    stConnection = 2,
    stConstant = 10,
    st210 = 20,
    st211 = 25,
    st213 = 30,
};
} // namespace

void TMainForm::InitColdJunction()
{
    StepRoutines[prColdJunction] = [this] { TempCJ(); };
    connect(ZjistiTmpCJBtn, &QAbstractButton::clicked, this, [this] { ZjistiTmpCJBtnClick(ZjistiTmpCJBtn); });
    connect(ReadTemperCJMnu, &QAction::triggered, this, [this] { ReadTemperCJMnuClick(ReadTemperCJMnu); });
}

void TMainForm::ZjistiTmpCJBtnClick(QObject*)
{
    if (LinkState.LinkBusy || ProcessRecord.Process != 0)
        return;
    EnableControls(false);
    ProcessRecord.PendingProcess = prColdJunction;
    ProcessRecord.PendingState = stStart;
    ReadVyrCislo();
}

void TMainForm::ReadTemperCJMnuClick(QObject*)
{
    // The page stays shown even when the button refuses to start.
    Zalozka->ShowPage(TabSheet8);
    ZjistiTmpCJBtnClick(ZjistiTmpCJBtn);
}

void TMainForm::TempCJ()
{
    if (ProcessRecord.Process != prColdJunction)
        return;
    const int state = ProcessRecord.State;
    if (state != stStart && LinkState.ResultCode != rcApplicationOk) {
        ErrorRWP52(false);
        return;
    }
    auto read = [this](int param, uint8_t dataType, int next) {
        RequestEngine->PrepareRequest(rkRead, dataType, param);
        ProcessRecord.State = next;
        SestavPrikaz();
    };
    // Each quantity of the measurement moves the progress window on.
    auto add = [this](int param) {
        PrubehForm->SetGauge(
            ColdJunction->Add(param, RequestBlock.ValueReal, LinkState.TransmitterError != 0));
    };

    switch (state) {
    case stStart:
        read(112, dtInt16, stConnection);
        return;
    case stConnection: {
        const int code = CjConnectionCode(RequestBlock.ValueInt16, FirmwareVersionNumber(RVCVar.FirmwareIndex));
        if (code == CjConstantConnection) {
            read(72, dtFloat, stConstant);
            return;
        }
        if (code == CjMeasuredConnection) {
            ColdJunction->Start();
            ShowProgress(true, true, TCjMeasurement::Requests, ProgramText(txCjProgressCaption));
            read(210, dtFloat, st210);
            return;
        }
        AskDuringOperation(TMsgKind::Information, ProgramText(txCjNotThermocouple), mbOK, mrOk,
                           TAfterQuestion::DropHeld);
        HodnTemperCJLbl->setText(CjNoTemperatureText());
        KonecReadTempCJ();
        return;
    }
    case stConstant:
        HodnTemperCJLbl->setText(CjConstantText(RequestBlock.ValueReal));
        KonecReadTempCJ();
        return;
    case st210:
        add(210);
        read(211, dtFloat, st211);
        return;
    case st211:
        add(211);
        read(213, dtFloat, st213);
        return;
    case st213: {
        add(213);
        if (ColdJunction->NextPass()) {
            read(210, dtFloat, st210);
            return;
        }
        const TTransmitterTypeRecord* type = TransmitterType(RVCVar.TypeIndex);
        HodnTemperCJLbl->setText(CjMeasuredText(ColdJunction->Resistance(type && type->CjFormula != 0)));
        if (ColdJunction->ErrorSeen)
            AskDuringOperation(TMsgKind::Warning, ProgramText(txCjErrorSeen), mbOK, mrOk, TAfterQuestion::DropHeld);
        KonecReadTempCJ();
        return;
    }
    default:
        return;
    }
}

void TMainForm::KonecReadTempCJ()
{
    DropHeldAnswers();
    ShowProgress(false, false, 0, QString());
    EnableControls(true);
    ProcessRecord.Process = 0;
    ProcessRecord.State = 0;
    // The test mode an output test left behind can still be ended.
    ZrusTPrBtn->setEnabled(!RezTPrLbl->isHidden());
}
