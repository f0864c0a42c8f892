// The update phase's callees: the argument list of the update group
// drivers, the drivers themselves in call order, and the Data Work file of
// the midpoint and Gragg methods.
#pragma once

#include <string>
#include <vector>

#include "driver/run.h"
#include "driver/steps.h"
#include "generated/arglists.h"
#include "modeltables/rwstmt.h"

namespace novek::driver {

struct Start;

// The argument list of the update group drivers, made once for the run;
// every member refers to the run's own word. RW and RT are the step and
// tables the data-phase drivers see, brought up to date by the caller.
UpdateArgs& update_args(Start& S, Run& R, RwStep& RW, RwTables& RT);

// The three update group drivers in call order, each an entry that hands
// them the argument list. STEP and TABLES give the step (brought up to
// date) and the READ tables before each call.
std::vector<Entry> update_groups(Start& S, RwStep& (*STEP)(Start&, Run&), RwTables& (*TABLES)(Start&, Run&));

// The Data Work file: the values of the coefficients the next step's
// update reads back (SSWDWK).
Outcome data_work(Start& S, Run& R, std::string& ERRMES);

// The update group drivers and the Data Work file in the update's hooks.
void fill_update_hooks(Start& S, UpdateHooks& H, RwStep& (*STEP)(Start&, Run&), RwTables& (*TABLES)(Start&, Run&));

}  // namespace novek::driver
