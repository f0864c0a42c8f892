"""Expected values of the 39 formulas of group 11 (C00328 to C00366) on the
fixture of model.py, from the group's formula table: after each routine,
the coefficient it writes. Writes group11.txt."""
from model import start, SUM, m, rng, f32, write_snapshots

K = f32(0.01)

SHAPES = {
    21: [2, 1, 1], 25: [2], 39: [2, 1], 42: [2, 1], 53: [2, 1, 1], 93: [2, 7, 1], 111: [2], 112: [2, 1, 1],
    113: [3, 2, 1, 1], 119: [3, 2, 1, 1], 122: [3, 2, 1, 1], 125: [2, 1, 1], 185: [1], 256: [16, 2, 1],
    328: [16, 1], 344: [3], 345: [3, 2],
}
INPUTS = [21, 25, 39, 42, 53, 93, 111, 112, 113, 119, 122, 125, 185, 256]
for n in (329, 330, 343, 351, 355, 362, 366):
    SHAPES[n] = [1]
for n in (332, 333, 334, 340, 346, 347, 348, 352, 359, 363):
    SHAPES[n] = [3, 1]
for n in (337, 341, 349, 353, 357, 360, 364):
    SHAPES[n] = [2, 1]
for n in (342, 350, 354, 361, 365):
    SHAPES[n] = [1, 1]
for n in (331, 335, 336, 356):
    SHAPES[n] = [3, 2, 1]
for n in (338, 339, 358):
    SHAPES[n] = [2, 1, 1]

def run():
    c, steps, done = start(SHAPES, INPUTS)
    k = [327]
    def out(r):
        k[0] += 1
        done(r, k[0])
    E = lambda i: c[185](i) * K
    T, MS, MT, VI, F, U, Q = (lambda *a: c[125](*a)), (lambda *a: c[112](*a)), (lambda *a: c[53](*a)), \
        (lambda *a: c[21](*a)), (lambda *a: c[122](*a)), (lambda *a: c[119](*a)), (lambda *a: c[113](*a))
    def route(w, sign):
        return lambda kk, t, s, i: sign * (T(t, s, i) * w(t, s, i) * F(kk, t, s, i))
    def mgr(n, r):   # (3, 2, 1): sum over exporters
        for i in rng(1):
            for j in rng(2):
                for kk in rng(3): c[n].set((kk, j, i), SUM(1, lambda s: r(kk, j, s, i)))
    def mi(n, r):    # (3, 1)
        for i in rng(1):
            for j in rng(3): c[n].set((j, i), SUM(1, lambda s: SUM(2, lambda t: r(j, t, s, i))))
    def gi(n, r):    # (2, 1)
        for i in rng(1):
            for j in rng(2): c[n].set((j, i), SUM(1, lambda s: SUM(3, lambda t: r(t, j, s, i))))
    def rt(n, r):    # (1, 1)
        for i in rng(1):
            for j in rng(1): c[n].set((j, i), SUM(2, lambda s: SUM(3, lambda t: r(t, s, j, i))))
    def imp(n, r):   # (1)
        for i in rng(1): c[n].set((i,), SUM(1, lambda s: SUM(2, lambda t: SUM(3, lambda u: r(u, t, s, i)))))
    def gr(n, r):    # (2, 1, 1)
        for i in rng(1):
            for j in rng(1):
                for kk in rng(2): c[n].set((kk, j, i), SUM(3, lambda s: r(s, kk, j, i)))
    for i in rng(1):
        for j in rng(16):
            w = c[25](m(16, j))
            s = SUM(2, lambda s: -((w - c[93](m(16, j), m(3, s), i) * w) * c[256](j, s, i)))
            c[328].set((j, i), -(E(i) * s))
    out('S00283')
    for n in (39, 42):
        for i in rng(1): c[329 if n == 39 else 330].set((i,), -SUM(2, lambda s: -(c[n](s, i) * K * c[185](i))))
        out('S00284' if n == 39 else 'S00285')
    mgr(331, route(MS, -1.0)); out('S00286')
    mi(332, route(MT, -1.0)); out('S00287')
    mi(333, route(VI, -1.0)); out('S00288')
    mi(334, route(VI, 1.0)); out('S00289')
    mgr(335, route(VI, -1.0)); out('S00290')
    mgr(336, route(MS, 1.0)); out('S00291')
    gi(337, route(MS, 1.0)); out('S00292')
    gr(338, route(MS, 1.0)); out('S00293')
    for i in rng(1):
        for j in rng(1):
            for kk in rng(2):
                c[339].set((kk, j, i), SUM(3, lambda s: -(T(kk, j, i) * c[111](kk) * F(s, kk, j, i))))
    out('S00294')
    mi(340, route(MT, 1.0)); out('S00295')
    gi(341, route(MT, 1.0)); out('S00296')
    rt(342, route(MT, 1.0)); out('S00297')
    imp(343, route(MT, 1.0)); out('S00298')
    for i in rng(3): c[344].set((i,), SUM(1, lambda s: SUM(1, lambda t: SUM(2, lambda u: U(i, u, t, s)))))
    out('S00299')
    for i in rng(2):
        for j in rng(3): c[345].set((j, i), SUM(1, lambda s: SUM(1, lambda t: U(j, i, t, s))))
    out('S00300')
    for n, f in ((346, lambda j, t, s, i: U(j, t, i, s)), (347, lambda j, t, s, i: U(j, t, s, i))):
        for i in rng(1):
            for j in rng(3): c[n].set((j, i), SUM(1, lambda s: SUM(2, lambda t: f(j, t, s, i))))
        out('S%05d' % (n - 45))
    mi(348, route(VI, 1.0)); out('S00303')
    gi(349, route(VI, 1.0)); out('S00304')
    rt(350, route(VI, 1.0)); out('S00305')
    imp(351, route(VI, 1.0)); out('S00306')
    mi(352, route(VI, -1.0)); out('S00307')
    gi(353, route(VI, -1.0)); out('S00308')
    rt(354, route(VI, -1.0)); out('S00309')
    imp(355, route(VI, -1.0)); out('S00310')
    mgr(356, route(VI, 1.0)); out('S00311')
    gi(357, route(VI, 1.0)); out('S00312')
    gr(358, route(VI, 1.0)); out('S00313')
    q = lambda kk, t, s, i: -(E(i) * Q(kk, t, s, i))
    mi(359, q); out('S00314')
    gi(360, q); out('S00315')
    rt(361, q); out('S00316')
    imp(362, q); out('S00317')
    for i in rng(1):
        for j in rng(3): c[363].set((j, i), -(E(i) * SUM(1, lambda s: SUM(2, lambda t: Q(j, t, s, i)))))
    out('S00318')
    for i in rng(1):
        for j in rng(2): c[364].set((j, i), -(E(i) * SUM(1, lambda s: SUM(3, lambda t: Q(t, j, s, i)))))
    out('S00319')
    for i in rng(1):
        for j in rng(1): c[365].set((j, i), -(E(i) * SUM(2, lambda s: SUM(3, lambda t: Q(t, s, j, i)))))
    out('S00320')
    for i in rng(1):
        c[366].set((i,), -(E(i) * SUM(1, lambda s: SUM(2, lambda t: SUM(3, lambda u: Q(u, t, s, i))))))
    out('S00321')
    return steps

write_snapshots('group11.txt', run())
