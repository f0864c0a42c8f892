// Reports of the sparse solvers' status words.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "linsys/status.h"
#include "linsys/support.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::trimmed;

// One call of PDIFLG and what must come of it. The status travels in a different argument for each
// solver: the MA28 rows set iflag and leave info1 at 0, while the MA48 rows set info1 and leave
// iflag at 0.
struct StatusCase {
  const char* which;
  int32_t iflag;
  int32_t info1;
  int32_t now1, now2;  // present values of the two parameters
  // Expected error text without padding. Its first letter gives the severity, E for an error and W
  // for a warning; an empty text means the status was accepted.
  const char* error;
  const char* line;  // a line the report must hold ("" when nothing is printed)
};

// An INFO array with the given status and the sizes every case reports.
std::array<int32_t, 12> infoWith(int32_t info1) {
  // The reports count INFO from 1, the array from 0, so info[0] is INFO(1). Every slot not set
  // below stays zero.
  std::array<int32_t, 12> info{};
  info[0] = info1;
  // Each size has its own value, so a number in a report shows which slot it was read from: 400
  // appears for status -3 of ma48a and 500 for status -3 of ma48b.
  info[2] = 400;
  info[3] = 500;
  // 15 is reported as the numerical rank, and info[9], set to 17, as the structural rank.
  info[4] = 15;
  info[9] = 17;
  return info;
}

// Checks four things for each status: the error text, one typical line of the report, the change
// in the warning count, and whether an error trace is printed.
TEST(SolverStatus, EachStatusGivesItsReportAndError) {
  test::start_terminal_only();
  // The two rows with iflag -4 differ only in now2. With 1000 and 1000 both parameters already
  // exceed the 700 and 600 passed as needed, so no increase is reported; with 1000 and 9 only the
  // second is, from 9 to 600. The error text names both parameters either way.
  const StatusCase cases[] = {
      {"ma28a", -1, 0, 9, 9, "E-LHS structurally singular", "STRUCTURALLY singular."},
      {"ma48a", 0, -4, 9, 9, "E-LHS structurally singular", "(Structural rank is 17.)"},
      {"ma48b", 0, 2, 9, 9, "E-LHS numerically singular", "(Numerical rank seems to be 15.)"},
      {"ma28a", -2, 0, 9, 9, "E-LHS numerically singular", "NUMERICALLY singular."},
      {"ma28a", -5, 0, 9, 9, "E-Must increase MMNZ1 declared in main program",
       "from its present value of 9 to 700."},
      {"ma48b", 0, -3, 9, 9, "E-Must increase MMNZ1 declared in main program",
       "must be increased from their present value to 500."},
      {"ma48a", 0, -3, 9, 9, "E-Must increase MMNZ1 declared in main program and/or MMNZ",
       "(INFO(1) returned from MA48A has the value -3.)"},
      {"ma28a", -4, 0, 1000, 1000, "E-Must increase MMNZ1 declared in main program and/or MMNZ",
       ""},
      {"ma28a", -4, 0, 1000, 9, "E-Must increase MMNZ1 declared in main program and/or MMNZ",
       "from its present value of 9 to 600."},
      {"ma28a", -9, 0, 9, 9, "E--Problem detected in MA28A", "After call to MA28A, IFLAG = -9."},
      {"ma48b", 0, 5, 9, 9, "E--Problem detected in MA48A/MA48B",
       "After call to ma48b, INFO(1) = 5."},
      {"ma48c", 0, -8, 9, 9, "W-Iterative refinement in MA48C did not converge",
       "The LHS matrix may be very ill-conditioned."},
      {"ma48c", 0, -1, 9, 9, "E--Problem detected in MA48C", "After call to MA48C, INFO(1) = -1."},
      {"ma48b", 0, 0, 9, 9, "", ""},
  };
  for (const StatusCase& c : cases) {
    std::array<int32_t, 12> info = infoWith(c.info1);
    int32_t w0 = 0, w1 = 0;
    // The warning count is read before and after the call and only the difference is tested, so
    // warnings counted by earlier cases do not matter.
    WQWRN("hm", w0);
    std::string e = errmes();
    Capture cap;
    // The ma48c rows pass a blank caller, the others "km". The 700 belongs to the first parameter
    // and the 600 to the second; the MA48 storage reports take their size from INFO instead, which
    // is why status -3 of ma48b gives 500.
    PDIFLG(std::string(c.which) == "ma48c" ? " " : "km", c.which, c.iflag, info.data(), "m", c.now1,
           "MMNZ1 declared in main program", c.now2, "MMNZ", 700, 600, e);
    std::string out = test::rtrim_lines(cap.text());
    WQWRN("hm", w1);
    EXPECT_EQ(trimmed(e), c.error) << c.which << c.iflag << c.info1;
    // An empty string is found in any text, so searching for it would prove nothing. These rows
    // check instead that no %% heading was printed. The output itself need not be empty, because
    // the row with iflag -4 and 1000 twice still ends in an error and its trace.
    if (*c.line != 0) {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.find("%%"), std::string::npos) << out;
    }
    // Status -8 is the one row that warns; -1 from the same routine is an error and must leave the
    // count alone.
    const bool warning = std::string(c.which) == "ma48c" && c.info1 == -8;
    EXPECT_EQ(w1 - w0, warning ? 1 : 0);
    // The trace must appear exactly when the text counts as an error, so a trace after a warning
    // or a clean status fails as well as a missing one.
    EXPECT_EQ(out.find("ERROR RETURN") != std::string::npos, is_error(e)) << out;
  }
}

// Both needed sizes are passed as 0 and only INFO(4) holds a size, so the 500 in the report can
// come from nowhere else.
TEST(SolverStatus, FactorStorageReportAdvisesARebuild) {
  test::start_terminal_only();
  std::array<int32_t, 12> info{};
  info[0] = -3;
  info[3] = 500;
  std::string e = errmes();
  Capture cap;
  PDIFLG("km", "ma48b", 0, info.data(), "m", 9, "MMNZ1", 9, "MMNZ", 0, 0, e);
  std::string out = test::rtrim_lines(cap.text());
  // The expected text runs over a line break, so it matches only after trailing blanks have been
  // removed from the lines.
  EXPECT_NE(out.find("The parameters MMNZ and MMNZ1\n    must be increased from their present value to 500."),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("for the current step of your multi-step calculation"), std::string::npos) << out;
  EXPECT_NE(out.find("rerun KELVO and choose Code option CDM to set the desired values."),
            std::string::npos)
      << out;
}

// Each row spoils one argument and keeps the other two at values accepted elsewhere. With iflag
// and INFO all zero there is no solver failure to report, so the error can only come from the
// spoiled argument.
TEST(SolverStatus, UnexpectedArgumentsAreInternalErrors) {
  test::start_terminal_only();
  std::array<int32_t, 12> info{};
  struct {
    const char* caller;
    const char* which;
    const char* calctp;
    const char* error;
  } cases[] = {{"km", "ma99x", "m", "E-Unexpected WHICHR"},
               {"km", "ma48b", "x", "E-Unexpected CALCTP"},
               {"zz", "ma48a", "1", "E-Unexpected CALLER"}};
  for (const auto& c : cases) {
    std::string e = errmes();
    Capture cap;
    PDIFLG(c.caller, c.which, 0, info.data(), c.calctp, 0, " ", 0, " ", 0, 0, e);
    // The printed output is not examined here, only the error text.
    cap.text();
    EXPECT_EQ(trimmed(e), c.error);
  }
}

// A status of -1 is reported as end of file, while 5 is reported as a read error together with its
// IOSTAT value.
TEST(SolverStatus, FailedWorkFileReadNamesTheUnitAndTheRoutine) {
  test::start_terminal_only();
  struct {
    int st;
    const char* unit;
    const char* error;
    std::vector<const char*> lines;
  } cases[] = {
      {-1, "PWKUN", "E--END OF FILE DURING READ",
       {"**STOP since end of file reached during", "a read statement from unit PWKUN."}},
      {5, "EWKUN", "E--READ ERROR", {"**STOP since error during read from unit EWKUN.", "(IOSTAT value is 5.)"}},
  };
  for (const auto& c : cases) {
    std::string e = errmes();
    Capture cap;
    work_read_failure(-1, c.st, c.unit, "KMSIM", e);  // no file to name
    const std::string out = cap.text();
    EXPECT_EQ(trimmed(e), c.error);
    for (const char* line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // The blank before the bracket belongs to the expected text: the five letters of KMSIM are
    // followed by one blank, where the six of PDIFLG are followed by none.
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KMSIM )"), std::string::npos) << out;
  }
}

// The whole report of a status, line by line as the Part's message pieces
// give it (every line written with one blank in front), up to the error
// trace.
TEST(SolverStatus, ReportsWordForWord) {
  test::start_terminal_only();
  struct {
    const char* caller;
    const char* which;
    int32_t iflag, info1;
    const char* calctp;
    int32_t now1, now2;
    // The leading empty string stands for the blank line that opens each report. The error trace
    // is not listed, since it is cut off before the comparison.
    std::vector<const char*> text;
  } cases[] = {
      {"km", "ma48a", 0, -4, "m", 9, 9,
       {"",
        "   %% Left-hand-side matrix is STRUCTURALLY singular.",
        "    This indicates that either the exogenous/endogenous split is not",
        "     appropriate or else there is an error in the model implementation.",
        "    (Structural rank is 17.)"}},
      {"rx", "ma28a", -1, 0, "1", 9, 9,
       {"",
        "   %% Left-hand-side matrix is STRUCTURALLY singular.",
        "    This indicates that either the exogenous/endogenous split is not",
        "     appropriate or else there is an error in the model implementation."}},
      {"pd", "ma48b", 0, 2, "1", 9, 9,
       {"", "   %% Left-hand-side matrix is NUMERICALLY singular.", "   (Numerical rank seems to be 15.)"}},
      {"rx", "ma28a", -5, 0, "1", 9, 9,
       {"",
        "   %% Not enough memory has been allocated to carry out",
        "     the LU decomposition of the left-hand-side matrix.",
        "     (IFLAG returned from MA28A has the value -5.)",
        "",
        "   The parameter MMNZ1 must be increased",
        "    from its present value of 9 to 700."}},
      {"km", "ma48b", 0, -3, "m", 9, 9,
       {"",
        "   %% Not enough memory has been allocated to carry out",
        "     the LU decomposition of the left-hand-side matrix.",
        "     (INFO(1) returned from MA48B has the value -3.)",
        "",
        "   The parameters MMNZ and MMNZ1",
        "    must be increased from their present value to 500.",
        "   (Increasing to this value will ensure completion of the LU decomposition",
        "    for the current step of your multi-step calculation, but it may need to",
        "    be more for subsequent steps.)",
        "",
        "   You should edit this KELVO-generated program to make this change or",
        "    rerun KELVO and choose Code option CDM to set the desired values.",
        "   In either case you must then recompile and relink",
        "    the program before running it again."}},
      {"rx", "ma48a", 0, -3, "1", 9, 9,
       {"",
        "   %% Not enough memory has been allocated to carry out",
        "     the LU decomposition of the left-hand-side matrix.",
        "    (INFO(1) returned from MA48A has the value -3.)",
        "",
        "   The parameters MMNZ and MMNZ1",
        "    must be increased from their present value to 400.",
        "   However the value 400 may not be large enough to ensure completion of",
        "    the LU decomposition, so we suggest using a larger value if possible."}},
      // Both MA28 lengths short: the two reports, then the advice.
      {"km", "ma28a", -3, 0, "1", 9, 9,
       {"",
        "   %% Not enough memory has been allocated to carry out",
        "     the LU decomposition of the left-hand-side matrix.",
        "    (IFLAG returned from MA28A has the value -3.)",
        "",
        "   The parameter MMNZ1 must be increased",
        "    from its present value of 9 to 700.",
        "   However the value 700 may not be large enough to ensure completion of",
        "    the LU decomposition, so we suggest using a larger value if possible.",
        "",
        "   %% Not enough memory has been allocated to carry out",
        "     the LU decomposition of the left-hand-side matrix.",
        "    (IFLAG returned from MA28A has the value -3.)",
        "",
        "   The parameter MMNZ must be increased",
        "    from its present value of 9 to 600.",
        "   However the value 600 may not be large enough to ensure completion of",
        "    the LU decomposition, so we suggest using a larger value if possible.",
        "",
        "   You should edit this KELVO-generated program to make this change or",
        "    rerun KELVO and choose Code option CDM to set the desired values.",
        "   In either case you must then recompile and relink",
        "    the program before running it again."}},
      {"rx", "ma28a", -7, 0, "1", 9, 9, {"", "   After call to MA28A, IFLAG = -7."}},
      {"rx", "ma48a", 0, 7, "1", 9, 9, {"", "   After call to ma48a, INFO(1) = 7."}},
      {" ", "ma48c", 0, -8, " ", 9, 9,
       {"", "  %%WARNING. Iterative refinement in MA48C has not converged.",
        "    The LHS matrix may be very ill-conditioned."}},
      {" ", "ma48c", 0, 3, " ", 9, 9, {"", "   After call to MA48C, INFO(1) = 3."}},
  };
  for (const auto& c : cases) {
    std::array<int32_t, 12> info = infoWith(c.info1);
    std::string e = errmes();
    Capture cap;
    PDIFLG(c.caller, c.which, c.iflag, info.data(), c.calctp, c.now1, "MMNZ1", c.now2, "MMNZ", 700,
           600, e);
    // Trimming has to come before the search for a blank line: a blank line is written as a single
    // blank, and two newlines become adjacent only once that is removed.
    std::string out = test::rtrim_lines(cap.text());
    // Up to the blank line before the error trace.
    const size_t trace = out.find("(ERROR RETURN FROM ROUTINE: PDIFLG)");
    // The search runs backwards from the trace to the nearest blank line, and the + 1 keeps the
    // newline that ends the last report line, as in the expected text. If there were no blank
    // line, npos + 1 would wrap to 0 and leave an empty text, which fails the comparison. A
    // warning has no trace and is compared whole.
    if (trace != std::string::npos) out = out.substr(0, out.rfind("\n\n", trace) + 1);
    std::string expected;
    for (const char* l : c.text) expected += std::string(l) + "\n";
    // Comparing whole texts also catches extra, repeated or reordered lines, which a search for
    // single lines would let through.
    EXPECT_EQ(out, expected) << c.which << " " << c.iflag << " " << c.info1;
  }
}

TEST(SolverStatus, ErrorTextIsCutAtItsDeclaredLength) {
  test::start_terminal_only();
  std::array<int32_t, 12> info{};
  // Status -3 of ma48a puts both parameter names into the error text, which makes it long enough
  // to be cut.
  info[0] = -3;
  const std::string name1 = "MMNZ1 declared in the main program of this run";
  const std::string name2 = "MMNZ declared in the main program of this run";
  std::string e = errmes();
  Capture cap;
  PDIFLG("rx", "ma48a", 0, info.data(), "1", 9, name1, 9, name2, 0, 0, e);
  cap.text();
  // The opening words take 16 characters, name1 46 and " and/or " 8, exactly 70 together, so name2
  // is dropped entirely and the text ends in a blank. That blank is why e is compared untrimmed
  // here.
  EXPECT_EQ(e, ("E-Must increase " + name1 + " and/or " + name2).substr(0, 70));
}

}  // namespace
}  // namespace novek
