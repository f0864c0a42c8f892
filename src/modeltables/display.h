// One DISPLAY of a coefficient (or of a part of it) on the Display file:
// the page settings checked, the title, size and heading lines built, and
// the values laid out in pages of labelled two-dimensional tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "textdata/types.h"

namespace novek {

// What is displayed. Per argument i (index i - 1; only the first NDIM are
// meaningful): the declared extent D of the value arrays, the first
// position FIRST and the number NSHOW of positions shown (0 when the shown
// set is empty), the full size SIZE of the argument's set, the declared set
// ARGSET, the set actually shown SHOWST (a subset or the set itself) and a
// fixed element ELSEL (0 for none). Every argument beyond NDIM has extent,
// first position and count 1.
struct DisplayArray {
  char DTYPE = 'r';  // 'r' real, 'i' integer
  std::span<const float> RVAL;
  std::span<const int32_t> IVAL;
  std::string CNAME = std::string(12, ' ');
  int32_t NDIM = 0;
  Dim7 D{1, 1, 1, 1, 1, 1, 1}, FIRST{1, 1, 1, 1, 1, 1, 1}, NSHOW{1, 1, 1, 1, 1, 1, 1},
      SIZE{1, 1, 1, 1, 1, 1, 1};
  Dim7 ARGSET{0, 0, 0, 0, 0, 0, 0}, SHOWST{0, 0, 0, 0, 0, 0, 0}, ELSEL{0, 0, 0, 0, 0, 0, 0};
};

// The page settings of the Display file and its position, carried from one
// display to the next. NEWPG nonzero: every display starts on a new page
// with its own numbering, heading and footer. NOIDEN nonzero: runs of
// identical rows are printed in full. ROWS1D nonzero: a one-dimensional
// array is shown as a row, zero: as a column. DSPWID must lie in 70..200
// and DSPLPG be at least 20; DSPDEC is forced into 0..10.
struct DisplayPages {
  int32_t NEWPG = 0, NOIDEN = 0, ROWS1D = 1;
  int32_t PAGE = 0, LINE = 0;
  int32_t DSPWID = 80, DSPLPG = 58, DSPDEC = 4;
};

// The work arrays the tables are copied into, with their capacities and the
// names the capacity check reports ("DWA" and "DIWA").
struct DisplayWork {
  int32_t WKFLAG = 1;
  int64_t DRWORK = 0;
  std::string RWNAME = "DWA";
  std::span<float> RWORK;
  int64_t DIWORK = 0;
  std::string IWNAME = "DIWA";
  std::span<int32_t> IWORK;
};

// Displays X on the Display file IUNIT. CALLER is the program-kind code
// ("km"); SETS names the sets and elements; the non-blank lines of TEXT
// (80 characters each, at most two of them) are shown below the size line.
// In continuous mode PAGE and LINE are taken back from the printer; an
// empty shown set prints the headings and a notice instead of the values.
void KMDSP(std::string_view CALLER, int32_t IUNIT, const DisplayArray& X, const SetTables& SETS,
           std::span<const std::string> TEXT, DisplayPages& P, const DisplayWork& W,
           std::string& ERRMES);

}  // namespace novek
