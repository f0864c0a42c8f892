// Quantifiers, index names, argument lists and the WRITE and DISPLAY
// parser.
#include "extra/writestmt.h"

#include "extra/detail.h"
#include "extra/statements.h"
#include "modeltables/records.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/subsets.h"
#include "runctl/textutil.h"

namespace novek {

using namespace extra_detail;

namespace {

// Brings a name to the 12 characters in which index and element names are compared.
std::string first12(std::string_view s) { return fixed(s.substr(0, std::min<size_t>(12, s.size())), 12); }

}  // namespace

// Enters an index name in two places: the active list A, used to check this statement, and the
// name table IX, whose row becomes the index's number in the token stream. A name already in IX
// gets its old row back. As in the other parsers here, a true result from syntax or semantic lets
// the work go on after the report, and false ends the routine.
void KLSMIX(const Token& T, int32_t& INDEX, IndexNames& IX, ActiveIndices& A, const StmtPlace& P,
            std::string& ERRMES) {
  const char* N = "KLSMIX";
  INDEX = 0;
  int32_t letter = 0;
  WQISLT(T.TEXT[0], letter);
  if (!letter && !syntax(N, T.POS, {" Index names must begin with a letter."}, P, ERRMES)) return;
  if (T.LEN > 12 && !syntax(N, T.POS, {" Indices are limited to %i characters.", "\\x", "\\x", " ", " ", " ", 12}, P,
                            ERRMES))
    return;
  const std::string name = first12(T.word());
  // A repeated name is reported once. If the parse goes on, it still takes a slot of its own, so
  // A.COUNT keeps step with the quantifiers counted in KLSRWD.
  for (int32_t k = 0; k < A.COUNT; ++k)
    if (same_nocase(A.NAMES[k], name)) {
      if (!semantic(N, T.POS, {" Index is already active."}, P, ERRMES)) return;
      break;
    }
  // Room is tested before COUNT moves, so an error here leaves A and IX unchanged.
  INCPAR(A.COUNT + 1, A.MMINSK, "MMINSK", ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  const int32_t slot = A.COUNT++;
  A.NAMES[slot] = name;
  // The set is not known yet: KLSGQ has this slot filled when it reaches the set name. KLSGA takes
  // 0 as unknown and skips its subset check.
  A.SETS[slot] = 0;
  int32_t found = 0, row = 0;
  if (IX.COUNT > 0) {
    GICFD(name, IX.NAMES, 1, IX.COUNT, found, row, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
  }
  if (!found) {
    INCPAR(IX.COUNT + 1, IX.MMNIN, "MMNIN declared locally in KMPEAC", ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    row = ++IX.COUNT;
    IX.NAMES[static_cast<size_t>(row - 1)] = name;
  }
  INDEX = row;
  A.INDEX[slot] = row;
}

// Reads one quantifier with one state per expected token, 1 to 7 for "(", ALL, ",", index, ",",
// set and ")". The first token that does not fit ends the routine with Q.ERR set. Tokens are
// stored only once the closing token has been read, so a broken quantifier leaves nothing
// half-written in B.
void KLSGQ(std::string_view TYPE, Quantifier& Q, const Rxinc5& X, TokenBuffer& B, IndexNames& IX,
           ActiveIndices& A, const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KLSGQ";
  Q = Quantifier{};
  int32_t state = 1;
  Token t;
  // Indexed by state, which starts at 1, so the first entry is not used.
  static constexpr const char* expect[] = {"", "(", "ALL", ",", "index name", ",", "set name", ")"};
  while (true) {
    KLSNT2(t, P, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    bool fits = false;
    if (t.CLS == 'f') Q.END = 1;
    if (t.CLS != 'f' && t.CLS != 'e') {
      switch (state) {
        case 1: fits = t.op("("); break;
        case 2: fits = t.name_is("ALL"); break;
        case 3:
        case 5: fits = t.op(","); break;
        case 4:
        case 6: fits = t.CLS == 'n' || t.CLS == 'd'; break;
        case 7: fits = t.op(")") || t.op(":"); break;
        default: return xinternal(N, "E-Unexpected state", ERRMES);
      }
    }
    if (!fits) {
      const Msg m{" Expecting '%s' as part of a quantifier.", "\\x", "\\x", expect[state]};
      if (t.CLS == 'e')
        say(N, m, ERRMES);
      else
        syntax(N, t.POS, m, P, ERRMES);
      Q.ERR = 1;
      return;
    }
    if (state == 4) {
      KLSMIX(t, Q.INDEX, IX, A, P, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
    } else if (state == 6) {
      // A.COUNT - 1 is the slot that KLSMIX added in state 4, which ties the set to its index.
      KLSMST(t.word(), t.POS, X, Q.SET, P, ERRMES, &A.SETS[A.COUNT - 1]);
      if (is_error(ERRMES)) return PERET(N);
    } else if (state == 7) {
      const bool colon = t.op(":");
      if (colon && !semantic(N, t.POS, {" Conditionals not allowed here."}, P, ERRMES)) return;
      if (KLXST.RUNOK && (TYPE == "wr" || TYPE == "ds" || TYPE == "rd")) {
        // KLNXT2 expects exactly this order. Index 1 over set 4 gives "OALL", "I1  ", "S4  ".
        append_token(B, "op", 0, "ALL", ERRMES);
        if (!is_error(ERRMES)) append_token(B, "in", Q.INDEX, " ", ERRMES);
        if (!is_error(ERRMES)) append_token(B, "st", Q.SET, " ", ERRMES);
        if (is_error(ERRMES)) return PERET(N);
      }
      Q.COND = colon ? 1 : 0;
      return;
    }
    ++state;
  }
}

// Finds an element by reading the set's names one after the other, which works only for a set with
// fixed elements ('f'). ELNO is the place within the set, from 1, and stays 0 when the name is not
// found.
void KLSCEN(std::string_view NAME, int32_t S, int32_t POS, const Rxinc5& X, int32_t& ELNO, const StmtPlace& P,
            std::string& ERRMES) {
  const char* N = "KLSCEN";
  ELNO = 0;
  const char src = X.STELST(S);
  if (src == 'f') {
    const std::string want = first12(NAME);
    for (int32_t k = 0; k < X.SZUB(S); ++k) {
      std::string b(12, ' ');
      // The names lie one after the other from ELAD(S): with ELAD 41, the third element is read at
      // 43 and gives ELNO 3.
      KLGTRC(KLXST.EL2UN, X.ELAD(S) + k, b, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
      if (same_nocase(b, want)) {
        ELNO = k + 1;
        return;
      }
    }
    semantic(N, POS, {" Expected an element of the set '%t'.", "\\x", "\\x", X.STNM(S)}, P, ERRMES);
  } else if (src == 'r') {
    semantic(N, POS,
             {" Argument is from set '%t' which has run-time elements.", " Elements\\n    from such a set are %s.",
              "\\x", X.STNM(S), "not allowed as arguments"},
             P, ERRMES);
  } else {
    semantic(N, POS, {" No elements of the set '%t' have been declared.", "\\x", "\\x", X.STNM(S)}, P, ERRMES);
  }
}

// Parses an optional argument list, checks each argument against the set declared for it, and
// stores its tokens while RUNOK holds. If CVNO is not positive there are no declared sets, and
// only the syntax and the active indices are checked. R.FORM becomes 'a' when the arguments cover
// the whole array and is 's' otherwise, also after an error inside the list.
void KLSGA(std::string_view TYPE, int32_t CVNO, char WHICH, Arguments& R, const ExtraTables& E, TokenBuffer& B,
           const IndexNames& IX, const ActiveIndices& A, const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KLSGA";
  const Rxinc5& X = E.X;
  const ModelTables& T = E.T;
  if (TYPE != "wr" && TYPE != "ds") return xinternal(N, "E-Unexpected IGTYPE", ERRMES);
  if (WHICH != 'c' && WHICH != 'v' && WHICH != ' ') return xinternal(N, "E-Unexpected WHICH", ERRMES);
  if (CVNO > 0 && WHICH != 'c' && WHICH != 'v') return xinternal(N, "E-Unexpected value of WHICH", ERRMES);
  R = Arguments{};
  R.FORM = 's';
  bool whole = true;
  Token t;
  auto sem = [&](const Msg& m) { return semantic(N, t.POS, m, P, ERRMES); };
  auto ncoef = [&]() { return CVNO > 0 && WHICH == 'c' ? T.CNIN[static_cast<size_t>(CVNO - 1)] : 0; };
  // CSTNPS is the 1-based start of the coefficient's sets in CSTN. With CSTNPS 5, argument 2 is
  // entry 6, that is CSTN[5 + 2 - 2]. An n beyond the declared count gives 0, which keeps the next
  // coefficient's sets from being read.
  auto expected_set = [&](int32_t n) {
    if (CVNO <= 0 || WHICH != 'c' || n > ncoef()) return 0;
    return T.CSTN[static_cast<size_t>(T.CSTNPS[static_cast<size_t>(CVNO - 1)] + n - 2)];
  };
  // The position is marked so that a token other than "(" can be given back: a name without a list
  // is valid, and that token belongs to the caller.
  KLSSRP();
  KLSNT2(t, P, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  bool list = false;
  if (t.op("(")) {
    KLSRRP(ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    list = true;
  } else if (t.CLS == 'e') {
    R.SYNERR = 1;
  } else {
    KLSRRP(ERRMES);
    if (is_error(ERRMES)) return PERET(N);
  }
  if (list) {
    KLSNT2(t, P, ERRMES);  // the "(" again
    if (is_error(ERRMES)) return PERET(N);
    // Arg takes the name, Sign and Offset the parts of "i+1", After the "," or ")". Sign is
    // entered only when the lookahead has seen a sign.
    enum { Arg, Sign, Offset, After } st = Arg;
    int32_t n = 1, aset = 0, offset = 0, sign = 1;
    bool offset_follows = false;
    // Callers return right after it, so the final checks do not run on a broken list; SYNERR makes
    // KLSRWD give up the statement.
    auto hint = [&](std::string_view h) {
      if (t.CLS == 'e')
        say(N, {h}, ERRMES);
      else {
        if (t.CLS == 'f') R.EOT = 1;
        syntax(N, t.POS, {h}, P, ERRMES);
      }
      R.SYNERR = 1;
    };
    static constexpr const char* kArgHint = " Expecting a set mapping, index or element name.";
    static constexpr const char* kAfterHint = " Expecting ',' or ')' to end an argument.";
    static constexpr const char* kOffHint = " Expecting an integer as part of intertemporal index.";
    while (true) {
      KLSNT2(t, P, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
      if (t.CLS == 'f' || t.CLS == 'e')
        return hint(st == Arg ? kArgHint : st == Offset ? kOffHint : kAfterHint);
      if (st == Arg) {
        if (t.CLS != 'n' && t.CLS != 'q') return hint(kArgHint);
        aset = 0;
        offset = 0;
        offset_follows = false;
        const int32_t en = expected_set(n);
        // The limit is reported once, at argument 11. Later arguments are still parsed, but the
        // tests on n <= 10 keep them out of R's arrays and out of the tokens.
        if (n > 10) {
          if (n == 11 && !sem({" Number of arguments must not exceed %i.", "\\x", "\\x", " ", " ", " ", 10})) return;
        } else {
          R.ISINEL[n - 1] = t.CLS == 'n' ? 'i' : 'e';
          R.NUMS[n - 1] = 0;
        }
        if (t.CLS == 'n') {
          int32_t found = -1;
          for (int32_t k = 0; k < A.COUNT && found < 0; ++k)
            if (t.LEN <= 12 && same_nocase(trim_right(A.NAMES[k]), t.word())) found = k;
          if (found < 0) {
            if (!sem({" Index is not active."})) return;
          } else {
            aset = A.SETS[found];
            if (n <= 10) R.NUMS[n - 1] = A.INDEX[found];
          }
          // Compares index numbers, so X(i,i) is reported at the second i. An inactive index has
          // number 0 and is left out.
          if (n >= 2 && n <= 10 && R.NUMS[n - 1] > 0)
            for (int32_t k = 0; k < n - 1; ++k)
              if (R.ISINEL[k] == 'i' && R.NUMS[k] == R.NUMS[n - 1]) {
                if (!sem({" Repeated indices not allowed here."})) return;
                break;
              }
          // Looks one token ahead for a sign and goes back. The result goes into peek because t
          // must remain the index name, from which the messages below take their position.
          KLSSRP();
          Token peek;
          KLSNT2(peek, P, ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          KLSRRP(ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          offset_follows = peek.op("+") || peek.op("-");
          // Asks whether the index's set lies within the declared set en, then the reverse. If
          // both hold, the argument runs over the full set and whole stays true. An index over 4
          // of 10 elements is legal too, but back is then 0 and FORM becomes 's'.
          if (CVNO > 0 && aset > 0 && en > 0) {
            int32_t issub = 0, depth = 0;
            std::vector<int32_t> path(50, 0);
            WQISS(aset, en, X.NUMSS, X.SSLTSN.v, X.SSBGSN.v, issub, depth, 50, "DSSDEC declared locally in KLSGA", 0,
                  path, ERRMES);
            if (is_error(ERRMES)) return PERET(N);
            if (!issub) {
              if (!sem({" Expected index to range over (a subset of) '%t'.", "\\x", "\\x", X.STNM(en)})) return;
            } else if (KLXST.STMTOK && whole) {
              int32_t back = 0;
              WQISS(en, aset, X.NUMSS, X.SSLTSN.v, X.SSBGSN.v, back, depth, 50, "DSSDEC declared locally in KLSGA", 0,
                    path, ERRMES);
              if (is_error(ERRMES)) return PERET(N);
              if (!back) whole = false;
            }
          }
        } else {
          // A single element picks out one slice, so the arguments no longer cover the whole
          // array.
          whole = false;
          if (CVNO > 0 && en > 0) {
            int32_t el = 0;
            KLSCEN(t.word(), en, t.POS, X, el, P, ERRMES);
            if (is_error(ERRMES)) return PERET(N);
            if (n <= 10) R.NUMS[n - 1] = el;
          }
        }
        st = offset_follows ? Sign : After;
        continue;
      }
      if (st == Sign) {
        if (!t.op("+") && !t.op("-")) return xinternal(N, "E-Expect + or -", ERRMES);
        sign = t.op("-") ? -1 : 1;
        // Every offset is reported here. If the parse goes on, its integer is still consumed, so
        // that "i+1" does not upset the next argument.
        if (!sem({" Index offsets [that is, index+integer or index-integer] %s\\n  in a READ, WRITE, DISPLAY, nor on "
                  "the %s.",
                  "\\x", "\\x", "are not allowed", "LHS of a FORMULA(INITIAL)"}))
          return;
        st = Offset;
        continue;
      }
      if (st == Offset) {
        if (t.CLS == 'd') {
          int32_t v = 0;
          WQCHTI(t.word(), v, ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          offset = v * sign;
        } else if (!sem({kOffHint})) {
          return;
        }
        // aset is tested before it indexes STTP, as it is 0 when the index or its set is unknown.
        if (offset != 0 && aset > 0 && X.STTP(aset) == 'n' &&
            !sem({" Index offsets only allowed for indices ranging over an intertemporal set."}))
          return;
        st = After;
        continue;
      }
      // After an argument.
      if (!t.op(",") && !t.op(")")) return hint(kAfterHint);
      // Tokens wait until the argument has ended because KLTIO chooses its form by the offset.
      // KLTIO does not move COUNT, so that happens here. An element is followed by its set, the
      // pair that KLNXT2 reads.
      if (KLXST.RUNOK && n <= 10) {
        if (R.ISINEL[n - 1] == 'i') {
          int32_t used = 0;
          KLTIO(B, B.COUNT + 1, R.NUMS[n - 1], offset, used, ERRMES);
          B.COUNT += used;
        } else {
          append_token(B, "el", R.NUMS[n - 1], " ", ERRMES);
          if (!is_error(ERRMES)) append_token(B, "st", expected_set(n), " ", ERRMES);
        }
        if (is_error(ERRMES)) return PERET(N);
      }
      // COUNT can exceed 10 although only 10 arguments are recorded, so a loop over R's arrays
      // must be capped, as the last one below is.
      R.COUNT = n;
      if (t.op(")")) break;
      ++n;
      st = Arg;
    }
  }
  // Final checks.
  if (CVNO > 0) {
    // A count of 0 passes whatever the declared number, since a bare name stands for the whole
    // array.
    const int32_t want = ncoef();
    if (R.COUNT != want && R.COUNT != 0 &&
        !semantic(N, KLXST.RDCPOS,
                  {" Expected %i argument(s), but found %i.", "\\x", "\\x", " ", " ", " ", want, R.COUNT}, P, ERRMES))
      return;
  }
  R.FORM = KLXST.STMTOK && whole ? 'a' : 's';
  // Each active index must occur in an argument, even when there is no list: a quantifier over i
  // followed by a bare X is reported.
  for (int32_t k = 0; k < A.COUNT; ++k) {
    bool used = false;
    for (int32_t j = 0; j < std::min(R.COUNT, 10); ++j)
      if (R.ISINEL[j] == 'i' && R.NUMS[j] == A.INDEX[k]) used = true;
    if (!used &&
        !semantic(N, t.POS,
                  {" ALL index '%s' expected in one argument.", "\\x", "\\x",
                   trim_right(IX.NAMES[static_cast<size_t>(std::max(A.INDEX[k], 1) - 1)])},
                  P, ERRMES))
      return;
  }
}

// Parses one statement up to its ";" and, while RUNOK holds, stores its tokens from R.FIRST to
// R.LAST. State 1 reads quantifiers and the name, 30 and 31 a WRITE qualifier, 2 the file and
// header, 7 the label and ";". A WRITE passes 1, 2 and 7, a DISPLAY 1 and 7. A quantified WRITE to
// an 'h' file stores BWRIT, the ALL groups, "rv" with its arguments, one EALL per quantifier,
// "ln", "hd", "lg" and EWRIT.
void KLSRWD(std::string_view TYPE, WriteResult& R, const ExtraTables& E, TokenBuffer& B, IndexNames& IX,
            const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KLSRWD";
  Rxinc5& X = E.X;
  const ModelTables& T = E.T;
  const bool write = TYPE == "wr";
  R = WriteResult{};
  // WRTYPE is 'c' for a coefficient, 's' for one set and 'S' for all sets; valform becomes 'c'
  // under BY_ELEMENTS.
  char WRTYPE = 'c', valform = 'i';
  const std::string verb = write ? " write" : " display";
  ActiveIndices A;
  int32_t nquant = 0, code = 0, arpos = 0, arcells = 0;
  bool qualseen = false, infoseen = false;
  Location L;
  Token t;
  auto sem = [&](const Msg& m) { return semantic(N, t.POS, m, P, ERRMES); };
  auto append = [&](std::string_view kind, int32_t v, std::string_view text) {
    append_token(B, kind, v, text, ERRMES);
    if (is_error(ERRMES)) PERET(N);
    return !is_error(ERRMES);
  };
  if (KLXST.RUNOK) {
    R.FIRST = B.COUNT + 1;
    if (!append("op", 0, write ? "BWRIT" : "BDISP")) return;
  }
  int state = 1;
  // False keeps the current token for the next round, for the case where KLSLOC ended without
  // using it.
  bool reread = true;
  while (true) {
    if (state == 1) {
      // Quantifiers, then the name (or a WRITE qualifier).
      while (true) {
        // KLSIQ only tests whether a quantifier follows, so the position is restored and KLSGQ
        // reads it from its "(" on.
        KLSSRP();
        int32_t tokerr = 0, match = 0;
        KLSIQ(3, tokerr, match, P, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        if (tokerr) {
          say(N, {" Looking for a quantifier or a coefficient name."}, ERRMES);
          return;
        }
        KLSRRP(ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        if (!match) break;
        Quantifier Q;
        KLSGQ(TYPE, Q, X, B, IX, A, P, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        ++nquant;
        // END is tested before ERR because KLSGQ sets both at the end of input, and EOT would
        // otherwise be lost.
        if (Q.END) {
          R.EOT = 1;
          return;
        }
        if (Q.ERR) return;
      }
      KLSNT2(t, P, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
      // A "(" that opens a quantifier was taken by the loop above, so this one starts a qualifier.
      // After one qualifier, qualseen sends a second "(" to the error below.
      if (write && !qualseen && t.op("(")) {
        state = 30;
        continue;
      }
      if (t.CLS != 'n') {
        if (t.CLS == 'e')
          say(N, {" Looking for a quantifier or a coefficient name."}, ERRMES);
        else
          syntax(N, t.POS, {" Looking for a quantifier or a coefficient name."}, P, ERRMES);
        return;
      }
      int32_t k = 0;
      // The code tells the cases apart: k for coefficient k, -s for set s, -1000 - k for a mapping
      // written BY_ELEMENTS, and 0 for a name that was not resolved.
      if (WRTYPE == 's') {
        int32_t found = 0, s = 0;
        if (X.NUMST > 0) {
          GICFD(t.word(), X.STNM.v, 1, X.NUMST, found, s, ERRMES);
          if (is_error(ERRMES)) return PERET(N);
        }
        if (!found) {
          if (!sem({" Unknown set."})) return;
          code = 0;
        } else {
          code = -s;
          if (X.STELST(s) == 'u' && !sem({" The elements of this set have not been specified."})) return;
        }
      } else {
        int32_t found = 0, num = 0;
        char cls = ' ';
        KLSMCV(t.word(), found, cls, num, T, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        if (!found) {
          if (!sem({" Unknown coefficient."})) return;
        } else if (cls == 'v') {
          if (!sem({" A variable must not occur here."})) return;
        } else {
          k = num;
          code = k;
          const size_t i = static_cast<size_t>(k - 1);
          if (valform == 'c') {
            if (T.CSMD[i] < 1 || T.CSMC[i] < 1) {
              if (!sem({" Only set mappings can be read/written BY_ELEMENTS."})) return;
            } else if (X.STELST(T.CSMC[i]) == 'u' &&
                       !sem({" Elements of codomain set \"%t\" are not known.\\n  Hence cannot read/write values of "
                             "mapping BY_ELEMENTS.",
                             "\\x", "\\x", X.STNM(T.CSMC[i])})) {
              return;
            }
            if (nquant > 0 &&
                !sem({" No ALL quantifiers are allowed when writing\\n  values of a set mapping BY_ELEMENTS."}))
              return;
            // Mapping 7 becomes -1007, and the token step below recovers it as -(-1007 + 1000) =
            // 7. Being negative, it also bypasses the tests under code > 0 and the argument count
            // in KLSGA.
            if (KLXST.STMTOK) code = -1000 - k;
          }
          // Integer coefficients are written and displayed with at most 2
          // dimensions; a DISPLAY of more is refused here, before anything
          // is emitted.
          if (T.CSTP[i] == 'i' && T.CNIN[i] > 2 &&
              !sem({write ? " Writes only allowed from integer coefficients of at most 2 dimensions."
                          : " Displays only allowed from integer coefficients of at most 2 dimensions."}))
            return;
        }
      }
      R.CODE = code;
      if (code > 0) {
        const size_t i = static_cast<size_t>(code - 1);
        const char as = T.CSAS[i];
        if (as == 'n') {
          if (!sem({" Coefficient '%t' cannot be written %s in an \"extra\"\\n  statement since no values have been "
                    "assigned to it.",
                    "\\x", "\\x", T.CSNM[i], "or displayed"}))
            return;
        } else {
          // Partly assigned values bring only a warning: ERRMES holds a "W-" text and the
          // statement goes on.
          if (as == 's') {
            if (!say(N, {"\\n \\%\\%Warning. Only some values have been assigned %s",
                         "\\n '%t' which is being written or displayed in %s.\\n", "\\x", "to coefficient", T.CSNM[i],
                         "an \"extra\" statement"},
                     ERRMES))
              return;
            WQWRN("in", 1);
            ERRMES = "W-Only some values assigned to coefficient in \"extra\" write/display";
          }
          if (T.CSOW[i] != 0 &&
              !sem({" Coefficient '%t' cannot be written %s in an \"extra\"\\n  statement since it is not in memory.",
                    "\\x", "\\x", T.CSNM[i], "or displayed"}))
            return;
        }
      }
      if (KLXST.RUNOK) {
        // Without quantifiers it is not yet known whether arguments follow, so "ar" is stored and
        // its place remembered. The token must go in now because KLSGA appends the arguments
        // behind it.
        if (nquant == 0) {
          arpos = B.COUNT + 1;
          const int32_t before = B.COUNT;
          if (!append("ar", code, " ")) return;
          arcells = B.COUNT - before;
        } else if (!append("rv", code < -1000 ? -(code + 1000) : std::abs(code), " ")) {
          return;
        }
      }
      if (WRTYPE == 'c') {
        Arguments G;
        KLSGA(TYPE, code > 0 ? code : code < -1000 ? code : 0, 'c', G, E, B, IX, A, P, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        if (G.SYNERR || G.EOT) {
          R.EOT = G.EOT;
          return;
        }
        R.ARGFORM = nquant == 0 && G.COUNT == 0 ? 'a' : G.FORM;
        if (code < -1000 && G.COUNT > 0) {
          // The mapping's code cannot become a coefficient number in place.
          if (!semantic(N, t.POS,
                        {" A set mapping written BY_ELEMENTS cannot have arguments;", "\\n  write the whole mapping."},
                        P, ERRMES))
            return;
        } else if (KLXST.RUNOK && nquant == 0 && G.COUNT > 0) {
          // Rewrites the stored "ar" as "rv" where it stands. The same number takes the same
          // cells, "A12 " becoming "C12 ", so the argument tokens behind it stay intact; the test
          // on used guards this.
          int32_t used = 0;
          KLTTK1(B, arpos, "rv", code, " ", used, ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          if (used != arcells) return xinternal(N, "E-Unexpected token length", ERRMES);
        }
      } else {
        if (nquant > 0 && !syntax(N, t.POS, {" No quantifiers are allowed when writing a set."}, P, ERRMES)) return;
        R.ARGFORM = 'a';
      }
      if (code > 0 && KLXST.STMTOK && T.CNIN[static_cast<size_t>(code - 1)] > 7 &&
          !semantic(N, static_cast<int32_t>(std::abs(P.CM.CMST(P.K))),
                    {" Cannot %t coefficients with more than 7 arguments.", "\\x", "\\x", verb}, P, ERRMES))
        return;
      if (KLXST.RUNOK && nquant > 0) {
        // Each quantifier adds one active index, so the counts must agree before every ALL is
        // closed by its own EALL.
        if (A.COUNT != nquant) return xinternal(N, "E-Unexpected value of TPINSK", ERRMES);
        for (int32_t q = 0; q < nquant; ++q)
          if (!append("op", 0, "EALL")) return;
      }
      // A DISPLAY names no file and goes straight to the label. L is cleared because KLSLOC keeps
      // its progress there from token to token.
      state = write ? 2 : 7;
      L = Location{};
      reread = true;
      continue;
    }
    if (reread) {
      KLSNT2(t, P, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
    }
    reread = true;
    if (t.CLS == 'f') R.EOT = 1;
    if (state == 30) {
      if (t.name_is("SET")) {
        WRTYPE = 's';
      } else if (t.name_is("ALLSETS")) {
        WRTYPE = 'S';
      } else if (t.name_is("BY_ELEMENTS")) {
        valform = 'c';
      } else {
        if (t.CLS == 'e')
          say(N, {" Expecting a WRITE qualifier %t.", "\\x", "\\x", "SET/ALLSETS/BY_ELEMENTS"}, ERRMES);
        else
          syntax(N, t.POS, {" Expecting a WRITE qualifier %t.", "\\x", "\\x", "SET/ALLSETS/BY_ELEMENTS"}, P, ERRMES);
        return;
      }
      state = 31;
    } else if (state == 31) {
      if (!t.op(")")) {
        if (t.CLS == 'e')
          say(N, {" Expecting ')' to end WRITE qualifier SET."}, ERRMES);
        else
          syntax(N, t.POS, {" Expecting ')' to end WRITE qualifier SET."}, P, ERRMES);
        return;
      }
      qualseen = true;
      // ALLSETS has no name to read, so its "ar" token is stored here and state 1 is not entered
      // again. With 8 sets the cell is "A-8 ".
      if (WRTYPE == 'S') {
        // Quantifiers before (ALLSETS) have nothing to range over.
        if (nquant > 0 && !sem({" No quantifiers are allowed when writing all sets."})) return;
        if (KLXST.RUNOK && !append("ar", -X.NUMST, " ")) return;
        R.ARGFORM = 'a';
        state = 2;
        L = Location{};
      } else {
        state = 1;
      }
    } else if (state == 2) {
      if (t.CLS == 'f') {
        syntax(N, t.POS, {" End of file reached while still processing statement."}, P, ERRMES);
        return;
      }
      if (t.CLS == 'e') return;
      L.KIND = WRTYPE == 'S' ? 'S' : 'w';
      L.HAREQ = WRTYPE == 'S' ? 1 : 0;
      // A location can span several tokens: KLSLOC gets one per round, and nothing below runs
      // until L.DONE is set.
      KLSLOC(L, t, X, T.NUMFL, P, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
      if (L.REFUSED) return;
      reread = L.CONSUMED != 0;
      if (!L.DONE) continue;
      // The loop below compares WRHD with this fixed header to recognise an earlier
      // WRITE(ALLSETS).
      if (WRTYPE == 'S') L.HEADER = "xXaS";
      R.FILENO = L.FILENO;
      R.HEADER = L.HEADER;
      R.LONGNM = L.LONGNM;
      const int32_t f = L.FILENO;
      const char fm = f > 0 ? X.FLFM(f) : ' ';
      if (KLXST.RUNOK && f > 0 && fm == 'h') {
        // On an 'h' file WRITE(ALLSETS) must stand alone: it is refused after another write, and
        // other writes are refused after it. NUMWR covers only earlier statements, as this one is
        // counted at its ";".
        for (int32_t w = 1; w <= X.NUMWR; ++w) {
          if (X.WRFLN(w) != f) continue;
          if (WRTYPE == 'S') {
            if (!sem({" Cannot WRITE(ALLSETS) to this file since is\\n  an earlier write to this same file."}))
              return;
          } else if (X.WRHD(w) == "xXaS" &&
                     !sem({" Cannot write again to this file since is an.\\n  an earlier WRITE(ALLSETS) to this file."})) {
            return;
          }
        }
      }
      if (f > 0 && fm == 'g' && nquant > 0 && !sem({" No ALL quantifiers are allowed in WRITEs to a GAMS file."}))
        return;
      if (WRTYPE == 'c' && fm == 'g' && code > 0) {
        const size_t i = static_cast<size_t>(code - 1);
        // For a GAMS file the elements of each argument's set must be known. The range test on s
        // comes before it indexes STELST.
        for (int32_t j = 0; j < T.CNIN[i]; ++j) {
          const int32_t s = T.CSTN[static_cast<size_t>(T.CSTNPS[i] - 1 + j)];
          if (s >= 1 && s <= X.NUMST && X.STELST(s) == 'u' &&
              !sem({" Elements have not been specified for the set '%t' over\\n  which one of the arguments of the "
                    "coefficient '%t' %s.",
                    "\\x", "\\x", X.STNM(s), T.CSNM[i], "range"}))
            return;
        }
      }
      if (KLXST.RUNOK && f > 0 && fm == 'h') {
        int32_t clash = 0;
        KLSWTR(f, L.HEADER, 'w', E, t.POS, clash, P, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        for (int32_t w = 1; w <= X.NUMWR; ++w)
          if (X.WRFLN(w) == f && same_nocase(X.WRHD(w), L.HEADER)) {
            if (!sem({" Header '%s' has already been used on the WRITE file with\\n  logical name '%s'.", "\\x", "\\x",
                      L.HEADER, X.FLLNAM(f)}))
              return;
            break;
          }
      }
      // A file number of 0 still gets its "ln" token but no "hd". A header "ABCD" takes (4 - 1) /
      // 3 + 1 = 2 cells, "HABC" and "*D  ".
      if (KLXST.RUNOK) {
        if (!append("ln", f, " ")) return;
        if (f > 0 && fm == 'h' && !append("hd", 0, trim_right(L.HEADER))) return;
      }
      state = 7;
    } else if (state == 7) {
      // The state stays 7 after a label, so a label is optional and the statement still needs its
      // ";".
      if (t.CLS == 'i') {
        if (infoseen) {
          if (!syntax(N, t.POS, {" More than one labelling information given.", "  All but the first are ignored."},
                      P, ERRMES))
            return;
        } else {
          R.LABEL = fixed(t.word(), 80);
          infoseen = true;
        }
      } else if (t.op(";")) {
        // The number is given only here, so a statement abandoned earlier takes none, while one
        // that reaches its ";" is counted even if RUNOK does not hold.
        if (write) {
          const int32_t f = R.FILENO;
          if (KLXST.RUNOK && f > 0 && X.FLFM(f) == 'h' && !append("lg", 0, trim_right(R.LONGNM))) return;
          ++X.NUMWR;
          R.STMTNO = X.NUMWR;
        } else {
          ++E.NUMDS;
          R.STMTNO = E.NUMDS;
        }
        if (KLXST.RUNOK) {
          if (!append("op", 0, write ? "EWRIT" : "EDISP")) return;
          // The closing operator takes one cell, so COUNT is its position.
          R.LAST = B.COUNT;
        }
        return;
      } else {
        const Msg m = !write          ? Msg{" Expected information or '%s'.", "\\x", "\\x", ";"}
                      : WRTYPE == 'S' ? Msg{" Expected labelling information or '%s'.\\n (Neither header nor long "
                                            "name allowed here.)",
                                            "\\x", "\\x", ";"}
                                      : Msg{" Expected information, '%s' or 'LONGNAME'.", "\\x", "\\x", ";"};
        if (t.CLS == 'e')
          say(N, m, ERRMES);
        else
          syntax(N, t.POS, m, P, ERRMES);
        return;
      }
    } else {
      return xinternal(N, "E-Unexpected state", ERRMES);
    }
  }
}

}  // namespace novek
