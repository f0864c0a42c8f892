// Group M00035, the last equations of the model: the all-effects
// contribution by commodity and region (321), the technology index
// (322) and the utility technology (323); then the table of the driver
// M00035.
//
// EVSCALFACT = C00185, C00025 over set 2. In 321, over (16, 1): DGTAX_NT =
// C00261, IGTAX_NT = C00260, DPTAX_NT = C00259, IPTAX_NT = C00258, C00327
// and C00328 (the sums over j of the firms' pm and pim weights); over (16,
// 2, 1) DFTAX_NT = C00257, IFTAX_NT = C00256; PTAX = C00049, XTAXD =
// C00051, MTAX = C00053, FMSHR = C00093. In 322 the full tax values: DGTAX
// = C00038, IGTAX = C00039, DPTAX = C00041, IPTAX = C00042, DFTAX = C00044,
// IFTAX = C00045, ETAX = C00047; VST = C00024, VXWD = C00022, VTMD =
// C00187, C00299, C00300, C00319, C00320 over (2, 1). In 323 INC = C00037,
// URATIO = C00262, POPRATIO = C00263.
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

constexpr double k001 = 0.01f;  // the single-precision constant 0.01

// w(r) = EVSCALFACT(r) x 0.01, formed first in every entry.
double w_of(int32_t r) { return d(C00185(r)) * k001; }

// ---- E_CNTalleffir_NT (321): one row per (i, r), i fastest.

// Loops r, i (rows); g = map16(i), the commodity's position in set 2.
template <class Entry>
void per_ir(Rows& R, Entry&& entry) {
  for (int32_t r : R.set(1))
    for (int32_t i : R.set(16)) R.row([&] { entry(i, R.map(16, i), r); });
}
int64_t col_gr(Rows& R, int32_t g, int32_t r) { return g + R.size(2) * (r - 1); }
int64_t col_9r(Rows& R, int32_t g, int32_t r) { return R.map(9, R.map(3, g)) + R.size(9) * (r - 1); }
int64_t col_gjr(Rows& R, int32_t g, int32_t j, int32_t r) {
  return g + R.size(2) * ((R.map(3, j) - 1) + R.size(7) * (r - 1));
}

// -(w x TAX(i, r)) at (g, r).
void ir_quantity(Rows& R, RealArray& TAX) {
  per_ir(R, [&](int32_t i, int32_t g, int32_t r) { R.put(-(w_of(r) * TAX(i, r)), [&] { return col_gr(R, g, r); }); });
}
// (w x TAX(i, r)) x C00025(g), negated or not, at (g, r).
void ir_price(Rows& R, RealArray& TAX, bool negated) {
  per_ir(R, [&](int32_t i, int32_t g, int32_t r) {
    const double v = (w_of(r) * TAX(i, r)) * C00025(g);
    R.put(negated ? -v : v, [&] { return col_gr(R, g, r); });
  });
}
// Row (i, r) with j over set 2.
template <class Entry>
void ir_j(Rows& R, Entry&& entry) {
  per_ir(R, [&](int32_t i, int32_t g, int32_t r) {
    for (int32_t j : R.set(2)) entry(i, g, j, r);
  });
}

// ---- Etech_EQ (322): one row per r.

// Loops r (row), i over set 2: TAX(i, r) at (i, r).
template <class Value>
void r_over2(Rows& R, Value&& value) {
  const int64_t n2 = R.size(2);
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t i : R.set(2)) R.put(value(i, r), [&] { return i + n2 * (r - 1); });
    });
}
// Loops r (row), j over set 7, i over set `inner`: value at (i, j, r).
template <class Value>
void r_over7(Rows& R, int32_t inner, Value&& value) {
  const int64_t ni = R.size(inner);
  const int64_t n7 = R.size(7);
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t j : R.set(7))
        for (int32_t i : R.set(inner)) R.put(value(i, j, r), [&] { return i + ni * ((j - 1) + n7 * (r - 1)); });
    });
}

// Two terms over (i, r, s) and (i, s, r) of a variable over (2, 1, 1),
// merged at (i, r, r).
template <class Term1, class Term2>
void trade_terms(Rows& R, Term1&& t1, Term2&& t2) {
  const int64_t n2 = R.size(2);
  const int64_t n1 = R.size(1);
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t s : R.set(1))
        for (int32_t i : R.set(2)) R.first(t1(i, r, s), [&] { return i + n2 * ((r - 1) + n1 * (s - 1)); });
      for (int32_t s : R.set(1))
        for (int32_t i : R.set(2)) R.add(t2(i, s, r), [&] { return i + n2 * ((s - 1) + n1 * (r - 1)); });
    });
}

// ---- utech_EQ (323): (-(INC(r) / 100) x URATIO(r)) x POPRATIO(r) at r.
void utility_weight(Rows& R) {
  for (int32_t r : R.set(1))
    R.row([&] { R.put((-(d(C00037(r)) / 100.0f) * C00262(r)) * C00263(r), [&] { return r; }); });
}

}  // namespace

// E_CNTalleffir_NT (321).
void S01542(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01542", "qgd", "E_CNTalleffir_NT", 4, 321}, [](Rows& R) { ir_quantity(R, C00261); });
}
void S01543(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01543", "pm", "E_CNTalleffir_NT", 5, 321}, [](Rows& R) {
    per_ir(R, [&](int32_t i, int32_t g, int32_t r) { R.put(C00327(i, r), [&] { return col_9r(R, g, r); }); });
  });
}
// (IPTAX_NT x B) x S + A, A = (w x IGTAX_NT) x S + C00328, B = w.
void S01544(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01544", "pim", "E_CNTalleffir_NT", 8, 321}, [](Rows& R) {
    per_ir(R, [&](int32_t i, int32_t g, int32_t r) {
      const double a = (w_of(r) * C00260(i, r)) * C00025(g) + C00328(i, r);
      const double b = w_of(r);
      R.put((C00258(i, r) * b) * C00025(g) + a, [&] { return col_gr(R, g, r); });
    });
  });
}
void S01545(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01545", "qpd", "E_CNTalleffir_NT", 10, 321}, [](Rows& R) { ir_quantity(R, C00259); });
}
void S01546(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01546", "qo", "E_CNTalleffir_NT", 14, 321}, [](Rows& R) {
    per_ir(R, [&](int32_t, int32_t g, int32_t r) {
      R.put(-(w_of(r) * C00049(R.map(9, R.map(3, g)), r)), [&] { return col_9r(R, g, r); });
    });
  });
}
void S01547(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01547", "qfd", "E_CNTalleffir_NT", 18, 321}, [](Rows& R) {
    ir_j(R, [&](int32_t i, int32_t g, int32_t j, int32_t r) {
      R.put(-(w_of(r) * C00257(i, j, r)), [&] { return col_gjr(R, g, j, r); });
    });
  });
}
// qxs: export taxes at (g, r, s), import taxes at (g, s, r), merged at
// (g, r, r).
void S01548(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01548", "qxs", "E_CNTalleffir_NT", 25, 321, true}, [](Rows& R) {
    const int64_t n2 = R.size(2);
    const int64_t n1 = R.size(1);
    per_ir(R, [&](int32_t, int32_t g, int32_t r) {
      for (int32_t s : R.set(1))
        R.first(-(w_of(r) * C00051(g, r, s)), [&] { return g + n2 * ((r - 1) + n1 * (s - 1)); });
      for (int32_t s : R.set(1))
        R.add(-(w_of(r) * C00053(g, s, r)), [&] { return g + n2 * ((s - 1) + n1 * (r - 1)); });
    });
  });
}
void S01549(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01549", "pg", "E_CNTalleffir_NT", 71, 321}, [](Rows& R) { ir_price(R, C00260, true); });
}
void S01550(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01550", "qg", "E_CNTalleffir_NT", 72, 321}, [](Rows& R) { ir_quantity(R, C00260); });
}
void S01551(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01551", "tgm", "E_CNTalleffir_NT", 75, 321}, [](Rows& R) { ir_price(R, C00260, false); });
}
void S01552(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01552", "pp", "E_CNTalleffir_NT", 76, 321}, [](Rows& R) { ir_price(R, C00258, true); });
}
void S01553(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01553", "qp", "E_CNTalleffir_NT", 77, 321}, [](Rows& R) { ir_quantity(R, C00258); });
}
void S01554(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01554", "atpm", "E_CNTalleffir_NT", 82, 321}, [](Rows& R) { ir_price(R, C00258, false); });
}
void S01555(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01555", "qf", "E_CNTalleffir_NT", 87, 321}, [](Rows& R) {
    ir_j(R, [&](int32_t i, int32_t g, int32_t j, int32_t r) {
      R.put(-(w_of(r) * C00256(i, j, r)), [&] { return col_gjr(R, g, j, r); });
    });
  });
}
// -(A x B), A = (w x IFTAX_NT) x S, B = (-F) + 1.
void S01556(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01556", "tfd", "E_CNTalleffir_NT", 103, 321}, [](Rows& R) {
    ir_j(R, [&](int32_t i, int32_t g, int32_t j, int32_t r) {
      const double a = (w_of(r) * C00256(i, j, r)) * C00025(g);
      const double b = -static_cast<double>(C00093(g, R.map(3, j), r)) + 1.0;
      R.put(-(a * b), [&] { return col_gjr(R, g, j, r); });
    });
  });
}
// (S + B) x A, A = w x IFTAX_NT, B = -(F x S).
void S01557(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01557", "tfm", "E_CNTalleffir_NT", 104, 321}, [](Rows& R) {
    ir_j(R, [&](int32_t i, int32_t g, int32_t j, int32_t r) {
      const double a = w_of(r) * C00256(i, j, r);
      const double b = -(d(C00093(g, R.map(3, j), r)) * C00025(g));
      R.put((static_cast<double>(C00025(g)) + b) * a, [&] { return col_gjr(R, g, j, r); });
    });
  });
}

// Etech_EQ (322).
void S01559(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01559", "qgd", "Etech_EQ", 4, 322},
            [](Rows& R) { r_over2(R, [](int32_t i, int32_t r) { return -(w_of(r) * C00038(i, r)); }); });
}
// pm: the import-price weights at (map9(map3(i)), r), the transport
// margins of set 3 at their commodities' columns, and the exports of every
// region j at (map9(map3(i)), j).
void S01560(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01560", "pm", "Etech_EQ", 5, 322, true}, [](Rows& R) {
    const int64_t n9 = R.size(9);
    auto at = [&](int32_t i, int32_t region) { return R.map(9, R.map(3, i)) + n9 * (region - 1); };
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t i : R.set(2)) R.first(d(C00299(i, r)) + C00319(i, r), [&] { return at(i, r); });
        for (int32_t k : R.set(3)) R.add(-(w_of(r) * C00024(k, r)), [&] { return at(R.map(1, k), r); });
        for (int32_t j : R.set(1))
          for (int32_t i : R.set(2)) R.add(w_of(r) * C00022(i, j, r), [&] { return at(i, j); });
      });
  });
}
// C00025 x B + A, A = (w x IGTAX) x C00025 + C00320, B = w x IPTAX.
void S01561(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01561", "pim", "Etech_EQ", 8, 322}, [](Rows& R) {
    r_over2(R, [](int32_t i, int32_t r) {
      const double a = (w_of(r) * C00039(i, r)) * C00025(i) + C00320(i, r);
      const double b = w_of(r) * C00042(i, r);
      return C00025(i) * b + a;
    });
  });
}
void S01562(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01562", "qpd", "Etech_EQ", 10, 322},
            [](Rows& R) { r_over2(R, [](int32_t i, int32_t r) { return -(w_of(r) * C00041(i, r)); }); });
}
void S01563(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01563", "qo", "Etech_EQ", 14, 322}, [](Rows& R) {
    const int64_t n9 = R.size(9);
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t i : R.set(9)) R.put(-(w_of(r) * C00049(i, r)), [&] { return i + n9 * (r - 1); });
      });
  });
}
void S01564(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01564", "qfe", "Etech_EQ", 16, 322}, [](Rows& R) {
    r_over7(R, 6, [](int32_t i, int32_t j, int32_t r) { return -(w_of(r) * C00047(i, j, r)); });
  });
}
void S01565(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01565", "qfd", "Etech_EQ", 18, 322}, [](Rows& R) {
    r_over7(R, 2, [](int32_t i, int32_t j, int32_t r) { return -(w_of(r) * C00044(i, j, r)); });
  });
}
void S01566(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01566", "qxs", "Etech_EQ", 25, 322, true}, [](Rows& R) {
    trade_terms(R, [](int32_t i, int32_t r, int32_t s) { return -(w_of(r) * C00051(i, r, s)); },
                [](int32_t i, int32_t s, int32_t r) { return -(w_of(r) * C00053(i, s, r)); });
  });
}
void S01568(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01568", "pg", "Etech_EQ", 71, 322},
            [](Rows& R) { r_over2(R, [](int32_t i, int32_t r) { return -((w_of(r) * C00039(i, r)) * C00025(i)); }); });
}
void S01569(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01569", "qg", "Etech_EQ", 72, 322},
            [](Rows& R) { r_over2(R, [](int32_t i, int32_t r) { return -(w_of(r) * C00039(i, r)); }); });
}
void S01570(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01570", "tgm", "Etech_EQ", 75, 322},
            [](Rows& R) { r_over2(R, [](int32_t i, int32_t r) { return (w_of(r) * C00039(i, r)) * C00025(i); }); });
}
void S01571(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01571", "pp", "Etech_EQ", 76, 322},
            [](Rows& R) { r_over2(R, [](int32_t i, int32_t r) { return -((w_of(r) * C00042(i, r)) * C00025(i)); }); });
}
void S01572(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01572", "qp", "Etech_EQ", 77, 322},
            [](Rows& R) { r_over2(R, [](int32_t i, int32_t r) { return -(w_of(r) * C00042(i, r)); }); });
}
void S01573(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01573", "atpm", "Etech_EQ", 82, 322},
            [](Rows& R) { r_over2(R, [](int32_t i, int32_t r) { return (w_of(r) * C00042(i, r)) * C00025(i); }); });
}
void S01574(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01574", "qf", "Etech_EQ", 87, 322}, [](Rows& R) {
    r_over7(R, 2, [](int32_t i, int32_t j, int32_t r) { return -(w_of(r) * C00045(i, j, r)); });
  });
}
void S01575(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01575", "tfd", "Etech_EQ", 103, 322}, [](Rows& R) {
    r_over7(R, 2, [](int32_t i, int32_t j, int32_t r) {
      return -(((w_of(r) * C00045(i, j, r)) * C00025(i)) * (-static_cast<double>(C00093(i, j, r)) + 1.0));
    });
  });
}
void S01576(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01576", "tfm", "Etech_EQ", 104, 322}, [](Rows& R) {
    r_over7(R, 2, [](int32_t i, int32_t j, int32_t r) {
      return (w_of(r) * C00045(i, j, r)) * (-(d(C00093(i, j, r)) * C00025(i)) + C00025(i));
    });
  });
}
// tx over (2, 1): C00300 at (i, r), then the exports of every region s at
// (i, s), merged at s = r.
void S01577(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01577", "tx", "Etech_EQ", 121, 322, true}, [](Rows& R) {
    const int64_t n2 = R.size(2);
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t i : R.set(2)) R.first(C00300(i, r), [&] { return i + n2 * (r - 1); });
        for (int32_t s : R.set(1))
          for (int32_t i : R.set(2)) R.add(-(w_of(r) * C00022(i, s, r)), [&] { return i + n2 * (s - 1); });
      });
  });
}
// txs: w x VXWD(i, r, s) and its negation at (i, s, r): the merged entry
// at (i, r, r) is exactly 0.0.
void S01578(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01578", "txs", "Etech_EQ", 122, 322, true}, [](Rows& R) {
    trade_terms(R, [](int32_t i, int32_t r, int32_t s) { return w_of(r) * C00022(i, r, s); },
                [](int32_t i, int32_t s, int32_t r) { return -(w_of(r) * C00022(i, s, r)); });
  });
}
// pt over set 3: the same columns in every row.
void S01579(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01579", "pt", "Etech_EQ", 135, 322}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t m : R.set(3)) R.put(w_of(r) * C00187(m, r), [&] { return m; });
      });
  });
}

// utech_EQ (323).
void S01585(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01585", "pop", "utech_EQ", 30, 323}, [](Rows& R) { utility_weight(R); });
}
void S01586(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01586", "u_tech", "utech_EQ", 361, 323}, [](Rows& R) { utility_weight(R); });
}

// ---------------------------------------------------------------------------
// The driver M00035. pop and pxwwld of Etech_EQ receive C00321 and C00301
// (over set 1).

namespace {

using table::G;
using table::I;

constexpr Call kE_CNTalleffir_NT[] = {
    G(4, S01542),  G(5, S01543),  G(8, S01544),  G(10, S01545), G(14, S01546),  G(18, S01547),
    G(25, S01548), G(71, S01549), G(72, S01550), G(75, S01551), G(76, S01552),  G(77, S01553),
    G(82, S01554), G(87, S01555), G(103, S01556), G(104, S01557), I(360)};
constexpr Call kEtech_EQ[] = {
    G(4, S01559),   G(5, S01560),   G(8, S01561),   G(10, S01562),  G(14, S01563),  G(16, S01564),
    G(18, S01565),  G(25, S01566),  I(30, 321, 1),  G(71, S01568),  G(72, S01569),  G(75, S01570),
    G(76, S01571),  G(77, S01572),  G(82, S01573),  G(87, S01574),  G(103, S01575), G(104, S01576),
    G(121, S01577), G(122, S01578), G(135, S01579), I(192, 301, 1), I(237),         I(238),
    I(240),         I(362)};
constexpr Call kutech_EQ[] = {G(30, S01585), G(361, S01586), I(362)};

const Equation kM00035[] = {
    {"E_CNTalleffir_NT", 321, kE_CNTalleffir_NT},
    {"Etech_EQ", 322, kEtech_EQ},
    {"utech_EQ", 323, kutech_EQ},
};

}  // namespace

std::span<const Equation> group_M00035() { return kM00035; }

void M00035(EquationArgs& A, std::string& ERRMES) { run_group("M00035", kM00035, A, ERRMES); }

}  // namespace novek::eq
