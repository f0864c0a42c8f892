// Multi-step simulations of the generated example: a 3-step Euler run and
// a Gragg 2-4-6 run with extrapolation, subtotals and automatic accuracy
// complete and write their files, every step's equations are satisfied,
// and Euler's error against the extrapolated Gragg result falls as 1/N.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "files/headerarray/hafile.h"
#include "simulation/simfiles.h"

namespace novek::simtest {
namespace {

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The generator's Command file METHOD.cmf run as NAME, with STEPS when
// given; without subtotals when SUBTOTALS is false.
CommandFile method_run(const Example& ex, const std::string& method, const std::string& name,
                       const std::string& steps, bool subtotals) {
  CommandFile c(testing::file_text(ex.file(method + ".cmf")));
  c.set("solution file", "solution file = " + name + " ;");
  c.set("updated file BASEDATA", "updated file BASEDATA = " + name + "-basedata.upd ;");
  if (!steps.empty()) c.set("steps", "steps = " + steps + " ;");
  if (!subtotals) c.drop("subtotal");
  return c;
}

struct Method {
  const char* name;
  const char* method;  // the generator's Command file
  bool extrapolates;   // several passes: the run keeps an Extrapolation Accuracy file
};

void PrintTo(const Method& m, std::ostream* os) { *os << m.name; }

class MultiStep : public SimulationTestWithParam<Method> {};

// The run exits 0 and keeps its Solution file, its Extrapolation Accuracy
// file and the updated base data; no step leaves an equation not satisfied
// accurately; the shocked components are the Command file's; subtotals add
// up to the total.
TEST_P(MultiStep, CompletesAndWritesItsFiles) {
  const Method& m = GetParam();
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  const CommandRun run = ex.run(m.name, method_run(ex, m.method, m.name, "", true));
  ASSERT_EQ(run.rc, 0) << run.out;
  EXPECT_NE(run.out.find("(The program has completed without error.)"), std::string::npos);
  EXPECT_EQ(count_of(run.out, "is not satisfied very accurately"), 0u) << "equations left unsatisfied at a step";
  const std::string base = m.name;
  for (const std::string& f : {base + ".sl4", base + "-basedata.upd"})
    EXPECT_TRUE(std::filesystem::exists(ex.file(f))) << f << " not written";
  // A one-pass run has nothing to extrapolate and never opens the file.
  EXPECT_EQ(std::filesystem::exists(ex.file(base + ".xac")), m.extrapolates) << base << ".xac";
  if (m.extrapolates) {
    const std::string xac = testing::file_text(ex.file(base + ".xac"));
    EXPECT_NE(xac.find("This Extrapolation Accuracy file is"), std::string::npos);
  }

  SolutionFile S;
  ASSERT_TRUE(read_solution(ex.file(base + ".sl4"), S, why)) << why;
  ASSERT_FALSE(S.cumulative.empty());
  for (float v : S.cumulative) ASSERT_TRUE(std::isfinite(v));
  EXPECT_EQ(S.shocks.size(), static_cast<size_t>(S.sizes[static_cast<size_t>(S.variable("aoreg"))] +
                                                 S.sizes[static_cast<size_t>(S.variable("afreg"))]));
  expect_subtotals_add_up(S, 1e-4);

  // The updated base data are a Header Array file with the base data's
  // headers.
  int rc = -1;
  const int32_t upd = testing::open_binary_read(ex.file(base + "-basedata.upd"), rc);
  ASSERT_EQ(rc, 0);
  const int32_t org = testing::open_binary_read(ex.file("basedata.har"), rc);
  ASSERT_EQ(rc, 0);
  std::vector<std::string> h1(4000), h2(4000);
  int32_t n1 = 0, n2 = 0;
  std::string e;
  LSTHD2(org, 0, 4000, "room", h1, n1, e);
  LSTHD2(upd, 0, 4000, "room", h2, n2, e);
  ASSERT_EQ(e, "");
  h1.resize(static_cast<size_t>(n1));
  h2.resize(static_cast<size_t>(n2));
  for (const auto& h : h1) {
    if (h != "XXHS") {
      EXPECT_NE(std::find(h2.begin(), h2.end(), h), h2.end()) << "header " << h << " not updated";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, MultiStep,
                         ::testing::Values(Method{"euler3", "euler", false}, Method{"gragg246", "gragg", true}),
                         [](const ::testing::TestParamInfo<Method>& i) { return std::string(i.param.name); });

// Euler's error is a/N + O(1/N^2): against the extrapolated Gragg result
// (whose own error is of a far higher order) the error of 1, 2, 4 and 8
// steps halves at each doubling. The ratios of successive errors approach
// 2 from a term b/(aN); they are required between 1.5 and 3 at every
// doubling and within 10% of 2 from 4 to 8 steps (the example gives about
// 2.05, 2.02 and 2.01).
TEST(EulerConvergence, ErrorAgainstTheExtrapolatedResultHalvesWithTheSteps) {
  testing_common::set_terminal_run_settings();
  std::string e;
  int32_t u = 0;
  WQUNIT("begin", u, e);
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  const CommandRun ref = ex.run("reference", method_run(ex, "gragg", "reference", "", false));
  ASSERT_EQ(ref.rc, 0) << ref.out;
  SolutionFile G;
  ASSERT_TRUE(read_solution(ex.file("reference.sl4"), G, why)) << why;
  std::vector<double> error;
  for (int n : {1, 2, 4, 8}) {
    const std::string name = "euler" + std::to_string(n);
    const CommandRun run = ex.run(name, method_run(ex, "euler", name, std::to_string(n), false));
    ASSERT_EQ(run.rc, 0) << run.out;
    SolutionFile S;
    ASSERT_TRUE(read_solution(ex.file(name + ".sl4"), S, why)) << why;
    ASSERT_EQ(S.cumulative.size(), G.cumulative.size());
    double worst = 0.0;
    for (size_t i = 0; i < S.cumulative.size(); ++i)
      worst = std::max(worst, std::fabs(double(S.cumulative[i]) - G.cumulative[i]));
    error.push_back(worst);
  }
  host::close_all_units();
  ASSERT_GT(error.back(), 0.0) << "Euler with 8 steps equals the extrapolated result exactly";
  for (size_t k = 0; k + 1 < error.size(); ++k) {
    const double ratio = error[k] / error[k + 1];
    EXPECT_GE(ratio, 1.5) << "errors " << error[k] << " and " << error[k + 1];
    EXPECT_LE(ratio, 3.0) << "errors " << error[k] << " and " << error[k + 1];
  }
  EXPECT_NEAR(error[2] / error[3], 2.0, 0.2) << "errors of 4 and 8 steps " << error[2] << ", " << error[3];
}

}  // namespace
}  // namespace novek::simtest
