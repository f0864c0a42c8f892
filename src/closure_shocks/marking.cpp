/*
 * Marks the chosen components of one variable in a status string that has one letter per
 * component. The nominated numbers are checked first; then each chosen component gets a
 * transitional letter while it is counted, and a second pass turns these into final letters and
 * reports them. The results go back through RESCNT, NNEW and NOTNEW. Statements of the ashock and
 * tshock kind take a variant of this path with letters of their own, which the caller has to
 * replace afterwards.
 */
#include "closure_shocks/marking.h"

#include <algorithm>

#include "closure_shocks/support.h"
#include "runctl/complist.h"

namespace novek {

void CHAI1V(const ChoiceVars& V, const std::string& CLASS, const std::string& TARGET, std::span<const char> CAND,
            int64_t CSTART, std::span<char> CHOICE, int64_t CHSTART, const std::string& NAME, char WHICH, char FINAL,
            char TRANS, int32_t& VNUM, const std::vector<int32_t>& LIST, int32_t LOFF, int32_t LCOUNT,
            int32_t CANDCHK, char CANDL, const std::vector<int32_t>& CANDCNT, std::vector<int32_t>& RESCNT,
            int32_t LLINEW, int32_t& NNEW, int32_t& NOTNEW, int32_t& DONE, int32_t NONEOK, std::string& ERRMES) {
  const char* NM = "CHAI1V";
  if (WHICH != 'a' && WHICH != 's') return cs::raise_internal(NM, "E-Unexpected WHICH", ERRMES);
  DONE = 0;
  NNEW = 0;
  NOTNEW = 0;
  // An ashock or tshock may land on a component that is shocked already, so first shocks and
  // repeated ones must be told apart. This flag switches the marking, the count and the final
  // letters to that scheme.
  const bool added = cs::same_word(TARGET, "shocked") && TRANS == '?' && (FINAL == 'a' || FINAL == 't');
  const std::string report = added ? (FINAL == 'a' ? "\"ashocked\"" : "\"tshocked\"") : std::string(trim_right(TARGET));
  // In recovery mode a refusal returns with DONE 0 and no error raised here, so the caller must
  // test DONE as well as ERRMES. Otherwise the refusal becomes an error.
  auto recovery = [&]() {
    int32_t rec = 0;
    WQREC(rec, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (rec == 1) return;
    cs::raise(NM, "E-Unexpected input in non-recovery mode", ERRMES);
  };
  const int32_t v = cs::find_name(NAME, *V.NAMES, V.NVAR);
  VNUM = v;
  if (v == 0) {
    if (!cs::say(NM, ERRMES, " \\%\\% '%t' is not one of the variables.", "\\x", trim_right(NAME))) return;
    return recovery();
  }
  const int32_t S = (*V.SIZES)[static_cast<size_t>(v - 1)];
  const int64_t off = (*V.VAROFF)[static_cast<size_t>(v - 1)];
  std::string vname(trim_right((*V.NAMES)[static_cast<size_t>(v - 1)]));
  if (vname.size() > 15) vname.resize(15);
  auto refuse = [&]() {
    if (!cs::say(NM, ERRMES, " (No change made to components of '%t'.)", "\\x", vname)) return;
    recovery();
  };
  auto cand_at = [&](int32_t k) { return CAND[static_cast<size_t>(CSTART + off + k - 1)]; };
  auto ch_at = [&](int32_t k) -> char& { return CHOICE[static_cast<size_t>(CHSTART + off + k - 1)]; };
  if (CHSTART + off + S > static_cast<int64_t>(CHOICE.size()) ||
      (CANDCHK != 0 && CSTART + off + S > static_cast<int64_t>(CAND.size())))
    return cs::raise_internal(NM, "E-Status string too short", ERRMES);
  const int32_t ncand = CANDCNT[static_cast<size_t>(v - 1)];
  if (CANDCHK != 0 && ncand == 0) {
    // A variable without candidates passes only with an empty list, with no components at all, or
    // as a whole-variable shock when NONEOK is on.
    const bool allowed = (WHICH == 's' && LCOUNT == 0) || (WHICH == 'a' && S == 0) ||
                         (WHICH == 'a' && cs::same_word(TARGET, "shocked") && NONEOK != 0);
    if (!allowed) {
      if (!cs::say(NM, ERRMES, "\\n \\%\\% No components of '%t' are %t.\\x", "\\x", vname, trim_right(CLASS))) return;
      if (!cs::say(NM, ERRMES, " Hence none can be chosen to be %t.", "\\x", trim_right(TARGET))) return;
      return refuse();
    }
  }
  if (WHICH == 's') {
    if (LCOUNT > S) {
      if (!cs::say(NM, ERRMES, "\\n \\%\\% The number of components nominated (%i) %s", "\\x", "is out of range.", " ",
                   LCOUNT))
        return;
      if (!cs::say(NM, ERRMES, " Variable '%t' only has %i components.", "\\x", vname, " ", S)) return;
      return refuse();
    }
    // The whole list is tested before the first letter changes, so a refused request leaves CHOICE
    // and RESCNT as they were.
    for (int32_t j = 1; j <= LCOUNT; ++j) {
      const int32_t k = LIST[static_cast<size_t>(LOFF + j - 1)];
      if (k < 1 || k > S) {
        if (!cs::say(NM, ERRMES, "\\n \\%\\% Component number %i chosen is out of range.", "\\x", " ", " ", k)) return;
        if (!cs::say(NM, ERRMES, " Variable '%t' only has %i components.", "\\x", vname, " ", S)) return;
        return refuse();
      }
      if (CANDCHK != 0 && cand_at(k) != CANDL) {
        if (!cs::say(NM, ERRMES, "\\n \\%\\% Component number %i of variable '%t'", " is not\\b %t", vname,
                     trim_right(CLASS), k))
          return;
        if (!cs::say(NM, ERRMES, "  and so it cannot be chosen to be %t.", "\\x", trim_right(TARGET))) return;
        return refuse();
      }
    }
  }
  int32_t requested = 0, fresh = 0;
  auto mark = [&](int32_t k) -> bool {
    if (CANDCHK != 0 && cand_at(k) != CANDL) return true;
    ++requested;
    char& c = ch_at(k);
    // A tshock counts a component with an earlier ashock as a repeat, whereas an ashock on a
    // tshock component is not counted as one.
    if (c == FINAL || (added && FINAL == 't' && c == 'a')) ++NOTNEW;
    // With letters y, n, n and an ashock on components 1 and 3, component 1 becomes '+' and later
    // 'A', component 3 becomes '?' and later 'N', and fresh ends at 1.
    if (!added) {
      c = TRANS;
    } else if (c == 'n') {
      c = TRANS;
      ++fresh;
    } else if (c == 'y' || c == 'a' || c == 't') {
      c = '+';
    } else {
      // In this scheme a number given twice in LIST ends here, since its first visit left '?' or
      // '+'.
      cs::raise_internal(NM, "E-Unexpected SUBSET case 0", ERRMES);
      return false;
    }
    return true;
  };
  if (WHICH == 'a') {
    for (int32_t k = 1; k <= S; ++k)
      if (!mark(k)) return;
  } else {
    for (int32_t j = 1; j <= LCOUNT; ++j)
      if (!mark(LIST[static_cast<size_t>(LOFF + j - 1)])) return;
  }
  // Components that already had a shock were counted by an earlier statement, so an ashock or
  // tshock adds just the fresh ones.
  RESCNT[static_cast<size_t>(v - 1)] += added ? fresh : requested - NOTNEW;
  if (WHICH == 'a' && CANDCHK != 0 && requested != ncand)
    return cs::raise_internal(NM, "E-BGCOMP,BIGSET,BIGVAL problem", ERRMES);
  auto convert = [&](char& c) -> bool {
    if (!added) {
      c = FINAL;
    } else if (c == TRANS) {
      c = 'N';
    } else if (c == '+') {
      c = FINAL == 'a' ? 'A' : 'T';
    } else {
      cs::raise_internal(NM, "E-Unexpected SUBSET case 1", ERRMES);
      return false;
    }
    return true;
  };
  if (requested == S) {
    if (!cs::say(NM, ERRMES, " (All components of '%t' chosen to be\\b %t.)\\x", "\\x", vname, report)) return;
    for (int32_t k = 1; k <= S; ++k)
      if (!convert(ch_at(k))) return;
  } else {
    int32_t listed = 0;
    std::string line(std::max(LLINEW, 10), ' ');
    int32_t active = 0, hi = 0, lo = 0, pos = 0;
    for (int32_t k = 1; k <= S; ++k) {
      char& c = ch_at(k);
      if (!(c == TRANS || (added && c == '+'))) continue;
      if (listed == 0 && !cs::say(NM, ERRMES, " (The following components of '%t'", " have been chosen to be\\b %t :",
                                  vname, report))
        return;
      ++listed;
      if (!convert(c)) return;
      // active, hi, lo and pos carry the state of the printed list from call to call, so they must
      // outlive the loop; the call after it closes the list.
      WQLSTC(0, LLINEW, line, 1, k, active, hi, lo, pos, ERRMES);
      if (cs::err(ERRMES)) return PERET(NM);
    }
    if (listed > 0) {
      WQLSTC(0, LLINEW, line, 0, 0, active, hi, lo, pos, ERRMES);
      if (cs::err(ERRMES)) return PERET(NM);
    }
    if (!cs::check_eq(listed, requested, "E 1 320", NM, ERRMES)) return;
  }
  if (NOTNEW > 0 &&
      !cs::say(NM, ERRMES, "\\n (%i of these components were already %t.)", "\\x", report, " ", NOTNEW))
    return;
  NNEW = requested - NOTNEW;
  DONE = 1;
}

}  // namespace novek
