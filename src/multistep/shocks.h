// The shocks of one step: the whole-simulation shock of every shocked
// component divided among the steps, the Newton-correction shock, and one
// right-hand-side column built from the stored columns of the shocked
// components.
//
// SHOCK holds one value per shocked component (TSHOCK in use), variable
// after variable in the order of the shocked component list; SHCNT the
// number of shocked components of each variable of the condensed system,
// CVTP its type letter ("p" percentage change, "c" change, "n" neither).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/alloc.h"

namespace novek {

// Turns the whole-simulation shocks in SHOCK into the shocks of step
// KSTEPA of a pass of NSTEP steps (step counter STEPCT, Newton corrections
// counted) in subinterval KSUBIN of NSUBIN, for pass SOLNO of NPASS with
// the step counts MSTSL. Percentage-change shocks give equal levels
// increments (or, under debug option 43, equal compounded parts); with
// automatic accuracy (AUTACC) they follow the subinterval start S and
// length L. At the first solve of the simulation a shock of -100 per cent
// or less is checked against every later substep of every pass: a levels
// value of exactly zero stops the run ("E-Will not be able to partition
// shock").
void KMPSHK(int32_t UNIT, int32_t KSTEPA, int32_t STEPCT, int32_t NSTEP, int32_t KSUBIN, int32_t NSUBIN,
            int32_t NVAR, std::span<const int32_t> SHCNT, std::string_view CVTP, int32_t MMSHK, int32_t TSHOCK,
            Store<float>& SHOCK, int32_t NPASS, std::span<const int32_t> MSTSL, int32_t SOLNO,
            std::string_view METHOD, const std::vector<std::string>& VNAMES, int32_t AUTACC, double S, double L,
            int32_t NDBG, const std::vector<int32_t>& DBGOPT, std::string& ERRMES);

// Gives the shock of "$del_Newton" the value 1: ACTION "add" keeps the
// other shocks, "only" sets them all to 0.
void KMNWSH(std::string_view ACTION, int32_t NVAR, const std::vector<std::string>& VNAMES,
            std::span<const int32_t> SHCNT, int32_t MMSHK, int32_t TSHOCK, Store<float>& SHOCK,
            std::string& ERRMES);

// Column K (1 the total, 1 + j subtotal j) of the right-hand side of
// solution M from the stored columns: the sum over the components shocked
// in column 1 of SHENV that are also shocked in column K of SHOCK(q) times
// their column (EQCOEF, EQROW, COLPTR). M = 1 writes CUMCOL(., K), M = 2
// or 3 plane M of MSTSOL. Rows, columns and positions are checked against
// the stores (internal errors).
void KMSTRH(int32_t MMSHK, const Store<float>& SHOCK, int32_t LDCUM, int32_t NROW, int32_t MMNCOL, int32_t NCOMP,
            int32_t LDMST, int32_t MMSBT, int32_t NSUBTO, int32_t K, const Store<char>& SHENV, int32_t NPLANE,
            int32_t NPASS, int32_t M, int32_t MMNZ, const ZeroedStore<int32_t>& EQROW, int32_t MMNZ1,
            const ZeroedStore<float>& EQCOEF, const Store<int32_t>& COLPTR, Store<float>& CUMCOL, Store<float>& MSTSOL,
            std::string& ERRMES);

}  // namespace novek
