// Labelled printing of arrays on the Display file and other print files:
// the heading-line formatter, the printed 2-D table and the cutting of
// arrays of up to seven dimensions into such tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "textdata/types.h"

namespace novek {

// Writes lines first..last (1-based) of the heading-line block to the unit,
// with "%n" replaced by texts[n-1] (its first lengths[n-1] characters) and
// the groups %L( %L), %C( %C) and %R( %R) placed at the left, centre or
// right; at most width - 1 characters of a line are written.
void WRPARL(int32_t unit, std::span<const std::string> lines, int32_t first, int32_t last,
            std::span<const std::string> texts, int32_t count,
            std::span<const int32_t> lengths, int32_t width, std::string& ERRMES);

// A block of heading lines: its lines (the capacity is their number), how
// many are in use and the declared length of each line.
struct HeadingBlock {
  std::vector<std::string> lines;
  int32_t count = 0;
  int32_t linelen = 200;
};

// The page-state, totals-layout and number-format records and the rest of
// what travels with every printed table of a display.
struct PrintState {
  int32_t one = 1;
  // page length, page width, page number, page-break mode, lines used,
  // minimum rows kept together
  std::array<int32_t, 6> page{58, 80, 0, 0, 0, 9};
  // totals code, position shown for the first row and the first column, 1
  std::array<int32_t, 4> totals{1, 1, 1, 1};
  // minimum column width, decimals, 1 or 2, identical-row threshold, 0 or 1
  std::array<int32_t, 5> numfmt{9, 4, 1, 1, 1};
  HeadingBlock header, footer, table;
  int32_t unit = 0;
  std::string msgbuf;
  int32_t pause = 0;
  char answer = 'c';
  int32_t first = 1;  // the table heading block not yet printed
  int32_t K = 0;      // once-only lines of the table heading block
};

// One 2-D table: rows N1 from S1 and columns N2 from S2 of a D1 x D2 array
// (row index fastest), reals or integers.
struct Table2D {
  char DTYPE = 'r';
  std::span<const float> RA;
  std::span<const int32_t> IA;
  int32_t D1 = 1, D2 = 1, N1 = 1, N2 = 1, S1 = 1, S2 = 1;
  int32_t uselabels = 0;
  int32_t rowset = 0, colset = 0;
  int32_t rowdisp = 0, coldisp = 0;
  SetTables sets;
};
void WR2DMT(const Table2D& t, PrintState& ps, std::string& ERRMES);

// The row heading (17 columns) of the row with position number n.
void WR2DRS(std::string& field, int32_t n, int32_t rowset, int32_t rowdisp,
            int32_t uselabels, const SetTables& sets, std::string& ERRMES);

// One printed row: the heading and one cell of w columns and a blank per
// value (integers are held in 64 bits for the totals).
void WR2D1R(char DTYPE, int32_t unit, int32_t decimals, int32_t w, const std::string& heading,
            std::span<const float> rvals, std::span<const int64_t> ivals, int32_t n,
            std::string& ERRMES);

// An array of up to seven dimensions printed as 2-D submatrices.
struct Print7 {
  char DTYPE = 'r';
  std::span<const float> RA;
  std::span<const int32_t> IA;
  Dim7 D{1, 1, 1, 1, 1, 1, 1}, N{1, 1, 1, 1, 1, 1, 1}, S{1, 1, 1, 1, 1, 1, 1};
  int32_t M = 0;
  int32_t usewk = 0;
  int64_t rcap = 0;
  std::string rcapnm = "MMRWK";
  std::span<float> RWK;
  int64_t icap = 0;
  std::string icapnm = "MMIWK";
  std::span<int32_t> IWK;
  int32_t uselabels = 0;
  std::string name;
  Dim7 setno{0, 0, 0, 0, 0, 0, 0};
  Dim7 dispos{0, 0, 0, 0, 0, 0, 0};
  SetTables sets;
  int32_t orient = 0;
};
void WR7DMT(const Print7& p, PrintState& ps, std::string& ERRMES);

}  // namespace novek
