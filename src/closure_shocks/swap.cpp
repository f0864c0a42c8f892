/*
 * Changes the status letters of variable components in a caller's character span and keeps the
 * per-variable counts of 'x' and 'n' in step. ENCKSW and ENSWP both check the whole request before
 * they write: ENCKSW then flips the two selections through ENCHVC, while ENSWP sets two whole
 * variables through ENCHV. ENCHVC moves the counts by one per component and relies on its caller's
 * checks; ENCHV sets them outright. ENCKSW raises an error for a refused swap, whereas ENSWP only
 * tells the user why.
 */
#include "closure_shocks/swap.h"

#include "closure_shocks/support.h"
#include "runctl/complist.h"

namespace novek {

// The counts move by one for each selected component without a look at its old letter, so they
// stay right only when every one holds the other letter beforehand and is listed once.
void ENCHVC(char NEWL, int32_t /*LCAP*/, int32_t START, const std::vector<int32_t>& LIST, int32_t COUNT,
            int32_t SIZE, int64_t OFFSET, int64_t /*SCAP*/, std::span<char> S, int32_t& EXCNT, int32_t& ENDCNT) {
  const int32_t n = COUNT == 0 ? SIZE : COUNT;
  for (int32_t j = 1; j <= n; ++j) {
    // With OFFSET 10, START 4 and LIST[4] = 3, the first pass (j = 1) takes component 3 and writes
    // S[12].
    const int32_t k = COUNT == 0 ? j : LIST[static_cast<size_t>(START + j - 1)];
    S[static_cast<size_t>(OFFSET + k - 1)] = NEWL;
    if (NEWL == 'x') {
      ++EXCNT;
      --ENDCNT;
    } else {
      ++ENDCNT;
      --EXCNT;
    }
  }
}

// Does all its checks before the first write to S or the counts, which is what makes a swap all or
// nothing. When say returns false the routine leaves at once, without going on to "E-Swap failed".
void ENCKSW(int32_t /*MMCOMP*/, const std::string& LNAME, int32_t LSTART, const std::vector<int32_t>& LLIST,
            int32_t LCOUNT, const std::string& RNAME, int32_t RSTART, const std::vector<int32_t>& RLIST,
            int32_t RCOUNT, const std::vector<int32_t>& VAROFF, int32_t NVAR, const std::vector<std::string>& VCNM,
            const std::vector<int32_t>& SIZES, std::vector<int32_t>& ENDCNT, std::vector<int32_t>& EXCNT,
            int64_t SCAP, int64_t COLOFF, std::span<char> S, std::string& ERRMES) {
  const char* NM = "ENCKSW";
  const std::string ln(trim_right(LNAME)), rn(trim_right(RNAME));
  auto failed = [&]() { cs::raise(NM, "E-Swap failed", ERRMES); };
  auto failed_because = [&]() {
    return cs::say(NM, ERRMES, "\\n Swap of components of variables '%t'", " and '%t' failed because:", ln, rn);
  };
  const int32_t lv = cs::find_name(LNAME, VCNM, NVAR);
  if (lv == 0) {
    if (cs::say(NM, ERRMES, "\\n \\%\\% There is no variable called '%t'.", "\\x", ln)) failed();
    return;
  }
  const int32_t rv = cs::find_name(RNAME, VCNM, NVAR);
  if (rv == 0) {
    if (cs::say(NM, ERRMES, "\\n \\%\\% There is no variable called '%t'.", "\\x", rn)) failed();
    return;
  }
  const int32_t lsz = SIZES[static_cast<size_t>(lv - 1)], rsz = SIZES[static_cast<size_t>(rv - 1)];
  const int64_t loff = COLOFF + VAROFF[static_cast<size_t>(lv - 1)];
  const int64_t roff = COLOFF + VAROFF[static_cast<size_t>(rv - 1)];
  // Both variables must lie wholly within SCAP and within the span itself, because the letters are
  // later read and written with no further test against the length of S.
  if (loff + lsz > SCAP || roff + rsz > SCAP || loff + lsz > static_cast<int64_t>(S.size()) ||
      roff + rsz > static_cast<int64_t>(S.size()))
    return cs::raise_internal(NM, "E-Status string too short", ERRMES);
  // Holds references to the trimmed names and the caller's lists, so it is good only inside this
  // call.
  struct Side {
    const std::string& name;
    int32_t count, size, start;
    const std::vector<int32_t>& list;
  };
  const Side sides[2] = {{ln, LCOUNT, lsz, LSTART, LLIST}, {rn, RCOUNT, rsz, RSTART, RLIST}};
  for (const Side& s : sides)
    if (s.count > s.size) {
      if (!failed_because()) return;
      if (!cs::say(NM, ERRMES, " \\%\\% The number of swap components (%i) of '%t' is greater than", "\\x", s.name, " ",
                   s.count))
        return;
      if (!cs::say(NM, ERRMES, " the total number of components of '%t', (%i).", "\\x", s.name, " ", s.size)) return;
      return failed();
    }
  // A count of 0 becomes the variable's size, so a whole variable of 3 components can be swapped
  // with 3 listed components of another.
  const int32_t nl = LCOUNT == 0 ? lsz : LCOUNT, nr = RCOUNT == 0 ? rsz : RCOUNT;
  if (nl != nr) {
    if (!cs::say(NM, ERRMES, "\\n \\%\\% Number of components to be swapped between '%t'",
                 "\\n  and '%t' not compatible.", ln, rn))
      return;
    // The variable named before the side, as the line above names both.
    if (!cs::say(NM, ERRMES, " This is because the number of swap components (%i) of %s", " on the left hand side",
                 "'" + ln + "'", " ", nl))
      return;
    if (!cs::say(NM, ERRMES, " is not equal to the number (%i) on the right hand side.", "\\x", " ", " ", nr)) return;
    return failed();
  }
  auto comp = [](const Side& s, int32_t j) {
    return s.count == 0 ? j : s.list[static_cast<size_t>(s.start + j - 1)];
  };
  auto ranges = [&](const Side& s) -> bool {
    if (s.count == 0) return true;
    for (int32_t j = 1; j <= s.count; ++j) {
      const int32_t k = comp(s, j);
      if (k < 1 || k > s.size) {
        if (!failed_because()) return false;
        if (cs::say(NM, ERRMES, " \\%\\% Component %i is not in range of valid components for %t.", "\\x", s.name,
                    " ", k))
          failed();
        return false;
      }
    }
    return true;
  };
  // Only two whole variables of size 0 get here, as a nonzero count gives a nonzero nl. Leaving
  // now avoids reading a first letter that does not exist.
  if (nl == 0) {
    return void(cs::say(NM, ERRMES, " (Swapped %i component(s) of '%t' and '%t'.)", "\\x",
                        trim_right(VCNM[static_cast<size_t>(lv - 1)]), trim_right(VCNM[static_cast<size_t>(rv - 1)]),
                        0));
  }
  const Side& L = sides[0];
  const Side& R = sides[1];
  auto letter_test = [&](char l) -> bool {
    if (l == 'x' || l == 'n') return true;
    if (!cs::say(NM, ERRMES, "\\n \\%\\% Attempt to swap a component of '%t' which is ",
                 "\\n  neither exogenous or endogenous.", ln))
      return false;
    if (cs::say(NM, ERRMES, " Have all components been set exogenous or endogenous?")) failed();
    return false;
  };
  // A whole variable's first letter can be read straight away. Listed components must pass ranges
  // first, so their letter test waits until after the consistency loop.
  if (L.count == 0 && !letter_test(S[static_cast<size_t>(loff)])) return;
  if (!ranges(L)) return;
  const char Lfirst = S[static_cast<size_t>(loff + comp(L, 1) - 1)];
  for (int32_t j = 2; j <= nl; ++j)
    if (S[static_cast<size_t>(loff + comp(L, j) - 1)] != Lfirst) {
      if (!failed_because()) return;
      if (!cs::say(NM, ERRMES, " \\%\\% Exog/endog type not consistent in swap", " command, variable '%t'.", ln))
        return;
      if (cs::say(NM, ERRMES, " Some components of %t are exogenous  and some endogenous.", "\\x", ln)) failed();
      return;
    }
  if (L.count != 0 && !letter_test(Lfirst)) return;
  // The right side has to hold the opposite letter throughout. Testing against T also rejects
  // letters other than 'x' and 'n', and it means no component can be on both sides, even if both
  // names are the same variable.
  const char T = Lfirst == 'x' ? 'n' : 'x';
  if (!ranges(R)) return;
  for (int32_t j = 1; j <= nr; ++j)
    if (S[static_cast<size_t>(roff + comp(R, j) - 1)] != T) {
      if (!failed_because()) return;
      if (!cs::say(NM, ERRMES, " \\%\\% Exog/endog type not consistent in swap", " command, variable '%t'.", rn))
        return;
      if (!cs::say(NM, ERRMES, " Some components of %t are exogenous  and some endogenous,", "\\x", rn)) return;
      if (cs::say(NM, ERRMES, " or some components have not been specified as either type.")) failed();
      return;
    }
  // Writing starts here. If the left side is two 'n' and the right two 'x', the left variable's
  // EXCNT rises by 2 and its ENDCNT falls by 2, and the right variable's move the other way.
  // ENCHVC takes EXCNT before ENDCNT, the reverse of this routine's own parameters.
  ENCHVC(T, 0, LSTART, LLIST, LCOUNT, lsz, loff, SCAP, S, EXCNT[static_cast<size_t>(lv - 1)],
         ENDCNT[static_cast<size_t>(lv - 1)]);
  ENCHVC(Lfirst, 0, RSTART, RLIST, RCOUNT, rsz, roff, SCAP, S, EXCNT[static_cast<size_t>(rv - 1)],
         ENDCNT[static_cast<size_t>(rv - 1)]);
  cs::say(NM, ERRMES, " (Swapped %i component(s) of '%t' and '%t'.)", "\\x",
          trim_right(VCNM[static_cast<size_t>(lv - 1)]), trim_right(VCNM[static_cast<size_t>(rv - 1)]), nl);
}

void ENCHV(char NEWL, int32_t REPORT, const std::string& NAME, int32_t SIZE, int64_t OFFSET, int64_t /*MMNCOL*/,
           std::span<char> SHENV, int32_t& EXCNT, int32_t& ENDCNT, std::string& ERRMES) {
  const char* NM = "ENCHV";
  const char* kind = NEWL == 'x' ? "exogenous. " : "endogenous.";
  if (NEWL != 'x' && NEWL != 'n') return cs::raise_internal(NM, "E-invalid value for variable COMP.", ERRMES);
  // A SIZE of 0 leaves all true, so it ends below as already set. The message in that branch does
  // not depend on REPORT.
  bool all = true;
  for (int32_t k = 1; k <= SIZE; ++k)
    if (SHENV[static_cast<size_t>(OFFSET + k - 1)] != NEWL) all = false;
  if (all) {
    cs::say(NM, ERRMES, "\\n All %i component(s) of variable '%t'", " were already %t.", trim_right(NAME), kind, SIZE);
    return;
  }
  for (int32_t k = 1; k <= SIZE; ++k) SHENV[static_cast<size_t>(OFFSET + k - 1)] = NEWL;
  // The counts are set outright instead of adjusted, so a variable that was mixed before comes out
  // with right counts too.
  EXCNT = NEWL == 'x' ? SIZE : 0;
  ENDCNT = NEWL == 'x' ? 0 : SIZE;
  if (REPORT != 0)
    cs::say(NM, ERRMES, "\\n All %i component(s) of variable '%t'", " set %t.", trim_right(NAME), kind, SIZE);
}

void ENSWP(const std::string& LINE, int32_t POS, int32_t NVAR, const std::vector<int32_t>& SIZES,
           const std::vector<int32_t>& VAROFF, const std::vector<std::string>& VCNM, int64_t MMNCOL,
           std::span<char> SHENV, std::vector<int32_t>& EXCNT, std::vector<int32_t>& ENDCNT, std::string& ERRMES) {
  const char* NM = "ENSWP";
  auto no_change = [&]() { cs::say(NM, ERRMES, "(No change made.)"); };
  int32_t found = 0, f1 = 0, l1 = 0;
  WQGNWL(LINE, POS, found, f1, l1, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  if (found == 0) {
    if (cs::say(NM, ERRMES, "\\nNo variables specified.")) no_change();
    return;
  }
  const std::string w1 = LINE.substr(static_cast<size_t>(f1 - 1), static_cast<size_t>(l1 - f1 + 1));
  const int32_t v1 = cs::find_name(w1, VCNM, NVAR);
  // An unknown first name is reported but the search goes on, so that a bad second name is
  // reported as well; the v1 == 0 test further down then stops the change.
  if (v1 == 0 && !cs::say(NM, ERRMES, "\\nThere is no variable called '%t'.", "\\x", w1)) return;
  int32_t f2 = 0, l2 = 0;
  WQGNWL(LINE, l1 + 1, found, f2, l2, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  if (found == 0) {
    if (cs::say(NM, ERRMES, "\\nOnly one variable specified.")) no_change();
    return;
  }
  const std::string w2 = LINE.substr(static_cast<size_t>(f2 - 1), static_cast<size_t>(l2 - f2 + 1));
  const int32_t v2 = cs::find_name(w2, VCNM, NVAR);
  if (v2 == 0) {
    if (cs::say(NM, ERRMES, "\\nThere is no variable called '%t'.", "\\x", w2)) no_change();
    return;
  }
  if (v1 == 0) return no_change();
  auto ix = [](int32_t v) { return static_cast<size_t>(v - 1); };
  if (SIZES[ix(v1)] != SIZES[ix(v2)]) {
    if (cs::say(NM, ERRMES, "\\n'%t' does not have the same ", "number of components as '%t'.", w1, w2)) no_change();
    return;
  }
  // Each variable has to be all one letter, because its first letter alone will stand for the
  // whole of it below.
  for (int32_t v : {v1, v2})
    if (EXCNT[ix(v)] != 0 && ENDCNT[ix(v)] != 0) {
      if (cs::say(NM, ERRMES, "\\nComponents of '%t' are a mixture of exogenous/endogenous.", "\\x",
                  v == v1 ? w1 : w2))
        no_change();
      return;
    }
  // With equal sizes and no mixture, equal counts mean equal status: 5 and 5 are both exogenous,
  // while 5 and 0 can be swapped. Naming the same variable twice also ends here.
  if (EXCNT[ix(v1)] == EXCNT[ix(v2)]) {
    if (cs::say(NM, ERRMES, EXCNT[ix(v1)] == 0 ? "\\nBoth variables are all endogenous."
                                               : "\\nBoth variables are all exogenous."))
      no_change();
    return;
  }
  const int64_t o1 = VAROFF[ix(v1)], o2 = VAROFF[ix(v2)];
  // Both letters are saved before the first ENCHV call, which overwrites those of the first
  // variable.
  const char c1 = SHENV[static_cast<size_t>(o1)], c2 = SHENV[static_cast<size_t>(o2)];
  ENCHV(c2, 1, VCNM[ix(v1)], SIZES[ix(v1)], o1, MMNCOL, SHENV, EXCNT[ix(v1)], ENDCNT[ix(v1)], ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  ENCHV(c1, 1, VCNM[ix(v2)], SIZES[ix(v2)], o2, MMNCOL, SHENV, EXCNT[ix(v2)], ENDCNT[ix(v2)], ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
}

void CHGCN(const std::string& NAME, int32_t NCOMP, const std::string& KIND, int32_t LCAP, const std::string& CAPNAM,
           int32_t LSTART, std::vector<int32_t>& LIST, int32_t LINLEN, int32_t& COUNT, int32_t& OK,
           std::string& ERRMES) {
  const char* NM = "CHGCN";
  OK = 0;
  if (!cs::say(NM, ERRMES, "\\n Type in the NUMBER of components of '%t' you", " wish to set %t.", trim_right(NAME),
               trim_right(KIND)))
    return;
  int32_t n = 0;
  WQBET(1, NCOMP, n, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  if (!cs::say(NM, ERRMES, "\\n Type in the %i ACTUAL COMPONENT(S) of '%t' you", " wish to set %t.", trim_right(NAME),
               trim_right(KIND), n))
    return;
  std::string answer = "  ";
  RDCMP(LCAP, CAPNAM, LIST, n, LSTART, LINLEN, answer, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  COUNT = n;
  // The answer starts as two blanks, so OK becomes 1 only if RDCMP puts "ok" there. COUNT is set
  // either way, but not after an error.
  OK = answer == "ok" ? 1 : 0;
}

}  // namespace novek
