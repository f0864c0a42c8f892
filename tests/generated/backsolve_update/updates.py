"""Expected new values of the 63 update routines of groups M00039, M00040
and M00041 on the fixture of backsolves.py, written from the groups' member
tables independently of the program. The change of each element: a
percentage change takes each variable divided by 100.0 on its own, the
quotients added and the sum times the coefficient's element (for the first
statement of VFM the sum rounded to single precision first); an ordinary
change is the member table's expression or a copy of the variable. VFM's
elements outside subsets 10 and 11 keep the change 0.0.

The new values are written for three rules, with the values two steps back
w(k) = 5000 + 3n + k for element k (from 1, first index fastest) of
coefficient n:
  euler  c + change (also every first step of a leapfrog pass)
  midpt  change * 2.0 + w (steps 2 to NSTEP of the midpoint and Gragg rules)
  gragg  (w + c + change) / 2.0 (Gragg's extra step)
Writes updates.txt."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'formulas'))
from model import Coef, m, rng, f32, bits, SIZES, MAPS

# Subset 10 (set 10 into set 6), as the fixture places it.
MAPS.setdefault(10, [2])

K100 = 100.0
C_SETS = {1: [], 3: [1], 4: [2, 1], 5: [2, 1], 6: [2, 1], 7: [2, 1], 8: [2, 1], 9: [2, 1], 10: [2, 1],
          11: [2, 1], 12: [6, 1], 13: [6, 7, 1], 14: [2, 7, 1], 15: [2, 7, 1], 16: [6, 7, 1],
          17: [2, 7, 1], 18: [2, 7, 1], 19: [1], 20: [2, 1, 1], 21: [2, 1, 1], 22: [2, 1, 1],
          23: [2, 1, 1], 24: [3, 1]}
V_SETS = {1: [1], 2: [1], 3: [2, 1], 4: [2, 1], 5: [9, 1], 6: [2, 1], 7: [2, 1], 8: [2, 1], 9: [2, 1],
          10: [2, 1], 11: [2, 1], 12: [2, 1], 13: [9, 1], 14: [9, 1], 15: [6, 7, 1], 16: [6, 7, 1],
          17: [2, 7, 1], 18: [2, 7, 1], 19: [2, 7, 1], 20: [2, 7, 1], 21: [10, 7, 1], 22: [1], 23: [1],
          24: [2, 1, 1], 25: [2, 1, 1], 26: [2, 1, 1], 27: [2, 1, 1], 28: [3, 1]}
NAMES = {1: 'S01643', 3: 'S01645'}
NAMES.update({n: 'S%05d' % (1642 + n) for n in range(4, 25)})

# Groups M00040 and M00041: coefficient -> (routine, kind, sets); the sets of
# the variables they read.
C_SETS.update({106: [1], 113: [3, 2, 1, 1], 134: [1], 139: [1], 140: [1], 141: [1], 159: [1], 160: [1],
               161: [1], 162: [2, 1], 168: [1], 169: [1], 170: [1], 171: [1], 175: [1], 201: [16, 2, 1],
               200: [16, 2, 1], 203: [16, 1], 202: [16, 1], 205: [16, 1], 204: [16, 1], 206: [1], 207: [1],
               208: [1], 209: [1], 211: [], 212: [], 213: [], 214: [16, 2, 1], 215: [16, 2, 1], 216: [16, 1],
               217: [16, 1], 218: [16, 2, 1], 219: [16, 2, 1], 220: [16, 1], 221: [16, 1], 222: [16, 1],
               223: [16, 1], 262: [1], 263: [1]})
V_SETS.update({30: [1], 73: [1], 78: [1], 126: [3, 2, 1, 1], 135: [3], 145: [1], 147: [1], 166: [1],
               168: [1], 169: [1], 170: [1], 171: [1], 172: [1], 173: [2, 1], 174: [1], 175: [1],
               284: [16, 2, 1], 283: [16, 2, 1], 285: [16, 1], 286: [16, 1], 287: [16, 1], 288: [16, 1],
               289: [1], 290: [1], 291: [1], 292: [1], 294: [], 295: [], 296: [], 297: [16, 2, 1],
               298: [16, 2, 1], 299: [16, 1], 300: [16, 1], 301: [16, 2, 1], 302: [16, 2, 1], 303: [16, 1],
               304: [16, 1], 305: [16, 1], 306: [16, 1]})
# Routine of each coefficient of the two groups, in statement order.
LATER = [(1683, 106), (1687, 113), (1689, 134), (1690, 139), (1691, 140), (1692, 141), (1693, 159),
         (1694, 160), (1695, 161), (1696, 162), (1697, 168), (1698, 169), (1699, 170), (1700, 171),
         (1701, 175), (1703, 201), (1704, 200), (1705, 203), (1706, 202), (1707, 205), (1708, 204),
         (1709, 206), (1710, 207), (1711, 208), (1712, 209), (1713, 211), (1714, 212), (1715, 213),
         (1716, 214), (1717, 215), (1718, 216), (1719, 217), (1720, 218), (1721, 219), (1722, 220),
         (1723, 221), (1724, 222), (1725, 223), (1726, 262), (1727, 263)]
NAMES.update({n: 'S%05d' % r for r, n in LATER})

def run():
    C = {n: Coef(n, s) for n, s in C_SETS.items()}
    for x in C.values():
        x.fill()
    V = {n: Coef(400 + n, s) for n, s in V_SETS.items()}
    for x in V.values():
        x.fill()
    c = lambda n: C[n]
    v = lambda n: V[n]
    m93 = lambda x: m(9, m(3, x))
    m75 = lambda x: m(7, m(5, x))
    U = {}
    def change(n):
        U[n] = Coef(n, C_SETS[n])
        return U[n]
    u = change(1); u.set((), c(1)() * 0.0)
    u = change(3)
    for a in rng(1):
        u.set((a,), (v(1)(a) / K100 + v(2)(a) / K100) * c(3)(a))
    def two(n, x, y):
        u = change(n)
        for a in rng(1):
            for b in rng(2):
                u.set((b, a), (x(b, a) / K100 + y(b, a) / K100) * c(n)(b, a))
    two(4, v(3), v(4))
    two(5, lambda b, a: v(5)(m93(b), a), v(4))
    two(6, v(6), v(7))
    two(7, v(8), v(7))
    two(8, v(9), v(10))
    two(9, lambda b, a: v(5)(m93(b), a), v(10))
    two(10, v(11), v(12))
    two(11, v(8), v(12))
    u = change(12)
    for a in rng(1):
        for b in rng(6):
            u.set((b, a), (v(13)(m75(b), a) / K100 + v(14)(m75(b), a) / K100) * c(12)(b, a))
    def three(n, s, mid, x, y):
        u = change(n)
        for a in rng(1):
            for b in rng(mid):
                for i in rng(s):
                    u.set((i, b, a), (x(i, b, a) / K100 + y(i, b, a) / K100) * c(n)(i, b, a))
    three(13, 6, 7, v(15), v(16))
    three(14, 2, 7, v(17), v(18))
    three(15, 2, 7, v(19), v(20))
    u = change(16)  # zeros
    for a in rng(1):
        for b in rng(7):
            for x in rng(11):
                e = m(11, x)
                s = f32(v(5)(m75(e), a) / K100 + v(16)(e, b, a) / K100)
                u.set((e, b, a), s * c(16)(e, b, a))
    for a in rng(1):
        for b in rng(7):
            for x in rng(10):
                e = m(10, x)
                u.set((e, b, a), (v(21)(x, b, a) / K100 + v(16)(e, b, a) / K100) * c(16)(e, b, a))
    three(17, 2, 7, lambda i, b, a: v(8)(i, a), v(20))
    three(18, 2, 7, lambda i, b, a: v(5)(m93(i), a), v(18))
    u = change(19)
    for a in rng(1):
        u.set((a,), (v(22)(a) / K100 + v(23)(a) / K100) * c(19)(a))
    three(20, 2, 1, v(24), v(25))
    three(21, 2, 1, v(26), v(25))
    three(22, 2, 1, v(27), v(25))
    three(23, 2, 1, lambda i, b, a: v(5)(m93(i), b), v(25))
    u = change(24)
    for a in rng(1):
        for b in rng(3):
            u.set((b, a), (v(5)(m93(m(1, b)), a) / K100 + v(28)(b, a) / K100) * c(24)(b, a))
    # Group M00040.
    def loops(sets, body):
        """Loops over the given sets in argument order, the last outermost;
        body gets the index tuple in argument order."""
        def walk(d, idx):
            if d < 0:
                body(tuple(idx))
                return
            for i in rng(sets[d]):
                idx[d] = i
                walk(d - 1, idx)
        walk(len(sets) - 1, [0] * len(sets))
    def pct(n, var):
        u = change(n)
        loops(C_SETS[n], lambda i: u.set(i, v(var)(*i) / K100 * c(n)(*i)))
    u = change(106)
    for a in rng(1):
        u.set((a,), (v(23)(a) / K100 + v(22)(a) / K100) * c(106)(a))
    u = change(113)
    for a in rng(1):
        for b in rng(1):
            for x in rng(2):
                for d in rng(3):
                    u.set((d, x, b, a), (v(135)(d) / K100 + v(126)(d, x, b, a) / K100) * c(113)(d, x, b, a))
    pct(134, 147)
    pct(139, 78)
    pct(140, 73)
    u = change(141)
    for a in rng(1):
        u.set((a,), (-v(30)(a) + v(2)(a)) / K100 * c(141)(a))
    pct(159, 169)
    pct(160, 168)
    u = change(161)
    for a in rng(1):
        u.set((a,), (-v(30)(a) + v(170)(a)) / K100 * c(161)(a))
    pct(162, 173)
    pct(168, 174)
    pct(169, 171)
    pct(170, 172)
    pct(171, 175)
    pct(175, 166)
    pct(201, 284)
    # Group M00041.
    for n, var in [(200, 283), (203, 286), (202, 285), (205, 288), (204, 287)]:
        pct(n, var)
    for n, var in [(206, 289), (207, 290), (208, 291), (209, 292)]:
        u = change(n)
        loops(C_SETS[n], lambda i: u.set(i, v(var)(*i)))
    for n, var in [(211, 294), (212, 295), (213, 296)]:
        u = change(n)
        u.set((), v(var)())
    for n, var in [(214, 297), (215, 298), (216, 299), (217, 300), (218, 301), (219, 302), (220, 303),
                   (221, 304), (222, 305), (223, 306), (262, 145), (263, 30)]:
        pct(n, var)
    assert len(U) == 63, len(U)
    out = []
    for n in sorted(U):
        w = [5000.0 + 3 * n + k for k in range(1, len(U[n].v) + 1)]
        rules = [('euler', lambda cv, uv, wv: cv + uv), ('midpt', lambda cv, uv, wv: uv * 2.0 + wv),
                 ('gragg', lambda cv, uv, wv: (wv + cv + uv) / 2.0)]
        for rule, f in rules:
            new = Coef(n, C_SETS[n])
            new.v = [f32(f(cv, uv, wv)) for cv, uv, wv in zip(C[n].v, U[n].v, w)]
            out.append((rule, NAMES[n], n, new))
    return out

if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, 'updates.txt'), 'w') as f:
        for n in sorted(C_SETS):
            f.write('shape C%05d %s\n' % (n, ' '.join(str(SIZES[s]) for s in C_SETS[n])))
        for n in sorted(V_SETS):
            f.write('shape V%05d %s\n' % (n, ' '.join(str(SIZES[s]) for s in V_SETS[n])))
        for rule, routine, n, t in run():
            f.write('%s %s U%05d %d\n' % (rule, routine, n, len(t.v)))
            for i in range(0, len(t.v), 8):
                f.write(' '.join('%08x' % bits(x) for x in t.v[i:i + 8]) + '\n')
