/*
 * Works out which statements and coefficients a step has to deal with, and prepares a few tables
 * for the data phase. KMRFTD calls step_flags, which seeds the needed coefficients from the run
 * settings and then walks the statements backwards to add what they depend on; only a complete
 * result is copied into RXINC5 and the model tables. The other routines look for the last set
 * statement or WRITE in the same statement table, or adjust line lengths and set sizes.
 */
#include "modeltables/flags.h"

#include <algorithm>
#include <vector>

#include "files/headerarray/haarrays.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek {

namespace {

bool internal(const char* routine, const std::string& text, std::string& ERRMES) {
  ERRMES = text;
  WQPGER(0);
  PERETM(routine, ERRMES);
  return false;
}

}  // namespace

bool ranged_coefficients(int32_t AXTUN, const ModelTables& T, std::string& RANGED, std::string& ERRMES) {
  std::vector<std::string> csrc(static_cast<size_t>(std::max(T.MMNCS, 0)), " ");
  std::string ln;
  GETCVC(AXTUN, "CSRC", csrc, T.MMNCS, 1, T.NUMCS, 1, ln, ERRMES);
  if (is_error(ERRMES)) return false;
  RANGED.assign(static_cast<size_t>(std::max(T.NUMCS, 0)), ' ');
  for (int32_t k = 0; k < T.NUMCS; ++k) RANGED[static_cast<size_t>(k)] = csrc[static_cast<size_t>(k)][0];
  return true;
}

bool step_flags(const StepSettings& S, bool PRELIM, std::string_view RANGED, const std::string& VARSTA,
                const ModelTables& T, std::string& DOIG, std::string& CSRC, std::string& ERRMES) {
  const char* N = "KMRFTD";
  const Rxinc5& m = RXINC5;
  const bool prelim = PRELIM;
  const bool first = S.KSTEPA == 1 && S.KMSTSL == 1 && S.KSUBIN == 1;
  DOIG.assign(static_cast<size_t>(std::max(m.NUMIG, 0)), 'n');
  CSRC.assign(static_cast<size_t>(std::max(T.NUMCS, 0)), 'n');
  // Numbers outside 1 to NUMCS are ignored, so callers may pass list entries such as -1 unchecked.
  auto need = [&](int32_t k) {
    if (k >= 1 && k <= T.NUMCS) CSRC[static_cast<size_t>(k - 1)] = 'y';
  };
  auto needed = [&](int32_t k) { return k >= 1 && k <= T.NUMCS && CSRC[static_cast<size_t>(k - 1)] == 'y'; };
  // Indexes without a range test, so k must be known to lie in 1 to NUMCS before the call.
  auto once = [&](int32_t k) { return T.CSMD[static_cast<size_t>(k - 1)] >= 1 && T.CSMC[static_cast<size_t>(k - 1)] >= 1; };
  auto flag = [&](int32_t i) { DOIG[static_cast<size_t>(i - 1)] = 'y'; };
  auto flagged = [&](int32_t i) { return DOIG[static_cast<size_t>(i - 1)] == 'y'; };

  // The Table file's letters replace the starting 'n' of each coefficient, so this has to come
  // before the marks below, which only write 'y'.
  if (first && S.RANGE != 'n')
    for (int32_t k = 0; k < T.NUMCS && k < static_cast<int32_t>(RANGED.size()); ++k)
      CSRC[static_cast<size_t>(k)] = RANGED[static_cast<size_t>(k)];
  if (first && S.LEVELS)
    for (int32_t v = 0; v < T.NUMVC; ++v) need(T.VCLV[static_cast<size_t>(v)]);
  if (!prelim && (S.DOSIM || (S.WRBCV && first && S.DOEQ && !S.USOEBC && !S.BCVDEF)))
    for (int32_t k = 0; k < T.NUMCS; ++k)
      if (T.CSNU[static_cast<size_t>(k)] == 'y') CSRC[static_cast<size_t>(k)] = 'y';
  if (!prelim && S.DOEQ) {
    // p is the offset of variable v's coefficients in CSMV and moves on for skipped variables too.
    // With NCSV of 2, 0 and 3 the offsets are 0, 2 and 2.
    int32_t p = 0;
    for (int32_t v = 0; v < T.NUMVC; ++v) {
      int32_t n = T.NCSV[static_cast<size_t>(v)];
      if (v < static_cast<int32_t>(VARSTA.size()) && VARSTA[static_cast<size_t>(v)] == 'y')
        for (int32_t j = 0; j < n && p + j < T.NCSMV; ++j) need(T.CSMV[static_cast<size_t>(p + j)]);
      p += n;
    }
  }

  // Start of each statement's list.
  std::vector<int32_t> start(static_cast<size_t>(m.NUMIG) + 1, 0);
  // A running sum of the list lengths: lengths 1, 3 and 2 give starts 0, 1 and 4, so entry(2, 1)
  // reads CSRIG(2).
  for (int32_t i = 1; i < m.NUMIG; ++i) start[static_cast<size_t>(i)] = start[static_cast<size_t>(i - 1)] + m.NCSRIG(i);
  auto entry = [&](int32_t i, int32_t j) { return m.CSRIG(start[static_cast<size_t>(i - 1)] + j); };
  auto coef_ok = [&](int32_t k) {
    if (k >= 1 && k <= T.NUMCS) return true;
    return internal(N, "E-Unexpected CSNO here", ERRMES);
  };

  // Runs from the last statement to the first because a formula that is carried out marks the
  // further coefficients of its list as needed, and the statements that give those their values
  // come earlier. Going forwards would pass them before the mark was set.
  for (int32_t i = m.NUMIG; i >= 1; --i) {
    const std::string& kind = m.IGTP(i);
    int32_t n = m.NCSRIG(i);
    int32_t k = n > 0 ? entry(i, 1) : 0;
    if (kind == "ds" || kind == "wr") {
      TSTEQI(n, 1, "E 1 110", ERRMES);
      if (is_error(ERRMES)) {
        WQPGER(0);
        PERETM(N, ERRMES);
        return false;
      }
    }
    if (kind == "ds" && !prelim) {
      bool on = i > S.NIGMOD ? S.DODS && (first || S.DWS) : S.DODS && S.CAPDS && (first || S.DWS);
      if (on) {
        if (!coef_ok(k)) return false;
        need(k);
      }
    } else if (kind == "wr" && !prelim) {
      bool on = i > S.NIGMOD ? S.DOWR && (first || S.DWS) : S.DOWR && S.CAPWR && (first || S.DWS);
      if (on && k > 0) need(k);
    } else if (kind == "zd") {
      if (n > 0) {
        if (n != 1) return internal(N, "E-NCSIV/zd problem", ERRMES);
        if (!coef_ok(k)) return false;
        need(k);
      }
    } else if (kind == "st") {
      if (first || prelim)
        for (int32_t j = 1; j <= n; ++j) need(entry(i, j));
    } else if (kind == "rd") {
      if (!coef_ok(k)) return false;
      bool on;
      // A coefficient with both CSMD and CSMC at 1 or more is read at the first or preliminary
      // step only; another is read again whenever it is marked as needed or DOALLI is on.
      if (once(k))
        on = first || prelim;
      else
        on = S.DOALLI || needed(k) || (prelim && n == 2 && entry(i, 2) == -1);
      if (on) flag(i);
    } else if (kind == "fm") {
      bool on = false;
      // The codes -1 and -100 stand in place of a coefficient number and must be tested before the
      // range check, which would report them as an internal error.
      if (k == -1) {
        on = prelim;
      } else if (k == -100) {
        on = S.DOAS && !prelim;
      } else if (k < 1 || k > T.NUMCS) {
        return internal(N, "E-Unexpected CSNO here", ERRMES);
      } else if (once(k)) {
        on = first || prelim;
      } else {
        on = S.DOALLI || needed(k);
      }
      if (on) {
        flag(i);
        for (int32_t j = 2; j <= n; ++j) need(entry(i, j));
      }
    }
  }

  // Reads with the same second entry are carried out together. In the preliminary step a flagged
  // one flags all of its group, at the first step those before it: if reads 2 and 5 share an entry
  // and only 5 is flagged, 2 is flagged as well.
  if (first || prelim) {
    for (int32_t i = m.NUMIG; i >= 1; --i) {
      if (m.IGTP(i) != "rd" || m.NCSRIG(i) != 2 || !flagged(i)) continue;
      int32_t c2 = entry(i, 2);
      int32_t last = prelim ? m.NUMIG : i - 1;
      for (int32_t j = 1; j <= last; ++j)
        if (m.IGTP(j) == "rd" && m.NCSRIG(j) == 2 && entry(j, 2) == c2) flag(j);
    }
  }
  return true;
}

void KMRFTD(const StepSettings& S, int32_t AXTUN, const std::string& VARSTA, ModelTables& T, std::string& ERRMES) {
  const char* N = "KMRFTD";
  Rxinc5& m = RXINC5;
  const bool prelim = KMRUN.PRELIM;
  const bool first = S.KSTEPA == 1 && S.KMSTSL == 1 && S.KSUBIN == 1;
  std::string echo;
  WQEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  WQSEHA("off", ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (S.DOALLI && prelim) {
    internal(N, "E-PRELIM/DOALLI problem", ERRMES);
    return;
  }
  std::string ranged;
  if (first && S.RANGE != 'n' && T.NUMCS > 0 && !ranged_coefficients(AXTUN, T, ranged, ERRMES)) return PERET(N);
  std::string doig, csrc;
  if (!step_flags(S, prelim, ranged, VARSTA, T, doig, csrc, ERRMES)) return;
  for (int32_t i = 1; i <= m.NUMIG; ++i) m.DOIG(i) = doig[static_cast<size_t>(i - 1)];
  for (int32_t k = 0; k < T.NUMCS; ++k) T.CSRC[static_cast<size_t>(k)] = csrc[static_cast<size_t>(k)];
  WQSEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
}

void KMRLUT(ModelTables& T, std::string& ERRMES) {
  const char* N = "KMRLUT";
  Rxinc5& m = RXINC5;
  for (int32_t r = 0; r < T.NUMRD; ++r) {
    if (T.RDTXOR[static_cast<size_t>(r)] != 's') continue;
    int32_t f = T.RDFLN[static_cast<size_t>(r)];
    if (f < 1 || f > T.NUMFL) {
      internal(N, "E-FLNO out of range", ERRMES);
      return;
    }
    m.FLRLS(f) = std::max(m.FLRLS(f), T.RDDR[static_cast<size_t>(r)]);
  }
  // Needs the final maximum of each file, hence a loop of its own: a longest row of 10 becomes
  // 161, and a file still at 0 stays at 0.
  for (int32_t f = 1; f <= T.NUMFL; ++f)
    if (m.FLRLS(f) > 0) m.FLRLS(f) = 16 * m.FLRLS(f) + 1;
}

void KMLSS(int32_t NIGMOD, std::string& KIND, int32_t& COUNT, int32_t& EARLY, std::string& ERRMES) {
  (void)ERRMES;
  Rxinc5& m = RXINC5;
  KIND = "1";
  COUNT = 0;
  for (int32_t i = m.NUMIG; i >= 1; --i) {
    const std::string& k = m.IGTP(i);
    if (k != "st" && k != "ss") continue;
    KIND = k;
    // COUNT is the rank among statements of the same kind, not the statement number: for kinds
    // "st", "ss", "st" the last one has rank 2.
    for (int32_t j = 1; j <= i; ++j)
      if (m.IGTP(j) == k) ++COUNT;
    break;
  }
  EARLY = 1;
  for (int32_t i = std::max(NIGMOD, 1); i <= m.NUMIG; ++i)
    if (m.IGTP(i) == "st" || m.IGTP(i) == "ss") EARLY = 0;
}

std::vector<int32_t> write_numbers() {
  const Rxinc5& m = RXINC5;
  std::vector<int32_t> wrno(static_cast<size_t>(std::max(m.NUMIG, 0)) + 1, 0);
  int32_t w = 0;
  for (int32_t i = 1; i <= m.NUMIG && i <= m.IGTP.extent(); ++i)
    if (m.IGTP(i) == "wr") wrno[static_cast<size_t>(i)] = ++w;
  return wrno;
}

void KMLSSW(int32_t NIGMOD, std::string& KIND, int32_t& COUNT, int32_t& EARLY, std::string& ERRMES) {
  const char* N = "KMLSSW";
  Rxinc5& m = RXINC5;
  const std::vector<int32_t> wrno = write_numbers();
  // False alone means no match. When the WRITE number is impossible ok turns false as well, so
  // callers have to test ok before they go on.
  auto qualifies = [&](int32_t i, bool& ok) {
    const std::string& k = m.IGTP(i);
    if (k == "st" || k == "ss") return true;
    if (k != "wr") return false;
    int32_t q = wrno[static_cast<size_t>(i)];
    if (q > m.NUMWR || q > m.MMNWR) {
      ok = internal(N, "E-Unexpected WRITE number", ERRMES);
      return false;
    }
    int32_t f = m.WRFLN(q);
    // File number -1 is accepted ahead of the range test and needs no table row; other WRITEs
    // count only when their file is of type "new" and form 't'.
    if (f == -1) return true;
    if (f < 1 || f > m.MMNFL) return false;
    return m.FLTYP(f) == "new" && m.FLFM(f) == 't';
  };
  bool ok = true;
  KIND = "1";
  COUNT = 0;
  for (int32_t i = m.NUMIG; i >= 1; --i) {
    if (!qualifies(i, ok)) {
      if (!ok) return;
      continue;
    }
    KIND = m.IGTP(i);
    if (KIND == "wr") {
      // For a WRITE the count is the statement number itself, while for set statements it is the
      // rank within the kind.
      COUNT = i;
    } else {
      for (int32_t j = 1; j <= i; ++j)
        if (m.IGTP(j) == KIND) ++COUNT;
    }
    break;
  }
  EARLY = 1;
  for (int32_t i = NIGMOD + 1; i <= m.NUMIG; ++i) {
    if (qualifies(i, ok)) EARLY = 0;
    if (!ok) return;
  }
}

void KMSZUB(std::string_view ACTION, int32_t NUMSTF, const int32_t* SZUBF, std::string& ERRMES) {
  const char* N = "KMSZUB";
  Rxinc5& m = RXINC5;
  if (NUMSTF < m.NUMST || NUMSTF > m.MMNST) {
    internal(N, "E-NUMST,NUMSTF problem", ERRMES);
    return;
  }
  // The checks come before the first change, so a failure leaves SZUB and NUMST as they were.
  for (int32_t k = 1; k <= NUMSTF; ++k)
    if (SZUBF[k - 1] < m.SSZ(k)) {
      internal(N, "E-SZUBF/SSZ problem", ERRMES);
      return;
    }
  int32_t from;
  if (ACTION == "e") {
    from = 1;
  } else if (ACTION == "o") {
    // Sets up to the old NUMST are left alone, so NUMST must still hold the old count here. Going
    // from 3 to 5 sets touches only 4 and 5.
    from = m.NUMST + 1;
  } else {
    internal(N, "E-Unexpected ACTION " + std::string(ACTION), ERRMES);
    return;
  }
  for (int32_t k = from; k <= NUMSTF; ++k) m.SZUB(k) = m.SSZ(k);
  m.NUMST = NUMSTF;
}

}  // namespace novek
