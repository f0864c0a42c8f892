/*
 * Chooses variables by comparing their argument sets with a wanted list of set numbers. One pass
 * over the variables keeps a running position in the packed set numbers, and CHAI1V marks all
 * components of each match in the shared choice string and counts. If nothing matched, the wanted
 * form is spelled out with set names in a message, which by itself is not an error.
 */
#include "closure_shocks/choosers.h"

#include "closure_shocks/support.h"

namespace novek {

void CHSVS(const std::string& CLASS, const std::string& TARGET, const ChoiceVars& V,
           const std::vector<std::string>& STNM, const std::vector<int32_t>& CANDCNT, std::vector<int32_t>& RESCNT,
           int32_t LLINEW, std::span<const char> CAND, std::span<char> CHOICE, const std::vector<int32_t>& VNIN,
           const std::vector<int32_t>& VSTN, int32_t PNARG, const std::vector<int32_t>& PSETS, int32_t& NCHOSEN,
           int32_t CANDCHK, char FINAL, std::string& ERRMES) {
  const char* NM = "CHSVS";
  NCHOSEN = 0;
  int64_t first = 0;
  static const std::vector<int32_t> none;
  for (int32_t v = 1; v <= V.NVAR; ++v) {
    const int32_t na = VNIN[static_cast<size_t>(v - 1)];
    // A variable without candidates is passed over. With PNARG 0 the comparison loop does not run,
    // so having no arguments is already a match.
    bool match = CANDCNT[static_cast<size_t>(v - 1)] != 0 && na == PNARG;
    for (int32_t j = 0; match && j < na; ++j)
      if (first + j >= static_cast<int64_t>(VSTN.size()) ||
          VSTN[static_cast<size_t>(first + j)] != PSETS[static_cast<size_t>(j)])
        match = false;
    // The position moves on for unmatched variables too. With VNIN 1, 2, 1 the sets of the third
    // variable start at index 3.
    first += na;
    if (!match) continue;
    ++NCHOSEN;
    int32_t vnum = 0, nnew = 0, notnew = 0, done = 0;
    CHAI1V(V, CLASS, TARGET, CAND, 0, CHOICE, 0, (*V.NAMES)[static_cast<size_t>(v - 1)], 'a', FINAL, 't', vnum, none, 0,
           0, CANDCHK, 'y', CANDCNT, RESCNT, LLINEW, nnew, notnew, done, 0, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (done == 0) return cs::raise(NM, "E-var by set arg choice not done correctly", ERRMES);
  }
  if (NCHOSEN > 0) return;
  if (PNARG == 0) {
    cs::say(NM, ERRMES, "\\n There are no macro variables available for selection.");
    return;
  }
  std::string form = " '(";
  for (int32_t j = 0; j < PNARG; ++j) {
    const int32_t s = PSETS[static_cast<size_t>(j)];
    if (j > 0) form += ",";
    // A set number outside STNM is shown as "?", which keeps the message from indexing past the
    // names.
    form += s >= 1 && s <= static_cast<int32_t>(STNM.size()) ? std::string(trim_right(STNM[static_cast<size_t>(s - 1)]))
                                                             : std::string("?");
  }
  form += ")'";
  if (!cs::say(NM, ERRMES, "\\n There are no variables of the form")) return;
  cs::say(NM, ERRMES, "%t", "\\n available for selection.", form);
}

}  // namespace novek
