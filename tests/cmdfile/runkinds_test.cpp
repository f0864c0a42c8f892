// Run action kinds, the list of actions, the start-up resets, the
// automatic-accuracy refusals and the sparse-store start sizes.
#include <gtest/gtest.h>

#include "cmdfile/autacc.h"
#include "cmdfile/runkinds.h"
#include "support.h"

namespace novek::cmdtest {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Baseline for the KMPOP cases: a run able to do everything. KMPOP rewrites the struct it is
// given, so each case must start from a fresh copy, or one case's switched-off actions would carry
// into the next. The read counts and the action counts are set apart from the statement counts so
// that a case can tell which of them KMPOP goes by.
RunActions capable() {
  RunActions a;
  a.DOEQ = a.display = a.DOWR = a.DOSIM = a.update_capability = a.assertions = 1;
  a.display_statements = 4;  // three on the file and one xdisplay
  a.display_statements_read = 3;
  a.display_actions = 3;
  a.NUMWR = 0;
  a.NUMWR_read = 0;
  a.NUMTR = 1;
  a.assertion_statements = a.assertion_statements_read = a.assertion_actions = 2;
  return a;
}

TEST(RunKinds, DoNoOptionsNarrowTheActions) {
  {
    // With no options set, display_actions goes in as 3 and comes out as 4, the value of
    // display_statements. DOUD is not set by capable(), so the 1 expected here comes from KMPOP.
    RunActions a = capable();
    OptionFlags o;
    KMPOP(a, o);
    EXPECT_EQ(a.display_actions, 4);
    EXPECT_EQ(a.display, 1);
    EXPECT_EQ(a.DOWR, 1);  // a TRANSFER alone
    EXPECT_EQ(a.write_actions, 0);
    EXPECT_EQ(a.assertions, 1);
    EXPECT_EQ(a.DOSIM, 1);
    EXPECT_EQ(a.DOUD, 1);
    EXPECT_EQ(a.echo_all, 0);  // blank EAA in a simulation
    EXPECT_EQ(o.new_equations_file, 0);
  }
  {
    RunActions a = capable();
    OptionFlags o;
    o.NDS = 1;
    KMPOP(a, o);
    EXPECT_EQ(a.display_actions, 0);
    EXPECT_EQ(a.display, 0);
  }
  {
    // Dropping the simulation also drops update_capability and DOUD. A blank EAA now gives
    // echo_all 1, the reverse of the first case, and new_equations_file comes back in the options,
    // which are therefore output as well as input.
    RunActions a = capable();
    OptionFlags o;
    o.NSM = 1;
    KMPOP(a, o);
    EXPECT_EQ(a.DOSIM, 0);
    EXPECT_EQ(a.update_capability, 0);
    EXPECT_EQ(a.DOUD, 0);
    EXPECT_EQ(a.echo_all, 1);
    EXPECT_EQ(o.new_equations_file, 1);
    // The same run with EAA 'n' keeps echo_all at 0, so an explicit letter overrides what a blank
    // one would give. New objects are needed because the call above has changed a and o.
    RunActions b = capable();
    OptionFlags p;
    p.NSM = 1;
    p.EAA = 'n';
    KMPOP(b, p);
    EXPECT_EQ(b.echo_all, 0);
  }
  {
    // Without equations there can be no simulation either, though NSM is not set here. Unlike the
    // NSM case, new_equations_file stays 0, and EAA 'y' gives the echo.
    RunActions a = capable();
    OptionFlags o;
    o.NEQ = 1;
    o.EAA = 'y';
    KMPOP(a, o);
    EXPECT_EQ(a.DOEQ, 0);
    EXPECT_EQ(a.DOSIM, 0);
    EXPECT_EQ(a.update_capability, 0);
    EXPECT_EQ(a.DOUD, 0);
    EXPECT_EQ(a.echo_all, 1);
    EXPECT_EQ(o.new_equations_file, 0);
  }
  {
    // NUD clears DOUD but leaves update_capability at 1, while NSM clears both. NWR clears DOWR
    // although NUMTR is still 1, so it stops a TRANSFER too. The three options act on separate
    // fields and can share one case.
    RunActions a = capable();
    OptionFlags o;
    o.NUD = 1;
    o.NAS = 1;
    o.NWR = 1;
    KMPOP(a, o);
    EXPECT_EQ(a.DOUD, 0);
    EXPECT_EQ(a.update_capability, 1);
    EXPECT_EQ(a.assertions, 0);
    EXPECT_EQ(a.assertion_actions, 0);
    EXPECT_EQ(a.DOWR, 0);
  }
}

TEST(RunKinds, ListOfActions) {
  start_run();
  std::string e = errmes();
  testing_support::StdoutCapture cap;
  // The whole output is compared, so the order of the lines, their indentation and the absence of
  // any other line all count.
  KLCDPD(0, 5, 7, 5, 4, 2, 1, 1, 1, 1, 1, e);
  const std::string out = cap.text();
  EXPECT_FALSE(is_error(e));
  EXPECT_EQ(out,
            "      o can create the Equations file (for the condensed system)\n"
            "      o can produce 4 DISPLAYs\n"
            "      o can carry out 2 WRITEs\n"
            "      o can check 1 ASSERTIONs\n"
            "      o can carry out 1 TRANSFERs\n"
            "      o can carry out multi-step simulations\n");
  e = errmes();
  testing_support::StdoutCapture cap2;
  KLCDPD(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, e);
  const std::string out2 = cap2.text();
  EXPECT_EQ(trim_right(e), "E-No actions to carry out");
  EXPECT_TRUE(contains(out2, "     o can carry out no actions (as yet)"));
  EXPECT_TRUE(contains(out2, "Stopping because are no actions to carry out."));
  // The message must be renewed here, since the call before left an error in it. The counts are
  // zero again and the last argument alone goes from 1 to 0, which turns the refusal into a normal
  // return.
  e = errmes();
  testing_support::StdoutCapture cap3;
  KLCDPD(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, e);
  cap3.text();
  EXPECT_FALSE(is_error(e));
  testing_support::StdoutCapture cap4;
  KLCDPD(0, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, e);
  cap4.text();
  EXPECT_EQ(trim_right(e), "E-SKPSMD problem");
}

TEST(RunKinds, Resets) {
  // The flags are set first so that the zeros below can only come from KMIPFL.
  file_flags().solution_opened = 1;
  file_flags().en_work_opened = 1;
  KMIPFL();
  EXPECT_EQ(file_flags().solution_opened, 0);
  EXPECT_EQ(file_flags().en_work_opened, 0);
  // Fails the build when the flag block gains or loses a field, or is padded: it must be exactly
  // 29 four-byte integers.
  static_assert(sizeof(FileFlagBlock) == 29 * sizeof(int32_t));
  // Not everything resets to zero: the count goes from 9 to 0, but the limit goes from 1 to 5.
  warning_counters().range_count[1] = 9;
  warning_counters().assertion_limit = 1;
  KMIRWA();
  EXPECT_EQ(warning_counters().range_count[1], 0);
  EXPECT_EQ(warning_counters().assertion_limit, 5);
  Store<char> letters;
  // Sets 1 to 4 in use: "u" and "f" become "k", a read set keeps "r";
  // set 5 beyond the count keeps its letter.
  letters.take(5, 'u');
  letters(2) = 'f';
  letters(3) = 'r';
  letters(5) = 'f';
  std::string e = errmes();
  KMMELS(5, 4, letters, e);
  // The letters go in as "ufruf" and come out as "kkrkf". Reading the whole store, not just the
  // four sets in use, shows that the fifth letter is untouched.
  EXPECT_EQ(std::string(letters.v.begin(), letters.v.end()), "kkrkf");
}

TEST(AutomaticAccuracy, Refusals) {
  start_run();
  // The numbers and letters follow the argument order of KMCAA, except for the two zeros passed
  // between ucs and doud.
  struct C {
    int32_t newton, lmc, ecs, scs, ucs, doud;
    char ssl, sup;
    const char* error;
  };
  // The first row has doud 0 as well, which alone earns the third row's refusal, so the order of
  // the tests matters: Newton must be reported first. The last row is a permitted combination and
  // expects a blank message.
  for (const C& c : {C{1, 0, 0, 0, 0, 0, 'n', 'n', "E-Aut acc and Newton incompatible"},
                     C{0, 0, 1, 0, 0, 1, 'n', 'n', "E-Aut acc and low memory options incompatible"},
                     C{0, 0, 0, 0, 0, 0, 'n', 'n', "E-Aut acc and NUD incompatible"},
                     C{0, 0, 0, 0, 0, 1, 'n', 'a', "E-Aut acc and SUP,SSL incompatible"},
                     C{0, 0, 0, 0, 0, 1, 'n', 'n', ""}}) {
    std::string e = errmes();
    testing_support::StdoutCapture cap;
    KMCAA(c.newton, c.lmc, c.ecs, c.scs, c.ucs, 0, 0, c.doud, c.ssl, c.sup, e);
    const std::string out = cap.text();
    EXPECT_EQ(trim_right(e), c.error);
    if (c.newton != 0) {
      EXPECT_TRUE(contains(out, "Automatic accuracy cannot be used with Newton's method."));
      EXPECT_FALSE(contains(out, "final updates"));
    }
  }
}

TEST(AutomaticAccuracy, SparseStoreStartSizes) {
  struct C {
    const char* file;
    int32_t mmnz, mmnz1;
    const char* error;
  };
  // MMNZ1 may not end up below MMNZ: in the second row 2000 is raised to 300000. A size without a
  // statement is 1, an unrelated statement is passed over, and the refused row still returns 1 and
  // 1.
  for (const C& c : {C{"start with MMNZ1 = 100000 ;\n", 1, 100000, ""},
                     C{"start with MMNZ = 300000 ;\nstart with MMNZ1 = 2000 ;\n", 300000, 300000, ""},
                     C{"CPU = yes ;\n", 1, 1, ""},
                     C{"start with MMNZ2 = 5 ;\n", 1, 1, "E-Unexpected \"start with\" statement"}}) {
    CommandFile cf;
    Wqcm& cm = cf.load(c.file);
    WQSCMF(1);
    std::string e = errmes();
    // Zeros go in, so the 1s expected for missing statements are set by KMSNZ.
    int32_t a = 0, b = 0;
    testing_support::StdoutCapture cap;
    KMSNZ(1, a, b, cm, e);
    const std::string out = cap.text();
    EXPECT_EQ(trim_right(e), c.error) << out;
    EXPECT_EQ(a, c.mmnz);
    EXPECT_EQ(b, c.mmnz1);
    // An empty error string marks a row that must succeed. The row that leaves both sizes at 1 is
    // not checked for the echo.
    if (*c.error == 0 && c.mmnz1 > 1) {
      EXPECT_TRUE(contains(out, "(Starting with MMNZ=" + std::to_string(c.mmnz) + ", MMNZ1=" +
                                    std::to_string(c.mmnz1) + ".)"))
          << out;
    }
    if (*c.error != 0) {
      EXPECT_TRUE(contains(out, "Unexpected statement.")) << out;
    }
  }
}

TEST(AutomaticAccuracy, TripletStoreSizes) {
  start_run();
  std::string e = errmes();
  // The limit itself is allowed: 10 against 10 passes, and 9 against 10 below is refused.
  KMTZZ1("km", 10, 10, 0, e);
  EXPECT_FALSE(is_error(e));
  testing_support::StdoutCapture cap;
  KMTZZ1("km", 9, 10, 1, e);
  const std::string out = cap.text();
  EXPECT_EQ(trim_right(e), "E-MMNZ1 less than MMNZ");
  EXPECT_TRUE(contains(out, "The parameter MMNZ1 declared in subroutine 'SSEQB' must"));
  EXPECT_TRUE(contains(out, "running it again."));
}

}  // namespace
}  // namespace novek::cmdtest
