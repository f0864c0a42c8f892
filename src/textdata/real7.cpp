// Real arrays of up to seven dimensions on text data files.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "textdata/editform.h"
#include "textdata/freeread.h"
#include "textdata/tdutil.h"
#include "textdata/textdata.h"
#include "files/headerarray/hafile.h"
#include "runctl/answers.h"
#include "runctl/arrays.h"
#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"

namespace novek {

namespace {

// The number of values of the sizes (none negative), INT64_MAX when more.
int64_t product7(const Dim7& s) {
  // A zero size returns at once, which also keeps the division below from dividing by zero. The
  // limit is tested before multiplying, so the product itself cannot overflow.
  int64_t p = 1;
  for (int32_t v : s) {
    if (v == 0) return 0;
    p = p > INT64_MAX / v ? INT64_MAX : p * v;
  }
  return p;
}

// Advances a counter over the looped (third and later) shown dimensions;
// false when all combinations are done.
bool next_matrix(const Dim7& N, int32_t nshown, Dim7& idx) {
  // Indices are 1-based and the first two are left alone. With N={4,5,2,3} and four shown
  // dimensions the pairs run (1,1), (2,1), (1,2) and so on to (2,3); with two or fewer the answer
  // is false straight away.
  for (int k = 2; k < nshown; ++k) {
    if (++idx[k] <= N[k]) return true;
    idx[k] = 1;
  }
  return false;
}

}  // namespace

// Writes or reads one real array together with its "how much data" statement. After the argument
// checks TXPHMD handles the statement and returns the shown sizes; then the capacity of VEC, and
// of ARRAY for 'a', is checked. VEC carries the values in both directions: a write from ARRAY
// first gathers the section into it, and a read fills it through R7RVTX before scattering it to
// ARRAY. Wrong arguments set ERRMES, while a lack of room or bad data clears DONE.
void RWR7TX(R7Args& a, std::string& ERRMES) {
  static const char* me = "RWR7TX";
  a.DONE = 1;
  if (a.AVCH != 'a' && a.AVCH != 'v') {
    ERRMES = "E-Unexpected AVCH";
    return internal_error(me, ERRMES);
  }
  if (a.ACTTP != 'r' && a.ACTTP != 'w') {
    ERRMES = "E-Unexpected ACTTP";
    return internal_error(me, ERRMES);
  }
  const bool write = a.ACTTP == 'w';
  int32_t knowsz = write ? 1 : a.KNOWSZ;
  const bool labels = a.NDIM > 0 && a.NOLAB == 0;
  // Format "sse" without set information is written like "sso", with no labels or names; lab_ss
  // marks the labelled case.
  const bool plain_ss = a.DFTOPT == "sso" || (a.DFTOPT == "sse" && a.SETINF == 0);
  const bool lab_ss = a.DFTOPT == "sse" && a.SETINF != 0;
  int32_t showas = 0;
  if (write)
    for (int k = 0; k < a.NDIM && k < 7; ++k)
      if (a.SZ[k] == 1) showas = 1;
  // When commas separate the spreadsheet values, the submatrix headings get a colon, so that the
  // comma does not do both jobs.
  const char sep = (write && (a.DFTOPT == "sso" || a.DFTOPT == "sse") && a.SEPCH == ',')
                       ? ':'
                       : ',';
  if (a.AVCH == 'a')
    for (int k = 0; k < 7; ++k)
      if (a.ASTART[k] < 1) {
        ERRMES = "E-Start pos error";
        return internal_error(me, ERRMES);
      }
  // With set information, a dimension fixed at one element (ELPOS of 1 or more) must have size 1,
  // and a dimension not fixed must start at 1. The positions worked out for the labels below rely
  // on this.
  if (a.SETINF)
    for (int k = 0; k < a.NDIM && k < 7; ++k) {
      if (a.ELPOS[k] >= 1 && a.SZ[k] != 1) {
        ERRMES = "E-Expect ORSZ=1";
        return internal_error(me, ERRMES);
      }
      if (a.ELPOS[k] < 1 && a.ASTART[k] != 1) {
        ERRMES = "E-Expect ORST=1";
        return internal_error(me, ERRMES);
      }
    }
  for (int k = 0; k < 7; ++k)
    if (a.SZ[k] < 0) {
      ERRMES = "E-Negative size";
      return internal_error(me, ERRMES);
    }

  HmdStep h;
  h.ACTTP = a.ACTTP;
  h.IUNIT = a.IUNIT;
  h.RQDTP = 'r';
  h.KNOWSZ = knowsz;
  h.KEEP1 = a.KEEP1;
  h.DFTOPT = a.DFTOPT;
  h.SEPCH = a.SEPCH;
  h.SOLFLG = a.SOLFLG;
  h.showas = showas;
  h.declared = a.SZ;
  h.labelled = a.SETINF;
  h.hdr = a.hdr;
  TXPHMD(h, ERRMES);
  if (failed(ERRMES)) return PERET(me);
  // On a read the format comes from the file's statement, and everything after this point goes by
  // it.
  if (!write) a.DFTOPT = h.DFTOPT;
  if (!h.DONE) {
    a.DONE = 0;
    return;
  }
  // N holds the sizes as shown and D the array dimension, counted from 1, behind each shown one.
  // If D[0] is 2, the row labels come from setno[1]. A value below 1 means there is no such
  // dimension.
  const Dim7 N = h.shown;
  const int32_t nshown = h.nshown;
  const Dim7 D = h.dimno;
  if (!write && !knowsz) {
    a.SZ = N;
    // The count the file's statement gives is checked before any value is
    // read or any room is looked for: against the number the caller wants,
    // and against what one array of a file can hold.
    const int64_t count = product7(a.SZ);
    // On this return DONE is still 1 and ERRMES is not set, and SZ holds the file's sizes, so the
    // caller has to compare the count with WANT itself.
    if (a.WANT >= 0 && count != a.WANT) return;
    if (count > INT32_MAX) {
      std::string sizes;
      for (int k = 0; k < nshown && k < 7; ++k) sizes += (k ? "x" : "") + std::to_string(a.SZ[k]);
      damaged_unit_file(a.IUNIT, "its \"how much data\" statement gives an array of size " + sizes +
                                     ", more values than an array of a file can hold");
      a.DONE = 0;
      return;
    }
  }
  if (!write && h.terminal) {
    TXORTR(nshown, a.DFTOPT, ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
  // Capacity checks.
  const int64_t need = product7(a.SZ) + a.VSTART - 1;
  // A DVEC beyond the real span is a caller's error and ends as an internal error. A DVEC that is
  // merely too small gets a message naming the parameter to raise, and DONE is cleared.
  if (a.DVEC > static_cast<int64_t>(a.VEC.size()) || a.VSTART < 1) {
    ERRMES = "E-Unexpected DVEC";
    return internal_error(me, ERRMES);
  }
  if (a.DVEC < need) {
    WQTO2("\\n The vector array in subroutine '%s' is not large ",
          "\\n  enough to complete this read/write.", me, " ", 0, 0, ERRMES);
    if (!failed(ERRMES))
      WQTO2("\\n For this to succeed, the value of the parameter '%s' %s", "\\x",
            rtrim(a.DVECNM), "would need to", 0, 0, ERRMES);
    if (!failed(ERRMES))
      WQTOG('t', 0, "  be increased from its present value of %i %s %i.", "\\x", "\\x",
            "to at least", " ", " ", static_cast<int32_t>(std::min<int64_t>(a.DVEC, INT32_MAX)),
            static_cast<int32_t>(std::min<int64_t>(need, INT32_MAX)), 0, 0, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    a.DONE = 0;
    return;
  }
  if (a.AVCH == 'a') {
    bool small = false;
    int64_t asize = 1;
    for (int k = 0; k < 7; ++k) {
      // The section has to end inside each declared dimension: with ADIM 10 and start 4, size 7
      // ends at 10 and fits, while size 8 would need 11.
      if (a.ADIM[k] < int64_t{a.SZ[k]} + a.ASTART[k] - 1) small = true;
      asize *= std::max(a.ADIM[k], 1);
    }
    if (!small && asize > static_cast<int64_t>(a.ARRAY.size())) {
      ERRMES = "E-Unexpected ADIM";
      return internal_error(me, ERRMES);
    }
    if (small) {
      WQTO2("\\n The array in subroutine '%s' is not large ",
            "\\n  enough to complete this read/write.", me, " ", 0, 0, ERRMES);
      if (!failed(ERRMES))
        WQTO1("\\n For this to succeed, at least one of its %s",
              "dimesnions would need to be increased.", 0, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      a.DONE = 0;
      return;
    }
  }
  // Walks the array section in column-major order alongside the vector.
  auto copy_section = [&](bool to_vec) {
    const int64_t total = product7(a.SZ);
    if (total == 0) return;
    Dim7 i{0, 0, 0, 0, 0, 0, 0};
    int64_t stride[7];
    stride[0] = 1;
    for (int k = 1; k < 7; ++k) stride[k] = stride[k - 1] * std::max(a.ADIM[k - 1], 1);
    int64_t base = 0;
    for (int k = 0; k < 7; ++k) base += (a.ASTART[k] - 1) * stride[k];
    int64_t v = a.VSTART - 1;
    const int64_t n0 = a.SZ[0];
    // The first dimension is contiguous on both sides, so whole runs of SZ[0] values are copied.
    // With ADIM={5,4}, ASTART={2,1} and SZ={3,2}, offsets 1 to 3 and 6 to 8 of the array match six
    // consecutive places in the vector.
    for (int64_t done = 0; done < total; done += n0) {
      int64_t off = base;
      for (int k = 1; k < 7; ++k) off += i[k] * stride[k];
      float* arr = a.ARRAY.data() + off;
      float* vec = a.VEC.data() + v;
      if (to_vec)
        std::copy(arr, arr + n0, vec);
      else
        std::copy(vec, vec + n0, arr);
      v += n0;
      for (int k = 1; k < 7; ++k) {
        if (++i[k] < a.SZ[k]) break;
        i[k] = 0;
      }
    }
  };

  if (write) {
    // This overwrites the part of VEC from VSTART on, so for 'a' the vector is only working space.
    if (a.AVCH == 'a') copy_section(true);
    // Current position of each dimension.
    Dim7 cur{0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < a.NDIM && k < 7; ++k)
      cur[k] = (a.SZ[k] == 1) ? (a.SETINF ? std::max(a.ELPOS[k], 0) : a.ASTART[k])
                              : a.ASTART[k];
    Dim7 setno{0, 0, 0, 0, 0, 0, 0};
    // Without set information a real dimension gets 1, which keeps it apart from the 0 that set_of
    // gives for a missing one.
    for (int k = 0; k < a.NDIM && k < 7; ++k) setno[k] = a.SETINF ? a.SETNO[k] : 1;
    auto set_of = [&](int32_t d) { return d >= 1 ? setno[d - 1] : 0; };
    auto start_of = [&](int32_t d) { return d >= 1 ? a.ASTART[d - 1] : 1; };

    if (nshown > 2 && !plain_ss) {
      int64_t nm = 1;
      for (int k = 2; k < nshown; ++k) nm *= N[k];
      std::string st;
      int32_t sl = 0, two = 2;
      const Extents7 s2{N[0], N[1], 1, 1, 1, 1, 1};
      WQCXSZ(two, s2, st, sl, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      std::string line = " ! (This array is shown as " + std::to_string(nm) +
                         " matrices - each of size " + st.substr(0, sl) + ".)";
      WQTOG('u', a.IUNIT, "%t\\n", "\\x", "\\x", line, " ", " ", 0, 0, 0, 0, ERRMES);
      if (failed(ERRMES)) return PERET(me);
    }
    // A one-dimensional array in "row" format is written in column order unless KEEP1 is set, so
    // its values go out in a single call and not one per row.
    const bool col_order = a.DFTOPT == "col" || (a.DFTOPT == "row" && nshown == 1 && !a.KEEP1);
    if (!col_order && a.DFTOPT != "row" && a.DFTOPT != "sso" && a.DFTOPT != "sse") {
      ERRMES = "E-Bad value of data format option DFTOPT";
      return internal_error(me, ERRMES);
    }
    const bool ss = !col_order && a.DFTOPT != "row";
    const bool smhd = ((!ss && nshown > 1) || (lab_ss && nshown > 2));
    const int32_t N1 = N[0], N2 = N[1];
    const int32_t D1 = D[0], D2 = D[1];
    // Spreadsheet geometry.
    bool row_labels = false;
    int64_t p = 1;
    if (ss) {
      row_labels = lab_ss && !(nshown == 1 && N1 < 2 &&
                               (set_of(D1) == 0 || a.sets.kind(set_of(D1)) != 'k'));
      // A value takes 16 columns with its separator, after a leading blank and, with row labels,
      // 12 columns and a separator. A line width of 132 gives 118/16 = 7 values with labels and
      // 131/16 = 8 without.
      p = row_labels ? (a.LINEW - 14) / 16 : (a.LINEW - 1) / 16;
      // The number of records per row is found by dividing by p, so zero has to be stopped here.
      if (p < 1) {
        WQTO1("\\n \\%\\% The line width %i leaves no room for one value of a spreadsheet row.",
              " ", a.LINEW, ERRMES);
        if (failed(ERRMES)) return PERET(me);
        ERRMES = "E-Line width too small";
        return PERETM(me, ERRMES);
      }
    }
    const std::string sepstr(1, a.SEPCH);
    // A failed write clears DONE and returns false; callers then return at once and leave the rest
    // of the array unwritten.
    auto rec = [&](const std::string& t) -> bool {
      int32_t st = 0;
      write_record(a.IUNIT, t, st);
      if (st != 0) {
        WQTO("\\n Error writing data to a text file.", ERRMES);
        a.DONE = 0;
        return false;
      }
      return true;
    };
    Dim7 loop{1, 1, 1, 1, 1, 1, 1};
    int64_t base = a.VSTART - 1;
    const std::span<const float> vec(a.VEC.data(), static_cast<size_t>(a.DVEC));
    // The row writer takes the values from a vector of its own.
    std::vector<float> work;
    // The copy starts at the beginning of VEC, not at VSTART, so positions computed from base fit
    // both vectors.
    if (!ss) work.assign(a.VEC.begin(), a.VEC.begin() + a.DVEC);
    // One labelled row of the array through the labelled output of run
    // control.
    auto row = [&](int64_t start, int64_t n, int64_t step, const RowLabels& lab) {
      WQOARE('u', a.IUNIT, i32(static_cast<int64_t>(work.size())), work, i32(start), i32(n), i32(step), lab.LABELS,
             lab.USENAMES, lab.FORCE, std::string(1, lab.DIMTAG), lab.CAPTION, lab.OTHERSET, lab.OTHERELEM, lab.SETNO,
             a.sets.STELST, a.sets.elad(), a.sets.stel(), ERRMES);
    };
    const bool any = product7(N) > 0;
    std::string line;
    line.reserve(512);
    // The flag does not change inside the loop: an array without values skips it, and otherwise
    // next_matrix ends it after the last matrix.
    while (any) {
      for (int k = 2; k < nshown; ++k) cur[D[k] - 1] = start_of(D[k]) + loop[k] - 1;
      if (smhd) {
        Dim7 pos = cur;
        TXSMHD(a.IUNIT, a.NDIM, a.SETINF, a.CNAME, sep, setno, pos, {D1, D2}, N,
               a.sets, ERRMES);
        if (failed(ERRMES)) return PERET(me);
      }
      if (col_order) {
        const int32_t ncol = nshown == 1 ? 1 : N2;
        for (int32_t j = 1; j <= ncol; ++j) {
          RowLabels rl;
          rl.LABELS = labels;
          rl.USENAMES = a.SETINF;
          rl.FORCE = j == 1;
          rl.DIMTAG = '2';
          rl.CAPTION = nshown == 1 ? " " : "1";
          rl.OTHERSET = set_of(D2);
          rl.OTHERELEM = D2 >= 1 ? start_of(D2) + j - 1 : 0;
          rl.SETNO = set_of(D1);
          // Here base counts from 0 and the start from 1. For a 4 x 3 matrix at base 0 the columns
          // start at 1, 5 and 9 with step 1; the row branch below starts at 1 to 4 with step 4, so
          // row 2 takes 2, 6 and 10.
          row(base + int64_t{j - 1} * N1 + 1, N1, 1, rl);
          if (failed(ERRMES)) return PERET(me);
        }
      } else if (!ss) {
        for (int32_t i = 1; i <= N1; ++i) {
          RowLabels rl;
          rl.LABELS = labels;
          rl.USENAMES = a.SETINF;
          rl.FORCE = i == 1;
          rl.DIMTAG = '1';
          rl.CAPTION = "2";
          rl.OTHERSET = set_of(D1);
          rl.OTHERELEM = start_of(D1) + i - 1;
          rl.SETNO = set_of(D2);
          row(base + i, N2, N1, rl);
          if (failed(ERRMES)) return PERET(me);
        }
      } else {
        const int32_t s1 = set_of(D1), s2 = set_of(D2);
        const bool names1 = lab_ss && s1 > 0 && a.sets.kind(s1) == 'k';
        const bool names2 = lab_ss && s2 > 0 && a.sets.kind(s2) == 'k';
        // A one-dimensional array becomes a single spreadsheet row, with its N1 values side by
        // side.
        const int32_t rows = nshown == 1 ? 1 : N1;
        const int32_t cols = nshown == 1 ? N1 : N2;
        const int64_t rstride = nshown == 1 ? 0 : 1;
        const int64_t cstride = nshown == 1 ? 1 : N1;
        // Long rows run over several records: 10 columns at 4 per record need 3, holding 1-4, 5-8
        // and 9-10.
        const int64_t chunks = (cols + p - 1) / p;
        if (names2 && nshown > 1) {
          for (int64_t q = 0; q < chunks; ++q) {
            line = " ";
            if (row_labels) line += std::string(12, ' ') + sepstr;
            // A name takes 12 columns, three blanks and the separator, the same 16 columns counted
            // for a value when p was set.
            for (int64_t j = q * p + 1; j <= std::min<int64_t>((q + 1) * p, cols); ++j)
              line += pad(a.sets.element(s2, static_cast<int32_t>(j)), 12) + "   " + sepstr;
            if (!rec(line)) return;
          }
        }
        for (int32_t i = 1; i <= rows; ++i) {
          for (int64_t q = 0; q < chunks; ++q) {
            line = " ";
            if (row_labels) {
              std::string l;
              // The label goes on the first record of a row only; later ones get blanks of the
              // same width, so the values stay lined up.
              if (q == 0)
                l = names1 ? a.sets.element(s1, i) : "#" + std::to_string(i);
              line += pad(l, 12) + sepstr;
            }
            for (int64_t j = q * p + 1; j <= std::min<int64_t>((q + 1) * p, cols); ++j) {
              int64_t at = base + (i - 1) * rstride + (j - 1) * cstride;
              line += fmt_1pg15_8e2(vec[static_cast<size_t>(at)]);
              line += sepstr;
            }
            if (!rec(line)) return;
          }
        }
      }
      put_line(a.IUNIT, " ", ERRMES);
      if (failed(ERRMES)) return PERET(me);
      // Matrices follow each other without gaps in the vector, so the next one starts N1*N2 values
      // on.
      base += int64_t{N1} * N2;
      if (!next_matrix(N, nshown, loop)) break;
    }
  } else {
    R7RVTX(a.IUNIT, a.DFTOPT, N, nshown, a.VEC, a.DVEC, a.VSTART, a.DONE, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    // An incomplete read leaves ARRAY untouched, though VEC may already hold the rows that were
    // read.
    if (!a.DONE) return;
    if (a.AVCH == 'a') copy_section(false);
  }
  if (!h.terminal && a.REPRT) {
    RPRWHS(write ? "w" : "r", "r", nshown, N.data(), 0, "    ", 0, ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
}

// Reads the values into VEC from VSTART on, in column-major order whatever the layout of the file.
// DONE stays 0 until the last value is in, so an early return shows as incomplete. Only "col",
// "row" and "sso" are accepted here. Terminal input is prompted for and goes through the line
// reader in all three formats; "sso" from a file is read in free format.
void R7RVTX(int32_t IUNIT, const std::string& DFTOPT, const Dim7& RDSZ, int32_t NSHOWN,
            std::span<float> VEC, int64_t DVEC, int64_t VSTART, int32_t& DONE,
            std::string& ERRMES) {
  static const char* me = "R7RVTX";
  DONE = 0;
  if (DFTOPT != "col" && DFTOPT != "row" && DFTOPT != "sso") {
    ERRMES = "E- Bad value of data format option DFTOPT on file";
    return internal_error(me, ERRMES);
  }
  int64_t total = product7(RDSZ);
  if (total == 0) {
    DONE = 1;
    return;
  }
  if (DVEC > static_cast<int64_t>(VEC.size()) || VSTART < 1 ||
      total + VSTART - 1 > DVEC) {
    ERRMES = "E-Unexpected DVEC";
    return internal_error(me, ERRMES);
  }
  // The line reader fills a vector of its own, copied back on every return.
  std::vector<float> vec(VEC.begin(), VEC.begin() + DVEC);
  // The destructor does the copying, so rows read before a failure reach the caller too. The
  // object is declared after vec and thus destroyed before it, while the values still exist.
  struct CopyBack {
    std::vector<float>& from;
    std::span<float> to;
    ~CopyBack() { std::copy(from.begin(), from.end(), to.begin()); }
  } copy_back{vec, VEC};
  // One row of numbers read by the line reader of run control.
  auto read_row = [&](int64_t start, int64_t n, int64_t step, int32_t& done, std::string& errmes) {
    WQINRA(IUNIT, "wq", i32(static_cast<int64_t>(vec.size())), vec, i32(start), i32(n), i32(step), done, errmes);
    if (failed(errmes) || !done) text_read_failure(IUNIT, 0, errmes);
  };
  const bool terminal = IUNIT == 0;
  const int32_t N1 = RDSZ[0], N2 = RDSZ[1];
  auto free = [&](int64_t start, int64_t n, int64_t stride) {
    int32_t st = free_read_reals(IUNIT, std::span<float>(vec), start, n, stride);
    if (st != 0) text_read_failure(IUNIT, st, ERRMES);
    return st == 0;
  };
  if (!terminal && NSHOWN <= 1) {
    // Just N1 values are read in this branch, so a further size other than 1 would leave part of
    // the array unread.
    for (int k = 1; k < 7; ++k)
      if (RDSZ[k] != 1) {
        ERRMES = "E-Unexpected RDSZ(2..7)";
        return internal_error(me, ERRMES);
      }
    if (DFTOPT == "sso") {
      if (!free(VSTART, N1, 1)) {
        if (failed(ERRMES)) PERET(me);
        return;
      }
    } else {
      read_row(VSTART, N1, 1, DONE, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      if (!DONE) return;
    }
    DONE = 1;
    return;
  }
  // Shown indices i3..i7 for the terminal prompts.
  auto prompt = [&](const Dim7& pos, const Dim7& cnt) {
    std::string t;
    int32_t len = 0;
    WQCPSZ(std::max(NSHOWN, 1), pos, cnt, t, len, ERRMES);
    if (failed(ERRMES)) return false;
    WQTO1("\\n Please input the %s entries.", t.substr(0, static_cast<size_t>(len)), 0,
          ERRMES);
    if (failed(ERRMES)) return false;
    return true;
  };
  // This counts the columns of all matrices together: sizes 4 x 3 x 2 give 24/4 = 6.
  const int64_t ncols = total / std::max(N1, 1);
  if (DFTOPT == "col") {
    Dim7 idx{1, 1, 1, 1, 1, 1, 1};
    for (int64_t c = 0; c < ncols; ++c) {
      if (terminal) {
        Dim7 pos = idx, cnt{1, 1, 1, 1, 1, 1, 1};
        pos[0] = 1;
        cnt[0] = N1;
        if (!prompt(pos, cnt)) return PERET(me);
      }
      read_row(VSTART + c * N1, N1, 1, DONE, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      if (!DONE) return;
      // The line reader has just set DONE, so it is cleared again; otherwise a failed prompt for
      // the next column would return with DONE set.
      DONE = 0;
      for (int k = 1; k < 7; ++k) {
        if (++idx[k] <= RDSZ[k]) break;
        idx[k] = 1;
      }
    }
  } else {
    const int64_t nmat = total / (int64_t{std::max(N1, 1)} * std::max(N2, 1));
    Dim7 idx{1, 1, 1, 1, 1, 1, 1};
    for (int64_t m = 0; m < nmat; ++m) {
      // Each file row is spread over the vector with step N1. For 4 x 3 x 2 and VSTART 1 the
      // second matrix has base 12, and its row 2 fills positions 14, 18 and 22.
      int64_t base = VSTART - 1 + m * int64_t{N1} * N2;
      for (int32_t i = 1; i <= N1; ++i) {
        if (terminal) {
          Dim7 pos = idx, cnt{1, 1, 1, 1, 1, 1, 1};
          pos[0] = i;
          pos[1] = 1;
          cnt[1] = N2;
          if (!prompt(pos, cnt)) return PERET(me);
        }
        if (DFTOPT == "sso" && !terminal) {
          if (!free(base + i, N2, N1)) {
            if (failed(ERRMES)) PERET(me);
            return;
          }
        } else {
          read_row(base + i, N2, N1, DONE, ERRMES);
          if (failed(ERRMES)) return PERET(me);
          if (!DONE) return;
          DONE = 0;
        }
      }
      // Rows and columns are covered by the loop above, so the counter for the prompts starts at
      // the third dimension, whereas the "col" branch starts at the second.
      for (int k = 2; k < 7; ++k) {
        if (++idx[k] <= RDSZ[k]) break;
        idx[k] = 1;
      }
    }
  }
  DONE = 1;
}

}  // namespace novek
