/*
 * Builds the levels results beside a solution and gathers solution columns from the simulation
 * results. KMLEVC flags and counts the components with levels values, KMORLV stores the
 * pre-simulation values one variable at a time, and KMFNLV derives the post-simulation values and
 * changes from them, so KMORLV must have run for the Solution variables before KMFNLV. These two
 * walk the variables with the same pair of running offsets, one over the components of the
 * Solution variables and one over those with levels values. KMCMPV stands apart and moves data
 * from upper-bound spacing to current sizes.
 */
#include "multistep/levels.h"

#include "modules/offsets.h"
#include "runctl/errors.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

// Status 'B' is not counted here, so it takes no place in the levels arrays; KMCMPV handles that
// letter separately.
bool solution_variable(char c) { return c == 'c' || c == 'b'; }

// The loops below subscript these tables by variable number without further tests, so each caller
// checks them here first.
bool tables_fit(int32_t NVAR, std::string_view VCST, std::span<const int32_t> SIZES, std::span<const int32_t> VCLV) {
  return NVAR >= 0 && static_cast<size_t>(NVAR) <= VCST.size() && static_cast<size_t>(NVAR) <= SIZES.size() &&
         static_cast<size_t>(NVAR) <= VCLV.size();
}

}  // namespace

void KMLEVC(int32_t /*MMNVC*/, int32_t NVAR, std::string_view VCST, std::span<const int32_t> SIZES,
            std::span<const int32_t> VCLV, int32_t /*MMBVC*/, int32_t NBVC, std::string& LEVFLG, int32_t& TLVAL,
            std::string& ERRMES) {
  static const char* kName = "KMLEVC";
  if (!tables_fit(NVAR, VCST, SIZES, VCLV)) return internal_error(kName, "E-Unexpected KBVC", ERRMES);
  // The flag string only grows; letters beyond NBVC keep what they held.
  if (LEVFLG.size() < static_cast<size_t>(NBVC)) LEVFLG.resize(static_cast<size_t>(NBVC), ' ');
  int32_t k = 0;
  TLVAL = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    if (!solution_variable(VCST[static_cast<size_t>(v - 1)])) continue;
    ++k;
    // Tested before the flag is written, so a surplus Solution variable never writes beyond letter
    // NBVC.
    if (k > NBVC) return internal_error(kName, "E-Unexpected KBVC", ERRMES);
    const bool has = VCLV[static_cast<size_t>(v - 1)] != 0;
    LEVFLG[static_cast<size_t>(k - 1)] = has ? 'y' : 'n';
    if (has) TLVAL += SIZES[static_cast<size_t>(v - 1)];
  }
  // Too few Solution variables are an error as well, found only after the flags and TLVAL have
  // been filled in.
  if (k != NBVC) internal_error(kName, "E-Unexpected KBVC", ERRMES);
}

void KMORLV(std::string_view ACTION, int32_t V, int32_t /*MMNVC*/, int32_t NVAR, std::span<const int32_t> SIZES,
            std::string_view VCST, std::span<const int32_t> VCLV, const std::vector<std::string>& VCLC,
            int32_t MBNCOL, Store<float>& LEVRES, Store<char>& LEVOK, int32_t MMLVAL, Store<float>& PRELEV,
            int64_t DRCMEM, const Store<float>& RCMEM, float BIG, std::string& ERRMES) {
  static const char* kName = "KMORLV";
  if (trim_right(ACTION) != "1") return internal_error(kName, "E-Unexpected ACTION", ERRMES);
  if (!tables_fit(NVAR, VCST, SIZES, VCLV) || V < 1 || V > NVAR) {
    return internal_error(kName, "E-Variable number out of range", ERRMES);
  }
  // pos counts the components of the earlier Solution variables, lpos only those with levels
  // values. With sizes 3, 2 and 4, where the second has none, variable 3 starts after pos = 5 and
  // lpos = 3.
  int64_t pos = 0, lpos = 0;
  for (int32_t w = 1; w < V; ++w) {
    if (!solution_variable(VCST[static_cast<size_t>(w - 1)])) continue;
    pos += SIZES[static_cast<size_t>(w - 1)];
    if (VCLV[static_cast<size_t>(w - 1)] != 0) lpos += SIZES[static_cast<size_t>(w - 1)];
  }
  // Any other variable has no place in the arrays, so this is a quiet return and not an error.
  if (!solution_variable(VCST[static_cast<size_t>(V - 1)])) return;
  const int32_t n = SIZES[static_cast<size_t>(V - 1)];
  const int32_t lv = VCLV[static_cast<size_t>(V - 1)];
  if (pos + n > MBNCOL || LEVRES.extent() < static_cast<int64_t>(MBNCOL) * 3 || LEVOK.extent() < pos + n ||
      (lv != 0 && (lpos + n > MMLVAL || PRELEV.extent() < lpos + n))) {
    return internal_error(kName, "E-Levels arrays too small", ERRMES);
  }
  float value = 0.0f;
  if (lv < 0) {
    int32_t valid = 0;
    // A variable beyond the end of VCLC gets a blank text, which goes through the same conversion
    // as the others.
    const std::string text = static_cast<size_t>(V) <= VCLC.size() ? VCLC[static_cast<size_t>(V - 1)] : " ";
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    WQCHTR(t, valid, value, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (!valid) return internal_error(kName, "E-VCLEVC conversion error", ERRMES);
  } else if (lv > 0 && (n > DRCMEM || RCMEM.extent() < n)) {
    return internal_error(kName, "E-Levels values not in the store", ERRMES);
  }
  for (int32_t j = 1; j <= n; ++j) {
    // Components without levels values are still marked in LEVRES and LEVOK but get no slot in
    // PRELEV, which is why lpos skips them.
    if (lv == 0) {
      LEVRES(pos + j) = BIG;
      LEVOK(pos + j) = 'n';
      continue;
    }
    const float x = lv < 0 ? value : RCMEM(j);
    PRELEV(lpos + j) = x;
    LEVRES(pos + j) = x;
    LEVOK(pos + j) = 'y';
  }
}

void KMFNLV(int32_t /*MMNVC*/, int32_t NVAR, std::span<const int32_t> SIZES, std::string_view VCST,
            std::span<const int32_t> VCLV, int32_t /*MMBVC*/, std::string_view BVTP, int32_t MBNCOL,
            const Store<float>& ENDSOL, Store<float>& LEVRES, const Store<char>& LEVOK, int32_t MMLVAL,
            const Store<float>& PRELEV, Store<float>& PSTLEV, float BIG, std::string& ERRMES) {
  static const char* kName = "KMFNLV";
  if (!tables_fit(NVAR, VCST, SIZES, VCLV) || LEVRES.extent() < static_cast<int64_t>(MBNCOL) * 3) {
    return internal_error(kName, "E-Levels arrays too small", ERRMES);
  }
  const int64_t mb = MBNCOL;
  int64_t pos = 0, lpos = 0;
  int32_t k = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    if (!solution_variable(VCST[static_cast<size_t>(v - 1)])) continue;
    ++k;
    const int32_t n = SIZES[static_cast<size_t>(v - 1)];
    const int32_t lv = VCLV[static_cast<size_t>(v - 1)];
    if (pos + n > MBNCOL || ENDSOL.extent() < pos + n || LEVOK.extent() < pos + n ||
        (lv != 0 && (lpos + n > MMLVAL || PRELEV.extent() < lpos + n || PSTLEV.extent() < lpos + n)) ||
        static_cast<size_t>(k) > BVTP.size()) {
      return internal_error(kName, "E-Levels arrays too small", ERRMES);
    }
    const char T = BVTP[static_cast<size_t>(k - 1)];
    // The formulas below exist only for percentage changes ('p') and ordinary changes ('c'); other
    // types may appear only without levels values.
    if (lv != 0 && T != 'p' && T != 'c') return internal_error(kName, "E-Unexpected TYPE,VCLEV", ERRMES);
    for (int32_t j = 1; j <= n; ++j) {
      const int64_t i = pos + j;
      if (lv == 0) {
        // The mark comes from KMORLV; another letter means that the arrays were not filled for
        // this same set of variables.
        if (LEVOK(i) != 'n') return internal_error(kName, "E-Unexpected LEVOK value", ERRMES);
        LEVRES(i + mb) = BIG;
        LEVRES(i + 2 * mb) = BIG;
        continue;
      }
      const double x = ENDSOL(i);
      const double pre = LEVRES(i);
      if (T == 'p') {
        // A pre-simulation value of 200 with a change of 5 percent gives f = 1.05, a
        // post-simulation value of 210 and a change of 10.
        const double f = 1.0 + x / 100.0;
        LEVRES(i + mb) = static_cast<float>(pre * f);
        // Taken from the two stored single-precision values, so the change column equals the
        // difference of the columns beside it.
        LEVRES(i + 2 * mb) = LEVRES(i + mb) - LEVRES(i);
        PSTLEV(lpos + j) = static_cast<float>(static_cast<double>(PRELEV(lpos + j)) * f);
      } else {
        LEVRES(i + mb) = static_cast<float>(pre + x);
        LEVRES(i + 2 * mb) = static_cast<float>(x);
        PSTLEV(lpos + j) = static_cast<float>(static_cast<double>(PRELEV(lpos + j)) + x);
      }
    }
    pos += n;
    if (lv != 0) lpos += n;
  }
}

void KMCMPV(int32_t MMNST, int32_t NUMST, const int32_t* SSZ, const int32_t* SZUB, int32_t NVAR,
            std::string_view VCST, std::span<const int32_t> VNIN, int32_t MMVSTN, std::span<const int32_t> VSTN,
            int64_t DSMRES, const float* SIMRES, int32_t MBNCOL, Store<float>& FULSOL, std::string& ERRMES) {
  static const char* kName = "KMCMPV";
  if (NVAR < 0 || static_cast<size_t>(NVAR) > VCST.size() || static_cast<size_t>(NVAR) > VNIN.size() ||
      FULSOL.extent() < MBNCOL) {
    return internal_error(kName, "E-Variable tables do not match", ERRMES);
  }
  // src moves through SIMRES by upper-bound sizes and dst through FULSOL by current sizes, so the
  // two drift apart once a set is below its bound.
  int64_t src = 0, dst = 0;
  int32_t lp = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    const char st = VCST[static_cast<size_t>(v - 1)];
    const int32_t nin = VNIN[static_cast<size_t>(v - 1)];
    if (nin < 0 || lp + nin > MMVSTN || static_cast<size_t>(lp + nin) > VSTN.size()) {
      return internal_error(kName, "E-Variable tables do not match", ERRMES);
    }
    // A 'B' variable occupies room in SIMRES, so src must pass over it, but it is not copied.
    // Other letters move neither offset.
    if (st == 'c' || st == 'b' || st == 'B') {
      // A variable without arguments keeps both products at 1 and is copied as a single value.
      int64_t P1 = 1, P2 = 1;
      bool whole = true;
      for (int32_t a = 0; a < nin; ++a) {
        const int32_t s = VSTN[static_cast<size_t>(lp + a)];
        if (s < 1 || s > NUMST || s > MMNST) return internal_error(kName, "E-Set number out of range", ERRMES);
        P1 *= SZUB[s - 1];
        P2 *= SSZ[s - 1];
        if (SSZ[s - 1] != SZUB[s - 1]) whole = false;
      }
      if (st != 'B') {
        if (src + P1 > DSMRES || dst + P2 > MBNCOL) return internal_error(kName, "E-Solution vectors too small", ERRMES);
        // One argument leaves the wanted values adjacent even when the set is below its bound.
        // With two arguments, bounds (4,3) and sizes (2,3), the columns start 4 apart and only 2
        // values of each are wanted, so KMCMP1 does the copy.
        if (whole || nin == 1) {
          for (int64_t j = 0; j < P2; ++j) FULSOL.v[static_cast<size_t>(dst + j)] = SIMRES[src + j];
        } else {
          PartCopy pc{nin, static_cast<int32_t>(VSTN.size()), VSTN.data(), lp, MMNST, SSZ, SZUB};
          KMCMP1(pc, DSMRES, SIMRES, src, MBNCOL, FULSOL.data(), dst, ERRMES);
          if (is_error(ERRMES)) return PERET(kName);
        }
        dst += P2;
      }
      src += P1;
    }
    // VSTN lists the sets of all variables in turn, so lp advances for the variables that are not
    // copied too.
    lp += nin;
  }
}

}  // namespace novek
