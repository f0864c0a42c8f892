// The pivot choice of one sparse block is the same whether the analysis
// holds the active submatrix's values in its sparse areas all the way or
// moves them to a dense copy once the submatrix is dense enough: on small
// matrices of every shape, with ties, exact zeros of both signs, exact
// cancellations and the other search modes and controls, every output
// (row and column orders, the number of sparse columns, INFO, RINFO) is
// compared bit for bit with the analysis that never makes the copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sparselu/kernels.h"
#include "sparselu/ma50.h"
#include "sparselu/matgen.h"

namespace novek {
namespace {

// An m x n matrix held by columns, as the analysis takes it.
struct ByColumns {
  int32_t m = 0, n = 0;
  std::vector<float> a;
  std::vector<int32_t> irn, iq;  // iq: first position of each column (from 1)
};

// Values chosen to make ties and exact arithmetic likely: powers of two of
// either sign, some exact zeros of both signs.
float tieProneValue(sparsetest::Rng& r) {
  switch (r.range(0, 9)) {
    case 0:
      return 0.0f;
    case 1:
      return -0.0f;
    case 2:
    case 3:
      return float(r.sign());
    case 4:
    case 5:
      return float(r.sign() * std::ldexp(1.0, r.range(-3, 3)));
    default:
      return float(r.sign() * r.uniform(0.01, 4.0));
  }
}

// Random sparse m x n matrix with a few dense rows and columns, so that the
// active submatrix fills in, and a nonzero diagonal where there is one.
ByColumns randomMatrix(int32_t m, int32_t n, int32_t perCol, uint64_t seed) {
  sparsetest::Rng r(seed);
  ByColumns b;
  b.m = m;
  b.n = n;
  const int32_t denseRows = std::max(1, m / 25), denseCols = std::max(1, n / 25);
  std::vector<char> used(size_t(m) + 1);
  for (int32_t j = 1; j <= n; ++j) {
    b.iq.push_back(int32_t(b.a.size()) + 1);
    std::fill(used.begin(), used.end(), 0);
    auto put = [&](int32_t i, float v) {
      if (used[i]) return;
      used[i] = 1;
      b.a.push_back(v);
      b.irn.push_back(i);
    };
    if (j <= m) put(j, float(r.sign() * r.range(1, 4)));
    const int32_t cnt = j > n - denseCols ? m / 2 : r.range(1, perCol);
    for (int32_t k = 0; k < cnt; ++k) put(r.range(1, m), tieProneValue(r));
    for (int32_t i = 1; i <= denseRows; ++i)
      if (r.range(0, 2) == 0) put(m + 1 - i, tieProneValue(r));
  }
  return b;
}

ByColumns fromTriplets(const sparsetest::Triplets& t) {
  ByColumns b;
  b.m = b.n = t.n;
  std::vector<std::vector<std::pair<int32_t, float>>> cols(size_t(t.n) + 1);
  for (int32_t k = 0; k < t.ne(); ++k) cols[t.jcn[k]].push_back({t.irn[k], t.a[k]});
  for (int32_t j = 1; j <= t.n; ++j) {
    b.iq.push_back(int32_t(b.a.size()) + 1);
    for (const auto& [i, v] : cols[j]) {
      b.irn.push_back(i);
      b.a.push_back(v);
    }
  }
  return b;
}

struct Outcome {
  std::vector<int32_t> ip, iq, cprev;
  int32_t np = 0;
  int32_t info[7] = {};
  float rinfo = 0;
};

struct Controls {
  float cntl[4] = {0.5f, 0.1f, 0.0f, 0.0f};
  int32_t icntl[7] = {6, 6, 0, 3, 32, 0, 0};
};

// One analysis with LA = laFactor times the entries. Mode 2 gets the
// column order n, n-1, ..., 1 and row preferences by row number.
Outcome analyse(const ByColumns& b, const Controls& c, double laFactor) {
  const int32_t m = b.m, n = b.n, ne = int32_t(b.a.size());
  const int32_t la = std::max<int32_t>(ne, int32_t(laFactor * ne));
  std::vector<float> a(la, 0.0f);
  std::vector<int32_t> irn(la, 0), jcn(la, 0);
  std::copy(b.a.begin(), b.a.end(), a.begin());
  std::copy(b.irn.begin(), b.irn.end(), irn.begin());
  Outcome o;
  o.iq = b.iq;
  o.ip.assign(m, 0);
  std::vector<int32_t> chead(m), rcount(m), rprev(m), rnext(m), rmark(m), ifirst(std::max(m, n)),
      ccount(n), cnext(n);
  o.cprev.assign(n, 0);
  if (c.icntl[6] == 2) {
    for (int32_t i = 0; i < m; ++i) o.ip[i] = (i * 7) % m + 1;
    for (int32_t k = 0; k < n; ++k) ifirst[k] = n - k;
  }
  MA50A(m, n, ne, la, a.data(), irn.data(), jcn.data(), o.iq.data(), c.cntl, c.icntl, o.ip.data(),
        o.np, chead.data(), rcount.data(), rprev.data(), rnext.data(), rmark.data(),
        ifirst.data(), ccount.data(), o.cprev.data(), cnext.data(), o.info, o.rinfo);
  return o;
}

// The ways the analysis may hold and update its values.
struct Form {
  const char* name;
  bool wide;
  float denseFrom;  // > 1: never a dense copy
};
constexpr Form kReference{"sparse areas only", true, 2.0f};
constexpr Form kForms[] = {{"dense copy from the start", true, 0.0f},
                           {"dense copy from the start, plain loops", false, 0.0f},
                           {"dense copy from density 0.2", true, 0.2f},
                           {"sparse areas only, plain loops", false, 2.0f}};

struct FormGuard {
  explicit FormGuard(const Form& f) {
    sparse::useWideKernels(f.wide);
    sparse::useDenseActiveFrom(f.denseFrom);
  }
  ~FormGuard() {
    sparse::useWideKernels(true);
    sparse::useDenseActiveFrom(-1.0f);
  }
};

Outcome analyseAs(const Form& f, const ByColumns& b, const Controls& c, double laFactor) {
  const FormGuard guard(f);
  return analyse(b, c, laFactor);
}

void expectSame(const Outcome& want, const Outcome& got, const std::string& what) {
  for (int k = 0; k < 7; ++k) EXPECT_EQ(got.info[k], want.info[k]) << what << ": INFO(" << k + 1 << ")";
  uint32_t rw = 0, rg = 0;
  std::memcpy(&rw, &want.rinfo, 4);
  std::memcpy(&rg, &got.rinfo, 4);
  EXPECT_EQ(rg, rw) << what << ": RINFO " << got.rinfo << " against " << want.rinfo;
  if (want.info[0] < 0) return;  // the orders are not results then
  EXPECT_EQ(got.np, want.np) << what;
  EXPECT_EQ(got.ip, want.ip) << what << ": row positions";
  EXPECT_EQ(got.iq, want.iq) << what << ": column order";
  EXPECT_EQ(got.cprev, want.cprev) << what << ": column positions";
}

struct Case {
  const char* name;
  ByColumns matrix;
  Controls controls;
};

std::vector<Case> cases() {
  auto with = [](auto f) {
    Controls c;
    f(c);
    return c;
  };
  const ByColumns square = randomMatrix(90, 90, 4, 11);
  const ByColumns fill = fromTriplets(sparsetest::fillHeavyCge(400, 40, 12));
  return {
      {"square", square, Controls{}},
      {"square, full search", square, with([](Controls& c) { c.icntl[3] = 0; })},
      {"square, first column", square, with([](Controls& c) { c.icntl[3] = -1; })},
      {"square, u 1", square, with([](Controls& c) { c.cntl[1] = 1.0f; })},
      {"square, u 0", square, with([](Controls& c) { c.cntl[1] = 0.0f; })},
      {"square, u 0, full search", square, with([](Controls& c) {
         c.cntl[1] = 0.0f;
         c.icntl[3] = 0;
       })},
      {"square, small columns without pivot", square, with([](Controls& c) { c.cntl[3] = 0.6f; })},
      {"square, small columns without pivot, full search", square, with([](Controls& c) {
         c.cntl[3] = 0.6f;
         c.icntl[3] = 0;
       })},
      {"square, no switch", square, with([](Controls& c) { c.cntl[0] = 1.0f; })},
      {"square, last 12 columns deferred", square, with([](Controls& c) { c.icntl[5] = 12; })},
      {"square, diagonal pivots", square, with([](Controls& c) { c.icntl[6] = 1; })},
      {"square, diagonal pivots, full search", square, with([](Controls& c) {
         c.icntl[6] = 1;
         c.icntl[3] = 0;
       })},
      {"square, given order", square, with([](Controls& c) {
         c.icntl[6] = 2;
         c.icntl[3] = 1;
       })},
      {"tall", randomMatrix(120, 70, 4, 13), Controls{}},
      {"tall, full search", randomMatrix(120, 70, 4, 13), with([](Controls& c) { c.icntl[3] = 0; })},
      {"wide", randomMatrix(70, 120, 3, 14), Controls{}},
      {"wide, full search, deferred", randomMatrix(70, 120, 3, 14), with([](Controls& c) {
         c.icntl[3] = 0;
         c.icntl[5] = 20;
       })},
      {"fill-heavy", fill, Controls{}},
      {"fill-heavy, full search", fill, with([](Controls& c) { c.icntl[3] = 0; })},
      {"fill-heavy, no switch", fill, with([](Controls& c) { c.cntl[0] = 1.0f; })},
  };
}

TEST(Ma50aForms, DenseCopyGivesTheSameAnalysis) {
  for (const Case& c : cases()) {
    // Room to spare, and room tight enough for compressions.
    for (const double la : {6.0, 1.6}) {
      const Outcome want = analyseAs(kReference, c.matrix, c.controls, la);
      if (la > 2) {
        ASSERT_GE(want.info[0], 0) << c.name;
      }
      for (const Form& f : kForms)
        expectSame(want, analyseAs(f, c.matrix, c.controls, la),
                   std::string(c.name) + ", LA " + std::to_string(la) + ", " + f.name);
    }
  }
}

// A sparse n x n matrix with a nonzero diagonal and a few long columns of
// lengths from a fifth to three quarters of n, the longer ones further on.
ByColumns longColumns(int32_t n, uint64_t seed) {
  sparsetest::Rng r(seed);
  ByColumns b;
  b.m = b.n = n;
  std::vector<char> used(size_t(n) + 1);
  for (int32_t j = 1; j <= n; ++j) {
    b.iq.push_back(int32_t(b.a.size()) + 1);
    std::fill(used.begin(), used.end(), 0);
    auto put = [&](int32_t i, float v) {
      if (used[size_t(i)]) return;
      used[size_t(i)] = 1;
      b.a.push_back(v);
      b.irn.push_back(i);
    };
    put(j, float(r.sign() * r.range(2, 5)));
    const int32_t cnt = j % 97 == 0 ? n / 5 + (j / 97) * n / 25 : r.range(1, 3);
    for (int32_t k = 0; k < cnt; ++k) put(r.range(1, n), tieProneValue(r));
  }
  return b;
}

// Long columns keep row tables, at most so many at once; when all are in
// use a column much longer than the shortest holder takes its table over.
// However few tables there are, the analysis is the one without any.
TEST(Ma50aForms, ColumnTablesTakenOverGiveTheSameAnalysis) {
  struct TablesGuard {
    explicit TablesGuard(bool on, int32_t most) {
      sparse::useColumnTables(on);
      sparse::limitColumnTables(most);
    }
    ~TablesGuard() {
      sparse::useColumnTables(true);
      sparse::limitColumnTables(0);
    }
  };
  const Form sparseOnly{"sparse areas only", true, 2.0f};
  for (const uint64_t seed : {41u, 42u}) {
    const ByColumns b = longColumns(1500, seed);
    for (const int32_t search : {3, 0}) {
      Controls c;
      c.icntl[3] = search;
      Outcome want;
      {
        const TablesGuard g(false, 0);
        want = analyseAs(sparseOnly, b, c, 6.0);
      }
      ASSERT_GE(want.info[0], 0);
      for (const int32_t most : {1, 2, 0}) {
        const TablesGuard g(true, most);
        expectSame(want, analyseAs(sparseOnly, b, c, 6.0),
                   "seed " + std::to_string(seed) + ", search " + std::to_string(search) +
                       ", at most " + std::to_string(most) + " tables");
      }
    }
  }
}

TEST(Ma50aForms, StorageRunningOutTheSameWithADenseCopy) {
  // Too little room: INFO(1) = -3 with the requirement found so far, and the
  // compressions up to then, in every form.
  const ByColumns fill = fromTriplets(sparsetest::fillHeavyCge(400, 40, 12));
  int failures = 0;
  for (const double la : {1.05, 1.2, 1.4}) {
    const Outcome want = analyseAs(kReference, fill, Controls{}, la);
    failures += want.info[0] == -3;
    for (const Form& f : kForms)
      expectSame(want, analyseAs(f, fill, Controls{}, la),
                 "LA " + std::to_string(la) + ", " + f.name);
  }
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace novek
