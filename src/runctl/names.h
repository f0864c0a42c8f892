// Name lookup and small text and number routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

// Looks NAME up in TABLE(FIRST .. FIRST+COUNT-1) (1-based, TABDIM entries),
// letter case and trailing blanks ignored; the first match wins.
void GICFD(std::string_view NAME, int32_t TABDIM, const std::string* TABLE, int32_t FIRST, int32_t COUNT,
           int32_t& FOUND, int32_t& INDEX, std::string& ERRMES);
inline void GICFD(std::string_view NAME, const std::vector<std::string>& TABLE, int32_t FIRST, int32_t COUNT,
                  int32_t& FOUND, int32_t& INDEX, std::string& ERRMES) {
  GICFD(NAME, static_cast<int32_t>(TABLE.size()), TABLE.data(), FIRST, COUNT, FOUND, INDEX, ERRMES);
}

// Signed integer from its text (no leading plus sign).
void WQCTAI(std::string_view TEXT, int32_t& ISINT, int32_t& IVAL, std::string& ERRMES);

// Signed integer to left-justified text; TXTLEN counts the sign.
void WQAITC(int32_t IVAL, std::string& TEXT, int32_t& TXTLEN, std::string& ERRMES);

// Equality ignoring letter case and trailing blanks.
void ICCEQ2(std::string_view TEXT1, std::string_view TEXT2, int32_t& EQUAL, std::string& ERRMES);

// Sort key of a short text: blank, digits, then A a B b ... (65-ary digits).
int64_t ANVAL(std::string_view TEXT);

// Removes a pair of enclosing double quotes in place.
void WQOMQ(std::string& TEXT, std::string& ERRMES);

// Removes the quotes and a trailing SUFFIX (ignoring case) from a file name.
void WQOMSF(std::string& FNAME, std::string_view SUFFIX, std::string& ERRMES);

// Copies TEXT into the character store after position CHPOS (0-based
// count of elements already used); the capacity CHCAP is named CHCAPN.
void WQCSCA(std::string_view TEXT, int64_t CHCAP, std::string_view CHCAPN, std::vector<char>& CHSTOR,
            int64_t CHPOS, std::string& ERRMES);

// Sum of IARR(1..N).
void INTTOT(int32_t N, const std::vector<int32_t>& IARR, int64_t& ITOTAL, std::string& ERRMES);

}  // namespace novek
