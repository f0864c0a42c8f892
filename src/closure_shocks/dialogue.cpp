#include "closure_shocks/dialogue.h"

#include "closure_shocks/support.h"

namespace novek {

void CHSS(ChooseArgs& /*A*/, std::string& ERRMES) {
  cs::raise_internal("CHSS", "E-Terminal choice of components not available", ERRMES);
}

void ENMOD(ModifyArgs& /*A*/, std::string& ERRMES) {
  cs::raise_internal("ENMOD", "E-Closure modification dialogue not available", ERRMES);
}

}  // namespace novek
