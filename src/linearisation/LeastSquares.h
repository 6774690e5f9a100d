#pragma once
// Least-squares fit of a polynomial of degree at most three, and the small
// linear solver it uses. They know nothing of units or segments: the caller
// loads the points, fits, and rescales or stores the coefficients.

#include <cmath>
#include <cstdint>

constexpr int FitPointCapacity = 64;

// The points of one fit; only the first n entries count.
struct TFitPoints {
    double X[FitPointCapacity] = {};
    double Y[FitPointCapacity] = {};
};

// y = C[0] + C[1] x + C[2] x^2 + C[3] x^3.
struct TFitCoefficients {
    double C[4] = {};
};

// Fits the first n points. The degree follows the count: none gives y = x,
// one point y = x shifted through it, two a line, three a parabola, four to
// 64 a cubic (through all four points when there are four); more than 64
// gives all four coefficients 0.
//
// The sums are built on x centred and scaled to -1..1, so that points close
// together far from 0 are no harder to fit than any others; the result is
// given in powers of x itself. When the system for the count's degree is
// singular (fewer distinct X than unknowns) the degree drops until it can be
// solved; points that all share one X take the one-point rule on their mean
// point.
TFitCoefficients FitPolynomial(const TFitPoints& points, int32_t n);

// Solves m unknowns from rows 0..m-1 and columns 0..m-1 of the normal
// equations, the right-hand side always in column 4, by Gauss-Jordan
// elimination with complete pivoting. The matrix is not changed. Returns 1
// and writes nothing when m is above 4, else 0. When a pivot of magnitude at
// most 1e-10 turns up the system counts as singular and the solution is left
// unwritten (the result is 0 as well).
uint8_t SolveLinearSystem(int32_t m, const double matrix[4][5], double* solution);

// The smallest and the largest of the first n values (n at least 1).
struct TValueSpan {
    double Min;
    double Max;
};
TValueSpan ValueSpan(const double* values, int32_t n);

// Takes the error at the 1-based `row` into a fit's extremes (MinError,
// MaxError and their rows): the errors of smallest and of largest
// magnitude, signed; of equal magnitudes the first row keeps its place.
template <typename Fit>
void TakeErrorExtremes(Fit& fit, double error, int32_t row)
{
    if (std::fabs(error) < std::fabs(fit.MinError)) {
        fit.MinError = error;
        fit.MinErrorRow = row;
    }
    if (std::fabs(error) > std::fabs(fit.MaxError)) {
        fit.MaxError = error;
        fit.MaxErrorRow = row;
    }
}
