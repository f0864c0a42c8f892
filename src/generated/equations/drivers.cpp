// The runner of the equation group drivers' tables.
#include "generated/equations/drivers.h"

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "storage/model.h"

namespace novek::eq {

namespace {

InterpretedCall interpreted_call(const Equation& q, const Call& c, EquationArgs& A) {
  InterpretedCall k{};
  k.status = A.VARSTA[static_cast<size_t>(c.v - 1)];
  k.rowofs = A.ROWOFS[static_cast<size_t>(q.e - 1)];
  k.colofs = A.COLOFS[static_cast<size_t>(c.v - 1)];
  for (int i = 0; i < 7; ++i) {
    const int32_t s = c.sets[i];
    k.extents[i] = s > 0 ? A.SSZ(s) : 1;
  }
  k.coefficient = c.coefficient > 0 ? NOVEK.C[static_cast<size_t>(c.coefficient)].data() : &A.PHARR1;
  k.raw_mode = A.CLSMOD == 0 ? 1 : 0;
  return k;
}

}  // namespace

void run_group(std::string_view driver, std::span<const Equation> equations, EquationArgs& A,
               std::string& ERRMES) {
  for (const Equation& q : equations) {
    if (A.DOEQ != 0 && A.ECHO1 != 0) {
      WQTO1("\n Equation '%t'", q.name, 0, ERRMES);
      if (ERRMES.starts_with('E')) {
        PERET(driver);
        return;
      }
    }
    for (const Call& c : q.calls) {
      if (c.routine != nullptr) {
        c.routine(A, ERRMES);
      } else {
        const InterpretedCall k = interpreted_call(q, c, A);
        services().interpreted(A, k, ERRMES);
      }
      if (ERRMES.starts_with('E')) {
        PERET(driver);
        return;
      }
    }
  }
}

}  // namespace novek::eq
