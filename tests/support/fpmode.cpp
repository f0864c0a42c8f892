// Added to every test program: its tests run with subnormal numbers flushed
// to zero, as the program and the benchmarks run, set before the first test
// (the threads and the children the tests start inherit it).
#include "host/fpstatus.h"

namespace {
[[maybe_unused]] const bool flushed = (novek::host::flush_subnormals(), true);
}  // namespace
