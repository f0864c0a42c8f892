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

// Copies of a small pattern down the diagonal, copy b's columns shifted by
// b*n: each search stays inside its copy and meets the copies in order, so
// the matching and the work left behind are the small one's, shifted.
Pattern replicated(const std::vector<std::vector<int32_t>>& rows, int32_t copies) {
  std::vector<std::vector<int32_t>> all;
  const int32_t n = int32_t(rows.size());
  for (int32_t b = 0; b < copies; ++b)
    for (const auto& r : rows) {
      all.emplace_back();
      for (int32_t c : r) all.back().push_back(c + b * n);
    }
  return Pattern(all);
}

// The work sections after a call on the pattern (PR, ARP, CV, OUT), with IW
// set to zero first.
std::vector<int32_t> transversalWork(const Pattern& p, Match& m) {
  m.imatch.assign(p.n(), -7);
  std::vector<int32_t> iw(4 * p.n(), 0);
  MC21A(p.n(), p.icn.data(), int64_t(p.icn.size()), p.ipos.data(), p.ilen.data(),
        m.imatch.data(), m.ndiag, iw.data());
  return iw;
}

TEST(Transversal, LargePatternMatchesItsSmallCopies) {
  // Hand-worked patterns (matchings as in Transversal.Cases) and a random
  // one with long augmenting paths and failed searches, each repeated so
  // the order is past the point where the search packs its arrays.
  struct Case {
    const char* name;
    std::vector<std::vector<int32_t>> rows;
    std::vector<int32_t> imatch;  // empty: take the small pattern's
  };
  std::vector<std::vector<int32_t>> random(60);
  uint32_t seed = 12345;
  for (int32_t i = 0; i < 60; ++i) {
    const int32_t len = i % 7 == 3 ? 0 : 1 + int32_t((seed = seed * 1103515245u + 12345u) >> 16) % 4;
    for (int32_t k = 0; k < len; ++k)
      random[i].push_back(1 + int32_t((seed = seed * 1103515245u + 12345u) >> 16) % 60);
  }
  // The same with a full matching hidden at the end of each row.
  std::vector<std::vector<int32_t>> full = random;
  for (int32_t i = 0; i < 60; ++i) full[i].push_back(1 + (i * 7) % 60);
  const std::vector<Case> cases = {
      {"augmenting path", {{1, 2}, {1}}, {2, 1}},
      {"cycle", {{2}, {3}, {1}}, {3, 1, 2}},
      {"duplicates", {{2, 2, 1}, {2, 2}}, {1, 2}},
      {"empty row", {{1, 2}, {}, {2, 3}}, {1, 3, 2}},
      {"two equal rows", {{1}, {1}}, {1, 2}},
      // Row 3's search fails on columns 1 and 2; row 5's passes them by.
      {"failed searches", {{1, 2}, {1, 2}, {2, 1}, {1, 2, 3}, {3, 1}}, {1, 2, 4, 3, 5}},
      {"random", random, {}},
      {"random with a full matching", full, {}},
  };
  for (const auto& c : cases) {
    const int32_t n = int32_t(c.rows.size());
    const int32_t copies = 5000 / n + 1;
    Match small;
    const std::vector<int32_t> w = transversalWork(Pattern(c.rows), small);
    if (!c.imatch.empty()) {
      ASSERT_EQ(small.imatch, c.imatch) << c.name;
    }
    Match big;
    const std::vector<int32_t> bw = transversalWork(replicated(c.rows, copies), big);
    const int64_t N = int64_t(n) * copies;
    EXPECT_EQ(big.ndiag, small.ndiag * copies) << c.name;
    const bool whole = small.ndiag == n;
    for (int32_t b = 0; b < copies; ++b)
      for (int32_t i = 0; i < n; ++i) {
        const int64_t at = int64_t(b) * n + i;
        ASSERT_EQ(big.imatch[at], small.imatch[i] + b * n) << c.name << " column " << at + 1;
        // PR and CV hold row numbers (or a negative mark, or 0 where never
        // set); ARP and OUT hold counts.
        const auto shift = [&](int32_t v) { return v > 0 ? v + b * n : v; };
        ASSERT_EQ(bw[at], shift(w[i])) << c.name << " PR " << at + 1;
        ASSERT_EQ(bw[2 * N + at], shift(w[2 * n + i])) << c.name << " CV " << at + 1;
        if (!whole) continue;  // completion reuses ARP and OUT for the whole order
        ASSERT_EQ(bw[N + at], w[n + i]) << c.name << " ARP " << at + 1;
        ASSERT_EQ(bw[3 * N + at], w[3 * n + i]) << c.name << " OUT " << at + 1;
      }
  }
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
