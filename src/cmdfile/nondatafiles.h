// The run's settings and its non-data files: the solution-method settings,
// the narrowing of what the run computes, and the naming and creation of the
// Equations, BCV, Solution, SLC, Extrapolation Accuracy and Display files
// and of the work files, with the Solution file preamble.
//
// With a Command file every name is settled first and nothing is created:
// KMONDF names the files and lists them as inputs and outputs; the naming
// of the data files (name_data_files) then refuses any clash among all the
// run's files before anything is created or deleted; KMOPND creates the
// non-data files, and only then are the data files opened
// (open_data_files). Without a Command file the names are asked at the
// terminal in their turn, and KMONDF opens each file as it is named
// (KMOPND has nothing left to do).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cmdfile/datafiles.h"
#include "cmdfile/filereport.h"
#include "cmdfile/runkinds.h"
#include "cmdfile/runsettings.h"
#include "modules/stores.h"

namespace novek {

// What KMONDF reads of the run (nonzero = on). DOEQ and NEWEQ are narrowed.
struct NonDataRun {
  int32_t DOEQ = 0;       // the linearised equations are computed
  int32_t DISPLAY = 0;    // DISPLAY actions are carried out
  int32_t DOSIM = 0;      // a multi-step simulation is carried out
  int32_t SIMCAP = 0;     // the program can carry out simulations
  int32_t NEWEQ = 0;      // a new Equations file is written
  int32_t NEWTON = 0;     // Newton's method
  int32_t EQCAP = 0;      // the program can create an Equations file
  int32_t LMC = 0;        // coefficients kept on the CWK work file
  int32_t SCS = 0;        // low-memory option SCS
  int32_t WRSVI = 0;      // the Set/Variable Information file is wanted
  int32_t NSUBTO = 0;     // subtotal columns
  int32_t PAGEWIDTH = 80; // page width of print files
  std::string PROGID;     // program identification (creation information)
  std::string CMFNAM;     // the Command file's name the run goes by (blank without one)
  std::string CMFGIVEN;   // the same as given (the root comes from it when the full root leaves no room)
  std::vector<int32_t> DEBUG;  // debug option n at DEBUG[n-1]
};

// The names of the non-data files (full names, suffix included; blank when
// the run has no such file), the model identification and what KMOPND
// still has to create.
struct NonDataFiles {
  std::string EQFN, BCVFN, SLNFN, SLCFN, XACFN, DSPF, CWKFN, SWKFN, PWKFN, RDTFN, DWKFN, IWKFN, EWKFN, UWKFN,
      E2KFN, PNFN, ENFN;
  int32_t LEQFN = 1, LBCVFN = 0, LSLNFN = 1, LDSPF = 1;  // name lengths
  std::string MODEL = std::string(8, ' ');   // model name
  int32_t VERSION = 1;                        // version number
  std::string IDENT = std::string(60, ' ');  // model identifier
  int32_t USOEBC = 0;   // existing Equations and BCV files are used
  int32_t TMPBCV = 0;   // the new BCV file is made only for this run
  int32_t SLC = 0;      // an SLC file is made
  int32_t XAC = 0;      // an Extrapolation Accuracy file is made
  int32_t MMRDR = 0, MMRLI = 0, MMRLR = 0, MMRLCH = 0;  // record-size constants
  std::string ROOT;     // the Command-file root (blank when its name does not end in ".cmf")
  std::string SLNROOT;  // the Solution file's name without its suffix
  std::array<int32_t, 4> SPARE{0, 0, 0, 0};  // further units taken for later phases
  int32_t PENDING = 0;  // the files are named but not yet created (KMOPND)
  // The files the run reads and the files it creates, for the clash check.
  std::vector<RunFile> INPUTS, OUTPUTS;
};

// Settles the method settings (settle_method_settings) and the run's files: zeroes the
// Report-file counter NFILES, stores the record-size constants, takes the
// units into U, narrows R.DOEQ and R.NEWEQ, and names every non-data file
// the run needs. With a Command file nothing is created (N.PENDING 1);
// without one every file is opened as it is named. The Solution root's
// temporary names are unique to this run. Every output is checked against
// N.INPUTS and the other outputs before anything is created.
void KMONDF(NonDataRun& R, Wqcm& CM, MethodSettings& S, NonDataFiles& N, RunFileUnits& U, FileFlagBlock& F,
            int32_t& NFILES, std::string& ERRMES);

// Creates the files KMONDF named from a Command file (nothing when
// N.PENDING is 0): the Equations and BCV files (existing ones opened and
// the model identification read), the Solution file with its preamble and
// the SLC file, the Extrapolation Accuracy file with its headings, the
// Display file (counted in NFILES), and the work files. Called after the
// data files' names have been checked against these (name_data_files with
// N.INPUTS and N.OUTPUTS) and before the data files are opened
// (open_data_files), which count on from NFILES.
void KMOPND(const NonDataRun& R, const MethodSettings& S, NonDataFiles& N, RunFileUnits& U, FileFlagBlock& F,
            int32_t& NFILES, std::string& ERRMES);

}  // namespace novek
