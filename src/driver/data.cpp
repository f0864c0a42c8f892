// The data phase of a step, the closure block and the extra-statement
// loop.
#include "driver/data.h"

#include <string>

#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek::driver {
namespace {

// An empty entry counts as done and gives GoOn, so a hook may be left unset. An error in E takes
// precedence over the entry's own return value: an entry that returns GoOn but leaves an error
// text still gives Error.
Outcome call(const Entry& e, Run& R, std::string& E) {
  const Outcome o = e ? e(R, E) : Outcome::GoOn;
  return is_error(E) ? Outcome::Error : o;
}

Outcome internal(Run& R, std::string& E, const char* text) {
  WQPGER(0);
  E = text;
  R.raised = R.internal = true;
  return Outcome::Error;
}

// One placement of the closure block: FIRST right after the group driver
// that defines the model's last sets, otherwise at the head of the
// extra-statement loop.
Outcome closure_block(Run& R, const DataHooks& H, bool first, std::string& E) {
  DataState& D = R.data;
  const RunSwitches& W = R.sw;
  const LoopState& L = R.ls;
  // The first placement depends on CLAFT3 alone. The second needs the last action to match in both
  // kind and number, so with LSSKND "st" and LSSNUM 4 it is reached once SET 4 has been carried
  // out; LAYDON reaches it whatever the last action was.
  const bool placed = first ? D.CLAFT3 == 1 : ((D.LSTACT == D.LSSKND && D.LSTNUM == D.LSSNUM) || D.LAYDON);
  // SZENDN keeps the loop from repeating this part at every turn; the first placement does not
  // consult it.
  if ((first || !D.SZENDN) && (W.DOEQ || D.HASCLO || D.WRSVI) && L.FSTPAS && placed) {
    D.SZENDN = 1;
    if (call(H.sizes, R, E) == Outcome::Error) return Outcome::Error;
    if (call(H.condensed, R, E) == Outcome::Error) return Outcome::Error;
    if (D.WRSVI && call(H.svi_file, R, E) == Outcome::Error) return Outcome::Error;
    if (L.KATTMP == 1 && (W.DOSIM || W.USOEBC || D.HASCLO) && L.FSTPAS) {
      if (call(H.closure, R, E) == Outcome::Error) return Outcome::Error;
      // W refers to the run's own switches, so a SHKOFF set by the closure hook just above is seen
      // here and in the shock test below.
      if (!W.NEWEQF && W.SHKOFF) return Outcome::EndOfRun;
      if (D.WRCLI && call(H.cli_file, R, E) == Outcome::Error) return Outcome::Error;
      if (!W.DOSIM && W.USOEBC) return Outcome::EndOfRun;
    }
  }
  // The number is compared with >= here, unlike the closure test: with LSWNUM 3, a last action of
  // the right kind numbered 3 or 5 will do.
  const bool shock_placed = first ? D.SHAFT3 == 1 : (D.LSTACT == D.LSWKND && D.LSTNUM >= D.LSWNUM);
  if ((first || !D.SHDONE) && L.KATTMP == 1 && (W.DOSIM || D.HASSHK) && L.FSTPAS && !W.SHKOFF && shock_placed) {
    D.SHDONE = 1;
    if (call(H.shocks, R, E) == Outcome::Error) return Outcome::Error;
    if (W.NSUBTO > 0) {
      // Cleared first so that the comparison below sees only what this call counts; NSUBTO 2
      // against NSBSET 1 ends in the internal error.
      D.NSBSET = 0;
      if (call(H.subtotals, R, E) == Outcome::Error) return Outcome::Error;
      if (D.NSBSET != W.NSUBTO) return internal(R, E, "E - Inconsistent NSUBTO");
      WQTO1(" (Number of subtotal columns is %i.) ", "", W.NSUBTO, E);
      if (is_error(E)) return Outcome::Error;
    }
  }
  return Outcome::GoOn;
}

// The loop over the actions of the extra-statement work file, with the
// second placement of the closure block at its head. Solve when the step
// takes the BCV branch (no data phase).
Outcome extra_loop(Run& R, const DataHooks& H, std::string& E) {
  DataState& D = R.data;
  for (;;) {
    // The block runs before the next record is read, so it judges the action completed in the
    // previous turn. The last action is therefore still checked before "dn" ends the loop.
    const Outcome head = closure_block(R, H, false, E);
    if (head != Outcome::GoOn) return head;
    // Tested after the block, so the BCV branch gets one pass of the block and reads no action.
    if (!R.ls.DODATA) return Outcome::Solve;
    if (!D.EXSWRT) return Outcome::GoOn;
    // Reset before each read, so that an action which sets neither word, such as a "3t" that
    // writes nothing, cannot match a placement through its predecessor's values.
    D.LSTNUM = -4;
    D.LSTACT = "??";
    if (call(H.read_action, R, E) == Outcome::Error) return Outcome::Error;
    const std::string act = D.ACTP;
    if (act == "ss" || act == "tr") {
      if (act == "ss" && R.ls.PRELIM && call(H.subset_place, R, E) == Outcome::Error) return Outcome::Error;
      if (call(H.extra_action, R, E) == Outcome::Error) return Outcome::Error;
    } else if (act == "3t") {
      D.WROTE = 0;
      if (call(H.rwd_action, R, E) == Outcome::Error) return Outcome::Error;
      if (D.WROTE) {
        D.LSTACT = "wr";
        D.LSTNUM = D.WRPOS;
      } else {
        D.LSTACT = "??";
      }
    } else if (act == "st") {
      if (call(H.set_action, R, E) == Outcome::Error) return Outcome::Error;
      D.LSTACT = "st";
      D.LSTNUM = D.SETNO;
    } else if (act == "dn") {
      return Outcome::GoOn;
    } else {
      return internal(R, E, "E-Unexpected ACTP on extra (EXS) file");
    }
  }
}

}  // namespace

Outcome data_phase(Run& R, const DataHooks& H, std::string& E) {
  DataState& D = R.data;
  const RunSwitches& W = R.sw;
  const LoopState& L = R.ls;
  if (call(H.position, R, E) == Outcome::Error) return Outcome::Error;
  if (W.DOEQ && L.FSTPAS && call(H.placement, R, E) == Outcome::Error) return Outcome::Error;
  // The clock is read after positioning and placement, so the time reported at the end leaves
  // those two out.
  WQCPU(R.data_cpu, E);
  if (is_error(E)) return Outcome::Error;
  D.ZDDEF = D.NZDDEF = 0.0f;
  const size_t groups = H.groups.size();
  // With eleven groups, 0 to 2 run here and 3 to 10 after the closure block; the test against
  // groups keeps a shorter list within bounds.
  for (size_t g = 0; g < groups && g < 3; ++g)
    if (call(H.groups[g], R, E) == Outcome::Error) return Outcome::Error;
  const Outcome block = closure_block(R, H, true, E);
  if (block != Outcome::GoOn) return block;
  for (size_t g = 3; g < groups; ++g)
    if (call(H.groups[g], R, E) == Outcome::Error) return Outcome::Error;
  // The loop's first check comes before any action is read, so it compares this starting pair and
  // not one left by an earlier step.
  D.LSTACT = "1";
  D.LSTNUM = 0;
  if (D.EXSWRT && call(H.rewind_extra, R, E) == Outcome::Error) return Outcome::Error;
  const Outcome loop = extra_loop(R, H, E);
  if (loop != Outcome::GoOn) return loop;
  if (W.DOEQ && L.FSTPAS) {
    // Both placements have passed by now, so a flag still unset means that no position matched.
    if (!D.SZENDN) return internal(R, E, "E-Expect SZENDN  true");
    if (!D.SHDONE && W.DOSIM && !W.SHKOFF) return internal(R, E, "E-Expect SHDONE true");
  }
  if (call(H.close_files, R, E) == Outcome::Error) return Outcome::Error;
  float now = 0.0f;
  WQCPU(now, E);
  if (is_error(E)) return Outcome::Error;
  if (W.CPUOPT) {
    WQTOG('t', 0, "[CPU for %t is %r seconds.]", "\\x", "\\x", "reads, formulas etc", "", "", 0, 0,
          now - R.data_cpu, 0.0f, E);
    if (is_error(E)) return Outcome::Error;
  }
  if (L.FSTPAS && W.DOSIM && call(H.write_values, R, E) == Outcome::Error) return Outcome::Error;
  if (!D.RNGOK) {
    WQTO1("\\n Values of at least one coefficient are not in the %s.\\n (see the earlier message.)",
          "required range", 0, E);
    if (is_error(E)) return Outcome::Error;
    // The message stands at the end of every later data phase too; the run
    // goes on.
  }
  return Outcome::GoOn;
}

Outcome bcv_branch(Run& R, const DataHooks& H, std::string& E) {
  // Must be cleared before extra_loop, which then returns Solve after the closure block; that
  // becomes GoOn below.
  R.ls.DODATA = 0;
  if (!R.data.LAYDON && call(H.bcv_sets, R, E) == Outcome::Error) return Outcome::Error;
  if (R.ls.PRELIM) return Outcome::GoOn;
  const Outcome o = extra_loop(R, H, E);
  return o == Outcome::Solve ? Outcome::GoOn : o;
}

}  // namespace novek::driver
