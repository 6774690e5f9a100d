#pragma once
// The main window. Declared once here; its methods are defined in the folder
// of the subsystem they serve (shell/MainForm*.cpp, comm/MainForm_*.cpp,
// editor/MainForm_*.cpp, monitoring/MainForm_*.cpp).

#include "comm/Transfer.h"
#include "platform/Clock.h"
#include "ui_InfoPage.h"
#include "ui_InputPage.h"
#include "ui_MainForm.h"
#include "ui_MonitorPage.h"
#include "ui_OutputPage.h"
#include "ui_ToolsPage.h"

#include <QMainWindow>
#include <functional>
#include <map>

class QCloseEvent;
class TCommPortDriver;

// The five pages of the page control are forms of their own, kept beside the
// subsystem that fills them; their controls are members of the main window
// all the same (MainForm->LOEdt).
class TMainForm : public QMainWindow,
                  public Ui::TMainForm,
                  public Ui::TInputPage,
                  public Ui::TOutputPage,
                  public Ui::TInfoPage,
                  public Ui::TToolsPage,
                  public Ui::TMonitorPage {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- Start-up and shutdown ---------------------------------------------
    void Environment_Init();   // stage 1: initial values
    void SwitchLanguage();     // stage 2: the chosen interface language
    void Environment_ReInit(); // stage 3: re-initialisation from settings
    void FormCloseQuery(QObject* sender, bool& canClose);
    bool ApplClose();
    // Returns true when the key was handled (and so consumed).
    bool FormKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);
    void ZalozkaChanging(QObject* sender, bool& allowChange);
    void ZalozkaChange(QObject* sender);

    // ---- Frame ---------------------------------------------------------------
    void LogoPnlClick(QObject* sender);
    void OAplikaciMnuClick(QObject* sender);
    void MakerEmailLblClick(QObject* sender);
    void MakerWwwLblClick(QObject* sender);

    // ---- Operations (dispatcher, busy state) -------------------------------
    void VyberProces();
    void ErrorRWP52(bool writing);
    void EnableControls(bool enable);
    void EndOperation();
    void ShowProgress(bool show, bool warn, int maximum, const QString& caption);
    void Clear_TmrReqRec();
    // Registers the deferred request; 1 when it gave up waiting for the
    // previous one to go.
    uint8_t Req4TmrReqRec(int kind, int process, int state, int delayMs, int waitMs);
    void NastTmrTimer();
    // Waits while handling window messages; ends early on a jump of the tick
    // count or when the program is closing.
    void MSecDelay(int ms);
    // The step routine of each operation, by process number; the dispatcher
    // enters the one of the running operation.
    std::map<int, std::function<void()>> StepRoutines;

    // ---- Timers of the main window ------------------------------------------
    TTimer* Timer1;         // answer timeout
    TTimer* Timer2;         // discard of a partial answer
    TTimer* Timer4;         // re-send delay
    TTimer* Timer5;         // scrolling of long unit names
    TTimer* NastTmr;        // deferred-request scheduler
    TTimer* MonitorTimer;   // monitoring poll
    TTimer* MonPeriodTimer; // monitoring record period

    QLabel* TestLabel;      // hidden; measures text widths

    // ---- Identification --------------------------------------------------------
    void ReadVyrCislo();
    void ReadVyrCisloPom();
    uint8_t Fill_RVCPomVar(bool show);
    void RVCPomVar2RVCVar();
    void RVCVar2RVCPomVar();

    // ---- Configuration transfer (comm/MainForm_transfer.cpp) ----------------
    void PrevodnikLoadBtnClick(QObject* sender);
    void PrevodnikSaveBtnClick(QObject* sender);
    void ReadConfMnuClick(QObject* sender);
    void WriteConfMnuClick(QObject* sender);
    void ReadWritePrev();
    // A write that never reached the transmitter gets its old change date
    // back.
    void ForgetUnstartedWrite();
    // The write is complete (the mark is cleared): ends it as a successful
    // one, without the message.
    void EndWrittenTransfer();
    bool TransferWritten = false;

    // ---- Diagnostics and monitoring ----------------------------------------------
    void MonStopBtnClick(QObject* sender);
    void KonecPVRead();
    void KonecTestProud();
    void KonecReadTempCJ();
    void PrintMonMemo(const QString& line);

    // ---- Request engine (comm/MainForm_comm.cpp) ----------------------------
    TCommPortDriver* CommPortDriver; // the serial port
    void ApplyCommSettings();
    void SestavPrikaz();
    void OdesliSF();
    void OdesliLF();
    void OdesliBuff();
    void CommPortDriverReceiveData(QObject* sender, const QByteArray& data);
    void ZpracujPrikaz();
    void Timer1Timer();
    void Timer4Timer();
    void Timer2Timer();
    // Drops the open request: its answer, timeout or re-send can no longer
    // report an outcome.
    void CancelRequest();

    // ---- Options dialog ------------------------------------------------------
    void OptionsMnuClick(QObject* sender);

    // ---- Editor: lists, display of a configuration, model-dependent controls
    void FillInputRangeList(uint8_t typeIndex, uint8_t rangeIndex);
    void FillConnectionList(uint8_t rangeCode);
    // Puts ConfigRecord on the Input, Output and Information pages; true when
    // the record was corrupt (the default configuration, where one could be
    // made, is then shown instead).
    bool ShowConfigOnForm();
    void ShowInfoPage();
    void ShowOutputRange();
    void ShowPvUnits();
    // The four values in the display unit of the output range.
    void SelectedOutRangeDraw(uint8_t unitCode, double nominalLow, double nominalHigh, double selectedLow,
                              double selectedHigh);
    void InpFilter50RBtnClick(QObject* sender);
    void UpdateComparatorControls(uint8_t& switches, double& level1, double& hysteresis1, double& level2,
                                  double& hysteresis2, bool writeBack);
    void ShowModelPicture(uint8_t typeIndex);
    void ApplyModelCapabilities(int typeIndex, int firmwareIndex);

    // ---- Editor: entry fields of the Input and Output pages ------------------
    // (editor/MainForm_entries.cpp). Each exit runs when the operator leaves
    // its field or presses Enter in it, and returns false when the entry
    // failed its check.
    void InitEntryFields(); // registers the fields with the entry filter
    void OrizniEdit(QObject* sender);
    bool LOEdtExit(QObject* sender);
    bool HIEdtExit(QObject* sender);
    bool LOEEdtExit(QObject* sender);
    bool HIEEdtExit(QObject* sender);
    bool DampEdtExit(QObject* sender);
    bool RCEdtExit(QObject* sender);
    bool RC8_1EdtExit(QObject* sender);
    bool RC8_2EdtExit(QObject* sender);
    bool TemperCJEdtExit(QObject* sender);
    bool ROLEdtExit(QObject* sender);
    bool ROHEdtExit(QObject* sender);
    bool NPSatLoEdtExit(QObject* sender);
    bool NPSatHiEdtExit(QObject* sender);
    bool NPErrLoEdtExit(QObject* sender);
    bool NPErrHiEdtExit(QObject* sender);
    bool SL1EdtExit(QObject* sender);
    bool SL2EdtExit(QObject* sender);
    bool HS1EdtExit(QObject* sender);
    bool HS2EdtExit(QObject* sender);
    void ChangeEdit(QObject* sender);
    void UsrLabelEdtEnter(QObject* sender);
    bool UsrLabelEdtExit(QObject* sender);
    void EdtDisableCBxClick(QObject* sender);
    void IErrLowRBtnClick(QObject* sender);
    // One blank before the trimmed text; an undo snapshot when the text
    // differs from EditOldText.
    void UpravEdit(QLineEdit* control);

    // ---- Editor: comparator controls (editor/MainForm_capabilities.cpp) -------
    // The enable rules and change logic of the two comparator enable boxes.
    void MC1CBXSpol();
    void MC2CBXSpol();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Steps of stage 3 that are carried out by the subsystems they belong to.
    void ReInitModelTables();
    void ReInitHelp();
    void ReInitHints();
    void DisableWithoutConfiguration();
    void CentreLogo();
    void ReInitPlacement();
    void ReInitEditorSelections();
    void ReInitDirectories();
    void ReInitCaptions();
    void ReInitLinearisationWindow();
    void ReInitGraphWindow();
    void ReInitMonitoringWindows();
    void ReInitSerialPort();
    void ReInitCapabilities();

    bool closing_ = false; // the close was confirmed

    // Steps of the identification.
    void PresetDefaultAfterUnfinishedWrite();
    void HandOverAfterIdentification();
    void AbortIdentification();

    void InitRequestEngine();
    void InitTransfer();
    void ShowTransferredValue(const TTransferStep& step);
    void EndTransfer(bool complete);
    TTransferTarget TransferTarget;
    std::vector<TTransferStep> TransferPlan;
    size_t TransferAt = 0;
    TTransferHeld TransferHeld;
    double ChangeDateBeforeWrite = 0;
    bool WriteNotStarted = false;
    bool AwaitingAnswer = false; // a frame was sent and its answer is due
    int RequestSerial = 0;       // changes when an open request is cancelled

    // Writes the settings file at close.
    void WriteSettings();
    void QuitHelp();
};

extern TMainForm* MainForm;
