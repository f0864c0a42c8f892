// The end of a subinterval and of a simulation: the end-of-subinterval
// solution files at the head of the result pass, the step-solution blocks
// of the Solution file, the data updated with the extrapolated solution,
// the accuracy judgement and the convergence check of a subinterval, the
// results written after the last subinterval (cumulative, subtotal and
// levels blocks, the levels records and the variable types) and the
// reports at the end of the run.
//
// The Solution variables and their cumulatively-retained components are
// those of the Solution file's set-up (Start::solution), which the first
// solve of the run makes.
#pragma once

#include <string>

#include "driver/run.h"
#include "driver/startup.h"

namespace novek::driver {

// The head of the result pass: the previous end solutions zeroed in the
// first subinterval, or copied from the end solutions of the last one
// (when their file is in use).
Outcome extrapolation_open(Start& S, Run& R, std::string& ERRMES);

// The step solution of the current pass as a block of the step-solution
// group (SSL "a" every pass, "l" the last one).
Outcome step_solution(Start& S, Run& R, std::string& ERRMES);

// The cumulative solution ENDSOL as the "CUMS" block.
Outcome cumulative_block(Start& S, Run& R, std::string& ERRMES);

// Subtotal K (column K + 1) from ENDSOL: its description and component
// list from the subtotals file, then its block.
Outcome subtotal_block(Start& S, Run& R, int32_t K, std::string& ERRMES);

// The arguments of the update after extrapolation as the run's state at
// this point gives them; false after an error.
bool updex_args(Start& S, Run& R, UpdexArgs& A, std::string& ERRMES);

// The updated data extrapolated from the passes, written for the next
// subinterval or, after the last one, to the updated data files; the range
// flag and the accuracy counts of the data are kept for the judgement.
Outcome extrapolated_update(Start& S, Run& R, std::string& ERRMES);

// Automatic accuracy: the subinterval accepted (the next one set up) or
// shortened for a redo; the minimum-length flag when it cannot be.
Outcome accuracy(Start& S, Run& R, std::string& ERRMES);

// After the last subinterval: under automatic accuracy the subtotal and
// cumulative blocks from the end solutions; the levels blocks and records
// when levels results are wanted; the variable types of a simulation.
Outcome results(Start& S, Run& R, std::string& ERRMES);

// At the end of a simulation: the report of the equations not satisfied
// accurately (unless option NWE), which may leave an error for the stop.
void equations_report(Start& S, Run& R, std::string& ERRMES);

}  // namespace novek::driver
