// Time of the example generator (the model tables, the solved base
// database, and all its files) and of novek's data-only run on them, for 10,
// 40 and 140 regions (or the sizes given as pairs of arguments: regions
// commodities ...). Prints the seconds of each stage and the size of the
// base data file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "examplegen/generate.h"
#include "examplegen/model.h"
#include "examplegen/values.h"

using namespace novek::example;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<int, int>> sizes{{10, 20}, {40, 40}, {140, 60}};
  if (argc > 2) {
    sizes.clear();
    for (int k = 1; k + 1 < argc; k += 2) sizes.emplace_back(std::atoi(argv[k]), std::atoi(argv[k + 1]));
  }
  start_generator();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "novek_example_bench";
  std::printf("%8s %11s %9s %9s %12s %12s %12s\n", "regions", "commodities", "model s", "values s",
              "all files s", "novek run s", "base data MB");
  for (const auto& [R, C] : sizes) {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    Options o;
    o.size = {R, C, 1};
    o.out = root.string();
    std::string e;
    auto t0 = std::chrono::steady_clock::now();
    const Model m = build_model(o.size, e);
    const double t_model = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    const Database d = base_values(m);
    const double t_values = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    generate(o, e);
    const double t_write = seconds_since(t0);
    if (!e.empty() && e[0] == 'E') {
      std::printf("generation failed: %s\n", e.c_str());
      return 1;
    }
    t0 = std::chrono::steady_clock::now();
    const std::string cmd = "cd '" + root.string() + "' && '" NOVEK_EXE "' -cmf novek.cmf > run.out 2>&1";
    const int rc = std::system(cmd.c_str());
    const double t_run = seconds_since(t0);
    const double mb = static_cast<double>(std::filesystem::file_size(root / "basedata.har", ec)) / 1e6;
    std::printf("%8d %11d %9.3f %9.3f %12.3f %12.3f %12.1f%s\n", R, C, t_model, t_values, t_write, t_run, mb,
                rc == 0 ? "" : "  (run failed)");
    (void)d;
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return 0;
}
