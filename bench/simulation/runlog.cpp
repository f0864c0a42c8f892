#include "simulation/runlog.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace novek::bench {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The number right after the prefix, when the line starts with it.
bool after(std::string_view line, std::string_view prefix, double& v) {
  if (line.substr(0, prefix.size()) != prefix) return false;
  const std::string rest(line.substr(prefix.size()));
  char* end = nullptr;
  v = std::strtod(rest.c_str(), &end);
  return end != rest.c_str();
}

constexpr std::string_view kStopped = "%% The run stopped with the error '";

}  // namespace

std::string RunLog::dominant() const {
  const std::pair<const char*, double> p[] = {
      {"data", data},           {"equations", equations},
      {"redo for LU room", redo}, {"factorise", factorise},
      {"solve", solve},         {"backsolve", backsolve},
      {"extrapolation", extrapolation}, {"update", update},
      {"start-up", startup},    {"solution set-up", setup},
      {"structure check", structure}, {"rest of other", other_rest()}};
  const auto* best = &p[0];
  for (const auto& q : p)
    if (q.second > best->second) best = &q;
  return best->first;
}

RunLog parse_run_log(std::string_view log, std::span<const double> times) {
  RunLog r;
  double last_eq = 0.0, last_extrap = 0.0;
  bool redo_pending = false;
  // The parts of "other" are timed between marker lines. Those of an attempt
  // at the factorisation count once it succeeds: an attempt that ran out of
  // room is in "redo for LU room" already.
  const bool timed = !times.empty();
  bool first_pass_seen = false;
  double setup_from = -1.0, structure_from = -1.0, pending_setup = 0.0, pending_structure = 0.0;
  double backsolve_from = -1.0, pending_analysis = 0.0;
  size_t pos = 0;
  for (size_t k = 0; pos < log.size(); ++k) {
    size_t nl = log.find('\n', pos);
    if (nl == std::string_view::npos) nl = log.size();
    const std::string_view line = trim(log.substr(pos, nl - pos));
    pos = nl + 1;
    const double t = timed ? times[std::min(k, times.size() - 1)] : 0.0;
    if (timed) {
      if (!first_pass_seen && line.starts_with("--->  Beginning pass number 1 of")) {
        r.startup = t;
        first_pass_seen = true;
      } else if (line.starts_with("[CPU for formulas and equations is ")) {
        setup_from = t;
      } else if (line.starts_with("in the left hand side matrix is ")) {
        if (setup_from >= 0.0) pending_setup += t - setup_from;
        setup_from = -1.0;
        structure_from = t;
      } else if (line.starts_with("(Calculating the LU decomposition")) {
        if (structure_from >= 0.0) pending_structure += t - structure_from;
        structure_from = -1.0;
      } else if (line.starts_with("(Redoing submatrices with MMNZ allocation number")) {
        pending_setup = pending_structure = 0.0;
      } else if (line.starts_with("[CPU time for LU decomposition is ")) {
        r.setup += pending_setup;
        r.structure += pending_structure;
        pending_setup = pending_structure = 0.0;
      } else if (line.starts_with("(Beginning the backsolve after pass")) {
        backsolve_from = t;
      }
    }
    double v = 0.0;
    if (line.starts_with("[CPU") && !line.starts_with("[CPU for extrapolation is ")) last_extrap = 0.0;
    if (after(line, "[CPU for reads, formulas etc is ", v)) {
      r.data += v;
    } else if (after(line, "[CPU for equations is ", v)) {
      // After a redo the line counts from the step's first mark again.
      if (redo_pending) {
        r.redo += v - last_eq;
      } else {
        r.equations += v;
        ++r.steps;
      }
      last_eq = v;
      redo_pending = false;
    } else if (after(line, "[CPU time for MA48A is ", v) || after(line, "[CPU time for MA28A is ", v)) {
      pending_analysis += v;
    } else if (line.starts_with("(Redoing submatrices with MMNZ allocation number")) {
      pending_analysis = 0.0;  // part of the redo
      redo_pending = true;
      r.lu_unfinished = false;
      ++r.redos;
    } else if (line.starts_with("(Calculating the LU decomposition")) {
      r.lu_unfinished = true;
    } else if (after(line, "[CPU time for LU decomposition is ", v)) {
      r.factorise += v;
      r.analysis += pending_analysis;
      pending_analysis = 0.0;
      r.lu_unfinished = false;
    } else if (after(line, "[CPU time for solving all RH sides is ", v) ||
               after(line, "[CPU time for MA48C/MA28I is ", v) ||
               after(line, "[CPU time for solution accuracy check is ", v)) {
      r.solve += v;
    } else if (after(line, "[CPU for backsolve is ", v)) {
      // The run's clock starts this line after the backsolves of the last
      // column: the line times hold the whole phase.
      if (timed && backsolve_from >= 0.0) v = t - backsolve_from;
      backsolve_from = -1.0;
      r.backsolve += v;
    } else if (after(line, "[CPU for extrapolation is ", v)) {
      // One line per column, each counted from the start of the same solve.
      r.extrapolation += v - last_extrap;
      last_extrap = v;
    } else if (after(line, "[CPU for update is ", v)) {
      r.update += v;
    } else if (after(line, "[Total CPU is ", v)) {
      r.total = v;
    } else if (after(line, "in the left hand side matrix is ", v)) {
      if (static_cast<int64_t>(v) > r.lhs_entries) r.lhs_entries = static_cast<int64_t>(v);
    } else if (after(line, "be XAC-retained is ", v)) {
      r.xac_retained = static_cast<int64_t>(v);
    } else if (after(line, "(Total number of endogenous variables is ", v)) {
      r.endogenous = static_cast<int64_t>(v);
    } else if (after(line, "(Minimum size of MMNZ and MMNZ1 to allow LU decomposition by MA48 is ", v)) {
      if (static_cast<int64_t>(v) > r.lu_room) r.lu_room = static_cast<int64_t>(v);
    } else if (line.starts_with("+++>  Beginning subinterval number")) {
      ++r.subintervals;
    } else if (line.starts_with("+++>  Redoing subinterval number")) {
      ++r.subinterval_redos;
    } else if (after(line, "(Now have completed an interval of length ", v)) {
      r.completed = v;
    } else if (line.starts_with("(Now have completed the whole simulation.)")) {
      r.completed = 1.0;
    } else if (line.starts_with(kStopped)) {
      std::string_view e = line.substr(kStopped.size());
      if (const size_t q = e.rfind('\''); q != std::string_view::npos) e = e.substr(0, q);
      r.error = std::string(e);
    }
  }
  // A run that stopped before the factorisation ended (or as it began) did
  // not redo that attempt: its set-up and structure check count.
  r.setup += pending_setup;
  r.structure += pending_structure;
  return r;
}

}  // namespace novek::bench
