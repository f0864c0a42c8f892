/*
 * Copies a section between two arrays of the same declared extents, with one template serving
 * integer and real elements. The whole-array forms reach it with first indices of 1 and counts
 * equal to the extents, the one-dimensional form by way of the seven-extent one. Errors come back
 * in ERRMES, and the whole-array forms then call PERET with their own names.
 */
#include "modules/arraycopy.h"

#include <cstring>
#include <limits>
#include <string_view>

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

namespace {

// Saturates where a plain cast could wrap: L = 2147483647 with M = 2 ends at 2147483648, which as
// a wrapped negative number would pass the test against D.
int32_t clamp32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The 21 tests and the copy of a section assignment, for either element type.
template <class T>
void section_copy(std::string_view name, const Ext7& D, const T* source, T* target,
                  const Ext7& L, const Ext7& M, std::string& ERRMES) {
  char code[] = "E 1 110";
  // Characters 4 and 5 of the code hold the test group and the dimension: group '3' with dim 6
  // gives "E 1 370".
  auto fails = [&](int32_t a, int32_t b, char group, int dim) {
    code[4] = group;
    code[5] = static_cast<char>('1' + dim);
    TSTLEI(a, b, code, ERRMES);
    if (!is_error(ERRMES)) return false;
    PERETM(name, ERRMES);
    return true;
  };
  // When every test passes and no error came in, the 21 checks would do
  // nothing: go straight to the copy. Otherwise make them one by one.
  bool pass = !is_error(ERRMES);
  for (int i = 0; i < 7 && pass; ++i) {
    pass = L[i] >= 1 && M[i] >= 0 && static_cast<int64_t>(L[i]) + M[i] - 1 <= D[i];
  }
  // The tests go group by group, so a bad first index in dimension 7 is reported before a bad
  // count in dimension 1.
  if (!pass) {
    for (int i = 0; i < 7; ++i) {
      if (fails(1, L[i], '1', i)) return;
    }
    for (int i = 0; i < 7; ++i) {
      if (fails(0, M[i], '2', i)) return;
    }
    for (int i = 0; i < 7; ++i) {
      int64_t last = static_cast<int64_t>(L[i]) + M[i] - 1;
      if (fails(clamp32(last), D[i], '3', i)) return;
    }
  }
  // The copy loop below moves a run before it tests for the end, so an empty section must leave
  // here.
  for (int i = 0; i < 7; ++i) {
    if (M[i] == 0) return;
  }
  // Every test passed and no count is 0, so every extent is at least 1.
  int64_t stride[7];
  stride[0] = 1;
  // Extents 4, 3, 2 give strides 1, 4, 12.
  for (int i = 1; i < 7; ++i) stride[i] = stride[i - 1] * D[i - 1];
  const size_t run = static_cast<size_t>(M[0]) * sizeof(T);
  int64_t idx[7];
  for (int i = 1; i < 7; ++i) idx[i] = L[i];
  // Each pass copies one contiguous run along the first index, then steps the other indices like
  // an odometer: one that is through returns to its L and carries into the next.
  while (true) {
    int64_t off = L[0] - 1;
    for (int i = 1; i < 7; ++i) off += (idx[i] - 1) * stride[i];
    std::memcpy(target + off, source + off, run);
    int k = 1;
    while (k < 7) {
      if (++idx[k] < static_cast<int64_t>(L[k]) + M[k]) break;
      idx[k] = L[k];
      ++k;
    }
    if (k == 7) return;
  }
}

Ext7 ones() { return {1, 1, 1, 1, 1, 1, 1}; }

}  // namespace

void WQEQAI(const Ext7& D, const int32_t* source, int32_t* target, const Ext7& L, const Ext7& M,
            std::string& ERRMES) {
  section_copy("WQEQAI", D, source, target, L, M, ERRMES);
}

void WQEQAR_SECTION(const Ext7& D, const float* source, float* target, const Ext7& L,
                    const Ext7& M, std::string& ERRMES) {
  section_copy("WQEQAR", D, source, target, L, M, ERRMES);
}

// N is both extent and count: 0 copies nothing, and a negative value fails the count test.
void WQEQR7(const Ext7& N, const float* source, float* target, std::string& ERRMES) {
  WQEQAR_SECTION(N, source, target, ones(), N, ERRMES);
  if (is_error(ERRMES)) PERET("WQEQR7");
}

void WQEQI7(const Ext7& N, const int32_t* source, int32_t* target, std::string& ERRMES) {
  WQEQAI(N, source, target, ones(), N, ERRMES);
  if (is_error(ERRMES)) PERET("WQEQI7");
}

void WQEQR1(int32_t N, const float* source, float* target, std::string& ERRMES) {
  WQEQR7({N, 1, 1, 1, 1, 1, 1}, source, target, ERRMES);
  if (is_error(ERRMES)) PERET("WQEQR1");
}

}  // namespace novek
