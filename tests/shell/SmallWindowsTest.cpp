/*
 * Tests the program's small windows against a started program: the progress window's Esc and
 * Alt+F4 handling, how its gauge is painted and how it sizes to its caption, the about box and its
 * link labels, the sign dialog, the fixed borders of the small windows, and the main window's
 * fixed size. MessageBoxScript queues answers for message boxes and records every box shown, and
 * GaugePaints records each value the gauge paints. Modal loops are driven from inside by
 * zero-delay single-shot timers or by answer callbacks, so each test runs straight through without
 * a person at the keyboard.
 */
#include "model/Definice.h"
#include "shell/MainForm.h"
#include "shell/PodpisForm.h"
#include "shell/Program.h"
#include "shell/PrubehForm.h"
#include "shell/SettingsForm.h"
#include "shell/SplForm.h"
#include "support/GaugePaints.h"
#include "support/MakerSection.h"
#include "support/MessageBoxScript.h"
#include "support/StartedProgram.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>

// Sizes in a failure message as width x height.
inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << "x" << size.height();
}

namespace {

// The constructor writes the maker section into the program folder, giving the about box's two
// maker labels the entries that LinkLabelsLightUpUnderThePointer hovers over.
class SmallWindowsTest : public StartedProgram {
protected:
    SmallWindowsTest()
    {
        WriteMakerSection(programFolder_.path(), "Email=info@example.com\nWeb=https://example.com\n");
    }
};

TEST_F(SmallWindowsTest, EscOnTheProgressWindowBreaksOnlyARunningOperation)
{
    // Created before any key is sent, so it answers and records every box the progress window
    // raises in this test.
    MessageBoxScript boxes;
    PrubehForm->show();
    // No process is set, so Esc must neither ask anything nor hide the window.
    QTest::keyClick(PrubehForm, Qt::Key_Escape); // nothing runs
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    EXPECT_TRUE(PrubehForm->isVisible());

    int dispatched = 0;
    // The step routine is replaced by a counter, so a dispatch can be seen without a transmitter
    // on the line.
    MainForm->StepRoutines[prWriteConfig] = [&] { ++dispatched; };
    ProcessRecord.Process = prWriteConfig;
    // The callback runs while the break question is open. It checks that the progress window is
    // hidden during the question, then delivers an answer as the link would.
    boxes.Answer(mrNo, [&] {
        EXPECT_FALSE(PrubehForm->isVisible());
        MainForm->VyberProces();
    });
    QTest::keyClick(PrubehForm, Qt::Key_Escape);
    EXPECT_EQ(boxes.Texts(), QStringList{"Do you really want to break operation?"});
    // After No, the answer delivered during the question has been dispatched exactly once, and the
    // progress window is shown again.
    EXPECT_EQ(dispatched, 1);
    EXPECT_TRUE(PrubehForm->isVisible());

    // Yes ends the operation: Process drops to 0 and the progress window stays hidden.
    boxes.Answer(mrYes);
    QTest::keyClick(PrubehForm, Qt::Key_Escape);
    EXPECT_EQ(ProcessRecord.Process, 0);
    EXPECT_FALSE(PrubehForm->isVisible());

    ProcessRecord.Process = prWriteConfig; // hidden: Esc does nothing
    int key = Qt::Key_Escape;
    // FormKeyPress takes the key as a modifiable int, hence the local variable; called directly,
    // it shows what the handler does on a hidden window.
    PrubehForm->FormKeyPress(PrubehForm, key);
    // The count is still two, one box for each earlier Esc with a running process, so a hidden
    // window asks nothing.
    EXPECT_EQ(boxes.ShownBoxes().size(), 2u);
}

// Setting the gauge paints nothing at once (a paint there would hold up the
// next request); the event loop then paints it with its new value.
TEST_F(SmallWindowsTest, TheGaugeIsPaintedWithItsValueByTheEventLoop)
{
    MainForm->ShowProgress(true, false, 100, "Reading");
    // Waits until the window is really on screen, otherwise no paint event would arrive for the
    // loop to record.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(PrubehForm));
    GaugePaints paints(PrubehForm->PrubehG);
    // The values 40 and 41 check that a step of one still repaints, and 100 and 0 check both ends
    // of the range set by ShowProgress.
    for (int value : {40, 41, 100, 0}) {
        paints.Values.clear();
        PrubehForm->SetGauge(value);
        EXPECT_EQ(PrubehForm->PrubehG->value(), value);
        // The value is already in the gauge, yet nothing has been painted synchronously.
        EXPECT_TRUE(paints.Values.empty()) << value;
        QApplication::processEvents();
        // One pass of the event loop paints the gauge, and the last painted value is the one just
        // set.
        EXPECT_EQ(paints.Last(), value);
    }
    MainForm->ShowProgress(false, false, 0, QString());
}

// The progress window shows its caption in its own strip, in bold, uncut
// with its longest captions; a short caption gives the form's width again.
TEST_F(SmallWindowsTest, TheProgressWindowIsWideEnoughForItsCaption)
{
    MainForm->ShowProgress(true, false, 10, " Loading Data from File");
    // Width with the short caption, the baseline that the form must return to after the long
    // captions.
    const int shortWidth = PrubehForm->width();
    for (const char* caption : {" Reading Configuration from Transmitter", " Reading CJ Temperature from Transmitter",
                                " Writing Configuration to Transmitter"}) {
        SCOPED_TRACE(caption);
        MainForm->ShowProgress(true, true, 15, caption);
        const QLabel* strip = PrubehForm->CaptionLbl;
        EXPECT_EQ(strip->text(), QString(caption));
        EXPECT_TRUE(strip->isVisible());
        EXPECT_TRUE(strip->font().bold());
        // The strip's contents must hold the caption's full advance in the bold font plus a margin
        // on each side, so no letter is cut off.
        EXPECT_GE(strip->contentsRect().width(), strip->fontMetrics().horizontalAdvance(caption) + 2 * strip->margin());
        // geometry().right() is inclusive, so width() - 1 is the last pixel column inside the
        // form: the strip does not stick out past it.
        EXPECT_LE(strip->geometry().right(), PrubehForm->width() - 1);
    }
    MainForm->ShowProgress(true, false, 10, " Loading Data from File");
    // The form shrinks back to its short-caption width, rather than keeping the widest width it
    // has had.
    EXPECT_EQ(PrubehForm->width(), shortWidth);
    MainForm->ShowProgress(false, false, 0, QString());
}

TEST_F(SmallWindowsTest, AltF4OnTheProgressWindowAsksToCloseTheProgram)
{
    MessageBoxScript boxes;
    PrubehForm->show();
    // Ctrl+Alt+F4 is not Alt+F4, so no question is asked.
    QTest::keyClick(PrubehForm, Qt::Key_F4, Qt::AltModifier | Qt::ControlModifier);
    EXPECT_TRUE(boxes.ShownBoxes().empty());

    // Two No answers are queued, one for the key and one for the close event.
    boxes.Answer(mrNo).Answer(mrNo);
    QTest::keyClick(PrubehForm, Qt::Key_F4, Qt::AltModifier);
    QCloseEvent request; // the window manager's way of passing Alt+F4 on
    QApplication::sendEvent(PrubehForm, &request);
    // A close event starts out accepted, so the window has refused the close only if the handler
    // ignored it.
    EXPECT_FALSE(request.isAccepted());
    EXPECT_EQ(boxes.Texts(), QStringList({"Do you really want to close application?",
                                          "Do you really want to close application?"}));
    EXPECT_TRUE(PrubehForm->isVisible());
}

TEST_F(SmallWindowsTest, AboutBoxShowsTheVersionAndOpensOnlyOnce)
{
    EXPECT_EQ(SplForm->VerzeLbl->text(), QString("version   2.3.2"));
    EXPECT_EQ(SplForm->PopisPrgLbl->text(), QString("Customer Setup Program for Q7731 and Q7842 Transmitters"));
    EXPECT_EQ(SplForm->windowTitle(), QString(" About Application"));

    int opened = 0;
    // The zero-delay timer fires inside the modal loop that OAplikaciMnuClick opens. It counts the
    // box as open, checks that a second call opens nothing more, then closes the box with Esc.
    QTimer::singleShot(0, [&] {
        opened += SplForm->isVisible();
        MainForm->OAplikaciMnuClick(nullptr); // already visible: nothing
        QTest::keyClick(SplForm, Qt::Key_Escape);
    });
    // Returns only after Esc has closed the box, so the checks below see the timer's work already
    // done.
    MainForm->OAplikaciMnuClick(nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(SplForm->isVisible());
}

TEST_F(SmallWindowsTest, LinkLabelsLightUpUnderThePointer)
{
    SplForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(SplForm));
    QLabel* email = SplForm->MakerEmailLbl;
    QLabel* web = SplForm->MakerWwwLbl;
    // Both style sheets are joined into one string, so a single comparison checks which of the two
    // labels is lit.
    auto colours = [&] { return email->styleSheet().toStdString() + " / " + web->styleSheet().toStdString(); };
    QTest::mouseMove(email, email->rect().center());
    EXPECT_EQ(colours(), "color: red; / color: blue;");
    QTest::mouseMove(web, web->rect().center());
    EXPECT_EQ(colours(), "color: blue; / color: red;");
    // At x = 2, at the web label's height, the pointer is in the box's margin and over neither
    // label, so both labels go back to blue.
    QTest::mouseMove(SplForm, QPoint(2, web->geometry().center().y())); // the box's margin
    EXPECT_EQ(colours(), "color: blue; / color: blue;");
    SplForm->hide();
}

TEST_F(SmallWindowsTest, SignDialogKeepsItsLimitsAndTexts)
{
    EXPECT_EQ(PodpisForm->PodpisNstEdt->maxLength(), 30);
    EXPECT_EQ(PodpisForm->PoznamkaEdt->maxLength(), 100);
    EXPECT_TRUE(PodpisForm->OKBtn->isDefault());
    // Runs inside exec(). It checks that the name field gets the focus first, types into it, and
    // accepts the dialog with OK.
    QTimer::singleShot(0, [] {
        EXPECT_EQ(PodpisForm->focusWidget(), PodpisForm->PodpisNstEdt);
        QTest::keyClicks(PodpisForm->PodpisNstEdt, "J. Novak");
        PodpisForm->OKBtn->click();
    });
    EXPECT_EQ(PodpisForm->exec(), QDialog::Accepted);
    QTimer::singleShot(0, [] { PodpisForm->CancelBtn->click(); });
    EXPECT_EQ(PodpisForm->exec(), QDialog::Rejected);
    // The typed name survives a cancelled second exec(): Cancel does not clear the field.
    EXPECT_EQ(PodpisForm->PodpisNstEdt->text(), QString("J. Novak"));
}

// The progress window, the about box and the options dialog have a fixed
// border: no maximise box, and a size fixed to their content.
TEST_F(SmallWindowsTest, SmallWindowsHaveAFixedBorderSizedToTheirContent)
{
    // Each window is shown and the events are processed, so the size and flags checked are those
    // the window has once it is on screen.
    for (QDialog* window : std::initializer_list<QDialog*>{PrubehForm, SplForm, SettingsForm}) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        QApplication::processEvents();
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        // Equal minimum and maximum sizes leave the user nothing to resize.
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
        EXPECT_EQ(window->size(), window->sizeHint()) << "sized to its content";
        window->hide();
    }
    PrubehForm->show();
    QApplication::processEvents();
    const QSize progressSize = PrubehForm->size();
    // Hiding the warning label must not shrink the window, so both states share one fixed size.
    PrubehForm->HlaskaLbl->hide();
    QApplication::processEvents();
    EXPECT_EQ(PrubehForm->size(), progressSize) << "with or without the warning";
    for (QDialog* window : std::initializer_list<QDialog*>{SplForm, SettingsForm}) {
        // CustomizeWindowHint makes the window system use only the hints set, so system menu and
        // close are the only border icons these two windows get.
        EXPECT_TRUE(window->windowFlags() & Qt::CustomizeWindowHint) << "only the border icons named here";
        EXPECT_TRUE(window->windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    }
}

// The progress window is a tool window without border icons, always on top.
// A window manager may give any titled window minimise, maximise and close
// buttons whatever the window asks for, so the window asks for no title bar
// at all: no window manager has a place to put them.
TEST_F(SmallWindowsTest, TheProgressWindowIsAToolWindowWithoutBorderIconsAlwaysOnTop)
{
    MainForm->ShowProgress(true, true, 10, " Reading Configuration from Transmitter");
    const Qt::WindowFlags flags = PrubehForm->windowFlags();
    // Compared under WindowType_Mask, because Tool shares bits with other window types and a plain
    // bit test could match those too.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    // Every title-bar hint is checked one by one; the hex value in the message names the hint that
    // failed.
    for (const Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint,
                                      Qt::WindowContextHelpButtonHint, Qt::WindowShadeButtonHint})
        EXPECT_FALSE(flags & hint) << "hint 0x" << std::hex << int(hint);
    ASSERT_NE(PrubehForm->windowHandle(), nullptr);
    // The native window's flags equal the widget's, so the window system gets no hints other than
    // the ones checked above.
    EXPECT_EQ(PrubehForm->windowHandle()->flags(), flags) << "as the window system gets them";
    EXPECT_EQ(PrubehForm->CaptionLbl->text(), QString(" Reading Configuration from Transmitter"));
    MainForm->ShowProgress(false, false, 0, QString());
}

// The main window has a fixed border with a minimise box, and showing a page
// for the first time, with long texts of a transmitter on it, does not change
// its size.
TEST_F(SmallWindowsTest, MainWindowKeepsItsSizeWhenAPageIsFirstShown)
{
    MainForm->show();
    QApplication::processEvents();
    const QSize size = MainForm->size();
    // Long manufacturer and identification texts, which could widen a page's layout when it is
    // first shown.
    ConfigRecord.Manufacturer.SetText("Transmitter Works and Sons Ltd.");
    ConfigRecord.IdentText.SetText("Q7842L20,firmware 1.95");
    ConfigRecord.ManufDate.SetText("12.03.2024");
    ConfigRecord.ChangeDate = 45000.5;
    ConfigRecord.WorkingTime = 123456;
    MainForm->ShowInfoPage();
    const Qt::WindowFlags flags = MainForm->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(MainForm->minimumSize(), MainForm->maximumSize()) << "not resizable";
    EXPECT_FALSE(MainForm->StatusBar->isSizeGripEnabled());
    // Each page is shown in turn, so that every page is laid out for its first time with the long
    // texts on it.
    for (QWidget* page : {MainForm->TabSheet11, MainForm->TabSheet7, MainForm->TabSheet8, MainForm->TabSheet9,
                          MainForm->TabSheet6}) {
        MainForm->Zalozka->setCurrentWidget(page);
        QApplication::processEvents();
        EXPECT_EQ(MainForm->size(), size) << page->objectName().toStdString();
        // The page's minimum size hint fits in its actual width, so the texts are not squeezed to
        // fit a window that did not grow.
        EXPECT_LE(page->minimumSizeHint().width(), page->width()) << page->objectName().toStdString() << " fits";
    }
}

} // namespace
