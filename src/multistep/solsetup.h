// The set-up of the Solution file of a simulation: the cumulatively-
// retained and XAC-retained components, the verbal description, the
// description part of the file (model, description, variables, closure,
// pivot threshold, shocks, flags, retained components, sets, variable
// information, subsets) and the variables whose submatrices are needed.
//
// Solution variables are the model variables of status "c" or "b",
// numbered in model order; the closure's counts run over the "c" variables
// only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "modules/stores.h"

namespace novek {

struct SolutionSetup {
  Wqcm* CM = nullptr;
  // Model identification.
  std::string MODEL = std::string(8, ' ');
  int32_t VERSION = 0;
  std::string IDENT = std::string(60, ' ');
  // Model variables.
  int32_t NVAR = 0;
  std::string VCST;
  const std::vector<int32_t>* VNIN = nullptr;
  int32_t MMVSTN = 0;
  const std::vector<int32_t>* VSTN = nullptr;
  const std::vector<std::string>* VCLB = nullptr;
  std::string* VARSTA = nullptr;  // out: "y" when a variable's submatrices are needed
  // Solution variables.
  int32_t NBVC = 0;
  const std::vector<std::string>* BVNAME = nullptr;
  const std::vector<int32_t>* BVSIZE = nullptr;
  int32_t DBVCSN = 533;  // capacity of the packed argument-set list
  // Closure of the "c" variables.
  const std::vector<int32_t>* EXCNT = nullptr;
  const std::vector<int32_t>* ENDCNT = nullptr;
  const std::vector<int32_t>* SHCNT = nullptr;
  int32_t TEXLST = 0, TNDLST = 0, TSHLST = 0;
  const std::vector<int32_t>* EXLST = nullptr;
  const std::vector<int32_t>* ENDLST = nullptr;
  const std::vector<int32_t>* SHLST = nullptr;
  int32_t MMLIST = 0, MMCOMP = 0, MBNCOL = 0;
  int32_t TSHOCK = 0;
  Store<float>* SHOCK = nullptr;
  // Results lists (out), per Solution variable.
  std::vector<int32_t> CNDCNT, CNDLST, SLXCNT, SLXLST;
  int32_t TCNLST = 0, TSXLST = 0;
  // Per Solution variable (out): argument counts, argument sets, closure counts.
  std::vector<int32_t> BVNIN, BVSTN, BEXCNT, BENDCNT, BSHCNT;
  // Flags and settings.
  int32_t CLSMOD = 1, SCSHM = 0, AUTACC = 0;
  std::string METHOD = "euler ";
  int32_t NPASS = 1;
  std::vector<int32_t> MSTSL = {1, 0, 0};
  int32_t NSUBIN = 1;
  char SSL = 'n';
  int32_t NSUBTO = 0;
  int32_t XACOPN = 0, SVX = 0;
  float U = 0.1f;
  int32_t MMRECI = 8000, MMRECR = 8000, MMRECC = 30000;
  int32_t SLNUN = 0, SWKUN = 0;
};

void KMSSIM(SolutionSetup& A, std::string& ERRMES);

}  // namespace novek
