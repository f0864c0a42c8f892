/*
 * Keeps a copy of the program's arguments for later readers, looks up environment variables and
 * fills closed standard descriptors.
 */
#include "host/environment.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace novek::host {

namespace {
std::vector<std::string>& args() {
  static std::vector<std::string> a;
  return a;
}
}  // namespace

// A second call replaces the earlier list; a null entry becomes an empty string, so later
// positions do not shift.
void set_command_line(int argc, const char* const* argv) {
  args().clear();
  for (int i = 1; i < argc; ++i) args().emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& command_line() { return args(); }

std::string env_value(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}

void hold_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // Only EBADF means the descriptor is closed.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int got = ::open("/dev/null", O_RDONLY);
    // open returns the lowest free number, normally fd itself, which must then stay open.
    if (got >= 0 && got != fd) {
      ::dup2(got, fd);
      ::close(got);
    }
  }
}

}  // namespace novek::host
