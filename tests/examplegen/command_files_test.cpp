// Command files as editors save them, in whole runs of the example (3
// regions, 5 commodities): a byte-order mark, line ends of carriage return
// and line feed, page breaks and a carriage return alone inside a comment
// change nothing in the results; a file in UTF-16, with carriage returns
// alone as line ends, with bytes no text holds or without a statement is
// refused with one message naming it; a negative integer is refused as
// negative. Stored-input files likewise.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/tempdir.h"
#include "common/textforms.h"

namespace novek {
namespace {

using testing::TempDir;
using testing::file_bytes;
using testing::file_text;
using Ran = testing::CommandRun;
using testing::run_in;
using testing::with_line_ends;

Ran generate(const std::string& dir) {
  return run_in(dir, std::string(NOVEK_EXAMPLE_EXE) + " --regions 3 --commodities 5 --seed 1 --out .");
}

void put_text(const std::string& path, const std::string& text) {
  const std::vector<unsigned char> b(text.begin(), text.end());
  testing::put_bytes(path, b);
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

// A text input as an editor may save it.
struct SavedForm {
  const char* what;
  std::string text;
};

// Runs ARGS in DIR with the file NAME as it stands, then with each of FORMS
// in its place: every run ends with exit code 0 and no "%%", and writes
// OUTPUTS as the first did, but for their times.
void expect_same_results(const TempDir& dir, const std::string& name, const std::string& args,
                         const std::vector<SavedForm>& forms, const std::vector<std::string>& outputs) {
  const Ran plain = run_in(dir.path(), std::string(NOVEK_EXE) + " " + args);
  ASSERT_EQ(plain.rc, 0) << plain.out;
  std::vector<std::vector<unsigned char>> want;
  for (const std::string& f : outputs) {
    want.push_back(without_times(file_bytes(dir.file(f))));
    ASSERT_FALSE(want.back().empty()) << f;
  }
  for (const SavedForm& c : forms) {
    SCOPED_TRACE(c.what);
    for (const std::string& f : outputs) std::remove(dir.file(f).c_str());
    put_text(dir.file(name), c.text);
    const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " " + args);
    ASSERT_EQ(run.rc, 0) << run.out;
    EXPECT_EQ(run.out.find("%%"), std::string::npos) << run.out;
    for (size_t k = 0; k < outputs.size(); ++k)
      EXPECT_TRUE(without_times(file_bytes(dir.file(outputs[k]))) == want[k]) << outputs[k] << " differs";
  }
}

// The outputs of the example's Johansen run.
const std::vector<std::string> kJohansenOutputs = {"johansen-basedata.upd", "johansen-summary.har"};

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
  expect_same_results(dir, "saved.cmf", "-cmf saved.cmf", {
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + cmf},
      {"a byte-order mark and carriage return with line feed", "\xEF\xBB\xBF" + with_line_ends(cmf, "\r\n")},
      {"page breaks at the start and between lines", "\f" + with_line_ends(cmf, "\n\f")},
      // (The first line is a comment.)
      {"a carriage return alone inside the first comment",
       cmf.substr(0, cmf.find(' ', 2)) + "\r" + cmf.substr(cmf.find(' ', 2))},
  }, kJohansenOutputs);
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
  const std::string plain_text = "It must be plain text (ASCII or UTF-8), its lines ended by line feeds\n  or by carriage returns and line feeds.";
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

// The names of the files in DIR but for the temporary LOG files, which a
// run that ends with an error keeps as its log.
std::set<std::string> files_in(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (!(n.starts_with("wqx") && n.ends_with(".log"))) names.insert(n);
  }
  return names;
}

// The output of a run but for the notes of the files opened.
std::string without_opening_notes(const std::string& out) {
  std::string told;
  for (size_t at = 0; at < out.size();) {
    const size_t end = std::min(out.find('\n', at), out.size());
    const std::string line = out.substr(at, end - at);
    if (line.find("(Opened existing file") == std::string::npos) told += line + "\n";
    at = end + 1;
  }
  return told;
}

struct Damaged {
  const char* what;
  std::string bytes;
  std::string fault;  // the fault told, after the file's name
};

// Runs novek with ARGS in DIR, where NAME holds each damaged copy in turn:
// the run is refused with exit code 1, the file named and the fault told
// once in one " %% " message, never as an internal program error, no byte
// of the file's form (a NUL, a mark) raw on the terminal or in the LOG
// file LOG (when one is given), and no file is left behind.
void expect_refusals(const std::string& dir, const std::string& name, const std::string& args,
                     const std::vector<Damaged>& cases, const std::string& log = "") {
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.what);
    put_text(dir + "/" + name, c.bytes);
    const std::set<std::string> before = files_in(dir);
    const Ran run = run_in(dir, std::string(NOVEK_EXE) + " " + args);
    EXPECT_EQ(run.rc, 1) << run.out;
    EXPECT_EQ(count_of(without_opening_notes(run.out), "'" + dir + "/" + name + "'"), 1u) << run.out;
    EXPECT_EQ(count_of(run.out, c.fault), 1u) << c.fault << "\n" << run.out;
    EXPECT_EQ(count_of(run.out, " %% "), 1u) << run.out;
    EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << run.out;
    EXPECT_EQ(testing::raw_form_byte(run.out), "") << run.out;
    if (!log.empty()) {
      const std::string logged = file_text(dir + "/" + log);
      EXPECT_NE(logged.find(c.fault), std::string::npos) << logged;
      EXPECT_EQ(testing::raw_form_byte(logged), "") << logged;
    }
    EXPECT_EQ(files_in(dir), before) << run.out;
  }
}

std::string with_nul(const std::string& text, size_t at) { return text.substr(0, at) + '\0' + text.substr(at); }

TEST(CommandFilesAsSaved, DamagedOrEmptyFilesRefusedNamingThem) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path()).rc, 0);
  const std::string cmf = file_text(dir.file("novek.cmf"));
  ASSERT_EQ(cmf.substr(0, 2), "! ");
  const size_t second = cmf.find('\n') + 1;
  expect_refusals(
      dir.path(), "saved.cmf", "-cmf saved.cmf",
      {{"a NUL at the start", with_nul(cmf, 0), "holds a NUL byte in line 1, column 1."},
       {"a NUL in the first comment", with_nul(cmf, 5), "holds a NUL byte in line 1, column 6."},
       {"a line of NULs", cmf.substr(0, second) + std::string(6, '\0') + "\n" + cmf.substr(second),
        "holds a NUL byte in line 2, column 1."},
       {"binary bytes", cmf.substr(0, second) + "\x7f\x45\x4c\x46\x02\x01\x01" + std::string(1, '\0') + "\x03" +
            cmf.substr(second),
        "holds a NUL byte in line 2, column 8."},
       {"empty", "", "holds no statement."},
       {"blank", "\n  \n\t\n", "holds no statement."},
       {"comments alone", "! a run\n  ! of nothing\n", "holds no statement."}});
}

// A device node given as the Command file (made here, in the test's own
// directory) reads as an empty file.
TEST(CommandFilesAsSaved, DeviceNodeHoldsNoStatement) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path()).rc, 0);
  const std::string node = dir.file("node.cmf");
  if (::mknod(node.c_str(), S_IFCHR | 0644, ::makedev(1, 3)) != 0) GTEST_SKIP() << "no device node can be made here";
  const std::set<std::string> before = files_in(dir.path());
  const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf node.cmf");
  EXPECT_EQ(run.rc, 1) << run.out;
  EXPECT_EQ(count_of(without_opening_notes(run.out), "'" + node + "'"), 1u) << run.out;
  EXPECT_EQ(count_of(run.out, "holds no statement."), 1u) << run.out;
  EXPECT_EQ(run.out.find("Novek.axs"), std::string::npos) << run.out;
  EXPECT_EQ(files_in(dir.path()), before);
}

// The Stored-input file of the data-only run (its answers choose the
// Command file): as editors save it, the same results; damaged, cut short
// or empty, refused naming it.
TEST(StoredInputFilesAsSaved, SameResultsOrRefusedNamingThem) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path()).rc, 0);
  const std::string sti = "! the data-only run\ncmf\nnovek.cmf\n";
  put_text(dir.file("run.sti"), sti);
  expect_same_results(dir, "run.sti", "-sti run.sti", {
      {"a byte-order mark", "\xEF\xBB\xBF" + sti},
      {"a byte-order mark before the first answer", "\xEF\xBB\xBF" + sti.substr(sti.find('\n') + 1)},
      {"carriage return and line feed", with_line_ends(sti, "\r\n")},
      {"page breaks", "\f\n" + with_line_ends(sti, "\n\f\n")},
      {"a page break before an answer", "! the data-only run\n\fcmf\nnovek.cmf\n"},
      {"a carriage return alone inside the comment", "! the data-only\rrun\ncmf\nnovek.cmf\n"},
  }, {"summary.har"});
  std::remove(dir.file("summary.har").c_str());
  std::remove(dir.file("novek.log").c_str());
  std::remove(dir.file("novek.dis").c_str());
  std::string utf16 = "\xFF\xFE";
  for (const char c : sti) {
    utf16 += c;
    utf16 += '\0';
  }
  const std::string ends = "ends before the run has all the answers it asks for.";
  expect_refusals(
      dir.path(), "run.sti", "-sti run.sti",
      {{"UTF-16", utf16, "is in UTF-16, two bytes a character."},
       {"UTF-32", testing::as_utf32(sti, false, true), "is in UTF-32, four bytes a character."},
       {"a NUL at the start", with_nul(sti, 0), "holds a NUL byte in line 1, column 1."},
       {"a line of NULs", "! the data-only run\n" + std::string(4, '\0') + "\ncmf\nnovek.cmf\n",
        "holds a NUL byte in line 2, column 1."},
       {"binary bytes", "! the data-only run\n\x1f\x8b\x08" + std::string(1, '\0') + "\x01" "cmf\nnovek.cmf\n",
        "holds a NUL byte in line 2, column 4."},
       {"carriage returns alone", with_line_ends(sti, "\r"), "has carriage returns alone as line ends."},
       {"empty", "", ends},
       {"the mark alone", "\xEF\xBB\xBF", ends},
       {"comments alone", "! nothing\n", ends},
       {"cut short", "! the data-only run\ncmf\n", ends}});
}

// A line longer than its reader takes, however long, of the Command file
// or of the Stored-input file: refused, told by its number and the file's
// name.
TEST(TextInputsAsSaved, OverLongLinesToldByTheirNumberAndTheFile) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path()).rc, 0);
  const std::string cmf = file_text(dir.file("novek.cmf"));
  ASSERT_EQ(cmf.back(), '\n');
  const auto lines = static_cast<int>(std::count(cmf.begin(), cmf.end(), '\n'));
  const std::string too_long = " %% This line of the Command file is too long.";
  expect_refusals(
      dir.path(), "saved.cmf", "-cmf saved.cmf",
      {{"121 columns", cmf + "exogenous " + std::string(111, 'v') + "\n;\n",
        "(It is line " + std::to_string(lines + 1) + " of the Command file"},
       {"5,000 columns", cmf.substr(0, cmf.find('\n') + 1) + std::string(5000, 'x') + "\n" + cmf.substr(cmf.find('\n') + 1),
        "(It is line 2 of the Command file"}});
  const std::string longer = "(It is line ";
  expect_refusals(
      dir.path(), "run.sti", "-sti run.sti",
      {{"81 columns", "! the data-only run\ncmf\n" + std::string(81, 'n') + "\n", longer + "3 of the Stored-input file"},
       {"5,000 columns", "! the data-only run\n! its answers\n" + std::string(5000, 'c') + "\nnovek.cmf\n",
        longer + "3 of the Stored-input file"}});
}

}  // namespace
}  // namespace novek

namespace novek {
namespace {

// The Johansen run with the shock of aoreg read from a text shock file, as
// editors save it: a byte-order mark, carriage returns before the line
// feeds and page breaks give the same results as the plain file; a file in
// UTF-16 or UTF-32, with carriage returns alone as line ends, holding a NUL
// or with a line longer than the reader takes is refused naming it, with
// nothing of its bytes raw on the terminal or in the LOG file.
TEST(TextShockFilesAsSaved, SameResultsOrRefusedNamingThem) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path()).rc, 0);
  std::string cmf = file_text(dir.file("johansen.cmf"));
  const std::string shock = "shock aoreg = uniform 1 ;";
  const size_t at = cmf.find(shock);
  ASSERT_NE(at, std::string::npos);
  cmf.replace(at, shock.size(), "shock aoreg = file shk.txt ;");
  put_text(dir.file("run.cmf"), cmf);
  // (3 regions)
  const std::string shk = "! the shock of aoreg\n3 real ;\n1 0.5 1.5\n";
  put_text(dir.file("shk.txt"), shk);
  const std::string args = "-cmf run.cmf -log run.log";
  expect_same_results(dir, "shk.txt", args, {
      {"a byte-order mark", "\xEF\xBB\xBF" + shk},
      {"a byte-order mark before the statement", "\xEF\xBB\xBF" + shk.substr(shk.find('\n') + 1)},
      {"carriage returns and line feeds", with_line_ends("\xEF\xBB\xBF" + shk, "\r\n")},
      {"page breaks", "\f" + with_line_ends(shk, "\n\f")},
      {"page breaks before the statement and the values", "\f3 real ;\n\f1\f0.5 1.5\n"},
  }, kJohansenOutputs);
  const std::string body = shk.substr(shk.find('\n') + 1);
  expect_refusals(
      dir.path(), "shk.txt", args,
      {{"carriage returns alone", with_line_ends(shk, "\r"), "has carriage returns alone as line ends."},
       {"UTF-16, little end first", testing::as_utf16(shk, false, true), "is in UTF-16, two bytes a character."},
       {"UTF-16, big end first", testing::as_utf16(shk, true, true), "is in UTF-16, two bytes a character."},
       {"UTF-32", testing::as_utf32(shk, false, true), "is in UTF-32, four bytes a character."},
       {"a NUL", "3 real ;\n1 0.5" + std::string(1, '\0') + " 1.5\n", "holds a NUL byte in line 2, column 6."},
       {"a long statement line", std::string(600, ' ') + body, "(It is line 1 of the file.)"},
       {"a long line of values", "3 real ;\n" + std::string(600, ' ') + "1 0.5 1.5\n",
        "(It is line 2 of the file.)"}},
      "run.log");
}

}  // namespace
}  // namespace novek
