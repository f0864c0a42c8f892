/*
 * Reports failed requests and releases of arrays through ERRMES, with the routine's name, and
 * turns action texts into Action values.
 */
#include "modules/report.h"

#include <string>

#include "host/memory.h"
#include "modules/alloc.h"

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

void report_alloc_failure(int32_t status, std::string_view routine, std::string& ERRMES) {
  // Only a lack of memory is named to the host, before WQAERR is called.
  if (status == kAllocNoMemory) host::name_refusal("the arrays of " + std::string(trim_right(routine)));
  WQAERR(status, ERRMES);
  PERETM(routine, ERRMES);
}

void report_free_failure(int32_t status, std::string_view routine, std::string& ERRMES) {
  WQDERR(status, ERRMES);
  PERETM(routine, ERRMES);
}


// With "pde" accepted, "d" followed by blanks gives Action::d, while "pd", an empty text or "?"
// gives Action::other.
Action action_of(std::string_view ACTION, std::string_view accepted) {
  std::string_view a = trim_right(ACTION);
  if (a.size() != 1 || accepted.find(a[0]) == std::string_view::npos) return Action::other;
  switch (a[0]) {
    case 'p': return Action::p;
    case 'd': return Action::d;
    case '?': return Action::question;
    case 'e': return Action::e;
    default: return Action::other;
  }
}

}  // namespace novek
