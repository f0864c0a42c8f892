// A data-only run of the tiny fixture model: its tables read from its
// Auxiliary Table file, the data statements of the preliminary step, step 1
// and step 2 carried out by the engine, reading through every medium and
// writing and displaying with golden outputs.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>

#include "files/headerarray/haarrays.h"
#include "modeltables/mttest.h"
#include "modeltables/rwstmt.h"
#include "rwframe.h"

namespace novek::rwtest {
namespace {

// The tiny model's coefficients: 1 V1 (COM x IND, updated), 2 V2 (COM),
// 3 NT (integer scalar), 4 V3 (COM).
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
    read_tables(fixture::tiny_model());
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
        std::string t = cap.text();
        size_t p;
        while ((p = t.find(dir_)) != std::string::npos) t.replace(p, dir_.size(), "<DIR>");
        transcript += t;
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

  void base_files() {
    // base.har: V1 and NT; data.txt: V3 over SUBC.
    int32_t u = open_binary("base.har", true);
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
    PUT7RE(u, "V1  ", std::vector<float>{1, 2, 3, 4, 5, 6}, d, {1, 1, 1, 1, 1, 1, 1}, d, true, info, st,
           "Flows at base", 8000, false, e);
    PUTIM(u, "NT  ", std::vector<int32_t>{3}, 1, 1, 1, 1, "Time count", e);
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

class TerminalInput {
 public:
  TerminalInput(const std::string& path, const std::string& text) {
    testing::put_text(path, text);
    EXPECT_NE(std::freopen(path.c_str(), "r", stdin), nullptr);
    std::cin.clear();
  }
};

TEST_F(DataRun, PreliminaryStepThenStepOneThenStepTwo) {
  base_files();
  // The READs: NT from base.har (for the sets), V2 at the terminal (READ 3),
  // V1 from base.har, V3 over SUBC from data.txt (READ 4).
  St nt = stmt("rd", 5, 3, 1, "NT  ", 1);
  St v2 = stmt("rd", 8, 2, -1, "    ", 3);
  St v1 = stmt("rd", 7, 1, 1, "V1  ", 2);
  St v3 = stmt("rd", 9, 4, 3, "    ", 4);
  v3.actp = 'S';
  v3.ssarg = {3};
  v3.nssmap = {1};
  v3.mpsk = {1};
  St w2 = stmt("wr", 10, 2, 2, "    ");
  St w1 = stmt("wr", 12, 1, 4, "NEW1");
  St g1 = stmt("wr", 12, 1, 5, "    ");
  St d1 = stmt("ds", 11, 1, 0, "    ");
  d1.dstext = "Flows at the first step";
  St ws = stmt("wr", 12, 2, 2, "    ");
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

}  // namespace
}  // namespace novek::rwtest
