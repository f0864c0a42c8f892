// Blocks of arrays of seven extents (first index fastest) and data sizes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace novek {

using Extents7 = std::array<int32_t, 7>;

// Sets every element of the block (starts S, extents N) of ARRAY (declared
// extents D) to VALUE.
void WQCVAR(const Extents7& D, std::span<float> ARRAY, float VALUE, const Extents7& N, const Extents7& S,
            std::string& ERRMES);

// Copies the block of SOURCE into the same block of TARGET (both declared D).
void WQEQAR(const Extents7& D, std::span<const float> SOURCE, std::span<float> TARGET, const Extents7& N,
            const Extents7& S, std::string& ERRMES);

// Compares the expected size with the NFND extents found; extents of 1 do
// not count for MATCH. A mismatch is a message, not an error.
void WQCHMD(const Extents7& EXPSIZ, int32_t NFND, const Extents7& FNDSIZ, int32_t& MATCH, int32_t& EXACT,
            std::string& ERRMES);

// The text of a size such as 4x3x2; NDIM < 0 asks for the number of
// dimensions to be found (and returns it).
void WQCXSZ(int32_t& NDIM, const Extents7& S, std::string& TEXT, int32_t& TXTLEN, std::string& ERRMES);

}  // namespace novek
