// The phases of a run as this program carries them out: the entries of
// Phases filled with the real routines, and the storage layout of the
// preliminary step.
#pragma once

#include <string>
#include <vector>

#include "driver/run.h"
#include "driver/startup.h"
#include "generated/arglists.h"
#include "modeltables/flags.h"

namespace novek::driver {

// Sizing, memory reports and allocation of the simulation storage at the
// end of the preliminary step; in a run from existing Equations and BCV
// files also the coefficient arrays, the check of the Equations file and
// the sparse store.
Outcome storage_layout(Start& S, Run& R, std::string& ERRMES);

// The settings that decide the statement flags of the current step.
StepSettings statement_settings(const Start& S, const Run& R);

// Reads and checks the update's statements (check_update_statements) when
// that has not been done yet in the run, WRITTEN (when given) receiving the
// coefficients its writes write.
Outcome check_update_once(Start& S, Run& R, std::vector<int32_t>* written, std::string& ERRMES);

// The phases with the routines of this build; a phase it does not have
// ends the run through the error exit, saying so.
Phases real_phases(Start& S);

// A data-phase group driver.
using DataGroupDriver = void (*)(DataPhaseArgs& A, std::string& ERRMES);

// The same with the given data-phase group drivers in place of M00001 to
// M00011 (the statements of another model's Auxiliary files, in the tests).
// The phases are made once in a run: the first call's drivers stay.
Phases real_phases(Start& S, const std::vector<DataGroupDriver>& data_groups);

}  // namespace novek::driver
