// Maximum transversal and strong components on small patterns.
#include <gtest/gtest.h>

#include <vector>

#include "sparselu/btf.h"

namespace novek {
namespace {

// Row lists from a list of rows (1-based columns), packed with a gap between
// rows so the routines must follow IPOS.
struct Pattern {
  std::vector<int32_t> icn, ipos, ilen;
  explicit Pattern(const std::vector<std::vector<int32_t>>& rows) {
    for (const auto& r : rows) {
      icn.push_back(-99);  // gap
      ipos.push_back(int32_t(icn.size()) + 1);
      ilen.push_back(int32_t(r.size()));
      icn.insert(icn.end(), r.begin(), r.end());
    }
    icn.push_back(-99);
  }
  int32_t n() const { return int32_t(ipos.size()); }
};

struct Match {
  std::vector<int32_t> imatch;
  int32_t ndiag = -1;
};

Match transversal(const Pattern& p) {
  Match m;
  m.imatch.assign(p.n(), -7);
  std::vector<int32_t> iw(4 * p.n() + 1);
  MC21A(p.n(), p.icn.data(), int64_t(p.icn.size()), p.ipos.data(), p.ilen.data(),
        m.imatch.data(), m.ndiag, iw.data());
  return m;
}

struct Blocks {
  std::vector<int32_t> iorder, iblock;
  int32_t nblk = -1;
};

Blocks components(const Pattern& p) {
  Blocks b;
  b.iorder.assign(p.n(), 0);
  b.iblock.assign(p.n(), 0);
  std::vector<int32_t> iw(3 * p.n() + 1);
  MC13D(p.n(), p.icn.data(), int64_t(p.icn.size()), p.ipos.data(), p.ilen.data(),
        b.iorder.data(), b.iblock.data(), b.nblk, iw.data());
  return b;
}

TEST(Transversal, Cases) {
  struct Case {
    const char* name;
    std::vector<std::vector<int32_t>> rows;
    std::vector<int32_t> imatch;
    int32_t ndiag;
  };
  const std::vector<Case> cases = {
      {"dense increasing", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {1, 2, 3}, 3},
      {"two equal rows", {{1}, {1}}, {1, 2}, 1},
      {"empty row", {{1, 2}, {}, {2, 3}}, {1, 3, 2}, 2},
      {"augmenting path", {{1, 2}, {1}}, {2, 1}, 2},
      {"cycle", {{2}, {3}, {1}}, {3, 1, 2}, 3},
      {"duplicates", {{2, 2, 1}, {2, 2}}, {1, 2}, 2},
  };
  for (const auto& c : cases) {
    const Match m = transversal(Pattern(c.rows));
    EXPECT_EQ(m.ndiag, c.ndiag) << c.name;
    EXPECT_EQ(m.imatch, c.imatch) << c.name;
  }
}

TEST(Transversal, MatchedEntriesExistAndPermutationIsFull) {
  // A 6x6 pattern needing several augmenting paths.
  const Pattern p({{1, 2}, {1}, {2, 3, 4}, {3}, {4, 5, 6}, {5}});
  const Match m = transversal(p);
  EXPECT_EQ(m.ndiag, 6);
  std::vector<int> seen(7, 0);
  for (int32_t j = 1; j <= 6; ++j) {
    const int32_t row = m.imatch[j - 1];
    ASSERT_GE(row, 1);
    ASSERT_LE(row, 6);
    ++seen[row];
    bool has = false;
    for (int32_t k = 0; k < p.ilen[row - 1]; ++k)
      has = has || p.icn[p.ipos[row - 1] - 1 + k] == j;
    EXPECT_TRUE(has) << "column " << j;
  }
  for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(seen[i], 1);
}

TEST(Transversal, OrderZeroTouchesNothing) {
  const Pattern p({});
  int32_t ndiag = 5, nblk = 5;
  int32_t dummy = 42;
  MC21A(0, &dummy, 1, &dummy, &dummy, &dummy, ndiag, &dummy);
  MC13D(0, &dummy, 1, &dummy, &dummy, &dummy, &dummy, nblk, &dummy);
  EXPECT_EQ(ndiag, 0);
  EXPECT_EQ(nblk, 0);
  EXPECT_EQ(dummy, 42);
}

TEST(StrongComponents, Cases) {
  struct Case {
    const char* name;
    std::vector<std::vector<int32_t>> rows;
    std::vector<int32_t> iorder;
    int32_t nblk;
    std::vector<int32_t> starts;
  };
  const std::vector<Case> cases = {
      {"diagonal", {{1}, {2}, {3}}, {1, 2, 3}, 3, {1, 2, 3}},
      {"lower triangular", {{1}, {1, 2}, {1, 2, 3}}, {1, 2, 3}, 3, {1, 2, 3}},
      {"upper triangular", {{1, 2, 3}, {2, 3}, {3}}, {3, 2, 1}, 3, {1, 2, 3}},
      {"irreducible", {{1, 2}, {2, 3}, {1, 3}}, {3, 2, 1}, 1, {1}},
      {"duplicates and self loops", {{1, 1, 2, 2}, {2, 2}}, {2, 1}, 2, {1, 2}},
  };
  for (const auto& c : cases) {
    const Blocks b = components(Pattern(c.rows));
    EXPECT_EQ(b.nblk, c.nblk) << c.name;
    EXPECT_EQ(b.iorder, c.iorder) << c.name;
    for (size_t k = 0; k < c.starts.size(); ++k) EXPECT_EQ(b.iblock[k], c.starts[k]) << c.name;
  }
}

TEST(StrongComponents, ResultIsBlockLowerTriangular) {
  // Two 2-cycles and a singleton, linked one way.
  const Pattern p({{1, 4}, {2, 5}, {3, 1}, {4, 1}, {5, 2, 3}});
  const Blocks b = components(p);
  ASSERT_EQ(b.nblk, 3);
  std::vector<int32_t> pos(6), blockOf(6);
  for (int32_t k = 1; k <= 5; ++k) pos[b.iorder[k - 1]] = k;
  for (int32_t blk = 1; blk <= b.nblk; ++blk) {
    const int32_t end = blk < b.nblk ? b.iblock[blk] - 1 : 5;
    for (int32_t k = b.iblock[blk - 1]; k <= end; ++k) blockOf[k] = blk;
  }
  for (int32_t i = 1; i <= 5; ++i)
    for (int32_t k = 0; k < p.ilen[i - 1]; ++k) {
      const int32_t j = p.icn[p.ipos[i - 1] - 1 + k];
      EXPECT_LE(blockOf[pos[j]], blockOf[pos[i]]) << "entry " << i << "," << j;
    }
}

}  // namespace
}  // namespace novek
