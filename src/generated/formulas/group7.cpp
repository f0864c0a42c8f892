// Group 7: world trade and transport totals, prices and shares of trade
// flows (VIWCOMMOD to SW_I), the scaling of equivalent variation
// (EVSCALFACT), value added (VVA), 19 data statements and the model's four
// assertions.
#include <array>

#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "storage/names.h"

namespace novek {

namespace fm {

// Fills the arrays C00178 to C00198 with totals, price ratios and shares, and ends with four
// checks that write no coefficient array. The formula routines give run a loop body, and the last
// four give assertion a scan that reports failing elements. Results travel through the shared C
// arrays, some of them filled by the previous group, so rows must keep their order. C00180 comes
// before C00181, C00190 before C00191, and C00191 before C00192 and the shares taken from it.
// Several results are filled by a pair of routines, one for set 3 and one for set 4.
extern const Block kGroup7[] = {
    formula(819, S00153, "VIWCOMMOD"),
    formula(823, S00154, "VXWLD"),
    formula(827, S00155, "PW_PM"),
    formula(829, S00156, "VOW"),
    formula(830, S00157, "VOW"),
    formula(832, S00158, "VWOW"),
    formula(837, S00159, "VWOU"),
    formula(877, S00160, "TBAL"),
    formula(885, S00161, "EVSCALFACT"),
    formula(887, S00162, "VVA"),
    formula(889, S00163, "VTMD"),
    formula(986, S00164, "SX_IRS"),
    formula(987, S00165, "SX_IRS"),
    formula(990, S00166, "SXT_IR"),
    formula(992, S00167, "VTICOMM"),
    formula(994, S00168, "VIWDIRALL"),
    formula(995, S00169, "VIWDIRALL"),
    formula(997, S00170, "VIWDATOT"),
    formula(999, S00171, "SM_IRS"),
    formula(1001, S00172, "SMT_IR"),
    formula(1003, S00173, "SX_IR"),
    formula(1004, S00174, "SX_IR"),
    formula(1006, S00175, "SM_IR"),
    formula(1008, S00176, "SW_IR"),
    formula(1009, S00177, "SW_IR"),
    formula(1011, S00178, "SW_I"),
    formula(1012, S00179, "SW_I"),
    action(), action(), action(), action(), action(), action(), action(), action(), action(), action(),
    action(), action(), action(), action(), action(), action(), action(), action(), action(),
    assertion(1135, S00180, "QDINT is zero if VDFA_NT is zero"),
    assertion(1136, S00181, "QIINT is zero if VIFA_NT is zero"),
    assertion(1137, S00182, "QDCON is zero if VDPA_NT is zero"),
    assertion(1138, S00183, "QICON is zero if VIPA_NT is zero"),
};
extern const size_t kGroup7Size = std::size(kGroup7);

}  // namespace fm

using namespace fm;
using gen::Guards;
using gen::store;

namespace {

// Passed to run to say whether the body divides. The constant has to agree with the body: routines
// that use their Guards argument pass divides.
constexpr Division plain = Division::none, divides = Division::divides;

}  // namespace

// Reads C00155, which S00130 fills in the previous group, and sums over set 1 so that one value is
// left for each member of set 2.
void S00153(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00153", "VIWCOMMOD", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In viw(C00155);
    for (int32_t i : set(2)) C00178(i) = store(sum(1, [&](int32_t s) { return viw(i, s); }));
  });
}

void S00154(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00154", "VXWLD", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vxwregion(C00154);
    // The result is a single number without an index, added up from the totals that S00129 stored
    // in C00154.
    C00179 = store(sum(1, [&](int32_t s) { return vxwregion(s); }));
  });
}

// Divides two totals of the same flows, C00022 over C00023, and so gives a flow-weighted ratio and
// not an average of separate ratios. Totals of 110 and 100 give 1.1.
void S00155(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00155", "PW_PM", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In vxwd(C00022), vxmd(C00023);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) {
        // Both totals are rounded to float before the division. Holding them in double could
        // change the last digits of the quotient.
        const float x = sum(1, [&](int32_t s) { return vxwd(j, i, s); });
        const float m = sum(1, [&](int32_t s) { return vxmd(j, i, s); });
        C00180(j, i) = g.dive(x, m);
      }
  });
}

// C00180 from S00155 rescales C00028 to the valuation of C00022 before the two are added. With a
// ratio of 1.1, a C00028 entry of 200, flows of 110 and a C00024 entry of 10, the result is 220 +
// 110 + 10 = 340.
void S00156(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00156", "VOW", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m1 = map(1);
    const In pw(C00180), vdm(C00028), vxwd(C00022), vst(C00024);
    for (int32_t i : set(1))
      for (int32_t j : set(3)) {
        const double x = sum(1, [&](int32_t s) { return vxwd(m1(j), i, s); });
        // C00181, C00180 and C00028 are indexed by set 2 and need m1(j), while C00024 is indexed
        // by set 3 and takes j itself. Mixing the two forms would read another row.
        C00181(m1(j), i) = store(pw(m1(j), i) * vdm(m1(j), i) + x + vst(j, i));
      }
  });
}

// Fills the set 4 rows of C00181, which have no C00024 term. S00158 sums across set 1 for each
// member of set 2, so it needs this routine and S00156 to have run.
void S00157(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00157", "VOW", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m2 = map(2);
    const In pw(C00180), vdm(C00028), vxwd(C00022);
    for (int32_t i : set(1))
      for (int32_t j : set(4)) {
        const double x = sum(1, [&](int32_t s) { return vxwd(m2(j), i, s); });
        C00181(m2(j), i) = store(pw(m2(j), i) * vdm(m2(j), i) + x);
      }
  });
}

void S00158(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00158", "VWOW", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vow(C00181);
    for (int32_t i : set(2)) C00182(i) = store(sum(1, [&](int32_t s) { return vow(i, s); }));
  });
}

// Each term added to the total in the order written: VPA, VGA, the sum of
// VFA over set 7.
void S00159(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00159", "VWOU", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m6 = map(6);
    const In vpa(C00034), vga(C00032), vfa(C00026);
    for (int32_t i : set(2))
      C00183(i) = store(sumv(1, [&](int32_t s) {
        // C00026 has its own numbering for the first index, so i goes through map 6 here, while
        // C00034 and C00032 take it directly.
        const double inner = sum(7, [&](int32_t t) { return vfa(m6(i), t, s); });
        return std::array<double, 3>{vpa(i, s), vga(i, s), inner};
      }));
  });
}

void S00160(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00160", "TBAL", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In viwregion(C00156), vxwregion(C00154);
    // The result is positive when C00154 exceeds C00156: 100 against 80 gives 20.
    for (int32_t i : set(1)) C00184(i) = store(-viwregion(i) + vxwregion(i));
  });
}

// Both ratios compare a copy made in the previous group with its source. As long as neither has
// changed since S00150 and S00143 copied them, and the sources are not zero, each ratio is 1 and
// so is the product.
void S00161(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00161", "EVSCALFACT", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In utilelasev(C00175), utilelas(C00135), incomeev(C00168), income(C00036);
    for (int32_t i : set(1)) {
      // Two guarded divisions are made and then multiplied, so each divisor passes through the
      // guard by itself. Values of 1.1 over 1.0 and 90 over 100 give 0.99.
      const double a = g.dive(utilelasev(i), utilelas(i));
      const double b = g.dive(incomeev(i), income(i));
      C00185(i) = store(a * b);
    }
  });
}

void S00162(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00162", "VVA", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5), m33 = map(33);
    const In vfalab(C00065), vfa(C00026), vfake(C00066);
    for (int32_t i : set(1))
      for (int32_t j : set(7)) {
        // Map 33 is applied before map 5 to turn a member of set 25 into a row of C00026. The
        // entries C00065 and C00066 are added around this sum without a lookup.
        const double s25 = sum(25, [&](int32_t s) { return vfa(m5(m33(s)), j, i); });
        C00186(j, i) = store(vfalab(j, i) + s25 + vfake(j, i));
      }
  });
}

// The transport margins used over all routes: VTMD and VTICOMM.
template <class W>
void margins_used(W& w) {
  // Keeps the first and last index of C00113 and sums out the two between them. The result is
  // indexed by set 3 directly, so readers of C00187 and C00190 must not apply map 1 to the first
  // index.
  const In vtmfsd(C00113);
  for (int32_t i : set(1))
    for (int32_t j : set(3))
      w(j, i) = store(sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return vtmfsd(j, t, s, i); }); }));
}

void S00163(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00163", "VTMD", plain}, F, FLAG, ERRMES, [](Guards&) { margins_used(C00187); });
}

// The divisor is formed once for each (i, j), before the loop over k.
void S00164(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00164", "SX_IRS", divides}, F, FLAG, ERRMES, [](Guards& g) {
    // The commodity loop is outermost here, and the result is indexed as commodity, j, k. Map 1 is
    // needed for C00188 and C00022, but not for C00024.
    const Map m1 = map(1);
    const In vxwd(C00022), vst(C00024);
    for (int32_t i : set(3))
      for (int32_t j : set(1)) {
        const double x = sum(1, [&](int32_t s) { return vxwd(m1(i), j, s); });
        // The divisor includes the C00024 entry, so the shares over k stop short of 1 by the part
        // that S00166 stores in C00189. Flows of 30 and 50 with an entry of 20 give 0.3 and 0.5
        // here and 0.2 there.
        const float den = static_cast<float>(vst(i, j) + x);
        for (int32_t k : set(1)) C00188(m1(i), j, k) = g.divd(vxwd(m1(i), j, k), den);
      }
  });
}

// The divisor is just the sum of the numerators over k, so for set 4 rows the shares add up to 1
// by themselves when it is not zero. This routine and S00164 divide with g.divd, while the other
// divisions in this group use g.dive.
void S00165(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00165", "SX_IRS", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m2 = map(2);
    const In vxwd(C00022);
    for (int32_t i : set(4))
      for (int32_t j : set(1)) {
        const float den = sum(1, [&](int32_t s) { return vxwd(m2(i), j, s); });
        for (int32_t k : set(1)) C00188(m2(i), j, k) = g.divd(vxwd(m2(i), j, k), den);
      }
  });
}

void S00166(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00166", "SXT_IR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m1 = map(1);
    const In vst(C00024), vxwd(C00022);
    for (int32_t i : set(1))
      for (int32_t j : set(3)) {
        const double x = sum(1, [&](int32_t s) { return vxwd(m1(j), i, s); });
        C00189(j, i) = g.dive(vst(j, i), vst(j, i) + x);
      }
  });
}

// Stores the same sums as S00163, but in C00190, which S00168 and S00172 read.
void S00167(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00167", "VTICOMM", plain}, F, FLAG, ERRMES, [](Guards&) { margins_used(C00190); });
}

void S00168(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00168", "VIWDIRALL", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m1 = map(1);
    const In vticomm(C00190), vxwd(C00022);
    for (int32_t i : set(1))
      for (int32_t j : set(3)) {
        // The last index is fixed at i and the sum runs over the middle one, so this counts flows
        // arriving at i. S00156 fixes the middle index instead and counts those leaving.
        const double x = sum(1, [&](int32_t s) { return vxwd(m1(j), s, i); });
        C00191(m1(j), i) = store(vticomm(j, i) + x);
      }
  });
}

// Fills the set 4 rows from C00022 alone, since C00190 is indexed by set 3. S00170, S00171 and
// S00175 read C00191 across set 2 and need both parts.
void S00169(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00169", "VIWDIRALL", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m2 = map(2);
    const In vxwd(C00022);
    for (int32_t i : set(1))
      for (int32_t j : set(4)) C00191(m2(j), i) = store(sum(1, [&](int32_t s) { return vxwd(m2(j), s, i); }));
  });
}

void S00170(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00170", "VIWDATOT", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In viwdirall(C00191);
    for (int32_t i : set(1)) C00192(i) = store(sum(2, [&](int32_t s) { return viwdirall(s, i); }));
  });
}

// Splits C00191 by source j. For a row reached through map 1, the C00190 part is in the divisor
// but not in these numerators, and S00172 gives its share. Flows of 60 and 20 with 20 from C00190
// give 0.6, 0.2 and 0.2.
void S00171(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00171", "SM_IRS", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In vxwd(C00022), viwdirall(C00191);
    for (int32_t i : set(1))
      for (int32_t j : set(1))
        for (int32_t k : set(2)) C00193(k, j, i) = g.dive(vxwd(k, j, i), viwdirall(k, i));
  });
}

void S00172(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00172", "SMT_IR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m1 = map(1);
    const In vticomm(C00190), viwdirall(C00191);
    for (int32_t i : set(1))
      for (int32_t j : set(3)) C00194(j, i) = g.dive(vticomm(j, i), viwdirall(m1(j), i));
  });
}

// All exports of region i: of every traded good plus transport supply.
namespace {
// Adds up C00022 and nothing else. S00173 forms its own sum of C00024 next to this call.
double exports_of(const In& vxwd, int32_t i) {
  return sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return vxwd(t, i, s); }); });
}
}  // namespace

void S00173(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00173", "SX_IR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m1 = map(1);
    const In vst(C00024), vxwd(C00022);
    for (int32_t i : set(1)) {
      // The divisor depends on i only.
      const double all = exports_of(vxwd, i);
      const double st = sum(3, [&](int32_t s) { return vst(s, i); });
      for (int32_t j : set(3)) {
        // Formed inside the j loop because it belongs to one commodity, while all and st stay the
        // same for a given i.
        const double x = sum(1, [&](int32_t s) { return vxwd(m1(j), i, s); });
        C00195(m1(j), i) = g.dive(vst(j, i) + x, all + st);
      }
    }
  });
}

void S00174(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00174", "SX_IR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m2 = map(2);
    const In vxwd(C00022);
    for (int32_t i : set(1)) {
      const float all = static_cast<float>(exports_of(vxwd, i));  // depends on i only
      for (int32_t j : set(4)) {
        const float x = sum(1, [&](int32_t s) { return vxwd(m2(j), i, s); });
        C00195(m2(j), i) = g.dive(x, all);
      }
    }
  });
}

// The divisor is the total of these same numerators, formed by S00170, so for each i the shares
// add up to 1, apart from rounding, if that total is not zero.
void S00175(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00175", "SM_IR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In viwdirall(C00191), viwdatot(C00192);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) C00196(j, i) = g.dive(viwdirall(j, i), viwdatot(i));
  });
}

// The divisor is formed once for each i, before the loop over j.
void S00176(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00176", "SW_IR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m1 = map(1);
    const In vst(C00024), vxwd(C00022);
    for (int32_t i : set(3)) {
      // For each s the flow total and the C00024 entry go to sumv as two separate terms. Together
      // they cover what the numerators below hold over set 1, so the shares over j add up to 1
      // when den is not zero. Numerators of 40 and 60 give den = 100 and shares of 0.4 and 0.6.
      const float den = sumv(1, [&](int32_t s) {
        const double inner = sum(1, [&](int32_t t) { return vxwd(m1(i), s, t); });
        return std::array<double, 2>{inner, vst(i, s)};
      });
      for (int32_t j : set(1)) {
        const double x = sum(1, [&](int32_t s) { return vxwd(m1(i), j, s); });
        C00197(m1(i), j) = g.dive(vst(i, j) + x, den);
      }
    }
  });
}

void S00177(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00177", "SW_IR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m2 = map(2);
    const In vxwd(C00022);
    for (int32_t i : set(4)) {
      // Sums over both partner indices for one commodity. The loop below keeps the middle index at
      // j, so its numerators are parts of this total.
      const float den = sum(1, [&](int32_t s) { return sum(1, [&](int32_t t) { return vxwd(m2(i), s, t); }); });
      for (int32_t j : set(1)) {
        const float x = sum(1, [&](int32_t s) { return vxwd(m2(i), j, s); });
        C00197(m2(i), j) = g.dive(x, den);
      }
    }
  });
}

namespace {
// World exports of all traded goods plus world transport supply, formed
// once per call of S00178 and S00179.
double world_exports() {
  // The views are opened here, so a call works from C00022 and C00024 alone and takes nothing from
  // C00154 or C00179. The C00024 sum covers set 3 only, the range of its first index.
  const In vxwd(C00022), vst(C00024);
  const double x = sum(2, [&](int32_t s) {
    return sum(1, [&](int32_t t) { return sum(1, [&](int32_t u) { return vxwd(s, t, u); }); });
  });
  const double st = sum(3, [&](int32_t s) { return sum(1, [&](int32_t t) { return vst(s, t); }); });
  return x + st;
}
}  // namespace

void S00178(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00178", "SW_I", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m1 = map(1);
    const In vxwd(C00022), vst(C00024);
    // Formed before the loop because it is the same for each commodity. S00179 calls the same
    // helper, so both parts of C00198 are measured against one total. With 40 in flows plus 10
    // from C00024 for one commodity and 150 for another, the total is 200 and the shares are 0.25
    // and 0.75.
    const float den = static_cast<float>(world_exports());
    for (int32_t i : set(3)) {
      const float x = sumv(1, [&](int32_t s) {
        const double inner = sum(1, [&](int32_t t) { return vxwd(m1(i), s, t); });
        return std::array<double, 2>{inner, vst(i, s)};
      });
      C00198(m1(i)) = g.dive(x, den);
    }
  });
}

void S00179(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00179", "SW_I", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m2 = map(2);
    const In vxwd(C00022);
    const float den = static_cast<float>(world_exports());
    for (int32_t i : set(4)) {
      // Set 4 commodities have no C00024 term in the numerator, although the shared divisor does
      // include C00024.
      const float x = sum(1, [&](int32_t s) { return sum(1, [&](int32_t t) { return vxwd(m2(i), s, t); }); });
      C00198(m2(i)) = g.dive(x, den);
    }
  });
}

// The assertions: where the IF coefficient is 0 the tested one must be 0;
// every failing element is reported.
void S00180(const FormulaArgs&, char FLAG, std::string& ERRMES) {
  assertion({"S00180", "QDINT is zero if VDFA_NT is zero"}, FLAG, ERRMES, [](Assertion& t) {
    const In vdfa(C00200), qdint(C00214);
    for (int32_t i : set(16))
      for (int32_t j : set(2))
        for (int32_t k : set(1))
          if (vdfa(i, j, k) == 0.0 && qdint(i, j, k) != 0.0 && !t.report({i, j, k}, {16, 2, 1})) return;
  });
}

void S00181(const FormulaArgs&, char FLAG, std::string& ERRMES) {
  assertion({"S00181", "QIINT is zero if VIFA_NT is zero"}, FLAG, ERRMES, [](Assertion& t) {
    const In vifa(C00201), qiint(C00215);
    for (int32_t i : set(16))
      for (int32_t j : set(2))
        for (int32_t k : set(1))
          if (vifa(i, j, k) == 0.0 && qiint(i, j, k) != 0.0 && !t.report({i, j, k}, {16, 2, 1})) return;
  });
}

// These arrays have two indices, without the set 2 index of the checks above, so the lists given
// to report have two entries as well.
void S00182(const FormulaArgs&, char FLAG, std::string& ERRMES) {
  assertion({"S00182", "QDCON is zero if VDPA_NT is zero"}, FLAG, ERRMES, [](Assertion& t) {
    const In vdpa(C00202), qdcon(C00216);
    for (int32_t i : set(16))
      for (int32_t j : set(1))
        if (vdpa(i, j) == 0.0 && qdcon(i, j) != 0.0 && !t.report({i, j}, {16, 1})) return;
  });
}

// Reads its two arrays and changes neither, as do the other three checks.
void S00183(const FormulaArgs&, char FLAG, std::string& ERRMES) {
  assertion({"S00183", "QICON is zero if VIPA_NT is zero"}, FLAG, ERRMES, [](Assertion& t) {
    const In vipa(C00203), qicon(C00217);
    for (int32_t i : set(16))
      for (int32_t j : set(1))
        if (vipa(i, j) == 0.0 && qicon(i, j) != 0.0 && !t.report({i, j}, {16, 1})) return;
  });
}

}  // namespace novek
