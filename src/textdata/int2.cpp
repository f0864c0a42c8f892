// Integer arrays of up to two dimensions on text data files.
#include <algorithm>
#include <vector>

#include "textdata/freeread.h"
#include "textdata/tdutil.h"
#include "textdata/textdata.h"
#include "files/headerarray/hafile.h"
#include "runctl/answers.h"
#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"

namespace novek {

// Moves 32-bit integers between a rectangular slice of a column-major array and a text unit.
// RWI2TX checks the slice, lets TXPHMD deal with the header, then writes the values or has R2IATX
// read them. Spreadsheet form is written by TXWISS, the other forms by the labelled output of run
// control. Positions are 1-based, so element (i, j) has index (j - 1) * ADIM[0] + i. ERRMES
// carries errors, while DONE 0 can also mean a stop without an error message, so a caller has to
// test both.
void TXWISS(int32_t IUNIT, std::span<const int32_t> IA, int64_t START, int64_t N,
            int64_t STEP, int32_t LINEW, char SEPCH, int32_t& DONE,
            std::string& ERRMES) {
  static const char* me = "TXWISS";
  DONE = 0;
  // An int32 takes at most 11 characters, as in -2147483648, and its separator makes 12; the 1
  // taken off is the blank that opens the record. LINEW 80 gives 79 / 12 = 6 values a record, and
  // LINEW 12 gives 0 and is refused.
  const int64_t p = (int64_t{LINEW} - 1) / 12;
  if (p < 1) {
    WQTO1("\\n \\%\\% The line width %i leaves no room for one value of a spreadsheet row.",
          " ", LINEW, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    ERRMES = "E-Line width too small";
    return PERETM(me, ERRMES);
  }
  if (N > 0) {
    // The step is constant, so if both ends lie inside the array the elements between them do too,
    // also for a negative STEP. With N <= 0 the test is skipped, no record is written and DONE
    // still becomes 1.
    int64_t last = START + (N - 1) * STEP;
    if (START < 1 || last < 1 || START > static_cast<int64_t>(IA.size()) ||
        last > static_cast<int64_t>(IA.size())) {
      ERRMES = "E-Slice outside array";
      return internal_error(me, ERRMES);
    }
  }
  std::string line;
  for (int64_t k = 0; k < N; k += p) {
    line = " ";
    for (int64_t j = k; j < std::min(N, k + p); ++j) {
      line += lpad(std::to_string(IA[static_cast<size_t>(START + j * STEP - 1)]), 10);
      line.push_back(SEPCH);
    }
    int32_t st = 0;
    write_record(IUNIT, line, st);
    if (st != 0) {
      WQTO1("\\n Error writing integer data to text file in %s", "spreadsheet form.", 0,
            ERRMES);
      if (failed(ERRMES)) PERET(me);
      return;
    }
  }
  DONE = 1;
}

void RWI2TX(I2Args& a, std::string& ERRMES) {
  static const char* me = "RWI2TX";
  a.DONE = 1;
  if (a.ACTTP != 'r' && a.ACTTP != 'w') {
    ERRMES = "E-Unexpected ACTTP";
    return internal_error(me, ERRMES);
  }
  const bool write = a.ACTTP == 'w';
  for (int k = 0; k < 2; ++k)
    if (a.ASTART[k] < 1) {
      ERRMES = "E-Start pos error";
      return internal_error(me, ERRMES);
    }
  for (int k = 0; k < 2; ++k)
    if (a.SZ[k] < 0 || a.ADIM[k] < int64_t{a.SZ[k]} + a.ASTART[k] - 1) {
      ERRMES = "E-End pos error";
      return PERETM(me, ERRMES);
    }
  if (int64_t{a.ADIM[0]} * a.ADIM[1] > static_cast<int64_t>(a.IARRAY.size())) {
    ERRMES = "E-Unexpected ADIM";
    return internal_error(me, ERRMES);
  }
  // Only a write tests DFTOPT here, because a read replaces it with the value from the header
  // step; R2IATX tests that value.
  if (write && a.DFTOPT != "row" && a.DFTOPT != "col" && a.DFTOPT != "sso") {
    ERRMES = "E-Unexpected DFTOPT";
    return internal_error(me, ERRMES);
  }
  if (write && a.DFTOPT == "sso" && a.IUNIT == 0) {
    ERRMES = "E-Spreadsheet to terminal not allowed";
    return internal_error(me, ERRMES);
  }
  const bool labels = a.NDIM > 0 && a.NOLAB == 0;
  int32_t showas = 0;
  if (write)
    for (int k = 0; k < a.NDIM && k < 2; ++k)
      if (a.SZ[k] == 1) showas = 1;
  const char sep = (write && a.DFTOPT == "sso" && a.SEPCH == ',') ? ':' : ',';

  HmdStep h;
  h.ACTTP = a.ACTTP;
  h.IUNIT = a.IUNIT;
  h.RQDTP = 'i';
  h.KNOWSZ = 1;
  h.KEEP1 = 0;
  h.DFTOPT = a.DFTOPT;
  h.SEPCH = a.SEPCH;
  h.SOLFLG = 0;
  h.showas = showas;
  h.declared = {a.SZ[0], a.SZ[1], 1, 1, 1, 1, 1};
  h.labelled = a.SETINF;
  h.hdr = a.hdr;
  TXPHMD(h, ERRMES);
  if (failed(ERRMES)) return PERET(me);
  if (!write) a.DFTOPT = h.DFTOPT;
  // The header step can stop without setting ERRMES; the caller then sees only DONE 0.
  if (!h.DONE) {
    a.DONE = 0;
    return;
  }
  if (!write && h.terminal) {
    TXORTR(h.nshown, a.DFTOPT, ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
  const int32_t A1 = a.ADIM[0];
  // Index of the slice's first element: ADIM[0] = 10 with ASTART {3, 2} gives 10 + 3 = 13. From
  // there a step of 1 goes down a column and a step of A1 goes along a row.
  const int64_t first = int64_t{a.ASTART[1] - 1} * A1 + a.ASTART[0];
  const std::span<const int32_t> arr(a.IARRAY.data(), a.IARRAY.size());
  if (write) {
    // The row writer takes the values from a vector of its own.
    std::vector<int32_t> work;
    // Spreadsheet form reads the caller's array directly, so the copy is made only for the
    // labelled rows.
    if (a.DFTOPT != "sso") work.assign(a.IARRAY.begin(), a.IARRAY.end());
    // One labelled row of the array through the labelled output of run
    // control.
    auto row = [&](int64_t start, int64_t n, int64_t step, const RowLabels& lab) {
      WQOAIE('u', a.IUNIT, i32(static_cast<int64_t>(work.size())), work, i32(start), i32(n), i32(step), lab.LABELS,
             lab.USENAMES, lab.FORCE, std::string(1, lab.DIMTAG), lab.CAPTION, lab.OTHERSET, lab.OTHERELEM, lab.SETNO,
             a.sets.STELST, a.sets.elad(), a.sets.stel(), ERRMES);
    };
    const int32_t S1 = a.SZ[0], S2 = a.SZ[1];
    if (a.DFTOPT == "sso") {
      int32_t done = 0;
      if (S1 == 1) {
        TXWISS(a.IUNIT, arr, first, S2, A1, a.LINEW, a.SEPCH, done, ERRMES);
      } else if (S2 == 1) {
        TXWISS(a.IUNIT, arr, first, S1, 1, a.LINEW, a.SEPCH, done, ERRMES);
      } else {
        // Starting at 1 makes a slice without rows count as written. The loop ends at the first
        // row that TXWISS could not complete.
        done = 1;
        for (int32_t i = 1; i <= S1 && done; ++i) {
          TXWISS(a.IUNIT, arr, first + i - 1, S2, A1, a.LINEW, a.SEPCH, done, ERRMES);
          if (failed(ERRMES)) break;
        }
      }
      if (failed(ERRMES)) return PERET(me);
      if (!done) {
        a.DONE = 0;
        return;
      }
    } else {
      RowLabels rl;
      rl.LABELS = labels;
      rl.USENAMES = a.SETINF;
      rl.FORCE = 1;
      if (S1 == 1) {
        // A slice of one element comes through this branch and gets no set for its labels.
        rl.SETNO = S2 >= 2 ? a.SETNO[1] : 0;
        row(first, S2, A1, rl);
      } else if (S2 == 1) {
        rl.SETNO = a.SETNO[0];
        // A slice with a zero extent and no extent of 1 writes no values and is still a success.
        row(first, S1, 1, rl);
      } else if (S1 > 0 && S2 > 0) {
        Dim7 pos{a.ASTART[0], a.ASTART[1], 0, 0, 0, 0, 0};
        Dim7 setno{a.SETNO[0], a.SETNO[1], 0, 0, 0, 0, 0};
        Dim7 shown{S1, S2, 1, 1, 1, 1, 1};
        TXSMHD(a.IUNIT, std::max(a.NDIM, 2), a.SETINF, a.CNAME, sep, setno, pos, {1, 2},
               shown, a.sets, ERRMES);
        if (failed(ERRMES)) return PERET(me);
        const bool col = a.DFTOPT == "col";
        const int32_t nrow = col ? S2 : S1;
        for (int32_t r = 1; r <= nrow; ++r) {
          // Only the first line of the matrix sets FORCE; the single-row and single-column cases
          // above keep it at 1.
          rl.FORCE = r == 1;
          rl.DIMTAG = col ? '2' : '1';
          rl.CAPTION = col ? "1" : "2";
          rl.OTHERSET = col ? a.SETNO[1] : a.SETNO[0];
          // The element number counts in the whole dimension, not within the slice: ASTART 5 and r
          // 2 give 6.
          rl.OTHERELEM = (col ? a.ASTART[1] : a.ASTART[0]) + r - 1;
          rl.SETNO = col ? a.SETNO[0] : a.SETNO[1];
          // For "col" each output line is one array column, so starts lie A1 apart and values 1
          // apart; for "row" the two distances change places.
          if (col)
            row(first + int64_t{r - 1} * A1, S1, 1, rl);
          else
            row(first + r - 1, S2, A1, rl);
          if (failed(ERRMES)) break;
        }
      }
      if (failed(ERRMES)) return PERET(me);
    }
  } else {
    R2IATX(a.IUNIT, a.ADIM, a.IARRAY, a.ASTART, a.SZ, h.nshown, h.shown[0], h.shown[1],
           a.DFTOPT, a.DONE, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    // An incomplete read returns before the report, so RPRWHS is called only after a finished
    // transfer.
    if (!a.DONE) return;
  }
  if (!h.terminal && a.REPRT) {
    RPRWHS(write ? "w" : "r", "i", h.nshown, h.shown.data(), 0, "    ", 0, ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
}

void R2IATX(int32_t IUNIT, const std::array<int32_t, 2>& ADIM, std::span<int32_t> IARRAY,
            const std::array<int32_t, 2>& ASTART, const std::array<int32_t, 2>& SZ,
            int32_t nshown, int32_t FLSZ1, int32_t FLSZ2, const std::string& DFTOPT,
            int32_t& DONE, std::string& ERRMES) {
  static const char* me = "R2IATX";
  DONE = 0;
  if (DFTOPT != "row" && DFTOPT != "col" && DFTOPT != "sso") {
    ERRMES = "E-Unexpected DFTOPT";
    return internal_error(me, ERRMES);
  }
  for (int k = 0; k < 2; ++k)
    if (ASTART[k] < 1 || SZ[k] < 0 || ADIM[k] < int64_t{SZ[k]} + ASTART[k] - 1) {
      ERRMES = "E-Not enough room in array";
      return internal_error(me, ERRMES);
    }
  if (int64_t{ADIM[0]} * ADIM[1] > static_cast<int64_t>(IARRAY.size())) {
    ERRMES = "E-Not enough room in array";
    return internal_error(me, ERRMES);
  }
  const bool terminal = IUNIT == 0;
  const int32_t A1 = ADIM[0], S1 = SZ[0], S2 = SZ[1];
  const int64_t first = int64_t{ASTART[1] - 1} * A1 + ASTART[0];
  const bool ss = DFTOPT == "sso";
  // The line reader fills a vector of its own, copied back on every return.
  std::vector<int32_t> work(IARRAY.begin(), IARRAY.end());
  // The destructor copies the values back on each return from here on, failures included, so
  // values read before an error reach the caller's array. It must be declared after work, which
  // then outlives it. The returns above leave the array untouched.
  struct CopyBack {
    std::vector<int32_t>& from;
    std::span<int32_t> to;
    ~CopyBack() { std::copy(from.begin(), from.end(), to.begin()); }
  } copy_back{work, IARRAY};
  // One line-reader call or one free-format read.
  auto lr = [&](int64_t start, int64_t n, int64_t stride) {
    WQINI2(IUNIT, "wq", i32(static_cast<int64_t>(work.size())), work, i32(start), i32(n), i32(stride), DONE, ERRMES);
    if (failed(ERRMES) || DONE != 1) text_read_failure(IUNIT, 0, ERRMES);
    if (failed(ERRMES)) return false;
    bool ok = DONE == 1;
    DONE = 0;
    return ok;
  };
  auto fr = [&](int64_t start, int64_t n, int64_t stride) {
    int32_t st = free_read_ints(IUNIT, std::span<int32_t>(work), start, n, stride);
    if (st != 0) text_read_failure(IUNIT, st, ERRMES);
    return st == 0;
  };
  bool ok = true;
  // An empty slice succeeds without reading a record or prompting.
  if (int64_t{S1} * S2 == 0) {
    DONE = 1;
    return;
  }
  // Reading line by line needs a true matrix. At the terminal the requested sizes decide; on a
  // file the header must also show two dimensions with the same sizes. Single rows and columns go
  // to the branches below.
  const bool full = terminal ? (S1 >= 2 && S2 >= 2)
                             : (nshown == 2 && FLSZ1 == S1 && FLSZ2 == S2 && S1 != 1 &&
                                S2 != 1);
  if (full) {
    if (DFTOPT == "col") {
      for (int32_t j = 1; j <= S2 && ok; ++j) {
        if (terminal) {
          WQTO2("\\n Please input the %i entries in", " column %i of this matrix.", " ", " ",
                S1, j, ERRMES);
          if (failed(ERRMES)) return PERET(me);
        }
        ok = lr(first + int64_t{j - 1} * A1, S1, 1);
      }
    } else {
      for (int32_t i = 1; i <= S1 && ok; ++i) {
        if (terminal) {
          WQTO2("\\n Please input the %i entries in", " row %i of this matrix.", " ", " ", S2,
                i, ERRMES);
          if (failed(ERRMES)) return PERET(me);
        }
        // Free-format reading is for spreadsheet rows on a file; terminal input goes through the
        // line reader whatever DFTOPT is.
        ok = (ss && !terminal) ? fr(first + i - 1, S2, A1) : lr(first + i - 1, S2, A1);
      }
    }
  } else if (terminal) {
    WQTO1("\\n Please input the %i integers. ", " ", static_cast<int32_t>(int64_t{S1} * S2),
          ERRMES);
    if (failed(ERRMES)) return PERET(me);
    // One extent is 1 here, so a single prompt and a single call fetch all the values, along the
    // row or down the column.
    ok = S1 < 2 ? lr(first, S2, A1) : lr(first, S1, 1);
  } else if (nshown <= 1) {
    if (FLSZ2 != 1) {
      ERRMES = "E-Unexpected FLSZ2";
      return internal_error(me, ERRMES);
    }
    // A one-dimensional list of n values fits a column or a row. SZ {5, 1} with n 5 uses stride 1;
    // SZ {1, 5} with n 5 uses stride A1. A length that matches neither extent is an internal
    // error.
    const int32_t n = FLSZ1;
    int64_t stride = 1;
    if (S1 != n) {
      if (S2 != n) {
        ERRMES = "E-FLSZ1 problem";
        return internal_error(me, ERRMES);
      }
      stride = A1;
    }
    ok = ss ? fr(first, n, stride) : lr(first, n, stride);
  } else if (S1 == 1) {
    // The file shows two dimensions but the slice is one row. Column order takes all S2 values in
    // one call, other orders take one value a call; the single-column branch below mirrors this.
    if (DFTOPT == "col") {
      ok = lr(first, S2, A1);
    } else {
      for (int32_t j = 1; j <= S2 && ok; ++j)
        ok = ss ? fr(first + int64_t{j - 1} * A1, 1, 1) : lr(first + int64_t{j - 1} * A1, 1, 1);
    }
  } else {  // S2 == 1
    if (DFTOPT == "col") {
      for (int32_t i = 1; i <= S1 && ok; ++i) ok = lr(first + i - 1, 1, 1);
    } else {
      ok = ss ? fr(first, S1, 1) : lr(first, S1, 1);
    }
  }
  if (failed(ERRMES)) return PERET(me);
  // Without an error message a read that stopped early shows up only here, as DONE 0.
  DONE = ok ? 1 : 0;
}

}  // namespace novek
