// Levels results: which Solution variables have levels values, their
// pre-simulation values from the data, the post-simulation values and the
// changes from the cumulative solution; and the gather of a solution column
// of the Solution variables from the simulation results.
//
// Model variables are numbered 1..NVAR with their status letters VCST
// ("c" and "b" are the Solution variables), sizes (components), VCLV (0 no
// levels values, > 0 the coefficient that holds them, < 0 one constant
// given as text in VCLC). LEVRES is MBNCOL x 3 (pre, post, change; 1.0E10
// where a component has no levels value), LEVOK one letter per component.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/alloc.h"

namespace novek {

// Levels flags ("y"/"n") of the NBVC Solution variables and TLVAL, the
// number of components with levels values.
void KMLEVC(int32_t MMNVC, int32_t NVAR, std::string_view VCST, std::span<const int32_t> SIZES,
            std::span<const int32_t> VCLV, int32_t MMBVC, int32_t NBVC, std::string& LEVFLG, int32_t& TLVAL,
            std::string& ERRMES);

// Pre-simulation levels values of model variable V (ACTION "1"): from the
// constant VCLC, or from RCMEM(1..) where the caller placed the values of
// coefficient VCLV(V).
void KMORLV(std::string_view ACTION, int32_t V, int32_t MMNVC, int32_t NVAR, std::span<const int32_t> SIZES,
            std::string_view VCST, std::span<const int32_t> VCLV, const std::vector<std::string>& VCLC,
            int32_t MBNCOL, Store<float>& LEVRES, Store<char>& LEVOK, int32_t MMLVAL, Store<float>& PRELEV,
            int64_t DRCMEM, const Store<float>& RCMEM, float BIG, std::string& ERRMES);

// Post-simulation levels values and changes from the cumulative solution
// ENDSOL (BVTP the type letters of the Solution variables).
void KMFNLV(int32_t MMNVC, int32_t NVAR, std::span<const int32_t> SIZES, std::string_view VCST,
            std::span<const int32_t> VCLV, int32_t MMBVC, std::string_view BVTP, int32_t MBNCOL,
            const Store<float>& ENDSOL, Store<float>& LEVRES, const Store<char>& LEVOK, int32_t MMLVAL,
            const Store<float>& PRELEV, Store<float>& PSTLEV, float BIG, std::string& ERRMES);

// Gathers the "c" and "b" variables of SIMRES (laid out at the sets' upper
// bounds SZUB) into FULSOL (at their current sizes SSZ).
void KMCMPV(int32_t MMNST, int32_t NUMST, const int32_t* SSZ, const int32_t* SZUB, int32_t NVAR,
            std::string_view VCST, std::span<const int32_t> VNIN, int32_t MMVSTN, std::span<const int32_t> VSTN,
            int64_t DSMRES, const float* SIMRES, int32_t MBNCOL, Store<float>& FULSOL, std::string& ERRMES);

}  // namespace novek
