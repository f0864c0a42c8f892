// Edit forms of reals on text data files and in printed tables.
#pragma once

#include <string>

namespace novek {

// The edit form 1PG15.8E2: 15 columns, right-justified. Magnitudes from 0.1
// to below 1E8 (after rounding to 8 significant digits) in fixed point with
// 8 significant digits and 4 trailing blanks; zero as 0.0000000 in the same
// fixed form; anything else as d.ddddddddE+ee. Not-a-number and infinities
// are written as NaN, Infinity and -Infinity, right-justified.
std::string fmt_1pg15_8e2(float x);

// The cell of a printed table, w columns: fixed point with d decimals when
// -(10^p - 1)/10 < x < 10^p - 1 (p = w - d - 1), else the general form Gw.d
// (fixed with d significant digits and 4 trailing blanks for
// 0.1 <= |x| < 10^d, else 0.ddddE+ee); a field too narrow holds asterisks.
// With d = 0 the fixed form ends in a point.
std::string fmt_cell(float x, int w, int d);

}  // namespace novek
