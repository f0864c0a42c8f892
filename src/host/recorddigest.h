// A 64-bit digest of a sequence of binary records: the data of each record,
// then its length, folded in eight bytes at a time. Every step of the fold
// is one-to-one in the running value, so a change of any one byte, or of
// any one run of eight bytes, always gives another digest; other changes
// give the same digest by chance only (about one in 2^64). It tells a
// damaged file from a whole one; it is no protection against someone who
// rewrites the digest on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace novek::host {

class RecordDigest {
 public:
  // More data of the record in hand.
  void add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0 && fill_ > 0 && fill_ < 8) {
      pending_[fill_++] = *p++;
      --size;
    }
    if (fill_ == 8) {
      fold(word(pending_));
      fill_ = 0;
    }
    while (size >= 8) {
      fold(word(p));
      p += 8;
      size -= 8;
    }
    while (size > 0) {
      pending_[fill_++] = *p++;
      --size;
    }
  }
  // The record in hand ends with LENGTH data bytes.
  void end_record(int64_t length) {
    if (fill_ > 0) {
      unsigned char last[8] = {};
      std::memcpy(last, pending_, fill_);
      fold(word(last) ^ (static_cast<uint64_t>(fill_) << 59));
      fill_ = 0;
    }
    fold(static_cast<uint64_t>(length) ^ 0xA5A5A5A5A5A5A5A5ull);
    ++records_;
  }
  uint64_t value() const { return h_ ^ (records_ * 0x94D049BB133111EBull); }
  int64_t records() const { return static_cast<int64_t>(records_); }

 private:
  static uint64_t word(const unsigned char* p) {
    uint64_t w = 0;
    for (int i = 7; i >= 0; --i) w = (w << 8) | p[i];
    return w;
  }
  void fold(uint64_t w) {
    h_ ^= w;
    h_ *= 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  uint64_t h_ = 0x6A09E667F3BCC908ull;
  uint64_t records_ = 0;
  unsigned char pending_[8] = {};
  size_t fill_ = 0;
};

}  // namespace novek::host
