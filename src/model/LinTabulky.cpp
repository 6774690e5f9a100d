#include "model/LinTabulky.h"

#include "model/Definice.h"

#include <cmath>
#include <vector>

namespace {

const TStdLinTable kDefaultTable = {{
    {-100, 4400, -110, 4400},
    {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0},
    {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0},
}};
const TStdCjPoly kDefaultPoly = {{0, 0, 0, 0}};

// Spans (start X, end X, start Y, end Y) as the transmitters and stored
// configurations carry them. A few look slipped (73 ends at 6200 although
// 1e6 x 0.0065 is 6500; 58, type E, has the Y span of type K), but they are
// what the factory wrote and what a configuration is compared against.
struct TSpan {
    uint8_t Code;
    double Row[4];
};
constexpr TSpan kSpans[] = {
    {1, {-10, 441, -10, 441}},
    {91, {-10, 441, -10, 441}},
    {2, {-100, 4041, -100, 4041}},
    {92, {-100, 4041, -100, 4041}},
    {3, {-2, 102, -2, 102}},
    {4, {-2, 102, -2, 102}},
    {93, {-2, 102, -2, 102}},
    {94, {-2, 102, -2, 102}},
    {5, {-0.02, 0.065, -0.02, 0.065}},
    {6, {-220, 220, -220, 220}},
    {96, {-220, 220, -220, 220}},
    {7, {-2020, 2020, -2020, 2020}},
    {97, {-2020, 2020, -2020, 2020}},
    {11, {18.43, 390.77, -202, 852}},
    {12, {92.6, 1953.9, -202, 852}},
    {13, {184.3, 3907.7, -202, 852}},
    {14, {69.40000153, 289.5, -60.26421356, 250.2838287}},
    {15, {694, 2895, -60.2642134, 250.2835691}},
    {51, {-0.011, 0.06898, -215, 1205}},
    {52, {-0.011, 0.054819, -272, 1310}},
    {53, {-0.008, 0.047513, -201, 1320}},
    {54, {-0.002, 0.02023, -55, 1710}},
    {55, {-0.0017, 0.017947, -55, 1710}},
    {56, {-0.009, 0.020872, -275, 410}},
    {57, {-0.0017, 0.013706, -1, 1820}},
    {58, {-0.011, 0.061017, -272, 1310}},
    {59, {-0.011, 0.05243, -205, 905}},
    {71, {-2e-05, 6.5e-05, -20, 65}},
    {72, {-0.0002, 0.00065, -200, 650}},
    {73, {-0.002, 0.0065, -2000, 6200}},
    {74, {-0.008, 0.026, -8, 26}},
    {75, {-0.02, 0.065, -20, 65}},
    {81, {-0.3, 1.05, -300, 1050}},
    {82, {-3, 10.5, -3, 10.5}},
    {95, {-0.016, 0.061, -16, 61}},
};

// Codes whose segments are the default Y = X under their own span.
constexpr uint8_t kSpanOnlyCodes[] = {1, 2, 3, 4, 5, 6, 7, 82, 91, 92, 93, 94, 96, 97};

// Unit-converting ranges: every segment Y = a1 X.
struct TScale {
    uint8_t Code;
    double A1;
};
constexpr TScale kScales[] = {
    {71, 1e6}, {72, 1e6}, {73, 1e6}, // A to microampere
    {74, 1e3}, {75, 1e3},            // A to mA
    {81, 1e3}, {95, 1e3},            // V to mV
};

struct TSegments {
    uint8_t Code;
    struct {
        double Row[8][4]; // a3, a2, a1, a0 of segments 1..8
    } S;
};

// A piece of a standard characteristic: on TMin <= t <= TMax (degC),
// X = scale x (sum C[i] t^i + ExpA0 exp(ExpA1 (t - ExpA2)^2)).
struct TRefPiece {
    double TMin, TMax;
    double C[15];
    double ExpA0, ExpA1, ExpA2;
};

// The standard characteristic of a range with a generated table, and how
// closely a table must follow it to count as the factory one.
struct TStdReference {
    uint8_t Code;
    int FirstPiece, PieceCount; // in kRefPieces
    double Scale;               // to the transmitter's units, V or ohm
    int AccuracyCount;
    TStdAccuracy Accuracy[2];
};

// Pt100 (-200 to 850 degC), the factory's own fit.
const TSegments kPt100 = {11, {{
    {-7.69177e-06, 0.002751376, 2.218552439, -241.9873493},
    {-2.33553e-06, 0.001689208, 2.291644347, -243.7196147},
    {3.6064e-07, 0.000923953, 2.360248047, -245.5954377},
    {2.42487e-06, -0.00011972, 2.536070106, -255.4700712},
    {1.28278e-06, 0.000475113, 2.432400152, -249.3838648},
    {1.67615e-06, 0.000141412, 2.525347403, -257.9113185},
    {2.21958e-06, -0.000340513, 2.668249957, -272.0680714},
    {1.90933e-06, -9.89652e-06, 2.549892998, -257.8547934},
}}};

// Pt500, Pt1000, Ni100, Ni1000 and the thermocouples: segments fitted to the
// standard characteristics by tools/gen_lintables.py (kGenerated), and those
// characteristics (kRefPieces, kStdReferences).
#include "model/LinTabulkyGen.inc"

// Thermocouple cold-junction polynomials A, B, C, D.
struct TPoly {
    uint8_t Code;
    double Coef[4];
};
constexpr TPoly kPolys[] = {
    {51, {-9.82911e-13, 5.41191e-09, 5.00583e-06, -0.009434322}},
    {52, {-1.84998e-12, 7.69139e-09, 2.54333e-07, -0.006096145}},
    {53, {3.6722e-13, 1.57011e-10, 5.25336e-06, -0.005779953}},
    {54, {-2.56509e-13, 1.72907e-09, -1.33923e-06, -0.000133279}},
    {55, {-2.59257e-13, 1.64794e-09, -1.13751e-06, -0.000251048}},
    {56, {-1.43568e-13, 3.68351e-09, 2.9454e-06, -0.00648658}},
    {57, {1.87037e-14, 3.21816e-10, -7.61947e-07, 0.000421337}},
    {58, {-4.26435e-13, 5.2096e-09, 5.82213e-06, -0.010605254}},
    {59, {-6.75432e-13, 4.09012e-09, 7.0873e-06, -0.010497668}},
};

std::vector<TStdLinEntry> BuildEntries()
{
    std::vector<TStdLinEntry> entries;
    for (const TSpan& span : kSpans) {
        TStdLinEntry e{span.Code, TStdLinKind::Table, kDefaultTable, kDefaultPoly};
        for (int i = 0; i < 4; ++i)
            e.Table.Row[0][i] = span.Row[i];
        for (uint8_t c : kSpanOnlyCodes)
            if (c == span.Code)
                e.Kind = TStdLinKind::SpanOnly;
        for (const TScale& sc : kScales)
            if (sc.Code == span.Code)
                for (int s = 1; s <= 8; ++s)
                    e.Table.Row[s][2] = sc.A1;
        auto takeSegments = [&](const TSegments& seg) {
            if (seg.Code != span.Code)
                return;
            for (int s = 0; s < 8; ++s)
                for (int i = 0; i < 4; ++i)
                    e.Table.Row[s + 1][i] = seg.S.Row[s][i];
        };
        takeSegments(kPt100);
        for (const TSegments& seg : kGenerated)
            takeSegments(seg);
        for (const TPoly& p : kPolys)
            if (p.Code == span.Code) {
                e.Kind = TStdLinKind::TableAndPoly;
                for (int i = 0; i < 4; ++i)
                    e.Poly.Coef[i] = p.Coef[i];
            }
        entries.push_back(e);
    }
    return entries;
}

const TStdReference* StdReference(uint8_t code)
{
    for (const TStdReference& r : kStdReferences)
        if (r.Code == code)
            return &r;
    return nullptr;
}

const std::vector<TStdLinEntry>& Entries()
{
    static const std::vector<TStdLinEntry> entries = BuildEntries();
    return entries;
}

} // namespace

const TStdLinTable& DefaultStdLinTable() { return kDefaultTable; }
const TStdCjPoly& DefaultStdCjPoly() { return kDefaultPoly; }

const TStdLinEntry* StdLinTables(uint8_t code)
{
    for (const TStdLinEntry& e : Entries())
        if (e.Code == code)
            return &e;
    return nullptr;
}

void SelectStdLinTable(uint8_t code)
{
    for (int r = 0; r < 9; ++r)
        for (int i = 0; i < 4; ++i)
            StdLinWork.Table[r][i] = kDefaultTable.Row[r][i];
    for (int i = 0; i < 4; ++i)
        StdLinWork.CjPoly[i] = kDefaultPoly.Coef[i];

    const TStdLinEntry* e = StdLinTables(code);
    if (!e)
        return;
    const int rows = e->Kind == TStdLinKind::SpanOnly ? 1 : 9;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < 4; ++i)
            StdLinWork.Table[r][i] = e->Table.Row[r][i];
    if (e->Kind == TStdLinKind::TableAndPoly)
        for (int i = 0; i < 4; ++i)
            StdLinWork.CjPoly[i] = e->Poly.Coef[i];
}

namespace {
// The record keeps the coefficients by degree, the factory rows highest
// degree first: degree k is element 3 - k.
void WorkTo(double (&linCoef)[4][9], double (&cjPoly)[4])
{
    for (int s = 0; s < 9; ++s)
        for (int k = 0; k < 4; ++k)
            linCoef[k][s] = StdLinWork.Table[s][3 - k];
    for (int k = 0; k < 4; ++k)
        cjPoly[k] = StdLinWork.CjPoly[3 - k];
}

bool SameAsFactory(double value, double factory)
{
    // Relative tolerance; a factory 0 therefore has to be matched exactly.
    return std::fabs(value - factory) <= std::fabs(factory) * 1e-6;
}
} // namespace

void StdLinTableToConfig(uint8_t code)
{
    SelectStdLinTable(code);
    WorkTo(ConfigRecord.LinCoef, ConfigRecord.CjPoly);
}

void StdLinTableToLinPom(uint8_t code)
{
    SelectStdLinTable(code);
    WorkTo(LinPom.LinCoef, LinPom.CjPoly);
}

bool IsStdLinTableInConfig(uint8_t code)
{
    SelectStdLinTable(code);
    const bool fitted = StdReference(code) != nullptr;
    for (int s = 0; s < (fitted ? 1 : 9); ++s)
        for (int k = 0; k < 4; ++k)
            if (!SameAsFactory(ConfigRecord.LinCoef[k][s], StdLinWork.Table[s][3 - k]))
                return false;
    for (int k = 0; k < 4; ++k)
        if (!SameAsFactory(ConfigRecord.CjPoly[k], StdLinWork.CjPoly[3 - k]))
            return false;
    return !fitted || StdTableFollowsStandard(code, ConfigRecord.LinCoef);
}

double StdTableStartX(uint8_t code)
{
    SelectStdLinTable(code);
    return StdLinWork.Table[0][0];
}

double StdTableEndX(uint8_t code)
{
    SelectStdLinTable(code);
    return StdLinWork.Table[0][1];
}

double LinTableY(const double (&linCoef)[4][9], double x)
{
    const double startX = linCoef[3][0], endX = linCoef[2][0];
    const double w = (endX - startX) / 8;
    int s = 1;
    while (s < 8 && !(startX + w * s >= x))
        ++s;
    return ((linCoef[3][s] * x + linCoef[2][s]) * x + linCoef[1][s]) * x + linCoef[0][s];
}

bool StdCharacteristicX(uint8_t code, double t, double& x)
{
    const TStdReference* r = StdReference(code);
    if (!r)
        return false;
    for (int i = r->FirstPiece; i < r->FirstPiece + r->PieceCount; ++i) {
        const TRefPiece& p = kRefPieces[i];
        if (!(p.TMin <= t && t <= p.TMax))
            continue;
        double v = 0;
        for (int k = 14; k >= 0; --k)
            v = v * t + p.C[k];
        if (p.ExpA0 != 0)
            v += p.ExpA0 * std::exp(p.ExpA1 * (t - p.ExpA2) * (t - p.ExpA2));
        x = r->Scale * v;
        return true;
    }
    return false;
}

bool StdTableFollowsStandard(uint8_t code, const double (&linCoef)[4][9])
{
    const TStdReference* r = StdReference(code);
    if (!r)
        return false;
    // A coefficient that is not a finite number is no factory table, wherever
    // it sits.
    for (const auto& degree : linCoef)
        for (double v : degree)
            if (!std::isfinite(v))
                return false;
    // A table follows its standard when its error stays within the accuracy
    // everywhere in the span; the error curves of eight cubics against a
    // standard change little over a quarter of a degree.
    constexpr double kStep = 0.25;
    for (int a = 0; a < r->AccuracyCount; ++a) {
        const TStdAccuracy& acc = r->Accuracy[a];
        const int steps = int(std::ceil((acc.TTo - acc.TFrom) / kStep));
        for (int i = 0; i <= steps; ++i) {
            const double t = i == steps ? acc.TTo : acc.TFrom + i * kStep;
            double x;
            if (!StdCharacteristicX(code, t, x))
                return false;
            if (!(std::fabs(LinTableY(linCoef, x) - t) <= acc.MaxError))
                return false;
        }
    }
    return true;
}
