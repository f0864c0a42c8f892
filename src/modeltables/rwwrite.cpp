// The WRITE and DISPLAY branch of the READ/WRITE/DISPLAY engine:
// coefficients, set mappings and sets to Header Array files, text files,
// the terminal and GAMS-form files, and coefficients to the Display file.
#include <algorithm>
#include <vector>

#include "files/headerarray/haarrays.h"
#include "modeltables/daread.h"
#include "modeltables/display.h"
#include "modeltables/rwengine.h"
#include "modeltables/writers.h"
#include "modules/stores.h"
#include "modules/workarrays.h"
#include "runctl/arglist.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/textutil.h"
#include "textdata/textdata.h"

namespace novek::rw {

namespace {

// Drops trailing blanks only; an all-blank string becomes empty, so the pieces of a long name join
// with single separators.
std::string trimmed(const std::string& s) {
  const size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// Yields exactly 70 characters, padding a short name with blanks and cutting a long one, so a
// stored long name has a fixed width.
std::string cut70(std::string s) {
  s.resize(70, ' ');
  return s;
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Number of values of the part.
size_t part_size(const Stmt& x) {
  // The product is formed in 64 bits. One zero entry makes the whole product 0, and the copies
  // sized from it are then empty; entries 3, 4 and five ones give 12.
  int64_t n = 1;
  for (int32_t v : x.M) n *= v;
  return static_cast<size_t>(n);
}

// The packed extents of a part: max(M, 1) per dimension.
Ext7 packed_extents(const Stmt& x) {
  Ext7 d = x.M;
  // The floor of 1 keeps an empty dimension from giving a zero extent: 3, 0, 1 becomes 3, 1, 1.
  // Callers pass M beside it, so the zero count still reaches the writer.
  for (int32_t& v : d) v = std::max(v, 1);
  return d;
}

// The long name a READ earlier in the model gave the same part of the
// same coefficient on a Header Array file; blank when there is none.
std::string read_long_name(const Stmt& x) {
  const DataStmt& st = x.st;
  const Rxinc5& m = RXINC5;
  const ModelTables& T = x.R.T;
  std::array<int32_t, 7> P{};
  // Builds the key compared with rdag: a fixed element goes in negated, any other argument as its
  // SSARG value, and positions past NARG stay 0. Element 5 followed by SSARG 12 gives -5, 12, 0,
  // 0, 0, 0, 0.
  for (size_t k = 0; k < static_cast<size_t>(st.NARG); ++k)
    P[k] = st.part.IEINT[k] > 0 ? -st.part.IEINT[k] : st.part.SSARG[k];
  int32_t r = 0;
  // Stops at the statement before the current one, so a later READ cannot supply the name.
  const int32_t last = std::min<int32_t>(st.IGNO - 1, static_cast<int32_t>(m.IGTP.extent()));
  for (int32_t ig = 1; ig <= last; ++ig) {
    if (m.IGTP(ig) != "rd") continue;
    // The READ tables are indexed by the ordinal among READs, not by statement number, so r must
    // advance for each "rd" before any filter rejects it. With types rd, wr, rd the third
    // statement has r = 2 and table index 1.
    if (++r > T.MMNRD) break;
    const size_t ri = static_cast<size_t>(r - 1);
    const int32_t f = T.RDFLN[ri];
    // The range test on f has to come first, because FLFM is indexed with f in the same condition.
    if (f < 1 || f > m.MMNFL || T.RDIN[ri] != 'y' || m.FLFM(f) != 'h' || T.RDCSNO[ri] != st.CSNO) continue;
    bool same = true;
    for (int32_t j = 1; j <= 7 && same; ++j)
      same = const_cast<ModelTables&>(T).rdag(r, j) == P[static_cast<size_t>(j - 1)];
    // A matching READ whose name is blank or absent does not end the search; the first nonblank
    // name among the matches wins.
    if (same && ri < x.R.RDLNM.size() && !blank(x.R.RDLNM[ri])) return x.R.RDLNM[ri];
  }
  return std::string(70, ' ');
}

// Coefficient name, the argument text and the label.
bool derived_long_name(Stmt& x, std::string& out, std::string& ERRMES) {
  // Returns false with ERRMES set when the argument text cannot be built. CSNO must be at least 1,
  // since it indexes the label table below; write_long_name returns early for other values.
  const DataStmt& st = x.st;
  const Rxinc5& m = RXINC5;
  out = trimmed(st.CNAME);
  if (st.NARG > 0) {
    std::vector<int32_t> sets(7, 0), els(7, 0);
    for (size_t k = 0; k < static_cast<size_t>(st.NARG); ++k) {
      sets[k] = x.shown_set(k);
      els[k] = st.part.IEINT[k];
    }
    std::string label(200, ' ');
    int32_t len = 0;
    const std::string stelst(m.STELST.v.begin(), m.STELST.v.end());
    WQSES2(st.NARG, ":", sets, els, m.STNM.v, stelst, m.ELAD.v, RXINC3.STEL.v, label, len, ERRMES);
    if (failed_here(ERRMES)) return false;
    // WQSES2 fills a fixed buffer of 200 characters, and only the first len of them belong to the
    // name.
    out += label.substr(0, static_cast<size_t>(len));
  }
  const std::string lb = x.R.T.CSLB[static_cast<size_t>(st.CSNO - 1)];
  if (!blank(lb)) out += " " + trimmed(lb);
  return true;
}

// The " ! Values of " comment block ahead of a coefficient's values.
void comment_block(Stmt& x, std::string& ERRMES) {
  const DataStmt& st = x.st;
  Dim7 shown{}, fixed{};
  for (size_t k = 0; k < static_cast<size_t>(st.NARG); ++k) {
    shown[k] = x.shown_set(k);
    fixed[k] = st.part.IEINT[k];
  }
  // The outcome is left in ERRMES rather than returned, so callers test is_error before they write
  // any values.
  KMHWCT(x.unit, st.CNAME, st.NARG, dim7(x.M), shown, fixed, set_tables(), ERRMES);
  failed_here(ERRMES);
}

// The whole coefficient as a GAMS-form PARAMETER or SCALAR.
void gams_write(Stmt& x, char type, std::span<const float> rval, std::span<const int32_t> ival,
                std::string& ERRMES) {
  const DataStmt& st = x.st;
  Dim7 argset{};
  for (size_t k = 0; k < static_cast<size_t>(st.NARG); ++k) argset[k] = st.ARGSET[k];
  KMWRIG(x.unit, type, st.NARG, dim7(x.D), rval, ival, st.CNAME, argset, set_tables(), x.S.ECHO1, 1, " ",
         ERRMES);
  failed_here(ERRMES);
}

// A DISPLAY of the values (the part, packed, for "S").
void display(Stmt& x, std::span<const float> rval, std::span<const int32_t> ival, std::string& ERRMES) {
  const DataStmt& st = x.st;
  RwStep& S = x.S;
  DisplayArray a;
  a.DTYPE = st.CSTP;
  a.RVAL = rval;
  a.IVAL = ival;
  a.CNAME = st.CNAME;
  a.NDIM = st.NARG;
  const bool part = st.ACTP == 'S';
  for (size_t k = 0; k < static_cast<size_t>(st.NARG); ++k) {
    // A part arrives already packed, so it is described by its own extents and starts at position
    // 1, while a whole coefficient keeps its declared layout and its own first positions.
    a.D[k] = part ? std::max(x.M[k], 1) : x.D[k];
    a.FIRST[k] = part ? 1 : x.F[k];
    a.NSHOW[k] = x.M[k];
    a.SIZE[k] = x.FULL[k];
    a.ARGSET[k] = st.ARGSET[k];
    a.SHOWST[k] = x.shown_set(k);
    a.ELSEL[k] = st.part.IEINT[k];
  }
  DisplayPages P;
  P.NEWPG = S.NEWPG;
  P.NOIDEN = S.NOIDEN;
  P.ROWS1D = S.ROWS1D;
  P.PAGE = S.PAGE;
  P.LINE = S.LINE;
  P.DSPWID = S.DSPWID;
  P.DSPLPG = S.DSPLPG;
  P.DSPDEC = S.DSPDEC;
  DisplayWork W;
  W.WKFLAG = 1;
  W.DRWORK = WQRWK.DRWORK;
  W.RWORK = rwork();
  W.DIWORK = WQIWK.DIWORK;
  W.IWORK = iwork();
  const std::string text[1] = {st.DSTEXT};
  KMDSP(S.CALLER, S.DSUNIT, a, set_tables(), std::span<const std::string>(text, 1), P, W, ERRMES);
  if (failed_here(ERRMES)) return;
  // The page and line reached go back into the step so that the next DISPLAY carries on from
  // there. After an error they keep their former values.
  S.PAGE = P.PAGE;
  S.LINE = P.LINE;
}

void set_write(Stmt& x, std::string& ERRMES) {
  const DataStmt& st = x.st;
  // A write to the terminal carries a blank file form: its elements go out
  // as text.
  const char form = st.FLFORM == ' ' ? 't' : st.FLFORM;
  // A set travels as a negative CSNO, so set 4 arrives as -4 and is negated back here.
  KMWSE(form, x.medium == 'h' ? x.hunit : x.unit, -st.CSNO, set_tables(), x.header, x.longname, ERRMES);
  failed_here(ERRMES);
}

void all_sets_write(Stmt& x, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  KMWASE(x.st.FLFORM, x.hunit, 0, m.NUMST, set_tables(), m.STLB.v, m.STELHD.v, ERRMES);
  failed_here(ERRMES);
}

// The set information of a real array written to a Header Array file.
SetInfo set_information(const Stmt& x) {
  const DataStmt& st = x.st;
  const Rxinc5& m = RXINC5;
  SetInfo info;
  info.trailing_check = true;
  info.element_names = true;
  info.acdim = st.NARG;
  info.coefficient_name = st.CNAME;
  for (size_t k = 0; k < static_cast<size_t>(st.NARG); ++k) {
    const int32_t s = x.shown_set(k);
    const int32_t e = st.part.IEINT[k];
    info.set_names[k] = m.STNM(s);
    info.letters[k] = std::string(1, e > 0 ? 'e' : m.STELST(s));
    info.set_sizes[k] = e;
    // ELAD gives the position of a set's first element name, so a fixed element is reached by
    // adding e - 1: names starting at 41 and element 3 give 43.
    info.elad[k] = e > 0 ? m.ELAD(s) + e - 1 : m.ELAD(s);
  }
  return info;
}

ElementStore model_names() {
  ElementStore s;
  s.stel = RXINC3.STEL.v;
  s.mmel = RXINC3.MMEL;
  return s;
}

// The real values a WRITE or DISPLAY shows.
std::span<float> real_source(Stmt& x, std::string& ERRMES) {
  const DataStmt& st = x.st;
  // Updated data of an update-mode write come straight from UCMEM, bypassing both real_values and
  // the coefficient work file below.
  if (st.UPDMOD != 0 && st.CSUPD == 'y' && x.S.UPDALT == 0) {
    Rxinc7& u = RXINC7;
    const int64_t need = x.declared_size();
    // UCPOS counts from 1, so the room left is the capacity minus UCPOS plus 1. With a capacity of
    // 100 and UCPOS 91, ten values fit and eleven are refused.
    if (st.UCPOS < 1 || need > std::min<int64_t>(u.DUCMEM, u.UCMEM.extent()) - st.UCPOS + 1) {
      internal("E-UCMEM too small", ERRMES);
      return {};
    }
    return std::span<float>(u.UCMEM.data() + (st.UCPOS - 1), static_cast<size_t>(need));
  }
  std::span<float> v = real_values(x, ERRMES);
  if (is_error(ERRMES)) return {};
  // For a coefficient kept on the work file, v is only a buffer; it has to be filled from the file
  // before anything reads it.
  if (st.CSOW != 0) {
    R7RDC(x.S.CWKUN, st.CSWKST, x.D, v, kOnes, x.D, ERRMES);
    if (failed_here(ERRMES)) return {};
  }
  return v;
}

void write_real(Stmt& x, std::string& ERRMES) {
  const DataStmt& st = x.st;
  std::span<float> values = real_source(x, ERRMES);
  if (is_error(ERRMES)) return;
  const bool part = st.ACTP == 'S';
  // Displays are settled first because they do not depend on the medium; Header Array output comes
  // next, and what remains is text or GAMS form.
  if (st.IGTYPE == "ds") {
    if (!part) return display(x, values, {}, ERRMES);
    // The packed part is handed over in a copy of its own: the display
    // works in the work vector.
    if (!real_part(x, 'f', rwork(), values, ERRMES)) return;
    const std::vector<float> packed(rwork().begin(), rwork().begin() + static_cast<std::ptrdiff_t>(part_size(x)));
    return display(x, packed, {}, ERRMES);
  }
  if (x.medium == 'h') {
    const SetInfo info = set_information(x);
    const ElementStore names = model_names();
    if (part) {
      // After packing, the part is contiguous in the work vector, so PUT7RE gets the packed
      // extents and first positions of 1 instead of the coefficient's own.
      if (!real_part(x, 'f', rwork(), values, ERRMES)) return;
      PUT7RE(x.hunit, x.header, rwork(), packed_extents(x), kOnes, x.M, true, info, names, x.longname,
             x.S.MMRLR, x.S.ECHO1 != 0, ERRMES);
    } else {
      PUT7RE(x.hunit, x.header, values, x.D, x.F, x.M, true, info, names, x.longname, x.S.MMRLR,
             x.S.ECHO1 != 0, ERRMES);
    }
    failed_here(ERRMES);
    return;
  }
  // Only a whole coefficient takes the PARAMETER or SCALAR route. A part in GAMS form goes through
  // the text writer without the comment block, and with unit 0 the form is treated as ordinary
  // text.
  const bool gams = st.FLFORM == 'g' && x.unit != 0;
  if (gams && !part) return gams_write(x, 'r', values, {}, ERRMES);
  if (!gams) {
    comment_block(x, ERRMES);
    if (is_error(ERRMES)) return;
  }
  if (part && !real_part(x, 'f', rwork(), values, ERRMES)) return;
  R7Args a = text_args(x, 'w', values);
  RWR7TX(a, ERRMES);
  if (failed_here(ERRMES)) return;
  // RWR7TX can come back without an error and still not be done; that also has to fail the
  // statement.
  if (a.DONE == 0) raised("E-Stop because of RWR7TX error", ERRMES);
}

void write_mapping(Stmt& x, std::span<int32_t> values, std::string& ERRMES) {
  const DataStmt& st = x.st;
  const Rxinc5& m = RXINC5;
  if (x.medium != 'h') {
    comment_block(x, ERRMES);
    if (is_error(ERRMES)) return;
    Rxinc4& v = RXINC4;
    // The text writer takes the whole integer store with a zero-based offset, hence CSWKST - 1: a
    // start of 1 becomes offset 0.
    WRMPTX(st.MAPTP, x.unit, st.MAPNM,
           std::span<const int32_t>(v.ICMEM.data(), static_cast<size_t>(v.ICMEM.extent())), st.CSWKST - 1,
           st.MAPS1, st.MAPS2, set_tables(), ERRMES);
    failed_here(ERRMES);
    return;
  }
  const int32_t n = m.SSZ(st.MAPS1);
  const int32_t image = m.SSZ(st.MAPS2);
  if (st.MAPTP == 'c') {
    if (static_cast<int64_t>(values.size()) < n) return internal("E-Mapping larger than its store", ERRMES);
    // Keeps one blank entry when the domain set is empty, matching the declared length of at least
    // 1 passed to PUTCV, while the count passed stays 0.
    std::vector<std::string> names(static_cast<size_t>(std::max(n, 1)), std::string(12, ' '));
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t e = values[static_cast<size_t>(i - 1)];
      const int64_t at = static_cast<int64_t>(m.ELAD(st.MAPS2)) + e - 1;
      // Both limits are needed: with image names starting at 21 and an image size of 5, element 3
      // is at 23, but 6 would land on 26, possibly a valid position yet outside the image set. The
      // whole mapping is checked before PUTCV, so a bad value stops the write before the array is
      // begun.
      if (e < 1 || e > image || at < 1 || at > RXINC3.STEL.extent()) {
        WQTO2("\\n \\%\\% Element %i of mapping '%s' maps to element %i, outside its image set.", " ", st.MAPNM,
              " ", i, e, ERRMES);
        // Raises the general error only if printing the message has not already set one, so an
        // earlier error is kept.
        if (!is_error(ERRMES)) raised("E-Mapping value out of range", ERRMES);
        return;
      }
      names[static_cast<size_t>(i - 1)] = RXINC3.STEL(at).substr(0, 12);
    }
    PUTCV(x.hunit, x.header, names, std::max(n, 1), 1, n, 12, x.longname, ERRMES);
    failed_here(ERRMES);
    return;
  }
  PUTIS(x.hunit, x.header, values, x.D[0], x.D[1], x.F[0], x.F[1], x.M[0], x.M[1], x.longname, ERRMES);
  failed_here(ERRMES);
}

void write_int(Stmt& x, std::string& ERRMES) {
  const DataStmt& st = x.st;
  std::span<int32_t> values = int_values(x, ERRMES);
  if (is_error(ERRMES)) return;
  const bool part = st.ACTP == 'S';
  if (st.IGTYPE == "ds") {
    if (!part) return display(x, {}, values, ERRMES);
    if (!int_part(x, 'f', iwork(), values, ERRMES)) return;
    // As in write_real, the packed part is copied out because the display is handed the same
    // integer work vector.
    const std::vector<int32_t> packed(iwork().begin(), iwork().begin() + static_cast<std::ptrdiff_t>(part_size(x)));
    return display(x, {}, packed, ERRMES);
  }
  // Comes after the display branch, so a displayed mapping is shown as plain integers and only a
  // WRITE gets the mapping formats.
  if (st.mapping) return write_mapping(x, values, ERRMES);
  if (x.medium == 'h') {
    if (part) {
      if (!int_part(x, 'f', iwork(), values, ERRMES)) return;
      // Integer arrays go out with two dimensions, so only the first two extents are passed.
      PUTIM(x.hunit, x.header, iwork(), std::max(x.M[0], 1), std::max(x.M[1], 1), x.M[0], x.M[1], x.longname,
            ERRMES);
    } else {
      PUTIS(x.hunit, x.header, values, x.D[0], x.D[1], x.F[0], x.F[1], x.M[0], x.M[1], x.longname, ERRMES);
    }
    failed_here(ERRMES);
    return;
  }
  const bool gams = st.FLFORM == 'g' && x.unit != 0;
  if (gams && !part) return gams_write(x, 'i', {}, values, ERRMES);
  if (!gams) {
    comment_block(x, ERRMES);
    if (is_error(ERRMES)) return;
  }
  if (part && !int_part(x, 'f', iwork(), values, ERRMES)) return;
  I2Args a = int_text_args(x, 'w', values);
  RWI2TX(a, ERRMES);
  if (failed_here(ERRMES)) return;
  if (a.DONE == 0) raised("E-Stop because of RWI2TX error", ERRMES);
}

void write_set(Stmt& x, std::string& ERRMES) {
  DataStmt& st = x.st;
  const Rxinc5& m = RXINC5;
  if (st.CSTP == 's') {
    if (st.CSNO >= 0 || !x.is_write()) return internal("E-Unexpected when CSTP=s", ERRMES);
    // The default name is built here because write_long_name returns early for the negative CSNO
    // of a set. A set REG labelled "Regions" becomes "Set REG Regions", padded to 70.
    if (x.medium == 'h' && st.LNBLNK)
      x.longname = cut70("Set " + trimmed(st.CNAME) + " " + m.STLB(-st.CSNO));
    if (x.medium != 'h') {
      WQTOG('u', x.unit, "\\n! Elements of the set '%t'", "\\n! -------------------------\\n", "\\x",
            m.STNM(-st.CSNO), " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
      if (failed_here(ERRMES)) return;
    }
    return set_write(x, ERRMES);
  }
  if (x.medium != 'h' || st.CSNO >= 0 || !x.is_write()) return internal("E-Problem when CSTP=S", ERRMES);
  // Changes the statement record itself, so code that runs later sees 0; the sign test above must
  // therefore come first.
  st.CSNO = 0;
  all_sets_write(x, ERRMES);
}

}  // namespace

void write_long_name(Stmt& x, std::string& ERRMES) {
  const DataStmt& st = x.st;
  const Rxinc5& m = RXINC5;
  x.longname = st.LONGNM;
  // An update's WRITE takes its name from the READ it refers to, except that INITLT 'f' keeps the
  // statement's LONGNM. The later defaults do not apply to it.
  if (st.UPDMOD != 0) {
    if (st.INITLT == 'f') return;
    // The long name the data had when they were read: the WRITE names
    // their READ.
    if (!in_range("READNO", st.IGNO, st.READNO, 1, x.R.T.MMNRD, ERRMES)) return;
    const size_t r = static_cast<size_t>(st.READNO - 1);
    // READNO may be within the table limit while fewer names are stored; LONGNM then stays in
    // place.
    if (r < x.R.RDLNM.size()) x.longname = cut70(x.R.RDLNM[r]);
    return;
  }
  if (st.CSNO <= 0 || !st.LNBLNK) return;
  if (st.mapping) {
    // Gives, for example, "Mapping MAP from REG(10) to AGG(3)", where the numbers are the set
    // sizes.
    x.longname = cut70("Mapping " + trimmed(st.MAPNM) + " from " + trimmed(m.STNM(st.MAPS1)) + "(" +
                       std::to_string(m.SSZ(st.MAPS1)) + ") to " + trimmed(m.STNM(st.MAPS2)) + "(" +
                       std::to_string(m.SSZ(st.MAPS2)) + ")");
    return;
  }
  // read_long_name fills a seven-entry key indexed up to NARG, so this test has to precede the
  // call.
  if (st.NARG > 7) return internal("E - MMIND problem", ERRMES);
  std::string ln = read_long_name(x);
  if (!blank(ln)) {
    x.longname = cut70(ln);
    return;
  }
  const std::string lb = x.R.T.CSLB[static_cast<size_t>(st.CSNO - 1)];
  // The bare label serves only when ACTP is 's'. Otherwise the derived name is used, which shows
  // the arguments and so tells parts of one coefficient apart.
  if (st.ACTP == 's' && !blank(lb)) {
    x.longname = cut70(lb);
    return;
  }
  std::string d;
  if (!derived_long_name(x, d, ERRMES)) return;
  x.longname = cut70(d);
}

void write_values(Stmt& x, std::string& ERRMES) {
  const DataStmt& st = x.st;
  if (x.is_write() && x.medium == 't' && st.FLNO > 0) {
    const int32_t r = RXINC5.FLRLS(x.file);
    // A file without a positive record length gets lines of 80; a length of 132 is used as it is.
    x.line_width = r > 0 ? r : 80;
  }
  switch (st.CSTP) {
    case 'r':
      return write_real(x, ERRMES);
    case 'i':
      return write_int(x, ERRMES);
    // Other type codes all go to write_set, which takes 's' as one set and anything else as the
    // write of all sets, subject to its own checks.
    default:
      return write_set(x, ERRMES);
  }
}

}  // namespace novek::rw
