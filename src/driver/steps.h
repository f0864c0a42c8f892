// The equation phase, the backsolve with the accumulation of the step
// solutions, and the update phase of a step, each a straight sequence of
// calls reached through its own hooks.
#pragma once

#include <string>
#include <vector>

#include "driver/run.h"

namespace novek::driver {

struct EquationHooks {
  Entry closure_vectors;      // the per-step closure and shock vectors
  Entry position;             // the Auxiliary Statement file at the interpreted submatrices
  std::vector<Entry> groups;  // the 24 equation group drivers, in order
  Entry write_values;         // the step's coefficient values to the BCV (or Interval Work) file
};

// The submatrices of the step, from the closure vectors to the coefficient
// values of a first step.
Outcome equation_phase(Run& R, const EquationHooks& H, std::string& ERRMES);

struct BacksolveHooks {
  Entry rewind_solutions;     // the end-of-subinterval solution files rewound (result pass)
  Entry full_solution;        // the column's solution spread into the packed vector
  Entry to_variables;         // the condensed variables' values into their arrays
  Entry extrapolate;          // the column extrapolated (closing pass)
  Entry subtotal_results;     // a subtotal's results block (closing pass, last subinterval)
  Entry cumulative_results;   // the cumulative results block (closing pass, last subinterval)
  Entry read_values;          // the coefficient values of step 1 read back
  std::vector<Entry> groups;  // the three backsolve group drivers
  Entry from_variables;       // the backsolved variables into the packed vector
  Entry gather;               // the retained components
  Entry movement;             // the movement statistics
  Entry accumulate;           // the step added into the cumulative solution
};

// The backsolve of every solution column: the subtotal columns 2 to
// NSUBTO + 1 first, the total column 1 last (R.KBSCOL holds the column).
Outcome backsolve(Run& R, const BacksolveHooks& H, std::string& ERRMES);

struct UpdateHooks {
  Entry last_use;             // the last READ of each logical file (first step of the run)
  Entry open_updated;         // the updated data files of the step's set
  Entry position;             // the Auxiliary Statement file at the updates
  std::vector<Entry> groups;  // the three update group drivers
  Entry data_work;            // the Data Work file for the next step (midpoint, Gragg)
  Entry delete_bcv;           // the run's own BCV file deleted once nothing reads it
  Entry close_files;          // the data files settled after the update
};

// The update phase of a step; UPDOK clear when a range failure asks for a
// shorter subinterval (the remaining drivers are skipped).
Outcome update(Run& R, const UpdateHooks& H, std::string& ERRMES);

}  // namespace novek::driver
