/*
 * Turns indices into positions counted from 1 in flat vectors, and moves the used parts of arrays
 * between a full and a packed vector. Gather and scatter share one walk, which asks KLDFOR for the
 * full position of each element while the packed position just counts up. KMSPDV goes through the
 * variables in order with running offsets, copying a contiguous block directly and handing the
 * others to KMSPD1. A failure is reported through ERRMES and leaves in place what was copied
 * before it.
 */
#include "modules/offsets.h"

#include "modules/report.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

int64_t KLDFOR(int32_t N, const IndexPairs& pairs, std::string& ERRMES) {
  if (N == 0) return 1;
  if (N < 0 || N > 10) {
    WQTO1("\\n Not implemented for N = %i.", " ", N, ERRMES);
    if (is_error(ERRMES)) {
      PERET("KLDFOR");
    } else {
      // An error from writing the message takes precedence; this text is set only when the writing
      // succeeded.
      ERRMES = "E-NOT YET IMPLEMENTED";
      PERETM("KLDFOR", ERRMES);
    }
    return 0;
  }
  int64_t p = 1;
  int64_t stride = 1;
  // Pairs (2, 4) and (3, 5) give 1 + 1 + 4 x 2 = 10. The last extent has no effect on the result,
  // and no index is checked against its extent.
  for (int k = 0; k < N; ++k) {
    p += stride * (static_cast<int64_t>(pairs[2 * k]) - 1);
    stride *= pairs[2 * k + 1];
  }
  return p;
}

void KLVCCL(int32_t N, const IndexPairs& pairs, int64_t& POS, std::string& ERRMES) {
  POS = KLDFOR(N, pairs, ERRMES);
  if (is_error(ERRMES)) PERET("KLVCCL");
}

namespace {

// The walk of KMCMP1 and KMSPD1: for every element of the part, its running
// number in the packed vector and its position in the full layout.
template <bool Gather>
void part_copy(std::string_view routine, const PartCopy& a, const float* src, int64_t srclen,
               int64_t srcoff, float* dst, int64_t dstlen, int64_t dstoff, std::string& ERRMES) {
  // KLDFOR takes up to ten dimensions, but this walk has only seven counters.
  if (a.N > 7) {
    ERRMES = "E-Not implemented";
    PERETM(routine, ERRMES);
    return;
  }
  // Dimensions beyond N keep size 1, so the walk passes through them just once.
  int32_t A[7] = {1, 1, 1, 1, 1, 1, 1};
  int32_t B[7] = {1, 1, 1, 1, 1, 1, 1};
  for (int k = 0; k < a.N; ++k) {
    int64_t li = static_cast<int64_t>(a.LOFF) + k + 1;
    if (li < 1 || li > a.LISTLEN) {
      internal_error(routine, "E-Argument list position out of range", ERRMES);
      return;
    }
    int32_t s = a.LIST[li - 1];
    if (s < 1 || s > a.SZLEN) {
      internal_error(routine, "E-Set number out of range", ERRMES);
      return;
    }
    A[k] = a.PART[s - 1];
    B[k] = a.DECL[s - 1];
  }
  const int64_t fulllen = Gather ? srclen : dstlen;
  const int64_t packlen = Gather ? dstlen : srclen;
  const int64_t foff = Gather ? srcoff : dstoff;
  const int64_t poff = Gather ? dstoff : srcoff;
  // An empty part copies nothing (with N below 0 the first position fails).
  for (int k = 0; k < 7; ++k) {
    if (A[k] < 1) return;
  }
  int64_t count = 0;
  int32_t i[7] = {1, 1, 1, 1, 1, 1, 1};
  while (true) {
    ++count;
    IndexPairs pairs{};
    for (int k = 0; k < 7; ++k) {
      pairs[2 * k] = i[k];
      pairs[2 * k + 1] = B[k];
    }
    for (int k = 7; k < 10; ++k) pairs[2 * k] = pairs[2 * k + 1] = 1;
    int64_t p = KLDFOR(a.N, pairs, ERRMES);
    if (is_error(ERRMES)) {
      PERET(routine);
      return;
    }
    // PART sizes 2, 2 within DECL sizes 3, 2 pair the packed elements 1, 2, 3, 4 with the full
    // positions 1, 2, 4, 5, each counted from its own offset.
    int64_t fp = foff + p;
    int64_t pp = poff + count;
    if (fp < 1 || fp > fulllen || pp < 1 || pp > packlen) {
      internal_error(routine, "E-Position beyond the declared length", ERRMES);
      return;
    }
    if (Gather) {
      dst[pp - 1] = src[fp - 1];
    } else {
      dst[fp - 1] = src[pp - 1];
    }
    int k = 0;
    while (k < 7 && ++i[k] > A[k]) {
      i[k] = 1;
      ++k;
    }
    if (k == 7) return;
  }
}

}  // namespace

void KMCMP1(const PartCopy& a, int64_t FULLLEN, const float* FULL, int64_t FOFF,
            int64_t PACKLEN, float* PACK, int64_t POFF, std::string& ERRMES) {
  part_copy<true>("KMCMP1", a, FULL, FULLLEN, FOFF, PACK, PACKLEN, POFF, ERRMES);
}

void KMSPD1(const PartCopy& a, int64_t PACKLEN, const float* PACK, int64_t POFF,
            int64_t FULLLEN, float* FULL, int64_t FOFF, std::string& ERRMES) {
  part_copy<false>("KMSPD1", a, PACK, PACKLEN, POFF, FULL, FULLLEN, FOFF, ERRMES);
}

void KMSPDV(std::string_view ACTION, int32_t MMNST, int32_t NUMST, const int32_t* SSZ,
            const int32_t* SZUB, int32_t NUMVAR, std::string_view VCST, const int32_t* VNIN,
            int32_t MMVSTN, const int32_t* VSTN, int64_t MBNCOL, const float* PACK,
            int64_t DSMRES, float* FULL, std::string& ERRMES) {
  std::string_view act = trim_right(ACTION);
  if (act != "c" && act != "b") {
    internal_error("KMSPDV", "E-Unexpected ACTION", ERRMES);
    return;
  }
  (void)NUMST;
  if (NUMVAR > static_cast<int64_t>(VCST.size())) {
    internal_error("KMSPDV", "E-Status table too short", ERRMES);
    return;
  }
  // LOFF advances for every variable, FOFF for those that own a block of FULL, POFF for the
  // selected ones only. A 'B' variable is thus stepped over in FULL and takes nothing from PACK.
  int64_t LOFF = 0, POFF = 0, FOFF = 0;
  for (int32_t v = 1; v <= NUMVAR; ++v) {
    const int32_t n = VNIN[v - 1];
    const char letter = VCST[v - 1];
    if (letter == 'c' || letter == 'b' || letter == 'B') {
      int64_t PP = 1, PD = 1;
      bool same = true;
      for (int32_t k = 1; k <= n; ++k) {
        int64_t li = LOFF + k;
        // A list position outside VSTN becomes set 0, which fails the same test as a bad set
        // number.
        int32_t s = li >= 1 && li <= MMVSTN ? VSTN[li - 1] : 0;
        if (s < 1 || s > MMNST) {
          internal_error("KMSPDV", "E-Set number out of range", ERRMES);
          return;
        }
        PP *= SSZ[s - 1] < 0 ? 0 : SSZ[s - 1];
        PD *= SZUB[s - 1] < 0 ? 0 : SZUB[s - 1];
        if (SSZ[s - 1] != SZUB[s - 1]) same = false;
      }
      // One dimension is contiguous whatever its declared size: with SSZ 3 and SZUB 5, three
      // values are copied, POFF moves by 3 and FOFF by 5.
      if (n == 1) same = true;
      bool selected = letter == 'c' || (act == "b" && letter == 'b');
      if (selected) {
        // PP can exceed PD with same set only in the case of one dimension; the direct copy would
        // then run past the variable's own block.
        if (POFF + PP > MBNCOL || FOFF + PD > DSMRES || (same && PP > PD)) {
          internal_error("KMSPDV", "E-Position beyond the declared length", ERRMES);
          return;
        }
        if (same) {
          for (int64_t i = 1; i <= PP; ++i) FULL[FOFF + i - 1] = PACK[POFF + i - 1];
        } else {
          PartCopy a{n, MMVSTN, VSTN, static_cast<int32_t>(LOFF), MMNST, SSZ, SZUB};
          KMSPD1(a, MBNCOL, PACK, POFF, DSMRES, FULL, FOFF, ERRMES);
          if (is_error(ERRMES)) {
            PERET("KMSPDV");
            return;
          }
        }
        POFF += PP;
      }
      FOFF += PD;
    }
    LOFF += n;
  }
}

}  // namespace novek
