/*
 * Solves sets of right-hand sides with factors that already exist. KMS3C picks the sets,
 * multiplies each by the row factors and hands it to KMS1C, which works column by column and
 * leaves the solution where the right-hand side stood. With R and C the row and column factors,
 * the stored system is (R A C) y = R b, so x = C y is formed only after the checks that need y. An
 * error ends the work at once, leaving later columns unsolved.
 */
#include "linsys/solve.h"

#include <vector>

#include "runctl/constants.h"
#include "linsys/refine.h"
#include "linsys/residual.h"
#include "linsys/status.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

namespace {

// The run clock, read only when times are reported.
float clock_now(int32_t cpu) {
  // With reporting off, all times are 0 and the clock is not touched. A clock error stays in the
  // local string, so it cannot stop a solve.
  if (cpu == 0) return 0.0f;
  float t = 0.0f;
  std::string e;
  WQCPU(t, e);
  return t;
}

// Returns false once ERRMES holds an error and the trace line of the calling routine is added; the
// caller then only has to return.
bool time_line(const char* piece, float dt, std::string& ERRMES, const char* name) {
  WQTOG('t', 0, piece, "\\x", "\\x", " ", " ", " ", 0, 0, dt, 0.0f, ERRMES);
  if (!is_error(ERRMES)) return true;
  PERET(name);
  return false;
}

}  // namespace

// Expects the columns already multiplied by the row factors when SCALE is set. UNSAT is added to,
// not reset, so it runs on over columns and sets.
void KMS1C(FactoredSystem& S, StepSolve& P, float* SET, int32_t LD, std::string& ERRMES) {
  constexpr const char* kName = "KMS1C";
  auto dbg = [&](int k) { return P.DBGOPT != nullptr && P.DBGOPT[k - 1] != 0; };
  const int32_t n = S.N;
  const float start = clock_now(P.CPU);
  float t0 = start;
  for (int32_t k = 0; k <= P.NSUBTO; ++k) {
    float* col = SET + static_cast<int64_t>(LD) * k;
    for (int32_t i = 0; i < n; ++i) col[i] = -col[i];
    // The solve overwrites col with the solution, while the residual checks still need b; RHS
    // keeps that copy.
    for (int32_t i = 0; i < n; ++i) P.RHS[i] = col[i];
    if (P.CHECK != 0) {
      // Factors from a file must solve the equations by themselves: the
      // direct solve, without refinement, is checked first.
      std::vector<float> x(static_cast<size_t>(n)), r(static_cast<size_t>(n)), sa(static_cast<size_t>(n)),
          xb(static_cast<size_t>(n));
      std::vector<double> acc(static_cast<size_t>(n));
      M4828I(S, P.RHS, x.data(), "Cumulative solution", 0, 0, P.DBGOPT, ERRMES);
      if (is_error(ERRMES)) {
        PERET(kName);
        return;
      }
      // This trial solution goes into scratch vectors, so the regular solve below still starts
      // from the untouched RHS.
      P.UNSAT += rows_not_satisfied(S, P.RHS, x.data(), r.data(), acc.data(), sa.data(), xb.data());
    }
    M4828I(S, P.RHS, col, "Cumulative solution", P.WARN, P.REFINE, P.DBGOPT, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return;
    }
    // MA48C leaves its status in INFO[0]. The blank caller and calculation type are accepted
    // because PDIFLG does not test them for "ma48c".
    if (S.USE48 && S.INFO[0] != 0) {
      PDIFLG(" ", "ma48c", 0, S.INFO.data(), "m", 0, " ", 0, " ", 0, 0, ERRMES);
      if (is_error(ERRMES)) {
        PERET(kName);
        return;
      }
    }
    float t1 = clock_now(P.CPU);
    // A single column gets separate times for solve and check; with several columns only the total
    // after the loop is reported.
    if (P.NSUBTO == 0 && P.CPU != 0 &&
        !time_line(" [CPU time for MA48C/MA28I is %r seconds.]", t1 - t0, ERRMES, kName)) {
      return;
    }
    if (P.WARN != 0 || P.CHECK != 0) {
      if (P.NSUBTO == 0) t0 = clock_now(P.CPU);
      // NOTSAT is a running count shared with other solves, so only its growth belongs to this
      // column: 7 before and 9 after add 2.
      const int32_t before = SOLVE_COUNTS.NOTSAT;
      PDRSID(S, 1, "Cumulative solution", P.RHS, col, S.ITREFR, S.ITRFDR, S.ITRFAR, S.SIMRW,
             dbg(10) ? 1 : 0, ERRMES);
      if (is_error(ERRMES)) {
        PERET(kName);
        return;
      }
      P.UNSAT += SOLVE_COUNTS.NOTSAT - before;
      t1 = clock_now(P.CPU);
      if (P.NSUBTO == 0 && P.CPU != 0 && P.WARN != 0 &&
          !time_line(" [CPU time for solution accuracy check is %r seconds.]", t1 - t0, ERRMES,
                     kName)) {
        return;
      }
    }
    // Must follow PDRSID, which compares col with the scaled RHS, and precede PDRSOS, which is
    // given the factors along with the unscaled solution.
    if (P.SCALE != 0) {
      for (int32_t i = 0; i < n; ++i) col[i] *= P.CSCAL[i];
    }
    if (P.SCALE != 0 && P.WARN != 0 && dbg(10)) {
      PDRSOS(S, "Cumulative solution", P.RHS, col, S.ITREFR, S.ITRFDR, S.ITRFAR, S.SIMRW, 1,
             P.RSCAL, P.CSCAL, ERRMES);
      if (is_error(ERRMES)) {
        PERET(kName);
        return;
      }
    }
    t0 = clock_now(P.CPU);
  }
  if (P.NSUBTO >= 1 && P.CPU != 0) {
    time_line(" [CPU time for solving all RH sides is %r seconds.]", clock_now(P.CPU) - start, ERRMES,
              kName);
  }
}

void KMS3C(FactoredSystem& S, StepSolve& P, float* CUMCOL, int32_t MMNROW, float* MSTSOL,
           int32_t MBNCOL, std::string& ERRMES) {
  constexpr const char* kName = "KMS3C";
  const int32_t n = S.N;
  auto solve_set = [&](float* set, int32_t ld, const char* done) -> bool {
    if (P.SCALE != 0) {
      for (int32_t k = 0; k <= P.NSUBTO; ++k) {
        float* col = set + static_cast<int64_t>(ld) * k;
        for (int32_t i = 0; i < n; ++i) col[i] *= P.RSCAL[i];
      }
    }
    KMS1C(S, P, set, ld, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return false;
    }
    WQTO(done, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return false;
    }
    return true;
  };
  // Checked before any column is changed, so a refusal leaves all sets as they came. MBNCOL
  // matters only when MSTSOL will be used.
  if (n > MMNROW || (P.KSTEPA == 1 && P.KMSTSL == 1 && P.NPASS > 1 && n > MBNCOL)) {
    internal_error(kName, "E-Right-hand sides too short", ERRMES);
    return;
  }
  if (!solve_set(CUMCOL, MMNROW, " (Cumulative solution obtained.)")) return;
  if (P.KSTEPA == 1 && P.KMSTSL == 1 && P.NPASS > 1) {
    // One plane holds MMSBT + 1 columns of MBNCOL places. With MBNCOL 100 and MMSBT 1 it is 200
    // long, so the second set starts at offset 200 and the third at 400. The 64-bit product keeps
    // large sizes from overflowing.
    const int64_t plane = static_cast<int64_t>(MBNCOL) * (P.MMSBT + 1);
    if (!solve_set(MSTSOL + plane, MBNCOL, " (Second cumulative solution obtained.)")) return;
    if (P.NPASS >= 3 &&
        !solve_set(MSTSOL + 2 * plane, MBNCOL, " (Third cumulative solution obtained.)")) {
      return;
    }
  }
}

}  // namespace novek
