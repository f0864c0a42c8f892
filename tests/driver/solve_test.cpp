// The solve block of the run on a small model: the closure and shocks come
// from the Command file through the real closure routines, the equation
// phase is a double that stores a known left-hand side and right-hand side
// for each step, and the run's loops call the real solve and the real
// enlargement of the sparse store. Every step's solution is compared with
// the vector the step's system was built from.
#include "driver/solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "closure_shocks/model.h"
#include "cmdfile/runkinds.h"
#include "cmdfile/support.h"
#include "driver/closure.h"
#include "driver/equations.h"
#include "driver/services.h"
#include "driver/smallvars.h"
#include "driver/startup.h"
#include "host/hostfile.h"
#include "linsys/stepsolver.h"
#include "modules/lhsstore.h"
#include "modules/simarrays.h"
#include "modules/stores.h"
#include "multistep/solvec.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek::driver {
namespace {

constexpr int32_t kRows = 8;


// The left-hand side of step k: an 8 x 8 matrix whose values change from
// step to step (its structure does not), strongly diagonal.
double lhs(int32_t i, int32_t j, int32_t k) {
  if (i == j) return 10.0 + i + 0.5 * k;
  return std::sin(1.0 + i * 0.7 + j * 1.3 + 0.1 * k);
}

// Where the left-hand side has entries: the diagonal, the first row and
// column, and the anti-diagonal bands i + j = 3, 6, ...; its factors fill
// in well beyond the entries themselves.
bool present(int32_t i, int32_t j) { return i == j || i == 1 || j == 1 || (i + j) % 3 == 0; }

int32_t entries() {
  int32_t n = 0;
  for (int32_t i = 1; i <= kRows; ++i)
    for (int32_t j = 1; j <= kRows; ++j) n += present(i, j) ? 1 : 0;
  return n;
}

// The solution the right-hand side of step k is built from.
double wanted(int32_t i, int32_t k) { return 0.25 * i - 1.0 + 0.5 * k; }

// Four condensed variables p(REG) 3, q(COM,REG) 6, a 1, t(COM) 2 with p and
// a exogenous: q and t make the 8 rows of the left-hand side.
struct Fixture {
  Start S;
  Run R;
  std::string e = std::string(70, ' ');
  std::vector<std::vector<float>> solutions;  // column 1 of each solve that reached the backsolve
  std::vector<std::vector<float>> subtotals;  // and column 2, with a subtotal
  int32_t assemblies = 0;

  explicit Fixture(const testing::TempDir& d, int32_t nsubto = 0) {
    reset_solver_run();
    KMSIM_STATE = StepSolverState{};
    RXINC5 = Rxinc5{};
    KMMNZ = Kmmnz{};
    file_flags() = FileFlagBlock{};
    register_services();
    cstest::fill_sets();
    set_four_variables(S);
    ModelTables& T = model_tables();
    T.BVTP = "pppp";
    T.NCVTP = T.NBVTP = 4;
    S.NROWS = kRows;
    S.NCOLS = 12;
    S.VARSTA = "yyyy";
    Rxinc5& X = RXINC5;
    X.NSUBTO = nsubto;
    R.sw.NSUBTO = nsubto;
    std::string a;
    ALLMLI(13, a);
    ALLMCO(12, a);
    ALLMNC(13, a);
    ALLSH(20, a);
    ALLMNR(kRows + 1, a);
    ALLBNC(13, a);
    ALLSRW(5 * kRows + 10, a);
    EXPECT_FALSE(is_error(a)) << a;
    S.files.SLNFN = fixed(d.file("run.sl4"), 128);
    S.files.MODEL = fixed("small", 8);
    S.units.swk = open_new(d.file("run.swk"));
    S.units.pwk = open_new(d.file("run.pwk"));
    S.units.e2k = open_new(d.file("run.e2k"));
    S.units.solution = open_new(d.file("run.sl4"));
    file_flags().pwk_opened = 1;
    R.sw.USECMF = 1;
    R.sw.DOEQ = R.sw.DOSIM = 1;
    R.sw.PRLWNT = 0;
    R.sw.LEVWNT = 0;
    R.sw.MTHNAM = "euler ";
    R.ls.NPASS = 1;
    S.OPT.reuse_pivots = 1;
  }
  ~Fixture() {
    std::string a;
    for (int32_t u : {S.units.swk, S.units.pwk, S.units.e2k, S.units.solution}) WQUNIT("end", u, a);
  }

  // The closure part of the first real step.
  void closure(testing_support::StdoutCapture& cap) {
    ASSERT_EQ(settle_closure(S, R, e), Outcome::GoOn) << e << cap.text();
    R.data.SZENDN = 1;
    ASSERT_EQ(read_shocks(S, R, e), Outcome::GoOn) << e << cap.text();
    ASSERT_EQ(S.closure.ENDPTR, (std::vector<int32_t>{0, 6, 0, 2}));
  }

  // What the submatrices of step k store in closure mode: the left-hand
  // side in the endogenous columns and, in CUMCOL, the exogenous terms,
  // here chosen as -A x with x the wanted solution.
  void assemble() {
    ++assemblies;
    const int32_t k = R.ls.KSTEP;
    Kmmnz& M = KMMNZ;
    Rxinc5& X = RXINC5;
    M.EQNZ = 0;
    for (int32_t j = 1; j <= kRows; ++j) {
      for (int32_t i = 1; i <= kRows; ++i) {
        if (!present(i, j)) continue;
        ASSERT_LT(M.EQNZ, M.MMNZ) << "the double stores only what fits";
        M.EQCOEF(M.EQNZ + 1) = static_cast<float>(lhs(i, j, k));
        M.EQROW(M.EQNZ + 1) = i;
        M.EQCOL(M.EQNZ + 1) = j;
        ++M.EQNZ;
      }
    }
    for (int32_t i = 1; i <= kRows; ++i) {
      double b = 0.0;
      for (int32_t j = 1; j <= kRows; ++j) if (present(i, j)) b += static_cast<double>(static_cast<float>(lhs(i, j, k))) * wanted(j, k);
      X.CUMCOL(i) = static_cast<float>(-b);
      // A subtotal of half the shocks: half the exogenous terms.
      if (R.sw.NSUBTO > 0) X.CUMCOL(i + X.MMNROW) = 0.5f * X.CUMCOL(i);
    }
  }

  Phases phases(int32_t first_store) {
    Phases P;
    P.first_store = [first_store](Run&, std::string& E) {
      ALLMNZ("p", first_store, first_store, E);
      return Outcome::GoOn;
    };
    P.equation_phase = [this](Run&, std::string&) {
      assemble();
      return Outcome::GoOn;
    };
    P.solve = [this](Run& r, std::string& E) { return solve_step(S, r, E); };
    P.reallocate = [this](Run& r, std::string& E) { return enlarge_store(S, r, E); };
    P.backsolve = [this](Run& r, std::string&) {
      const auto c = RXINC5.CUMCOL.v.begin();
      if (!r.closing) solutions.emplace_back(c, c + kRows);
      if (!r.closing && r.sw.NSUBTO > 0) subtotals.emplace_back(c + RXINC5.MMNROW, c + RXINC5.MMNROW + kRows);
      return Outcome::GoOn;
    };
    return P;
  }
};

size_t count_of(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t p = text.find(piece); p != std::string::npos; p = text.find(piece, p + 1)) ++n;
  return n;
}

struct Case {
  const char* what;
  int32_t steps;
  int32_t first_store;  // places of the first sparse store
  bool redo;            // the first factorisation finds the store too small
  bool ma48 = true;     // the factorisation routines (MA28 otherwise)
};

class SolveBlock : public ::testing::TestWithParam<Case> {};

TEST_P(SolveBlock, EverySolveGivesTheSolutionItsSystemWasBuiltFrom) {
  const Case c = GetParam();
  cmdtest::CommandFile cf;
  cf.load("exogenous p a ;\nrest endogenous ;\nshock p = uniform 2 ;\nverbal description =Small system ;\n");
  WQSCMF(1);
  WQSREC(0);
  Fixture f(cf.dir());
  f.S.OPT.use_ma48 = c.ma48 ? 1 : 0;
  testing_support::StdoutCapture cap;
  f.closure(cap);
  f.R.sw.MSTSL = {c.steps, 0, 0};
  prepare_loops(f.R);
  const Phases P = f.phases(c.first_store);
  const Outcome o = run_loops(f.R, P, f.e);
  const std::string out = cap.text();
  ASSERT_EQ(o, Outcome::EndOfRun) << f.e << out;
  ASSERT_EQ(f.solutions.size(), static_cast<size_t>(c.steps)) << out;
  for (int32_t k = 1; k <= c.steps; ++k) {
    for (int32_t i = 1; i <= kRows; ++i)
      EXPECT_NEAR(f.solutions[static_cast<size_t>(k - 1)][static_cast<size_t>(i - 1)], wanted(i, k), 2e-5)
          << "step " << k << " row " << i;
  }
  // One assembly per step, and a second one for the redone first step.
  EXPECT_EQ(f.assemblies, c.steps + (c.redo ? 1 : 0)) << out;
  EXPECT_EQ(count_of(out, "(Redoing submatrices with MMNZ allocation number 2.)"), c.redo ? 1u : 0u) << out;
  EXPECT_EQ(count_of(out, "allocation number 3"), 0u) << out;
  // The Solution file's description part is written once, at the first
  // solve, whatever the redo.
  EXPECT_EQ(solver_run().setup_done, 1);
  // Its Solution variables are the four of the model, and every endogenous
  // component (q's six, t's two) is cumulatively retained: counts equal to
  // the sizes, so the component list names none, and the run's store holds
  // the same.
  EXPECT_EQ(f.S.solution.NBVC, 4);
  EXPECT_EQ(f.S.solution.CNDCNT, (std::vector<int32_t>{0, 6, 0, 2}));
  EXPECT_EQ(f.S.solution.TCNLST, 0);
  EXPECT_EQ(RXINC5.TCNLST, 0);
  EXPECT_EQ(count_of(out, "(Total number of endogenous variables is 8.)"), c.redo ? 2u : 1u) << out;
  if (c.redo) {
    // The store that succeeded holds at least what the factorisation asked
    // for, and the size advice is at least that much too.
    EXPECT_GE(KMMNZ.MMNZ, solver_run().NWMNZ);
    EXPECT_GE(f.S.MINMNZ, solver_run().NWMNZ);
    // More than the organisation's own room for the entries (twice the
    // entries and a row's worth more).
    EXPECT_GT(solver_run().NWMNZ, 2 * entries() + kRows);
  }
  // After the first solve of the pass the whole-simulation shocks of p (2
  // per cent) were shared over its steps: the first step's part in equal
  // levels increments is 100 x 2 / (100 x steps).
  for (int64_t i = 1; i <= 3; ++i) EXPECT_NEAR(RXINC5.SHOCK(i), 2.0 / c.steps, 1e-6) << i;
  // The routines the options chose: MA28 analyses the first step only.
  EXPECT_EQ(count_of(out, "(After LU decomposition by MA28A"), c.ma48 ? 0u : 1u) << out;
  // Later steps reuse the pivots of the step before.
  EXPECT_EQ(count_of(out, "(Calculating the LU decomposition reusing pivots.)"), static_cast<size_t>(c.steps - 1))
      << out;
}

TEST(SolveBlockSubtotals, TheSubtotalColumnIsSolvedWithTheSameFactors) {
  cmdtest::CommandFile cf;
  cf.load("exogenous p a ;\nrest endogenous ;\nshock p = uniform 2 ;\nverbal description =Small system ;\n");
  WQSCMF(1);
  WQSREC(0);
  Fixture f(cf.dir(), 1);
  testing_support::StdoutCapture cap;
  f.closure(cap);
  f.R.sw.MSTSL = {2, 0, 0};
  prepare_loops(f.R);
  const Outcome o = run_loops(f.R, f.phases(400), f.e);
  const std::string out = cap.text();
  ASSERT_EQ(o, Outcome::EndOfRun) << f.e << out;
  ASSERT_EQ(f.subtotals.size(), 2u) << out;
  for (int32_t k = 1; k <= 2; ++k) {
    for (int32_t i = 1; i <= kRows; ++i) {
      EXPECT_NEAR(f.solutions[static_cast<size_t>(k - 1)][static_cast<size_t>(i - 1)], wanted(i, k), 2e-5);
      EXPECT_NEAR(f.subtotals[static_cast<size_t>(k - 1)][static_cast<size_t>(i - 1)], 0.5 * wanted(i, k), 2e-5)
          << "step " << k << " row " << i;
    }
  }
}

// The three solutions of a three-step run whose first store has the given
// room, and the number of redos it took.
std::pair<std::vector<std::vector<float>>, size_t> solutions_with_room(int32_t first_store, bool ma48) {
  cmdtest::CommandFile cf;
  cf.load("exogenous p a ;\nrest endogenous ;\nshock p = uniform 2 ;\nverbal description =Small system ;\n");
  WQSCMF(1);
  WQSREC(0);
  Fixture f(cf.dir());
  f.S.OPT.use_ma48 = ma48 ? 1 : 0;
  testing_support::StdoutCapture cap;
  f.closure(cap);
  f.R.sw.MSTSL = {3, 0, 0};
  prepare_loops(f.R);
  const Outcome o = run_loops(f.R, f.phases(first_store), f.e);
  const std::string out = cap.text();
  EXPECT_EQ(o, Outcome::EndOfRun) << f.e << out;
  return {f.solutions, count_of(out, "(Redoing submatrices")};
}

TEST(SolveBlockRoom, TheSolutionsAreTheSameBitForBitWhateverRoomTheFirstStoreHad) {
  // A larger store (after a redo, with MA48) changes where the factors lie,
  // never what they are.
  for (const bool ma48 : {true, false}) {
    const auto [roomy, none] = solutions_with_room(4000, ma48);
    const auto [tight, redos] = solutions_with_room(64, ma48);
    EXPECT_EQ(none, 0u) << ma48;
    EXPECT_GE(redos, ma48 ? 1u : 0u);
    ASSERT_EQ(roomy.size(), 3u);
    EXPECT_EQ(tight, roomy) << ma48;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, SolveBlock,
                         ::testing::Values(Case{"one step, room enough", 1, 400, false},
                                           Case{"three steps, room enough", 3, 400, false},
                                           Case{"three steps, first store too small", 3, 64, true},
                                           Case{"three steps, room enough, MA28", 3, 400, false, false}),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

}  // namespace
}  // namespace novek::driver

namespace novek::driver {
namespace {

// The Solution variables as the organisation of a step lists them.
void solution_variables() {
  SolverRun& V = solver_run();
  V.organise.BVCNAM = {name15("p"), name15("q"), name15("a"), name15("t")};
  V.organise.BVCSIZ = {3, 6, 1, 2};
}

void fresh_solution_arrays() {
  testing_support::start_terminal_only();
  reset_solver_run();
  RXINC5 = Rxinc5{};
  KMMNZ = Kmmnz{};
  std::string a;
  ALLBNC(13, a);
  ASSERT_FALSE(is_error(a)) << a;
  solution_variables();
}

TEST(SparseStoreRedo, TheStoreGrowsToWhatTheFactorisationAskedForAndNeverShrinks) {
  fresh_solution_arrays();
  Start S;
  driver::Run R;
  std::string e(70, ' ');
  testing_support::StdoutCapture cap;
  ALLMNZ("p", 100, 100, e);
  struct Ask {
    int32_t mnz, mnz1;
  } asks[] = {{150, 120}, {120, 260}, {50, 50}};
  int32_t before = KMMNZ.MMNZ, before1 = KMMNZ.MMNZ1;
  std::vector<int32_t> got;
  for (const Ask& a : asks) {
    solver_run().NWMNZ = a.mnz;
    solver_run().NWMNZ1 = a.mnz1;
    ASSERT_EQ(enlarge_store(S, R, e), Outcome::GoOn) << e;
    got.insert(got.end(), {before, before1, KMMNZ.MMNZ, KMMNZ.MMNZ1});
    before = KMMNZ.MMNZ;
    before1 = KMMNZ.MMNZ1;
  }
  cap.text();
  for (size_t k = 0; k < 2; ++k) {
    const int32_t* g = &got[4 * k];
    EXPECT_GE(g[2], std::max(asks[k].mnz, g[0])) << k;
    EXPECT_GE(g[3], std::max(asks[k].mnz1, g[1])) << k;
    EXPECT_LE(g[2], g[3]) << k;
  }
  // A request the store already meets leaves it as it was, so that the
  // loops' bound on redos that do not enlarge it can act.
  EXPECT_EQ(got[10], got[8]);
  EXPECT_EQ(got[11], got[9]);
}

TEST(SparseStoreRedo, AStoreThatKeepsRunningShortAtLeastDoublesSoFewRedosReachTheNeed) {
  // A factorisation that runs out of room asks for one place more than it
  // had. The need is 40 times the first store; doubling (with the margin the
  // allocation adds) reaches it within ceil(log2 40) = 6 redos, where growing
  // by the asked size and the margin alone would take about 39.
  struct Case {
    int32_t mnz, mnz1;  // the first store
    bool rows_only;     // only MMNZ is asked for (the column room suffices)
  } cases[] = {{100, 100, false}, {100, 250, false}, {100, 5000, true}};
  for (const Case& c : cases) {
    fresh_solution_arrays();
    Start S;
    driver::Run R;
    std::string e(70, ' ');
    testing_support::StdoutCapture cap;
    ALLMNZ("p", c.mnz, c.mnz1, e);
    const int32_t need = 40 * c.mnz;
    int redos = 0;
    while (KMMNZ.MMNZ < need && redos < 100) {
      const int32_t before = KMMNZ.MMNZ, before1 = KMMNZ.MMNZ1;
      solver_run().NWMNZ = before + 1;
      solver_run().NWMNZ1 = c.rows_only ? before + 1 : before1 + 1;
      ASSERT_EQ(enlarge_store(S, R, e), Outcome::GoOn) << e;
      ++redos;
      EXPECT_GE(KMMNZ.MMNZ, 2 * before) << c.mnz1 << " redo " << redos;
      EXPECT_LE(KMMNZ.MMNZ, KMMNZ.MMNZ1);
      // A column room that already held the request gets the margin only.
      if (!c.rows_only) {
        EXPECT_GE(KMMNZ.MMNZ1, 2 * before1) << redos;
      } else if (2 * before < before1) {
        EXPECT_LT(KMMNZ.MMNZ1, 2 * before1) << redos;
      }
    }
    cap.text();
    EXPECT_LE(redos, 6) << c.mnz1;
  }
}

TEST(ConvergenceCheck, ReportsAFlaggedComponentMovingMoreThanTwentyTimesFasterAndWarnsAtTheEnd) {
  fresh_solution_arrays();
  Start S;
  S.NCOLS = 12;
  driver::Run R;
  Rxinc5& X = RXINC5;
  // Subinterval 2 of 3, S already moved to its end.
  R.ls.NSUBIN = 3;
  R.ls.KSUBIN = 2;
  R.ls.SUBBEG = 2.0 / 3.0;
  R.ls.SBLEN = 1.0 / 3.0;
  for (int64_t i = 1; i <= 12; ++i) {
    X.MVXTPC(i) = ' ';
    X.MVMAXC(i) = 1.0f;
    X.MVMEAC(i) = 1.0f;
    X.MVMEAP(i) = 1.0f;
    X.MVSINT(i) = 0.0f;
  }
  // q's second component: flagged, 21 times its past mean; q's third:
  // flagged, exactly 20 times; q's fourth: 400 times but not flagged.
  X.MVXTPC(5) = 'b';
  X.MVMAXC(5) = 5.25f;
  X.MVMEAP(5) = 0.25f;
  X.MVMEAC(5) = 3.0f;
  X.MVXTPC(6) = 'b';
  X.MVMAXC(6) = 5.0f;
  X.MVMEAP(6) = 0.25f;
  X.MVMAXC(7) = 100.0f;
  X.MVMEAP(7) = 0.25f;
  std::string e(70, ' ');
  testing_support::StdoutCapture cap;
  ASSERT_EQ(check_convergence(S, R, e), Outcome::GoOn) << e;
  EXPECT_EQ(X.MVSINT(5), 2.0f);
  EXPECT_EQ(X.MVSINT(6), 0.0f);
  EXPECT_EQ(X.MVSINT(7), 0.0f);
  // The past mean rolls forward: (3 x 1/3 + 0.25 x 2/3) / 1.
  EXPECT_NEAR(X.MVMEAP(5), 1.0 + 0.5 / 3.0, 1e-6);
  ASSERT_EQ(convergence_warning(S, R, e), Outcome::GoOn) << e;
  EXPECT_EQ(std::string(trim_right(e)), "W-Convergence problems");
  const std::string out = cap.text();
  EXPECT_EQ(count_of(out, "Convergence problem with component"), 1u) << out;
  EXPECT_NE(out.find("number 2 of variable 'q"), std::string::npos) << out;
  EXPECT_NE(out.find("Component number 2 of variable 'q"), std::string::npos) << out;
  // Under automatic accuracy a subinterval that failed at its minimum
  // length under "stop" ends the run.
  R.sw.AUTACC = 1;
  R.minimum_length = 1;
  R.ls.SUBACC = 0;
  e = std::string(70, ' ');
  testing_support::StdoutCapture cap2;
  EXPECT_EQ(check_convergence(S, R, e), Outcome::Error);
  EXPECT_EQ(std::string(trim_right(e)), "E-Insufficient accuracy");
  cap2.text();
}

TEST(StepAccumulation, EulerCompoundsPercentageChangesAndAddsChanges) {
  fresh_solution_arrays();
  model_tables() = ModelTables{};
  model_tables().BVTP = "pppc";
  Start S;
  driver::Run R;
  R.sw.MTHNAM = "euler ";
  R.ls.KMSTSL = 1;
  R.ls.NSTEP = 2;
  R.KBSCOL = 1;
  Rxinc5& X = RXINC5;
  std::string e(70, ' ');
  for (int32_t k = 1; k <= 2; ++k) {
    R.ls.KSTEPA = R.ls.KSTEP = k;
    for (int64_t i = 1; i <= 12; ++i) X.FULSOL(i) = 10.0f;
    ASSERT_EQ(accumulate_column(S, R, e), Outcome::GoOn) << e;
  }
  EXPECT_EQ(X.TBCOL, 12);
  // p, q and a: 1.1 x 1.1 - 1 = 21 per cent; t, a change: 10 + 10.
  for (int64_t i = 1; i <= 10; ++i) EXPECT_NEAR(X.MSTSOL(i), 21.0f, 1e-4) << i;
  for (int64_t i = 11; i <= 12; ++i) EXPECT_NEAR(X.MSTSOL(i), 20.0f, 1e-5) << i;
}

}  // namespace
}  // namespace novek::driver

namespace novek::driver {
namespace {

// Solves the dense system M y = b (n unknowns, M by rows) by Gaussian
// elimination with partial pivoting in double precision.
std::vector<double> dense_solve(std::vector<std::vector<double>> M, std::vector<double> b) {
  const size_t n = b.size();
  for (size_t c = 0; c < n; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::fabs(M[r][c]) > std::fabs(M[p][c])) p = r;
    std::swap(M[c], M[p]);
    std::swap(b[c], b[p]);
    for (size_t r = c + 1; r < n; ++r) {
      const double f = M[r][c] / M[c][c];
      for (size_t k = c; k < n; ++k) M[r][k] -= f * M[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> y(n);
  for (size_t c = n; c-- > 0;) {
    double s = b[c];
    for (size_t k = c + 1; k < n; ++k) s -= M[c][k] * y[k];
    y[c] = s / M[c][c];
  }
  return y;
}

// The entry of raw column j (1 .. 12, the components of p, q, a and t) in
// row i at step k: the endogenous columns of q and t as the left-hand
// side above, p's and a's columns one entry in each of a few rows.
double raw(int32_t i, int32_t j, int32_t k) {
  static const int32_t lhs_column[13] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 7, 8};
  if (lhs_column[j] > 0) return present(i, lhs_column[j]) ? lhs(i, lhs_column[j], k) : 0.0;
  if (j == 10) return i == 3 ? 5.0 : 0.0;  // a: exogenous, not shocked
  return (i + j) % 2 == 0 ? 1.0 + 0.25 * i + 0.1 * k : (i == j ? -2.0 : 0.0);
}

TEST(SolveBlockRawColumns, RightHandSidesFromTheStoredColumnsOfTheShockedComponents) {
  cmdtest::CommandFile cf;
  cf.load("exogenous p a ;\nrest endogenous ;\nshock p = uniform 2 ;\nverbal description =Small system ;\n");
  WQSCMF(1);
  WQSREC(0);
  Fixture f(cf.dir());
  testing_support::StdoutCapture cap;
  f.closure(cap);
  const int32_t steps = 2;
  f.R.sw.MSTSL = {steps, 0, 0};
  f.R.sw.DBGOPT[11] = 1;  // every step's store holds the raw columns
  prepare_loops(f.R);
  Phases P = f.phases(400);
  P.equation_phase = [&f](driver::Run& r, std::string&) {
    ++f.assemblies;
    Kmmnz& M = KMMNZ;
    M.EQNZ = 0;
    EXPECT_EQ(r.ls.CLSMOD, 0);
    for (int32_t j = 1; j <= 12; ++j) {
      for (int32_t i = 1; i <= kRows; ++i) {
        const double v = raw(i, j, r.ls.KSTEP);
        if (v == 0.0) continue;
        M.EQCOEF(M.EQNZ + 1) = static_cast<float>(v);
        M.EQROW(M.EQNZ + 1) = i;
        M.EQCOL(M.EQNZ + 1) = j;
        ++M.EQNZ;
      }
    }
    return Outcome::GoOn;
  };
  const Outcome o = run_loops(f.R, P, f.e);
  const std::string out = cap.text();
  ASSERT_EQ(o, Outcome::EndOfRun) << f.e << out;
  ASSERT_EQ(f.solutions.size(), static_cast<size_t>(steps)) << out;
  for (int32_t k = 1; k <= steps; ++k) {
    // The step shock of a 2 per cent change in equal levels increments over
    // two steps: 100 x / (100 T + (k - 1) x).
    const double shock = 100.0 * 2.0 / (100.0 * steps + (k - 1) * 2.0);
    std::vector<std::vector<double>> M(kRows, std::vector<double>(kRows));
    std::vector<double> b(kRows, 0.0);
    static const int32_t endogenous[8] = {4, 5, 6, 7, 8, 9, 11, 12};
    for (int32_t i = 1; i <= kRows; ++i) {
      for (int32_t c = 0; c < kRows; ++c)
        M[static_cast<size_t>(i - 1)][static_cast<size_t>(c)] = static_cast<float>(raw(i, endogenous[c], k));
      for (int32_t j = 1; j <= 3; ++j)
        b[static_cast<size_t>(i - 1)] -= static_cast<float>(raw(i, j, k)) * static_cast<float>(shock);
    }
    const std::vector<double> y = dense_solve(M, b);
    for (int32_t i = 1; i <= kRows; ++i)
      EXPECT_NEAR(f.solutions[static_cast<size_t>(k - 1)][static_cast<size_t>(i - 1)], y[static_cast<size_t>(i - 1)],
                  2e-5 * (1.0 + std::fabs(y[static_cast<size_t>(i - 1)])))
          << "step " << k << " row " << i;
  }
  EXPECT_EQ(f.assemblies, steps);
}

}  // namespace
}  // namespace novek::driver

namespace novek::driver {
namespace {

const char* const kSmallRun =
    "exogenous p a ;\nrest endogenous ;\nshock p = uniform 2 ;\nverbal description =Small system ;\n";

// The equation phase of the fixture with the column of one endogenous
// component left without entries.
Outcome assemble_without(Fixture& f, int32_t column) {
  ++f.assemblies;
  Kmmnz& M = KMMNZ;
  M.EQNZ = 0;
  for (int32_t j = 1; j <= kRows; ++j) {
    for (int32_t i = 1; i <= kRows; ++i) {
      if (!present(i, j) || j == column) continue;
      M.EQCOEF(M.EQNZ + 1) = static_cast<float>(lhs(i, j, 1));
      M.EQROW(M.EQNZ + 1) = i;
      M.EQCOL(M.EQNZ + 1) = j;
      ++M.EQNZ;
    }
  }
  return Outcome::GoOn;
}

TEST(SolveBlockNames, TheSolverListsTheCondensedSetsAndNamesAnEmptyColumnByItsElements) {
  cmdtest::CommandFile cf;
  cf.load(kSmallRun);
  WQSCMF(1);
  WQSREC(0);
  Fixture f(cf.dir());
  testing_support::StdoutCapture cap;
  f.closure(cap);
  f.R.sw.MSTSL = {1, 0, 0};
  prepare_loops(f.R);
  Phases P = f.phases(400);
  // Endogenous columns: q's six (COM x REG), then t's two (COM); column 7
  // is t's first component, t(food).
  P.equation_phase = [&f](driver::Run&, std::string&) { return assemble_without(f, 7); };
  const Outcome o = run_loops(f.R, P, f.e);
  const std::string out = cap.text();
  ASSERT_EQ(o, Outcome::Error) << out;
  EXPECT_EQ(std::string(trim_right(f.e)), "E-One row or column of LHS matrix has no entries") << out;
  EXPECT_NE(out.find("t(food)"), std::string::npos) << out;
  EXPECT_EQ(out.find("t(mnfcs)"), std::string::npos) << out;
  // The solver's own list of the condensed system's argument sets, in
  // model order: p(REG), q(COM,REG), a, t(COM).
  const LabelTables& L = KMSIM_STATE.LABELS;
  EXPECT_TRUE(L.variables);
  EXPECT_EQ(L.NVAR, 4);
  EXPECT_EQ(L.VNIN, (std::vector<int32_t>{1, 2, 0, 1}));
  EXPECT_EQ(L.VSTN, (std::vector<int32_t>{1, 2, 1, 2}));
}

// The condensed variables' argument-set numbers against the room the run
// gives the solver's list (412): t is given `t_sets` argument sets in the
// tables the solver reads, after the closure has been settled.
struct SetRoomCase {
  int32_t t_sets;
  bool overflows;
};

class SolveBlockSetRoom : public ::testing::TestWithParam<SetRoomCase> {};

TEST_P(SolveBlockSetRoom, MoreSetNumbersThanTheRoomStopTheSolve) {
  const SetRoomCase c = GetParam();
  cmdtest::CommandFile cf;
  cf.load(kSmallRun);
  WQSCMF(1);
  WQSREC(0);
  Fixture f(cf.dir());
  testing_support::StdoutCapture cap;
  f.closure(cap);
  ModelTables& T = model_tables();
  T.VNIN[3] = c.t_sets;
  T.VSTN.resize(static_cast<size_t>(3 + c.t_sets), 2);
  f.R.sw.MSTSL = {1, 0, 0};
  prepare_loops(f.R);
  const Outcome o = run_loops(f.R, f.phases(400), f.e);
  const std::string out = cap.text();
  // 1 (p) + 2 (q) + 0 (a) + t's.
  const bool dcvcsn = std::string(trim_right(f.e)) == "E-DCVCSN error";
  EXPECT_EQ(dcvcsn, c.overflows) << f.e << out;
  if (c.overflows) {
    EXPECT_EQ(o, Outcome::Error);
    EXPECT_NE(out.find("KMSIM"), std::string::npos) << out;
    // Stopped before the factorisation and the Solution file.
    EXPECT_EQ(solver_run().setup_done, 0);
    EXPECT_TRUE(f.solutions.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Room, SolveBlockSetRoom,
                         ::testing::Values(SetRoomCase{409, false}, SetRoomCase{410, true}));

TEST(SolveBlockDump, UnderOptionOneEveryStepsFullSolutionGoesToTheAccuracyFile) {
  for (int32_t option : {0, 1}) {
    cmdtest::CommandFile cf;
    cf.load(kSmallRun);
    WQSCMF(1);
    WQSREC(0);
    Fixture f(cf.dir());
    testing_support::StdoutCapture cap;
    f.closure(cap);
    std::string a;
    int32_t unit = 0;
    WQUNIT("new", unit, a);
    host::OpenOptions oo;
    oo.status = host::OpenStatus::new_file;
    ASSERT_EQ(host::open_unit(unit, cf.dir().file("run.xac"), oo), 0);
    f.S.units.xac = unit;
    file_flags().xac_opened = 1;
    f.R.sw.DBGOPT[0] = option;
    // The full solution as the backsolves left it: component i holds i.
    for (int64_t i = 1; i <= 12; ++i) RXINC5.FULSOL(i) = static_cast<float>(i);
    f.R.sw.MSTSL = {2, 0, 0};
    prepare_loops(f.R);
    const Outcome o = run_loops(f.R, f.phases(400), f.e);
    const std::string out = cap.text();
    ASSERT_EQ(o, Outcome::EndOfRun) << f.e << out;
    host::close_unit(unit, true);
    std::ifstream in(cf.dir().file("run.xac"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(solver_run().XACWRT, option);
    if (option == 0) {
      EXPECT_EQ(text, "") << option;
      continue;
    }
    // Each step's dump (lines joined by " | "): the variables of the
    // condensed system with their components five a line (a, exogenous and
    // not shocked, without values), then the accumulated part.
    const std::string block =
        "FULSOL | --> variable 'p' | 1.00000 2.00000 3.00000 | --> variable 'q' | 4.00000 5.00000 6.00000 "
        "7.00000 8.00000 | 9.00000 | --> Variable 'a' - exogenous and not shocked. | --> variable 't' | 11.0000 "
        "12.0000 | MSTSOL";
    std::istringstream lines(text);
    std::string line, words;
    std::vector<std::string> steps;
    while (std::getline(lines, line)) {
      std::istringstream ws(line);
      std::string w, joined;
      while (ws >> w) joined += (joined.empty() ? "" : " ") + w;
      if (joined.rfind("------> KSTEP =", 0) == 0) {
        steps.push_back(joined);
        if (!words.empty()) words += "\n";
        continue;
      }
      if (!words.empty() && words.back() != '\n') words += " |";
      words += (words.empty() || words.back() == '\n' ? "" : " ") + joined;
    }
    ASSERT_GE(steps.size(), 2u) << text;
    // Every step: "KSTEP = k" then the accumulated part labelled k - 1.
    EXPECT_EQ(steps[0], "------> KSTEP = 1 NSTEP = 2") << text;
    EXPECT_EQ(steps[1], "------> KSTEP = 0 NSTEP = 2") << text;
    ASSERT_EQ(steps.size(), 4u) << text;
    EXPECT_EQ(steps[2], "------> KSTEP = 2 NSTEP = 2") << text;
    EXPECT_EQ(steps[3], "------> KSTEP = 1 NSTEP = 2") << text;
    EXPECT_NE(text.find(" FULSOL\n"), std::string::npos);
    size_t blocks = 0;
    for (size_t p = words.find(block); p != std::string::npos; p = words.find(block, p + 1)) ++blocks;
    EXPECT_EQ(blocks, 2u) << words;
  }
}

}  // namespace
}  // namespace novek::driver
