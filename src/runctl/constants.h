// Basic constants asked for by key, the date and time texts and the
// elapsed-time clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// Integer constants: "ff", "mmrli", "mmrlr", "mmrlch", "mmrdr", "tab",
// "page width", "page length", "chprl", "chpi", "machf", "mxrecl",
// "max read length", "case-sensitive file names" (exact key, trailing
// blanks ignored).
void WQBNF1(std::string_view KEY, int32_t& VALUE, std::string& ERRMES);

// Character constants: "npch" (the character with code 1).
void WQBNFC(std::string_view KEY, std::string& VALUE, int32_t& LENGTH, std::string& ERRMES);

// Elapsed-time clock: seconds since midnight of the start date.
void WQCPU(float& SECONDS, std::string& ERRMES);

// "dd-MON-yyyy" ("??-???-????" when the date cannot be had). DATE receives
// 11 characters (its length is kept when longer).
void WQDATE(std::string& DATE, std::string& ERRMES);

// "hh:mm:ss"; never fails.
void WQTIME(std::string& TIME, std::string& ERRMES);

// "at hh:mm:ss on dd-MON-yyyy" into TEXT (its length is the declared
// length: at least 26; an empty TEXT receives the 26 characters).
void WQTDC(std::string& TEXT, std::string& ERRMES);

// Day of the year (every year divisible by 4 is a leap year).
int32_t WQDNO(int32_t MONTH, int32_t DAY, int32_t YEAR);

// Four-digit year of a two-digit year (below 90: 20xx).
int32_t WQYNO(int32_t YEAR2);

// "01".."12" to "JAN".."DEC".
void WQMNTH(std::string_view MM, std::string& NAME, std::string& ERRMES);

// "JAN".."DEC" to 1..12 with VALID 1, else VALID 0 (MONTH unchanged).
void WQCMN(std::string_view NAME, int32_t& MONTH, int32_t& VALID, std::string& ERRMES);

// Reseeds the random-number generator when FLAG is nonzero.
void WQSRND(int32_t UNUSED, int32_t FLAG, std::string& ERRMES);

}  // namespace novek
