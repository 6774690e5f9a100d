/*
 * Tests FitPolynomial and SolveLinearSystem. FitPolynomial's degree follows the point count up to
 * a cubic and drops when the distinct X values are too few for it. SolveLinearSystem solves up to
 * four unknowns held in a 4×5 augmented matrix by complete pivoting. C[k] is the coefficient of
 * x^k throughout.
 */
#include "linearisation/LeastSquares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

TFitCoefficients Fit(const std::vector<std::pair<double, double>>& points)
{
    TFitPoints p;
    // Copies no more than the capacity but passes the full count, so a table that is too long
    // reaches the function's refusal.
    for (size_t i = 0; i < points.size() && i < FitPointCapacity; ++i) {
        p.X[i] = points[i].first;
        p.Y[i] = points[i].second;
    }
    return FitPolynomial(p, int32_t(points.size()));
}

struct TFitCase {
    const char* name;
    std::vector<std::pair<double, double>> points;
    double expected[4];
    double tolerance;
};

TEST(FitPolynomial, DegreeByCountAndDegenerateTables)
{
    // With no points the result is y = x. One point gives the line of slope 1 through it: (2, 5)
    // yields 3 + x.
    const TFitCase cases[] = {
        {"no points: y = x", {}, {0, 1, 0, 0}, 0},
        {"one point: y = x through it", {{2, 5}}, {3, 1, 0, 0}, 0},
        {"two points: a line", {{0, 1}, {1, 3}}, {1, 2, 0, 0}, 1e-12},
        {"three points: a parabola", {{1, 1}, {2, 4}, {3, 9}}, {0, 0, 1, 0}, 1e-12},
        {"four points: the interpolating cubic", {{0, 1}, {1, 2}, {2, 9}, {3, 28}}, {1, 0, 0, 1}, 1e-12},
        {"seven points: the least-squares cubic",
         {{0, 1.0}, {1, 2.2}, {2, 2.9}, {3, 4.1}, {4, 6.3}, {5, 8.8}, {6, 13.5}},
         {431.0 / 420, 3239.0 / 2520, -2.0 / 7, 5.0 / 72}, 1e-10},
        // Close together far from 0: well posed, though the raw-power sums
        // would look singular.
        {"x = 1.00 .. 1.04 on 1e4 (x - 1)^2",
         {{1.00, 0}, {1.01, 1}, {1.02, 4}, {1.03, 9}, {1.04, 16}},
         {10000, -20000, 10000, 0}, 1e-6},
        // Singular for its count's degree: the degree drops.
        {"two points on one X: the mean point", {{1, 2}, {1, 3}}, {1.5, 1, 0, 0}, 1e-12},
        {"five points on one X: the mean point", {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}, {-1, 1, 0, 0}, 1e-12},
        {"four points on three X: the parabola", {{0, 0}, {0, 0}, {1, 1}, {2, 4}}, {0, 0, 1, 0}, 1e-12},
        {"three points on two X: the line through the means", {{0, 0}, {2, 4}, {2, 6}}, {0, 2.5, 0, 0}, 1e-12},
    };
    for (const TFitCase& c : cases) {
        const TFitCoefficients r = Fit(c.points);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(r.C[k], c.expected[k], c.tolerance) << c.name << ", c" << k;
    }
}

TEST(FitPolynomial, MoreThanCapacityGivesZeros)
{
    TFitPoints p;
    for (int i = 0; i < FitPointCapacity; ++i) {
        p.X[i] = i;
        p.Y[i] = 2 * i + 1;
    }
    const TFitCoefficients r = FitPolynomial(p, FitPointCapacity + 1);
    // A count above FitPointCapacity yields all four coefficients zero.
    for (double c : r.C)
        EXPECT_EQ(c, 0);
}

TEST(SolveLinearSystem, CompletePivotingPutsTheUnknownsBackInOrder)
{
    // The largest element 4 sits at [1][1]: rows and columns are exchanged,
    // and the column list must undo the column exchange.
    const double m[4][5] = {{1, 2, 0, 0, 5}, {3, 4, 0, 0, 6}, {}, {}};
    double solution[4] = {7, 7, 7, 7};
    // Only the top-left 2×2 block and column 4 are used: x + 2y = 5 and 3x + 4y = 6 give x = -4
    // and y = 4.5. Entries beyond n stay as they were.
    EXPECT_EQ(SolveLinearSystem(2, m, solution), 0);
    EXPECT_NEAR(solution[0], -4, 1e-12);
    EXPECT_NEAR(solution[1], 4.5, 1e-12);
    EXPECT_EQ(solution[2], 7);
    // The caller's matrix is left as it was.
    const double original[4][5] = {{1, 2, 0, 0, 5}, {3, 4, 0, 0, 6}, {}, {}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(m[r][c], original[r][c]);
    }
}

TEST(SolveLinearSystem, RefusedOrSingularLeavesTheSolutionUnwritten)
{
    const double singular[4][5] = {{1, 1, 0, 0, 2}, {1, 1, 0, 0, 3}, {}, {}};
    double solution[5] = {7, 7, 7, 7, 7};
    // A singular system still returns 0; only the untouched solution shows nothing was solved. n =
    // 5, beyond the 4×5 matrix, returns 1.
    EXPECT_EQ(SolveLinearSystem(2, singular, solution), 0);
    EXPECT_EQ(SolveLinearSystem(5, singular, solution), 1);
    for (double s : solution)
        EXPECT_EQ(s, 7);
}

} // namespace
