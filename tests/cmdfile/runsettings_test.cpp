// Solution-method settings from Command files and from answers: the
// method, passes and steps, subintervals, automatic accuracy and its
// figures, the range tests, and the echo lines and errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfile/runsettings.h"
#include "support.h"

namespace novek::cmdtest {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What one call leaves behind. The output is kept beside the settings so that a failed check can
// print it after the capture has ended.
struct Settled {
  MethodSettings s;
  std::string errmes;
  std::string output;
};

// Settles the settings from a Command file holding TEXT.
Settled from_command_file(const std::string& text, int32_t dosim = 1) {
  CommandFile cf;
  Settled r;
  Wqcm& cm = cf.load(text);
  // Selects the Command file as the source of the settings; the terminal tests pass 0 here. It has
  // to come before the settings are settled.
  WQSCMF(1);
  // The message is both input and result of the call below, so it must start in the no-error
  // state.
  r.errmes = errmes();
  // The capture starts after loading, so the output holds just what settling the method prints.
  testing_support::StdoutCapture cap;
  settle_method_settings(dosim, cm, r.s, r.errmes);
  r.output = cap.text();
  return r;
}

TEST(MethodSettings, CommandFileTable) {
  // One row gives the statements, the settings they must lead to, and one piece of the echo. An
  // echo may be part of a line, as it is looked for anywhere in the output.
  struct Case {
    const char* text;
    const char* method;
    int32_t npass;
    std::vector<int32_t> steps;
    int32_t extrap, nsubin, autacc;
    char rtupd, rtini;
    const char* echo;
  };
  // Defaults and overrides show up in the rows. Without a method the result is gragg, and midpoint
  // is stored as midpt. Automatic accuracy alone gives passes of 2, 4 and 6 steps, 2 subintervals
  // and range tests 'b' and 'y' in place of 'w' and 'w'. Johansen ends as euler with one pass of 1
  // step, whatever the file says: 9 steps and 4 subintervals become 1 and 1. A single 10-step pass
  // also loses its 5 subintervals, while three midpoint passes keep their 3.
  const Case cases[] = {
      {"steps = 4 ;", "gragg", 1, {4}, 0, 1, 0, 'w', 'w', " (Doing a single 4-step solution.)"},
      {"method = euler ; steps = 2 3 ;", "euler", 2, {2, 3}, 1, 1, 0, 'w', 'w',
       " (Extrapolating from 2 and 3-step solutions.)"},
      {"method = gragg ; steps = 3 5 ;", "gragg", 2, {3, 5}, 1, 1, 0, 'w', 'w', "(Method is gragg.)"},
      {"method = midpoint ; steps = 2 4 6 ; subintervals = 3 ;", "midpt", 3, {2, 4, 6}, 1, 3, 0, 'w', 'w',
       " (Extrapolating from 2, 4 and 6-step solutions.)"},
      {"automatic accuracy = yes ;", "gragg", 3, {2, 4, 6}, 1, 2, 1, 'b', 'y',
       "(Setting 2 subintervals initially, by default.)"},
      {"automatic accuracy = yes ; subintervals = 5 ; steps = 4 6 8 ;", "gragg", 3, {4, 6, 8}, 1, 5, 1, 'b', 'y',
       "(Number of subintervals is 5.)"},
      {"method = johansen ; steps = 9 ; subintervals = 4 ;", "euler", 1, {1}, 0, 1, 0, 'w', 'w',
       "(Using Johansen's method.)"},
      {"steps = 10 ; subintervals = 5 ;", "gragg", 1, {10}, 0, 1, 0, 'w', 'w',
       "Ignoring \"subintervals =\" statement since are"},
      {"steps = 2 ; range test updated values = warn ; range test initial values = no ;", "gragg", 1, {2}, 0, 1, 0,
       'w', 'n', "(Range test of updated or extrapolated values willproduce warnings.)"},
      {"steps = 2 ; range test updated values = extrapolated ; range test initial values = YES ;", "gragg", 1, {2}, 0,
       1, 0, 'e', 'y', "(Will only range test extrapolated updated values.)"},
      {"steps = 2 ; range test updated values = no ;", "gragg", 1, {2}, 0, 1, 0, 'n', 'w',
       "(Will range test neither updated nor extrapolated values.)"},
  };
  for (const Case& c : cases) {
    const Settled r = from_command_file(c.text);
    // Leaves the test at the first row refused, since the settings of a failed call mean nothing
    // to the checks below.
    ASSERT_FALSE(is_error(r.errmes)) << c.text << "\n" << r.errmes << "\n" << r.output;
    // METHOD is padded with blanks to a fixed width, so it is trimmed before comparing.
    EXPECT_EQ(trim_right(r.s.METHOD), c.method) << c.text;
    EXPECT_EQ(r.s.NPASS, c.npass) << c.text;
    // MSTSL is indexed from 0 here, so pass 1 is MSTSL[0]. Entries beyond the row's own steps are
    // not checked.
    for (size_t p = 0; p < c.steps.size(); ++p) EXPECT_EQ(r.s.MSTSL[p], c.steps[p]) << c.text;
    EXPECT_EQ(r.s.EXTRAP, c.extrap) << c.text;
    EXPECT_EQ(r.s.NSUBIN, c.nsubin) << c.text;
    EXPECT_EQ(r.s.AUTACC, c.autacc) << c.text;
    EXPECT_EQ(r.s.RTUPD, c.rtupd) << c.text;
    EXPECT_EQ(r.s.RTINI, c.rtini) << c.text;
    EXPECT_TRUE(contains(r.output, c.echo)) << c.text << "\n" << r.output;
  }
}

// Counts wider than the one before them are read whole, in every position.
TEST(MethodSettings, StepCountsOfMixedWidths) {
  struct Case {
    const char* text;
    std::vector<int32_t> steps;
    const char* echo;
  };
  // Each row has a count wider than the one before it. Were a field as wide as the first count
  // assumed, "4 8 16" would give 4, 8 and 1. The rows that mix odd and even counts name euler,
  // because gragg, the default, refuses such a mix.
  const Case cases[] = {
      {"steps = 4 8 16 ;", {4, 8, 16}, " (Extrapolating from 4, 8 and 16-step solutions.)"},
      {"method = euler ; steps = 1 2 40 ;", {1, 2, 40}, " (Extrapolating from 1, 2 and 40-step solutions.)"},
      {"steps = 8 10 ;", {8, 10}, " (Extrapolating from 8 and 10-step solutions.)"},
      {"steps = 2 10 ;", {2, 10}, " (Extrapolating from 2 and 10-step solutions.)"},
      {"steps = 10 100 ;", {10, 100}, " (Extrapolating from 10 and 100-step solutions.)"},
      {"method = euler ; steps = 1 2 16 ;", {1, 2, 16}, " (Extrapolating from 1, 2 and 16-step solutions.)"},
      {"method = euler ; steps = 7 1234567 ;", {7, 1234567}, " (Extrapolating from 7 and 1234567-step solutions.)"},
  };
  for (const Case& c : cases) {
    const Settled r = from_command_file(c.text);
    ASSERT_FALSE(is_error(r.errmes)) << c.text << "\n" << r.errmes << "\n" << r.output;
    // Checked before the steps, because a count cut in two or dropped would change the number of
    // passes.
    ASSERT_EQ(r.s.NPASS, static_cast<int32_t>(c.steps.size())) << c.text;
    for (size_t p = 0; p < c.steps.size(); ++p) EXPECT_EQ(r.s.MSTSL[p], c.steps[p]) << c.text;
    EXPECT_TRUE(contains(r.output, c.echo)) << c.text << "\n" << r.output;
  }
}

// A refused statement is shown as written, so the counts read can be seen.
TEST(MethodSettings, StepCountRefusalShowsTheStatement) {
  struct Case {
    const char* text;
    const char* shown;
    const char* errmes;
  };
  // The first two rows fall, from 16 to 8 and from 40 to 10. The third rises throughout but puts
  // the odd 71 after two even counts, which gragg does not accept. A count cut short could lead to
  // the same error, so the error alone would not show that the counts were read whole.
  const Case cases[] = {
      {"steps = 16 8 ;", "steps = 16 8 ;", "E-Step numbers not in increasing order"},
      {"method = euler ; steps = 2 40 10 ;", "steps = 2 40 10 ;", "E-Step numbers not in increasing order"},
      {"steps = 2 40 71 ;", "steps = 2 40 71 ;", "E-Step numbers inconsistent"},
  };
  for (const Case& c : cases) {
    const Settled r = from_command_file(c.text);
    EXPECT_EQ(trim_right(r.errmes), c.errmes) << c.text << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, c.shown)) << c.text << "\n" << r.output;
  }
}

TEST(MethodSettings, AccuracyFigures) {
  // One statement turns automatic accuracy on, and everything checked in this half is a default.
  const Settled d = from_command_file("automatic accuracy = yes ;");
  ASSERT_FALSE(is_error(d.errmes)) << d.output;
  EXPECT_EQ(d.s.ACCFIG, 4);
  // Compared with a float tolerance, because values such as 1.0e-6 have no exact binary form.
  EXPECT_FLOAT_EQ(d.s.ACCPER, 80.0f);
  EXPECT_EQ(d.s.ACCCRI, 'd');
  EXPECT_FLOAT_EQ(d.s.MINSUB, 1.0e-6f);
  EXPECT_EQ(d.s.MSFAIL, 's');
  for (const char* line : {"(Automatic accuracy testing will be done.)", "(Using default accuracy figures value of 4.)",
                           "(Using default accuracy criterion DATA.)",
                           "(Will STOP - the default - if minimum subinterval length fails.)",
                           "(Will range test both updated and extrapolated values.)",
                           "(Will range test initial values.)"})
    EXPECT_TRUE(contains(d.output, line)) << line << "\n" << d.output;

  // Every figure with a default above is now given another value, so a statement that was ignored
  // would show. The three literals join into one file of three lines. "Both" is written with a
  // capital and still gives 'b'.
  const Settled s = from_command_file(
      "automatic accuracy = yes ; accuracy figures = 6 ; accuracy percent = 100 ;\n"
      "accuracy criterion = Both ; minimum subinterval length = 0.001 ;\n"
      "minimum subinterval fails = continue ; scale equations = yes ;\n");
  ASSERT_FALSE(is_error(s.errmes)) << s.output;
  EXPECT_EQ(s.s.ACCFIG, 6);
  EXPECT_FLOAT_EQ(s.s.ACCPER, 100.0f);
  EXPECT_EQ(s.s.ACCCRI, 'b');
  EXPECT_FLOAT_EQ(s.s.MINSUB, 0.001f);
  EXPECT_EQ(s.s.MSFAIL, 'c');
  EXPECT_EQ(s.s.SCALEQ, 1);
  EXPECT_TRUE(contains(s.output, "(Accuracy criterion is both DATA and the SOLUTION.)")) << s.output;
  EXPECT_TRUE(contains(s.output, "(Will CONTINUE if minimum subinterval length fails.)")) << s.output;
  EXPECT_TRUE(contains(s.output, "(The equations will be scaled before solving.)")) << s.output;
}

TEST(MethodSettings, CommandFileErrors) {
  struct Case {
    const char* text;
    const char* errmes;
    const char* message;
  };
  // Several rows sit just outside a limit: accuracy figures of 7 where 6 is the most, and 0 for
  // the percent, the step count, the subintervals and the minimum length. Automatic accuracy needs
  // exactly three step numbers, so one is refused and so are four, with different errors. Words
  // must be whole: "dat" is not taken for data. The two range tests accept different words, so
  // "yes" is an error for updated values and "both" is one for initial values.
  const Case cases[] = {
      {"method = euler ;", "E-Number of steps not specified", "\"steps = ... ;\""},
      {"automatic accuracy = yes ; steps = 4 ;", "E-Unexpected number of steps specified",
       "Three different step numbers are required if"},
      {"automatic accuracy = yes ; steps = 2 4 6 8 ;", "E-Too many solutions requested",
       "At most 3 separate solutions are allowed."},
      {"steps = 2 x ;", "E-integer steps expected", "Integer number of steps expected but not found."},
      {"steps = ;", "E-No step numbers", "No step numbers present."},
      {"steps = 2 ; steps = 4 ;", "E-Two 'STEPS =' statements", "Only one \"steps = ... ;\" statement is allowed"},
      {"method = midpoint ; steps = 2 3 ;", "E-Step numbers inconsistent", "all step numbers must be even"},
      {"method = euler ; steps = 4 2 ;", "E-Step numbers not in increasing order",
       "Numbers of steps must be in increasing order."},
      {"steps = 4 2 ;", "E-Step numbers not in increasing order", "Numbers of steps must be in increasing order."},
      {"steps = 0 ;", "E-Unexpected input in non-recovery mode", "Each answer must be at least one."},
      {"method = johansen ; automatic accuracy = yes ;", "E-Johansen and auto accuracy inconsistent",
       "Automatic accuracy cannot be used with Johansen's method"},
      {"automatic accuracy = yes ; accuracy figures = 7 ;", "E-Unexpected Accuracy figures",
       "Accuracy figures must be between 1 and 6"},
      {"automatic accuracy = yes ; accuracy percent = 0 ;", "E-Unexpected Accuracy percent",
       "Accuracy percent must be positive and not more than 100."},
      {"automatic accuracy = yes ; accuracy criterion = dat ;", "E-Unexpected accuracy criterion",
       "Unexpected accuracy criterion - expect 'data', 'solution' or 'both'."},
      {"automatic accuracy = yes ; minimum subinterval length = 0 ;", "E-Unexpected Min subinterval length",
       "Minimum subinterval length must be positive."},
      {"automatic accuracy = yes ; minimum subinterval fails = go ;", "E-Unexpected min subint fails value",
       "expect 'stop' or 'continue'."},
      {"steps = 2 4 ; subintervals = 0 ;", "E-Subinterval number problem",
       "Number of subintervals must be at least 1."},
      {"steps = 2 ; range test updated values = yes ;", "E-Unexpected range test upd values",
       "'none' or 'warn'"},
      {"steps = 2 ; range test initial values = both ;", "E-Unexpected range test initial values",
       "Expect 'yes' or 'no' or 'warn'."},
  };
  for (const Case& c : cases) {
    // The rows use EXPECT, not ASSERT, so one wrong row does not hide the results of those after
    // it.
    const Settled r = from_command_file(c.text);
    EXPECT_EQ(trim_right(r.errmes), c.errmes) << c.text << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, c.message)) << c.text << "\n" << r.output;
    // Each refusal, whichever statement caused it, must also end with this routine line.
    EXPECT_TRUE(contains(r.output, "(ERROR RETURN FROM ROUTINE: KMONDF)")) << c.text << "\n" << r.output;
  }
}

TEST(MethodSettings, WithoutSimulationOnlyTheInitialRangeTestIsRead) {
  // The 0 says there is no simulation. The first three statements would change the method, the
  // passes and the accuracy if they were read, so the checks below would notice.
  const Settled r = from_command_file(
      "method = euler ; steps = 4 ; automatic accuracy = yes ; range test initial values = yes ;", 0);
  ASSERT_FALSE(is_error(r.errmes)) << r.output;
  // Six blanks: the method is left unset, not given the gragg default of a simulation.
  EXPECT_EQ(r.s.METHOD, blanks(6));
  EXPECT_EQ(r.s.NPASS, 1);
  EXPECT_EQ(r.s.AUTACC, 0);
  EXPECT_EQ(r.s.RTINI, 'y');
  // A simulation without automatic accuracy gives 'w' when this statement is missing; here the
  // letter is 'b'.
  EXPECT_EQ(r.s.RTUPD, 'b');
  EXPECT_EQ(r.s.NSUBIN, 1);
  // The other statements are left untaken for whoever reads them.
  for (int32_t k = 1; k <= 3; ++k) EXPECT_GT(WQCM.CMST(k), 0) << k;
  // CMST counts the statements from 1 in file order and turns negative once one is taken. The
  // range test is the fourth statement, so it is the one marked as used.
  EXPECT_LT(WQCM.CMST(4), 0);
}

// Answers at the terminal come from a Stored-input file.
class TerminalSettings : public ::testing::Test {
 protected:
  void SetUp() override { start_run(); }
  // Units are closed before the fixture's members are destroyed, so the answers file is no longer
  // open when its directory object goes.
  void TearDown() override { host::close_all_units(); }
  Settled run(const std::string& answers, bool recovery) {
    // The same file name serves every call, so each run replaces the answers of the one before.
    answers_from(dir_.file("in.sti"), answers);
    // Decides what a rejected answer leads to: with 1 the question is asked again, with 0 the call
    // ends in an error.
    WQSREC(recovery ? 1 : 0);
    WQSCMF(0);
    Settled r;
    r.errmes = errmes();
    r.s.NSUBIN = 1;
    // Holds no statements; the call needs the argument although the answers supply the settings
    // here.
    Wqcm cm;
    testing_support::StdoutCapture cap;
    settle_method_settings(1, cm, r.s, r.errmes);
    r.output = cap.text();
    return r;
  }
  novek::testing::TempDir dir_;
};

TEST_F(TerminalSettings, Dialogue) {
  struct Case {
    const char* answers;
    const char* method;
    int32_t npass;
    std::vector<int32_t> steps;
    int32_t extrap;
  };
  // One line is one answer, and an empty line takes the default: gragg for the method in the
  // second row, several solutions in the third. "j" needs no further answers. The letter "e"
  // depends on its place: Euler as the first answer, extrapolation as the second. In the third row
  // 3 is the number of solutions and "2 4 8" their step counts. The capital "M" shows that case
  // does not matter.
  const Case cases[] = {
      {"j\n", "euler", 1, {1}, 0},
      {"\ns\n7\n", "gragg", 1, {7}, 0},
      {"e\n\n3\n2 4 8\n", "euler", 3, {2, 4, 8}, 1},
      {"M\ne\n2\n2 4\n", "midpt", 2, {2, 4}, 1},
  };
  for (const Case& c : cases) {
    const Settled r = run(c.answers, false);
    ASSERT_FALSE(is_error(r.errmes)) << c.answers << "\n" << r.output;
    EXPECT_EQ(trim_right(r.s.METHOD), c.method) << c.answers;
    EXPECT_EQ(r.s.NPASS, c.npass) << c.answers;
    for (size_t p = 0; p < c.steps.size(); ++p) EXPECT_EQ(r.s.MSTSL[p], c.steps[p]) << c.answers;
    EXPECT_EQ(r.s.EXTRAP, c.extrap) << c.answers;
    // With no range test answered, updated values get 'b' here, where a Command file without the
    // statement gives 'w'.
    EXPECT_EQ(r.s.RTUPD, 'b') << c.answers;
    EXPECT_EQ(r.s.RTINI, 'w') << c.answers;
    EXPECT_TRUE(contains(r.output, "Which method?  Johansen [j], Euler [e], midpoint [m] or")) << r.output;
  }
}

TEST_F(TerminalSettings, RejectedCountsAreAskedAgainInRecoveryMode) {
  // Traced: "g", "e" and "2" ask for two gragg solutions, and "2 3" is rejected for mixing even
  // and odd. The questions restart at the "e", not at the method, so the next answers are "e", "2"
  // and "2 4". A change in where the dialogue restarts would put these answers out of step.
  const Settled r = run("g\ne\n2\n2 3\ne\n2\n2 4\n", true);
  ASSERT_FALSE(is_error(r.errmes)) << r.output;
  EXPECT_EQ(r.s.NPASS, 2);
  // The second count is 4 and not the rejected 3, so the settings come from the repeated answers.
  EXPECT_EQ(r.s.MSTSL[1], 4);
  EXPECT_TRUE(contains(r.output, "For this method, all must be even or all must be odd.")) << r.output;
  EXPECT_TRUE(contains(r.output, "Please enter the information again.")) << r.output;

  // Without recovery the first rejection ends the call, so no answers follow "4 2". The message is
  // a general one; the actual reason appears in the output alone, which is why both are checked.
  const Settled n = run("e\ne\n2\n4 2\n", false);
  EXPECT_EQ(trim_right(n.errmes), "E-Unexpected input in non-recovery mode") << n.output;
  EXPECT_TRUE(contains(n.output, "Numbers of steps must be in increasing order.")) << n.output;
}

}  // namespace
}  // namespace novek::cmdtest
