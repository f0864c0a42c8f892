// The faults of text files read as lines (the Command file, the
// Stored-input file), judged from small fixtures of bytes: files as editors
// save them pass, UTF-16, carriage returns alone as line ends and a NUL,
// which no text holds, are each told once, with where a stray NUL stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "common/tempdir.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/runctl.h"
#include "runctl/textfile.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

std::string utf16(const std::string& text, bool big_endian, bool mark) {
  std::string out;
  if (mark) out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : text) {
    if (big_endian) out += '\0';
    out += c;
    if (!big_endian) out += '\0';
  }
  return out;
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
                     "  It must be plain text (ASCII or UTF-8), its lines ended by line feeds."),
            std::string::npos)
      << out;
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
