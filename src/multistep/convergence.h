// Convergence checks over subintervals: the largest step change per unit
// length of every component in the current subinterval (MVMAXC, THISMV) and
// its length-weighted mean (MVMEAC), the running mean over the earlier
// subintervals (MVMEAP, PASTMV), and the report of components that moved
// more than 20 times faster than before while their extrapolation was
// judged divergent (MVXTPC "b"). MVSINT holds the subinterval in which a
// problem was last reported (0 none).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "modules/alloc.h"

namespace novek {

// After the backsolve of a solution column of a step.
void KMSMV(int32_t MBNCOL, int32_t NUMCOL, const Store<float>& FULSOL, Store<float>& MVMAXC, Store<float>& MVMEAC,
           Store<char>& MVXTPC, Store<float>& MVSINT, double L, int32_t NSTEP, int32_t KSTEPA, int32_t KMSTSL,
           int32_t ATTEMPT, std::string& ERRMES);

// After KMACOK (or the driver's move of S) at the end of a subinterval
// attempt; ends the run with "E-Insufficient accuracy" when automatic
// accuracy asked to stop.
void KMCRMV(int32_t AUTACC, int32_t ACCEPT, int32_t STOP, int32_t NSUBIN, int32_t KSUBIN, double S, double L,
            int32_t NVAR, const std::vector<std::string>& VNAMES, std::span<const int32_t> BVCNCP, int32_t MBNCOL,
            int32_t NUMCOL, const Store<float>& MVMAXC, Store<float>& MVMEAP, const Store<float>& MVMEAC,
            Store<float>& MVSINT, const Store<char>& MVXTPC, std::string& ERRMES);

// At the end of the run: the components with a reported problem
// ("W-Convergence problems").
void KMWMVE(int32_t NVAR, const std::vector<std::string>& VNAMES, std::span<const int32_t> BVCNCP, int32_t MBNCOL,
            int32_t NUMCOL, const Store<float>& MVSINT, std::string& ERRMES);

}  // namespace novek
