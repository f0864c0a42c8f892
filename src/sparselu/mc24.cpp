/*
 * Gathers the largest row sum of L magnitudes and, in WK, the largest U magnitude of each column,
 * then puts the product of the two overall maxima in WK[0].
 */
#include "sparselu/mc24.h"

#include <algorithm>
#include <cmath>

#include "sparselu/index1.h"

namespace novek {

using sparse::V1;

void MC24A(int32_t N, const int32_t* ICN, const float* A, int64_t /*LICN*/, const int32_t* ILEN,
           const int32_t* LROWL, float* WK) {
  V1<const int32_t> icn(ICN), len(ILEN), lrowl(LROWL);
  V1<const float> a(A);
  V1<float> wk(WK);
  if (N < 1) return;
  for (int32_t j = 1; j <= N; ++j) wk(j) = 0.0f;
  float al = 0.0f, au = 0.0f;
  int64_t pos = 1;
  for (int32_t i = 1; i <= N; ++i) {
    const int64_t first = pos, last = pos + len(i) - 1;
    float rowsum = 0.0f;
    for (int64_t p = first; p < first + lrowl(i); ++p) rowsum += std::fabs(a(p));
    al = std::max(al, rowsum);
    // The extra 1 steps over the pivot: a row starting at 11 with 5 entries, 2 of them L, has its
    // U entries at 14 and 15.
    for (int64_t p = first + lrowl(i) + 1; p <= last; ++p) {
      const int32_t j = icn(p);
      wk(j) = std::max(wk(j), std::fabs(a(p)));
    }
    pos = last + 1;
  }
  for (int32_t j = 1; j <= N; ++j) au = std::max(au, wk(j));
  // Overwrites the maximum of column 1, so the loop above must have finished.
  wk(1) = al * au;
}

}  // namespace novek
