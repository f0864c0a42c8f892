// The LOG file, the temporary log and the Report file.
//
// From start-up on every message also goes to a temporary log (named from
// "wqxx", the first free number 1 to 99 and ".log", created exclusively so
// that two runs in one directory never share one). When a LOG file is
// chosen, the temporary log is copied into it up to the marker line and
// deleted; when none is chosen it is deleted, or kept as the log on request.
// A run that fails while the temporary log is still its log keeps it only
// when no LOG file was asked for and the terminal and the temporary log
// could be written.
// The Report file holds "key = value" lines for other programs.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// Opens the temporary log, makes it the LOG file (mode "b") and writes the
// LOG file header with the program identification PROGID.
void WQTLOG(const std::string& PROGID, std::string& ERRMES);

// Copies the temporary log into the LOG file just opened on NEWUNIT, then
// deletes it. The caller then makes NEWUNIT the LOG unit with WQSLOG.
void WQPLOG(int32_t NEWUNIT, std::string& ERRMES);

// Ends the temporary log when no LOG file was chosen: deleted (LOG mode
// "n") unless KEEP; TLOGON is cleared. Then records the LOG file's name in
// the Report file.
void WQTLG(int32_t& TLOGON, int32_t KEEP, std::string& ERRMES);

// When a Report file is open: LABEL, " = " and the full name of the file on
// UNIT.
void WQFNRP(const std::string& LABEL, int32_t UNIT, std::string& ERRMES);

// When a Report file and a LOG file are open: the "Log file" line.
void WQLFRP(std::string& ERRMES);

// Notes that a LOG file of the run's own is asked for (by the command line,
// the options or the Command file), before it is opened.
void note_log_file_asked();

// Whether the file on UNIT is the temporary log and goes when the run stops
// with an error: it stays as the run's log only when no LOG file was asked
// for and every line reached it and the terminal, which names it; kept on
// request ("klg") it is the LOG file.
bool temporary_log_goes(int32_t UNIT);

// The LOG file header ("This Vantrel log file was created ...") written to
// the file on UNIT.
void write_log_header(int32_t UNIT, const std::string& PROGID, std::string& ERRMES);

}  // namespace novek
