#include "sparselu/blasthreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "host/environment.h"
#include "sparselu/blas.h"

extern "C" void openblas_set_num_threads(int);
// The library's own call (made before a fork) that ends its worker threads;
// they are started again only for a call given more than one thread. Weak:
// a library without it keeps them, idle.
extern "C" int blas_thread_shutdown_(void) __attribute__((weak));

namespace novek::sparse {

namespace {

// The program chose the threads (the user set no count).
bool g_own_counts = false;

// ---- processors to spare

double seconds_now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double own_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The system's idle and total time of all processors, in clock ticks.
bool system_ticks(double& idle, double& total) {
  FILE* f = std::fopen("/proc/stat", "r");
  if (f == nullptr) return false;
  unsigned long long v[8] = {};
  const int got = std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4],
                              &v[5], &v[6], &v[7]);
  std::fclose(f);
  if (got < 5) return false;
  idle = double(v[3] + v[4]);
  total = 0;
  for (int i = 0; i < got; ++i) total += double(v[i]);
  return total > 0;
}

// How many processors the run can use, judged over the last interval of
// at least a second: those the system left idle, with those this process
// kept busy itself, of those the process may run on.
class Spare {
 public:
  void start() { sample(); }

  int32_t threads() {
    const double now = seconds_now();
    if (now - at_ >= 1.0) {
      const double was_at = at_, was_cpu = cpu_, was_idle = idle_, was_total = total_;
      if (sample() && total_ > was_total) {
        const double idle_share = (idle_ - was_idle) / (total_ - was_total);
        const double own = (cpu_ - was_cpu) / (at_ - was_at);
        const double free = idle_share * online_ + own;
        threads_ = int32_t(std::max(1.0, std::min(free + 0.25, double(kMaxProductThreads))));
        threads_ = std::min(threads_, allowed_);
      }
    }
    return threads_;
  }

 private:
  bool sample() {
    cpu_set_t set;
    CPU_ZERO(&set);
    allowed_ = sched_getaffinity(0, sizeof set, &set) == 0 ? std::max(CPU_COUNT(&set), 1) : 1;
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    online_ = online > 0 ? double(online) : 1.0;
    at_ = seconds_now();
    cpu_ = own_cpu_seconds();
    return system_ticks(idle_, total_);
  }

  double at_ = 0, cpu_ = 0, idle_ = 0, total_ = 0, online_ = 1;
  int32_t allowed_ = 1;
  int32_t threads_ = 1;
};

Spare g_spare;

// ---- the helpers of a large product

// One product's slabs, taken one at a time by whichever thread is free.
struct Product {
  int32_t M, N, K, LDA, LDB, LDC;
  const float* A;
  const float* B;
  float* C;
  int32_t slabs;
  std::atomic<int32_t> next{0};

  void work() {
    for (int32_t s = next++; s < slabs; s = next++) {
      const int32_t c0 = s * kSlabColumns;
      const int32_t n = std::min(kSlabColumns, N - c0);
      cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, M, n, K, -1.0f, A, LDA, B + int64_t(c0) * LDB, LDB,
                  1.0f, C + int64_t(c0) * LDC, LDC);
    }
  }
};

// Helper threads that sleep until a product needs them. They hold the stop
// signals, which therefore always reach the main thread. They are never
// ended: they sleep while the program runs no large product, and the end
// of the process ends them wherever it comes from.
class Helpers {
 public:
  // Runs the product on the calling thread and COUNT - 1 helpers.
  void run(Product& p, int32_t count) {
    const int32_t helpers = grow(count - 1);
    {
      std::lock_guard<std::mutex> g(m_);
      job_ = &p;
      wanted_ = helpers;
      ++round_;
    }
    wake_.notify_all();
    p.work();
    std::unique_lock<std::mutex> g(m_);
    // Helpers that have not taken the job yet are no longer wanted.
    wanted_ = 0;
    done_.wait(g, [&] { return busy_ == 0; });
    job_ = nullptr;
  }

 private:
  // Starts helpers up to N, as far as the system allows; returns how many
  // of the N there are.
  int32_t grow(int32_t n) {
    if (started_ < n && !refused_) {
      sigset_t all, old;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, &old);
      try {
        for (; started_ < n; ++started_) std::thread([this] { serve(); }).detach();
      } catch (const std::system_error&) {
        // No more threads to be had: the product makes do with those there.
        refused_ = true;
      }
      pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
    return std::min(n, started_);
  }

  void serve() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> g(m_);
    for (;;) {
      wake_.wait(g, [&] { return round_ != seen && wanted_ > 0; });
      seen = round_;
      --wanted_;
      ++busy_;
      Product* p = job_;
      g.unlock();
      p->work();
      g.lock();
      if (--busy_ == 0) done_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable wake_, done_;
  int32_t started_ = 0;
  bool refused_ = false;
  Product* job_ = nullptr;
  uint64_t round_ = 0;
  int32_t wanted_ = 0;
  int32_t busy_ = 0;
};

Helpers& helpers() {
  static Helpers& h = *new Helpers;
  return h;
}

}  // namespace

int32_t user_blas_threads() {
  for (const char* name : {"OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS", "OMP_NUM_THREADS"}) {
    // (read with atoi, as the library reads it)
    const int n = std::atoi(host::env_value(name).c_str());
    if (n > 0) return n;
  }
  return 0;
}

void use_default_blas_threads() {
  if (user_blas_threads() > 0) return;
  g_own_counts = true;
  openblas_set_num_threads(1);
  // The workers the library started before the program began would
  // otherwise wait for work in a busy loop for a while, burning CPU time.
  if (blas_thread_shutdown_ != nullptr) blas_thread_shutdown_();
  g_spare.start();
}

// The threads a large product is shared among now.
static int32_t product_threads() { return g_own_counts ? g_spare.threads() : 1; }

void slab_product(int32_t threads, int32_t M, int32_t N, int32_t K, const float* A, int32_t LDA,
                  const float* B, int32_t LDB, float* C, int32_t LDC) {
  Product p{M, N, K, LDA, LDB, LDC, A, B, C, (N + kSlabColumns - 1) / kSlabColumns};
  const int32_t count = std::min(threads, p.slabs);
  if (count <= 1) {
    p.work();
  } else {
    helpers().run(p, count);
  }
}

void trailing_product(int32_t M, int32_t N, int32_t K, const float* A, int32_t LDA, const float* B,
                      int32_t LDB, float* C, int32_t LDC) {
  if (g_own_counts && int64_t(M) * N >= kLargeProduct && N > kSlabColumns) {
    slab_product(product_threads(), M, N, K, A, LDA, B, LDB, C, LDC);
  } else {
    cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, M, N, K, -1.0f, A, LDA, B, LDB, 1.0f, C, LDC);
  }
}

}  // namespace novek::sparse
