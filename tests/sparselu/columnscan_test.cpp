// Two small loops of the analysis' column scans, both forms against a plain
// reading of their contracts on lengths that leave every tail of a 16-lane
// block: the offsets a column update did not meet (the rows that fill in),
// and a column's largest magnitude, which for numbers must be the one the
// BLAS search for the largest entry points at.
#include <gtest/gtest.h>

#include <cblas.h>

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

}  // namespace
}  // namespace novek
