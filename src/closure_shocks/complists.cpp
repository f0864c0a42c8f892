/*
 * Converts between the two forms of a component choice, lists and status strings, and copies,
 * empties, inverts, compares and prints lists. The routines walk the variables in order with one
 * running position in the number array, which moves only for partly listed variables, since a
 * count of zero or of the full size needs no numbers. Counts and numbers must therefore stay in
 * step: a wrong count for one variable shifts the numbers of those after it.
 */
#include "closure_shocks/complists.h"

#include <algorithm>

#include "closure_shocks/support.h"
#include "runctl/complist.h"

namespace novek {

namespace {
// Turns the 1-based index of the callers into a vector index. There is no range check, so callers
// test i first where it can run past the end.
inline int32_t at(const std::vector<int32_t>& a, int64_t i) { return a[static_cast<size_t>(i - 1)]; }
inline int32_t& at(std::vector<int32_t>& a, int64_t i) { return a[static_cast<size_t>(i - 1)]; }
}  // namespace

void SSCTL(char LETTER, std::span<const char> S, int32_t F, int32_t NVAR, const std::vector<int32_t>& VARSIZ,
           const std::vector<int32_t>& CNT, int32_t LCAP, std::string_view CAPNAM, std::vector<int32_t>& L,
           int32_t& N, std::string& ERRMES) {
  const char* NM = "SSCTL";
  N = 0;
  int64_t p = F;
  // LCAP is the capacity the caller declares and L.size() the room really there; the smaller one
  // bounds the writes below.
  const int32_t cap = std::min<int64_t>(LCAP, static_cast<int64_t>(L.size()));
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t z = at(VARSIZ, v);
    if (p + z - 1 > static_cast<int64_t>(S.size())) {
      cs::check_le(p + z - 1, static_cast<int64_t>(S.size()), "E 1 110", NM, ERRMES);
      return;
    }
    int32_t n = 0;
    for (int32_t k = 0; k < z; ++k)
      if (S[static_cast<size_t>(p - 1 + k)] == LETTER) ++n;
    // Numbers are stored for a partly marked variable only. With sizes 3 and 2 and the string
    // "ynyyy", LETTER 'y' gives L = 1, 3 and N = 2; the second variable is full and adds nothing.
    if (n > 0 && n < z) {
      for (int32_t k = 0; k < z; ++k) {
        if (S[static_cast<size_t>(p - 1 + k)] != LETTER) continue;
        INCPAR(static_cast<int64_t>(N) + 1, LCAP, CAPNAM, ERRMES);
        if (cs::err(ERRMES)) return PERET(NM);
        if (N + 1 > cap) return cs::raise_internal(NM, "E-Number array smaller than its capacity", ERRMES);
        L[static_cast<size_t>(N)] = k + 1;
        ++N;
      }
    }
    // The caller's count is compared with the letters really found, so a string changed without
    // its counts stops here before the list is used.
    if (n != at(CNT, v)) return cs::raise_internal(NM, "E-Count mismatch", ERRMES);
    p += z;
  }
}

void SSLTC(char INL, char OUTL, const std::vector<int32_t>& CNT, const std::vector<int32_t>& L,
           const std::vector<int32_t>& VARSIZ, int64_t NTOT, int32_t NVAR, int64_t SDIM, int64_t F,
           std::span<char> S, std::string& ERRMES) {
  const char* NM = "SSLTC";
  const int64_t dim = std::min<int64_t>(SDIM, static_cast<int64_t>(S.size()));
  if (!cs::check_le(F + NTOT - 1, dim, "E 1 110", NM, ERRMES)) return;
  // The whole range is reset first, so the loop below has to write just the listed components and
  // letters from earlier use cannot remain.
  for (int64_t p = F; p <= F + NTOT - 1; ++p) S[static_cast<size_t>(p - 1)] = OUTL;
  int64_t b = F;
  int64_t lp = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t z = at(VARSIZ, v), c = at(CNT, v);
    // Tested before this variable is written, so sizes that add up to more than NTOT cannot spill
    // into the string after the range.
    if (b + z - 1 > F + NTOT - 1) return cs::raise_internal(NM, "E-Sizes exceed NTOT", ERRMES);
    if (c == z) {
      for (int32_t k = 0; k < z; ++k) S[static_cast<size_t>(b - 1 + k)] = INL;
    } else if (c > 0) {
      if (lp + c > static_cast<int64_t>(L.size())) return cs::raise_internal(NM, "E-List too short", ERRMES);
      for (int32_t j = 1; j <= c; ++j) {
        const int32_t k = at(L, lp + j);
        if (k < 1 || k > z) return cs::raise_internal(NM, "E-Component number out of range", ERRMES);
        // Component k stands at 1-based position b + k - 1, hence index b + k - 2: with b = 4 and
        // k = 2 that is index 4.
        S[static_cast<size_t>(b + k - 2)] = INL;
      }
      lp += c;
    }
    b += z;
  }
}

// N1 must be the length of the list, that is the sum of the counts of the partly listed variables.
// The output vectors are not resized and must already have room.
void EQPTR(int32_t NVAR, const std::vector<int32_t>& CNT1, int32_t N1, const std::vector<int32_t>& L1,
           std::vector<int32_t>& CNT2, int32_t& N2, std::vector<int32_t>& L2, std::string& /*ERRMES*/) {
  for (int32_t v = 1; v <= NVAR; ++v) at(CNT2, v) = at(CNT1, v);
  N2 = N1;
  for (int32_t k = 1; k <= N1; ++k) at(L2, k) = at(L1, k);
}

void ZROPTR(int32_t NVAR, std::vector<int32_t>& CNT, int32_t& N, std::string& /*ERRMES*/) {
  for (int32_t v = 1; v <= NVAR; ++v) at(CNT, v) = 0;
  N = 0;
}

void MCPTR(int32_t NVAR, const std::vector<int32_t>& VARSIZ, const std::vector<int32_t>& AVCNT,
           std::vector<int32_t>& CHCNT, int32_t& CHN, int32_t& NMAC, std::string& /*ERRMES*/) {
  NMAC = 0;
  CHN = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    // A chosen variable here has one component and is thus fully listed, which is why CHN can stay
    // 0 and no number array is needed.
    at(CHCNT, v) = (at(VARSIZ, v) == 1 && at(AVCNT, v) == 1) ? 1 : 0;
    NMAC += at(CHCNT, v);
  }
}

void OPPTR(int32_t NVAR, const std::vector<int32_t>& VARSIZ, const std::vector<int32_t>& CNTIN,
           const std::vector<int32_t>& LIN, int32_t LCAP, std::vector<int32_t>& CNTOUT, int32_t& NOUT,
           std::vector<int32_t>& LOUT, std::vector<int32_t>& WORK, std::string& ERRMES) {
  const char* NM = "OPPTR";
  NOUT = 0;
  int64_t ip = 0;
  const int64_t cap = std::min<int64_t>(LCAP, static_cast<int64_t>(LOUT.size()));
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t z = at(VARSIZ, v), c = at(CNTIN, v);
    // For a full or empty variable swapping the count is the whole job. For size 5 with 2 and 4
    // listed, the count becomes 3 and LOUT receives 1, 3, 5.
    at(CNTOUT, v) = z - c;
    if (c == 0 || c == z) continue;
    if (z > static_cast<int32_t>(WORK.size()))
      return cs::raise_internal(NM, "E-Work array too small", ERRMES);
    if (ip + c > static_cast<int64_t>(LIN.size())) return cs::raise_internal(NM, "E-List too short", ERRMES);
    std::fill(WORK.begin(), WORK.begin() + z, 0);
    for (int32_t j = 1; j <= c; ++j) {
      const int32_t k = at(LIN, ip + j);
      if (k >= 1 && k <= z) WORK[static_cast<size_t>(k - 1)] = 1;
    }
    const int32_t before = NOUT;
    for (int32_t k = 1; k <= z; ++k) {
      if (WORK[static_cast<size_t>(k - 1)] != 0) continue;
      INCPAR(static_cast<int64_t>(NOUT) + 1, LCAP, "MMLIST", ERRMES);
      if (cs::err(ERRMES)) return PERET(NM);
      if (NOUT + 1 > cap) return cs::raise_internal(NM, "E-Number array smaller than its capacity", ERRMES);
      at(LOUT, ++NOUT) = k;
    }
    // Out-of-range numbers were ignored above and duplicates set the same mark twice; both leave
    // too many components over and are caught here. Size 5 with the list 2, 2 leaves four where
    // three are expected.
    if (NOUT - before != z - c) return cs::raise(NM, "E-addition check failed", ERRMES);
    ip += c;
  }
}

void CNTPOS(int32_t SIZE, int32_t COUNT, const std::vector<int32_t>& L, int32_t& P, std::vector<int32_t>& POSN,
            std::string& /*ERRMES*/) {
  // A fully listed variable has no numbers in L, so each component is its own position and P must
  // stay where it is.
  if (COUNT == SIZE) {
    for (int32_t k = 1; k <= SIZE; ++k) at(POSN, k) = k;
    return;
  }
  for (int32_t k = 1; k <= SIZE; ++k) at(POSN, k) = 0;
  for (int32_t j = 1; j <= COUNT; ++j) {
    // P counts the numbers already used. With SIZE 4 and the next two numbers 2 and 4, POSN
    // becomes 0, 1, 0, 2 and P grows by 2.
    const int32_t k = at(L, static_cast<int64_t>(P) + j);
    if (k >= 1 && k <= SIZE) at(POSN, k) = j;
  }
  P += COUNT;
}

void SBSET(int32_t NVAR, const std::vector<int32_t>& VARSIZ, const std::vector<int32_t>& CNT1,
           const std::vector<int32_t>& L1, const std::vector<int32_t>& CNT2, const std::vector<int32_t>& L2,
           int32_t FLCAP, int32_t WORKLEN, std::vector<int32_t>& FLAGS, int32_t& NFLAGS, int32_t& NONES,
           std::vector<int32_t>& WORK, std::string& ERRMES) {
  const char* NM = "SBSET";
  NFLAGS = 0;
  NONES = 0;
  int32_t p1 = 0, p2 = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t z = at(VARSIZ, v);
    // The second list must lie within the first. A variable absent from the first is skipped
    // without moving p2, so numbers held for it in the second list would be read for a later
    // variable.
    if (at(CNT1, v) == 0) continue;
    if (!cs::check_le(z, std::min<int64_t>(WORKLEN, static_cast<int64_t>(WORK.size())), "E 3 110", NM, ERRMES))
      return;
    std::fill(WORK.begin(), WORK.begin() + z, 0);
    VLSET(z, at(CNT1, v), int32_t{-1}, L1, p1, WORK, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    // The second list is laid over the marks of the first, so 1 means present in the second list,
    // -1 in the first alone and 0 in neither. This order matters, as the reverse would hide the
    // ones.
    VLSET(z, at(CNT2, v), int32_t{1}, L2, p2, WORK, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    for (int32_t k = 1; k <= z; ++k) {
      const int32_t x = WORK[static_cast<size_t>(k - 1)];
      if (x == 0) continue;
      if (!cs::check_le(static_cast<int64_t>(NFLAGS) + 1,
                        std::min<int64_t>(FLCAP, static_cast<int64_t>(FLAGS.size())), "E 3 120", NM, ERRMES))
        return;
      at(FLAGS, ++NFLAGS) = x == 1 ? 1 : 0;
      if (x == 1) ++NONES;
    }
  }
}

void PRCMP(int32_t UNIT, const std::vector<int32_t>& L, int32_t K, int32_t S, int32_t WIDTH, std::string& ERRMES) {
  const char* NM = "PRCMP";
  const int32_t w = std::min(WIDTH, 200);
  const int32_t cap = static_cast<int32_t>(L.size());
  while (true) {
    std::string buf(200, ' ');
    int32_t used = 0, k = 0;
    PRCMPC(cap, L, K, S, w, buf, used, k, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    // Each pass must use up at least one number; without this test a width too small for the next
    // number would repeat the loop for ever.
    if (k < 1) return cs::raise(NM, "E-No room to write next part", ERRMES);
    const std::string text = buf.substr(0, static_cast<size_t>(std::max(0, std::min(used, 200))));
    WQTOG('u', UNIT, " %s", "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (K <= k) return;
    // S and K are the routine's own copies, so moving them past the printed part does not disturb
    // the caller's position.
    S += k;
    K -= k;
  }
}

}  // namespace novek
