// Automatic accuracy: accepting a subinterval (and lengthening the next) or
// redoing it shorter, the minimum length, and the previous-end-solution
// file kept in step with the accepted subintervals.
//
// Positions and lengths S, L, E are double-precision fractions of the
// whole simulation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "modules/alloc.h"

namespace novek {

// Judges subinterval KSUBIN: the share of the judged results (data counts
// NFIGD, solution counts NFIGS per figure count 0..M, by the criterion
// letter CRIT "d", "s" or "b") reaching ACCFIG figures, against ACCPER.
// Accepted: S moves to E, L grows (at most doubled), E = S + L capped at 1;
// rejected: L shrinks (to at least LMIN), E = S + L, ENDSOL restored from
// PNDSOL and the Extrapolation Accuracy file positioned back to the start
// of the rejected output. RANGOK 0 (a range test asked for the redo) skips
// the assessment. At the minimum length an inaccurate subinterval stops the
// run (MINSFL "s": STOP 1) or is accepted ("c"). Two more things put a
// subinterval at its minimum length: a redo after a reduction that came out
// no more accurate than the attempt before it (H), and the budget of
// kMaxAutoSubintervals, which raises the minimum to the rest of the
// simulation over the subintervals left. A length at which shortening was
// found to gain nothing stays the minimum for the rest of the run (H), so
// that under "c" the later subintervals are not shortened below it again.
// Automatic accuracy never needs more subintervals than this: the shortest
// length of a subinterval is at least the rest of the simulation shared
// among the subintervals still allowed.
inline constexpr int32_t kMaxAutoSubintervals = 1000;

// What KMACOK keeps between the attempts of a subinterval: the subinterval
// and the achieved percentage of its last attempt, when that attempt was
// assessed and rejected (KSUBIN 0 otherwise); and, for the whole run, the
// length at which shortening last gained nothing (0 while none was found).
struct AccuracyHistory {
  int32_t KSUBIN = 0;
  float accuracy = 0.0f;
  double minimum = 0.0;
};

void KMACOK(int32_t KSUBIN, char CRIT, int32_t ACCFIG, float ACCPER, double& S, double& L, double& E, int32_t LMMRES,
            std::span<const int32_t> NCODE, std::span<const int32_t> NCODEX, int32_t LMMFIG,
            std::span<const int32_t> NFIGD, std::span<const int32_t> NFIGS, int32_t MBNCOL, int32_t TBCOL,
            Store<float>& ENDSOL, Store<float>& PNDSOL, int32_t NDBG, const std::vector<int32_t>& DBGOPT,
            int32_t XACOPN, int32_t XACUN, int32_t RANGOK, float LMIN, char MINSFL, int32_t& ACCEPT, int32_t& STOP,
            int32_t NSUBTO, int32_t PNSUN, int32_t PNSOPN, int32_t ENSUN, int32_t ENSOPN, AccuracyHistory& H,
            std::string& ERRMES);

// Keeps the previous-end-solution file: zeros at the first subinterval
// (BOUND 0), the end-solution file copied into it at a boundary (a later
// fixed subinterval, or an accepted one under automatic accuracy); the
// arrays keep the driver's column order, so PNDSOL ends with the cumulative
// column.
void KMCEPS(int32_t MBNCOL, Store<float>& PNDSOL, int32_t ENSUN, int32_t PNSUN, int32_t ENSOPN, int32_t PNSOPN,
            int32_t TBCOL, int32_t NSUBTO, int32_t AUTACC, int32_t BOUND, int32_t KSUBIN, std::string& ERRMES);

}  // namespace novek
