// Group M00013, first half: the household domestic share PHHLDDOM, the
// tax ratio on intermediate use TIURATIO, the domestic share of firms'
// inputs INDDOM, the factor-price links MPFACTPRICE and SPFACTPRICE and the
// factor-tax ratio TFURATIO.
//
// Sets: 1 regions, 2 traded commodities, 6 endowments, 7 sectors, 9 all
// commodities, 10 sluggish and 11 mobile endowments. Maps: 3 (set 2 into
// set 7), 9 (set 7 into set 9), 10 (set 10 into set 6), 11 (set 11 into
// set 6), and 5 then 7 from set 6 on to set 9.
#include "generated/equations/frame.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// pm(map 9 of map 3 of c, a) over (set 9, set 1).
inline int64_t pm_of_traded(const Rows& R, int32_t c, int32_t a) {
  return R.map(9, R.map(3, c)) + static_cast<int64_t>(a - 1) * R.size(9);
}
// pm(map 7 of map 5 of i, a) over (set 9, set 1), i an element of set 6.
inline int64_t pm_of_endowment(const Rows& R, int32_t i, int32_t a) {
  return R.map(7, R.map(5, i)) + static_cast<int64_t>(a - 1) * R.size(9);
}
// (x, b, a) over (set s, set 7, set 1).
inline int64_t col_x_7_1(const Rows& R, int32_t s, int32_t x, int32_t b, int32_t a) {
  return x + (static_cast<int64_t>(b - 1) + static_cast<int64_t>(a - 1) * R.size(7)) * R.size(s);
}

// INDDOM rows (c, b, a), c in set 2 fastest, then b in set 7.
template <class Entry>
void inddom_rows(Rows& R, Entry&& entry) {
  for (int32_t a : R.set(1))
    for (int32_t b : R.set(7))
      for (int32_t c : R.set(2)) R.row([&] { entry(c, b, a); });
}
// The domestic-share value C00025(c) - (1 - FMSHR(c, b, a)) x C00025(c).
inline double inddom_domestic(int32_t c, int32_t b, int32_t a) {
  return d(C00025(c)) - (1.0 - C00093(c, b, a)) * C00025(c);
}
// The import-share value -(FMSHR(c, b, a) x C00025(c)).
inline double inddom_imported(int32_t c, int32_t b, int32_t a) {
  return -(d(C00093(c, b, a)) * C00025(c));
}

// One entry per row a in column a: INCOME(a) x 100.
void tax_revenue(Rows& R) {
  for (int32_t a : R.set(1)) R.row([&] { R.put(d(C00036(a)) * 100.0, [&] { return a; }); });
}

}  // namespace

// PHHLDDOM (16), pm: rows (b, a); C00025(b).
void S00372(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00372", "pm", "PHHLDDOM", 5, 16}, [](Rows& R) {
    for (int32_t a : R.set(1))
      for (int32_t b : R.set(2))
        R.row([&] { R.put(C00025(b), [&] { return pm_of_traded(R, b, a); }); });
  });
}

// TIURATIO (24), pm: rows a, b over set 2 in the row; C00309(b, a).
void S00377(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00377", "pm", "TIURATIO", 5, 24}, [](Rows& R) {
    for (int32_t a : R.set(1))
      R.row([&] {
        for (int32_t b : R.set(2)) R.put(C00309(b, a), [&] { return pm_of_traded(R, b, a); });
      });
  });
}

// TIURATIO (24), del_taxriu: INCOME(a) x 100.
void S00381(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00381", "del_taxriu", "TIURATIO", 44, 24}, tax_revenue);
}

// TIURATIO (24), tfd: rows a, (c, b) in the row;
// -(C00025(c) x IFTAX(c, b, a) x (1 - FMSHR(c, b, a)) + VDFA(c, b, a)).
void S00383(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00383", "tfd", "TIURATIO", 103, 24}, [](Rows& R) {
    for (int32_t a : R.set(1))
      R.row([&] {
        for (int32_t b : R.set(7))
          for (int32_t c : R.set(2))
            R.put(-(d(C00025(c)) * C00045(c, b, a) * (1.0 - C00093(c, b, a)) + C00014(c, b, a)),
                  [&] { return col_x_7_1(R, 2, c, b, a); });
      });
  });
}

// TIURATIO (24), tfm: rows a, (c, b) in the row;
// (C00025(c) - FMSHR(c, b, a) x C00025(c)) x IFTAX(c, b, a) - VIFA(c, b, a).
void S00384(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00384", "tfm", "TIURATIO", 104, 24}, [](Rows& R) {
    for (int32_t a : R.set(1))
      R.row([&] {
        for (int32_t b : R.set(7))
          for (int32_t c : R.set(2))
            R.put((d(C00025(c)) - d(C00093(c, b, a)) * C00025(c)) * C00045(c, b, a) -
                      C00015(c, b, a),
                  [&] { return col_x_7_1(R, 2, c, b, a); });
      });
  });
}

// INDDOM (27), pm: the domestic value at pm(map 9 of map 3 of c, a).
void S00385(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00385", "pm", "INDDOM", 5, 27}, [](Rows& R) {
    inddom_rows(R, [&](int32_t c, int32_t b, int32_t a) {
      R.put(inddom_domestic(c, b, a), [&] { return pm_of_traded(R, c, a); });
    });
  });
}

// INDDOM (27), pim: the import value at pim(c, a).
void S00386(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00386", "pim", "INDDOM", 8, 27}, [](Rows& R) {
    inddom_rows(R, [&](int32_t c, int32_t b, int32_t a) {
      R.put(inddom_imported(c, b, a), [&] { return c + static_cast<int64_t>(a - 1) * R.size(2); });
    });
  });
}

// INDDOM (27), tfd: the domestic value at tfd(c, b, a).
void S00389(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00389", "tfd", "INDDOM", 103, 27}, [](Rows& R) {
    inddom_rows(R, [&](int32_t c, int32_t b, int32_t a) {
      R.put(inddom_domestic(c, b, a), [&] { return col_x_7_1(R, 2, c, b, a); });
    });
  });
}

// INDDOM (27), tfm: the import value at tfm(c, b, a).
void S00390(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00390", "tfm", "INDDOM", 104, 27}, [](Rows& R) {
    inddom_rows(R, [&](int32_t c, int32_t b, int32_t a) {
      R.put(inddom_imported(c, b, a), [&] { return col_x_7_1(R, 2, c, b, a); });
    });
  });
}

// MPFACTPRICE (28), pm: rows (c, b, a), c in set 11; -1 at
// pm(map 7 of map 5 of map 11 of c, a).
void S00391(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00391", "pm", "MPFACTPRICE", 5, 28}, [](Rows& R) {
    for (int32_t a : R.set(1))
      for ([[maybe_unused]] int32_t b : R.set(7))
        for (int32_t c : R.set(11))
          R.row([&] { R.put(-1.0, [&] { return pm_of_endowment(R, R.map(11, c), a); }); });
  });
}

// MPFACTPRICE (28), pfe: 1 at pfe(map 11 of c, b, a).
void S00392(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00392", "pfe", "MPFACTPRICE", 15, 28}, [](Rows& R) {
    for (int32_t a : R.set(1))
      for (int32_t b : R.set(7))
        for (int32_t c : R.set(11))
          R.row([&] { R.put(1.0, [&] { return col_x_7_1(R, 6, R.map(11, c), b, a); }); });
  });
}

// SPFACTPRICE (29), pfe: rows (c, b, a), c in set 10; 1 at
// pfe(map 10 of c, b, a).
void S00393(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00393", "pfe", "SPFACTPRICE", 15, 29}, [](Rows& R) {
    for (int32_t a : R.set(1))
      for (int32_t b : R.set(7))
        for (int32_t c : R.set(10))
          R.row([&] { R.put(1.0, [&] { return col_x_7_1(R, 6, R.map(10, c), b, a); }); });
  });
}

// TFURATIO (31), pm: rows a, b over set 11 in the row; minus the
// single-precision sum over c in set 7 of ETAX(map 11 of b, c, a).
void S00395(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00395", "pm", "TFURATIO", 5, 31}, [](Rows& R) {
    for (int32_t a : R.set(1))
      R.row([&] {
        for (int32_t b : R.set(11)) {
          const int32_t i = R.map(11, b);
          float s = 0.0f;
          for (int32_t c : R.set(7)) s = C00047(i, c, a) + s;
          R.put(-d(s), [&] { return pm_of_endowment(R, i, a); });
        }
      });
  });
}

// TFURATIO (31), qfe, accumulating: rows a; first the mobile endowments
// (b in set 7, c in set 11), then the sluggish ones (c in set 10), each
// -ETAX at qfe(map of c, b, a); where both reach one endowment the two
// values are added in the row's entry.
void S00396(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00396", "qfe", "TFURATIO", 16, 31, true}, [](Rows& R) {
    for (int32_t a : R.set(1))
      R.row([&] {
        for (int32_t b : R.set(7))
          for (int32_t c : R.set(11)) {
            const int32_t i = R.map(11, c);
            R.first(-d(C00047(i, b, a)), [&] { return col_x_7_1(R, 6, i, b, a); });
          }
        for (int32_t b : R.set(7))
          for (int32_t c : R.set(10)) {
            const int32_t i = R.map(10, c);
            R.add(-d(C00047(i, b, a)), [&] { return col_x_7_1(R, 6, i, b, a); });
          }
      });
  });
}

// TFURATIO (31), pmes: rows a, (c, b) in the row, c in set 10;
// -ETAX(map 10 of c, b, a) at pmes(c, b, a).
void S00397(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00397", "pmes", "TFURATIO", 21, 31}, [](Rows& R) {
    for (int32_t a : R.set(1))
      R.row([&] {
        for (int32_t b : R.set(7))
          for (int32_t c : R.set(10))
            R.put(-d(C00047(R.map(10, c), b, a)), [&] { return col_x_7_1(R, 10, c, b, a); });
      });
  });
}

// TFURATIO (31), del_taxrfu: INCOME(a) x 100.
void S00399(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00399", "del_taxrfu", "TFURATIO", 45, 31}, tax_revenue);
}

}  // namespace novek::eq
