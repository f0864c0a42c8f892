// Text as editors may save it, for the tests of the text inputs: in UTF-16
// and UTF-32 (text of ASCII), with other line ends; and whether what the
// program wrote holds a byte of such a form raw.
#pragma once

#include <string>
#include <string_view>

namespace novek::testing {

// TEXT (ASCII) in UTF-16, with its byte-order mark when MARK.
inline std::string as_utf16(std::string_view text, bool big_endian, bool mark) {
  std::string out;
  if (mark) out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : text) {
    if (big_endian) out += '\0';
    out += c;
    if (!big_endian) out += '\0';
  }
  return out;
}

// TEXT (ASCII) in UTF-32, with its byte-order mark when MARK.
inline std::string as_utf32(std::string_view text, bool big_endian, bool mark) {
  std::string out;
  if (mark) out = big_endian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
  for (const char c : text) {
    if (big_endian) out += std::string(3, '\0');
    out += c;
    if (!big_endian) out += std::string(3, '\0');
  }
  return out;
}

// Every line end of TEXT written as END.
inline std::string with_line_ends(std::string_view text, std::string_view end) {
  std::string out;
  for (const char c : text) {
    if (c == '\n')
      out += end;
    else
      out += c;
  }
  return out;
}

// The first raw byte of a saved form in TEXT (a NUL, a byte-order mark or
// a page break), as the test shows it; empty when there is none.
inline std::string raw_form_byte(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return "a NUL";
  if (text.find('\f') != std::string_view::npos) return "a page break";
  for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
    if (text.find(mark) != std::string_view::npos) return "a byte-order mark";
  return "";
}

}  // namespace novek::testing
