// The closure block's routines as the run calls them, on a small model
// whose closure, shocks and subtotals come from the Command file.
#include "driver/closure.h"
#include "driver/equations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "closure_shocks/model.h"
#include "cmdfile/support.h"
#include "driver/services.h"
#include "driver/smallvars.h"
#include "driver/startup.h"
#include "modules/lhsstore.h"
#include "modules/simarrays.h"
#include "modules/stores.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek::driver {
namespace {

// Four condensed variables p(REG) 3, q(COM,REG) 6, a 1, t(COM) 2, the
// simulation stores sized for them, and the run of a one-step simulation.
struct Fixture {
  Start S;
  Run R;
  std::string e = std::string(70, ' ');
  explicit Fixture(const testing::TempDir& d) {
    register_services();
    cstest::fill_sets();
    set_four_variables(S);
    S.NROWS = 8;
    Rxinc5& X = RXINC5;
    X.NSUBTO = 1;
    std::string a;
    ALLMLI(13, a);
    ALLMCO(12, a);
    ALLMNC(12, a);
    ALLSH(20, a);
    EXPECT_FALSE(is_error(a)) << a;
    S.files.SLNFN = fixed(d.file("run.sl4"), 128);
    S.OPT.svi_name = fixed(d.file("run.svi"), 128);
    S.units.swk = open_new(d.file("run.swk"));
    R.sw.USECMF = 1;
    R.sw.DOSIM = 1;
    R.sw.NSUBTO = 1;
    R.ls.KATTMP = 1;
  }
};

TEST(ClosureBlock, ClosureShocksSubtotalsAndInformationFileFromTheCommandFile) {
  cmdtest::CommandFile cf;
  const testing::TempDir& d = cf.dir();
  cf.load("exogenous p a ;\nrest endogenous ;\nshock p = uniform 2 ;\nsubtotal p = prices of all ;\n");
  WQSCMF(1);
  WQSREC(0);
  Fixture f(d);
  testing_support::StdoutCapture cap;
  // Closure: p (3) and a (1) exogenous, the 8 others endogenous; the pivot
  // threshold is the default, the Command file naming none.
  ASSERT_EQ(settle_closure(f.S, f.R, f.e), Outcome::GoOn) << f.e << cap.text();
  EXPECT_EQ(f.S.closure.EXPTR, (std::vector<int32_t>{3, 0, 1, 0}));
  EXPECT_EQ(f.S.closure.ENDPTR, (std::vector<int32_t>{0, 6, 0, 2}));
  EXPECT_EQ(f.S.closure.U, 0.1f);
  EXPECT_EQ(f.R.sw.SHKOFF, 0);
  // Shocks: before the closure part has run, KMSHK itself refuses.
  f.R.data.SZENDN = 0;
  EXPECT_EQ(read_shocks(f.S, f.R, f.e), Outcome::Error);
  EXPECT_EQ(std::string(trim_right(f.e)), "E-Expect SZENDN true");
  f.e = std::string(70, ' ');
  f.R.data.SZENDN = 1;
  ASSERT_EQ(read_shocks(f.S, f.R, f.e), Outcome::GoOn) << f.e << cap.text();
  EXPECT_EQ(f.S.closure.SHPTR, (std::vector<int32_t>{3, 0, 0, 0}));
  ASSERT_EQ(RXINC5.TSHOCK, 3);
  EXPECT_EQ(std::vector<float>(RXINC5.SHOCK.v.begin(), RXINC5.SHOCK.v.begin() + 3), (std::vector<float>{2, 2, 2}));
  // Subtotals: the one statement, with p's three components.
  ASSERT_EQ(set_up_subtotals(f.S, f.R, f.e), Outcome::GoOn) << f.e << cap.text();
  EXPECT_EQ(f.R.data.NSBSET, 1);
  EXPECT_EQ(f.S.closure.SBPTR, (std::vector<int32_t>{3, 0, 0, 0}));
  // The Set/Variable Information file, with its block of the variables
  // that are neither condensed nor backsolved (none here).
  ASSERT_EQ(information_file(f.S, f.R, "svi", f.e), Outcome::GoOn) << f.e << cap.text();
  std::ifstream in(d.file("run.svi"));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("#NCVARIABLES\n    0\n"), std::string::npos) << text.str();
  // The step vectors of step 1 of a one-step Euler run: p's components
  // shocked by their whole shock, a exogenous, q and t endogenous and
  // numbered in order on the left-hand side.
  std::string a;
  ALLMNR(8, a);
  ALLBNC(12, a);
  ASSERT_FALSE(is_error(a)) << a;
  f.S.NCOLS = 12;
  f.R.sw.MTHNAM = "euler ";
  f.R.sw.MSTSL = {1, 0, 0};
  f.R.ls.KSUBIN = f.R.ls.NSUBIN = 1;
  f.R.ls.KSTEPA = f.R.ls.KSTEP = f.R.ls.NSTEP = 1;
  ASSERT_EQ(step_vectors(f.S, f.R, f.e), Outcome::GoOn) << f.e << cap.text();
  EXPECT_EQ(std::string(RXINC5.SHENV.v.begin(), RXINC5.SHENV.v.begin() + 12), "sssnnnnnnxnn");
  EXPECT_EQ(std::vector<float>(RXINC5.XSHOCK.v.begin(), RXINC5.XSHOCK.v.begin() + 3), (std::vector<float>{2, 2, 2}));
  EXPECT_EQ(std::vector<int32_t>(RXINC5.LHSMAP.v.begin() + 3, RXINC5.LHSMAP.v.begin() + 12),
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 0, 7, 8}));
  // The equation drivers' list refers to the run's own words, and each
  // assembly gets a target made from the store as it then stands.
  EquationArgs& A = equation_args(f.S, f.R);
  EXPECT_EQ(&A.VARSIZ, &f.S.VCSZ);
  EXPECT_EQ(&A.KSTEP, &f.R.ls.KSTEP);
  EXPECT_EQ(&A.AXSUN, &f.S.units.axs);
  ALLMNZ("p", 20, 20, a);
  begin_assembly(f.S, f.R);
  EXPECT_EQ(A.T.NUMROW, 8);
  EXPECT_EQ(A.T.NUMCOL, 12);
  EXPECT_EQ(A.T.MMNZ, 20);
  ALLMNZ("d", 40, 40, a);
  begin_assembly(f.S, f.R);
  EXPECT_EQ(A.T.MMNZ, 40);
  EXPECT_EQ(A.T.EQCOEF, KMMNZ.EQCOEF.data());
  WQUNIT("end", f.S.units.swk, a);
}

}  // namespace
}  // namespace novek::driver
