// The READ/WRITE/DISPLAY engine: whether a statement is carried out at a
// step, and the READs from Header Array files (with check-on-read), text
// files, the terminal, the temporary terminal-input file and the update
// store.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "files/headerarray/haarrays.h"
#include "modeltables/rwstmt.h"
#include "rwframe.h"

namespace novek::rwtest {
namespace {

// All seven extents are given, with 1 for each dimension not in use. Values are held with the
// first subscript running fastest, so in k123456 the values 1, 2, 3 are c1 to c3 at i1 and 4, 5, 6
// are the same rows at i2.
const Ext7 k3x2{3, 2, 1, 1, 1, 1, 1};
const std::vector<float> k123456{1, 2, 3, 4, 5, 6};

// A READ of V1 (COM x IND) from base.har.
St read_v1() { return St{}; }

TEST_F(RwTest, WhetherAStatementIsCarriedOut) {
  put_file("base.har", {{"ABCD", k123456, k3x2, {1, 2}}});
  put_file("out.har", {{"XXXX", {0}, {1, 1, 1, 1, 1, 1, 1}, {}}});
  struct Case {
    const char* what;
    std::string kind;
    bool prelim;
    int32_t fststp, kstepa, ksubin;
    char csupd, initlt, doig;
    int32_t dods, dowr, dws, updmod, updalt;
    // Expected S.DOSTMT after the run: 1 when the statement is carried out, 0 when it is skipped.
    int32_t want;
  };
  // Neighbouring rows mostly differ in one condition, so a failure points at the rule that broke.
  // For instance, a READ with initlt 'n' is skipped at step 1 of subinterval 1 but carried out at
  // step 1 of subinterval 2, with the other flags unchanged.
  const Case cases[] = {
      {"read, preliminary step, for sets", "rd", true, 0, 1, 1, 'n', 'y', 'y', 1, 1, 0, 0, 0, 1},
      {"read, preliminary step, not for sets", "rd", true, 0, 1, 1, 'n', 'n', 'y', 1, 1, 0, 0, 0, 0},
      {"read at step 1", "rd", false, 1, 1, 1, 'n', 'y', 'y', 1, 1, 0, 0, 0, 1},
      {"read of formula(initial) data at step 1", "rd", false, 1, 1, 1, 'n', 'n', 'y', 1, 1, 0, 0, 0, 0},
      {"read at step 1 of subinterval 2", "rd", false, 1, 1, 2, 'n', 'n', 'y', 1, 1, 0, 0, 0, 1},
      {"read of data not updated at step 2", "rd", false, 0, 2, 1, 'n', 'y', 'y', 1, 1, 0, 0, 0, 0},
      {"read of updated data at step 2", "rd", false, 0, 2, 1, 'y', 'y', 'y', 1, 1, 0, 0, 0, 1},
      {"read the step's flags skip", "rd", false, 1, 1, 1, 'n', 'y', 'n', 1, 1, 0, 0, 0, 0},
      {"display at step 1", "ds", false, 1, 1, 1, 'n', 'y', 'y', 1, 1, 0, 0, 0, 1},
      {"display with displays off", "ds", false, 1, 1, 1, 'n', 'y', 'y', 0, 1, 0, 0, 0, 0},
      {"display at step 2", "ds", false, 0, 2, 1, 'n', 'y', 'y', 1, 1, 0, 0, 0, 0},
      {"display at step 2 under DWS", "ds", false, 0, 2, 1, 'n', 'y', 'y', 1, 1, 1, 0, 0, 1},
      {"display in the preliminary step", "ds", true, 0, 1, 1, 'n', 'y', 'y', 1, 1, 1, 0, 0, 0},
      {"write at step 1", "wr", false, 1, 1, 1, 'n', 'y', 'y', 1, 1, 0, 0, 0, 1},
      {"write with writes off", "wr", false, 1, 1, 1, 'n', 'y', 'y', 1, 0, 0, 0, 0, 0},
      {"write at step 2", "wr", false, 0, 2, 1, 'n', 'y', 'y', 1, 1, 0, 0, 0, 0},
      {"write at step 2 under DWS", "wr", false, 0, 2, 1, 'n', 'y', 'y', 1, 1, 1, 0, 0, 1},
      {"write in the preliminary step", "wr", true, 0, 1, 1, 'n', 'y', 'y', 1, 1, 1, 0, 0, 0},
      {"update-mode write, writes off", "wr", false, 0, 2, 1, 'y', 'y', 'y', 1, 0, 0, 1, 0, 0},
      {"update-mode write of updated data, UPDALT", "wr", false, 0, 2, 1, 'y', 'y', 'y', 1, 0, 0, 1, 1, 1},
      {"update-mode write of other data, UPDALT", "wr", false, 0, 2, 1, 'n', 'y', 'y', 1, 0, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KMRUN.PRELIM = c.prelim;
    S.FSTSTP = c.fststp;
    S.KSTEPA = c.kstepa;
    S.KSUBIN = c.ksubin;
    // LATER has to agree with the step and subinterval set above: step 1 of subinterval 2 already
    // counts as later, and so does step 2 of subinterval 1.
    S.LATER = (c.kstepa > 1 || c.ksubin > 1) ? 1 : 0;
    S.DODS = c.dods;
    S.DOWR = c.dowr;
    S.DWSDIS = S.DWSTRM = c.dws;
    S.UPDALT = c.updalt;
    RXINC5.DOIG(1) = c.doig;
    // State left by the previous case is cleared here. A file number still recorded from that case
    // would make the "no file is opened" check below fail for a statement that was skipped
    // correctly.
    U.LFNORD = U.LFNOWR = 0;
    host::close_unit(U.RDUN, true);
    host::close_unit(U.WRUN, true);
    St s = read_v1();
    s.kind = c.kind;
    s.csupd = c.csupd;
    s.initlt = c.initlt;
    s.updmod = c.updmod;
    if (c.kind != "rd") s.flno = 3;
    // 7 occurs nowhere in base.har's data, so six sevens after the run show that a skipped READ
    // stored nothing.
    set_rcmem({7, 7, 7, 7, 7, 7});
    std::string e = run({s});
    // The error text only serves as the failure message here; it is required to be empty just for
    // the skipped statements below.
    EXPECT_EQ(S.DOSTMT, c.want) << e << out;
    // WASWR follows the kind of statement and not the decision: a WRITE that is skipped still sets
    // it to 1, and a DISPLAY leaves it at 0.
    EXPECT_EQ(S.WASWR, c.kind == "wr" ? 1 : 0);
    if (c.want == 0) {
      EXPECT_EQ(e, "") << out;
      EXPECT_EQ(rcmem(6), (std::vector<float>{7, 7, 7, 7, 7, 7}));
      EXPECT_EQ(U.LFNORD + U.LFNOWR, 0) << "no file is opened";
      // The decision to skip has to come before the work arrays are allocated, otherwise a skipped
      // statement would leave them behind.
      EXPECT_FALSE(WQRWK.RWORK.allocated());
    }
  }
}

TEST_F(RwTest, HeaderArrayReadOfWholeArrayAndOfAFixedSection) {
  put_file("base.har", {{"ABCD", k123456, k3x2, {1, 2}, "flows at base"},
                        {"COL2", {7, 8, 9}, {3, 1, 1, 1, 1, 1, 1}, {1}, "second column"}});
  S.ECHO1 = 1;
  ASSERT_EQ(run({read_v1()}), "") << out;
  EXPECT_EQ(rcmem(6), k123456);
  EXPECT_TRUE(says("Reading 'V1'")) << out;
  // Long names are stored at READ number minus 1 and padded with blanks to 70 characters.
  EXPECT_EQ(RDLNM[0], pad("flows at base", 70));
  EXPECT_EQ(U.LFNORD, 1);
  EXPECT_EQ(RXINC5.AFS(1), 'r');
  EXPECT_FALSE(WQRWK.RWORK.allocated()) << "the work arrays are freed";

  // IND fixed to i2: only the second column changes; the file stays open.
  St c = fixed_part(read_v1(), {0, 2});
  // In {0, 2} the 0 leaves COM free and the 2 picks the second element of IND. The three values of
  // COL2 therefore land in positions 4 to 6, and positions 1 to 3 keep what the first READ stored.
  c.header = "COL2";
  c.readno = 2;
  ASSERT_EQ(run({c}), "") << out;
  EXPECT_EQ(rcmem(6), (std::vector<float>{1, 2, 3, 7, 8, 9}));
  EXPECT_EQ(RDLNM[1], pad("second column", 70));
}

TEST_F(RwTest, CheckOnReadAtTheFirstStepOnly) {
  // The file's IND elements are in another order.
  std::swap(RXINC3.STEL(4), RXINC3.STEL(5));
  // The file is written while the two names are exchanged, and they are put back before the run.
  // The file thus lists i2, i1 where the model expects i1, i2.
  put_file("base.har", {{"ABCD", k123456, k3x2, {1, 2}}});
  std::swap(RXINC3.STEL(4), RXINC3.STEL(5));
  // The second letter governs this element check: 'f' makes the mismatch an error, while 'w'
  // further down lets the READ finish and hands back a warning.
  S.CRCODE = "nfnn";
  std::string e = run({read_v1()});
  EXPECT_EQ(e, "E:Check-on-read fatal error") << out;
  EXPECT_TRUE(says("is 'i2' but expected 'i1'")) << out;
  EXPECT_TRUE(says("(ERROR RETURN FROM ROUTINE: KMSCRS)")) << out;

  // As a warning the values are read and the warning comes back.
  S.CRCODE = "nwnn";
  e = run({read_v1()});
  EXPECT_EQ(e, "W-Check-on-read warning") << out;
  EXPECT_EQ(rcmem(6), k123456);

  // At subinterval 2 no check is made.
  S.CRCODE = "nfnn";
  S.KSUBIN = 2;
  S.LATER = 1;
  // Zeros remove the values stored by the warning case, so finding 1 to 6 again proves that this
  // READ took place despite the mismatch and the fatal code.
  set_rcmem({0, 0, 0, 0, 0, 0});
  EXPECT_EQ(run({read_v1()}), "") << out;
  EXPECT_EQ(rcmem(6), k123456);
}

TEST_F(RwTest, HeaderArrayArrayOfAnotherShapeIsRefused) {
  // The array has the right number of values, 6, but is 2 x 3 instead of 3 x 2, so a comparison of
  // sizes by total count would let it through.
  put_file("base.har", {{"ABCD", k123456, {2, 3, 1, 1, 1, 1, 1}, {2, 1}}});
  // With the checks on sets and elements switched off, the refusal has to come from the shape
  // itself.
  S.CRCODE = "nnnn";
  set_rcmem({0, 0, 0, 0, 0, 0});
  std::string e = run({read_v1()});
  EXPECT_TRUE(is_err(e)) << e;
  EXPECT_TRUE(says("(ERROR RETURN FROM ROUTINE: KMSCRS)")) << out;
}

TEST_F(RwTest, TextReadsInRowAndColumnOrder) {
  testing::put_text(file("data.txt"),
                    "3 2 real row_order ;\n1 4\n2 5\n3 6\n"
                    "2 real col_order ;\n8 9\n");
  St s = read_v1();
  s.flno = 2;
  s.form = 't';
  s.txoo = "row";
  St c = fixed_part(s, {2, 0});
  c.args = {1, 2};
  c.readno = 2;
  // Both READs go into one run because their arrays follow each other in data.txt: the second is
  // reached by reading on from the end of the first.
  ASSERT_EQ(run({s, c}), "") << out;
  // Row c2 of the second READ replaces (c2, i1) and (c2, i2).
  EXPECT_EQ(rcmem(6), (std::vector<float>{1, 8, 3, 4, 9, 6}));
  // The order recorded for each READ is the one stated in the file, at READ number minus 1: 'r'
  // for row_order and 'c' for col_order.
  EXPECT_EQ(T.RDTXOR[0], 'r');
  EXPECT_EQ(T.RDTXOR[1], 'c');
  EXPECT_EQ(RDLNM[0], std::string(70, ' ')) << "text reads leave the long name";
}

TEST_F(RwTest, TextReadFailureStopsTheRun) {
  // The header line promises three rows but two follow, so the data end after four of the six
  // values.
  testing::put_text(file("data.txt"), "3 2 real row_order ;\n1 4\n2 5\n");
  St s = read_v1();
  s.flno = 2;
  s.form = 't';
  std::string e = run({s});
  EXPECT_EQ(e, "E-Stop because of RWR7TX error") << out;
  EXPECT_TRUE(says("(ERROR RETURN FROM ROUTINE: KMSCRS)")) << out;
}

TEST_F(RwTest, TextDataReadAtLaterSubintervalsFromTheUpdatedFile) {
  // The text file is not read: file 5 holds the updated values under NEWH.
  RXINC5.AFN(5) = pad(file("upd.har"), 128);
  // No data.txt is written in this test; the values can come from upd.har alone, and LFNORD being
  // 5 below confirms which file was opened.
  put_file("upd.har", {{"NEWH", {6, 5, 4, 3, 2, 1}, k3x2, {1, 2}, "updated"}});
  St s = read_v1();
  s.flno = 2;
  s.form = 't';
  S.KSUBIN = 2;
  S.LATER = 1;
  ASSERT_EQ(run({s}), "") << out;
  EXPECT_EQ(rcmem(6), (std::vector<float>{6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(U.LFNORD, 5);
  EXPECT_EQ(RDLNM[0], pad("updated", 70));
}

TEST_F(RwTest, TerminalReadKeptForStepOneOnTheTemporaryFile) {
  S.RDTUN = open_binary("run.rdt", true);
  St s = read_v1();
  s.flno = -1;
  s.form = 't';
  // READ number 7 shows up in three places below: entry 6 of the tables counted from 0, the header
  // 0007 on the temporary file, and the long name made for the values.
  s.readno = 7;
  KMRUN.PRELIM = true;
  KMRUN.MEMFIX = 0;
  {
    // The rows typed are 1 4, 2 5 and 3 6, one per element of COM, which gives 1 to 6 in storage
    // order. The braces end this input before the next one takes its place.
    TerminalInput in(file("in.txt"), "\n1 4\n2 5\n3 6\n");
    ASSERT_EQ(run({s}), "") << out;
  }
  EXPECT_EQ(rcmem(6), k123456);
  EXPECT_TRUE(says("Please input the (1, 1-2) entries.")) << out;
  EXPECT_EQ(T.RDTXOR[6], 'r');

  // Step 1 takes the values from the temporary file without a prompt.
  KMRUN.PRELIM = false;
  KMRUN.MEMFIX = 1;
  set_rcmem({0, 0, 0, 0, 0, 0});
  {
    // The input is empty, so a READ that went to the terminal again would find no answers.
    TerminalInput in(file("in2.txt"), "");
    ASSERT_EQ(run({s}), "") << out;
  }
  EXPECT_EQ(rcmem(6), k123456);
  EXPECT_FALSE(says("Please input")) << out;
  EXPECT_EQ(RDLNM[6], pad("Read number 0007 from terminal", 70));
  // The unit is closed before the file is opened again by name to look at its contents.
  close(S.RDTUN);

  // The temporary file holds the values under header 0007.
  EXPECT_EQ(read_back("run.rdt", "0007", k3x2), k123456);
}

TEST_F(RwTest, ReadFromAFileWithoutNameAsksAtTheTerminalEveryTime) {
  S.RDTUN = open_binary("run.rdt", true);
  RXINC5.AFN(2) = std::string(128, ' ');
  St s = read_v1();
  s.flno = 2;
  s.form = 't';
  KMRUN.PRELIM = true;
  {
    TerminalInput in(file("in.txt"), "\n1 4\n2 5\n3 6\n");
    ASSERT_EQ(run({s}), "") << out;
  }
  EXPECT_EQ(rcmem(6), k123456);
  KMRUN.PRELIM = false;
  {
    // Different answers from the first time show that the values are asked for anew: a READ that
    // reused the earlier ones would give 1 to 6.
    TerminalInput in(file("in2.txt"), "\n6 3\n5 2\n4 1\n");
    ASSERT_EQ(run({s}), "") << out;
  }
  EXPECT_EQ(rcmem(6), (std::vector<float>{6, 5, 4, 3, 2, 1}));
  EXPECT_TRUE(says("Please input")) << out;
  close(S.RDTUN);
  EXPECT_TRUE(records("run.rdt").empty()) << "nothing is kept on the temporary file";
}

TEST_F(RwTest, LaterStepReadTakesTheUpdatedValues) {
  S.FSTSTP = 0;
  S.KSTEPA = 2;
  S.ECHO1 = 1;
  for (size_t i = 0; i < 6; ++i) RXINC7.UCMEM.v[i] = static_cast<float>(10 + i);
  St s = read_v1();
  s.csupd = 'y';
  s.flno = 3;  // a file of the model, not looked at
  set_rcmem(k123456);
  // The fixed column is read first, while positions 4 to 6 still hold 4, 5, 6. After the whole
  // READ they would hold 13, 14, 15 and could not show that the column READ left them alone.
  St c = fixed_part(s, {0, 1});
  ASSERT_EQ(run({c}), "") << out;
  EXPECT_EQ(rcmem(6), (std::vector<float>{10, 11, 12, 4, 5, 6})) << "only the fixed column";
  EXPECT_TRUE(says("Reading 'V1'")) << out;
  ASSERT_EQ(run({s}), "") << out;
  EXPECT_EQ(rcmem(6), (std::vector<float>{10, 11, 12, 13, 14, 15}));
  // The statement names file 3, yet no file number is recorded, because the values come from the
  // update store in memory.
  EXPECT_EQ(U.LFNORD, 0);
}

TEST_F(RwTest, IntegerHeaderArrayReads) {
  int32_t u = open_binary("base.har", true);
  std::string e;
  const std::vector<int32_t> m{1, 2, 3, 4, 5, 6};
  PUTIM(u, "INTS", m, 3, 2, 3, 2, "integers", e);
  PUTIM(u, "ROW2", std::vector<int32_t>{8, 9}, 1, 2, 1, 2, "a row", e);
  close(u);
  St s = read_v1();
  // Type 'i' sends the values to ICMEM instead of RCMEM, hence the check through icmem. ROW2 fills
  // row c2, which is positions 2 and 5.
  s.cstp = 'i';
  s.header = "INTS";
  St c = fixed_part(s, {2, 0});
  c.header = "ROW2";
  ASSERT_EQ(run({s, c}), "") << out;
  EXPECT_EQ(icmem(6), (std::vector<int32_t>{1, 8, 3, 4, 9, 6}));
}

// COM runs over its subset SUBC (c1, c3) through one subset map.
St part_read() {
  St s = subc_part(read_v1());
  s.header = "PART";
  return s;
}

TEST_F(RwTest, PartReadsOverASubsetFromEveryMedium) {
  // PART is packed as 2 x 2: c1 and c3 at i1, then c1 and c3 at i2. Through the subset map its
  // values go to positions 1, 3, 4 and 6 of the whole array, and row c2 at positions 2 and 5 is
  // not touched.
  put_file("base.har", {{"PART", {1, 3, 4, 6}, {2, 2, 1, 1, 1, 1, 1}, {3, 2}, "the part"},
                        {"FULL", k123456, k3x2, {1, 2}}});
  set_rcmem({0, 0, 0, 0, 0, 0});
  ASSERT_EQ(run({part_read()}), "") << out;
  EXPECT_EQ(rcmem(6), (std::vector<float>{1, 0, 3, 4, 0, 6}));
  EXPECT_EQ(RDLNM[0], pad("the part", 70));

  // The whole array is not the part.
  St full = part_read();
  full.header = "FULL";
  EXPECT_EQ(run({full}), "E-Size mismatch") << out;
  EXPECT_TRUE(says("Expecting data of size 2x2 but found data of size 3x2")) << out;

  // Read by rows, 7 9 belongs to c1 and 8 10 to c3, so the values in storage order are 7, 8, 9,
  // 10.
  testing::put_text(file("data.txt"), "2 2 real row_order ;\n7 9\n8 10\n");
  St text = part_read();
  text.flno = 2;
  text.form = 't';
  set_rcmem({0, 0, 0, 0, 0, 0});
  ASSERT_EQ(run({text}), "") << out;
  EXPECT_EQ(rcmem(6), (std::vector<float>{7, 0, 8, 9, 0, 10}));

  // Integers.
  U.LFNORD = 0;
  // File 1 is about to get another name. Since a file stays open between READs under its number,
  // the unit is closed and LFNORD cleared so that the next READ opens ints.har.
  host::close_unit(U.RDUN, true);
  int32_t u = open_binary("ints.har", true);
  std::string e;
  PUTIM(u, "PART", std::vector<int32_t>{1, 3, 4, 6}, 2, 2, 2, 2, "integers", e);
  close(u);
  RXINC5.AFN(1) = pad(file("ints.har"), 128);
  St ints = part_read();
  ints.cstp = 'i';
  ASSERT_EQ(run({ints}), "") << out;
  // The -1 entries are row c2, which the part does not cover.
  EXPECT_EQ(icmem(6), (std::vector<int32_t>{1, -1, 3, 4, -1, 6}));
}

TEST_F(RwTest, LaterStepReadOfAPartTakesOnlyThePartFromTheUpdateStore) {
  S.FSTSTP = 0;
  S.KSTEPA = 2;
  for (size_t i = 0; i < 6; ++i) RXINC7.UCMEM.v[i] = static_cast<float>(10 + i);
  St s = part_read();
  s.csupd = 'y';
  set_rcmem(k123456);
  ASSERT_EQ(run({s}), "") << out;
  // The update store is laid out like the whole coefficient and is not packed. Position 3 (c3, i1)
  // therefore takes 12, the third value stored; a packed reading would have put 11 there.
  EXPECT_EQ(rcmem(6), (std::vector<float>{10, 2, 12, 13, 5, 15})) << "rows c1 and c3";
}

TEST_F(RwTest, StatementsThatCannotBeCarriedOut) {
  put_file("base.har", {{"ABCD", k123456, k3x2, {1, 2}}});
  struct Case {
    const char* what;
    St s;
    std::string error;
  };
  std::vector<Case> cases;
  // Each case starts from a READ that works and changes just what its description names, so the
  // error can be put down to that change.
  auto add = [&](const char* what, auto change, const char* error) {
    St s = read_v1();
    change(s);
    cases.push_back({what, s, error});
  };
  add("statement number beyond the table", [](St& s) { s.igno = 11; }, "E-Auxiliary file value out of range");
  add("coefficient number 0", [](St& s) { s.csno = 0; }, "E-Auxiliary file value out of range");
  add("fixed element beyond its set", [](St& s) { s.actp = 'c'; s.ieint = {0, 3}; },
      "E-Auxiliary file value out of range");
  add("READ number beyond the table", [](St& s) { s.readno = 87; }, "E-READNO out of range");
  add("file number beyond the table", [](St& s) { s.flno = 6; }, "E-Auxiliary file value out of range");
  add("integer of three arguments", [](St& s) { s.cstp = 'i'; s.args = {1, 2, 1}; },
      "E-Int coeffs must have dim at most 2 here");
  add("integer kept on the work file", [](St& s) { s.cstp = 'i'; s.csow = 1; }, "E-Integers should be in memory");
  add("update mode for a READ", [](St& s) { s.updmod = 1; }, "E-Expected write in update mode");
  // V1 has six values, more than the buffer for coefficients on the work file holds here.
  add("coefficient on the work file larger than its buffer", [](St& s) { s.csow = 1; }, "E-DRCOW error");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string e = run({c.s});
    EXPECT_EQ(e, c.error) << out;
    EXPECT_TRUE(says("(ERROR RETURN FROM ROUTINE: KMSCRS)")) << out;
    std::string x;
    // A refused statement can leave its work arrays allocated. They are freed here so that the
    // next case starts without them; x merely receives the error text.
    if (WQRWK.RWORK.allocated()) WQDRW(x);
    if (WQIWK.IWORK.allocated()) WQDIW(x);
  }
}

TEST_F(RwTest, ReadTablesWithoutRoomForTheReadAreAnInternalError) {
  // READ number 2 with tables of one entry: refused before the value is
  // read, for a Header Array file (long names) and a text file (layouts).
  put_file("base.har", {{"ABCD", k123456, k3x2, {1, 2}, "flows at base"}});
  testing::put_text(file("data.txt"), "3 2 real row_order ;\n1 4\n2 5\n3 6\n");
  for (char form : {'h', 't'}) {
    SCOPED_TRACE(form);
    St s = read_v1();
    s.readno = 2;
    if (form == 't') {
      s.flno = 2;
      s.form = 't';
      s.txoo = "row";
    }
    // One table at a time is cut to a single entry, the one that this form of READ fills, while
    // the other keeps its full MMNRD entries. READ number 2 needs entry 1 counted from 0, which
    // the short table lacks.
    RDLNM.assign(form == 'h' ? 1 : static_cast<size_t>(T.MMNRD), std::string(70, ' '));
    T.RDTXOR.assign(form == 't' ? 1 : static_cast<size_t>(T.MMNRD), ' ');
    set_rcmem({0, 0, 0, 0, 0, 0});
    std::string e = run({s});
    EXPECT_EQ(e, "E-READ tables shorter than READNO") << out;
    EXPECT_TRUE(says("A fatal error has occurred")) << out;
    EXPECT_TRUE(says("(ERROR RETURN FROM ROUTINE: KMSCRS)")) << out;
    // Zeros show that the table length is tested before any value is stored.
    EXPECT_EQ(rcmem(6), std::vector<float>(6, 0.0f));
    std::string x;
    if (WQRWK.RWORK.allocated()) WQDRW(x);
    if (WQIWK.IWORK.allocated()) WQDIW(x);
  }
}

TEST_F(RwTest, UpdateModeWriteNeedsTheExtraFile) {
  St s = read_v1();
  s.kind = "wr";
  s.updmod = 1;
  s.nwflno = 3;
  s.form = 't';
  S.FSTSTP = 0;
  S.KSTEPA = 2;
  EXPECT_EQ(run({s}), "E-Unexpected NWFLNO") << out;
  EXPECT_TRUE(says("table 'NWFLNO'")) << out;
  // The problem is reported against the table NWFLNO, as bad input, and not as an internal error.
  EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
}

}  // namespace
}  // namespace novek::rwtest

namespace novek::rwtest {
namespace {

TEST_F(RwTest, TerminalReadShowsItsPromptsWhileTheLogTakesTheOutput) {
  int32_t log = open_text("run.log", true);
  std::string e;
  WQSLOG(1, log, 'l', e);
  WQSCMF(1);
  St s;
  s.flno = -1;
  s.form = 't';
  S.FSTSTP = 1;
  KMRUN.MEMFIX = 0;
  {
    testing::put_text(file("in.txt"), "\n1 4\n2 5\n3 6\n");
    ASSERT_NE(std::freopen(file("in.txt").c_str(), "r", stdin), nullptr);
    // std::cin keeps its end-of-file state when stdin is reopened on another file, so without this
    // call reads through it could go on failing after an earlier test used up its input.
    std::cin.clear();
    ASSERT_EQ(run({s}), "") << out;
  }
  // The prompt has to reach the terminal although output is going to the log; otherwise the user
  // would be asked for values without seeing the question.
  EXPECT_NE(out.find("Please input the (1, 1-2) entries."), std::string::npos) << out;
  char mode = ' ';
  int32_t unit = 0;
  WQLOG(mode, unit, e);
  EXPECT_EQ(mode, 'l') << "the LOG mode is restored";
  EXPECT_EQ(unit, log);
  // Logging is switched off before the file is closed, so that later output is not sent to a
  // closed unit.
  WQSLOG(0, 0, 'n', e);
  close(log);
}

}  // namespace
}  // namespace novek::rwtest

namespace novek::rwtest {
namespace {

// The answers end before the array is complete.
TEST_F(RwTest, TerminalReadThatCannotBeCompletedStopsTheRun) {
  St s;
  s.flno = -1;
  s.form = 't';
  KMRUN.MEMFIX = 0;
  // One row of three is given, so the input ends after two of the six values.
  testing::put_text(file("in.txt"), "\n1 4\n");
  ASSERT_NE(std::freopen(file("in.txt").c_str(), "r", stdin), nullptr);
  std::cin.clear();
  std::string e = run({s});
  EXPECT_EQ(e, "E--END OF FILE DURING READ") << out;
  EXPECT_TRUE(says("(ERROR RETURN FROM ROUTINE: KMSCRS)")) << out;
  // The order is recorded once the READ has succeeded, so the entry for READ 1 is still blank.
  EXPECT_EQ(T.RDTXOR[0], ' ') << "nothing recorded for a READ that failed";
}

}  // namespace
}  // namespace novek::rwtest
