// The run driver's state and its loops: the run switches settled at
// start-up, the loop state, and the nest of subinterval, attempt, pass,
// step and Newton-correction loops. Every phase of a step is reached
// through one entry of Phases, so that the program fills them with the
// real routines and the tests with recording doubles.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "generated/arglists.h"
#include "multistep/autoacc.h"

namespace novek::driver {

// How a piece of the run ends.
enum class Outcome {
  GoOn,      // carry on with what follows
  Solve,     // skip to the solve block of the step
  EndOfRun,  // the run has nothing more to do: its normal end
  Redo,      // the sparse store was enlarged: the equation work of the step again
  Error,     // ERRMES holds an error: the error exit
};

// The run switches of start-up (flags 0 or 1).
struct RunSwitches {
  int32_t USECMF = 0;            // inputs come from a Command file
  int32_t DOEQ = 0, DOSIM = 0;   // equations computed; a simulation carried out
  int32_t DOSIM0 = 0;            // the program's simulation capability
  int32_t DODSP = 0, DOWR = 0;   // displays and writes carried out
  int32_t DOUD = 0;              // final updates carried out
  int32_t ECHOAL = 0;            // echo all activity
  int32_t NEWEQF = 0;            // a new Equations file is written
  int32_t NEWTON = 0;            // Newton's method
  int32_t AUTACC = 0;            // automatic accuracy
  int32_t USOEBC = 0;            // existing Equations and BCV files are used
  std::array<int32_t, 3> MSTSL{0, 0, 0};  // step count of each pass
  std::string MTHNAM = "      "; // method name ("euler", "midpt", "gragg")
  int32_t NSUBTO = 0;            // subtotal statements
  int32_t LEVWNT = 1;            // levels results written
  int32_t PRLWNT = 1;            // the preliminary step is carried out
  int32_t SHKOFF = 0;            // the shock part is not wanted (the run ends after the first solve)
  int32_t CPUOPT = 0;            // CPU lines
  int32_t FLGSET = 0;            // statement flags kept from the first real step on
  int32_t SOLWRT = 0;            // a results block went to the Solution file
  char SSL = 'n', SUP = 'n';     // step-solution and subtotal settings
  int32_t KEEPZ1 = 0;            // keep zeros at step 1 (0 while option IZ1 holds)
  int32_t KEEPZ2 = 0;            // keep zeros at later steps (option KZ2)
  std::vector<int32_t> DBGOPT = std::vector<int32_t>(100, 0);  // debug option k at [k-1]
  int32_t debug(int k) const { return DBGOPT[static_cast<size_t>(k - 1)]; }
};

// The words of the data phase, the closure block and the extra-statement
// loop that live for the whole run.
struct DataState {
  int32_t SZENDN = 0, SHDONE = 0;  // the closure part, the shock part has run
  int32_t CLAFT3 = 1, SHAFT3 = 1;  // the closure part, the shock part may run right after the third driver
  std::string LSSKND = "1", LSWKND = "1", LSTACT = "1";  // kinds of the last set statements and action
  int32_t LSSNUM = 0, LSWNUM = 0, LSTNUM = 0;
  int32_t LAYDON = 0;   // the storage layout of the preliminary step is made
  int32_t EXSWRT = 0;   // the extra-statement work file is written
  int32_t UPDCHK = 0;   // the update's statements have been checked
  int32_t HASCLO = 0, HASSHK = 0;  // the Command file has closure, shock statements
  int32_t WRSVI = 0, WRCLI = 0;    // the Set/Variable and Closure Information files are wanted
  int32_t NSBSET = 0;   // subtotals set up
  int32_t RNGOK = 1;    // no range check of the data has failed
  float ZDDEF = 0.0f, NZDDEF = 0.0f;  // zero-divide defaults of the formulas
  std::string ACTP = "  ";  // the action code just read
  int32_t WROTE = 0, WRPOS = 0, SETNO = 0;  // what the last action did
};

struct Run;

// One phase entry: carries out the phase for the run and returns how it
// ended (GoOn unless the phase says otherwise); an "E" text in ERRMES is
// an error whatever the outcome says.
using Entry = std::function<Outcome(Run&, std::string& ERRMES)>;

// The phases of the loops, in the order a step reaches them.
struct Phases {
  Entry step_head;          // per-pass counters reset at each step head
  Entry prelim_alloc;       // the subset-map and work stores at the preliminary step
  Entry rewind_shock_entries;  // the shock-entry unit rewound while they are recorded
  Entry newton_setup;       // the step message and the Newton state of the step
  Entry statement_flags;    // the statement flags of the step
  Entry data_phase;         // the data statements (closure block and extra statements included)
  Entry bcv_branch;         // sets and values from an existing BCV file instead
  Entry storage_layout;     // sizing and allocation of the simulation storage (preliminary step)
  Entry levels_values;      // levels values at the first real step
  Entry first_store;        // the first allocation of the sparse store
  Entry rewind_overflow;    // the LHS overflow file rewound before the equations
  Entry equation_phase;     // the submatrices of the step
  Entry extrapolation_open; // the end-of-subinterval solution files at the result pass
  Entry solve;              // organisation and solution of the step's system
  Entry reallocate;         // enlargement of the sparse store for a redo
  Entry backsolve;          // backsolve and accumulation (results in the closing pass)
  Entry update;             // the update phase
  Entry step_solution;      // a step-solution block on the Solution file
  Entry extrapolated_update;  // the data updated with the extrapolated solution
  Entry accuracy;           // the accuracy judgement of a subinterval
  Entry convergence;        // the convergence check of a subinterval
  Entry close_subinterval;  // the data files settled at the end of a subinterval
  Entry results;            // cumulative, subtotal and levels results at the end
};

// Everything the loops hold.
struct Run {
  RunSwitches sw;
  LoopState ls;
  DataState data;
  int32_t question = 0;     // the Newton question is asked at this step
  int32_t minimum_length = 0;  // the minimum subinterval length failed under "stop"
  AccuracyHistory accuracy_history;  // the last rejected attempt, for the accuracy judgement
  int32_t closing = 0;      // the current pass is a closing pass (result pass, or pass 2 of one pass)
  int32_t KBSCOL = 1;       // the solution column the backsolve handles
  int32_t BCVWRT = 0;       // the coefficient values of a first step have been written
  int32_t BCVTMP = 0;       // the BCV file was named by the program, for this run only
  int32_t SUBNO = 0;        // blocks of the step-solution group written to the Solution file
  // An error the loops raised themselves: printed with its text, after the
  // internal-error banner when internal.
  bool raised = false, internal = false;
  // Clock readings (seconds): start of the attempt, the pass, the step, the
  // solve, the equations (taken before the equation phase) and the data
  // statements (taken by the data phase).
  float attempt_cpu = 0.0f, pass_cpu = 0.0f, step_cpu = 0.0f, solve_cpu = 0.0f, equation_cpu = 0.0f,
        data_cpu = 0.0f, cpunow = 0.0f;
};

// Settles the passes from the method settings (MXPASS and EXTRAP), the
// first subinterval under automatic accuracy, and the loop counters before
// the first subinterval.
void prepare_loops(Run& R);

// Runs the loops from the first subinterval head to the end of the results.
// Returns EndOfRun when the run ends normally (the end-of-run reports
// follow), Error with ERRMES set otherwise.
Outcome run_loops(Run& R, const Phases& P, std::string& ERRMES);

// Runs WORK (a piece of the run that returns an Outcome) and turns memory
// that could not be had in it, wherever the library's allocation failed,
// into the run's insufficient-memory error: the message says what was
// asked for, in WHAT ("the equation phase"), and Error is returned.
template <class Work>
Outcome within_memory(std::string_view what, Run& R, Work&& work, std::string& ERRMES);
void report_no_memory(std::string_view what, Run& R, std::string& ERRMES);

template <class Work>
Outcome within_memory(std::string_view what, Run& R, Work&& work, std::string& ERRMES) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  report_no_memory(what, R, ERRMES);
  return Outcome::Error;
}

}  // namespace novek::driver
