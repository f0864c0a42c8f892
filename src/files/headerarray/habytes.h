// Building and taking apart the data bytes of one binary record: 32-bit
// little-endian integers, 32-bit IEEE reals and blank-padded texts, back
// to back. A read past the end of the record marks the view short, which
// the callers report as a read error (the record is shorter than the items
// asked for).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace novek::ha {

using Bytes = std::vector<unsigned char>;

// Appends items to a record being built.
class RecBuf {
 public:
  RecBuf() = default;
  explicit RecBuf(size_t reserve) { b_.reserve(reserve); }

  void i32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    unsigned char c[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                          static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    b_.insert(b_.end(), c, c + 4);
  }
  void f32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    i32(static_cast<int32_t>(u));
  }
  // The text cut or blank-padded to exactly width characters.
  void text(const std::string& s, size_t width) {
    size_t n = s.size() < width ? s.size() : width;
    b_.insert(b_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    b_.insert(b_.end(), width - n, static_cast<unsigned char>(' '));
  }
  void text(const std::string& s) { text(s, s.size()); }
  // n reals from p, stored as 32-bit IEEE little-endian values.
  void f32s(const float* p, size_t n);
  void i32s(const int32_t* p, size_t n);

  const Bytes& bytes() const { return b_; }
  Bytes& bytes() { return b_; }
  size_t size() const { return b_.size(); }

 private:
  Bytes b_;
};

// Takes items from the data bytes of a record read.
class RecView {
 public:
  RecView(const unsigned char* p, size_t n) : p_(p), n_(n) {}
  explicit RecView(const Bytes& b) : p_(b.data()), n_(b.size()) {}

  bool short_read() const { return short_; }
  size_t left() const { return pos_ < n_ ? n_ - pos_ : 0; }
  size_t pos() const { return pos_; }

  int32_t i32() {
    if (!need(4)) return 0;
    uint32_t u = static_cast<uint32_t>(p_[pos_]) | (static_cast<uint32_t>(p_[pos_ + 1]) << 8) |
                 (static_cast<uint32_t>(p_[pos_ + 2]) << 16) |
                 (static_cast<uint32_t>(p_[pos_ + 3]) << 24);
    pos_ += 4;
    return static_cast<int32_t>(u);
  }
  // A 4-byte true/false flag: true when its lowest-addressed byte is not 0.
  bool flag() {
    if (!need(4)) return false;
    bool v = p_[pos_] != 0;
    pos_ += 4;
    return v;
  }
  float f32() {
    uint32_t u = static_cast<uint32_t>(i32());
    float v;
    std::memcpy(&v, &u, 4);
    return v;
  }
  std::string text(size_t width) {
    if (!need(width)) return std::string(width, ' ');
    std::string s(reinterpret_cast<const char*>(p_ + pos_), width);
    pos_ += width;
    return s;
  }
  // n reals into out; false (and short) when the record holds fewer.
  bool f32s(float* out, size_t n);
  bool i32s(int32_t* out, size_t n);

 private:
  // n four-byte words into out.
  bool words(void* out, size_t n);
  bool need(size_t k) {
    if (short_ || k > n_ - pos_ || pos_ > n_) {
      short_ = true;
      return false;
    }
    return true;
  }
  const unsigned char* p_;
  size_t n_;
  size_t pos_ = 0;
  bool short_ = false;
};

}  // namespace novek::ha
