/*
 * Checks the cubic fit that ProlozKPoln lays through the cold-junction table in PoleKPoln, where X
 * holds Pt1000 resistances and Y voltages in volts, and writes into LinPom.CjPoly. Besides the
 * coefficients, the result carries one error per row, placed at the temperature or at the
 * resistance as LinPom.CjXUnit selects, plus the rows and captions of the largest and smallest
 * error. PoleKPoln and LinPom are globals shared by every test, so each test first sets every
 * field it later reads.
 */
#include "linearisation/ColdJunctionFit.h"

#include "model/Definice.h"
#include "model/Konverze.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A type K thermocouple's voltage at its cold junction, at -50 to 150 degC
// in steps of 20 degC, against the Pt1000 sensor's resistance there.
const double kTypeKmV[] = {-1.889, -1.156, -0.392, 0.397, 1.203, 2.023, 2.851, 3.682, 4.509, 5.328, 6.138};

// Row i lies at -50 + 20·i degC, so row 0 is -50 degC and row 10 is 150 degC; each Y is the
// millivolt value divided by 1000, so -1.889 becomes -0.001889 V.
void SetTypeKTable()
{
    PoleKPoln.Count = 11;
    for (int i = 0; i < 11; ++i) {
        PoleKPoln.X[i] = Pt1000Resistance(-50.0 + 20 * i);
        PoleKPoln.Y[i] = kTypeKmV[i] / 1000;
    }
}

TEST(ColdJunctionFit, TypeKCubicErrorsAndLabels)
{
    SetTypeKTable();
    LinPom.CjXUnit = 0; // degC
    const TCjFitResult fit = ProlozKPoln();
    ASSERT_FALSE(fit.Refused);

    // Coefficients of V = c0 + c1·R + c2·R² + c3·R³ in volts, with R in ohms; the tolerance is
    // relative (one part in a million) because the four magnitudes span about nine decades.
    const double expected[4] = {-6.0985333e-3, 2.6313961e-7, 7.6819942e-9, -1.8469202e-12};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(LinPom.CjPoly[k], expected[k], std::fabs(expected[k]) * 1e-6) << "c" << k;

    // The errors lie at the temperatures the operator typed, in mV.
    ASSERT_EQ(fit.Errors.size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_NEAR(fit.Errors[i].x(), -50.0 + 20 * i, 1e-9) << i;
        const double r = PoleKPoln.X[i];
        const double* c = LinPom.CjPoly;
        // The expected error is the table voltage minus the cubic at that row's resistance, times
        // 1000 to give mV, so the test pins both the sign convention and the unit.
        EXPECT_NEAR(fit.Errors[i].y(), (PoleKPoln.Y[i] - (c[0] + c[1] * r + c[2] * r * r + c[3] * r * r * r)) * 1000,
                    1e-12);
    }
    // Both errors are negative, so "maximum" and "minimum" go by size: row 10's -0.0011666 mV is
    // the largest in magnitude and row 7's -8.7285e-06 mV the smallest.
    EXPECT_EQ(fit.MaxErrorRow, 10);
    EXPECT_NEAR(fit.MaxError * 1000, -0.0011666, 1e-7);
    EXPECT_EQ(fit.MinErrorRow, 7);
    EXPECT_NEAR(fit.MinError * 1000, -8.7285e-06, 1e-9);
    // Two spaces follow the colon, and the number keeps the same digits as MaxError·1000 above,
    // switching to exponent form for the small value.
    EXPECT_EQ(fit.MaxErrorCaption, QStringLiteral("Maximum:  -0.0011666 [mV]"));
    EXPECT_EQ(fit.MinErrorCaption, QStringLiteral("Minimum:  -8.7285e-06 [mV]"));

    // The polynomial's extremes over -50..150 degC, and the table's.
    EXPECT_NEAR(MinY_KPoln(), -0.001889180, 1e-9);
    EXPECT_NEAR(MaxY_KPoln(), 0.006137447, 1e-9);
    EXPECT_DOUBLE_EQ(MinYBodyKPoln(), -0.001889);
    EXPECT_DOUBLE_EQ(MaxYBodyKPoln(), 0.006138);
}

TEST(ColdJunctionFit, InOhmTheErrorsLieAtTheResistances)
{
    SetTypeKTable();
    LinPom.CjXUnit = 1;
    const TCjFitResult fit = ProlozKPoln();
    ASSERT_EQ(fit.Errors.size(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(fit.Errors[i].x(), PoleKPoln.X[i]);
}

TEST(ColdJunctionFit, TwoPointsGiveTheLineThroughThem)
{
    PoleKPoln.Count = 2;
    PoleKPoln.X[0] = Pt1000Resistance(0);
    PoleKPoln.Y[0] = 0;
    PoleKPoln.X[1] = Pt1000Resistance(100);
    PoleKPoln.Y[1] = 0.004096;
    const TCjFitResult fit = ProlozKPoln();
    ASSERT_FALSE(fit.Refused);
    // With only two points the fit drops to a straight line, so the squared and cubed terms are
    // exactly zero and every error vanishes.
    EXPECT_EQ(LinPom.CjPoly[2], 0);
    EXPECT_EQ(LinPom.CjPoly[3], 0);
    for (const QPointF& e : fit.Errors)
        EXPECT_NEAR(e.y(), 0, 1e-12);
}

TEST(ColdJunctionFit, TooFewOrTooManyPointsAreRefusedAndKeepThePolynomial)
{
    // Rows are filled up to CjPointCapacity whatever Count is, so a refusal can only come from the
    // count and never from missing data.
    for (int n : {0, 1, 21}) {
        PoleKPoln.Count = n;
        for (int i = 0; i < CjPointCapacity; ++i) {
            PoleKPoln.X[i] = Pt1000Resistance(-50.0 + 10 * i);
            PoleKPoln.Y[i] = 0.001 * i;
        }
        // The preset coefficients 1 to 4 show whether a refused fit has overwritten LinPom.CjPoly.
        const double old[4] = {1, 2, 3, 4};
        std::copy(old, old + 4, LinPom.CjPoly);
        const TCjFitResult fit = ProlozKPoln();
        EXPECT_TRUE(fit.Refused) << n;
        EXPECT_TRUE(fit.Errors.isEmpty()) << n;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(LinPom.CjPoly[k], old[k]) << n;
    }
    // The table's extremes need two points.
    PoleKPoln.Count = 1;
    EXPECT_EQ(MinYBodyKPoln(), 0);
    EXPECT_EQ(MaxYBodyKPoln(), 0);
}

} // namespace
