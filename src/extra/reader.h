// The statement text reader and tokenizer of the extra statements, their
// error reports and name lookups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "extra/context.h"

namespace novek {

// One token: class, text (80 characters, the first LEN meaningful), length
// and the store index of its first character.
//   'n' name, 'd' digits, 'r' real, 'o' operator (";", reserved words in
//   upper case, LT LE GT GE NE), 'q' quoted text, 'i' labelling
//   information between '#', '$' the word $POS, 'e' error (reported),
//   'f' end of the statement's text.
struct Token {
  char CLS = ' ';
  std::string TEXT = std::string(80, ' ');
  int32_t LEN = 1;
  int32_t POS = 0;
  std::string_view word() const { return std::string_view(TEXT).substr(0, static_cast<size_t>(LEN)); }
  bool is(char cls, std::string_view text) const { return CLS == cls && word() == text; }
  bool op(std::string_view text) const { return is('o', text); }
  // A name equal to WORD, letter case ignored, same length.
  bool name_is(std::string_view WORD) const;
};

// The next character of the statement: EOT 1 (and a blank) once the text
// has ended; RDCPOS then stays at the end.
void KLSGNC(int32_t& EOT, int32_t& EOL, char& CH, const StmtPlace& P, std::string& ERRMES);

// The next token of the statement.
void KLSNT2(Token& T, const StmtPlace& P, std::string& ERRMES);

// Saves and restores the read position around a look-ahead.
void KLSSRP();
void KLSRRP(std::string& ERRMES);

// Look-ahead: MATCH 1 when the next NMCHRQ (1 to 3) tokens are "(", "ALL"
// and ","; TOKERR 1 when the tokenizer reported an error on the way. The
// tokens read are consumed.
void KLSIQ(int32_t NMCHRQ, int32_t& TOKERR, int32_t& MATCH, const StmtPlace& P, std::string& ERRMES);

// MISSING 0 when T is the name WORD (upper case, letter case ignored);
// otherwise a syntax error at the token with " Expecting 'WORD'.".
void KLSXW(const Token& T, std::string_view WORD, int32_t& MISSING, const StmtPlace& P, std::string& ERRMES);

// Syntax and semantic error reports at store index POS: the statement with
// the position marked; both clear the run-ok and statement-ok flags.
void KLSSE2(int32_t POS, const StmtPlace& P, std::string& ERRMES);
void KLSME2(int32_t POS, const StmtPlace& P, std::string& ERRMES);

// Set number of NAME (letter case and trailing blanks ignored), or 0 after
// the semantic error " Unknown set.". With a record list, entry INDEX of it
// receives the number (-1 when unknown).
void KLSMST(std::string_view NAME, int32_t POS, const Rxinc5& X, int32_t& SETNO, const StmtPlace& P,
            std::string& ERRMES, int32_t* RECLIST = nullptr);

// Classification of NAME: class 'c' coefficient or 'v' variable with its
// number; blank and 0 when it is neither (a coefficient wins over a
// variable).
void KLSMCV(std::string_view NAME, int32_t& FOUND, char& CLASS, int32_t& NUMBER, const ModelTables& T,
            std::string& ERRMES);

}  // namespace novek
