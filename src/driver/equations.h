// The equation phase's callees: the closure and shock vectors of the step,
// the argument list of the equation group drivers and the assembly target
// it carries, made afresh for every assembly (a redo included).
#pragma once

#include <string>

#include "driver/run.h"
#include "generated/arglists.h"

namespace novek::driver {

struct Start;

// The per-component closure and shock vectors of the step (KMPRS).
Outcome step_vectors(Start& S, Run& R, std::string& ERRMES);

// The argument list of the equation group drivers, made once; every member
// refers to the run's own word. Its assembly target is the one
// begin_assembly made last.
EquationArgs& equation_args(Start& S, Run& R);

// The assembly target of this assembly, from the sparse store and the
// simulation arrays as they now stand.
void begin_assembly(Start& S, Run& R);

}  // namespace novek::driver
