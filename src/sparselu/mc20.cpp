// Counting sort by cycles: every entry is moved once, straight to its place.
#include "sparselu/mc20.h"

#include "sparselu/index1.h"

namespace novek {

using sparse::V1;

void MC20A(int32_t NKEY, int32_t NENT, float* A, int32_t* ICARRY, int32_t* KSTART,
           int32_t* ISKEY, int32_t KOFFS) {
  V1<float> a(A);
  V1<int32_t> carry(ICARRY), start(KSTART), key(ISKEY);
  if (NKEY < 1) return;
  for (int32_t g = 1; g <= NKEY; ++g) start(g) = 0;
  for (int32_t k = 1; k <= NENT; ++k) ++start(key(k) + KOFFS);
  // Counts become start positions.
  int32_t next = 1;
  for (int32_t g = 1; g <= NKEY; ++g) {
    const int32_t cnt = start(g);
    start(g) = next;
    next += cnt;
  }
  for (int32_t k = 1; k <= NENT; ++k) {
    int32_t g = key(k) + KOFFS;
    if (g == 0) continue;  // already in place
    float v = a(k);
    int32_t c = carry(k);
    key(k) = -KOFFS;
    // Follow the cycle until it comes back to the slot that was emptied.
    for (int32_t step = 1; step <= NENT; ++step) {
      const int32_t p = start(g);
      start(g) = p + 1;
      const int32_t gp = key(p) + KOFFS;
      const float vp = a(p);
      const int32_t cp = carry(p);
      a(p) = v;
      carry(p) = c;
      if (gp == 0) break;
      key(p) = -KOFFS;
      v = vp;
      c = cp;
      g = gp;
    }
  }
  // Each start now points just past its group: shift them back by one group.
  for (int32_t g = NKEY; g >= 2; --g) start(g) = start(g - 1);
  start(1) = 1;
}

}  // namespace novek
