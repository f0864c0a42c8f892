/*
 * Works out where coefficient values lie and how large the simulation's arrays are, then turns the
 * sizes into byte totals. KMAPR1 sets positions and store totals, KMAPR2 counts equation rows and
 * variable columns, and KMAPR3 sizes the update and solution parts. They share LayoutSizes and the
 * global set table RXINC5 and belong in that order, because KMAPR3 reads the positions set by the
 * first and the row count of the second. KMMEM1 adds up the finished sizes; KMMEM2 needs only the
 * table counts.
 */
#include "modeltables/layout.h"

#include <algorithm>

#include "modules/stores.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek {

namespace {

// Multiplies the sizes of the n sets listed from the 1-based position first. With n = 0 the result
// is 1; a set number outside 1 to MMNST, or a negative size, counts as 0 and makes the whole
// product 0.
int64_t product(const ModelTables& T, const std::vector<int32_t>& list, int32_t first, int32_t n) {
  const Rxinc5& m = RXINC5;
  int64_t p = 1;
  for (int32_t j = 0; j < n; ++j) {
    int32_t s = list[static_cast<size_t>(first - 1 + j)];
    int64_t z = s >= 1 && s <= m.MMNST ? m.SSZ(s) : 0;
    p *= std::max<int64_t>(z, 0);
  }
  (void)T;
  return p;
}

int32_t set_size(int32_t s) {
  const Rxinc5& m = RXINC5;
  return s >= 1 && s <= m.MMNST ? m.SSZ(s) : 0;
}

bool unexpected_cstp(const char* N, std::string& ERRMES) {
  ERRMES = "E-Unexpected CSTP";
  WQPGER(0);
  PERETM(N, ERRMES);
  return false;
}

std::string num(int64_t v) { return std::to_string(v); }

// The 7 extents of an argument list into a column of a 7-column table.
void extents(const std::vector<int32_t>& list, int32_t first, int32_t n, std::vector<int32_t>& table, int32_t rows,
             int32_t row) {
  // The table is stored column by column: with 100 rows, argument 2 of row 3 goes to index 2 + 100
  // * 1 = 102. Columns after n keep what they held.
  for (int32_t j = 1; j <= n; ++j)
    table[static_cast<size_t>((row - 1) + int64_t{rows} * (j - 1))] = set_size(list[static_cast<size_t>(first - 2 + j)]);
}

}  // namespace

int64_t coefficient_size(const ModelTables& T, int32_t k) {
  return product(T, T.CSTN, T.CSTNPS[static_cast<size_t>(k - 1)], T.CNIN[static_cast<size_t>(k - 1)]);
}
int64_t variable_size(const ModelTables& T, int32_t v) {
  return product(T, T.VSTN, T.VSTNPS[static_cast<size_t>(v - 1)], T.VNIN[static_cast<size_t>(v - 1)]);
}
int64_t equation_size(const ModelTables& T, int32_t e) {
  return product(T, T.ESTN, T.ESTNPS[static_cast<size_t>(e - 1)], T.ENIN[static_cast<size_t>(e - 1)]);
}

int32_t KMCSMR(int32_t K, const ModelTables& T, std::string& ERRMES) {
  int32_t mmrdr = 0;
  WQBNF1("mmrdr", mmrdr, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMCSMR");
    return 0;
  }
  // The number of values taken to fit in one record.
  const int64_t L = mmrdr - 20;
  const int32_t n = T.CNIN[static_cast<size_t>(K - 1)], first = T.CSTNPS[static_cast<size_t>(K - 1)];
  auto sz = [&](int32_t j) { return int64_t{set_size(T.CSTN[static_cast<size_t>(first - 2 + j)])}; };
  int64_t prod = 1;
  for (int32_t k = 1; k <= n; ++k) {
    int64_t P = prod;
    prod *= sz(k);
    if (prod > L) {
      // P, the product of the extents before k, still fits in a record, so L / P whole slices of
      // argument k do too. The slices are divided into records, rounding up, and repeated for the
      // later arguments; one record is added. With L = 1000 and extents 30, 50, 4: 33 slices fit,
      // 50 need 2 records, times 4 is 8, and the result is 9.
      int64_t r = (sz(k) - 1) / (L / P) + 1;
      for (int32_t j = k + 1; j <= n; ++j) r *= sz(j);
      return static_cast<int32_t>(std::min<int64_t>(r + 1, INT32_MAX));
    }
  }
  // The whole coefficient fits in one record, plus the added one.
  return 2;
}

void KMAPR1(std::string_view KIND, const LayoutFlags& F, LayoutSizes& Z, ModelTables& T, std::string& ERRMES) {
  const char* N = "KMAPR1";
  (void)KIND;
  Rxinc5& m = RXINC5;
  KMRUN.MEMFIX = 1;
  if (F.LAYOUT) {
    Z.REALTOT = Z.INTTOT = 0;
    for (int32_t k = 1; k <= T.NUMCS; ++k) {
      const size_t i = static_cast<size_t>(k - 1);
      int64_t size = coefficient_size(T, k);
      extents(T.CSTN, T.CSTNPS[i], T.CNIN[i], T.CSDM, T.MMNCS, k);
      // A position of -1 on entry marks a coefficient that gets no room in the store; it becomes
      // 0, which KMAPR3 passes over.
      if (T.CSPOS[i] == -1) {
        T.CSPOS[i] = 0;
        continue;
      }
      int64_t* tot = T.CSTP[i] == 'r' ? &Z.REALTOT : T.CSTP[i] == 'i' ? &Z.INTTOT : nullptr;
      if (tot == nullptr) {
        unexpected_cstp(N, ERRMES);
        return;
      }
      // The totals are 64-bit but CSPOS is 32-bit, so the start position is tested before it is
      // narrowed.
      if (*tot + 1 > INT32_MAX) {
        // The message has its own error text, so that its outcome does not mix with the ERRMES set
        // below.
        std::string e;
        WQTO1(R"(\n \%\% Coefficient '%t' does not fit in the coefficient value store.)", T.CSNM[i], 0, e);
        ERRMES = "E-Coefficient value store too large";
        return PERETM(N, ERRMES);
      }
      // Positions are 1-based and run separately for reals and integers: real coefficients of
      // sizes 12 and 5 get 1 and 13, leaving REALTOT at 17.
      T.CSPOS[i] = static_cast<int32_t>(*tot + 1);
      *tot += size;
    }
    for (int32_t s = 1; s <= m.NUMST; ++s) m.SZUB(s) = m.SSZ(s);
  }
  // End mark after the last entry, one past the total NSSMP: a total of 40 gives 41.
  if (F.SUBMAP) m.SSMPST(m.NUMSS + 1) = KMRUN.NSSMP + 1;
}

void KMAPR2(std::string_view KIND, const LayoutFlags& F, LayoutSizes& Z, ModelTables& T, std::string& ERRMES) {
  (void)KIND;
  (void)ERRMES;
  KMRUN.MEMFIX = 1;
  // Without both switches the sizes in Z stay as the caller passed them.
  if (!F.LAYOUT || !F.EQLAYOUT) return;
  for (int32_t v = 1; v <= T.NUMVC; ++v) {
    const size_t i = static_cast<size_t>(v - 1);
    extents(T.VSTN, T.VSTNPS[i], T.VNIN[i], T.VCDM, T.MMNVC, v);
  }
  Z.ROWS = 0;
  for (int32_t e = 1; e <= T.NUMEQ; ++e)
    if (T.EQST[static_cast<size_t>(e - 1)] == 'c') Z.ROWS += equation_size(T, e);
  Z.COLS = 0;
  // Starts at 1, so MAXVAR is at least 1 even when no variable has status 'c' or 'b'.
  Z.MAXVAR = 1;
  for (int32_t v = 1; v <= T.NUMVC; ++v) {
    char st = T.VCST[static_cast<size_t>(v - 1)];
    int64_t s = variable_size(T, v);
    if (st == 'c') Z.COLS += s;
    if (st == 'c' || st == 'b') Z.MAXVAR = std::max(Z.MAXVAR, s);
  }
}

void KMAPR3(std::string_view KIND, const LayoutFlags& F, LayoutSizes& Z, ModelTables& T,
            std::span<const int32_t> DBUG, std::string& ERRMES) {
  const char* N = "KMAPR3";
  (void)KIND;
  Rxinc5& m = RXINC5;
  if (!F.SIMUL) return;
  int64_t reals = 0, ints = 0;
  for (int32_t k = 1; k <= T.NUMCS; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    // Only coefficients given a position by KMAPR1 count here.
    if (T.CSPOS[i] <= 0) continue;
    if (T.CSTP[i] == 'r')
      reals += coefficient_size(T, k);
    else if (T.CSTP[i] == 'i')
      ints += coefficient_size(T, k);
    else {
      unexpected_cstp(N, ERRMES);
      return;
    }
  }
  Z.TPUCM = 0;
  for (int32_t k = 1; k <= T.NUMCS; ++k)
    if (T.DWKP[static_cast<size_t>(k - 1)] > 0) {
      int64_t s = coefficient_size(T, k);
      // With UPDSTORE one area serves the largest coefficient; otherwise each has its own. Sizes
      // 30 and 50 give 50 or 80.
      Z.TPUCM = F.UPDSTORE ? std::max(Z.TPUCM, s) : Z.TPUCM + s;
    }
  Z.XSMRES = 0;
  for (int32_t v = 1; v <= T.NUMVC; ++v) {
    char st = T.VCST[static_cast<size_t>(v - 1)];
    if (st == 'c' || st == 'b' || st == 'B') Z.XSMRES += variable_size(T, v);
  }
  const int64_t tmem = reals + ints + Z.TPUCM + Z.XSMRES;
  if (DBUG.size() >= 97 && DBUG[96] != 0) {
    WQTO2(" DRCMEM=%s, DICMEM=%s", R"(\x)", num(reals), num(ints), 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    WQTO2(" DUCMEM=%s, DSMRES=%s", R"(\x)", num(Z.TPUCM), num(Z.XSMRES), 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    WQTO1(" TMEM=%s", num(tmem), 0, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
  }
  int32_t rpt = 0, runit = 0;
  WQRPT(rpt, runit, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (rpt != 0) {
    const std::pair<const char*, int64_t> lines[] = {
        {"TPRCM = %s", reals}, {"TPICM = %s", ints}, {"TPUCM = %s", Z.TPUCM}, {"XSMRES = %s", Z.XSMRES}, {"TMEM = %s", tmem}};
    for (const auto& [text, v] : lines) {
      WQTOG('f', runit, text, R"(\x)", R"(\x)", num(v), " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
    }
  }
  if (!F.LAYOUT) return;
  KMRUN.MEMFIX = 1;
  int64_t next = 1;
  Z.MAXDWK = 0;
  for (int32_t k = 1; k <= T.NUMCS; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    if (T.DWKP[i] == 0) continue;
    // The nonzero mark in DWKP is replaced by the coefficient's first record, counted from 1. Two
    // coefficients needing 9 and 2 records get 1 and 10. Positions stay nonzero, so the entry
    // still reads as marked afterwards.
    T.DWKP[i] = static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
    int32_t recs = KMCSMR(k, T, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    next += recs;
    Z.MAXDWK = std::max(Z.MAXDWK, coefficient_size(T, k));
  }
  Z.SOLCOLS = 0;
  Z.XSMRES = 0;
  // Starts from the rows KMAPR2 counted; each 'b' variable adds its size. 100 rows, a 'c' variable
  // of 40 and a 'b' variable of 10 give STEPROWS 110 and SOLCOLS 50.
  Z.STEPROWS = Z.ROWS;
  for (int32_t v = 1; v <= T.NUMVC; ++v) {
    char st = T.VCST[static_cast<size_t>(v - 1)];
    int64_t s = variable_size(T, v);
    if (st == 'c') {
      Z.SOLCOLS += s;
      Z.XSMRES += s;
    } else if (st == 'b') {
      Z.SOLCOLS += s;
      Z.XSMRES += s;
      Z.STEPROWS += s;
    } else if (st == 'B') {
      Z.XSMRES += s;
    }
  }
  Z.MAXRRD = 1;
  Z.MAXIRD = 1;
  if (!F.DOUD) return;
  for (int32_t r = 1; r <= T.NUMRD; ++r) {
    int32_t k = T.RDCSNO[static_cast<size_t>(r - 1)], f = T.RDFLN[static_cast<size_t>(r - 1)];
    if (k < 1 || k > T.NUMCS) continue;
    // A READ with a file number below 1 still counts; one from a numbered file counts only if that
    // file's FLUDST is 'y'.
    if (f >= 1 && (f > m.MMNFL || m.FLUDST(f) != 'y')) continue;
    char tp = T.CSTP[static_cast<size_t>(k - 1)];
    // Room for three values per element of the largest real coefficient read, and two for an
    // integer one.
    if (tp == 'r') Z.MAXRRD = std::max(Z.MAXRRD, 3 * coefficient_size(T, k));
    if (tp == 'i') Z.MAXIRD = std::max(Z.MAXIRD, 2 * coefficient_size(T, k));
  }
}

namespace {

bool bytes_per(const char* N, int32_t& chprl, int32_t& chpi, std::string& ERRMES) {
  WQBNF1("chprl", chprl, ERRMES);
  if (is_error(ERRMES)) {
    PERET(N);
    return false;
  }
  WQBNF1("chpi", chpi, ERRMES);
  if (is_error(ERRMES)) {
    PERET(N);
    return false;
  }
  return true;
}

}  // namespace

// Adds up elements by kind, part by part as the switches ask, and converts to bytes only at the
// end. Parts whose sizes were never laid out add what Z holds, 0 by default.
void KMMEM1(std::string_view KIND, bool DOSIM, bool SHOCKS, std::string_view METHOD, bool DOEQ,
            const LayoutFlags& F, const LayoutSizes& Z, int32_t NSUBTO, int64_t& BYTES, std::string& ERRMES) {
  const char* N = "KMMEM1";
  if (KIND != "km") {
    ERRMES = "E-Unexpected CALLER";
    WQPGER(0);
    return PERETM(N, ERRMES);
  }
  int32_t chprl = 0, chpi = 0;
  if (!bytes_per(N, chprl, chpi, ERRMES)) return;
  int64_t ints = Z.INTTOT, reals = Z.REALTOT, chars = 0;
  const int64_t NC = Z.COLS, NR = Z.ROWS, MX = Z.MAXVAR, SC = Z.SOLCOLS, S1 = int64_t{NSUBTO} + 1;
  if (F.EQLAYOUT) {
    // With NC 100, NR 80, MX 20 and NSUBTO 1 (S1 = 2) this adds 200 + 200 + 640 + 160 + 20 = 1220
    // reals.
    reals += 2 * NC + S1 * NC + 8 * NR + S1 * NR + MX;
    ints += 7 * NC + 10 * NR + 3 * MX;
    chars += 5 * NC;
  }
  if (DOSIM || SHOCKS) reals += NC - NR + MX + 1;
  if (DOSIM) reals += Z.TPUCM;
  if (DOSIM || SHOCKS) {
    reals += 2 * Z.XSMRES + Z.MAXRRD + 11 * SC + 4 * SC * S1 + std::max(5 * NR, Z.STEPROWS);
    ints += Z.MAXIRD + 2 * SC;
    chars += 4 * SC;
  }
  // METHOD may come blank-padded, so it is trimmed before the comparison.
  std::string meth(trim_right(METHOD));
  if ((meth == "gragg" || meth == "midpt") && DOSIM) reals += Z.MAXDWK;
  BYTES = ints * chpi + reals * chprl + chars;
  WQTO2(R"(\n Memory required for coefficient and sim-related)", R"(\n  arrays (KMMEM1 part) in this program is %s bytes.)",
        num(BYTES), " ", 0, 0, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (DOEQ) {
    WQTO("  [This does NOT include memory related to MMNZ,MMNZ1.]", ERRMES);
    if (is_error(ERRMES)) return PERET(N);
  }
}

void KMMEM2(std::string_view KIND, bool DOEQ, bool DOSIM, const TableCounts& C, int64_t& BYTES, std::string& ERRMES) {
  const char* N = "KMMEM2";
  if (KIND != "km") {
    ERRMES = "E-Unexpected CALLER";
    WQPGER(0);
    return PERETM(N, ERRMES);
  }
  int32_t chprl = 0, chpi = 0;
  if (!bytes_per(N, chprl, chpi, ERRMES)) return;
  struct Row {
    int64_t count, ints, chars;
    bool on;
  };
  // Each row gives a table's entry count, the integers and characters per entry, and whether this
  // run has the table. 10 sets add 80 integers and 1040 characters. A field added to a table must
  // be added here too, or the report falls short.
  const Row rows[] = {
      {C.NCSMV, 1, 0, true},   {C.NSTMT, 1, 3, true},    {C.NCSRIG, 1, 0, true},  {C.NSETS, 8, 104, true},
      {C.NSUBS, 4, 0, true},   {C.NUMCS, 16, 96, true},  {C.NCSTN, 1, 0, true},   {C.NWRITE, 1, 4, true},
      {C.NUMRD, 10, 72, true}, {C.NFILES, 2, 1231, true}, {C.NUMVC, 14, 114, DOEQ}, {C.NVSTN, 1, 0, DOEQ},
      {C.NUMEQ, 4, 102, DOEQ}, {C.NESTN, 1, 0, DOEQ},    {C.NCVTP, 7, 31, DOEQ},  {C.NBVTP, 7, 17, DOSIM},
      {C.CLOS1, 1, 0, DOSIM},  {C.CLOS2, 1, 0, DOSIM},
  };
  int64_t ints = 0, chars = 0;
  for (const auto& r : rows)
    if (r.on) {
      ints += r.count * r.ints;
      chars += r.count * r.chars;
    }
  // No row counts reals, so only the integer size enters; a character counts as one byte.
  BYTES = ints * chpi + chars;
  WQTOG('t', 0, R"(\n Memory required for arrays whose size is \n%s)", R"(\n  (the KMMEM2 part) in this program is %s bytes.)",
        R"(\x)", "   determined by the KELVO file and condensation", num(BYTES), " ", 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (DOEQ) {
    WQTO("  [This does NOT include memory related to MMNZ,MMNZ1.]", ERRMES);
    if (is_error(ERRMES)) return PERET(N);
  }
}

}  // namespace novek
