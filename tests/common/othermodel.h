// Runs of the program on the tests' tiny models: the program's start-up
// holds its Auxiliary files against its own translation, which a tiny
// model is not, but for the tests' setting NOVEK_TEST_OTHER_MODEL. While an
// OtherModel lives, the runs the test starts have it.
#pragma once

#include <cstdlib>

namespace novek::testing {

struct OtherModel {
  OtherModel() { ::setenv("NOVEK_TEST_OTHER_MODEL", "1", 1); }
  ~OtherModel() { ::unsetenv("NOVEK_TEST_OTHER_MODEL"); }
  OtherModel(const OtherModel&) = delete;
  OtherModel& operator=(const OtherModel&) = delete;
};

}  // namespace novek::testing
