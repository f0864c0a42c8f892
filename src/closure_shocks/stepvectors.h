// The per-step closure and shock vectors: the component status strings
// SHENV (column 1 the step, column 1 + k subtotal k), the step's shocks
// XSHOCK (and XSHOC2, XSHOC3 for the first steps of passes 2 and 3), the
// left-hand-side column map LHSMAP and the letters VARSTA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

struct StepVectors {
  int32_t NROWS = 0, NCOMP = 0;
  int32_t SWKUN = 0;   // shock work file (SHOC record)
  int32_t PARTUN = 0;  // passed on to the shock partition
  int32_t KSTEPA = 0, STEPCT = 0, NSTEP = 0, KSUBIN = 1, NSUBIN = 1, NPASS = 1;
  const int32_t* MSTSL = nullptr;  // steps of passes 1..3
  int32_t KMSTSL = 1;
  std::string METHOD;
  int32_t NVAR = 0;
  const std::vector<int32_t>* VARSIZ;
  const std::string* VARTYP;
  const std::vector<std::string>* VARNAM;
  int32_t MMLIST = 0;
  const std::vector<int32_t>* EXPTR;
  const std::vector<int32_t>* EXLST;
  const std::vector<int32_t>* ENDPTR;
  const std::vector<int32_t>* SHPTR;
  const std::vector<int32_t>* SHLST;
  int32_t MMSHK = 0;
  int32_t TSHOCK = 0;
  std::vector<float>* SHOCK;
  int32_t MMNROW = 0;
  std::vector<float>* CUMCOL;  // MMNROW x (MMSBT + 1)
  int32_t MBNCOL = 0;
  std::vector<float>* MSTSOL;  // MBNCOL x (MMSBT + 1) x 3
  int32_t MMNCOL = 0;
  std::vector<char>* SHENV;    // MMNCOL x (MMSBT + 1)
  std::vector<float>* XSHOCK;
  std::vector<int32_t>* LHSMAP;
  std::vector<float>* XSHOC2;
  std::vector<float>* XSHOC3;
  int32_t NUMVC = 0;           // all the model's variables
  const std::string* VCST;
  std::string* VARSTA;
  char KIND = 'u';             // 'u', 'c' or 'n'
  int32_t AUTACC = 0;
  double SUBS = 0.0, SUBL = 1.0;  // subinterval start and length (automatic accuracy)
  const std::vector<int32_t>* DEBUG = nullptr;
  int32_t MMSBT = 0, NSUBTO = 0;
  int32_t SBTUN = 0;           // subtotals file
  std::vector<int32_t>* SBLIST;
  std::vector<int32_t>* SBPTR;
  std::string* DESC;           // 77 characters
  int32_t* TSUBLI;
  int32_t CLSMOD = 0, STRHS = 0;
};

void KMPRS(StepVectors& A, std::string& ERRMES);

}  // namespace novek
