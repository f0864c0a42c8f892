/*
 * Reads the floating-point exception flags and, when overflow, division by zero or an invalid
 * operation is set, reports the component being worked on, by name if the naming tables cover its
 * variable and by number otherwise.
 */
#include "multistep/solvec.h"

#include <cfenv>

#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

bool fp_problem_pending() { return std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) != 0; }

void clear_fp_flags() { std::feclearexcept(FE_ALL_EXCEPT); }

void component_problem(const NamingTables& NT, int32_t v, int64_t j, const std::string& MESS1,
                       const std::string& MESS2, int32_t& PROBLEM, std::string& ERRMES) {
  if (!fp_problem_pending()) return;
  if (v >= 1 && v <= NT.NVC && static_cast<size_t>(v) <= NT.VCNAME.size()) {
    WQAPSC(v, j, MESS1, MESS2, NT.NVC, NT.VCNAME, NT.VCNARG, NT.VCARGS, NT.STTP, NT.STSIZE, NT.STEL, 1, PROBLEM,
           ERRMES);
    return;
  }
  // Without naming tables for the variable: the same report with numbers.
  int32_t found = 0;
  std::string text = blanks(80);
  WQAPRB(1, found, text, ERRMES);
  // When WQAPRB finds nothing, PROBLEM keeps its value; it is set to 1 and not reset here, so it
  // accumulates over calls.
  if (!found) return;
  PROBLEM = 1;
  WQTO1(" \\n \\%\\% Arithmetic problem: %t", text, 0, ERRMES);
  if (is_error(ERRMES)) return;
  const std::string label = "component " + std::to_string(j) + " of variable number " + std::to_string(v);
  WQTO2(MESS1, MESS2, label, " ", 0, 0, ERRMES);
}

}  // namespace novek
