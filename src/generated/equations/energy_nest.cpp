// Group M00015: demand for capital inside the capital-energy composite
// (E_qfeC), the energy nest (E_qfENER, E_qfNELY, E_qfB_NC, whose own
// submatrices are mostly interpreted) and the demand for intermediate
// inputs of the energy composites (E_qfA for set 17, E_qfB_C for set 22);
// then the table of the driver M00015.
//
// Maps: 3 (set 2 into set 7), 9 (set 7 into set 9), 12 (set 12 into set 6),
// 18 (set 17 into set 2), 26 (set 22 into set 2), 33 (set 25 into set 6).
// FMSHR = C00093 is the import share of firms' inputs.
#include "generated/equations/drivers.h"
#include "generated/equations/production_nest.h"
#include "generated/equations/routines.h"

namespace novek::eq {

using namespace nest;

namespace {

// Set 12 and map 12 share a number but are different things: the set supplies the capital
// elements, the map places them in set 6. C00057 is also the array S00510 reads for E_qfENER, so a
// change to its values reaches both equations.
const EndowmentNest kCapital{12, 12, C00057};

// E_qfA (inputs of set 17 through map 18, nest share C00058) and E_qfB_C
// (set 22 through map 26, share C00059): rows (i, j, r), g = map of i, the
// input's position in set 2.
struct InputNest {
  // iset and imap are both int32_t and are filled by position in the constants below, so swapping
  // them still compiles and picks the wrong set and map.
  int32_t iset;
  // The map has to lead into set 2, because its result g indexes C00093 and the columns over set
  // 2.
  int32_t imap;
  // Held by reference, so the helpers read the values the array has when a submatrix is filled,
  // not those it had when the constant was built.
  RealArray& CN;
};

// -(k CN(j)) + -(k1 C00092(j)): the input's price weight.
inline double weight(const Switch& s, const InputNest& n, int32_t j) {
  // Neither term depends on the input or the region, so the inputs of one sector j share one
  // weight. With k = 1, k1 = 0 and CN(j) = 0.4 the result is -0.4; the minus is part of the
  // weight, and the price helpers negate it again.
  return -(s.k * n.CN(j)) + -(s.k1 * C00092(j));
}

// The in_ helpers reach their rows through this function, directly or by way of in_single, which
// keeps the row order the same across the submatrices of one equation. A helper with its own loop
// order would put its coefficients in other rows than its neighbours.
template <class Entry>
void input_rows(Rows& R, const InputNest& n, Entry&& entry) {
  // The set position i ends here: entry receives the mapped position g instead, so no helper can
  // use i as an index by mistake.
  rows_xjr(R, n.iset, [&](int32_t i, int32_t j, int32_t r) { entry(R.map(n.imap, i), j, r); });
}

// The domestic part -(weight x (1 - FMSHR)) and the imported part
// -(weight x FMSHR), at pm / pim, or at tfd / tfm (taxes = true).
void in_domestic(Rows& R, const InputNest& n, bool taxes) {
  const Switch s;
  input_rows(R, n, [&](int32_t g, int32_t j, int32_t r) {
    // A weight of -0.4 and an import share of 0.25 give -(-0.4 x 0.75) = 0.3 here and 0.1 in
    // in_imported, together 0.4, the weight without its sign. The price column runs over set 9, so
    // g first goes through map 3 to set 7 and then through map 9; the tax column takes g, j and r
    // as they are.
    R.put(-(weight(s, n, j) * (-d(C00093(g, j, r)) + 1.0)), [&] {
      return taxes ? col_xjr(R, 2, g, j, r) : col_9r(R, R.map(9, R.map(3, g)), r);
    });
  });
}
// Counterpart of in_domestic: the two must use the same weight and the same C00093 element, or the
// parts no longer add up to the whole.
void in_imported(Rows& R, const InputNest& n, bool taxes) {
  const Switch s;
  input_rows(R, n, [&](int32_t g, int32_t j, int32_t r) {
    // The import price column is over set 2, so g is used directly, without the two maps that the
    // domestic price needs.
    R.put(-(weight(s, n, j) * C00093(g, j, r)),
          [&] { return taxes ? col_xjr(R, 2, g, j, r) : col_2r(R, g, r); });
  });
}
// One value per row at a column of (g, j, r).
template <class Value, class Col>
void in_single(Rows& R, const InputNest& n, Value&& value, Col&& col) {
  // value is given j alone, so a coefficient written through here cannot differ between inputs or
  // regions; only the column depends on the full (g, j, r).
  input_rows(R, n, [&](int32_t g, int32_t j, int32_t r) {
    R.put(value(j), [&] { return col(g, j, r); });
  });
}
// -((k CN(j) + -1) + k1 C00092(j)): the input technologies.
inline double input_tech(const InputNest& n, int32_t j) {
  const Switch s;
  // Algebraically this is 1 + weight(s, n, j): a weight of -0.4 gives 0.6. A change to the formula
  // in weight therefore has to be repeated here.
  return -((s.k * n.CN(j) + -1.0) + s.k1 * C00092(j));
}

// The flag in these four wrappers changes the column and not the value: tfd gets the same
// coefficients as pm, and tfm the same as pim.
void in_pm(Rows& R, const InputNest& n) { in_domestic(R, n, false); }
void in_pim(Rows& R, const InputNest& n) { in_imported(R, n, false); }
void in_tfd(Rows& R, const InputNest& n) { in_domestic(R, n, true); }
void in_tfm(Rows& R, const InputNest& n) { in_imported(R, n, true); }
void in_ps(Rows& R, const InputNest& n) {
  const Switch s;
  // In a row, pm and pim add up to k CN(j) + k1 C00092(j); this entry takes away the k1 part and
  // in_nest_price the k part, so the price coefficients sum to zero apart from rounding. Here j is
  // already a position in set 7, so map 9 alone leads to set 9.
  in_single(R, n, [&](int32_t j) { return -(s.k1 * C00092(j)); },
            [&](int32_t, int32_t j, int32_t r) { return col_9r(R, R.map(9, j), r); });
}
void in_qo(Rows& R, const InputNest& n) {
  const Switch s;
  // The demand follows sector output with factor k1 and, through in_nest_quantity, the composite's
  // quantity with factor k. Both carry a minus because they stand on the same side of the equation
  // as the demand itself.
  in_single(R, n, [&](int32_t) { return -s.k1; },
            [&](int32_t, int32_t j, int32_t r) { return col_9r(R, R.map(9, j), r); });
}
void in_nest_quantity(Rows& R, const InputNest& n) {
  const Switch s;
  in_single(R, n, [&](int32_t) { return -s.k; },
            [&](int32_t, int32_t j, int32_t r) { return col_jr(R, j, r); });
}
void in_nest_price(Rows& R, const InputNest& n) {
  const Switch s;
  // Only the nest share part of the weight belongs to the composite's price; the C00092 part is in
  // in_ps.
  in_single(R, n, [&](int32_t j) { return -(s.k * n.CN(j)); },
            [&](int32_t, int32_t j, int32_t r) { return col_jr(R, j, r); });
}
// The row's own demand enters with a fixed coefficient of 1, which sets the scale and the sign
// convention for the other entries of the row.
void in_qf(Rows& R, const InputNest& n) {
  in_single(R, n, [](int32_t) { return 1.0; },
            [&](int32_t g, int32_t j, int32_t r) { return col_xjr(R, 2, g, j, r); });
}
// Same size as the in_qo coefficient but opposite sign. The variable has a single index, so the
// rows that share a sector (by_sector) or a region (otherwise) all point at one column.
void in_output_tech(Rows& R, const InputNest& n, bool by_sector) {
  const Switch s;
  in_single(R, n, [&](int32_t) { return s.k1; },
            [&](int32_t, int32_t j, int32_t r) { return by_sector ? j : r; });
}
// Tells which single index the technology variable has; the coefficient is the same in the three
// cases.
enum class By { input, sector, region };
void in_input_tech(Rows& R, const InputNest& n, By by) {
  in_single(R, n, [&](int32_t j) { return input_tech(n, j); },
            [&](int32_t g, int32_t j, int32_t r) -> int64_t {
              // For the row i = 2, j = 5, r = 3 with g = 11, the column is 11, 5 or 3. The input
              // case returns g and not i, since that variable is numbered over set 2 and not over
              // the smaller input set.
              return by == By::input ? g : by == By::sector ? j : r;
            });
}

// -(CN(j) + -1) at (j, r) over rows (j, r): the energy-nest technologies.
void nest_tech(Rows& R, RealArray& CN) {
  // These rows have no input index, so they do not go through input_rows, and no Switch factor
  // enters.
  rows_jr(R, [&](int32_t j, int32_t r) {
    // A share of 0.3 gives -(0.3 - 1) = 0.7. The value depends on j alone and repeats for each
    // region, while the column moves with r.
    R.put(-(d(CN(j)) + -1.0), [&] { return col_jr(R, j, r); });
  });
}

// C00058 also drives the technology term of E_qfNELY in S00529, so the composite and the inputs at
// this level work from the same shares.
const InputNest kEnergyInputs{17, 18, C00058};
// C00059 is shared in the same way with S00534 and E_qfB_NC.
const InputNest kNonCoalInputs{22, 26, C00059};

}  // namespace

// ---------------------------------------------------------------------------
// E_qfeC (44), rows (e, j, r), e over set 12 (capital), E = map 12 of e.

void S00490(EquationArgs& A, std::string& ERRMES) {
  // The descriptor names the routine, the variable and the equation, then gives their numbers: 13
  // for ps and 44 for E_qfeC. Both numbers appear again in the tables at the end and have to agree
  // with them.
  submatrix(A, ERRMES, {"S00490", "ps", "E_qfeC", 13, 44}, [](Rows& R) { en_ps(R, kCapital); });
}
void S00491(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00491", "qo", "E_qfeC", 14, 44}, [](Rows& R) { en_qo(R, kCapital); });
}
void S00492(EquationArgs& A, std::string& ERRMES) {
  // The trailing true is set in this group just for pfe and afecom. The routines of the other
  // groups that carry it build their rows with first and add, where several terms can meet in one
  // column.
  submatrix(A, ERRMES, {"S00492", "pfe", "E_qfeC", 15, 44, true}, [](Rows& R) { en_pfe(R, kCapital); });
}
void S00493(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00493", "qfe", "E_qfeC", 16, 44}, [](Rows& R) { en_qfe(R, kCapital); });
}
void S00494(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00494", "qfKE", "E_qfeC", 51, 44},
            [](Rows& R) { en_nest_quantity(R, kCapital); });
}
void S00495(EquationArgs& A, std::string& ERRMES) {
  // C00073 goes with the LAB composite here and in S00497, C00074 with the KE composite in S00496
  // and S00498; price and technology of one composite must be handed the same array.
  submatrix(A, ERRMES, {"S00495", "pfLAB", "E_qfeC", 58, 44},
            [](Rows& R) { en_price(R, kCapital, C00073, false); });
}
void S00496(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00496", "pfKE", "E_qfeC", 59, 44},
            [](Rows& R) { en_price(R, kCapital, C00074, true); });
}
void S00497(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00497", "afLAB", "E_qfeC", 66, 44},
            [](Rows& R) { en_tech(R, kCapital, C00073); });
}
void S00498(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00498", "afKE", "E_qfeC", 67, 44},
            [](Rows& R) { en_tech(R, kCapital, C00074); });
}
void S00499(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00499", "aosec", "E_qfeC", 93, 44},
            [](Rows& R) { en_output_tech(R, kCapital, true); });
}
void S00500(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00500", "aoreg", "E_qfeC", 94, 44},
            [](Rows& R) { en_output_tech(R, kCapital, false); });
}
void S00501(EquationArgs& A, std::string& ERRMES) {
  // Same call as for aosec in S00499, so avasec gets identical coefficients and differs only in
  // its variable number; avareg repeats aoreg in the same way.
  submatrix(A, ERRMES, {"S00501", "avasec", "E_qfeC", 96, 44},
            [](Rows& R) { en_output_tech(R, kCapital, true); });
}
void S00502(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00502", "avareg", "E_qfeC", 97, 44},
            [](Rows& R) { en_output_tech(R, kCapital, false); });
}
void S00503(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00503", "afecom", "E_qfeC", 106, 44, true},
            [](Rows& R) { en_afecom(R, kCapital); });
}
void S00504(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00504", "afesec", "E_qfeC", 107, 44},
            [](Rows& R) { en_endowment_tech(R, kCapital, true); });
}
void S00505(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00505", "afereg", "E_qfeC", 108, 44},
            [](Rows& R) { en_endowment_tech(R, kCapital, false); });
}

// ---------------------------------------------------------------------------
// E_qfENER (45), E_qfNELY (47), E_qfB_NC (48): the nest technology,
// -(share(j) + -1) at (j, r).

void S00510(EquationArgs& A, std::string& ERRMES) {
  // The array passed here must match the share number 57 in the interpreted entries of kE_qfENER,
  // or the technology term would rest on other shares than the price terms.
  submatrix(A, ERRMES, {"S00510", "afENER", "E_qfENER", 68, 45}, [](Rows& R) { nest_tech(R, C00057); });
}
void S00529(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00529", "afNELY", "E_qfNELY", 69, 47}, [](Rows& R) { nest_tech(R, C00058); });
}
void S00534(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00534", "afNCOL", "E_qfB_NC", 70, 48}, [](Rows& R) { nest_tech(R, C00059); });
}

// ---------------------------------------------------------------------------
// E_qfA (46), rows (i, j, r), i over set 17.

void S00511(EquationArgs& A, std::string& ERRMES) {
  // From here to S00524 the routines differ only in helper and variable number; kEnergyInputs
  // supplies the set, the map and the share. S00535 to S00548 repeat the list with kNonCoalInputs,
  // so a change to an in_ helper alters both equations.
  submatrix(A, ERRMES, {"S00511", "pm", "E_qfA", 5, 46}, [](Rows& R) { in_pm(R, kEnergyInputs); });
}
void S00512(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00512", "pim", "E_qfA", 8, 46}, [](Rows& R) { in_pim(R, kEnergyInputs); });
}
void S00513(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00513", "ps", "E_qfA", 13, 46}, [](Rows& R) { in_ps(R, kEnergyInputs); });
}
void S00514(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00514", "qo", "E_qfA", 14, 46}, [](Rows& R) { in_qo(R, kEnergyInputs); });
}
void S00515(EquationArgs& A, std::string& ERRMES) {
  // The inputs of set 17 hang on the ENER composite, so its quantity (52) and its price (60) are
  // the nest variables of this equation.
  submatrix(A, ERRMES, {"S00515", "qfENER", "E_qfA", 52, 46},
            [](Rows& R) { in_nest_quantity(R, kEnergyInputs); });
}
void S00516(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00516", "pfENER", "E_qfA", 60, 46},
            [](Rows& R) { in_nest_price(R, kEnergyInputs); });
}
void S00517(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00517", "qf", "E_qfA", 87, 46}, [](Rows& R) { in_qf(R, kEnergyInputs); });
}
void S00518(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00518", "aosec", "E_qfA", 93, 46},
            [](Rows& R) { in_output_tech(R, kEnergyInputs, true); });
}
void S00519(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00519", "aoreg", "E_qfA", 94, 46},
            [](Rows& R) { in_output_tech(R, kEnergyInputs, false); });
}
void S00520(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00520", "afcom", "E_qfA", 99, 46},
            [](Rows& R) { in_input_tech(R, kEnergyInputs, By::input); });
}
void S00521(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00521", "afsec", "E_qfA", 100, 46},
            [](Rows& R) { in_input_tech(R, kEnergyInputs, By::sector); });
}
void S00522(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00522", "afreg", "E_qfA", 101, 46},
            [](Rows& R) { in_input_tech(R, kEnergyInputs, By::region); });
}
void S00523(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00523", "tfd", "E_qfA", 103, 46}, [](Rows& R) { in_tfd(R, kEnergyInputs); });
}
void S00524(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00524", "tfm", "E_qfA", 104, 46}, [](Rows& R) { in_tfm(R, kEnergyInputs); });
}

// ---------------------------------------------------------------------------
// E_qfB_C (49), rows (i, j, r), i over set 22.

void S00535(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00535", "pm", "E_qfB_C", 5, 49}, [](Rows& R) { in_pm(R, kNonCoalInputs); });
}
void S00536(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00536", "pim", "E_qfB_C", 8, 49}, [](Rows& R) { in_pim(R, kNonCoalInputs); });
}
void S00537(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00537", "ps", "E_qfB_C", 13, 49}, [](Rows& R) { in_ps(R, kNonCoalInputs); });
}
void S00538(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00538", "qo", "E_qfB_C", 14, 49}, [](Rows& R) { in_qo(R, kNonCoalInputs); });
}
void S00539(EquationArgs& A, std::string& ERRMES) {
  // One level further down than E_qfA: the NELY quantity (53) and price (61) take the place of 52
  // and 60, together with C00059 instead of C00058.
  submatrix(A, ERRMES, {"S00539", "qfNELY", "E_qfB_C", 53, 49},
            [](Rows& R) { in_nest_quantity(R, kNonCoalInputs); });
}
void S00540(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00540", "pfNELY", "E_qfB_C", 61, 49},
            [](Rows& R) { in_nest_price(R, kNonCoalInputs); });
}
void S00541(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00541", "qf", "E_qfB_C", 87, 49}, [](Rows& R) { in_qf(R, kNonCoalInputs); });
}
void S00542(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00542", "aosec", "E_qfB_C", 93, 49},
            [](Rows& R) { in_output_tech(R, kNonCoalInputs, true); });
}
void S00543(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00543", "aoreg", "E_qfB_C", 94, 49},
            [](Rows& R) { in_output_tech(R, kNonCoalInputs, false); });
}
void S00544(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00544", "afcom", "E_qfB_C", 99, 49},
            [](Rows& R) { in_input_tech(R, kNonCoalInputs, By::input); });
}
void S00545(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00545", "afsec", "E_qfB_C", 100, 49},
            [](Rows& R) { in_input_tech(R, kNonCoalInputs, By::sector); });
}
void S00546(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00546", "afreg", "E_qfB_C", 101, 49},
            [](Rows& R) { in_input_tech(R, kNonCoalInputs, By::region); });
}
void S00547(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00547", "tfd", "E_qfB_C", 103, 49}, [](Rows& R) { in_tfd(R, kNonCoalInputs); });
}
void S00548(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00548", "tfm", "E_qfB_C", 104, 49}, [](Rows& R) { in_tfm(R, kNonCoalInputs); });
}

// ---------------------------------------------------------------------------
// The driver M00015.

namespace {

using table::G;
using table::I;

// A G entry pairs a variable number with the routine that fills its submatrix; the number must
// equal the one in that routine's descriptor, as 13 does in S00490.
constexpr Call kE_qfeC[] = {G(13, S00490),  G(14, S00491),  G(15, S00492),  G(16, S00493),
                            G(51, S00494),  G(58, S00495),  G(59, S00496),  G(66, S00497),
                            G(67, S00498),  G(93, S00499),  G(94, S00500),  G(96, S00501),
                            G(97, S00502),  G(106, S00503), G(107, S00504), G(108, S00505)};
constexpr Call kE_qfENER[] = {I(51), I(52), I(59, 57, 7), I(60, 57, 7), G(68, S00510)};
constexpr Call kE_qfA[] = {G(5, S00511),   G(8, S00512),   G(13, S00513),  G(14, S00514),
                           G(52, S00515),  G(60, S00516),  G(87, S00517),  G(93, S00518),
                           G(94, S00519),  G(99, S00520),  G(100, S00521), G(101, S00522),
                           G(103, S00523), G(104, S00524)};
// Next link of the chain: the ENER pair (52, 60) returns as the upper level, with 53 and 61 below
// it and share 58 in place of 57.
constexpr Call kE_qfNELY[] = {I(52), I(53), I(60, 58, 7), I(61, 58, 7), G(69, S00529)};
// The chain continues with 53 and 61 as the upper level and share 59, the array number S00534
// uses.
constexpr Call kE_qfB_NC[] = {I(53), I(54), I(61, 59, 7), I(62, 59, 7), G(70, S00534)};
constexpr Call kE_qfB_C[] = {G(5, S00535),   G(8, S00536),   G(13, S00537),  G(14, S00538),
                             G(53, S00539),  G(61, S00540),  G(87, S00541),  G(93, S00542),
                             G(94, S00543),  G(99, S00544),  G(100, S00545), G(101, S00546),
                             G(103, S00547), G(104, S00548)};

// The number beside each name must match the last number in the descriptors of that equation's
// routines, for example 46 for S00511 to S00524.
const Equation kM00015[] = {
    {"E_qfeC", 44, kE_qfeC},     {"E_qfENER", 45, kE_qfENER}, {"E_qfA", 46, kE_qfA},
    {"E_qfNELY", 47, kE_qfNELY}, {"E_qfB_NC", 48, kE_qfB_NC}, {"E_qfB_C", 49, kE_qfB_C},
};

}  // namespace

// The span is a view of the static table, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const Equation> group_M00015() { return kM00015; }

// Does no work of its own: the table decides what is run, so a routine missing from it is not
// reached through this driver, and any error text travels back in ERRMES.
void M00015(EquationArgs& A, std::string& ERRMES) { run_group("M00015", kM00015, A, ERRMES); }

}  // namespace novek::eq
