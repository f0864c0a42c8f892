// Residuals of a solved right-hand side, the check of how well every
// equation row is satisfied, the repeat of the check on the unscaled
// system, the end-of-run report of the rows not satisfied, and the text of
// the equation that owns a row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "linsys/factored.h"
#include "linsys/labels.h"

namespace novek {

// The run's count of equation rows not satisfied very accurately (all
// right-hand sides, scaled and unscaled checks), read by PDRENS.
struct SolveCounts {
  int32_t NOTSAT = 0;
};
extern SolveCounts SOLVE_COUNTS;

// The equation tables WQEQN1 passes to WQEQN0 (the main program registers
// them; without them rows are named by number).
void set_equation_tables(const LabelTables* tables);

// The text of the equation that owns row IROW of the linear system.
void WQEQN1(int32_t IROW, std::string& TEXT, int32_t& LENGTH, std::string& ERRMES);

// r := b - A x with the row sums in double precision (ACC), the sums of the
// absolute terms (SUMABS) and the largest value of x over each row's
// nonzero entries (XBIG). With REPORT on, every row that is not satisfied
// very accurately is counted and the first 10 are named as warnings; with
// STATS on the residual statistics follow. With REPORT off only r (and
// ACC) are formed; SUMABS and XBIG are left as they were.
void PDRSID(const FactoredSystem& S, int32_t REPORT, std::string_view NAME, const float* B,
            const float* X, float* R, double* ACC, float* SUMABS, float* XBIG, int32_t STATS,
            std::string& ERRMES);

// The number of rows that PDRSID with REPORT on would find not satisfied
// very accurately, found without any message or count; a row whose
// residual or solution component is not finite counts too.
int32_t rows_not_satisfied(const FactoredSystem& S, const float* B, const float* X, float* R, double* ACC,
                           float* SUMABS, float* XBIG);

// The same check on the unscaled system: the entries and b are divided by
// the factors, PDRSID reports, and the entries are multiplied back (b stays
// divided). X is already the unscaled solution.
void PDRSOS(FactoredSystem& S, std::string_view NAME, float* B, const float* X, float* R,
            double* ACC, float* SUMABS, float* XBIG, int32_t STATS, const float* RSCAL,
            const float* CSCAL, std::string& ERRMES);

// At the end of a simulation: reports the count; above 100 the run ends
// with "E-Too many equations not well satisfied".
void PDRENS(int32_t NOTSAT, std::string& ERRMES);

}  // namespace novek
