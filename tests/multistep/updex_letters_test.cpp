// The letters of an array of the update stream read as their fields say:
// a type other than "r" and "i" writes nothing, an origin other than "n"
// and "f" is neither, a same flag other than "y" is not "y"; NUL and
// control bytes are no letters and are refused naming the Statement file.
// The array's references (the sets of its coefficient's arguments, its
// type, the READ of its data) are those of the model's tables.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/runtext.h"
#include "common/updatefiles.h"
#include "host/hostfile.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "msframe.h"
#include "multistep/updex.h"
#include "support/fixture.h"
#include "updex_fixture.h"

namespace novek {
namespace {

using fixture::pad;
using fixture::Rec;
using mstest::Capture;
using mstest::is_err;

// The letters and the READ number of the first array (VALS, coefficient
// VAL over REG x COM); the second (SAME, the same in every pass) as the
// fixture's stream writes it.
struct Letters {
  char type = 'r';
  char origin = 'f';
  char same = 'n';
  int32_t readno = 1;
  char form = ' ';  // the file form and the separator, which the update does not use
  char separator = ' ';
};

// Tables of two real coefficients, VAL and SAME, over REG x COM, read by
// READs 1 and 2.
void two_coefficients_read(ModelTables& T) {
  T.allocate();
  T.NUMCS = 2;
  T.CSNM[0] = pad("VAL", 12);
  T.CSNM[1] = pad("SAME", 12);
  T.CNIN[0] = T.CNIN[1] = 2;
  T.CSTNPS[0] = 1;
  T.CSTNPS[1] = 3;
  T.CSTN[0] = T.CSTN[2] = 1;
  T.CSTN[1] = T.CSTN[3] = 2;
  T.CSTP[0] = T.CSTP[1] = 'r';
  T.NUMRD = 2;
  T.RDCSNO[0] = 1;
  T.RDCSNO[1] = 2;
}

class UpdexLetters : public mstest::UpdexFixture {
 protected:
  void SetUp() override {
    mstest::UpdexFixture::SetUp();
    three_pass_model();
  }

  // The end-of-pass files (the update deletes them): pass p holds
  // a + 10 / m_p (a = 1 .. 6), whose extrapolation is a; SAME is 7 .. 12 in
  // every pass.
  void passes() {
    const int m[3] = {2, 4, 6};
    for (int p = 0; p < 3; ++p) {
      std::vector<float> v;
      for (int a = 1; a <= 6; ++a) v.push_back(static_cast<float>(a) + 10.0f / static_cast<float>(m[p]));
      std::string e;
      testing_common::write_val_same_file(file("p" + std::to_string(p + 1) + ".har"), v, {7, 8, 9, 10, 11, 12},
                                          stel.v, e);
      ASSERT_FALSE(is_err(e)) << e;
    }
  }

  void stream(const Letters& l) {
    std::filesystem::remove(file("s.axs"));
    const int32_t u = open_binary("s.axs", true);
    Rec().t("BUDX", 4).put(u);
    fixture::write_marker(u, "st");
    fixture::write_marker(u, "sf");
    Rec().t("    ", 4).i(1).i(1).c('h').put(u);
    for (const char* h : {"VALS", "SAME"}) {
      const bool val = h[0] == 'V';
      const std::string c = val ? "VAL" : "SAME";
      fixture::write_marker(u, "wr");
      Rec r;
      r.t("    ", 4).c('s').i(0).i(2).i(1).i(2).i(-1).i(0).c(val ? l.form : ' ').t(h, 4).t("    ", 4).i(8);
      r.c(val ? l.type : 'r').i(0).i(0).t(c, 12).i(0).c(val ? l.origin : 'f').t("col", 3).c(val ? l.separator : ' ');
      r.i(val ? l.readno : 2).c(val ? l.same : 'y').i(0).t("", 80);
      r.put(u);
      Rec().t("    ", 4).t("long " + c, 8).put(u);
    }
    fixture::write_marker(u, "ef");
    Rec().t("    ", 4).c('d').put(u);
    fixture::write_marker(u, "dn");
    close(u);
    A.AXSUN = open_binary("s.axs", false);
  }

  // Runs the update with the letters L; the error text, the output in OUT.
  std::string run(const Letters& l, std::string& out) {
    passes();
    // The updated data file as the run wrote it before the update.
    std::filesystem::remove(file("upd.har"));
    std::string w;
    testing_common::write_val_same_file(file("upd.har"), {}, {1, 1, 1, 1, 1, 1}, stel.v, w, "PREV");
    EXPECT_FALSE(is_err(w)) << w;
    afs.v.assign(18, 'n');
    rdlnam.assign(86, std::string(70, ' '));
    stream(l);
    std::string e;
    Capture cap;
    KMUDEX(A, e);
    out = cap.text();
    close(A.AXSUN);
    // A refused update leaves its files open: closed for the next run.
    for (const int32_t u : A.PASSUN) host::close_unit(u, true);
    host::close_unit(A.OUTUN, true);
    return e;
  }

  std::vector<float> values(const std::string& h) {
    std::string e;
    return testing_common::read_six(file("upd.har"), h, e);
  }
  int32_t judged() const {
    int32_t n = 0;
    for (int32_t c : A.NCODE) n += c;
    return n;
  }
};

TEST_F(UpdexLetters, EveryLetterReadsAsTheValueItStandsFor) {
  std::string out;
  // The origin is the initial-data letter of the statement's record: "y"
  // is neither "n" nor "f" (the long name of the READ is not taken from
  // the stream).
  ASSERT_FALSE(is_err(run({'r', 'y', 'n', 1}, out))) << out;
  const std::vector<float> neither = values("VALS");
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(neither[static_cast<size_t>(i)], i + 1.0f, 1e-4) << i;
  EXPECT_EQ(values("SAME"), (std::vector<float>{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(rdlnam[0], std::string(70, ' ')) << "an origin of neither kind takes no long name";
  EXPECT_EQ(judged(), 6);
  // Any other letter of the origin is neither "n" nor "f", as "y" is.
  for (const char origin : {'q', 'Y', ' '}) {
    SCOPED_TRACE(std::string("origin ") + origin);
    ASSERT_FALSE(is_err(run({'r', origin, 'n', 1}, out))) << out;
    EXPECT_EQ(values("VALS"), neither);
    EXPECT_EQ(rdlnam[0], std::string(70, ' '));
  }
  // The bytes of the file form and the separator are not used here (not
  // read at all): every byte there writes the same.
  for (const char form : {'h', 't', 'g', 'Z', '\x01', '\x7f', '\x80', '\xff', '\0'}) {
    SCOPED_TRACE(std::string("form ") + form);
    Letters l{'r', 'y', 'n', 1};
    l.form = form;
    ASSERT_FALSE(is_err(run(l, out))) << out;
    EXPECT_EQ(values("VALS"), neither);
  }
  for (const char separator : {',', '\t', '~', '\0', '\x03', '\x7f', '\x80'}) {
    SCOPED_TRACE(std::string("separator ") + separator);
    Letters l{'r', 'y', 'n', 1};
    l.separator = separator;
    ASSERT_FALSE(is_err(run(l, out))) << out;
    EXPECT_EQ(values("VALS"), neither);
  }
  // The same flag: only "y" means the same in every pass; any other letter
  // is extrapolated and judged as "n" is.
  for (const char same : {'x', 'N', '~'}) {
    SCOPED_TRACE(std::string("same ") + same);
    ASSERT_FALSE(is_err(run({'r', 'y', same, 1}, out))) << out;
    EXPECT_EQ(values("VALS"), neither);
    EXPECT_EQ(judged(), 6);
  }
  // The type: another than "r" and "i" writes nothing; the next array is
  // written as before.
  for (const char type : {'x', 'R', '#'}) {
    SCOPED_TRACE(std::string("type ") + type);
    ASSERT_FALSE(is_err(run({type, 'y', 'n', 1}, out))) << out;
    EXPECT_EQ(values("VALS"), std::vector<float>(6, -99.0f)) << "not written";
    EXPECT_EQ(values("SAME"), (std::vector<float>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(judged(), 0);
  }
}

// A byte that is no printable character is no letter: NUL, the control
// bytes, the tabulator, DEL and the bytes of 0x80 and more.
TEST_F(UpdexLetters, BytesThatAreNoLettersAreRefusedNamingTheFile) {
  std::vector<Letters> damaged(4);
  damaged[0].type = '\x01';
  damaged[1].type = '\x87';
  damaged[2].same = '\x7f';
  damaged[3].same = '\xe9';
  for (const Letters& l : damaged) {
    std::string out;
    EXPECT_EQ(run(l, out), "E-Damaged BUDX record") << out;
    EXPECT_NE(out.find("s.axs'"), std::string::npos) << out;
    EXPECT_NE(out.find("holds a kind or flag letter of no known value"), std::string::npos) << out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
  }
}

// The origin: a byte that is no printable character is no letter, refused
// naming the file.
TEST_F(UpdexLetters, OriginBytesThatAreNoLettersAreRefused) {
  for (const char origin : {'\0', '\t', '\x7f', '\x80'}) {
    Letters l;
    l.origin = origin;
    std::string out;
    EXPECT_EQ(run(l, out), "E-Unexpected INITLT") << out;
    EXPECT_NE(out.find("s.axs'"), std::string::npos) << out;
    EXPECT_NE(testing::unwrapped(out).find("for INITLT, which is no letter"), std::string::npos) << out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
    EXPECT_EQ(values("VALS"), std::vector<float>(6, -99.0f)) << "nothing written";
  }
}

TEST_F(UpdexLetters, ReadNumbers) {
  std::string out;
  // Below 1: no READ, so no long name to take; the values are written.
  Letters none;
  none.readno = -3;
  ASSERT_FALSE(is_err(run(none, out))) << out;
  EXPECT_NEAR(values("VALS")[5], 6.0f, 1e-4);
  // Beyond the model's READs: the text of the update's own check, the
  // file named.
  Letters beyond;
  beyond.readno = 87;
  EXPECT_EQ(run(beyond, out), "E-READNO out of range") << out;
  EXPECT_NE(out.find("s.axs'"), std::string::npos) << out;
  EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
}

TEST_F(UpdexLetters, ArraysAreThoseOfTheModelsCoefficients) {
  // Coefficient 1 VAL over REG x COM, real, read by READ 1 at VALS; 2 SAME
  // over REG x COM, read by READ 2 at SAME.
  ModelTables T;
  two_coefficients_read(T);
  T.RDHD[0] = "VALS";
  T.RDHD[1] = "SAME";
  A.TABLES = &T;
  std::string out;
  ASSERT_FALSE(is_err(run({}, out))) << out;
  EXPECT_NEAR(values("VALS")[5], 6.0f, 1e-4);
  // The READ's header in another letter case is the same header.
  {
    ModelTables lower = T;
    lower.RDHD[0] = "vals";
    A.TABLES = &lower;
    ASSERT_FALSE(is_err(run({}, out))) << out;
    EXPECT_NEAR(values("VALS")[5], 6.0f, 1e-4);
  }

  // Either file may be the damaged one: the two are said to disagree, with
  // what the update record holds and the Table file's entry.
  struct Case {
    const char* what;
    std::function<void(ModelTables&)> change;
    const char* message;
  } cases[] = {
      {"sets", [](ModelTables& t) { t.CSTN[0] = 2; },
       "the update of 'VAL' of the Statement file runs its index 1 over set 1, where entry 1 of the Table file's "
       "table 'CSTN' holds '2'"},
      {"count", [](ModelTables& t) { t.CNIN[0] = 1; },
       "the update of 'VAL' of the Statement file gives it the index count 2, where entry 1 of the Table file's "
       "table 'CNIN' holds '1'"},
      {"type", [](ModelTables& t) { t.CSTP[0] = 'i'; },
       "the update of 'VAL' of the Statement file gives it the type 'r', where entry 1 of the Table file's table "
       "'CSTP' holds 'i'"},
      {"READ", [](ModelTables& t) { t.RDCSNO[0] = 2; },
       "the update of 'VAL' of the Statement file names READ 1, where the Table file's READ 1 reads coefficient 2"},
      {"header", [](ModelTables& t) { t.RDHD[0] = "VALX"; },
       "the update of 'VAL' of the Statement file stores it at header 'VALS', where entry 1 of the Table file's "
       "table 'RDHD' holds 'VALX', the header of its READ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelTables changed = T;
    c.change(changed);
    A.TABLES = &changed;
    EXPECT_EQ(run({}, out), "E-Damaged BUDX record") << out;
    const std::string shown = novek::testing::unwrapped(out);
    EXPECT_NE(shown.find("s.axs' and the Auxiliary Table file "), std::string::npos) << out;
    EXPECT_NE(shown.find(std::string(" disagree: ") + c.message + "."), std::string::npos) << out;
  }
}

// Where the coefficient is read by a Header Array READ, an array's header is
// that of such a READ (letter case aside) whatever its READ number; a type
// that writes nothing is refused where a later subinterval (automatic
// accuracy) reads the coefficient back from a file the run updates, and
// writes nothing elsewhere.
TEST_F(UpdexLetters, WhatALaterSubintervalReadsBack) {
  const Rxinc5 saved = RXINC5;
  Rxinc5& m = RXINC5;
  m.FLTYP.take(2), m.FLSM.take(2), m.FLUDST.take(2), m.FLFM.take(2);
  m.FLTYP.v = {pad("old", 3), pad("old", 3)};
  m.FLSM.v = {1, 1};
  m.FLUDST.v = {'y', 'n'};
  m.FLFM.v = {'h', 'h'};
  ModelTables T;
  two_coefficients_read(T);
  T.RDFLN[0] = T.RDFLN[1] = 1;
  T.RDHD[0] = "VALS";
  T.RDHD[1] = "SAME";
  struct Case {
    const char* what;
    std::function<void(ModelTables&)> change;
    Letters letters;
    int32_t autacc;
    const char* message;  // "" accepted
  } cases[] = {
      {"no READ number, the READ's header", [](ModelTables&) {}, {'r', 'f', 'n', 0}, 1, ""},
      {"no READ number, in other letters", [](ModelTables& t) { t.RDHD[0] = "vals"; }, {'r', 'f', 'n', 0}, 1, ""},
      {"no READ number, another header", [](ModelTables& t) { t.RDHD[0] = "VALX"; }, {'r', 'f', 'n', 0}, 0,
       "the update of 'VAL' of the Statement file stores it at header 'VALS', where entry 1 of the Table file's "
       "table 'RDHD' holds 'VALX', the header its READs from Header Array files read it at"},
      {"no READ number, a READ of another file", [](ModelTables& t) { t.RDHD[0] = "VALX", t.RDFLN[0] = 2; },
       {'r', 'f', 'n', 0}, 0, "the update of 'VAL' of the Statement file stores it at header 'VALS'"},
      {"another header, no Header Array READ", [](ModelTables& t) { t.RDHD[0] = "VALX", t.RDFLN[0] = 0; },
       {'r', 'f', 'n', 0}, 0, ""},
      {"nothing written, read back", [](ModelTables&) {}, {'x', 'f', 'n', 1}, 1,
       "the update of 'VAL' of the Statement file gives it the type 'x', which writes nothing, where the next "
       "subinterval reads it from the updated data, where entry 1 of the Table file's table 'CSTP' holds 'r'"},
      {"nothing written, one subinterval", [](ModelTables&) {}, {'x', 'f', 'n', 1}, 0, ""},
      {"nothing written, read from a file not updated", [](ModelTables& t) { t.RDFLN[0] = 2; }, {'x', 'f', 'n', 0}, 1,
       ""},
      {"nothing written, no Header Array READ", [](ModelTables& t) { t.RDFLN[0] = 0; }, {'x', 'f', 'n', 0}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelTables changed = T;
    c.change(changed);
    A.TABLES = &changed;
    A.AUTACC = c.autacc;
    std::string out;
    const std::string e = run(c.letters, out);
    if (*c.message == 0) {
      EXPECT_FALSE(is_err(e)) << out;
      continue;
    }
    EXPECT_EQ(e, "E-Damaged BUDX record") << out;
    const std::string shown = novek::testing::unwrapped(out);
    EXPECT_NE(shown.find("s.axs' and the Auxiliary Table file "), std::string::npos) << out;
    EXPECT_NE(shown.find(c.message), std::string::npos) << out;
  }
  A.AUTACC = 0;
  RXINC5 = saved;
}

}  // namespace
}  // namespace novek
