// Shared set-up of the linear-system tests: the start of a run writing to
// the terminal only, the status text, and capture of standard output.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/capture.h"
#include "runctl/runctl.h"
#include "runctl/support.h"
#include "runctl/text.h"

namespace novek::test {

inline void start_terminal_only() { testing_support::start_terminal_only(); }

// A blank status text as the main program declares it.
inline std::string errmes() { return blanks(70); }

using Capture = testing::Capture;

// Largest difference between the N = REF.size() values at X and the
// reference, over the largest reference component.
inline double rel_diff(const float* x, const std::vector<double>& ref) {
  double big = 0, d = 0;
  for (size_t i = 0; i < ref.size(); ++i) {
    big = std::max(big, std::fabs(ref[i]));
    d = std::max(d, std::fabs(x[i] - ref[i]));
  }
  return d / std::max(big, 1e-30);
}

// The status text without trailing blanks.
inline std::string trimmed(const std::string& e) { return std::string(trim_right(e)); }

// Printed text with the trailing blanks of every line removed (the
// formatter writes a blank line as blanks).
inline std::string rtrim_lines(const std::string& s) {
  std::string out, line;
  for (char c : s) {
    if (c == '\n') {
      out += std::string(trim_right(line)) + "\n";
      line.clear();
    } else {
      line += c;
    }
  }
  return out + std::string(trim_right(line));
}

}  // namespace novek::test
