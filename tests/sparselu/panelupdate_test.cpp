// The update of a panel's rows by consecutive columns: both forms of the
// loop against a plain reading of its contract, bit for bit, for row counts
// that leave every tail of the 16-, 32- and 64-row blocks and for one to
// nineteen columns, the rows scattered over a longer vector whose other
// entries must stay as they were. And the run of a group's columns through
// their triangle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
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

// Bit for bit, any NaN matching any NaN.
bool same(const std::vector<float>& x, const std::vector<float>& y) {
  for (size_t i = 0; i < x.size(); ++i)
    if (!(std::isnan(x[i]) && std::isnan(y[i])) && std::memcmp(&x[i], &y[i], sizeof(float)) != 0)
      return false;
  return x.size() == y.size();
}

// Runs of 1 to 40 columns over 1 to 70 pivot rows (every tail of the
// 16-column steps and of the rows after them), about a third of the
// triangle's values missing, and some reciprocal pivots infinite, so that
// multipliers are infinite or NaN: a missing value must then leave its row
// as it is.
TEST(TriangleRun, BothFormsFollowTheContractWithMissingEntriesAndInfiniteMultipliers) {
  sparsetest::Rng rng(31);
  const float inf = std::numeric_limits<float>::infinity();
  for (int32_t n = 1; n <= 70; ++n)
    for (const int32_t count : {1, 2, 5, 15, 16, 17, 31, 32, 33, 40}) {
      if (count > n) continue;
      for (const bool overflow : {false, true}) {
        std::vector<std::vector<float>> vals(static_cast<size_t>(count));
        std::vector<std::vector<uint8_t>> has(static_cast<size_t>(count));
        std::vector<const float*> rows(static_cast<size_t>(count));
        std::vector<const uint8_t*> hasp(static_cast<size_t>(count));
        std::vector<float> recip(static_cast<size_t>(count)), y0(static_cast<size_t>(n));
        for (int32_t t = 0; t < count; ++t) {
          for (int32_t j = 0; j < n - t - 1; ++j) {
            const bool entry = rng.uniform() < 0.65;
            has[size_t(t)].push_back(entry);
            vals[size_t(t)].push_back(entry ? float(rng.uniform(-1.0, 1.0)) : 0.0f);
          }
          // Room so that an empty row still has an address.
          vals[size_t(t)].push_back(0.0f);
          has[size_t(t)].push_back(0);
          rows[size_t(t)] = vals[size_t(t)].data();
          hasp[size_t(t)] = has[size_t(t)].data();
          recip[size_t(t)] = overflow && rng.uniform() < 0.15 ? inf : float(rng.uniform(0.5, 2.0));
        }
        for (float& v : y0) v = rng.uniform() < 0.1 ? 0.0f : float(rng.uniform(-3.0, 3.0));
        std::vector<float> want = y0, wantMu(static_cast<size_t>(count));
        for (int32_t t = 0; t < count; ++t) {
          const float m = want[size_t(t)] * recip[size_t(t)];
          wantMu[size_t(t)] = m;
          want[size_t(t)] = 0.0f;
          for (int32_t j = 0; j < n - t - 1; ++j)
            if (std::isfinite(m) || has[size_t(t)][size_t(j)]) {
              const float prod = m * vals[size_t(t)][size_t(j)];
              want[size_t(t + 1 + j)] = want[size_t(t + 1 + j)] - prod;
            }
        }
        for (bool wide : {false, true}) {
          sparse::useWideKernels(wide);
          std::vector<float> y = y0, mu(static_cast<size_t>(count));
          sparse::triangleRun(y.data(), n, rows.data(), hasp.data(), recip.data(), mu.data(), count);
          EXPECT_TRUE(same(y, want)) << n << " rows, " << count << " columns, overflow " << overflow
                                     << ", wide " << wide;
          EXPECT_TRUE(same(mu, wantMu)) << n << " rows, " << count << " columns, overflow "
                                        << overflow << ", wide " << wide;
        }
        sparse::useWideKernels(true);
      }
    }
}

}  // namespace
}  // namespace novek
