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

// The kinds of step the run has, as the run settings decide them.
struct RunSteps {
  bool first_data = false;       // the first real step carries out its data statements
  bool first_equations = false;  // ... and computes the equations
  bool later_data = false;       // steps after the first carry out their data statements
  bool later_equations = false;  // ... and compute the equations
  bool backsolves = false;       // the run backsolves (a simulation)
  bool updates = false;          // the run updates its data
  bool data_work = false;        // the run writes the Data Work file
  bool from_bcv = false;         // steps take their coefficient values from the BCV file
};

// Refuses the first of USES whose coefficient the Table file's marks leave
// uncomputed at a step that reads it, or off the BCV file where a step
// takes it from there: " %% The file '<Table file>' is damaged: entry K of
// its table 'CSNU' holds 'L', ...", naming the coefficient, what reads it
// and (for a submatrix) its variable's entries of CSMV; ERRMES "E-Needed
// coefficient not marked" (kNotMarked). FIRST are the statement settings of the first
// real step, VARSTA the variables' letters then; the Table file is on
// AXTUN. A use whose coefficient lies outside the tables names nothing of
// these files and is passed over. True when every use is met.
inline constexpr const char* kNotMarked = "E-Needed coefficient not marked";
bool needed_coefficients_marked(int32_t AXTUN, const StepSettings& FIRST, const std::string& VARSTA,
                                const RunSteps& K, const std::vector<CoefficientUse>& USES, const ModelTables& T,
                                std::string& ERRMES);

}  // namespace novek
