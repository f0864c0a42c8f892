// Shared set-up of the closure and shock tests: a run started with output
// to the terminal only, a fresh unit pool, binary files opened on units,
// and the framing of binary records written out by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/tempdir.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/runctl.h"
#include "runctl/support.h"

namespace novek::cstest {

inline void start_run() {
  testing_support::start_terminal_only();
  std::string e;
  int32_t unit = 0;
  WQUNIT("begin", unit, e);
}

// A new unit with the file opened (STATUS "old" or "new", binary or text).
inline int32_t open_file(const std::string& name, const std::string& status, bool binary = true) {
  std::string e;
  int32_t unit = 0, opened = 0, reclout = 0;
  WQUNIT("new", unit, e);
  OPSEQ2(unit, name, status, binary ? "unformatted" : "formatted", 0, reclout, opened, 1, e);
  EXPECT_EQ(opened, 1) << name;
  return unit;
}

inline void close_file(int32_t unit) {
  host::close_unit(unit, true);
  std::string e;
  WQUNIT("end", unit, e);
}

// Bytes of one record as this program's binary files frame it: a prefix
// of n bytes holding (L << 2) | (n - 1) low byte first, the data, and a
// trailer of m bytes holding ((L + n) << 2) | (m - 1) high byte first, m
// as small as the value allows and n too, except for the data records of
// arrays, whose writers reserve a prefix of 4 bytes (RESERVED).
inline void frame(std::vector<unsigned char>& out, const std::vector<unsigned char>& data, bool reserved = false) {
  auto width = [](uint64_t v, int& k) {
    for (k = 1; k < 4; ++k)
      if (((v << 2) | static_cast<uint64_t>(k - 1)) < (1ull << (8 * k))) break;
  };
  const uint64_t L = data.size();
  int n = 1, m = 1;
  width(L, n);
  if (reserved) n = 4;
  const uint64_t pre = (L << 2) | static_cast<uint64_t>(n - 1);
  for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(pre >> (8 * i)));
  out.insert(out.end(), data.begin(), data.end());
  width(L + static_cast<uint64_t>(n), m);
  const uint64_t tr = ((L + static_cast<uint64_t>(n)) << 2) | static_cast<uint64_t>(m - 1);
  for (int i = m - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(tr >> (8 * i)));
}

// Builder of one record's data.
struct Rec {
  std::vector<unsigned char> b;
  Rec& text(const std::string& s, size_t n) {
    for (size_t i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(i < s.size() ? s[i] : ' '));
    return *this;
  }
  Rec& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Rec& f32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return i32(static_cast<int32_t>(u));
  }
};

// A keyed 1-D integer array in one data record.
inline std::vector<unsigned char> int_array(const std::vector<int32_t>& v) {
  Rec r;
  r.text("    ", 4).i32(1).i32(static_cast<int32_t>(v.size())).i32(static_cast<int32_t>(v.size()));
  for (int32_t x : v) r.i32(x);
  return r.b;
}

inline std::string trimmed(const std::string& e) { return std::string(trim_right(e)); }

}  // namespace novek::cstest

namespace novek::cstest {
// Index of the first byte that differs (the shorter length when one is a
// prefix of the other; -1 when equal), for readable failures.
inline long first_difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}
}  // namespace novek::cstest
