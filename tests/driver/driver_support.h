// Running the novek program as a user would: in a fresh directory of its
// own, with given input files, command line and standard input; its
// terminal output, the files it leaves and its exit code are then compared
// with golden texts in which the directory and the times are replaced by
// fixed marks ("<DIR>", "<TIME>").
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/golden.h"

namespace novek::driver_test {

// A fresh directory under /tmp, removed at the end by the process that
// made it (a forked child that ends through exit() leaves it in place).
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/novek_driver_XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (d) path_ = std::filesystem::canonical(d).string();
  }
  ~TempDir() {
    std::error_code e;
    if (!path_.empty() && ::getpid() == owner_) std::filesystem::remove_all(path_, e);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::string path_;
  pid_t owner_ = ::getpid();
};

struct RunResult {
  int code = -1;
  std::string out;  // standard output and standard error
};

// Runs novek in the directory with the arguments (shell words) and the
// standard input text.
inline RunResult run_novek(const TempDir& dir, const std::string& args, const std::string& input) {
  dir.write(".stdin", input);
  const std::string cmd = "cd '" + dir.path() + "' && '" + NOVEK_EXE + "' " + args +
                          " < .stdin > .stdout 2>&1";
  const int rc = std::system(cmd.c_str());
  RunResult r;
  r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = dir.read(".stdout");
  std::error_code e;
  std::filesystem::remove(dir.file(".stdin"), e);
  std::filesystem::remove(dir.file(".stdout"), e);
  return r;
}

// TEXT holds the LINES in this order; the position after the last one found.
inline size_t expect_in_order(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t p = text.find(line, at);
    EXPECT_NE(p, std::string::npos) << "missing or out of order: " << line << "\n" << text;
    if (p != std::string::npos) at = p + line.size();
  }
  return at;
}

// The text with the directory, the times of day and the process numbers of
// temporaries' names replaced by marks.
inline std::string normalise(std::string text, const TempDir& dir) {
  for (size_t p; (p = text.find(dir.path())) != std::string::npos;) text.replace(p, dir.path().size(), "<DIR>");
  // "at hh:mm:ss on dd-MON-yyyy" (digits, letters or "?").
  const std::string shape = "at 00:00:00 on 00-AAA-0000";
  auto matches = [&](size_t at) {
    if (at + shape.size() > text.size()) return false;
    for (size_t k = 0; k < shape.size(); ++k) {
      const char c = text[at + k], want = shape[k];
      if (want == '0' ? !(std::isdigit(static_cast<unsigned char>(c)) || c == '?')
                      : want == 'A' ? !(std::isupper(static_cast<unsigned char>(c)) || c == '?') : c != want)
        return false;
    }
    return true;
  };
  for (size_t p = 0; (p = text.find("at ", p)) != std::string::npos; ++p)
    if (matches(p)) text.replace(p, shape.size(), "at <TIME>");
  // The process number that ends the name of a run's temporary.
  const std::string temporary = ".incomplete-";
  for (size_t p = text.find(temporary); p != std::string::npos; p = text.find(temporary, p + 1)) {
    const size_t from = p + temporary.size(), to = text.find_first_not_of("0123456789", from);
    text.replace(from, (to == std::string::npos ? text.size() : to) - from, "<PID>");
  }
  return text;
}

// Compares the text with the golden file NOVEK_TEST_DATA/golden/NAME; with
// NOVEK_UPDATE_GOLDEN set in the environment the golden file is written.
inline void expect_golden(const std::string& name, const std::string& text) {
  testing::expect_golden_file(std::string(NOVEK_TEST_DATA) + "/golden/" + name, text);
}

}  // namespace novek::driver_test
