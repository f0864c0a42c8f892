// Output of the sparse solvers' messages and listings through the program's
// own message routines, and the fixed-width number fields they use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <algorithm>

namespace novek::sparse {

// Writes one line on a listing unit; nothing when the unit is not positive.
// A failed write is not reported: the sparse routines report through their
// numeric statuses only.
void writeLine(int32_t unit, std::string_view line);

// One message to the terminal (and the LOG file by the LOG mode): a piece
// in which %t or %s takes the string and %i the integer.
void writeTerminal(std::string_view piece, std::string_view str, int32_t value,
                   std::string& ERRMES);

// A label followed by items, `perLine` items to a line (continuation lines
// indented under the first item).
void writeItems(int32_t unit, const std::string& label, const std::vector<std::string>& items,
                int perLine);

// The items of a listing: at print level 3 at most `limit` of them, all at
// level 4.
inline int64_t listed(int64_t count, int32_t level, int64_t limit = 10) {
  return level >= 4 ? count : std::min<int64_t>(count, limit);
}

// An integer right-aligned in `width` columns (wider when it needs more).
std::string fmtI(int64_t value, int width);

// A real in a compact exponent form, right-aligned in `width` columns.
std::string fmtR(double value, int width = 12);

}  // namespace novek::sparse
