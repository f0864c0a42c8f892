/*
 * Walks the subset relations upwards from one set, depth first, one chain per call. WQNSS keeps no
 * state of its own: the chain in PATH and its length in CURLEV, both held by the caller, are the
 * whole position of the walk and must come back unchanged for the next call. WQISS drives it from
 * an empty chain until a chain ends at the set sought or the walk runs out.
 */
#include "runctl/subsets.h"

#include <algorithm>

#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/text.h"

namespace novek {

namespace {

int32_t at(const std::vector<int32_t>& v, int64_t i) { return v[static_cast<std::size_t>(i - 1)]; }

// True when set s is on the chain of the first `levels` relations from a.
bool on_chain(int32_t s, int32_t a, int32_t levels, int32_t pathof, const std::vector<int32_t>& path,
              const std::vector<int32_t>& big) {
  // The start set counts as on the chain too. Without this test a cycle in the relations would
  // lengthen the chain until PATH is full.
  if (s == a) return true;
  for (int32_t l = 1; l <= levels; ++l)
    if (at(big, at(path, pathof + l)) == s) return true;
  return false;
}

}  // namespace

void WQNSS(int32_t SETA, int32_t& CURLEV, int32_t NREL, const std::vector<int32_t>& SMALL,
           const std::vector<int32_t>& BIG, int32_t PATHCP, std::string_view PATHCN, int32_t PATHOF,
           std::vector<int32_t>& PATH, int32_t& FOUND, std::string& ERRMES) {
  FOUND = 0;
  if (NREL == 0) return;
  if (CURLEV < 0) {
    ERRMES = "E-CURLEV must not be negative";
    PERETM("WQNSS", ERRMES);
    return;
  }
  // The relation tables and the chain must be within their arrays.
  if (NREL < 0 || static_cast<std::size_t>(NREL) > std::min(SMALL.size(), BIG.size()) || PATHOF < 0 ||
      static_cast<int64_t>(PATHOF) + CURLEV > static_cast<int64_t>(PATH.size())) {
    ERRMES = "E-Subset relations or chain outside their arrays";
    WQPGER(0);
    PERETM("WQNSS", ERRMES);
    return;
  }
  // The kept entries serve as indexes into SMALL and BIG below, so they are checked first.
  for (int32_t l = 1; l <= CURLEV; ++l) {
    const int32_t r = at(PATH, PATHOF + l);
    if (r < 1 || r > NREL) {
      ERRMES = "E-Subset relations or chain outside their arrays";
      WQPGER(0);
      PERETM("WQNSS", ERRMES);
      return;
    }
  }
  // Deeper first.
  const int32_t x = CURLEV == 0 ? SETA : at(BIG, at(PATH, PATHOF + CURLEV));
  // With relations 1 in 2, 2 in 3 and 1 in 3, a walk from set 1 gives the chains [1], [1,2] and
  // [3], then FOUND 0 with CURLEV back at 0.
  for (int32_t r = 1; r <= NREL; ++r) {
    if (at(SMALL, r) != x || on_chain(at(BIG, r), SETA, CURLEV, PATHOF, PATH, BIG)) continue;
    INCPAR(static_cast<int64_t>(PATHOF) + CURLEV + 1, std::min<int64_t>(PATHCP, static_cast<int64_t>(PATH.size())),
           PATHCN, ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQNSS");
      return;
    }
    ++CURLEV;
    PATH[static_cast<std::size_t>(PATHOF + CURLEV - 1)] = r;
    FOUND = 1;
    return;
  }
  // Sideways or back.
  while (CURLEV > 0) {
    const int32_t last = at(PATH, PATHOF + CURLEV);
    for (int32_t r = last + 1; r <= NREL; ++r) {
      // The last relation is being replaced, so only the CURLEV - 1 before it count as the chain.
      if (at(SMALL, r) != at(SMALL, last) || on_chain(at(BIG, r), SETA, CURLEV - 1, PATHOF, PATH, BIG)) continue;
      PATH[static_cast<std::size_t>(PATHOF + CURLEV - 1)] = r;
      FOUND = 1;
      return;
    }
    --CURLEV;
  }
}

void WQISS(int32_t SETA, int32_t SETB, int32_t NREL, const std::vector<int32_t>& SMALL,
           const std::vector<int32_t>& BIG, int32_t& ISSUB, int32_t& DEPTH, int32_t PATHCP, std::string_view PATHCN,
           int32_t PATHOF, std::vector<int32_t>& PATH, std::string& ERRMES) {
  ISSUB = 0;
  if (SETA == SETB) {
    ISSUB = 1;
    DEPTH = 0;
    return;
  }
  int32_t level = 0, found = 0;
  for (;;) {
    WQNSS(SETA, level, NREL, SMALL, BIG, PATHCP, PATHCN, PATHOF, PATH, found, ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQISS");
      return;
    }
    // DEPTH keeps its old value when SETB is not reached.
    if (found == 0) return;
    if (at(BIG, at(PATH, PATHOF + level)) == SETB) {
      ISSUB = 1;
      DEPTH = level;
      return;
    }
  }
}

}  // namespace novek
