// Small loops of the analysis' column scans, every form against a plain
// reading of their contracts on lengths that leave every tail of a 16- and
// 8-lane block: the offsets a column update did not meet (the rows that
// fill in), a column's largest magnitude, which for numbers must be the one
// the BLAS search for the largest entry points at, the first match of a
// value, and the update of a column by the marked rows of a pivot column.
#include <gtest/gtest.h>

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "sparselu/kernels.h"
#include "sparselu/matgen.h"

namespace novek {
namespace {

TEST(ColumnScanKernels, OffsetsNotStampedComeInIncreasingOrder) {
  sparsetest::Rng rng(17);
  for (int32_t n = 0; n <= 70; ++n) {
    for (int trial = 0; trial < 6; ++trial) {
      const int32_t s = rng.range(1, 1000);
      // Stamp 0 (never stamped), the current one, and the ones just before
      // and after it.
      std::vector<int32_t> stamp(size_t(n) + 20, s);
      for (int32_t k = 1; k <= n; ++k) {
        const int32_t kind = rng.range(0, 3);
        stamp[k] = kind == 0 ? 0 : (kind == 1 ? s - 1 : (kind == 2 ? s + 1 : s));
      }
      if (trial == 0)
        for (int32_t k = 1; k <= n; ++k) stamp[k] = s;  // none missing
      std::vector<int32_t> want;
      for (int32_t k = 1; k <= n; ++k)
        if (stamp[k] != s) want.push_back(k);
      for (bool wide : {false, true}) {
        sparse::useWideKernels(wide);
        std::vector<int32_t> out(size_t(n) + 16, -5);
        const int32_t m = sparse::unstamped(stamp.data(), n, s, out.data());
        out.resize(size_t(m));
        EXPECT_EQ(out, want) << n << " " << wide;
      }
      sparse::useWideKernels(true);
    }
  }
}

bool sameBits(float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }

TEST(ColumnScanKernels, LargestMagnitudeIsTheOneTheBlasSearchFinds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  sparsetest::Rng rng(23);
  for (int32_t n = 1; n <= 70; ++n) {
    for (int trial = 0; trial < 8; ++trial) {
      std::vector<float> v(static_cast<size_t>(n));
      for (auto& x : v) {
        // Few distinct magnitudes, so that ties of either sign are common.
        const int32_t kind = rng.range(0, 9);
        x = kind == 0 ? -0.0f : (kind == 1 ? 0.0f : float(rng.sign() * rng.range(1, 6) * 0.25));
      }
      if (trial == 1) v[size_t(rng.range(0, n - 1))] = -inf;
      const int32_t at = int32_t(cblas_isamax(n, v.data(), 1));
      const float blas = std::fabs(v[size_t(at)]);
      for (bool wide : {false, true}) {
        sparse::useWideKernels(wide);
        EXPECT_TRUE(sameBits(sparse::largestMagnitude(v.data(), n), blas)) << n << " " << wide;
      }
      // Values that are not numbers: the search starts from the first
      // value and moves on only to a strictly larger magnitude.
      std::vector<float> w = v;
      w[size_t(rng.range(0, n - 1))] = nan;
      float want = std::fabs(w[0]);
      for (int32_t t = 1; t < n; ++t)
        if (std::fabs(w[size_t(t)]) > want) want = std::fabs(w[size_t(t)]);
      for (bool wide : {false, true}) {
        sparse::useWideKernels(wide);
        const float got = sparse::largestMagnitude(w.data(), n);
        if (std::isnan(w[0]))
          EXPECT_TRUE(std::isnan(got)) << n << " " << wide;
        else
          EXPECT_TRUE(sameBits(got, want)) << n << " " << wide << " " << got << " " << want;
      }
      sparse::useWideKernels(true);
    }
  }
}


TEST(ColumnScanKernels, FirstEqualFindsTheFirstMatchOrTheLength) {
  sparsetest::Rng rng(29);
  for (int32_t n = 0; n <= 140; ++n) {
    for (int trial = 0; trial < 6; ++trial) {
      // Few distinct values, so that a value is often met more than once.
      std::vector<int32_t> v(size_t(n) + 1);
      for (int32_t t = 0; t < n; ++t) v[size_t(t)] = rng.range(1, trial < 3 ? 4 : 400);
      const int32_t x = rng.range(1, 8);
      int32_t want = n;
      for (int32_t t = n - 1; t >= 0; --t)
        if (v[size_t(t)] == x) want = t;
      for (bool wide : {false, true}) {
        sparse::useWideKernels(wide);
        EXPECT_EQ(sparse::firstEqual(v.data(), n, x), want) << n << " " << wide;
      }
      sparse::useWideKernels(true);
    }
  }
}

// A column of cnt distinct rows (of m) updated by a pivot column whose
// nother rows other than the pivot are marked with their offsets 1 to
// nother: the entries of marked rows gain mult times the pivot column's
// value, the others keep their bits, the scan stops once all are met, and
// the marks met come in storage order.
TEST(ColumnScanKernels, MarkedRowsUpdateTheirEntriesAndComeInStorageOrder) {
  sparsetest::Rng rng(31);
  const int32_t m = 300;
  for (int32_t cnt : {0, 1, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 100, 250}) {
    for (int32_t nother : {1, 2, 3, 5, 8, 9, 12, 40}) {
      for (int trial = 0; trial < 4; ++trial) {
        // Rows of the column, then the marked rows: some from the column
        // (all of them when trial is 0), the rest from outside it.
        std::vector<int32_t> perm(static_cast<size_t>(m));
        for (int32_t i = 0; i < m; ++i) perm[size_t(i)] = i + 1;
        for (int32_t i = m - 1; i > 0; --i) std::swap(perm[size_t(i)], perm[size_t(rng.range(0, i))]);
        std::vector<int32_t> rows(perm.begin(), perm.begin() + cnt);
        const int32_t inCol = std::min(cnt, trial == 0 ? nother : rng.range(0, nother));
        std::vector<int32_t> marked;
        for (int32_t k = 0; k < inCol; ++k) marked.push_back(rows[size_t(rng.range(0, cnt - 1))]);
        std::sort(marked.begin(), marked.end());
        marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
        for (int32_t i = cnt; int32_t(marked.size()) < nother; ++i) marked.push_back(perm[size_t(i)]);
        for (int32_t i = nother - 1; i > 0; --i) std::swap(marked[size_t(i)], marked[size_t(rng.range(0, i))]);
        std::vector<int32_t> marks(static_cast<size_t>(m), 0);
        std::vector<float> byRow(static_cast<size_t>(m), 0.0f), vals(static_cast<size_t>(cnt));
        for (int32_t k = 0; k < nother; ++k) {
          marks[size_t(marked[size_t(k)] - 1)] = k + 1;
          byRow[size_t(marked[size_t(k)] - 1)] = float(rng.sign() * rng.range(1, 9)) * 0.375f;
        }
        for (auto& x : vals) x = rng.range(0, 5) == 0 ? -0.0f : float(rng.range(-9, 9)) * 0.125f;
        const float mult = -1.5f;
        std::vector<float> want = vals;
        std::vector<int32_t> wantMet;
        for (int32_t t = 0; t < cnt && int32_t(wantMet.size()) < nother; ++t) {
          const int32_t mk = marks[size_t(rows[size_t(t)] - 1)];
          if (mk == 0) continue;
          want[size_t(t)] = vals[size_t(t)] + mult * byRow[size_t(rows[size_t(t)] - 1)];
          wantMet.push_back(mk);
        }
        for (bool wide : {false, true}) {
          sparse::useWideKernels(wide);
          std::vector<float> got = vals;
          std::vector<int32_t> met(size_t(nother) + 16, -1);
          const int32_t present = sparse::updateMarked(rows.data(), got.data(), cnt, marks.data(),
                                                       byRow.data(), mult, nother, met.data(),
                                                       marked.data());
          met.resize(size_t(present));
          EXPECT_EQ(met, wantMet) << cnt << " " << nother << " " << wide;
          for (int32_t t = 0; t < cnt; ++t)
            EXPECT_TRUE(sameBits(got[size_t(t)], want[size_t(t)])) << cnt << " " << nother << " " << t;
        }
        sparse::useWideKernels(true);
      }
    }
  }
}

}  // namespace
}  // namespace novek
