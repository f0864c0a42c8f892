#!/usr/bin/env python3
"""Expected submatrix rows of the equation-phase fixture, worked out apart
from the program: every routine written out from its member table as plain
loops over the fixture's sets, with its own column formula, in double
arithmetic rounded to single precision where a value is stored.

Writes expected_entries.txt: one line per handed-over row,
  <routine> <row> <column>:<value as hex> ...
in buffer order. Zero values are dropped (the fixture runs without KEEPZ).
Run: python3 expected_entries.py > expected_entries.txt
"""
import struct

SIZES = {1: 2, 2: 3, 3: 2, 4: 1, 5: 2, 6: 4, 7: 4, 8: 5, 9: 5, 10: 2, 11: 2, 12: 2, 16: 2,
         17: 2, 18: 2, 19: 1, 22: 2, 23: 2, 24: 2, 25: 2}
MAPS = {3: [2, 4, 1], 9: [3, 1, 5, 2], 5: [2, 5, 1, 4], 7: [4, 3, 1, 5, 2],
        10: [3, 4], 11: [1, 3], 12: [4, 1], 16: [3, 1], 18: [3, 2], 21: [2],
        26: [1, 3], 28: [2, 3], 32: [2, 4], 33: [4, 1],
        1: [3, 1], 2: [2], 4: [4, 2], 6: [5, 2, 4], 20: [2, 3]}


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def n(k):
    return SIZES.get(k, 1)


def rng(k):
    return range(1, n(k) + 1)


def M(m, x):
    return MAPS[m][x - 1]


def C(num, i, j=0, k=0, l=0):
    """Fixture value of element (i, j, k, l) of coefficient num."""
    return f32(num + (i + 10 * j + 100 * k + 1000 * l) / 1000.0)


INT55 = 2  # the integer coefficient C00055 (2, so that no term of the nests vanishes)

out = []


def emit(name, rows):
    for r, entries in rows:
        out.append(name + ' ' + str(r) + ''.join(
            ' %d:%s' % (c, v.hex()) for c, v in entries))


def routine(name, row_iter, entries_of):
    """row_iter yields row index tuples in row order; entries_of(idx) gives
    the (column, value) list of the row before the zero rule."""
    rows = []
    for r, idx in enumerate(row_iter, start=1):
        es = []
        for c, v in entries_of(*idx):
            x = f32(v)
            if x != 0.0:
                es.append((c, x))
        rows.append((r, es))
    emit(name, rows)


def accumulating(name, row_iter, terms_of):
    """terms_of(idx) gives a list of terms, each a list of (column, value);
    the first term appends, later terms add into an entry of the same column
    made earlier in the row."""
    rows = []
    for r, idx in enumerate(row_iter, start=1):
        es = []
        pos = {}
        for t, term in enumerate(terms_of(*idx)):
            for c, v in term:
                x = f32(v)
                if x == 0.0:
                    continue
                if t > 0 and c in pos:
                    k = pos[c]
                    es[k] = (c, f32(es[k][1] + x))
                else:
                    pos[c] = len(es)
                    es.append((c, x))
        rows.append((r, es))
    emit(name, rows)


def rows_a():
    return [(a,) for a in rng(1)]


def rows_ba(bset):
    return [(b, a) for a in rng(1) for b in rng(bset)]


def rows_cba(cset):
    return [(c, b, a) for a in rng(1) for b in rng(7) for c in rng(cset)]


# Columns, first argument fastest.
def col2(x, a, s):
    return x + (a - 1) * n(s)


def col3(x, b, a, s):
    return x + (b - 1) * n(s) + (a - 1) * n(s) * n(7)


def pm(x9, a):
    return col2(x9, a, 9)


# ---------------------------------------------------------------- M00012
routine('S00327', rows_ba(2), lambda b, a: [(pm(M(9, M(3, b)), a), C(81, b, a) - 1.0)])
routine('S00330', rows_ba(2), lambda b, a: [(col2(b, a, 2), C(81, b, a) - 1.0)])
routine('S00333', rows_ba(2), lambda b, a: [(pm(M(9, M(3, b)), a), C(25, b))])
routine('S00338', rows_a(), lambda a: [(pm(M(9, M(3, b)), a), -C(38, b, a)) for b in rng(2)])
routine('S00339', rows_a(), lambda a: [(col2(b, a, 2), (C(25, b) - 1.0) * C(39, b, a)) for b in rng(2)])
routine('S00341', rows_a(), lambda a: [(a, C(36, a) * 100.0)])
routine('S00342', rows_a(), lambda a: [(col2(b, a, 2), -(C(25, b) * C(39, b, a))) for b in rng(2)])
routine('S00345', rows_a(), lambda a: [(col2(b, a, 2), C(25, b) * C(39, b, a) - C(6, b, a)) for b in rng(2)])


def s00349(a):
    s = 0.0
    for c in rng(2):
        s = f32(s + C(85, c, a))
    return [(a, s)]


routine('S00349', rows_a(), s00349)
routine('S00358', rows_a(), lambda a: [(pm(M(9, M(3, b)), a), -C(41, b, a)) for b in rng(2)])
routine('S00359', rows_a(), lambda a: [(col2(b, a, 2), (C(25, b) - 1.0) * C(42, b, a)) for b in rng(2)])
routine('S00362', rows_a(), lambda a: [(a, C(36, a) * 100.0)])
routine('S00363', rows_a(), lambda a: [(col2(b, a, 2), -(C(25, b) * C(42, b, a))) for b in rng(2)])
routine('S00366', rows_a(), lambda a: [(col2(b, a, 2), C(25, b) * C(42, b, a) - C(10, b, a)) for b in rng(2)])
routine('S00367', rows_ba(2), lambda b, a: [(pm(M(9, M(3, b)), a), C(91, b, a) - 1.0)])
routine('S00370', rows_ba(2), lambda b, a: [(col2(b, a, 2), C(91, b, a) - 1.0)])

# ---------------------------------------------------------------- M00013
routine('S00372', rows_ba(2), lambda b, a: [(pm(M(9, M(3, b)), a), C(25, b))])
routine('S00377', rows_a(), lambda a: [(pm(M(9, M(3, b)), a), C(309, b, a)) for b in rng(2)])
routine('S00381', rows_a(), lambda a: [(a, C(36, a) * 100.0)])
routine('S00383', rows_a(), lambda a: [
    (col3(c, b, a, 2), -(C(25, c) * C(45, c, b, a) * (1.0 - C(93, c, b, a)) + C(14, c, b, a)))
    for b in rng(7) for c in rng(2)])
routine('S00384', rows_a(), lambda a: [
    (col3(c, b, a, 2), (C(25, c) - C(93, c, b, a) * C(25, c)) * C(45, c, b, a) - C(15, c, b, a))
    for b in rng(7) for c in rng(2)])
routine('S00385', rows_cba(2), lambda c, b, a: [
    (pm(M(9, M(3, c)), a), C(25, c) - (1.0 - C(93, c, b, a)) * C(25, c))])
routine('S00386', rows_cba(2), lambda c, b, a: [(col2(c, a, 2), -(C(93, c, b, a) * C(25, c)))])
routine('S00389', rows_cba(2), lambda c, b, a: [
    (col3(c, b, a, 2), C(25, c) - (1.0 - C(93, c, b, a)) * C(25, c))])
routine('S00390', rows_cba(2), lambda c, b, a: [(col3(c, b, a, 2), -(C(93, c, b, a) * C(25, c)))])
routine('S00391', rows_cba(11), lambda c, b, a: [(pm(M(7, M(5, M(11, c))), a), -1.0)])
routine('S00392', rows_cba(11), lambda c, b, a: [(col3(M(11, c), b, a, 6), 1.0)])
routine('S00393', rows_cba(10), lambda c, b, a: [(col3(M(10, c), b, a, 6), 1.0)])


def s00395(a):
    es = []
    for b in rng(11):
        s = 0.0
        for c in rng(7):
            s = f32(C(47, M(11, b), c, a) + s)
        es.append((pm(M(7, M(5, M(11, b))), a), -s))
    return es


routine('S00395', rows_a(), s00395)
accumulating('S00396', rows_a(), lambda a: [
    [(col3(M(11, c), b, a, 6), -C(47, M(11, c), b, a)) for b in rng(7) for c in rng(11)],
    [(col3(M(10, c), b, a, 6), -C(47, M(10, c), b, a)) for b in rng(7) for c in rng(10)]])
routine('S00397', rows_a(), lambda a: [
    (col3(c, b, a, 10), -C(47, M(10, c), b, a)) for b in rng(7) for c in rng(10)])
routine('S00399', rows_a(), lambda a: [(a, C(36, a) * 100.0)])
routine('S00400', rows_ba(7), lambda b, a: [(pm(M(9, b), a), -1.0)])
routine('S00401', rows_ba(7), lambda b, a: [(pm(M(9, b), a), 1.0)])
routine('S00402', rows_ba(7), lambda b, a: [(pm(M(9, b), a), -1.0)])
routine('S00403', rows_a(), lambda a: [(pm(M(9, b), a), -C(49, M(9, b), a)) for b in rng(7)])
routine('S00404', rows_a(), lambda a: [(pm(M(9, b), a), -C(49, M(9, b), a)) for b in rng(7)])
routine('S00406', rows_a(), lambda a: [(pm(M(9, b), a), C(27, M(9, b), a)) for b in rng(7)])
routine('S00407', rows_a(), lambda a: [(a, C(36, a) * 100.0)])
routine('S00408', rows_ba(7), lambda b, a: [(col3(M(32, c), b, a, 6), -C(75, c, b, a)) for c in rng(24)])

NESTS = [  # first routine number, c's set, g(c), weight coefficient
    (410, 16, lambda c: M(16, c), 76),
    (415, 19, lambda c: M(16, M(21, c)), 79),
    (420, 23, lambda c: M(28, c), 80),
]
for first, cset, g, w in NESTS:
    pmv = lambda c, b, a: -((1.0 - C(93, g(c), b, a)) * C(w, c, b, a))
    pimv = lambda c, b, a: -(C(93, g(c), b, a) * C(w, c, b, a))
    routine('S%05d' % first, rows_ba(7), lambda b, a: [
        (pm(M(9, M(3, g(c))), a), pmv(c, b, a)) for c in rng(cset)])
    routine('S%05d' % (first + 1), rows_ba(7), lambda b, a: [
        (col2(g(c), a, 2), pimv(c, b, a)) for c in rng(cset)])
    routine('S%05d' % (first + 3), rows_ba(7), lambda b, a: [
        (col3(g(c), b, a, 2), pmv(c, b, a)) for c in rng(cset)])
    routine('S%05d' % (first + 4), rows_ba(7), lambda b, a: [
        (col3(g(c), b, a, 2), pimv(c, b, a)) for c in rng(cset)])


# The technologies inside the nests: each member's technology with its
# share, the sector's and the region's with the sum of the shares (a
# single-precision running total), a composite's below the nest with the
# shares of its members.
def share_sum(cset, w, b, a, member=lambda c: True):
    acc = 0.0
    for c in rng(cset):
        if member(c):
            acc = f32(acc + C(w, c, b, a))
    return acc


def in19(k):
    return any(M(16, M(21, x)) == k for x in rng(19))


def in23(k):
    return any(M(28, x) == k for x in rng(23))


routine('S01728', rows_ba(7), lambda b, a: [(M(32, c), C(75, c, b, a)) for c in rng(24)])
routine('S01729', rows_ba(7), lambda b, a: [(b, share_sum(24, 75, b, a))])
routine('S01730', rows_ba(7), lambda b, a: [(a, share_sum(24, 75, b, a))])
TECH = [  # first routine number, c's set, g(c), weight coefficient, composites below
    (1733, 16, lambda c: M(16, c), 76, [(1731, in19), (1732, in23)]),
    (1737, 19, lambda c: M(16, M(21, c)), 79, [(1736, in23)]),
    (1740, 23, lambda c: M(28, c), 80, []),
]
for first, cset, g, w, below in TECH:
    for num, member in below:
        routine('S%05d' % num, rows_ba(7), lambda b, a, member=member, cset=cset, g=g, w=w: [
            (col2(b, a, 7), share_sum(cset, w, b, a, lambda c: member(g(c))))])
    routine('S%05d' % first, rows_ba(7), lambda b, a, cset=cset, g=g, w=w: [
        (g(c), C(w, c, b, a)) for c in rng(cset)])
    routine('S%05d' % (first + 1), rows_ba(7), lambda b, a, cset=cset, w=w: [(b, share_sum(cset, w, b, a))])
    routine('S%05d' % (first + 2), rows_ba(7), lambda b, a, cset=cset, w=w: [(a, share_sum(cset, w, b, a))])

# ---------------------------------------------------------------- M00014
K = float(INT55)          # C00055 converted
K1 = float(1 - INT55)     # 1 - C00055 formed in integers, converted


def rows_jr():
    return [(j, r) for r in rng(1) for j in rng(7)]


def rows_xjr(xs):
    return [(x, j, r) for r in rng(1) for j in rng(7) for x in rng(xs)]


def c92(j): return C(92, j)
def c94(j): return C(94, j)
def sva(i, j, r): return C(72, i, j, r)
def c280(j, r): return C(280, j, r)


def qfer(name, value, col):
    routine(name, rows_xjr(25), lambda e, j, r: [(col(e, j, r), value(e, j, r))])


def jr(name, value, col):
    routine(name, rows_jr(), lambda j, r: [(col(j, r), value(j, r))])


pe = lambda i, j, r: col3(i, j, r, 6)         # pfe, qfe columns
ljr = lambda j, r: col2(j, r, 7)              # (j, r) over (7, 1)

routine('S00425', rows_jr(), lambda j, r: [(pe(M(12, k), j, r), -C(77, j, r)) for k in rng(12)])


def capital_shares(j, r):
    acc = 0.0
    for k in rng(12):
        acc = f32(acc + C(77, j, r))
    return acc


routine('S01743', rows_jr(), lambda j, r: [(M(12, k), C(77, j, r)) for k in rng(12)])
routine('S01744', rows_jr(), lambda j, r: [(j, capital_shares(j, r))])
routine('S01745', rows_jr(), lambda j, r: [(r, capital_shares(j, r))])
# E_qfeR
qfer('S00429', lambda e, j, r: -c92(j), lambda e, j, r: pm(M(9, j), r))
qfer('S00430', lambda e, j, r: -1.0, lambda e, j, r: pm(M(9, j), r))
accumulating('S00431', rows_xjr(25), lambda e, j, r: [
    [(pe(M(33, e), j, r), c94(j))],
    [(pe(M(33, k), j, r), -(K * c94(j) * sva(M(33, k), j, r)) + K * c92(j) * sva(M(33, k), j, r)) for k in rng(25)],
    [(pe(k, j, r), -(K1 * c94(j) * sva(k, j, r)) + K1 * c92(j) * sva(k, j, r)) for k in rng(6)]])
qfer('S00432', lambda e, j, r: 1.0, lambda e, j, r: pe(M(33, e), j, r))
qfer('S00433', lambda e, j, r: -(K * c94(j) * C(73, j, r)) + K * c92(j) * C(73, j, r), lambda e, j, r: ljr(j, r))
qfer('S00434', lambda e, j, r: -(K * c94(j) * C(74, j, r)) + K * c92(j) * C(74, j, r), lambda e, j, r: ljr(j, r))
qfer('S00435', lambda e, j, r: K * c94(j) * C(73, j, r) + -(K * c92(j) * C(73, j, r)), lambda e, j, r: ljr(j, r))
qfer('S00436', lambda e, j, r: K * c94(j) * C(74, j, r) + -(K * c92(j) * C(74, j, r)), lambda e, j, r: ljr(j, r))
for nm, col in (('S00437', lambda e, j, r: j), ('S00438', lambda e, j, r: r),
                ('S00439', lambda e, j, r: j), ('S00440', lambda e, j, r: r)):
    qfer(nm, lambda e, j, r: -(c92(j) + (-1.0)), col)
accumulating('S00441', rows_xjr(25), lambda e, j, r: [
    [(M(33, k), -(K * c92(j) * sva(M(33, k), j, r)) + K * c94(j) * sva(M(33, k), j, r)) for k in rng(25)],
    [(k, -(K1 * c92(j) * sva(k, j, r)) + K1 * c94(j) * sva(k, j, r)) for k in rng(6)],
    [(M(33, e), -(c94(j) + (-1.0)))]])
v442 = lambda e, j, r: (-(c280(j, r) * c92(j)) + c280(j, r) * c94(j)) + -(c94(j) + (-1.0))
qfer('S00442', v442, lambda e, j, r: j)
qfer('S00443', v442, lambda e, j, r: r)


def composite(first, own, other):
    """E_qfLab (own = SVALab 73) and E_qfKE (own = SVAKE 74)."""
    n = lambda k: 'S%05d' % (first + k)
    jr(n(0), lambda j, r: -c92(j), lambda j, r: pm(M(9, j), r))
    jr(n(1), lambda j, r: -1.0, lambda j, r: pm(M(9, j), r))
    accumulating(n(2), rows_jr(), lambda j, r: [
        [(pe(M(33, k), j, r), -(K * c94(j) * sva(M(33, k), j, r)) + K * c92(j) * sva(M(33, k), j, r)) for k in rng(25)],
        [(pe(i, j, r), -(K1 * c94(j) * sva(i, j, r)) + K1 * c92(j) * sva(i, j, r)) for i in rng(6)]])
    ownp = lambda j, r: (-(K * C(own, j, r)) + 1.0) * c94(j) + K * c92(j) * C(own, j, r)
    othp = lambda j, r: -(K * c94(j) * C(other, j, r)) + K * c92(j) * C(other, j, r)
    ownt = lambda j, r: -(-((K * C(own, j, r) + -1.0) * c94(j)) + -1.0) + -(K * c92(j) * C(own, j, r))
    otht = lambda j, r: K * c94(j) * C(other, j, r) + -(K * c92(j) * C(other, j, r))
    lab = own == 73
    jr(n(4), ownp if lab else othp, ljr)       # pfLAB
    jr(n(5), othp if lab else ownp, ljr)       # pfKE
    jr(n(6), ownt if lab else otht, ljr)       # afLAB
    jr(n(7), otht if lab else ownt, ljr)       # afKE
    for k, col in ((8, lambda j, r: j), (9, lambda j, r: r), (10, lambda j, r: j), (11, lambda j, r: r)):
        jr(n(k), lambda j, r: -(c92(j) + -1.0), col)
    accumulating(n(12), rows_jr(), lambda j, r: [
        [(M(33, k), -(K * c92(j) * sva(M(33, k), j, r)) + K * c94(j) * sva(M(33, k), j, r)) for k in rng(25)],
        [(i, -(K1 * c92(j) * sva(i, j, r)) + K1 * c94(j) * sva(i, j, r)) for i in rng(6)]])
    t280 = lambda j, r: -(c280(j, r) * c92(j)) + c280(j, r) * c94(j)
    jr(n(13), t280, lambda j, r: j)
    jr(n(14), t280, lambda j, r: r)


composite(444, 73, 74)
composite(459, 74, 73)


def endowment(first, eset, emap, cn, labour):
    """E_qfeL (labour: set 24, map 32, C00056) and E_qfeC (set 12, map 12, C00057)."""
    n = lambda k: 'S%05d' % (first + k)
    rows = rows_xjr(eset)
    one = lambda nm, val, col: routine(nm, rows, lambda e, j, r: [(col(e, j, r), val(e, j, r))])
    one(n(0), lambda e, j, r: -(K1 * c92(j)), lambda e, j, r: pm(M(9, j), r))
    one(n(1), lambda e, j, r: -K1, lambda e, j, r: pm(M(9, j), r))
    accumulating(n(2), rows, lambda e, j, r: [
        [(pe(M(emap, e), j, r), -(-(K * C(cn, j)) + -(K1 * c94(j))))],
        [(pe(M(33, k), j, r), sva(M(33, k), j, r) * (K1 * c92(j) * K) + -(K1 * c94(j) * K * sva(M(33, k), j, r))) for k in rng(25)],
        [(pe(k, j, r), sva(k, j, r) * (K1 * c92(j) * K1) + -(K1 * c94(j) * K1 * sva(k, j, r))) for k in rng(6)]])
    one(n(3), lambda e, j, r: 1.0, lambda e, j, r: pe(M(emap, e), j, r))
    one(n(4), lambda e, j, r: -K, lambda e, j, r: ljr(j, r))
    gap = lambda x: -(K1 * c94(x[0]) * K * x[1]) + K1 * c92(x[0]) * K * x[1]
    own = lambda j, r, c: -(K * C(cn, j)) + -(K1 * c94(j) * K * C(c, j, r)) + K1 * c92(j) * K * C(c, j, r)
    oth = lambda j, r, c: -(K1 * c94(j) * K * C(c, j, r)) + K1 * c92(j) * K * C(c, j, r)
    if labour:
        one(n(5), lambda e, j, r: own(j, r, 73), lambda e, j, r: ljr(j, r))
        one(n(6), lambda e, j, r: oth(j, r, 74), lambda e, j, r: ljr(j, r))
    else:
        one(n(5), lambda e, j, r: oth(j, r, 73), lambda e, j, r: ljr(j, r))
        one(n(6), lambda e, j, r: own(j, r, 74), lambda e, j, r: ljr(j, r))
    tech = lambda j, r, c: K1 * c94(j) * K * C(c, j, r) + -(K1 * c92(j) * K * C(c, j, r))
    one(n(7), lambda e, j, r: tech(j, r, 73), lambda e, j, r: ljr(j, r))
    one(n(8), lambda e, j, r: tech(j, r, 74), lambda e, j, r: ljr(j, r))
    for k, col in ((9, lambda e, j, r: j), (10, lambda e, j, r: r), (11, lambda e, j, r: j), (12, lambda e, j, r: r)):
        one(n(k), lambda e, j, r: -((c92(j) + -1.0) * K1), col)
    accumulating(n(13), rows, lambda e, j, r: [
        [(M(33, k), sva(M(33, k), j, r) * (K1 * c94(j) * K) + -(K1 * c92(j) * K * sva(M(33, k), j, r))) for k in rng(25)],
        [(k, sva(k, j, r) * (K1 * c94(j) * K1) + -(K1 * c92(j) * K1 * sva(k, j, r))) for k in rng(6)],
        [(M(emap, e), -((K * C(cn, j) + -1.0) + K1 * c94(j)))]])
    et = lambda e, j, r: -(K1 * c94(j) + (K * C(cn, j) + -1.0)) + (-(K1 * c92(j) * c280(j, r)) + K1 * c94(j) * c280(j, r))
    one(n(14), et, lambda e, j, r: j)
    one(n(15), et, lambda e, j, r: r)


endowment(474, 24, 32, 56, True)

# ---------------------------------------------------------------- M00015
endowment(490, 12, 12, 57, False)
jr('S00510', lambda j, r: -(C(57, j) + (-1.0)), ljr)
jr('S00529', lambda j, r: -(C(58, j) + (-1.0)), ljr)
jr('S00534', lambda j, r: -(C(59, j) + (-1.0)), ljr)


def inputs(first, iset, imap, cn):
    """E_qfA (set 17, map 18, C00058) and E_qfB_C (set 22, map 26, C00059)."""
    rows = rows_xjr(iset)
    n = lambda k: 'S%05d' % (first + k)
    one = lambda nm, val, col: routine(nm, rows, lambda i, j, r: [(col(M(imap, i), j, r), val(M(imap, i), j, r))])
    w = lambda j: -(K * C(cn, j)) + -(K1 * c92(j))
    dom = lambda g, j, r: -(w(j) * (-C(93, g, j, r) + 1.0))
    imp = lambda g, j, r: -(w(j) * C(93, g, j, r))
    one(n(0), dom, lambda g, j, r: pm(M(9, M(3, g)), r))
    one(n(1), imp, lambda g, j, r: col2(g, r, 2))
    one(n(2), lambda g, j, r: -(K1 * c92(j)), lambda g, j, r: pm(M(9, j), r))
    one(n(3), lambda g, j, r: -K1, lambda g, j, r: pm(M(9, j), r))
    one(n(4), lambda g, j, r: -K, lambda g, j, r: ljr(j, r))
    one(n(5), lambda g, j, r: -(K * C(cn, j)), lambda g, j, r: ljr(j, r))
    one(n(6), lambda g, j, r: 1.0, lambda g, j, r: col3(g, j, r, 2))
    one(n(7), lambda g, j, r: K1, lambda g, j, r: j)
    one(n(8), lambda g, j, r: K1, lambda g, j, r: r)
    t = lambda g, j, r: -((K * C(cn, j) + (-1.0)) + K1 * c92(j))
    one(n(9), t, lambda g, j, r: g)
    one(n(10), t, lambda g, j, r: j)
    one(n(11), t, lambda g, j, r: r)
    one(n(12), dom, lambda g, j, r: col3(g, j, r, 2))
    one(n(13), imp, lambda g, j, r: col3(g, j, r, 2))


inputs(511, 17, 18, 58)
inputs(535, 22, 26, 59)

# ---------------------------------------------------------------- M00016
C110 = 2       # the integer coefficient C00110 (2: no term of the investment equations vanishes)
W110 = float(1 - C110)
C31 = 31.0     # the real scalar GLOBINV = C00031


def col_2rs(i, a, b):
    """Column (i, a, b) of a variable over (set 2, set 1, set 1)."""
    return i + ((a - 1) + (b - 1) * n(1)) * n(2)


def pm9(x, r):
    return col2(x, r, 9)


def div(num, den):
    """Guarded quotient: the divisor rounded to single, 1.0 when it is 0.0."""
    d = f32(den)
    return 1.0 if d == 0.0 else num / d


def rows_r():
    return [(r,) for r in rng(1)]


def rows_kr(kset):
    return [(k, r) for r in rng(1) for k in rng(kset)]


def g_qfb(i): return M(28, i)
def g_id(i): return M(20, i)


S_QFB = lambda j: K1 * c92(j) + K * C(60, j)
qfb_dom = lambda g, j, r: (1.0 - C(93, g, j, r)) * S_QFB(j)
qfb_imp = lambda g, j, r: S_QFB(j) * C(93, g, j, r)
qfb_tech = lambda j: (1.0 - K * C(60, j)) - K1 * c92(j)


def qfb(name, value, col):
    routine(name, rows_xjr(23), lambda i, j, r: [(col(g_qfb(i), j, r), value(g_qfb(i), j, r))])


at_pm = lambda g, j, r: pm9(M(9, M(3, g)), r)
at_pim = lambda g, j, r: col2(g, r, 2)
at_out = lambda g, j, r: pm9(M(9, j), r)
at_gjr = lambda g, j, r: col3(g, j, r, 2)
at_jr = lambda g, j, r: col2(j, r, 7)
at_g = lambda g, j, r: g
at_j = lambda g, j, r: j
at_r = lambda g, j, r: r

qfb('S00549', qfb_dom, at_pm)
qfb('S00550', qfb_imp, at_pim)
qfb('S00551', lambda g, j, r: -(K1 * c92(j)), at_out)
qfb('S00552', lambda g, j, r: float(INT55 - 1), at_out)
qfb('S00553', lambda g, j, r: float(-INT55), at_jr)
qfb('S00554', lambda g, j, r: -(K * C(60, j)), at_jr)
qfb('S00555', lambda g, j, r: 1.0, at_gjr)
qfb('S00556', lambda g, j, r: K1, at_j)
qfb('S00557', lambda g, j, r: K1, at_r)
qfb('S00558', lambda g, j, r: qfb_tech(j), at_g)
qfb('S00559', lambda g, j, r: qfb_tech(j), at_j)
qfb('S00560', lambda g, j, r: qfb_tech(j), at_r)
qfb('S00561', qfb_dom, at_gjr)
qfb('S00562', qfb_imp, at_gjr)


def idm(name, value, col):
    routine(name, rows_xjr(18), lambda i, j, r: [(col(g_id(i), j, r), value(g_id(i), j, r))])


id_dom = lambda g, j, r: (1.0 - C(93, g, j, r)) * c92(j)
id_imp = lambda g, j, r: C(93, g, j, r) * c92(j)
id_tech = lambda g, j, r: 1.0 - c92(j)
idm('S00563', id_dom, at_pm)
idm('S00564', id_imp, at_pim)
idm('S00565', lambda g, j, r: -c92(j), at_out)
idm('S00566', lambda g, j, r: -1.0, at_out)
idm('S00567', lambda g, j, r: 1.0, at_gjr)
idm('S00568', id_tech, at_j)
idm('S00569', id_tech, at_r)
idm('S00570', id_tech, at_g)
idm('S00571', id_tech, at_j)
idm('S00572', id_tech, at_r)
idm('S00573', id_dom, at_gjr)
idm('S00574', id_imp, at_gjr)

# ZEROPROFITS: term (a) over the whole set with weight 1 - C00055, term (b)
# over the subset (through its map) with weight C00055.
vfa_c = lambda i, j, r: C(26, M(6, i), j, r)
vfa_e = lambda i, j, r: C(26, M(5, i), j, r)
zp_dom = lambda w, i, j, r: -((1.0 - C(93, i, j, r)) * (w * vfa_c(i, j, r)))
zp_imp = lambda w, i, j, r: -((w * vfa_c(i, j, r)) * C(93, i, j, r))


def zp_covers(name, whole, sub, submap, value, col):
    accumulating(name, rows_jr(), lambda j, r: [
        [(col(i, j, r), value(K1, i, j, r)) for i in rng(whole)],
        [(col(M(submap, k), j, r), value(K, M(submap, k), j, r)) for k in rng(sub)]])


def zp_one(name, value, col):
    routine(name, rows_jr(), lambda j, r: [(col(j, r), value(j, r))])


zp_covers('S00575', 2, 18, 20, zp_dom, lambda i, j, r: pm9(M(9, M(3, i)), r))
zp_covers('S00576', 2, 18, 20, zp_imp, lambda i, j, r: col2(i, r, 2))
zp_one('S00577', lambda j, r: C(27, M(9, j), r), lambda j, r: pm9(M(9, j), r))
zp_covers('S00578', 6, 25, 33, lambda w, i, j, r: -(w * vfa_e(i, j, r)), lambda i, j, r: col3(i, j, r, 6))
zp_one('S00579', lambda j, r: -(K * C(65, j, r)), ljr)
zp_one('S00580', lambda j, r: -(K * C(66, j, r)), ljr)
zp_one('S00581', lambda j, r: K * C(65, j, r), ljr)
zp_one('S00582', lambda j, r: K * C(66, j, r), ljr)
zp_one('S00583', lambda j, r: C(27, M(9, j), r), lambda j, r: j)
zp_one('S00584', lambda j, r: C(27, M(9, j), r), lambda j, r: r)
zp_covers('S00587', 2, 18, 20, lambda w, i, j, r: w * vfa_c(i, j, r), lambda i, j, r: i)
zp_covers('S00590', 2, 18, 20, zp_dom, lambda i, j, r: col3(i, j, r, 2))
zp_covers('S00591', 2, 18, 20, zp_imp, lambda i, j, r: col3(i, j, r, 2))
zp_covers('S00592', 6, 25, 33, lambda w, i, j, r: w * vfa_e(i, j, r), lambda i, j, r: i)
zp_one('S00595', lambda j, r: -C(27, M(9, j), r), ljr)
routine('S00597', rows_r(), lambda r: [(col2(M(16, k), r, 2), div(-C(32, M(16, k), r), C(68, r))) for k in rng(16)])
routine('S00599', rows_r(), lambda r: [(col2(M(20, k), r, 2), div(-C(32, M(20, k), r), C(69, r))) for k in rng(18)])

# ---------------------------------------------------------------- M00017
one_r = lambda name, value: routine(name, rows_r(), lambda r: [(r, value(r))])
one_r('S00601', lambda r: (K * C(61, r)) * (1.0 - C(70, r)) + (1.0 - C(70, r)) * K1)
one_r('S00602', lambda r: -((K * C(61, r)) * C(71, r) + K1 * C(71, r)))
one_r('S00605', lambda r: -((K * C(61, r)) * C(70, r) + K1 * C(70, r)))
one_r('S00606', lambda r: (K * C(61, r)) * (1.0 - C(71, r)) + (1.0 - C(71, r)) * K1)


def kr(name, kset, kmap, value, col):
    """Rows (k, r); value(k, g, r) at col(k, g, r), g = map of k."""
    routine(name, rows_kr(kset), lambda k, r: [(col(k, M(kmap, k), r), value(k, M(kmap, k), r))])


c_r = lambda k, g, r: r
c_gr = lambda k, g, r: col2(g, r, 2)
kr('S00609', 16, 16, lambda k, g, r: -((K * C(62, r) + 1.0) - K), c_r)
kr('S00610', 16, 16, lambda k, g, r: K * C(62, r) + K1, c_gr)
kr('S00611', 16, 16, lambda k, g, r: 1.0, c_gr)
kr('S00613', 18, 20, lambda k, g, r: -((K * C(63, r) + 1.0) - K), c_r)
kr('S00614', 18, 20, lambda k, g, r: K * C(63, r) + K1, c_gr)
kr('S00615', 18, 20, lambda k, g, r: 1.0, c_gr)
one_r('S00618', lambda r: -(K * C(97, r)))
accumulating('S00619', rows_r(), lambda r: [
    [(col2(M(20, k), r, 2), -C(82, M(20, k), r)) for k in rng(18)],
    [(col2(M(16, k), r, 2), -(K1 * C(82, M(16, k), r))) for k in rng(16)]])


def s00620(r):
    sa = 0.0
    for k in rng(18):
        sa = f32(sa + C(83, M(20, k), r) * C(82, M(20, k), r))
    sb = 0.0
    for k in rng(16):
        sb = f32(sb + C(83, M(16, k), r) * C(82, M(16, k), r))
    return [(r, -(((K * C(97, r)) * C(96, r) + sa) + K1 * sb))]


routine('S00620', rows_r(), s00620)
kr('S00621', 18, 20, lambda k, g, r: -(1.0 - C(89, g, r)), c_r)
kr('S00622', 18, 20, lambda k, g, r: -C(89, g, r), c_r)
kr('S00623', 18, 20, lambda k, g, r: -(K * C(103, k, r)), c_r)
accumulating('S00624', rows_kr(18), lambda k, r: [
    [(col2(M(20, m), r, 2), -C(90, M(20, k), M(20, m), r)) for m in rng(18)],
    [(col2(M(16, m), r, 2), -(K1 * C(90, M(20, k), M(16, m), r))) for m in rng(16)]])
kr('S00625', 18, 20, lambda k, g, r: 1.0, c_gr)
one_r('S00626', lambda r: -(1.0 - C(101, r)))
routine('S00630', rows_r(), lambda r: [(col2(M(20, k), r, 2), -C(102, k, r)) for k in rng(18)])
routine('S00632', rows_r(), lambda r: [(col2(M(16, k), r, 2), -C(98, k, r)) for k in rng(16)])
kr('S00633', 16, 16, lambda k, g, r: -(K1 * (1.0 - C(89, g, r))), c_r)
kr('S00634', 16, 16, lambda k, g, r: -(K1 * C(89, g, r)), c_r)
kr('S00635', 16, 16, lambda k, g, r: float(-INT55), c_r)
kr('S00636', 16, 16, lambda k, g, r: -(K * C(64, r)), c_r)
accumulating('S00637', rows_kr(16), lambda k, r: [
    [(col2(M(16, k), r, 2), K * C(64, r))],
    [(col2(j, r, 2), -(K1 * C(90, M(16, k), j, r))) for j in rng(2)]])
kr('S00638', 16, 16, lambda k, g, r: 1.0, c_gr)


def service_shares(r):
    xs = [M(7, M(5, M(12, k))) for k in rng(12)]
    S = 0.0
    for x in xs:
        S = f32(S + C(27, x, r))
    return [(pm9(x, r), div(-C(27, x, r), S)) for x in xs]


def goods_shares(r):
    xs = [M(9, M(4, k)) for k in rng(5)]
    return [(pm9(x, r), div(-C(27, x, r), C(105, r))) for x in xs]


routine('S00639', rows_r(), service_shares)
routine('S00641', rows_r(), service_shares)
routine('S00643', rows_r(), goods_shares)
routine('S00645', rows_r(), goods_shares)
one_r('S00649', lambda r: C(107, r) - 1.0)

# ---------------------------------------------------------------- M00018
routine('S00659', rows_kr(12), lambda i, r: [(pm9(M(7, M(5, M(12, i))), r), 1.0)])
one_r('S00662', lambda r: div(-(W110 * C(19, r)), C(30, r)))
routine('S00663', rows_r(), lambda r: [(1, float(-(1 - C110)))])
one_r('S00664', lambda r: float(C110))
one_r('S00665', lambda r: div(W110 * C(105, r), C(30, r)))
routine('S00666', rows_r(), lambda r: [(1, float(-C110))])
single = lambda name, entries: routine(name, [()], entries)
single('S00668', lambda: [(r, div(float(C110) * C(19, r), C31)) for r in rng(1)])
single('S00669', lambda: [(1, float(C110))])
single('S00670', lambda: [(r, div(-(W110 * C(30, r)), C31)) for r in rng(1)])
single('S00671', lambda: [(r, div(-(float(C110) * C(105, r)), C31)) for r in rng(1)])
single('S00672', lambda: [(1, float(1 - C110))])
single('S00673', lambda: [(r, div(-C(30, r), C31)) for r in rng(1)])
accumulating('S00676', rows_r(), lambda r: [
    [(r, -1.0)],
    [(k, div(-(-C(3, k) + C(30, k)), C31)) for k in rng(1)]])
routine('S00678', rows_kr(2), lambda i, r: [(pm9(M(9, M(3, i)), r), -1.0)])

rows_is = [(i, s_) for s_ in rng(1) for i in rng(2)]
rows_irs = [(i, r, s_) for s_ in rng(1) for r in rng(1) for i in rng(2)]
fob_ms = lambda i, r, s_: C(124, i, r, s_) * C(112, i, r, s_)
fob_111 = lambda i, r, s_: C(124, i, r, s_) * C(111, i)
marg = lambda m, i, r, s_: (C(125, i, r, s_) * C(111, i)) * C(122, m, i, r, s_)
routine('S00681', rows_is, lambda i, s_: [(pm9(M(9, M(3, i)), r), -fob_ms(i, r, s_)) for r in rng(1)])
routine('S00684', rows_is, lambda i, s_: [(col2(i, r, 2), fob_ms(i, r, s_)) for r in rng(1)])
routine('S00685', rows_is, lambda i, s_: [(col_2rs(i, r, s_), fob_ms(i, r, s_)) for r in rng(1)])
routine('S00688', rows_is, lambda i, s_: [(M(1, m), C(336, m, i, s_)) for m in rng(3)])
routine('S00693', rows_irs, lambda i, r, s_: [(pm9(M(9, M(3, i)), r), fob_111(i, r, s_))])
routine('S00697', rows_irs, lambda i, r, s_: [(col_2rs(i, r, s_), -(C(111, i) - 1.0))])
routine('S00698', rows_irs, lambda i, r, s_: [(col2(i, r, 2), -fob_111(i, r, s_))])
routine('S00699', rows_irs, lambda i, r, s_: [(col_2rs(i, r, s_), -fob_111(i, r, s_))])
routine('S00702', rows_irs, lambda i, r, s_: [(M(1, m), -marg(m, i, r, s_)) for m in rng(3)])
routine('S00706', rows_irs, lambda i, r, s_: [(m, marg(m, i, r, s_)) for m in rng(3)])

# ---------------------------------------------------------------- M00019
com = lambda i: M(9, M(3, i))
mrg = lambda m: com(M(1, m))
endw = lambda e: M(7, M(5, e))
slug = lambda e: endw(M(10, e))
imptax = lambda i, s_, r: C(124, i, s_, r) * C(53, i, s_, r)
routine('S00707', rows_r(), lambda r: [(pm9(com(i), s_), -imptax(i, s_, r)) for s_ in rng(1) for i in rng(2)])
one_r('S00710', lambda r: C(36, r) * 100.0)
routine('S00711', rows_r(), lambda r: [(col2(i, s_, 2), imptax(i, s_, r)) for s_ in rng(1) for i in rng(2)])
routine('S00712', rows_r(), lambda r: [(col_2rs(i, s_, r), imptax(i, s_, r)) for s_ in rng(1) for i in rng(2)])
routine('S00715', rows_r(), lambda r: [(M(1, m), C(340, m, r)) for m in rng(3)])
routine('S00720', rows_r(), lambda r: [(pm9(com(i), r), C(289, i, r)) for i in rng(2)])
one_r('S00723', lambda r: C(36, r) * 100.0)
routine('S00725', rows_r(), lambda r: [(col_2rs(i, r, s_), C(51, i, r, s_) + C(23, i, r, s_))
                                       for s_ in rng(1) for i in rng(2)])
routine('S00727', [(m,) for m in rng(3)], lambda m: [(M(1, m), C(344, m))])
routine('S00732', [(m,) for m in rng(3)], lambda m: [(pm9(mrg(m), r), -C(120, m, r)) for r in rng(1)])
routine('S00734', rows_kr(3), lambda m, r: [(pm9(mrg(m), r), 1.0)])
routine('S00738', rows_kr(6), lambda e, r: [(pm9(endw(e), r), -1.0)])
routine('S00739', rows_kr(6), lambda e, r: [(pm9(endw(e), r), 1.0)])
routine('S00740', rows_kr(6), lambda e, r: [(pm9(endw(e), r), -1.0)])
routine('S00741', rows_r(), lambda r: [(pm9(endw(e), r), -C(49, endw(e), r)) for e in rng(6)])
routine('S00742', rows_r(), lambda r: [(pm9(endw(e), r), -C(49, endw(e), r)) for e in rng(6)])
routine('S00744', rows_r(), lambda r: [(pm9(endw(e), r), C(27, endw(e), r)) for e in rng(6)])
one_r('S00745', lambda r: C(36, r) * 100.0)
routine('S00746', rows_kr(10), lambda e, r: [(pm9(slug(e), r), 1.0)])
routine('S00747', rows_kr(10), lambda e, r: [(col3(e, j, r, 10), -C(130, M(10, e), j, r)) for j in rng(7)])
rows_ejr = [(e, j, r) for r in rng(1) for j in rng(7) for e in rng(10)]
routine('S00748', rows_ejr, lambda e, j, r: [(pm9(slug(e), r), -C(131, M(10, e)))])
routine('S00749', rows_ejr, lambda e, j, r: [(pm9(slug(e), r), -1.0)])
routine('S00750', rows_ejr, lambda e, j, r: [(col3(e, j, r, 10), C(131, M(10, e)))])
routine('S00752', rows_ejr, lambda e, j, r: [(col2(M(10, e), r, 6), 1.0)])
routine('S00753', rows_r(), lambda r: [(pm9(endw(k), r), -C(29, endw(k), r)) for k in rng(6)])
routine('S00754', rows_r(), lambda r: [(pm9(endw(k), r), -C(29, endw(k), r)) for k in rng(6)])

# ---------------------------------------------------------------- M00020
import math


def lnf(x):
    """The single-precision natural logarithm of a single-precision value."""
    return f32(math.log(f32(x)))


one_r('S00775', lambda r: C(36, r) - C(133, r))
one_r('S00777', lambda r: -(C(36, r) * 100.0))
one_r('S00802', lambda r: -(C(70, r) * C(127, r)))
one_r('S00803', lambda r: -(C(71, r) * C(127, r)))
one_r('S00805', lambda r: div(-1.0, C(135, r)))
one_r('S00806', lambda r: div(1.0, C(135, r)))
one_r('S00807', lambda r: -(lnf(C(139, r)) * C(136, r)))
one_r('S00808', lambda r: -(lnf(C(140, r)) * C(137, r)))
one_r('S00809', lambda r: -(lnf(C(141, r)) * C(138, r)))
one_r('S00812', lambda r: div(1.0, C(135, r)))

# ---------------------------------------------------------------- M00021
def i_col(x, a, b):
    """Column (x, a, b) of a variable over (set 2, set 1, set 1)."""
    return x + n(2) * ((a - 1) + n(1) * (b - 1))


def P(x):
    """Position in set 9 of element x of set 2."""
    return M(9, M(3, x))


def E9(x):
    """Position in set 9 of element x of set 6."""
    return M(7, M(5, x))


rows_jr_of = lambda js: [(j, i) for i in rng(1) for j in rng(js)]
for first, js, m in ((817, 3, 1), (822, 4, 2)):
    nm = lambda k: 'S%05d' % (first + k)
    routine(nm(0), rows_jr_of(js), lambda j, i: [((i - 1) * n(9) + P(M(m, j)), 1.0)])
    routine(nm(1), rows_jr_of(js), lambda j, i: [
        (((i - 1) + (k - 1) * n(1)) * n(2) + M(m, j), -C(144, M(m, j), i, k)) for k in rng(1)])
    last = (3, 4) if first == 817 else (2, 3)
    routine(nm(last[0]), rows_jr_of(js), lambda j, i: [((i - 1) * n(2) + M(m, j), -C(142, M(m, j), i))])
    routine(nm(last[1]), rows_jr_of(js), lambda j, i: [((i - 1) * n(2) + M(m, j), -1.0)])

imp = rows_jr_of(2)
routine('S00826', imp, lambda j, i: [((i - 1) * n(9) + P(j), C(311, j, i))])
routine('S00827', imp, lambda j, i: [((i - 1) * n(2) + j,
                                      (C(25, j) * C(148, j, i) + C(312, j, i)) + C(25, j) * C(147, j, i))])
routine('S00829', imp, lambda j, i: [((i - 1) * n(2) + j, -(C(25, j) * C(148, j, i)))])
routine('S00831', imp, lambda j, i: [((i - 1) * n(2) + j, C(25, j) * C(148, j, i))])
routine('S00832', imp, lambda j, i: [((i - 1) * n(2) + j, -(C(25, j) * C(147, j, i)))])
routine('S00834', imp, lambda j, i: [((i - 1) * n(2) + j, C(25, j) * C(147, j, i))])
routine('S00836', imp, lambda j, i: [(((k - 1) + (i - 1) * n(7)) * n(2) + j,
                                      -((C(25, j) * C(146, j, k, i)) * (1.0 - C(93, j, k, i)))) for k in rng(7)])
routine('S00837', imp, lambda j, i: [(((k - 1) + (i - 1) * n(7)) * n(2) + j,
                                      ((-(C(93, j, k, i) * C(25, j))) + C(25, j)) * C(146, j, k, i)) for k in rng(7)])
mob = rows_jr_of(11)
routine('S00842', mob, lambda j, i: [((i - 1) * n(9) + E9(M(11, j)), 1.0)])
routine('S00843', mob, lambda j, i: [(((k - 1) + (i - 1) * n(7)) * n(6) + M(11, j), -C(152, j, k, i)) for k in rng(7)])
routine('S00844', mob, lambda j, i: [((i - 1) * n(6) + M(11, j), -1.0)])
routine('S00845', [(j, k, i) for i in rng(1) for k in rng(7) for j in rng(10)],
        lambda j, k, i: [(((k - 1) + (i - 1) * n(7)) * n(6) + M(10, j), -1.0)])
routine('S00856', rows_jr_of(6), lambda j, i: [((i - 1) * n(9) + E9(j), -1.0)])
routine('S00859', rows_a(), lambda i: [((i - 1) * n(9) + E9(j), -C(29, E9(j), i)) for j in rng(6)])

# ---------------------------------------------------------------- M00022
accumulating('S00863', rows_r(), lambda r: [
    [((r - 1) * n(9) + P(i), C(291, i, r)) for i in rng(2)],
    [((r - 1) * n(9) + P(M(1, j)), -C(24, j, r)) for j in rng(3)]])
vv = lambda i, s, r: C(124, i, s, r) * C(21, i, s, r)
routine('S00867', rows_r(), lambda r: [((s - 1) * n(9) + P(i), -vv(i, s, r)) for s in rng(1) for i in rng(2)])
routine('S00868', rows_r(), lambda r: [((s - 1) * n(2) + i, vv(i, s, r)) for s in rng(1) for i in rng(2)])
routine('S00869', rows_r(), lambda r: [(((r - 1) * n(1) + (s - 1)) * n(2) + i, vv(i, s, r))
                                      for s in rng(1) for i in rng(2)])
routine('S00870', rows_r(), lambda r: [(M(1, j), C(348, j, r)) for j in rng(3)])
routine('S00882', [(i, r) for r in rng(1) for i in rng(2)], lambda i, r: [(r, C(165, i, r) - 1.0)])


def sum_single(r):
    acc = 0.0
    for i in rng(2):
        acc = f32(acc - C(167, i, r))
    return -acc


routine('S00889', rows_r(), lambda r: [(r, sum_single(r))])

# ---------------------------------------------------------------- M00023
one_r('S00913', lambda r: div(1.0, C(175, r)))
one_r('S00914', lambda r: -(lnf(C(159, r)) * C(136, r)))
one_r('S00915', lambda r: -(lnf(C(160, r)) * C(137, r)))
one_r('S00916', lambda r: -(lnf(C(161, r)) * C(138, r)))
one_r('S00919', lambda r: div(-1.0, C(175, r)))
one_r('S00921', lambda r: -(C(168, r) / 100.0))
pmc = lambda x, r: x + n(9) * (r - 1)
tx_c = lambda x, r: x + n(2) * (r - 1)
for nm in ('S00924', 'S00941'):
    accumulating(nm, rows_r(), lambda r: [
        [(pmc(P(i), r), C(291, i, r)) for i in rng(2)],
        [(pmc(P(M(1, j)), r), -C(24, j, r)) for j in rng(3)],
        [(pmc(P(i), s), C(124, i, s, r) * C(21, i, s, r)) for s in rng(1) for i in rng(2)]])
accumulating('S00926', rows_r(), lambda r: [
    [(i_col(i, r, s), -C(22, i, r, s)) for s in rng(1) for i in rng(2)],
    [(i_col(i, s, r), C(21, i, s, r)) for s in rng(1) for i in rng(2)]])
for nm in ('S00933', 'S00945'):
    accumulating(nm, rows_r(), lambda r: [
        [(tx_c(i, s), -(C(124, i, s, r) * C(21, i, s, r))) for s in rng(1) for i in rng(2)],
        [(tx_c(i, r), C(292, i, r)) for i in rng(2)]])
for nm in ('S00934', 'S00946'):
    accumulating(nm, rows_r(), lambda r: [
        [(i_col(i, s, r), -(C(124, i, s, r) * C(21, i, s, r))) for s in rng(1) for i in rng(2)],
        [(i_col(i, r, s), C(22, i, r, s)) for s in rng(1) for i in rng(2)]])
for nm in ('S00935', 'S00947'):
    routine(nm, rows_r(), lambda r: [(M(1, m), C(352, m, r)) for m in rng(3)])

for names, iset, imap, cpm, ctx in ((('S00956', 'S00957', 'S00959', 'S00960', 'S00961'), 3, 1, 293, 294),
                                    (('S00962', 'S00963', 'S00964', 'S00965', 'S00966'), 4, 2, 295, 296)):
    rows = [(i, r) for r in rng(1) for i in rng(iset)]
    routine(names[0], rows, lambda i, r: [(pmc(P(M(imap, i)), r), C(cpm, i, r))])
    routine(names[1], rows, lambda i, r: [(i_col(M(imap, i), r, s), -C(22, M(imap, i), r, s)) for s in rng(1)])
    routine(names[2], rows, lambda i, r: [(tx_c(M(imap, i), r), C(ctx, i, r))])
    routine(names[3], rows, lambda i, r: [(i_col(M(imap, i), r, s), C(22, M(imap, i), r, s)) for s in rng(1)])
    routine(names[4], rows, lambda i, r: [(tx_c(M(imap, i), r), C(153, M(imap, i), r))])

# ---------------------------------------------------------------- M00024
rows_is = [(i, s) for s in rng(1) for i in rng(2)]
vis = lambda i, r, s: C(124, i, r, s) * C(21, i, r, s)
for pm_, tx_, txs_, atm_ in (('S00967', 'S00969', 'S00970', 'S00971'), ('S01008', 'S01009', 'S01010', 'S01011')):
    routine(pm_, rows_is, lambda i, s: [(P(i) + n(9) * (r - 1), -vis(i, r, s)) for r in rng(1)])
    routine(tx_, rows_is, lambda i, s: [(i + n(2) * (r - 1), vis(i, r, s)) for r in rng(1)])
    routine(txs_, rows_is, lambda i, s: [(i + n(2) * ((r - 1) + n(1) * (s - 1)), vis(i, r, s)) for r in rng(1)])
    routine(atm_, rows_is, lambda i, s: [(M(1, m), C(356, m, i, s)) for m in rng(3)])
rows_i = [(i,) for i in rng(2)]
routine('S00987', rows_i, lambda i: [(P(i) + n(9) * (r - 1), -C(181, i, r)) for r in rng(1)])
routine('S00990', rows_i, lambda i: [(P(i) + n(9) * (r - 1), C(307, i, r)) for r in rng(1)])
qf_c = lambda i, j, r: i + n(2) * ((j - 1) + n(7) * (r - 1))
vfa6 = lambda i, j, r: C(26, M(6, i), j, r)
routine('S00996', rows_i, lambda i: [(qf_c(i, j, r), -vfa6(i, j, r)) for r in rng(1) for j in rng(7)])
routine('S00997', rows_i, lambda i: [(qf_c(i, j, r), -((-C(93, i, j, r) + 1.0) * vfa6(i, j, r)))
                                     for r in rng(1) for j in rng(7)])
routine('S00998', rows_i, lambda i: [(qf_c(i, j, r), -(C(93, i, j, r) * vfa6(i, j, r)))
                                     for r in rng(1) for j in rng(7)])
for names, mset, mmap, cpm, ctx in ((('S01000', 'S01001', 'S01002', 'S01003'), 3, 1, 293, 294),
                                    (('S01004', 'S01005', 'S01006', 'S01007'), 4, 2, 295, 296)):
    rows = [(m, r) for r in rng(1) for m in rng(mset)]
    routine(names[0], rows, lambda m, r: [(P(M(mmap, m)) + n(9) * (r - 1), C(cpm, m, r))])
    routine(names[1], rows, lambda m, r: [(M(mmap, m) + n(2) * (r - 1), C(ctx, m, r))])
    routine(names[2], rows, lambda m, r: [(M(mmap, m) + n(2) * ((r - 1) + n(1) * (s - 1)), C(22, M(mmap, m), r, s))
                                          for s in rng(1)])
    routine(names[3], rows, lambda m, r: [(M(mmap, m) + n(2) * (r - 1), C(153, M(mmap, m), r))])
# ---------------------------------------------------------------- M00029 to M00032
# a = sm16(i) in set 2, b = sm3(j) in set 7; rows with i fastest.
rows_16r = [(i, r) for r in rng(1) for i in rng(16)]
rows_162r = [(i, j, r) for r in rng(1) for j in rng(2) for i in rng(16)]
A16 = lambda i: M(16, i)
B3 = lambda j: M(3, j)
c2r = lambda a, r: col2(a, r, 2)                   # over (set 2, set 1)
c27r = lambda a, b, r: a + (b - 1) * n(2) + (r - 1) * n(2) * n(7)   # over (2, 7, 1)
cpm = lambda a, r: col2(M(9, M(3, a)), r, 9)       # pm at the commodity of a
c16r = lambda i, r: i + (r - 1) * n(16)
c162r = lambda i, j, r: i + (j - 1) * n(16) + (r - 1) * n(16) * n(2)
V25 = lambda a: C(25, a)
formP = lambda a, b, r: -((1.0 - C(93, a, b, r)) * C(25, a))
formQ = lambda a, b, r: C(25, a) - C(93, a, b, r) * C(25, a)

# M00029
routine('S01239', rows_162r, lambda i, j, r: [(c27r(A16(i), B3(j), r), -1.0)])
routine('S01242', rows_162r, lambda i, j, r: [(cpm(A16(i), r), formP(A16(i), B3(j), r))])
routine('S01243', rows_162r, lambda i, j, r: [(c2r(A16(i), r), formQ(A16(i), B3(j), r))])
routine('S01244', rows_162r, lambda i, j, r: [(c27r(A16(i), B3(j), r), -1.0)])
routine('S01245', rows_162r, lambda i, j, r: [(c27r(A16(i), B3(j), r), formP(A16(i), B3(j), r))])
routine('S01246', rows_162r, lambda i, j, r: [(c27r(A16(i), B3(j), r), formQ(A16(i), B3(j), r))])
for name, val in (('S01249', lambda a: -1.0), ('S01252', V25), ('S01253', lambda a: -V25(a)),
                  ('S01254', lambda a: -1.0), ('S01255', V25), ('S01258', lambda a: -1.0),
                  ('S01261', V25), ('S01262', lambda a: -V25(a)), ('S01263', lambda a: -1.0),
                  ('S01264', V25)):
    routine(name, rows_16r, lambda i, r, val=val: [(c2r(A16(i), r), val(A16(i)))])
routine('S01267', rows_16r, lambda i, r: [(cpm(A16(i), r), -1.0)])
routine('S01270', rows_16r, lambda i, r: [(cpm(A16(i), r), -1.0)])

# M00030
routine('S01273', rows_162r, lambda i, j, r: [(cpm(A16(i), r), -1.0)])
routine('S01276', rows_16r, lambda i, r: [(c2r(A16(i), r), -1.0)])
routine('S01279', rows_16r, lambda i, r: [(c2r(A16(i), r), -1.0)])
routine('S01282', rows_162r, lambda i, j, r: [(c2r(A16(i), r), -1.0)])
for name in ('S01285', 'S01288', 'S01294', 'S01297'):
    routine(name, rows_16r, lambda i, r: [(c2r(A16(i), r), 1.0)])
for name in ('S01291', 'S01300'):
    routine(name, rows_162r, lambda i, j, r: [(c27r(A16(i), B3(j), r), 1.0)])
routine('S01313', rows_162r, lambda i, j, r: [(cpm(A16(i), r), formP(A16(i), B3(j), r))])
routine('S01314', rows_162r, lambda i, j, r: [(c2r(A16(i), r), formQ(A16(i), B3(j), r))])
routine('S01315', rows_162r, lambda i, j, r: [(c27r(A16(i), B3(j), r), -1.0)])
routine('S01316', rows_162r, lambda i, j, r: [(c27r(A16(i), B3(j), r), formP(A16(i), B3(j), r))])
routine('S01317', rows_162r, lambda i, j, r: [(c27r(A16(i), B3(j), r), formQ(A16(i), B3(j), r))])
routine('S01319', rows_162r, lambda i, j, r: [(c27r(A16(i), B3(j), r), -1.0)])
routine('S01321', rows_16r, lambda i, r: [(c2r(A16(i), r), -1.0)])

# M00031: E_p_QICON
routine('S01323', rows_16r, lambda i, r: [(c2r(A16(i), r), V25(A16(i)))])
routine('S01324', rows_16r, lambda i, r: [(c2r(A16(i), r), -V25(A16(i)))])
routine('S01325', rows_16r, lambda i, r: [(c2r(A16(i), r), -1.0)])
routine('S01326', rows_16r, lambda i, r: [(c2r(A16(i), r), V25(A16(i)))])


def gpow(x, y):
    """Guarded real power with the exponent 2.0 of these routines."""
    x = f32(x)
    return 0.0 if x == 0.0 else f32(x ** y)


def tax_forms(B, Q, T, E):
    """The value, carbon-tax and quantity entries of a row."""
    if f32(B) == 0.0:
        return 0.0, 0.0, 0.0
    P = gpow(B, 2.0)
    N = f32((Q * E) * T)
    S = f32(div(N, P))
    Rq = f32(div(-1.0, B))
    return B * S, ((E * Rq) * Q) * 100.0, ((T * Rq) * E) * Q


TAXES = [  # routines, B, Q, T coefficient numbers, over set 2 too
    (1340, 200, 214, 206, True), (1344, 201, 215, 207, True),
    (1348, 202, 216, 206, False), (1352, 203, 217, 207, False)]
for first, b, q, t, firms in TAXES:
    rows = rows_162r if firms else rows_16r
    def xs(*idx, b=b, q=q, t=t):
        i, r = idx[0], idx[-1]
        return tax_forms(C(b, *idx), C(q, *idx), C(t, r), C(199, i))
    own = (lambda i, j, r: c162r(i, j, r)) if firms else (lambda i, r: c16r(i, r))
    routine('S%05d' % first, rows, lambda *idx, xs=xs, own=own: [(own(*idx), xs(*idx)[0])])
    routine('S%05d' % (first + 1), rows, lambda *idx, xs=xs: [(idx[-1], xs(*idx)[1])])
    routine('S%05d' % (first + 2), rows, lambda *idx, xs=xs, own=own: [(own(*idx), xs(*idx)[2])])

# M00031: emissions and quantity aggregates
routine('S01360', rows_r(), lambda r: [(c2r(A16(i), r), -C(224, i, r)) for i in rng(16)])
routine('S01362', rows_r(), lambda r: [(c2r(A16(i), r), -C(225, i, r)) for i in rng(16)])
routine('S01364', rows_16r, lambda i, r: [(c2r(A16(i), r), -C(229, i, r))])
routine('S01365', rows_16r, lambda i, r: [(c27r(A16(i), B3(j), r), -C(228, i, j, r)) for j in rng(2)])
routine('S01367', rows_16r, lambda i, r: [(cpm(A16(i), r), C(323, i, r))])
routine('S01368', rows_16r, lambda i, r: [(c2r(A16(i), r), C(25, A16(i)) * C(231, i, r) + C(324, i, r))])
routine('S01369', rows_16r, lambda i, r: [(c2r(A16(i), r), -(C(25, A16(i)) * C(231, i, r)))])
routine('S01370', rows_16r, lambda i, r: [(c2r(A16(i), r), -C(231, i, r))])
routine('S01371', rows_16r, lambda i, r: [(c2r(A16(i), r), C(25, A16(i)) * C(231, i, r))])
routine('S01372', rows_16r, lambda i, r: [(c27r(A16(i), B3(j), r), -C(230, i, j, r)) for j in rng(2)])
routine('S01373', rows_16r, lambda i, r: [
    (c27r(A16(i), B3(j), r), -((C(25, A16(i)) * C(230, i, j, r)) * (1.0 - C(93, A16(i), B3(j), r))))
    for j in rng(2)])
routine('S01374', rows_16r, lambda i, r: [
    (c27r(A16(i), B3(j), r), C(230, i, j, r) * (C(25, A16(i)) - C(93, A16(i), B3(j), r) * C(25, A16(i))))
    for j in rng(2)])

# M00032: CO2 totals
routine('S01381', rows_r(), lambda r: [(r, -(1.0 - C(232, r)))])
routine('S01384', rows_r(), lambda r: [(r, -(1.0 - C(232, r)))])
one_row = lambda name, entries: routine(name, [()], entries)
one_row('S01386', lambda: [(c2r(A16(i), r), -C(233, i, r)) for r in rng(1) for i in rng(16)])
one_row('S01388', lambda: [(c2r(A16(i), r), -C(234, i, r)) for r in rng(1) for i in rng(16)])
C235 = f32(235.0)
one_row('S01395', lambda: [(1, -(1.0 - C235))])
one_row('S01398', lambda: [(1, -(1.0 - C235))])


# M00032: world carbon taxes. Sums with one single-precision accumulator
# per loop level: r outermost, then e (set 16), then j (set 2).
def s3(term):
    sr = 0.0
    for r in rng(1):
        se = 0.0
        for e in rng(16):
            sj = 0.0
            for j in rng(2):
                sj = f32(sj + term(e, j, r))
            se = f32(se + sj)
        sr = f32(sr + se)
    return sr


def s2(term):
    sr = 0.0
    for r in rng(1):
        se = 0.0
        for e in rng(16):
            se = f32(se + term(e, r))
        sr = f32(sr + se)
    return sr


def g(INT, CON, r):
    """G1(r) + G2(r): the use's weight in region r times 100."""
    g1 = 0.0
    for e in rng(16):
        sj = 0.0
        for j in rng(2):
            sj = f32(sj + (C(INT, e, j, r) * C(199, e)) * 100.0)
        g1 = f32(g1 + sj)
    g2 = 0.0
    for e in rng(16):
        g2 = f32(g2 + (C(CON, e, r) * C(199, e)) * 100.0)
    return g1 + g2


wint = lambda INT: s3(lambda e, j, r: C(INT, e, j, r) * C(199, e))
wcon = lambda CON: s2(lambda e, r: C(CON, e, r) * C(199, e))
tint = lambda INT, T: s3(lambda e, j, r: (C(INT, e, j, r) * C(199, e)) * C(T, r))
tcon = lambda CON, T: s2(lambda e, r: (C(CON, e, r) * C(199, e)) * C(T, r))


def qty(T, Q1, Q2, E, x):
    return -(((T * Q1) * E) * x - (Q2 * E) * x)


def world(first, W, X, N, uses):
    """The three or six routines of one equation: c_CO2TAX of each use,
    then p_qINT of each use, then p_qCON of each use."""
    k = first
    for INT, CON, T in uses:
        Q = f32(div(-1.0, W))
        one_row('S%05d' % k, lambda INT=INT, CON=CON, Q=Q: [(r, g(INT, CON, r) * Q) for r in rng(1)])
        k += 1
    Q1 = f32(div(1.0, W))
    P = gpow(X, 2.0)
    Q2 = f32(div(N, P))
    for INT, CON, T in uses:
        one_row('S%05d' % k, lambda INT=INT, T=T: [
            (c162r(e, j, r), qty(C(T, r), Q1, Q2, C(199, e), C(INT, e, j, r)))
            for e in rng(16) for j in rng(2) for r in rng(1)])
        k += 1
    for INT, CON, T in uses:
        one_row('S%05d' % k, lambda CON=CON, T=T: [
            (c16r(e, r), qty(C(T, r), Q1, Q2, C(199, e), C(CON, e, r)))
            for e in rng(16) for r in rng(1)])
        k += 1


DOM = (214, 216, 206)
IMP = (215, 217, 207)
for first, (INT, CON, T) in ((1400, DOM), (1404, IMP)):
    W = f32(wint(INT) + wcon(CON))
    X = f32(wint(INT) + wcon(CON))
    N = f32(tint(INT, T) + tcon(CON, T))
    world(first, W, X, N, [(INT, CON, T)])
W = f32(wint(214) + wcon(216) + wint(215) + wcon(217))
N = f32(tint(214, 206) + tcon(216, 206) + tint(215, 207) + tcon(217, 207))
world(1408, W, W, N, [DOM, IMP])

# ---------------------------------------------------------------- M00025
H = f32(0.01)      # the constant 0.01 as stored


def sc(r):
    """EVSCALFACT(r) x 0.01."""
    return C(185, r) * H


routine('S01029', rows_i, lambda i: [(P(i) + n(9) * (j - 1), C(307, i, j)) for j in rng(1)])
routine('S01033', rows_i, lambda i: [(qf_c(i, k, j), -((1.0 - C(93, i, k, j)) * vfa6(i, k, j)))
                                     for j in rng(1) for k in rng(7)])
routine('S01034', rows_i, lambda i: [(qf_c(i, k, j), -(C(93, i, k, j) * vfa6(i, k, j)))
                                     for j in rng(1) for k in rng(7)])
rows_ir = [(i, r) for r in rng(1) for i in rng(2)]
routine('S01063', rows_ir, lambda i, r: [(tx_c(i, r), -(C(153, i, r) / 100.0))])
routine('S01064', rows_ir, lambda i, r: [(tx_c(i, r), C(155, i, r) / 100.0)])
one_r('S01066', lambda r: -(C(154, r) / 100.0))
one_r('S01067', lambda r: C(156, r) / 100.0)

# ---------------------------------------------------------------- M00026
one_r('S01071', lambda r: C(36, r) * 100.0)
one_r('S01072', lambda r: sc(r) * C(3, r))
per_i = lambda name, val: routine(name, rows_r(), lambda r: [(tx_c(i, r), val(i, r)) for i in rng(2)])
per_i('S01073', lambda i, r: -(sc(r) * C(38, i, r)))
accumulating('S01074', rows_r(), lambda r: [
    [(pmc(P(M(1, k)), r), -(sc(r) * C(24, k, r))) for k in rng(3)],
    [(pmc(P(j), r), C(313, j, r)) for j in rng(2)],
    [(pmc(P(j), s), sc(r) * C(22, j, s, r)) for s in rng(1) for j in rng(2)]])
per_i('S01075', lambda i, r: (sc(r) * C(39, i, r) * C(25, i) + C(314, i, r)) + C(25, i) * (sc(r) * C(42, i, r)))
per_i('S01076', lambda i, r: -(sc(r) * C(41, i, r)))
accumulating('S01077', rows_r(), lambda r: [
    [(pmc(j, r), -(sc(r) * C(49, j, r))) for j in rng(9)],
    [(pmc(E9(k), r), -(sc(r) * C(27, E9(k), r))) for k in rng(6)]])
routine('S01078', rows_r(), lambda r: [(col3(e, j, r, 6), -(sc(r) * C(47, e, j, r))) for j in rng(7) for e in rng(6)])
routine('S01079', rows_r(), lambda r: [(col3(i, j, r, 2), -(sc(r) * C(44, i, j, r))) for j in rng(7) for i in rng(2)])
one_r('S01080', lambda r: sc(r) * C(19, r))
one_r('S01081', lambda r: -(sc(r) * C(30, r)))
accumulating('S01082', rows_r(), lambda r: [
    [(i_col(i, r, s), -(sc(r) * C(51, i, r, s))) for s in rng(1) for i in rng(2)],
    [(i_col(i, s, r), -(sc(r) * C(53, i, s, r))) for s in rng(1) for i in rng(2)]])
for nm, cn in (('S01746', 65), ('S01747', 66)):
    routine(nm, rows_r(), lambda r, cn=cn: [(j + n(7) * (r - 1), -(sc(r) * C(cn, j, r))) for j in rng(7)])
for nm, cn in (('S01748', 270), ('S01749', 271), ('S01750', 272)):
    routine(nm, rows_r(), lambda r, cn=cn: [(j + n(7) * (r - 1), C(cn, j, r)) for j in rng(7)])
per_i('S01084', lambda i, r: -(sc(r) * C(39, i, r) * C(25, i)))
per_i('S01085', lambda i, r: -(sc(r) * C(39, i, r)))
per_i('S01086', lambda i, r: sc(r) * C(39, i, r) * C(25, i))
per_i('S01087', lambda i, r: -(sc(r) * C(42, i, r) * C(25, i)))
per_i('S01088', lambda i, r: -(sc(r) * C(42, i, r)))
per_i('S01089', lambda j, r: sc(r) * C(42, j, r) * C(25, j))
routine('S01090', rows_r(), lambda r: [(col3(j, k, r, 2), -(sc(r) * C(45, j, k, r))) for k in rng(7) for j in rng(2)])
routine('S01091', rows_r(), lambda r: [(i_col(j, k, r), -(sc(r) * C(20, j, k, r))) for k in rng(1) for j in rng(2)])
routine('S01092', rows_r(), lambda r: [(k, -(sc(r) * C(27, M(9, k), r))) for k in rng(7)])
routine('S01094', rows_r(), lambda r: [(k, -(sc(r) * C(186, k, r))) for k in rng(7)])
routine('S01099', rows_r(), lambda r: [(col3(j, k, r, 2), -(sc(r) * C(45, j, k, r) * C(25, j) * (1.0 - C(93, j, k, r))))
                                       for k in rng(7) for j in rng(2)])
routine('S01100', rows_r(), lambda r: [(col3(j, k, r, 2), sc(r) * C(45, j, k, r) * (C(25, j) - C(93, j, k, r) * C(25, j)))
                                       for k in rng(7) for j in rng(2)])
accumulating('S01104', rows_r(), lambda r: [
    [(tx_c(j, r), C(298, j, r)) for j in rng(2)],
    [(tx_c(j, k), -(sc(r) * C(22, j, k, r))) for k in rng(1) for j in rng(2)]])
accumulating('S01105', rows_r(), lambda r: [
    [(i_col(j, r, s), sc(r) * C(22, j, r, s)) for s in rng(1) for j in rng(2)],
    [(i_col(j, s, r), -(sc(r) * C(22, j, s, r))) for s in rng(1) for j in rng(2)]])
routine('S01106', rows_r(), lambda r: [(M(1, k), C(359, k, r)) for k in rng(3)])
routine('S01110', rows_r(), lambda r: [(k, sc(r) * C(187, k, r)) for k in rng(3)])


def dist(u, u0, dp, r):
    q = f32(div(C(u, r), C(u0, r)))
    return -(lnf(q) * (C(175, r) * H * C(168, r) * C(dp, r)))


for names in (('S01111', 'S01112', 'S01113'), ('S01117', 'S01118', 'S01119')):
    for nm, (u, u0, dp) in zip(names, ((159, 139, 136), (160, 140, 137), (161, 141, 138))):
        one_r(nm, lambda r: dist(u, u0, dp, r))

# ---------------------------------------------------------------- M00027
one_r('S01121', lambda r: -(C(168, r) * H))
routine('S01123', rows_ir, lambda i, r: [(tx_c(i, r), -(sc(r) * C(38, i, r)))])
routine('S01124', rows_ir, lambda i, r: [(pmc(P(i), r), C(319, i, r))])
routine('S01125', rows_ir, lambda i, r: [(tx_c(i, r), (sc(r) * C(39, i, r) * C(25, i) + C(320, i, r))
                                          + C(25, i) * (sc(r) * C(42, i, r)))])
routine('S01126', rows_ir, lambda i, r: [(tx_c(i, r), -(sc(r) * C(41, i, r)))])
routine('S01127', rows_ir, lambda i, r: [(pmc(P(i), r), -(sc(r) * C(49, P(i), r)))])
routine('S01128', rows_ir, lambda i, r: [(col3(i, j, r, 2), -(sc(r) * C(44, i, j, r))) for j in rng(7)])
accumulating('S01129', rows_ir, lambda i, r: [
    [(i_col(i, r, s), -(sc(r) * C(51, i, r, s))) for s in rng(1)],
    [(i_col(i, s, r), -(sc(r) * C(53, i, s, r))) for s in rng(1)]])
routine('S01131', rows_ir, lambda i, r: [(tx_c(i, r), -(sc(r) * C(39, i, r) * C(25, i)))])
routine('S01132', rows_ir, lambda i, r: [(tx_c(i, r), -(sc(r) * C(39, i, r)))])
routine('S01133', rows_ir, lambda i, r: [(tx_c(i, r), sc(r) * C(39, i, r) * C(25, i))])
routine('S01134', rows_ir, lambda i, r: [(tx_c(i, r), -(sc(r) * C(42, i, r) * C(25, i)))])
routine('S01135', rows_ir, lambda i, r: [(tx_c(i, r), -(sc(r) * C(42, i, r)))])
routine('S01136', rows_ir, lambda i, r: [(tx_c(i, r), sc(r) * C(42, i, r) * C(25, i))])
routine('S01137', rows_ir, lambda i, r: [(col3(i, j, r, 2), -(sc(r) * C(45, i, j, r))) for j in rng(7)])
routine('S01138', rows_ir, lambda i, r: [(col3(i, j, r, 2), -(sc(r) * C(45, i, j, r) * C(25, i) * (1.0 - C(93, i, j, r))))
                                         for j in rng(7)])
routine('S01139', rows_ir, lambda i, r: [(col3(i, j, r, 2), sc(r) * C(45, i, j, r) * (C(25, i) - C(93, i, j, r) * C(25, i)))
                                         for j in rng(7)])
one_r('S01141', lambda r: sc(r) * C(3, r))
one_r('S01142', lambda r: -(sc(r) * C(30, r)))
routine('S01143', rows_r(), lambda r: [(1, -((C(3, r) - C(30, r)) * C(185, r) * H))])
routine('S01145', rows_r(), lambda r: [(pmc(E9(j), r), -(sc(r) * C(27, E9(j), r))) for j in rng(6)])
one_r('S01146', lambda r: sc(r) * C(19, r))


def endw_sum(r):
    acc = 0.0
    for j in rng(6):
        acc = f32(acc - C(27, E9(j), r))
    return acc


one_r('S01147', lambda r: -((C(19, r) + endw_sum(r)) * C(185, r) * H))
rows_jr6 = [(j, r) for r in rng(1) for j in rng(6)]
routine('S01149', rows_jr6, lambda j, r: [(pmc(E9(j), r), -(sc(r) * C(27, E9(j), r)))])
routine('S01150', rows_jr6, lambda j, r: [(r, sc(r) * C(27, E9(j), r))])
for nm, cn in (('S01152', 65), ('S01153', 66)):
    routine(nm, rows_r(), lambda r: [(j + n(7) * (r - 1), -(sc(r) * C(cn, j, r))) for j in rng(7)])
routine('S01157', rows_r(), lambda r: [(i_col(i, s, r), -(sc(r) * C(20, i, s, r))) for s in rng(1) for i in rng(2)])
routine('S01158', rows_r(), lambda r: [(j, -(sc(r) * C(27, M(9, j), r))) for j in rng(7)])
routine('S01160', rows_r(), lambda r: [(j, -(sc(r) * C(186, j, r))) for j in rng(7)])
routine('S01168', rows_r(), lambda r: [(M(1, k), C(359, k, r)) for k in rng(3)])

# ---------------------------------------------------------------- M00028
routine('S01173', rows_r(), lambda r: [(j, -(sc(r) * C(27, M(9, j), r))) for j in rng(7)])
for nm, cn in (('S01176', 65), ('S01177', 66)):
    routine(nm, rows_r(), lambda r: [(j + n(7) * (r - 1), -(sc(r) * C(cn, j, r))) for j in rng(7)])
routine('S01182', rows_r(), lambda r: [(j, -(sc(r) * C(186, j, r))) for j in rng(7)])
routine('S01189', rows_r(), lambda r: [(M(1, k), C(363, k, r)) for k in rng(3)])
routine('S01194', rows_r(), lambda r: [(i_col(i, s, r), -(sc(r) * C(20, i, s, r))) for s in rng(1) for i in rng(2)])
one_r('S01196', lambda r: sc(r) * C(19, r))
one_r('S01197', lambda r: -(sc(r) * C(19, r)))
for names, jset, jmap, cpm, ctx in ((('S01199', 'S01200', 'S01201', 'S01202'), 3, 1, 302, 303),
                                    (('S01203', 'S01204', 'S01205', 'S01206'), 4, 2, 304, 305)):
    rows = [(j, i) for i in rng(1) for j in rng(jset)]
    routine(names[0], rows, lambda j, i: [(pmc(P(M(jmap, j)), i), C(cpm, j, i))])
    routine(names[1], rows, lambda j, i: [(tx_c(M(jmap, j), i), C(ctx, j, i))])
    routine(names[2], rows, lambda j, i: [(i_col(M(jmap, j), i, s), C(188, M(jmap, j), i, s)) for s in rng(1)])
    routine(names[3], rows, lambda j, i: [(tx_c(M(jmap, j), i), 1.0)])
for names, jset, jmap in ((('S01207', 'S01208', 'S01209', 'S01211'), 3, 1),
                          (('S01212', 'S01213', 'S01214', 'S01215'), 4, 2)):
    rows = [(j, i) for i in rng(1) for j in rng(jset)]
    routine(names[0], rows, lambda j, i: [(pmc(P(M(jmap, j)), s), -C(193, M(jmap, j), s, i)) for s in rng(1)])
    routine(names[1], rows, lambda j, i: [(tx_c(M(jmap, j), s), C(193, M(jmap, j), s, i)) for s in rng(1)])
    routine(names[2], rows, lambda j, i: [(i_col(M(jmap, j), s, i), C(193, M(jmap, j), s, i)) for s in rng(1)])
    routine(names[3], rows, lambda j, i: [(tx_c(M(jmap, j), i), 1.0)])
rows_ji2 = [(j, i) for i in rng(1) for j in rng(2)]
routine('S01220', rows_ji2, lambda j, i: [(j, -f32(-C(196, j, i) + C(195, j, i)))])
routine('S01221', rows_ji2, lambda j, i: [(1, f32(-C(196, j, i) + C(195, j, i)))])
# ---------------------------------------------------------------- M00033
def fuel_by_use(name, q):
    routine(name, rows_r(), lambda r: [
        (i + (j - 1) * n(16) + (r - 1) * n(16) * n(2), -(C(q, i, j, r) * C(199, i)))
        for j in rng(2) for i in rng(16)])


def fuel_total(name, q):
    routine(name, rows_r(), lambda r: [(i + (r - 1) * n(16), -(C(q, i, r) * C(199, i))) for i in rng(16)])


fuel_by_use('S01428', 214)
fuel_total('S01429', 216)
fuel_by_use('S01431', 215)
fuel_total('S01432', 217)
fuel_by_use('S01434', 214)
fuel_by_use('S01435', 215)
fuel_total('S01436', 216)
fuel_total('S01437', 217)
for name, lvl in [('S01441', 247), ('S01443', 248), ('S01445', 249),
                  ('S01449', 251), ('S01451', 252), ('S01453', 253)]:
    one_r(name, lambda r, lvl=lvl: div(-100.0, C(lvl, r)))
for name, lvl in [('S01447', 250), ('S01455', 254)]:
    single(name, lambda lvl=lvl: [(1, div(-100.0, f32(lvl)))])


# The firms' import-tax weights: k over set 16, g = map16(k) in set 2,
# j over set 2, map3(j) in set 7.
def w_kjr(k, j, r):
    return C(256, k, j, r) * f32(0.01) * C(185, r)


def col_kjr(k, j, r):
    return M(16, k) + n(2) * ((M(3, j) - 1) + n(7) * (r - 1))


cnt_pm = lambda k, r: (pm9(M(9, M(3, M(16, k))), r), C(325, k, r))
cnt_pim = lambda k, r: (col2(M(16, k), r, 2), C(326, k, r))
cnt_qf = lambda k, j, r: -w_kjr(k, j, r)
cnt_tfd = lambda k, j, r: -((w_kjr(k, j, r) * C(25, M(16, k))) * (1.0 - C(93, M(16, k), M(3, j), r)))
cnt_tfm = lambda k, j, r: (C(25, M(16, k)) - C(93, M(16, k), M(3, j), r) * C(25, M(16, k))) * w_kjr(k, j, r)


def contributions_by_region(names, terms):
    """One row per r (j outside k) and one row per (k, r) (j inside)."""
    by_r, by_kr = names
    routine(by_r[0], rows_r(), lambda r: [cnt_pm(k, r) for k in rng(16)])
    routine(by_r[1], rows_r(), lambda r: [cnt_pim(k, r) for k in rng(16)])
    routine(by_kr[0], rows_kr(16), lambda k, r: [cnt_pm(k, r)])
    routine(by_kr[1], rows_kr(16), lambda k, r: [cnt_pim(k, r)])
    for t, value in enumerate(terms):
        routine(by_r[2 + t], rows_r(), lambda r, value=value: [
            (col_kjr(k, j, r), value(k, j, r)) for j in rng(2) for k in rng(16)])
        routine(by_kr[2 + t], rows_kr(16), lambda k, r, value=value: [
            (col_kjr(k, j, r), value(k, j, r)) for j in rng(2)])


contributions_by_region((['S01464', 'S01465', 'S01466', 'S01467', 'S01468'],
                         ['S01470', 'S01471', 'S01472', 'S01473', 'S01474']),
                        [cnt_qf, cnt_tfd, cnt_tfm])

# ---------------------------------------------------------------- M00034
K001 = f32(0.01)
S16 = lambda i: C(25, M(16, i))
F16 = lambda i, j, r: C(93, M(16, i), M(3, j), r)
Wf = lambda i, j, r: C(256, i, j, r) * K001 * C(185, r)
col_ir = lambda i, r: col2(M(16, i), r, 2)
col_pm = lambda i, r: pm9(M(9, M(3, M(16, i))), r)
col_ijr = lambda i, j, r: M(16, i) + n(2) * ((M(3, j) - 1) + n(7) * (r - 1))
dom_price = lambda i, j, r: -(Wf(i, j, r) * S16(i) * (1.0 - F16(i, j, r)))
imp_price = lambda i, j, r: (S16(i) - S16(i) * F16(i, j, r)) * Wf(i, j, r)
rows_jr = [(j, r) for r in rng(1) for j in rng(2)]
rows_ijr = [(i, j, r) for r in rng(1) for j in rng(2) for i in rng(16)]
by_user = [(col_pm, dom_price), (col_ir, imp_price), (col_ijr, lambda i, j, r: -Wf(i, j, r)),
           (col_ijr, dom_price), (col_ijr, imp_price)]


def cols(col, i, j, r):
    return col(i, r) if col in (col_pm, col_ir) else col(i, j, r)


for t, (col, value) in enumerate(by_user):
    routine('S%05d' % (1476 + t), rows_jr, lambda j, r, col=col, value=value: [
        (cols(col, i, j, r), value(i, j, r)) for i in rng(16)])
    routine('S%05d' % (1482 + t), rows_ijr, lambda i, j, r, col=col, value=value: [
        (cols(col, i, j, r), value(i, j, r))])

qfd_term = lambda i, j, r: (col_ijr(i, j, r), -(C(257, i, j, r) * K001 * C(185, r)))
routine('S01488', rows_r(), lambda r: [qfd_term(i, j, r) for j in rng(2) for i in rng(16)])
routine('S01490', rows_kr(16), lambda i, r: [qfd_term(i, j, r) for j in rng(2)])
routine('S01492', rows_jr, lambda j, r: [qfd_term(i, j, r) for i in rng(16)])
routine('S01494', rows_ijr, lambda i, j, r: [qfd_term(i, j, r)])

# Households (IPTAX_NT 258, DPTAX_NT 259) and government (IGTAX_NT 260,
# DGTAX_NT 261): weight (TAX(i, r) x 0.01) x EVSCALFACT(r).
wt = lambda c, i, r: C(c, i, r) * K001 * C(185, r)
fprice = lambda c, sign: (lambda i, r: sign * (wt(c, i, r) * S16(i)))
fqty = lambda c: (lambda i, r: -wt(c, i, r))


def final(names, value):
    by_r, by_ir = names
    routine(by_r, rows_r(), lambda r: [(col_ir(i, r), value(i, r)) for i in rng(16)])
    routine(by_ir, rows_kr(16), lambda i, r: [(col_ir(i, r), value(i, r))])


for c, first, second in [(258, 1496, 1501), (260, 1510, 1515)]:
    for t, value in enumerate([fprice(c, 1.0), fprice(c, -1.0), fqty(c), fprice(c, 1.0)]):
        final(('S%05d' % (first + t), 'S%05d' % (second + t)), value)
final(('S01506', 'S01508'), fqty(259))
final(('S01520', 'S01522'), fqty(261))

# E_CNTalleffr_NT: w = EVSCALFACT(r) x 0.01 first.
w = lambda r: C(185, r) * K001
per_i = lambda name, col, value: routine(name, rows_r(), lambda r: [(col(i, r), value(i, r)) for i in rng(16)])
per_ji = lambda name, value: routine(name, rows_r(), lambda r: [
    (col_ijr(i, j, r), value(i, j, r)) for j in rng(2) for i in rng(16)])
per_i('S01524', col_ir, lambda i, r: -(w(r) * C(261, i, r)))
per_i('S01525', col_pm, lambda i, r: C(327, i, r))
per_i('S01526', col_ir, lambda i, r: (C(258, i, r) * w(r)) * S16(i) + ((w(r) * C(260, i, r)) * S16(i) + C(328, i, r)))
per_i('S01527', col_ir, lambda i, r: -(w(r) * C(259, i, r)))
routine('S01528', rows_r(), lambda r: [(col2(k, r, 9), -(w(r) * C(49, k, r))) for k in rng(9)])
routine('S01529', rows_r(), lambda r: [(col3(k, M(3, j), r, 6), -(w(r) * C(47, k, M(3, j), r)))
                                      for j in rng(2) for k in rng(6)])
per_ji('S01530', lambda i, j, r: -(w(r) * C(257, i, j, r)))
qxs = lambda j, a, b: j + n(2) * ((a - 1) + n(1) * (b - 1))
accumulating('S01531', rows_r(), lambda r: [
    [(qxs(j, r, s), -(w(r) * C(51, j, r, s))) for s in rng(1) for j in rng(2)],
    [(qxs(j, s, r), -(w(r) * C(53, j, s, r))) for s in rng(1) for j in rng(2)]])
per_i('S01532', col_ir, lambda i, r: -((w(r) * C(260, i, r)) * S16(i)))
per_i('S01533', col_ir, lambda i, r: -(w(r) * C(260, i, r)))
per_i('S01534', col_ir, lambda i, r: (w(r) * C(260, i, r)) * S16(i))
per_i('S01535', col_ir, lambda i, r: -((w(r) * C(258, i, r)) * S16(i)))
per_i('S01536', col_ir, lambda i, r: -(w(r) * C(258, i, r)))
per_i('S01537', col_ir, lambda i, r: (w(r) * C(258, i, r)) * S16(i))
per_ji('S01538', lambda i, j, r: -(w(r) * C(256, i, j, r)))
per_ji('S01539', lambda i, j, r: -(((w(r) * C(256, i, j, r)) * S16(i)) * (1.0 - F16(i, j, r))))
per_ji('S01540', lambda i, j, r: (S16(i) - F16(i, j, r) * S16(i)) * (w(r) * C(256, i, j, r)))

# ---------------------------------------------------------------- M00035
rows_ir = rows_kr(16)
g16 = lambda i: M(16, i)
per_ir = lambda name, col, value: routine(name, rows_ir, lambda i, r: [(col(i, r), value(i, r))])
per_ir_j = lambda name, value: routine(name, rows_ir, lambda i, r: [
    (col_ijr(i, j, r), value(i, j, r)) for j in rng(2)])
per_ir('S01542', col_ir, lambda i, r: -(w(r) * C(261, i, r)))
per_ir('S01543', col_pm, lambda i, r: C(327, i, r))
per_ir('S01544', col_ir, lambda i, r: (C(258, i, r) * w(r)) * S16(i) + ((w(r) * C(260, i, r)) * S16(i) + C(328, i, r)))
per_ir('S01545', col_ir, lambda i, r: -(w(r) * C(259, i, r)))
per_ir('S01546', col_pm, lambda i, r: -(w(r) * C(49, M(9, M(3, g16(i))), r)))
per_ir_j('S01547', lambda i, j, r: -(w(r) * C(257, i, j, r)))
accumulating('S01548', rows_ir, lambda i, r: [
    [(qxs(g16(i), r, s), -(w(r) * C(51, g16(i), r, s))) for s in rng(1)],
    [(qxs(g16(i), s, r), -(w(r) * C(53, g16(i), s, r))) for s in rng(1)]])
per_ir('S01549', col_ir, lambda i, r: -((w(r) * C(260, i, r)) * S16(i)))
per_ir('S01550', col_ir, lambda i, r: -(w(r) * C(260, i, r)))
per_ir('S01551', col_ir, lambda i, r: (w(r) * C(260, i, r)) * S16(i))
per_ir('S01552', col_ir, lambda i, r: -((w(r) * C(258, i, r)) * S16(i)))
per_ir('S01553', col_ir, lambda i, r: -(w(r) * C(258, i, r)))
per_ir('S01554', col_ir, lambda i, r: (w(r) * C(258, i, r)) * S16(i))
per_ir_j('S01555', lambda i, j, r: -(w(r) * C(256, i, j, r)))
per_ir_j('S01556', lambda i, j, r: -(((w(r) * C(256, i, j, r)) * S16(i)) * (1.0 - F16(i, j, r))))
per_ir_j('S01557', lambda i, j, r: (S16(i) - F16(i, j, r) * S16(i)) * (w(r) * C(256, i, j, r)))

# Etech_EQ: the full tax values over set 2 (DGTAX 38, IGTAX 39, DPTAX 41,
# IPTAX 42) and (2, 7, 1) (DFTAX 44, IFTAX 45), ETAX 47 over (6, 7, 1).
over2 = lambda name, value: routine(name, rows_r(), lambda r: [(col2(i, r, 2), value(i, r)) for i in rng(2)])
over7 = lambda name, iset, value: routine(name, rows_r(), lambda r: [
    (col3(i, j, r, iset), value(i, j, r)) for j in rng(7) for i in rng(iset)])
over2('S01559', lambda i, r: -(w(r) * C(38, i, r)))
pm_at = lambda i, region: pm9(M(9, M(3, i)), region)
accumulating('S01560', rows_r(), lambda r: [
    [(pm_at(i, r), C(299, i, r) + C(319, i, r)) for i in rng(2)],
    [(pm_at(M(1, k), r), -(w(r) * C(24, k, r))) for k in rng(3)],
    [(pm_at(i, j), w(r) * C(22, i, j, r)) for j in rng(1) for i in rng(2)]])
over2('S01561', lambda i, r: C(25, i) * (w(r) * C(42, i, r)) + ((w(r) * C(39, i, r)) * C(25, i) + C(320, i, r)))
over2('S01562', lambda i, r: -(w(r) * C(41, i, r)))
routine('S01563', rows_r(), lambda r: [(col2(i, r, 9), -(w(r) * C(49, i, r))) for i in rng(9)])
over7('S01564', 6, lambda i, j, r: -(w(r) * C(47, i, j, r)))
over7('S01565', 2, lambda i, j, r: -(w(r) * C(44, i, j, r)))
accumulating('S01566', rows_r(), lambda r: [
    [(qxs(i, r, s), -(w(r) * C(51, i, r, s))) for s in rng(1) for i in rng(2)],
    [(qxs(i, s, r), -(w(r) * C(53, i, s, r))) for s in rng(1) for i in rng(2)]])
over2('S01568', lambda i, r: -((w(r) * C(39, i, r)) * C(25, i)))
over2('S01569', lambda i, r: -(w(r) * C(39, i, r)))
over2('S01570', lambda i, r: (w(r) * C(39, i, r)) * C(25, i))
over2('S01571', lambda i, r: -((w(r) * C(42, i, r)) * C(25, i)))
over2('S01572', lambda i, r: -(w(r) * C(42, i, r)))
over2('S01573', lambda i, r: (w(r) * C(42, i, r)) * C(25, i))
over7('S01574', 2, lambda i, j, r: -(w(r) * C(45, i, j, r)))
over7('S01575', 2, lambda i, j, r: -(((w(r) * C(45, i, j, r)) * C(25, i)) * (1.0 - C(93, i, j, r))))
over7('S01576', 2, lambda i, j, r: (w(r) * C(45, i, j, r)) * (C(25, i) - C(93, i, j, r) * C(25, i)))
accumulating('S01577', rows_r(), lambda r: [
    [(col2(i, r, 2), C(300, i, r)) for i in rng(2)],
    [(col2(i, s, 2), -(w(r) * C(22, i, s, r))) for s in rng(1) for i in rng(2)]])
accumulating('S01578', rows_r(), lambda r: [
    [(qxs(i, r, s), w(r) * C(22, i, r, s)) for s in rng(1) for i in rng(2)],
    [(qxs(i, s, r), -(w(r) * C(22, i, s, r))) for s in rng(1) for i in rng(2)]])
routine('S01579', rows_r(), lambda r: [(m, w(r) * C(187, m, r)) for m in rng(3)])

# utech_EQ: (-(INC / 100) x URATIO) x POPRATIO, INC = C00037, URATIO =
# C00262, POPRATIO = C00263.
for name in ('S01585', 'S01586'):
    one_r(name, lambda r: (-(C(37, r) / 100.0) * C(262, r)) * C(263, r))

print('\n'.join(out))
