// The energy and CO2 reports of the example's runs: the ordinary changes of
// energy use and emissions by region (domestic and imported fuels, and
// both) and for the world, and their percentages of the base levels, equal
// the changes of the fuels' quantities from the base data to the updated
// data, each weighted by its CO2 per unit for the emissions, by Johansen's
// method and Gragg's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "files/headerarray/realarrays.h"

#include "simulation/simfiles.h"

namespace novek::simtest {
namespace {

using Case = RunCase;
class EnergyReports : public SimulationTestWithParam<Case> {};

TEST_P(EnergyReports, EqualTheChangesOfTheUpdatedQuantities) {
  const auto& [R, C, method] = GetParam();
  Example ex(R, C);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  CommandFile c(testing::file_text(ex.file(method + ".cmf")));
  c.set("solution file", "solution file = egy ;");
  c.set("updated file BASEDATA", "updated file BASEDATA = egy-basedata.upd ;");
  const CommandRun run = ex.run("egy", c);
  ASSERT_EQ(run.rc, 0) << run.out;
  SolutionFile S;
  ASSERT_TRUE(read_solution(ex.file("egy.sl4"), S, why)) << why;
  const auto where = S.retained_positions();
  auto result = [&](const std::string& name, size_t k) {
    const int v = S.variable(name);
    EXPECT_GE(v, 0) << name;
    const auto it = where.find({v, static_cast<int32_t>(k + 1)});
    EXPECT_NE(it, where.end()) << name << " " << k + 1;
    return it == where.end() ? 0.0 : static_cast<double>(S.cumulative[it->second]);
  };

  const size_t r_ = static_cast<size_t>(R), c_ = static_cast<size_t>(C);
  const size_t NE = static_cast<size_t>(std::clamp(C / 2, 3, 5));  // the fuels
  const auto CO2 = coefficient(ex, "baseparm.har", 199, NE);
  // By region: [0] domestic, [1] imported fuels; energy and CO2, before
  // and after.
  std::vector<double> egy[2][2], co2[2][2];
  for (int when = 0; when < 2; ++when) {
    const std::string file = when == 0 ? "basedata.har" : "egy-basedata.upd";
    for (int from = 0; from < 2; ++from) {
      const auto firms = coefficient(ex, file, from == 0 ? 214 : 215, NE * c_ * r_);
      const auto homes = coefficient(ex, file, from == 0 ? 216 : 217, NE * r_);
      egy[from][when].assign(r_, 0.0);
      co2[from][when].assign(r_, 0.0);
      for (size_t r = 0; r < r_; ++r)
        for (size_t e = 0; e < NE; ++e) {
          double q = homes[e + NE * r];
          for (size_t j = 0; j < c_; ++j) q += firms[e + NE * (j + c_ * r)];
          egy[from][when][r] += q;
          co2[from][when][r] += CO2[e] * q;
        }
    }
  }
  double largest = 0.0;
  struct Report {
    const char* change;
    const char* percent;
    bool emissions;
    int from;  // 0 domestic, 1 imported, 2 both
  };
  for (const Report& rep : {Report{"c_DelEGYD", "v336", false, 0}, Report{"c_DelEGYM", "v337", false, 1},
                            Report{"c_DelEGY", "v338", false, 2}, Report{"c_DelCO2D", "v332", true, 0},
                            Report{"c_DelCO2M", "v333", true, 1}, Report{"c_DelCO2", "v334", true, 2}}) {
    double world_before = 0.0, world_after = 0.0;
    for (size_t r = 0; r < r_; ++r) {
      auto level = [&](int when) {
        const auto& a = rep.emissions ? co2 : egy;
        return rep.from == 2 ? a[0][when][r] + a[1][when][r] : a[rep.from][when][r];
      };
      const double before = level(0), after = level(1);
      world_before += before;
      world_after += after;
      largest = std::max(largest, std::fabs(after / before - 1.0));
      EXPECT_NEAR(result(rep.change, r), after - before, 2e-5 * before) << rep.change << " of region " << r + 1;
      EXPECT_NEAR(result(rep.percent, r), 100.0 * (after / before - 1.0), 2e-3) << rep.percent << " of region " << r + 1;
    }
    if (rep.from == 2) {
      const char* world = rep.emissions ? "c_DelCO2W" : "c_DelEGYW";
      const char* percent = rep.emissions ? "v335" : "v339";
      EXPECT_NEAR(result(world, 0), world_after - world_before, 2e-5 * world_before) << world;
      EXPECT_NEAR(result(percent, 0), 100.0 * (world_after / world_before - 1.0), 2e-3) << percent;
    }
  }
  // The run moves energy use.
  EXPECT_GT(largest, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Runs, EnergyReports, run_cases(), run_case_name);

}  // namespace
}  // namespace novek::simtest
