// The loop range 1 .. n over the elements of a set, with n read once when
// the loop starts; a size of 0 or less gives no element.
#pragma once

#include <cstdint>

namespace novek::gen {

struct IndexRange {
  int32_t n;
  struct It {
    int32_t i;
    int32_t operator*() const { return i; }
    It& operator++() {
      ++i;
      return *this;
    }
    bool operator!=(const It& o) const { return i != o.i; }
  };
  It begin() const { return {1}; }
  It end() const { return {n < 0 ? 1 : n + 1}; }
};

}  // namespace novek::gen
