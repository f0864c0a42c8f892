// The first lines of the run's records (the LOG file, the Report file, the
// Stored-input file) as their writers write them: the opening of a name for
// such a record replaces a file that begins so, and refuses it, leaving it
// as it was, once any one of those lines is changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/openseq.h"
#include "files/support.h"
#include "runctl/logfiles.h"
#include "runctl/runcontrol.h"

namespace novek {
namespace {

using testing::Capture;
using testing::file_bytes;
using testing::FilesTest;
using testing::is_err;
using testing::put_bytes;

class RunRecordHeads : public FilesTest {
 protected:
  void TearDown() override {
    WQSRPT(0, 0);
    FilesTest::TearDown();
  }

  int32_t take_unit() {
    std::string e;
    int32_t u = 0;
    WQUNIT("new", u, e);
    return u;
  }

  // Opens NAME as a run record; true when it was opened (an earlier file
  // there replaced), with what the opening said in SAID.
  bool open_record(int32_t u, const std::string& name, std::string& said) {
    std::string e;
    int32_t reclout = 0, opened = 0;
    Capture cap;
    OPSEQ(u, name, "nwk", "formatted", 0, reclout, opened, e);
    said = cap.text();
    EXPECT_FALSE(is_err(e)) << e;
    return opened == 1;
  }

  // The lines WRITE writes into a new run record.
  std::vector<std::string> written(const std::string& name, const std::function<void(int32_t, std::string&)>& write) {
    const int32_t u = take_unit();
    std::string said, e;
    EXPECT_TRUE(open_record(u, name, said)) << said;
    write(u, e);
    EXPECT_FALSE(is_err(e)) << e;
    CLFILE(u, "keep", e);
    const std::vector<unsigned char> b = file_bytes(name);
    std::vector<std::string> lines;
    std::string line;
    for (const unsigned char c : b) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += static_cast<char>(c);
      }
    }
    EXPECT_TRUE(line.empty()) << "a line without its end";
    return lines;
  }

  // Puts LINES under NAME and opens it as a run record: whether it was
  // replaced (left empty), and, when it was not, that it is as it was.
  bool replaced(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    const std::vector<unsigned char> before(text.begin(), text.end());
    put_bytes(name, before);
    const int32_t u = take_unit();
    std::string said;
    if (open_record(u, name, said)) {
      std::string e;
      CLFILE(u, "keep", e);
      EXPECT_TRUE(file_bytes(name).empty());
      return true;
    }
    EXPECT_NE(said.find("is no log or report of this program: it is not replaced."), std::string::npos) << said;
    EXPECT_EQ(file_bytes(name), before);
    return false;
  }
};

// A change of one line: the line K of the head made TEXT, or, with REMOVE,
// taken out.
struct Change {
  const char* what;
  size_t line;
  std::string text;
  bool remove = false;
};

void check_changes(const std::vector<std::string>& head, const std::vector<Change>& changes,
                   const std::function<bool(const std::vector<std::string>&)>& replaced) {
  EXPECT_TRUE(replaced(head));
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    ASSERT_LT(c.line, head.size());
    std::vector<std::string> lines = head;
    if (c.remove) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(c.line));
    } else {
      ASSERT_NE(lines[c.line], c.text);
      lines[c.line] = c.text;
    }
    EXPECT_FALSE(replaced(lines));
  }
}

TEST_F(RunRecordHeads, ALogHeadAsWrittenAndNoOtherIsReplaced) {
  const std::string name = dir.file("run.log");
  const std::vector<std::string> head =
      written(name, [](int32_t u, std::string& e) { write_log_header(u, "<NOVEK TEST PROGRAM>", e); });
  ASSERT_GE(head.size(), 5u);
  // The head as the program writes it, its time in the place of the clock's.
  ASSERT_EQ(head[1].size(), 76u) << head[1];
  const std::string created = head[1].substr(35, 26);
  EXPECT_EQ(head[1], " This Vantrel log file was created " + created + " by the program");
  EXPECT_EQ(head[2], "  <NOVEK TEST PROGRAM>");
  EXPECT_EQ(head[3], " which accesses some of the routines in the Vantrel software release");
  const std::string release = head[4];
  std::string time_changed = head[1];
  time_changed[38] = 'x';
  check_changes(head,
                {{"two blanks on the first line", 0, "  "},
                 {"text on the first line", 0, "run.log"},
                 {"created line worded otherwise", 1, " This Vantrel log was created " + created + " by the program"},
                 {"created line without its time", 1, " This Vantrel log file was created by the program"},
                 {"created line with a letter in its time", 1, time_changed},
                 {"created line ended otherwise", 1, " This Vantrel log file was created " + created + " by me"},
                 {"created line taken out", 1, "", true},
                 {"program missing", 2, "  "},
                 {"program indented further", 2, "   <NOVEK TEST PROGRAM>"},
                 {"program with a blank after it", 2, "  <NOVEK TEST PROGRAM> "},
                 {"release line worded otherwise", 3, " which uses some of the routines in the Vantrel software release"},
                 {"release line with more", 3, head[3] + "s"},
                 {"release line taken out", 3, "", true},
                 {"release missing", 4, "  "},
                 {"release not indented", 4, release.substr(1)},
                 {"release taken out", 4, "", true}},
                [&](const std::vector<std::string>& lines) { return replaced(name, lines); });
  // The temporary log holds its blank line as one blank, the LOG file's
  // copy of it empty: both are the program's.
  EXPECT_EQ(head[0], " ");
  std::vector<std::string> copied = head;
  copied[0] = "";
  EXPECT_TRUE(replaced(name, copied));
  // Its five lines alone are the whole head; cut inside them, it is none.
  EXPECT_TRUE(replaced(name, std::vector<std::string>(head.begin(), head.begin() + 5)));
  EXPECT_FALSE(replaced(name, std::vector<std::string>(head.begin(), head.begin() + 4)));
}

TEST_F(RunRecordHeads, AReportHeadAsWrittenAndNoOtherIsReplaced) {
  const std::string name = dir.file("run.rpt");
  WQSPVI(20000);  // a program version, so that the head has its line
  const std::vector<std::string> head = written(name, [](int32_t u, std::string& e) { write_report_head(u, e); });
  ASSERT_EQ(head.size(), 4u);
  EXPECT_EQ(head[0], "[Result]");
  EXPECT_EQ(head[1].rfind("WQVer Large = ", 0), 0u) << head[1];
  EXPECT_EQ(head[2], "PRVer Integer = 20000");
  const size_t last = head.size() - 1;
  EXPECT_EQ(head[last].rfind("Kestrel compiler = ", 0), 0u) << head[last];
  std::vector<Change> changes = {{"first line worded otherwise", 0, "[Results]"},
                                 {"build line worded otherwise", last, "Kestrel build = " + head[last].substr(19)},
                                 {"build line with more", last, head[last] + " and more"},
                                 {"build line without its kind", last, "Kestrel compiler = "},
                                 {"build line taken out", last, "", true}};
  for (size_t k = 1; k < last; ++k) {
    changes.push_back({"number line with a letter", k, head[k] + "x"});
    changes.push_back({"number line without its number", k, head[k].substr(0, head[k].find('=') + 2)});
  }
  check_changes(head, changes, [&](const std::vector<std::string>& lines) { return replaced(name, lines); });
}

TEST_F(RunRecordHeads, AStoredInputHeadAsWrittenAndNoOtherIsReplaced) {
  const std::string name = dir.file("run.sti");
  const std::vector<std::string> head =
      written(name, [](int32_t u, std::string& e) { write_stored_input_head(u, e); });
  ASSERT_EQ(head, (std::vector<std::string>{"bat  !  This runs the program in \"batch\" mode"}));
  check_changes(head,
                {{"worded otherwise", 0, "bat  !  This runs the program in batch mode"},
                 {"with more", 0, head[0] + " by hand"},
                 {"the command alone", 0, "bat"}},
                [&](const std::vector<std::string>& lines) { return replaced(name, lines); });
}

}  // namespace
}  // namespace novek
