// The full solution vector of a solved column: the endogenous components
// from the solution, the shocked ones from their shocks, every other
// exogenous component zero; copied into the simulation results for the
// backsolves and updates, and dumped on request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// The variables of the condensed system and their closure: per variable
// its size and its endogenous, exogenous and shocked counts; the lists give
// the component numbers of the variables only partly in them.
struct ClosureLists {
  int32_t NVAR = 0;
  const std::vector<std::string>* NAMES = nullptr;
  const std::vector<int32_t>* SIZES = nullptr;
  const std::vector<int32_t>* ENDCNT = nullptr;
  const std::vector<int32_t>* EXCNT = nullptr;
  const std::vector<int32_t>* SHCNT = nullptr;
  const std::vector<int32_t>* ENDLST = nullptr;
  const std::vector<int32_t>* EXLST = nullptr;
  const std::vector<int32_t>* SHLST = nullptr;
};

// FULSOL over the condensed system from solution column SOL (the
// endogenous values in order) and SHOCK (the shocked values in order).
// Every list position and shock is checked against its array.
void FULSLN(const ClosureLists& C, const float* SOL, int32_t NSOL, const float* SHOCK,
            int32_t TSHOCK, float* FULSOL, int64_t NFULL, std::string& ERRMES);

// FULSOL for subtotal column K (2 .. NSUBTO + 1) from the component status
// string SHENV (MMNCOL x (1 + MMSBT)): "n" takes the next solution value,
// "s" its shock when column K of SHENV is also "s". The counts of "n" and
// "s" letters must be N ("E 1 360") and TSHOCK ("E 2 360").
void KMFSSB(int32_t TSHOCK, const float* SHOCK, int32_t N, const float* SOL, int64_t NCOMP,
            float* FULSOL, int32_t K, int32_t MMNCOL, const char* SHENV, std::string& ERRMES);

// The dump of a full solution vector (and, for K = 1, of the accumulated
// solutions of the pass) as formatted lines on UNIT.
struct DumpArgs {
  int32_t UNIT = 0;
  int32_t KSTEP = 0, NSTEP = 0;
  int32_t MBNCOL = 0;
  const float* FULSOL = nullptr;
  const float* MSTSOL = nullptr;
  int32_t MMSBT = 0, NSUBTO = 0;
  int32_t K = 1;
  int32_t KMSTSL = 1;
  const ClosureLists* C = nullptr;
};
void KMESL(const DumpArgs& D, std::string& ERRMES);

// The text of a real in the 15-character field of the dump (one digit
// before the point in exponent form, 6 significant digits).
std::string g15(float x);

}  // namespace novek

namespace novek {

// What KMPBU needs besides the closure lists: the solved columns, the
// shocks, the status string, the tables of KMSPDV and the dump switches.
struct FullSolutionArgs {
  const float* CUMCOL = nullptr;
  int32_t MMNROW = 0, N = 0, MMSBT = 0, NSUBTO = 0;
  float* FULSOL = nullptr;
  int32_t MBNCOL = 0;
  const float* MSTSOL = nullptr;
  const float* SHOCK = nullptr;
  int32_t TSHOCK = 0;
  int32_t MMNCOL = 0;
  const char* SHENV = nullptr;
  // Tables of the copy into the simulation results.
  int32_t MMNST = 0, NUMST = 0;
  const int32_t* SSZ = nullptr;
  const int32_t* SZUB = nullptr;
  int32_t NUMVAR = 0;
  const std::string* VCST = nullptr;
  const int32_t* VNIN = nullptr;
  int32_t MMVSTN = 0;
  const int32_t* VSTN = nullptr;
  int64_t DSMRES = 0;
  float* SIMRES = nullptr;
  // Dump.
  const int32_t* DBGOPT = nullptr;
  int32_t KSTEP = 0, NSTEP = 0, KMSTSL = 1;
  int32_t XACUN = 0, XACOPN = 0;
  int32_t* XACWRT = nullptr;
};

// The full vector of column K (1 total, 1 + j subtotal j) into FULSOL and
// SIMRES, and the dump under debug option 1 when the Extrapolation
// Accuracy file is open.
void KMPBU(int32_t K, const ClosureLists& C, FullSolutionArgs& A, std::string& ERRMES);

}  // namespace novek
