// The fixed argument lists of the generated routines. Every data-phase group
// driver and formula routine, every equation group driver and submatrix
// routine, every backsolve and every update routine takes one of these
// structs of references; the run driver builds each once and passes it on.
// The run's loop state travels with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeltables/rwstmt.h"
#include "linsys/assembly.h"
#include "modeltables/tables.h"
#include "modules/alloc.h"

namespace novek {

// Loop state of the run driver: the counters of the subinterval, attempt,
// pass, step and Newton loops and the per-step flags the phases read.
// Flags are 0 or 1.
struct LoopState {
  // Subinterval and attempt.
  int32_t KSUBIN = 0;     // current subinterval (0 before the first); a redo keeps it
  int32_t NSUBIN = 1;     // subintervals (known so far, under automatic accuracy)
  int32_t KATTMP = 0;     // attempts begun in the whole run
  double SUBBEG = 0.0, SBLEN = 1.0, SUBEND = 1.0;  // current subinterval as fractions of the shock
  int32_t SUBACC = 0;     // the subinterval just solved is accepted
  int32_t UPDRNG = 1;     // every updated value of this attempt is in range
  int32_t UPDOK = 1;      // the updated values of the step allow going on
  // Pass.
  int32_t NPASS = 1;      // step counts (passes before the result pass)
  int32_t MXPASS = 1;     // passes of every attempt
  int32_t EXTRAP = 0;     // the last pass is the result (extrapolation) pass
  int32_t KMSTSL = 1;     // current pass
  int32_t RESPAS = 0;     // the current pass is the result pass
  int32_t NSTEP = 0;      // steps of the current pass
  int32_t NITER = 1;      // iterations of the step loop of the pass
  int32_t NITERC = 1;     // NITER plus the Newton corrections asked for
  // Step and Newton correction.
  int32_t KSTEP0 = 0;     // first KSTEPA of the pass (0: the preliminary step)
  int32_t KSTEPA = 0;     // step of the pass; Newton corrections do not advance it
  int32_t KSTEP = 0;      // step counter of the pass counting Newton corrections
  int32_t PRELIM = 0;     // the current step is the preliminary step
  int32_t NEWTCA = 0;     // Newton corrections still to carry out
  char NEWTMD = 'u';      // "u" usual shocks, "c" plus a Newton correction, "n" a correction only
  // Per-step flags.
  int32_t ECHO1 = 1, KEEPZ = 0, CLSMOD = 1;
  int32_t FSTPAS = 0;     // step 1 of pass 1 of subinterval 1
  int32_t STP1P1 = 0;     // step 1 of pass 1 of the current attempt
  int32_t LATSTP = 0;     // subinterval above 1 or KSTEP above 1
  int32_t RDFSNO = 1, WRFSNO = 1;  // data-file sets read and written
  int32_t DODATA = 0;     // the data phase runs at this step
  // Sparse store of the step.
  int32_t MNZANO = 1;     // allocation number of the sparse store in the step
  int32_t MNZRDO = 0;     // the solve found the sparse store too small
  // Shock-entry records under automatic accuracy.
  int32_t STRHS = 0, STRHSI = 0, STRHNZ = 0, STRHUS = 0, STRHRD = 0;
};

// Arguments of the data-phase group drivers M00001 to M00011, built once by
// the run driver and passed to every driver of every data phase. Every
// member refers to the run driver's own object, so what a driver or an
// executor changes (the Display page position, the logical file open on the
// read unit, ZDDEF, the range flags) the run driver sees.
//
// The module tables (the set and subset tables with SSZ, SSMPST, DOIG and
// IGTP in RXINC5, the element names in RXINC3, the subset maps in RXINC6)
// and the coefficient arrays (NOVEK) are reached where they live, never
// through an address kept from one call to the next.
struct DataPhaseArgs {
  // The step as the READ, WRITE and DISPLAY statements see it: STP1P1
  // (FSTSTP), DODSP (DODS), DOWR, LATSTP (LATER), ECHO1, AXSUN, DSPUN
  // (DSUNIT), CWKUN, RDFSNO, WRFSNO, DPGWID, DPGLEN, DPDEC, MMRLR, MMRDR,
  // KSTEP (KSTEPA), NITERC (NITER), KSUBIN, KATTMP, NSUBIN, DWSDSP, DWSTWR,
  // TWCORD, DNEWPG, DSPOI, D1ROW, DSPPAG, DSPLIN (PAGE, LINE), NOELAB and
  // SUIFLG (SUI). The drivers read ECHO1, AXSUN, RDFSNO, KSTEPA and KATTMP
  // here too.
  RwStep& RW;
  // The coefficient and READ tables (CSPOS, CSDM, UCWS, RDCSNO, RDAG,
  // RDFLN, RDIN, RDTXOR), RDLNM and the data units (RDUN, WRUN, LFNORD,
  // LFNOWR, LFFOWR).
  RwTables& RT;
  // PRELIM, FSTPAS and NSSMP, which the set and subset executors read
  // there as well.
  RunWords& RUN;
  // Strict (1) or flexible (0) check of set elements read.
  int32_t& SERTAB;
  // Value stored for zero divided by zero, and the nonzero-divided-by-zero
  // default (reported only); 0.0 at the start of every data phase.
  float& ZDDEF;
  float& NZDDEF;
  // Range checks of the data coefficients.
  int32_t& RNGOK;   // 1 until a range check fails other than as a warning
  int32_t& KMSTSL;  // number of the current pass
  int32_t& AUTACC;  // automatic accuracy is on
  double& SBLEN;    // length of the current subinterval
  float& MINSBL;    // minimum subinterval length
  char& MINSBF;     // "s" stop or "c" continue when the minimum length fails
  char& RTUPD;      // range test of updated values: u, e, b, n, w
  char& RTINI;      // range test of initial values: y, n, w
  std::vector<int32_t>& DBGOPT;  // the debug option list, DBGOPT[k - 1] for option k
  int32_t& UPDOK;   // the attempt may go on (cleared under automatic accuracy)
};

// Arguments of the equation group drivers M00012 to M00035, of their
// generated submatrix routines and of the interpreted submatrices they hand
// to the linear system. The run driver builds it once, binding every member
// to its own variable or module array, and passes the same struct to all 24
// drivers (the status text travels beside it as the last argument). Only
// what an equation driver, a submatrix routine or an interpreted submatrix
// reads or passes on is listed; the other positions of the fixed list are
// main-program values that no equation driver touches.
//
// What the linear system keeps for the whole assembly (the LHS triplet
// store with EQNZ, the closure letters SHENV and LHSMAP, the shocks, the
// right-hand sides CUMCOL and MSTSOL, CLSMOD, KEEPZ, KSTEPA, NPASS, STRHS
// with STRHNZ and the units) is the assembly target T, which the run driver
// builds afresh for every assembly of the phase (make_assembly_target), so
// that an enlarged triplet store is seen at the redo.
//
// Arrays are numbered from 1 (Store) or held by number - 1 (the
// per-variable and per-equation vectors and letters).
struct EquationArgs {
  // Set table and subset maps (SSZ(MMNST), SSMPST(MMNSS), SSMP(DSSMP)).
  int32_t& MMNST;
  Store<int32_t>& SSZ;
  int32_t& MMNSS;
  Store<int32_t>& SSMPST;
  int32_t& DSSMP;
  Store<int32_t>& SSMP;

  // Step flags and loop state beside the target's.
  int32_t& ECHO1;  // echo lines of equations, submatrices and counts
  int32_t& DOEQ;   // the linearised equations are computed in this run
  int32_t& KSTEP;  // running step count of the pass (solve counter)

  // Per-variable and per-equation tables, indexed by number - 1.
  int32_t& NUMVAR;
  std::vector<std::string>& VCNM;  // variable names (the interpreted ones are checked)
  std::vector<int32_t>& VARSIZ;    // components of each variable
  int32_t& NUMEQ;
  std::vector<int32_t>& EQSIZ;     // rows of each equation
  std::vector<int32_t>& ROWOFS;    // rows of all earlier equations
  std::vector<int32_t>& COLOFS;    // components of all earlier variables
  std::string& VARSTA;             // "n": no submatrices of the variable this step

  // Row buffers (MCO each).
  int32_t& MCO;
  Store<float>& ENT;
  Store<int32_t>& ICN;
  Store<int32_t>& ADR;
  Store<int32_t>& LRW;

  // Units: Auxiliary Statement file (positioned after "BEQS" before the
  // first driver) and coefficient work file.
  int32_t& AXSUN;
  int32_t& CWKUN;

  // One-element placeholder coefficient for interpreted submatrices that
  // take no coefficient.
  float& PHARR1;

  // The linear system's view of the assembly.
  AssemblyTarget& T;
};

// Arguments of the backsolve group drivers M00036 to M00038, built once by
// the run driver and passed at all three call sites. The set, subset and
// subset-map tables the backsolve routines read (MMNST, SSZ, STIST, MMNSS,
// SSIOS, SSMPST, DSSMP, SSMP in RXINC5 and RXINC6) and the variable and
// coefficient arrays they read and write (NOVEK) are reached where they
// live.
struct BacksolveArgs {
  int32_t& ECHO1;   // echo of the column: the step's flag for the total column, 0 for a subtotal
  int32_t& KBSCOL;  // the solution column: 1 the total, 1 + k subtotal k
  int32_t& NSUBTO;  // subtotals of the run
  int32_t& KSUBIN;  // current subinterval
  int32_t& NSUBIN;  // subintervals
  int32_t& KATTMP;  // attempts begun in the run
  int32_t& FSTPAS;  // the first real step of the run
  int32_t& CWKUN;   // unit of the coefficient work file
};

// Arguments of the update group drivers M00039 to M00041, built once by
// the run driver and passed at all three call sites. The READ, WRITE and
// DISPLAY actions around the updates see the step through RW and RT as
// the data-phase drivers do; the range checks of updated values read the
// settings below; the update routines read the method and the step. The
// module tables, the coefficient arrays and their update arrays are
// reached where they live.
struct UpdateArgs {
  RwStep& RW;
  RwTables& RT;
  RunWords& RUN;
  // Range checks of updated values.
  int32_t& UPDRNG;  // every updated value of this attempt is in range (cleared by a failure)
  int32_t& UPDOK;   // the attempt may go on (cleared when a shorter subinterval is wanted)
  int32_t& KMSTSL;  // number of the current pass
  int32_t& AUTACC;  // automatic accuracy is on
  double& SBLEN;    // length of the current subinterval
  float& MINSBL;    // minimum subinterval length
  char& MINSBF;     // "s" stop or "c" continue when the minimum length fails
  char& RTUPD;      // range test of updated values: u, e, b, n, w
  char& RTINI;      // range test of initial values: y, n, w
  std::vector<int32_t>& DBGOPT;  // the debug option list, DBGOPT[k - 1] for option k
  // The update routines.
  std::string& MTHNAM;  // method ("euler", "midpt", "gragg"), 6 characters
  int32_t& DTWKUN;  // unit of the Data Work file (values of earlier steps)
  int32_t& KSTEPA;  // step of the current pass
  int32_t& NSTEP;   // steps of the current pass
  int32_t& KSTEP;   // step counter of the pass, counting Newton corrections
  int32_t& NITERC;  // steps of the pass with the Newton corrections
};

}  // namespace novek
