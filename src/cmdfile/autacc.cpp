// Automatic-accuracy compatibility and the sparse-store start sizes.
#include "cmdfile/autacc.h"

#include <cstdlib>

#include "cmdfile/access.h"
#include "runctl/runctl.h"

namespace novek {

// Refuses run settings that cannot go together and works out the first sizes of the sparse store.
// Each routine writes its explanation first and sets the "E-" text in ERRMES last, so a failure to
// write is passed up in its place. The start sizes begin at 1 and change only through Command-file
// statements, which are marked taken as they are read; what then remains under the same leading
// words is refused.
void KMCAA(int32_t NEWTON, int32_t LMC, int32_t ECS, int32_t SCS, int32_t UCS, int32_t /*USOEBC*/,
           int32_t /*UNUSED*/, int32_t DOUD, char SSL, char SUP, std::string& ERRMES) {
  const char* piece = nullptr;
  const char* str = nullptr;
  const char* fail = nullptr;
  if (NEWTON != 0) {
    piece = "\\n \\%\\% Automatic accuracy cannot be used with %s";
    str = "Newton's method.";
    fail = "E-Aut acc and Newton incompatible";
  } else if (LMC != 0 || ECS != 0 || SCS != 0 || UCS != 0) {
    piece = "\\n \\%\\% Automatic accuracy cannot be used with \\n%s";
    str = " low memory options LMC,ECS,SCS,UCS.";
    fail = "E-Aut acc and low memory options incompatible";
  } else if (DOUD == 0) {
    piece = "\\n \\%\\% Automatic accuracy cannot be used when %s";
    str = "not doing final updates.";
    fail = "E-Aut acc and NUD incompatible";
  } else if (SSL != 'n' || SUP != 'n') {
    piece = "\\n \\%\\% Automatic accuracy cannot be used when %s";
    str = "SUP or SSL are selected.";
    fail = "E-Aut acc and SUP,SSL incompatible";
  } else {
    return;
  }
  WQTO1(piece, str, 0, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMCAA");
    return;
  }
  ERRMES = fail;
  PERETM("KMCAA", ERRMES);
}

void KMSNZ(int32_t SIZING, int32_t& MMNZ_START, int32_t& MMNZ1_START, Wqcm& CM, std::string& ERRMES) {
  MMNZ_START = 1;
  MMNZ1_START = 1;
  int32_t cmf = 0;
  WQCMDF(cmf, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMSNZ");
    return;
  }
  if (cmf == 0) return;
  std::string text = blanks(80);
  float rval = 0.0f;
  int32_t found1 = 0, found = 0, value = 0;
  CMPSC("start with MMNZ1 =", 'i', 5, found1, text, value, rval, CM, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMSNZ");
    return;
  }
  // The statement is taken and checked even with SIZING 0, but its value is then left unused and
  // the start size stays 1.
  if (found1 != 0 && SIZING != 0) MMNZ1_START = value;
  CMPSC("start with MMNZ =", 'i', 5, found, text, value, rval, CM, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMSNZ");
    return;
  }
  // MMNZ1 may not start below MMNZ: with MMNZ = 500 and MMNZ1 = 200 both start at 500, while MMNZ1
  // = 800 stays 800. The raise needs MMNZ1's own statement to have been read already.
  if (found != 0 && SIZING != 0) {
    MMNZ_START = value;
    if (MMNZ1_START < value) MMNZ1_START = value;
  }
  if (found != 0 || found1 != 0) {
    WQTO2("\\n (Starting with MMNZ=%i,", " MMNZ1=%i.)", " ", " ", MMNZ_START, MMNZ1_START, ERRMES);
    if (is_error(ERRMES)) {
      PERET("KMSNZ");
      return;
    }
  }
  int32_t k = 0;
  // The two accepted statements have been taken by CMPSC, so a match here is a "start with"
  // statement of some other form.
  CMGNCK("start with", k, CM, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMSNZ");
    return;
  }
  if (k == 0) return;
  // CMGNCK has just made the start negative, hence the absolute value; adding 1 puts the mark
  // under the second character.
  CMSEP("sm", k, std::llabs(static_cast<long long>(CM.CMST(k))) + 1, CM, ERRMES);
  if (!is_error(ERRMES)) WQTO("\\n Unexpected statement.", ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMSNZ");
    return;
  }
  ERRMES = "E-Unexpected \"start with\" statement";
  PERETM("KMSNZ", ERRMES);
}

void KMTZZ1(std::string_view KIND, int32_t MMNZ1, int32_t MMNZ, int32_t WHERE, std::string& ERRMES) {
  if (MMNZ1 >= MMNZ) return;
  (void)KIND;
  WQTO2(WHERE != 0 ? "\\n The parameter MMNZ1 declared in subroutine 'SSEQB' must"
                   : "\\n The parameter MMNZ1 declared in the main program must",
        "\\n   be at least as large as the value of MMNZ declared there.", " ", " ", 0, 0, ERRMES);
  if (!is_error(ERRMES))
    WQTO2("\\n Indeed, as a rough rule of thumb, we suggest making MMNZ1", "\\n  about 20 per cent larger than MMNZ.\\n%s",
          " You should edit this KELVO generated program to ensure", " ", 0, 0, ERRMES);
  if (!is_error(ERRMES))
    WQTO1("  this and then recompile and relink the program before%s", " running it again.", 0, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMTZZ1");
    return;
  }
  ERRMES = "E-MMNZ1 less than MMNZ";
  PERETM("KMTZZ1", ERRMES);
}

}  // namespace novek
