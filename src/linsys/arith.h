// Reports of the arithmetic errors met by the generated formula, submatrix,
// backsolve and update routines, and of the defaults used for divisions by
// zero.
//
// A generated routine keeps an arithmetic error code (0 at its start); a
// guarded division, power, square root or logarithm that meets a forbidden
// case sets it and goes on with a substituted value. After its loops a
// routine with a nonzero code calls KMIER and returns through its trace
// line; a formula with a division-by-zero default calls KLEDZ when its code
// is 0 and the echo flag is on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// Codes of the arithmetic errors.
inline constexpr int32_t kArithWriteError = 1;
inline constexpr int32_t kArithDivByZero = 2;
inline constexpr int32_t kArithZeroByZero = 3;
inline constexpr int32_t kArithNonzeroByZero = 4;
inline constexpr int32_t kArithRealZeroPowZero = 11;
inline constexpr int32_t kArithRealZeroPowNeg = 12;
inline constexpr int32_t kArithRealNegPowZero = 13;
inline constexpr int32_t kArithRealNegPowNonInt = 14;
inline constexpr int32_t kArithIntZeroPowZero = 21;
inline constexpr int32_t kArithIntZeroPowNeg = 22;
inline constexpr int32_t kArithIntNegPowZero = 23;
inline constexpr int32_t kArithIntPowNeg = 24;
inline constexpr int32_t kArithSqrtNeg = 31;
inline constexpr int32_t kArithLogNonPos = 32;

// Writes the message of CODE and, for a kind other than blank and a code
// other than 1, the line naming the kind of routine ("fm" formula, "eq"
// submatrix, "bs" backsolve, "ud" update); ERRMES returns the code's error
// text. An unknown kind is "E-Unexpected IGTYPE", an unknown code
// "E-Unexpected IER" (internal errors). A failed message write leaves the
// writer's error.
void KMIER(std::string_view IGTYPE, int32_t IER, std::string& ERRMES);

// Reports how often a formula used its defaults for zero divided by zero
// (NZDZ times, default ZDZVAL) and for a nonzero divided by zero (NNZDZ
// times, default NZDZVL); nothing when both counts are 0.
void KLEDZ(int32_t NZDZ, float ZDZVAL, int32_t NNZDZ, float NZDZVL, std::string& ERRMES);

}  // namespace novek
