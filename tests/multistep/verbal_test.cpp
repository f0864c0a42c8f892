// The verbal description: the Command-file statement cut into lines, the
// terminal dialogue, and the method and Command-file lines appended.
#include <fstream>
#include <string>
#include <vector>

#include "msframe.h"
#include "multistep/verbal.h"
#include "runctl/runcontrol.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::is_err;

// Checks how the description lines are built from a Command-file statement or from terminal
// answers, and how the method and file name lines are added after them. PDVDCF and VBDSC leave
// their result in the global VERBAL_DESCRIPTION, which lines() reads back, while VBDSCE is called
// on a local description to test its capacity. The character defined here separates the lines
// inside one statement. The Command-file name and flag are global too, so the fixture resets them
// after each test.
const std::string kMark(1, '\x01');

class Verbal : public mstest::MsTest {
 protected:
  // Without this reset, a name and flag set by one test would still be there for the next. The
  // terminal test expects no Command-file line at all.
  void TearDown() override {
    set_command_file_name("");
    WQSCMF(0);
    mstest::MsTest::TearDown();
  }
  // A Command-file store holding the statements as the reader stores them.
  static Wqcm store_of(const std::vector<std::string>& stmts) {
    Wqcm cm;
    std::string all;
    for (const auto& s : stmts) all += s;
    cm.CMCH.take(static_cast<int64_t>(all.size()));
    std::copy(all.begin(), all.end(), cm.CMCH.v.begin());
    cm.CMST.take(static_cast<int64_t>(stmts.size()));
    cm.CMEN.take(static_cast<int64_t>(stmts.size()));
    // Start and end positions count from 1 and both are inclusive. "method = euler ;" has 16
    // characters, so it runs from 1 to 16 and the next statement starts at 17.
    int32_t p = 1;
    for (size_t k = 0; k < stmts.size(); ++k) {
      cm.CMST.v[k] = p;
      p += static_cast<int32_t>(stmts[k].size());
      cm.CMEN.v[k] = p - 1;
    }
    cm.NCM = static_cast<int32_t>(stmts.size());
    cm.MMCM = cm.NCM;
    cm.MMCMCH = static_cast<int32_t>(all.size());
    return cm;
  }
  // Reads NUMDES entries, not MMDESC, as the capacity can exceed the number of lines in use.
  // Trailing blanks are cut so that padded entries compare equal to plain strings.
  std::vector<std::string> lines() const {
    const VerbalDescription& V = VERBAL_DESCRIPTION;
    std::vector<std::string> out;
    for (int32_t k = 0; k < V.NUMDES; ++k) out.push_back(std::string(trim_right(V.DESC[static_cast<size_t>(k)])));
    return out;
  }
  static std::string trim_right(const std::string& s) {
    std::string t = s;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
};

TEST_F(Verbal, FromTheCommandFile) {
  struct Case {
    std::string stmt;
    const char* method;
    std::vector<int32_t> steps;
    int32_t nsubin, autacc;
    std::vector<std::string> want;
  };
  // With 90 characters this exceeds the 79 kept for a line. The last 11 are dropped, not carried
  // over, so "next" is still the second line.
  const std::string long_line(90, 'x');
  const std::vector<Case> cases = {
      {"verbal description =First line" + kMark + "Second line ;", "euler ", {3}, 1, 0,
       {"First line", "Second line", "[Solution method is euler. Steps = 3.]", "[CMF file: run.cmf]"}},
      {"verbal description =   ;", "gragg ", {2, 4, 6}, 4, 0,
       {"", "[Solution method is gragg. Steps = 2,4,6. 4 subintervals.]", "[CMF file: run.cmf]"}},
      {"verbal description =" + long_line + kMark + "next ;", "midpt ", {2, 4}, 2, 1,
       {std::string(79, 'x'), "next", "[Solution method is midpt. Steps = 2,4. Automatic accuracy.]",
        "[CMF file: run.cmf]"}},
  };
  WQSCMF(1);
  set_command_file_name("run.cmf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stmt);
    // The description is the second statement, so PDVDCF has to search the store for it.
    Wqcm cm = store_of({"method = euler ;", c.stmt});
    std::string e;
    Capture cap;
    PDVDCF(cm, c.method, static_cast<int32_t>(c.steps.size()), c.steps, c.nsubin, c.autacc, e);
    const std::string out = cap.text();
    ASSERT_FALSE(is_err(e)) << e << out;
    EXPECT_EQ(lines(), c.want);
    // The capacity is one more than the lines used: four lines in the first case give 5.
    EXPECT_EQ(VERBAL_DESCRIPTION.MMDESC, static_cast<int32_t>(c.want.size()) + 1);
    EXPECT_NE(out.find(" VERBAL DESCRIPTION IS AS FOLLOWS:"), std::string::npos);
  }
}

TEST_F(Verbal, MissingOrRepeated) {
  std::vector<int32_t> steps = {1};
  Wqcm none = store_of({"method = euler ;"});
  std::string e;
  Capture cap;
  PDVDCF(none, "euler ", 1, steps, 1, 0, e);
  EXPECT_EQ(e, "E-no verbal description");
  Wqcm two = store_of({"verbal description = a ;", "verbal description = b ;"});
  // Cleared so that the check below cannot pass or fail on the error left by the first call.
  e.clear();
  PDVDCF(two, "euler ", 1, steps, 1, 0, e);
  EXPECT_EQ(e, "E-Repeated verbal description");
}

// The opening "[CMF file: " takes 11 characters, so a name of 67 plus the bracket fills exactly
// 79. At 68 the bracket moves to a line of its own, and at 100 the remaining 32 characters go
// there with it.
TEST_F(Verbal, CommandFileNameLines) {
  struct Case {
    size_t len;
    std::vector<std::string> tail;
  } cases[] = {
      {67, {"[CMF file: " + std::string(67, 'n') + "]"}},
      {68, {"[CMF file: " + std::string(68, 'n'), "]"}},
      {100, {"[CMF file: " + std::string(68, 'n'), std::string(32, 'n') + "]"}},
  };
  WQSCMF(1);
  for (const Case& c : cases) {
    VerbalDescription V;
    V.MMDESC = 4;
    V.DESC.assign(4, std::string(79, ' '));
    std::vector<int32_t> steps = {5};
    std::string e;
    VBDSCE(V, "euler ", 1, steps, 1, 0, std::string(c.len, 'n'), e);
    ASSERT_FALSE(is_err(e));
    ASSERT_EQ(V.NUMDES, static_cast<int32_t>(1 + c.tail.size()));
    // Entry 0 holds the method line, so the name lines start at entry 1.
    for (size_t k = 0; k < c.tail.size(); ++k) EXPECT_EQ(trim_right(V.DESC[k + 1]), c.tail[k]) << c.len;
  }
  // No room: nothing is added.
  VerbalDescription V;
  V.MMDESC = 1;
  V.DESC.assign(1, std::string(79, ' '));
  std::vector<int32_t> steps = {5};
  std::string e;
  VBDSCE(V, "euler ", 1, steps, 1, 0, "run.cmf", e);
  EXPECT_EQ(V.NUMDES, 1);
}

TEST_F(Verbal, AtTheTerminal) {
  std::ofstream(file("in.sti")) << "A first line\nand a second\n**END\nnot read\n";
  int32_t u = open_text("in.sti", false);
  std::string e;
  WQSSTI('u', u, e);
  std::vector<int32_t> steps = {2, 4};
  Capture cap;
  VBDSC("euler ", 2, steps, 1, 0, e);
  // Stored input is switched off before the first assertion, because a failing ASSERT leaves the
  // test at once and would skip it.
  WQSSTI('n', 0, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(lines(), (std::vector<std::string>{"A first line", "and a second", "[Solution method is euler. Steps = 2,4.]"}));
  // Two typed lines and the method line make 3; the "**END" line closes the input and is not
  // stored.
  EXPECT_EQ(VERBAL_DESCRIPTION.MMDESC, 3);
}

}  // namespace
}  // namespace novek
