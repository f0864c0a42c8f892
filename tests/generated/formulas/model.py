"""The fixture of the formula tests, written independently of the program:
set sizes, subset maps and data values, and the arithmetic of the formula
routines (values evaluated in double precision, every stored value rounded
to single precision, single-precision running sums, the two guarded
divisions). Shared by the scripts that write the expected values."""
import struct

def f32(x):
    """x rounded to the nearest single-precision value."""
    return struct.unpack('<f', struct.pack('<f', x))[0]

def bits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]

# Sizes of sets 1 to 25 (index 0 unused).
SIZES = [0, 3, 5, 2, 3, 1, 4, 6, 9, 10, 1, 1, 2, 1, 1, 3, 3, 1, 2, 2, 1, 1, 1, 2, 2, 1]

# Subset maps by subset number: the position in the bigger set of each
# element of the subset's own set.
MAPS = {
    1: [2, 5], 2: [1, 3, 4], 3: [1, 2, 4, 5, 6], 4: [3], 5: [2, 4, 6, 8], 6: [1, 3, 5, 7, 9],
    7: [1, 2, 3, 5, 6, 7, 8, 9, 10], 9: [4, 1, 3, 5, 6, 7], 11: [3], 12: [1, 3], 16: [2, 4, 5], 20: [1, 3],
    21: [1, 3], 28: [5, 2], 32: [2, 4], 33: [3],
}

def m(k, x):
    return MAPS[k][x - 1]

def rng(k):
    return range(1, SIZES[k] + 1)

class Coef:
    """A coefficient array over the given sets, first index fastest."""
    def __init__(self, n, sets):
        self.n, self.sets = n, sets
        size = 1
        for s in sets:
            size *= SIZES[s] if s > 0 else -s
        self.v = [0.0] * size

    def ext(self, d):
        s = self.sets[d]
        return SIZES[s] if s > 0 else -s

    def off(self, idx):
        o, mul = 0, 1
        for d, i in enumerate(idx):
            e = self.ext(d)
            assert 1 <= i <= e, (self.n, idx)
            o += (i - 1) * mul
            mul *= e
        return o

    def __call__(self, *idx):
        return self.v[self.off(idx)]

    def set(self, idx, value):
        self.v[self.off(idx)] = f32(value)

    def fill(self):
        """Data values that reveal transposed indices:
        n*20000 + (1 + n mod 4) * (i + 11j + 121k + 1331l)."""
        def walk(d, idx):
            if d == len(self.sets):
                val = self.n * 20000 + (1 + self.n % 4) * sum(i * 11 ** p for p, i in enumerate(idx))
                self.set(tuple(idx), val)
                return
            for i in range(1, self.ext(d) + 1):
                walk(d + 1, idx + [i])
        walk(0, [])

def SUM(k, term):
    total = 0.0
    for s in rng(k):
        total = f32(total + term(s))
    return total

def SUMV(k, terms):
    """Each term's parts added to the total one after the other in double precision."""
    total = 0.0
    for s in rng(k):
        v = total
        for x in terms(s):
            v = v + x
        total = f32(v)
    return total

def start(shapes, inputs):
    """The coefficients of a run with the inputs' data filled in, the list
    of snapshots, and done(routine, n), which keeps a copy of coefficient n
    as the routine left it."""
    c = {n: Coef(n, s) for n, s in shapes.items()}
    for n in inputs:
        c[n].fill()
    steps = []
    def done(routine, n):
        snap = Coef(n, c[n].sets)
        snap.v = list(c[n].v)
        steps.append((routine, snap))
    return c, steps, done

def zero_like(x):
    return x == 0.0 or x != x

class Guards:
    def __init__(self, zddef=0.0):
        self.ier, self.nzdz, self.zddef = 0, 0, zddef

    def divd(self, a, b):
        a, b = f32(a), f32(b)
        if not zero_like(b):
            return f32(a / b)
        if zero_like(a):
            self.nzdz += 1
            return self.zddef
        self.ier = 4
        return 1.0

    def dive(self, a, b):
        a, b = f32(a), f32(b)
        if not zero_like(b):
            return f32(a / b)
        self.ier = 2
        return 1.0

def write_snapshots(path, steps):
    """steps: (routine, coefficient) after each routine ran, in order."""
    with open(path, 'w') as f:
        for routine, c in steps:
            f.write('%s C%05d %d\n' % (routine, c.n, len(c.v)))
            for i in range(0, len(c.v), 8):
                f.write(' '.join('%08x' % bits(x) for x in c.v[i:i + 8]) + '\n')
