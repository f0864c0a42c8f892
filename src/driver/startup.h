// Start-up of a run, from the first instruction to the head of the
// subinterval loop, the end-of-run reports and the error exit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cmdfile/access.h"
#include "cmdfile/auxfiles.h"
#include "cmdfile/datafiles.h"
#include "cmdfile/filereport.h"
#include "cmdfile/nondatafiles.h"
#include "cmdfile/options.h"
#include "cmdfile/runkinds.h"
#include "cmdfile/runsettings.h"
#include "driver/closure.h"
#include "driver/run.h"
#include "modeltables/tables.h"
#include "multistep/extrapolate.h"
#include "multistep/solsetup.h"
#include "multistep/updex.h"

namespace novek::driver {

// The program's fixed texts.
std::string program_title();        // 70 characters
inline constexpr int32_t kProgramVersion = 20000;

// Routines of start-up that other libraries provide; an empty entry calls
// the program's own routine (the tests put doubles there).
struct StartHooks {
  // Parses the extra statements onto the extra-statement work file (EXSWRT).
  std::function<void(int32_t& EXSWRT, std::string& ERRMES)> parse_extra;
  // Whether the Command file holds closure and shock statements.
  std::function<void(int32_t& HASCLO, int32_t& HASSHK, std::string& ERRMES)> closure_prescan;
  // Counts the subtotal statements.
  std::function<void(int32_t DOSIM, int32_t& NSUBTO, std::string& ERRMES)> count_subtotals;
  // Checks the model tables just read from the Table file against what the
  // program's own routines assume of them (none: not checked here).
  std::function<void(std::string& ERRMES)> check_tables;
  // Holds both Auxiliary files, just opened, against the program's own
  // translation (none: not held here).
  std::function<void(int32_t AXSUN, int32_t AXTUN, std::string& ERRMES)> check_translation;
};

// Everything start-up settles besides the loop state.
struct Start {
  OptionFlags OPT;
  ExtraCounts extra;
  AuxStatementHead head;
  RunActions actions;
  NonDataRun nondata;
  MethodSettings method;
  NonDataFiles files;
  RunFileUnits units;
  DataFileRun data;
  DataUnits data_units;
  std::string FINAME = std::string(128, ' ');
  int32_t NFILES = 0;
  int32_t AXSOPN = 0, AXTOPN = 0, EL2UN = 0, HAWKUN = 0;
  int32_t TMPLOG = 1, LOGRPT = 0, FLTABL = 0;
  int32_t HASCLO = 0, HASSHK = 0, EXSWRT = 0;
  int32_t NIGMOD = 0;
  int32_t NUMDS = 0;  // DISPLAY statements, the extra ones included
  int32_t MMNZ_START = 1, MMNZ1_START = 1;
  // Smallest MMNZ and MMNZ1 that would have sufficed, raised by the solve
  // (the size advice at the end of a simulation).
  int32_t MINMNZ = 1, MINMZ1 = 1;
  int32_t NRCPOS = 0, NICPOS = 0;  // positions assigned in the real and integer value stores
  float CPU0 = 0.0f;
  std::string VARSTA;  // one letter per variable
  // One letter per Solution variable: "y" when it has levels values (taken
  // at the first real step).
  std::string LEVFLG;
  // Sizes and offsets of the linear system (the closure part of the first
  // real step): components of each variable and equation, their offsets,
  // the totals, and the variables of the condensed system.
  std::vector<int32_t> VCSZ, EQSZ, COLOFS, ROWOFS, CVSZ;
  std::vector<std::string> CVNM;
  int32_t NCOLS = 0, NROWS = 0;
  // What the closure block builds.
  ClosureRun closure;
  // The Solution file's set-up, made by the first solve of the run: the
  // Solution variables and their cumulatively-retained components, which
  // every results block reads.
  SolutionSetup solution;
  // The Extrapolation Accuracy state that the extrapolation of the result
  // pass leaves: its counts per code and per figure count are what the
  // accuracy of a subinterval is judged by.
  XacState xac;
  // The argument list of the update after extrapolation; its counts per
  // accuracy code and per figure count of the updated data are the other
  // half of what the accuracy of a subinterval is judged by.
  UpdexArgs updex;
  // The long name held for each READ statement (70 characters), filled by
  // the READs of the data phase and written with the updated arrays.
  std::vector<std::string> RDLNM = std::vector<std::string>(static_cast<size_t>(kMMNRD), std::string(70, ' '));
};

// The model tables of the run.
ModelTables& model_tables();

// Gives S.VARSTA a letter for every variable of the model tables: "y"
// for those it did not hold yet.
void cover_variable_status(Start& S);

// A step this build cannot carry out: the message, and the error raised
// through the run's error exit.
void not_in_this_build(Run& R, const char* what, std::string& ERRMES);

// Start-up up to the head of the subinterval loop: GoOn, or Error (R.raised
// when start-up raised the error itself).
Outcome start_up(Start& S, Run& R, const StartHooks& H, std::string& ERRMES);

// The reports at the normal end of the run and the stop; never returns.
[[noreturn]] void end_of_run(Start& S, Run& R, std::string& ERRMES);

// The error exit: the trace line, the data files closed or deleted, the
// files report, and the stop with exit code 1; never returns. The first
// error text is the one the run ends with.
[[noreturn]] void error_exit(Start& S, Run& R, std::string& ERRMES);

}  // namespace novek::driver
