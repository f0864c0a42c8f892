// The update of a panel's rows by consecutive columns: both forms of the
// loop against a plain reading of its contract, bit for bit, for row counts
// that leave every tail of the 16-, 32- and 64-row blocks and for one to
// nineteen columns, the rows scattered over a longer vector whose other
// entries must stay as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "sparselu/kernels.h"
#include "sparselu/matgen.h"

namespace novek {
namespace {

TEST(PanelUpdate, BothFormsGiveEachRowItsUpdatesInColumnOrder) {
  sparsetest::Rng rng(17);
  constexpr int32_t kLen = 400;
  for (int32_t nrows = 0; nrows <= 150; ++nrows) {
    for (const int32_t count : {1, 2, 3, 6, 8, 9, 16, 19}) {
      // Distinct rows in a shuffled order, a panel with a leading extent
      // longer than the row count.
      std::vector<int32_t> all(kLen);
      for (int32_t i = 0; i < kLen; ++i) all[i] = i;
      for (int32_t i = kLen - 1; i > 0; --i) std::swap(all[i], all[rng.range(0, i)]);
      const std::vector<int32_t> rows(all.begin(), all.begin() + nrows);
      const int64_t ld = nrows + 3;
      std::vector<float> panel(size_t(ld) * count), mu(count), w0(kLen);
      for (float& v : panel) v = float(rng.uniform(-2.0, 2.0));
      for (float& v : mu) v = float(rng.uniform(-3.0, 3.0));
      for (float& v : w0) v = float(rng.uniform(-5.0, 5.0));
      std::vector<float> want = w0;
      for (int32_t t = 0; t < count; ++t)
        for (int32_t i = 0; i < nrows; ++i) {
          const float prod = mu[t] * panel[size_t(t * ld + i)];
          want[rows[i]] = want[rows[i]] - prod;
        }
      for (bool wide : {false, true}) {
        sparse::useWideKernels(wide);
        std::vector<float> w = w0;
        sparse::panelUpdate(w.data(), rows.data(), nrows, panel.data(), ld, mu.data(), count);
        EXPECT_EQ(std::memcmp(w.data(), want.data(), sizeof(float) * kLen), 0)
            << nrows << " rows, " << count << " columns, wide " << wide;
      }
      sparse::useWideKernels(true);
    }
  }
}

}  // namespace
}  // namespace novek
