// The line that names the file behind a unit number: the messages of the
// read routines about a read that failed, or a record or header not found,
// give only the unit number, and a file read back or read as data that is
// refused must be named. Where the status of the read shows how the file
// is damaged (it ends where a record was still to come, or a record of it
// is cut short), the line says so.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// What is wrong with a file that ends where a record was still to come,
// with one a record of which is cut short or has damaged framing, and with
// one a record of which holds less than its reader reads from it.
inline constexpr const char* kEndsEarly = "it ends before the records its own header announces";
inline constexpr const char* kCutRecord = "a record of it is cut short or its framing is damaged";
inline constexpr const char* kShortRecord = "a record of it is shorter than expected";

// Written after such a message about UNIT. STATUS is the status of the
// read (host/hostfile.h), 0 when a record or header was not found or a
// value read was not as expected:
//   end of file     " %% The file '<name>' is damaged: it ends before the
//                   records its own header announces."
//   record damaged  " %% The file '<name>' is damaged: a record of it is
//                   cut short or its framing is damaged."
//   record short    " %% The file '<name>' is damaged: a record of it is
//                   shorter than expected."
//   otherwise       " (The file on unit number <unit> is '<name>'.)"
// (the name on a line of its own). Nothing when no file is on the unit.
// The line is only a help to the user: a failure to write it is passed by.
void name_unit_file(int32_t UNIT, int STATUS);

// The report of a read of UNIT that failed with STATUS: WQEOFE for the end
// of the file ("E--END OF FILE DURING READ"), WQRERR for another failure
// ("E-Read error"), then the line naming the file.
void read_failed(int32_t UNIT, int STATUS, std::string& ERRMES);

}  // namespace novek
