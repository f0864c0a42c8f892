// Messages to units and to the LOG file: widths of the unit manager, the
// width checks of the line writer and failed writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/filelimit.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/logfiles.h"
#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

namespace fs = std::filesystem;
using testing_support::StdoutCapture;
using Lines = std::vector<std::string>;

class UnitMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::start_terminal_only();
    char tmpl[] = "/tmp/novek-log-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::string e;
    int32_t dummy = 0;
    WQUNIT("begin", dummy, e);
    ASSERT_EQ(e, "");
  }
  void TearDown() override {
    host::close_all_units();
    fs::remove_all(dir_);
  }

  // A unit of the pool with a new text file of the given width.
  int32_t open_unit(const std::string& name, int width) {
    std::string e;
    int32_t u = 0;
    WQUNIT("new", u, e);
    int32_t v = u;
    WQUNIT("w" + std::to_string(width), v, e);
    EXPECT_EQ(e, "");
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    EXPECT_EQ(host::open_unit(u, (fs::path(dir_) / name).string(), o), 0);
    return u;
  }

  Lines file_lines(const std::string& name) {
    host::flush_unit(1);
    for (int u = 1; u <= 92; ++u) host::flush_unit(u);
    Lines out;
    std::ifstream in(fs::path(dir_) / name);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  std::string dir_;
};

TEST_F(UnitMessages, BothDestinationsAreFormattedToTheirOwnWidth) {
  const int32_t u = open_unit("wide.txt", 132);
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i % 10) + " ";  // 180 characters
  std::string e;
  StdoutCapture cap;
  WQTOG('b', u, words, "%i %i", "\\x", " ", " ", " ", 7, 8, 0.0f, 0.0f, e);
  const Lines term = cap.lines();
  EXPECT_EQ(e, "");
  const Lines file = file_lines("wide.txt");
  ASSERT_EQ(term.size(), 3u);
  for (const std::string& l : term) {
    EXPECT_LE(l.size(), 80u);
    EXPECT_EQ(l[0], ' ');
  }
  EXPECT_EQ(term[0], " " + words.substr(0, 77));
  ASSERT_EQ(file.size(), 2u);
  EXPECT_EQ(file[0], words.substr(0, 131));
  EXPECT_EQ(file[1], words.substr(132) + "7 8") << "the unit uses INT1 and INT2 again";
}

TEST_F(UnitMessages, LogModeBothWritesTheTerminalLinesToTheLogFile) {
  const int32_t u = open_unit("run.log", 80);
  std::string e;
  WQSLOG(1, u, 'b', e);
  StdoutCapture cap;
  WQTO("\\n hello %t", e);
  WQTO1(" value %i", " ", -3, e);
  const Lines term = cap.lines();
  EXPECT_EQ(e, "");
  EXPECT_EQ(term, (Lines{"  ", "  hello", "  value -3"}));
  EXPECT_EQ(file_lines("run.log"), term);

  WQSLOG(1, u, 'l', e);
  StdoutCapture cap2;
  WQTO("only logged", e);
  EXPECT_EQ(cap2.text(), "");
  EXPECT_EQ(file_lines("run.log").back(), " only logged");
  WQSLOG(0, 0, 'n', e);
}

// A line for the terminal, a message with a text put in (a name read from
// a damaged file, say) or a line written as it stands (a file's name after
// a caption), shows its control bytes escaped on the terminal and in the
// LOG file: the bell, the escape of a terminal sequence, a carriage return,
// a zero byte and the delete byte. The tabulator is escaped in a text put
// in and stays in a line written as it stands. Another file of the run,
// such as a Display file with its form feeds, gets the bytes as they are.
TEST_F(UnitMessages, ControlBytesOfTextsAreEscapedForTheTerminalAndTheLog) {
  const int32_t log = open_unit("run.log", 80);
  const int32_t other = open_unit("other.txt", 80);
  const std::string name("a\x07" "b\x1b[2Jc\rd\te", 12);
  const std::string more("\x7f\x00z", 3);
  const std::string put_in = R"('a\x07b\x1b[2Jc\x0dd\x09e|\x7f\x00z')";
  const std::string shown = R"('a\x07b\x1b[2Jc\x0dd)" "\t" R"(e|\x7f\x00z')";
  std::string e;
  WQSLOG(1, log, 'b', e);
  StdoutCapture cap;
  WQTO2("'%t|%s'", "\\x", name, more, 0, 0, e);
  WQTOWE('t', 0, 'x', "'" + name + "|" + more + "'");
  WQTOW('t', 0, 'a', "'" + name + "|" + more + "'", e);
  const Lines term = cap.lines();
  WQSLOG(0, 0, 'n', e);
  WQTOG('f', other, "'%t|%s'\\f", "\\x", "\\x", name, more, " ", 0, 0, 0.0f, 0.0f, e);
  WQTOWE('f', other, 'a', name);
  EXPECT_EQ(e, "");
  EXPECT_EQ(term, (Lines{" " + put_in, " " + shown, shown}));
  EXPECT_EQ(file_lines("run.log"), term);
  EXPECT_EQ(file_lines("other.txt"), (Lines{"'" + name + "|" + more + "'", "\f", name}));
}

// A file name holding each kind of byte that could break a line, forge one
// or act on a terminal, put into a message: on the terminal and in the LOG
// file every such byte is "\x" and two hexadecimal digits, valid UTF-8 is
// as it stands, and the name takes one line (no raw new line or carriage
// return starts another).
TEST_F(UnitMessages, NamesShowEveryByteThatCouldForgeALineEscaped) {
  struct Case {
    const char* what;
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"new line", "a\nb", R"(a\x0ab)"},
      {"carriage return", "a\rb", R"(a\x0db)"},
      {"tabulator", "a\tb", R"(a\x09b)"},
      {"a line of its own", "x\n %% Done.", R"(x\x0a %% Done.)"},
      {"C1 CSI byte", "a\x9b" "2Jb", R"(a\x9b2Jb)"},
      {"C1 CSI in UTF-8", "a\xc2\x9b" "2Jb", R"(a\xc2\x9b2Jb)"},
      {"bytes FF FE", "a\xff\xfe" "b", R"(a\xff\xfeb)"},
      {"cut sequence", "a\xe2\x82" "b", R"(a\xe2\x82b)"},
      {"overlong slash", "a\xc0\xaf" "b", R"(a\xc0\xafb)"},
      {"surrogate", "a\xed\xa0\x80" "b", R"(a\xed\xa0\x80b)"},
      {"beyond U+10FFFF", "a\xf4\x90\x80\x80" "b", R"(a\xf4\x90\x80\x80b)"},
      {"valid UTF-8", "r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0", "r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0"},
  };
  const int32_t log = open_unit("run.log", 200);
  std::string e;
  WQSLOG(1, log, 'b', e);
  Lines expected;
  StdoutCapture cap;
  for (const Case& c : cases) {
    WQTO1("  (Opened new file '%t'.)", c.name, 0, e);
    WQTOWE('t', 0, 'x', "(Specified file is " + shown_text(c.name));
    expected.push_back("   (Opened new file '" + c.shown + "'.)");
    expected.push_back(" (Specified file is " + c.shown);
  }
  const Lines term = cap.lines();
  WQSLOG(0, 0, 'n', e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(term, expected);
  EXPECT_EQ(file_lines("run.log"), expected);
  for (size_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(shown_text(cases[k].name), cases[k].shown) << cases[k].what;
}

// A line longer than the terminal's is cut, and a line of the temporary log
// copied into the LOG file is cut at 100 bytes; neither cut ever splits the
// escape of a byte or a character of several bytes, which go whole to the
// rest.
TEST_F(UnitMessages, CutsNeverSplitAnEscapeOrACharacter) {
  std::string escapes = "L";
  for (int k = 0; k < 40; ++k) escapes += "\\x01";
  const std::string euro = "\xe2\x82\xac";
  struct Case {
    std::string line;
    size_t kept;
  };
  const Case cases[] = {
      {escapes, 97},                                // "\x01" at 97..100 goes whole
      {"LLL" + escapes.substr(1), 99},              // the one at 99..102 goes whole
      {std::string(99, 'a') + euro + "b", 99},      // the euro sign at 99..101
      {std::string(98, 'a') + euro + "b", 98},      // at 98..100
      {std::string(97, 'a') + euro + "b", 100},     // at 97..99: the cut falls after it
      {std::string(120, 'a'), 100},                 // a plain line
      {std::string(60, 'a'), 60},                   // short enough
  };
  for (const Case& c : cases) EXPECT_EQ(cut_log_line(c.line, 100), c.line.substr(0, c.kept)) << c.line;

  // A name of 50 bell bytes is 200 bytes shown: the terminal's lines of 79
  // take whole escapes only.
  std::string e;
  StdoutCapture cap;
  WQTO1("'%t'", std::string(50, '\x07'), 0, e);
  const Lines term = cap.lines();
  EXPECT_EQ(e, "");
  ASSERT_GE(term.size(), 3u);
  std::string all;
  for (const std::string& l : term) {
    EXPECT_LE(l.size(), 80u) << l;
    std::string body = l.substr(1);
    all += body;
    std::erase(body, '\'');
    EXPECT_EQ(body.size() % 4, 0u) << l;
    for (size_t k = 0; k < body.size(); k += 4) EXPECT_EQ(body.substr(k, 4), "\\x07") << l;
  }
  std::string want = "'";
  for (int k = 0; k < 50; ++k) want += "\\x07";
  EXPECT_EQ(all, want + "'");
}

TEST_F(UnitMessages, LineWriterChecksTheUnitWidth) {
  const int32_t u = open_unit("narrow.txt", 80);
  struct Case {
    char space;
    std::size_t length;
    const char* error;
  };
  const Case cases[] = {{'a', 90, "E - Character string too long"},
                        {'a', 80, ""},
                        {'x', 80, "E - Character string too long"},
                        {'x', 79, ""}};
  for (const Case& c : cases) {
    std::string e;
    StdoutCapture cap;
    WQTOW('f', u, c.space, std::string(c.length, 'q') + "   ", e);
    const std::string out = cap.text();
    EXPECT_EQ(e, c.error) << c.space << c.length;
    if (*c.error) {
      EXPECT_NE(out.find("A fatal error"), std::string::npos);
      EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: WQTOW )"), std::string::npos);
    }
  }
  EXPECT_EQ(file_lines("narrow.txt"), (Lines{std::string(80, 'q'), " " + std::string(79, 'q')}));

  std::string e;
  int32_t v = u;
  WQUNIT("w1", v, e);
  StdoutCapture cap;
  WQTOW('f', u, 'a', "x", e);
  cap.text();
  EXPECT_EQ(e, "E - Output line length too short");
}

// A line a unit cannot take is reported with the status, the system's
// reason and the file on the unit; the guess "Is the disk full?" comes
// only with the status that means no room (a node of the full device, the
// test's own), not with the limit on a file's size (of a forked child) or
// a unit with no file.
TEST_F(UnitMessages, FailedWriteIsReported) {
  const std::string full = (fs::path(dir_) / "full").string();
  const bool device = ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  const struct {
    const char* what;
    const char* file;  // none: no file on the unit
    int status;
    rlim_t limit;  // 0: none
  } cases[] = {{"no file", nullptr, host::kIoNotConnected, 0},
               {"file-size limit", "big.log", EFBIG, 2},
               {"full device", "full", ENOSPC, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.status == ENOSPC && !device) {
      std::printf("(no device node may be made here: the full device is not tried)\n");
      continue;
    }
    const std::string name = c.file ? (fs::path(dir_) / c.file).string() : std::string();
    struct rlimit now {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &now), 0);
    const std::string out = novek::testing::output_under_file_limit(c.limit ? c.limit : now.rlim_cur, [&] {
      std::string e;
      int32_t u = 0;
      WQUNIT("new", u, e);
      if (c.file) {
        host::OpenOptions o;
        o.status = host::OpenStatus::unknown;
        o.in_place = true;  // each line written out at once
        if (host::open_unit(u, name, o) != 0) std::printf("NOT OPENED\n");
        host::write_line(u, "x");  // within the limit
      }
      WQTOW('f', u, 'a', "lost", e);
      std::printf("RESULT %s|%d\n", e.c_str(), u);
    });
    const size_t result = out.find("RESULT ");
    ASSERT_NE(result, std::string::npos) << out;
    const std::string said = "RESULT E-WRITE ERROR in WQTOW |";
    ASSERT_EQ(out.substr(result, said.size()), said) << out;
    const size_t from = result + said.size();
    const std::string unit = out.substr(from, out.find('\n', from) - from);
    const std::string head = "   ** ERROR during write to unit number " + right_justified(std::stoi(unit), 12) + "\n";
    const std::string iostat = "      (IOSTAT value is " + std::to_string(c.status) + ".)\n";
    EXPECT_NE(out.find(c.status == ENOSPC ? head + "  \n  ?? Is the disk full?\n" + iostat : head + iostat),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Is the disk full?") != std::string::npos, c.status == ENOSPC) << out;
    if (c.file) {
      EXPECT_NE(out.find(std::strerror(c.status)), std::string::npos) << out;
      EXPECT_NE(out.find("  (The file on unit number " + unit + " is\n     '" + name + "'.)\n"), std::string::npos)
          << out;
    } else {
      EXPECT_EQ(out.find("(The file on unit"), std::string::npos) << out;
    }
    EXPECT_NE(out.find("   (E-WRITE ERROR in WQTOW)"), std::string::npos) << out;
  }
}

TEST_F(UnitMessages, WidthOfAUnitOutsideThePool) {
  std::string e;
  int32_t w = 0;
  StdoutCapture cap;
  WQWIDE(5, w, e);
  const std::string out = cap.text();
  EXPECT_EQ(e, "E - LUNIT does not exist");
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: WQWIDE)"), std::string::npos);
}

}  // namespace
}  // namespace novek
