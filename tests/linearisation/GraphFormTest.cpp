// The approximation graph as the linearisation window opens it: after an
// approximation and for the stored curve, the error graph and back, and the
// linearisation window's pop-up menu offered from a right click.

#include "editor/EntryChecks.h"
#include "linearisation/GraphForm.h"
#include "linearisation/LinearForm.h"
#include "model/Konverze.h"
#include "platform/XYPlot.h"
#include "support/EditorFixture.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Eleven millivolt values, one for each 20 °C step from -50 to 150 that SetTypeKTable pairs them
// with.
const double kTypeKmV[] = {-1.889, -1.156, -0.392, 0.397, 1.203, 2.023, 2.851, 3.682, 4.509, 5.328, 6.138};

// W() and G() reach the linearisation and graph windows the fixture keeps in LinearForm and
// GraphForm, so each lambda can use them without capturing anything.
class GraphFormTest : public EditorFixture {
protected:
    static TLinearForm& W() { return *LinearForm; }
    static TGraphForm& G() { return *GraphForm; }

    // Opens the default record, selects the range by its code and shows it. An ASSERT here returns
    // only from this helper, so the calling test carries on after a failure.
    static void ShowRange(uint8_t code)
    {
        ShowDefault(kQ7842L21, kFw195);
        TakeRange(code);
        ShowRecord();
        ASSERT_EQ(TLinearForm::SelectedRangeCode(), code);
    }
    // Writes straight into the global PoleLnTb that the linearisation window approximates from,
    // setting Count before the points.
    static void SetLinTable(const std::vector<std::pair<double, double>>& points)
    {
        PoleLnTb.Count = int(points.size());
        for (int i = 0; i < PoleLnTb.Count; ++i) {
            PoleLnTb.X[i] = points[i].first;
            PoleLnTb.Y[i] = points[i].second;
        }
    }
    // X is the Pt1000 resistance of -50, -30, …, 150 °C, and Y is the value in millivolts divided
    // by 1000. For example, i = 4 gives the resistance at 30 °C and 0.001203.
    static void SetTypeKTable()
    {
        PoleKPoln.Count = 11;
        for (int i = 0; i < 11; ++i) {
            PoleKPoln.X[i] = Pt1000Resistance(-50.0 + 20 * i);
            PoleKPoln.Y[i] = kTypeKmV[i] / 1000;
        }
    }
    // Runs `command` of the linearisation window; `inGraph` runs inside the
    // graph window's modal loop, which it must end.
    static void WithGraph(const std::function<void()>& command, std::function<void()> inGraph)
    {
        bool ran = false;
        // The zero-delay timer is queued before `command` runs, so it fires only once the graph
        // window's modal loop processes events. With GraphForm as its context, it is dropped if
        // that object is gone.
        QTimer::singleShot(0, GraphForm, [&ran, inGraph = std::move(inGraph)] {
            ran = true;
            inGraph();
            // `inGraph` may already have closed the window itself, as the Escape key does below;
            // reject() is then skipped.
            if (GraphForm->isVisible())
                GraphForm->reject();
        });
        command();
        // Still false when `command` returned without ever entering the graph window's loop.
        EXPECT_TRUE(ran);
    }
};

TEST_F(GraphFormTest, CurveAndPointsInBothModes)
{
    ShowRange(91);
    SetLinTable({{0, 1}, {100, 201}, {200, 401}, {300, 601}, {400, 801}});
    WithGraph([] { W().PrepLinPolnMnuClick(); },
              [] {
                  EXPECT_EQ(G().windowTitle(), " Approximation Graph");
                  EXPECT_TRUE(G().ErrRegrBtn->isVisible());
                  EXPECT_TRUE(G().MinErrLbl->isVisible());
                  // Series 1 holds the table points, series 3 the error at each point (filled but
                  // hidden until error mode), and series 2 the approximating curve.
                  EXPECT_TRUE(G().sp_XYLine1->Active());
                  EXPECT_EQ(G().sp_XYLine1->Count(), 5);
                  EXPECT_EQ(G().sp_XYLine3->Count(), 5);
                  EXPECT_FALSE(G().sp_XYLine3->Active());
                  // Eight segments of 81 points: each inner boundary twice.
                  ASSERT_EQ(G().sp_XYLine2->Count(), 648);
                  // Index 80 ends the first segment at 0 + 400/8 = 50, and index 81 starts the
                  // second segment at the same X.
                  EXPECT_DOUBLE_EQ(G().sp_XYLine2->XValue(80), 50);
                  EXPECT_DOUBLE_EQ(G().sp_XYLine2->XValue(81), 50);
                  EXPECT_DOUBLE_EQ(G().sp_XYLine2->XValue(647), 400);
                  // The five points lie on y = 2x + 1, so the curve ends at 2·400 + 1 = 801.
                  EXPECT_NEAR(G().sp_XYLine2->YValue(647), 801, 1e-6);
                  EXPECT_EQ(G().XAxeLbl->text(), "X Axis:  < 0 ; 400 >  [Ohm]");
              });

    // The stored curve alone, under the opener's caption.
    WithGraph([] { W().ZobrLinPolnMnuClick(); },
              [] {
                  EXPECT_EQ(G().windowTitle(), " Linearization Graph");
                  EXPECT_FALSE(G().ErrRegrBtn->isVisible());
                  EXPECT_FALSE(G().MinErrLbl->isVisible());
                  // Only the stored curve is drawn: the point and error series are empty and
                  // inactive, and the error controls are hidden.
                  EXPECT_FALSE(G().sp_XYLine1->Active());
                  EXPECT_EQ(G().sp_XYLine1->Count(), 0);
                  EXPECT_EQ(G().sp_XYLine3->Count(), 0);
                  EXPECT_EQ(G().sp_XYLine2->Count(), 648);
              });

    ShowRange(95);
    SetTypeKTable();
    for (int unit : {0, 1}) {
        SCOPED_TRACE(unit);
        W().KPJednCB->setCurrentIndex(unit); // the page change takes the unit from the list
        WithGraph([] { W().PrepKPolnMnuClick(); },
                  [unit] {
                      // The cold-junction curve has 641 points in either unit; only the X of the
                      // table points changes.
                      EXPECT_EQ(G().sp_XYLine2->Count(), 641);
                      ASSERT_EQ(G().sp_XYLine1->Count(), 11);
                      // The typed temperature comes back exactly from the resistance.
                      EXPECT_NEAR(G().sp_XYLine1->XValue(4), unit == 0 ? 30.0 : Pt1000Resistance(30), 1e-9);
                      // The table stores kTypeKmV[4] / 1000, and the graph shows it back as 1.203.
                      EXPECT_DOUBLE_EQ(G().sp_XYLine1->YValue(4), 1.203);
                      // The X span runs from row 0 (-50) to row 10 (-50 + 20·10 = 150). In
                      // resistance mode the bounds are the converted resistances, formatted by
                      // MessageNumberG with 5.
                      EXPECT_EQ(G().XAxeLbl->text(), unit == 0 ? QStringLiteral("X Axis:  < -50 ; 150 >  [\u00B0C]")
                                                               : QStringLiteral("X Axis:  < %1 ; %2 >  [Ohm]")
                                                                     .arg(MessageNumberG(Pt1000Resistance(-50), 5),
                                                                          MessageNumberG(Pt1000Resistance(150), 5)));
                  });
        // The stored cold-junction curve alone: no point series and the caption of this opener.
        WithGraph([] { W().ZobrKPolnMnuClick(); },
                  [] {
                      EXPECT_EQ(G().windowTitle(), " Cold Junction Compensation Graph");
                      EXPECT_EQ(G().sp_XYLine1->Count(), 0);
                      EXPECT_EQ(G().sp_XYLine2->Count(), 641);
                  });
    }
}

TEST_F(GraphFormTest, ErrorGraphAndBackOnTheColdJunction)
{
    ShowRange(95);
    SetTypeKTable();
    // Set directly, so the graph reads the table's X as degrees.
    LinPom.CjXUnit = 0;
    WithGraph(
        [] { W().PrepKPolnMnuClick(); },
        [] {
            const QString yAxis = G().YAxeLbl->text();
            // The bounds are not checked here, only that the Y axis is labelled in mV; the whole
            // text is kept for the comparison after switching back.
            EXPECT_TRUE(yAxis.startsWith("Y Axis:  < ") && yAxis.endsWith(" >  [mV]")) << yAxis.toStdString();
            EXPECT_EQ(G().MaxErrLbl->toolTip(),
                      " By clicking on value you can display coordinates of point, where this error was found. ");

            // The button toggles between the two graphs, and its text always names the graph it
            // would switch to.
            G().ErrRegrBtn->click();
            EXPECT_EQ(G().ErrRegrBtn->text(), "Approximation Graph");
            EXPECT_EQ(G().windowTitle(), " Approximation Error Graph");
            EXPECT_TRUE(G().sp_XYLine3->Active());
            EXPECT_FALSE(G().sp_XYLine2->Active());
            // One error point for each of the eleven table rows.
            EXPECT_EQ(G().sp_XYLine3->Count(), 11);
            const double low = G().XYPlot->LeftAxis.Min();
            const double high = G().XYPlot->LeftAxis.Max();
            EXPECT_EQ(
                G().YAxeLbl->text(),
                QStringLiteral("Y Axis:  < %1 ; %2 >  [mV]").arg(MessageNumberG(low, 5), MessageNumberG(high, 5)));
            // However close the errors are, the error axis spans at least 2e-4.
            EXPECT_GE(high - low, 2e-4);
            // The new caption came without a resize; its label grew with it.
            EXPECT_EQ(G().YAxeLbl->width(), G().YAxeLbl->sizeHint().width());

            // Row 10 holds the largest error; its point in degC as typed.
            MessageBoxScript boxes;
            // Scripts an OK reply to the message box the click on the maximum-error label opens.
            boxes.Answer(mrOk);
            QTest::mouseClick(G().MaxErrLbl, Qt::LeftButton);
            // Row 10 is i = 9: -50 + 20·9 = 130 °C with kTypeKmV[9] = 5.328, shown in degrees
            // because CjXUnit is 0.
            EXPECT_EQ(boxes.Texts(), QStringList{"Maximum error of approximation is at point [ 130 ; 5.328 ]."});

            // Switching back restores the caption, the button text, the point series and the
            // Y-axis label as they were before.
            G().ErrRegrBtn->click();
            EXPECT_EQ(G().ErrRegrBtn->text(), "Approximation Error Graph");
            EXPECT_EQ(G().windowTitle(), " Approximation Graph");
            EXPECT_EQ(G().YAxeLbl->text(), yAxis);
            EXPECT_TRUE(G().sp_XYLine1->Active());
        });
}

// A falling two-point fit stores Start of Y above End of Y.
TEST_F(GraphFormTest, FallingFitAxisRunsUpwards)
{
    ShowRange(91);
    SetLinTable({{0, 100}, {400, 0}});
    WithGraph([] { W().PrepLinPolnMnuClick(); },
              [] {
                  ASSERT_GT(LinPom.LinCoef[1][0], LinPom.LinCoef[0][0]);
                  // The axis takes the smaller stored end, End of Y, as its minimum, so it still
                  // runs from bottom to top.
                  EXPECT_DOUBLE_EQ(G().XYPlot->LeftAxis.Min(), LinPom.LinCoef[0][0]);
                  EXPECT_DOUBLE_EQ(G().XYPlot->LeftAxis.Max(), LinPom.LinCoef[1][0]);
                  EXPECT_EQ(G().YAxeLbl->text(),
                            QStringLiteral("Y Axis:  < -10.25 ; 102.5 >  [%1]").arg(UnitName(LinPom.UnitCode).left(8)));
              });
}

TEST_F(GraphFormTest, RightClickOffersTheLinearisationMenuWhileModal)
{
    ShowRange(91);
    SetLinTable({{0, 1}, {100, 201}, {200, 401}, {300, 601}, {400, 801}});
    // The window must be shown for its pop-up menu to appear over it.
    W().show();
    W().PoleLnTb2StrGrd();
    WithGraph(
        [] { W().PrepLinPolnMnuClick(); },
        [] {
            // The resize and the wait for exposure give the plot real geometry, so
            // FieldRect().center() is a point inside the plotting field.
            G().resize(800, 600);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&G()));
            const QPoint at = G().XYPlot->FieldRect().center();
            QTest::mouseClick(G().XYPlot, Qt::LeftButton, {}, at);
            // A left click inside the field opens no menu.
            EXPECT_FALSE(W().LinPopupMnu->isVisible());

            // A right click on the graph opens the linearisation window's menu even while the
            // graph window is modal.
            QTest::mouseClick(G().XYPlot, Qt::RightButton, {}, at);
            ASSERT_TRUE(W().LinPopupMnu->isVisible());
            EXPECT_TRUE(W().AddPointPMnu->isVisible());
            // ClickX holds the bottom-axis value under the click's X pixel.
            EXPECT_DOUBLE_EQ(ClickX, G().XYPlot->BottomAxis.PixelToValue(at.x()));
            EXPECT_EQ(W().XcoorM->text(),
                      QStringLiteral(" X= %1  %2").arg(MessageNumberG(ClickX, 8), UnitName(uint8_t(Tag(W().XcoorM)))));
            QMenu* menu = W().LinPopupMnu;
            // Choosing the add-point item adds ClickX as a sixth table point and closes the menu.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(W().AddPointPMnu).center());
            EXPECT_FALSE(menu->isVisible());
            ASSERT_EQ(PoleLnTb.Count, 6);
            // All six entries are searched, since the position of the new point in the table isn't
            // checked. The match allows a relative difference of 1e-6.
            const double* added = std::find_if(
                PoleLnTb.X, PoleLnTb.X + 6, [](double x) { return std::fabs(x - ClickX) < 1e-6 * std::fabs(ClickX); });
            EXPECT_NE(added, PoleLnTb.X + 6);

            // In error mode the same right click opens the menu, but without the add-point item.
            G().ErrRegrBtn->click();
            QTest::mouseClick(G().XYPlot, Qt::RightButton, {}, at);
            ASSERT_TRUE(menu->isVisible());
            EXPECT_FALSE(W().AddPointPMnu->isVisible());
            menu->hide();
            // Escape closes the graph, so WithGraph skips its own reject().
            QTest::keyClick(&G(), Qt::Key_Escape);
            EXPECT_FALSE(G().isVisible());
        });
    // Hides the window shown above, so later tests don't find it open.
    W().hide();
}

TEST_F(GraphFormTest, ResizeStopsAtTheMinimumAndSizesTheMarkers)
{
    ShowRange(91);
    SetLinTable({{0, 1}, {100, 201}, {200, 401}, {300, 601}, {400, 801}});
    WithGraph([] { W().PrepLinPolnMnuClick(); },
              [] {
                  G().resize(1200, 900);
                  // Marker size is 0.015 of the plot width, clamped to 2..10. Any plot at least
                  // 667 pixels wide gives int(0.015·667) = 10.
                  EXPECT_EQ(G().sp_XYLine1->PointHSize(), 10);
                  EXPECT_EQ(G().sp_XYLine3->PointVSize(), 10);
                  G().resize(10, 10);
                  // The window refuses to shrink below its minimum size, whose height is 150 and
                  // whose width leaves more than 150 pixels beside the button.
                  EXPECT_EQ(G().size(), G().minimumSize());
                  EXPECT_EQ(G().height(), 150);
                  EXPECT_GT(G().width(), G().ErrRegrBtn->width() + 150);
                  EXPECT_EQ(G().sp_XYLine1->PointVSize(), 2);
                  EXPECT_EQ(G().sp_XYLine1->PointHSize(), std::clamp(int(G().XYPlot->width() * 0.015), 2, 10));
              });
}

} // namespace
