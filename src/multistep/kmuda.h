// The new value of one data coefficient after one step, from its current
// value, its change over the step and, for the leapfrog methods (midpoint
// and Gragg), its value two steps back from the Data Work file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

// Debug options of the run read by the update (element k at [k - 1]):
// option 11 keeps percentage-change updates non-negative. The run driver
// stores the run's debug option list here after reading it.
void set_update_debug_options(const std::vector<int32_t>& DBGOPT);

// For every element (extents to process N, declared extents D, first index
// fastest): Euler and every first step, CURRENT + CHANGE; steps 2 .. NSTEP
// of a leapfrog pass, 2 x CHANGE + BACK; Gragg's extra step (KSTEPA >
// NSTEP), (BACK + CURRENT + CHANGE) / 2. CHANGE receives the new values.
// With RDFLAG nonzero and a leapfrog step after the first, BACK is read
// first from the Data Work file (unit DWKUN, position DWKPOS) with
// expected extents N; a failed read leaves CHANGE as it was. Under debug
// option 11 a negative (or not-a-number) new value of an update of kind
// "p" becomes CURRENT / 100. BACK must hold the coefficient's elements.
void KMUDA(int32_t DWKUN, int32_t DWKPOS, int32_t KSTEPA, int32_t NSTEP, std::string_view METHOD,
           const std::array<int32_t, 7>& D, const std::array<int32_t, 7>& N, const float* CURRENT, float* CHANGE,
           std::vector<float>& BACK, int32_t RDFLAG, char KIND, std::string& ERRMES);

// Coefficient CSNO, whose update in a leapfrog step after the first takes
// its value two steps back from the Data Work file, has a place there: its
// entry DWKP of the Auxiliary Table file's table 'DWKP' (which memory
// layout replaces by the coefficient's first record on the file) is not
// 0. Otherwise a " %% " message naming the Table file and the entry, and
// ERRMES "E-Unexpected DWKP" (no trace line).
bool data_work_place(int32_t CSNO, int32_t DWKP, std::string& ERRMES);

}  // namespace novek
