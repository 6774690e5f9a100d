/*
 * Drives the monitoring parameter dialog, the graph window and the main form's monitoring menu
 * items of a started program the way an operator would, and checks what reaches the widgets, the
 * shared MonitorParams record and the cycle's series. Each test acts on the program's form objects
 * (MonParForm, MonGraphForm, MainForm) and reads the results back from them. The fixture sets a
 * comma decimal separator around the program's whole life, so every expected number is written
 * with a comma. Message boxes and file dialogs are answered by scripts and handlers installed for
 * each test.
 */
#include "model/Definice.h"
#include "model/ModelTables.h"
#include "monitoring/MonGraphForm.h"
#include "monitoring/MonParForm.h"
#include "monitoring/MonitorParams.h"
#include "monitoring/MonitoringCycle.h"
#include "platform/Controls.h"
#include "platform/FileDialogs.h"
#include "platform/NumberFormat.h"
#include "shell/MainForm.h"
#include "support/MessageBoxScript.h"
#include "support/StartedProgram.h"
#include "texts/Retezce.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <QtTest/QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class MonitoringWindowsTest : public StartedProgram {
protected:
    void SetUp() override
    {
        // The separator is set before the base SetUp, so anything that base builds already formats
        // with a comma, e.g. 1500 ms shown as " 1,5".
        SetLocaleDecimalSeparator(QChar(','));
        StartedProgram::SetUp();
    }
    void TearDown() override
    {
        // The order is the reverse of SetUp: the program is torn down first, and the default
        // separator returns only after its forms are gone.
        StartedProgram::TearDown();
        SetLocaleDecimalSeparator(std::nullopt);
    }

    // Types a text into an edit and presses Enter in it, as the operator
    // does.
    static void Enter(QLineEdit* edit, const QString& text)
    {
        // Setting the text alone does not count as an entry; the Return key press that follows is
        // the event these tests rely on to have the form check and apply it.
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // 14:00:00 and so on, on one day of 2026.
    static double At(int hour, int minute, int second)
    {
        // The integer part is a fixed day and the fraction is the time of day, e.g. At(14, 0, 0) =
        // 46000 + 50400 / 86400 ≈ 46000.5833.
        return 46000.0 + (hour * 3600 + minute * 60 + second) / 86400.0;
    }

    // Right-clicks the plot at a pixel and gives the pop-up's two captions.
    static QStringList CaptionsAt(QPoint pixel)
    {
        // A right-button release is sent; the pop-up must be visible, and it is closed again so
        // the next call opens it afresh.
        QTest::mouseRelease(MonGraphForm->MonitorPlot, Qt::RightButton, {}, pixel);
        EXPECT_TRUE(MonGraphForm->PopupMenu->isVisible());
        MonGraphForm->PopupMenu->close();
        return {MonGraphForm->MXcoorM->text(), MonGraphForm->MYcoorM->text()};
    }
};

TEST_F(MonitoringWindowsTest, EachNumberEditChecksItsEntryIntoItsTextItsTagAndTheRecord)
{
    struct Case {
        QLineEdit* edit;
        const char* typed;
        const char* shown;
        int tag;
        // A pointer to member, so one loop can check a different record field for each edit.
        int32_t TMonitorParams::*field;
    };
    TMonParForm* f = MonParForm;
    // Cases run in order on the same dialog. An unreadable entry falls back to a fixed default,
    // not to the previous value: "abc" after "1e300" gives 1000, not 1200000. "1e300" is clamped
    // to the 1200 s maximum, while "1e400" overflows a double and counts as unreadable. Seconds
    // are kept in ms, so the period entry "10" is raised to its 20 s minimum and stored as 20000.
    const Case cases[] = {
        {f->MonIntervalEdt, "0,5", " 1,0", 1000, &TMonitorParams::PollIntervalMs},
        {f->MonIntervalEdt, "2.5", " 2,5", 2500, &TMonitorParams::PollIntervalMs},
        {f->MonIntervalEdt, "5000", " 1200,0", 1200000, &TMonitorParams::PollIntervalMs},
        {f->MonIntervalEdt, "1e300", " 1200,0", 1200000, &TMonitorParams::PollIntervalMs},
        {f->MonIntervalEdt, "abc", " 1,0", 1000, &TMonitorParams::PollIntervalMs},
        {f->MonIntervalEdt, "nan", " 1,0", 1000, &TMonitorParams::PollIntervalMs},
        {f->MonIntervalEdt, "1e400", " 1,0", 1000, &TMonitorParams::PollIntervalMs},
        {f->MonNGrfPntEdt, "5", " 20", 20, &TMonitorParams::GraphPointCount},
        {f->MonNGrfPntEdt, "9999", " 2000", 2000, &TMonitorParams::GraphPointCount},
        {f->MonNGrfPntEdt, "x", " 20", 20, &TMonitorParams::GraphPointCount},
        {f->MonDecNumPVEdt, "12", " 12", 12, &TMonitorParams::PvDigits},
        {f->MonDecNumPVEdt, "30", " 25", 25, &TMonitorParams::PvDigits},
        {f->MonDecNumPVEdt, "", " 3", 3, &TMonitorParams::PvDigits},
        {f->MonModeAEdt, "3", " 3", 3, &TMonitorParams::PvChangePercent},
        {f->MonModeAEdt, "0", " 1", 1, &TMonitorParams::PvChangePercent},
        {f->MonModeAEdt, "-5", " 1", 1, &TMonitorParams::PvChangePercent},
        {f->MonModeAEdt, "2000", " 1000", 1000, &TMonitorParams::PvChangePercent},
        {f->MonModeDEdt, "600", " 600", 600000, &TMonitorParams::RecordPeriodMs},
        {f->MonModeDEdt, "10", " 20", 20000, &TMonitorParams::RecordPeriodMs},
        {f->MonModeDEdt, "zz", " 300", 300000, &TMonitorParams::RecordPeriodMs},
        {f->MonModeDEdt, "99999999999", " 300", 300000, &TMonitorParams::RecordPeriodMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.edit->objectName() + " <- " + c.typed).toStdString());
        Enter(c.edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(Tag(c.edit), c.tag);
        // The edit's tag and the record field must both hold the checked value, in ms for both
        // time entries.
        EXPECT_EQ(MonitorParams.*c.field, c.tag);
    }
}

TEST_F(MonitoringWindowsTest, TheRecordsValuesShowInTheDialogAndTheTypedLengthOfThePointCountIsFour)
{
    MonitorParams.GraphPointCount = 2000;
    MonitorParams.RecordPeriodMs = 600000;
    MonitorParams.PollIntervalMs = 1500;
    MonitorParams.WriteAll = false;
    // With WriteAll off and OnPeriod on, the dialog must show the second radio button and enable
    // the period edit.
    MonitorParams.OnPeriod = true;
    MonitorParams.Address = 7;
    MonParForm->ShowParams();
    // The program's text with its leading blank is one longer than may be typed.
    EXPECT_EQ(MonParForm->MonNGrfPntEdt->text(), " 2000");
    EXPECT_EQ(Tag(MonParForm->MonNGrfPntEdt), 2000);
    EXPECT_EQ(MonParForm->MonModeDEdt->text(), " 600");
    EXPECT_EQ(MonParForm->MonIntervalEdt->text(), " 1,5");
    EXPECT_TRUE(MonParForm->MonMode2RBx->isChecked());
    EXPECT_TRUE(MonParForm->MonModeDEdt->isEnabled());
    // Address items run " 0" to " 31" in order, so address 7 selects index 7.
    EXPECT_EQ(MonParForm->MonAdr1CB->currentIndex(), 7);
    EXPECT_EQ(MonitorParams.GraphPointCount, 2000);
    EXPECT_EQ(MonitorParams.Address, 7);

    // Cleared first, so the five keys test only the typed length; the fifth is refused.
    MonParForm->MonNGrfPntEdt->clear();
    QTest::keyClicks(MonParForm->MonNGrfPntEdt, "12345");
    EXPECT_EQ(MonParForm->MonNGrfPntEdt->text(), "1234");
}

TEST_F(MonitoringWindowsTest, StartUpFillsTheListsAndOffersOneWatchedTransmitter)
{
    TMonParForm* f = MonParForm;
    // The four layout captions are consecutive program texts starting at txFirstLayout.
    ASSERT_EQ(f->MonFormatCB->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f->MonFormatCB->itemText(i), ProgramText(txFirstLayout + i));
    EXPECT_EQ(f->MonFormatCB->itemText(3), "Time[hhmmss] DateTime[float]  PV  St_Mess_1  Error  St_Mess_2");
    // All three address lists hold the 32 addresses 0 to 31 and start at address 0.
    for (QComboBox* list : {f->MonAdr1CB, f->MonAdr2CB, f->MonAdr5CB}) {
        ASSERT_EQ(list->count(), 32);
        EXPECT_EQ(list->itemText(0), " 0");
        EXPECT_EQ(list->itemText(31), " 31");
        EXPECT_EQ(list->currentIndex(), 0);
    }
    // Visibility can only be checked once the dialog is shown; only the first address row is
    // offered, and its check box is hidden yet ticked.
    f->show();
    EXPECT_TRUE(f->MonAdr1CB->isVisible());
    EXPECT_TRUE(f->MonAdr1Lbl->isVisible());
    EXPECT_FALSE(f->MonAdr1CBx->isVisible());
    EXPECT_TRUE(f->MonAdr1CBx->isChecked());
    for (QWidget* hidden : {static_cast<QWidget*>(f->MonAdr2CBx), static_cast<QWidget*>(f->MonAdr2CB),
                            static_cast<QWidget*>(f->MonAdr5CBx), static_cast<QWidget*>(f->MonAdr5CB)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_FALSE(f->MonAdr3CBx->isChecked());
    // "Write all Records": the criteria wait.
    EXPECT_FALSE(f->MonModeACBx->isEnabled());
    EXPECT_FALSE(f->MonModeAEdt->isEnabled());
    // The dialog is closed so it stays out of the later tests.
    f->reject();
}

TEST_F(MonitoringWindowsTest, EnterAppliesTheEditWithoutClosingAndEveryWayOutKeepsWhatWasApplied)
{
    TMonParForm* f = MonParForm;
    f->show();
    Enter(f->MonModeAEdt, "25");
    // Return in an edit must not trigger the dialog's default button.
    EXPECT_TRUE(f->isVisible()); // no default button fired
    EXPECT_EQ(MonitorParams.PvChangePercent, 25);

    // Choosing "Write when:" and the criteria go into the record at once.
    f->MonMode2RBx->click();
    EXPECT_TRUE(f->MonModeBCBx->isEnabled());
    EXPECT_FALSE(MonitorParams.WriteAll);
    f->MonModeBCBx->click();
    f->MonModeCCBx->click();
    EXPECT_FALSE(MonitorParams.OnTransmitterError);
    EXPECT_FALSE(MonitorParams.OnCommError);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to stand for the
    // operator's choice.
    f->MonDesOddCB->setCurrentIndex(1);
    emit f->MonDesOddCB->activated(1);
    EXPECT_EQ(MonitorParams.DecSeparator, 1);

    // Esc is Cancel, and closing with no criterion ticked leaves "Write all
    // Records".
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_TRUE(f->MonMode1RBx->isChecked());
    EXPECT_TRUE(MonitorParams.WriteAll);
    EXPECT_EQ(MonitorParams.PvChangePercent, 25);
    EXPECT_EQ(MonitorParams.DecSeparator, 1);

    // With a criterion ticked "Write when:" stays.
    f->show();
    f->MonMode2RBx->click();
    f->MonModeDCBx->click();
    // OK closes with Accepted, and the ticked period criterion keeps "Write when:" selected.
    f->OKBtn->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_FALSE(MonitorParams.WriteAll);
    EXPECT_TRUE(MonitorParams.OnPeriod);
}

TEST_F(MonitoringWindowsTest, TheLogFileBrowseStartsInTheNamesFolderAndTakesANewName)
{
    std::optional<TFileDialogRequest> asked;
    const QString chosen = programFolder_.filePath("new/run.log");
    // The handler records the request and answers with a chosen path instead of showing a dialog.
    const FileDialogHandler previous = SetFileDialogHandler([&](const TFileDialogRequest& request) {
        asked = request;
        return std::optional<QString>(chosen);
    });
    // The surrounding blanks must be trimmed: the folder is kept with its trailing slash and the
    // file name is split off.
    MonParForm->MonLogFileEdt->setText(" /var/log/tavro/old.log ");
    MonParForm->MonLogFileEdt->Browse();
    // The earlier handler is restored before any assertion, so a failing ASSERT cannot leave this
    // one installed.
    SetFileDialogHandler(previous);

    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->save);
    EXPECT_EQ(asked->initialDir, "/var/log/tavro/");
    EXPECT_EQ(asked->fileName, "old.log");
    EXPECT_EQ(asked->filter, QString::fromUtf8("Všechny soubory|*"));
    EXPECT_EQ(MonParForm->MonLogFileEdt->text(), chosen);
    EXPECT_EQ(MonitorParams.LogFileName, chosen);
}

TEST_F(MonitoringWindowsTest, PointSymbolsSetTheSeriesMarkers)
{
    struct Case {
        int item;
        bool visible;
        Tsp_PointKind kind;
        int size;
    };
    // Item 0 hides the markers; its kind is then not checked, but the size of 7 still is.
    const Case cases[] = {
        {1, true, Tsp_PointKind::Cross, 7},     {2, true, Tsp_PointKind::Ellipse, 7},
        {3, true, Tsp_PointKind::Rectangle, 7}, {4, true, Tsp_PointKind::Ellipse, 5},
        {5, true, Tsp_PointKind::Rectangle, 5}, {0, false, Tsp_PointKind::Ellipse, 7},
    };
    Tsp_XYLine* line = MonGraphForm->Monitor_XYLine;
    // Start-up applied the record's symbol (item 2).
    EXPECT_EQ(line->PointKind(), Tsp_PointKind::Ellipse);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        MonParForm->PntSymbCBox->setCurrentIndex(c.item);
        emit MonParForm->PntSymbCBox->activated(c.item);
        EXPECT_EQ(line->PointVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(line->PointKind(), c.kind);
        }
        EXPECT_EQ(line->PointHSize(), c.size);
        EXPECT_EQ(line->PointVSize(), c.size);
        EXPECT_EQ(MonitorParams.GraphPointSymbol, c.item);
    }
    // Any other item: a visible ellipse of 7 pixels.
    const TPointSymbol other = PointSymbolOfItem(9);
    EXPECT_TRUE(other.Visible);
    EXPECT_EQ(other.Kind, Tsp_PointKind::Ellipse);
    EXPECT_EQ(other.Size, 7);
}

TEST_F(MonitoringWindowsTest, ARightClickShowsTheClickedPixelsTimeAndValueWithTheUnit)
{
    TMonitorSeries& series = MainForm->MonitoringCycle->Series();
    series.AddPoint(At(14, 0, 0), 20.0, 200, 0.0, 100.0, 32);
    series.AddPoint(At(14, 10, 0), 21.0, 200, 0.0, 100.0, 32);
    // Pushes the series into the plot line; the line count and both left-axis limits must follow
    // it.
    MainForm->MonitorSeriesChanged();
    MonGraphForm->resize(600, 400);
    MonGraphForm->show();
    Tsp_XYPlot* plot = MonGraphForm->MonitorPlot;
    EXPECT_EQ(MonGraphForm->Monitor_XYLine->Count(), 2);
    EXPECT_EQ(plot->LeftAxis.Min(), series.AxisMin());
    EXPECT_EQ(plot->LeftAxis.Max(), series.AxisMax());

    const QRect field = plot->FieldRect();
    // The bottom-left corner is the first point's time and the axis minimum; Y is printed with
    // "%.8g", given a comma and followed by the unit name.
    EXPECT_EQ(CaptionsAt(field.bottomLeft()),
              QStringList({" X= 14:00:00", LocalizeDecimal(FormatC(" Y= %.8g ", series.AxisMin())) + UnitName(32)}));
    EXPECT_EQ(CaptionsAt(field.topRight()).front(), " X= 14:10:00");
    // Between the points: the pixel's own time, not the nearest point's.
    const int x = qRound(plot->BottomAxis.ValueToPixel(At(14, 5, 30)));
    const QString middle = CaptionsAt(QPoint(x, field.center().y())).front();
    EXPECT_TRUE(middle.startsWith(" X= 14:05:")) << middle.toStdString();
    // The hour has no leading zero and the value uses the fixture's comma.
    EXPECT_EQ(MonGraphXCaption(At(9, 5, 7)), " X= 9:05:07");
    EXPECT_EQ(MonGraphYCaption(21.5, 32), QStringLiteral(" Y= 21,5 ") + UnitName(32));
}

TEST_F(MonitoringWindowsTest, ASinglePointOfNoSpanDrawsAndMapsToFiniteValues)
{
    // A single point with equal axis limits gives both axes zero span, which must still draw and
    // map to finite values.
    MainForm->MonitoringCycle->Series().AddPoint(At(8, 0, 0), 0.0, 200, 0.0, 0.0, 32);
    MainForm->MonitorSeriesChanged();
    MonGraphForm->show();
    Tsp_XYPlot* plot = MonGraphForm->MonitorPlot;
    EXPECT_FALSE(plot->grab().isNull());
    const QRect field = plot->FieldRect();
    EXPECT_TRUE(field.contains(
        QPoint(qRound(plot->BottomAxis.ValueToPixel(At(8, 0, 0))), qRound(plot->LeftAxis.ValueToPixel(0.0)))));
    // Every corner's caption is also checked, so no "nan" text can reach the pop-up.
    for (const QPoint corner : {field.topLeft(), field.bottomRight()}) {
        EXPECT_TRUE(std::isfinite(plot->BottomAxis.PixelToValue(corner.x())));
        EXPECT_TRUE(std::isfinite(plot->LeftAxis.PixelToValue(corner.y())));
        EXPECT_FALSE(CaptionsAt(corner).join(' ').contains("nan", Qt::CaseInsensitive));
    }
}

TEST_F(MonitoringWindowsTest, ThePopUpCopiesTogglesEachGridAndClearsAfterItsQuestion)
{
    MainForm->MonitoringCycle->Series().AddPoint(At(10, 0, 0), 5.0, 200, 0.0, 10.0, 32);
    MainForm->MonitoringCycle->Series().AddPoint(At(10, 0, 2), 6.0, 200, 0.0, 10.0, 32);
    MainForm->MonitorSeriesChanged();
    MonGraphForm->show();
    Tsp_XYPlot* plot = MonGraphForm->MonitorPlot;

    // Cleared first, so the pixmap compared afterwards can only come from this copy.
    QGuiApplication::clipboard()->clear();
    MonGraphForm->MClipBrdCopyPMnu->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->pixmap().size(), plot->grab().size());

    // With the left grid forced off, one trigger must leave the left grid on and the bottom grid
    // off.
    plot->LeftAxis.SetGridVisible(false);
    MonGraphForm->MGridEnableMnu->trigger();
    EXPECT_TRUE(plot->LeftAxis.GridVisible());
    EXPECT_FALSE(plot->BottomAxis.GridVisible());

    MessageBoxScript boxes;
    // Answers are used in order: No keeps both points, then Yes empties both the plot line and the
    // cycle's series.
    boxes.Answer(mrNo).Answer(mrYes);
    MonGraphForm->MGraphClearMnu->trigger();
    EXPECT_EQ(MonGraphForm->Monitor_XYLine->Count(), 2);
    MonGraphForm->MGraphClearMnu->trigger();
    EXPECT_EQ(MonGraphForm->Monitor_XYLine->Count(), 0);
    EXPECT_TRUE(MainForm->MonitoringCycle->Series().Points().isEmpty());
    EXPECT_EQ(boxes.Texts(), QStringList(2, "Do you really want to erase the graph?"));
}

TEST_F(MonitoringWindowsTest, TheGraphWindowKeepsTwoHundredPixelsAndATickPerEightyPixels)
{
    MonGraphForm->show();
    MonGraphForm->resize(800, 400);
    // At 800 × 400 the axes get 10 and 5 ticks, one per 80 pixels; a resize below the minimum
    // holds the window at 200 × 200 with 3 ticks on each axis.
    EXPECT_EQ(MonGraphForm->MonitorPlot->LeftAxis.TicksCount(), 5);
    EXPECT_EQ(MonGraphForm->MonitorPlot->BottomAxis.TicksCount(), 10);
    MonGraphForm->resize(100, 150);
    EXPECT_EQ(MonGraphForm->size(), QSize(200, 200));
    EXPECT_EQ(MonGraphForm->MonitorPlot->LeftAxis.TicksCount(), 3);
    EXPECT_EQ(MonGraphForm->MonitorPlot->BottomAxis.TicksCount(), 3);
    QTest::keyClick(MonGraphForm, Qt::Key_Escape);
    EXPECT_FALSE(MonGraphForm->isVisible());
}

TEST_F(MonitoringWindowsTest, TheMenuItemsActOnlyWhileTheirButtonsAreEnabled)
{
    // With its button disabled, the menu item must not open the window.
    MainForm->MonGraphBtn->setEnabled(false);
    MainForm->MonGrafMnu->trigger();
    EXPECT_FALSE(MonGraphForm->isVisible());
    MainForm->MonGraphBtn->setEnabled(true);
    MainForm->MonGrafMnu->trigger();
    EXPECT_TRUE(MonGraphForm->isVisible());
    EXPECT_FALSE(MonGraphForm->isModal());

    int opened = 0;
    // The zero-delay timer runs inside the modal dialog's event loop, counts the opening if the
    // dialog is the active modal widget, and rejects it; it has to be queued before the trigger,
    // which blocks until the dialog closes.
    const auto closeWhenOpen = [&] {
        QTimer::singleShot(0, [&] {
            if (QApplication::activeModalWidget() == MonParForm)
                ++opened;
            MonParForm->reject();
        });
    };
    MainForm->MonParBtn->setEnabled(false);
    closeWhenOpen();
    MainForm->MonParMnu->trigger();
    // With the button disabled no dialog opens, so the queued timer only runs here, finds nothing
    // modal and leaves the count at 0.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0);
    MainForm->MonParBtn->setEnabled(true);
    // Opening the dialog again keeps a value as it was checked (1,06 s is
    // shown as 1,1 s but kept as 1060 ms).
    Enter(MonParForm->MonIntervalEdt, "1,06");
    closeWhenOpen();
    MainForm->MonParMnu->trigger(); // returns when the dialog closed
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(MonitorParams.PollIntervalMs, 1060);
}

} // namespace
