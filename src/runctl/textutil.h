// Text and word utilities on blank-padded fixed-length texts (a text's
// declared length is its std::string size).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

// Significant length: position of the last non-blank character, 1 for an
// all-blank text.
void KLSLL(std::string_view TEXT, int32_t& LENGTH, std::string& ERRMES);

// Case translation of the 26 basic letters; TYPE "UPPER" or "LOWER".
void KLTRCS(std::string& TEXT, std::string_view TYPE, std::string& ERRMES);

// Case swap of every letter of IN into the same positions of OUT (OUT grows
// to IN's length when shorter).
void CHCS(std::string_view IN, std::string& OUT, std::string& ERRMES);
void CHCS1(char IN, char& OUT, std::string& ERRMES);

// 1 when the texts have the same declared length and agree ignoring case.
void ICCHEQ(std::string_view TEXT1, std::string_view TEXT2, int32_t& EQUAL, std::string& ERRMES);

// Every position of TEXT becomes CH (which must be one character).
void INITCH(std::string& TEXT, std::string_view CH, std::string& ERRMES);

// The next word of LINE from position POS (1-based): FIRST and LAST are its
// positions. With SEPON each character of SEPS is a word by itself; with
// QUOTES a double-quoted word (quotes included) is one word.
void WQGNW3(std::string_view LINE, int32_t POS, int32_t SEPON, std::string_view SEPS, int32_t QUOTES,
            int32_t& FOUND, int32_t& FIRST, int32_t& LAST, std::string& ERRMES);
void WQGNW2(std::string_view LINE, int32_t POS, int32_t SEPON, std::string_view SEPS, int32_t& FOUND,
            int32_t& FIRST, int32_t& LAST, std::string& ERRMES);
void WQGNWL(std::string_view LINE, int32_t POS, int32_t& FOUND, int32_t& FIRST, int32_t& LAST,
            std::string& ERRMES);

void WQISDG(char CH, int32_t& FLAG);
void WQISLT(char CH, int32_t& FLAG);

// Value of a text made only of digits (beyond the 32-bit range an error).
void WQCHTI(std::string_view TEXT, int32_t& VALUE, std::string& ERRMES);

// A non-negative integer from the significant part of TEXT, or VALID 0.
void WQCTIP(std::string_view TEXT, int32_t& VALID, int32_t& VALUE, std::string& ERRMES);

// A real from the significant part of TEXT, or VALID 0.
void WQCHTR(std::string_view TEXT, int32_t& VALID, float& VALUE, std::string& ERRMES);

// The real number TEXT holds (its significant part, as WQCHTR reads it)
// when that is a finite single-precision number; false for any other text,
// one that WQCHTR cannot convert after its own message.
bool finite_real(std::string_view TEXT, float& VALUE);

// count*value (or value alone, count 1). REASON and POSITION tell why the
// text is not valid.
void WQCTMR(std::string_view TEXT, int32_t& VALID, int32_t& COUNT, float& VALUE, std::string& REASON,
            int32_t& POSITION, std::string& ERRMES);

// Digits of a non-negative integer, left-justified; LENGTH their number.
void WQPITC(int32_t VALUE, std::string& TEXT, int32_t& LENGTH, std::string& ERRMES);

// TEXT centred ('c'), left- ('l') or right-justified ('r') in FIELD (its
// declared length is the field's width).
void WQPTCS(char PLACE, std::string_view TEXT, std::string& FIELD, std::string& ERRMES);

// First position from FIRST within COUNT entries of IARR (1-based, SIZE
// declared) holding VALUE.
void IARFD(int32_t VALUE, int32_t SIZE, const int32_t* IARR, int32_t FIRST, int32_t COUNT, int32_t& FOUND,
           int32_t& POSITION, std::string& ERRMES);
inline void IARFD(int32_t VALUE, const std::vector<int32_t>& IARR, int32_t FIRST, int32_t COUNT, int32_t& FOUND,
                  int32_t& POSITION, std::string& ERRMES) {
  IARFD(VALUE, static_cast<int32_t>(IARR.size()), IARR.data(), FIRST, COUNT, FOUND, POSITION, ERRMES);
}

// Replaces every "<KEY>" (key ignoring case) in FNAME by the significant
// part of REPL.
void WQREPS(std::string_view KEY, int32_t REPOK, std::string_view REPL, std::string& FNAME, std::string& ERRMES);

// Rewinds and closes a sequential file, STATUS "keep" or "delete"; tolerant
// on the error and stop paths.
void CLSEQ(int32_t UNIT, std::string_view STATUS, std::string& ERRMES);

}  // namespace novek
