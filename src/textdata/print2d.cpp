// The printed 2-D table: column pages, page control, identical rows and
// totals.
#include <algorithm>
#include <vector>

#include "textdata/editform.h"
#include "textdata/printing.h"
#include "textdata/tdutil.h"
#include "runctl/answers.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

// Prints a rectangular slice of a real or integer matrix as a paged table with optional row and
// column totals. WR2DMT checks the request, works out how many columns fit and makes one pass over
// the rows for each group of columns. Before a row it calls CHKNPG, which ends and starts pages
// and writes headings, then WR2DRS builds the row heading and WR2D1R writes the line. Runs of
// identical rows are held back and either printed or replaced by one line. PrintState outlives the
// call and carries the page number, the lines used and the pause setting to the next table.
constexpr int32_t kMaxCells = 100;  // "MMNC"

// Names replace plain numbers only for a set of kind 'k' shown without displacement, since the
// shown position is then used directly as the element number.
bool names_for(int32_t uselabels, int32_t set, int32_t disp, const SetTables& sets) {
  return uselabels && set > 0 && disp == 0 && sets.kind(set) == 'k';
}

// The state of one call of the table.
struct Table {
  const Table2D& t;
  PrintState& ps;
  int32_t A = 0;        // lines available per page
  int32_t U = 0;        // lines used on the page
  int32_t m = 0;        // minimum rows kept together
  int32_t newpage = 0;  // a new page is forced
  int32_t open = 0;     // a page is open
  int32_t w = 0, a = 0, b = 0;
  char ff = '\f';
  std::string head1, head2, labels;  // column headings of the current page
  int32_t firstcol = 0, lastcol = 0;  // shown position numbers of the page
  bool started = false;                // a new page was just begun

  Table(const Table2D& tt, PrintState& p) : t(tt), ps(p) {}

  int32_t kprime() const { return ps.first ? 0 : ps.K; }

  void blank(std::string& ERRMES) { put_line(ps.unit, " ", ERRMES); }

  void substitution(int32_t r, std::vector<std::string>& texts,
                    std::vector<int32_t>& lens) const {
    // Row and column numbers are the shown ones, not array positions: totals[1] = 1, S1 = 3 and r
    // = 4 give row 2. The page number is read when the block is written, so a footer written
    // before the count goes up still has the old page's number.
    texts = {std::to_string(ps.page[2]), std::to_string(ps.totals[1] - t.S1 + r), "",
             std::to_string(firstcol), std::to_string(lastcol)};
    lens.clear();
    for (const std::string& s : texts) lens.push_back(static_cast<int32_t>(s.size()));
  }

  void write_block(const HeadingBlock& blk, int32_t from, int32_t to, int32_t r,
                   std::string& ERRMES) {
    std::vector<std::string> texts;
    std::vector<int32_t> lens;
    substitution(r, texts, lens);
    WRPARL(ps.unit, blk.lines, from, to, texts, 5, lens, ps.page[1], ERRMES);
  }

  // Page control before row r (finishing: the call after the last page).
  void CHKNPG(int32_t r, bool first_row, int32_t last_row, bool finishing,
              std::string& ERRMES) {
    static const char* me = "CHKNPG";
    ps.answer = 'c';
    started = false;
    const HeadingBlock& H = ps.header;
    HeadingBlock& F = ps.footer;
    const int32_t NT = ps.table.count;
    bool need = newpage != 0 || finishing;
    if (!need) {
      if (first_row) {
        const int32_t L = sig_len(labels) > 0 ? 1 : 0;
        // The first row must fit with its headings and some rows after it. With A 50, m 2, four
        // heading lines and no labels, U 40 gives 49 < 47 and stays on the page; U 43 gives 49 <
        // 50 and breaks.
        need = A - m + 1 < NT - kprime() + U + L + 3;
      } else if (last_row - r < A - U) {
        need = false;
      } else if (U < A - m || last_row - (A + r - U) >= m) {
        need = U >= A;
      } else {
        need = true;
      }
    }
    if (need) {
      // No footer is written unless a page is open, which keeps one from appearing ahead of the
      // first page.
      if (open && F.count > 0) {
        if (ps.unit != 0) {
          // The emptier the page, the more filler goes before the footer: A 50 with U 45 makes 7
          // calls, a full page makes 2. The terminal gets a single line instead.
          for (int32_t i = 0; i < A - U + 2; ++i) {
            WQTOG('f', ps.unit, "%t", "\\x", "\\x", " ", " ", " ", 0, 0, 0, 0, ERRMES);
            if (failed(ERRMES)) return PERET(me);
          }
        } else {
          WQTO(" ", ERRMES);
          if (failed(ERRMES)) return PERET(me);
        }
        write_block(F, 1, F.count, r, ERRMES);
        if (failed(ERRMES)) return PERET(me);
      }
      if (finishing) {
        // Marking the page as full makes a later table that continues from page[4] start on a new
        // page.
        U = A;
        return;
      }
      ++ps.page[2];
      if (ps.unit == 0 && ps.pause) {
        std::string answer(80, ' ');
        WQPAUS(answer, ERRMES);
        if (failed(ERRMES)) return PERET(me);
        const char resp = answer.empty() ? ' ' : answer[0];
        // Stopping leaves pause set. WR2DMT tests the answer and pause together before it gives up
        // the table.
        if (resp == 'f' || resp == 'F') {
          ps.answer = 'f';
          return;
        }
        if (resp == 'n' || resp == 'N') {
          // Both changes are made in the caller's state, so later tables also run without pauses
          // and without a footer.
          ps.answer = 'n';
          ps.pause = 0;
          F.count = 0;
        }
      } else if (ps.unit == 0) {
        blank(ERRMES);
      } else {
        WQTOG('f', ps.unit, "%s", "\\x", "\\x", std::string(1, ff), " ", " ", 0, 0, 0, 0,
              ERRMES);
      }
      if (failed(ERRMES)) return PERET(me);
      open = 1;
      newpage = 0;
      started = true;
      U = 0;
      if (H.count > 0) {
        write_block(H, 1, H.count, r, ERRMES);
        if (failed(ERRMES)) return PERET(me);
        U = H.count;
      }
    }
    // Headings are written on each new page and before the first row of each column group, even
    // when that group continues on a page already in use.
    if (!need && !first_row) return;
    const int32_t kp = kprime();
    if (kp < NT) {
      blank(ERRMES);
      if (!failed(ERRMES)) write_block(ps.table, kp + 1, NT, r, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      U += NT - kp + 1;
      // From now on kprime returns K, also in later calls that use the same PrintState. A table
      // without heading lines leaves the flag alone.
      ps.first = 0;
    }
    blank(ERRMES);
    if (!failed(ERRMES)) put_line(ps.unit, head1, ERRMES);
    if (!failed(ERRMES)) put_line(ps.unit, head2, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    U += 3;
    if (sig_len(labels) > 0) {
      put_line(ps.unit, labels, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      U += 1;
    }
  }
};

}  // namespace

// Builds the 17-character row heading that WR2D1R puts before the values. WR2DMT's page width sum
// and column headings rely on the same 17.
void WR2DRS(std::string& field, int32_t n, int32_t rowset, int32_t rowdisp,
            int32_t uselabels, const SetTables& sets, std::string& ERRMES) {
  static const char* me = "WR2DRS";
  if (n < 1) {
    ERRMES = "E-ROWINT problem";
    return internal_error(me, ERRMES);
  }
  if (names_for(uselabels, rowset, rowdisp, sets)) {
    std::string d = std::to_string(n);
    std::string t = " " + (n < 1000 ? lpad(d, 3) : d) + " ";
    // The name gets what the number leaves: row 7 takes 5 characters with its blanks and leaves
    // 12, row 1234 takes 6 and leaves 11.
    std::string name(static_cast<size_t>(std::max<int>(17 - static_cast<int>(t.size()), 3)),
                     ' ');
    WQPTCS('l', sets.element(rowset, n), name, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    field = pad(t + name, 17);
    return;
  }
  std::string d = std::to_string(n);
  // Rows from 100000 on do not fit in five digits and show as asterisks, so the columns stay in
  // line.
  if (d.size() > 5) d = "*****";
  field = pad("     " + lpad(d, 5), 17);
}

void WR2D1R(char DTYPE, int32_t unit, int32_t decimals, int32_t w, const std::string& heading,
            std::span<const float> rvals, std::span<const int64_t> ivals, int32_t n,
            std::string& ERRMES) {
  static const char* me = "WR2D1R";
  if (w + 1 >= 41) {
    ERRMES = "E-VALWID problem";
    return internal_error(me, ERRMES);
  }
  if (DTYPE != 'r' && DTYPE != 'i') {
    ERRMES = "E-Unexpected DTYPE";
    return internal_error(me, ERRMES);
  }
  std::string line = pad(heading, 17);
  line.reserve(200);
  for (int32_t k = 0; k < n; ++k) {
    std::string cell;
    if (DTYPE == 'r') {
      const float x = rvals[static_cast<size_t>(k)];
      cell = fmt_cell(x, w, decimals) + " ";
      // An exact zero is marked with an asterisk, which tells it from a small value that merely
      // rounds to zero. With decimals the last digit is replaced, so 0.00 becomes 0.0*; without
      // decimals the blank after the field is used. The character is tested first, so a change in
      // fmt_cell's layout gives an error instead of a damaged cell.
      if (x == 0.0f) {
        if (decimals >= 1) {
          if (cell[static_cast<size_t>(w - 1)] != '0') {
            ERRMES = "E-Expect 0";
            return internal_error(me, ERRMES);
          }
          cell[static_cast<size_t>(w - 1)] = '*';
        } else {
          if (cell[static_cast<size_t>(w)] != ' ') {
            ERRMES = "E-Expect blank";
            return internal_error(me, ERRMES);
          }
          cell[static_cast<size_t>(w)] = '*';
        }
      }
    } else {
      std::string d = std::to_string(ivals[static_cast<size_t>(k)]);
      // A number too wide is shown as w asterisks, never cut. With w 11 every int32 fits, but a
      // 64-bit total such as 123456789012 does not.
      if (d.size() > static_cast<size_t>(w)) d = std::string(static_cast<size_t>(w), '*');
      cell = lpad(d, static_cast<size_t>(w)) + " ";
    }
    line += cell;
  }
  if (line.size() > 200) {
    ERRMES = "E-TMPLIN too short";
    return internal_error(me, ERRMES);
  }
  put_line(unit, line, ERRMES);
  if (failed(ERRMES)) PERET(me);
}

void WR2DMT(const Table2D& t, PrintState& ps, std::string& ERRMES) {
  static const char* me = "WR2DMT";
  if (t.D1 < 1 || t.D2 < 1) {
    ERRMES = "E - Array dimensions non positive";
    return PERETM(me, ERRMES);
  }
  if (t.N1 < 0 || t.N2 < 0) {
    ERRMES = "E - Sub array dimensions non positive";
    return PERETM(me, ERRMES);
  }
  if (t.S1 < 1 || t.S2 < 1) {
    ERRMES = "E - Start positions non positive";
    return PERETM(me, ERRMES);
  }
  // Taken in 64 bits so that a large start plus a large extent cannot wrap past the test.
  if (int64_t{t.S1} + t.N1 - 1 > t.D1 || int64_t{t.S2} + t.N2 - 1 > t.D2) {
    ERRMES = "E - End positions outside array bounds";
    return PERETM(me, ERRMES);
  }
  if (t.DTYPE != 'r' && t.DTYPE != 'i') {
    ERRMES = "E-Unexpected DTYPE";
    return internal_error(me, ERRMES);
  }
  const int64_t need = int64_t{t.D1} * t.D2;
  if ((t.DTYPE == 'r' && static_cast<int64_t>(t.RA.size()) < need) ||
      (t.DTYPE == 'i' && static_cast<int64_t>(t.IA.size()) < need)) {
    ERRMES = "E-Array smaller than its dimensions";
    return internal_error(me, ERRMES);
  }
  // Returns before the state is normalised, so an empty table leaves the page records as they
  // were.
  if (t.N1 == 0 || t.N2 == 0) {
    WQTOG('u', ps.unit, "\\n\\n %s%s\\n", "\\x", "\\x",
          "This array has a zero dimension and hence", " contains no data.", " ", 0, 0, 0, 0,
          ERRMES);
    if (failed(ERRMES)) PERET(me);
    return;
  }
  // Normalised records.
  auto& pg = ps.page;
  pg[0] = std::max(pg[0], 15);
  pg[1] = std::max(pg[1], 40);
  pg[2] = std::max(pg[2], 0);
  if (pg[3] < 0 || pg[3] > 3) pg[3] = 0;
  pg[4] = std::clamp(pg[4], 0, pg[0]);
  pg[5] = std::max(pg[5], 2);
  const int32_t caller_code = ps.totals[0];
  int32_t code = (caller_code >= 1 && caller_code <= 5) ? caller_code : 1;
  // A total over a single row or column would repeat the value itself, so it is dropped. Code 1
  // becomes 5 for one row and 4 for one column; a 1 by 1 slice goes from 1 to 5 to 2 and has no
  // totals. Code 3 stays as it is.
  if (t.N1 == 1) {
    if (code == 1) code = 5;
    if (code == 4) code = 2;
  }
  if (t.N2 == 1) {
    if (code == 1) code = 4;
    if (code == 5) code = 2;
  }
  ps.totals[1] = std::max(ps.totals[1], 1);
  ps.totals[2] = std::max(ps.totals[2], 1);
  ps.totals[3] = 1;
  auto& nf = ps.numfmt;
  nf[0] = std::max(nf[0], 3);
  nf[1] = std::max(nf[1], 0);
  if (nf[2] != 1 && nf[2] != 2) nf[2] = 1;
  // Number of identical rows from which they are replaced by one line. A negative value means 2,
  // and 0 prints every row.
  if (nf[3] < 0) nf[3] = 2;
  if (nf[4] != 0 && nf[4] != 1) nf[4] = 1;
  const int32_t dec = nf[1], threshold = nf[3];

  Table T(t, ps);
  T.newpage = (pg[3] == 1 || pg[3] == 3) ? 1 : 0;
  // Without a forced new page the table continues on the page the last call left open, with
  // page[4] lines already used.
  T.open = T.newpage ? 0 : 1;
  T.U = T.newpage ? 0 : pg[4];
  T.m = pg[5];
  T.A = pg[0] - ps.footer.count - ps.header.count - 2;
  if (T.m + ps.table.count > T.A) {
    ERRMES = "E-Page length too small";
    ps.msgbuf = ERRMES;
    return PERETM(me, ERRMES);
  }
  int32_t ffc = 12;
  WQBNF1("ff", ffc, ERRMES);
  if (failed(ERRMES)) return PERET(me);
  T.ff = static_cast<char>(ffc);
  // Reals keep at least six places besides the decimals, so 4 decimals give a width of 10. For
  // integers 11 holds the longest int32, sign included.
  const int32_t w = t.DTYPE == 'r' ? std::max({6, nf[0], dec + 6}) : 11;
  T.w = w;
  T.a = (w - 3) / 2;
  // The blanks on both sides of a four-character column number add up to w + 1 with it, the width
  // of a value cell: w 11 gives 4 + 4 + 4 = 12.
  T.b = w - 3 - T.a;
  int32_t P = (pg[1] - 17) / (w + 1);
  const bool rowtot = code == 1 || code == 3 || code == 5;
  const bool coltot = code == 1 || code == 3 || code == 4;
  // A row total takes up one more column, so P may reach N2 + 1 when there are row totals and N2
  // when there are none.
  P = std::min(P, (code == 2 || code == 4) ? t.N2 : t.N2 + 1);
  if (P < 1) {
    WQTO2("\\n \\%\\% The page width %i leaves no room for one column", " of %i characters.",
          " ", " ", pg[1], w + 1, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    ERRMES = "E-Page width too small";
    ps.msgbuf = ERRMES;
    return PERETM(me, ERRMES);
  }
  INCPAR(P, kMaxCells, "MMNC", ERRMES);
  if (failed(ERRMES)) return PERET(me);
  // Columns left for the last group. At 0 the columns fill their pages exactly and the row totals
  // need a page of their own.
  const int32_t R = (code == 1 || code == 5) ? t.N2 - (t.N2 / P) * P : 0;
  int32_t npages = 1;
  if (code == 1 || code == 5)
    npages = (t.N2 + 1 + P - 1) / P;
  else if (code == 2 || code == 4)
    npages = (t.N2 + P - 1) / P;

  const bool rnames = names_for(t.uselabels, t.rowset, t.rowdisp, t.sets);
  const bool cnames = names_for(t.uselabels, t.colset, t.coldisp, t.sets);
  auto rval = [&](int32_t r, int32_t c) {
    return t.RA[static_cast<size_t>(int64_t{c - 1} * t.D1 + r - 1)];
  };
  auto ival = [&](int32_t r, int32_t c) {
    return int64_t{t.IA[static_cast<size_t>(int64_t{c - 1} * t.D1 + r - 1)]};
  };
  auto rowpos = [&](int32_t r) { return ps.totals[1] - t.S1 + r; };
  auto colpos = [&](int32_t c) { return ps.totals[2] - t.S2 + c; };
  double rgrand_unused = 0;
  (void)rgrand_unused;
  float rgrand = 0.0f;  // running sum of column sums (or all values for code 3)
  int64_t igrand = 0;
  // Code 3 prints no value columns, so no column sums are formed later and the grand total has to
  // be summed from the array here.
  if (code == 3) {
    for (int32_t c = t.S2; c < t.S2 + t.N2; ++c)
      for (int32_t r = t.S1; r < t.S1 + t.N1; ++r) {
        if (t.DTYPE == 'r')
          rgrand += rval(r, c);
        else
          igrand += ival(r, c);
      }
  }
  const int32_t last_row = t.S1 + t.N1 - 1;
  std::string heading;
  std::vector<float> rcells;
  std::vector<int64_t> icells;

  for (int32_t pgi = 0; pgi < npages; ++pgi) {
    // The columns of this page.
    int32_t c0 = 0, c1 = -1;  // array columns c0..c1
    bool totals_only = code == 3;
    if (!totals_only) {
      c0 = t.S2 + pgi * P;
      c1 = std::min(c0 + P - 1, t.S2 + t.N2 - 1);
      // A start beyond the last column happens on the extra page made when R is 0.
      if (c0 > t.S2 + t.N2 - 1) totals_only = true;
    }
    const bool carries = !totals_only && rowtot && R > 0 && c1 == t.S2 + t.N2 - 1;
    const int32_t ncols = totals_only ? 0 : c1 - c0 + 1;
    T.firstcol = totals_only ? 0 : colpos(c0);
    T.lastcol = totals_only ? 0 : colpos(c1);
    // Column headings.
    const std::string A_(static_cast<size_t>(T.a), ' '), B_(static_cast<size_t>(T.b), ' ');
    if (totals_only) {
      // ROW and TOTALS both start after 17 + a characters, the same place where a carried total's
      // heading starts within its cell.
      T.head1 = std::string(static_cast<size_t>(17 + T.a), ' ') + "ROW";
      T.head2 = "  ROW" + std::string(static_cast<size_t>(12 + T.a), ' ') + "TOTALS";
      T.labels.clear();
    } else {
      T.head1 = "  COLUMN" + std::string(9, ' ');
      for (int32_t c = c0; c <= c1; ++c) {
        std::string d = std::to_string(colpos(c));
        if (d.size() > 4) d = "****";
        T.head1 += A_ + lpad(d, 4) + B_;
      }
      T.head2 = "  ROW";
      if (carries) {
        T.head1 += A_ + "ROW";
        T.head2 += std::string(12, ' ') +
                   std::string(static_cast<size_t>(ncols * (w + 1)), ' ') + A_ + "TOTALS";
      }
      T.labels.clear();
      if (cnames) {
        T.labels = pad(rnames ? " No. Name" : " No.", 17);
        for (int32_t c = c0; c <= c1; ++c) {
          std::string field(static_cast<size_t>(w + 1), ' ');
          std::string nm = rtrim(t.sets.element(t.colset, colpos(c)));
          if (static_cast<int32_t>(nm.size()) > w + 1)
            nm = nm.substr(0, static_cast<size_t>(w - 1)) + "..";
          WQPTCS('c', nm.empty() ? " " : nm, field, ERRMES);
          if (failed(ERRMES)) return PERET(me);
          T.labels += field;
        }
      }
    }
    // Rows.
    std::vector<float> rsum(static_cast<size_t>(ncols), 0.0f);
    std::vector<int64_t> isum(static_cast<size_t>(ncols), 0);
    float rtot = 0.0f, prev_rtot = 0.0f;
    int64_t itot = 0, prev_itot = 0;
    int32_t pending = 0;     // unprinted identical rows
    int32_t last_printed = 0;
    auto row_total = [&](int32_t r) {
      rtot = 0.0f;
      itot = 0;
      // Sums over all columns of the slice, not just those on this page, because the printed total
      // is that of the whole row.
      for (int32_t c = t.S2; c < t.S2 + t.N2; ++c) {
        if (t.DTYPE == 'r')
          rtot += rval(r, c);
        else
          itot += ival(r, c);
      }
    };
    auto print_row = [&](int32_t r, float rt, int64_t it) {
      WR2DRS(heading, rowpos(r), t.rowset, t.rowdisp, t.uselabels, t.sets, ERRMES);
      if (failed(ERRMES)) return;
      rcells.clear();
      icells.clear();
      for (int32_t c = c0; c <= c1 && !totals_only; ++c) {
        if (t.DTYPE == 'r')
          rcells.push_back(rval(r, c));
        else
          icells.push_back(ival(r, c));
      }
      // The total goes to both vectors, but only the one for DTYPE holds the cell values, so the
      // count below has to come from that one.
      if (carries || totals_only) {
        rcells.push_back(rt);
        icells.push_back(it);
      }
      int32_t n = static_cast<int32_t>(t.DTYPE == 'r' ? rcells.size() : icells.size());
      WR2D1R(t.DTYPE, ps.unit, dec, w, heading, rcells, icells, n, ERRMES);
      if (failed(ERRMES)) return;
      T.U += 1;
      last_printed = r;
    };
    // The pending identical rows before row r (or after the last row).
    auto flush_identical = [&](int32_t r, bool at_end) {
      if (pending == 0) return;
      if (pending < threshold) {
        // Fixed before the loop because print_row moves last_printed on with each row.
        const int32_t firstp = last_printed + 1;
        for (int32_t q = firstp; q < firstp + pending; ++q) {
          // The main loop has already done page control for the line about to be written, so the
          // first held row needs none. At the end of the table no such call came before, so each
          // row is checked.
          if (q > firstp || at_end) {
            T.CHKNPG(at_end ? last_row : r, false, last_row, false, ERRMES);
            if (failed(ERRMES)) return;
            if (ps.answer == 'f' && ps.pause) return;
          }
          // Held rows equal the last printed one, so they share its total; rtot may already belong
          // to the row after them.
          print_row(q, prev_rtot, prev_itot);
          if (failed(ERRMES)) return;
        }
      } else {
        std::string e;
        WQTOG('u', ps.unit, "%s %i %s %i.", "\\x", "\\x",
              std::string(22, ' ') + "NEXT", "ROWS ARE IDENTICAL WITH ROW", " ", pending,
              rowpos(last_printed), 0, 0, ERRMES);
        if (failed(ERRMES)) return;
        T.U += 1;
      }
      pending = 0;
    };
    for (int32_t r = t.S1; r <= last_row; ++r) {
      if (carries || totals_only) row_total(r);
      T.CHKNPG(r, r == t.S1, last_row, false, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      if (ps.answer == 'f' && ps.pause) {
        // An early stop still saves the lines used, so the next table knows where the page stands.
        pg[4] = T.U;
        ps.totals[0] = caller_code;
        return;
      }
      // The first row on a page is printed in full even if it repeats the one before. Showing the
      // first row of the slice also keeps the comparison with r - 1 inside the slice.
      bool show = T.started || r == t.S1 || threshold == 0;
      if (!show && (carries || totals_only)) {
        // Rows can agree in this page's columns and still differ on another page. Comparing the
        // totals catches many such cases, and on a page of totals alone it is the only test.
        if (t.DTYPE == 'r' ? rtot != prev_rtot : itot != prev_itot) show = true;
      }
      if (!show && !totals_only) {
        for (int32_t c = c0; c <= c1 && !show; ++c) {
          if (t.DTYPE == 'r' ? rval(r, c) != rval(r - 1, c) : ival(r, c) != ival(r - 1, c))
            show = true;
        }
      }
      if (show) {
        flush_identical(r, false);
        if (failed(ERRMES)) return PERET(me);
        if (ps.answer == 'f' && ps.pause) {
          pg[4] = T.U;
          ps.totals[0] = caller_code;
          return;
        }
        print_row(r, rtot, itot);
        if (failed(ERRMES)) return PERET(me);
      } else {
        ++pending;
      }
      // Rows that are held back count in the column sums too, so this stands outside the printing
      // branch.
      for (int32_t c = c0; c <= c1 && !totals_only; ++c) {
        const size_t k = static_cast<size_t>(c - c0);
        if (t.DTYPE == 'r')
          rsum[k] += rval(r, c);
        else
          isum[k] += ival(r, c);
      }
      prev_rtot = rtot;
      prev_itot = itot;
    }
    // Rows still held after the last one have no differing row to release them.
    flush_identical(last_row, true);
    if (failed(ERRMES)) return PERET(me);
    if (coltot) {
      // The grand total grows page by page and is complete on the last page, the one that prints
      // it. This page's sums go in first, so that a page with both columns and row totals includes
      // its own.
      if (code != 3) {
        for (int32_t k = 0; k < ncols; ++k) {
          rgrand += rsum[static_cast<size_t>(k)];
          igrand += isum[static_cast<size_t>(k)];
        }
      }
      put_line(ps.unit, totals_only ? "   MATRIX" : "   COLUMN", ERRMES);
      if (failed(ERRMES)) return PERET(me);
      rcells.assign(rsum.begin(), rsum.end());
      icells.assign(isum.begin(), isum.end());
      if (carries || totals_only) {
        rcells.push_back(rgrand);
        icells.push_back(igrand);
      }
      int32_t n = static_cast<int32_t>(rcells.size());
      WR2D1R(t.DTYPE, ps.unit, dec, w, totals_only ? "   TOTAL" : "   TOTALS", rcells, icells,
             n, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      T.U += 3;
    }
  }
  // Page controls 2 and 3 close the last page with its footer; otherwise it stays open for the
  // next table.
  if (pg[3] == 2 || pg[3] == 3) {
    T.CHKNPG(last_row, false, last_row, true, ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
  pg[4] = T.U;
  ps.totals[0] = caller_code;
}

}  // namespace novek
