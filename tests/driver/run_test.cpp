// Runs the novek program as a user would and checks how it ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

int run(const std::string& args) {
  std::string cmd = std::string(NOVEK_EXE) + " " + args + " </dev/null >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Driver, PlainStartAndStopExitsZero) { EXPECT_EQ(run(""), 0); }

}  // namespace
