// The coefficient lists of the generated Table file against what the
// program's routines read. A step that needs a variable's submatrices
// computes the coefficients of the variable's list (NCSV, CSMV), and a
// step that carries out a formula computes the coefficients of the
// formula's list (NCSR, CSRI, after the one it computes) first, and no
// more: every coefficient that a submatrix of the variable reads, by a
// generated routine or by the description of an interpreted one on the
// Statement file, must be in the variable's list, and every coefficient
// that a formula reads in the formula's.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/command.h"
#include "common/tempdir.h"
#include "examplegen/equation_arrays.h"
#include "examplegen/readtables.h"
#include "files/headerarray/hafile.h"
#include "files/units.h"
#include "generated/arglists.h"
#include "generated/equations/drivers.h"
#include "generated/equations/frame.h"
#include "generated/formulas/group.h"
#include "host/hostfile.h"
#include "modules/alloc.h"
#include "modules/stores.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "storage/model.h"
#include "storage/shapes.h"

namespace novek {
namespace {

using testing::TempDir;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// What one equation phase handed over: every entry of the generated
// routines' rows and every triplet the interpreted submatrices stored, and
// whether anything failed or reported an arithmetic error.
struct Handed {
  std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, float>> rows;  // e, v, row, column, value
  std::vector<std::tuple<int32_t, int32_t, float>> triplets;                // row, column, value
  std::vector<std::string> failures;
  bool any_nan() const {
    for (const auto& r : rows)
      if (std::isnan(std::get<4>(r))) return true;
    for (const auto& t : triplets)
      if (std::isnan(std::get<2>(t))) return true;
    return false;
  }
};
Handed* g_handed = nullptr;

void take_row(EquationArgs& A, int32_t e, int32_t v, int32_t ROWNO, int32_t& NENT, int32_t&, int32_t&,
              std::string&) {
  for (int32_t k = 1; k <= NENT; ++k) g_handed->rows.emplace_back(e, v, ROWNO, A.ICN(k), A.ENT(k));
  NENT = 0;
}
void no_count(int32_t, std::string&) {}
void no_count2(int32_t, int32_t, std::string&) {}
void take_arith(std::string_view KIND, int32_t CODE, std::string& ERRMES) {
  g_handed->failures.push_back("arithmetic error " + std::to_string(CODE) + " in a " + std::string(KIND));
  ERRMES = "E-Arithmetic";
}

// The example's equation phase, in raw mode, at the example's set sizes:
// its variable and equation tables from the Table file, the interpreted
// descriptions read from its Statement file by the program's own reader.
class EquationPhase : public testing::EquationArrays {
 public:
  EquationPhase(const ModelTables& tables, int32_t axs) : axs_(axs) {
    const Rxinc5& x = RXINC5;
    MMNST = x.NUMST;
    SSZ.take(MMNST, 1);
    for (int32_t k = 1; k <= MMNST; ++k) SSZ(k) = x.SZUB(k);
    // Element k of a subset at position k of its superset: any position
    // inside the superset serves here.
    MMNSS = x.NUMSS;
    SSMPST.take(MMNSS, 1);
    std::vector<int32_t> flat;
    for (int32_t q = 1; q <= MMNSS; ++q) {
      SSMPST(q) = static_cast<int32_t>(flat.size()) + 1;
      for (int32_t k = 1; k <= SSZ(x.SSLTSN(q)); ++k) flat.push_back(k);
    }
    DSSMP = static_cast<int32_t>(flat.size());
    SSMP.take(std::max(DSSMP, 1), 1);
    for (int32_t i = 0; i < DSSMP; ++i) SSMP(i + 1) = flat[static_cast<size_t>(i)];

    NUMVAR = tables.NUMVC;
    NUMEQ = tables.NUMEQ;
    int64_t most = 1, cols = 0, rows = 0;
    for (int32_t v = 1; v <= NUMVAR; ++v) {
      VCNM.emplace_back(trim_right(tables.VCNM[static_cast<size_t>(v - 1)]));
      const Shape& s = variable_shape(v);
      int64_t n = s.form == Form::none ? 0 : 1;
      for (int d = 0; d < s.rank; ++d) n *= shape_extent(s, d, SSZ.data());
      VARSIZ.push_back(static_cast<int32_t>(n));
      COLOFS.push_back(static_cast<int32_t>(cols));
      cols += n;
      most = std::max(most, n);
    }
    for (int32_t e = 1; e <= NUMEQ; ++e) {
      int64_t n = 1;
      const int32_t at = tables.ESTNPS[static_cast<size_t>(e - 1)];
      for (int32_t a = 0; a < tables.ENIN[static_cast<size_t>(e - 1)]; ++a)
        n *= SSZ(tables.ESTN[static_cast<size_t>(at - 1 + a)]);
      EQSIZ.push_back(static_cast<int32_t>(n));
      ROWOFS.push_back(static_cast<int32_t>(rows));
      rows += n;
    }
    MCO = static_cast<int32_t>(4 * most);
    ENT.take(MCO, 0.0f);
    ICN.take(MCO, 0);
    ADR.take(MCO, 0);
    LRW.take(MCO, 0);
    AXSUN = axs;
    const int32_t room = 1 << 20;
    EQCOEF.take(room, 0.0f);
    EQROW.take(room, 0);
    EQCOL.take(room, 0);
    T.MMNZ = room;
    T.EQCOEF = EQCOEF.data();
    T.EQROW = EQROW.data();
    T.EQCOL = EQCOL.data();
    T.EQNZ = &EQNZ;
    T.NUMROW = T.MMNROW = static_cast<int32_t>(rows);
    T.NUMCOL = T.MMNCOL = static_cast<int32_t>(cols);
    T.CLSMOD = 0;
    T.KEEPZ = 0;
    VARSTA.assign(static_cast<size_t>(NUMVAR), 'n');
  }

  // The whole phase with only variable V's submatrices computed.
  Handed run(int32_t v) {
    Handed h;
    g_handed = &h;
    const eq::Services saved = eq::services();
    eq::Services s = eq::linear_system_services();
    s.hand_over = take_row;
    s.count_raw = no_count;
    s.count_closure = no_count2;
    s.arith_error = take_arith;
    eq::services() = s;
    std::fill(VARSTA.begin(), VARSTA.end(), 'n');
    VARSTA[static_cast<size_t>(v - 1)] = 'y';
    EQNZ = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    std::string e;
    POSFIL(axs_, "BEQS", e);
    for (const eq::Driver& d : eq::equation_drivers()) {
      if (is_error(e)) break;
      d.run(args, e);
    }
    if (is_error(e)) h.failures.push_back(e);
    for (int32_t k = 1; k <= std::min(EQNZ, T.MMNZ); ++k) h.triplets.emplace_back(EQROW(k), EQCOL(k), EQCOEF(k));
    if (EQNZ > T.MMNZ) h.failures.push_back("more triplets than the store holds");
    eq::services() = saved;
    g_handed = nullptr;
    return h;
  }

  Store<float> EQCOEF;
  Store<int32_t> EQROW, EQCOL;

 private:
  int32_t axs_;
};

class CoefficientLists : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::begin_quiet_run();
    ASSERT_EQ(testing::run_command(std::string(NOVEK_EXAMPLE_EXE) + " --regions 3 --commodities 5 --out " +
                                   dir.path())
                  .rc,
              0);
  }
  void TearDown() override {
    for (int32_t n = 1; n <= kNumCoefficients; ++n) {
      NOVEK.C[static_cast<size_t>(n)] = RealArray{};
      NOVEK.CI[static_cast<size_t>(n)] = IntArray{};
      NOVEK.CS[static_cast<size_t>(n)] = 0.0f;
      NOVEK.CIS[static_cast<size_t>(n)] = 0;
    }
    host::close_all_units();
  }

  // Every coefficient at the sizes of P, with values that differ from one
  // element to the next and keep every guarded operation inside its range;
  // the integers (the switches C00055 and C00110 among them) all INTEGER.
  static void fill(const EquationPhase& P, int32_t integer) {
    for (int32_t n = 1; n <= kNumCoefficients; ++n) {
      const auto k = static_cast<size_t>(n);
      std::string e;
      NOVEK.C[k] = RealArray{};
      NOVEK.CI[k] = IntArray{};
      SSAL1C(n, P.MMNST, P.SSZ.data(), e);
      ASSERT_EQ(e, "") << n;
      for (size_t i = 0; i < NOVEK.C[k].v.size(); ++i)
        NOVEK.C[k].v[i] = 1.0f + static_cast<float>((i * 7 + k * 3) % 11) / 16.0f;
      for (auto& x : NOVEK.CI[k].v) x = integer;
      NOVEK.CS[k] = 1.0f + static_cast<float>(k % 5) / 8.0f;
      NOVEK.CIS[k] = integer;
    }
  }
  // The coefficients outside LISTED changed: the reals made not-a-number,
  // the integers set to INTEGER.
  static void change_others(const std::set<int32_t>& listed, int32_t integer) {
    for (int32_t n = 1; n <= kNumCoefficients; ++n) {
      if (listed.count(n)) continue;
      const auto k = static_cast<size_t>(n);
      const Shape& s = coefficient_shape(n);
      if (s.form == Form::none) continue;
      if (s.elem == Elem::real) {
        NOVEK.CS[k] = kNaN;
        for (float& x : NOVEK.C[k].v) x = kNaN;
      } else {
        NOVEK.CIS[k] = integer;
        for (auto& x : NOVEK.CI[k].v) x = integer;
      }
    }
  }

  TempDir dir;
  testing::InDir here{dir.path()};
};

// For every variable the equation drivers call a submatrix of: with every
// real coefficient its list leaves out made not-a-number, the entries of its
// submatrices (only its own are computed) are numbers and nothing reports
// an arithmetic error; and with every integer its list leaves out set to 0
// instead of 1, its entries are the same.
TEST_F(CoefficientLists, HoldEveryCoefficientAVariablesSubmatricesRead) {
  int32_t axs = 0;
  AuxStatementHead H;
  ModelTables T;
  ASSERT_NO_FATAL_FAILURE(testing::read_generated_tables(dir, axs, H, T));
  EquationPhase P(T, axs);

  std::set<int32_t> called;
  for (const eq::Driver& g : eq::equation_drivers())
    for (const eq::Equation& q : g.table())
      for (const eq::Call& c : q.calls) called.insert(c.v);
  ASSERT_GT(called.size(), 300u);

  size_t with_entries = 0;
  int32_t at = 0;
  for (int32_t v = 1; v <= T.NUMVC; ++v) {
    const int32_t n = T.NCSV[static_cast<size_t>(v - 1)];
    const std::set<int32_t> listed(T.CSMV.begin() + at, T.CSMV.begin() + at + n);
    at += n;
    if (!called.count(v)) continue;
    SCOPED_TRACE("variable " + std::to_string(v) + " (" + P.VCNM[static_cast<size_t>(v - 1)] + ")");
    ASSERT_NO_FATAL_FAILURE(fill(P, 1));
    change_others(listed, 1);
    const Handed one = P.run(v);
    change_others(listed, 0);
    const Handed zero = P.run(v);
    for (const Handed* h : {&one, &zero}) {
      for (const std::string& f : h->failures) ADD_FAILURE() << f;
      EXPECT_FALSE(h->any_nan()) << "an entry read a coefficient the variable's list leaves out";
    }
    EXPECT_TRUE(one.rows == zero.rows && one.triplets == zero.triplets)
        << "the entries read an integer coefficient the variable's list leaves out";
    if (!one.rows.empty() || !one.triplets.empty()) ++with_entries;
  }
  // Every one of them has entries but v081, whose submatrices weigh it by
  // 0.0 (it reaches no price).
  EXPECT_EQ(with_entries, called.size() - 1);
}

// For every formula of the data phase: with every real coefficient its
// list leaves out (but the one it computes) made not-a-number, the formula
// computes numbers and reports no arithmetic error; with every integer its
// list leaves out set to 0 instead of 1, it computes the same values.
TEST_F(CoefficientLists, HoldEveryCoefficientAFormulaReads) {
  int32_t axs = 0;
  AuxStatementHead H;
  ModelTables T;
  ASSERT_NO_FATAL_FAILURE(testing::read_generated_tables(dir, axs, H, T));
  // The example's set sizes, and every subset's elements at the first
  // positions of its superset, the maps one after the other.
  Rxinc5& x = RXINC5;
  for (int32_t k = 1; k <= x.NUMST; ++k) x.SSZ(k) = x.SZUB(k);
  std::vector<int32_t> maps;
  for (int32_t q = 1; q <= x.NUMSS; ++q) {
    x.SSMPST(q) = static_cast<int32_t>(maps.size()) + 1;
    for (int32_t k = 1; k <= x.SSZ(x.SSLTSN(q)); ++k) maps.push_back(k);
  }
  RXINC6.SSMP.take(static_cast<int64_t>(maps.size()) + 1, 1);
  RXINC6.DSSMP = static_cast<int32_t>(maps.size()) + 1;
  for (size_t i = 0; i < maps.size(); ++i) RXINC6.SSMP(static_cast<int64_t>(i) + 1) = maps[i];
  EquationPhase P(T, axs);
  const int32_t ECHO1 = 0;
  const float ZDDEF = 0.0f, NZDDEF = 0.0f;
  const FormulaArgs F{ECHO1, ZDDEF, NZDDEF};

  // The values the formula computes into coefficient K.
  auto computed = [](int32_t k) {
    const auto c = static_cast<size_t>(k);
    std::vector<float> r = NOVEK.C[c].v;
    r.push_back(NOVEK.CS[c]);
    for (int32_t i : NOVEK.CI[c].v) r.push_back(static_cast<float>(i));
    r.push_back(static_cast<float>(NOVEK.CIS[c]));
    return r;
  };
  size_t formulas = 0;
  for (int32_t g = 1; g <= 11; ++g)
    for (const fm::Block& b : fm::group_blocks(g)) {
      if (b.kind != fm::Kind::formula && b.kind != fm::Kind::initial) continue;
      ++formulas;
      SCOPED_TRACE("statement " + std::to_string(b.n) + " (" + b.text + ")");
      ASSERT_EQ(x.IGTP(b.n), "fm");
      int32_t p = 0;
      for (int32_t i = 1; i < b.n; ++i) p += x.NCSRIG(i);
      const int32_t k = x.CSRIG(p + 1);
      ASSERT_GE(k, 1);
      std::set<int32_t> listed = {k};
      for (int32_t j = 2; j <= x.NCSRIG(b.n); ++j) listed.insert(x.CSRIG(p + j));
      std::vector<float> values[2];
      for (int32_t integer : {1, 0}) {
        ASSERT_NO_FATAL_FAILURE(fill(P, 1));
        change_others(listed, integer);
        std::feclearexcept(FE_ALL_EXCEPT);
        std::string e;
        b.routine(F, 'y', e);
        EXPECT_EQ(e, "") << "the formula read a coefficient its list leaves out";
        values[integer] = computed(k);
        for (float v : values[integer]) {
          if (!std::isnan(v)) continue;
          ADD_FAILURE() << "the formula read a coefficient its list leaves out";
          break;
        }
      }
      EXPECT_TRUE(values[0] == values[1]) << "the formula read an integer its list leaves out";
    }
  EXPECT_EQ(formulas, 316u);
}

}  // namespace
}  // namespace novek
