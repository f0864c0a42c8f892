// Time of the backsolves per solution column (the three backsolve group
// drivers, and each group) and of the updates per step (each update group
// and all three) under Euler's method and at a Gragg step after the first,
// which reads every coefficient's values two steps back from the Data Work
// file, on synthetic sets: 65 commodities and R = 10, 40 and 140 regions
// (or the region counts given on the command line). The writes and range
// tests of the update drivers are left out (they are the library's): only
// the update routines are timed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generated/backsolve_update/drivers.h"
#include "generated/backsolve_update/frame.h"
#include "generated/backsolve_update/update.h"
#include "files/headerarray/realarrays.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "modules/stores.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "storage/model.h"
#include "storage/names.h"
#include "storage/shapes.h"

#include "../synthetic_sets.h"

using namespace novek;

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void setup_variables() {
  std::string e(70, ' ');
  SSALVC(RXINC5.MMNST, RXINC5.SSZ.data(), e);
  SSALUC(RXINC5.MMNST, RXINC5.SSZ.data(), e);
  for (int32_t v = 1; v <= kNumVariables; ++v) {
    RealArray& a = NOVEK.V[static_cast<size_t>(v)];
    for (size_t k = 0; k < a.v.size(); ++k) a.v[k] = 0.25f * static_cast<float>((k * 3 + static_cast<size_t>(v)) % 11);
    NOVEK.VS[static_cast<size_t>(v)] = 0.5f;
  }
}

template <class F>
double best_of(int n, F&& f) {
  double best = 1e30;
  for (int r = 0; r < n; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, seconds_since(t0));
  }
  return best;
}

// The Data Work file of the updated coefficients at their current sizes,
// the values two steps back those of the coefficient, with DWKP set.
bool write_data_work(int32_t unit, const std::string& path, std::vector<int32_t>& DWKP) {
  constexpr int32_t kMmrdr = 200;
  host::OpenOptions o;
  std::filesystem::remove(path);
  o.status = host::OpenStatus::new_file;
  o.form = host::Form::binary;
  o.access = host::Access::direct;
  o.record_length = 4 * (kMmrdr - 5);
  if (host::open_unit(unit, path, o) != 0) return false;
  DWKP.assign(kNumCoefficients, 0);
  std::string e;
  int32_t rec = 1;
  for (const ud::UpdateGroup* g : {&ud::group_m00039(), &ud::group_m00040(), &ud::group_m00041()})
    for (const ud::Action& a : g->actions) {
      if (a.act != ud::Act::update) continue;
      const int32_t n = a.routine->n;
      Ext7 d{1, 1, 1, 1, 1, 1, 1};
      std::vector<float> w{NOVEK.CS[static_cast<size_t>(n)]};
      const RealArray& c = NOVEK.C[static_cast<size_t>(n)];
      if (coefficient_shape(n).form != Form::scalar) {
        for (int k = 0; k < c.rank; ++k) d[static_cast<size_t>(k)] = static_cast<int32_t>(c.ext[k]);
        w = c.v;
      }
      DWKP[static_cast<size_t>(n - 1)] = rec;
      WR7RM(unit, "dir", " ", rec, d, w, Ext7{1, 1, 1, 1, 1, 1, 1}, d, kMmrdr, e);
      if (e[0] == 'E') return false;
      rec += static_cast<int32_t>(w.size()) + 2;
    }
  return true;
}

void no_write(int32_t, UpdateArgs&, std::string&) {}
void no_range(int32_t, UpdateArgs& A, std::string&) { A.UPDOK = 1; }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int32_t> regions = bench_sets::region_counts(argc, argv);
  std::string e(70, ' ');
  reset_run_control();
  WQSLOG(0, 0, 'n', e);
  int32_t ECHO1 = 0, KBSCOL = 1, NSUBTO = 0, KSUBIN = 1, NSUBIN = 1, KATTMP = 1, FSTPAS = 0, CWKUN = 0;
  BacksolveArgs B{ECHO1, KBSCOL, NSUBTO, KSUBIN, NSUBIN, KATTMP, FSTPAS, CWKUN};
  ModelTables T;
  std::vector<std::string> RDLNM;
  DataUnits U;
  RwStep RW;
  RwTables RT{T, RDLNM, U};
  int32_t UPDRNG = 1, UPDOK = 1, KMSTSL = 1, AUTACC = 0, DTWKUN = 0, KSTEPA = 1, NSTEP = 4, KSTEP = 1, NITERC = 4;
  double SBLEN = 1.0;
  float MINSBL = 1e-6f;
  char MINSBF = 's', RTUPD = 'n', RTINI = 'n';
  std::vector<int32_t> DBGOPT(100, 0);
  std::string MTHNAM = "euler ";
  UpdateArgs A{RW,     RT,     KMRUN,  UPDRNG, UPDOK,  KMSTSL, AUTACC, SBLEN, MINSBL, MINSBF,
               RTUPD,  RTINI,  DBGOPT, MTHNAM, DTWKUN, KSTEPA, NSTEP,  KSTEP, NITERC};
  T.DWKP.assign(kNumCoefficients, 0);
  ud::set_update_services({no_write, no_range});
  for (int32_t R : regions) {
    bench_sets::setup(R);
    setup_variables();
    std::printf("R = %d regions, 65 commodities\n", R);
    const bs::BacksolveGroup* groups[] = {&bs::group_m00036(), &bs::group_m00037(), &bs::group_m00038()};
    for (const bs::BacksolveGroup* g : groups) {
      const double t = best_of(5, [&] { bs::run_group(*g, B, e); });
      std::printf("  %.*s: %10.6f s per column\n", static_cast<int>(g->driver.size()), g->driver.data(), t);
    }
    const double col = best_of(5, [&] {
      M00036(B, e);
      M00037(B, e);
      M00038(B, e);
    });
    std::printf("  all 55 backsolves: %10.6f s per column\n", col);
    const std::string dwk = (std::filesystem::temp_directory_path() / "novek_bench_updates.dwk").string();
    if (DTWKUN == 0) WQUNIT("new", DTWKUN, e);
    if (!write_data_work(DTWKUN, dwk, T.DWKP)) {
      std::printf("  failed to write the Data Work file\n");
      return 1;
    }
    struct Rule {
      const char* label;
      const char* method;
      int32_t step;
    };
    for (const Rule& r : {Rule{"Euler", "euler ", 1}, Rule{"Gragg step 2", "gragg ", 2}}) {
      MTHNAM = r.method;
      KSTEPA = r.step;
      for (const ud::UpdateGroup* g : {&ud::group_m00039(), &ud::group_m00040(), &ud::group_m00041()}) {
        const double t = best_of(5, [&] { ud::run_group(*g, A, e); });
        std::printf("  %.*s updates (%s): %10.6f s per step\n", static_cast<int>(g->driver.size()), g->driver.data(),
                    r.label, t);
      }
      const double all = best_of(5, [&] {
        M00039(A, e);
        M00040(A, e);
        M00041(A, e);
      });
      std::printf("  all 63 updates (%s): %10.6f s per step\n", r.label, all);
      if (e[0] == 'E') {
        std::printf("  failed: %s\n", e.c_str());
        return 1;
      }
    }
    host::close_unit(DTWKUN, false);
  }
  return 0;
}
