/*
 * Solves one right-hand side with factors that already exist, then improves the answer by
 * iterative refinement. Two iterates are kept apart: X holds the last accepted solution, while the
 * trial in S.ITREFY waits until PDRSID has measured its residual. Each correction comes from
 * solving again with that residual as the right-hand side. The scratch arrays belong to the
 * FactoredSystem, so their contents do not survive the next call, and MA28H carries the iteration
 * limit, the accepted count and the largest correction.
 */
#include "linsys/refine.h"

#include <cmath>
#include <span>

#include "linsys/residual.h"
#include "linsys/status.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "sparselu/ma28.h"
#include "sparselu/ma48.h"

namespace novek {

namespace {

constexpr const char* kName = "M4828I";

// One solve with the factors: X := A^-1 RHS (RHS may be changed).
bool solve(FactoredSystem& S, int32_t job, float* rhs, float* x, std::string& ERRMES) {
  const int32_t n = S.N;
  if (S.USE48) {
    MA48C(n, n, false, job, S.MMNZ48, S.EQCOEF, S.EQROW, S.IKEEP1, S.CNTL.data(), S.ICNTL.data(),
          rhs, x, S.ERROR.data(), S.SIMRW, S.IWW, S.INFO.data());
    // A nonzero flag is not yet a failure: PDIFLG judges it, and if it leaves no error the
    // solution in x stands.
    if (S.INFO[0] != 0) {
      PDIFLG(" ", "ma48c", 0, S.INFO.data(), "m", 0, " ", 0, " ", 0, 0, ERRMES);
      if (is_error(ERRMES)) {
        PERET(kName);
        return false;
      }
    }
    return true;
  }
  // MA28C solves in place, so the right-hand side is first moved into x, which then receives the
  // solution.
  for (int32_t i = 0; i < n; ++i) x[i] = rhs[i];
  MA28C(n, std::span<const float>(S.EQCOEF, static_cast<size_t>(S.LICN())), S.LICN(),
        std::span<const int32_t>(S.EQCOL, static_cast<size_t>(S.LICN())),
        std::span<const int32_t>(S.IKEEP1, static_cast<size_t>(5) * n),
        std::span<float>(x, static_cast<size_t>(n)), std::span<float>(S.SIMRW, static_cast<size_t>(n)), 1);
  return true;
}

}  // namespace

void M4828I(FactoredSystem& S, const float* B, float* X, std::string_view NAME, int32_t WARN,
            int32_t REFINE, const int32_t* DBGOPT, std::string& ERRMES) {
  auto dbg = [&](int k) { return DBGOPT != nullptr && DBGOPT[k - 1] != 0; };
  const int32_t n = S.N;
  Ma28hBlock& h = MA28H;
  h.NOITR = 0;
  h.ERRMX = 0.0f;
  int32_t nbad = 0, nwarn = 0;
  float* xs = S.ITREFY;
  float* r = S.ITREFR;
  float* rows = S.ITRFAR;
  double* acc = S.ITRFDR;
  // Direct solve.
  if (S.USE48) {
    // With MA48 the limit comes from the control array; on the other branch the value already in
    // MA28H applies.
    h.MXITER = S.ICNTL[8];
    for (int32_t i = 0; i < n; ++i) rows[i] = B[i];
    // Under option 77 job 4 leaves the refinement to MA48C, so the loop below is skipped and NOITR
    // and ERRMX stay 0.
    const bool own = REFINE != 0 && dbg(77);
    if (!solve(S, own ? 4 : 2, rows, X, ERRMES)) return;
    if (own) return;
  } else {
    for (int32_t i = 0; i < n; ++i) rows[i] = B[i];
    if (!solve(S, 1, rows, X, ERRMES)) return;
  }
  if (h.MXITER == 0 || REFINE == 0) return;
  float xmax = 0.0f, bmax = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    xs[i] = X[i];
    xmax = std::max(xmax, std::fabs(X[i]));
    bmax = std::max(bmax, std::fabs(B[i]));
  }
  double sumrs0 = 0.0, maxrs0 = 0.0;
  // A pass judges the trial built by the pass before it, hence the extra pass. With MXITER = 2,
  // pass 1 measures the direct solution, and passes 2 and 3 can accept one trial each.
  for (int32_t it = 1; it <= h.MXITER + 1; ++it) {
    // The row-sum vector and the solver's work vector serve as the residual's
    // work space; neither is needed across the call.
    PDRSID(S, 0, NAME, B, xs, r, acc, rows, S.SIMRW, 0, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return;
    }
    double sumres = 0.0, maxres = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      sumres += std::fabs(static_cast<double>(r[i]));
      maxres = std::max(maxres, std::fabs(static_cast<double>(r[i])));
    }
    if (it >= 2) {
      // One measure falling while the other stays exactly equal counts as progress: sums 3.0 to
      // 2.0 with a maximum of 1.0 both times adds nothing. Otherwise each measure that fails to
      // fall adds 1, and the count runs over all passes.
      const bool exempt = (sumres < sumrs0 && maxres == maxrs0) || (sumres == sumrs0 && maxres < maxrs0);
      if (!exempt) {
        if (sumres >= sumrs0) ++nbad;
        if (maxres >= maxrs0) ++nbad;
      }
      if (dbg(10)) {
        WQTOG('t', 0, "ITERATION number %i. NBAD = %i.", "SUMRES = %r, SUMRS0 = %r.", "\\x", " ",
              " ", " ", it, nbad, static_cast<float>(sumres), static_cast<float>(sumrs0), ERRMES);
        if (!is_error(ERRMES)) {
          WQTOG('t', 0, "MAXRES = %r, MAXRS0 = %r.", "\\x", "\\x", " ", " ", " ", 0, 0,
                static_cast<float>(maxres), static_cast<float>(maxrs0), ERRMES);
        }
        if (is_error(ERRMES)) {
          PERET(kName);
          return;
        }
      }
      if (maxres != 0.0 && xmax != 0.0f && bmax != 0.0f && dbg(7)) {
        // Relative correction over relative residual. With ERRMX 0.001, xmax 10, maxres 1e-6 and
        // bmax 1 this is 1e-4 / 1e-6 = 100.
        const float est = (h.ERRMX / xmax) / (static_cast<float>(maxres) / bmax);
        WQTOG('t', 0, R"(("Condition" estimate = %r.))", "\\x", "\\x", " ", " ", " ", 0, 0, est,
              0.0f, ERRMES);
        if (is_error(ERRMES)) {
          PERET(kName);
          return;
        }
      }
      // Leaving before the copy below keeps the refused trial out of X.
      if (nbad >= 2) break;
    }
    sumrs0 = sumres;
    maxrs0 = maxres;
    if (it >= 2) {
      ++h.NOITR;
      for (int32_t i = 0; i < n; ++i) X[i] = xs[i];
      if (h.NOITR == h.MXITER) break;
    }
    if (maxres == 0.0) break;
    // Correction: r := A^-1 r.
    for (int32_t i = 0; i < n; ++i) rows[i] = r[i];
    if (S.USE48) {
      if (!solve(S, 2, rows, r, ERRMES)) return;
    } else if (!solve(S, 1, rows, r, ERRMES)) {
      return;
    }
    // The test has no effect without option 42: it is skipped then.
    if (WARN != 0 && dbg(42)) {
      for (int32_t i = 0; i < n; ++i) {
        const float x = xs[i], d = r[i];
        const float ax = std::fabs(x), y = x + d;
        bool suspect = false;
        // A correction is suspect if it flips the sign or moves x by more than a fifth: x = 1 with
        // d = -0.3 gives 0.7, below 0.8. Smaller values may change by up to twice their size, and
        // those at or below 1e-5 are not tested.
        if (ax > 0.01f) {
          suspect = y == 0.0f || (y > 0.0f) != (x > 0.0f) || std::fabs(y) < 0.8f * ax ||
                    std::fabs(y) > 1.2f * ax;
        } else if (ax > 1.0e-5f) {
          suspect = std::fabs(d) > 2.0f * ax;
        }
        if (!suspect) continue;
        ++nwarn;
        if (nwarn == 1) {
          WQTO1(R"(\n %t)", NAME, 0, ERRMES);
          if (is_error(ERRMES)) {
            PERET(kName);
            return;
          }
        }
        // Counting goes on after the tenth message, so that 14 suspects end in a note about
        // another 4.
        if (nwarn > 10) continue;
        WQTOG('t', 0, R"( \%\%WARNING. Possible ill-conditioned LHS matrix.)",
              R"(\n %s %i result is %r and correction is %r.)", "\\x", "Endogenous variable", " ",
              " ", i + 1, 0, x, d, ERRMES);
        if (is_error(ERRMES)) {
          PERET(kName);
          return;
        }
        WQWRN("in", 1);
        ERRMES = "W-Possible ill-conditioned matrix";
      }
    }
    h.ERRMX = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
      xs[i] += r[i];
      h.ERRMX = std::max(h.ERRMX, std::fabs(r[i]));
    }
  }
  if (nwarn > 10) {
    WQTO1(R"( (\%\% Another %i possible ill-condition warnings\n%s)",
          "  for this RHS have been suppressed.)", nwarn - 10, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
  }
}

}  // namespace novek
