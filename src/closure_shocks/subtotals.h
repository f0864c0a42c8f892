// Subtotals: counting the "subtotal" statements early, the statement
// processor that turns the statements of one keyword into a component
// list, and the set-up of the subtotals file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "closure_shocks/expressions.h"
#include "modules/stores.h"

namespace novek {

// Counts the untaken "subtotal" statements without taking them.
void KMCSBT(int32_t CMFSW, int32_t DOSIM, Wqcm& CM, const std::vector<int32_t>& DEBUG, int32_t& NSUBTO,
            std::string& ERRMES);

struct StatementChoice {
  std::string DESCR;    // the available components, as "exogenous"
  std::string KEYWORD;  // "subtotal", "cumulatively-retained endogenous", "XAC-retained"
  char DEFLT = '?';     // no statement: 'a' available, 'n' none, 'd' default, '?' error
  int32_t NVAR = 0;
  const std::vector<std::string>* VARNAM;
  const std::vector<int32_t>* VARSIZ;
  int32_t MMLIST = 0;
  std::string CAPNAM = "MMLIST";
  const std::vector<int32_t>* AVCNT;
  const std::vector<int32_t>* AVLST;
  const std::vector<int32_t>* DFCNT;
  int32_t DFN = 0;
  const std::vector<int32_t>* DFLST;
  Wqcm* CM;
  const ArgTables* T;
  std::span<char> AVSTR, CHSTR;  // work strings
  std::vector<int32_t>* CMPWK1;
  int32_t MMCOMP = 0;
  // Out.
  std::vector<int32_t>* CHCNT;
  int32_t* CHN;
  std::vector<int32_t>* CHLST;
  int32_t TOTAL = 0;
  std::string DESC = std::string(77, ' ');
};
void CMCHSS(StatementChoice& A, std::string& ERRMES);

struct SubtotalSetup {
  int32_t CMFSW = 0;
  int32_t* SBTUN;  // unit of the subtotals file (opened here)
  std::string SOLNAM;
  std::string CODEWORD = "sln";
  int32_t NVAR = 0;
  const std::vector<std::string>* VARNAM;
  const std::vector<int32_t>* VARSIZ;
  const std::vector<int32_t>* EXPTR;
  int32_t TEXLST = 0;
  const std::vector<int32_t>* EXLST;
  const std::vector<int32_t>* SHPTR;
  const std::vector<int32_t>* SHLST;
  std::vector<int32_t>* SBPTR;
  int32_t* TSUBLI;
  std::vector<int32_t>* SBLIST;
  int32_t MMLIST = 0;
  Wqcm* CM;
  const ArgTables* T;
  std::span<char> STR1, STR2;
  std::vector<int32_t>* CMPWK1;
  int32_t MMCOMP = 0;
  int32_t* NSUBT;  // in/out: the subtotal count
};
void PDUIST(SubtotalSetup& A, std::string& ERRMES);

}  // namespace novek
