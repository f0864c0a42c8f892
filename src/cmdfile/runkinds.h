// What a run carries out: the action switches settled from the program's
// capabilities, the extra statements and the do-no options; the list of
// the actions; and the resets of the file-flag block, the warning counters
// and the element-source letters at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "cmdfile/options.h"
#include "modules/stores.h"

namespace novek {

// The file-flag block: an opened switch for each Auxiliary, result and work
// file and a complete switch for each result file.
struct FileFlagBlock {
  int32_t axs_opened = 0, axt_opened = 0, bcv_opened = 0, cwk_opened = 0, display_opened = 0, dwk_opened = 0,
          equations_opened = 0, ewk_opened = 0, iwk_opened = 0, solution_opened = 0, xac_opened = 0,
          smd_opened = 0, setup_opened = 0, swk_opened = 0, uwk_opened = 0, lu_read_opened = 0,
          lu_new_opened = 0;
  int32_t bcv_complete = 0, equations_complete = 0, solution_complete = 0, xac_complete = 0, smd_complete = 0,
          setup_complete = 0;
  int32_t display_was_opened = 0;
  int32_t pwk_opened = 0, extra_work_opened = 0, subtotals_work_opened = 0, pn_work_opened = 0,
          en_work_opened = 0;
};
FileFlagBlock& file_flags();

// Warning counts and limits of the range tests (initial, updated,
// extrapolated values) and of failed assertions.
struct WarningCounters {
  int32_t range_count[3] = {0, 0, 0};
  int32_t range_limit[3] = {5, 5, 5};
  int32_t assertion_count = 0;
  int32_t assertion_limit = 5;
};
WarningCounters& warning_counters();

// The run's action switches (1 on) and the counts they come from.
struct RunActions {
  int32_t DOEQ = 0;               // linearised equations computed
  int32_t display = 0;            // DISPLAYs carried out
  int32_t DOWR = 0;               // WRITEs and TRANSFERs carried out
  int32_t DOSIM = 0;              // multi-step simulation
  int32_t update_capability = 0;  // data updated between steps
  int32_t assertions = 0;         // assertions checked
  int32_t DOUD = 0;               // final updates carried out
  int32_t echo_all = 0;           // echo all activity
  int32_t display_statements = 0, display_statements_read = 0, display_actions = 0;
  int32_t NUMWR = 0, NUMWR_read = 0, write_actions = 0;
  int32_t assertion_statements = 0, assertion_statements_read = 0, assertion_actions = 0;
  int32_t NUMTR = 0;
};

// Settles the action switches from the capabilities, the extra statements
// and the do-no options (NEQ, NDS, NWR, NSM, NUD, NAS, EAA); may set the
// new-Equations-file flag. Cannot fail.
void KMPOP(RunActions& A, OptionFlags& O);

// Lists on UNIT (0: terminal and LOG file) what the run can carry out; with
// nothing to do and STOP set, fails with "E-No actions to carry out".
void KLCDPD(int32_t UNIT, int32_t NEQCNT, int32_t NEQBEF, int32_t NEQSYS, int32_t NDSACT, int32_t NWRACT,
            int32_t NASACT, int32_t NUMTR, int32_t EQFCAP, int32_t DOSIM, int32_t STOP, std::string& ERRMES);

// Every element-source letter "u" of sets 1 to NUMST becomes "k", and so
// does "f" (names listed in the model, already in the element store).
void KMMELS(int32_t MMNST, int32_t NUMST, Store<char>& STELST, std::string& ERRMES);

// Clears the file-flag block.
void KMIPFL();

// Resets the warning counts to 0 and their limits to 5.
void KMIRWA();

}  // namespace novek
