/*
 * Has one of two library routines compute logarithmic row and column factors, turns them into
 * multipliers, and applies them to the entries in place. RSCAL and CSCAL leave holding the
 * multipliers, not the logarithms, so the solve can multiply by them directly. The debug reports
 * come last and show the factors as they were applied.
 */
#include "linsys/scale.h"

#include <cmath>
#include <vector>

#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "sparselu/scaling.h"

namespace novek {

namespace {

constexpr const char* kName = "KMSIM2";

// Needs n >= 1, since the search starts from row 1. On ties the first row stays: factors 0.5, 4,
// 0.5, 2 report the minimum at row 1 and the maximum at row 2.
bool spread(const float* f, int32_t n, std::string_view piece, std::string_view what,
            std::string& ERRMES) {
  int32_t imax = 1, imin = 1;
  for (int32_t i = 2; i <= n; ++i) {
    if (f[i - 1] > f[imax - 1]) imax = i;
    if (f[i - 1] < f[imin - 1]) imin = i;
  }
  // The piece carries two reals and two integers: minimum, its row, maximum,
  // its row.
  WQTOG('t', 0, piece, "\\x", "\\x", what, " ", " ", imin, imax, f[imin - 1], f[imax - 1], ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return false;
  }
  return true;
}

}  // namespace

void KMSIM2(int32_t /*UNUSED*/, const int32_t* DBGOPT, int32_t MMNROW, int32_t N, int32_t LHSNZ,
            int32_t DSIMRW, int32_t MMNZ, int32_t MMNZ1, int32_t ISTEP, int32_t IPASS,
            int32_t NATT, float* RSCAL, float* CSCAL, float* EQCOEF, const int32_t* EQROW,
            const int32_t* EQCOL, float* SIMRW, std::string& ERRMES) {
  auto dbg = [&](int k) { return DBGOPT != nullptr && DBGOPT[k - 1] != 0; };
  // Room of the factors, of the entries and of the work space.
  const int64_t work = dbg(74) ? 5 * static_cast<int64_t>(N) : 5 * static_cast<int64_t>(N);
  if (N > MMNROW || LHSNZ > MMNZ || LHSNZ > MMNZ1 || work > DSIMRW) {
    internal_error(kName, "E-Scaling arrays too small", ERRMES);
    return;
  }
  // Both routines deliver natural logarithms, so the steps after this branch are common to them.
  if (!dbg(74)) {
    int32_t ifail = 0;
    MC29A(N, N, LHSNZ, EQCOEF, EQROW, EQCOL, RSCAL, CSCAL, SIMRW, 0, ifail);
    if (ifail < 0) {
      std::string e;
      WQTO(R"( \n Error scaling the LHS.)", e);
      internal_error(kName, "E-Error scaling LHS", ERRMES);
      return;
    }
  } else {
    MC19AX(N, LHSNZ, EQCOEF, EQROW, EQCOL, RSCAL, CSCAL, SIMRW, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return;
    }
    // Zero logarithms become factors of exp(0) = 1, which leave every entry as it was.
    if (MC19B().IFAIL != 0) {
      // The factors were not computed: the matrix is used unscaled.
      for (int32_t i = 0; i < N; ++i) RSCAL[i] = CSCAL[i] = 0.0f;
    }
  }
  for (int32_t i = 0; i < N; ++i) {
    RSCAL[i] = std::exp(RSCAL[i]);
    CSCAL[i] = std::exp(CSCAL[i]);
  }
  for (int32_t p = 0; p < LHSNZ; ++p) {
    const int32_t r = EQROW[p], c = EQCOL[p];
    if (r < 1 || r > N || c < 1 || c > N) continue;
    // The product is formed in double: 1e30 * 1e20 * 1e-25 passes through 1e50, beyond the float
    // range, yet ends at a storable 1e25.
    EQCOEF[p] = static_cast<float>(static_cast<double>(EQCOEF[p]) * RSCAL[r - 1] * CSCAL[c - 1]);
  }
  if (dbg(73) && N >= 1) {
    if (!spread(RSCAL, N, " [%s from %r (row %i) to %r (row %i).]", "Equation row scalings vary",
                ERRMES) ||
        !spread(CSCAL, N, " [%s from %r (col %i) to %r (col %i).]",
                "Equation column scalings vary", ERRMES)) {
      return;
    }
  }
  if (dbg(72) && ISTEP == 1 && IPASS == 1 && NATT == 1) {
    WQTO(R"(\n RSCAL values:)", ERRMES);
    if (!is_error(ERRMES)) WQTOAR('t', 0, N, std::vector<float>(RSCAL, RSCAL + N), 1, N, 1, ERRMES);
    if (!is_error(ERRMES)) WQTO(R"(\n CSCAL values:)", ERRMES);
    if (!is_error(ERRMES)) WQTOAR('t', 0, N, std::vector<float>(CSCAL, CSCAL + N), 1, N, 1, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
  }
}

}  // namespace novek
