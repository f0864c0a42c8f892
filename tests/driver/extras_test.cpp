// The extra statements of the Command file parsed at start-up as the run
// does it: the run's tables grow, the work file's unit and opened flag go to
// the run's files, and the files the statements add get update status "n".
#include "driver/extras.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfile/runkinds.h"
#include "extra/xtest.h"

namespace novek::driver {
namespace {

class ExtraStatements : public xtest::ExtraTest {
 protected:
  // Parses the statements through the run's tables and Command-file store.
  std::string parse(const std::vector<std::string>& stmts) {
    set_store(stmts);
    model_tables() = T;
    WQCM = cm;
    S.EL2UN = el2;
    S.head.F1[16] = 1;  // the program accepts extra statements
    file_flags().extra_work_opened = 0;
    std::string e;
    xtest::Capture cap;
    parse_extra_statements(S, exswrt, e);
    out = cap.text();
    return e;
  }
  Start S;
  int32_t exswrt = 0;
};

TEST_F(ExtraStatements, TablesGrowAndTheWorkFileBelongsToTheRun) {
  const int32_t files = T.NUMFL, sets = RXINC5.NUMST;
  const std::string e = parse({"xfile (new) outhar \"out2.har\";", "xset ok (a1, a2);"});
  ASSERT_EQ(e, "") << out;
  EXPECT_EQ(exswrt, 1);
  EXPECT_EQ(file_flags().extra_work_opened, 1);
  EXPECT_NE(S.units.extra_work, 0);
  EXPECT_EQ(RXINC5.NUMST, sets + 1);
  EXPECT_EQ(xtest::trim(RXINC5.STNM(sets + 1)), "ok");
  ASSERT_EQ(model_tables().NUMFL, files + 1);
  EXPECT_EQ(RXINC5.FLUDST(files + 1), 'n');
}

TEST_F(ExtraStatements, AnErrorLeavesTheWorkFileToTheErrorExit) {
  const std::string e = parse({"xset bad = com - nosuch;"});
  EXPECT_EQ(e, "E-Errors found in \"extra\" statements on Command file") << out;
  EXPECT_EQ(file_flags().extra_work_opened, 1);
  EXPECT_NE(S.units.extra_work, 0);
}

}  // namespace
}  // namespace novek::driver
