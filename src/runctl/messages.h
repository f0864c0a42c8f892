// The message formatter and the line writers.
//
// A message is up to three pieces of literal text with placeholders
// ("%i" integer, "%r" real, "%s" string at full length, "%t" string without
// trailing blanks) and escapes ("\n" new line, "\b" break mark, "\f" form
// feed, "\t" tabulator, "\x" nothing, "\\" and "\%"). A piece that is
// exactly "\x" contributes nothing. Modes: 't' terminal (standard output
// and/or the LOG file as the LOG mode says), 'u' the unit (terminal when the
// unit is 0), 'f' the unit, 'b' terminal and then the unit. Every line for
// the terminal (and so the LOG file), whoever writes it, shows its control
// bytes (the new line and the carriage return among them; the tabulator
// excepted), the C1 controls and the bytes that are not UTF-8 as "\x" and
// two hexadecimal digits ("\x1b" for the escape byte); a text put into a
// message for the terminal (a name) shows its tabulators so too, unless it
// is the whole message (an input line echoed). Lines for a unit are
// written as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

void WQTOG(char MODE, int32_t UNIT, std::string_view PIECE1, std::string_view PIECE2, std::string_view PIECE3,
           std::string_view STR1, std::string_view STR2, std::string_view STR3, int32_t INT1, int32_t INT2,
           float REAL1, float REAL2, std::string& ERRMES);

// Short forms, always to the terminal.
void WQTO(std::string_view PIECE, std::string& ERRMES);
void WQTO1(std::string_view PIECE, std::string_view STR, int32_t INT, std::string& ERRMES);
void WQTO2(std::string_view PIECE1, std::string_view PIECE2, std::string_view STR1, std::string_view STR2,
           int32_t INT1, int32_t INT2, std::string& ERRMES);

// Writes one line. ACT 't' terminal, 'f' the unit, 'b' both, 'u' the unit or
// the terminal when UNIT is 0; SPACE 'x' one blank in front, 'a' none.
void WQTOW(char ACT, int32_t UNIT, char SPACE, std::string_view LINE, std::string& ERRMES);

// Writes one line without checks and without a status (error and stop
// paths). ACT 't', 'f' or 'u'; SPACE 'x' or 'a'; anything else writes nothing.
void WQTOWE(char ACT, int32_t UNIT, char SPACE, std::string_view LINE);

// Messages about an error. A message for the terminal whose own text (its
// pieces, not the strings put in) begins a line with "%%" and a blank marks
// a message for the error raised next (a warning, "%%WARNING" or
// "%% WARNING", and a line of information, "%% For information only", do
// not); so does mark_error_message, for a line written otherwise. The raise
// takes the mark (true when the error's own messages gave one); a problem
// the run goes past clears it: a warning counted, an answer asked for
// again, or the Command-file statements found wrong and reported before the
// reading ends with its own error.
void mark_error_message();
bool take_error_message();
// Whether a mark waits for the error raised next, without taking it.
bool error_message_marked();
void pass_reported_problems();

// A LOG file asked for on the command line takes over from the temporary
// log only once the command line has been read: until then a line the
// terminal cannot take is held (it still reaches the temporary log, and so
// the LOG file) instead of failing the run. Ending the hold reports the
// first failure held when the run writes to the terminal from then on
// (terminal_needed), and forgets it when the run writes to its LOG file only.
void hold_terminal_failures();
void end_terminal_failure_hold(bool terminal_needed, std::string& ERRMES);

// Whether a line could not be written to the unit (-1: standard output).
bool write_failed_on(int32_t UNIT);

// The unit of the LOG file that could not take a line, 0 while every line
// has reached it. From that line on the LOG file is written no more and
// the run writes to the terminal only (LOG mode "n"); the failure is
// reported once, with a line that says so. The temporary log is not cut
// so: a line it cannot take is reported as a failed write is.
int32_t log_cut_short();

// The width the unit manager keeps for a unit.
void WQWIDE(int32_t UNIT, int32_t& WIDTH, std::string& ERRMES);

// The warning count: "st" sets it to N, "in" adds N, "hm" returns it in N.
void WQWRN(std::string_view ACTION, int32_t& N);
inline void WQWRN(std::string_view ACTION, int32_t&& N) { WQWRN(ACTION, N); }

// The line that gives an I/O status in a report written straight
// (WQTOWE, spacing 'x'): "     (IOSTAT value is <status>.)", laid out as
// the messages that give the status through WQTO show it.
std::string iostat_line(int32_t IOSTAT);

// Prints the message for an I/O status code: the file system's own,
// announced as such, or for a status the program's file layer sets itself
// (unitio::system_status) its own words, announced as the program's.
void WQTIOS(int32_t IOSTAT);

// Prints the system's own message for the status of a failed request that
// is no file's (memory refused), in the lines of WQTIOS, announced as the
// system's.
void system_message(int32_t STATUS);

// A true/false value read from a binary file becomes 1 when its first
// (lowest-addressed) byte is non-zero, else 0.
void WQCLOG(int32_t& FLAG);

// The text "%r" gives for a real: 8 significant digits in fixed-point form
// for magnitudes from 0.1 to below 1E8 (after rounding), else one digit, the
// point, 8 digits and a two-digit exponent; zero is 0.0000000. Rounding is
// to nearest, ties away from zero. Infinities and not-a-number values give
// "Infinity", "-Infinity" and "NaN".
std::string format_real(float value);

// A text, such as a file name, as it is shown on the terminal and in the
// LOG: every control byte (the tabulator too), the delete byte, the C1
// controls written in UTF-8 and every byte that is not part of valid UTF-8
// as "\x" and two hexadecimal digits; valid UTF-8 as it is.
std::string shown_text(std::string_view text);

// How much of TEXT (longer than N bytes) a cut after at most N bytes takes:
// less when the cut would split an escape of a byte ("\x" and two
// hexadecimal digits) or a UTF-8 character of several bytes, which then go
// whole to the rest. At least one byte.
std::size_t unsplit_length(std::string_view text, std::size_t n);

}  // namespace novek
