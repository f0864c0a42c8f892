"""Expected new values of the updates of group M00039 under Euler's method
(new = c + change) on the fixture of backsolves.py, written from the
group's member table independently of the program: each variable divided
by 100.0 on its own, the two quotients added, the sum times the
coefficient's element (for the first statement of VFM the sum rounded to
single precision first); VFM's elements outside subsets 10 and 11 keep the
change 0.0. Writes updates_m00039.txt."""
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
    # VDGA under the leapfrog rules, with w(b, a) = 5000 + b + 16a as the
    # values two steps back: midpoint step 2 gives 2 x change + w, Gragg's
    # extra step (w + c + change) / 2.
    w = Coef(4, C_SETS[4])
    for a in rng(1):
        for b in rng(2):
            w.set((b, a), 5000 + b + 16 * a)
    mid = Coef(4, C_SETS[4])
    mid.v = [f32(uv * 2.0 + wv) for uv, wv in zip(U[4].v, w.v)]
    gragg = Coef(4, C_SETS[4])
    gragg.v = [f32((wv + cv + uv) / 2.0) for cv, uv, wv in zip(C[4].v, U[4].v, w.v)]
    out = [('midpt', 4, mid), ('gragg', 4, gragg)]
    for n in sorted(U):
        new = Coef(n, C_SETS[n])
        new.v = [f32(cv + uv) for cv, uv in zip(C[n].v, U[n].v)]
        out.append((NAMES[n], n, new))
    return out

if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, 'updates_m00039.txt'), 'w') as f:
        for n in sorted(C_SETS):
            f.write('shape C%05d %s\n' % (n, ' '.join(str(SIZES[s]) for s in C_SETS[n])))
        for n in sorted(V_SETS):
            f.write('shape V%05d %s\n' % (n, ' '.join(str(SIZES[s]) for s in V_SETS[n])))
        for routine, n, t in run():
            f.write('%s U%05d %d\n' % (routine, n, len(t.v)))
            for i in range(0, len(t.v), 8):
                f.write(' '.join('%08x' % bits(x) for x in t.v[i:i + 8]) + '\n')
