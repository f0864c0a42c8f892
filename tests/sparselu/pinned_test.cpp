// The default sparse solver's outputs pinned on fill-heavy and model-like
// matrices: digests of everything the analysis and the factorisations
// return (INFO, RINFO, KEEP, the stored pattern and entry map, the factors
// of every block and their pivot records) for a first factorisation, a
// refactorisation with the pivots kept and one with the pivot order of the
// stored factors, under the default and other controls. The digests were
// taken from the code as it stood when first written; the solutions from
// those same factors are checked here against an independent solver, so a
// digest stands for factors that solve the system, and any change in the
// way the routines work inside must leave every bit of their output as it
// was. The dense work goes through the test program's fixed-order BLAS
// routines (fixedblas.h), whose bits are the same on every processor; the
// library's own kernels round otherwise from one processor family to
// another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sparselu/factordigest.h"
#include "sparselu/fixedblas.h"
#include "sparselu/kernels.h"
#include "sparselu/ma48.h"
#include "sparselu/ma48run.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

namespace novek {
namespace {

using sparsetest::Ma48Run;
using sparsetest::Triplets;

using sparsetest::digestOf;

uint64_t checkedSolve(const std::string& what, const Triplets& t, Ma48Run& r, double resTol) {
  return sparsetest::checkedSolve(what, t, r, sparsetest::wave(t.n, std::cos, 0.21), resTol);
}

struct Pinned {
  const char* name;
  std::function<Triplets()> matrix;
  std::function<void(Ma48Run&)> controls;
  // Analysis; JOB 1; solve; JOB 2 on new values; solve; JOB 3 on those.
  uint64_t analysed, job1, x1, job2, x2, job3;
};

const Triplets& fill1200() {
  static const Triplets t = sparsetest::fillHeavyCge(1200, 100, 31);
  return t;
}

std::vector<Pinned> pinnedCases() {
  auto none = [](Ma48Run&) {};
  return {
      {"fill-1200", fill1200, none, 0x6db072004df095ee, 0x72b1be065f5bea0c, 0x3ca71fdc07f89d40,
       0x0a14628468e37764, 0x2f6911bd098fe1fa, 0x049ebb145e00d71a},
      {"fill-2500", [] { return sparsetest::fillHeavyCge(2500, 160, 32); }, none,
       0xc2cef6c7265f0a51, 0xcd812d881b9ff50b, 0xb9f71816742fddb5, 0x413a0ffb5a584aa1,
       0x3129d04b53c6a10c, 0x4e9184012373cd8b},
      {"fill-3000-small-regions", [] { return sparsetest::fillHeavyCge(3000, 40, 33); }, none,
       0x7013a4ad5afbe9c9, 0xaaf021af917107b1, 0x0660a2f77e3513e8, 0xd263f4ddd93f174a,
       0x0ccee8f2b619c848, 0xe8f7107ecc7ad0b4},
      {"cge-3000", [] { return sparsetest::cgeLike(3000, 10, 20, 34); }, none, 0xf6bc6f6d7c60e499,
       0x13fdbeddaf982437, 0x1c7ebecc8c0e1812, 0x9b4db3d689390cd3, 0x1971d5a83aae4893,
       0x4a02e81e9816dfa9},
      {"fill-1200 full search", fill1200, [](Ma48Run& r) { r.icntl[3] = 0; }, 0x66ceab1d135ef889,
       0x320a4fbb6d958968, 0x3495d62005411de1, 0x6e05058f41e63135, 0x945269dd2e69be1f,
       0x9d97baf0e5e65c1d},
      {"fill-1200 first column", fill1200, [](Ma48Run& r) { r.icntl[3] = -1; }, 0x70e63db814845a8c,
       0xfde32f76acccf715, 0x643da1c9aeb0617f, 0x111d02d087adfc58, 0xc306cf22f15214c6,
       0x7058084c1f616517},
      {"fill-1200 search 10 u 1", fill1200,
       [](Ma48Run& r) {
         r.icntl[3] = 10;
         r.cntl[1] = 1.0f;
       },
       0x9e8b9b32ebf437a2, 0x78642cce6cbe2dbb, 0x3b6abbed52bf8276, 0xb5df258e70f43542,
       0x311645b503a74d45, 0xe9401283820fa852},
      {"fill-1200 vector kernel", fill1200, [](Ma48Run& r) { r.icntl[4] = 0; }, 0x6db072004df095ee,
       0x142623b208014b94, 0x6eca235432314bd7, 0x1bf981f318b6238a, 0x30335e6d41d42f28,
       0x20878ab76bc91d6a},
      {"fill-1200 matrix-vector kernel", fill1200, [](Ma48Run& r) { r.icntl[4] = 1; },
       0x6db072004df095ee, 0x996cf6e91587a0d0, 0xaa46fa0331cba653, 0x5149f1619ec99b3e,
       0x5b84f2e9c275a2e7, 0xb1e6d0badd84fab3},
      {"fill-1200 blocks of 7", fill1200, [](Ma48Run& r) { r.icntl[4] = 7; }, 0x6db072004df095ee,
       0x6df0638b85ab3887, 0xf18ffc1a3c38bbbf, 0x91c2834575712581, 0x07aab28d5ca9552f,
       0x02494f6489b827c7},
      {"fill-1200 late switch", fill1200, [](Ma48Run& r) { r.cntl[0] = 1.0f; }, 0x39d1f227ca01b9fc,
       0x79a241ae015422d7, 0x94d515a441af7ace, 0x25bd2d3dfbcdfd39, 0x4645b174701e9767,
       0x0c0392327008c567},
      {"fill-1200 early switch", fill1200, [](Ma48Run& r) { r.cntl[0] = 0.05f; },
       0x173e27c8be5a47f0, 0x01fdf6e092cd4329, 0x09cf2c73a1d1e5c8, 0x3346b2873ce4864d,
       0x8f03ef6dcdde1666, 0x494c6c283ac3a1c9},
      {"fill-1200 dropping", fill1200, [](Ma48Run& r) { r.cntl[2] = 1e-4f; }, 0x24ee8ef9f15a908b,
       0x7a812bc7fd507b12, 0x9559c676783f118c, 0x61a1889eca283a6d, 0x0000000000000000,
       0x0000000000000000},
  };
}

TEST(Ma48Pinned, OutputsOnFillHeavyMatricesStayBitForBit) {
  const sparsetest::FixedOrderBlas fixedOrder;
  std::string table;
  for (const Pinned& c : pinnedCases()) {
    const Triplets t = c.matrix();
    Ma48Run r(t);
    c.controls(r);
    ASSERT_GE(r.analyse(), 0) << c.name;
    const uint64_t analysed = digestOf(r, false);
    // Room for the factors of all three factorisations (JOB 3 on new values
    // may choose other pivots and need more than JOB 1).
    r.la = std::max(r.la, r.info[3] + r.info[3] / 2);
    r.resize();
    ASSERT_GE(r.analyseFactorise(), 0) << c.name;
    const uint64_t job1 = digestOf(r, true);
    // Dropping small entries costs accuracy.
    const double resTol = r.cntl[2] > 0 ? 2e-2 : 1e-3;
    const uint64_t x1 = checkedSolve(std::string(c.name) + " JOB 1", t, r, resTol);
    const Triplets t2 = sparsetest::newValues(t, 0.1, 77);
    const int32_t s2 = r.factorise(2, t2.a);
    const uint64_t job2 = digestOf(r, s2 == 0);
    uint64_t x2 = 0;
    if (r.cntl[2] > 0) {
      EXPECT_EQ(s2, -6) << c.name << ": factors made with dropping are not reused";
    } else {
      EXPECT_EQ(s2, 0) << c.name;
      x2 = checkedSolve(std::string(c.name) + " JOB 2", t2, r, resTol);
    }
    // After a refused refactorisation neither the factors nor KEEP may be
    // used again.
    uint64_t job3 = 0;
    if (s2 == 0) {
      const int32_t s3 = r.factorise(3, t2.a);
      EXPECT_EQ(s3, 0) << c.name;
      job3 = digestOf(r, s3 >= 0);
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s: 0x%016" PRIx64 ", 0x%016" PRIx64 ", 0x%016" PRIx64 ", 0x%016" PRIx64
                  ", 0x%016" PRIx64 ", 0x%016" PRIx64 "\n",
                  c.name, analysed, job1, x1, job2, x2, job3);
    table += line;
    EXPECT_EQ(analysed, c.analysed) << c.name << " analysis";
    EXPECT_EQ(job1, c.job1) << c.name << " JOB 1";
    EXPECT_EQ(x1, c.x1) << c.name << " solution after JOB 1";
    EXPECT_EQ(job2, c.job2) << c.name << " JOB 2";
    EXPECT_EQ(x2, c.x2) << c.name << " solution after JOB 2";
    EXPECT_EQ(job3, c.job3) << c.name << " JOB 3";
  }
  if (HasFailure()) std::printf("%s", table.c_str());
}

// The analysis has forms of its inner loops (vectors, plain), may keep row
// tables of long columns (which longer columns take over from shorter ones
// when all are in use) and moves the values of a dense enough active
// submatrix to a dense copy; every way must give the pinned results.
struct InnerLoops {
  const char* name;
  bool wide, tables;
  float denseFrom;  // density of the dense copy; < 0 the default, > 1 never
  int32_t tablesMost = 0;  // most column tables at once; 0 the default
};
constexpr InnerLoops kInnerLoops[] = {{"plain loops", false, true, -1.0f},
                                      {"no column tables", true, false, -1.0f},
                                      {"one column table at a time", true, true, 2.0f, 1},
                                      {"three column tables at a time", true, true, 2.0f, 3},
                                      {"no dense copy", true, true, 2.0f},
                                      {"dense copy from the start", true, true, 0.0f},
                                      {"dense copy from the start, plain loops", false, true, 0.0f}};

struct InnerLoopsGuard {
  explicit InnerLoopsGuard(const InnerLoops& w) {
    sparse::useWideKernels(w.wide);
    sparse::useColumnTables(w.tables);
    sparse::useDenseActiveFrom(w.denseFrom);
    sparse::limitColumnTables(w.tablesMost);
  }
  ~InnerLoopsGuard() {
    sparse::useWideKernels(true);
    sparse::useColumnTables(true);
    sparse::useDenseActiveFrom(-1.0f);
    sparse::limitColumnTables(0);
  }
};

TEST(Ma48Pinned, AnalysisTheSameWithEveryFormOfItsInnerLoops) {
  for (const InnerLoops& w : kInnerLoops) {
    const InnerLoopsGuard guard(w);
    std::vector<uint64_t> done;
    for (const Pinned& c : pinnedCases()) {
      // Controls of the factorisation alone leave the analysis as it was.
      if (std::find(done.begin(), done.end(), c.analysed) != done.end()) continue;
      done.push_back(c.analysed);
      Ma48Run r(c.matrix());
      c.controls(r);
      ASSERT_GE(r.analyse(), 0) << c.name << ", " << w.name;
      EXPECT_EQ(digestOf(r, false), c.analysed) << c.name << ", " << w.name;
    }
  }
}

// Analyses with a given pivot order (JOB 2: the order of an earlier
// analysis, the whole matrix as one block) and with diagonal pivots (JOB 3)
// on a fill-heavy matrix: the digests of the analysis and of the factors,
// and the solution checked against the independent solver; the analysis
// the same with every form of its inner loops.
TEST(Ma48Pinned, GivenOrderAndDiagonalPivotAnalysesStayBitForBit) {
  const sparsetest::FixedOrderBlas fixedOrder;
  const Triplets& t = fill1200();
  Ma48Run first(t);
  ASSERT_GE(first.analyse(), 0);
  struct Job {
    int32_t job;
    uint64_t analysed, job1, x;
  };
  const Job jobs[] = {{2, 0x898f0233aff4731d, 0xe8cc482535b34117, 0xc89dc50a8e02621e},
                      {3, 0xcbd1e615acf5007e, 0xfb1b706170f7b20f, 0xd82376b0720dc5d1}};
  std::string table;
  for (const Job& c : jobs) {
    auto analysed = [&](Ma48Run& r) {
      r.keep = first.keep;
      r.load(t);
      MA48A(r.m, r.n, r.ne, c.job, r.la, r.a.data(), r.irn.data(), r.jcn.data(), r.keep.data(),
            r.cntl, r.icntl, r.iw.data(), r.info, &r.rinfo);
      return r.info[0];
    };
    Ma48Run r(t, 400 * int64_t(t.ne()));
    ASSERT_GE(analysed(r), 0) << c.job;
    const uint64_t a = digestOf(r, false);
    ASSERT_LE(r.info[3], r.la) << c.job;
    ASSERT_EQ(r.factorise(1, t.a), 0) << c.job;
    const uint64_t f = digestOf(r, true);
    const uint64_t x = checkedSolve("JOB " + std::to_string(c.job), t, r, 1e-3);
    char line[160];
    std::snprintf(line, sizeof line, "{%d, 0x%016" PRIx64 ", 0x%016" PRIx64 ", 0x%016" PRIx64 "},\n",
                  c.job, a, f, x);
    table += line;
    EXPECT_EQ(a, c.analysed) << "JOB " << c.job << " analysis";
    EXPECT_EQ(f, c.job1) << "JOB " << c.job << " factors";
    EXPECT_EQ(x, c.x) << "JOB " << c.job << " solution";
    for (const InnerLoops& w : kInnerLoops) {
      const InnerLoopsGuard guard(w);
      Ma48Run rw(t, 400 * int64_t(t.ne()));
      ASSERT_GE(analysed(rw), 0) << c.job << ", " << w.name;
      EXPECT_EQ(digestOf(rw, false), c.analysed) << "JOB " << c.job << ", " << w.name;
    }
  }
  if (HasFailure()) std::printf("%s", table.c_str());
}

// Just enough room for the analysis, and the arrays beyond the entries full
// of what an earlier use left there (see the next test): the digest of the
// analysis.
uint64_t tightAnalysis(const Triplets& t, Ma48Run& r) {
  Ma48Run probe(t, 40 * int64_t(t.ne()));
  EXPECT_EQ(probe.analyse(1, false), 0);
  r = Ma48Run(t, int64_t(probe.info[2]) + 100);
  std::fill(r.irn.begin(), r.irn.end(), 1);
  std::fill(r.a.begin(), r.a.end(), 1.0f);
  EXPECT_EQ(r.analyse(1, false), 0);
  EXPECT_GT(r.info[1], 0);  // compressions
  return digestOf(r, false);
}

// Storage running out part way: the status, the compressions and the
// storage asked for (INFO(3), the requirement found up to the failure)
// for room of a fraction of what the analysis needs, with every form of
// the inner loops.
TEST(Ma48Pinned, StorageRunningOutAsksForTheSameRoom) {
  const Triplets t = sparsetest::fillHeavyCge(800, 50, 5);
  Ma48Run probe(t, 40 * int64_t(t.ne()));
  ASSERT_EQ(probe.analyse(1, false), 0);
  const int32_t need = probe.info[2];
  struct Case {
    double part;
    int32_t status, compressions, asked;
  };
  EXPECT_EQ(need, 71013);
  const Case cases[] = {{0.35, -3, 57, 24875},
                        {0.5, -3, 143, 35541},
                        {0.65, -3, 199, 46211},
                        {0.8, -3, 189, 56885},
                        {0.95, -3, 357, 67535}};
  std::string got;
  std::vector<InnerLoops> forms = {InnerLoops{"default", true, true, -1.0f}};
  forms.insert(forms.end(), std::begin(kInnerLoops), std::end(kInnerLoops));
  for (const InnerLoops& w : forms) {
    const InnerLoopsGuard guard(w);
    for (const Case& c : cases) {
      Ma48Run r(t, int64_t(c.part * need));
      r.analyse(1, false);
      got += "{" + std::to_string(c.part) + ", " + std::to_string(r.info[0]) + ", " +
             std::to_string(r.info[1]) + ", " + std::to_string(r.info[2]) + "}, ";
      EXPECT_EQ(r.info[0], c.status) << c.part << ", " << w.name;
      EXPECT_EQ(r.info[1], c.compressions) << c.part << ", " << w.name;
      EXPECT_EQ(r.info[2], c.asked) << c.part << ", " << w.name;
    }
  }
  if (HasFailure()) std::printf("need %d: %s\n", need, got.c_str());
}

TEST(Ma48Pinned, TightStorageWithLeftoversBeyondTheEntries) {
  // Just enough room for the analysis, and the arrays beyond the entries
  // full of what an earlier use left there: the working area of the block
  // then runs up to the end of the arrays, and its compressions go through
  // positions that belong to no column.
  const sparsetest::FixedOrderBlas fixedOrder;
  const Triplets t = sparsetest::fillHeavyCge(800, 50, 5);
  Ma48Run r(t);
  const uint64_t analysed = tightAnalysis(t, r);
  // Factorised with room, the pivot order solves the system.
  Ma48Run f(t, 40 * int64_t(t.ne()));
  f.keep = r.keep;
  f.jcn = r.jcn;
  std::copy(r.irn.begin(), r.irn.begin() + r.ne, f.irn.begin());
  ASSERT_EQ(f.factorise(1, t.a), 0);
  const uint64_t x = checkedSolve("tight storage", t, f, 1e-3);
  EXPECT_EQ(analysed, 0x1cb98e7f140697f5ull) << std::hex << analysed;
  EXPECT_EQ(x, 0x405e28c1b6897a5aull) << std::hex << x;
  for (const InnerLoops& w : kInnerLoops) {
    const InnerLoopsGuard guard(w);
    Ma48Run rw(t);
    EXPECT_EQ(tightAnalysis(t, rw), 0x1cb98e7f140697f5ull) << w.name;
  }
}

}  // namespace
}  // namespace novek
