// Golden-file comparison shared by the tests: the text a test produced
// against the file kept beside the tests; with NOVEK_UPDATE_GOLDEN set in the
// environment the golden file is written instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/tempdir.h"

namespace novek::testing {

inline void expect_golden_file(const std::string& path, const std::string& text) {
  if (std::getenv("NOVEK_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return put_text(path, text);
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << "missing golden file " << path;
  EXPECT_EQ(text, file_text(path)) << "golden file " << path;
}

}  // namespace novek::testing
