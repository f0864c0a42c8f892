// Right-hand sides of one solve built from stored columns: the shocks read
// from the shock work file and partitioned per solution, with and without
// subtotals, the Newton-correction solve. Expected sums worked by hand.
#include <string>
#include <vector>

#include "files/datarecords.h"
#include "msframe.h"
#include "multistep/steprhs.h"
#include "support/fixture.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::is_err;

// Condensed system: v1 ("p", 2 components, both shocked by 10 and 20), v2
// ("c", 1 component, not shocked), $del_Newton ("n", shocked by 0). Raw
// columns: c1 row 1 (1), c2 row 2 (2), c3 row 1 (5), c4 row 2 (3).
class StepRhs : public mstest::MsTest {
 protected:
  Store<float> shock, cum, mst;
  ZeroedStore<float> coef;
  ZeroedStore<int32_t> row;
  Store<int32_t> ptr;
  Store<char> shenv;
  std::vector<int32_t> shcnt = {2, 0, 1}, sizes = {2, 1, 1}, shlst, cmpwk = std::vector<int32_t>(4, 0);
  std::vector<std::string> names = {"v1             ", "v2             ", "$del_Newton    "};
  StepRhsArgs A;
  int32_t swk = 0;

  void SetUp() override {
    mstest::MsTest::SetUp();
    swk = open_binary("s.swk", true);
    fixture::Rec().t("SHOC", 4).put(swk);
    const float whole[3] = {10, 20, 0};
    std::string e;
    WR1R1B(swk, 3, whole, 1, 3, 8000, "    ", e);
    shock.take(3);
    coef.take(4);
    coef.v = {1, 2, 5, 3};
    row.take(4);
    row.v = {1, 2, 1, 2};
    ptr.take(5);
    ptr.v = {1, 2, 3, 4, 5};
    shenv.take(8);
    shenv.v = {'s', 's', 'x', 's', 's', ' ', ' ', ' '};  // subtotal 1: component 1 only
    cum.take(2 * 2);
    mst.take(4 * 2 * 3);
    A.NSTEP = 2;
    A.NPASS = 2;
    A.MSTSL = {2, 4, 0};
    A.CLSMOD = 0;
    A.SWKUN = swk;
    A.MMSHK = 3;
    A.TSHOCK = 3;
    A.SHOCK = &shock;
    A.NVAR = 3;
    A.SHCNT = &shcnt;
    A.CVTP = "pcn";
    A.VNAMES = &names;
    A.EQCOEF = &coef;
    A.EQROW = &row;
    A.COLPTR = &ptr;
    A.MMNZ = A.MMNZ1 = 4;
    A.SHENV = &shenv;
    A.MMNCOL = 4;
    A.NCOMP = 4;
    A.NROW = 2;
    A.LDCUM = 2;
    A.LDMST = 4;
    A.MMSBT = 1;
    A.CUMCOL = &cum;
    A.MSTSOL = &mst;
    RhsFromColumnsArgs& C = A.COLS;
    C.NUMCVC = 3;
    C.SIZES = &sizes;
    C.NUMROW = 2;
    C.SHCNT = &shcnt;
    C.MMLIST = 0;
    C.SHLST = &shlst;
    C.MMNZ1 = 4;
    C.EQCOEF = coef.data();
    C.MMNZ = 4;
    C.EQROW = row.data();
    C.NCOLPT = 5;
    C.COLPTR = ptr.data();
    C.MMCOMP = 4;
    C.CMPWK1 = &cmpwk;
  }
  float plane(int32_t m, int32_t r, int32_t k = 1) const { return mst.v[static_cast<size_t>((r - 1) + 4 * ((k - 1) + 2 * (m - 1)))]; }
};

TEST_F(StepRhs, FirstStepOfTwoPassesWithoutSubtotals) {
  std::string e;
  KMSIM1(A, e);
  ASSERT_FALSE(is_err(e)) << e;
  // Pass 1 (2 steps): shocks 5 and 10; pass 2 (4 steps): 2.5 and 5.
  EXPECT_EQ(cum(1), 5.0f);
  EXPECT_EQ(cum(2), 20.0f);
  EXPECT_EQ(plane(2, 1), 2.5f);
  EXPECT_EQ(plane(2, 2), 10.0f);
}

TEST_F(StepRhs, SubtotalsAndTheNewtonSolve) {
  A.NSUBTO = 1;
  std::string e;
  KMSIM1(A, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(cum.v, (std::vector<float>{5, 20, 5, 0}));
  EXPECT_EQ(plane(2, 1, 2), 2.5f);
  EXPECT_EQ(plane(2, 2, 2), 0.0f);
  // A later step in closure mode 1 builds nothing.
  A.STEPCT = A.KSTEPA = 2;
  A.CLSMOD = 1;
  cum.v.assign(4, -1.0f);
  KMSIM1(A, e);
  EXPECT_EQ(cum.v, std::vector<float>(4, -1.0f));
  // A Newton correction alone: only the Newton column, unpartitioned.
  A.CLSMOD = 0;
  A.STEPKD = 'n';
  A.NSUBTO = 0;
  KMSIM1(A, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(cum(1), 0.0f);
  EXPECT_EQ(cum(2), 3.0f);
}

TEST_F(StepRhs, RedoneFirstStepRebuildsWithTheNewLength) {
  // Closure mode 1, but the stored entries of the first attempt are reused:
  // the right-hand side follows the new subinterval length (automatic
  // accuracy, S = 0, L = 0.5: shock (10 x 0.5 / 2) x 100 / 100 = 2.5).
  A.CLSMOD = 1;
  A.REUSE1 = 1;
  A.AUTACC = 1;
  A.L = 0.5;
  A.NPASS = 1;
  std::string e;
  KMSIM1(A, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(cum(1), 2.5f);
  EXPECT_EQ(cum(2), 10.0f);
}

}  // namespace
}  // namespace novek
