// Running a program of the build through the shell, as a user would, and
// collecting what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace novek::testing {

struct CommandRun {
  int rc = -1;      // exit code (-1 when the command could not run or did not exit)
  std::string out;  // standard output and standard error together
};

// Runs COMMAND through the shell with its standard error joined to its
// standard output.
inline CommandRun run_command(const std::string& command) {
  CommandRun r;
  const std::string cmd = command + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p) != nullptr) r.out += buf;
  const int st = ::pclose(p);
  r.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The same in directory DIR.
inline CommandRun run_in(const std::string& dir, const std::string& command) {
  return run_command("cd '" + dir + "' && " + command);
}

}  // namespace novek::testing
