/*
 * Checks seven-extent blocks against their storage before touching them, then fills or copies
 * them, and compares and prints data sizes. WQCVAR and WQEQAR both pass through block_ok first,
 * because for_block does no bounds checks and turns starts, extents and declared sizes straight
 * into flat offsets. WQCHMD compares sizes without touching array data and uses WQCXSZ to build
 * the two texts of its mismatch message.
 */
#include "runctl/arrays.h"

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

// The checks of a block; false after the error (check code and trace).
bool block_ok(std::string_view routine, const Extents7& D, std::size_t size, const Extents7& N, const Extents7& S,
              std::string& ERRMES) {
  // Rows are the three checks (extent, start, last index) and columns the dimensions, so a start
  // S[2] below 1 passes code E 1 230.
  static const char* const kCodes[3][7] = {
      {"E 1 110", "E 1 120", "E 1 130", "E 1 140", "E 1 150", "E 1 160", "E 1 170"},
      {"E 1 210", "E 1 220", "E 1 230", "E 1 240", "E 1 250", "E 1 260", "E 1 270"},
      {"E 1 310", "E 1 320", "E 1 330", "E 1 340", "E 1 350", "E 1 360", "E 1 370"}};
  for (int k = 0; k < 7 && !is_error(ERRMES); ++k) TSTLEI(1, N[k], kCodes[0][k], ERRMES);
  for (int k = 0; k < 7 && !is_error(ERRMES); ++k) TSTLEI(1, S[k], kCodes[1][k], ERRMES);
  for (int k = 0; k < 7 && !is_error(ERRMES); ++k) {
    // The last index used is S + N - 1: start 3 with extent 4 reaches 6 and needs a declared
    // extent of at least 6. The sum is taken in 64 bits so that large values cannot wrap to a
    // negative number and pass.
    const int64_t end = static_cast<int64_t>(S[k]) + N[k] - 1;
    TSTLEI(static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX)), D[k], kCodes[2][k], ERRMES);
  }
  if (!is_error(ERRMES)) {
    // The storage must hold the declared extents.
    int64_t total = 1;
    for (int k = 0; k < 7; ++k) total *= D[k];
    // A block can fit its declared extents while the span behind them is still too short, so the
    // element count is tested as well.
    if (static_cast<int64_t>(size) < total) {
      ERRMES = "E-Array smaller than its declared extents";
      WQPGER(0);
      PERETM(routine, ERRMES);
      return false;
    }
  }
  if (is_error(ERRMES)) {
    PERET(routine);
    return false;
  }
  return true;
}

// Calls f(offset) for every element of the block, the first index fastest.
template <class F>
void for_block(const Extents7& D, const Extents7& N, const Extents7& S, F f) {
  // With declared extents 4x3x2 the strides are 1, 4 and 12, so element (2,3,1) lies at offset 1 +
  // 2*4 + 0 = 9.
  int64_t stride[7];
  stride[0] = 1;
  for (int k = 1; k < 7; ++k) stride[k] = stride[k - 1] * D[k - 1];
  for (int32_t i7 = 0; i7 < N[6]; ++i7)
    for (int32_t i6 = 0; i6 < N[5]; ++i6)
      for (int32_t i5 = 0; i5 < N[4]; ++i5)
        for (int32_t i4 = 0; i4 < N[3]; ++i4)
          for (int32_t i3 = 0; i3 < N[2]; ++i3)
            for (int32_t i2 = 0; i2 < N[1]; ++i2) {
              const int64_t base = (S[6] - 1 + i7) * stride[6] + (S[5] - 1 + i6) * stride[5] +
                                   (S[4] - 1 + i5) * stride[4] + (S[3] - 1 + i4) * stride[3] +
                                   (S[2] - 1 + i3) * stride[2] + (S[1] - 1 + i2) * stride[1] + (S[0] - 1);
              for (int32_t i1 = 0; i1 < N[0]; ++i1) f(static_cast<std::size_t>(base + i1));
            }
}

}  // namespace

void WQCVAR(const Extents7& D, std::span<float> ARRAY, float VALUE, const Extents7& N, const Extents7& S,
            std::string& ERRMES) {
  if (!block_ok("WQCVAR", D, ARRAY.size(), N, S, ERRMES)) return;
  for_block(D, N, S, [&](std::size_t o) { ARRAY[o] = VALUE; });
}

void WQEQAR(const Extents7& D, std::span<const float> SOURCE, std::span<float> TARGET, const Extents7& N,
            const Extents7& S, std::string& ERRMES) {
  // One check covers both arrays because the shorter span has to hold all the declared extents.
  if (!block_ok("WQEQAR", D, std::min(SOURCE.size(), TARGET.size()), N, S, ERRMES)) return;
  for_block(D, N, S, [&](std::size_t o) { TARGET[o] = SOURCE[o]; });
}

void WQCHMD(const Extents7& EXPSIZ, int32_t NFND, const Extents7& FNDSIZ, int32_t& MATCH, int32_t& EXACT,
            std::string& ERRMES) {
  // A count outside 0..7 is taken as "find the number of dimensions".
  int32_t nf = NFND;
  if (nf < 0 || nf > 7) {
    nf = 0;
    for (int k = 0; k < 7; ++k)
      if (FNDSIZ[k] != 1) nf = k + 1;
  }
  EXACT = 1;
  // Exact means equal extent by extent, with every expected extent past the found ones equal to 1.
  for (int k = 0; k < 7; ++k)
    if ((k < nf && FNDSIZ[k] != EXPSIZ[k]) || (k >= nf && EXPSIZ[k] != 1)) EXACT = 0;
  if (EXACT != 0) {
    MATCH = 1;
    return;
  }
  // For MATCH the extents above 1 are squeezed together and compared in order: expected 4x1x3
  // against found 4x3 gives 4,3 on both sides, so MATCH is 1 while EXACT stays 0.
  Extents7 e{}, f{};
  int32_t ne = 0, nfound = 0;
  for (int k = 0; k < 7; ++k)
    if (EXPSIZ[k] > 1) e[ne++] = EXPSIZ[k];
  for (int k = 0; k < nf; ++k)
    if (FNDSIZ[k] > 1) f[nfound++] = FNDSIZ[k];
  MATCH = ne == nfound ? 1 : 0;
  for (int k = 0; k < ne && MATCH != 0; ++k)
    if (e[k] != f[k]) MATCH = 0;
  if (MATCH != 0) return;
  std::string etext, ftext;
  int32_t elen = 0, flen = 0;
  WQCXSZ(ne, e, etext, elen, ERRMES);
  if (!is_error(ERRMES)) WQCXSZ(nf, FNDSIZ, ftext, flen, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQCHMD");
    return;
  }
  etext = etext.substr(0, 20);
  ftext = ftext.substr(0, 20);
  WQTOG('t', 0, "\\n Expecting data of size %s but found data of size %s", " on the file.", "\\x", etext, ftext, " ",
        0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) PERET("WQCHMD");
}

void WQCXSZ(int32_t& NDIM, const Extents7& S, std::string& TEXT, int32_t& TXTLEN, std::string& ERRMES) {
  if (NDIM < 0) {
    // The last extent that is not 1 decides: 4x1x2 followed by ones gives 3, and an inner 1 is
    // kept in the text.
    NDIM = 0;
    for (int k = 0; k < 7; ++k)
      if (S[k] == 0 || S[k] > 1) NDIM = k + 1;
  }
  if (NDIM > 7) NDIM = 7;
  if (NDIM == 0) {
    TEXT = "1";
    TXTLEN = 1;
    NDIM = 1;
    return;
  }
  // The text is collected here first, so TEXT and TXTLEN keep their values if a conversion fails.
  std::string out;
  for (int k = 0; k < NDIM; ++k) {
    std::string digits;
    int32_t len = 0;
    WQPITC(S[k], digits, len, ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQCXSZ");
      return;
    }
    if (k > 0) out += 'x';
    out += digits;
  }
  TEXT = out;
  TXTLEN = static_cast<int32_t>(out.size());
}

}  // namespace novek
