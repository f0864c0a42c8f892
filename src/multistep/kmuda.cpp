/*
 * Turns the change of one data coefficient over a step into its new value, element by element,
 * writing over the change array. KMUDA first checks the extents and, for leapfrog steps after the
 * first, gets the values two steps back through BACK; then one loop applies the formula for the
 * kind of step. The non-negative option is state of the whole program, set through
 * set_update_debug_options, and it has to be set before the updates it should affect.
 */
#include "multistep/kmuda.h"

#include <cmath>

#include "cmdfile/auxfiles.h"
#include "modeltables/daread.h"
#include "multistep/solvec.h"
#include "runctl/errors.h"
#include "runctl/text.h"

namespace novek {

namespace {
bool g_nonnegative_updates = false;
}

void set_update_debug_options(const std::vector<int32_t>& DBGOPT) {
  // A list with fewer than 11 entries turns the option off, so each call replaces the earlier
  // setting.
  g_nonnegative_updates = DBGOPT.size() >= 11 && DBGOPT[10] != 0;
}

bool data_work_place(int32_t CSNO, int32_t DWKP, std::string& ERRMES) {
  if (DWKP != 0) return true;
  damaged_unit_file(aux_table_unit(), "entry " + std::to_string(CSNO) + " of its table 'DWKP' holds 0, no place on " +
                                          "the Data Work file, where the updates of the midpoint and Gragg methods " +
                                          "take the coefficient from that file");
  ERRMES = "E-Unexpected DWKP";
  return false;
}

void KMUDA(int32_t DWKUN, int32_t DWKPOS, int32_t KSTEPA, int32_t NSTEP, std::string_view METHOD,
           const std::array<int32_t, 7>& D, const std::array<int32_t, 7>& N, const float* CURRENT, float* CHANGE,
           std::vector<float>& BACK, int32_t RDFLAG, char KIND, std::string& ERRMES) {
  static const char* kName = "KMUDA";
  int64_t declared = 1, stride[7];
  for (int k = 0; k < 7; ++k) {
    // Zero extents pass here; N may not exceed D, or the offsets below would run into the next
    // column.
    if (D[static_cast<size_t>(k)] < 0 || N[static_cast<size_t>(k)] < 0 ||
        N[static_cast<size_t>(k)] > D[static_cast<size_t>(k)]) {
      return internal_error(kName, "E-Extents out of range", ERRMES);
    }
    stride[k] = declared;
    declared *= D[static_cast<size_t>(k)];
  }
  const bool lf = leapfrog(METHOD);
  // BACK is needed only from the second leapfrog step on, so Euler and first steps may pass it
  // empty.
  if (KSTEPA > 1 && lf && static_cast<int64_t>(BACK.size()) < declared) {
    return internal_error(kName, "E-Work array too small", ERRMES);
  }
  if (KSTEPA > 1 && RDFLAG != 0 && lf) {
    // The coefficient's place on the Data Work file comes from the
    // Auxiliary Table file: an updated coefficient without one is damage
    // of that file (or of the statement that updates it).
    if (DWKPOS < 1) {
      damaged_unit_file(aux_table_unit(), "a coefficient the updates take from the Data Work file has no place on it "
                                          "in its table 'DWKP'");
      name_asking_file();
      ERRMES = "E-Unexpected DWKP";
      return PERETM(kName, ERRMES);
    }
    Ext7 d{}, s{}, e{};
    for (int k = 0; k < 7; ++k) {
      d[static_cast<size_t>(k)] = D[static_cast<size_t>(k)];
      s[static_cast<size_t>(k)] = 1;
      e[static_cast<size_t>(k)] = N[static_cast<size_t>(k)];
    }
    R7RDC(DWKUN, DWKPOS, d, std::span<float>(BACK.data(), static_cast<size_t>(declared)), s, e, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  int64_t total = 1;
  for (int k = 0; k < 7; ++k) total *= N[static_cast<size_t>(k)];
  if (total == 0) return;
  std::array<int32_t, 7> idx{};
  idx.fill(1);
  for (int64_t n = 0; n < total; ++n) {
    int64_t a = 0;
    // The strides come from the declared extents: with D = (4,3) and N = (2,3), element (2,3) lies
    // at 1 + 2 x 4 = 9.
    for (int k = 0; k < 7; ++k) a += (idx[static_cast<size_t>(k)] - 1) * stride[k];
    const double x = CURRENT[a], d = CHANGE[a];
    double v;
    if (KSTEPA < 2 || !lf) {
      v = x + d;
    } else if (NSTEP < KSTEPA) {
      v = ((static_cast<double>(BACK[static_cast<size_t>(a)]) + x) + d) / 2.0;
    } else {
      // With BACK 10 and a change of 1.5 the new value is 13; the extra step above, with BACK 10,
      // current 12 and change 1, gives 11.5.
      v = 2.0 * d + BACK[static_cast<size_t>(a)];
    }
    float r = static_cast<float>(v);
    // Written as a negated comparison so that a not-a-number result is caught too; a current value
    // of 5 then gives 0.05.
    if (g_nonnegative_updates && KIND == 'p' && !(r >= 0.0f)) r = static_cast<float>(x / 100.0);
    CHANGE[a] = r;
    for (int k = 0; k < 7; ++k) {
      if (++idx[static_cast<size_t>(k)] <= N[static_cast<size_t>(k)]) break;
      idx[static_cast<size_t>(k)] = 1;
    }
  }
}

}  // namespace novek
