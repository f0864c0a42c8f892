// WRITE and DISPLAY statements: their records against records written out
// by hand from the layout, and their refusals.
#include "runctl/messages.h"
#include "xtest.h"

// The records below name only the fields that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace novek::xtest {
namespace {

using Recs = std::vector<std::vector<unsigned char>>;

// The data record of a coefficient or set, field by field.
struct Data {
  char access = 's';
  // A coefficient's number, or minus a set's number when a set is written: COM, set 1, gives -1.
  int32_t code = 0;
  std::vector<int32_t> sets;
  // The logical file number, given twice for a WRITE; the terminal is -1 and a DISPLAY has 0 here.
  int32_t file = 0, second = 0;
  char form = ' ';
  std::string header = "    ";
  // Length of the long name. Without one it stays 1, and the record that follows a WRITE's data
  // record holds a single blank.
  int32_t lnlen = 1;
  char type = 'r';
  int32_t csow = 0, pos = 0;
  std::string name;
  std::string too = "???";
  char sep = ' ';
  char type2 = ' ';
  std::string label;
  // The number of sets comes before the sets themselves, so the record's length varies: 153 bytes
  // with none, counting the four leading blanks, and four more for each set. The header is written
  // twice.
  std::vector<unsigned char> bytes() const {
    Bytes b;
    b.c(access).i(code).i(static_cast<int32_t>(sets.size()));
    for (int32_t s : sets) b.i(s);
    b.i(file).i(second).c(form).t(header, 4).t(header, 4).i(lnlen).c(type).i(csow).i(pos).t(name, 12).i(0).c('y');
    b.t(too, 3).c(sep).i(0).c(type2).i(0).t(label, 80);
    return b.b;
  }
};

// The two records that open each statement's group: the action "3t", then the two-letter kind with
// the statement's number.
Recs kind(const std::string& k, int32_t ig) { return {action("3t"), Bytes().t(k, 2).i(ig).b}; }

TEST_F(ExtraTest, WritesAndDisplaysBecomeRecords) {
  const std::string e =
      run({"xfile (new) outhar;", "xwrite v1 to file outhar header \"V1X\" longname \"flows\";",
           "xdisplay (all,c,com) v2(c);", "xdisplay (all,c,subc) v2(c);", "xwrite (set) com to terminal;",
           "xwrite v2(\"C2\") to terminal #lab#;", "xfile (new) allf;", "xwrite (allsets) to file allf;"});
  ASSERT_EQ(e, "") << out;
  const Rxinc5& X = RXINC5;
  // Four of the statements above are WRITEs, yet the count is 5: one entry was there before them,
  // so the new ones are looked up from 2 to 5.
  EXPECT_EQ(X.NUMWR, 5);
  EXPECT_EQ(ndisp, 2);
  const int32_t wrfln[] = {3, -1, -1, 4};
  // WRITE (ALLSETS) names no header in its statement and is entered under "xXaS".
  const char* wrhd[] = {"V1X ", "    ", "    ", "xXaS"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(X.WRFLN(2 + k), wrfln[k]);
    EXPECT_EQ(X.WRHD(2 + k), wrhd[k]);
  }
  // One coefficient entry per WRITE and DISPLAY: the code written.
  // WRITE (ALLSETS) hands back the code 0.
  const int32_t codes[] = {1, 2, 2, -1, 2, 0};
  // Statement numbers. The eight statements take 13 to 20; 13 and 19 are the XFILE statements.
  const int32_t rows[] = {14, 15, 16, 17, 18, 20};
  // NCSRI is the last entry in use, so the six new entries start five before it.
  int32_t at = T.NCSRI - 5;
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(X.NCSRIG(rows[k]), 1) << k;
    EXPECT_EQ(X.CSRIG(at + k), codes[k]) << k;
  }
  EXPECT_EQ(X.NCSRIG(19), 0);

  Recs want;
  auto add = [&](const Recs& r) { want.insert(want.end(), r.begin(), r.end()); };
  Data w1{'s', 1, {1, 2}, 3, 3, 'h', "V1X", 5, 'r', 0, 1, "V1", "   ", ' '};
  add(kind("wr", 14));
  // The long name follows the data record in a record of its own, five characters for "flows".
  add({w1.bytes(), Bytes().t("flows", 5).b});
  Data d1{'c', 2, {1}, 0, 0, ' ', "    ", 1, 'r', 0, 1, "V2"};
  add(kind("ds", 15));
  // Two integers describe the single argument: the position of a fixed element, or 0 for an index,
  // and then the range, 0 when the index runs over the whole set.
  add({d1.bytes(), Bytes().i(0).i(0).b});
  Data d2 = d1;
  d2.access = 'S';
  add(kind("ds", 16));
  // Position 0, range SUBC (3), one map of type "n", M = 1, subset 1.
  add({d2.bytes(), Bytes().i(0).i(3).i(1).i(1).i(1).i(0).b});
  Data s1{'s', -1, {}, -1, -1, ' ', "    ", 1, 's', 0, 0, "COM"};
  // A set written out has no argument sets, and its type letter is 's' with 'n' as the second
  // type.
  s1.type2 = 'n';
  add(kind("wr", 17));
  add({s1.bytes(), Bytes().t(" ", 1).b});
  Data w2{'c', 2, {1}, -1, -1, ' ', "    ", 1, 'r', 0, 1, "V2"};
  w2.label = "lab";
  add(kind("wr", 18));
  // "C2" is the second element of COM, so the argument record holds 2 and 0 where an index over
  // all of COM gives 0 and 0. It comes after the long name's record.
  add({w2.bytes(), Bytes().t(" ", 1).b, Bytes().i(2).i(0).b});
  Data all{'s', -4, {}, 4, 4, 'h', "xXaS", 1, 'S', 0, 0, "TIME"};
  all.type2 = 'n';
  add(kind("wr", 20));
  add({all.bytes(), Bytes().t(" ", 1).b});
  // The action "dn" closes the records of a phase that ended without errors.
  want.push_back(action("dn"));
  const Recs got = exs_records();
  // The sizes must agree before the loop, which indexes both lists by the length of the expected
  // one.
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k], want[k]) << "record " << k;
  // Record 2 is the data record of V1, whose two sets add eight bytes. This checks the builder
  // against a length counted by hand.
  EXPECT_EQ(want[2].size(), 153u + 8u);
}

TEST_F(ExtraTest, WriteAndDisplayRefusals) {
  const struct {
    std::vector<std::string> stmts;
    // A piece of the terminal output that tells which refusal was met; the returned status is the
    // same for all rows.
    std::string message;
  } rows[] = {
      {{"xdisplay nosuch;"}, " Unknown coefficient."},
      {{"xdisplay p;"}, " A variable must not occur here."},
      {{"xdisplay (all,c,com) v2(d);"}, " Index is not active."},
      {{"xdisplay (all,c,com) v1(c,c);"}, " Repeated indices not allowed here."},
      {{"xdisplay (all,c,com) v2;"}, " ALL index 'c' expected in one argument."},
      {{"xdisplay v1(\"c1\");"}, " Expected 2 argument(s), but found 1."},
      {{"xdisplay v2(\"zz\");"}, " Expected an element of the set 'COM'."},
      {{"xdisplay (all,i,ind) v2(i);"}, " Expected index to range over (a subset of) 'COM'."},
      {{"xdisplay (all,c,com) v2(c+1);"}, " Index offsets [that is, index+integer or index-integer]"},
      {{"xdisplay (all,c,com: v2(c) > 0) v2(c);"}, " Conditionals not allowed here."},
      {{"xdisplay (all,c,com)(all,C,com) v1(c,C);"}, " Index is already active."},
      {{"xwrite v2 to file basedata header \"AB\";"}, " Wrong file type to write to."},
      {{"xwrite v2 to file output header \"AB\";"}, " Header specified but file is not Header Array file."},
      {{"xfile (new) o3;", "xwrite v2 to file o3;"}, " Header not specified but file is Header Array file."},
      {{"xfile (new) o3;", "xwrite v2 to file o3 header \"XXA\";"}, " Headers beginning with XX are reserved"},
      {{"xfile (new) o3;", "xwrite v2 to file o3 header \"A\";", "xwrite v3 to file o3 header \"a\";"},
       " Header 'a   ' has already been used on the WRITE file with"},
      {{"xfile (new) o3;", "xwrite v2 to file o3 header \"A\";", "xwrite (allsets) to file o3;"},
       " Cannot WRITE(ALLSETS) to this file since is"},
      {{"xwrite (allsets) to terminal;"}, " Header Array file required here."},
      {{"xwrite (all,c,com) (allsets) to terminal;"}, " No quantifiers are allowed when writing all sets."},
      {{"xwrite (by_elements) v2 to terminal;"}, " Only set mappings can be read/written BY_ELEMENTS."},
      {{"xwrite (by_elements) nt(\"c1\") to terminal;"}, " A set mapping written BY_ELEMENTS cannot have arguments;"},
      {{"xwrite (set) nosuch to terminal;"}, " Unknown set."},
      {{"xwrite (sets) com to terminal;"}, " Expecting a WRITE qualifier SET/ALLSETS/BY_ELEMENTS."},
      {{"xdisplay v2 #a# #b#;"}, " More than one labelling information given."},
      {{"xdisplay v2 to;"}, " Expected information or ';'."},
      {{"xwrite v2 to terminal longname \"x\";"}, " Expected information, ';' or 'LONGNAME'."},
  };
  // Letter case makes no difference in these statements: index C clashes with c, and header "a"
  // with "A".
  for (const auto& r : rows) {
    const std::string e = run(r.stmts);
    EXPECT_EQ(e, "E-Errors found in \"extra\" statements on Command file") << r.stmts.back() << "\n" << out;
    EXPECT_NE(out.find(r.message), std::string::npos) << r.stmts.back() << "\n" << out;
    const Recs got = exs_records();
    // A refused run may leave records behind, but they must not end with the closing "dn".
    EXPECT_TRUE(got.empty() || got.back() != action("dn"));
    // Fresh tables for the next row, as several rows declare the same file o3. This also empties
    // the directory, so the records have to be read before it.
    load();
  }
}

TEST_F(ExtraTest, IntegerDisplayOfThreeDimensionsIsRefusedBeforeAnyRecord) {
  // A fifth coefficient: integer over COM, COM and IND.
  const int32_t k = T.NUMCS + 1, at = T.NCSTN + 1;
  T.NUMCS = k;
  T.CSNM[static_cast<size_t>(k - 1)] = fixed("I3", 12);
  T.CSTP[static_cast<size_t>(k - 1)] = 'i';
  T.CNIN[static_cast<size_t>(k - 1)] = 3;
  // Points at the first of three consecutive CSTN entries, filled below with the set numbers 1, 1
  // and 2.
  T.CSTNPS[static_cast<size_t>(k - 1)] = at;
  // Not 's', the mark of a partly assigned coefficient, whose warning would mix with the refusal.
  T.CSAS[static_cast<size_t>(k - 1)] = 'a';
  T.CSOW[static_cast<size_t>(k - 1)] = 0;
  T.CSMD[static_cast<size_t>(k - 1)] = T.CSMC[static_cast<size_t>(k - 1)] = 0;
  T.CSTN[static_cast<size_t>(at - 1)] = 1;
  T.CSTN[static_cast<size_t>(at)] = 1;
  T.CSTN[static_cast<size_t>(at + 1)] = 2;
  T.NCSTN += 3;
  const std::string e = run({"xdisplay i3;", "xset r (a);"});
  EXPECT_EQ(e, "E-Errors found in \"extra\" statements on Command file") << out;
  EXPECT_NE(out.find(" Displays only allowed from integer coefficients of at most 2 dimensions."), std::string::npos)
      << out;
  // The SET after it still writes its records, but no "3t" ever.
  for (const auto& r : exs_records()) EXPECT_NE(r, action("3t"));
}

TEST_F(ExtraTest, DisplayWithoutQuantifiersAndWholeMappingWrite) {
  const std::string e = run({"xdisplay v3;", "xwrite nt to terminal;"});
  ASSERT_EQ(e, "") << out;
  Recs want;
  auto add = [&](const Recs& r) { want.insert(want.end(), r.begin(), r.end()); };
  // A display without quantifiers: file 0, second file -2456, form "?".
  Data d{'s', 4, {1}, 0, -2456, '?', "    ", 1, 'r', 0, 0, "V3"};
  add(kind("ds", 13));
  // No argument record follows, although V3 has an argument; the quantified displays write one.
  add({d.bytes()});
  // NT has a domain and a codomain: a whole mapping, written as positions.
  Data w{'s', 3, {}, -1, -1, ' ', "    ", 1, 'i', 0, 1, "NT"};
  add(kind("wm", 14));
  // A mapping record comes before the data record: four blanks, a letter, the code, a 12-character
  // name and three integers, 33 bytes in all.
  add({Bytes().c('i').i(3).t("NT", 12).i(1).i(1).i(1).b, w.bytes(), Bytes().t(" ", 1).b});
  want.push_back(action("dn"));
  const Recs got = exs_records();
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k], want[k]) << "record " << k;
  EXPECT_EQ(want[5].size(), 33u);
}

TEST_F(ExtraTest, MappingWrittenByElements) {
  const std::string e = run({"xwrite (by_elements) nt to terminal;"});
  ASSERT_EQ(e, "") << out;
  // The code handed back is -1000 minus the mapping's number.
  EXPECT_EQ(RXINC5.CSRIG(T.NCSRI), -1003);
  Data w{'s', 3, {}, -1, -1, ' ', "    ", 1, 'i', 0, 1, "NT"};
  Recs want = kind("wm", 13);
  // Written by elements, the mapping record starts with 'c' where the whole mapping has 'i', and
  // the kind is "wr" instead of "wm".
  want.push_back(Bytes().c('c').i(3).t("NT", 12).i(1).i(1).i(1).b);
  want.push_back(w.bytes());
  want.push_back(Bytes().t(" ", 1).b);
  want.push_back(action("dn"));
  EXPECT_EQ(exs_records(), want);
}

// A coefficient with only some values assigned can be written or
// displayed: the warning is counted and the handler hands back the "W-"
// status, which the driver passes over.
TEST_F(ExtraTest, PartlyAssignedCoefficientWarnsWithTheWarningStatus) {
  T.CSAS[1] = 's';  // V2
  for (const std::string kind : {"wr", "ds"}) {
    const std::string stmt = kind == "wr" ? "xwrite v2 to terminal;" : "xdisplay v2;";
    // The handler is called directly here, because run() returns an empty status after this
    // warning and could not show the "W-" text.
    set_store({stmt});
    ExtraTables E{RXINC5, T, KMRUN.NSTEL, ndisp};
    int32_t exsun = 0, exsopn = 0, infun = 0, infopn = 0, exswrt = 0;
    std::string e;
    KMPEBG(exsun, exsopn, infun, infopn, e);
    ASSERT_EQ(e, "");
    KLXST.INFUN = infun;
    // Reading resumes just past the keyword: "xwrite" has 6 letters and "xdisplay" 8, so with
    // CMST(1) at 1 the position is 7 or 9, the blank before the name.
    KLXST.RDCPOS = cm.CMST(1) + static_cast<int32_t>(kind == "wr" ? 6 : 8);
    // The handler is given a statement that already has its number and kind, so both are entered
    // by hand.
    RXINC5.NUMIG += 1;
    RXINC5.IGTP(RXINC5.NUMIG) = kind;
    KLXST.STMTOK = 1;
    int32_t warnings = 0;
    // The count before the call, so that the check below rests on the difference and not on
    // earlier warnings.
    WQWRN("hm", warnings);
    IndexNames IX;
    StmtPlace P{cm, 1, cm.CMEN(1), 1};
    {
      Capture cap;
      KMPE3T("rx", kind, exsun, exswrt, E, IX, P, e);
      out = cap.text();
    }
    EXPECT_EQ(e, "W-Only some values assigned to coefficient in \"extra\" write/display") << out;
    EXPECT_NE(out.find("%%Warning. Only some values have been assigned to coefficient"), std::string::npos) << out;
    int32_t now = 0;
    WQWRN("hm", now);
    EXPECT_EQ(now, warnings + 1);
    // The warning does not stop the statement: its records are still marked as written.
    EXPECT_EQ(exswrt, 1);
    KLXST.INFUN = 0;
    load();
    // load() rebuilt the tables and lost the mark, which the next round and the full run after the
    // loop both need.
    T.CSAS[1] = 's';
  }
  // The whole phase goes on past the warning.
  EXPECT_EQ(run({"xdisplay v2;", "xset r (a);"}), "") << out;
}

}  // namespace
}  // namespace novek::xtest
