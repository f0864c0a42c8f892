// The same Johansen simulation of the generated example solved in the ways
// a user can choose: with either sparse LU family, with and without scaled
// equations, and starting again from the Equations, BCV and LU files an
// earlier run saved. The results may differ only by rounding, and not at
// all when the factors themselves are reused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "simulation/simfiles.h"

namespace novek::simtest {
namespace {

// The generator's Johansen Command file without subtotals (a run that
// starts from an existing Equations file cannot have them) and with the
// Solution file NAME.
CommandFile plain(const Example& ex, const std::string& name) {
  CommandFile c = ex.johansen();
  c.drop("subtotal").set("solution file", "solution file = " + name + " ;");
  c.set("updated file BASEDATA", "updated file BASEDATA = " + name + "-basedata.upd ;");
  return c;
}

// Runs the Command file and reads its Solution file.
void solve(const Example& ex, const std::string& name, const CommandFile& c, SolutionFile& S) {
  const CommandRun run = ex.run(name, c);
  ASSERT_EQ(run.rc, 0) << run.out;
  std::string why;
  ASSERT_TRUE(read_solution(ex.file(name + ".sl4"), S, why)) << name << ": " << why;
  ASSERT_FALSE(S.cumulative.empty()) << name;
}

// The two results agree to a part in 10^4 of the largest result: each is a
// single-precision solution refined against the same single-precision
// left-hand side, so a different pivot order or scaling changes only the
// rounding.
void expect_same_results(const SolutionFile& A, const SolutionFile& B, const std::string& what) {
  ASSERT_EQ(A.names, B.names) << what;
  ASSERT_EQ(A.cumulative.size(), B.cumulative.size()) << what;
  double largest = 0.0;
  for (float v : A.cumulative) largest = std::max(largest, double(std::fabs(v)));
  size_t off = 0;
  for (size_t i = 0; i < A.cumulative.size(); ++i)
    if (std::fabs(double(A.cumulative[i]) - B.cumulative[i]) > 1e-4 * largest && ++off <= 10)
      ADD_FAILURE() << what << ", result " << i << ": " << A.cumulative[i] << " and " << B.cumulative[i];
  EXPECT_EQ(off, 0u) << what << " (largest result " << largest << ")";
}

struct Variant {
  const char* name;
  std::function<void(CommandFile&)> edit;  // the variant's change to the reference run
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class SolverChoice : public SimulationTestWithParam<Variant> {};

TEST_P(SolverChoice, GivesTheResultsOfTheDefaultSolve) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  SolutionFile base, other;
  ASSERT_NO_FATAL_FAILURE(solve(ex, "base", plain(ex, "base"), base));
  CommandFile c = plain(ex, "other");
  GetParam().edit(c);
  ASSERT_NO_FATAL_FAILURE(solve(ex, "other", c, other));
  expect_same_results(base, other, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SolverChoice,
    ::testing::Values(Variant{"OtherLuFamily", [](CommandFile& c) { c.set("M28", "M28 = yes ;"); }},
                      Variant{"ScaledEquations",
                              [](CommandFile& c) { c.set("scale equations", "scale equations = yes ;"); }},
                      Variant{"OtherLuFamilyScaled",
                              [](CommandFile& c) {
                                c.set("M28", "M28 = yes ;").set("scale equations", "scale equations = yes ;");
                              }}),
    [](const ::testing::TestParamInfo<Variant>& i) { return std::string(i.param.name); });

// A run that saves its Equations file, BCV file and LU file; a second run
// that starts from the Equations and BCV files (same closure, same shocks)
// gives the same results; a third that also takes the closure and the LU
// factors from the LU file solves with those very factors, so its results
// are the first run's bit for bit.
class SavedFiles : public SimulationTestWithParam<bool> {};

TEST_P(SavedFiles, ReusedRunsGiveTheSameResults) {
  const bool scaled = GetParam();
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  auto scale = [&](CommandFile c) {
    if (scaled) c.set("scale equations", "scale equations = yes ;");
    return c;
  };
  SolutionFile first, again, factors;
  CommandFile c1 = scale(plain(ex, "first"));
  c1.set("equations file", "equations file = saved ;").set("BCV file", "BCV file = saved ;");
  c1.set("save LU file", "save LU file saved ;");
  ASSERT_NO_FATAL_FAILURE(solve(ex, "first", c1, first));
  for (const char* f : {"saved.eq4", "saved.bcv", "saved.lu4"})
    ASSERT_TRUE(std::filesystem::exists(ex.file(f))) << f << " not kept";
  const auto saved_eq = testing::file_bytes(ex.file("saved.eq4")),
             saved_bcv = testing::file_bytes(ex.file("saved.bcv")),
             saved_lu = testing::file_bytes(ex.file("saved.lu4"));

  CommandFile c2 = scale(plain(ex, "again"));
  c2.set("use equations file", "use equations file saved ;").set("use bcv file", "use bcv file saved ;");
  ASSERT_NO_FATAL_FAILURE(solve(ex, "again", c2, again));
  expect_same_results(first, again, "from the Equations and BCV files");

  CommandFile c3 = c2;
  c3.drop("endogenous").drop("rest").set("use lu file", "use lu file saved ;");
  c3.set("solution file", "solution file = factors ;")
      .set("updated file BASEDATA", "updated file BASEDATA = factors-basedata.upd ;");
  ASSERT_NO_FATAL_FAILURE(solve(ex, "factors", c3, factors));
  EXPECT_EQ(factors.exogenous.counts, first.exogenous.counts) << "closure from the LU file";
  EXPECT_EQ(factors.exogenous.list, first.exogenous.list) << "closure from the LU file";
  EXPECT_EQ(factors.pivot_threshold, first.pivot_threshold);
  ASSERT_EQ(factors.cumulative.size(), first.cumulative.size());
  size_t off = 0;
  for (size_t i = 0; i < first.cumulative.size(); ++i)
    if (std::memcmp(&factors.cumulative[i], &first.cumulative[i], sizeof(float)) != 0 && ++off <= 10)
      ADD_FAILURE() << "result " << i << ": " << first.cumulative[i] << " first, " << factors.cumulative[i]
                    << " from the LU file";
  EXPECT_EQ(off, 0u) << "results that differ from the first run's";

  // The reused files are inputs of the later runs: left as they were.
  EXPECT_EQ(testing::file_bytes(ex.file("saved.eq4")), saved_eq);
  EXPECT_EQ(testing::file_bytes(ex.file("saved.bcv")), saved_bcv);
  EXPECT_EQ(testing::file_bytes(ex.file("saved.lu4")), saved_lu);
}

INSTANTIATE_TEST_SUITE_P(Scaling, SavedFiles, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Scaled" : "Unscaled"); });

}  // namespace
}  // namespace novek::simtest
