// The simulation part of the example: the variables' and equations' tables,
// the interpreted submatrix descriptions and the standard closure, read back
// through the program's own readers and run through its equation drivers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "cmdfile/auxfiles.h"
#include "common/command.h"
#include "common/runstart.h"
#include "common/tempdir.h"
#include "examplegen/equation_arrays.h"
#include "examplegen/readtables.h"
#include "examplegen/model.h"
#include "files/headerarray/hafile.h"
#include "files/units.h"
#include "generated/arglists.h"
#include "generated/backsolve_update/update.h"
#include "generated/equations/drivers.h"
#include "generated/equations/interpreted_order.h"
#include "host/hostfile.h"
#include "linsys/layout.h"
#include "modeltables/axtable.h"
#include "modeltables/records.h"
#include "modeltables/stmtrecords.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "modules/workarrays.h"
#include "runctl/text.h"
#include "sparselu/ma48run.h"
#include "storage/model.h"
#include "storage/shapes.h"

namespace novek {
namespace {

using testing::TempDir;

// Runs the generator with ARGS; its exit code (what it printed shown when
// that is not 0).
int run_generator(const std::string& args) {
  const testing::CommandRun r = testing::run_command(std::string(NOVEK_EXAMPLE_EXE) + " " + args);
  if (r.rc != 0) ADD_FAILURE() << r.out;
  return r.rc;
}

std::string slurp(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The endogenous statement of a Command file: (variable, argument sets by
// name, empty for the whole variable).
std::vector<std::pair<std::string, std::vector<std::string>>> endogenous_blocks(const std::string& text) {
  std::vector<std::pair<std::string, std::vector<std::string>>> r;
  const auto at = text.find("\nendogenous");
  if (at == std::string::npos) return r;
  const auto end = text.find(';', at);
  std::istringstream in(text.substr(at + 11, end - at - 11));
  std::string w;
  while (in >> w) {
    const auto p = w.find('(');
    std::vector<std::string> sets;
    if (p != std::string::npos) {
      std::string inner = w.substr(p + 1, w.size() - p - 2);
      std::istringstream parts(inner);
      std::string s;
      while (std::getline(parts, s, ',')) sets.push_back(s);
    }
    r.emplace_back(w.substr(0, p), sets);
  }
  return r;
}

// Everything the equation drivers see, bound to the tables read back.
using Harness = testing::EquationArrays;

class Simulation : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    testing::begin_quiet_run();
    const auto [R, C] = GetParam();
    ASSERT_EQ(run_generator("--regions " + std::to_string(R) + " --commodities " + std::to_string(C) +
                            " --out " + dir.path()),
              0);
    ASSERT_NO_FATAL_FAILURE(read_tables());
  }
  void TearDown() override {
    host::close_all_units();
    for (int32_t n = 1; n <= kNumCoefficients; ++n) {
      NOVEK.C[static_cast<size_t>(n)] = RealArray{};
      NOVEK.CI[static_cast<size_t>(n)] = IntArray{};
    }
  }

  void read_tables() {
    ASSERT_NO_FATAL_FAILURE(testing::read_generated_tables(dir, axs, H, T));
    std::string e;
    // The element names the set file gives at run time, as the generator
    // lists them.
    example::Size size;
    size.regions = GetParam().first;
    size.commodities = GetParam().second;
    model = example::build_model(size, e);
    ASSERT_EQ(e, "");
  }

  // Element names of set s; the computed set 10 holds the endowments
  // outside set 11, as the base data flag them.
  std::vector<std::string> elements(int32_t s) {
    std::vector<std::string> r;
    if (s == 10) {
      const auto all = elements(6), mobile = elements(11);
      for (const auto& n : all)
        if (std::find(mobile.begin(), mobile.end(), n) == mobile.end()) r.push_back(n);
      return r;
    }
    return model.sets[static_cast<size_t>(s - 1)].elements;
  }
  int32_t set_number(const std::string& name) {
    for (int32_t s = 1; s <= RXINC5.NUMST; ++s)
      if (trim_right(RXINC5.STNM(s)) == name) return s;
    return 0;
  }

  // Sizes from the elements, subset maps from the element names, every
  // table the drivers read; coefficients allocated and filled with values
  // that differ from element to element.
  void bind(Harness& h) {
    Rxinc5& x = RXINC5;
    h.MMNST = x.NUMST;
    h.SSZ.take(h.MMNST, 0);
    for (int32_t s = 1; s <= h.MMNST; ++s) h.SSZ(s) = static_cast<int32_t>(elements(s).size());
    h.MMNSS = x.NUMSS;
    h.SSMPST.take(h.MMNSS, 1);
    std::vector<int32_t> flat;
    for (int32_t q = 1; q <= h.MMNSS; ++q) {
      h.SSMPST(q) = static_cast<int32_t>(flat.size()) + 1;
      const auto small = elements(x.SSLTSN(q)), big = elements(x.SSBGSN(q));
      for (const auto& n : small)
        flat.push_back(static_cast<int32_t>(std::find(big.begin(), big.end(), n) - big.begin()) + 1);
      if (small.empty()) flat.push_back(1);
    }
    h.DSSMP = static_cast<int32_t>(flat.size());
    h.SSMP.take(h.DSSMP, 0);
    for (int32_t i = 0; i < h.DSSMP; ++i) h.SSMP(i + 1) = flat[static_cast<size_t>(i)];
    h.NUMVAR = T.NUMVC;
    h.NUMEQ = T.NUMEQ;
    h.VCNM.clear();
    for (int32_t v = 0; v < T.NUMVC; ++v) h.VCNM.emplace_back(trim_right(T.VCNM[static_cast<size_t>(v)]));
    h.VARSIZ.assign(static_cast<size_t>(h.NUMVAR), 0);
    h.EQSIZ.assign(static_cast<size_t>(h.NUMEQ), 0);
    h.ROWOFS.assign(static_cast<size_t>(h.NUMEQ), 0);
    h.COLOFS.assign(static_cast<size_t>(h.NUMVAR), 0);
    std::string e;
    KMPREQ(T.NUMVC, T.VNIN.data(), T.VCPG, h.VARSIZ.data(), T.VCST, T.MMVSTN, T.VSTN.data(), T.NUMEQ,
           T.ENIN.data(), T.EQPG, h.EQSIZ.data(), T.EQST, T.NESTN, T.ESTN.data(), h.MMNST, h.SSZ.data(),
           1 << 30, 1 << 30, h.COLOFS.data(), h.T.NUMCOL, h.ROWOFS.data(), h.T.NUMROW, e);
    ASSERT_EQ(e, "");
    h.VARSTA.assign(static_cast<size_t>(h.NUMVAR), 'y');
    int32_t most = 1;
    for (int32_t n : h.VARSIZ) most = std::max(most, n);
    h.MCO = 4 * most + 16;
    h.ENT.take(h.MCO, 0.0f);
    h.ICN.take(h.MCO, 0);
    h.ADR.take(h.MCO, 0);
    h.LRW.take(h.MCO, 0);
    h.T.EQNZ = &h.EQNZ;
    h.T.STRHNZ = &h.STRHNZ;
    h.AXSUN = axs;
    for (int32_t n = 1; n <= kNumCoefficients; ++n) {
      const auto k = static_cast<size_t>(n);
      NOVEK.C[k] = RealArray{};
      NOVEK.CI[k] = IntArray{};
      SSAL1C(n, h.MMNST, h.SSZ.data(), e);
      ASSERT_EQ(e, "");
      // Values from a small generator: no two coefficients alike.
      for (size_t i = 0; i < NOVEK.C[k].v.size(); ++i) {
        uint64_t z = (static_cast<uint64_t>(k) << 32) + i + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        NOVEK.C[k].v[i] = 0.5f + static_cast<float>(z % 1000) / 1000.0f;
      }
      for (auto& c : NOVEK.CI[k].v) c = 2;
      NOVEK.CS[k] = 0.75f;
      NOVEK.CIS[k] = 2;
    }
  }

  TempDir dir;
  int32_t axs = 0;
  AuxStatementHead H;
  ModelTables T;
  example::Model model;
};

// Equation rows of the tables against the rows the generated routines
// hand over at this size, and the closure's count against the rows.
TEST_P(Simulation, TablesGiveEveryEquationTheRowsOfItsRoutines) {
  // 268 equations reach the system, all others are used to backsolve.
  EXPECT_EQ(std::count(T.EQST.begin(), T.EQST.end(), 'c'), 268);
  EXPECT_EQ(std::count(T.EQST.begin(), T.EQST.end(), 'b'), 323 - 268);
  EXPECT_EQ(trim_right(T.EQNM[0]), "GOVU");
  EXPECT_EQ(trim_right(T.EQNM[3]), "GCOMPRICE");
  EXPECT_EQ(trim_right(T.EQNM[36]), "E_pfNCOL");
  EXPECT_EQ(trim_right(T.VCNM[4]), "pm");
  EXPECT_EQ(trim_right(T.VCNM[28]), "y");
  // CVTP covers the condensed system, BVTP every variable of the Solution
  // file: the condensed ones and the 55 backsolved ones. Of the 362
  // variables, 6 have no storage and take no part in either.
  EXPECT_EQ(T.NCVTP, 362 - 6 - 55);
  EXPECT_EQ(T.NBVTP, 362 - 6);
  for (int32_t v : {95, 98, 102, 105, 109, 132}) EXPECT_EQ(T.VCST[static_cast<size_t>(v - 1)], 'o') << v;
  EXPECT_EQ(std::count(T.VCST.begin(), T.VCST.end(), 'c'), 362 - 6 - 55);
  EXPECT_EQ(std::count(T.VCST.begin(), T.VCST.end(), 'b'), 55);

  Harness h;
  ASSERT_NO_FATAL_FAILURE(bind(h));
  // Rows handed over per equation by the generated routines.
  static std::map<int32_t, int32_t>* rows;
  std::map<int32_t, int32_t> seen;
  rows = &seen;
  eq::Services saved = eq::services();
  eq::Services s = saved;
  s.hand_over = [](EquationArgs&, int32_t e, int32_t, int32_t ROWNO, int32_t& NENT, int32_t&, int32_t&,
                   std::string&) {
    (*rows)[e] = std::max((*rows)[e], ROWNO);
    NENT = 0;
  };
  s.interpreted = [](EquationArgs&, const InterpretedCall&, std::string&) {};
  s.count_raw = [](int32_t, std::string&) {};
  eq::services() = s;
  std::string e;
  for (const eq::Driver& g : eq::equation_drivers()) {
    g.run(h.args, e);
    ASSERT_EQ(e, "");
  }
  eq::services() = saved;
  ASSERT_GT(seen.size(), 150u);
  for (const auto& [q, n] : seen) EXPECT_EQ(n, h.EQSIZ[static_cast<size_t>(q - 1)]) << trim_right(T.EQNM[q - 1]);

  // The endogenous blocks of the closure count as many components as the
  // system has rows; every block lies within its variable's argument sets.
  int64_t endogenous = 0;
  for (const auto& [name, sets] : endogenous_blocks(slurp(dir.file("johansen.cmf")))) {
    const auto it = std::find(h.VCNM.begin(), h.VCNM.end(), name);
    ASSERT_NE(it, h.VCNM.end()) << name;
    const auto v = static_cast<size_t>(it - h.VCNM.begin());
    if (sets.empty()) {
      endogenous += h.VARSIZ[v];
      continue;
    }
    ASSERT_EQ(static_cast<int32_t>(sets.size()), T.VNIN[v]) << name;
    int64_t n = 1;
    for (size_t a = 0; a < sets.size(); ++a) {
      const int32_t s = set_number(sets[a]);
      const int32_t arg = T.VSTN[static_cast<size_t>(T.VSTNPS[v] - 1) + a];
      ASSERT_GT(s, 0) << sets[a];
      for (const auto& x : elements(s)) {
        const auto big = elements(arg);
        EXPECT_NE(std::find(big.begin(), big.end(), x), big.end()) << name << " " << sets[a];
      }
      n *= h.SSZ(s);
    }
    endogenous += n;
  }
  EXPECT_EQ(endogenous, h.T.NUMROW);
}

// After "BEQS" the Statement file holds one description per interpreted
// call (603), in the order the drivers make them: each group's share names
// the variables of that group's interpreted calls, in turn (the list of the
// drivers' call tables, kept apart from the program and the generator), and
// all drivers consume them in turn through the linear system's own reader.
TEST_P(Simulation, DescriptionsFollowTheDriversCalls) {
  Harness h;
  ASSERT_NO_FATAL_FAILURE(bind(h));
  std::string e;
  POSFIL(axs, "BEQS", e);
  ASSERT_EQ(e, "");
  std::vector<std::string> named;  // the variable of each description
  for (;;) {
    StmtRecord r;
    std::string e2;
    if (!read_stmt_record(axs, r, "TEST", e2)) break;
    if (r.b.size() < 6 || r.text_at(0, 4) != "    ") break;
    if (r.text_at(4, 2) != "sf") break;
    if (!read_stmt_record(axs, r, "TEST", e2)) break;
    // Sign, kind, the constant's length and text, a blank text, the counts
    // of row, inner and all indices, the indices' sets, a zero, the name.
    ASSERT_GE(r.b.size(), 67u);
    const size_t at = 67 + 4 * static_cast<size_t>(r.i4_at(59));
    ASSERT_GE(r.b.size(), at + 15);
    named.emplace_back(trim_right(r.text_at(at, 15)));
  }
  ASSERT_EQ(named.size(), 603u);
  ASSERT_EQ(named.size(), eqtest::kInterpretedVariables.size());
  size_t k = 0;
  for (const auto& g : eqtest::kInterpretedGroups)
    for (int32_t c = 0; c < g.calls; ++c, ++k) {
      const int32_t v = eqtest::kInterpretedVariables[k];
      ASSERT_GE(v, 1);
      ASSERT_LE(static_cast<size_t>(v), T.VCNM.size());
      EXPECT_EQ(named[k], trim_right(T.VCNM[static_cast<size_t>(v - 1)]))
          << g.name << ", interpreted call " << c + 1 << " (variable " << v << ")";
    }

  POSFIL(axs, "BEQS", e);
  ASSERT_EQ(e, "");
  h.DOEQ = 0;
  eq::Services saved = eq::services();
  eq::services() = eq::linear_system_services();
  for (const eq::Driver& g : eq::equation_drivers()) {
    g.run(h.args, e);
    ASSERT_EQ(e, "");
  }
  eq::services() = saved;
}

// The update phase's WRITE records after "BUPD" carry statement numbers
// that the statement table covers (the run checks each against it).
TEST_P(Simulation, UpdateWritesLieInTheStatementTable) {
  std::string e;
  POSFIL(axs, "BUPD", e);
  ASSERT_EQ(e, "");
  int32_t writes = 0, last = 0;
  for (;;) {
    StmtRecord r;
    std::string e2;
    if (!read_stmt_record(axs, r, "TEST", e2)) break;
    if (r.b.size() < 10 || r.text_at(0, 4) != "    ") continue;
    if (r.text_at(4, 2) == "st") break;  // the update after extrapolation
    if (r.text_at(4, 2) != "wr") continue;
    ++writes;
    last = std::max(last, r.i4_at(6));
  }
  EXPECT_GT(writes, 10);
  EXPECT_GT(last, 1600);  // after the data statements
  EXPECT_LE(last, H.B3[0]);
}

// The midpoint and Gragg updates read the values of the step before from
// the Data Work file: every coefficient an update routine changes has a
// place there, and no other coefficient takes one.
TEST_P(Simulation, DataWorkPlacesForExactlyTheCoefficientsTheUpdatesChange) {
  std::set<int32_t> changed;
  for (const ud::UpdateGroup* g : {&ud::group_m00039(), &ud::group_m00040(), &ud::group_m00041()})
    for (const ud::Action& a : g->actions)
      if (a.act == ud::Act::update) changed.insert(a.routine->n);
  ASSERT_GT(changed.size(), 50u);
  ASSERT_EQ(T.DWKP.size(), static_cast<size_t>(T.MMNCS));
  for (int32_t k = 1; k <= T.NUMCS; ++k)
    EXPECT_EQ(T.DWKP[static_cast<size_t>(k - 1)] > 0, changed.count(k) == 1) << "coefficient " << k;
}

// The Johansen system of the standard closure: every equation driver in
// closure mode through the linear system's own services, the shocked
// components on the right-hand side, then the sparse LU of the left-hand
// side, which must be square and of full rank. The coefficients hold
// values from a small generator (no two alike), so that only the
// structure and the constants of the descriptions can make it singular.
TEST_P(Simulation, StandardClosureGivesANonsingularJohansenSystem) {
  Harness h;
  ASSERT_NO_FATAL_FAILURE(bind(h));
  const std::string text = slurp(dir.file("johansen.cmf"));
  const int32_t ncol = h.T.NUMCOL, nrow = h.T.NUMROW;
  std::string shenv(static_cast<size_t>(ncol), 'x');
  std::vector<float> xshock(static_cast<size_t>(ncol), 0.0f);
  auto var_of = [&](const std::string& name) {
    return static_cast<size_t>(std::find(h.VCNM.begin(), h.VCNM.end(), name) - h.VCNM.begin());
  };
  // Marks the components of variable v over the given sets (its own
  // argument sets when empty).
  auto mark = [&](size_t v, const std::vector<std::string>& sets, char letter) {
    const auto nargs = static_cast<size_t>(T.VNIN[v]);
    std::vector<std::vector<int32_t>> pos(nargs);
    std::vector<int64_t> stride(nargs, 1);
    for (size_t a = 0; a < nargs; ++a) {
      const int32_t arg = T.VSTN[static_cast<size_t>(T.VSTNPS[v] - 1) + a];
      const auto big = elements(arg);
      const auto small = sets.empty() ? big : elements(set_number(sets[a]));
      for (const auto& x : small)
        pos[a].push_back(static_cast<int32_t>(std::find(big.begin(), big.end(), x) - big.begin()));
      if (a > 0) stride[a] = stride[a - 1] * h.SSZ(T.VSTN[static_cast<size_t>(T.VSTNPS[v] - 1) + a - 1]);
    }
    int32_t marked = 0;
    std::vector<size_t> k(nargs, 0);
    for (;;) {
      int64_t c = 0;
      bool empty = false;
      for (size_t a = 0; a < nargs; ++a) {
        if (pos[a].empty()) empty = true;
        else c += pos[a][k[a]] * stride[a];
      }
      if (empty) break;
      char& s = shenv[static_cast<size_t>(h.COLOFS[v] + c)];
      EXPECT_EQ(s, 'x') << h.VCNM[v] << " component " << c + 1 << " marked twice";
      s = letter;
      ++marked;
      size_t a = 0;
      while (a < nargs && ++k[a] == pos[a].size()) k[a++] = 0;
      if (a == nargs) break;
    }
    return marked;
  };
  int32_t endogenous = 0;
  for (const auto& [name, sets] : endogenous_blocks(text)) {
    ASSERT_LT(var_of(name), h.VCNM.size()) << name;
    endogenous += mark(var_of(name), sets, 'n');
  }
  ASSERT_EQ(endogenous, nrow);
  // Shocks: "shock NAME = uniform X ;".
  std::istringstream lines(text);
  std::string line;
  int shocks = 0;
  while (std::getline(lines, line)) {
    std::istringstream w(line);
    std::string kw, name, eq, uni;
    float x = 0.0f;
    if (!(w >> kw >> name >> eq >> uni >> x) || kw != "shock") continue;
    const size_t v = var_of(name);
    ASSERT_LT(v, h.VCNM.size()) << name;
    const int32_t first = h.COLOFS[v];
    for (int32_t c = 0; c < h.VARSIZ[v]; ++c) {
      ASSERT_EQ(shenv[static_cast<size_t>(first + c)], 'x') << name << " is not exogenous";
      shenv[static_cast<size_t>(first + c)] = 's';
      xshock[static_cast<size_t>(first + c)] = x;
    }
    ++shocks;
  }
  EXPECT_EQ(shocks, 2);
  std::vector<int32_t> lhsmap(static_cast<size_t>(ncol), 0);
  int32_t next = 0;
  for (int32_t c = 0; c < ncol; ++c)
    if (shenv[static_cast<size_t>(c)] == 'n') lhsmap[static_cast<size_t>(c)] = ++next;

  const int32_t mmnz = 1 << 21;
  std::vector<float> coef(static_cast<size_t>(mmnz)), cumcol(static_cast<size_t>(nrow), 0.0f);
  std::vector<int32_t> row(static_cast<size_t>(mmnz)), col(static_cast<size_t>(mmnz));
  AssemblyTarget& A = h.T;
  A.MMNZ = mmnz;
  A.EQCOEF = coef.data();
  A.EQROW = row.data();
  A.EQCOL = col.data();
  A.CLSMOD = 1;
  A.MMNCOL = ncol;
  A.SHENV = shenv.data();
  A.LHSMAP = lhsmap.data();
  A.XSHOCK = xshock.data();
  A.XSHOC2 = xshock.data();
  A.XSHOC3 = xshock.data();
  A.MMNROW = nrow;
  A.CUMCOL = cumcol.data();
  A.KSTEPA = 1;
  std::string e;
  POSFIL(axs, "BEQS", e);
  ASSERT_EQ(e, "");
  eq::Services saved = eq::services();
  eq::services() = eq::linear_system_services();
  for (const eq::Driver& g : eq::equation_drivers()) {
    g.run(h.args, e);
    ASSERT_EQ(e, "");
  }
  eq::services() = saved;
  ASSERT_LE(h.EQNZ, mmnz);
  ASSERT_GT(h.EQNZ, nrow);

  sparsetest::Triplets t;
  t.n = nrow;
  for (int32_t k = 0; k < h.EQNZ; ++k) t.add(row[static_cast<size_t>(k)], col[static_cast<size_t>(k)], coef[static_cast<size_t>(k)]);
  for (int32_t k = 0; k < h.EQNZ; ++k) {
    ASSERT_GE(t.irn[static_cast<size_t>(k)], 1);
    ASSERT_LE(t.irn[static_cast<size_t>(k)], nrow);
    ASSERT_GE(t.jcn[static_cast<size_t>(k)], 1);
    ASSERT_LE(t.jcn[static_cast<size_t>(k)], nrow);
  }
  // Every row has an entry (and so does every endogenous column).
  std::vector<char> row_hit(static_cast<size_t>(nrow), 0), col_hit(static_cast<size_t>(nrow), 0);
  for (int32_t k = 0; k < t.ne(); ++k) {
    row_hit[static_cast<size_t>(t.irn[static_cast<size_t>(k)] - 1)] = 1;
    col_hit[static_cast<size_t>(t.jcn[static_cast<size_t>(k)] - 1)] = 1;
  }
  EXPECT_EQ(std::count(row_hit.begin(), row_hit.end(), 0), 0);
  EXPECT_EQ(std::count(col_hit.begin(), col_hit.end(), 0), 0);
  float most = 0.0f;
  for (float b : cumcol) most = std::max(most, std::abs(b));
  EXPECT_GT(most, 0.0f);  // the shocks reach the right-hand side

  sparsetest::Ma48Run lu(t);
  // Structural rank from the analysis, then the factorisation: no zero
  // pivot, full rank.
  ASSERT_EQ(lu.analyse(), 0);
  EXPECT_EQ(lu.info[9], nrow);  // structural rank
  ASSERT_EQ(lu.analyseFactorise(), 0) << "INFO(1) " << lu.info[0];
  EXPECT_EQ(lu.info[4], nrow);  // rank of the factors
}

// Each run's Command file names the generated input files exactly as they
// stand in the output folder, and gives every file the run writes a name of
// its own, taken by no input and by no other run.
TEST(SimulationCommandFiles, NameTheInputsAsWrittenAndOneOutputPerRun) {
  TempDir dir;
  ASSERT_EQ(run_generator("--regions 2 --commodities 4 --out " + dir.path()), 0);
  const std::set<std::string> inputs = {"basedata.har", "baseparm.har", "basesets.har"};
  std::set<std::string> outputs;
  for (const std::string run : {"johansen", "euler", "gragg"}) {
    std::istringstream in(slurp(dir.file(run + ".cmf")));
    std::map<std::string, std::string> named, updated;
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream w(line);
      std::vector<std::string> words;
      for (std::string x; w >> x;) words.push_back(x);
      if (words.size() == 5 && words[0] == "file" && words[2] == "=" && words[4] == ";") named[words[1]] = words[3];
      if (words.size() == 6 && words[0] == "updated" && words[1] == "file" && words[5] == ";")
        updated[words[2]] = words[4];
    }
    const std::map<std::string, std::string> want_old = {
        {"BASEDATA", "basedata.har"}, {"BASEPAR", "baseparm.har"}, {"BASESETS", "basesets.har"}};
    for (const auto& [logical, actual] : want_old) {
      EXPECT_EQ(named[logical], actual) << run;
      EXPECT_TRUE(std::ifstream(dir.file(actual)).good()) << run << " " << actual;
    }
    EXPECT_EQ(named["SUMMARY"], run + "-summary.har");
    EXPECT_EQ(updated["BASEDATA"], run + "-basedata.upd");
    for (const auto* m : {&named, &updated})
      for (const auto& [logical, actual] : *m) {
        EXPECT_EQ(actual.find(".har.har"), std::string::npos) << run << " " << actual;
        if (inputs.count(actual) == 0) {
          EXPECT_TRUE(outputs.insert(actual).second) << run << " " << actual;
        }
      }
  }
  EXPECT_EQ(outputs.size(), 6u);
}

// The standard closure of every run's Command file: population, the
// endowments' supplies, the investment slack v119 and the numeraire v160
// exogenous; private utility per head up, the mobile endowments' prices,
// regional investment and the Walras slack v153 endogenous in their place.
TEST(SimulationCommandFiles, StandardClosureGivesPopulationSuppliesAndTheNumeraire) {
  TempDir dir;
  ASSERT_EQ(run_generator("--regions 2 --commodities 4 --out " + dir.path()), 0);
  for (const std::string run : {"johansen", "euler", "gragg"}) {
    std::set<std::string> blocks;
    for (const auto& [name, sets] : endogenous_blocks(slurp(dir.file(run + ".cmf")))) {
      std::string b = name;
      for (size_t k = 0; k < sets.size(); ++k) b += (k ? "," : "(") + sets[k];
      blocks.insert(sets.empty() ? b : b + ")");
    }
    for (const char* b : {"up", "pm(ENDWM,REG)", "qo(CGDS,REG)", "v153"}) EXPECT_EQ(blocks.count(b), 1u) << run << " " << b;
    for (const char* b : {"pop", "qo(ENDWM,REG)", "v119", "v160"}) EXPECT_EQ(blocks.count(b), 0u) << run << " " << b;
    for (const auto& b : blocks) EXPECT_NE(b.rfind("qo(ENDW", 0), 0u) << run << " " << b;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Simulation, ::testing::Values(std::make_pair(2, 4), std::make_pair(4, 7), std::make_pair(3, 4), std::make_pair(2, 6)));

}  // namespace
}  // namespace novek
