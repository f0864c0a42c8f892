// The free-format read of the spreadsheet layouts: values separated by
// commas or blanks, from the start of the next line over as many lines as
// needed (empty lines passed over); the rest of the last line is not read.
#pragma once

#include <cstdint>
#include <span>

namespace novek {

// n values into a[start + k*stride - 1], k = 0..n-1 (start 1-based).
// Returns 0 when read, -1 at an early end of the file, 1 on any other
// failure.
int32_t free_read_reals(int32_t unit, std::span<float> a, int64_t start, int64_t n,
                        int64_t stride);
int32_t free_read_ints(int32_t unit, std::span<int32_t> a, int64_t start, int64_t n,
                       int64_t stride);

}  // namespace novek
