// The non-inline steps of the update frame and the update group runner.
#include "generated/backsolve_update/update.h"

#include <array>

#include "generated/quoted.h"
#include "modules/stores.h"
#include "modules/workarrays.h"
#include "multistep/kmuda.h"
#include "multistep/rangetest.h"
#include "multistep/solvec.h"
#include "runctl/arrays.h"
#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"
#include "storage/shapes.h"

namespace novek::ud {

using gen::quoted;

namespace {

// The coefficient's extents, the current sizes of its sets in argument
// order (a fixed extent as it stands), padded with 1 to seven entries.
std::array<int32_t, 7> extents_of(int32_t n) {
  std::array<int32_t, 7> d{1, 1, 1, 1, 1, 1, 1};
  const Shape& s = coefficient_shape(n);
  for (int k = 0; k < s.rank; ++k) {
    const int32_t set_no = s.dim[k];
    const int32_t e = set_no > 0 ? RXINC5.SSZ(set_no) : -set_no;
    d[static_cast<size_t>(k)] = e < 0 ? 0 : e;
  }
  return d;
}

void do_write(int32_t count, UpdateArgs& A, std::string& ERRMES) {
  if (count < 1) return;  // a statement without records: nothing is read or written
  A.RW.CALLER = "km";
  A.RW.NSTMT = count;
  SSSCRS(A.RW, A.RT, ERRMES);
}

// The values a range test of coefficient n's update tests: the single
// value of a scalar, else the whole update array.
struct Tested {
  bool allocated;
  int64_t count;
  const float* values;
};
Tested tested(int32_t n) {
  const auto k = static_cast<size_t>(n);
  if (coefficient_shape(n).form == Form::scalar) return {true, 1, &NOVEK.US[k]};
  const RealArray& u = NOVEK.U[k];
  return {u.allocated(), u.count(), u.data()};
}

void do_range(int32_t n, UpdateArgs& A, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  const int32_t nd = static_cast<int32_t>(A.DBGOPT.size());
  const RangeTestOf of(A.RT.T, n);
  const Tested t = tested(n);
  if (coefficient_shape(n).form == Form::scalar) {
    KMPCUV("km", A.RW.KSTEPA, A.KMSTSL, A.RW.KATTMP, A.RW.AXSUN, t.count, t.values, 1, A.RT.T.CSPOS, m.MMNST,
           m.SSZ, m.SZUB, m.ELAD, m.STELST, m.STNM, RXINC3.MMEL, RXINC3.STEL, A.AUTACC, A.SBLEN, A.MINSBL,
           A.MINSBF, A.RTUPD, A.RTINI, nd, A.DBGOPT, A.UPDRNG, A.UPDOK, ERRMES);
    return;
  }
  KMPCUV("km", A.RW.KSTEPA, A.KMSTSL, A.RW.KATTMP, A.RW.AXSUN, NOVEK.U[static_cast<size_t>(n)], 1, A.RT.T.CSPOS,
         m.MMNST, m.SSZ, m.SZUB, m.ELAD, m.STELST, m.STNM, RXINC3.MMEL, RXINC3.STEL, A.AUTACC, A.SBLEN, A.MINSBL,
         A.MINSBF, A.RTUPD, A.RTINI, nd, A.DBGOPT, A.UPDRNG, A.UPDOK, ERRMES);
}

UpdateServices g_services{do_write, do_range};

}  // namespace

const UpdateServices& default_update_services() {
  static const UpdateServices s{do_write, do_range};
  return s;
}
void set_update_services(const UpdateServices& s) { g_services = s; }

std::vector<int32_t> range_tested() {
  std::vector<int32_t> out;
  for (const UpdateGroup* g : {&group_m00039(), &group_m00040(), &group_m00041()})
    for (const Action& a : g->actions)
      if (a.act == Act::range) out.push_back(a.n);
  return out;
}

void check_range(int32_t n, int32_t AXSUN, const ModelTables& T, char RTUPD, char RTINI, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  const RangeTestOf of(T, n);
  const Tested t = tested(n);
  check_range_test("km", 1, 1, 1, AXSUN, t.allocated, t.count, t.values, T.CSPOS, m.MMNST, m.SSZ, m.SZUB, m.ELAD,
                   m.STELST, m.STNM, RTUPD, RTINI, ERRMES);
}

void update(const Update& R, UpdateArgs& A, std::string& ERRMES) {
  const auto k = static_cast<size_t>(R.n);
  const bool scalar = coefficient_shape(R.n).form == Form::scalar;
  WQAPRW(quoted(" before calculating update of coefficient ", R.coefficient), " ", ERRMES);
  if (ERRMES.starts_with('E')) {
    PERET(R.routine);
    return;
  }
  const std::array<int32_t, 7> d = extents_of(R.n);
  RealArray& c = NOVEK.C[k];
  RealArray& u = NOVEK.U[k];
  // The table of Data Work positions has an entry (0 for no place on the
  // file) for every coefficient: one too short for this one cannot happen
  // in a correct run.
  if (k < 1 || k > A.RT.T.DWKP.size()) {
    internal_error(R.routine, "E-No Data Work position for the coefficient", ERRMES);
    return;
  }
  // The loops read the coefficient and write the update array, so both
  // must exist before they run.
  if (!scalar && (!c.allocated() || !u.allocated())) {
    internal_error(R.routine, "E-Coefficient or update array not allocated", ERRMES);
    return;
  }
  if (R.statements > 1) {
    // Elements that none of the statements covers keep the change 0.0.
    WQCVAR(d, std::span<float>(u.data(), static_cast<size_t>(u.count())), 0.0f, d, {1, 1, 1, 1, 1, 1, 1},
           ERRMES);
    if (ERRMES.starts_with('E')) {
      PERET(R.routine);
      return;
    }
  }
  R.loops();
  int64_t count = 1;
  if (!scalar) {
    count = 1;
    for (int dd = 0; dd < c.rank; ++dd) count *= c.ext[dd] < 0 ? 0 : c.ext[dd];
  }
  WQARW(static_cast<int32_t>(count), ERRMES);
  if (ERRMES.starts_with('E')) {
    PERET(R.routine);
    return;
  }
  const int32_t pos = A.RT.T.DWKP[k - 1];
  if (A.KSTEPA > 1 && leapfrog(A.MTHNAM) && !data_work_place(R.n, pos, ERRMES)) {
    PERETM(R.routine, ERRMES);
    return;
  }
  const float* cur = scalar ? &NOVEK.CS[k] : c.data();
  float* chg = scalar ? &NOVEK.US[k] : u.data();
  KMUDA(A.DTWKUN, pos, A.KSTEPA, A.NSTEP, A.MTHNAM, d, d, cur, chg, WQRWK.RWORK.v, 1, R.kind, ERRMES);
  if (ERRMES.starts_with('E')) {
    PERET(R.routine);
    return;
  }
  WQDRW(ERRMES);
  if (ERRMES.starts_with('E')) {
    PERET(R.routine);
    return;
  }
  WQAPRW(quoted(" while calculating update of coefficient ", R.coefficient), " ", ERRMES);
  if (ERRMES.starts_with('E')) PERET(R.routine);
}

void run_group(const UpdateGroup& G, UpdateArgs& A, std::string& ERRMES) {
  for (const Action& a : G.actions) {
    switch (a.act) {
      case Act::update:
        if (A.RW.ECHO1 != 0)
          for (int32_t s = 0; s < a.routine->statements; ++s) {
            WQTO1(" Update of '%t'", a.routine->coefficient, 0, ERRMES);
            if (ERRMES.starts_with('E')) {
              PERET(G.driver);
              return;
            }
          }
        update(*a.routine, A, ERRMES);
        break;
      case Act::write:
        g_services.write(a.n, A, ERRMES);
        break;
      case Act::range:
        g_services.range(a.n, A, ERRMES);
        if (!ERRMES.starts_with('E') && A.UPDOK == 0) return;
        break;
    }
    if (ERRMES.starts_with('E')) {
      PERET(G.driver);
      return;
    }
  }
}

}  // namespace novek::ud
