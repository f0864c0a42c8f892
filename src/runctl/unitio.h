// The few file services the run-control routines need from the file layer:
// the line width of a unit, writing one text line, the full name of the file
// on a unit, and closing a unit. Kept in one place so that the run-control
// code does not depend on how the file layer is organised.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek::unitio {

// The width the unit manager keeps for the unit; a unit it does not know is
// an error in ERRMES (with its trace line).
void unit_width(int32_t unit, int32_t& width, std::string& ERRMES);

// Writes one line (given exactly, newline added) to the file open on the
// unit; returns 0 on success, else an I/O status code.
int32_t write_line(int32_t unit, std::string_view line);

// Writes one line to standard output; returns 0 or an I/O status code.
int32_t write_stdout(std::string_view line);

// The full name of the file open on the unit; false when there is none.
bool full_name(int32_t unit, std::string& name);

// Rewinds the file on the unit (errors in ERRMES with a trace line).
void rewind_unit(int32_t unit, std::string& ERRMES);

// Closes the file on the unit, keeping it ("keep") or deleting it
// ("delete"); errors in ERRMES with a trace line.
void close_unit(int32_t unit, std::string_view status, std::string& ERRMES);

// The message for an I/O status code (blank when none): the file
// system's own, or for a status of the program's file layer its own words.
std::string iostat_message(int32_t iostat);

// Whether the message for the status is the system's own (an errno value
// the system gave, the no-free-handle status among them), not one of the
// statuses the program's file layer sets itself (host/hostfile.h).
bool system_status(int32_t iostat);

}  // namespace novek::unitio
