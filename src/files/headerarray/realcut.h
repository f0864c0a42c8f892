// The cut of a real array section into pieces (shared by the writer and the
// readers of real arrays) and the moves of a piece's values between an
// array of seven extents and a record.
#pragma once

#include <cstdint>
#include <span>

#include "files/headerarray/habytes.h"
#include "files/headerarray/realarrays.h"

namespace novek::ha {

struct PiecePlan {
  int64_t total = 0;   // values in the section
  int kdim = 7;        // leading dimensions kept whole in every piece
  int64_t inner = 1;   // product of the first kdim sizes
  int64_t run = 1;     // indices of the cut dimension per piece
  int64_t pieces = 0;  // number of pieces
};

// The cut for at most k values per piece; false for negative sizes or a
// section too large to count.
bool plan_pieces(const Ext7& n, int64_t k, PiecePlan& plan);

// Walks the pieces of a plan in file order; lo and hi are the index ranges
// of the current piece (relative to the section, 1-based).
class PieceWalk {
 public:
  PieceWalk(const PiecePlan& plan, const Ext7& n) : plan_(plan), n_(n) {}
  void first();
  bool next();
  Ext7 lo{}, hi{};

 private:
  PiecePlan plan_;
  Ext7 n_;
};

// Visits the elements of the box lo..hi of the section at s (indices
// relative to the section, 1-based) of an array of extents d, in
// column-major order, one contiguous run at a time: f(offset of the run's
// first element in the array, run length). Leading dimensions that the box
// covers whole in the array join the run.
template <typename F>
void for_box_runs(const Ext7& d, const Ext7& s, const Ext7& lo, const Ext7& hi, F f) {
  for (size_t i = 0; i < 7; ++i)
    if (hi[i] < lo[i]) return;
  int64_t stride[7];
  stride[0] = 1;
  for (size_t i = 1; i < 7; ++i) stride[i] = stride[i - 1] * d[i - 1];
  size_t m = 1;
  int64_t len = static_cast<int64_t>(hi[0]) - lo[0] + 1;
  while (m < 7) {
    size_t j = m - 1;
    bool whole = static_cast<int64_t>(s[j]) + lo[j] - 1 == 1 && static_cast<int64_t>(hi[j]) - lo[j] + 1 == d[j];
    if (!whole) break;
    len *= static_cast<int64_t>(hi[m]) - lo[m] + 1;
    ++m;
  }
  Ext7 at = lo;
  for (;;) {
    int64_t off = 0;
    for (size_t i = 0; i < 7; ++i) off += (static_cast<int64_t>(s[i]) + at[i] - 2) * stride[i];
    f(off, len);
    size_t i = m;
    for (; i < 7; ++i) {
      if (at[i] < hi[i]) {
        ++at[i];
        break;
      }
      at[i] = lo[i];
    }
    if (i == 7) return;
  }
}

// Number of values of the box lo..hi (each hi >= lo - 1).
int64_t box_count(const Ext7& lo, const Ext7& hi);

// Appends the values of the box (section-relative indices) of the section
// at s of array a (extents d) to out, in column-major order.
void gather_box(std::span<const float> a, const Ext7& d, const Ext7& s, const Ext7& lo, const Ext7& hi,
                RecBuf& out);
// Stores the next values of in into the box; false when in holds too few.
bool scatter_box(RecView& in, std::span<float> a, const Ext7& d, const Ext7& s, const Ext7& lo, const Ext7& hi);

// The section s..s+n-1 lies inside extents d, and d fits in size values.
bool section_inside(size_t size, const Ext7& d, const Ext7& s, const Ext7& n);

}  // namespace novek::ha
