// The run-control, message and file services that the text data readers and
// writers and the array printers use. Every call goes through this one header,
// so that the rest of the folder names each service once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textdata/types.h"

namespace novek::tdsvc {

// Message formatter: mode "t", "u", "f" or "b"; pieces with %i %r %s %t and
// the escapes \n \b \f \t \x \\ \%.
void WQTOG(const std::string& mode, int32_t unit, const std::string& p1,
           const std::string& p2, const std::string& p3, const std::string& s1,
           const std::string& s2, const std::string& s3, int32_t i1, int32_t i2,
           float r1, float r2, std::string& ERRMES);
void WQTO(const std::string& piece, std::string& ERRMES);
void WQTO1(const std::string& piece, const std::string& str, int32_t i,
           std::string& ERRMES);
void WQTO2(const std::string& p1, const std::string& p2, const std::string& s1,
           const std::string& s2, int32_t i1, int32_t i2, std::string& ERRMES);

// One text line to a unit with the piece "%t" (mode "u": unit 0 is the
// terminal).
void put_line(int32_t unit, const std::string& text, std::string& ERRMES);

// Error trace and internal-error banner.
void PERET(const std::string& name);
void PERETM(const std::string& name, const std::string& ERRMES);
void WQPGER(std::string& ERRMES);

// Recovery mode: 1 when bad input is asked again, 0 in non-recovery mode.
void WQREC(int32_t& mode, std::string& ERRMES);
void WQSREC(int32_t flag);

// Basic integer constants ("ff", "page width", ...).
void WQBNF1(const std::string& key, int32_t& value, std::string& ERRMES);

// When A > B: the message and ERRMES = code.
void TSTLEI(int32_t a, int32_t b, const std::string& code, std::string& ERRMES);
// When capacity < needed: the parameter message and "E-Parameter value problem".
void INCPAR(int64_t needed, int64_t capacity, const std::string& name,
            std::string& ERRMES);

// The read/write report line of a text data array.
void RPRWHS(char act, char type, int32_t nsizes, const int32_t sizes[7],
            std::string& ERRMES);

// A failed write: the report and "E-WRITE ERROR".
void WQWERR(int32_t unit, int32_t status, std::string& ERRMES);

// Line I/O of text units. read_line: status 0 a line, -1 end of file, >0 a
// read error. write_record writes the text exactly as given (a formatted
// record straight to the unit); status 0 when written, else the I/O status.
void read_line(int32_t unit, std::string& line, int32_t& status);
void write_record(int32_t unit, const std::string& text, int32_t& status);

// One answer line from the terminal (comment removed), and one answer letter
// among the allowed ones.
void WQINCS(std::string& resp, std::string& ERRMES);
void ANSCK(char& ans, const std::string& allowed, std::string& ERRMES);
// Waits at the terminal; first character of the answer.
void WQPAUS(char& resp, std::string& ERRMES);

// Text and size utilities.
// Removes a "!" comment ("!!" stands for one "!"); len becomes the length of
// what remains.
void WQISEX(std::string& line, int32_t& len, std::string& ERRMES);
// The sizes joined by "x"; n == -1: up to the last size that is not 1 (n is
// then set to that count).
void WQCXSZ(int32_t& n, const int32_t sizes[7], std::string& text,
            int32_t& len, std::string& ERRMES);
// Compares declared and found sizes (message on a mismatch).
void WQCHMD(const int32_t declared[7], int32_t nfound, const int32_t found[7],
            int32_t& match, int32_t& exact, std::string& ERRMES);
// Places a text in a field of the given width: "c", "l" or "r".
void WQPTCS(char mode, const std::string& text, std::string& field,
            std::string& ERRMES);

// Label of one array element: "(" items separated by sep ")"; an item is
// the set name (position 0), "%" and a running count (negative position),
// the quoted element name (set kind "k") or the position's digits.
void WQSES2(int32_t ndim, char sep, const int32_t setno[7], const int32_t pos[7],
            const SetTables& sets, std::string& label, int32_t& len,
            std::string& ERRMES);

// The row writers of the labelled output and the line readers of numbers,
// on a whole array held in a vector (1-based START).
struct RowLabels {
  int32_t LABELS = 0, USENAMES = 0, FORCE = 0;
  char DIMTAG = ' ';
  std::string CAPTION = " ";
  int32_t OTHERSET = 0, OTHERELEM = 0, SETNO = 0;
};
void row_reals(int32_t unit, const std::vector<float>& a, int64_t start, int64_t n,
               int64_t step, const RowLabels& lab, const SetTables& sets, std::string& ERRMES);
void row_ints(int32_t unit, const std::vector<int32_t>& a, int64_t start, int64_t n,
              int64_t step, const RowLabels& lab, const SetTables& sets, std::string& ERRMES);
void read_reals(int32_t unit, std::vector<float>& a, int64_t start, int64_t n, int64_t step,
                int32_t& DONE, std::string& ERRMES);
void read_ints(int32_t unit, std::vector<int32_t>& a, int64_t start, int64_t n, int64_t step,
               int32_t& DONE, std::string& ERRMES);

// Test and bench support: attach a host file to a unit taken from the unit
// manager ("r", "w" or "a"), close it again, and set the unit's line width.
bool attach_unit(int32_t unit, const std::string& path, const char* how);
void detach_unit(int32_t unit);
void set_unit_width(int32_t unit, int32_t width);

}  // namespace novek::tdsvc
