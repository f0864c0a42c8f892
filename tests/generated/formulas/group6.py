"""Expected values of the 39 formulas of group 6 on the fixture of model.py,
from the group's formula table: after each routine, the coefficient it
writes. Writes group6.txt."""
from model import start, SUM, Guards, m, rng, write_snapshots

SHAPES = {
    3: [1], 5: [2, 1], 7: [2, 1], 9: [2, 1], 11: [2, 1], 16: [6, 7, 1], 17: [2, 7, 1], 18: [2, 7, 1],
    21: [2, 1, 1], 22: [2, 1, 1], 23: [2, 1, 1], 24: [3, 1], 27: [9, 1], 28: [2, 1], 29: [9, 1], 32: [2, 1],
    33: [1], 34: [2, 1], 35: [1], 36: [1], 83: [2, 1], 87: [2, 1], 135: [1], 139: [1],
    140: [1], 141: [1], 142: [2, 1], 143: [3, 1], 144: [2, 1, 1], 145: [2, 1], 146: [2, 7, 1], 147: [2, 1],
    148: [2, 1], 149: [2, 7, 1], 150: [2, 1], 151: [2, 1], 152: [11, 7, 1], 153: [2, 1], 154: [1],
    155: [2, 1], 156: [1], 157: [1], 158: [], 159: [1], 160: [1], 161: [1], 162: [2, 1], 163: [1],
    164: [2, 1], 165: [2, 1], 166: [1], 167: [2, 1], 168: [1], 169: [1], 170: [1], 171: [1], 172: [1],
    173: [1], 174: [1], 175: [1], 176: [1], 177: [2],
}
INPUTS = [3, 5, 7, 9, 11, 16, 17, 18, 21, 22, 23, 24, 27, 28, 29, 32, 33, 34, 35, 36, 83, 87, 135, 139]

def run():
    c, steps, done = start(SHAPES, INPUTS)
    g = Guards()
    def copy1(w, x, r):
        for i in rng(1): c[w].set((i,), c[x](i))
        done(r, w)
    def ratio1(w, x, y, r):
        for i in rng(1): c[w].set((i,), g.dive(c[x](i), c[y](i)))
        done(r, w)
    def ratio21(w, x, y, r):
        for i in rng(1):
            for j in rng(2): c[w].set((j, i), g.dive(c[x](j, i), c[y](j, i)))
        done(r, w)
    def ratio271(w, x, y, r):
        for i in rng(1):
            for j in rng(7):
                for k in rng(2): c[w].set((k, j, i), g.dive(c[x](k, j, i), c[y](k, i)))
        done(r, w)
    def total2(w, x, r):
        for i in rng(1): c[w].set((i,), SUM(2, lambda s: c[x](s, i)))
        done(r, w)
    for i in rng(1): c[140].set((i,), 1.0)
    done('S00114', 140)
    for i in rng(1): c[141].set((i,), 1.0)
    done('S00115', 141)
    for i in rng(1):
        for j in rng(2): c[142].set((j, i), g.dive(c[28](j, i), c[29](m(9, m(3, j)), i)))
    done('S00116', 142)
    for i in rng(1):
        for j in rng(3): c[143].set((j, i), g.dive(c[24](j, i), c[29](m(9, m(3, m(1, j))), i)))
    done('S00117', 143)
    for i in rng(1):
        for j in rng(1):
            for k in rng(2): c[144].set((k, j, i), g.dive(c[23](k, j, i), c[29](m(9, m(3, k)), j)))
    done('S00118', 144)
    for i in rng(1):
        for j in rng(2): c[145].set((j, i), c[11](j, i) + SUM(7, lambda s: c[17](j, s, i)) + c[7](j, i))
    done('S00119', 145)
    ratio271(146, 17, 145, 'S00120')
    ratio21(147, 11, 145, 'S00121')
    ratio21(148, 7, 145, 'S00122')
    ratio271(149, 18, 28, 'S00123')
    ratio21(150, 9, 28, 'S00124')
    ratio21(151, 5, 28, 'S00125')
    for i in rng(1):
        for j in rng(7):
            for k in rng(11):
                c[152].set((k, j, i), g.dive(c[16](m(11, k), j, i), c[29](m(7, m(5, m(11, k))), i)))
    done('S00126', 152)
    for i in rng(1):
        for j in rng(3): c[153].set((m(1, j), i), c[24](j, i) + SUM(1, lambda s: c[22](m(1, j), i, s)))
    done('S00127', 153)
    for i in rng(1):
        for j in rng(4): c[153].set((m(2, j), i), SUM(1, lambda s: c[22](m(2, j), i, s)))
    done('S00128', 153)
    total2(154, 153, 'S00129')
    for i in rng(1):
        for j in rng(2): c[155].set((j, i), SUM(1, lambda s: c[21](j, s, i)))
    done('S00130', 155)
    total2(156, 155, 'S00131')
    for i in rng(1): c[157].set((i,), SUM(6, lambda s: c[29](m(7, m(5, s)), i)))
    done('S00132', 157)
    c[158].set((), SUM(1, lambda s: c[157](s)))
    done('S00133', 158)
    copy1(159, 139, 'S00134')
    copy1(160, 140, 'S00135')
    copy1(161, 141, 'S00136')
    for i in rng(1):
        for j in rng(2): c[162].set((j, i), c[34](j, i))
    done('S00137', 162)
    total2(163, 162, 'S00138')
    for i in rng(1):
        for j in rng(2): c[164].set((j, i), g.dive(c[162](j, i), c[163](i)))
    done('S00139', 164)
    for i in rng(1):
        for j in rng(2):
            r = g.dive(1.0, SUM(2, lambda s: c[83](s, i) * c[164](s, i)))
            c[165].set((j, i), ((1.0 - c[87](j, i)) * c[83](j, i)
                                + SUM(2, lambda s: c[83](s, i) * c[164](s, i) * c[87](s, i))) * r
                       + c[87](j, i) - SUM(2, lambda s: c[87](s, i) * c[164](s, i)))
    done('S00140', 165)
    for i in rng(1): c[166].set((i,), SUM(2, lambda s: c[83](s, i) * c[164](s, i)))
    done('S00141', 166)
    for i in rng(1):
        for j in rng(2): c[167].set((j, i), g.dive(c[83](j, i) * c[164](j, i), c[166](i)))
    done('S00142', 167)
    copy1(168, 36, 'S00143')
    copy1(169, 35, 'S00144')
    copy1(170, 33, 'S00145')
    copy1(171, 3, 'S00146')
    ratio1(172, 169, 168, 'S00147')
    ratio1(173, 170, 168, 'S00148')
    ratio1(174, 171, 168, 'S00149')
    copy1(175, 135, 'S00150')
    for i in rng(1):
        v = SUM(2, lambda s: c[34](s, i)) + SUM(2, lambda s: c[32](s, i))
        v = v + SUM(5, lambda s: c[27](m(9, m(4, s)), i))
        v = v + SUM(1, lambda s: SUM(2, lambda t: c[22](t, i, s)))
        v = v + SUM(3, lambda s: c[24](s, i))
        v = v - SUM(1, lambda s: SUM(2, lambda t: c[21](t, s, i)))
        c[176].set((i,), v)
    done('S00151', 176)
    for i in rng(2): c[177].set((i,), SUM(1, lambda s: c[153](i, s)))
    done('S00152', 177)
    assert g.ier == 0
    return steps

write_snapshots('group6.txt', run())
