// The shocks of a run: the "shock", "ashock" and "tshock" statements, the
// terminal dialogue for shock values, the checks on them and the SHOC
// record on the shock work file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "closure_shocks/expressions.h"
#include "modules/stores.h"

namespace novek {

struct ShockSetup {
  // Closure variables and the closure.
  int32_t NVAR = 0;
  const std::vector<std::string>* VARNAM;
  const std::vector<int32_t>* VARSIZ;
  std::string VARTYP;  // 'c', 'p', 'n' or other, one per variable
  int32_t MMLIST = 0;
  const std::vector<int32_t>* EXPTR;
  int32_t TEXLST = 0;
  const std::vector<int32_t>* EXLST;
  // The shocks built.
  std::vector<int32_t>* SHPTR;
  int32_t* TSHLST;
  std::vector<int32_t>* SHLST;
  int32_t MMSHK = 0;
  int32_t* TSHOCK;
  std::vector<float>* SHOCK;
  // Files of shock values: the shock-file unit and the name of an open
  // Header Array shock file (kept open between statements).
  int32_t* SHKUN;
  std::string SHFNAM = std::string(128, ' ');
  // Work.
  std::span<char> BGSET1, SBSET1;
  int32_t MMCOMP = 0;
  std::vector<int32_t>* CMPWK1;
  Wqcm* CM;
  const ArgTables* T;
  int32_t ARGINFO = 1;
  int32_t NONEOK = 0;  // "statements to shock variable with none exogenous are ok"
  // For KMSHK.
  int32_t SWKUN = 0;   // shock work file
  int32_t SZENDN = 0;
  int32_t NITER = 1, NPASS = 1, NSTEPS = 1;  // NSTEPS: the most steps of any pass
  int32_t MMRECL = 8000;
  const std::vector<int32_t>* DEBUG = nullptr;  // 100 debug flags
  int32_t DOSIM = 0;
  // The data file left open for writing by the data phase.
  int32_t* DFLN = nullptr;   // logical-file number (0 none)
  char* DFKIND = nullptr;    // 'h' Header Array
  int32_t* DFUNIT = nullptr;
  int32_t DFCOL = 0;         // actual-file column
  Rxinc5* FILES = &RXINC5;   // AFS
};

// The shock statements of the Command file.
void CMCHSH(ShockSetup& S, std::string& ERRMES);
// The terminal dialogue for the values of the chosen shocks.
void PDSHK(ShockSetup& S, std::string& ERRMES);
// Whether the Command file holds closure statements and shock statements.
void KMCLOS(int32_t& CLFLAG, int32_t& SHFLAG, Wqcm& CM, std::string& ERRMES);
// The shocks of the run, once, after the closure.
void KMSHK(ShockSetup& S, std::string& ERRMES);

}  // namespace novek
