// The READ/WRITE/DISPLAY engine: WRITEs to Header Array files with their
// long names, integer sections, mappings, and the generated code's entry
// SSSCRS that moves one coefficient through the value stores.
#include <cstdio>

#include <cstring>
#include <iostream>

#include "common/runtext.h"
#include "files/headerarray/haarrays.h"
#include "modeltables/daread.h"
#include "modeltables/rwstmt.h"
#include "rwframe.h"
#include "storage/model.h"

namespace novek::rwtest {
namespace {

using hatest::i32_at;
using hatest::text_at;

const Ext7 k3x2{3, 2, 1, 1, 1, 1, 1};
const std::vector<float> k123456{1, 2, 3, 4, 5, 6};

class RwWrite : public RwTest {
 protected:
  void SetUp() override {
    RwTest::SetUp();
    // A new Header Array file as the run creates it: the marker alone.
    put_bytes("out.har", {0xFD});
    set_rcmem(k123456);
  }
  // A WRITE of V1 (COM x IND) to out.har under header "OUT1".
  static St write_v1() {
    St s;
    s.kind = "wr";
    s.igno = 2;
    s.flno = 3;
    s.header = "OUT1";
    return s;
  }
  // The same as a WRITE of the mapping MAP from COM to IND held in ICMEM.
  static St mapping_write() {
    St s = write_v1();
    s.kind = "wm";
    s.cstp = 'i';
    s.args = {1};
    s.maps1 = 1;
    s.maps2 = 2;
    return s;
  }
  // Closes the file open on the write unit, as the end of the step does.
  void finish() {
    if (U.LFNOWR != 0) host::close_unit(U.WRUN, true);
    U.LFNOWR = 0;
  }
  // The long name of each array of out.har, by header.
  std::string long_name(const std::string& header) {
    finish();
    auto recs = records("out.har");
    for (size_t i = 0; i + 1 < recs.size(); ++i)
      if (recs[i].size() == 4 && text_at(recs[i], 0, 4) == header) return hatest::trim(text_at(recs[i + 1], 10, 70));
    return "<missing>";
  }
};

TEST_F(RwWrite, LongNamesOfWritesToHeaderArrayFiles) {
  struct Case {
    const char* what;
    std::string label;     // of V1
    bool read_before;      // READ 1 took V1 over COM x IND from file 1
    char actp;
    std::vector<int32_t> ieint;
    std::string record;    // long-name record of the WRITE
    std::string want;
  };
  const Case cases[] = {
      {"whole labelled coefficient", "flows", false, 's', {}, "", "flows"},
      {"read before with the same pattern", "flows", true, 's', {}, "", "flows as read"},
      {"read before, another pattern", "flows", true, 'c', {0, 2}, "", "V1(COM:\"i2\") flows"},
      {"part without label", "", false, 'c', {0, 2}, "", "V1(COM:\"i2\")"},
      {"whole without label", "", false, 's', {}, "", "V1(COM:IND)"},
      {"long name of the record", "flows", true, 's', {}, "given name", "given name"},
      {"blank long name kept blank", "flows", true, 's', {}, " % Blank long name %", ""},
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T.CSLB[0] = pad(c.label, 80);
    RXINC5.IGTP(1) = c.read_before ? "rd" : "ds";
    T.RDFLN[0] = 1;
    T.RDIN[0] = 'y';
    T.RDCSNO[0] = 1;
    T.rdag(1, 1) = 1;
    T.rdag(1, 2) = 2;
    RDLNM[0] = pad("flows as read", 70);
    St s = write_v1();
    s.actp = c.actp;
    s.ieint = c.ieint;
    s.longname = c.record;
    char h[5];
    std::snprintf(h, sizeof h, "W%03d", ++n);
    s.header = h;
    ASSERT_EQ(run({s}), "") << out;
    EXPECT_EQ(long_name(h), c.want);
  }
  EXPECT_EQ(S.WASWR, 1);
  EXPECT_EQ(S.WRIG, 2);
  EXPECT_EQ(U.FMWR, 'h');
}

TEST_F(RwWrite, RealWriteCarriesTheSetInformation) {
  S.ECHO1 = 1;
  St s = write_v1();
  St c = fixed_part(write_v1(), {0, 2});
  c.header = "OUT2";
  ASSERT_EQ(run({s, c}), "") << out;
  EXPECT_TRUE(says("Writing 'V1'")) << out;
  finish();
  // Read back with the check-on-read of sets and elements.
  int32_t u = open_binary("out.har", false);
  std::vector<float> back(6, 0.0f);
  std::string ln, e;
  SetInfo info;
  ElementStore names;
  names.stel.assign(20, std::string(12, ' '));
  names.mmel = 20;
  FGR7CE(u, "OUT1", back, k3x2, {1, 1, 1, 1, 1, 1, 1}, k3x2, false, ln, true, info, names, WorkArray{}, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(back, k123456);
  EXPECT_EQ(info.acdim, 2);
  EXPECT_EQ(hatest::trim(info.set_names[0]), "COM");
  EXPECT_EQ(hatest::trim(info.set_names[1]), "IND");
  std::vector<float> col(3, 0.0f);
  const Ext7 k3{3, 1, 1, 1, 1, 1, 1};
  FGR7CE(u, "OUT2", col, k3, {1, 1, 1, 1, 1, 1, 1}, k3, false, ln, true, info, names, WorkArray{}, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(col, (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(info.letters[1], "e") << "IND is fixed to one element";
  close(u);
}

TEST_F(RwWrite, IntegerRowWrittenAsOneByTwoMatrixMatchesHandComputedBytes) {
  for (int32_t i = 0; i < 6; ++i) RXINC4.ICMEM.v[static_cast<size_t>(i)] = i + 1;
  St s = fixed_part(write_v1(), {3, 0});
  s.cstp = 'i';
  s.header = "IROW";
  s.longname = "row";
  ASSERT_EQ(run({s}), "") << out;
  finish();
  // Marker; header record; second record (2I, FULL, long name, 2 dims,
  // 1 row, 2 columns); one data record (key, 1 record, 1 x 2, rows 1-1,
  // columns 1-2, values 3 and 6).
  std::vector<unsigned char> want = {0xFD, 0x10, 'I', 'R', 'O', 'W', 0x14};
  std::vector<unsigned char> second = {' ', ' ', ' ', ' ', '2', 'I', 'F', 'U', 'L', 'L', 'r', 'o', 'w'};
  second.resize(80, ' ');
  for (int32_t v : {2, 1, 2})
    for (int k = 0; k < 4; ++k) second.push_back(static_cast<unsigned char>((v >> (8 * k)) & 0xFF));
  ASSERT_EQ(second.size(), 92u);
  want.insert(want.end(), {0x71, 0x01});  // (92 << 2) | 1, low byte first
  want.insert(want.end(), second.begin(), second.end());
  want.insert(want.end(), {0x01, 0x79});  // (94 << 2) | 1, high byte first
  std::vector<unsigned char> data = {' ', ' ', ' ', ' '};
  for (int32_t v : {1, 1, 2, 1, 1, 1, 2, 3, 6})
    for (int k = 0; k < 4; ++k) data.push_back(static_cast<unsigned char>((v >> (8 * k)) & 0xFF));
  ASSERT_EQ(data.size(), 40u);
  // Written as it comes: a reserved 4-byte prefix (40 << 2) | 3.
  want.insert(want.end(), {0xA3, 0x00, 0x00, 0x00});
  want.insert(want.end(), data.begin(), data.end());
  want.push_back(0xB0);  // 44 << 2
  EXPECT_EQ(bytes("out.har"), want);
}

TEST_F(RwWrite, MappingWritesAsImageNamesOrNumbers) {
  // MAP from COM to IND: c1 -> i2, c2 -> i1, c3 -> i2.
  for (int32_t v : {0, 1, 2}) RXINC4.ICMEM.v[static_cast<size_t>(v)] = v == 1 ? 1 : 2;
  St s = mapping_write();
  s.header = "MAPC";
  St n = s;
  n.maptp = 'n';
  n.header = "MAPN";
  ASSERT_EQ(run({s, n}), "") << out;
  EXPECT_EQ(long_name("MAPC"), "Mapping MAP from COM(3) to IND(2)");
  finish();
  int32_t u = open_binary("out.har", false);
  std::vector<std::string> names(3, std::string(12, ' '));
  std::string ln, e;
  GETCVC(u, "MAPC", names, 3, 1, 3, 12, ln, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(names, (std::vector<std::string>{pad("i2", 12), pad("i1", 12), pad("i2", 12)}));
  std::vector<int32_t> nums(3, 0);
  GETIMC(u, "MAPN", nums, 3, 1, 3, 1, ln, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(nums, (std::vector<int32_t>{2, 1, 2}));
  close(u);

  // An image outside the image set is refused, never looked up.
  RXINC4.ICMEM.v[1] = 5;
  std::string err = run({s});
  EXPECT_EQ(err, "E-Mapping value out of range") << out;
}

TEST_F(RwWrite, SkippedWritesAtLaterStepsAndTheTerminal) {
  // At step 2 with DWS a WRITE to a file is skipped.
  S.FSTSTP = 0;
  S.KSTEPA = 2;
  S.KATTMP = 1;
  S.DWSTRM = 1;
  ASSERT_EQ(run({write_v1()}), "") << out;
  EXPECT_EQ(S.DOSTMT, 1);
  EXPECT_EQ(U.LFNOWR, 0) << "nothing opened";
  EXPECT_EQ(bytes("out.har"), std::vector<unsigned char>{0xFD});
  EXPECT_FALSE(WQRWK.RWORK.allocated());
}

// SSSCRS: coefficient 4 of the model storage is IND x COM.
class RwEntry : public RwTest {
 protected:
  void SetUp() override {
    RwTest::SetUp();
    std::string e;
    NOVEK.C[4] = RealArray{};
    SSAL1C(4, RXINC5.MMNST, RXINC5.SSZ.data(), e);
    ASSERT_EQ(e, "");
    for (int64_t i = 1; i <= 6; ++i) NOVEK.C[4](i) = static_cast<float>(100 + i);
  }
  void TearDown() override {
    NOVEK.C[4] = RealArray{};
    RwTest::TearDown();
  }
  std::string entry(const std::vector<St>& sts) {
    int32_t u = open_binary("stmts.axs", true);
    for (const St& s : sts) put_statement(u, s);
    close(u);
    u = open_binary("stmts.axs", false);
    S.AXSUN = u;
    S.NSTMT = static_cast<int32_t>(sts.size());
    std::string e;
    {
      Capture cap;
      SSSCRS(S, R, e);
      out = cap.text();
    }
    close(u);
    std::remove(file("stmts.axs").c_str());
    return e;
  }
  static St read_c4() {
    St s;
    s.csno = 4;
    s.args = {2, 1};
    s.cname = "C4";
    return s;
  }
};

TEST_F(RwEntry, ReadsGoBackIntoTheCoefficient) {
  put_file("base.har", {{"ABCD", {1, 2, 3, 4, 5, 6}, {2, 3, 1, 1, 1, 1, 1}, {2, 1}},
                        {"COL2", {8, 9}, {2, 1, 1, 1, 1, 1, 1}, {2}}});
  // A part: the other elements keep the coefficient's values.
  St c = fixed_part(read_c4(), {0, 2});
  c.header = "COL2";
  ASSERT_EQ(entry({c}), "") << out;
  EXPECT_EQ(NOVEK.C[4].v, (std::vector<float>{101, 102, 8, 9, 105, 106}));
  ASSERT_EQ(entry({read_c4()}), "") << out;
  EXPECT_EQ(NOVEK.C[4].v, k123456);
}

TEST_F(RwEntry, WritesLeaveTheCoefficientAndSkippedReadsToo) {
  put_bytes("out.har", {0xFD});
  St w = read_c4();
  w.kind = "wr";
  w.flno = 3;
  w.header = "OUTC";
  // A READ of data not updated at step 2 is not carried out.
  St r = read_c4();
  S.FSTSTP = 0;
  S.KSTEPA = 2;
  ASSERT_EQ(entry({r}), "") << out;
  EXPECT_EQ(S.DOSTMT, 0);
  EXPECT_EQ(NOVEK.C[4].v, (std::vector<float>{101, 102, 103, 104, 105, 106}));
  S.FSTSTP = 1;
  S.KSTEPA = 1;
  ASSERT_EQ(entry({w}), "") << out;
  host::close_unit(U.WRUN, true);
  U.LFNOWR = 0;
  EXPECT_EQ(read_back("out.har", "OUTC", {2, 3, 1, 1, 1, 1, 1}),
            (std::vector<float>{101, 102, 103, 104, 105, 106}));
}

TEST_F(RwEntry, StatementKindsTheEntryRefuses) {
  struct Case {
    std::string kind;
    int32_t updmod;
    const char* error;
  };
  for (const Case& c : {Case{"rd", 1, "E-Expect wr in UPDMOD"}, Case{"ds", 1, "E-Expect wr in UPDMOD"},
                        Case{"st", 0, "E-Unexpected IGTYPE"}}) {
    SCOPED_TRACE(c.kind);
    St bad = read_c4();
    bad.kind = c.kind;
    bad.updmod = c.updmod;
    EXPECT_EQ(entry({bad}), c.error) << out;
    EXPECT_TRUE(says("(ERROR RETURN FROM ROUTINE: SSSCRS)")) << out;
    EXPECT_FALSE(says("(ERROR RETURN FROM ROUTINE: KMSCRS)")) << "refused before the engine runs";
  }
  EXPECT_EQ(NOVEK.C[4].v, (std::vector<float>{101, 102, 103, 104, 105, 106}));
}

}  // namespace
}  // namespace novek::rwtest

namespace novek::rwtest {
namespace {

class RwText : public RwWrite {
 protected:
  void SetUp() override {
    RwWrite::SetUp();
    testing::put_text(file("out.txt"), "");
  }
  std::string written() {
    finish();
    return testing::file_text(file("out.txt"));
  }
};

TEST_F(RwText, TextWriteOfAFixedColumnWithItsCommentBlock) {
  St s = write_v1();
  s.flno = 4;
  s.form = 't';
  s = fixed_part(s, {0, 2});
  ASSERT_EQ(run({s}), "") << out;
  EXPECT_EQ(written(),
            " \n !\n ! Values of V1(COM,\"i2\") - an array of size 3x1\n !-----------------------\n !\n \n"
            " ! Showing this as an array of size 3\n \n \n 3  real ;\n \n"
            " !    c1             c2              c3\n   4.0000000       5.0000000       6.0000000\n \n");
  EXPECT_EQ(U.FMWR, 't');
}

TEST_F(RwText, WriteToTheTerminalAtALaterStepUnderDws) {
  S.FSTSTP = 0;
  S.KSTEPA = 2;
  S.DWSTRM = 1;
  S.TRMORD = "col";
  St s = write_v1();
  s.flno = -1;
  s.form = 't';
  ASSERT_EQ(run({s}), "") << out;
  EXPECT_NE(out.find("  ! Values of V1(COM,IND) - an array of size 3x2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  3 2  real col_order;\n"), std::string::npos) << out;
  EXPECT_NE(out.find("   1.0000000       2.0000000       3.0000000     !%2=i1\n"
                     "   4.0000000       5.0000000       6.0000000     !%2=i2\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(U.LFNOWR, 0) << "the terminal opens no file";
}

TEST_F(RwText, GamsFormWrite) {
  RXINC5.FLFM(4) = 'g';
  St s = write_v1();
  s.flno = 4;
  s.form = 'g';
  set_rcmem({1.5f, 0, 0, 0, 0, -2});
  ASSERT_EQ(run({s}), "") << out;
  EXPECT_EQ(written(),
            " \nPARAMETER V1( COM, IND)   /\n \n\"c1\".\"i1\"    0.150000000000E+01\n"
            "\"c3\".\"i2\"   -0.200000000000E+01\n \n/;\n");
}

TEST_F(RwText, SetsToTheTerminalAndAllSetsToAHeaderArrayFile) {
  St s = write_v1();
  s.cstp = 's';
  s.csno = -2;
  s.args = {};
  s.cname = "IND";
  s.flno = -1;
  s.form = 't';
  S.ECHO1 = 1;
  ASSERT_EQ(run({s}), "") << out;
  EXPECT_EQ(out,
            " Writing elements of set 'IND'\n  \n ! Elements of the set 'IND'\n ! -------------------------\n"
            "  \n  2 strings length 12 ;\n i1\n i2\n");

  St all = write_v1();
  all.cstp = 'S';
  all.csno = -1;
  all.args = {};
  all.cname = "ALLSETS";
  ASSERT_EQ(run({all}), "") << out;
  finish();
  auto recs = records("out.har");
  std::vector<std::string> headers;
  for (const auto& r : recs)
    if (r.size() == 4) headers.push_back(text_at(r, 0, 4));
  EXPECT_EQ(headers, (std::vector<std::string>{"0001", "0002", "0003"}));
  EXPECT_FALSE(says("Writing 'ALLSETS'")) << "a write of all sets is not echoed";
  EXPECT_TRUE(says("(Writing all sets with known elements.)")) << out;
}

TEST_F(RwText, DisplayOfACoefficientAndOfAPart) {
  int32_t u = open_text("disp.txt", true);
  S.DSUNIT = u;
  St d = write_v1();
  d.kind = "ds";
  d.dstext = "base flows";
  const St p = subc_part(d);
  ASSERT_EQ(run({d, p}), "") << out;
  close(u);
  expect_golden("display_whole_and_part.txt", testing::file_text(file("disp.txt")));
}

}  // namespace
}  // namespace novek::rwtest

namespace novek::rwtest {
namespace {

class RwMore : public RwText {};

TEST_F(RwMore, UpdateModeWritesOfUpdatedData) {
  // Updated values of text data go to the extra file 5, file set 5 when
  // the step writes set 2.
  RXINC5.AFN(5 + 5 * 4) = pad(file("upd.har"), 128);
  for (size_t i = 0; i < 6; ++i) RXINC7.UCMEM.v[i] = static_cast<float>(20 + i);
  RDLNM[0] = pad("flows as read", 70);
  S.FSTSTP = 0;
  S.WRFSNO = 2;
  S.ECHO1 = 1;
  S.NITER = 4;
  struct Case {
    const char* what;
    char initlt;
    int32_t kstepa, sui;
    bool written;
    std::string longname;
  };
  const Case cases[] = {
      {"updated data at step 2", 'y', 2, 0, true, "flows as read"},
      {"formula(initial) data at step 2", 'n', 2, 0, true, "flows as read"},
      {"formula(initial) data at the last step", 'n', 4, 0, false, ""},
      {"formula(initial) data at the last step with SUI", 'n', 4, 1, true, "flows as read"},
      {"long name of the record", 'f', 2, 0, true, "given"},
  };
  int32_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_bytes("upd.har", {0xFD});
    St s = write_v1();
    s.flno = 2;
    s.form = 't';
    s.updmod = 1;
    s.csupd = 'y';
    s.initlt = c.initlt;
    s.longname = "given";
    char h[5];
    std::snprintf(h, sizeof h, "U%03d", ++n);
    s.header = h;
    S.KSTEPA = c.kstepa;
    S.SUI = c.sui;
    ASSERT_EQ(run({s}), "") << out;
    EXPECT_FALSE(says("Writing")) << "update-mode writes are not echoed";
    finish();
    auto recs = records("upd.har");
    if (!c.written) {
      EXPECT_TRUE(recs.empty());
      continue;
    }
    ASSERT_GE(recs.size(), 3u);
    EXPECT_EQ(text_at(recs[0], 0, 4), h);
    EXPECT_EQ(hatest::trim(text_at(recs[1], 10, 70)), c.longname);
    EXPECT_EQ(RXINC5.AFS(5 + 5 * 4), 'w') << "file set 5 is the one written";
    const auto& last = recs.back();
    std::vector<float> v(6);
    std::memcpy(v.data(), last.data() + last.size() - 24, 24);
    EXPECT_EQ(v, (std::vector<float>{20, 21, 22, 23, 24, 25})) << "the updated values";
  }
}

TEST_F(RwMore, UpdateModeWritesBetweenStepsGoToFilesOnlyUnderTheLowMemoryOption) {
  // An update-mode WRITE of out.har's updated data at the steps before the
  // last one writes set 3 (odd step) or 4 (even step). Without the
  // low-memory option the next step's READs take the values from memory and
  // the run creates no file of those sets: the WRITE must leave the files
  // alone rather than fail to open one that does not exist.
  for (int32_t set = 2; set <= 4; ++set) RXINC5.AFN(3 + 5 * (set - 1)) = pad(file("set" + std::to_string(set) + ".har"), 128);
  for (size_t i = 0; i < 6; ++i) RXINC7.UCMEM.v[i] = static_cast<float>(30 + i);
  S.FSTSTP = 0;
  S.NITER = 3;
  struct Case {
    const char* what;
    int32_t wrfsno, ucs;
    bool written;
  };
  const Case cases[] = {
      {"set 3 in memory", 3, 0, false},
      {"set 4 in memory", 4, 0, false},
      {"set 3 on file under the low-memory option", 3, 1, true},
      {"set 4 on file under the low-memory option", 4, 1, true},
      {"the final updated file", 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "set" + std::to_string(c.wrfsno) + ".har";
    std::remove(file(name).c_str());
    if (c.written) put_bytes(name, {0xFD});  // created before the update, as the run does
    for (size_t k = 0; k < 9; ++k) RXINC5.AFS(3 + 5 * k) = 'n';
    St s = write_v1();
    s.updmod = 1;
    s.csupd = 'y';
    s.header = "UPD1";
    S.WRFSNO = c.wrfsno;
    S.KSTEPA = c.wrfsno == 2 ? 3 : c.wrfsno - 2;
    S.UCS = c.ucs;
    ASSERT_EQ(run({s}), "") << out;
    EXPECT_EQ(S.DOSTMT, 1);
    if (!c.written) {
      EXPECT_EQ(U.LFNOWR, 0) << "nothing opened";
      EXPECT_EQ(RXINC5.AFS(3 + 5 * (c.wrfsno - 1)), 'n');
      EXPECT_FALSE(std::filesystem::exists(file(name)));
      continue;
    }
    EXPECT_EQ(U.LFNOWR, 3);
    finish();
    auto recs = records(name);
    ASSERT_GE(recs.size(), 3u);
    EXPECT_EQ(text_at(recs[0], 0, 4), "UPD1");
    const auto& last = recs.back();
    std::vector<float> v(6);
    std::memcpy(v.data(), last.data() + last.size() - 24, 24);
    EXPECT_EQ(v, (std::vector<float>{30, 31, 32, 33, 34, 35})) << "the updated values";
  }
}

// An update's WRITE to a Header Array file the run updates stores the
// coefficient at the header of a Header Array READ of it, letter case
// aside: the READs of later steps and subintervals look for it there. A
// coefficient that only READs of text files read (whose headers the
// translator makes up) may be stored at any header.
TEST_F(RwMore, UpdateWriteStoresACoefficientAtTheHeaderOfItsHeaderArrayReads) {
  Rxinc5& m = RXINC5;
  m.FLTYP.take(5, "old");
  m.FLSM.take(5, 1);
  m.FLUDST.take(6, 'y');
  // V1 (coefficient 1) is read by READ 1 from the text file 2 and by READ 2
  // from base.har at FLOW.
  T.NUMRD = 2;
  T.RDCSNO[0] = T.RDCSNO[1] = 1;
  T.RDFLN[0] = 2;
  T.RDFLN[1] = 1;
  T.RDHD[0] = "    ";
  T.RDHD[1] = "FLOW";
  // Updated values that stay in memory between the steps: nothing is
  // written, the statement is only checked.
  S.FSTSTP = 0;
  S.NITER = 3;
  S.KSTEPA = 1;
  S.WRFSNO = 3;
  S.UCS = 0;
  struct Case {
    const char* header;
    int32_t file_of_read_2;
    bool refused;
  };
  const Case cases[] = {
      {"FLOW", 1, false}, {"flow", 1, false}, {"fLoW", 1, false},
      {"OUT1", 1, true},  {"FLOX", 1, true},
      // Read from text files alone.
      {"OUT1", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.header) + (c.file_of_read_2 == 1 ? " (a Header Array READ)" : " (text READs)"));
    T.RDFLN[1] = c.file_of_read_2;
    St s = write_v1();
    s.updmod = 1;
    s.csupd = 'y';
    s.header = c.header;
    const std::string e = run({s});
    if (!c.refused) {
      EXPECT_EQ(e, "") << out;
      EXPECT_EQ(S.DOSTMT, 1);
      continue;
    }
    EXPECT_EQ(e, "E-Statement does not fit what it names") << out;
    EXPECT_NE(novek::testing::unwrapped(out).find("disagree: statement 2 of the Statement file writes the updated "
                                                  "coefficient 1 'V1' at the header '" +
                                                  std::string(c.header) +
                                                  "', where entry 2 of the Table file's table 'RDHD' holds 'FLOW', "
                                                  "the header its READs from Header Array files read it at."),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
  }
}

TEST_F(RwMore, CoefficientKeptOnTheCoefficientWorkFile) {
  // A real scalar on the work file: read from base.har into the buffer and
  // stored on the work file; a later step stores the updated value; a
  // WRITE takes it from the work file.
  S.MMRDR = 60;
  S.CWKUN = open_direct("c.cwk", true, 4 * (60 - 5));
  put_file("base.har", {{"SCAL", {2.5f}, {1, 1, 1, 1, 1, 1, 1}, {}}});
  St r = write_v1();
  r.kind = "rd";
  r.flno = 1;
  r.header = "SCAL";
  r.args = {};
  r.csow = 1;
  r.csupd = 'y';
  ASSERT_EQ(run({r}), "") << out;
  std::vector<float> back(1, 0.0f);
  std::string e;
  R7RDC(S.CWKUN, 1, {1, 1, 1, 1, 1, 1, 1}, back, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(back[0], 2.5f);

  S.FSTSTP = 0;
  S.KSTEPA = 2;
  RXINC7.UCMEM.v[0] = 7.5f;
  ASSERT_EQ(run({r}), "") << out;
  R7RDC(S.CWKUN, 1, {1, 1, 1, 1, 1, 1, 1}, back, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, e);
  EXPECT_EQ(back[0], 7.5f);

  S.FSTSTP = 1;
  S.KSTEPA = 1;
  St w = r;
  w.kind = "wr";
  w.flno = 3;
  w.header = "OUTS";
  ASSERT_EQ(run({w}), "") << out;
  finish();
  EXPECT_EQ(read_back("out.har", "OUTS", {1, 1, 1, 1, 1, 1, 1}), std::vector<float>{7.5f});
  close(S.CWKUN);
}

TEST_F(RwMore, IntegerTerminalReadOfARowKeptAndReadBackInPlace) {
  S.RDTUN = open_binary("run.rdt", true);
  St s = write_v1();
  s.kind = "rd";
  s.flno = -1;
  s.form = 't';
  s.cstp = 'i';
  s = fixed_part(s, {2, 0});
  s.readno = 4;
  KMRUN.PRELIM = true;
  KMRUN.MEMFIX = 0;
  {
    testing::put_text(file("in.txt"), "\n8 9\n");
    ASSERT_NE(std::freopen(file("in.txt").c_str(), "r", stdin), nullptr);
    std::cin.clear();
    ASSERT_EQ(run({s}), "") << out;
  }
  EXPECT_EQ(icmem(6), (std::vector<int32_t>{-1, 8, -1, -1, 9, -1})) << out;
  KMRUN.PRELIM = false;
  KMRUN.MEMFIX = 1;
  for (size_t i = 0; i < 6; ++i) RXINC4.ICMEM.v[i] = -1;
  ASSERT_EQ(run({s}), "") << out;
  EXPECT_EQ(icmem(6), (std::vector<int32_t>{-1, 8, -1, -1, 9, -1})) << "row 2 again, not row 1";
  close(S.RDTUN);
}

TEST_F(RwMore, IntegerAndMappingWritesToTextAndPartsToHeaderArrayFiles) {
  for (int32_t i = 0; i < 6; ++i) RXINC4.ICMEM.v[static_cast<size_t>(i)] = i + 1;
  St s = write_v1();
  s.flno = 4;
  s.form = 't';
  s.cstp = 'i';
  St m = mapping_write();
  m.flno = 4;
  m.form = 't';
  m.cname = "MAP";
  for (int32_t v : {0, 1, 2}) RXINC4.ICMEM.v[static_cast<size_t>(6 + v)] = 0;
  ASSERT_EQ(run({s}), "") << out;
  RXINC4.ICMEM.v[0] = 2;
  RXINC4.ICMEM.v[1] = 1;
  RXINC4.ICMEM.v[2] = 2;
  ASSERT_EQ(run({m}), "") << out;
  expect_golden("integer_and_mapping.txt", written());

  // A real part over SUBC to a Header Array file: the packed 2 x 2 values.
  const St p = subc_part(write_v1());
  ASSERT_EQ(run({p}), "") << out;
  finish();
  std::string ln;
  EXPECT_EQ(read_back("out.har", "OUT1", {2, 2, 1, 1, 1, 1, 1}, &ln), (std::vector<float>{1, 3, 4, 6}));
  EXPECT_EQ(ln, pad("V1(SUBC:IND) flows", 70));
}

}  // namespace
}  // namespace novek::rwtest
