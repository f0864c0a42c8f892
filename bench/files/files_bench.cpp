// Throughput of 1-D data records against plain fwrite/fread of the same
// bytes: 5 million 32-bit reals and 5 million 32-bit integers written and
// read back, best of several rounds, in a temporary directory.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/datarecords.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"

using namespace novek;

namespace {

// Each array is 5,000,000 × 4 bytes = 20 MB, so a round moves 40 MB each way by each method.
constexpr int32_t kCount = 5'000'000;
constexpr int kRounds = 7;

// Seconds on a clock that never goes backwards. Its zero point is arbitrary, so only the
// difference of two calls means anything.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The reset comes first so that the settings after it stand. WQUNIT("begin") is called once here,
// ahead of the "new" and "end" calls made in every round of records().
void start_run() {
  std::string e;
  reset_run_control();
  WQSAPN(" ");
  WQSPRN("KMBENCH", e);
  WQSSTP(0);
  WQSSIL(0);
  WQWRN("st", 0);
  WQSLOG(0, 0, 'n', e);
  WQSREC(1);
  WQSEHA("on", e);
  WQSEFO(1);
  WQSECI(1);
  WQSRPT(0, 0);
  WQSWER(0);
  WQSTXC(1);
  WQSCXC(1, 1);
  WQSCMP(e);
  int32_t unit = 0;
  WQUNIT("begin", unit, e);
}

// The result is false in every case, so a caller can report and leave in one statement: return
// fail(...).
bool fail(const std::string& what, const std::string& e) {
  std::fprintf(stderr, "%s failed: %s\n", what.c_str(), e.c_str());
  return false;
}

// Writes and reads both arrays as data records; seconds in w and r.
bool records(const std::string& name, const std::vector<float>& rv, const std::vector<int32_t>& iv,
             std::vector<float>& rback, std::vector<int32_t>& iback, double& w, double& r) {
  std::string e;
  int32_t unit = 0, reclout = 0, opened = 0, n = 0;
  WQUNIT("new", unit, e);
  std::remove(name.c_str());
  // The clock starts after the previous round's file is deleted, so w covers the open, both writes
  // and the close, but not the deletion.
  double t0 = now();
  OPSEQ(unit, name, "new", "unformatted", 0, reclout, opened, e);
  if (opened != 1) return fail("open new", e);
  // Reals go first, then integers, into one file. The two reads below must keep this order, since
  // they name no array and simply go on through the file.
  WR1R1B(unit, kCount, rv.data(), 1, kCount, 8000, "    ", e);
  WR1I1B(unit, kCount, iv.data(), 1, kCount, 8000, "    ", e);
  CLFILE(unit, "keep", e);
  w = now() - t0;
  // Only a message starting with 'E' counts as an error; any other text lets the round go on.
  if (!e.empty() && e[0] == 'E') return fail("write", e);
  t0 = now();
  OPSEQ(unit, name, "old", "unformatted", 0, reclout, opened, e);
  if (opened != 1) return fail("open old", e);
  std::string kb(4, ' ');
  R1R1BD(unit, kCount, "MMX", rback.data(), 1, n, "    ", kb, e);
  R1I1BD(unit, kCount, "MMX", iback.data(), 1, n, "    ", kb, e);
  CLFILE(unit, "keep", e);
  r = now() - t0;
  WQUNIT("end", unit, e);
  if (!e.empty() && e[0] == 'E') return fail("read", e);
  return true;
}

// Writes the same bytes in the same order as records(), with open and close inside both timings,
// so that the two pairs of times can be compared.
bool plain(const std::string& name, const std::vector<float>& rv, const std::vector<int32_t>& iv,
           std::vector<float>& rback, std::vector<int32_t>& iback, double& w, double& r) {
  std::remove(name.c_str());
  double t0 = now();
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return fail("fopen", name);
  bool ok = std::fwrite(rv.data(), 4, rv.size(), f) == rv.size() && std::fwrite(iv.data(), 4, iv.size(), f) == iv.size();
  // fclose writes out what stdio still buffers, so it belongs inside the timing and its result
  // counts towards ok.
  ok = std::fclose(f) == 0 && ok;
  w = now() - t0;
  t0 = now();
  f = std::fopen(name.c_str(), "rb");
  if (!f) return fail("fopen", name);
  ok = ok && std::fread(rback.data(), 4, rback.size(), f) == rback.size() &&
       std::fread(iback.data(), 4, iback.size(), f) == iback.size();
  std::fclose(f);
  r = now() - t0;
  return ok || fail("fwrite/fread", name);
}

}  // namespace

int main() {
  start_run();
  std::string dir = "/tmp/novek_bench_XXXXXX";
  // mkdtemp replaces the X's in place, which is why it gets the string's own buffer; dir then
  // holds the real path.
  if (!::mkdtemp(dir.data())) return 1;
  std::vector<float> rv(kCount), rback(kCount);
  std::vector<int32_t> iv(kCount), iback(kCount);
  for (int32_t i = 0; i < kCount; ++i) {
    // The indices stay below 2^24 and the steps are quarters, so the floats are exact: element 0
    // is -7 and element 28 is 0. The largest integer is 14,999,986, well inside int32.
    rv[static_cast<size_t>(i)] = static_cast<float>(i) * 0.25f - 7.0f;
    iv[static_cast<size_t>(i)] = i * 3 - 11;
  }
  double best[4] = {1e30, 1e30, 1e30, 1e30};
  bool ok = true;
  for (int k = 0; k < kRounds && ok; ++k) {
    double w = 0, r = 0;
    ok = records(dir + "/records.bin", rv, iv, rback, iback, w, r);
    // The comparison runs after both times are taken, and a mismatch ends the rounds.
    ok = ok && rback == rv && iback == iv;
    best[0] = std::min(best[0], w);
    best[1] = std::min(best[1], r);
    // Cleared so that the reals compared after plain() must come from its own fread and not from
    // records().
    std::fill(rback.begin(), rback.end(), 0.f);
    ok = ok && plain(dir + "/plain.bin", rv, iv, rback, iback, w, r);
    ok = ok && rback == rv && iback == iv;
    best[2] = std::min(best[2], w);
    best[3] = std::min(best[3], r);
  }
  // Removed before ok is tested, so a failed run leaves no files behind either.
  std::filesystem::remove_all(dir);
  if (!ok) {
    std::fprintf(stderr, "benchmark failed\n");
    return 1;
  }
  const double mb = 2.0 * kCount * 4 / 1e6;
  std::printf("5,000,000 reals + 5,000,000 integers (%.0f MB), best of %d rounds\n", mb, kRounds);
  std::printf("  data records  write %8.1f MB/s   read %8.1f MB/s\n", mb / best[0], mb / best[1]);
  std::printf("  fwrite/fread  write %8.1f MB/s   read %8.1f MB/s\n", mb / best[2], mb / best[3]);
  // Plain time over record time equals the ratio of the speeds: 0.02 s plain against 0.04 s for
  // records prints 0.50, half the plain speed.
  std::printf("  ratio (records / plain)  write %.2f   read %.2f\n", best[2] / best[0], best[3] / best[1]);
  return 0;
}
