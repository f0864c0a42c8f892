// The executor of the SUBSET and TRANSFER actions of the extra-statement
// work file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "cmdfile/datafiles.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hatest.h"
#include "files/openseq.h"
#include "modeltables/extraact.h"
#include "modeltables/sets.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "support/fixture.h"

namespace novek {
namespace {

using hatest::Capture;
using fixture::pad;

// Tests fill the global set tables with def() and subset(), write an action's records with work(),
// and hand the file to KMDEAC through run(). They then check the returned status, the captured
// text and often the next unread record, which shows how far the executor read.
class ExtraActionTest : public hatest::HaTest {
 protected:
  void SetUp() override {
    HaTest::SetUp();
    RXINC3 = Rxinc3{};
    RXINC5 = Rxinc5{};
    RXINC6 = Rxinc6{};
    KMRUN = RunWords{};
    KMRUN.PRELIM = true;
    std::string e;
    ALLEL("p", 1, e);
    ALLSSM("p", 1, e);
    ALLST("p", 6, e);
    ALLSS("p", 4, e);
    ALLFL(3, e);
    ALLWR(1, e);
    ALLTR(1, e);
    ASSERT_EQ(e, "");
    M.allocate();
    WQUNIT("new", U.RDUN, e);
    WQUNIT("new", U.WRUN, e);
  }
  // Set s with the given element names.
  void def(int32_t s, const std::vector<std::string>& names, int32_t stist = 0) {
    Rxinc5& m = RXINC5;
    const int32_t n = static_cast<int32_t>(names.size());
    m.SZUB(s) = m.SSZ(s) = n;
    m.STIST(s) = stist;
    // Names are appended after the NSTEL already stored, so ELAD is the old count plus one. With
    // (a b) stored first, the following set starts at 3.
    m.ELAD(s) = KMRUN.NSTEL + 1;
    m.STNM(s) = pad("S" + std::to_string(s), 12);
    std::string e;
    if (KMRUN.NSTEL + n > RXINC3.MMEL) KMINCP(KMRUN.NSTEL + n, RXINC3.MMEL, "MMEL", e);
    for (int32_t k = 0; k < n; ++k) RXINC3.STEL(KMRUN.NSTEL + 1 + k) = pad(names[static_cast<size_t>(k)], 12);
    KMRUN.NSTEL += n;
    m.NUMST = std::max(m.NUMST, s);
  }
  // Subset ss: small set s of big set b, its map reserved.
  void subset(int32_t ss, int32_t s, int32_t b, bool reserve = true) {
    Rxinc5& m = RXINC5;
    m.NUMSS = std::max(m.NUMSS, ss);
    m.SSLTSN(ss) = s;
    m.SSBGSN(ss) = b;
    // Without a reservation the caller sets SSMPST itself.
    if (!reserve) return;
    m.SSMPST(ss) = 0;
    std::string e;
    reserve_subset_map(ss, e);
    ASSERT_EQ(e, "");
  }
  // The subset store holding exactly n entries (contents cleared).
  void store_size(int32_t n) {
    std::string e;
    ALLSSM("d", n, e);
    ASSERT_EQ(e, "");
  }
  // Map entry k is the position in the big set of the small set's element k, read from SSMPST
  // onwards.
  std::vector<int32_t> map(int32_t ss, int32_t n) const {
    std::vector<int32_t> r;
    for (int32_t k = 0; k < n; ++k) r.push_back(RXINC6.SSMP(RXINC5.SSMPST(ss) + k));
    return r;
  }
  // A work file holding the records that follow an action record.
  int32_t work(const std::function<void(int32_t)>& records) {
    const std::string name = "xs" + std::to_string(++nwork) + ".rec";
    int32_t u = open_binary(name, true);
    records(u);
    // The closing "dn" record marks the place where the executor should stop; next_code() looks
    // for it afterwards.
    fixture::Rec().t("    ", 4).t("dn", 2).put(u);
    close(u);
    return open_binary(name, false);
  }
  // Layout of the record: four blanks, the subset number in bytes 5 to 8, the kind in byte 9, then
  // the set number and the form.
  static void head(int32_t u, int32_t ssno, char kind, int32_t set, char form) {
    fixture::Rec().t("    ", 4).i(ssno).c(kind).i(set).c(form).put(u);
  }
  // The text of the next record's bytes 5 and 6 (the code of "dn").
  static std::string next_code(int32_t u) {
    char rec[6] = {};
    if (host::read_record(u, {{rec, 6}}) != 0) return "??";
    return std::string(rec + 4, 2);
  }
  std::string run(int32_t x, const std::string& actp, ExtraActionRun r = {}) {
    std::string e;
    // Blanks first, so that a code found in kind afterwards was put there by this call.
    kind = "  ";
    Capture cap;
    KMDEAC(x, actp, r, U, 1, 1, M, kind, e);
    out = cap.text();
    return e;
  }

  ModelTables M;
  DataUnits U;
  std::string kind, out;
  int nwork = 0;
};

TEST_F(ExtraActionTest, LowMemoryProgramRefusesEveryActionUnread) {
  def(1, {"a", "b"});
  def(2, {"b"});
  subset(1, 2, 1);
  // The unknown code zz gets the same status, so the memory check comes before the check of the
  // code.
  for (const char* actp : {"ss", "tr", "zz"}) {
    int32_t x = work([](int32_t u) { head(u, 1, 'n', 2, ' '); });
    ExtraActionRun r;
    r.LOWMEM = 1;
    r.DOWR = r.FSTPAS = 1;
    EXPECT_EQ(run(x, actp, r), "E-Cannot work when LOWMEM is true");
    EXPECT_NE(out.find("A fatal error has occurred"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR RETURN FROM ROUTINE: KMDEAC"), std::string::npos) << out;
    // Nothing was read: the head record is still next.
    char rec[9] = {};
    EXPECT_EQ(host::read_record(x, {{rec, 9}}), 0);
    EXPECT_EQ(rec[8], 'n');
    close(x);
  }
}

TEST_F(ExtraActionTest, OrdinarySubsetMapMustFitTheStoreBeforeItIsBuilt) {
  // S2 = (c a) as subset 1 of S1 = (a b c); the map takes entries 1 and 2.
  def(1, {"a", "b", "c"});
  def(2, {"c", "a"});
  subset(1, 2, 1);
  ASSERT_EQ(RXINC5.SSMPST(1), 1);
  // The map needs entries 1 to 1 + 2 - 1 = 2, so a store of 2 just fits and a store of 1 is one
  // short.
  for (int32_t room : {2, 1}) {
    SCOPED_TRACE(room);
    store_size(room);
    int32_t x = work([](int32_t u) {
      head(u, 1, 'n', 2, ' ');
      fixture::write_record(u, fixture::SubsetRecord{1, 2, 1, 'e', 0, "    ", "S2", "S1"});
    });
    const std::string e = run(x, "ss");
    EXPECT_EQ(kind, "ss");
    if (room == 2) {
      ASSERT_EQ(e, "") << out;
      // c is element 3 of S1 and a is element 1.
      EXPECT_EQ(map(1, 2), (std::vector<int32_t>{3, 1}));
      EXPECT_EQ(next_code(x), "dn");
    } else {
      EXPECT_EQ(e, "E-Parameter value problem");
      EXPECT_NE(out.find("(Parameter problem with 'DSSMP'.)"), std::string::npos) << out;
      EXPECT_NE(out.find("(Current value is 1 but should be at least 2.)"), std::string::npos) << out;
      EXPECT_NE(out.find("ERROR RETURN FROM ROUTINE: KMDEAC"), std::string::npos) << out;
      // The subset executor did not run: its record is still unread.
      EXPECT_EQ(out.find("as a subset of"), std::string::npos) << out;
      EXPECT_EQ(RXINC6.SSMP(1), 0);
      EXPECT_NE(next_code(x), "dn");
    }
    close(x);
  }
}

TEST_F(ExtraActionTest, IntertemporalAndComplementSubsets) {
  // Intertemporal: S4 (4 elements from position 2) in S3 (6 elements); its
  // map start is far beyond the store and is never tested.
  def(3, std::vector<std::string>(6, "t"), 0);
  def(4, std::vector<std::string>(4, "u"), 2);
  subset(2, 4, 3, false);
  RXINC5.SSMPST(2) = 1000;
  store_size(1);
  int32_t x = work([](int32_t u) {
    head(u, 2, 'i', 4, ' ');
    fixture::write_record(u, fixture::IntertemporalSubsetRecord{2, 4, 3, 'i', "S4", "S3"});
  });
  ASSERT_EQ(run(x, "ss"), "") << out;
  // An offset takes the place of a map here: S4 starts at 2 and S3 at 0, which gives 2.
  EXPECT_EQ(RXINC5.SSIOS(2), 2);
  EXPECT_EQ(next_code(x), "dn");
  close(x);

  // Complement: A = (a b c d e) less R = (b d), subset 1 of A, is (a c e).
  def(1, {"a", "b", "c", "d", "e"});
  def(2, {"b", "d"});
  subset(1, 2, 1);
  // The map of R is filled by hand, since no action has built it: b is element 2 of A and d is
  // element 4.
  RXINC6.SSMP(RXINC5.SSMPST(1)) = 2;
  RXINC6.SSMP(RXINC5.SSMPST(1) + 1) = 4;
  def(5, {"a", "c", "e"});
  subset(3, 5, 1);
  x = work([](int32_t u) {
    head(u, 3, 'n', 5, 'C');
    fixture::write_record(u, fixture::ComplementRecord{1, 2, {1}, "S5", "S1"});
  });
  ASSERT_EQ(run(x, "ss"), "") << out;
  EXPECT_EQ(map(3, 3), (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(next_code(x), "dn");
  close(x);
}

TEST_F(ExtraActionTest, UnexpectedKindsAndCodes) {
  def(1, {"a", "b"});
  def(2, {"b"});
  subset(1, 2, 1);
  struct Case {
    std::string actp;
    char kind;
    int32_t ssno, set;
    const char* error;
  };
  // Each case spoils one value of an otherwise valid call; only subset 1 and sets 1 and 2 are
  // defined, so 7 and 9 are out of range.
  const std::vector<Case> cases = {
      {"ss", 'x', 1, 2, "E-Unexpected SETTP"},
      {"zz", 'n', 1, 2, "E-Unexpected ACTP"},
      {"ss", 'n', 7, 2, "E-Unexpected SSNO"},
      {"ss", 'n', 1, 9, "E-Unexpected LITSN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    int32_t x = work([&c](int32_t u) { head(u, c.ssno, c.kind, c.set, ' '); });
    EXPECT_EQ(run(x, c.actp), c.error);
    // The code is handed back even when the action is refused.
    EXPECT_EQ(kind, c.actp);
    EXPECT_NE(out.find("A fatal error has occurred"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR RETURN FROM ROUTINE: KMDEAC"), std::string::npos) << out;
    close(x);
  }
  // A head record cut short is a read error.
  int32_t x = work([](int32_t u) { fixture::Rec().t("    ", 4).i(1).put(u); });
  // The record ends after the subset number, before the kind, so the head cannot be read in full.
  EXPECT_EQ(run(x, "ss").substr(0, 2), "E-") << out;
  close(x);
}

TEST_F(ExtraActionTest, TransferSwitchesComeFromTheRunWords) {
  Rxinc5& t = RXINC5;
  t.FLTYP(1) = "old";
  t.FLTYP(2) = "new";
  t.FLFM(1) = t.FLFM(2) = 'h';
  t.FLLNAM(1) = pad("OLDDATA", 20);
  t.FLLNAM(2) = pad("NEWDATA", 20);
  t.AFN(1, 1, t.MMNFL) = pad(file("old.har"), 128);
  t.AFN(1, 2, t.MMNFL) = pad(file("upd.har"), 128);
  t.AFN(2, 1, t.MMNFL) = pad(file("new.har"), 128);
  // A positive target is the number of a new file, and -1 stands for the updated version of file
  // 1.
  struct Case {
    int32_t to;
    int32_t fstpas, dowr, doud, echo;
    bool done;
  };
  // A transfer to a new file needs FSTPAS and DOWR; one to the updated file needs DOWR and DOUD
  // and happens even with FSTPAS at 0. So with switches 0, 1, 1 target 2 is skipped while target
  // -1 is carried out.
  const std::vector<Case> cases = {
      {2, 1, 1, 0, 1, true},   {2, 1, 1, 0, 0, true},  {2, 0, 1, 1, 1, false}, {2, 1, 0, 1, 1, false},
      {-1, 0, 1, 1, 1, true}, {-1, 1, 1, 0, 1, false}, {-1, 1, 0, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.to) + " " + std::to_string(c.fstpas) + std::to_string(c.dowr) +
                 std::to_string(c.doud) + std::to_string(c.echo));
    // The files are made afresh for each case so that the record counts start equal: the new file
    // empty, the other two with one array.
    for (const char* name : {"old.har", "new.har", "upd.har"}) {
      std::filesystem::remove(file(name));
      int32_t u = open_binary(name, true);
      std::string e;
      Capture quiet;
      std::vector<int32_t> v = {5};
      if (std::string(name) != "new.har") PUTIV(u, std::string(name) == "old.har" ? "ABCD" : "UPD1", v, 1, 1, 1, 1, "x", e);
      close(u);
    }
    int32_t x = work([&c](int32_t u) { fixture::Rec().t("    ", 4).t("ABCD", 4).i(1).i(c.to).put(u); });
    ExtraActionRun r;
    r.FSTPAS = c.fstpas;
    r.DOWR = c.dowr;
    r.DOUD = c.doud;
    r.ECHO1 = c.echo;
    ASSERT_EQ(run(x, "tr", r), "") << out;
    EXPECT_EQ(kind, "tr");
    // The transfer record is read even when the transfer is skipped, so the work file stays in
    // step.
    EXPECT_EQ(next_code(x), "dn");
    std::string e;
    // Close what the transfer opened before the records are counted below and the next case
    // rebuilds the files.
    if (U.LFNOWR != 0) CLFILE(U.WRUN, "keep", e);
    if (U.LFNORD != 0) CLFILE(U.RDUN, "keep", e);
    U = DataUnits{U.RDUN, U.WRUN};
    const auto target = records(c.to > 0 ? "new.har" : "upd.har");
    // One array takes three records: the updated file already holds those of UPD1, so a transfer
    // brings it from 3 to 6 and the new file from 0 to 3.
    const size_t before = c.to > 0 ? 0 : 3;
    EXPECT_EQ(target.size(), c.done ? before + 3 : before);
    // ECHO1 affects the message, not the transfer itself.
    EXPECT_EQ(out.find("Transferring \"ABCD\"") != std::string::npos, c.done && c.echo != 0) << out;
    close(x);
  }
}

}  // namespace
}  // namespace novek
