// The data phase of a step: the data-phase group drivers in order, the
// closure block (in its two placements) and the loop over the actions of
// the extra-statement work file; and the branch that takes the sets from
// an existing BCV file instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "driver/run.h"

namespace novek::driver {

// What the data phase calls; each entry as in Phases.
struct DataHooks {
  Entry position;        // the Auxiliary Statement file positioned at the data-phase statements
  Entry placement;       // where the closure block stands (KIND and count of the last set statements)
  std::vector<Entry> groups;  // the eleven data-phase group drivers, in order
  // Closure part.
  Entry sizes;           // components and offsets of the variables and equations
  Entry condensed;       // the variables of the condensed system
  Entry svi_file;        // the Set/Variable Information file
  Entry closure;         // the closure settled (may set SHKOFF)
  Entry cli_file;        // the Closure Information file
  // Shock part.
  Entry shocks;          // the shocks
  Entry subtotals;       // the subtotals (sets R.data.NSBSET)
  // Extra-statement loop.
  Entry rewind_extra;    // the work file rewound
  Entry read_action;     // the next action record (sets R.data.ACTP)
  Entry subset_place;    // the place of an extra subset's map (preliminary step)
  Entry extra_action;    // a subset or transfer action (sets LSTACT, LSTNUM)
  Entry rwd_action;      // a READ, WRITE or DISPLAY action (sets R.data.WROTE, R.data.WRPOS)
  Entry set_action;      // a SET action (sets R.data.SETNO)
  // End of the phase.
  Entry close_files;     // the data files of the phase settled
  Entry write_values;    // every coefficient value to the coefficient-values work file
  // BCV branch.
  Entry bcv_sets;        // the sets and subsets read from the BCV file
};

// Steps of the data phase after the statement flags: GoOn, EndOfRun (the
// closure block ended the run), or Error.
Outcome data_phase(Run& R, const DataHooks& H, std::string& ERRMES);

// The BCV branch in place of the data phase: the sets from the BCV file in
// the preliminary step, and in a later step the head of the
// extra-statement loop, where the closure block runs.
Outcome bcv_branch(Run& R, const DataHooks& H, std::string& ERRMES);

}  // namespace novek::driver
