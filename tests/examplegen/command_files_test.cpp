// Command files as editors save them, in whole runs of the example (3
// regions, 5 commodities): a byte-order mark, line ends of carriage return
// and line feed, and page breaks change nothing in the results; a file in
// UTF-16 or with carriage returns alone as line ends is refused with one
// message naming it; a negative integer is refused as negative.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/tempdir.h"

namespace novek {
namespace {

using testing::TempDir;
using testing::file_bytes;
using testing::file_text;
using Ran = testing::CommandRun;
using testing::run_in;

Ran generate(const std::string& dir) {
  return run_in(dir, std::string(NOVEK_EXAMPLE_EXE) + " --regions 3 --commodities 5 --seed 1 --out .");
}

void put_text(const std::string& path, const std::string& text) {
  const std::vector<unsigned char> b(text.begin(), text.end());
  testing::put_bytes(path, b);
}

// Every line end of TEXT written as END.
std::string with_line_ends(const std::string& text, const std::string& end) {
  std::string out;
  for (const char c : text) {
    if (c == '\n')
      out += end;
    else
      out += c;
  }
  return out;
}

// The bytes of a file with the times of day the run wrote into it (as
// "at 00:01:18 on 29-DEC-2026") blanked.
std::vector<unsigned char> without_times(std::vector<unsigned char> b) {
  const std::string pattern = "at 99:99:99 on 99-AAA-9999";
  for (size_t i = 0; i + pattern.size() <= b.size(); ++i) {
    bool match = true;
    for (size_t k = 0; k < pattern.size() && match; ++k) {
      const unsigned char c = b[i + k], p = static_cast<unsigned char>(pattern[k]);
      match = p == '9' ? (c >= '0' && c <= '9') : p == 'A' ? (c >= 'A' && c <= 'Z') : c == p;
    }
    if (match) std::fill(b.begin() + long(i), b.begin() + long(i + pattern.size()), ' ');
  }
  return b;
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The Johansen run's updated data and summary, from its Command file as
// written and as an editor may save it: the same bytes but for the time of
// the run. (The Solution file keeps a copy of the Command file's lines as
// they stand in the file.)
TEST(CommandFilesAsSaved, MarkLineEndsAndPageBreaksGiveTheSameResults) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path()).rc, 0);
  // (under one name: the history of the updated data names the Command
  // file)
  const std::string cmf = file_text(dir.file("johansen.cmf"));
  ASSERT_NE(cmf.find("\n"), std::string::npos);
  put_text(dir.file("saved.cmf"), cmf);
  const Ran plain = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf saved.cmf");
  ASSERT_EQ(plain.rc, 0) << plain.out;
  const char* outputs[] = {"johansen-basedata.upd", "johansen-summary.har"};
  std::vector<std::vector<unsigned char>> want;
  for (const char* f : outputs) {
    want.push_back(without_times(file_bytes(dir.file(f))));
    ASSERT_FALSE(want.back().empty()) << f;
  }

  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + cmf},
      {"a byte-order mark and carriage return with line feed", "\xEF\xBB\xBF" + with_line_ends(cmf, "\r\n")},
      {"page breaks at the start and between lines", "\f" + with_line_ends(cmf, "\n\f")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* f : outputs) std::remove(dir.file(f).c_str());
    put_text(dir.file("saved.cmf"), c.text);
    const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf saved.cmf");
    ASSERT_EQ(run.rc, 0) << run.out;
    EXPECT_EQ(run.out.find("%%"), std::string::npos) << run.out;
    for (size_t k = 0; k < std::size(outputs); ++k)
      EXPECT_TRUE(without_times(file_bytes(dir.file(outputs[k]))) == want[k]) << outputs[k] << " differs";
  }
}

// Files that are no lines of text, and negative integers: refused with the
// message, nothing else reported about the file, and no output written.
TEST(CommandFilesAsSaved, RefusalsSayWhatIsWrong) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path()).rc, 0);
  const std::string cmf = file_text(dir.file("novek.cmf"));
  std::string utf16 = "\xFF\xFE";
  for (const char c : cmf) {
    utf16 += c;
    utf16 += '\0';
  }
  const std::string plain_text = "It must be plain text (ASCII or UTF-8), its lines ended by line feeds.";
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;  // each in the output
  };
  const Case cases[] = {
      {"UTF-16", utf16, {" %% The Command file", "saved.cmf'\n  is in UTF-16, two bytes a character.", plain_text}},
      {"carriage returns alone", with_line_ends(cmf, "\r"),
       {" %% The Command file", "saved.cmf'\n  has carriage returns alone as line ends.", plain_text}},
      {"display width", cmf + "display width = -5 ;\n",
       {"The integer after \"display width =\" must be positive, not -5."}},
      {"display decimals", cmf + "display decimals = -3 ;\n",
       {"The integer after \"display decimals =\" must be positive, not -3."}},
      {"start with MMNZ", cmf + "start with MMNZ = -5 ;\n",
       {"The integer after \"start with MMNZ =\" must be positive, not -5."}},
      // (a Gragg run with automatic accuracy reads the number)
      {"subintervals", file_text(dir.file("gragg.cmf")) + "subintervals = -1 ;\n",
       {"The integer after \"subintervals =\" must be positive, not -1."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_text(dir.file("saved.cmf"), c.text);
    std::remove(dir.file("novek.dis").c_str());
    const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf saved.cmf");
    EXPECT_EQ(run.rc, 1) << run.out;
    for (const std::string& l : c.lines) EXPECT_NE(run.out.find(l), std::string::npos) << l << "\n" << run.out;
    EXPECT_EQ(run.out.find("Expected integer after"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Unknown keyword"), std::string::npos) << run.out;
    EXPECT_EQ(count_of(run.out, " %% "), 1u) << run.out;
  }
}

}  // namespace
}  // namespace novek
