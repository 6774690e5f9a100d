/*
 * Checks the serial-port options dialog: its port list and defaults, connecting and disconnecting
 * through the request engine's port driver, the status bar text and tooltip, the expert line
 * parameters, the address edits, port detection, and the gating of sends on inactive modem lines.
 * SettingsFormFixture sets the folders and virtual time, and its helpers act as the operator;
 * SettingsFormTest builds its own engine on a TSimLine that answers through a TSimDevice, while
 * SettingsFormStartUpTest uses the program's global forms. Where detection needs several ports
 * with chosen modem-line behaviour, TBenchLine replaces the driver's line. Choose emits activated
 * because setting the index alone applies nothing.
 */
#include "SimDevice.h"
#include "SimLine.h"
#include "comm/Frames.h"
#include "comm/RequestEngine.h"
#include "model/Definice.h"
#include "platform/Clock.h"
#include "platform/CommPortDriver.h"
#include "platform/Controls.h"
#include "platform/ProgramPath.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/ProgramState.h"
#include "shell/SettingsForm.h"
#include "support/MessageBoxScript.h"
#include "support/NoSerialPorts.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <tuple>

namespace {
// Ports by device path for port detection: whether the port opens and how
// its modem lines behave.
class TBenchLine : public TSerialLine {
public:
    // NoLoop reads all modem lines inactive, LoopBack returns RTS as CTS and DTR as DSR, and
    // StuckActive reads CTS and DSR active whatever is set.
    enum TWiring { NoLoop, LoopBack, StuckActive };
    // Only devices in the map open; any other path fails as a missing file.
    std::map<QString, TWiring> ports;
    // The devices opened, in order, to show where detection stopped.
    QStringList opened;

    bool Open(const QString& device, QString& error, bool& permissionDenied) override
    {
        permissionDenied = false;
        if (!ports.count(device)) {
            error = "No such file or directory";
            return false;
        }
        opened << device;
        wiring_ = ports[device];
        open_ = true;
        return true;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool SetLine(int, TLineParity) override { return true; }
    // The comma operator stores the level and then reports success.
    bool SetRts(bool on) override { return rts_ = on, true; }
    bool SetDtr(bool on) override { return dtr_ = on, true; }
    std::optional<unsigned> ModemLines() const override
    {
        if (wiring_ == StuckActive)
            return unsigned(mlCTS | mlDSR);
        if (wiring_ == LoopBack)
            return (rts_ ? unsigned(mlCTS) : 0u) | (dtr_ ? unsigned(mlDSR) : 0u);
        // NoLoop reports readable lines that are all inactive, not unreadable lines (nullopt).
        return 0u;
    }
    void Purge() override {}
    qint64 Write(const QByteArray& bytes) override { return bytes.size(); }
    QByteArray ReadAll() override { return {}; }

private:
    bool open_ = false;
    bool rts_ = false;
    bool dtr_ = false;
    TWiring wiring_ = NoLoop;
};

// What both fixtures share: the program's folders, virtual time, and the
// operator's hand on the dialog, which works on `engine`.
class SettingsFormFixture : public ::testing::Test {
protected:
    SettingsFormFixture()
    {
        // COM numbers map to the default device paths; the tests below expect COM3 on /dev/ttyS2,
        // COM5 on /dev/ttyUSB0 and COM6 on /dev/ttyUSB1.
        UseDefaultSerialPortDevices();
        ResetProgramState();
        SetProgramPath(folder_.path()); // its pictures, not those beside the test program
        SetDataPath(folder_.path());
        // Timers run on virtual time, so the tests need no real waiting.
        VirtualTime::Enable();
    }
    ~SettingsFormFixture() override
    {
        // Undone in reverse order of the set-up.
        VirtualTime::Disable();
        SetProgramPath(std::nullopt);
        SetDataPath(std::nullopt);
    }

    TCommPortDriver* Driver() const { return engine->CommPortDriver; }

    // The operator picks a port in the list.
    void Choose(int index)
    {
        // Setting the index alone applies nothing, as the test of connecting shows; the activated
        // signal is what an operator's pick sends and what connects.
        form->PortConnectCmBx->setCurrentIndex(index);
        emit form->PortConnectCmBx->activated(index);
    }

    QString Status() const { return form->SerPortStatusBar->currentMessage(); }
    // isVisibleTo(form) answers even while the dialog itself is not shown.
    bool DisconnectShown() const { return form->DisconnectBtn->isVisibleTo(form); }

    // Replaces the driver's line with a bench of the given ports and returns it so that tests can
    // read the devices it opened.
    TBenchLine* UseBench(std::map<QString, TBenchLine::TWiring> ports)
    {
        auto* bench = new TBenchLine;
        bench->ports = std::move(ports);
        Driver()->SetLine(bench);
        return bench;
    }

    QTemporaryDir folder_;
    TSimDevice device{SimProfileFw191(), 0};
    // Set by SettingsFormTest; the bench replaces it as the driver's line.
    TSimLine* simLine = nullptr;
    TRequestEngine* engine = nullptr;
    TSettingsForm* form = nullptr;
};

// The dialog alone, on a request engine of its own on a simulated line.
class SettingsFormTest : public SettingsFormFixture {
protected:
    SettingsFormTest()
    {
        // The simulated line is kept in simLine and handed to the engine.
        ownEngine_ = std::make_unique<TRequestEngine>(simLine = new TSimLine(&device));
        ownForm_ = std::make_unique<TSettingsForm>(*ownEngine_);
        engine = ownEngine_.get();
        form = ownForm_.get();
        // Fills the port list before any test reads it.
        form->Fill_COMPort_Combo();
    }
    ~SettingsFormTest() override
    {
        // The form goes before the engine it was built on, and both go before the fixture's
        // destructor turns off virtual time and clears the paths.
        ownForm_.reset();
        ownEngine_.reset();
    }

    std::unique_ptr<TRequestEngine> ownEngine_;
    std::unique_ptr<TSettingsForm> ownForm_;
};

// The program's dialog on the main window's engine, for the program's start.
class SettingsFormStartUpTest : public SettingsFormFixture {
protected:
    SettingsFormStartUpTest()
    {
        // The program's own forms; the dialog and engine are the main window's.
        CreateForms();
        engine = MainForm->RequestEngine;
        form = SettingsForm;
        form->Fill_COMPort_Combo();
    }
    ~SettingsFormStartUpTest() override { DestroyForms(); }
};
} // namespace

TEST_F(SettingsFormTest, StartsWithThePortListAndDefaultLineSettings)
{
    EXPECT_EQ(form->windowTitle(), " Options");
    // "Not Connected" and COM1 to COM16.
    ASSERT_EQ(form->PortConnectCmBx->count(), 17);
    EXPECT_EQ(form->PortConnectCmBx->itemText(0), " Not Connected");
    EXPECT_EQ(form->PortConnectCmBx->itemText(1), " COM1");
    EXPECT_EQ(form->PortConnectCmBx->itemText(16), " COM16");
    EXPECT_EQ(form->PortConnectCmBx->currentIndex(), 0);
    // Tag holds the index of the port that was applied.
    EXPECT_EQ(Tag(form->PortConnectCmBx), 0);
    EXPECT_EQ(form->BaudRateRG->items(), (QStringList{" 600", " 1200", " 2400", " 4800", " 9600", " 19200"}));
    // 2400 baud and odd parity by default, items 2 and 1.
    EXPECT_EQ(form->BaudRateRG->ItemIndex(), 2);
    EXPECT_EQ(form->ParityRG->items(), (QStringList{" None", " Odd", " Even"}));
    EXPECT_EQ(form->ParityRG->ItemIndex(), 1);
    EXPECT_EQ(form->SAEdt->text(), " 31");
    EXPECT_EQ(Tag(form->SAEdt), 31);
    EXPECT_EQ(form->DAEdt->text(), " 0");
    EXPECT_EQ(Tag(form->DAEdt), 0);
    // The expert panel stays disabled until its checkbox is ticked.
    EXPECT_FALSE(form->AdvPCComParPnl->isEnabled());
}

TEST_F(SettingsFormTest, ConnectsAndDisconnectsTheChosenPort)
{
    form->PortConnectCmBx->setCurrentIndex(5);
    EXPECT_FALSE(Driver()->Connected()) << "a selection made by the program applies nothing";

    Choose(3);
    EXPECT_TRUE(Driver()->Connected());
    // COM3 is /dev/ttyS2.
    EXPECT_EQ(simLine->DeviceName(), "/dev/ttyS2");
    EXPECT_EQ(Status(), "/dev/ttyS2 serial port successfully connected.");
    EXPECT_EQ(Tag(form->PortConnectCmBx), 3);
    EXPECT_TRUE(DisconnectShown());
    // Expert parameters cannot be turned on while connected.
    EXPECT_FALSE(form->AdvComParCBx->isEnabled());
    EXPECT_FALSE(Driver()->CheckLineStatus) << "lines that cannot be read do not gate sends";

    // A marker that shows whether the next step writes a message.
    form->SerPortStatusBar->showMessage("unchanged");
    Choose(3);
    EXPECT_EQ(Status(), "unchanged") << "the applied item again does nothing";
    // The port was not opened a second time.
    EXPECT_EQ(simLine->OpenCount(), 1);

    // Enabled so the check below shows that disconnecting stops the timer.
    engine->Timer1->SetEnabled(true);
    form->DisconnectBtnClick(form->DisconnectBtn);
    EXPECT_FALSE(Driver()->Connected());
    EXPECT_EQ(Status(), "/dev/ttyS2 serial port disconnected.");
    EXPECT_EQ(form->PortConnectCmBx->currentIndex(), 0);
    EXPECT_TRUE(form->AdvComParCBx->isEnabled());
    EXPECT_FALSE(DisconnectShown());
    EXPECT_FALSE(engine->Timer1->Enabled());

    form->SerPortStatusBar->showMessage("unchanged");
    form->DisconnectBtnClick(form->DisconnectBtn);
    EXPECT_EQ(Status(), "unchanged") << "nothing to disconnect";
}

TEST_F(SettingsFormTest, APortThatCannotBeOpenedIsReportedInTheStatusBar)
{
    simLine->SetOpenFailure(TSimLine::TOpenFailure::Missing);
    // The environment variable names COM7's device; it is removed right after so that other tests
    // see the default mapping.
    setenv("TAVRO02_COM7", "/dev/serial/by-id/usb-adapter", 1);
    Choose(7);
    unsetenv("TAVRO02_COM7");
    EXPECT_EQ(Status(), "/dev/serial/by-id/usb-adapter serial port cannot be connected.");
    EXPECT_EQ(form->PortConnectCmBx->currentIndex(), 0);
    EXPECT_EQ(Tag(form->PortConnectCmBx), 0);
    EXPECT_FALSE(DisconnectShown());
    EXPECT_TRUE(form->AdvComParCBx->isEnabled());
    // A missing device gives no hint about the dialout group.
    EXPECT_FALSE(form->SerPortStatusBar->toolTip().contains("dialout"));

    simLine->SetOpenFailure(TSimLine::TOpenFailure::Permission);
    Choose(5);
    // A refused permission gives the same message, with the group hint in the tooltip.
    EXPECT_EQ(Status(), "/dev/ttyUSB0 serial port cannot be connected.");
    EXPECT_TRUE(form->SerPortStatusBar->toolTip().contains("dialout group")) << form->SerPortStatusBar->toolTip().toStdString();
}

TEST_F(SettingsFormTest, ALongDevicePathIsElidedInItsMiddleAndTheWholeMessageIsTheToolTip)
{
    const QString longPath = "/dev/serial/by-id/usb-Serial_Adapter_Cable_0123456789ABCDEF0123456789-if00-port0";
    setenv("TAVRO02_COM6", longPath.toLocal8Bit().constData(), 1);
    form->show();
    // Shown and exposed so that the status bar has a real width to elide against.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    TStatusLine* bar = form->SerPortStatusBar;
    const struct {
        int port;
        QString device, sentence;
        bool elided;
    } cases[] = {
        {6, longPath, " serial port successfully connected.", true},
        {0, longPath, " serial port disconnected.", true},
        {3, "/dev/ttyS2", " serial port successfully connected.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        Choose(c.port);
        const QString whole = c.device + c.sentence;
        EXPECT_EQ(Status(), whole);
        EXPECT_EQ(bar->toolTip(), whole);
        // ShownText is what is drawn; the message itself stays whole.
        const QString shown = bar->ShownText();
        EXPECT_LE(bar->fontMetrics().horizontalAdvance(shown), bar->width()) << shown.toStdString();
        if (c.elided) {
            EXPECT_TRUE(shown.startsWith("/dev/ser")) << shown.toStdString();
            // U+2026 is the ellipsis that stands in the middle of the shortened path.
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(c.sentence)) << shown.toStdString();
        } else {
            // A short path fits and is shown whole.
            EXPECT_EQ(shown, whole);
        }
    }
    unsetenv("TAVRO02_COM6");
}

TEST_F(SettingsFormTest, ExpertParametersAreWarnedAboutAndReachThePortWhenItConnects)
{
    MessageBoxScript boxes;
    // OK to the expert warning.
    boxes.Answer(mrOk);
    form->AdvComParCBx->setChecked(true);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(boxes.Texts()[0], "Attention! Setting of wrong communication parameters may lose communication with the "
                                "transmitter! Changing this parameters is allowed experienced user only.");
    for (QWidget* w : std::initializer_list<QWidget*>{form->AdvPCComParPnl, form->BaudRateRG, form->ParityRG,
                                                      form->DABox, form->DAEdt, form->SAEdt, form->VychParamBtn})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    // Index 4 is 9600 baud and parity index 2 is even, as the line shows after connecting.
    form->BaudRateRG->SetItemIndex(4);
    form->ParityRG->SetItemIndex(2);
    Choose(1);
    EXPECT_EQ(simLine->Baud(), 9600);
    EXPECT_EQ(simLine->Parity(), TLineParity::Even);
    // Connecting unticks the expert option and locks the panel again.
    EXPECT_FALSE(form->AdvComParCBx->isChecked());
    EXPECT_FALSE(form->AdvPCComParPnl->isEnabled()) << "no expert changes while connected";
    EXPECT_EQ(boxes.Texts().size(), 1) << "unchecking asks nothing";

    // The button restores the default line settings.
    form->VychParamBtnClick(form->VychParamBtn);
    EXPECT_EQ(form->BaudRateRG->ItemIndex(), 2);
    EXPECT_EQ(form->ParityRG->ItemIndex(), 1);
    EXPECT_EQ(TSettingsForm::BaudRateOf(form->BaudRateRG->ItemIndex()), 2400);
    // An index out of range gives 2400 baud, the same as the default index 2.
    EXPECT_EQ(TSettingsForm::BaudRateOf(9), 2400);
}

TEST_F(SettingsFormTest, ShowsTheLinkSettingsWhenItOpensAndKeepsThem)
{
    // Written by someone else than the dialog (monitoring watches another
    // address): the dialog shows what the link holds.
    Choose(3);
    // Fields in order: port, baud rate, parity, PC address and transmitter address, as compared
    // below.
    const TLinkSettings link{3, 9600, TLineParity::Even, 5, 17};
    engine->Link = link;
    // Showing the dialog loads the link into its controls.
    form->show();
    EXPECT_EQ(form->PortConnectCmBx->currentIndex(), 3);
    EXPECT_EQ(form->BaudRateRG->ItemIndex(), 4);
    EXPECT_EQ(form->ParityRG->ItemIndex(), 2);
    EXPECT_EQ(form->SAEdt->text(), " 5");
    EXPECT_EQ(Tag(form->SAEdt), 5);
    EXPECT_EQ(form->DAEdt->text(), " 17");
    EXPECT_EQ(Tag(form->DAEdt), 17);
    const TLinkSettings& shown = engine->Link;
    // Showing did not write back into the link.
    EXPECT_EQ(std::tuple(shown.Port, shown.BaudRate, shown.Parity, shown.PcAddress, shown.TransmitterAddress),
              std::tuple(link.Port, link.BaudRate, link.Parity, link.PcAddress, link.TransmitterAddress));
    form->hide();

    // The port list is the dialog's own: the link's port follows it.
    Choose(0);
    // Applying "Not Connected" sets the link's port to 0.
    EXPECT_EQ(engine->Link.Port, 0);
}

TEST_F(SettingsFormTest, AddressesAreNormalisedWhenTheirEditIsLeft)
{
    // 45, non-numbers, an empty text and -1 become 31, while 7 and " 0" are kept.
    const std::pair<const char*, int> cases[] = {{"45", 31}, {"x", 31}, {"", 31}, {"-1", 31}, {"7", 7}, {" 0", 0}};
    for (const auto& [text, address] : cases) {
        form->DAEdt->setText(text);
        // The focus-out event runs the same normalisation as an operator leaving the edit.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(form->DAEdt, &leave);
        EXPECT_EQ(form->DAEdt->text(), QString(" %1").arg(address)) << text;
        EXPECT_EQ(Tag(form->DAEdt), address) << text;
    }

    // Both addresses go into every request.
    form->SAEdt->setText("5");
    // The handler can also be called directly with the edit.
    form->AdrEdtExit(form->SAEdt);
    form->DAEdt->setText("7");
    form->AdrEdtExit(form->DAEdt);
    Choose(1);
    // Builds a request and sends it, so the device logs the addresses it got.
    engine->PrepareRequest(rkShort, dtInt16, 0);
    engine->SestavPrikaz();
    ASSERT_EQ(device.Log().size(), 1);
    EXPECT_EQ(device.Log()[0].Source, 5);
    EXPECT_EQ(device.Log()[0].Dest, 7);
}

TEST_F(SettingsFormTest, DetectionPrefersAPortWhoseLinesLoopBack)
{
    using W = TBenchLine;
    struct Case {
        const char* what;
        std::map<QString, TBenchLine::TWiring> ports;
        int chosen;
    };
    // COM2 is /dev/ttyS1 and COM6 is /dev/ttyUSB1; a port whose lines stay active does not count
    // as looping back; with no loop the first port that opens wins; when nothing opens the list
    // goes back to 0.
    const Case cases[] = {
        {"second loops", {{"/dev/ttyS0", W::NoLoop}, {"/dev/ttyS1", W::LoopBack}}, 2},
        {"neither loops", {{"/dev/ttyS0", W::NoLoop}, {"/dev/ttyS1", W::NoLoop}}, 1},
        {"lines stay active", {{"/dev/ttyS0", W::StuckActive}, {"/dev/ttyUSB1", W::LoopBack}}, 6},
        {"nothing opens", {}, 0},
    };
    for (const Case& c : cases) {
        // A new bench for each case, so `opened` holds only this detection.
        TBenchLine* bench = UseBench(c.ports);
        form->DetectSerialPort();
        EXPECT_EQ(form->PortConnectCmBx->currentIndex(), c.chosen) << c.what;
        // Detection only picks a port; it does not connect.
        EXPECT_FALSE(Driver()->Connected()) << c.what;
        if (c.chosen == 2) {
            // /dev/ttyS1 looped back, so no later port was tried.
            EXPECT_EQ(bench->opened, (QStringList{"/dev/ttyS0", "/dev/ttyS1"})) << "stops at the port it takes";
        }
    }
}

TEST_F(SettingsFormStartUpTest, StartUpDetectsAndConnectsAPort)
{
    UseBench({{"/dev/ttyS0", TBenchLine::NoLoop}, {"/dev/ttyS1", TBenchLine::LoopBack}});
    // No settings file stores a port.
    QTemporaryDir programFolder;
    SetProgramPath(programFolder.path());
    // The two calls of the program's start in order, which detect the port and connect it.
    MainForm->Environment_Init();
    MainForm->Environment_ReInit();
    SetProgramPath(std::nullopt);
    EXPECT_TRUE(Driver()->Connected());
    // The looping port, COM2.
    EXPECT_EQ(Driver()->PortName(), "/dev/ttyS1");
    EXPECT_EQ(Status(), "/dev/ttyS1 serial port successfully connected.");
    EXPECT_EQ(Tag(form->PortConnectCmBx), 2);
    EXPECT_EQ(Tag(form->SAEdt), 31);
    EXPECT_EQ(Tag(form->DAEdt), 0);
}

TEST_F(SettingsFormTest, APortWithInactiveLinesGatesOnlyItsOwnConnection)
{
    // A port whose lines read inactive.
    UseBench({{"/dev/ttyS0", TBenchLine::NoLoop}});
    Choose(1);
    // The lines were inactive at connection, so sends are gated on them.
    EXPECT_TRUE(Driver()->CheckLineStatus);
    // The gated send puts nothing out.
    EXPECT_EQ(Driver()->SendData("x"), 0);

    // The next port had a line active when it connected: it is not gated,
    // not even once its lines drop.
    Driver()->SetLine(simLine = new TSimLine(&device));
    // DSR active at connection time.
    simLine->SetModemLines(unsigned(mlDSR));
    Choose(2);
    EXPECT_FALSE(Driver()->CheckLineStatus);
    // The lines drop after the connection.
    simLine->SetModemLines(0u);
    EXPECT_GT(Driver()->SendData("x"), 0);

    // Lines that cannot be read do not gate either.
    simLine->SetModemLines(std::nullopt);
    Choose(3);
    EXPECT_FALSE(Driver()->CheckLineStatus);
    EXPECT_GT(Driver()->SendData("x"), 0);
}

TEST_F(SettingsFormTest, APortThatVanishesIsShownDisconnected)
{
    Choose(5);
    // The simulated port disappears, as an unplugged adapter would.
    simLine->Lose();
    EXPECT_EQ(Status(), "/dev/ttyUSB0 serial port disconnected.");
    EXPECT_EQ(form->PortConnectCmBx->currentIndex(), 0);
    EXPECT_EQ(Tag(form->PortConnectCmBx), 0);
    EXPECT_FALSE(DisconnectShown());

    int result = -1;
    // Records the result code that the engine reports when the request ends.
    engine->OnOutcome = [&] { result = LinkState.ResultCode; };
    RequestBlock.RequestKind = 2;
    engine->SestavPrikaz();
    // The request on the lost port ends with result code 300.
    EXPECT_EQ(result, 300);
}
