#!/usr/bin/python3
"""Expected values of the refinement tests: the refinement of rows that
refine independently (kept entry a, factor d a power of two, so that every
solve with the factors is an exact division), in single precision with the
residuals' row sums and the sums of their absolute values in double.
Messages are printed unbroken; the terminal writer breaks a line longer
than its width at a blank."""
from fractions import Fraction as F
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 200


def f32(q):
    """q (Fraction or number) rounded to the nearest single (ties to even)."""
    q = F(q)
    if q == 0:
        return 0.0
    s = -1 if q < 0 else 1
    q = abs(q)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    # 2^e <= q < 2^(e+1)
    if F(2) ** e > q:
        e -= 1
    e = max(e, -126)
    ulp = F(2) ** (e - 23)
    m = q / ulp
    n = m.numerator // m.denominator
    rest = m - n
    if rest > F(1, 2) or (rest == F(1, 2) and n % 2 == 1):
        n += 1
    return s * float(n * ulp)


def fmt_r(v):
    """The text of %r: 8 significant digits fixed for 0.1 <= |v| < 1E8 after
    rounding, else d.dddddddd E+-xx; ties away from zero."""
    if v == 0:
        return "0.0000000"
    sign = "-" if v < 0 else ""
    d = Decimal(abs(v))
    def digits(n):
        e = d.adjusted()
        q = d.scaleb(-e).quantize(Decimal(1).scaleb(-(n - 1)), rounding=ROUND_HALF_UP)
        if q >= 10:
            q = (q / 10).quantize(Decimal(1).scaleb(-(n - 1)), rounding=ROUND_HALF_UP)
            e += 1
        return q, e
    q, e = digits(8)
    if -1 <= e <= 7:
        s = str(q).replace(".", "")
        k = e + 1
        if k == 0:
            return sign + "0." + s
        return sign + s[:k] + "." + s[k:]
    q, e = digits(9)
    return sign + str(q) + "E%s%02d" % ("-" if e < 0 else "+", abs(e))


def refine(a, d, b, limit=10, refine_on=True, warn=False, dbg7=False, dbg10=False, dbg42=False,
           name="Cumulative solution"):
    n = len(a)
    a = [f32(v) for v in a]
    d = [f32(v) for v in d]
    b = [f32(v) for v in b]
    out = []
    x = [f32(F(b[i]) / F(d[i])) for i in range(n)]  # direct solve
    nacc, dxbig, nbad, nwarn = 0, 0.0, 0, 0
    if limit == 0 or not refine_on:
        return dict(x=x, nacc=0, dxbig=0.0, nwarn=0, out=out, nbads=[])
    xs = list(x)
    xmax = max(abs(v) for v in x)
    bmax = max(abs(v) for v in b)
    sumrs0 = maxrs0 = 0.0
    nbads = []
    for it in range(1, limit + 2):
        r = [f32(F(b[i]) - F(f32(F(a[i]) * F(xs[i])))) for i in range(n)]
        sumres, maxres = 0.0, 0.0
        for v in r:
            sumres += abs(v)
            maxres = max(maxres, abs(v))
        if it >= 2:
            exempt = (sumres < sumrs0 and maxres == maxrs0) or (sumres == sumrs0 and maxres < maxrs0)
            if not exempt:
                nbad += (sumres >= sumrs0) + (maxres >= maxrs0)
            nbads.append(nbad)
            if dbg10:
                out.append(" ITERATION number %d. NBAD = %d.SUMRES = %s, SUMRS0 = %s." %
                           (it, nbad, fmt_r(f32(sumres)), fmt_r(f32(sumrs0))))
                out.append(" MAXRES = %s, MAXRS0 = %s." % (fmt_r(f32(maxres)), fmt_r(f32(maxrs0))))
            if maxres != 0 and xmax != 0 and bmax != 0 and dbg7:
                est = f32(F(f32(F(dxbig) / F(xmax))) / F(f32(F(f32(maxres)) / F(bmax))))
                out.append(' ("Condition" estimate = %s.)' % fmt_r(est))
            if nbad >= 2:
                break
        sumrs0, maxrs0 = sumres, maxres
        if it >= 2:
            nacc += 1
            x = list(xs)
            if nacc == limit:
                break
        if maxres == 0:
            break
        dx = [f32(F(r[i]) / F(d[i])) for i in range(n)]
        if warn and dbg42:
            for i in range(n):
                xi, di = xs[i], dx[i]
                ax = abs(xi)
                y = f32(F(xi) + F(di))
                if ax > f32(0.01):
                    sus = y == 0 or (y > 0) != (xi > 0) or abs(y) < f32(F(f32(0.8)) * F(ax)) or \
                        abs(y) > f32(F(f32(1.2)) * F(ax))
                elif ax > f32(1.0e-5):
                    sus = abs(di) > 2 * ax
                else:
                    sus = False
                if not sus:
                    continue
                nwarn += 1
                if nwarn == 1:
                    out.append("")
                    out.append("  " + name)
                if nwarn <= 10:
                    out.append("  %%WARNING. Possible ill-conditioned LHS matrix.")
                    out.append("  Endogenous variable %d result is %s and correction is %s." %
                               (i + 1, fmt_r(xi), fmt_r(di)))
        dxbig = 0.0
        for i in range(n):
            xs[i] = f32(F(xs[i]) + F(dx[i]))
            dxbig = max(dxbig, abs(dx[i]))
    if nwarn > 10:
        out.append("  (%%%% Another %d possible ill-condition warnings" % (nwarn - 10))
        out.append("   for this RHS have been suppressed.)")
    return dict(x=x, nacc=nacc, dxbig=dxbig, nwarn=nwarn, out=out, nbads=nbads)


def cpp_float(v):
    if v == 0:
        return "0.0f"
    h = float(v).hex()  # 0x1.8000000000000p-3
    mant, exp = h.split("p")
    mant = mant.rstrip("0")
    if mant.endswith("."):
        mant = mant[:-1]
    return "%sp%sf" % (mant, exp)


if __name__ == "__main__":
    # The cases of refine_test.cpp: (a, d, b, limit and switches).
    cases = [
        ("b = 0", [1, 3], [2, 4], [0, 0], dict(limit=10)),
        ("exact factors", [2, 4], [2, 4], [1, 3], dict(limit=10)),
        ("halving to the limit", [1, 1], [2, 2], [1, -0.5], dict(limit=10)),
        ("halving to a zero residual", [1, 1], [2, 2], [1, -0.5], dict(limit=30)),
        ("quartering until rounding", [3, 1.5], [4, 2], [0.5, 3], dict(limit=16)),
        ("no fall at once", [1, 1], [2 ** 30, 2 ** 30], [1, 0.5], dict(limit=10)),
        ("largest residual unchanged", [1, 3], [2 ** 30, 4], [1, 0.5], dict(limit=16)),
        ("sum unchanged, largest falling", [1, -2], [2, 1], [24, 1], dict(limit=10)),
        ("one rise then another", [1, -1], [16, 4], [1, 0.125], dict(limit=10)),
        ("all reports", [1, -1], [16, 4], [1, 0.125],
         dict(limit=10, warn=True, dbg7=True, dbg10=True, dbg42=True)),
        ("suspects", [2, 3, 1.25, 1.125, 0.75, 0.875, -1.5, -0.5, -1.5, 2, 0.75, 3], [1] * 12,
         [1, 1, 1, 1, 1, 1, 0.005, 0.005, 1e-6, -1, -1, -1], dict(limit=1, warn=True, dbg42=True)),
        ("thirteen suspects", [2] * 13, [1] * 13, [1] * 13, dict(limit=10, warn=True, dbg42=True)),
    ]
    for name, a, d, b, sw in cases:
        r = refine(a, d, b, dbg10=True, **sw) if "dbg10" not in sw else refine(a, d, b, **sw)
        print("%s: NACC %d, X {%s}, DXBIG %s, NBAD %s, NWARN %d" %
              (name, r["nacc"], ", ".join(cpp_float(v) for v in r["x"]), cpp_float(r["dxbig"]),
               r["nbads"], r["nwarn"]))
        if sw.get("warn"):
            print("\n".join(r["out"]))
