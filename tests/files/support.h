// Shared set-up of the file tests: the run-control state of a run that has
// started with output to the terminal only, a fresh temporary directory,
// and capture of standard output.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/runstart.h"
#include "common/tempdir.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek::testing {

inline void start_run() {
  std::string e;
  testing_common::set_terminal_run_settings();
  WQSCMP(e);
  set_start_date(354, 2026);
  int32_t unit = 0;
  WQUNIT("begin", unit, e);
}

// A test with the run started, its own temporary directory, and every unit
// closed at its end.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { start_run(); }
  void TearDown() override { host::close_all_units(); }
  TempDir dir;
};

inline bool is_err(const std::string& e) { return !e.empty() && e[0] == 'E'; }

}  // namespace novek::testing
