// The executor of the SUBSET and TRANSFER actions of the extra-statement
// work file, called by the main program's loop over that file in the data
// phase of every step.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

struct DataUnits;
struct ModelTables;

// The run's words the actions need (nonzero = true).
struct ExtraActionRun {
  int32_t FSTPAS = 0;  // the first real step: transfers to new files are carried out
  int32_t DOWR = 0;    // WRITE and TRANSFER statements are carried out this run
  int32_t DOUD = 0;    // transfers to updated files are carried out now
  int32_t ECHO1 = 0;   // each transfer is reported with one line
  int32_t LOWMEM = 0;  // the program was generated for low memory use
};

// Carries out the action ACTP ("ss" or "tr") whose action record the
// caller has read from XUNIT; CURKND receives ACTP. "ss" reads the subset
// head record and hands the subset record to the complement, ordinary or
// intertemporal subset executor (an ordinary subset's map must fit the
// subset-map store DSSMP first); "tr" hands the transfer record to KMTRHD
// with DOTR = DOWR, DONEW = FSTPAS, DOUPD = DOUD and REPORT = ECHO1.
// U holds the data-file units; RDFSNO and WRFSNO are the actual files read
// and written this step. The set, subset, file, write and transfer tables
// are those of RXINC5, the READ table M's. A low-memory program refuses
// every action before reading anything.
void KMDEAC(int32_t XUNIT, std::string_view ACTP, const ExtraActionRun& R, DataUnits& U, int32_t RDFSNO,
            int32_t WRFSNO, const ModelTables& M, std::string& CURKND, std::string& ERRMES);

}  // namespace novek
