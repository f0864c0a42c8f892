// Results blocks of the Solution file, compared record by record with an
// independently written dump of the records the format asks for.
#include <string>
#include <vector>

#include "files/datarecords.h"
#include "msframe.h"
#include "records.h"
#include "multistep/results.h"
#include "support/fixture.h"

namespace novek {
namespace {

using fixture::Rec;
using mstest::Capture;
using mstest::count_of;
using mstest::is_err;

using mstest::Bytes;
using mstest::idata;
using mstest::ints;
using mstest::rdata;
using mstest::tag;
using mstest::text;

// Solution variables of sizes 2, 1, 3; retained: all of the first, none of
// the second, components 1 and 3 of the third.
class Results : public mstest::MsTest {
 protected:
  // A count equal to the variable's size means all of it and adds nothing to cndlst, which holds
  // positions for partly retained variables alone. So the third variable, source positions 4 to 6,
  // keeps 30 and 32 through {1, 3}, and the four values written are 10, 11, 30, 32.
  std::vector<int32_t> sizes = {2, 1, 3}, cnd = {2, 0, 2}, cndlst = {1, 3}, wk1, wk3;
  std::vector<float> source = {10, 11, 20, 30, 31, 32};
  Store<float> simrw;
  void SetUp() override {
    mstest::MsTest::SetUp();
    simrw.take(6);
  }
  // nsubco is passed by reference: kind 'a' moves it on with each block written, while kind 'L'
  // takes it as the number of the levels block wanted.
  void block(int32_t u, char kind, const std::string& t, int32_t nsteps, int32_t nsep, int32_t& nsubco, std::string& e) {
    KMWCNS(u, 6, source, 3, sizes, 10, cnd, 2, cndlst, 6, simrw, 3, wk1, wk3, 8000, 0, 0, kind, t, nsteps, "euler ",
           nsep, nsubco, e);
  }
};

TEST_F(Results, CumulativeStepAndLevelsBlocks) {
  int32_t u = open_binary("r.sl4", true);
  std::string e;
  int32_t nsubco = 0, lev = 0;
  Capture cap;
  block(u, ' ', "CUMS", 0, 0, lev, e);
  // With nsubco still 0 this call also writes the tag, the number of blocks and the retained count
  // 4; the next call adds its own block alone, and nsubco ends at 2.
  block(u, 'a', "STLS", 2, 2, nsubco, e);
  block(u, 'a', "STLS", 4, 2, nsubco, e);
  for (lev = 1; lev <= 3; ++lev) block(u, 'L', "STLV", 0, 3, lev, e);
  const std::string out = cap.text();
  close(u);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(nsubco, 2);
  const Bytes vals = rdata({10, 11, 30, 32}), cnt = idata({2, 0, 2}), lst = idata({1, 3});
  const std::vector<Bytes> want = {
      tag("CUMS"), ints({4}), ints({0, 0}), vals,
      tag("STLS"), ints({2}), ints({4}), ints({0, 1}), text("2-step euler", 77), cnt, lst, vals,
      ints({0, 2}), text("4-step euler", 77), cnt, lst, vals,
      tag("STLV"), ints({3}), ints({4}),
      ints({0, 1}), text("Original (that is, pre-simulation) levels values", 77), cnt, lst, vals,
      ints({0, 2}), text("Final (that is, post-simulation) levels values", 77), cnt, lst, vals,
      ints({0, 3}), text("Changes in levels values", 77), cnt, lst, vals,
  };
  EXPECT_EQ(records("r.sl4"), want);
  // Each of the two 'a' calls prints its own message, but the three levels calls share one.
  EXPECT_EQ(count_of(out, "(Final solution written to Solution file.)"), 1);
  EXPECT_EQ(count_of(out, "(Multistep solution written to Solution file.)"), 2);
  EXPECT_EQ(count_of(out, "(Original and final levels values written to Solution file.)"), 1);
}

TEST_F(Results, LastPassOnlyAndBadKinds) {
  int32_t u = open_binary("l.sl4", true);
  std::string e;
  int32_t nsubco = 0;
  Capture cap;
  block(u, 'l', "STLS", 6, 3, nsubco, e);
  close(u);
  const std::vector<Bytes> r = records("l.sl4");
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r[1], ints({1}));  // one block, whatever the number of passes
  // Back to 0 for a new file, since the call above had it by reference and may have moved it.
  nsubco = 0;
  u = open_binary("x.sl4", true);
  block(u, 'q', "STLS", 6, 3, nsubco, e);
  EXPECT_EQ(e, "E - SSL incorrect");
  e.clear();
  // Levels blocks are numbered 1 to 3, for original, final and changes, so 4 is the first number
  // past them.
  int32_t lev = 4;
  block(u, 'L', "STLV", 0, 3, lev, e);
  EXPECT_EQ(e, "E-Unexpected NSUBCO");
}

TEST_F(Results, SubtotalBlocksFromTheSubtotalsFile) {
  // Model variables "c", "b", "c": the file's counts are per "c" variable.
  int32_t s = open_binary("s.sbt", true);
  std::string e;
  const std::vector<int32_t> cnt = {1, 2}, lst = {2, 1, 3};
  const std::string desc = fixed("effect of xa", 77);
  // The records go in this order: subtotal number, 77-character description, length of the list,
  // counts, list. The length 3 has to equal the sum of cnt, 1 + 2.
  Rec().t("    ", 4).i(1).put(s);
  Rec().t("    ", 4).t(desc, 77).put(s);
  Rec().t("    ", 4).i(3).put(s);
  WR1I1B(s, 2, cnt.data(), 1, 2, 8000, "    ", e);
  WR1I1B(s, 3, lst.data(), 1, 3, 8000, "    ", e);
  const int32_t u = open_binary("s.sl4", true);
  std::vector<int32_t> sbcnt, sblist;
  std::string got;
  int32_t nsub = 1;
  {
    Capture cap;
    KMRWSB(3, 3, "cbc", 2, 3, 3, 10, 1, 1, 4, 1, s, u, 8000, sbcnt, sblist, got, e);
    ASSERT_FALSE(is_err(e)) << e;
    block(u, 'S', "STLS", 0, 1, nsub, e);
    EXPECT_NE(cap.text().find(" Subtotal 1 written to Solution file,"), std::string::npos);
  }
  EXPECT_EQ(got, desc);
  close(u);
  // The file's counts {1, 2} come out as {1, 0, 2}, with a 0 put in for the "b" variable, and the
  // list is passed on unchanged.
  const std::vector<Bytes> want = {tag("STLS"), ints({1}), ints({4}), ints({0, 1}), text("effect of xa", 77),
                                   idata({1, 0, 2}), idata({2, 1, 3}), rdata({10, 11, 30, 32})};
  EXPECT_EQ(records("s.sl4"), want);
  // Asked for subtotal 2 of a file that starts with subtotal 1.
  std::string e2;
  Capture cap;
  KMRWSB(3, 3, "cbc", 2, 3, 3, 10, 1, 2, 4, 1, s, u, 8000, sbcnt, sblist, got, e2);
  EXPECT_TRUE(is_err(e2));
  e2.clear();
  // The 0 ahead of s, in place of the 1 used before, is enough to bring this error; s itself is
  // still open.
  KMRWSB(3, 3, "cbc", 2, 3, 3, 10, 1, 2, 4, 0, s, u, 8000, sbcnt, sblist, got, e2);
  EXPECT_EQ(e2, "E - Subtotal unit not open");
}

}  // namespace
}  // namespace novek
