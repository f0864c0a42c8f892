#include "host/environment.h"

#include <cstdlib>

namespace novek::host {

namespace {
std::vector<std::string>& args() {
  static std::vector<std::string> a;
  return a;
}
}  // namespace

void set_command_line(int argc, const char* const* argv) {
  args().clear();
  for (int i = 1; i < argc; ++i) args().emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& command_line() { return args(); }

std::string env_value(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}

}  // namespace novek::host
