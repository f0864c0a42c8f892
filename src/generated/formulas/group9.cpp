// Group 9: one data statement, the range checks of 35 data coefficients,
// and 14 coefficients of the linear system (C00264 to C00277): value-added
// and intermediate flows and taxes scaled by EVSCALFACT.
#include <utility>

#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "storage/names.h"

namespace novek {

namespace fm {

// Fills the fourteen coefficients C00264 to C00277 after a run of range checks, one S routine to
// each coefficient. The routines read only arrays computed elsewhere and never each other's
// results, so their order among themselves does not affect the values. Most follow one pattern:
// sum flows over one or two sets, multiply by the region's C00185 and by 0.01, negate and store.
// The first two instead blend two sums with the weight C00055, and scaled_use carries the pattern
// for four of the intermediate-use coefficients.
extern const Block kGroup9[] = {
    action(),
    range_check(4),   range_check(5),   range_check(6),   range_check(7),   range_check(8),
    range_check(9),   range_check(10),  range_check(11),  range_check(12),  range_check(13),
    range_check(14),  range_check(15),  range_check(16),  range_check(17),  range_check(18),
    range_check(19),  range_check(20),  range_check(21),  range_check(22),  range_check(23),
    range_check(24),  range_check(106), range_check(113), range_check(200), range_check(201),
    range_check(202), range_check(203), range_check(204), range_check(205), range_check(206),
    range_check(207), range_check(214), range_check(215), range_check(216), range_check(217),
    formula(1396, S00219, "C00264"),
    formula(1398, S00220, "C00265"),
    formula(1400, S00221, "C00266"),
    formula(1402, S00222, "C00267"),
    formula(1404, S00223, "C00268"),
    formula(1406, S00224, "C00269"),
    formula(1408, S00225, "C00270"),
    formula(1410, S00226, "C00271"),
    formula(1412, S00227, "C00272"),
    formula(1414, S00228, "C00273"),
    formula(1416, S00229, "C00274"),
    formula(1418, S00230, "C00275"),
    formula(1420, S00231, "C00276"),
    formula(1422, S00232, "C00277"),
};
extern const size_t kGroup9Size = std::size(kGroup9);

}  // namespace fm

using namespace fm;
using gen::Guards;
using gen::store;

namespace {

constexpr Division plain = Division::none;
// The f suffix matters: the float nearest to 0.01 is widened to double and is slightly below the
// double 0.01. Dropping the suffix would shift the last digits of every scaled coefficient.
constexpr double k001 = 0.01f;  // the single-precision constant 0.01

}  // namespace

void S00219(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00219", "C00264", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5), m33 = map(33);
    const In c26(C00026), c65(C00065), c66(C00066);
    // w1 and w are complementary weights taken from one scalar, so they are read once, outside the
    // loops. At w = 0 only the set 6 sum counts, and at w = 1 only the set 25 sum with the c65 and
    // c66 terms.
    const double w1 = real(one_minus(C00055)), w = real(C00055);
    for (int32_t i : set(1))
      for (int32_t j : set(7)) {
        const double s6 = sum(6, [&](int32_t s) { return -c26(m5(s), j, i); });
        // The maps nest from the inside out: m33 takes an element of set 25 to one that m5
        // accepts, and m5 gives the first subscript of c26. Swapping them would select the wrong
        // rows.
        const double s25 = sum(25, [&](int32_t s) { return -c26(m5(m33(s)), j, i); });
        // All the terms are negative inside the brackets and the outer minus turns them positive.
        // With w = 0.25, flows of 8 and 4, and c65 = c66 = 1, the bracket is -6 - 1 - 0.25 - 0.25
        // = -7.5 and 7.5 is stored.
        C00264(j, i) = store(-(w1 * s6 + w * s25 - w * c65(j, i) - w * c66(j, i)));
      }
  });
}

void S00220(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00220", "C00265", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m6 = map(6), m20 = map(20);
    const In c26(C00026);
    const double w1 = real(one_minus(C00055)), w = real(C00055);
    for (int32_t i : set(1))
      for (int32_t j : set(7)) {
        const double s2 = sum(2, [&](int32_t s) { return -c26(m6(s), j, i); });
        const double s18 = sum(18, [&](int32_t s) { return -c26(m6(m20(s)), j, i); });
        // The same blend as in S00219 but with no c65 or c66 terms. With w = 0.25 and flows of 8
        // and 4 the result is 0.75 x 8 + 0.25 x 4 = 7.
        C00265(j, i) = store(-(w1 * s2 + w * s18));
      }
  });
}

// The scaled total of taxes, depreciation and income of each region.
void S00221(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00221", "C00266", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5), m7 = map(7);
    const In ptax(C00049), etax(C00047), iftax(C00045), dftax(C00044), iptax(C00042), dptax(C00041),
        igtax(C00039), dgtax(C00038), xtaxd(C00051), mtax(C00053), voa(C00027), vdep(C00019), incev(C00168),
        evs(C00185);
    for (int32_t i : set(1)) {
      const double s1 = sum(9, [&](int32_t s) { return -ptax(s, i); });
      const double s2 = sum(7, [&](int32_t s) { return sum(6, [&](int32_t t) { return -etax(t, s, i); }); });
      const double s3 = sum(7, [&](int32_t s) { return sum(2, [&](int32_t t) { return -iftax(t, s, i); }); });
      const double s4 = sum(7, [&](int32_t s) { return sum(2, [&](int32_t t) { return -dftax(t, s, i); }); });
      const double s5 = sum(2, [&](int32_t s) { return -iptax(s, i); });
      const double s6 = sum(2, [&](int32_t s) { return -dptax(s, i); });
      const double s7 = sum(2, [&](int32_t s) { return -igtax(s, i); });
      const double s8 = sum(2, [&](int32_t s) { return -dgtax(s, i); });
      // The region i is the second subscript of xtaxd but the third of mtax in the next line, and
      // the sum runs over the remaining region subscript in each case.
      const double s9 = sum(2, [&](int32_t s) { return sum(1, [&](int32_t t) { return -xtaxd(s, i, t); }); });
      const double s10 = sum(2, [&](int32_t s) { return sum(1, [&](int32_t t) { return -mtax(s, t, i); }); });
      // voa needs m7 on top of m5, whereas c26 in S00219 takes the result of m5 directly.
      const double s11 = sum(6, [&](int32_t s) { return -voa(m7(m5(s)), i); });
      // The eleven sums are already negated and vdep is added with a plus sign, so after the final
      // minus it reduces the result.
      const double total = s1 + s2 + s3 + s4 + s5 + s6 + s7 + s8 + s9 + s10 + s11 + vdep(i);
      // incev is multiplied by 0.01 but not by evs. With evs = 2, taxes and income of 300, vdep =
      // 50 and incev = 100, total is -250, the bracket is -5 + 1 = -4 and 4 is stored.
      C00266(i) = store(-(evs(i) * k001 * total + incev(i) * k001));
    }
  });
}

void S00222(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00222", "C00267", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m6 = map(6);
    const In c26(C00026), evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) {
        // Here j picks the row of c26 and the sum runs over set 7. S00223 sums the rows for each
        // element of set 7, and S00224 sums both ways. Adding C00267 or C00268 over j therefore
        // gives C00269, apart from rounding.
        const double s7 = sum(7, [&](int32_t s) { return c26(m6(j), s, i); });
        C00267(j, i) = store(-(evs(i) * k001 * s7));
      }
  });
}

void S00223(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00223", "C00268", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m6 = map(6);
    const In c26(C00026), evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(7)) {
        const double s2 = sum(2, [&](int32_t s) { return c26(m6(s), j, i); });
        C00268(j, i) = store(-(evs(i) * k001 * s2));
      }
  });
}

void S00224(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00224", "C00269", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m6 = map(6);
    const In c26(C00026), evs(C00185);
    for (int32_t i : set(1)) {
      const double s = sum(7, [&](int32_t s) { return sum(2, [&](int32_t t) { return c26(m6(t), s, i); }); });
      C00269(i) = store(-(evs(i) * k001 * s));
    }
  });
}

// -(EVSCALFACT x 0.01 x the intermediate use VIFA + VDFA summed over the
// elements of set k taken into set 2 by `into`), for each j of set 7.
template <class W, class Into>
void scaled_use(W& w, int32_t k, Into into) {
  // k is the number of the set to sum over, not a count, and into must turn each of its elements
  // into a valid first subscript of vifa and vdfa. The two have to be changed together.
  const In vifa(C00015), vdfa(C00014), evs(C00185);
  for (int32_t i : set(1))
    for (int32_t j : set(7)) {
      // sum2 takes both flows of an element as a pair. Inside the lambda s is the index and hides
      // the total of the same name.
      const double s = sum2(k, [&](int32_t s) { return std::pair{vifa(into(s), j, i), vdfa(into(s), j, i)}; });
      w(j, i) = store(-(evs(i) * k001 * s));
    }
}

void S00225(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00225", "C00270", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m16 = map(16);
    scaled_use(C00270, 16, [=](int32_t s) { return m16(s); });
  });
}

void S00226(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00226", "C00271", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m16 = map(16), m21 = map(21);
    // Set 19 reaches the flows in two steps, m21 first and then m16, while S00225 starts from set
    // 16 and needs only m16.
    scaled_use(C00271, 19, [=](int32_t s) { return m16(m21(s)); });
  });
}

void S00227(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00227", "C00272", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m28 = map(28);
    scaled_use(C00272, 23, [=](int32_t s) { return m28(s); });
  });
}

void S00228(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00228", "C00273", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vifa(C00015), vdfa(C00014), evs(C00185);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) {
        // Here j is the first subscript and the users in set 7 are summed, the opposite of
        // scaled_use, so that template does not fit.
        const double s = sum2(7, [&](int32_t s) { return std::pair{vifa(j, s, i), vdfa(j, s, i)}; });
        C00273(j, i) = store(-(evs(i) * k001 * s));
      }
  });
}

void S00229(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00229", "C00274", plain}, F, FLAG, ERRMES, [](Guards&) {
    // Set 2 already indexes the flows directly, so the mapping is the identity. Adding C00273 over
    // set 2, or C00274 over set 7, gives C00275 apart from rounding.
    scaled_use(C00274, 2, [](int32_t s) { return s; });
  });
}

void S00230(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00230", "C00275", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vifa(C00015), vdfa(C00014), evs(C00185);
    for (int32_t i : set(1)) {
      const double s = sum(7, [&](int32_t s) {
        return sum2(2, [&](int32_t t) { return std::pair{vifa(t, s, i), vdfa(t, s, i)}; });
      });
      C00275(i) = store(-(evs(i) * k001 * s));
    }
  });
}

void S00231(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00231", "C00276", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m9 = map(9);
    const In voa(C00027), evs(C00185);
    // The scale and the minus sign are applied to each term before summing, while S00232 applies
    // them once to the finished sum. In exact arithmetic both give the same value: flows of 10 and
    // 20 with evs = 1 give -0.3. Their rounding can differ, so merging the two could change the
    // last digits.
    for (int32_t i : set(1)) C00276(i) = store(sum(7, [&](int32_t s) { return -(evs(i) * k001 * voa(m9(s), i)); }));
  });
}

void S00232(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00232", "C00277", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m9 = map(9);
    const In voa(C00027), evs(C00185);
    for (int32_t i : set(1)) {
      const double s = sum(7, [&](int32_t s) { return voa(m9(s), i); });
      C00277(i) = store(-(evs(i) * k001 * s));
    }
  });
}

}  // namespace novek
