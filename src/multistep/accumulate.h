// Accumulation of step solutions into the cumulative solution of a pass.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/alloc.h"
#include "multistep/solvec.h"

namespace novek {

// Folds the step solution FULSOL of column KCOL into plane KMSTSL of MSTSOL
// (MBNCOL x (MMSBT + 1) x NPLANE): at the first solve of a pass (STEPCT 1)
// a copy; later by each Solution variable's type letter in BVTP: Euler adds
// change variables and compounds percentage changes with the total's
// cumulative value; midpoint and Gragg leapfrog over LSTSOL, and Gragg's
// extra substep (KSTEPA > NSTEP) smooths; "n" variables keep the latest
// step value. TBCOL is set at the first solve of the first pass. NPLEV (the
// non-positive-levels flag) is set when a percentage-change result reaches
// -100 or less. Floating-point problems are reported per component and
// fail the call.
void KMCBSL(int32_t MBNCOL, int32_t& TBCOL, int32_t NPLANE, Store<float>& MSTSOL, int32_t KMSTSL,
            const Store<float>& FULSOL, Store<float>& LSTSOL, int32_t NVAR, std::span<const int32_t> BVCNCP,
            std::string_view BVTP, const std::vector<std::string>& VNAMES, const NamingTables& NT,
            std::string_view METHOD, int32_t KSTEPA, int32_t STEPCT, int32_t NSTEP, int32_t UNUSED, int32_t& NPLEV,
            int32_t MMSBT, int32_t NSUBTO, int32_t KCOL, std::string& ERRMES);

// Warns (once per variable and step, WARNED 0 -> 1) when the compounding
// term of a percentage-change variable exceeds a hundred times the sum of
// its cumulative value T and step value S: the variable looks like a change
// variable. ERRMES then holds a "W-" text.
void KMWNCH(std::string_view NAME, double T, double S, int32_t& WARNED, std::string& ERRMES);

}  // namespace novek
