// Assembly throughput: 10 million entries handed to KMANZ2 row by row (each
// row over neighbouring components of a variable, rows at random places),
// in raw mode and in closure mode, timed beside a plain append of the same
// triplets into a reserved vector. Prints entries per second and the ratio
// to the plain append (goal: at least 0.5).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "linsys/assembly.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Triplet {
  float v;
  int32_t r, c;
};

double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t total = argc > 1 ? std::stoll(argv[1]) : 10'000'000;
  const int32_t per_row = 10;
  const int32_t nrow = static_cast<int32_t>(total / per_row);
  const int32_t ncol = nrow;
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int32_t> col(1, ncol);
  std::uniform_real_distribution<float> val(-2.0f, 2.0f);
  std::uniform_int_distribution<int32_t> pct(0, 99);

  // The rows of the submatrices: ENT and ICN per row. As in the model, a
  // row of a submatrix runs over neighbouring components of one variable:
  // each row starts at a random column and takes every other one from there.
  std::vector<float> ent(static_cast<size_t>(total));
  std::vector<int32_t> icn(static_cast<size_t>(total));
  for (int32_t r = 0; r < nrow; ++r) {
    const int32_t base = col(rng);
    for (int32_t k = 0; k < per_row; ++k) {
      const int64_t q = static_cast<int64_t>(r) * per_row + k;
      ent[static_cast<size_t>(q)] = val(rng);
      icn[static_cast<size_t>(q)] = 1 + (base - 1 + 2 * k) % ncol;
    }
  }
  // Closure: 90 per cent endogenous, 8 unshocked exogenous, 2 shocked.
  std::string shenv(static_cast<size_t>(ncol), 'n');
  std::vector<int32_t> lhsmap(static_cast<size_t>(ncol), 0);
  std::vector<float> xshock(static_cast<size_t>(ncol), 0.0f), x2(xshock), x3(xshock);
  int32_t next = 0;
  for (int32_t c = 0; c < ncol; ++c) {
    const int32_t p = pct(rng);
    shenv[static_cast<size_t>(c)] = p < 90 ? 'n' : (p < 98 ? 'x' : 's');
    if (shenv[static_cast<size_t>(c)] == 'n') lhsmap[static_cast<size_t>(c)] = 1 + (next++ % nrow);
    xshock[static_cast<size_t>(c)] = 0.01f * static_cast<float>(p);
  }
  std::vector<float> eqcoef(static_cast<size_t>(total)), cumcol(static_cast<size_t>(nrow));
  std::vector<int32_t> eqrow(static_cast<size_t>(total)), eqcol(static_cast<size_t>(total));
  int32_t eqnz = 0, strhnz = 0;

  novek::AssemblyTarget t;
  t.MMNZ = static_cast<int32_t>(total);
  t.EQCOEF = eqcoef.data();
  t.EQROW = eqrow.data();
  t.EQCOL = eqcol.data();
  t.EQNZ = &eqnz;
  t.NUMROW = nrow;
  t.NUMCOL = ncol;
  t.MMNCOL = ncol;
  t.SHENV = shenv.data();
  t.LHSMAP = lhsmap.data();
  t.XSHOCK = xshock.data();
  t.XSHOC2 = x2.data();
  t.XSHOC3 = x3.data();
  t.MMNROW = nrow;
  t.CUMCOL = cumcol.data();
  t.MBNCOL = nrow;
  t.MSTSOL = cumcol.data();
  t.STRHNZ = &strhnz;
  std::vector<int32_t> routes;
  t.NUMROW = nrow;

  // The routing table is built once per step; its time is counted.
  auto assemble = [&](int32_t clsmod) {
    t.CLSMOD = clsmod;
    const auto a0 = Clock::now();
    if (clsmod != 0) novek::build_routes(t, routes);
    eqnz = 0;
    std::string e(70, ' ');
    int32_t nlhs = 0, nrhs = 0;
    const auto a = a0;
    for (int32_t r = 0; r < nrow; ++r) {
      int32_t n = per_row;
      novek::KMANZ2(per_row, n, r + 1, ent.data() + static_cast<int64_t>(r) * per_row,
                    icn.data() + static_cast<int64_t>(r) * per_row, 0, 0, nlhs, nrhs, t, e);
    }
    const auto b = Clock::now();
    if (e[0] == 'E') std::printf("assembly failed: %s\n", e.c_str());
    return seconds(a, b);
  };
  auto plain = [&] {
    std::vector<Triplet> v;
    v.reserve(static_cast<size_t>(total));
    const auto a = Clock::now();
    for (int32_t r = 0; r < nrow; ++r) {
      for (int32_t k = 0; k < per_row; ++k) {
        const int64_t q = static_cast<int64_t>(r) * per_row + k;
        v.push_back({ent[static_cast<size_t>(q)], r + 1, icn[static_cast<size_t>(q)]});
      }
    }
    const auto b = Clock::now();
    volatile float sink = v.back().v;
    (void)sink;
    return seconds(a, b);
  };

  // Best of three runs of each.
  double tp = 1e30, tr = 1e30, tc = 1e30;
  for (int rep = 0; rep < 3; ++rep) {
    tp = std::min(tp, plain());
    tr = std::min(tr, assemble(0));
    tc = std::min(tc, assemble(1));
  }
  const double n = static_cast<double>(total);
  std::printf("entries: %lld in rows of %d\n", static_cast<long long>(total), per_row);
  std::printf("plain append       %8.1f M entries/s\n", n / tp / 1e6);
  std::printf("KMANZ2 raw mode    %8.1f M entries/s  (%.2f of plain append)\n", n / tr / 1e6,
              tp / tr);
  std::printf("KMANZ2 closure     %8.1f M entries/s  (%.2f of plain append)\n", n / tc / 1e6,
              tp / tc);
  return 0;
}
