// The phase times a novek run prints with CPU reporting on, summed over the
// steps of the run, and the sizes it reports on the way.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace novek::bench {

struct RunLog {
  double data = 0.0;        // "reads, formulas etc", every step
  double equations = 0.0;   // the first equation pass of every step
  double redo = 0.0;        // later passes after the store had to grow, with the
                            // factorisations that found it too small
  double factorise = 0.0;   // "LU decomposition"
  double analysis = 0.0;    // of which the analyses ("MA48A", "MA28A") of
                            // the factorisations that succeeded
  double solve = 0.0;       // all right-hand sides (or per column and its check)
  double backsolve = 0.0;   // from its first line to its CPU line when the
                            // line times are known: the run's own line times
                            // only the last column's accumulation
  double extrapolation = 0.0;
  double update = 0.0;
  double total = 0.0;       // "Total CPU"
  int64_t lhs_entries = 0;  // largest left-hand-side entry count
  int64_t endogenous = 0;
  int64_t xac_retained = 0; // components the Extrapolation Accuracy file
                            // holds per column (the extrapolation's work)
  int64_t lu_room = 0;      // largest store the factorisation asked for
  int steps = 0;            // equation phases, redos not counted
  int redos = 0;
  int subintervals = 0;      // subintervals begun ("Beginning subinterval number")
  int subinterval_redos = 0; // attempts redone with a shorter length
  double completed = -1.0;   // share of the shocks done at the last accepted
                             // subinterval, 1 for the whole; -1 when the run
                             // printed neither
  // Parts of "other", from the times the lines arrived (zero without them):
  double startup = 0.0;     // from the start to the first pass: the Command
                            // file, the model's tables, the sets
  double setup = 0.0;       // after the equations, up to the LHS entry count:
                            // the Base Coefficient Values file, the Solution
                            // file's lists
  double structure = 0.0;   // the structure check of the LHS entries (their
                            // sort by row and column) before the factorisation
  std::string error;        // the error the run stopped with, if any
  bool lu_unfinished = false;  // the last factorisation printed no time: the
                               // run stopped in it, and "other" holds it

  double phases() const {
    return data + equations + redo + factorise + solve + backsolve + extrapolation + update;
  }
  double other() const { return total > 0 ? total - phases() : 0.0; }
  // "other" less the parts named above.
  double other_rest() const { return other() - startup - setup - structure; }
  std::string dominant() const;
};

// LOG the run's output; TIMES, when given, the time each of its lines
// arrived (seconds from the start of the run), for the parts of "other".
RunLog parse_run_log(std::string_view log, std::span<const double> times = {});

}  // namespace novek::bench
