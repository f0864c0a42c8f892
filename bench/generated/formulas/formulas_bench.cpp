// Time of the formula routines of every data-phase group on synthetic sets:
// 65 commodities and R = 10, 40 and 140 regions (or the region counts given
// on the command line). For each R prints the time per group (all its
// formulas, each evaluated once) and the five slowest routines. The READ,
// WRITE and DISPLAY statements, sets, subsets and range checks of the
// groups are left out: they are the library's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "generated/formulas/group.h"
#include "modules/stores.h"
#include "runctl/runcontrol.h"
#include "runctl/messages.h"
#include "storage/model.h"
#include "storage/names.h"
#include "storage/shapes.h"

#include "../synthetic_sets.h"

using namespace novek;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int32_t> regions = bench_sets::region_counts(argc, argv);
  std::string e(70, ' ');
  reset_run_control();
  WQSLOG(0, 0, 'n', e);
  const int32_t echo = 0;
  const float zddef = 0.0f, nzddef = 0.0f;
  const FormulaArgs F{echo, zddef, nzddef};
  for (int32_t R : regions) {
    bench_sets::setup(R);
    std::printf("R = %d regions, 65 commodities\n", R);
    std::vector<std::pair<double, std::string>> routines;
    double all = 0.0;
    for (int32_t g = 1; g <= 11; ++g) {
      double group = 0.0;
      int n = 0;
      int k = 0;
      for (const fm::Block& b : fm::group_blocks(g)) {
        if (b.kind != fm::Kind::formula && b.kind != fm::Kind::initial) continue;
        ++k;
        // The best of three calls.
        double best = 1e30;
        for (int r = 0; r < 3; ++r) {
          e.assign(70, ' ');
          const auto t0 = std::chrono::steady_clock::now();
          b.routine(F, 'y', e);
          best = std::min(best, seconds_since(t0));
          if (e[0] == 'E') {
            std::printf("  group %d formula %d failed: %s\n", g, k, e.c_str());
            return 1;
          }
        }
        group += best;
        ++n;
        routines.emplace_back(best, "M" + std::to_string(g) + " " + b.text);
      }
      if (n > 0) std::printf("  M%05d  %3d formulas  %10.6f s\n", g, n, group);
      all += group;
    }
    std::printf("  all groups             %10.6f s\n", all);
    std::sort(routines.rbegin(), routines.rend());
    std::printf("  slowest:");
    for (size_t i = 0; i < 5 && i < routines.size(); ++i)
      std::printf(" %s (%.6f s)%s", routines[i].second.c_str(), routines[i].first, i < 4 ? "," : "\n");
  }
  return 0;
}
