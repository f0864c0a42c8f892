// Inner loops of the sparse analysis, with a 16-lane
// form for processors that have 512-bit vectors, for some of them an 8-lane
// form for processors that have 256-bit ones, and a plain form for the
// others. All forms do the same single-precision operations on the same
// operands in the same order for every entry, so their results are the
// same bit for bit; which one runs is chosen once, at the first call.
#pragma once

#include <cstdint>

namespace novek::sparse {

// Whether the 16-lane forms are in use, and whether the 16- or 8-lane ones
// are. `useWideKernels(false)` forces the plain forms (tests compare them);
// `useWideKernels(true)` restores the choice by the processor.
bool wideKernels();
bool vectorKernels();
void useWideKernels(bool on);

// Whether the analysis keeps row tables of long columns (on unless turned
// off; tests compare the two ways, which give the same results).
bool columnTables();
void useColumnTables(bool on);
// The most row tables of long columns the analysis keeps at once; 0 (the
// default) as many as its room for them holds. Tests lower it so that
// columns take the tables over from shorter ones.
int32_t columnTablesMost();
void limitColumnTables(int32_t most);

// Offset of the first of the n values equal to x; n if none.
int32_t firstEqual(const int32_t* v, int32_t n, int32_t x);

// Update of one column by the pivot column, without marking: for each of
// the cnt entries (rows[t], vals[t]) in storage order whose row is marked
// positive (marks[row - 1] = the row's offset in the pivot column),
// vals[t] = vals[t] + mult * byRow[row - 1], byRow holding the pivot
// column's value in each of its rows (read only where marked). Stops once
// `nother` rows have been met. Returns the number met; their marks go to
// met[0..] in storage order (met has room for nother + 16). Marks are only
// read. markedRows[0..nother) are the rows marked positive (no others are),
// in any order: a form may compare the rows with them instead of reading
// every row's mark.
int32_t updateMarked(const int32_t* rows, float* vals, int32_t cnt, const int32_t* marks,
                     const float* byRow, float mult, int32_t nother, int32_t* met,
                     const int32_t* markedRows);

// Updates of nrows entries of w by `count` columns one after the other:
// for t = 0 to count - 1 in turn, w[rows[i]] = w[rows[i]] - mu[t] *
// panel[t * ld + i] for every i (the rows distinct). Each entry gets one
// multiply and one subtraction per column, in column order, in both forms.
void panelUpdate(float* w, const int32_t* rows, int32_t nrows, const float* panel, int64_t ld,
                 const float* mu, int32_t count);

// The columns 0 to count - 1 of a run through a triangle, y[0..n) holding
// the pivot rows of column 0 and of every column after it, rows[t][j] and
// has[t][j] the value of column t in the pivot row y[t + 1 + j] and whether
// it is an entry: for t = 0 to count - 1 in turn, mu[t] = y[t] * recip[t],
// y[t] = 0, and y[t + 1 + j] = y[t + 1 + j] - mu[t] * rows[t][j] for every
// j < n - t - 1 (one multiply, then one subtraction), only where has[t][j]
// when mu[t] is not finite. Each y[i] gets its updates in column order in
// both forms.
void triangleRun(float* y, int32_t n, const float* const* rows, const uint8_t* const* has,
                 const float* recip, float* mu, int32_t count);

// Density of the active submatrix from which the analysis keeps a dense
// copy of its values (above 1: never). Tests lower it to run the dense form
// on small matrices; `useDenseActiveFrom(-1)` restores the default.
float denseActiveDensity();
void useDenseActiveFrom(float density);

// Rank-one updates of a dense array held by rows (leading dimension ld, a
// multiple of 16), applied in turn: for each row r of rows[0..nr) and each
// update u < nupd in order whose row mask holds r (bit r % 64 of word
// rowMasks[u * rowWords + r / 64]), every column c < ncols in its column
// mask (colMasks[u * colWords + c / 64]) gets
// d[r * ld + c] = d[r * ld + c] + mult[u * ld + c] * pv[u * lpv + r]: one
// single-precision multiply, then one add. Other entries are left as they
// are.
void rankOneUpdates(float* d, int64_t ld, int32_t ncols, int32_t nupd, const uint64_t* rowMasks,
                    int32_t rowWords, const float* pv, int64_t lpv, const uint64_t* colMasks,
                    int32_t colWords, const float* mult, const int32_t* rows, int32_t nr);

// Number of bits set in want[w] but not in have[w] over `words` words.
int32_t countMissing(const uint64_t* want, const uint64_t* have, int32_t words);

}  // namespace novek::sparse

namespace novek::sparse {

// The lists of a storage area that a compression moves: for each j < n
// (in increasing order) with start[j] > 0 and count[j] != 0, key[m] =
// (start[j] << 32) | j and len[m] = count[j]. Returns m. key and len have
// room for n + 8 entries.
int64_t gatherLists(const int32_t* start, const int32_t* count, int32_t n, int64_t* key,
                    int64_t* len);

// The offsets k = 1 to n, in increasing order, whose stamp[k] is not s,
// written to out (room for n + 16); returns their number.
int32_t unstamped(const int32_t* stamp, int32_t n, int32_t s, int32_t* out);

// The largest magnitude among v[0..n), n >= 1, taken as a search from the
// first value that moves on only to a strictly larger magnitude: |v[0]| if
// that is not a number, and values that are not numbers later on are passed
// by.
float largestMagnitude(const float* v, int32_t n);

}  // namespace novek::sparse
