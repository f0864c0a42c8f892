/*
 * Bulk copies of 32-bit values between memory and a record's bytes, done in one block because host
 * and record share a byte order.
 */
#include "files/headerarray/habytes.h"

#include <bit>

namespace novek::ha {

static_assert(std::endian::native == std::endian::little,
              "records hold little-endian values; this build copies them directly");

void RecBuf::f32s(const float* p, size_t n) {
  const unsigned char* c = reinterpret_cast<const unsigned char*>(p);
  if (n > 0) b_.insert(b_.end(), c, c + 4 * n);
}

void RecBuf::i32s(const int32_t* p, size_t n) {
  size_t at = b_.size();
  b_.resize(at + 4 * n);
  if (n > 0) std::memcpy(b_.data() + at, p, 4 * n);
}

bool RecView::words(void* out, size_t n) {
  // Dividing first keeps 4 * n from wrapping around for a huge n; need() then makes the exact
  // test.
  if (n > left() / 4 + 1 || !need(4 * n)) {
    short_ = true;
    return false;
  }
  if (n > 0) std::memcpy(out, p_ + pos_, 4 * n);
  pos_ += 4 * n;
  return true;
}

bool RecView::f32s(float* out, size_t n) { return words(out, n); }

bool RecView::i32s(int32_t* out, size_t n) { return words(out, n); }

}  // namespace novek::ha
