// The shared frame of the allocation routines: action letters and the reports
// of failed requests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runctl/errors.h"

namespace novek {

// A failed allocation request: WQAERR with the status, then the first trace
// line of the routine.
void report_alloc_failure(int32_t status, std::string_view routine, std::string& ERRMES);
// A failed release: WQDERR with the status, then the first trace line.
void report_free_failure(int32_t status, std::string_view routine, std::string& ERRMES);

// Action letters of the allocation routines: "p" allocate, "d" free and
// allocate again, "?" keep when large enough, "e" enlarge with a margin.
// Compared exactly, trailing blanks ignored.
enum class Action { p, d, question, e, other };
Action action_of(std::string_view ACTION, std::string_view accepted);

// The opening steps of a routine with an action letter. `big_enough` tells
// whether the store is allocated with at least the requested entries (used
// by "?"); `allocated` whether it is allocated at all; `release` frees every
// array of the store and returns its status. Returns true when the routine
// goes on to set its capacities and allocate; false when it is done (an
// error is then in ERRMES, or "?" kept the store).
template <class Release>
bool open_action(std::string_view ACTION, std::string_view accepted, std::string_view routine,
                 bool allocated, bool big_enough, Release release, std::string& ERRMES) {
  switch (action_of(ACTION, accepted)) {
    case Action::d: {
      int32_t st = release();
      if (st != 0) {
        report_free_failure(st, routine, ERRMES);
        return false;
      }
      return true;
    }
    case Action::question:
      if (allocated && big_enough) return false;
      if (allocated) {
        int32_t st = release();
        if (st != 0) {
          report_free_failure(st, routine, ERRMES);
          return false;
        }
      }
      return true;
    case Action::p:
      return true;
    default:
      internal_error(routine, "E-Unexpected ACTION", ERRMES);
      return false;
  }
}

// The closing step: reports a failed request.
inline bool close_request(int32_t status, std::string_view routine, std::string& ERRMES) {
  if (status == 0) return true;
  report_alloc_failure(status, routine, ERRMES);
  return false;
}

}  // namespace novek
