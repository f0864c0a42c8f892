"""Expected values of the formulas of groups 2 and 4 on the fixture of
model.py, from the member tables of the two groups: after each routine, the
coefficient it writes. Writes groups1to4_w1.txt (C00055 = 1) and
groups1to4_w0.txt (C00055 = 0)."""
import sys
from model import start, SUM, Guards, m, rng, write_snapshots

SHAPES = {
    3: [1], 12: [6, 1], 13: [6, 7, 1], 14: [2, 7, 1], 15: [2, 7, 1], 16: [6, 7, 1], 17: [2, 7, 1],
    18: [2, 7, 1], 19: [1], 24: [3, 1], 26: [8, 7, 1], 27: [9, 1], 28: [2, 1], 29: [9, 1], 30: [1],
    31: [], 33: [1], 35: [1], 36: [1], 37: [1], 40: [1], 43: [1], 44: [2, 7, 1], 45: [2, 7, 1],
    46: [1], 47: [6, 7, 1], 48: [1], 49: [9, 1], 50: [1], 51: [2, 1, 1], 52: [1], 53: [2, 1, 1],
    54: [1], 65: [7, 1], 66: [7, 1], 67: [7, 1], 68: [1], 69: [1], 70: [1], 71: [1], 72: [6, 7, 1],
    73: [7, 1], 74: [7, 1], 75: [-2, 7, 1], 76: [16, 7, 1], 77: [7, 1], 78: [7, 1], 79: [19, 7, 1],
    80: [23, 7, 1], 84: [1], 88: [2, 2, 1], 90: [2, 2, 1], 93: [2, 7, 1], 95: [1], 96: [1], 97: [1],
    98: [16, 1],
}
for n in list(range(4, 12)) + [32, 34, 38, 39, 41, 42, 81, 82, 83, 85, 86, 87, 89, 91]:
    SHAPES[n] = [2, 1]
for n in (20, 21, 22, 23):
    SHAPES[n] = [2, 1, 1]

DATA = [3] + list(range(4, 25)) + [83, 86]

def run(w55):
    C, steps, done = start(SHAPES, DATA)
    R1, R2, R3, R4, R5, R6, R7, R8, R9 = (rng(k) for k in range(1, 10))
    c = C
    for a in rng(1):
        for b in rng(7):
            for cc in rng(6): c[26].set((m(5, cc), b, a), c[13](cc, b, a))
    done('S00002', 26)
    for a in rng(1):
        for b in rng(7):
            for cc in rng(2): c[26].set((m(6, cc), b, a), c[15](cc, b, a) + c[14](cc, b, a))
    done('S00003', 26)
    for a in rng(1):
        for b in rng(6): c[27].set((m(7, m(5, b)), a), c[12](b, a))
    done('S00004', 27)
    for a in rng(1):
        for b in rng(7): c[27].set((m(9, b), a), SUM(8, lambda s: c[26](s, b, a)))
    done('S00005', 27)
    for a in rng(1):
        for b in rng(2): c[28].set((b, a), c[5](b, a) + c[9](b, a) + SUM(7, lambda s: c[18](b, s, a)))
    done('S00006', 28)
    for a in rng(1):
        for b in rng(6): c[29].set((m(7, m(5, b)), a), SUM(7, lambda s: c[16](b, s, a)))
    done('S00007', 29)
    for a in rng(1):
        for b in rng(3):
            c[29].set((m(9, m(3, m(1, b))), a),
                      c[28](m(1, b), a) + SUM(1, lambda s: c[23](m(1, b), a, s)) + c[24](b, a))
    done('S00008', 29)
    for a in rng(1):
        for b in rng(4):
            c[29].set((m(9, m(3, m(2, b))), a), c[28](m(2, b), a) + SUM(1, lambda s: c[23](m(2, b), a, s)))
    done('S00009', 29)
    for a in rng(1):
        for b in rng(5): c[29].set((m(9, m(4, b)), a), c[27](m(9, m(4, b)), a))
    done('S00010', 29)
    for a in rng(1): c[30].set((a,), SUM(5, lambda s: c[27](m(9, m(4, s)), a)) - c[19](a))
    done('S00011', 30)
    c[31].set((), SUM(1, lambda s: c[30](s)))
    done('S00012', 31)
    for a in rng(1):
        for b in rng(2): c[32].set((b, a), c[6](b, a) + c[4](b, a))
    done('S00013', 32)
    for a in rng(1): c[33].set((a,), SUM(2, lambda s: c[32](s, a)))
    done('S00014', 33)
    for a in rng(1):
        for b in rng(2): c[34].set((b, a), c[10](b, a) + c[8](b, a))
    done('S00015', 34)
    for a in rng(1): c[35].set((a,), SUM(2, lambda s: c[34](s, a)))
    done('S00016', 35)
    for a in rng(1): c[36].set((a,), c[3](a) + SUM(2, lambda s: c[34](s, a) + c[32](s, a)))
    done('S00017', 36)
    for a in rng(1): c[37].set((a,), c[36](a))
    done('S00018', 37)
    def diff21(w, x, y, r):
        for a in rng(1):
            for b in rng(2): c[w].set((b, a), -c[y](b, a) + c[x](b, a))
        done(r, w)
    def tot2(w, x, y, r):
        for a in rng(1): c[w].set((a,), SUM(2, lambda s: c[x](s, a) + c[y](s, a)))
        done(r, w)
    diff21(38, 4, 5, 'S00019'); diff21(39, 6, 7, 'S00020'); tot2(40, 38, 39, 'S00021')
    diff21(41, 8, 9, 'S00022'); diff21(42, 10, 11, 'S00023'); tot2(43, 41, 42, 'S00024')
    def diff271(w, x, y, r):
        for a in rng(1):
            for b in rng(7):
                for cc in rng(2): c[w].set((cc, b, a), -c[y](cc, b, a) + c[x](cc, b, a))
        done(r, w)
    diff271(44, 14, 18, 'S00025'); diff271(45, 15, 17, 'S00026')
    for a in rng(1):
        c[46].set((a,), SUM(7, lambda s: SUM(2, lambda t: c[44](t, s, a) + c[45](t, s, a))))
    done('S00027', 46)
    for a in rng(1):
        for b in rng(7):
            for cc in rng(6): c[47].set((cc, b, a), c[26](m(5, cc), b, a) - c[16](cc, b, a))
    done('S00028', 47)
    for a in rng(1): c[48].set((a,), SUM(7, lambda s: SUM(6, lambda t: c[47](t, s, a))))
    done('S00029', 48)
    for a in rng(1):
        for b in rng(9): c[49].set((b, a), c[29](b, a) - c[27](b, a))
    done('S00030', 49)
    for a in rng(1): c[50].set((a,), SUM(7, lambda s: c[49](m(9, s), a)))
    done('S00031', 50)
    def diff211(w, x, y, r):
        for a in rng(1):
            for b in rng(1):
                for cc in rng(2): c[w].set((cc, b, a), -c[y](cc, b, a) + c[x](cc, b, a))
        done(r, w)
    diff211(51, 22, 23, 'S00032')
    for a in rng(1): c[52].set((a,), SUM(1, lambda s: SUM(2, lambda t: c[51](t, a, s))))
    done('S00033', 52)
    diff211(53, 20, 21, 'S00034')
    for a in rng(1): c[54].set((a,), SUM(1, lambda s: SUM(2, lambda t: c[53](t, s, a))))
    done('S00035', 54)

    # Group 4.
    W = float(w55)        # C00055 as a real
    W1 = float(1 - w55)   # (1 - C00055) formed as an integer, then a real
    for a in rng(1):
        for b in rng(7): c[65].set((b, a), SUM(24, lambda s: c[13](m(32, s), b, a)))
    done('S00036', 65)
    for a in rng(1):
        for b in rng(7):
            c[66].set((b, a), SUM(12, lambda s: c[13](m(12, s), b, a))
                      + W * SUM(16, lambda t: c[26](m(6, m(16, t)), b, a)))
    done('S00037', 66)
    for a in rng(1):
        for b in rng(7): c[67].set((b, a), W * SUM(16, lambda s: c[26](m(6, m(16, s)), b, a)))
    done('S00038', 67)
    for a in rng(1): c[68].set((a,), SUM(16, lambda s: c[32](m(16, s), a)))
    done('S00039', 68)
    for a in rng(1): c[69].set((a,), SUM(18, lambda s: c[32](m(20, s), a)))
    done('S00040', 69)
    g = Guards()
    for a in rng(1): c[70].set((a,), g.divd(c[68](a), c[68](a) + c[69](a)))
    done('S00041', 70)
    for a in rng(1): c[71].set((a,), g.divd(c[69](a), c[68](a) + c[69](a)))
    done('S00042', 71)
    for a in rng(1):
        for b in rng(7):
            for cc in rng(6):
                den = c[65](b, a) + SUM(25, lambda s: c[26](m(5, m(33, s)), b, a)) + c[66](b, a)
                c[72].set((cc, b, a), g.divd(c[26](m(5, cc), b, a), den))
    done('S00043', 72)
    for a in rng(1):
        for b in rng(7): c[73].set((b, a), SUM(24, lambda s: c[72](m(32, s), b, a)))
    done('S00044', 73)
    for a in rng(1):
        for b in rng(7):
            den = c[65](b, a) + SUM(25, lambda s: c[26](m(5, m(33, s)), b, a)) + c[66](b, a)
            c[74].set((b, a), g.divd(c[66](b, a), den))
    done('S00045', 74)
    def shares(w, k, into, r):
        for a in rng(1):
            for b in rng(7):
                for cc in rng(k):
                    c[w].set((cc, b, a), g.divd(c[26](into(cc), b, a), SUM(k, lambda s: c[26](into(s), b, a))))
        done(r, w)
    shares(75, 24, lambda x: m(5, m(32, x)), 'S00046')
    shares(76, 16, lambda x: m(6, m(16, x)), 'S00047')
    for a in rng(1):
        for b in rng(7):
            c[77].set((b, a), g.divd(SUM(12, lambda s: c[26](m(5, m(12, s)), b, a)), c[66](b, a)))
    done('S00048', 77)
    for a in rng(1):
        for b in rng(7): c[78].set((b, a), g.divd(c[67](b, a), c[66](b, a)))
    done('S00049', 78)
    shares(79, 19, lambda x: m(6, m(16, m(21, x))), 'S00050')
    shares(80, 23, lambda x: m(6, m(28, x)), 'S00051')
    for a in rng(1):
        for b in rng(2): c[81].set((b, a), g.divd(c[6](b, a), c[32](b, a)))
    done('S00052', 81)
    for a in rng(1):
        for b in rng(2): c[82].set((b, a), g.divd(c[34](b, a), SUM(2, lambda s: c[34](s, a))))
    done('S00053', 82)
    for a in rng(1): c[84].set((a,), SUM(2, lambda s: c[83](s, a) * c[82](s, a)))
    done('S00054', 84)
    for a in rng(1):
        for b in rng(2): c[85].set((b, a), g.divd(c[83](b, a) * c[82](b, a), c[84](a)))
    done('S00055', 85)
    def alpha(r):
        for a in rng(1):
            for b in rng(2): c[87].set((b, a), 1.0 - c[86](b, a))
        done(r, 87)
    alpha('S00056')
    for a in rng(1):
        for b in rng(2):
            for cc in rng(2):
                c[88].set((cc, b, a), c[87](b, a) + c[87](cc, a) - SUM(2, lambda s: c[87](s, a) * c[82](s, a)))
    done('S00057', 88)
    for a in rng(1):
        for b in rng(2):
            c[88].set((b, b, a), 2.0 * c[87](b, a) - SUM(2, lambda s: c[87](s, a) * c[82](s, a))
                      - g.divd(c[87](b, a), c[82](b, a)))
    done('S00058', 88)
    for a in rng(1):
        for b in rng(2):
            c[89].set((b, a), ((1.0 - c[87](b, a)) * c[83](b, a)
                               + SUM(2, lambda s: c[83](s, a) * c[82](s, a) * c[87](s, a)))
                      * g.divd(1.0, SUM(2, lambda t: c[83](t, a) * c[82](t, a)))
                      + c[87](b, a) - SUM(2, lambda u: c[87](u, a) * c[82](u, a)))
    done('S00059', 89)
    for a in rng(1):
        for b in rng(2):
            for cc in rng(2): c[90].set((cc, b, a), 0.0)
    done('S00060', 90)
    for a in rng(1):
        for b in rng(2):
            for cc in rng(2): c[90].set((cc, b, a), (c[88](cc, b, a) - c[89](cc, a)) * c[82](b, a))
    done('S00061', 90)
    for a in rng(1):
        for b in rng(2): c[91].set((b, a), g.divd(c[10](b, a), c[34](b, a)))
    done('S00062', 91)
    for a in rng(1):
        for b in rng(7):
            for cc in rng(2): c[93].set((cc, b, a), g.divd(c[15](cc, b, a), c[26](m(6, cc), b, a)))
    done('S00063', 93)
    for a in rng(1):
        c[95].set((a,), 1.0 - g.divd(SUM(16, lambda s: c[86](m(16, s), a) * c[34](m(16, s), a)),
                                     SUM(16, lambda t: c[34](m(16, t), a))))
    done('S00064', 95)
    for a in rng(1):
        c[96].set((a,), g.divd(SUM(16, lambda s: c[83](m(16, s), a) * c[34](m(16, s), a)),
                               SUM(16, lambda t: c[34](m(16, t), a))))
    done('S00065', 96)
    for a in rng(1): c[97].set((a,), SUM(16, lambda s: c[82](m(16, s), a)))
    done('S00066', 97)
    for a in rng(1):
        for b in rng(16): c[98].set((b, a), g.divd(c[82](m(16, b), a), c[97](a)))
    done('S00067', 98)
    alpha('S00068')
    def s18(a): return SUM(18, lambda s: c[87](m(20, s), a) * c[82](m(20, s), a))
    def s16(a): return SUM(16, lambda t: c[87](m(16, t), a) * c[82](m(16, t), a))
    for a in rng(1):
        for b in rng(2):
            for cc in rng(2):
                c[88].set((cc, b, a), c[87](b, a) + c[87](cc, a) - s18(a) - W1 * s16(a) - W * c[97](a) * c[95](a))
    done('S00069', 88)
    for a in rng(1):
        for b in rng(2):
            c[88].set((b, b, a), 2.0 * c[87](b, a) - s18(a) - W1 * s16(a) - W * c[97](a) * c[95](a)
                      - g.divd(c[87](b, a), c[82](b, a)))
    done('S00070', 88)
    for a in rng(1):
        for b in rng(2):
            D = (SUM(18, lambda s: c[83](m(20, s), a) * c[82](m(20, s), a))
                 + W1 * SUM(16, lambda t: c[83](m(16, t), a) * c[82](m(16, t), a)) + W * c[97](a) * c[96](a))
            R = g.divd(1.0, D)
            N = ((1.0 - c[87](b, a)) * c[83](b, a)
                 + SUM(18, lambda s: c[87](m(20, s), a) * c[83](m(20, s), a) * c[82](m(20, s), a))
                 + W1 * SUM(16, lambda t: c[87](m(16, t), a) * c[83](m(16, t), a) * c[82](m(16, t), a))
                 + W * c[97](a) * c[96](a) * c[95](a))
            v = c[87](b, a) + N * R
            v = v - s18(a)
            v = v - W1 * s16(a)
            v = v - W * c[97](a) * c[95](a)
            c[89].set((b, a), v)
    done('S00071', 89)
    assert g.ier == 0
    return steps

for w in (1, 0):
    write_snapshots('groups1to4_w%d.txt' % w, run(w))
