// Every test of the sparse solvers runs with the settings of a freshly
// started run without a LOG file, so that their messages reach the terminal.
#include <gtest/gtest.h>

#include "runctl/support.h"

namespace {

class RunControlEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { novek::testing_support::start_terminal_only(); }
};

[[maybe_unused]] ::testing::Environment* const runControl =
    ::testing::AddGlobalTestEnvironment(new RunControlEnvironment);

}  // namespace
