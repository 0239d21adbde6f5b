# Writes the rows of dsp/SoftplusTable.h: log(1 + e^(-2v)) on [0.25, 20) in pieces, each a
# Chebyshev interpolant computed in 60-digit decimal arithmetic and converted to powers of
# x = (v - centre) / halfWidth, rounded to double. Prints the worst error it sees.
#   python3 make_softplus_table.py 0.25 11 rows.inc   (piece width, degree, output file)
from decimal import Decimal as D, getcontext
import math, sys
getcontext().prec = 60
start, width, degree, end = D('0.25'), D(sys.argv[1]), int(sys.argv[2]), D(20)
count = int((end - start) / width)
pi = D('3.14159265358979323846264338327950288419716939937510582097494')
def cos(x):
    # Taylor in Decimal
    x = x % (2*pi); s = D(0); term = D(1); k = 0
    while True:
        s += term; k += 2; term = -term * x * x / (k * (k - 1))
        if abs(term) < D('1e-55'): break
    return s + term
def g(v): return (1 + (-2 * v).exp()).ln()
N = degree + 1
rows = []
worst = 0.0
for i in range(count):
    c = start + (i + D('0.5')) * width
    w = width / 2
    xs = [cos(pi * (k + D('0.5')) / N) for k in range(N)]
    fs = [g(c + w * x) for x in xs]
    # Chebyshev coefficients
    a = []
    for j in range(N):
        s = sum(fs[k] * cos(pi * j * (k + D('0.5')) / N) for k in range(N))
        a.append(s * 2 / N)
    a[0] /= 2
    # to monomials: T0=1, T1=x, T_{n+1} = 2x T_n - T_{n-1}
    T = [[D(1)], [D(0), D(1)]]
    while len(T) < N:
        p, q = T[-1], T[-2]
        nxt = [D(0)] + [2 * t for t in p]
        for k, t in enumerate(q): nxt[k] -= t
        T.append(nxt)
    m = [D(0)] * N
    for j in range(N):
        for k, t in enumerate(T[j]): m[k] += a[j] * t
    coeffs = [float(v) for v in m]
    rows.append(coeffs)
    # check in double-ish (python float Horner) at many points
    for k in range(41):
        x = -1 + k / 20
        approx = 0.0
        for cc in reversed(coeffs): approx = approx * x + cc
        exact = g(c + w * D(x))
        worst = max(worst, abs(approx - float(exact)))
print("// intervals", count, "degree", degree, "worst abs err (python Horner)", worst, file=sys.stderr)
with open(sys.argv[3], 'w') as f:
    for r in rows:
        f.write("    { " + ", ".join(repr(v) for v in r) + " },\n")
