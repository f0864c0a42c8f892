// The records of SET and SUBSET statements replayed through the data
// phase's own executors: the sets get their sizes and the subsets the maps
// worked out by hand from the element names.
#include "cmdfile/datafiles.h"
#include "modeltables/extraact.h"
#include "modeltables/sets.h"
#include "modules/stores.h"
#include "xtest.h"

namespace novek::xtest {
namespace {

TEST_F(ExtraTest, RecordsReplayThroughTheExecutors) {
  const std::string e = run({"xset reg (usa, eu, row);", "xset eu2 (EU);", "xsubset eu2 is subset of reg;",
                             "xset both = reg union eu2;", "xset rest = reg - eu2;"});
  ASSERT_EQ(e, "") << out;
  Rxinc5& X = RXINC5;
  ASSERT_EQ(X.NUMST, 8);
  ASSERT_EQ(X.NUMSS, 5);
  // The model's own statements have sized its sets by now.
  const int32_t model_sizes[] = {3, 2, 2, 3};
  for (int32_t s = 1; s <= 4; ++s) X.SSZ(s) = model_sizes[s - 1];
  X.SSMPST(1) = 1;
  KMRUN.NSSMP = 2;
  std::string err;
  ALLSSM("p", 2, err);
  ASSERT_EQ(err, "");
  RXINC6.SSMP(1) = 1;
  RXINC6.SSMP(2) = 3;
  KMTEM(el2, err);
  ASSERT_EQ(err, "");
  KMRUN.PRELIM = true;

  ASSERT_EQ(phase.EXSOPN, 1);
  const int32_t u = phase.EXSUN;
  DataUnits units;
  ExtraActionRun R;
  std::vector<std::string> order;
  std::string sink;
  for (int guard = 0; guard < 50; ++guard) {
    StmtRecord a;
    ASSERT_TRUE(read_stmt_record(u, a, 6, "TEST", err)) << err;
    const std::string code = a.text_at(4, 2);
    order.push_back(code);
    if (code == "dn") break;
    if (code == "st") {
      int32_t setno = 0;
      ReadFile rf;
      SSST("rx", u, setno, rf, false, false, err);
    } else if (code == "ss") {
      int32_t ssno = 0, small = 0;
      char type = ' ', kind = ' ';
      KMRSSI(u, 1, ssno, type, small, kind, err);
      ASSERT_EQ(err, "");
      // The preliminary step reserves every such map behind the fill count.
      if (kind == 'C' || type == 'n') {
        const int32_t ns = X.SSZ(small);
        X.SSMPST(ssno) = KMRUN.NSSMP + 1;
        KMRUN.NSSMP += ns;
        KMINCP(KMRUN.NSSMP + std::max(1, ns) - ns, RXINC6.DSSMP, "DSSMP", err);
      }
      ASSERT_EQ(err, "");
      std::string cur;
      KMDEAC(u, "ss", R, units, 1, 1, T, cur, err);
    } else {
      FAIL() << "unexpected action " << code;
    }
    ASSERT_EQ(err, "");
  }
  const std::vector<std::string> want_order = {"st", "st", "ss", "st", "ss", "ss", "st", "ss", "dn"};
  EXPECT_EQ(order, want_order);
  // Sizes: reg 3, eu2 1, both 3 (EU is eu), rest 2.
  const int32_t sizes[] = {3, 1, 3, 2};
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(X.SSZ(5 + k), sizes[k]) << 5 + k;
  // Maps: subset 2 eu2 in reg; 3 reg in both; 4 eu2 in both; 5 rest in reg.
  auto map = [&](int32_t q) {
    std::vector<int32_t> v;
    for (int32_t k = 0; k < X.SSZ(X.SSLTSN(q)); ++k) v.push_back(RXINC6.SSMP(X.SSMPST(q) + k));
    return v;
  };
  EXPECT_EQ(map(2), (std::vector<int32_t>{2}));
  EXPECT_EQ(map(3), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(map(4), (std::vector<int32_t>{2}));
  EXPECT_EQ(map(5), (std::vector<int32_t>{1, 3}));
}

}  // namespace
}  // namespace novek::xtest
