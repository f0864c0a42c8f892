// How runs of the generated example end when they cannot go on as asked:
// automatic accuracy asked for more figures than single precision gives,
// under "minimum subinterval fails = continue".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "simulation/simfiles.h"

namespace novek::simtest {
namespace {

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The numbers written just after each WHAT in TEXT.
std::vector<float> numbers_after(const std::string& text, const std::string& what) {
  std::vector<float> r;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    r.push_back(std::strtof(text.c_str() + at + what.size(), nullptr));
  return r;
}

// No temporary or incomplete file of the run is left in its folder.
void expect_no_leftovers(const Example& ex) {
  for (const auto& e : std::filesystem::directory_iterator(ex.dir().path())) {
    const std::string f = e.path().filename().string();
    EXPECT_EQ(f.find(".incomplete-"), std::string::npos) << f;
    EXPECT_NE(f.rfind("wqx", 0), 0u) << f;
  }
}

// Six figures for every solution result, from a 2-4-6 Gragg run, under
// "continue": single precision never gives them, and each shortening of a
// subinterval gains little or nothing. The length X at which shortening
// first gains nothing stays the shortest for the rest of the run: no later
// subinterval is shortened below it and every one not accurate enough is
// accepted at X, so the run takes at most 1/X + 1 subintervals, and the
// Extrapolation Accuracy file holds the results of the accepted
// subintervals only (one heading per solution column: the total and two
// subtotals), about as much for each as for the first.
TEST_F(SimulationTest, AccuracyBeyondTheArithmeticUnderContinueKeepsItsMinimumLength) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  CommandFile cmf(testing::file_text(ex.file("gragg.cmf")));
  cmf.set("solution file", "solution file = runaway ;");
  cmf.set("updated file BASEDATA", "updated file BASEDATA = runaway-basedata.upd ;");
  cmf.set("file SUMMARY", "file SUMMARY = runaway-summary.har ;");
  cmf.add("accuracy figures = 6 ;").add("accuracy percent = 100 ;").add("accuracy criterion = solution ;");
  cmf.add("minimum subinterval fails = continue ;");
  const CommandRun r = ex.run("runaway", cmf);
  const std::string tail = r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  ASSERT_EQ(r.rc, 0) << tail;
  const std::string keeping = " [Keeping subinterval length at ";
  const size_t first = r.out.find(keeping);
  ASSERT_NE(first, std::string::npos) << tail;
  const std::string after = r.out.substr(first);
  const std::vector<float> kept = numbers_after(after, keeping);
  const float X = kept.front();
  ASSERT_GT(X, 0.0f);
  for (const float k : kept) EXPECT_EQ(k, X) << after;
  // " Reducing subinterval length from A to B.": B is never below X.
  const std::string reducing = " Reducing subinterval length from ";
  for (size_t at = after.find(reducing); at != std::string::npos; at = after.find(reducing, at + 1)) {
    const size_t to = after.find(" to ", at);
    ASSERT_NE(to, std::string::npos);
    EXPECT_GE(std::strtof(after.c_str() + to + 4, nullptr), X) << after.substr(at, 100);
  }
  const size_t subintervals = count_of(r.out, " (Now have completed");
  EXPECT_EQ(count_of(r.out, " (Now have completed the whole simulation.)"), 1u) << tail;
  EXPECT_LE(static_cast<double>(subintervals), 1.0 / X + 1.0) << r.out;
  const std::string xac = testing::file_text(ex.file("runaway.xac"));
  EXPECT_EQ(count_of(xac, " for SUBINTERVAL number "), 3 * subintervals);
  const size_t second = xac.find(" for SUBINTERVAL number 2");
  ASSERT_NE(second, std::string::npos);
  EXPECT_LE(xac.size(), 2 * second * subintervals) << xac.size();
  expect_no_leftovers(ex);
}

}  // namespace
}  // namespace novek::simtest
