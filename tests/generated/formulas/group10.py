"""Expected values of the 50 formulas of group 10 (C00278 to C00327) on the
fixture of model.py, from the group's two formula tables: after each
routine, the coefficient it writes. Writes group10_w1.txt (C00055 = 1) and
group10_w0.txt (C00055 = 0)."""
from model import start, SUM, m, rng, f32, write_snapshots

K = f32(0.01)

SHAPES = {
    20: [2, 1, 1], 22: [2, 1, 1], 23: [2, 1, 1], 24: [3, 1], 25: [2], 26: [8, 7, 1], 38: [2, 1], 39: [2, 1],
    41: [2, 1], 42: [2, 1], 44: [2, 7, 1], 45: [2, 7, 1], 47: [6, 7, 1], 49: [9, 1], 51: [2, 1, 1],
    53: [2, 1, 1], 72: [6, 7, 1], 93: [2, 7, 1], 112: [2, 1, 1], 146: [2, 7, 1], 185: [1], 186: [7, 1],
    187: [3, 1], 188: [2, 1, 1], 189: [3, 1], 230: [16, 2, 1], 256: [16, 2, 1],
}
INPUTS = sorted(SHAPES)
for n in (278, 279, 284, 287, 301, 317, 321):
    SHAPES[n] = [1]
for n in (280, 281, 283, 286):
    SHAPES[n] = [7, 1]
for n in (282, 285):
    SHAPES[n] = [6, 1]
for n in [288, 289, 290, 291, 292, 297, 298, 299, 300] + list(range(306, 317)) + [318, 319, 320, 322]:
    SHAPES[n] = [2, 1]
for n in (293, 294, 302, 303):
    SHAPES[n] = [3, 1]
for n in (295, 296, 304, 305):
    SHAPES[n] = [4, 1]
for n in range(323, 328):
    SHAPES[n] = [16, 1]

def run(w55):
    c, steps, done = start(SHAPES, INPUTS)
    W, W1 = float(w55), float(1 - w55)
    E = lambda i: c[185](i) * K
    k = [277]
    def out(r):
        k[0] += 1
        done(r, k[0])
    def setall(n, loops, f):
        if loops == 1:
            for i in rng(1): c[n].set((i,), f(i))
        else:
            for i in rng(1):
                for j in rng(loops): c[n].set((j, i), f(j, i))
    setall(278, 1, lambda i: SUM(7, lambda s: -(E(i) * c[186](s, i)))); out('S00233')
    setall(279, 1, lambda i: -(E(i) * SUM(7, lambda s: c[186](s, i)))); out('S00234')
    setall(280, 7, lambda j, i: -(W * SUM(25, lambda s: -c[72](m(33, s), j, i)) + W1 * SUM(6, lambda s: -c[72](s, j, i)))); out('S00235')
    setall(281, 7, lambda j, i: SUM(6, lambda s: W1 * c[26](m(5, s), j, i)) + SUM(25, lambda s: W * c[26](m(5, m(33, s)), j, i))); out('S00236')
    setall(282, 6, lambda j, i: SUM(7, lambda s: -(E(i) * c[26](m(5, j), s, i)))); out('S00237')
    setall(283, 7, lambda j, i: SUM(6, lambda s: -(E(i) * c[26](m(5, s), j, i)))); out('S00238')
    setall(284, 1, lambda i: SUM(7, lambda s: SUM(6, lambda t: -(E(i) * c[26](m(5, t), s, i))))); out('S00239')
    setall(285, 6, lambda j, i: -(E(i) * SUM(7, lambda s: c[26](m(5, j), s, i)))); out('S00240')
    setall(286, 7, lambda j, i: -(E(i) * SUM(6, lambda s: c[26](m(5, s), j, i)))); out('S00241')
    setall(287, 1, lambda i: -(E(i) * SUM(7, lambda s: SUM(6, lambda t: c[26](m(5, t), s, i))))); out('S00242')
    setall(288, 2, lambda j, i: -SUM(1, lambda s: c[112](j, s, i))); out('S00243')
    setall(289, 2, lambda j, i: -SUM(1, lambda s: c[51](j, i, s))); out('S00244')
    setall(290, 2, lambda j, i: -(SUM(1, lambda s: -c[23](j, i, s)) + SUM(1, lambda s: -c[51](j, i, s)))); out('S00245')
    setall(291, 2, lambda j, i: -SUM(1, lambda s: c[22](j, i, s))); out('S00246')
    setall(292, 2, lambda j, i: -SUM(1, lambda s: -c[22](j, i, s))); out('S00247')
    setall(293, 3, lambda j, i: -(c[24](j, i) + SUM(1, lambda s: c[22](m(1, j), i, s)))); out('S00248')
    setall(294, 3, lambda j, i: -SUM(1, lambda s: -c[22](m(1, j), i, s))); out('S00249')
    setall(295, 4, lambda j, i: -SUM(1, lambda s: c[22](m(2, j), i, s))); out('S00250')
    setall(296, 4, lambda j, i: -SUM(1, lambda s: -c[22](m(2, j), i, s))); out('S00251')
    setall(297, 2, lambda j, i: SUM(1, lambda s: -(E(i) * c[22](j, i, s)))); out('S00252')
    setall(298, 2, lambda j, i: SUM(1, lambda s: E(i) * c[22](j, i, s))); out('S00253')
    setall(299, 2, lambda j, i: -(E(i) * SUM(1, lambda s: c[22](j, i, s)))); out('S00254')
    setall(300, 2, lambda j, i: -(E(i) * SUM(1, lambda s: -c[22](j, i, s)))); out('S00255')
    setall(301, 1, lambda i: -(E(i) * (SUM(1, lambda s: SUM(2, lambda t: -c[22](t, i, s))) + SUM(3, lambda s: -c[24](s, i))
                                     - SUM(1, lambda s: SUM(2, lambda t: -c[22](t, s, i))) - SUM(3, lambda s: -c[187](s, i))))); out('S00256')
    setall(302, 3, lambda j, i: -(c[189](j, i) + SUM(1, lambda s: c[188](m(1, j), i, s)))); out('S00257')
    setall(303, 3, lambda j, i: -SUM(1, lambda s: -c[188](m(1, j), i, s))); out('S00258')
    setall(304, 4, lambda j, i: -SUM(1, lambda s: c[188](m(2, j), i, s))); out('S00259')
    setall(305, 4, lambda j, i: -SUM(1, lambda s: -c[188](m(2, j), i, s))); out('S00260')
    setall(306, 2, lambda j, i: -SUM(1, lambda s: c[20](j, s, i))); out('S00261')
    setall(307, 2, lambda j, i: -SUM(7, lambda s: (1.0 - c[93](j, s, i)) * c[26](m(6, j), s, i))); out('S00262')
    setall(308, 2, lambda j, i: -SUM(7, lambda s: c[93](j, s, i) * c[26](m(6, j), s, i))); out('S00263')
    c25, fm, ift = (lambda j: c[25](j)), (lambda j, s, i: c[93](j, s, i)), (lambda j, s, i: c[45](j, s, i))
    part = lambda j, s, i: c25(j) - fm(j, s, i) * c25(j)
    setall(309, 2, lambda j, i: -(SUM(7, lambda s: c[44](j, s, i)) + SUM(7, lambda s: c25(j) * ift(j, s, i) * (1.0 - fm(j, s, i))))); out('S00264')
    setall(310, 2, lambda j, i: -SUM(7, lambda s: (1.0 - part(j, s, i)) * ift(j, s, i))); out('S00265')
    setall(311, 2, lambda j, i: -SUM(7, lambda s: c25(j) * c[146](j, s, i) * (1.0 - fm(j, s, i)))); out('S00266')
    setall(312, 2, lambda j, i: -SUM(7, lambda s: -(part(j, s, i) * c[146](j, s, i)))); out('S00267')
    setall(313, 2, lambda j, i: c[297](j, i) + SUM(7, lambda s: -(E(i) * ift(j, s, i) * c25(j) * (1.0 - fm(j, s, i))))); out('S00268')
    setall(314, 2, lambda j, i: SUM(7, lambda s: E(i) * ift(j, s, i) * part(j, s, i))); out('S00269')
    setall(315, 2, lambda j, i: -SUM(7, lambda s: ift(j, s, i) * K * c[185](i) * c25(j) * (1.0 - fm(j, s, i)))); out('S00270')
    setall(316, 2, lambda j, i: -SUM(7, lambda s: -(ift(j, s, i) * K * c[185](i) * part(j, s, i)))); out('S00271')
    setall(317, 1, lambda i: -SUM(7, lambda s: SUM(2, lambda t: -(ift(t, s, i) * K * c[185](i))))); out('S00272')
    setall(318, 2, lambda j, i: -SUM(7, lambda s: -(ift(j, s, i) * K * c[185](i)))); out('S00273')
    setall(319, 2, lambda j, i: -(E(i) * SUM(7, lambda s: c25(j) * ift(j, s, i) * (1.0 - fm(j, s, i))))); out('S00274')
    setall(320, 2, lambda j, i: -(E(i) * SUM(7, lambda s: -(part(j, s, i) * ift(j, s, i))))); out('S00275')
    def taxes(i):
        t = SUM(9, lambda s: -c[49](s, i))
        t = t + SUM(7, lambda s: SUM(6, lambda u: -c[47](u, s, i)))
        t = t + SUM(7, lambda s: SUM(2, lambda u: -c[45](u, s, i)))
        t = t + SUM(7, lambda s: SUM(2, lambda u: -c[44](u, s, i)))
        for n in (42, 41, 39, 38):
            t = t + SUM(2, lambda s: -c[n](s, i))
        t = t + SUM(2, lambda s: SUM(1, lambda u: -c[51](s, i, u)))
        t = t + SUM(2, lambda s: SUM(1, lambda u: -c[53](s, u, i)))
        return t
    setall(321, 1, lambda i: -(E(i) * taxes(i))); out('S00276')
    def bracket(j, i):
        v = -c[49](m(9, m(3, j)), i) + SUM(7, lambda s: -c[45](j, s, i)) + SUM(7, lambda s: -c[44](j, s, i))
        v = v - c[42](j, i) - c[41](j, i) - c[39](j, i) - c[38](j, i)
        v = v + SUM(1, lambda s: -c[51](j, i, s)) + SUM(1, lambda s: -c[53](j, s, i))
        return v
    setall(322, 2, lambda j, i: -(bracket(j, i) * E(i))); out('S00277')
    c25e = lambda j: c[25](m(16, j))
    fme = lambda j, s, i: c[93](m(16, j), m(3, s), i)
    parte = lambda j, s, i: c25e(j) - fme(j, s, i) * c25e(j)
    setall(323, 16, lambda j, i: -SUM(2, lambda s: (1.0 - fme(j, s, i)) * (c25e(j) * c[230](j, s, i)))); out('S00278')
    setall(324, 16, lambda j, i: -SUM(2, lambda s: -(parte(j, s, i) * c[230](j, s, i)))); out('S00279')
    setall(325, 16, lambda j, i: -SUM(2, lambda s: (1.0 - fme(j, s, i)) * (c[256](j, s, i) * K * c[185](i) * c25e(j)))); out('S00280')
    setall(326, 16, lambda j, i: -SUM(2, lambda s: -(parte(j, s, i) * (c[256](j, s, i) * K * c[185](i))))); out('S00281')
    setall(327, 16, lambda j, i: -(E(i) * SUM(2, lambda s: (1.0 - fme(j, s, i)) * (c25e(j) * c[256](j, s, i))))); out('S00282')
    return steps

for w in (1, 0):
    write_snapshots('group10_w%d.txt' % w, run(w))
