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

SIZES = {1: 2, 2: 3, 6: 4, 7: 4, 8: 5, 9: 5, 10: 2, 11: 2, 12: 2, 16: 2, 17: 2,
         19: 1, 22: 2, 23: 2, 24: 2, 25: 2}
MAPS = {3: [2, 4, 1], 9: [3, 1, 5, 2], 5: [2, 5, 1, 4], 7: [4, 3, 1, 5, 2],
        10: [3, 4], 11: [1, 3], 12: [4, 1], 16: [3, 1], 18: [3, 2], 21: [2],
        26: [1, 3], 28: [2, 3], 32: [2, 4], 33: [4, 1]}


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def n(k):
    return SIZES.get(k, 1)


def rng(k):
    return range(1, n(k) + 1)


def M(m, x):
    return MAPS[m][x - 1]


def C(num, i, j=0, k=0):
    """Fixture value of element (i, j, k) of coefficient num."""
    return f32(num + (i + 10 * j + 100 * k) / 1000.0)


INT55 = 0  # the integer coefficient C00055 (set per run below)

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

print('\n'.join(out))
