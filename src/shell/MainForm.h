#pragma once
// The main window. Declared once here; its methods are defined in the folder
// of the subsystem they serve (shell/MainForm*.cpp, comm/MainForm_*.cpp,
// editor/MainForm_*.cpp, monitoring/MainForm_*.cpp).

#include "comm/RequestEngine.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "shell/MakerInfo.h"
#include "ui_InfoPage.h"
#include "ui_InputPage.h"
#include "ui_MainForm.h"
#include "ui_MonitorPage.h"
#include "ui_OutputPage.h"
#include "ui_ToolsPage.h"

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <utility>

class QCloseEvent;
class QPrinter;
struct TConnectionGroups;
struct TCjMeasurement;
struct TTransferStep;
class TTransferRun;
class TDiagnosticsRun;
class TMonitoringCycle;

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
    // Esc during an operation, in the main window or the progress window:
    // Yes breaks the operation off.
    void AskToBreakOperation();
    void ZalozkaChanging(QObject* sender, bool& allowChange);
    void ZalozkaChange(QObject* sender);

    // ---- Frame: menus, links, help (shell/MainForm_frame.cpp) -----------------
    void LogoPnlClick(QObject* sender);
    void OAplikaciMnuClick(QObject* sender);
    // The maker's links: a question, then the desktop's mail program or web
    // browser. The about box's labels run them too.
    void MakerEmailLblClick(QObject* sender);
    void MakerWwwLblClick(QObject* sender);
    void WEBMnuClick(QObject* sender); // the web address, without a question
    // Link colours by what the pointer is over.
    void MakerEmailLblMouseMove(QObject* sender);
    void MakerWwwLblMouseMove(QObject* sender);
    void TabSheet7MouseMove(QObject* sender);
    void Panel1MouseMove(QObject* sender);
    // Help: the contents, the index (also for the linearisation window's help
    // menu).
    void ObsahMnuClick(QObject* sender);
    void RejstrikMnuClick(QObject* sender);
    // The View menu: shows a page, as the program does, without the handlers
    // of a tab click.
    void KonfiguraceMnuClick(QObject* sender);
    void Vystupnproud1Click(QObject* sender);
    void InformaceMnuClick(QObject* sender);
    void NastrojeMnuClick(QObject* sender);
    void MonitorMnuClick(QObject* sender);
    // The maker's name, address and links, from the settings file at start-up.
    TMakerInfo Maker;

    // ---- Operations (dispatcher, busy state) -------------------------------
    void VyberProces();
    void ErrorRWP52(bool writing);
    void EnableControls(bool enable);
    void EndOperation();
    // The plain ending: no operation, progress window closed, window
    // unlocked (the link is left as it is).
    void ClearOperation();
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

    // ---- Questions during an operation ------------------------------------------
    // A question box runs an event loop of its own, in which answers, timeouts
    // and the scheduler go on arriving. While the box is open the progress
    // window is hidden and the dispatcher holds every outcome (HoldDispatch;
    // one that arrives only sets HeldAnswer).
    //
    // AskDuringOperation shows the box (as ShowMessageBox does) and returns
    // the answer. When the answer is `goOn` the operation goes on: the hold
    // ends, the progress window comes back, and an outcome held meanwhile is
    // dispatched now (DispatchHeld: the operation was waiting for it, and the
    // question came from outside, as Esc or close) or dropped (DropHeld: the
    // question came from the operation's own step, which goes on by itself
    // with no request open). After any other answer the hold stays on for the
    // ending that follows; every ending drops it (DropHeldAnswers).
    enum class TAfterQuestion { DispatchHeld, DropHeld };
    int AskDuringOperation(TMsgKind kind, const QString& text, unsigned buttons, int goOn, TAfterQuestion after);
    void DropHeldAnswers();

    // ---- Timers of the main window ------------------------------------------
    TTimer* Timer5;         // scrolling of long unit names
    TTimer* NastTmr;        // deferred-request scheduler

    QLabel* TestLabel;      // hidden; measures text widths

    // ---- Identification --------------------------------------------------------
    void ReadVyrCislo();
    void ReadVyrCisloPom();
    uint8_t Fill_RVCPomVar(bool show);
    void RVCPomVar2RVCVar();
    void RVCVar2RVCPomVar();
    // An operation that ends without the connected transmitter's
    // identification becoming the pages': RVCVar2RVCPomVar, and the pages'
    // model's capabilities back on the controls.
    void RestorePagesModel();

    // ---- Configuration transfer (comm/MainForm_transfer.cpp) ----------------
    void PrevodnikLoadBtnClick(QObject* sender);
    void PrevodnikSaveBtnClick(QObject* sender);
    void ReadConfMnuClick(QObject* sender);
    void WriteConfMnuClick(QObject* sender);
    void ReadWritePrev();
    // The write is complete (the mark is cleared): ends it as a successful
    // one; `announce` shows the write's message as its last step does.
    void EndWrittenTransfer(bool announce);
    std::unique_ptr<TTransferRun> Transfer; // the read or write under way

    // ---- Diagnostics and monitoring ----------------------------------------------
    void MonStopBtnClick(QObject* sender);
    void KonecPVRead();
    void KonecTestProud();
    void KonecReadTempCJ();

    // ---- Monitoring records, log and graph series (monitoring/MainForm_monitoring.cpp)
    // The cycle's record lines: the record window (wiped when it holds more
    // than 500 lines) and, while it is open, the log; an empty line adds
    // nothing.
    void PrintMonMemo(const QString& line);
    void PrintMonMemo(const QStringList& lines);
    void MonClearBtnClick(QObject* sender);
    // Lines in the record window, 0 when it is empty.
    int MonMemoLineCount() const;
    // Shows the cycle's series in the graph window.
    void MonitorSeriesChanged();

    // ---- Monitoring cycle (monitoring/MainForm_moncycle.cpp) -----------------
    // The cycle is MonitoringCycle's; these hand it the window's events.
    // Stop (MonStopBtnClick above): from the operator (sender the button or
    // menu), from the program (sender this, the endings of an operation).
    void MonStartBtnClick(QObject* sender);
    void Monitorovani();       // the step routine of operation 150
    void MonitorTimerTimer();  // poll tick: sends the prepared PV read
    void MonPeriodTimerTimer();
    // The run, owned by the window's side of it (its TMonitoringHost), a
    // child of the window.
    TMonitoringCycle* MonitoringCycle = nullptr;
    // What the cycle shows on the window: its lamp, the page, buttons and
    // menu items of a running or stopped cycle, a record line.
    void SetMonitorLamp(bool on);
    void ShowMonitoringRunning(bool running);
    void ShowMonMemoLine(const QString& line);

    // ---- Monitoring windows (monitoring/MainForm_monwindows.cpp) ------------
    // "View Graph" shows the graph window, not modal; "Parameters" the
    // parameters dialog, modal. (Their menu items click the buttons, which
    // act only while enabled.)
    void InitMonitoringWindows();
    void MonGraphBtnClick(QObject* sender);
    void MonParBtnClick(QObject* sender);

    // ---- Working time, PV reading and output test
    // (monitoring/MainForm_diagnostics.cpp): the handlers and step routines
    // forward to the runs (monitoring/DiagnosticsRun.h) ---------------------
    void InitDiagnostics(); // step routines, buttons, menu items, entry fields
    void ProCasBtnClick(QObject* sender);
    void ReadProCasMnuClick(QObject* sender);
    void ProCasUpdate();
    // "Read" starts a reading; while one runs it is "Stop".
    void PVReadBtnClick(QObject* sender);
    void ReadPVMnuClick(QObject* sender);
    void ReadPV();
    // The check of both period edits (this and the output test's).
    bool VstPeriodaEdtExit(QObject* sender);
    // The check of the three test-value edits.
    bool TPrHodn1EdtExit(QObject* sender);
    // "Use" starts an output test; while an automatic one runs it is "Stop".
    void TPrGoBtnClick(QObject* sender);
    void TPrHodn1RBtnDblClick(QObject* sender);
    void ZrusTPrBtnClick(QObject* sender);
    void TestProud();
    // The runs' state and steps; the page's side of them, a child of the
    // window, owns it.
    TDiagnosticsRun* Diagnostics = nullptr;

    // ---- Cold-junction temperature (monitoring/MainForm_coldjunction.cpp) ---
    void InitColdJunction();
    void ZjistiTmpCJBtnClick(QObject* sender);
    void ReadTemperCJMnuClick(QObject* sender);
    void TempCJ();
    std::unique_ptr<TCjMeasurement> ColdJunction; // the measurement under way

    // ---- Request engine (comm/RequestEngine.h) -------------------------------
    // The serial link; its outcomes go to VyberProces.
    TRequestEngine* RequestEngine;
    // Every operation's step routine sends and cancels its request through
    // these.
    void SestavPrikaz() { RequestEngine->SestavPrikaz(); }
    void CancelRequest() { RequestEngine->CancelRequest(); }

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
    // The model (type and firmware index) whose capabilities the controls
    // were given last.
    std::pair<int, int> CapabilitiesShown{0, 0};

    // ---- Editor: input range, sensor connection, customer linearisation
    // (editor/MainForm_ranges.cpp). The lists act on the operator's choice
    // (`activated`), the customer box on the operator's click.
    void ZaklRozsahCBChange(QObject* sender);
    // Applies the selected input range with its defaults; returns true.
    bool ZaklRozsahCBChange_Pom();
    // Also called by the program (no sender) after it selected a connection.
    void PripojeniCBChange(QObject* sender);
    // Applies the selected connection (which entry groups are shown); returns
    // true.
    bool PripojeniCBChange_Pom();
    // The customer box was toggled by the operator; it shows its new state.
    void FRUsrLinCBxChange();
    void ShowConnectionGroups(const TConnectionGroups& groups);

    // ---- Loading and saving configurations (editor/MainForm_files.cpp) ----
    void DiskLoadBtnClick(QObject* sender);
    void LoadConfMnuClick(QObject* sender);
    // Loads one file (an empty name asks with the open dialog); quiet, for
    // the command line, takes no undo snapshot and reports only failures.
    // True when the file was accepted.
    bool DiskLoadPom(const QString& fileName, bool quiet);
    void DiskSaveBtnClick(QObject* sender);
    void SaveConfMnuClick(QObject* sender);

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
    // Enable rules of one comparator's group: `details` its entries, `group`
    // the group itself (without it no details), `clear` empties the entries,
    // `relayBox` the relay box that signals errors instead.
    void EnableComparator1Controls(bool details, bool group, bool clear, bool relayBox);
    void EnableComparator2Controls(bool details, bool group, bool clear, bool relayBox);
    // The change logic of MC1ErrEnbCBx, MC2ErrEnbCBx, Ierr2Rele1CBx and
    // Ierr2Rele2CBx after the operator toggled `box`.
    void CBXSpol(QCheckBox* box);
    // The operator's choice in a comparator's state-on-error or switching-mode
    // list.
    void MC1ErrStateCBChange(QObject* sender);
    void MC2ErrStateCBChange(QObject* sender);
    void MC1smyslCBChange(QObject* sender);
    void MC2smyslCBChange(QObject* sender);
    // The Tools page's list of the errors the transmitter reports, one line
    // per set bit 0..6.
    void FillErrorSignalList(uint8_t errorBits);

    // ---- Editor: the linearisation window's hand-over
    // (editor/MainForm_linearisation.cpp) --------------------------------------
    void InitLinearisation();
    void LinearBtnClick(QObject* sender);

    // ---- Editor: undo and page commands (editor/MainForm_pages.cpp) ----------
    void ZpetMnuClick(QObject* sender);
    void ZaklKonfigMnuClick(QObject* sender);
    void ConfigRetMnuClick(QObject* sender);
    void NPDefaultBtnClick(QObject* sender);
    void AdresaBtnClick(QObject* sender);
    void Timer5Timer(QObject* sender);
    // The communication-parameters dialog, modal, on TransmitterCommParams;
    // its result (mrOk: take what it edited). AdresaFormAnswer, when set, is
    // a test's stand-in for the operator and the dialog.
    int ExecAdresaForm();
    std::function<int()> AdresaFormAnswer;
    // False while EnableControls has the window locked.
    bool ControlsUnlocked = true;

    // ---- Printing (shell/MainForm_print.cpp) ------------------------------
    // "Setup" and File "Printer Setup": the page set-up of the printer.
    void PrinterSetBtnClick(QObject* sender);
    // "Print" and File "Print Configuration": the configuration protocol.
    void PrinterPrintBtnClick(QObject* sender);
    // Prepares and prints the protocol; 1 when `message` is to be shown
    // (nothing was printed), 0 otherwise, also when the operator cancelled.
    uint8_t PrintCfg_Pom(uint8_t askForPrinter, QString& message);
    // The one printer of the program, shared by the set-up and print dialogs
    // and the printouts; made on first use.
    QPrinter& Printer();
    // The "Configured by" name and the note of the last printout.
    QString PrintSignName;
    QString PrintNote;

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

    void InitTransfer();
    void InitRanges();
    void InitFiles();
    void InitComparatorControls();
    void InitPageCommands();
    void InitPrinting();
    std::unique_ptr<QPrinter> printer_;
    void InitMonitoring();
    void InitMonitoringCycle();
    void ShowTransferredValue(const TTransferStep& step);
    void EndTransfer(bool complete);

    void QuitHelp();

    // The frame's menu items, keys and link labels.
    void InitFrame();
    // Reads the maker's [Maker] section and shows it in the about box and on
    // the Information page.
    void ReInitMaker();
    // Empty labels hidden, WEBMnu only with a web address.
    void ShowMaker();

    // ---- Settings file (shell/MainForm_settings.cpp) -------------------------
    // Stage 1 makes SettingsFile; stage 3 reads it into the windows, the
    // directories, MonitorParams and the options dialog; the close writes it
    // back and frees it.
    void CreateSettingsFile();
    void PlaceLinearisationWindow();
    void PlaceGraphWindow();
    void PlaceMonitoringGraph();
    void ReadMonitorParams();
    // Writes the settings file at close (every section but the language) and
    // frees it.
    void WriteSettings();
};

extern TMainForm* MainForm;
