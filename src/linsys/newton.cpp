/*
 * Prints the banner that opens a step, settles how Newton corrections are to be given, and reports
 * the matrix column of the scalar "$del_Newton". KMNEWT reads the loop state in a NewtonStep and
 * leaves its decisions there, lengthening the caller's step count through a pointer. KMRELE only
 * reads the matrix, which must already be sorted by columns with COLPTR filled. Both find the
 * variable by name with GICFD, and neither treats its absence as an error.
 */
#include "linsys/newton.h"

#include <cmath>

#include "runctl/answers.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

constexpr const char* kNewtonVar = "$del_Newton";

// Gives true when ERRMES holds an error, after adding the routine's name to the trace. Callers
// return at once, so each level is traced once.
bool fail(const char* name, std::string& ERRMES) {
  if (!is_error(ERRMES)) return false;
  PERET(name);
  return true;
}

}  // namespace

void KMRELE(int32_t ISTEP, int32_t INEWT, const float* EQCOEF, const int32_t* EQROW,
            const int32_t* COLPTR, int32_t NVAR, const std::vector<std::string>& VCNM,
            const std::vector<int32_t>& VCSZ, const LabelTables& L, std::string& ERRMES) {
  constexpr const char* kName = "KMRELE";
  int32_t found = 0, index = 0;
  GICFD(kNewtonVar, VCNM, 1, NVAR, found, index, ERRMES);
  if (fail(kName, ERRMES)) return;
  if (found == 0) {
    WQTO(" Variable $del_newton not found.", ERRMES);
    fail(kName, ERRMES);
    return;
  }
  // A variable with several components would span several columns, so it is left unreported,
  // without a message.
  if (VCSZ[static_cast<size_t>(index - 1)] != 1) return;
  int64_t before = 0;
  // The sizes of the preceding variables give the column number. With sizes 3, 2, 1 and index 3,
  // before is 5 and j is 6, so the entries run from COLPTR[5] up to, but not including, COLPTR[6],
  // both 1-based positions.
  INTTOT(index - 1, VCSZ, before, ERRMES);
  if (fail(kName, ERRMES)) return;
  const int64_t j = before + 1;
  float sumabs = 0.0f, sumsq = 0.0f, big = 0.0f;
  int32_t bigrow = 0;
  float bigval = 0.0f;
  for (int32_t p = COLPTR[j - 1]; p < COLPTR[j]; ++p) {
    const float a = EQCOEF[p - 1];
    const float m = std::fabs(a);
    if (m > 100.0f) {
      WQTOG('t', 0, " eqrow = %i eqcoef = %r", "\\x", "\\x", " ", " ", " ", EQROW[p - 1], 0, a,
            0.0f, ERRMES);
      if (fail(kName, ERRMES)) return;
    }
    sumabs += m;
    sumsq += a * a;
    // The strict comparison keeps the first of equal terms and leaves bigrow at 0 when the column
    // is empty or all zero.
    if (m > big) {
      big = m;
      bigrow = EQROW[p - 1];
      bigval = a;
    }
  }
  const float norm = std::sqrt(sumsq);
  if (INEWT != 0) {
    WQTO2(R"(\n [Newton correction number %i after %i Euler steps.])", "\\x", " ", " ", INEWT,
          ISTEP, ERRMES);
  } else if (ISTEP > 0) {
    WQTO1(R"(\n [Step number %i.])", " ", ISTEP, ERRMES);
  } else if (ISTEP == 0) {
    WQTO(R"(\n Newton correction terms.)", ERRMES);
  }
  if (fail(kName, ERRMES)) return;
  WQTOG('t', 0, " Sum of absolute values of the del_Newton terms is %r.",
        "\\n  The norm of this vector is %r.", "\\x", " ", " ", " ", 0, 0, sumabs, norm, ERRMES);
  if (fail(kName, ERRMES)) return;
  // Without a nonzero term there is no equation to name; the zero sum and norm have been printed
  // by now.
  if (bigrow == 0) return;
  std::string text = blanks(256);
  int32_t len = 0;
  WQEQN0(bigrow, L, 1, text, len, ERRMES);
  if (fail(kName, ERRMES)) return;
  WQTOG('t', 0, " Largest $del_Newton term is in equation\\b %t.",
        "\\n The $del_newton term in this is %r.", "\\x", text.substr(0, static_cast<size_t>(len)),
        " ", " ", 0, 0, bigval, 0.0f, ERRMES);
  fail(kName, ERRMES);
}

void KMNEWT(NewtonStep& S, int32_t NVAR, const std::vector<std::string>& VCNM,
            std::string& VARSTA, std::string& ERRMES) {
  constexpr const char* kName = "KMNEWT";
  if (S.PRELIM != 0) {
    WQTO1(R"(\n --->  Beginning the preliminary %s)", "pass (aimed at sets and subsets).", 0,
          ERRMES);
  } else if (S.RESULT == 0 && S.KMSTSL <= S.NPASS) {
    if (S.DOSIM == 0) {
      WQTO(R"(\n --->  Beginning the reads, formulas (etc).)", ERRMES);
    } else if (S.NSUBIN == 1) {
      WQTO2(R"(\n --->  Beginning pass number %i)", " of %i-pass calculation.", " ", " ", S.KSTEP,
            *S.NSTEPS, ERRMES);
    } else {
      // WQTO2 takes two integers, already used for the step and the step count, so the subinterval
      // number goes in as text.
      std::string digits = blanks(12);
      int32_t n = 0;
      WQPITC(S.KSUBIN, digits, n, ERRMES);
      if (fail(kName, ERRMES)) return;
      WQTO2(R"(\n --->  Beginning pass number %i)", " of %i-pass calculation, %s %t.",
            "subinterval", digits.substr(0, static_cast<size_t>(n)), S.KSTEP, *S.NSTEPS, ERRMES);
    }
  }
  if (fail(kName, ERRMES)) return;
  // Defaults for the cases below: the usual-shocks branch and the dialogue keep NEWTSW at 1, and
  // only the middle branch clears it.
  S.NEWTSW = 1;
  S.ANSWER = ' ';
  if (S.DOSIM != 0 && S.NWT != 0 && !equal_trimmed(S.METHOD, "euler")) {
    WQTO(R"(\n For Newton solution, you must select Euler's method.)", ERRMES);
    if (fail(kName, ERRMES)) return;
    ERRMES = "E - Newton solution needs Euler method";
    PERETM(kName, ERRMES);
    return;
  }
  if (S.NWT == 0 || S.PRELIM != 0 || S.DOSIM == 0) {
    S.NNEWT = 0;
    S.ANSWER = 'u';
  } else if (S.NPASS < S.KMSTSL || S.RESULT != 0 || S.EQCAP == 0) {
    S.NEWTSW = 0;
    S.NNEWT = 0;
    S.ANSWER = 'n';
  } else {
    WQTO2(R"(\n Do you want to)", "\\n    give the usual shocks                        [u] or",
          " ", " ", 0, 0, ERRMES);
    if (!is_error(ERRMES)) WQTO("    add a Newton correction to the usual shocks  [c], or", ERRMES);
    if (fail(kName, ERRMES)) return;
    std::string ans = " ";
    ANSCK(ans, "uc", ERRMES);
    if (fail(kName, ERRMES)) return;
    S.ANSWER = ans.empty() ? ' ' : ans[0];
    WQTO1(R"(\n How many (if any) %s)", "subsequent Newton corrections do you want?", 0, ERRMES);
    if (fail(kName, ERRMES)) return;
    int32_t more = 0;
    WQINNT(more, ERRMES);
    if (fail(kName, ERRMES)) return;
    if (more < 0) more = 0;
    // NSTEPS grows with the answer: 4 steps and 2 further corrections make 6. A negative answer
    // has been turned into 0, so the count can't shrink.
    S.NNEWT = more;
    *S.NSTEPS += more;
  }
  if (S.DOSIM != 0 || S.DATAONLY != 0) return;
  int32_t found = 0, index = 0;
  GICFD(kNewtonVar, VCNM, 1, NVAR, found, index, ERRMES);
  if (fail(kName, ERRMES)) return;
  if (found == 0) return;
  // GICFD's index is 1-based. With NVAR 5 and index 3, VARSTA becomes "nnynn"; a shorter string is
  // filled only to its own length.
  for (int32_t v = 0; v < NVAR && v < static_cast<int32_t>(VARSTA.size()); ++v) {
    VARSTA[static_cast<size_t>(v)] = (v + 1 == index) ? 'y' : 'n';
  }
}

}  // namespace novek
