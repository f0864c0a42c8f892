// The faults of text files read as lines (the Command file, the
// Stored-input file), judged from small fixtures of bytes: files as editors
// save them pass, UTF-16, carriage returns alone as line ends and a NUL,
// which no text holds, are each told once, with where a stray NUL stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/tempdir.h"
#include "common/textforms.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/runctl.h"
#include "runctl/textfile.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

std::string utf16(const std::string& text, bool big_endian, bool mark) {
  return testing::as_utf16(text, big_endian, mark);
}
std::string utf32(const std::string& text, bool big_endian, bool mark) {
  return testing::as_utf32(text, big_endian, mark);
}

class TextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::start_terminal_only();
    int32_t u = 0;
    std::string e;
    WQUNIT("begin", u, e);
  }
  void TearDown() override { host::close_all_units(); }
  // A unit with the file PATH, holding BYTES, open as text for reading.
  int32_t open(const std::string& bytes) {
    std::ofstream(path(), std::ios::binary | std::ios::trunc) << bytes;
    int32_t u = 0;
    std::string e;
    WQUNIT("new", u, e);
    host::OpenOptions o;
    o.status = host::OpenStatus::old_file;
    o.form = host::Form::text;
    EXPECT_EQ(host::open_unit(u, path(), o), 0);
    return u;
  }
  std::string path() const { return tmp_.path() + "/in.txt"; }
  testing::TempDir tmp_;
};

TEST_F(TextFiles, FaultsOfTheBytes) {
  const std::string lines = "! a comment\nmethod = euler ;\nCPU = yes ;\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string what;  // "" when the file is plain text
    const char* error;
  };
  const Case cases[] = {
      {"plain lines", lines, "", ""},
      {"empty", "", "", ""},
      {"byte-order mark", "\xEF\xBB\xBF" + lines, "", ""},
      {"carriage return and line feed", "! a comment\r\nmethod = euler ;\r\nCPU = yes ;\r\n", "", ""},
      {"page breaks", "\f! a comment\n\f\nmethod = euler ;\fCPU = yes ;\n", "", ""},
      {"a carriage return alone inside a comment", "! a\rcomment\nmethod = euler ;\nCPU = yes ;\n", "", ""},
      {"a carriage return ending the file", "method = euler ;\nCPU = yes ;\r", "", ""},
      {"tabulators and UTF-8", "! caf\xC3\xA9\nmethod\t= euler ;\n", "", ""},
      {"UTF-16, little end first, with its mark", utf16(lines, false, true), "is in UTF-16, two bytes a character",
       "in UTF-16"},
      {"UTF-16, big end first, with its mark", utf16(lines, true, true), "is in UTF-16, two bytes a character",
       "in UTF-16"},
      {"UTF-16, little end first", utf16(lines, false, false), "is in UTF-16, two bytes a character", "in UTF-16"},
      {"UTF-16, big end first", utf16(lines, true, false), "is in UTF-16, two bytes a character", "in UTF-16"},
      {"UTF-16 beginning with an empty line", utf16("\n" + lines, false, false),
       "is in UTF-16, two bytes a character", "in UTF-16"},
      // (The mark of UTF-32 with its little end first begins as that of
      // UTF-16.)
      {"UTF-32, little end first, with its mark", utf32(lines, false, true), "is in UTF-32, four bytes a character",
       "in UTF-32"},
      {"UTF-32, big end first, with its mark", utf32(lines, true, true), "is in UTF-32, four bytes a character",
       "in UTF-32"},
      {"UTF-32, little end first", utf32(lines, false, false), "is in UTF-32, four bytes a character", "in UTF-32"},
      {"UTF-32, big end first", utf32(lines, true, false), "is in UTF-32, four bytes a character", "in UTF-32"},
      {"carriage returns alone", "! a comment\rmethod = euler ;\rCPU = yes ;\r",
       "has carriage returns alone as line ends", "without line feeds"},
      {"carriage returns after a first line", "! saved twice\nmethod = euler ;\rCPU = yes ;\r",
       "has carriage returns alone as line ends", "without line feeds"},
      {"a NUL at the start", std::string(1, '\0') + lines, "holds a NUL byte in line 1, column 1",
       "not plain text"},
      {"a NUL in the first comment", "! a" + std::string(1, '\0') + "comment\nmethod = euler ;\n",
       "holds a NUL byte in line 1, column 4", "not plain text"},
      {"a line of NULs", "method = euler ;\n" + std::string(8, '\0') + "\nCPU = yes ;\n",
       "holds a NUL byte in line 2, column 1", "not plain text"},
      {"a NUL after the mark", "\xEF\xBB\xBF" + std::string("ab") + std::string(1, '\0') + "\n",
       "holds a NUL byte in line 1, column 3", "not plain text"},
      {"binary bytes", lines + "x\x01\x02\x7F\xFF" + std::string(2, '\0') + "\n", "holds a NUL byte in line 4, column 6",
       "not plain text"},
      // Control bytes but the NUL may stand in a name.
      {"an escape and a bell", "file SUMMARY = s\x07um\x1b[2J.har ;\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t u = open(c.bytes);
    TextFileFault fault;
    ASSERT_EQ(text_file_fault(u, fault), 0);
    EXPECT_EQ(fault.what, c.what);
    EXPECT_EQ(fault.error, c.error);
    // The unit is back at the start of the file.
    std::string first;
    const int st = host::read_line(u, first);
    if (c.bytes.empty()) {
      EXPECT_EQ(st, host::kIoEndOfFile);
    } else {
      EXPECT_EQ(st, 0);
      EXPECT_EQ(first, c.bytes.substr(0, first.size()));
    }
    host::close_unit(u, true);
    std::string e;
    int32_t uu = u;
    WQUNIT("end", uu, e);
  }
}

// A stray byte far into a file larger than one read of it is placed by
// its line and column; line ends split between two reads are no lone
// carriage returns.
TEST_F(TextFiles, WhereInALargeFile) {
  std::string text;
  for (int k = 0; text.size() < 200000; ++k) text += "exogenous x" + std::to_string(k) + " ;\r\n";
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  {
    const int32_t u = open(text);
    TextFileFault fault;
    ASSERT_EQ(text_file_fault(u, fault), 0);
    EXPECT_EQ(fault.what, "");
    host::close_unit(u, true);
  }
  text += "ab";
  text += '\0';
  const int32_t u = open(text);
  TextFileFault fault;
  ASSERT_EQ(text_file_fault(u, fault), 0);
  EXPECT_EQ(fault.what, "holds a NUL byte in line " + std::to_string(lines + 1) + ", column 3");
}

TEST_F(TextFiles, RefusalNamesTheFileAndWhatItMustBe) {
  const int32_t u = open(utf16("bat\n", false, true));
  TextFileFault fault;
  ASSERT_EQ(text_file_fault(u, fault), 0);
  std::string e;
  StdoutCapture cap;
  refuse_text_file(u, "Stored-input file", fault, e);
  const std::string out = cap.text();
  EXPECT_EQ(e, "E-Stored-input file in UTF-16");
  EXPECT_NE(out.find(" %% The Stored-input file\n     '" + path() + "'\n  is in UTF-16, two bytes a character.\n"
                     "  It must be plain text (ASCII or UTF-8), its lines ended by line feeds\n  or by carriage returns and line feeds."),
            std::string::npos)
      << out;
}

// The lines of files as the readers take them, each with where it begins
// in its file: the mark taken off the first line alone, a file of the
// mark alone empty (the mark and a line end are one empty line).
TEST_F(TextFiles, LinesAsTheReadersTakeThem) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<int64_t> starts;
  };
  const Case cases[] = {
      {"plain", "3 real ;\n1 2 3\n", {"3 real ;", "1 2 3"}, {0, 9}},
      {"a byte-order mark", "\xEF\xBB\xBF" "3 real ;\r\n\xEF\xBB\xBF" "1\n", {"3 real ;", "\xEF\xBB\xBF" "1"}, {0, 13}},
      {"page breaks", "\f\f3 real ;\n1\f2\n\f\n", {"3 real ;", "1 2", ""}, {0, 11, 15}},
      {"the mark alone", "\xEF\xBB\xBF", {}, {}},
      {"the mark and a line end", "\xEF\xBB\xBF\n", {""}, {0}},
      {"empty", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t u = open(c.bytes);
    std::vector<std::string> lines;
    std::vector<int64_t> starts;
    TextLine line;
    int st = 0;
    while ((st = read_text_line(u, line)) == host::kIoOk) {
      lines.push_back(line.text);
      starts.push_back(line.start);
    }
    EXPECT_EQ(st, host::kIoEndOfFile);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(starts, c.starts);
    for (size_t k = 0; k < starts.size(); ++k) EXPECT_EQ(text_line_number(u, starts[k]), int64_t(k + 1));
    host::close_unit(u, true);
    std::string e;
    int32_t uu = u;
    WQUNIT("end", uu, e);
  }
}

// A file read from wherever its reader stands is judged from its start
// to its end once under its name, and read on from where the reader
// stood; read again from its start it is judged again.
TEST_F(TextFiles, JudgedOnceWhereverItsReaderStands) {
  const std::string text = "3 real ;\n1 2 3\n2 real ;\n4 5\n" + std::string(1, '\0') + "\n";
  const int32_t u = open(text);
  std::string line;
  ASSERT_EQ(host::read_line(u, line), 0);
  TextFileFault fault;
  ASSERT_EQ(judge_text_unit(u, fault), 0);
  EXPECT_EQ(fault.what, "holds a NUL byte in line 5, column 1");
  ASSERT_EQ(host::read_line(u, line), 0);
  EXPECT_EQ(line, "1 2 3");
  ASSERT_EQ(judge_text_unit(u, fault), 0);
  EXPECT_EQ(fault.what, "");
  ASSERT_EQ(host::read_line(u, line), 0);
  EXPECT_EQ(line, "2 real ;");
  ASSERT_EQ(host::rewind_unit(u), 0);
  ASSERT_EQ(judge_text_unit(u, fault), 0);
  EXPECT_EQ(fault.what, "holds a NUL byte in line 5, column 1");
  ASSERT_EQ(host::read_line(u, line), 0);
  EXPECT_EQ(line, "3 real ;");
  host::close_unit(u, true);
  // The same unit on another file: judged.
  const std::string other = tmp_.path() + "/other.txt";
  std::ofstream(other, std::ios::binary) << utf16(text, false, true);
  host::OpenOptions o;
  o.status = host::OpenStatus::old_file;
  o.form = host::Form::text;
  ASSERT_EQ(host::open_unit(u, other, o), 0);
  ASSERT_EQ(host::read_line(u, line), 0);
  ASSERT_EQ(judge_text_unit(u, fault), 0);
  EXPECT_EQ(fault.what, "is in UTF-16, two bytes a character");
  host::close_unit(u, true);
  std::string e;
  int32_t uu = u;
  WQUNIT("end", uu, e);
}

TEST(TextLines, MarkAndLeadingPageBreaksTakenOffOtherPageBreaksBlank) {
  struct Case {
    std::string line;
    bool first;
    std::string taken;
    bool page_break;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF" "bat", true, "bat", false},
      {"\xEF\xBB\xBF" "bat", false, "\xEF\xBB\xBF" "bat", false},
      {"\fbat", false, "bat", true},
      {"\xEF\xBB\xBF\f\fbat", true, "bat", true},
      {"\f", true, "", true},
      {"\f \f", false, "  ", true},
      {"a\fb\f", false, "a b ", true},
      {"bat", true, "bat", false},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(take_text_line(line, c.first), c.page_break) << c.line;
    EXPECT_EQ(line, c.taken);
  }
}

}  // namespace
}  // namespace novek
