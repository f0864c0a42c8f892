// The formula frame: the arithmetic checks before and after the loops, the
// statement flag, the two guarded divisions with their counts, the
// zero-divide report and the report of an arithmetic error code, on a
// routine W(a) = X(a) guard Y(a) over set 1 (or W(a) = X(a) * Y(a)).
#include <cfenv>
#include <cmath>
#include <limits>

#include "fixture.h"
#include "generated/formulas/frame.h"
#include "host/fpstatus.h"

namespace novek::fmtest {
namespace {

// divd stores a default for zero over zero, dive treats a zero denominator as an error whatever
// the numerator is, and times multiplies without a guard.
enum class Op { divd, dive, times };

// The length of x becomes the size of set 1, and y and w are read by the same element numbers, so
// the three lists of a case must be equally long.
struct Case {
  const char* name;
  Op op;
  std::vector<float> x, y;
  float zddef = 0.0f;
  int32_t echo = 1;
  char flag = 'y';
  host::FpFlags pending;              // flags raised before the routine runs
  std::vector<float> w;               // W afterwards (W starts as -7 everywhere)
  const char* errmes = "";            // ERRMES afterwards
  std::vector<std::string> shown;     // lines that must appear, in this order
  std::vector<std::string> not_shown; // texts that must not appear
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const host::FpFlags kInvalid{false, false, true, false, false};

const std::string kBefore = " before calculating formula for coefficient \"TESTW\"";
// The arithmetic check before the loops and the one after them differ in this phrase, so a case
// can require one and exclude the other to pin down which check reported.
const std::string kWhile = " while calculating formula for coefficient \"TESTW\"";
const std::string kTrace = "(ERROR RETURN FROM ROUTINE: S90001)";

// In the error code 4 case, {0, 2, 0, 9} over {0, 0, 5, 3} gives {0, 1, 0, 3}: the default for
// 0/0, the substitute 1.0 for 2/0, then 0/5 and 9/3. The elements after the bad division are still
// computed, and the error is raised once the loops are done. The strict guard likewise turns 0/0
// into 1.0 and goes on to 3/2 = 1.5.
const Case kCases[] = {
    {"default guard divides", Op::divd, {6, 1, -3}, {3, 4, 2}, 0, 1, 'y', {}, {2, 0.25f, -1.5f}, "", {},
     {"ZERO DIVIDED", "arithmetic problem"}},
    {"zero over zero stores the default and is counted", Op::divd, {0, 1, 2}, {0, 2, 4}, 0, 1, 'y', {},
     {0, 0.5f, 0.5f}, "",
     {"  ( Number of ZERO DIVIDED BY ZERO operations was 1. )", "   ( Default value used was 0.0000000. )"},
     {"NONZERO"}},
    {"minus zero counts as zero, default 1.0 counted twice", Op::divd, {0, 0, 5}, {0, -0.0f, 5}, 1, 1, 'y', {},
     {1, 1, 1}, "",
     {"  ( Number of ZERO DIVIDED BY ZERO operations was 2. )", "   ( Default value used was 1.0000000. )"},
     {}},
    {"without the echo zero over zero is not reported", Op::divd, {0, 3}, {0, 3}, 0, 0, 'y', {}, {0, 1}, "", {},
     {"ZERO DIVIDED"}},
    {"a NaN denominator or numerator counts as zero", Op::divd, {0, kNaN, 4}, {kNaN, 0, 2}, 0.5f, 1, 'y', {},
     {0.5f, 0.5f, 2}, "", {"  ( Number of ZERO DIVIDED BY ZERO operations was 2. )"}, {"arithmetic problem"}},
    {"nonzero over zero: 1.0, the loops finish, error code 4", Op::divd, {0, 2, 0, 9}, {0, 0, 5, 3}, 0, 1, 'y', {},
     {0, 1, 0, 3}, "E-Unexpected division of nonzero by zero",
     {" %% Division of a nonzero by zero when this is not allowed.", "   (This occurred while doing a formula.)",
      kTrace},
     {"ZERO DIVIDED", kWhile}},
    {"strict guard: any zero denominator is error code 2", Op::dive, {1, 0, 3}, {1, 0, 2}, 0, 1, 'y', {},
     {1, 1, 1.5f}, "E-Division by zero",
     {" %% Division by zero (when this is not allowed).", "   (This occurred while doing a formula.)", kTrace},
     {"ZERO DIVIDED", kWhile}},
    {"strict guard: minus zero and NaN denominators", Op::dive, {4, 4}, {-0.0f, kNaN}, 0, 0, 'y', {}, {1, 1},
     "E-Division by zero", {" %% Division by zero (when this is not allowed).", kTrace}, {}},
    {"strict guard without zero reports nothing", Op::dive, {1, 6}, {4, 3}, 0, 1, 'y', {}, {0.25f, 2}, "", {},
     {"ZERO DIVIDED", "Division by zero"}},
    {"a tiny denominator overflows: reported after the loops", Op::divd, {1e30f, 1}, {1e-30f, 1}, 0, 1, 'y', {},
     {kInf, 1}, "E-Arithmetic problem - arithmetic overflow",
     {"Have encountered the following arithmetic problem(s)", "arithmetic overflow", kWhile, kTrace}, {kBefore}},
    {"a NaN that reaches the coefficient is an invalid operation", Op::times, {kNaN, 2}, {1, 3}, 0, 1, 'y', {},
     {kNaN, 6}, "E-Arithmetic problem - invalid operation", {"invalid operation", kWhile, kTrace}, {}},
    {"flags left by earlier code: reported before, nothing computed", Op::divd, {1}, {1}, 0, 1, 'y', kInvalid, {-7},
     "E-Arithmetic problem - invalid operation", {"invalid operation", kBefore, kTrace}, {kWhile}},
    {"flags left by earlier code are reported for a skipped statement", Op::divd, {1}, {1}, 0, 1, 'n', kInvalid,
     {-7}, "E-Arithmetic problem - invalid operation", {kBefore, kTrace}, {}},
    {"a skipped statement computes nothing", Op::divd, {0, 1}, {0, 0}, 0, 1, 'n', {}, {-7, -7}, "", {},
     {"ZERO DIVIDED", "Division"}},
    {"an empty set: nothing written, both checks made", Op::divd, {}, {}, 0, 1, 'y', {}, {}, "", {}, {"ZERO"}},
};

class FrameCases : public FormulaTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FrameCases, ChecksGuardsAndReports) {
  const Case& c = GetParam();
  // fm::set(1) must run over exactly the elements of this case, so the fixture's size of 3 is
  // replaced; the empty case makes it 0.
  RXINC5.SSZ(1) = static_cast<int32_t>(c.x.size());
  // No case computes -7, so an element that still holds it was not written. The skipped and
  // refused statements are recognised by this.
  std::vector<float> w(c.x.size(), -7.0f);
  float zddef = c.zddef, nzddef = 0.0f;
  int32_t echo = c.echo;
  const FormulaArgs F{echo, zddef, nzddef};
  const fm::Desc d{"S90001", "TESTW", c.op == Op::times ? fm::Division::none : fm::Division::divides};
  std::string e = blanks(70);
  // Flags left by earlier tests would be reported by the check before the loops, so they are
  // cleared first and the case's own flags raised afterwards. The reverse order would wipe the
  // pending flags.
  host::read_fp_flags(true);
  host::raise_fp_flags(c.pending);
  Capture cap;
  fm::run(d, F, c.flag, e, [&](gen::Guards& g) {
    for (int32_t a : fm::set(1)) {
      const float x = c.x[static_cast<size_t>(a - 1)], y = c.y[static_cast<size_t>(a - 1)];
      // Element numbers start at 1 and the vectors at 0. The product goes through gen::store,
      // where a NaN shows up as an invalid operation, while divd counts a NaN operand as zero and
      // so keeps it out of the result.
      w[static_cast<size_t>(a - 1)] = c.op == Op::divd   ? g.divd(x, y)
                                      : c.op == Op::dive ? g.dive(x, y)
                                                         : gen::store(static_cast<double>(x) * y);
    }
  });
  const std::string out = cap.text();
  EXPECT_EQ(trim_right(e), c.errmes) << out;
  // Stops here on a length mismatch, since the loop below indexes c.w by the length of w.
  ASSERT_EQ(w.size(), c.w.size());
  // Comparing bits lets an expected NaN match, which == would refuse, and also tells 0.0 from
  // -0.0.
  for (size_t i = 0; i < w.size(); ++i) EXPECT_EQ(bits(w[i]), bits(c.w[i])) << "element " << i + 1;
  // Each search starts after the previous hit, which enforces the order. A missing text leaves the
  // position unchanged, so the texts after it are still looked for.
  size_t at = 0;
  for (const std::string& s : c.shown) {
    const size_t p = out.find(s, at);
    EXPECT_NE(p, std::string::npos) << "missing or out of order: " << s << "\n" << out;
    if (p != std::string::npos) at = p + s.size();
  }
  for (const std::string& s : c.not_shown) EXPECT_EQ(out.find(s), std::string::npos) << s << "\n" << out;
  // The routine must consume the flags it reports, or the next one would report them again as left
  // by earlier code. Underflow and inexact results are not tested here.
  const host::FpFlags left = host::read_fp_flags(true);
  EXPECT_FALSE(left.invalid || left.overflow || left.divide_by_zero) << "flags left set";
}

INSTANTIATE_TEST_SUITE_P(Frame, FrameCases, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n;
  // Punctuation and blanks each become an underscore, so "zero: 1.0" turns into "zero__1_0". Case
  // names must stay distinct after this change.
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

// Both operands of a guarded division are rounded to single precision
// before the divisor is tested: a divisor that is not zero in double
// precision but is 0.0 in single precision is a zero divisor.
TEST(Guards, OperandsAreRoundedBeforeTheDivisorIsTested) {
  const double tiny = 1.0e-60;  // 0.0 in single precision
  // A new Guards object is used for each division, so IER and NZDZ show the effect of that
  // division alone.
  gen::Guards strict;
  EXPECT_EQ(strict.dive(3.0, tiny), 1.0f);
  EXPECT_EQ(strict.IER, 2);
  gen::Guards zero_by_zero;
  zero_by_zero.ZDDEF = 0.25f;
  // Both operands round to zero, one of them to -0.0, so this is zero over zero: the default is
  // returned and counted, and no error code is set.
  EXPECT_EQ(zero_by_zero.divd(tiny, -tiny), 0.25f);
  EXPECT_EQ(zero_by_zero.NZDZ, 1);
  EXPECT_EQ(zero_by_zero.IER, 0);
  gen::Guards nonzero;
  // The numerator stays 3.0 while the divisor rounds to zero, so this is nonzero over zero: code
  // 4, and nothing added to the zero-by-zero count.
  EXPECT_EQ(nonzero.divd(3.0, tiny), 1.0f);
  EXPECT_EQ(nonzero.IER, 4);
  EXPECT_EQ(nonzero.NZDZ, 0);
}

}  // namespace
}  // namespace novek::fmtest
