// Group 10: 50 coefficients of the linear system (C00278 to C00327): value
// added, endowment and trade flows scaled by EVSCALFACT, import and export
// shares, and the taxes on intermediate and energy inputs weighted by the
// import shares.
#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "storage/names.h"

namespace novek {

namespace fm {

// The numbers run in step: from one entry to the next the statement rises by 2 and the routine and
// coefficient by 1, so the coefficient number is the routine number + 45 (S00233 fills C00278,
// S00282 fills C00327). The order matters for C00313, which reads C00297 and so must stay behind
// it. The explicit extern is needed because a const object at namespace scope otherwise has
// internal linkage and could not be reached from another source file.
extern const Block kGroup10[] = {
    formula(1424, S00233, "C00278"), formula(1426, S00234, "C00279"), formula(1428, S00235, "C00280"),
    formula(1430, S00236, "C00281"), formula(1432, S00237, "C00282"), formula(1434, S00238, "C00283"),
    formula(1436, S00239, "C00284"), formula(1438, S00240, "C00285"), formula(1440, S00241, "C00286"),
    formula(1442, S00242, "C00287"), formula(1444, S00243, "C00288"), formula(1446, S00244, "C00289"),
    formula(1448, S00245, "C00290"), formula(1450, S00246, "C00291"), formula(1452, S00247, "C00292"),
    formula(1454, S00248, "C00293"), formula(1456, S00249, "C00294"), formula(1458, S00250, "C00295"),
    formula(1460, S00251, "C00296"), formula(1462, S00252, "C00297"), formula(1464, S00253, "C00298"),
    formula(1466, S00254, "C00299"), formula(1468, S00255, "C00300"), formula(1470, S00256, "C00301"),
    formula(1472, S00257, "C00302"), formula(1474, S00258, "C00303"), formula(1476, S00259, "C00304"),
    formula(1478, S00260, "C00305"), formula(1480, S00261, "C00306"), formula(1482, S00262, "C00307"),
    formula(1484, S00263, "C00308"), formula(1486, S00264, "C00309"), formula(1488, S00265, "C00310"),
    formula(1490, S00266, "C00311"), formula(1492, S00267, "C00312"), formula(1494, S00268, "C00313"),
    formula(1496, S00269, "C00314"), formula(1498, S00270, "C00315"), formula(1500, S00271, "C00316"),
    formula(1502, S00272, "C00317"), formula(1504, S00273, "C00318"), formula(1506, S00274, "C00319"),
    formula(1508, S00275, "C00320"), formula(1510, S00276, "C00321"), formula(1512, S00277, "C00322"),
    formula(1514, S00278, "C00323"), formula(1516, S00279, "C00324"), formula(1518, S00280, "C00325"),
    formula(1520, S00281, "C00326"), formula(1522, S00282, "C00327"),
};
// The element count has to be taken here, where the array's full type is known.
extern const size_t kGroup10Size = std::size(kGroup10);

}  // namespace fm

using namespace fm;
using gen::Guards;
using gen::store;

namespace {

// None of the formulas of this group divides, which is why the routines leave their Guards
// argument unnamed.
constexpr Division plain = Division::none;
// Widened to double this is 0.00999999977648..., not 0.01. Writing the double literal instead
// would change the low digits of the scaled coefficients: a factor of 100 gives 0.999999977648...
// here.
constexpr double k001 = 0.01f;  // the single-precision constant 0.01

}  // namespace

// The scale is applied to each term before summing. With evs 50 and values 2, 4 and 6 the terms
// are about -1, -2 and -3 and the result about -6.
void S00233(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00233", "C00278", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In evs(C00185), vva(C00186);
    for (int32_t i : set(1)) C00278(i) = store(sum(7, [&](int32_t s) { return -(evs(i) * k001 * vva(s, i)); }));
  });
}

void S00234(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00234", "C00279", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In evs(C00185), vva(C00186);
    for (int32_t i : set(1)) {
      // The lambda's parameter s is the element of set 7 and hides the double s being initialised.
      // Here the plain values are summed first (2 + 4 + 6 = 12) and the total is scaled once, so
      // the result matches C00278 up to rounding; the two forms are not interchangeable to the
      // last digit.
      const double s = sum(7, [&](int32_t s) { return vva(s, i); });
      C00279(i) = store(-(evs(i) * k001 * s));
    }
  });
}

// The weights are applied to the finished sums.
void S00235(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00235", "C00280", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m33 = map(33);
    const In sva(C00072);
    // w1 comes from one_minus applied to the coefficient, not from 1.0 - w, and both weights are
    // fetched once because they do not depend on i or j.
    const double w = real(C00055), w1 = real(one_minus(C00055));
    for (int32_t i : set(1))
      for (int32_t j : set(7)) {
        // Map 33 turns an element of set 25 into the element of set 6 by which sva is indexed; the
        // sum over set 6 needs no map.
        const double s25 = sum(25, [&](int32_t s) { return -sva(m33(s), j, i); });
        const double s6 = sum(6, [&](int32_t s) { return -sva(s, j, i); });
        // Both sums are already negated, so the outer minus makes the result positive for positive
        // shares. With w 0.25, s25 -2 and s6 -6 it is -(-0.5 - 4.5) = 5.
        C00280(j, i) = store(-(w * s25 + w1 * s6));
      }
  });
}

// The weights are applied to every term.
void S00236(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00236", "C00281", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5), m33 = map(33);
    const In vfa(C00026);
    const double w = real(C00055), w1 = real(one_minus(C00055));
    for (int32_t i : set(1))
      for (int32_t j : set(7)) {
        const double s6 = sum(6, [&](int32_t s) { return w1 * vfa(m5(s), j, i); });
        // Two maps are chained: map 33 leads from set 25 to set 6, and map 5 from there to the
        // first index of vfa. Dropping either one would read another element.
        const double s25 = sum(25, [&](int32_t s) { return w * vfa(m5(m33(s)), j, i); });
        // No sign change here, unlike C00280: with w 0.25, values adding up to 6 over set 6 and to
        // 2 over set 25 give 4.5 + 0.5 = 5.
        C00281(j, i) = store(s6 + s25);
      }
  });
}

// Keeps the set 6 element j and sums over set 7. The scale sits inside the sum; S00240 forms the
// same quantity with the scale outside.
void S00237(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00237", "C00282", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5);
    const In evs(C00185), vfa(C00026);
    for (int32_t i : set(1))
      for (int32_t j : set(6))
        C00282(j, i) = store(sum(7, [&](int32_t s) { return -(evs(i) * k001 * vfa(m5(j), s, i)); }));
  });
}

// The other way round from S00237: j now runs over set 7 and the sum over set 6, so map 5 is
// applied to the summation index.
void S00238(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00238", "C00283", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5);
    const In evs(C00185), vfa(C00026);
    for (int32_t i : set(1))
      for (int32_t j : set(7))
        C00283(j, i) = store(sum(6, [&](int32_t s) { return -(evs(i) * k001 * vfa(m5(s), j, i)); }));
  });
}

// Sums over both sets, so up to rounding C00284(i) equals the total over j of C00282(j, i), and
// likewise of C00283(j, i).
void S00239(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00239", "C00284", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5);
    const In evs(C00185), vfa(C00026);
    for (int32_t i : set(1))
      C00284(i) = store(sum(7, [&](int32_t s) {
        return sum(6, [&](int32_t t) { return -(evs(i) * k001 * vfa(m5(t), s, i)); });
      }));
  });
}

// Sum first, scale afterwards: up to rounding this is C00282 again. The inner s hides the outer
// double of the same name.
void S00240(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00240", "C00285", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5);
    const In evs(C00185), vfa(C00026);
    for (int32_t i : set(1))
      for (int32_t j : set(6)) {
        const double s = sum(7, [&](int32_t s) { return vfa(m5(j), s, i); });
        C00285(j, i) = store(-(evs(i) * k001 * s));
      }
  });
}

// Up to rounding this is C00283, with the scale applied once to the finished sum over set 6.
void S00241(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00241", "C00286", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5);
    const In evs(C00185), vfa(C00026);
    for (int32_t i : set(1))
      for (int32_t j : set(7)) {
        const double s = sum(6, [&](int32_t s) { return vfa(m5(s), j, i); });
        C00286(j, i) = store(-(evs(i) * k001 * s));
      }
  });
}

void S00242(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00242", "C00287", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5);
    const In evs(C00185), vfa(C00026);
    for (int32_t i : set(1)) {
      // The nesting is the same as in S00239, set 7 outside and set 6 inside, but the scale
      // follows after both sums.
      const double s = sum(7, [&](int32_t s) { return sum(6, [&](int32_t t) { return vfa(m5(t), s, i); }); });
      C00287(i) = store(-(evs(i) * k001 * s));
    }
  });
}

void S00243(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00243", "C00288", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In mshrs(C00112);
    // The region i being filled is the last index of mshrs and the sum runs over the middle one.
    // Both range over set 1, so exchanging them would compile and still give wrong totals.
    for (int32_t i : set(1))
      for (int32_t j : set(2)) C00288(j, i) = store(-sum(1, [&](int32_t s) { return mshrs(j, s, i); }));
  });
}

void S00244(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00244", "C00289", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In xtaxd(C00051);
    // Here i is the middle index and the sum runs over the last one, the reverse of S00243.
    for (int32_t i : set(1))
      for (int32_t j : set(2)) C00289(j, i) = store(-sum(1, [&](int32_t s) { return xtaxd(j, i, s); }));
  });
}

void S00245(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00245", "C00290", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vxmd(C00023), xtaxd(C00051);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) {
        const double a = sum(1, [&](int32_t s) { return -vxmd(j, i, s); });
        const double b = sum(1, [&](int32_t s) { return -xtaxd(j, i, s); });
        // a and b hold negated sums, so the result is their positive total: sums of 7 and 2 give
        // -(-7 - 2) = 9.
        C00290(j, i) = store(-(a + b));
      }
  });
}

// W(j, i) = -SUM(s in set 1: sign x VXWD(j, i, s)) over set 2 x set 1.
template <class W>
void exports_of(W& w, double sign) {
  // The minus outside the sum works together with sign: for flows 3 and 4, sign 1.0 gives -7
  // (C00291) and sign -1.0 gives +7 (C00292). w is taken by reference, so the values go straight
  // into the coefficient passed.
  const In vxwd(C00022);
  for (int32_t i : set(1))
    for (int32_t j : set(2)) w(j, i) = store(-sum(1, [&](int32_t s) { return sign * vxwd(j, i, s); }));
}

void S00246(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00246", "C00291", plain}, F, FLAG, ERRMES, [](Guards&) { exports_of(C00291, 1.0); });
}

void S00247(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00247", "C00292", plain}, F, FLAG, ERRMES, [](Guards&) { exports_of(C00292, -1.0); });
}

void S00248(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00248", "C00293", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m1 = map(1);
    const In vst(C00024), vxwd(C00022);
    for (int32_t i : set(1))
      for (int32_t j : set(3)) {
        // Map 1 turns the set 3 element j into the set 2 element that vxwd expects. In the line
        // below vst takes j as it stands, because its first index runs over set 3 itself.
        const double s = sum(1, [&](int32_t s) { return vxwd(m1(j), i, s); });
        C00293(j, i) = store(-(vst(j, i) + s));
      }
  });
}

// W(j, i) = -SUM(s in set 1: sign x VXWD(into(j), i, s)) over set k x set 1.
template <class W>
void mapped_exports(W& w, int32_t k, const Map& into, double sign) {
  // k and into must belong together: into has to accept the elements of set k and yield elements
  // of set 2. The callers pair set 3 with map 1 and set 4 with map 2; a wrong pair would pick the
  // wrong commodity row.
  const In vxwd(C00022);
  for (int32_t i : set(1))
    for (int32_t j : set(k)) w(j, i) = store(-sum(1, [&](int32_t s) { return sign * vxwd(into(j), i, s); }));
}

void S00249(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  // map(1) is fetched inside the body and the temporary lives until mapped_exports returns, which
  // is long enough for the reference it is passed by.
  run({"S00249", "C00294", plain}, F, FLAG, ERRMES, [](Guards&) { mapped_exports(C00294, 3, map(1), -1.0); });
}

void S00250(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00250", "C00295", plain}, F, FLAG, ERRMES, [](Guards&) { mapped_exports(C00295, 4, map(2), 1.0); });
}

// Differs from C00295 in sign alone: flows of 3 and 4 give -7 there and +7 here.
void S00251(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00251", "C00296", plain}, F, FLAG, ERRMES, [](Guards&) { mapped_exports(C00296, 4, map(2), -1.0); });
}

// S00268 reads this result back as its starting value, so a change of sign or scale here also
// changes C00313.
void S00252(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00252", "C00297", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In evs(C00185), vxwd(C00022);
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00297(j, i) = store(sum(1, [&](int32_t s) { return -(evs(i) * k001 * vxwd(j, i, s)); }));
  });
}

// The terms of C00297 with the opposite sign, so the two coefficients cancel element by element.
void S00253(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00253", "C00298", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In evs(C00185), vxwd(C00022);
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00298(j, i) = store(sum(1, [&](int32_t s) { return evs(i) * k001 * vxwd(j, i, s); }));
  });
}

// W(j, i) = -(EVSCALFACT(i) x 0.01 x SUM(s in set 1: sign x VXWD(j, i, s))).
template <class W>
void scaled_exports(W& w, double sign) {
  // The unscaled sum is built first and multiplied once. Up to rounding, sign 1.0 gives the values
  // of C00297 and sign -1.0 those of C00298.
  const In evs(C00185), vxwd(C00022);
  for (int32_t i : set(1))
    for (int32_t j : set(2)) {
      const double s = sum(1, [&](int32_t s) { return sign * vxwd(j, i, s); });
      w(j, i) = store(-(evs(i) * k001 * s));
    }
}

void S00254(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00254", "C00299", plain}, F, FLAG, ERRMES, [](Guards&) { scaled_exports(C00299, 1.0); });
}

void S00255(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00255", "C00300", plain}, F, FLAG, ERRMES, [](Guards&) { scaled_exports(C00300, -1.0); });
}

void S00256(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00256", "C00301", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In evs(C00185), vxwd(C00022), vst(C00024), vtmd(C00187);
    for (int32_t i : set(1)) {
      const double a = sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return -vxwd(t, i, s); }); });
      const double b = sum(3, [&](int32_t s) { return -vst(s, i); });
      // The regions change places against the sum for a: there i is the middle index of vxwd, here
      // it is the last, so a covers the flows out of region i and c the flows into it.
      const double c = sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return -vxwd(t, s, i); }); });
      const double d = sum(3, [&](int32_t s) { return -vtmd(s, i); });
      // All four parts are negated sums, so subtracting c and d adds their amounts back before the
      // outer minus. With a -10, b -2, c -7, d -1 and a factor near 1, the bracket is -4 and the
      // result about 4.
      C00301(i) = store(-(evs(i) * k001 * (a + b - c - d)));
    }
  });
}

// Built like S00248, from the coefficients C00189 and C00188: map 1 is needed for sx, while sxt is
// indexed by the set 3 element directly.
void S00257(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00257", "C00302", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m1 = map(1);
    const In sxt(C00189), sx(C00188);
    for (int32_t i : set(1))
      for (int32_t j : set(3)) {
        const double s = sum(1, [&](int32_t s) { return sx(m1(j), i, s); });
        C00302(j, i) = store(-(sxt(j, i) + s));
      }
  });
}

// W(j, i) = -SUM(s in set 1: sign x SX_IRS(into(j), i, s)) over set k x set 1.
template <class W>
void export_shares(W& w, int32_t k, const Map& into, double sign) {
  // The pattern of mapped_exports applied to C00188; the same pairing of k and into and the same
  // sign convention hold.
  const In sx(C00188);
  for (int32_t i : set(1))
    for (int32_t j : set(k)) w(j, i) = store(-sum(1, [&](int32_t s) { return sign * sx(into(j), i, s); }));
}

void S00258(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00258", "C00303", plain}, F, FLAG, ERRMES, [](Guards&) { export_shares(C00303, 3, map(1), -1.0); });
}

void S00259(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00259", "C00304", plain}, F, FLAG, ERRMES, [](Guards&) { export_shares(C00304, 4, map(2), 1.0); });
}

// Sign -1.0 cancels the outer minus, so C00305 is the positive counterpart of C00304.
void S00260(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00260", "C00305", plain}, F, FLAG, ERRMES, [](Guards&) { export_shares(C00305, 4, map(2), -1.0); });
}

void S00261(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00261", "C00306", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vims(C00020);
    // The sum runs over the middle index and i stays last, as in S00243.
    for (int32_t i : set(1))
      for (int32_t j : set(2)) C00306(j, i) = store(-sum(1, [&](int32_t s) { return vims(j, s, i); }));
  });
}

void S00262(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00262", "C00307", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m6 = map(6);
    const In fmshr(C00093), vfa(C00026);
    // Map 6 is applied only for vfa; fmshr is indexed by the set 2 element j itself.
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00307(j, i) = store(-sum(7, [&](int32_t s) { return (1.0 - fmshr(j, s, i)) * vfa(m6(j), s, i); }));
  });
}

// Together with C00307 this splits one total: a share of 0.25 and a value of 8 contribute -6 there
// and -2 here, so up to rounding the two add up to minus the sum of vfa over set 7.
void S00263(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00263", "C00308", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m6 = map(6);
    const In fmshr(C00093), vfa(C00026);
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00308(j, i) = store(-sum(7, [&](int32_t s) { return fmshr(j, s, i) * vfa(m6(j), s, i); }));
  });
}

namespace {

// The domestic part of the import-weighted share, C00025(j) - FMSHR x
// C00025(j), and the two coefficients every later routine reads.
struct Weights {
  In c25{C00025}, fmshr{C00093}, iftax{C00045};
  // Multiplied out as c25 - fmshr x c25; the routines that write c25 x (1 - fmshr) get the same
  // value up to rounding. For c25 0.5 and fmshr 0.25 both give 0.375.
  double part(int32_t j, int32_t s, int32_t i) const { return c25(j) - fmshr(j, s, i) * c25(j); }
};

}  // namespace

void S00264(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00264", "C00309", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Weights w;
    const In dftax(C00044);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) {
        const double a = sum(7, [&](int32_t s) { return dftax(j, s, i); });
        // Only the tax in C00045 is weighted; dftax enters in full. With iftax 8, c25 0.5 and
        // fmshr 0.25 the term is 0.5 x 8 x 0.75 = 3.
        const double b =
            sum(7, [&](int32_t s) { return w.c25(j) * w.iftax(j, s, i) * (1.0 - w.fmshr(j, s, i)); });
        C00309(j, i) = store(-(a + b));
      }
  });
}

// Uses the complement of part: for part 0.375 and iftax 8 the term is 0.625 x 8 = 5, which
// together with the 3 of the weighted term in S00264 makes up the full 8.
void S00265(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00265", "C00310", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Weights w;
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00310(j, i) = store(-sum(7, [&](int32_t s) { return (1.0 - w.part(j, s, i)) * w.iftax(j, s, i); }));
  });
}

// Here the weight is applied to shrifm rather than to iftax, and the result is negative for
// positive inputs.
void S00266(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00266", "C00311", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Weights w;
    const In shrifm(C00146);
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00311(j, i) = store(
            -sum(7, [&](int32_t s) { return w.c25(j) * shrifm(j, s, i) * (1.0 - w.fmshr(j, s, i)); }));
  });
}

void S00267(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00267", "C00312", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Weights w;
    const In shrifm(C00146);
    // The minus inside and the one outside cancel, so this is the weighted sum of C00311 with a
    // positive sign.
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00312(j, i) = store(-sum(7, [&](int32_t s) { return -(w.part(j, s, i) * shrifm(j, s, i)); }));
  });
}

void S00268(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00268", "C00313", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Weights w;
    // C00297 must already hold this step's values when this line is reached, which is why S00252
    // stands earlier in the table.
    const In evs(C00185), c297(C00297);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) {
        const double s = sum(7, [&](int32_t s) {
          return -(evs(i) * k001 * w.iftax(j, s, i) * w.c25(j) * (1.0 - w.fmshr(j, s, i)));
        });
        // s is itself negative for positive taxes, so adding it moves the result further from zero
        // in the direction of C00297.
        C00313(j, i) = store(c297(j, i) + s);
      }
  });
}

// Scale and weight both go into each term. With evs 200 the factor is about 2, so iftax 8 and part
// 0.375 contribute about 6.
void S00269(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00269", "C00314", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Weights w;
    const In evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00314(j, i) =
            store(sum(7, [&](int32_t s) { return evs(i) * k001 * w.iftax(j, s, i) * w.part(j, s, i); }));
  });
}

// The sum that S00268 adds to C00297, here on its own: the values just used contribute about -6.
// The factors are multiplied in another order, which can change the last digits.
void S00270(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00270", "C00315", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Weights w;
    const In evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00315(j, i) = store(-sum(7, [&](int32_t s) {
          return w.iftax(j, s, i) * k001 * evs(i) * w.c25(j) * (1.0 - w.fmshr(j, s, i));
        }));
  });
}

// The two minus signs cancel, so up to rounding the result is C00314; only the order of the
// factors differs.
void S00271(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00271", "C00316", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Weights w;
    const In evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00316(j, i) = store(
            -sum(7, [&](int32_t s) { return -(w.iftax(j, s, i) * k001 * evs(i) * w.part(j, s, i)); }));
  });
}

// No weights here, just the scaled tax summed over sets 7 and 2. Up to rounding C00317(i) is the
// total of C00318(j, i) over j.
void S00272(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00272", "C00317", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In iftax(C00045), evs(C00185);
    for (int32_t i : set(1))
      C00317(i) = store(-sum(7, [&](int32_t s) {
        return sum(2, [&](int32_t t) { return -(iftax(t, s, i) * k001 * evs(i)); });
      }));
  });
}

// Positive for positive taxes, since the inner and outer minus cancel; j is kept instead of being
// summed.
void S00273(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00273", "C00318", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In iftax(C00045), evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00318(j, i) = store(-sum(7, [&](int32_t s) { return -(iftax(j, s, i) * k001 * evs(i)); }));
  });
}

void S00274(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00274", "C00319", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Weights w;
    const In evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) {
        const double s =
            sum(7, [&](int32_t s) { return w.c25(j) * w.iftax(j, s, i) * (1.0 - w.fmshr(j, s, i)); });
        // With the scale applied after the sum, this repeats C00315 up to rounding.
        C00319(j, i) = store(-(evs(i) * k001 * s));
      }
  });
}

void S00275(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00275", "C00320", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Weights w;
    const In evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) {
        // The terms are negated here and the outer minus turns them back, so up to rounding C00320
        // equals C00314 and C00316.
        const double s = sum(7, [&](int32_t s) { return -(w.part(j, s, i) * w.iftax(j, s, i)); });
        C00320(j, i) = store(-(evs(i) * k001 * s));
      }
  });
}

// The scaled total of the taxes of each region.
void S00276(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00276", "C00321", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In ptax(C00049), etax(C00047), iftax(C00045), dftax(C00044), iptax(C00042), dptax(C00041),
        igtax(C00039), dgtax(C00038), xtaxd(C00051), mtax(C00053), evs(C00185);
    for (int32_t i : set(1)) {
      const double s1 = sum(9, [&](int32_t s) { return -ptax(s, i); });
      const double s2 = sum(7, [&](int32_t s) { return sum(6, [&](int32_t t) { return -etax(t, s, i); }); });
      const double s3 = sum(7, [&](int32_t s) { return sum(2, [&](int32_t t) { return -iftax(t, s, i); }); });
      const double s4 = sum(7, [&](int32_t s) { return sum(2, [&](int32_t t) { return -dftax(t, s, i); }); });
      const double s5 = sum(2, [&](int32_t s) { return -iptax(s, i); });
      const double s6 = sum(2, [&](int32_t s) { return -dptax(s, i); });
      const double s7 = sum(2, [&](int32_t s) { return -igtax(s, i); });
      const double s8 = sum(2, [&](int32_t s) { return -dgtax(s, i); });
      // i is the middle index of xtaxd but the last index of mtax in the next line; the summed
      // region takes the remaining place in both.
      const double s9 = sum(2, [&](int32_t s) { return sum(1, [&](int32_t t) { return -xtaxd(s, i, t); }); });
      const double s10 = sum(2, [&](int32_t s) { return sum(1, [&](int32_t t) { return -mtax(s, t, i); }); });
      const double factor = evs(i) * k001;
      // The ten parts are negated totals, so the outer minus yields a positive sum for positive
      // taxes. The parts are added unscaled from s1 to s10 and the factor comes last; regrouping
      // them could change the low digits.
      C00321(i) = store(-(factor * (s1 + s2 + s3 + s4 + s5 + s6 + s7 + s8 + s9 + s10)));
    }
  });
}

// The scaled taxes on commodity j of region i.
void S00277(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00277", "C00322", plain}, F, FLAG, ERRMES, [](Guards&) {
    // Chained, these lead from a set 2 element through set 7 to set 9, the first index of ptax.
    const Map m3 = map(3), m9 = map(9);
    const In ptax(C00049), iftax(C00045), dftax(C00044), iptax(C00042), dptax(C00041), igtax(C00039),
        dgtax(C00038), xtaxd(C00051), mtax(C00053), evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) {
        const double a = sum(7, [&](int32_t s) { return -iftax(j, s, i); });
        const double b = sum(7, [&](int32_t s) { return -dftax(j, s, i); });
        const double c = sum(1, [&](int32_t s) { return -xtaxd(j, i, s); });
        const double d = sum(1, [&](int32_t s) { return -mtax(j, s, i); });
        // Every part carries a minus, either in its sum or in this expression, so the store below
        // turns the result positive. The tax C00047, which C00321 includes, has no part here, so
        // adding C00322 over j does not in general give C00321.
        const double bracket =
            -ptax(m9(m3(j)), i) + a + b - iptax(j, i) - dptax(j, i) - igtax(j, i) - dgtax(j, i) + c + d;
        C00322(j, i) = store(-(bracket * (evs(i) * k001)));
      }
  });
}

namespace {

// The energy-input terms over set 16 (into set 2 by map 16) and set 2 (into
// set 7 by map 3): C00025 and FMSHR of the commodity, and the element of a
// coefficient over set 16 x set 2 x set 1.
struct EnergyWeights {
  Map m3 = map(3), m16 = map(16);
  In c25{C00025}, fmshr{C00093};
  double c25of(int32_t j) const { return c25(m16(j)); }
  // Callers pass j in set 16 and s in set 2 without mapping them; the maps are applied here.
  // C00230 and C00256 take the same j and s directly, so mapping them beforehand would be wrong
  // for both uses.
  double fm(int32_t j, int32_t s, int32_t i) const { return fmshr(m16(j), m3(s), i); }
  // The same multiplied-out form as in Weights, so it can differ in the last digit from c25 x (1 -
  // fmshr).
  double part(int32_t j, int32_t s, int32_t i) const { return c25of(j) - fm(j, s, i) * c25of(j); }
};

}  // namespace

// With fm 0.25, c25 0.5 and shr 4 the term is 0.75 x 2 = 1.5 and enters the result as -1.5.
void S00278(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00278", "C00323", plain}, F, FLAG, ERRMES, [](Guards&) {
    const EnergyWeights w;
    const In shr(C00230);
    for (int32_t i : set(1))
      for (int32_t j : set(16))
        C00323(j, i) =
            store(-sum(2, [&](int32_t s) { return (1.0 - w.fm(j, s, i)) * (w.c25of(j) * shr(j, s, i)); }));
  });
}

void S00279(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00279", "C00324", plain}, F, FLAG, ERRMES, [](Guards&) {
    const EnergyWeights w;
    const In shr(C00230);
    for (int32_t i : set(1))
      for (int32_t j : set(16))
        C00324(j, i) = store(-sum(2, [&](int32_t s) { return -(w.part(j, s, i) * shr(j, s, i)); }));
  });
}

void S00280(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00280", "C00325", plain}, F, FLAG, ERRMES, [](Guards&) {
    const EnergyWeights w;
    const In tax(C00256), evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(16))
        C00325(j, i) = store(-sum(2, [&](int32_t s) {
          // The scale belongs to each term here; fm 0.25, c25 0.5, tax 4 and evs 200 give about
          // 0.75 x 4 = 3, which enters as -3.
          return (1.0 - w.fm(j, s, i)) * (tax(j, s, i) * k001 * evs(i) * w.c25of(j));
        }));
  });
}

// The same inputs contribute about +3 here, so up to rounding C00326 is C00325 with its sign
// reversed.
void S00281(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00281", "C00326", plain}, F, FLAG, ERRMES, [](Guards&) {
    const EnergyWeights w;
    const In tax(C00256), evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(16))
        C00326(j, i) =
            store(-sum(2, [&](int32_t s) { return -(w.part(j, s, i) * (tax(j, s, i) * k001 * evs(i))); }));
  });
}

void S00282(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00282", "C00327", plain}, F, FLAG, ERRMES, [](Guards&) {
    const EnergyWeights w;
    const In tax(C00256), evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(16)) {
        // The weighted taxes are summed unscaled, 0.75 x (0.5 x 4) = 1.5 for those inputs, and
        // scaled once below to about -3; the result agrees with C00325 up to rounding.
        const double s =
            sum(2, [&](int32_t s) { return (1.0 - w.fm(j, s, i)) * (w.c25of(j) * tax(j, s, i)); });
        C00327(j, i) = store(-(evs(i) * k001 * s));
      }
  });
}

}  // namespace novek
