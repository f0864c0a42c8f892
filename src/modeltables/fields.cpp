/*
 * Tests single characters and whole fields read from records against what each field may hold, and
 * compares two names or headers without regard to letter case. The tests look at bytes only and
 * change nothing. statement_letter is the common entry for the one-letter fields: it sends TXSEP
 * and CSUPD to their character sets and looks the others up in the string that field_letters
 * gives.
 */
#include "modeltables/fields.h"

#include <cstdint>
#include <string>

#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

bool letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool model_name(std::string_view FIELD) {
  size_t end = FIELD.size();
  while (end > 0 && FIELD[end - 1] == ' ') --end;
  // A field of blanks only brings end down to 0 and is refused before FIELD[0] is read, so an
  // empty view is handled too.
  if (end == 0 || !letter(static_cast<unsigned char>(FIELD[0]))) return false;
  for (size_t k = 1; k < end; ++k) {
    const auto c = static_cast<unsigned char>(FIELD[k]);
    if (!letter(c) && !digit(c) && c != '_' && c != '@') return false;
  }
  return true;
}

bool typed_text(std::string_view FIELD) {
  for (const char ch : FIELD) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes of 0x80 and above pass, which is why the character is compared as unsigned.
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

bool flag_letter(char C) { return kPrintable.find(C) != std::string_view::npos; }

bool text_separator(char C) { return kSeparators.find(C) != std::string_view::npos; }

const char* letter_tag(StmtLetter FIELD) {
  switch (FIELD) {
    case StmtLetter::ACTP: return "ACTP";
    case StmtLetter::FLFORM: return "FLFORM";
    case StmtLetter::CSTP: return "CSTP";
    case StmtLetter::INITLT: return "INITLT";
    case StmtLetter::TXSEP: return "TXSEP";
    case StmtLetter::CSUPD: return "CSUPD";
  }
  return "";
}

std::string_view field_letters(StmtLetter FIELD) {
  switch (FIELD) {
    case StmtLetter::ACTP: return "scS";
    case StmtLetter::FLFORM: return " htg";
    case StmtLetter::CSTP: return "risS";
    case StmtLetter::INITLT: return "ynf";
    case StmtLetter::TXSEP:
    case StmtLetter::CSUPD: return {};
  }
  return {};
}

bool statement_letter(StmtLetter FIELD, char C) {
  switch (FIELD) {
    case StmtLetter::TXSEP: return text_separator(C);
    case StmtLetter::CSUPD: return flag_letter(C);
    // Letter case counts here: for CSTP both 's' and 'S' stand, but 'R' does not.
    default: return field_letters(FIELD).find(C) != std::string_view::npos;
  }
}

bool header_name(std::string_view FIELD) {
  if (FIELD.size() != 4) return false;
  bool blank = true;
  for (const char ch : FIELD) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7e) return false;
    // Stays true only while each character so far was a blank, so " A  " passes and four blanks
    // fail.
    blank = blank && c == ' ';
  }
  return !blank;
}

bool same_header(std::string_view A, std::string_view B) {
  std::string scratch;
  int32_t equal = 0;
  ICCHEQ(fixed(A, 4), fixed(B, 4), equal, scratch);
  return equal != 0;
}

bool same_model_name(std::string_view A, std::string_view B) {
  std::string scratch;
  int32_t equal = 0;
  ICCHEQ(trim_right(A), trim_right(B), equal, scratch);
  return equal != 0;
}

bool label_text(std::string_view FIELD) {
  for (const char ch : FIELD) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace novek
