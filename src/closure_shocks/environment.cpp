/*
 * Stores a closure as a sequence of binary records, reads such a sequence back, and compares the
 * variables read with those of the model. WREN4 and RDEN4 go through the records in the same
 * order, so a change to one needs the matching change in the other. COMPAT takes the old count,
 * names and sizes in the form RDEN4 fills them in, so the read comes first. Failures travel in
 * ERRMES, which is tested between steps and ends the routine early.
 */
#include "closure_shocks/environment.h"

#include <algorithm>

#include "closure_shocks/ptrrecord.h"
#include "closure_shocks/support.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/modelinfo.h"
#include "host/hostfile.h"

namespace novek {

// The tag and model records go straight to the host layer, the variables and both lists through
// the keyed writers. A failure at a later step leaves the earlier records on the unit, since
// nothing here rewinds or closes it.
void WREN4(int32_t UNIT, const std::string& MODEL, int32_t VERSION, const std::string& IDENT, int32_t NVAR,
           const std::vector<std::string>& VARNAM, const std::vector<int32_t>& VARSIZ,
           const std::vector<int32_t>& EXPTR, const std::vector<int32_t>& ENDPTR, int32_t MMLIST, int32_t TEXLST,
           const std::vector<int32_t>& EXLST, int32_t TNDLST, const std::vector<int32_t>& ENDLST, int32_t MMRLI,
           int32_t MMRLCH, std::string& ERRMES) {
  const char* NM = "WREN4";
  // The name loop and the span over VARSIZ below both run to NVAR, so shorter tables would be read
  // past their end.
  if (NVAR > static_cast<int32_t>(VARNAM.size()) || NVAR > static_cast<int32_t>(VARSIZ.size()))
    return cs::raise_internal(NM, "E-Variable tables shorter than NVAR", ERRMES);
  const char tag[4] = {'M', 'O', 'D', 'L'};
  int ios = host::write_record(UNIT, {{tag, 4}});
  // The model record is tried only once the tag is out, so ios keeps the first failure and one
  // test serves both writes.
  if (ios == 0) {
    // Exact widths keep this record at 4 + 8 + 4 + 60 = 76 bytes whatever the lengths of MODEL and
    // IDENT.
    const std::string pre = "    ", m = fixed(MODEL, 8), id = fixed(IDENT, 60);
    const int32_t ver = VERSION;
    ios = host::write_record(UNIT, {{pre.data(), 4}, {m.data(), 8}, {&ver, 4}, {id.data(), 60}});
  }
  if (ios != 0) {
    WQWERR(UNIT, ios, ERRMES);
    return PERETM(NM, ERRMES);
  }
  // With NVAR 0 the table still holds one blank name, so WRVARS does not get an empty vector.
  std::vector<std::string> names(static_cast<size_t>(std::max(NVAR, 1)), blanks(15));
  for (int32_t v = 0; v < NVAR; ++v) names[static_cast<size_t>(v)] = fixed(VARNAM[static_cast<size_t>(v)], 15);
  WRVARS(UNIT, NVAR, NVAR, names, std::span<const int32_t>(VARSIZ.data(), static_cast<size_t>(NVAR)), MMRLI, MMRLCH,
         "    ", ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  WRPTR(UNIT, "OREX", "    ", MMRLI, NVAR, static_cast<int32_t>(EXPTR.size()), EXPTR, TEXLST, MMLIST, EXLST,
        ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  WRPTR(UNIT, "ORND", "    ", MMRLI, NVAR, static_cast<int32_t>(ENDPTR.size()), ENDPTR, TNDLST, MMLIST, ENDLST,
        ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
}

// The variables must be read before the lists, because RPTRD needs OLDNV and OLDSIZ to interpret
// them. Outputs filled before a failure keep their new values, so a caller must test ERRMES before
// using them.
void RDEN4(int32_t UNIT, int32_t NVCAP, int32_t MMCOMP, int32_t MMLIST, int32_t PRINT, std::string& OLDMOD,
           int32_t& OLDVER, std::string& IDENT, int32_t& OLDNV, std::vector<std::string>& OLDNAM,
           std::vector<int32_t>& OLDSIZ, std::vector<int32_t>& EXPTR, std::vector<int32_t>& ENDPTR,
           int32_t& TEXLST, std::vector<int32_t>& EXLST, int32_t& TNDLST, std::vector<int32_t>& ENDLST,
           std::string& ERRMES) {
  const char* NM = "RDEN4";
  OLDMOD = blanks(8);
  std::string id = blanks(60);
  RMODEL(UNIT, OLDMOD, OLDVER, id, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  store(IDENT, id);
  // An IDENT that is still empty after the store takes the full 60 letters instead.
  if (IDENT.empty()) IDENT = id;
  if (PRINT != 0) {
    if (!cs::say(NM, ERRMES, " INFORMATION FROM THE OLD FILE IS AS FOLLOWS:")) return;
    TMODEL(0, OLDMOD, OLDVER, id, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
  }
  const int32_t cap = std::max(NVCAP, 0);
  // The name and size tables grow to the capacity but are not shrunk; names left from an earlier
  // use are blanked over the whole table.
  if (static_cast<int32_t>(OLDNAM.size()) < cap) OLDNAM.resize(static_cast<size_t>(cap));
  for (auto& s : OLDNAM) s = blanks(15);
  if (OLDNAM.empty()) OLDNAM.assign(1, blanks(15));
  if (static_cast<int32_t>(OLDSIZ.size()) < cap) OLDSIZ.resize(static_cast<size_t>(cap));
  OLDNV = 0;
  RDVARS(UNIT, cap, "NUMCVC", MMCOMP, "MMCOMP", OLDNV, OLDNAM, std::span<int32_t>(OLDSIZ), "    ", ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  // OLDNV is known only after RDVARS, so the count arrays are checked here, before RPTRD fills one
  // count per variable.
  if (OLDNV > static_cast<int32_t>(EXPTR.size()) || OLDNV > static_cast<int32_t>(ENDPTR.size()))
    return cs::raise_internal(NM, "E-Count arrays shorter than NVCAP", ERRMES);
  // A negative size from the file ends the read before it can serve as a component range for the
  // lists.
  for (int32_t v = 0; v < OLDNV; ++v)
    if (OLDSIZ[static_cast<size_t>(v)] < 0) {
      cs::check_le(0, OLDSIZ[static_cast<size_t>(v)], "E 2 120", NM, ERRMES);
      return;
    }
  std::string keybuf = blanks(4);
  RPTRD(UNIT, "OREX", OLDNV, OLDSIZ, EXPTR, TEXLST, MMLIST, "MMLIST", EXLST, "    ", keybuf, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  // The second RPTRD works on the same ERRMES, so a warning from the exogenous list is saved here.
  // It is put back if the endogenous list gives none; if both warn, the second stands.
  std::string w = ERRMES;
  RPTRD(UNIT, "ORND", OLDNV, OLDSIZ, ENDPTR, TNDLST, MMLIST, "MMLIST", ENDLST, "    ", keybuf, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  if (is_warning(w) && !is_warning(ERRMES)) ERRMES = w;
}

// A difference is an answer, not an error: it comes back as RESULT "no" without raising ERRMES. If
// a comparison or a printed line fails, the routine returns with RESULT as the caller left it, so
// ERRMES has to be tested first.
void COMPAT(int32_t NVAR, const std::vector<std::string>& VARNAM, const std::vector<int32_t>& VARSIZ,
            const std::string& /*MODEL*/, int32_t /*VERSION*/, int32_t OLDNV, const std::vector<std::string>& OLDNAM,
            const std::vector<int32_t>& OLDSIZ, const std::string& FILEKIND, const std::string& OLDFILE,
            char /*SRC*/, std::string& RESULT, std::string& ERRMES) {
  const char* NM = "COMPAT";
  // kind is 0 for no difference, 1 for the count, 2 for a name, 3 for a size; bad is the number,
  // from 1, of the variable concerned. With model sizes 3, 5 and old sizes 3, 4 under equal names,
  // the loop ends with kind 3 and bad 2.
  int kind = 0, bad = 0;
  // Equal counts are settled first, which lets the loop index the old tables up to NVAR.
  if (OLDNV != NVAR) {
    kind = 1;
  } else {
    for (int32_t v = 1; v <= NVAR; ++v) {
      const std::string a = fixed(VARNAM[static_cast<size_t>(v - 1)], 15);
      const std::string b = fixed(OLDNAM[static_cast<size_t>(v - 1)], 15);
      int32_t eq = 0;
      ICCHEQ(a, b, eq, ERRMES);
      if (cs::err(ERRMES)) return PERET(NM);
      // Sizes are compared only under equal names, so a renamed variable of another length is
      // reported by its name.
      if (eq == 0) {
        kind = 2;
      } else if (OLDSIZ[static_cast<size_t>(v - 1)] != VARSIZ[static_cast<size_t>(v - 1)]) {
        kind = 3;
      }
      if (kind != 0) {
        bad = v;
        break;
      }
    }
  }
  if (kind == 0) {
    RESULT = "ok";
    return;
  }
  const std::string_view fk = trim_right(FILEKIND), of = trim_right(OLDFILE);
  if (!cs::say(NM, ERRMES, "\\n  ??ERROR reading old economic environment.")) return;
  if (!cs::say(NM, ERRMES, " Some information on the old file '%t'", "\\x", of)) return;
  if (!cs::say(NM, ERRMES, " is incompatible with the corresponding ")) return;
  if (!cs::say(NM, ERRMES, " information on the original '%t' file.", "\\x", fk)) return;
  if (kind == 1) {
    if (!cs::say(NM, ERRMES, " The '%t' file shows the model has %i vector variables ", "\\x", fk, " ", NVAR)) return;
    if (!cs::say(NM, ERRMES, "  but the information on old file '%t' ", "\\x", of)) return;
    if (!cs::say(NM, ERRMES, " is that there are %i vector variables.", "\\x", " ", " ", OLDNV)) return;
  } else if (kind == 2) {
    if (!cs::say(NM, ERRMES, " The '%t' file indicates that variable number %i", "\\x", fk, " ", bad)) return;
    if (!cs::say(NM, ERRMES, " has name '%t'", "\\x", trim_right(VARNAM[static_cast<size_t>(bad - 1)]))) return;
    if (!cs::say(NM, ERRMES, "  but the information on old file '%t' ", "\\x", of)) return;
    if (!cs::say(NM, ERRMES, " is that its name is '%t'.", "\\x", trim_right(OLDNAM[static_cast<size_t>(bad - 1)])))
      return;
  } else {
    if (!cs::say(NM, ERRMES, "\\n The '%t' file indicates that variable '%t'", "\\x", fk,
                 trim_right(VARNAM[static_cast<size_t>(bad - 1)])))
      return;
    if (!cs::say(NM, ERRMES, " has length %i", "\\x", " ", " ", VARSIZ[static_cast<size_t>(bad - 1)])) return;
    if (!cs::say(NM, ERRMES, "  but the information on old file '%t' ", "\\x", of)) return;
    if (!cs::say(NM, ERRMES, " is that its length is %i", "\\x", " ", " ", OLDSIZ[static_cast<size_t>(bad - 1)]))
      return;
  }
  RESULT = "no";
}

}  // namespace novek
