// Shared set-up of the store tests: fresh module data and allocation gate,
// and capture of what the routines write.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "modules/alloc.h"
#include "runctl/runctl.h"
#include "runctl/support.h"

namespace novek::test {

// The settings of a run that has just started, writing to the terminal only.
inline void start_terminal_only() { testing_support::start_terminal_only(); }

// A status text as the main program declares it.
inline std::string errmes() { return blanks(70); }

// Starts and ends the capture of standard output around a call.
using Capture = testing::Capture;

// Removes any allocation policy when a test ends.
struct GateReset {
  ~GateReset() { set_alloc_policy(nullptr); }
};

}  // namespace novek::test
