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
