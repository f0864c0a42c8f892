// The memory a run may have: the machine's physical memory, the process's
// address-space limit, and the requests for large blocks, which are refused
// before anything is touched when they could never fit. A refusal, and a
// failed allocation of the C++ run-time library, leave a record of what was
// asked for, so that the report of the failure can say it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace novek::host {

// The memory the run may have: the machine's physical memory, or the
// memory limit of the process's control group (its own or an ancestor's)
// when that is less, which GROUP then names ('/x/y'; empty for the
// physical memory). BYTES is 0 when the physical memory is unknown and no
// group limits it. Read once, at the first call.
struct MemoryBound {
  int64_t bytes = 0;
  std::string group;
};
const MemoryBound& memory_bound();

// The bytes of memory_bound().
int64_t physical_memory();

// The process's limit of address space (the soft limit), -1 when there is
// none.
int64_t address_space_limit();

// The request that failed last: what it was for (empty when unknown), the
// bytes asked for (-1 when unknown), and whether it was refused because it
// could never fit in the memory there is.
struct Refusal {
  std::string what;
  int64_t bytes = -1;
  bool beyond = false;
};
const Refusal& last_refusal();
// Forgets the record (after it has been reported).
void clear_refusal();
// Gives a record without a name the name WHAT.
void name_refusal(std::string_view what);
// Records a request of BYTES bytes for WHAT that could not be had.
void note_refusal(std::string_view what, int64_t bytes);

// A request of BYTES bytes (negative: too large to express) for WHAT from
// one of the program's stores. Refused, and recorded, when it exceeds the
// physical memory or the address-space limit, or when the test setting
// NOVEK_TEST_NOMEM ("store:N") makes the Nth request of the run fail
// ("store:N+": the Nth and every later one).
bool large_request(std::string_view what, int64_t bytes);

// A block of BYTES bytes that reads as zeros and costs memory only where
// it is written: the system gives zero pages on their first touch, so a
// large store of which a run uses a little costs that little. Null when
// the block cannot be had, with the request recorded as a failed
// allocation (and so is the request that the test setting "new:N" below
// makes fail, counted with the allocations through operator new). Freed
// by free_zeroed_block.
void* zeroed_block(size_t bytes);
void free_zeroed_block(void* block);

// The test setting "new:N" of NOVEK_TEST_NOMEM makes the Nth allocation of
// at least kLargeNew bytes through operator new fail (as bad_alloc), and
// "new:N+" the Nth and every later one, in
// builds without AddressSanitizer (whose own operator new such a build
// keeps).
inline constexpr int64_t kLargeNew = int64_t{1} << 20;

}  // namespace novek::host
