// The coefficients the run's own routines read, and the check that the
// Auxiliary Table file's marks have the run compute or keep each of them
// wherever it is read.
//
// The statement flags of a step (KMRFTD) carry out the READs and formulas
// of the coefficients the step needs: those of the formulas carried out
// (their coefficient lists), of the submatrices of the variables the step
// needs (CSMV), of the levels results (VCLV), of the displays and writes,
// and, in a simulation, every coefficient the Table file marks "y" in CSNU,
// which is also what the BCV file carries for the steps that skip their
// data statements. What the backsolves, the updates, the update's writes,
// the Data Work file and the interpreted submatrices read is known to the
// program alone: a coefficient among those that the marks leave uncomputed
// at a step that reads it, or off the BCV file where a step takes it from
// there, would be read as whatever its array holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeltables/flags.h"
#include "modeltables/tables.h"

namespace novek {

// One coefficient that something the run carries out reads.
struct CoefficientUse {
  enum class By : uint8_t {
    submatrix,     // an interpreted submatrix, at every step that computes the equations
    backsolve,     // a backsolve, at every step that backsolves
    update,        // an update routine, at every step that updates
    update_write,  // a write of the update to an updated data file
    data_work,     // the Data Work file (its table DWKP), after every update of the midpoint and Gragg methods
  };
  int32_t coefficient = 0;
  By by = By::backsolve;
  int32_t variable = 0;  // submatrix: the variable whose columns it fills
  std::string routine;   // backsolve, update: the routine
  std::string name;      // backsolve: its variable; update: its coefficient; submatrix: its equation
};

// The steps of a run, as its settings decide them, and what each of them
// reads: the one description that every check made at start-up asks
// whether the run reads a record or a coefficient, and where.
//   - The preliminary step forms the sets (or takes them from an existing
//     BCV file); the first real step carries out its data statements,
//     unless the run starts from an existing Equations file and BCV file:
//     it then takes its values from the BCV file after its solve, and the
//     flags of the steps after it are set at its second step.
//   - Steps after the first carry out their data statements and compute
//     the equations in a simulation of more than one step (a pass of
//     several, several subintervals, automatic accuracy, Newton's method).
//   - The update phase runs after the backsolve of every step but the last
//     of a one-pass calculation without final updates.
//   - Step 1 of the later passes and of a redone subinterval, and step 1 of
//     a run from an existing BCV file, take their values from the BCV file.
//   - The update after extrapolation runs at the end of a subinterval: in
//     the last one with the final updates, in one before it (a run of
//     several subintervals extrapolates) always.
//   - The midpoint and Gragg methods start each step after the first from
//     the data of the step before the last, kept on the Data Work file;
//     Gragg's method takes one step more in each pass than its count.
struct RunSteps {
  bool first_data = false;       // the first real step carries out its data statements
  bool first_equations = false;  // ... and computes the equations
  bool first_from_bcv = false;   // the first real step takes its values from an existing BCV file instead
  bool later_data = false;       // steps after the first carry out their data statements
  bool later_equations = false;  // ... and compute the equations
  bool backsolves = false;       // the run backsolves (a simulation)
  bool updates = false;          // some step updates the data (the update's statements and range tests)
  bool data_work = false;        // the run writes the Data Work file
  bool from_bcv = false;         // steps take their coefficient values from the BCV file
  bool extrapolated_last = false;     // the update after extrapolation, in the last subinterval
  bool extrapolated_earlier = false;  // ... in a subinterval before the last
  bool leapfrog = false;     // the method is the midpoint or Gragg method
  bool gragg_step = false;   // the method is Gragg's: one step more in each pass

  // The range tests among the data statements, read by every data phase
  // of a real step.
  bool data_range_tests() const { return first_data || later_data; }
  // The descriptions of the interpreted submatrices, read wherever the
  // equations are computed.
  bool descriptions() const { return first_equations || later_equations; }
  // The update after extrapolation at the end of subinterval KSUBIN of
  // NSUBIN.
  bool extrapolated_update(int32_t KSUBIN, int32_t NSUBIN) const {
    return KSUBIN < NSUBIN ? extrapolated_earlier : extrapolated_last;
  }
  // Something reads the coefficients that only the program knows it reads
  // (CoefficientUse).
  bool reads_coefficients() const { return first_equations || later_equations || backsolves || updates; }
};

// Refuses the first of USES whose coefficient the Table file's marks leave
// uncomputed at a step that reads it, or off the BCV file where a step
// takes it from there: " %% The file '<Table file>' is damaged: entry K of
// its table 'CSNU' holds 'L', ...", naming the coefficient, what reads it
// and (for a submatrix) its variable's entries of CSMV, and its entries of
// CSMD and CSMC where they keep the values of the first real step for the
// steps after it; ERRMES "E-Needed coefficient not marked" (kNotMarked). FIRST are the statement settings of the first
// real step, VARSTA the variables' letters then; the Table file is on
// AXTUN. A use whose coefficient lies outside the tables names nothing of
// these files and is passed over. True when every use is met.
inline constexpr const char* kNotMarked = "E-Needed coefficient not marked";
bool needed_coefficients_marked(int32_t AXTUN, const StepSettings& FIRST, const std::string& VARSTA,
                                const RunSteps& K, const std::vector<CoefficientUse>& USES, const ModelTables& T,
                                std::string& ERRMES);

}  // namespace novek
