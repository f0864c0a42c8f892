// The set-element work file, direct-access records and the statement-record
// peeks.
#include <unistd.h>

#include "modeltables/records.h"
#include "mttest.h"

namespace novek::mttest {
namespace {

using fixture::Rec;

// Runs each test with the test folder as the current directory, so a work file that the code under
// test creates there can be counted through dir_.
class RecordsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // Temporary work files are made in the current directory.
    ASSERT_NE(::getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
  }
  // Goes back to the old directory before the base class tears down, so the base finishes where it
  // started.
  void TearDown() override {
    ASSERT_EQ(::chdir(old_), 0);
    ModelTest::TearDown();
  }
  // Counts the .el2 entries directly in dir_, without going into subfolders. The tests use it to
  // see a work file appear and go away.
  size_t el2_files() const {
    size_t n = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir_))
      if (f.path().extension() == ".el2") ++n;
    return n;
  }
  char old_[4096] = {};
};

// KMRFE copies the listed names from the Auxiliary file to a work file, and KMTEM loads them from
// there into STEL and removes the file.
TEST_F(RecordsTest, ListedElementNamesReachStel) {
  fixture::Model m = fixture::tiny_model();
  fixture::write_axs(file("model.axs"), m);
  fixture::prepare_tables(m, T);
  Rxinc5& x = RXINC5;
  for (int32_t k = 1; k <= 4; ++k) {
    x.STELST(k) = m.sets[static_cast<size_t>(k - 1)].elst;
    x.SZUB(k) = m.sets[static_cast<size_t>(k - 1)].szub;
    // 99 is a value no set should keep, so the zeros expected for sets 3 and 4 must have been
    // written by KMRFE.
    x.ELAD(k) = 99;
  }
  int32_t axs = fixture::open_binary(file("model.axs"), false);
  int32_t el2 = 0;
  std::string e;
  KMRFE(axs, el2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(el2_files(), 1u);
  EXPECT_EQ(KMRUN.NSTEL, 5);
  EXPECT_EQ(x.ELAD(1), 1);
  // Set 1 has three names and takes positions 1 to 3, so set 2 starts at 1 + 3 = 4 and its two
  // names bring NSTEL to 5.
  EXPECT_EQ(x.ELAD(2), 4);
  EXPECT_EQ(x.ELAD(3), 0);
  EXPECT_EQ(x.ELAD(4), 0);
  KMTEM(el2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(el2_files(), 0u);
  ASSERT_EQ(RXINC3.MMEL, 5);
  std::vector<std::string> names;
  for (int32_t r = 1; r <= 5; ++r) names.push_back(trim(RXINC3.STEL(r)));
  EXPECT_EQ(names, (std::vector<std::string>{"c1", "c2", "c3", "i1", "i2"}));
}

// With no listed set the pair of calls must still succeed: KMTEM accepts the empty work file and
// leaves none behind.
TEST_F(RecordsTest, NoListedSetsGiveAnEmptyWorkFile) {
  fixture::Model m = fixture::tiny_model();
  for (auto& s : m.sets) s.elst = 'r';
  fixture::write_axs(file("model.axs"), m);
  fixture::prepare_tables(m, T);
  for (int32_t k = 1; k <= 4; ++k) RXINC5.STELST(k) = 'r';
  int32_t axs = fixture::open_binary(file("model.axs"), false);
  int32_t el2 = 0;
  std::string e;
  KMRFE(axs, el2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(KMRUN.NSTEL, 0);
  KMTEM(el2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(el2_files(), 0u);
}

TEST_F(RecordsTest, ElementRecordsEndingEarlyAreAReadError) {
  fixture::Model m = fixture::tiny_model();
  fixture::write_axs(file("model.axs"), m);
  fixture::prepare_tables(m, T);
  RXINC5.STELST(1) = 'f';
  RXINC5.SZUB(1) = 9;  // more names than the file holds
  int32_t axs = fixture::open_binary(file("model.axs"), false);
  int32_t el2 = 0;
  std::string e;
  Capture cap;
  KMRFE(axs, el2, e);
  EXPECT_EQ(e, "E--END OF FILE DURING READ");
  EXPECT_NE(cap.text().find("a read statement from unit number"), std::string::npos);
}

// Record 2 is the highest one written, so asking for record 7 must give an error and name that
// record in the message.
TEST_F(RecordsTest, DirectRecordsBeyondTheFileAreReported) {
  int32_t u = open_direct("work.el2", true, 12);
  std::string e;
  KLPTRC(u, 2, "abc         ", e);
  ASSERT_EQ(e, "");
  std::string t = blanks(12);
  KLGTRC(u, 2, t, e);
  EXPECT_EQ(t, "abc         ");
  Capture cap;
  KLGTRC(u, 7, t, e);
  EXPECT_TRUE(is_err(e));
  EXPECT_NE(cap.text().find("[Attempting to read record number 7 of direct access file.]"), std::string::npos);
}

TEST_F(RecordsTest, PeeksStepBackOverWhatTheyRead) {
  int32_t u = open_binary("stmts.axs", true);
  // A subset head, a READ group, a "wm" group and a SET statement.
  Rec().t("SSHD", 4).i(2).c('n').i(5).c('C').put(u);
  auto group = [&](const char* kind, bool wm) {
    Rec().t("GRP1", 4).t(kind, 2).i(7).put(u);
    if (wm) Rec().t("MAPR", 4).i(0).put(u);
    Rec r;
    // The fields follow the order in which put_statement writes them: action, coefficient 3, two
    // arguments (1 and 2), files, form, headers and so on. The peek must pass over both arguments
    // to reach type 'i', update mode 4 and the final 'u'.
    r.t("MAIN", 4).c('r').i(3).i(2).i(1).i(2).i(1).i(0).c('h').t("ABCD", 4).t("    ", 4).i(0).c('i');
    r.i(0).i(0).t("NT", 12).i(4).c('y').t("row", 3).c(',').i(1).c('u');
    r.put(u);
  };
  group("rd", false);
  group("wm", true);
  fixture::write_marker(u, "st");
  fixture::SetRecord s;
  // The four numbers differ, so values returned in the wrong order would fail the checks.
  s.n1 = 3;
  s.szcn = 11;
  s.iscn = 12;
  s.iecn = 13;
  fixture::write_record(u, s);
  fixture::write_marker(u, "ss");
  fixture::write_record(u, s);
  close(u);
  u = open_binary("stmts.axs", false);
  std::string e, kind;
  int32_t i1 = 0, i2 = 0, csno = 0, upd = 0;
  char c1 = ' ', c2 = ' ', act = ' ', tp = ' ', cu = ' ';
  // The first call passes 1 and must step back, since the second has to find the same record. The
  // second passes 0 and stays beyond it, where the "rd" group begins.
  for (int32_t pass = 0; pass < 2; ++pass) {
    KMRSSI(u, pass == 0 ? 1 : 0, i1, c1, i2, c2, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(i1, 2);
    EXPECT_EQ(c1, 'n');
    EXPECT_EQ(i2, 5);
    EXPECT_EQ(c2, 'C');
  }
  for (const char* k : {"rd", "wm"}) {
    KMR3TI(u, kind, csno, act, upd, tp, cu, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(kind, k);
    EXPECT_EQ(csno, 3);
    EXPECT_EQ(act, 'r');
    EXPECT_EQ(upd, 4);
    EXPECT_EQ(tp, 'i');
    EXPECT_EQ(cu, 'u');
    // The engine reads the group again: skip it here.
    StmtRecord r;
    // A "wm" group has a MAPR record between GRP1 and MAIN, hence three reads instead of two.
    // Ending on MAIN shows that the peek went back to the start of the group.
    for (int32_t n = 0; n < (kind == "wm" ? 3 : 2); ++n) ASSERT_TRUE(read_stmt_record(u, r, "TEST", e));
    EXPECT_EQ(r.text_at(0, 4), "MAIN");
  }
  int32_t setno = 0, szcn = 0, iscn = 0, iecn = 0;
  KMRSTI("km", u, setno, szcn, iscn, iecn, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(setno, 3);
  EXPECT_EQ(szcn, 11);
  EXPECT_EQ(iscn, 12);
  EXPECT_EQ(iecn, 13);
  StmtRecord r;
  ASSERT_TRUE(read_stmt_record(u, r, "TEST", e));
  EXPECT_EQ(r.text_at(4, 2), "st");
  // Passes the SET record itself, so the next peek meets the "ss" marker and must refuse it.
  ASSERT_TRUE(read_stmt_record(u, r, "TEST", e));
  Capture cap;
  KMRSTI("km", u, setno, szcn, iscn, iecn, e);
  EXPECT_EQ(e, "E-Expected ST");
}

TEST_F(RecordsTest, ShortAndDamagedStatementRecords) {
  int32_t u = open_binary("stmts.axs", true);
  Rec().t("GRP1", 4).t("rd", 2).i(7).put(u);
  Rec().t("MAIN", 4).c('r').i(3).i(9).put(u);  // NARG 9
  Rec().t("GRP1", 4).t("rd", 2).i(7).put(u);
  // One argument is announced but the record stops before it.
  Rec().t("MAIN", 4).c('r').i(3).i(1).put(u);  // ends inside the fields
  close(u);
  u = open_binary("stmts.axs", false);
  std::string e, kind;
  int32_t csno = 0, upd = 0;
  char act = ' ', tp = ' ', cu = ' ';
  Capture cap;
  KMR3TI(u, kind, csno, act, upd, tp, cu, e);
  EXPECT_EQ(e, "E-Auxiliary file value out of range");
  e.clear();
  // The failed call did not step back: this one starts at the second group, and the third call
  // finds the end of the file.
  KMR3TI(u, kind, csno, act, upd, tp, cu, e);
  EXPECT_EQ(e, "E--READ ERROR");
  e.clear();
  KMR3TI(u, kind, csno, act, upd, tp, cu, e);
  EXPECT_EQ(e, "E--END OF FILE DURING READ");
}

}  // namespace
}  // namespace novek::mttest
