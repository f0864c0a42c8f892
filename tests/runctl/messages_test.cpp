// The message formatter and the line writers, seen on standard output.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

#include "common/fpmode.h"
#include "common/tempdir.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;
using Lines = std::vector<std::string>;

// Runs the message formatter and the line writers under them, captures standard output and
// compares it with the exact lines expected, blanks included. The fixture puts the run in
// terminal-only mode before each test, because where a line goes depends on a log mode that the
// writers share. Tests of the text go mostly through a helper that takes three message pieces and
// insists on an empty status. Tests of faults call the routines directly, with a status of their
// own, and look at both the status and the printed report.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::start_terminal_only(); }
};

// Formats one message from three pieces and returns the lines it printed. The strings, integers
// and reals are handed over in full whether or not the pieces use them. A piece that should add
// nothing has to be "\\x", since an empty piece is a format error. The status check sits here, so
// use this only for messages that must succeed.
Lines tog(std::string_view p1, std::string_view p2, std::string_view p3, std::string_view s1 = " ",
          std::string_view s2 = " ", std::string_view s3 = " ", int32_t i1 = 0, int32_t i2 = 0, float r1 = 0.0f,
          float r2 = 0.0f) {
  std::string e;
  StdoutCapture cap;
  WQTOG('t', 0, p1, p2, p3, s1, s2, s3, i1, i2, r1, r2, e);
  Lines out = cap.lines();
  EXPECT_EQ(e, "") << "unexpected status";
  return out;
}

// Text from these calls arrives with one extra blank in front, so " Your choice" is printed with
// two. An empty line is printed as two blanks, not as nothing, which is why "  " stands in the
// expected lists.
TEST_F(Messages, ShortFormsAddOneBlankOnTheTerminal) {
  std::string e;
  {
    StdoutCapture cap;
    WQTO("\\n Please input it again.", e);
    EXPECT_EQ(cap.lines(), (Lines{"  ", "  Please input it again."}));
  }
  {
    StdoutCapture cap;
    WQTO1(" Your choice '%t' is not one of those expected.", "y", 0, e);
    EXPECT_EQ(cap.lines(), (Lines{"  Your choice 'y' is not one of those expected."}));
  }
  {
    StdoutCapture cap;
    // The second piece takes both integers in order, 5 for the first %i and 6 for the second. Its
    // closing \n leaves one more empty line at the end.
    WQTO2("\\n (Parameter problem with '%t'.)", "\\n (Current value is %i but should be at least %i.)\\n", "MMNST",
          " ", 5, 6, e);
    EXPECT_EQ(cap.lines(), (Lines{"  ", "  (Parameter problem with 'MMNST'.)",
                                  "  (Current value is 5 but should be at least 6.)", "  "}));
  }
  EXPECT_EQ(e, "");
}

TEST_F(Messages, LineEndsAndEmptyMessages) {
  // One message piece and the lines it must give when the other two pieces add nothing.
  struct Case {
    const char* piece;
    Lines lines;
  };
  // The end of a message ends a line by itself, so n line breaks give n+1 lines: "\\n" alone
  // prints two empty ones. The \b mark leaves no character in the text, and \f comes out on a line
  // of its own without the leading blank.
  const Case cases[] = {
      {"abc", {" abc"}},
      {"abc\\n", {" abc", "  "}},
      {"\\n", {"  ", "  "}},
      {"\\nabc", {"  ", " abc"}},
      {"\\n ", {"  ", "  "}},
      {"\\x", {"  "}},
      {"a\\bb\\x", {" ab"}},
      {"a\\\\b\\%c", {" a\\b%c"}},
      {"a\\tb", {" a\tb"}},
      {"ab\\fcd", {" ab", "\f", " cd"}},
  };
  for (const Case& c : cases) EXPECT_EQ(tog(c.piece, "\\x", "\\x"), c.lines) << c.piece;
}

TEST_F(Messages, PlaceholdersTakeTheirValuesInOrder) {
  // %s keeps the trailing blanks of its value, so "ab  " still separates ab from cd, while %t
  // drops them.
  EXPECT_EQ(tog("%s%t", "\\x", "\\x", "ab  ", "cd  "), (Lines{" ab  cd"}));
  // An all-blank value for %t shrinks to one blank, not to nothing.
  EXPECT_EQ(tog("[%t]", "\\x", "\\x", "   "), (Lines{" [ ]"}));
  EXPECT_EQ(tog("%i %i", "\\x", "\\x", " ", " ", " ", -42, 2147483647), (Lines{" -42 2147483647"}));
  // The lowest integer has no positive counterpart in 32 bits, so code that negates first and then
  // prints digits would fail here.
  EXPECT_EQ(tog("%i", "\\x", "\\x", " ", " ", " ", INT32_MIN), (Lines{" -2147483648"}));
  EXPECT_EQ(tog("x=%r y=%r", "\\x", "\\x", " ", " ", " ", 0, 0, 1.5f, -0.0009765625f),
            (Lines{" x=1.5000000 y=-9.76562500E-04"}));
  // The counters run across the three pieces.
  EXPECT_EQ(tog("%t,", "%t,", "%t", "a", "b", "c"), (Lines{" a,b,c"}));
}

// Values from 0.1 up to but not including 1E8 are shown in fixed form with eight significant
// digits, so the decimals shrink as the number grows: 1.5000000, 100.00000, 12345678. with none
// left. Outside that range the form is an exponent with nine significant digits. Zero is fixed,
// and loses its sign. The tie 0.501953125 tells rounding away from zero (0.50195313) from rounding
// to even (0.50195312).
TEST_F(Messages, RealEditFormAtItsBoundaries) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {1.5f, "1.5000000"},
      {0.25f, "0.25000000"},
      {100.0f, "100.00000"},
      {1.0e10f, "1.00000000E+10"},
      {-0.0009765625f, "-9.76562500E-04"},
      {0.0f, "0.0000000"},
      {-0.0f, "0.0000000"},
      {-1.5f, "-1.5000000"},
      {0.1f, "0.10000000"},                 // lowest fixed-point value
      {0.099999994f, "9.99999940E-02"},     // the float just below 0.1
      {0.99999994f, "0.99999994"},
      {9.999999f, "9.9999990"},
      {12345678.0f, "12345678."},
      {99999992.0f, "99999992."},           // largest float below 1E8
      {1.0e8f, "1.00000000E+08"},
      {9999999.6f, "10000000."},            // rounds up into the next decade
      {0.501953125f, "0.50195313"},         // a tie is rounded away from zero
      {3.4028235e38f, "3.40282347E+38"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_real(c.value), c.text) << c.value;
  // A subnormal value (read from a file, say) is zero in the program's
  // arithmetic, and so in its text; with gradual underflow, its digits.
  EXPECT_EQ(format_real(1.0e-40f), "0.0000000");
  // Has to come after the check above, which needs subnormals to count as zero. From here on
  // 1.0e-40f shows its stored value, the nearest multiple of the smallest subnormal, hence
  // 9.99994610E-41.
  novek::testing::GradualUnderflow gradual;
  EXPECT_EQ(format_real(1.0e-40f), "9.99994610E-41");
}

// A terminal line holds 79 characters of text after its leading blank. All the lengths below are
// chosen around that number.
TEST_F(Messages, LongTextIsBrokenAtBlanksAndLongTokensAreCut) {
  std::string words;
  for (int i = 0; i < 12; ++i) words += "abcdefghi ";  // 120 characters
  const Lines l = tog(words, "\\x", "\\x");
  ASSERT_EQ(l.size(), 2u);
  // Cut at the last blank between positions 39 and 79 (position 70).
  EXPECT_EQ(l[0], " " + words.substr(0, 69));
  // The blank at position 70 is dropped at the cut, so the second line starts at index 70. It has
  // 49 characters because the last of the 120 is a trailing blank, which is dropped too.
  EXPECT_EQ(l[1], " " + words.substr(70, 49));

  const std::string token(100, 'z');
  // With no blank to cut at, the token is split at the full width: 79 characters and then the
  // other 21.
  EXPECT_EQ(tog(token, "\\x", "\\x"), (Lines{" " + std::string(79, 'z'), " " + std::string(21, 'z')}));

  // A token that does not fit starts a new line; only an overlong one is cut.
  const std::string a(70, 'a');
  // 70 characters, a blank and 20 more make 91, over the 79 allowed, so the second token moves
  // whole.
  EXPECT_EQ(tog(a + " %t", "\\x", "\\x", std::string(20, 'b')), (Lines{" " + a, " " + std::string(20, 'b')}));
}

TEST_F(Messages, BreakMarkMovesTheTextAfterItToTheNewLine) {
  // The pieces add up to 50 + 1 + 11 + 30 = 92 characters, so a break is needed in both calls.
  // With the mark, the b's go to the new line together with the c's; without it they stay on the
  // first line and only the c's move.
  const std::string a(50, 'a'), b = "bbbbbbbbbb ", c(30, 'c');
  EXPECT_EQ(tog(a + " \\b" + b + "%t", "\\x", "\\x", c), (Lines{" " + a, " " + b + c}));
  EXPECT_EQ(tog(a + " " + b + "%t", "\\x", "\\x", c), (Lines{" " + a + " bbbbbbbbbb", " " + c}));
}

TEST_F(Messages, FaultyMessagesAreInternalErrors) {
  struct Case {
    const char* p1;
    const char* p2;
    const char* error;
  };
  // In the first case \% is a plain percent sign and the %% after it is the fault. A call supplies
  // two integers, two reals and three strings, counted over all pieces: the third %i fails
  // although it stands in the second piece.
  const Case cases[] = {
      {"100\\%%%", "\\x", "E - Error in percent character"},
      {"ab%", "\\x", "E Missing percent character"},
      {"ab\\", "\\x", "E Missing escape character"},
      {"\\q", "\\x", "E Error in escape character"},
      {"%i%i", "%i", "E - Too many integer strings"},
      {"%r%r%r", "\\x", "E - Too many real strings"},
      {"%s%t%s", "%t", "E -Too many character strings"},
      {"", "\\x", "E - Error in format message"},
  };
  for (const Case& c : cases) {
    std::string e;
    StdoutCapture cap;
    WQTOG('t', 0, c.p1, c.p2, "\\x", "x", "y", "z", 1, 2, 1.0f, 2.0f, e);
    const std::string out = cap.text();
    EXPECT_EQ(e, c.error) << c.p1;
    EXPECT_NE(out.find("A fatal error has occurred while running this program."), std::string::npos) << c.p1;
    // The report names WQTOG, the routine that found the fault, followed by the same text as the
    // status.
    EXPECT_NE(out.find("   (ERROR RETURN FROM ROUTINE: WQTOG )\n   (" + std::string(c.error) + ")\n"),
              std::string::npos)
        << out;
  }
  // What was formatted before the fault is still written.
  std::string e;
  StdoutCapture cap;
  WQTO("done so far \\q", e);
  const Lines l = cap.lines();
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[0], " done so far");
}

// Unit 0 is no LOG file, so mode 'b' fails as a whole: the terminal does not get the message on
// its own.
TEST_F(Messages, ModeBothNeedsAUnitOfThePool) {
  std::string e;
  StdoutCapture cap;
  WQTOG('b', 0, "abc", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, e);
  const std::string out = cap.text();
  EXPECT_EQ(e, "E - LUNIT does not exist");
  EXPECT_EQ(out.find(" abc"), std::string::npos) << "nothing is written before the widths are known";
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: WQTOG )"), std::string::npos);
}

// The first letter selects where the line goes and the third argument how it starts: 'x' puts a
// blank in front, 'a' writes the text as it is. Trailing blanks go in both. In terminal-only mode
// 'u' with unit 0 ends on the terminal.
TEST_F(Messages, LineWriterRefusesUnknownLetters) {
  {
    std::string e;
    StdoutCapture cap;
    WQTOW('z', 0, 'x', "abc", e);
    const std::string out = cap.text();
    EXPECT_EQ(e, "E-Unexpected ACT");
    EXPECT_NE(out.find("A fatal error"), std::string::npos);
    EXPECT_NE(out.find("   (ERROR RETURN FROM ROUTINE: WQTOW )\n   (E-Unexpected ACT)"), std::string::npos);
  }
  {
    std::string e;
    StdoutCapture cap;
    WQTOW('t', 0, 'q', "abc", e);
    cap.text();
    EXPECT_EQ(e, "E-Unexpected SPACE");
  }
  {
    std::string e;
    StdoutCapture cap;
    WQTOW('t', 0, 'a', "  abc   ", e);
    WQTOW('u', 0, 'x', "abc   ", e);
    EXPECT_EQ(cap.lines(), (Lines{"  abc", " abc"}));
    EXPECT_EQ(e, "");
  }
}

// This writer has no status argument, so a call it cannot serve leaves no trace: both "never"
// lines are simply absent. An empty text with 'x' still prints a line of two blanks.
TEST_F(Messages, EmergencyWriterFollowsTheLogModeAndIgnoresBadLetters) {
  StdoutCapture cap;
  WQTOWE('t', 0, 'x', "one   ");
  WQTOWE('t', 0, 'a', "two");
  WQTOWE('b', 0, 'x', "never");
  WQTOWE('t', 0, 'q', "never");
  WQTOWE('t', 0, 'x', "");
  std::string e;
  novek::testing::TempDir dir;
  int32_t lu = 0;
  // The fixture does not set up the pool of units, so "begin" has to come before "new" can hand
  // one out.
  WQUNIT("begin", lu, e);
  WQUNIT("new", lu, e);
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  o.in_place = true;
  ASSERT_EQ(host::open_unit(lu, dir.file("run.log"), o), 0);
  WQSLOG(1, lu, 'l', e);  // LOG file only: nothing reaches standard output
  // The call asks for the terminal, but the log mode decides: the line goes to the LOG file.
  WQTOWE('t', 0, 'x', "to the log");
  // Returns to terminal only before the unit is closed, so that the log mode no longer points at
  // it.
  WQSLOG(0, 0, 'n', e);
  host::close_unit(lu, true);
  EXPECT_EQ(cap.lines(), (Lines{" one", "two", "  "}));
  EXPECT_EQ(novek::testing::file_text(dir.file("run.log")), " to the log\n");
}

// "st" starts the count, "in" raises it and "hm" hands it back through the second argument. An
// unknown code leaves both that argument and the count alone, so 50 stays 50 and the count stays
// 3.
TEST_F(Messages, WarningCounter) {
  int32_t n = 0;
  WQWRN("st", n);
  for (int i = 0; i < 3; ++i) WQWRN("in", 1);
  WQWRN("hm", n);
  EXPECT_EQ(n, 3);
  int32_t m = 50;
  WQWRN("xx", m);
  EXPECT_EQ(m, 50);
  WQWRN("hm", n);
  EXPECT_EQ(n, 3);
}

TEST_F(Messages, LogicalFlagFromItsFirstByte) {
  // Four bytes in memory order, then the expected flag. The row 00 01 00 00 must give 0, though
  // the integer as a whole is not zero.
  const unsigned char cases[][5] = {
      {0x01, 0x00, 0x00, 0x00, 1}, {0xFF, 0xFF, 0xFF, 0xFF, 1}, {0x01, 0xFF, 0x00, 0x00, 1},
      {0x00, 0x01, 0x00, 0x00, 0}, {0x00, 0x00, 0x00, 0x00, 0}};
  for (const auto& c : cases) {
    int32_t flag = 0;
    // Copies the bytes as they lie in memory, so the first byte is the same one on machines of
    // either byte order.
    std::memcpy(&flag, c, 4);
    WQCLOG(flag);
    EXPECT_EQ(flag, c[4]);
  }
}

// A status that already holds an error on entry ends the run with exit code 1 before the text is
// printed. The stop names WQTOG although WQTO was called. The death test matches only the child's
// standard error, so standard output is flushed and then pointed there.
TEST_F(Messages, CallWithAPendingErrorStopsTheRun) {
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        std::string e = "E-Something failed";
        WQTO("never printed", e);
      },
      ::testing::ExitedWithCode(1),
      "\\(Stopping because WQTOG called in a fatal error situation.\\)\n E-Something failed\n"
      ".*\\(The program terminated with an error.\\)");
}

}  // namespace
}  // namespace novek
