// Answers from a Stored-input file (the terminal's stand-in here): comment
// removal, echo and storing of answer lines, lists of numbers with repeat
// groups over several lines and their errors, bounded integers, answer
// letters, the end of the file, and suffix replacement.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/tempdir.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/answers.h"
#include "runctl/complist.h"
#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

class Answers : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::start_terminal_only();
    int32_t u = 0;
    std::string e;
    WQUNIT("begin", u, e);
    dir_ = tmp_.path();
  }
  void TearDown() override { host::close_all_units(); }
  // Answers come from a Stored-input file holding text; recovery mode as given.
  void answers(const std::string& text, bool recovery = true) {
    std::ofstream(dir_ + "/in.sti") << text;
    int32_t u = 0;
    std::string e;
    WQUNIT("new", u, e);
    host::OpenOptions o;
    o.status = host::OpenStatus::old_file;
    o.form = host::Form::text;
    ASSERT_EQ(host::open_unit(u, dir_ + "/in.sti", o), 0);
    WQSSTI('u', u, e);
    WQSREC(recovery ? 1 : 0);
  }
  testing::TempDir tmp_;
  std::string dir_;
};

TEST(CommentRemoval, Table) {
  struct Case {
    const char* line;
    const char* kept;
    int32_t len;
  };
  const Case cases[] = {
      {" !comment", " ", 1},  {"a!!b", "a!b", 3},       {"a!!b !c", "a!b ", 4}, {"!x", "", 0},
      {"abc", "abc", 3},      {"abc!", "abc", 3},       {"a!!", "a!", 2},      {"a!!!b", "a!", 2},
  };
  for (const Case& c : cases) {
    std::string line = c.line, e;
    int32_t len = -1;
    WQISEX(line, len, e);
    EXPECT_EQ(len, c.len) << c.line;
    EXPECT_EQ(line.substr(0, static_cast<size_t>(len)), c.kept) << c.line;
  }
}

TEST_F(Answers, LinesAreEchoedStoredAndCommentsSkipped) {
  answers("! only a comment\n3 ! three\n");
  // Inputs-storing on a file of its own.
  int32_t su = 0;
  std::string e;
  WQUNIT("new", su, e);
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  o.form = host::Form::text;
  ASSERT_EQ(host::open_unit(su, dir_ + "/stored.sti", o), 0);
  WQSSIF(1, su);
  int32_t i = 0;
  StdoutCapture cap;
  WQINNT(i, e);
  const auto lines = cap.lines();
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_EQ(i, 3);
  // Two blank lines before each line read, then its echo.
  const std::vector<std::string> want = {"  ", "  ", " ! only a comment", "  ", "  ", " 3 ! three"};
  EXPECT_EQ(lines, want);
  host::close_unit(su, true);
  std::ifstream in(dir_ + "/stored.sti");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "! only a comment\n3 ! three\n");
}

struct NumbersCase {
  const char* text;
  int32_t n;
  std::vector<int32_t> values;
  const char* message;  // "" when the first answer is good
  const char* marker;   // expected marker line ("" not checked)
};

void PrintTo(const NumbersCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Numbers : public Answers, public ::testing::WithParamInterface<NumbersCase> {};

TEST_P(Numbers, ReadAgainAfterBadAnswer) {
  const NumbersCase& c = GetParam();
  answers(c.text);
  std::vector<int32_t> a(10, -1);
  std::string e;
  StdoutCapture cap;
  WQINIA(10, a, 1, c.n, 1, e);
  const std::string out = cap.text();
  EXPECT_FALSE(is_error(e)) << e << "\n" << out;
  EXPECT_EQ(std::vector<int32_t>(a.begin(), a.begin() + c.n), c.values) << c.text;
  if (*c.message) {
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_NE(out.find(c.n == 1 ? " Please input the integer again." : " Please input the"), std::string::npos);
  } else {
    EXPECT_EQ(out.find("again"), std::string::npos) << out;
  }
  if (*c.marker) {
    EXPECT_NE(out.find(std::string("\n") + c.marker + "\n"), std::string::npos) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Numbers,
    ::testing::Values(
        NumbersCase{"2*5\n7\n", 3, {5, 5, 7}, "", ""},
        NumbersCase{"1, 2,3\n", 3, {1, 2, 3}, "", ""},
        NumbersCase{"0*3 1\n\n2 3\n", 3, {1, 2, 3}, "", ""},
        NumbersCase{"-4 12\n", 2, {-4, 12}, "", ""},
        NumbersCase{"4*5\n1 2 3\n", 3, {1, 2, 3}, " Expecting 3 integers but found (at least) 4.", ""},
        NumbersCase{"2*\n6\n", 1, {6}, " Expecting an integer.", "  ?"},
        NumbersCase{"*3\n6\n", 1, {6}, " Expecting a (positive) integer.", " ?"},
        NumbersCase{"x*3\n6\n", 1, {6}, " Expecting a (positive) integer.", " ?"},
        NumbersCase{"1 z\n1 2\n", 2, {1, 2}, " Expecting an integer.", "   ?"},
        NumbersCase{", 1\n5\n", 1, {5}, " Expecting an integer.", " ?"}));

TEST_F(Answers, AnswerLongerThanEightyRefusedNotCut) {
  // The comment does not count; the answer itself may not pass 80.
  const std::string comment = "short ! " + std::string(100, 'c');
  answers(std::string(81, 'n') + "\n" + comment + "\n");
  std::string resp(200, ' '), e;
  StdoutCapture cap;
  WQINCS(resp, e);
  const std::string out = cap.text();
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_EQ(std::string(trim_right(resp)), "short");
  EXPECT_NE(out.find("%% Your answer is longer than 80 characters."), std::string::npos) << out;
  answers(std::string(81, 'n') + "\n", false);
  WQINCS(resp, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-Unexpected input in non-recovery mode");
}

// Whether SECOND follows FIRST in TEXT with nothing but blanks and line
// ends between them.
bool follows(const std::string& text, const std::string& first, const std::string& second) {
  const size_t a = text.find(first);
  if (a == std::string::npos) return false;
  const size_t b = text.find(second, a + first.size());
  return b != std::string::npos &&
         text.find_first_not_of(" \n", a + first.size()) == b;
}

// An over-long answer of the Stored-input file, however long, is refused
// at once and told by its line in the file (every line counted: comments,
// blank lines, a line of page breaks) and by the file's name; the answer
// asked for again comes from the next line. Outside recovery mode it ends
// the routine, told the same way.
TEST_F(Answers, LongAnswerOfTheStoredInputFileToldByItsLineAndTheFile) {
  struct Case {
    const char* name;
    std::string text;
    int line;
    bool numbers;  // asked for as an integer
  };
  const Case cases[] = {
      {"first_line", std::string(81, 'n') + "\nshort\n", 1, false},
      {"after_comments", "! one\n! two\n! three\n" + std::string(81, 'n') + "\nshort\n", 4, false},
      {"five_thousand_columns", "! one\n" + std::string(5000, 'n') + " ! and a comment\nshort\n", 2, false},
      {"an_integer_of_five_thousand_columns", "! one\n" + std::string(4999, ' ') + "7\n3\n", 2, true},
      {"mark_page_breaks_and_carriage_returns", "\xEF\xBB\xBF! one\r\n\f\f\r\n" + std::string(90, 'n') + "\r\nshort\r\n",
       3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string told = "(It is line " + std::to_string(c.line) + " of the Stored-input file\n     '" + dir_ +
                             "/in.sti'.)\n";
    for (const bool recovery : {true, false}) {
      answers(c.text, recovery);
      std::string resp(200, ' '), e;
      int32_t i = 0;
      StdoutCapture cap;
      if (c.numbers)
        WQINNT(i, e);
      else
        WQINCS(resp, e);
      const std::string out = cap.text();
      EXPECT_TRUE(follows(out, "%% Your answer is longer than 80 characters.", told)) << out;
      if (recovery) {
        EXPECT_FALSE(is_error(e)) << e;
        if (c.numbers)
          EXPECT_EQ(i, 3);
        else
          EXPECT_EQ(std::string(trim_right(resp)), "short");
      } else {
        EXPECT_EQ(std::string(trim_right(e)), "E-Unexpected input in non-recovery mode");
      }
    }
  }
}

// An answer typed at the terminal is no line of a file: the refusal names
// none.
TEST_F(Answers, LongAnswerAtTheTerminalNamesNoFile) {
  std::string e;
  WQSSTI('n', 0, e);
  std::istringstream typed(std::string(81, 't') + "\nshort\n");
  std::streambuf* const was = std::cin.rdbuf(typed.rdbuf());
  std::string resp(200, ' ');
  std::string out;
  {
    StdoutCapture cap;
    WQINCS(resp, e);
    out = cap.text();
  }
  std::cin.rdbuf(was);
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_EQ(std::string(trim_right(resp)), "short");
  EXPECT_TRUE(follows(out, "%% Your answer is longer than 80 characters.", "Please input it again.")) << out;
  EXPECT_EQ(out.find("(It is"), std::string::npos) << out;
}

TEST_F(Answers, ComponentListReadOverLines) {
  // Three components over two lines; then a list that stays too short
  // until the answers end.
  answers("4 -\n6\n1 2\n");
  std::vector<int32_t> list(10, 0);
  std::string a1 = "  ", a2 = "  ", e1, e2;
  std::vector<int32_t> got;
  {
    StdoutCapture cap;
    RDCMP(10, "MMLIST", list, 3, 0, 80, a1, e1);
    got.assign(list.begin(), list.begin() + 3);
    RDCMP(10, "MMLIST", list, 3, 0, 80, a2, e2);
  }
  EXPECT_EQ(a1, "ok");
  EXPECT_FALSE(is_error(e1)) << e1;
  EXPECT_EQ(got, (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(std::string(trim_right(e2)), "E--END OF FILE DURING READ");
  answers("1-3\n");
  std::string a3 = "  ", e3, out;
  {
    StdoutCapture cap;
    RDCMP(10, "MMLIST", list, 3, 0, 300, a3, e3);
    out = cap.text();
  }
  EXPECT_EQ(a3, "ok");
  EXPECT_EQ(std::string(trim_right(e3)), "W-INPUT LINE SHORTENED IN RDCMP");
  EXPECT_NE(out.find("Only the first 200 characters per line will be read."), std::string::npos) << out;
}

TEST_F(Answers, BatchEndsRunOnBadAnswer) {
  answers("x\n", false);
  int32_t i = 0;
  std::string e;
  StdoutCapture cap;
  WQINNT(i, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-Unexpected input in non-recovery mode");
}

TEST_F(Answers, EndOfStoredInputFileIsError) {
  answers("");
  std::string resp(10, ' '), e;
  StdoutCapture cap;
  WQINCS(resp, e);
  const std::string out = cap.text();
  EXPECT_EQ(std::string(trim_right(e)), "E--END OF FILE DURING READ");
  EXPECT_NE(out.find("  ** END OF FILE reached during a read from"), std::string::npos) << out;
  // The file is named.
  EXPECT_NE(out.find(" %% The Stored-input file\n     '" + dir_ + "/in.sti'\n"
                     "     ends before the run has all the answers it asks for."),
            std::string::npos)
      << out;
}

// A Stored-input file as an editor may save it gives the answers of the
// plain one: a byte-order mark before the first answer and page breaks
// before an answer are passed by, a page break after one is a blank, and a
// line of page breaks alone is no answer.
TEST_F(Answers, StoredInputSavedByAnEditorGivesTheSameAnswers) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> answers;
  };
  const Case cases[] = {
      {"plain", "rpt\nrep.txt\n\n", {"rpt", "rep.txt", ""}},
      {"byte-order mark", "\xEF\xBB\xBFrpt\nrep.txt\n\n", {"rpt", "rep.txt", ""}},
      {"byte-order mark before a comment", "\xEF\xBB\xBF! answers\nrpt\nrep.txt\n\n", {"rpt", "rep.txt", ""}},
      {"carriage return and line feed", "rpt\r\nrep.txt\r\n\r\n", {"rpt", "rep.txt", ""}},
      {"page break lines", "\f\nrpt\n\f \f\nrep.txt\n\n", {"rpt", "rep.txt", ""}},
      {"page breaks in a line", "rpt\f\nrep.txt\n\n", {"rpt", "rep.txt", ""}},
      {"a page break before an answer", "\frpt\n\f\frep.txt\n\n", {"rpt", "rep.txt", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers(c.text, false);
    std::vector<std::string> got;
    std::string e;
    StdoutCapture cap;
    for (size_t k = 0; k < c.answers.size() && !is_error(e); ++k) {
      std::string resp(20, ' ');
      WQINCS(resp, e);
      got.emplace_back(trim_right(resp));
    }
    const std::string out = cap.text();
    EXPECT_FALSE(is_error(e)) << e << out;
    EXPECT_EQ(got, c.answers) << out;
    host::close_all_units();
  }
}

TEST_F(Answers, BoundedIntegerAskedAgain) {
  answers("7\n0\n3\n");
  int32_t i = 0;
  std::string e;
  StdoutCapture cap;
  WQBET(1, 5, i, e);
  const std::string out = cap.text();
  EXPECT_EQ(i, 3);
  EXPECT_NE(out.find(" Your input 7 is larger than expected.\n   It must not be more than 5."), std::string::npos)
      << out;
  EXPECT_NE(out.find(" Your input 0 is lower than expected.\n   It must be at least 1."), std::string::npos);
  EXPECT_NE(out.find("  (It must be between 1 and 5.)"), std::string::npos);
  answers("9\n", false);
  StdoutCapture cap2;
  WQBET(1, 5, i, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-INVALID INPUT IN NON-RECOVERY MODE");
}

TEST_F(Answers, MinimumIntegerAndReal) {
  answers("2\n5\n2*1.5\n-0.25\n");
  int32_t i = 0;
  float r = 0.0f;
  std::string e, out;
  {
    StdoutCapture cap;
    WQINIM(i, 3, e);
    WQINRL(r, e);  // "2*1.5" is two numbers: asked again
    out = cap.text();
  }
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_EQ(i, 5);
  EXPECT_EQ(r, -0.25f);
  EXPECT_NE(out.find(" Your response must be greater than or equal to 3."), std::string::npos) << out;
  EXPECT_NE(out.find(" Expecting 1 real numbers but found (at least) 2."), std::string::npos) << out;
  EXPECT_NE(out.find(" Please input the number again."), std::string::npos);
}

TEST_F(Answers, AnswerLetters) {
  answers("\nY\nq\nn\n");
  std::string ans = " ", e;
  StdoutCapture cap;
  ANSCK(ans, " yn", e);
  EXPECT_EQ(ans, " ");  // an empty line is the blank answer
  ANSCK(ans, " yn", e);
  EXPECT_EQ(ans, "y");  // the case is swapped to an allowed letter
  ANSCK(ans, " yn", e);  // q is refused, then n
  EXPECT_EQ(ans, "n");
  const std::string out = cap.text();
  EXPECT_NE(out.find(" Your choice 'q' is not one of those expected."), std::string::npos) << out;
  EXPECT_NE(out.find("\n      y  n\n"), std::string::npos) << out;
  answers("q\n", false);
  ANSCK(ans, "yn", e);
  EXPECT_EQ(std::string(trim_right(e)), "E-Unexpected choice in batch");
}

TEST_F(Answers, RealsFromTextFileAndLongLine) {
  std::ofstream(dir_ + "/data.txt") << "1.5 2*0.25\n" << std::string(505, '7') << "\n";
  int32_t u = 0;
  std::string e;
  WQUNIT("new", u, e);
  host::OpenOptions o;
  o.status = host::OpenStatus::old_file;
  ASSERT_EQ(host::open_unit(u, dir_ + "/data.txt", o), 0);
  std::vector<float> r(3, 0.0f);
  int32_t ok = 0;
  WQINRA(u, "wq", 3, r, 1, 3, 1, ok, e);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(r, (std::vector<float>{1.5f, 0.25f, 0.25f}));
  StdoutCapture cap;
  WQINRA(u, "wq", 3, r, 1, 1, 1, ok, e);
  const std::string out = cap.text();
  EXPECT_EQ(ok, 0);  // a file in recovery mode: not delivered, no error
  EXPECT_FALSE(is_error(e));
  EXPECT_NE(out.find(" (Reading real data from a text file.)"), std::string::npos) << out;
  EXPECT_NE(out.find("%% Line is too long. Line length should not exceed 500."), std::string::npos);
}

TEST_F(Answers, SliceBeyondArrayRefused) {
  answers("1 2 3\n");
  std::vector<int32_t> a(5, 0);
  std::string e;
  StdoutCapture cap;
  WQINIA(5, a, 1, 3, 3, e);  // elements 1, 4 and 7 of 5
  EXPECT_EQ(e[0], 'E');
  EXPECT_EQ(a, std::vector<int32_t>(5, 0));
}

TEST(SuffixReplacement, Table) {
  struct Case {
    const char* name;
    const char* suffix;
    int32_t changed;
    const char* result;
  };
  const Case cases[] = {
      {"base.har", ".upd", 1, "base.upd"}, {"base.har", ".solution", 0, ""},
      {"base", ".upd", 0, ""},             {"base.har", ".", 0, ""},
      {"a.b.cdefg", ".xy", 1, "a.b.xy"},
  };
  for (const Case& c : cases) {
    std::string out(20, ' '), e;
    int32_t changed = -1;
    WQDFLN(c.name, c.suffix, changed, out, e);
    EXPECT_EQ(changed, c.changed) << c.name << " " << c.suffix;
    if (c.changed) {
      EXPECT_EQ(std::string(trim_right(out)), c.result);
    }
  }
}

}  // namespace
}  // namespace novek
