// A Johansen simulation of the generated example, checked against what
// lies outside the program's solve: the linear system its Equations file
// holds (the run's results must satisfy every row of it, and agree with the
// solution an independent sparse solver finds for the run's closure and
// shocks in double precision); the shocks the Command file gives; and the
// linearity of a one-step solution (the subtotals add up to the total).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "files/headerarray/realarrays.h"

#include "simulation/simfiles.h"
#include "sparselu/peers.h"

namespace novek::simtest {
namespace {

// The run's closure laid over the columns of its Equations file: for every
// column the Solution variable and component, whether it is exogenous and
// its value (the shock, or the run's result when endogenous).
struct ClosedSystem {
  std::vector<int> var;
  std::vector<int32_t> comp;
  std::vector<int32_t> unknown;  // position among the endogenous columns, -1 when exogenous
  std::vector<double> shock;     // exogenous columns: the shock (0 when unshocked)
  std::vector<double> result;    // endogenous columns: the run's cumulative result
  int32_t endogenous = 0;
};

void close_system(const EquationsFile& Q, const SolutionFile& S, ClosedSystem& C) {
  const auto exo = S.exogenous.expand(S.sizes);
  const auto shocked = S.shocked.expand(S.sizes);
  const auto where = S.retained_positions();
  ASSERT_EQ(S.cumulative.size(), where.size());
  std::vector<std::vector<double>> shock_of(S.sizes.size());
  size_t at = 0;
  for (size_t v = 0; v < S.sizes.size(); ++v) {
    shock_of[v].assign(static_cast<size_t>(S.sizes[v]) + 1, 0.0);
    for (int32_t k : shocked[v]) {
      ASSERT_LT(at, S.shocks.size());
      shock_of[v][static_cast<size_t>(k)] = S.shocks[at++];
    }
  }
  for (size_t q = 0; q < Q.names.size(); ++q) {
    const int v = S.variable(Q.names[q]);
    ASSERT_GE(v, 0) << Q.names[q] << " of the Equations file is no Solution variable";
    const size_t vv = static_cast<size_t>(v);
    ASSERT_EQ(S.status[vv], 'c') << Q.names[q];
    ASSERT_EQ(S.sizes[vv], Q.sizes[q]) << Q.names[q];
    std::vector<char> is_exo(static_cast<size_t>(Q.sizes[q]) + 1, 0);
    for (int32_t k : exo[vv]) is_exo[static_cast<size_t>(k)] = 1;
    for (int32_t k = 1; k <= Q.sizes[q]; ++k) {
      C.var.push_back(v);
      C.comp.push_back(k);
      const bool x = is_exo[static_cast<size_t>(k)] != 0;
      C.unknown.push_back(x ? -1 : C.endogenous++);
      C.shock.push_back(x ? shock_of[vv][static_cast<size_t>(k)] : 0.0);
      double r = 0.0;
      if (!x) {
        const auto p = where.find({v, k});
        ASSERT_NE(p, where.end()) << Q.names[q] << " component " << k << " is not retained";
        r = S.cumulative[p->second];
      }
      C.result.push_back(r);
    }
  }
  ASSERT_EQ(Q.column_start.size(), C.var.size());
  ASSERT_EQ(C.endogenous, Q.rows) << "a standard closure has as many endogenous components as equations";
  for (size_t p = 0; p < Q.row_of.size(); ++p) {
    ASSERT_GE(Q.row_of[p], 1);
    ASSERT_LE(Q.row_of[p], Q.rows);
  }
}

// Calls F(column, row, value) for every entry of the Equations file.
template <class F>
void for_each_entry(const EquationsFile& Q, F&& f) {
  const size_t ncol = Q.column_start.size();
  for (size_t j = 0; j < ncol; ++j) {
    const int32_t end = j + 1 < ncol ? Q.column_start[j + 1] : static_cast<int32_t>(Q.values.size()) + 1;
    for (int32_t p = Q.column_start[j]; p < end; ++p)
      f(j, Q.row_of[static_cast<size_t>(p - 1)], double(Q.values[static_cast<size_t>(p - 1)]));
  }
}

class Johansen : public SimulationTestWithParam<std::pair<int, int>> {
 protected:
  // Generates the example and runs the generator's Johansen Command file
  // with an Equations file; reads the Solution and Equations files.
  void run_with_equations_file() {
    const auto [R, C] = GetParam();
    ex = std::make_unique<Example>(R, C);
    std::string why;
    ASSERT_TRUE(ex->generate(why)) << why;
    CommandFile c = ex->johansen();
    c.set("solution file", "solution file = jeq ;").set("equations file", "equations file = jeq ;");
    const CommandRun run = ex->run("jeq", c);
    ASSERT_EQ(run.rc, 0) << run.out;
    ASSERT_TRUE(read_solution(ex->file("jeq.sl4"), S, why)) << why;
    ASSERT_TRUE(read_equations(ex->file("jeq.eq4"), Q, why)) << why;
    ASSERT_NO_FATAL_FAILURE(close_system(Q, S, sys));
  }
  std::unique_ptr<Example> ex;
  SolutionFile S;
  EquationsFile Q;
  ClosedSystem sys;
};

// Every row of the Equations file's system, with the shocks in the
// exogenous columns and the run's results in the endogenous ones, sums to
// zero up to rounding: a thousandth of the sum of the absolute values of
// its terms (entries and results are single precision, about seven
// figures, and a row has at most a few dozen terms).
TEST_P(Johansen, ResultsSatisfyEveryEquationOfItsEquationsFile) {
  ASSERT_NO_FATAL_FAILURE(run_with_equations_file());
  std::vector<double> sum(static_cast<size_t>(Q.rows), 0.0), size(static_cast<size_t>(Q.rows), 0.0);
  for_each_entry(Q, [&](size_t j, int32_t row, double a) {
    const double x = sys.unknown[j] >= 0 ? sys.result[j] : sys.shock[j];
    sum[static_cast<size_t>(row - 1)] += a * x;
    size[static_cast<size_t>(row - 1)] += std::fabs(a * x);
  });
  size_t off = 0;
  for (int32_t i = 0; i < Q.rows; ++i) {
    const size_t r = static_cast<size_t>(i);
    if (std::fabs(sum[r]) > 1e-3 * size[r] + 1e-9 && ++off <= 10)
      ADD_FAILURE() << "row " << i + 1 << ": sum of terms " << sum[r] << ", of their absolute values " << size[r];
  }
  EXPECT_EQ(off, 0u) << "rows not satisfied, of " << Q.rows;
}

// The endogenous results agree with the independent solve to a small part
// of the largest result (the program factorises in single precision and
// refines the solution; the independent solve is in double precision on
// the same single-precision entries).
TEST_P(Johansen, AgreesWithAnIndependentSolveOfItsEquationsFile) {
  ASSERT_NO_FATAL_FAILURE(run_with_equations_file());
  sparsetest::Triplets T;
  T.n = Q.rows;
  std::vector<double> b(static_cast<size_t>(Q.rows), 0.0);
  for_each_entry(Q, [&](size_t j, int32_t row, double a) {
    if (sys.unknown[j] >= 0)
      T.add(row, sys.unknown[j] + 1, static_cast<float>(a));
    else
      b[static_cast<size_t>(row - 1)] -= a * sys.shock[j];
  });
  sparsetest::Umfpack lu(T);
  ASSERT_TRUE(lu.factor()) << "the left-hand side of the standard closure is singular";
  const std::vector<double> x = lu.solve(b);
  double largest = 0.0;
  for (double v : x) largest = std::max(largest, std::fabs(v));
  ASSERT_GT(largest, 0.0) << "the shocks move nothing";
  size_t off = 0;
  for (size_t j = 0; j < sys.var.size(); ++j) {
    if (sys.unknown[j] < 0) continue;
    const double want = x[static_cast<size_t>(sys.unknown[j])], got = sys.result[j];
    if (std::fabs(got - want) > 1e-4 * largest + 1e-5 * std::fabs(want) && ++off <= 10)
      ADD_FAILURE() << S.names[static_cast<size_t>(sys.var[j])] << "(" << sys.comp[j] << "): run " << got
                    << ", independent solve " << want << " (largest result " << largest << ")";
  }
  EXPECT_EQ(off, 0u) << "of " << Q.rows << " endogenous components";
}

// The Solution file records the closure and the shocks the Command file
// gives: every component of the two shocked variables, at its uniform
// value, all of them exogenous; a subtotal per shock, whose results add up
// to the cumulative result (a Johansen solution is linear in the shocks).
TEST_P(Johansen, ShocksAreTheCommandFilesAndSubtotalsAddUpToTheTotal) {
  const auto [R, C] = GetParam();
  Example ex(R, C);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  const CommandRun run = ex.run("jsub", ex.johansen().set("solution file", "solution file = jsub ;"));
  ASSERT_EQ(run.rc, 0) << run.out;
  EXPECT_NE(run.out.find("(The program has completed without error.)"), std::string::npos);
  SolutionFile S;
  ASSERT_TRUE(read_solution(ex.file("jsub.sl4"), S, why)) << why;

  const int aoreg = S.variable("aoreg"), afreg = S.variable("afreg");
  ASSERT_GE(aoreg, 0);
  ASSERT_GE(afreg, 0);
  const auto shocked = S.shocked.expand(S.sizes);
  const auto exo = S.exogenous.expand(S.sizes);
  const auto endo = S.endogenous.expand(S.sizes);
  size_t at = 0;
  for (size_t v = 0; v < S.sizes.size(); ++v) {
    const bool is_shocked = static_cast<int>(v) == aoreg || static_cast<int>(v) == afreg;
    EXPECT_EQ(shocked[v].size(), is_shocked ? static_cast<size_t>(S.sizes[v]) : 0u) << S.names[v];
    for (int32_t k : shocked[v]) {
      EXPECT_NE(std::find(exo[v].begin(), exo[v].end(), k), exo[v].end()) << S.names[v] << " " << k << " exogenous";
      ASSERT_LT(at, S.shocks.size());
      EXPECT_EQ(S.shocks[at++], static_cast<int>(v) == aoreg ? 1.0f : 2.0f) << S.names[v] << " " << k;
    }
    // The endogenous and exogenous lists split every component of every
    // variable of the linear system; backsolved variables are all
    // endogenous.
    EXPECT_EQ(exo[v].size() + endo[v].size(), static_cast<size_t>(S.sizes[v])) << S.names[v];
    if (S.status[v] == 'b') {
      EXPECT_TRUE(exo[v].empty()) << S.names[v];
    }
  }
  EXPECT_EQ(at, S.shocks.size());

  const auto* sub = S.subtotals();
  ASSERT_NE(sub, nullptr) << "no subtotal blocks";
  ASSERT_EQ(sub->size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ((*sub)[k].number, static_cast<int32_t>(k + 1));
    ASSERT_EQ((*sub)[k].values.size(), S.cumulative.size());
    // A subtotal's list is the components of its shock.
    const auto listed = (*sub)[k].components.expand(S.sizes);
    const int own = k == 0 ? aoreg : afreg;
    for (size_t v = 0; v < S.sizes.size(); ++v)
      EXPECT_EQ(listed[v].size(), static_cast<int>(v) == own ? static_cast<size_t>(S.sizes[v]) : 0u)
          << "subtotal " << k + 1 << " " << S.names[v];
  }
  // The three solutions are single-precision vectors; the largest
  // components (the emissions' percentage changes, some 40 per cent at 3 x 5)
  // are sums of many fuel terms and differ by a few units in their fifth
  // figure between the total and the sum of its parts.
  expect_subtotals_add_up(S, 1e-4);
}

// The households' and the government's purchases in the updated data
// change by their spending results: the private (yp) and government
// (v034) spending of each region times its purchases in the base data
// (VDPA + VIPA, VDGA + VIGA, summed over the goods). A Johansen update moves
// each purchase by its own linear change, so the two agree to rounding
// exactly when the demand equations add up to the spending.
TEST_P(Johansen, UpdatedPurchasesChangeByTheSpendingResults) {
  ASSERT_NO_FATAL_FAILURE(run_with_equations_file());
  const auto [R, C] = GetParam();
  const size_t r_ = static_cast<size_t>(R), c_ = static_cast<size_t>(C);
  auto read = [&](const std::string& file, int coef) {
    int rc = -1;
    const int32_t u = testing::open_binary_read(ex->file(file), rc);
    EXPECT_EQ(rc, 0) << file;
    char h[8];
    std::snprintf(h, sizeof h, "C%03d", coef);
    std::vector<float> b(c_ * r_ + 1, 0.0f);
    Ext7 sizes{};
    std::string ln, e;
    GTRVAD(u, h, b, static_cast<int32_t>(b.size()), "test", 1, sizes, 7, ln, false, e);
    EXPECT_EQ(e, "") << file << " " << h;
    host::close_unit(u, true);
    std::vector<double> by_region(r_, 0.0);
    for (size_t r = 0; r < r_; ++r)
      for (size_t i = 0; i < c_; ++i) by_region[r] += b[i + c_ * r];
    return by_region;
  };
  const auto at = S.retained_positions();
  for (const auto& [name, domestic, imported] : {std::tuple<const char*, int, int>{"yp", 8, 10}, {"v034", 4, 6}}) {
    const int v = S.variable(name);
    ASSERT_GE(v, 0) << name;
    const auto d0 = read("basedata.har", domestic), m0 = read("basedata.har", imported);
    const auto d1 = read("johansen-basedata.upd", domestic), m1 = read("johansen-basedata.upd", imported);
    for (size_t r = 0; r < r_; ++r) {
      const auto it = at.find({v, static_cast<int32_t>(r + 1)});
      ASSERT_NE(it, at.end()) << name << " " << r + 1;
      const double base = d0[r] + m0[r], result = S.cumulative[it->second];
      ASSERT_GT(std::fabs(result), 1e-3) << name << " does not move in region " << r + 1;
      EXPECT_NEAR(d1[r] + m1[r] - base, base * result / 100.0, 2e-5 * base) << name << " in region " << r + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Johansen, ::testing::Values(std::pair{3, 5}, std::pair{4, 7}),
                         [](const auto& i) {
                           return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

}  // namespace
}  // namespace novek::simtest
