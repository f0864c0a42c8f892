// The run-control string and settings: 128 one-character positions and 50
// run-control integers, each setting reached only through its setter and
// getter. Flags are 32-bit integers, true when nonzero; getters return 1 or
// 0. Getters with a fixed value list report a position holding anything
// else as an internal error in ERRMES.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// Every position becomes "?", every integer -1, the records kept beside the
// record are cleared (the first step of start-up).
void reset_run_control();

// Position 1, recovery mode: "r" recovery, "n" non-recovery (batch).
void WQSREC(int32_t flag);
void WQREC(int32_t& flag, std::string& ERRMES);

// Position 2, the Information-file mark.
void WQSAPN(std::string_view text);
void WQAPN(std::string& text);  // the mark, blank-padded to text's length

// Position 3, spare flag ("c" when true).
void WQSSCC(int32_t flag);

// Position 5, prompt style: "f" full, "b" brief.
void WQSFPR(int32_t flag);
void WQFPRT(int32_t& flag, std::string& ERRMES);

// Position 7, Command file in use.
void WQSCMF(int32_t flag);
void WQCMDF(int32_t& flag, std::string& ERRMES);

// Position 8, silent ("s").
void WQSSIL(int32_t flag);
void WQSIL(int32_t& flag, std::string& ERRMES);

// Position 9 and integer 1, Stored-input mode "u", "a" or "n" and its unit.
void WQSSTI(char mode, int32_t unit, std::string& ERRMES);
void WQSTI(char& mode, int32_t& unit, std::string& ERRMES);

// Position 10, test binary files for the other record format.
void WQSTXC(int32_t flag);
void WQTXC(int32_t& flag, std::string& ERRMES);

// Position 11 and integer 2, inputs-storing and its unit.
void WQSSIF(int32_t flag, int32_t unit);
void WQSIF(int32_t& flag, int32_t& unit, std::string& ERRMES);

// Position 12, conversion of binary files of the other record format:
// "n" none, "y" silent, "Y" with a note.
void WQSCXC(int32_t flag, int32_t report);
void WQCXC(int32_t& convert, int32_t& note, std::string& ERRMES);

// Position 13, echo of Header Array reads and writes: "on", "off", "local".
void WQSEHA(std::string_view text, std::string& ERRMES);
void WQEHA(std::string& text, std::string& ERRMES);

// Position 15, echo of file openings.
void WQSEFO(int32_t flag);
void WQEFO(int32_t& flag, std::string& ERRMES);

// Positions 16 and 18, the duplicate-header policy and occurrence, and the
// first file with duplicate headers. ACTION "s" sets, "o" records an
// occurrence on UNIT and returns the policy in DUPFAT, "m" gives the
// end-of-run warning.
void WQDPHS(std::string_view ACTION, char& DUPFAT, char DUPOCC, int32_t UNIT, std::string& ERRMES);

// Position 17, echo of creation information.
void WQSECI(int32_t flag);
void WQECI(int32_t& flag, std::string& ERRMES);

// Position 19 and integer 3, LOG mode "l", "b" or "n" and the LOG unit.
void WQSLOG(int32_t flag, int32_t unit, char mode, std::string& ERRMES);
void WQLOG(char& mode, int32_t& unit, std::string& ERRMES);

// Positions 20 and 22 and integers 6 and 7, the delete-if-ok and
// delete-if-error files. ACTION "so"/"se" set (FLAG true) or clear them,
// "?o"/"?e" return FLAG, NAME and UNIT.
void WQDFRO(std::string_view ACTION, int32_t& FLAG, int32_t& UNIT, std::string& NAME, std::string& ERRMES);

// Position 21, the stopping flag.
void WQSSTP(int32_t flag);
void WQISTP(int32_t& result);

// Position 23 and integer 5, Report file open and its unit.
void WQSRPT(int32_t flag, int32_t unit);
void WQRPT(int32_t& flag, int32_t& unit, std::string& ERRMES);

// Position 25, the write-error flag.
void WQSWER(int32_t flag);

// Positions 27-28, the record-format tag of the build kind.
void WQSCMP(std::string& ERRMES);
void WQCCMP(std::string& NAME, std::string& ERRMES);  // "KAVI", "TELU", "VASKO" or "??"

// Positions 31-38, the program name (8 characters, upper case).
void WQSPRN(std::string_view NAME, std::string& ERRMES);
void WQPRN(std::string& NAME);

// The family release text; also stores the release number 69600 in integer 14.
void RELINF(std::string& TEXT, std::string& ERRMES);
int32_t release_number();  // integer 14

// Integer 15, the program-version integer (1 while unset or negative).
void WQSPVI(int32_t n);
void WQPVI(int32_t& n);

// Integers 49 and 50, the day of the year and the year of the start date.
void set_start_date(int32_t day_of_year, int32_t year);
void start_date(int32_t& day_of_year, int32_t& year);

// The installation directory from "wqdir" (cached): ACTION "s" forgets the
// cache, "c" returns the directory in DIR (its length the declared length,
// 80 when DIR is empty) and its length in LEN.
void WQRTLENV(std::string_view ACTION, std::string& DIR, int32_t& LEN, std::string& ERRMES);

// The built-in installation directory used when "wqdir" is unset or blank.
inline constexpr std::string_view kDefaultInstallDir = "/usr/local/share/novek";

}  // namespace novek
