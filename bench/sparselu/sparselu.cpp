// Sparse LU benchmark: on the same matrices, in one run, times our
// analyse+factorise, refactorise with the pivots kept and one solve, counts
// the entries in the factors, and compares with UMFPACK, KLU and SuperLU's
// single-precision driver, printing the ratios.
//
//   bench_sparselu [--max N] [--sizes N1,N2,...] [--fill-sizes N1,...]
//                  [--family cge|fill|both]
//                  [--reps R] [--large-reps R] [--storage F] [--fill-storage F]
//                  [--ma28-max N] [--ours-only] [file.mtx ...]
//
// --reps timed runs of each figure (3 by default), --large-reps on matrices
// of order above 30,000 (as --reps by default). Our arrays start at F times
// the entries (--storage for every matrix, --fill-storage for the
// fill-heavy family; at least 2): when that holds the analysis and the
// factors, the first analysis and factorisation is the first timed run,
// and nothing is repeated; otherwise the arrays grow to the lengths asked
// for, outside the clock, before the timed runs. Each peer's first
// factorisation is likewise timed and then kept for its refactorisations
// and solves.
//
// --ours-only leaves the peers out (KLU and SuperLU take minutes on the
// random fill-heavy system), for whole-process runs timed from outside.
//
// The MA28 family runs beside it on the model-like matrices of order up to
// --ma28-max (30,000 by default); it has no dense switch, so it is left out
// on the fill-heavy family.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "sparselu/ma48run.h"
#include "sparselu/peers.h"
#include "ma28_bench.h"

using namespace novek;
using namespace novek::sparsebench;
using sparsetest::Ma48Run;

namespace {

std::vector<double> rhsOf(const Triplets& t) {
  std::vector<double> x(t.n);
  for (int32_t i = 0; i < t.n; ++i) x[i] = 1.0 + 0.25 * std::sin(0.1 * i);
  return sparsetest::multiply(t, x);
}

Figures runOurs(const Triplets& t, const Triplets& t2, const std::vector<double>& b, int reps,
                double storage) {
  Figures f;
  f.solver = "ours";
  // Storage: the length given, when the analysis and the factors fit in
  // it, and the first run is timed; otherwise grown once to the length the
  // analysis asks for, outside the clock. The timed runs reuse the same
  // arrays (one copy of them in memory).
  Ma48Run r(t, storage > 2 ? int64_t(storage * double(t.ne())) : 0);
  std::vector<double> first;
  {
    const double t0 = now();
    bool fits = r.analyse(1, false) >= 0 && r.info[3] <= r.la;
    fits = fits && r.factorise(1, t.a) >= 0;
    if (fits) first.push_back(now() - t0);
  }
  if (first.empty() && r.analyseFactorise() < 0) return f;
  f.factor = medianWith(first, reps, [&] {
    r.analyse(1, false);
    r.factorise(1, t.a);
  });
  // Entries in the factors: the length used in A/IRN (stored entries and
  // factors, full parts held dense) less the entries of the non-triangular
  // diagonal blocks, which the factors of those blocks replace.
  f.lu = int64_t(r.info[3]) - r.info[8];
  f.refactor = timeMedian(reps, [&] { r.factorise(2, t2.a); });
  if (r.info[0] < 0) f.refactor = -1;
  const std::vector<float> bf(b.begin(), b.end());
  Ma48Run::Solution s;
  f.solve = timeMedian(reps, [&] { s = r.solve(bf, 1); });
  std::vector<double> x(s.x.begin(), s.x.end());
  const auto b2 = std::vector<double>(bf.begin(), bf.end());
  f.resid = sparsetest::scaledResidual(t2, x, b2);
  return f;
}

template <typename Solver>
Figures runPeer(const char* name, const Triplets& t, const Triplets& t2,
                const std::vector<double>& b, int reps) {
  Figures f;
  f.solver = name;
  // The last of the timed factorisations is kept for the refactorisations
  // and solves.
  std::unique_ptr<Solver> kept;
  bool ok = true;
  f.factor = timeMedian(reps, [&] {
    kept.reset();
    kept = std::make_unique<Solver>(t);
    ok = kept->factor();
  });
  if (!ok) {
    f.factor = -1;
    return f;
  }
  Solver& s = *kept;
  f.lu = s.luEntries();
  ok = true;
  f.refactor = timeMedian(reps, [&] { ok = s.refactor(t2.a); });
  if (!ok) f.refactor = -1;
  std::vector<double> x;
  f.solve = timeMedian(reps, [&] { x = s.solve(b); });
  f.resid = sparsetest::scaledResidual(t2, x, b);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 3, largeReps = -1;
  double storage = 0, fillStorage = 0;
  int64_t ma28Max = kMa28DefaultMaxN;
  bool oursOnly = false;
  std::vector<char*> rest = {argv[0]};
  for (int k = 1; k < argc; ++k) {
    if (std::string(argv[k]) == "--ma28-max" && k + 1 < argc) {
      ma28Max = std::atoll(argv[++k]);
      continue;
    }
    if (std::string(argv[k]) == "--ours-only") {
      oursOnly = true;
      continue;
    }
    if (std::string(argv[k]) == "--reps" && k + 1 < argc) {
      reps = std::max(1, std::atoi(argv[++k]));
      continue;
    }
    if (std::string(argv[k]) == "--large-reps" && k + 1 < argc) {
      largeReps = std::max(1, std::atoi(argv[++k]));
      continue;
    }
    if (std::string(argv[k]) == "--storage" && k + 1 < argc) {
      storage = std::atof(argv[++k]);
      continue;
    }
    if (std::string(argv[k]) == "--fill-storage" && k + 1 < argc) {
      fillStorage = std::atof(argv[++k]);
      continue;
    }
    rest.push_back(argv[k]);
  }
  const char* threads = std::getenv("OPENBLAS_NUM_THREADS");
  if (largeReps < 0) largeReps = reps;
  std::printf("sparse LU benchmark, median of %d (%d above order 30,000), OPENBLAS_NUM_THREADS=%s\n",
              reps, largeReps, threads ? threads : "(unset)");
  if (storage > 0 || fillStorage > 0)
    std::printf("our storage: %g times the entries, fill-heavy family %g\n", storage,
                fillStorage > 0 ? fillStorage : storage);
  const auto mats = benchMatrices(int(rest.size()), rest.data());
  for (const auto& m : mats) {
    const Triplets t2 = sparsetest::newValues(m.t, 0.1, 4242);
    const std::vector<double> b = rhsOf(t2);
    printHeader(m);
    const bool fill = m.name.rfind("fill-", 0) == 0;
    const int r = m.t.n > 30000 ? largeReps : reps;
    const Figures ours = runOurs(m.t, t2, b, r, fill && fillStorage > 0 ? fillStorage : storage);
    printRow(ours);
    // Each row as soon as its solver is done (a large matrix takes minutes).
    std::fflush(stdout);
    if (oursOnly) continue;
    std::vector<Figures> peers;
    auto peer = [&](Figures f) {
      printRow(f);
      std::fflush(stdout);
      peers.push_back(std::move(f));
    };
    peer(runPeer<sparsetest::Umfpack>("UMFPACK", m.t, t2, b, r));
    peer(runPeer<sparsetest::Klu>("KLU", m.t, t2, b, r));
    peer(runPeer<sparsetest::SuperluS>("SuperLU(s)", m.t, t2, b, r));
    printRatios(ours, peers);
    // The alternative family beside the default one.
    if (m.t.n <= ma28Max && !fill) {
      const Figures m28 = ma28Figures(m.t, t2, b, r);
      printRow(m28);
      printRatios(m28, peers);
      if (ours.factor > 0 && m28.factor > 0)
        std::printf("  ratio MA28 factor / ours factor: %.2f\n", m28.factor / ours.factor);
    }
    std::fflush(stdout);
  }
  return 0;
}
