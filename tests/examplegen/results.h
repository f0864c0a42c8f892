// Whole runs of the generated example with a test's own shocks: the
// generated Command file of a method with its shocks replaced, and the
// cumulative results read back by variable name.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "simulation/simfiles.h"

namespace novek::simtest {

// The generated Command file of METHOD ("johansen", "euler" or "gragg")
// with its shocks and subtotals replaced by SHOCKS, its steps by STEPS when
// given, and its outputs named after NAME.
inline CommandFile shocked_run_file(const Example& ex, const std::string& method, const std::string& name,
                                    const std::vector<std::string>& shocks, const std::string& steps = "") {
  CommandFile c(testing::file_text(ex.file(method + ".cmf")));
  c.drop("shock").drop("subtotal");
  for (const auto& s : shocks) c.add(s);
  if (!steps.empty()) c.set("steps", "steps = " + steps + " ;");
  c.set("solution file", "solution file = " + name + " ;");
  c.set("updated file BASEDATA", "updated file BASEDATA = " + name + "-basedata.upd ;");
  return c;
}

// The cumulative results of a run by variable name: every component the
// Solution file holds, 0 for one it does not (an exogenous component that
// is not shocked).
using Results = std::map<std::string, std::vector<double>>;

inline Results cumulative_results(const SolutionFile& S) {
  Results out;
  for (const auto& [vk, p] : S.retained_positions()) {
    auto& v = out[S.names[static_cast<size_t>(vk.first)]];
    v.resize(static_cast<size_t>(S.sizes[static_cast<size_t>(vk.first)]), 0.0);
    v[static_cast<size_t>(vk.second - 1)] = S.cumulative[p];
  }
  return out;
}

// Runs NAME with SHOCKS by METHOD (STEPS as in shocked_run_file) and reads
// its Solution file into S; the run's output in OUT.
inline void run_shocks(const Example& ex, const std::string& method, const std::string& name,
                       const std::vector<std::string>& shocks, SolutionFile& S, std::string* out = nullptr,
                       const std::string& steps = "") {
  const CommandRun r = ex.run(name, shocked_run_file(ex, method, name, shocks, steps));
  if (out != nullptr) *out = r.out;
  ASSERT_EQ(r.rc, 0) << r.out;
  std::string why;
  ASSERT_TRUE(read_solution(ex.file(name + ".sl4"), S, why)) << why;
}

// Variable N of X summed per region (its last argument is the region) over
// REGIONS regions; a world figure as it stands.
inline std::vector<double> by_region(const Results& x, const std::string& n, int regions) {
  const auto it = x.find(n);
  EXPECT_NE(it, x.end()) << n;
  std::vector<double> r(static_cast<size_t>(regions), 0.0);
  if (it == x.end()) return r;
  if (it->second.size() == 1) return it->second;
  const size_t per = it->second.size() / r.size();
  for (size_t k = 0; k < it->second.size(); ++k) r[k / per] += it->second[k];
  return r;
}

inline double total(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s += x;
  return s;
}

inline double largest(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

inline std::vector<double> sum_of(const std::vector<std::vector<double>>& xs) {
  std::vector<double> s(xs.front().size(), 0.0);
  for (const auto& x : xs)
    for (size_t k = 0; k < s.size(); ++k) s[k] += x[k];
  return s;
}

// LHS and RHS agree to TOL of their size, which must be above 1e-3 (the
// shock moved them).
inline void expect_same(const std::vector<double>& lhs, const std::vector<double>& rhs, double tol,
                        const std::string& what) {
  ASSERT_EQ(lhs.size(), rhs.size()) << what;
  const double size = std::max(largest(lhs), largest(rhs));
  EXPECT_GT(size, 1e-3) << what << ": nothing moved";
  for (size_t k = 0; k < lhs.size(); ++k) EXPECT_NEAR(lhs[k], rhs[k], tol * size) << what << ", component " << k + 1;
}

}  // namespace novek::simtest
