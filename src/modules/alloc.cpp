/*
 * Decides whether a storage request may go ahead: alloc_request counts it, asks the installed
 * policy, then the host, and answers 0 or kAllocNoMemory. Policy and count are shared by the whole
 * program, and installing a policy restarts the count. The -1 that extent_product and bytes_of
 * give on overflow skips the policy and goes to the host.
 */
#include "modules/alloc.h"

#include <limits>
#include <new>

#include "host/memory.h"

namespace novek {

namespace {
AllocPolicy g_policy;
int64_t g_requests = 0;
}  // namespace

void set_alloc_policy(AllocPolicy policy) {
  g_policy = std::move(policy);
  g_requests = 0;
}

int64_t alloc_request_count() { return g_requests; }

int32_t alloc_request(int64_t bytes) {
  ++g_requests;
  if (g_policy && bytes >= 0 && !g_policy(g_requests, bytes)) return kAllocNoMemory;
  // (a size too large to express, or beyond the memory there is, is refused
  // by the host before anything is touched)
  if (!host::large_request("", bytes)) return kAllocNoMemory;
  host::clear_refusal();
  return 0;
}

int32_t probe_block(int64_t bytes) {
  int32_t st = alloc_request(bytes);
  if (st != 0) return st;
  char* p = new (std::nothrow) char[static_cast<size_t>(bytes < 1 ? 1 : bytes)];
  if (p == nullptr) return kAllocNoMemory;
  delete[] p;
  return 0;
}

AllocPolicy fail_at_request(int64_t n, bool and_after) {
  // With n = 3 only request 3 fails, or, with and_after, request 3 and all later ones.
  return [n, and_after](int64_t request, int64_t) {
    return and_after ? request < n : request != n;
  };
}

AllocPolicy fail_above_bytes(int64_t limit) {
  return [limit](int64_t, int64_t bytes) { return bytes <= limit; };
}

int64_t extent_product(std::initializer_list<int64_t> extents) {
  int64_t p = 1;
  // Zeros are looked for first, so two huge extents and a 0 give 0 and not -1.
  for (int64_t e : extents) {
    if (e <= 0) return 0;
  }
  for (int64_t e : extents) {
    if (p > std::numeric_limits<int64_t>::max() / e) return -1;
    p *= e;
  }
  return p;
}

int64_t bytes_of(int64_t n, int64_t width) {
  if (n <= 0) return 0;
  if (n > std::numeric_limits<int64_t>::max() / width) return -1;
  return n * width;
}

}  // namespace novek
