// Runs the novek program as a user would and checks how it ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
  int code = -1;
  std::string out;
};

Result run(const std::string& args) {
  // An empty answer ends the basic-options menu offered at start-up.
  const std::string cmd = "echo | " + std::string(NOVEK_EXE) + " " + args + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int rc = pclose(p);
  r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

TEST(Driver, PlainStartAndStopExitsZero) {
  const Result r = run("");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("  (The program has completed without error.)\n"), std::string::npos) << r.out;
}

}  // namespace
