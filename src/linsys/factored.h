// The factorised left-hand side of a step as the solves see it: the
// factors of MA48 or MA28 in the LHS triplet store, the unfactorised
// entries kept beside them (for residuals), the controls and reports of the
// solver, and the work vectors of the solve and its refinement.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace novek {

struct FactoredSystem {
  int32_t N = 0;
  bool USE48 = true;

  // The store: values, row numbers and column numbers with their lengths.
  float* EQCOEF = nullptr;
  int32_t* EQROW = nullptr;
  int32_t* EQCOL = nullptr;
  int32_t MMNZ = 0, MMNZ1 = 0, MMNZ48 = 0;
  int32_t* IKEEP1 = nullptr;  // KEEP of MA48, IKEEP of MA28
  int32_t DKEEP1 = 0;
  int32_t* IWW = nullptr;     // integer work of the solver

  // MA48 controls and reports.
  std::array<float, 5> CNTL{};
  std::array<int32_t, 9> ICNTL{};
  std::array<int32_t, 12> INFO{};
  std::array<float, 3> ERROR{};

  // MA28: the unfactorised entries (values and columns from LHSCST, rows
  // from LHSRST, NZ of them); LICN and LIRN the lengths left to the factors.
  int32_t LHSCST = 1, LHSRST = 1, NZ = 0;

  // Work vectors of N entries (SIMRW may be longer).
  float* SIMRW = nullptr;
  int32_t DSIMRW = 0;
  float* ITREFY = nullptr;   // candidate solution
  float* ITREFR = nullptr;   // residual, then correction
  float* ITRFAR = nullptr;   // row sums and the right-hand side handed to MA48C
  double* ITRFDR = nullptr;  // double-precision row sums

  // The position of equation row i in the entries' numbering.
  int32_t position(int32_t i) const { return USE48 ? IKEEP1[i - 1] : i; }

  int32_t LICN() const { return LHSCST - 1; }
  int32_t LIRN() const { return LHSRST - 1; }
};

// Calls F(position, column, value) for every unfactorised entry of the
// left-hand side: for MA48 from its permuted storage, the position being
// the row's permuted position (equation row i stands at KEEP(i)); for MA28
// from the kept copy, the position being the equation row itself. Columns
// are those of the unpermuted left-hand side.
template <class F>
void for_each_entry(const FactoredSystem& S, F&& f) {
  const int32_t n = S.N;
  if (S.USE48) {
    const int32_t* keep = S.IKEEP1;
    for (int32_t j = 1; j <= n; ++j) {
      const int32_t col = keep[n + j - 1];
      auto run = [&](int32_t a, int32_t b) {
        for (int32_t p = a; p < b; ++p) f(S.EQROW[p - 1], col, S.EQCOEF[p - 1]);
      };
      run(keep[4 * n + j - 1], keep[4 * n + j]);
      run(keep[5 * n + j], keep[5 * n + j + 1]);
    }
    return;
  }
  for (int32_t k = 0; k < S.NZ; ++k) {
    f(S.EQROW[S.LHSRST - 1 + k], S.EQCOL[S.LHSCST - 1 + k], S.EQCOEF[S.LHSCST - 1 + k]);
  }
}

}  // namespace novek
