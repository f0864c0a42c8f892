// Group 8: the carbon-tax ratios of the energy flows (FORMULA(INITIAL)s,
// with zero divided by zero counted as 1.0), the shares and totals of the
// energy quantities and their CO2 weights (RCO2shrQD to CO2LEVELW), the
// energy totals, world GDP and the taxes on the energy flows.
#include <array>

#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "storage/names.h"

namespace novek {

namespace fm {

// Computes coefficients between C00218 and C00263, one S routine each, and lists those routines in
// this table with a number and a label. Each routine hands run its id, label and division kind
// together with a lambda that works on the global arrays, often through a template shared by
// formulas of the same shape. Results pass from one routine to the next through those arrays, so
// order matters: qDTOT and qITOT precede the shares that divide by them, and regional levels
// precede their sums. The zero_divide entries also act by position: zero over zero gives 1.0 in
// the carbon-tax ratios and 0.0 in the later shares.
extern const Block kGroup8[] = {
    zero_divide(1.0f),
    initial(1152, S00184, "TFD_CT_L"),
    action(),
    initial(1154, S00185, "TFM_CT_L"),
    action(),
    initial(1156, S00186, "TPD_CT_L"),
    action(),
    initial(1158, S00187, "TPM_CT_L"),
    action(),
    initial(1160, S00188, "TGD_CT_L"),
    action(),
    initial(1162, S00189, "TGM_CT_L"),
    action(),
    zero_divide(0.0f),
    formula(1179, S00190, "RCO2shrQD"),
    formula(1181, S00191, "RCO2shrQI"),
    formula(1188, S00192, "qDTOT"),
    formula(1189, S00193, "qITOT"),
    formula(1192, S00194, "shrqDINT"),
    formula(1193, S00195, "shrqDCON"),
    formula(1196, S00196, "shrqIINT"),
    formula(1197, S00197, "shrqICON"),
    formula(1207, S00198, "RshrD"),
    formula(1213, S00199, "CO2shrQD"),
    formula(1215, S00200, "CO2shrQI"),
    formula(1225, S00201, "RshrD_r"),
    formula(1267, S00202, "CO2LEVELD"),
    formula(1268, S00203, "CO2LEVELM"),
    formula(1269, S00204, "CO2LEVEL"),
    formula(1270, S00205, "CO2LEVELW"),
    action(),
    action(),
    action(),
    action(),
    formula(1287, S00206, "egyLEVELD"),
    formula(1288, S00207, "egyLEVELM"),
    formula(1289, S00208, "egyLEVEL"),
    formula(1290, S00209, "egyLEVELW"),
    action(),
    action(),
    action(),
    action(),
    formula(1307, S00210, "Wgdp"),
    formula(1313, S00211, "IFTAX_NT"),
    formula(1315, S00212, "DFTAX_NT"),
    formula(1317, S00213, "IPTAX_NT"),
    formula(1319, S00214, "DPTAX_NT"),
    formula(1321, S00215, "IGTAX_NT"),
    formula(1323, S00216, "DGTAX_NT"),
    initial(1364, S00217, "URATIO"),
    action(),
    initial(1368, S00218, "POPRATIO"),
};
// A const at namespace scope has internal linkage by default, so extern is what lets other
// translation units link to the table and its size. std::size follows the initializer, so adding
// an entry needs no count to be changed by hand.
extern const size_t kGroup8Size = std::size(kGroup8);

}  // namespace fm

using namespace fm;
using gen::Guards;
using gen::store;

namespace {

// A routine passes divides when its body calls g.divd and plain when it leaves its Guards argument
// unused. A body that gains or loses a division needs its tag changed with it.
constexpr Division plain = Division::none, divides = Division::divides;

// W(k, j, i) = X(map16(k), map3(j), i) / Y(k, j, i): a flow over set 16 x
// set 2 x set 1 divided by its counterpart without the carbon tax.
template <class W>
void ratio_16_2_1(W& w, const RealArray& x, const RealArray& y, Guards& g) {
  // The numerator x is stored over wider sets than the result, so k and j must go through the maps
  // before they can index it. The denominator y and the result w are already laid out over set 16
  // and set 2 and take k and j directly. Mapping y as well, or leaving x unmapped, would pair
  // unrelated flows.
  const Map m3 = map(3), m16 = map(16);
  const In cx(x), cy(y);
  for (int32_t i : set(1))
    for (int32_t j : set(2))
      for (int32_t k : set(16)) w(k, j, i) = g.divd(cx(m16(k), m3(j), i), cy(k, j, i));
}

// W(j, i) = X(map16(j), i) / Y(j, i) over set 16 x set 1.
template <class W>
void ratio_16_1(W& w, const RealArray& x, const RealArray& y, Guards& g) {
  // Only the first subscript of x needs mapping here, as these flows have no set 2 dimension. With
  // x = 12 and y = 10 the ratio is 1.2, and where both are zero it is 1.0, which reads as no
  // change.
  const Map m16 = map(16);
  const In cx(x), cy(y);
  for (int32_t i : set(1))
    for (int32_t j : set(16)) w(j, i) = g.divd(cx(m16(j), i), cy(j, i));
}

// The total quantity of energy j in region i: CON(j, i) + SUM(s in set 2:
// INT(j, s, i)).
struct Quantity {
  // The constructor takes the two-subscript array first and the three-subscript one second. Both
  // are RealArray, so the compiler does not catch a swap, and co2_level and energy_level below
  // take the same pair in the opposite order.
  In con, in;
  Quantity(const RealArray& c, const RealArray& n) : con(c), in(n) {}
  double operator()(int32_t j, int32_t i) const {
    // The total is formed on each call and returned as a double, so rounding to the stored
    // precision is left to the caller. With con = 5 and the set 2 entries 2 and 3, the result is
    // 10.
    return con(j, i) + sum(2, [&](int32_t s) { return in(j, s, i); });
  }
};

}  // namespace

void S00184(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  // The id and label repeat those of the table entry, so renaming one means renaming both.
  run({"S00184", "TFD_CT_L", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio_16_2_1(C00218, C00014, C00200, g); });
}

void S00185(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00185", "TFM_CT_L", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio_16_2_1(C00219, C00015, C00201, g); });
}

void S00186(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00186", "TPD_CT_L", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio_16_1(C00220, C00008, C00202, g); });
}

void S00187(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00187", "TPM_CT_L", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio_16_1(C00221, C00010, C00203, g); });
}

void S00188(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00188", "TGD_CT_L", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio_16_1(C00222, C00004, C00204, g); });
}

void S00189(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00189", "TGM_CT_L", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio_16_1(C00223, C00006, C00205, g); });
}

// The CO2-weighted share of energy j in region i's total, the denominator
// formed afresh for every j.
template <class W>
void co2_share(W& w, const Quantity& q, Guards& g) {
  const In co2(C00199);
  for (int32_t i : set(1))
    for (int32_t j : set(16)) {
      // Numerator and denominator are each narrowed to float before the division, so the quotient
      // is that of two rounded values. Keeping either in double could change the last digits of
      // the result.
      const float num = static_cast<float>(q(j, i) * co2(j));
      // This sum depends on i alone, so every j of a region is divided by the same value and the
      // region's shares add up to 1 apart from rounding. Weighted quantities 2 and 6, for
      // instance, give 0.25 and 0.75. The work grows with the square of the size of set 16.
      const float den = sum(16, [&](int32_t s) { return q(s, i) * co2(s); });
      w(j, i) = g.divd(num, den);
    }
}

// C00216 and C00214 are the domestic pair of final and intermediate quantities, and C00217 and
// C00215 the imported pair. In a region where all the weighted quantities are zero, each share is
// zero over zero and comes out as 0.0 under the second zero_divide entry.
void S00190(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00190", "RCO2shrQD", divides}, F, FLAG, ERRMES,
      [](Guards& g) { co2_share(C00224, Quantity(C00216, C00214), g); });
}

void S00191(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00191", "RCO2shrQI", divides}, F, FLAG, ERRMES,
      [](Guards& g) { co2_share(C00225, Quantity(C00217, C00215), g); });
}

// The results, C00226 and C00227, are the denominators used by S00194 to S00197, so both totals
// have to be stored before those shares run. After a change to the quantities the shares are right
// only if the totals are formed again first.
template <class W>
void total_quantity(W& w, const Quantity& q) {
  for (int32_t i : set(1))
    for (int32_t j : set(16)) w(j, i) = store(q(j, i));
}

void S00192(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00192", "qDTOT", plain}, F, FLAG, ERRMES, [](Guards&) { total_quantity(C00226, Quantity(C00216, C00214)); });
}

void S00193(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00193", "qITOT", plain}, F, FLAG, ERRMES, [](Guards&) { total_quantity(C00227, Quantity(C00217, C00215)); });
}

// W(k, j, i) = INT(k, j, i) / TOT(k, i).
template <class W>
void intermediate_share(W& w, const RealArray& in, const RealArray& tot, Guards& g) {
  // The total has no j subscript, so both set 2 entries of an energy are divided by the same
  // value. Together with final_share they split that total completely: entries 2 and 3 with final
  // use 5 give 0.2, 0.3 and 0.5. If the total is zero because all its parts are, each share is
  // 0.0.
  const In cin(in), ctot(tot);
  for (int32_t i : set(1))
    for (int32_t j : set(2))
      for (int32_t k : set(16)) w(k, j, i) = g.divd(cin(k, j, i), ctot(k, i));
}

// W(j, i) = CON(j, i) / TOT(j, i).
template <class W>
void final_share(W& w, const RealArray& con, const RealArray& tot, Guards& g) {
  const In ccon(con), ctot(tot);
  for (int32_t i : set(1))
    for (int32_t j : set(16)) w(j, i) = g.divd(ccon(j, i), ctot(j, i));
}

void S00194(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00194", "shrqDINT", divides}, F, FLAG, ERRMES, [](Guards& g) { intermediate_share(C00228, C00214, C00226, g); });
}

void S00195(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00195", "shrqDCON", divides}, F, FLAG, ERRMES, [](Guards& g) { final_share(C00229, C00216, C00226, g); });
}

void S00196(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00196", "shrqIINT", divides}, F, FLAG, ERRMES, [](Guards& g) { intermediate_share(C00230, C00215, C00227, g); });
}

void S00197(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00197", "shrqICON", divides}, F, FLAG, ERRMES, [](Guards& g) { final_share(C00231, C00217, C00227, g); });
}

// The domestic share of CO2: domestic over domestic plus imported, each
// weighted quantity of the denominator added to the total in turn.
void S00198(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00198", "RshrD", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Quantity d(C00216, C00214), m(C00217, C00215);
    const In co2(C00199);
    for (int32_t i : set(1)) {
      const float num = sum(16, [&](int32_t s) { return d(s, i) * co2(s); });
      // sumv takes two terms for each energy, domestic first and imported second, and adds them
      // one after the other. Adding the pair together beforehand is the same in exact arithmetic
      // but may round differently. A domestic total of 30 and an imported one of 10 give 30 / 40 =
      // 0.75.
      const float den =
          sumv(16, [&](int32_t s) { return std::array<double, 2>{d(s, i) * co2(s), m(s, i) * co2(s)}; });
      C00232(i) = g.divd(num, den);
    }
  });
}

// The share of energy i in region j in the world's CO2, the denominator
// formed once.
template <class W>
void world_co2_share(W& w, const Quantity& q, Guards& g) {
  const In co2(C00199);
  // The sum covers set 16 and set 1 together, so it is the same for every result and can stay
  // outside the loops. The shares therefore add up to 1 over all energies and regions, not within
  // each region as in co2_share.
  const float den = sum(16, [&](int32_t s) { return sum(1, [&](int32_t t) { return q(s, t) * co2(s); }); });
  // Here i is the energy and j the region, the reverse of the other loops in this group, so q is
  // called as q(i, j) and the weight is co2(i).
  for (int32_t i : set(16))
    for (int32_t j : set(1)) w(i, j) = g.divd(static_cast<float>(q(i, j) * co2(i)), den);
}

void S00199(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00199", "CO2shrQD", divides}, F, FLAG, ERRMES,
      [](Guards& g) { world_co2_share(C00233, Quantity(C00216, C00214), g); });
}

void S00200(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00200", "CO2shrQI", divides}, F, FLAG, ERRMES,
      [](Guards& g) { world_co2_share(C00234, Quantity(C00217, C00215), g); });
}

void S00201(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00201", "RshrD_r", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Quantity d(C00216, C00214), m(C00217, C00215);
    const In co2(C00199);
    // Both sums run over all regions before the single division, so C00235 is not the average of
    // the regional shares in C00232. With domestic 30 of 40 in one region and 0 of 10 in another,
    // it is 30 / 50 = 0.6, while the average of 0.75 and 0 would be 0.375. The outer index s is
    // the region and t the energy.
    const float num = sum(1, [&](int32_t s) { return sum(16, [&](int32_t t) { return d(t, s) * co2(t); }); });
    const float den = sum(1, [&](int32_t s) {
      return sumv(16, [&](int32_t t) { return std::array<double, 2>{d(t, s) * co2(t), m(t, s) * co2(t)}; });
    });
    C00235 = g.divd(num, den);
  });
}

// The CO2 level of region i: intermediate use weighted, then final use.
template <class W>
void co2_level(W& w, const RealArray& in, const RealArray& con) {
  const In cin(in), ccon(con), co2(C00199);
  for (int32_t i : set(1)) {
    // Intermediate and final use are summed separately in double and rounded once, when a + b is
    // stored. Calling Quantity for each energy would add the same terms in another order and could
    // change the last digits.
    const double a = sum(2, [&](int32_t s) { return sum(16, [&](int32_t t) { return cin(t, s, i) * co2(t); }); });
    const double b = sum(16, [&](int32_t s) { return ccon(s, i) * co2(s); });
    w(i) = store(a + b);
  }
}

void S00202(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00202", "CO2LEVELD", plain}, F, FLAG, ERRMES, [](Guards&) { co2_level(C00247, C00214, C00216); });
}

void S00203(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00203", "CO2LEVELM", plain}, F, FLAG, ERRMES, [](Guards&) { co2_level(C00248, C00215, C00217); });
}

// W(i) = M(i) + D(i).
template <class W>
void both(W& w, const RealArray& m, const RealArray& d) {
  // Serves both the CO2 levels and the energy levels. The two inputs are results of co2_level or
  // energy_level, so those routines must have run for the imported and the domestic side before
  // this sum is taken.
  const In cm(m), cd(d);
  for (int32_t i : set(1)) w(i) = store(cm(i) + cd(i));
}

void S00204(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00204", "CO2LEVEL", plain}, F, FLAG, ERRMES, [](Guards&) { both(C00249, C00248, C00247); });
}

void S00205(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00205", "CO2LEVELW", plain}, F, FLAG, ERRMES, [](Guards&) {
    // The world level is built from the regional totals in C00249, not from the quantities, which
    // makes it the last link of the chain C00247 and C00248, then C00249, then C00250.
    const In c(C00249);
    C00250 = store(sum(1, [&](int32_t s) { return c(s); }));
  });
}

// The energy level of region i: intermediate use, then final use.
template <class W>
void energy_level(W& w, const RealArray& in, const RealArray& con) {
  const In cin(in), ccon(con);
  for (int32_t i : set(1)) {
    // The same two-part sum as in co2_level but without the C00199 weights, so an energy with a
    // zero CO2 weight still counts here. C00251 to C00254 are filled in the same order as the CO2
    // levels.
    const double a = sum(2, [&](int32_t s) { return sum(16, [&](int32_t t) { return cin(t, s, i); }); });
    const double b = sum(16, [&](int32_t s) { return ccon(s, i); });
    w(i) = store(a + b);
  }
}

void S00206(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00206", "egyLEVELD", plain}, F, FLAG, ERRMES, [](Guards&) { energy_level(C00251, C00214, C00216); });
}

void S00207(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00207", "egyLEVELM", plain}, F, FLAG, ERRMES, [](Guards&) { energy_level(C00252, C00215, C00217); });
}

void S00208(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00208", "egyLEVEL", plain}, F, FLAG, ERRMES, [](Guards&) { both(C00253, C00252, C00251); });
}

void S00209(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00209", "egyLEVELW", plain}, F, FLAG, ERRMES, [](Guards&) {
    // Sums the regional totals that S00208 has just stored in C00253, so it must stay after that
    // routine.
    const In c(C00253);
    C00254 = store(sum(1, [&](int32_t s) { return c(s); }));
  });
}

void S00210(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00210", "Wgdp", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In gdp(C00176);
    // C00255 is a single value for the whole of set 1, so the regional figures in C00176 must be
    // ready beforehand.
    C00255 = store(sum(1, [&](int32_t s) { return gdp(s); }));
  });
}

// W(k, j, i) = X(k, j, i) - Y(map16(k), map3(j), i), formed as -Y + X.
template <class W>
void tax_16_2_1(W& w, const RealArray& x, const RealArray& y) {
  // x is one of the arrays that the ratios above divide by and is indexed directly, while y covers
  // the wider sets and needs the maps. In ratio_16_2_1 it is the other way round: there x is the
  // mapped array.
  const Map m3 = map(3), m16 = map(16);
  const In cx(x), cy(y);
  for (int32_t i : set(1))
    for (int32_t j : set(2))
      for (int32_t k : set(16)) w(k, j, i) = store(-cy(m16(k), m3(j), i) + cx(k, j, i));
}

// W(j, i) = X(j, i) - Y(map16(j), i), formed as -Y + X.
template <class W>
void tax_16_1(W& w, const RealArray& x, const RealArray& y) {
  const Map m16 = map(16);
  const In cx(x), cy(y);
  // The result is positive when x exceeds y: x = 12 and y = 10 give -10 + 12 = 2. Nothing is
  // divided, so the zero_divide setting has no effect here.
  for (int32_t i : set(1))
    for (int32_t j : set(16)) w(j, i) = store(-cy(m16(j), i) + cx(j, i));
}

// The imported flow comes first here, with C00201 less C00017, and S00212 does the same for the
// domestic flow with C00200 less C00018. The ratio routines at the top take the domestic flow
// first, so the argument lists cannot be copied across by position.
void S00211(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00211", "IFTAX_NT", plain}, F, FLAG, ERRMES, [](Guards&) { tax_16_2_1(C00256, C00201, C00017); });
}

void S00212(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00212", "DFTAX_NT", plain}, F, FLAG, ERRMES, [](Guards&) { tax_16_2_1(C00257, C00200, C00018); });
}

void S00213(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00213", "IPTAX_NT", plain}, F, FLAG, ERRMES, [](Guards&) { tax_16_1(C00258, C00203, C00011); });
}

void S00214(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00214", "DPTAX_NT", plain}, F, FLAG, ERRMES, [](Guards&) { tax_16_1(C00259, C00202, C00009); });
}

void S00215(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00215", "IGTAX_NT", plain}, F, FLAG, ERRMES, [](Guards&) { tax_16_1(C00260, C00205, C00007); });
}

void S00216(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00216", "DGTAX_NT", plain}, F, FLAG, ERRMES, [](Guards&) { tax_16_1(C00261, C00204, C00005); });
}

void S00217(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00217", "URATIO", plain}, F, FLAG, ERRMES, [](Guards&) {
    // Every region starts from a ratio of exactly 1. The table enters this routine and S00218
    // through initial rather than formula, as it does the carbon-tax ratios.
    for (int32_t i : set(1)) C00262(i) = 1.0f;
  });
}

void S00218(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00218", "POPRATIO", plain}, F, FLAG, ERRMES, [](Guards&) {
    for (int32_t i : set(1)) C00263(i) = 1.0f;
  });
}

}  // namespace novek
