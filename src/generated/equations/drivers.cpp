// The runner of the equation group drivers' tables.
#include "generated/equations/drivers.h"

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "storage/model.h"
#include "storage/shapes.h"

namespace novek::eq {

namespace {

// The call of an interpreted submatrix, or false (after an internal error)
// when the model tables do not reach the driver's numbers.
bool interpreted_call(std::string_view driver, const Equation& q, const Call& c,
                      EquationArgs& A, InterpretedCall& k, std::string& ERRMES) {
  const auto v = static_cast<size_t>(c.v);
  const auto e = static_cast<size_t>(q.e);
  if (A.VARSTA.size() < v || A.VCNM.size() < v || A.VARSIZ.size() < v || A.COLOFS.size() < v ||
      A.EQSIZ.size() < e || A.ROWOFS.size() < e) {
    internal_error(driver, "E-Variable or equation tables too short", ERRMES);
    return false;
  }
  k.VARNAM = A.VCNM[v - 1];
  k.VARNO = c.v;
  k.VCSZ = A.VARSIZ[v - 1];
  k.EQSZ = A.EQSIZ[e - 1];
  k.VARSTA = A.VARSTA[v - 1];
  k.ROWOFS = A.ROWOFS[e - 1];
  k.COLOFS = A.COLOFS[v - 1];
  for (size_t i = 0; i < 7; ++i) {
    const int32_t s = c.sets[i];
    k.CFEXT[i] = s > 0 ? A.SSZ(s) : 1;
  }
  // The sets of the variable's and the coefficient's arguments, for the
  // check of the description (a variable without storage, or with an
  // argument of fixed extent, is not known by its sets here).
  const Shape& shape = variable_shape(c.v);
  if (shape.form != Form::none) {
    k.NVARG = shape.rank;
    for (int j = 0; j < shape.rank; ++j) {
      if (shape.dim[j] <= 0) k.NVARG = -1;
      k.VARSET[static_cast<size_t>(j)] = shape.dim[j];
    }
  }
  if (c.coefficient > 0) {
    k.NCARG = 0;
    for (size_t i = 0; i < 7 && c.sets[i] > 0; ++i) k.CFSET[static_cast<size_t>(k.NCARG++)] = c.sets[i];
  }
  // A real scalar coefficient is passed as its single value.
  if (c.coefficient <= 0)
    k.COEF = &A.PHARR1;
  else if (coefficient_shape(c.coefficient).form == Form::scalar)
    k.COEF = &NOVEK.CS[static_cast<size_t>(c.coefficient)];
  else
    k.COEF = NOVEK.C[static_cast<size_t>(c.coefficient)].data();
  return true;
}

}  // namespace

void run_group(std::string_view driver, std::span<const Equation> equations, EquationArgs& A,
               std::string& ERRMES) {
  for (const Equation& q : equations) {
    if (A.DOEQ != 0 && A.ECHO1 != 0) {
      WQTO1("\\n Equation '%t'", q.name, 0, ERRMES);
      if (ERRMES.starts_with('E')) {
        PERET(driver);
        return;
      }
    }
    for (const Call& c : q.calls) {
      if (c.routine != nullptr) {
        c.routine(A, ERRMES);
      } else {
        InterpretedCall k;
        if (!interpreted_call(driver, q, c, A, k, ERRMES)) return;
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
