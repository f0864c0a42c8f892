/*
 * Selects and rearranges sparse matrix entries held as value, row and column arrays with 1-based
 * column pointers. PDFLHM and PDCIRH both step through the raw columns variable by variable, using
 * positions to mark the listed components, but one packs the endogenous columns into a left-hand
 * side while the other sums shocked columns into a vector. PDFLHM overwrites the raw store and its
 * pointers, so columns it drops are no longer available to PDCIRH from that store. KMOLHS undoes
 * the permutation of a solver's store, and KMCSP compares two column-form matrices entry by entry.
 */
#include "linsys/lhsfill.h"

#include "closure_shocks/complists.h"
#include "linsys/structure.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

namespace {

// The positions of one variable's listed components (CNTPOS) after the
// checks that keep it inside its arrays; false with ERRMES set.
bool positions(int32_t size, int32_t count, int32_t total, const std::vector<int32_t>& list,
               int32_t& p, std::vector<int32_t>& posn, int32_t mmcomp, const char* routine,
               std::string& ERRMES) {
  // When count equals size the list bounds are not tested, since every component is meant.
  // Otherwise the count entries after p must fit: with p 3, count 2 and total 4, 3 + 2 > 4 is
  // refused.
  if (size < 0 || count < 0 || count > size || size > mmcomp ||
      static_cast<int64_t>(posn.size()) < size ||
      (count != size && (static_cast<int64_t>(p) + count > total ||
                         static_cast<int64_t>(p) + count > static_cast<int64_t>(list.size())))) {
    internal_error(routine, "E-Component list out of range", ERRMES);
    return false;
  }
  CNTPOS(size, count, list, p, posn, ERRMES);
  if (is_error(ERRMES)) {
    PERET(routine);
    return false;
  }
  return true;
}

// Raw column pointers 1..ncol+1 ascend within 1..nent+1.
bool raw_pointers_ok(const int32_t* colptr, int64_t ncol, int32_t nent) {
  // Reads ncol + 1 pointers, so callers compare that number with the room in COLPTR first. Equal
  // neighbouring pointers are accepted and mean an empty column.
  for (int64_t c = 0; c < ncol; ++c) {
    if (colptr[c] < 1 || colptr[c + 1] < colptr[c] || colptr[c + 1] > nent + 1) return false;
  }
  return true;
}

}  // namespace

// Packs the store in place, rebuilds EQCOL, and lets EQRCZ2 examine the result before the shape is
// judged. LHSNZ is set before those later tests, so it can hold a new value even when one of them
// ends in an error.
void PDFLHM(std::string_view CALLER, LhsFillArgs& A, const LabelTables& L, int32_t& LHSNZ,
            std::string& ERRMES) {
  constexpr const char* kName = "PDFLHM";
  if (!equal_trimmed(CALLER, "pd") && !equal_trimmed(CALLER, "km")) {
    internal_error(kName, "E-Unexpected CALLER", ERRMES);
    return;
  }
  const std::vector<int32_t>& sizes = *A.SIZES;
  const std::vector<int32_t>& endcnt = *A.ENDCNT;
  int64_t ncol = 0;
  for (int32_t v = 0; v < A.NUMCVC; ++v) ncol += sizes[static_cast<size_t>(v)];
  if (ncol + 1 > A.DCOLPT || A.EQNZ < 0 || A.EQNZ > A.MMNZ || A.EQNZ > A.MMNZ1 ||
      !raw_pointers_ok(A.COLPTR, ncol, A.EQNZ)) {
    internal_error(kName, "E-Raw columns out of range", ERRMES);
    return;
  }
  int32_t z = 0, p = 0, nendog = 0;
  int64_t s = 0;
  for (int32_t v = 0; v < A.NUMCVC; ++v) {
    const int32_t size = sizes[static_cast<size_t>(v)];
    const int32_t count = endcnt[static_cast<size_t>(v)];
    if (count != 0) {
      if (!positions(size, count, A.TNDLST, *A.ENDLST, p, *A.CMPWK1, A.MMCOMP, kName, ERRMES)) {
        return;
      }
      for (int32_t k = 1; k <= size; ++k) {
        if ((*A.CMPWK1)[static_cast<size_t>(k - 1)] == 0) continue;
        // Both raw pointers are read before COLPTR[nendog] is overwritten, and nendog never passes
        // the raw column index, so later raw pointers stay intact. With pointers 1, 3, 6, 8 and
        // columns 2 and 3 kept, entries 3..5 move to 1..3, entries 6..7 to 4..5, and the pointers
        // become 1, 4, 6.
        const int32_t first = A.COLPTR[s + k - 1];
        const int32_t last = A.COLPTR[s + k] - 1;
        A.COLPTR[nendog] = z + 1;
        for (int32_t q = first; q <= last; ++q) {
          // The target is at or before the source because z counts only entries of earlier
          // columns, so copying upwards does not destroy unread entries.
          A.EQCOEF[z + (q - first)] = A.EQCOEF[q - 1];
          A.EQROW[z + (q - first)] = A.EQROW[q - 1];
        }
        if (first <= last) z += last - first + 1;
        ++nendog;
      }
    }
    s += size;
  }
  A.COLPTR[nendog] = z + 1;
  TSTLEI(nendog, A.DROWPT - 1, "E 3 250", ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return;
  }
  LHSNZ = z;
  // Packing moved only values and rows, so the column numbers are written afresh from the new
  // pointers.
  for (int32_t j = 1; j <= nendog; ++j) {
    for (int32_t q = A.COLPTR[j - 1]; q < A.COLPTR[j]; ++q) A.EQCOL[q - 1] = j;
  }
  ColumnDescription cols;
  cols.NVAR = A.NUMCVC;
  cols.NAMES = *A.NAMES;
  cols.SIZES = sizes;
  cols.COUNTS = endcnt;
  cols.LIST.assign(A.ENDLST->begin(), A.ENDLST->begin() + std::min<int64_t>(A.TNDLST, static_cast<int64_t>(A.ENDLST->size())));
  StructureFlags f;
  EQRCZ2(A.NUMROW, nendog, "lhs", std::min(A.MMNZ1, A.MMNZ), A.MMNZ1, LHSNZ, A.EQCOEF, A.EQROW,
         A.EQCOL, cols, L, A.DROWPT, A.IWW, A.DCOLPT, A.COLPTR, f, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return;
  }
  WQTO1(R"(\n  (Total number of endogenous variables is %i.))", " ", nendog, ERRMES);
  if (!is_error(ERRMES)) {
    WQTOG('t', 0, "  (Total number of nonzero entries ", "\\n   in the left hand side matrix is %i.)",
          "\\x", " ", " ", " ", LHSNZ, 0, 0.0f, 0.0f, ERRMES);
  }
  if (is_error(ERRMES)) {
    PERET(kName);
    return;
  }
  if (f.EMPROW != 0 || f.EMPCOL != 0) {
    WQTO(R"(\n  LHS matrix must be structurally singular, because )", ERRMES);
    WQTO("   at least one row or column contains no entries.", ERRMES);
    WQTOG('t', 0, "  See above for detailed information about which row(s)", " and/or column(s).",
          "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return;
    }
    ERRMES = "E-One row or column of LHS matrix has no entries";
    PERETM(kName, ERRMES);
    return;
  }
  if (nendog == A.NUMROW) return;
  WQTO1(" **STOP since NENDOG is not equal to the %s", "number of equations.", 0, ERRMES);
  WQTO(" DO NOT do LU decomposition.", ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return;
  }
  ERRMES = "E-NENDOG does not equal NEQUAT";
  PERETM(kName, ERRMES);
}

// Needs the row and column permutations in the first 2N places of KEEP and the column ranges from
// place 4N + 1 on. The third group of N places is overwritten here with the inverse row
// permutation, so its earlier content is lost.
void KMOLHS(int32_t DEQROW, int32_t NE, int32_t N, int32_t* EQROW, int32_t* EQCOL,
            int32_t DKEEP1, int32_t* IKEEP1, std::string& ERRMES) {
  constexpr const char* kName = "KMOLHS";
  // The room of the row numbers and the parts of KEEP read here.
  if (NE < 0 || N < 1 || 2 * static_cast<int64_t>(NE) > DEQROW ||
      static_cast<int64_t>(6) * N + 2 > DKEEP1) {
    WQTO2(R"(\n \%\% No room to restore the left-hand side of %i entries)", " of order %i.", " ",
          " ", NE, N, ERRMES);
    internal_error(kName, "E-No room to restore the LHS", ERRMES);
    return;
  }
  int32_t* keep = IKEEP1;
  auto in_range = [&](int32_t a, int32_t b) { return a >= 1 && b >= a && b <= NE + 1; };
  for (int32_t i = 1; i <= N; ++i) {
    if (keep[i - 1] < 1 || keep[i - 1] > N || keep[N + i - 1] < 1 || keep[N + i - 1] > N) {
      internal_error(kName, "E-Permutation out of range", ERRMES);
      return;
    }
  }
  for (int32_t j = 1; j <= N; ++j) {
    if (!in_range(keep[4 * N + j - 1], keep[4 * N + j]) ||
        !in_range(keep[5 * N + j], keep[5 * N + j + 1])) {
      internal_error(kName, "E-Block pointers out of range", ERRMES);
      return;
    }
  }
  // The mark -1 stays on entries that none of the column ranges covers, which the last loop
  // detects.
  for (int32_t p = 0; p < NE; ++p) EQCOL[p] = -1;
  // The permuted rows are copied aside because EQROW is rewritten in the same positions while they
  // are being read.
  for (int32_t p = 0; p < NE; ++p) EQROW[NE + p] = EQROW[p];
  // Inverts the row permutation: if row 1 went to position 3, place 2N + 3 receives 1, and a
  // stored row 3 is later read back as 1.
  for (int32_t i = 1; i <= N; ++i) keep[2 * N + keep[i - 1] - 1] = i;
  for (int32_t j = 1; j <= N; ++j) {
    const int32_t col = keep[N + j - 1];
    auto restore = [&](int32_t a, int32_t b) -> bool {
      for (int32_t p = a; p < b; ++p) {
        const int32_t prow = EQROW[NE + p - 1];
        if (prow < 1 || prow > N) return false;
        EQCOL[p - 1] = col;
        EQROW[p - 1] = keep[2 * N + prow - 1];
      }
      return true;
    };
    // The entries of a permuted column lie in two separate ranges, both half-open, and both belong
    // to original column col.
    if (!restore(keep[4 * N + j - 1], keep[4 * N + j]) ||
        !restore(keep[5 * N + j], keep[5 * N + j + 1])) {
      internal_error(kName, "E-Permuted row out of range", ERRMES);
      return;
    }
  }
  for (int32_t p = 1; p <= NE; ++p) {
    if (EQCOL[p - 1] >= 1) continue;
    WQTO1(" (EQCOL(%i) is not positive.)", " ", p, ERRMES);
    internal_error(kName, "E-EQCOL problem", ERRMES);
    return;
  }
}

// Searches one way only: entries of matrix 1 are looked up in matrix 2. Matrix 1 may have more
// entries because its zeros are skipped, but fewer is refused at once.
void KMCSP(int32_t N, int32_t D1, int32_t NE1, const float* A1, const int32_t* R1,
           const int32_t* P1, int32_t D2, int32_t NE2, const float* A2, const int32_t* R2,
           const int32_t* P2, std::string& ERRMES) {
  constexpr const char* kName = "KMCSP";
  if (NE1 < NE2) {
    internal_error(kName, "E-NZ problem", ERRMES);
    return;
  }
  if (NE1 > D1 || NE2 > D2) {
    internal_error(kName, "E-NZ problem", ERRMES);
    return;
  }
  auto column = [&](const int32_t* ptr, int32_t ne, int32_t j, int32_t& a, int32_t& b) {
    a = ptr[j - 1];
    b = j == N ? ne : ptr[j] - 1;
    return a >= 1 && b <= ne && (b >= a - 1);
  };
  for (int32_t j = 1; j <= N; ++j) {
    int32_t a1, b1, a2, b2;
    if (!column(P1, NE1, j, a1, b1) || !column(P2, NE2, j, a2, b2)) {
      internal_error(kName, "E-Column pointers out of range", ERRMES);
      return;
    }
    for (int32_t p = a1; p <= b1; ++p) {
      const float v = A1[p - 1];
      if (v == 0.0f) continue;
      bool found = false;
      for (int32_t q = a2; q <= b2 && !found; ++q) found = R2[q - 1] == R1[p - 1] && A2[q - 1] == v;
      if (found) continue;
      WQTOG('t', 0, R"(\n Entry number %i in matrix 1 is not in matrix 2.)",
            "\\n This entry is equal to %r.", "\\x", " ", " ", " ", p, 0, v, 0.0f, ERRMES);
      WQTO2(" This entry is in row %i", " and column %i of matrix 1.", " ", " ", R1[p - 1], j,
            ERRMES);
      internal_error(kName, "E-Matrices not equal", ERRMES);
      return;
    }
  }
}

// Accumulates column by column, so TARGET is cleared first and NSHOCK is set only on success.
void PDCIRH(const RhsFromColumnsArgs& A, int32_t LDTARG, float* TARGET, int32_t& NSHOCK,
            std::string& ERRMES) {
  constexpr const char* kName = "PDCIRH";
  if (A.NUMROW < 0 || A.NUMROW > LDTARG) {
    internal_error(kName, "E-Target column too short", ERRMES);
    return;
  }
  const std::vector<int32_t>& sizes = *A.SIZES;
  int64_t ncol = 0;
  for (int32_t v = 0; v < A.NUMCVC; ++v) ncol += sizes[static_cast<size_t>(v)];
  if (ncol + 1 > A.NCOLPT) {
    internal_error(kName, "E-Raw columns out of range", ERRMES);
    return;
  }
  const int32_t nent = std::min(A.MMNZ, A.MMNZ1);
  if (!raw_pointers_ok(A.COLPTR, ncol, nent)) {
    internal_error(kName, "E-Raw columns out of range", ERRMES);
    return;
  }
  for (int32_t i = 0; i < A.NUMROW; ++i) TARGET[i] = 0.0f;
  int32_t b = 0, p = 0;
  int64_t s = 0;
  for (int32_t v = 0; v < A.NUMCVC; ++v) {
    const int32_t size = sizes[static_cast<size_t>(v)];
    const int32_t count = (*A.SHCNT)[static_cast<size_t>(v)];
    if (count != 0) {
      if (!positions(size, count, A.TSHLST, *A.SHLST, p, *A.CMPWK1, A.MMCOMP, kName, ERRMES)) {
        return;
      }
      for (int32_t k = 1; k <= size; ++k) {
        const int32_t at = (*A.CMPWK1)[static_cast<size_t>(k - 1)];
        if (at == 0) continue;
        // Here b counts the shocks of earlier variables and at is the place among this variable's
        // own. With b 3 and at 2 the shock is SHOCK[4], the fifth.
        if (b + at > A.MMSHK) {
          internal_error(kName, "E-Shock list out of range", ERRMES);
          return;
        }
        const float sh = A.SHOCK[b + at - 1];
        for (int32_t q = A.COLPTR[s + k - 1]; q < A.COLPTR[s + k]; ++q) {
          const int32_t row = A.EQROW[q - 1];
          if (row < 1 || row > A.NUMROW) {
            internal_error(kName, "E-Row out of range", ERRMES);
            return;
          }
          // Each term in extended precision, stored in single precision.
          TARGET[row - 1] = static_cast<float>(static_cast<double>(sh) * A.EQCOEF[q - 1] +
                                               static_cast<double>(TARGET[row - 1]));
        }
      }
    }
    b += count;
    s += size;
  }
  NSHOCK = b;
}

}  // namespace novek
