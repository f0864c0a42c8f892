// Header Array throughput: a 7-D "RE" array of 10 million reals written and
// read against plain fwrite/fread of the same bytes, and 1,000 random header
// lookups in files of 1,000 small and 1,000 large arrays.
//
// Usage: bench_headerarray [directory]   (default: $TEMP or /tmp)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files/headerarray/hafile.h"
#include "files/headerarray/realarrays.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/runctl.h"

using namespace novek;

namespace {

// Seconds since an arbitrary zero; only differences between two calls are used.
double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Puts run control into a known state and then calls WQUNIT("begin"), so main() runs it before the
// first open_bin().
void start() {
  std::string e;
  reset_run_control();
  WQSPRN("BENCH", e);
  WQSSTP(0);
  WQSSIL(0);
  WQWRN("st", 0);
  WQSLOG(0, 0, 'n', e);
  WQSEHA("off", e);
  WQSCMP(e);
  char d = 'w';
  WQDPHS("s", d, 'n', 0, e);
  int32_t u = 0;
  WQUNIT("begin", u, e);
}

// Gets a unit number from WQUNIT and opens the file on it for binary access. A failed open ends
// the program, so callers use the result without a test. Pair each call with close_bin().
int32_t open_bin(const std::string& name, bool create) {
  int32_t u = 0;
  std::string e;
  WQUNIT("new", u, e);
  host::OpenOptions o;
  o.status = create ? host::OpenStatus::new_file : host::OpenStatus::old_file;
  o.form = host::Form::binary;
  // The file is opened with status new_file, so one left by an earlier round or run is deleted
  // first.
  if (create) std::filesystem::remove(name);
  if (host::open_unit(u, name, o) != 0) {
    std::fprintf(stderr, "cannot open %s\n", name.c_str());
    std::exit(1);
  }
  return u;
}

// The file is closed before WQUNIT("end") is called for its number. Callers reopen the file by
// name later, so it has to remain on disk.
void close_bin(int32_t u) {
  host::close_unit(u, true);
  std::string e;
  WQUNIT("end", u, e);
}

// A message counts as a failure only if it starts with 'E'; an empty or other message passes.
void check(const std::string& e, const char* what) {
  if (!e.empty() && e[0] == 'E') {
    std::fprintf(stderr, "%s failed: %s\n", what, e.c_str());
    std::exit(1);
  }
}

// Writes count arrays of n reals each; returns the headers.
std::vector<std::string> write_many(const std::string& name, int count, int32_t n) {
  int32_t u = open_bin(name, true);
  std::vector<float> v(static_cast<size_t>(n), 1.5f);
  std::vector<std::string> headers;
  std::string e;
  // The first extent is n and the other six are 1, so the product is n, the size of v.
  Ext7 ext = {n, 1, 1, 1, 1, 1, 1}, one = {1, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < count; ++i) {
    char h[8];
    // Gives H000 to H999, four characters each. Headers would repeat beyond 1,000 arrays; the
    // calls in main() ask for exactly 1,000, so each header names one array.
    std::snprintf(h, sizeof h, "H%03d", i % 1000);
    headers.emplace_back(h);
    PUT7R(u, h, v, ext, one, ext, "array", 8000, false, e);
    check(e, "PUT7R");
  }
  close_bin(u);
  return headers;
}

// Seconds per lookup for 1,000 random headers (search and second record).
double lookups(const std::string& name, const std::vector<std::string>& headers) {
  int32_t u = open_bin(name, false);
  // The fixed seed makes the picks the same in each file, as the three header lists have equal
  // length. The differences in time then come from the files and not from the draw.
  std::mt19937 rng(12345);
  // Both bounds are included, hence size() - 1. The list must not be empty, or the bound would
  // wrap round to the largest size_t.
  std::uniform_int_distribution<size_t> pick(0, headers.size() - 1);
  std::string e, t, s, ln;
  std::vector<int32_t> dims;
  double t0 = now();
  for (int i = 0; i < 1000; ++i) {
    int32_t found = 0, nd = 0;
    PS4BFS(u, headers[pick(rng)], found, e);
    check(e, "PS4BFS");
    if (found != 1) {
      std::fprintf(stderr, "header not found\n");
      std::exit(1);
    }
    // RDR2HA is given no header, only the unit, so it depends on the position PS4BFS has just left
    // and must follow it directly.
    RDR2HA(u, t, s, 7, nd, dims, ln, e);
    check(e, "RDR2HA");
  }
  // Opening and closing the file are left out. A loop of 0.05 s gives 0.00005 s per lookup,
  // printed as 50.0 us.
  double dt = (now() - t0) / 1000.0;
  close_bin(u);
  return dt;
}

}  // namespace

int main(int argc, char** argv) {
  start();
  std::string dir = argc > 1 ? argv[1] : (std::getenv("TEMP") ? std::getenv("TEMP") : "/tmp");
  std::string ha = dir + "/novek_bench_7d.har", raw = dir + "/novek_bench_7d.raw";

  // ---- a 7-D "RE" array of 10 million reals ----
  const Ext7 n = {10, 10, 10, 10, 10, 10, 10};
  // Must equal the product of the seven extents in n, 10^7.
  const size_t total = 10000000;
  std::vector<float> a(total), b(total, 0.0f);
  // 9973 is prime, so the pattern does not line up with the extents of 10, and values put back in
  // the wrong place are likely to differ. The values go up to 2493 in quarters, which a float
  // holds exactly.
  for (size_t i = 0; i < total; ++i) a[i] = static_cast<float>(i % 9973) * 0.25f;
  const Ext7 one = {1, 1, 1, 1, 1, 1, 1};
  SetInfo info;
  info.trailing_check = true;
  info.acdim = 7;
  info.coefficient_name = "BENCH       ";
  info.element_names = true;
  ElementStore store;
  // k has one digit here, so "e", the digit and 10 blanks make names of 12 characters.
  for (int k = 0; k < 10; ++k) store.stel.push_back("e" + std::to_string(k) + std::string(k < 10 ? 10 : 9, ' '));
  store.mmel = 10;
  // The seven sets differ only in name. Each has 10 elements and the same elad of 1, so they share
  // the ten names in the store.
  for (size_t k = 0; k < 7; ++k) {
    info.set_names[k] = "SET" + std::to_string(k) + "        ";
    info.letters[k] = "k";
    info.set_sizes[k] = 10;
    info.elad[k] = 1;
  }
  const int reps = 3;
  double best_w = 1e9, best_r = 1e9, best_fw = 1e9, best_fr = 1e9;
  for (int rep = 0; rep < reps; ++rep) {
    std::string e;
    // Both files are created afresh inside the timing.
    std::filesystem::remove(ha);
    std::filesystem::remove(raw);
    double t0 = now();
    int32_t u = open_bin(ha, true);
    PUT7RE(u, "BIG7", a, n, one, n, true, info, store, "seven dimensions", 8000, false, e);
    check(e, "PUT7RE");
    close_bin(u);
    best_w = std::min(best_w, now() - t0);

    t0 = now();
    u = open_bin(ha, false);
    std::string ln;
    SetInfo got;
    ElementStore names;
    // Room for the names read back: seven sets of ten need 70 of the 100 blank slots, each 12 wide
    // like the names written.
    names.stel.assign(100, std::string(12, ' '));
    names.mmel = 100;
    FGR7CE(u, "BIG7", b, n, one, n, false, ln, true, got, names, WorkArray{}, e);
    check(e, "FGR7CE");
    close_bin(u);
    best_r = std::min(best_r, now() - t0);
    // Compared after best_r is taken, so it adds nothing to the read time, and before the fread
    // below overwrites b.
    if (b != a) {
      std::fprintf(stderr, "values read differ from those written\n");
      return 1;
    }

    t0 = now();
    std::FILE* f = std::fopen(raw.c_str(), "wb");
    std::fwrite(a.data(), 4, total, f);
    // Closing is timed here as it is for PUT7RE, since stdio may still hold data to write.
    std::fclose(f);
    best_fw = std::min(best_fw, now() - t0);
    t0 = now();
    f = std::fopen(raw.c_str(), "rb");
    size_t got_n = std::fread(b.data(), 4, total, f);
    std::fclose(f);
    best_fr = std::min(best_fr, now() - t0);
    if (got_n != total) return 1;
  }
  const double mb = 4.0 * total / 1e6;
  std::printf("7-D RE array of 10,000,000 reals (%.0f MB), best of %d:\n", mb, reps);
  std::printf("  PUT7RE write  %8.3f s  %8.1f MB/s\n", best_w, mb / best_w);
  // The raw time over the library's: 0.04 s against 0.05 s prints 0.80, that is 80% of the raw
  // speed.
  std::printf("  fwrite        %8.3f s  %8.1f MB/s   ratio %.2f of raw\n", best_fw, mb / best_fw, best_fw / best_w);
  std::printf("  FGR7CE read   %8.3f s  %8.1f MB/s\n", best_r, mb / best_r);
  std::printf("  fread         %8.3f s  %8.1f MB/s   ratio %.2f of raw\n", best_fr, mb / best_fr, best_fr / best_r);
  std::filesystem::remove(ha);
  std::filesystem::remove(raw);

  // ---- 1,000 random lookups among 1,000 arrays ----
  // Small arrays, arrays of the same number of records (one piece each) but
  // 32 KB records, and large arrays of more records.
  std::string small = dir + "/novek_bench_small.har", wide = dir + "/novek_bench_wide.har",
              large = dir + "/novek_bench_large.har";
  // The data alone comes to 40, 31,984 and 80,000 bytes per array. All three files are written and
  // closed before the first lookup is timed.
  auto hs = write_many(small, 1000, 10);
  auto hw = write_many(wide, 1000, 7996);
  auto hl = write_many(large, 1000, 20000);
  double ts = lookups(small, hs), tw = lookups(wide, hw), tl = lookups(large, hl);
  std::printf("1,000 random header lookups among 1,000 arrays (search and second record):\n");
  std::printf("  arrays of 10 reals      (5 records each, %6.1f MB file)  %8.1f us per lookup\n",
              std::filesystem::file_size(small) / 1e6, ts * 1e6);
  std::printf("  arrays of 7,996 reals   (5 records each, %6.1f MB file)  %8.1f us per lookup   ratio %.2f\n",
              std::filesystem::file_size(wide) / 1e6, tw * 1e6, tw / ts);
  std::printf("  arrays of 20,000 reals  (9 records each, %6.1f MB file)  %8.1f us per lookup   ratio %.2f\n",
              std::filesystem::file_size(large) / 1e6, tl * 1e6, tl / ts);
  std::filesystem::remove(small);
  std::filesystem::remove(wide);
  std::filesystem::remove(large);
  return 0;
}
