// The end of a run's files: every Auxiliary, result and work file still
// open is closed, complete results are kept and named, incomplete and
// temporary files are deleted, and the last line names the Command file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cmdfile/runkinds.h"

namespace novek {

// The units the files of the file-flag block were opened on, and the
// files the block does not hold (the RDT work file, the SLC file, the E2K
// work file).
struct RunFileUnits {
  int32_t axs = 0, axt = 0, cwk = 0, dwk = 0, equations = 0, bcv = 0, solution = 0, swk = 0, pwk = 0,
          extra_work = 0, xac = 0, slc = 0, display = 0, iwk = 0, ewk = 0, uwk = 0, e2k = 0, subtotals_work = 0,
          pn_work = 0, en_work = 0, smd = 0, setup = 0, lu_read = 0, lu_new = 0, rdt = 0;
  int32_t rdt_opened = 0, slc_opened = 0, slc_complete = 0, e2k_opened = 0;
  // The position in the Display file after its heading lines (-1: not
  // known); the file holds no display while it ends there.
  int64_t display_start = -1;
};

// What the end of the run needs to know of it.
struct RunEnd {
  int32_t USOEBC = 0;             // started from existing Equations and BCV files
  int32_t DOSIM = 0;              // multi-step simulation
  int32_t update_capability = 0;  // data updated between steps
  int32_t closure_only = 0;       // the run ended after the closure was chosen
  int32_t temporary_bcv = 0;      // the new BCV file was made only for this run
  int32_t CMFSW = 0;              // a Command file is in use
  std::string cmf_name;           // its name
  int32_t levels_results = 1;     // levels results are reported
  int32_t NSUBTO = 0;             // subtotal columns
  std::vector<int32_t> DEBUG;     // debug option n at DEBUG[n-1]; option 9 deletes a new Equations file
};

// Closes, keeps or deletes the files of F (units in U) at the end of the
// run; the run is in error when ERRMES begins with "E". The Display file is
// kept after an error too, for what was displayed before it; one that holds
// no display is deleted, whatever the end of the run. A close that fails
// puts the run in error for the files that follow and, when the run was
// not in error, fails with "E-Output file not closed" so that the run ends
// with an error. A result left incomplete by a run not in error is an
// internal error. A run that is not in error and turns to it here (a close
// that fails, an internal error) keeps what a failed run keeps: the
// outputs closed with keep before take their final names then, and those
// after at their close (host::commit_when_kept, left on).
void KMCMF(const RunEnd& R, FileFlagBlock& F, RunFileUnits& U, std::string& ERRMES);

}  // namespace novek
