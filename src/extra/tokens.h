// The token stream of one WRITE or DISPLAY statement: tokens stored in
// 4-character cells by the parsers and read back by the emitter.
//
// A cell's first character is the token's kind code; an integer of up to 3
// characters takes one cell, of 4 to 6 two ("[E12*][345 ]"); a text takes
// (n - 1) / 3 + 1 cells, continuation cells starting with "*"; an operator
// takes one cell ("O", or "X" for a long operator).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

// The cells of one statement, positions from 1. The buffer grows as the
// statement needs (it starts with room for 50 cells).
struct TokenBuffer {
  std::vector<std::string> CELLS;
  int32_t COUNT = 0;  // cells in use
  TokenBuffer() : CELLS(50, std::string(4, ' ')) {}
  const std::string& cell(int32_t pos) const { return CELLS[static_cast<size_t>(pos - 1)]; }
};

// Stores one token at position POS (an integer kind takes IVAL, a text kind
// TEXT); USED the cells it took.
void KLTTK1(TokenBuffer& B, int32_t POS, std::string_view KIND, int32_t IVAL, std::string_view TEXT,
            int32_t& USED, std::string& ERRMES);
// An index argument: "in" with the index, or "jn" and "os" with an offset.
void KLTIO(TokenBuffer& B, int32_t POS, int32_t INDEX, int32_t OFFSET, int32_t& USED, std::string& ERRMES);
// Appends a token behind the cells in use.
void append_token(TokenBuffer& B, std::string_view KIND, int32_t IVAL, std::string_view TEXT, std::string& ERRMES);

// One decoded token.
struct DecodedToken {
  std::string KIND = "  ";
  int32_t IVAL = 0;
  std::string OPER = std::string(6, ' ');
  int32_t OFFSET = 0;
  std::string TEXT;
  int32_t TEXTLN = 0;
  int32_t NEXT = 0;
};
// Decodes the token at POS (cells up to MAXPOS). TEXTCAP is the declared
// length of the text result.
void KLNXPT(const TokenBuffer& B, int32_t POS, int32_t MAXPOS, DecodedToken& T, std::string& ERRMES,
            int32_t TEXTCAP = 70);
void KLNXTI(const TokenBuffer& B, int32_t POS, int32_t MAXPOS, int32_t& VALUE, int32_t& CELLS, std::string& ERRMES);
void KLNXTC(const TokenBuffer& B, int32_t POS, int32_t MAXPOS, int32_t TEXTCAP, std::string& TEXT, int32_t& LEN,
            int32_t& CELLS, std::string& ERRMES);

// One unit of the stream as the emitter takes it: a token, a quantifier
// with its index and set, or a coefficient with its arguments.
struct StreamUnit {
  DecodedToken T;
  int32_t QINDEX = 0, QSET = 0, QCOND = 0;
  int32_t NARG = 0;
  char KINDS[10] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  int32_t ARGS[10] = {}, OFFS[10] = {}, SETS[10] = {};
};
struct Rxinc5;
struct ModelTables;
void KLNXT2(const TokenBuffer& B, int32_t POS, int32_t MAXPOS, StreamUnit& U, const ModelTables& T,
            const Rxinc5& X, std::string& ERRMES);

}  // namespace novek
