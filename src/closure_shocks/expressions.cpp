/*
 * Turns the words of a statement into component numbers of one variable. For a variable with set
 * arguments, CMGAS collects the words up to the closing parenthesis into an ArgList, and CLCMPA
 * checks that list and expands it into numbers. CMGVCL handles the form with plain numbers,
 * reading the name and the numbers after it in one call. The set numbers CMGAS stores index
 * RXINC5, so the ArgTables given to CLCMPA must use the same set numbering.
 */
#include "closure_shocks/expressions.h"

#include <algorithm>

#include "closure_shocks/stmtwords.h"
#include "closure_shocks/support.h"
#include "cmdfile/access.h"
#include "runctl/arglist.h"
#include "runctl/complist.h"
#include "runctl/subsets.h"

namespace novek {

// CLAS parses one word at a time and carries its partial result in A, so A must stay untouched
// between the rounds of the loop.
void CMGAS(int32_t K, int32_t FROM, int32_t& NEXT, ArgList& A, const Wqcm& CM, std::string& ERRMES) {
  const char* NM = "CMGAS";
  std::string word(80, ' ');
  CMGNWC(word, K, FROM, NEXT, 0, CM, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  const size_t lp = word.find('(');
  if (lp == std::string::npos) return cs::raise_internal(NM, "E-no (", ERRMES);
  // Anything before the parenthesis in the word, such as the variable's name, is dropped here.
  std::string piece(trim_right(word.substr(lp)));
  bool start = true;
  const Rxinc5& R = RXINC5;
  for (;;) {
    int32_t ok = 1, valid = 1, done = 0, endpos = 0;
    static const std::string kStart = "s", kCont = "c";
    // "s" starts a list and "c" continues it. For the words "x(COM," and "IND)" the pieces are
    // "(COM," with "s" and "IND)" with "c".
    CLAS(start ? kStart : kCont, piece, static_cast<int32_t>(R.STNM.v.size()), R.NUMST, R.STNM.v, 1, 10, A.NARG, A.ARG,
         A.ARGNAM, ok, valid, done, endpos, 0, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (ok == 0 || valid == 0) return cs::raise(NM, "E-Error reading set arguments", ERRMES);
    // NEXT already lies behind the word just parsed, so it needs no change when the list is
    // complete.
    if (done != 0) return;
    std::string w(80, ' ');
    int32_t nx = 0;
    CMGNWC(w, K, NEXT, nx, 0, CM, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    NEXT = nx;
    const size_t len = trim_right(w).size();
    w.resize(len);
    piece.swap(w);
    start = false;
  }
}

// The name is followed by one word of lookahead at a time. A word that turns out not to belong to
// the expression is given back by setting NEXT to its start.
void CMGVCL(int32_t K, int32_t FROM, int32_t& NEXT, std::string& NAME, char& KIND, const ArgTables& T,
            int32_t LCAP, const std::string& CAPNAM, std::vector<int32_t>& LIST, int32_t& COUNT, int32_t& INCR,
            const Wqcm& CM, std::string& ERRMES) {
  const char* NM = "CMGVCL";
  // These defaults are the answer for a variable named alone: all components, with none listed.
  COUNT = 0;
  KIND = 'a';
  INCR = 1;
  NAME = std::string(40, ' ');
  CMGNWC(NAME, K, FROM, NEXT, 0, CM, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  const int32_t v = cs::find_name(NAME, *T.VCNM, T.NVAR);
  if (v == 0) {
    CMSEP("sm", K, cs::absolute(CM, K, FROM), CM, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (!cs::say(NM, ERRMES, " '%t' is not one of the variables.", "\\x", trim_right(NAME))) return;
    return cs::raise(NM, "E-Unknown variable", ERRMES);
  }
  const int32_t size = (*T.VSIZE)[static_cast<size_t>(v - 1)];
  bool first = true;
  for (;;) {
    // The start of the word is kept so that it can be left for the caller to read again.
    const int32_t at = NEXT;
    std::string w(80, ' ');
    int32_t nx = 0;
    CMGNWC(w, K, at, nx, 0, CM, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    // Only the first word is tested for a leading digit; after that CLCMP2 decides through done
    // where the numbers end.
    if (first && !(w[0] >= '0' && w[0] <= '9')) {
      NEXT = at;
      return;
    }
    int32_t ok = 1, done = 0, endpos = 0;
    CLCMP2(first ? "s" : "c", std::string(trim_right(w)), 1, std::string(trim_right(NAME)), size, LCAP, CAPNAM,
           LIST, 0, 0, COUNT, ok, INCR, done, endpos, 1, 0, 0, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (ok == 0) return cs::raise(NM, "E- can not find components.", ERRMES);
    KIND = 's';
    first = false;
    // This word ended the list without being part of it. In "x 1 5 rest" the numbers 1 and 5 are
    // taken and NEXT points at "rest".
    if (done != 0) {
      NEXT = at;
      return;
    }
    NEXT = nx;
  }
}

// Each argument is first reduced to a range of positions, one position for an element or the whole
// set for a set name. The ranges are then stepped through in combination, each combination giving
// one component number.
void CLCMPA(const std::string& NAME, const ArgList& A, const ArgTables& T, int32_t LCAP, const std::string& CAPNAM,
            int32_t OFF, std::vector<int32_t>& LIST, int32_t& COUNT, int32_t& OK, int32_t& INCR,
            std::string& ERRMES) {
  const char* NM = "CLCMPA";
  const std::string dsname = "DSMAP declared in subroutine CLCMPA";
  constexpr int32_t kMaxArg = 10;
  if (A.NARG > kMaxArg) return cs::raise_internal(NM, "E-XMMARG too small", ERRMES);
  OK = 0;
  const Rxinc5& R = *T.SETS;
  // In recovery mode the message already printed is enough: the routine returns with OK 0 and the
  // caller can ask again. Otherwise the same problem becomes an error.
  auto problem = [&]() {
    int32_t rec = 0;
    WQREC(rec, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (rec == 1) return;
    cs::raise(NM, "E-Unexpected input in non-recovery mode", ERRMES);
  };
  const int32_t v = cs::find_name(NAME, *T.VCNM, T.NVAR);
  if (v == 0) {
    if (!cs::say(NM, ERRMES, "\\n \\%\\% Unknown variable '%t'.", "\\x", trim_right(NAME))) return;
    return problem();
  }
  const std::string vname(trim_right((*T.VCNM)[static_cast<size_t>(v - 1)]));
  const int32_t nin = (*T.VNIN)[static_cast<size_t>(v - 1)];
  if (nin != A.NARG) {
    if (!cs::say(NM, ERRMES, "\\n \\%\\% Expected %i arguments for variable '%t',", " but found %i.", vname, " ", nin,
                 A.NARG))
      return;
    return problem();
  }
  // VSTN holds the arguments of all variables end to end, so the earlier counts are summed. With
  // VNIN 2, 0, 1 the third variable has first = 2 and its argument is VSTN[2].
  int64_t first = 0;
  for (int32_t u = 1; u < v; ++u) first += (*T.VNIN)[static_cast<size_t>(u - 1)];
  if (first + nin > static_cast<int64_t>(T.VSTN->size()))
    return cs::raise_internal(NM, "E-Argument table too short", ERRMES);
  std::vector<int32_t> dsmap(100, 0), levptr(kMaxArg, 0), argset(kMaxArg, 0), elidx(kMaxArg, 0),
      sizes(7, 1), lo(7, 1), hi(7, 1);
  int32_t levend = 0;
  auto set_name = [&](int32_t s) {
    return s >= 1 && s <= R.NUMST ? std::string(trim_right(R.STNM(s))) : std::string("?");
  };
  for (int32_t i = 1; i <= A.NARG; ++i) {
    const int32_t D = (*T.VSTN)[static_cast<size_t>(first + i - 1)];
    if (D < 1 || D > R.NUMST) return cs::raise_internal(NM, "E-Bad declared set", ERRMES);
    const int32_t sz = std::max(R.SSZ(D), 0);
    sizes[static_cast<size_t>(i - 1)] = sz;
    // Each argument's subset chain occupies its own stretch of dsmap, beginning at levptr; levend
    // is the total used so far.
    levptr[static_cast<size_t>(i - 1)] = levend;
    const int32_t a = A.ARG[static_cast<size_t>(i - 1)];
    if (a < 1) {
      const std::string el = A.ARGNAM[static_cast<size_t>(i - 1)];
      int32_t pos = 0;
      // ELAD gives the position of the set's first element in the element table. A set without one
      // leaves pos at 0 and the argument is reported as no element.
      const int64_t start = R.ELAD(D);
      if (start > 0)
        for (int32_t k = 1; k <= sz && pos == 0; ++k) {
          const int64_t p = start + k - 1;
          if (p > static_cast<int64_t>(T.ELS->STEL.v.size())) break;
          int32_t eq = 0;
          ICCHEQ(fixed(el, 12), fixed(T.ELS->STEL(p), 12), eq, ERRMES);
          if (cs::err(ERRMES)) return PERET(NM);
          if (eq != 0) pos = k;
        }
      if (pos == 0) {
        WQTOG('t', 0, "\\n \\%\\% Argument number %i of variable '%t' is '\"%t\"'.",
              "\\n  This is not an element of the required set '%t'.\\x", "\\x", vname, trim_right(el), set_name(D),
              i, 0, 0.0f, 0.0f, ERRMES);
        if (cs::err(ERRMES)) return PERET(NM);
        return problem();
      }
      // -1 marks an element for CLCMA1, and equal bounds keep this argument fixed while the others
      // step.
      argset[static_cast<size_t>(i - 1)] = -1;
      elidx[static_cast<size_t>(i - 1)] = pos;
      lo[static_cast<size_t>(i - 1)] = hi[static_cast<size_t>(i - 1)] = pos;
      continue;
    }
    int32_t issub = 0, depth = 0;
    // The argument may be the declared set or a subset reached through several levels; the chain
    // found is what later maps positions in it to positions in the declared set.
    WQISS(a, D, R.NUMSS, R.SSLTSN.v, R.SSBGSN.v, issub, depth, 100, dsname, levend, dsmap, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (issub == 0) {
      WQTOG('t', 0, "\\n \\%\\% Argument number %i of variable '%t' is '%t'.",
            "\\n  This is not a subset of the required set '%t'.", "\\x", vname, set_name(a), set_name(D), i, 0, 0.0f,
            0.0f, ERRMES);
      if (cs::err(ERRMES)) return PERET(NM);
      return problem();
    }
    levend += depth;
    argset[static_cast<size_t>(i - 1)] = a;
    hi[static_cast<size_t>(i - 1)] = std::max(R.SSZ(a), 0);
  }
  COUNT = 0;
  if (A.NARG > 7) return cs::raise_internal(NM, "E-NARG too large", ERRMES);
  for (int32_t i = 1; i <= A.NARG; ++i)
    if (hi[static_cast<size_t>(i - 1)] < lo[static_cast<size_t>(i - 1)]) {
      OK = 1;  // an empty set argument names no component
      INCR = 1;
      return;
    }
  std::string sttp(R.STTP.v.begin(), R.STTP.v.end());
  std::vector<int32_t> loop(lo), idx(7, 1);
  const int32_t nd = std::max(A.NARG, 0);
  for (;;) {
    for (int32_t i = 1; i <= nd; ++i) {
      int32_t r = 0;
      // The loop counts positions in the argument's own set, while component numbers need
      // positions in the declared set, so each one is mapped first.
      CLCMA1(loop[static_cast<size_t>(i - 1)], i, R.SSMPST.v, sttp, R.NUMSS, R.SSIOS.v, nd, argset, elidx,
             T.MAPS->DSSMP, T.MAPS->SSMP.v, levptr, levend, dsmap, r, ERRMES);
      if (cs::err(ERRMES)) return PERET(NM);
      idx[static_cast<size_t>(i - 1)] = r;
    }
    // The sizes are those of the declared sets, with the first argument fastest: sizes 3 and 2
    // with positions 2 and 2 give 2 + (2 - 1) * 3 = 5.
    const int64_t c = WQPARG("f", nd, sizes, idx, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    ++COUNT;
    // Room is checked before the write, against both LCAP and what LIST really holds beyond OFF.
    INCPAR(COUNT, std::min<int64_t>(LCAP, static_cast<int64_t>(LIST.size()) - OFF), CAPNAM, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    LIST[static_cast<size_t>(OFF + COUNT - 1)] = static_cast<int32_t>(c);
    // Steps the positions like an odometer, carrying to the next argument when one passes its
    // upper bound. Bounds 1..3 and 2..2 give (1,2), (2,2), (3,2) and then stop; without arguments
    // the body runs once.
    int32_t d = 0;
    while (d < nd) {
      if (++loop[static_cast<size_t>(d)] <= hi[static_cast<size_t>(d)]) break;
      loop[static_cast<size_t>(d)] = lo[static_cast<size_t>(d)];
      ++d;
    }
    if (d >= nd) break;
  }
  OK = 1;
  INCR = 1;
  // INCR stays 1 only for a strictly increasing list. A subset ordered differently from its parent
  // can give 4, 6, 5, which sets it to 0.
  for (int32_t k = 1; k < COUNT; ++k)
    if (LIST[static_cast<size_t>(OFF + k - 1)] >= LIST[static_cast<size_t>(OFF + k)]) {
      INCR = 0;
      break;
    }
}

}  // namespace novek
