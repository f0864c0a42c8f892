// The history lines of updated data files and their two written forms.
#include <fstream>
#include <sstream>
#include <vector>

#include "files/headerarray/haarrays.h"
#include "files/headerarray/hatest.h"
#include "modeltables/history.h"

namespace novek {
namespace {

using hatest::Capture;
using hatest::is_err;
using hatest::trim;

// The date cases below expect the eleven characters after "on " as the first history line; the
// time appears in no expected line.
const std::string kClock = "at 12:34:56 on 07-MAR-2026";

// Checks the fixed width of 60 while stripping the padding, so the expected texts can be written
// without trailing blanks. A wrong width is reported with the line itself, and the comparison
// still goes on. A line of blanks becomes an empty string.
std::vector<std::string> trimmed(const std::vector<std::string>& v) {
  std::vector<std::string> out;
  for (const std::string& s : v) {
    EXPECT_EQ(s.size(), 60u) << s;
    size_t n = s.find_last_not_of(' ');
    out.push_back(n == std::string::npos ? "" : s.substr(0, n + 1));
  }
  return out;
}

class History : public hatest::HaTest {};

// One solution with step number 1 gives the Johansen line. Other cases join the step numbers with
// commas, so {2, 4, 6} reads "2,4,6-step", and the method text selects the closing words. With a
// date there are five lines, without one four.
TEST_F(History, LinesForEachKindOfCalculation) {
  struct Case {
    std::string clock;
    int32_t nsol;
    std::vector<int32_t> steps;
    std::string method;
    std::vector<std::string> want;
  };
  const std::string head = " This file contains updated data obtained via a";
  const std::string by = " This file was written by the program";
  const std::vector<Case> cases = {
      // Johansen whatever the method holds.
      {kClock, 1, {1}, "xxxxx", {"07-MAR-2026", head, "  Johansen simulation.", by, "  novek."}},
      {kClock, 1, {4}, "euler", {"07-MAR-2026", head, "  4-step simulation using Euler's method.", by, "  novek."}},
      {kClock, 3, {2, 4, 6}, "midpt",
       {"07-MAR-2026", head, "  2,4,6-step simulation using the midpoint method.", by, "  novek."}},
      {kClock, 3, {2, 4, 6}, "gragg",
       {"07-MAR-2026", head, "  2,4,6-step simulation using Gragg's method.", by, "  novek."}},
      // A clock text without its hyphens gives no date line.
      {"at 12:34:56 on 07 MAR 2026", 2, {1, 3}, "euler",
       {head, "  1,3-step simulation using Euler's method.", by, "  novek."}},
      {"", 1, {1}, "euler", {head, "  Johansen simulation.", by, "  novek."}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    std::string e;
    // The program name comes in with trailing blanks, yet "  novek." is expected, so the padding
    // has to go before the full stop is added.
    KMHSLN(c.clock, "novek   ", c.nsol, c.steps, c.method, lines, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(trimmed(lines), c.want) << c.method << c.nsol;
  }
}

TEST_F(History, UnexpectedMethodKindOrCountIsAnInternalError) {
  std::vector<std::string> lines;
  std::string e;
  {
    Capture cap;
    // The name is padded to five characters like the valid ones, so it is refused for its content
    // and not its length. The step numbers 2 and 4 matter too: a Johansen run accepts any method
    // text, as "xxxxx" shows above.
    KMHSLN(kClock, "novek", 2, {2, 4}, "rk4  ", lines, e);
    EXPECT_EQ(e, "E-Unexpected METHOD");
    EXPECT_NE(cap.text().find("fatal error"), std::string::npos);
  }
  // Without this the status of the first refusal would still be there and could pass for that of
  // the second.
  e.clear();
  {
    Capture cap;
    KMHSLN(kClock, "novek", 3, {2, 4}, "euler", lines, e);  // more solutions than step numbers
    EXPECT_TRUE(is_err(e)) << e;
  }
  int32_t u = open_text("h.txt", true);
  e.clear();
  {
    Capture cap;
    KMWHS(u, "binary", "novek", 3, 1, {1}, "euler", e);
    EXPECT_EQ(e, "E-Unexpected FTYPE");
  }
  // Closing comes before the file is read back, so that any buffered output would show in the
  // comparison.
  close(u);
  std::ifstream f(file("h.txt"));
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_EQ(ss.str(), "");  // nothing written
}

TEST_F(History, TextFileGetsACommentBlock) {
  int32_t u = open_text("h.txt", true);
  std::string e;
  KMWHS(u, "text", "novek", 3, 1, {4}, "gragg", e);
  ASSERT_EQ(e, "");
  close(u);
  std::ifstream f(file("h.txt"));
  std::vector<std::string> got;
  for (std::string l; std::getline(f, l);) got.push_back(l);
  // The clock text is the real one here, so the date line may be absent. Seven lines are a blank,
  // the date, four history lines and a blank; six are the same without the date. The assertion
  // also keeps the indexing below within the vector.
  ASSERT_TRUE(got.size() == 7u || got.size() == 6u) << got.size();
  EXPECT_EQ(got.front(), " ");
  EXPECT_EQ(got.back(), " ");
  const size_t s = got.size() == 7u ? 2 : 1;  // after the blank line and the date line
  if (s == 2) {
    EXPECT_EQ(got[1].substr(0, 3), " ! ");
  }
  // The prefix is " ! " and the history line follows with its own leading blanks: one for this
  // line, two for the method line.
  EXPECT_EQ(got[s], " !  This file contains updated data obtained via a");
  EXPECT_EQ(got[s + 1], " !   4-step simulation using Gragg's method.");
  EXPECT_EQ(got[s + 2], " !  This file was written by the program");
  EXPECT_EQ(got[s + 3], " !   novek.");
}

TEST_F(History, HeaderArrayFileGetsTheHistoryArray) {
  int32_t u = open_binary("h.har", true);
  std::string e;
  KMWHS(u, "header", "novek", 3, 2, {2, 4}, "midpt", e);
  ASSERT_EQ(e, "");
  close(u);
  // Raw records: a header record "XXHS" and every line as 60 bytes.
  auto recs = records("h.har");
  ASSERT_FALSE(recs.empty());
  EXPECT_EQ(std::string(recs[0].begin(), recs[0].begin() + 4), "XXHS");
  std::string all;
  // The records are joined so that the searches need not know which record holds which line.
  for (auto& r : recs) all.append(r.begin(), r.end());
  std::string line3 = "  2,4-step simulation using the midpoint method.";
  // Searching for the line at its full 60 characters proves the padding as well as the text.
  line3.resize(60, ' ');
  EXPECT_NE(all.find(line3), std::string::npos);
  EXPECT_NE(all.find("HISTORY OF THIS HEADER ARRAY FILE"), std::string::npos);
  std::string line5 = "  novek.";
  line5.resize(60, ' ');
  EXPECT_NE(all.find(line5), std::string::npos);
}

}  // namespace
}  // namespace novek
