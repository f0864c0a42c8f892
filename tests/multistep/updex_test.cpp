// The update after extrapolation on a small stream: the end-of-pass files
// of three Euler passes (2, 4, 6 steps), an updated array extrapolated and
// judged, an array the same in every pass copied, a range test of the
// extrapolated values, the updated data file appended to, the status
// letters and the deletion of the end-of-pass files. Expected values:
// the pass values are a + 10 / m, whose extrapolation is exactly a.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cmdfile/datafiles.h"
#include "common/runtext.h"
#include "common/updatefiles.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/realarrays.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "modeltables/records.h"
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

class Updex : public mstest::UpdexFixture {
 protected:
  // Sets: 1 REG (r1, r2), 2 COM (3 elements by number).
  void SetUp() override {
    mstest::UpdexFixture::SetUp();
    three_pass_model();
  }

  // A new Header Array file with arrays VAL (REG x COM) and SAME.
  void header_file(const std::string& n, const std::vector<float>& val, const std::vector<float>& same,
                   const std::string& same_header = "SAME") {
    std::string e;
    testing_common::write_val_same_file(file(n), val, same, stel.v, e, same_header);
  }
  // The stream: st, sf (pass file 1, logical file 1, Header Array), an
  // optional range test, the two arrays, ef with action `act`, dn.
  void stream(bool range, char act = 'd') {
    const int32_t u = open_binary("s.axs", true);
    testing_common::write_update_stream(u, range, true, act);
    close(u);
    A.AXSUN = open_binary("s.axs", false);
  }
  std::vector<float> read(const std::string& n, const std::string& h) {
    std::string e;
    const std::vector<float> v = testing_common::read_six(file(n), h, e);
    EXPECT_FALSE(is_err(e)) << e;
    return v;
  }
  // Pass p holds a + 10 / m_p with a = 1 .. 6 (or a as given).
  void passes(const std::vector<float>& a) {
    const int m[3] = {2, 4, 6};
    for (int p = 0; p < 3; ++p) {
      std::vector<float> v;
      for (float x : a) v.push_back(x + 10.0f / static_cast<float>(m[p]));
      header_file("p" + std::to_string(p + 1) + ".har", v, {7, 8, 9, 10, 11, 12});
    }
  }
};

TEST_F(Updex, ThreePassesIntoTheUpdatedDataFile) {
  passes({1, 2, 3, 4, 5, 6});
  header_file("upd.har", {}, {1, 1, 1, 1, 1, 1}, "PREV");  // written earlier in the run
  stream(true);
  std::string e;
  Capture cap;
  KMUDEX(A, e);
  const std::string out = cap.text();
  ASSERT_FALSE(is_err(e)) << e << out;
  const std::vector<float> v = read("upd.har", "VALS");
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(v[static_cast<size_t>(i)], i + 1.0f, 1e-4) << i;
  EXPECT_EQ(read("upd.har", "SAME"), (std::vector<float>{7, 8, 9, 10, 11, 12}));  // copied from pass 1
  EXPECT_EQ(read("upd.har", "PREV"), std::vector<float>(6, 1.0f));                // kept in front
  EXPECT_EQ(status(1, 2), 'k');
  for (int32_t s : {5, 6, 7}) EXPECT_EQ(status(1, s), 'n') << "deleted: no file left for the error path";
  EXPECT_FALSE(std::filesystem::exists(file("p1.har")));
  EXPECT_FALSE(std::filesystem::exists(file("p3.har")));
  EXPECT_EQ(fludh1.v[0], "VALS");
  int32_t judged = 0;
  for (int32_t n : A.NCODE) judged += n;
  EXPECT_EQ(judged, 6);  // the same array is not judged
  EXPECT_EQ(count_of(out, "(Beginning the update after the extrapolation.)"), 1);
  EXPECT_EQ(count_of(out, "NEXT SUMMARY IS FOR UPDATED DATA FROM LOGICAL FILE basedata"), 1) << out;
  EXPECT_EQ(count_of(out, "ALL UPDATED DATA"), 0);
  EXPECT_EQ(A.ACCEPT, 1);
  EXPECT_EQ(rdlnam[0].substr(0, 8), "long VAL");
}

TEST_F(Updex, ExtrapolatedValueOutOfRange) {
  passes({1, -2, 3, 4, 5, 6});
  header_file("upd.har", {}, {1, 1, 1, 1, 1, 1}, "PREV");
  stream(true, 'k');
  A.KEEPPF = ' ';
  std::string e;
  Capture cap;
  KMUDEX(A, e);
  const std::string out = cap.text();
  EXPECT_EQ(e, "E-Extrap value out of range") << out;
  EXPECT_NE(out.find("%% Test that extrapolated values of VAL GE 0.0 fails"), std::string::npos) << out;
  for (int32_t s : {5, 6, 7}) EXPECT_EQ(status(1, s), 'k');  // end action "k" keeps them
  EXPECT_TRUE(std::filesystem::exists(file("p2.har")));
}

TEST_F(Updex, AutomaticAccuracyRedoAndALaterSubinterval) {
  // Subinterval 1 of 2: the values go to set 8, a new file.
  name(1, 8, "s8.har");
  name(2, 8, "x8.har");
  passes({1, -2, 3, 4, 5, 6});
  stream(true, 'd');
  A.KSUBIN = 1;
  A.NSUBIN = 2;
  A.AUTACC = 1;
  A.STFLAG = 0;
  std::string e;
  Capture cap;
  KMUDEX(A, e);
  const std::string out = cap.text();
  ASSERT_FALSE(is_err(e)) << e << out;
  EXPECT_EQ(A.ACCEPT, 0);
  EXPECT_EQ(A.RANGOK, 0);
  EXPECT_NE(out.find(" (Will redo this subinterval.)"), std::string::npos) << out;
  EXPECT_EQ(status(1, 8), 'k');
  EXPECT_NEAR(read("s8.har", "VALS")[1], -2.0f, 1e-4);
}

TEST_F(Updex, ExtraDataStartFileOfTheNextSubintervalOnlyWhenTheExtraRowHasOne) {
  // Subinterval 1 of 2 honouring the start record: the extra data's set 8
  // is made empty when start-up named it (the extra row has intermediate
  // files); without a name there is no such file and the update goes on.
  name(1, 8, "s8.har");
  for (bool named : {true, false}) {
    SCOPED_TRACE(named ? "named" : "not named");
    for (const char* f : {"x8.har", "s8.har", "s.axs"}) std::filesystem::remove(file(f));
    afs.v.assign(18, 'n');
    afn.v[static_cast<size_t>(1 + 2 * 7)] = named ? pad(file("x8.har"), 128) : std::string(128, ' ');
    passes({1, 2, 3, 4, 5, 6});
    stream(false, 'd');
    A.KSUBIN = 1;
    A.NSUBIN = 2;
    A.AUTACC = 1;
    A.STFLAG = 1;
    std::string e;
    Capture cap;
    KMUDEX(A, e);
    close(A.AXSUN);
    ASSERT_FALSE(is_err(e)) << e << cap.text();
    EXPECT_EQ(status(2, 8), named ? 'd' : 'n');
    EXPECT_EQ(std::filesystem::exists(file("x8.har")), named);
    EXPECT_EQ(status(1, 8), 'k');
    EXPECT_NEAR(read("s8.har", "VALS")[5], 6.0f, 1e-4) << "the data file's start file is written either way";
  }
}

TEST_F(Updex, StreamErrors) {
  struct Case {
    std::vector<std::string> codes;
    const char* err;
  } cases[] = {
      {{"cv", "dn"}, "E-Expect write after cv"},
      {{"zz"}, "E-Unexpected ACTP"},
      {{"wr"}, "E-Unexpected WRFLTP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    std::filesystem::remove(file("e.axs"));
    const int32_t u = open_binary("e.axs", true);
    Rec().t("BUDX", 4).put(u);
    for (const auto& code : c.codes) {
      fixture::write_marker(u, code);
      if (code == "cv") Rec().t("    ", 4).t("GE", 2).t("0", 20).put(u);
    }
    close(u);
    A.AXSUN = open_binary("e.axs", false);
    std::string e;
    Capture cap;
    KMUDEX(A, e);
    EXPECT_EQ(e, c.err);
    close(A.AXSUN);
  }
}

// The check of the stream before the run computes: the records read as the
// call with the same settings reads them, with no file to read or write
// yet; the stream's damage refused as that call refuses it, nothing else
// written, opened or changed.
TEST_F(Updex, CheckReadsTheStreamAsTheUpdateDoesAndTouchesNothing) {
  const auto check = [&](const std::string& coefficient, std::string& out) {
    std::filesystem::remove(file("s.axs"));
    stream(true);
    close(A.AXSUN);
    if (coefficient != "VAL") {
      // The first array's coefficient made one the model does not have.
      std::ifstream in(file("s.axs"), std::ios::binary);
      std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const size_t at = b.find(pad("VAL", 12));
      EXPECT_NE(at, std::string::npos);
      b.replace(at, 3, coefficient);
      std::ofstream(file("s.axs"), std::ios::binary | std::ios::trunc) << b;
    }
    A.AXSUN = open_binary("s.axs", false);
    A.CHECK = true;
    std::string e;
    Capture cap;
    KMUDEX(A, e);
    out = cap.text();
    return e;
  };
  const std::vector<char> afs0 = afs.v;
  // What the update sets at "sf" and "wr", and its outputs, hold values it
  // never writes: the check leaves them.
  fludh1.v[0] = "PREV";
  A.ACCEPT = 7;
  A.RQF = 99;
  A.NCODE.assign(18, 5);
  std::string out;
  EXPECT_EQ(check("VAL", out), "");
  EXPECT_EQ(out, "");
  for (const char* f : {"upd.har", "p1.har", "p2.har", "p3.har"}) EXPECT_FALSE(std::filesystem::exists(file(f))) << f;
  EXPECT_EQ(afs.v, afs0);
  EXPECT_EQ(fludh1.v[0], "PREV");
  EXPECT_EQ(rdlnam[0], std::string(70, ' '));
  EXPECT_EQ(A.ACCEPT, 7);
  EXPECT_EQ(A.RQF, 99);
  EXPECT_EQ(A.NCODE, std::vector<int32_t>(18, 5));
  // The whole stream was read: nothing follows where the check left it.
  {
    Capture quiet;
    StmtRecord r;
    std::string e;
    EXPECT_FALSE(read_stmt_record(A.AXSUN, r, "TEST", e));
    EXPECT_EQ(e, "E--END OF FILE DURING READ");
  }
  close(A.AXSUN);
  EXPECT_EQ(check("VAK", out), "E-Unknown coefficient VAK") << out;
  EXPECT_NE(out.find("s.axs'"), std::string::npos) << out;
  EXPECT_NE(testing::unwrapped(out).find("names a coefficient, where no entry of the Table file's table 'CSNM' names it"),
            std::string::npos)
      << out;
  close(A.AXSUN);
}

// A failure half-way through the updated data file: the first array is
// extrapolated and written, the second (copied from pass 1) is missing. KMUDEX stops
// with the file still marked "w" (being written), and the run's error
// path deletes it and the end-of-pass files, keeping the original data.
TEST_F(Updex, FailureMidWriteLeavesNoPartialFinalFile) {
  passes({1, 2, 3, 4, 5, 6});
  header_file("p1.har", {6, 7, 8, 9, 10, 11}, {7, 8, 9, 10, 11, 12}, "OTHR");  // pass 1 lacks SAME
  header_file("upd.har", {}, {1, 1, 1, 1, 1, 1}, "PREV");
  header_file("base.har", {}, {1, 1, 1, 1, 1, 1}, "PREV");
  afn.v[0] = pad(file("base.har"), 128);
  stream(false);
  std::string e;
  {
    Capture cap;
    KMUDEX(A, e);
    ASSERT_TRUE(is_err(e)) << cap.text();
    EXPECT_NE(e.find("HEADER NOT FOUND"), std::string::npos) << e;
  }
  EXPECT_EQ(status(1, 2), 'w');
  EXPECT_EQ(fludh1.v[0], "VALS");  // the first array went to the file
  for (int32_t s : {5, 6, 7}) EXPECT_EQ(status(1, s), 'r');
  // The run's file table as the error path sees it.
  Rxinc5 T;
  T.MMNFL = 2;
  T.AFN = afn;
  T.AFS = afs;
  T.FLTYP.take(2), T.FLSM.take(2), T.FLUDST.take(2), T.FLFM.take(2);
  T.FLTYP.v = {pad("old", 3), pad("", 3)};
  T.FLSM.v = {1, 0};
  T.FLUDST.v = {'y', 'n'};
  T.FLFM.v = {'h', ' '};
  DataUnits U;
  const std::array<int32_t, 4> x = {A.PASSUN[0], A.PASSUN[1], A.PASSUN[2], A.OUTUN};
  std::string out;
  {
    Capture cap;
    KMCDFE(T, 1, U, 1, 2, 0, 1, x, e);
    out = cap.text();
  }
  EXPECT_TRUE(is_err(e));  // the run's error stands
  EXPECT_FALSE(std::filesystem::exists(file("upd.har")));
  for (const char* n : {"p1.har", "p2.har", "p3.har"}) EXPECT_FALSE(std::filesystem::exists(file(n))) << n;
  EXPECT_TRUE(std::filesystem::exists(file("base.har")));
  EXPECT_EQ(read("base.har", "PREV"), std::vector<float>(6, 1.0f));
  EXPECT_EQ(count_of(out, "Deleted this run's incomplete final updated file"), 1) << out;
  for (int32_t s : {2, 5, 6, 7}) EXPECT_EQ(T.AFS.v[static_cast<size_t>((s - 1) * 2)], 'n') << s;
}

}  // namespace
}  // namespace novek
