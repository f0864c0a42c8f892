// Group 11: the last 39 coefficients of the linear system (C00328 to
// C00366): transport margins on trade routes weighted by the route's
// transport share (TRNSHR) and its import share, tariff or value, the use
// shares of the margins, and the scaled margin flows.
#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "storage/names.h"

namespace novek {

namespace fm {

// Fills the coefficients C00328 to C00366, each from its own routine, which the table pairs with a
// formula number and the coefficient's name. A routine hands run a lambda that loops over the
// target's sets and passes each finished value through store. Many routines share the element
// product Route and differ in the weight, the sign and the helper that decides which indices are
// summed away; the last eight work on the margin flow C00113. No routine reads a coefficient that
// another one in this table writes, so the values do not depend on the order of the entries among
// themselves.
extern const Block kGroup11[] = {
    formula(1524, S00283, "C00328"), formula(1526, S00284, "C00329"), formula(1528, S00285, "C00330"),
    formula(1530, S00286, "C00331"), formula(1532, S00287, "C00332"), formula(1534, S00288, "C00333"),
    formula(1536, S00289, "C00334"), formula(1538, S00290, "C00335"), formula(1540, S00291, "C00336"),
    formula(1542, S00292, "C00337"), formula(1544, S00293, "C00338"), formula(1546, S00294, "C00339"),
    formula(1548, S00295, "C00340"), formula(1550, S00296, "C00341"), formula(1552, S00297, "C00342"),
    formula(1554, S00298, "C00343"), formula(1556, S00299, "C00344"), formula(1558, S00300, "C00345"),
    formula(1560, S00301, "C00346"), formula(1562, S00302, "C00347"), formula(1564, S00303, "C00348"),
    formula(1566, S00304, "C00349"), formula(1568, S00305, "C00350"), formula(1570, S00306, "C00351"),
    formula(1572, S00307, "C00352"), formula(1574, S00308, "C00353"), formula(1576, S00309, "C00354"),
    formula(1578, S00310, "C00355"), formula(1580, S00311, "C00356"), formula(1582, S00312, "C00357"),
    formula(1584, S00313, "C00358"), formula(1586, S00314, "C00359"), formula(1588, S00315, "C00360"),
    formula(1590, S00316, "C00361"), formula(1592, S00317, "C00362"), formula(1594, S00318, "C00363"),
    formula(1596, S00319, "C00364"), formula(1598, S00320, "C00365"), formula(1600, S00321, "C00366"),
};
// Counted from the initialiser, so a new row needs no second edit. extern gives the table and its
// size external linkage, which a const at namespace scope does not have by default.
extern const size_t kGroup11Size = std::size(kGroup11);

}  // namespace fm

using namespace fm;
using gen::Guards;
using gen::store;

namespace {

// Passed by every routine of this table, since none of their formulas divides; the Guards argument
// of their lambdas stays unnamed for that reason.
constexpr Division plain = Division::none;
// A double that keeps the float's value, about 0.00999999978, so 100 x k001 is 0.999999978 and not
// 1. Writing 0.01 as a double would shift the scaled results from about the eighth significant
// digit on.
constexpr double k001 = 0.01f;  // the single-precision constant 0.01

// The margin k on the route of commodity t from region s to region i,
// weighted: TRNSHR(t, s, i) x W(t, s, i) x VTFSD_MSH(k, t, s, i), with the
// sign given.
struct Route {
  // The weight has to be indexed (good, exporter, importer) like C00125; C00122 takes the margin
  // in front of these three. The constructor sets w, while the other two are the same for every
  // Route.
  In trnshr{C00125}, w, msh{C00122};
  double sign;
  Route(const RealArray& weight, double sg) : w(weight), sign(sg) {}
  double operator()(int32_t k, int32_t t, int32_t s, int32_t i) const {
    const double v = trnshr(t, s, i) * w(t, s, i) * msh(k, t, s, i);
    // The field's size has no effect, just whether it is below zero: 0.2 x 50 x 0.5 gives 5 for a
    // sign of 1 and -5 for a sign of -1, and a sign of 2 would still give 5.
    return sign < 0 ? -v : v;
  }
};

// C(k, j, i) = SUM(s in set 1: route(k, j, s, i)) over set 3 x set 2 x set 1.
template <class W>
void by_margin_good_region(W& c, const Route& r) {
  // Each element is a fresh sum over the exporters s, so nothing has to be cleared first and the
  // loop order does not change the values. store is applied once, to the finished sum and not to
  // its terms.
  for (int32_t i : set(1))
    for (int32_t j : set(2))
      for (int32_t k : set(3)) c(k, j, i) = store(sum(1, [&](int32_t s) { return r(k, j, s, i); }));
}

// C(j, i) = SUM(s in set 1: SUM(t in set 2: route(j, t, s, i))) over set 3 x
// set 1 (by margin and importer).
template <class W>
void by_margin_importer(W& c, const Route& r) {
  // Here j is the margin and t the good, the reverse of by_good_importer. The goods are added up
  // within one exporter before the exporters are added; another nesting could change the last
  // digits.
  for (int32_t i : set(1))
    for (int32_t j : set(3))
      c(j, i) = store(sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return r(j, t, s, i); }); }));
}

// C(j, i) = SUM(s in set 1: SUM(t in set 3: route(t, j, s, i))) over set 2 x
// set 1 (by good and importer).
template <class W>
void by_good_importer(W& c, const Route& r) {
  // The good j goes second into r and the summed margin t first. With trnshr x w = 10 on one route
  // and margin shares of 0.3 and 0.7, that route adds 3 + 7 = 10 to C(j, i).
  for (int32_t i : set(1))
    for (int32_t j : set(2))
      c(j, i) = store(sum(1, [&](int32_t s) { return sum(3, [&](int32_t t) { return r(t, j, s, i); }); }));
}

// C(j, i) = SUM(s in set 2: SUM(t in set 3: route(t, s, j, i))) over set 1 x
// set 1 (by exporter and importer).
template <class W>
void by_route(W& c, const Route& r) {
  // Unlike in the helpers above, s runs over goods; the exporter is j. Both loops run over set 1,
  // so exchanging j and i in the call of r would compile and stay in range but give the transposed
  // matrix.
  for (int32_t i : set(1))
    for (int32_t j : set(1))
      c(j, i) = store(sum(2, [&](int32_t s) { return sum(3, [&](int32_t t) { return r(t, s, j, i); }); }));
}

// C(i) = SUM(s in set 1: SUM(t in set 2: SUM(u in set 3: route(u, t, s, i)))).
template <class W>
void by_importer(W& c, const Route& r) {
  // Up to rounding this equals the sum over j of by_margin_importer, by_good_importer or by_route
  // for the same weight and sign, although it is computed anew and reads none of their results.
  for (int32_t i : set(1))
    c(i) = store(sum(1, [&](int32_t s) {
      return sum(2, [&](int32_t t) { return sum(3, [&](int32_t u) { return r(u, t, s, i); }); });
    }));
}

// C(k, j, i) = SUM(s in set 3: route(s, k, j, i)) over set 2 x set 1 x set 1.
template <class W>
void by_good_route(W& c, const Route& r) {
  // The product trnshr x w is the same for each term of this sum, so the element is that product
  // times the total of the margin shares, up to rounding.
  for (int32_t i : set(1))
    for (int32_t j : set(1))
      for (int32_t k : set(2)) c(k, j, i) = store(sum(3, [&](int32_t s) { return r(s, k, j, i); }));
}

// -(VTMFSD(k, t, s, i) x EVSCALFACT(i) x 0.01) for the sums of S00314 to S00317.
struct ScaledMargin {
  In evs{C00185}, q{C00113};
  // The factor is applied to each flow before the summing: with evs = 2 and flows of 30 and 50 the
  // terms are about -0.6 and -1, and their sum is -1.6.
  double operator()(int32_t k, int32_t t, int32_t s, int32_t i) const { return -(evs(i) * k001 * q(k, t, s, i)); }
};

}  // namespace

// The minus on each term and the one inside store cancel, so the element is evs x 0.01 x w x
// SUM((1 - share) x tax). Example: w = 0.5, a share of 0.2 and a tax of 10 give the term -((0.5 -
// 0.1) x 10) = -4, and with evs = 2 the stored value is about 0.08.
void S00283(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00283", "C00328", plain}, F, FLAG, ERRMES, [](Guards&) {
    // C00025 and C00093 are not indexed by set 16 itself, so j goes through m16, and the good s
    // goes through m3 for C00093. C00256 takes j and s directly; mixing the two kinds of index
    // would read other elements.
    const Map m3 = map(3), m16 = map(16);
    const In evs(C00185), c25(C00025), fmshr(C00093), tax(C00256);
    for (int32_t i : set(1))
      for (int32_t j : set(16)) {
        const double w = c25(m16(j));
        // The lambda's parameter s hides the double s that is being initialised, so inside the
        // lambda s is the good. S00318 to S00321 reuse the name in the same way.
        const double s = sum(2, [&](int32_t s) { return -((w - fmshr(m16(j), m3(s), i) * w) * tax(j, s, i)); });
        C00328(j, i) = store(-(evs(i) * k001 * s));
      }
  });
}

// C(i) = -SUM(s in set 2: -(TAX(s, i) x 0.01 x EVSCALFACT(i))).
template <class W>
void scaled_tax(W& c, const RealArray& tax) {
  // Two minus signs cancel, so a positive tax gives a positive result when evs is positive: taxes
  // of 10 and 30 with evs = 2 give terms of about -0.2 and -0.6, the sum -0.8 and the stored value
  // 0.8.
  const In t(tax), evs(C00185);
  for (int32_t i : set(1)) c(i) = store(-sum(2, [&](int32_t s) { return -(t(s, i) * k001 * evs(i)); }));
}

// C00039 is the IGTAX of S00020, and C00042 in the next routine is the IPTAX of S00023, so both
// have to be filled before these two routines run.
void S00284(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00284", "C00329", plain}, F, FLAG, ERRMES, [](Guards&) { scaled_tax(C00329, C00039); });
}

void S00285(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00285", "C00330", plain}, F, FLAG, ERRMES, [](Guards&) { scaled_tax(C00330, C00042); });
}

// S00291 stores the same sums with a plus, so C00331 = -C00336. A change to the weight or the
// summation has to be made in both to keep them mirrored.
void S00286(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00286", "C00331", plain}, F, FLAG, ERRMES,
      [](Guards&) { by_margin_good_region(C00331, Route(C00112, -1)); });
}

// C00053 is the MTAX of S00034, a difference that can be negative, so a sign of -1 does not mean
// that the elements are negative.
void S00287(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00287", "C00332", plain}, F, FLAG, ERRMES, [](Guards&) { by_margin_importer(C00332, Route(C00053, -1)); });
}

// The weight C00021 is the flow that S00034 subtracts to get MTAX. C00333 is the negative of
// C00334 and has the same values as C00352.
void S00288(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00288", "C00333", plain}, F, FLAG, ERRMES, [](Guards&) { by_margin_importer(C00333, Route(C00021, -1)); });
}

void S00289(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00289", "C00334", plain}, F, FLAG, ERRMES, [](Guards&) { by_margin_importer(C00334, Route(C00021, 1)); });
}

void S00290(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00290", "C00335", plain}, F, FLAG, ERRMES,
      [](Guards&) { by_margin_good_region(C00335, Route(C00021, -1)); });
}

void S00291(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00291", "C00336", plain}, F, FLAG, ERRMES,
      [](Guards&) { by_margin_good_region(C00336, Route(C00112, 1)); });
}

void S00292(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00292", "C00337", plain}, F, FLAG, ERRMES, [](Guards&) { by_good_importer(C00337, Route(C00112, 1)); });
}

// Keeps the exporter as an index of its own; adding C00338 over its second index gives C00337 up
// to rounding.
void S00293(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00293", "C00338", plain}, F, FLAG, ERRMES, [](Guards&) { by_good_route(C00338, Route(C00112, 1)); });
}

// The weight C00111 depends on the good only.
void S00294(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  // Route does not fit here because it calls its weight with three indices. The minus sits inside
  // the sum, so each margin's term is negated before it is added.
  run({"S00294", "C00339", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In trnshr(C00125), c111(C00111), msh(C00122);
    for (int32_t i : set(1))
      for (int32_t j : set(1))
        for (int32_t k : set(2))
          C00339(k, j, i) =
              store(sum(3, [&](int32_t s) { return -(trnshr(k, j, i) * c111(k) * msh(s, k, j, i)); }));
  });
}

// S00295 to S00298 split one MTAX-weighted flow by margin, by good, by exporter and not at all, so
// C00343(i) is the total over j of each of the other three, up to rounding.
void S00295(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00295", "C00340", plain}, F, FLAG, ERRMES, [](Guards&) { by_margin_importer(C00340, Route(C00053, 1)); });
}

void S00296(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00296", "C00341", plain}, F, FLAG, ERRMES, [](Guards&) { by_good_importer(C00341, Route(C00053, 1)); });
}

void S00297(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00297", "C00342", plain}, F, FLAG, ERRMES, [](Guards&) { by_route(C00342, Route(C00053, 1)); });
}

void S00298(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00298", "C00343", plain}, F, FLAG, ERRMES, [](Guards&) { by_importer(C00343, Route(C00053, 1)); });
}

// Sums away everything but the first index of C00119. C00345, C00346 and C00347 each keep one
// index more, and adding any of them over that index leads back to C00344, up to rounding.
void S00299(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00299", "C00344", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In u(C00119);
    for (int32_t i : set(3))
      C00344(i) = store(sum(1, [&](int32_t s) {
        return sum(1, [&](int32_t t) { return sum(2, [&](int32_t v) { return u(i, v, t, s); }); });
      }));
  });
}

void S00300(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00300", "C00345", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In u(C00119);
    for (int32_t i : set(2))
      for (int32_t j : set(3))
        C00345(j, i) = store(sum(1, [&](int32_t s) { return sum(1, [&](int32_t t) { return u(j, i, t, s); }); }));
  });
}

// Fixes the third index of C00119 and sums over the fourth; S00302 does the reverse. Both indices
// belong to set 1, so exchanging i and s would raise no range problem but give the other
// coefficient.
void S00301(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00301", "C00346", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In u(C00119);
    for (int32_t i : set(1))
      for (int32_t j : set(3))
        C00346(j, i) = store(sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return u(j, t, i, s); }); }));
  });
}

void S00302(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00302", "C00347", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In u(C00119);
    for (int32_t i : set(1))
      for (int32_t j : set(3))
        C00347(j, i) = store(sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return u(j, t, s, i); }); }));
  });
}

// S00303 to S00306 apply four summations to the weight C00021, and S00307 to S00310 repeat them in
// the same order with the opposite sign.
void S00303(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00303", "C00348", plain}, F, FLAG, ERRMES, [](Guards&) { by_margin_importer(C00348, Route(C00021, 1)); });
}

void S00304(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00304", "C00349", plain}, F, FLAG, ERRMES, [](Guards&) { by_good_importer(C00349, Route(C00021, 1)); });
}

void S00305(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00305", "C00350", plain}, F, FLAG, ERRMES, [](Guards&) { by_route(C00350, Route(C00021, 1)); });
}

void S00306(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00306", "C00351", plain}, F, FLAG, ERRMES, [](Guards&) { by_importer(C00351, Route(C00021, 1)); });
}

void S00307(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00307", "C00352", plain}, F, FLAG, ERRMES, [](Guards&) { by_margin_importer(C00352, Route(C00021, -1)); });
}

void S00308(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00308", "C00353", plain}, F, FLAG, ERRMES, [](Guards&) { by_good_importer(C00353, Route(C00021, -1)); });
}

void S00309(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00309", "C00354", plain}, F, FLAG, ERRMES, [](Guards&) { by_route(C00354, Route(C00021, -1)); });
}

void S00310(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00310", "C00355", plain}, F, FLAG, ERRMES, [](Guards&) { by_importer(C00355, Route(C00021, -1)); });
}

// C00356 is C00335 with the opposite sign.
void S00311(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00311", "C00356", plain}, F, FLAG, ERRMES,
      [](Guards&) { by_margin_good_region(C00356, Route(C00021, 1)); });
}

// Takes the same sums as S00304, so C00357 repeats the values of C00349 under its own number.
void S00312(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00312", "C00357", plain}, F, FLAG, ERRMES, [](Guards&) { by_good_importer(C00357, Route(C00021, 1)); });
}

void S00313(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00313", "C00358", plain}, F, FLAG, ERRMES, [](Guards&) { by_good_route(C00358, Route(C00021, 1)); });
}

// C00359 to C00362 agree one by one with C00363 to C00366 except for rounding: here each flow is
// scaled and then added, there the flows are added and then scaled.
void S00314(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00314", "C00359", plain}, F, FLAG, ERRMES, [](Guards&) {
    const ScaledMargin q;
    for (int32_t i : set(1))
      for (int32_t j : set(3))
        C00359(j, i) = store(sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return q(j, t, s, i); }); }));
  });
}

void S00315(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00315", "C00360", plain}, F, FLAG, ERRMES, [](Guards&) {
    const ScaledMargin q;
    for (int32_t i : set(1))
      for (int32_t j : set(2))
        C00360(j, i) = store(sum(1, [&](int32_t s) { return sum(3, [&](int32_t t) { return q(t, j, s, i); }); }));
  });
}

// The scaling factor belongs to the importer i, not to the exporter j, although both come from set
// 1.
void S00316(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00316", "C00361", plain}, F, FLAG, ERRMES, [](Guards&) {
    const ScaledMargin q;
    for (int32_t i : set(1))
      for (int32_t j : set(1))
        C00361(j, i) = store(sum(2, [&](int32_t s) { return sum(3, [&](int32_t t) { return q(t, s, j, i); }); }));
  });
}

void S00317(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00317", "C00362", plain}, F, FLAG, ERRMES, [](Guards&) {
    const ScaledMargin q;
    for (int32_t i : set(1))
      C00362(i) = store(sum(1, [&](int32_t s) {
        return sum(2, [&](int32_t t) { return sum(3, [&](int32_t u) { return q(u, t, s, i); }); });
      }));
  });
}

void S00318(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00318", "C00363", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In evs(C00185), q(C00113);
    for (int32_t i : set(1))
      for (int32_t j : set(3)) {
        // evs(i) does not vary inside the sum and can be taken out of it: flows of 30 and 50 give
        // s = 80, and with evs = 2 the stored value is about -(0.02 x 80) = -1.6.
        const double s = sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return q(j, t, s, i); }); });
        C00363(j, i) = store(-(evs(i) * k001 * s));
      }
  });
}

void S00319(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00319", "C00364", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In evs(C00185), q(C00113);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) {
        const double s = sum(1, [&](int32_t s) { return sum(3, [&](int32_t t) { return q(t, j, s, i); }); });
        C00364(j, i) = store(-(evs(i) * k001 * s));
      }
  });
}

void S00320(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00320", "C00365", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In evs(C00185), q(C00113);
    for (int32_t i : set(1))
      for (int32_t j : set(1)) {
        const double s = sum(2, [&](int32_t s) { return sum(3, [&](int32_t t) { return q(t, s, j, i); }); });
        C00365(j, i) = store(-(evs(i) * k001 * s));
      }
  });
}

void S00321(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00321", "C00366", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In evs(C00185), q(C00113);
    for (int32_t i : set(1)) {
      const double s = sum(1, [&](int32_t s) {
        return sum(2, [&](int32_t t) { return sum(3, [&](int32_t u) { return q(u, t, s, i); }); });
      });
      // The minus comes from this line alone, since s adds the flows unchanged; a positive total
      // with a positive evs(i) is therefore stored as a negative number.
      C00366(i) = store(-(evs(i) * k001 * s));
    }
  });
}

}  // namespace novek
