// A data-only run of the tiny fixture model: its tables read from its
// Auxiliary Table file, the data statements of the preliminary step, step 1
// and step 2 carried out by the engine, reading through every medium and
// writing and displaying with golden outputs; then the same run with extra
// statements: subsets, a WRITE and header transfers taken from the
// extra-statement work file at every step, the history of the updated
// files, and the transfers under each duplicate-header policy.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>

#include <functional>

#include "files/headerarray/haarrays.h"
#include "common/runtext.h"
#include "modeltables/extraact.h"
#include "modeltables/flags.h"
#include "modeltables/history.h"
#include "modeltables/mttest.h"
#include "modeltables/rwstmt.h"
#include "modeltables/sets.h"
#include "rwframe.h"
#include "storage/model.h"

namespace novek::rwtest {
namespace {

// The tiny model's coefficients: 1 V1 (COM x IND, updated), 2 V2 (COM),
// 3 NT (integer scalar), 4 V3 (COM); its data statements those the tests
// carry out: READs of NT (5) and V1 (7) from base.har, of V2 at the
// terminal (8) and of V3 over SUBC from data.txt (9); WRITEs of V2 to
// out.txt (10), of V1 to new.har (12) and gams.txt (13) and of the set SUBC
// to out.txt (14); a DISPLAY of V1 (11). The files data.txt, new.har and
// gams.txt follow the tiny model's two.
fixture::Model run_model() {
  fixture::Model m = fixture::tiny_model();
  m.stmts = {{"st", {}}, {"st", {}}, {"st", {}}, {"ss", {}}, {"rd", {3}}, {"st", {3}}, {"rd", {1}},
             {"rd", {2}}, {"rd", {4}}, {"wr", {2}}, {"ds", {1}}, {"wr", {1}}, {"wr", {1}}, {"wr", {2}}};
  fixture::Read v2;
  v2.file = -1;
  v2.header = "V2";
  v2.ag = {1, 0, 0, 0, 0, 0, 0};
  fixture::Read v3;
  v3.file = 3;
  v3.header = "V3";
  v3.ag = {3, 0, 0, 0, 0, 0, 0};
  m.reads.push_back(v2);
  m.reads.push_back(v3);
  m.writes = {{2, "V2"}, {4, "NEW1"}, {5, "G1"}, {2, "SUBC"}};
  fixture::File data;
  data.sm = 'y';
  data.fm = 't';
  data.lnam = "data";
  data.anam = "data.txt";
  fixture::File made;
  made.sm = 'y';
  made.typ = "new";
  made.lnam = "made";
  made.anam = "new.har";
  fixture::File gams = made;
  gams.fm = 'g';
  gams.lnam = "gams";
  gams.anam = "gams.txt";
  m.files.push_back(data);
  m.files.push_back(made);
  m.files.push_back(gams);
  m.fludst = "ynnnnn";
  return m;
}

class DataRun : public mttest::ModelTest {
 protected:
  void TearDown() override {
    free_work();
    mttest::ModelTest::TearDown();
  }
  static void free_work() {
    std::string x;
    if (WQRWK.RWORK.allocated()) WQDRW(x);
    if (WQIWK.IWORK.allocated()) WQDIW(x);
  }
  void SetUp() override {
    mttest::ModelTest::SetUp();
    free_work();
    read_tables(run_model());
    Rxinc5& m = RXINC5;
    // The set statements of the preliminary step: COM, IND, SUBC (c1 c3
    // in COM).
    const std::vector<std::vector<std::string>> el = {{"c1", "c2", "c3"}, {"i1", "i2"}, {"c1", "c3"}};
    RXINC3.MMEL = 7;
    RXINC3.STEL.take(7, std::string(12, ' '));
    int32_t at = 1;
    for (int32_t s = 1; s <= 3; ++s) {
      m.SSZ(s) = static_cast<int32_t>(el[static_cast<size_t>(s - 1)].size());
      m.STELST(s) = 'k';
      m.ELAD(s) = at;
      for (const std::string& e : el[static_cast<size_t>(s - 1)]) RXINC3.STEL(at++) = fixture::pad(e, 12);
    }
    m.SSZ(4) = 3;
    m.SSMPST(1) = 1;
    m.SSMPST(2) = 3;
    RXINC6.DSSMP = 2;
    RXINC6.SSMP.take(2);
    RXINC6.SSMP(1) = 1;
    RXINC6.SSMP(2) = 3;
    // Logical files: 1 base.har and 2 out.txt of the model; 3 data.txt,
    // 4 new.har, 5 gams.txt as extra files.
    const char* names[] = {"base.har", "out.txt", "data.txt", "new.har", "gams.txt"};
    const char forms[] = {'h', 't', 't', 'h', 'g'};
    for (int32_t f = 1; f <= 5; ++f) {
      m.AFN(f) = fixture::pad(file(names[f - 1]), 128);
      m.FLFM(f) = forms[f - 1];
    }
    T.NUMFL = 5;
    for (int64_t i = 1; i <= m.DOIG.extent(); ++i) m.DOIG(i) = 'y';
    RDLNM.assign(static_cast<size_t>(T.MMNRD), std::string(70, ' '));
    std::string e;
    ALLRCM("?", 6, e);
    ALLICM("?", 6, e);
    ALLUCM("?", 6, e);
    WQUNIT("new", U.RDUN, e);
    WQUNIT("new", U.WRUN, e);
    S.RDTUN = open_binary("run.rdt", true);
    S.DSUNIT = open_text("disp.txt", true);
    S.DOWR = S.DODS = 1;
    S.ECHO1 = 1;
    testing::put_text(file("out.txt"), "");
    testing::put_text(file("gams.txt"), "");
    put_bytes("new.har", {0xFD});
  }

  // A statement of the model over coefficient CSNO.
  St stmt(const std::string& kind, int32_t igno, int32_t csno, int32_t flno, const std::string& header,
          int32_t readno = 0) const {
    St s;
    s.kind = kind;
    s.igno = igno;
    s.csno = csno;
    s.flno = flno;
    s.form = flno > 0 ? RXINC5.FLFM(flno) : 't';
    s.header = header;
    s.readno = readno;
    s.cname = hatest::trim(T.CSNM[static_cast<size_t>(csno - 1)]);
    s.cstp = T.CSTP[static_cast<size_t>(csno - 1)];
    s.csupd = T.CSNU[static_cast<size_t>(csno - 1)];
    const std::vector<int32_t> args[] = {{1, 2}, {1}, {}, {1}};
    s.args = args[csno - 1];
    return s;
  }

  // Carries out the statements one by one as the generated code does: the
  // coefficient into position 1 of its store, the engine, a READ's values
  // back into the coefficient.
  std::string step(const std::vector<St>& sts) {
    std::string e;
    for (const St& s : sts) {
      free_work();
      std::remove(file("stmts.axs").c_str());
      int32_t u = open_binary("stmts.axs", true);
      put_statement(u, s);
      close(u);
      u = open_binary("stmts.axs", false);
      S.AXSUN = u;
      std::vector<float>& v = values[s.csno];
      v.resize(6, 0.0f);
      std::vector<int32_t>& iv = ints[s.csno];
      iv.resize(6, 0);
      std::copy(v.begin(), v.end(), RXINC4.RCMEM.v.begin());
      std::copy(iv.begin(), iv.end(), RXINC4.ICMEM.v.begin());
      std::copy(updated.begin(), updated.end(), RXINC7.UCMEM.v.begin());
      float rcow[1] = {0.0f};
      {
        Capture cap;
        KMSCRS(S, R, 1, std::span<float>(rcow, 1), e);
        transcript += masked(cap.text());
      }
      close(u);
      if (is_err(e)) return e;
      if (s.kind == "rd" && S.DOSTMT != 0) {
        std::copy(RXINC4.RCMEM.v.begin(), RXINC4.RCMEM.v.begin() + 6, v.begin());
        std::copy(RXINC4.ICMEM.v.begin(), RXINC4.ICMEM.v.begin() + 6, iv.begin());
      }
    }
    return e;
  }

  // The text with the test's folder shown as <DIR>.
  std::string masked(std::string t) const {
    size_t p;
    while ((p = t.find(dir_)) != std::string::npos) t.replace(p, dir_.size(), "<DIR>");
    return t;
  }

  // V1 (COM x IND) with its set information, under HEADER.
  void put_v1(int32_t u, const std::string& header, const std::vector<float>& v, const std::string& longname) {
    SetInfo info;
    info.trailing_check = true;
    info.element_names = true;
    info.acdim = 2;
    info.coefficient_name = fixture::pad("V1", 12);
    info.set_names[0] = RXINC5.STNM(1);
    info.set_names[1] = RXINC5.STNM(2);
    info.letters[0] = info.letters[1] = "k";
    info.elad[0] = RXINC5.ELAD(1);
    info.elad[1] = RXINC5.ELAD(2);
    ElementStore st;
    st.stel = RXINC3.STEL.v;
    st.mmel = RXINC3.MMEL;
    std::string e;
    const Ext7 d{3, 2, 1, 1, 1, 1, 1};
    PUT7RE(u, header, v, d, {1, 1, 1, 1, 1, 1, 1}, d, true, info, st, longname, 8000, false, e);
    ASSERT_EQ(e, "");
  }

  // MORE adds arrays to base.har.
  void base_files(const std::function<void(int32_t, std::string&)>& more = {}) {
    // base.har: V1 and NT; data.txt: V3 over SUBC.
    int32_t u = open_binary("base.har", true);
    put_v1(u, "V1  ", {1, 2, 3, 4, 5, 6}, "Flows at base");
    std::string e;
    PUTIM(u, "NT  ", std::vector<int32_t>{3}, 1, 1, 1, 1, "Time count", e);
    if (more) more(u, e);
    close(u);
    ASSERT_EQ(e, "");
    testing::put_text(file("data.txt"), "2 real ;\n0.25 0.75\n");
  }

  RwStep S;
  std::vector<std::string> RDLNM;
  DataUnits U;
  RwTables R{T, RDLNM, U};
  std::map<int32_t, std::vector<float>> values;
  std::map<int32_t, std::vector<int32_t>> ints;
  std::vector<float> updated = std::vector<float>(6, 0.0f);
  std::string transcript;
};

TEST_F(DataRun, PreliminaryStepThenStepOneThenStepTwo) {
  base_files();
  // The READs: NT from base.har (for the sets), V2 at the terminal (READ 3),
  // V1 from base.har, V3 over SUBC from data.txt (READ 4).
  St nt = stmt("rd", 5, 3, 1, "NT  ", 1);
  St v2 = stmt("rd", 8, 2, -1, "    ", 3);
  St v1 = stmt("rd", 7, 1, 1, "V1  ", 2);
  const St v3 = subset_part(stmt("rd", 9, 4, 3, "    ", 4), {3}, {1}, {1});
  St w2 = stmt("wr", 10, 2, 2, "    ");
  St w1 = stmt("wr", 12, 1, 4, "NEW1");
  St g1 = stmt("wr", 13, 1, 5, "    ");
  St d1 = stmt("ds", 11, 1, 0, "    ");
  d1.dstext = "Flows at the first step";
  St ws = stmt("wr", 14, 2, 2, "    ");
  ws.cstp = 's';
  ws.csno = -3;
  ws.args = {};
  ws.cname = "SUBC";

  // Preliminary step: NT and the terminal READ of V2, kept for step 1.
  KMRUN.PRELIM = true;
  KMRUN.MEMFIX = 0;
  {
    TerminalInput in(file("in.txt"), "\n10 20 30\n");
    ASSERT_EQ(step({nt, v2}), "") << transcript;
  }
  EXPECT_EQ(ints[3][0], 3);
  EXPECT_EQ(values[2], (std::vector<float>{10, 20, 30, 0, 0, 0}));

  // Step 1: every READ, the WRITEs and the DISPLAY.
  KMRUN.PRELIM = false;
  KMRUN.MEMFIX = 1;
  S.FSTSTP = 1;
  values[2].assign(6, 0.0f);
  ASSERT_EQ(step({nt, v2, v1, v3, w2, w1, g1, d1, ws}), "") << transcript;
  EXPECT_EQ(values[2], (std::vector<float>{10, 20, 30, 0, 0, 0})) << "taken from the temporary file";
  EXPECT_EQ(values[1], (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(values[4], (std::vector<float>{0.25f, 0, 0.75f, 0, 0, 0}));
  EXPECT_EQ(T.RDTXOR[3], 'r');
  EXPECT_EQ(RDLNM[1], fixture::pad("Flows at base", 70));

  // Step 2: V1 (updated) from the update store; nothing else.
  S.FSTSTP = 0;
  S.KSTEPA = 2;
  updated = {6, 5, 4, 3, 2, 1};
  ASSERT_EQ(step({nt, v2, v1, v3, w2, w1, g1, d1, ws}), "") << transcript;
  EXPECT_EQ(values[1], (std::vector<float>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(values[4], (std::vector<float>{0.25f, 0, 0.75f, 0, 0, 0}));

  host::close_unit(U.WRUN, true);
  close(S.DSUNIT);
  expect_golden("data_run_transcript.txt", transcript);
  expect_golden("data_run_out.txt", testing::file_text(file("out.txt")));
  expect_golden("data_run_gams.txt", testing::file_text(file("gams.txt")));
  expect_golden("data_run_display.txt", testing::file_text(file("disp.txt")));

  // new.har, decoded without the file layer: header NEW1, an RE array of
  // 3 x 2 under the READ's long name, values 1 to 6 in the last record.
  auto recs = records("new.har");
  ASSERT_GE(recs.size(), 4u);
  EXPECT_EQ(hatest::text_at(recs[0], 0, 4), "NEW1");
  EXPECT_EQ(hatest::text_at(recs[1], 4, 2), "RE");
  EXPECT_EQ(hatest::trim(hatest::text_at(recs[1], 10, 70)), "Flows at base");
  EXPECT_EQ(hatest::i32_at(recs[1], 80), 7);
  EXPECT_EQ(hatest::i32_at(recs[1], 84), 3);
  EXPECT_EQ(hatest::i32_at(recs[1], 88), 2);
  const auto& last = recs.back();
  ASSERT_GE(last.size(), 24u);
  std::vector<float> v(6);
  std::memcpy(v.data(), last.data() + last.size() - 24, 24);
  EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST_F(DataRun, CheckOnReadWarnsOrStops) {
  // base.har holds V1 with the IND elements the other way round.
  std::swap(RXINC3.STEL(4), RXINC3.STEL(5));
  base_files();
  std::swap(RXINC3.STEL(4), RXINC3.STEL(5));
  KMRUN.MEMFIX = 1;
  S.FSTSTP = 1;
  St v1 = stmt("rd", 7, 1, 1, "V1  ", 2);
  S.CRCODE = "wwnn";
  EXPECT_EQ(step({v1}), "W-Check-on-read warning") << transcript;
  EXPECT_EQ(values[1], (std::vector<float>{1, 2, 3, 4, 5, 6}));
  S.CRCODE = "yfnn";
  values[1].assign(6, 0.0f);
  EXPECT_EQ(step({v1}), "E:Check-on-read fatal error") << transcript;
  EXPECT_EQ(values[1], std::vector<float>(6, 0.0f)) << "the values do not reach the coefficient";
}

// The rows of the write tables follow the statements of kind "wr" alone,
// one rule for the WRITEs' own checks and for the placing of the shocks: a
// row of another kind (here "wm" at statement 10) has none, and the WRITEs
// after it take the rows 1 to 3. A WRITE record at that row is a mismatch
// of the two files; a WRITE of a mapping at a "wr" row is one of the
// WRITEs. At step 2 the WRITEs are checked and not carried out.
TEST_F(DataRun, WritesAreNumberedAmongTheWriteStatementsAlone) {
  Rxinc5& m = RXINC5;
  KMRUN.MEMFIX = 1;
  S.FSTSTP = 0;
  S.KSTEPA = 2;
  St w1 = stmt("wr", 12, 1, 4, "NEW1");
  St g1 = stmt("wr", 13, 1, 5, "    ");
  St ws = stmt("wr", 14, 2, 2, "    ");
  ws.cstp = 's';
  ws.csno = -3;
  ws.args = {};
  ws.cname = "SUBC";
  St map = stmt("wr", 10, 2, 2, "    ");
  map.kind = "wm";
  map.maps1 = 1;
  map.maps2 = 1;
  // The tables as written: statement 10 a WRITE, WRITE 1 of V2 to out.txt.
  ASSERT_EQ(step({map, w1, g1, ws}), "") << transcript;

  // Statement 10 of another kind, the rows of the later WRITEs 1 to 3.
  m.IGTP(10) = "wm";
  m.NUMWR = 3;
  for (int32_t w = 1; w <= 3; ++w) {
    m.WRFLN(w) = m.WRFLN(w + 1);
    m.WRHD(w) = m.WRHD(w + 1);
  }
  transcript.clear();
  ASSERT_EQ(step({w1, g1, ws}), "") << transcript;
  // The shocks follow the last WRITE to a new text file: statement 14,
  // WRITE 3 to out.txt, found by the same rows.
  std::string kind, e;
  int32_t count = 0, early = 0;
  KMLSSW(14, kind, count, early, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(kind, "wr");
  EXPECT_EQ(count, 14);
  // A WRITE record at the row of the other kind.
  transcript.clear();
  EXPECT_EQ(step({map}), "E-Statement does not fit what it names");
  EXPECT_NE(testing::unwrapped(transcript).find(" disagree: statement 10 of the Statement file is a WRITE, where entry "
                                                "10 of the Table file's table 'IGTP' holds 'wm'."),
            std::string::npos)
      << transcript;
}

// The extra statements of the run, on the extra-statement work file that
// the main program reads from its start in the data phase of every step:
// an ordinary SUBSET (SUB2 = c3 c1 of COM), an intertemporal SUBSET (TFUT,
// from the second element of TIME), a WRITE of coefficient 5 to out.txt,
// a TRANSFER of "new1" to new.har, a TRANSFER of the unread headers to
// new.har and one to the updated version of base.har.
class ExtraRun : public DataRun {
 protected:
  void SetUp() override {
    DataRun::SetUp();
    Rxinc5& m = RXINC5;
    // Sets 5 and 6 and subsets 2 and 3 as the parsing of the extra
    // statements leaves them; SUB2's names follow those of the model.
    RXINC3.STEL.take(9, std::string(12, ' '));
    const char* el[] = {"c1", "c2", "c3", "i1", "i2", "c1", "c3", "c3", "c1"};
    for (int32_t k = 1; k <= 9; ++k) RXINC3.STEL(k) = fixture::pad(el[k - 1], 12);
    RXINC3.MMEL = 9;
    m.NUMST = 6;
    m.STNM(5) = fixture::pad("SUB2", 12);
    m.SSZ(5) = m.SZUB(5) = 2;
    m.ELAD(5) = 8;
    m.STELST(5) = 'k';
    m.STNM(6) = fixture::pad("TFUT", 12);
    m.SSZ(6) = m.SZUB(6) = 2;
    m.STIST(6) = m.STIST(4) + 1;
    m.NUMSS = 3;
    m.SSLTSN(2) = 5;
    m.SSBGSN(2) = 1;
    m.SSLTSN(3) = 6;
    m.SSBGSN(3) = 4;
    m.SSMPST(2) = m.SSMPST(3) = 0;
    KMRUN.NSSMP = 2;
    std::string e;
    reserve_subset_map(2, e);
    ASSERT_EQ(e, "");
    // Logical files 3 to 5 and the updated version of base.har.
    const char* typ[] = {"old", "new", "new"};
    const char* lnam[] = {"extradata", "newdata", "gamsdata"};
    for (int32_t f = 3; f <= 5; ++f) {
      m.FLTYP(f) = typ[f - 3];
      m.FLLNAM(f) = fixture::pad(lnam[f - 3], 20);
    }
    m.AFN(1, 2, m.MMNFL) = fixture::pad(file("upd.har"), 128);
    // The TRANSFER of "new1" by name joins the transfer table.
    m.NUMTR = 2;
    m.TRHD(2) = "new1";
    m.TRFLN1(2) = 1;
    m.TRFLN2(2) = 4;
    // Coefficient 5 of the program's numbering: IND x COM.
    NOVEK.C[5] = RealArray{};
    SSAL1C(5, m.MMNST, m.SSZ.data(), e);
    ASSERT_EQ(e, "");
    for (int64_t i = 1; i <= 6; ++i) NOVEK.C[5](i) = static_cast<float>(10 * i) + 0.5f;
    put_extra_file();
  }
  void TearDown() override {
    NOVEK.C[5] = RealArray{};
    DataRun::TearDown();
  }

  static void action(int32_t u, const char* code) { fixture::Rec().t("    ", 4).t(code, 2).put(u); }
  static void transfer(int32_t u, const std::string& header, int32_t from, int32_t to) {
    action(u, "tr");
    fixture::Rec().t("    ", 4).t(header, 4).i(from).i(to).put(u);
  }
  void put_extra_file() {
    int32_t u = open_binary("extra.xs", true);
    action(u, "ss");
    fixture::Rec().t("    ", 4).i(2).c('n').i(5).c(' ').put(u);
    fixture::write_record(u, fixture::SubsetRecord{2, 5, 1, 'e', 0, "    ", "SUB2", "COM"});
    action(u, "ss");
    fixture::Rec().t("    ", 4).i(3).c('i').i(6).c(' ').put(u);
    fixture::write_record(u, fixture::IntertemporalSubsetRecord{3, 6, 4, 'i', "TFUT", "TIME"});
    action(u, "3t");
    St w = stmt("wr", 13, 2, 2, "    ");
    w.csno = 5;
    w.args = {2, 1};
    w.cname = "X5";
    put_statement(u, w);
    transfer(u, "new1", 1, 4);
    transfer(u, " % r", 1, 4);
    transfer(u, " % r", 1, -1);
    action(u, "dn");
    close(u);
  }

  // The main program's loop: the work file read from its start, one action
  // record at a time, each action handed to its executor; the actions'
  // codes collect in kinds.
  std::string extra_step(const ExtraActionRun& r) {
    int32_t x = open_binary("extra.xs", false);
    std::string e;
    for (;;) {
      free_work();
      char rec[6] = {};
      if (host::read_record(x, {{rec, 6}}) != 0) {
        e = "E-no end of the extra actions";
        break;
      }
      const std::string code(rec + 4, 2);
      if (code == "dn") break;
      Capture cap;
      if (code == "3t") {
        // As the run driver reads them: records this program wrote.
        S.AXSUN = x;
        S.NSTMT = 1;
        S.EXTRA = 1;
        SSSCRS(S, R, e);
        S.EXTRA = 0;
        kinds += "3t ";
      } else {
        std::string kind = "  ";
        KMDEAC(x, code, r, U, S.RDFSNO, S.WRFSNO, T, kind, e);
        kinds += kind + " ";
      }
      transcript += masked(cap.text());
      if (is_err(e)) break;
    }
    close(x);
    return e;
  }

  // The arrays of a Header Array file as lines "header type long name",
  // decoded from its records without the file layer.
  std::string listing(const std::string& name) const {
    std::string out;
    const auto recs = records(name);
    for (size_t k = 0; k + 1 < recs.size(); ++k) {
      if (recs[k].size() != 4 || recs[k + 1].size() < 80) continue;
      out += hatest::text_at(recs[k], 0, 4) + " " + hatest::text_at(recs[k + 1], 4, 2) + " " +
             hatest::trim(hatest::text_at(recs[k + 1], 10, 70)) + "\n";
    }
    return out;
  }

  // The model's statements of the run.
  std::vector<St> model_statements() const {
    St nt = stmt("rd", 5, 3, 1, "NT  ", 1);
    St v2 = stmt("rd", 8, 2, -1, "    ", 3);
    St v1 = stmt("rd", 7, 1, 1, "V1  ", 2);
    St w1 = stmt("wr", 12, 1, 4, "NEW1");
    return {nt, v2, v1, w1};
  }

  void policy(char letter) {
    std::string e;
    WQDPHS("s", letter, 'n', 0, e);
  }

  std::string kinds;
};

// Arrays of base.har beyond the model's: one a TRANSFER names, one nobody
// reads and a system array.
void more_arrays(int32_t u, std::string& e) {
  PUTIM(u, "New1", std::vector<int32_t>{4, 5}, 2, 1, 2, 1, "Sent by name", e);
  PUTIM(u, "EXTR", std::vector<int32_t>{6}, 1, 1, 1, 1, "Read by nobody", e);
  PUTIM(u, "XXAB", std::vector<int32_t>{7}, 1, 1, 1, 1, "System array", e);
}

TEST_F(ExtraRun, ExtraActionsFollowTheModelStatementsAtEveryStep) {
  base_files(more_arrays);
  policy('w');
  ExtraActionRun r;
  r.DOWR = 1;
  r.ECHO1 = 1;

  // Preliminary step: the subsets are made, the WRITE and the transfers are
  // left for later, their records consumed.
  KMRUN.PRELIM = true;
  KMRUN.MEMFIX = 0;
  {
    TerminalInput in(file("in.txt"), "\n10 20 30\n");
    ASSERT_EQ(step({model_statements()[0], model_statements()[1]}), "") << transcript;
  }
  ASSERT_EQ(extra_step(r), "") << transcript;
  EXPECT_EQ(kinds, "ss ss 3t tr tr tr ");
  EXPECT_EQ(RXINC6.SSMP(RXINC5.SSMPST(2)), 3);
  EXPECT_EQ(RXINC6.SSMP(RXINC5.SSMPST(2) + 1), 1);
  EXPECT_EQ(RXINC5.SSIOS(3), 1);
  EXPECT_EQ(listing("new.har"), "");

  // Step 1: the model's WRITE puts NEW1 on new.har; the extra WRITE goes to
  // out.txt, "new1" is sent by name (a duplicate header, a warning under
  // this policy) and EXTR as unread; nothing reaches the updated file.
  KMRUN.PRELIM = false;
  KMRUN.MEMFIX = 1;
  S.FSTSTP = 1;
  r.FSTPAS = 1;
  ASSERT_EQ(step(model_statements()), "") << transcript;
  RXINC6.SSMP(RXINC5.SSMPST(2)) = 0;
  RXINC5.SSIOS(3) = 0;
  EXPECT_EQ(extra_step(r), "W-Duplicate headers") << transcript;
  EXPECT_EQ(RXINC6.SSMP(RXINC5.SSMPST(2)), 0) << "subsets are made in the preliminary step only";
  EXPECT_EQ(RXINC5.SSIOS(3), 0);

  // Step 2: the extra actions are read again and nothing is done.
  S.FSTSTP = 0;
  S.KSTEPA = 2;
  r.FSTPAS = 0;
  ASSERT_EQ(step(model_statements()), "") << transcript;
  ASSERT_EQ(extra_step(r), "") << transcript;

  // After the update: the updated files with their history and updated V1,
  // then the extra actions with the transfers to updated files switched on.
  int32_t u = open_binary("upd.har", true);
  std::string e;
  KMWHS(u, "header", "novek", 3, 2, {2, 4}, "gragg", e);
  ASSERT_EQ(e, "");
  put_v1(u, "V1  ", {6, 5, 4, 3, 2, 1}, "Flows at base");
  close(u);
  u = open_text("upd.txt", true);
  KMWHS(u, "text", "novek", 3, 2, {2, 4}, "gragg", e);
  ASSERT_EQ(e, "");
  close(u);
  r.DOUD = 1;
  ASSERT_EQ(extra_step(r), "") << transcript;

  host::close_unit(U.WRUN, true);
  close(S.DSUNIT);
  // The date line of the history is the day's.
  std::string history = testing::file_text(file("upd.txt"));
  const size_t at = history.find('-');
  ASSERT_TRUE(at != std::string::npos && at >= 2 && history.size() >= at + 9 && history[at + 4] == '-');
  history.replace(at - 2, 11, "dd-MON-yyyy");
  expect_golden("extra_run_transcript.txt", transcript);
  expect_golden("extra_run_out.txt", testing::file_text(file("out.txt")));
  expect_golden("extra_run_history.txt", history);
  expect_golden("extra_run_arrays.txt", "new.har\n" + listing("new.har") + "upd.har\n" + listing("upd.har"));
  // Every history line of the text file is a 60-character string of the
  // history array on upd.har.
  std::string all;
  for (const auto& rec : records("upd.har")) all.append(rec.begin(), rec.end());
  std::istringstream lines(testing::file_text(file("upd.txt")));
  int count = 0;
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind(" ! ", 0) != 0) continue;
    EXPECT_NE(all.find(fixture::pad(l.substr(3), 60)), std::string::npos) << l;
    ++count;
  }
  EXPECT_GE(count, 4);
}

TEST_F(ExtraRun, TransferToTheNewFileUnderEachDuplicatePolicy) {
  struct Case {
    char policy;
    const char* error;
    bool kept;
    const char* line;
  };
  const std::vector<Case> cases = {
      {'d', "E-Duplicate headers", false, "This new Header Array file deleted because of the above errors."},
      {'k', "E-Duplicate headers", true, "This new Header Array file kept despite the above errors."},
      {'w', "W-Duplicate headers", true, nullptr},
      {'i', "W-Duplicate headers", true, nullptr},
  };
  base_files(more_arrays);
  ExtraActionRun r;
  r.DOWR = r.FSTPAS = 1;
  KMRUN.MEMFIX = 1;
  S.FSTSTP = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    policy(c.policy);
    put_bytes("new.har", {0xFD});
    testing::put_text(file("out.txt"), "");
    transcript.clear();
    kinds.clear();
    const std::vector<St> ms = model_statements();
    ASSERT_EQ(step({ms[0], ms[2], ms[3]}), "") << transcript;
    EXPECT_EQ(extra_step(r), c.error) << transcript;
    EXPECT_EQ(std::filesystem::exists(file("new.har")), c.kept);
    if (c.line != nullptr) {
      // The run stops at the first transfer.
      EXPECT_NE(transcript.find(c.line), std::string::npos) << transcript;
      EXPECT_EQ(kinds, "ss ss 3t tr ");
      EXPECT_NE(transcript.find("ERROR RETURN FROM ROUTINE: KMTRHD"), std::string::npos) << transcript;
      EXPECT_NE(transcript.find("ERROR RETURN FROM ROUTINE: KMDEAC"), std::string::npos) << transcript;
      if (c.kept) {
        EXPECT_EQ(listing("new.har"), "NEW1 RE Flows at base\nNew1 2I Sent by name\n");
      }
    } else {
      EXPECT_EQ(transcript.find("This new Header Array file"), std::string::npos) << transcript;
      EXPECT_EQ(kinds, "ss ss 3t tr tr tr ");
      EXPECT_EQ(listing("new.har"),
                "NEW1 RE Flows at base\nNew1 2I Sent by name\nEXTR 2I Read by nobody\n");
      // The end of the run recalls the first file with duplicates.
      char letter = ' ';
      std::string e;
      Capture cap;
      WQDPHS("m", letter, ' ', 0, e);
      EXPECT_NE(cap.text().find("There have been duplicate headers"), std::string::npos) << cap.text();
      EXPECT_NE(cap.text().find(file("new.har")), std::string::npos) << cap.text();
    }
    EXPECT_NE(transcript.find("Headers above are on file"), std::string::npos) << transcript;
    // The run's error path would close the files; here they are closed for
    // the next case.
    if (U.LFNOWR != 0) host::close_unit(U.WRUN, true);
    if (U.LFNORD != 0) host::close_unit(U.RDUN, true);
    U.LFNOWR = U.LFNORD = 0;
  }
}

}  // namespace
}  // namespace novek::rwtest
