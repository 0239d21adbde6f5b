# The polynomial pieces of the engine's tables (dsp/maths/PiecewiseTable.h): on [lo, hi] a
# Chebyshev interpolant of degree 7 computed in 40-digit arithmetic (mpmath) and converted to
# powers of the position within the piece, u in [0, 1), rounded to double.
import mpmath as mp

mp.mp.dps = 40
degree = 7


def fit(f, lo, hi):
    n = degree + 1
    nodes = [(mp.cos(mp.pi * (k + mp.mpf(0.5)) / n) + 1) / 2 for k in range(n)]
    vandermonde = mp.matrix([[u ** j for j in range(n)] for u in nodes])
    c = mp.lu_solve(vandermonde, mp.matrix([f(lo + (hi - lo) * u) for u in nodes]))
    return [float(c[j]) for j in range(n)]


def evaluate(c, u):
    # the order of the headers' evaluation (piecewiseTable::evaluate)
    u2 = u * u
    u4 = u2 * u2
    return (c[0] + c[1] * u + (c[2] + c[3] * u) * u2) + (c[4] + c[5] * u + (c[6] + c[7] * u) * u2) * u4
