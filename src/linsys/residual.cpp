/*
 * Measures how well a computed solution meets its equations. form_residual builds b - A x and the
 * sizes it is judged against, and one row test then serves both the reporting check in PDRSID and
 * the silent count in rows_not_satisfied. PDRSOS puts the original system in place of the scaled
 * one for the length of a PDRSID call. The reporting check adds its findings to SOLVE_COUNTS,
 * which outlives the single solves, and PDRENS turns such a total into a final warning or error.
 * The work arrays come from the caller and need N entries each.
 */
#include "linsys/residual.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

SolveCounts SOLVE_COUNTS;

namespace {

// Borrowed, not owned: the registered tables must stay alive as long as rows may still be named.
const LabelTables* g_tables = nullptr;

bool failed(const char* name, std::string& ERRMES) {
  if (!is_error(ERRMES)) return false;
  PERET(name);
  return true;
}

}  // namespace

void set_equation_tables(const LabelTables* tables) { g_tables = tables; }

void WQEQN1(int32_t IROW, std::string& TEXT, int32_t& LENGTH, std::string& ERRMES) {
  // An empty table stands in until one is registered, so WQEQN0 can be called either way.
  static const LabelTables none;
  const LabelTables& t = g_tables != nullptr ? *g_tables : none;
  WQEQN0(IROW, t, 1, TEXT, LENGTH, ERRMES);
  if (is_error(ERRMES)) PERET("WQEQN1");
}

namespace {

// r := b - A x; with FULL also the sums of the absolute terms and the
// largest values of x over each row.
void form_residual(const FactoredSystem& S, bool full, const float* B, const float* X, float* R,
                   double* ACC, float* SUMABS, float* XBIG) {
  const int32_t n = S.N;
  for (int32_t i = 0; i < n; ++i) ACC[i] = 0.0;
  if (full) {
    std::fill(SUMABS, SUMABS + n, 0.0f);
    std::fill(XBIG, XBIG + n, 0.0f);
  }
  // Sums by position; then brought to equation-row order.
  for_each_entry(S, [&](int32_t pos, int32_t col, float a) {
    // Entries whose position or column lies outside 1..n are passed over, which keeps the
    // subscripts below in range.
    if (pos < 1 || pos > n || col < 1 || col > n) return;
    // The product is rounded to single precision; only the adding up is done in double.
    const float t = a * X[col - 1];
    ACC[pos - 1] += t;
    if (full) {
      SUMABS[pos - 1] += std::fabs(t);
      // A stored entry that is zero does not let its x count towards the row's largest value.
      if (a != 0.0f && X[col - 1] > XBIG[pos - 1]) XBIG[pos - 1] = X[col - 1];
    }
  });
  // MA48 entries carry permuted positions, so the sums must be moved to their equations: if
  // position(1) is 3, ACC[0] takes the sum gathered in R[2]. On the other branch the position is
  // used as the row itself.
  if (S.USE48) {
    // Through single precision, as the permuted sums are carried here; R
    // holds them meanwhile.
    for (int32_t p = 0; p < n; ++p) R[p] = static_cast<float>(ACC[p]);
    for (int32_t i = 1; i <= n; ++i) ACC[i - 1] = R[S.position(i) - 1];
    if (full) {
      // The permutation needs copies, because writing in place would overwrite values still to be
      // fetched.
      const std::vector<float> sa(SUMABS, SUMABS + n), xb(XBIG, XBIG + n);
      for (int32_t i = 1; i <= n; ++i) {
        const int32_t p = S.position(i);
        SUMABS[i - 1] = sa[static_cast<size_t>(p - 1)];
        XBIG[i - 1] = xb[static_cast<size_t>(p - 1)];
      }
    }
  }
  for (int32_t i = 0; i < n; ++i) R[i] = static_cast<float>(static_cast<double>(B[i]) - ACC[i]);
}

// Whether row i (1-based) is not satisfied very accurately.
bool row_not_satisfied(const float* B, const float* R, const float* SUMABS, const float* XBIG, int32_t i) {
  const float b = B[i - 1];
  // A row with a zero right-hand side and no x above 1e-5 has nothing worth judging and passes.
  if (!(b != 0.0f || XBIG[i - 1] > 1.0e-5f)) return false;
  const float rr = std::fabs(R[i - 1]);
  const float s = std::fabs(b) + SUMABS[i - 1];
  // The residual is compared with the size of the row's terms, and the tolerance widens as that
  // size shrinks. For s = 4 the limit is 0.08, for s = 0.5 it is 0.05 and for s = 0.001 it is
  // 0.0002. Rows below 1e-5 are not judged.
  if (s >= 1.0f) return rr >= s / 50.0f;
  if (s >= 0.01f) return rr >= s / 10.0f;
  if (s >= 1.0e-5f) return rr >= s / 5.0f;
  return false;
}

}  // namespace

int32_t rows_not_satisfied(const FactoredSystem& S, const float* B, const float* X, float* R, double* ACC,
                           float* SUMABS, float* XBIG) {
  form_residual(S, true, B, X, R, ACC, SUMABS, XBIG);
  // The finiteness test is needed beside the row test because comparisons with a NaN are false, so
  // such a row would otherwise pass as satisfied.
  int32_t count = 0;
  for (int32_t i = 1; i <= S.N; ++i) {
    // A residual or solution that is not a number satisfies nothing.
    if (!std::isfinite(R[i - 1]) || !std::isfinite(X[i - 1]) || row_not_satisfied(B, R, SUMABS, XBIG, i)) ++count;
  }
  return count;
}

void PDRSID(const FactoredSystem& S, int32_t REPORT, std::string_view NAME, const float* B,
            const float* X, float* R, double* ACC, float* SUMABS, float* XBIG, int32_t STATS,
            std::string& ERRMES) {
  constexpr const char* kName = "PDRSID";
  const int32_t n = S.N;
  // With REPORT off (the refinement's residual) r alone is formed; the sums
  // of the absolute terms and the largest values are only for the check.
  const bool full = REPORT != 0;
  form_residual(S, full, B, X, R, ACC, SUMABS, XBIG);
  if (!full) return;
  int32_t warned = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (!row_not_satisfied(B, R, SUMABS, XBIG, i)) continue;
    const float s = std::fabs(B[i - 1]) + SUMABS[i - 1];
    ++warned;
    if (warned == 1) {
      WQTO1(R"(\n %t)", NAME, 0, ERRMES);
      if (failed(kName, ERRMES)) return;
    }
    // Rows after the tenth are still counted, for the closing note and for the run's total.
    if (warned > 10) continue;
    std::string text = blanks(80);
    int32_t len = 0;
    // The residuals are in equation order by now, so i names the equation directly, whatever order
    // the factors use.
    WQEQN1(i, text, len, ERRMES);
    if (failed(kName, ERRMES)) return;
    WQTOG('t', 0, R"( \%\%WARNING. Equation %t is not satisfied %s.)",
          R"(\n (Sum of its terms is %r while\b %s is %r.))", "\\x",
          text.substr(0, static_cast<size_t>(len)), "very accurately",
          "sum of their absolute values", 0, 0, R[i - 1], s, ERRMES);
    if (!is_error(ERRMES)) {
      WQTO1(R"( This may be serious since it\n%s)",
            "  means that the LHS matrix may not be really invertible.", 0, ERRMES);
    }
    if (failed(kName, ERRMES)) return;
    WQWRN("in", 1);
    ERRMES = "W-One equation is not satisfied very accurately";
  }
  if (warned > 10) {
    WQTO1(R"( (\%\% Another %i such warnings %s.))", "for this RHS have been suppressed",
          warned - 10, ERRMES);
    if (failed(kName, ERRMES)) return;
  }
  // Added before the STATS exit, so the total does not depend on whether statistics are wanted. A
  // failed message above returns without adding.
  SOLVE_COUNTS.NOTSAT += warned;
  if (STATS == 0) return;
  double maxr = 0.0, sumr = 0.0, maxrat = 0.0, sumrat = 0.0;
  int32_t nrat = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const double rr = std::fabs(R[i - 1]);
    maxr = std::max(maxr, rr);
    sumr += rr;
    const float b = B[i - 1];
    // The same rows are left out as in the row test, so the ratios describe only rows that could
    // be judged. With b = 2, terms adding up to 1.99 in absolute value and a residual of 0.01, the
    // ratio is 0.01 / 3.99, about 0.0025.
    if (!(b != 0.0f || XBIG[i - 1] > 1.0e-5f)) continue;
    const double s = std::fabs(b) + SUMABS[i - 1];
    // The terms can underflow to zero although x is large; the row is then left out rather than
    // divided by zero.
    if (s == 0.0) continue;
    ++nrat;
    maxrat = std::max(maxrat, rr / s);
    sumrat += rr / s;
  }
  WQTOG('t', 0, R"(\n Max (absolute) residual is %r.)", R"(\n Sum of (absolute) residuals is %r.)",
        "\\x", " ", " ", " ", 0, 0, static_cast<float>(maxr), static_cast<float>(sumr), ERRMES);
  if (!is_error(ERRMES)) {
    WQTOG('t', 0, " Average (absolute) residual is %r.", "\\x", "\\x", " ", " ", " ", 0, 0,
          n > 0 ? static_cast<float>(sumr / n) : 0.0f, 0.0f, ERRMES);
  }
  if (!is_error(ERRMES)) {
    WQTOG('t', 0, R"(\n Number of residual ratios is %i.\n Max residual )",
          R"(ratio is %r.\n Sum of residual ratios is %r.)", "\\x", " ", " ", " ", nrat, 0,
          static_cast<float>(maxrat), static_cast<float>(sumrat), ERRMES);
  }
  if (!is_error(ERRMES) && nrat > 0) {
    WQTOG('t', 0, " Average residual ratio is %r.", "\\x", "\\x", " ", " ", " ", 0, 0,
          static_cast<float>(sumrat / nrat), 0.0f, ERRMES);
  }
  failed(kName, ERRMES);
}

void PDRSOS(FactoredSystem& S, std::string_view NAME, float* B, const float* X, float* R,
            double* ACC, float* SUMABS, float* XBIG, int32_t STATS, const float* RSCAL,
            const float* CSCAL, std::string& ERRMES) {
  const int32_t n = S.N;
  // Equation row of each position.
  std::vector<int32_t> row_at(static_cast<size_t>(n) + 1, 0);
  // The inverse of position(): entries know their position, but RSCAL is indexed by equation. Slot
  // 0 is unused.
  for (int32_t i = 1; i <= n; ++i) row_at[static_cast<size_t>(S.position(i))] = i;
  auto scale_entries = [&](bool divide) {
    auto apply = [&](float* a, int32_t pos, int32_t col) {
      if (pos < 1 || pos > n || col < 1 || col > n) return;
      const int32_t i = row_at[static_cast<size_t>(pos)];
      // A stored entry is the original times its row and column factors. With factors 2 and 4, a
      // stored 24 becomes 3 for the check and returns to 24 afterwards.
      const float f = RSCAL[i - 1] * CSCAL[col - 1];
      *a = divide ? *a / f : *a * f;
    };
    if (S.USE48) {
      // Each MA48 column has its entries in two separate ranges, and both must be scaled. For n =
      // 3 and j = 1 the column number is keep[3], and the ranges start at keep[12] and keep[16]
      // and end before keep[13] and keep[17].
      const int32_t* keep = S.IKEEP1;
      for (int32_t j = 1; j <= n; ++j) {
        const int32_t col = keep[n + j - 1];
        for (int32_t p = keep[4 * n + j - 1]; p < keep[4 * n + j]; ++p) apply(&S.EQCOEF[p - 1], S.EQROW[p - 1], col);
        for (int32_t p = keep[5 * n + j]; p < keep[5 * n + j + 1]; ++p) apply(&S.EQCOEF[p - 1], S.EQROW[p - 1], col);
      }
    } else {
      for (int32_t k = 0; k < S.NZ; ++k) {
        apply(&S.EQCOEF[S.LHSCST - 1 + k], S.EQROW[S.LHSRST - 1 + k], S.EQCOL[S.LHSCST - 1 + k]);
      }
    }
  };
  // Entries and B must both be unscaled before the check, since X already is.
  scale_entries(true);
  for (int32_t i = 0; i < n; ++i) B[i] /= RSCAL[i];
  WQTO(R"(\n [Above relates to scaled problem, below to original.])", ERRMES);
  if (!is_error(ERRMES)) PDRSID(S, 1, NAME, B, X, R, ACC, SUMABS, XBIG, STATS, ERRMES);
  // Runs even after an error in the report, so the caller gets its scaled entries back, up to
  // rounding.
  scale_entries(false);
  if (is_error(ERRMES)) PERET("PDRSOS");
}

void PDRENS(int32_t NOTSAT, std::string& ERRMES) {
  constexpr const char* kName = "PDRENS";
  if (NOTSAT == 0) return;
  WQTOG('t', 0, R"(\n \%\%Warning. There have been %i warnings about\n  %s)",
        R"(\n  The more of these there have been, the more\n   %s)",
        R"(\n   indeed that one or more of the matrices is not %s.)",
        "equations not being satisfied very accurately.",
        "likely it is that the solution is not valid,", "really invertible", NOTSAT, 0, 0.0f,
        0.0f, ERRMES);
  if (failed(kName, ERRMES)) return;
  // Exactly 100 warnings still end normally; the error starts at 101.
  if (NOTSAT <= 100) return;
  WQTOG('t', 0, R"(\n \%\% Because of the large number of these warnings,\n%s)",
        R"(\n  However ALL output files have been generated, so\n%s)", "\\x",
        "   this program is ending with a fatal error.",
        "   otherwise it is as if no error occurred.", " ", 0, 0, 0.0f, 0.0f, ERRMES);
  if (!is_error(ERRMES)) {
    WQTOG('t', 0, R"( \%\% We suggest you check your results VERY CAREFULLY)",
          R"(\n   since it is possible (even likely) they are not %s.)", "\\x", "meaningful", " ",
          " ", 0, 0, 0.0f, 0.0f, ERRMES);
  }
  if (failed(kName, ERRMES)) return;
  ERRMES = "E-Too many equations not well satisfied";
  PERETM(kName, ERRMES);
}

}  // namespace novek
