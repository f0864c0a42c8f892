// Every test starts from the run-control state of a run that has just
// started, with output to the terminal only.
#include <gtest/gtest.h>

#include "runctl/support.h"

namespace {

class StartUp : public ::testing::Environment {
 public:
  void SetUp() override { novek::testing_support::start_terminal_only(); }
};

const auto* const kStartUp = ::testing::AddGlobalTestEnvironment(new StartUp);

}  // namespace
