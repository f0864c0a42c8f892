// The equation phase, the backsolve and the update phase of a step.
#include "driver/steps.h"

#include <string>

#include "cmdfile/runkinds.h"
#include "driver/runplan.h"
#include "modules/lhsstore.h"
#include "runctl/constants.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek::driver {
namespace {

// An empty entry counts as GoOn. The error text outranks the returned outcome: an entry that
// returns GoOn but leaves an error in E still gives Error, so callers need to test only the
// result.
Outcome call(const Entry& e, Run& R, std::string& E) {
  const Outcome o = e ? e(R, E) : Outcome::GoOn;
  return is_error(E) ? Outcome::Error : o;
}

bool clock(float& t, std::string& E) {
  WQCPU(t, E);
  return !is_error(E);
}

bool cpu_line(const char* piece, const char* text, float seconds, std::string& E) {
  WQTOG('t', 0, piece, "\\x", "\\x", text, "", "", 0, 0, seconds, 0.0f, E);
  return !is_error(E);
}

}  // namespace

// Runs its hooks strictly in order and stops at the first error. The vectors and positioning come
// before the groups, and the timing lines cover work since two different earlier clock marks held
// in R.
Outcome equation_phase(Run& R, const EquationHooks& H, std::string& E) {
  if (call(H.closure_vectors, R, E) == Outcome::Error) return Outcome::Error;
  // The count starts again from zero for each equation phase, before the positioning and the
  // groups run.
  KMMNZ.EQNZ = 0;
  if (call(H.position, R, E) == Outcome::Error) return Outcome::Error;
  for (const Entry& g : H.groups)
    if (call(g, R, E) == Outcome::Error) return Outcome::Error;
  if (!clock(R.cpunow, E)) return Outcome::Error;
  if (R.sw.CPUOPT) {
    if (!cpu_line("[CPU for %t is %r seconds.]", "equations", R.cpunow - R.equation_cpu, E)) return Outcome::Error;
    if (!cpu_line("[CPU for formulas and %s is %r seconds.]", "equations", R.cpunow - R.data_cpu, E))
      return Outcome::Error;
  }
  WQSEHA("off", E);
  if (is_error(E)) return Outcome::Error;
  // Only the first step goes on to write the coefficient values; later steps are finished here.
  if (R.ls.KSTEP != 1) return Outcome::GoOn;
  if (call(H.write_values, R, E) == Outcome::Error) return Outcome::Error;
  // Set only once the write has succeeded, so a failed write leaves both this mark and the
  // completeness flag below untouched.
  R.BCVWRT = 1;
  // The BCV file holds every coefficient value it is to hold: the end of
  // the run keeps or deletes it as a complete file.
  file_flags().bcv_complete = 1;
  return Outcome::GoOn;
}

// Works through the solution one column at a time, each taken through all the hooks before the
// next begins. When R.closing is set, the solution comes from extrapolation instead of the full
// solve.
Outcome backsolve(Run& R, const BacksolveHooks& H, std::string& E) {
  LoopState& L = R.ls;
  const bool one_pass_closing = L.NPASS == 1 && L.KMSTSL == 2;
  if (!R.closing) {
    WQTO2("\\n (Beginning the backsolve after pass %i of this", " %i-pass calculation.)", "", "", L.KSTEP, L.NITERC,
          E);
    if (is_error(E)) return Outcome::Error;
    if (L.NSUBIN > 1) {
      WQTO1(" (Subinterval number %i.)", "", L.KSUBIN, E);
      if (is_error(E)) return Outcome::Error;
    }
  }
  if (L.RESPAS && call(H.rewind_solutions, R, E) == Outcome::Error) return Outcome::Error;
  const int32_t saved = L.ECHO1;
  // One column for each subtotal plus the cumulative one.
  const int32_t columns = R.sw.NSUBTO + 1;
  for (int32_t j = 1; j <= columns; ++j) {
    // Subtotal columns come first and the cumulative column 1 last: with NSUBTO = 2, j = 1, 2, 3
    // gives KBSCOL = 2, 3, 1. Whatever the hooks leave behind after the loop is therefore from the
    // cumulative column.
    R.KBSCOL = j == columns ? 1 : j + 1;
    // Echo is silenced for subtotal columns and given its saved value for the cumulative one.
    L.ECHO1 = R.KBSCOL == 1 ? saved : 0;
    if (!R.closing) {
      if (call(H.full_solution, R, E) == Outcome::Error) return Outcome::Error;
      if (call(H.to_variables, R, E) == Outcome::Error) return Outcome::Error;
    } else {
      if (call(H.extrapolate, R, E) == Outcome::Error) return Outcome::Error;
      // Results are written here only in the last subinterval and without automatic accuracy;
      // SOLWRT is set once the cumulative column, the last, has been written.
      if (!R.sw.AUTACC && L.KSUBIN == L.NSUBIN) {
        if (R.KBSCOL > 1) {
          if (call(H.subtotal_results, R, E) == Outcome::Error) return Outcome::Error;
        } else {
          if (call(H.cumulative_results, R, E) == Outcome::Error) return Outcome::Error;
          R.sw.SOLWRT = 1;
        }
      }
    }
    if (one_pass_closing) continue;
    if (!clock(R.cpunow, E)) return Outcome::Error;
    // A results pass needs only the solution, so the column ends here without running the groups
    // or accumulating changes.
    if (L.RESPAS) {
      if (R.sw.CPUOPT && !cpu_line("[CPU for extrapolation is %r seconds.]", "", R.cpunow - R.solve_cpu, E))
        return Outcome::Error;
      continue;
    }
    if (!L.DODATA && call(H.read_values, R, E) == Outcome::Error) return Outcome::Error;
    for (const Entry& g : H.groups)
      if (call(g, R, E) == Outcome::Error) return Outcome::Error;
    if (call(H.from_variables, R, E) == Outcome::Error) return Outcome::Error;
    if (!clock(R.cpunow, E)) return Outcome::Error;
    if (call(H.gather, R, E) == Outcome::Error) return Outcome::Error;
    if ((L.NSUBIN > 1 || R.sw.AUTACC) && call(H.movement, R, E) == Outcome::Error) return Outcome::Error;
    if (call(H.accumulate, R, E) == Outcome::Error) return Outcome::Error;
  }
  L.ECHO1 = saved;
  if (R.closing) return Outcome::GoOn;
  float end = 0.0f;
  if (!clock(end, E)) return Outcome::Error;
  if (R.sw.CPUOPT && !cpu_line(" [CPU for backsolve is %r seconds.]", "", end - R.cpunow, E)) return Outcome::Error;
  // Restarts the clock mark, from which the update then measures its own time.
  return clock(R.cpunow, E) ? Outcome::GoOn : Outcome::Error;
}

Outcome update(Run& R, const UpdateHooks& H, std::string& E) {
  LoopState& L = R.ls;
  const RunSwitches& W = R.sw;
  // Runs once at most, at the very first step of the first solution in the first subinterval.
  if (L.KSUBIN == 1 && L.KSTEP == 1 && L.KMSTSL == 1 && call(H.last_use, R, E) == Outcome::Error)
    return Outcome::Error;
  WQTO2("\\n (Beginning the update after pass %i of this", " %i-pass calculation.)", "", "", L.KSTEP, L.NITERC, E);
  if (is_error(E)) return Outcome::Error;
  if (L.NSUBIN > 1) {
    WQTO1(" (Subinterval %i.)", "", L.KSUBIN, E);
    if (is_error(E)) return Outcome::Error;
  }
  WQSEFO(L.ECHO1);
  WQSEHA(L.ECHO1 ? "on" : "off", E);
  if (is_error(E)) return Outcome::Error;
  // Intermediate steps alternate between file sets 3 and 4, so steps 1, 2, 3 write 3, 4, 3. The
  // last step writes set 2, or with extrapolation one set per solution: KMSTSL = 2 gives 6.
  if (L.KSTEP < L.NITERC)
    L.WRFSNO = L.KSTEP % 2 == 1 ? 3 : 4;
  else
    L.WRFSNO = L.EXTRAP ? 4 + L.KMSTSL : 2;
  if (call(H.open_updated, R, E) == Outcome::Error) return Outcome::Error;
  if (call(H.position, R, E) == Outcome::Error) return Outcome::Error;
  // A group reports a range failure by clearing UPDOK without setting an error, so the flag must
  // be raised before the first group runs.
  L.UPDOK = 1;
  bool range_failed = false;
  for (const Entry& g : H.groups) {
    if (call(g, R, E) == Outcome::Error) return Outcome::Error;
    // The remaining groups are skipped, but the files are still closed below and the outcome is
    // GoOn; the caller learns of the failure from UPDOK.
    if (!L.UPDOK) {
      range_failed = true;
      break;
    }
  }
  if (!range_failed) {
    if (run_steps(R).leapfrog && L.KSTEP < L.NITERC && W.DOSIM && call(H.data_work, R, E) == Outcome::Error)
      return Outcome::Error;
    // The temporary BCV file goes after the first step of the last solution, in the first
    // subinterval only, and never when the run uses an existing one or automatic accuracy.
    if (L.KSUBIN == 1 && W.DOEQ && L.KSTEP == 1 && L.KMSTSL == L.NPASS && !W.USOEBC && R.BCVTMP && !W.AUTACC &&
        call(H.delete_bcv, R, E) == Outcome::Error)
      return Outcome::Error;
  }
  if (call(H.close_files, R, E) == Outcome::Error) return Outcome::Error;
  float end = 0.0f;
  if (!clock(end, E)) return Outcome::Error;
  if (W.CPUOPT) {
    WQTOG('t', 0, " [CPU for update is %r seconds.]", "\\n [CPU for step %i is %r seconds.]", "\\x", "", "", "",
          L.KSTEPA, 0, end - R.cpunow, end - R.step_cpu, E);
    if (is_error(E)) return Outcome::Error;
  }
  return Outcome::GoOn;
}

}  // namespace novek::driver
