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

struct ChoiceVars;

// The list commands "a <list>" and "s <list>" of LINE after POS: each
// listed variable (a name, a name with an argument list or, for "a", an
// argument pattern in parentheses) marked with FINAL in CHOICE.
void CHASL(const std::string& LINE, int32_t POS, const ChoiceVars& V, const std::string& CLASS, const std::string& TARGET,
           std::span<const char> CAND, std::span<char> CHOICE, char CMD, char FINAL, char TRANS, std::vector<int32_t>& WORK,
           int32_t CANDCHK, char CANDL, const std::vector<int32_t>& CANDCNT, std::vector<int32_t>& RESCNT, int32_t LLINEW,
           const ArgTables* T, int32_t ARGINFO, std::string& ERRMES);
// Prints the components a component list holds, under TEXT.
void WHICHC(int32_t NVAR, const std::vector<std::string>& NAMES, const std::vector<int32_t>& SIZES,
            const std::vector<int32_t>& CNT, const std::vector<int32_t>& LIST, const std::string& TEXT, int32_t LLINEW,
            std::string& ERRMES);
// Prints the components chosen so far (those carrying FINAL).
void CHWCH(const ChoiceVars& V, const std::vector<int32_t>& RESCNT, std::span<const char> CHOICE, int64_t CHSTART,
           const std::string& TARGET, char FINAL, int32_t WIDTH, std::string& ERRMES);
// Prints which components of variable V have the status KIND.
void AVLC(const std::string& KIND, int32_t V, const std::vector<std::string>& NAMES, const std::vector<int32_t>& SIZES,
          const std::vector<int32_t>& CNT, const std::vector<int32_t>& LIST, int32_t LSTART, std::string& ERRMES);

}  // namespace novek
