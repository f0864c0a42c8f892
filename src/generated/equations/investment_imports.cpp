// Group M00018: rates of return and the allocation of global investment
// (BALDWIN, RORGLOBAL, GLOBALINV), the prices of capital goods and saving
// (PRICGDS, SAVEPRICE), the price target PRICETGT, and the import price and
// import demand of each commodity by source and destination (DPRICEIMP,
// IMPORTDEMAND); then the table of the driver M00018.
//
// The integer switch C00110 weighs RORGLOBAL against GLOBALINV; its forms
// 1 - C00110, -(1 - C00110) and -C00110 are formed in integers. VDEP =
// C00019, NETINV = C00030, GLOBINV = C00031 (a real scalar), REGINV =
// C00105, SAVE = C00003; FOBSHR = C00124, MSHRS = C00112, TRNSHR = C00125,
// VTFSD_MSH = C00122.
//
// Maps: 12, 5, 7 (set 12 into set 9), 3, 9 (set 2 into set 9), 1 (set 3,
// the transport margins, into set 2).
#include "generated/equations/drivers.h"
#include "generated/equations/production_nest.h"
#include "generated/equations/routines.h"

namespace novek::eq {

using namespace nest;

namespace {

// Position in set 9 of commodity i of set 2.
inline int32_t commodity(const Rows& R, int32_t i) { return R.map(9, R.map(3, i)); }

// One row per region, one entry in column r.
template <class Value>
void per_region(Rows& R, Value&& value) {
  for (int32_t r : R.set(1)) R.row([&] { R.put(value(r), [&] { return r; }); });
}
// The single row of a scalar equation: one entry per region.
template <class Value>
void single_row(Rows& R, Value&& value) {
  R.row([&] {
    for (int32_t r : R.set(1)) R.put(value(r), [&] { return r; });
  });
}
// The single row with one entry in the variable's only column.
void single_entry(Rows& R, double value) {
  R.row([&] { R.put(value, [] { return 1; }); });
}

// Column of a variable over (set 2, set 1, set 1): (i, r, s).
inline int64_t col_2rs(const Rows& R, int32_t i, int32_t r, int32_t s) {
  return i + (static_cast<int64_t>(r - 1) + static_cast<int64_t>(s - 1) * R.size(1)) * R.size(2);
}

// DPRICEIMP: rows (i, s), the entries of r over set 1 inner.
template <class Entry>
void rows_is(Rows& R, Entry&& entry) {
  for (int32_t s : R.set(1))
    for (int32_t i : R.set(2)) R.row([&] { entry(i, s); });
}
// IMPORTDEMAND: rows (i, r, s).
template <class Entry>
void rows_irs(Rows& R, Entry&& entry) {
  for (int32_t s : R.set(1))
    for (int32_t r : R.set(1))
      for (int32_t i : R.set(2)) R.row([&] { entry(i, r, s); });
}

// FOBSHR x MSHRS of (i, r, s), and FOBSHR x C00111(i).
inline double fob_mshrs(int32_t i, int32_t r, int32_t s) { return d(C00124(i, r, s)) * C00112(i, r, s); }
inline double fob_c111(int32_t i, int32_t r, int32_t s) { return d(C00124(i, r, s)) * C00111(i); }
// (TRNSHR x C00111(i)) x VTFSD_MSH(m, i, r, s): the transport margin's part.
inline double margin(int32_t m, int32_t i, int32_t r, int32_t s) {
  return (d(C00125(i, r, s)) * C00111(i)) * C00122(m, i, r, s);
}

}  // namespace

// ---------------------------------------------------------------------------
// BALDWIN (73): rows (i, r), i over set 12.

void S00659(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00659", "qo", "BALDWIN", 14, 73}, [](Rows& R) {
    for (int32_t r : R.set(1))
      for (int32_t i : R.set(12))
        R.row([&] { R.put(1.0, [&] { return col_9r(R, R.map(7, R.map(5, R.map(12, i))), r); }); });
  });
}

// ---------------------------------------------------------------------------
// RORGLOBAL (74): rows r; the divisor NETINV(r) is guarded.

void S00662(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00662", "kb", "RORGLOBAL", 22, 74}, [](Rows& R) {
    const double w = 1 - C00110;
    per_region(R, [&](int32_t r) { return R.div(-(w * C00019(r)), C00030(r)); });
  });
}
void S00663(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00663", "globalcgds", "RORGLOBAL", 40, 74}, [](Rows& R) {
    const double v = -(1 - C00110);
    for (int32_t k = 1; k <= R.size(1); ++k) R.row([&] { R.put(v, [] { return 1; }); });
  });
}
void S00664(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00664", "rore", "RORGLOBAL", 113, 74}, [](Rows& R) {
    const double v = C00110;
    per_region(R, [&](int32_t) { return v; });
  });
}
void S00665(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00665", "qcgds", "RORGLOBAL", 115, 74}, [](Rows& R) {
    const double w = 1 - C00110;
    per_region(R, [&](int32_t r) { return R.div(w * C00105(r), C00030(r)); });
  });
}
void S00666(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00666", "rorg", "RORGLOBAL", 118, 74}, [](Rows& R) {
    const double v = -C00110;
    for (int32_t k = 1; k <= R.size(1); ++k) R.row([&] { R.put(v, [] { return 1; }); });
  });
}

// ---------------------------------------------------------------------------
// GLOBALINV (75) and PRICGDS (76): one row; the divisor GLOBINV is guarded
// for every entry.

void S00668(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00668", "kb", "GLOBALINV", 22, 75}, [](Rows& R) {
    const double c = C00110;
    single_row(R, [&](int32_t r) { return R.div(c * C00019(r), C00031); });
  });
}
void S00669(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00669", "globalcgds", "GLOBALINV", 40, 75},
            [](Rows& R) { single_entry(R, C00110); });
}
void S00670(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00670", "rore", "GLOBALINV", 113, 75}, [](Rows& R) {
    const double w = 1 - C00110;
    single_row(R, [&](int32_t r) { return R.div(-(w * C00030(r)), C00031); });
  });
}
void S00671(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00671", "qcgds", "GLOBALINV", 115, 75}, [](Rows& R) {
    const double c = C00110;
    single_row(R, [&](int32_t r) { return R.div(-(c * C00105(r)), C00031); });
  });
}
void S00672(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00672", "rorg", "GLOBALINV", 118, 75},
            [](Rows& R) { single_entry(R, 1 - C00110); });
}
void S00673(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00673", "pcgds", "PRICGDS", 23, 76}, [](Rows& R) {
    single_row(R, [&](int32_t r) { return R.div(-d(C00030(r)), C00031); });
  });
}

// ---------------------------------------------------------------------------
// SAVEPRICE (77), pcgds, accumulating: in row r, (a) -1.0 at r, then (b)
// for every k of set 1, -(-SAVE(k) + NETINV(k)) / GLOBINV at k (guarded),
// added into (a)'s entry at k = r.

void S00676(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00676", "pcgds", "SAVEPRICE", 23, 77, true}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        R.first(-1.0, [&] { return r; });
        for (int32_t k : R.set(1)) R.add(R.div(-(-d(C00003(k)) + C00030(k)), C00031), [&] { return k; });
      });
  });
}

// ---------------------------------------------------------------------------
// PRICETGT (80): rows (i, r), i over set 2.

void S00678(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00678", "pm", "PRICETGT", 5, 80}, [](Rows& R) {
    for (int32_t r : R.set(1))
      for (int32_t i : R.set(2)) R.row([&] { R.put(-1.0, [&] { return col_9r(R, commodity(R, i), r); }); });
  });
}

// ---------------------------------------------------------------------------
// DPRICEIMP (81): rows (i, s); entries for every source r, or every margin m.

void S00681(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00681", "pm", "DPRICEIMP", 5, 81}, [](Rows& R) {
    rows_is(R, [&](int32_t i, int32_t s) {
      for (int32_t r : R.set(1)) R.put(-fob_mshrs(i, r, s), [&] { return col_9r(R, commodity(R, i), r); });
    });
  });
}
void S00684(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00684", "tx", "DPRICEIMP", 121, 81}, [](Rows& R) {
    rows_is(R, [&](int32_t i, int32_t s) {
      for (int32_t r : R.set(1)) R.put(fob_mshrs(i, r, s), [&] { return col_2r(R, i, r); });
    });
  });
}
void S00685(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00685", "txs", "DPRICEIMP", 122, 81}, [](Rows& R) {
    rows_is(R, [&](int32_t i, int32_t s) {
      for (int32_t r : R.set(1)) R.put(fob_mshrs(i, r, s), [&] { return col_2rs(R, i, r, s); });
    });
  });
}
void S00688(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00688", "atm", "DPRICEIMP", 128, 81}, [](Rows& R) {
    rows_is(R, [&](int32_t i, int32_t s) {
      for (int32_t m : R.set(3)) R.put(C00336(m, i, s), [&] { return R.map(1, m); });
    });
  });
}

// ---------------------------------------------------------------------------
// IMPORTDEMAND (82): rows (i, r, s).

void S00693(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00693", "pm", "IMPORTDEMAND", 5, 82}, [](Rows& R) {
    rows_irs(R, [&](int32_t i, int32_t r, int32_t s) {
      R.put(fob_c111(i, r, s), [&] { return col_9r(R, commodity(R, i), r); });
    });
  });
}
void S00697(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00697", "ams", "IMPORTDEMAND", 92, 82}, [](Rows& R) {
    rows_irs(R, [&](int32_t i, int32_t r, int32_t s) {
      R.put(-(d(C00111(i)) - 1.0), [&] { return col_2rs(R, i, r, s); });
    });
  });
}
void S00698(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00698", "tx", "IMPORTDEMAND", 121, 82}, [](Rows& R) {
    rows_irs(R, [&](int32_t i, int32_t r, int32_t s) { R.put(-fob_c111(i, r, s), [&] { return col_2r(R, i, r); }); });
  });
}
void S00699(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00699", "txs", "IMPORTDEMAND", 122, 82}, [](Rows& R) {
    rows_irs(R, [&](int32_t i, int32_t r, int32_t s) {
      R.put(-fob_c111(i, r, s), [&] { return col_2rs(R, i, r, s); });
    });
  });
}
void S00702(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00702", "atm", "IMPORTDEMAND", 128, 82}, [](Rows& R) {
    rows_irs(R, [&](int32_t i, int32_t r, int32_t s) {
      for (int32_t m : R.set(3)) R.put(-margin(m, i, r, s), [&] { return R.map(1, m); });
    });
  });
}
void S00706(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00706", "pt", "IMPORTDEMAND", 135, 82}, [](Rows& R) {
    rows_irs(R, [&](int32_t i, int32_t r, int32_t s) {
      for (int32_t m : R.set(3)) R.put(margin(m, i, r, s), [&] { return m; });
    });
  });
}

// ---------------------------------------------------------------------------
// The driver M00018.

namespace {

using table::G;
using table::I;

constexpr Call kRORCURRENT[] = {I(23, 108, 1), I(111, 108, 1), I(114)};
constexpr Call kROREXPECTED[] = {I(22, 109, 1), I(112, 109, 1), I(113), I(114)};
constexpr Call kBALDWIN[] = {G(14, S00659), I(115), I(117)};
constexpr Call kRORGLOBAL[] = {G(22, S00662),  G(40, S00663),  G(113, S00664),
                               G(115, S00665), G(118, S00666), I(119)};
constexpr Call kGLOBALINV[] = {G(22, S00668), G(40, S00669), G(113, S00670), G(115, S00671),
                               G(118, S00672)};
constexpr Call kPRICGDS[] = {G(23, S00673), I(41)};
constexpr Call kSAVEPRICE[] = {I(1), G(23, S00676), I(120)};
constexpr Call kPRICETGT[] = {G(5, S00678), I(8), I(125)};
constexpr Call kDPRICEIMP[] = {G(5, S00681),        I(8),           I(92, 112, 2, 1, 1), G(121, S00684),
                               G(122, S00685),      I(123, 288, 2, 1), I(124, 112, 2, 1, 1), G(128, S00688),
                               I(129, 337, 2, 1),   I(130, 338, 2, 1, 1), I(131, 337, 2, 1), I(135, 331, 3, 2, 1)};
constexpr Call kIMPORTDEMAND[] = {G(5, S00693),        I(8, 111, 2),        I(25),
                                  I(39),               G(92, S00697),       G(121, S00698),
                                  G(122, S00699),      I(123, 111, 2),      I(124, 111, 2),
                                  G(128, S00702),      I(129, 339, 2, 1, 1), I(130, 339, 2, 1, 1),
                                  I(131, 339, 2, 1, 1), G(135, S00706)};

const Equation kM00018[] = {
    {"RORCURRENT", 71, kRORCURRENT}, {"ROREXPECTED", 72, kROREXPECTED}, {"BALDWIN", 73, kBALDWIN},
    {"RORGLOBAL", 74, kRORGLOBAL},   {"GLOBALINV", 75, kGLOBALINV},     {"PRICGDS", 76, kPRICGDS},
    {"SAVEPRICE", 77, kSAVEPRICE},   {"PRICETGT", 80, kPRICETGT},       {"DPRICEIMP", 81, kDPRICEIMP},
    {"IMPORTDEMAND", 82, kIMPORTDEMAND},
};

}  // namespace

std::span<const Equation> group_M00018() { return kM00018; }

void M00018(EquationArgs& A, std::string& ERRMES) { run_group("M00018", kM00018, A, ERRMES); }

}  // namespace novek::eq
