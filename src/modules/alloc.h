// Run-time memory of the program's stores. Every store, work array and model
// array asks for its memory through one gate, one request per store (all the
// arrays of a store together). Tests install a policy that refuses chosen
// requests, so that failures and memory probes can be tested exactly.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/memory.h"

namespace novek {

// Status codes of failed requests and releases, each nonzero and different;
// the host's own texts for them come closest to what went wrong.
inline constexpr int32_t kAllocNoMemory = 12;          // memory cannot be had (ENOMEM)
inline constexpr int32_t kAllocAlreadyAllocated = 114; // array already allocated (EALREADY)
inline constexpr int32_t kAllocNotAllocated = 22;      // release of an unallocated array (EINVAL)

// A policy decides whether request number `request` (counted from 1 since the
// policy was installed) of `bytes` bytes is granted. Without a policy every
// request is granted and only the host can refuse.
using AllocPolicy = std::function<bool(int64_t request, int64_t bytes)>;

// Installs a policy (an empty one removes it) and restarts the request count.
void set_alloc_policy(AllocPolicy policy);

// Number of requests made since the last set_alloc_policy.
int64_t alloc_request_count();

// Asks the gate for one request of `bytes` bytes; a negative value stands for
// a size too large to express. Returns 0 when granted, else kAllocNoMemory.
int32_t alloc_request(int64_t bytes);

// Requests a scratch block of `bytes` bytes from the gate and the host and
// releases it at once; 0 when it could be had, else kAllocNoMemory. The block
// is never touched, so a probe costs no more than the request.
int32_t probe_block(int64_t bytes);

// Ready-made policies for tests.
// Refuses request n, and every later one when `and_after` is set.
AllocPolicy fail_at_request(int64_t n, bool and_after = false);
// Refuses every request of more than `limit` bytes.
AllocPolicy fail_above_bytes(int64_t limit);

// Product of extents as a 64-bit count, each extent below 0 counted as 0;
// -1 when the product would overflow.
int64_t extent_product(std::initializer_list<int64_t> extents);

// Bytes of n elements of the given width; -1 when n x width overflows.
int64_t bytes_of(int64_t n, int64_t width);

// The memory of a store that a run may ask for far beyond what it uses (a
// size given by a setting): zero pages of the system, which cost memory
// only where they are written. Its elements start as zeros and are never
// filled by the allocation itself.
template <class T>
struct ZeroPages {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);
  using value_type = T;
  ZeroPages() = default;
  template <class U>
  ZeroPages(const ZeroPages<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* p = host::zeroed_block(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) noexcept { host::free_zeroed_block(p); }
  // A new element is left as the block has it (zeros), untouched.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  template <class U>
  bool operator==(const ZeroPages<U>&) const noexcept {
    return true;
  }
};

// One run-time array numbered from 1: allocated or not, with its contents.
// An allocation of 0 (or fewer) elements gives an allocated, empty array.
template <class T, class Alloc = std::allocator<T>>
struct Store {
  std::vector<T, Alloc> v;
  bool on = false;

  bool allocated() const { return on; }
  int64_t extent() const { return static_cast<int64_t>(v.size()); }
  T* data() { return v.data(); }
  const T* data() const { return v.data(); }
  T& operator()(int64_t i) { return v[static_cast<size_t>(i - 1)]; }
  const T& operator()(int64_t i) const { return v[static_cast<size_t>(i - 1)]; }
  // Element (i, j) of the array seen with the first extent d1.
  T& operator()(int64_t i, int64_t j, int64_t d1) {
    return v[static_cast<size_t>((i - 1) + d1 * (j - 1))];
  }

  // Makes the array allocated with n elements (0 when n < 1); the gate has
  // already granted the request.
  void take(int64_t n, const T& fill = T()) {
    const size_t count = static_cast<size_t>(n < 1 ? 0 : n);
    if constexpr (std::is_same_v<Alloc, ZeroPages<T>>) {
      // Zeros are what the pages hold: no element is written.
      const T zero{};
      if (std::memcmp(&fill, &zero, sizeof(T)) == 0) {
        std::vector<T, Alloc>().swap(v);
        v.resize(count);
        on = true;
        return;
      }
    }
    v.assign(count, fill);
    on = true;
  }
  void release() {
    std::vector<T, Alloc>().swap(v);
    on = false;
  }
};

// A store whose size a setting of the run gives (see ZeroPages).
template <class T>
using ZeroedStore = Store<T, ZeroPages<T>>;

// One array of a store in a request: the array and its number of elements.
// `fill` is the value new elements get (storage is not otherwise cleared; a
// fixed-length text gets blanks).
template <class T, class Alloc = std::allocator<T>>
struct Piece {
  Store<T, Alloc>* store;
  int64_t n;
  T fill = T();
};

namespace detail {
inline int64_t sum_bytes() { return 0; }
template <class T, class A, class... R>
int64_t sum_bytes(const Piece<T, A>& p, const R&... rest) {
  int64_t n = p.n < 1 ? 0 : p.n;
  int64_t b = bytes_of(n, static_cast<int64_t>(sizeof(T)));
  int64_t r = sum_bytes(rest...);
  if (b < 0 || r < 0 || b > INT64_MAX - r) return -1;
  return b + r;
}
inline bool any_on() { return false; }
template <class T, class A, class... R>
bool any_on(const Piece<T, A>& p, const R&... rest) {
  return p.store->on || any_on(rest...);
}
inline void take_all() {}
template <class T, class A, class... R>
void take_all(const Piece<T, A>& p, const R&... rest) {
  p.store->take(p.n, p.fill);
  take_all(rest...);
}
}  // namespace detail

// Allocates every array of a store in one request. Fails with
// kAllocAlreadyAllocated when any of them is allocated (nothing changes) and
// with kAllocNoMemory when the memory cannot be had (none is allocated).
template <class... T, class... A>
int32_t allocate_all(const Piece<T, A>&... pieces) {
  if (detail::any_on(pieces...)) return kAllocAlreadyAllocated;
  int32_t st = alloc_request(detail::sum_bytes(pieces...));
  if (st != 0) return st;
  try {
    detail::take_all(pieces...);
  } catch (const std::bad_alloc&) {
    ((pieces.store->release()), ...);
    return kAllocNoMemory;
  } catch (const std::length_error&) {
    ((pieces.store->release()), ...);
    return kAllocNoMemory;
  }
  return 0;
}

// Frees every array of a store in one request: kAllocNotAllocated when any of
// them is not allocated (the allocated ones are freed all the same).
template <class... T, class... A>
int32_t release_all(Store<T, A>&... stores) {
  bool all = (stores.on && ...);
  ((stores.release()), ...);
  return all ? 0 : kAllocNotAllocated;
}

}  // namespace novek
