// The LOG file, the temporary log, the Report file and the first line of
// the Stored-input file.
//
// From start-up on every message also goes to a temporary log (named from
// "wqxx", the first free number 1 to 99 and ".log", created exclusively so
// that two runs in one directory never share one). When a LOG file is
// chosen, the temporary log is copied into it up to the marker line and
// deleted; when none is chosen it is deleted, or kept as the log on request.
// A run that fails while the temporary log is still its log keeps it and
// names it, unless the command line asked for a LOG file and was refused,
// or the terminal or the temporary log could not be written.
// The Report file holds "key = value" lines for other programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// Opens the temporary log, makes it the LOG file (mode "b") and writes the
// LOG file header with the program identification PROGID.
void WQTLOG(const std::string& PROGID, std::string& ERRMES);

// The LOG file stands under a name that the run's check of its file names
// refuses (a name the run writes or reads as another file): its lines go
// into a new temporary log, which is the run's log from then on (kept,
// and named on the terminal at the end), and nothing is left under the
// refused name: a LOG file the run created there is deleted, an earlier
// file it replaced there is left empty. A line says so. When the
// temporary log cannot be made or written, the LOG file stays the log.
void withdraw_log_file(std::string& ERRMES);

// Whether the file on UNIT is the temporary log that took the lines of a
// refused LOG file back.
bool log_withdrawn(int32_t UNIT);

// Copies the temporary log into the LOG file just opened on NEWUNIT, then
// deletes it. The caller then makes NEWUNIT the LOG unit with WQSLOG.
// False when the LOG file cannot be written (a full disk, the file-size
// limit): it is refused as a new file that cannot be opened is, named with
// the system's reason, and nothing of it is left (the file the run created
// goes, an earlier one it replaced holds nothing); the unit is closed (the
// caller gives it back), and the temporary log, as it was, stays the
// run's log.
bool WQPLOG(int32_t NEWUNIT, std::string& ERRMES);

// Ends the temporary log when no LOG file was chosen: deleted (LOG mode
// "n") unless KEEP; TLOGON is cleared. Then records the LOG file's name in
// the Report file.
void WQTLG(int32_t& TLOGON, int32_t KEEP, std::string& ERRMES);

// When a Report file is open: LABEL, " = " and the full name of the file on
// UNIT.
void WQFNRP(const std::string& LABEL, int32_t UNIT, std::string& ERRMES);

// When a Report file and a LOG file are open: the "Log file" line.
void WQLFRP(std::string& ERRMES);

// Notes that the temporary log goes when the run stops with an error: a
// command line that asks for a LOG file of its own has been refused.
void temporary_log_goes_at_error();

// A line of the temporary log as its copy into the LOG file takes it: its
// first WIDTH bytes, cut shorter so as not to split the escape of a byte
// ("\x" and two hexadecimal digits) or a character of several bytes.
std::string cut_log_line(const std::string& line, std::size_t width);

// Whether the file on UNIT is the temporary log and goes when the run stops
// with an error: it stays, named on the terminal, as the run's log (a LOG
// file that could not be opened included) unless the command line that
// asked for a LOG file was refused, or a line did not reach it or the
// terminal; kept on request ("klg") it is the LOG file.
bool temporary_log_goes(int32_t UNIT);

// Whether the file on UNIT is the temporary log, still the run's log.
bool temporary_log_is(int32_t UNIT);

// The first lines of the files a run writes as its records (the LOG file,
// the Report file, the Stored-input file), given once here: the writers
// below write them, and the opening of a name such a file is to replace
// knows an earlier one of them by these lines.

// What a line of the LOG file's head holds between its fixed texts.
enum class LogHeadField { none, created, program, release };

// A line of the LOG file's head: BEFORE, the field (none: the line is
// BEFORE alone) and AFTER.
struct LogHeadLine {
  std::string_view before;
  LogHeadField field;
  std::string_view after;
};

// The LOG file's head, line by line: a blank line, when the file was
// created (as WQTDC gives it), the program's identification, the release
// line and the release; a blank line ends it.
inline constexpr LogHeadLine kLogHead[] = {
    {"", LogHeadField::none, ""},
    {" This Vantrel log file was created ", LogHeadField::created, " by the program"},
    {"  ", LogHeadField::program, ""},
    {" which accesses some of the routines in the Vantrel software release", LogHeadField::none, ""},
    {"  ", LogHeadField::release, ""},
};

// The shape of the creation field, '9' a digit and 'A' a capital letter
// (either a '?' when the clock could not be read).
inline constexpr std::string_view kLogCreatedShape = "at 99:99:99 on 99-AAA-9999";

// The LOG file header (kLogHead) written to the file on UNIT, with the
// program identification PROGID.
void write_log_header(int32_t UNIT, const std::string& PROGID, std::string& ERRMES);

// The Report file's head: its first line, then the release number and the
// program's version (each a key and the number, only when there is one),
// then the build's key and kind (letters and digits, at most
// kReportBuildWidth of them).
inline constexpr std::string_view kReportFirstLine = "[Result]";
inline constexpr std::string_view kReportReleaseKey = "WQVer Large = ";
inline constexpr std::string_view kReportVersionKey = "PRVer Integer = ";
inline constexpr std::string_view kReportBuildKey = "Kestrel compiler = ";
inline constexpr std::size_t kReportBuildWidth = 6;

// Starts the Report file on UNIT: its head, the file being the run's
// Report file (WQSRPT) from its first line on.
void write_report_head(int32_t UNIT, std::string& ERRMES);

// The first line of a Stored-input file: its replay runs in batch mode.
inline constexpr std::string_view kStoredInputFirstLine = "bat  !  This runs the program in \"batch\" mode";

// Starts the Stored-input file on UNIT with kStoredInputFirstLine.
void write_stored_input_head(int32_t UNIT, std::string& ERRMES);

}  // namespace novek
