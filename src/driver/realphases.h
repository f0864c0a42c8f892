// The phases of a run as this program carries them out: the entries of
// Phases filled with the real routines, and the storage layout of the
// preliminary step.
#pragma once

#include <string>

#include "driver/run.h"
#include "driver/startup.h"

namespace novek::driver {

// Sizing, memory reports and allocation of the simulation storage at the
// end of the preliminary step; in a run from existing Equations and BCV
// files also the coefficient arrays, the check of the Equations file and
// the sparse store.
Outcome storage_layout(Start& S, Run& R, std::string& ERRMES);

// The phases with the routines of this build; a phase it does not have
// ends the run through the error exit, saying so.
Phases real_phases(Start& S);

}  // namespace novek::driver
