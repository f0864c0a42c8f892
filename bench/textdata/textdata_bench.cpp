// Writes and reads back a 4-D real array of one million values in every
// layout of the text data files, and writes and reads the same numbers with
// plain fprintf and fscanf in the same run, printing values per second.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/units.h"
#include "runctl/runcontrol.h"
#include "common/hostunits.h"
#include "textdata/textdata.h"

using namespace novek;

namespace {

// steady_clock does not jump when the system time is set, so a difference of two readings is a
// true elapsed time.
double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

R7Args args(char act, int32_t unit, const std::string& opt, std::vector<float>& vec) {
  R7Args a;
  a.ACTTP = act;
  a.IUNIT = unit;
  a.AVCH = 'v';
  a.NDIM = 4;
  // The first four sizes multiply to 1,000,000, the n of main, and DVEC is taken from the vector
  // itself; change one and the other must follow.
  a.SZ = {10, 10, 100, 100, 1, 1, 1};
  a.DVEC = static_cast<int64_t>(vec.size());
  a.VEC = vec;
  a.DFTOPT = opt;
  a.SETINF = 0;
  a.NOLAB = 0;
  a.CNAME = "BIG";
  return a;
}

}  // namespace

int main() {
  std::string e;
  reset_run_control();
  WQSREC(1);
  WQSLOG(0, 0, 'n', e);
  int32_t unit = 0;
  WQUNIT("begin", unit, e);
  WQUNIT("new", unit, e);
  const size_t n = 10 * 10 * 100 * 100;
  std::vector<float> v(n);
  uint32_t s = 12345;
  for (size_t k = 0; k < n; ++k) {
    // The unsigned product wraps modulo 2^32, which is well defined, and the seed is fixed, so
    // every run times the same numbers.
    s = s * 1664525u + 1013904223u;
    // Dropping eight bits leaves 24, which a float holds exactly. The result lies from -1000 up to
    // but not including 1000; for example s >> 8 = 12582912 gives 0.75, then 500.
    v[k] = (static_cast<float>(s >> 8) / 16777216.0f - 0.5f) * 2000.0f;
  }
  char tmpl[] = "/tmp/novek_bench_textdata_XXXXXX";
  // mkdtemp writes the final name into tmpl, so it must be a writable array and not a string
  // constant.
  if (!mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;
  const double mval = static_cast<double>(n) / 1e6;

  // Plain fprintf and fscanf of the same numbers, five to a line.
  const std::string pf = dir + "/plain.txt";
  auto t0 = std::chrono::steady_clock::now();
  FILE* f = std::fopen(pf.c_str(), "w");
  for (size_t k = 0; k < n; ++k)
    std::fprintf(f, (k % 5 == 4) ? "%15.8E\n" : "%15.8E ", static_cast<double>(v[k]));
  // Closing lies inside the timed span, so flushing the buffered output counts as writing.
  std::fclose(f);
  const double plain_w = seconds_since(t0);
  std::vector<float> back(n);
  t0 = std::chrono::steady_clock::now();
  f = std::fopen(pf.c_str(), "r");
  for (size_t k = 0; k < n; ++k)
    if (std::fscanf(f, "%f", &back[k]) != 1) return 1;
  std::fclose(f);
  const double plain_r = seconds_since(t0);
  std::printf("plain fprintf write: %8.2f M values/s\n", mval / plain_w);
  std::printf("plain fscanf read:   %8.2f M values/s\n", mval / plain_r);

  for (const char* opt : {"row", "col", "sso", "sse"}) {
    const std::string path = dir + "/" + opt + ".txt";
    std::string err;
    t0 = std::chrono::steady_clock::now();
    testing::attach_unit(unit, path, "w");
    R7Args w = args('w', unit, opt, v);
    RWR7TX(w, err);
    testing::detach_unit(unit);
    const double tw = seconds_since(t0);
    if (!err.empty() || w.DONE != 1) {
      std::printf("%s: write failed %s\n", opt, err.c_str());
      return 1;
    }
    const auto bytes = std::filesystem::file_size(path);
    std::printf("%-3s write:           %8.2f M values/s  (%.2f x plain fprintf, %.1f MB)\n",
                opt, mval / tw, plain_w / tw, static_cast<double>(bytes) / 1e6);
    if (std::string(opt) == "sse") continue;  // no statement: not read back here
    // Clearing the buffer makes a value that the read skips show up as off, instead of matching
    // what an earlier read left there.
    std::fill(back.begin(), back.end(), 0.0f);
    t0 = std::chrono::steady_clock::now();
    testing::attach_unit(unit, path, "r");
    // The same option text is passed for every layout, so the read request does not say which one
    // was written.
    R7Args r = args('r', unit, "xxx", back);
    RWR7TX(r, err);
    testing::detach_unit(unit);
    const double tr = seconds_since(t0);
    if (!err.empty() || r.DONE != 1) {
      std::printf("%s: read failed %s\n", opt, err.c_str());
      return 1;
    }
    size_t diff = 0;
    // The margin is relative: about 1e-4 for a value near 1000. The tiny constant keeps it above
    // zero for a zero value. Differences are counted and printed but do not change the exit
    // status.
    for (size_t k = 0; k < n; ++k)
      if (std::fabs(back[k] - v[k]) > 1e-7f * std::fabs(v[k]) + 1e-30f) ++diff;
    std::printf("%-3s read:            %8.2f M values/s  (%.2f x plain fscanf, %zu values off)\n",
                opt, mval / tr, plain_r / tr, diff);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
