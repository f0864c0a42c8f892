// The fixed argument lists of the generated routines. Every data-phase group
// driver and formula routine, every equation group driver and submatrix
// routine, every backsolve and every update routine takes one of these
// structs of references; the run driver builds each once and passes it on.
// The run's loop state travels with them.
#pragma once

#include <cstdint>
#include <vector>

#include "modeltables/rwstmt.h"
#include "modeltables/tables.h"

namespace novek {

// Loop state of the run driver (subinterval, attempt, pass, step, Newton
// correction and the flags that go with them).
struct LoopState;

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

// Arguments of the equation group drivers M00012 to M00035 and their
// submatrix routines.
struct EquationArgs;

// Arguments of the backsolve group drivers M00036 to M00038.
struct BacksolveArgs;

// Arguments of the update group drivers M00039 to M00041.
struct UpdateArgs;

}  // namespace novek
