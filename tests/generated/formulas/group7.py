"""Expected values of the 27 formulas of group 7 on the fixture of
model.py, from the group's formula table: after each routine, the
coefficient it writes. Writes group7.txt."""
from model import start, SUM, SUMV, Guards, m, rng, write_snapshots

SHAPES = {
    22: [2, 1, 1], 23: [2, 1, 1], 24: [3, 1], 26: [8, 7, 1], 28: [2, 1], 32: [2, 1], 34: [2, 1], 36: [1],
    65: [7, 1], 66: [7, 1], 113: [3, 2, 1, 1], 135: [1], 154: [1], 155: [2, 1], 156: [1], 168: [1],
    175: [1],
    178: [2], 179: [], 180: [2, 1], 181: [2, 1], 182: [2], 183: [2], 184: [1], 185: [1], 186: [7, 1],
    187: [3, 1], 188: [2, 1, 1], 189: [3, 1], 190: [3, 1], 191: [2, 1], 192: [1], 193: [2, 1, 1],
    194: [3, 1], 195: [2, 1], 196: [2, 1], 197: [2, 1], 198: [2],
}
INPUTS = [22, 23, 24, 26, 28, 32, 34, 36, 65, 66, 113, 135, 154, 155, 156, 168, 175]

def run():
    c, steps, done = start(SHAPES, INPUTS)
    g = Guards()
    for i in rng(2): c[178].set((i,), SUM(1, lambda s: c[155](i, s)))
    done('S00153', 178)
    c[179].set((), SUM(1, lambda s: c[154](s)))
    done('S00154', 179)
    for i in rng(1):
        for j in rng(2):
            c[180].set((j, i), g.dive(SUM(1, lambda s: c[22](j, i, s)), SUM(1, lambda s: c[23](j, i, s))))
    done('S00155', 180)
    for i in rng(1):
        for j in rng(3):
            c[181].set((m(1, j), i), c[180](m(1, j), i) * c[28](m(1, j), i)
                       + SUM(1, lambda s: c[22](m(1, j), i, s)) + c[24](j, i))
    done('S00156', 181)
    for i in rng(1):
        for j in rng(4):
            c[181].set((m(2, j), i), c[180](m(2, j), i) * c[28](m(2, j), i) + SUM(1, lambda s: c[22](m(2, j), i, s)))
    done('S00157', 181)
    for i in rng(2): c[182].set((i,), SUM(1, lambda s: c[181](i, s)))
    done('S00158', 182)
    for i in rng(2):
        c[183].set((i,), SUMV(1, lambda s: (c[34](i, s), c[32](i, s), SUM(7, lambda t: c[26](m(6, i), t, s)))))
    done('S00159', 183)
    for i in rng(1): c[184].set((i,), -c[156](i) + c[154](i))
    done('S00160', 184)
    for i in rng(1): c[185].set((i,), g.dive(c[175](i), c[135](i)) * g.dive(c[168](i), c[36](i)))
    done('S00161', 185)
    for i in rng(1):
        for j in rng(7):
            c[186].set((j, i), c[65](j, i) + SUM(25, lambda s: c[26](m(5, m(33, s)), j, i)) + c[66](j, i))
    done('S00162', 186)
    for i in rng(1):
        for j in rng(3): c[187].set((j, i), SUM(1, lambda s: SUM(2, lambda t: c[113](j, t, s, i))))
    done('S00163', 187)
    for i in rng(3):
        for j in rng(1):
            for k in rng(1):
                c[188].set((m(1, i), j, k),
                           g.divd(c[22](m(1, i), j, k), c[24](i, j) + SUM(1, lambda s: c[22](m(1, i), j, s))))
    done('S00164', 188)
    for i in rng(4):
        for j in rng(1):
            for k in rng(1):
                c[188].set((m(2, i), j, k), g.divd(c[22](m(2, i), j, k), SUM(1, lambda s: c[22](m(2, i), j, s))))
    done('S00165', 188)
    for i in rng(1):
        for j in rng(3):
            c[189].set((j, i), g.dive(c[24](j, i), c[24](j, i) + SUM(1, lambda s: c[22](m(1, j), i, s))))
    done('S00166', 189)
    for i in rng(1):
        for j in rng(3): c[190].set((j, i), SUM(1, lambda s: SUM(2, lambda t: c[113](j, t, s, i))))
    done('S00167', 190)
    for i in rng(1):
        for j in rng(3): c[191].set((m(1, j), i), c[190](j, i) + SUM(1, lambda s: c[22](m(1, j), s, i)))
    done('S00168', 191)
    for i in rng(1):
        for j in rng(4): c[191].set((m(2, j), i), SUM(1, lambda s: c[22](m(2, j), s, i)))
    done('S00169', 191)
    for i in rng(1): c[192].set((i,), SUM(2, lambda s: c[191](s, i)))
    done('S00170', 192)
    for i in rng(1):
        for j in rng(1):
            for k in rng(2): c[193].set((k, j, i), g.dive(c[22](k, j, i), c[191](k, i)))
    done('S00171', 193)
    for i in rng(1):
        for j in rng(3): c[194].set((j, i), g.dive(c[190](j, i), c[191](m(1, j), i)))
    done('S00172', 194)
    ex = lambda i: SUM(1, lambda s: SUM(2, lambda t: c[22](t, i, s)))
    for i in rng(1):
        for j in rng(3):
            c[195].set((m(1, j), i), g.dive(c[24](j, i) + SUM(1, lambda s: c[22](m(1, j), i, s)),
                                            ex(i) + SUM(3, lambda s: c[24](s, i))))
    done('S00173', 195)
    for i in rng(1):
        for j in rng(4): c[195].set((m(2, j), i), g.dive(SUM(1, lambda s: c[22](m(2, j), i, s)), ex(i)))
    done('S00174', 195)
    for i in rng(1):
        for j in rng(2): c[196].set((j, i), g.dive(c[191](j, i), c[192](i)))
    done('S00175', 196)
    for i in rng(3):
        for j in rng(1):
            den = SUMV(1, lambda s: (SUM(1, lambda t: c[22](m(1, i), s, t)), c[24](i, s)))
            c[197].set((m(1, i), j), g.dive(c[24](i, j) + SUM(1, lambda s: c[22](m(1, i), j, s)), den))
    done('S00176', 197)
    for i in rng(4):
        for j in rng(1):
            den = SUM(1, lambda s: SUM(1, lambda t: c[22](m(2, i), s, t)))
            c[197].set((m(2, i), j), g.dive(SUM(1, lambda s: c[22](m(2, i), j, s)), den))
    done('S00177', 197)
    world = (SUM(2, lambda s: SUM(1, lambda t: SUM(1, lambda u: c[22](s, t, u))))
             + SUM(3, lambda s: SUM(1, lambda t: c[24](s, t))))
    for i in rng(3):
        num = SUMV(1, lambda s: (SUM(1, lambda t: c[22](m(1, i), s, t)), c[24](i, s)))
        c[198].set((m(1, i),), g.dive(num, world))
    done('S00178', 198)
    for i in rng(4):
        c[198].set((m(2, i),), g.dive(SUM(1, lambda s: SUM(1, lambda t: c[22](m(2, i), s, t))), world))
    done('S00179', 198)
    assert g.ier == 0 and g.nzdz == 0
    return steps

write_snapshots('group7.txt', run())
