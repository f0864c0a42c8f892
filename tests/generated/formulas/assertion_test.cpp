// The assertions of group 7 in each assertion mode, with the warning
// limit, on S00182 ("QDCON is zero if VDPA_NT is zero", over set 16 x set
// 1), and the end of group 7 at a fatal assertion.
#include <cmath>
#include <limits>

#include "cmdfile/runkinds.h"
#include "fixture.h"
#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "multistep/assertions.h"
#include "storage/names.h"

namespace novek::fmtest {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One run of S00182 with its expected outcome. Position k of a value list, counted from 0, is
// element (k mod 3 + 1, k / 3 + 1), so position 5 is (3, 2).
struct AssertCase {
  const char* name;
  char mode;
  char flag;
  std::vector<float> cond, tested;  // VDPA_NT and qDCON, set 16 fastest (3 x 3)
  int32_t count_before;             // assertion warnings of the run so far
  const char* errmes;
  int reports;                      // element reports shown
  bool closing;                     // closing message shown
  int32_t count_after;
};

void PrintTo(const AssertCase& c, std::ostream* os) { *os << c.name; }

const std::vector<float> kHolds = {0, 1, 2, 0, 5, 0, 3, 0, 0};
const std::vector<float> kTested = {0, 7, 8, 0, 9, 0, 4, 0, 0};  // nonzero only where VDPA_NT is not
// Differs from kTested at positions 0, 5 and 8, where kHolds is zero: 1 at (1, 1), 2 at (3, 2) and
// -3 at (3, 3). These are the three failures the cases count.
const std::vector<float> kThreeFail = {1, 7, 8, 0, 9, 2, 4, 0, -3};

// In mode w the count grows by one per assertion, however many elements fail: from 5 it goes to 6
// with reports, from 6 to 7 without them. A fatal assertion leaves the count alone. With NaN as
// the first IF value, element (1, 1) is no longer tested, so kThreeFail gives two reports instead
// of three.
const AssertCase kAssertCases[] = {
    {"holds where the IF coefficient is zero", 'y', 'y', kHolds, kTested, 0, "", 0, false, 0},
    {"three failures are fatal under y", 'y', 'y', kHolds, kThreeFail, 0, "E-Assertion does not hold", 3, true, 0},
    {"three failures warn once under w", 'w', 'y', kHolds, kThreeFail, 0, "", 3, true, 1},
    {"at the limit the failure is still shown", 'w', 'y', kHolds, kThreeFail, 5, "", 3, true, 6},
    {"past the limit nothing is shown but it is counted", 'w', 'y', kHolds, kThreeFail, 6, "", 0, false, 7},
    {"mode n tests nothing", 'n', 'y', kHolds, kThreeFail, 0, "", 0, false, 0},
    {"a skipped statement tests nothing", 'y', 'n', kHolds, kThreeFail, 0, "", 0, false, 0},
    {"a NaN where the IF coefficient is zero fails", 'y', 'y', kHolds,
     {0, 7, 8, kNaN, 9, 0, 4, 0, 0}, 0, "E-Assertion does not hold", 1, true, 0},
    {"a NaN IF coefficient is not zero", 'y', 'y', {kNaN, 1, 2, 0, 5, 0, 3, 0, 0}, kThreeFail, 0,
     "E-Assertion does not hold", 2, true, 0},
};

class Assertions : public FormulaTest, public ::testing::WithParamInterface<AssertCase> {
 protected:
  // FormulaTest::SetUp does not renew the assertion mode or the warning count, so without this
  // reset a case in mode n or w would affect the tests that run after it.
  void TearDown() override {
    set_assertion_mode('y');
    warning_counters().assertion_count = 0;
    FormulaTest::TearDown();
  }
};

// The search resumes one character after each hit, so overlapping matches are counted too.
int count(const std::string& out, const std::string& s) {
  int n = 0;
  for (size_t p = out.find(s); p != std::string::npos; p = out.find(s, p + 1)) ++n;
  return n;
}

TEST_P(Assertions, ReportWarnOrStopByTheMode) {
  const AssertCase& c = GetParam();
  set_assertion_mode(c.mode);
  warning_counters().assertion_count = c.count_before;
  C00202.v = c.cond;
  C00216.v = c.tested;
  const FormulaArgs F{run.RW.ECHO1, run.ZDDEF, run.NZDDEF};
  std::string e = blanks(70);
  Capture cap;
  S00182(F, c.flag, e);
  const std::string out = cap.text();
  EXPECT_EQ(trim_right(e), c.errmes) << out;
  // The leading %% picks out the element reports. The next search drops it and asks for the full
  // stop of the closing message instead; if that message carried the %% as well, this count would
  // be one too high.
  EXPECT_EQ(count(out, "%% Assertion 'QDCON is zero if VDPA_NT is zero' does not hold"), c.reports) << out;
  EXPECT_EQ(count(out, "Assertion 'QDCON is zero if VDPA_NT is zero' does not hold.") > 0, c.closing) << out;
  EXPECT_EQ(warning_counters().assertion_count, c.count_after);
  if (*c.errmes) {
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: S00182)"), std::string::npos) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Assertions, ::testing::ValuesIn(kAssertCases), [](const auto& info) {
  std::string n;
  // googletest allows only letters, digits and underscores in these names. The cast is needed
  // because isalnum is undefined for negative char values.
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

// The element report names each quantifier's element.
TEST_F(FormulaTest, AssertionReportNamesTheFailingElement) {
  // Mode w lets the failure be reported without an error. This test uses the plain fixture, so it
  // must restore the mode and the count itself at the end.
  set_assertion_mode('w');
  C00202.v = kHolds;
  C00216.v = {0, 7, 8, 0, 9, 0, 4, 0, -3};  // fails at (3, 3) only
  const FormulaArgs F{run.RW.ECHO1, run.ZDDEF, run.NZDDEF};
  std::string e = blanks(70);
  Capture cap;
  S00182(F, 'y', e);
  const std::string out = cap.text();
  EXPECT_NE(out.find("quantifier number 1 is element number 3 of set 'SET16'"), std::string::npos) << out;
  EXPECT_NE(out.find("quantifier number 2 is element number 3 of set 'SET1'"), std::string::npos) << out;
  set_assertion_mode('y');
  warning_counters().assertion_count = 0;
}

}  // namespace
}  // namespace novek::fmtest
