// Free-format reads of the spreadsheet layouts.
#include "textdata/freeread.h"

#include <string>

#include "textdata/tdutil.h"

namespace novek {
namespace {

template <typename T>
int32_t free_read(int32_t unit, std::span<T> a, int64_t start, int64_t n,
                  int64_t stride) {
  // Counts values across lines. With n of 0 or less, no line is read and the result is 0.
  int64_t got = 0;
  std::string line;
  while (got < n) {
    int32_t st = 0;
    read_line(unit, line, st);
    // Values stored before a failure stay in the array.
    if (st != 0) return st < 0 ? -1 : 1;
    size_t i = 0;
    const size_t L = line.size();
    while (got < n) {
      while (i < L && (line[i] == ' ' || line[i] == ',' || line[i] == '\t')) ++i;
      // The line is used up; the outer loop fetches the next one if values are still due.
      if (i >= L) break;
      size_t j = i;
      while (j < L && line[j] != ' ' && line[j] != ',' && line[j] != '\t') ++j;
      std::string w = line.substr(i, j - i);
      i = j;
      T v{};
      bool ok;
      if constexpr (std::is_same_v<T, float>)
        ok = parse_real(w, v);
      else
        ok = parse_int(w, v);
      if (!ok) return 1;
      // Zero-based index of the element: start 3 and stride 2 give 2, 4, 6 for the first three
      // values. An index outside the span ends the read with 1 before anything is written there.
      int64_t at = start + got * stride - 1;
      if (at < 0 || at >= static_cast<int64_t>(a.size())) return 1;
      a[static_cast<size_t>(at)] = v;
      ++got;
    }
  }
  return 0;
}

}  // namespace

int32_t free_read_reals(int32_t unit, std::span<float> a, int64_t start, int64_t n,
                        int64_t stride) {
  return free_read<float>(unit, a, start, n, stride);
}
int32_t free_read_ints(int32_t unit, std::span<int32_t> a, int64_t start, int64_t n,
                       int64_t stride) {
  return free_read<int32_t>(unit, a, start, n, stride);
}

}  // namespace novek
