// The check, once start-up has read the Auxiliary files and opened the
// run's files and before the run computes anything, that the Table file's
// marks have the run compute or keep every coefficient that what the run
// carries out reads (modeltables/needs.h).
#pragma once

#include <string>
#include <vector>

#include "driver/run.h"
#include "driver/startup.h"
#include "modeltables/needs.h"

namespace novek::driver {

// The coefficients this program's own routines read: the interpreted
// submatrices of the equation drivers' tables, the backsolves and the
// update routines (the update's writes and the Data Work file come from
// the Auxiliary files).
std::vector<CoefficientUse> routine_coefficient_uses();

// The check itself, where the run's plan (run_steps) has something read
// these coefficients: the update's statements are read for what their
// writes write (and checked, check_update_once) where the run updates,
// then every use is looked at against the steps that read it. An
// error is the run's own (R.raised), naming the Table file.
Outcome check_needed_coefficients(Start& S, Run& R, std::string& ERRMES);

}  // namespace novek::driver
