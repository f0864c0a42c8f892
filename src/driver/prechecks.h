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
// the run's plan (run_steps) has the run read those records at all:
//   - the data statements' range tests (where a real step carries out the
//     data statements), as at the first real step;
//   - the descriptions of the interpreted submatrices (where a step
//     computes the equations: the first real step, or the later steps of
//     a run from an existing Equations file), in the order of the drivers'
//     calls;
//   - the range tests among the update's statements (where a step
//     updates the data, with or without the final updates), as at the
//     first step's update;
//   - the stream of the update after extrapolation (where it is carried
//     out), as in the last subinterval and in one before it.
// A refusal names the Statement file; the file is left anywhere, for the
// phases position it themselves.
Outcome check_statement_records(Start& S, Run& R, DataPhaseArgs& A, std::string& ERRMES);

}  // namespace novek::driver
