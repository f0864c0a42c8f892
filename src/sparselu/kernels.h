// Inner loops of the sparse analysis, with a 16-lane
// form for processors that have 512-bit vectors and a plain form for the
// others. Both forms do the same single-precision operations on the same
// operands in the same order for every entry, so their results are the
// same bit for bit; which one runs is chosen once, at the first call.
#pragma once

#include <cstdint>

namespace novek::sparse {

// Whether the 16-lane forms are in use. `useWideKernels(false)` forces the
// plain forms (tests compare the two); `useWideKernels(true)` restores the
// choice by the processor.
bool wideKernels();
void useWideKernels(bool on);

// Whether the analysis keeps row tables of long columns (on unless turned
// off; tests compare the two ways, which give the same results).
bool columnTables();
void useColumnTables(bool on);

// Offset of the first of the n values equal to x; n if none.
int32_t firstEqual(const int32_t* v, int32_t n, int32_t x);

// Update of one column by the pivot column, without marking: for each of
// the cnt entries (rows[t], vals[t]) in storage order whose row is marked
// positive (marks[row - 1] = the row's offset in the pivot column),
// vals[t] = vals[t] + mult * pcol[mark]. Stops once `nother` rows have been
// met. Returns the number met; their rows go to met[0..] in storage order
// (met has room for nother + 16). Marks are only read.
int32_t updateMarked(const int32_t* rows, float* vals, int32_t cnt, const int32_t* marks,
                     const float* pcol, float mult, int32_t nother, int32_t* met);

// Updates of nrows entries of w by `count` columns one after the other:
// for t = 0 to count - 1 in turn, w[rows[i]] = w[rows[i]] - mu[t] *
// panel[t * ld + i] for every i (the rows distinct). Each entry gets one
// multiply and one subtraction per column, in column order, in both forms.
void panelUpdate(float* w, const int32_t* rows, int32_t nrows, const float* panel, int64_t ld,
                 const float* mu, int32_t count);

}  // namespace novek::sparse
