// Statement access routines: keyword search and the taken mark, values of
// one-value statements, the error display, debug options and the count of
// the extra statements.
#include <gtest/gtest.h>

#include "support.h"

namespace novek::cmdtest {
namespace {

// Runs the statement access routines on small Command files written as string literals. A test
// loads its text through CommandFile::load, which returns the Wqcm holding the statements, and
// then passes that Wqcm on with a statement number or an opening phrase. Results come back through
// reference arguments and the error text e, while messages are read from captured terminal output.
// Searches by phrase mark statements as taken inside the Wqcm, so the order of calls within a test
// matters.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The search matches the opening words of a statement, so "file" finds statement 2 and passes over
// "updated file" (1) and "use lu file" (3). A repeated search goes on to 4 and then gives 0,
// because taken statements are skipped. Case is ignored, and a phrase may hold several words.
TEST(Access, KeywordSearchTakesStatementsInFileOrder) {
  CommandFile cf;
  Wqcm& cm = cf.load("updated file x = y ;\nfile a = b ;\nuse lu file z ;\nfile c = d ;\n");
  std::string e = errmes();
  int32_t k = -1;
  CMGNCK("file", k, cm, e);
  EXPECT_EQ(k, 2);
  // The sign of the start position carries the taken mark, so code that needs the position of a
  // taken statement must allow for a negative CMST.
  EXPECT_LT(cm.CMST(2), 0);
  CMGNCK("FILE", k, cm, e);
  EXPECT_EQ(k, 4);
  CMGNCK("file", k, cm, e);
  EXPECT_EQ(k, 0);
  CMGNCK("use", k, cm, e);
  EXPECT_EQ(k, 3);
  CMGNCK("updated file x =", k, cm, e);
  EXPECT_EQ(k, 1);
  EXPECT_FALSE(is_error(e));
  // Taken statements are still read by the word routines.
  std::string word = blanks(10);
  int32_t next = 0;
  // Reading starts at character 1 and skips three words ("file", "a", "="), which gives "b" at
  // character 10 and next = 11. Passing next back as the start with no words to skip then gives
  // ";", and one more read fails because the statement is used up.
  CMGNWC(word, 2, 1, next, 3, cm, e);
  EXPECT_EQ(word, "b         ");
  EXPECT_EQ(next, 11);
  CMGNWC(word, 2, next, next, 0, cm, e);
  EXPECT_EQ(trim_right(word), ";");
  testing_support::StdoutCapture cap;
  CMGNWC(word, 2, next, next, 0, cm, e);
  cap.text();
  EXPECT_EQ(trim_right(e), "E-Word not found");
}

// The second argument is a position within the statement counted from 1, and the length of text
// decides how much is copied. In "NDS = yes ;" character 3 is "S" and character 11 is ";".
// Position 12 lies past the end and gives blanks without any check of e.
TEST(Access, CopyOfStatementPart) {
  CommandFile cf;
  Wqcm& cm = cf.load("CPU = yes ;\nNDS = yes ;\n");
  std::string e = errmes(), text = blanks(8);
  CMRFPC(2, 3, text, cm, e);
  EXPECT_EQ(text, "S = yes ");
  CMRFPC(2, 11, text, cm, e);
  EXPECT_EQ(text, ";       ");
  CMRFPC(2, 12, text, cm, e);
  EXPECT_EQ(text, blanks(8));
  text = blanks(3);
  CMRFPC(1, 1, text, cm, e);
  EXPECT_EQ(text, "CPU");
}

// A word passed in empty takes the length of what is read, here 90 letters and two quotes, 92
// characters with the quotes kept. A word that already has a length is filled up with blanks
// instead, as the ten-character one in the first test is, so it is cleared before the second read.
TEST(Access, LongWordsAreReturnedWhole) {
  CommandFile cf;
  const std::string name = "\"" + std::string(90, 'n') + "\"";
  Wqcm& cm = cf.load("file base = " + name + " ;\n");
  std::string e = errmes(), word;
  int32_t next = 0;
  CMGNWC(word, 1, 1, next, 3, cm, e);
  EXPECT_EQ(word, name);
  word.clear();
  CMGNWC(word, 1, next, next, 0, cm, e);
  EXPECT_EQ(word, ";");
}

// One row of the table below: the text to load, the arguments for CMPSC, and what must come back.
struct ValueCase {
  const char* file;
  const char* phrase;
  char kind;
  // Position of the value among the words of the statement, counted from 1: in "Halvern parameter
  // = 0.1" the value is word 4.
  int32_t vwn;
  int32_t found;
  const char* text;
  // A value of -1, here and in rval, means that no number of that kind was returned. Zero cannot
  // serve for this, since "RQF = 0" is a valid statement.
  int32_t ival;
  float rval;
  const char* error;    // blank when none
  const char* message;  // a line that must be written
};

TEST(Access, OneValueStatements) {
  // Several rows sit on a boundary. 99999999999 does not fit in 32 bits and must be reported as no
  // integer, not wrapped round. -2 has an error of its own, while 0 is accepted. A missing
  // statement gives found = 0 and no error, and a repeated one still returns the first value along
  // with its error.
  const ValueCase cases[] = {
      {"Halvern parameter = 0.1 ;\n", "Halvern parameter =", 'r', 4, 1, "", -1, 0.1f, "", ""},
      {"Halvern parameter = x ;\n", "Halvern parameter =", 'r', 4, 1, "", -1, -1.0f,
       "E-Expected real number in Command file statement", "Expected real number after \"Halvern parameter =\"."},
      {"subintervals = -2 ;\n", "subintervals =", 'i', 3, 1, "", -1, -1.0f,
       "E-Negative integer in Command file statement", "The integer after \"subintervals =\" must be positive, not -2."},
      {"subintervals = -x ;\n", "subintervals =", 'i', 3, 1, "", -1, -1.0f,
       "E-Expected integer in Command file statement", "Expected integer after \"subintervals =\"."},
      {"subintervals = 99999999999 ;\n", "subintervals =", 'i', 3, 1, "", -1, -1.0f,
       "E-Expected integer in Command file statement", ""},
      {"subintervals = 4 ;\n", "subintervals =", 'i', 3, 1, "", 4, -1.0f, "", ""},
      {"RQF = 0 ;\n", "RQF =", 'i', 3, 1, "", 0, -1.0f, "", ""},
      {"model = ;\n", "model =", 'c', 3, 1, "", -1, -1.0f, "E-Expected word in Command file statement",
       "Expected word after \"model =\"."},
      {"model = \"my model\" ;\n", "model =", 'c', 3, 1, "\"my model\"", -1, -1.0f, "", ""},
      {"updated terminal data = a b ;\n", "updated terminal data =", 'c', 5, 1, "a", -1, -1.0f,
       "E-Error in Command file statement", " Expected ';' but found 'b'."},
      {"CPU = yes ;\n", "model =", 'c', 3, 0, "", -1, -1.0f, "", ""},
      {"CPU = yes ;\nCPU = yes ;\n", "CPU", 'c', 3, 1, "yes", -1, -1.0f, "E-Repeated command not allowed here",
       "Found more than one command beginning with"},
      {"BCV file = abcdefghijklmnopqrstu ;\n", "BCV file =", 'c', 4, 1, "", -1, -1.0f,
       "E-Word too long in Command file statement", "The word after \"BCV file =\" has 21 characters;"},
  };
  // Each row gets its own CommandFile and error text, so neither a taken mark nor an error can
  // pass from one row to the next.
  for (const ValueCase& c : cases) {
    CommandFile cf;
    Wqcm& cm = cf.load(c.file);
    // The 20 characters given here make the 21-letter name in the last row too long by one.
    std::string e = errmes(), text = blanks(20);
    // The starting values -5 and 7 appear in no row's expected results, so an output that CMPSC
    // leaves unset fails the comparison.
    int32_t found = -5, ival = 7;
    float rval = 7.0f;
    testing_support::StdoutCapture cap;
    CMPSC(c.phrase, c.kind, c.vwn, found, text, ival, rval, cm, e);
    const std::string out = cap.text();
    EXPECT_EQ(trim_right(e), trim_right(c.error)) << c.file << out;
    EXPECT_EQ(found, c.found) << c.file;
    // For number rows that end in an error the contents of text are left open, so they are not
    // compared.
    if (std::string(c.error).empty() || c.kind == 'c') {
      EXPECT_EQ(trim_right(text), c.text) << c.file;
    }
    EXPECT_EQ(ival, c.ival) << c.file;
    EXPECT_FLOAT_EQ(rval, c.rval) << c.file;
    if (*c.message != 0) {
      EXPECT_TRUE(contains(out, c.message)) << c.file << "\n" << out;
    }
    if (*c.error != 0) {
      EXPECT_TRUE(contains(out, "Semantic error in Command file statement number")) << out;
    }
  }
}

// The second of two equal statements is the one reported, and the mark stands under its first
// character.
TEST(Access, RepeatedStatementIsMarkedAtItsFirstCharacter) {
  CommandFile cf;
  Wqcm& cm = cf.load("CPU = yes ;\nCPU = yes ;\n");
  std::string e = errmes();
  int32_t flag = 0;
  testing_support::StdoutCapture cap;
  CMPYN("CPU", flag, "Reporting CPU times", "Not reporting CPU times", cm, e);
  const auto lines = cap.lines();
  EXPECT_EQ(trim_right(e), "E-Repeated command not allowed here");
  bool shown = false;
  // Writing the bound as i + 1 < size() keeps an empty list from wrapping the unsigned size below
  // zero.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == "  CPU = yes ;" && lines[i + 1] == "  ?") shown = true;
  EXPECT_TRUE(shown);
  // The lines are joined with their line ends, so a sentence broken over two lines is not found in
  // one piece. Its two parts are therefore looked up separately.
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  EXPECT_TRUE(contains(all, "Semantic error in Command file statement number 2 near")) << all;
  EXPECT_TRUE(contains(all, "character number 1.")) << all;
}

// An absent statement leaves flag at 5 and prints nothing, which the comparison of the whole
// output confirms. "no" and "n" give 0, "y" gives 1. Where the second message is blank, the
// negative text is built from the first: "Scaling equations" becomes "Not scaling equations."
TEST(Access, YesNoStatements) {
  CommandFile cf;
  Wqcm& cm = cf.load("scale equations = no ;\nNDS = y ;\nCPU = n ;\n");
  std::string e = errmes();
  int32_t flag = 5;
  testing_support::StdoutCapture cap;
  CMPYN("levels results", flag, "x", "y", cm, e);
  EXPECT_EQ(flag, 5);
  CMPYN("scale equations", flag, "Scaling equations", " ", cm, e);
  EXPECT_EQ(flag, 0);
  CMPYN("NDS", flag, "Doing no displays", "Doing displays", cm, e);
  EXPECT_EQ(flag, 1);
  CMPYN("CPU", flag, "Reporting CPU times", "Not reporting CPU times", cm, e);
  EXPECT_EQ(flag, 0);
  const std::string out = cap.text();
  EXPECT_FALSE(is_error(e));
  EXPECT_EQ(out, "  \n  (Not scaling equations.)\n  \n  (Doing no displays.)\n  \n  (Not reporting CPU times.)\n");
}

// The value is reduced to its first letter in lower case, so "mid" gives 'm' and "WARN" gives 'w',
// each being in the list of letters passed in. When the statement is absent, letter keeps what it
// held.
TEST(Access, ChoiceStatements) {
  CommandFile cf;
  Wqcm& cm = cf.load("method = mid ;\nSSL = a ;\nduplicate headers = WARN ;\n");
  std::string e = errmes();
  int32_t found = 0;
  char letter = '?';
  CMPSOC("method =", 3, "jemg", found, letter, cm, e);
  EXPECT_EQ(letter, 'm');
  CMPSOC("SSL", 3, "aln", found, letter, cm, e);
  EXPECT_EQ(letter, 'a');
  CMPSOC("duplicate headers =", 4, "dkwi", found, letter, cm, e);
  EXPECT_EQ(letter, 'w');
  letter = '?';
  CMPSOC("SUP", 3, "aln", found, letter, cm, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(letter, '?');
  EXPECT_FALSE(is_error(e));
}

TEST(Access, ErrorDisplayWindows) {
  // A statement of 200 characters: the window and the mark column.
  CommandFile cf;
  std::string body = "exogenous";
  while (body.size() < 197) body += " x" + std::to_string(body.size() % 10);
  // The body grows from 9 characters by 3 at a time and stops at 198, so one character is cut off.
  body = body.substr(0, 197);
  if (body.back() == ' ') body.back() = 'z';
  // Blanks fall at index 9 + 3k, which includes 99. Letters on both sides of the break at 100 keep
  // the stored length at 100 + 1 + 97 + 1 + 1 = 200, counting one blank for the break and one
  // before the ";".
  if (body[99] == ' ' || body[100] == ' ') body[99] = body[100] = 'q';
  Wqcm& cm = cf.load(body.substr(0, 100) + "\n" + body.substr(100) + "\n ;\n");
  const std::string stmt = stored_statements(cm)[0];
  ASSERT_EQ(stmt.size(), 200u);
  const int64_t s = cm.CMST(1), e_pos = cm.CMEN(1);
  struct W {
    int64_t p;
    std::size_t from;  // first statement character shown (0-based)
    std::size_t col;   // mark column
  };
  // The window is 76 characters wide. For e_pos - 10 the character has index 189 and the window
  // starts at 124, so the mark is in column 189 - 124 + 1 = 66. For e_pos + 3 the same sum gives
  // 79, and the mark is held at column 76.
  for (const W& w : {W{e_pos - 10, stmt.size() - 76, 66}, W{s + 10, 0, 11}, W{s + 100, 100 - 37, 38},
                     W{e_pos + 3, stmt.size() - 76, 76}}) {
    std::string e = errmes();
    testing_support::StdoutCapture cap;
    CMSEP("sy", 1, w.p, cm, e);
    const auto lines = cap.lines();
    EXPECT_FALSE(is_error(e));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "  " + std::string(trim_right(stmt.substr(w.from, 76))));
    EXPECT_EQ(lines[2], "  " + std::string(w.col - 1, ' ') + "?");
    EXPECT_TRUE(contains(lines[3], "Syntax error in Command file statement number 1 near"));
  }
  std::string e = errmes();
  testing_support::StdoutCapture cap;
  // Three characters past the end were still accepted above; four are refused.
  CMSEP("sm", 1, e_pos + 4, cm, e);
  cap.text();
  EXPECT_EQ(trim_right(e), "E-CMCHPS is out of range");
  e = errmes();
  testing_support::StdoutCapture cap2;
  CMSEP("xx", 1, s, cm, e);
  cap2.text();
  EXPECT_EQ(trim_right(e), "E-Unexpected TYPE");
}

TEST(Access, DebugOptions) {
  struct D {
    const char* file;
    const char* error;
    const char* message;
    // Option numbers counted from 1. A row with an error has its array compared only if it lists
    // more than one option.
    std::vector<int32_t> set;
  };
  const D cases[] = {
      {"debug options = 5 81 ;\n", "", "(2 debug options set.)", {5, 81}},
      {"debug options = 101 ;\n", "E-debug option too large", "Debug options cannot exceed 100.", {}},
      {"debug options = 0 ;\n", "E-integer debug options expected",
       "Positive integer debug options expected but not found.", {}},
      {"debug options = x ;\n", "E-integer debug options expected", "", {}},
      {"debug options = ;\n", "E-No debug options listed", "No debug options listed.", {}},
      {"debug options = 3 ;\ndebug options = 4 ;\n", "E-Two 'DEBUG OPTIONS =' statements",
       "Only one \"debug options = ... ;\" statement is allowed in a Command file.", {3, 4}},
      {"CPU = yes ;\n", "", "", {}},
  };
  for (const D& c : cases) {
    CommandFile cf;
    Wqcm& cm = cf.load(c.file);
    std::string e = errmes();
    std::vector<int32_t> debug(100, 0);
    // This is option 7, stored at index 6. It must stay set whatever the Command file says.
    debug[6] = 1;  // chosen in the options menu
    testing_support::StdoutCapture cap;
    CMDBOP(cm, 100, debug, e);
    const std::string out = cap.text();
    EXPECT_EQ(trim_right(e), c.error) << c.file << out;
    if (*c.message != 0) {
      EXPECT_TRUE(contains(out, c.message)) << out;
    }
    if (*c.error == 0 || c.set.size() > 1) {
      std::vector<int32_t> want(100, 0);
      want[6] = 1;
      // In the row with two statements only the first takes effect: option 3 is expected on and
      // option 4 off.
      for (int32_t k : c.set)
        if (std::string(c.error).empty() || k == c.set.front()) want[static_cast<std::size_t>(k - 1)] = 1;
      EXPECT_EQ(debug, want) << c.file;
    }
  }
}

TEST(Access, ExtraStatementCounts) {
  CommandFile cf;
  Wqcm& cm = cf.load(
      "xset s1 (a, b) ;\nxset s2 = s1 union s3 ;\nxset s4 = s1 - s3 ;\nxsubset s1 is subset of s2 ;\n"
      "xwrite c to file out ;\nxwrite d to file out ;\nxdisplay c ;\nxfile out ;\n"
      "xtransfer h1 from file base to updated ;\nCPU = yes ;\n");
  std::string e = errmes();
  std::vector<int32_t> debug(100, 0);
  ExtraCounts n;
  // With 0 as its first argument the routine counts nothing, even though the file holds extra
  // statements.
  KMCEXS(0, cm, n, 100, debug, e);
  EXPECT_EQ(n.NEXIG, 0);
  debug[80] = 1;
  testing_support::StdoutCapture cap;
  KMCEXS(1, cm, n, 100, debug, e);
  const std::string out = cap.text();
  EXPECT_EQ(n.NEXFL, 1);
  EXPECT_EQ(n.NEXST, 3);
  EXPECT_EQ(n.NEXSS, 4);  // union 2, difference 1, xsubset 1, list 0
  EXPECT_EQ(n.NEXWR, 2);
  EXPECT_EQ(n.NEXDS, 1);
  EXPECT_EQ(n.NEXTR, 1);
  // The total is 1 + 3 + 4 + 2 + 1 + 1 = 12 from nine extra statements, since the union and the
  // difference add three subset conditions of their own. The CPU statement is not counted.
  EXPECT_EQ(n.NEXIG, 12);
  EXPECT_TRUE(contains(out, "NEXFL=1, NEXIG=12"));
  EXPECT_TRUE(contains(out, "NEXTR=1"));
  for (int32_t k = 1; k <= cm.NCM; ++k) EXPECT_GT(cm.CMST(k), 0);  // nothing taken
}

}  // namespace
}  // namespace novek::cmdtest
