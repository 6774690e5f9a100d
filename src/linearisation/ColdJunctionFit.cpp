/*
 * Fits a cubic to the cold-junction table and reports how far each row lies from it, for the
 * approximation graph. ProlozKPoln copies the table into FitPolynomial's points, stores the
 * coefficients in the shared LinPom.CjPoly, and only then measures the errors, because
 * PolynomialValue reads them from there. MinY_KPoln and MaxY_KPoln sample whatever CjPoly holds at
 * the time, and the Body pair reads the table itself.
 */
#include "linearisation/ColdJunctionFit.h"

#include "linearisation/LeastSquares.h"
#include "linearisation/PointTables.h"
#include "linearisation/SegmentFit.h"
#include "model/Definice.h"
#include "model/Konverze.h"
#include "platform/NumberFormat.h"
#include "texts/Retezce.h"

#include <algorithm>
#include <cmath>

namespace {

// Evaluates the stored cubic at a resistance r in ohm and gives volts.
double PolynomialValue(double r)
{
    const double* c = LinPom.CjPoly;
    return c[0] + c[1] * r + c[2] * r * r + c[3] * r * r * r;
}

// Better(y, extreme) says whether y replaces the extreme so far, so Less gives the minimum and
// Greater the maximum; each sample is a temperature converted to Pt1000 resistance, because the
// cubic takes ohm.
template <typename Better>
double PolynomialExtreme(Better better)
{
    double extreme = PolynomialValue(Pt1000Resistance(CjSpanStart));
    // (150 - (-50)) / 1000 = 0.2 degC per step.
    const double step = (CjSpanEnd - CjSpanStart) / 1000;
    for (int k = 1; k <= 1000; ++k) {
        const double y = PolynomialValue(Pt1000Resistance(CjSpanStart + k * step));
        if (better(y, extreme))
            extreme = y;
    }
    return extreme;
}

bool Less(double a, double b) { return a < b; }
bool Greater(double a, double b) { return a > b; }

QString ErrorCaption(int textId, double volts)
{
    return ProgramText(textId)
        + QStringLiteral("  %1 [mV]").arg(LocalizeDecimal(FormatC("%.*g", 5, volts * 1000)));
}

} // namespace

TCjFitResult ProlozKPoln()
{
    TCjFitResult result;
    const int n = PoleKPoln.Count;
    // On refusal CjPoly keeps its old coefficients, and the errors and captions stay empty.
    if (TableUnresolvable(PoleKPoln.X, n, CjPointCapacity)) {
        result.Refused = true;
        return result;
    }

    TFitPoints points;
    for (int i = 0; i < n; ++i) {
        points.X[i] = PoleKPoln.X[i];
        points.Y[i] = PoleKPoln.Y[i];
    }
    const TFitCoefficients c = FitPolynomial(points, n);
    for (int k = 0; k < 4; ++k)
        LinPom.CjPoly[k] = c.C[k];

    // The errors are taken against the coefficients just stored at CjPoly, not against the raw
    // fit. For example, Y 0.00100 V against a polynomial value of 0.00098 V gives an error of 2e-5
    // V, which is plotted as 0.02 mV.
    for (int i = 0; i < n; ++i) {
        const double r = PoleKPoln.X[i];
        const double err = PoleKPoln.Y[i] - PolynomialValue(r);
        const double x = LinPom.CjXUnit == 0 ? Pt1000TemperatureExact(r) : r;
        result.Errors.append(QPointF(x, err * 1000));
        // The row is 1-based, i + 1, as the error labels' Tags expect.
        TakeErrorExtremes(result, err, i + 1);
    }
    // The extremes are held in V, and ErrorCaption shows them in mV.
    result.MinErrorCaption = ErrorCaption(txMinimumError, result.MinError);
    result.MaxErrorCaption = ErrorCaption(txMaximumError, result.MaxError);
    return result;
}

double MinY_KPoln()
{
    return PolynomialExtreme(Less);
}

double MaxY_KPoln()
{
    return PolynomialExtreme(Greater);
}

double MinYBodyKPoln()
{
    // The count is capped at the table's capacity, so a count that is too large never reads past
    // the array.
    return SmallestOf(PoleKPoln.Y, std::min(PoleKPoln.Count, CjPointCapacity));
}

double MaxYBodyKPoln()
{
    return LargestOf(PoleKPoln.Y, std::min(PoleKPoln.Count, CjPointCapacity));
}
