// The update after extrapolation writing a text data file in the last
// subinterval, an integer array copied from pass 1, and the element names
// of a set.
#include <filesystem>
#include <string>
#include <vector>

#include "files/headerarray/haarrays.h"
#include "files/headerarray/realarrays.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "msframe.h"
#include "updex_fixture.h"
#include "multistep/updex.h"
#include "support/fixture.h"

namespace novek {
namespace {

using fixture::Rec;
using fixture::pad;
using mstest::Capture;
using mstest::count_of;
using mstest::is_err;

// Runs KMUDEX on a small command data file built by hand and on two end-of-pass files, then checks
// the text output, the error string and the keep status of the files. SetUp makes the shared
// state: one set REG of two elements, two coefficients, and the data files q1.har and q2.har. Each
// test writes its own records, closes that file, reopens it as A.AXSUN and calls KMUDEX. Changes
// to A or fludst must come before that call, since they replace what SetUp chose.
class UpdexText : public mstest::UpdexFixture {
 protected:
  void SetUp() override {
    mstest::UpdexFixture::SetUp();
    csnm = {pad("VAL", 12), pad("CNT", 12)};
    ssz.take(1), elad.take(1), stnm.take(1), stelst.take(1), stel.take(2);
    ssz.v = {2};
    elad.v = {1};
    stnm.v = {pad("REG", 12)};
    stelst.v = {'k'};
    stel.v = {pad("r1", 12), pad("r2", 12)};
    bind("textdata", 16);
    flrls.v = {100, 0};
    name(1, 2, "upd.txt");
    // The end-of-pass files take columns 5 and 6, one for each pass, and upd.txt takes column 2.
    // The status checks in the tests rely on these numbers.
    for (int32_t k = 1; k <= 2; ++k) name(1, 4 + k, "q" + std::to_string(k) + ".har");
    A.NPASS = 2;
    A.MSTSL = {1, 2, 0};
    A.MMNST = 1;
    A.KEEPPF = 'l';
    std::string e;
    // The end-of-pass files: VALS over REG (pass values 2 and 3, so the
    // Euler extrapolation 2 x3 - 2 gives 4) and the integers CNTS.
    for (int32_t p = 1; p <= 2; ++p) {
      int32_t u = 0, opened = 0;
      WQUNIT("new", u, e);
      OPFLPN(u, file("q" + std::to_string(p) + ".har"), "new", "header", opened, e);
      // The coefficient name, set name, size and elements repeat what the fixture holds above, so
      // a change to one has to be made in both places.
      SetInfo info;
      info.acdim = 1;
      info.coefficient_name = pad("VAL", 12);
      info.element_names = true;
      info.set_names[0] = pad("REG", 12);
      info.letters[0] = "k";
      info.set_sizes[0] = 2;
      info.elad[0] = 1;
      ElementStore store;
      store.stel = stel.v;
      store.mmel = 2;
      // Pass 1 stores 2 and 20, pass 2 stores 3 and 30. The second element therefore extrapolates
      // to 2 x 30 - 20 = 40.
      const std::vector<float> v = {static_cast<float>(p + 1), static_cast<float>(10 * (p + 1))};
      Ext7 n = {2, 1, 1, 1, 1, 1, 1}, s{1, 1, 1, 1, 1, 1, 1};
      PUT7RE(u, "VALS", v, n, s, n, true, info, store, "values", 8000, false, e);
      const std::vector<int32_t> cnt = {5, 6};
      PUTIM(u, "CNTS", cnt, 2, 1, 2, 1, "counts", e);
      CLFILE(u, "keep", e);
      WQUNIT("end", u, e);
    }
    EXPECT_FALSE(is_err(e)) << e;
  }
  // Puts the "wr" marker, one long record describing the array, and a short record with the
  // coefficient name in four characters. For type 'i' the value of same decides the outcome: 'y'
  // copies the integers from pass 1, 'n' makes KMUDEX end with an error.
  void write_rec(int32_t u, const char* h, const char* c, char type, char same, int32_t readno) {
    fixture::write_marker(u, "wr");
    Rec r;
    r.t("    ", 4).c('s').i(0).i(1).i(1).i(-1).i(0).c(' ').t(h, 4).t("    ", 4).i(4).c(type).i(0).i(0).t(c, 12);
    r.i(0).c('f').t("col", 3).c(' ').i(readno).c(same).i(0).t("", 80);
    r.put(u);
    Rec().t("    ", 4).t(c, 4).put(u);
  }
};

TEST_F(UpdexText, TextFileInTheLastSubinterval) {
  const int32_t u = open_binary("t.axs", true);
  Rec().t("BUDX", 4).put(u);
  fixture::write_marker(u, "st");
  fixture::write_marker(u, "sf");
  Rec().t("    ", 4).i(1).i(1).c('t').put(u);
  write_rec(u, "VALS", "VAL", 'r', 'n', 1);
  write_rec(u, "CNTS", "CNT", 'i', 'y', 2);
  fixture::write_marker(u, "ef");
  Rec().t("    ", 4).c('d').put(u);
  fixture::write_marker(u, "dn");
  close(u);
  A.AXSUN = open_binary("t.axs", false);
  std::string e;
  Capture cap;
  KMUDEX(A, e);
  const std::string out = cap.text();
  ASSERT_FALSE(is_err(e)) << e << out;
  const std::string text = testing::file_text(file("upd.txt"));
  EXPECT_NE(text.find("This file contains updated data obtained via a"), std::string::npos) << text;
  EXPECT_NE(text.find(" ! Values of "), std::string::npos) << text;
  EXPECT_NE(text.find("VAL"), std::string::npos) << text;
  // Euler, 1 and 2 steps: 2 x pass 2 - pass 1 = 4 and 40.
  EXPECT_NE(text.find("4.0"), std::string::npos) << text;
  // The string 40.0 does not contain 4.0, so this check and the one before it each depend on their
  // own element.
  EXPECT_NE(text.find("40.0"), std::string::npos) << text;
  EXPECT_NE(text.find("5"), std::string::npos) << text;
  // Keep setting "l": the last pass's file stays, the first goes.
  EXPECT_FALSE(std::filesystem::exists(file("q1.har")));
  EXPECT_TRUE(std::filesystem::exists(file("q2.har")));
  EXPECT_EQ(status(1, 6), 'k');
  EXPECT_EQ(status(1, 5), 'n');
  EXPECT_EQ(status(1, 2), 'k');
  EXPECT_EQ(rdtxor[0], 'r');  // a text file's READ is read by rows from now on
}

// The records stop straight after the array, with no "ef" or "dn" marker, because the run is
// expected to end at the integer array itself.
TEST_F(UpdexText, IntegersAreNeverUpdated) {
  const int32_t u = open_binary("i.axs", true);
  Rec().t("BUDX", 4).put(u);
  fixture::write_marker(u, "sf");
  Rec().t("    ", 4).i(1).i(1).c('t').put(u);
  write_rec(u, "CNTS", "CNT", 'i', 'n', 2);
  close(u);
  A.AXSUN = open_binary("i.axs", false);
  std::string e;
  Capture cap;
  KMUDEX(A, e);
  EXPECT_EQ(e, "E-Cannot update integers");
}


TEST_F(UpdexText, SinglePassWritesOnlyInTheLastSubinterval) {
  const int32_t u = open_binary("o.axs", true);
  Rec().t("BUDX", 4).put(u);
  fixture::write_marker(u, "sf");
  Rec().t("    ", 4).i(1).i(1).c('t').put(u);
  write_rec(u, "VALS", "VAL", 'r', 'n', 1);
  fixture::write_marker(u, "ef");
  Rec().t("    ", 4).c('d').put(u);
  fixture::write_marker(u, "dn");
  close(u);
  A.AXSUN = open_binary("o.axs", false);
  // One pass in subinterval 1 of 2 replaces the two passes of SetUp. q1.har still exists on disk,
  // so its unchanged status below comes from KMUDEX leaving it alone.
  A.NPASS = 1;
  A.KSUBIN = 1;
  A.NSUBIN = 2;
  std::string e;
  Capture cap;
  KMUDEX(A, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_FALSE(std::filesystem::exists(file("upd.txt")));
  EXPECT_EQ(status(1, 5), 'n');  // the end-of-pass file was not even opened
}

TEST_F(UpdexText, EndOfPassFilesOfASkippedFileAreClosed) {
  fludst.v[0] = 'n';  // data of this file are not updated: no output in the last subinterval
  const int32_t u = open_binary("k.axs", true);
  Rec().t("BUDX", 4).put(u);
  fixture::write_marker(u, "sf");
  Rec().t("    ", 4).i(1).i(1).c('h').put(u);
  write_rec(u, "VALS", "VAL", 'r', 'n', 1);
  fixture::write_marker(u, "ef");
  Rec().t("    ", 4).c('d').put(u);
  fixture::write_marker(u, "dn");
  close(u);
  A.AXSUN = open_binary("k.axs", false);
  std::string e;
  Capture cap;
  KMUDEX(A, e);
  ASSERT_FALSE(is_err(e)) << e;
  // The keep setting acts on the end-of-pass files even though no output is written: q1.har is
  // dropped and q2.har kept, just as when the text file is made.
  EXPECT_EQ(status(1, 5), 'n');
  EXPECT_EQ(status(1, 6), 'k');  // keep setting "l"
  EXPECT_EQ(status(1, 2), 'n');  // no updated data file
  EXPECT_FALSE(host::unit_is_open(A.PASSUN[0]));
}

}  // namespace
}  // namespace novek
