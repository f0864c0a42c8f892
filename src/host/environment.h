// Command line and environment of the running program.
#pragma once

#include <string>
#include <vector>

namespace novek::host {

// Keeps the command line after the program name; called once by main.
void set_command_line(int argc, const char* const* argv);

// The arguments after the program name, as given.
const std::vector<std::string>& command_line();

// The value of an environment variable; empty when it is unset.
std::string env_value(const std::string& name);

}  // namespace novek::host
