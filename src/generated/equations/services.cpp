// The linear system's services as the equation phase calls them.
#include "generated/equations/frame.h"
#include "linsys/arith.h"
#include "linsys/assembly.h"
#include "linsys/interp.h"

namespace novek::eq {

namespace {

void hand_over_row(EquationArgs& A, int32_t e, int32_t v, int32_t ROWNO, int32_t& NENT,
                   int32_t& LHSCNT, int32_t& RHSCNT, std::string& ERRMES) {
  // Equation e and variable v count from 1 while the offset tables count from 0, so e = 1 reads
  // ROWOFS[0]; a zero for either would wrap to a huge index.
  KMANZ2(A.MCO, NENT, ROWNO, A.ENT.data(), A.ICN.data(), A.ROWOFS[static_cast<size_t>(e - 1)],
         A.COLOFS[static_cast<size_t>(v - 1)], LHSCNT, RHSCNT, A.T, ERRMES);
}

// Builds a fresh context from A on each call, so no setting carries over from an earlier
// submatrix.
void interpreted_submatrix(EquationArgs& A, const InterpretedCall& call, std::string& ERRMES) {
  InterpretedContext c;
  c.KIND = "km";
  c.DOEQ = A.DOEQ;
  c.AXSUN = A.AXSUN;
  take_run_sets(c, A.MMNST, A.SSZ.data());
  c.STEPCN = A.KSTEP;
  c.ECHO1 = A.ECHO1;
  c.target = &A.T;
  KMCSM2(c, call, ERRMES);
}

}  // namespace

Services linear_system_services() {
  // The braces value-initialise s, so a plain pointer member left unassigned below is not
  // indeterminate.
  Services s{};
  s.hand_over = hand_over_row;
  s.count_raw = KLECNZ;
  s.count_closure = KMENZ2;
  s.arith_error = KMIER;
  s.interpreted = interpreted_submatrix;
  return s;
}

}  // namespace novek::eq
