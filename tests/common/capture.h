// Captures standard output while alive: text() ends the capture and returns
// what was written (later calls return the same text).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace novek::testing {

class Capture {
 public:
  Capture() { ::testing::internal::CaptureStdout(); }
  ~Capture() {
    if (!done_) text();
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  std::string text() {
    if (done_) return out_;
    done_ = true;
    std::fflush(stdout);
    out_ = ::testing::internal::GetCapturedStdout();
    return out_;
  }

 private:
  bool done_ = false;
  std::string out_;
};

}  // namespace novek::testing
