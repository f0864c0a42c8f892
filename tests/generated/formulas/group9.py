"""Expected values of the 14 system coefficients of group 9 (C00264 to
C00277) on the fixture of model.py, from the group's formula table: after
each routine, the coefficient it writes. Writes group9_w1.txt (C00055 = 1)
and group9_w0.txt (C00055 = 0)."""
from model import start, SUM, m, rng, f32, write_snapshots

K001 = f32(0.01)

SHAPES = {
    14: [2, 7, 1], 15: [2, 7, 1], 19: [1], 26: [8, 7, 1], 27: [9, 1], 38: [2, 1], 39: [2, 1], 41: [2, 1],
    42: [2, 1], 44: [2, 7, 1], 45: [2, 7, 1], 47: [6, 7, 1], 49: [9, 1], 51: [2, 1, 1], 53: [2, 1, 1],
    65: [7, 1], 66: [7, 1], 168: [1], 185: [1],
    264: [7, 1], 265: [7, 1], 266: [1], 267: [2, 1], 268: [7, 1], 269: [1], 270: [7, 1], 271: [7, 1],
    272: [7, 1], 273: [2, 1], 274: [7, 1], 275: [1], 276: [1], 277: [1],
}
INPUTS = [14, 15, 19, 26, 27, 38, 39, 41, 42, 44, 45, 47, 49, 51, 53, 65, 66, 168, 185]

def SUM2(k, terms):
    """Each term added as two additions in double precision, then rounded."""
    total = 0.0
    for s in rng(k):
        x, y = terms(s)
        total = f32(total + x + y)
    return total

def run(w55):
    c, steps, done = start(SHAPES, INPUTS)
    W, W1 = float(w55), float(1 - w55)
    E = lambda i: c[185](i) * K001
    for i in rng(1):
        for j in rng(7):
            s6 = SUM(6, lambda s: -c[26](m(5, s), j, i))
            s25 = SUM(25, lambda s: -c[26](m(5, m(33, s)), j, i))
            c[264].set((j, i), -(W1 * s6 + W * s25 - W * c[65](j, i) - W * c[66](j, i)))
    done('S00219', 264)
    for i in rng(1):
        for j in rng(7):
            s2 = SUM(2, lambda s: -c[26](m(6, s), j, i))
            s18 = SUM(18, lambda s: -c[26](m(6, m(20, s)), j, i))
            c[265].set((j, i), -(W1 * s2 + W * s18))
    done('S00220', 265)
    for i in rng(1):
        sums = [
            SUM(9, lambda s: -c[49](s, i)),
            SUM(7, lambda s: SUM(6, lambda t: -c[47](t, s, i))),
            SUM(7, lambda s: SUM(2, lambda t: -c[45](t, s, i))),
            SUM(7, lambda s: SUM(2, lambda t: -c[44](t, s, i))),
            SUM(2, lambda s: -c[42](s, i)),
            SUM(2, lambda s: -c[41](s, i)),
            SUM(2, lambda s: -c[39](s, i)),
            SUM(2, lambda s: -c[38](s, i)),
            SUM(2, lambda s: SUM(1, lambda t: -c[51](s, i, t))),
            SUM(2, lambda s: SUM(1, lambda t: -c[53](s, t, i))),
            SUM(6, lambda s: -c[27](m(7, m(5, s)), i)),
        ]
        total = 0.0
        for k, x in enumerate(sums):
            total = x if k == 0 else total + x
        total = total + c[19](i)
        c[266].set((i,), -(E(i) * total + c[168](i) * K001))
    done('S00221', 266)
    for i in rng(1):
        for j in rng(2): c[267].set((j, i), -(E(i) * SUM(7, lambda s: c[26](m(6, j), s, i))))
    done('S00222', 267)
    for i in rng(1):
        for j in rng(7): c[268].set((j, i), -(E(i) * SUM(2, lambda s: c[26](m(6, s), j, i))))
    done('S00223', 268)
    for i in rng(1): c[269].set((i,), -(E(i) * SUM(7, lambda s: SUM(2, lambda t: c[26](m(6, t), s, i)))))
    done('S00224', 269)
    def use(w, k, into, r):
        for i in rng(1):
            for j in rng(7):
                c[w].set((j, i), -(E(i) * SUM2(k, lambda s: (c[15](into(s), j, i), c[14](into(s), j, i)))))
        done(r, w)
    use(270, 16, lambda s: m(16, s), 'S00225')
    use(271, 19, lambda s: m(16, m(21, s)), 'S00226')
    use(272, 23, lambda s: m(28, s), 'S00227')
    for i in rng(1):
        for j in rng(2): c[273].set((j, i), -(E(i) * SUM2(7, lambda s: (c[15](j, s, i), c[14](j, s, i)))))
    done('S00228', 273)
    use(274, 2, lambda s: s, 'S00229')
    for i in rng(1):
        c[275].set((i,), -(E(i) * SUM(7, lambda s: SUM2(2, lambda t: (c[15](t, s, i), c[14](t, s, i))))))
    done('S00230', 275)
    for i in rng(1): c[276].set((i,), SUM(7, lambda s: -(E(i) * c[27](m(9, s), i))))
    done('S00231', 276)
    for i in rng(1): c[277].set((i,), -(E(i) * SUM(7, lambda s: c[27](m(9, s), i))))
    done('S00232', 277)
    return steps

for w in (1, 0):
    write_snapshots('group9_w%d.txt' % w, run(w))
