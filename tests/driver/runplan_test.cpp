// The plan of a run (run_steps) for each kind of run: which steps carry
// out their data statements and compute the equations, which backsolve,
// update and take their values from the BCV file, and where the update
// after extrapolation runs. The expected plans are worked out by hand from
// the loops' table of the kinds of step and the phases each runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/runplan.h"

namespace novek::driver {
namespace {

// What a run's settings are, in the words of its Command file.
struct Settings {
  bool equations = true, simulation = true;
  const char* method = "euler ";
  std::vector<int32_t> steps = {1};
  bool extrapolate = false;  // several step counts: the result pass extrapolates
  bool final_updates = true; // no "NUD = yes ;"
  bool existing_files = false;  // "use equations file" and "use bcv file"
  bool automatic = false;
  int32_t subintervals = 1;
};

Run run_of(const Settings& s) {
  Run R;
  R.sw.DOEQ = s.equations;
  R.sw.DOSIM = s.simulation;
  R.sw.MTHNAM = s.method;
  for (size_t k = 0; k < s.steps.size(); ++k) R.sw.MSTSL[k] = s.steps[k];
  R.ls.NPASS = static_cast<int32_t>(s.steps.size());
  R.ls.EXTRAP = s.extrapolate;
  R.sw.DOUD = s.final_updates;
  R.sw.USOEBC = s.existing_files;
  R.sw.AUTACC = s.automatic;
  R.ls.NSUBIN = s.subintervals;
  return R;
}

// The plan as letters, one per field in the order of RunSteps: first_data,
// first_equations, first_from_bcv, later_data, later_equations,
// backsolves, updates, data_work, from_bcv, extrapolated_last,
// extrapolated_earlier ("y" or ".").
std::string letters(const RunSteps& K) {
  std::string t;
  for (bool b : {K.first_data, K.first_equations, K.first_from_bcv, K.later_data, K.later_equations, K.backsolves,
                 K.updates, K.data_work, K.from_bcv, K.extrapolated_last, K.extrapolated_earlier})
    t += b ? 'y' : '.';
  return t;
}

struct Kind {
  const char* name;
  Settings settings;
  const char* plan;
  // What the start-up checks read: the data statements' range tests, the
  // descriptions of the interpreted submatrices, the needed coefficients.
  bool range_tests, descriptions, coefficients;
};

TEST(RunPlan, EachKindOfRunHasTheStepsTheLoopsGiveIt) {
  Settings data_only;
  data_only.equations = data_only.simulation = false;
  Settings equations_only;
  equations_only.simulation = false;
  Settings johansen;
  Settings johansen_nud = johansen;
  johansen_nud.final_updates = false;
  Settings euler3;
  euler3.steps = {3};
  Settings euler3_nud = euler3;
  euler3_nud.final_updates = false;
  Settings johansen_existing = johansen;
  johansen_existing.existing_files = true;
  Settings euler3_existing = euler3;
  euler3_existing.existing_files = true;
  Settings gragg24;
  gragg24.method = "gragg ";
  gragg24.steps = {2, 4};
  gragg24.extrapolate = true;
  Settings gragg246_auto = gragg24;
  gragg246_auto.steps = {2, 4, 6};
  gragg246_auto.automatic = true;
  Settings gragg24_nud = gragg24;
  gragg24_nud.final_updates = false;
  Settings midpoint1;
  midpoint1.method = "midpt ";
  Settings midpoint2 = midpoint1;
  midpoint2.steps = {2};
  const std::vector<Kind> kinds = {
      // The preliminary step and step 1 with its data statements only.
      {"data only", data_only, "y..........", true, false, false},
      // Step 1 computes the equations too (its interpreted submatrices
      // read coefficients), and the run ends after writing them.
      {"equations only", equations_only, "yy.........", true, true, true},
      // One step; its update, and then the one after the one pass, with
      // the final updates alone.
      {"Johansen", johansen, "yy...yy..y.", true, true, true},
      {"Johansen without final updates", johansen_nud, "yy...y.....", true, true, true},
      // Three steps: every step but the last updates whatever NUD says.
      {"Euler 3", euler3, "yy.yyyy..y.", true, true, true},
      {"Euler 3 without final updates", euler3_nud, "yy.yyyy....", true, true, true},
      // From an existing Equations file and BCV file: step 1 takes its
      // values from the BCV file after its solve; steps 2 and later carry
      // out their data statements and compute the equations.
      {"Johansen from existing files", johansen_existing, "..y..yy.yy.", false, false, true},
      {"Euler 3 from existing files", euler3_existing, "..yyyyy.yy.", true, true, true},
      // Gragg's method: step 1 of the later passes from the BCV file, the
      // Data Work file between the leapfrog steps, the update after
      // extrapolation; under automatic accuracy a subinterval may come
      // after the first.
      {"Gragg 2 4", gragg24, "yy.yyyyyyy.", true, true, true},
      {"Gragg 2 4 without final updates", gragg24_nud, "yy.yyyyyy..", true, true, true},
      {"Gragg 2 4 6, automatic accuracy", gragg246_auto, "yy.yyyyyyyy", true, true, true},
      // The midpoint method writes the Data Work file when it takes two
      // steps or more (one step more: none).
      {"midpoint 1", midpoint1, "yy...yy..y.", true, true, true},
      {"midpoint 2", midpoint2, "yy.yyyyy.y.", true, true, true},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const RunSteps K = run_steps(run_of(k.settings));
    EXPECT_EQ(letters(K), k.plan);
    EXPECT_EQ(K.data_range_tests(), k.range_tests);
    EXPECT_EQ(K.descriptions(), k.descriptions);
    EXPECT_EQ(K.reads_coefficients(), k.coefficients);
  }
}

}  // namespace
}  // namespace novek::driver
