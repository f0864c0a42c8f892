// The soundness check of stored factors: the factors of sparse matrices
// of every block kind pass it, and factors with one integer of KEEP or IRN
// changed either fail it or still solve (and refactorise) without reading
// or writing out of bounds; the MA28 factors likewise.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "sparselu/ma28.h"
#include "sparselu/ma48.h"
#include "sparselu/ma48run.h"
#include "sparselu/matgen.h"

namespace novek {
namespace {

using sparsetest::Ma48Run;
using sparsetest::Triplets;

// Matrices with triangular blocks, sparse blocks and full parts.
std::vector<Triplets> matrices() {
  return {sparsetest::cgeLike(120, 3, 7, 5), sparsetest::plantedBlocks(150, 12, 4, 6),
          sparsetest::diagDominant(60, 5, 7), sparsetest::fillHeavyCge(140, 40, 8)};
}

int64_t keep_length(const Ma48Run& r) { return 6 * int64_t(r.n) + 2 + 3 * int64_t(r.keep[size_t(6 * r.n + 4)]); }

TEST(FactorCheck, FactorsOfEveryKindOfMatrixAreSound) {
  for (const Triplets& t : matrices()) {
    Ma48Run r(t);
    ASSERT_EQ(r.analyseFactorise(), 0);
    std::string why;
    EXPECT_TRUE(MA48FactorsSound(r.n, r.info[3], r.irn.data(), keep_length(r), r.keep.data(), true, r.ne,
                                 r.jcn.data(), why))
        << why;
    // KEEP shorter than its blocks need, or factors cut short.
    EXPECT_FALSE(MA48FactorsSound(r.n, r.info[3], r.irn.data(), keep_length(r) - 1, r.keep.data(), true, r.ne,
                                  r.jcn.data(), why));
    const int32_t ns = r.keep[size_t(6 * r.n + 1)] - 1;
    if (r.info[3] > ns + 2) {
      EXPECT_FALSE(MA48FactorsSound(r.n, ns + 1, r.irn.data(), keep_length(r), r.keep.data(), true, r.ne,
                                    r.jcn.data(), why));
    }
    // An analysis alone is sound without its factors.
    Ma48Run a(t);
    ASSERT_EQ(a.analyse(), 0);
    EXPECT_TRUE(MA48FactorsSound(a.n, a.keep[size_t(6 * a.n + 1)] - 1, a.irn.data(), keep_length(a),
                                 a.keep.data(), false, a.ne, a.jcn.data(), why))
        << why;
  }
}

// One integer of KEEP or IRN changed: sound factors are used as a file
// would bring them back, by a solve with refinement and a refactorisation
// with the same pivots; the sanitizers catch any access out of bounds.
TEST(FactorCheck, ChangedFactorsThatPassAreSafeToUse) {
  std::mt19937 rng(12);
  int passed = 0, failed = 0;
  for (const Triplets& t : matrices()) {
    Ma48Run clean(t);
    ASSERT_EQ(clean.analyseFactorise(), 0);
    const int32_t n = clean.n;
    const int64_t nkeep = keep_length(clean);
    const int64_t l = clean.info[3];
    for (int k = 0; k < 300; ++k) {
      Ma48Run r(t);
      r.la = clean.la;
      r.resize();
      r.a = clean.a;
      r.irn = clean.irn;
      r.jcn = clean.jcn;
      r.keep = clean.keep;
      const bool in_keep = k % 2 == 0;
      int32_t& v = in_keep ? r.keep[size_t(rng() % nkeep)] : r.irn[size_t(rng() % l)];
      const int32_t old = v;
      switch (k % 3) {
        case 0: v = old + (rng() % 2 == 0 ? 1 : -1); break;
        case 1: v = int32_t(rng() % uint32_t(n + 3)) - 1; break;
        default: v = old ^ int32_t(1u << (rng() % 31)); break;
      }
      std::string why;
      if (!MA48FactorsSound(n, l, r.irn.data(), nkeep, r.keep.data(), true, r.ne, r.jcn.data(), why)) {
        ++failed;
        continue;
      }
      ++passed;
      std::vector<float> b(size_t(n), 1.0f);
      r.solve(b, 2);
      r.factorise(2, t.a);
    }
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(passed, 0);
}

TEST(FactorCheck, Ma28FactorsPassAndDamagedOnesFail) {
  const Triplets t = sparsetest::cgeLike(120, 3, 7, 9);
  const int32_t n = t.n;
  const int32_t licn = 40 * t.ne(), lirn = 40 * t.ne();
  std::vector<float> a(static_cast<size_t>(licn));
  std::vector<int32_t> irn(static_cast<size_t>(lirn)), icn(static_cast<size_t>(licn)),
      ikeep(5 * static_cast<size_t>(n)), iw(8 * static_cast<size_t>(n));
  std::vector<float> w(static_cast<size_t>(n));
  std::copy(t.a.begin(), t.a.end(), a.begin());
  std::copy(t.irn.begin(), t.irn.end(), irn.begin());
  std::copy(t.jcn.begin(), t.jcn.end(), icn.begin());
  int32_t iflag = 0;
  std::string e;
  MA28AX(n, t.ne(), a, licn, irn, lirn, icn, 0.1f, ikeep, iw, w, iflag, e);
  ASSERT_EQ(iflag, 0) << e;
  const int32_t first = MA28P.IPART[0], last = MA28P.IPART[1];
  EXPECT_TRUE(MA28FactorsSound(n, first, last, icn.data(), ikeep.data()));
  struct {
    const char* what;
    size_t at;
    bool in_icn;
    int32_t value;
  } cases[] = {{"column out of range", size_t(last / 2), true, n + 1},
               {"column zero", size_t(first - 1), true, 0},
               {"row length", 3, false, -1},
               {"lengths not adding up", 0, false, 1 << 20},
               {"row permutation repeated", size_t(n + 1), false, ikeep[size_t(n)]},
               {"column permutation out of range", size_t(2 * n + 4), false, -(n + 1)},
               {"L length beyond its row", size_t(3 * n + 2), false, 1 << 20}};
  for (const auto& c : cases) {
    std::vector<int32_t> i2 = icn, k2 = ikeep;
    (c.in_icn ? i2 : k2)[c.at] = c.value;
    EXPECT_FALSE(MA28FactorsSound(n, first, last, i2.data(), k2.data())) << c.what;
  }
  EXPECT_FALSE(MA28FactorsSound(n, 0, last, icn.data(), ikeep.data()));
  EXPECT_FALSE(MA28FactorsSound(n, first, last - 1, icn.data(), ikeep.data()));
}

}  // namespace
}  // namespace novek
