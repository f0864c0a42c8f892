// The data phase's own work between the group drivers: the actions of the
// extra-statement work file, the coefficient values written once the data
// of the first real step are known, the sets of a run that starts from an
// existing BCV file, the levels values of the first real step and the
// coefficient values written after the equations of a first step.
#pragma once

#include <string>

#include "driver/run.h"
#include "driver/startup.h"
#include "generated/arglists.h"
#include "modeltables/bcv.h"

namespace novek::driver {

// The extra-statement work file rewound, so that the loop reads it from its
// first action.
Outcome rewind_extra_actions(Start& S, Run& R, std::string& ERRMES);

// The next action record of the work file: its code in R.data.ACTP. A read
// error or an end of file stops the run with its message.
Outcome read_extra_action(Start& S, Run& R, std::string& ERRMES);

// In the preliminary step, the place of an extra subset's map: the subset
// record is read and stepped back over; an ordinary subset (or one whose map
// the complement check builds) takes the next places of the subset-map store,
// as many as its own set has elements, the store grown to hold at least one.
Outcome place_extra_subset(Start& S, Run& R, std::string& ERRMES);

// A SUBSET or TRANSFER action carried out; LSTACT becomes the action code
// and, for a subset, LSTNUM its number.
Outcome extra_subset_or_transfer(Start& S, Run& R, const DataPhaseArgs& A, std::string& ERRMES);

// A READ, WRITE or DISPLAY action carried out by the executor of the group
// drivers, reading its records from the work file; R.data.WROTE and WRPOS
// tell whether it was a write and the write's statement.
Outcome extra_read_write_display(Start& S, Run& R, DataPhaseArgs& A, std::string& ERRMES);

// A SET action carried out; R.data.SETNO is the set it defined.
Outcome extra_set(Start& S, Run& R, DataPhaseArgs& A, std::string& ERRMES);

// Every coefficient value of the first real step to the SLC file's values
// part (nothing when that file is not open).
Outcome write_all_coefficient_values(Start& S, Run& R, const DataPhaseArgs& A, std::string& ERRMES);

// The sets and subsets of the preliminary step taken from the BCV file.
Outcome sets_from_existing_bcv(Start& S, Run& R, std::string& ERRMES);

// The levels values at the first real step: which Solution variables have
// them, the levels arrays, and each variable's pre-simulation values from
// the coefficient that holds them.
Outcome take_levels_values(Start& S, Run& R, std::string& ERRMES);

// The units and record limits of the BCV and Interval Work files for the
// run's present subinterval.
CvFiles cv_files(const Start& S, const Run& R);

// The coefficient values of a first step written to the BCV file
// (subinterval 1) or the Interval Work file (later subintervals).
Outcome write_step_coefficient_values(Start& S, Run& R, DataPhaseArgs& A, std::string& ERRMES);

}  // namespace novek::driver
