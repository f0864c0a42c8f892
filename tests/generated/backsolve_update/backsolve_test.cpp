// The backsolve frame, the group drivers and the 55 backsolves against
// values worked out by backsolves.py.
#include <cfenv>
#include <limits>

#include "generated/backsolve_update/drivers.h"
#include "generated/backsolve_update/frame.h"
#include "generated/backsolve_update/fixture.h"
#include "host/fpstatus.h"
#include "runctl/text.h"

namespace novek::bstest {
namespace {

using testing::Capture;

struct Run {
  const char* file;
  int32_t w55;  // value of the integer switch C00055
};

class BacksolveValues : public BacksolveTest, public ::testing::WithParamInterface<Run> {};

// Every target against the script after one call of each driver; the
// shapes the script assumed are those the program allocates.
TEST_P(BacksolveValues, EveryBacksolveGivesTheIndependentValues) {
  C00055 = GetParam().w55;
  const Expected x = read_expected(GetParam().file);
  ASSERT_FALSE(x.blocks.empty());
  for (const auto& [name, ext] : x.shapes) {
    const RealArray& a = array_named(name);
    if (ext.empty()) continue;  // a scalar
    ASSERT_TRUE(a.allocated()) << name;
    ASSERT_EQ(a.rank, static_cast<int>(ext.size())) << name;
    for (size_t d = 0; d < ext.size(); ++d) ASSERT_EQ(a.ext[d], ext[d]) << name << " dimension " << d + 1;
  }
  std::string e = blanks(70);
  Capture cap;
  M00036(bs.A, e);
  M00037(bs.A, e);
  M00038(bs.A, e);
  ASSERT_EQ(trim_right(e), "") << cap.text();
  size_t checked = 0;
  for (const Expected::Block& b : x.blocks) {
    const RealArray& a = array_named(b.array);
    ASSERT_EQ(a.count(), static_cast<int64_t>(b.bits.size())) << b.routine;
    for (size_t i = 0; i < b.bits.size(); ++i)
      ASSERT_EQ(bits(a.v[i]), b.bits[i]) << b.routine << " " << b.array << " element " << i + 1;
    ++checked;
  }
  EXPECT_EQ(checked, 55u);
}

INSTANTIATE_TEST_SUITE_P(Switch, BacksolveValues,
                         ::testing::Values(Run{"backsolves_w1.txt", 1}, Run{"backsolves_w0.txt", 0}),
                         [](const auto& info) { return "C00055_" + std::to_string(info.param.w55); });

// A few elements worked by hand from the fixture's values, so that the
// script itself is checked: set 1 has 3 elements, set 2 has 5; C00185(b) =
// 3700000 + 2b, C00020(c,b,a) = 400000 + c + 11b + 121a, V00092(c,b,a) =
// 9840000 + 1 * (c + 11b + 121a).
TEST_F(BacksolveTest, TechnologyContributionByHand) {
  std::string e = blanks(70);
  bs::backsolve(bs::group_m00036().members[0], e);
  ASSERT_EQ(trim_right(e), "");
  const double k01 = 0.01f;
  for (auto [c, b, a] : {std::array{1, 1, 1}, std::array{5, 2, 3}, std::array{2, 3, 1}}) {
    const double c185 = 3700000.0 + 2.0 * b;
    const double c20 = 400000.0 + c + 11 * b + 121 * a;
    const double v92 = 9840000.0 + c + 11 * b + 121 * a;
    EXPECT_EQ(V00252(c, b, a), static_cast<float>(c185 * k01 * c20 * v92)) << c << b << a;
  }
}

// The echo names each member before it runs, only when ECHO1 is on.
TEST_F(BacksolveTest, EchoLinesFollowTheTableOnlyWhenOn) {
  std::string e = blanks(70);
  {
    Capture cap;
    M00036(bs.A, e);
    EXPECT_EQ(cap.text().find("Backsolving"), std::string::npos);
  }
  bs.ECHO1 = 1;
  Capture cap;
  M00036(bs.A, e);
  // Long lines are wrapped by the message writer: compare without blanks
  // and line breaks.
  auto squeeze = [](const std::string& t) {
    std::string s;
    for (char ch : t)
      if (ch != ' ' && ch != '\n') s += ch;
    return s;
  };
  const std::string out = squeeze(cap.text());
  ASSERT_EQ(trim_right(e), "");
  size_t at = 0, lines = 0;
  for (const bs::Backsolve& b : bs::group_m00036().members) {
    const std::string want = squeeze(" Backsolving for variable '" + std::string(b.variable) + "' using equation '" +
                                     std::string(b.equation) + "'");
    const size_t p = out.find(want, at);
    ASSERT_NE(p, std::string::npos) << want << "\n" << out;
    at = p + want.size();
    ++lines;
  }
  EXPECT_EQ(lines, 25u);
}

// A problem left by earlier code is reported by the first routine before
// it computes anything; an overflow in a formula is reported after the
// routine has stored its elements, and the driver stops there.
TEST_F(BacksolveTest, ArithmeticProblemsStopTheGroupWithTheTrace) {
  struct Case {
    const char* name;
    bool pending;
    bool first_written;
  };
  for (const Case& c : {Case{"pending", true, false}, Case{"overflow", false, true}}) {
    SCOPED_TRACE(c.name);
    fill_variable(252);
    fill_variable(248);
    const float before = V00252(1, 1, 1), second = V00248(1, 1, 1);
    if (!c.pending) C00020(1, 1, 1) = 3.0e38f;
    std::string e = blanks(70);
    host::read_fp_flags(true);
    if (c.pending) {
      host::FpFlags f;
      f.overflow = true;
      host::raise_fp_flags(f);
    }
    Capture cap;
    M00036(bs.A, e);
    const std::string out = cap.text();
    EXPECT_TRUE(e.starts_with("E-Arithmetic problem -")) << e;
    EXPECT_NE(out.find("arithmetic overflow"), std::string::npos) << out;
    const char* piece = c.pending ? "before calculating backsolve for variable \"CNTtech_amsirs\""
                                  : "while calculating backsolve for variable \"CNTtech_amsirs\"";
    EXPECT_NE(out.find(piece), std::string::npos) << out;
    EXPECT_NE(out.find("using equation \"CONT_EV_tech_amsirs\""), std::string::npos) << out;
    const size_t r = out.find("(ERROR RETURN FROM ROUTINE: S01588)");
    const size_t d = out.find("(ERROR RETURN FROM ROUTINE: M00036)");
    ASSERT_NE(r, std::string::npos) << out;
    ASSERT_NE(d, std::string::npos) << out;
    EXPECT_LT(r, d);
    if (c.first_written)
      EXPECT_EQ(V00252(1, 1, 1), std::numeric_limits<float>::infinity());
    else
      EXPECT_EQ(bits(V00252(1, 1, 1)), bits(before));
    EXPECT_EQ(bits(V00248(1, 1, 1)), bits(second)) << "the next routine ran";
    host::read_fp_flags(true);
    fmtest::fill_data(20);
  }
}

// An empty set under a sum gives 0.0 in every element; an empty set among
// the target's own loops leaves the target as it was.
TEST_F(BacksolveTest, EmptySetsSkipLoopsAndEmptySums) {
  RXINC5.SSZ(7) = 0;
  const float kept = V00221(2, 3, 1);
  std::string e = blanks(70);
  M00036(bs.A, e);
  ASSERT_EQ(trim_right(e), "");
  for (int32_t a = 1; a <= 3; ++a) {
    EXPECT_EQ(V00219(a), 0.0f);
    for (int32_t b = 1; b <= 5; ++b) EXPECT_EQ(bits(V00220(b, a)), 0u);
  }
  EXPECT_EQ(bits(V00221(2, 3, 1)), bits(kept));
}

}  // namespace
}  // namespace novek::bstest
