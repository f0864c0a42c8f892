// The solve of one right-hand-side column with the factors of the step and
// its iterative refinement: residuals with double-precision row sums,
// corrections with the same factors, accepted while the residuals keep
// falling; the ill-conditioning warnings and the condition estimate.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "linsys/factored.h"

namespace novek {

// Solves A X = B (B not changed) and refines X when REFINE is on. WARN
// turns the ill-conditioning test on; DBGOPT holds the 100 debug options
// (7 condition estimate, 10 trace, 42 ill-conditioning warnings, 77 let
// MA48C refine). The refinement limit, the accepted iterations and the
// largest correction are kept in MA28H.
void M4828I(FactoredSystem& S, const float* B, float* X, std::string_view NAME, int32_t WARN,
            int32_t REFINE, const int32_t* DBGOPT, std::string& ERRMES);

}  // namespace novek
