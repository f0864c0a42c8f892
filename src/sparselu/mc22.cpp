// Rows are moved by cycles over the positions they will occupy, so every
// entry moves once and no second copy of the matrix is needed.
#include "sparselu/mc22.h"

#include <cstdlib>

#include "sparselu/index1.h"

namespace novek {

using sparse::V1;

void MC22A(int32_t N, int32_t* ICN, float* A, int32_t NZ, int32_t* ILEN, const int32_t* IP,
           const int32_t* IQ, int32_t* IW, int32_t* IWZ) {
  if (NZ < 1 || N < 1) return;
  V1<int32_t> icn(ICN), len(ILEN), iw(IW), owner(IWZ);
  V1<const int32_t> ip(IP), iq(IQ);
  V1<float> a(A);
  // Old start of every row (first half of IW) and its length (second half).
  int32_t pos = 1;
  for (int32_t r = 1; r <= N; ++r) {
    iw(r) = pos;
    iw(N + r) = len(r);
    pos += len(r);
  }
  for (int32_t p = 1; p <= NZ; ++p) owner(p) = 0;
  // New lengths; the start of each old row becomes the shift it undergoes,
  // and every new position records the old row that will fill it.
  int32_t newStart = 1;
  for (int32_t i = 1; i <= N; ++i) {
    const int32_t r = std::abs(ip(i));
    const int32_t l = iw(N + r);
    len(i) = l;
    if (l == 0) continue;
    iw(r) -= newStart;
    for (int32_t p = newStart; p < newStart + l; ++p) owner(p) = r;
    newStart += l;
  }
  // Second half of IW: the inverse column permutation.
  for (int32_t j = 1; j <= N; ++j) iw(N + std::abs(iq(j))) = j;
  for (int32_t p = 1; p <= NZ; ++p) {
    int32_t r = owner(p);
    if (r == 0) continue;
    owner(p) = 0;
    if (iw(r) == 0) {
      icn(p) = iw(N + icn(p));
      continue;
    }
    const float vsave = a(p);
    const int32_t csave = icn(p);
    int32_t dest = p;
    for (int32_t step = 1; step <= NZ; ++step) {
      const int32_t src = dest + iw(r);
      if (src == p) break;
      a(dest) = a(src);
      icn(dest) = iw(N + icn(src));
      dest = src;
      r = owner(dest);
      owner(dest) = 0;
    }
    a(dest) = vsave;
    icn(dest) = iw(N + csave);
  }
}

}  // namespace novek
