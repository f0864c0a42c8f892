// Shared helpers of the text data tests: a fresh temporary directory per
// test, file contents, golden files and captured terminal output.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/golden.h"
#include "common/hostunits.h"
#include "common/tempdir.h"
#include "files/units.h"
#include "runctl/errors.h"
#include "runctl/runcontrol.h"

namespace novek::tdtest {

using TmpDir = testing::TempDir;

inline std::string slurp(const std::string& path) { return testing::file_text(path); }
inline void spit(const std::string& path, const std::string& text) { testing::put_text(path, text); }

// Compares text with the golden file tests/textdata/golden/<name>; with
// NOVEK_UPDATE_GOLDEN set the golden file is written instead.
inline void expect_golden(const std::string& name, const std::string& text) {
  testing::expect_golden_file(std::string(NOVEK_TEST_DATA) + "/golden/" + name, text);
}

inline std::string fixture(const std::string& name) {
  return std::string(NOVEK_TEST_DATA) + "/fixtures/" + name;
}

// Takes the given unit number from the unit manager (which records its
// line width of 80).
inline bool take_unit(int32_t want) {
  std::vector<int32_t> others;
  std::string e;
  bool ok = false;
  for (int i = 0; i < 92; ++i) {
    int32_t u = 0;
    WQUNIT("new", u, e);
    if (!e.empty()) break;
    if (u == want) {
      ok = true;
      break;
    }
    others.push_back(u);
  }
  for (int32_t u : others) WQUNIT("end", u, e);
  return ok;
}

// A unit open on a file of the temporary directory.
struct UnitFile {
  int32_t unit;
  std::string path;
  UnitFile(int32_t u, const std::string& p, const char* how) : unit(u), path(p) {
    EXPECT_TRUE(take_unit(u)) << u;
    EXPECT_TRUE(testing::attach_unit(u, p, how)) << p;
  }
  ~UnitFile() {
    testing::detach_unit(unit);
    std::string e;
    WQUNIT("end", unit, e);
  }
};

}  // namespace novek::tdtest
