// The READ branch of the READ/WRITE/DISPLAY engine: values from a Header
// Array file (with check-on-read), a text file, the terminal, the run's
// temporary terminal-input file or the update-value store.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "files/headerarray/haarrays.h"
#include "modeltables/checkonread.h"
#include "modeltables/daread.h"
#include "modeltables/rwengine.h"
#include "modules/stores.h"
#include "modules/workarrays.h"
#include "runctl/arrays.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "textdata/textdata.h"

namespace novek::rw {

namespace {

// A warning of a reader is kept for the end of the statement.
void keep_warning(Stmt& x, std::string& ERRMES) {
  // Clearing ERRMES lets the later calls start from an empty message. one_statement puts x.warning
  // back at its end, and a second warning replaces the first.
  if (!ERRMES.empty() && ERRMES[0] == 'W') {
    x.warning = ERRMES;
    ERRMES.clear();
  }
}

// Slots beyond NARG keep their defaults. A positive IEINT marks an argument fixed at that element.
ExpectedArgs expected(const Stmt& x) {
  ExpectedArgs X;
  X.CSNAME = x.st.CNAME;
  X.NARG = x.st.NARG;
  for (size_t k = 0; k < static_cast<size_t>(x.st.NARG); ++k) {
    X.SETS[k] = x.shown_set(k);
    X.ELEMS[k] = x.st.part.IEINT[k];
  }
  return X;
}

// mmel tells the reader how many names fit, so it must stay equal to the length of stel.
ElementStore name_buffer() {
  ElementStore names;
  names.stel.assign(static_cast<size_t>(kNameBuffer), std::string(12, ' '));
  names.mmel = kNameBuffer;
  names.mmel_name = "MMRDEL";
  return names;
}

// The counts of a part as the text readers and the size check take them.
Ext7 part_counts(const Stmt& x) {
  // Arguments beyond NARG keep the value from kOnes, so a 3 by 4 part gives 3, 4, 1, 1, 1, 1, 1.
  Ext7 m = kOnes;
  for (size_t k = 0; k < static_cast<size_t>(x.st.NARG); ++k) m[k] = x.M[k];
  return m;
}

// The sizes found on the file must be the part's counts.
bool sizes_match(const Stmt& x, int32_t nfound, const Ext7& found, std::string& ERRMES) {
  int32_t match = 0, exact = 0;
  // Only match decides; exact is asked for but not used. An error of the check itself is handled
  // apart from a mismatch.
  WQCHMD(part_counts(x), nfound, found, match, exact, ERRMES);
  if (failed_here(ERRMES)) return false;
  if (match == 0) {
    raised("E-Size mismatch", ERRMES);
    return false;
  }
  return true;
}

// A real array read from a Header Array file holds numbers: a value that
// is not a finite number is damage of the file, named here before any
// formula takes it.
bool all_finite(const Stmt& x, std::span<const float> values, std::string& ERRMES) {
  for (const float v : values) {
    if (std::isfinite(v)) continue;
    damaged_unit_file(x.hunit, "the array at header '" + x.header + "' of it holds a value that is not a finite number");
    raised("E-Value not a number", ERRMES);
    return false;
  }
  return true;
}

// Whole arrays are read straight into the target, while a part (ACTP 'S') is read packed into the
// work vector and then spread by real_part. The result then goes to the coefficient work file if
// CSOW is set, and to the temporary file if keep_rdt is set.
void read_real(Stmt& x, std::string& ERRMES) {
  DataStmt& st = x.st;
  RwStep& S = x.S;
  std::span<float> target = real_values(x, ERRMES);
  if (is_error(ERRMES)) return;
  const bool part = st.ACTP == 'S';
  // With CSOW set the target is just a buffer, and the whole array is written back below. A read
  // of type 'c' replaces only some elements, so the others must be in the buffer first: zeros at
  // step 1 when ZEROST is set, else the values on the work file.
  if (st.CSOW != 0 && st.ACTP == 'c') {
    if (S.KSTEPA == 1 && st.part.ZEROST != 0) {
      std::fill(target.begin(), target.end(), 0.0f);
    } else {
      R7RDC(S.CWKUN, st.CSWKST, x.D, target, kOnes, x.D, ERRMES);
      if (failed_here(ERRMES)) return;
    }
  }
  if (x.medium == 'h') {
    ReadingUnit reading(x.hunit);
    ExpectedArgs X = expected(x);
    ElementStore names = name_buffer();
    if (!part) {
      KMGR7C(x.hunit, x.header, target, x.D, x.F, x.M, S.ECHO1 != 0, x.longname,
             WorkArray{rwork(), WQRWK.DRWORK, 1}, x.code, X, names, ERRMES);
      if (failed_here(ERRMES)) return;
      keep_warning(x, ERRMES);
      if (!all_finite(x, target, ERRMES)) return;
    } else {
      Ext7 found{};
      KMGTRV(x.hunit, x.header, rwork(), WQRWK.DRWORK, "DWA", 1, found, 7, x.longname, S.ECHO1 != 0, x.code, X,
             names, ERRMES);
      if (failed_here(ERRMES)) return;
      keep_warning(x, ERRMES);
      // The sizes are checked before anything is spread, so a mismatch leaves the target
      // untouched.
      if (!sizes_match(x, st.NARG, found, ERRMES)) return;
      if (!real_part(x, 't', rwork(), target, ERRMES)) return;
      if (!all_finite(x, target, ERRMES)) return;
    }
  } else {
    R7Args a = text_args(x, 'r', target);
    RWR7TX(a, ERRMES);
    if (failed_here(ERRMES)) return;
    // The order the reader settled on replaces the statement's own; one_statement checks it and
    // stores its first letter for this READ.
    st.TXOO = a.DFTOPT;
    // A reader can stop without an error message, and that must not pass for a complete read.
    if (a.DONE == 0) return raised("E-Stop because of RWR7TX error", ERRMES);
    if (part && !real_part(x, 't', rwork(), target, ERRMES)) return;
  }
  if (st.CSOW != 0) {
    WR7RM(S.CWKUN, "dir", " ", st.CSWKST, x.D, target, kOnes, x.D, S.MMRDR, ERRMES);
    if (failed_here(ERRMES)) return;
  }
  // The preliminary pass keeps terminal input here, and step 1 finds it again by the same header:
  // READ 12 is stored at "0012".
  if (x.keep_rdt) {
    std::string h = rdt_header(st.READNO);
    std::string ln = "Read number " + h + " from terminal";
    if (!part) {
      PUT7R(S.RDTUN, h, target, x.D, x.F, x.M, ln, S.MMRLR, S.ECHO1 != 0, ERRMES);
    } else {
      // The packed values read are still in the work vector.
      Ext7 m = part_counts(x), d = m;
      // An extent must be at least 1 even where the count is 0: counts 0 and 4 give extents 1 and
      // 4, while m still says that nothing is held.
      for (int32_t& v : d) v = std::max(v, 1);
      PUT7R(S.RDTUN, h, rwork(), d, kOnes, m, ln, S.MMRLR, S.ECHO1 != 0, ERRMES);
    }
    if (failed_here(ERRMES)) return;
  }
}

void read_int(Stmt& x, std::string& ERRMES) {
  DataStmt& st = x.st;
  RwStep& S = x.S;
  // int_values refuses coefficients kept on the work file, so unlike read_real there is nothing to
  // load first or write back.
  std::span<int32_t> target = int_values(x, ERRMES);
  if (is_error(ERRMES)) return;
  const bool part = st.ACTP == 'S';
  if (part) {
    // The product is taken in 64 bits: 70000 by 70000 is 4900000000, too large for 32 bits.
    INCPAR(int64_t{x.M[0]} * x.M[1], WQIWK.DIWORK, "DIWA", ERRMES);
    if (failed_here(ERRMES)) return;
  }
  if (x.medium == 'h') {
    ReadingUnit reading(x.hunit);
    if (!part) {
      GETISC(x.hunit, x.header, target, x.D[0], x.D[1], x.F[0], x.F[1], x.M[0], x.M[1], x.longname, ERRMES);
      if (failed_here(ERRMES)) return;
    } else {
      int32_t rows = 0, cols = 0;
      GETIVN(x.hunit, x.header, iwork(), WQIWK.DIWORK, 1, rows, cols, x.longname, ERRMES);
      if (failed_here(ERRMES)) return;
      Ext7 found{rows, cols, 1, 1, 1, 1, 1};
      // The array is always compared as two-dimensional, and a part with one argument has 1 as its
      // second count.
      if (!sizes_match(x, 2, found, ERRMES)) return;
      if (!int_part(x, 't', iwork(), target, ERRMES)) return;
    }
  } else {
    I2Args a = int_text_args(x, 'r', target);
    RWI2TX(a, ERRMES);
    if (failed_here(ERRMES)) return;
    st.TXOO = a.DFTOPT;
    if (a.DONE == 0) return raised("E-Stop because of RWI2TX error", ERRMES);
    // For a part, int_text_args pointed the reader at the work vector, so the values still have to
    // be spread.
    if (part && !int_part(x, 't', iwork(), target, ERRMES)) return;
  }
  if (x.keep_rdt) {
    std::string h = rdt_header(st.READNO);
    std::string ln = "Read number " + h + " from terminal";
    // The section is written from its own first position, so that step 1
    // reads back into the same places.
    if (!part)
      PUTIS(S.RDTUN, h, target, x.D[0], x.D[1], x.F[0], x.F[1], x.M[0], x.M[1], ln, ERRMES);
    else
      PUTIM(S.RDTUN, h, iwork(), std::max(x.M[0], 1), std::max(x.M[1], 1), x.M[0], x.M[1], ln, ERRMES);
    if (failed_here(ERRMES)) return;
  }
}

}  // namespace

void read_values(Stmt& x, std::string& ERRMES) {
  if (x.st.CSTP == 'i')
    read_int(x, ERRMES);
  else
    read_real(x, ERRMES);
}

// At later steps a READ takes its values from the update store, not from its file. The statement's
// array has the same extents in both places, so one set of positions and counts serves for both.
void read_updated(Stmt& x, std::string& ERRMES) {
  DataStmt& st = x.st;
  RwStep& S = x.S;
  if (st.CSTP != 'r') return internal("E-Unexpected CSTP", ERRMES);
  Rxinc7& u = RXINC7;
  const int64_t need = x.declared_size();
  // UCPOS counts from 1, so a store of 100 values with UCPOS 91 has room for 10. The smaller of
  // the recorded and the real size is the limit.
  if (st.UCPOS < 1 || need > std::min<int64_t>(u.DUCMEM, u.UCMEM.extent()) - st.UCPOS + 1)
    return internal("E-UCMEM too small", ERRMES);
  std::span<float> updated(u.UCMEM.data() + (st.UCPOS - 1), static_cast<size_t>(need));
  std::span<float> target = real_values(x, ERRMES);
  if (is_error(ERRMES)) return;
  if (st.CSOW != 0) {
    // A whole coefficient goes directly from the update store to the work file; the target buffer
    // is not filled.
    if (st.ACTP == 's') {
      WR7RM(S.CWKUN, "dir", " ", st.CSWKST, x.D, updated, kOnes, x.D, S.MMRDR, ERRMES);
      if (failed_here(ERRMES)) return;
      return;
    }
    // Only some elements are replaced here, so the old values are loaded before the whole array is
    // written back.
    R7RDC(S.CWKUN, st.CSWKST, x.D, target, kOnes, x.D, ERRMES);
    if (failed_here(ERRMES)) return;
  }
  if (st.ACTP == 'S') {
    // The part is gathered from the updated array and spread to the same places in the target,
    // with the work vector in between.
    if (!real_part(x, 'f', rwork(), updated, ERRMES)) return;
    if (!real_part(x, 't', rwork(), target, ERRMES)) return;
  } else {
    WQEQAR(x.D, updated, target, x.M, x.F, ERRMES);
    if (failed_here(ERRMES)) return;
  }
  if (st.CSOW != 0) {
    WR7RM(S.CWKUN, "dir", " ", st.CSWKST, x.D, target, kOnes, x.D, S.MMRDR, ERRMES);
    if (failed_here(ERRMES)) return;
  }
}

}  // namespace novek::rw
