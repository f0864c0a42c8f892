// Copies of arrays of up to seven dimensions of 32-bit elements, after the
// extent tests of a section assignment. The arrays are given by their first
// element and seven declared extents (1 for missing dimensions), the first
// index varying fastest; the source comes before the target.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace novek {

using Ext7 = std::array<int32_t, 7>;

// Section assignment of integer arrays: after the 21 tests (first indices
// L >= 1, counts M >= 0, last indices L + M - 1 <= D, check codes "E 1 110"
// to "E 1 370") the section L..L+M-1 of the target receives the same section
// of the source.
void WQEQAI(const Ext7& D, const int32_t* source, int32_t* target, const Ext7& L, const Ext7& M,
            std::string& ERRMES);

// The real twin of WQEQAI, as the model storage copies use it (an extent of
// 0 copies nothing); its trace line names WQEQAR.
void WQEQAR_SECTION(const Ext7& D, const float* source, float* target, const Ext7& L,
                    const Ext7& M, std::string& ERRMES);

// Whole-array copies: target(1..N) := source(1..N), and the seven-extent
// forms for real and integer arrays.
void WQEQR1(int32_t N, const float* source, float* target, std::string& ERRMES);
void WQEQR7(const Ext7& N, const float* source, float* target, std::string& ERRMES);
void WQEQI7(const Ext7& N, const int32_t* source, int32_t* target, std::string& ERRMES);

}  // namespace novek
