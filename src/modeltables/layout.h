// Storage layout and memory sizing before the simulation, and the memory
// requirement reports.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "modeltables/tables.h"

namespace novek {

// Switches of the layout.
struct LayoutFlags {
  bool LAYOUT = true;     // the value store is laid out by CSPOS
  bool SUBMAP = true;     // subset maps built by NSSMP and SSMPST
  bool EQLAYOUT = false;  // DOEQ, closure statements or the Set/Variable Information file
  bool SIMUL = false;     // DOSIM or shock statements
  bool DOUD = false;      // updated data are written
  bool UPDSTORE = false;  // only the largest coefficient counts towards the update values
};

// Sizes the layout finds. Totals are 64-bit so that a large model's figures
// are exact.
struct LayoutSizes {
  int64_t REALTOT = 0, INTTOT = 0;      // coefficient value stores
  int64_t ROWS = 0, COLS = 0, MAXVAR = 0;
  int64_t TPUCM = 0, XSMRES = 0, SOLCOLS = 0, STEPROWS = 0;
  int64_t MAXRRD = 0, MAXIRD = 0, MAXDWK = 0;
};

// Size of coefficient k, variable v or equation e: the product of the
// current sizes of its argument sets (1 without arguments).
int64_t coefficient_size(const ModelTables& T, int32_t k);
int64_t variable_size(const ModelTables& T, int32_t v);
int64_t equation_size(const ModelTables& T, int32_t e);

// Number of Data Work records that coefficient K needs.
int32_t KMCSMR(int32_t K, const ModelTables& T, std::string& ERRMES);

void KMAPR1(std::string_view KIND, const LayoutFlags& F, LayoutSizes& Z, ModelTables& T, std::string& ERRMES);
void KMAPR2(std::string_view KIND, const LayoutFlags& F, LayoutSizes& Z, ModelTables& T, std::string& ERRMES);
// DBUG[96] nonzero: debug option 97 (store sizes on the terminal).
void KMAPR3(std::string_view KIND, const LayoutFlags& F, LayoutSizes& Z, ModelTables& T,
            std::span<const int32_t> DBUG, std::string& ERRMES);

// Memory of the coefficient and simulation-related arrays (bytes out).
void KMMEM1(std::string_view KIND, bool DOSIM, bool SHOCKS, std::string_view METHOD, bool DOEQ,
            const LayoutFlags& F, const LayoutSizes& Z, int32_t NSUBTO, int64_t& BYTES, std::string& ERRMES);

// Counts that size the model tables.
struct TableCounts {
  int64_t NCSMV = 0, NSTMT = 0, NCSRIG = 0, NSETS = 0, NSUBS = 0, NUMCS = 0, NCSTN = 0, NWRITE = 0;
  int64_t NUMRD = 0, NFILES = 0, NUMVC = 0, NVSTN = 0, NUMEQ = 0, NESTN = 0, NCVTP = 0, NBVTP = 0;
  int64_t CLOS1 = 412, CLOS2 = 533;
};
void KMMEM2(std::string_view KIND, bool DOEQ, bool DOSIM, const TableCounts& C, int64_t& BYTES, std::string& ERRMES);

}  // namespace novek
