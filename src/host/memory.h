// The memory a run may have: the machine's physical memory, the process's
// address-space limit, and the requests for large blocks, which are refused
// before anything is touched when they could never fit. A refusal, and a
// failed allocation of the C++ run-time library, leave a record of what was
// asked for, so that the report of the failure can say it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek::host {

// Bytes of physical memory of the machine (the most that a control group
// of the process allows, when that is less); 0 when unknown.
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

// The test setting "new:N" of NOVEK_TEST_NOMEM makes the Nth allocation of
// at least kLargeNew bytes through operator new fail (as bad_alloc), and
// "new:N+" the Nth and every later one, in
// builds without AddressSanitizer (whose own operator new such a build
// keeps).
inline constexpr int64_t kLargeNew = int64_t{1} << 20;

}  // namespace novek::host
