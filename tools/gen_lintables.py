#!/usr/bin/python3
"""Generates the segment coefficients of the factory linearisation tables.

The resistance-thermometer ranges (Pt500, Pt1000, Ni100, Ni1000) and the
thermocouple ranges (J, K, N, R, S, T, B, E, L) carry eight cubic segments of
equal width over their input span; this script computes them from the standard
sensor characteristics and writes src/model/LinTabulkyGen.inc, which
LinTabulky.cpp includes. The spans (row 0 of each table) are the factory ones
and are repeated below; they must match those in LinTabulky.cpp.

Rerun (from the repository root, with Debian's python3-numpy):

    /usr/bin/python3 tools/gen_lintables.py            # write the .inc, print errors
    /usr/bin/python3 tools/gen_lintables.py --check    # only print errors

How each table is made
- X is the transmitter's input in its own units: ohm for the resistance
  thermometers, V for the thermocouples; Y is the temperature in degC.
- The span is cut into eight segments of equal width. In each segment Y is
  fitted as a cubic of X itself (Y = a3 X^3 + a2 X^2 + a1 X + a0) by least
  squares on points of the characteristic: a fine grid of temperatures t,
  their X(t), and t as the value to reach.
- Only points inside the table's accuracy range are fitted; a segment's cubic simply continues beyond them to the segment's
  ends. That is also how the tables reach beyond the standards: where a span
  starts below or ends above the range a standard defines (Pt below -200 or
  above 850 degC, the thermocouples at their cold ends, B below 400 degC), the
  fitted cubic of the nearest points is the extrapolation. A segment with no
  point of the accuracy range at all (the first one of T and of B) takes the
  cubic of its neighbour, so the table goes on smoothly.
- Segments are fitted each on its own, so neighbouring cubics meet at the
  joins only to within the fit error; they are not forced to join.

Reference characteristics (public standards)
- Pt500, Pt1000: IEC 60751 (Callendar-Van Dusen), -200 to 850 degC.
- Ni100, Ni1000: DIN 43760, -60 to 250 degC.
- J, K, N, R, S, T, B, E: NIST ITS-90 reference functions (Monograph 175,
  public domain), tools/data/its90-thermocouples.json.
- L: the DIN 43710 table at -200, -100, 0, 100, ... 900 degC. Between those
  points the characteristic is taken as ITS-90 type J plus a natural cubic
  spline through the differences L - J at the table points (the two are close
  relatives, so the difference is small and smooth). The accuracy of L is
  judged at the table points themselves.

Accuracy ranges and limits (with each table in RANGES below)
- Resistance thermometers: the part of the span the standard covers, within
  0.02 degC (the factory Pt100 table reaches 0.017 degC over -200..850 degC).
- Thermocouples: from -100 degC (0 degC for R and S, 400 degC for B) up to the
  lower of the top of the standard's range and the temperature at the table's
  end X, within 0.5 degC.
The script prints the largest error of every table over that range and over
the whole span (the part of it the standard defines: the reference functions'
own range for the thermocouples, the table points for L), and the largest
step between neighbouring segments at their joins. It exits with 1 when a
table misses its limit.

The script also checks the factory Pt100 table against IEC 60751, which
validates the evaluation used for the error figures.
"""

import argparse
import json
import os
import sys
from fractions import Fraction
from math import comb

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REFERENCE = os.path.join(ROOT, "tools", "data")
OUTPUT = os.path.join(ROOT, "src", "model", "LinTabulkyGen.inc")

# ---- Reference characteristics ---------------------------------------------

CVD_A, CVD_B, CVD_C = 3.9083e-3, -5.775e-7, -4.183e-12


def pt_resistance(t, r0):
    t = np.asarray(t, dtype=float)
    r = 1 + CVD_A * t + CVD_B * t * t
    r = np.where(t < 0, r + CVD_C * (t - 100) * t ** 3, r)
    return r0 * r


NI_A, NI_B, NI_D, NI_F = 5.485e-3, 6.65e-6, 2.805e-11, -2e-17


def ni_resistance(t, r0):
    t = np.asarray(t, dtype=float)
    return r0 * (1 + NI_A * t + NI_B * t ** 2 + NI_D * t ** 4 + NI_F * t ** 6)


with open(os.path.join(REFERENCE, "its90-thermocouples.json")) as f:
    ITS90 = json.load(f)["types"]


def its90_mv(kind, t):
    """EMF in mV of an ITS-90 type; each t takes the first subrange holding it."""
    t = np.asarray(t, dtype=float)
    e = np.full(t.shape, np.nan)
    done = np.zeros(t.shape, dtype=bool)
    for sub in ITS90[kind]:
        m = (~done) & (t >= sub["t_min"]) & (t <= sub["t_max"])
        tm = t[m]
        v = np.polynomial.polynomial.polyval(tm, sub["c"])
        if "exp" in sub:
            a0, a1, a2 = sub["exp"]
            v = v + a0 * np.exp(a1 * (tm - a2) ** 2)
        e[m] = v
        done |= m
    return e


def its90_range(kind):
    return ITS90[kind][0]["t_min"], ITS90[kind][-1]["t_max"]


# DIN 43710 type L, mV at its own points (degC).
L_POINTS_T = np.array([-200, -100, 0, 100, 200, 300, 400, 500, 600, 700, 800, 900], dtype=float)
L_POINTS_MV = np.array([-8.15, -4.75, 0, 5.37, 10.95, 16.56, 22.16, 27.85, 33.67, 39.72, 46.22, 53.14])


def natural_spline(xk, yk):
    """Natural cubic spline through (xk, yk); returns an evaluator (the end
    cubics continue beyond the outer points)."""
    n = len(xk)
    h = np.diff(xk)
    a = np.zeros((n, n))
    rhs = np.zeros(n)
    a[0, 0] = a[-1, -1] = 1
    for i in range(1, n - 1):
        a[i, i - 1] = h[i - 1]
        a[i, i] = 2 * (h[i - 1] + h[i])
        a[i, i + 1] = h[i]
        rhs[i] = 6 * ((yk[i + 1] - yk[i]) / h[i] - (yk[i] - yk[i - 1]) / h[i - 1])
    m = np.linalg.solve(a, rhs)

    def value(x):
        x = np.asarray(x, dtype=float)
        i = np.clip(np.searchsorted(xk, x) - 1, 0, n - 2)
        x0, x1, hi = xk[i], xk[i + 1], h[i]
        return (m[i] * (x1 - x) ** 3 / (6 * hi) + m[i + 1] * (x - x0) ** 3 / (6 * hi)
                + (yk[i] / hi - m[i] * hi / 6) * (x1 - x) + (yk[i + 1] / hi - m[i + 1] * hi / 6) * (x - x0))

    return value


L_MINUS_J = natural_spline(L_POINTS_T, L_POINTS_MV - its90_mv("J", L_POINTS_T))


def l_mv(t):
    return its90_mv("J", t) + L_MINUS_J(t)


# ---- The ranges ---------------------------------------------------------------
# code: (name, X(t) in transmitter units, span (start X, end X, start Y, end Y),
#        accuracy range in degC (low, high), range the standard defines, limit)
# high = None: the lower of the top of the standard and the temperature at end X.

def tc(kind):
    return lambda t: its90_mv(kind, t) / 1000.0


RANGES = {
    12: ("Pt500", lambda t: pt_resistance(t, 500), (92.6, 1953.9, -202, 852), (-200, 850), (-200, 850), 0.02),
    13: ("Pt1000", lambda t: pt_resistance(t, 1000), (184.3, 3907.7, -202, 852), (-200, 850), (-200, 850), 0.02),
    14: ("Ni100", lambda t: ni_resistance(t, 100), (69.40000153, 289.5, -60.26421356, 250.2838287), (-60, 250), (-60, 250), 0.02),
    15: ("Ni1000", lambda t: ni_resistance(t, 1000), (694, 2895, -60.2642134, 250.2835691), (-60, 250), (-60, 250), 0.02),
    51: ("J", tc("J"), (-0.011, 0.06898, -215, 1205), (-100, None), its90_range("J"), 0.5),
    52: ("K", tc("K"), (-0.011, 0.054819, -272, 1310), (-100, None), its90_range("K"), 0.5),
    53: ("N", tc("N"), (-0.008, 0.047513, -201, 1320), (-100, None), its90_range("N"), 0.5),
    54: ("R", tc("R"), (-0.002, 0.02023, -55, 1710), (0, None), its90_range("R"), 0.5),
    55: ("S", tc("S"), (-0.0017, 0.017947, -55, 1710), (0, None), its90_range("S"), 0.5),
    56: ("T", tc("T"), (-0.009, 0.020872, -275, 410), (-100, None), its90_range("T"), 0.5),
    57: ("B", tc("B"), (-0.0017, 0.013706, -1, 1820), (400, None), its90_range("B"), 0.5),
    58: ("E", tc("E"), (-0.011, 0.061017, -272, 1310), (-100, None), its90_range("E"), 0.5),
    59: ("L", lambda t: l_mv(t) / 1000.0, (-0.011, 0.05243, -205, 905), (-100, None), (-200, 900), 0.5),
}

# The factory Pt100 table (code 11), to validate the evaluation.
PT100_TABLE = [
    (18.43, 390.77, -202, 852),
    (-7.69177e-06, 0.002751376, 2.218552439, -241.9873493),
    (-2.33553e-06, 0.001689208, 2.291644347, -243.7196147),
    (3.6064e-07, 0.000923953, 2.360248047, -245.5954377),
    (2.42487e-06, -0.00011972, 2.536070106, -255.4700712),
    (1.28278e-06, 0.000475113, 2.432400152, -249.3838648),
    (1.67615e-06, 0.000141412, 2.525347403, -257.9113185),
    (2.21958e-06, -0.000340513, 2.668249957, -272.0680714),
    (1.90933e-06, -9.89652e-06, 2.549892998, -257.8547934),
]

GRID_STEP = 0.01  # degC, for fitting and for the error figures


def invert(x_of_t, x, lo, hi):
    """Temperature in [lo, hi] at which the (increasing) characteristic is x."""
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if x_of_t(np.array([mid]))[0] < x:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def evaluate(table, x):
    """Y of a table at X, as the transmitter computes it: the segment by X,
    then a3 X^3 + a2 X^2 + a1 X + a0."""
    x = np.asarray(x, dtype=float)
    x0, x1 = table[0][0], table[0][1]
    w = (x1 - x0) / 8
    s = np.clip(np.floor((x - x0) / w).astype(int), 0, 7) + 1
    c = np.array(table[1:])[s - 1]
    return ((c[:, 0] * x + c[:, 1]) * x + c[:, 2]) * x + c[:, 3]


def fit_segment(x, y, lo, hi):
    """Least-squares cubic y(x), returned as exact-as-possible doubles of the
    monomial form in X itself. The fit runs in u = (x - centre) / half-width
    for conditioning; the conversion to powers of X is done in exact
    rationals and rounded once."""
    c = 0.5 * (lo + hi)
    h = 0.5 * (hi - lo)
    u = (x - c) / h
    v = np.vander(u, 4)  # u^3, u^2, u, 1
    b, *_ = np.linalg.lstsq(v, y, rcond=None)
    b3, b2, b1, b0 = (Fraction(float(q)) for q in b)
    fc, fh = Fraction(c), Fraction(h)
    # y = sum b_k ((X - c)/h)^k, expanded in powers of X.
    p = [Fraction(0)] * 4  # p[k]: coefficient of X^k
    for k, bk in enumerate((b0, b1, b2, b3)):
        for j in range(k + 1):
            p[j] += bk * comb(k, j) * (-fc) ** (k - j) / fh ** k
    return [float(p[3]), float(p[2]), float(p[1]), float(p[0])]


def accuracy_range(code):
    name, x_of_t, span, (lo, hi), (slo, shi), _ = RANGES[code]
    if hi is None:
        t_end = invert(x_of_t, span[1], slo, shi) if x_of_t(np.array([shi]))[0] > span[1] else shi
        hi = min(shi, t_end)
    return lo, hi


def build_table(code):
    name, x_of_t, span, _, _, _ = RANGES[code]
    lo, hi = accuracy_range(code)
    t = np.arange(lo, hi + GRID_STEP / 2, GRID_STEP)
    x = x_of_t(t)
    x0, x1 = span[0], span[1]
    w = (x1 - x0) / 8
    rows = [None] * 8
    borrowed = []
    for s in range(8):
        a, b = x0 + s * w, x0 + (s + 1) * w
        m = (x >= a) & (x <= b)
        if m.sum() >= 50:
            rows[s] = fit_segment(x[m], t[m], a, b)
    # Segments without points continue the cubic of their nearest fitted neighbour.
    for s in range(8):
        if rows[s] is None:
            near = min((k for k in range(8) if rows[k] is not None), key=lambda k: abs(k - s))
            rows[s] = list(rows[near])
            borrowed.append((s + 1, near + 1))
    return [span] + rows, borrowed


def max_error(table, x_of_t, lo, hi):
    t = np.arange(lo, hi + GRID_STEP / 2, GRID_STEP)
    t = t[t <= hi]
    err = evaluate(table, x_of_t(t)) - t
    i = int(np.argmax(np.abs(err)))
    return abs(err[i]), t[i]


def error_figures(code, table):
    """(accuracy range, its max error and where) and (whole-span range, max
    error and where) of a generated table."""
    name, x_of_t, span, _, (slo, shi), _ = RANGES[code]
    lo, hi = accuracy_range(code)
    # The whole span, limited to where the standard defines the characteristic.
    t_lo = slo if x_of_t(np.array([slo]))[0] >= span[0] else invert(x_of_t, span[0], slo, shi)
    if code == 57:
        t_lo = slo  # B is not monotonic near 0 degC; take its whole range
    t_hi = shi if x_of_t(np.array([shi]))[0] <= span[1] else invert(x_of_t, span[1], slo, shi)
    if code == 59:
        pts = lambda a, b: [(tk, ek) for tk, ek in zip(L_POINTS_T, L_POINTS_MV) if a <= tk <= b]
        def at_points(a, b):
            e = [(abs(evaluate(table, [ek / 1000.0])[0] - tk), tk) for tk, ek in pts(a, b) if span[0] <= ek / 1000.0 <= span[1]]
            return max(e)
        return (lo, hi, *at_points(lo, hi)), (t_lo, t_hi, *at_points(-1e9, 1e9))
    return (lo, hi, *max_error(table, x_of_t, lo, hi)), (t_lo, t_hi, *max_error(table, x_of_t, t_lo, t_hi))


def joins(table):
    x0, x1 = table[0][0], table[0][1]
    w = (x1 - x0) / 8
    worst = 0.0
    for s in range(1, 8):
        xj = x0 + s * w
        a, b = table[s], table[s + 1]
        ya = ((a[0] * xj + a[1]) * xj + a[2]) * xj + a[3]
        yb = ((b[0] * xj + b[1]) * xj + b[2]) * xj + b[3]
        worst = max(worst, abs(ya - yb))
    return worst


def write_inc(tables):
    lines = [
        "// Generated by tools/gen_lintables.py; do not edit by hand (rerun the",
        "// script instead). Segment coefficients a3, a2, a1, a0 of segments 1..8",
        "// of the factory tables fitted to the standard sensor characteristics;",
        "// the spans (row 0) live in LinTabulky.cpp.",
        "",
    ]
    for code, table in tables.items():
        lines.append(f"{{{code}, {{{{ // {RANGES[code][0]}")
        for row in table[1:]:
            lines.append("    {" + ", ".join("%.17g" % v for v in row) + "},")
        lines.append("}}},")
    with open(OUTPUT, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="print the error figures only, write nothing")
    args = ap.parse_args()

    ok = True
    err, where = max_error(PT100_TABLE, lambda t: pt_resistance(t, 100), -200, 850)
    print(f"Pt100 factory table (11) against IEC 60751, -200..850 degC: max error {err:.4f} degC at {where:.2f} degC")
    if err > 0.017:
        ok = False
        print("  FAILED: the evaluation does not reproduce the known 0.017 degC")

    tables = {}
    print(f"{'code':>4} {'sensor':<7} {'accuracy range degC':>22} {'max err':>8} {'at':>9}   "
          f"{'whole span degC':>22} {'max err':>8} {'at':>9}  {'joins':>7}  limit")
    for code in RANGES:
        table, borrowed = build_table(code)
        tables[code] = table
        (alo, ahi, aerr, aat), (wlo, whi, werr, wat) = error_figures(code, table)
        limit = RANGES[code][5]
        mark = "ok" if aerr <= limit else "FAILED"
        ok &= aerr <= limit
        print(f"{code:>4} {RANGES[code][0]:<7} {alo:>10.2f}..{ahi:<10.2f} {aerr:>8.4f} {aat:>9.2f}   "
              f"{wlo:>10.2f}..{whi:<10.2f} {werr:>8.4f} {wat:>9.2f}  {joins(table):>7.4f}  {limit} {mark}")
        for s, near in borrowed:
            print(f"{'':>13}segment {s} has no point in the accuracy range: continues segment {near}")
    if not args.check:
        write_inc(tables)
        print(f"written {os.path.relpath(OUTPUT, ROOT)}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
