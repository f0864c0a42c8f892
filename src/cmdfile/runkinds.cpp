// Run action kinds and the start-up resets.
#include "cmdfile/runkinds.h"

#include <algorithm>

#include "runctl/runctl.h"

namespace novek {

// Holds the program-wide file flags and warning counters as function-local statics, so callers
// share one instance of each and the resets overwrite it in place. KMPOP turns capabilities,
// statement counts and do-no options into switches, working in the caller's RunActions. KLCDPD
// takes its counts as arguments instead, prints one line per possible action and can end the run
// when there is none. KMMELS stands apart and relabels set letters in the store it is given.
FileFlagBlock& file_flags() {
  static FileFlagBlock block;
  return block;
}

WarningCounters& warning_counters() {
  static WarningCounters counters;
  return counters;
}

void KMIPFL() { file_flags() = FileFlagBlock{}; }

void KMIRWA() { warning_counters() = WarningCounters{}; }

void KMMELS(int32_t MMNST, int32_t NUMST, Store<char>& STELST, std::string& /*ERRMES*/) {
  // The smallest of the three bounds limits the loop, so a NUMST above the store's extent is cut
  // to it, and a count of 0 or less changes nothing.
  const int64_t n = std::min<int64_t>(NUMST, std::min<int64_t>(MMNST, STELST.extent()));
  for (int64_t k = 1; k <= n; ++k)
    // A set whose names are listed in the model has them in the element
    // store by now (start-up reads them first), so it is labelled by its
    // names like every other set with known elements.
    if (STELST(k) == 'u' || STELST(k) == 'f') STELST(k) = 'k';
}

void KMPOP(RunActions& A, OptionFlags& O) {
  if (O.NDS == 0) {
    // Adds only the statements not yet read: 2 actions with 5 statements, 3 of them read, give 4.
    // The total accumulates, so a second call would add the difference again.
    A.display_actions += A.display_statements - A.display_statements_read;
    A.display = A.display_actions > 0 ? 1 : 0;
  } else {
    A.display_actions = 0;
    A.display = 0;
  }
  if (O.NWR == 0) {
    A.write_actions += A.NUMWR - A.NUMWR_read;
    A.DOWR = (A.write_actions >= 1 || A.NUMTR >= 1) ? 1 : 0;
  } else {
    A.write_actions = 0;
    A.DOWR = 0;
  }
  if (O.NAS == 0) {
    A.assertion_actions += A.assertion_statements - A.assertion_statements_read;
    A.assertions = A.assertion_actions > 0 ? 1 : 0;
  } else {
    A.assertion_actions = 0;
    A.assertions = 0;
  }
  // DOEQ must be settled first, because DOSIM and update_capability test its new value, and DOUD
  // then tests the new update_capability.
  A.DOEQ = (A.DOEQ != 0 && O.NEQ == 0) ? 1 : 0;
  A.DOSIM = (A.DOSIM != 0 && A.DOEQ != 0 && O.NSM == 0) ? 1 : 0;
  A.update_capability = (A.update_capability != 0 && A.DOEQ != 0 && O.NSM == 0) ? 1 : 0;
  A.DOUD = (O.NUD == 0 && A.update_capability != 0) ? 1 : 0;
  // Without a simulation, echoing is on unless EAA is 'n'; with one, it is off unless EAA is 'y'.
  if (A.DOSIM == 0)
    A.echo_all = O.EAA != 'n' ? 1 : 0;
  else
    A.echo_all = O.EAA == 'y' ? 1 : 0;
  if (A.DOSIM == 0 && A.DOEQ == 1) O.new_equations_file = 1;
}

void KLCDPD(int32_t UNIT, int32_t NEQCNT, int32_t NEQBEF, int32_t NEQSYS, int32_t NDSACT, int32_t NWRACT,
            int32_t NASACT, int32_t NUMTR, int32_t EQFCAP, int32_t DOSIM, int32_t STOP, std::string& ERRMES) {
  bool any = false;
  auto line = [&](const std::string& text) {
    any = true;
    WQTOG('u', UNIT, "%t", "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) PERET("KLCDPD");
    return !is_error(ERRMES);
  };
  auto count_line = [&](const char* before, int32_t n, const char* after) {
    std::string digits = blanks(12);
    int32_t len = 0;
    WQPITC(n, digits, len, ERRMES);
    if (is_error(ERRMES)) {
      PERET("KLCDPD");
      return false;
    }
    return line(std::string(before) + digits.substr(0, static_cast<std::size_t>(len)) + after);
  };
  if (NEQCNT >= 1) {
    if (EQFCAP == 0) {
      WQPGER(0);
      ERRMES = "E-SKPSMD problem";
      PERETM("KLCDPD", ERRMES);
      return;
    }
    if (!line(NEQBEF == NEQSYS ? "     o can create the Equations file"
                               : "     o can create the Equations file (for the condensed system)"))
      return;
  }
  if (NDSACT >= 1 && !count_line("     o can produce ", NDSACT, " DISPLAYs")) return;
  if (NWRACT >= 1 && !count_line("     o can carry out ", NWRACT, " WRITEs")) return;
  if (NASACT >= 1 && !count_line("     o can check ", NASACT, " ASSERTIONs")) return;
  if (NUMTR >= 1 && !count_line("     o can carry out ", NUMTR, " TRANSFERs")) return;
  if (DOSIM != 0 && !line("     o can carry out multi-step simulations")) return;
  // Any line printed above means there is something to do, so STOP matters only when the list is
  // empty.
  if (any) return;
  if (!line("     o can carry out no actions (as yet)")) return;
  if (STOP != 1) return;
  WQTO("\\n \\%\\% Stopping because are no actions to carry out.", ERRMES);
  if (is_error(ERRMES)) {
    PERET("KLCDPD");
    return;
  }
  ERRMES = "E-No actions to carry out";
  PERETM("KLCDPD", ERRMES);
}

}  // namespace novek
