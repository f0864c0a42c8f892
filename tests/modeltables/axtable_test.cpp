// Reading the model tables from the Auxiliary Table file and matching the
// Auxiliary files to the program.
#include <functional>

#include "cmdfile/auxfiles.h"
#include "common/runtext.h"
#include "mttest.h"

namespace novek::mttest {
namespace {

using fixture::Model;
using fixture::Options;
using novek::testing::unwrapped;

class AxTableTest : public ModelTest {
 protected:
  // Reads both groups of tables; the terminal output goes to out.
  std::string read_all(const Model& m, const Options& o = {}, bool doeq = true) { return read_both(m, out, o, doeq); }
  std::string out;
};

TEST_F(AxTableTest, FixtureFillsEveryTable) {
  ASSERT_EQ(read_all(fixture::tiny_model()), "");
  Rxinc5& m = RXINC5;
  EXPECT_EQ(trim(T.DTXT), "at 23:03:17 on 30-AUG-2001");
  EXPECT_EQ(m.IGTP(5), "rd");
  EXPECT_EQ(m.NCSRIG(8), 2);
  EXPECT_EQ(m.CSRIG(6), -100);
  // CSTNPS from CNIN = (2, 1, 0, 1).
  EXPECT_EQ(std::vector<int32_t>(T.CSTNPS.begin(), T.CSTNPS.begin() + 4), (std::vector<int32_t>{1, 3, 4, 4}));
  EXPECT_EQ(std::vector<int32_t>(T.CSTN.begin(), T.CSTN.begin() + 4), (std::vector<int32_t>{1, 2, 1, 1}));
  EXPECT_EQ(trim(T.CSNM[2]), "NT");
  EXPECT_EQ(T.CSTP.substr(0, 4), "rrir");
  EXPECT_EQ(T.CSOW[0], 0);
  EXPECT_EQ(T.CSPOS[3], 0);
  EXPECT_EQ(T.CSNU[0], 'y');
  EXPECT_EQ(T.CSMD[2], 1);
  EXPECT_EQ(trim(T.CSLB[1]), "totals");
  EXPECT_EQ(T.DWKP[0], 1);
  // The k-th READ statement reads CSRIG's entry at its list start.
  EXPECT_EQ(T.RDCSNO[0], 3);
  EXPECT_EQ(T.RDCSNO[1], 1);
  EXPECT_EQ(T.rdag(2, 2), 2);
  EXPECT_EQ(T.RDHD[1], "V1  ");
  EXPECT_EQ(T.RDDR[1], 3);
  EXPECT_EQ(trim(m.STNM(4)), "TIME");
  EXPECT_EQ(m.SZUB(1), 3);
  EXPECT_EQ(m.STELST(3), 'r');
  EXPECT_EQ(m.STTP(4), 'i');
  EXPECT_EQ(m.STELHD(3), "SUBC");
  EXPECT_EQ(m.STELFN(3), 1);
  EXPECT_EQ(m.STIEIN(4), 2);
  EXPECT_EQ(m.STISCN(4), 3);
  EXPECT_EQ(trim(m.STISTM(4)), "t");
  EXPECT_EQ(m.SSLTSN(1), 3);
  EXPECT_EQ(m.SSBGSN(1), 1);
  EXPECT_EQ(m.FLSM(1), 1);
  EXPECT_EQ(m.FLSM(2), 1);
  EXPECT_EQ(m.FLTYP(2), "new");
  EXPECT_EQ(m.FLFM(2), 't');
  EXPECT_EQ(trim(m.FLANAM(1)), "base.har");
  EXPECT_EQ(m.FLRLS(1), 5);
  EXPECT_EQ(m.FLUDST(1), 'y');
  EXPECT_EQ(m.FLUDST(3), 'n');
  EXPECT_EQ(m.TRHD(1), "TRA1");
  EXPECT_EQ(m.TRFLN2(1), 2);
  EXPECT_EQ(m.WRFLN(1), 2);
  EXPECT_EQ(T.csdm(1, 2), 2);
  EXPECT_EQ(T.csdm(2, 1), 3);
  EXPECT_EQ(T.UCWS[0], 1);
  EXPECT_EQ(trim(T.VCNM[1]), "q");
  EXPECT_EQ(T.VSTNPS[2], 4);
  EXPECT_EQ(T.VCST.substr(0, 3), "ccb");
  EXPECT_EQ(T.NCSV[0], 2);
  EXPECT_EQ(T.CSMV[2], 1);
  EXPECT_EQ(T.BVTP.substr(0, 3), "pcp");
  EXPECT_EQ(trim(T.EQNM[1]), "E2");
  EXPECT_EQ(T.ESTNPS[1], 2);
  EXPECT_EQ(T.ESTN[1], 2);
  EXPECT_EQ(T.vcdm(2, 2), 2);
  EXPECT_EQ(T.VCWS[3], 1);
  // The reads print nothing: the echo is off while they run and restored.
  std::string echo, e;
  WQEHA(echo, e);
  EXPECT_EQ(trim(echo), "on");
  EXPECT_EQ(out.find("read. Header"), std::string::npos) << out;
}

TEST_F(AxTableTest, HeadersInAnyOrderReadTheSame) {
  ASSERT_EQ(read_all(fixture::tiny_model()), "");
  ModelTables plain = T;
  Rxinc5 mod = RXINC5;
  host::close_all_units();
  std::filesystem::remove(file("model.axt"));
  Options o;
  o.shuffle = true;
  ASSERT_EQ(read_all(fixture::tiny_model(), o), "");
  EXPECT_EQ(T.CSNM, plain.CSNM);
  EXPECT_EQ(T.CSTN, plain.CSTN);
  EXPECT_EQ(T.RDCSNO, plain.RDCSNO);
  EXPECT_EQ(T.CSDM, plain.CSDM);
  EXPECT_EQ(T.VSTN, plain.VSTN);
  EXPECT_EQ(T.EQST, plain.EQST);
  EXPECT_EQ(RXINC5.STNM.v, mod.STNM.v);
  EXPECT_EQ(RXINC5.CSRIG.v, mod.CSRIG.v);
  EXPECT_EQ(RXINC5.FLUDST.v, mod.FLUDST.v);
}

TEST_F(AxTableTest, ModelsWithoutCoefficientsOrFilesNeedOnlyTheirHeaders) {
  // The writer leaves out every coefficient, READ and WRITE header.
  ASSERT_EQ(read_all(fixture::tiny_model_no_coefficients()), "");
  EXPECT_EQ(T.NUMCS, 0);
  host::close_all_units();
  std::filesystem::remove(file("model.axt"));
  // No file headers but FLUS, with exactly one entry.
  ASSERT_EQ(read_all(fixture::tiny_model_no_files()), "");
  EXPECT_EQ(RXINC5.FLUDST(1), 'n');
  EXPECT_EQ(T.RDFLN[0], -1);
}

TEST_F(AxTableTest, WithoutEquationsNoVariableOrEquationHeaderIsAsked) {
  Options o;
  o.omit = {"VCNM", "VCST", "VNIN", "VSTN", "VCPG", "VCLB", "NCSV", "CSMV", "VCLV", "VCLC", "CVTP", "BVTP",
            "EQNM", "EQLB", "EQST", "ENIN", "ESTN", "EQPG"};
  EXPECT_EQ(read_all(fixture::tiny_model(), o, false), "");
}

TEST_F(AxTableTest, WrongHeadersAreRefused) {
  struct Case {
    const char* what;
    Options o;
    std::function<void(Model&)> edit;
    const char* status;
  };
  Options shortnames;
  shortnames.csnm_length = 10;
  Options noflus;
  noflus.omit = {"FLUS"};
  Options nodwkp;
  nodwkp.omit = {"DWKP"};
  const std::vector<Case> cases = {
      {"CSNM of 10 characters", shortnames, nullptr, "E-UNEXPECTED LENGTH OF STRINGS"},
      {"no FLUS", noflus, nullptr, "E-HEADER NOT FOUND"},
      {"no DWKP without coefficients", nodwkp, [](Model& m) { m = fixture::tiny_model_no_coefficients(); },
       "E-HEADER NOT FOUND"},
      {"CSOW Y", {}, [](Model& m) { m.coefs[1].ow = 'Y'; }, "E-Unexpected CSOW"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Model m = fixture::tiny_model();
    if (c.edit) c.edit(m);
    EXPECT_EQ(read_all(m, c.o), c.status);
    host::close_all_units();
    std::filesystem::remove(file("model.axt"));
  }
}

// A file that no statement reads or writes (a third one, after the tiny
// model's two).
fixture::File unused_file(char sm) {
  fixture::File f;
  f.sm = sm;
  f.lnam = "spare";
  f.anam = "spare.har";
  return f;
}

TEST_F(AxTableTest, FlsmLettersOtherThanYGiveZero) {
  Model m = fixture::tiny_model();
  m.files.push_back(unused_file('Y'));
  m.fludst = "ynnn";
  ASSERT_EQ(read_all(m), "") << out;
  EXPECT_EQ(RXINC5.FLSM(3), 0);
}

TEST_F(AxTableTest, EveryNumberPointingIntoATableIsRangeChecked) {
  struct Case {
    const char* table;
    std::function<void(Model&)> edit;
    const char* status;
  };
  const char* range = "E-Auxiliary file value out of range";
  const std::vector<Case> cases = {
      {"CSRI", [](Model& m) { m.stmts[9].list = {9}; }, range},
      {"CSRI", [](Model& m) { m.stmts[9].list = {-2}; }, range},
      {"CNIN", [](Model& m) { m.coefs[2].sets = {1, 1, 1, 1, 1, 1, 1, 1}; }, range},
      {"CSTN", [](Model& m) { m.coefs[1].sets = {5}; }, range},
      {"CSTN", [](Model& m) { m.coefs[1].sets = {0}; }, range},
      {"STEF", [](Model& m) { m.sets[2].stelfn = 3; }, range},
      {"STIS", [](Model& m) { m.sets[3].stiscn = 5; }, range},
      {"SZUB", [](Model& m) { m.sets[1].szub = -1; m.sets[1].elements.clear(); }, range},
      {"SSLS", [](Model& m) { m.subsets[0].small = 0; }, range},
      {"SSBS", [](Model& m) { m.subsets[0].big = 5; }, range},
      {"SSEF", [](Model& m) { m.subsets[0].enfn = -1; }, range},
      {"FLDR", [](Model& m) { m.files[0].dr = -4; }, range},
      {"RDFN", [](Model& m) { m.reads[0].file = 3; }, range},
      {"RDFN", [](Model& m) { m.reads[0].file = -2; }, range},
      {"RDAG", [](Model& m) { m.reads[1].ag[1] = 5; }, range},
      {"RDDR", [](Model& m) { m.reads[1].dr = -1; }, range},
      {"READ list", [](Model& m) { m.stmts[6].list = {}; m.stmts[7].list = {2, 1}; }, range},
      {"READ count", [](Model& m) { m.stmts[6].kind = "fm"; }, "E-Auxiliary file counts do not agree"},
      {"TRF1", [](Model& m) { m.transfers[0].from = 0; }, range},
      {"TRF2", [](Model& m) { m.transfers[0].to = 3; }, range},
      {"WRFN", [](Model& m) { m.writes[0].file = -2; }, range},
      {"VNIN", [](Model& m) { m.vars[2].sets = {1, 1, 1, 1, 1, 1, 1, 1}; }, range},
      {"VSTN", [](Model& m) { m.vars[0].sets = {0}; }, range},
      {"CSMV", [](Model& m) { m.vars[0].csmv = {1, 5}; }, range},
      {"VCLV", [](Model& m) { m.vars[0].lv = 5; }, range},
      {"ENIN", [](Model& m) { m.eqs[0].sets = {1, 1, 1, 1, 1, 1, 1, 1}; }, range},
      {"ESTN", [](Model& m) { m.eqs[1].sets = {7}; }, range},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    Model m = fixture::tiny_model();
    c.edit(m);
    EXPECT_EQ(read_all(m), c.status);
    if (std::string(c.status) == range) {
      EXPECT_NE(out.find("%% Entry"), std::string::npos) << out;
      EXPECT_NE(out.find("Auxiliary Table file"), std::string::npos) << out;
    }
    host::close_all_units();
    std::filesystem::remove(file("model.axt"));
  }
}

// A value of a table that its field cannot hold (a code outside its list,
// a name of other characters, a label with a control character, a text
// that is no number): the file is named as damaged, with the entry and the
// table, and the read ends with "E-Unexpected <table>", no internal-error
// banner. The values are those the damages of the file leave: zero bytes,
// bytes of -1 (0xFF), a byte flipped.
TEST_F(AxTableTest, ValuesOutsideTheirFieldsAreDamage) {
  struct Case {
    const char* table;
    std::function<void(Model&)> edit;
    const char* entry;  // "entry <k> of its table '<table>' holds '<value>'"
  };
  const std::string nul(1, '\0'), ff(1, '\xFF');
  const std::vector<Case> cases = {
      {"IGTP", [&](Model& m) { m.stmts[7].kind = nul + nul; }, "entry 8 of its table 'IGTP' holds '\\x00\\x00'"},
      {"IGTP", [](Model& m) { m.stmts[6].kind = "r\x8D"; }, "entry 7 of its table 'IGTP' holds 'r\\x8d'"},
      {"CSNM", [](Model& m) { m.coefs[1].name = "V\xCD"; }, "entry 2 of its table 'CSNM' holds 'V\\xcd"},
      {"CSNM", [](Model& m) { m.coefs[0].name = "1V"; }, "entry 1 of its table 'CSNM' holds '1V"},
      {"CSOW", [](Model& m) { m.coefs[1].ow = 'Y'; }, "entry 2 of its table 'CSOW' holds 'Y'"},
      {"CSTP", [&](Model& m) { m.coefs[2].tp = '\0'; }, "entry 3 of its table 'CSTP' holds '\\x00'"},
      {"CSAS", [](Model& m) { m.coefs[0].as = '\xFF'; }, "entry 1 of its table 'CSAS' holds '\\xff'"},
      {"CSNU", [](Model& m) { m.coefs[3].nu = '\x1B'; }, "entry 4 of its table 'CSNU' holds '\\x1b'"},
      {"CSNU", [](Model& m) { m.coefs[1].nu = '\x80'; }, "entry 2 of its table 'CSNU' holds '\\x80', which is no letter"},
      {"CSLB", [](Model& m) { m.coefs[0].label = std::string("fl\0ws", 5); }, "entry 1 of its table 'CSLB' holds 'fl\\x00ws"},
      {"STNM", [](Model& m) { m.sets[1].name = "I ND"; }, "entry 2 of its table 'STNM' holds 'I ND"},
      {"STEH", [](Model& m) { m.sets[2].stelhd = "SU\x01" "C"; }, "entry 3 of its table 'STEH' holds 'SU\\x01C'"},
      {"ELST", [](Model& m) { m.sets[0].elst = '\0'; }, "entry 1 of its table 'ELST' holds '\\x00'"},
      {"STTP", [](Model& m) { m.sets[3].sttp = '\x96'; }, "entry 4 of its table 'STTP' holds '\\x96'"},
      {"FLSM", [](Model& m) { m.files[0].sm = '\0'; }, "entry 1 of its table 'FLSM' holds '\\x00'"},
      {"FLTP", [](Model& m) { m.files[1].typ = "ne\x88"; }, "entry 2 of its table 'FLTP' holds 'ne\\x88'"},
      // The kind of a file the extra statements' parser is still declaring.
      {"FLTP", [](Model& m) { m.files[0].typ = "und"; }, "entry 1 of its table 'FLTP' holds 'und', none of"},
      {"FLST", [](Model& m) { m.files[0].stat = '\0'; }, "entry 1 of its table 'FLST' holds '\\x00'"},
      {"FLST", [](Model& m) { m.files[1].stat = '\xFF'; }, "entry 2 of its table 'FLST' holds '\\xff', which is no letter"},
      {"FLSM", [](Model& m) { m.files[1].sm = '\x91'; }, "entry 2 of its table 'FLSM' holds '\\x91', which is no letter"},
      {"FLFM", [](Model& m) { m.files[1].fm = '\x8B'; }, "entry 2 of its table 'FLFM' holds '\\x8b'"},
      {"FLLN", [](Model& m) { m.files[0].lnam = "base\xFF" "data"; }, "entry 1 of its table 'FLLN' holds 'base\\xffdata"},
      {"FLAN", [](Model& m) { m.files[0].anam = "base\x7F.har"; }, "entry 1 of its table 'FLAN' holds 'base\\x7f.har"},
      {"FLTO", [](Model& m) { m.files[1].too = "rox"; }, "entry 2 of its table 'FLTO' holds 'rox'"},
      {"FLSP", [](Model& m) { m.files[1].spsp = '\0'; }, "entry 2 of its table 'FLSP' holds '\\x00'"},
      {"FLUS", [](Model& m) { m.fludst = "yxn"; }, "entry 2 of its table 'FLUS' holds 'x'"},
      {"RDIN", [](Model& m) { m.reads[1].in = '\0'; }, "entry 2 of its table 'RDIN' holds '\\x00'"},
      {"RDIN", [](Model& m) { m.reads[0].in = '\t'; }, "entry 1 of its table 'RDIN' holds '\\x09', which is no letter"},
      {"RDHD", [](Model& m) { m.reads[0].header = "N\xABT"; }, "entry 1 of its table 'RDHD' holds 'N\\xabT"},
      {"TRHD", [](Model& m) { m.transfers[0].header = std::string("TR\0" "1", 4); }, "entry 1 of its table 'TRHD' holds 'TR\\x001'"},
      {"WRHD", [](Model& m) { m.writes[0].header = "V\xCD"; }, "entry 1 of its table 'WRHD' holds 'V\\xcd"},
      {"VCNM", [](Model& m) { m.vars[1].name = "\x8E"; }, "entry 2 of its table 'VCNM' holds '\\x8e"},
      {"VCST", [](Model& m) { m.vars[0].st = '\0'; }, "entry 1 of its table 'VCST' holds '\\x00'"},
      {"VCST", [](Model& m) { m.vars[2].st = '\x7F'; }, "entry 3 of its table 'VCST' holds '\\x7f', which is no letter"},
      {"VCPG", [](Model& m) { m.vars[2].pg = '\x86'; }, "entry 3 of its table 'VCPG' holds '\\x86'"},
      {"VCLB", [](Model& m) { m.vars[0].label = "pri\x07" "ces"; }, "entry 1 of its table 'VCLB' holds 'pri\\x07ces"},
      {"VCLC", [](Model& m) { m.vars[1].lv = -1; m.vars[1].lc = "2.5x"; }, "entry 2 of its table 'VCLC' holds '2.5x"},
      {"VCLC", [](Model& m) { m.vars[1].lv = -1; m.vars[1].lc = "1e99"; }, "entry 2 of its table 'VCLC' holds '1e99"},
      {"CVTP", [](Model& m) { m.cvtp = std::string("p\0", 2); }, "entry 2 of its table 'CVTP' holds '\\x00'"},
      {"BVTP", [](Model& m) { m.bvtp = "pcb"; }, "entry 3 of its table 'BVTP' holds 'b'"},
      {"EQNM", [](Model& m) { m.eqs[0].name = std::string("E\0", 2); }, "entry 1 of its table 'EQNM' holds 'E\\x00"},
      {"EQST", [](Model& m) { m.eqs[1].st = '\xFF'; }, "entry 2 of its table 'EQST' holds '\\xff'"},
      {"EQPG", [](Model& m) { m.eqs[1].pg = 'x'; }, "entry 2 of its table 'EQPG' holds 'x'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    Model m = fixture::tiny_model();
    c.edit(m);
    EXPECT_EQ(read_all(m), std::string("E-Unexpected ") + c.table);
    const std::string o = unwrapped(out);
    EXPECT_NE(o.find("model.axt' is damaged: " + std::string(c.entry)), std::string::npos) << out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
    host::close_all_units();
    std::filesystem::remove(file("model.axt"));
  }
}

// Lists and counts of the file that the kinds of its statements and
// variables fix: a WRITE or a DISPLAY names one coefficient, a formula at
// least one, -1 and -100 stand only where a formula or a READ may hold
// them, and there are as many WRITE statements as WRITE table rows; the
// type letters are one for each variable of the linear system ("c") and
// one for each of those and the backsolved ones ("b").
TEST_F(AxTableTest, ListsAndCountsTheKindsFixAreChecked) {
  struct Case {
    const char* what;
    std::function<void(Model&)> edit;
    const char* status;
  };
  const char* range = "E-Auxiliary file value out of range";
  const char* counts = "E-Auxiliary file counts do not agree";
  const std::vector<Case> cases = {
      {"a WRITE of two coefficients", [](Model& m) { m.stmts[9].list = {2, 1}; }, counts},
      {"a DISPLAY of none", [](Model& m) { m.stmts[10].list = {}; }, counts},
      {"a formula of none", [](Model& m) { m.stmts[11].list = {}; }, counts},
      {"an assertion mark in a SET", [](Model& m) { m.stmts[5].list = {-100}; }, range},
      {"a sets mark second in a formula", [](Model& m) { m.stmts[7].list = {2, -1}; }, range},
      {"no coefficient in a DISPLAY", [](Model& m) { m.stmts[10].list = {0}; }, range},
      {"a WRITE statement too many", [](Model& m) { m.stmts[11].kind = "wr"; m.stmts[11].list = {4}; }, counts},
      {"a variable of the linear system too few", [](Model& m) { m.vars[1].st = 'o'; }, counts},
      {"a backsolved variable too many", [](Model& m) { m.vars[0].st = 'b'; }, counts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Model m = fixture::tiny_model();
    c.edit(m);
    EXPECT_EQ(read_all(m), c.status);
    EXPECT_NE(out.find("Auxiliary Table file"), std::string::npos) << out;
    EXPECT_NE(unwrapped(out).find("model.axt'"), std::string::npos) << out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
    host::close_all_units();
    std::filesystem::remove(file("model.axt"));
  }
}

// Values the fields may hold are read as they stand: a negative levels
// source with a constant levels value, labels with bytes of UTF-8, a blank
// header, the other letters of a file's use and a variable's status, a
// tabulator as separator.
TEST_F(AxTableTest, ValuesWithinTheirFieldsAreReadAsTheyStand) {
  Model m = fixture::tiny_model();
  m.vars[2].lv = -3;
  m.vars[2].lc = " 2.5";
  m.coefs[0].label = "flows \xC3\xA9t\xC3\xA9";
  m.reads[0].header = "    ";
  m.files.push_back(unused_file(' '));
  m.fludst = "ynnn";
  m.files[1].spsp = '\t';
  m.eqs[0].st = 'B';
  m.files[0].fm = 'g';
  ASSERT_EQ(read_all(m), "") << out;
  EXPECT_EQ(T.VCLV[2], -3);
  EXPECT_EQ(trim(T.VCLC[2]), " 2.5");
  EXPECT_EQ(trim(T.CSLB[0]), "flows \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(RXINC5.FLSM(3), 0);
  EXPECT_EQ(RXINC5.FLSPSP(2), '\t');
  EXPECT_EQ(T.EQST[0], 'B');
  EXPECT_EQ(RXINC5.FLFM(1), 'g');
}

// Fields every letter of which has a meaning are read as they stand and
// mean what the letter stands for: only "y" marks a coefficient needed at
// every step, a READ that lends its long name, a file in use;
// "c" and "b" alone put a variable in the system or among the backsolved
// ones; an "a" alone has the file named at run time; labels may hold
// tabulators; a coefficient
// that maps no sets has any number below 1 there.
TEST_F(AxTableTest, EveryValueThatHasAMeaningIsReadAsItStands) {
  Model m = fixture::tiny_model();
  m.coefs[0].nu = ' ';
  m.coefs[1].nu = '~';
  m.coefs[2].label = "time\tcount";
  m.coefs[3].md = -1;
  m.coefs[3].mc = -7;
  m.reads[1].in = ' ';
  m.files.push_back(unused_file('#'));
  m.files[0].stat = 'x';
  m.fludst = "ynnn";
  m.sets[1].label = "indus\ttries";
  // A variable of neither kind: the type letters leave it out.
  m.vars[0].st = ' ';
  m.cvtp = "c";
  m.bvtp = "cp";
  m.vars[1].label = "quan\ttities";
  m.eqs[1].label = "eq\ttwo";
  ASSERT_EQ(read_all(m), "") << out;
  const Rxinc5& x = RXINC5;
  EXPECT_EQ(T.CSNU.substr(0, 2), " ~");
  EXPECT_EQ(trim(T.CSLB[2]), "time\tcount");
  EXPECT_EQ(T.CSMD[3], -1);
  EXPECT_EQ(T.CSMC[3], -7);
  EXPECT_EQ(T.RDIN[1], ' ');
  EXPECT_EQ(x.FLSM(3), 0);
  EXPECT_EQ(x.FLSTAT(1), 'x');
  EXPECT_EQ(trim(x.STLB(2)), "indus\ttries");
  EXPECT_EQ(T.VCST[0], ' ');
  EXPECT_EQ(trim(T.VCLB[1]), "quan\ttities");
  EXPECT_EQ(trim(T.EQLB[1]), "eq\ttwo");
  EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
}

// The one-letter fields whose every letter has a meaning (CSNU, FLSM,
// FLST, RDIN, VCST) take the 95 printable ASCII characters, the blank
// among them, each standing for what the letter says ("y" alone a file in
// use); every other byte of the 256 (control characters, the tabulator,
// DEL, bytes of 0x80 and more) is refused naming the file and the entry.
TEST_F(AxTableTest, LetterFieldsTakeThePrintableCharactersAlone) {
  struct Field {
    const char* table;
    const char* entry;  // the entry changed, as the refusal names it
    std::function<void(Model&, char)> set;
  };
  const std::vector<Field> fields = {
      {"CSNU", "entry 2", [](Model& m, char c) { m.coefs[1].nu = c; }},
      {"FLSM", "entry 3",
       [](Model& m, char c) {
         m.files.push_back(unused_file(c));
         m.fludst = "ynnn";
       }},
      {"FLST", "entry 1", [](Model& m, char c) { m.files[0].stat = c; }},
      {"RDIN", "entry 2", [](Model& m, char c) { m.reads[1].in = c; }},
      // The third variable, backsolved: its type letters follow it.
      {"VCST", "entry 3",
       [](Model& m, char c) {
         m.vars[2].st = c;
         m.bvtp = c == 'c' || c == 'b' ? "pcp" : "pc";
         if (c == 'c') m.cvtp = "pcp";
       }},
  };
  int accepted = 0;
  for (const Field& f : fields) {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      SCOPED_TRACE(std::string(f.table) + " byte " + std::to_string(b));
      Model m = fixture::tiny_model();
      f.set(m, c);
      // The unit given back for the next byte.
      const std::string e = read_both(m, out);
      if (b >= 0x20 && b <= 0x7e) {
        ASSERT_EQ(e, "") << out;
        ++accepted;
        if (std::string(f.table) == "FLSM") {
          EXPECT_EQ(RXINC5.FLSM(3), c == 'y' ? 1 : 0);
        } else if (std::string(f.table) == "FLST") {
          EXPECT_EQ(RXINC5.FLSTAT(1), c);
        }
        continue;
      }
      ASSERT_EQ(e, std::string("E-Unexpected ") + f.table) << out;
      EXPECT_NE(unwrapped(out).find("model.axt' is damaged: " + std::string(f.entry) + " of its table '" + f.table +
                                    "'"),
                std::string::npos)
          << out;
      EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
    }
  }
  EXPECT_EQ(accepted, 5 * 95);
}

// A file the run reads (by a READ, for the names of a set or the map of a
// subset, as the source of a transfer) is an old file: a new one would be
// created over the file of that name, and one only to hold updated values
// has no original to read. Either is refused naming the Table file, the
// entry of 'FLTP' and what reads it; a file only to hold updated values
// that nothing reads is read as it stands.
TEST_F(AxTableTest, FilesTheRunReadsAreOldFiles) {
  // A third file, in use, of type TYP.
  const auto third = [](Model& m, const char* typ) {
    fixture::File f = unused_file('y');
    f.typ = typ;
    m.files.push_back(f);
    m.fludst = "ynnn";
  };
  struct Case {
    const char* what;
    std::function<void(Model&)> edit;
    const char* entry;
  };
  const std::vector<Case> cases = {
      {"a READ of a file only to hold updated values", [](Model& m) { m.files[0].typ = "wuv"; },
       "entry 1 of its table 'FLTP' holds 'wuv', a file only to hold updated values, which entry 1 of its table "
       "'RDFN' reads"},
      {"a READ of a new file", [](Model& m) { m.files[0].typ = "new"; },
       "entry 1 of its table 'FLTP' holds 'new', a file the run writes, which entry 1 of its table 'RDFN' reads"},
      {"the names of a set",
       [&](Model& m) {
         third(m, "wuv");
         m.sets[2].stelfn = 3;
       },
       "entry 3 of its table 'FLTP' holds 'wuv', a file only to hold updated values, which entry 3 of its table "
       "'STEF' reads"},
      {"the map of a subset",
       [&](Model& m) {
         third(m, "wuv");
         m.subsets[0].enfn = 3;
       },
       "entry 3 of its table 'FLTP' holds 'wuv', a file only to hold updated values, which entry 1 of its table "
       "'SSEF' reads"},
      {"the source of a transfer",
       [&](Model& m) {
         third(m, "wuv");
         m.transfers[0].from = 3;
       },
       "entry 3 of its table 'FLTP' holds 'wuv', a file only to hold updated values, which entry 1 of its table "
       "'TRF1' reads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model m = fixture::tiny_model();
    c.edit(m);
    EXPECT_EQ(read_all(m), "E-Unexpected FLTP") << out;
    EXPECT_NE(unwrapped(out).find("model.axt' is damaged: " + std::string(c.entry)), std::string::npos) << out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
    host::close_all_units();
    std::filesystem::remove(file("model.axt"));
  }
  Model m = fixture::tiny_model();
  third(m, "wuv");
  ASSERT_EQ(read_all(m), "") << out;
  EXPECT_EQ(RXINC5.FLTYP(3), "wuv");
}

// A file the run writes (by a WRITE, as the target of a transfer) is a new
// file: an old one would be written over the data the run reads, and one
// only to hold updated values gets no name of its own. Either is refused
// naming the Table file, the entry of 'FLTP' and what writes it; the
// terminal and no file, and a transfer to the updated version of its
// source, are read as they stand.
TEST_F(AxTableTest, FilesTheRunWritesAreNewFiles) {
  struct Case {
    const char* what;
    std::function<void(Model&)> edit;
    const char* entry;  // nullptr: read as it stands
  };
  const std::vector<Case> cases = {
      {"a WRITE to an old file", [](Model& m) { m.files[1].typ = "old"; },
       "entry 2 of its table 'FLTP' holds 'old', an existing file the run reads, which entry 1 of its table 'WRFN' "
       "writes"},
      {"a WRITE to a file only to hold updated values", [](Model& m) { m.files[1].typ = "wuv"; },
       "entry 2 of its table 'FLTP' holds 'wuv', a file only to hold updated values, which entry 1 of its table "
       "'WRFN' writes"},
      {"the target of a transfer",
       [](Model& m) {
         m.writes = {{-1, "V2"}};
         m.files[1].typ = "old";
       },
       "entry 2 of its table 'FLTP' holds 'old', an existing file the run reads, which entry 1 of its table 'TRF2' "
       "writes"},
      {"a WRITE to the terminal", [](Model& m) { m.writes = {{-1, "V2"}}; }, nullptr},
      {"a WRITE to no file", [](Model& m) { m.writes = {{0, "V2"}}; }, nullptr},
      {"a transfer to the updated version of its source", [](Model& m) { m.transfers[0].to = -1; }, nullptr},
      {"a transfer to the updated version of another file",
       [](Model& m) { m.transfers[0].to = -2; }, "Entry 1 of table 'TRF2' of the Auxiliary Table file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model m = fixture::tiny_model();
    c.edit(m);
    const std::string e = read_all(m);
    if (c.entry == nullptr) {
      EXPECT_EQ(e, "") << out;
    } else if (std::string(c.entry).starts_with("Entry")) {
      EXPECT_EQ(e, "E-Auxiliary file value out of range") << out;
      EXPECT_NE(unwrapped(out).find(c.entry), std::string::npos) << out;
    } else {
      EXPECT_EQ(e, "E-Unexpected FLTP") << out;
      EXPECT_NE(unwrapped(out).find("model.axt' is damaged: " + std::string(c.entry)), std::string::npos) << out;
    }
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
    host::close_all_units();
    std::filesystem::remove(file("model.axt"));
  }
}

// A number that names another thing of the model is checked against that
// thing's own record: a variable's levels coefficient is a real one with
// values, over the variable's sets; a READ's argument pattern fits the
// coefficient read; the start and end
// coefficients of an intertemporal set are single integers; the files that
// statements and sets read or write are files in use. Each mismatch names
// the Table file with the entry and what it names, without the banner.
TEST_F(AxTableTest, NumbersNamingAnotherThingAgreeWithItsRecord) {
  struct Case {
    const char* what;
    std::function<void(Model&, Options&)> edit;
    const char* entry;  // "entry <k> of its table '<table>' holds '<value>', <why>"
  };
  const std::vector<Case> cases = {
      {"VCLV of a coefficient over other sets", [](Model& m, Options&) { m.vars[0].lv = 1; },
       "entry 1 of its table 'VCLV' holds '1', a coefficient over other sets than the variable's"},
      {"VCLV of an integer coefficient", [](Model& m, Options&) { m.vars[1].lv = 3; },
       "entry 2 of its table 'VCLV' holds '3', a coefficient that is not real"},
      {"VCLV of a coefficient without values", [](Model& m, Options&) { m.vars[0].lv = 4; },
       "entry 1 of its table 'VCLV' holds '4', a coefficient that holds no values"},
      {"RDAG beyond the coefficient's arguments", [](Model& m, Options&) { m.reads[0].ag = {1}; },
       "entry 1 of its table 'RDAG' holds '1', an argument beyond those of the coefficient read"},
      {"RDAG without an argument", [](Model& m, Options&) { m.reads[1].ag = {1, 0}; },
       "entry 4 of its table 'RDAG' holds '0', no argument where the coefficient read has one"},
      {"RDAG of an element beyond the set", [](Model& m, Options&) { m.reads[1].ag = {1, -3}; },
       "entry 4 of its table 'RDAG' holds '-3', an element beyond the size of the coefficient's set"},
      {"STIS of a real coefficient", [](Model& m, Options&) { m.sets[3].stiscn = 1; },
       "entry 4 of its table 'STIS' holds '1', a coefficient that is not one integer"},
      {"RDFN of a file not in use", [](Model& m, Options&) { m.files[0].sm = 'n'; },
       "entry 1 of its table 'RDFN' holds '1', a file that its table 'FLSM' does not mark as used"},
      {"TRF2 of a file not in use", [](Model& m, Options&) { m.files[1].sm = ' '; },
       "entry 1 of its table 'TRF2' holds '2', a file that its table 'FLSM' does not mark as used"},
      {"WRFN of a file not in use",
       [](Model& m, Options&) {
         m.files[1].sm = 'N';
         m.transfers.clear();
       },
       "entry 1 of its table 'WRFN' holds '2', a file that its table 'FLSM' does not mark as used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Model m = fixture::tiny_model();
    Options o;
    c.edit(m, o);
    const std::string e = read_all(m, o);
    EXPECT_EQ(e.substr(0, 13), "E-Unexpected ") << e;
    EXPECT_NE(unwrapped(out).find("model.axt' is damaged: " + std::string(c.entry)), std::string::npos) << out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
    host::close_all_units();
    std::filesystem::remove(file("model.axt"));
  }
  // The same numbers naming things that agree are read.
  Model m = fixture::tiny_model();
  m.vars[0].lv = 2;
  m.reads[1].ag = {1, -2};
  m.sets[3].stiecn = 3;
  EXPECT_EQ(read_all(m), "") << out;
  EXPECT_EQ(T.VCLV[0], 2);
}

// The sizes of the arguments' sets (CSDM, VCDM) are written anew by the
// storage layout before anything reads them: the values the file holds
// stand for nothing and are read as they stand, whatever they are.
TEST_F(AxTableTest, ArgumentSizesTheLayoutRewritesAreReadAsTheyStand) {
  Options o;
  o.edit_ints = [](const std::string& t, std::vector<int32_t>& values) {
    if (t != "CSDM" && t != "VCDM") return;
    for (size_t k = 0; k < values.size(); ++k) values[k] = static_cast<int32_t>(k % 3 == 0 ? 7 : -2);
  };
  ASSERT_EQ(read_all(fixture::tiny_model(), o), "") << out;
  EXPECT_EQ(T.csdm(2, 1), -2);
  EXPECT_EQ(T.csdm(1, 1), 7);
  EXPECT_EQ(T.vcdm(1, 1), 7);
}

// The counts of the Statement file's head size the Table file's tables:
// a list of another length, a table of another size and an entry beyond a
// count are disagreements of the two files, and both are named; a bound of
// the table's own (an argument count of at most 7) names the Table file.
TEST_F(AxTableTest, ListLengthsMustAgreeWithTheHead) {
  struct Case {
    const char* what;
    std::function<void()> edit;  // of the counts the head gave
    const char* status;
    const char* shown;
    bool both;
  };
  const char* counts = "E-Auxiliary file counts do not agree";
  const std::vector<Case> cases = {
      {"argument sets one fewer", [&] { T.NCSTN = 3; }, counts, "gives 4 entries where 3 are expected.", true},
      {"a coefficient more", [&] { ++T.NUMCS; }, counts, "Table 'CSNM' of the Auxiliary Table file", true},
      {"a coefficient fewer", [&] { T.NUMCS = 3; }, "E-Auxiliary file value out of range",
       "which is outside the range 1 to 3 of that table.", true},
      {"sets fewer", [&] { RXINC5.NUMST = 1; }, "E-Unexpected IGTP",
       "holds 'st', a SET statement beyond the model's 1 sets.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t u = open_axt(fixture::tiny_model());
    c.edit();
    std::string e;
    {
      Capture cap;
      KMRXT1(u, "km", T, e);
      out = unwrapped(cap.text());
    }
    EXPECT_EQ(e, c.status);
    EXPECT_NE(out.find(c.shown), std::string::npos) << out;
    EXPECT_EQ(out.find(" %% The Auxiliary Statement file") != std::string::npos, c.both) << out;
    EXPECT_NE(out.find("model.axt'"), std::string::npos) << out;
    fixture::close_unit(u);
    std::filesystem::remove(file("model.axt"));
  }
  Model m = fixture::tiny_model();
  m.coefs[0].sets = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(read_all(m), "E-Auxiliary file value out of range");
  EXPECT_NE(out.find("which is outside the range 0 to 7 of that table."), std::string::npos) << out;
  EXPECT_EQ(out.find("Auxiliary Statement file"), std::string::npos) << out;
}

class ConsistencyTest : public ModelTest {
 protected:
  std::string check(const Model& m, const std::string& axs, const std::string& prog, std::string* out = nullptr) {
    int32_t u = open_axt(m);
    Capture cap;
    std::string e, dtxt;
    KMCAXD("km", fixture::pad(axs, 40), dtxt, u, fixture::pad(prog, 40), e);
    if (out) *out = cap.text();
    host::close_all_units();
    std::filesystem::remove(file("model.axt"));
    return e;
  }
};

TEST_F(ConsistencyTest, StampsAndBuildAreChecked) {
  const std::string stamp = "at 23:03:17 on 30-AUG-2001";
  Model m = fixture::tiny_model();
  std::string out;
  EXPECT_EQ(check(m, stamp, program_creation_text()), "");
  EXPECT_EQ(check(m, stamp + "   ", stamp), "");
  EXPECT_EQ(check(m, "at 10:00:00 on 01-JAN-2002", "at 11:00:00 on 01-JAN-2002", &out), "E-AX date problem");
  EXPECT_NE(out.find("%% Auxiliary files were created at different times."), std::string::npos) << out;
  EXPECT_NE(out.find("AXS file was created at 10:00:00 on 01-JAN-2002 while\n  AXT was created " + stamp + "."),
            std::string::npos)
      << out;
  EXPECT_EQ(check(m, stamp, "at 11:00:00 on 01-JAN-2002", &out), "E-PG date problem");
  EXPECT_NE(out.find("Program was created at 11:00:00 on 01-JAN-2002 while\n  AXS,AXT files were created " + stamp),
            std::string::npos)
      << out;
  m.ch90cd = 'n';
  EXPECT_EQ(check(m, stamp, stamp), "E-Auxiliary files made for the fixed-size build");
  m.ch90cd = 'Y';
  EXPECT_EQ(check(m, stamp, stamp, &out), "E-Unexpected CH90CD");
}

TEST_F(ConsistencyTest, StampMismatchOfTheFixtureFiles) {
  Options o;
  o.axt_stamp = "at 00:00:01 on 02-SEP-2001";
  fixture::write_axt(file("model.axt"), fixture::tiny_model(), o);
  fixture::prepare_tables(fixture::tiny_model(), T);
  int32_t u = fixture::open_binary(file("model.axt"), false);
  Capture cap;
  std::string e, dtxt;
  KMCAXD("km", fixture::pad("at 23:03:17 on 30-AUG-2001", 40), dtxt, u, program_creation_text(), e);
  EXPECT_EQ(e, "E-AX date problem");
  EXPECT_EQ(trim(dtxt), "at 00:00:01 on 02-SEP-2001");
}

}  // namespace
}  // namespace novek::mttest

namespace novek::mttest {
namespace {

// The fixture's Statement file head, read by the program's own reader,
// gives the counts the tables are sized with.
TEST_F(ConsistencyTest, StatementFileHeadMatchesTheTables) {
  const Model m = fixture::tiny_model();
  fixture::write_axs(file("model.axs"), m);
  fixture::prepare_tables(m, T);
  int32_t u = fixture::open_binary(file("model.axs"), false);
  AuxStatementHead head;
  std::string e;
  Capture cap;
  KMRAXS(u, kAuxiliaryVersion, head, e);
  ASSERT_EQ(e, "") << cap.text();
  const Rxinc5& x = RXINC5;
  EXPECT_EQ(head.g(1), T.NUMCS);
  EXPECT_EQ(head.g(2), T.NUMVC);
  EXPECT_EQ(head.g(3), T.NUMEQ);
  EXPECT_EQ(head.g(4), T.NUMFL);
  EXPECT_EQ(head.g(5), x.NUMST);
  EXPECT_EQ(head.g(6), x.NUMSS);
  EXPECT_EQ(head.g(7), T.NUMRD);
  EXPECT_EQ(head.g(8), x.NUMWR);
  EXPECT_EQ(head.g(10), T.NVSTN);
  EXPECT_EQ(head.g(11), T.NESTN);
  EXPECT_EQ(head.g(12), T.NCSTN);
  EXPECT_EQ(head.g(14), x.NUMTR);
  EXPECT_EQ(head.B3[0], x.NUMIG);
  EXPECT_EQ(head.B3[1], T.NCSRI);
  EXPECT_EQ(head.B3[2], T.NCSMV);
  EXPECT_EQ(head.b(9), T.NCVTP);
  EXPECT_EQ(head.b(11), T.NBVTP);
  EXPECT_EQ(trim(head.F5), "at 23:03:17 on 30-AUG-2001");
  close(u);
  // A file of another version is refused.
  Model old = m;
  old.version = 29;
  fixture::write_axs(file("old.axs"), old);
  u = fixture::open_binary(file("old.axs"), false);
  KMRAXS(u, kAuxiliaryVersion, head, e);
  EXPECT_EQ(e, "E-Incompatible Auxiliary files");
}

}  // namespace
}  // namespace novek::mttest
