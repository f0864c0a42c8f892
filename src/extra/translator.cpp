/*
 * Gives the ERRMES routines one shared body, not_here, to which each passes its own name for the
 * report and the trace; KLCVMS has no ERRMES to hand back and ends the run instead.
 */
#include "extra/translator.h"

#include <string_view>

#include "modules/workarrays.h"
#include "runctl/errors.h"


namespace novek {

namespace {

// Returns normally with the failure in ERRMES, so the caller must test it.
void not_here(std::string_view NAME, std::string& ERRMES) {
  WQNCAL(NAME, ERRMES);
  PERET(NAME);
}

}  // namespace

void KLSGNL(std::string& ERRMES) { not_here("KLSGNL", ERRMES); }
void KLSESC(std::string& ERRMES) { not_here("KLSESC", ERRMES); }
void KLSGSC(std::string& ERRMES) { not_here("KLSGSC", ERRMES); }
void KLSSE(std::string& ERRMES) { not_here("KLSSE", ERRMES); }
void KLSME(std::string& ERRMES) { not_here("KLSME", ERRMES); }
void KLSAOR(std::string& ERRMES) { not_here("KLSAOR", ERRMES); }
void KLSCVI(std::string& ERRMES) { not_here("KLSCVI", ERRMES); }
void KLTMO(std::string& ERRMES) { not_here("KLTMO", ERRMES); }
void KLTTK9(std::string& ERRMES) { not_here("KLTTK9", ERRMES); }
void KLCDFA(std::string& ERRMES) { not_here("KLCDFA", ERRMES); }
void KLCDSC(std::string& ERRMES) { not_here("KLCDSC", ERRMES); }
void KLSEL(std::string& ERRMES) { not_here("KLSEL", ERRMES); }
void KLSGNT(std::string& ERRMES) { not_here("KLSGNT", ERRMES); }
void KLSSNM(std::string& ERRMES) { not_here("KLSSNM", ERRMES); }
void KLINCP(std::string& ERRMES) { not_here("KLINCP", ERRMES); }

}  // namespace novek

namespace novek {

int KLCVMS() {
  // A local message of 70 blanks carries the report to WQSTOP; no return statement follows because
  // control does not come back.
  std::string e(70, ' ');
  WQNCAL("KLCVMS", e);
  WQSTOP(e);
}

}  // namespace novek
