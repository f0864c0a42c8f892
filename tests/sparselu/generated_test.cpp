// The default sparse solver on generated matrices, checked by the scaled
// residual and against an independent solver (UMFPACK, double precision).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sparselu/ma48run.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"
#include "sparselu/scaling.h"

namespace novek {
namespace {

using sparsetest::Ma48Run;
using sparsetest::Triplets;

struct Generated {
  std::string name;
  Triplets t;
  bool scale = false;  // scaled first, as the step solver does
};

std::vector<Generated> matrices() {
  using namespace sparsetest;
  std::vector<Generated> out;
  out.push_back({"dominant-200", diagDominant(200, 5, 11)});
  out.push_back({"dominant-700", diagDominant(700, 3, 12)});
  out.push_back({"blocks-400", plantedBlocks(400, 12, 5, 13)});
  out.push_back({"blocks-2000", plantedBlocks(2000, 40, 6, 14)});
  out.push_back({"wide-dominant-300", wideMagnitudes(diagDominant(300, 4, 15), 16), true});
  out.push_back({"wide-blocks-800", wideMagnitudes(plantedBlocks(800, 20, 5, 17), 18), true});
  out.push_back({"wide-cge-2000", wideMagnitudes(cgeLike(2000, 10, 20, 22), 23), true});
  out.push_back({"cge-1000", cgeLike(1000, 10, 20, 19)});
  out.push_back({"cge-3000", cgeLike(3000, 10, 20, 20)});
  return out;
}

// Largest |x - y| relative to the size of y at that component, with a floor
// of `floor` times the largest |y|.
double disagreement(const std::vector<float>& x, const std::vector<double>& y, double floor) {
  double ymax = 0;
  for (double v : y) ymax = std::max(ymax, std::fabs(v));
  double d = 0;
  for (size_t i = 0; i < y.size(); ++i)
    d = std::max(d, std::fabs(x[i] - y[i]) / (std::fabs(y[i]) + floor * ymax));
  return d;
}

// Normwise in the unknowns divided by their scale factors.
double scaledDisagreement(const std::vector<float>& x, const std::vector<double>& y,
                          const std::vector<double>& scale) {
  double num = 0, den = 0;
  for (size_t i = 0; i < y.size(); ++i) {
    num = std::max(num, std::fabs(x[i] - y[i]) / scale[i]);
    den = std::max(den, std::fabs(y[i]) / scale[i]);
  }
  return num / den;
}

// Row and column factors from MC29A, as the step solver applies them.
struct Scaled {
  Triplets t;
  std::vector<double> r, c;
};
Scaled scaleByMc29(const Triplets& t) {
  Scaled s{t, std::vector<double>(t.n, 1.0), std::vector<double>(t.n, 1.0)};
  std::vector<float> rl(t.n), cl(t.n), wk(5 * t.n);
  int32_t ifail = 0;
  MC29A(t.n, t.n, t.ne(), t.a.data(), t.irn.data(), t.jcn.data(), rl.data(), cl.data(), wk.data(),
        0, ifail);
  EXPECT_EQ(ifail, 0);
  for (int32_t i = 0; i < t.n; ++i) {
    s.r[i] = std::exp(double(rl[i]));
    s.c[i] = std::exp(double(cl[i]));
  }
  for (int32_t k = 0; k < t.ne(); ++k)
    s.t.a[k] = float(t.a[k] * s.r[t.irn[k] - 1] * s.c[t.jcn[k] - 1]);
  return s;
}

// The solution of the unscaled system through the factors of the scaled one.
std::vector<float> solveScaled(Ma48Run& r, const Scaled& sc, const std::vector<float>& b,
                               int32_t job, bool trans, int32_t& info) {
  std::vector<float> bs(b.size());
  const auto& left = trans ? sc.c : sc.r;
  const auto& right = trans ? sc.r : sc.c;
  for (size_t i = 0; i < b.size(); ++i) bs[i] = float(b[i] * left[i]);
  auto s = r.solve(bs, job, trans);
  info = s.info;
  for (size_t i = 0; i < s.x.size(); ++i) s.x[i] = float(s.x[i] * right[i]);
  return s.x;
}

void check(const std::string& name, const Triplets& t, Ma48Run& r, bool refactored,
           const Scaled* sc = nullptr) {
  std::vector<double> xt(t.n);
  for (int32_t i = 0; i < t.n; ++i) xt[i] = std::sin(0.37 * i) + 1.5;
  const auto bd = sparsetest::multiply(t, xt);
  const std::vector<float> b(bd.begin(), bd.end());
  std::vector<double> bdf(b.begin(), b.end());  // the single-precision b, exactly

  sparsetest::Umfpack u(t);
  ASSERT_TRUE(u.factor()) << name;
  const std::vector<double> xu = u.solve(bdf);
  ASSERT_LT(sparsetest::scaledResidual(t, xu, bdf), 1e-12) << name;

  for (int32_t job : {1, 2, 3}) {
    auto s = r.solve(b, job);
    if (sc) s.x = solveScaled(r, *sc, b, job, false, s.info);
    ASSERT_EQ(s.info, 0) << name << " job " << job;
    std::vector<double> x(s.x.begin(), s.x.end());
    const double res = sparsetest::scaledResidual(t, x, bdf);
    // Scaled matrices: the error is measured in the scaled unknowns.
    const double dis = sc ? scaledDisagreement(s.x, xu, sc->c) : disagreement(s.x, xu, 1e-3);
    const double resTol = job == 3 ? 1e-5 : (sc ? 1e-2 : 1e-3);
    EXPECT_LT(res, resTol) << name << (refactored ? " refactorised" : "") << " job " << job;
    EXPECT_LT(dis, job == 3 ? 1e-3 : 5e-2) << name << (refactored ? " refactorised" : "") << " job " << job;
    if (job >= 2 && !sc) {
      EXPECT_LT(s.error[0] + s.error[1], resTol) << name;
    }
  }
  // The transposed system agrees as well.
  const std::vector<double> xut = u.solve(bdf, true);
  auto st = r.solve(b, 3, true);
  if (sc) st.x = solveScaled(r, *sc, b, 3, true, st.info);
  ASSERT_EQ(st.info, 0);
  EXPECT_LT(sc ? scaledDisagreement(st.x, xut, sc->r) : disagreement(st.x, xut, 1e-3), 1e-3)
      << name << " transposed";
}

TEST(Ma48Generated, AgreesWithIndependentSolver) {
  for (const auto& g : matrices()) {
    Scaled sc1, sc2;
    if (g.scale) sc1 = scaleByMc29(g.t);
    Ma48Run r(g.scale ? sc1.t : g.t);
    ASSERT_EQ(r.analyseFactorise(), 0) << g.name;
    check(g.name, g.t, r, false, g.scale ? &sc1 : nullptr);
    // The same pattern with new values, refactorised with the old pivots.
    const Triplets t2 = sparsetest::newValues(g.t, 0.2, 99);
    if (g.scale) sc2 = scaleByMc29(t2);
    const Triplets& f2 = g.scale ? sc2.t : t2;
    const int32_t s = r.factorise(2, f2.a);
    ASSERT_EQ(s, 0) << g.name;
    check(g.name, t2, r, true, g.scale ? &sc2 : nullptr);
    // A fresh JOB 1 factorisation of the new values gives the same kind of
    // result as the refactorisation (new pivots may need a larger store).
    int32_t s1 = r.factorise(1, f2.a);
    if (s1 == -3) {
      EXPECT_GT(r.info[3], r.la);
      r.t = f2;
      s1 = r.analyseFactorise();
    }
    ASSERT_EQ(s1, 0) << g.name;
    check(g.name, t2, r, false, g.scale ? &sc2 : nullptr);
  }
}

TEST(Ma48Generated, KernelChoicesAgree) {
  // Vector, matrix-vector and blocked dense kernels (several block sizes)
  // on a matrix with a large full part.
  const Triplets t = sparsetest::diagDominant(400, 6, 21);
  std::vector<double> xt(t.n, 1.0);
  const auto bd = sparsetest::multiply(t, xt);
  const std::vector<float> b(bd.begin(), bd.end());
  for (int32_t k5 : {0, 1, 2, 7, 32, 1000}) {
    Ma48Run r(t);
    r.icntl[4] = k5;
    ASSERT_EQ(r.analyseFactorise(), 0);
    const auto s = r.solve(b, 3);
    std::vector<double> x(s.x.begin(), s.x.end());
    EXPECT_LT(sparsetest::scaledResidual(t, x, bd), 1e-5) << k5;
  }
}

TEST(Ma48Generated, SearchLimitsAndThresholds) {
  const Triplets t = sparsetest::plantedBlocks(600, 30, 5, 23);
  std::vector<double> xt(t.n, 1.0);
  const auto bd = sparsetest::multiply(t, xt);
  const std::vector<float> b(bd.begin(), bd.end());
  struct Case {
    int32_t search;
    float u;
    float density;
  };
  const Case cases[] = {{3, 0.1f, 0.5f}, {0, 0.1f, 0.5f}, {-1, 0.1f, 0.5f}, {1, 1.0f, 0.5f},
                        {3, 0.0f, 0.5f}, {3, 0.1f, 1.0f}, {3, 0.1f, 0.0f}, {10, 0.5f, 0.2f}};
  for (const Case& c : cases) {
    Ma48Run r(t);
    r.icntl[3] = c.search;
    r.cntl[1] = c.u;
    r.cntl[0] = c.density;
    ASSERT_EQ(r.analyseFactorise(), 0) << c.search << " " << c.u << " " << c.density;
    const auto s = r.solve(b, 3);
    std::vector<double> x(s.x.begin(), s.x.end());
    EXPECT_LT(sparsetest::scaledResidual(t, x, bd), 1e-5) << c.search << " " << c.u;
    const Triplets t2 = sparsetest::newValues(t, 0.1, 7);
    EXPECT_EQ(r.factorise(2, t2.a), 0);
  }
}

}  // namespace
}  // namespace novek
