// The SET statement: size, element lists with ranges, intertemporal
// element lists, READ ELEMENTS and set expressions.
#include <string>
#include <vector>

#include "extra/detail.h"
#include "extra/statements.h"
#include "modeltables/records.h"
#include "modeltables/sets.h"
#include "runctl/incpar.h"
#include "runctl/names.h"
#include "runctl/subsets.h"
#include "runctl/textutil.h"

namespace novek {

using namespace extra_detail;

namespace {

// The most elements one SET statement may give (by its list and ranges, or
// by an intertemporal range of fixed length).
constexpr int64_t kMaxSetElements = kMaxExtraSetElements;

// What the lambdas of KLSST share. KLSST fills it by position, so the order of the members must
// match its initializer.
struct SetParse {
  const ExtraTables& E;
  Rxinc5& X;
  SetResult& R;
  const StmtPlace& P;
  std::string& ERRMES;
  int32_t NUMFL;
  int32_t c;  // candidate row
  Token t;
  const char* N = "KLSST";

  bool sem(const Msg& m) { return semantic(N, t.POS, m, P, ERRMES); }
  bool sem_at(int32_t pos, const Msg& m) { return semantic(N, pos, m, P, ERRMES); }

  // Element names are 12-character records on EL2UN. A failed read shows up in ERRMES, so callers
  // test that before they use the name.
  std::string get(int32_t rec) {
    std::string b(12, ' ');
    KLGTRC(KLXST.EL2UN, rec, b, ERRMES);
    return b;
  }
  bool put(int32_t rec, std::string_view name) {
    KLPTRC(KLXST.EL2UN, rec, fixed(name.substr(0, std::min<size_t>(12, name.size())), 12), ERRMES);
    return !is_error(ERRMES);
  }
};

bool digits_only(std::string_view s) {
  if (s.empty()) return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// Decimal value of a digit group; false when it does not fit 32 bits.
bool digit_value(std::string_view s, int32_t& v) {
  // The sum is 64 bits wide and tested after each digit, so it cannot overflow: 2147483647 passes
  // and 2147483648 is refused.
  int64_t a = 0;
  for (char ch : s) {
    a = a * 10 + (ch - '0');
    if (a > INT32_MAX) return false;
  }
  v = static_cast<int32_t>(a);
  return true;
}

// The width is a minimum: stem "c", value 7 and width 3 give "c007", width 0 gives "c7", and
// longer numbers are not cut.
std::string numbered(const std::string& stem, int64_t v, size_t width) {
  std::string d = std::to_string(v);
  if (d.size() < width) d.insert(0, width - d.size(), '0');
  return stem + d;
}

}  // namespace

// Reads one SET statement as a state machine and builds the set in row NUMST + 1. Element names go
// straight to EL2UN behind the names in use. NUMST, NSTEL and the subset and statement counts are
// raised only at the closing ';' and only while STMTOK holds, so a statement that fails leaves
// rows and records that the next one overwrites.
void KLSST(SetResult& R, const ExtraTables& E, int32_t NUMFL, const StmtPlace& P, std::string& ERRMES) {
  Rxinc5& X = E.X;
  R = SetResult{};
  SetParse S{E, X, R, P, ERRMES, NUMFL, X.NUMST + 1, Token{}, "KLSST"};
  const char* N = S.N;
  const int32_t c = S.c;
  if (c > X.MMNST) return INCPAR(c, X.MMNST, "MMNST", ERRMES), PERET(N);
  X.STNM(c) = std::string(12, ' ');
  X.ELAD(c) = 0;
  X.SZUB(c) = 0;
  X.STELST(c) = 'u';
  X.STLB(c) = std::string(80, ' ');
  X.STTP(c) = 'n';
  // The last record in use. New names go to fill + 1 onward, and since NSTEL itself stays put
  // until the commit, the names of earlier sets are not touched.
  const int32_t fill = E.NSTEL;
  enum St {
    SetName, Qual, QualClose, AfterName, Size, SizeCoef, Body, ElemWord, Loc, End,
    Element, AfterElement, Stem, OpenBr, Bound, BoundOp, AfterBound, FirstOp, Operator, SecondOp
  } st = SetName;
  // With reread false the loop hands the current token to the new state without reading another;
  // this is how a state passes on a token that is not its own.
  bool qualdone = false, qualgiven = false, info = false, maximum = false, reread = true;
  int32_t count = 0;
  bool range = false;
  std::string prev;
  int32_t rangepos = 0;
  bool firstbound = true, coefmark = false, intmark = false, minusmark = false;
  int32_t sign = 1;
  std::string stem1;
  int32_t op1 = 0, op2 = 0;
  Location L;
  Token& t = S.t;

  auto hint = [&](std::string_view h) {
    misfit(N, t, R.EOT, {"%s", "\\x", "\\x", h.substr(0, std::min<size_t>(75, h.size()))}, P, ERRMES);
  };
  auto is_letter = [&](char ch) {
    int32_t f = 0;
    WQISLT(ch, f);
    return f != 0;
  };
  // Checks of an integer coefficient used for a size or a bound.
  auto int_coef_checks = [&](int32_t k) {
    const ModelTables& T = E.T;
    // Coefficient numbers start at 1, the vectors at 0. The first check that fails is the one
    // reported.
    const size_t i = static_cast<size_t>(k - 1);
    if (T.CSTP[i] != 'i') return S.sem({" This is not an integer coefficient."});
    if (T.CNIN[i] != 0) return S.sem({" Set size coefficients must have no arguments."});
    if (T.CSDI[i] != 0) return S.sem({" Set size coefficients must be parameters."});
    return true;
  };
  auto add_name = [&](std::string_view name) {
    ++count;
    return S.put(fill + count, name);
  };
  // Expands a range from the previous element to E.
  auto expand = [&](std::string_view e) -> bool {
    // Works from prev, the last name given on its own. That name is already stored, so the range
    // adds the names after it.
    const std::string p = prev;
    const size_t pl = p.size(), el = e.size();
    size_t k = 0;
    while (k < std::min(pl, el) && p[k] == e[k]) ++k;
    auto bad = [&](const Msg& m) { return S.sem_at(rangepos, m); };
    if (k == 0) return bad({" Element names before and after this have no common stem."});
    // The common part may end inside the number, so it is taken back to the last non-digit. For
    // "ind10 - ind19" the common part is "ind1", the stem becomes "ind" and the numbers are 10 and
    // 19.
    size_t s = k;
    while (s > 0 && p[s - 1] >= '0' && p[s - 1] <= '9') --s;
    // One of the names ends at the stem, as in "ind - ind5", so there is no number to count from.
    if (s >= pl || s >= el)
      return bad({" Expected at least one digit after common stem in names", " before and after this."});
    const std::string_view dp = std::string_view(p).substr(s), de = e.substr(s);
    if (!digits_only(dp) || !digits_only(de))
      return bad({" Expected digits only after common stem in names", " before and after this."});
    int32_t m = 0, n = 0;
    if (!digit_value(dp, m) || !digit_value(de, n))
      return bad({" The numbers in an element range must be less than %i.", "\\x", "\\x", " ", " ", " ", INT32_MAX});
    if (m >= n) return bad({" After the common stem, expected first integer to be less", " than the second."});
    const size_t wp = dp.size(), we = de.size();
    const std::string stem(p.substr(0, s));
    // A longer second number is fine without leading zeros, as in "c8 - c11". "c09 - c100" is
    // refused because the padding does not fit, and the hint offers "c9 - c100" or "c009 - c100".
    // A single "0" as first number is allowed.
    if (we < wp || (wp < we && ((dp[0] == '0' && wp > 1) || de[0] == '0'))) {
      if (!bad({" Digits before and after the common stem do not match."})) return false;
      const std::string ms = std::to_string(m), ns = std::to_string(n);
      std::string line = "   Expected '" + stem + ms + " - " + stem + ns + "'";
      if (ms.size() < ns.size())
        line += " or '" + stem + std::string(ns.size() - ms.size(), '0') + ms + " - " + stem + ns + "'";
      if (line.size() > 75) line.resize(75);
      return say(N, {"%s", "\\x", "\\x", line}, ERRMES);
    }
    // Refused before any name is written: the range must fit one set.
    if (int64_t{count} + (int64_t{n} - m) > kMaxSetElements)
      return bad({" Element range too long: a set may have at most %i elements.", "\\x", "\\x", " ", " ", " ",
                  static_cast<int32_t>(kMaxSetElements)});
    // With equal digit counts the width is kept, so "c08 - c11" adds c09, c10 and c11. With
    // unequal counts nothing is padded, so "c8 - c11" adds c9, c10 and c11.
    const size_t width = wp == we ? wp : 0;
    // Earlier names are compared by stem and number, which avoids a search for every name of the
    // range. The loop stops before count because that record is the first name of the range
    // itself.
    for (int32_t j = 1; j < count; ++j) {
      const std::string old = S.get(fill + j);
      if (is_error(ERRMES)) return PERET(N), false;
      if (old.size() < s || !same_nocase(old.substr(0, s), stem)) continue;
      int32_t valid = 0, w = 0;
      const std::string rest(trim_right(old.substr(s)));
      if (rest.empty()) continue;
      WQCTIP(rest, valid, w, ERRMES);
      if (is_error(ERRMES)) return PERET(N), false;
      if (valid && w > m && w <= n &&
          !bad({" '%s' has been used for an earlier element of this set.", "\\x", "\\x",
                numbered(stem, w, width)}))
        return false;
    }
    // The counter is 64 bits wide so that the loop also ends when n is the largest 32-bit number.
    for (int64_t v = int64_t{m} + 1; v <= n; ++v)
      if (!add_name(numbered(stem, v, width))) return PERET(N), false;
    return true;
  };
  auto close_spec = [&]() -> bool {
    if (KLXST.STMTOK) {
      // No second bound was given, so the set has one element and its end is its start.
      if (firstbound) {
        R.IECN = R.ISCN;
        R.IEIN = R.ISIN;
      }
      // Its names are made when the set is carried out, one per element: a
      // range of fixed length is held to the limit of an element list.
      if (R.ISCN >= 0 && R.ISCN == R.IECN && int64_t{R.IEIN} - R.ISIN + 1 > kMaxSetElements &&
          !S.sem({" Element range too long: a set may have at most %i elements.", "\\x", "\\x", " ", " ", " ",
                  static_cast<int32_t>(kMaxSetElements)}))
        return false;
      if (KLXST.STMTOK && R.SZST == 'f') {
        // Equal coefficient numbers, or 0 for both, cancel out, so the integers alone give the
        // size: "t[0] - t[9]" has 9 - 0 + 1 = 10 elements and agrees with SIZE 10.
        if (R.ISCN == R.IECN) {
          const int64_t n = int64_t{R.IEIN} - R.ISIN + 1;
          if (n != X.SZUB(c) &&
              !S.sem({" Number of elements %i does not agree with set size %i ", "specified.", "\\x", " ", " ", " ",
                      static_cast<int32_t>(n), X.SZUB(c)}))
            return false;
        } else if (!S.sem({" Set size fixed but not a fixed number of elements.",
                           "\\n  [ Use 'MAXIMUM SIZE', not 'SIZE'. ]"})) {
          return false;
        }
      }
    }
    // Here the size was given as a MAXIMUM. If the bounds depend on different coefficients the
    // number of elements is open and the state becomes 'i'; otherwise the size is in fact fixed
    // and has to equal the maximum.
    if (R.SZST != 'f') {
      if (R.ISCN < 0 || R.ISCN != R.IECN) {
        R.SZST = 'i';
      } else {
        R.SZST = 'f';
        const int64_t n = int64_t{R.IEIN} - R.ISIN + 1;
        if (KLXST.STMTOK && n != X.SZUB(c) &&
            !S.sem({" The fixed number %i of elements does not agree with the", "\\n  MAXIMUM SIZE %i specified. ",
                    "[ Use just 'SIZE', not 'MAXIMUM SIZE'. ]", " ", " ", " ", static_cast<int32_t>(n), X.SZUB(c)}))
          return false;
      }
    }
    if (KLXST.STMTOK) {
      X.STELST(c) = 'i';
      R.STEM = fixed(stem1, 6);
    }
    return true;
  };
  auto operand = [&](int32_t& s) -> bool {
    // An unknown set leaves s at 0 and clears STMTOK; later code tests one or the other before it
    // uses s as a row.
    KLSMST(t.word(), t.POS, X, s, P, ERRMES);
    if (is_error(ERRMES)) return PERET(N), false;
    if (s > 0 && X.STTP(s) == 'i')
      return S.sem({" Intertemporal sets are not allowed in SET statements",
                    "\\n  of the form \"set1 = set2 -/UNION/INTERSECT set3\"."});
    return true;
  };
  // The set expression once its second operand is known.
  auto finish_expression = [&]() -> bool {
    const char opl = R.OPLET;
    // A complement needs the second set to be a subset of the first through the relations recorded
    // so far. Equal names alone are not enough for this check.
    if (opl == 'c' && op1 > 0 && op2 > 0) {
      int32_t issub = 0, depth = 0;
      std::vector<int32_t> path(30, 0);
      WQISS(op2, op1, X.NUMSS, X.SSLTSN.v, X.SSBGSN.v, issub, depth, 30, "MSSDEC declared locally in KLSST", 0, path,
            ERRMES);
      if (is_error(ERRMES)) return PERET(N), false;
      if (!issub && !S.sem({" Set '%t' is not a subset of set '%t'.", "\\x", "\\x", X.STNM(op2), X.STNM(op1)}))
        return false;
    }
    // The first operand of a union or intersection had the same check when its operator was read.
    if (opl != 'c' && op2 > 0 && X.STELST(op2) == 'u' &&
        !S.sem({" Sets in set union/intersect statements must have ", "element names.",
                "\\n   But this set '%t' has unknown elements.", X.STNM(op2)}))
      return false;
    // STMTOK also guarantees that both operands were found, so op1 and op2 are valid rows below.
    if (KLXST.STMTOK) {
      const bool fixed2 = X.STELST(op1) == 'f', fixed3 = X.STELST(op2) == 'f';
      std::vector<std::string> n2, n3;
      // The names can be worked out now only if both sets have fixed elements. Otherwise the size
      // set below is an upper bound and the state letter records the kind of expression.
      if (fixed2 && fixed3) {
        for (int32_t k = 0; k < X.SZUB(op1); ++k) {
          n2.push_back(S.get(X.ELAD(op1) + k));
          if (is_error(ERRMES)) return PERET(N), false;
        }
        for (int32_t k = 0; k < X.SZUB(op2); ++k) {
          n3.push_back(S.get(X.ELAD(op2) + k));
          if (is_error(ERRMES)) return PERET(N), false;
        }
      }
      auto in = [](const std::vector<std::string>& v, const std::string& s) {
        for (const auto& x : v)
          if (same_nocase(x, s)) return true;
        return false;
      };
      if (opl == 'c') {
        R.SZST = 'C';
        if (fixed2 && fixed3) {
          // The sizes may be subtracted because the second set is a subset: {a,b,c,d} less {b,d}
          // leaves a and c, and 4 - 2 = 2. The check after the loop compares this with the names
          // really written.
          X.SZUB(c) = X.SZUB(op1) - X.SZUB(op2);
          X.STELST(c) = 'f';
          for (const auto& nm : n2)
            if (!in(n3, nm) && !add_name(nm)) return PERET(N), false;
          TSTEQI(count, X.SZUB(c), "E 1 640", ERRMES);
          if (is_error(ERRMES)) return PERETM(N, ERRMES), false;
        } else {
          X.SZUB(c) = X.SZUB(op1);
          X.STELST(c) = X.STELST(op1) == 'u' ? 'u' : 'C';
        }
      } else if (opl == 'u') {
        R.SZST = 'U';
        if (fixed2 && fixed3) {
          X.STELST(c) = 'f';
          // All names of the first set come first, then those of the second that are not among
          // them: {a,b} and {b,c} give a, b, c. Without fixed names the bound is the sum, here 4.
          for (const auto& nm : n2)
            if (!add_name(nm)) return PERET(N), false;
          for (const auto& nm : n3)
            if (!in(n2, nm) && !add_name(nm)) return PERET(N), false;
          X.SZUB(c) = count;
        } else {
          X.STELST(c) = 'U';
          X.SZUB(c) = X.SZUB(op1) + X.SZUB(op2);
        }
      } else {
        R.SZST = 'I';
        if (fixed2 && fixed3) {
          X.STELST(c) = 'f';
          // The order is that of the first set, but the spelling is taken from the second. Without
          // fixed names the smaller size is the bound.
          for (const auto& nm : n2)
            for (const auto& m3 : n3)
              if (same_nocase(nm, m3)) {
                if (!add_name(m3)) return PERET(N), false;
                break;
              }
          X.SZUB(c) = count;
          if (count == 0 && !S.sem({" This intersection set has no elements."})) return false;
        } else {
          X.STELST(c) = 'I';
          X.SZUB(c) = std::min(X.SZUB(op1), X.SZUB(op2));
        }
      }
      // Operands of different type make the type of the result 'u'.
      X.STTP(c) = X.STTP(op1) == X.STTP(op2) ? X.STTP(op1) : 'u';
    }
    // The codes are negative so that they differ from a coefficient number and from 0, the value
    // for no coefficient. With them ISIN and IEIN hold set numbers, not bounds.
    const int32_t code = opl == 'c' ? -100 : opl == 'u' ? -110 : -120;
    R.ISCN = R.IECN = code;
    R.ISIN = op1;
    R.IEIN = op2;
    return true;
  };

  while (true) {
    if (reread) {
      KLSNT2(t, P, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
    }
    reread = true;
    // Only the flag is set here; the state below still gets the end token and refuses it with its
    // own hint.
    if (t.CLS == 'f') R.EOT = 1;
    switch (st) {
      case SetName:
        // The qualifier list is accepted once. After it the hint no longer offers '('.
        if (t.op("(") && !qualdone) {
          st = Qual;
        } else if (t.CLS == 'n' || t.CLS == 'd') {
          if (!is_letter(t.TEXT[0]) && !syntax(N, t.POS, {" Set names must begin with a letter."}, P, ERRMES)) return;
          if (t.LEN > 12 &&
              !syntax(N, t.POS, {" Set names are restricted to %i characters.", "\\x", "\\x", " ", " ", " ", 12}, P,
                      ERRMES))
            return;
          int32_t found = 0, idx = 0;
          if (X.NUMST > 0) {
            GICFD(t.word(), X.STNM.v, 1, X.NUMST, found, idx, ERRMES);
            if (is_error(ERRMES)) return PERET(N);
          }
          if (found && !S.sem({" This has already been used as a set."})) return;
          X.STNM(c) = fixed(t.word().substr(0, std::min<size_t>(12, t.word().size())), 12);
          info = maximum = false;
          st = AfterName;
        } else {
          return hint(qualdone ? "Expecting set name." : "Expecting set name or '('.");
        }
        break;
      case Qual:
        if (t.CLS != 'n') return hint("Expecting a SET qualifier 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'.");
        if (t.name_is("INTERTEMPORAL")) {
          X.STTP(c) = 'i';
          qualgiven = true;
        } else if (t.name_is("NON_INTERTEMPORAL")) {
          X.STTP(c) = 'n';
          qualgiven = true;
        } else {
          X.STTP(c) = 'u';
          if (!S.sem({" Unexpected SET qualifier. Expected 'INTERTEMPORAL' or", " 'NON_INTERTEMPORAL'."})) return;
        }
        st = QualClose;
        break;
      case QualClose:
        if (!t.op(")")) return hint("Expecting ')'.");
        qualdone = true;
        st = SetName;
        break;
      case AfterName:
        if (t.CLS == 'i' && !maximum) {
          if (info) {
            if (!syntax(N, t.POS, {" More than one labelling information given.", "  All but the first are ignored."},
                        P, ERRMES))
              return;
          } else {
            X.STLB(c) = fixed(t.word(), 80);
            info = true;
          }
        } else if (t.op("(") && !maximum) {
          // A list in brackets fixes the size as well as the names, so no SIZE is needed.
          R.SZST = 'f';
          X.STELST(c) = 'f';
          count = 0;
          range = false;
          st = Element;
        } else if (t.op("=") && !maximum) {
          // The text after '=' may start with "(ALL,", which marks a set given by a condition. The
          // look-ahead consumes tokens, so the position is restored and FirstOp reads the first
          // set name from the start.
          KLSSRP();
          int32_t tokerr = 0, match = 0;
          KLSIQ(3, tokerr, match, P, ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          // The tokenizer has already reported the error, so nothing more is said.
          if (tokerr) return;
          KLSRRP(ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          if (match) {
            R.SETCND = 1;
            S.sem({" At present, sets defined by %s", "\\n  allowed in \"extra\" statements (that is, those on %s).",
                   "\\x", "a condition are not", "a Command file"});
            return;
          }
          st = FirstOp;
        } else if (t.name_is("SIZE")) {
          if (!maximum) R.SZST = 'f';
          st = Size;
        } else if (t.name_is("MAXIMUM")) {
          // The state stays the same, but the flag now shuts out labelling information, '(' and
          // '='.
          maximum = true;
        } else if (t.CLS == 'n') {
          // A statement without a size may go straight to READ; the word is handed on to Body,
          // which checks it.
          st = Body;
          reread = false;
        } else {
          return hint(maximum ? "Expecting 'SIZE'."
                      : info  ? "Expecting 'MAXIMUM', 'SIZE' or '('."
                              : "Looking for information, 'MAXIMUM', 'SIZE' or '('.");
        }
        break;
      case Size:
        if (t.CLS == 'd') {
          int32_t v = 0;
          // Nine digits are at most 999999999, which fits 32 bits, so the conversion below needs
          // no overflow check.
          if (t.LEN > 9) {
            if (!syntax(N, t.POS, {" Set sizes are restricted to %i characters.", "\\x", "\\x", " ", " ", " ", 9}, P,
                        ERRMES))
              return;
          } else {
            WQCHTI(t.word(), v, ERRMES);
            if (is_error(ERRMES)) return PERET(N);
            if (v == 0 && !S.sem({" At present, size zero is not allowed."})) return;
          }
          X.SZUB(c) = v;
          st = Body;
        } else if (t.CLS == 'r') {
          syntax(N, t.POS, {" Set sizes cannot contain a decimal point."}, P, ERRMES);
          return;
        } else if (t.CLS == 'n') {
          // The name is looked up in SizeCoef, so the same token is passed on unread.
          R.SZST = 'c';
          st = SizeCoef;
          reread = false;
        } else {
          return hint(maximum ? "Expecting set maximum size." : "Expecting set size.");
        }
        break;
      case SizeCoef: {
        if (t.CLS != 'n') return hint("Expecting integer coefficient name.");
        int32_t found = 0, k = 0;
        if (E.T.NUMCS > 0) {
          GICFD(t.word(), E.T.CSNM, 1, E.T.NUMCS, found, k, ERRMES);
          if (is_error(ERRMES)) return PERET(N);
        }
        if (!found) {
          if (!S.sem({" Unknown coefficient."})) return;
        } else {
          if (!int_coef_checks(k) && is_error(ERRMES)) return;
          // The coefficient is kept by number in SZCN; SZUB is not derived from it here.
          R.SZCN = k;
        }
        st = End;
        break;
      }
      case Body: {
        // The type decides what may follow: type 'i' must give bounds in brackets or, after a
        // MAXIMUM, nothing else; type 'n' may end, read its elements or name a size coefficient.
        const char tp = X.STTP(c);
        if (t.op("(") && (tp == 'i' || tp == 'u')) {
          firstbound = true;
          st = Stem;
        } else if (t.op(";") && tp != 'i' && !maximum) {
          st = End;
          reread = false;
        } else if (t.name_is("READ") && tp != 'i') {
          X.STELST(c) = 'r';
          // A size given earlier stays fixed; without one the state 'e' is recorded.
          if (R.SZST != 'f') R.SZST = 'e';
          st = ElemWord;
        } else if (t.name_is("SIZE") && tp != 'i' && maximum) {
          R.SZST = 'c';
          st = SizeCoef;
        } else {
          if (tp == 'n')
            return hint(maximum ? "Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                                : "Expecting ';' or 'READ ELEMENTS FROM ...'.");
          return hint(maximum ? "Expecting '(', 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                              : "Expecting '(', ';' or 'READ ELEMENTS FROM ...'.");
        }
        break;
      }
      case ElemWord: {
        int32_t missing = 0;
        KLSXW(t, "ELEMENTS", missing, P, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        if (missing) return;
        L = Location{};
        st = Loc;
        break;
      }
      case Loc:
        // KIND is set before each token because KLSLOC derives its own working values from it at
        // every call.
        L.KIND = 'r';
        L.HAREQ = 1;
        KLSLOC(L, t, X, NUMFL, P, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        if (L.REFUSED) return;
        // If KLSLOC did not use the token, it goes to the next state, so a ';' right after the
        // location is seen by End.
        reread = L.CONSUMED != 0;
        if (L.DONE) {
          R.ELFN = L.FILENO;
          R.ELHD = L.HEADER;
          st = End;
        }
        break;
      case End:
        if (!t.op(";")) return hint("Expecting ';'.");
        // A coefficient number above 0 is needed to index CSOW. That skips 0 as well as the
        // negative codes of set expressions.
        if (KLXST.STMTOK) {
          const int32_t cns[3] = {R.SZCN, R.ISCN, R.IECN};
          for (int32_t k : cns)
            if (k > 0 && E.T.CSOW[static_cast<size_t>(k - 1)] != 0 &&
                !S.sem({" Coefficient '%t' cannot be used %s", "\\n  an \"extra\" set since it is not in memory.", "\\x",
                        E.T.CSNM[static_cast<size_t>(k - 1)], "in the definition of"}))
              return;
        }
        // STMTOK is tested again because the check above may just have cleared it.
        if (KLXST.STMTOK) {
          X.NUMST = c;
          if (X.STELST(c) == 'f') {
            // The names already stand in the records from fill + 1; raising NSTEL makes them
            // permanent. For an empty set SZUB is 0 and NSTEL does not move.
            X.ELAD(c) = fill + 1;
            E.NSTEL = fill + X.SZUB(c);
          }
          R.NEWST = c;
          // The implied subset statements of a set expression take their
          // rows now that the set they point at is added.
          if (R.LASTSS > X.NUMSS) {
            // Each relation gets a row of kind "ss" in the statement table. Both tables were
            // enlarged in SecondOp, so there is room.
            for (int32_t q = X.NUMSS + 1; q <= R.LASTSS; ++q) {
              ++X.NUMIG;
              X.IGTP(X.NUMIG) = "ss";
              X.NCSRIG(X.NUMIG) = 0;
            }
            X.NUMSS = R.LASTSS;
          }
        }
        return;
      case Element:
        if (t.CLS == 'n' || t.CLS == 'd') {
          // A name with a fault is still stored, cut to 12 characters, so that the rest of the
          // list can be checked, but it is not used as the end of a range.
          bool ok = true;
          if (!is_letter(t.TEXT[0])) {
            if (!syntax(N, t.POS, {" Set element names must begin with a letter."}, P, ERRMES)) return;
            ok = false;
          }
          if (t.LEN > 12) {
            if (!syntax(N, t.POS, {" Set element names are restricted to %i characters.", "\\x", "\\x", " ", " ", " ", 12},
                        P, ERRMES))
              return;
            ok = false;
          }
          const std::string nm(t.word().substr(0, std::min<size_t>(12, t.word().size())));
          if (!range) {
            // Each name given on its own is compared with all earlier names of this set, read back
            // from the unit. The end of a range skips this; expand checks it by number.
            for (int32_t j = 1; j <= count; ++j) {
              const std::string old = S.get(fill + j);
              if (is_error(ERRMES)) return PERET(N);
              if (same_nocase(old, fixed(nm, 12))) {
                if (!S.sem({" This name has been used for an earlier element of this set."})) return;
                break;
              }
            }
            if (count >= kMaxSetElements) {
              if (!S.sem({" Element range too long: a set may have at most %i elements.", "\\x", "\\x", " ", " ", " ",
                          static_cast<int32_t>(kMaxSetElements)}))
                return;
            } else if (!add_name(nm)) {
              return PERET(N);
            }
            prev = nm;
          } else if (ok) {
            if (!expand(std::string_view(nm)) && is_error(ERRMES)) return;
          }
          st = AfterElement;
        } else if (t.op(")") && count == 0) {
          // "()" defines an empty set; the bracket is accepted only while no name has been stored.
          X.SZUB(c) = 0;
          st = End;
        } else {
          return hint("Expecting a set element name [or \")\" if defining empty set].");
        }
        break;
      case AfterElement:
        if (t.op(",")) {
          range = false;
          st = Element;
        } else if (t.op("-")) {
          range = true;
          // Range errors are reported at the hyphen, not at the name after it.
          rangepos = t.POS;
          st = Element;
        } else if (t.op(")")) {
          X.SZUB(c) = count;
          st = End;
        } else {
          return hint("Expecting ',' or '-' or ')' as part of list of fixed set elements.");
        }
        break;
      case Stem:
        if (t.CLS != 'n') return hint("Expecting intertemporal element stem.");
        if (t.LEN > 6 &&
            !syntax(N, t.POS,
                    {" Intertemporal element stem names are ", "restricted to %i characters.", "\\x", " ", " ", " ", 6},
                    P, ERRMES))
          return;
        if (firstbound) {
          stem1 = std::string(t.word().substr(0, std::min<size_t>(6, t.word().size())));
        } else if (!same_nocase(fixed(t.word().substr(0, std::min<size_t>(6, t.word().size())), 6), fixed(stem1, 6)) &&
                   !S.sem({" Intertemporal elements stems are different."})) {
          return;
        }
        st = OpenBr;
        break;
      case OpenBr:
        if (!t.op("[")) return hint("Expecting '[' as part of intertemporal element.");
        // The marks belong to one bound and are cleared at each '['.
        coefmark = intmark = minusmark = false;
        sign = 1;
        st = Bound;
        break;
      case Bound:
        // A coefficient may stand once and not after a minus sign: "[n-1]" is accepted, "[-n]" is
        // not.
        if (t.CLS == 'n' && !coefmark && !minusmark) {
          int32_t found = 0, k = 0;
          char cls = ' ';
          KLSMCV(t.word(), found, cls, k, E.T, ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          if (!found || cls != 'c') {
            if (!S.sem({cls == 'v' ? " Variables are not expected here." : " Unknown coefficient."})) return;
          } else {
            (firstbound ? R.ISCN : R.IECN) = k;
            (firstbound ? R.ISIN : R.IEIN) = 0;
            if (!int_coef_checks(k) && is_error(ERRMES)) return;
          }
          coefmark = true;
          st = BoundOp;
        } else if (t.CLS == 'd' && !intmark) {
          int32_t v = 0;
          if (!digit_value(t.word(), v)) {
            if (!S.sem({" The numbers in an element range must be less than %i.", "\\x", "\\x", " ", " ", " ",
                        INT32_MAX}))
              return;
          }
          (firstbound ? R.ISIN : R.IEIN) = v * sign;
          // A bound that is a plain integer records coefficient 0. So "t[0] - t[n-1]" gives ISCN 0
          // and ISIN 0 for the start, and the number of n with IEIN -1 for the end.
          if (!coefmark) (firstbound ? R.ISCN : R.IECN) = 0;
          intmark = true;
          st = BoundOp;
        } else if (t.op("-") && !minusmark) {
          minusmark = true;
          sign = -1;
        } else {
          return hint(coefmark || intmark || minusmark ? "Expecting integer." : "Expecting coefficient or integer.");
        }
        break;
      case BoundOp:
        if (t.op("]")) {
          st = AfterBound;
        } else if ((t.op("+") || t.op("-")) && !intmark) {
          // The sign is kept until the integer arrives and is multiplied into it there.
          sign = t.op("+") ? 1 : -1;
          st = Bound;
        } else {
          return hint(intmark ? "Expecting ']' as part of intertemporal element."
                              : "Expecting '+', '-' or ']' as part of intertemporal element.");
        }
        break;
      case AfterBound:
        // One hyphen is allowed between two bounds; a second one is refused because firstbound is
        // then false.
        if (t.op("-") && firstbound) {
          firstbound = false;
          st = Stem;
        } else if (t.op(")")) {
          if (!close_spec() && is_error(ERRMES)) return;
          st = End;
        } else {
          return hint(firstbound ? "Expecting '-' or ')' as part of intertemporal element."
                                 : "Expecting ')' as part of intertemporal element.");
        }
        break;
      case FirstOp:
        if (t.CLS != 'n') return hint("Expecting first set name as part of set complement statement.");
        if (!operand(op1) && is_error(ERRMES)) return;
        // Only an explicit qualifier is refused; the type of such a set is taken from its operands
        // in finish_expression.
        if (X.STTP(c) == 'i' && qualgiven &&
            !S.sem({" The set qualifier 'INTERTEMPORAL' is not allowed in SET",
                    "\\n  statements of the form \"set1 = set2 %s set3\".", "\\x", "-/UNION/INTERSECT"}))
          return;
        st = Operator;
        break;
      case Operator:
        if (t.op("-")) {
          R.OPLET = 'c';
        } else if (t.name_is("UNION") || t.name_is("INTERSECT")) {
          R.OPLET = t.name_is("UNION") ? 'u' : 'i';
          if (op1 > 0 && X.STELST(op1) == 'u' &&
              !S.sem({" Sets in set union/intersect statements must have ", "element names.",
                      "\\n   But the earlier set '%t' has unknown elements.", X.STNM(op1)}))
            return;
        } else {
          return hint("Expecting '-' aspart of set complement statement.");
        }
        st = SecondOp;
        break;
      case SecondOp: {
        if (t.CLS != 'n') return hint("Expecting second set name as part of set complement statement.");
        if (!operand(op2) && is_error(ERRMES)) return;
        if (!finish_expression() && is_error(ERRMES)) return;
        // The implied subset relations take their rows only when the whole
        // statement succeeds (see the handler); here they are recorded as
        // candidates behind the tables' counts.
        const int32_t nrel = R.OPLET == 'c' ? 1 : 2;
        // Room is made before the candidate rows are written, since they lie beyond the counts and
        // possibly beyond the limits.
        grow_statement_table(X.NUMIG + nrel, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        grow_subset_table(X.NUMSS + nrel, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        if (R.OPLET == 'c') {
          X.SSLTSN(X.NUMSS + 1) = c;
          X.SSBGSN(X.NUMSS + 1) = op1;
          // If the first set has unknown element names the kind is 'C', otherwise 'e'.
          R.SSCHK = op1 > 0 && X.STELST(op1) == 'u' ? 'C' : 'e';
        } else if (R.OPLET == 'u') {
          X.SSLTSN(X.NUMSS + 1) = op1;
          X.SSLTSN(X.NUMSS + 2) = op2;
          X.SSBGSN(X.NUMSS + 1) = X.SSBGSN(X.NUMSS + 2) = c;
          R.SSCHK = 'e';
        } else {
          X.SSLTSN(X.NUMSS + 1) = X.SSLTSN(X.NUMSS + 2) = c;
          X.SSBGSN(X.NUMSS + 1) = op1;
          X.SSBGSN(X.NUMSS + 2) = op2;
          R.SSCHK = 'e';
        }
        // LASTSS above NUMSS tells End how many candidate relations to add.
        R.LASTSS = X.NUMSS + nrel;
        R.SSFN = 0;
        R.SSHD = "    ";
        st = End;
        break;
      }
    }
  }
}

}  // namespace novek
