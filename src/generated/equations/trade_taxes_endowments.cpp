// Group M00019: the import- and export-tax ratios (TIMPRATIO, TEXPRATIO),
// transport demand, price and services over the margins of set 3
// (TRANS_DEMAND, PTRANSPORT, TRANSVCES), factor-income prices and the
// income-tax ratio over the endowments of set 6 (FACTORINCPRICES,
// TINCRATIO), the price and supply of the sluggish endowments of set 10
// (ENDW_PRICE, ENDW_SUPPLY) and factor income (FACTORINCOME); then the
// table of the driver M00019.
//
// Maps: 3, 9 (set 2 into set 9), 1 (set 3 into set 2), 5, 7 (set 6 into
// set 9), 10 (set 10 into set 6). FOBSHR = C00124, MTAX = C00053, XTAXD =
// C00051, VXMD = C00023, INCOME = C00036, VTSUPPSHR = C00120, PTAX =
// C00049, VOA = C00027, VOM = C00029, REVSHR = C00130.
#include "generated/equations/drivers.h"
#include "generated/equations/production_nest.h"
#include "generated/equations/routines.h"

namespace novek::eq {

using namespace nest;

namespace {

// Positions in set 9: of commodity i of set 2, of margin m of set 3, of
// endowment e of set 6, of sluggish endowment e of set 10.
inline int32_t commodity(const Rows& R, int32_t i) { return R.map(9, R.map(3, i)); }
inline int32_t margin(const Rows& R, int32_t m) { return commodity(R, R.map(1, m)); }
inline int32_t endowment(const Rows& R, int32_t e) { return R.map(7, R.map(5, e)); }
inline int32_t sluggish(const Rows& R, int32_t e) { return endowment(R, R.map(10, e)); }

// Column of a variable over (set 2, set 1, set 1): (i, a, b).
inline int64_t col_2rr(const Rows& R, int32_t i, int32_t a, int32_t b) {
  return i + (static_cast<int64_t>(a - 1) + static_cast<int64_t>(b - 1) * R.size(1)) * R.size(2);
}

// Rows r; entry(r) puts the row's entries.
template <class Entry>
void rows_r(Rows& R, Entry&& entry) {
  for (int32_t r : R.set(1)) R.row([&] { entry(r); });
}
// Rows (x, r), x over set xs innermost.
template <class Entry>
void rows_xr(Rows& R, int32_t xs, Entry&& entry) {
  for (int32_t r : R.set(1))
    for (int32_t x : R.set(xs)) R.row([&] { entry(x, r); });
}
// Rows (e, j, r) of ENDW_SUPPLY, e over set 10 innermost.
template <class Entry>
void rows_ejr(Rows& R, Entry&& entry) {
  for (int32_t r : R.set(1))
    for (int32_t j : R.set(7))
      for (int32_t e : R.set(10)) R.row([&] { entry(e, j, r); });
}

// A tax-revenue entry: INCOME(r) x 100.0 at column r.
void tax_revenue(Rows& R) {
  rows_r(R, [&](int32_t r) { R.put(d(C00036(r)) * 100.0, [&] { return r; }); });
}

// TIMPRATIO's import tax terms: in row r, for s over set 1 and i over set
// 2 (innermost), sign x FOBSHR(i, s, r) MTAX(i, s, r) at col(i, s, r).
template <class Col>
void import_taxes(Rows& R, double sign, Col&& col) {
  rows_r(R, [&](int32_t r) {
    for (int32_t s : R.set(1))
      for (int32_t i : R.set(2)) R.put(sign * (d(C00124(i, s, r)) * C00053(i, s, r)), [&] { return col(i, s, r); });
  });
}

// FACTORINCPRICES: rows (e, r) over set 6, value at (endowment e, r).
void factor_price(Rows& R, double value) {
  rows_xr(R, 6, [&](int32_t e, int32_t r) { R.put(value, [&] { return col_9r(R, endowment(R, e), r); }); });
}
// TINCRATIO and FACTORINCOME: rows r, for e over set 6 the value X(x, r) at
// (x, r), x the endowment's commodity; sign -1.0 or 1.0.
void by_endowment(Rows& R, RealArray& X, double sign) {
  rows_r(R, [&](int32_t r) {
    for (int32_t e : R.set(6)) {
      const int32_t x = endowment(R, e);
      R.put(sign * X(x, r), [&] { return col_9r(R, x, r); });
    }
  });
}

}  // namespace

// ---------------------------------------------------------------------------
// TIMPRATIO (83): rows r.

void S00707(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00707", "pm", "TIMPRATIO", 5, 83}, [](Rows& R) {
    import_taxes(R, -1.0, [&](int32_t i, int32_t s, int32_t) { return col_9r(R, commodity(R, i), s); });
  });
}
void S00710(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00710", "del_taxrimp", "TIMPRATIO", 48, 83}, tax_revenue);
}
void S00711(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00711", "tx", "TIMPRATIO", 121, 83}, [](Rows& R) {
    import_taxes(R, 1.0, [&](int32_t i, int32_t s, int32_t) { return col_2r(R, i, s); });
  });
}
void S00712(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00712", "txs", "TIMPRATIO", 122, 83}, [](Rows& R) {
    import_taxes(R, 1.0, [&](int32_t i, int32_t s, int32_t r) { return col_2rr(R, i, s, r); });
  });
}
void S00715(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00715", "atm", "TIMPRATIO", 128, 83}, [](Rows& R) {
    rows_r(R, [&](int32_t r) {
      for (int32_t m : R.set(3)) R.put(C00340(m, r), [&] { return R.map(1, m); });
    });
  });
}

// ---------------------------------------------------------------------------
// TEXPRATIO (84): rows r.

void S00720(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00720", "pm", "TEXPRATIO", 5, 84}, [](Rows& R) {
    rows_r(R, [&](int32_t r) {
      for (int32_t i : R.set(2)) R.put(C00289(i, r), [&] { return col_9r(R, commodity(R, i), r); });
    });
  });
}
void S00723(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00723", "del_taxrexp", "TEXPRATIO", 47, 84}, tax_revenue);
}
void S00725(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00725", "txs", "TEXPRATIO", 122, 84}, [](Rows& R) {
    rows_r(R, [&](int32_t r) {
      for (int32_t s : R.set(1))
        for (int32_t i : R.set(2))
          R.put(d(C00051(i, r, s)) + C00023(i, r, s), [&] { return col_2rr(R, i, r, s); });
    });
  });
}

// ---------------------------------------------------------------------------
// TRANS_DEMAND (86), PTRANSPORT (87): rows m over set 3; TRANSVCES (90):
// rows (m, r).

void S00727(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00727", "atm", "TRANS_DEMAND", 128, 86}, [](Rows& R) {
    for (int32_t m : R.set(3)) R.row([&] { R.put(C00344(m), [&] { return R.map(1, m); }); });
  });
}
void S00732(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00732", "pm", "PTRANSPORT", 5, 87}, [](Rows& R) {
    for (int32_t m : R.set(3))
      R.row([&] {
        for (int32_t r : R.set(1)) R.put(-d(C00120(m, r)), [&] { return col_9r(R, margin(R, m), r); });
      });
  });
}
void S00734(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00734", "pm", "TRANSVCES", 5, 90}, [](Rows& R) {
    rows_xr(R, 3, [&](int32_t m, int32_t r) { R.put(1.0, [&] { return col_9r(R, margin(R, m), r); }); });
  });
}

// ---------------------------------------------------------------------------
// FACTORINCPRICES (92): rows (e, r), e over set 6.

void S00738(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00738", "pm", "FACTORINCPRICES", 5, 92}, [](Rows& R) { factor_price(R, -1.0); });
}
void S00739(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00739", "ps", "FACTORINCPRICES", 13, 92}, [](Rows& R) { factor_price(R, 1.0); });
}
void S00740(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00740", "to", "FACTORINCPRICES", 38, 92}, [](Rows& R) { factor_price(R, -1.0); });
}

// ---------------------------------------------------------------------------
// TINCRATIO (93): rows r.

void S00741(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00741", "pm", "TINCRATIO", 5, 93}, [](Rows& R) { by_endowment(R, C00049, -1.0); });
}
void S00742(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00742", "qo", "TINCRATIO", 14, 93}, [](Rows& R) { by_endowment(R, C00049, -1.0); });
}
void S00744(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00744", "to", "TINCRATIO", 38, 93}, [](Rows& R) { by_endowment(R, C00027, 1.0); });
}
void S00745(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00745", "del_taxrinc", "TINCRATIO", 49, 93}, tax_revenue);
}

// ---------------------------------------------------------------------------
// ENDW_PRICE (94): rows (e, r), e over set 10; ENDW_SUPPLY (95): rows
// (e, j, r). C00131 is read at the endowment's position in set 6.

void S00746(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00746", "pm", "ENDW_PRICE", 5, 94}, [](Rows& R) {
    rows_xr(R, 10, [&](int32_t e, int32_t r) { R.put(1.0, [&] { return col_9r(R, sluggish(R, e), r); }); });
  });
}
void S00747(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00747", "pmes", "ENDW_PRICE", 21, 94}, [](Rows& R) {
    rows_xr(R, 10, [&](int32_t e, int32_t r) {
      for (int32_t j : R.set(7)) R.put(-d(C00130(R.map(10, e), j, r)), [&] { return col_xjr(R, 10, e, j, r); });
    });
  });
}
void S00748(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00748", "pm", "ENDW_SUPPLY", 5, 95}, [](Rows& R) {
    rows_ejr(R, [&](int32_t e, int32_t, int32_t r) {
      R.put(-d(C00131(R.map(10, e))), [&] { return col_9r(R, sluggish(R, e), r); });
    });
  });
}
void S00749(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00749", "qo", "ENDW_SUPPLY", 14, 95}, [](Rows& R) {
    rows_ejr(R, [&](int32_t e, int32_t, int32_t r) { R.put(-1.0, [&] { return col_9r(R, sluggish(R, e), r); }); });
  });
}
void S00750(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00750", "pmes", "ENDW_SUPPLY", 21, 95}, [](Rows& R) {
    rows_ejr(R, [&](int32_t e, int32_t j, int32_t r) {
      R.put(C00131(R.map(10, e)), [&] { return col_xjr(R, 10, e, j, r); });
    });
  });
}
void S00752(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00752", "endwslack", "ENDW_SUPPLY", 32, 95}, [](Rows& R) {
    rows_ejr(R, [&](int32_t e, int32_t, int32_t r) {
      R.put(1.0, [&] { return R.map(10, e) + static_cast<int64_t>(r - 1) * R.size(6); });
    });
  });
}

// ---------------------------------------------------------------------------
// FACTORINCOME (96): rows r.

void S00753(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00753", "pm", "FACTORINCOME", 5, 96}, [](Rows& R) { by_endowment(R, C00029, -1.0); });
}
void S00754(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00754", "qo", "FACTORINCOME", 14, 96}, [](Rows& R) { by_endowment(R, C00029, -1.0); });
}

// ---------------------------------------------------------------------------
// The driver M00019.

namespace {

using table::G;
using table::I;

constexpr Call kTIMPRATIO[] = {G(5, S00707),     I(25, 53, 2, 1, 1), I(29, 54, 1),      G(48, S00710),
                               G(121, S00711),   G(122, S00712),     I(123, 306, 2, 1), I(124, 20, 2, 1, 1),
                               G(128, S00715),   I(129, 341, 2, 1),  I(130, 342, 1, 1), I(131, 343, 1),
                               I(135, 332, 3, 1)};
constexpr Call kTEXPRATIO[] = {G(5, S00720),     I(25, 51, 2, 1, 1), I(29, 52, 1),
                               G(47, S00723),    I(121, 290, 2, 1),  G(122, S00725)};
constexpr Call kTRANS_DEMAND[] = {I(25, 119, 3, 2, 1, 1), G(128, S00727),    I(129, 345, 3, 2),
                                  I(130, 346, 3, 1),      I(131, 347, 3, 1), I(134)};
constexpr Call kPTRANSPORT[] = {G(5, S00732), I(135)};
constexpr Call kTRANSVCES[] = {G(5, S00734), I(28), I(134), I(135)};
constexpr Call kFACTORINCPRICES[] = {G(5, S00738), G(13, S00739), G(38, S00740)};
constexpr Call kTINCRATIO[] = {G(5, S00741), G(14, S00742), I(29, 129, 1), G(38, S00744), G(49, S00745)};
constexpr Call kENDW_PRICE[] = {G(5, S00746), G(21, S00747)};
constexpr Call kENDW_SUPPLY[] = {G(5, S00748), G(14, S00749), G(21, S00750), I(31), G(32, S00752)};
constexpr Call kFACTORINCOME[] = {G(5, S00753), G(14, S00754), I(22, 19, 1), I(23, 19, 1), I(140, 132, 1)};

const Equation kM00019[] = {
    {"TIMPRATIO", 83, kTIMPRATIO},       {"TEXPRATIO", 84, kTEXPRATIO},
    {"TRANS_DEMAND", 86, kTRANS_DEMAND}, {"PTRANSPORT", 87, kPTRANSPORT},
    {"TRANSVCES", 90, kTRANSVCES},       {"FACTORINCPRICES", 92, kFACTORINCPRICES},
    {"TINCRATIO", 93, kTINCRATIO},       {"ENDW_PRICE", 94, kENDW_PRICE},
    {"ENDW_SUPPLY", 95, kENDW_SUPPLY},   {"FACTORINCOME", 96, kFACTORINCOME},
};

}  // namespace

std::span<const Equation> group_M00019() { return kM00019; }

void M00019(EquationArgs& A, std::string& ERRMES) { run_group("M00019", kM00019, A, ERRMES); }

}  // namespace novek::eq
