// Whole simulations of the example model, by size: for each number of regions
// the generator writes the inputs, then novek runs each Command file with CPU
// reporting on. The phase times come from the run's own CPU lines (the run
// clock, in elapsed seconds); the peak memory is the child's ru_maxrss. The
// table shows each phase per size, its share of the run, and how it grows
// between sizes: against the number of regions and against the number of
// left-hand-side entries (an exponent above 1 in the last means the phase
// grows faster than the matrix). "other" (the run less its timed phases) is
// split by the times its marker lines arrived: the start-up before the first
// pass, the solution set-up after each equation phase (the Base Coefficient
// Values file, the Solution file's lists) and the structure check of the LHS
// entries before each factorisation. The backsolve is timed by its lines
// too: the run's own CPU line for it counts only the accumulation of the
// last column. Each table ends with the share of the
// factorisation and solves at the largest size, the phases that grow faster
// than the LHS entries, and the dominant phase of each size.
//
//   bench_simulation [--commodities C] [--seed S] [--methods m1,m2,..]
//                    [--timeout SECONDS] [--repeat N] [--threads T1,T2,..]
//                    [--until-lu] [--no-automatic-accuracy]
//                    [--keep DIR [--reparse]] [R[xC][:N] ...]
//
// Defaults: 65 commodities, seed 1, methods johansen,euler,gragg, regions 10
// and 40, no timeout, one run each. A size R runs R regions and the
// commodities of --commodities, RxC regions and C commodities; :N after it
// gives that size N runs instead of --repeat. --repeat N keeps the least
// time of each phase over N runs (the run clock is elapsed time, which a
// loaded machine only lengthens). --until-lu stops each run as its first
// factorisation begins: start-up, data and equations alone, for sizes whose
// factorisation would take too long. --no-automatic-accuracy runs each
// Command file without its automatic-accuracy statement: the Gragg run then
// solves its fixed subintervals with extrapolation, however inaccurate they
// are. The tables count the subintervals begun and redone, and how much of
// the shocks was done when the run ended. With --keep, M.times beside each
// run's output M.out holds the time each of its lines arrived and M.run its
// exit, wall time, peak memory and CPU time; --reparse (with --keep DIR)
// makes the tables again from those files without running anything.
//
// The runs see the environment as it is (the BLAS library's threads as the
// program sets them by default, or as OPENBLAS_NUM_THREADS and its kin
// say), unless --threads lists settings to compare: "default" (none of the
// library's thread variables set), "cores" (as many threads as the machine
// has cores) and counts (OPENBLAS_NUM_THREADS alone). Each size then runs
// with every setting in turn, run by run, each repetition starting with the
// next setting; the phase tables come for each setting, and a last table
// sets the settings' wall and CPU times side by side (median and range over
// the runs, with the load average around them) and tells whether the
// default's wall time is within 5 % of the fastest setting's and its CPU
// time within 1.2 times its wall time. For example, the default against one
// thread and the cores on the Gragg 2-4-6 runs with automatic accuracy:
//
//   bench_simulation --methods gragg --threads default,1,cores 12x30:3 20x40:3 40x65:1
//
// Run one at a time: the larger sizes take gigabytes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "simulation/runlog.h"

namespace fs = std::filesystem;
using novek::bench::RunLog;

namespace {

struct Child {
  int status = -1;    // exit code, or -1 when killed or not started
  double wall = 0.0;  // seconds
  long maxrss_kb = 0;
  bool timed_out = false;
  double last_lu_start = -1.0;  // seconds to the last factorisation's first line
  bool stopped_at_lu = false;   // killed as the first factorisation began
  double cpu = 0.0;             // user and system seconds, every thread of the run
  std::vector<double> line_times;  // seconds to the arrival of each line
};

// Runs argv in dir with stdout and stderr to out_file and the environment
// env (NAME=VALUE entries); kills it after timeout seconds (0: never). The
// output passes through a terminal, so that it comes line by line and each
// line's time is known.
Child run_child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& dir,
                const fs::path& out_file, double timeout, bool until_lu = false) {
  Child c;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return c;
  termios tio{};
  if (tcgetattr(slave, &tio) == 0) {
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
  }
  std::ofstream out(out_file, std::ios::binary);
  const std::string input = out_file.string() + ".in";  // standard input, empty
  std::ofstream(input, std::ios::binary | std::ios::trunc).close();
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return c;
  if (pid == 0) {
    close(master);
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int in = open(input.c_str(), O_RDONLY);
    if (in >= 0) dup2(in, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(slave);
    std::vector<char*> a, e;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    for (const auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
    e.push_back(nullptr);
    execve(a[0], a.data(), e.data());
    _exit(127);
  }
  close(slave);
  const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
  std::string line;
  char buf[65536];
  for (;;) {
    pollfd pfd{master, POLLIN, 0};
    const int pr = poll(&pfd, 1, 200);
    if (timeout > 0 && elapsed() > timeout && !c.timed_out) {
      kill(pid, SIGKILL);
      c.timed_out = true;
    }
    if (pr <= 0) continue;
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // the child and every copy of its terminal are gone
    out.write(buf, n);
    const double t = elapsed();
    for (ssize_t k = 0; k < n; ++k) {
      if (buf[k] != '\n') {
        line.push_back(buf[k]);
        continue;
      }
      c.line_times.push_back(t);
      if (line.find("(Calculating the LU decomposition") != std::string::npos) {
        c.last_lu_start = t;
        if (until_lu && !c.stopped_at_lu) {
          kill(pid, SIGKILL);
          c.stopped_at_lu = true;
        }
      }
      line.clear();
    }
  }
  close(master);
  int st = 0;
  rusage ru{};
  wait4(pid, &st, 0, &ru);
  c.wall = elapsed();
  c.maxrss_kb = ru.ru_maxrss;
  c.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + 1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
  c.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return c;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What --keep leaves of a run beside its output STEM.out: STEM.times, the
// arrival time of each line, and STEM.run, its exit, wall time, peak memory,
// how it stopped and its CPU time.
void save_child(const Child& c, const fs::path& stem) {
  std::ofstream times(stem.string() + ".times");
  for (const double t : c.line_times) times << t << '\n';
  std::ofstream run(stem.string() + ".run");
  run << c.status << ' ' << c.wall << ' ' << c.maxrss_kb << ' ' << c.timed_out << ' ' << c.last_lu_start << ' '
      << c.stopped_at_lu << ' ' << c.cpu << '\n';
}

// The run kept at STEM, for --reparse; a missing record leaves its figures
// at zero.
Child load_child(const fs::path& stem) {
  Child c;
  std::ifstream times(stem.string() + ".times");
  for (double t = 0.0; times >> t;) c.line_times.push_back(t);
  std::ifstream run(stem.string() + ".run");
  run >> c.status >> c.wall >> c.maxrss_kb >> c.timed_out >> c.last_lu_start >> c.stopped_at_lu >> c.cpu;
  return c;
}

// TEXT without its automatic-accuracy statement (the generator writes it on
// a line of its own); DROPPED tells whether it had one.
std::string without_automatic_accuracy(const std::string& text, bool& dropped) {
  dropped = false;
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::string low;
    for (char ch : line) low.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    const size_t first = low.find_first_not_of(" \t");
    if (first != std::string::npos && low.compare(first, 18, "automatic accuracy") == 0) {
      dropped = true;
      continue;
    }
    out += line;
    out += '\n';
  }
  return out;
}

// A setting of the BLAS library's threads for the runs: the environment as
// it is (no --threads), the program's default (none of the library's
// thread variables set), or a count (OPENBLAS_NUM_THREADS alone).
struct Setting {
  enum Kind { AsSet, Default, Count } kind = AsSet;
  int threads = 0;  // for Count
  std::string label;
};

bool is_thread_variable(const std::string& entry) {
  for (const char* name : {"OPENBLAS_NUM_THREADS=", "GOTO_NUM_THREADS=", "OMP_NUM_THREADS="})
    if (entry.rfind(name, 0) == 0) return true;
  return false;
}

// The environment of a run under setting S.
std::vector<std::string> environment_for(const Setting& s) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (s.kind == Setting::AsSet || !is_thread_variable(*e)) env.emplace_back(*e);
  if (s.kind == Setting::Count) env.push_back("OPENBLAS_NUM_THREADS=" + std::to_string(s.threads));
  return env;
}

// The settings of --threads: a comma-separated list of "default", "cores"
// (a count of the machine's cores) and counts. False on a bad entry.
bool parse_settings(const std::string& text, int cores, std::vector<Setting>& out) {
  std::stringstream ss(text);
  for (std::string w; std::getline(ss, w, ',');) {
    Setting s;
    if (w == "default") {
      s.kind = Setting::Default;
      s.label = "default";
    } else {
      s.kind = Setting::Count;
      s.threads = w == "cores" ? cores : std::atoi(w.c_str());
      if (s.threads < 1 || (w != "cores" && w.find_first_not_of("0123456789") != std::string::npos)) return false;
      s.label = w == "cores" ? "cores (" + std::to_string(cores) + ")" : std::to_string(s.threads);
    }
    out.push_back(s);
  }
  return !out.empty();
}

// The label of the environment as it is.
std::string as_set_label() {
  std::string label;
  for (const char* name : {"OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS", "OMP_NUM_THREADS"})
    if (const char* v = std::getenv(name)) label += (label.empty() ? "" : " ") + std::string(name) + "=" + v;
  return label.empty() ? "default" : label;
}

// A size to run: regions, commodities and the runs of each setting.
struct Size {
  int regions = 0;
  int commodities = 0;
  int repeat = 0;  // 0: --repeat
};

// "R", "RxC", with ":N" for N runs of each setting at that size.
bool parse_size(const std::string& text, int commodities, Size& out) {
  const char* p = text.c_str();
  char* end = nullptr;
  out.regions = int(std::strtol(p, &end, 10));
  out.commodities = commodities;
  if (*end == 'x') out.commodities = int(std::strtol(end + 1, &end, 10));
  if (*end == ':') out.repeat = int(std::strtol(end + 1, &end, 10));
  return *end == '\0' && out.regions > 0 && out.commodities > 0 && out.repeat >= 0;
}

struct Result {
  int regions = 0;
  int commodities = 0;
  std::string method;
  size_t setting = 0;  // index in the settings
  Child run;
  RunLog log;
  bool total_from_wall = false;
  std::vector<double> walls, cpus;  // of every run
  double load_low = 1e300, load_high = 0.0;  // load average (1 minute) around the runs
};

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

double load_now() {
  double l[1] = {0.0};
  return getloadavg(l, 1) == 1 ? l[0] : 0.0;
}

// Wall and CPU time of each setting side by side, by size and method: the
// median and range over the runs, the CPU time against the wall time, and
// each setting's median wall time against the fastest one's. For the
// program's default: whether its wall time is within 5 % of the fastest
// setting's, and whether its CPU time stays within 1.2 times its wall time.
void thread_table(const std::vector<Result>& results, const std::vector<Setting>& settings) {
  double low = 1e300, high = 0.0;
  for (const auto& r : results) {
    low = std::min(low, r.load_low);
    high = std::max(high, r.load_high);
  }
  if (results.empty()) return;
  std::printf("\n== BLAS threads: seconds of each whole run, median [lowest-highest]; load average (1 minute) "
              "%.1f to %.1f around the runs, %ld cores ==\n",
              low, high, sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-7s %-9s %-26s %4s %24s %24s %8s %9s %11s\n", "size", "method", "threads", "runs", "wall s",
              "CPU s", "CPU/wall", "/fastest", "load");
  for (size_t i = 0; i < results.size();) {
    size_t j = i;
    while (j < results.size() && results[j].regions == results[i].regions &&
           results[j].commodities == results[i].commodities && results[j].method == results[i].method)
      ++j;
    double fastest = 1e300;
    size_t fastest_at = i;
    for (size_t k = i; k < j; ++k)
      if (!results[k].walls.empty() && median(results[k].walls) < fastest) {
        fastest = median(results[k].walls);
        fastest_at = k;
      }
    const std::string size = std::to_string(results[i].regions) + "x" + std::to_string(results[i].commodities);
    for (size_t k = i; k < j; ++k) {
      const Result& r = results[k];
      if (r.walls.empty()) continue;
      const auto [wl, wh] = std::minmax_element(r.walls.begin(), r.walls.end());
      const auto [cl, ch] = std::minmax_element(r.cpus.begin(), r.cpus.end());
      char wall[64], cpu[64], load[32];
      std::snprintf(wall, sizeof wall, "%.2f [%.2f-%.2f]", median(r.walls), *wl, *wh);
      std::snprintf(cpu, sizeof cpu, "%.2f [%.2f-%.2f]", median(r.cpus), *cl, *ch);
      std::snprintf(load, sizeof load, "%.1f-%.1f", r.load_low, r.load_high);
      std::printf("%-7s %-9s %-26s %4zu %24s %24s %8.2f %9.2f %11s\n", k == i ? size.c_str() : "",
                  k == i ? r.method.c_str() : "", settings[r.setting].label.c_str(), r.walls.size(), wall, cpu,
                  median(r.cpus) / median(r.walls), median(r.walls) / fastest, load);
    }
    for (size_t k = i; k < j; ++k) {
      const Result& r = results[k];
      if (settings[r.setting].kind != Setting::Default || r.walls.empty() || j - i < 2) continue;
      const double w = median(r.walls), c = median(r.cpus);
      // CPU time above 1.2 times the wall time is worth it only where the
      // threads make the run faster than one thread does.
      std::string gain;
      for (size_t o = i; o < j; ++o) {
        const Setting& s = settings[results[o].setting];
        if (s.kind == Setting::Count && s.threads == 1 && !results[o].walls.empty()) {
          char text[64];
          std::snprintf(text, sizeof text, ", with %.2f of one thread's wall time", w / median(results[o].walls));
          gain = text;
        }
      }
      std::printf("%s %s: the default's wall time is %.2f of the fastest (%s): %s; its CPU time %.2f of its wall "
                  "time: %s\n",
                  size.c_str(), r.method.c_str(), w / fastest, settings[results[fastest_at].setting].label.c_str(),
                  w <= 1.05 * fastest ? "within 5 %" : "NOT within 5 %", c / w,
                  c <= 1.2 * w ? "within 1.2" : ("above 1.2" + gain).c_str());
    }
    i = j;
  }
}

// Growth exponent of b over a against the ratio of sizes; empty when either
// figure is too small to measure.
std::string exponent(double a, double b, double sa, double sb, double floor) {
  if (a < floor || b < floor || sa <= 0 || sb <= 0 || sa == sb) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", std::log(b / a) / std::log(sb / sa));
  return buf;
}

// Whether the factorisation and the solves dominate at the largest size, and
// which phases grow faster than the LHS entries between the two largest
// sizes (a phase under 1 % of both runs is left out: its growth is noise).
void goal(const std::vector<const Result*>& rs) {
  const Result& b = *rs.back();
  const RunLog& L = b.log;
  if (L.total <= 0) return;
  const double lu = L.redo + L.factorise + L.solve;
  std::printf("R %d: factorisation (with its redos) and solve take %.0f %% of the run\n", b.regions,
              100.0 * lu / L.total);
  if (rs.size() < 2) return;
  const Result& a = *rs[rs.size() - 2];
  const double na = double(a.log.lhs_entries), nb = double(L.lhs_entries);
  if (na <= 0 || nb <= na) return;
  const std::pair<const char*, double RunLog::*> named[] = {
      {"data", &RunLog::data},           {"equations", &RunLog::equations}, {"backsolve", &RunLog::backsolve},
      {"extrapolation", &RunLog::extrapolation}, {"update", &RunLog::update}, {"start-up", &RunLog::startup},
      {"solution set-up", &RunLog::setup}, {"structure check", &RunLog::structure}};
  std::string faster;
  auto consider = [&](const char* name, double va, double vb) {
    if (va < 0.01 * a.log.total && vb < 0.01 * L.total) return;
    if (va <= 0 || vb <= 0) return;
    const double e = std::log(vb / va) / std::log(nb / na);
    if (e <= 1.0) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%s %.2f", faster.empty() ? "" : ", ", name, e);
    faster += buf;
  };
  for (const auto& [name, field] : named) consider(name, a.log.*field, L.*field);
  consider("rest of other", a.log.other_rest(), L.other_rest());
  std::printf("R %d-%d: phases other than factorise and solve that grow faster than the LHS entries "
              "(exponent in entries, phases of 1 %% or more): %s\n",
              a.regions, b.regions, faster.empty() ? "none" : faster.c_str());
  // The extrapolation's work is a line per XAC-retained component and
  // column, which need not grow as the entries do.
  const double xa = double(a.log.xac_retained), xb = double(L.xac_retained);
  if (xa > 0 && xb > xa && a.log.extrapolation > 0 && L.extrapolation > 0)
    std::printf("R %d-%d: extrapolation exponent in the XAC-retained components %.2f (those grow as the entries "
                "to the power %.2f)\n",
                a.regions, b.regions, std::log(L.extrapolation / a.log.extrapolation) / std::log(xb / xa),
                std::log(xb / xa) / std::log(nb / na));
}

}  // namespace

int main(int argc, char** argv) {
  int commodities = 65;
  unsigned long seed = 1;
  double timeout = 0.0;
  int repeat = 1;
  bool until_lu = false;
  bool no_autacc = false;
  bool reparse = false;
  std::string keep;
  std::vector<std::string> methods{"johansen", "euler", "gragg"};
  std::vector<std::string> size_words;
  std::vector<Setting> settings;
  const int cores = int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  bool usage = false;
  for (int k = 1; k < argc && !usage; ++k) {
    const std::string a = argv[k];
    const bool has = k + 1 < argc;
    if (a == "--commodities" && has) {
      commodities = std::atoi(argv[++k]);
    } else if (a == "--seed" && has) {
      seed = std::strtoul(argv[++k], nullptr, 10);
    } else if (a == "--repeat" && has) {
      repeat = std::max(1, std::atoi(argv[++k]));
    } else if (a == "--until-lu") {
      until_lu = true;
    } else if (a == "--no-automatic-accuracy") {
      no_autacc = true;
    } else if (a == "--timeout" && has) {
      timeout = std::atof(argv[++k]);
    } else if (a == "--keep" && has) {
      keep = argv[++k];
    } else if (a == "--reparse") {
      reparse = true;
    } else if (a == "--threads" && has) {
      usage = !parse_settings(argv[++k], cores, settings);
    } else if (a == "--methods" && has) {
      methods.clear();
      std::stringstream ss(argv[++k]);
      for (std::string m; std::getline(ss, m, ',');)
        if (!m.empty()) methods.push_back(m);
    } else if (!a.empty() && a[0] != '-') {
      size_words.push_back(a);
    } else {
      usage = true;
    }
  }
  std::vector<Size> sizes;
  for (const auto& w : size_words) {
    Size z;
    if (!parse_size(w, commodities, z)) usage = true;
    sizes.push_back(z);
  }
  if (usage) {
    std::printf(
        "usage: bench_simulation [--commodities C] [--seed S] [--methods m1,m2] [--timeout S] "
        "[--repeat N] [--threads T1,T2,..] [--until-lu] [--no-automatic-accuracy] [--keep DIR [--reparse]] "
        "[R[xC][:N] ...]\n");
    return 1;
  }
  if (sizes.empty()) sizes = {{10, commodities, 0}, {40, commodities, 0}};
  if (reparse && keep.empty()) {
    std::printf("--reparse reads the runs kept by --keep DIR: give the DIR\n");
    return 1;
  }
  if (reparse) repeat = 1;
  const bool compare = !settings.empty();
  if (!compare) settings.push_back({Setting::AsSet, 0, as_set_label()});
  std::printf("BLAS threads:");
  for (const auto& st : settings) std::printf(" %s", st.label.c_str());
  std::printf("\n");

  const fs::path root = keep.empty() ? fs::temp_directory_path() / "novek_simulation_bench" : fs::path(keep);
  const std::vector<std::string> own_environment = environment_for(Setting{});
  std::vector<Result> results;
  std::printf("%8s %11s %10s %12s\n", "regions", "commodities", "generate s", "generate MB");
  for (const Size& z : sizes) {
    const int R = z.regions, C = z.commodities;
    const int runs = reparse ? 1 : (z.repeat > 0 ? z.repeat : repeat);
    const fs::path dir = root / ("r" + std::to_string(R) + "x" + std::to_string(C));
    std::error_code ec;
    if (!reparse) {
      fs::remove_all(dir, ec);
      fs::create_directories(dir, ec);
      const Child g = run_child({NOVEK_EXAMPLE_EXE, "--regions", std::to_string(R), "--commodities",
                                 std::to_string(C), "--seed", std::to_string(seed), "--out", dir.string()},
                                own_environment, dir, dir / "generate.out", 0.0);
      std::printf("%8d %11d %10.2f %12.1f%s\n", R, C, g.wall, g.maxrss_kb / 1024.0,
                  g.status == 0 ? "" : "  (generator failed)");
      std::fflush(stdout);
      if (g.status != 0) continue;
    }
    for (const auto& m : methods) {
      const fs::path cmf = dir / (m + ".cmf");
      if (!fs::exists(cmf)) {
        std::printf("  no %s.cmf in %s\n", m.c_str(), dir.c_str());
        continue;
      }
      const fs::path timed = dir / (m + "-cpu.cmf");
      if (!reparse) {
        std::string text = read_file(cmf);
        if (no_autacc) {
          bool dropped = false;
          text = without_automatic_accuracy(text, dropped);
          if (dropped) std::printf("  %s: run without automatic accuracy\n", m.c_str());
        }
        std::ofstream out(timed, std::ios::binary);
        out << text << "\nCPU = yes ;\n";
      }
      const size_t first = results.size();
      for (size_t k = 0; k < settings.size(); ++k) {
        Result r;
        r.regions = R;
        r.commodities = C;
        r.method = m;
        r.setting = k;
        results.push_back(std::move(r));
      }
      // Run by run the settings take turns, each repetition starting with
      // the next one, so that a change of the machine's load falls on all
      // of them alike.
      for (int rep = 0; rep < runs; ++rep) {
        for (size_t q = 0; q < settings.size(); ++q) {
          const size_t k = (q + size_t(rep)) % settings.size();
          Result& r = results[first + k];
          const std::string stem =
              !compare ? m
                       : m + ".threads-" +
                             (settings[k].kind == Setting::Default ? "default" : std::to_string(settings[k].threads));
          if (reparse && !fs::exists(dir / (stem + ".out"))) {
            std::printf("  no %s.out in %s\n", stem.c_str(), dir.c_str());
            continue;
          }
          Result one;
          const double load_before = load_now();
          if (reparse) {
            one.run = load_child(dir / stem);
          } else {
            one.run = run_child({NOVEK_EXE, "-cmf", timed.filename().string()}, environment_for(settings[k]), dir,
                                dir / (stem + ".out"), timeout, until_lu);
            if (!keep.empty()) save_child(one.run, dir / stem);
          }
          const double load_after = load_now();
          one.log = novek::bench::parse_run_log(read_file(dir / (stem + ".out")), one.run.line_times);
          // A run that stopped early prints no total: its wall time stands in,
          // and a factorisation it stopped in lasted from its first line to
          // the end of the run. A run stopped as its first factorisation began
          // counts up to that line.
          one.total_from_wall = one.log.total <= 0.0;
          if (one.run.stopped_at_lu) {
            one.log.total = one.run.last_lu_start;
            one.log.lu_unfinished = false;
          } else if (one.total_from_wall) {
            one.log.total = one.run.wall;
            if (one.log.lu_unfinished && one.run.last_lu_start >= 0.0)
              one.log.factorise += one.run.wall - one.run.last_lu_start;
          }
          if (one.log.phases() > 1.01 * one.log.total + 0.01)
            std::printf("  warning: the phases add up to %.2f s, more than the run's %.2f s\n", one.log.phases(),
                        one.log.total);
          std::printf("  %-8s threads %-10s exit %d, %.1f s, CPU %.1f s, peak %.0f MB, load %.1f-%.1f%s%s\n",
                      m.c_str(), settings[k].label.c_str(), one.run.status, one.run.wall, one.run.cpu,
                      one.run.maxrss_kb / 1024.0, load_before, load_after,
                      one.run.timed_out ? " (killed at the timeout)" : "",
                      one.run.stopped_at_lu ? " (stopped as the factorisation began)" : "");
          std::fflush(stdout);
          std::vector<double> walls = std::move(r.walls), cpus = std::move(r.cpus);
          walls.push_back(one.run.wall);
          cpus.push_back(one.run.cpu);
          const double low = std::min({r.load_low, load_before, load_after});
          const double high = std::max({r.load_high, load_before, load_after});
          if (walls.size() == 1) {
            const size_t setting = r.setting;
            r = std::move(one);
            r.regions = R;
            r.commodities = C;
            r.method = m;
            r.setting = setting;
          } else {
            // The least time of each phase over the repeats: the machine's
            // load only ever adds to a phase.
            double* mine[] = {&r.log.data,          &r.log.equations, &r.log.redo,    &r.log.factorise, &r.log.analysis,
                              &r.log.solve,         &r.log.backsolve, &r.log.extrapolation, &r.log.update,
                              &r.log.startup,       &r.log.setup,     &r.log.structure, &r.log.total,
                              &r.run.wall};
            const double theirs[] = {one.log.data,    one.log.equations, one.log.redo,    one.log.factorise, one.log.analysis,
                                     one.log.solve,   one.log.backsolve, one.log.extrapolation, one.log.update,
                                     one.log.startup, one.log.setup,     one.log.structure, one.log.total,
                                     one.run.wall};
            for (size_t w = 0; w < std::size(mine); ++w) *mine[w] = std::min(*mine[w], theirs[w]);
            r.run.maxrss_kb = std::max(r.run.maxrss_kb, one.run.maxrss_kb);
          }
          r.walls = std::move(walls);
          r.cpus = std::move(cpus);
          r.load_low = low;
          r.load_high = high;
        }
      }
    }
    if (keep.empty()) fs::remove_all(dir, ec);  // (only ever the bench's own scratch folder)
  }

  for (size_t setting = 0; setting < settings.size(); ++setting)
  for (const auto& m : methods) {
    std::vector<const Result*> rs;
    for (const auto& r : results)
      if (r.method == m && r.setting == setting && !r.walls.empty()) rs.push_back(&r);
    if (rs.empty()) continue;
    std::printf("\n== %s%s, BLAS threads %s (seconds of the run clock; %% of the run) ==\n", m.c_str(),
                no_autacc ? " without automatic accuracy" : "", settings[setting].label.c_str());
    std::printf("%-22s", "regions");
    for (const auto* r : rs) std::printf(" %16d", r->regions);
    for (size_t k = 1; k < rs.size(); ++k) std::printf("   %21s", "");
    std::printf("\n%-22s", "commodities");
    for (const auto* r : rs) std::printf(" %16d", r->commodities);
    for (size_t k = 1; k < rs.size(); ++k) std::printf("   exp R %3d-%-3d exp nz", rs[k - 1]->regions, rs[k]->regions);
    std::printf("\n");
    auto row = [&](const char* name, auto value, bool share, double floor) {
      std::printf("%-22s", name);
      for (const auto* r : rs) {
        const double v = value(*r);
        if (share && r->log.total > 0)
          std::printf(" %9.2f (%3.0f%%)", v, 100.0 * v / r->log.total);
        else
          std::printf(" %16.6g", v);
      }
      for (size_t k = 1; k < rs.size(); ++k) {
        const Result& a = *rs[k - 1];
        const Result& b = *rs[k];
        std::printf("   %13s %7s", exponent(value(a), value(b), a.regions, b.regions, floor).c_str(),
                    exponent(value(a), value(b), double(a.log.lhs_entries), double(b.log.lhs_entries), floor)
                        .c_str());
      }
      std::printf("\n");
    };
    const double tfloor = 0.05;
    row("data (reads, formulas)", [](const Result& r) { return r.log.data; }, true, tfloor);
    row("equations", [](const Result& r) { return r.log.equations; }, true, tfloor);
    row("redo for LU room", [](const Result& r) { return r.log.redo; }, true, tfloor);
    row("factorise", [](const Result& r) { return r.log.factorise; }, true, tfloor);
    row("  of which analysis", [](const Result& r) { return r.log.analysis; }, true, tfloor);
    row("solve", [](const Result& r) { return r.log.solve; }, true, tfloor);
    row("backsolve", [](const Result& r) { return r.log.backsolve; }, true, tfloor);
    row("extrapolation", [](const Result& r) { return r.log.extrapolation; }, true, tfloor);
    row("update", [](const Result& r) { return r.log.update; }, true, tfloor);
    row("other", [](const Result& r) { return r.log.other(); }, true, tfloor);
    row("  start-up", [](const Result& r) { return r.log.startup; }, true, tfloor);
    row("  solution set-up", [](const Result& r) { return r.log.setup; }, true, tfloor);
    row("  structure check", [](const Result& r) { return r.log.structure; }, true, tfloor);
    row("  rest of other", [](const Result& r) { return r.log.other_rest(); }, true, tfloor);
    row("total (run clock)", [](const Result& r) { return r.log.total; }, false, tfloor);
    // (for a run that stopped early: its wall time)
    row("wall (bench) s", [](const Result& r) { return r.run.wall; }, false, tfloor);
    row("peak memory MB", [](const Result& r) { return r.run.maxrss_kb / 1024.0; }, false, 1.0);
    row("LHS entries", [](const Result& r) { return double(r.log.lhs_entries); }, false, 1.0);
    row("endogenous", [](const Result& r) { return double(r.log.endogenous); }, false, 1.0);
    row("XAC-retained", [](const Result& r) { return double(r.log.xac_retained); }, false, 1.0);
    row("LU room (MA48 min)", [](const Result& r) { return double(r.log.lu_room); }, false, 1.0);
    row("steps (equation lines)", [](const Result& r) { return double(r.log.steps); }, false, 0.5);
    row("redos", [](const Result& r) { return double(r.log.redos); }, false, 0.5);
    if (std::any_of(rs.begin(), rs.end(), [](const Result* r) { return r->log.subintervals > 0; })) {
      row("subintervals begun", [](const Result& r) { return double(r.log.subintervals); }, false, 0.5);
      row("subintervals redone", [](const Result& r) { return double(r.log.subinterval_redos); }, false, 0.5);
      row("share of shocks done", [](const Result& r) { return r.log.completed; }, false, 2.0);
    }
    goal(rs);
    for (const auto* r : rs) {
      std::printf("R %d: dominant phase %s", r->regions, r->log.dominant().c_str());
      if (!r->log.error.empty()) std::printf("; the run stopped with '%s'", r->log.error.c_str());
      if (r->run.timed_out) std::printf("; killed at the timeout (phases up to there)");
      if (r->total_from_wall) std::printf("; no total CPU line, its wall time counts as the total");
      if (r->log.lu_unfinished) std::printf("; it stopped in a factorisation, timed to the end of the run");
      std::printf("\n");
    }
  }
  thread_table(results, settings);
  return 0;
}
