// The phase on Command files of extra statements: table rows, element
// names and the work-file bytes against records written out by hand from
// the layout, and every refusal ending the run after the last statement.
#include "xtest.h"

namespace novek::xtest {
namespace {

using Recs = std::vector<std::vector<unsigned char>>;

TEST_F(ExtraTest, StatementsBecomeRowsAndRecords) {
  const std::string e = run({"xfile (new) outhar \"out2.har\";", "xset reg # regions # (usa, eu, row);",
                             "xset t (t1 - t3);", "xset eu2 (EU);", "xsubset eu2 is subset of reg;",
                             "xset both = reg union t;", "xtransfer \"ABC\" from file basedata to file outhar;",
                             "xtransfer unread from file basedata to updated file;"});
  ASSERT_EQ(e, "") << out;
  const Rxinc5& X = RXINC5;
  // The logical file.
  EXPECT_EQ(T.NUMFL, 3);
  EXPECT_EQ(X.FLTYP(3), "new");
  EXPECT_EQ(X.FLFM(3), 'h');
  EXPECT_EQ(trim(X.FLANAM(3)), "out2.har");
  EXPECT_EQ(X.FLSTAT(3), 'a');
  EXPECT_EQ(X.FLSM(3), 1);
  EXPECT_EQ(X.FLUDST(3), 'n');
  // Sets 5 to 8 and their names behind the model's five.
  EXPECT_EQ(X.NUMST, 8);
  EXPECT_EQ(trim(X.STLB(5)), " regions");
  const int32_t elad[] = {6, 9, 12, 13}, szub[] = {3, 3, 1, 6};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(X.ELAD(5 + k), elad[k]);
    EXPECT_EQ(X.SZUB(5 + k), szub[k]);
  }
  const char* names[] = {"usa", "eu", "row", "t1", "t2", "t3", "EU", "usa", "eu", "row", "t1", "t2", "t3"};
  for (int r = 0; r < 13; ++r) EXPECT_EQ(trim(element(6 + r)), names[r]) << r;
  EXPECT_EQ(KMRUN.NSTEL, 18);
  // Subsets 2 (eu2 in reg), 3 (reg in both), 4 (t in both).
  EXPECT_EQ(X.NUMSS, 4);
  const int32_t small[] = {7, 5, 6}, big[] = {5, 8, 8};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(X.SSLTSN(2 + k), small[k]);
    EXPECT_EQ(X.SSBGSN(2 + k), big[k]);
  }
  // Statement rows: the model's twelve, eight statements and two implied subsets.
  EXPECT_EQ(X.NUMIG, 22);
  const char* types[] = {"fl", "st", "st", "st", "ss", "st", "ss", "ss", "tr", "tr"};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(X.IGTP(13 + k), types[k]) << k;
    EXPECT_EQ(X.NCSRIG(13 + k), 0) << k;
  }
  EXPECT_EQ(X.NUMTR, 3);
  EXPECT_EQ(X.TRFLN2(3), -1);
  EXPECT_EQ(phase.EXSWRT, 1);
  EXPECT_EQ(files_with(".inx"), 0u);

  auto set = [](int32_t no, const std::string& nm, int32_t sz, char szst, int32_t isin, int32_t iein, int32_t cn,
                char op) {
    return Bytes()
        .i(no).t(nm, 12).i(sz).c('n').c(szst).c('f').i(0).t("", 4).i(isin).i(iein).i(0).i(cn).i(cn).t("", 6)
        .c(op).i(op == ' ' ? 0 : isin).i(op == ' ' ? 0 : iein).i(0)
        .b;
  };
  auto ss = [](int32_t q, int32_t a, int32_t b, const std::string& an, const std::string& bn) {
    return Recs{action("ss"), Bytes().i(q).c('n').i(a).c('e').b,
                Bytes().i(q).i(a).i(b).c('e').i(0).t("", 4).t(an, 12).t(bn, 12).b};
  };
  Recs want = {action("st"), set(5, "reg", 3, 'f', 0, 0, -1, ' '), action("st"), set(6, "t", 3, 'f', 0, 0, -1, ' '),
               action("st"), set(7, "eu2", 1, 'f', 0, 0, -1, ' ')};
  for (auto& r : ss(2, 7, 5, "eu2", "reg")) want.push_back(r);
  want.push_back(action("st"));
  want.push_back(set(8, "both", 6, 'U', 5, 6, -110, 'u'));
  for (auto& r : ss(3, 5, 8, "reg", "both")) want.push_back(r);
  for (auto& r : ss(4, 6, 8, "t", "both")) want.push_back(r);
  want.push_back(action("tr"));
  want.push_back(Bytes().t("ABC", 4).i(1).i(3).b);
  want.push_back(action("tr"));
  want.push_back(Bytes().t(" % r", 4).i(1).i(-1).b);
  want.push_back(action("dn"));
  const Recs got = exs_records();
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k], want[k]) << "record " << k;
  EXPECT_EQ(want[1].size(), 74u);
  EXPECT_EQ(want[8].size(), 49u);
}

TEST_F(ExtraTest, NoExtraStatementsOrOnlyFilesWriteNothing) {
  for (const auto& stmts : {std::vector<std::string>{"method = euler ;"},
                            std::vector<std::string>{"xfile (new, text) o2 \"o2.txt\";"}}) {
    const std::string e = run(stmts);
    EXPECT_EQ(e, "") << out;
    EXPECT_EQ(phase.EXSWRT, 0);
    EXPECT_EQ(files_with(".inx"), 0u);
    EXPECT_TRUE(exs_records().empty());
  }
  EXPECT_EQ(RXINC5.FLTOO(3), "row");
}

TEST_F(ExtraTest, RefusalsStopTheRunAfterTheLastStatement) {
  const struct {
    std::vector<std::string> stmts;
    std::string message;
  } rows[] = {
      {{"xset big (t1 - t999999999);"}, " Element range too long: a set may have at most 1000000 elements."},
      {{"xset (intertemporal) tt size 1000001 (p[1] - p[1000001]);"},
       " Element range too long: a set may have at most 1000000 elements."},
      {{"xset (intertemporal) tt maximum size 5 (p[-1] - p[99999999]);"},
       " Element range too long: a set may have at most 1000000 elements."},
      {{"xset big (t1 - t99999999999);"}, " The numbers in an element range must be less than 2147483647."},
      {{"xset x (a, B, A);"}, " This name has been used for an earlier element of this set."},
      {{"xset x (t01 - t100);"}, "   Expected 't1 - t100' or 't001 - t100'"},
      {{"xset x (t5 - t5);"}, " After the common stem, expected first integer to be less"},
      {{"xset x (x1 - y9);"}, " Element names before and after this have no common stem."},
      {{"xset COM (a);"}, " This has already been used as a set."},
      {{"xset x size 0;"}, " At present, size zero is not allowed."},
      {{"xset x size v1;"}, " This is not an integer coefficient."},
      {{"xset x = (all, c, com: v2(c) > 0);"}, " At present, sets defined by a condition are not"},
      {{"xset x = com - ind;"}, " Set 'IND' is not a subset of set 'COM'."},
      {{"xfile (new) o3;", "xtransfer \"\" from file basedata to file o3;"},
       " Headers must contain an nonblank character."},
      {{"xtransfer \"ABCDE\" from file basedata to file output;"}, " Headers are limited to 4 characters."},
      {{"xtransfer unwritten from file basedata to updated file;"}, "is not allowed."},
      {{"xtransfer \"TRA1\" from file basedata to file nosuch;"}, " Unknown logical file."},
      {{"xfile (old, new) f3;"}, " File origin [OLD/NEW] has already been specified."},
      {{"xfile basedata;"}, " This has already been used as a logical file name."},
      {{"xfile (text, spreadsheet, new) f3;"}, " This is only valid for a NEW, TEXT file."},
      {{"xfile f3 \"" + std::string(41, 'a') + "\";"}, " Actual file names are restricted to 40 characters."},
      {{"xset (intertemporal) tf (t0, t1);", "xsubset tf is subset of time;"},
       "are both intertemporal but their elements are"},
      {{"xset s2 size 3;", "xsubset s2 is subset of com;"}, " Cannot be a subset (BY_ELEMENTS) as no elements "},
      {{"xsubset subc is subset of com;"}, " This subset declaration has been made before."},
      {{"xsubset com is subset of com extra;"}, " Expecting ';'."},
  };
  for (const auto& r : rows) {
    const std::string e = run(r.stmts);
    EXPECT_EQ(e, "E-Errors found in \"extra\" statements on Command file") << r.stmts[0] << "\n" << out;
    EXPECT_NE(out.find(r.message), std::string::npos) << r.stmts[0] << "\n" << out;
    EXPECT_NE(out.find("Stopping because errors have been found in"), std::string::npos);
    EXPECT_EQ(files_with(".inx"), 0u);
    // No end record: the file is never read.
    const Recs got = exs_records();
    EXPECT_TRUE(got.empty() || got.back() != action("dn")) << r.stmts[0];
    std::filesystem::remove(file(exs_name()));
    // A fresh model for the next row.
    load();
  }
}

TEST_F(ExtraTest, FailedSetExpressionLeavesNoImpliedRows) {
  const std::string e = run({"xset bad = com - nosuch;", "xset ok (a1, a2);"});
  EXPECT_EQ(e, "E-Errors found in \"extra\" statements on Command file");
  EXPECT_EQ(RXINC5.NUMSS, 1);
  EXPECT_EQ(RXINC5.NUMIG, 14);
  EXPECT_EQ(RXINC5.NUMST, 5);
  EXPECT_EQ(trim(RXINC5.STNM(5)), "ok");
}

TEST_F(ExtraTest, LabelWithMinusBeforeUnionStillGetsBothSubsets) {
  const std::string e = run({"xset u2 #non-EU# = com union ind;", "xset u3 = com union ind;",
                             "xset u4 = com union ind;"});
  ASSERT_EQ(e, "") << out;
  EXPECT_EQ(RXINC5.NUMSS, 7);
  EXPECT_GE(RXINC5.MMNSS, 7);
  EXPECT_EQ(RXINC5.SZUB(5), 5);
}

TEST_F(ExtraTest, ProgramWithoutSupportRefusesAtTheFirstExtraStatement) {
  set_store({"method = euler ;", "xset s (a);"});
  phase = ExtraPhase{};
  phase.XSCAP = 0;
  phase.EL2UN = el2;
  ExtraTables E{RXINC5, T, KMRUN.NSTEL, ndisp};
  std::string e;
  Capture cap;
  KMPEAC(phase, E, cm, e);
  EXPECT_EQ(e, "E-Extra statements not allowed");
  EXPECT_EQ(files_with(".inx"), 0u);
  EXPECT_EQ(RXINC5.NUMST, 4);
}

TEST_F(ExtraTest, CorruptedStatementsEndCleanly) {
  const std::vector<std::string> base = {"xfile (new) outhar \"out2.har\";", "xset reg # regions # (usa, eu, row);",
                                         "xset t (t1 - t3);", "xsubset t is subset of reg;",
                                         "xset both = reg union t;",
                                         "xtransfer \"ABC\" from file basedata to file outhar;",
                                         "xset (intertemporal) p size 3 (p[0] - p[2]);",
                                         "xdisplay (all,c,subc) v2(c) #shown#;",
                                         "xwrite v1 to file outhar header \"V1X\" longname \"flows\";",
                                         "xwrite (all,c,com) v2(c) to terminal;"};
  const std::string flips = "\"#;(-),=!$.[]x 9";
  for (size_t s = 0; s < base.size(); ++s) {
    for (size_t cut = 1; cut < base[s].size(); cut += 3) {
      std::vector<std::string> v = base;
      v[s] = base[s].substr(0, cut);
      run(v);
      std::filesystem::remove(file(exs_name()));
      load();
    }
    for (size_t at = 0; at < base[s].size(); at += 2) {
      std::vector<std::string> v = base;
      v[s][at] = flips[(at + s) % flips.size()];
      const std::string e = run(v);
      EXPECT_TRUE(e.empty() || e[0] == 'E') << e;
      std::filesystem::remove(file(exs_name()));
      load();
    }
  }
}

// An intertemporal range of fixed length is accepted up to the limit of an
// element list; its names are made only when the set is carried out.
TEST_F(ExtraTest, IntertemporalRangeUpToTheLimitIsAccepted) {
  const int32_t sets = RXINC5.NUMST;
  const std::string e = run({"xset (intertemporal) tt size 1000000 (p[1] - p[1000000]);"});
  ASSERT_EQ(e, "") << out;
  ASSERT_EQ(RXINC5.NUMST, sets + 1);
  EXPECT_EQ(RXINC5.SZUB(sets + 1), 1000000);
  EXPECT_EQ(RXINC5.STELST(sets + 1), 'i');
}

}  // namespace
}  // namespace novek::xtest
