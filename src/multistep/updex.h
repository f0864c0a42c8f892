// The update after extrapolation: the data updated step by step in each
// pass are read from the end-of-pass files of every pass, extrapolated
// with the weights of the solution, judged (three passes), range-tested
// and written to the files the next subinterval starts from or, after the
// last subinterval, to the updated data files. What is written comes from
// the stream of records headed "BUDX" on the Auxiliary Statement file:
// "st" start, "sf"/"ef" start and end of a logical file, "cv" a range
// test of the next array, "wr" an array, "sn" an integer vector over a
// set, "el" the element names of a set, "dn" end.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/alloc.h"
#include "modeltables/tables.h"

namespace novek {

struct UpdexArgs {
  std::string CALLER = "km";
  int32_t AXSUN = 0;
  std::array<int32_t, 3> PASSUN{0, 0, 0};  // units for the end-of-pass files of passes 1..3
  int32_t OUTUN = 0;                       // unit of the file being written
  int32_t NPASS = 1;
  std::vector<int32_t> MSTSL = {1, 0, 0};
  // Set table and element names.
  int32_t MMNST = 0;
  const Store<int32_t>* SSZ = nullptr;
  const Store<int32_t>* ELAD = nullptr;
  const Store<std::string>* STNM = nullptr;
  const Store<char>* STELST = nullptr;
  int32_t MMEL = 0;
  Store<std::string>* STEL = nullptr;
  // Coefficient tables.
  int32_t NUMCS = 0;
  const std::vector<std::string>* CSNM = nullptr;
  // The model's tables, against which each array of the stream is checked
  // (the sets of its coefficient's arguments, its type, the READ of its
  // data); none: not checked.
  const ModelTables* TABLES = nullptr;
  // Logical-file table (MMNFL x 9 for AFN and AFS).
  int32_t MMNFL = 0, NFILE = 0;
  const Store<std::string>* AFN = nullptr;
  Store<char>* AFS = nullptr;
  Store<int32_t>* FLRLS = nullptr;
  const Store<char>* FLUDST = nullptr;
  const Store<std::string>* FLLNAM = nullptr;
  Store<std::string>* FLUDH1 = nullptr;
  // READ tables: layout letter and long name of each READ.
  int32_t NUMRD = 0;
  std::string* RDTXOR = nullptr;
  std::vector<std::string>* RDLNAM = nullptr;
  // Work arrays.
  Store<float>* RUX = nullptr;
  Store<int32_t>* IUX = nullptr;
  int32_t MMRECL = 8000;
  std::string METHOD = "euler ";
  int32_t ECHO1 = 0;
  int32_t KSUBIN = 1, NSUBIN = 1;
  std::string PROGID;
  int32_t TERMDT = 0;   // updated terminal data can be written
  int32_t STFLAG = 1;   // honour the "st" records
  int32_t TXTOPT = 0;   // text-writer option
  char KEEPPF = ' ';    // "a" keep the end-of-pass files of all passes, "l" of the last pass
  int32_t SUIFLG = 0;   // updated formula-initial data file wanted
  std::string SUINAM;
  int32_t RQF = 0;      // figures required (clamped here)
  std::vector<int32_t> NCODE = std::vector<int32_t>(18, 0);  // out: counts per accuracy code
  std::vector<int32_t> NFIG = std::vector<int32_t>(21, 0);   // out: counts per figures 0..machf
  int32_t AUTACC = 0;
  char RTUPD = 'w';
  double L = 1.0;
  float LMIN = 1.0e-6f;
  char MINSFL = 's';
  std::vector<int32_t> DBGOPT = std::vector<int32_t>(100, 0);
  // Only the records are read and checked, as the call with these settings
  // reads and checks them: no file is opened, read or written, nothing is
  // echoed and none of the tables above is changed (the check works on
  // copies of its own, without file names or units; nor are the outputs
  // below set).
  bool CHECK = false;
  // For the check: the coefficients whose writes in the ordinary update
  // stream are of formula(initial) data (INITLT "n"); this stream may copy
  // one from the passes' files only as such data.
  const std::vector<int32_t>* FORMULA_INITIAL = nullptr;
  int32_t RANGOK = 1;   // the range flag of the attempt
  int32_t ACCEPT = 1;   // out: 0 when an extrapolated value fails a range test under automatic accuracy
};

void KMUDEX(UpdexArgs& A, std::string& ERRMES);

}  // namespace novek
