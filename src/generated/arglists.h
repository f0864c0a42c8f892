// The fixed argument lists of the generated routines. Every data-phase group
// driver and formula routine, every equation group driver and submatrix
// routine, every backsolve and every update routine takes one of these
// structs of references; the run driver builds each once and passes it on.
// The run's loop state travels with them.
#pragma once

namespace novek {

// Loop state of the run driver (subinterval, attempt, pass, step, Newton
// correction and the flags that go with them).
struct LoopState;

// Arguments of the data-phase group drivers M00001 to M00011 and their
// formula routines.
struct DataPhaseArgs;

// Arguments of the equation group drivers M00012 to M00035 and their
// submatrix routines.
struct EquationArgs;

// Arguments of the backsolve group drivers M00036 to M00038.
struct BacksolveArgs;

// Arguments of the update group drivers M00039 to M00041.
struct UpdateArgs;

}  // namespace novek
