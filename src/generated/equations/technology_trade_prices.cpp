// Group M00028: the contributions of technology by kind and of capital to
// the equivalent variation (CONT_EV_tech_aor to CONT_EV_kbr, one row per
// region, scaled by EVSCALFACT(r) / 100), then the export and import prices
// EXPPRICE_* and IMPPRICE1_* (margin twins over set 3 by map 1, non-margin
// over set 4 by map 2) and c1_irEQ; then the table of the driver M00028
// (whose world price equations are all interpreted).
//
// Sets: 1 regions, 2 traded commodities, 3 margin and 4 non-margin
// commodities, 7 sectors, 9 all commodities. Maps: 1 (set 3 into 2), 2 (4
// into 2), 3 (2 into 7), 9 (7 into 9).
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// The constant 0.01 as the model stores it.
constexpr double kHundredth = 0.01f;

// EVSCALFACT(r) / 100.
inline double scale(int32_t r) { return d(C00185(r)) * kHundredth; }

// Column (x, r) over (set s, set 1).
inline int64_t col2(const Rows& R, int32_t s, int32_t x, int32_t r) {
  // Indices are one-based, so r - 1 whole blocks of set s come before x. With 10 elements in set
  // s, (3, 2) gives 3 + 1 x 10 = 13. The cast comes before the product, so the product is formed
  // in 64 bits.
  return x + static_cast<int64_t>(r - 1) * R.size(s);
}
// Column (x, s, t) over (set 2, set 1, set 1).
inline int64_t col_2_1_1(const Rows& R, int32_t x, int32_t s, int32_t t) {
  // x runs fastest, then s, then t. With 10 commodities and 4 regions, (3, 2, 3) gives 3 + (1 + 2
  // x 4) x 10 = 93. Swapping s and t still gives a column in range, but the wrong one, so callers
  // must keep the order.
  return x + (static_cast<int64_t>(s - 1) + static_cast<int64_t>(t - 1) * R.size(1)) * R.size(2);
}
// Column of pm at (position in set 9 of element x of set 2, r).
inline int64_t pm_col(const Rows& R, int32_t x, int32_t r) { return col2(R, 9, R.map(9, R.map(3, x)), r); }

// Contributions: rows r, j over set 7 in the row; value(j, r) at col(j, r).
template <class Value, class Col>
void per_sector(Rows& R, Value&& value, Col&& col) {
  // One row holds all sectors of a region. Whether regions share columns is decided by col alone:
  // a col that ignores r puts the same columns in every row.
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t j : R.set(7)) R.put(value(j, r), [&] { return col(j, r); });
    });
}

// The price equations: rows (j, i) over (set js, set 1), x = map m of j its
// place in set 2.
template <class Fill>
void price_rows(Rows& R, int32_t js, int32_t m, Fill&& fill) {
  // j runs fastest within region i. The callback gets both j, which indexes weights stored over
  // set js, and x, which indexes arrays and columns over set 2; the two differ wherever the map is
  // not the identity.
  for (int32_t i : R.set(1))
    for (int32_t j : R.set(js)) R.row([&] { fill(j, R.map(m, j), i); });
}

// EXPPRICE: which variable.
enum class Export { pm, tx, txs, px_ir };

void export_price(Rows& R, int32_t js, int32_t m, RealArray& Wpm, RealArray& Wtx, Export part) {
  // Wpm and Wtx are read by the subset position j, while C00188 is read by x. Only the pm and tx
  // cases touch the two weight arrays.
  price_rows(R, js, m, [&](int32_t j, int32_t x, int32_t i) {
    switch (part) {
      case Export::pm:
        // pm is laid out over set 9, so its column passes from x through maps 3 and 9 instead of
        // using x directly.
        R.put(d(Wpm(j, i)), [&] { return pm_col(R, x, i); });
        break;
      case Export::tx:
        R.put(d(Wtx(j, i)), [&] { return col2(R, 2, x, i); });
        break;
      case Export::txs:
        // The row's region i takes the middle slot and s the last; import_price does the reverse,
        // so column (x, i, s) is met by the export row of i and the import row of s. With 10
        // commodities and 4 regions, x = 3 and i = 2 give columns 13, 53, 93 and 133.
        for (int32_t s : R.set(1)) R.put(d(C00188(x, i, s)), [&] { return col_2_1_1(R, x, i, s); });
        break;
      case Export::px_ir:
        // The row's own price has coefficient one and no weight array.
        R.put(1.0, [&] { return col2(R, 2, x, i); });
        break;
    }
  });
}

// IMPPRICE1: which variable; C00193(x, s, i) over s in the row.
enum class Import { pm, tx, txs, pm_ir };

void import_price(Rows& R, int32_t js, int32_t m, Import part) {
  price_rows(R, js, m, [&](int32_t, int32_t x, int32_t i) {
    // Handled ahead of the loop because this variable has one entry per row; inside the loop the
    // same column would be put once for every s.
    if (part == Import::pm_ir) {
      R.put(1.0, [&] { return col2(R, 2, x, i); });
      return;
    }
    for (int32_t s : R.set(1)) {
      // The weight is indexed by x, not by the subset position, so the same array serves the
      // margin and non-margin rows.
      const double v = C00193(x, s, i);
      switch (part) {
        case Import::pm:
          // pm is the one variable here with a negated weight. Its column, like that of tx,
          // follows the loop region s and not the row's region i, so a row reaches into the block
          // of every region.
          R.put(-v, [&] { return pm_col(R, x, s); });
          break;
        case Import::tx:
          R.put(v, [&] { return col2(R, 2, x, s); });
          break;
        // Stands for txs, since pm_ir has already returned. A new Import value without its own
        // case would also land here.
        default:
          R.put(v, [&] { return col_2_1_1(R, x, s, i); });
          break;
      }
    }
  });
}

// The set, the map and the two weight arrays belong together: set 3 goes with map 1, set 4 with
// map 2. Mixing them would read weights at positions of the other subset.
void margin_export(Rows& R, Export p) { export_price(R, 3, 1, C00302, C00303, p); }
void non_margin_export(Rows& R, Export p) { export_price(R, 4, 2, C00304, C00305, p); }

// c1_irEQ: rows (j, i) over (set 2, set 1); sign x (SX_IR - SM_IR) at col(j).
template <class Col>
void world_price_gap(Rows& R, double sign, Col&& col) {
  for (int32_t i : R.set(1))
    for (int32_t j : R.set(2))
      R.row([&] {
        // The difference is narrowed to float once, before the sign is applied, so the px_i and
        // px_ entries of a row have equal size and opposite sign. With C00195 = 0.75 and C00196 =
        // 0.5 the gap is 0.25, giving -0.25 for px_i and 0.25 for px_.
        const float gap = gen::single(-d(C00196(j, i)) + C00195(j, i));
        R.put(sign * gap, [&] { return col(j); });
      });
}

}  // namespace

// CONT_EV_tech_aor (206).
void S01173(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01173", "aosec", "CONT_EV_tech_aor", 93, 206}, [](Rows& R) {
    // C00027 is indexed over set 9, hence map 9 on j; the column stays j, the same for all
    // regions.
    per_sector(R, [&](int32_t j, int32_t r) { return -(scale(r) * C00027(R.map(9, j), r)); },
               [](int32_t j, int32_t) { return j; });
  });
}

// CONT_EV_tech_afer (208).
void S01176(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01176", "afLAB", "CONT_EV_tech_afer", 66, 208}, [](Rows& R) {
    // Here the column depends on r, so each region fills only its own block: with 5 sectors, row 2
    // uses columns 6 to 10.
    per_sector(R, [](int32_t j, int32_t r) { return -(scale(r) * C00065(j, r)); },
               [&](int32_t j, int32_t r) { return col2(R, 7, j, r); });
  });
}
void S01177(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01177", "afKE", "CONT_EV_tech_afer", 67, 208}, [](Rows& R) {
    per_sector(R, [](int32_t j, int32_t r) { return -(scale(r) * C00066(j, r)); },
               [&](int32_t j, int32_t r) { return col2(R, 7, j, r); });
  });
}

// CONT_EV_tech_avar (210).
void S01182(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01182", "avasec", "CONT_EV_tech_avar", 96, 210}, [](Rows& R) {
    per_sector(R, [](int32_t j, int32_t r) { return -(scale(r) * C00186(j, r)); },
               [](int32_t j, int32_t) { return j; });
  });
}

// CONT_EV_tech_atrr (214).
void S01189(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01189", "atm", "CONT_EV_tech_atrr", 128, 214}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        // Unlike the neighbouring contributions, C00363 enters as stored, with neither scale(r)
        // nor a minus sign. Map 1 turns the margin position into its column over set 2.
        for (int32_t k : R.set(3)) R.put(d(C00363(k, r)), [&] { return R.map(1, k); });
      });
  });
}

// CONT_EV_tech_amsr (216).
void S01194(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01194", "ams", "CONT_EV_tech_amsr", 92, 216}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        // With s outside i the columns of a row ascend without gaps: for 10 commodities and 4
        // regions, row 2 covers 41 to 80.
        for (int32_t s : R.set(1))
          for (int32_t i : R.set(2)) R.put(-(scale(r) * C00020(i, s, r)), [&] { return col_2_1_1(R, i, s, r); });
      });
  });
}

// CONT_EV_kbr (218).
void S01196(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01196", "kb", "CONT_EV_kbr", 22, 218}, [](Rows& R) {
    for (int32_t r : R.set(1)) R.row([&] { R.put(scale(r) * C00019(r), [&] { return r; }); });
  });
}
void S01197(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01197", "pop", "CONT_EV_kbr", 30, 218}, [](Rows& R) {
    // Exact negative of the kb entry, so equal changes in kb and pop cancel in this equation.
    for (int32_t r : R.set(1)) R.row([&] { R.put(-(scale(r) * C00019(r)), [&] { return r; }); });
  });
}

// EXPPRICE_MARG (219).
void S01199(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01199", "pm", "EXPPRICE_MARG", 5, 219}, [](Rows& R) { margin_export(R, Export::pm); });
}
void S01200(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01200", "tx", "EXPPRICE_MARG", 121, 219}, [](Rows& R) { margin_export(R, Export::tx); });
}
void S01201(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01201", "txs", "EXPPRICE_MARG", 122, 219}, [](Rows& R) { margin_export(R, Export::txs); });
}
void S01202(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01202", "px_ir", "EXPPRICE_MARG", 254, 219},
            [](Rows& R) { margin_export(R, Export::px_ir); });
}

// EXPPRICE_NMRG (220).
void S01203(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01203", "pm", "EXPPRICE_NMRG", 5, 220}, [](Rows& R) { non_margin_export(R, Export::pm); });
}
void S01204(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01204", "tx", "EXPPRICE_NMRG", 121, 220}, [](Rows& R) { non_margin_export(R, Export::tx); });
}
void S01205(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01205", "txs", "EXPPRICE_NMRG", 122, 220},
            [](Rows& R) { non_margin_export(R, Export::txs); });
}
void S01206(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01206", "px_ir", "EXPPRICE_NMRG", 254, 220},
            [](Rows& R) { non_margin_export(R, Export::px_ir); });
}

// IMPPRICE1_MARG (221).
void S01207(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01207", "pm", "IMPPRICE1_MARG", 5, 221}, [](Rows& R) { import_price(R, 3, 1, Import::pm); });
}
void S01208(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01208", "tx", "IMPPRICE1_MARG", 121, 221}, [](Rows& R) { import_price(R, 3, 1, Import::tx); });
}
void S01209(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01209", "txs", "IMPPRICE1_MARG", 122, 221},
            [](Rows& R) { import_price(R, 3, 1, Import::txs); });
}
void S01211(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01211", "pm_ir", "IMPPRICE1_MARG", 257, 221},
            [](Rows& R) { import_price(R, 3, 1, Import::pm_ir); });
}

// IMPPRICE1_NMRG (222).
void S01212(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01212", "pm", "IMPPRICE1_NMRG", 5, 222}, [](Rows& R) { import_price(R, 4, 2, Import::pm); });
}
void S01213(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01213", "tx", "IMPPRICE1_NMRG", 121, 222}, [](Rows& R) { import_price(R, 4, 2, Import::tx); });
}
void S01214(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01214", "txs", "IMPPRICE1_NMRG", 122, 222},
            [](Rows& R) { import_price(R, 4, 2, Import::txs); });
}
void S01215(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01215", "pm_ir", "IMPPRICE1_NMRG", 257, 222},
            [](Rows& R) { import_price(R, 4, 2, Import::pm_ir); });
}

// c1_irEQ (225).
void S01220(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01220", "px_i", "c1_irEQ", 255, 225},
            [](Rows& R) { world_price_gap(R, -1.0, [](int32_t j) { return j; }); });
}
void S01221(EquationArgs& A, std::string& ERRMES) {
  // The column is 1 in every row, while px_i above uses column j.
  submatrix(A, ERRMES, {"S01221", "px_", "c1_irEQ", 256, 225},
            [](Rows& R) { world_price_gap(R, 1.0, [](int32_t) { return 1; }); });
}

// ---------------------------------------------------------------------------
// The driver M00028.

namespace {

using table::G;
using table::I;

constexpr Call kCONT_EV_tech_aor[] = {G(93, S01173), I(94, 277, 1), I(241)};
constexpr Call kCONT_EV_tech_afer[] = {G(66, S01176),    G(67, S01177),  I(106, 285, 6, 1),
                                       I(107, 286, 7, 1), I(108, 287, 1), I(243)};
constexpr Call kCONT_EV_tech_avar[] = {G(96, S01182), I(97, 279, 1), I(245)};
constexpr Call kCONT_EV_tech_afr[] = {I(99, 273, 2, 1), I(100, 274, 7, 1), I(101, 275, 1), I(247)};
constexpr Call kCONT_EV_tech_atrr[] = {G(128, S01189), I(129, 364, 2, 1), I(130, 365, 1, 1),
                                       I(131, 366, 1), I(249)};
constexpr Call kCONT_EV_tech_amsr[] = {G(92, S01194), I(251)};
constexpr Call kCONT_EV_kbr[] = {G(22, S01196), G(30, S01197), I(253)};
constexpr Call kEXPPRICE_MARG[] = {G(5, S01199), G(121, S01200), G(122, S01201), G(254, S01202)};
constexpr Call kEXPPRICE_NMRG[] = {G(5, S01203), G(121, S01204), G(122, S01205), G(254, S01206)};
// Variable 135, with C00194 over (3, 1), appears only in the margin table; the non-margin twin has
// no such term.
constexpr Call kIMPPRICE1_MARG[] = {G(5, S01207), G(121, S01208), G(122, S01209), I(135, 194, 3, 1),
                                    G(257, S01211)};
constexpr Call kIMPPRICE1_NMRG[] = {G(5, S01212), G(121, S01213), G(122, S01214), G(257, S01215)};
// Variable 254 (px_ir) is tied to 255 (px_i) here, and 255 to 256 (px_) in the next table; c1_irEQ
// then takes up the last two.
constexpr Call kWRLDPRICEi[] = {I(254, 197, 2, 1), I(255)};
constexpr Call kWRLDPRICE[] = {I(255, 198, 2), I(256)};
constexpr Call kc1_irEQ[] = {G(255, S01220), G(256, S01221), I(258)};

// The numbers here must agree with the last number in the headers of the routines each table
// lists, for example 225 for S01220 and S01221.
const Equation kM00028[] = {
    {"CONT_EV_tech_aor", 206, kCONT_EV_tech_aor},   {"CONT_EV_tech_afer", 208, kCONT_EV_tech_afer},
    {"CONT_EV_tech_avar", 210, kCONT_EV_tech_avar}, {"CONT_EV_tech_afr", 212, kCONT_EV_tech_afr},
    {"CONT_EV_tech_atrr", 214, kCONT_EV_tech_atrr}, {"CONT_EV_tech_amsr", 216, kCONT_EV_tech_amsr},
    {"CONT_EV_kbr", 218, kCONT_EV_kbr},             {"EXPPRICE_MARG", 219, kEXPPRICE_MARG},
    {"EXPPRICE_NMRG", 220, kEXPPRICE_NMRG},         {"IMPPRICE1_MARG", 221, kIMPPRICE1_MARG},
    {"IMPPRICE1_NMRG", 222, kIMPPRICE1_NMRG},       {"WRLDPRICEi", 223, kWRLDPRICEi},
    {"WRLDPRICE", 224, kWRLDPRICE},                 {"c1_irEQ", 225, kc1_irEQ},
};

}  // namespace

// The span refers to the namespace-scope table, so it stays valid after the call and copies
// nothing.
std::span<const Equation> group_M00028() { return kM00028; }

void M00028(EquationArgs& A, std::string& ERRMES) { run_group("M00028", kM00028, A, ERRMES); }

}  // namespace novek::eq
