/*
 * Merges the solution of one step, FULSOL, into the cumulative results in MSTSOL, for one plane
 * KMSTSL and one column KCOL per call. The first step copies the solution; later steps combine it
 * by the Euler or a leapfrog rule, the latter keeping the previous cumulative value in LSTSOL.
 * Steps must therefore arrive in order, with both arrays left untouched between them.
 * Floating-point flags are checked on entry, during the combining and at the end, so that a
 * problem is reported where it arose.
 */
#include "multistep/accumulate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/text.h"

namespace novek {

// Warns when the cross term of two percentage changes dwarfs their sum. T = S = 20000 gives a =
// 40000 and b = 4000000, which just meets 100 a <= b; T = S = 1000 gives 200000 against 10000 and
// stays quiet. WARNED silences further warnings until the caller resets it.
void KMWNCH(std::string_view NAME, double T, double S, int32_t& WARNED, std::string& ERRMES) {
  static const char* kName = "KMWNCH";
  if (WARNED == 0) {
    const double a = std::fabs(T) + std::fabs(S);
    const double b = std::fabs(T * S) / 100.0;
    if (a >= 100.0 && 100.0 * a <= b) {
      WARNED = 1;
      std::string e;
      WQTOG('t', 0, " \\%\\%WARNING. Should \"%t\" be %s?", "\\x", "\\x", NAME,
            "a \"Variable (Change)\" in the KELVO file", " ", 0, 0, 0.0f, 0.0f, e);
      if (is_error(e)) {
        ERRMES = e;
        return PERET(kName);
      }
      WQWRN("in", 1);
      std::string w = "W-Should " + fixed(NAME, 15) + " be a Change variable?";
      if (w.size() > 70) w.resize(70);
      ERRMES = w;
    }
  }
  if (!fp_problem_pending()) return;
  // A separate text is used so that a warning already placed in ERRMES survives unless an error
  // replaces it.
  std::string e;
  WQAPRW("while checking solutions in subroutine KMWNCH", " ", e);
  if (is_error(e)) {
    ERRMES = e;
    PERET(kName);
  }
}

void KMCBSL(int32_t MBNCOL, int32_t& TBCOL, int32_t NPLANE, Store<float>& MSTSOL, int32_t KMSTSL,
            const Store<float>& FULSOL, Store<float>& LSTSOL, int32_t NVAR, std::span<const int32_t> BVCNCP,
            std::string_view BVTP, const std::vector<std::string>& VNAMES, const NamingTables& NT,
            std::string_view METHOD, int32_t KSTEPA, int32_t STEPCT, int32_t NSTEP, int32_t /*UNUSED*/, int32_t& NPLEV,
            int32_t MMSBT, int32_t /*NSUBTO*/, int32_t KCOL, std::string& ERRMES) {
  static const char* kName = "KMCBSL";
  WQAPRW("before calling subroutine KMCBSL", " ", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // MMSBT must be the value the arrays were allocated with, since it sets the stride between
  // planes. MBNCOL = 100, MMSBT = 2 and NPLANE = 3 require 900 entries in MSTSOL and 300 in
  // LSTSOL.
  const int64_t ncol = static_cast<int64_t>(MMSBT) + 1;
  if (NVAR < 0 || static_cast<size_t>(NVAR) > BVCNCP.size() || static_cast<size_t>(NVAR) > BVTP.size() ||
      KMSTSL < 1 || KMSTSL > NPLANE || KCOL < 1 || KCOL > ncol || MBNCOL < 0 ||
      !holds(MSTSOL, static_cast<int64_t>(MBNCOL) * ncol * NPLANE) || !holds(LSTSOL, static_cast<int64_t>(MBNCOL) * ncol)) {
    return internal_error(kName, "E-Solution arrays do not match", ERRMES);
  }
  // TBCOL is worked out only on the first step of the first plane; other calls rely on the caller
  // handing the same value back. The sum is checked in 64 bits before it is narrowed.
  if (STEPCT == 1 && KMSTSL == 1) {
    int64_t total = 0;
    INTTOT(NVAR, std::vector<int32_t>(BVCNCP.begin(), BVCNCP.begin() + NVAR), total, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (total > MBNCOL) return internal_error(kName, "E-TBCOL exceeds MBNCOL", ERRMES);
    TBCOL = static_cast<int32_t>(total);
  }
  if (TBCOL > MBNCOL || TBCOL > FULSOL.extent()) return internal_error(kName, "E-TBCOL exceeds MBNCOL", ERRMES);
  const int64_t mb = MBNCOL;
  int32_t problem = 0;
  if (STEPCT == 1) {
    for (int64_t j = 1; j <= TBCOL; ++j) {
      at3(MSTSOL, mb, ncol, j, KCOL, KMSTSL) = FULSOL(j);
      // Before the first step the cumulative change was zero, and the first leapfrog update starts
      // from that value.
      at3(LSTSOL, mb, ncol, j, KCOL, 1) = 0.0f;
    }
  } else {
    const bool euler = is_method(METHOD, "euler");
    const bool lf = leapfrog(METHOD);
    // A step number beyond NSTEP marks the closing smoothing pass.
    const bool smoothing = KSTEPA > NSTEP;
    // The new cumulative value of component k ("p" or "c", with Euler or a
    // leapfrog method), from s, its old value and, for "p", the total's
    // value t read before the update.
    const auto combine = [&](int64_t k, char type, double s, double t) {
      // With s = 1 throughout and type "c", three leapfrog steps give u = 1, 2, 3 and leave m = 2;
      // smoothing then gives (2 + 3 + 1) / 2 = 3. For "p" the term s t / 100 compounds: Euler with
      // u = t = 10 and s = 5 gives 15.5. Sums are formed in double and rounded once on storing.
      float& uref = at3(MSTSOL, mb, ncol, k, KCOL, KMSTSL);
      const double u = uref;
      float& mref = at3(LSTSOL, mb, ncol, k, KCOL, 1);
      const double m = mref;
      double nu = u;
      if (euler) {
        nu = type == 'p' ? u + s + t * s / 100.0 : u + s;
      } else if (!smoothing) {
        nu = type == 'p' ? m + 2.0 * s + 2.0 * s * t / 100.0 : m + 2.0 * s;
        mref = static_cast<float>(u);
      } else {
        nu = type == 'p' ? (m + u + s + s * t / 100.0) / 2.0 : (m + u + s) / 2.0;
        mref = static_cast<float>(u);
      }
      uref = static_cast<float>(nu);
    };
    // A cumulative change of -100 percent or less means a level that is zero or negative. NPLEV is
    // only ever raised from 0 to 1 here.
    const auto levels_test = [&](int64_t k) {
      const float test = euler ? at3(MSTSOL, mb, ncol, k, KCOL, KMSTSL) : at3(MSTSOL, mb, ncol, k, 1, KMSTSL);
      if (test <= -100.0f && NPLEV == 0) NPLEV = 1;
    };
    std::vector<float> kept_u, kept_m;
    int64_t j = 0;
    for (int32_t v = 1; v <= NVAR; ++v) {
      const char type = BVTP[static_cast<size_t>(v - 1)];
      const int32_t n = BVCNCP[static_cast<size_t>(v - 1)];
      int32_t warned = 0;
      if (type != 'p' && type != 'c' && type != 'n') {
        std::string e;
        WQTO1("\\n Combining solutions for variables of\\n%s", "  unspecified type is not yet implemented.", 0, e);
        ERRMES = "E-Not implemented";
        PERETM(kName, ERRMES);
        return;
      }
      // Keeps the component counts from running past TBCOL before any entry of this variable is
      // touched.
      if (j + n > TBCOL) return internal_error(kName, "E-TOTCOL,BVCNCP problem", ERRMES);
      const std::string_view name =
          static_cast<size_t>(v) <= VNAMES.size() ? std::string_view(VNAMES[static_cast<size_t>(v - 1)]) : " ";
      // Outside the warning test of the cumulative column the flags are read
      // once for the variable, its values kept. Only when one was raised is
      // the variable combined again from those values, each component
      // followed by its check, which names every component that raises one.
      if (n > 0 && (euler || lf || type == 'n') && !(type == 'p' && KCOL == 1) && !fp_problem_pending()) {
        // The entries of a variable are adjacent, as the first index runs fastest, so one pointer
        // and a count cover them.
        float* u0 = &at3(MSTSOL, mb, ncol, j + 1, KCOL, KMSTSL);
        float* m0 = &at3(LSTSOL, mb, ncol, j + 1, KCOL, 1);
        kept_u.assign(u0, u0 + n);
        kept_m.assign(m0, m0 + n);
        for (int64_t k = j + 1; k <= j + n; ++k) {
          if (type == 'n') {
            at3(MSTSOL, mb, ncol, k, KCOL, KMSTSL) = FULSOL(k);
            continue;
          }
          combine(k, type, FULSOL(k), at3(MSTSOL, mb, ncol, k, 1, KMSTSL));
          if (type == 'p') levels_test(k);
        }
        if (type == 'n' || !fp_problem_pending()) {
          j += n;
          continue;
        }
        // The old values must be back before the second pass, or the step would be added twice.
        // Clearing the flags keeps the first component from being blamed for a problem raised by a
        // later one.
        std::copy(kept_u.begin(), kept_u.end(), u0);
        std::copy(kept_m.begin(), kept_m.end(), m0);
        clear_fp_flags();
      }
      for (int32_t c = 1; c <= n; ++c) {
        ++j;
        const double s = FULSOL(j);
        // Read before combine, because for KCOL = 1 this is the very entry being updated. For
        // other columns it is whatever column 1 holds at the time of the call, so the order in
        // which the caller treats the columns matters.
        const double t = at3(MSTSOL, mb, ncol, j, 1, KMSTSL);
        if (type == 'n') {
          at3(MSTSOL, mb, ncol, j, KCOL, KMSTSL) = static_cast<float>(s);
          continue;
        }
        if (!euler && !lf) return internal_error(kName, "E-Unexpected method", ERRMES);
        combine(j, type, s, t);
        std::string e;
        static const std::string mess1 = " The problem occurred while combining multistep solutions", mess2 = "\\n  for %t.";
        // Problems are collected in problem and the loop goes on, so the remaining components are
        // still examined; the error is raised after the last variable.
        component_problem(NT, v, c, mess1, mess2, problem, e);
        if (is_error(e)) {
          ERRMES = e;
          return PERET(kName);
        }
        if (type == 'p') {
          if (KCOL == 1 && warned == 0) {
            // Gets the old total and the new change, not the combined value; warned limits the
            // message to one for each variable.
            KMWNCH(name, t, s, warned, ERRMES);
            if (is_error(ERRMES)) return PERET(kName);
          }
          levels_test(j);
        }
      }
    }
  }
  if (problem) {
    ERRMES = "E-Arithmetic problem encountered during routine KMCBSL";
    PERETM(kName, ERRMES);
    return;
  }
  WQAPRW("while combining solutions in subroutine KMCBSL", " ", ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

}  // namespace novek
