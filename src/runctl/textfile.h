// Text files read line by line as answers and statements (the Command
// file, the Stored-input file): what keeps a file from being read as lines
// of plain text, the refusal that names it, and a line as the readers take
// it.
//
// Plain text is ASCII or UTF-8, its lines ended by line feeds (a carriage
// return before the line feed is passed by). Editors may put a byte-order
// mark at the start of a UTF-8 file and page breaks between lines: both
// are read (the mark skipped, a page break within a line a blank). Refused are a file in
// UTF-16, one whose line ends are carriage returns alone (it would read as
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
  // UTF-16, two bytes a character".
  std::string what;
  // The end of the error text after the file's role ("in UTF-16").
  std::string error;
};

// Judges the bytes of the file on the sequential text UNIT, read from its
// start to its end, then puts the unit back at its start. Returns the
// status of a read or positioning that failed (host/hostfile.h), FAULT
// then empty.
int text_file_fault(int32_t UNIT, TextFileFault& FAULT);

// The refusal of such a file, ROLE its role as "Command file":
//   " %% The <ROLE>
//       '<name>'
//     <what>.
//    It must be plain text (ASCII or UTF-8), its lines ended by line feeds."
// and ERRMES "E-<ROLE> <error>".
void refuse_text_file(int32_t UNIT, std::string_view ROLE, const TextFileFault& FAULT, std::string& ERRMES);

// A line of such a file as read (its line feed taken off) made the line the
// readers take: the byte-order mark taken off the first line, the page
// breaks that begin the line taken off, each other page break a blank.
// True when the line held a page break.
bool take_text_line(std::string& LINE, bool FIRST);

}  // namespace novek
