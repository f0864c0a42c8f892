// The Data Work file of the midpoint and Gragg methods: after the updates of
// every step but the last of a pass, the current values of each coefficient
// with a place on the file (DWKP > 0) are stored in its records, so that the
// update of the next step can read the values of the step just finished.
#pragma once

#include <cstdint>
#include <string>

#include "modeltables/tables.h"

namespace novek {

struct DwkFiles {
  bool DODATA = true;  // the data statements were carried out at this step
  int32_t BCVUN = 0, IWKUN = 0, KSUBIN = 1;
  int32_t DWKUN = 0;   // Data Work file (direct access)
  int32_t MMRDR = 200; // record-size parameter of direct-access files
  bool ECHO1 = false;
};

// Writes the Data Work file. When the data statements were skipped the
// values come from the BCV file (subinterval 1) or the Interval Work file
// (later), else from the coefficient arrays.
void SSWDWK(const DwkFiles& F, const ModelTables& T, std::string& ERRMES);
// The progress line and, when the data statements were skipped, the rewind
// of the file the values come from.
void KMWDWK(const DwkFiles& F, std::string& ERRMES);

}  // namespace novek
