// What a simulation of the example model needs beyond its data: the
// variables' and equations' table entries (names, argument sets, status and
// type letters), the descriptions of the interpreted submatrices in the
// order the equation drivers meet them, the update and extrapolation
// streams of the Statement file, a standard closure and the Command files
// of the example runs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "examplegen/auxwrite.h"
#include "examplegen/model.h"

namespace novek::example {

// One submatrix call of the equation drivers, in call order.
struct SubmatrixCall {
  int32_t e = 0;                // equation number
  int32_t v = 0;                // variable number
  bool interpreted = false;     // described on the Statement file
  int32_t coefficient = 0;      // interpreted: coefficient the driver passes (0 none)
  std::vector<int32_t> coefficient_sets;  // and its argument sets
};

// Every call of the drivers M00012 to M00035, in order.
const std::vector<SubmatrixCall>& submatrix_calls();

// The quantifier sets of the equations that have a generated submatrix
// routine, first quantifier first (its index runs fastest over the rows),
// found by running every generated routine at small set sizes and counting
// its rows as each set grows by one. Indexed by equation number - 1; empty
// for a scalar equation or one without a generated routine. ERRMES "E-..."
// when the rows of a routine do not factor into set sizes.
std::vector<std::vector<int32_t>> probe_equation_sets(const Model& m, std::string& ERRMES);

// One interpreted submatrix description, as written.
struct Description {
  char sign = '+';
  std::string kind;      // "cf" the coefficient's values, "cn" a constant
  std::string constant;  // the constant's text
  std::vector<int32_t> row_sets;    // row indices, the last fastest
  std::vector<int32_t> inner_sets;  // inner indices
  std::string variable;
  std::vector<int32_t> vref, vset;  // variable arguments: index references and sets
  std::vector<int32_t> cref, cset;  // coefficient arguments
};

// The simulation part of the example for model M.
struct Simulation {
  std::vector<std::vector<int32_t>> eq_sets;  // quantifier sets by equation number - 1
  std::vector<char> in_system;                // equation in a driver
  std::vector<int32_t> own;                   // own (endogenous) variable of each equation, 0 none
  // The part of its own variable that each equation determines: for every
  // argument of the variable the set its components are taken over (the
  // argument's own set or a subset of it), and the equation quantifier that
  // runs over it (0-based). Blocks of one variable never overlap.
  std::vector<std::vector<int32_t>> own_sets, own_quantifier;
  std::vector<Description> descriptions;      // in driver order
  // The endogenous blocks of the standard closure: the own blocks, with
  // the swaps of closure_swaps() made (variable, the sets its block is
  // taken over).
  std::vector<std::pair<int32_t, std::vector<int32_t>>> endogenous;
  std::vector<int32_t> exogenous;             // variables with no endogenous component
};

// One swap of the standard closure against the equations' own blocks: the
// block of variable EXOGENOUS over EXO_SETS (its argument sets when empty),
// an own block, is made exogenous, and that of ENDOGENOUS over ENDO_SETS,
// as many components, endogenous in its place.
struct ClosureSwap {
  const char* exogenous;
  std::vector<int32_t> exo_sets;
  const char* endogenous;
  std::vector<int32_t> endo_sets;
};
const std::vector<ClosureSwap>& closure_swaps();

// Works out the simulation part and enters the variables' and equations'
// names, argument sets and letters into M. ERRMES "E-..." after a " %% "
// message when the model's facts do not allow a standard closure.
Simulation build_simulation(Model& m, std::string& ERRMES);

// The writes and range tests of the update phase, one item per record group
// after "BUPD", in the order of the update drivers' actions.
struct UpdateItem {
  enum Kind : uint8_t { updated, unchanged, range } kind;
  int32_t coef = 0;  // the coefficient written or tested
  int32_t stmt = 0;  // statement number of a write
};
struct UpdatePlan {
  std::vector<UpdateItem> items;
  // Coefficients read from the base data file that no write carries to the
  // updated file (there are more of them than writes without an update).
  std::vector<int32_t> left_over;
};
UpdatePlan update_plan(const Model& m);

// Appends the records of the Statement file from "BEQS" on to F: the
// interpreted submatrix descriptions, the update phase's writes and range
// tests after "BUPD", and after "BUDX" the arrays of the base data file that
// the update after extrapolation writes.
void simulation_records(const Model& m, const Simulation& s, AxsFile& f);

// The simulation runs, each written as RUN.cmf.
inline constexpr const char* kRuns[] = {"johansen", "euler", "gragg"};

// The Command files of the Johansen, Euler (3 steps) and Gragg (2, 4, 6
// steps, extrapolation, automatic accuracy) runs, with subtotals, written
// into DIR as johansen.cmf, euler.cmf and gragg.cmf; ERRMES "E-..." when a
// file cannot be written.
void write_command_files(const std::string& dir, const Model& m, const Simulation& s, std::string& ERRMES);

// The closure statements of those files: the standard closure's
// endogenous blocks, the rest exogenous.
std::string closure_text(const Model& m, const Simulation& s);

// The text of one of those files (RUN "johansen", "euler" or "gragg").
std::string command_file_text(const std::string& run, const Model& m, const Simulation& s);

}  // namespace novek::example
