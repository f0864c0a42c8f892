"""Expected values of the 42 formulas of group 5 on the fixture of model.py,
from the group's formula table: after each routine, the coefficient it
writes. Some data are zero so that the conditions and the zero-by-zero
default are met: margin 2 is used nowhere (VTMFSD(2, ...) = 0), the route
(3, 1, 2) carries no margin and no trade (VTMFSD(., 3, 1, 2) = 0,
VXWD(3, 1, 2) = 0) and margin 1 is provided nowhere (VST(1, .) = 0).
Writes group5.txt."""
import math
from model import start, SUM, Guards, m, rng, f32, write_snapshots

SHAPES = {
    3: [1], 16: [6, 7, 1], 19: [1], 20: [2, 1, 1], 22: [2, 1, 1], 24: [3, 1], 27: [9, 1], 29: [9, 1],
    30: [1], 33: [1], 35: [1], 36: [1], 40: [1], 43: [1], 46: [1], 48: [1], 49: [9, 1], 50: [1], 52: [1],
    54: [1], 82: [2, 1], 83: [2, 1], 84: [1], 87: [2, 1], 88: [2, 2, 1], 89: [2, 1], 95: [1], 96: [1],
    97: [1], 106: [1], 113: [3, 2, 1, 1], 134: [1],
    90: [2, 2, 1], 99: [18, 1], 100: [1], 101: [1], 102: [18, 1], 103: [18, 1], 104: [1], 105: [1],
    107: [1], 108: [1], 112: [2, 1, 1], 114: [2, 1, 1], 115: [3], 116: [1], 117: [], 118: [3],
    119: [3, 2, 1, 1], 120: [3, 1], 121: [], 122: [3, 2, 1, 1], 123: [2, 1, 1], 124: [2, 1, 1],
    125: [2, 1, 1], 126: [1], 127: [1], 128: [1], 129: [1], 130: [6, 7, 1], 132: [1], 133: [1], 135: [1],
    136: [1], 137: [1], 138: [1], 139: [1],
}
INPUTS = [3, 16, 19, 20, 22, 24, 27, 29, 30, 33, 35, 36, 40, 43, 46, 48, 49, 50, 52, 54, 82, 83, 84, 87,
          88, 89, 95, 96, 97, 106, 113, 134]

def zero_like(x):
    return x == 0.0 or x != x

def tweak(c):
    for u in rng(2):
        for t in rng(1):
            for s in rng(1):
                c[113].set((2, u, t, s), 0.0)
    for v in rng(3):
        c[113].set((v, 3, 1, 2), 0.0)
    c[22].set((3, 1, 2), 0.0)
    for s in rng(1):
        c[24].set((1, s), 0.0)

def run():
    c, steps, done = start(SHAPES, INPUTS)
    tweak(c)
    g = Guards()
    a18 = lambda i: SUM(18, lambda s: c[87](m(20, s), i) * c[82](m(20, s), i))
    for i in rng(1):
        for j in rng(2):
            for k in rng(2): c[90].set((k, j, i), 0.0)
    done('S00072', 90)
    for i in rng(1):
        for j in rng(2):
            for k in rng(2): c[90].set((k, j, i), (c[88](k, j, i) - c[89](k, i)) * c[82](j, i))
    done('S00073', 90)
    for i in rng(1):
        for j in rng(18):
            c[99].set((j, i), c[87](m(20, j), i) + c[95](i) - a18(i) - c[95](i) * c[97](i))
    done('S00074', 99)
    for i in rng(1):
        c[100].set((i,), c[95](i) * 2.0 - a18(i) - c[95](i) * c[97](i) - g.divd(c[95](i), c[97](i)))
    done('S00075', 100)
    for i in rng(1):
        sn = SUM(18, lambda s: c[87](m(20, s), i) * (c[83](m(20, s), i) * c[82](m(20, s), i)))
        sd = SUM(18, lambda s: c[83](m(20, s), i) * c[82](m(20, s), i))
        r = g.divd(1.0, c[96](i) * c[97](i) + sd)
        c[101].set((i,), ((1.0 - c[95](i)) * c[96](i) + sn + c[96](i) * c[97](i) * c[95](i)) * r
                   + c[95](i) - a18(i) - c[97](i) * c[95](i))
    done('S00076', 101)
    for i in rng(1):
        for j in rng(18): c[102].set((j, i), 0.0)
    done('S00077', 102)
    for i in rng(1):
        for j in rng(18): c[102].set((j, i), (c[99](j, i) - c[101](i)) * c[82](m(20, j), i))
    done('S00078', 102)
    for i in rng(1):
        for j in rng(18): c[103].set((j, i), 0.0)
    done('S00079', 103)
    for i in rng(1):
        for j in rng(18): c[103].set((j, i), (c[99](j, i) - c[89](m(20, j), i)) * c[97](i))
    done('S00080', 103)
    for i in rng(1): c[104].set((i,), 0.0)
    done('S00081', 104)
    for i in rng(1): c[104].set((i,), (c[100](i) - c[101](i)) * c[97](i))
    done('S00082', 104)
    for i in rng(1): c[105].set((i,), SUM(5, lambda s: c[27](m(9, m(4, s)), i)))
    done('S00083', 105)
    for i in rng(1): c[107].set((i,), g.dive(c[105](i), c[30](i) + c[106](i)))
    done('S00084', 107)
    for i in rng(1):
        kb = SUM(12, lambda s: c[27](m(7, m(5, m(12, s))), i))
        c[108].set((i,), g.dive(kb, kb - c[19](i)))
    done('S00085', 108)
    for i in rng(1):
        for j in rng(1):
            for k in rng(2): c[112].set((k, j, i), g.dive(c[20](k, j, i), SUM(1, lambda s: c[20](k, s, i))))
    done('S00086', 112)
    for i in rng(1):
        for j in rng(1):
            for k in rng(2): c[114].set((k, j, i), SUM(3, lambda s: c[113](s, k, j, i)))
    done('S00087', 114)
    for i in rng(3): c[115].set((i,), SUM(1, lambda s: c[24](i, s)))
    done('S00088', 115)
    for i in rng(1): c[116].set((i,), SUM(3, lambda s: c[24](s, i)))
    done('S00089', 116)
    c[117].set((), SUM(1, lambda s: SUM(3, lambda t: c[24](t, s))))
    done('S00090', 117)
    for i in rng(3):
        c[118].set((i,), SUM(1, lambda s: SUM(1, lambda t: SUM(2, lambda u: c[113](i, u, t, s)))))
    done('S00091', 118)
    for i in rng(1):
        for j in rng(1):
            for k in rng(2):
                for l in rng(3): c[119].set((l, k, j, i), g.dive(c[114](k, j, i), c[117]()))
    done('S00092', 119)
    for i in rng(3):
        if zero_like(c[118](i)):
            continue
        for j in rng(2):
            for k in rng(1):
                for l in rng(1): c[119].set((i, j, k, l), g.dive(c[113](i, j, k, l), c[118](i)))
    done('S00093', 119)
    for i in rng(1):
        for j in rng(3): c[120].set((j, i), g.dive(c[116](i), c[117]()))
    done('S00094', 120)
    for i in rng(3):
        if zero_like(c[115](i)):
            continue
        for j in rng(1): c[120].set((i, j), g.dive(c[24](i, j), c[115](i)))
    done('S00095', 120)
    c[121].set((), SUM(1, lambda s: SUM(1, lambda t: SUM(2, lambda u: SUM(3, lambda v: c[113](v, u, t, s))))))
    done('S00096', 121)
    for i in rng(3):
        for j in rng(2):
            for k in rng(1):
                for l in rng(1):
                    if c[114](j, k, l) > 0.0:
                        c[122].set((i, j, k, l), g.dive(c[113](i, j, k, l), c[114](j, k, l)))
    done('S00097', 122)
    for i in rng(3):
        for j in rng(2):
            for k in rng(1):
                for l in rng(1):
                    if zero_like(c[114](j, k, l)):
                        c[122].set((i, j, k, l), g.dive(c[118](i), c[121]()))
    done('S00098', 122)
    for i in rng(1):
        for j in rng(1):
            for k in rng(2): c[123].set((k, j, i), c[114](k, j, i) + c[22](k, j, i))
    done('S00099', 123)
    for w, x, r in ((124, 22, 'S00100'), (125, 114, 'S00101')):
        for i in rng(1):
            for j in rng(1):
                for k in rng(2): c[w].set((k, j, i), g.divd(c[x](k, j, i), c[123](k, j, i)))
        done(r, w)
    for w, x, r in ((126, 35, 'S00102'), (127, 33, 'S00103'), (128, 3, 'S00104')):
        for i in rng(1): c[w].set((i,), g.dive(c[x](i), c[36](i)))
        done(r, w)
    for i in rng(1): c[129].set((i,), SUM(6, lambda s: c[49](m(7, m(5, s)), i)))
    done('S00105', 129)
    for i in rng(1):
        for j in rng(7):
            for k in rng(6): c[130].set((k, j, i), g.dive(c[16](k, j, i), SUM(7, lambda s: c[16](k, s, i))))
    done('S00106', 130)
    for i in rng(1): c[132].set((i,), SUM(6, lambda s: c[29](m(7, m(5, s)), i)) - c[19](i))
    done('S00107', 132)
    for i in rng(1):
        c[133].set((i,), c[40](i) + c[43](i) + c[46](i) + c[48](i) + c[50](i) + c[52](i) + c[54](i))
    done('S00108', 133)
    for i in rng(1): c[135].set((i,), g.dive(c[126](i) * c[84](i) + c[127](i) + c[128](i), c[134](i)))
    done('S00109', 135)
    for i in rng(1): c[136].set((i,), g.dive(c[126](i) * c[84](i), c[135](i)))
    done('S00110', 136)
    for w, x, r in ((137, 127, 'S00111'), (138, 128, 'S00112')):
        for i in rng(1): c[w].set((i,), g.dive(c[x](i), c[135](i)))
        done(r, w)
    for i in rng(1): c[139].set((i,), 1.0)
    done('S00113', 139)
    assert g.ier == 0, g.ier
    assert g.nzdz == 2, g.nzdz  # FOBSHR and TRNSHR on the route without trade
    return steps

write_snapshots('group5.txt', run())
