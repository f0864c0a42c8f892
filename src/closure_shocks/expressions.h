// Variable expressions in statements: a variable named alone, with
// component numbers, or with an argument list of set names and quoted
// element names, turned into component numbers of one variable (first
// argument fastest).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modules/stores.h"

namespace novek {

// The variables an expression may name, with their arguments, and the
// set, element and subset tables that resolve the arguments.
struct ArgTables {
  int32_t NVAR = 0;                         // variables covered
  const std::vector<std::string>* VCNM;     // names
  const std::vector<int32_t>* VSIZE;        // numbers of components
  const std::vector<int32_t>* VNIN;         // arguments per variable
  const std::vector<int32_t>* VSTN;         // their set numbers, variable after variable
  const Rxinc5* SETS = &RXINC5;             // set and subset tables
  const Rxinc3* ELS = &RXINC3;              // element names
  const Rxinc6* MAPS = &RXINC6;             // subset maps
};

// A parsed argument list: NARG arguments, ARG(i) the set number or 0 for an
// element ARGNAM(i) (12 characters).
struct ArgList {
  int32_t NARG = 0;
  std::vector<int32_t> ARG = std::vector<int32_t>(10, 0);
  std::vector<std::string> ARGNAM = std::vector<std::string>(10, std::string(12, ' '));
};

// Reads the argument list that begins at "(" in the word at position FROM
// of statement K (it may run over several words); NEXT the position after
// the word holding ")".
void CMGAS(int32_t K, int32_t FROM, int32_t& NEXT, ArgList& A, const Wqcm& CM, std::string& ERRMES);

// Reads a variable name at FROM and the component numbers after it. KIND
// 'a' all components (COUNT 0), 's' COUNT numbers in LIST(1..); NEXT the
// first word that does not belong to the expression.
void CMGVCL(int32_t K, int32_t FROM, int32_t& NEXT, std::string& NAME, char& KIND, const ArgTables& T,
            int32_t LCAP, const std::string& CAPNAM, std::vector<int32_t>& LIST, int32_t& COUNT, int32_t& INCR,
            const Wqcm& CM, std::string& ERRMES);

// Checks the argument list against the variable's declared sets and writes
// the components it names at LIST(OFF+1 ..). OK 0 (ERRMES blank) after a
// reported problem in recovery mode.
void CLCMPA(const std::string& NAME, const ArgList& A, const ArgTables& T, int32_t LCAP, const std::string& CAPNAM,
            int32_t OFF, std::vector<int32_t>& LIST, int32_t& COUNT, int32_t& OK, int32_t& INCR,
            std::string& ERRMES);

}  // namespace novek
