// The closure statements of the Command file ("exogenous", "endogenous",
// "rest" and "swap", in Command-file order) and the validity rule of a
// closure.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "closure_shocks/expressions.h"
#include "modules/stores.h"

namespace novek {

// What the closure statements work on. SBSET1 is the work status string
// ('u' unspecified, 'x', 'n'); EXPTR/ENDPTR the counts, always equal to its
// letters; the lists are rebuilt at the end.
struct ClosureWork {
  int32_t NVAR = 0;
  int32_t NCOMP = 0;
  const std::vector<std::string>* VARNAM;
  const std::vector<int32_t>* VARSIZ;
  const std::vector<int32_t>* VAROFF;
  int64_t MMNCOL = 0;
  std::span<char> SBSET1;
  Wqcm* CM;
  const ArgTables* T;
  int32_t MMCOMP = 0;
  std::vector<int32_t>* CMPWK1;
  std::vector<int32_t>* CMPWK2;
  std::vector<float>* SHOCK;  // scratch for a closure values file
  int32_t MMSHK = 0;
  int32_t ARGINFO = 1;
  std::vector<int32_t>* EXPTR;
  std::vector<int32_t>* ENDPTR;
  int32_t* TEXLST;
  std::vector<int32_t>* EXLST;
  int32_t* TNDLST;
  std::vector<int32_t>* ENDLST;
  int32_t MMLIST = 0;
};

// Carries out the closure statements; MODIFY 1 starts from the lists as
// read from a file (and takes no "rest" statement).
void ENINCF(ClosureWork& W, int32_t MODIFY, std::string& ERRMES);

// Counts the exogenous components and prints the summary; VALID 1 when
// exactly NCOMP - NROWS are exogenous.
void ENSUM(int32_t NCOMP, int32_t NROWS, int32_t NVAR, const std::vector<int32_t>& EXPTR, int32_t& VALID,
           std::string& ERRMES);

}  // namespace novek
