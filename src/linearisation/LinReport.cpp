/*
 * Prints the linearisation report from the global LinPom, PoleLnTb and PoleKPoln and the strings
 * of a TLinReportPage. TReportWriter keeps a vertical cursor y_ that moves down by 1.1 line
 * heights for each Line and by 0.6 for each Gap; the line height h_ is the one PrintHeading
 * returns. Print lays down the heading, the range, the extent, the display configuration and the
 * points. It adds the cold-junction part only when CjOffered is set.
 */
#include "linearisation/LinReport.h"

#include "model/Definice.h"
#include "model/Konverze.h"
#include "model/LinTabulky.h"
#include "model/ModelTables.h"
#include "platform/NumberFormat.h"
#include "shell/Printing.h"
#include "texts/Retezce.h"

namespace {

// Gives up to eight significant digits with the locale's decimal sign: 1234.56789 gives 1234.5679,
// and 0.000012 gives 1.2e-05 in %g's exponent form.
QString G8(double value)
{
    return LocalizeDecimal(FormatC("%.*g", 8, value));
}

class TReportWriter {
public:
    TReportWriter(TPrintCanvas& canvas, const TLinReportPage& page) : c_(canvas), page_(page) {}
    void Print();

private:
    void Style(bool bold, bool italic)
    {
        c_.Font.Bold = bold;
        c_.Font.Italic = italic;
        c_.Font.Underline = false;
    }
    // One line: A the section label at 12 %, B the item label at 14 %, C
    // the value at `cX` %.
    void Line(const QString& a, const QString& b, const QString& cText, double cX = 46)
    {
        // Every line first moves the cursor down, so the first line sits 1.1 heights below the
        // heading. When both labels are set, B and the value go one line further down, below A.
        y_ += RoundHalfEven(1.1 * h_);
        if (!a.isEmpty()) {
            Style(true, false);
            TextPrint(c_, y_, a, 12, 0);
        }
        if (!b.isEmpty()) {
            if (!a.isEmpty())
                y_ += RoundHalfEven(1.1 * h_);
            Style(true, true);
            TextPrint(c_, y_, b, 14, 0);
        }
        if (!cText.isEmpty()) {
            Style(false, false);
            TextPrint(c_, y_, cText, cX, 0);
        }
    }
    void Gap() { y_ += RoundHalfEven(0.6 * h_); }
    // The pieces on lines of at most 0.6 x the page width; each full line
    // ends with ", ".
    void PointList(int count, int capacity, const double* x, const double* y, bool cjInDegrees);

    TPrintCanvas& c_;
    const TLinReportPage& page_;
    double y_ = 0;
    int h_ = 0;
};

void TReportWriter::PointList(int count, int capacity, const double* x, const double* y, bool cjInDegrees)
{
    // A count outside 0..capacity prints the no-points text instead of reading the arrays. A count
    // of 0 only advances the cursor.
    if (count < 0 || count > capacity) {
        Line({}, {}, ProgramText(txNoPoints), 22);
        return;
    }
    Style(false, false);
    const double limit = 0.6 * c_.PageWidth();
    const QString separator = QStringLiteral(", ");
    QString line;
    for (int i = 0; i < count; ++i) {
        const double px = cjInDegrees ? Pt1000TemperatureExact(x[i]) : x[i];
        const QString piece = QStringLiteral("[%1; %2]").arg(G8(px), G8(y[i]));
        if (line.isEmpty()) {
            line = piece;
        } else if (c_.TextWidth(line + separator + piece) > limit) {
            Line({}, {}, line + separator, 22);
            Style(false, false);
            line = piece;
        } else {
            line += separator + piece;
        }
    }
    Line({}, {}, line, 22);
}

void TReportWriter::Print()
{
    // PrintHeading sets the line height that all later spacing is based on.
    h_ = PrintHeading(c_, y_, {ProgramText(txDate) + page_.DateTime, ProgramText(txReportTitle), 20});

    const TInputRangeRecord* range = InputRange(page_.RangeIndex);
    const QString xUnit = UnitName(range ? range->LinXUnit : 0);
    const QString yUnit = UnitName(LinPom.UnitCode);
    auto value = [](double v, const QString& unit) { return QStringLiteral(" %1 %2").arg(G8(v), unit); };

    Line(ProgramText(txInputRange), {}, page_.RangeDescription, 30);
    Gap();
    Line(ProgramText(txLinearTable), {}, {});
    // LinCoef[3][0] and LinCoef[2][0] are Start and End of X in stored units and are converted for
    // display. LinCoef[1][0] and LinCoef[0][0] are Start and End of Y and are printed as they are.
    Line({}, ProgramText(txStartX), value(ToDisplayUnitsOfRange(page_.RangeIndex, LinPom.LinCoef[3][0]), xUnit));
    Line({}, ProgramText(txEndX), value(ToDisplayUnitsOfRange(page_.RangeIndex, LinPom.LinCoef[2][0]), xUnit));
    Line({}, ProgramText(txStartY), value(LinPom.LinCoef[1][0], yUnit));
    Line({}, ProgramText(txEndY), value(LinPom.LinCoef[0][0], yUnit));
    Line({}, ProgramText(txDisplayConfiguration), page_.DisplayConfiguration);
    Line({}, ProgramText(txPointsForApproximation), {});
    PointList(PoleLnTb.Count, LinPointCapacity, PoleLnTb.X, PoleLnTb.Y, false);
    if (!LinPom.CjOffered)
        return;
    Gap();
    Line(ProgramText(txCjCompensation), {}, {});
    Line({}, ProgramText(txUnitOfX), page_.CjXUnit);
    Line({}, ProgramText(txPointsForApproximation), {});
    // With CjXUnit 0, the X values, which are stored as resistances, print as Pt1000 temperatures.
    PointList(PoleKPoln.Count, CjPointCapacity, PoleKPoln.X, PoleKPoln.Y, LinPom.CjXUnit == 0);
}

} // namespace

void PrintLinReport(TPrintCanvas& canvas, const TLinReportPage& page)
{
    TReportWriter(canvas, page).Print();
}
