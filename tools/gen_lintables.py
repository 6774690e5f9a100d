#!/usr/bin/python3
"""Generates the segment coefficients of the factory linearisation tables.

The resistance-thermometer ranges (Pt500, Pt1000, Ni100, Ni1000) and the
thermocouple ranges (J, K, N, R, S, T, B, E, L) carry eight cubic segments of
equal width over their input span; this script computes them from the standard
sensor characteristics and writes src/model/LinTabulkyGen.inc, which
LinTabulky.cpp includes. The .inc also carries the standard characteristics
themselves and the accuracy each range promises, so that the program can tell
a table that follows the standard (the maker's own fit, say) from one that
does not. The spans (row 0 of each table) are the factory ones and are
repeated below; they must match those in LinTabulky.cpp.

Rerun (from the repository root, with Debian's python3-numpy and
python3-scipy, which scripts/install-deps installs):

    /usr/bin/python3 tools/gen_lintables.py            # write the .inc, print errors
    /usr/bin/python3 tools/gen_lintables.py --check    # only print errors

It takes about 20 seconds. It exits with 1, and writes nothing, when a
table misses one of its targets.

How a table is evaluated (as the transmitter and the program do it)
- X is the transmitter's input in its own units: ohm for the resistance
  thermometers, V for the thermocouples; Y is the temperature in degC.
- The span start X .. end X is cut into eight segments of width
  w = (end X - start X) / 8. X belongs to the first segment d (1..7) with
  start X + d w >= X, else to segment 8; so a join belongs to the segment
  below it, X below the span to segment 1 and X above it to segment 8.
- Y = a3 X^3 + a2 X^2 + a1 X + a0 with X itself (not relative to the segment).

How the resistance-thermometer tables are made
- Each segment on its own: a least-squares cubic on a fine grid of the
  standard's points, inside the standard's range. The segments meet at the
  joins only to within the fit error (a few thousandths of a degree), as in
  the factory Pt100 table.

How the thermocouple tables are made
- Every thermocouple range has two targets: its whole advertised span (the
  temperatures its description promises) within a whole-span limit, and a
  tight part, everything above its first segment (where the thermocouple's
  sensitivity changes fastest), within a tight limit. A transmitter is used
  most in the tight part, so its linearisation should lie far below the
  sensor's own tolerance there.
- The eight cubics are fitted together by a linear programme: the unknowns
  are the 32 coefficients of the cubics, each in its own segment's variable
  u (-1 to 1, for conditioning), and the largest error E of the tight part;
  neighbouring cubics are equal at every join (the segments are joined in
  value); the whole-span limits, less a room of ROOM degC for the rounding
  to single precision (widened when a rounded point still exceeds its
  limit), bound the error at every grid point. The programme minimises E;
  that optimum is printed. For J, N, R, S, T and B it puts the error of the
  first segment at the whole-span limit (and B's second up to 400 degC).
  Then, with the tight part held at the optimum, a second programme
  minimises the sum over the segments of each one's largest error outside
  the tight part, relative to its bound, so that where the limit is not
  needed it is not spent (K, E and L's first segments, J's last).
- A segment that holds no point of the advertised span (the last one of J,
  whose span row reaches past 1000 degC) is fitted in the same programme to
  the standard where it defines the characteristic inside the span row (J
  up to 1200 degC), within the whole-span limit, joined to its neighbour.
  The program recognises a table there within a looser BEYOND_LIMIT degC.
- Both programmes are solved exactly by the HiGHS solver
  (scipy.optimize.linprog) on a grid of LP_STEP degC, then the error is
  evaluated on the 0.01 degC grid of the targets and the points where the
  bound is exceeded (the local peaks) are added, until no point of the fine
  grid exceeds it: the result is the optimum on the 0.01 degC grid.
- Each cubic is converted to powers of X in exact rationals, rounded once.
  The targets are checked with the coefficients as doubles and rounded to
  single precision, as a transmitter holds them.
- Below and above the standard, the end cubics simply continue.

Reference characteristics (public standards)
- Pt500, Pt1000: IEC 60751 (Callendar-Van Dusen), -200 to 850 degC.
- Ni100, Ni1000: DIN 43760, -60 to 250 degC.
- J, K, N, R, S, T, B, E: NIST ITS-90 reference functions (Monograph 175,
  public domain), tools/data/its90-thermocouples.json.
- L: the DIN 43710 table at -200, -100, 0, 100, ... 900 degC. Between those
  points the characteristic is taken as ITS-90 type J plus a natural cubic
  spline through the differences L - J at the table points (the two are close
  relatives, so the difference is small and smooth). The targets of L hold at
  the table points and along that curve.

What the script prints: for every table the largest error over each target's
temperature span and where it is, and the largest step between neighbouring
segments at their joins; for the thermocouples also the optimum of the
linear programme and the error at 0, 25, 100 and 200 degC; for L the error
at the DIN 43710 table points. The script also checks the factory Pt100
table against IEC 60751, which validates the evaluation used for the error
figures, and that the characteristics written into the .inc reproduce those
the tables were fitted to.
"""

import argparse
import json
import os
import sys
from fractions import Fraction
from math import comb

import numpy as np
import scipy.sparse
from scipy.optimize import linprog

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


def natural_spline_moments(xk, yk):
    """Second derivatives at the knots of the natural cubic spline through (xk, yk)."""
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
    return np.linalg.solve(a, rhs)


def natural_spline(xk, yk):
    """Natural cubic spline through (xk, yk); returns an evaluator (the end
    cubics continue beyond the outer points)."""
    n = len(xk)
    h = np.diff(xk)
    m = natural_spline_moments(xk, yk)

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


# ---- The characteristics as the program carries them ------------------------
# Each characteristic is a list of pieces (t_min, t_max, c, exp): X(t) is
# scale * (sum c[i] t^i + a0 exp(a1 (t - a2)^2)) on the first piece holding t.
# The thermocouples' pieces are the ITS-90 subranges as published (mV, scale
# 1e-3); L's pieces are J's polynomials plus the cubics of the spline, summed
# per spline interval; the resistance thermometers' are their standard
# polynomials (relative to R0, scale R0).


def poly_of_shifted_cubic(m0, m1, y0, y1, t0, t1):
    """The spline's cubic on [t0, t1] as coefficients of powers of t (exact)."""
    t0, t1, h = Fraction(t0), Fraction(t1), Fraction(t1) - Fraction(t0)
    m0, m1, y0, y1 = (Fraction(float(v)) for v in (m0, m1, y0, y1))
    p = [Fraction(0)] * 4

    def add_power(coef, shift, power):  # coef * (t - shift)^power
        for j in range(power + 1):
            p[j] += coef * comb(power, j) * (-shift) ** (power - j)

    # m0 (t1 - t)^3 / 6h = -m0 (t - t1)^3 / 6h
    add_power(-m0 / (6 * h), t1, 3)
    add_power(m1 / (6 * h), t0, 3)
    # (y0/h - m0 h/6)(t1 - t) = -(..)(t - t1)
    add_power(-(y0 / h - m0 * h / 6), t1, 1)
    add_power(y1 / h - m1 * h / 6, t0, 1)
    return p


def l_pieces():
    d = L_POINTS_MV - its90_mv("J", L_POINTS_T)
    m = natural_spline_moments(L_POINTS_T, d)
    pieces = []
    for i in range(len(L_POINTS_T) - 1):
        t0, t1 = L_POINTS_T[i], L_POINTS_T[i + 1]
        spline = poly_of_shifted_cubic(m[i], m[i + 1], d[i], d[i + 1], t0, t1)
        for sub in ITS90["J"]:
            lo, hi = max(t0, sub["t_min"]), min(t1, sub["t_max"])
            if lo >= hi:
                continue
            c = [Fraction(v) for v in sub["c"]] + [Fraction(0)] * max(0, 4 - len(sub["c"]))
            for j in range(4):
                c[j] += spline[j]
            pieces.append((lo, hi, [float(v) for v in c], None))
    return pieces


def its90_pieces(kind, lo, hi):
    """The subranges of an ITS-90 type that reach into lo..hi."""
    return [(s["t_min"], s["t_max"], list(s["c"]), s.get("exp")) for s in ITS90[kind]
            if s["t_max"] >= lo and s["t_min"] <= hi]


PT_PIECES = [(-200.0, 0.0, [1, CVD_A, CVD_B, -100 * CVD_C, CVD_C], None),
             (0.0, 850.0, [1, CVD_A, CVD_B], None)]
NI_PIECES = [(-60.0, 250.0, [1, NI_A, NI_B, 0, NI_D, 0, NI_F], None)]


def piecewise(ref, t):
    """X(t) of a characteristic in pieces, the way LinTabulky.cpp computes it."""
    scale, pieces = ref
    t = np.asarray(t, dtype=float)
    x = np.full(t.shape, np.nan)
    done = np.zeros(t.shape, dtype=bool)
    for lo, hi, c, ex in pieces:
        m = (~done) & (t >= lo) & (t <= hi)
        tm = t[m]
        v = np.zeros(tm.shape)
        for ci in reversed(c):
            v = v * tm + ci
        if ex is not None:
            v = v + ex[0] * np.exp(ex[1] * (tm - ex[2]) ** 2)
        x[m] = scale * v
        done |= m
    return x


# ---- Tables and how a transmitter evaluates them ------------------------------

GRID_STEP = 0.01  # degC, for the error figures, the targets and the resistance-thermometer fit


def segment_of(table_span, x):
    """0-based segment of each X, by the transmitter's rule."""
    x0, x1 = table_span[0], table_span[1]
    w = (x1 - x0) / 8
    x = np.asarray(x, dtype=float)
    s = np.full(x.shape, 7)
    for d in range(7, 0, -1):
        s = np.where(x <= x0 + w * d, d - 1, s)
    return s


def evaluate(table, x):
    """Y of a table at X, as the transmitter computes it."""
    x = np.asarray(x, dtype=float)
    c = np.array(table[1:])[segment_of(table[0], x)]
    return ((c[:, 0] * x + c[:, 1]) * x + c[:, 2]) * x + c[:, 3]


def to_monomials(b, lo, hi):
    """Cubic sum b_k u^k, u = (X - centre) / half-width of lo..hi, as the
    doubles a3, a2, a1, a0 of powers of X itself: converted in exact
    rationals and rounded once."""
    c = 0.5 * (lo + hi)
    h = 0.5 * (hi - lo)
    fc, fh = Fraction(c), Fraction(h)
    p = [Fraction(0)] * 4  # p[k]: coefficient of X^k
    for k, bk in enumerate(Fraction(float(q)) for q in b):
        for j in range(k + 1):
            p[j] += bk * comb(k, j) * (-fc) ** (k - j) / fh ** k
    return [float(p[3]), float(p[2]), float(p[1]), float(p[0])]


def basis(x, lo, hi):
    """1, u, u^2, u^3 with u = (X - centre) / half-width of the segment lo..hi."""
    u = (x - 0.5 * (lo + hi)) / (0.5 * (hi - lo))
    return np.vander(u, 4, increasing=True)


def bounds(span, s):
    x0, x1 = span[0], span[1]
    w = (x1 - x0) / 8
    return x0 + s * w, x0 + (s + 1) * w


# ---- The ranges ---------------------------------------------------------------


def tc(kind):
    return lambda t: its90_mv(kind, t) / 1000.0


class Range:
    def __init__(self, name, x_of_t, span, standard, targets, reference, accept=None, tight=None):
        self.name = name
        self.thermocouple = tight is not None
        self.x_of_t = x_of_t          # the characteristic the table is fitted to
        self.span = span              # start X, end X, start Y, end Y
        self.standard = standard      # degC range where the standard defines X(t)
        self.targets = targets        # [(from degC, to degC, max error degC)], checked here
        self.tight = tight            # thermocouples: (from, to, max error) above the first segment
        self.reference = reference    # (scale, pieces): X(t) as the program carries it
        # Thermocouples: where the segments the advertised span does not reach
        # are fitted, within the whole-span limit: [(from, to, max error)].
        self.beyond = beyond_spans(self) if self.thermocouple else []
        # What the program accepts of a table that is not ours: the standard
        # reproduced within these errors (the whole-span targets unless given,
        # and BEYOND_LIMIT beyond the advertised span).
        if accept is None:
            accept = targets + [(lo, hi, BEYOND_LIMIT) for lo, hi, _ in self.beyond]
        self.accept = accept


def pt(r0, span):
    return Range(f"Pt{r0}", lambda t: pt_resistance(t, r0), span, (-200, 850),
                 [(-200, 850, 0.02)], (float(r0), PT_PIECES), [(-200, 850, 0.05)])


def ni(r0, span):
    return Range(f"Ni{r0}", lambda t: ni_resistance(t, r0), span, (-60, 250),
                 [(-60, 250, 0.02)], (float(r0), NI_PIECES), [(-60, 250, 0.05)])


def thermocouple(kind, span, targets, tight):
    """A thermocouple range: its whole-span targets (the first one the whole
    advertised span) and its tight part (from, to, max error degC)."""
    lo, hi = targets[0][0], targets[0][1]
    return Range(kind, tc(kind), span, its90_range(kind), targets, (1e-3, its90_pieces(kind, lo, hi)), tight=tight)


BEYOND_LIMIT = 1.5  # degC, what recognition allows beyond the advertised span


def beyond_spans(rng):
    """The stretch beyond the advertised span that reaches the segments it
    does not (J's last): from its end to where the standard ends inside the
    span row, with the whole-span limit at that end."""
    lo, hi, _ = rng.targets[0]
    first, last = segment_of(rng.span, rng.x_of_t(np.array([lo, hi])))
    if first > 0:
        raise RuntimeError(f"{rng.name}: the advertised span does not reach the first segment")
    return [] if last == 7 else [(hi, min(rng.standard[1], rng.span[3]), limit_at(rng.targets, hi))]


def limit_at(targets, t):
    return min(e for a, b, e in targets if a <= t <= b)


# Advertised spans as the input-range descriptions give them ("Thermocouple
# "J" (-200 to 1000 degC)", B "with Linearization from 50 degC"), and the
# tight part above the first segment of each.
RANGES = {
    12: pt(500, (92.6, 1953.9, -202, 852)),
    13: pt(1000, (184.3, 3907.7, -202, 852)),
    14: ni(100, (69.40000153, 289.5, -60.26421356, 250.2838287)),
    15: ni(1000, (694, 2895, -60.2642134, 250.2835691)),
    51: thermocouple("J", (-0.011, 0.06898, -215, 1205), [(-200, 1000, 0.8)], (-20, 1000, 0.075)),
    52: thermocouple("K", (-0.011, 0.054819, -272, 1310), [(-200, 1300, 0.8)], (-20, 1300, 0.115)),
    53: thermocouple("N", (-0.008, 0.047513, -201, 1320), [(-200, 1300, 0.8)], (-20, 1300, 0.115)),
    54: thermocouple("R", (-0.002, 0.02023, -55, 1710), [(-50, 1700, 0.8)], (200, 1700, 0.095)),
    55: thermocouple("S", (-0.0017, 0.017947, -55, 1710), [(-50, 1700, 0.8)], (200, 1700, 0.055)),
    56: thermocouple("T", (-0.009, 0.020872, -275, 410), [(-250, 400, 0.8)], (-100, 400, 0.037)),
    57: thermocouple("B", (-0.0017, 0.013706, -1, 1820), [(50, 1800, 4.0), (400, 1800, 1.2)], (600, 1800, 0.78)),
    58: thermocouple("E", (-0.011, 0.061017, -272, 1310), [(-200, 800, 0.8)], (-20, 800, 0.016)),
    59: Range("L", lambda t: l_mv(t) / 1000.0, (-0.011, 0.05243, -205, 905), (-200, 900),
              [(-200, 900, 0.8)], (1e-3, l_pieces()), tight=(-20, 900, 0.01)),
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


# ---- Resistance thermometers: each segment on its own -------------------------


def fit_segment_ls(x, y, lo, hi):
    b, *_ = np.linalg.lstsq(np.vander((x - 0.5 * (lo + hi)) / (0.5 * (hi - lo)), 4), y, rcond=None)
    return to_monomials(b[::-1], lo, hi)


def build_rtd_table(rng):
    lo, hi = rng.standard
    t = np.arange(lo, hi + GRID_STEP / 2, GRID_STEP)
    x = rng.x_of_t(t)
    rows = []
    for s in range(8):
        a, b = bounds(rng.span, s)
        m = (x >= a) & (x <= b)
        rows.append(fit_segment_ls(x[m], t[m], a, b))
    return [rng.span] + rows


# ---- Thermocouples: linear programmes on the 0.01 degC grid ---------------------

LP_STEP = 0.1  # degC, the grid the programmes start from before the peaks are added
LP_TOL = 1e-7  # degC, what the fine grid may exceed a programme's bound by (the solver's tolerance)
ROOM = 0.0001  # degC the fit stays under each whole-span limit at first, for single precision
E, F = 32, 33  # the unknowns after the 32 coefficients: the tight part's largest error, and from F on
#              # the largest error of each segment outside the tight part, relative to its bound


def fit_points(rng):
    """The 0.01 degC grid of everything a thermocouple fit covers, which of
    its points are in the tight part, and the whole-span limit at each."""
    spans = rng.targets + rng.beyond
    lo, hi = min(a for a, _, _ in spans), max(b for _, b, _ in spans)
    t = np.round(lo + GRID_STEP * np.arange(int(np.floor((hi - lo) / GRID_STEP + 1e-9)) + 1), 9)
    t = np.append(t[t < hi], hi)
    limit = np.full(t.shape, np.inf)
    for a, b, e in spans:
        m = (t >= a) & (t <= b)
        limit[m] = np.minimum(limit[m], e)
    t, limit = t[np.isfinite(limit)], limit[np.isfinite(limit)]
    return t, (t >= rng.tight[0]) & (t <= rng.tight[1]), limit


def design(rng, t):
    """The table's Y at each t is design @ b, b the 32 coefficients of the
    segments' cubics in their own variable u; and the segment of each t."""
    x = rng.x_of_t(t)
    seg = segment_of(rng.span, x)
    v = np.empty((len(t), 4))
    for s in range(8):
        m = seg == s
        v[m] = basis(x[m], *bounds(rng.span, s))
    rows = np.repeat(np.arange(len(t)), 4)
    cols = (4 * seg[:, None] + np.arange(4)).ravel()
    return scipy.sparse.csr_matrix((v.ravel(), (rows, cols)), shape=(len(t), 32)), seg


def solve_lp(a, t, seg, tight, bound, cost, e_max):
    """Minimises cost . (E, F + 0 .. F + 7): |error| <= E at the tight points
    and <= F_s x bound at the others in segment s, F_s <= 1, E <= e_max;
    neighbouring cubics equal at every join (segment s at u = 1, segment
    s + 1 at u = -1)."""
    n = len(t)
    scale = scipy.sparse.csr_matrix((np.where(tight, -1.0, -bound), (np.arange(n), np.where(tight, E, F + seg))),
                                    shape=(n, 41))
    a = scipy.sparse.hstack([a, scipy.sparse.csr_matrix((n, 9))])
    joins = np.zeros((7, 41))
    for s in range(7):
        joins[s, 4 * s:4 * s + 8] = [1, 1, 1, 1, -1, 1, -1, 1]
    r = linprog(np.concatenate([np.zeros(32), cost]), A_ub=scipy.sparse.vstack([a + scale, -a + scale]),
                b_ub=np.concatenate([t, -t]), A_eq=joins, b_eq=np.zeros(7),
                bounds=[(None, None)] * 32 + [(0, e_max)] + [(0, 1)] * 8, method="highs")
    if r.status != 0:
        raise RuntimeError(r.message)
    return r.x


def solve_on_grid(a, t, seg, tight, bound, cost, e_max=None):
    """solve_lp for every point of the grid: first on every LP_STEP, then
    adding the peaks of the excess over the bound until there is none."""
    work = np.zeros(len(t), dtype=bool)
    work[::int(round(LP_STEP / GRID_STEP))] = True
    work[-1] = True
    while True:
        z = solve_lp(a[work], t[work], seg[work], tight[work], bound[work], cost, e_max)
        excess = np.abs(a @ z[:32] - t) - np.where(tight, z[E], z[F + seg] * bound)
        padded = np.concatenate([[-np.inf], excess, [-np.inf]])
        peak = (excess > LP_TOL) & ~work & (excess >= padded[:-2]) & (excess >= padded[2:])
        if not peak.any():
            return z
        work |= peak


def build_thermocouple_table(rng):
    """The table, and the optimum of the tight part's largest error: first
    that optimum, then, the tight part held at it, the least sum of the
    other segments' largest errors relative to their bounds. The bounds are
    the whole-span limits less a room, widened while the rounding to single
    precision takes a point over its limit."""
    t, tight, limit = fit_points(rng)
    a, seg = design(rng, t)
    if len(set(seg.tolist())) != 8:
        raise RuntimeError(f"{rng.name}: a segment holds no point of the fit")
    room = ROOM
    for _ in range(5):
        bound = limit - room
        optimum = solve_on_grid(a, t, seg, tight, bound, np.eye(9)[0])[E]
        b = solve_on_grid(a, t, seg, tight, bound, np.r_[0, np.ones(8)], optimum + 1e-6)[:32]
        table = [rng.span] + [to_monomials(b[4 * s:4 * s + 4], *bounds(rng.span, s)) for s in range(8)]
        err = np.abs(evaluate(single_precision(table), rng.x_of_t(t)) - t)
        over = np.max(np.where(tight, 0, err - limit))
        if over <= 0:
            break
        room += over + ROOM
    return table, optimum


# ---- Figures ------------------------------------------------------------------


def max_error(table, x_of_t, lo, hi):
    t = np.arange(lo, hi + GRID_STEP / 2, GRID_STEP)
    t = np.append(t[t < hi], hi)
    err = evaluate(table, x_of_t(t)) - t
    i = int(np.argmax(np.abs(err)))
    if not np.isfinite(err[i]) or np.isnan(err).any():
        return np.inf, t[i]
    return abs(err[i]), t[i]


def join_step(table):
    worst = 0.0
    for s in range(1, 8):
        xj = bounds(table[0], s)[0]
        a, b = table[s], table[s + 1]
        ya = ((a[0] * xj + a[1]) * xj + a[2]) * xj + a[3]
        yb = ((b[0] * xj + b[1]) * xj + b[2]) * xj + b[3]
        worst = max(worst, abs(ya - yb))
    return worst


def single_precision(table):
    """The table as a transmitter holds it (single-precision floats)."""
    return [tuple(float(np.float32(v)) for v in row) for row in table]


JOIN_LIMIT = 0.001  # degC, for the value-continuous thermocouple tables


# ---- Output -------------------------------------------------------------------


def g17(v):
    return "%.17g" % v


def short(v):
    """The shortest text that reads back as the same double."""
    v = float(v)
    return str(int(v)) if v.is_integer() and abs(v) < 1e15 else repr(v)


def write_inc(tables):
    lines = [
        "// Generated by tools/gen_lintables.py; do not edit by hand (rerun the",
        "// script instead).",
        "",
        "// Segment coefficients a3, a2, a1, a0 of segments 1..8 of the factory",
        "// tables fitted to the standard sensor characteristics; the spans (row 0)",
        "// live in LinTabulky.cpp.",
        "const TSegments kGenerated[] = {",
    ]
    for code, table in tables.items():
        lines.append(f"{{{code}, {{{{ // {RANGES[code].name}")
        for row in table[1:]:
            lines.append("    {" + ", ".join(g17(v) for v in row) + "},")
        lines.append("}}},")
    lines += [
        "};",
        "",
        "// The standard characteristics the tables follow, X of the temperature",
        "// t in degC: scale x (sum C[i] t^i + ExpA0 exp(ExpA1 (t - ExpA2)^2)) on",
        "// the first piece with TMin <= t <= TMax (ExpA0 0: no such term).",
        "// Carrying the standards' own polynomials keeps this short and exact,",
        "// where a table of points would need thousands of them to judge a table",
        "// between its points as well. The thermocouples' pieces are the ITS-90",
        "// reference functions (NIST Monograph 175) in mV, as published; those of",
        "// L are ITS-90 J plus a natural cubic spline through the DIN 43710",
        "// table's differences from J, summed per table interval; the resistance",
        "// thermometers' are IEC 60751 (Pt) and DIN 43760 (Ni) relative to R0.",
        "const TRefPiece kRefPieces[] = {",
    ]
    first = {}
    n = 0
    for code in tables:
        rng = RANGES[code]
        first[code] = n
        lines.append(f"    // {rng.name}")
        for lo, hi, c, ex in rng.reference[1]:
            exs = ", 0, 0, 0" if ex is None else ", " + ", ".join(short(v) for v in ex)
            lines.append(f"    {{{short(lo)}, {short(hi)}, {{{', '.join(short(v) for v in c)}}}{exs}}},")
            n += 1
    lines += [
        "};",
        "",
        "// Per range: its pieces, the scale to the transmitter's units (V or ohm),",
        "// and the largest errors with which a table still counts as the factory",
        "// one (from, to degC, max error degC): over the advertised span, and",
        "// beyond it where a segment lies that the advertised span does not reach.",
        "const TStdReference kStdReferences[] = {",
    ]
    for code in tables:
        rng = RANGES[code]
        acc = ", ".join(f"{{{short(a)}, {short(b)}, {short(e)}}}" for a, b, e in rng.accept)
        lines.append(f"    {{{code}, {first[code]}, {len(rng.reference[1])}, {short(rng.reference[0])}, "
                     f"{len(rng.accept)}, {{{acc}}}}}, // {rng.name}")
    lines.append("};")
    with open(OUTPUT, "w") as f:
        f.write("\n".join(lines) + "\n")


def error_at(table, rng, t):
    """The signed error of a table at t degC against the standard as the program carries it."""
    return evaluate(table, piecewise(rng.reference, np.array([float(t)])))[0] - t


EVERYDAY = (0, 25, 100, 200)  # degC, where the error is printed per thermocouple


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
    print(f"{'code':>4} {'sensor':<7} {'span degC':>14} {'part':<7} {'max err':>8} {'at':>9} {'limit':>6}"
          f" {'single':>8}  {'joins':>9}")
    for code, rng in RANGES.items():
        if rng.thermocouple:
            table, optimum = build_thermocouple_table(rng)
        else:
            table = build_rtd_table(rng)
        tables[code] = table

        # The characteristic carried into the program must be the one fitted.
        t = np.arange(rng.standard[0], rng.standard[1] + 0.05, 0.1)
        t = t[(t >= min(a for a, _, _ in rng.accept)) & (t <= max(b for _, b, _ in rng.accept))]
        diff = np.max(np.abs(piecewise(rng.reference, t) - rng.x_of_t(t)) / np.abs(rng.x_of_t(t)).max())
        if not diff < 1e-12:
            ok = False
            print(f"  FAILED: the characteristic written for {code} differs from the fitted one by {diff:.3g}")

        step = join_step(table)
        joins_ok = step < JOIN_LIMIT or not rng.thermocouple
        ok &= joins_ok
        parts = [(lo, hi, limit, "whole") for lo, hi, limit in rng.targets]
        if rng.thermocouple:
            parts.append((*rng.tight, "tight"))
            parts += [(lo, hi, limit, "beyond") for lo, hi, limit in rng.beyond]
        x_of_t = lambda t: piecewise(rng.reference, t)
        for i, (lo, hi, limit, part) in enumerate(parts):
            err, at = max_error(table, x_of_t, lo, hi)
            err32, _ = max_error(single_precision(table), x_of_t, lo, hi)
            met = err <= limit and err32 <= limit
            ok &= met
            head = f"{code:>4} {rng.name:<7}" if i == 0 else " " * 12
            tail = f"  {step:>9.2e}{'' if joins_ok else ' FAILED'}" if i == 0 else " " * 11
            print(f"{head} {lo:>6.0f}..{hi:<6.0f} {part:<7} {err:>8.4f} {at:>9.2f} {limit:>6} {err32:>8.4f}{tail}"
                  f"  {'ok' if met else 'FAILED'}")
        if code == 59:
            errs = [(abs(evaluate(table, [mv / 1000.0])[0] - tk), tk) for tk, mv in zip(L_POINTS_T, L_POINTS_MV)]
            err, at = max(errs)
            mark = "ok" if err <= rng.targets[0][2] else "FAILED"
            ok &= err <= rng.targets[0][2]
            print(f"{'':>12} at the DIN 43710 points {err:>8.4f} {at:>9.2f} {rng.targets[0][2]:>6}  {'':>19}  {mark}")
        if rng.thermocouple:
            lo, hi, _ = rng.targets[0]
            everyday = "  ".join(f"{t:g}: {error_at(single_precision(table), rng, t):+.4f}" if lo <= t <= hi
                                 else f"{t:g}: -" for t in EVERYDAY)
            print(f"{'':>12} optimum {optimum:.4f}; error at degC  {everyday}")
    print("max err: largest |table - standard| over the span on a 0.01 degC grid; single: the same with the"
          " coefficients rounded to single precision, as a transmitter holds them; joins: largest step between"
          " neighbouring segments; whole: the advertised span; tight: above the first segment; beyond: a"
          " segment the advertised span does not reach, recognised within"
          f" {BEYOND_LIMIT} degC; optimum: of the tight part's largest error; the errors at 0..200 degC in"
          " single precision")
    if not ok:
        print("a target was missed; nothing written")
        return 1
    if not args.check:
        write_inc(tables)
        print(f"written {os.path.relpath(OUTPUT, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
