// The closure start of a run: where the closure comes from (the Command
// file's closure statements, an Environment, LU or Solution file, or the
// terminal), the validity loop, saving the closure and the pivot threshold.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "modeltables/tables.h"
#include "modules/stores.h"

namespace novek {

struct ClosureStart {
  // The closure variables (VCST 'c' in model order) and the rows.
  int32_t NVAR = 0;
  const std::vector<std::string>* VARNAM;
  const std::vector<int32_t>* VARSIZ;
  int32_t NROWS = 0;
  // Model identification; IDENT is replaced by a closure read from a file.
  std::string MODEL = std::string(8, ' ');
  int32_t VERSION = 0;
  std::string* IDENT;
  int32_t USOEBC = 0, DOSIM = 0;
  const ModelTables* MT;  // all variables: VCST, VNIN, VSTN
  int32_t MMLIST = 0, MMCOMP = 0;
  int64_t MMNCOL = 0;
  Wqcm* CM;
  int32_t* CLUNIT;  // unit of the closure file (left open when an LU file is in use)
  int32_t* SAVEUN;  // unit of the file saved
  // The closure built.
  std::vector<int32_t>* EXPTR;
  std::vector<int32_t>* ENDPTR;
  int32_t* TEXLST;
  std::vector<int32_t>* EXLST;
  int32_t* TNDLST;
  std::vector<int32_t>* ENDLST;
  // Work arrays.
  std::span<char> SBSET1;
  std::span<char> WORK2;  // a second status string (terminal choices)
  std::vector<int32_t>* CMPWK1;
  std::vector<int32_t>* CMPWK2;
  std::vector<float>* SHOCK;
  int32_t MMSHK = 0;
  // Old-file tables (room for NVAR variables).
  std::vector<std::string>* OLDNAM;
  std::vector<int32_t>* OLDSIZ;
  // Outputs.
  int32_t GIVEUP = 0, LUINUS = 0, ENDRUN = 0, FILEOPEN = 0;
  float U = 0.1f;
  // The closure-variable argument tables built by KMEN (capacity 412 set
  // numbers) and VAROFF, built by ENINI.
  std::vector<int32_t> CVNIN, CVSTN, VAROFF;
  int32_t NCOMP = 0;
};

void KMEN(ClosureStart& S, std::string& ERRMES);
void ENINI(ClosureStart& S, std::string& ERRMES);
// FLAG 1 when the Command file also holds "exogenous", "endogenous" or
// "swap" statements (reported with PHRASE).
void CMUSCK(const std::string& PHRASE, Wqcm& CM, int32_t& FLAG, std::string& ERRMES);

}  // namespace novek
