// A whole run of the example against the linear algebra it needs. The run
// (by default the Gragg 2-4-6 run with extrapolation and automatic accuracy
// of gragg.cmf) is taken from its output with CPU reporting on, or run
// here; its LOG gives the run's whole time and its sequence of
// factorisations: which steps analysed anew, which refactorised with the
// pivots kept, and how many sets of right-hand sides each step solved. The
// matrices come from the run itself: a run of the same Command file without
// a simulation writes an Equations file (every column of the condensed
// system) and an Environment file (the closure); the left-hand side is the
// Equations file's matrix less the columns of the exogenous components, and
// the right-hand sides are the columns of the shocked components times their
// shocks, one set per step (the total and one column per subtotal). The
// values: step 1 of the run has the Equations file's own; when the run left
// its updated data file, a second Equations file made from that data gives
// the values at the end of the run, and a step between takes the values
// between the two in proportion to the share of the shocks done when it
// starts (entries outside the first pattern left out); without it every step
// has the first step's values.
//
// That sequence is then replayed with this program's solver (the pivot
// reuse test, the analysis or the loading of the stored pivots, MA48B, and
// every right-hand side solved with refinement and checks, as the step
// solver does it; every MA48C call is counted), with UMFPACK (symbolic and
// numeric at each analysis, numeric with the kept symbolic at each
// refactorisation, one solve without its own refinement per MA48C call of
// ours) and with KLU (analysis and factorisation, refactorisation, solve).
// The peers are slow on these matrices, so by default they time a sample --
// the first analysis with its factorisation, a few refactorisations and a
// few solves -- and the sequence's time is scaled from it by the run's
// counts; the table marks every figure m (measured on the whole sequence),
// s (scaled from the n timed) or f (no refactorisation timed: the first
// factorisation's time stands in for each). Our reuse test, pivot loads and
// pivot-block writes are shown beside the sequence, not in it.
//
//   bench_runseq --dir DIR [--regions R] [--commodities C] [--seed S]
//                [--cmf NAME] [--run-log FILE] [--rerun]
//                [--sample-refactors K] [--umfpack-refactors K]
//                [--klu-refactors K] [--sample-solves K]
//                [--ours-sample] [--peers-full] [--no-umfpack] [--no-klu]
//                [--peer-timeout S] [--room X] [--partial [--expect A,F,SETS]]
//
// DIR holds the example's inputs; with --regions the generator writes them
// there first (65 commodities and seed 1 unless said). The run's output is
// DIR/NAME.out (NAME gragg), as bench_simulation --keep leaves it, or FILE;
// without either (or with --rerun) the run is made here, with CPU reporting
// on. The Equations and Environment files are written under DIR/runseq-eq
// and DIR/runseq-end. --sample-refactors K (default 3) sets the
// refactorisations a sample times, --umfpack-refactors and --klu-refactors
// set them for one peer (0: none, the first factorisation stands in);
// --sample-solves K (default 5) the solves. --ours-sample times our solver
// by a sample too (its first analysis and K refactorisations with their
// solves); --peers-full replays the whole sequence with the peers. Each
// peer runs in a child process, given up after --peer-timeout seconds
// (default never): its sequence then took more than that, which the table
// shows as a bound. --room X gives our store X times the entries (default
// 7). --partial takes the output of a run still going (a long run's
// sample can be timed while it ends): the sequence so far gives the
// sample, --expect the counts to scale to (analyses, refactorisations,
// sets of right-hand sides), and the run's whole time is left out. One BLAS
// thread unless OPENBLAS_NUM_THREADS says otherwise.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "closure_shocks/environment.h"
#include "common/runstart.h"
#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/eqfile.h"
#include "linsys/factored.h"
#include "linsys/steproom.h"
#include "linsys/reuse.h"
#include "linsys/solve.h"
#include "simulation/runlog.h"
#include "sparselu/ma48.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

extern "C" void openblas_set_num_threads(int);

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every MA48C call of the step solves (refinement included) passes here:
// the link wraps the solver's own entry point.
namespace {
long g_ma48c_calls = 0;
}
void real_ma48c(int, int, bool, int, int, const float*, const int*, const int*, const float*, const int*, float*,
                float*, float*, float*, int*, int*) __asm__("__real__ZN5novek5MA48CEiibiiPKfPKiS3_S1_S3_PfS4_S4_S4_PiS5_");
void counted_ma48c(int m, int n, bool trans, int job, int la, const float* a, const int* irn, const int* keep,
                   const float* cntl, const int* icntl, float* rhs, float* x, float* error, float* w, int* iw,
                   int* info) __asm__("__wrap__ZN5novek5MA48CEiibiiPKfPKiS3_S1_S3_PfS4_S4_S4_PiS5_");
void counted_ma48c(int m, int n, bool trans, int job, int la, const float* a, const int* irn, const int* keep,
                   const float* cntl, const int* icntl, float* rhs, float* x, float* error, float* w, int* iw,
                   int* info) {
  ++g_ma48c_calls;
  real_ma48c(m, n, trans, job, la, a, irn, keep, cntl, icntl, rhs, x, error, w, iw, info);
}

namespace {

double secs(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

struct Child {
  int status = -1;
  double wall = 0.0;
  long maxrss_kb = 0;
};

// Runs argv in dir with stdout and stderr to out_file, stdin the empty
// file out_file.in beside it.
Child run_child(const std::vector<std::string>& argv, const fs::path& dir, const fs::path& out_file) {
  Child c;
  const std::string input = out_file.string() + ".in";
  std::ofstream(input, std::ios::binary | std::ios::trunc).close();
  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return c;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execv(a[0], a.data());
    _exit(127);
  }
  int st = 0;
  rusage ru{};
  wait4(pid, &st, 0, &ru);
  c.wall = secs(t0, Clock::now());
  c.maxrss_kb = ru.ru_maxrss;
  c.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return c;
}

// The file that takes the messages of the program's routines (quietly).
std::string g_messages = (fs::temp_directory_path() / "novek_bench_runseq_messages.txt").string();

// Messages of the program's routines go to the terminal; keep them out of
// the bench's own output while F runs (in the file g_messages).
template <class F>
auto quietly(F&& f) {
  std::fflush(stdout);
  const int saved = ::dup(1);
  const int quiet = ::open(g_messages.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  ::dup2(quiet, 1);
  struct Restore {
    int saved, quiet;
    ~Restore() {
      std::fflush(stdout);
      ::dup2(saved, 1);
      ::close(quiet);
      ::close(saved);
    }
  } restore{saved, quiet};
  return f();
}

// ---------------------------------------------------------------------------
// The run's sequence, from its LOG.

struct Event {
  bool analyse = false;  // analysed anew (else refactorised with the kept pivots)
  int subinterval = 1;
  int pass = 1;    // 1, 2 or 3: which multi-step calculation of the subinterval
  int step = 1;    // solve within the pass
  int steps = 1;   // solves of the pass
  int sets = 0;    // sets of right-hand sides solved after it
  double t = 0.0;  // share of the shocks done when the step starts
};

struct Sequence {
  std::vector<Event> events;
  int thrown = 0;  // analyses thrown away at a redo for LU room
  int analyses() const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [](const Event& e) { return e.analyse; }));
  }
  int refactors() const { return static_cast<int>(events.size()) - analyses(); }
  int sets() const {
    int s = 0;
    for (const auto& e : events) s += e.sets;
    return s;
  }
};

bool number_after(const std::string& line, const std::string& prefix, double& v) {
  const size_t p = line.find(prefix);
  if (p == std::string::npos) return false;
  const char* s = line.c_str() + p + prefix.size();
  char* end = nullptr;
  v = std::strtod(s, &end);
  return end != s;
}

Sequence parse_sequence(const std::string& log) {
  Sequence q;
  std::istringstream in(log);
  int subinterval = 1, pass = 0, step = 1, steps = 1, last_calc = -1;
  double done = 0.0, length = 1.0;
  bool open = false, analysed = false;
  Event cur;
  for (std::string raw; std::getline(in, raw);) {
    const std::string line = trim(raw);
    double v = 0;
    if (number_after(line, "(Setting ", v) && line.find("subintervals initially") != std::string::npos) {
      if (v >= 1) length = 1.0 / v;
    } else if (number_after(line, "Subinterval length set at ", v)) {
      length = v;
    } else if (number_after(line, "which means about ", v)) {
      done = v / 100.0;
    } else if (line.rfind("(Now have completed the whole simulation.)", 0) == 0) {
      done = 1.0;
    } else if (number_after(line, "+++>  Beginning subinterval number ", v) ||
               number_after(line, "+++>  Redoing subinterval number ", v)) {
      subinterval = static_cast<int>(v);
      pass = 0;
      last_calc = -1;
    } else if (line.rfind("--->  Beginning pass number 1 of ", 0) == 0) {
      double calc = 0;
      number_after(line, "--->  Beginning pass number 1 of ", calc);
      if (static_cast<int>(calc) != last_calc) ++pass;
      last_calc = static_cast<int>(calc);
    } else if (line.rfind("(Beginning pass number ", 0) == 0 || line.rfind("(Beginning a simulation.)", 0) == 0) {
      step = 1;
      steps = 1;
      if (number_after(line, "(Beginning pass number ", v)) step = static_cast<int>(v);
      if (number_after(line, " of a ", v)) steps = static_cast<int>(v);
    } else if (line.rfind("(Calculating the LU decomposition", 0) == 0) {
      open = true;
      analysed = false;
      cur = Event{};
      cur.subinterval = subinterval;
      cur.pass = std::max(pass, 1);
      cur.step = step;
      cur.steps = steps;
      const int n = std::max(steps - 1, 1);
      cur.t = std::min(1.0, done + length * std::min(1.0, double(step - 1) / n));
    } else if (open && line.rfind("[CPU time for MA48A is ", 0) == 0) {
      analysed = true;
    } else if (line.rfind("(Redoing submatrices with MMNZ allocation number", 0) == 0) {
      if (open && analysed) ++q.thrown;
      open = false;
    } else if (open && line.rfind("[CPU time for MA48B is ", 0) == 0) {
      cur.analyse = analysed;
      q.events.push_back(cur);
      open = false;
    } else if (line.rfind("[CPU time for solving all RH sides is ", 0) == 0) {
      // Step 1 of a later pass copies its solution: no solve of its own.
      if (!q.events.empty()) ++q.events.back().sets;
    }
  }
  return q;
}

// ---------------------------------------------------------------------------
// The matrices.

// The Equations file's matrix by columns (0-based rows), with its variables.
struct EqMatrix {
  int32_t nrow = 0, ncol = 0;
  std::vector<std::string> names;
  std::vector<int32_t> sizes;
  std::vector<int32_t> colptr;  // ncol + 1, 0-based
  std::vector<int32_t> rows;
  std::vector<float> vals;
};

bool read_equations(const fs::path& file, const novek::ModelId& id, int32_t nvar, EqMatrix& m, std::string& why) {
  std::error_code ec;
  const auto bytes = fs::file_size(file, ec);
  if (ec) {
    why = "no " + file.string();
    return false;
  }
  const int64_t cap = std::min<int64_t>(static_cast<int64_t>(bytes / 4 + 16), INT32_MAX / 2);
  novek::EquationsRoom room;
  room.NUMCVC = nvar;
  room.MMCOMP = static_cast<int32_t>(cap);
  room.MMNROW = static_cast<int32_t>(cap);
  room.MMNZ1 = room.MMNZ = static_cast<int32_t>(cap);
  room.MMNCOL = static_cast<int32_t>(cap);
  std::vector<float> a(static_cast<size_t>(cap));
  std::vector<int32_t> irn(static_cast<size_t>(cap)), cp(static_cast<size_t>(cap) + 1);
  novek::EquationsRead out;
  std::string e(70, ' ');
  novek::host::OpenOptions o;
  o.status = novek::host::OpenStatus::old_file;
  o.form = novek::host::Form::binary;
  o.read_only = true;
  quietly([&] {
    novek::host::open_unit(72, file.string(), o);
    novek::RDEQ4(72, room, id, {}, {}, out, a.data(), irn.data(), cp.data(), e);
    novek::host::close_unit(72, true);
    return 0;
  });
  if (e[0] == 'E') {
    why = "reading " + file.string() + ": " + trim(e);
    return false;
  }
  m.nrow = out.NROW;
  m.ncol = out.NCOL;
  m.names = out.NAMES;
  m.sizes = out.SIZES;
  m.colptr.assign(cp.begin(), cp.begin() + out.NCOL + 1);
  for (auto& p : m.colptr) --p;
  m.rows.assign(irn.begin(), irn.begin() + out.NNZ);
  for (auto& r : m.rows) --r;
  m.vals.assign(a.begin(), a.begin() + out.NNZ);
  return true;
}

struct Closure {
  novek::ModelId id;
  std::vector<std::string> names;
  std::vector<int32_t> sizes;
  std::vector<char> exogenous;  // per raw column
};

bool read_closure(const fs::path& file, Closure& c, std::string& why) {
  std::error_code ec;
  const auto bytes = fs::file_size(file, ec);
  if (ec) {
    why = "no " + file.string();
    return false;
  }
  const int32_t nvcap = 20000;
  const int32_t mmlist = static_cast<int32_t>(std::min<uintmax_t>(bytes / 4 + 16, INT32_MAX / 2));
  std::string mod(8, ' '), ident(60, ' '), e(70, ' ');
  int32_t ver = 0, nv = 0, tex = 0, tnd = 0;
  std::vector<std::string> nam;
  std::vector<int32_t> siz, exptr(nvcap), endptr(nvcap);
  std::vector<int32_t> exl(static_cast<size_t>(mmlist)), endl(static_cast<size_t>(mmlist));
  novek::host::OpenOptions o;
  o.status = novek::host::OpenStatus::old_file;
  o.form = novek::host::Form::binary;
  o.read_only = true;
  quietly([&] {
    novek::host::open_unit(73, file.string(), o);
    novek::RDEN4(73, nvcap, 1 << 30, mmlist, 0, mod, ver, ident, nv, nam, siz, exptr, endptr, tex, exl, tnd, endl, e);
    novek::host::close_unit(73, true);
    return 0;
  });
  if (e[0] == 'E') {
    why = "reading " + file.string() + ": " + trim(e);
    return false;
  }
  c.id.MODEL = mod;
  c.id.VERSION = ver;
  c.id.IDENT = ident;
  c.names.assign(nam.begin(), nam.begin() + nv);
  c.sizes.assign(siz.begin(), siz.begin() + nv);
  int64_t ncol = 0;
  for (int32_t s : c.sizes) ncol += s;
  c.exogenous.assign(static_cast<size_t>(ncol), 0);
  int64_t base = 0, k = 0;
  // A count equal to the variable's size makes all of it exogenous; a
  // smaller one lists its components.
  for (int32_t v = 0; v < nv; ++v) {
    const int32_t size = c.sizes[static_cast<size_t>(v)], cnt = exptr[static_cast<size_t>(v)];
    if (cnt == size) {
      std::fill_n(c.exogenous.begin() + base, size, 1);
    } else {
      for (int32_t q = 0; q < cnt; ++q, ++k) {
        const int32_t comp = k < tex ? exl[static_cast<size_t>(k)] : 0;
        if (comp < 1 || comp > size) {
          why = "component out of range in the closure";
          return false;
        }
        c.exogenous[static_cast<size_t>(base + comp - 1)] = 1;
      }
    }
    base += size;
  }
  return true;
}

// The shocks and subtotals of the Command file, in the simple forms the
// example's Command files use: "shock NAME = uniform VALUE ;" and
// "subtotal NAME ... = ...;".
struct Shocks {
  std::vector<std::pair<std::string, double>> shocks;
  std::vector<std::vector<std::string>> subtotals;
  std::vector<std::string> unread;  // statements of another form
};

Shocks read_shocks(const std::string& cmf) {
  Shocks s;
  std::istringstream in(cmf);
  for (std::string raw; std::getline(in, raw);) {
    std::string line = trim(raw);
    const std::string low = lower(line);
    if (low.rfind("shock ", 0) == 0) {
      std::istringstream w(line.substr(6));
      std::string name, eq, uni;
      double v = 0;
      if ((w >> name >> eq >> uni >> v) && eq == "=" && lower(uni) == "uniform") {
        s.shocks.emplace_back(lower(name), v);
      } else {
        s.unread.push_back(line);
      }
    } else if (low.rfind("subtotal ", 0) == 0) {
      const size_t eq = line.find('=');
      std::istringstream w(line.substr(9, eq == std::string::npos ? std::string::npos : eq - 9));
      std::vector<std::string> names;
      for (std::string n; w >> n;) names.push_back(lower(n));
      s.subtotals.push_back(names);
    }
  }
  return s;
}

// The left-hand side on the pattern of the first step, with the values at
// the start and (when known) the end of the run, and the columns of the
// shocked components (first values) for the right-hand sides.
struct Lhs {
  int32_t n = 0;
  std::vector<int32_t> colptr, rows;  // 0-based
  std::vector<float> a0, a1;
  bool have_end = false;
  int64_t end_outside = 0, end_missing = 0;
  int32_t exogenous = 0;
  // Per right-hand-side column (total first, then one per subtotal): the
  // shocked columns' entries (row, value times shock) summed into one
  // dense vector.
  std::vector<std::vector<float>> rhs;

  std::vector<float> values(double t) const {
    if (!have_end || t <= 0.0) return a0;
    std::vector<float> v(a0.size());
    const float w1 = static_cast<float>(t), w0 = 1.0f - w1;
    for (size_t k = 0; k < v.size(); ++k) v[k] = w0 * a0[k] + w1 * a1[k];
    return v;
  }
  int64_t ne() const { return static_cast<int64_t>(rows.size()); }
};

bool build_lhs(const EqMatrix& m, const EqMatrix* end, const Closure& c, const Shocks& sh, Lhs& L, std::string& why) {
  if (static_cast<size_t>(m.ncol) != c.exogenous.size()) {
    why = "the Equations file and the closure differ in their columns";
    return false;
  }
  L.colptr.assign(1, 0);
  for (int32_t j = 0; j < m.ncol; ++j) {
    if (c.exogenous[static_cast<size_t>(j)]) {
      ++L.exogenous;
      continue;
    }
    for (int32_t p = m.colptr[static_cast<size_t>(j)]; p < m.colptr[static_cast<size_t>(j) + 1]; ++p) {
      L.rows.push_back(m.rows[static_cast<size_t>(p)]);
      L.a0.push_back(m.vals[static_cast<size_t>(p)]);
    }
    L.colptr.push_back(static_cast<int32_t>(L.rows.size()));
  }
  L.n = static_cast<int32_t>(L.colptr.size()) - 1;
  if (L.n != m.nrow) {
    why = "the closure leaves " + std::to_string(L.n) + " columns for " + std::to_string(m.nrow) + " rows";
    return false;
  }
  if (end != nullptr && end->ncol == m.ncol && end->nrow == m.nrow) {
    L.have_end = true;
    L.a1.assign(L.a0.size(), 0.0f);
    std::vector<float> dense(static_cast<size_t>(m.nrow), 0.0f);
    std::vector<char> mark(static_cast<size_t>(m.nrow), 0);
    int32_t lc = 0;
    for (int32_t j = 0; j < m.ncol; ++j) {
      if (c.exogenous[static_cast<size_t>(j)]) continue;
      for (int32_t p = end->colptr[static_cast<size_t>(j)]; p < end->colptr[static_cast<size_t>(j) + 1]; ++p) {
        const size_t r = static_cast<size_t>(end->rows[static_cast<size_t>(p)]);
        dense[r] += end->vals[static_cast<size_t>(p)];
        mark[r] = 1;
      }
      for (int32_t p = L.colptr[static_cast<size_t>(lc)]; p < L.colptr[static_cast<size_t>(lc) + 1]; ++p) {
        const size_t r = static_cast<size_t>(L.rows[static_cast<size_t>(p)]);
        if (mark[r] == 0) ++L.end_missing;
        L.a1[static_cast<size_t>(p)] = dense[r];
        mark[r] = 2;
      }
      for (int32_t p = end->colptr[static_cast<size_t>(j)]; p < end->colptr[static_cast<size_t>(j) + 1]; ++p) {
        const size_t r = static_cast<size_t>(end->rows[static_cast<size_t>(p)]);
        if (mark[r] == 1) ++L.end_outside;
        mark[r] = 0;
        dense[r] = 0.0f;
      }
      ++lc;
    }
  }
  // Right-hand sides: the total of every shock, then each subtotal's own.
  auto offset_of = [&](const std::string& name, int32_t& off, int32_t& size) {
    int32_t o = 0;
    for (size_t v = 0; v < m.names.size(); ++v) {
      if (lower(trim(m.names[v])) == name) {
        off = o;
        size = m.sizes[v];
        return true;
      }
      o += m.sizes[v];
    }
    return false;
  };
  auto add_shock = [&](std::vector<float>& b, const std::string& name, double value) {
    int32_t off = 0, size = 0;
    if (!offset_of(name, off, size)) return;
    for (int32_t j = off; j < off + size; ++j) {
      for (int32_t p = m.colptr[static_cast<size_t>(j)]; p < m.colptr[static_cast<size_t>(j) + 1]; ++p) {
        const size_t q = static_cast<size_t>(p);
        b[static_cast<size_t>(m.rows[q])] += static_cast<float>(value) * m.vals[q];
      }
    }
  };
  L.rhs.assign(1 + sh.subtotals.size(), std::vector<float>(static_cast<size_t>(L.n), 0.0f));
  for (const auto& [name, value] : sh.shocks) add_shock(L.rhs[0], name, value);
  for (size_t k = 0; k < sh.subtotals.size(); ++k)
    for (const auto& [name, value] : sh.shocks)
      if (std::find(sh.subtotals[k].begin(), sh.subtotals[k].end(), name) != sh.subtotals[k].end())
        add_shock(L.rhs[k + 1], name, value);
  for (auto& b : L.rhs) {
    bool zero = true;
    for (float x : b) zero = zero && x == 0.0f;
    if (zero) std::fill(b.begin(), b.end(), 1.0f);  // a shock the bench could not read
  }
  return true;
}

// ---------------------------------------------------------------------------
// The solvers' figures.

struct Figures {
  // Time of each kind of operation done and how many were timed.
  double analysis = 0, first = 0, refactor = 0, solve = 0;
  int n_analysis = 0, n_refactor = 0;
  long n_solve = 0;
  // Ours only: the parts around the factorisation.
  double fit = 0, load = 0, store = 0;
  int reuse_failed = 0;
  std::vector<long> calls_at;  // ours: MA48C calls of each event
  bool refactor_from_first = false;  // no refactorisation timed: the first factorisation stands in
  double at_least = 0;  // given up after this many seconds
  bool ran = false, failed = false;
  std::string note;
  double resid = -1;
  int64_t lu = -1;
};

// The counts of the run the sequence's time is scaled to.
struct Counts {
  int analyses = 0, refactors = 0;
  long solves = 0;   // MA48C calls
  bool solves_measured = false;
};

double scaled_total(const Figures& f, const Counts& c, bool& scaled) {
  scaled = false;
  auto part = [&](double t, double done, double want) {
    if (done >= want || done <= 0) return t;
    scaled = true;
    return t / done * want;
  };
  return part(f.analysis + f.first, f.n_analysis, c.analyses) + part(f.refactor, f.n_refactor, c.refactors) +
         part(f.solve, static_cast<double>(f.n_solve), static_cast<double>(c.solves));
}

// Our solver through the step solver's own routines, on EVENTS (all of the
// sequence, or its first events for a sample).
Figures run_ours(const Lhs& L, const std::vector<Event>& events, int nsub, double room, long& ma48c_calls) {
  using namespace novek;
  Figures ph;
  ph.ran = true;
  const int32_t n = L.n;
  const int64_t ne64 = L.ne();
  const int64_t len64 =
      std::min<int64_t>(static_cast<int64_t>(room * static_cast<double>(ne64)) + 2 * n, INT32_MAX - 16);
  const int32_t len = static_cast<int32_t>(len64), ne = static_cast<int32_t>(ne64);
  const int32_t ld = n, nset = nsub + 1;
  bench::StepRoom sr(n, len);
  auto& [a, w, y, r, ar, rhs, one, irn, jcn, colptr, keep, iww, dr, dbg, dir, s, st, ra] = sr;
  std::vector<float> cum(static_cast<size_t>(ld) * nset), mst(static_cast<size_t>(ld) * nset * 3);
  auto load = [&](const std::vector<float>& v) -> int32_t {
    for (int32_t j = 0; j < n; ++j) {
      colptr[static_cast<size_t>(j)] = L.colptr[static_cast<size_t>(j)] + 1;
      for (int32_t p = L.colptr[static_cast<size_t>(j)]; p < L.colptr[static_cast<size_t>(j) + 1]; ++p) {
        a[static_cast<size_t>(p)] = v[static_cast<size_t>(p)];
        irn[static_cast<size_t>(p)] = L.rows[static_cast<size_t>(p)] + 1;
        jcn[static_cast<size_t>(p)] = j + 1;
      }
    }
    colptr[static_cast<size_t>(n)] = ne + 1;
    return ne;
  };
  // The right-hand sides of a pass of STEPS solves: the shocks shared out
  // over its steps.
  auto fill_set = [&](float* set, int steps) {
    const float f = 1.0f / static_cast<float>(std::max(steps - 1, 1));
    for (int32_t k = 0; k < nset; ++k)
      for (int32_t i = 0; i < n; ++i)
        set[static_cast<size_t>(k) * ld + i] = f * L.rhs[static_cast<size_t>(k)][static_cast<size_t>(i)];
  };
  std::string e(70, ' ');
  const long calls0 = g_ma48c_calls;
  std::vector<float> last;
  std::vector<float> lastv;
  std::vector<float> lastb;
  quietly([&] {
    for (const Event& ev : events) {
      const std::vector<float> v = L.values(ev.t);
      int32_t lhsnz = load(v);  // the assembly, not timed
      // The first refactorisation of a later pass compares with the first
      // step's structure and reuses its pivots.
      if (ev.step == 2 && ev.pass > 1 && st.LHTAG != "????") {
        st.LHTAG = "LH1 ";
        st.PIVTAG = "PIV1";
        st.NE = st.NE1;
      }
      const auto t0 = Clock::now();
      Kmsim3Flags f;
      f.ISTEP = ev.step;
      f.IPASS = ev.pass;
      f.KSUBIN = ev.subinterval;
      f.DBGOPT = dbg.data();
      int32_t newpiv = 1;
      KMSIM3(f, lhsnz, st, ra, 71, newpiv, e);
      const auto t1 = Clock::now();
      Kmsim5Io io;
      io.ISTEP = ev.step;
      io.DBGOPT = dbg.data();
      io.CNTL = &s.CNTL;
      io.ICNTL = &s.ICNTL;
      io.INFO = &s.INFO;
      io.IWW = iww.data();
      io.ENLARGE = 0;
      s.CNTL[1] = 0.1f;
      KMSIM5(newpiv, lhsnz, 1, st, ra, 71, io, e);
      const auto t2 = Clock::now();
      float rinfo = 0;
      MA48B(n, n, lhsnz, newpiv == 0 ? 2 : 1, len, a.data(), irn.data(), jcn.data(), keep.data(), s.CNTL.data(),
            s.ICNTL.data(), w.data(), iww.data(), s.INFO.data(), &rinfo);
      auto t3 = Clock::now();
      const bool reused = newpiv == 0;
      if (reused && s.INFO[0] != 0) {
        // The kept pivots failed: analyse anew, as the step solver does.
        ++ph.reuse_failed;
        lhsnz = load(v);
        newpiv = 1;
        st.LHTAG = "????";
        st.PIVTAG = "????";
        KMSIM5(newpiv, lhsnz, 1, st, ra, 71, io, e);
        MA48B(n, n, lhsnz, 1, len, a.data(), irn.data(), jcn.data(), keep.data(), s.CNTL.data(), s.ICNTL.data(),
              w.data(), iww.data(), s.INFO.data(), &rinfo);
        t3 = Clock::now();
      }
      if (s.INFO[0] == -3 || io.MNZRDO != 0) {
        ph.failed = true;
        ph.note = "store too small: give --room above " +
                  std::to_string(static_cast<double>(std::max(s.INFO[3], io.NWMNZ)) / static_cast<double>(ne));
        return 0;
      }
      if (s.INFO[0] < 0) {
        ph.failed = true;
        ph.note = "MA48B INFO(1) = " + std::to_string(s.INFO[0]);
        return 0;
      }
      if (newpiv != 0) write_ma48_block(71, ev.step, 1, s.INFO[3], lhsnz, false, false, nullptr, nullptr, st, ra, e);
      if (newpiv != 0 && ev.step == 1) st.NE1 = st.NE;
      const auto t4 = Clock::now();
      // The sets of right-hand sides: the step's own and, at step 1 of the
      // first pass, those of the later passes.
      fill_set(cum.data(), ev.steps);
      for (int k = 1; k < ev.sets && k < 3; ++k)
        fill_set(mst.data() + static_cast<size_t>(k) * ld * nset, ev.steps + 2 * k);
      lastb.assign(cum.begin(), cum.begin() + n);
      StepSolve p;
      p.DBGOPT = dbg.data();
      p.RHS = rhs.data();
      p.RSCAL = p.CSCAL = one.data();
      p.KSTEPA = ev.step;
      p.KMSTSL = ev.pass;
      p.NPASS = std::max(ev.sets, 1);
      p.MMSBT = nsub;
      p.NSUBTO = nsub;
      const long c0 = g_ma48c_calls;
      const auto t5 = Clock::now();
      if (ev.sets > 0) KMS3C(s, p, cum.data(), ld, mst.data(), ld, e);
      const auto t6 = Clock::now();
      ph.n_solve += g_ma48c_calls - c0;
      ph.calls_at.push_back(g_ma48c_calls - c0);
      ph.fit += secs(t0, t1);
      if (!reused) {
        ph.analysis += secs(t1, t2);
        ph.first += secs(t2, t3);
        ++ph.n_analysis;
        ph.lu = s.INFO[3];
      } else {
        ph.load += secs(t1, t2);
        ph.refactor += secs(t2, t3);
        ++ph.n_refactor;
      }
      ph.store += secs(t3, t4);
      ph.solve += secs(t5, t6);
      if (e[0] == 'E') {
        ph.failed = true;
        ph.note = "step failed: " + trim(e);
        return 0;
      }
      last.assign(cum.begin(), cum.begin() + n);
      lastv = v;
    }
    return 0;
  });
  ma48c_calls = g_ma48c_calls - calls0;
  host::close_unit(71, false);
  if (!ph.failed && !last.empty()) {
    // Residual of the last total column (A x = -b).
    sparsetest::Triplets t;
    t.n = n;
    for (int32_t j = 0; j < n; ++j)
      for (int32_t p = L.colptr[static_cast<size_t>(j)]; p < L.colptr[static_cast<size_t>(j) + 1]; ++p)
        t.add(L.rows[static_cast<size_t>(p)] + 1, j + 1, lastv[static_cast<size_t>(p)]);
    std::vector<double> x(last.begin(), last.end()), bd(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) bd[static_cast<size_t>(i)] = -lastb[static_cast<size_t>(i)];
    ph.resid = sparsetest::scaledResidual(t, x, bd);
  }
  return ph;
}

// The peers, on compressed columns of the same matrix.
class UmfPeer {
 public:
  explicit UmfPeer(const novek::sparsetest::Triplets& t) : c_(t) {
    umfpack_di_defaults(control_);
    control_[UMFPACK_IRSTEP] = 0;  // one solve per call: the refinement is counted in the calls
  }
  ~UmfPeer() { release(); }
  UmfPeer(const UmfPeer&) = delete;
  UmfPeer& operator=(const UmfPeer&) = delete;
  bool analyse() {
    release();
    return umfpack_di_symbolic(c_.n, c_.n, c_.ap.data(), c_.ai.data(), c_.ax.data(), &sym_, control_, info_) ==
           UMFPACK_OK;
  }
  bool factorise(const std::vector<float>& v) {
    c_.setValues(v);
    if (num_) umfpack_di_free_numeric(&num_);
    return umfpack_di_numeric(c_.ap.data(), c_.ai.data(), c_.ax.data(), sym_, &num_, control_, info_) == UMFPACK_OK;
  }
  bool refactor(const std::vector<float>& v) { return factorise(v); }
  void solve(const std::vector<double>& b, std::vector<double>& x) {
    umfpack_di_solve(UMFPACK_A, c_.ap.data(), c_.ai.data(), c_.ax.data(), x.data(), b.data(), num_, control_, info_);
  }
  int64_t lu() const {
    int lnz = 0, unz = 0, nr = 0, nc = 0, nzud = 0;
    if (!num_) return -1;
    umfpack_di_get_lunz(&lnz, &unz, &nr, &nc, &nzud, num_);
    return int64_t(lnz) + unz;
  }

 private:
  void release() {
    if (num_) umfpack_di_free_numeric(&num_);
    if (sym_) umfpack_di_free_symbolic(&sym_);
  }
  novek::sparsetest::Csc c_;
  double control_[UMFPACK_CONTROL], info_[UMFPACK_INFO];
  void* sym_ = nullptr;
  void* num_ = nullptr;
};

class KluPeer {
 public:
  explicit KluPeer(const novek::sparsetest::Triplets& t) : c_(t) { klu_defaults(&common_); }
  ~KluPeer() { release(); }
  KluPeer(const KluPeer&) = delete;
  KluPeer& operator=(const KluPeer&) = delete;
  bool analyse() {
    release();
    sym_ = klu_analyze(c_.n, c_.ap.data(), c_.ai.data(), &common_);
    return sym_ != nullptr;
  }
  bool factorise(const std::vector<float>& v) {
    c_.setValues(v);
    if (num_) klu_free_numeric(&num_, &common_);
    num_ = klu_factor(c_.ap.data(), c_.ai.data(), c_.ax.data(), sym_, &common_);
    return num_ != nullptr;
  }
  bool refactor(const std::vector<float>& v) {
    c_.setValues(v);
    return klu_refactor(c_.ap.data(), c_.ai.data(), c_.ax.data(), sym_, num_, &common_) == 1;
  }
  void solve(const std::vector<double>& b, std::vector<double>& x) {
    x = b;
    klu_solve(sym_, num_, c_.n, 1, x.data(), &common_);
  }
  int64_t lu() const { return num_ ? int64_t(num_->lnz) + num_->unz + num_->nzoff : -1; }

 private:
  void release() {
    if (num_) klu_free_numeric(&num_, &common_);
    if (sym_) klu_free_symbolic(&sym_, &common_);
  }
  novek::sparsetest::Csc c_;
  klu_common common_;
  klu_symbolic* sym_ = nullptr;
  klu_numeric* num_ = nullptr;
};

// A peer on the sequence: every event when FULL, else the first analysis
// with its factorisation, REFACTORS refactorisations of the next events'
// values and SOLVES solves. SOLVES_AT gives the solves of each event in the
// full replay (our MA48C calls there, or an estimate).
template <class Peer>
Figures run_peer(const char* name, const Lhs& L, const std::vector<Event>& events, bool full, int refactors,
                 int solves, const std::vector<long>& solves_at) {
  // Each timed operation is shown as it ends: a peer's first factorisation
  // of a large system can take many minutes.
  auto shown = [name](const char* what, double t) {
    std::printf("    %s %s %.3f s\n", name, what, t);
    std::fflush(stdout);
  };
  Figures f;
  f.ran = true;
  novek::sparsetest::Triplets t;
  t.n = L.n;
  for (int32_t j = 0; j < L.n; ++j)
    for (int32_t p = L.colptr[static_cast<size_t>(j)]; p < L.colptr[static_cast<size_t>(j) + 1]; ++p)
      t.add(L.rows[static_cast<size_t>(p)] + 1, j + 1, L.a0[static_cast<size_t>(p)]);
  Peer peer(t);
  t = novek::sparsetest::Triplets();
  std::vector<double> x(static_cast<size_t>(L.n)), b(static_cast<size_t>(L.n));
  std::vector<float> lastv;
  size_t col = 0;
  auto solve_some = [&](long count) {
    for (long k = 0; k < count; ++k) {
      const auto& src = L.rhs[col++ % L.rhs.size()];
      for (size_t i = 0; i < b.size(); ++i) b[i] = -static_cast<double>(src[i]);
      const auto a = Clock::now();
      peer.solve(b, x);
      f.solve += secs(a, Clock::now());
      ++f.n_solve;
    }
  };
  for (size_t k = 0; k < events.size(); ++k) {
    const Event& ev = events[k];
    if (!full && k > static_cast<size_t>(refactors)) break;
    const std::vector<float> v = L.values(ev.t);
    if (ev.analyse || k == 0) {
      if (!full && f.n_analysis > 0) continue;
      const auto a = Clock::now();
      if (!peer.analyse()) {
        f.failed = true;
        f.note = "analysis failed";
        return f;
      }
      const auto bt = Clock::now();
      if (!peer.factorise(v)) {
        f.failed = true;
        f.note = "factorisation failed";
        return f;
      }
      f.analysis += secs(a, bt);
      f.first += secs(bt, Clock::now());
      shown("analysis", secs(a, bt));
      shown("its factorisation", secs(bt, Clock::now()));
      ++f.n_analysis;
      f.lu = peer.lu();
    } else {
      const auto a = Clock::now();
      if (!peer.refactor(v)) {
        f.failed = true;
        f.note = "refactorisation failed";
        return f;
      }
      f.refactor += secs(a, Clock::now());
      ++f.n_refactor;
      if (!full) shown("refactorisation", secs(a, Clock::now()));
    }
    lastv = v;
    if (full) solve_some(k < solves_at.size() ? solves_at[k] : 0);
  }
  if (!full && f.n_refactor == 0 && f.n_analysis > 0) {
    f.refactor = f.first / f.n_analysis;
    f.n_refactor = 1;
    f.refactor_from_first = true;
  }
  if (!full) {
    solve_some(solves);
    shown("solves, each", f.solve / std::max<long>(f.n_solve, 1));
  }
  // Residual of the last solve against the last values.
  novek::sparsetest::Triplets r;
  r.n = L.n;
  for (int32_t j = 0; j < L.n; ++j)
    for (int32_t p = L.colptr[static_cast<size_t>(j)]; p < L.colptr[static_cast<size_t>(j) + 1]; ++p)
      r.add(L.rows[static_cast<size_t>(p)] + 1, j + 1, lastv[static_cast<size_t>(p)]);
  if (f.n_solve > 0) f.resid = novek::sparsetest::scaledResidual(r, x, b);
  return f;
}

// Runs a peer in a child process so that it can be given up after TIMEOUT
// seconds (0: never); the figures come back through a pipe. A peer given up
// has the note "gave up after T s", a lower bound of its sequence.
template <class Peer>
Figures run_peer_bounded(const char* name, double timeout, const Lhs& L, const std::vector<Event>& events, bool full,
                         int refactors, int solves, const std::vector<long>& solves_at) {
  struct Wire {
    double analysis, first, refactor, solve, resid;
    int n_analysis, n_refactor;
    long n_solve;
    int64_t lu;
    bool failed, refactor_from_first;
    char note[160];
  };
  Figures f;
  f.ran = true;
  int fd[2];
  std::fflush(stdout);
  if (pipe(fd) != 0) {
    f.failed = true;
    f.note = "no pipe";
    return f;
  }
  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    const Figures g = run_peer<Peer>(name, L, events, full, refactors, solves, solves_at);
    Wire w{g.analysis, g.first, g.refactor, g.solve, g.resid, g.n_analysis, g.n_refactor, g.n_solve, g.lu,
           g.failed, g.refactor_from_first, {}};
    std::snprintf(w.note, sizeof w.note, "%s", g.note.c_str());
    const ssize_t put = write(fd[1], &w, sizeof w);
    std::fflush(stdout);
    _exit(put == static_cast<ssize_t>(sizeof w) ? 0 : 1);
  }
  close(fd[1]);
  if (pid < 0) {
    close(fd[0]);
    f.failed = true;
    f.note = "no child";
    return f;
  }
  Wire w{};
  size_t got = 0;
  bool gave_up = false;
  while (got < sizeof w) {
    pollfd p{fd[0], POLLIN, 0};
    const int pr = poll(&p, 1, 1000);
    if (timeout > 0 && secs(t0, Clock::now()) > timeout) {
      kill(pid, SIGKILL);
      gave_up = true;
      break;
    }
    if (pr <= 0) continue;
    const ssize_t n = read(fd[0], reinterpret_cast<char*>(&w) + got, sizeof w - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  if (gave_up || got < sizeof w) {
    f.failed = true;
    char b[96];
    std::snprintf(b, sizeof b, gave_up ? "gave up after %.0f s" : "child ended after %.0f s without figures",
                  secs(t0, Clock::now()));
    f.note = b;
    if (gave_up) f.at_least = secs(t0, Clock::now());
    return f;
  }
  f.analysis = w.analysis;
  f.first = w.first;
  f.refactor = w.refactor;
  f.solve = w.solve;
  f.resid = w.resid;
  f.n_analysis = w.n_analysis;
  f.n_refactor = w.n_refactor;
  f.n_solve = w.n_solve;
  f.lu = w.lu;
  f.failed = w.failed;
  f.refactor_from_first = w.refactor_from_first;
  f.note = w.note;
  return f;
}

// Writes an Equations file and an Environment file from the Command file
// TEXT in SUB (inputs linked from DIR, BASEDATA replaced by DATA when not
// empty). Returns the stem of the two files, or "" after a failure.
std::string write_equations(const fs::path& dir, const fs::path& sub, const std::string& text,
                            const std::string& data, double& wall) {
  std::error_code ec;
  fs::remove_all(sub, ec);
  fs::create_directories(sub, ec);
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext == ".har" || ext == ".axs" || ext == ".axt" || ext == ".upd")
      fs::create_symlink(fs::absolute(entry.path()), sub / entry.path().filename(), ec);
  }
  std::string cmf;
  std::istringstream in(text);
  for (std::string raw; std::getline(in, raw);) {
    const std::string low = lower(trim(raw));
    if (low.rfind("cpu ", 0) == 0 || low.rfind("cpu=", 0) == 0) continue;
    if (!data.empty() && low.rfind("file basedata ", 0) == 0) {
      cmf += "file BASEDATA = " + data + " ;\n";
      continue;
    }
    cmf += raw + "\n";
  }
  cmf += "equations file = runseq ;\nsimulation = no ;\nsave environment file runseq ;\n";
  {
    std::ofstream out(sub / "runseq.cmf", std::ios::binary);
    out << cmf;
  }
  const Child c = run_child({NOVEK_EXE, "-cmf", "runseq.cmf"}, sub, sub / "runseq.out");
  wall = c.wall;
  if (c.status != 0 || !fs::exists(sub / "runseq.eq4") || !fs::exists(sub / "runseq.en4")) return "";
  return (sub / "runseq").string();
}

// The updated BASEDATA file the run wrote ("updated file BASEDATA = X ;").
std::string updated_data(const std::string& text) {
  std::istringstream in(text);
  for (std::string raw; std::getline(in, raw);) {
    const std::string line = trim(raw);
    if (lower(line).rfind("updated file basedata", 0) != 0) continue;
    const size_t eq = line.find('='), semi = line.find(';');
    if (eq == std::string::npos) return "";
    return trim(line.substr(eq + 1, semi == std::string::npos ? std::string::npos : semi - eq - 1));
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir_s, cmf_name = "gragg", run_log;
  int regions = 0, commodities = 65, refactors = 3, solves = 5, umf_refactors = -1, klu_refactors = -1;
  unsigned long seed = 1;
  bool rerun = false, ours_sample = false, peers_full = false, umf = true, klu = true;
  double room = 7.0, timeout = 0.0;
  bool partial = false;
  std::vector<int> expect;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    const bool has = k + 1 < argc;
    if (a == "--dir" && has) {
      dir_s = argv[++k];
    } else if (a == "--regions" && has) {
      regions = std::atoi(argv[++k]);
    } else if (a == "--commodities" && has) {
      commodities = std::atoi(argv[++k]);
    } else if (a == "--seed" && has) {
      seed = std::strtoul(argv[++k], nullptr, 10);
    } else if (a == "--cmf" && has) {
      cmf_name = argv[++k];
    } else if (a == "--run-log" && has) {
      run_log = argv[++k];
    } else if (a == "--rerun") {
      rerun = true;
    } else if (a == "--sample-refactors" && has) {
      refactors = std::max(0, std::atoi(argv[++k]));
    } else if (a == "--umfpack-refactors" && has) {
      umf_refactors = std::max(0, std::atoi(argv[++k]));
    } else if (a == "--klu-refactors" && has) {
      klu_refactors = std::max(0, std::atoi(argv[++k]));
    } else if (a == "--sample-solves" && has) {
      solves = std::max(1, std::atoi(argv[++k]));
    } else if (a == "--ours-sample") {
      ours_sample = true;
    } else if (a == "--peers-full") {
      peers_full = true;
    } else if (a == "--no-umfpack") {
      umf = false;
    } else if (a == "--no-klu") {
      klu = false;
    } else if (a == "--partial") {
      partial = true;
    } else if (a == "--expect" && has) {
      std::stringstream ss(argv[++k]);
      for (std::string item; std::getline(ss, item, ',');) expect.push_back(std::max(0, std::atoi(item.c_str())));
      if (expect.size() != 3) {
        std::printf("--expect takes ANALYSES,REFACTORISATIONS,SETS\n");
        return 1;
      }
    } else if (a == "--peer-timeout" && has) {
      timeout = std::max(0.0, std::atof(argv[++k]));
    } else if (a == "--room" && has) {
      room = std::max(2.0, std::atof(argv[++k]));
    } else {
      std::printf(
          "usage: bench_runseq --dir DIR [--regions R] [--commodities C] [--seed S] [--cmf NAME] [--run-log FILE] "
          "[--rerun] [--sample-refactors K] [--umfpack-refactors K] [--klu-refactors K] [--sample-solves K] "
          "[--ours-sample] [--peers-full] [--no-umfpack] [--no-klu] [--peer-timeout S] [--room X] "
          "[--partial [--expect A,F,SETS]]\n");
      return 1;
    }
  }
  if (dir_s.empty()) {
    std::printf("give the folder of the example's inputs with --dir\n");
    return 1;
  }
  setenv("OPENBLAS_NUM_THREADS", "1", 0);
  openblas_set_num_threads(std::max(1, std::atoi(std::getenv("OPENBLAS_NUM_THREADS"))));
  novek::testing_common::set_terminal_run_settings();
  const fs::path dir = fs::absolute(dir_s);
  std::error_code ec;
  fs::create_directories(dir, ec);
  g_messages = (dir / "bench-messages.out").string();
  fs::remove(g_messages, ec);
  if (regions > 0) {
    const Child g = run_child({NOVEK_EXAMPLE_EXE, "--regions", std::to_string(regions), "--commodities",
                               std::to_string(commodities), "--seed", std::to_string(seed), "--out", dir.string()},
                              dir, dir / "generate.out");
    std::printf("example: %d regions, %d commodities, seed %lu written to %s (%.1f s)\n", regions, commodities, seed,
                dir.c_str(), g.wall);
    if (g.status != 0) {
      std::printf("the generator failed: see %s\n", (dir / "generate.out").c_str());
      return 1;
    }
  }
  const fs::path cmf = dir / (cmf_name + ".cmf");
  const std::string text = read_file(cmf);
  if (text.empty()) {
    std::printf("no %s\n", cmf.c_str());
    return 1;
  }

  // The run.
  fs::path out = run_log.empty() ? dir / (cmf_name + ".out") : fs::path(run_log);
  std::printf("OPENBLAS_NUM_THREADS=%s\n", std::getenv("OPENBLAS_NUM_THREADS"));
  if (rerun || !fs::exists(out)) {
    out = dir / (cmf_name + ".out");
    const fs::path timed = dir / (cmf_name + "-cpu.cmf");
    {
      std::ofstream f(timed, std::ios::binary);
      f << text << "\nCPU = yes ;\n";
    }
    std::printf("running %s with CPU reporting on ...\n", cmf.filename().c_str());
    std::fflush(stdout);
    const Child c = run_child({NOVEK_EXE, "-cmf", timed.filename().string()}, dir, out);
    std::printf("  exit %d, %.1f s wall, peak %.0f MB\n", c.status, c.wall, c.maxrss_kb / 1024.0);
    if (c.status != 0) {
      std::printf("the run failed: see %s\n", out.c_str());
      return 1;
    }
  }
  const std::string log = read_file(out);
  const novek::bench::RunLog rl = novek::bench::parse_run_log(log);
  const Sequence seq = parse_sequence(log);
  if (seq.events.empty() || (rl.total <= 0 && !partial)) {
    std::printf("%s holds no finished run with CPU reporting on\n", out.c_str());
    return 1;
  }
  if (rl.total <= 0)
    std::printf("the run has not finished: its whole time is not known, and the sequence is scaled to %s\n",
                expect.empty() ? "the part done so far" : "the counts given by --expect");

  // The matrices.
  double wall_eq = 0, wall_end = 0;
  const std::string stem = write_equations(dir, dir / "runseq-eq", text, "", wall_eq);
  if (stem.empty()) {
    std::printf("the Equations-file run failed: see %s\n", (dir / "runseq-eq" / "runseq.out").c_str());
    return 1;
  }
  const std::string upd = updated_data(text);
  std::string stem_end;
  if (!upd.empty() && fs::exists(dir / upd))
    stem_end = write_equations(dir, dir / "runseq-end", text, (dir / upd).string(), wall_end);
  Closure clo;
  EqMatrix m0, m1;
  std::string why;
  if (!read_closure(stem + ".en4", clo, why) ||
      !read_equations(stem + ".eq4", clo.id, static_cast<int32_t>(clo.names.size()), m0, why)) {
    std::printf("%s\n", why.c_str());
    return 1;
  }
  const bool have_end = !stem_end.empty() &&
                        read_equations(stem_end + ".eq4", clo.id, static_cast<int32_t>(clo.names.size()), m1, why);
  const Shocks sh = read_shocks(text);
  Lhs L;
  if (!build_lhs(m0, have_end ? &m1 : nullptr, clo, sh, L, why)) {
    std::printf("%s\n", why.c_str());
    return 1;
  }
  m0 = EqMatrix();
  m1 = EqMatrix();
  const int nsub = static_cast<int>(sh.subtotals.size());

  std::printf("\nthe run: %s (%s)\n", cmf.filename().c_str(), out.c_str());
  std::printf("  whole run %.2f s (run clock); in it: factorise %.2f s (of which analysis %.2f s), solve %.2f s, "
              "redo for LU room %.2f s\n",
              rl.total, rl.factorise, rl.analysis, rl.solve, rl.redo);
  std::printf("  its sequence: %d analyses (and %d thrown away at a redo for LU room), %d refactorisations, "
              "%d sets of right-hand sides of %d columns each\n",
              seq.analyses(), seq.thrown, seq.refactors(), seq.sets(), nsub + 1);
  std::printf("the matrices: Equations file and closure written in %.1f s; LHS N = %d, %lld entries "
              "(%d exogenous columns dropped of %zu)\n",
              wall_eq, L.n, static_cast<long long>(L.ne()), L.exogenous, clo.exogenous.size());
  if (L.have_end)
    std::printf("  values: step 1 from the Equations file; the end of the run from one made from %s (%.1f s; "
                "%lld of its entries outside the first pattern left out, %lld entries of the first pattern "
                "absent there taken as 0); steps between in proportion to the shocks done\n",
                upd.c_str(), wall_end, static_cast<long long>(L.end_outside), static_cast<long long>(L.end_missing));
  else
    std::printf("  values: every step takes step 1's values from the Equations file (no updated data file found)\n");
  if (!sh.unread.empty())
    std::printf("  %zu shock statements of another form were not read (their right-hand sides are ones)\n",
                sh.unread.size());
  std::fflush(stdout);

  // Ours first: its MA48C calls give the solves of the sequence.
  Counts cnt;
  cnt.analyses = seq.analyses();
  cnt.refactors = seq.refactors();
  int all_sets = seq.sets();
  if (expect.size() == 3) {
    cnt.analyses = expect[0];
    cnt.refactors = expect[1];
    all_sets = expect[2];
  }
  std::vector<Event> ours_events = seq.events;
  if (ours_sample && ours_events.size() > static_cast<size_t>(refactors) + 1) ours_events.resize(refactors + 1);
  long calls = 0;
  const Figures ours = run_ours(L, ours_events, nsub, room, calls);
  std::vector<long> solves_at;
  if (!ours.failed) {
    // The MA48C calls of each event (the full replay's own, or the sample's
    // calls per column for every column of the run).
    int sets_done = 0;
    for (const auto& e : ours_events) sets_done += e.sets;
    const double per_set = static_cast<double>(ours.n_solve) / std::max(1, sets_done);
    cnt.solves_measured = (!ours_sample || ours_events.size() == seq.events.size()) && expect.empty();
    cnt.solves = cnt.solves_measured ? ours.n_solve : std::lround(per_set * all_sets);
    if (cnt.solves_measured)
      solves_at = ours.calls_at;
    else
      for (const auto& e : seq.events) solves_at.push_back(std::lround(per_set * e.sets));
  }
  std::printf("  ours: %s%s\n", ours.failed ? "failed: " : "done", ours.note.c_str());
  std::fflush(stdout);
  Figures fu, fk;
  if (umf) {
    fu = run_peer_bounded<UmfPeer>("UMFPACK", timeout, L, seq.events, peers_full,
                                   umf_refactors < 0 ? refactors : umf_refactors,
                                 solves, solves_at);
    std::printf("  UMFPACK: %s%s\n", fu.failed ? "failed: " : "done", fu.note.c_str());
    std::fflush(stdout);
  }
  if (klu) {
    fk = run_peer_bounded<KluPeer>("KLU", timeout, L, seq.events, peers_full,
                                   klu_refactors < 0 ? refactors : klu_refactors, solves,
                          solves_at);
    std::printf("  KLU: %s%s\n", fk.failed ? "failed: " : "done", fk.note.c_str());
    std::fflush(stdout);
  }

  std::printf("\nthe sequence: %d analyses with their factorisations, %d refactorisations, %ld solves "
              "(MA48C calls of our refinement, %s)\n",
              cnt.analyses, cnt.refactors, cnt.solves, cnt.solves_measured ? "counted" : "scaled from the sample");
  std::printf("seconds; m = measured on the whole sequence, s = scaled from n timed (mean x the run's count),\n"
              "f = the first factorisation's time x the run's refactorisations (none timed)\n");
  std::printf("  %-30s %18s %18s %18s\n", "", "ours", "UMFPACK", "KLU");
  const Figures* fs3[] = {&ours, &fu, &fk};
  auto cell = [&](const Figures& f, double t, double done, double want) {
    char b[64];
    if (!f.ran || f.failed)
      std::snprintf(b, sizeof b, "%18s", "-");
    else if (done >= want || want <= 0)
      std::snprintf(b, sizeof b, "%16.3f m", t);
    else if (done <= 0)
      std::snprintf(b, sizeof b, "%18s", "-");
    else
      std::snprintf(b, sizeof b, "%9.3f s (n=%g)", t / done * want, done);
    return std::string(b);
  };
  auto row = [&](const char* what, auto get) {
    std::printf("  %-30s", what);
    for (const Figures* f : fs3) {
      double t = 0, done = 0, want = 0;
      get(*f, t, done, want);
      std::printf(" %s", cell(*f, t, done, want).c_str());
    }
    std::printf("\n");
  };
  row("analyses", [&](const Figures& f, double& t, double& d, double& w) {
    t = f.analysis;
    d = f.n_analysis;
    w = cnt.analyses;
  });
  row("their factorisations", [&](const Figures& f, double& t, double& d, double& w) {
    t = f.first;
    d = f.n_analysis;
    w = cnt.analyses;
  });
  std::printf("  %-30s", "refactorisations");
  for (const Figures* f : fs3) {
    if (f->refactor_from_first && f->ran && !f->failed && cnt.refactors > 0)
      std::printf(" %16.3f f", f->refactor * cnt.refactors);
    else
      std::printf(" %s", cell(*f, f->refactor, f->n_refactor, cnt.refactors).c_str());
  }
  std::printf("\n");
  row("solves", [&](const Figures& f, double& t, double& d, double& w) {
    t = f.solve;
    d = static_cast<double>(f.n_solve);
    w = static_cast<double>(cnt.solves);
  });
  std::printf("  %-30s %16.3f m %18s %18s\n", "ours: reuse test, pivot loads", ours.fit + ours.load, "", "");
  std::printf("  %-30s %16.3f m %18s %18s\n", "ours: pivot blocks written", ours.store, "", "");
  std::printf("  %-30s", "the sequence");
  double total[3] = {0, 0, 0};
  bool sc[3] = {false, false, false};
  for (int k = 0; k < 3; ++k) {
    const Figures& f = *fs3[k];
    if (f.at_least > 0) {
      std::printf(" %15s%.0f", "> ", f.at_least);
      continue;
    }
    if (!f.ran || f.failed) {
      std::printf(" %18s", "-");
      continue;
    }
    total[k] = scaled_total(f, cnt, sc[k]);
    std::printf(" %16.3f %c", total[k], sc[k] ? 's' : 'm');
  }
  std::printf("\n  %-30s", "run's whole time / sequence");
  for (int k = 0; k < 3; ++k) {
    if (rl.total <= 0)
      std::printf(" %18s", "-");
    else if (fs3[k]->at_least > 0)
      std::printf(" %14s%.4f", "< ", rl.total / fs3[k]->at_least);
    else if (total[k] <= 0)
      std::printf(" %18s", "-");
    else
      std::printf(" %16.3f %c", rl.total / total[k], sc[k] ? 's' : 'm');
  }
  std::printf("\n  %-30s", "factors (ours: store used)");
  for (const Figures* f : fs3) std::printf(" %18lld", static_cast<long long>(f->lu));
  std::printf("\n  %-30s", "residual of the last solve");
  for (const Figures* f : fs3) std::printf(" %18.2e", f->resid);
  std::printf("\n");
  if (ours.reuse_failed > 0)
    std::printf("  ours: %d refactorisations failed and were analysed anew\n", ours.reuse_failed);
  std::printf("the run's whole time %.2f s; its own factorise + solve %.2f s\n", rl.total, rl.factorise + rl.solve);
  return 0;
}
