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

// Pieces of the set part that the BCV file and the All Coefficient Values
// part share, each written on unit U: VRNO, SZUB, "SSZ ", SIST, STNM, STTP,
// SSMP, SSIO and SSMS (write_set_tables); SSLS and SSBS (write_subset_sets);
// RDTX and RDLN (write_read_tables, RDLNM of MMNRD entries). The caller adds
// its trace line on "E".
void write_set_tables(int32_t U, std::string& ERRMES);
void write_subset_sets(int32_t U, std::string& ERRMES);
void write_read_tables(int32_t U, const ModelTables& T, const std::vector<std::string>& RDLNM,
                       std::string& ERRMES);

// ---- sets and subsets of a run that starts from an existing BCV file --------

// The numbers of sets, subsets and subset-map entries on the BCV file; a
// file with fewer sets or subsets than the model (NUMST, NUMSS) is refused
// with "E-Incompatible BCV file".
void KMNTB1(int32_t BCVUN, int32_t NUMST, int32_t NUMSS, int32_t& NUMSTF, int32_t& NUMSSF, int32_t& NSSMPF,
            std::string& ERRMES);
// Checks the version, reads the set and subset tables and the subset maps
// into the tables of modules/stores.h (NUMSTF sets, RXINC5.NUMSS subsets,
// KMRUN.NSSMP map entries, all within the capacities), the size bounds of the
// file into ELAD, and checks every size, set number and map position read;
// NUMELF returns the number of element names of the known sets.
void KMRTB1(int32_t BCVUN, int32_t NUMSTF, bool ECHO1, int32_t& NUMELF, std::string& ERRMES);
// Reads the element names of the known sets into STEL, packed in set order,
// with their addresses in ELAD.
void KMRTB2(int32_t BCVUN, bool ECHO1, std::string& ERRMES);

// The whole rebuild in its calling order: KMNTB1, growth of the set, subset,
// subset-map and element tables (every column of the model's own sets and
// subsets kept, new rows with blank or zero entries), KMRTB1, the size bounds
// (KMSZUB), KMRTB2. Afterwards NUMST, NUMSS and NSSMP are those of the file
// and NSTEL counts at least the element names read.
void sets_from_bcv(int32_t BCVUN, bool ECHO1, std::string& ERRMES);

}  // namespace novek
