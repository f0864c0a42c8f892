// Group M00023, first half: the income equivalent INCOME_EQUIV and the
// regional equivalent variation EVREG, one entry per region, with guarded
// divisions and logarithms; the GDP value and price indices VGDP_r and
// PGDP_r, whose import and export terms meet in one column. The driver
// M00023 follows the second half (regional_export_values.cpp).
//
// Sets: 1 regions, 2 traded commodities, 3 margin commodities, 9 all
// commodities. Maps: 1 (set 3 into 2), 3 (2 into 7), 9 (7 into 9).
#include "generated/equations/routines.h"
#include "generated/equations/frame.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// Column of pm at (position in set 9 of element x of set 2, region r).
inline int64_t pm_col(const Rows& R, int32_t x, int32_t r) {
  return R.map(9, R.map(3, x)) + static_cast<int64_t>(r - 1) * R.size(9);
}
// Column (x, s) over (set 2, set 1).
inline int64_t col_2_1(const Rows& R, int32_t x, int32_t s) {
  return x + static_cast<int64_t>(s - 1) * R.size(2);
}
// Column (x, s, t) over (set 2, set 1, set 1).
inline int64_t col_2_1_1(const Rows& R, int32_t x, int32_t s, int32_t t) {
  return x + (static_cast<int64_t>(s - 1) + static_cast<int64_t>(t - 1) * R.size(1)) * R.size(2);
}

// One row per region r with one entry at column r.
template <class Value>
void per_region(Rows& R, Value&& value) {
  for (int32_t r : R.set(1)) R.row([&] { R.put(value(r), [&] { return r; }); });
}

// INCOME_EQUIV, distribution parameters: -(ln U(r) x D(r)); the routine
// stops at the first region whose U(r) is not above 0.
void log_share(Rows& R, RealArray& U, RealArray& D) {
  for (int32_t r : R.set(1))
    R.row([&] {
      double l;
      if (R.log(U(r), l)) R.put(-(d(gen::single(l)) * D(r)), [&] { return r; });
    });
}

// The value of imports from s into r at world prices.
inline double import_value(int32_t i, int32_t s, int32_t r) { return d(C00124(i, s, r)) * C00021(i, s, r); }

// VGDP_r and PGDP_r, pm: traded commodities, less the margin commodities,
// plus the imports from every s at (i, s).
void gdp_pm(Rows& R) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t i : R.set(2)) R.first(d(C00291(i, r)), [&] { return pm_col(R, i, r); });
      for (int32_t j : R.set(3)) R.add(-d(C00024(j, r)), [&] { return pm_col(R, R.map(1, j), r); });
      for (int32_t s : R.set(1))
        for (int32_t i : R.set(2)) R.add(import_value(i, s, r), [&] { return pm_col(R, i, s); });
    });
}

// tx: minus the imports at (i, s), plus C00292(i, r) at (i, r).
void gdp_tx(Rows& R) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t s : R.set(1))
        for (int32_t i : R.set(2)) R.first(-import_value(i, s, r), [&] { return col_2_1(R, i, s); });
      for (int32_t i : R.set(2)) R.add(d(C00292(i, r)), [&] { return col_2_1(R, i, r); });
    });
}

// txs: imports at (i, s, r), plus exports C00022(i, r, s) at (i, r, s).
void gdp_txs(Rows& R) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t s : R.set(1))
        for (int32_t i : R.set(2)) R.first(-import_value(i, s, r), [&] { return col_2_1_1(R, i, s, r); });
      for (int32_t s : R.set(1))
        for (int32_t i : R.set(2)) R.add(d(C00022(i, r, s)), [&] { return col_2_1_1(R, i, r, s); });
    });
}

// atm: C00352(m, r) at map 1 of m.
void gdp_atm(Rows& R) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t m : R.set(3)) R.put(d(C00352(m, r)), [&] { return R.map(1, m); });
    });
}

}  // namespace

// INCOME_EQUIV (133).
void S00913(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00913", "pop", "INCOME_EQUIV", 30, 133},
            [](Rows& R) { per_region(R, [&](int32_t r) { return R.div(1.0, C00175(r)); }); });
}
void S00914(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00914", "dppriv", "INCOME_EQUIV", 137, 133},
            [](Rows& R) { log_share(R, C00159, C00136); });
}
void S00915(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00915", "dpgov", "INCOME_EQUIV", 138, 133},
            [](Rows& R) { log_share(R, C00160, C00137); });
}
void S00916(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00916", "dpsave", "INCOME_EQUIV", 139, 133},
            [](Rows& R) { log_share(R, C00161, C00138); });
}
void S00919(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00919", "yev", "INCOME_EQUIV", 174, 133},
            [](Rows& R) { per_region(R, [&](int32_t r) { return R.div(-1.0, C00175(r)); }); });
}

// EVREG (134).
void S00921(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00921", "yev", "EVREG", 174, 134},
            [](Rows& R) { per_region(R, [](int32_t r) { return -(d(C00168(r)) / 100.0); }); });
}

// VGDP_r (136).
void S00924(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00924", "pm", "VGDP_r", 5, 136, true}, [](Rows& R) { gdp_pm(R); });
}
void S00926(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00926", "qxs", "VGDP_r", 25, 136, true}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t s : R.set(1))
          for (int32_t i : R.set(2)) R.first(-d(C00022(i, r, s)), [&] { return col_2_1_1(R, i, r, s); });
        for (int32_t s : R.set(1))
          for (int32_t i : R.set(2)) R.add(d(C00021(i, s, r)), [&] { return col_2_1_1(R, i, s, r); });
      });
  });
}
void S00933(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00933", "tx", "VGDP_r", 121, 136, true}, [](Rows& R) { gdp_tx(R); });
}
void S00934(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00934", "txs", "VGDP_r", 122, 136, true}, [](Rows& R) { gdp_txs(R); });
}
void S00935(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00935", "atm", "VGDP_r", 128, 136}, [](Rows& R) { gdp_atm(R); });
}

// PGDP_r (137): the twins of VGDP_r's price terms.
void S00941(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00941", "pm", "PGDP_r", 5, 137, true}, [](Rows& R) { gdp_pm(R); });
}
void S00945(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00945", "tx", "PGDP_r", 121, 137, true}, [](Rows& R) { gdp_tx(R); });
}
void S00946(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00946", "txs", "PGDP_r", 122, 137, true}, [](Rows& R) { gdp_txs(R); });
}
void S00947(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00947", "atm", "PGDP_r", 128, 137}, [](Rows& R) { gdp_atm(R); });
}

}  // namespace novek::eq
