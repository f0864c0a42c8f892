// Records of the Solution file as bytes, assembled in the tests from the
// file format: a 4-character tag, integers or a text after four blanks, and
// a data record holding a whole integer, real or character array.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace novek::mstest {

using Bytes = std::vector<unsigned char>;

inline Bytes tag(const std::string& t) { return fixture::Rec().t(t, 4).b; }
inline Bytes ints(std::initializer_list<int32_t> v) {
  fixture::Rec r;
  r.t("    ", 4);
  for (int32_t x : v) r.i(x);
  return r.b;
}
inline Bytes text(const std::string& s, size_t n) { return fixture::Rec().t("    ", 4).t(s, n).b; }
inline int32_t bits_of(float x) {
  int32_t b;
  std::memcpy(&b, &x, 4);
  return b;
}
// The data record's head: one record, the number of values twice.
inline fixture::Rec data_head(size_t n) {
  fixture::Rec r;
  r.t("    ", 4).i(1).i(static_cast<int32_t>(n)).i(static_cast<int32_t>(n));
  return r;
}
inline Bytes idata(const std::vector<int32_t>& v) {
  fixture::Rec r = data_head(v.size());
  for (int32_t x : v) r.i(x);
  return r.b;
}
inline Bytes rdata(const std::vector<float>& v) {
  fixture::Rec r = data_head(v.size());
  for (float x : v) r.i(bits_of(x));
  return r.b;
}
inline Bytes cdata(const std::vector<std::string>& v, size_t len) {
  fixture::Rec r = data_head(v.size());
  for (const std::string& x : v) r.t(x, len);
  return r.b;
}

}  // namespace novek::mstest
