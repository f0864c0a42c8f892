// The records of READ, WRITE, DISPLAY and mapping WRITE statements and the
// part descriptors read from them, with the checks of what they hold.
#include <algorithm>
#include <string>
#include <vector>

#include "common/runtext.h"
#include "files/headerarray/hatest.h"
#include "modeltables/stmtrecords.h"
#include "modules/stores.h"
#include "support/fixture.h"

namespace novek {
namespace {

using fixture::Rec;
using hatest::Capture;
using hatest::is_err;

// The fields of a main record that the tests vary.
struct Main {
  char actp = 's';
  int32_t csno = 7;
  std::vector<int32_t> args = {1, 2};
  int32_t flno = 2, nwflno = 0;
  int32_t lnlen = 0;
};

void put_head(int32_t u, const std::string& kind, int32_t igno) { Rec().t("    ", 4).t(kind, 2).i(igno).put(u); }

void put_main(int32_t u, const Main& m) {
  Rec r;
  r.t("    ", 4).c(m.actp).i(m.csno).i(static_cast<int32_t>(m.args.size()));
  for (int32_t a : m.args) r.i(a);
  r.i(m.flno).i(m.nwflno).c('h').t("ABCD", 4).t("NEWH", 4).i(m.lnlen).c('r').i(1).i(99).t("COEFF1", 12).i(0);
  r.c('y').t("col", 3).c(',').i(3).c('n').i(55).t("shown with it", 80);
  r.put(u);
}

void put_long_name(int32_t u, const std::string& name) { Rec().t("    ", 4).t(name, name.size()).put(u); }

// Record 6: fixed elements, sets taken, chain counts, the chain, ZEROST.
void put_subsets(int32_t u, const std::vector<int32_t>& ieint, const std::vector<int32_t>& ssarg,
                 const std::vector<int32_t>& nssmap, int32_t nmpsk, const std::vector<int32_t>& mpsk) {
  Rec r;
  r.t("    ", 4);
  for (int32_t v : ieint) r.i(v);
  for (int32_t v : ssarg) r.i(v);
  for (int32_t v : nssmap) r.i(v);
  r.i(nmpsk);
  for (int32_t v : mpsk) r.i(v);
  r.i(1);
  r.put(u);
}

class StmtRecords : public hatest::HaTest {
 protected:
  void SetUp() override {
    hatest::HaTest::SetUp();
    saved = RXINC5;
    Rxinc5& m = RXINC5;
    m.NUMST = 3;
    m.NUMSS = 2;
    m.SSMPST.take(3);
    m.SSMPST(1) = 1;
    m.SSMPST(2) = 5;
    m.SSMPST(3) = 9;
  }
  void TearDown() override {
    RXINC5 = saved;
    hatest::HaTest::TearDown();
  }
  // Writes records with fill, then reads one statement back.
  template <class F>
  std::string read(F fill, DataStmt& s) {
    int32_t u = open_binary("st.axs", true);
    fill(u);
    close(u);
    u = open_binary("st.axs", false);
    std::string e;
    Capture cap;
    KMSCRR(u, 5, 0, s, e);
    text = cap.text();
    close(u);
    std::remove(file("st.axs").c_str());
    return e;
  }
  Rxinc5 saved;
  std::string text;
};

TEST_F(StmtRecords, ReadOverWholeSets) {
  DataStmt s;
  ASSERT_EQ(read([](int32_t u) { put_head(u, "rd", 4); put_main(u, Main{}); }, s), "") << text;
  EXPECT_EQ(s.IGTYPE, "rd");
  EXPECT_EQ(s.IGNO, 4);
  EXPECT_FALSE(s.mapping);
  EXPECT_EQ(s.CSNO, 7);
  EXPECT_EQ(s.NARG, 2);
  EXPECT_EQ(s.NWFLNO, 6);  // 0 stands for the file after the last
  EXPECT_EQ(s.HEADER, "ABCD");
  EXPECT_EQ(s.NWHEAD, "NEWH");
  EXPECT_EQ(s.CSWKST, 99);
  EXPECT_EQ(s.CNAME, fixture::pad("COEFF1", 12));
  EXPECT_EQ(s.TXOO, "col");
  EXPECT_EQ(s.TXSEP, ',');
  EXPECT_EQ(s.READNO, 3);
  EXPECT_EQ(s.UCPOS, 55);
  EXPECT_EQ(s.DSTEXT, fixture::pad("shown with it", 80));
  EXPECT_EQ(s.part.SSARG, (std::array<int32_t, 7>{1, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.part.IEINT, (std::array<int32_t, 7>{}));
}

TEST_F(StmtRecords, WriteLongNamesAndMappingWrites) {
  struct Case {
    bool mapping;
    std::string name;
    std::string want;
    bool blank;
  };
  for (const Case& c : std::vector<Case>{{false, "Some long name", "Some long name", false},
                                         {false, "", "", true},
                                         {true, " % Blank long name %", "", false}}) {
    DataStmt s;
    Main m;
    m.lnlen = static_cast<int32_t>(c.name.size());
    m.nwflno = 2;
    std::string e = read(
        [&](int32_t u) {
          put_head(u, c.mapping ? "wm" : "wr", 1);
          if (c.mapping) Rec().t("    ", 4).c('c').i(0).t("MAPA", 12).i(2).i(3).put(u);
          put_main(u, m);
          put_long_name(u, c.name);
        },
        s);
    ASSERT_EQ(e, "") << text;
    EXPECT_EQ(s.IGTYPE, "wr");
    EXPECT_EQ(s.mapping, c.mapping);
    EXPECT_EQ(s.NWFLNO, 2);
    EXPECT_EQ(s.LONGNM, fixture::pad(c.want, 70));
    EXPECT_EQ(s.LNBLNK, c.blank) << c.name;
    if (c.mapping) {
      EXPECT_EQ(s.MAPTP, 'c');
      EXPECT_EQ(s.MAPNM, fixture::pad("MAPA", 12));
      EXPECT_EQ(s.MAPS1, 2);
      EXPECT_EQ(s.MAPS2, 3);
    }
  }
}

// Fixed elements ("c") or subsets ("S") of a coefficient without
// arguments: the record of the part follows the statement's (the integers
// after the arguments' alone) and is read; where the next statement's
// marker follows instead, the statement is refused naming the file.
TEST_F(StmtRecords, PartOfACoefficientWithoutArgumentsIsReadWhereItsRecordFollows) {
  for (const char actp : {'c', 'S'}) {
    SCOPED_TRACE(std::string(1, actp));
    Main m;
    m.actp = actp;
    m.args = {};
    DataStmt s;
    std::string e = read(
        [&](int32_t u) {
          put_head(u, "rd", 1);
          put_main(u, m);
          if (actp == 'c')
            Rec().t("    ", 4).i(1).put(u);
          else
            Rec().t("    ", 4).i(0).i(1).put(u);
          put_head(u, "rd", 2);
        },
        s);
    EXPECT_EQ(e, "") << text;
    EXPECT_EQ(s.part.ZEROST, 1);
    e = read(
        [&](int32_t u) {
          put_head(u, "rd", 1);
          put_main(u, m);
          put_head(u, "rd", 2);
        },
        s);
    EXPECT_EQ(e, "E-Unexpected ACTP") << text;
    EXPECT_NE(novek::testing::unwrapped(text).find("and no record of the part follows it"), std::string::npos) << text;
    EXPECT_EQ(text.find("internal program error"), std::string::npos) << text;
  }
}

// The letter of a mapping WRITE: "c" writes the image elements' names,
// every other printable letter their numbers; a byte that is no letter is
// refused naming the file and the statement.
TEST_F(StmtRecords, MappingWriteLettersArePrintableCharacters) {
  const auto mapping = [&](char maptp, DataStmt& s) {
    Main m;
    m.nwflno = 2;
    return read(
        [&](int32_t u) {
          put_head(u, "wm", 6);
          Rec().t("    ", 4).c(maptp).i(0).t("MAPA", 12).i(2).i(3).put(u);
          put_main(u, m);
          put_long_name(u, "");
        },
        s);
  };
  for (const char byte : {'\0', '\t', '\x1f', '\x7f', '\x80', '\xff'}) {
    DataStmt s;
    EXPECT_EQ(mapping(byte, s), "E-Unexpected MAPTP") << int(static_cast<unsigned char>(byte)) << text;
    EXPECT_NE(text.find("st.axs'"), std::string::npos) << text;
    EXPECT_NE(text.find("statement 6 of it holds the letter"), std::string::npos) << text;
    EXPECT_EQ(text.find("internal program error"), std::string::npos) << text;
  }
  for (int c = 0x20; c < 0x7f; ++c) {
    DataStmt s;
    ASSERT_EQ(mapping(static_cast<char>(c), s), "") << static_cast<char>(c) << text;
    EXPECT_EQ(s.MAPTP, static_cast<char>(c));
    EXPECT_TRUE(s.mapping);
  }
}

TEST_F(StmtRecords, FixedElementsAndSubsetChains) {
  DataStmt s;
  Main m;
  m.actp = 'c';
  ASSERT_EQ(read(
                [&](int32_t u) {
                  put_head(u, "ds", 2);
                  put_main(u, m);
                  Rec().t("    ", 4).i(0).i(2).i(1).put(u);
                },
                s),
            "")
      << text;
  EXPECT_EQ(s.part.IEINT, (std::array<int32_t, 7>{0, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.part.SSARG, (std::array<int32_t, 7>{1, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.part.ZEROST, 1);

  // Two subset maps for argument 1, one offset-table index for argument 2,
  // argument 3 fixed.
  m.actp = 'S';
  m.args = {1, 2, 3};
  ASSERT_EQ(read(
                [&](int32_t u) {
                  put_head(u, "rd", 2);
                  put_main(u, m);
                  put_subsets(u, {0, 0, 4}, {3, 2, 0}, {2, -1, 0}, 3, {2, 1, 7});
                },
                s),
            "")
      << text;
  EXPECT_EQ(s.part.SSARG, (std::array<int32_t, 7>{3, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.part.IEINT, (std::array<int32_t, 7>{0, 0, 4, 0, 0, 0, 0}));
  EXPECT_EQ(s.part.NMPSK, 3);
  EXPECT_EQ(std::vector<int32_t>(s.part.MPSK.begin(), s.part.MPSK.begin() + 3), (std::vector<int32_t>{4, 0, 7}));

  // A full chain of 60 offset-table entries fits.
  m.args = {1};
  ASSERT_EQ(read(
                [&](int32_t u) {
                  put_head(u, "rd", 2);
                  put_main(u, m);
                  put_subsets(u, {0}, {1}, {-60}, 60, std::vector<int32_t>(60, 1));
                },
                s),
            "")
      << text;
  EXPECT_EQ(s.part.NMPSK, 60);
}

TEST_F(StmtRecords, DamagedOrInconsistentRecordsAreRefused) {
  struct Case {
    const char* what;
    std::string kind;
    Main m;
    bool subsets;
    std::vector<int32_t> ieint, ssarg, nssmap;
    int32_t nmpsk;
    std::vector<int32_t> mpsk;
    std::string want;  // the status, or "check" for a failed check code
  };
  const std::string range = "E-Auxiliary file value out of range";
  Main eight;
  eight.args = std::vector<int32_t>(8, 1);
  Main longname;
  longname.lnlen = 71;
  Main badset;
  badset.args = {1, 4};
  Main subs;
  subs.actp = 'S';
  subs.args = {1, 2};
  Main other;
  other.actp = 'q';
  // Fixed elements or subsets of a coefficient without arguments: the
  // record of the part would be the next statement's.
  Main fixed_none, subsets_none;
  fixed_none.actp = 'c';
  subsets_none.actp = 'S';
  fixed_none.args = subsets_none.args = {};
  const std::vector<Case> cases = {
      {"fixed of none", "rd", fixed_none, false, {}, {}, {}, 0, {}, "E-Unexpected ACTP"},
      {"subsets of none", "wr", subsets_none, false, {}, {}, {}, 0, {}, "E-Unexpected ACTP"},
      {"kind", "xx", Main{}, false, {}, {}, {}, 0, {}, "E-Unexpected IGTYPE"},
      {"actp", "rd", other, false, {}, {}, {}, 0, {}, "E-Unexpected ACTP"},
      {"narg", "rd", eight, false, {}, {}, {}, 0, {}, range},
      {"lnlen", "wr", longname, false, {}, {}, {}, 0, {}, range},
      {"argset", "rd", badset, false, {}, {}, {}, 0, {}, range},
      {"ssarg", "rd", subs, true, {0, 0}, {0, 2}, {0, 0}, 0, {}, range},
      {"subset", "rd", subs, true, {0, 0}, {1, 2}, {1, 0}, 1, {3}, range},
      {"chain61", "rd", subs, true, {0, 0}, {1, 2}, {-61, 0}, 61, std::vector<int32_t>(61, 1),
       "E-MXMPSK too small"},
      {"fixed", "rd", subs, true, {1, 0}, {1, 2}, {1, 0}, 1, {1}, "E-IEINT,NSSMAP error"},
      {"sum", "rd", subs, true, {0, 0}, {1, 2}, {1, 1}, 3, {1, 1, 1}, "check"},
  };
  for (const Case& c : cases) {
    DataStmt s;
    std::string e = read(
        [&](int32_t u) {
          put_head(u, c.kind, 1);
          put_main(u, c.m);
          if (c.kind == "wr") put_long_name(u, std::string(71, 'x'));
          if (c.subsets) put_subsets(u, c.ieint, c.ssarg, c.nssmap, c.nmpsk, c.mpsk);
        },
        s);
    if (c.want == "check") {
      EXPECT_TRUE(is_err(e)) << c.what << ": " << e;
    } else {
      EXPECT_EQ(e, c.want) << c.what;
    }
    EXPECT_NE(text.find("KMSCRS"), std::string::npos) << c.what << text;
    if (c.want == range) {
      EXPECT_NE(text.find("%%"), std::string::npos) << c.what << text;
    }
  }
}

// One field of the main record of a READ changed: a value outside the
// field's domain is refused naming the file, never as an internal error; a
// value the field may hold is read as it is.
TEST_F(StmtRecords, FieldsOutsideTheirDomainsAreRefusedNamingTheFile) {
  // Offsets in the main record of put_main with two arguments.
  enum : size_t { FLNO = 21, NWFLNO = 25, FLFORM = 29, HEADER = 30, NWHEAD = 34, CSOW = 43, CNAME = 51,
                  UPDMOD = 63, INITLT = 67, TXOO = 68, TXSEP = 71, CSUPD = 76, DSTEXT = 81 };
  struct Case {
    const char* what;
    size_t at;
    std::string bytes;  // written over the field from its start
    bool refused;
    char form = 'h';    // the statement's file form
  };
  const std::string huge("\xff\xff\xff\x7f", 4), minus("\xff\xff\xff\xff", 4), zero(4, '\0');
  const std::vector<Case> cases = {
      {"file form", FLFORM, "q", true},           {"file form text", FLFORM, "t", false},
      {"header flipped", HEADER + 3, "\xbb", true}, {"header blank", HEADER, "    ", true},
      {"header other", HEADER, "C017", false},    {"new header flipped", NWHEAD, "\xb1", true},
      {"name flipped", CNAME + 1, "\xb0", true},   {"name digit first", CNAME, "9", true},
      {"name other", CNAME, "COEFF2", false},     {"initial letter", INITLT, std::string(1, '\0'), true},
      {"text order", TXOO, "roz", true, 't'},     {"text order sso", TXOO, "sso", false, 't'},
      {"text order blank", TXOO, "   ", true, 't'},
      // A Header Array READ does not use its text order; a control
      // character is no text.
      {"text order unused", TXOO, "roz", false},  {"text order unused blank", TXOO, "   ", false},
      {"text order unused control", TXOO, "r\x02w", true},
      // Only "y" says the coefficient is updated.
      {"separator", TXSEP, "\x01", true},         {"updated flag", CSUPD, "x", false},
      {"updated flag blank", CSUPD, " ", false},  {"updated flag control", CSUPD, "\x01", true},
      // A printable character is a letter; a tabulator, DEL or a byte of
      // 0x80 and more is none.
      {"updated flag tilde", CSUPD, "~", false},  {"updated flag tab", CSUPD, "\t", true},
      {"updated flag DEL", CSUPD, "\x7f", true},  {"updated flag 0x80", CSUPD, "\x80", true},
      {"updated flag 0xFF", CSUPD, "\xff", true},
      // Flags: any value but 0 says yes (whether it fits the coefficient is
      // the engine's check).
      {"display line", DSTEXT + 5, "\x07", true}, {"work-file flag", CSOW, huge, false},
      {"update mode", UPDMOD, minus, false},      {"update mode off", UPDMOD, zero, false},
      {"file number", FLNO, huge, true},          {"file number below", FLNO, std::string("\xfe\xff\xff\xff", 4), true},
      {"terminal", FLNO, minus, false},           {"no file", FLNO, zero, true},
      {"new file number", NWFLNO, std::string("\x07\0\0\0", 4), true},
      {"new file after last", NWFLNO, std::string("\x06\0\0\0", 4), false},
  };
  for (const Case& c : cases) {
    DataStmt s;
    std::string e = read(
        [&](int32_t u) {
          put_head(u, "rd", 1);
          Rec r;
          r.t("    ", 4).c('s').i(7).i(2).i(1).i(2);
          r.i(2).i(0).c('h').t("ABCD", 4).t("NEWH", 4).i(0).c('r').i(1).i(99).t("COEFF1", 12).i(0);
          r.c('y').t("col", 3).c(',').i(3).c('n').i(55).t("shown with it", 80);
          r.b[FLFORM] = static_cast<unsigned char>(c.form);
          std::copy(c.bytes.begin(), c.bytes.end(), r.b.begin() + static_cast<std::ptrdiff_t>(c.at));
          r.put(u);
        },
        s);
    if (!c.refused) {
      EXPECT_EQ(e, "") << c.what << text;
      continue;
    }
    EXPECT_TRUE(is_err(e)) << c.what;
    EXPECT_NE(text.find("st.axs"), std::string::npos) << c.what << ": the file is not named\n" << text;
    EXPECT_EQ(text.find("internal program error"), std::string::npos) << c.what << text;
  }
}

TEST_F(StmtRecords, ShortRecordsAndEndOfFile) {
  DataStmt s;
  // A main record cut after its argument list.
  EXPECT_EQ(read(
                [](int32_t u) {
                  put_head(u, "rd", 1);
                  Rec().t("    ", 4).c('s').i(7).i(2).i(1).i(2).i(2).put(u);
                },
                s),
            "E--READ ERROR");
  EXPECT_EQ(read([](int32_t u) { put_head(u, "rd", 1); }, s), "E--END OF FILE DURING READ");
  // A WRITE without its long-name record.
  Main m;
  m.lnlen = 5;
  EXPECT_EQ(read([&](int32_t u) { put_head(u, "wr", 1); put_main(u, m); }, s), "E--END OF FILE DURING READ");
}

}  // namespace
}  // namespace novek
