// Group M00023, second half: the regional export values VREGEX_ir_MARG
// (margin commodities, set 3, placed in set 2 by map 1) and VREGEX_ir_NMRG
// (non-margin commodities, set 4, by map 2), twins that differ only in
// that set, that map and the coefficients of pm and tx; then the table of
// the driver M00023.
//
// Sets: 1 regions, 2 traded commodities, 3 margin and 4 non-margin
// commodities, 9 all commodities. Maps: 1 (set 3 into 2), 2 (4 into 2),
// 3 (2 into 7), 9 (7 into 9).
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// Rows (i, r) over (set is, set 1); j = map m of i, the commodity's place
// in set 2.
template <class Fill>
void export_rows(Rows& R, int32_t is, int32_t m, Fill&& fill) {
  for (int32_t r : R.set(1))
    for (int32_t i : R.set(is)) R.row([&] { fill(i, R.map(m, i), r); });
}

// pm: W(i, r) at (map 9 of map 3 of j, r).
void export_pm(Rows& R, int32_t is, int32_t m, RealArray& W) {
  export_rows(R, is, m, [&](int32_t i, int32_t j, int32_t r) {
    R.put(d(W(i, r)), [&] { return R.map(9, R.map(3, j)) + static_cast<int64_t>(r - 1) * R.size(9); });
  });
}
// qxs and txs: sign x C00022(j, r, s) at (j, r, s) for every s.
void export_flows(Rows& R, int32_t is, int32_t m, double sign) {
  export_rows(R, is, m, [&](int32_t, int32_t j, int32_t r) {
    for (int32_t s : R.set(1))
      R.put(sign * C00022(j, r, s), [&] {
        return j + (static_cast<int64_t>(r - 1) + static_cast<int64_t>(s - 1) * R.size(1)) * R.size(2);
      });
  });
}
// tx: W(i, r) at (j, r); vxwfob: C00153(j, r) at (j, r).
void export_tx(Rows& R, int32_t is, int32_t m, RealArray& W) {
  export_rows(R, is, m, [&](int32_t i, int32_t j, int32_t r) {
    R.put(d(W(i, r)), [&] { return j + static_cast<int64_t>(r - 1) * R.size(2); });
  });
}
void export_vxwfob(Rows& R, int32_t is, int32_t m) {
  export_rows(R, is, m, [&](int32_t, int32_t j, int32_t r) {
    R.put(d(C00153(j, r)), [&] { return j + static_cast<int64_t>(r - 1) * R.size(2); });
  });
}

}  // namespace

// VREGEX_ir_MARG (140).
void S00956(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00956", "pm", "VREGEX_ir_MARG", 5, 140}, [](Rows& R) { export_pm(R, 3, 1, C00293); });
}
void S00957(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00957", "qxs", "VREGEX_ir_MARG", 25, 140}, [](Rows& R) { export_flows(R, 3, 1, -1.0); });
}
void S00959(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00959", "tx", "VREGEX_ir_MARG", 121, 140}, [](Rows& R) { export_tx(R, 3, 1, C00294); });
}
void S00960(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00960", "txs", "VREGEX_ir_MARG", 122, 140}, [](Rows& R) { export_flows(R, 3, 1, 1.0); });
}
void S00961(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00961", "vxwfob", "VREGEX_ir_MARG", 154, 140}, [](Rows& R) { export_vxwfob(R, 3, 1); });
}

// VREGEX_ir_NMRG (141).
void S00962(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00962", "pm", "VREGEX_ir_NMRG", 5, 141}, [](Rows& R) { export_pm(R, 4, 2, C00295); });
}
void S00963(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00963", "qxs", "VREGEX_ir_NMRG", 25, 141}, [](Rows& R) { export_flows(R, 4, 2, -1.0); });
}
void S00964(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00964", "tx", "VREGEX_ir_NMRG", 121, 141}, [](Rows& R) { export_tx(R, 4, 2, C00296); });
}
void S00965(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00965", "txs", "VREGEX_ir_NMRG", 122, 141}, [](Rows& R) { export_flows(R, 4, 2, 1.0); });
}
void S00966(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00966", "vxwfob", "VREGEX_ir_NMRG", 154, 141}, [](Rows& R) { export_vxwfob(R, 4, 2); });
}

// ---------------------------------------------------------------------------
// The driver M00023.

namespace {

using table::G;
using table::I;

constexpr Call kINCOME_EQUIV[] = {G(30, S00913), G(137, S00914), G(138, S00915), G(139, S00916),
                                  I(145),        I(146),         G(174, S00919)};
constexpr Call kEVREG[] = {I(164), G(174, S00921)};
constexpr Call kEVWLD[] = {I(164), I(165)};
constexpr Call kVGDP_r[] = {G(5, S00924),      I(23, 105, 1),     G(25, S00926),   I(28, 24, 3, 1),
                            I(71, 32, 2, 1),   I(72, 32, 2, 1),   I(76, 34, 2, 1), I(77, 34, 2, 1),
                            I(115, 105, 1),    G(121, S00933),    G(122, S00934),  G(128, S00935),
                            I(129, 353, 2, 1), I(130, 354, 1, 1), I(131, 355, 1),  I(135, 334, 3, 1),
                            I(177, 176, 1)};
constexpr Call kPGDP_r[] = {G(5, S00941),      I(23, 105, 1),     I(71, 32, 2, 1), I(76, 34, 2, 1),
                            G(121, S00945),    G(122, S00946),    G(128, S00947),  I(129, 353, 2, 1),
                            I(130, 354, 1, 1), I(131, 355, 1),    I(135, 334, 3, 1), I(178, 176, 1)};
constexpr Call kQGDP_r[] = {I(177), I(178), I(179)};
constexpr Call kVREGEX_ir_MARG[] = {G(5, S00956),   G(25, S00957),  I(28, 24, 3, 1),
                                    G(121, S00959), G(122, S00960), G(154, S00961)};
constexpr Call kVREGEX_ir_NMRG[] = {G(5, S00962), G(25, S00963), G(121, S00964), G(122, S00965),
                                    G(154, S00966)};

const Equation kM00023[] = {
    {"INCOME_EQUIV", 133, kINCOME_EQUIV},     {"EVREG", 134, kEVREG},
    {"EVWLD", 135, kEVWLD},                   {"VGDP_r", 136, kVGDP_r},
    {"PGDP_r", 137, kPGDP_r},                 {"QGDP_r", 138, kQGDP_r},
    {"VREGEX_ir_MARG", 140, kVREGEX_ir_MARG}, {"VREGEX_ir_NMRG", 141, kVREGEX_ir_NMRG},
};

}  // namespace

std::span<const Equation> group_M00023() { return kM00023; }

void M00023(EquationArgs& A, std::string& ERRMES) { run_group("M00023", kM00023, A, ERRMES); }

}  // namespace novek::eq
