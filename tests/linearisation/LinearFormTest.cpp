// The linearisation window as the operator meets it: opened from the Input
// page, points typed into its grids, the approximation, OK and Cancel.

#include "editor/EntryChecks.h"
#include "linearisation/GraphForm.h"
#include "linearisation/LinearForm.h"
#include "model/Konverze.h"
#include "platform/Help.h"
#include "support/EditorFixture.h"
#include "support/GridTyping.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

const char* const kErase = "Changes were not saved. Parameters will be erased. Do you really want to close the window?";
const char* const kSaveOffer = "Changes were not saved. Do you want to save parameters to file now?";
const char* const kLinNotApproximated =
    "Attention! There were changes in the table of points for linearization but approximation process was not "
    "carried out. In this case linearization may content wrong data. We recommend doing approximation of the "
    "linearization again. Do you want to approximate now?";
const char* const kOutOfDisplay =
    "Attention! Range of Y-values is out of display range! We recommend changing the display configuration or "
    "changing linearization. Do you want to configure parameters now?";
const char* const kNotResolved = "Cannot resolve the linearization table unless at least 2 points are entered.";

class LinearFormTest : public EditorFixture {
protected:
    static TLinearForm& W() { return *LinearForm; }

    // A configuration of input range `code` on the pages.
    static void ShowRange(uint8_t code)
    {
        ShowDefault(kQ7842L21, kFw195);
        TakeRange(code);
        ShowRecord();
        ASSERT_EQ(TLinearForm::SelectedRangeCode(), code);
    }

    static QString Cell(QTableWidget* grid, int row, int column)
    {
        return grid->item(row - 1, column - 1)->text().trimmed();
    }
    static void TypePoints(QTableWidget* grid, const std::vector<std::pair<QString, QString>>& points)
    {
        int row = 1;
        for (const auto& [x, y] : points) {
            TypeInCell(grid, row, 1, x);
            TypeInCell(grid, row, 2, y);
            ++row;
        }
    }
    // The Input page's button, with `whileOpen` run inside the window's
    // modal loop.
    static void Open(std::function<void()> whileOpen)
    {
        QTimer::singleShot(0, LinearForm, std::move(whileOpen));
        F().LinearBtnClick(F().LinearBtn);
    }
    // Keys as the operator types them, each to the window, which hands it to
    // its focused widget; a tab moves on to the next cell.
    static void TypeKeys(const char* keys)
    {
        QWindow* window = W().windowHandle();
        for (const char* key = keys; *key; ++key) {
            if (*key == '\t')
                QTest::keyClick(window, Qt::Key_Tab);
            else
                QTest::keyClick(window, *key);
            QCoreApplication::processEvents();
        }
    }
    // The window the program's keyboard goes to; nullptr: to another
    // program. On a desktop the window system decides it; the offscreen
    // platform keeps it on the last window shown.
    static void SetActiveWindow(QWidget* window)
    {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(window);
        QT_WARNING_POP
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), window);
    }
    // The next graph window closes as soon as it is open.
    static void CloseGraphWhenShown()
    {
        QTimer::singleShot(0, GraphForm, [] { GraphForm->reject(); });
    }
};

TEST_F(LinearFormTest, PagesAndMenuItemsFollowTheRange)
{
    struct Case {
        uint8_t code;
        bool cj, rtd;
    } cases[] = {{95, true, false}, {91, false, true}, {92, false, true}, {94, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ShowRange(c.code);
        Open([] {
            EXPECT_EQ(W().LinearPageCtrl->currentWidget(), W().LinearTab);
            EXPECT_FALSE(W().ZacXEdt->isEnabled());
            EXPECT_FALSE(W().KonXEdt->isEnabled());
            W().StornoBtnClick();
        });
        EXPECT_EQ(W().LinearPageCtrl->isTabVisible(W().LinearPageCtrl->indexOf(W().KompenzTab)), c.cj);
        EXPECT_EQ(W().LinearPageCtrl->isTabVisible(W().LinearPageCtrl->indexOf(W().RkoefTab)), c.rtd);
        EXPECT_EQ(W().EdtKPMnu->isVisible(), c.cj);
        EXPECT_EQ(W().PrepKPolnMnu->isVisible(), c.cj);
        EXPECT_EQ(W().EntRkoefMnu->isVisible(), c.rtd);
        EXPECT_TRUE(W().PrepLinPolnMnu->isVisible());
    }
}

// Pick R91, type five points, approximate, close the graph window, OK.
TEST_F(LinearFormTest, FiveTypedPointsApproximatedAreTakenBackOnOk)
{
    ShowRange(91);
    ConfigRecord.Comp1Level = 900; // outside the new span
    const int undoBefore = ConfigUndoCount;
    MessageBoxScript boxes;
    boxes.Answer(mrNo); // the save offer
    Open([] {
        TypePoints(W().LnTStrGrd, {{"0", "1"}, {"100", "201"}, {"200", "401"}, {"300", "601"}, {"400", "801"}});
        EXPECT_EQ(LinChanged, 1);
        EXPECT_EQ(LinTableEdited, 1);
        CloseGraphWhenShown();
        W().LnT2GrafPointsBtn->click();
        EXPECT_EQ(LinTableEdited, 0);
        W().OKBtn->click();
    });
    EXPECT_EQ(boxes.Texts(), QStringList{kSaveOffer});
    for (int s = 1; s <= 8; ++s) {
        EXPECT_NEAR(ConfigRecord.LinCoef[0][s], 1, 1e-6);
        EXPECT_NEAR(ConfigRecord.LinCoef[1][s], 2, 1e-9);
    }
    EXPECT_NEAR(ConfigRecord.LinCoef[2][0], 400, 1e-9);
    EXPECT_EQ(UnsavedChanges, 1);
    EXPECT_TRUE(IsWithinLinYRange(ConfigRecord.Comp1Level));
    EXPECT_TRUE(IsWithinLinYRange(ConfigRecord.Comp2Level));
    EXPECT_EQ(ConfigUndoCount, undoBefore + 1);
    EXPECT_EQ(PoleLnTb.Count, 5);
}

// Values typed as soon as the window opens, with no click first, land in
// the first row and on: the grid the window shows has the keyboard on its
// first cell at every opening, whatever was last focused. Each key goes to
// the window, which hands it to its focused widget.
TEST_F(LinearFormTest, TypingRightAfterTheWindowOpensFillsTheGridFromItsFirstCell)
{
    const char* const typed[] = {"0", "0", "100", "98", "200", "202"};
    auto typeAndCheck = [&](QTableWidget* grid) {
        QTest::qWait(0);
        TypeKeys("0\t0\t100\t98\t200\t202\t");
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 2; ++column)
                EXPECT_EQ(Cell(grid, row, column).toStdString(), typed[2 * (row - 1) + column - 1])
                    << "row " << row << ", column " << column;
        EXPECT_EQ(Cell(grid, 4, 1).toStdString(), "");
        // The next opening starts from the first cell again, not from where
        // this one left the focus.
        grid->setCurrentCell(5, 1);
        W().OKBtn->setFocus();
        W().ClearBodyLinMnuClick(nullptr);
        W().ClearBodyKPolnMnuClick(nullptr);
        LinChanged = 0;
        W().StornoBtnClick();
    };

    // The Input page's button opens it on the linearisation page.
    ShowRange(95);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        Open([&] { typeAndCheck(W().LnTStrGrd); });
    }
    // Shown on the cold-junction page, its grid has the keyboard.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        W().LinearPageCtrl->ShowPage(W().KompenzTab);
        QTimer::singleShot(0, LinearForm, [&] { typeAndCheck(W().KPStrGrd); });
        W().GoToFirstCells();
        W().exec();
    }
}

// A window minimised and restored while points are typed keeps the
// operator's place: the cell being typed stays open with what it holds and
// the caret at its end, the typing goes on from the current cell, and no
// point typed before is overwritten. On a desktop the program loses the
// keyboard while its window is minimised or another program's window is in
// front; the offscreen platform never takes it, so the test does.
TEST_F(LinearFormTest, TypingGoesOnFromTheCurrentCellAfterTheWindowIsRestored)
{
    auto minimiseAndRestore = [] {
        W().showMinimized();
        QCoreApplication::processEvents();
        ASSERT_TRUE(W().isMinimized());
        SetActiveWindow(nullptr);
        W().showNormal();
        SetActiveWindow(&W());
        ASSERT_FALSE(W().isMinimized());
    };
    ShowRange(95);
    Open([&] {
        QTest::qWait(0);
        TypeKeys("0\t0\t10");
        minimiseAndRestore();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_TRUE(editor && W().LnTStrGrd->isAncestorOf(editor)) << "the cell's editor has the keyboard";
        if (editor) {
            EXPECT_EQ(editor->text(), "10");
            EXPECT_EQ(editor->cursorPosition(), 2);
            EXPECT_FALSE(editor->hasSelectedText());
        }
        TypeKeys("0\t98\t");
        minimiseAndRestore();
        TypeKeys("200\t202\t");
        const char* const expected[3][2] = {{"0", "0"}, {"100", "98"}, {"200", "202"}};
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 2; ++column)
                EXPECT_EQ(Cell(W().LnTStrGrd, row, column).toStdString(), expected[row - 1][column - 1])
                    << "row " << row << ", column " << column;
        EXPECT_EQ(Cell(W().LnTStrGrd, 4, 1).toStdString(), "");
        LinChanged = 0;
        W().StornoBtnClick();
    });
}

TEST_F(LinearFormTest, OkWithoutAnEditChangesNothingAndPushesNoUndo)
{
    ShowRange(91);
    const TConfigRecord before = ConfigRecord;
    MessageBoxScript none;
    Open([] { W().OKBtn->click(); });
    EXPECT_TRUE(ConfigRecord == before);
    EXPECT_EQ(UnsavedChanges, 0);
    EXPECT_EQ(ConfigUndoCount, 0);
}

TEST_F(LinearFormTest, CancelAfterAnEditAsksAndNoReturnsWithTheRowsIntact)
{
    ShowRange(91);
    const TConfigRecord before = ConfigRecord;
    MessageBoxScript boxes;
    boxes.Answer(mrNo, [] {
        QTimer::singleShot(0, LinearForm, [] {
            EXPECT_EQ(Cell(W().LnTStrGrd, 1, 1), "10");
            EXPECT_EQ(Cell(W().LnTStrGrd, 1, 2), "20");
            QTest::keyClick(LinearForm, Qt::Key_Escape);
        });
    });
    boxes.Answer(mrYes);
    Open([] {
        TypePoints(W().LnTStrGrd, {{"10", "20"}});
        W().StornoBtnClick();
    });
    EXPECT_EQ(boxes.Texts(), (QStringList{kErase, kErase}));
    EXPECT_TRUE(ConfigRecord == before);
    EXPECT_EQ(UnsavedChanges, 0);
    EXPECT_EQ(PoleLnTb.Count, 0);
    EXPECT_EQ(Cell(W().LnTStrGrd, 1, 1), "");
}

// Cancel clicked with the mouse takes the keyboard to the button; after a
// No to the erase question it is back in the grid, on the cell the operator
// was at, so the next value typed lands there.
TEST_F(LinearFormTest, NoToTheEraseQuestionGivesTheKeyboardBackToTheGrid)
{
    auto clickCancel = [] {
        QTest::mouseClick(W().StornoBtn, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    ShowRange(95);
    MessageBoxScript boxes;
    boxes.Answer(mrNo, [&] {
        EXPECT_EQ(W().focusWidget(), W().StornoBtn);
        QTimer::singleShot(0, LinearForm, [&] {
            QTest::qWait(0);
            EXPECT_EQ(QApplication::focusWidget(), W().LnTStrGrd);
            EXPECT_EQ(W().LnTStrGrd->currentIndex(), W().LnTStrGrd->model()->index(1, 0));
            TypeKeys("30\t");
            EXPECT_EQ(Cell(W().LnTStrGrd, 2, 1), "30");
            EXPECT_EQ(Cell(W().LnTStrGrd, 1, 1), "10");
            clickCancel();
        });
    });
    boxes.Answer(mrYes);
    Open([&] {
        QTest::qWait(0);
        TypeKeys("10\t20\t");
        clickCancel();
    });
    EXPECT_EQ(boxes.Texts(), (QStringList{kErase, kErase}));
}

// A window closed while another program has the keyboard leaves no cell
// editor open behind it: what it held goes with the cancelled edit.
TEST_F(LinearFormTest, ClosedWhileAnotherProgramHasTheKeyboardLeavesNoEditorOpen)
{
    ShowRange(95);
    MessageBoxScript boxes;
    boxes.Answer(mrYes);
    Open([&] {
        QTest::qWait(0);
        TypeKeys("0\t0\t10");
        SetActiveWindow(nullptr);
        W().StornoBtnClick();
    });
    EXPECT_EQ(boxes.Texts(), QStringList{kErase});
    Open([] {
        QTest::qWait(0);
        EXPECT_EQ(W().LnTStrGrd->findChild<QLineEdit*>(), nullptr);
        EXPECT_EQ(Cell(W().LnTStrGrd, 2, 1), "");
        TypeKeys("5\t");
        EXPECT_EQ(Cell(W().LnTStrGrd, 1, 1), "5");
        EXPECT_EQ(Cell(W().LnTStrGrd, 2, 1), "");
        LinChanged = 0;
        W().StornoBtnClick();
    });
}

TEST_F(LinearFormTest, OkChecksRunInOrderAndYesStops)
{
    ShowRange(91);
    LinPom.RtdOffered = 1;
    struct Case {
        const char* name;
        uint8_t linEdited, changed;
        int points;
        double startY, endY;
        uint8_t places;
        std::vector<int> answers;
        QStringList texts;
        bool accepted;
    } cases[] = {
        {"pending approximation, Yes runs it and stays",
         1,
         0,
         0,
         0,
         100,
         0,
         {mrYes, mrOk},
         {kLinNotApproximated, kNotResolved},
         false},
        {"pending approximation, No goes on", 1, 0, 0, 0, 100, 0, {mrNo}, {kLinNotApproximated}, true},
        {"exactly the display limit passes", 0, 0, 0, -9999.5, 9999.5, 0, {}, {}, true},
        {"just above it warns, Yes stays", 0, 0, 0, 0, 9999.6, 0, {mrYes}, {kOutOfDisplay}, false},
        {"two decimal places, limit 99.995", 0, 0, 0, 0, 99.996, 2, {mrNo}, {kOutOfDisplay}, true},
        {"a falling span counts from its smaller end", 0, 0, 0, 150, 0, 2, {mrNo}, {kOutOfDisplay}, true},
        {"changes with points offer the save", 0, 1, 3, 0, 100, 0, {mrNo}, {kSaveOffer}, true},
        {"changes without points close", 0, 1, 0, 0, 100, 0, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinTableEdited = c.linEdited;
        LinChanged = c.changed;
        CjTableEdited = RtdConstEdited = 0;
        PoleLnTb.Count = c.points;
        PoleKPoln.Count = 0;
        LinPom.LinCoef[1][0] = c.startY;
        LinPom.LinCoef[0][0] = c.endY;
        LinPom.Flags = c.places;
        MessageBoxScript boxes;
        for (int answer : c.answers)
            boxes.Answer(answer);
        W().setResult(0);
        W().OKBtnClick();
        EXPECT_EQ(boxes.Texts(), c.texts);
        EXPECT_EQ(W().result() == QDialog::Accepted, c.accepted);
    }
}

TEST_F(LinearFormTest, CombosMarkAChangeOnlyForAnotherItem)
{
    ShowRange(91);
    LinPom.Flags = 0x80 | 3; // shown as two places
    W().LinPom2LnTTab(false);
    EXPECT_EQ(W().UsrLinDesPntCB->currentIndex(), 2);
    for (QComboBox* combo : {W().JednCB, W().UsrLinDesPntCB, W().KPJednCB}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        LinChanged = 0;
        emit combo->activated(combo->currentIndex());
        EXPECT_EQ(LinChanged, 0);
        const int other = combo->currentIndex() == 1 ? 0 : 1;
        combo->setCurrentIndex(other);
        emit combo->activated(other);
        EXPECT_EQ(LinChanged, 1);
        EXPECT_EQ(Tag(combo), other);
    }
    // One place: scale 10, the other Flags bits kept.
    EXPECT_EQ(LinPom.Flags, 0x81);
    EXPECT_EQ(LinPom.DisplayScale, 10.0);
    W().UsrLinDesPntCB->setCurrentIndex(2);
    emit W().UsrLinDesPntCB->activated(2);
    EXPECT_EQ(LinPom.Flags, 0x82);
    EXPECT_EQ(LinPom.DisplayScale, 100.0);
}

TEST_F(LinearFormTest, DefaultEmptiesBothTablesWithoutAQuestionOrAFlag)
{
    ShowRange(95);
    PoleLnTb.Count = 3;
    PoleKPoln.Count = 3;
    W().PoleLnTb2StrGrd();
    LinPom.UnitCode = 5;
    MessageBoxScript none;
    W().SetDefaultKPMnu->trigger();
    EXPECT_EQ(PoleLnTb.Count, 0);
    EXPECT_EQ(PoleKPoln.Count, 0);
    EXPECT_EQ(Cell(W().LnTStrGrd, 1, 1), "");
    EXPECT_EQ(LinPom.UnitCode, 0);
    EXPECT_EQ(LinChanged, 0);
}

TEST_F(LinearFormTest, LinearisationGridParse)
{
    ShowRange(91);
    W().show();
    QTableWidget* g = W().LnTStrGrd;
    const double spanEnd = ToDisplayUnitsOfRange(TLinearForm::SelectedRangeIndex(), StdTableEndX(91));
    // Rows 1, 3 and 7, one with a comma, one without Y, a Y without X.
    TypeInCell(g, 1, 1, "300");
    TypeInCell(g, 1, 2, "12,5");
    TypeInCell(g, 3, 1, "100");
    TypeInCell(g, 5, 2, "77");
    TypeInCell(g, 7, 1, "200");
    TypeInCell(g, 7, 2, "3");
    ASSERT_EQ(Tag(g), 1);
    EXPECT_FALSE(W().StrGrd2PoleLnTb());
    ASSERT_EQ(PoleLnTb.Count, 3);
    EXPECT_EQ(PoleLnTb.X[0], 100);
    EXPECT_EQ(PoleLnTb.Y[0], 0);
    EXPECT_EQ(PoleLnTb.X[2], 300);
    EXPECT_EQ(PoleLnTb.Y[2], 12.5);
    // Up to 4 points: the factory X span; the Y span with its 1 % margin.
    EXPECT_EQ(LinPom.LinCoef[2][0], StdTableEndX(91));
    EXPECT_NEAR(LinPom.LinCoef[1][0], -0.125, 1e-12);
    EXPECT_NEAR(LinPom.LinCoef[0][0], 12.625, 1e-12);
    EXPECT_EQ(Tag(g), 0);

    W().PoleLnTb2StrGrd();
    TypeInCell(g, 4, 1, QString::number(spanEnd, 'g', 17));
    EXPECT_FALSE(W().StrGrd2PoleLnTb());
    TypeInCell(g, 2, 1, QString::number(spanEnd * 1.001, 'g', 17));
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    EXPECT_TRUE(W().StrGrd2PoleLnTb());
    EXPECT_EQ(boxes.Texts(), QStringList{"Incorrect format of the value in row n.2 and column n.1, please correct."});
    EXPECT_EQ(PoleLnTb.Count, 0);
    EXPECT_EQ(Tag(g), 1);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(Cell(g, 2, 1), QString::number(spanEnd * 1.001, 'g', 17));
}

TEST_F(LinearFormTest, LeavingTheLinearisationGridRewritesItSorted)
{
    ShowRange(91);
    W().show();
    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    QTableWidget* g = W().LnTStrGrd;
    g->setFocus();
    TypeInCell(g, 1, 1, "300");
    TypeInCell(g, 3, 1, "100");
    ASSERT_EQ(Tag(g), 1);
    W().UsrLinDesPntCB->setFocus();
    EXPECT_EQ(Tag(g), 0);
    EXPECT_EQ(Cell(g, 1, 1), "100");
    EXPECT_EQ(Cell(g, 2, 1), "300");
    EXPECT_EQ(Cell(g, 3, 1), "");
}

TEST_F(LinearFormTest, ColdJunctionGridInDegreesAndOhm)
{
    ShowRange(95);
    W().show();
    QTableWidget* g = W().KPStrGrd;
    W().LinPom2KPTab(false);
    // A typed -55 degC shows as -55 and parses again.
    TypeInCell(g, 1, 1, "-55");
    TypeInCell(g, 1, 2, "2.5");
    TypeInCell(g, 2, 1, "155");
    ASSERT_FALSE(W().StrGrd2PoleKPoln());
    EXPECT_EQ(PoleKPoln.Y[0], 0.0025);
    W().PoleKPoln2StrGrd();
    EXPECT_EQ(Cell(g, 1, 1), "-55");
    EXPECT_EQ(Cell(g, 1, 2), "2.5");
    SetTag(g, 1);
    EXPECT_FALSE(W().StrGrd2PoleKPoln());

    struct Case {
        int unit;
        const char* x;
        const char* text;
    } cases[] = {
        {0, "-55.1", "Value in row n.3 and column n.1 is out of range < -55, 155 > \u00B0C, please correct."},
        {1, "783.25", "Value in row n.3 and column n.1 is out of range < 783.2553, 1591.9122 > Ohm, please correct."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        LinPom.CjXUnit = uint8_t(c.unit);
        W().ClearBodyKPolnMnuClick(nullptr);
        TypeInCell(g, 3, 1, c.x);
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        EXPECT_TRUE(W().StrGrd2PoleKPoln());
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.text)});
    }
}

// Cold-junction points that all lie on one resistance give no slope: at
// every count the approximation refuses them as it refuses fewer than two,
// the polynomial stays as it was and the graph window does not open.
TEST_F(LinearFormTest, ColdJunctionPointsOnOneResistanceAreRefusedAtEveryCount)
{
    ShowRange(95);
    W().show();
    LinPom.CjXUnit = 1; // ohm
    W().LinPom2KPTab(false);
    for (int n : {2, 3, 4, 6}) {
        SCOPED_TRACE(n);
        W().ClearBodyKPolnMnuClick(nullptr);
        for (int row = 1; row <= n; ++row) {
            TypeInCell(W().KPStrGrd, row, 1, "1000");
            TypeInCell(W().KPStrGrd, row, 2, QString::number(row));
        }
        const double before[4] = {-6.1e-3, 2.6e-7, 7.7e-9, -1.8e-12};
        std::copy(before, before + 4, LinPom.CjPoly);
        bool graphShown = false;
        QTimer::singleShot(0, GraphForm, [&] {
            graphShown = GraphForm->isVisible();
            if (graphShown)
                GraphForm->reject();
        });
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        W().KP2GrafPointsBtn->click();
        EXPECT_EQ(boxes.Texts(),
                  QStringList{"Cannot resolve the compensating table unless at least 2 points are entered."});
        EXPECT_EQ(PoleKPoln.Count, n);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(LinPom.CjPoly[k], before[k]) << "degree " << k;
        EXPECT_EQ(CjTableEdited, 1) << "still to be approximated";
        EXPECT_EQ(GraphForm->sp_XYLine3->Count(), 0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(graphShown);
    }
}

// The cold-junction plot shows every point of its table, whatever their
// millivolts: its value axis is not left at 0 .. 1.
TEST_F(LinearFormTest, ColdJunctionPlotSpansItsPoints)
{
    ShowRange(95);
    W().show();
    W().LinPom2KPTab(false);
    TypePoints(W().KPStrGrd, {{"-20", "-0.778"}, {"0", "0"}, {"50", "2.023"}, {"140", "5.735"}});
    ASSERT_FALSE(W().StrGrd2PoleKPoln());
    W().LinPom2KPTab(false);
    const Tsp_XYLine& line = *W().KPoln_XYLine;
    ASSERT_EQ(line.Count(), 4);
    const Tsp_Axis& axis = W().KPoln_XYPlot->LeftAxis;
    EXPECT_LE(axis.DrawnMin(), -0.778);
    EXPECT_GE(axis.DrawnMax(), 5.735);
}

TEST_F(LinearFormTest, RefusedColdJunctionRowsSurviveAPageAndAUnitChange)
{
    ShowRange(95);
    W().show();
    QTableWidget* g = W().KPStrGrd;
    W().LinPom2KPTab(false);
    TypeInCell(g, 1, 1, "20");
    TypeInCell(g, 2, 1, "-60");
    {
        MessageBoxScript boxes;
        boxes.Answer(mrOk);
        EXPECT_TRUE(W().StrGrd2PoleKPoln());
    }
    W().EdtLnTMnu->trigger();
    W().EdtKPMnu->trigger();
    EXPECT_EQ(Cell(g, 2, 1), "-60");
    // The unit change parses in the old unit first; refused, it is undone.
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    W().KPJednCB->setCurrentIndex(1);
    emit W().KPJednCB->activated(1);
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(W().KPJednCB->currentIndex(), 0);
    EXPECT_EQ(LinPom.CjXUnit, 0);
    EXPECT_EQ(Cell(g, 1, 1), "20");
    EXPECT_EQ(Cell(g, 2, 1), "-60");
}

// 4 typed points and 1 added at X 50 .. 250 on y = 2x + 1: the extent is
// the table's and OK asks for the approximation.
TEST_F(LinearFormTest, AnAddedPointMarksTheTableAndTheFitSpansIt)
{
    ShowRange(91);
    W().show();
    TypePoints(W().LnTStrGrd, {{"50", "101"}, {"100", "201"}, {"150", "301"}, {"200", "401"}});
    ASSERT_FALSE(W().StrGrd2PoleLnTb());
    LinChanged = LinTableEdited = 0;
    ClickX = 250;
    ClickY = 501;
    W().AddPointPMnuClick();
    EXPECT_EQ(LinChanged, 1);
    EXPECT_EQ(LinTableEdited, 1);
    EXPECT_EQ(PoleLnTb.Count, 5);
    EXPECT_NEAR(LinPom.LinCoef[3][0], 50, 1e-9);
    EXPECT_NEAR(LinPom.LinCoef[2][0], 250, 1e-9);
    CloseGraphWhenShown();
    W().PrepLinPolnMnuClick();
    for (int s = 1; s <= 8; ++s) {
        EXPECT_NEAR(LinPom.LinCoef[0][s], 1, 1e-6);
        EXPECT_NEAR(LinPom.LinCoef[1][s], 2, 1e-9);
        EXPECT_NEAR(LinPom.LinCoef[2][s], 0, 1e-9);
    }
    EXPECT_NEAR(LinPom.LinCoef[1][0], 97.0505, 1e-9);
    EXPECT_NEAR(LinPom.LinCoef[0][0], 504.9995, 1e-9);
}

TEST_F(LinearFormTest, ClearTableButtonAsksAndTheMenuItemDoesNot)
{
    ShowRange(91);
    PoleLnTb.Count = 2;
    {
        MessageBoxScript boxes;
        boxes.Answer(mrNo);
        W().ClearBodyLnTBtn->click();
        EXPECT_EQ(boxes.Texts(), QStringList{"Do you really want to clear the table of linearization points?"});
        EXPECT_EQ(PoleLnTb.Count, 2);
    }
    MessageBoxScript none;
    W().ClearBodyLinMnu->trigger();
    EXPECT_EQ(PoleLnTb.Count, 0);
}

TEST_F(LinearFormTest, ARangeChangeEmptiesTheGridsAndPlots)
{
    ShowRange(91);
    PoleLnTb.Count = 1;
    PoleLnTb.X[0] = 100;
    W().PoleLnTb2StrGrd();
    ASSERT_EQ(W().Lin_XYLine->Count(), 1);
    MessageBoxScript boxes;
    boxes.Answer(mrOk);
    F().ZaklRozsahCB->setCurrentIndex(F().ZaklRozsahCB->findText(" R92 ", Qt::MatchContains));
    F().ZaklRozsahCBChange(F().ZaklRozsahCB);
    EXPECT_EQ(PoleLnTb.Count, 0);
    EXPECT_EQ(Cell(W().LnTStrGrd, 1, 1), "");
    EXPECT_EQ(W().Lin_XYLine->Count(), 0);
}

} // namespace

// F1 in the window, in one of its menus and in the graph window asks the
// program's help for the context of what has the focus.
TEST_F(LinearFormTest, F1AsksForTheContextOfTheWindowItsMenuOrTheGraph)
{
    std::vector<THelpRequest> requests;
    SetHelpHandler([&](const THelpRequest& request) { requests.push_back(request); });
    ShowRange(91);
    Open([] {
        QTest::keyClick(W().LnTStrGrd, Qt::Key_F1);
        QTest::keyClick(W().FileMnu, Qt::Key_F1);
        W().HelpIdxMnu->trigger();
        QTimer::singleShot(0, GraphForm, [] {
            QTest::keyClick(GraphForm, Qt::Key_F1);
            GraphForm->reject();
        });
        GraphForm->exec();
        W().StornoBtnClick();
    });
    SetHelpHandler({});
    ASSERT_EQ(requests.size(), size_t(4));
    EXPECT_EQ(requests[0].context, hcLinearisation);
    EXPECT_EQ(requests[1].context, hcLinearisationFile);
    EXPECT_EQ(requests[2].command, THelpCommand::Index);
    EXPECT_EQ(requests[3].context, hcGraph);
}
