// The quantifier sets of the equations, read off the generated submatrix
// routines themselves: every routine hands over one row per component of
// its equation, also when the row is empty, so the number of rows is the
// product of the sizes of the equation's quantifier sets. The routines run
// once at small base sizes and once more for every set grown by one; the
// ratio of the row counts gives how often that set occurs.
#include <cmath>
#include <map>

#include "examplegen/simulation.h"
#include "generated/arglists.h"
#include "generated/equations/drivers.h"
#include "modules/alloc.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "storage/model.h"
#include "storage/shapes.h"

namespace novek::example {

namespace {

// Base sizes: every superset larger than each of its subsets, so that one
// set can grow by one and every subset map stays within its big set. Set 24
// holds the model's fixed extent 2 and never grows.
constexpr int32_t kBase[25] = {3, 6, 3, 2, 1, 5, 8, 12, 14, 2, 2, 2, 4, 1, 2, 2, 1, 2, 1, 1, 1, 2, 1, 2, 1};
constexpr int32_t kFixedSet = 24;

struct Probe {
  int32_t MMNST = 25, MMNSS = 0, DSSMP = 0;
  Store<int32_t> SSZ, SSMPST, SSMP;
  int32_t ECHO1 = 0, DOEQ = 1, KSTEP = 1;
  int32_t NUMVAR = kNumVariables, NUMEQ = kMMNEQ;
  std::vector<std::string> VCNM;
  std::vector<int32_t> VARSIZ, EQSIZ, ROWOFS, COLOFS;
  std::string VARSTA;
  int32_t MCO = 0;
  Store<float> ENT;
  Store<int32_t> ICN, ADR, LRW;
  int32_t AXSUN = 0, CWKUN = 0;
  float PHARR1 = 0.0f;
  int32_t EQNZ = 0;
  AssemblyTarget T;
  EquationArgs args{MMNST, SSZ,    MMNSS,  SSMPST, DSSMP,  SSMP, ECHO1, DOEQ, KSTEP,
                    NUMVAR, VCNM,  VARSIZ, NUMEQ,  EQSIZ,  ROWOFS, COLOFS, VARSTA, MCO,
                    ENT,   ICN,    ADR,    LRW,    AXSUN,  CWKUN, PHARR1, T};
};

std::map<int32_t, int32_t>* g_rows = nullptr;  // largest row number seen, by equation

void count_row(EquationArgs&, int32_t e, int32_t, int32_t ROWNO, int32_t& NENT, int32_t&, int32_t&,
               std::string&) {
  int32_t& r = (*g_rows)[e];
  if (ROWNO > r) r = ROWNO;
  NENT = 0;
}
void no_count(int32_t, std::string&) {}
void no_count2(int32_t, int32_t, std::string&) {}
void no_report(std::string_view, int32_t, std::string&) {}
void no_interpreted(EquationArgs&, const InterpretedCall&, std::string&) {}

// Allocates every coefficient at the sizes of P and fills it with positive
// values that differ from element to element (no guard trips, no zero
// divisor).
void fill_coefficients(Probe& P, std::string& ERRMES) {
  for (int32_t n = 1; n <= kNumCoefficients; ++n) {
    const auto k = static_cast<size_t>(n);
    NOVEK.C[k] = RealArray{};
    NOVEK.CI[k] = IntArray{};
    SSAL1C(n, P.MMNST, P.SSZ.data(), ERRMES);
    if (is_error(ERRMES)) return;
    for (size_t i = 0; i < NOVEK.C[k].v.size(); ++i)
      NOVEK.C[k].v[i] = 1.0f + static_cast<float>((i * 7 + k * 3) % 11) / 16.0f;
    for (auto& x : NOVEK.CI[k].v) x = 2;
    NOVEK.CS[k] = 1.25f;
    NOVEK.CIS[k] = 2;
  }
}

// Largest row number of each equation's generated routines at the sizes.
std::map<int32_t, int32_t> run_routines(Probe& P, const int32_t* sizes, std::string& ERRMES) {
  for (int32_t k = 1; k <= P.MMNST; ++k) P.SSZ(k) = sizes[k - 1];
  fill_coefficients(P, ERRMES);
  std::map<int32_t, int32_t> rows;
  if (is_error(ERRMES)) return rows;
  int64_t most = 1;
  for (int32_t v = 1; v <= kNumVariables; ++v) {
    const Shape& s = variable_shape(v);
    int64_t n = 1;
    for (int d = 0; d < s.rank; ++d) n *= shape_extent(s, d, P.SSZ.data());
    P.VARSIZ[static_cast<size_t>(v - 1)] = static_cast<int32_t>(n);
    most = std::max(most, n);
  }
  P.MCO = static_cast<int32_t>(most * 4);
  P.ENT.take(P.MCO, 0.0f);
  P.ICN.take(P.MCO, 0);
  P.ADR.take(P.MCO, 0);
  P.LRW.take(P.MCO, 0);
  g_rows = &rows;
  using G = std::span<const eq::Equation> (*)();
  const G groups[] = {eq::group_M00012, eq::group_M00013, eq::group_M00014, eq::group_M00015, eq::group_M00016,
                      eq::group_M00017, eq::group_M00018, eq::group_M00019, eq::group_M00020, eq::group_M00021,
                      eq::group_M00022, eq::group_M00023, eq::group_M00024, eq::group_M00025, eq::group_M00026,
                      eq::group_M00027, eq::group_M00028, eq::group_M00029, eq::group_M00030, eq::group_M00031,
                      eq::group_M00032, eq::group_M00033, eq::group_M00034, eq::group_M00035};
  for (G g : groups)
    for (const eq::Equation& q : g())
      for (const eq::Call& c : q.calls) {
        if (c.routine == nullptr) continue;
        std::string e;
        c.routine(P.args, e);
      }
  g_rows = nullptr;
  return rows;
}

}  // namespace

std::vector<std::vector<int32_t>> probe_equation_sets(const Model& m, std::string& ERRMES) {
  std::vector<std::vector<int32_t>> sets(static_cast<size_t>(kMMNEQ));
  Probe P;
  P.SSZ.take(P.MMNST, 1);
  P.MMNSS = static_cast<int32_t>(m.subsets.size());
  P.SSMPST.take(P.MMNSS, 1);
  std::vector<int32_t> flat;
  for (int32_t q = 1; q <= P.MMNSS; ++q) {
    P.SSMPST(q) = static_cast<int32_t>(flat.size()) + 1;
    const int32_t small = m.subsets[static_cast<size_t>(q - 1)].small;
    // Element x of the small set at position x of the big one.
    for (int32_t x = 1; x <= 20; ++x) flat.push_back(x <= kBase[small - 1] + 1 ? x : 1);
  }
  P.DSSMP = static_cast<int32_t>(flat.size());
  P.SSMP.take(P.DSSMP, 0);
  for (int32_t i = 0; i < P.DSSMP; ++i) P.SSMP(i + 1) = flat[static_cast<size_t>(i)];
  P.VCNM.assign(static_cast<size_t>(kNumVariables), "");
  P.VARSIZ.assign(static_cast<size_t>(kNumVariables), 0);
  P.EQSIZ.assign(static_cast<size_t>(kMMNEQ), 0);
  P.ROWOFS.assign(static_cast<size_t>(kMMNEQ), 0);
  P.COLOFS.assign(static_cast<size_t>(kNumVariables), 0);
  P.VARSTA.assign(static_cast<size_t>(kNumVariables), 'y');
  P.T.KEEPZ = 1;
  P.T.EQNZ = &P.EQNZ;

  eq::Services saved = eq::services();
  eq::services() = eq::Services{count_row, no_count, no_count2, no_report, no_interpreted};
  const std::map<int32_t, int32_t> base = run_routines(P, kBase, ERRMES);
  std::vector<std::map<int32_t, int32_t>> grown(26);
  for (int32_t k = 1; k <= 25 && !is_error(ERRMES); ++k) {
    if (k == kFixedSet) continue;
    int32_t sizes[25];
    for (int i = 0; i < 25; ++i) sizes[i] = kBase[i];
    sizes[k - 1] += 1;
    grown[static_cast<size_t>(k)] = run_routines(P, sizes, ERRMES);
  }
  eq::services() = saved;
  for (int32_t n = 1; n <= kNumCoefficients; ++n) {
    NOVEK.C[static_cast<size_t>(n)] = RealArray{};
    NOVEK.CI[static_cast<size_t>(n)] = IntArray{};
  }
  if (is_error(ERRMES)) return sets;

  for (const auto& [e, n0] : base) {
    std::vector<int32_t> found;
    int64_t product = 1;
    for (int32_t k = 1; k <= 25; ++k) {
      if (k == kFixedSet) continue;
      const auto it = grown[static_cast<size_t>(k)].find(e);
      const int32_t n1 = it == grown[static_cast<size_t>(k)].end() ? 0 : it->second;
      const double b = kBase[k - 1];
      const double times = std::log(static_cast<double>(n1) / n0) / std::log((b + 1.0) / b);
      const auto t = static_cast<int32_t>(std::lround(times));
      for (int32_t i = 0; i < t; ++i) {
        found.push_back(k);
        product *= kBase[k - 1];
      }
    }
    while (product < n0) {
      found.push_back(kFixedSet);
      product *= 2;
    }
    if (product != n0) {
      WQTO1("\\n \\%\\% The rows of equation %i do not factor into set sizes.", "", e, ERRMES);
      if (!is_error(ERRMES)) ERRMES = "E-Equation rows do not factor";
      return sets;
    }
    sets[static_cast<size_t>(e - 1)] = found;
  }
  return sets;
}

}  // namespace novek::example
