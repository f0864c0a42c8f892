// Added to every benchmark program: it times the numerical work with
// subnormal numbers flushed to zero, as the program runs, set before main.
#include "host/fpstatus.h"

namespace {
[[maybe_unused]] const bool flushed = (novek::host::flush_subnormals(), true);
}  // namespace
