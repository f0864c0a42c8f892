// The All Coefficient Values part of the SLC file: the set and subset
// information and the values of every coefficient required at the first
// real step, as they stand at the end of its data phase. Written once per
// run, after which the SLC file is closed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modeltables/tables.h"

namespace novek {

struct SlcFile {
  int32_t SLCUN = 0;   // unit of the SLC file
  int32_t SLCOPN = 0;  // 1 while the file is open and this part still to be written
  int32_t SLCDON = 0;  // 1 once the file has been written and closed
};

// The settings that travel with the call.
struct AcvSettings {
  int32_t KSUBIN = 1;
  int32_t AXTUN = 0;   // Auxiliary Table file (holds NUCS)
  bool ECHO1 = false;
  int32_t MMRLR = 8000;
};

// Writes the part (ACT "w") and closes the SLC file; nothing is written when
// the file is not open. RDLNM holds MMNRD long names.
void SSWACV(std::string_view ACT, const AcvSettings& A, SlcFile& S, const ModelTables& T,
            const std::vector<std::string>& RDLNM, std::string& ERRMES);
// The checks, the progress line and the fixed part; NUCS returns the number
// of coefficients to look at (0 when nothing is to be written).
void KMWACV(std::string_view ACT, const AcvSettings& A, const SlcFile& S, const ModelTables& T,
            const std::vector<std::string>& RDLNM, int32_t& NUCS, std::string& ERRMES);

// Before a run that writes the SLC file computes anything: the count NUCS
// of the Auxiliary Table file on AXTUN, the part's coefficients 1 to NUCS,
// must be on the file and lie in 0 to the model's NUMCS. False after a
// " %% " message naming the file (ERRMES "E-NUCS not found", "E-NUCS
// outside the coefficient tables") or the read's own failure.
bool nucs_within_coefficients(int32_t AXTUN, int32_t NUMCS, std::string& ERRMES);

// Long name of the map of subset I, of small set SMALL and big set BIG.
std::string subset_map_longname(int32_t I, int32_t SMALL, int32_t BIG);

}  // namespace novek
