// Levels results and the gather of the Solution variables from the
// simulation results. Expected values worked by hand.
#include <string>
#include <vector>

#include "msframe.h"
#include "multistep/levels.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::is_err;

// Model variables: 1 "p" with levels from a coefficient (2 components),
// 2 "B" (not a Solution variable), 3 "c" with the constant 2.5 (1
// component), 4 "b" without levels (2 components).
class Levels : public mstest::MsTest {
 protected:
  static constexpr int32_t MBNCOL = 5;
  std::string vcst = "cBcb";
  std::vector<int32_t> sizes = {2, 3, 1, 2}, vclv = {7, 0, -1, 0};
  std::vector<std::string> vclc = {" ", " ", "  2.5           ", " "};
  std::string bvtp = "pcn";
  Store<float> levres, prelev, pstlev, rcmem, endsol;
  Store<char> levok;
  void SetUp() override {
    mstest::MsTest::SetUp();
    levres.take(MBNCOL * 3);
    levok.take(MBNCOL);
    prelev.take(3);
    pstlev.take(3);
    rcmem.take(2);
    endsol.take(MBNCOL);
  }
};

TEST_F(Levels, PreAndPostSimulationValues) {
  std::string flags, e;
  int32_t tlval = 0;
  KMLEVC(4, 4, vcst, sizes, vclv, 3, 3, flags, tlval, e);
  EXPECT_EQ(flags, "yyn");
  EXPECT_EQ(tlval, 3);
  const float big = 1.0e10f;
  for (int32_t v = 1; v <= 4; ++v) {
    rcmem.v = {40.0f, 8.0f};
    KMORLV("1", v, 4, 4, sizes, vcst, vclv, vclc, MBNCOL, levres, levok, 3, prelev, 2, rcmem, big, e);
  }
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(prelev.v, (std::vector<float>{40, 8, 2.5f}));
  EXPECT_EQ(std::string(levok.v.begin(), levok.v.end()), "yyynn");
  // Cumulative results: -100 and 25 per cent, a change of 0.1, and two
  // results without levels.
  endsol.v = {-100.0f, 25.0f, 0.1f, 3.0f, 4.0f};
  bvtp = "pcc";
  KMFNLV(4, 4, sizes, vcst, vclv, 3, bvtp, MBNCOL, endsol, levres, levok, 3, prelev, pstlev, big, e);
  ASSERT_FALSE(is_err(e)) << e;
  auto col = [&](int32_t c) { return std::vector<float>(levres.v.begin() + (c - 1) * MBNCOL, levres.v.begin() + c * MBNCOL); };
  EXPECT_EQ(col(1), (std::vector<float>{40, 8, 2.5f, big, big}));
  EXPECT_EQ(col(2), (std::vector<float>{0, 10, 2.6f, big, big}));
  EXPECT_EQ(col(3), (std::vector<float>{-40, 2, 0.1f, big, big}));  // a change is the result itself
  EXPECT_EQ(pstlev.v, (std::vector<float>{0, 10, 2.6f}));
  // A levels value for an "n" variable, and an unreadable constant.
  bvtp = "pnc";
  Capture cap;
  KMFNLV(4, 4, sizes, vcst, vclv, 3, bvtp, MBNCOL, endsol, levres, levok, 3, prelev, pstlev, big, e);
  EXPECT_EQ(e, "E-Unexpected TYPE,VCLEV");
  e.clear();
  vclc[2] = "  two           ";
  KMORLV("1", 3, 4, 4, sizes, vcst, vclv, vclc, MBNCOL, levres, levok, 3, prelev, 2, rcmem, big, e);
  EXPECT_EQ(e, "E-VCLEVC conversion error");
}

TEST_F(Levels, GatherOfTheSolutionVariables) {
  // Sets: 1 of size 2 (upper bound 3), 2 of size 2 (upper bound 2).
  const int32_t ssz[2] = {2, 2}, szub[2] = {3, 2};
  // Variables: a(set 1) "c", b(set 2, set 1) "B", c(set 1, set 2) "b",
  // d(set 2) "n" (no storage).
  std::string st = "cBbn";
  std::vector<int32_t> vnin = {1, 2, 2, 1}, vstn = {1, 2, 1, 1, 2, 2};
  // SIMRES at the upper bounds: a 3 values, b 6, c 3 x 2 = 6.
  std::vector<float> simres = {1, 2, 3, 10, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 26};
  Store<float> ful;
  ful.take(8);
  std::string e;
  KMCMPV(2, 2, ssz, szub, 4, st, vnin, 6, vstn, 15, simres.data(), 8, ful, e);
  ASSERT_FALSE(is_err(e)) << e;
  // a: its first 2 values (one argument); c: the 2 x 2 part of its 3 x 2
  // layout, column by column.
  EXPECT_EQ(std::vector<float>(ful.v.begin(), ful.v.begin() + 6), (std::vector<float>{1, 2, 21, 22, 24, 25}));
}

}  // namespace
}  // namespace novek
