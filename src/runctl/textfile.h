// Text files read line by line (the Command file, the Stored-input file,
// text data files and the shock and closure values read from them): what
// keeps a file from being read as lines of plain text, the refusal that
// names it, a line as the readers take it and where a line stands.
//
// Plain text is ASCII or UTF-8, its lines ended by line feeds (a carriage
// return before the line feed is passed by). Editors may put a byte-order
// mark at the start of a UTF-8 file and page breaks between lines: both
// are read (the mark skipped, a page break within a line a blank); a file
// of the mark alone is an empty file. Refused are a file in UTF-16 or
// UTF-32, one whose line ends are carriage returns alone (it would read as
// a single line), and one holding a NUL, which no text holds (a binary
// file). Other control bytes are read as they stand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// What is wrong with a text file; what is empty when nothing is.
struct TextFileFault {
  // The rest of the sentence that begins with the file's name, as "is in
  // UTF-16, two bytes a character" or "is in UTF-32, four bytes a
  // character".
  std::string what;
  // The end of the error text after the file's role ("in UTF-16",
  // "in UTF-32").
  std::string error;
};

// Judges the bytes of the file on the sequential text UNIT, read from its
// start to its end, then puts the unit back at its start. Returns the
// status of a read or positioning that failed (host/hostfile.h), FAULT
// then empty.
int text_file_fault(int32_t UNIT, TextFileFault& FAULT);

// text_file_fault for a file read from wherever its reader stands (a text
// data file, whose arrays are read one after the other): the file is
// judged when it is read from its start, and when it has not been judged
// before under its name on UNIT; the unit is left where it was. FAULT
// empty when the file is not judged.
int judge_text_unit(int32_t UNIT, TextFileFault& FAULT);

// The refusal of such a file, ROLE its role as "Command file":
//   " %% The <ROLE>
//       '<name>'
//     <what>.
//    It must be plain text (ASCII or UTF-8), its lines ended by line feeds
//    or by carriage returns and line feeds."
// and ERRMES "E-<ROLE> <error>".
void refuse_text_file(int32_t UNIT, std::string_view ROLE, const TextFileFault& FAULT, std::string& ERRMES);

// A line of such a file as read (its line feed taken off) made the line the
// readers take: the byte-order mark taken off the first line, the page
// breaks that begin the line taken off, each other page break a blank.
// True when the line held a page break.
bool take_text_line(std::string& LINE, bool FIRST);

// The next line of the text file on UNIT as the readers take it
// (take_text_line, the line at the start of the file its first line).
struct TextLine {
  std::string text;
  // Its byte offset in the file (-1 when it cannot be told).
  int64_t start = -1;
  // Whether it held a page break.
  bool page_break = false;
};
// The status of the read (host/hostfile.h): kIoEndOfFile too for a file
// that holds the byte-order mark and nothing else, an empty file.
int read_text_line(int32_t UNIT, TextLine& LINE);

// The number of the line that begins at byte START of the text file on
// UNIT (1 for the first), the unit left where it was; 0 when it cannot be
// told.
int64_t text_line_number(int32_t UNIT, int64_t START);

// After a line of the text file on UNIT, beginning at byte START, that is
// longer than its reader takes has been refused: "\n (It is line <n> of
// the file.)" (nothing when the line cannot be told). ERRMES is set only
// when the line cannot be written.
void tell_text_line(int32_t UNIT, int64_t START, std::string& ERRMES);

// After a line of the text file on UNIT, the file of ROLE (as "Command
// file"), has been refused by a message that does not name the file:
//   "\n (It is line <LINE> of the <ROLE>
//        '<name>'.)"
// (the line alone when LINE is not known, below 1). ERRMES is set only when
// the line cannot be written.
void tell_line_of_file(int32_t UNIT, std::string_view ROLE, int64_t LINE, std::string& ERRMES);

}  // namespace novek
