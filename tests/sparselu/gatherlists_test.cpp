// The gathering of the lists a storage compression moves: both forms of the
// loop against a plain reading of its contract, on arrays whose lengths
// leave every tail of a 16-lane block, with lists that take part (positive
// start, nonzero length), have no start or are empty, and starts up to the
// largest 32-bit position.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sparselu/kernels.h"
#include "sparselu/matgen.h"

namespace novek {
namespace {

TEST(GatherLists, BothFormsTakeExactlyTheListsWithAStartAndEntriesInOrder) {
  sparsetest::Rng rng(91);
  for (int32_t n = 0; n <= 70; ++n) {
    for (int trial = 0; trial < 6; ++trial) {
      std::vector<int32_t> start(n), count(n);
      for (int32_t j = 0; j < n; ++j) {
        const int32_t kind = rng.range(0, 4);
        start[j] = kind == 0 ? -rng.range(0, 50)
                             : (kind == 1 ? INT32_MAX - rng.range(0, 9) : rng.range(1, 1 << 30));
        count[j] = rng.range(0, 3) == 0 ? 0 : rng.range(1, 1 << 20);
      }
      std::vector<int64_t> wantKey, wantLen;
      for (int32_t j = 0; j < n; ++j)
        if (start[j] > 0 && count[j] != 0) {
          wantKey.push_back(int64_t(start[j]) * (int64_t(1) << 32) + j);
          wantLen.push_back(count[j]);
        }
      for (bool wide : {false, true}) {
        sparse::useWideKernels(wide);
        std::vector<int64_t> key(n + 8, -7), len(n + 8, -7);
        const int64_t m =
            sparse::gatherLists(start.data(), count.data(), n, key.data(), len.data());
        ASSERT_EQ(m, int64_t(wantKey.size())) << n << " " << wide;
        key.resize(m);
        len.resize(m);
        EXPECT_EQ(key, wantKey) << n << " " << wide;
        EXPECT_EQ(len, wantLen) << n << " " << wide;
      }
      sparse::useWideKernels(true);
    }
  }
}

}  // namespace
}  // namespace novek
