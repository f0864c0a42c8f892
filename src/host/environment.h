// Command line and environment of the running program.
#pragma once

#include <string>
#include <vector>

namespace novek::host {

// Keeps the command line after the program name; called once by main.
void set_command_line(int argc, const char* const* argv);

// Puts the null device, opened for reading only, on each of standard input,
// output and error that the program was started without, so that no file
// the run opens takes its place: a closed standard output then fails every
// write to it, as before, instead of writing into the LOG file or another
// file of the run. Called once by main, before any file is opened.
void hold_standard_descriptors();

// The arguments after the program name, as given.
const std::vector<std::string>& command_line();

// The value of an environment variable; empty when it is unset.
std::string env_value(const std::string& name);

}  // namespace novek::host
