// Group 5: the energy-composite demand parameters (EP to EPENEN),
// investment ratios, import and transport-margin shares (MSHRS to
// TRNSHR), the regional spending shares, taxes and the utility
// parameters (XSHRPRIV to UTILPRIV).
#include <algorithm>
#include <cmath>
#include <vector>

#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "storage/names.h"

namespace novek {

namespace fm {

// The entries continue the statement order of group 4, and the order again carries the data: the
// composite parameters read ALPHA, APE and EY in their second forms, the margin shares read the
// totals of S00087 to S00091 and S00096, and the utility parameters read the spending shares of
// S00102 to S00104. Several coefficients have two entries in a row, where the first sets a general
// value and the second replaces it wholly or where a condition holds; VTFSD_MSH instead splits its
// elements between two conditions. The last routine is entered through initial, not formula.
extern const Block kGroup5[] = {
    formula(438, S00072, "EP"),
    formula(439, S00073, "EP"),
    formula(441, S00074, "APEEN"),
    formula(443, S00075, "APEENEN"),
    formula(445, S00076, "EYEN"),
    formula(447, S00077, "EPEN"),
    formula(448, S00078, "EPEN"),
    formula(450, S00079, "EPNE"),
    formula(451, S00080, "EPNE"),
    formula(453, S00081, "EPENEN"),
    formula(454, S00082, "EPENEN"),
    formula(493, S00083, "REGINV"),
    action(),
    formula(504, S00084, "INVKERATIO"),
    formula(507, S00085, "GRNETRATIO"),
    action(),
    action(),
    action(),
    formula(534, S00086, "MSHRS"),
    action(),
    formula(553, S00087, "VTFSD"),
    formula(555, S00088, "VTMPROV"),
    formula(557, S00089, "VTRPROV"),
    formula(559, S00090, "VT"),
    formula(562, S00091, "VTMUSE"),
    formula(564, S00092, "VTMUSESHR"),
    formula(565, S00093, "VTMUSESHR"),
    formula(568, S00094, "VTSUPPSHR"),
    formula(569, S00095, "VTSUPPSHR"),
    formula(572, S00096, "VTUSE"),
    formula(574, S00097, "VTFSD_MSH"),
    formula(575, S00098, "VTFSD_MSH"),
    formula(580, S00099, "VIWSCOST"),
    formula(583, S00100, "FOBSHR"),
    formula(585, S00101, "TRNSHR"),
    formula(589, S00102, "XSHRPRIV"),
    formula(591, S00103, "XSHRGOV"),
    formula(593, S00104, "XSHRSAVE"),
    formula(600, S00105, "TINC"),
    formula(603, S00106, "REVSHR"),
    action(),
    formula(609, S00107, "FY"),
    formula(613, S00108, "INDTAX"),
    action(),
    formula(633, S00109, "UTILELAS"),
    formula(635, S00110, "DPARPRIV"),
    formula(637, S00111, "DPARGOV"),
    formula(639, S00112, "DPARSAVE"),
    initial(641, S00113, "UTILPRIV"),
    action(),
};
// The count is taken from the array type, so it must stay below the table and follows any change
// to it.
extern const size_t kGroup5Size = std::size(kGroup5);

}  // namespace fm

using namespace fm;
using gen::Guards;
using gen::store;

namespace {

// Routines tagged plain take no named Guards and do not divide; a quotient added to one of them
// needs the other tag and a named parameter.
constexpr Division plain = Division::none, divides = Division::divides;

// The conditions of the loops compare the single-precision value with 0.0;
// a NaN compares as equal to it.
bool nonzero(float x) { return !gen::zero_like(x); }
// std::isgreater yields false for a NaN without raising the invalid-operation flag that a plain >
// may raise.
bool positive(float x) { return std::isgreater(x, 0.0f); }

// SUM(s in set 18 by map 20: ALPHA(map20(s), i) * CONSHR(map20(s), i)).
double alpha_share18(int32_t i) {
  const Map m20 = map(20);
  const In alpha(C00087), conshr(C00082);
  // The result covers set 18 only. Callers subtract it together with the term for the composite,
  // which stands in for set 16, and it must be formed after S00068 has written ALPHA.
  return sum(18, [&](int32_t s) { return alpha(m20(s), i) * conshr(m20(s), i); });
}

}  // namespace

void S00072(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00072", "EP", plain}, F, FLAG, ERRMES, [](Guards&) {
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        for (int32_t k : set(2)) C00090(k, j, i) = 0.0f;
  });
}

void S00073(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00073", "EP", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In ape(C00088), ey(C00089), conshr(C00082);
    // The formula is that of S00061, run again because S00069 to S00071 have since replaced APE
    // and EY. The first index selects the EY value, the second the share.
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        for (int32_t k : set(2)) C00090(k, j, i) = store((ape(k, j, i) - ey(k, i)) * conshr(j, i));
  });
}

void S00074(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00074", "APEEN", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m20 = map(20);
    const In alpha(C00087), alphaen(C00095), conshren(C00097);
    for (int32_t i : set(1)) {
      const double s18 = alpha_share18(i);
      // The APE rule for an element of set 18 against the composite, with the composite treated as
      // one more element of share C00097. With ALPHA = 0.4 and share 0.8 for a single element,
      // ALPHAEN = 0.7 and CONSHREN = 0.2, the result is 0.4 + 0.7 - 0.32 - 0.14 = 0.64.
      for (int32_t j : set(18))
        C00099(j, i) = store(alpha(m20(j), i) + alphaen(i) - s18 - alphaen(i) * conshren(i));
    }
  });
}

void S00075(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00075", "APEENEN", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In alphaen(C00095), conshren(C00097);
    for (int32_t i : set(1)) {
      const double s18 = alpha_share18(i);
      // The own-element term, as on the diagonal of APE, and the only division here. With the same
      // numbers q = 0.7 / 0.2 = 3.5, and the result is 1.4 - 0.32 - 0.14 - 3.5 = -2.56.
      const double q = g.divd(alphaen(i), conshren(i));
      C00100(i) = store(alphaen(i) * 2.0 - s18 - alphaen(i) * conshren(i) - q);
    }
  });
}

void S00076(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00076", "EYEN", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m20 = map(20);
    const In alpha(C00087), alphaen(C00095), incparen(C00096), conshren(C00097), c83(C00083), conshr(C00082);
    for (int32_t i : set(1)) {
      const double sn = sum(18, [&](int32_t s) { return alpha(m20(s), i) * (c83(m20(s), i) * conshr(m20(s), i)); });
      const double sd = sum(18, [&](int32_t s) { return c83(m20(s), i) * conshr(m20(s), i); });
      // The sum is reduced to single precision before the guarded division. Unlike D in S00071 it
      // has no C00055 weights: set 16 enters through the composite alone, at full weight.
      const double r = g.divd(1.0f, static_cast<float>(incparen(i) * conshren(i) + sd));
      const double s18 = alpha_share18(i);
      // The EY rule applied to the composite. With the numbers of S00074 and with C00083 and
      // INCPAREN at 1, the divisor is 0.2 + 0.8 = 1, and the result is (0.3 + 0.32 + 0.14) + 0.7 -
      // 0.32 - 0.14 = 1.
      C00101(i) = store(((1.0 - alphaen(i)) * incparen(i) + sn + incparen(i) * conshren(i) * alphaen(i)) * r +
                        alphaen(i) - s18 - conshren(i) * alphaen(i));
    }
  });
}

void S00077(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00077", "EPEN", plain}, F, FLAG, ERRMES, [](Guards&) {
    for (int32_t i : set(1))
      for (int32_t j : set(18)) C00102(j, i) = 0.0f;
  });
}

void S00078(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00078", "EPEN", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m20 = map(20);
    const In apeen(C00099), eyen(C00101), conshr(C00082);
    for (int32_t i : set(1))
      for (int32_t j : set(18)) C00102(j, i) = store((apeen(j, i) - eyen(i)) * conshr(m20(j), i));
  });
}

void S00079(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00079", "EPNE", plain}, F, FLAG, ERRMES, [](Guards&) {
    for (int32_t i : set(1))
      for (int32_t j : set(18)) C00103(j, i) = 0.0f;
  });
}

void S00080(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00080", "EPNE", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m20 = map(20);
    const In apeen(C00099), ey(C00089), conshren(C00097);
    for (int32_t i : set(1))
      for (int32_t j : set(18)) C00103(j, i) = store((apeen(j, i) - ey(m20(j), i)) * conshren(i));
  });
}

void S00081(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00081", "EPENEN", plain}, F, FLAG, ERRMES, [](Guards&) {
    for (int32_t i : set(1)) C00104(i) = 0.0f;
  });
}

void S00082(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00082", "EPENEN", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In apeenen(C00100), eyen(C00101), conshren(C00097);
    // With the earlier numbers this is (-2.56 - 1) x 0.2 = -0.712. Together with the -0.288 of
    // EPEN it makes -1, the negative of EYEN, which holds whenever the shares of set 18 and
    // CONSHREN add up to 1. This is a handy check after a change to these formulas.
    for (int32_t i : set(1)) C00104(i) = store((apeenen(i) - eyen(i)) * conshren(i));
  });
}

void S00083(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00083", "REGINV", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m4 = map(4), m9 = map(9);
    const In voa(C00027);
    // Set 5 reaches the first index of C00027 through map 4 and then map 9; the order of the two
    // cannot be exchanged.
    for (int32_t i : set(1)) C00105(i) = store(sum(5, [&](int32_t s) { return voa(m9(m4(s)), i); }));
  });
}

void S00084(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00084", "INVKERATIO", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In reginv(C00105), netinv(C00030), vkb(C00106);
    // The quotients from here on mostly use g.dive, while the demand parameters above use g.divd.
    // They are separate members of Guards, so keep the one that a formula has.
    for (int32_t i : set(1)) C00107(i) = g.dive(reginv(i), netinv(i) + vkb(i));
  });
}

void S00085(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00085", "GRNETRATIO", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m5 = map(5), m7 = map(7), m12 = map(12);
    const In voa(C00027), vdep(C00019);
    for (int32_t i : set(1)) {
      const float kb = sum(12, [&](int32_t s) { return voa(m7(m5(m12(s))), i); });
      // The ratio of the value before C00019 is taken off to the value after it: 100 with 20 taken
      // off gives 100 / 80 = 1.25. The divisor is zero when the two amounts are equal.
      C00108(i) = g.dive(kb, kb - vdep(i));
    }
  });
}

void S00086(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00086", "MSHRS", divides}, F, FLAG, ERRMES, [](Guards& g) {
    // The totals over the exporters do not depend on j: formed once per i.
    const In vims(C00020);
    // The size is held at zero or above, because a negative int converted to size_t would ask for
    // an enormous vector.
    std::vector<float> total(static_cast<size_t>(std::max(0, SSZ(2))));
    for (int32_t i : set(1)) {
      // The vector is refilled for each i before the loop over j reads it. Set elements count from
      // 1 and the vector from 0, hence k - 1.
      for (int32_t k : set(2)) total[static_cast<size_t>(k - 1)] = sum(1, [&](int32_t s) { return vims(k, s, i); });
      for (int32_t j : set(1))
        for (int32_t k : set(2)) C00112(k, j, i) = g.dive(vims(k, j, i), total[static_cast<size_t>(k - 1)]);
    }
  });
}

void S00087(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00087", "VTFSD", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vtmfsd(C00113);
    // Adds the margins of set 3 for one route. The result decides between S00097 and S00098 and is
    // also a cost component in S00099.
    for (int32_t i : set(1))
      for (int32_t j : set(1))
        for (int32_t k : set(2)) C00114(k, j, i) = store(sum(3, [&](int32_t s) { return vtmfsd(s, k, j, i); }));
  });
}

void S00088(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00088", "VTMPROV", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vst(C00024);
    // The total over regions for each margin; S00089 sums the same array the other way, over
    // margins for each region, and S00090 over both.
    for (int32_t i : set(3)) C00115(i) = store(sum(1, [&](int32_t s) { return vst(i, s); }));
  });
}

void S00089(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00089", "VTRPROV", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vst(C00024);
    for (int32_t i : set(1)) C00116(i) = store(sum(3, [&](int32_t s) { return vst(s, i); }));
  });
}

void S00090(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00090", "VT", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vst(C00024);
    C00117 = store(sum(1, [&](int32_t s) { return sum(3, [&](int32_t t) { return vst(t, s); }); }));
  });
}

void S00091(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00091", "VTMUSE", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vtmfsd(C00113);
    for (int32_t i : set(3))
      C00118(i) = store(sum(1, [&](int32_t s) {
        // Only the margin index stays free. This total is both the divisor in S00093 and the test
        // for whether that routine writes the margin at all.
        return sum(1, [&](int32_t t) { return sum(2, [&](int32_t u) { return vtmfsd(i, u, t, s); }); });
      }));
  });
}

void S00092(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00092", "VTMUSESHR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In vtfsd(C00114);
    const float vt = C00117;
    // The value does not depend on the margin l: each margin gets the share of the route in the
    // total. It is a starting value that S00093 replaces for the margins in use, so this routine
    // must run first.
    for (int32_t i : set(1))
      for (int32_t j : set(1))
        for (int32_t k : set(2))
          for (int32_t l : set(3)) C00119(l, k, j, i) = g.dive(vtfsd(k, j, i), vt);
  });
}

// Only margins that are used somewhere.
void S00093(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00093", "VTMUSESHR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In vtmfsd(C00113), vtmuse(C00118);
    for (int32_t i : set(3)) {
      // Skipping leaves the value of S00092 in place for the whole margin and avoids a division by
      // zero. A NaN total is skipped as well.
      if (!nonzero(C00118(i))) continue;
      for (int32_t j : set(2))
        for (int32_t k : set(1))
          for (int32_t l : set(1)) C00119(i, j, k, l) = g.dive(vtmfsd(i, j, k, l), vtmuse(i));
    }
  });
}

void S00094(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00094", "VTSUPPSHR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In vtrprov(C00116);
    const float vt = C00117;
    for (int32_t i : set(1))
      for (int32_t j : set(3)) C00120(j, i) = g.dive(vtrprov(i), vt);
  });
}

// Only margins that are provided somewhere.
void S00095(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00095", "VTSUPPSHR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In vst(C00024), vtmprov(C00115);
    for (int32_t i : set(3)) {
      // For a margin with provision of 60 and 40 in two regions the shares become 0.6 and 0.4. A
      // margin with a zero total keeps the shares from S00094.
      if (!nonzero(C00115(i))) continue;
      for (int32_t j : set(1)) C00120(i, j) = g.dive(vst(i, j), vtmprov(i));
    }
  });
}

void S00096(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00096", "VTUSE", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vtmfsd(C00113);
    // The grand total over all four indices, held in a scalar. It equals the sum of C00118 over
    // set 3 apart from rounding, so the shares in S00098 add up to 1.
    C00121 = store(sum(1, [&](int32_t s) {
      return sum(1, [&](int32_t t) {
        return sum(2, [&](int32_t u) { return sum(3, [&](int32_t v) { return vtmfsd(v, u, t, s); }); });
      });
    }));
  });
}

// Where the route carries margins.
void S00097(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00097", "VTFSD_MSH", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In vtmfsd(C00113), vtfsd(C00114);
    for (int32_t i : set(3))
      for (int32_t j : set(2))
        for (int32_t k : set(1))
          for (int32_t l : set(1))
            if (positive(C00114(j, k, l))) C00122(i, j, k, l) = g.dive(vtmfsd(i, j, k, l), vtfsd(j, k, l));
  });
}

// Where the route carries none: the world shares of the margins.
void S00098(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00098", "VTFSD_MSH", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In vtmuse(C00118);
    const float vtuse = C00121;
    for (int32_t i : set(3))
      for (int32_t j : set(2))
        for (int32_t k : set(1))
          for (int32_t l : set(1))
            if (gen::zero_like(C00114(j, k, l))) C00122(i, j, k, l) = g.dive(vtmuse(i), vtuse);
  });
}

void S00099(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00099", "VIWSCOST", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vtfsd(C00114), vxwd(C00022);
    // The sum of the two parts that S00100 and S00101 divide by it, which is why it has to be
    // stored before either of them runs.
    for (int32_t i : set(1))
      for (int32_t j : set(1))
        for (int32_t k : set(2)) C00123(k, j, i) = store(vtfsd(k, j, i) + vxwd(k, j, i));
  });
}

// A share of the cost of imports at world prices.
template <class W>
void cif_share(W& w, const RealArray& part, Guards& g) {
  const In x(part), cost(C00123);
  for (int32_t i : set(1))
    for (int32_t j : set(1))
      for (int32_t k : set(2)) w(k, j, i) = g.divd(x(k, j, i), cost(k, j, i));
}

void S00100(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00100", "FOBSHR", divides}, F, FLAG, ERRMES, [](Guards& g) { cif_share(C00124, C00022, g); });
}

void S00101(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00101", "TRNSHR", divides}, F, FLAG, ERRMES, [](Guards& g) { cif_share(C00125, C00114, g); });
}

// A share of regional income.
template <class W>
void income_share(W& w, const RealArray& part, Guards& g) {
  const In x(part), income(C00036);
  // One divisor serves all three spending shares, so they add up to 1 only when the three parts
  // make up C00036 in full.
  for (int32_t i : set(1)) w(i) = g.dive(x(i), income(i));
}

void S00102(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00102", "XSHRPRIV", divides}, F, FLAG, ERRMES, [](Guards& g) { income_share(C00126, C00035, g); });
}

void S00103(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00103", "XSHRGOV", divides}, F, FLAG, ERRMES, [](Guards& g) { income_share(C00127, C00033, g); });
}

void S00104(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00104", "XSHRSAVE", divides}, F, FLAG, ERRMES, [](Guards& g) { income_share(C00128, C00003, g); });
}

void S00105(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00105", "TINC", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5), m7 = map(7);
    const In ptax(C00049);
    // Set 6 is carried through map 5 and then map 7 to the index of C00049; S00107 uses the same
    // chain for C00029.
    for (int32_t i : set(1)) C00129(i) = store(sum(6, [&](int32_t s) { return ptax(m7(m5(s)), i); }));
  });
}

void S00106(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00106", "REVSHR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    // The totals over the industries do not depend on j: formed once per i.
    const In vfm(C00016);
    std::vector<float> total(static_cast<size_t>(std::max(0, SSZ(6))));
    for (int32_t i : set(1)) {
      // One total for each k, taken over set 7 and renewed for each i, in the same way as the
      // totals in S00086. The vector has the size of set 6 because it is indexed by k - 1.
      for (int32_t k : set(6)) total[static_cast<size_t>(k - 1)] = sum(7, [&](int32_t s) { return vfm(k, s, i); });
      for (int32_t j : set(7))
        for (int32_t k : set(6)) C00130(k, j, i) = g.dive(vfm(k, j, i), total[static_cast<size_t>(k - 1)]);
    }
  });
}

void S00107(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00107", "FY", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5), m7 = map(7);
    const In vom(C00029), vdep(C00019);
    for (int32_t i : set(1)) {
      // Inside the lambda, s is the element of set 6 and hides the double of the same name that is
      // being initialised.
      const double s = sum(6, [&](int32_t s) { return vom(m7(m5(s)), i); });
      C00132(i) = store(s - vdep(i));
    }
  });
}

void S00108(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00108", "INDTAX", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In tgc(C00040), tpc(C00043), tiu(C00046), tfu(C00048), tout(C00050), tex(C00052), tim(C00054);
    // A plain sum of seven regional totals, so each of them must be up to date before this
    // statement.
    for (int32_t i : set(1)) C00133(i) = store(tgc(i) + tpc(i) + tiu(i) + tfu(i) + tout(i) + tex(i) + tim(i));
  });
}

void S00109(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00109", "UTILELAS", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In xpriv(C00126), uelas(C00084), xgov(C00127), xsave(C00128), dparsum(C00134);
    // Only the private share is weighted by its elasticity C00084; the other two enter with weight
    // 1. With shares of 0.6, 0.2 and 0.2, C00084 = 2 and C00134 = 1 the result is 1.2 + 0.2 + 0.2
    // = 1.6.
    for (int32_t i : set(1)) C00135(i) = g.dive(xpriv(i) * uelas(i) + xgov(i) + xsave(i), dparsum(i));
  });
}

void S00110(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00110", "DPARPRIV", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In xpriv(C00126), uelas(C00084), utilelas(C00135);
    // The private numerator keeps its factor C00084, so it cannot go through distribution() like
    // the other two. With the numbers of S00109 it is 1.2 / 1.6 = 0.75.
    for (int32_t i : set(1)) C00136(i) = g.dive(xpriv(i) * uelas(i), utilelas(i));
  });
}

// A share of income divided by the utility elasticity.
template <class W>
void distribution(W& w, const RealArray& share, Guards& g) {
  const In x(share), utilelas(C00135);
  // Gives 0.2 / 1.6 = 0.125 for each of the other two shares in that example. The three parameters
  // then add up to 0.75 + 0.125 + 0.125 = 1, which is C00134 again; this holds only if C00135 is
  // not changed between S00110 and S00112.
  for (int32_t i : set(1)) w(i) = g.dive(x(i), utilelas(i));
}

void S00111(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00111", "DPARGOV", divides}, F, FLAG, ERRMES, [](Guards& g) { distribution(C00137, C00127, g); });
}

void S00112(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00112", "DPARSAVE", divides}, F, FLAG, ERRMES, [](Guards& g) { distribution(C00138, C00128, g); });
}

void S00113(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00113", "UTILPRIV", plain}, F, FLAG, ERRMES, [](Guards&) {
    // Sets the level to 1 for each region and reads no other coefficient, so it does not depend on
    // the formulas before it.
    for (int32_t i : set(1)) C00139(i) = 1.0f;
  });
}

}  // namespace novek
