// Group M00012: the government and private consumption equations (GOVU,
// composite prices GCOMPRICE and PCOMPRICE, the domestic share GHHLDDOM,
// the tax-ratio equations TGCRATIO and TPCRATIO, the household price index,
// the utility elasticity and the tax shifters).
//
// Sets: 1 regions, 2 traded commodities, 9 all commodities; map 3 takes a
// traded commodity into set 7 and map 9 takes that on to set 9.
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// Column of pm(map 9 of map 3 of b, a) over (set 9, set 1).
inline int64_t pm_col(const Rows& R, int32_t b, int32_t a) {
  return R.map(9, R.map(3, b)) + static_cast<int64_t>(a - 1) * R.size(9);
}
// Column of (b, a) over (set 2, set 1).
inline int64_t col_2_1(const Rows& R, int32_t b, int32_t a) {
  return b + static_cast<int64_t>(a - 1) * R.size(2);
}

// Rows (b, a), b fastest, one entry per row.
template <class Entry>
void rows_of_pairs(Rows& R, Entry&& entry) {
  for (int32_t a : R.set(1))
    for (int32_t b : R.set(2)) R.row([&] { entry(b, a); });
}

// Rows a, with the b loop over set 2 inside the row.
template <class Entry>
void rows_by_region(Rows& R, Entry&& entry) {
  for (int32_t a : R.set(1))
    R.row([&] {
      for (int32_t b : R.set(2)) entry(b, a);
    });
}

// One entry per row a in column a: INCOME(a) x 100.
void tax_revenue(Rows& R) {
  for (int32_t a : R.set(1)) R.row([&] { R.put(d(C00036(a)) * 100.0, [&] { return a; }); });
}

}  // namespace

// GCOMPRICE (4), pm: GMSHR(b, a) - 1.
void S00327(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00327", "pm", "GCOMPRICE", 5, 4}, [](Rows& R) {
    rows_of_pairs(R, [&](int32_t b, int32_t a) {
      R.put(d(C00081(b, a)) - 1.0, [&] { return pm_col(R, b, a); });
    });
  });
}

// GCOMPRICE (4), tgd: GMSHR(b, a) - 1.
void S00330(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00330", "tgd", "GCOMPRICE", 74, 4}, [](Rows& R) {
    rows_of_pairs(R, [&](int32_t b, int32_t a) {
      R.put(d(C00081(b, a)) - 1.0, [&] { return col_2_1(R, b, a); });
    });
  });
}

// GHHLDDOM (6), pm: C00025(b).
void S00333(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00333", "pm", "GHHLDDOM", 5, 6}, [](Rows& R) {
    rows_of_pairs(R, [&](int32_t b, int32_t a) {
      R.put(C00025(b), [&] { return pm_col(R, b, a); });
    });
  });
}

// TGCRATIO (7), pm: -DGTAX(b, a).
void S00338(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00338", "pm", "TGCRATIO", 5, 7}, [](Rows& R) {
    rows_by_region(R, [&](int32_t b, int32_t a) {
      R.put(-d(C00038(b, a)), [&] { return pm_col(R, b, a); });
    });
  });
}

// TGCRATIO (7), pim: (C00025(b) - 1) x IGTAX(b, a).
void S00339(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00339", "pim", "TGCRATIO", 8, 7}, [](Rows& R) {
    rows_by_region(R, [&](int32_t b, int32_t a) {
      R.put((d(C00025(b)) - 1.0) * C00039(b, a), [&] { return col_2_1(R, b, a); });
    });
  });
}

// TGCRATIO (7), del_taxrgc: INCOME(a) x 100.
void S00341(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00341", "del_taxrgc", "TGCRATIO", 42, 7}, tax_revenue);
}

// TGCRATIO (7), pg: -(C00025(b) x IGTAX(b, a)).
void S00342(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00342", "pg", "TGCRATIO", 71, 7}, [](Rows& R) {
    rows_by_region(R, [&](int32_t b, int32_t a) {
      R.put(-(d(C00025(b)) * C00039(b, a)), [&] { return col_2_1(R, b, a); });
    });
  });
}

// TGCRATIO (7), tgm: C00025(b) x IGTAX(b, a) - VIGA(b, a).
void S00345(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00345", "tgm", "TGCRATIO", 75, 7}, [](Rows& R) {
    rows_by_region(R, [&](int32_t b, int32_t a) {
      R.put(d(C00025(b)) * C00039(b, a) - C00006(b, a), [&] { return col_2_1(R, b, a); });
    });
  });
}

// UTILELASPRIV (9), yp: the sum over set 2 of XWCONSHR(c, a), in single
// precision, afresh for each row.
void S00349(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00349", "yp", "UTILELASPRIV", 37, 9}, [](Rows& R) {
    for (int32_t a : R.set(1))
      R.row([&] {
        float s = 0.0f;
        for (int32_t c : R.set(2)) s = s + C00085(c, a);
        R.put(s, [&] { return a; });
      });
  });
}

// TPCRATIO (14), pm: -DPTAX(b, a).
void S00358(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00358", "pm", "TPCRATIO", 5, 14}, [](Rows& R) {
    rows_by_region(R, [&](int32_t b, int32_t a) {
      R.put(-d(C00041(b, a)), [&] { return pm_col(R, b, a); });
    });
  });
}

// TPCRATIO (14), pim: (C00025(b) - 1) x IPTAX(b, a).
void S00359(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00359", "pim", "TPCRATIO", 8, 14}, [](Rows& R) {
    rows_by_region(R, [&](int32_t b, int32_t a) {
      R.put((d(C00025(b)) - 1.0) * C00042(b, a), [&] { return col_2_1(R, b, a); });
    });
  });
}

// TPCRATIO (14), del_taxrpc: INCOME(a) x 100.
void S00362(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00362", "del_taxrpc", "TPCRATIO", 43, 14}, tax_revenue);
}

// TPCRATIO (14), pp: -(C00025(b) x IPTAX(b, a)).
void S00363(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00363", "pp", "TPCRATIO", 76, 14}, [](Rows& R) {
    rows_by_region(R, [&](int32_t b, int32_t a) {
      R.put(-(d(C00025(b)) * C00042(b, a)), [&] { return col_2_1(R, b, a); });
    });
  });
}

// TPCRATIO (14), atpm: C00025(b) x IPTAX(b, a) - VIPA(b, a).
void S00366(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00366", "atpm", "TPCRATIO", 82, 14}, [](Rows& R) {
    rows_by_region(R, [&](int32_t b, int32_t a) {
      R.put(d(C00025(b)) * C00042(b, a) - C00010(b, a), [&] { return col_2_1(R, b, a); });
    });
  });
}

// PCOMPRICE (15), pm: PMSHR(b, a) - 1.
void S00367(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00367", "pm", "PCOMPRICE", 5, 15}, [](Rows& R) {
    rows_of_pairs(R, [&](int32_t b, int32_t a) {
      R.put(d(C00091(b, a)) - 1.0, [&] { return pm_col(R, b, a); });
    });
  });
}

// PCOMPRICE (15), atpd: PMSHR(b, a) - 1.
void S00370(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00370", "atpd", "PCOMPRICE", 79, 15}, [](Rows& R) {
    rows_of_pairs(R, [&](int32_t b, int32_t a) {
      R.put(d(C00091(b, a)) - 1.0, [&] { return col_2_1(R, b, a); });
    });
  });
}

// ---------------------------------------------------------------------------
// The driver M00012.

namespace {

using table::G;
using table::I;

constexpr Call kGOVU[] = {I(30), I(34), I(63, 70, 1), I(64, 71, 1), I(73)};
constexpr Call kGCOMPRICE[] = {G(5, S00327), I(8, 81, 2, 1), I(71), G(74, S00330), I(75, 81, 2, 1)};
constexpr Call kGHHLDDOM[] = {I(4), G(5, S00333), I(71, 25, 2), I(72), I(74, 25, 2)};
constexpr Call kTGCRATIO[] = {I(4, 38, 2, 1),  G(5, S00338),   G(8, S00339),
                              I(29, 40, 1),    G(42, S00341),  G(71, S00342),
                              I(72, 39, 2, 1), I(74, 4, 2, 1), G(75, S00345)};
constexpr Call kPHHLDINDEX[] = {I(35), I(76, 82, 2, 1)};
constexpr Call kUTILELASPRIV[] = {I(36), G(37, S00349), I(76, 85, 2, 1), I(77, 85, 2, 1)};
constexpr Call kTPDSHIFT[] = {I(79), I(80), I(81)};
constexpr Call kTPMSHIFT[] = {I(81), I(82), I(83)};
constexpr Call kTPCRATIO[] = {G(5, S00358),   G(8, S00359),   I(10, 41, 2, 1),
                              I(29, 43, 1),   G(43, S00362),  G(76, S00363),
                              I(77, 42, 2, 1), I(79, 8, 2, 1), G(82, S00366)};
constexpr Call kPCOMPRICE[] = {G(5, S00367), I(8, 91, 2, 1), I(76), G(79, S00370), I(82, 91, 2, 1)};

const Equation kM00012[] = {
    {"GOVU", 1, kGOVU},           {"GCOMPRICE", 4, kGCOMPRICE},       {"GHHLDDOM", 6, kGHHLDDOM},
    {"TGCRATIO", 7, kTGCRATIO},   {"PHHLDINDEX", 8, kPHHLDINDEX},     {"UTILELASPRIV", 9, kUTILELASPRIV},
    {"TPDSHIFT", 11, kTPDSHIFT},  {"TPMSHIFT", 13, kTPMSHIFT},        {"TPCRATIO", 14, kTPCRATIO},
    {"PCOMPRICE", 15, kPCOMPRICE},
};

}  // namespace

std::span<const Equation> group_M00012() { return kM00012; }

void M00012(EquationArgs& A, std::string& ERRMES) { run_group("M00012", kM00012, A, ERRMES); }

}  // namespace novek::eq
