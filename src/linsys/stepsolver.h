// The step solver: the linear system of one step obtained, structurally
// checked, scaled, factorised with MA48 or MA28 (reusing the pivots of the
// previous factorisation when it may), every right-hand side solved, the
// step solution measured and compared with the previous one; the redo
// handshake when the sparse store is too small.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "linsys/factored.h"
#include "linsys/labels.h"
#include "linsys/lufile.h"
#include "linsys/reuse.h"
#include "modeltables/tables.h"

namespace novek {

// What the step solver keeps from one call to the next (zero at the start
// of the run).
struct StepSolverState {
  int32_t NEWTON = 0;       // consecutive Newton-correction solves
  float PRVSUM = 0.0f;      // the previous solve's sum of absolute values
  float PRVNRM = 0.0f;      // and norm
  ReuseState REUSE;         // tags and counts of the pivot work file
  int32_t NZFIRST = 0;      // entries of the left-hand side of the first step
  int32_t LUREAD = 0;       // the first decomposition came from an LU file
  FactorBounds BOUNDS{0, 0};
  LabelTables LABELS;       // the labels of the last solve, with the condensed system's sets
};
extern StepSolverState KMSIM_STATE;

// The work vectors SSEQB provides for the Solution file set-up for the
// duration of one call: MMNCOL, MBNCOL and MBNCOL entries.
struct SetupWork {
  std::vector<int32_t> W1, W2, W3;
};

// The MA48 controls of a factorisation: the defaults, the pivot threshold
// U, and under debug option 49 or 50 (50 wins) the messages of the solver
// to the LOG file at print level 3 or 4 when the LOG mode is "b" or "l".
void ma48_controls(const int32_t* DBGOPT, float U, std::array<float, 5>& CNTL,
                   std::array<int32_t, 9>& ICNTL, std::string& ERRMES);

// The arguments of a call, grouped: the store and the arrays, the closure
// of the condensed system (for raw-column assemblies), the settings and
// loop state, and the routines of the multi-step solution that the step
// solver calls (the run driver supplies them).
struct StepSolverArgs {
  // The LHS triplet store.
  float* EQCOEF = nullptr;
  int32_t* EQROW = nullptr;
  int32_t* EQCOL = nullptr;
  int32_t* EQNZ = nullptr;
  int32_t MMNZ = 0, MMNZ1 = 0, MMNZ48 = 0;
  int32_t* COLPTR = nullptr;  // MMNCOL + 1
  int32_t MMNCOL = 0;

  // Size of the system.
  int32_t NUMROW = 0, NUMCOL = 0;

  // Row and column arrays.
  int32_t MMNROW = 0;
  float* CUMCOL = nullptr;   // MMNROW x (MMSBT + 1)
  int32_t MBNCOL = 0;
  float* MSTSOL = nullptr;   // MBNCOL x (MMSBT + 1) x 3
  int32_t MMSBT = 0, NSUBTO = 0;
  float *RHS = nullptr, *RSCAL = nullptr, *CSCAL = nullptr;
  float *ITREFY = nullptr, *ITREFR = nullptr, *ITRFAR = nullptr;
  double* ITRFDR = nullptr;
  int32_t* IKEEP1 = nullptr;
  int32_t DKEEP1 = 0;
  int32_t* IWW = nullptr;    // 9 x MMNROW
  float* SIMRW = nullptr;
  int32_t DSIMRW = 0;

  // The closure of the condensed system (raw-column assemblies).
  int32_t NUMCVC = 0;
  const std::vector<std::string>* NAMES = nullptr;
  const std::vector<int32_t>* SIZES = nullptr;
  const std::vector<int32_t>* ENDCNT = nullptr;
  int32_t MMLIST = 0, TNDLST = 0;
  const std::vector<int32_t>* ENDLST = nullptr;
  int32_t MMCOMP = 0;
  std::vector<int32_t>* CMPWK1 = nullptr;
  const LabelTables* TABLES = nullptr;
  // The variable tables of the whole model (status letters, names,
  // argument counts, the flat list of argument sets) and the capacity of
  // the set list of the condensed system: when given, every solve lists the
  // argument sets of the condensed system's variables for the names of
  // columns in its messages (KMSIM_STATE.LABELS); otherwise TABLES is used
  // as it stands.
  const ModelTables* VARTAB = nullptr;
  int32_t MMDCSN = 412;

  // Settings and loop state.
  int32_t* USE48 = nullptr;   // MA48 in use (else MA28)
  int32_t* SCALEQ = nullptr;  // equations scaled
  int32_t CLSMOD = 1;
  int32_t AUTACC = 0;
  char KIND = 'u';            // "u", "c" or "n"
  int32_t KSTEP = 1;          // step counter (solves so far in the pass)
  int32_t NSTEPS = 1;         // step total of the pass
  int32_t NATT = 1;           // attempts so far in the run
  int32_t KSUBIN = 1, NSUBIN = 1, KSTEPA = 1, KMSTSL = 1, NPASS = 1;
  int32_t MNZANO = 1;
  float U = 0.1f;
  int32_t REUSE = 1, REFINE = 1, WARN = 1, CPU = 0;
  const int32_t* DBGOPT = nullptr;
  int32_t PWKUN = 0;
  int32_t* PWKOPN = nullptr;  // the pivot work file flag
  int32_t OLDLU = 0;          // old-LU-file unit
  int32_t* USELU = nullptr;   // the closure and first factors come from an old LU file
  int32_t USOEBC = 0;         // the run starts from an Equations file and BCV file
  const ModelId* MODEL = nullptr;  // the run's model (an old LU file must belong to it)
  int32_t FSTREU = 0;         // first-step reuse: this attempt redoes a subinterval
  int32_t SHSTRD = 0;         // the first attempt stored its shocked entries (EWK)
  int32_t EWKUN = 0;          // the shock-entry unit
  int32_t STRHNZ = 0;         // shock-entry records stored
  int32_t EQUNIT = 0;         // the Equations file (a run that starts from one)
  int32_t MMCOMP_EQ = 0;      // largest variable the Equations file may hold
  int32_t NEWLU = 0;          // new-LU-file unit
  int32_t* NEWLUF = nullptr;  // new-LU-file flag
  int32_t* ENDRUN = nullptr;  // end-run flag

  // Outputs of the redo handshake and the closing advice.
  int32_t* MNZRDO = nullptr;
  int32_t* NWMNZ = nullptr;
  int32_t* NWMNZ1 = nullptr;
  int32_t* BIGMNZ = nullptr;
  int32_t* BIGMNZ1 = nullptr;

  // Routines of the multi-step solution: the Solution file set-up (once),
  // the right-hand sides of the step, and, after the first step of a pass,
  // the shocks of the remaining steps (with the Newton shock for kind "c").
  // KMSSIM finds the work vectors of its call in SSWORK (set by SSEQB).
  SetupWork* SSWORK = nullptr;
  std::function<void(std::string&)> KMSSIM;
  std::function<void(std::string&)> KMSIM1;
  std::function<void(char, std::string&)> SHARE;
};

// One call per step.
void KMSIM(StepSolverArgs& A, std::string& ERRMES);

}  // namespace novek
