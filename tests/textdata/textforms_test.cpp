// Text data files as editors may save them, read as the shock and closure
// values of a run read them (a real array, its sizes from the file): a
// byte-order mark, carriage returns before the line feeds and page breaks
// read as the plain file; a file of the mark alone holds no statement;
// UTF-16, UTF-32, carriage returns alone as line ends and a NUL refused
// naming the file; a line whose text runs past column 500 refused with its
// line number, wherever its text stands. Nothing raw reaches the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/textforms.h"
#include "tdtest.h"
#include "textdata/textdata.h"

namespace novek {
namespace {

using tdtest::TmpDir;
using tdtest::UnitFile;

size_t count(const std::string& s, const std::string& part) {
  size_t n = 0;
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

struct Read {
  std::vector<float> values;
  int32_t done = 0;
  std::string err;
  std::string out;
};

// The array of the file holding BYTES, read in recovery mode.
Read read_array(const TmpDir& d, const std::string& bytes) {
  const std::string path = d.file("values.txt");
  tdtest::spit(path, bytes);
  UnitFile u(31, path, "r");
  WQSREC(1);
  Read res;
  res.values.assign(3, 0.0f);
  R7Args a;
  a.ACTTP = 'r';
  a.IUNIT = 31;
  a.AVCH = 'v';
  a.KNOWSZ = 0;
  a.VEC = res.values;
  a.DVEC = 3;
  a.WANT = 3;
  ::testing::internal::CaptureStdout();
  RWR7TX(a, res.err);
  res.out = ::testing::internal::GetCapturedStdout();
  res.done = a.DONE;
  return res;
}

const std::string kPlain = "! values\n3 real ;\n1.5 2 3\n";
const std::vector<float> kValues{1.5f, 2.0f, 3.0f};

TEST(TextDataFilesAsSaved, ReadAsThePlainFile) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"plain", kPlain},
      {"a byte-order mark", "\xEF\xBB\xBF" + kPlain},
      {"a byte-order mark before the statement", "\xEF\xBB\xBF" "3 real ;\n1.5 2 3\n"},
      {"carriage returns and line feeds", testing::with_line_ends("\xEF\xBB\xBF" + kPlain, "\r\n")},
      {"page breaks at the start and between lines", "\f" + testing::with_line_ends(kPlain, "\n\f")},
      {"page breaks before the statement and in the values", "\f3 real ;\n\f\f1.5\f2 3\n"},
      {"spreadsheet values after page breaks", "\xEF\xBB\xBF\f3 real spreadsheet ;\n\f1.5,2,3\n"},
      {"a comment running past column 500", "3 real ; !" + std::string(600, 'x') + "\n1.5 2 3 !" +
                                                 std::string(600, 'y') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TmpDir d;
    const Read r = read_array(d, c.bytes);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.done, 1) << r.out;
    EXPECT_EQ(r.values, kValues);
    EXPECT_EQ(r.out.find("%%"), std::string::npos) << r.out;
  }
}

TEST(TextDataFilesAsSaved, RefusedNamingTheFile) {
  const std::string plain_text = "It must be plain text (ASCII or UTF-8), its lines ended by line feeds\n  or by carriage returns and line feeds.";
  struct Case {
    const char* what;
    std::string bytes;
    std::string err;                  // "" in recovery mode: the array not read
    std::vector<std::string> told;    // each once in the output
  };
  const std::string too_long_statement = " above line from the file has more than 500 characters.";
  const std::string too_long_values = " %% Line is too long. Line length should not exceed 500.";
  const Case cases[] = {
      {"carriage returns alone", testing::with_line_ends(kPlain, "\r"), "E-text data file without line feeds",
       {" %% The text data file", "has carriage returns alone as line ends.", plain_text}},
      {"UTF-16, little end first", testing::as_utf16(kPlain, false, true), "E-text data file in UTF-16",
       {" %% The text data file", "is in UTF-16, two bytes a character.", plain_text}},
      {"UTF-16, big end first", testing::as_utf16(kPlain, true, true), "E-text data file in UTF-16",
       {"is in UTF-16, two bytes a character."}},
      {"UTF-16 without its mark", testing::as_utf16(kPlain, false, false), "E-text data file in UTF-16",
       {"is in UTF-16, two bytes a character."}},
      {"UTF-32, little end first", testing::as_utf32(kPlain, false, true), "E-text data file in UTF-32",
       {" %% The text data file", "is in UTF-32, four bytes a character.", plain_text}},
      {"UTF-32, big end first", testing::as_utf32(kPlain, true, true), "E-text data file in UTF-32",
       {"is in UTF-32, four bytes a character."}},
      {"a NUL among the values", "! values\n3 real ;\n1.5 2" + std::string(1, '\0') + " 3\n",
       "E-text data file not plain text", {"holds a NUL byte in line 3, column 6."}},
      {"a statement past column 500", "! values\n3 real ;" + std::string(492, ' ') + "x\n1.5 2 3\n", "",
       {too_long_statement, "(It is line 2 of the file.)"}},
      {"a statement past column 512 alone", std::string(600, ' ') + "3 real ;\n1.5 2 3\n", "",
       {too_long_statement, "(It is line 1 of the file.)"}},
      {"values past column 500", "! values\n3 real ;\n1.5 2" + std::string(495, ' ') + "3\n", "",
       {too_long_values, "(It is line 3 of the file.)"}},
      {"values past column 512 alone", "! values\n\f3 real ;\n" + std::string(600, ' ') + "1.5 2 3\n", "",
       {too_long_values, "(It is line 3 of the file.)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TmpDir d;
    const Read r = read_array(d, c.bytes);
    EXPECT_EQ(r.err, c.err) << r.out;
    // (After an error the run ends whatever the flag says.)
    if (c.err.empty()) {
      EXPECT_EQ(r.done, 0);
    }
    for (const std::string& t : c.told) EXPECT_EQ(count(r.out, t), 1u) << t << "\n" << r.out;
    EXPECT_EQ(count(r.out, " %% "), 1u) << r.out;
    EXPECT_EQ(count(r.out, "'" + d.file("values.txt") + "'"), 1u) << r.out;
    EXPECT_EQ(testing::raw_form_byte(r.out), "") << r.out;
    EXPECT_EQ(r.out.find("encoutered unexpected word"), std::string::npos) << r.out;
  }
}

// A file of the mark alone is an empty file: it holds no statement.
TEST(TextDataFilesAsSaved, MarkAloneHoldsNoStatement) {
  TmpDir d;
  const Read r = read_array(d, "\xEF\xBB\xBF");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(count(r.out, "There is no \"how much data\" information on the file."), 1u) << r.out;
  EXPECT_EQ(r.out.find("Line:"), std::string::npos) << r.out;
  EXPECT_EQ(testing::raw_form_byte(r.out), "") << r.out;
}

}  // namespace
}  // namespace novek
