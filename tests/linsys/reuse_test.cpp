// Pivot reuse between steps: a new left-hand side fitted into the stored
// structure (or refused, leaving it intact), the stored MA48 pivots loaded
// and refactorised, with the solution checked against an independent solver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/reuse.h"
#include "linsys/support.h"
#include "linsys/system_fixture.h"
#include "sparselu/ma48.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::trimmed;

// Unit number of the pivot file. Each open, direct record write and solver call below must use the
// same unit, since a later solve reads back what an earlier one left there.
constexpr int kPwk = 72;

// A store holding a left-hand side sorted by column, with room.
struct Lhs {
  int32_t n;
  std::vector<float> a;
  // The vectors are indexed from 0, but the rows, columns and positions stored in them count from
  // 1.
  std::vector<int32_t> irn, jcn, colptr, keep, iww;
  // Holds raw pointers into the vectors above, so those must keep their storage. set() writes in
  // place and never resizes them; a copied Lhs would still point into the original.
  ReuseArrays ra;
  Lhs(int32_t order, const std::vector<std::tuple<int32_t, int32_t, float>>& cols_rows, int32_t room)
      : n(order), a(static_cast<size_t>(room)), irn(static_cast<size_t>(room)), jcn(static_cast<size_t>(room)),
        colptr(static_cast<size_t>(order + 1)),
        keep(static_cast<size_t>(std::max<int64_t>(MA48KeepLength(order, order), 10 * order + 7))),
        iww(static_cast<size_t>(9 * order + 9)) {
    set(cols_rows);
    ra = ReuseArrays{n, room, room, room, a.data(), irn.data(), jcn.data(), colptr.data(),
                     static_cast<int32_t>(keep.size()), keep.data()};
  }
  int32_t nz = 0;
  // Takes (column, row, value) tuples, by value because it sorts them. Columns must lie in 1..n
  // and the count must not exceed the room, as neither is checked. Duplicates stay separate
  // neighbouring entries, and whatever lies beyond the new nz is left from before.
  void set(std::vector<std::tuple<int32_t, int32_t, float>> e) {
    std::sort(e.begin(), e.end());
    nz = static_cast<int32_t>(e.size());
    int32_t p = 0;
    for (int32_t j = 1; j <= n; ++j) {
      // Position of the column's first entry; an empty column gets the same start as the next one.
      // kFirst has 2, 1 and 2 entries in its columns, so colptr becomes 1, 3, 4 and, with the end
      // mark, 6.
      colptr[static_cast<size_t>(j - 1)] = p + 1;
      while (p < nz && std::get<0>(e[static_cast<size_t>(p)]) == j) {
        jcn[static_cast<size_t>(p)] = j;
        irn[static_cast<size_t>(p)] = std::get<1>(e[static_cast<size_t>(p)]);
        a[static_cast<size_t>(p)] = std::get<2>(e[static_cast<size_t>(p)]);
        ++p;
      }
    }
    colptr[static_cast<size_t>(n)] = nz + 1;
  }
};

struct ReuseTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    host::close_all_units();
    ASSERT_TRUE(test::open_work(kPwk, dir.file("run.pwk")));
  }
  // Runs before the members are destroyed, so the units are closed while dir still exists.
  void TearDown() override { host::close_all_units(); }
  novek::testing::TempDir dir;
};

// 3 x 3: columns 1 {1, 2}, 2 {2}, 3 {1, 3}.
const std::vector<std::tuple<int32_t, int32_t, float>> kFirst = {
    {1, 1, 4.0f}, {1, 2, 1.0f}, {2, 2, 3.0f}, {3, 1, 0.5f}, {3, 3, 2.0f}};

TEST_F(ReuseTest, NewLeftHandSidesFitTheStoredStructureOrAreRefusedIntact) {
  struct Case {
    const char* what;
    std::vector<std::tuple<int32_t, int32_t, float>> second;
    int32_t room;
    int32_t newpiv;
    const char* message;
    // Left empty for a refused case, which is compared with its own input instead.
    std::vector<float> values;  // the values at the stored positions when reused
  };
  // The stored order is (1,1), (1,2), (2,2), (3,1), (3,3) as column, row. A stored position
  // without a new entry gets 0, and duplicates add up: 5 + 1.5 = 6.5. An equal count is not
  // enough, since each entry must also find its row in its own column: row 1 is stored in columns
  // 1 and 3, which must not admit it in column 2. With room 10 even the identical structure of 5
  // entries is refused.
  const std::vector<Case> cases = {
      {"same structure", {{1, 1, 5.0f}, {1, 2, 6.0f}, {2, 2, 7.0f}, {3, 1, 8.0f}, {3, 3, 9.0f}},
       40, 0, "", {5, 6, 7, 8, 9}},
      {"one entry fewer", {{1, 1, 5.0f}, {2, 2, 7.0f}, {3, 1, 8.0f}, {3, 3, 9.0f}}, 40, 0, "",
       {5, 0, 7, 8, 9}},
      {"a duplicate is summed", {{1, 1, 5.0f}, {1, 1, 1.5f}, {2, 2, 7.0f}, {3, 3, 9.0f}}, 40, 0, "",
       {6.5f, 0, 7, 0, 9}},
      {"one entry more",
       {{1, 1, 5.0f}, {1, 2, 6.0f}, {2, 2, 7.0f}, {2, 3, 1.0f}, {3, 1, 8.0f}, {3, 3, 9.0f}}, 40, 1,
       "(Unable to reuse pivots - more LHS entries this time)", {}},
      {"an entry moved", {{1, 1, 5.0f}, {1, 3, 6.0f}, {2, 2, 7.0f}, {3, 1, 8.0f}, {3, 3, 9.0f}}, 40,
       1, "(Unable to reuse pivots - one entry in new position)", {}},
      {"a row only the column before holds",
       {{1, 1, 5.0f}, {1, 2, 6.0f}, {2, 1, 7.0f}, {3, 1, 8.0f}, {3, 3, 9.0f}}, 40, 1,
       "(Unable to reuse pivots - one entry in new position)", {}},
      {"store just too small", {{1, 1, 5.0f}, {1, 2, 6.0f}, {2, 2, 7.0f}, {3, 1, 8.0f}, {3, 3, 9.0f}},
       10, 1, "(Unable to reuse pivots - MMNZ too small)", {}},
  };
  for (const Case& c : cases) {
    host::close_all_units();
    ASSERT_TRUE(test::open_work(kPwk, dir.file(std::string(c.what) + ".pwk")));
    Lhs l(3, kFirst, c.room);
    ReuseState st;
    Kmsim3Flags f;
    // The -1 shows that KMSIM3 really sets newpiv. The entry count goes in as a copy because the
    // call may change it.
    int32_t lhsnz = l.nz, newpiv = -1;
    std::string e = errmes();
    KMSIM3(f, lhsnz, st, l.ra, kPwk, newpiv, e);  // solve 1 stores slot 1
    ASSERT_EQ(trimmed(e), "");
    EXPECT_EQ(newpiv, 1);
    EXPECT_EQ(st.LHTAG, "LH1 ");
    EXPECT_EQ(st.NE, 5);
    // The step solver writes the pivot block and the marker of slot 2 next.
    ASSERT_EQ(host::write_record(kPwk, {{"MA48", 4}}), 0);
    ASSERT_EQ(host::write_record(kPwk, {{"LH2 ", 4}}), 0);
    // Overwrites the arrays that l.ra points to, so the next call sees the new matrix without ra
    // being rebuilt.
    l.set(c.second);
    // Taken before the call, so that a refusal can be shown to have undone any change to values,
    // rows and column starts.
    const std::vector<float> a0(l.a.begin(), l.a.begin() + l.nz);
    const std::vector<int32_t> r0(l.irn.begin(), l.irn.begin() + l.nz), p0 = l.colptr;
    f.ISTEP = 2;
    lhsnz = l.nz;
    Capture cap;
    // newpiv still holds 1 from the first solve, so a reuse case passes only if this call sets it
    // to 0.
    KMSIM3(f, lhsnz, st, l.ra, kPwk, newpiv, e);
    std::string out = cap.text();
    ASSERT_EQ(trimmed(e), "") << c.what;
    EXPECT_EQ(newpiv, c.newpiv) << c.what;
    if (c.newpiv == 0) {
      // The count comes back as that of the stored structure, 5 even where only 4 entries went in.
      EXPECT_EQ(lhsnz, 5) << c.what;
      EXPECT_EQ(std::vector<float>(l.a.begin(), l.a.begin() + 5), c.values) << c.what;
      EXPECT_EQ(std::vector<int32_t>(l.irn.begin(), l.irn.begin() + 5),
                (std::vector<int32_t>{1, 2, 2, 1, 3}))
          << c.what;
      EXPECT_EQ(out, "") << c.what;
    } else {
      EXPECT_NE(out.find(c.message), std::string::npos) << c.what << out;
      EXPECT_EQ(std::vector<float>(l.a.begin(), l.a.begin() + l.nz), a0) << c.what;
      EXPECT_EQ(std::vector<int32_t>(l.irn.begin(), l.irn.begin() + l.nz), r0) << c.what;
      EXPECT_EQ(l.colptr, p0) << c.what;
      // After a refusal the state describes the new matrix in slot 2, while NE1 keeps the count of
      // the first: with one entry more, NE is 6 and NE1 is 5.
      EXPECT_EQ(st.LHTAG, "LH2 ");
      EXPECT_EQ(st.NE, l.nz);
      EXPECT_EQ(st.NE1, 5);
    }
  }
}

TEST_F(ReuseTest, StoredPivotsAreRefactorisedAndSolveLikeAnIndependentSolver) {
  const sparsetest::Triplets t = sparsetest::cgeLike(400, 3, 7, 77);
  std::vector<std::tuple<int32_t, int32_t, float>> e1;
  for (int32_t k = 0; k < t.ne(); ++k) e1.emplace_back(t.jcn[static_cast<size_t>(k)], t.irn[static_cast<size_t>(k)], t.a[static_cast<size_t>(k)]);
  const int32_t room = 40 * t.ne();
  Lhs l(t.n, e1, room);
  // Lives outside the loop, like l, because steps 2 and 3 depend on what step 1 recorded here and
  // on the file.
  ReuseState st;
  std::array<float, 5> cntl;
  std::array<int32_t, 9> icntl;
  std::array<int32_t, 12> info{};
  MA48I(cntl.data(), icntl.data());
  std::vector<float> w(static_cast<size_t>(4 * t.n));
  std::string e = errmes();
  for (int step = 1; step <= 3; ++step) {
    // Derived from t at each step, not from the previous step's matrix; the pattern has to stay
    // within the stored one for the pivots to be reused.
    sparsetest::Triplets ts = sparsetest::newValues(t, 0.2, 100 + step);
    std::vector<std::tuple<int32_t, int32_t, float>> es;
    for (int32_t k = 0; k < ts.ne(); ++k) es.emplace_back(ts.jcn[static_cast<size_t>(k)], ts.irn[static_cast<size_t>(k)], ts.a[static_cast<size_t>(k)]);
    l.set(es);
    Kmsim3Flags f;
    f.ISTEP = step;
    int32_t lhsnz = l.nz, newpiv = -1;
    KMSIM3(f, lhsnz, st, l.ra, kPwk, newpiv, e);
    ASSERT_EQ(trimmed(e), "");
    EXPECT_EQ(newpiv, step == 1 ? 1 : 0);
    Kmsim5Io io;
    io.ISTEP = step;
    io.CNTL = &cntl;
    io.ICNTL = &icntl;
    io.INFO = &info;
    io.IWW = l.iww.data();
    // Must come before MA48B, which needs a pivot sequence already in place in the arrays.
    KMSIM5(newpiv, lhsnz, 1, st, l.ra, kPwk, io, e);
    ASSERT_EQ(trimmed(e), "");
    float rinfo = 0;
    // Job 1 is the first factorisation with a new pivot sequence; job 2 is the fast one that keeps
    // the pivots and structure of an earlier job 1, here those loaded from the file.
    MA48B(t.n, t.n, lhsnz, newpiv == 0 ? 2 : 1, room, l.a.data(), l.irn.data(), l.jcn.data(),
          l.keep.data(), cntl.data(), icntl.data(), w.data(), l.iww.data(), info.data(), &rinfo);
    ASSERT_EQ(info[0], 0) << step;
    // Only step 1 gets here. The block is written after MA48B because it passes on info[3], and
    // the later steps load it.
    if (newpiv != 0) {
      write_ma48_block(kPwk, step, 1, info[3], lhsnz, false, false, nullptr, nullptr, st, l.ra, e);
      ASSERT_EQ(trimmed(e), "");
    }
    std::vector<float> b(static_cast<size_t>(t.n), 1.0f), x(static_cast<size_t>(t.n)), err(3);
    // Job 1 solves without iterative refinement, so an error in the reused factors is not hidden
    // by later corrections.
    MA48C(t.n, t.n, false, 1, room, l.a.data(), l.irn.data(), l.keep.data(), cntl.data(),
          icntl.data(), b.data(), x.data(), err.data(), w.data(), l.iww.data(), info.data());
    // Factorises ts rather than l, whose arrays hold the MA48 factors by now.
    sparsetest::Umfpack u(ts);
    ASSERT_TRUE(u.factor());
    const std::vector<double> ref = u.solve(std::vector<double>(static_cast<size_t>(t.n), 1.0));
    double d = 0, big = 0;
    for (int32_t i = 0; i < t.n; ++i) {
      d = std::max(d, std::fabs(x[static_cast<size_t>(i)] - ref[static_cast<size_t>(i)]));
      big = std::max(big, std::fabs(ref[static_cast<size_t>(i)]));
    }
    // The largest error is measured against the largest reference component, not row by row: if
    // that is 2, errors below 2e-4 pass. The bound allows for x being single precision.
    EXPECT_LT(d / big, 1e-4) << step;
  }
}

}  // namespace
}  // namespace novek
