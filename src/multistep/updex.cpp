/*
 * Works through the update stream of the Statement file, found at its "BUDX" position, and writes
 * the updated data of a subinterval. The walk reads one two-letter record code at a time and hands
 * it to a method of a shared state object: one record starts a logical file, others copy sets and
 * arrays into it, another ends it, and a last one closes the stream. With two or three passes, an
 * array whose values change is read from each pass's file, extrapolated in the work array and
 * written to the output file. The current file, its form, the open units and the accuracy tallies
 * live in the state object, so updates must stand between a file's start and end records. A check
 * call runs the same walk on private copies and stops short of opening, reading or writing data
 * files.
 */
#include "multistep/updex.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cmdfile/datafiles.h"
#include "files/filefault.h"
#include "files/headerarray/creation.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/realarrays.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "modeltables/checks.h"
#include "modeltables/fields.h"
#include "modeltables/hdtransfer.h"
#include "modeltables/history.h"
#include "modeltables/records.h"
#include "modeltables/stmtrecords.h"
#include "modeltables/writers.h"
#include "modules/stores.h"
#include "multistep/accuracy.h"
#include "multistep/rangetest.h"
#include "multistep/solvec.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "textdata/textdata.h"

namespace novek {

namespace {

const char* kName = "KMUDEX";

// Tallies of the extrapolation accuracy: elements per code, the fewest agreed figures per code,
// and elements per number of figures. Codes are one-based (1 to 18) and stored at code - 1, while
// figures index nfig directly from 0 to 20.
struct Counts {
  std::vector<int32_t> ncode = std::vector<int32_t>(18, 0), minfig = std::vector<int32_t>(18, 0),
                       nfig = std::vector<int32_t>(21, 0);
  // The minima start at M, the ceiling of the figure counts, so the first lower count replaces
  // them and a code that never occurs keeps M.
  void clear(int32_t M) {
    ncode.assign(18, 0);
    minfig.assign(18, M);
    nfig.assign(21, 0);
  }
  // A total of zero means no element with a figure count was tallied, and ef and dn then print no
  // summary.
  int32_t figures() const {
    int32_t s = 0;
    for (int32_t x : nfig) s += x;
    return s;
  }
  // A negative figure count still counts for its code and lowers that code's minimum, but has no
  // place in nfig. For example, add(3, -1) raises ncode[2] and sets minfig[2] to -1, leaving
  // figures() as it was.
  void add(int32_t code, int32_t fig) {
    ++ncode[static_cast<size_t>(code - 1)];
    minfig[static_cast<size_t>(code - 1)] = std::min(minfig[static_cast<size_t>(code - 1)], fig);
    if (fig >= 0) ++nfig[static_cast<size_t>(fig)];
  }
};

// What one walk through the stream carries from record to record. It refers to the caller's
// arguments and error text, so both must outlive it, and everything it changes in the arguments is
// seen by the caller of the walk.
struct State {
  UpdexArgs& A;
  std::string& E;
  int32_t M = 6;
  // The starting value is no logical file number, so nothing matches it before sf names a file.
  int32_t curfl = -100, passfl = 0;
  char fltype = ' ';
  // The set of actual file names being written: 2 for the final updated data, 8 or 9 for the
  // intermediate data handed to the next subinterval.
  int32_t wrset = 2;
  // skip says that the ordinary output of the current file is not wanted; passopen says that the
  // passes' files are open. The two are independent: a skipped file may still have its passes'
  // files open, which ef must close.
  bool skip = false, passopen = false;
  int32_t outfl = 0, outset = 0;  // the file open on the output unit, 0 none
  int32_t suiun = 0;
  bool suiopen = false;
  // One tally over the whole stream, one restarted by sf for each logical file, and one for the
  // file of updated formula(initial) data.
  Counts all, file, sui;
  int32_t summaries = 0;
  bool problem = false;
  // Set by a range test record and cleared by the update that must come directly after it; op and
  // bound hold the test in between.
  bool cv = false;
  std::string op, bound;
  bool last() const { return A.KSUBIN == A.NSUBIN; }

  State(UpdexArgs& a, std::string& e) : A(a), E(e) {}

  // Failure helpers: each returns false.
  bool fail(std::string_view text) {
    internal_error(kName, text, E);
    return false;
  }
  // What the update stream of the Statement file holds is no value its
  // field can hold: the file is named.
  bool damaged(const std::string& why, std::string_view text) {
    damaged_unit_file(A.AXSUN, why);
    return user(text);
  }
  bool user(std::string_view text) {
    E = std::string(text);
    PERETM(kName, E);
    return false;
  }
  bool trace() {
    PERET(kName);
    return false;
  }
  // The usual ending of a step: true when no error is set, otherwise the trace is added and false
  // goes back to the walk, which stops.
  bool ok() { return !is_error(E) || trace(); }

  // Names are stored set after set, MMNFL logical files to a set, both numbers one-based. With
  // MMNFL 5, file 2 of set 8 is at 1 + 5 * 7 = 36.
  const std::string& afn(int32_t l, int32_t s) const { return A.AFN->v[static_cast<size_t>((l - 1) + A.MMNFL * (s - 1))]; }
  // Status letters, laid out as the names are. This code marks a file "r" or "w" while it is in
  // use, "k" once kept, "d" when the run may delete it and "n" when it is gone, so a letter must
  // change together with the file.
  char& afs(int32_t l, int32_t s) { return A.AFS->v[static_cast<size_t>((l - 1) + A.MMNFL * (s - 1))]; }
  // A file number past the end of the table counts as one that is not updated.
  char fludst(int32_t l) const { return l <= A.FLUDST->extent() ? (*A.FLUDST)(l) : 'n'; }

  bool read(StmtRecord& r, size_t need) { return read_stmt_record(A.AXSUN, r, need, kName, E); }

  // Opens the file named for logical file l in set s. A file that fails to open without an error
  // being set is told apart by the opened flag and reported with the caller's own text.
  bool open(int32_t unit, int32_t l, int32_t s, const std::string& status, const std::string& type,
            std::string_view failtext) {
    KMCFN(A.MMNFL, *A.AFN, l, s, E);
    if (is_error(E)) return trace();
    int32_t opened = 0;
    OPFLPN(unit, afn(l, s), status, type, opened, E);
    if (is_error(E)) return trace();
    if (!opened) return user(failtext);
    return true;
  }

  void summary(Counts& c) {
    std::vector<std::string> codes;
    KMWEXS('t', 0, M, 0, 1, 18, c.ncode, c.minfig, codes, 20, c.nfig, E);
  }

  // ---- records ----
  bool st() {
    // Even subintervals write set 9 and odd ones set 8, the same choice sf makes for wrset. In
    // subinterval 2 the file made here is therefore the one that sf later reopens to append to.
    const int32_t l = A.NFILE + 1, s = A.KSUBIN % 2 == 0 ? 9 : 8;
    // The extra data's start file of the next subinterval exists only when
    // the extra row has intermediate files (start-up names them then); a
    // model without them has no extra data to carry over.
    const bool extra_files = l <= A.MMNFL && afn(l, s).find_first_not_of(' ') != std::string::npos;
    if (!A.CHECK && A.NPASS > 1 && A.KSUBIN < A.NSUBIN && A.STFLAG && extra_files) {
      if (!open(A.OUTUN, l, s, "new", "header", "E-EX89 file not opened")) return false;
      // Marked in use while open, then "d" after closing, so that the error path of the run can
      // delete it.
      afs(l, s) = 'r';
      CLFILE(A.OUTUN, "keep", E);
      if (is_error(E)) return trace();
      afs(l, s) = 'd';
    }
    fltype = ' ';
    return true;
  }

  // Starts a logical file: P is the file whose pass results are read, L the one being updated, T
  // the form "h" or "t". It decides whether output is wanted, opens the passes' files, then the
  // output file. Several early returns leave skip set, and the file's updates are then mostly
  // passed over.
  bool sf() {
    StmtRecord r;
    if (!read(r, 13)) return false;
    r.at = 4;
    int32_t P = r.i4(), L = r.i4();
    const char T = r.letter();
    // Zero stands for the extra row after the last logical file, so with NFILE 4 it becomes 5.
    if (P == 0) P = A.NFILE + 1;
    if (L == 0) L = A.NFILE + 1;
    if (P < 1 || P > A.NFILE + 1 || L < 1 || L > A.NFILE + 1 || L > A.MMNFL || P > A.MMNFL)
      return damaged("its update stream names logical file " + std::to_string(L) + ", which the run does not have",
                     "E-Damaged BUDX record");
    if (T != 'h' && T != 't')
      return damaged("its update stream gives a file the form '" + shown_text(std::string(1, T)) + "'",
                     "E-Damaged BUDX record");
    // Recorded before any early return, because wr and ef need the current file and its form even
    // when the output is skipped.
    curfl = L;
    passfl = P;
    fltype = T;
    // Blanked so that the first header array update of this file can put its own header here; wr
    // fills it only while it is blank.
    if (L <= A.FLUDH1->extent()) (*A.FLUDH1)(L) = "    ";
    file.clear(M);
    // Skipping is the assumption until the tests below find something to do.
    skip = true;
    // With a single pass there is nothing to extrapolate, so only text files go on from here.
    if (!(A.NPASS > 1 || T == 't')) return true;
    // With a single pass the updated data are written once, in the last
    // subinterval.
    if (A.NPASS == 1 && !last()) return true;
    // For the extra row in a single pass there is work if SUIFLG is set, or if there are terminal
    // data and the row is marked "y" for updating.
    if (A.NPASS == 1 && L == A.NFILE + 1 &&
        (!(A.TERMDT || A.SUIFLG) || (fludst(L) != 'y' && !A.SUIFLG)))
      return true;
    skip = false;
    // A check takes the files as opened.
    for (int32_t k = 1; k <= A.NPASS && !A.CHECK; ++k) {
      WQSEFO(A.ECHO1);
      // Passes 1, 2 and 3 use name sets 5, 6 and 7.
      if (!open(A.PASSUN[static_cast<size_t>(k - 1)], P, 4 + k, "wro", "header", "E-Old file not opened")) return false;
      afs(P, 4 + k) = 'r';
    }
    // Set in a check as well, though nothing was opened, so that wr and ef take the same branches
    // as in a real run.
    passopen = true;
    wrset = A.NPASS == 1 || last() ? 2 : (A.KSUBIN % 2 == 0 ? 9 : 8);
    // In the last subinterval a file not marked "y" gets no output, but its passes' files are open
    // by now: ef has to close them, and formula(initial) data may still be copied from them.
    if (last() && ((L <= A.NFILE && fludst(L) != 'y') || (L == A.NFILE + 1 && (!A.TERMDT || fludst(L) != 'y')))) {
      skip = true;
      return true;
    }
    // Before the last subinterval the data of text files go to the extra row's intermediate header
    // file. In the last one every file is written under its own number.
    const int32_t ofl = T == 't' && !last() ? A.NFILE + 1 : L, oset = wrset;
    if (!A.CHECK && !open_output(L, T, ofl, oset)) return false;
    // Recorded in a check too, where it merely says that an output file would be open; ef resets
    // it without closing anything.
    outfl = ofl;
    outset = oset;
    return true;
  }

  // The file the updated values of logical file L (form T) go to: OFL in
  // set OSET of the actual names, opened and headed.
  bool open_output(int32_t L, char T, int32_t ofl, int32_t oset) {
    if (last()) WQSEFO(1);
    if (T == 'h') {
      // The final file of a logical header file is opened as an existing file and extended, so
      // writing must start at its end. A zero position from ENDSEQ is taken as failure.
      if (L <= A.NFILE && last()) {
        if (!open(A.OUTUN, L, 2, "WRO", "header", "E-WRO header file not opened")) return false;
        int32_t pos = 0;
        ENDSEQ(A.OUTUN, "header", pos, E);
        if (is_error(E)) return trace();
        if (!pos) return user("E-ENDSEQ failed");
      } else {
        if (!open(A.OUTUN, L, wrset, "new", "header", "E-New header file not opened")) return false;
      }
    } else if (T == 't') {
      // The intermediate file was created by st, so it is reopened and appended to. Several text
      // files can share it in turn.
      if (!last()) {
        if (!open(A.OUTUN, ofl, wrset, "wro", "header", "E-EX89 file not reopened")) return false;
        int32_t pos = 0;
        ENDSEQ(A.OUTUN, "header", pos, E);
        if (is_error(E)) return trace();
        if (!pos) return user("E-ENDSEQ problem");
      } else {
        KMCFN(A.MMNFL, *A.AFN, L, 2, E);
        if (is_error(E)) return trace();
        int32_t opened = 0, recl = 0;
        const int32_t want = L <= A.FLRLS->extent() ? (*A.FLRLS)(L) : 0;
        OPSFPN(A.OUTUN, afn(L, 2), "new", "formatted", want, recl, opened, E);
        if (is_error(E)) return trace();
        if (!opened) return user("E-New text file not opened");
        // A record length larger than the one asked for is kept, since wr takes the line width of
        // the text from this table.
        if (L <= A.FLRLS->extent() && recl > (*A.FLRLS)(L)) (*A.FLRLS)(L) = recl;
      }
    } else {
      return fail("E-Unexpected WRFLTP");
    }
    afs(ofl, oset) = 'w';
    // Creation and history records go to final files only; the intermediate sets 8 and 9 get
    // neither.
    if (oset == 2) {
      const bool text = T == 't' && last();
      WRCREF(A.OUTUN, A.PROGID, text ? "print" : "header", E);
      if (!is_error(E)) KMWHS(A.OUTUN, text ? "text" : "header", A.PROGID, 3, A.NPASS, A.MSTSL, std::string(trim_right(A.METHOD)), E);
      if (is_error(E)) return trace();
    }
    return true;
  }

  // Ends a logical file in two separate parts, first the passes' files and then the output file,
  // since either may be open without the other. It finally clears the current file, so that a
  // stray update is refused.
  bool ef() {
    StmtRecord r;
    if (!read(r, 5)) return false;
    const char act = r.text_at(4, 1)[0];
    // The extra row is not counted as idle when formula(initial) data are wanted or its passes'
    // files are open, even if its ordinary output was skipped.
    const bool nothing = skip && !(curfl == A.NFILE + 1 && (A.SUIFLG || passopen));
    // End-of-pass files opened for a file whose output was skipped are
    // closed too, so that no unit is reused with a file still open on it.
    if (nothing && !passopen) return true;
    if (act != 'd' && act != 'k')
      return damaged("its update stream ends a file with the action '" + shown_text(std::string(1, act)) + "'",
                     "E-Unexpected EFACT");
    if (passopen) {
      for (int32_t k = 1; k <= A.NPASS && !A.CHECK; ++k) {
        // The last pass is also kept under KEEPPF "l". With three passes, "l" and action "d",
        // passes 1 and 2 are deleted and pass 3 is kept; "a" or action "k" keeps all three.
        const bool keep = k < A.NPASS ? (A.KEEPPF == 'a' || act == 'k')
                                      : (A.KEEPPF == 'a' || A.KEEPPF == 'l' || act == 'k');
        CLFILE(A.PASSUN[static_cast<size_t>(k - 1)], keep ? "keep" : "delete", E);
        if (is_error(E)) return trace();
        // A deleted file is no file: the error path of the run, which
        // deletes every file still marked "d", leaves it alone.
        afs(passfl, 4 + k) = keep ? 'k' : 'n';
      }
      passopen = false;
    }
    if (nothing) return true;
    // In a check no file is open on the output unit, so the mark is dropped without a close, a
    // status change or a summary.
    if (outfl != 0 && A.CHECK) outfl = 0;
    if (outfl != 0) {
      CLFILE(A.OUTUN, "keep", E);
      if (is_error(E)) return trace();
      afs(outfl, outset) = 'k';
      outfl = 0;
      // Figures are tallied in the three-pass branch of wr alone, as one or two results give
      // nothing to judge the accuracy by.
      if (A.NPASS == 3 && file.figures() > 0) {
        if (curfl <= A.NFILE) {
          const std::string name = curfl <= A.FLLNAM->extent() ? (*A.FLLNAM)(curfl) : " ";
          WQTO1("\\n NEXT SUMMARY IS FOR UPDATED DATA FROM LOGICAL FILE %t\\n", name, 0, E);
        } else {
          WQTO2("\\n NEXT SUMMARY IS FOR UPDATED DATA READ FROM TERMINAL %s",
                "\\n  INITIALISED VIA FORMULA(INITIAL)s (not %s)", "and/or", "written elsewhere", 0, 0, E);
        }
        if (!is_error(E)) summary(file);
        if (is_error(E)) return trace();
        ++summaries;
      }
    }
    // The blank form makes wr reject an update that comes before the next sf record.
    fltype = ' ';
    curfl = 0;
    return true;
  }

  // Ends the stream: closes the formula(initial) file, prints the summaries, hands the tallies
  // back and turns range or arithmetic trouble noted on the way into an error.
  bool dn() {
    if (A.CHECK) return true;
    if (last() && suiopen) {
      CLNWHF(suiun, "keep", E);
      if (is_error(E)) return trace();
      suiopen = false;
      WQUNIT("end", suiun, E);
      if (is_error(E)) return trace();
      if (A.NPASS == 3 && sui.figures() > 0) {
        WQTO1("\\n NEXT SUMMARY IS FOR %s\\n", "UPDATED FORMULA INITIAL DATA FILE", 0, E);
        if (!is_error(E)) summary(sui);
        if (is_error(E)) return trace();
        ++summaries;
      }
    }
    // With just one summary printed the total would repeat it, so the total needs at least two.
    if (A.NPASS == 3 && summaries > 1) {
      WQTO("\\n NEXT SUMMARY IS FOR ALL UPDATED DATA\\n", E);
      if (!is_error(E)) summary(all);
      if (is_error(E)) return trace();
    }
    A.NCODE = all.ncode;
    // NFIG has room for 0 to 20 figures whatever M is; entries above M stay zero.
    A.NFIG.assign(21, 0);
    for (int32_t f = 0; f <= M; ++f) A.NFIG[static_cast<size_t>(f)] = all.nfig[static_cast<size_t>(f)];
    // Under automatic accuracy a failed range test is no error: wr has cleared ACCEPT instead and
    // the caller decides. Otherwise the failure stops the run here, after the whole stream has
    // been worked through.
    if (!A.AUTACC && A.RANGOK == 0) {
      WQTO2("\\n Extrapolated values of at least one coefficient are \\n%s.",
            "\\n (See the earlier message(s) referring to %s.)", "  not in the required range",
            "\"test that extrapolated value\"", 0, 0, E);
      return user("E-Extrap value out of range");
    }
    // The arithmetic trouble was only noted when it occurred, so that later coefficients could be
    // reported as well.
    if (problem) return user("E-Arithmetic problem encountered during routine KMUDEX");
    WQAPRW("while updating coefficients in subroutine KMUDEX", " ", E);
    return ok();
  }

  // Keeps a range test for the next update. The bound is converted here just to prove that it is a
  // number; its text is what KMCUV gets later.
  bool cvrec() {
    StmtRecord r;
    if (!read(r, 26)) return false;
    op = r.text_at(4, 2);
    bound = r.text_at(6, 20);
    if (!range_operator(op))
      return damaged("a range test of its update stream has the operator '" + shown_text(op) + "'",
                     "E-Unexpected OP");
    float value = 0.0f;
    if (!range_bound(bound, value))
      return damaged("a range test of its update stream has the bound '" + shown_text(bound_text(bound)) + "'",
                     "E-Not a real");
    cv = true;
    return true;
  }

  // The set table as the text writers read it.
  SetTables text_sets() const {
    // The names and sizes are passed as pointers to the run's tables, so the result is good only
    // while those tables stand; the STELST letters are copied.
    SetTables t;
    t.MMNST = A.MMNST;
    t.STNM = &A.STNM->v;
    t.STELST = std::string(A.STELST->v.begin(), A.STELST->v.end());
    t.ELAD = &A.ELAD->v;
    t.MMEL = A.MMEL;
    t.STEL = &A.STEL->v;
    t.SSZ = &A.SSZ->v;
    return t;
  }

  // Tests the number against each table separately, so that the later one-based look-ups of size,
  // element address, name and status stay in range.
  bool set_ok(int32_t s) const {
    return s >= 1 && s <= A.MMNST && s <= A.SSZ->extent() && s <= A.ELAD->extent() && s <= A.STNM->extent() &&
           s <= A.STELST->extent();
  }

  // Whether the ordinary update stream writes the coefficient NAME as
  // formula(initial) data (INITLT "n"), which the last step of the last
  // subinterval does not write to the passes' files (but to the file of
  // updated formula(initial) data).
  bool formula_initial(const std::string& name) {
    // The look-up has an error text of its own, so a failure here counts as "not formula(initial)"
    // and does not disturb the run's error state.
    int32_t found = 0, c = 0;
    std::string e;
    GICFD(name, *A.CSNM, 1, std::min<int32_t>(A.NUMCS, static_cast<int32_t>(A.CSNM->size())), found, c, e);
    return !is_error(e) && found && std::find(A.FORMULA_INITIAL->begin(), A.FORMULA_INITIAL->end(), c) !=
                                        A.FORMULA_INITIAL->end();
  }

  // Handles one array in this order: decode and check the record and its followers, decide whether
  // the array is wanted, work out its extents, match it with the model's tables, read the passes,
  // extrapolate, test the range, write. The follower records must be read before any return for an
  // unwanted array, or the walk would take them for new records.
  bool wr() {
    const bool pending = cv;
    // Cleared at once, so a test covers this update alone, even when the update is skipped.
    cv = false;
    // Only a record that starts a file gives the form its updates take.
    if (fltype != 'h' && fltype != 't')
      return damaged("its update stream has an update before any record starts a file", "E-Unexpected WRFLTP");
    char wtype = fltype;
    StmtRecord r;
    if (!read(r, 13)) return false;
    r.at = 4;
    const char form = r.letter();
    // Results that are not used are still read, because each call moves the reading position on to
    // the next field.
    r.i4();
    const int32_t nind = r.i4();
    if (nind < 0 || nind > 7)
      return damaged("an array of its update stream has " + std::to_string(nind) + " indices", "E-Damaged BUDX record");
    // The bytes of the whole layout: 69 plus 4 for each index, so a two-index array needs 77.
    // Testing it once covers the field reads that follow.
    const size_t need = 13 + 4 * static_cast<size_t>(nind) + 4 + 4 + 1 + 4 + 4 + 4 + 1 + 8 + 12 + 4 + 1 + 3 + 1 + 4 + 1;
    if (r.b.size() < need) {
      WQRERR(A.AXSUN, 5001, E);
      name_unit_file(A.AXSUN, 0);
      return user("E--READ ERROR");
    }
    std::array<int32_t, 7> sets{};
    for (int32_t i = 0; i < nind; ++i) sets[static_cast<size_t>(i)] = r.i4();
    const int32_t flno = r.i4();
    // An integer and a character the update does not use.
    r.i4();
    r.letter();
    const std::string header = r.text(4);
    r.text(4);
    int32_t lnlen = r.i4();
    const char type = r.letter();
    r.i4();
    r.i4();
    const std::string cname = r.text(12);
    r.i4();
    const char origin = r.letter();
    std::string layout = r.text(3);
    r.letter();  // not used
    const int32_t readno = r.i4();
    const char same = r.letter();
    const std::string what = "the update of '" + shown_text(trim_right(cname)) + "' in it";
    if (!model_name(cname))
      return damaged("an update of it names the coefficient '" + shown_text(trim_right(cname)) + "'",
                     "E-Damaged BUDX record");
    if (!header_name(header))
      return damaged(what + " names the header '" + shown_text(header) + "'", "E-Damaged BUDX record");
    if (!statement_letter(StmtLetter::ACTP, form))
      return damaged(what + " has the form '" + shown_text(std::string(1, form)) + "', none of 's', 'c' and 'S'",
                     "E-Unexpected ACTP");
    // The origin: "n" data set by a formula(initial), "f" data read from a
    // file, any other letter neither; a byte that is no printable character
    // is no letter.
    if (!flag_letter(origin))
      return damaged(what + " holds the letter '" + shown_text(std::string(1, origin)) +
                         "' for INITLT, which is no letter",
                     "E-Unexpected INITLT");
    // Every printable letter of the type and the same flag has its meaning:
    // a type other than "r" and "i" writes nothing, a same flag other than
    // "y" is not "y".
    if (!flag_letter(type) || !statement_letter(StmtLetter::CSUPD, same))
      return damaged(what + " holds a kind or flag letter of no known value", "E-Damaged BUDX record");
    // The passes' files of the last subinterval hold what the ordinary
    // stream wrote at their last steps, which skips a write of
    // formula(initial) data: this stream copies such a coefficient from
    // them only as such data too.
    if (!skip && origin != 'n' && last() && !A.SUIFLG && A.FORMULA_INITIAL != nullptr && formula_initial(cname))
      return damaged(what + " after extrapolation holds '" + shown_text(std::string(1, origin)) +
                         "' for INITLT, where the update of the same coefficient after each step holds 'n', " +
                         "of formula(initial) data, which the last step does not write",
                     "E-Unexpected INITLT");
    if (layout != "row" && layout != "col" && layout != "sso")
      return damaged(what + " holds the text order '" + shown_text(layout) + "'", "E-Damaged BUDX record");
    if (lnlen < 0 || lnlen > 70 || flno < -1 || flno > A.NFILE + 1)
      return damaged(what + " holds a length or file number out of range", "E-Damaged BUDX record");
    // A READ number below 1 names no READ (the array has no READ's long
    // name or layout); one beyond the READs of the model is damage.
    if (readno > A.NUMRD)
      return damaged(what + " names READ " + std::to_string(readno) + ", beyond the model's " +
                         std::to_string(A.NUMRD),
                     "E-READNO out of range");
    // The long name.
    StmtRecord ln;
    if (!read(ln, 4)) return false;
    // Always 70 characters, padded with blanks. The copy stops at the stated length or at the end
    // of the record, whichever comes first.
    std::string longname(70, ' ');
    for (int32_t k = 0; k < lnlen && static_cast<size_t>(4 + k) < ln.b.size(); ++k)
      longname[static_cast<size_t>(k)] = static_cast<char>(ln.b[static_cast<size_t>(4 + k)]);
    if (!label_text(longname))
      return damaged(what + " holds a long name with control characters", "E-Damaged BUDX record");
    std::array<int32_t, 7> fixedpos{}, subset{};
    // Forms "c" and "S" have one more record, with the position of the fixed element for each
    // index (below 1 if not fixed). Form "S" adds the subset for each index, the map counts and
    // their total. For two indices "c" needs 12 bytes and "S" 32.
    if (form == 'c' || form == 'S') {
      StmtRecord f;
      if (!read(f, 4 + 4 * static_cast<size_t>(nind) * (form == 'S' ? 3 : 1) + (form == 'S' ? 4 : 0))) return false;
      f.at = 4;
      for (int32_t i = 0; i < nind; ++i) fixedpos[static_cast<size_t>(i)] = f.i4();
      if (form == 'S') {
        std::array<int32_t, 7> maps{};
        for (int32_t i = 0; i < nind; ++i) subset[static_cast<size_t>(i)] = f.i4();
        for (int32_t i = 0; i < nind; ++i) maps[static_cast<size_t>(i)] = f.i4();
        const int32_t count = f.i4();
        int32_t sum = 0;
        for (int32_t i = 0; i < nind; ++i) {
          // The bound is tested before the absolute value and the sum are taken, which keeps both
          // within range.
          if (maps[static_cast<size_t>(i)] < -kMXMPSK || maps[static_cast<size_t>(i)] > kMXMPSK)
            return damaged(what + " holds a subset-map count out of range", "E-Damaged BUDX record");
          if (fixedpos[static_cast<size_t>(i)] > 0 && maps[static_cast<size_t>(i)] != 0)
            return damaged(what + " fixes an argument it also maps", "E-IEINT,NSSMAP error");
          sum += std::abs(maps[static_cast<size_t>(i)]);
        }
        // The signs do not matter for the total: map counts 2 and -1 must come with a total of 3.
        if (sum != count) return damaged(what + " counts its subset maps otherwise than it lists them", "E 1 123");
      }
    }
    if (wtype == 'h' && curfl >= 1 && curfl <= A.FLUDH1->extent() && is_blank((*A.FLUDH1)(curfl)))
      (*A.FLUDH1)(curfl) = header;
    // Formula(initial) data pass this test although the file is skipped, since they may belong in
    // the file of updated formula(initial) data. In the last subinterval they are dropped unless
    // that file is wanted.
    if (skip && origin != 'n') return true;
    if (origin == 'n' && last() && !A.SUIFLG) return true;
    // An array that is the same in every pass is read once, from pass 1, and not extrapolated.
    const int32_t npread = same == 'y' ? 1 : A.NPASS;
    int32_t unit = A.OUTUN;
    bool to_sui = false;
    // Intermediate files are Header Array files, so arrays of a text file are stored there as
    // headers too.
    if (wtype == 't' && wrset != 2) wtype = 'h';
    // In the final set, formula(initial) data of the extra row go to their own Header Array file
    // instead of the output unit.
    if (wrset == 2 && curfl == A.NFILE + 1 && origin == 'n') {
      to_sui = true;
      unit = suiun;
      wtype = 'h';
    }
    // Nothing to read from or nowhere to write: the group is passed over.
    if (!passopen || (to_sui ? !suiopen : outfl == 0)) return true;
    const bool readok = readno >= 1 && readno <= A.NUMRD && A.RDTXOR && A.RDLNAM &&
                        static_cast<size_t>(readno) <= A.RDLNAM->size() && static_cast<size_t>(readno) <= A.RDTXOR->size();
    if (origin == 'f' && readok) {
      if (wtype == 'h') (*A.RDLNAM)[static_cast<size_t>(readno - 1)] = longname;
      else (*A.RDTXOR)[static_cast<size_t>(readno - 1)] = 'r';
    }
    // Extents.
    Ext7 n{1, 1, 1, 1, 1, 1, 1};
    std::array<int32_t, 7> used{}, fixedel{};
    for (int32_t i = 0; i < nind; ++i) {
      const size_t k = static_cast<size_t>(i);
      // The extent of an index comes from its subset in form "S", otherwise from its declared set,
      // and a fixed index has extent 1. With sets of 10 and 4 elements, the first fixed at element
      // 3 and the second mapped to a subset of 2, n starts 1, 2 and N is 2.
      const int32_t s = form == 'S' && fixedpos[k] < 1 ? subset[k] : sets[k];
      if (!set_ok(s) || !set_ok(sets[k]))
        return damaged(what + " names set number " + std::to_string(set_ok(s) ? sets[k] : s) +
                           ", which the model does not have",
                       "E-Damaged BUDX record");
      used[k] = fixedpos[k] >= 1 ? sets[k] : s;
      if (fixedpos[k] >= 1) {
        if (fixedpos[k] > (*A.SSZ)(sets[k])) return damaged(what + " fixes an element beyond its set", "E-Fixed element out of range");
        n[k] = 1;
        fixedel[k] = fixedpos[k];
      } else {
        n[k] = std::max((*A.SSZ)(s), 0);
      }
    }
    int64_t N = 1;
    for (int32_t x : n) N *= x;
    // Text output: the comment lines and the layout.
    int32_t linew = 80;
    if (wtype == 't') {
      Dim7 exts{}, shown{}, elsel{};
      for (int k = 0; k < 7; ++k) {
        exts[static_cast<size_t>(k)] = n[static_cast<size_t>(k)];
        shown[static_cast<size_t>(k)] = used[static_cast<size_t>(k)];
        elsel[static_cast<size_t>(k)] = fixedel[static_cast<size_t>(k)];
      }
      if (!A.CHECK) KMHWCT(unit, cname, nind, exts, shown, elsel, text_sets(), E);
      if (is_error(E)) return trace();
      // A layout recorded for the READ takes precedence over the one in the update record, which
      // stands when the letter is none of "c", "r" and "s".
      const char lay = readok ? (*A.RDTXOR)[static_cast<size_t>(readno - 1)] : ' ';
      if (lay == 'c') layout = "col";
      else if (lay == 'r') layout = "row";
      else if (lay == 's') layout = "sso";
      // Lines are 80 characters wide unless the file has a positive record length.
      if (curfl >= 1 && curfl <= A.FLRLS->extent() && (*A.FLRLS)(curfl) > 0) linew = (*A.FLRLS)(curfl);
      if (lay == 's' && flno != -1) {
        if (flno != curfl) return damaged(what + " names another file than its stream", "E-Unexpected FLNO");
        TSTEQI(flno, curfl, "E 1 123", E);
        if (is_error(E)) return trace();
      }
    }
    int32_t found = 0, csno = 0;
    GICFD(cname, *A.CSNM, 1, std::min<int32_t>(A.NUMCS, static_cast<int32_t>(A.CSNM->size())), found, csno, E);
    if (is_error(E)) return trace();
    const std::string update = "the update of '" + shown_text(trim_right(cname)) + "' of the Statement file";
    // The name comes from the Statement file and the table from the Table file, so a name not
    // found is reported as the two files disagreeing.
    if (!found) {
      aux_files_disagree(A.AXSUN, update + " names a coefficient", "no entry of the Table file's table 'CSNM' names it");
      return user("E-Unknown coefficient " + std::string(trim_right(cname)));
    }
    if (!of_coefficient(csno, nind, sets, type, readno, header, update)) return false;
    const std::string lname = readok && wtype == 'h' ? (*A.RDLNAM)[static_cast<size_t>(readno - 1)] : longname;
    const bool echo_w = A.KSUBIN == 1 || last() || A.ECHO1;
    if (type == 'i') return integer(wtype, unit, nind, n, header, cname, layout, linew, lname, same, used);
    // A check ends here, with the records validated and before its empty work arrays would be
    // needed. Types other than real and integer write nothing.
    if (type != 'r' || A.CHECK) return true;
    // Real arrays: the passes.
    if (static_cast<int64_t>(npread) * N > A.RUX->extent()) {
      INCPAR(static_cast<int32_t>(npread * N), static_cast<int32_t>(A.RUX->extent()), "DRUX", E);
      return trace();
    }
    // The passes lie one after another in RUX: with N 6, pass 3 starts at position 13. Each must
    // have exactly the seven extents worked out above, as the extrapolation pairs elements by
    // position.
    for (int32_t k = 1; k <= npread; ++k) {
      WQSEHA(A.ECHO1 ? "on" : "off", E);
      Ext7 got{};
      std::string lnread(70, ' ');
      GTRVAD(A.PASSUN[static_cast<size_t>(k - 1)], header,
             std::span<float>(A.RUX->data(), static_cast<size_t>(A.RUX->extent())),
             static_cast<int32_t>(A.RUX->extent()), "DRUX", static_cast<int32_t>((k - 1) * N + 1), got, 7, lnread,
             A.ECHO1 != 0, E);
      if (is_error(E)) return trace();
      if (got != n) return damaged(what + " reads an array of another size at its header", "E-RDSZ() and N() differ");
    }
    float* x = A.RUX->data();
    if (A.NPASS > 1 && same != 'y') {
      double m[3] = {0, 0, 0};
      for (int32_t p = 0; p < A.NPASS; ++p) {
        m[p] = A.MSTSL[static_cast<size_t>(p)];
        // Euler's error falls with the number of steps, that of the other methods with its square,
        // so the weights below use m or m squared. The step counts must differ, or D would be
        // zero.
        if (!is_method(A.METHOD, "euler")) m[p] *= m[p];
      }
      const std::string mess1 = " The problem occurred while extrapolating",
                        mess2 = "\\n  to find updated values of %t.\\n";
      for (int64_t i = 0; i < N; ++i) {
        const float x1 = x[i], x2 = x[N + i];
        if (A.NPASS == 2) {
          const double D = m[1] - m[0];
          // Eliminates the leading error term. For steps 2 and 4, Euler gives 2 * x2 - x1, while
          // the squared counts 4 and 16 give 4/3 * x2 - 1/3 * x1. The result overwrites pass 1,
          // whose value has already been copied.
          x[i] = static_cast<float>((m[1] / D) * x2 - (m[0] / D) * x1);
        } else {
          const float x3 = x[2 * N + i];
          // Eliminates two error terms. For Euler with steps 1, 2 and 4, D is 6 and the weights
          // are 1/3, 2 and 8/3; as 1/3 - 2 + 8/3 = 1, equal results come through unchanged.
          const double D = (m[2] - m[0]) * (m[1] - m[0]) * (m[2] - m[1]);
          const double w1 = m[0] * m[0] * (m[2] - m[1]) / D, w2 = m[1] * m[1] * (m[2] - m[0]) / D,
                       w3 = m[2] * m[2] * (m[1] - m[0]) / D;
          x[i] = static_cast<float>(w1 * x1 - w2 * x2 + w3 * x3);
          int32_t code = 0, fig = 0, figl = 0;
          // Judges how well the three results agree; the code and the figures go to the overall
          // tally and to that of the file being written.
          KMTDS(3, 3, A.MSTSL, x1, x2, x3, A.METHOD, M, A.RQF, code, fig, ' ', figl, E);
          if (is_error(E)) return trace();
          all.add(code, fig);
          (to_sui ? sui : file).add(code, fig);
        }
        // Tested after each element so that the message can name it. The walk goes on, and dn
        // raises the error.
        if (fp_problem_pending()) {
          int32_t found2 = 0;
          std::string text = blanks(80);
          WQAPRB(1, found2, text, E);
          problem = true;
          // The messages get a throwaway error text, so a failure to print them does not replace
          // the run's own state.
          std::string e2;
          WQTO1(" \\n \\%\\% Arithmetic problem: %t", text, 0, e2);
          WQTO2(mess1, mess2, std::string(trim_right(cname)) + " (element " + std::to_string(i + 1) + ")", " ", 0, 0,
                e2);
        }
      }
    }
    // The stored test is applied to the extrapolated values, before they are written, and only if
    // RTUPD is "e", "b" or "w".
    if (pending && (A.RTUPD == 'e' || A.RTUPD == 'b' || A.RTUPD == 'w')) {
      std::array<int64_t, 7> decl{}, nel{};
      for (int k = 0; k < 7; ++k) decl[static_cast<size_t>(k)] = nel[static_cast<size_t>(k)] = n[static_cast<size_t>(k)];
      int32_t contok = 1;
      std::string w = E;
      KMCUV(op, bound, cname, 'e', decl, x, N, nel, nind, used, A.MMNST, *A.ELAD, *A.STELST, *A.STNM, A.MMEL, *A.STEL,
            static_cast<int32_t>(A.DBGOPT.size()), A.DBGOPT, A.AUTACC, A.L, A.LMIN, A.MINSFL, A.RTUPD, 'w', A.RANGOK,
            contok, w);
      if (is_error(w)) {
        E = w;
        return trace();
      }
      // Under automatic accuracy a failed test rejects the subinterval through ACCEPT instead of
      // raising an error.
      if (A.AUTACC && contok == 0) A.ACCEPT = 0;
    }
    WQSEHA(echo_w ? "on" : "off", E);
    if (is_error(E)) return trace();
    if (wtype == 'h') {
      SetInfo info;
      info.acdim = nind;
      info.coefficient_name = fixed(cname, 12);
      info.element_names = true;
      for (int32_t i = 0; i < nind; ++i) {
        const size_t k = static_cast<size_t>(i);
        const int32_t s = used[k];
        info.set_names[k] = fixed((*A.STNM)(s), 12);
        info.set_sizes[k] = n[k];
        // A fixed index is described by its one element, whose address is counted from the set's
        // first: with ELAD 41 and position 3 it is 43. Sets without named elements get the letter
        // "u" and address 0.
        if (fixedel[k] > 0) {
          info.letters[k] = "e";
          info.elad[k] = (*A.ELAD)(s) + fixedel[k] - 1;
        } else {
          const bool named = (*A.STELST)(s) == 'k';
          info.letters[k] = named ? "k" : "u";
          info.elad[k] = named ? (*A.ELAD)(s) : 0;
        }
      }
      ElementStore store;
      store.stel = A.STEL->v;
      store.mmel = A.MMEL;
      PUT7RE(unit, header, std::span<const float>(x, static_cast<size_t>(N)), n, Ext7{1, 1, 1, 1, 1, 1, 1}, n, true,
             info, store, lname, A.MMRECL, echo_w, E);
      if (is_error(E)) return trace();
    } else {
      R7Args a;
      a.ACTTP = 'w';
      a.AVCH = 'a';  // the values are in ARRAY; VEC is the work vector
      a.IUNIT = unit;
      a.NDIM = nind;
      for (int k = 0; k < 7; ++k) {
        // Declared extents are at least 1 even for an empty set, while SZ keeps the true size 0.
        a.ADIM[static_cast<size_t>(k)] = std::max(n[static_cast<size_t>(k)], 1);
        a.SZ[static_cast<size_t>(k)] = n[static_cast<size_t>(k)];
        a.SETNO[static_cast<size_t>(k)] = used[static_cast<size_t>(k)];
        a.ELPOS[static_cast<size_t>(k)] = fixedel[static_cast<size_t>(k)];
      }
      a.ARRAY = std::span<float>(x, static_cast<size_t>(std::max<int64_t>(N, 1)));
      std::vector<float> work(static_cast<size_t>(std::max<int64_t>(N, 1)));
      a.VEC = work;
      a.DVEC = static_cast<int64_t>(work.size());
      a.DFTOPT = layout;
      a.SEPCH = ',';
      a.LINEW = linew;
      a.SOLFLG = A.TXTOPT;
      a.CNAME = cname;
      a.SETINF = 1;
      a.sets = text_sets();
      RWR7TX(a, E);
      if (is_error(E)) return trace();
      if (!a.DONE) return user("E-Stop because of RWR7TX error");
    }
    // Catches arithmetic trouble still pending after the range test and the writing, when no
    // single element can be named any more.
    if (fp_problem_pending()) {
      int32_t found2 = 0;
      std::string text = blanks(80), e2;
      WQAPRB(1, found2, text, E);
      problem = true;
      WQTO1(" \\n \\%\\% Arithmetic problem: %t", text, 0, e2);
      WQTO2(" The problem occurred while extrapolating", "\\n  to find updated values of coefficient \"%t\".", cname, " ",
            0, 0, e2);
    }
    return true;
  }

  // The array is coefficient CSNO's as the model's tables give it: over the
  // sets of its arguments, of its type (where the type writes values) and,
  // where it names a READ, data that READ reads. A mismatch is a
  // disagreement of the two Auxiliary files.
  bool disagree(const std::string& statement, const std::string& table) {
    aux_files_disagree(A.AXSUN, statement, table);
    return user("E-Damaged BUDX record");
  }
  // Compares the update with the model's tables: index count, sets, type, READ and header. Without
  // tables, or for a coefficient they do not cover, there is nothing to compare and the update is
  // accepted.
  bool of_coefficient(int32_t csno, int32_t nind, const std::array<int32_t, 7>& sets, char type, int32_t readno,
                      const std::string& header, const std::string& of) {
    if (A.TABLES == nullptr) return true;
    const ModelTables& T = *A.TABLES;
    const auto k = static_cast<size_t>(csno - 1);
    if (csno < 1 || k >= T.CNIN.size() || k >= T.CSTNPS.size() || k >= T.CSTP.size()) return true;
    if (nind != T.CNIN[k])
      return disagree(of + " gives it the index count " + std::to_string(nind), table_holds("CNIN", csno, T.CNIN[k]));
    for (int32_t i = 0; i < nind; ++i) {
      // CSTNPS holds the one-based place of the coefficient's first set in CSTN: with 5 there, the
      // second index is at zero-based position 5, the sixth entry. A place outside the table gives
      // set 0, which matches no valid set and so counts as a mismatch.
      const int64_t at = int64_t{T.CSTNPS[k]} - 1 + i;
      const int32_t set = T.CSTNPS[k] >= 1 && at < static_cast<int64_t>(T.CSTN.size()) ? T.CSTN[static_cast<size_t>(at)] : 0;
      if (set != sets[static_cast<size_t>(i)])
        return disagree(of + " runs its index " + std::to_string(i + 1) + " over set " +
                            std::to_string(sets[static_cast<size_t>(i)]),
                        table_holds("CSTN", at + 1, set));
    }
    if ((type == 'r' || type == 'i') && type != T.CSTP[k])
      return disagree(of + " gives it the type '" + std::string(1, type) + "'",
                      table_holds("CSTP", csno, std::string(1, T.CSTP[k])));
    // A type of neither kind writes nothing: where a later subinterval
    // reads the coefficient back from the file the run updates, it would
    // find it missing there.
    if (type != 'r' && type != 'i' && (A.NSUBIN > 1 || A.AUTACC != 0) && read_back(csno))
      return disagree(of + " gives it the type '" + shown_text(std::string(1, type)) +
                          "', which writes nothing, where the next subinterval reads it from the updated data",
                      table_holds("CSTP", csno, std::string(1, T.CSTP[k])));
    const auto rd = static_cast<size_t>(readno - 1);
    if (readno >= 1 && rd < T.RDCSNO.size() && T.RDCSNO[rd] != csno)
      return disagree(of + " names READ " + std::to_string(readno),
                      "the Table file's READ " + std::to_string(readno) + " reads coefficient " +
                          std::to_string(T.RDCSNO[rd]));
    if (readno >= 1 && rd < T.RDHD.size() && !same_header(header, T.RDHD[rd]))
      return disagree(of + " stores it at header '" + shown_text(header) + "'",
                      table_holds("RDHD", readno, T.RDHD[rd]) + ", the header of its READ");
    if (!at_header_of_its_reads(T, csno, header))
      return disagree(of + " stores it at header '" + shown_text(header) + "'",
                      read_headers(T, csno) + ", the header its READs from Header Array files read it at");
    return true;
  }
  // Coefficient CSNO is read by a Header Array READ of a file the run
  // updates.
  bool read_back(int32_t csno) const {
    // Reads the run's global file tables as well as the model's; the file number is tested against
    // each table's extent first. of_coefficient has already returned if TABLES is null.
    const Rxinc5& m = RXINC5;
    for (const size_t r : header_array_reads(*A.TABLES, csno)) {
      const int32_t f = A.TABLES->RDFLN[r];
      if (f <= m.FLSM.extent() && f <= m.FLTYP.extent() && f <= m.FLUDST.extent() && is_updated(m, f)) return true;
    }
    return false;
  }

  // Copies an integer array unchanged from pass 1, since integers are not extrapolated; that is
  // why the same flag must be "y". A vector is handled as a matrix with one column, because n[1]
  // is then 1.
  bool integer(char wtype, int32_t unit, int32_t nind, const Ext7& n, const std::string& header, const std::string& cname,
               const std::string& layout, int32_t linew, const std::string& lname, char same,
               const std::array<int32_t, 7>& used) {
    if (nind > 2) return damaged("an integer update of it has more than two indices", "E-Unexpected NIND for integer");
    if (same != 'y') return damaged("an integer update of it changes its values", "E-Cannot update integers");
    if (A.CHECK) return true;
    const int32_t r = n[0], c = n[1];
    if (static_cast<int64_t>(r) * c > A.IUX->extent()) {
      INCPAR(r * c, static_cast<int32_t>(A.IUX->extent()), "DIUX", E);
      return trace();
    }
    WQSEHA(A.ECHO1 ? "on" : "off", E);
    std::string lnread(70, ' ');
    std::span<int32_t> m(A.IUX->data(), static_cast<size_t>(A.IUX->extent()));
    GETISC(A.PASSUN[0], header, m, r, c, 1, 1, r, c, lnread, E);
    if (is_error(E)) return trace();
    WQSEHA("on", E);
    if (wtype == 'h') {
      PUTIM(unit, header, m, r, c, r, c, lname, E);
      if (is_error(E)) return trace();
      return true;
    }
    I2Args a;
    a.ACTTP = 'w';
    a.IUNIT = unit;
    a.DFTOPT = layout;
    a.NDIM = nind;
    a.IARRAY = m;
    a.SEPCH = ',';
    a.LINEW = linew;
    a.ADIM = {std::max(r, 1), std::max(c, 1)};
    a.SZ = {r, c};
    a.SETINF = 1;
    a.CNAME = cname;
    a.SETNO = {used[0], used[1]};
    a.sets = text_sets();
    RWI2TX(a, E);
    if (is_error(E)) return trace();
    if (!a.DONE) return user("E-Stop because of RWI2TX error");
    return true;
  }

  // Copies a set from pass 1 to the output: its integer array, or with names set its element
  // names. The record is checked first in any case; the copy is made only with several passes,
  // both files open and outside a check.
  bool snel(bool names) {
    StmtRecord r;
    if (!read(r, 12)) return false;
    r.at = 4;
    const int32_t s = r.i4();
    const std::string header = r.text(4);
    if (!header_name(header))
      return damaged("a set of its update stream has the header '" + shown_text(header) + "'", "E-Damaged BUDX record");
    if (!set_ok(s))
      return damaged("its update stream names set number " + std::to_string(s) + ", which the model does not have",
                     "E-Sizes not as expected");
    if (A.NPASS <= 1 || !passopen || outfl == 0 || A.CHECK) return true;
    std::string lname(70, ' ');
    if (!names) {
      int32_t rows = 0, cols = 0;
      std::span<int32_t> v(A.IUX->data(), static_cast<size_t>(A.IUX->extent()));
      WQSEHA(A.ECHO1 ? "on" : "off", E);
      GETIVN(A.PASSUN[0], header, v, static_cast<int32_t>(A.IUX->extent()), 1, rows, cols, lname, E);
      if (is_error(E)) return trace();
      const int32_t size = (*A.SSZ)(s);
      // The array may be stored as a row or as a column: a set of 5 elements may come as 1 by 5 or
      // as 5 by 1.
      if (!((rows == 1 && cols == size) || (cols == 1 && rows == size)))
        return damaged("a set of its update stream reads an array of another size at its header", "E-Sizes not as expected");
      WQSEHA("on", E);
      PUTIV(A.OUTUN, header, v, static_cast<int32_t>(A.IUX->extent()), 1, rows, cols, lname, E);
    } else {
      WQSEHA(A.ECHO1 ? "on" : "off", E);
      // The names go through the run's own STEL table, at the place where the set's elements
      // belong, and are written from there.
      GETCVC(A.PASSUN[0], header, A.STEL->v, A.MMEL, (*A.ELAD)(s), (*A.SSZ)(s), 12, lname, E);
      if (is_error(E)) return trace();
      WQSEHA("on", E);
      PUTCV(A.OUTUN, header, A.STEL->v, A.MMEL, (*A.ELAD)(s), (*A.SSZ)(s), 12, lname, E);
    }
    return ok();
  }

  // Prepares a walk: resets the results and tallies, checks the tables, opens the formula(initial)
  // file if this subinterval needs it, and leaves the Statement file at the start of the update
  // records.
  bool start() {
    if (!A.CHECK) WQAPRW("before calling subroutine KMUDEX", " ", E);
    if (is_error(E)) return trace();
    // Accepted until a range test in wr says otherwise.
    A.ACCEPT = 1;
    if (A.NCODE.size() != 18) A.NCODE.assign(18, 0);
    WQBNF1("machf", M, E);
    if (is_error(E)) return trace();
    A.RQF = std::clamp(A.RQF, 0, M);
    // M indexes nfig, which ends at 20, so a larger value must be stopped here.
    TSTLEI(M, 20, "E 1 861", E);
    if (is_error(E)) return trace();
    all.clear(M);
    file.clear(M);
    sui.clear(M);
    // Nine name sets and a row for the extra data are needed, because st and sf reach set 9 and
    // row NFILE + 1. Tables that may be absent, such as TABLES, RDTXOR and RDLNAM, are not listed;
    // they are tested where they are used.
    if (A.AFN == nullptr || A.AFS == nullptr || A.FLRLS == nullptr || A.FLUDST == nullptr || A.FLLNAM == nullptr ||
        A.FLUDH1 == nullptr || A.SSZ == nullptr || A.ELAD == nullptr || A.STNM == nullptr || A.STELST == nullptr ||
        A.STEL == nullptr || A.CSNM == nullptr || A.RUX == nullptr || A.IUX == nullptr || A.NPASS < 1 || A.NPASS > 3 ||
        A.MSTSL.size() < static_cast<size_t>(A.NPASS) || A.NFILE + 1 > A.MMNFL ||
        A.AFN->extent() < static_cast<int64_t>(A.MMNFL) * 9 || A.AFS->extent() < static_cast<int64_t>(A.MMNFL) * 9)
      return fail("E-Update tables do not match");
    // A check opens no file but sets the flag, so that wr treats the formula(initial) data as a
    // real run would.
    if (last() && A.SUIFLG && A.CHECK) suiopen = true;
    if (last() && A.SUIFLG && !A.CHECK) {
      WQUNIT("new", suiun, E);
      if (is_error(E)) return trace();
      int32_t opened = 0;
      OPFLPN(suiun, A.SUINAM, "new", "header", opened, E);
      if (is_error(E)) return trace();
      if (!opened) return user("E-suiun file not opened");
      suiopen = true;
      WRCREF(suiun, A.PROGID, "header", E);
      if (!is_error(E)) KMWHS(suiun, "header", A.PROGID, 3, A.NPASS, A.MSTSL, std::string(trim_right(A.METHOD)), E);
      if (is_error(E)) return trace();
    }
    if (A.NPASS > 1 && !A.CHECK) {
      WQTO("\\n (Beginning the update after the extrapolation.)", E);
      if (is_error(E)) return trace();
    }
    POSFIL(A.AXSUN, "BUDX", E);
    return ok();
  }
};

// The arguments of a check: a copy of the call's in which every table the
// update writes is a copy of its own, every file name is blank and no unit
// is given. The check reads the stream as the call does and changes its own
// copies only: it has no table of the run to change, no file it could open
// and no unit to write on.
class DryRun {
 public:
  explicit DryRun(const UpdexArgs& A) : args(A) {
    args.CHECK = true;
    if (A.AFN != nullptr) {
      afn_ = *A.AFN;
      // Each name keeps its length and loses its text.
      for (std::string& name : afn_.v) name.assign(name.size(), ' ');
      args.AFN = &afn_;
    }
    // A null table stays null, so the table test in start gives the same answer as for the real
    // call.
    args.AFS = own(A.AFS, afs_);
    args.FLRLS = own(A.FLRLS, flrls_);
    args.FLUDH1 = own(A.FLUDH1, fludh1_);
    args.STEL = own(A.STEL, stel_);
    args.RDTXOR = own(A.RDTXOR, rdtxor_);
    args.RDLNAM = own(A.RDLNAM, rdlnam_);
    // The work arrays are never read: empty ones of the check's own.
    args.RUX = A.RUX != nullptr ? &rux_ : nullptr;
    args.IUX = A.IUX != nullptr ? &iux_ : nullptr;
    args.PASSUN = {0, 0, 0};
    args.OUTUN = 0;
    args.SUINAM.assign(args.SUINAM.size(), ' ');
  }
  // The arguments point into this object's own members, so a copied object would hold pointers
  // into the one it was copied from.
  DryRun(const DryRun&) = delete;
  DryRun& operator=(const DryRun&) = delete;

  UpdexArgs args;

 private:
  template <class T>
  static T* own(const T* from, T& copy) {
    if (from == nullptr) return nullptr;
    copy = *from;
    return &copy;
  }
  Store<std::string> afn_, fludh1_, stel_;
  Store<char> afs_;
  Store<int32_t> flrls_, iux_;
  Store<float> rux_;
  std::string rdtxor_;
  std::vector<std::string> rdlnam_;
};

// Reads records until "dn" or the first failure. The result is left in ERRMES, and a method that
// returns false has already set it.
void walk(UpdexArgs& A, std::string& ERRMES) {
  State s(A, ERRMES);
  if (!s.start()) return;
  for (;;) {
    StmtRecord r;
    if (!s.read(r, 6)) return;
    const std::string code = r.text_at(4, 2);
    // A range test must be followed directly by the update it belongs to; any other record would
    // leave it without a target.
    if (s.cv && code != "wr") {
      s.damaged("a range test of its update stream is followed by no update", "E-Expect write after cv");
      return;
    }
    bool ok = true;
    if (code == "st") ok = s.st();
    else if (code == "sf") ok = s.sf();
    else if (code == "ef") ok = s.ef();
    else if (code == "cv") ok = s.cvrec();
    else if (code == "wr") ok = s.wr();
    else if (code == "sn") ok = s.snel(false);
    else if (code == "el") ok = s.snel(true);
    else if (code == "dn") {
      s.dn();
      return;
    } else {
      s.damaged("a record of its update stream is of no known kind", "E-Unexpected ACTP");
      return;
    }
    if (!ok) return;
  }
}

}  // namespace

// For a check only ERRMES comes back: ACCEPT, the tallies and the table changes are made in the
// private copy and vanish with it.
void KMUDEX(UpdexArgs& A, std::string& ERRMES) {
  if (!A.CHECK) return walk(A, ERRMES);
  DryRun dry(A);
  walk(dry.args, ERRMES);
}

}  // namespace novek
