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
bool interpreted_call(std::string_view driver, const Equation& q, const Call& c, const CallTables& A,
                      InterpretedCall& k, std::string& ERRMES) {
  // Variable and equation numbers count from 1, so entry n sits at index n - 1 and a table needs
  // at least n entries: for v = 82 a size of 82 passes and 81 is refused. The check must come
  // before the first read below, since operator[] does not test its index.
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
  // Unused argument places get extent 1, so they leave a product of the extents unchanged: I(8,
  // 81, 2, 1) gives SSZ(2), SSZ(1), 1, 1, 1, 1, 1.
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
      // One dimension without a set number makes the whole count -1. The loop runs on but never
      // sets NVARG back, so the -1 stands whatever dimensions follow.
      if (shape.dim[j] <= 0) k.NVARG = -1;
      k.VARSET[static_cast<size_t>(j)] = shape.dim[j];
    }
  }
  if (c.coefficient > 0) {
    k.NCARG = 0;
    // The first 0 ends the argument list, so sets 2, 1, 0 give NCARG = 2 and CFSET starting 2, 1.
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

std::span<const Driver> equation_drivers() {
  // check_descriptions walks this table to read the descriptions in sequence, so its order has to
  // match the order in which the run calls the drivers.
  static constexpr Driver kDrivers[] = {
      {"M00012", group_M00012, M00012}, {"M00013", group_M00013, M00013}, {"M00014", group_M00014, M00014},
      {"M00015", group_M00015, M00015}, {"M00016", group_M00016, M00016}, {"M00017", group_M00017, M00017},
      {"M00018", group_M00018, M00018}, {"M00019", group_M00019, M00019}, {"M00020", group_M00020, M00020},
      {"M00021", group_M00021, M00021}, {"M00022", group_M00022, M00022}, {"M00023", group_M00023, M00023},
      {"M00024", group_M00024, M00024}, {"M00025", group_M00025, M00025}, {"M00026", group_M00026, M00026},
      {"M00027", group_M00027, M00027}, {"M00028", group_M00028, M00028}, {"M00029", group_M00029, M00029},
      {"M00030", group_M00030, M00030}, {"M00031", group_M00031, M00031}, {"M00032", group_M00032, M00032},
      {"M00033", group_M00033, M00033}, {"M00034", group_M00034, M00034}, {"M00035", group_M00035, M00035}};
  return kDrivers;
}

void check_descriptions(const CallTables& T, const InterpretedContext& C, std::string& ERRMES) {
  for (const Driver& d : equation_drivers())
    for (const Equation& q : d.table())
      for (const Call& c : q.calls) {
        // A generated routine has no description to check, so skipping it leaves the reading
        // position where the next interpreted call expects it.
        if (c.routine != nullptr) continue;
        InterpretedCall k;
        if (!interpreted_call(d.name, q, c, T, k, ERRMES)) return;
        check_interpreted(C, k, ERRMES);
        if (ERRMES.starts_with('E')) {
          PERET(d.name);
          return;
        }
      }
}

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
        // A fresh k for each call keeps argument counts and sets of the previous submatrix from
        // carrying over.
        InterpretedCall k;
        // The members are references, so nothing is copied, and a COEF set to the placeholder
        // points at the PHARR1 that A gives, not at storage that ends with t.
        const CallTables t{A.VARSTA, A.VCNM, A.VARSIZ, A.EQSIZ, A.ROWOFS, A.COLOFS, A.SSZ, A.PHARR1};
        if (!interpreted_call(driver, q, c, t, k, ERRMES)) return;
        services().interpreted(A, k, ERRMES);
      }
      // Both kinds of call report through ERRMES; only a text starting with E stops the group, and
      // the remaining calls and equations are then not made.
      if (ERRMES.starts_with('E')) {
        PERET(driver);
        return;
      }
    }
  }
}

}  // namespace novek::eq
