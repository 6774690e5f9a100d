#include "linearisation/LeastSquares.h"

#include <cmath>
#include <limits>
#include <utility>

uint8_t SolveLinearSystem(int32_t m, const double matrix[4][5], double* solution)
{
    if (m > 4)
        return 1;
    if (m < 1)
        return 0;

    // Working copy: m rows of m + 1 columns, the right-hand side last.
    double w[4][5] = {};
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c < m; ++c)
            w[r][c] = matrix[r][c];
        w[r][m] = matrix[r][4];
    }
    // Which unknown each column holds after column exchanges.
    int column[4] = {0, 1, 2, 3};

    for (int k = 0; k < m; ++k) {
        // Largest remaining element, scanning row by row; a tie keeps the
        // element found first, so the diagonal wins.
        int bestRow = k, bestCol = k;
        double best = std::fabs(w[k][k]);
        for (int r = k; r < m; ++r) {
            for (int c = k; c < m; ++c) {
                if (std::fabs(w[r][c]) > best) {
                    best = std::fabs(w[r][c]);
                    bestRow = r;
                    bestCol = c;
                }
            }
        }
        if (bestRow != k) {
            for (int c = k; c <= m; ++c)
                std::swap(w[k][c], w[bestRow][c]);
        }
        if (bestCol != k) {
            for (int r = 0; r < m; ++r)
                std::swap(w[r][k], w[r][bestCol]);
            std::swap(column[k], column[bestCol]);
        }
        const double p = w[k][k];
        if (std::fabs(p) <= 1e-10)
            return 0; // singular: the solution stays unwritten
        for (int c = k; c <= m; ++c)
            w[k][c] /= p;
        for (int r = 0; r < m; ++r) {
            if (r == k)
                continue;
            const double f = w[r][k];
            for (int c = k; c <= m; ++c)
                w[r][c] -= f * w[k][c];
        }
    }
    for (int i = 0; i < m; ++i)
        solution[column[i]] = w[i][m];
    return 0;
}

namespace {

// Solves for m unknowns; false when the solver met a singular pivot (it then
// leaves the solution unwritten, which the NaN fill shows).
bool Solve(int m, const double matrix[4][5], double (&solution)[4])
{
    for (double& s : solution)
        s = std::numeric_limits<double>::quiet_NaN();
    SolveLinearSystem(m, matrix, solution);
    for (int i = 0; i < m; ++i) {
        if (std::isnan(solution[i]))
            return false;
    }
    return true;
}

} // namespace

TValueSpan ValueSpan(const double* values, int32_t n)
{
    TValueSpan span{values[0], values[0]};
    for (int i = 1; i < n; ++i) {
        span.Min = std::fmin(span.Min, values[i]);
        span.Max = std::fmax(span.Max, values[i]);
    }
    return span;
}

TFitCoefficients FitPolynomial(const TFitPoints& points, int32_t n)
{
    TFitCoefficients result;
    if (n > FitPointCapacity)
        return result;
    if (n <= 0) {
        result.C[1] = 1;
        return result;
    }
    if (n == 1) {
        result.C[0] = points.Y[0] - points.X[0];
        result.C[1] = 1;
        return result;
    }

    const auto [xMin, xMax] = ValueSpan(points.X, n);
    if (xMin == xMax) {
        // One distinct X: no slope can be fitted; the one-point rule on the
        // mean point.
        double sumY = 0;
        for (int i = 0; i < n; ++i)
            sumY += points.Y[i];
        result.C[0] = sumY / n - xMin;
        result.C[1] = 1;
        return result;
    }

    // Normal equations in u = (x - centre) / half, u in -1..1: element [r][c]
    // the sum of u^(r+c), column 4 the sum of y u^r.
    const double centre = (xMin + xMax) / 2;
    const double half = (xMax - xMin) / 2;
    double a[4][5] = {};
    for (int i = 0; i < n; ++i) {
        const double u = (points.X[i] - centre) / half;
        double power[7];
        power[0] = 1;
        for (int k = 1; k < 7; ++k)
            power[k] = power[k - 1] * u;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                a[r][c] += power[r + c];
            a[r][4] += points.Y[i] * power[r];
        }
    }

    // Drop the degree while the system is singular. With -1 and 1 both among
    // the u, a line (m = 2) always has pivots far above the threshold.
    int m = n < 4 ? n : 4;
    double b[4] = {};
    while (!Solve(m, a, b))
        --m;
    for (int k = m; k < 4; ++k)
        b[k] = 0;

    // Back to powers of x: with d_k = b_k / half^k,
    // y = sum d_k (x - centre)^k, and (x - centre)^k expands binomially.
    double d[4];
    double scale = 1;
    for (int k = 0; k < 4; ++k) {
        d[k] = b[k] / scale;
        scale *= half;
    }
    static constexpr double binomial[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
    for (int j = 0; j < 4; ++j) {
        double sum = 0;
        for (int k = j; k < 4; ++k) {
            double shift = 1;
            for (int e = 0; e < k - j; ++e)
                shift *= -centre;
            sum += d[k] * binomial[k][j] * shift;
        }
        result.C[j] = sum;
    }
    return result;
}
