// Data records of one- and two-dimensional arrays on binary files.
//
// The values of an array follow as a run of data records, each one whole
// binary record (integers 32-bit little-endian, reals 32-bit IEEE):
//
//   1-D:  key (4 characters, absent in the key-less form), records
//         remaining (NREC on the first record, 1 on the last), total N,
//         count in this record, then the values (int32, real32, or strings
//         of L characters back to back).
//   2-D:  key, records remaining, NROW, NCOL, row from, row to, column
//         from, column to, then the block's elements column by column.
//
// MMRECL is the record capacity: for numbers in 4-byte words including the
// key and the leading integers (so a keyed 1-D record holds MMRECL - 4
// values, a key-less one MMRECL - 3, a 2-D record MMRECL - 9); for strings
// in characters less the key ((MMRECL - 4) div L strings).
//
// Arrays are passed as a pointer to element 1 and DIM, the number of
// elements there; START is 1-based. A string array's element length is the
// length of its first element. The 2-D section forms address a column-major
// LD1 x LD2 matrix with the section's upper left corner at (R0, C0).
//
// Every check failure sets ERRMES to its check code ("E 1 110" style,
// decoded by the check routines) and returns after the routine's trace
// line. Read failures give "E--READ ERROR" (also for a record shorter than
// the items asked for) and "E--END OF FILE DURING READ".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// ---- 1-D writers ----------------------------------------------------------

void WR1C1B(int32_t UNIT, int32_t DIM, const std::string* ARR, int32_t START, int32_t N, int32_t MMRECL,
            std::string_view KEY, std::string& ERRMES);
// The first LENW characters of each string (1 <= LENW <= element length);
// the number per record still follows from the element length.
void XMPWCB(int32_t UNIT, int32_t DIM, const std::string* ARR, int32_t START, int32_t N, int32_t LENW,
            int32_t MMRECL, std::string_view KEY, std::string& ERRMES);
void WR1I1B(int32_t UNIT, int32_t DIM, const int32_t* ARR, int32_t START, int32_t N, int32_t MMRECL,
            std::string_view KEY, std::string& ERRMES);
void WR1R1B(int32_t UNIT, int32_t DIM, const float* ARR, int32_t START, int32_t N, int32_t MMRECL,
            std::string_view KEY, std::string& ERRMES);
// Key-less records, for work files written and read within one run.
void WR1I1(int32_t UNIT, int32_t DIM, const int32_t* ARR, int32_t START, int32_t N, int32_t MMRECL,
           std::string& ERRMES);
void WR1R1(int32_t UNIT, int32_t DIM, const float* ARR, int32_t START, int32_t N, int32_t MMRECL,
           std::string& ERRMES);

// ---- 1-D readers ----------------------------------------------------------
// N returns the array's total. PARNAM names the size parameter that bounds
// the receiving array; an array too long for it is reported through INCPAR.
// KEYBUF (the same length as EXPKEY) receives each record's key.

void R1C1BD(int32_t UNIT, int32_t DIM, std::string_view PARNAM, std::string* ARR, int32_t START, int32_t& N,
            std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES);
// Strings of LENTOREAD characters into the first characters of the
// elements (the rest of each element is left as it was).
void XMRCBD(int32_t UNIT, int32_t DIM, std::string_view PARNAM, std::string* ARR, int32_t START,
            int32_t LENTOREAD, int32_t& N, std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES);
// The same for an array whose header announced ANNOUNCED strings, for
// which the room was made: records that hold another number are refused as
// a damaged file (" %% The file ... is damaged", "E-Array not as its header
// announces"), not as a lack of room.
void XMRCBD(int32_t UNIT, int32_t DIM, std::string_view PARNAM, std::string* ARR, int32_t START,
            int32_t LENTOREAD, int32_t& N, std::string_view EXPKEY, std::string& KEYBUF, int64_t ANNOUNCED,
            std::string& ERRMES);
void R1I1BD(int32_t UNIT, int32_t DIM, std::string_view PARNAM, int32_t* ARR, int32_t START, int32_t& N,
            std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES);
void R1R1BD(int32_t UNIT, int32_t DIM, std::string_view PARNAM, float* ARR, int32_t START, int32_t& N,
            std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES);
// As R1I1BD with the plain size check "E 3 240".
void RD1I1B(int32_t UNIT, int32_t DIM, int32_t* ARR, int32_t START, int32_t& N, std::string_view EXPKEY,
            std::string& KEYBUF, std::string& ERRMES);

// ---- skipping -------------------------------------------------------------

// Skips the key-less (SKAR) or keyed (SKARB) data records of NARR arrays;
// may start at any data record of an array.
void SKAR(int32_t UNIT, int32_t NARR, std::string& ERRMES);
void SKARB(int32_t UNIT, int32_t NARR, std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES);

// ---- 2-D writers ----------------------------------------------------------

// The NROW x NCOL matrix held column by column in the vector from START on.
void XW1I2B(int32_t UNIT, int32_t DIM, const int32_t* VEC, int32_t START, int32_t NROW, int32_t NCOL,
            int32_t MMRECL, std::string_view KEY, std::string& ERRMES);
void XW1R2B(int32_t UNIT, int32_t DIM, const float* VEC, int32_t START, int32_t NROW, int32_t NCOL,
            int32_t MMRECL, std::string_view KEY, std::string& ERRMES);
// The NROW x NCOL section at (R0, C0) of an LD1 x LD2 matrix.
void XW2I2B(int32_t UNIT, int32_t LD1, int32_t LD2, const int32_t* MAT, int32_t R0, int32_t C0, int32_t NROW,
            int32_t NCOL, int32_t MMRECL, std::string_view KEY, std::string& ERRMES);

// ---- 2-D readers ----------------------------------------------------------

void XR2I1B(int32_t UNIT, int32_t DIM, int32_t* VEC, int32_t START, int32_t& NROW, int32_t& NCOL,
            std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES);
void XR2R1B(int32_t UNIT, int32_t DIM, float* VEC, int32_t START, int32_t& NROW, int32_t& NCOL,
            std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES);
void XR2I2B(int32_t UNIT, int32_t LD1, int32_t LD2, int32_t* MAT, int32_t R0, int32_t C0, int32_t& NROW,
            int32_t& NCOL, std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES);
void XR2R2B(int32_t UNIT, int32_t LD1, int32_t LD2, float* MAT, int32_t R0, int32_t C0, int32_t& NROW,
            int32_t& NCOL, std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES);

}  // namespace novek
