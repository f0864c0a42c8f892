// Solution-method settings of a run: the method, the step counts of the
// passes, extrapolation, subintervals, automatic accuracy and its figures,
// the range tests of updated and initial values and the scaling of the
// equations. They come from the Command file's statements when one is in
// use and from answers at the terminal (or the Stored-input file)
// otherwise; every setting decided is echoed in a bracketed line.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "modules/stores.h"

namespace novek {

// The settings, with the presets they get on entry to settle_method_settings (NSUBIN is
// taken as the caller holds it: preset to 1 at start-up).
struct MethodSettings {
  std::string METHOD = std::string(6, ' ');  // "gragg", "midpt", "euler"; blank without a simulation
  int32_t NPASS = 1;                          // passes (multi-step solutions), 1..3
  std::array<int32_t, 3> MSTSL{0, 0, 0};      // step counts of the passes, the first NPASS used
  int32_t EXTRAP = 0;                         // 1 when results are extrapolated from 2 or 3 passes
  int32_t NSUBIN = 1;                         // subintervals; 1 whenever EXTRAP is 0
  int32_t AUTACC = 0;                         // automatic accuracy
  int32_t ACCFIG = 4;                         // accuracy figures, 1..machf
  float ACCPER = 80.0f;                       // accuracy percent, (0, 100]
  char ACCCRI = 'd';                          // accuracy criterion: d data, s solution, b both
  float MINSUB = 1.0e-6f;                     // minimum subinterval length, > 0
  char MSFAIL = 's';                          // minimum subinterval fails: s stop, c continue
  char RTUPD = 'b';                           // range test of updated values: u, e, b, n, w
  char RTINI = 'y';                           // range test of initial values: y, n, w
  int32_t SCALEQ = 0;                         // the equations are scaled before solving
};

// The maximum number of passes.
inline constexpr int32_t kMaxPasses = 3;

// Settles the solution-method settings in S (presets as above, NSUBIN kept
// as given). The method, steps, subintervals, automatic accuracy and the
// range test of updated values are settled only when DOSIM is on; the range
// test of initial values always. Statements read are marked taken in CM.
// Ends with NSUBIN 1 when there is no extrapolation. This is the first step
// of KMONDF and traces an error under that name; KMONDF adds no second trace
// line for it.
void settle_method_settings(int32_t DOSIM, Wqcm& CM, MethodSettings& S, std::string& ERRMES);

}  // namespace novek
