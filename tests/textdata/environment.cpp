// Every test starts from the run-control state of a run that has just
// started, with output to the terminal only.
#include <gtest/gtest.h>

#include "files/units.h"
#include "runctl/support.h"

namespace {

class StartUp : public ::testing::Environment {
 public:
  void SetUp() override {
    novek::testing_support::start_terminal_only();
    std::string e;
    int32_t u = 0;
    novek::WQUNIT("begin", u, e);
  }
};

const auto* const kStartUp = ::testing::AddGlobalTestEnvironment(new StartUp);

}  // namespace
