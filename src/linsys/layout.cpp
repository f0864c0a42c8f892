/*
 * Works out how many components each variable and equation has and where each starts among the
 * columns and rows of the condensed system. KMPREQ drives the layout: KMOBSZ sizes the variables
 * and then the equations, KMRCBF turns the sizes into offsets and totals, and the totals are then
 * compared with the declared limits. KMCVC and KMBPRE stand apart from that chain; the first picks
 * variables by status from sizes already computed, the second resets position arrays. Failures
 * travel in ERRMES, which KMPREQ tests after each step.
 */
#include "linsys/layout.h"

#include <limits>

#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

// Multiplies set sizes in 64 bits while one position p runs through LIST. SIZE is filled as
// objects are checked, so after an error the earlier entries are already written.
void KMOBSZ(int32_t NDECL, int32_t NOBJ, const int32_t* NARG, int32_t LISTLEN, const int32_t* LIST,
            std::string_view YN, int32_t MMNST, const int32_t* SSZ, int32_t* SIZE,
            std::string& ERRMES) {
  if (NOBJ < 0 || NOBJ > NDECL || static_cast<int64_t>(YN.size()) < NOBJ) {
    internal_error("KMOBSZ", "E-Unexpected number of objects", ERRMES);
    return;
  }
  int64_t p = 0;
  for (int32_t i = 0; i < NOBJ; ++i) {
    const int32_t k = NARG[i];
    if (k < 0 || p + k > LISTLEN) {
      internal_error("KMOBSZ", "E-Set number out of range", ERRMES);
      return;
    }
    if (YN[static_cast<size_t>(i)] == 'y') {
      int64_t size = 1;
      for (int32_t a = 0; a < k; ++a) {
        const int32_t s = LIST[p + a];
        if (s < 1 || s > MMNST) {
          internal_error("KMOBSZ", "E-Set number out of range", ERRMES);
          return;
        }
        size *= SSZ[s - 1];
        // Testing after each factor stops a growing product before it can leave 64 bits: 100000 x
        // 30000 gives 3000000000, above 2147483647, and ends here. An object without arguments
        // keeps size 1.
        if (size > std::numeric_limits<int32_t>::max()) {
          internal_error("KMOBSZ", "E-Object too large", ERRMES);
          return;
        }
      }
      SIZE[i] = static_cast<int32_t>(size);
    } else if (YN[static_cast<size_t>(i)] == 'n') {
      SIZE[i] = 0;
    } else {
      internal_error("KMOBSZ", "E-Unexpected OBINCH", ERRMES);
      return;
    }
    // Objects of letter "n" also move p, otherwise the next object would read their sets.
    p += k;
  }
}

namespace {

// Offsets of one kind of object; false when the totals overflow.
bool offsets(int32_t n, const int32_t* size, std::string_view st, int32_t* ofs, int32_t& total) {
  int64_t run = 0;
  for (int32_t i = 0; i < n; ++i) {
    // The offset is stored before the size is added. Sizes 3, 2, 4 with statuses c, b, c give
    // offsets 0, 3, 3 and total 7.
    ofs[i] = static_cast<int32_t>(run);
    if (st[static_cast<size_t>(i)] == 'c') run += size[i];
    if (run > std::numeric_limits<int32_t>::max()) return false;
  }
  total = static_cast<int32_t>(run);
  return true;
}

}  // namespace

void KMRCBF(int32_t NVAR, const int32_t* VCSZ, std::string_view VCST, int32_t NEQ,
            const int32_t* EQSZ, std::string_view EQST, int32_t* COLOFS, int32_t* ROWOFS,
            int32_t& NUMCOL, int32_t& NUMROW, std::string& ERRMES) {
  if (NVAR < 1 || NEQ < 1 || static_cast<int64_t>(VCST.size()) < NVAR ||
      static_cast<int64_t>(EQST.size()) < NEQ) {
    internal_error("KMRCBF", "E-Unexpected number of objects", ERRMES);
    return;
  }
  if (!offsets(NVAR, VCSZ, VCST, COLOFS, NUMCOL) || !offsets(NEQ, EQSZ, EQST, ROWOFS, NUMROW)) {
    internal_error("KMRCBF", "E-System too large", ERRMES);
    return;
  }
  if (NVAR == 1 && VCST[0] != 'c') {
    internal_error("KMRCBF", "E-No vectors in condensed system", ERRMES);
    return;
  }
  if (NEQ == 1 && EQST[0] != 'c') {
    internal_error("KMRCBF", "E-No equations in condensed system", ERRMES);
    return;
  }
}

// Later steps read what earlier ones wrote: VCSZ and EQSZ must be complete before KMRCBF sums
// them, and NUMCOL and NUMROW before the limits are tested.
void KMPREQ(int32_t NVAR, const int32_t* VNIN, std::string_view VCPG, int32_t* VCSZ,
            std::string_view VCST, int32_t MMVSTN, const int32_t* VSTN, int32_t NEQ,
            const int32_t* ENIN, std::string_view EQPG, int32_t* EQSZ, std::string_view EQST,
            int32_t LESTN, const int32_t* ESTN, int32_t MMNST, const int32_t* SSZ,
            int32_t MMNCOL, int32_t MMNROW, int32_t* COLOFS, int32_t& NUMCOL, int32_t* ROWOFS,
            int32_t& NUMROW, std::string& ERRMES) {
  KMOBSZ(NVAR, NVAR, VNIN, MMVSTN, VSTN, VCPG, MMNST, SSZ, VCSZ, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMPREQ");
    return;
  }
  KMOBSZ(NEQ, NEQ, ENIN, LESTN, ESTN, EQPG, MMNST, SSZ, EQSZ, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMPREQ");
    return;
  }
  KMRCBF(NVAR, VCSZ, VCST, NEQ, EQSZ, EQST, COLOFS, ROWOFS, NUMCOL, NUMROW, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMPREQ");
    return;
  }
  bool small = false;
  INCPAR(NUMROW, MMNROW, "MMNROW", ERRMES);
  if (is_error(ERRMES)) {
    // Blanking the first character clears the error mark so the column limit is tested too; small
    // remembers that a limit failed.
    set_first(ERRMES, ' ');
    small = true;
  }
  INCPAR(NUMCOL, MMNCOL, "MMNCOL", ERRMES);
  if (is_error(ERRMES)) {
    set_first(ERRMES, ' ');
    small = true;
  }
  if (!small) return;
  WQTO1(R"(\n \%\% At least one of the parameters MMNROW,MMNCOL %s)",
        "has a value which is too small.", 0, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMPREQ");
    return;
  }
  ERRMES = "E-At least one of MMNROW,MMNCOL is too small";
  PERETM("KMPREQ", ERRMES);
}

void KMCVC(std::string_view ACTION, int32_t NVAR, const std::string* VCNM, const int32_t* VCSZ,
           std::string_view VCST, int32_t NEXPEC, std::vector<std::string>& NAMES,
           std::vector<int32_t>& SIZES, std::string& ERRMES) {
  const bool with_b = equal_trimmed(ACTION, "b");
  if (!with_b && !equal_trimmed(ACTION, "c")) {
    internal_error("KMCVC", "E-Unexpected ACTION", ERRMES);
    return;
  }
  NAMES.clear();
  SIZES.clear();
  for (int32_t v = 0; v < NVAR && v < static_cast<int32_t>(VCST.size()); ++v) {
    const char st = VCST[static_cast<size_t>(v)];
    if (st == 'c' || (with_b && st == 'b')) {
      NAMES.push_back(fixed(VCNM[v], 15));
      SIZES.push_back(VCSZ[v]);
    }
  }
  // The lists are filled before their length is compared with NEXPEC, so on a mismatch they still
  // hold what was found.
  TSTEQI(static_cast<int32_t>(NAMES.size()), NEXPEC, "E 1 100", ERRMES);
  if (is_error(ERRMES)) {
    WQPGER(0);
    PERETM("KMCVC", ERRMES);
  }
}

void KMBPRE(int32_t PRELIM, int32_t USOEBC, int32_t COEFFL, int32_t& NRCPOS, int32_t& NICPOS,
            int32_t MMNCS, int32_t NUMCS, int32_t* CSPOS, int32_t SSMPFL, int32_t& NSSMP,
            int32_t MMNSS, int32_t NUMSS, int32_t* SSMPST, std::string& ERRMES) {
  if (PRELIM == 0 || USOEBC != 0) return;
  if (COEFFL != 0) {
    if (NUMCS < 0 || NUMCS > MMNCS) {
      internal_error("KMBPRE", "E-Unexpected number of coefficients", ERRMES);
      return;
    }
    NRCPOS = 0;
    NICPOS = 0;
    // This exchanges states rather than setting a fixed one: -1 and positive positions become 0,
    // and 0 becomes -1, so a second call would not leave the array as the first did.
    for (int32_t i = 0; i < NUMCS; ++i) CSPOS[i] = (CSPOS[i] == 0) ? -1 : 0;
  }
  if (SSMPFL != 0) {
    if (NUMSS < 0 || NUMSS > MMNSS) {
      internal_error("KMBPRE", "E-Unexpected number of subsets", ERRMES);
      return;
    }
    NSSMP = 0;
    for (int32_t i = 0; i < NUMSS; ++i) SSMPST[i] = 0;
  }
}

}  // namespace novek
