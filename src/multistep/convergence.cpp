/*
 * Watches how fast each solution component moves, in order to report those that suddenly move much
 * faster while their extrapolation diverges. KMSMV runs step by step and builds the maximum and
 * mean speed of the current attempt; KMCRMV then compares these with the mean of the earlier
 * subintervals and folds them into it. The subinterval numbers it leaves in MVSINT are what KMWMVE
 * lists at the end.
 */
#include "multistep/convergence.h"

#include <cmath>

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

namespace {

// Variable v and component k of position i of the solution vector; false
// when i lies beyond the last variable's components.
bool locate(int64_t i, int32_t NVAR, std::span<const int32_t> BVCNCP, int32_t& v, int64_t& k) {
  // Walks along the variables, adding up their component counts. With counts 3 and 2, position 4
  // is component 1 of variable 2; a variable without components is passed over.
  int64_t off = 0;
  for (v = 1; v <= NVAR && static_cast<size_t>(v) <= BVCNCP.size(); ++v) {
    const int32_t n = BVCNCP[static_cast<size_t>(v - 1)];
    if (i <= off + n) {
      k = i - off;
      return true;
    }
    off += n;
  }
  return false;
}

bool stores_hold(int64_t n, std::initializer_list<int64_t> extents) {
  for (int64_t e : extents)
    if (e < n) return false;
  return true;
}

std::string_view name_of(const std::vector<std::string>& VNAMES, int32_t v) {
  // A variable beyond the end of the name list is reported with a blank name; v counts from 1.
  return static_cast<size_t>(v) <= VNAMES.size() ? std::string_view(VNAMES[static_cast<size_t>(v - 1)]) : " ";
}

}  // namespace

void KMSMV(int32_t MBNCOL, int32_t NUMCOL, const Store<float>& FULSOL, Store<float>& MVMAXC, Store<float>& MVMEAC,
           Store<char>& MVXTPC, Store<float>& MVSINT, double L, int32_t NSTEP, int32_t KSTEPA, int32_t KMSTSL,
           int32_t ATTEMPT, std::string& ERRMES) {
  static const char* kName = "KMSMV";
  if (NUMCOL > MBNCOL || NSTEP < 1 ||
      !stores_hold(NUMCOL, {FULSOL.extent(), MVMAXC.extent(), MVMEAC.extent(), MVXTPC.extent(), MVSINT.extent()})) {
    return internal_error(kName, "E-Convergence arrays too small", ERRMES);
  }
  const float h = static_cast<float>(L / NSTEP);
  const bool first = KMSTSL == 1 && KSTEPA == 1;
  // This is the length already averaged, with each earlier multistep solution counting as a full
  // L. With L = 0.5, NSTEP = 5, KMSTSL = 2 and KSTEPA = 3 it is (1 + 2 / 5) * 0.5 = 0.7.
  const double t = ((KMSTSL - 1) + static_cast<double>(KSTEPA - 1) / NSTEP) * L;
  for (int64_t i = 1; i <= NUMCOL; ++i) {
    // Attempts after the first keep the problems recorded so far.
    if (first && ATTEMPT == 1) MVSINT(i) = 0.0f;
    const float v = std::fabs(FULSOL(i) / h);
    // The first step starts the statistics afresh, so a redo takes nothing over from the rejected
    // attempt. Blanking the letter keeps an old judgement from setting off a report.
    if (first) {
      MVMAXC(i) = v;
      MVMEAC(i) = v;
      MVXTPC(i) = ' ';
    } else {
      if (v > MVMAXC(i)) MVMAXC(i) = v;
      // The mean is weighted by length: after t = 0.1 with mean 4, a step of 0.1 at speed 6 gives
      // 5.
      MVMEAC(i) = static_cast<float>((static_cast<double>(h) * v + t * MVMEAC(i)) / (t + h));
    }
  }
}

void KMCRMV(int32_t AUTACC, int32_t ACCEPT, int32_t STOP, int32_t /*NSUBIN*/, int32_t KSUBIN, double S, double L,
            int32_t NVAR, const std::vector<std::string>& VNAMES, std::span<const int32_t> BVCNCP, int32_t MBNCOL,
            int32_t NUMCOL, const Store<float>& MVMAXC, Store<float>& MVMEAP, const Store<float>& MVMEAC,
            Store<float>& MVSINT, const Store<char>& MVXTPC, std::string& ERRMES) {
  static const char* kName = "KMCRMV";
  if (NUMCOL > MBNCOL ||
      !stores_hold(NUMCOL, {MVMAXC.extent(), MVMEAP.extent(), MVMEAC.extent(), MVXTPC.extent(), MVSINT.extent()})) {
    return internal_error(kName, "E-Convergence arrays too small", ERRMES);
  }
  // There is no past to compare with yet. A redo of the first subinterval simply overwrites these
  // means.
  if (KSUBIN == 1) {
    for (int64_t i = 1; i <= NUMCOL; ++i) MVMEAP(i) = MVMEAC(i);
  } else if (!(AUTACC != 0 && ACCEPT == 0 && STOP == 0)) {
    for (int64_t i = 1; i <= NUMCOL; ++i) {
      const float thismv = MVMAXC(i), pastmv = MVMEAP(i);
      // Both conditions must hold. With a past mean of 0.5 the speed has to exceed 10; with a past
      // mean of 0 any movement is enough.
      if (MVXTPC(i) == 'b' && thismv > 20.0f * pastmv) {
        int32_t v = 0;
        int64_t k = 0;
        if (!locate(i, NVAR, BVCNCP, v, k)) return internal_error(kName, "E-I,BVC problem", ERRMES);
        WQTO2(" \\%\\%Convergence problem with component ", "number %i of variable '%t'.", name_of(VNAMES, v), " ",
              static_cast<int32_t>(k), 0, ERRMES);
        if (!is_error(ERRMES))
          WQTOG('t', 0, "   (THISMV=%r, PASTMV=%r)", "\\x", "\\x", " ", " ", " ", 0, 0, thismv, pastmv, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        MVSINT(i) = static_cast<float>(KSUBIN);
      }
      // The past mean is updated only after the comparison has used it. With S = 0.3, L = 0.1, a
      // past mean of 2 and a current one of 6, the result is (0.6 + 0.6) / 0.4 = 3.
      MVMEAP(i) = static_cast<float>((static_cast<double>(MVMEAC(i)) * L + static_cast<double>(MVMEAP(i)) * S) / (S + L));
    }
  }
  // The stop comes after the loop so that convergence problems of the last attempt are still
  // reported.
  if (AUTACC != 0 && STOP != 0) {
    ERRMES = "E-Insufficient accuracy";
    PERETM(kName, ERRMES);
  }
}

void KMWMVE(int32_t NVAR, const std::vector<std::string>& VNAMES, std::span<const int32_t> BVCNCP, int32_t MBNCOL,
            int32_t NUMCOL, const Store<float>& MVSINT, std::string& ERRMES) {
  static const char* kName = "KMWMVE";
  if (NUMCOL > MBNCOL || MVSINT.extent() < NUMCOL) return internal_error(kName, "E-Convergence arrays too small", ERRMES);
  bool any = false;
  for (int64_t i = 1; i <= NUMCOL; ++i) {
    if (MVSINT(i) <= 0.0f) continue;
    int32_t v = 0;
    int64_t k = 0;
    if (!locate(i, NVAR, BVCNCP, v, k)) return internal_error(kName, "E-I,BVC problem", ERRMES);
    // The heading is written once, ahead of the first component found; a run without problems
    // prints nothing and leaves ERRMES as it was.
    if (!any) {
      WQTOG('t', 0, "\\%\\%WARNING. One or more convergence problems have %s;",
            "\\n search for '\\%\\%Convergence problem' in your log %s.", "\\x", "been reported", "file to see them", " ",
            0, 0, 0.0f, 0.0f, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      any = true;
    }
    WQTO2(" \\%\\% Component number %i of variable '%t' in", " subinterval number %i.", name_of(VNAMES, v), " ",
          static_cast<int32_t>(k), static_cast<int32_t>(MVSINT(i)), ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  if (any) ERRMES = "W-Convergence problems";
}

}  // namespace novek
