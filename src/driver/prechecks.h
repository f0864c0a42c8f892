// The records of the Auxiliary Statement file that a run reads only late,
// checked before it computes. The range tests are read by the data phase
// and the update phase of every step, the descriptions of the interpreted
// submatrices by the equation phase, and the stream of the update after
// extrapolation at the end of a subinterval: a damaged one would be found
// only there, after the run has computed, or after the whole simulation.
// Once the preliminary step has settled the sets and laid out the stores,
// each record the run will read is read and checked as its executor checks
// it when it uses it (the executors' own checks), computing nothing.
#pragma once

#include <string>

#include "driver/run.h"
#include "driver/startup.h"
#include "generated/arglists.h"

namespace novek::driver {

// The checks after the preliminary step's storage layout, each made where
// the run reads those records at all:
//   - the data statements' range tests (when the first real step carries
//     out the data statements), as at that step;
//   - the descriptions of the interpreted submatrices (when the equations
//     are computed), in the order of the drivers' calls;
//   - the range tests among the update's statements (when the data are
//     updated), as at the first step's update;
//   - the stream of the update after extrapolation (when it is carried
//     out), as in the last subinterval and, with several, in one before it.
// A refusal names the Statement file; the file is left anywhere, for the
// phases position it themselves.
Outcome check_statement_records(Start& S, Run& R, DataPhaseArgs& A, std::string& ERRMES);

}  // namespace novek::driver
