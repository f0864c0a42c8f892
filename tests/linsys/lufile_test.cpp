// The LU file and the pivot threshold: the save dialogue from Command-file
// statements, U from its statement, and factors written and read back bit
// for bit (solving with the read factors gives the same solution).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closure_shocks/environment.h"
#include "cmdfile/support.h"
#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/factor_fixture.h"
#include "linsys/lufile.h"
#include "linsys/refine.h"
#include "linsys/support.h"
#include "linsys/system_fixture.h"
#include "runctl/runcontrol.h"
#include "sparselu/matgen.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::trimmed;

constexpr int kLu = 68;
// PDRLU compares this identity with the one WREN4 put in the file, so writer and reader have to be
// given the same value.
const ModelId kId{"NOVEK", 7, "a test model"};

// Without a statement U is 0.1. A value above 1 is cut to 1 with a warning, while 0, the lower end
// of the interval, is taken as it stands.
TEST(PivotThreshold, FromItsStatementClampedToTheUnitInterval) {
  struct {
    const char* text;
    float u;
    bool warned;
  } cases[] = {{"Halvern parameter = 0.5 ;\n", 0.5f, false},
               {"", 0.1f, false},
               {"Halvern parameter = 1.5 ;\n", 1.0f, true},
               {"Halvern parameter = 0 ;\n", 0.0f, false}};
  for (const auto& c : cases) {
    cmdtest::CommandFile cf;
    Wqcm& cm = cf.load(std::string("method = euler ;\n") + c.text);
    WQSCMF(1);
    int32_t w0 = 0, w1 = 0;
    // The warning count may already be above zero from earlier cases, so the check uses the
    // difference between the readings before and after PDUSP.
    WQWRN("hm", w0);
    // -1 lies outside the interval, so a U left unset could not pass for a result.
    float u = -1;
    std::string e = errmes();
    Capture cap;
    PDUSP(0, 0, u, cm, e);
    std::string out = cap.text();
    WQWRN("hm", w1);
    EXPECT_EQ(u, c.u) << c.text;
    EXPECT_EQ(w1 - w0, c.warned ? 1 : 0) << c.text;
    EXPECT_EQ(is_warning(e), c.warned) << e;
    EXPECT_NE(out.find("(Value of Halvern parameter U to be used is"), std::string::npos) << out;
  }
}

struct LuFileTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    host::close_all_units();
  }
  // TearDown runs before dir is destroyed, so the units on its files are closed while the
  // directory still exists.
  void TearDown() override { host::close_all_units(); }
  novek::testing::TempDir dir;
};

TEST_F(LuFileTest, FactorsRoundTripBitForBit) {
  const sparsetest::Triplets a = sparsetest::cgeLike(300, 3, 7, 5);
  for (bool use48 : {true, false}) {
    test::Factored f(a, use48);
    ASSERT_EQ(f.status, 0);
    const int32_t n = a.n;
    std::vector<float> rscal(static_cast<size_t>(n)), cscal(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      // The row factors rise by 1/64 and the column factors fall by 1/512, so each element differs
      // from its neighbours, and a shifted vector or an exchange of the two would not compare
      // equal.
      rscal[static_cast<size_t>(i)] = 1.0f + i / 64.0f;
      cscal[static_cast<size_t>(i)] = 2.0f - i / 512.0f;
    }
    FactorBounds b = use48 ? FactorBounds{1, f.s.INFO[3]} : FactorBounds{MA28P.IPART[0], MA28P.IPART[1]};
    const std::string name = dir.file(use48 ? "a48.lu" : "a28.lu");
    ASSERT_TRUE(test::open_work(kLu, name));
    std::string e = errmes();
    // The header has to be written before the factors: PDRLU is later called on the newly opened
    // file and checks the model before it accepts the rest.
    WREN4(kLu, kId.MODEL, kId.VERSION, kId.IDENT, 1, {fixed("x", 15)}, {n}, {0}, {n}, 10, 0, {}, 0,
          {}, 8000, 30000, e);
    PDWLU(kLu, use48 ? 1 : 0, 0.25f, n, b, f.s.MMNZ1, f.s.EQCOEF, f.s.EQCOL, f.s.MMNZ48,
          f.s.EQROW, n, f.s.IKEEP1, 1, rscal.data(), cscal.data(), e);
    ASSERT_EQ(trimmed(e), "");
    // The file is kept, because it is opened again by name for reading.
    host::close_unit(kLu, true);

    // Read into a fresh store.
    test::Factored g(a, use48);
    // g has factored the same matrix and would match f without any file. Clearing its arrays
    // leaves the file as the source of the values compared below.
    std::fill(g.a.begin(), g.a.end(), 0.0f);
    std::fill(g.irn.begin(), g.irn.end(), 0);
    std::fill(g.keep.begin(), g.keep.end(), 0);
    if (!use48) {
      // The MA28 reader fills ICN, not the left-hand-side copy behind it.
      for (int32_t p = 0; p < g.s.LHSCST - 1; ++p) g.jcn[static_cast<size_t>(p)] = 0;
    }
    std::vector<float> r2(static_cast<size_t>(n)), c2(static_cast<size_t>(n));
    FactorBounds b2{0, 0};
    LuReadArgs ra;
    ra.N = n;
    ra.BOUNDS = &b2;
    ra.MMNZ1 = g.s.MMNZ1;
    ra.EQCOEF = g.s.EQCOEF;
    ra.EQCOL = g.s.EQCOL;
    ra.DKEEP1 = g.s.DKEEP1;
    ra.IKEEP1 = g.s.IKEEP1;
    ra.MMNZ48 = g.s.MMNZ48;
    ra.EQROW = g.s.EQROW;
    ra.MMNROW = n;
    ra.RSCAL = r2.data();
    ra.CSCAL = c2.data();
    // For MA28 this is the one-based start of the left-hand-side copy; for MA48 it is one place
    // past the end of the store.
    ra.LHSCST = use48 ? g.s.MMNZ1 + 1 : g.s.LHSCST;
    ra.LHSNZ = a.ne();
    ra.MODEL = &kId;
    host::OpenOptions o;
    o.form = host::Form::binary;
    ASSERT_EQ(host::open_unit(kLu, name, o), 0);
    int32_t l48 = -1, lsc = -1;
    Capture cap;
    PDRLU(kLu, "all", ra, l48, lsc, e);
    std::string out = cap.text();
    ASSERT_EQ(trimmed(e), "") << out;
    EXPECT_EQ(l48, use48 ? 1 : 0);
    EXPECT_EQ(lsc, 1);
    EXPECT_EQ(b2[1], b[1]);  // MA48 files carry only the storage count
    if (!use48) {
      EXPECT_EQ(b2[0], b[0]);
    }
    EXPECT_EQ(r2, rscal);
    EXPECT_EQ(c2, cscal);
    // b[1] is the last storage position in use under either solver, so the comparisons stop there;
    // g was cleared and need not match f further on.
    const int32_t used = b[1];
    EXPECT_TRUE(std::equal(f.a.begin(), f.a.begin() + used, g.a.begin()));
    if (use48) {
      EXPECT_TRUE(std::equal(f.irn.begin(), f.irn.begin() + used, g.irn.begin()));
      // The length of keep in use depends on a count held in keep itself: for n = 300 it is 1802 +
      // 3 x keep[1804]. It is taken from f, so a wrong count read into g cannot shorten the
      // comparison.
      const int32_t nk = 6 * n + 2 + 3 * f.keep[static_cast<size_t>(6 * n + 4)];
      EXPECT_TRUE(std::equal(f.keep.begin(), f.keep.begin() + nk, g.keep.begin()));
    } else {
      EXPECT_TRUE(std::equal(f.jcn.begin(), f.jcn.begin() + used, g.jcn.begin()));
      EXPECT_TRUE(std::equal(f.keep.begin(), f.keep.begin() + 5 * n, g.keep.begin()));
    }
    EXPECT_NE(out.find("(Old LU decomposition read.)"), std::string::npos);
    EXPECT_NE(out.find("(Equations are scaled.)"), std::string::npos);
    // The same solution from the read factors.
    std::vector<float> bvec(static_cast<size_t>(n), 1.0f), x1(static_cast<size_t>(n)), x2(static_cast<size_t>(n));
    // INFO is not among the arguments given to PDRLU, so the solve with g takes the one belonging
    // to f.
    g.s.INFO = f.s.INFO;
    std::vector<int32_t> dbg(100, 0);
    M4828I(f.s, bvec.data(), x1.data(), "t", 0, 0, dbg.data(), e);
    M4828I(g.s, bvec.data(), x2.data(), "t", 0, 0, dbg.data(), e);
    // Equal factors go through the same arithmetic, so the solutions must be equal, not just
    // close.
    EXPECT_EQ(x1, x2);
    host::close_unit(kLu, true);

    // The same file for another model, and (MA48) another left-hand side.
    ASSERT_EQ(host::open_unit(kLu, name, o), 0);
    const ModelId other{"OTHER", 7, "a test model"};
    // The name alone differs from kId; version and identification are the same, so the name is
    // enough for a refusal.
    ra.MODEL = &other;
    e = errmes();
    Capture cap2;
    PDRLU(kLu, "all", ra, l48, lsc, e);
    cap2.text();
    EXPECT_EQ(trimmed(e), "E-LU file of another model");
    if (use48) {
      // The right model is put back first, or the model error would hide the one about LHSNZ.
      ra.MODEL = &kId;
      ra.LHSNZ = a.ne() + 1;
      e = errmes();
      Capture cap3;
      PDRLU(kLu, "all", ra, l48, lsc, e);
      cap3.text();
      EXPECT_EQ(trimmed(e), "E-LHSNZ mismatch on LU file");
    }
    host::close_unit(kLu, true);
  }
}

TEST_F(LuFileTest, SaveDialogueFromStatements) {
  std::vector<std::string> names = {fixed("x", 15)};
  // One variable of two components, one in each list: exl holds component 1 and enl component 2.
  std::vector<int32_t> sizes = {2}, ex = {1}, en = {1}, exl = {1}, enl = {2};
  // The first case has neither an Environment file nor a simulation, and its LU file is refused.
  // The second has both and saves the two files. The third shows that an Environment file can be
  // saved without an LU file.
  struct {
    const char* text;
    int32_t dosim;
    const char* error;
    bool env, lu;
  } cases[] = {
      {"save LU file \"DIR/l\" ;\n", 0, "E-Cannot save LU file", false, false},
      {"save Environment file \"DIR/e\" ;\nsave LU file \"DIR/l\" ;\n", 1, "", true, true},
      {"save Environment file \"DIR/e2.en4\" ;\n", 1, "", true, false},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // The search starts from the front again after each replacement, so the path of dir must not
    // contain "DIR" itself or the loop would not end.
    for (size_t p; (p = text.find("DIR")) != std::string::npos;) text.replace(p, 3, dir.path());
    cmdtest::CommandFile cf;
    Wqcm& cm = cf.load(text);
    WQSCMF(1);
    int32_t luinus = 0, unit = kLu, open = 0;
    SaveClosureArgs a{luinus, c.dosim, unit, kId.MODEL, kId.VERSION, kId.IDENT, 1, names, sizes, ex,
                      en, 10, 1, exl, 1, enl, open, cm};
    std::string e = errmes();
    Capture cap;
    PDESV(a, e);
    std::string out = cap.text();
    EXPECT_EQ(trimmed(e), c.error) << out;
    EXPECT_EQ(open, c.lu ? 1 : 0);
    EXPECT_EQ(out.find("Saved Environment file") != std::string::npos, c.env) << out;
    if (c.lu) {
      // PDESV leaves the unit open, so the factors can be written to it afterwards. Closing the
      // units below frees it for the next case.
      EXPECT_TRUE(host::unit_is_open(kLu));
    }
    host::close_all_units();
  }
}

}  // namespace
}  // namespace novek
