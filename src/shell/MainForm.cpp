// The main window's frame: construction, the start-up stages, the close
// question, Esc and the page-change guard.

#include "shell/MainForm.h"
#include "editor/ProgramChange.h"
#include "comm/Transfer.h"
#include "linearisation/GraphForm.h"
#include "linearisation/LinearForm.h"
#include "linearisation/PointTables.h"
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "monitoring/ColdJunction.h"
#include "monitoring/MonParForm.h"
#include "monitoring/MonitorParams.h"
#include "platform/Controls.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/Pictures.h"
#include "platform/QtSerialLine.h"
#include "shell/Logo.h"
#include "shell/PrubehForm.h"
#include "shell/SettingsForm.h"
#include "shell/SplForm.h"
#include "texts/Retezce.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QRandomGenerator>
#include <ctime>

// The one main window, null until it is assigned.
TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    // The main form must be set up first: it creates TabSheet6 to TabSheet11, which the page forms
    // then fill.
    Ui::TMainForm::setupUi(this);
    Ui::TInputPage::setupUi(TabSheet6);
    Ui::TOutputPage::setupUi(TabSheet11);
    Ui::TInfoPage::setupUi(TabSheet7);
    Ui::TToolsPage::setupUi(TabSheet8);
    Ui::TMonitorPage::setupUi(TabSheet9);
    // The hidden model pictures that ShowModelPicture copies from.
    LoadPictures({Q7731H1_Img, Q7731L1_Img, Q7731L2_Img, Q7731S1_Img, Q7731S2_Img, Q7842H1_Img, Q7842L1_Img,
                  Q7842L2_Img, Q7842L3_Img, Q7842S1_Img, Q7842S2_Img});

    // A fixed border with the system menu and a minimise box. The size is the
    // one the pages need as laid out here, and stays: a page shown for the
    // first time, or longer texts on it, do not widen the window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The current size, grown to at least the minimum size hint once every page is laid out, is
    // fixed from here on.
    setFixedSize(size().expandedTo(minimumSizeHint()));

    RequestEngine = new TRequestEngine(new TQtSerialLine, this);
    // The dispatcher VyberProces receives every outcome of the request engine.
    RequestEngine->OnOutcome = [this] { VyberProces(); };
    Timer5 = new TTimer(this, 400, true);
    // The scheduler ticks every 200 ms; stage 3 sets this interval again.
    NastTmr = new TTimer(this, 200, true);
    NastTmr->OnTimer = [this] { NastTmrTimer(); };
    StepRoutines[prIdentification] = [this] { ReadVyrCisloPom(); };
    // Both runs exist before the Init steps below are called.
    Transfer = std::make_unique<TTransferRun>();
    ColdJunction = std::make_unique<TCjMeasurement>();
    InitTransfer();
    InitRanges();
    InitFiles();
    InitEntryFields();
    InitComparatorControls();
    InitPageCommands();
    InitPrinting();
    InitMonitoring();
    InitMonitoringWindows();
    InitDiagnostics();
    InitColdJunction();
    InitLinearisation();
    InitFrame();

    // A hidden child of the window; Environment_ReInit places and sizes it.
    TestLabel = new QLabel(this);
    TestLabel->setObjectName("TestLabel");
    TestLabel->hide();

    MonStopMnu->setVisible(false);

    // The page control asks before switching; ZalozkaChanging writes the answer into allow.
    Zalozka->OnChanging = [this] {
        bool allow = true;
        ZalozkaChanging(Zalozka, allow);
        return allow;
    };
    connect(Zalozka, &TPageControl::UserChanged, this, [this] { ZalozkaChange(Zalozka); });
    connect(KonecMnu, &QAction::triggered, this, &QWidget::close);
    connect(OAplikaciMnu, &QAction::triggered, this, [this] { OAplikaciMnuClick(OAplikaciMnu); });
    connect(OptionsMnu, &QAction::triggered, this, [this] { OptionsMnuClick(OptionsMnu); });
    // Both filter buttons share one handler, and the sender tells them apart.
    connect(InpFilter50RBtn, &QAbstractButton::clicked, this, [this] { InpFilter50RBtnClick(InpFilter50RBtn); });
    connect(InpFilter60RBtn, &QAbstractButton::clicked, this, [this] { InpFilter50RBtnClick(InpFilter60RBtn); });

    // Key preview: the main window sees every key before its focused control.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    // Removed so that the application no longer calls the filter of a destroyed window.
    qApp->removeEventFilter(this);
}

void TMainForm::Environment_Init()
{
    // Seeded with the time in seconds, so starts within the same second get the same sequence.
    std::srand(unsigned(std::time(nullptr)));
    SettingsForm->Check_Language_Support();
    CreateSettingsFile();

    NoConfiguration = 1;
    RVCVar.TypeIndex = 1;
    RVCPomVar.TypeIndex = 1;
    RVCVar.FirmwareIndex = 18;
    ConfigRecord.Manufacturer.Count = 0;
    ConfigRecord.IdentText.Count = 0;
    ConfigRecord.ManufDate.Count = 0;
    ConfigRecord.SerialNumber = NoSerialNumber;
    RVCPomVar.SerialNumber = NoSerialNumber;
    ConfigUndoCount = 0;
    RequestBlock.SourceAddress = 31;
    // MonitorParams gets defaults here; ReadMonitorParams in stage 3 puts the settings file's
    // values over them.
    ProcessRecord = TProcessRecord{};
    MonitorParams = DefaultMonitorParams();
}

void TMainForm::Environment_ReInit()
{
    ReInitModelTables();
    ReInitMaker();
    ReInitHelp();
    ReInitHints();
    DisableWithoutConfiguration();
    CentreLogo();
    ReInitPlacement();
    // Keeps its x, goes to y 100, stays hidden, and takes the size of its current text.
    TestLabel->move(TestLabel->x(), 100);
    TestLabel->setVisible(false);
    TestLabel->adjustSize();
    ReInitEditorSelections();

    Zalozka->ShowPage(TabSheet6);
    // Cleared here and again below, so a change mark set by the re-inits in between does not
    // outlast stage 3.
    UnsavedChanges = 0;
    ConfigSource = csNone;
    Clear_TmrReqRec();
    NastTmr->SetInterval(200);

    ReInitDirectories();
    ReInitCaptions();
    ReInitLinearisationWindow();
    ReInitGraphWindow();
    UnsavedChanges = 0;
    ShowPvUnits();
    ReInitMonitoringWindows();
    ReInitSerialPort();
    ReInitCapabilities();
}

void TMainForm::ReInitModelTables()
{
    BuildModelTables();
}

void TMainForm::DisableWithoutConfiguration()
{
    for (QAction* item : {SaveConfMnu, PrintMnu, WriteConfMnu, ZaklKonfigMnu, ReadProCasMnu, ReadPVMnu,
                          ReadTemperCJMnu, ConfigRetMnu})
        item->setEnabled(false);
    for (QWidget* button : {static_cast<QWidget*>(PrevodnikSaveBtn), static_cast<QWidget*>(DiskSaveBtn),
                            static_cast<QWidget*>(PrinterPrintBtn)})
        button->setEnabled(false);
    for (QPushButton* button : {ProCasBtn, PVReadBtn, TPrGoBtn, ZjistiTmpCJBtn, NPDefaultBtn})
        button->setEnabled(false);
    // Whole pages are disabled: every control on the Input and Information pages goes with them.
    TabSheet6->setEnabled(false);
    TabSheet7->setEnabled(false);
}

void TMainForm::CentreLogo()
{
    ShowLogo(LogoImg, LogoPnl);
}

void TMainForm::ReInitEditorSelections()
{
    // Nothing is selected until a configuration arrives; the Tags hold no
    // item the program showed.
    ProgramChange({PripojeniCB}, [this] { PripojeniCB->setCurrentIndex(-1); }, [this] { SetTag(PripojeniCB, -100); });
    // The range list is refilled before its selection is cleared, so the clearing acts on the new
    // items.
    FillInputRangeList(1, 1);
    ProgramChange({ZaklRozsahCB}, [this] { ZaklRozsahCB->setCurrentIndex(-1); },
                  [this] { SetTag(ZaklRozsahCB, -100); });
    ProgramChange({MC1smyslCB, MC2smyslCB}, [this] {
        MC1smyslCB->setCurrentIndex(-1);
        MC2smyslCB->setCurrentIndex(-1);
    });
}

void TMainForm::ReInitCaptions()
{
    // Two leading blanks, then "title - description".
    setWindowTitle(QStringLiteral("  %1 - %2").arg(ProgramTitle, ProgramText(txProgramDescription)));
    SplForm->PopisPrgLbl->setText(ProgramText(txProgramDescription));
    SplForm->VerzeLbl->setText(QStringLiteral("%1 %2").arg(ProgramText(txVersion), ProgramVersion));
    // ShowLogo installs the centring filter on a panel only once, so calling it in every stage 3
    // adds none.
    ShowLogo(SplForm->LogoImg, SplForm->LogoPnl);
}

void TMainForm::ReInitLinearisationWindow()
{
    LinearForm->InitControls();
    PlaceLinearisationWindow();
    LinPom.CjXUnit = 0;
    EmptyPoleLnTb();
    EmptyPoleKPoln();
}

void TMainForm::ReInitGraphWindow()
{
    SetHelpContext(GraphForm, hcGraph);
    for (QLabel* label : {GraphForm->MinErrLbl, GraphForm->MaxErrLbl})
        label->setToolTip(ProgramText(txErrorLabelHint));
    PlaceGraphWindow();
}

void TMainForm::ReInitMonitoringWindows()
{
    PlaceMonitoringGraph();
    ReadMonitorParams();
    // The lists of the parameters dialog, then MonitorParams into it.
    MonParForm->ReInit();
}

void TMainForm::OptionsMnuClick(QObject*)
{
    SettingsForm->exec();
}

void TMainForm::ReInitCapabilities()
{
    // Uses the type and firmware index set in Environment_Init until a configuration replaces
    // them.
    ApplyModelCapabilities(RVCVar.TypeIndex, RVCVar.FirmwareIndex);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(this, canClose);
    // A refused close leaves the window open and nothing written.
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Other top-level windows (graphs) may still be open; the program ends.
    QCoreApplication::quit();
}

void TMainForm::FormCloseQuery(QObject*, bool& canClose)
{
    // While monitoring runs, no question is asked and ApplClose is not reached, so the settings
    // are not written.
    if (MonitorActive) {
        ShowMessageBox(TMsgKind::Information,
                       QStringLiteral("Program je v režimu Monitor. Před ukončením aplikace je nutné režim zrušit."),
                       mbOK);
        canClose = false;
        return;
    }
    canClose = ApplClose();
}

bool TMainForm::ApplClose()
{
    const QString question = ProgramText(txAskCloseApplication);
    // While an operation runs it goes on after No; after Yes the program
    // ends with nothing more dispatched.
    const int answer = ProcessRecord.Process != 0
                           ? AskDuringOperation(TMsgKind::Confirmation, question, mbYes | mbNo, mrNo,
                                                TAfterQuestion::DispatchHeld)
                           : ShowMessageBox(TMsgKind::Confirmation, question, mbYes | mbNo);
    if (answer != mrYes)
        return false;
    // On Yes, help is quit and the settings are written before the close goes ahead.
    closing_ = true;
    QuitHelp();
    WriteSettings();
    return true;
}

bool TMainForm::FormKeyDown(QObject*, int& key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Escape)
        return false;
    // Esc is consumed even with no operation running, so the focused control never sees it.
    key = 0;
    if (ProcessRecord.Process != 0)
        AskToBreakOperation();
    return true;
}

void TMainForm::AskToBreakOperation()
{
    if (AskDuringOperation(TMsgKind::Confirmation, ProgramText(txAskBreakOperation), mbYes | mbNo, mrNo,
                           TAfterQuestion::DispatchHeld) == mrYes)
        EndOperation();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the logo panel or its image counts, and only while the panel
    // is enabled; the click is consumed.
    if (event->type() == QEvent::MouseButtonRelease && (watched == LogoPnl || watched == LogoImg) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && LogoPnl->isEnabled()) {
        LogoPnlClick(watched);
        return true;
    }
    // isWidgetType is checked first because the filter sees any object, and widget() must be valid
    // for the cast.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Keys of the main window and its controls only; a modal box or an
        // open drop-down list is another window and keeps its own Esc.
        if (widget->window() == this && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            int key = keyEvent->key();
            if (FormKeyDown(widget, key, keyEvent->modifiers()))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ZalozkaChanging(QObject*, bool& allowChange)
{
    // A page change is allowed only with no process, state 0 and the link idle.
    allowChange = ProcessRecord.Process == 0 && ProcessRecord.State == 0 && !LinkState.LinkBusy;
}

void TMainForm::LogoPnlClick(QObject*)
{
    // The about box opens modally, and only when it is not already on screen.
    if (!SplForm->isVisible())
        SplForm->exec();
}

void TMainForm::OAplikaciMnuClick(QObject* sender)
{
    LogoPnlClick(sender);
}
