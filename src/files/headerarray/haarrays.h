// Character, integer and real-matrix arrays of Header Array files: 1C lists
// of strings, 2I integer matrices and 2R real matrices given as a vector.
//
// Character lists are vectors of fixed-length texts (each element's size is
// its length); positions are 1-based. Integer matrices in memory have
// declared rows and columns and are stored column by column.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace novek {

// Writes n strings from position first (their first strlen characters) as
// a 1C array.
void PUTCV(int32_t unit, const std::string& header, const std::vector<std::string>& strings, int32_t capacity,
           int32_t first, int32_t n, int32_t strlen, const std::string& longname, std::string& ERRMES);
// Reads a 1C array of n strings of strlen characters into the first
// characters of the elements from position first.
void GETCVC(int32_t unit, const std::string& header, std::vector<std::string>& strings, int32_t capacity,
            int32_t first, int32_t n, int32_t strlen, std::string& longname, std::string& ERRMES);
// As GETCVC with the sizes taken from the file.
void GETCVN(int32_t unit, const std::string& header, std::vector<std::string>& strings, int32_t capacity,
            int32_t first, int32_t& n, int32_t& strlen, std::string& longname, std::string& ERRMES);

// Writes the rows x columns section at (first_row, first_col) of a matrix of
// declared rows x columns as a 2I array.
void PUTIS(int32_t unit, const std::string& header, std::span<const int32_t> matrix, int32_t decl_rows,
           int32_t decl_cols, int32_t first_row, int32_t first_col, int32_t rows, int32_t cols,
           const std::string& longname, std::string& ERRMES);
void PUTIM(int32_t unit, const std::string& header, std::span<const int32_t> matrix, int32_t decl_rows,
           int32_t decl_cols, int32_t rows, int32_t cols, const std::string& longname, std::string& ERRMES);
// Writes the matrix held column by column from position first of a vector.
void PUTIV(int32_t unit, const std::string& header, std::span<const int32_t> vec, int32_t capacity,
           int32_t first, int32_t rows, int32_t cols, const std::string& longname, std::string& ERRMES);
void PUTRV(int32_t unit, const std::string& header, std::span<const float> vec, int32_t capacity,
           int32_t first, int32_t rows, int32_t cols, const std::string& longname, std::string& ERRMES);

// Reads a 2I array of the expected sizes into the matrix section.
void GETISC(int32_t unit, const std::string& header, std::span<int32_t> matrix, int32_t decl_rows,
            int32_t decl_cols, int32_t first_row, int32_t first_col, int32_t rows, int32_t cols,
            std::string& longname, std::string& ERRMES);
void GETIMC(int32_t unit, const std::string& header, std::span<int32_t> matrix, int32_t decl_rows,
            int32_t decl_cols, int32_t rows, int32_t cols, std::string& longname, std::string& ERRMES);
// Reads a 2I array into a vector from position first; sizes from the file.
void GETIVN(int32_t unit, const std::string& header, std::span<int32_t> vec, int32_t capacity, int32_t first,
            int32_t& rows, int32_t& cols, std::string& longname, std::string& ERRMES);

}  // namespace novek
