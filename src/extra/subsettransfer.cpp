// The SUBSET and TRANSFER statements and the write and transfer clash
// checks.
#include <string>
#include <vector>

#include "extra/detail.h"
#include "extra/statements.h"
#include "modeltables/records.h"
#include "runctl/incpar.h"
#include "runctl/names.h"
#include "runctl/subsets.h"
#include "runctl/textutil.h"

namespace novek {

using namespace extra_detail;

namespace {

// The buffer is given its 12-character width before the record is read into it. A failed read
// shows up only in ERRMES, so callers test that before they use the name.
std::string element_name(int32_t rec, std::string& ERRMES) {
  std::string b(12, ' ');
  KLGTRC(KLXST.EL2UN, rec, b, ERRMES);
  return b;
}

}  // namespace

// Runs a state machine that takes one token per pass and builds the declaration in row NUMSS+1.
// That row lies beyond the counted ones until the last step raises NUMSS, so an early return needs
// no undo: the next SUBSET statement starts on the same row. NEWSS is set only when the statement
// is accepted, so it must not be read after a rejected one.
void KLSSS(int32_t& EOT, const ExtraTables& E, int32_t NUMFL, int32_t& NEWSS, char& SSKIND, int32_t& ENFN,
           std::string& ENHD, const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KLSSS";
  Rxinc5& X = E.X;
  EOT = 0;
  SSKIND = 'e';
  ENFN = 0;
  ENHD = "    ";
  const int32_t r = X.NUMSS + 1;
  // The row must exist before the two assignments below write to it.
  grow_subset_table(r, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  // Zero means the set is not known. It clears what a rejected statement may have left in this
  // row, and the pair checks further down are skipped while either number is 0.
  X.SSLTSN(r) = 0;
  X.SSBGSN(r) = 0;
  // The qualifier loops back: Small, Qual, Close, then Small again for the set name. BY_ELEMENTS
  // goes from Big straight to End, while BY_NUMBERS passes through Read, Element, Numbers and Loc
  // first.
  enum { Small, Qual, Close, Is, Subset, Of, Big, Read, Element, Numbers, Loc, End } st = Small;
  bool qualdone = false, reread = true;
  Location L;
  Token t;
  // A false result makes the callers leave the parser. A true result lets parsing go on after the
  // error is reported, so one statement can yield several messages.
  auto sem = [&](const Msg& m) { return semantic(N, t.POS, m, P, ERRMES); };
  // The checks on one set of the pair.
  auto check_set = [&](int32_t s) {
    // Depends on SSKIND, which is settled by the time a set name is accepted because the qualifier
    // comes before both names.
    if (SSKIND == 'e' && X.STELST(s) == 'u')
      return sem({" Cannot be a subset (BY_ELEMENTS) as no elements ", "of it have been specified."});
    if (SSKIND == 'n' && X.STTP(s) == 'i')
      return sem({" Intertemporal sets are not allowed in SUBSET (BY_NUMBERS)."});
    return true;
  };
  auto word = [&](std::string_view w) {
    int32_t missing = 0;
    KLSXW(t, w, missing, P, ERRMES);
    if (is_error(ERRMES)) PERET(N);
    return missing == 0 && !is_error(ERRMES);
  };
  while (true) {
    // The token is kept for another pass when the location parser ended on one it did not use.
    // That token then belongs to the next state.
    if (reread) {
      KLSNT2(t, P, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
    }
    reread = true;
    if (t.CLS == 'f' && st != Loc) EOT = 1;
    switch (st) {
      case Small:
        // Once a qualifier has been read, a second "(" is no longer accepted here and falls
        // through to the error branch.
        if (t.op("(") && !qualdone) {
          st = Qual;
        } else if (t.CLS == 'n') {
          int32_t s = 0;
          KLSMST(t.word(), t.POS, X, s, P, ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          // With no set found the row keeps its 0 and parsing continues, so errors in the rest of
          // the statement are still reported.
          if (s > 0) {
            X.SSLTSN(r) = s;
            if (!check_set(s)) return;
          }
          st = Is;
        } else {
          misfit(N, t, EOT, {" Expecting name of the small set."}, P, ERRMES);
          return;
        }
        break;
      case Qual:
        if (t.name_is("BY_ELEMENTS") || t.name_is("BY_NUMBERS")) {
          SSKIND = t.name_is("BY_ELEMENTS") ? 'e' : 'n';
          st = Close;
        } else {
          misfit(N, t, EOT, {" Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS)."}, P, ERRMES);
          return;
        }
        break;
      case Close:
        if (!t.op(")")) {
          misfit(N, t, EOT, {" Expecting '%s'.", "\\x", "\\x", ")"}, P, ERRMES);
          return;
        }
        qualdone = true;
        st = Small;
        break;
      case Is:
        if (!word("IS")) return;
        st = Subset;
        break;
      case Subset:
        if (!word("SUBSET")) return;
        st = Of;
        break;
      case Of:
        if (!word("OF")) return;
        st = Big;
        break;
      case Big: {
        if (t.CLS != 'n') {
          misfit(N, t, EOT, {" Expecting name of the big set."}, P, ERRMES);
          return;
        }
        int32_t b = 0;
        KLSMST(t.word(), t.POS, X, b, P, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        if (b > 0) {
          X.SSBGSN(r) = b;
          if (!check_set(b)) return;
        }
        const int32_t s = X.SSLTSN(r);
        // These checks read the table entries of both sets, so they need two known sets and a
        // statement without errors so far.
        if (KLXST.STMTOK && s > 0 && b > 0) {
          const char ts = X.STTP(s), tb = X.STTP(b);
          if (((ts == 'n' && tb == 'i') || (ts == 'i' && tb == 'n')) &&
              !sem({" Sets '%t' and '%t' are of different types; one is\\n  intertemporal, the other is not.", "\\x",
                    "\\x", X.STNM(s), X.STNM(b)}))
            return;
          if (SSKIND == 'n' && X.STELST(s) != 'u' && X.STELST(b) != 'u' &&
              !sem({" Cannot be 'BY_NUMBERS' as both sets have elements ", "specified."}))
            return;
          // Both sets have fixed names, stored as consecutive records from ELAD, so they can be
          // compared now. Each name of the small set is searched for in the big one without regard
          // to case, and its position there is kept in "at".
          if (X.STELST(s) == 'f' && X.STELST(b) == 'f') {
            int32_t last = 0;
            bool any = false;
            for (int32_t i = 1; i <= X.SZUB(s); ++i) {
              const std::string nm = element_name(X.ELAD(s) + i - 1, ERRMES);
              if (is_error(ERRMES)) return PERET(N);
              int32_t at = 0;
              for (int32_t j = 1; j <= X.SZUB(b) && at == 0; ++j) {
                const std::string bn = element_name(X.ELAD(b) + j - 1, ERRMES);
                if (is_error(ERRMES)) return PERET(N);
                if (same_nocase(nm, bn)) at = j;
              }
              if (at == 0) {
                if (!sem({" Element '%t' of the first set is not in this set.", "\\x", "\\x", nm})) return;
                // A missing element leaves "last" alone, so it does not also cause a gap message.
                // With big set p1, p2 and small set p1, x, p2, only x is reported, because p2 at
                // position 2 still follows position 1.
                continue;
              }
              // The small set may start anywhere in the big one, hence the test of "any", but must
              // then take neighbouring elements in the same order. For big set a, b, c, d and
              // small set a, c, the positions are 1 and 3; 3 is not 1 + 1, so a gap is reported.
              if (ts == 'i' && any && at != last + 1 && !sem({" This intertemporal set has a gap in its elements."}))
                return;
              any = true;
              last = at;
            }
          } else if (X.STELST(s) == 'i' && X.STELST(b) == 'i') {
            if (!same_nocase(X.STISTM(s), X.STISTM(b)) &&
                !sem({" The sets have different intertemporal elements stems."}))
              return;
            // STISIN values can be compared only when both sets have the same nonnegative STISCN.
            // Then a small set with 0 against a big set with 1 starts too early. In other cases
            // nothing is decided here and no error is raised. The end test below mirrors this with
            // STIECN and STIEIN.
            if (X.STISCN(s) >= 0 && X.STISCN(s) == X.STISCN(b) && X.STISIN(s) < X.STISIN(b) &&
                !sem({" The first element of '%t' is not in '%t'.", "\\x", "\\x", X.STNM(s), X.STNM(b)}))
              return;
            if (X.STIECN(s) >= 0 && X.STIECN(s) == X.STIECN(b) && X.STIEIN(b) < X.STIEIN(s) &&
                !sem({" The last element of '%t' is not in '%t'.", "\\x", "\\x", X.STNM(s), X.STNM(b)}))
              return;
          }
          // Two intertemporal sets must take their elements from the same
          // source, or the relation cannot be carried out.
          if (ts == 'i' && tb == 'i' && X.STELST(s) != X.STELST(b) &&
              !sem({" Sets '%t' and '%t' are both intertemporal but their elements are\\n  specified in different "
                    "ways.",
                    "\\x", "\\x", X.STNM(s), X.STNM(b)}))
            return;
        }
        st = SSKIND == 'e' ? End : Read;
        break;
      }
      case Read:
        if (!word("READ")) return;
        st = Element;
        break;
      case Element:
        if (!word("ELEMENT")) return;
        st = Numbers;
        break;
      case Numbers:
        if (!word("NUMBERS")) return;
        // A fresh Location puts STATE back to 1. HAREQ limits the element numbers to a Header
        // Array file.
        L = Location{};
        L.KIND = 'r';
        L.HAREQ = 1;
        st = Loc;
        break;
      case Loc:
        if (t.CLS == 'f') EOT = 1;
        L.KIND = 'r';
        KLSLOC(L, t, X, NUMFL, P, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        if (L.REFUSED) return;
        // Must be set on every call, since the location may finish on a token that it leaves for
        // the End state.
        reread = L.CONSUMED != 0;
        if (L.DONE) {
          // The file and header go back to the caller through ENFN and ENHD; they are not stored
          // in the subset row.
          ENFN = L.FILENO;
          ENHD = L.HEADER;
          st = End;
        }
        break;
      case End: {
        if (!t.op(";")) {
          misfit(N, t, EOT, {" Expecting '%s'.", "\\x", "\\x", ";"}, P, ERRMES);
          return;
        }
        const int32_t s = X.SSLTSN(r), b = X.SSBGSN(r);
        if (KLXST.STMTOK) {
          // Runs over accepted rows only. Including row r would make the declaration match itself.
          for (int32_t q = 1; q <= X.NUMSS; ++q)
            if (X.SSLTSN(q) == s && X.SSBGSN(q) == b && !sem({" This subset declaration has been made before."}))
              return;
        }
        // The flag is tested again because the duplicate check may just have cleared it. WQISS
        // looks for the relation among the earlier rows: after A in B and B in C, declaring A in C
        // is reported as already implied. That is information only, and the row is still added.
        // The path vector's size and the limit of 100 passed along must agree.
        if (KLXST.STMTOK) {
          int32_t issub = 0, depth = 0;
          std::vector<int32_t> path(100, 0);
          WQISS(s, b, X.NUMSS, X.SSLTSN.v, X.SSBGSN.v, issub, depth, 100, "MSSDEC declared locally in KLSSS", 0, path,
                ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          if (issub &&
              !say(N, {"Declaration of '%t' as a SUBSET of '%t'.", "\\n%s Information only. \\n    This subset relation is a",
                       " consequence of earlier subset declarations.", X.STNM(s), X.STNM(b), "%%"},
                   ERRMES))
            return;
        }
        // Raising NUMSS is what makes the row part of the table.
        if (KLXST.STMTOK) {
          X.NUMSS = r;
          NEWSS = r;
        }
        return;
      }
    }
  }
}

// Builds the transfer in row NUMTR+1 and counts it only at the end, as KLSSS does for subsets.
// TRFLN2 holds a positive file number for a transfer to a new file, and the negated source number
// when the source file itself is updated.
void KLSTR(int32_t& EOT, const ExtraTables& E, int32_t NUMFL, int32_t& NEWTR, const StmtPlace& P,
           std::string& ERRMES) {
  const char* N = "KLSTR";
  Rxinc5& X = E.X;
  EOT = 0;
  const int32_t r = X.NUMTR + 1;
  // A row beyond MMNTR is refused here, before anything is written to it.
  if (r > X.MMNTR) return INCPAR(r, X.MMNTR, "MMNTR", ERRMES), PERET(N);
  // Blank and zero stand for parts not yet known; the End state skips the clash check while one of
  // them remains.
  X.TRHD(r) = "    ";
  X.TRFLN1(r) = 0;
  X.TRFLN2(r) = 0;
  enum { What, From, File, To, Source, Target, Dest, UpdFile, End } st = What;
  bool updated = false;
  Token t;
  auto sem = [&](const Msg& m) { return semantic(N, t.POS, m, P, ERRMES); };
  auto word = [&](std::string_view w) {
    if (t.CLS == 'f') EOT = 1;
    int32_t missing = 0;
    KLSXW(t, w, missing, P, ERRMES);
    if (is_error(ERRMES)) PERET(N);
    return missing == 0 && !is_error(ERRMES);
  };
  // The file number is stored before the format and age checks, so a file of the wrong kind is
  // still known to the later steps. A source must be "old" and a target "new".
  auto lookup = [&](bool source) {
    int32_t found = 0, f = 0;
    // With no files declared the search is skipped and "found" stays 0, which gives the unknown
    // file error.
    if (NUMFL > 0) {
      GICFD(t.word(), X.FLLNAM.v, 1, NUMFL, found, f, ERRMES);
      if (is_error(ERRMES)) return PERET(N), false;
    }
    if (!found) return sem({" Unknown logical file."});
    (source ? X.TRFLN1(r) : X.TRFLN2(r)) = f;
    if (X.FLFM(f) != 'h' &&
        !sem({" Transfer statements only apply to Header Array files.", "\\n  Logical file \"%t\" is not a Header Array file.",
              "\\x", X.FLLNAM(f)}))
      return false;
    if (source && X.FLTYP(f) != "old") return sem({" %s file required here.", "\\x", "\\x", "Old"});
    if (!source && X.FLTYP(f) != "new") return sem({" %s file required here.", "\\x", "\\x", "New"});
    return true;
  };
  while (true) {
    KLSNT2(t, P, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    switch (st) {
      case What:
        if (t.CLS == 'q') {
          if (t.LEN > 4 && !sem({" Headers are limited to 4 characters."})) return;
          // A blank header names no array: refused here rather than left to
          // fail later.
          if (is_blank(t.word()) && !sem({" Headers must contain an nonblank character."})) return;
          // An overlong header has been reported above but is still cut to four characters, so the
          // later clash check gets a header of the usual width: "ABCDEF" is stored as "ABCD".
          X.TRHD(r) = fixed(t.word().substr(0, std::min<size_t>(4, t.word().size())), 4);
        } else if (t.name_is("UNREAD") || t.name_is("UNWRITTEN")) {
          // These markers take the place of a header in the row. KLSWTR compares against the same
          // spellings, so both must change together.
          X.TRHD(r) = t.name_is("UNREAD") ? " % r" : " % w";
        } else {
          misfit(N, t, EOT, {" Expecting header or \"UNREAD\" or \"UNWRITTEN\"."}, P, ERRMES);
          return;
        }
        st = From;
        break;
      case From:
        if (!word("FROM")) return;
        st = File;
        break;
      case File:
        if (!word("FILE")) return;
        st = Source;
        break;
      case Source:
        if (t.CLS != 'n' && t.CLS != 'd') {
          misfit(N, t, EOT, {" Expecting logical name of file original data is on."}, P, ERRMES);
          return;
        }
        // A semantic error in the file name does not stop the parse; only an internal failure,
        // seen in ERRMES, does.
        if (!lookup(true) && (is_error(ERRMES))) return;
        st = To;
        break;
      case To:
        if (!word("TO")) return;
        st = Target;
        break;
      case Target:
        if (t.name_is("FILE")) {
          st = Dest;
        } else if (t.name_is("UPDATED")) {
          updated = true;
          // Source file 3 gives -3. An unknown source gives 0, which is not taken for an updated
          // file.
          X.TRFLN2(r) = -X.TRFLN1(r);
          if (X.TRHD(r) == " % w" &&
              !sem({" \"Transfer Unwritten from File xx to Updated File\" is not allowed.",
                    "\\n  Use \"Transfer Unread (etc)\" instead."}))
            return;
          st = UpdFile;
        } else {
          misfit(N, t, EOT, {" Expecting 'FILE' or 'UPDATED FILE'."}, P, ERRMES);
          return;
        }
        break;
      case Dest:
        if (t.CLS != 'n' && t.CLS != 'd') {
          misfit(N, t, EOT, {" Expecting logical name of file data is to be %s.", "\\x", "\\x", "transferred to"}, P,
                 ERRMES);
          return;
        }
        if (!lookup(false) && is_error(ERRMES)) return;
        st = End;
        break;
      case UpdFile:
        if (!word("FILE")) return;
        st = End;
        break;
      case End: {
        if (!t.op(";")) {
          misfit(N, t, EOT, {" Expecting '%s'.", "\\x", "\\x", ";"}, P, ERRMES);
          return;
        }
        // KLSWTR takes the positive file number, so for source 3 with UPDATED it gets 3 and 'u',
        // not the stored -3. The condition below matters because KLSWTR treats a file number under
        // 1 or a blank header as an internal error.
        const int32_t target = updated ? X.TRFLN1(r) : X.TRFLN2(r);
        if (X.TRFLN1(r) >= 1 && target >= 1 && !is_blank(X.TRHD(r))) {
          int32_t clash = 0;
          // Must run before NUMTR is raised: KLSWTR reads the source of this transfer from row
          // NUMTR+1 and compares with rows 1 to NUMTR.
          KLSWTR(target, X.TRHD(r), updated ? 'u' : 'w', E, t.POS, clash, P, ERRMES);
          if (is_error(ERRMES)) return PERET(N);
        }
        if (KLXST.STMTOK) {
          X.NUMTR = r;
          NEWTR = r;
        }
        return;
      }
    }
  }
}

// Splits into three cases: the UNREAD and UNWRITTEN markers, a named header on an updated file,
// and a named header on a new file. The tables are only read here; CLASH and the reported error
// are the results.
void KLSWTR(int32_t WRFLNO, const std::string& WRHEAD, char WRFLTP, const ExtraTables& E, int32_t POS,
            int32_t& CLASH, const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KLSWTR";
  const Rxinc5& X = E.X;
  const ModelTables& T = E.T;
  CLASH = 0;
  if (WRFLNO < 1 || is_blank(WRHEAD)) return xinternal(N, "E-Unexpected WRFLNO/WRHEAD", ERRMES);
  if (WRFLTP != 'w' && WRFLTP != 'u') return xinternal(N, "E-Unexpected WRFLTP", ERRMES);
  // CLASH is set before the report, so it holds even if reporting fails.
  auto clash = [&](const Msg& m) {
    CLASH = 1;
    return semantic(N, POS, m, P, ERRMES);
  };
  // Brought to four characters so that it can be compared with the markers and the stored headers.
  const std::string h = fixed(WRHEAD, 4);
  const std::string fname = X.FLLNAM(WRFLNO);
  if (h == " % r" || h == " % w") {
    // The source is not a parameter, so it is taken from the row KLSTR is still building. This
    // works only while that row is uncounted.
    const int32_t from = X.TRFLN1(X.NUMTR + 1);
    for (int32_t k = 1; k <= X.NUMTR; ++k) {
      const std::string& th = X.TRHD(k);
      // On an updated file, the one clash between markers is a repeated UNREAD transfer of the
      // same file onto itself.
      if (WRFLTP == 'u') {
        if (h == " % r" && th == " % r" && X.TRFLN1(k) == WRFLNO && X.TRFLN2(k) == -WRFLNO) {
          clash({" A previous TRANSFER statement already does this."});
          return;
        }
        continue;
      }
      // Only an earlier marker transfer between the same two files matters. After UNREAD from 1 to
      // 2, UNWRITTEN from 1 to 2 clashes, while UNWRITTEN from 3 to 2 is passed over.
      if ((th != " % r" && th != " % w") || X.TRFLN1(k) != from || X.TRFLN2(k) != WRFLNO) continue;
      const std::string fromname = from >= 1 ? X.FLLNAM(from) : std::string(" ");
      if (th == h) {
        clash({" A previous TRANSFER statement already does this."});
      } else if (h == " % r") {
        clash({" This transfers all unread from file \"%t\" to file \"%t\".",
               "\\n A previous TRANSFER statement transfers all unwritten",
               "\\n  between the same files. \\n Together these will %s.", fromname, fname,
               "produce duplicate headers on the new file"});
      } else {
        clash({" This transfers all unwritten from file \"%t\" to file \"%t\".",
               "\\n A previous TRANSFER statement transfers all unread",
               "\\n  between the same files. \\n Together these will %s.", fromname, fname,
               "produce duplicate headers on the new file"});
      }
      return;
    }
    return;
  }
  // Case and trailing blanks do not tell headers apart, so "ab" matches "AB  ".
  auto same = [&](const std::string& a) { return same_nocase(fixed(a, 4), h); };
  if (WRFLTP == 'u') {
    // The read tables are indexed from 0 while k counts from 1. One matching READ is enough, but
    // the break still lets the transfers be checked, so both kinds of clash can be reported.
    for (int32_t k = 1; k <= T.NUMRD; ++k)
      if (T.RDFLN[static_cast<size_t>(k - 1)] == WRFLNO && same(T.RDHD[static_cast<size_t>(k - 1)])) {
        if (!clash({" A previous READ statement means is a write to the\\n  same header \"%s\" on updated file '%t'.",
                    "\\x", "\\x", h, fname}))
          return;
        break;
      }
    for (int32_t k = 1; k <= X.NUMTR; ++k)
      if (X.TRFLN2(k) < 0 && X.TRFLN2(k) == -WRFLNO && same(X.TRHD(k))) {
        clash({" A previous TRANSFER statement writes to the\\n  same header \"%s\" on updated file '%t'.", "\\x",
               "\\x", h, fname});
        return;
      }
    return;
  }
  // On a new file the earlier writes are searched first, then the transfers, with at most one
  // report from each.
  for (int32_t k = 1; k <= X.NUMWR; ++k)
    if (X.WRFLN(k) == WRFLNO && same(X.WRHD(k))) {
      if (!clash({" A previous WRITE statement writes to the\\n  same header \"%s\" on this file '%t'.", "\\x", "\\x",
                  h, fname}))
        return;
      break;
    }
  // WRFLNO is at least 1 here, so rows for updated files, whose TRFLN2 is negative, cannot match.
  for (int32_t k = 1; k <= X.NUMTR; ++k)
    if (X.TRFLN2(k) == WRFLNO && same(X.TRHD(k))) {
      clash({" A previous TRANSFER statement writes to the\\n  same header \"%s\" on this file '%t'.", "\\x", "\\x", h,
             fname});
      return;
    }
}

}  // namespace novek
