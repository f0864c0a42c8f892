#!/usr/bin/env python3
"""Writes the Extrapolation Accuracy file expected of the toy run, worked
out independently of the program: the toy model y = xa^0.5 * xb^2 with a
change variable z = Xa (Xa starting at 100), shocks of 50 and -20 per cent
to xa and xb, two subtotals (xa alone, xb alone), Gragg's method with 2, 4
and 6 steps in one subinterval. Single-precision stores are emulated by
rounding through 32-bit floats wherever the program stores a value.

Usage: toy_xac.py > toy_gragg.xac
"""
import struct

def f(x):
    return struct.unpack('f', struct.pack('f', x))[0]

X = [50.0, -20.0]          # shocks of xa and xb
A, B = 0.5, 2.0
STEPS = [2, 4, 6]
NAMES = ['xa', 'xb', 'y', 'z']
TYPES = 'pppc'
M = 6                      # machine figures

CODES = [("EMA", "Last two results equal to machine accuracy     "),
         ("ERA", "Last two results equal to required accuracy    "),
         ("XMA", "Three extrapolations equal to machine accuracy "),
         ("XRA", "Three extrapolations equal to required accuracy"),
         ("C0 ", "Confidence that the result is zero             "),
         ("FC0", "Fair confidence that the result is zero        "),
         ("CX ", "Confidence in the extrapolated result          "),
         ("FCX", "Fair confidence in the extrapolated result     "),
         ("MVC", "Monotonic, results very close together         "),
         ("MN0", "Monotonic, results near zero                   "),
         ("MC?", "Monotonic, appears to be converging            "),
         ("MD?", "Monotonic, but may be diverging                "),
         ("MD!", "Monotonic, but appears to be diverging         "),
         ("OVC", "Oscillating, but results very close together   "),
         ("ON0", "Oscillating, but results near zero             "),
         ("OC?", "Oscillating, but appears to be converging      "),
         ("OD?", "Oscillating and may be diverging               "),
         ("OD!", "Oscillating and appears to be diverging        ")]


def step_shock(x, N, k):
    # Equal levels increments: 100 x / (100 T + k x), one subinterval.
    return f(100.0 * x / (100.0 * N + k * x))


def one_pass(N):
    """Cumulative results of the three columns (total, xa, xb) after a
    Gragg pass of N steps and its smoothing step."""
    cols = {1: (1, 1), 2: (1, 0), 3: (0, 1)}
    u = {k: [0.0] * 4 for k in cols}
    m = {k: [0.0] * 4 for k in cols}
    for kstep in range(1, N + 2):
        s1 = step_shock(X[0], N, kstep - 1)
        s2 = step_shock(X[1], N, kstep - 1)
        state = u[1][0] if kstep > 1 else 0.0   # xa's cumulative total before the step
        for k in (2, 3, 1):
            a1, a2 = cols[k][0] * s1, cols[k][1] * s2
            s = [f(a1), f(a2), f(A * a1 + B * a2), f((100.0 + state) * a1 / 100.0)]
            if kstep == 1:
                u[k] = s[:]
                m[k] = [0.0] * 4
                continue
            for j in range(4):
                uu, t, mm, ss = u[k][j], u[1][j], m[k][j], s[j]
                if kstep <= N:
                    new = mm + 2.0 * ss + 2.0 * ss * t / 100.0 if TYPES[j] == 'p' else mm + 2.0 * ss
                else:
                    new = (mm + uu + ss + ss * t / 100.0) / 2.0 if TYPES[j] == 'p' else (mm + uu + ss) / 2.0
                m[k][j] = f(uu)
                u[k][j] = f(new)
    return u


def nfa(a, b):
    if a == b:
        return M
    r = abs(b) if b != 0 else abs(a)
    d = f(abs(f(b - a)))
    if d > r:
        return 0
    if f(d / r) <= f(0.5 * 10.0 ** -M):
        return M
    k = 0
    if r >= 10:
        n = 0
        while r >= 10:
            r = f(r / 10.0)
            n += 1
        k = -n
    elif r < 1:
        n = 0
        while r < 1:
            r = f(r * 10.0)
            n += 1
        k = n
    s = f(d * 10.0 ** k)
    for fig in range(M, -1, -1):
        if s < f(5.0 * 10.0 ** -fig):
            return fig
    return 0


def judge(s1, s2, s3, typ):
    m1, m2, m3 = [float(n * n) for n in STEPS]
    e12 = f(m2 / (m2 - m1) * s2 - m1 / (m2 - m1) * s1)
    e23 = f(m3 / (m3 - m2) * s3 - m2 / (m3 - m2) * s2)
    e13 = f(m3 / (m3 - m1) * s3 - m1 / (m3 - m1) * s1)
    agree = lambda a, b, c: min(nfa(a, b), nfa(b, c), nfa(c, a))
    fig = agree(e12, e23, e13)
    figl = agree(*[f(f(e / 2.0) + 50.0) for e in (e12, e23, e13)]) if typ == 'p' else fig
    if fig >= M:
        return 3, fig, figl
    t1, t2 = f(10.0 ** (-2 - M)), f(10.0 ** (1 - M))
    if all(abs(v) <= t1 for v in (s1, s2, s3)):
        return 5, -1, M
    if all(abs(v) <= t2 for v in (s1, s2, s3)):
        return 6, -1, M
    d1, d2 = f(s2 - s1), f(s3 - s2)
    r = ((m3 - m2) * m1) / ((m2 - m1) * m3)
    def within(lo, hi):
        rd = r * d1
        if d1 > 0:
            return lo * rd <= d2 <= hi * rd
        if d1 < 0:
            return hi * rd <= d2 <= lo * rd
        return False
    if within(f(2.0 / 3.0), f(4.0 / 3.0)):
        code = 7
    elif within(f(2.0 / 5.0), f(8.0 / 5.0)):
        code = 8
    else:
        mono = (d1 >= 0 and d2 >= 0) or (d1 <= 0 and d2 <= 0)
        fig, g12 = nfa(s2, s3), nfa(s1, s2)
        if fig >= M - 1 and g12 >= M - 1:
            code = 9
        elif all(abs(v) <= 1e-4 for v in (s1, s2, s3)):
            code, figl = 10, max(figl, 5)
        elif abs(d2) < abs(d1):
            code = 11
        elif abs(d2) <= 2 * abs(d1):
            code = 12
        else:
            code = 13
        if not mono:
            code += 5
    if code in (7, 8) and fig == 0:
        code = 11
    return code, fig, figl


def field(x):
    if x == 0.0:
        return '%11s    ' % '0.00000'
    e10 = int(('%.5e' % x).split('e')[1])
    if abs(x) >= 0.1 and -1 <= e10 <= 5:
        dec = 5 - e10
        s = '%.*f' % (dec, x) + ('.' if dec == 0 else '')
        return '%11s    ' % s
    return '%15.6E' % x


def extrapolate(s):
    m1, m2, m3 = [float(n * n) for n in STEPS]
    D = (m3 - m1) * (m2 - m1) * (m3 - m2)
    w1 = m1 * m1 * (m3 - m2) / D
    w2 = -(m2 * m2 * (m3 - m1) / D)
    w3 = m3 * m3 * (m2 - m1) / D
    return f(w1 * s[0] + w2 * s[1] + w3 * s[2])


def main():
    passes = [one_pass(n) for n in STEPS]
    out = []
    for k in (2, 3, 1):
        out.append("  Gragg's Method.")
        out += [" ", "  CODE      MEANING", "  -----------------", "   "]
        out += ["   %s      %s" % c for c in CODES[2:]]
        out.append(" ")
        out += [" ", "  ---> EXTRAPOLATION RESULTS.", "   "]
        ncode, minfig, nfig, nfigl = [0] * 18, [M] * 18, [0] * (M + 1), [0] * (M + 1)
        for j, name in enumerate(NAMES):
            out += [" ", "  -->  Variable '%s'" % name]
            s = [passes[p][k][j] for p in range(3)]
            code, fig, figl = judge(s[0], s[1], s[2], TYPES[j])
            ncode[code - 1] += 1
            minfig[code - 1] = min(minfig[code - 1], fig)
            if fig >= 0:
                nfig[fig] += 1
            nfigl[figl] += 1
            line = '%5d' % 1 + ''.join(' ' + field(v) for v in s + [extrapolate(s)]) + ' ' + CODES[code - 1][0]
            if code in (5, 6):
                line += '   L%d' % figl if TYPES[j] == 'p' else ''
            else:
                line += '%2d' % fig + (' L%d' % figl if TYPES[j] == 'p' else '')
            out.append(line.rstrip())
        out += [" ", " " * 6 + " SUMMARY OF CONVERGENCE RESULTS" + " " * 17 + " Number   Min Figs Agree",
                " " * 6 + " ------------------------------" + " " * 17 + " ------   --------------"]
        for c in range(1, 19):
            if ncode[c - 1] > 0:
                line = "  %s  %s%7d" % (CODES[c - 1][0], CODES[c - 1][1], ncode[c - 1])
                if c not in (5, 6):
                    line += " " * 7 + "%3d" % minfig[c - 1]
                out.append(line)
        out.append(" ")
        out += ["  %d results are judged accurate to %d figures." % (n, fg) for fg, n in enumerate(nfig) if n > 0]
        out.append(" ")
        out += [" Above is for linearised variables.",
                " Below are for levels values of percent-change and change results.", " "]
        out += ["  %d results are judged accurate to %d figures." % (n, fg) for fg, n in enumerate(nfigl) if n > 0]
        out += [" ", " (The summary above covers the XAC-retained variables.)", " "]
    print('\n'.join(out))


if __name__ == '__main__':
    main()
