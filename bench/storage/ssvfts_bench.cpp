// Time of SSVFTS for one solution column ("f" then "t") against a plain copy
// of the same number of values, on the model's own variables with set sizes
// of a mid-sized database. Prints both times and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runctl/runctl.h"
#include "storage/model.h"

using namespace novek;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The smallest time of `rounds` rounds of `reps` calls, per call.
template <class F>
double best_time(int rounds, int reps, F f) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < reps; ++k) f();
    best = std::min(best, seconds_since(t0) / reps);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  // Set sizes: regions (set 1), commodities (2), and the smaller sets.
  int32_t regions = argc > 1 ? std::atoi(argv[1]) : 30;
  int32_t commodities = argc > 2 ? std::atoi(argv[2]) : 50;
  std::vector<int32_t> ssz(23, 4);
  ssz[0] = regions;
  ssz[1] = commodities;
  ssz[2] = 5;
  ssz[5] = 5;
  ssz[6] = 25;
  ssz[8] = 5;
  ssz[9] = 3;
  ssz[15] = 10;

  std::string e(70, ' ');
  WQSLOG(0, 0, 'n', e);
  SSALVC(23, ssz.data(), e);
  std::string vcst(kNumVariables, 'x');
  int64_t total = 0, backsolved = 0;
  for (int32_t v = 1; v <= kNumVariables; ++v) {
    if (variable_shape(v).form == Form::none) continue;
    vcst[v - 1] = is_backsolved_variable(v) ? 'b' : 'c';
    int64_t n = SSVSZ(v, e);
    total += n;
    if (is_backsolved_variable(v)) backsolved += n;
  }
  ALLSMR(static_cast<int32_t>(total + 1), e);
  if (is_error(e)) {
    std::fprintf(stderr, "set-up failed: %s\n", e.c_str());
    return 1;
  }
  for (int64_t k = 1; k <= total; ++k) NOVEK.SIMRES(k) = static_cast<float>(k);

  std::vector<float> src(NOVEK.SIMRES.v), dst(src.size());
  const int reps = std::max<int64_t>(1, 20000000 / std::max<int64_t>(total, 1));
  auto column = [&] {
    SSVFTS("f", kNumVariables, vcst, e);
    SSVFTS("t", kNumVariables, vcst, e);
  };
  auto plain = [&] {
    std::memcpy(dst.data(), src.data(), static_cast<size_t>(total) * sizeof(float));
    asm volatile("" : : "r"(dst.data()) : "memory");
  };
  // The rounds of the four measurements alternate, so that a busy machine
  // slows them alike; each keeps its best round.
  double t_column = 1e30, t_f = 1e30, t_t = 1e30, t_copy = 1e30;
  for (int round = 0; round < 15; ++round) {
    t_column = std::min(t_column, best_time(1, reps, column));
    t_copy = std::min(t_copy, best_time(1, reps, plain));
    t_f = std::min(t_f, best_time(1, reps, [&] { SSVFTS("f", kNumVariables, vcst, e); }));
    t_t = std::min(t_t, best_time(1, reps, [&] { SSVFTS("t", kNumVariables, vcst, e); }));
  }
  if (is_error(e)) {
    std::fprintf(stderr, "SSVFTS failed: %s\n", e.c_str());
    return 1;
  }
  std::printf("variables marked: 356 (301 \"c\", 55 \"b\"); values per column: %lld "
              "(%lld backsolved)\n",
              static_cast<long long>(total), static_cast<long long>(backsolved));
  std::printf("SSVFTS \"f\": %10.3f us   \"t\": %10.3f us   per column (f + t): %10.3f us\n",
              t_f * 1e6, t_t * 1e6, t_column * 1e6);
  std::printf("plain copy of %lld floats: %10.3f us\n", static_cast<long long>(total),
              t_copy * 1e6);
  std::printf("ratio SSVFTS per column / plain copy: %.2f\n", t_column / t_copy);
  return 0;
}
