/*
 * Writes a text description of the sets, variables and subsets, with or without the closure.
 * KMWCLI selects and compacts the listed variables into an InfoVars, opens the file and calls
 * ENWCLI, which writes the sections in a fixed order. Both walk the packed argument and exogenous
 * lists with running offsets, so their rules for which variables have entries there must agree. A
 * failed write puts its message in ERRMES and stops the output.
 */
#include "closure_shocks/info.h"

#include <algorithm>

#include "closure_shocks/support.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"

namespace novek {

namespace {

// One line exactly as given (fixed-format items keep their blanks).
bool line(const char* NM, int32_t unit, const std::string& text, std::string& E) {
  const int ios = host::write_line(unit, text);
  if (ios != 0) {
    WQWERR(unit, ios, E);
    PERETM(NM, E);
    return false;
  }
  return true;
}

std::string I(long long v, int w) { return right_justified(v, w); }

// Lines of up to 40 letters without separators.
bool letters(const char* NM, int32_t unit, const std::string& s, std::string& E) {
  // 90 letters give lines of 40, 40 and 10; an empty string writes no line.
  for (size_t p = 0; p < s.size(); p += 40)
    if (!line(NM, unit, s.substr(p, 40), E)) return false;
  return true;
}

}  // namespace

void ENWCLI(const std::string& ACTION, int32_t UNIT, const InfoArgs& A, const InfoVars& V, std::string& ERRMES) {
  const char* NM = "ENWCLI";
  std::string& E = ERRMES;
  const Rxinc5& R = *A.SETS;
  const bool cli = ACTION == "cli";
  if (!line(NM, UNIT, "#SETS", E) || !line(NM, UNIT, I(R.NUMST, 5), E)) return;
  for (int32_t s = 1; s <= R.NUMST; ++s) {
    // Any negative size is written as -1, and such a set gets no element lines.
    const int32_t sz = R.SSZ(s) < 0 ? -1 : R.SSZ(s);
    std::string l = I(s, 5) + " " + fixed(R.STNM(s), 12) + I(sz, 6) + "  " + std::string(1, R.STELST(s)) +
                    std::string(trim_right(R.STLB(s)));
    if (l.size() > 200) l.resize(200);
    if (!line(NM, UNIT, std::string(trim_right(l)), E)) return;
    if (R.STELST(s) != 'k' || R.SSZ(s) < 0) continue;
    for (int32_t j = 1; j <= R.SSZ(s); ++j) {
      // ELAD counts from 1, so element j stands at ELAD + j - 1.
      const int64_t p = static_cast<int64_t>(R.ELAD(s)) + j - 1;
      if (p < 1 || p > A.ELS->STEL.extent()) return cs::raise_internal(NM, "E-Element position out of range", E);
      if (!line(NM, UNIT, fixed(A.ELS->STEL(p), 12), E)) return;
    }
  }
  const int32_t n = static_cast<int32_t>(V.names.size());
  if (!line(NM, UNIT, "#VARIABLES", E) || !line(NM, UNIT, I(n, 10), E)) return;
  // ap and xp point at the current variable's first entry in V.args and V.exl.
  int64_t ap = 0, xp = 0;
  for (int32_t k = 1; k <= n; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    const int32_t size = V.sizes[i], ex = V.excnt[i], na = V.nargs[i];
    char st = '?';
    // X means all components exogenous, N none and x some. The full test comes first, so a
    // variable with no components gets X. Without the closure the letter stays '?'.
    if (cli) st = ex == size ? 'X' : ex == 0 ? 'N' : 'x';
    std::string l = I(k, 5) + " " + fixed(V.names[i], 15) + " " + I(size, 10) + " " + I(na, 5) + " " +
                    std::string(1, st) + std::string(trim_right(V.labels[i]));
    if (l.size() > 200) l.resize(200);
    if (!line(NM, UNIT, std::string(trim_right(l)), E)) return;
    if (na > 0) {
      std::string a;
      // At most seven set numbers are written, but ap advances by the full na to stay in step with
      // the next variable.
      for (int32_t j = 0; j < na && j < 7; ++j) a += I(V.args[static_cast<size_t>(ap + j)], 5);
      if (!line(NM, UNIT, a, E)) return;
    }
    ap += na;
    // Only partly exogenous variables have numbers in V.exl, exactly as KMWCLI packs them; moving
    // xp for others would shift every later variable.
    if (ex > 0 && ex < size) {
      if (cli) {
        if (!line(NM, UNIT, I(ex, 9), E)) return;
        int64_t j = 0;
        // Consecutive numbers are joined into first-last pairs: 2, 3, 4, 7 becomes "2 4" and "7
        // 7". A pair of zeros, which no component number can be, closes the list.
        while (j < ex) {
          const int32_t first = V.exl[static_cast<size_t>(xp + j)];
          int32_t last = first;
          ++j;
          while (j < ex && V.exl[static_cast<size_t>(xp + j)] == last + 1) {
            last = V.exl[static_cast<size_t>(xp + j)];
            ++j;
          }
          if (!line(NM, UNIT, I(first, 9) + I(last, 9), E)) return;
        }
        if (!line(NM, UNIT, I(0, 9) + I(0, 9), E)) return;
      }
      xp += ex;
    }
  }
  // KMWCLI fills the status with '?' throughout for "svi", so the first letter decides whether the
  // section is written.
  if (!V.status.empty() && V.status[0] != '?') {
    if (!line(NM, UNIT, "#VCSTAT", E) || !letters(NM, UNIT, V.status, E)) return;
  }
  std::string tp = A.VCTP.substr(0, std::min<size_t>(A.VCTP.size(), static_cast<size_t>(n)));
  if (!line(NM, UNIT, "#VCTP", E) || !letters(NM, UNIT, tp, E)) return;
  if (!line(NM, UNIT, "#SUBSETS", E) || !line(NM, UNIT, I(R.NUMSS, 6), E)) return;
  for (int32_t j = 1; j <= R.NUMSS; ++j)
    if (!line(NM, UNIT, I(j, 6) + I(R.SSLTSN(j), 6) + I(R.SSBGSN(j), 6), E)) return;
}

// Gathering comes before opening, so inconsistent tables raise an error before a file is created.
// On success A.UNIT is left open for the caller.
void KMWCLI(InfoArgs& A, std::string& ERRMES) {
  const char* NM = "KMWCLI";
  std::string& E = ERRMES;
  if (A.ACTION != "cli" && A.ACTION != "svi") return cs::raise_internal(NM, "E-Unexpected ACTION " + A.ACTION, E);
  const ModelTables& MT = *A.MT;
  InfoVars V;
  int64_t ap = 0, xp = 0;
  // cv counts the 'c' variables, because EXPTR has entries for those alone. With statuses c, b, c
  // the third variable reads EXPTR[1].
  int32_t cv = 0;
  for (int32_t v = 1; v <= MT.NUMVC; ++v) {
    const size_t i = static_cast<size_t>(v - 1);
    const int32_t na = MT.VNIN[i];
    if (na < 0 || ap + na > static_cast<int64_t>(MT.VSTN.size()))
      return cs::raise_internal(NM, "E-DBVCSN error", E);
    const char st = MT.VCST[i];
    // Variables with another status are left out, but their arguments still move ap below.
    if (st == 'c' || st == 'b') {
      V.names.push_back(MT.VCNM[i]);
      V.labels.push_back(MT.VCLB[i]);
      V.sizes.push_back((*A.VCSIZE)[i]);
      V.nargs.push_back(na);
      for (int32_t j = 0; j < na; ++j) V.args.push_back(MT.VSTN[static_cast<size_t>(ap + j)]);
      V.status.push_back(A.ACTION == "svi" ? '?' : st);
      int32_t ex = 0;
      if (st == 'c') {
        ++cv;
        if (A.ACTION == "cli") {
          ex = (*A.EXPTR)[static_cast<size_t>(cv - 1)];
          // Numbers stand in EXLST only for partly exogenous variables; the counts 0 and full size
          // say everything and take no room.
          if (ex > 0 && ex < (*A.VCSIZE)[i]) {
            if (xp + ex > static_cast<int64_t>(A.EXLST->size()))
              return cs::raise_internal(NM, "E-Exogenous list too short", E);
            for (int32_t j = 0; j < ex; ++j) V.exl.push_back((*A.EXLST)[static_cast<size_t>(xp + j)]);
            xp += ex;
          }
        }
      }
      V.excnt.push_back(ex);
    }
    ap += na;
  }
  WQUNIT("new", A.UNIT, E);
  if (cs::err(E)) return PERET(NM);
  WQUNIT("w132", A.UNIT, E);
  if (cs::err(E)) return PERET(NM);
  int32_t opened = 0;
  OPFLPN(A.UNIT, std::string(trim_right(A.FNAME)), "new", "formatted", opened, E);
  if (cs::err(E)) return PERET(NM);
  // OPFLPN can fail without setting ERRMES, so opened is tested as well.
  if (opened == 0) return cs::raise(NM, "E-Unable to open Closure Info file", E);
  ENWCLI(A.ACTION, A.UNIT, A, V, E);
  if (cs::err(E)) return PERET(NM);
  WQIEFN(0, A.UNIT, A.ACTION == "cli" ? "Closure Information file is" : "Set/Variable Information file is", E);
  if (cs::err(E)) return PERET(NM);
}

}  // namespace novek
