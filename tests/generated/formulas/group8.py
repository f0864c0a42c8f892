"""Expected values of the 35 formulas of group 8 on the fixture of model.py,
from the group's formula table: after each routine, the coefficient it
writes. The zero-divide default is 1.0 for S00184 to S00189 and 0.0 from
S00190 on. Some data are zero: VDFA_NT(1, 1, 1) and the VDFA element it
divides (a zero over zero under the default 1.0), and every domestic
quantity of energy 1 in region 1 (zero shares of a zero total under 0.0).
Writes group8.txt."""
from model import start, SUM, SUMV, Guards, m, rng, write_snapshots

SHAPES = {
    4: [2, 1], 5: [2, 1], 6: [2, 1], 7: [2, 1], 8: [2, 1], 9: [2, 1], 10: [2, 1], 11: [2, 1],
    14: [2, 7, 1], 15: [2, 7, 1], 17: [2, 7, 1], 18: [2, 7, 1], 176: [1], 199: [16],
    200: [16, 2, 1], 201: [16, 2, 1], 202: [16, 1], 203: [16, 1], 204: [16, 1], 205: [16, 1],
    214: [16, 2, 1], 215: [16, 2, 1], 216: [16, 1], 217: [16, 1],
    218: [16, 2, 1], 219: [16, 2, 1], 220: [16, 1], 221: [16, 1], 222: [16, 1], 223: [16, 1],
    224: [16, 1], 225: [16, 1], 226: [16, 1], 227: [16, 1], 228: [16, 2, 1], 229: [16, 1],
    230: [16, 2, 1], 231: [16, 1], 232: [1], 233: [16, 1], 234: [16, 1], 235: [], 247: [1], 248: [1],
    249: [1], 250: [], 251: [1], 252: [1], 253: [1], 254: [], 255: [], 256: [16, 2, 1], 257: [16, 2, 1],
    258: [16, 1], 259: [16, 1], 260: [16, 1], 261: [16, 1], 262: [1], 263: [1],
}
INPUTS = [4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 17, 18, 176, 199, 200, 201, 202, 203, 204, 205, 214, 215, 216, 217]

def tweak(c):
    c[200].set((1, 1, 1), 0.0)
    c[14].set((m(16, 1), m(3, 1), 1), 0.0)
    for s in rng(2):
        c[214].set((1, s, 1), 0.0)
    c[216].set((1, 1), 0.0)

def run():
    c, steps, done = start(SHAPES, INPUTS)
    tweak(c)
    g = Guards(1.0)
    def r1621(w, x, y, r):
        for i in rng(1):
            for j in rng(2):
                for k in rng(16): c[w].set((k, j, i), g.divd(c[x](m(16, k), m(3, j), i), c[y](k, j, i)))
        done(r, w)
    def r161(w, x, y, r):
        for i in rng(1):
            for j in rng(16): c[w].set((j, i), g.divd(c[x](m(16, j), i), c[y](j, i)))
        done(r, w)
    r1621(218, 14, 200, 'S00184'); r1621(219, 15, 201, 'S00185')
    r161(220, 8, 202, 'S00186'); r161(221, 10, 203, 'S00187'); r161(222, 4, 204, 'S00188'); r161(223, 6, 205, 'S00189')
    assert g.nzdz == 1
    g.zddef = 0.0
    qd = lambda j, i: c[216](j, i) + SUM(2, lambda s: c[214](j, s, i))
    qm = lambda j, i: c[217](j, i) + SUM(2, lambda s: c[215](j, s, i))
    w = lambda j: c[199](j)
    def share(out, q, r):
        for i in rng(1):
            for j in rng(16):
                c[out].set((j, i), g.divd(q(j, i) * w(j), SUM(16, lambda s: q(s, i) * w(s))))
        done(r, out)
    share(224, qd, 'S00190'); share(225, qm, 'S00191')
    for out, q, r in ((226, qd, 'S00192'), (227, qm, 'S00193')):
        for i in rng(1):
            for j in rng(16): c[out].set((j, i), q(j, i))
        done(r, out)
    def ishare(out, x, tot, r):
        for i in rng(1):
            for j in rng(2):
                for k in rng(16): c[out].set((k, j, i), g.divd(c[x](k, j, i), c[tot](k, i)))
        done(r, out)
    def fshare(out, x, tot, r):
        for i in rng(1):
            for j in rng(16): c[out].set((j, i), g.divd(c[x](j, i), c[tot](j, i)))
        done(r, out)
    ishare(228, 214, 226, 'S00194'); fshare(229, 216, 226, 'S00195')
    ishare(230, 215, 227, 'S00196'); fshare(231, 217, 227, 'S00197')
    for i in rng(1):
        num = SUM(16, lambda s: qd(s, i) * w(s))
        den = SUMV(16, lambda s: (qd(s, i) * w(s), qm(s, i) * w(s)))
        c[232].set((i,), g.divd(num, den))
    done('S00198', 232)
    for out, q, r in ((233, qd, 'S00199'), (234, qm, 'S00200')):
        den = SUM(16, lambda s: SUM(1, lambda t: q(s, t) * w(s)))
        for i in rng(16):
            for j in rng(1): c[out].set((i, j), g.divd(q(i, j) * w(i), den))
        done(r, out)
    num = SUM(1, lambda s: SUM(16, lambda t: qd(t, s) * w(t)))
    den = SUM(1, lambda s: SUMV(16, lambda t: (qd(t, s) * w(t), qm(t, s) * w(t))))
    c[235].set((), g.divd(num, den))
    done('S00201', 235)
    for out, x, y, r in ((247, 214, 216, 'S00202'), (248, 215, 217, 'S00203')):
        for i in rng(1):
            c[out].set((i,), SUM(2, lambda s: SUM(16, lambda t: c[x](t, s, i) * w(t)))
                       + SUM(16, lambda s: c[y](s, i) * w(s)))
        done(r, out)
    for i in rng(1): c[249].set((i,), c[248](i) + c[247](i))
    done('S00204', 249)
    c[250].set((), SUM(1, lambda s: c[249](s)))
    done('S00205', 250)
    for out, x, y, r in ((251, 214, 216, 'S00206'), (252, 215, 217, 'S00207')):
        for i in rng(1):
            c[out].set((i,), SUM(2, lambda s: SUM(16, lambda t: c[x](t, s, i))) + SUM(16, lambda s: c[y](s, i)))
        done(r, out)
    for i in rng(1): c[253].set((i,), c[252](i) + c[251](i))
    done('S00208', 253)
    c[254].set((), SUM(1, lambda s: c[253](s)))
    done('S00209', 254)
    c[255].set((), SUM(1, lambda s: c[176](s)))
    done('S00210', 255)
    for out, x, y, r in ((256, 201, 17, 'S00211'), (257, 200, 18, 'S00212')):
        for i in rng(1):
            for j in rng(2):
                for k in rng(16): c[out].set((k, j, i), -c[y](m(16, k), m(3, j), i) + c[x](k, j, i))
        done(r, out)
    for out, x, y, r in ((258, 203, 11, 'S00213'), (259, 202, 9, 'S00214'), (260, 205, 7, 'S00215'),
                         (261, 204, 5, 'S00216')):
        for i in rng(1):
            for j in rng(16): c[out].set((j, i), -c[y](m(16, j), i) + c[x](j, i))
        done(r, out)
    for out, r in ((262, 'S00217'), (263, 'S00218')):
        for i in rng(1): c[out].set((i,), 1.0)
        done(r, out)
    assert g.ier == 0, g.ier
    assert g.nzdz == 1 + 5 + 1, g.nzdz  # TFD_CT_L; shrqDINT(1, ., 1) over set 2; shrqDCON(1, 1)
    return steps

write_snapshots('group8.txt', run())
