"""Expected values of the 55 backsolves on the fixture of the formula tests
(../formulas/model.py: its set sizes, subset maps and coefficient values),
written from the member tables of the three backsolve groups, independently
of the program. Variable n holds the data values of number n + 400, so that
no variable equals a coefficient; the integer scalar C00055 is given per run.
Values are evaluated in double precision and rounded to single precision
where stored (the target, a sum's accumulator, a named partial sum).
Writes backsolves_w1.txt (C00055 = 1) and backsolves_w0.txt (C00055 = 0):
first the shape of every array read, then each routine's target."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'formulas'))
from model import Coef, SUM, m, rng, f32, bits, SIZES

K01 = f32(0.01)

C_SETS = {
    14: [2, 7, 1], 15: [2, 7, 1], 20: [2, 1, 1], 22: [2, 1, 1], 24: [3, 1], 25: [2], 26: [8, 7, 1],
    27: [9, 1], 38: [2, 1], 39: [2, 1], 41: [2, 1], 42: [2, 1], 44: [2, 7, 1], 45: [2, 7, 1],
    47: [6, 7, 1], 49: [9, 1], 51: [2, 1, 1], 53: [2, 1, 1], 65: [7, 1], 66: [7, 1], 70: [1], 71: [1],
    72: [6, 7, 1], 73: [7, 1], 74: [7, 1], 92: [7], 93: [2, 7, 1], 113: [3, 2, 1, 1],
    122: [3, 2, 1, 1], 124: [2, 1, 1], 125: [2, 1, 1], 185: [1], 186: [7, 1], 187: [3, 1],
    280: [7, 1], 299: [2, 1], 300: [2, 1], 301: [1], 315: [2, 1], 316: [2, 1], 317: [1], 318: [2, 1],
    319: [2, 1], 320: [2, 1], 321: [1], 329: [1], 330: [1],
}
V_SETS = {
    4: [2, 1], 5: [9, 1], 8: [2, 1], 10: [2, 1], 13: [9, 1], 14: [9, 1], 15: [6, 7, 1], 16: [6, 7, 1],
    18: [2, 7, 1], 25: [2, 1, 1], 30: [1], 58: [7, 1], 59: [7, 1], 63: [1], 64: [1], 66: [7, 1],
    67: [7, 1], 68: [7, 1], 69: [7, 1], 70: [7, 1], 71: [2, 1], 72: [2, 1], 74: [2, 1], 75: [2, 1],
    76: [2, 1], 77: [2, 1], 79: [2, 1], 82: [2, 1], 87: [2, 7, 1], 92: [2, 1, 1], 93: [7], 94: [1],
    96: [7], 97: [1], 99: [2], 100: [7], 101: [1], 103: [2, 7, 1], 104: [2, 7, 1], 106: [6], 107: [7],
    108: [1], 121: [2, 1], 122: [2, 1, 1], 123: [2, 1], 124: [2, 1, 1], 128: [2], 129: [2], 130: [1],
    131: [1], 135: [3], 179: [1], 192: [],
    # targets
    252: [2, 1, 1], 248: [2, 7, 1], 250: [3, 2, 1, 1], 244: [6, 7, 1], 242: [7, 1], 246: [7, 1],
    236: [1], 234: [1], 233: [2, 1, 1], 232: [1], 231: [2, 1, 1], 230: [1], 229: [2, 1], 228: [1],
    227: [2, 1], 226: [1], 225: [2, 1], 224: [1], 223: [2, 1], 222: [1], 221: [2, 7, 1], 220: [2, 1],
    219: [1], 218: [2, 7, 1], 217: [2, 1],
    216: [1], 215: [6, 7, 1], 214: [6, 1], 213: [1], 212: [9, 1], 211: [1], 127: [3, 2, 1, 1],
    133: [2, 1, 1], 126: [3, 2, 1, 1], 12: [2, 1], 7: [2, 1], 33: [1], 85: [7, 1], 84: [7, 1],
    20: [2, 7, 1], 3: [2, 1], 6: [2, 1], 9: [2, 1], 86: [2, 7, 1], 26: [2, 1, 1], 27: [2, 1, 1],
    24: [2, 1, 1], 19: [2, 7, 1], 11: [2, 1], 91: [6, 7, 1], 89: [7, 1], 88: [7, 1], 90: [2, 7, 1],
    180: [7, 1], 17: [2, 7, 1],
}

def m93(x):
    return m(9, m(3, x))

def run(w55):
    C = {}
    for n, s in C_SETS.items():
        C[n] = Coef(n, s)
        C[n].fill()
    V = {}
    for n, s in V_SETS.items():
        V[n] = Coef(400 + n, s)
        V[n].fill()
    c55 = float(w55)
    one_minus_55 = float(1 - w55)
    c = lambda n: C[n]
    v = lambda n: V[n]
    out = []

    def target(num, routine):
        t = V[num]
        t.v = [0.0] * len(t.v)  # every element is assigned; the zeros are never read
        out.append((routine, num, t))
        return t

    def loops(*sets):
        """Nested loops, outermost first; yields index tuples in that order."""
        def walk(d, acc):
            if d == len(sets):
                yield tuple(acc)
                return
            for i in rng(sets[d]):
                yield from walk(d + 1, acc + [i])
        yield from walk(0, [])

    def SUM2(k1, k2, term):
        return SUM(k1, lambda x: SUM(k2, lambda y: term(x, y)))

    C185, E_ = c(185), None

    # ---- group M00036
    t = target(252, 'S01588')
    for a, b, cc in loops(1, 1, 2):
        t.set((cc, b, a), C185(b) * K01 * c(20)(cc, b, a) * v(92)(cc, b, a))
    t = target(248, 'S01589')
    for a, b, cc in loops(1, 7, 2):
        S = c(14)(cc, b, a) + c(15)(cc, b, a)
        E = C185(a) * K01
        T = f32(C185(a) * K01 * S * v(68)(b, a) + S * E * v(69)(b, a) + S * E * v(70)(b, a) + S * E * v(99)(cc))
        t.set((cc, b, a), T + S * E * v(100)(b) + S * E * v(101)(a))
    t = target(250, 'S01590')
    for a, b, cc, d in loops(1, 1, 2, 3):
        k = c(113)(d, cc, b, a)
        t.set((d, cc, b, a), k * (C185(a) * K01) * v(129)(cc) + C185(a) * K01 * k * v(128)(m(1, d))
              + C185(a) * K01 * k * v(130)(b) + C185(a) * K01 * k * v(131)(a))
    t = target(244, 'S01591')
    for a, b, cc in loops(1, 7, 6):
        vfa = c(26)(m(5, cc), b, a)
        t.set((cc, b, a), v(67)(b, a) * (C185(a) * K01 * c(66)(b, a)) + C185(a) * K01 * c(65)(b, a) * v(66)(b, a)
              + C185(a) * K01 * vfa * v(106)(cc) + vfa * (C185(a) * K01) * v(107)(b) + C185(a) * K01 * vfa * v(108)(a))
    t = target(242, 'S01592')
    for a, b in loops(1, 7):
        voa = c(27)(m(9, b), a)
        t.set((b, a), v(94)(a) * (C185(a) * K01 * voa) + C185(a) * K01 * voa * v(93)(b))
    t = target(246, 'S01593')
    for a, b in loops(1, 7):
        t.set((b, a), C185(a) * K01 * c(186)(b, a) * v(96)(b) + C185(a) * K01 * c(186)(b, a) * v(97)(a))
    t = target(236, 'S01594')
    for (a,) in loops(1):
        E = C185(a) * K01
        s = [
            -SUM(2, lambda b: v(5)(m93(b), a) * c(299)(b, a)),
            SUM(3, lambda x: E * c(24)(x, a) * v(5)(m93(m(1, x)), a)),
            -SUM2(1, 2, lambda d, b: E * c(22)(b, d, a) * v(5)(m93(b), d)),
            -SUM(2, lambda b: v(121)(b, a) * c(300)(b, a)),
            SUM2(1, 2, lambda d, b: E * c(22)(b, d, a) * v(121)(b, d)),
            -SUM2(1, 2, lambda d, b: E * c(22)(b, a, d) * v(122)(b, a, d)),
            SUM2(1, 2, lambda d, b: E * c(22)(b, d, a) * v(122)(b, d, a)),
            -SUM(3, lambda x: E * c(187)(x, a) * v(135)(x)),
            -(c(301)(a) * v(192)()),
        ]
        total = s[0]
        for x in s[1:]:
            total = total + x
        t.set((a,), total)
    t = target(234, 'S01595')
    for (a,) in loops(1):
        E = C185(a) * K01
        s = [
            SUM(2, lambda b: E * c(38)(b, a) * v(4)(b, a)),
            -SUM(2, lambda b: v(5)(m93(b), a) * c(319)(b, a)),
            -SUM(2, lambda b: (c(25)(b) * (E * c(42)(b, a)) + (E * c(39)(b, a) * c(25)(b) + c(320)(b, a))) * v(8)(b, a)),
            SUM(2, lambda b: E * c(41)(b, a) * v(10)(b, a)),
            SUM(9, lambda b: E * c(49)(b, a) * v(14)(b, a)),
            SUM2(7, 6, lambda x, b: E * c(47)(b, x, a) * v(16)(b, x, a)),
            SUM2(7, 2, lambda x, b: E * c(44)(b, x, a) * v(18)(b, x, a)),
            SUM2(1, 2, lambda d, b: E * c(51)(b, a, d) * v(25)(b, a, d)),
            SUM2(1, 2, lambda d, b: E * c(53)(b, d, a) * v(25)(b, d, a)),
            -(v(30)(a) * c(321)(a)),
            SUM(2, lambda b: E * c(39)(b, a) * c(25)(b) * v(71)(b, a)),
            SUM(2, lambda b: E * c(39)(b, a) * v(72)(b, a)),
            -SUM(2, lambda b: E * c(39)(b, a) * c(25)(b) * v(75)(b, a)),
            SUM(2, lambda b: E * c(42)(b, a) * c(25)(b) * v(76)(b, a)),
            SUM(2, lambda b: E * c(42)(b, a) * v(77)(b, a)),
            -SUM(2, lambda b: E * c(42)(b, a) * c(25)(b) * v(82)(b, a)),
            SUM2(7, 2, lambda x, b: E * c(45)(b, x, a) * v(87)(b, x, a)),
            SUM2(7, 2, lambda x, b: v(103)(b, x, a) * (E * c(45)(b, x, a) * c(25)(b) * (1.0 - c(93)(b, x, a)))),
            -SUM2(7, 2, lambda x, b: v(104)(b, x, a) * (E * c(45)(b, x, a) * (c(25)(b) - c(93)(b, x, a) * c(25)(b)))),
        ]
        total = s[0]
        for x in s[1:]:
            total = total + x
        t.set((a,), total)
    # tax contributions by element and their aggregates
    def elem(num, routine, coef, qty, sets, scale_at, pop_at):
        t = target(num, routine)
        for idx in loops(*sets):
            ix = tuple(reversed(idx))
            t.set(ix, c(coef)(*ix) * K01 * C185(ix[scale_at]) * (v(qty)(*ix) - v(30)(ix[pop_at])))
    elem(233, 'S01596', 53, 25, (1, 1, 2), 2, 2)
    t = target(232, 'S01597')
    for (a,) in loops(1):
        t.set((a,), SUM2(1, 2, lambda b, x: c(53)(x, b, a) * K01 * C185(a) * (v(25)(x, b, a) - v(30)(a))))
    elem(231, 'S01598', 51, 25, (1, 1, 2), 1, 1)
    t = target(230, 'S01599')
    for (a,) in loops(1):
        t.set((a,), SUM2(1, 2, lambda b, x: c(51)(x, a, b) * K01 * C185(a) * (v(25)(x, a, b) - v(30)(a))))
    elem(229, 'S01600', 38, 4, (1, 2), 1, 1)
    t = target(228, 'S01601')
    for (a,) in loops(1):
        t.set((a,), SUM(2, lambda b: c(38)(b, a) * K01 * C185(a) * (v(4)(b, a) - v(30)(a))))
    def imptax_elem(num, routine, coef, p, q, tt):
        t = target(num, routine)
        for a, b in loops(1, 2):
            G = c(coef)(b, a) * K01 * C185(a)
            t.set((b, a), -v(30)(a) * G - G * c(25)(b) * v(8)(b, a) + G * c(25)(b) * v(p)(b, a) + G * v(q)(b, a)
                  - v(tt)(b, a) * (G * c(25)(b)))
    def imptax_reg(num, routine, coef, sys_coef, p, q, tt):
        t = target(num, routine)
        for (a,) in loops(1):
            G = lambda b: c(coef)(b, a) * K01 * C185(a)
            t.set((a,), -v(30)(a) * c(sys_coef)(a) - SUM(2, lambda b: G(b) * c(25)(b) * v(8)(b, a))
                  + SUM(2, lambda b: G(b) * c(25)(b) * v(p)(b, a)) + SUM(2, lambda b: G(b) * v(q)(b, a))
                  - SUM(2, lambda b: G(b) * c(25)(b) * v(tt)(b, a)))
    imptax_elem(227, 'S01602', 39, 71, 72, 75)
    imptax_reg(226, 'S01603', 39, 329, 71, 72, 75)
    elem(225, 'S01604', 41, 10, (1, 2), 1, 1)
    t = target(224, 'S01605')
    for (a,) in loops(1):
        t.set((a,), SUM(2, lambda b: c(41)(b, a) * K01 * C185(a) * (v(10)(b, a) - v(30)(a))))
    imptax_elem(223, 'S01606', 42, 76, 77, 82)
    imptax_reg(222, 'S01607', 42, 330, 76, 77, 82)
    elem(221, 'S01608', 44, 18, (1, 7, 2), 2, 2)
    t = target(220, 'S01609')
    for a, b in loops(1, 2):
        t.set((b, a), SUM(7, lambda x: c(44)(b, x, a) * K01 * C185(a) * (v(18)(b, x, a) - v(30)(a))))
    t = target(219, 'S01610')
    for (a,) in loops(1):
        t.set((a,), SUM2(7, 2, lambda b, x: c(44)(x, b, a) * K01 * C185(a) * (v(18)(x, b, a) - v(30)(a))))
    t = target(218, 'S01611')
    for a, b, x in loops(1, 7, 2):
        F = c(45)(x, b, a) * K01 * C185(a)
        D = c(25)(x) - c(93)(x, b, a) * c(25)(x)
        R = 1.0 - c(93)(x, b, a)
        T = f32(-(D * F * v(8)(x, a)) + v(5)(m93(x), a) * (F * c(25)(x) * R) - F * v(30)(a))
        t.set((x, b, a), T + F * v(87)(x, b, a) + C185(a) * (c(45)(x, b, a) * K01) * c(25)(x) * R * v(103)(x, b, a)
              - v(104)(x, b, a) * (F * D))
    t = target(217, 'S01612')
    for a, b in loops(1, 2):
        F = lambda x: c(45)(b, x, a) * K01 * C185(a)
        t.set((b, a), -(v(5)(m93(b), a) * c(315)(b, a)) - v(8)(b, a) * c(316)(b, a) - c(318)(b, a) * v(30)(a)
              + SUM(7, lambda x: F(x) * v(87)(b, x, a))
              + SUM(7, lambda x: v(103)(b, x, a) * (F(x) * c(25)(b) * (1.0 - c(93)(b, x, a))))
              - SUM(7, lambda x: v(104)(b, x, a) * (F(x) * (c(25)(b) - c(93)(b, x, a) * c(25)(b)))))
    # ---- group M00037, in its order (later rows read earlier targets)
    w = float(w55)
    w1 = float(1 - w55)
    t = target(216, 'S01613')
    for (a,) in loops(1):
        s1 = SUM(2, lambda b: v(5)(m93(b), a) * c(315)(b, a))
        s2 = SUM(2, lambda b: v(8)(b, a) * c(316)(b, a))
        s3 = SUM2(7, 2, lambda x, b: -(c(45)(b, x, a) * K01 * C185(a) * v(87)(b, x, a)))
        s4 = SUM2(7, 2, lambda x, b: -(v(103)(b, x, a) * (c(45)(b, x, a) * K01 * C185(a) * c(25)(b) * (1.0 - c(93)(b, x, a)))))
        s5 = SUM2(7, 2, lambda x, b: v(104)(b, x, a) * (c(45)(b, x, a) * K01 * C185(a) * (c(25)(b) - c(93)(b, x, a) * c(25)(b))))
        t.set((a,), -(s1 + s2 + v(30)(a) * c(317)(a) + s3 + s4 + s5))
    elem(215, 'S01614', 47, 16, (1, 7, 6), 2, 2)
    t = target(214, 'S01615')
    for a, b in loops(1, 6):
        t.set((b, a), SUM(7, lambda x: c(47)(b, x, a) * K01 * C185(a) * (v(16)(b, x, a) - v(30)(a))))
    t = target(213, 'S01616')
    for (a,) in loops(1):
        t.set((a,), SUM2(7, 6, lambda b, x: c(47)(x, b, a) * K01 * C185(a) * (v(16)(x, b, a) - v(30)(a))))
    elem(212, 'S01617', 49, 14, (1, 9), 1, 1)
    t = target(211, 'S01618')
    for (a,) in loops(1):
        t.set((a,), SUM(9, lambda b: C185(a) * K01 * c(49)(b, a) * (v(14)(b, a) - v(30)(a))))
    t = target(127, 'S01619')
    for a, b, x, d in loops(3, 2, 1, 1):
        t.set((a, b, x, d), v(129)(b) + v(128)(m(1, a)) + v(130)(x) + v(131)(d))
    t = target(133, 'S01620')
    for a, b, x in loops(1, 1, 2):
        t.set((x, b, a), SUM(3, lambda d: (v(135)(d) - v(127)(d, x, b, a)) * c(122)(d, x, b, a)))
    t = target(126, 'S01621')
    for a, b, x, d in loops(3, 2, 1, 1):
        t.set((a, b, x, d), v(25)(b, x, d) - v(127)(a, b, x, d))
    for num, routine, p, q, tt in ((12, 'S01622', 76, 77, 82), (7, 'S01623', 71, 72, 75)):
        t = target(num, routine)
        for a, b in loops(2, 1):
            t.set((a, b), -(v(8)(a, b) * c(25)(a) - v(p)(a, b) * c(25)(a) - v(q)(a, b) * 1.0 + v(tt)(a, b) * c(25)(a)))
    t = target(33, 'S01624')
    for (a,) in loops(1):
        t.set((a,), v(63)(a) * c(70)(a) + v(64)(a) * c(71)(a))
    t = target(85, 'S01625')
    for a, b in loops(1, 7):
        g = c(92)(b)
        s1 = SUM(25, lambda x: w * g * c(72)(m(33, x), b, a) * v(15)(m(33, x), b, a))
        s2 = SUM(6, lambda x: w1 * g * c(72)(x, b, a) * v(15)(x, b, a))
        T = f32(-(v(13)(m(9, b), a) * g) - v(14)(m(9, b), a) * 1.0 + s1 + s2 + c(73)(b, a) * (w * g) * v(58)(b, a)
                + w * g * c(74)(b, a) * v(59)(b, a) - c(73)(b, a) * (w * g) * v(66)(b, a)
                - w * g * c(74)(b, a) * v(67)(b, a) - (g - 1.0) * v(93)(b))
        s3 = SUM(25, lambda x: -(w * g * c(72)(m(33, x), b, a) * v(106)(m(33, x))))
        s4 = SUM(6, lambda x: -(w1 * g * c(72)(x, b, a) * v(106)(x)))
        t.set((b, a), -(T - (g - 1.0) * v(94)(a) - (g - 1.0) * v(96)(b) - (g - 1.0) * v(97)(a) + s3 + s4
                        - c(280)(b, a) * g * v(107)(b) - c(280)(b, a) * g * v(108)(a)))
    t = target(84, 'S01626')
    for a, b in loops(1, 7):
        s1 = SUM(25, lambda x: -(w * c(72)(m(33, x), b, a) * v(15)(m(33, x), b, a)))
        s2 = SUM(6, lambda x: -(w1 * c(72)(x, b, a) * v(15)(x, b, a)))
        s3 = SUM(25, lambda x: w * c(72)(m(33, x), b, a) * v(106)(m(33, x)))
        s4 = SUM(6, lambda x: w1 * c(72)(x, b, a) * v(106)(x))
        t.set((b, a), -(s1 + s2 - w * c(73)(b, a) * v(58)(b, a) - w * c(74)(b, a) * v(59)(b, a)
                        + c(73)(b, a) * w * v(66)(b, a) + w * c(74)(b, a) * v(67)(b, a) + s3 + s4
                        + c(280)(b, a) * v(107)(b) + v(108)(a) * c(280)(b, a)))
    t = target(20, 'S01627')
    for a, b, x in loops(1, 7, 2):
        f = c(93)(x, b, a)
        k = c(25)(x)
        t.set((x, b, a), -((k - k * f) * v(8)(x, a) - (1.0 - f) * k * v(5)(m93(x), a) - v(87)(x, b, a) * 1.0
                           - (1.0 - f) * k * v(103)(x, b, a) + (k - f * k) * v(104)(x, b, a)))
    for num, routine, first, second in ((3, 'S01628', 'pm', 74), (6, 'S01629', 8, 75), (9, 'S01630', 'pm', 79)):
        t = target(num, routine)
        for a, b in loops(2, 1):
            base = v(5)(m93(a), b) if first == 'pm' else v(first)(a, b)
            t.set((a, b), base + v(second)(a, b))
    t = target(86, 'S01631')
    for a, b, x in loops(1, 7, 2):
        f = c(93)(x, b, a)
        t.set((x, b, a), -(-(f * v(8)(x, a)) - (1.0 - f) * v(5)(m93(x), a) - (1.0 - f) * v(103)(x, b, a)
                           - f * v(104)(x, b, a)))
    t = target(26, 'S01632')
    for a, b, x in loops(1, 1, 2):
        k = c(124)(x, b, a)
        t.set((x, b, a), -(v(121)(x, b) * k - v(5)(m93(x), b) * k + v(122)(x, b, a) * k - c(125)(x, b, a) * v(133)(x, b, a)))
    t = target(27, 'S01633')
    for a, b, x in loops(2, 1, 1):
        t.set((a, b, x), v(5)(m93(a), b) - v(121)(a, b) - v(122)(a, b, x))
    t = target(24, 'S01634')
    for a, b, x in loops(2, 1, 1):
        t.set((a, b, x), v(124)(a, b, x) + v(123)(a, x) + v(26)(a, b, x))
    t = target(19, 'S01635')
    for a, b, x in loops(2, 7, 1):
        t.set((a, b, x), v(8)(a, x) + v(104)(a, b, x))
    t = target(11, 'S01636')
    for a, b in loops(2, 1):
        t.set((a, b), v(8)(a, b) + v(82)(a, b))
    t = target(91, 'S01637')
    for a, b, x in loops(6, 7, 1):
        t.set((a, b, x), v(107)(b) + v(106)(a) + v(108)(x))
    # ---- group M00038
    t = target(89, 'S01638')
    for a, b in loops(7, 1):
        t.set((a, b), v(97)(b) + v(96)(a))
    t = target(88, 'S01639')
    for a, b in loops(7, 1):
        t.set((a, b), v(94)(b) + v(93)(a))
    t = target(90, 'S01640')
    for a, b, x in loops(2, 7, 1):
        t.set((a, b, x), v(100)(b) + v(99)(a) + v(101)(x))
    t = target(180, 'S01641')
    for a, b in loops(7, 1):
        t.set((a, b), v(14)(m(9, a), b) - v(179)(b))
    t = target(17, 'S01642')
    for a, b, x in loops(2, 7, 1):
        t.set((a, b, x), v(5)(m93(a), x) + v(103)(a, b, x))
    return out

def write(path, out):
    with open(path, 'w') as f:
        for n in sorted(C_SETS):
            f.write('shape C%05d %s\n' % (n, ' '.join(str(SIZES[s]) for s in C_SETS[n])))
        for n in sorted(V_SETS):
            f.write('shape V%05d %s\n' % (n, ' '.join(str(SIZES[s]) for s in V_SETS[n])))
        for routine, num, t in out:
            f.write('%s V%05d %d\n' % (routine, num, len(t.v)))
            for i in range(0, len(t.v), 8):
                f.write(' '.join('%08x' % bits(x) for x in t.v[i:i + 8]) + '\n')

if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    write(os.path.join(here, 'backsolves_w1.txt'), run(1))
    write(os.path.join(here, 'backsolves_w0.txt'), run(0))
