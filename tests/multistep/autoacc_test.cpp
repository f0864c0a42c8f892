// Automatic accuracy: accept, lengthen, reject, shorten, the minimum length
// and the last subinterval (one table of cases, lengths worked by hand),
// the back-up of the Extrapolation Accuracy file and the previous-end-
// solution file.
#include <string>
#include <vector>

#include "files/datarecords.h"
#include "msframe.h"
#include "multistep/autoacc.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::count_of;
using mstest::is_err;

class AutoAcc : public mstest::MsTest {
 protected:
  static constexpr int32_t MBNCOL = 2;
  Store<float> end, pnd;
  AccuracyHistory hist;
  void SetUp() override {
    mstest::MsTest::SetUp();
    end.take(MBNCOL);
    pnd.take(MBNCOL);
    end.v = {7, 8};
    pnd.v = {1, 2};
  }
  // Counts per figure 0..6: n results of which `good` reach 4 figures.
  static std::vector<int32_t> counts(int32_t n, int32_t good) {
    std::vector<int32_t> c(21, 0);
    c[6] = good;
    c[1] = n - good;
    return c;
  }
};

TEST_F(AutoAcc, AcceptRejectHalveAndStop) {
  const double f06 = static_cast<double>(0.6f), f102 = static_cast<double>(1.02f);
  struct Case {
    const char* what;
    char crit;
    std::vector<int32_t> data, sol;
    float P;
    double S, L;
    int32_t rangok;
    float lmin;
    char minsfl;
    bool dbg55;
    // afterwards
    int32_t accept, stop;
    double S1, L1, E1;
    const char* line;
  } cases[] = {
      {"90 of 100 accepted, 10 per cent longer", 's', counts(0, 0), counts(100, 90), 80, 0, 0.25, 1, 1e-6f, 's', false,
       1, 0, 0.25, 0.275, 0.525, " Increasing subinterval length from 0.25000000 to 0.275"},
      {"relative growth rule", 's', counts(0, 0), counts(100, 90), 80, 0, 0.25, 1, 1e-6f, 's', true, 1, 0, 0.25, 0.3125,
       0.5625, "Accuracy for subinterval 1 is sufficient - accuracy was 90.000000 percent."},
      {"growth at most doubles", 's', counts(0, 0), counts(10, 10), 40, 0, 0.25, 1, 1e-6f, 's', true, 1, 0, 0.25, 0.5,
       0.75, ""},
      {"all required: 2 per cent longer", 'd', counts(10, 10), counts(0, 0), 100, 0, 0.25, 1, 1e-6f, 's', false, 1, 0,
       0.25, 0.25 * f102, 0.25 + 0.25 * f102, ""},
      {"30 per cent: 0.4 L", 's', counts(0, 0), counts(10, 3), 80, 0.5, 0.25, 1, 1e-6f, 's', false, 0, 0, 0.5, 0.1,
       0.6, " Reducing subinterval length from 0.25000000 to 0.10000000."},
      {"70 per cent: (70/80) L / 1.5", 's', counts(0, 0), counts(10, 7), 80, 0.5, 0.25, 1, 1e-6f, 's', false, 0, 0,
       0.5, 0.7 / 0.8 * 0.25 / 1.5, 0.5 + 0.7 / 0.8 * 0.25 / 1.5, " [Have completed about 50.000000 percent"},
      {"redo asked by a range test: 0.6 L", 's', counts(0, 0), counts(10, 10), 80, 0.5, 0.25, 0, 1e-6f, 's', false, 0,
       0, 0.5, 0.25 * f06, 0.5 + 0.25 * f06, ""},
      {"nothing judged: accepted", 's', counts(0, 0), counts(0, 0), 80, 0, 0.25, 1, 1e-6f, 's', false, 1, 0, 0.25,
       0.25 * 1.2, 0.25 + 0.25 * 1.2, "accuracy was 100.00000 percent."},
      {"both criteria in one share", 'b', counts(10, 10), counts(10, 0), 80, 0, 0.25, 1, 1e-6f, 's', false, 0, 0, 0,
       0.5 / 0.8 * 0.25 / 1.5, 0.5 / 0.8 * 0.25 / 1.5, "accuracy was 50.000000 percent."},
      {"shortened to the minimum", 's', counts(0, 0), counts(10, 0), 80, 0, 0.002, 1, 0.001f, 's', false, 0, 0, 0,
       static_cast<double>(0.001f), static_cast<double>(0.001f), ""},
      {"minimum, stop", 's', counts(0, 0), counts(10, 0), 80, 0.3, 0.001, 1, 0.001f, 's', false, 0, 1, 0.3, 0.001,
       0.301, "%% Stopping since this subinterval not ok yet it has"},
      {"minimum, continue", 's', counts(0, 0), counts(10, 0), 80, 0.3, 0.001, 1, 0.001f, 'c', false, 1, 0, 0.301,
       0.001, 0.302, "  since this subinterval had minumum allowed length."},
      {"last subinterval cut at 1", 's', counts(0, 0), counts(10, 10), 80, 0.8, 0.15, 1, 1e-6f, 's', false, 1, 0, 0.95,
       0.05, 1.0, " Subinterval length set at"},
      {"whole simulation done", 's', counts(0, 0), counts(10, 10), 80, 0.75, 0.25, 1, 1e-6f, 's', false, 1, 0, 1.0,
       0.3, 1.0, " (Now have completed the whole simulation.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hist = AccuracyHistory{};
    double S = c.S, L = c.L, E = c.S + c.L;
    int32_t accept = -1, stop = -1;
    end.v = {7, 8};
    debug[54] = c.dbg55 ? 1 : 0;
    std::vector<int32_t> ncode(18, 0);
    std::string e;
    Capture cap;
    KMACOK(1, c.crit, 4, c.P, S, L, E, 18, ncode, ncode, 20, c.data, c.sol, MBNCOL, 2, end, pnd, 100, debug, 0, 0,
           c.rangok, c.lmin, c.minsfl, accept, stop, 0, 0, 0, 0, 0, hist, e);
    const std::string out = cap.text();
    EXPECT_FALSE(is_err(e)) << e << out;
    EXPECT_EQ(accept, c.accept);
    EXPECT_EQ(stop, c.stop);
    EXPECT_NEAR(S, c.S1, 1e-12);
    EXPECT_NEAR(L, c.L1, 1e-9);
    EXPECT_NEAR(E, c.E1, 1e-9);
    if (*c.line) {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
    // The accuracy line comes with every assessment but the accepted one at
    // the minimum length.
    EXPECT_EQ(count_of(out, "Accuracy for subinterval"), c.rangok && c.minsfl != 'c' ? 1 : 0) << out;
    // A redo restores the end solution; an acceptance rolls it forward.
    if (c.accept == 0 && c.stop == 0) {
      EXPECT_EQ(end.v, (std::vector<float>{1, 2}));
    } else if (c.accept == 1 && S < 1.0) {
      EXPECT_EQ(pnd.v, end.v);
    }
    pnd.v = {1, 2};
  }
  double S = 0, L = 1e-6, E = 1e-6;
  int32_t accept = 0, stop = 0;
  std::vector<int32_t> none(21, 0), bad = counts(10, 0);
  std::string e;
  Capture cap;
  KMACOK(1, 's', 4, 80, S, L, E, 18, none, none, 20, none, bad, MBNCOL, 2, end, pnd, 100, debug, 0, 0, 1, 1e-6f, 'x',
         accept, stop, 0, 0, 0, 0, 0, hist, e);
  EXPECT_EQ(e, "E-Unexpected MINSFL");
}

TEST_F(AutoAcc, RejectedOutputIsOverwrittenFromItsStart) {
  struct Case {
    int32_t ksubin;
    const char* keep;  // the file kept before the redo note
  } cases[] = {
      {1, ""},
      {2, "  Euler's Method.\n  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.\n a\n"
          "  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.\n b\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(file("r.xac"));
    int32_t u = open_text("r.xac", true);
    for (const char* line : {"  Euler's Method.", "  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.", " a",
                             "  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.", " b",
                             "  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 2.", " c",
                             "  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 2.", " d"})
      host::write_line(u, line);
    double S = 0.5, L = 0.25, E = 0.75;
    int32_t accept = 0, stop = 0;
    std::vector<int32_t> none(21, 0), bad = counts(10, 3);
    std::string e;
    {
      Capture cap;
      KMACOK(c.ksubin, 's', 4, 80, S, L, E, 18, none, none, 20, none, bad, MBNCOL, 2, end, pnd, 100, debug, 1, u, 1,
             1e-6f, 's', accept, stop, 1, 0, 0, 0, 0, hist, e);
    }
    EXPECT_FALSE(is_err(e)) << e;
    host::write_line(u, "REDO");
    close(u);
    EXPECT_EQ(testing::file_text(file("r.xac")),
              std::string(c.keep) + " [Next subinterval was redone. Subinterval length reduced to 0.10000000.]\n \nREDO\n");
  }
  // A heading that is not there, after an assessment: an internal error.
  std::filesystem::remove(file("r.xac"));
  int32_t u = open_text("r.xac", true);
  host::write_line(u, "  Euler's Method.");
  double S = 0.5, L = 0.25, E = 0.75;
  int32_t accept = 0, stop = 0;
  std::vector<int32_t> none(21, 0), bad = counts(10, 3);
  std::string e;
  Capture cap;
  KMACOK(3, 's', 4, 80, S, L, E, 18, none, none, 20, none, bad, MBNCOL, 2, end, pnd, 100, debug, 1, u, 1, 1e-6f, 's',
         accept, stop, 0, 0, 0, 0, 0, hist, e);
  EXPECT_EQ(e, "E-Problem backing up on XAC file");
}

TEST_F(AutoAcc, PreviousEndSolutionFile) {
  const int32_t pn = open_binary("a.pn0", true), en = open_binary("a.en0", true);
  std::string e;
  // Subinterval 1: zeros, one array per column (total and one subtotal).
  KMCEPS(MBNCOL, pnd, en, pn, 1, 1, 2, 1, 1, 0, 1, e);
  EXPECT_EQ(pnd.v, (std::vector<float>{0, 0}));
  // End solutions of the columns in the driver's order: subtotal, total.
  const float sub[2] = {3, 4}, tot[2] = {5, 6};
  WR1R1B(en, 2, sub, 1, 2, 8000, "    ", e);
  WR1R1B(en, 2, tot, 1, 2, 8000, "    ", e);
  // Not accepted under automatic accuracy: nothing moves.
  KMCEPS(MBNCOL, pnd, en, pn, 1, 1, 2, 1, 1, 0, 2, e);
  EXPECT_EQ(pnd.v, (std::vector<float>{0, 0}));
  // Accepted: the end solutions become the previous ones, the total last.
  KMCEPS(MBNCOL, pnd, en, pn, 1, 1, 2, 1, 1, 1, 2, e);
  EXPECT_FALSE(is_err(e)) << e;
  EXPECT_EQ(pnd.v, (std::vector<float>{5, 6}));
  host::rewind_unit(pn);
  float got[2] = {0, 0};
  int32_t n = 0;
  std::string key(4, ' ');
  R1R1BD(pn, 2, "X", got, 1, n, "    ", key, e);
  EXPECT_EQ(got[0], 3.0f);
  Capture cap;
  KMCEPS(MBNCOL, pnd, en, pn, 1, 0, 2, 1, 1, 1, 2, e);
  EXPECT_EQ(e, "E - ENSUN,PNSUN not open");
}

// A redo after a reduction that came out no more accurate than the attempt
// before it is at its minimum length: the stop says that shortening gained
// nothing, with the length and the accuracy; one that gained keeps
// shortening. The record of the last rejected
// attempt follows each judgement.
TEST_F(AutoAcc, ShorteningThatNoLongerGainsIsTheMinimum) {
  struct Case {
    const char* what;
    AccuracyHistory before;
    int32_t good;  // of 10 solution results at 4 figures (P = 80)
    char minsfl;
    int32_t accept, stop;
    double L1;  // from L = 0.25 at S = 0.5
    AccuracyHistory after;
    const char* line;
  } cases[] = {
      {"first rejection of the subinterval", {}, 6, 's', 0, 0, 0.6 / 0.8 * 0.25 / 1.5, {2, 60.0f},
       " Reducing subinterval length from 0.25000000 to 0.12500000."},
      {"gained on the attempt before", {2, 50.0f}, 6, 's', 0, 0, 0.6 / 0.8 * 0.25 / 1.5, {2, 60.0f},
       " Reducing subinterval length"},
      {"no gain, stop", {2, 60.0f}, 6, 's', 0, 1, 0.25, {2, 60.0f, 0.25},
       "  %% Stopping since shortening this subinterval gained no accuracy:\n"
       "   at length 0.25000000 it was accurate to 60.000000 percent,\n"
       "   no more than when it was longer.\n"
       "   (Does this simulation really have a solution?)\n"},
      {"less accurate, stop", {2, 70.0f}, 6, 's', 0, 1, 0.25, {2, 60.0f, 0.25},
       "  %% Stopping since shortening this subinterval gained no accuracy:\n"
       "   at length 0.25000000 it was accurate to 60.000000 percent,"},
      {"no gain, continue", {2, 70.0f}, 6, 'c', 1, 0, 0.25, {2, 60.0f, 0.25},
       "  since this subinterval has the length below which shortening gained nothing.\n"
       "  [Keeping subinterval length at 0.25000000 (shortening it gained nothing).]"},
      // An earlier subinterval found that 0.25 gains nothing.
      {"at the run's minimum, continue", {0, 0.0f, 0.25}, 6, 'c', 1, 0, 0.25, {2, 60.0f, 0.25},
       " [Keeping subinterval length at 0.25000000 (shortening it gained nothing).]"},
      {"shortened to the run's minimum", {0, 0.0f, 0.2}, 6, 's', 0, 0, 0.2, {2, 60.0f, 0.2},
       " Reducing subinterval length from 0.25000000 to 0.20000000."},
      {"the record of another subinterval", {1, 90.0f}, 6, 's', 0, 0, 0.6 / 0.8 * 0.25 / 1.5, {2, 60.0f},
       " Reducing subinterval length"},
      // 0.275 longer, cut to the rest of the simulation.
      {"accepted: the record goes", {2, 90.0f}, 9, 's', 1, 0, 0.25, {0, 0.0f}, "is sufficient"},
      {"accepted: the run's minimum stays", {2, 90.0f, 0.1}, 9, 's', 1, 0, 0.25, {0, 0.0f, 0.1}, "is sufficient"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hist = c.before;
    double S = 0.5, L = 0.25, E = 0.75;
    int32_t accept = -1, stop = -1;
    end.v = {7, 8};
    std::vector<int32_t> none(21, 0), sol = counts(10, c.good);
    std::string e;
    Capture cap;
    KMACOK(2, 's', 4, 80, S, L, E, 18, none, none, 20, none, sol, MBNCOL, 2, end, pnd, 100, debug, 0, 0, 1, 1e-6f,
           c.minsfl, accept, stop, 0, 0, 0, 0, 0, hist, e);
    const std::string out = cap.text();
    EXPECT_FALSE(is_err(e)) << e << out;
    EXPECT_EQ(accept, c.accept);
    EXPECT_EQ(stop, c.stop);
    EXPECT_NEAR(L, c.L1, 1e-9);
    EXPECT_EQ(hist.KSUBIN, c.after.KSUBIN);
    EXPECT_EQ(hist.accuracy, c.after.accuracy);
    EXPECT_EQ(hist.minimum, c.after.minimum);
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    pnd.v = {1, 2};
  }
}

// However often the subintervals fail, the simulation ends within the
// allowed number of subintervals: with "continue" at the minimum length and
// no result ever accurate, a minimum of 1E-6 would take a million of them.
TEST_F(AutoAcc, SubintervalsAreBounded) {
  const double minimum = 1e-6;
  for (const char minsfl : {'c', 's'}) {
    SCOPED_TRACE(minsfl);
    hist = AccuracyHistory{};
    double S = 0, L = 0.5, E = 0.5;
    int32_t ksubin = 1, attempts = 0, stop = 0;
    std::vector<int32_t> none(21, 0), bad = counts(10, 0);
    std::string e;
    Capture cap;
    while (S < 1.0 && stop == 0 && attempts < 100000) {
      int32_t accept = 0;
      ++attempts;
      // Each attempt a little less inaccurate than the one before, so that
      // shortening always seems to gain.
      bad = counts(1000, attempts % 700);
      KMACOK(ksubin, 's', 4, 80, S, L, E, 18, none, none, 20, none, bad, MBNCOL, 2, end, pnd, 100, debug, 0, 0, 1,
             static_cast<float>(minimum), minsfl, accept, stop, 0, 0, 0, 0, 0, hist, e);
      ASSERT_FALSE(is_err(e)) << e;
      if (accept && S < 1.0) ++ksubin;
      if (E >= 0.9999995) E = 1.0;
    }
    EXPECT_LE(ksubin, kMaxAutoSubintervals);
    if (minsfl == 'c') {
      EXPECT_GE(S, 1.0);
      // Kept at the share of the rest among the subintervals allowed, and
      // said so: not the minimum allowed (1E-6), and shortening did gain.
      const std::string out = cap.text();
      EXPECT_GT(count_of(out, "(the shortest that ends the run within 1000 subintervals).]"), 0) << out.substr(0, 3000);
      EXPECT_EQ(count_of(out, "minimum allowed"), 0);
      EXPECT_EQ(count_of(out, "gained nothing"), 0);
    } else {
      EXPECT_EQ(stop, 1);
      EXPECT_EQ(ksubin, 1);
    }
  }
}

// Under "continue", a length at which shortening gained nothing is the
// run's minimum: with every attempt at 60 per cent (P = 80) from L = 0.5,
// the first subinterval is redone at max(0.6/0.8 x 0.5 / 1.5, 0.5 / 2.5) =
// 0.25, gains nothing there and is accepted; the three after it are
// accepted at 0.25 at their first attempt, so the simulation takes four
// subintervals in five attempts (shortening on from 0.25 in every
// subinterval would take hundreds).
TEST_F(AutoAcc, LengthThatGainedNothingIsTheRunsMinimum) {
  hist = AccuracyHistory{};
  double S = 0, L = 0.5, E = 0.5;
  int32_t ksubin = 1, attempts = 0, stop = 0;
  std::vector<int32_t> none(21, 0), sol = counts(10, 6);
  std::vector<double> starts;
  std::string e;
  Capture cap;
  while (S < 1.0 && stop == 0 && attempts < 2000) {
    int32_t accept = 0;
    ++attempts;
    const double begin = S;
    KMACOK(ksubin, 's', 4, 80, S, L, E, 18, none, none, 20, none, sol, MBNCOL, 2, end, pnd, 100, debug, 0, 0, 1,
           1e-6f, 'c', accept, stop, 0, 0, 0, 0, 0, hist, e);
    ASSERT_FALSE(is_err(e)) << e;
    if (accept) starts.push_back(begin);
    if (accept && S < 1.0) ++ksubin;
    if (E >= 0.9999995) E = 1.0;
  }
  EXPECT_EQ(stop, 0);
  EXPECT_EQ(attempts, 5);
  EXPECT_EQ(ksubin, 4);
  EXPECT_DOUBLE_EQ(S, 1.0);
  ASSERT_EQ(starts.size(), 4u);
  for (size_t k = 0; k < starts.size(); ++k) EXPECT_DOUBLE_EQ(starts[k], 0.25 * static_cast<double>(k));
  EXPECT_DOUBLE_EQ(hist.minimum, 0.25);
  const std::string out = cap.text();
  // Each subinterval kept at it says so (the line comes once per subinterval
  // that another of its length still follows), never that it is the
  // minimum allowed, which is 1E-6.
  EXPECT_EQ(count_of(out, " [Keeping subinterval length at 0.25000000 (shortening it gained nothing).]"), 3) << out;
  EXPECT_EQ(count_of(out, "minimum allowed"), 0) << out;
  EXPECT_EQ(count_of(out, " Reducing subinterval length"), 1) << out;
}

}  // namespace
}  // namespace novek
