// Interactive choice of components at the terminal and the closure
// modification dialogue.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "closure_shocks/expressions.h"
#include "modules/stores.h"

namespace novek {

// A choice of components among candidates: the menu CHSS with the ways
// LETTERS (of "amn1fsLw"), the candidates CANDCNT/CANDN/CANDL, the result
// RESCNT/RESN/RESL (capacity MMLIST, named CAPNAM), TOTAL chosen. CANDS and
// CHOICES are work status strings of at least NCOMP letters.
struct ChooseArgs {
  std::string CLASS, TARGET, LETTERS;
  int32_t NVAR = 0;
  const std::vector<std::string>* NAMES;
  const std::vector<int32_t>* SIZES;
  int32_t MMLIST = 0;
  std::string CAPNAM = "MMLIST";
  const std::vector<int32_t>* CANDCNT;
  int32_t CANDN = 0;
  const std::vector<int32_t>* CANDL;
  std::vector<int32_t>* RESCNT;
  int32_t* RESN;
  std::vector<int32_t>* RESL;
  int32_t TOTAL = 0;  // out
  std::span<char> CANDS, CHOICES;
  int32_t LLINEW = 80;
  const ArgTables* T = nullptr;
  int32_t ARGINFO = 1;
};
void CHSS(ChooseArgs& A, std::string& ERRMES);

// The closure modification dialogue on the exogenous list EXPTR/EXLST;
// VALID 1 on return after "f", 0 after "a".
struct ModifyArgs {
  int32_t NVAR = 0, NROWS = 0, NCOMP = 0;
  const std::vector<int32_t>* SIZES;
  const std::vector<std::string>* VCNM;
  std::string MODEL, IDENT;
  int32_t VERSION = 0;
  const std::vector<int32_t>* VAROFF;
  int32_t* VALID;
  int32_t* TEXLST;
  int32_t* TNDLST;
  std::vector<int32_t>* EXPTR;
  std::vector<int32_t>* ENDPTR;
  int64_t MMNCOL = 0;
  std::span<char> SHENV;
  std::vector<int32_t>* EXLST;
  std::vector<int32_t>* ENDLST;
  std::vector<int32_t>* CMPWK1;
  int32_t MMLIST = 0, MMCOMP = 0;
  const ArgTables* T = nullptr;
};
void ENMOD(ModifyArgs& A, std::string& ERRMES);

}  // namespace novek
