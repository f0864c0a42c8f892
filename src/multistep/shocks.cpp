/*
 * Prepares the shocks of one step and turns them into a right-hand side. KMPSHK replaces each
 * total shock in SHOCK by the part that belongs to the current step, and KMNWSH sets the shock of
 * the Newton variable. KMSTRH then multiplies the shocks by the matrix columns of the shocked
 * components and leaves the sum in a solution column. All three rely on SHOCK being packed: by
 * variable in the first two, by shocked component in the last.
 */
#include "multistep/shocks.h"

#include <algorithm>
#include <cmath>

#include "multistep/solvec.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

// Option k is counted from 1 and is off when it lies beyond either NDBG or the vector.
bool debug_set(const std::vector<int32_t>& DBGOPT, int32_t NDBG, int32_t k) {
  return k <= NDBG && static_cast<size_t>(k) <= DBGOPT.size() && DBGOPT[static_cast<size_t>(k - 1)] != 0;
}

// The messages of a levels value that would be exactly zero after
// AFTER substeps of the pass of M substeps (substep J of subinterval S).
void zero_level_messages(float x, std::string_view name, int32_t NSUBIN, int32_t s, int32_t j, int32_t M,
                         std::string& ERRMES) {
  // Failures while writing the message go to the local e and just stop further lines; ERRMES gets
  // the partition error in every case.
  std::string e;
  const char* p1 = "\\n The shock of %r %s to one of the components of '%t'";
  const char* p2 = "\\n  would result in that variable being exactly zero (in";
  if (NSUBIN == 1) {
    WQTOG('t', 0, p1, p2, "\\n  levels) after %i passes of the %i-pass simulation.", "per cent", name, " ", j - 1, M,
          x, 0.0f, e);
  } else {
    WQTOG('t', 0, p1, p2, "\\n  levels) during subinterval number %i,", "per cent", name, " ", s, 0, x, 0.0f, e);
    if (!is_error(e)) WQTO2("  after %i passes of the %i-pass simulation.", "\\x", " ", " ", j - 1, M, e);
  }
  if (!is_error(e))
    WQTO2(" This would make it impossible to assign a shock to this",
          "\\n  percentage-change variable on pass number %i.", " ", " ", j, 0, e);
  if (!is_error(e))
    WQTO2("\\n To rectify this, either change the number of passes", "\\n  in this simulation or change the shock slightly.",
          " ", " ", 0, 0, e);
  ERRMES = "E-Will not be able to partition shock";
}

}  // namespace

// The formulas take SHOCK as the total shocks of the whole simulation and overwrite it, so the
// totals must be put back before the next step's call.
void KMPSHK(int32_t /*UNIT*/, int32_t KSTEPA, int32_t STEPCT, int32_t NSTEP, int32_t KSUBIN, int32_t NSUBIN,
            int32_t NVAR, std::span<const int32_t> SHCNT, std::string_view CVTP, int32_t /*MMSHK*/, int32_t TSHOCK,
            Store<float>& SHOCK, int32_t NPASS, std::span<const int32_t> MSTSL, int32_t SOLNO,
            std::string_view METHOD, const std::vector<std::string>& VNAMES, int32_t AUTACC, double S, double L,
            int32_t NDBG, const std::vector<int32_t>& DBGOPT, std::string& ERRMES) {
  static const char* kName = "KMPSHK";
  if (NVAR < 0 || static_cast<size_t>(NVAR) > SHCNT.size() || static_cast<size_t>(NVAR) > CVTP.size() ||
      NSTEP < 1 || NSUBIN < 1 || NPASS < 1 || static_cast<size_t>(NPASS) > MSTSL.size() ||
      TSHOCK > SHOCK.extent()) {
    return internal_error(kName, "E-Shock tables do not match", ERRMES);
  }
  // N is the steps in a subinterval, T the steps in all subintervals and k the steps already done.
  // For KSUBIN 2, NSTEP 4 and KSTEPA 3, k is 4 + 3 - 1 = 6.
  const double N = NSTEP;
  const double T = static_cast<double>(NSUBIN) * NSTEP;
  const double k = static_cast<double>(KSUBIN - 1) * NSTEP + KSTEPA - 1;
  const bool compounded = debug_set(DBGOPT, NDBG, 43);
  const bool gragg = is_method(METHOD, "gragg");
  int32_t pos = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    const char type = CVTP[static_cast<size_t>(v - 1)];
    const int32_t cnt = SHCNT[static_cast<size_t>(v - 1)];
    // Other types pass only when there is a single step, where the shock is used whole.
    if (T > 1.0 && type != 'p' && type != 'c' && type != 'n') {
      ERRMES = "E-Cannot shock this type of variable";
      PERETM(kName, ERRMES);
      return;
    }
    const std::string_view name =
        static_cast<size_t>(v) <= VNAMES.size() ? std::string_view(VNAMES[static_cast<size_t>(v - 1)]) : " ";
    for (int32_t c = 0; c < cnt; ++c) {
      ++pos;
      // Leaves only the inner loop. Later variables stop here too, and the total of SHCNT then
      // exceeds TSHOCK, which the check reports.
      if (pos > TSHOCK) break;  // the count check below reports it
      const double x = SHOCK(pos);
      double step = x;
      if (type == 'p') {
        // Above -100 per cent the level stays positive all the way, so only shocks of -100 or less
        // can reach zero. The test runs once, at the very first step, so that a failure in a later
        // pass is found before any work is done.
        if (KSUBIN == 1 && SOLNO == 1 && STEPCT == 1 && x <= -100.0) {
          // Every substep of every pass of every subinterval; the first
          // substep of a later subinterval is checked too.
          for (int32_t s = 1; s <= NSUBIN; ++s) {
            for (int32_t p = 1; p <= NPASS; ++p) {
              const int32_t Np = MSTSL[static_cast<size_t>(p - 1)];
              // Gragg takes one substep more than the pass number says, so it also meets the level
              // at the end: -100 is refused here for gragg but not for the other methods.
              const int32_t M = gragg ? Np + 1 : Np;
              // In the first subinterval j = 1 is the starting level, which cannot be zero.
              for (int32_t j = (s == 1 ? 2 : 1); j <= M; ++j) {
                // The level times Np * NSUBIN, which avoids a division and keeps the zero test
                // sharp. With x = -200, Np = 4 and one subinterval it is 400 - 200 * (j - 1), zero
                // at j = 3, after 2 passes.
                const double level = 100.0 * Np * NSUBIN + (static_cast<double>(s - 1) * Np + j - 1) * x;
                if (level == 0.0) {
                  zero_level_messages(static_cast<float>(x), name, NSUBIN, s, j, M, ERRMES);
                  PERETM(kName, ERRMES);
                  return;
                }
              }
            }
          }
        }
        if (AUTACC != 0) {
          // The level before this step, with a base of 100: S is the part of the shock already
          // applied and L the part this subinterval applies. For x = 10, S = 0.5, L = 0.25 and N =
          // 1 it is 105, and the step is 2.5 * 100 / 105, about 2.38 per cent.
          const double d = x * S + 100.0 + (KSTEPA - 1) * (x * L) / N;
          if (d == 0.0) {
            std::string e;
            WQTO2("\\n Error partitioning shock in automatic accuracy case.", "\\n Levels value is zero before this substep.",
                  " ", " ", 0, 0, e);
            ERRMES = "E-Partition shock error";
            PERETM(kName, ERRMES);
            return;
          }
          step = ((x * L) / N) * 100.0 / d;
        } else if (NSUBIN > 1 || NSTEP > 1) {
          // Compounding takes a root of 1 + x / 100, which must be positive, so shocks of -100 or
          // less use equal level changes even when option 43 is on.
          if (x <= -100.0 || !compounded) {
            const double d = 100.0 * T + k * x;
            if (d == 0.0) {
              // The levels value at the start of this step is zero.
              zero_level_messages(static_cast<float>(x), name, NSUBIN, KSUBIN, KSTEPA, NSTEP, ERRMES);
              PERETM(kName, ERRMES);
              return;
            }
            // Equal changes in the level give a different percentage at each step. For x = 10 and
            // T = 2 the steps are 1000 / 200 = 5 and 1000 / 210 = 4.76, taking 100 to 105 and then
            // 110.
            step = 100.0 * x / d;
          } else {
            // The same percentage at every step: x = 21 with T = 2 gives 10 twice, since 1.1 * 1.1
            // = 1.21.
            const float expo = 1.0f / static_cast<float>(T);
            step = (std::pow(x / 100.0 + 1.0, static_cast<double>(expo)) - 1.0) * 100.0;
          }
        }
      } else if (type == 'c' && T > 1.0) {
        // A change is split evenly: 12 over T = 4 steps gives 3 each. Type "n" is not split and
        // keeps its full value at every step.
        step = AUTACC != 0 ? x * L / N : x / T;
      }
      SHOCK(pos) = static_cast<float>(step);
    }
  }
  int64_t total = 0;
  INTTOT(NVAR, std::vector<int32_t>(SHCNT.begin(), SHCNT.begin() + NVAR), total, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  TSTEQI(static_cast<int32_t>(total), TSHOCK, "E 1 150", ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

// Finds the shock's position by summing the counts of the variables before it: counts 3 and 2 put
// it at SHOCK(6). "only" clears the other shocks first, while "add" keeps them.
void KMNWSH(std::string_view ACTION, int32_t NVAR, const std::vector<std::string>& VNAMES,
            std::span<const int32_t> SHCNT, int32_t /*MMSHK*/, int32_t TSHOCK, Store<float>& SHOCK,
            std::string& ERRMES) {
  static const char* kName = "KMNWSH";
  const std::string_view act = trim_right(ACTION);
  if (act != "add" && act != "only") return internal_error(kName, "E-Unexpected ACTION", ERRMES);
  int32_t found = 0;
  int64_t before = 0;
  const int32_t n = std::min<int32_t>(NVAR, static_cast<int32_t>(std::min(VNAMES.size(), SHCNT.size())));
  for (int32_t v = 1; v <= n; ++v) {
    int32_t eq = 0;
    const std::string& nm = VNAMES[static_cast<size_t>(v - 1)];
    std::string a = std::string(trim_right(nm)), b = "$del_Newton";
    ICCHEQ(a, b, eq, ERRMES);
    if (eq) {
      found = v;
      break;
    }
    before += SHCNT[static_cast<size_t>(v - 1)];
  }
  if (found == 0) return internal_error(kName, "E-Newton variable not found", ERRMES);
  // Position before + 1 must exist both in the shocks in use and in the storage.
  if (before + 1 > TSHOCK || before + 1 > SHOCK.extent()) return internal_error(kName, "E-NBEF problem", ERRMES);
  if (act == "only") {
    for (int32_t i = 1; i <= TSHOCK && i <= SHOCK.extent(); ++i) SHOCK(i) = 0.0f;
  }
  SHOCK(before + 1) = 1.0f;
}

// Computes the sum of shock times matrix column for solution column K. Entries are added with
// their stored sign, and several entries in one row accumulate.
void KMSTRH(int32_t /*MMSHK*/, const Store<float>& SHOCK, int32_t LDCUM, int32_t NROW, int32_t MMNCOL, int32_t NCOMP,
            int32_t LDMST, int32_t MMSBT, int32_t /*NSUBTO*/, int32_t K, const Store<char>& SHENV, int32_t NPLANE,
            int32_t /*NPASS*/, int32_t M, int32_t /*MMNZ*/, const ZeroedStore<int32_t>& EQROW, int32_t /*MMNZ1*/,
            const ZeroedStore<float>& EQCOEF, const Store<int32_t>& COLPTR, Store<float>& CUMCOL, Store<float>& MSTSOL,
            std::string& ERRMES) {
  static const char* kName = "KMSTRH";
  const int64_t ncol = static_cast<int64_t>(MMSBT) + 1;
  if (M < 1 || M > 3 || M > NPLANE || K < 1 || K > ncol || NROW < 0 || NCOMP < 0 || NCOMP > MMNCOL ||
      SHENV.extent() < static_cast<int64_t>(MMNCOL) * K || COLPTR.extent() < static_cast<int64_t>(NCOMP) + 1) {
    return internal_error(kName, "E-Argument out of range", ERRMES);
  }
  // The target column.
  float* target = nullptr;
  // M = 1 writes to CUMCOL; 2 and 3 write to that plane of MSTSOL.
  if (M == 1) {
    if (NROW > LDCUM || CUMCOL.extent() < static_cast<int64_t>(LDCUM) * K) {
      return internal_error(kName, "E-CUMCOL too small", ERRMES);
    }
    target = CUMCOL.data() + static_cast<int64_t>(LDCUM) * (K - 1);
  } else {
    if (NROW > LDMST || MSTSOL.extent() < static_cast<int64_t>(LDMST) * ncol * M) {
      return internal_error(kName, "E-MSTSOL too small", ERRMES);
    }
    // Storage runs by row, then column, then plane: LDMST 10, MMSBT 2, K 2 and M 3 give offset 10
    // * (1 + 3 * 2) = 70.
    target = MSTSOL.data() + static_cast<int64_t>(LDMST) * ((K - 1) + ncol * (M - 1));
  }
  for (int32_t r = 0; r < NROW; ++r) target[r] = 0.0f;
  int64_t q = 0;
  for (int32_t i = 1; i <= NCOMP; ++i) {
    if (SHENV(i) != 's') continue;
    // q counts the components shocked in the first column of SHENV, because SHOCK is packed by
    // that column. It must advance before column K is tested: if components 1 and 3 are shocked
    // there but only 3 in column K, component 3 still needs SHOCK(2).
    ++q;
    if (SHENV(i + static_cast<int64_t>(MMNCOL) * (K - 1)) != 's') continue;
    if (q > SHOCK.extent()) return internal_error(kName, "E-More shocked components than shocks", ERRMES);
    const float s = SHOCK(q);
    // Entries e0 to e1 - 1 belong to component i, counted from 1; equal pointers mean an empty
    // column.
    const int64_t e0 = COLPTR(i), e1 = COLPTR(i + 1);
    if (e0 < 1 || e1 < e0 || e1 - 1 > EQROW.extent() || e1 - 1 > EQCOEF.extent()) {
      return internal_error(kName, "E-Column pointer out of range", ERRMES);
    }
    for (int64_t e = e0; e < e1; ++e) {
      const int32_t row = EQROW(e);
      if (row < 1 || row > NROW) return internal_error(kName, "E-Row out of range", ERRMES);
      target[row - 1] += s * EQCOEF(e);
    }
  }
}

}  // namespace novek
