// Whole runs of a small model from its Command file: a data-only run
// carries out the model's SET, SUBSET, READ, WRITE and DISPLAY statements
// and the extra ones with the real executors in the preliminary and the
// first real step, lays out the storage and ends with exit code 0, the
// Header Array file it writes and its Display file holding the values the
// base data gave, as worked by hand; a simulation gets past the data phase,
// the closure and shock parts and the levels values into the equation
// phase, up to its first group driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/runstart.h"
#include "driver/realphases.h"
#include "driver/run.h"
#include "driver/services.h"
#include "driver/startup.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/realarrays.h"
#include "generated/formulas/group.h"
#include "host/environment.h"
#include "modeltables/rwframe.h"
#include "storage/shapes.h"
#include "support/fixture.h"

namespace novek::driver {
namespace {

using fixture::Rec;

// Sets of the small model beyond its own six, each of one element, so that
// the set table covers every set the program's variable and update arrays
// are dimensioned by.
constexpr int32_t kSimulationSets = 25;

// The small model's data statements in the order of its Statement file:
// the sets (the coefficients allocated after the sixth), the subset SUBC of
// COM, the four READs, the three WRITEs and the DISPLAY.
std::vector<fm::Block>& blocks() {
  static std::vector<fm::Block> b;
  return b;
}
void make_blocks(int32_t nsets) {
  std::vector<fm::Block>& b = blocks();
  b.clear();
  for (int32_t s = 1; s <= nsets; ++s) b.push_back(fm::set_stmt(s, s == 6 ? "1-4" : ""));
  b.push_back(fm::subset_stmt(1, 3));
  for (int k = 0; k < 8; ++k) b.push_back(fm::action());
}

void small_model_group(DataPhaseArgs& A, std::string& E) { fm::run_group("T00001", blocks(), A, E); }

// Sets COM (c1 c2 c3), IND (i1 i2), SUBC (its elements read from the base
// file), S4, S5 and ENDW (e1 e2); the coefficients take the program's
// storage of numbers 1 to 4: SC a real scalar, NE integers over ENDW, POP
// reals over COM, FLOW reals over IND x COM.
fixture::Model small_model(bool simulation) {
  fixture::Model m = fixture::tiny_model();
  using fixture::Set;
  Set subc{"SUBC", "sub commodities", 2, 'n', 'r', {}};
  subc.stelhd = "SUBC";
  subc.stelfn = 1;
  m.sets = {Set{"COM", "commodities", 3, 'n', 'f', {"c1", "c2", "c3"}},
            Set{"IND", "industries", 2, 'n', 'f', {"i1", "i2"}},
            subc,
            Set{"S4", "four", 1, 'n', 'f', {"k1"}},
            Set{"S5", "five", 1, 'n', 'f', {"x1"}},
            Set{"ENDW", "endowments", 2, 'n', 'f', {"e1", "e2"}}};
  m.subsets = {{3, 1, 0, "    "}};
  m.files[1].fm = 'h';
  m.files[1].sm = 'y';
  m.files[1].anam = "out.har";
  m.fludst = "nnn";
  using fixture::Coef;
  m.coefs = {Coef{"SC", "scale", {}, 'r', 'n', 1, 'a', 'n', 0, 0, 0, 0, 0},
             Coef{"NE", "endowment counts", {6}, 'i', 'n', 1, 'a', 'n', 0, 0, 0, 0, 0},
             Coef{"POP", "population", {1}, 'r', 'n', 1, 'a', 'n', 0, 0, 0, 0, 0},
             Coef{"FLOW", "flows", {2, 1}, 'r', 'n', 1, 'a', 'n', 0, 0, 0, 0, 0}};
  m.csrc = "nnnn";
  m.stmts = {{"st", {}},  {"st", {}},  {"st", {}},  {"st", {}},  {"st", {}},  {"st", {}},  {"ss", {}},  {"rd", {1}},
             {"rd", {2}}, {"rd", {3}}, {"rd", {4}}, {"wr", {4}}, {"wr", {1}}, {"wr", {2}}, {"ds", {3}}};
  fixture::Read r;
  r.file = 1;
  m.reads.clear();
  const char* heads[] = {"SC", "NE", "POP", "FLOW"};
  const std::array<int32_t, 7> args[] = {{}, {6}, {1}, {2, 1}};
  for (int k = 0; k < 4; ++k) {
    r.header = heads[k];
    r.ag = args[k];
    m.reads.push_back(r);
  }
  m.transfers.clear();
  m.writes = {{2, "FLOW"}, {2, "SC"}, {2, "NE"}};
  m.vars.clear();
  m.eqs.clear();
  m.cvtp.clear();
  m.bvtp.clear();
  if (!simulation) return m;
  for (int32_t s = 7; s <= kSimulationSets; ++s) {
    m.sets.push_back(Set{"S" + std::to_string(s), "one element", 1, 'n', 'f', {"s" + std::to_string(s)}});
    m.stmts.insert(m.stmts.begin() + (s - 1), fixture::Stmt{"st", {}});
  }
  // p (COM) and q (IND) in the condensed system, x backsolved; one
  // equation E1 over IND. The levels of p are POP's values; q and x have
  // none.
  m.vars = {{"p", "prices", {1}, 'c', 'y', {}, 3, "0"},
            {"q", "quantities", {2}, 'c', 'y', {}, 0, "0"},
            {"x", "backsolved", {}, 'b', 'y', {}, 0, "0"}};
  m.eqs = {{"E1", "eq one", {2}, 'c', 'y'}};
  m.cvtp = "pp";
  m.bvtp = "ppp";  // one letter per Solution variable (p, q, x)
  return m;
}

// The data-phase records of the Statement file.
void data_records(int32_t u, int32_t nsets) {
  const char* names[] = {"COM", "IND", "SUBC", "S4", "S5", "ENDW"};
  const int32_t bounds[] = {3, 2, 2, 1, 1, 2};
  for (int32_t s = 1; s <= nsets; ++s) {
    fixture::SetRecord r;
    r.n1 = s;
    r.name = s <= 6 ? names[s - 1] : "S" + std::to_string(s);
    r.bound = s <= 6 ? bounds[s - 1] : 1;
    if (s == 3) {
      r.szst = 'e';
      r.elst = 'r';
      r.file = 1;
      r.header = "SUBC";
    }
    fixture::write_marker(u, "st");
    fixture::write_record(u, r);
  }
  fixture::write_marker(u, "ss");
  fixture::write_record(u, fixture::SubsetRecord{1, 3, 1, 'e', 0, "    ", "SUBC", "COM"});
  using rwtest::St;
  auto stmt = [](const char* kind, int32_t igno, int32_t csno, std::vector<int32_t> args, int32_t file,
                 const char* header, int32_t readno) {
    St s;
    s.kind = kind;
    s.igno = igno;
    s.csno = csno;
    s.args = std::move(args);
    s.flno = file;
    s.form = file > 0 ? 'h' : ' ';
    s.header = header;
    s.readno = readno;
    const char* cnames[] = {"SC", "NE", "POP", "FLOW"};
    s.cname = cnames[csno - 1];
    s.cstp = csno == 2 ? 'i' : 'r';
    // The coefficients of the program's storage are updated between steps
    // where its update routines update them: the statements say so.
    s.csupd = update_shape(csno).form != Form::none ? 'y' : 'n';
    return s;
  };
  const int32_t n = nsets + 1;  // statement number of the subset
  std::vector<St> sts = {stmt("rd", n + 1, 1, {}, 1, "SC  ", 1),      stmt("rd", n + 2, 2, {6}, 1, "NE  ", 2),
                         stmt("rd", n + 3, 3, {1}, 1, "POP ", 3),     stmt("rd", n + 4, 4, {2, 1}, 1, "FLOW", 4),
                         stmt("wr", n + 5, 4, {2, 1}, 2, "FLOW", 0),  stmt("wr", n + 6, 1, {}, 2, "SC  ", 0),
                         stmt("wr", n + 7, 2, {6}, 2, "NE  ", 0),     stmt("ds", n + 8, 3, {1}, 0, "    ", 0)};
  sts.back().dstext = "population";
  for (const St& s : sts) rwtest::put_statement(u, s);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The run's folder: the same for the test and the process it starts, and
// another for each working folder the tests run in (each run of the tests
// with other kernels of the library has its own, and runs beside this one).
std::string run_dir(const char* kind) {
  const std::string where = std::string(NOVEK_TEST_DATA) + "|" + std::filesystem::current_path().string();
  return std::string("/tmp/novek_") + kind + "_" + std::to_string(std::hash<std::string>{}(where)) + "_" +
         std::to_string(::getuid());
}

// The inputs of a run; SIMULATION: a model with equations that simulates,
// else a data-only model. CMF holds the Command file's own statements.
void write_inputs(const std::string& dir, bool simulation, const std::string& cmf) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const fixture::Model m = small_model(simulation);
  const int32_t nsets = static_cast<int32_t>(m.sets.size());
  make_blocks(nsets);
  fixture::Options o;
  o.nucs = simulation;
  if (simulation)
    o.capabilities = {1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  else
    o.capabilities = {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  o.data_records = [nsets, simulation](int32_t u) {
    data_records(u, nsets);
    // Where the equation phase's records begin (the small model has none).
    if (simulation) fixture::Rec().t("BEQS", 4).put(u);
  };
  fixture::write_axs(dir + "/Novek.axs", m, o);
  fixture::write_axt(dir + "/Novek.axt", m, o);
  // The base data: SUBC (c1 c3), SC 2.5, NE (4 7), POP (10 20 30) and FLOW
  // (IND x COM, 1 to 6 column by column).
  const int32_t u = fixture::open_binary(dir + "/base.har", true);
  std::string e;
  PUTCV(u, "SUBC", {fixture::pad("c1", 12), fixture::pad("c3", 12)}, 2, 1, 2, 12, "sub commodities", e);
  const float sc[1] = {2.5f};
  PUTRV(u, "SC  ", sc, 1, 1, 1, 1, "scale", e);
  const int32_t ne[2] = {4, 7};
  PUTIV(u, "NE  ", ne, 2, 1, 2, 1, "endowment counts", e);
  const float pop[3] = {10.0f, 20.0f, 30.0f};
  PUTRV(u, "POP ", pop, 3, 1, 3, 1, "population", e);
  const float flow[6] = {1, 2, 3, 4, 5, 6};
  PUTRV(u, "FLOW", flow, 6, 1, 2, 3, "flows", e);
  fixture::close_unit(u);
  ASSERT_EQ(e, "");
  std::ofstream(dir + "/run.cmf") << "! A run of the small model\n"
                                     "file basedata = base.har ;\n"
                                     "file output = out.har ;\n"
                                  << cmf;
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> left;
  for (const auto& f : std::filesystem::directory_iterator(dir)) left.push_back(f.path().filename().string());
  std::sort(left.begin(), left.end());
  return left;
}

// The lines in this order in the text.
void expect_in_order(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t p = text.find(line, at);
    EXPECT_NE(p, std::string::npos) << "missing or out of order: " << line << "\n" << text;
    if (p != std::string::npos) at = p;
  }
}

// The whole run as the program's main carries it out, its terminal output
// to run.out; never returns. When the loops stop with an error, AT_ERROR
// first writes what the test looks at.
[[noreturn]] void whole_run(const std::string& dir, void (*at_error)() = nullptr) {
  if (::chdir(dir.c_str()) != 0) std::_Exit(3);
  if (!std::freopen("run.out", "w", stdout)) std::_Exit(4);
  static Start S;
  static Run R;
  const char* argv[] = {"novek", "-cmf", "run.cmf"};
  host::set_command_line(3, const_cast<char**>(argv));
  std::string E = blanks(70);
  register_services();
  if (start_up(S, R, StartHooks{}, E) == Outcome::Error) error_exit(S, R, E);
  const Phases P = real_phases(S, {small_model_group});
  if (run_loops(R, P, E) == Outcome::Error) {
    if (at_error) at_error();
    error_exit(S, R, E);
  }
  end_of_run(S, R, E);
}

// The levels values, the closure's shock letters and the places of the
// endogenous columns as the run left them.
void state_after_equations() {
  const Rxinc5& X = RXINC5;
  std::printf("\n[state] TLVAL %d MBNCOL %d PRELEV", X.TLVAL, X.MBNCOL);
  for (int64_t k = 1; k <= X.TLVAL && k <= X.PRELEV.extent(); ++k) std::printf(" %g", X.PRELEV(k));
  std::printf(" LEVRES");
  for (int64_t k = 1; k <= 6 && k <= X.LEVRES.extent(); ++k) std::printf(" %g", X.LEVRES(k));
  std::printf(" SHENV ");
  for (int64_t k = 1; k <= 5 && k <= X.SHENV.extent(); ++k) std::printf("%c", X.SHENV(k));
  std::printf(" LHSMAP");
  for (int64_t k = 4; k <= 5 && k <= X.LHSMAP.extent(); ++k) std::printf(" %d", X.LHSMAP(k));
  std::printf("\n");
  std::fflush(stdout);
}

TEST(DataOnlyRun, SmallModelRunsItsDataStatementsAndEndsNormally) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing_common::set_terminal_run_settings();
  const std::string dir = run_dir("dataonly");
  write_inputs(dir, false,
               "xset big (c1, c2, c3, c4) ;\n"
               "xsubset COM is subset of big ;\n"
               "xwrite POP to file output header \"XPOP\" ;\n"
               "xwrite (set) big to terminal ;\n");
  const std::string axs = read_file(dir + "/Novek.axs"), base = read_file(dir + "/base.har");
  EXPECT_EXIT(whole_run(dir), ::testing::ExitedWithCode(0), "");
  const std::string out = read_file(dir + "/run.out");
  expect_in_order(out, {"--->  Beginning the preliminary pass (aimed at sets and subsets).", " Set 'big'",
                        "(Written real array, size 2x3, header 'FLOW'.)", "Displaying 'POP'",
                        "(Written real array, size 3, header 'XPOP'.)", "! Elements of the set 'big'",
                        "4 strings length 12 ;", " c4", "(The program has completed without error.)"});
  // The inputs are unchanged.
  EXPECT_EQ(read_file(dir + "/Novek.axs"), axs);
  EXPECT_EQ(read_file(dir + "/base.har"), base);
  // What the WRITEs put on out.har: FLOW, SC, NE as read, POP by the extra
  // statement.
  const int32_t u = fixture::open_binary(dir + "/out.har", false);
  std::string e, ln;
  std::vector<float> flow(6, 0.0f), pop(3, 0.0f), sc(1, 0.0f);
  FGTR7C(u, "FLOW", flow, {2, 3, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {2, 3, 1, 1, 1, 1, 1}, false, ln,
         WorkArray{}, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(flow, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  FGTR7C(u, "XPOP", pop, {3, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1, 1}, false, ln,
         WorkArray{}, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(pop, (std::vector<float>{10, 20, 30}));
  FGTR7C(u, "SC  ", sc, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, false, ln,
         WorkArray{}, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(sc, (std::vector<float>{2.5f}));
  std::vector<int32_t> ne(2, 0);
  int32_t rows = 0, cols = 0;
  GETIVN(u, "NE  ", ne, 2, 1, rows, cols, ln, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(ne, (std::vector<int32_t>{4, 7}));
  fixture::close_unit(u);
  // The DISPLAY of POP on the Display file.
  const std::string dis = read_file(dir + "/run.dis");
  // The row of POP with its total 10 + 20 + 30 = 60.
  for (const char* v : {"Display of (all of) 'POP(COM)'.", "population", "c1           c2           c3",
                        "10.000000    20.000000    30.000000    60.000000"})
    EXPECT_NE(dis.find(v), std::string::npos) << dis;
  // Nothing is left beside the inputs and the outputs: the work files of
  // the extra statements are gone.
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"Novek.axs", "Novek.axt", "base.har", "out.har", "run.cmf", "run.dis",
                                            "run.out"}));
  std::filesystem::remove_all(dir);
}

TEST(SimulationRun, GetsPastTheDataPhaseClosureAndLevelsIntoTheEquations) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing_common::set_terminal_run_settings();
  const std::string dir = run_dir("simulation");
  write_inputs(dir, true,
               "steps = 2 ;\n"
               "exogenous p ;\n"
               "rest endogenous ;\n"
               "shock p = uniform 1 ;\n");
  const std::string axs = read_file(dir + "/Novek.axs"), base = read_file(dir + "/base.har");
  EXPECT_EXIT(whole_run(dir, state_after_equations), ::testing::ExitedWithCode(1), "");
  const std::string out = read_file(dir + "/run.out");
  // Until the equations: the preliminary step, the first real step's data
  // statements, the closure and shocks, the values to the SLC file, the
  // first sparse store at its floor of 50000 places. The equation phase,
  // which has prepared the step's closure and shock vectors, then finds the
  // "BEQS" record and calls the first equation driver, which belongs to the
  // program's own model and refuses the small model's tables.
  expect_in_order(out, {"--->  Beginning the preliminary pass (aimed at sets and subsets).",
                        "(Written real array, size 2x3, header 'FLOW'.)", "Displaying 'POP'",
                        "[ Current closure is valid, namely,\n    there are 3 exogenous and 2 endogenous.]",
                        "(Total number of nonzero shocks is 3.)", "(Writing the All Coefficient Values file.)",
                        "(ALLMNZ - ACTION='p', N1=50000, N2=50000", "Equation 'GOVU'",
                        "(ERROR RETURN FROM ROUTINE: M00012)", "(E-Variable or equation tables too short)", "[state]",
                        "(ERROR RETURN FROM ROUTINE: Main Program)", "(The program terminated with an error.)"});
  // Levels (Solution variables p, q, x): p from POP (10 20 30), q and x
  // none; three values, six Solution components (the store has room for
  // one more). Shock letters
  // of the condensed columns: p exogenous and shocked, q endogenous in
  // rows 1 and 2 of the system.
  EXPECT_NE(out.find("[state] TLVAL 3 MBNCOL 7 PRELEV 10 20 30 LEVRES 10 20 30 1e+10 1e+10 1e+10 SHENV sssnn "
                     "LHSMAP 1 2\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(read_file(dir + "/Novek.axs"), axs);
  EXPECT_EQ(read_file(dir + "/base.har"), base);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace novek::driver
