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
#include <map>
#include <string>
#include <vector>

#include "files/headerarray/hafile.h"
#include "files/headerarray/realarrays.h"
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

// A run that only writes the Equations file (no simulation). With a BCV
// file the Command file names, the run computes every coefficient the
// Table file marks needed at every step, which that file carries; without
// one the BCV file gets the Command file's name, is the run's own and is
// not kept, and the run computes only the coefficients the equations read
// (the variables' lists in the Table file, and what their formulas read).
// Either way the Equations file holds the left-hand side of a Johansen run
// that computes everything, and a later run from the Equations and BCV
// files gives that run's results.
// The real arrays of the Header Array file PATH by header (system arrays
// "XX..." left out).
std::map<std::string, std::vector<float>> real_arrays(const std::string& path) {
  std::map<std::string, std::vector<float>> r;
  int rc = -1;
  const int32_t u = testing::open_binary_read(path, rc);
  EXPECT_EQ(rc, 0) << path;
  if (rc != 0) return r;
  std::vector<std::string> list(1000, std::string(4, ' '));
  int32_t n = 0;
  std::string e;
  LSTHD2(u, 0, 1000, "MMHD", list, n, e);
  EXPECT_EQ(e, "") << path;
  for (int32_t k = 0; k < n && e.empty(); ++k) {
    const std::string h = list[static_cast<size_t>(k)].substr(0, 4);
    if (h.starts_with("XX")) continue;
    int32_t found = 0, ndim = 0;
    std::string dtype, stmeth, ln;
    std::vector<int32_t> dims;
    PS4BFS(u, h, found, e);
    if (found == 1) RDR2HA(u, dtype, stmeth, 7, ndim, dims, ln, e);
    if (dtype != "RE" && dtype != "2R") continue;
    std::vector<float> b(kRoom, 0.0f);
    Ext7 sizes{};
    GTRVAD(u, h, b, kRoom, "test", 1, sizes, 7, ln, false, e);
    int64_t got = 1;
    for (int32_t x : sizes) got *= x;
    b.resize(static_cast<size_t>(got));
    r[h] = std::move(b);
  }
  EXPECT_EQ(e, "") << path;
  host::close_unit(u, true);
  return r;
}

// The real arrays of two updated data files agree to a part in 10^4 of the
// largest value of each.
void expect_same_updates(const std::string& a, const std::string& b, const std::string& what) {
  const auto A = real_arrays(a), B = real_arrays(b);
  ASSERT_FALSE(A.empty()) << a;
  ASSERT_EQ(A.size(), B.size()) << what;
  for (const auto& [h, x] : A) {
    const auto it = B.find(h);
    ASSERT_NE(it, B.end()) << what << ": no " << h;
    const std::vector<float>& y = it->second;
    ASSERT_EQ(x.size(), y.size()) << what << ", " << h;
    double largest = 0.0;
    for (float v : x) largest = std::max(largest, double(std::fabs(v)));
    size_t off = 0;
    for (size_t i = 0; i < x.size(); ++i)
      if (std::fabs(double(x[i]) - y[i]) > 1e-4 * largest && ++off <= 3)
        ADD_FAILURE() << what << ", " << h << "(" << i << "): " << x[i] << " and " << y[i];
    EXPECT_EQ(off, 0u) << what << ", " << h;
  }
}

class EquationsOnlyRuns : public SimulationTest {};

TEST_F(EquationsOnlyRuns, WriteTheSimulationsEquationsWithOrWithoutANamedBcvFile) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  SolutionFile base;
  CommandFile c0 = plain(ex, "base");
  c0.set("equations file", "equations file = base ;");
  ASSERT_NO_FATAL_FAILURE(solve(ex, "base", c0, base));
  EquationsFile want;
  ASSERT_TRUE(read_equations(ex.file("base.eq4"), want, why)) << why;

  auto equations_only = [&](const std::string& name, bool bcv) {
    CommandFile c = ex.johansen();
    c.drop("subtotal").drop("solution file").drop("updated file").drop("extrapolation accuracy file");
    c.set("method", "simulation = no ;").set("equations file", "equations file = " + name + " ;");
    if (bcv) c.set("BCV file", "BCV file = " + name + " ;");
    return ex.run(name, c);
  };
  const CommandRun named = equations_only("named", true), unnamed = equations_only("unnamed", false);
  ASSERT_EQ(named.rc, 0) << named.out;
  ASSERT_EQ(unnamed.rc, 0) << unnamed.out;
  EXPECT_TRUE(std::filesystem::exists(ex.file("named.bcv")));
  EXPECT_FALSE(std::filesystem::exists(ex.file("unnamed.bcv"))) << "the run's own BCV file is kept";
  EXPECT_FALSE(std::filesystem::exists(ex.file("named.sl4")));
  // C00001 is updated and written with the updated data, which the BCV file
  // carries for the steps that skip their data statements; no equation
  // reads it.
  EXPECT_NE(named.out.find("Reading 'C00001'"), std::string::npos) << "for the named BCV file";
  EXPECT_EQ(unnamed.out.find("Reading 'C00001'"), std::string::npos) << "for the run's own BCV file";
  for (const char* f : {"named.eq4", "unnamed.eq4"}) {
    SCOPED_TRACE(f);
    EquationsFile got;
    ASSERT_TRUE(read_equations(ex.file(f), got, why)) << why;
    EXPECT_EQ(got.names, want.names);
    EXPECT_EQ(got.sizes, want.sizes);
    EXPECT_EQ(got.rows, want.rows);
    EXPECT_EQ(got.row_of, want.row_of);
    EXPECT_EQ(got.column_start, want.column_start);
    ASSERT_EQ(got.values.size(), want.values.size());
    EXPECT_EQ(std::memcmp(got.values.data(), want.values.data(), want.values.size() * sizeof(float)), 0)
        << "the left-hand side differs from the Johansen run's";
  }

  // The later runs: from the named run's files, and from the other's
  // Equations file with the named run's BCV file (it keeps none).
  for (const char* eq : {"named", "unnamed"}) {
    SCOPED_TRACE(eq);
    const std::string name = std::string("from-") + eq;
    CommandFile c = plain(ex, name);
    c.set("use equations file", std::string("use equations file ") + eq + " ;")
        .set("use bcv file", "use bcv file named ;");
    SolutionFile later;
    ASSERT_NO_FATAL_FAILURE(solve(ex, name, c, later));
    expect_same_results(base, later, std::string("from the files of the run ") + eq);
    expect_same_updates(ex.file("base-basedata.upd"), ex.file(name + "-basedata.upd"),
                        std::string("the updated data from the files of the run ") + eq);
  }
}

}  // namespace
}  // namespace novek::simtest
