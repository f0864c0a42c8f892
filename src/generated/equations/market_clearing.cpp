// Group M00021: the margin and non-margin trade market-clearing equations
// MKTCLTRD_MARG and MKTCLTRD_NMRG, import market clearing MKTCLIMP, the
// endowment market-clearing equations MKTCLENDWM and MKTCLENDWS, the real
// rate of return REALRETURN and the regional primary-factor price
// PRIMFACTPR; then the table of the driver M00021 (whose distribution,
// domestic-market and Walras equations are all interpreted).
//
// Sets: 1 regions, 2 traded commodities, 3 margin commodities, 4 non-margin
// commodities, 6 endowments, 7 sectors, 9 all commodities, 10 sluggish and
// 11 mobile endowments. Maps: 1 (set 3 into 2), 2 (4 into 2), 3 (2 into 7),
// 9 (7 into 9), 5 (6 into 8), 7 (8 into 9), 10 (10 into 6), 11 (11 into 6).
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// (x, a) over (set s, set 1).
inline int64_t col2(const Rows& R, int32_t s, int32_t x, int32_t a) {
  return x + static_cast<int64_t>(a - 1) * R.size(s);
}
// (x, b, a) over (set s, set 7 or 1, set 1): b over set t.
inline int64_t col3(const Rows& R, int32_t s, int32_t t, int32_t x, int32_t b, int32_t a) {
  return x + (static_cast<int64_t>(b - 1) + static_cast<int64_t>(a - 1) * R.size(t)) * R.size(s);
}
// Position in set 9 of element x of set 2.
inline int32_t traded_in_all(const Rows& R, int32_t x) { return R.map(9, R.map(3, x)); }
// Position in set 9 of element x of set 6.
inline int32_t endowment_in_all(const Rows& R, int32_t x) { return R.map(7, R.map(5, x)); }

// Rows (j, i) over (set js, set 1), j carried into set 2 by map m; which
// variable of the trade market-clearing equations the entries belong to.
enum class TradePart { qo, qxs, qds, tradslack };

void trade_clearing(Rows& R, int32_t js, int32_t m, TradePart part) {
  for (int32_t i : R.set(1))
    for (int32_t j : R.set(js))
      R.row([&] {
        const int32_t x = R.map(m, j);
        switch (part) {
          case TradePart::qo:
            R.put(1.0, [&] { return col2(R, 9, traded_in_all(R, x), i); });
            break;
          case TradePart::qxs:
            for (int32_t k : R.set(1))
              R.put(-d(C00144(x, i, k)), [&] { return col3(R, 2, 1, x, i, k); });
            break;
          case TradePart::qds:
            R.put(-d(C00142(x, i)), [&] { return col2(R, 2, x, i); });
            break;
          case TradePart::tradslack:
            R.put(-1.0, [&] { return col2(R, 2, x, i); });
            break;
        }
      });
}

// MKTCLIMP: rows (j, i) over (set 2, set 1), one entry of value(j, i) at
// the column (j, i) of a variable over (set 2, set 1).
template <class Value>
void import_clearing(Rows& R, Value&& value) {
  for (int32_t i : R.set(1))
    for (int32_t j : R.set(2)) R.row([&] { R.put(value(j, i), [&] { return col2(R, 2, j, i); }); });
}

// MKTCLIMP, firm taxes: k over set 7 in the row, at (j, k, i).
template <class Value>
void import_clearing_firms(Rows& R, Value&& value) {
  for (int32_t i : R.set(1))
    for (int32_t j : R.set(2))
      R.row([&] {
        for (int32_t k : R.set(7)) R.put(value(j, k, i), [&] { return col3(R, 2, 7, j, k, i); });
      });
}

}  // namespace

// MKTCLTRD_MARG (108): rows (j, i) over (set 3, set 1), j into set 2 by map 1.
void S00817(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00817", "qo", "MKTCLTRD_MARG", 14, 108},
            [](Rows& R) { trade_clearing(R, 3, 1, TradePart::qo); });
}
void S00818(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00818", "qxs", "MKTCLTRD_MARG", 25, 108},
            [](Rows& R) { trade_clearing(R, 3, 1, TradePart::qxs); });
}
void S00820(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00820", "qds", "MKTCLTRD_MARG", 149, 108},
            [](Rows& R) { trade_clearing(R, 3, 1, TradePart::qds); });
}
void S00821(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00821", "tradslack", "MKTCLTRD_MARG", 150, 108},
            [](Rows& R) { trade_clearing(R, 3, 1, TradePart::tradslack); });
}

// MKTCLTRD_NMRG (109): rows (j, i) over (set 4, set 1), j into set 2 by map 2.
void S00822(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00822", "qo", "MKTCLTRD_NMRG", 14, 109},
            [](Rows& R) { trade_clearing(R, 4, 2, TradePart::qo); });
}
void S00823(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00823", "qxs", "MKTCLTRD_NMRG", 25, 109},
            [](Rows& R) { trade_clearing(R, 4, 2, TradePart::qxs); });
}
void S00824(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00824", "qds", "MKTCLTRD_NMRG", 149, 109},
            [](Rows& R) { trade_clearing(R, 4, 2, TradePart::qds); });
}
void S00825(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00825", "tradslack", "MKTCLTRD_NMRG", 150, 109},
            [](Rows& R) { trade_clearing(R, 4, 2, TradePart::tradslack); });
}

// MKTCLIMP (110): rows (j, i) over (set 2, set 1).
void S00826(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00826", "pm", "MKTCLIMP", 5, 110}, [](Rows& R) {
    for (int32_t i : R.set(1))
      for (int32_t j : R.set(2))
        R.row([&] { R.put(d(C00311(j, i)), [&] { return col2(R, 9, traded_in_all(R, j), i); }); });
  });
}
void S00827(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00827", "pim", "MKTCLIMP", 8, 110}, [](Rows& R) {
    import_clearing(R, [](int32_t j, int32_t i) {
      return d(C00025(j)) * C00148(j, i) + C00312(j, i) + d(C00025(j)) * C00147(j, i);
    });
  });
}
void S00829(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00829", "pg", "MKTCLIMP", 71, 110}, [](Rows& R) {
    import_clearing(R, [](int32_t j, int32_t i) { return -(d(C00025(j)) * C00148(j, i)); });
  });
}
void S00831(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00831", "tgm", "MKTCLIMP", 75, 110}, [](Rows& R) {
    import_clearing(R, [](int32_t j, int32_t i) { return d(C00025(j)) * C00148(j, i); });
  });
}
void S00832(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00832", "pp", "MKTCLIMP", 76, 110}, [](Rows& R) {
    import_clearing(R, [](int32_t j, int32_t i) { return -(d(C00025(j)) * C00147(j, i)); });
  });
}
void S00834(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00834", "atpm", "MKTCLIMP", 82, 110}, [](Rows& R) {
    import_clearing(R, [](int32_t j, int32_t i) { return d(C00025(j)) * C00147(j, i); });
  });
}
void S00836(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00836", "tfd", "MKTCLIMP", 103, 110}, [](Rows& R) {
    import_clearing_firms(R, [](int32_t j, int32_t k, int32_t i) {
      return -((d(C00025(j)) * C00146(j, k, i)) * (1.0 - C00093(j, k, i)));
    });
  });
}
void S00837(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00837", "tfm", "MKTCLIMP", 104, 110}, [](Rows& R) {
    import_clearing_firms(R, [](int32_t j, int32_t k, int32_t i) {
      return (-(d(C00093(j, k, i)) * C00025(j)) + C00025(j)) * C00146(j, k, i);
    });
  });
}

// MKTCLENDWM (112): rows (j, i) over (set 11, set 1), j into set 6 by map 11.
void S00842(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00842", "qo", "MKTCLENDWM", 14, 112}, [](Rows& R) {
    for (int32_t i : R.set(1))
      for (int32_t j : R.set(11))
        R.row([&] { R.put(1.0, [&] { return col2(R, 9, endowment_in_all(R, R.map(11, j)), i); }); });
  });
}
void S00843(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00843", "qfe", "MKTCLENDWM", 16, 112}, [](Rows& R) {
    for (int32_t i : R.set(1))
      for (int32_t j : R.set(11))
        R.row([&] {
          for (int32_t k : R.set(7))
            R.put(-d(C00152(j, k, i)), [&] { return col3(R, 6, 7, R.map(11, j), k, i); });
        });
  });
}
void S00844(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00844", "endwslack", "MKTCLENDWM", 32, 112}, [](Rows& R) {
    for (int32_t i : R.set(1))
      for (int32_t j : R.set(11)) R.row([&] { R.put(-1.0, [&] { return col2(R, 6, R.map(11, j), i); }); });
  });
}

// MKTCLENDWS (113): rows (j, k, i) over (set 10, set 7, set 1).
void S00845(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00845", "qfe", "MKTCLENDWS", 16, 113}, [](Rows& R) {
    for (int32_t i : R.set(1))
      for (int32_t k : R.set(7))
        for (int32_t j : R.set(10))
          R.row([&] { R.put(-1.0, [&] { return col3(R, 6, 7, R.map(10, j), k, i); }); });
  });
}

// REALRETURN (117): rows (j, i) over (set 6, set 1).
void S00856(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00856", "pm", "REALRETURN", 5, 117}, [](Rows& R) {
    for (int32_t i : R.set(1))
      for (int32_t j : R.set(6))
        R.row([&] { R.put(-1.0, [&] { return col2(R, 9, endowment_in_all(R, j), i); }); });
  });
}

// PRIMFACTPR (118): rows i over set 1, j over set 6 in the row.
void S00859(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00859", "pm", "PRIMFACTPR", 5, 118}, [](Rows& R) {
    for (int32_t i : R.set(1))
      R.row([&] {
        for (int32_t j : R.set(6)) {
          const int32_t x = endowment_in_all(R, j);
          R.put(-d(C00029(x, i)), [&] { return col2(R, 9, x, i); });
        }
      });
  });
}

// ---------------------------------------------------------------------------
// The driver M00021.

namespace {

using table::G;
using table::I;

constexpr Call kDISTPARSUM[] = {I(137, 136, 1), I(138, 137, 1), I(139, 138, 1), I(147, 134, 1)};
constexpr Call kMKTCLTRD_MARG[] = {G(14, S00817), G(25, S00818), I(28, 143, 3, 1),
                                   G(149, S00820), G(150, S00821)};
constexpr Call kMKTCLTRD_NMRG[] = {G(14, S00822), G(25, S00823), G(149, S00824), G(150, S00825)};
constexpr Call kMKTCLIMP[] = {G(5, S00826),   G(8, S00827),    I(39),           G(71, S00829),
                              I(72, 148, 2, 1), G(75, S00831), G(76, S00832),   I(77, 147, 2, 1),
                              G(82, S00834),  I(87, 146, 2, 7, 1), G(103, S00836), G(104, S00837)};
constexpr Call kMKTCLDOM[] = {I(4, 151, 2, 1), I(10, 150, 2, 1), I(18, 149, 2, 7, 1), I(149)};
constexpr Call kMKTCLENDWM[] = {G(14, S00842), G(16, S00843), G(32, S00844)};
constexpr Call kMKTCLENDWS[] = {G(16, S00845), I(31)};
constexpr Call kWALRAS_S[] = {I(40), I(41), I(151)};
constexpr Call kWALRAS_D[] = {I(1, 3, 1), I(2, 3, 1), I(152, 31)};
constexpr Call kWALRAS[] = {I(151), I(152), I(153)};
constexpr Call kREALRETURN[] = {G(5, S00856), I(35), I(158)};
constexpr Call kPRIMFACTPR[] = {G(5, S00859), I(159, 157, 1)};
constexpr Call kPRIMFACTPRWLD[] = {I(159, 157, 1), I(160, 158)};

const Equation kM00021[] = {
    {"DISTPARSUM", 107, kDISTPARSUM},   {"MKTCLTRD_MARG", 108, kMKTCLTRD_MARG},
    {"MKTCLTRD_NMRG", 109, kMKTCLTRD_NMRG}, {"MKTCLIMP", 110, kMKTCLIMP},
    {"MKTCLDOM", 111, kMKTCLDOM},       {"MKTCLENDWM", 112, kMKTCLENDWM},
    {"MKTCLENDWS", 113, kMKTCLENDWS},   {"WALRAS_S", 114, kWALRAS_S},
    {"WALRAS_D", 115, kWALRAS_D},       {"WALRAS", 116, kWALRAS},
    {"REALRETURN", 117, kREALRETURN},   {"PRIMFACTPR", 118, kPRIMFACTPR},
    {"PRIMFACTPRWLD", 119, kPRIMFACTPRWLD},
};

}  // namespace

std::span<const Equation> group_M00021() { return kM00021; }

void M00021(EquationArgs& A, std::string& ERRMES) { run_group("M00021", kM00021, A, ERRMES); }

}  // namespace novek::eq
