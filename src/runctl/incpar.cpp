#include "runctl/incpar.h"

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

void INCPAR(int64_t NEED, int64_t CURRENT, std::string_view PNAME, std::string& ERRMES) {
  if (CURRENT >= NEED) return;
  // The values are written as digit strings, so that 64-bit sizes print as
  // exactly as 32-bit ones.
  WQTOG('t', 0, "\\n (Parameter problem with '%t'.)", "\\n (Current value is %t but should be at least %t.)\\n", "\\x",
        PNAME, std::to_string(CURRENT), std::to_string(NEED), 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) {
    PERET("INCPAR");
    return;
  }
  ERRMES = "E-Parameter value problem";
  WQPGER(0);
  PERETM("INCPAR", ERRMES);
}

}  // namespace novek
