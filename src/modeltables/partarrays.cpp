/*
 * Copies values between a packed vector and a chosen part of a column-major array, in either
 * direction. One template serves both element types: it checks capacity, bounds and the action
 * letter, turns each packed index of each dimension into an array offset through that dimension's
 * chain, and copies only after that. A fault therefore leaves by an early return with both arrays
 * untouched. The two public routines fix the element type, the rank and the name used in error
 * reports.
 */
#include "modeltables/partarrays.h"

#include <cstdlib>
#include <limits>
#include <vector>

#include "runctl/errors.h"
#include "runctl/incpar.h"

namespace novek {

namespace {


// Moves values between the packed vector and the part of an array of rank R.
// The mapped array positions of every dimension are found (and checked)
// before any value moves.
template <class T, size_t R>
void transfer(const char* me, char ACT, int64_t CAP, std::string_view DSNAME, std::span<T> DSVECT,
              const std::array<int32_t, R>& N, const std::array<int32_t, R>& BD, std::span<T> A,
              const std::array<int32_t, R>& BS, std::span<const int32_t> SSMP,
              const std::array<int32_t, R>& NSSMAP, std::span<const int32_t> MPSK,
              std::span<const int32_t> SSIOS, std::string& ERRMES) {
  // Size of the part (saturating; a negative count is refused below).
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t need = 1;
  for (size_t d = 0; d < R; ++d) {
    if (N[d] < 0) {
      need = 0;
      break;
    }
    // An empty dimension empties the whole part; later positive counts keep the product at 0, even
    // if it had saturated before.
    if (N[d] == 0) {
      need = 0;
    } else if (need > kMax / N[d]) {
      need = kMax;
    } else {
      need *= N[d];
    }
  }
  if (need > CAP) {
    if (ACT == 'f' && DSNAME != "?") {
      INCPAR(need, CAP, DSNAME, ERRMES);
      if (!ERRMES.empty() && ERRMES[0] == 'E') PERET(me);
      return;
    }
    return internal_error(me, "E-DSVECT problem", ERRMES);
  }
  // CAP is only the capacity the caller states; the copy loop indexes the span itself, so its real
  // size must hold the part too.
  if (need > static_cast<int64_t>(DSVECT.size())) return internal_error(me, "E-DSVECT problem", ERRMES);

  int64_t extent = 1;
  for (size_t d = 0; d < R; ++d) {
    // The sum is widened so that a large first position cannot wrap round and pass. With BS 3 and
    // N 1 the last position is 3, which needs BD of at least 3.
    if (N[d] < 0 || BS[d] < 1 || BD[d] < 1 || int64_t{BS[d]} + N[d] - 1 > BD[d])
      return internal_error(me, "E-BS,N,BD problem", ERRMES);
    extent *= BD[d];
    if (extent > static_cast<int64_t>(A.size())) return internal_error(me, "E-BS,N,BD problem", ERRMES);
  }
  // A dimension either starts at 1 or holds at most one element.
  for (size_t d = 0; d < R; ++d)
    if (BS[d] >= 2 && N[d] >= 2) return internal_error(me, "E-BS,N problem", ERRMES);
  if (ACT != 't' && ACT != 'f') return internal_error(me, "E-ACT problem", ERRMES);

  // Array offset (0-based, times the stride) of every packed index of every
  // dimension, through the dimension's chain.
  std::array<std::vector<int64_t>, R> at;
  int64_t stride = 1;
  size_t chain = 0;
  for (size_t d = 0; d < R; ++d) {
    const size_t len = static_cast<size_t>(std::abs(int64_t{NSSMAP[d]}));
    // The chains passed so far never exceed MPSK, so this unsigned subtraction cannot wrap.
    if (len > MPSK.size() - chain) return internal_error(me, "E-NSSMAP problem", ERRMES);
    at[d].resize(static_cast<size_t>(N[d]));
    for (int32_t i = 1; i <= N[d]; ++i) {
      int64_t j = i;
      for (size_t c = chain; c < chain + len; ++c) {
        const int64_t e = MPSK[c];
        if (NSSMAP[d] > 0) {
          // Positions are 1-based: with e = 4, packed index 2 reads entry 6 of SSMP, and the value
          // found there is the index the next link starts from.
          if (j + e < 1 || j + e > static_cast<int64_t>(SSMP.size()))
            return internal_error(me, "E-SSMP position problem", ERRMES);
          j = SSMP[static_cast<size_t>(j + e - 1)];
        } else {
          if (e < 1 || e > static_cast<int64_t>(SSIOS.size()))
            return internal_error(me, "E-SSIOS position problem", ERRMES);
          j += SSIOS[static_cast<size_t>(e - 1)];
        }
      }
      const int64_t pos = BS[d] + j - 1;
      // The earlier bounds test covered unmapped indices only; a chain can lead anywhere, so its
      // result is tested again.
      if (pos < 1 || pos > BD[d]) return internal_error(me, "E-Mapped position problem", ERRMES);
      at[d][static_cast<size_t>(i - 1)] = (pos - 1) * stride;
    }
    chain += len;
    stride *= BD[d];
  }

  // Packed positions in column-major order: the first dimension innermost.
  std::array<int32_t, R> i{};
  // The indices turn like an odometer: with N = (2,3) they run (0,0), (1,0), (0,1) and so on. An
  // empty part never enters the loop.
  for (int64_t k = 0; k < need; ++k) {
    int64_t p = 0;
    for (size_t d = 0; d < R; ++d) p += at[d][static_cast<size_t>(i[d])];
    // If a map sends two packed indices to one array position, the later packed value stays.
    if (ACT == 't')
      A[static_cast<size_t>(p)] = DSVECT[static_cast<size_t>(k)];
    else
      DSVECT[static_cast<size_t>(k)] = A[static_cast<size_t>(p)];
    for (size_t d = 0; d < R; ++d) {
      if (++i[d] < N[d]) break;
      i[d] = 0;
    }
  }
}

}  // namespace

void KMTRSS(char ACT, int64_t CAP, std::string_view DSNAME, std::span<float> DSVECT,
            const std::array<int32_t, 7>& N, const std::array<int32_t, 7>& BD, std::span<float> A,
            const std::array<int32_t, 7>& BS, std::span<const int32_t> SSMP,
            const std::array<int32_t, 7>& NSSMAP, std::span<const int32_t> MPSK,
            std::span<const int32_t> SSIOS, std::string& ERRMES) {
  transfer<float, 7>("KMTRSS", ACT, CAP, DSNAME, DSVECT, N, BD, A, BS, SSMP, NSSMAP, MPSK, SSIOS,
                     ERRMES);
}

void KMTISS(char ACT, int64_t CAP, std::string_view DSNAME, std::span<int32_t> DSVECT,
            const std::array<int32_t, 2>& N, const std::array<int32_t, 2>& BD,
            std::span<int32_t> A, const std::array<int32_t, 2>& BS,
            std::span<const int32_t> SSMP, const std::array<int32_t, 2>& NSSMAP,
            std::span<const int32_t> MPSK, std::span<const int32_t> SSIOS,
            std::string& ERRMES) {
  transfer<int32_t, 2>("KMTISS", ACT, CAP, DSNAME, DSVECT, N, BD, A, BS, SSMP, NSSMAP, MPSK,
                       SSIOS, ERRMES);
}

}  // namespace novek
