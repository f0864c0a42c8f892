/*
 * Builds the solution vector over all components of the condensed system and, on request, copies
 * it to the simulation results and dumps it as text. KMPBU drives the work: for the total it has
 * FULSLN walk the closure lists, for a subtotal it has KMFSSB read the status letters, and both
 * fill FULSOL. The copy and the dump by KMESL read FULSOL, so they come after it. A failure stays
 * in ERRMES and the later steps are skipped.
 */
#include "linsys/fullsol.h"

#include <cmath>
#include <cstdio>

#include "host/hostfile.h"
#include "modules/offsets.h"
#include "runctl/errors.h"
#include "runctl/text.h"

namespace novek {

namespace {

constexpr const char* kFull = "FULSLN";

// Runs over one list: all SIZE components when COUNT = SIZE, else the
// COUNT components named from LIST(P + 1); calls F(component, ordinal).
template <class F>
bool each_listed(int32_t size, int32_t count, const std::vector<int32_t>& list, int64_t& p, F&& f) {
  if (count < 0 || count > size) return false;
  // A variable wholly in the group has no entries in the list, so p stays where it is; moving it
  // would shift the numbers of the later variables.
  if (count == size) {
    for (int32_t k = 1; k <= size; ++k) f(k);
    return true;
  }
  if (p + count > static_cast<int64_t>(list.size())) return false;
  for (int32_t j = 0; j < count; ++j) {
    const int32_t k = list[static_cast<size_t>(p + j)];
    if (k < 1 || k > size) return false;
    f(k);
  }
  p += count;
  return true;
}

}  // namespace

// One position per list and one counter per value array run on across the variables, so sizes,
// counts and lists must follow the same variable order. For size 3 with components 1 and 3
// endogenous and 2 exogenous, the result is SOL[0], 0, SOL[1]; a shock on component 2 then
// replaces the zero.
void FULSLN(const ClosureLists& C, const float* SOL, int32_t NSOL, const float* SHOCK,
            int32_t TSHOCK, float* FULSOL, int64_t NFULL, std::string& ERRMES) {
  int64_t off = 0, pe = 0, px = 0, ps = 0;
  int32_t ns = 0, nk = 0;
  bool ok = true;
  for (int32_t v = 0; v < C.NVAR && ok; ++v) {
    const int32_t size = (*C.SIZES)[static_cast<size_t>(v)];
    if (size < 0 || off + size > NFULL) {
      ok = false;
      break;
    }
    float* x = FULSOL + off;
    // Exogenous components are zeroed before the shocks go in, since a component may be in both
    // groups; the other order would wipe its shock.
    ok = each_listed(size, (*C.ENDCNT)[static_cast<size_t>(v)], *C.ENDLST, pe, [&](int32_t k) {
           // Counting goes on past the end of SOL without reading there, and the test after the
           // loop turns the excess into an error.
           if (ns < NSOL) x[k - 1] = SOL[ns];
           ++ns;
         }) &&
         each_listed(size, (*C.EXCNT)[static_cast<size_t>(v)], *C.EXLST, px,
                     [&](int32_t k) { x[k - 1] = 0.0f; }) &&
         each_listed(size, (*C.SHCNT)[static_cast<size_t>(v)], *C.SHLST, ps, [&](int32_t k) {
           if (nk < TSHOCK) x[k - 1] = SHOCK[nk];
           ++nk;
         });
    off += size;
  }
  if (!ok || ns > NSOL || nk > TSHOCK) {
    internal_error(kFull, "E-Component lists out of range", ERRMES);
  }
}

void KMFSSB(int32_t TSHOCK, const float* SHOCK, int32_t N, const float* SOL, int64_t NCOMP,
            float* FULSOL, int32_t K, int32_t MMNCOL, const char* SHENV, std::string& ERRMES) {
  // Column 1 of SHENV holds the overall status, so subtotals start at K = 2; an NCOMP beyond
  // MMNCOL would run into the next column's letters.
  if (NCOMP > MMNCOL || K < 2) {
    internal_error("KMFSSB", "E-Unexpected column", ERRMES);
    return;
  }
  int32_t nn = 0, nsh = 0;
  for (int64_t c = 0; c < NCOMP; ++c) {
    FULSOL[c] = 0.0f;
    const char st = SHENV[c];
    if (st == 'n') {
      if (nn < N) FULSOL[c] = SOL[nn];
      ++nn;
    } else if (st == 's') {
      // Shocks are numbered over all components marked s in column 1, so nsh moves on even when
      // this shock is not part of the subtotal. With MMNCOL = 100, K = 3 and c = 4, the letter
      // looked at is SHENV[204].
      if (nsh < TSHOCK && SHENV[c + static_cast<int64_t>(MMNCOL) * (K - 1)] == 's') FULSOL[c] = SHOCK[nsh];
      ++nsh;
    }
  }
  TSTEQI(nn, N, "E 1 360", ERRMES);
  if (!is_error(ERRMES)) TSTEQI(nsh, TSHOCK, "E 2 360", ERRMES);
  if (is_error(ERRMES)) PERETM("KMFSSB", ERRMES);
}

std::string g15(float x) {
  char buf[32];
  const double a = std::fabs(static_cast<double>(x));
  if (a == 0.0) {
    std::snprintf(buf, sizeof buf, "%11.5f    ", 0.0);
  } else if (a >= 0.1 && a < 1.0e6) {
    // Fixed form with 6 significant digits, then the 4 places of the exponent.
    const int digits = static_cast<int>(std::floor(std::log10(a))) + 1;
    // For 123.456 digits is 3 and decimals 3, which gives 123.456 in 11 places and 4 blanks; for
    // 0.25 digits is 0 and decimals 6.
    const int decimals = std::max(0, 6 - digits);
    std::snprintf(buf, sizeof buf, "%11.*f    ", decimals, static_cast<double>(x));
  } else {
    std::snprintf(buf, sizeof buf, "%15.6E", static_cast<double>(x));
  }
  return std::string(buf);
}

namespace {

bool line(int32_t unit, const std::string& s, std::string& ERRMES) {
  const int st = host::write_line(unit, s);
  if (st == 0) return true;
  WQWERR(unit, st, ERRMES);
  PERETM("KMESL", ERRMES);
  return false;
}

std::string i3(int32_t v) { return right_justified(v, 3); }

// The values five a line, each after one blank.
bool values(int32_t unit, const float* v, int32_t n, std::string& ERRMES) {
  std::string s;
  for (int32_t i = 0; i < n; ++i) {
    s += " " + g15(v[i]);
    // Seven values make a line of five and a line of two; with n = 0 nothing is written.
    if ((i + 1) % 5 == 0 || i + 1 == n) {
      if (!line(unit, s, ERRMES)) return false;
      s.clear();
    }
  }
  return true;
}

}  // namespace

void KMESL(const DumpArgs& D, std::string& ERRMES) {
  const ClosureLists& C = *D.C;
  auto step_line = [&](int32_t kstep) {
    std::string s = "  ------> KSTEP = " + i3(kstep) + " NSTEP = " + i3(D.NSTEP);
    if (D.K != 1) s += " SUBTOTAL = " + i3(D.K - 1);
    return s;
  };
  auto per_variable = [&](auto&& body) -> bool {
    int64_t off = 0;
    for (int32_t v = 0; v < C.NVAR; ++v) {
      const int32_t size = (*C.SIZES)[static_cast<size_t>(v)];
      const std::string name(trim_right((*C.NAMES)[static_cast<size_t>(v)]));
      if ((*C.ENDCNT)[static_cast<size_t>(v)] == 0 && (*C.SHCNT)[static_cast<size_t>(v)] == 0) {
        if (!line(D.UNIT, "  -->  Variable '" + name + "' - exogenous and not shocked.", ERRMES)) return false;
      } else {
        if (!line(D.UNIT, "   --> variable '" + name + "'", ERRMES)) return false;
        if (!body(off, size)) return false;
      }
      // The offset moves past the skipped variables too, or the next variable would be shown with
      // its neighbour's values.
      off += size;
    }
    return true;
  };
  if (!line(D.UNIT, step_line(D.KSTEP), ERRMES) || !line(D.UNIT, " FULSOL", ERRMES)) return;
  if (!per_variable([&](int64_t off, int32_t size) { return values(D.UNIT, D.FULSOL + off, size, ERRMES); })) {
    return;
  }
  if (D.K != 1) return;
  if (!line(D.UNIT, " MSTSOL", ERRMES) || !line(D.UNIT, step_line(D.KSTEP - 1), ERRMES)) return;
  // Each stored solution takes MMSBT + 1 columns of MBNCOL values, however many subtotals are in
  // use. With MBNCOL = 10, MMSBT = 2 and KMSTSL = 2 the plane starts at 30, and its subtotal 1 at
  // 40.
  const int64_t plane = static_cast<int64_t>(D.MBNCOL) * (D.MMSBT + 1) * (D.KMSTSL - 1);
  per_variable([&](int64_t off, int32_t size) {
    for (int32_t j = 0; j <= D.NSUBTO; ++j) {
      if (!values(D.UNIT, D.MSTSOL + plane + static_cast<int64_t>(D.MBNCOL) * j + off, size, ERRMES)) {
        return false;
      }
    }
    return true;
  });
}

void KMPBU(int32_t K, const ClosureLists& C, FullSolutionArgs& A, std::string& ERRMES) {
  constexpr const char* kName = "KMPBU";
  if (K < 1 || K > A.NSUBTO + 1) {
    internal_error(kName, "E-Unexpected column", ERRMES);
    return;
  }
  const float* sol = A.CUMCOL + static_cast<int64_t>(A.MMNROW) * (K - 1);
  int64_t ncomp = 0;
  for (int32_t v = 0; v < C.NVAR; ++v) ncomp += (*C.SIZES)[static_cast<size_t>(v)];
  if (ncomp > A.MBNCOL) {
    internal_error(kName, "E-Full vector too short", ERRMES);
    return;
  }
  if (K == 1) {
    FULSLN(C, sol, A.N, A.SHOCK, A.TSHOCK, A.FULSOL, A.MBNCOL, ERRMES);
  } else {
    KMFSSB(A.TSHOCK, A.SHOCK, A.N, sol, ncomp, A.FULSOL, K, A.MMNCOL, A.SHENV, ERRMES);
  }
  if (is_error(ERRMES)) {
    PERET(kName);
    return;
  }
  if (A.SIMRES != nullptr) {
    KMSPDV("c", A.MMNST, A.NUMST, A.SSZ, A.SZUB, A.NUMVAR, *A.VCST, A.VNIN, A.MMVSTN, A.VSTN,
           A.MBNCOL, A.FULSOL, A.DSMRES, A.SIMRES, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return;
    }
  }
  if (A.DBGOPT != nullptr && A.DBGOPT[0] != 0 && A.XACOPN != 0) {
    DumpArgs d;
    d.UNIT = A.XACUN;
    d.KSTEP = A.KSTEP;
    d.NSTEP = A.NSTEP;
    d.MBNCOL = A.MBNCOL;
    d.FULSOL = A.FULSOL;
    d.MSTSOL = A.MSTSOL;
    d.MMSBT = A.MMSBT;
    d.NSUBTO = A.NSUBTO;
    d.K = K;
    d.KMSTSL = A.KMSTSL;
    d.C = &C;
    KMESL(d, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return;
    }
    // Set after KMESL has succeeded; a failed dump returns above and leaves the flag as it was.
    if (A.XACWRT != nullptr) *A.XACWRT = 1;
  }
}

}  // namespace novek
