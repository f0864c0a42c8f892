// The arrays the equation drivers are handed, owned by one object and bound
// into their argument list, for the tests that run the example's equation
// phase outside the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generated/arglists.h"
#include "linsys/assembly.h"
#include "modules/alloc.h"

namespace novek::testing {

struct EquationArrays {
  int32_t MMNST = 0, MMNSS = 0, DSSMP = 0;
  Store<int32_t> SSZ, SSMPST, SSMP;
  int32_t ECHO1 = 0, DOEQ = 1, KSTEP = 1;
  int32_t NUMVAR = 0, NUMEQ = 0;
  std::vector<std::string> VCNM;
  std::vector<int32_t> VARSIZ, EQSIZ, ROWOFS, COLOFS;
  std::string VARSTA;
  int32_t MCO = 0;
  Store<float> ENT;
  Store<int32_t> ICN, ADR, LRW;
  int32_t AXSUN = 0, CWKUN = 0;
  float PHARR1 = 0.0f;
  int32_t EQNZ = 0, STRHNZ = 0;
  AssemblyTarget T;
  EquationArgs args{MMNST, SSZ,    MMNSS,  SSMPST, DSSMP,  SSMP, ECHO1, DOEQ, KSTEP,
                    NUMVAR, VCNM,  VARSIZ, NUMEQ,  EQSIZ,  ROWOFS, COLOFS, VARSTA, MCO,
                    ENT,   ICN,    ADR,    LRW,    AXSUN,  CWKUN, PHARR1, T};
};

}  // namespace novek::testing
