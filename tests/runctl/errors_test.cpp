// Trace lines, the internal-error banner, the checks with their check
// codes, the failure reporters and the floating-point report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/fpstatus.h"
#include "host/hostfile.h"
#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;
using Lines = std::vector<std::string>;

// Each TEST_F builds a new Errors object, so SetUp runs again before every test, and no test may
// count on what another one printed, raised or counted.
class Errors : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::start_terminal_only(); }
};

TEST_F(Errors, TraceLines) {
  StdoutCapture cap;
  PERET("CLSEQ");
  PERET("WQRTLENV");
  PERET(std::string(48, 'N'));
  PERET(std::string(49, 'N'));
  // The routine's name is filled with blanks to six characters, so CLSEQ gets one before the
  // bracket, while the eight of WQRTLENV stand as they are. The line has 31 characters before the
  // name and one after it: a name of 48 makes 80, the leading blank and 79 more, which still fits.
  // With 49 the whole line is replaced by the internal write message.
  EXPECT_EQ(cap.lines(), (Lines{"   (ERROR RETURN FROM ROUTINE: CLSEQ )", "   (ERROR RETURN FROM ROUTINE: WQRTLENV)",
                                "   (ERROR RETURN FROM ROUTINE: " + std::string(48, 'N') + ")",
                                "  **ERROR during internal write in PERET."}));
}

// Whether an error came with a message of its own: a message whose own
// text begins a line with "%% " written after the error raised before it
// and after the last problem the run went past, whatever stands between the
// message and the raise; what is put into a message never counts.
TEST_F(Errors, AnErrorsOwnMessageIsTheMessageSinceThePreviousOne) {
  struct Case {
    const char* what;
    std::function<void()> before;  // what the run writes and does before the raise
    bool shown;
  };
  // The literal "\\%\\%" reaches WQTO as \%\%, the written form of two percent signs, since a bare
  // % opens a place for a value such as %t; "\\n" reaches it as \n and begins a new line. The
  // error text is made anew for each call and dropped, so one piece cannot affect the next.
  auto say = [](const char* piece) {
    std::string e;
    WQTO(piece, e);
  };
  // Puts plain lines between a message and the raise: distance alone must not make the run forget
  // the message.
  auto lines = [&](int n) {
    for (int k = 0; k < n; ++k) say(" (Some progress.)");
  };
  // Order decides the two cases with a counted warning: a message followed by WQWRN("in", 1) is no
  // longer the error's own, while the same warning followed by a message leaves that message
  // standing. The comma in a lambda keeps this order, as its left side is done first. In the last
  // case WQTIOS itself prints a line beginning with "%% ", which counts like a message from the
  // caller.
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a message", [&] { say("\\n \\%\\% Unable to go on."); }, true},
      {"a message, then many lines", [&] { say(" \\%\\% Unable to go on."), lines(40); }, true},
      {"a warning line", [&] { say(" \\%\\%WARNING. Odd values."); }, false},
      {"a warning line with a blank", [&] { say("\\n  \\%\\% WARNING. Odd values."); }, false},
      {"a message on its second line", [&] { say(" (Reading.)\\n \\%\\% Unable to go on."); }, true},
      {"a line put in that begins with the marker",
       [] {
         std::string e;
         WQTO1("%t", "%% Unable to go on.", 0, e);
       },
       false},
      {"the marker inside a line", [&] { say(" (Read 50\\%\\% of it.)"); }, false},
      {"a line of information", [&] { say(" \\%\\% For information only. Nothing is read."); }, false},
      {"a message, then a warning counted", [&] { say(" \\%\\% Odd values."), WQWRN("in", 1); }, false},
      {"a warning counted, then a message", [&] { WQWRN("in", 1), say(" \\%\\% Unable to go on."); }, true},
      {"a message, then problems passed", [&] { say(" \\%\\% Unknown keyword."), pass_reported_problems(); },
       false},
      {"a message taken by an earlier raise", [&] { say(" \\%\\% Unable to go on."), PERETM("FIRST", "E-First"); },
       false},
      {"the reason the file system gives", [] { WQTIOS(28); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StdoutCapture cap;
    PERETM("RESET", "E-Reset");  // takes what is left from the case before
    c.before();
    // This raise is the one judged, so error_message_shown() has to be asked before the next pass
    // raises again.
    PERETM("RAISER", "E-Raised");
    cap.text();
    EXPECT_EQ(error_message_shown(), c.shown);
  }
}

TEST_F(Errors, FirstTraceLineCarriesTheMessage) {
  const std::string full = "E-" + std::string(68, 'x');  // 70 characters, filled to the end
  StdoutCapture cap;
  PERETM("KMRCMF", full);
  PERETM("WQSTI", std::string(70, ' '));
  PERETM("KLSLL", "E-Short   ");
  PERETM("X", "E-" + std::string(74, 'y'));  // does not fit the 79-character line
  // PERETM writes a blank line, the trace line and then the message in brackets. Trailing blanks
  // are dropped but one character is kept, so 70 blanks give "( )" and not "()". The message of X
  // has 76 characters and with two blanks and two brackets makes 80, one too many; its trace line
  // is already out by then, so only the message line is replaced.
  EXPECT_EQ(cap.lines(),
            (Lines{"  ", "   (ERROR RETURN FROM ROUTINE: KMRCMF)", "   (" + full + ")", "  ",
                   "   (ERROR RETURN FROM ROUTINE: WQSTI )", "   ( )", "  ", "   (ERROR RETURN FROM ROUTINE: KLSLL )",
                   "   (E-Short)", "  ", "   (ERROR RETURN FROM ROUTINE: X     )",
                   "  **ERROR during internal write in PERETM."}));
  // Two blanks, two brackets and 70 characters make 74, so a full message of that length stays
  // five below the 79 of the line.
  EXPECT_EQ(("  (" + full + ")").size(), 74u);
}

TEST_F(Errors, InternalErrorBanner) {
  StdoutCapture cap;
  WQPGER(0);
  const Lines l = cap.lines();
  // ASSERT ends the test when the count is wrong, because the checks below index l[0] to l[13]
  // directly.
  ASSERT_EQ(l.size(), 14u);
  const std::string bar = "   " + std::string(56, '%');
  EXPECT_EQ(l[0], "  ");
  EXPECT_EQ(l[1], bar);
  EXPECT_EQ(l[2], "   A fatal error has occurred while running this program.");
  EXPECT_EQ(l[3], "  This is probably the result of an internal program error.");
  // The five lines asking for a report say what to send, and give no address.
  for (size_t k = 4; k <= 8; ++k) EXPECT_EQ(l[k].find('@'), std::string::npos) << l[k];
  // Of the five lines asking for a report only this one is compared in full. The wording of l[5]
  // to l[8] is left open, but they must stay four lines or the indexes below no longer match.
  EXPECT_EQ(l[4], "  Please report this error to the maintainers of this program,");
  EXPECT_EQ(l[9], "  Please keep a copy of all relevant files EXACTLY as they");
  EXPECT_EQ(l[10], "   are now in case they are needed to reproduce the error.");
  EXPECT_EQ(l[11], "   (Ideally ZIP them into a single ZIP file now.)");
  EXPECT_EQ(l[12], bar);
  EXPECT_EQ(l[13], "  ");
}

TEST_F(Errors, CheckCodesAreDecoded) {
  struct Case {
    const char* code;
    const char* text;
  };
  // The two characters after the E are the type and whatever follows them is the position, blanks
  // included: "E 1 110" splits into " 1" and " 110", and "E123" into "12" and "3". A code with a
  // position begins "E--", one with a type only "E- ", and a bare E is left as it is.
  const Case cases[] = {{"E", "E"},
                        {"E1", "E- TYPE:1"},
                        {"E 1", "E- TYPE: 1"},
                        {"E 1 110", "E--TYPE: 1  POSITION: 110"},
                        {"E12", "E- TYPE:12"},
                        {"E123", "E--TYPE:12  POSITION:3"}};
  for (const Case& c : cases) {
    std::string e;
    DCDEV(c.code, e);
    EXPECT_EQ(e, c.text) << c.code;
  }
}

TEST_F(Errors, IntegerChecks) {
  {
    std::string e;
    StdoutCapture cap;
    // A check that holds leaves no trace: nothing is printed and ERRMES stays empty. TSTLEI also
    // holds for equal values, as 4 and 4 show.
    TSTEQI(3, 3, "E 1 110", e);
    TSTLEI(3, 4, "E 1 120", e);
    TSTLEI(4, 4, "E 1 120", e);
    EXPECT_EQ(cap.text(), "");
    EXPECT_EQ(e, "");
  }
  {
    std::string e;
    StdoutCapture cap;
    // A failed check hands its code back in ERRMES in the form DCDEV gives, so the caller's "E 1
    // 110" tells which check it was.
    TSTEQI(3, 4, "E 1 110", e);
    EXPECT_EQ(cap.lines(), (Lines{"   (ERROR RETURN FROM ROUTINE: TSTEQI)", "  Two unequal integers should have been equal.",
                                  "   Their values are 3 and 4.", "  "}));
    EXPECT_EQ(e, "E--TYPE: 1  POSITION: 110");
  }
  {
    std::string e;
    StdoutCapture cap;
    TSTLEI(5, 4, "E 2 310", e);
    EXPECT_EQ(cap.lines(), (Lines{"   (ERROR RETURN FROM ROUTINE: TSTLEI)", "  ",
                                  "  One integer with value 5  should not have been greater than 4.", "  "}));
    EXPECT_EQ(e, "E--TYPE: 2  POSITION: 310");
  }
  {
    // A check code that is not one: nothing compared, a warning, and only
    // the first character of ERRMES changed.
    std::string e = " rest of text";
    StdoutCapture cap;
    // The two values are equal, so what is reported here can come only from the code "X 1 110".
    TSTEQI(3, 3, "X 1 110", e);
    EXPECT_EQ(cap.lines(), (Lines{"  %%WARNING in subroutine 'TSTEQI'", "   ERRVAL is 'X 1 110'."}));
    EXPECT_EQ(e, "Erest of text");
    int32_t n = 0;
    // With "hm" WQWRN hands back the number of warnings counted, where "in" adds to it. TextCheck
    // expects 1 as well, which holds only if the count starts from zero in both tests.
    WQWRN("hm", n);
    EXPECT_EQ(n, 1);
  }
}

TEST_F(Errors, TextCheck) {
  {
    // Lengths 8 and 12, equal apart from trailing blanks: a warning only.
    std::string e;
    StdoutCapture cap;
    // A warning puts a text with "W-" in ERRMES instead of "E-", and the check code does not
    // appear in it.
    TSTEQC("abc     ", "abc         ", "E 1 110", e);
    EXPECT_EQ(cap.lines(), (Lines{"  %%WARNING in subroutine 'TSTEQC'", "   Unequal lengths 8 and 12."}));
    EXPECT_EQ(e, "W-Warning in TSTEQC");
    int32_t n = 0;
    WQWRN("hm", n);
    EXPECT_EQ(n, 1);
  }
  {
    std::string e;
    StdoutCapture cap;
    // Both texts have three characters, which keeps the length warning out and leaves only the
    // failed comparison in the output.
    TSTEQC("abc", "abd", "E 1 140", e);
    EXPECT_EQ(cap.lines(),
              (Lines{"   (ERROR RETURN FROM ROUTINE: TSTEQC)", "  Unequal character variables should have been equal.",
                     "   Their values are 'abc' and 'abd'.", "  "}));
    EXPECT_EQ(e, "E--TYPE: 1  POSITION: 140");
  }
}

// The reason for a status is announced as the file system's only where
// the file system gave it: a status the program's file layer sets itself
// is announced as the program's, and a request for memory refused as the
// system's.
TEST_F(Errors, TheReasonForAStatusNamesWhoGivesIt) {
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string announce, reason;
  };
  // The lambda for WQAERR refers to e, so e must be declared before the table and live as long as
  // it.
  std::string e;
  // The expected reasons are fetched from std::strerror and host::io_message at run time, as the
  // wording of a system status belongs to the C library. A host constant does not by itself mean a
  // reason of the program: kIoNoFileHandles is announced as the file system's.
  const Case cases[] = {
      {"a full disk", [] { WQTIOS(ENOSPC); }, " %% The file system gives this message for the status:",
       std::strerror(ENOSPC)},
      {"no free file handle", [] { WQTIOS(host::kIoNoFileHandles); },
       " %% The file system gives this message for the status:", host::io_message(host::kIoNoFileHandles)},
      {"a damaged record", [] { WQTIOS(host::kIoDamagedRecord); }, " %% This program gives this reason for the status:",
       host::io_message(host::kIoDamagedRecord)},
      {"the commits' lock", [] { WQTIOS(host::kIoCommitLockName); },
       " %% This program gives this reason for the status:", host::io_message(host::kIoCommitLockName)},
      {"memory refused", [&e] { WQAERR(ENOMEM, e); }, " %% The system gives this message for the status:",
       std::strerror(ENOMEM)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StdoutCapture cap;
    c.call();
    const Lines l = cap.lines();
    // The announcement is searched for and not taken at a fixed index, because the lines before it
    // differ: WQAERR first prints a blank line and its own message.
    const auto at = std::find(l.begin(), l.end(), c.announce);
    ASSERT_NE(at, l.end()) << testing::PrintToString(l);
    ASSERT_NE(at + 1, l.end());
    EXPECT_EQ(at[1], " " + c.reason);
  }
}

TEST_F(Errors, FailureReportersSetTheirTexts) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> call;
    const char* first_line;
    const char* error;
  };
  const Case cases[] = {
      {"WQRERR", [](std::string& e) { WQRERR(12, 5, e); }, "   **STOP since error during read from unit number 12.",
       "E-Read error"},
      {"WQEOFE", [](std::string& e) { WQEOFE(12, e); }, "   **STOP since end of file reached during",
       "E--END OF FILE DURING READ"},
      {"WQIWER", [](std::string& e) { WQIWER(5, e); }, "   ** ERROR during internal write.", "E-Internal write error"},
      {"WQEFER", [](std::string& e) { WQEFER(12, 5, e); },
       "   **STOP since error putting ENDFILE record on unit number 12.", "E-ENDFILE error"},
      {"WQWERR", [](std::string& e) { WQWERR(12, 28, e); }, "   ** ERROR during write to unit number 12.",
       "E-WRITE ERROR"},
      {"WQAERR", [](std::string& e) { WQAERR(12, e); }, "  %% Unable to allocate sufficient memory.",
       "E-Insufficient memory"},
      {"WQDERR", [](std::string& e) { WQDERR(12, e); }, "  %% Error deallocating memory.", "E-Deallocation error"},
  };
  for (const Case& c : cases) {
    // ERRMES has to start empty for each reporter, since an error already pending changes what
    // WQEFER and WQWERR do, as the last two blocks show.
    std::string e;
    StdoutCapture cap;
    c.call(e);
    const Lines l = cap.lines();
    EXPECT_EQ(e, c.error) << c.name;
    // Reporters print different numbers of lines, so only the blank line and the headline are
    // compared; both must exist before l[1] is read.
    ASSERT_GE(l.size(), 2u) << c.name;
    EXPECT_EQ(l[0], "  ") << c.name;
    EXPECT_EQ(l[1], c.first_line) << c.name;
  }
  // The end-of-file reporter's second line, and the memory reporter's status.
  {
    std::string e;
    StdoutCapture cap;
    WQEOFE(7, e);
    EXPECT_EQ(cap.lines(), (Lines{"  ", "   **STOP since end of file reached during",
                                  "     a read statement from unit number 7."}));
  }
  {
    std::string e;
    StdoutCapture cap;
    // With status 0 the report ends at the IOSTAT line and gives no reason, unlike ENOMEM in the
    // test above.
    WQAERR(0, e);
    EXPECT_EQ(cap.lines(), (Lines{"  ", "  %% Unable to allocate sufficient memory.", "  (IOSTAT value is 0.)"}));
  }
  // The ENDFILE reporter keeps an earlier error; the write reporter with an
  // error pending only prints its trace.
  {
    std::string e = "E-Earlier";
    StdoutCapture cap;
    WQEFER(3, 0, e);
    cap.text();
    EXPECT_EQ(e, "E-Earlier");
  }
  {
    std::string e = "E-Earlier";
    StdoutCapture cap;
    WQWERR(3, 28, e);
    EXPECT_EQ(cap.lines(), (Lines{"   (ERROR RETURN FROM ROUTINE: WQWERR)"}));
    EXPECT_EQ(e, "E-Earlier");
  }
}

TEST_F(Errors, ArithmeticProblemReport) {
  // Floating-point flags stay set until something clears them, so one left by earlier code would
  // be reported here.
  std::feclearexcept(FE_ALL_EXCEPT);
  std::string e, text;
  // -1 is neither of the two answers, so the 0 expected below must have been written by WQAPRB.
  int32_t found = -1;
  host::raise_fp_flags({.underflow = true, .inexact = true});
  // Underflow and inexact results do not count as problems: found is 0 and the text a single
  // blank. The underflow flag is cleared all the same.
  WQAPRB(1, found, text, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(text, " ");
  EXPECT_EQ(std::fetestexcept(FE_UNDERFLOW), 0) << "cleared";

  host::raise_fp_flags({.overflow = true, .divide_by_zero = true, .invalid = true});
  // CLEAR 0 only looks: the next call, with 1, finds the problems again and clears them, and the
  // call after that finds none.
  WQAPRB(0, found, text, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(text, " arithmetic overflow, division by zero, invalid operation");
  WQAPRB(1, found, text, e);
  EXPECT_EQ(found, 1) << "not cleared by CLEAR 0";
  WQAPRB(1, found, text, e);
  EXPECT_EQ(found, 0);

  host::raise_fp_flags({.divide_by_zero = true});
  // A problem is told through found and text alone; ERRMES stays empty through all these calls.
  WQAPRB(1, found, text, e);
  EXPECT_EQ(text, " division by zero");
  EXPECT_EQ(e, "");
}

}  // namespace
}  // namespace novek
