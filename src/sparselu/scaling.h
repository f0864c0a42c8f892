// Row and column scaling of a sparse matrix: logarithms of the factors that
// bring the nonzero entries as close to 1 in size as possible (least squares
// on the logarithms, by preconditioned conjugate gradients). Entry k is
// scaled by exp(RLOG(IRN(k)) + CLOG(ICN(k))).
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// Rectangular M x N; entries out of range are ignored. WK: 2M + 3N reals.
// IFAIL: 0 done, -1 M or N below 1, -2 NE below 1 (one line on ERRUNT when
// it is positive).
void MC29A(int32_t M, int32_t N, int32_t NE, const float* A, const int32_t* IRN,
           const int32_t* ICN, float* RLOG, float* CLOG, float* WK, int32_t ERRUNT,
           int32_t& IFAIL);

// The error code of the last MC19AX call: 0 done, 1 order below 1, 3 an
// entry out of range (the factors were then not computed).
struct MC19BBlock {
  int32_t unit = 6;
  int32_t IFAIL = 0;
};
MC19BBlock& MC19B();

// Square N x N; an entry out of range is reported and nothing is computed
// (IFAIL 3): the caller must then not apply RLOG and CLOG. WK: 5N reals.
// ERRMES is set only when a message cannot be written.
void MC19AX(int32_t N, int32_t NZ, const float* A, const int32_t* IRN, const int32_t* ICN,
            float* RLOG, float* CLOG, float* WK, std::string& ERRMES);

}  // namespace novek
