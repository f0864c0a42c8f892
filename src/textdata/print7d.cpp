// Arrays of up to seven dimensions printed as labelled 2-D submatrices.
#include <algorithm>

#include "textdata/printing.h"
#include "textdata/tdutil.h"
#include "runctl/arglist.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"

namespace novek {

// Cuts an array of up to seven dimensions into 2-D submatrices and has WR2DMT print them one by
// one. Dimensions with N of 2 or more vary: the first gives the rows, the second the columns, and
// the rest are looped over. Each pass locates the submatrix, in place or gathered into the
// workspace, fills the heading lines and sets the page-break mode and first positions in ps.
// Heading counts and page mode are put back afterwards, while totals and first keep their new
// values.
void WR7DMT(const Print7& p, PrintState& ps, std::string& ERRMES) {
  static const char* me = "WR7DMT";
  const int32_t NH0 = ps.header.count, NF0 = ps.footer.count, NT0 = ps.table.count;
  auto restore = [&]() {
    ps.header.count = NH0;
    ps.footer.count = NF0;
    ps.table.count = NT0;
  };
  if (p.DTYPE != 'r' && p.DTYPE != 'i') {
    ERRMES = "E-Unexpected DTYPE";
    return internal_error(me, ERRMES);
  }
  int64_t total = 1;
  for (int k = 0; k < 7; ++k) {
    // The section must lie inside the declared array: with D=5 and S=3, N=3 ends at 5 and passes,
    // while N=4 ends at 6 and fails. N=0 passes here and is dealt with below.
    if (p.D[k] < 1 || p.N[k] < 0 || p.S[k] < 1 || int64_t{p.S[k]} + p.N[k] - 1 > p.D[k]) {
      ERRMES = "E-Check failure on inputs";
      return PERETM(me, ERRMES);
    }
    total *= p.D[k];
  }
  if ((p.DTYPE == 'r' && static_cast<int64_t>(p.RA.size()) < total) ||
      (p.DTYPE == 'i' && static_cast<int64_t>(p.IA.size()) < total)) {
    ERRMES = "E-Check failure on inputs";
    return PERETM(me, ERRMES);
  }
  // This has to come before the roles are worked out, since the test N >= 2 would treat an empty
  // dimension like one of size 1. No heading line is reserved yet, so nothing needs restoring.
  for (int k = 0; k < 7; ++k)
    if (p.N[k] == 0) {
      WQTOG('u', ps.unit, "\\n\\n %s%s\\n", "\\x", "\\x",
            "This array has a zero dimension and hence", " contains no data.", " ", 0, 0, 0,
            0, ERRMES);
      if (failed(ERRMES)) PERET(me);
      return;
    }
  // Dimension roles: the varying dimensions in order.
  int32_t vary[7];
  int32_t nvary = 0;
  for (int k = 0; k < 7; ++k)
    if (p.N[k] >= 2) vary[nvary++] = k;
  const int32_t rdim = nvary >= 1 ? vary[0] : -1;
  const int32_t cdim = nvary >= 2 ? vary[1] : -1;
  int32_t M = p.M;
  // Without a given M, positions are shown up to the last dimension that varies or starts past 1:
  // N={4,1,3,1,1,1,1} with S all 1 gives M=3. A single element at position 1 throughout gives 0
  // and no heading.
  if (M <= 0) {
    M = 0;
    for (int k = 0; k < 7; ++k)
      if (p.N[k] > 1 || p.S[k] > 1) M = k + 1;
  }
  M = std::min(M, 7);
  // The label of the element at positions pos of the array's sets, with
  // commas between its items.
  auto element_label = [&](const Dim7& pos, std::string& label, int32_t& llen) {
    label.assign(80, ' ');
    WQSES2(M, ",", std::vector<int32_t>(p.setno.begin(), p.setno.end()), std::vector<int32_t>(pos.begin(), pos.end()),
           p.sets.stnm(), p.sets.STELST, p.sets.elad(), p.sets.stel(), label, llen, ERRMES);
    if (llen >= 0 && static_cast<size_t>(llen) <= label.size()) label.resize(static_cast<size_t>(llen));
  };
  std::string full;
  if (p.uselabels && M > 0) {  // only headings use the full label
    Dim7 zero{0, 0, 0, 0, 0, 0, 0};
    int32_t len = 0;
    element_label(zero, full, len);
    if (failed(ERRMES)) {
      restore();
      return PERET(me);
    }
  }
  const int32_t nhead = p.uselabels ? 2 : 1;
  if (M > 0) {
    if (ps.table.linelen < 70) {
      ERRMES = "E-Matrix headers too short";
      ps.msgbuf = ERRMES;
      return PERETM(me, ERRMES);
    }
    if (ps.table.count + nhead > static_cast<int32_t>(ps.table.lines.size())) {
      ERRMES = "E-Too many matrix headers already defined";
      ps.msgbuf = ERRMES;
      return PERETM(me, ERRMES);
    }
    // The reserved lines are the last ones in use, and each submatrix overwrites them. From here
    // on an early return must call restore() first, or the block would grow with each array
    // printed.
    ps.table.count += nhead;
  }
  // Rows and columns of each printed table.
  bool one_row = nvary == 1 && p.orient;
  const int32_t nrows = one_row ? 1 : (rdim >= 0 ? p.N[rdim] : 1);
  const int32_t ncols = one_row ? p.N[rdim] : (cdim >= 0 ? p.N[cdim] : 1);
  if (one_row && rdim < 0) {
    ERRMES = "E-MDO(1) error";
    restore();
    return internal_error(me, ERRMES);
  }
  const int64_t cells = int64_t{nrows} * ncols;
  // Without a workspace WR2DMT gets a span straight into the caller's data. That needs a whole
  // array, where the cells of one submatrix lie next to each other.
  if (!p.usewk) {
    for (int k = 0; k < 7; ++k)
      if (p.N[k] != p.D[k] || p.S[k] != 1) {
        ERRMES = "E-USEWK problem";
        restore();
        return internal_error(me, ERRMES);
      }
  } else {
    const bool real = p.DTYPE == 'r';
    // INCPAR gets the smaller of the stated capacity and the real span length, so an overstated
    // rcap or icap does not hide a short workspace.
    const int64_t cap = real ? std::min<int64_t>(p.rcap, static_cast<int64_t>(p.RWK.size()))
                             : std::min<int64_t>(p.icap, static_cast<int64_t>(p.IWK.size()));
    INCPAR(cells, cap, real ? p.rcapnm : p.icapnm, ERRMES);
    if (failed(ERRMES)) {
      restore();
      return PERET(me);
    }
  }
  int64_t stride[7];
  stride[0] = 1;
  for (int k = 1; k < 7; ++k) stride[k] = stride[k - 1] * p.D[k - 1];
  // Looped dimensions: the third varying one changes fastest.
  Dim7 cur = p.S;
  auto shown_pos = [&](int k, int32_t v) {
    return (p.uselabels && p.dispos[k] != 0) ? p.dispos[k] : v;
  };
  bool first_sub = true;
  int64_t nsub = 1;
  for (int i = 2; i < nvary; ++i) nsub *= p.N[vary[i]];
  for (int64_t sub = 0; sub < nsub; ++sub) {
    const bool last_sub = sub == nsub - 1;
    int64_t base = 0;
    for (int k = 0; k < 7; ++k) base += int64_t{cur[k] - 1} * stride[k];
    // The values of the submatrix.
    std::span<const float> rv;
    std::span<const int32_t> iv;
    const int64_t rstride = rdim >= 0 ? stride[rdim] : 1;
    const int64_t cstride = cdim >= 0 ? stride[cdim] : 1;
    if (p.usewk) {
      for (int32_t j = 0; j < (cdim >= 0 ? p.N[cdim] : 1); ++j)
        for (int32_t i = 0; i < (rdim >= 0 ? p.N[rdim] : 1); ++i) {
          // The section is packed without gaps, row index fastest. With D={5,4}, S={2,3} and
          // N={2,2} in the first two dimensions, base is 1 + 2*5 = 11, and offsets 11, 12, 16 and
          // 17 go to 0, 1, 2 and 3.
          const size_t to = static_cast<size_t>(i + int64_t{j} * (rdim >= 0 ? p.N[rdim] : 1));
          const size_t from = static_cast<size_t>(base + i * rstride + j * cstride);
          if (p.DTYPE == 'r')
            p.RWK[to] = p.RA[from];
          else
            p.IWK[to] = p.IA[from];
        }
      rv = std::span<const float>(p.RWK.data(), p.DTYPE == 'r' ? static_cast<size_t>(cells) : 0);
      iv = std::span<const int32_t>(p.IWK.data(),
                                    p.DTYPE == 'i' ? static_cast<size_t>(cells) : 0);
    } else {
      if (p.DTYPE == 'r')
        rv = p.RA.subspan(static_cast<size_t>(base), static_cast<size_t>(cells));
      else
        iv = p.IA.subspan(static_cast<size_t>(base), static_cast<size_t>(cells));
    }
    // Heading lines.
    if (M > 0) {
      std::string pos;
      for (int k = 0; k < M; ++k) {
        // Row and column dimensions show a range, the others one position. Without display
        // positions, S={1,1,3}, N={4,5,2} and M=3 give "1-4, 1-5, 3)", then "1-4, 1-5, 4)".
        if (k == rdim || k == cdim) {
          int32_t a = shown_pos(k, p.S[k]);
          pos += std::to_string(a) + "-" + std::to_string(int64_t{a} + p.N[k] - 1);
        } else if (p.N[k] >= 2) {
          pos += std::to_string(shown_pos(k, cur[k]));
        } else {
          pos += std::to_string(shown_pos(k, p.S[k]));
        }
        pos += k + 1 < M ? ", " : ")";
      }
      auto& L = ps.table.lines;
      const size_t at = static_cast<size_t>(ps.table.count - nhead);
      const size_t len = static_cast<size_t>(ps.table.linelen);
      if (!p.uselabels) {
        L[at] = pad("Next submatrix contains numbers from (" + pos, len);
      } else {
        Dim7 idx{0, 0, 0, 0, 0, 0, 0};
        for (int k = 0; k < 7; ++k)
          idx[k] = (p.N[k] >= 2 && k != rdim && k != cdim) ? cur[k] : p.dispos[k];
        std::string lab;
        int32_t llen = 0;
        element_label(idx, lab, llen);
        if (failed(ERRMES)) {
          restore();
          return PERET(me);
        }
        L[at] = pad(" Next submatrix contains numbers from " + rtrim(p.name) + lab +
                        " part, which are",
                    len);
        L[at + 1] = pad("  positions (" + pos + " of " + rtrim(p.name) + full + ".", len);
      }
    }
    // Page-break mode of this table.
    const int32_t mode = ps.page[3];
    int32_t tmode = 0;
    // Mode 1 goes to the first submatrix, 2 to the last and 3 to both; those between get 0. A lone
    // submatrix is first and last, so it takes the mode unchanged.
    if (first_sub && last_sub)
      tmode = mode;
    else if (first_sub)
      tmode = (mode == 1 || mode == 3) ? 1 : 0;
    else if (last_sub)
      tmode = (mode == 2 || mode == 3) ? 2 : 0;
    ps.page[3] = tmode;
    Table2D t;
    t.DTYPE = p.DTYPE;
    t.RA = rv;
    t.IA = iv;
    t.D1 = t.N1 = nrows;
    t.D2 = t.N2 = ncols;
    t.sets = p.sets;
    const int32_t rk = one_row ? -1 : rdim, ck = one_row ? rdim : cdim;
    ps.totals[1] = rk >= 0 ? p.S[rk] : 1;
    ps.totals[2] = ck >= 0 ? p.S[ck] : 1;
    if (p.uselabels) {
      t.uselabels = 1;
      t.rowset = rk >= 0 ? p.setno[rk] : 0;
      t.colset = ck >= 0 ? p.setno[ck] : 0;
      t.rowdisp = rk >= 0 ? p.dispos[rk] : 0;
      t.coldisp = ck >= 0 ? p.dispos[ck] : 0;
    }
    WR2DMT(t, ps, ERRMES);
    // The next pass reads the mode from this field again, so it is put back at once, even after a
    // failure.
    ps.page[3] = mode;
    // A failure may come back in msgbuf alone, marked by a leading E; it is copied to ERRMES so
    // that the caller sees it.
    if (failed(ERRMES) || (!ps.msgbuf.empty() && ps.msgbuf[0] == 'E')) {
      if (!failed(ERRMES)) ERRMES = ps.msgbuf;
      restore();
      return PERET(me);
    }
    ps.first = 0;
    first_sub = false;
    if (ps.answer == 'f' && ps.pause) break;
    // Next combination of the looped dimensions.
    for (int i = 2; i < nvary; ++i) {
      const int k = vary[i];
      // This counts like an odometer: with S=2 and N=3 a position runs 2, 3, 4, then returns to 2
      // and the next dimension moves on.
      if (++cur[k] < p.S[k] + p.N[k]) break;
      cur[k] = p.S[k];
    }
  }
  restore();
}

}  // namespace novek
