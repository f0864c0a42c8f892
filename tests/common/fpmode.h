// The tests run with subnormal numbers flushed to zero, as the program does
// (tests/support/fpmode.cpp). A test that shows what a routine does with
// subnormal values under gradual underflow as well holds this for a scope.
#pragma once

#include "host/fpstatus.h"

namespace novek::testing {

class GradualUnderflow {
 public:
  GradualUnderflow() { host::keep_subnormals(); }
  ~GradualUnderflow() { host::flush_subnormals(); }
  GradualUnderflow(const GradualUnderflow&) = delete;
  GradualUnderflow& operator=(const GradualUnderflow&) = delete;
};

}  // namespace novek::testing
