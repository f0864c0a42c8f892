// Group M00017, first half: the government's energy nest (E_qgEN, E_qgNE,
// E_qgA over set 16, E_qgB over set 18) and private consumption with its
// energy composite (PRIVATEU, E_qpA over set 18, E_qpEN, E_ppEN, E_qpB over
// set 16); then the table of the driver M00017, whose capital equations
// are in capital_goods.cpp.
//
// Maps: 16 (set 16 into set 2), 20 (set 18 into set 2). pg, qg, pp and qp
// are over (set 2, set 1); pgEN, pgNE, ppEN, qpEN, pop, yp and up over set 1.
// The integer switch C00055 weighs the energy composite (C00055) against
// the energy commodities taken one by one (1 - C00055).
#include "generated/equations/drivers.h"
#include "generated/equations/production_nest.h"
#include "generated/equations/routines.h"

namespace novek::eq {

using namespace nest;

namespace {

// One row per region, one entry in column r.
template <class Value>
void per_region(Rows& R, Value&& value) {
  for (int32_t r : R.set(1)) R.row([&] { R.put(value(r), [&] { return r; }); });
}

// Rows (k, r), k over set kset innermost; g = map of k is its position in
// set 2. entry(k, g, r) puts the row's entries.
template <class Entry>
void rows_kr(Rows& R, int32_t kset, int32_t kmap, Entry&& entry) {
  for (int32_t r : R.set(1))
    for (int32_t k : R.set(kset)) R.row([&] { entry(k, R.map(kmap, k), r); });
}

// One entry per row (k, r): value(k, g, r) in column r (a variable over set
// 1) or at (g, r) of a variable over (set 2, set 1).
template <class Value>
void per_row_at_r(Rows& R, int32_t kset, int32_t kmap, Value&& value) {
  rows_kr(R, kset, kmap, [&](int32_t k, int32_t g, int32_t r) { R.put(value(k, g, r), [&] { return r; }); });
}
template <class Value>
void per_row_at_gr(Rows& R, int32_t kset, int32_t kmap, Value&& value) {
  rows_kr(R, kset, kmap,
          [&](int32_t k, int32_t g, int32_t r) { R.put(value(k, g, r), [&] { return col_2r(R, g, r); }); });
}

// E_qgEN and E_qgNE: C00055 C00061(r) (the nest's own substitution term).
inline double gov_sub(const Switch& s, int32_t r) { return s.k * C00061(r); }
// The own nest's price: (k C61) (1.0 - SHR) + (1.0 - SHR) (1 - k).
inline double gov_own(const Switch& s, int32_t r, RealArray& shr) {
  return gov_sub(s, r) * (1.0 - d(shr(r))) + (1.0 - d(shr(r))) * s.k1;
}
// The other nest's price: -((k C61) SHR + (1 - k) SHR).
inline double gov_other(const Switch& s, int32_t r, RealArray& shr) {
  return -(gov_sub(s, r) * shr(r) + s.k1 * shr(r));
}
// E_qgA and E_qgB: the nest price -((k X(r) + 1.0) - k) and the commodity
// price k X(r) + (1 - k).
inline double gov_nest_price(const Switch& s, RealArray& X, int32_t r) { return -((s.k * X(r) + 1.0) - s.k); }
inline double gov_price(const Switch& s, RealArray& X, int32_t r) { return s.k * X(r) + s.k1; }

}  // namespace

// ---------------------------------------------------------------------------
// E_qgEN (56), E_qgNE (57): rows r. SHRGOVen = C00070, SHRGOVne = C00071.

void S00601(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00601", "pgEN", "E_qgEN", 63, 56}, [](Rows& R) {
    const Switch s;
    per_region(R, [&](int32_t r) { return gov_own(s, r, C00070); });
  });
}
void S00602(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00602", "pgNE", "E_qgEN", 64, 56}, [](Rows& R) {
    const Switch s;
    per_region(R, [&](int32_t r) { return gov_other(s, r, C00071); });
  });
}
void S00605(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00605", "pgEN", "E_qgNE", 63, 57}, [](Rows& R) {
    const Switch s;
    per_region(R, [&](int32_t r) { return gov_other(s, r, C00070); });
  });
}
void S00606(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00606", "pgNE", "E_qgNE", 64, 57}, [](Rows& R) {
    const Switch s;
    per_region(R, [&](int32_t r) { return gov_own(s, r, C00071); });
  });
}

// ---------------------------------------------------------------------------
// E_qgA (58): rows (k, r), k over set 16; E_qgB (59): k over set 18.

void S00609(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00609", "pgEN", "E_qgA", 63, 58}, [](Rows& R) {
    const Switch s;
    per_row_at_r(R, 16, 16, [&](int32_t, int32_t, int32_t r) { return gov_nest_price(s, C00062, r); });
  });
}
void S00610(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00610", "pg", "E_qgA", 71, 58}, [](Rows& R) {
    const Switch s;
    per_row_at_gr(R, 16, 16, [&](int32_t, int32_t, int32_t r) { return gov_price(s, C00062, r); });
  });
}
void S00611(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00611", "qg", "E_qgA", 72, 58},
            [](Rows& R) { per_row_at_gr(R, 16, 16, [](int32_t, int32_t, int32_t) { return 1.0; }); });
}
void S00613(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00613", "pgNE", "E_qgB", 64, 59}, [](Rows& R) {
    const Switch s;
    per_row_at_r(R, 18, 20, [&](int32_t, int32_t, int32_t r) { return gov_nest_price(s, C00063, r); });
  });
}
void S00614(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00614", "pg", "E_qgB", 71, 59}, [](Rows& R) {
    const Switch s;
    per_row_at_gr(R, 18, 20, [&](int32_t, int32_t, int32_t r) { return gov_price(s, C00063, r); });
  });
}
void S00615(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00615", "qg", "E_qgB", 72, 59},
            [](Rows& R) { per_row_at_gr(R, 18, 20, [](int32_t, int32_t, int32_t) { return 1.0; }); });
}

// ---------------------------------------------------------------------------
// PRIVATEU (60): rows r. CONSHR = C00082, CONSHREN = C00097, INCPAREN =
// C00096.

void S00618(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00618", "ppEN", "PRIVATEU", 65, 60}, [](Rows& R) {
    const Switch s;
    per_region(R, [&](int32_t r) { return -(s.k * C00097(r)); });
  });
}
// pp, accumulating: (a) over set 18 at pp(map 20 of k, r): -CONSHR; (b) over
// set 16 at pp(map 16 of k, r): -((1 - C00055) CONSHR).
void S00619(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00619", "pp", "PRIVATEU", 76, 60, true}, [](Rows& R) {
    const Switch s;
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t k : R.set(18)) {
          const int32_t g = R.map(20, k);
          R.first(-d(C00082(g, r)), [&] { return col_2r(R, g, r); });
        }
        for (int32_t k : R.set(16)) {
          const int32_t g = R.map(16, k);
          R.add(-(s.k1 * C00082(g, r)), [&] { return col_2r(R, g, r); });
        }
      });
  });
}
// up: -(((k CONSHREN) INCPAREN + SA) + (1 - k) SB), SA and SB the sums of
// C00083 x CONSHR over set 18 and set 16 in single precision.
void S00620(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00620", "up", "PRIVATEU", 78, 60}, [](Rows& R) {
    const Switch s;
    for (int32_t r : R.set(1))
      R.row([&] {
        gen::Sum sa, sb;
        for (int32_t k : R.set(18)) sa.add(d(C00083(R.map(20, k), r)) * C00082(R.map(20, k), r));
        for (int32_t k : R.set(16)) sb.add(d(C00083(R.map(16, k), r)) * C00082(R.map(16, k), r));
        R.put(-(((s.k * C00097(r)) * C00096(r) + sa.total) + s.k1 * sb.total), [&] { return r; });
      });
  });
}

// ---------------------------------------------------------------------------
// E_qpA (61): rows (k, r), k over set 18, g = map 20 of k. EY = C00089, EP
// = C00090, EPNE = C00103.

void S00621(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00621", "pop", "E_qpA", 30, 61}, [](Rows& R) {
    per_row_at_r(R, 18, 20, [](int32_t, int32_t g, int32_t r) { return -(1.0 - d(C00089(g, r))); });
  });
}
void S00622(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00622", "yp", "E_qpA", 37, 61}, [](Rows& R) {
    per_row_at_r(R, 18, 20, [](int32_t, int32_t g, int32_t r) { return -d(C00089(g, r)); });
  });
}
void S00623(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00623", "ppEN", "E_qpA", 65, 61}, [](Rows& R) {
    const Switch s;
    per_row_at_r(R, 18, 20, [&](int32_t k, int32_t, int32_t r) { return -(s.k * C00103(k, r)); });
  });
}
// pp, accumulating: (a) over m in set 18 at pp(map 20 of m, r): -EP(g, .,
// r); (b) over m in set 16 at pp(map 16 of m, r): -((1 - k) EP(g, ., r)).
void S00624(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00624", "pp", "E_qpA", 76, 61, true}, [](Rows& R) {
    const Switch s;
    rows_kr(R, 18, 20, [&](int32_t, int32_t g, int32_t r) {
      for (int32_t m : R.set(18)) {
        const int32_t h = R.map(20, m);
        R.first(-d(C00090(g, h, r)), [&] { return col_2r(R, h, r); });
      }
      for (int32_t m : R.set(16)) {
        const int32_t h = R.map(16, m);
        R.add(-(s.k1 * C00090(g, h, r)), [&] { return col_2r(R, h, r); });
      }
    });
  });
}
void S00625(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00625", "qp", "E_qpA", 77, 61},
            [](Rows& R) { per_row_at_gr(R, 18, 20, [](int32_t, int32_t, int32_t) { return 1.0; }); });
}

// ---------------------------------------------------------------------------
// E_qpEN (62) and E_ppEN (63): rows r. EYEN = C00101, EPEN = C00102,
// CONSHRE = C00098 (both read at the subset's own element k).

void S00626(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00626", "pop", "E_qpEN", 30, 62},
            [](Rows& R) { per_region(R, [](int32_t r) { return -(1.0 - d(C00101(r))); }); });
}
void S00630(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00630", "pp", "E_qpEN", 76, 62}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t k : R.set(18)) R.put(-d(C00102(k, r)), [&] { return col_2r(R, R.map(20, k), r); });
      });
  });
}
void S00632(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00632", "pp", "E_ppEN", 76, 63}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t k : R.set(16)) R.put(-d(C00098(k, r)), [&] { return col_2r(R, R.map(16, k), r); });
      });
  });
}

// ---------------------------------------------------------------------------
// E_qpB (64): rows (k, r), k over set 16, g = map 16 of k.

void S00633(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00633", "pop", "E_qpB", 30, 64}, [](Rows& R) {
    const Switch s;
    per_row_at_r(R, 16, 16, [&](int32_t, int32_t g, int32_t r) { return -(s.k1 * (1.0 - d(C00089(g, r)))); });
  });
}
void S00634(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00634", "yp", "E_qpB", 37, 64}, [](Rows& R) {
    const Switch s;
    per_row_at_r(R, 16, 16, [&](int32_t, int32_t g, int32_t r) { return -(s.k1 * C00089(g, r)); });
  });
}
void S00635(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00635", "qpEN", "E_qpB", 57, 64}, [](Rows& R) {
    const double v = -C00055;
    per_row_at_r(R, 16, 16, [&](int32_t, int32_t, int32_t) { return v; });
  });
}
void S00636(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00636", "ppEN", "E_qpB", 65, 64}, [](Rows& R) {
    const Switch s;
    per_row_at_r(R, 16, 16, [&](int32_t, int32_t, int32_t r) { return -(s.k * C00064(r)); });
  });
}
// pp, accumulating: (a) k C00064(r) at pp(g, r); (b) over j in set 2 at
// pp(j, r): -((1 - k) EP(g, j, r)).
void S00637(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00637", "pp", "E_qpB", 76, 64, true}, [](Rows& R) {
    const Switch s;
    rows_kr(R, 16, 16, [&](int32_t, int32_t g, int32_t r) {
      R.first(s.k * C00064(r), [&] { return col_2r(R, g, r); });
      for (int32_t j : R.set(2)) R.add(-(s.k1 * C00090(g, j, r)), [&] { return col_2r(R, j, r); });
    });
  });
}
void S00638(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00638", "qp", "E_qpB", 77, 64},
            [](Rows& R) { per_row_at_gr(R, 16, 16, [](int32_t, int32_t, int32_t) { return 1.0; }); });
}

// ---------------------------------------------------------------------------
// The driver M00017.

namespace {

using table::G;
using table::I;

constexpr Call kE_qgEN[] = {I(55), G(63, S00601), G(64, S00602), I(73)};
constexpr Call kE_qgNE[] = {I(56), G(63, S00605), G(64, S00606), I(73)};
constexpr Call kE_qgA[] = {I(55), G(63, S00609), G(71, S00610), G(72, S00611)};
constexpr Call kE_qgB[] = {I(56), G(64, S00613), G(71, S00614), G(72, S00615)};
constexpr Call kPRIVATEU[] = {I(30), I(37), G(65, S00618), G(76, S00619), G(78, S00620)};
constexpr Call kE_qpA[] = {G(30, S00621), G(37, S00622), G(65, S00623), G(76, S00624), G(77, S00625)};
constexpr Call kE_qpEN[] = {G(30, S00626), I(37, 101, 1), I(57), I(65, 104, 1), G(76, S00630)};
constexpr Call kE_ppEN[] = {I(65), G(76, S00632)};
constexpr Call kE_qpB[] = {G(30, S00633), G(37, S00634), G(57, S00635),
                           G(65, S00636), G(76, S00637), G(77, S00638)};
constexpr Call kKAPSVCES[] = {G(14, S00639), I(116)};
constexpr Call kKAPRENTAL[] = {G(13, S00641), I(111)};
constexpr Call kCAPGOODS[] = {G(14, S00643), I(115)};
constexpr Call kPRCGOODS[] = {G(13, S00645), I(23)};
constexpr Call kKBEGINNING[] = {I(22), I(116)};
constexpr Call kKEND[] = {G(22, S00649), I(112), I(115, 107, 1)};

const Equation kM00017[] = {
    {"E_qgEN", 56, kE_qgEN},       {"E_qgNE", 57, kE_qgNE},       {"E_qgA", 58, kE_qgA},
    {"E_qgB", 59, kE_qgB},         {"PRIVATEU", 60, kPRIVATEU},   {"E_qpA", 61, kE_qpA},
    {"E_qpEN", 62, kE_qpEN},       {"E_ppEN", 63, kE_ppEN},       {"E_qpB", 64, kE_qpB},
    {"KAPSVCES", 65, kKAPSVCES},   {"KAPRENTAL", 66, kKAPRENTAL}, {"CAPGOODS", 67, kCAPGOODS},
    {"PRCGOODS", 68, kPRCGOODS},   {"KBEGINNING", 69, kKBEGINNING}, {"KEND", 70, kKEND},
};

}  // namespace

std::span<const Equation> group_M00017() { return kM00017; }

void M00017(EquationArgs& A, std::string& ERRMES) { run_group("M00017", kM00017, A, ERRMES); }

}  // namespace novek::eq
