// Small helpers shared by the routines of this folder.
#pragma once

#include <cstdint>
#include <string>

#include "textdata/types.h"

namespace novek {

inline bool failed(const std::string& ERRMES) {
  return !ERRMES.empty() && ERRMES[0] == 'E';
}

// Length without trailing blanks.
inline size_t sig_len(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}
inline std::string rtrim(const std::string& s) { return s.substr(0, sig_len(s)); }
// Blank-padded or cut to n characters.
inline std::string pad(const std::string& s, size_t n) {
  std::string t = s.substr(0, n);
  t.resize(n, ' ');
  return t;
}
inline std::string lpad(const std::string& s, size_t n) {
  if (s.size() >= n) return s;
  return std::string(n - s.size(), ' ') + s;
}
std::string lower(const std::string& s);

// Internal error: the banner, then the trace line with the message.
void internal_error(const char* name, std::string& ERRMES);

// A count or position as the 32-bit argument of a run-control routine.
int32_t i32(int64_t v);

// One text line to a unit through the message formatter (piece "%t", mode
// "u": unit 0 is the terminal).
void put_line(int32_t unit, const std::string& text, std::string& ERRMES);

// Line I/O of text units. read_line: the next line as the text readers
// take it (runctl/textfile.h, read_text_line); status 0 a line, -1 end of
// file, >0 a read error. write_record writes the text exactly as given (a formatted
// record straight to the unit, standard output for unit 0); status 0 when
// written, else the I/O status.
void read_line(int32_t unit, std::string& line, int32_t& status);
void write_record(int32_t unit, const std::string& text, int32_t& status);

// After a read of data from the text file on UNIT that failed with the
// status ST of read_line (-1 end of file, above 0 another failure): the
// line that says which, then the line naming the file; ST 0 (a failure the
// line reader of run control reported itself) gives only the line naming
// the file. Nothing names the terminal (UNIT 0). ERRMES is set only when a
// line cannot be written.
void text_read_failure(int32_t unit, int32_t st, std::string& ERRMES);

// The next word of line from pos: blanks and tabs separate words, and each
// character of seps is a word by itself. [ws, we) is the word.
bool next_word(const std::string& line, size_t pos, const std::string& seps,
               size_t& ws, size_t& we);

// Digits only, within the 32-bit range.
bool to_int32(const std::string& w, int32_t& v);

// The shown sizes of declared sizes (sizes other than 1, in order, with their
// dimension numbers; one size 1 with dimension 0 when none).
void shown_sizes(const Dim7& declared, int32_t keep1, Dim7& shown, int32_t& nshown,
                 Dim7& dimno);

// Reads a real or an integer word of a text data file: optional sign,
// digits with at most one point, optional exponent E, e, D or d.
bool parse_real(const std::string& w, float& v);
bool parse_int(const std::string& w, int32_t& v);

}  // namespace novek
