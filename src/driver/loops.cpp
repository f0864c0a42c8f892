// The loops of a run: subinterval, attempt, pass, step and Newton
// correction, with the per-step flags and the end-of-subinterval decision.
#include <string>

#include "driver/run.h"
#include "driver/runplan.h"
#include "host/memory.h"
#include "modules/alloc.h"
#include "modules/lhsstore.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek::driver {
namespace {

// The single-precision value of 0.9999995 (1 - 2^-21): a subinterval that
// ends below it is not the last one.
constexpr double kLastEnd = 0.9999995231628418;

// Redos of the sparse store in a row that leave it as it was before the
// run stops.
constexpr int32_t kStuckRedos = 3;

// How a step or an attempt ended, beyond the outcomes of a phase.
enum class StepEnd { Next, PassEnd, Abandon, EndOfRun, Error };

// A phase of the step; a phase that runs out of memory ends the run with
// the insufficient-memory error naming it.
Outcome call(const Entry& e, std::string_view what, Run& R, std::string& E) {
  // An empty entry counts as a phase with nothing to do, but an error text already in E still
  // stops the loops here.
  if (!e) return is_error(E) ? Outcome::Error : Outcome::GoOn;
  const Outcome o = within_memory(what, R, [&] { return e(R, E); }, E);
  // The error text outranks the phase's own outcome: a phase that returns GoOn or EndOfRun but
  // leaves an error in E is still taken as failed.
  return is_error(E) ? Outcome::Error : o;
}

// An error the loops raise themselves.
void raise(Run& R, std::string& E, const char* text, bool internal) {
  if (internal) WQPGER(0);
  E = text;
  R.raised = true;
  R.internal = internal;
}

// Reads the CPU clock into t; false means that E now holds an error and the caller must stop.
bool clock(float& t, std::string& E) {
  WQCPU(t, E);
  return !is_error(E);
}

// A "[CPU for ...]" line with one real.
bool cpu_line(const char* piece, float seconds, std::string& E) {
  WQTOG('t', 0, piece, "\\x", "\\x", "", "", "", 0, 0, seconds, 0.0f, E);
  return !is_error(E);
}

// One object serves one run. Each level hands its ending up to the next: body() to step(), step()
// to pass(), pass() to attempt(), attempt() to run(). The counters and flags live in the Run, so
// the phases see every change made here; skipped_ and stuck_ stay private to the loops.
class Loops {
 public:
  Loops(Run& R, const Phases& P, std::string& E) : R_(R), L_(R.ls), S_(R.sw), P_(P), E_(E) {}

  Outcome run() {
    // Set while the next turn is to open a new subinterval. A redo clears it, so that KSUBIN and
    // the limits of the subinterval are not advanced a second time.
    bool head = true;
    for (;;) {
      if (head && !subinterval_head()) return Outcome::Error;
      bool abandoned = false;
      // EndOfRun from here leaves at once, without the end-of-subinterval phases or the results
      // phase. An abandoned attempt returns GoOn: it misses the extrapolated updates but still
      // goes through the accuracy decision below.
      const Outcome o = attempt(abandoned);
      if (o != Outcome::GoOn) return o;
      // End of the subinterval.
      if (!abandoned && run_steps(R_).extrapolated_update(L_.KSUBIN, L_.NSUBIN) && call(P_.extrapolated_update,
          "the extrapolated updates", R_, E_) == Outcome::Error)
        return Outcome::Error;
      // With fixed subintervals the next one starts where this one ended. Under AUTACC the limits
      // are not moved here, and the accuracy phase is called instead.
      if (!S_.AUTACC) {
        L_.SUBBEG = L_.SUBEND;
      } else if (call(P_.accuracy, "the accuracy of the subinterval", R_, E_) == Outcome::Error) {
        return Outcome::Error;
      }
      if ((L_.NSUBIN > 1 || S_.AUTACC) && call(P_.convergence,
          "the convergence checks", R_, E_) == Outcome::Error) return Outcome::Error;
      if (L_.RESPAS && (L_.KSUBIN > 1 || S_.AUTACC) && call(P_.close_subinterval,
          "the end of the subinterval", R_, E_) == Outcome::Error)
        return Outcome::Error;
      float now = 0.0f;
      if (!clock(now, E_)) return Outcome::Error;
      // The time runs from attempt_cpu, which every attempt sets anew, so after a redo the line
      // covers the last attempt alone.
      if (L_.NSUBIN > 1 && S_.CPUOPT) {
        WQTOG('t', 0, "[CPU for subinterval number %i is %r seconds.]", "\\x", "\\x", "", "", "", L_.KSUBIN, 0,
              now - R_.attempt_cpu, 0.0f, E_);
        if (is_error(E_)) return Outcome::Error;
      }
      if (S_.AUTACC && !L_.SUBACC) {
        if (!redo()) return Outcome::Error;
        head = false;
        continue;
      }
      // SUBBEG has to reach 1.0 for the run to finish. With four fixed subintervals it is 0.25,
      // 0.5 and 0.75 after the first three, and 1.0 after the fourth, which leads to the results.
      if (L_.SUBBEG < 1.0) {
        head = true;
        continue;
      }
      return call(P_.results,
          "the results of the run", R_, E_) == Outcome::Error ? Outcome::Error : Outcome::EndOfRun;
    }
  }

 private:
  bool subinterval_head() {
    ++L_.KSUBIN;
    if (L_.NSUBIN > 1 || S_.AUTACC) {
      WQTO1("\\n +++>  Beginning subinterval number %i.", "", L_.KSUBIN, E_);
      if (is_error(E_)) return false;
    }
    // Fixed subintervals are equal parts of 0 to 1: with NSUBIN 4 and KSUBIN 2 the limits are 0.25
    // and 0.5. Under AUTACC the limits already in the loop state are kept.
    if (!S_.AUTACC) {
      L_.SUBBEG = static_cast<double>(L_.KSUBIN - 1) / L_.NSUBIN;
      L_.SBLEN = 1.0 / L_.NSUBIN;
      L_.SUBEND = L_.KSUBIN < L_.NSUBIN ? static_cast<double>(L_.KSUBIN) / L_.NSUBIN : 1.0;
    }
    L_.STRHUS = 0;
    L_.STRHS = (!S_.debug(74) && S_.AUTACC && (L_.KSUBIN > 1 || !S_.NEWEQF)) ? 1 : 0;
    // A copy is needed because step() clears STRHS after the first step of the first pass, while
    // redo() must still know how the subinterval began.
    L_.STRHSI = L_.STRHS;
    L_.STRHRD = 0;
    L_.STRHNZ = 0;
    return true;
  }

  // Prepares another attempt at the same subinterval. With STRHUS set, body() takes the first step
  // of the first pass straight to the solve, without the data and equation phases.
  bool redo() {
    WQTO1("\\n +++>  Redoing subinterval number %i.", "", L_.KSUBIN, E_);
    if (is_error(E_)) return false;
    // Here the flags stay as they are, so this call does not turn on the short way. That happens
    // under debug 74, or when STRHNZ is larger than the store's MMNZ.
    if (S_.debug(74) || L_.STRHNZ > KMMNZ.MMNZ) return true;
    L_.STRHUS = 1;
    L_.STRHS = 0;
    L_.STRHRD = L_.STRHSI;
    return true;
  }

  // Attempt head and the passes; ABANDONED when an update found a value
  // out of range that asks for a shorter subinterval.
  Outcome attempt(bool& abandoned) {
    // Counts attempts over the whole run, not per subinterval: only prepare_loops() sets it to
    // zero. Tests for KATTMP == 1 therefore hold in the very first attempt alone.
    ++L_.KATTMP;
    if (S_.AUTACC) {
      // Under AUTACC the number of subintervals is not known beforehand, so NSUBIN is kept one
      // ahead until the end is reached. With KSUBIN 3, a SUBEND of 0.6 gives NSUBIN 4; a SUBEND of
      // 0.9999998 is moved to exactly 1.0 and NSUBIN becomes 3. The move also lets later
      // comparisons with 1.0 work.
      if (L_.SUBEND < kLastEnd) {
        L_.NSUBIN = L_.KSUBIN + 1;
      } else {
        L_.NSUBIN = L_.KSUBIN;
        L_.SUBEND = 1.0;
      }
    }
    L_.UPDRNG = 1;
    if (!clock(R_.attempt_cpu, E_)) return Outcome::Error;
    for (L_.KMSTSL = 1; L_.KMSTSL <= L_.MXPASS; ++L_.KMSTSL) {
      bool direct = false;
      const StepEnd end = pass(direct);
      if (end == StepEnd::Error) return Outcome::Error;
      if (end == StepEnd::EndOfRun) return Outcome::EndOfRun;
      if (end == StepEnd::Abandon) {
        abandoned = true;
        return Outcome::GoOn;
      }
      // The closing pass of a one-pass calculation has no step count of its own to report, so the
      // CPU line is left out.
      if (direct) continue;
      float now = 0.0f;
      if (!clock(now, E_)) return Outcome::Error;
      if (!L_.RESPAS && S_.CPUOPT) {
        WQTOG('t', 0, "[CPU for all of this %i-step calculation is %r seconds.]\\x", "\\x", "\\x", "", "", "",
              S_.MSTSL[static_cast<size_t>(L_.KMSTSL - 1)], 0, now - R_.pass_cpu, 0.0f, E_);
        if (is_error(E_)) return Outcome::Error;
      }
    }
    return Outcome::GoOn;
  }

  // Pass head and its steps. DIRECT when the closing pass of a one-pass
  // calculation ended it from its backsolve.
  StepEnd pass(bool& direct) {
    if (!clock(R_.pass_cpu, E_)) return StepEnd::Error;
    L_.RESPAS = 0;
    // Chooses the number of steps. The extrapolation pass and the closing pass of a one-pass
    // calculation take a single step; other passes take theirs from MSTSL, with one more for
    // Gragg: 4 steps become 5.
    if (L_.KMSTSL == L_.MXPASS && L_.EXTRAP) {
      L_.NITER = 1;
      L_.RESPAS = 1;
    } else if (L_.NPASS == 1 && L_.KMSTSL == 2) {
      L_.NITER = 1;
    } else {
      L_.NSTEP = S_.MSTSL[static_cast<size_t>(L_.KMSTSL - 1)];
      L_.NITER = run_steps(R_).gragg_step ? L_.NSTEP + 1 : L_.NSTEP;
    }
    if (!S_.DOEQ || !S_.DOSIM) L_.NITER = 1;
    // Tells solve_block() that there is no system to solve in this pass.
    R_.closing = (L_.RESPAS || (L_.NPASS == 1 && L_.KMSTSL == 2)) ? 1 : 0;
    L_.NITERC = L_.NITER;
    // Step 0, the preliminary step, exists only in the first pass of the run's first attempt, and
    // only if PRLWNT asks for it. KSTEP starts one lower because step() raises it before use.
    L_.KSTEP0 = (L_.KMSTSL == 1 && L_.KATTMP == 1 && S_.PRLWNT) ? 0 : 1;
    L_.KSTEP = L_.KSTEP0 - 1;
    if (S_.NEWTON) S_.DBGOPT[11] = S_.DBGOPT[14] = 1;
    // The limit is taken before the first step, so a phase that changes NITER does not change how
    // many steps this pass takes.
    const int32_t last = L_.NITER;
    for (L_.KSTEPA = L_.KSTEP0; L_.KSTEPA <= last; ++L_.KSTEPA) {
      const StepEnd end = step();
      if (end == StepEnd::PassEnd) {
        direct = true;
        return StepEnd::Next;
      }
      if (end != StepEnd::Next) return end;
    }
    return StepEnd::Next;
  }

  static StepEnd to_step(Outcome o) {
    return o == Outcome::Error ? StepEnd::Error : o == Outcome::EndOfRun ? StepEnd::EndOfRun : StepEnd::Next;
  }

  // KSTEPA counts the steps of the pass, while KSTEP also counts Newton corrections. With one
  // correction per step, KSTEPA 1, 2, 3 goes with KSTEP 1, 3, 5, and the corrections are 2, 4, 6.
  StepEnd step() {
    L_.MNZRDO = 0;
    L_.PRELIM = L_.KSTEPA == 0 ? 1 : 0;
    ++L_.KSTEP;
    if (call(P_.step_head, "the start of the step", R_, E_) == Outcome::Error) return StepEnd::Error;
    if (L_.PRELIM) {
      if (call(P_.prelim_alloc,
          "the stores of the preliminary step", R_, E_) == Outcome::Error) return StepEnd::Error;
    } else {
      // STRHS survives only into the first step of the first pass; any later step clears it, and
      // it stays clear until the next subinterval head.
      L_.STRHS = (L_.STRHS && L_.KSTEP == 1 && L_.KMSTSL == 1) ? 1 : 0;
    }
    if (L_.STRHS && call(P_.rewind_shock_entries,
        "the shocks of the step", R_, E_) == Outcome::Error) return StepEnd::Error;
    if (call(P_.newton_setup, "the Newton correction's settings", R_, E_) == Outcome::Error) return StepEnd::Error;
    for (;;) {
      const StepEnd end = body();
      // This test must come before the one on UPDOK: a step without an update phase does not set
      // UPDOK, which would still hold an earlier step's value.
      if (end != StepEnd::Next || skipped_) return end;
      // End of a step that ran its update phase.
      if (!L_.UPDOK) return StepEnd::Abandon;
      // A correction is counted off after it has run, the ordinary solve is not. If NEWTCA is 2
      // and NEWTMD is not yet 'n', the body runs three times: the solve, then two corrections that
      // bring NEWTCA to 1 and 0.
      if (L_.NEWTMD == 'n') {
        if (L_.NEWTCA <= 0) {
          raise(R_, E_, "E-Expect NEWTCA > 0", true);
          return StepEnd::Error;
        }
        --L_.NEWTCA;
      }
      if (L_.NEWTCA > 0) {
        L_.NEWTMD = 'n';
        R_.question = 0;
        WQTO("\\n ---> Beginning a Newton correction", E_);
        if (is_error(E_)) return StepEnd::Error;
        ++L_.KSTEP;
        continue;
      }
      break;
    }
    // Only the last step of a pass can write a step solution: in every pass for 'a', in pass NPASS
    // alone for 'l'.
    if (L_.KSTEPA == L_.NITER && (S_.SSL == 'a' || (S_.SSL == 'l' && L_.KMSTSL == L_.NPASS))) {
      if (call(P_.step_solution, "the step solutions", R_, E_) == Outcome::Error) return StepEnd::Error;
      S_.SOLWRT = 1;
    }
    // UPDRNG is set once per attempt, so a value found out of range stops the run at the end of
    // the step, after its Newton corrections.
    if (!L_.UPDRNG) {
      WQTO2("\\n Updated values of at least one coefficient are \\n%s.",
            "\\n (See the earlier message(s) referring to %s.)", "  not in the required range",
            "\"test that updated value\"", 0, 0, E_);
      if (is_error(E_)) return StepEnd::Error;
      raise(R_, E_, "E-Updated value out of range", false);
      return StepEnd::Error;
    }
    return StepEnd::Next;
  }

  // The body of a step from the Newton head. Next, with skipped_ clear
  // when the update phase ran (the end-of-step handling follows) and set
  // when the step ends without one (the preliminary step, the result-pass
  // step, a skipped last update).
  StepEnd body() {
    // Must be cleared on each entry, or an earlier step that ended without an update would make
    // step() return too soon.
    skipped_ = false;
    if (!clock(R_.step_cpu, E_)) return StepEnd::Error;
    L_.LATSTP = (L_.KSUBIN > 1 || L_.KSTEP > 1) ? 1 : 0;
    if (!L_.PRELIM) L_.KEEPZ = L_.KSTEP == 1 ? S_.KEEPZ1 : S_.KEEPZ2;
    if (L_.PRELIM)
      L_.ECHO1 = 1;
    else if (!S_.DOSIM)
      L_.ECHO1 = S_.ECHOAL;
    else
      L_.ECHO1 = (L_.KATTMP == 1 && L_.KSTEP == 1 && L_.KMSTSL == 1) ? 1 : S_.ECHOAL;
    // A user's error: the message says which settings clash.
    if (S_.NSUBTO > 0 && S_.USOEBC) {
      WQTO1("\\n \\%\\% Subtotals are not allowed when %s.", "using existing Equations/BCV files", 0, E_);
      if (is_error(E_)) return StepEnd::Error;
      raise(R_, E_, "E-Subtotals and reusing old Eq file not compatible", false);
      return StepEnd::Error;
    }
    if (S_.NSUBTO > 0 && S_.NEWTON) {
      WQTO1("\\n \\%\\% Subtotals are not allowed when %s.", "using Newton's method", 0, E_);
      if (is_error(E_)) return StepEnd::Error;
      raise(R_, E_, "E-Subtotals and Newton's method not compatible", false);
      return StepEnd::Error;
    }
    WQSEFO(L_.ECHO1);
    // Starts as 1; each of the three tests below can only clear it, so their order does not
    // matter.
    L_.CLSMOD = 1;
    if (L_.KSUBIN == 1 && S_.USOEBC) L_.CLSMOD = 0;
    if (L_.KSTEP == 1 && S_.NEWEQF && L_.KMSTSL == 1 && L_.KSUBIN == 1) L_.CLSMOD = 0;
    if (S_.debug(12)) L_.CLSMOD = 0;
    if (L_.RESPAS) {
      WQTO("\\n ---> Beginning the extrapolation.", E_);
      if (is_error(E_)) return StepEnd::Error;
      if (call(P_.extrapolation_open,
          "the extrapolation of the results", R_, E_) == Outcome::Error) return StepEnd::Error;
      return closing_pass();
    }
    if (L_.NPASS == 1 && L_.KMSTSL == 2) return closing_pass();
    L_.FSTPAS = (L_.KSTEP == 1 && L_.KMSTSL == 1 && L_.KSUBIN == 1) ? 1 : 0;
    L_.STP1P1 = (L_.KSTEP == 1 && L_.KMSTSL == 1) ? 1 : 0;
    // From the second subinterval on, the first step alternates between two numbers: KSUBIN 2
    // gives 8, 3 gives 9, 4 gives 8 again. Later steps alternate too, 3 for even KSTEP and 4 for
    // odd.
    if (L_.KSTEP == 1 || L_.PRELIM)
      L_.RDFSNO = L_.KSUBIN == 1 ? 1 : 8 + L_.KSUBIN % 2;
    else
      L_.RDFSNO = L_.KSTEP % 2 == 0 ? 3 : 4;
    L_.WRFSNO = (L_.KSTEP == 1 && L_.KMSTSL == 1 && !S_.USOEBC) ? 1 : 0;
    if (!echo_switch()) return StepEnd::Error;
    // These first steps go to the solve with neither data nor equation phase: a redo that reuses
    // what was stored, and the start of every pass after the first.
    if ((L_.KMSTSL == 1 && L_.STRHUS && L_.KSTEP == 1) || (L_.KSTEP == 1 && L_.KMSTSL > 1)) {
      L_.DODATA = 0;
      return solve_and_on();
    }
    if (S_.USOEBC && (L_.PRELIM || (L_.KSTEP == 1 && L_.KSUBIN == 1))) {
      L_.DODATA = 0;
      const Outcome o = call(P_.bcv_branch, "the Base Coefficient Values", R_, E_);
      if (o != Outcome::GoOn) return to_step(o);
      L_.MNZANO = 1;
      if (L_.PRELIM) return end_without_update(call(P_.storage_layout, "the layout of the stores", R_, E_));
      return solve_and_on();
    }
    L_.DODATA = 1;
    if (!echo_switch()) return StepEnd::Error;
    const bool first_real = L_.FSTPAS && !S_.USOEBC;
    // The settings are read for the preliminary step and the first real step, and otherwise once,
    // which FLGSET records. With a preliminary step, steps 0 and 1 call the phase and step 2 no
    // longer does.
    if (!L_.RESPAS && (first_real || L_.PRELIM || (!L_.FSTPAS && S_.FLGSET == 0))) {
      if (call(P_.statement_flags, "the settings of the step", R_, E_) == Outcome::Error) return StepEnd::Error;
      if (!L_.FSTPAS) S_.FLGSET = 1;
    }
    const Outcome data = call(P_.data_phase, "the data phase", R_, E_);
    if (data != Outcome::GoOn) return to_step(data);
    if (L_.PRELIM) return end_without_update(call(P_.storage_layout, "the layout of the stores", R_, E_));
    // KATTMP keeps a redo of the first subinterval from repeating the phases that belong to the
    // run's start.
    const bool first_of_run = L_.KSTEP == 1 && L_.KMSTSL == 1 && L_.KATTMP == 1;
    if (first_of_run && S_.LEVWNT && call(P_.levels_values,
        "the levels values", R_, E_) == Outcome::Error) return StepEnd::Error;
    if (!clock(R_.equation_cpu, E_)) return StepEnd::Error;
    if (!S_.DOEQ) return StepEnd::EndOfRun;
    if (first_of_run && call(P_.first_store,
        "the first stores of the run", R_, E_) == Outcome::Error) return StepEnd::Error;
    L_.MNZANO = 1;
    if (call(P_.rewind_overflow,
        "the overflow file of the LHS matrix", R_, E_) == Outcome::Error) return StepEnd::Error;
    if (call(P_.equation_phase, "the equations of the step", R_, E_) == Outcome::Error) return StepEnd::Error;
    return solve_and_on();
  }

  bool echo_switch() {
    WQSEHA(L_.ECHO1 ? "on" : "off", E_);
    return !is_error(E_);
  }

  // A step that ends without its update phase goes straight to the next
  // step.
  StepEnd end_without_update(Outcome o) {
    // Takes the outcome of the phase that closed the step; skipped_ is set only on success, and
    // step() then leaves without looking at Newton corrections or UPDOK.
    if (o == Outcome::Error) return StepEnd::Error;
    if (o == Outcome::EndOfRun) return StepEnd::EndOfRun;
    skipped_ = true;
    return StepEnd::Next;
  }

  // Solve block with its redo, the backsolve and the update.
  StepEnd solve_and_on() {
    const StepEnd s = solve_block();
    if (s != StepEnd::Next) return s;
    if (call(P_.backsolve, "the backsolves", R_, E_) == Outcome::Error) return StepEnd::Error;
    // Without DOUD, the last step of the last subinterval in a one-pass calculation needs no
    // update here; the closing pass follows with its own backsolve.
    const bool last_of_one_pass = !S_.DOUD && L_.NPASS == 1 && L_.KSTEP == L_.NITERC && L_.KSUBIN >= L_.NSUBIN;
    if (last_of_one_pass) return end_without_update(Outcome::GoOn);
    // Set before the call, so the update phase has to clear it to give up the attempt; step() then
    // returns Abandon.
    L_.UPDOK = 1;
    return call(P_.update, "the updates of the step", R_, E_) == Outcome::Error ? StepEnd::Error : StepEnd::Next;
  }

  // The closing pass: the solve block head, then the results of the
  // backsolve; no solve, no update.
  StepEnd closing_pass() {
    // R_.closing is set by now, so this call only starts the clock and checks whether the run ends
    // here.
    const StepEnd s = solve_block();
    if (s != StepEnd::Next) return s;
    if (call(P_.backsolve, "the backsolves", R_, E_) == Outcome::Error) return StepEnd::Error;
    if (L_.NPASS == 1 && L_.KMSTSL == 2) return StepEnd::PassEnd;
    return end_without_update(Outcome::GoOn);
  }

  StepEnd solve_block() {
    if (!clock(R_.solve_cpu, E_)) return StepEnd::Error;
    if (!R_.closing) {
      // Solves until the solve no longer asks for a larger store through MNZRDO. The loop does not
      // clear that flag itself and relies on the phases it calls to do so.
      for (;;) {
        if (call(P_.solve, "the solution of the linear system", R_, E_) == Outcome::Error) return StepEnd::Error;
        if (!L_.MNZRDO) break;
        // Both sizes are noted before the reallocation, since growth in either one counts as
        // progress.
        const int32_t before = KMMNZ.MMNZ, before1 = KMMNZ.MMNZ1;
        if (call(P_.reallocate, "the enlarged LHS store", R_, E_) == Outcome::Error) return StepEnd::Error;
        // A redo that does not enlarge the store would be repeated for
        // ever: after a few the run stops, naming the store.
        stuck_ = (KMMNZ.MMNZ > before || KMMNZ.MMNZ1 > before1) ? 0 : stuck_ + 1;
        // The first and second redo without growth go on, the third stops the run. A solve that
        // succeeds in between does not reset the count; only growth does.
        if (stuck_ >= kStuckRedos) {
          WQTO1("\\n \\%\\% The sparse store (MMNZ) stays at %i places\\n  although the solve asks for more.", "",
                KMMNZ.MMNZ, E_);
          if (is_error(E_)) return StepEnd::Error;
          raise(R_, E_, "E-Sparse store not enlarged", false);
          return StepEnd::Error;
        }
        ++L_.MNZANO;
        if (L_.FSTPAS && S_.USOEBC) {
          WQTO1("\\n (Redoing simulation with MMNZ allocation number %i.)\\n", "", L_.MNZANO, E_);
          if (is_error(E_)) return StepEnd::Error;
          continue;
        }
        WQTO1("\\n (Redoing submatrices with MMNZ allocation number %i.)\\n", "", L_.MNZANO, E_);
        if (is_error(E_)) return StepEnd::Error;
        // The equation phase is about to run again, so the count and the shock entries must go
        // back to their start first.
        if (L_.STRHS) {
          L_.STRHNZ = 0;
          if (call(P_.rewind_shock_entries,
              "the shocks of the step", R_, E_) == Outcome::Error) return StepEnd::Error;
        }
        if (call(P_.equation_phase, "the equations of the step", R_, E_) == Outcome::Error) return StepEnd::Error;
        // Restarted so that the simulation's CPU line leaves out the time spent on forming the
        // equations again.
        if (!clock(R_.solve_cpu, E_)) return StepEnd::Error;
      }
    }
    if (!S_.DOSIM || S_.SHKOFF) return StepEnd::EndOfRun;
    float end = 0.0f;
    if (!clock(end, E_)) return StepEnd::Error;
    if (S_.CPUOPT && !R_.closing && !cpu_line("[CPU for simulation is %r seconds.]", end - R_.solve_cpu, E_))
      return StepEnd::Error;
    return StepEnd::Next;
  }

  Run& R_;
  LoopState& L_;
  RunSwitches& S_;
  const Phases& P_;
  std::string& E_;
  // Second result of body(), set by end_without_update() and read by step().
  bool skipped_ = false;
  int32_t stuck_ = 0;  // redos in a row that did not enlarge the sparse store
};

}  // namespace

void report_no_memory(std::string_view what, Run& R, std::string& ERRMES) {
  // Names the store that was refused before the error text is made.
  host::name_refusal(what);
  WQAERR(kAllocNoMemory, ERRMES);
  // (the error exit writes the trace line with the error)
  R.raised = true;
  R.internal = false;
}

// Must run before run_loops(): the loops raise KSUBIN and KATTMP before using them, so both have
// to start at zero.
void prepare_loops(Run& R) {
  LoopState& L = R.ls;
  RunSwitches& S = R.sw;
  // One pass more than NPASS leaves room for the extrapolation, or for the closing pass of a
  // one-pass calculation. Without equations or simulation a single pass is left.
  L.MXPASS = L.NPASS + 1;
  if (!S.DOEQ || !S.DOSIM) {
    L.MXPASS = 1;
    L.EXTRAP = 0;
  }
  if (L.NSUBIN > 1 || L.NPASS == 1) {
    S.SSL = 'n';
    S.SUP = 'n';
  }
  // The first trial subinterval under AUTACC: NSUBIN 4 gives 0 to 0.25. This must happen before
  // attempt() replaces NSUBIN with its running count.
  if (S.AUTACC) {
    L.SBLEN = 1.0 / L.NSUBIN;
    L.SUBBEG = 0.0;
    L.SUBEND = L.SBLEN;
  }
  L.KSUBIN = 0;
  L.KATTMP = 0;
}

// Returns EndOfRun or Error, never GoOn.
Outcome run_loops(Run& R, const Phases& P, std::string& ERRMES) { return Loops(R, P, ERRMES).run(); }

}  // namespace novek::driver
