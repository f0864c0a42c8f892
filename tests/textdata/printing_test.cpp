// The heading-line formatter, the printed 2-D table and the printing of
// arrays of up to seven dimensions.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "sets_fixture.h"
#include "tdtest.h"
#include "textdata/printing.h"
#include "textdata/tdutil.h"

namespace novek {
namespace {

using tdtest::TmpDir;
using tdtest::UnitFile;

// Runs WRPARL on a one-line template and returns the line it wrote. The inner scope closes unit 41
// before the file is read back. One trailing line feed is dropped, so a blank line comes back as "
// " and not as an empty string.
std::string wrparl(const std::string& tpl, std::vector<std::string> texts, int32_t width = 80) {
  TmpDir d;
  std::string f = d.file("h.txt");
  std::vector<int32_t> lens;
  // The length of each text is passed separately. An empty text has length 0 and puts in nothing,
  // so with the texts below "[%3 x]" gives "[ x]".
  for (const std::string& s : texts) lens.push_back(static_cast<int32_t>(s.size()));
  std::string err;
  {
    UnitFile u(41, f, "w");
    std::vector<std::string> lines{tpl};
    WRPARL(41, lines, 1, 1, texts, static_cast<int32_t>(texts.size()), lens, width, err);
  }
  EXPECT_EQ(err, "");
  std::string out = tdtest::slurp(f);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(HeadingLines, Substitutions) {
  struct Case {
    std::string tpl, want;
  };
  // Codes count from 1, so %1 is "3" and %4 the long text. There is no text 0, 9 or -1, and such
  // codes come out as typed. At width 80 "x%R(right%R)" fills 1 + 73 + 5 = 79 columns.
  const std::vector<std::string> texts{"3", "abc", "", "a long substitution text"};
  const Case cases[] = {
      {"Page %1 of this Display file", "Page 3 of this Display file"},
      {"no codes at all   ", "no codes at all"},
      {"", " "},
      {"%0 %x %-1 %9 %2. end", "%0 %x %-1 %9 %2. end"},
      {"a % b", "a % b"},
      {"ends in %", "ends in %"},
      {"%2%1 x", "%23 x"},  // "2%1" is no number: the "%" stays, then %1
      {"%2 [%3 x] %+1 end", "abc [ x] 3 end"},
      {"%L(%2%L)", "abc"},
      {"%C(centred%C)", std::string(36, ' ') + "centred"},
      {"%C(%C)x", "x"},
      {"left %L(open", "left %L(open"},
      {"x%R(right%R)", "x" + std::string(73, ' ') + "right"},  // ends at width - 1
      {"%C(ab%L(cd%L)ef%C)", "%C(abcdef%C)"},  // an "%L(" is taken first
      {"%L(ab%C(cd%C)ef%L)", "abef"},  // only the placed characters go up
      {"%L(x%1%L)", "x3"},
  };
  for (const Case& c : cases) EXPECT_EQ(wrparl(c.tpl, texts), c.want) << c.tpl;
  // Cut at width - 1.
  EXPECT_EQ(wrparl("%4 and more", texts, 12), "a long subs");
  // first > last writes nothing.
  std::string err;
  std::vector<std::string> lines{"x"};
  WRPARL(0, lines, 2, 1, texts, 4, std::vector<int32_t>{1, 3, 0, 24}, 80, err);
  EXPECT_EQ(err, "");
}

// The records of a display of the kind the DISPLAY statement makes.
PrintState display(int32_t unit, int32_t pagelen = 58, int32_t width = 80) {
  PrintState ps;
  ps.unit = unit;
  // page[0] and page[1] are the page length and width; page[2] is the page number, which the
  // printer advances and writes back.
  ps.page = {pagelen, width, 0, 0, 0, 9};
  ps.totals = {1, 1, 1, 1};
  // numfmt[0] is the number width, and a cell takes one column more: 30 makes cells of 31.
  // numfmt[3] is the threshold for shortening runs of identical rows, with 0 turning that off.
  ps.numfmt = {9, 4, 1, 1, 1};
  // The number of lines in use is held in count, apart from the lines, so a test that fills a line
  // must raise count as well.
  ps.header.lines.assign(3, std::string(200, ' '));
  ps.footer.lines.assign(3, std::string(200, ' '));
  ps.table.lines.assign(6, std::string(200, ' '));
  return ps;
}

struct Printed {
  std::string text, out, err;
};

// Prints one table to a file and returns the file's text, the terminal output and the error
// together. ps is a reference so that a test can see what WR2DMT writes back, such as the page
// number; a caller that wants its own state kept passes a copy.
Printed print_table(Table2D t, PrintState& ps) {
  TmpDir d;
  std::string f = d.file("p.txt");
  Printed r;
  {
    UnitFile u(ps.unit, f, "w");
    ::testing::internal::CaptureStdout();
    WR2DMT(t, ps, r.err);
    r.out = ::testing::internal::GetCapturedStdout();
  }
  r.text = tdtest::slurp(f);
  return r;
}

TEST(PrintedTable, KindsMatchGoldenFile) {
  tdtest::SmallSets s;
  std::string all;
  // ps is taken by value, so the page number reached by one table cannot leak into the next. The
  // texts are joined into one string, which makes the order of the calls part of the golden file.
  auto add = [&](const char* name, const Table2D& t, PrintState ps) {
    Printed p = print_table(t, ps);
    EXPECT_EQ(p.err, "") << name << p.out;
    all += std::string("=== ") + name + "\n" + p.text;
  };
  // 3 x 4 reals, code 1, one column per page.
  std::vector<float> a34(12);
  // The first index runs fastest: element k is row k % 3 + 1, column k / 3 + 1. The two lines
  // after the loop put an exact zero and a tiny nonzero value in row 2, at columns 2 and 3.
  for (size_t k = 0; k < 12; ++k) a34[k] = static_cast<float>(k) * 1.5f - 3.0f;
  a34[4] = 0.0f;
  a34[7] = 0.00001f;
  Table2D t;
  t.RA = a34;
  t.D1 = t.N1 = 3;
  t.D2 = t.N2 = 4;
  add("totals 3x4", t, display(42));
  // Totals codes.
  for (int code = 2; code <= 5; ++code) {
    PrintState ps = display(42);
    ps.totals[0] = code;
    std::string name = "code " + std::to_string(code);
    add(name.c_str(), t, ps);
  }
  // Single row, single column, single cell.
  Table2D one = t;
  one.N1 = 1;
  add("single row", one, display(42));
  one = t;
  one.N2 = 1;
  // Starting at column 2, the three cells are 1.5, 0 and 4.5. The single cell below keeps this
  // start and is the 1.5 of row 1.
  one.S2 = 2;
  add("single column", one, display(42));
  one.N1 = 1;
  add("single cell", one, display(42));
  // Identical rows: threshold 1, then 3 (a run of 2 printed in full).
  std::vector<float> rows(8 * 2);
  // In both columns rows 1-3 hold 1, rows 4-5 hold 2 and rows 6-8 hold 7.
  for (size_t k = 0; k < rows.size(); ++k) rows[k] = (k % 8 < 3) ? 1.0f : (k % 8 < 5 ? 2.0f : 7.0f);
  Table2D id;
  id.RA = rows;
  id.D1 = id.N1 = 8;
  id.D2 = id.N2 = 2;
  add("identical threshold 1", id, display(42));
  PrintState p3 = display(42);
  p3.numfmt[3] = 3;
  add("identical threshold 3", id, p3);
  PrintState p0 = display(42);
  p0.numfmt[3] = 0;
  add("identical off", id, p0);
  // Column pages: 2 x 12 at width 80 gives 5 cells a page; 2 x 10 leaves a
  // totals-only page.
  std::vector<float> wide(2 * 12);
  std::iota(wide.begin(), wide.end(), 1.0f);
  Table2D cp;
  cp.RA = wide;
  cp.D1 = cp.N1 = 2;
  cp.D2 = cp.N2 = 12;
  add("column pages", cp, display(42));
  // D2 stays 12 because it is the stored extent; only the printed part shrinks. Ten columns fill
  // two pages of five exactly, so the totals have no column page to share.
  cp.N2 = 10;
  add("totals-only page", cp, display(42));
  // Integers with labels, totals in 64 bits.
  std::vector<int32_t> ints{2000000000, 2000000000, -5, 7, 0, 1};
  Table2D it;
  it.DTYPE = 'i';
  it.IA = ints;
  it.D1 = it.N1 = 3;
  it.D2 = it.N2 = 2;
  it.uselabels = 1;
  it.rowset = 1;
  it.colset = 2;
  it.sets = s.t;
  add("integers labelled", it, display(42));
  // Zero marks with no decimals, and the general form for large values.
  std::vector<float> big{0.0f, 123456.0f, -0.4f, 1.0e12f};
  Table2D zb;
  zb.RA = big;
  zb.D1 = zb.N1 = 2;
  zb.D2 = zb.N2 = 2;
  PrintState pz = display(42);
  pz.numfmt = {6, 0, 1, 1, 1};
  add("zero marks no decimals", zb, pz);
  tdtest::expect_golden("tables.txt", all);
}

TEST(PrintedTable, PageBreaksWithHeaderAndFooter) {
  std::vector<float> v(40 * 2);
  for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k);
  Table2D t;
  t.RA = v;
  t.D1 = t.N1 = 40;
  t.D2 = t.N2 = 2;
  PrintState ps = display(43, 20);
  ps.page[3] = 3;
  ps.header.lines[0] = pad("%C(Page %1%C)", 200);
  ps.header.count = 1;
  ps.footer.lines[0] = pad("%R(rows from %2%R)", 200);
  ps.footer.count = 1;
  ps.table.lines[0] = pad("Title line printed once", 200);
  ps.table.lines[1] = pad("Table heading", 200);
  ps.table.count = 2;
  ps.K = 1;
  Printed p = print_table(t, ps);
  EXPECT_EQ(p.err, "") << p.out;
  tdtest::expect_golden("page_breaks.txt", p.text);
  // Row 30 starts page 4, which cannot keep 9 rows together with the last
  // ten: page control starts page 5 at row 31.
  EXPECT_EQ(ps.page[2], 5);  // page number written back
  // One form feed for each of the five pages, the first included.
  EXPECT_EQ(std::count(p.text.begin(), p.text.end(), '\f'), 5);
}

TEST(PrintedTable, Refusals) {
  std::vector<float> v(12);
  Table2D t;
  t.RA = v;
  t.D1 = t.N1 = 3;
  t.D2 = t.N2 = 4;
  struct Case {
    Table2D t;
    PrintState ps;
    const char* err;
  };
  Table2D bad = t;
  // Three rows from row 2 would end at 2 + 3 - 1 = 4, past the 3 stored.
  bad.S1 = 2;
  Table2D neg = t;
  neg.N2 = -1;
  PrintState shortp = display(44, 15);
  // Six heading lines leave too little of a 15-line page for the table.
  shortp.table.count = 6;
  PrintState narrow = display(44, 58, 40);
  narrow.numfmt[0] = 30;  // cells of 31 columns do not fit beside the row headings
  const Case cases[] = {
      {bad, display(44), "E - End positions outside array bounds"},
      {neg, display(44), "E - Sub array dimensions non positive"},
      {t, shortp, "E-Page length too small"},
      {t, narrow, "E-Page width too small"},
  };
  // Each case is copied because the array is const and print_table changes the state it is given.
  for (Case c : cases) {
    Printed p = print_table(c.t, c.ps);
    EXPECT_EQ(p.err, c.err);
  }
  {
    // The narrow page's message whole: a blank line, then the message one
    // blank in, before the trace.
    Printed p = print_table(t, narrow);
    const std::string msg = "  \n  %% The page width 40 leaves no room for one column of 31 characters.\n  \n";
    EXPECT_EQ(p.out.substr(0, msg.size()), msg) << p.out;
  }
  Table2D zero = t;
  // A zero size is no error, unlike the -1 above: a notice goes to the file, err stays empty and
  // the page number is left at 7.
  zero.N1 = 0;
  PrintState ps = display(44);
  ps.page[2] = 7;
  Printed p = print_table(zero, ps);
  EXPECT_EQ(p.err, "");
  EXPECT_EQ(p.text, " \n \n This array has a zero dimension and hence contains no data.\n \n");
  EXPECT_EQ(ps.page[2], 7);
}

TEST(PrintedArrays, SubmatricesMatchGoldenFile) {
  tdtest::SmallSets s;
  std::string all;
  TmpDir d;
  auto run = [&](const char* name, const Print7& p, PrintState ps) {
    std::string f = d.file("a.txt");
    std::string err;
    // WR7DMT needs table lines for its own matrix headings, and must restore the caller's count
    // before it returns.
    const int32_t nt = ps.table.count;
    {
      UnitFile u(ps.unit, f, "w");
      // Taking the unit records a width of 80, so a display of 132 columns needs the unit's width
      // set to match.
      testing::set_unit_width(ps.unit, ps.page[1]);
      ::testing::internal::CaptureStdout();
      WR7DMT(p, ps, err);
      ::testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(err, "") << name;
    EXPECT_EQ(ps.table.count, nt) << name;  // put back
    all += std::string("=== ") + name + "\n" + tdtest::slurp(f);
  };
  std::vector<float> v(5 * 10 * 3);
  for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k % 7) - 2.5f;
  // 100 cells have room for one 5 x 10 submatrix but not for all 150 values.
  std::vector<float> wk(100);
  Print7 p;
  p.RA = v;
  p.D = {5, 10, 3, 1, 1, 1, 1};
  p.N = p.D;
  p.usewk = 1;
  p.rcap = 100;
  p.RWK = wk;
  PrintState ps = display(45, 58, 132);
  ps.page[3] = 3;
  ps.table.lines[0] = pad("The display title", 200);
  ps.table.count = 1;
  ps.K = 1;
  run("3-D plain", p, ps);
  // Labels over COM x REG x IND, a section, the third fixed.
  std::vector<float> w3(3 * 4 * 3);
  std::iota(w3.begin(), w3.end(), 0.0f);
  Print7 q;
  q.RA = w3;
  q.D = {3, 4, 3, 1, 1, 1, 1};
  q.N = {3, 2, 1, 1, 1, 1, 1};
  // The section starts at (1, 2, 2), which is offset 0 + 3 * 1 + 12 * 1 = 15 with the first index
  // fastest, and takes 3 x 2 values: 15 to 17, then 18 to 20.
  q.S = {1, 2, 2, 1, 1, 1, 1};
  q.usewk = 1;
  q.rcap = 100;
  q.RWK = wk;
  q.uselabels = 1;
  q.name = "N";
  q.setno = {1, 2, 3, 0, 0, 0, 0};
  q.sets = s.t;
  run("labelled section", q, ps);
  // A vector as one row, and a scalar.
  Print7 r;
  r.RA = w3;
  r.D = {6, 1, 1, 1, 1, 1, 1};
  // The whole of D is printed, here and for the scalar, so no work array is given.
  r.N = r.D;
  r.orient = 1;
  run("vector as a row", r, display(45));
  r.orient = 0;
  r.D = {1, 1, 1, 1, 1, 1, 1};
  r.N = r.D;
  run("scalar", r, display(45));
  tdtest::expect_golden("arrays.txt", all);
}

TEST(PrintedArrays, Refusals) {
  std::vector<float> v(12);
  Print7 p;
  p.RA = v;
  p.D = {3, 4, 1, 1, 1, 1, 1};
  p.N = p.D;
  // The calls below share p and ps and build on one another: a fault is repaired so that the next
  // call gets as far as a later check. Their order therefore matters, and err is cleared by hand
  // in between.
  PrintState ps = display(0);
  std::string err;
  ::testing::internal::CaptureStdout();
  p.DTYPE = 'x';
  WR7DMT(p, ps, err);
  EXPECT_EQ(err, "E-Unexpected DTYPE");
  err.clear();
  p.DTYPE = 'r';
  p.S = {2, 1, 1, 1, 1, 1, 1};
  WR7DMT(p, ps, err);
  EXPECT_EQ(err, "E-Check failure on inputs");
  err.clear();
  // Rows 2-3 are now within bounds, but they are only part of each column and no work array has
  // been offered.
  p.N = {2, 4, 1, 1, 1, 1, 1};
  WR7DMT(p, ps, err);
  EXPECT_EQ(err, "E-USEWK problem");
  err.clear();
  p.usewk = 1;
  // The 2 x 4 section has 8 values, more than these 5 cells can take.
  p.rcap = 5;
  std::vector<float> wk(5);
  p.RWK = wk;
  WR7DMT(p, ps, err);
  EXPECT_EQ(err, "E-Parameter value problem");
  err.clear();
  // rcap is still 5, yet the heading message comes back, so the count of table lines is checked
  // before the room in the work array.
  ps.table.count = 6;
  WR7DMT(p, ps, err);
  EXPECT_EQ(err, "E-Too many matrix headers already defined");
  EXPECT_EQ(ps.msgbuf, err);
  ::testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace novek
