/*
 * Builds the title, size and heading texts of one display and sends them with the values to the
 * Display file. KMDSP checks the settings, makes the labels, sorts the lines into page heading,
 * footer and one-time block, and then goes one of two ways. With data to show it fills a
 * PrintState and a Print7 and leaves the pages to WR7DMT; with an empty set it writes headings and
 * a notice itself through put and group. P carries the position between calls, so continuous
 * displays of one file must share it.
 */
#include "modeltables/display.h"

#include <algorithm>
#include <vector>

#include "runctl/arglist.h"
#include "runctl/arrays.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/textutil.h"
#include "textdata/printing.h"

namespace novek {

namespace {

constexpr const char* kMe = "KMDSP";
constexpr size_t kLine = 200;
// Lines the printer's three heading blocks hold: page heading, page footer
// and the block printed before the tables (which also takes the two
// submatrix heading lines).
constexpr size_t kHeadCap = 5, kFootCap = 4, kTableCap = 8;
// Two texts just fit: title, size, two texts and dashes make the 5 lines of kHeadCap, and the
// one-time block has 3 + 2 + 1 = 6 of its 8, leaving two for the submatrix headings.
constexpr size_t kMaxText = 2;

bool failed(const std::string& e) { return !e.empty() && e[0] == 'E'; }

// Pads or cuts to the length the printer is given as linelen, so a longer title loses its end.
std::string line(std::string s) {
  s.resize(kLine, ' ');
  return s;
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void internal(const char* text, std::string& ERRMES) { internal_error(kMe, text, ERRMES); }

// The label of the first NDIM arguments over SETS with the elements ELS
// (0: the set's name).
bool label(int32_t ndim, const Dim7& sets, const Dim7& els, const SetTables& T, std::string& out,
           std::string& ERRMES) {
  std::vector<int32_t> s(sets.begin(), sets.begin() + ndim), e(els.begin(), els.begin() + ndim);
  std::string text(80, ' ');
  int32_t len = 0;
  WQSESZ(ndim, s, e, T.stnm(), T.STELST, T.elad(), T.stel(), text, len, ERRMES);
  if (failed(ERRMES)) return false;
  // The clamp keeps the returned length inside the 80-character text.
  out = text.substr(0, static_cast<size_t>(std::clamp<int32_t>(len, 0, 80)));
  return true;
}

// Writes one piece to the Display file.
bool put(int32_t unit, std::string_view piece, std::string_view str, std::string& ERRMES) {
  WQTOG('f', unit, piece, "\\x", "\\x", str, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
  return !failed(ERRMES);
}

// The lines of a heading group, with the page text in place of %1.
bool group(int32_t unit, const std::vector<std::string>& lines, const std::string& page,
           int32_t width, std::string& ERRMES) {
  const std::vector<std::string> texts{line(page)};
  // The page text is padded like the other lines, so its length before padding is passed
  // separately.
  const std::vector<int32_t> lens{static_cast<int32_t>(page.size())};
  WRPARL(unit, lines, 1, static_cast<int32_t>(lines.size()), texts, 1, lens, width, ERRMES);
  return !failed(ERRMES);
}

}  // namespace

void KMDSP([[maybe_unused]] std::string_view CALLER, int32_t IUNIT, const DisplayArray& X,
           const SetTables& SETS, std::span<const std::string> TEXT, DisplayPages& P,
           const DisplayWork& W, std::string& ERRMES) {
  if (P.DSPWID < 70 || P.DSPWID > 200 || P.DSPLPG < 20)
    return internal("E-DSPWID or DSPLPG not as expected", ERRMES);
  // Written back into P, so the caller's setting changes too: 12 becomes 10 and -1 becomes 0.
  P.DSPDEC = std::clamp(P.DSPDEC, 0, 10);
  if (X.NDIM < 0 || X.NDIM > 7) return internal("E-Unexpected NDIM", ERRMES);
  const bool newpg = P.NEWPG != 0;
  const size_t nd = static_cast<size_t>(X.NDIM);

  // Whole or part, and the labels.
  bool whole = true;
  // One argument cut down, fixed at an element or shown over another set makes this a part.
  // Without arguments the loop does not run and the display counts as whole.
  for (size_t i = 0; i < nd; ++i)
    if (X.FIRST[i] != 1 || X.NSHOW[i] != X.SIZE[i] || X.ELSEL[i] != 0 ||
        X.SHOWST[i] != X.ARGSET[i])
      whole = false;
  std::string declared, part;
  if (nd > 0) {
    const Dim7 none{0, 0, 0, 0, 0, 0, 0};
    if (!label(X.NDIM, X.ARGSET, none, SETS, declared, ERRMES)) return PERET(kMe);
    if (!whole && !label(X.NDIM, X.SHOWST, X.ELSEL, SETS, part, ERRMES)) return PERET(kMe);
  }
  // Sizes are those of the shown positions, not of the declared sets; a coefficient without
  // arguments keeps "1".
  std::string size = "1";
  if (nd > 0) {
    int32_t n = X.NDIM, len = 0;
    WQCXSZ(n, X.NSHOW, size, len, ERRMES);
    if (failed(ERRMES)) return PERET(kMe);
  }

  // The title, size and text lines.
  const std::string name = rtrim(X.CNAME);
  std::string title, sizeline;
  if (whole) {
    title = "Display of (all of) '" + name + declared + "'.";
    sizeline = " This coefficient is of size " + size + ".";
  } else {
    title = "Display of the " + name + part + " part of";
    sizeline = " '" + name + declared + "'." + " This part is of size " + size + ".";
  }
  const std::string pagetitle = "Page %1 of " + title;
  std::vector<std::string> texts;
  // Blank lines are dropped before the count is tested, so three lines of which one is blank are
  // accepted.
  for (const std::string& t : TEXT)
    if (t.find_first_not_of(' ') != std::string::npos) texts.push_back(line(t.substr(0, 80)));
  if (texts.size() > kMaxText) return internal("E-Too many display text lines", ERRMES);
  const std::string dash(static_cast<size_t>(P.DSPWID - 4), '-');

  // The three groups of lines.
  std::vector<std::string> head, foot, once;
  if (!newpg) {
    // Pages are shared by successive displays here, so the page heading names no coefficient; the
    // title goes into the block printed once, and the footer stays empty.
    head = {line("Page %1 of this Display file"), line(dash)};
    once = {line(std::string(kLine, '+')), line(title), line(sizeline)};
    once.insert(once.end(), texts.begin(), texts.end());
    once.push_back(line(""));
  } else {
    // Each page belongs to one display, so the title is repeated in heading and footer and the
    // one-time block stays empty.
    head = {line(pagetitle), line(sizeline)};
    head.insert(head.end(), texts.begin(), texts.end());
    head.push_back(line(dash));
    foot = {line(dash), line(pagetitle)};
  }

  bool empty = false;
  for (int32_t n : X.NSHOW)
    if (n == 0) empty = true;

  if (!empty) {
    // Entries 2 and 4 of page are the page and line: new-page mode starts both at 0, continuous
    // mode goes on from P and takes them back after printing.
    PrintState ps;
    ps.one = 1;
    if (newpg)
      ps.page = {P.DSPLPG, P.DSPWID, 0, 3, 0, 9};
    else
      ps.page = {P.DSPLPG, P.DSPWID, P.PAGE, 0, P.LINE, 9};
    ps.totals = {1, 1, 1, 1};
    // NOIDEN is turned round here: the fourth entry is 1 when runs of identical rows need not be
    // printed in full.
    ps.numfmt = {9, P.DSPDEC, 1, P.NOIDEN == 0 ? 1 : 0, 1};
    auto block = [](HeadingBlock& b, const std::vector<std::string>& lines, size_t cap) {
      b.lines = lines;
      // Fills the block with blank lines up to its capacity, while count keeps the real number. A
      // group longer than cap would lose lines here.
      b.lines.resize(cap, std::string(kLine, ' '));
      b.count = static_cast<int32_t>(lines.size());
      b.linelen = static_cast<int32_t>(kLine);
    };
    block(ps.header, head, kHeadCap);
    block(ps.footer, foot, kFootCap);
    block(ps.table, once, kTableCap);
    ps.unit = IUNIT;
    ps.msgbuf = std::string(70, ' ');
    ps.pause = 0;
    ps.answer = 'c';
    ps.first = 1;
    ps.K = static_cast<int32_t>(once.size());

    Print7 p;
    p.DTYPE = X.DTYPE;
    p.RA = X.RVAL;
    p.IA = X.IVAL;
    p.D = X.D;
    p.N = X.NSHOW;
    p.S = X.FIRST;
    p.M = X.NDIM;
    p.usewk = W.WKFLAG;
    p.rcap = W.DRWORK;
    p.rcapnm = W.RWNAME;
    p.RWK = W.RWORK;
    p.icap = W.DIWORK;
    p.icapnm = W.IWNAME;
    p.IWK = W.IWORK;
    p.uselabels = 1;
    p.name = X.CNAME;
    p.setno = X.SHOWST;
    p.dispos = X.ELSEL;
    p.sets = SETS;
    p.orient = P.ROWS1D;
    WR7DMT(p, ps, ERRMES);
    if (failed(ERRMES)) return PERET(kMe);
    // Text left in msgbuf counts as a failure even when ERRMES is clear; its first character
    // becomes E so that the callers' tests see it.
    if (ps.msgbuf.find_first_not_of(' ') != std::string::npos) {
      ERRMES = ps.msgbuf;
      ERRMES[0] = 'E';
      return PERETM(kMe, ERRMES);
    }
    if (!newpg) {
      P.PAGE = ps.page[2];
      P.LINE = ps.page[4];
    }
    return;
  }

  // A shown set is empty: the headings and the notice.
  if (newpg) {
    // WR7DMT is not called on this way, so the new page is started here and the position set to
    // its top.
    int32_t ff = 12;
    WQBNF1("ff", ff, ERRMES);
    if (failed(ERRMES)) return PERET(kMe);
    if (!put(IUNIT, "%s", std::string(1, static_cast<char>(ff)), ERRMES)) return PERET(kMe);
    P.LINE = 0;
    P.PAGE = 1;
  }
  std::string page;
  int32_t plen = 0;
  WQPITC(P.PAGE, page, plen, ERRMES);
  if (failed(ERRMES)) return PERET(kMe);
  if (!newpg) {
    if (!put(IUNIT, "\\n\\n\\n ", " ", ERRMES)) return PERET(kMe);
    if (!group(IUNIT, once, page, P.DSPWID, ERRMES)) return PERET(kMe);
    // The 3 stands for the line ends written before the block: without texts the block has 4 lines
    // and LINE grows by 7.
    P.LINE += static_cast<int32_t>(once.size()) + 3;
  } else {
    if (!group(IUNIT, head, page, P.DSPWID, ERRMES)) return PERET(kMe);
    P.LINE += static_cast<int32_t>(head.size());
  }
  if (!put(IUNIT, "\\n\\n  (There is no data to show since one of the %s.)\\n\\n", "sets is empty",
           ERRMES))
    return PERET(kMe);
  P.LINE += 5;
  // Blank lines push the footer to the foot of the page. With DSPLPG 58 and no texts, LINE is 3 +
  // 5 = 8 and 58 - 8 - 3 = 47 are written. Unit 0 gets neither these nor the footer.
  if (newpg && IUNIT != 0) {
    for (int32_t k = 0; k < P.DSPLPG - P.LINE - 3; ++k)
      if (!put(IUNIT, " ", " ", ERRMES)) return PERET(kMe);
    if (!group(IUNIT, foot, page, P.DSPWID, ERRMES)) return PERET(kMe);
  }
}

}  // namespace novek
