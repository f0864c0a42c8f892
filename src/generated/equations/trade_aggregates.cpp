// Group M00025: the world price of uses PWLDUSE and the trade balances
// TRADEBAL_i and TRADEBALANCE; then the table of the driver M00025 (its
// regional and world trade-price and trade-quantity aggregates are all
// interpreted).
//
// Sets: 1 regions, 2 traded commodities, 7 sectors, 9 all commodities.
// Maps: 3 (set 2 into 7), 6 (2 into 8), 9 (7 into 9).
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// PWLDUSE, firm taxes: rows i over set 2, j over set 1 then k over set 7 in
// the row; share(i, k, j) x C00026(map 6 of i, k, j), negated, at (i, k, j).
template <class Share>
void world_use_taxes(Rows& R, Share&& share) {
  for (int32_t i : R.set(2))
    R.row([&] {
      for (int32_t j : R.set(1))
        for (int32_t k : R.set(7))
          R.put(-(share(i, k, j) * C00026(R.map(6, i), k, j)), [&] {
            return i + (static_cast<int64_t>(k - 1) + static_cast<int64_t>(j - 1) * R.size(7)) * R.size(2);
          });
    });
}

// TRADEBAL_i: rows (i, r) over (set 2, set 1), W(i, r) / 100 times sign at
// (i, r).
void commodity_balance(Rows& R, RealArray& W, double sign) {
  for (int32_t r : R.set(1))
    for (int32_t i : R.set(2))
      R.row([&] { R.put(sign * (d(W(i, r)) / 100.0), [&] { return i + static_cast<int64_t>(r - 1) * R.size(2); }); });
}

// TRADEBALANCE: rows r over set 1, W(r) / 100 times sign at r.
void regional_balance(Rows& R, RealArray& W, double sign) {
  for (int32_t r : R.set(1)) R.row([&] { R.put(sign * (d(W(r)) / 100.0), [&] { return r; }); });
}

}  // namespace

// PWLDUSE (159).
void S01029(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01029", "pm", "PWLDUSE", 5, 159}, [](Rows& R) {
    for (int32_t i : R.set(2))
      R.row([&] {
        for (int32_t j : R.set(1))
          R.put(d(C00307(i, j)), [&] { return R.map(9, R.map(3, i)) + static_cast<int64_t>(j - 1) * R.size(9); });
      });
  });
}
void S01033(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01033", "tfd", "PWLDUSE", 103, 159}, [](Rows& R) {
    world_use_taxes(R, [](int32_t i, int32_t k, int32_t j) { return 1.0 - C00093(i, k, j); });
  });
}
void S01034(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01034", "tfm", "PWLDUSE", 104, 159}, [](Rows& R) {
    world_use_taxes(R, [](int32_t i, int32_t k, int32_t j) { return d(C00093(i, k, j)); });
  });
}

// TRADEBAL_i (169).
void S01063(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01063", "vxwfob", "TRADEBAL_i", 154, 169},
            [](Rows& R) { commodity_balance(R, C00153, -1.0); });
}
void S01064(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01064", "viwcif", "TRADEBAL_i", 155, 169},
            [](Rows& R) { commodity_balance(R, C00155, 1.0); });
}

// TRADEBALANCE (170).
void S01066(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01066", "vxwreg", "TRADEBALANCE", 156, 170},
            [](Rows& R) { regional_balance(R, C00154, -1.0); });
}
void S01067(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01067", "viwreg", "TRADEBALANCE", 157, 170},
            [](Rows& R) { regional_balance(R, C00156, 1.0); });
}

// ---------------------------------------------------------------------------
// The driver M00025.

namespace {

using table::G;
using table::I;

constexpr Call kPREGEX_r[] = {I(185, 153, 2, 1), I(188, 154, 1)};
constexpr Call kPREGIM_s[] = {I(187, 155, 2, 1), I(189, 156, 1)};
constexpr Call kPWLDEX_i[] = {I(185, 153, 2, 1), I(190, 177, 2)};
constexpr Call kPWLDIM_i[] = {I(187, 155, 2, 1), I(191, 178, 2)};
constexpr Call kPWLDEX[] = {I(188, 154, 1), I(192, 179)};
constexpr Call kPWLDOUT[] = {I(185, 181, 2, 1), I(193, 182, 2)};
constexpr Call kPWLDUSE[] = {G(5, S01029),     I(8, 308, 2, 1), I(71, 32, 2, 1), I(76, 34, 2, 1),
                             G(103, S01033),   G(104, S01034),  I(194, 183, 2)};
constexpr Call kQREGEX_ir[] = {I(154), I(185), I(195)};
constexpr Call kQREGIM_is[] = {I(155), I(187), I(196)};
constexpr Call kQREGEX_r[] = {I(156), I(188), I(197)};
constexpr Call kQREGIM_s[] = {I(157), I(189), I(198)};
constexpr Call kQWLDEX_i[] = {I(181), I(190), I(199)};
constexpr Call kQWLDIM_i[] = {I(182), I(191), I(200)};
constexpr Call kQWLDEX[] = {I(183), I(192), I(201)};
constexpr Call kQWLDOUT[] = {I(184), I(193), I(202)};
constexpr Call kQWLDOUTU[] = {I(186), I(194), I(203)};
constexpr Call kTRADEBAL_i[] = {G(154, S01063), G(155, S01064), I(204)};
constexpr Call kTRADEBALANCE[] = {G(156, S01066), G(157, S01067), I(205)};

const Equation kM00025[] = {
    {"PREGEX_r", 153, kPREGEX_r},   {"PREGIM_s", 154, kPREGIM_s},   {"PWLDEX_i", 155, kPWLDEX_i},
    {"PWLDIM_i", 156, kPWLDIM_i},   {"PWLDEX", 157, kPWLDEX},       {"PWLDOUT", 158, kPWLDOUT},
    {"PWLDUSE", 159, kPWLDUSE},     {"QREGEX_ir", 160, kQREGEX_ir}, {"QREGIM_is", 161, kQREGIM_is},
    {"QREGEX_r", 162, kQREGEX_r},   {"QREGIM_s", 163, kQREGIM_s},   {"QWLDEX_i", 164, kQWLDEX_i},
    {"QWLDIM_i", 165, kQWLDIM_i},   {"QWLDEX", 166, kQWLDEX},       {"QWLDOUT", 167, kQWLDOUT},
    {"QWLDOUTU", 168, kQWLDOUTU},   {"TRADEBAL_i", 169, kTRADEBAL_i},
    {"TRADEBALANCE", 170, kTRADEBALANCE},
};

}  // namespace

std::span<const Equation> group_M00025() { return kM00025; }

void M00025(EquationArgs& A, std::string& ERRMES) { run_group("M00025", kM00025, A, ERRMES); }

}  // namespace novek::eq
