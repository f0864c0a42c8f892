// The linear system's services as the equation phase calls them.
#include "generated/equations/frame.h"
#include "linsys/arith.h"
#include "runctl/errors.h"

namespace novek::eq {

namespace {

// Stand-ins for the services that the linear system does not offer yet:
// the phase stops with an internal error instead of losing entries.
void not_bound(std::string& ERRMES) {
  internal_error("KMANZ2", "E-Submatrix hand-over not available", ERRMES);
}
void hand_over_missing(EquationArgs&, int32_t, int32_t, int32_t, int32_t&, int32_t&, int32_t&,
                       std::string& ERRMES) {
  not_bound(ERRMES);
}
void count_raw_missing(int32_t, std::string& ERRMES) { not_bound(ERRMES); }
void count_closure_missing(int32_t, int32_t, std::string& ERRMES) { not_bound(ERRMES); }
void interpreted_missing(EquationArgs&, const InterpretedCall&, std::string& ERRMES) {
  internal_error("KMCSM2", "E-Interpreted submatrices not available", ERRMES);
}

}  // namespace

Services linear_system_services() {
  Services s{};
  s.hand_over = hand_over_missing;
  s.count_raw = count_raw_missing;
  s.count_closure = count_closure_missing;
  s.arith_error = KMIER;
  s.interpreted = interpreted_missing;
  return s;
}

}  // namespace novek::eq
