// The BCV (Base Coefficient Values) file and the Interval Work file: the set
// and subset tables, subset maps, set elements and per-READ tables, then one
// array per coefficient that the updates need. The file of the current
// subinterval is written after the equations of step 1 and read back after
// the solve of a step whose data statements were skipped. Also the frame the
// coefficient-value files share: the extents of a coefficient from its
// argument sets and the headers of the per-coefficient arrays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/headerarray/realarrays.h"
#include "modeltables/tables.h"

namespace novek {

// The extents of one coefficient: per argument the current size SSZ and the
// size bound SZUB of its set, 1 beyond its arguments; need is the product of
// the bounds (the value-store entries it takes).
struct CoefExtents {
  Ext7 ext{1, 1, 1, 1, 1, 1, 1};
  Ext7 bound{1, 1, 1, 1, 1, 1, 1};
  int64_t need = 1;
};

// Extents of coefficient K whose argument sets follow position P of CSTN.
// Checks K, CNIN(K), the positions in CSTN and every argument set against
// the tables; on a fault a " %% " message and an "E" status (with the trace
// line of NAME).
void coefficient_extents(const ModelTables& T, int32_t K, int32_t P, CoefExtents& C, std::string_view NAME,
                         std::string& ERRMES);

// Header of coefficient K on the BCV, Interval Work and Data Work paths:
// the number right-justified in four characters ("  12").
std::string bcv_header(int32_t K);
// Header of coefficient K on the All Coefficient Values part: four digits
// with leading zeros ("0012").
std::string acv_header(int32_t K);

// Makes the real store hold at least NEED entries and the integer store
// allocated (REAL), or the other way round; the copy routines take both.
void make_value_stores(bool REAL, int64_t NEED, std::string_view NAME, std::string& ERRMES);

// The units and settings that travel with the coefficient-value files.
struct CvFiles {
  int32_t BCVUN = 0;   // BCV file
  int32_t IWKUN = 0;   // Interval Work file
  int32_t KSUBIN = 1;  // current subinterval
  bool ECHO1 = false;  // echo of the current step
  int32_t MMRLR = 8000, MMRLCH = 8000;  // record-size parameters
};

// ACT "w" writes, "r" reads the BCV file (subinterval 1) or the Interval
// Work file (later subintervals); CFHTP must be "b". RDLNM holds the long
// name of the array each READ took (MMNRD entries). The set tables come from
// the modules of modules/stores.h.
void SSRWCV(std::string_view ACT, std::string_view CFHTP, const CvFiles& F, ModelTables& T,
            std::vector<std::string>& RDLNM, std::string& ERRMES);
// The fixed part: checks, progress line, rewinds (and truncation on a
// write) and, in subinterval 1, the set part (write) or the per-READ tables
// (read).
void KMRWCV(std::string_view ACT, std::string_view CFHTP, const CvFiles& F, ModelTables& T,
            std::vector<std::string>& RDLNM, std::string& ERRMES);

// The version number the BCV file carries under VRNO.
inline constexpr int32_t kBcvVersion = 1;

}  // namespace novek
