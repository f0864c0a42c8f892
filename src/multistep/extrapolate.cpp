/*
 * Combines the multistep solutions of one column into an extrapolated change for the subinterval
 * and adds that change to the result accumulated so far. KMPEXT drives the work: KMREXT forms
 * EXTSOL, the start values are put in place, KMCBS2 merges the two into ENDSOL, and the result
 * goes to the end-solution file and the accuracy output. This order matters because ENDSOL is both
 * input and output of the merge. Arithmetic problems are tracked through the floating-point flags,
 * so that the components concerned can be named.
 */
#include "multistep/extrapolate.h"

#include <algorithm>
#include <vector>

#include "files/datarecords.h"
#include "modules/offsets.h"
#include "multistep/accuracy.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/text.h"

namespace novek {

namespace {

// The loops of KMREXT index BVCNCP by variable and the solutions by a running position; equal
// totals guarantee that this position ends exactly at TBCOL.
bool counts_match(int32_t NVAR, std::span<const int32_t> BVCNCP, int32_t TBCOL, std::string_view ROUTINE,
                  std::string& ERRMES) {
  if (NVAR < 0 || static_cast<size_t>(NVAR) > BVCNCP.size()) {
    internal_error(ROUTINE, "E-TOTCOL,BVCNCP problem", ERRMES);
    return false;
  }
  int64_t total = 0;
  INTTOT(NVAR, std::vector<int32_t>(BVCNCP.begin(), BVCNCP.begin() + NVAR), total, ERRMES);
  if (is_error(ERRMES)) {
    PERET(ROUTINE);
    return false;
  }
  if (total != TBCOL) {
    internal_error(ROUTINE, "E-TOTCOL,BVCNCP problem", ERRMES);
    return false;
  }
  return true;
}

}  // namespace

void KMREXT(int32_t NPASS, std::span<const int32_t> MSTSL, int32_t MBNCOL, int32_t TBCOL, const Store<float>& MSTSOL,
            Store<float>& EXTSOL, int32_t MMSBT, int32_t KCOL, std::string_view METHOD, int32_t NVAR,
            const std::vector<std::string>& /*VNAMES*/, std::span<const int32_t> BVCNCP, const NamingTables& NT,
            std::string& ERRMES) {
  static const char* kName = "KMREXT";
  WQTO("\\n (Extrapolating.)", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQAPRW("before calling subroutine KMREXT", " ", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (!counts_match(NVAR, BVCNCP, TBCOL, kName, ERRMES)) return;
  const int64_t ncol = static_cast<int64_t>(MMSBT) + 1;
  if (TBCOL > MBNCOL || KCOL < 1 || KCOL > ncol || !holds(MSTSOL, static_cast<int64_t>(MBNCOL) * ncol * NPASS) ||
      !holds(EXTSOL, TBCOL) || MSTSL.size() < static_cast<size_t>(NPASS)) {
    return internal_error(kName, "E-Solution arrays do not match", ERRMES);
  }
  double m[3] = {0, 0, 0};
  // The weights assume an error falling with the number of steps for Euler and with its square for
  // the other methods, hence the squaring.
  for (int32_t p = 0; p < NPASS && p < 3; ++p) {
    m[p] = MSTSL[static_cast<size_t>(p)];
    if (!is_method(METHOD, "euler")) m[p] *= m[p];
  }
  double w1 = 0, w2 = 0, w3 = 0;
  // The weights add up to 1 and cancel the leading error term. Euler with 2 and 4 steps gives -1
  // and 2; a method with squared counts gives 4 and 16, so -1/3 and 4/3. The step counts must
  // differ, or D is zero.
  if (NPASS == 2) {
    const double D = m[1] - m[0];
    w1 = -(m[0] / D);
    w2 = m[1] / D;
  } else if (NPASS == 3) {
    // The third solution allows the next error term to be cancelled too. Euler with 1, 2 and 4
    // steps has D = 6 and weights 1/3, -2 and 8/3, again adding up to 1.
    const double D = (m[2] - m[0]) * (m[1] - m[0]) * (m[2] - m[1]);
    w1 = m[0] * m[0] * (m[2] - m[1]) / D;
    w2 = -(m[1] * m[1] * (m[2] - m[0]) / D);
    w3 = m[2] * m[2] * (m[1] - m[0]) / D;
  } else {
    ERRMES = "E-not implemented";
    PERETM(kName, ERRMES);
    return;
  }
  int32_t problem = 0;
  int64_t i = 0;
  const auto extrapolate = [&](int64_t k) {
    // The sum is formed in double precision, because weights of opposite sign make large parts of
    // the terms cancel.
    const double s1 = at3(MSTSOL, MBNCOL, ncol, k, KCOL, 1), s2 = at3(MSTSOL, MBNCOL, ncol, k, KCOL, 2);
    double sum = w1 * s1 + w2 * s2;
    if (NPASS == 3) sum += w3 * static_cast<double>(at3(MSTSOL, MBNCOL, ncol, k, KCOL, 3));
    EXTSOL(k) = static_cast<float>(sum);
  };
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t n = BVCNCP[static_cast<size_t>(v - 1)];
    // The flags are read once for the variable. Only when one was raised is
    // the variable extrapolated again, each component followed by its check,
    // which names every component that raises one.
    if (!fp_problem_pending()) {
      for (int64_t k = i + 1; k <= i + n; ++k) extrapolate(k);
      if (!fp_problem_pending()) {
        i += n;
        continue;
      }
      // Without clearing, the flag raised in the quick pass would be blamed on the first component
      // checked. The position i has not moved and MSTSOL is unchanged, so the second pass repeats
      // the same sums.
      clear_fp_flags();
    }
    for (int32_t c = 1; c <= n; ++c) {
      ++i;
      extrapolate(i);
      std::string e;
      static const std::string mess1 = " The problem occurred while extrapolating multistep solutions",
                               mess2 = "\\n for %t.";
      component_problem(NT, v, c, mess1, mess2, problem, e);
      if (is_error(e)) {
        ERRMES = e;
        return PERET(kName);
      }
    }
  }
  // The error is held back until the loop is over, so that the log names the components of all
  // variables and not just the first.
  if (problem) {
    ERRMES = "E-Arithmetic problem encountered during routine KMREXT";
    PERETM(kName, ERRMES);
    return;
  }
  WQAPRW("while extrapolating in subroutine KMREXT", " ", ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

void KMCBS2(int32_t MBNCOL, int32_t TBCOL, Store<float>& ENDSOL, const Store<float>& EXTSOL, int32_t NVAR,
            const std::vector<std::string>& /*VNAMES*/, std::span<const int32_t> BVCNCP, std::string_view BVTP,
            const NamingTables& NT, int32_t KSUBIN, int32_t& NPLEV, const Store<float>& PNDSOL,
            std::string& ERRMES) {
  static const char* kName = "KMCBS2";
  WQAPRW("before combining subtotal solutions", " in subroutine KMCBS2", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (TBCOL > MBNCOL || !holds(ENDSOL, TBCOL) || !holds(EXTSOL, TBCOL) || !holds(PNDSOL, TBCOL)) {
    return internal_error(kName, "E-Solution arrays do not match", ERRMES);
  }
  int32_t problem = 0;
  // Nothing has accumulated before the first subinterval, so its change is the result whatever the
  // variable type.
  if (KSUBIN == 1) {
    for (int64_t i = 1; i <= TBCOL; ++i) ENDSOL(i) = EXTSOL(i);
  } else {
    if (NVAR < 0 || static_cast<size_t>(NVAR) > BVCNCP.size() || static_cast<size_t>(NVAR) > BVTP.size()) {
      return internal_error(kName, "E-TOTCOL,BVCNCP problem", ERRMES);
    }
    int64_t i = 0;
    std::vector<float> before;
    for (int32_t v = 1; v <= NVAR; ++v) {
      const char type = BVTP[static_cast<size_t>(v - 1)];
      if (type != 'p' && type != 'c' && type != 'n') return internal_error(kName, "E-Unexpected variable type", ERRMES);
      const int32_t n = BVCNCP[static_cast<size_t>(v - 1)];
      const auto combine = [&](int64_t k) {
        const double X = ENDSOL(k), Y = EXTSOL(k), Z = PNDSOL(k);
        if (type == 'p') {
          // Percentage changes compound: Y applies to a level already changed by Z percent. With X
          // = Z = 10 and Y = 20 the result is 30 + 2 = 32, as 1.1 * 1.2 = 1.32. For a subtotal X
          // is only its own share, while Z can be the cumulative change.
          ENDSOL(k) = static_cast<float>((X + Y) + Z * Y / 100.0);
          // A change of -100 percent or lower means that the level has reached zero or changed
          // sign. NPLEV records this once and is not reset here.
          if (ENDSOL(k) <= -100.0f && NPLEV == 0) NPLEV = 1;
        } else if (type == 'c') {
          ENDSOL(k) = static_cast<float>(X + Y);
        } else {
          ENDSOL(k) = static_cast<float>(Y);
        }
      };
      // The flags are read once for the variable (its values kept). Only
      // when one was raised is the variable combined again from those
      // values, each component followed by its check, which names every
      // component that raises one.
      if (n > 0 && i + n <= TBCOL && !fp_problem_pending()) {
        before.assign(&ENDSOL(i + 1), &ENDSOL(i + 1) + n);
        for (int64_t k = i + 1; k <= i + n; ++k) combine(k);
        // Type 'n' just takes over the newest value without combining, so it needs no check.
        if (type == 'n' || !fp_problem_pending()) {
          i += n;
          continue;
        }
        // ENDSOL was overwritten by the quick pass, and combining again without restoring it would
        // add the change twice: for type 'c', 10 and 20 would give 50 instead of 30.
        std::copy(before.begin(), before.end(), &ENDSOL(i + 1));
        clear_fp_flags();
      }
      for (int32_t c = 1; c <= n; ++c) {
        ++i;
        // The component counts were not compared with TBCOL beforehand, so the position is tested
        // here before it is used.
        if (i > TBCOL) return internal_error(kName, "E-TOTCOL,BVCNCP problem", ERRMES);
        combine(i);
        if (type == 'n') continue;
        std::string e;
        static const std::string mess1 = " The problem occurred while combining multistep solutions",
                                 mess2 = "\\n  for %t.";
        component_problem(NT, v, c, mess1, mess2, problem, e);
        if (is_error(e)) {
          ERRMES = e;
          return PERET(kName);
        }
      }
    }
  }
  if (problem) {
    ERRMES = "E-Arithmetic problem encountered during routine KMCBS2";
    PERETM(kName, ERRMES);
    return;
  }
  WQAPRW("while combining solutions in subroutine KMCBS2", " ", ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

void KMPEXT(int32_t EXTPAS, int32_t NPLANE, int32_t NPASS, int32_t KMSTSL, int32_t MBNCOL, int32_t TBCOL,
            std::span<const int32_t> MSTSL, int32_t MMSBT, int32_t NSUBTO, int32_t KCOL, const Store<float>& MSTSOL,
            std::string_view METHOD, int32_t NVAR, const std::vector<std::string>& VNAMES,
            std::span<const int32_t> BVCNCP, std::string_view BVTP, const NamingTables& NT, int32_t& NPLEV,
            int32_t AUTACC, XacState& X, int32_t KSUBIN, int32_t NSUBIN, Store<char>& MVXTPC,
            const SimresPlacement& SP, Store<float>& EXTSOL, Store<float>& PNDSOL, Store<float>& ENDSOL,
            int32_t PNSUN, int32_t PNSOPN, int32_t ENSUN, int32_t ENSOPN, std::string& ERRMES) {
  static const char* kName = "KMPEXT";
  int32_t mmrlr = 0;
  WQBNF1("mmrlr", mmrlr, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  const int64_t ncol = static_cast<int64_t>(MMSBT) + 1;
  if (TBCOL > MBNCOL || KCOL < 1 || KCOL > ncol || !holds(ENDSOL, TBCOL) || !holds(PNDSOL, TBCOL) ||
      !holds(MSTSOL, static_cast<int64_t>(MBNCOL) * ncol * NPLANE)) {
    return internal_error(kName, "E-Solution arrays do not match", ERRMES);
  }
  // Without extrapolation ENDSOL is filled only in the single-pass case, from the first solution,
  // at the call with KMSTSL 2; other calls change nothing.
  if (EXTPAS == 0) {
    if (NPASS == 1 && KMSTSL == 2) {
      for (int64_t i = 1; i <= TBCOL; ++i) ENDSOL(i) = at3(MSTSOL, MBNCOL, ncol, i, KCOL, 1);
    }
    return;
  }
  KMREXT(NPASS, MSTSL, MBNCOL, TBCOL, MSTSOL, EXTSOL, MMSBT, KCOL, METHOD, NVAR, VNAMES, BVCNCP, NT, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // Each call reads the next record of the previous-solution file, so columns must be processed in
  // the order in which they were written. PNDSOL is not touched in this case and keeps the values
  // the caller passed in.
  if (PNSOPN) {
    int32_t n = 0;
    std::string key(4, ' ');
    R1R1BD(PNSUN, static_cast<int32_t>(ENDSOL.extent()), "MBNCOL", ENDSOL.data(), 1, n, "    ", key, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (n != TBCOL) return internal_error(kName, "E-End solution of another length", ERRMES);
  } else {
    // The start values have to be saved before KMCBS2 overwrites ENDSOL. X and Z are then the same
    // in its percentage formula.
    for (int64_t i = 1; i <= TBCOL; ++i) PNDSOL(i) = ENDSOL(i);
  }
  KMCBS2(MBNCOL, TBCOL, ENDSOL, EXTSOL, NVAR, VNAMES, BVCNCP, BVTP, NT, KSUBIN, NPLEV, PNDSOL, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // These records are what KMCEPS later copies into the previous-solution file, with TBCOL as the
  // length it checks.
  if (ENSOPN) {
    WR1R1B(ENSUN, static_cast<int32_t>(ENDSOL.extent()), ENDSOL.data(), 1, TBCOL, mmrlr, "    ", ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  KMEXSL(X.XACUN, X.XACOPN, NPLANE, NPASS, MSTSL, MBNCOL, MSTSOL, EXTSOL, NVAR, BVCNCP, VNAMES, BVTP, X.XACCNT,
         X.MMLIST, X.TSXLST, X.SLXLST, METHOD, X.RQF, X.SWKUN, AUTACC, KSUBIN, NSUBIN, kLMMRES, X.NCODE, kLMMFIG,
         X.NFIGL, X.XACSEL, MVXTPC, MMSBT, NSUBTO, KCOL, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  X.XACWRT = X.XACOPN;
  // Only the first column is handed on, and it is EXTSOL, the change over this subinterval, rather
  // than the accumulated ENDSOL.
  if (KCOL == 1 && SP.SIMRES != nullptr) {
    KMSPDV("b", SP.MMNST, SP.NUMST, SP.SSZ, SP.SZUB, SP.NUMVAR, SP.VCST, SP.VNIN, SP.MMVSTN, SP.VSTN, MBNCOL,
           EXTSOL.data(), SP.DSMRES, SP.SIMRES, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
  }
}

}  // namespace novek
