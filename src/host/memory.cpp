#include "host/memory.h"

#include "host/memgroups.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace novek::host {

namespace {

Refusal g_refusal;
int64_t g_store_requests = 0;

// The settings of NOVEK_TEST_NOMEM: the request of the stores and the large
// allocation through operator new made to fail, 0 for none; with "+" after
// the number ("store:N+", "new:N+") every later one fails as well, as under
// a real limit (always none outside a build made for the tests).
struct TestNoMem {
  int64_t store = 0;
  int64_t big_new = 0;
  bool store_on = false;
  bool new_on = false;
};

TestNoMem read_test_setting() {
  TestNoMem t;
#if NOVEK_TEST_HOOKS
  const char* v = std::getenv("NOVEK_TEST_NOMEM");
  if (v == nullptr) return t;
  long long n = 0;
  char tail = 0, more = 0;
  const auto one = [&](const char* form) {
    const int got = std::sscanf(v, form, &n, &tail, &more);
    if (n <= 0) return 0;
    if (got == 1) return 1;
    return got == 2 && tail == '+' ? 2 : 0;
  };
  if (const int k = one("store:%lld%c%c"); k > 0) {
    t.store = n;
    t.store_on = k == 2;
  } else if (const int j = one("new:%lld%c%c"); j > 0) {
    t.big_new = n;
    t.new_on = j == 2;
  }
#endif
  return t;
}

// Whether the COUNTth request (from 1) is one the test setting AT (ON: and
// every later one) makes fail.
bool test_fails(int64_t count, int64_t at, bool on) { return at > 0 && (count == at || (on && count > at)); }

const TestNoMem& test_setting() {
  static const TestNoMem t = read_test_setting();
  return t;
}

// The whole of a small file of the system, empty when it cannot be read.
std::string system_text(const char* path) {
  std::string text;
  std::FILE* f = std::fopen(path, "r");
  if (f == nullptr) return text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return text;
}

MemoryBound read_memory_bound() {
  MemoryBound b;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGESIZE);
  b.bytes = pages > 0 && size > 0 ? int64_t(pages) * int64_t(size) : 0;
  try {
    const std::string mountinfo = system_text("/proc/self/mountinfo");
    const CgroupMounts mounts = mountinfo.empty() ? usual_cgroup_mounts() : cgroup_mounts(mountinfo);
    const GroupLimit g = group_memory_limit(system_text("/proc/self/cgroup"), mounts);
    if (g.bytes > 0 && (b.bytes == 0 || g.bytes < b.bytes)) {
      b.bytes = g.bytes;
      b.group = g.group;
    }
  } catch (const std::bad_alloc&) {
    // (no memory to read the groups with: the physical memory stands)
  }
  return b;
}

}  // namespace

const MemoryBound& memory_bound() {
  static const MemoryBound bound = read_memory_bound();
  return bound;
}

int64_t physical_memory() { return memory_bound().bytes; }

int64_t address_space_limit() {
  rlimit r{};
  if (getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return -1;
  return static_cast<int64_t>(r.rlim_cur);
}

const Refusal& last_refusal() { return g_refusal; }

void clear_refusal() {
  g_refusal.what.clear();
  g_refusal.bytes = -1;
  g_refusal.beyond = false;
}

void name_refusal(std::string_view what) {
  if (g_refusal.what.empty()) g_refusal.what = what;
}

void note_refusal(std::string_view what, int64_t bytes) {
  g_refusal.what = what;
  g_refusal.bytes = bytes;
  g_refusal.beyond = false;
}

bool large_request(std::string_view what, int64_t bytes) {
  ++g_store_requests;
  bool refuse = bytes < 0;
  bool beyond = bytes < 0;
  if (!refuse) {
    const int64_t memory = physical_memory();
    const int64_t limit = address_space_limit();
    beyond = (memory > 0 && bytes > memory) || (limit >= 0 && bytes > limit);
    refuse = beyond || test_fails(g_store_requests, test_setting().store, test_setting().store_on);
  }
  if (!refuse) return true;
  g_refusal.what = what;
  g_refusal.bytes = bytes;
  g_refusal.beyond = beyond;
  return false;
}

#if !defined(__SANITIZE_ADDRESS__)
namespace {
// The large requests of operator new so far (the program runs on one
// thread).
int64_t g_big_news = 0;
}  // namespace

// Records a failed allocation of operator new: nothing here may allocate.
void note_failed_new(size_t bytes) {
  g_refusal.what.clear();
  g_refusal.bytes = static_cast<int64_t>(bytes);
  g_refusal.beyond = false;
}

bool fail_this_new(size_t bytes) {
  const TestNoMem& t = test_setting();
  if (t.big_new == 0 || static_cast<int64_t>(bytes) < kLargeNew) return false;
  return test_fails(++g_big_news, t.big_new, t.new_on);
}
#endif

void* zeroed_block(size_t bytes) {
  if (bytes == 0) bytes = 1;
#if !defined(__SANITIZE_ADDRESS__)
  if (fail_this_new(bytes)) {
    note_failed_new(bytes);
    return nullptr;
  }
#endif
  // (a large block comes straight from the system, whose fresh pages are
  // zeros: calloc then writes none of it)
  void* p = std::calloc(1, bytes);
  if (p == nullptr) note_refusal("", static_cast<int64_t>(bytes));
  return p;
}

void free_zeroed_block(void* block) { std::free(block); }

}  // namespace novek::host

#if !defined(__SANITIZE_ADDRESS__)
// The program's operator new: the library's own, which also records the
// size of a request that cannot be had before it throws, and fails the
// request chosen by the test setting. Memory is freed by the library's
// operator delete, which frees what malloc gave.
void* operator new(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (novek::host::fail_this_new(bytes)) {
    novek::host::note_failed_new(bytes);
    throw std::bad_alloc();
  }
  for (;;) {
    if (void* p = std::malloc(bytes)) return p;
    std::new_handler h = std::get_new_handler();
    if (h == nullptr) {
      novek::host::note_failed_new(bytes);
      throw std::bad_alloc();
    }
    h();
  }
}
#endif
