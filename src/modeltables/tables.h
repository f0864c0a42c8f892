// The model tables of the main program: coefficients, READs, variables and
// equations, filled from the Auxiliary Table file, with the counts read from
// the head of the Auxiliary Statement file. The set, subset, logical-file,
// write, transfer and statement tables live in the module RXINC5
// (modules/stores.h). Every table is a vector indexed from 0 by number - 1;
// the 7-column tables are stored column by column with the table's capacity
// as the first extent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// Capacities of the fixed-size tables of the generated model. CSMV holds,
// for every variable, each coefficient that its submatrices read, those of
// its interpreted submatrices included (800 entries in the example's Table
// file), with room to spare.
inline constexpr int32_t kMMNCS = 366, kMMCSTN = 623, kMMNRD = 86, kMMNVC = 362, kMMVSTN = 550,
                         kMMNEQ = 323, kMMESTN = 501, kMMCSMV = 1024;

struct ModelTables {
  int32_t MMNCS = kMMNCS, MMCSTN = kMMCSTN, MMNRD = kMMNRD, MMNVC = kMMNVC, MMVSTN = kMMVSTN,
          MMNEQ = kMMNEQ, MMESTN = kMMESTN, MMCSMV = kMMCSMV;

  // Counts from the head of the Auxiliary Statement file.
  int32_t NUMCS = 0, NCSTN = 0, NUMRD = 0, NUMFL = 0, NCSRI = 0;
  int32_t NUMVC = 0, NVSTN = 0, NCSMV = 0, NCVTP = 0, NBVTP = 0;
  int32_t NUMEQ = 0, NESTN = 0;

  std::string DTXT;  // 40 characters: creation text of the Auxiliary Table file

  // Coefficients.
  std::vector<std::string> CSNM /*12*/, CSLB /*80*/;
  std::vector<int32_t> CNIN, CSTN, CSTNPS, CSOW, CSPOS, CSMD, CSMC, CSDI, DWKP;
  std::vector<int32_t> CSDM;  // MMNCS x 7
  std::vector<int32_t> UCWS;  // MMNCS + 1
  std::string CSTP, CSAS, CSNU, CSRC;  // one letter per coefficient

  // READs.
  std::vector<int32_t> RDDR, RDFLN, RDCSNO;
  std::vector<int32_t> RDAG;  // MMNRD x 7
  std::string RDIN, RDTXOR;
  std::vector<std::string> RDHD /*4*/;

  // Variables.
  std::vector<std::string> VCNM /*15*/, VCLB /*80*/, VCLC /*16*/;
  std::vector<int32_t> VNIN, VSTN, VSTNPS, NCSV, CSMV, VCLV;
  std::vector<int32_t> VCDM;  // MMNVC x 7
  std::vector<int32_t> VCWS;  // MMNVC + 1
  std::string VCST, VCPG, CVTP, BVTP;

  // Equations.
  std::vector<std::string> EQNM /*20*/, EQLB /*80*/;
  std::vector<int32_t> ENIN, ESTN, ESTNPS;
  std::string EQST, EQPG;

  // Sizes every table at its capacity: blanks, zeros.
  void allocate();

  int32_t& csdm(int32_t k, int32_t j) { return CSDM[static_cast<size_t>((k - 1) + MMNCS * (j - 1))]; }
  int32_t& vcdm(int32_t v, int32_t j) { return VCDM[static_cast<size_t>((v - 1) + MMNVC * (j - 1))]; }
  int32_t& rdag(int32_t r, int32_t j) { return RDAG[static_cast<size_t>((r - 1) + MMNRD * (j - 1))]; }
};

// Run-wide words of the main program that the set, subset and layout
// routines share.
struct RunWords {
  bool PRELIM = false;  // the preliminary step
  bool FSTPAS = false;  // the first real step
  int32_t NSTEL = 0;    // STEL entries in use
  int32_t NSSMP = 0;    // SSMP entries in use
  int32_t MEMFIX = 0;   // 1 once the storage layout has run
};

extern RunWords KMRUN;

}  // namespace novek
