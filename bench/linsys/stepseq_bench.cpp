// A 20-step Gragg-like sequence on CGE-like systems: one analysis, then at
// every step new values of the same structure, a refactorisation reusing
// the pivots and a solve of the step's right-hand side, done by the step
// solve of this program (the structure fitted into the stored one, the
// stored pivots loaded, MA48B reusing them, every column solved with
// refinement and the residual check), and in the same run by UMFPACK
// (symbolic and numeric of the first step's values, numeric at every later
// step) and KLU (analysis and factorisation, then a refactorisation at every
// later step). Prints the whole sequence's time of each and where it goes.
//
//   bench_linsys_stepseq [--ours-only] [order ...]   (default 10000 100000)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "common/runstart.h"
#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/factored.h"
#include "linsys/steproom.h"
#include "linsys/reuse.h"
#include "linsys/solve.h"
#include "runctl/messages.h"
#include "sparselu/ma48.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

// One BLAS thread: the dense kernels of these systems are small, and idle
// BLAS threads spinning on a shared machine would be timed as well.
extern "C" void openblas_set_num_threads(int);

using namespace novek;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSteps = 20;

double secs(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

// The values of step s: the same structure, values drifting.
std::vector<float> values_at(const sparsetest::Triplets& t, int s) {
  std::vector<float> v(t.a);
  for (size_t k = 0; k < v.size(); ++k) v[k] *= 1.0f + 0.01f * s * static_cast<float>(std::sin(0.37 * k));
  return v;
}

std::vector<float> rhs_of(int32_t n, int s) {
  std::vector<float> b(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) b[static_cast<size_t>(i)] = 1.0f + 0.1f * std::cos(0.01 * i + s);
  return b;
}

// Where a sequence's time goes. Ours: fitting each new left-hand side
// into the stored structure (KMSIM3), the first analysis (KMSIM5 with
// MA48A), loading the stored pivot information at later steps (KMSIM5),
// writing the pivot block to the pivot work file, the first factorisation
// and the refactorisations (MA48B) and the solves with refinement and
// checks (KMS3C). The peers: their analysis with the first factorisation,
// their refactorisations and their solves.
struct Phases {
  double fit = 0, analyse = 0, load = 0, store = 0, first = 0, factorise = 0, solve = 0;
  // Of our analysis: the entries, INFO(2) compressions, INFO(3), INFO(4)
  // and INFO(7), the largest block (to set beside the sparse LU
  // benchmark's, whose matrices differ).
  int32_t ne = 0, info2 = 0, info3 = 0, info4 = 0, info7 = 0;
};

// FNV-1a over the bytes of v, continuing from h: a digest of every step's
// solution, to see that a change to the code left them bit for bit as they
// were.
uint64_t fold(uint64_t h, const std::vector<float>& v) {
  const auto* c = reinterpret_cast<const unsigned char*>(v.data());
  for (size_t i = 0; i < v.size() * sizeof(float); ++i) {
    h ^= c[i];
    h *= 1099511628211ull;
  }
  return h;
}

double run_ours(const sparsetest::Triplets& t, double& resid, uint64_t& digest, Phases& ph) {
  const int32_t n = t.n, ne = t.ne();
  const int32_t len = 40 * ne + 10 * n;
  bench::StepRoom sr(n, len);
  auto& [a, w, y, r, ar, rhs, one, irn, jcn, colptr, keep, iww, dr, dbg, dir, s, st, ra] = sr;
  std::vector<float> cum(static_cast<size_t>(n));
  // The left-hand side of a step as the assembly leaves it, sorted by column.
  sparsetest::Csc csc(t);
  auto load = [&](const std::vector<float>& v) -> int32_t {
    csc.setValues(v);
    int32_t p = 0;
    for (int32_t j = 0; j < n; ++j) {
      colptr[static_cast<size_t>(j)] = p + 1;
      for (int32_t q = csc.ap[static_cast<size_t>(j)]; q < csc.ap[static_cast<size_t>(j + 1)]; ++q) {
        a[static_cast<size_t>(p)] = static_cast<float>(csc.ax[static_cast<size_t>(q)]);
        irn[static_cast<size_t>(p)] = csc.ai[static_cast<size_t>(q)] + 1;
        jcn[static_cast<size_t>(p)] = j + 1;
        ++p;
      }
    }
    colptr[static_cast<size_t>(n)] = p + 1;
    return p;
  };
  std::string e(70, ' ');
  double total = 0;
  std::vector<float> last;
  for (int step = 1; step <= kSteps; ++step) {
    const std::vector<float> v = values_at(t, step);
    int32_t lhsnz = load(v);  // the assembly, not timed
    const auto t0 = Clock::now();
    Kmsim3Flags f;
    f.ISTEP = step;
    f.DBGOPT = dbg.data();
    int32_t newpiv = 1;
    KMSIM3(f, lhsnz, st, ra, 71, newpiv, e);
    const auto t1 = Clock::now();
    Kmsim5Io io;
    io.ISTEP = step;
    io.DBGOPT = dbg.data();
    io.CNTL = &s.CNTL;
    io.ICNTL = &s.ICNTL;
    io.INFO = &s.INFO;
    io.IWW = iww.data();
    s.CNTL[1] = 0.1f;
    KMSIM5(newpiv, lhsnz, 1, st, ra, 71, io, e);
    const auto t2 = Clock::now();
    if (newpiv != 0) {
      ph.ne = lhsnz;
      ph.info2 = s.INFO[1];
      ph.info3 = s.INFO[2];
      ph.info4 = s.INFO[3];
      ph.info7 = s.INFO[6];
    }
    float rinfo = 0;
    MA48B(n, n, lhsnz, newpiv == 0 ? 2 : 1, len, a.data(), irn.data(), jcn.data(), keep.data(),
          s.CNTL.data(), s.ICNTL.data(), w.data(), iww.data(), s.INFO.data(), &rinfo);
    const auto t3 = Clock::now();
    if (newpiv != 0) write_ma48_block(71, step, 1, s.INFO[3], lhsnz, false, false, nullptr, nullptr, st, ra, e);
    const auto t4 = Clock::now();
    cum = rhs_of(n, step);
    StepSolve p;
    p.DBGOPT = dbg.data();
    p.RHS = rhs.data();
    p.RSCAL = p.CSCAL = one.data();
    p.KSTEPA = step;
    const auto t5 = Clock::now();
    KMS3C(s, p, cum.data(), n, nullptr, 0, e);
    const auto t6 = Clock::now();
    auto d = [](Clock::time_point x, Clock::time_point y) { return std::chrono::duration<double>(y - x).count(); };
    ph.fit += d(t0, t1);
    (newpiv != 0 ? ph.analyse : ph.load) += d(t1, t2);
    (newpiv != 0 ? ph.first : ph.factorise) += d(t2, t3);
    ph.store += d(t3, t4);
    ph.solve += d(t5, t6);
    total += d(t0, t4) + d(t5, t6);
    if (e[0] == 'E') {
      std::printf("step %d failed: %s\n", step, e.c_str());
      return -1;
    }
    last = cum;
    digest = fold(digest, cum);
  }
  // Residual of the last step's solution (A x = -b).
  sparsetest::Triplets t20 = t;
  t20.a = values_at(t, kSteps);
  const std::vector<float> b = rhs_of(n, kSteps);
  std::vector<double> x(last.begin(), last.end()), bd(b.size());
  for (size_t i = 0; i < b.size(); ++i) bd[i] = -b[i];
  resid = sparsetest::scaledResidual(t20, x, bd);
  host::close_unit(71, false);
  return total;
}

// The peer's sequence: its analysis and first factorisation of the first
// step's values, then a refactorisation with the new values at every later
// step, and one solve per step.
template <class Solver>
double run_peer(const sparsetest::Triplets& t, Phases& ph) {
  sparsetest::Triplets t1 = t;
  t1.a = values_at(t, 1);
  double total = 0;
  const auto t0 = Clock::now();
  Solver s(t1);
  if (!s.factor()) return -1;
  ph.first = secs(t0);
  total += ph.first;
  for (int step = 1; step <= kSteps; ++step) {
    const std::vector<float> b = rhs_of(t.n, step);
    if (step > 1) {
      const std::vector<float> v = values_at(t, step);
      const auto a = Clock::now();
      if (!s.refactor(v)) return -1;
      const double dt = secs(a);
      ph.factorise += dt;
      total += dt;
    }
    std::vector<double> bd(b.begin(), b.end());
    const auto a = Clock::now();
    volatile double sink = s.solve(bd)[0];
    (void)sink;
    const double dt = secs(a);
    ph.solve += dt;
    total += dt;
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int32_t> orders;
  bool peers = true;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--ours-only") {
      peers = false;
    } else {
      orders.push_back(std::stoi(argv[i]));
    }
  }
  if (orders.empty()) orders = {10000, 100000};
  testing_common::set_terminal_run_settings();
  openblas_set_num_threads(1);
  const novek::testing::TempDir aside;  // the step solve's messages, out of the table
  const std::string messages = aside.file("messages.txt");
  std::printf("%-10s %12s %12s %12s  %s\n", "order", "ours (s)", "UMFPACK (s)", "KLU (s)", "residual, digest of our solutions");
  for (int32_t n : orders) {
    const sparsetest::Triplets t = sparsetest::cgeLike(n, 3, 8, 2024);
    double resid = 0;
    uint64_t digest = 1469598103934665603ull;
    // Messages of the step solve go to the terminal; keep them out of the table.
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int quiet = ::open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(quiet, 1);
    Phases ph, pu, pk;
    const double ours = run_ours(t, resid, digest, ph);
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(quiet);
    ::close(saved);
    const double umf = peers ? run_peer<sparsetest::Umfpack>(t, pu) : 0.0;
    const double klu = peers ? run_peer<sparsetest::Klu>(t, pk) : 0.0;
    std::printf("%-10d %12.3f %12.3f %12.3f  %.2e %016llx\n", n, ours, umf, klu, resid,
                static_cast<unsigned long long>(digest));
    std::printf("  %-28s %10s %10s %10s\n", "", "ours", "UMFPACK", "KLU");
    auto row = [](const char* what, double o, double u, double k) {
      std::printf("  %-28s %10.3f %10.3f %10.3f\n", what, o, u, k);
    };
    auto ours_only = [](const char* what, double o) { std::printf("  %-28s %10.3f %10s %10s\n", what, o, "", ""); };
    row("analysis + 1st factorisation", ph.analyse + ph.first, pu.first, pk.first);
    ours_only("  of which analysis", ph.analyse);
    std::printf("    (%d entries, %d compressions, INFO(3) %d, INFO(4) %d, largest block %d)\n", ph.ne,
                ph.info2, ph.info3, ph.info4, ph.info7);
    ours_only("  of which 1st factorisation", ph.first);
    row("19 refactorisations", ph.factorise, pu.factorise, pk.factorise);
    row("20 solves", ph.solve, pu.solve, pk.solve);
    ours_only("fitting into the structure", ph.fit);
    ours_only("loading the stored pivots", ph.load);
    ours_only("writing the pivot block", ph.store);
  }
  return 0;
}
