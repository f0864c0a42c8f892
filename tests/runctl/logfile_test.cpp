// Messages to units and to the LOG file: widths of the unit manager, the
// width checks of the line writer and failed writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/units.h"
#include "host/hostfile.h"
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
// a zero byte and the delete byte; the tabulator (and a new line) stays.
// Another file of the run, such as a Display file with its form feeds, gets
// the bytes as they are.
TEST_F(UnitMessages, ControlBytesOfTextsAreEscapedForTheTerminalAndTheLog) {
  const int32_t log = open_unit("run.log", 80);
  const int32_t other = open_unit("other.txt", 80);
  const std::string name("a\x07" "b\x1b[2Jc\rd\te", 12);
  const std::string more("\x7f\x00z", 3);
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
  EXPECT_EQ(term, (Lines{" " + shown, " " + shown, shown}));
  EXPECT_EQ(file_lines("run.log"), term);
  EXPECT_EQ(file_lines("other.txt"), (Lines{"'" + name + "|" + more + "'", "\f", name}));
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

TEST_F(UnitMessages, FailedWriteIsReported) {
  std::string e;
  int32_t u = 0;
  WQUNIT("new", u, e);  // a unit of the pool with no file connected
  StdoutCapture cap;
  WQTOW('f', u, 'a', "lost", e);
  const Lines l = cap.lines();
  EXPECT_EQ(e, "E-WRITE ERROR in WQTOW ");
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[0], "   ** ERROR during write to unit number " + right_justified(u, 12));
  EXPECT_EQ(l[1], "  ");
  EXPECT_EQ(l[2], "  ?? Is the disk full?");
  EXPECT_EQ(l[3].substr(0, 27), "      (IOSTAT value is     ");
  EXPECT_EQ(l.back(), "   (E-WRITE ERROR in WQTOW)");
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
