// Times the accumulation of step solutions (KMCBSL, a Gragg pass of
// percentage-change and change variables) and the three-pass extrapolation
// (KMREXT) over a solution vector of 2 million components, and prints
// components per second beside a plain loop doing the same arithmetic.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "multistep/accumulate.h"
#include "multistep/extrapolate.h"
#include "runctl/runcontrol.h"
#include "runctl/messages.h"

using namespace novek;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  std::string e;
  reset_run_control();
  WQSLOG(0, 0, 'n', e);
  WQSSIL(1);
  const int32_t nvar = 2000, per = 1000, mb = nvar * per;
  std::vector<int32_t> counts(nvar, per);
  std::string types(nvar, 'p');
  for (int32_t v = 0; v < nvar; v += 3) types[static_cast<size_t>(v)] = 'c';
  std::vector<std::string> names(nvar, std::string(15, ' '));
  NamingTables NT;
  Store<float> mst, lst, ful, ext;
  mst.take(static_cast<int64_t>(mb) * 3);
  lst.take(mb);
  ful.take(mb);
  ext.take(mb);
  for (int64_t i = 0; i < mb; ++i) ful.v[static_cast<size_t>(i)] = 0.001f * static_cast<float>(i % 997);
  int32_t tbcol = 0, nplev = 0;

  // Accumulation: every pass of a 2-4-6 Gragg run, the total column.
  const std::vector<int32_t> mstsl = {2, 4, 6};
  int64_t solves = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int32_t p = 1; p <= 3; ++p) {
    for (int32_t k = 1; k <= mstsl[static_cast<size_t>(p - 1)] + 1; ++k) {
      KMCBSL(mb, tbcol, 3, mst, p, ful, lst, nvar, counts, types, names, NT, "gragg", k, k,
             mstsl[static_cast<size_t>(p - 1)], 0, nplev, 0, 0, 1, e);
      ++solves;
    }
  }
  const double t_acc = seconds_since(t0);

  // The same arithmetic in a plain loop (leapfrog rule only).
  std::vector<float> u(static_cast<size_t>(mb), 0.0f), m(static_cast<size_t>(mb), 0.0f);
  t0 = std::chrono::steady_clock::now();
  for (int64_t s = 0; s < solves; ++s) {
    for (size_t i = 0; i < u.size(); ++i) {
      const double t = u[i], sv = ful.v[i], mm = m[i];
      m[i] = u[i];
      u[i] = static_cast<float>(types[i / per] == 'p' ? mm + 2.0 * sv + 2.0 * sv * t / 100.0 : mm + 2.0 * sv);
    }
  }
  const double t_plain = seconds_since(t0);

  t0 = std::chrono::steady_clock::now();
  const int reps = 5;
  for (int r = 0; r < reps; ++r) KMREXT(3, mstsl, mb, tbcol, mst, ext, 0, 1, "gragg", nvar, names, counts, NT, e);
  const double t_ext = seconds_since(t0) / reps;

  std::printf("components %d, solves %lld\n", mb, static_cast<long long>(solves));
  std::printf("KMCBSL   %8.1f M components/s (plain loop %8.1f M/s, ratio %.2f)\n",
              solves * mb / t_acc / 1e6, solves * mb / t_plain / 1e6, t_plain / t_acc);
  std::printf("KMREXT   %8.1f M components/s\n", mb / t_ext / 1e6);
  std::printf("(status %s; check %g %g)\n", e.empty() ? "ok" : e.c_str(), static_cast<double>(u[12345]),
              static_cast<double>(ext.v[12345]));
  return 0;
}
