// The plan of a run: which kinds of step it has and what each of them
// reads (modeltables/needs.h, RunSteps), from the run's settings alone.
// Every check made before the run computes asks this plan whether the run
// reads a record or a coefficient, and where; none decides it for itself.
#pragma once

#include "driver/run.h"
#include "modeltables/needs.h"

namespace novek::driver {

// The steps of the run R, from its switches and loop settings as start-up
// has settled them (the same answer before the loops and at any step).
RunSteps run_steps(const Run& R);

}  // namespace novek::driver
