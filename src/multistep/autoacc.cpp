/*
 * Decides after an attempt at a subinterval whether its results stand, and sets the place and
 * length of the next attempt. KMACOK turns the figure counts into a percentage, weighs it against
 * the limits on length, and then stops, moves S to E, or leaves S alone and shrinks L for a redo.
 * AccuracyHistory carries the last rejected percentage and the learned minimum length from call to
 * call, so the caller must keep passing the same object. When the previous-solution file is open,
 * acceptance short of the end copies the end-solution file into it through KMCEPS; a redo takes
 * ENDSOL back from PNDSOL.
 */
#include "multistep/autoacc.h"

#include <algorithm>

#include "files/datarecords.h"
#include "files/filefault.h"
#include "multistep/solvec.h"
#include "host/hostfile.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/unitio.h"

namespace novek {

namespace {

void message(const char* p1, const char* p2, const char* p3, std::string_view s1, int32_t i1, float r1, float r2,
             std::string& ERRMES) {
  WQTOG('t', 0, p1, p2, p3, s1, " ", " ", i1, 0, r1, r2, ERRMES);
}

// Positions the Extrapolation Accuracy file back to the start of the output
// of subinterval KSUBIN (its method line, or its first heading); false with
// ERRMES set after an error. FOUND tells whether the line was found.
bool back_up_xac(int32_t XACUN, int32_t KSUBIN, int32_t NSUBTO, bool assessed, bool& FOUND, std::string& ERRMES) {
  static const char* kName = "KMACOK";
  FOUND = false;
  unitio::rewind_unit(XACUN, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return false;
  }
  // The count allows NSUBTO + 1 headings for each earlier subinterval, so the first heading of
  // KSUBIN is the match after those: with KSUBIN 3 and NSUBTO 2 it is match 2 * 3 + 1 = 7. The
  // product is formed in 64 bits so that it cannot overflow.
  const int64_t want = KSUBIN == 1 ? 1 : static_cast<int64_t>(KSUBIN - 1) * (NSUBTO + 1) + 1;
  const char* mark = KSUBIN == 1 ? "Method." : " for SUBINTERVAL number ";
  int64_t seen = 0;
  std::string line;
  for (;;) {
    const int st = host::read_line(XACUN, line);
    if (st == host::kIoEndOfFile) break;
    if (st != 0) {
      read_failed(XACUN, st, ERRMES);
      PERETM(kName, ERRMES);
      return false;
    }
    // Only the first 80 characters are searched; a mark further right does not count as a match.
    if (line.size() > 80) line.resize(80);
    if (line.find(mark) != std::string::npos && ++seen == want) {
      FOUND = true;
      break;
    }
  }
  // A missing line is an error only after an assessed attempt. When the range test asked for the
  // redo, the function succeeds with FOUND false and the unit stays at the end of the file.
  if (!FOUND) {
    if (assessed) {
      internal_error(kName, "E-Problem backing up on XAC file", ERRMES);
      return false;
    }
    return true;
  }
  // The search has already read the wanted line, so the unit goes back by one record to stand in
  // front of it.
  const int st = host::backspace_unit(XACUN);
  if (st != 0) {
    WQRERR(XACUN, st, ERRMES);
    PERETM(kName, ERRMES);
    return false;
  }
  return true;
}

}  // namespace

void KMCEPS(int32_t MBNCOL, Store<float>& PNDSOL, int32_t ENSUN, int32_t PNSUN, int32_t ENSOPN, int32_t PNSOPN,
            int32_t TBCOL, int32_t NSUBTO, int32_t AUTACC, int32_t BOUND, int32_t KSUBIN, std::string& ERRMES) {
  static const char* kName = "KMCEPS";
  if (!ENSOPN || !PNSOPN) {
    ERRMES = "E - ENSUN,PNSUN not open";
    PERETM(kName, ERRMES);
    return;
  }
  if (TBCOL > MBNCOL || !holds(PNDSOL, TBCOL)) return internal_error(kName, "E-PNDSOL too small", ERRMES);
  int32_t mmrlr = 0;
  WQBNF1("mmrlr", mmrlr, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  const int32_t dim = static_cast<int32_t>(PNDSOL.extent());
  // The file gets NSUBTO + 1 records of zeros, the same layout that the copy below produces, so a
  // reader need not treat the first subinterval differently.
  if (KSUBIN == 1 && BOUND == 0) {
    for (int64_t i = 1; i <= TBCOL; ++i) PNDSOL(i) = 0.0f;
    unitio::rewind_unit(PNSUN, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    for (int32_t k = 0; k <= NSUBTO; ++k) {
      WR1R1B(PNSUN, dim, PNDSOL.data(), 1, TBCOL, mmrlr, "    ", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
    return;
  }
  // Under automatic accuracy the attempt may still be rejected, so nothing is copied at BOUND 0.
  // KMACOK asks for the copy itself, with BOUND 1, once it has accepted.
  if (AUTACC != 0 && BOUND == 0) return;
  unitio::rewind_unit(PNSUN, ERRMES);
  if (!is_error(ERRMES)) unitio::rewind_unit(ENSUN, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // PNDSOL serves as the copy buffer, one record at a time in file order, and afterwards holds the
  // last record. Neither unit is rewound again here.
  for (int32_t k = 0; k <= NSUBTO; ++k) {
    int32_t n = 0;
    std::string key(4, ' ');
    R1R1BD(ENSUN, dim, "MBNCOL", PNDSOL.data(), 1, n, "    ", key, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (n != TBCOL) return internal_error(kName, "E-End solution of another length", ERRMES);
    WR1R1B(PNSUN, dim, PNDSOL.data(), 1, TBCOL, mmrlr, "    ", ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
}

// ACCEPT, L and E can already have changed when an error is returned, so the caller has to look at
// ERRMES before using them.
void KMACOK(int32_t KSUBIN, char CRIT, int32_t ACCFIG, float ACCPER, double& S, double& L, double& E, int32_t /*LMMRES*/,
            std::span<const int32_t> /*NCODE*/, std::span<const int32_t> /*NCODEX*/, int32_t /*LMMFIG*/,
            std::span<const int32_t> NFIGD, std::span<const int32_t> NFIGS, int32_t MBNCOL, int32_t TBCOL,
            Store<float>& ENDSOL, Store<float>& PNDSOL, int32_t NDBG, const std::vector<int32_t>& DBGOPT,
            int32_t XACOPN, int32_t XACUN, int32_t RANGOK, float LMIN, char MINSFL, int32_t& ACCEPT, int32_t& STOP,
            int32_t NSUBTO, int32_t PNSUN, int32_t PNSOPN, int32_t ENSUN, int32_t ENSOPN, AccuracyHistory& H,
            std::string& ERRMES) {
  static const char* kName = "KMACOK";
  // Option numbers count from 1; a number beyond NDBG or beyond the end of DBGOPT reads as off.
  auto debug = [&](int32_t k) {
    return k <= NDBG && static_cast<size_t>(k) <= DBGOPT.size() && DBGOPT[static_cast<size_t>(k - 1)] != 0;
  };
  STOP = 0;
  // Lengths are compared in single precision because LMIN is a float. A length that was set to the
  // shortest one then compares equal on the next attempt, where a double comparison could miss by
  // a rounding error.
  const float Lold = static_cast<float>(L);
  const bool assessed = RANGOK != 0;
  float A = 100.0f;
  ACCEPT = 0;
  if (assessed) {
    int32_t M = 0;
    WQBNF1("machf", M, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    int64_t total = 0, good = 0;
    // The index into the counts is the number of figures reached, so entries from ACCFIG upwards
    // are the good ones. Under criterion 'b' data and solution counts go into one common total.
    auto add = [&](std::span<const int32_t> counts) {
      for (int32_t f = 0; f <= M && static_cast<size_t>(f) < counts.size(); ++f) {
        total += counts[static_cast<size_t>(f)];
        if (f >= ACCFIG) good += counts[static_cast<size_t>(f)];
      }
    };
    if (CRIT == 'd' || CRIT == 'b') add(NFIGD);
    if (CRIT == 's' || CRIT == 'b') add(NFIGS);
    // With nothing to judge, the subinterval counts as fully accurate, which also avoids a
    // division by zero. Otherwise 180 good results out of 200 give A = 90.
    A = total < 1 ? 100.0f : 100.0f * static_cast<float>(good) / static_cast<float>(total);
    ACCEPT = A >= ACCPER ? 1 : 0;
  }
  const char* insufficient1 = "\\n Accuracy for subinterval %i not sufficient - ";
  const char* accuracy2 = "accuracy was %r percent.";
  const char* completed = " [Have completed about %r percent of the simulation.]";
  // The shortest length this subinterval may have: the user's minimum, the
  // length at which shortening gained nothing earlier in the run, or the
  // rest of the simulation shared among the subintervals still allowed,
  // whichever is longest, so that the run ends within kMaxAutoSubintervals.
  const int32_t left = std::max<int32_t>(1, kMaxAutoSubintervals - KSUBIN + 1);
  // For example, at KSUBIN 901 with S at 0.5 there are 100 subintervals left, so none may be
  // shorter than 0.5 / 100 = 0.005 even if LMIN is smaller.
  const double shortest = std::max({static_cast<double>(LMIN), H.minimum, (1.0 - S) / left});
  // A shorter subinterval that came out no more accurate than the longer
  // one before it shows that shortening no longer helps (rounding in single
  // precision, or no solution): the subinterval is treated as being at its
  // minimum length.
  const bool no_gain = assessed && !ACCEPT && H.KSUBIN == KSUBIN && A <= H.accuracy;
  // The history is overwritten only after no_gain has been worked out, since that test needs the
  // percentage of the attempt before. An attempt that was not assessed clears it, so the next redo
  // has nothing to be compared with.
  if (ACCEPT || !assessed) {
    H.KSUBIN = 0;
    H.accuracy = 0.0f;
  } else {
    H.KSUBIN = KSUBIN;
    H.accuracy = A;
  }
  if (!ACCEPT && (Lold <= static_cast<float>(shortest) || no_gain)) {
    // What keeps the length: the user's minimum, the length at which
    // shortening gained nothing (now or earlier in the run), or the share
    // of the rest of the simulation among the subintervals still allowed.
    const bool at_user_minimum = Lold <= LMIN;
    const bool gained_nothing = !at_user_minimum && (no_gain || Lold <= static_cast<float>(H.minimum));
    // Shortening below this length gains nothing, in this subinterval or a
    // later one: it is the run's minimum from now on.
    if (no_gain) H.minimum = std::max(H.minimum, L);
    if (MINSFL == 's') {
      if (assessed) message(insufficient1, accuracy2, "\\x", " ", KSUBIN, A, 0.0f, ERRMES);
      if (!is_error(ERRMES)) message(completed, "\\x", "\\x", " ", 0, static_cast<float>(100.0 * S), 0.0f, ERRMES);
      // The stop says what kept the length.
      const char* really = "  (Does this simulation really have a solution?)";
      if (is_error(ERRMES)) return PERET(kName);
      if (at_user_minimum) {
        WQTO2("\\n \\%\\% Stopping since this subinterval not ok yet it has", "\\n  minimum allowed length.\\n%s",
              really, " ", 0, 0, ERRMES);
      } else if (gained_nothing) {
        message("\\n \\%\\% Stopping since shortening this subinterval gained no accuracy:",
                "\\n  at length %r it was accurate to %r percent,", "\\n  no more than when it was longer.\\n%s",
                really, 0, Lold, A, ERRMES);
      } else {
        message("\\n \\%\\% Stopping since this subinterval not ok yet it has the shortest length,",
                "\\n  %r, that ends the run within %i subintervals.", "\\n%s", really, kMaxAutoSubintervals, Lold,
                0.0f, ERRMES);
      }
      if (is_error(ERRMES)) return PERET(kName);
      STOP = 1;
      return;
    }
    if (MINSFL != 'c') return internal_error(kName, "E-Unexpected MINSFL", ERRMES);
    // From here the subinterval goes through the acceptance tail like an accurate one, but with L
    // unchanged, as the growth step belongs to the other branch.
    ACCEPT = 1;
    // E is still the end of this subinterval, so E + L is where the next one would end. The note
    // about keeping the length is given only when that full length still fits in the simulation.
    if (E + L <= 1.0) {
      const char* accepting = " Accepting these results (even though this interval not";
      const char* since = " really successful)\\n  since this subinterval %s.";
      if (at_user_minimum) {
        message(accepting, since, "\\n [Keeping subinterval length at %r (minimum allowed).]",
                "had minumum allowed length", 0, static_cast<float>(L), 0.0f, ERRMES);
      } else if (gained_nothing) {
        message(accepting, since, "\\n [Keeping subinterval length at %r (shortening it gained nothing).]",
                "has the length below which shortening gained nothing", 0, static_cast<float>(L), 0.0f, ERRMES);
      } else {
        message(accepting, since,
                "\\n [Keeping subinterval length at %r (the shortest that ends the run within %i subintervals).]",
                "has the shortest length allowed", kMaxAutoSubintervals, static_cast<float>(L), 0.0f, ERRMES);
      }
      if (is_error(ERRMES)) return PERET(kName);
    }
  } else if (ACCEPT) {
    message("\\n Accuracy for subinterval %i is sufficient - ", accuracy2, "\\x", " ", KSUBIN, A, 0.0f, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // The growth depends on how far A exceeds ACCPER. With A = 100 and ACCPER = 80 the usual
    // factor is 1 + 20 / 100 = 1.2, and option 55 gives 1 + 2 * 20 / 80 = 1.5; both are held to 2.
    double g = debug(55) ? 1.0 + 2.0 * (static_cast<double>(A) - ACCPER) / ACCPER
                         : 1.0 + (static_cast<double>(A) - ACCPER) / 100.0;
    if (g >= 2.0) g = 2.0;
    L = g * L;
    // When 100 percent is demanded A cannot exceed it and the factor above is 1, so without this 2
    // percent an accepted length would never grow.
    if (ACCPER == 100.0f) L = static_cast<double>(1.02f) * L;
  } else {
    // Shorten and prepare the redo.
    if (!assessed) {
      // No percentage exists to scale by after a range failure, so a fixed factor is used.
      L = static_cast<double>(0.6f) * L;
    } else {
      // The cut follows the shortfall, with a further division by 1.5, but keeps at least 1 / 2.5
      // of the length. With ACCPER = 80 and L = 0.1, A = 60 gives 0.05, while A = 0 gives 0.04.
      L = std::max(static_cast<double>(A) / ACCPER * L / 1.5, L / 2.5);
    }
    // Raising L to the shortest length still leaves it below the old one, since a subinterval
    // already at that length was dealt with in the first branch.
    if (static_cast<float>(L) <= static_cast<float>(shortest)) L = shortest;
    if (assessed) message(insufficient1, accuracy2, "\\x", " ", KSUBIN, A, 0.0f, ERRMES);
    if (!is_error(ERRMES) && static_cast<float>(L) < Lold)
      message(" Reducing subinterval length from %r to %r.", "\\x", "\\x", " ", 0, Lold, static_cast<float>(L), ERRMES);
    if (!is_error(ERRMES)) message(completed, "\\x", "\\x", " ", 0, static_cast<float>(100.0 * S), 0.0f, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // S does not move on a rejection: the redo starts at the same place and only its end comes
    // nearer.
    E = S + L;
    if (TBCOL > MBNCOL || !holds(ENDSOL, TBCOL) || !holds(PNDSOL, TBCOL)) {
      return internal_error(kName, "E-Solution arrays do not match", ERRMES);
    }
    // ENDSOL contains the rejected results, and the redo has to combine its own changes with the
    // values from the start of the subinterval.
    for (int64_t i = 1; i <= TBCOL; ++i) ENDSOL(i) = PNDSOL(i);
    // With option 75 on, the file is not moved back and the rejected output stays in it.
    if (XACOPN && !debug(75)) {
      bool found = false;
      if (!back_up_xac(XACUN, KSUBIN, NSUBTO, assessed, found, ERRMES)) return;
      if (found && static_cast<float>(L) < Lold) {
        WQTOG('f', XACUN, " [Next subinterval was redone. Subinterval %s to %r.]\\n", "\\x", "\\x", "length reduced",
              " ", " ", 0, 0, static_cast<float>(L), 0.0f, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
      }
    }
    return;
  }
  // Acceptance tail.
  S = E;
  if (S < 1.0) {
    message(" (Now have completed an interval of length %r,", "\\n  which means about %r percent of the %s.)", "\\x",
            "simulation is done", 0, static_cast<float>(S), static_cast<float>(100.0 * S), ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  } else {
    WQTO(" (Now have completed the whole simulation.)", ERRMES);
    if (is_error(ERRMES)) PERET(kName);
    return;
  }
  E = S + L;
  // The last subinterval is cut to end exactly at 1: S = 0.9 with L = 0.2 would reach 1.1, so L
  // becomes 0.1. Setting E to 1.0 directly keeps rounding out of the later test of S against 1.
  if (E > 1.0) {
    L = 1.0 - S;
    E = 1.0;
    message(" Subinterval length set at %r %s.", "\\x", "\\x", "(hopefully the last subinterval) ", 0,
            static_cast<float>(L), 0.0f, ERRMES);
  } else if (static_cast<float>(L) > Lold) {
    message(" Increasing subinterval length from %r to %r.", "\\x", "\\x", " ", 0, Lold, static_cast<float>(L), ERRMES);
  }
  if (is_error(ERRMES)) return PERET(kName);
  // The accepted end becomes the start values of the next subinterval, through memory when no
  // previous-solution file is open and through the files otherwise.
  if (!PNSOPN) {
    if (TBCOL > MBNCOL || !holds(ENDSOL, TBCOL) || !holds(PNDSOL, TBCOL)) {
      return internal_error(kName, "E-Solution arrays do not match", ERRMES);
    }
    for (int64_t i = 1; i <= TBCOL; ++i) PNDSOL(i) = ENDSOL(i);
  } else {
    KMCEPS(MBNCOL, PNDSOL, ENSUN, PNSUN, ENSOPN, PNSOPN, TBCOL, NSUBTO, 1, 1, KSUBIN, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
  }
}

}  // namespace novek
