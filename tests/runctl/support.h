// Shared set-up of the run-control tests: the start-up state of the
// run-control record with output to the terminal only, and capture of what
// is written to standard output.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/runstart.h"
#include "runctl/runctl.h"

namespace novek::testing_support {

// The settings of a run that has just started, without a LOG file.
inline void start_terminal_only() {
  std::string e;
  testing_common::set_terminal_run_settings();
  int32_t flag = 0, unit = 0;
  std::string name = " ";
  WQDFRO("so", flag, unit, name, e);
  WQDFRO("se", flag, unit, name, e);
  WQSCMP(e);
  char dupfat = 'd';
  WQDPHS("s", dupfat, 'n', 0, e);
}

// Captures standard output while alive.
class StdoutCapture {
 public:
  StdoutCapture() { ::testing::internal::CaptureStdout(); }
  ~StdoutCapture() {
    if (!done_) finish();
  }
  // The text written so far, and the end of the capture.
  std::string text() { return finish(); }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::istringstream in(finish());
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

 private:
  std::string finish() {
    done_ = true;
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
  }
  bool done_ = false;
};

}  // namespace novek::testing_support
