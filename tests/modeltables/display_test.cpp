// DISPLAY pages: whole coefficients and parts, the page heading and footer
// of both page modes, the empty-set notice and the page settings.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/golden.h"
#include "common/tempdir.h"
#include "files/headerarray/hatest.h"
#include "files/units.h"
#include "modeltables/display.h"

namespace novek {
namespace {

using hatest::Capture;

// REG (usa, eu, row), COMM (food, mnfcs), NORTH (usa, eu: a subset of REG),
// EMPTY (no elements) and YEAR (8 elements without names).
struct Sets {
  std::vector<std::string> names{"REG", "COMM", "NORTH", "EMPTY", "YEAR"};
  std::vector<int32_t> elad{1, 4, 6, 8, 8};
  std::vector<int32_t> size{3, 2, 2, 0, 8};
  std::vector<std::string> elems{"usa", "eu", "row", "food", "mnfcs", "usa", "eu"};
  SetTables t;
  Sets() {
    for (std::string& e : elems) e.resize(12, ' ');
    for (std::string& n : names) n.resize(12, ' ');
    t.MMNST = 5;
    t.STNM = &names;
    t.STELST = "kkkki";
    t.ELAD = &elad;
    t.MMEL = static_cast<int32_t>(elems.size());
    t.STEL = &elems;
    t.SSZ = &size;
  }
};

constexpr int32_t REG = 1, COMM = 2, NORTH = 3, EMPTY = 4, YEAR = 5;

// SALES(REG,COMM): eu and row have the same values.
const std::vector<float> kSales{1.5f, 3.0f, 3.0f, 2.25f, 0.0f, 0.0f};
const std::vector<int32_t> kCounts{4, -7, 12, 0, 1, 1};

DisplayArray sales() {
  DisplayArray x;
  x.RVAL = kSales;
  x.CNAME = "SALES       ";
  x.NDIM = 2;
  x.D = {3, 2, 1, 1, 1, 1, 1};
  x.NSHOW = x.SIZE = x.D;
  x.ARGSET = x.SHOWST = {REG, COMM, 0, 0, 0, 0, 0};
  return x;
}

std::string text80(const std::string& s) {
  std::string t = s;
  t.resize(80, ' ');
  return t;
}

class Display : public hatest::HaTest {
 protected:
  void SetUp() override {
    hatest::HaTest::SetUp();
    work.DRWORK = 100;
    work.RWORK = rwork;
    work.DIWORK = 100;
    work.IWORK = iwork;
  }
  // Opens a new Display file with the page width as its line width.
  int32_t open_display(int32_t width) {
    int32_t u = open_text("d" + std::to_string(++files) + ".dis", true);
    std::string e;
    WQUNIT("w" + std::to_string(width), u, e);
    EXPECT_EQ(e, "");
    return u;
  }
  // Runs the displays on one new Display file; the file's text.
  std::string show(const std::vector<DisplayArray>& xs, DisplayPages& p,
                   const std::vector<std::string>& texts = {text80("Sales at market prices")}) {
    const int32_t u = open_display(p.DSPWID);
    for (const DisplayArray& x : xs) {
      std::string e;
      Capture cap;
      KMDSP("km", u, x, sets.t, texts, p, work, e);
      EXPECT_EQ(e, "") << cap.text();
    }
    close(u);
    return testing::file_text(file("d" + std::to_string(files) + ".dis"));
  }
  Sets sets;
  std::vector<float> rwork = std::vector<float>(100);
  std::vector<int32_t> iwork = std::vector<int32_t>(100);
  DisplayWork work;
  int files = 0;
  std::string all;
  void add(const char* name, const std::string& text) {
    all += std::string("=== ") + name + "\n" + text;
  }
  void expect_golden(const std::string& name) {
    testing::expect_golden_file(std::string(NOVEK_TEST_DATA) + "/display_data/" + name, all);
  }
};

TEST_F(Display, WholeAndPartDisplaysMatchGoldenPages) {
  // Two displays continue one file of 30-line pages: the second, the food
  // row of the table (a part with a fixed element), does not fit on the
  // page the first one used and starts page 1 of the file.
  DisplayPages p;
  p.DSPLPG = 30;
  DisplayArray food = sales();
  food.FIRST = {1, 1, 1, 1, 1, 1, 1};
  food.NSHOW = {3, 1, 1, 1, 1, 1, 1};
  food.ELSEL = {0, 1, 0, 0, 0, 0, 0};
  add("whole, then a fixed element, continuous pages", show({sales(), food}, p));
  EXPECT_EQ(p.PAGE, 1);
  EXPECT_EQ(p.LINE, 2 + 1 + 7 + 1 + 2 + 1 + 1);  // heading, table heading, column heads, row

  // Identical rows shown in full.
  DisplayPages full;
  full.NOIDEN = 1;
  add("identical rows in full", show({sales()}, full));

  // The subset NORTH of REG, packed: every position of the subset is shown
  // and still it is a part.
  DisplayArray north = sales();
  const std::vector<float> packed{1.5f, 3.0f, 2.25f, 0.0f};
  north.RVAL = packed;
  north.D = north.NSHOW = {2, 2, 1, 1, 1, 1, 1};
  north.SHOWST = {NORTH, COMM, 0, 0, 0, 0, 0};
  DisplayPages q;
  add("part over a subset", show({north}, q));

  // Integers, and a coefficient without arguments.
  DisplayArray counts = sales();
  counts.DTYPE = 'i';
  counts.RVAL = {};
  counts.IVAL = kCounts;
  counts.CNAME = "NFIRMS      ";
  DisplayArray scalar;
  const std::vector<float> one{0.125f};
  scalar.RVAL = one;
  scalar.CNAME = "ELAST       ";
  DisplayPages r;
  add("integers, then a scalar", show({counts, scalar}, r, {}));

  // One dimension as a row (the default) and as a column.
  DisplayArray vec = sales();
  vec.NDIM = 1;
  vec.D = vec.NSHOW = vec.SIZE = {3, 1, 1, 1, 1, 1, 1};
  vec.ARGSET = vec.SHOWST = {REG, 0, 0, 0, 0, 0, 0};
  DisplayPages row;
  add("one dimension as a row", show({vec}, row));
  DisplayPages col;
  col.ROWS1D = 0;
  add("one dimension as a column", show({vec}, col));
  expect_golden("pages.txt");
}

TEST_F(Display, NewPageModeHasItsOwnHeadingFooterAndNumbers) {
  // Eight years as a column on pages of 30 lines: each display on a page of
  // its own with the display's heading, the footer at the foot.
  std::vector<float> v(8);
  for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k) * 0.5f;
  DisplayArray years;
  years.RVAL = v;
  years.CNAME = "GROWTH      ";
  years.NDIM = 1;
  years.D = years.NSHOW = years.SIZE = {8, 1, 1, 1, 1, 1, 1};
  years.ARGSET = years.SHOWST = {YEAR, 0, 0, 0, 0, 0, 0};
  DisplayPages p;
  p.NEWPG = 1;
  p.ROWS1D = 0;
  p.DSPLPG = 30;
  p.PAGE = 7;
  p.LINE = 11;
  // Each display starts again at page 1; the caller's position is kept.
  add("new pages, twice", show({years, years}, p));
  EXPECT_EQ(p.PAGE, 7);
  EXPECT_EQ(p.LINE, 11);
  expect_golden("newpages.txt");
}

TEST_F(Display, EmptySetGivesTheNoticeInBothModes) {
  DisplayArray none = sales();
  none.NSHOW = {0, 2, 1, 1, 1, 1, 1};
  none.SHOWST = {EMPTY, COMM, 0, 0, 0, 0, 0};
  DisplayPages c;
  c.PAGE = 2;
  c.LINE = 10;
  add("continuous", show({none}, c));
  EXPECT_EQ(c.PAGE, 2);
  EXPECT_EQ(c.LINE, 10 + 4 + 1 + 3 + 5);  // plus, title, size, text, blank
  DisplayPages n;
  n.NEWPG = 1;
  n.DSPLPG = 20;
  n.PAGE = 5;
  const std::string page = show({none}, n);
  add("new page", page);
  EXPECT_EQ(n.PAGE, 1);
  EXPECT_EQ(n.LINE, 4 + 5);
  // The footer stands at the foot of the 20-line page after the form feed.
  size_t lines = 0;
  for (char ch : page.substr(page.find('\f'))) lines += ch == '\n';
  EXPECT_EQ(lines, 20u);
  expect_golden("empty.txt");
}

TEST_F(Display, DecimalsAreForcedIntoRange) {
  struct Case {
    int32_t dec, forced;
    const char* shown;
  };
  // The exact zero of SALES shows the decimals printed: its last digit
  // (with no decimals the blank after the point) becomes a star.
  const Case cases[] = {{12, 10, " 0.000000000* "}, {-1, 0, " 0.*"}, {10, 10, " 0.000000000* "}};
  for (const Case& c : cases) {
    DisplayPages p;
    p.DSPWID = 200;
    p.DSPDEC = c.dec;
    const std::string out = show({sales()}, p);
    EXPECT_EQ(p.DSPDEC, c.forced);
    EXPECT_NE(out.find(c.shown), std::string::npos) << c.dec << "\n" << out;
  }
}

TEST_F(Display, RefusedSettingsAndFailuresWriteNothing) {
  struct Case {
    const char* what;
    int32_t width, length;
    int64_t work;
    size_t ntext;
    const char* status;
    bool banner;
  };
  const Case cases[] = {
      {"width 69", 69, 58, 100, 1, "E-DSPWID or DSPLPG not as expected", true},
      {"width 201", 201, 58, 100, 1, "E-DSPWID or DSPLPG not as expected", true},
      {"length 19", 80, 19, 100, 1, "E-DSPWID or DSPLPG not as expected", true},
      {"three text lines", 80, 58, 100, 3, "E-Too many display text lines", true},
      {"work array too small", 80, 58, 5, 1, "E-Parameter value problem", true},
      // Continuous pages of 20 lines hold the title lines with one text
      // line, not with two.
      {"page too short for the title lines", 80, 20, 100, 2, "E-Page length too small", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplayPages p;
    p.DSPWID = c.width;
    p.DSPLPG = c.length;
    work.DRWORK = c.work;
    const std::vector<std::string> texts(c.ntext, text80("a line"));
    const int32_t u = open_display(80);
    std::string e;
    Capture cap;
    KMDSP("km", u, sales(), sets.t, texts, p, work, e);
    const std::string out = cap.text();
    close(u);
    EXPECT_EQ(e, c.status);
    EXPECT_EQ(out.find("A fatal error") != std::string::npos, c.banner) << out;
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KMDSP )"), std::string::npos) << out;
    EXPECT_EQ(testing::file_text(file("d" + std::to_string(files) + ".dis")), "");
  }
  // Limits themselves are accepted.
  for (auto [w, l] : {std::pair{70, 20}, std::pair{200, 20}}) {
    DisplayPages p;
    p.DSPWID = w;
    p.DSPLPG = l;
    work.DRWORK = 100;
    EXPECT_NE(show({sales()}, p), "");
  }
}

}  // namespace
}  // namespace novek
