// The Set/Variable Information file ("svi") and the Closure Information
// file ("cli"): text descriptions of the sets, the variables of the
// condensed system and the backsolved ones, their status and type letters,
// the subsets and, in the Closure Information file, which components are
// exogenous.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeltables/tables.h"
#include "modules/stores.h"

namespace novek {

struct InfoArgs {
  std::string ACTION;  // "cli" or "svi"
  std::string FNAME;   // the file to create
  const Rxinc5* SETS = &RXINC5;
  const Rxinc3* ELS = &RXINC3;
  const ModelTables* MT;
  const std::vector<int32_t>* VCSIZE;  // components of every model variable
  const std::vector<int32_t>* EXPTR;   // exogenous list of the closure variables
  const std::vector<int32_t>* EXLST;
  std::string VCTP;  // type letters, one per listed variable in order
  int32_t UNIT = 0;  // out: the file stays open on it
};

// Opens the file, gathers the listed variables ('c' and 'b') and writes it.
void KMWCLI(InfoArgs& A, std::string& ERRMES);

// The listed variables, compacted.
struct InfoVars {
  std::vector<std::string> names, labels;
  std::vector<int32_t> sizes, nargs, args, excnt;
  std::string status;  // 'c' or 'b' per listed variable
  std::vector<int32_t> exl;
};
void ENWCLI(const std::string& ACTION, int32_t UNIT, const InfoArgs& A, const InfoVars& V, std::string& ERRMES);

}  // namespace novek
