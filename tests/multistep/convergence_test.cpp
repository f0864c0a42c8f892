// Convergence checks: the step-change statistics of a subinterval, the
// report of components moving more than 20 times faster than before, and
// the end-of-run list. Expected means are worked by hand.
#include <string>
#include <vector>

#include "msframe.h"
#include "multistep/convergence.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::count_of;
using mstest::is_err;

class Convergence : public mstest::MsTest {
 protected:
  static constexpr int32_t N = 3;
  Store<float> ful, mx, mean, past, sint;
  Store<char> xtp;
  std::vector<int32_t> counts = {1, 2};
  std::vector<std::string> names = {"qa             ", "qb             "};
  void SetUp() override {
    mstest::MsTest::SetUp();
    for (Store<float>* s : {&ful, &mx, &mean, &past, &sint}) s->take(N);
    xtp.take(N);
  }
  void step(float s, int32_t kstepa, int32_t pass, int32_t attempt, double L = 0.5) {
    ful.v.assign(N, s);
    std::string e;
    KMSMV(N, N, ful, mx, mean, xtp, sint, L, 2, kstepa, pass, attempt, e);
    EXPECT_FALSE(is_err(e));
  }
};

TEST_F(Convergence, StepStatistics) {
  sint.v.assign(N, 4.0f);
  xtp.v.assign(N, 'b');
  // h = 0.25: step values 1 and 2 give 4 and 8; the mean over the first
  // pass is (0.25 x 8 + 0.25 x 4) / 0.5 = 6; pass 2, step 1 (t = 0.5),
  // value 0.5 gives 2: (0.25 x 2 + 0.5 x 6) / 0.75.
  step(1, 1, 1, 2);
  EXPECT_EQ(sint(1), 4.0f);  // kept after the very first attempt
  EXPECT_EQ(xtp(1), ' ');
  step(2, 2, 1, 2);
  EXPECT_FLOAT_EQ(mx(1), 8.0f);
  EXPECT_FLOAT_EQ(mean(1), 6.0f);
  step(0.5f, 1, 2, 2);
  EXPECT_FLOAT_EQ(mx(1), 8.0f);
  EXPECT_FLOAT_EQ(mean(1), 3.5f / 0.75f);
  step(1, 1, 1, 1);
  EXPECT_EQ(sint(1), 0.0f);
}

TEST_F(Convergence, ReportsAfterASubinterval) {
  struct Case {
    float thismv, pastmv;
    char flag;
    int32_t ksubin, autacc, accept, stop;
    bool reported;
    const char* err;
  } cases[] = {
      {20, 1, 'b', 2, 0, 0, 0, false, ""},       // exactly 20 times: not reported
      {20.01f, 1, 'b', 2, 0, 0, 0, true, ""},
      {20.01f, 1, ' ', 2, 0, 0, 0, false, ""},   // only judged OD! with 0 figures
      {1, 0, 'b', 2, 0, 0, 0, true, ""},         // PASTMV 0
      {50, 1, 'b', 1, 0, 0, 0, false, ""},       // subinterval 1 never
      {50, 1, 'b', 2, 1, 0, 0, false, ""},       // being redone
      {50, 1, 'b', 2, 1, 0, 1, true, "E-Insufficient accuracy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.thismv) + c.flag + std::to_string(c.ksubin));
    mx.v.assign(N, c.thismv);
    past.v.assign(N, c.pastmv);
    mean.v.assign(N, 3.0f);
    sint.v.assign(N, 0.0f);
    xtp.v.assign(N, ' ');
    xtp(3) = c.flag;
    std::string e;
    Capture cap;
    KMCRMV(c.autacc, c.accept, c.stop, 3, c.ksubin, 0.75, 0.25, 2, names, counts, N, N, mx, past, mean, sint, xtp, e);
    const std::string out = cap.text();
    EXPECT_EQ(e, c.err);
    EXPECT_EQ(count_of(out, "%%Convergence problem with component number 2 of variable 'qb'."), c.reported ? 1 : 0)
        << out;
    EXPECT_EQ(sint(3), c.reported ? static_cast<float>(c.ksubin) : 0.0f);
    // The running mean: (MVMEAC L + MVMEAP S) / (S + L), or the first
    // subinterval's mean, or unchanged while the subinterval is redone.
    const float want = c.ksubin == 1 ? 3.0f
                       : (c.autacc && !c.accept && !c.stop) ? c.pastmv
                                                            : static_cast<float>((3.0 * 0.25 + c.pastmv * 0.75) / 1.0);
    EXPECT_FLOAT_EQ(past(1), want);
  }
}

TEST_F(Convergence, EndOfRunList) {
  sint.v = {0, 4, 0};
  std::string e;
  Capture cap;
  KMWMVE(2, names, counts, N, N, sint, e);
  const std::string out = cap.text();
  EXPECT_EQ(e, "W-Convergence problems");
  EXPECT_EQ(count_of(out, "%%WARNING. One or more convergence problems have been reported;\n"), 1) << out;
  EXPECT_NE(out.find(" search for '%%Convergence problem' in your log file to see them.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  %% Component number 1 of variable 'qb' in subinterval number 4.\n"), std::string::npos) << out;
  sint.v = {0, 0, 0};
  std::string e2;
  Capture cap2;
  KMWMVE(2, names, counts, N, N, sint, e2);
  EXPECT_EQ(cap2.text(), "");
  EXPECT_EQ(e2, "");
  sint.v = {0, 0, 1};
  counts = {1, 1};
  KMWMVE(2, names, counts, N, N, sint, e2);
  EXPECT_EQ(e2, "E-I,BVC problem");
}

}  // namespace
}  // namespace novek
