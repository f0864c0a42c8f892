// The opener of a new Equations file.

#include "modeltables/eqfileopen.h"

#include "files/openers.h"
#include "files/units.h"
#include "runctl/answers.h"
#include "runctl/errors.h"
#include "runctl/messages.h"

namespace novek {

namespace {
bool err(const std::string& e) { return !e.empty() && e[0] == 'E'; }
}  // namespace

// The steps run in a fixed order, and the first error text starting with E ends the call, leaving
// the later answers unasked.
void KLOPEQ(int32_t UNIT, const std::string& SUGGEST, std::string& FILNAM, int32_t& NLF, std::string& MODEL,
            int32_t& VERSION, std::string& IDENT, std::string& ERRMES) {
  const char* N = "KLOPEQ";
  ERRMES.clear();
  WQTO1("\\n  THE EQUATIONS FILE TO BE CREATED\\n%s", "  --------------------------------", 0, ERRMES);
  if (err(ERRMES)) return PERET(N);
  int32_t opened = 0;
  OPAPPS(UNIT, "new", "unformatted", SUGGEST, FILNAM, opened, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // The opener can return without an error and still without an open file, so this case gets its
  // own error text.
  if (opened == 0) {
    ERRMES = "E-UNABLE TO OPEN THE NEW EQUATIONS FILE";
    return PERETM(N, ERRMES);
  }
  // Measured only now, because the opener fills in FILNAM.
  NLF = NLFNAM(FILNAM, static_cast<int32_t>(FILNAM.size()), ERRMES);
  if (err(ERRMES)) return PERET(N);
  WQTO("\\n Type in the name of the model.", ERRMES);
  // A failed prompt skips the read, and the next test catches a failure of either.
  if (!err(ERRMES)) WQINCS(MODEL, ERRMES);
  if (err(ERRMES)) return PERET(N);
  WQTO("\\n Type in the VERSION number for the model.", ERRMES);
  if (!err(ERRMES)) WQINNT(VERSION, ERRMES);
  // Shows the number as it was read.
  if (!err(ERRMES)) WQTO1(" Version is %i.", " ", VERSION, ERRMES);
  if (err(ERRMES)) return PERET(N);
  WQTO("\\n Type in the MODEL IDENTIFIER for this version of the model.", ERRMES);
  if (!err(ERRMES)) WQINCS(IDENT, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

}  // namespace novek
