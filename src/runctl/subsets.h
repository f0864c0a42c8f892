// Subset chains: relation r says set SMALL(r) is a subset of set BIG(r)
// (1-based, NREL relations). A chain from a set is kept in PATH from
// position PATHOF+1 on (1-based), its length in CURLEV.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

// Moves to the next chain from SETA (depth first, relations in order);
// FOUND 0 when there is none. Start a walk with CURLEV 0.
void WQNSS(int32_t SETA, int32_t& CURLEV, int32_t NREL, const std::vector<int32_t>& SMALL,
           const std::vector<int32_t>& BIG, int32_t PATHCP, std::string_view PATHCN, int32_t PATHOF,
           std::vector<int32_t>& PATH, int32_t& FOUND, std::string& ERRMES);

// ISSUB 1 when SETA is SETB or a subset of it; the chain is left in PATH and
// its length in DEPTH.
void WQISS(int32_t SETA, int32_t SETB, int32_t NREL, const std::vector<int32_t>& SMALL,
           const std::vector<int32_t>& BIG, int32_t& ISSUB, int32_t& DEPTH, int32_t PATHCP, std::string_view PATHCN,
           int32_t PATHOF, std::vector<int32_t>& PATH, std::string& ERRMES);

}  // namespace novek
