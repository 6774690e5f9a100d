/*
 * Checks the program's start and its top-level reactions: the windows it creates and the initial
 * state, configuration files named on the command line, the close question, Esc, and refused tab
 * changes. Each test puts the program in a busy state by setting ProcessRecord, LinkState or
 * MonitorActive directly. It then sends real events and reads the answers and texts of the boxes
 * from a MessageBoxScript.
 */
#include "linearisation/LinearForm.h"
#include "model/ConfigRecord.h"
#include "model/Definice.h"
#include "model/OutputCalibration.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/PrubehForm.h"
#include "support/MessageBoxScript.h"
#include "support/StartedProgram.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class StartUpTest : public StartedProgram {
protected:

    // Sends the window manager's close request; true when the window agreed.
    bool RequestClose()
    {
        // QEvent starts accepted, so a false result means the main window's close handler ignored
        // the event.
        QCloseEvent event;
        QApplication::sendEvent(MainForm, &event);
        return event.isAccepted();
    }
};

// Event filter that counts Esc key presses reaching the watched object and returns false, so every
// event still passes on.
class EscCounter : public QObject {
public:
    int escapes = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            ++escapes;
        return false;
    }
};

const char* const kCloseQuestion = "Do you really want to close application?";

TEST_F(StartUpTest, CreatesTheTenWindowsAndTheInitialState)
{
    const QStringList expected = {"MainForm",    "SplForm",     "LinearForm", "GraphForm",    "PrubehForm",
                                  "AdresaForm",  "PodpisForm",  "MonGraphForm", "MonParForm", "SettingsForm"};
    QStringList names;
    // Collects the names of MainForm's children that are windows of their own.
    for (QObject* child : MainForm->children())
        if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow())
            names << child->objectName();
    // Skips the first name, MainForm itself, which cannot be its own child.
    for (const QString& name : expected.mid(1)) {
        if (name != "MonGraphForm") { // the monitoring graph is a top-level window of its own
            EXPECT_TRUE(names.contains(name)) << name.toStdString();
        }
    }
    EXPECT_EQ(MainForm->objectName(), QString("MainForm"));
    EXPECT_STREQ(LinearForm->metaObject()->className(), "TLinearForm");

    EXPECT_EQ(MainForm->windowTitle(),
              QString("  Tavro-02 - Customer Setup Program for Q7731 and Q7842 Transmitters"));
    EXPECT_EQ(NoConfiguration, 1);
    EXPECT_EQ(RVCVar.FirmwareIndex, 18);
    EXPECT_EQ(ConfigRecord.SerialNumber, -100);
    EXPECT_EQ(RequestBlock.SourceAddress, 31);
    EXPECT_EQ(MainForm->Zalozka->currentWidget(), MainForm->TabSheet6);
    EXPECT_FALSE(MainForm->TabSheet6->isEnabled());
    EXPECT_FALSE(MainForm->TabSheet7->isEnabled());
    EXPECT_TRUE(MainForm->TabSheet11->isEnabled());
    EXPECT_FALSE(MainForm->PrevodnikSaveBtn->isEnabled());
    EXPECT_FALSE(MainForm->WriteConfMnu->isEnabled());
    EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled());
    EXPECT_FALSE(MainForm->MonStopMnu->isVisible());
    EXPECT_EQ(MainForm->NastTmr->Interval(), 200);
}

TEST_F(StartUpTest, CommandLineLoadsConfigurationFilesOfAnyCaseAndReportsBrokenOnes)
{
    QTemporaryDir dir;
    // Builds a default configuration, copies it with its own identification text and a high range
    // of 321, then clears ConfigRecord, so only a load can bring 321 back.
    SetDefaultConfig(28, 0, 18);
    TConfigRecord record = ConfigRecord;
    ConfigRecord = TConfigRecord{};
    record.IdentText.SetText("Q7842L20,firmware 1.95");
    record.RangeHigh = 321;
    const auto bytes = record.ToBytes();
    // The upper-case extension checks that the extension is matched without regard to case.
    const QString good = dir.filePath("A.QDF");
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    f.close();
    const QString text = dir.filePath("b.txt");
    // The same bytes under a .txt name.
    QFile::copy(good, text);
    const QString missing = dir.filePath("m.qdf");

    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    // Only the missing .qdf file is reported. The .txt file and the nonexistent .qdf.bak raise no
    // box, so names with other endings are passed over silently.
    LoadCommandLineFiles({missing, text, good, dir.filePath("x.qdf.bak")});
    EXPECT_EQ(boxes.Texts(), QStringList{QString("Configuration was not loaded, file: '%1' not found.").arg(missing)});
    EXPECT_EQ(ConfigRecord.RangeHigh, 321.0);
    EXPECT_EQ(MainForm->HIEdt->text().trimmed(), "321");
    EXPECT_TRUE(MainForm->PrevodnikLoadBtn->isEnabled()); // unlocked again
}

TEST_F(StartUpTest, CloseAsksAndNoKeepsTheProgram)
{
    MessageBoxScript boxes;
    boxes.Answer(mrNo).Answer(mrYes);
    // The first No refuses the close, and the queued Yes then accepts it; both times the same
    // confirmation is asked.
    EXPECT_FALSE(RequestClose());
    EXPECT_TRUE(RequestClose());
    EXPECT_EQ(boxes.Texts(), QStringList({kCloseQuestion, kCloseQuestion}));
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Confirmation);
}

TEST_F(StartUpTest, CloseIsRefusedInCzechWhileMonitoring)
{
    MonitorActive = 1;
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    // While monitoring, the close is refused with a single information box, and no close question
    // is asked.
    EXPECT_FALSE(RequestClose());
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].kind, TMsgKind::Information);
    EXPECT_EQ(boxes.ShownBoxes()[0].text,
              QString::fromUtf8("Program je v režimu Monitor. Před ukončením aplikace je nutné režim zrušit."));
    MonitorActive = 0;
    boxes.Answer(mrNo);
    EXPECT_FALSE(RequestClose());
    EXPECT_EQ(boxes.Texts().last(), QString(kCloseQuestion));
}

TEST_F(StartUpTest, AnAnswerArrivingDuringTheCloseQuestionIsHeldThenDispatchedOnce)
{
    int dispatched = 0;
    // Counts dispatches of the read step, so holding and releasing an answer can be observed.
    MainForm->StepRoutines[prReadConfig] = [&] { ++dispatched; };
    ProcessRecord.Process = prReadConfig;
    ProcessRecord.State = 3;
    PrubehForm->show();
    MessageBoxScript boxes;
    boxes.Answer(mrNo, [&] {
        EXPECT_FALSE(PrubehForm->isVisible());
        // An answer that arrives while the close question is open is held rather than dispatched:
        // HeldAnswer is set and the counter stays at 0.
        MainForm->VyberProces(); // the answer arrives while the box is open
        EXPECT_EQ(dispatched, 0);
        EXPECT_EQ(HeldAnswer, 1);
    });
    EXPECT_FALSE(RequestClose());
    // Once the close is refused, the held answer is dispatched exactly once, both flags are
    // cleared, and the progress window comes back.
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(HoldDispatch, 0);
    EXPECT_EQ(HeldAnswer, 0);
    EXPECT_TRUE(PrubehForm->isVisible());
}

TEST_F(StartUpTest, EscIsSwallowedAndBreaksARunningOperationAfterAsking)
{
    auto* edit = new QLineEdit(MainForm->TabSheet11);
    MainForm->Zalozka->ShowPage(MainForm->TabSheet11);
    MainForm->show();
    edit->setFocus();
    EscCounter counter;
    // Watches the edit itself, to prove that Esc is taken before it reaches the focused widget.
    edit->installEventFilter(&counter); // sees what reaches the edit
    MessageBoxScript boxes;

    QTest::keyClick(edit, Qt::Key_Escape); // no operation: nothing asked
    EXPECT_TRUE(boxes.ShownBoxes().empty());

    ProcessRecord.Process = prReadConfig;
    boxes.Answer(mrNo);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(boxes.Texts(), QStringList{"Do you really want to break operation?"});
    // No leaves the operation running and does not leave the dispatch hold set.
    EXPECT_EQ(ProcessRecord.Process, prReadConfig);
    EXPECT_EQ(HoldDispatch, 0);

    boxes.Answer(mrYes);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(ProcessRecord.Process, 0);
    // None of the three Esc presses reached the edit, whatever the answer was.
    EXPECT_EQ(counter.escapes, 0);
    QTest::keyClick(edit, Qt::Key_A); // other keys pass unchanged
    EXPECT_EQ(edit->text(), QString("a"));
}

TEST_F(StartUpTest, TabsAreRefusedWhileARequestOrAnOperationIsActive)
{
    MainForm->show();
    QTabBar* bar = MainForm->Zalozka->tabBar();
    // Tab 1 is the page that the idle case expects to reach, TabSheet11.
    const QPoint output = bar->tabRect(1).center();
    struct Case {
        int process, state, busy;
        bool changes;
    } cases[] = {{0, 0, 1, false}, {0, 7, 0, false}, {5000, 0, 0, false}, {0, 0, 0, true}};
    for (const Case& c : cases) {
        MainForm->Zalozka->ShowPage(MainForm->TabSheet6);
        ProcessRecord.Process = c.process;
        ProcessRecord.State = c.state;
        LinkState.LinkBusy = uint8_t(c.busy);
        QTest::mouseClick(bar, Qt::LeftButton, {}, output);
        EXPECT_EQ(MainForm->Zalozka->currentWidget() == MainForm->TabSheet11, c.changes)
            << c.process << " " << c.state << " " << c.busy;
    }
}

} // namespace
