// The dense kernels of the sparse LU by size and number of BLAS threads: the
// blocked factorisation of an n x n full part (block size 32, the default),
// one solve with its factors, and alone one product of the kind that does
// most of the factorisation's work (the update of an n x n trailing part by
// 32 columns), timed in one run with each thread count in turn, repetition
// after repetition, so that a change of the machine's load falls on every
// count alike. For each size and count it prints the median wall time of a
// factorisation, the process CPU time per factorisation (every thread of
// the BLAS included, also the workers of a larger count still waiting for
// work after it), the median times of a solve and of a product, the
// speed-ups of the factorisation and the product against the first count,
// and whether the factors of repeated runs agree bit for bit (with each
// count, and with those of the first count).
//
//   bench_dense [--sizes N1,N2,...] [--threads T1,T2,...] [--reps R]
//
// Defaults: sizes 64 to 4096, threads 1 and the machine's cores, 5
// repetitions. The matrices are uniform in [-1, 1] from a fixed seed.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <cblas.h>

#include "harness.h"
#include "sparselu/ma50.h"

extern "C" void openblas_set_num_threads(int);

using namespace novek;
using novek::sparsebench::now;

namespace {

double cpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + 1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

std::vector<int> listOf(const char* text) {
  std::vector<int> out;
  std::stringstream ss(text);
  for (std::string s; std::getline(ss, s, ',');)
    if (std::atoi(s.c_str()) > 0) out.push_back(std::atoi(s.c_str()));
  return out;
}

struct Timed {
  std::vector<double> factorise, solve, cpu, product;
  std::vector<float> factors;  // of the first run
  bool repeatable = true;      // every run gave the same factors
};

}  // namespace

int main(int argc, char** argv) {
  const int cores = int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  std::vector<int> sizes{64, 128, 256, 512, 768, 1024, 1536, 2048, 3072, 4096};
  std::vector<int> threads{1, cores};
  int reps = 5;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--sizes" && k + 1 < argc) {
      sizes = listOf(argv[++k]);
    } else if (a == "--threads" && k + 1 < argc) {
      threads = listOf(argv[++k]);
    } else if (a == "--reps" && k + 1 < argc) {
      reps = std::max(1, std::atoi(argv[++k]));
    } else {
      std::printf("usage: bench_dense [--sizes N1,N2,...] [--threads T1,T2,...] [--reps R]\n");
      return 1;
    }
  }
  if (sizes.empty() || threads.empty()) return 1;
  std::printf("dense factorisation (block 32) and one solve, median of %d, %d cores\n", reps, cores);
  std::printf("%6s %7s %12s %10s %9s %9s %11s %9s %9s %s\n", "n", "threads", "factorise s", "GFLOP/s", "CPU/wall",
              "solve ms", "product ms", "speed-up", "(product)", "factors");
  constexpr int32_t kBlock = 32;
  for (const int n : sizes) {
    std::mt19937 gen(20240611u + unsigned(n));
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> a0(size_t(n) * size_t(n));
    for (float& v : a0) v = u(gen);
    std::vector<float> rhs(size_t(n), 1.0f);
    std::vector<Timed> per(threads.size());
    std::vector<float> a(a0.size()), factors, x(rhs.size());
    std::vector<int32_t> fpiv(static_cast<size_t>(n));
    for (int rep = 0; rep < reps; ++rep) {
      for (size_t t = 0; t < threads.size(); ++t) {
        openblas_set_num_threads(threads[t]);
        std::memcpy(a.data(), a0.data(), a0.size() * sizeof(float));
        int32_t rank = 0;
        const double c0 = cpuSeconds(), t0 = now();
        MA50G(n, n, a.data(), n, kBlock, 0.0f, fpiv.data(), rank);
        const double t1 = now(), c1 = cpuSeconds();
        factors = a;
        x = rhs;
        MA50H(false, n, n, a.data(), n, fpiv.data(), x.data(), kBlock);
        const double t2 = now();
        // (the trailing part takes the factors' place: only the time counts)
        cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, kBlock, -1.0f, a0.data(), n, a0.data(), n, 1.0f,
                    a.data(), n);
        const double t3 = now();
        Timed& p = per[t];
        p.product.push_back(t3 - t2);
        p.factorise.push_back(t1 - t0);
        p.cpu.push_back(c1 - c0);
        p.solve.push_back(t2 - t1);
        if (rep == 0)
          p.factors = factors;
        else if (std::memcmp(p.factors.data(), factors.data(), factors.size() * sizeof(float)) != 0)
          p.repeatable = false;
      }
    }
    const double flops = 2.0 / 3.0 * double(n) * double(n) * double(n);
    const double base = median(per[0].factorise), base_product = median(per[0].product);
    for (size_t t = 0; t < threads.size(); ++t) {
      const Timed& p = per[t];
      const double f = median(p.factorise);
      double cpu = 0.0, wall = 0.0;
      for (size_t r = 0; r < p.cpu.size(); ++r) {
        cpu += p.cpu[r];
        wall += p.factorise[r];
      }
      const bool same = std::memcmp(p.factors.data(), per[0].factors.data(), a.size() * sizeof(float)) == 0;
      std::printf("%6d %7d %12.5f %10.2f %9.2f %9.3f %11.3f %9.2f %9.2f %s%s\n", n, threads[t], f, flops / f * 1e-9,
                  wall > 0 ? cpu / wall : 0.0, 1e3 * median(p.solve), 1e3 * median(p.product), base / f,
                  base_product / median(p.product),
                  p.repeatable ? "repeatable" : "NOT repeatable",
                  t == 0 ? "" : (same ? ", as with the first count" : ", differ from the first count"));
    }
    std::fflush(stdout);
  }
  return 0;
}
