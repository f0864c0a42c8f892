/*
 * Sorts the entries of submatrix rows into the left-hand-side store, the right-hand sides and two
 * work units. A target is made first, with its routing table in closure mode; KMANZ2 then takes
 * each buffered row, checks the row number and sends the entries through either the table-driven
 * loop or the entry-by-entry checked loop. Both loops must keep, drop and count the same entries,
 * because the first hands a row it cannot finish to the second. The target's EQNZ runs on across
 * rows and submatrices, while NLHS and NRHS belong to the caller.
 */
#include "linsys/assembly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/hostfile.h"
#include "modules/lhsstore.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

AssemblyTarget make_assembly_target(int32_t NUMROW, int32_t NUMCOL, int32_t CLSMOD,
                                    int32_t KSTEPA, int32_t NPASS, int32_t KEEPZ, int32_t OVFUN,
                                    int32_t EWKUN, int32_t STRHS, int32_t& STRHNZ) {
  Kmmnz& m = KMMNZ;
  Rxinc5& r = RXINC5;
  AssemblyTarget t;
  // The store holds MMNZ entries in every array only when all three have room.
  t.MMNZ = static_cast<int32_t>(
      std::min<int64_t>({m.MMNZ, m.EQROW.extent(), m.EQCOL.extent(), m.EQCOEF.extent()}));
  t.EQCOEF = m.EQCOEF.data();
  t.EQROW = m.EQROW.data();
  t.EQCOL = m.EQCOL.data();
  t.EQNZ = &m.EQNZ;
  t.NUMROW = NUMROW;
  t.NUMCOL = NUMCOL;
  t.CLSMOD = CLSMOD;
  t.MMNCOL = r.MMNCOL;
  t.SHENV = r.SHENV.data();
  t.LHSMAP = r.LHSMAP.data();
  t.XSHOCK = r.XSHOCK.data();
  t.XSHOC2 = r.XSHOC2.data();
  t.XSHOC3 = r.XSHOC3.data();
  t.MMNROW = r.MMNROW;
  t.CUMCOL = r.CUMCOL.data();
  t.MBNCOL = r.MBNCOL;
  t.MSTSL3 = 3;
  t.MSTSOL = r.MSTSOL.data();
  t.MMSBT = r.MMSBT;
  t.NSUBTO = r.NSUBTO;
  t.KSTEPA = KSTEPA;
  t.NPASS = NPASS;
  t.KEEPZ = KEEPZ;
  t.OVFUN = OVFUN;
  t.EWKUN = EWKUN;
  t.STRHS = STRHS;
  // The address of the caller's counter is kept, so that variable must live as long as the target.
  t.STRHNZ = &STRHNZ;
  // Static so that the table outlives this call. There is one table for all targets, and the next
  // closure-mode call refills it.
  static std::vector<int32_t> routes;
  if (CLSMOD != 0) build_routes(t, routes);
  return t;
}

void build_routes(AssemblyTarget& T, std::vector<int32_t>& ROUTES) {
  // The same limit as in check_column and fast_closure_row, so a column that passes their test has
  // an entry in the table.
  const int32_t n = std::min(T.NUMCOL, T.MMNCOL);
  ROUTES.assign(static_cast<size_t>(std::max(n, 0)), 0);
  for (int32_t c = 0; c < n; ++c) {
    const char st = T.SHENV[c];
    if (st == 's') {
      ROUTES[static_cast<size_t>(c)] = -1;
    } else if (st == 'n') {
      const int32_t lc = T.LHSMAP[c];
      // An out-of-range map is left to the checked path, which reports it.
      ROUTES[static_cast<size_t>(c)] = (lc >= 1 && lc <= T.NUMROW) ? lc : -2;
    }
  }
  T.ROUTE = ROUTES.data();
}

namespace assembly_detail {

bool put_record(int32_t unit, float value, int32_t row, int32_t col, const char* ROUTINE,
                std::string& ERRMES) {
  int st = host::write_record(unit, {{&value, 4}, {&row, 4}, {&col, 4}});
  if (st == 0) return true;
  WQWERR(unit, st, ERRMES);
  PERETM(ROUTINE, ERRMES);
  return false;
}

bool put_lhs(AssemblyTarget& T, int32_t n, float value, int32_t row, int32_t col,
             const char* ROUTINE, std::string& ERRMES) {
  // n is the 1-based number of the new entry, already advanced by the caller: with MMNZ 100, entry
  // 100 takes the last slot and entry 101 goes to the overflow unit.
  if (n <= T.MMNZ) {
    T.EQCOEF[n - 1] = value;
    T.EQROW[n - 1] = row;
    T.EQCOL[n - 1] = col;
    return true;
  }
  return put_record(T.OVFUN, value, row, col, ROUTINE, ERRMES);
}

bool put_shock_entry(AssemblyTarget& T, float value, int32_t row, int32_t col,
                     const char* ROUTINE, std::string& ERRMES) {
  if (!put_record(T.EWKUN, value, row, col, ROUTINE, ERRMES)) return false;
  ++*T.STRHNZ;
  return true;
}

// The caller must have checked row and col and found 's' in the first column of SHENV, because the
// total is added to without a test here. XSHOC2 and XSHOC3 are read only when their flag is set.
void add_rhs(AssemblyTarget& T, float value, int32_t row, int32_t col, bool sol2, bool sol3) {
  const int64_t c = col - 1;
  const int64_t mmncol = T.MMNCOL;
  const float s1 = T.XSHOCK[c];
  const float s2 = sol2 ? T.XSHOC2[c] : 0.0f;
  const float s3 = sol3 ? T.XSHOC3[c] : 0.0f;
  // Size of one solution's block in MSTSOL, which is stored by columns. With MBNCOL 10 and MMSBT 2
  // it is 30, so row 4 of subtotal 1 lies at 3 + 10 + 30 = 43 for the second solution and at 73
  // for the third.
  const int64_t plane = static_cast<int64_t>(T.MBNCOL) * (T.MMSBT + 1);
  auto add_column = [&](int64_t j) {
    T.CUMCOL[(row - 1) + static_cast<int64_t>(T.MMNROW) * j] += value * s1;
    if (sol2) T.MSTSOL[(row - 1) + static_cast<int64_t>(T.MBNCOL) * j + plane] += value * s2;
    if (sol3) T.MSTSOL[(row - 1) + static_cast<int64_t>(T.MBNCOL) * j + 2 * plane] += value * s3;
  };
  add_column(0);
  for (int32_t j = 1; j <= T.NSUBTO; ++j) {
    // Column j of SHENV holds the letters of subtotal j; a shock outside that subtotal has another
    // letter there.
    if (T.SHENV[c + mmncol * j] == 's') add_column(j);
  }
}

bool check_row(const AssemblyTarget& T, int32_t row, const char* ROUTINE, std::string& ERRMES) {
  int32_t limit = std::min(T.NUMROW, T.MMNROW);
  // With several passes add_rhs also uses the row as an index into MSTSOL, whose first extent is
  // MBNCOL; a larger row would land in the next subtotal's column.
  if (T.CLSMOD != 0 && T.NPASS >= 2) limit = std::min(limit, T.MBNCOL);
  if (row >= 1 && row <= limit) return true;
  WQTO2(R"(\n \%\% Row %i of a submatrix lies outside the rows of the linear system)",
        " (1 to %i).", " ", " ", row, limit, ERRMES);
  internal_error(ROUTINE, "E-Row out of range", ERRMES);
  return false;
}

bool check_column(const AssemblyTarget& T, int32_t col, const char* ROUTINE,
                  std::string& ERRMES) {
  const int32_t limit = std::min(T.NUMCOL, T.MMNCOL);
  if (col >= 1 && col <= limit) return true;
  WQTO2(R"(\n \%\% Column %i of a submatrix lies outside the columns of the linear system)",
        " (1 to %i).", " ", " ", col, limit, ERRMES);
  internal_error(ROUTINE, "E-Column out of range", ERRMES);
  return false;
}

bool check_value(float value, int32_t row, int32_t col, const char* ROUTINE,
                 std::string& ERRMES) {
  if (std::isfinite(value)) return true;
  WQTO1(R"( \n \%\% Arithmetic problem: %t)",
        std::isnan(value) ? "invalid operation (a value that is not a number)"
                          : "arithmetic overflow (an infinite value)",
        0, ERRMES);
  WQTO2(" This problem occurred in the entry of row %i", " and column %i of the linear system.",
        " ", " ", row, col, ERRMES);
  // The result is false either way; this test only decides whether ERRMES keeps the writer's error
  // or names the arithmetic problem.
  if (is_error(ERRMES)) {
    PERET(ROUTINE);
    return false;
  }
  ERRMES = std::string("E-Arithmetic problem encountered during routine ") + ROUTINE;
  PERETM(ROUTINE, ERRMES);
  return false;
}

}  // namespace assembly_detail

namespace {

// The closure-mode row of KMANZ2 through the routing table, for a row that
// fits in the store: every entry is written and kept by advancing the
// count, so the loop has no unpredictable branch for the common entries.
// Returns false, with nothing counted, when an entry needs the checked path
// (a column outside the system, a value not finite, a map out of range);
// that path then reports it.
bool fast_closure_row(int32_t NENT, int32_t row, const float* ENT, const int32_t* ICN,
                      int32_t COLOFS, int32_t& NLHS, int32_t& NRHS, AssemblyTarget& T, bool sol2,
                      bool sol3) {
  const uint32_t limit = static_cast<uint32_t>(std::min(T.NUMCOL, T.MMNCOL));
  const bool keepz = T.KEEPZ != 0;
  const int32_t n0 = *T.EQNZ;
  int32_t n = n0;
  uint32_t bad = 0;
  int32_t shocked = 0;
  for (int32_t k = 0; k < NENT; ++k) {
    const float v = ENT[k];
    // Unsigned arithmetic lets one comparison cover both ends: column 0 gives -1, which wraps to
    // 4294967295 and fails the limit test.
    uint32_t u = static_cast<uint32_t>(COLOFS + ICN[k] - 1);
    bad |= static_cast<uint32_t>(u >= limit);
    // A bad column reads entry 0 instead, which keeps the loop free of an early exit; the row is
    // already marked as bad.
    u = u < limit ? u : 0;
    const int32_t route = T.ROUTE[u];
    const bool kept = (v != 0.0f) | keepz;
    // A non-finite value in a dropped column (route 0) is ignored, as in the checked loop. A zero
    // on a column with a bad map does mark the row, but the checked loop then decides and skips it
    // unless zeros are kept.
    bad |= static_cast<uint32_t>(route != 0 && !std::isfinite(v)) | static_cast<uint32_t>(route < -1);
    // Written before it is known whether the entry stays; if n does not advance, the next entry
    // overwrites it. This needs room for all NENT entries, which the caller has tested. Routes 2,
    // 0, 5 with nonzero values leave two triplets, with columns 2 and 5.
    T.EQCOEF[n] = v;
    T.EQROW[n] = row;
    T.EQCOL[n] = route;
    n += static_cast<int32_t>((route > 0) & kept);
    shocked += static_cast<int32_t>((route == -1) & (v != 0.0f));
  }
  // Nothing but slots beyond EQNZ has changed so far, so the checked loop can redo the whole row.
  // This is why the right-hand sides wait for a second loop: adding during the first would count
  // shocks twice after a fallback.
  if (bad != 0) return false;
  if (shocked != 0) {
    // The usual step (no subtotals, no second or third solution): only the
    // total right-hand side.
    const bool total_only = !sol2 && !sol3 && T.NSUBTO == 0;
    float* total = T.CUMCOL + (row - 1);
    for (int32_t k = 0; k < NENT; ++k) {
      const float v = ENT[k];
      const int32_t col = COLOFS + ICN[k];
      if (T.ROUTE[col - 1] != -1 || v == 0.0f) continue;
      if (total_only) {
        *total += v * T.XSHOCK[col - 1];
      } else {
        assembly_detail::add_rhs(T, v, row, col, sol2, sol3);
      }
    }
  }
  NLHS += n - n0;
  *T.EQNZ = n;
  NRHS += shocked;
  return true;
}

}  // namespace

void KMANZ2(int32_t MCO, int32_t& NENT, int32_t IROW, const float* ENT, const int32_t* ICN,
            int32_t ROWOFS, int32_t COLOFS, int32_t& NLHS, int32_t& NRHS, AssemblyTarget& T,
            std::string& ERRMES) {
  using namespace assembly_detail;
  if (NENT <= 0) {
    NENT = 0;
    return;
  }
  if (NENT > MCO) {
    internal_error("KMANZ2", "E-Row buffer overrun", ERRMES);
    return;
  }
  if (T.NDEWK) {
    internal_error("KMANZ2", "E-Unexpected NDEWK", ERRMES);
    return;
  }
  const int32_t row = ROWOFS + IROW;
  if (!check_row(T, row, "KMANZ2", ERRMES)) return;
  const bool keepz = T.KEEPZ != 0;
  // Counted locally and stored in EQNZ only after the whole row. On an error return EQNZ, NLHS,
  // NRHS and NENT keep their old values, though right-hand sides and work units may already hold
  // part of the row.
  int32_t n = *T.EQNZ;
  if (T.CLSMOD == 0) {
    for (int32_t k = 0; k < NENT; ++k) {
      const float v = ENT[k];
      if (v == 0.0f && !keepz) continue;
      const int32_t col = COLOFS + ICN[k];
      if (!check_column(T, col, "KMANZ2", ERRMES) || !check_value(v, row, col, "KMANZ2", ERRMES)) {
        return;
      }
      ++n;
      if (!put_lhs(T, n, v, row, col, "KMANZ2", ERRMES)) return;
      // In raw mode a shocked entry stays in the triplets as well, counts in NLHS, and leaves the
      // right-hand sides untouched.
      if (v != 0.0f && T.STRHS != 0 && T.SHENV[col - 1] == 's') {
        if (!put_shock_entry(T, v, row, col, "KMANZ2", ERRMES)) return;
      }
    }
    NLHS += n - *T.EQNZ;
    *T.EQNZ = n;
    NENT = 0;
    return;
  }
  const bool sol2 = T.NPASS >= 2 && T.KSTEPA == 1;
  const bool sol3 = T.NPASS >= 3 && T.KSTEPA == 1;
  // The room test counts every entry, even those that will be dropped, and is done in 64 bits
  // because n may be large. With n 95, NENT 6 and MMNZ 100 the row takes the checked loop, where a
  // sixth kept entry can overflow. STRHS rules the fast loop out because that loop writes no
  // shock-entry records.
  if (T.ROUTE != nullptr && T.STRHS == 0 && static_cast<int64_t>(n) + NENT <= T.MMNZ &&
      fast_closure_row(NENT, row, ENT, ICN, COLOFS, NLHS, NRHS, T, sol2, sol3)) {
    NENT = 0;
    return;
  }
  int32_t r = 0;
  for (int32_t k = 0; k < NENT; ++k) {
    const float v = ENT[k];
    if (v == 0.0f && !keepz) continue;
    const int32_t col = COLOFS + ICN[k];
    if (!check_column(T, col, "KMANZ2", ERRMES)) return;
    const char st = T.SHENV[col - 1];
    if (st == 'n') {
      // The value is checked inside the branches, so a non-finite entry of a dropped column passes
      // unreported; raw mode stores every column and therefore checks them all.
      if (!check_value(v, row, col, "KMANZ2", ERRMES)) return;
      const int32_t lc = T.LHSMAP[col - 1];
      if (lc < 1 || lc > T.NUMROW) {
        WQTO2(R"(\n \%\% Column %i of the linear system has left-hand-side column %i)",
              " outside the left-hand side.", " ", " ", col, lc, ERRMES);
        internal_error("KMANZ2", "E-LHSMAP out of range", ERRMES);
        return;
      }
      ++n;
      if (!put_lhs(T, n, v, row, lc, "KMANZ2", ERRMES)) return;
    } else if (st == 's') {
      if (v == 0.0f) continue;  // a kept zero adds nothing
      if (!check_value(v, row, col, "KMANZ2", ERRMES)) return;
      ++r;
      add_rhs(T, v, row, col, sol2, sol3);
      if (T.STRHS != 0 && !put_shock_entry(T, v, row, col, "KMANZ2", ERRMES)) return;
    }
  }
  NLHS += n - *T.EQNZ;
  *T.EQNZ = n;
  NRHS += r;
  NENT = 0;
}

void KLECNZ(int32_t NNZ, std::string& ERRMES) {
  WQTO1("    (Number of nonzeros is %i.)", " ", NNZ, ERRMES);
  if (is_error(ERRMES)) PERET("KLECNZ");
}

// Counts of 7 and 0 give "all on the LHS", 0 and 4 "all corresponding to shocks", and 7 and 4 name
// both sides.
void KMENZ2(int32_t NLHS, int32_t NRHS, std::string& ERRMES) {
  if (NLHS >= 1 && NRHS == 0) {
    WQTO1("    (Number of nonzeros is %i, all on the LHS.)", " ", NLHS, ERRMES);
  } else if (NLHS == 0 && NRHS > 0) {
    WQTO1("    (Number of nonzeros is %i, %s.)", "all corresponding to shocks", NRHS, ERRMES);
  } else if (NLHS >= 1 && NRHS >= 1) {
    WQTOG('t', 0, "    (There are %i nonzeros on the LHS and %i %s.)", "\\x", "\\x",
          "corresponding to shocks", " ", " ", NLHS, NRHS, 0.0f, 0.0f, ERRMES);
  } else {
    WQTO("    (Number of nonzeros is 0.)", ERRMES);
  }
  if (is_error(ERRMES)) PERET("KMENZ2");
}

}  // namespace novek
