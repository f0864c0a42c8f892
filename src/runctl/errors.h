// Error reporting: trace lines, the internal-error banner, consistency
// checks with check codes, reporters of I/O and memory failures, the
// floating-point problem report, and the single stop routine.
//
// The status convention: a routine that fails sets ERRMES to an "E-" text,
// calls WQPGER first when the state cannot happen in a correct run, and
// calls PERETM with its own name; every caller that sees "E" calls PERET
// with its own name and returns at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// "(ERROR RETURN FROM ROUTINE: NAME)" with two blanks in front; names
// shorter than six characters are blank-padded to six.
void PERET(std::string_view NAME);

// A blank line, the trace line, then "(" + ERRMES + ")".
void PERETM(std::string_view NAME, const std::string& ERRMES);

// Whether the error raised last (the last call of PERETM) came with a
// message of its own for the user: a message about a problem written after
// the error raised before it and after the last problem the run went past
// (see take_error_message).
bool error_message_shown();

// The internal-error banner; UNIT 0 to the terminal (and LOG file), else to UNIT.
void WQPGER(int32_t UNIT);

// An internal error: the banner of WQPGER, ERRMES = TEXT and the trace line
// of routine NAME.
void internal_error(std::string_view NAME, std::string_view TEXT, std::string& ERRMES);

// Consistency checks; ERRVAL is the check code (as "E 1 110").
void TSTEQI(int32_t I1, int32_t I2, std::string_view ERRVAL, std::string& ERRMES);
void TSTLEI(int32_t I1, int32_t I2, std::string_view ERRVAL, std::string& ERRMES);
void TSTEQC(std::string_view C1, std::string_view C2, std::string_view ERRVAL, std::string& ERRMES);

// Decodes a check code into ERRMES.
void DCDEV(std::string_view ERRVAL, std::string& ERRMES);

// The line that names the file behind a unit number: the messages of the
// read and write routines about a transfer that failed, or a record or
// header not found, give only the unit number, and a file that is refused
// must be named. Where the status of the read shows how the file is
// damaged (it ends where a record was still to come, or a record of it is
// cut short), the line says so.
//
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

// The line of name_unit_file for a status 0 with the name NAME of the file
// that was on UNIT, taken before the unit was closed (the close itself is
// what failed): " (The file on unit number <unit> is '<NAME>'.)". Nothing
// when NAME is empty.
void name_file_of_unit(int32_t UNIT, const std::string& NAME);

// The line of name_unit_file for a status 0, written straight (WQTOWE),
// for the report of a line that the terminal or the LOG file, the
// temporary log included, could not take: a message there could fail
// again.
void name_file_of_unit_plainly(int32_t UNIT);

// Written when what a reader found on UNIT is not what its file can hold
// (a count, a kind or a marker out of place): " %% The file '<name>' is
// damaged: <WHY>." (the name on a line of its own), or, with no file on
// the unit, " %% The file on unit number <unit> is damaged: <WHY>.".
void damaged_unit_file(int32_t UNIT, std::string_view WHY);

// Written when two files that must agree do not and either may be the
// damaged one: " %% The <ROLE_A> '<name A>' and the <ROLE_B> '<name B>'
// disagree: <WHY>." (each name on a line of its own; a unit with no file
// on it is told by its number).
void files_disagree(int32_t UNIT_A, std::string_view ROLE_A, int32_t UNIT_B, std::string_view ROLE_B,
                    std::string_view WHY);

// The file a reader is reading. While one lives, the first trace line of
// an error raised under it (PERET, PERETM) is preceded by the line that
// names the file on UNIT (name_unit_file with status 0), unless a line
// naming a file (name_unit_file, damaged_unit_file) was written since it
// began: every refusal of a read names its file, whichever check of
// whichever routine below the reader raised it. Readers nest; the
// innermost one names its file. A unit with no file on it names nothing.
class ReadingUnit {
 public:
  explicit ReadingUnit(int32_t UNIT);
  ~ReadingUnit();
  ReadingUnit(const ReadingUnit&) = delete;
  ReadingUnit& operator=(const ReadingUnit&) = delete;
};

// The file whose statements the run carries out while one lives (the
// Auxiliary Statement file): a header a statement asks for that is not on
// the file read is the fault of either file, and name_asking_file names
// this one too: " (Asked for by a statement of the file '<name>'.)".
// Nothing when none lives or no file is on its unit.
class StatementsFrom {
 public:
  explicit StatementsFrom(int32_t UNIT);
  ~StatementsFrom();
  StatementsFrom(const StatementsFrom&) = delete;
  StatementsFrom& operator=(const StatementsFrom&) = delete;
};
void name_asking_file();

// Whether COUNT things, each taking at least EACH bytes on the file on
// UNIT, fit in what is left of it from its current position: a count read
// from a file is checked this way before it sizes a request for memory.
// When they do not, the file is named as damaged (damaged_unit_file with
// WHAT, "... holds <COUNT> where its remaining <n> bytes hold at most <m>").
// A unit that is not a sequential file is not checked (true).
bool count_fits_unit(int32_t UNIT, int64_t COUNT, int64_t EACH, std::string_view WHAT);

// Reporters of failures; the caller then calls PERETM with its own name.
// WQWERR names the file on the unit (name_unit_file).
void WQWERR(int32_t UNIT, int32_t IOSTAT, std::string& ERRMES);
void WQRERR(int32_t UNIT, int32_t IOSTAT, std::string& ERRMES);
void WQEOFE(int32_t UNIT, std::string& ERRMES);
void WQIWER(int32_t IOSTAT, std::string& ERRMES);
void WQEFER(int32_t UNIT, int32_t IOSTAT, std::string& ERRMES);
void WQAERR(int32_t IOSTAT, std::string& ERRMES);
void WQDERR(int32_t IOSTAT, std::string& ERRMES);

// Reads the floating-point exception flags (clears them when CLEAR is
// nonzero); FOUND 1 for overflow, division by zero or invalid operation;
// TEXT names them. Never changes ERRMES.
void WQAPRB(int32_t CLEAR, int32_t& FOUND, std::string& TEXT, std::string& ERRMES);

// Ends the run with exit code 0, or 1 when ERRMES ends as an error.
[[noreturn]] void WQSTOP(std::string& ERRMES);
[[noreturn]] inline void WQSTOP(std::string&& ERRMES) { WQSTOP(ERRMES); }

}  // namespace novek
