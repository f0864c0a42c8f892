// One-based views of caller-owned arrays. The sparse routines keep every
// stored index and position counting from 1 (they are saved with the
// factors), so the code reads them through these views rather than
// shifting every subscript by hand.
#pragma once

#include <cstdint>

namespace novek::sparse {

template <typename T>
struct V1 {
  T* p = nullptr;  // points at element 1
  V1() = default;
  explicit V1(T* first) : p(first) {}
  T& operator()(int64_t i) const { return p[i - 1]; }
  // A view whose element 1 is this view's element i.
  V1 at(int64_t i) const { return V1(p + (i - 1)); }
  // Address of element i, for handing a section to another routine.
  T* ptr(int64_t i) const { return p + (i - 1); }
};

template <typename T>
inline V1<T> v1(T* first) { return V1<T>(first); }

}  // namespace novek::sparse
