// The registrations of start-up.
#include "driver/services.h"

#include <span>

#include "host/staging.h"
#include "linsys/lufile.h"
#include "modules/stores.h"
#include "multistep/shocks.h"
#include "runctl/messages.h"

namespace novek::driver {

// The multi-step routines work on a store: the shock values move into one
// and back without a copy.
void partition_shocks(ShockPartitionArgs& A, std::string& E) {
  static const std::vector<int32_t> no_debug(100, 0);
  const std::vector<int32_t>& dbg = A.DEBUG ? *A.DEBUG : no_debug;
  Store<float> s;
  s.v.swap(*A.SHOCK);
  s.on = true;
  KMPSHK(A.UNIT, A.STEP, A.STEPCT, A.NSTEP, A.KSUBIN, A.NSUBIN, A.NVAR, *A.SHPTR, *A.VARTYP, A.MMSHK, A.TSHOCK, s,
         A.NPASS, std::span<const int32_t>(A.MSTSL, 3), A.PASS, A.METHOD, *A.VARNAM, A.AUTACC, A.SUBS, A.SUBL,
         static_cast<int32_t>(dbg.size()), dbg, E);
  A.SHOCK->swap(s.v);
}

void newton_shock(const std::string& ACTION, int32_t NVAR, const std::vector<std::string>& VARNAM,
                  const std::vector<int32_t>& SHPTR, int32_t TSHOCK, std::vector<float>& SHOCK, std::string& E) {
  Store<float> s;
  s.v.swap(SHOCK);
  s.on = true;
  KMNWSH(ACTION, NVAR, VARNAM, SHPTR, static_cast<int32_t>(s.v.size()), TSHOCK, s, E);
  SHOCK.swap(s.v);
}

// A line of information given as one sentence: one text for the
// formatter, which cuts a text longer than a line at blanks only, so that
// each bracket and colon stays next to the words it goes with, wherever
// the lines fall. The names in it are shown as the terminal shows names.
namespace {
void say_sentence(const std::string& sentence) {
  std::string scratch;
  WQTO1("\\n%t", sentence, 0, scratch);
}
}  // namespace

// What a commit says about the lock of the commits in a folder: that it
// waits for another run's commit there, or that it cannot take its turn
// with the others there (and why).
void commit_lock_notice(host::CommitLockNote note, const std::string& folder_in, const std::string& reason) {
  std::string folder = folder_in;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string scratch;
  switch (note) {
    case host::CommitLockNote::waiting:
      WQTO1("\\n (Waiting: another run of this program is giving its outputs their final names in the folder"
            " \\b'%t'\\b.)",
            folder, 0, scratch);
      break;
    case host::CommitLockNote::not_taken:
      say_sentence(" (%%Information. This run cannot take the lock of the commits in the folder '" +
                   shown_text(folder) + "' (" + shown_text(reason) +
                   "): its commit there does not take turns with those of other runs.)");
      break;
    case host::CommitLockNote::read_only:
      say_sentence(std::string(" (%%Information. This user may only read the file '") + host::kCommitLockName +
                   "' in the folder '" + shown_text(folder) +
                   "': its commit there takes turns with the runs that may write it, not with other runs that may"
                   " only read it.)");
      break;
  }
}

void register_services() {
  register_linsys_services();
  host::set_commit_lock_notice(commit_lock_notice);
  register_step_hooks(StepHooks{partition_shocks, newton_shock});
}

}  // namespace novek::driver
