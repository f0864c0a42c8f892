// Counting sort by cycles: every entry is moved once, straight to its place.
#include "sparselu/mc20.h"

#include <cstddef>
#include <vector>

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
  if (NENT < 1) {
    for (int32_t g = NKEY; g >= 2; --g) start(g) = start(g - 1);
    start(1) = 1;
    return;
  }
  // The cycles of the in-place sort are followed on the keys alone: taking
  // the entry out of the first position not yet filled leaves a hole there;
  // the entry in hand goes to the next free place of its group, whose entry
  // is taken out in turn, until the hole is filled. FROM(p) notes the entry
  // position p receives (-from; 0 marks the hole, a positive value the key
  // of an entry still in place). The values and carried indices then move
  // in one pass, in the order the cycles give.
  std::vector<int32_t> from(static_cast<std::size_t>(NENT));
  for (int32_t k = 1; k <= NENT; ++k) from[static_cast<std::size_t>(k - 1)] = key(k) + KOFFS;
  for (int32_t k = 1; k <= NENT; ++k) {
    int32_t g = from[static_cast<std::size_t>(k - 1)];
    if (g <= 0) continue;  // already filled
    from[static_cast<std::size_t>(k - 1)] = 0;
    int32_t cur = k;
    for (int32_t step = 1; step <= NENT; ++step) {
      const int32_t p = start(g);
      start(g) = p + 1;
      const int32_t gp = from[static_cast<std::size_t>(p - 1)];
      from[static_cast<std::size_t>(p - 1)] = -cur;
      if (gp <= 0) break;
      cur = p;
      g = gp;
    }
  }
  std::vector<float> av(static_cast<std::size_t>(NENT));
  std::vector<int32_t> cv(static_cast<std::size_t>(NENT));
  for (int32_t p = 1; p <= NENT; ++p) {
    const int32_t src = -from[static_cast<std::size_t>(p - 1)];
    const int32_t at = src >= 1 && src <= NENT ? src : p;
    av[static_cast<std::size_t>(p - 1)] = a(at);
    cv[static_cast<std::size_t>(p - 1)] = carry(at);
  }
  for (int32_t p = 1; p <= NENT; ++p) {
    a(p) = av[static_cast<std::size_t>(p - 1)];
    carry(p) = cv[static_cast<std::size_t>(p - 1)];
    key(p) = -KOFFS;
  }
  // Each start now points just past its group: shift them back by one group.
  for (int32_t g = NKEY; g >= 2; --g) start(g) = start(g - 1);
  start(1) = 1;
}

}  // namespace novek
