// Shared frame of the sparse LU benchmarks: the matrices to run (generated
// model-like matrices and Matrix Market files), a wall clock, and a table of
// times with ratios against the fastest peer.
#pragma once

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sparselu/matgen.h"

namespace novek::sparsebench {

using sparsetest::Triplets;

inline double now() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

// Median of the times of earlier runs (a first run, when it counted) and
// of further runs of f() up to `reps` in all, in seconds (the machine may be
// shared: the median is steadier than the best or the mean).
template <typename F>
double medianWith(std::vector<double> times, int reps, F&& f) {
  while (int(times.size()) < reps) {
    const double t0 = now();
    f();
    times.push_back(now() - t0);
  }
  std::sort(times.begin(), times.end());
  const size_t h = times.size() / 2;
  return times.size() % 2 ? times[h] : 0.5 * (times[h - 1] + times[h]);
}

// Median of `reps` runs of f().
template <typename F>
double timeMedian(int reps, F&& f) {
  return medianWith({}, reps, std::forward<F>(f));
}

struct NamedMatrix {
  std::string name;
  Triplets t;
};

// Reads a real square Matrix Market coordinate file ("general" or
// "symmetric"; pattern files get unit values). Returns false with a reason.
inline bool readMatrixMarket(const std::string& path, Triplets& t, std::string& why) {
  std::ifstream in(path);
  if (!in) {
    why = "cannot open " + path;
    return false;
  }
  std::string line;
  if (!std::getline(in, line) || line.rfind("%%MatrixMarket", 0) != 0) {
    why = "not a Matrix Market file: " + path;
    return false;
  }
  const bool pattern = line.find("pattern") != std::string::npos;
  const bool symmetric = line.find("symmetric") != std::string::npos;
  if (line.find("coordinate") == std::string::npos || line.find("complex") != std::string::npos) {
    why = "only real coordinate files are read: " + path;
    return false;
  }
  while (std::getline(in, line) && (line.empty() || line[0] == '%')) {
  }
  std::istringstream hs(line);
  int64_t m = 0, n = 0, nz = 0;
  if (!(hs >> m >> n >> nz) || m != n || n < 1 || n > INT32_MAX || nz < 1 || nz > INT32_MAX / 2) {
    why = "bad or non-square size line in " + path;
    return false;
  }
  t = Triplets();
  t.n = int32_t(n);
  for (int64_t k = 0; k < nz; ++k) {
    int64_t i = 0, j = 0;
    double v = 1.0;
    if (!(in >> i >> j) || (!pattern && !(in >> v)) || i < 1 || i > n || j < 1 || j > n) {
      why = "bad entry " + std::to_string(k + 1) + " in " + path;
      return false;
    }
    t.add(int32_t(i), int32_t(j), float(v));
    if (symmetric && i != j) t.add(int32_t(j), int32_t(i), float(v));
  }
  return true;
}

// The positive orders up to 10,000,000 of a comma-separated list.
inline std::vector<int32_t> sizeList(const char* text) {
  std::vector<int32_t> out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) {
    const long long n = std::atoll(item.c_str());
    if (n > 0 && n <= 10000000) out.push_back(int32_t(n));
  }
  return out;
}

// The standard set: model-like matrices of N = 1,000 to 100,000 with 10 to
// 20 entries per column, the fill-heavy family (regions of 200 variables
// along a trade chain, dense price-index rows and columns) of N = 10,000 to
// 100,000 and, at the fill-heavy orders up to 10,000, a random diagonally
// dominant matrix of 7 entries per column ("fill-random-N": 70,000 entries
// at N = 10,000, whose factors hold 19.6 million), then any Matrix Market
// files named on the command line.
// "--max N" limits the generated sizes, "--sizes N1,N2,..." chooses them
// ("--sizes 0" none; for both families unless "--fill-sizes N1,..." follows
// it, which sets the fill-heavy sizes alone), "--family cge|fill|both" the
// families.
inline std::vector<NamedMatrix> benchMatrices(int argc, char** argv) {
  std::vector<NamedMatrix> out;
  int64_t maxN = 100000;
  std::vector<int32_t> sizes = {1000, 3000, 10000, 30000, 100000};
  std::vector<int32_t> fillSizes = {10000, 30000, 100000};
  std::string family = "both";
  std::vector<std::string> files;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--family" && k + 1 < argc) {
      family = argv[++k];
    } else if (a == "--max" && k + 1 < argc) {
      maxN = std::atoll(argv[++k]);
    } else if (a == "--sizes" && k + 1 < argc) {
      sizes = sizeList(argv[++k]);
      fillSizes = sizes;
    } else if (a == "--fill-sizes" && k + 1 < argc) {
      fillSizes = sizeList(argv[++k]);
    } else {
      files.push_back(a);
    }
  }
  if (family != "fill")
    for (int32_t n : sizes) {
      if (n > maxN) continue;
      out.push_back({"cge-" + std::to_string(n), sparsetest::cgeLike(n, 10, 20, 1000 + n)});
    }
  if (family != "cge")
    for (int32_t n : fillSizes) {
      if (n > maxN) continue;
      out.push_back({"fill-" + std::to_string(n), sparsetest::fillHeavyCge(n, 200, 5000 + n)});
      if (n <= 10000)
        out.push_back({"fill-random-" + std::to_string(n), sparsetest::diagDominant(n, 7, 5000 + n)});
    }
  for (const auto& f : files) {
    NamedMatrix nm;
    nm.name = f;
    std::string why;
    if (!readMatrixMarket(f, nm.t, why)) {
      std::fprintf(stderr, " %%%% %s\n", why.c_str());
      continue;
    }
    out.push_back(std::move(nm));
  }
  return out;
}

// One solver's figures on one matrix; negative time = failed or not run.
struct Figures {
  std::string solver;
  double factor = -1;    // analyse + factorise
  double refactor = -1;  // refactorise with the pivots kept
  double solve = -1;     // one solve, per right-hand side
  int64_t lu = -1;       // entries in the factors
  double resid = -1;     // scaled residual of the solve
};

inline void printHeader(const NamedMatrix& m) {
  std::printf("\n%s: N = %d, entries = %d\n", m.name.c_str(), m.t.n, m.t.ne());
  std::printf("  %-14s %12s %12s %12s %12s %10s\n", "solver", "factor s", "refactor s",
              "solve s", "LU entries", "residual");
}

inline void printRow(const Figures& f) {
  auto num = [](double v) {
    char b[32];
    if (v < 0)
      std::snprintf(b, sizeof b, "%12s", "-");
    else
      std::snprintf(b, sizeof b, "%12.5f", v);
    return std::string(b);
  };
  std::printf("  %-14s %s %s %s %12lld %10.2e\n", f.solver.c_str(), num(f.factor).c_str(),
              num(f.refactor).c_str(), num(f.solve).c_str(), (long long)f.lu, f.resid);
}

// Ratios of `ours` against the fastest peer (smaller is better for us).
inline void printRatios(const Figures& ours, const std::vector<Figures>& peers) {
  double bf = 1e300, bs = 1e300;
  int64_t blu = INT64_MAX;
  std::string nf, ns, nl;
  for (const auto& p : peers) {
    if (p.factor > 0 && p.factor < bf) bf = p.factor, nf = p.solver;
    if (p.solve > 0 && p.solve < bs) bs = p.solve, ns = p.solver;
    if (p.lu > 0 && p.lu < blu) blu = p.lu, nl = p.solver;
  }
  if (ours.factor > 0 && !nf.empty())
    std::printf("  ratio %s factor / fastest peer (%s): %.2f\n", ours.solver.c_str(),
                nf.c_str(), ours.factor / bf);
  if (ours.factor > 0 && ours.refactor > 0)
    std::printf("  ratio %s factor / own refactor: %.2f\n", ours.solver.c_str(),
                ours.factor / ours.refactor);
  if (ours.solve > 0 && !ns.empty())
    std::printf("  ratio %s solve / fastest peer (%s): %.2f\n", ours.solver.c_str(),
                ns.c_str(), ours.solve / bs);
  if (ours.lu > 0 && !nl.empty())
    std::printf("  ratio %s LU entries / smallest peer (%s): %.2f\n", ours.solver.c_str(),
                nl.c_str(), double(ours.lu) / double(blu));
}

}  // namespace novek::sparsebench
