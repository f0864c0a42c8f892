// The non-inline steps of the backsolve frame and the group runner.
#include "generated/backsolve_update/frame.h"

#include "generated/quoted.h"
#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"

namespace novek::bs {

using gen::quoted;

void backsolve(const Backsolve& B, std::string& ERRMES) {
  const std::string where = quoted(" using equation ", B.equation);
  WQAPRW(quoted(" before calculating backsolve for variable ", B.variable), where, ERRMES);
  if (ERRMES.starts_with('E')) {
    PERET(B.routine);
    return;
  }
  B.loops();
  WQAPRW(quoted(" while calculating backsolve for variable ", B.variable), where, ERRMES);
  if (ERRMES.starts_with('E')) PERET(B.routine);
}

void run_group(const BacksolveGroup& G, const BacksolveArgs& A, std::string& ERRMES) {
  // The two integers of every echo line are the driver's own zero words.
  constexpr int32_t kZero1 = 0, kZero2 = 0;
  for (const Backsolve& B : G.members) {
    if (A.ECHO1 != 0) {
      WQTO2(" Backsolving for variable '%t'", " using equation '%t'", B.variable, B.equation, kZero1,
            kZero2, ERRMES);
      if (ERRMES.starts_with('E')) {
        PERET(G.driver);
        return;
      }
    }
    backsolve(B, ERRMES);
    if (ERRMES.starts_with('E')) {
      PERET(G.driver);
      return;
    }
  }
}

}  // namespace novek::bs
