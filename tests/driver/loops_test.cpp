// The loops of a run with recording doubles of every phase: for each
// configuration the exact order of the phases, keyed by subinterval,
// attempt, pass, step and step counter (which counts Newton corrections),
// and the messages the loops write. The expected orders are worked out by
// hand from the rules of the loops: which kind of step runs which phases.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/runstart.h"
#include "driver/run.h"
#include "modules/lhsstore.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek::driver {
namespace {

// What the doubles may do besides recording: per phase name, an action run
// at each call with the call's number (1 for the first call of that phase).
using Action = std::function<void(Run&, int call, std::string& ERRMES)>;

struct Recorder {
  std::vector<std::string> lines;  // "k a p s K: phase phase ..."
  std::map<std::string, int> calls;
  std::map<std::string, Action> actions;
  std::map<std::string, Outcome> outcomes;  // returned at every call
  std::vector<std::string> data_sets;       // "s K: read set" at each data phase

  Entry entry(const std::string& name) {
    return [this, name](Run& R, std::string& E) {
      const LoopState& L = R.ls;
      std::ostringstream key;
      key << L.KSUBIN << ' ' << L.KATTMP << ' ' << L.KMSTSL << ' ' << L.KSTEPA << ' ' << L.KSTEP << ':';
      if (lines.empty() || lines.back().rfind(key.str(), 0) != 0) lines.push_back(key.str());
      lines.back() += " " + name;
      const int n = ++calls[name];
      if (name == "data_phase")
        data_sets.push_back(std::to_string(L.KSTEP) +" read " + std::to_string(L.RDFSNO) + " echo " +
                            std::to_string(L.ECHO1) + " clsmod " + std::to_string(L.CLSMOD));
      auto a = actions.find(name);
      if (a != actions.end()) a->second(R, n, E);
      auto o = outcomes.find(name);
      return o == outcomes.end() ? Outcome::GoOn : o->second;
    };
  }

  Phases phases() {
    Phases p;
    p.step_head = entry("step_head");
    p.prelim_alloc = entry("prelim_alloc");
    p.rewind_shock_entries = entry("rewind_shock_entries");
    p.newton_setup = entry("newton_setup");
    p.statement_flags = entry("statement_flags");
    p.data_phase = entry("data_phase");
    p.bcv_branch = entry("bcv_branch");
    p.storage_layout = entry("storage_layout");
    p.levels_values = entry("levels_values");
    p.first_store = entry("first_store");
    p.rewind_overflow = entry("rewind_overflow");
    p.equation_phase = entry("equation_phase");
    p.extrapolation_open = entry("extrapolation_open");
    p.solve = entry("solve");
    p.reallocate = entry("reallocate");
    p.backsolve = entry("backsolve");
    p.update = entry("update");
    p.step_solution = entry("step_solution");
    p.extrapolated_update = entry("extrapolated_update");
    p.accuracy = entry("accuracy");
    p.convergence = entry("convergence");
    p.close_subinterval = entry("close_subinterval");
    p.results = entry("results");
    return p;
  }
};

// A simulating run: equations, simulation and final updates on, levels
// results off, one subinterval.
Run simulation(const char* method, int32_t npass, std::array<int32_t, 3> steps) {
  Run r;
  r.sw.DOEQ = r.sw.DOSIM = r.sw.DOUD = 1;
  r.sw.LEVWNT = 0;
  r.sw.MTHNAM = fixed(method, 6);
  r.sw.MSTSL = steps;
  r.ls.NPASS = npass;
  r.ls.EXTRAP = npass > 1 ? 1 : 0;
  r.ls.NSUBIN = 1;
  return r;
}

struct Ran {
  Outcome outcome;
  std::string errmes, output;
  Run run;
};

Ran run(Run r, Recorder& rec) {
  testing_common::set_terminal_run_settings();
  // The elapsed-time clock counts from the start date of the run.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  set_start_date(local.tm_yday + 1, local.tm_year + 1900);
  prepare_loops(r);
  const Phases p = rec.phases();
  Ran out;
  out.errmes = blanks(70);
  novek::testing::Capture cap;
  out.outcome = run_loops(r, p, out.errmes);
  out.output = cap.text();
  out.run = r;
  return out;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += x + "\n";
  return s;
}

// The phases of the kinds of step. After the passes the key shows the
// counters as the loops leave them: the pass one past the last, and the
// step one past the result pass's single step (the closing pass of a
// one-pass calculation ends from its backsolve, before the step advances).
const char* kPrelim = "step_head prelim_alloc newton_setup statement_flags data_phase storage_layout";
const char* kFullFirst =
    "step_head newton_setup statement_flags data_phase first_store rewind_overflow equation_phase solve backsolve "
    "update";
const char* kFull = "step_head newton_setup data_phase rewind_overflow equation_phase solve backsolve update";
const char* kSolveOnly = "step_head newton_setup solve backsolve update";
const char* kClosing = "step_head newton_setup backsolve";
const char* kResult = "step_head newton_setup extrapolation_open backsolve";

std::string L(const std::string& key, const std::string& phases) { return key + ": " + phases; }

struct Case {
  const char* title;
  Run run;
  std::function<void(Recorder&)> setup;
  std::vector<std::string> expected;
  std::vector<std::string> messages;  // each must appear, in this order
  std::vector<std::string> data;      // "step read set echo flag clsmod flag" at each data phase, when given
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }

std::vector<Case> cases() {
  std::vector<Case> v;
  v.push_back({"Johansen: one step and the closing pass",
               simulation("johan", 1, {1, 0, 0}),
               nullptr,
               {L("1 1 1 0 0", kPrelim), L("1 1 1 1 1", kFullFirst), L("1 1 2 1 1", kClosing),
                L("1 1 3 1 1", "extrapolated_update results")},
               {},
               {"0 read 1 echo 1 clsmod 1", "1 read 1 echo 1 clsmod 1"}});
  v.push_back({"Euler 3 steps, the second step redone with a larger sparse store",
               simulation("euler", 1, {3, 0, 0}),
               [](Recorder& rec) {
                 rec.actions["solve"] = [](Run& R, int n, std::string&) { R.ls.MNZRDO = n == 2 ? 1 : 0; };
               },
               {L("1 1 1 0 0", kPrelim), L("1 1 1 1 1", kFullFirst),
                L("1 1 1 2 2",
                  "step_head newton_setup data_phase rewind_overflow equation_phase solve reallocate "
                  "equation_phase solve backsolve update"),
                L("1 1 1 3 3", kFull), L("1 1 2 1 1", kClosing), L("1 1 3 1 1", "extrapolated_update results")},
               {"(Redoing submatrices with MMNZ allocation number 2.)"},
               {"0 read 1 echo 1 clsmod 1", "1 read 1 echo 1 clsmod 1", "2 read 3 echo 0 clsmod 1",
                "3 read 4 echo 0 clsmod 1"}});
  v.push_back({"Gragg 2-4-6 extrapolated",
               simulation("gragg", 3, {2, 4, 6}),
               nullptr,
               {L("1 1 1 0 0", kPrelim), L("1 1 1 1 1", kFullFirst), L("1 1 1 2 2", kFull), L("1 1 1 3 3", kFull),
                L("1 1 2 1 1", kSolveOnly), L("1 1 2 2 2", kFull), L("1 1 2 3 3", kFull), L("1 1 2 4 4", kFull),
                L("1 1 2 5 5", kFull), L("1 1 3 1 1", kSolveOnly), L("1 1 3 2 2", kFull), L("1 1 3 3 3", kFull),
                L("1 1 3 4 4", kFull), L("1 1 3 5 5", kFull), L("1 1 3 6 6", kFull), L("1 1 3 7 7", kFull),
                L("1 1 4 1 1", kResult), L("1 1 5 2 1", "extrapolated_update results")},
               {"---> Beginning the extrapolation."},
               {}});
  {
    Run r = simulation("euler", 1, {2, 0, 0});
    r.sw.DOUD = 0;
    v.push_back({"a single step count without the final update", r, nullptr,
                 {L("1 1 1 0 0", kPrelim), L("1 1 1 1 1", kFullFirst),
                  L("1 1 1 2 2", "step_head newton_setup data_phase rewind_overflow equation_phase solve backsolve"),
                  L("1 1 2 1 1", kClosing), L("1 1 3 1 1", "results")},
                 {},
                 {}});
  }
  {
    Run r;
    r.sw.LEVWNT = 0;
    v.push_back({"data only: the preliminary step and the data phase of step 1", r, nullptr,
                 {L("1 1 1 0 0", kPrelim), L("1 1 1 1 1", "step_head newton_setup statement_flags data_phase")},
                 {},
                 {"0 read 1 echo 1 clsmod 1", "1 read 1 echo 0 clsmod 1"}});
  }
  {
    // Three subintervals of a calculation extrapolated from 1 and 2 steps
    // (a single calculation has one subinterval): after each the update
    // after extrapolation and the convergence checks, and after the result
    // pass of each but the first the data files of the subinterval closed.
    Run r = simulation("euler", 2, {1, 2, 0});
    r.ls.NSUBIN = 3;
    const std::string middle = "extrapolated_update convergence close_subinterval";
    v.push_back({"3 subintervals", r, nullptr,
                 {L("1 1 1 0 0", kPrelim), L("1 1 1 1 1", kFullFirst), L("1 1 2 1 1", kSolveOnly),
                  L("1 1 2 2 2", kFull), L("1 1 3 1 1", kResult), L("1 1 4 2 1", "extrapolated_update convergence"),
                  L("2 2 1 1 1", kFull), L("2 2 2 1 1", kSolveOnly), L("2 2 2 2 2", kFull), L("2 2 3 1 1", kResult),
                  L("2 2 4 2 1", middle), L("3 3 1 1 1", kFull), L("3 3 2 1 1", kSolveOnly), L("3 3 2 2 2", kFull),
                  L("3 3 3 1 1", kResult), L("3 3 4 2 1", middle + " results")},
                 {"+++>  Beginning subinterval number 1.", "+++>  Beginning subinterval number 2.",
                  "+++>  Beginning subinterval number 3."},
                 {}});
  }
  {
    Run r = simulation("euler", 1, {1, 0, 0});
    r.sw.NEWTON = 1;
    v.push_back({"Newton's method with 2 corrections", r,
                 [](Recorder& rec) {
                   rec.actions["newton_setup"] = [](Run& R, int, std::string&) {
                     LoopState& L = R.ls;
                     L.NEWTCA = 0;
                     L.NEWTMD = L.KMSTSL > L.NPASS ? 'n' : 'u';
                     if (L.PRELIM || L.KMSTSL > L.NPASS) return;
                     L.NEWTMD = 'c';
                     L.NEWTCA = 2;
                     L.NITERC += 2;
                   };
                 },
                 {L("1 1 1 0 0", kPrelim), L("1 1 1 1 1", kFullFirst),
                  L("1 1 1 1 2", "data_phase rewind_overflow equation_phase solve backsolve update"),
                  L("1 1 1 1 3", "data_phase rewind_overflow equation_phase solve backsolve update"),
                  L("1 1 2 1 1", kClosing), L("1 1 3 1 1", "extrapolated_update results")},
                 {"---> Beginning a Newton correction", "---> Beginning a Newton correction"},
                 {"0 read 1 echo 1 clsmod 0", "1 read 1 echo 1 clsmod 0", "2 read 3 echo 0 clsmod 0",
                  "3 read 4 echo 0 clsmod 0"}});
  }
  {
    Run r = simulation("euler", 1, {2, 0, 0});
    r.sw.USOEBC = 1;
    v.push_back({"starting from existing Equations and BCV files", r, nullptr,
                 {L("1 1 1 0 0", "step_head prelim_alloc newton_setup bcv_branch storage_layout"),
                  L("1 1 1 1 1", "step_head newton_setup bcv_branch solve backsolve update"),
                  L("1 1 1 2 2",
                    "step_head newton_setup statement_flags data_phase rewind_overflow equation_phase solve "
                    "backsolve update"),
                  L("1 1 2 1 1", kClosing), L("1 1 3 1 1", "extrapolated_update results")},
                 {},
                 {"2 read 3 echo 0 clsmod 0"}});
  }
  {
    // Two step counts under automatic accuracy, starting with two
    // subintervals: [0, 0.5] is rejected and halved, then [0, 0.25],
    // [0.25, 0.5], [0.5, 0.75] and [0.75, 1] are accepted.
    Run r = simulation("euler", 2, {1, 2, 0});
    r.sw.AUTACC = 1;
    r.ls.NSUBIN = 2;
    const std::string recorded =
        "step_head rewind_shock_entries newton_setup data_phase rewind_overflow equation_phase solve backsolve update";
    const char* end = "extrapolated_update accuracy convergence close_subinterval";
    v.push_back(
        {"automatic accuracy with a rejected subinterval", r,
         [](Recorder& rec) {
           rec.actions["accuracy"] = [](Run& R, int n, std::string&) {
             LoopState& L = R.ls;
             if (n == 1) {
               L.SUBACC = 0;
               L.SBLEN /= 2;
               L.SUBEND = L.SUBBEG + L.SBLEN;
               return;
             }
             L.SUBACC = 1;
             L.SUBBEG = L.SUBEND;
             L.SUBEND = L.SUBBEG + L.SBLEN > 1.0 ? 1.0 : L.SUBBEG + L.SBLEN;
           };
         },
         {L("1 1 1 0 0",
            "step_head prelim_alloc rewind_shock_entries newton_setup statement_flags data_phase storage_layout"),
          L("1 1 1 1 1",
            "step_head rewind_shock_entries newton_setup statement_flags data_phase first_store rewind_overflow "
            "equation_phase solve backsolve update"),
          L("1 1 2 1 1", kSolveOnly), L("1 1 2 2 2", kFull), L("1 1 3 1 1", kResult), L("1 1 4 2 1", end),
          L("1 2 1 1 1", kSolveOnly), L("1 2 2 1 1", kSolveOnly), L("1 2 2 2 2", kFull), L("1 2 3 1 1", kResult),
          L("1 2 4 2 1", end), L("2 3 1 1 1", recorded), L("2 3 2 1 1", kSolveOnly), L("2 3 2 2 2", kFull),
          L("2 3 3 1 1", kResult), L("2 3 4 2 1", end), L("3 4 1 1 1", recorded), L("3 4 2 1 1", kSolveOnly),
          L("3 4 2 2 2", kFull), L("3 4 3 1 1", kResult), L("3 4 4 2 1", end), L("4 5 1 1 1", recorded),
          L("4 5 2 1 1", kSolveOnly), L("4 5 2 2 2", kFull), L("4 5 3 1 1", kResult),
          L("4 5 4 2 1", std::string(end) + " results")},
         {"+++>  Beginning subinterval number 1.", "+++>  Redoing subinterval number 1.",
          "+++>  Beginning subinterval number 2.", "+++>  Beginning subinterval number 3.",
          "+++>  Beginning subinterval number 4."},
         {}});
  }
  return v;
}

class LoopOrder : public ::testing::TestWithParam<Case> {};

TEST_P(LoopOrder, PhasesInOrder) {
  const Case& c = GetParam();
  Recorder rec;
  if (c.setup) c.setup(rec);
  KMMNZ.MMNZ = 100;
  const Ran r = run(c.run, rec);
  EXPECT_EQ(r.outcome, Outcome::EndOfRun) << r.errmes << r.output;
  EXPECT_FALSE(is_error(r.errmes)) << r.errmes;
  EXPECT_EQ(joined(rec.lines), joined(c.expected)) << r.output;
  if (!c.data.empty()) {
    EXPECT_EQ(joined(rec.data_sets), joined(c.data));
  }
  size_t at = 0;
  for (const std::string& m : c.messages) {
    const size_t p = r.output.find(m, at);
    EXPECT_NE(p, std::string::npos) << "missing or out of order: " << m << "\n" << r.output;
    if (p != std::string::npos) at = p + m.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Configurations, LoopOrder, ::testing::ValuesIn(cases()));

}  // namespace
}  // namespace novek::driver

namespace novek::driver {
namespace {

// An error in any phase stops the loops at once: the phase is the last one
// recorded and its text comes back unchanged.
TEST(LoopErrors, ErrorInAnyPhaseStopsAtIt) {
  Recorder all;
  KMMNZ.MMNZ = 100;
  driver::Run gragg = simulation("gragg", 3, {2, 4, 6});
  gragg.sw.LEVWNT = 1;
  run(gragg, all);
  for (const auto& [name, count] : all.calls) {
    Recorder rec;
    rec.actions[name] = [](driver::Run&, int, std::string& E) { E = "E-Injected"; };
    const Ran r = run(gragg, rec);
    EXPECT_EQ(r.outcome, Outcome::Error) << name;
    EXPECT_EQ(r.errmes, "E-Injected") << name;
    EXPECT_FALSE(r.run.raised) << name;
    EXPECT_EQ(rec.calls[name], 1) << name;
    const std::string& last = rec.lines.back();
    EXPECT_EQ(last.substr(last.size() - name.size()), name) << name;
  }
}

// Errors the loops raise themselves, and the attempt abandoned when an
// updated value asks for a shorter subinterval.
TEST(LoopErrors, RaisedErrorsAndAbandonedAttempt) {
  KMMNZ.MMNZ = 100;
  {
    // Subtotals with Newton's method: found at the preliminary step, before
    // any data are read.
    driver::Run r = simulation("euler", 1, {1, 0, 0});
    r.sw.NEWTON = 1;
    r.sw.NSUBTO = 2;
    Recorder rec;
    const Ran o = run(r, rec);
    EXPECT_EQ(o.errmes, "E-Subtotals and Newton's method not compatible");
    EXPECT_TRUE(o.run.raised);
    EXPECT_FALSE(o.run.internal);
    EXPECT_EQ(joined(rec.lines), "1 1 1 0 0: step_head prelim_alloc newton_setup\n");
    // The user is told which settings clash.
    EXPECT_NE(o.output.find("\n  %% Subtotals are not allowed when using Newton's method.\n"), std::string::npos)
        << o.output;
    // Both apply: the existing Equations file is named first, with its own
    // message.
    r.sw.USOEBC = 1;
    Recorder rec2;
    const Ran o2 = run(r, rec2);
    EXPECT_EQ(o2.errmes, "E-Subtotals and reusing old Eq file not compatible");
    EXPECT_NE(o2.output.find("\n  %% Subtotals are not allowed when using existing Equations/BCV files.\n"),
              std::string::npos)
        << o2.output;
    EXPECT_EQ(o2.output.find("Newton"), std::string::npos) << o2.output;
  }
  {
    // A correction ended with none counted is an internal error.
    driver::Run r = simulation("euler", 1, {1, 0, 0});
    Recorder rec;
    rec.actions["update"] = [](driver::Run& R, int, std::string&) { R.ls.NEWTMD = 'n'; };
    const Ran o = run(r, rec);
    EXPECT_EQ(o.errmes, "E-Expect NEWTCA > 0");
    EXPECT_TRUE(o.run.internal);
    EXPECT_NE(o.output.find("A fatal error has occurred"), std::string::npos);
  }
  {
    // An updated value out of range without automatic accuracy stops the
    // run at the end of its step, after the message.
    driver::Run r = simulation("euler", 1, {2, 0, 0});
    Recorder rec;
    rec.actions["update"] = [](driver::Run& R, int, std::string&) { R.ls.UPDRNG = 0; };
    const Ran o = run(r, rec);
    EXPECT_EQ(o.errmes, "E-Updated value out of range");
    EXPECT_TRUE(o.run.raised);
    EXPECT_NE(o.output.find("Updated values of at least one coefficient are\n   not in the required range.\n"),
              std::string::npos)
        << o.output;
    EXPECT_EQ(rec.calls["update"], 1);
  }
  {
    // Under automatic accuracy an update that clears UPDOK abandons the
    // attempt: no further step, no extrapolated update, and a redo.
    driver::Run r = simulation("euler", 2, {2, 4, 0});
    r.sw.AUTACC = 1;
    Recorder rec;
    rec.actions["update"] = [](driver::Run& R, int n, std::string&) {
      if (n == 1) R.ls.UPDOK = 0, R.ls.UPDRNG = 0;
    };
    rec.actions["accuracy"] = [](driver::Run& R, int, std::string&) {
      LoopState& L = R.ls;
      L.SUBACC = L.UPDRNG;
      if (L.SUBACC) L.SUBBEG = L.SUBEND;
    };
    const Ran o = run(r, rec);
    EXPECT_EQ(o.outcome, Outcome::EndOfRun) << o.errmes;
    EXPECT_EQ(rec.lines[1],
              "1 1 1 1 1: step_head rewind_shock_entries newton_setup statement_flags data_phase first_store "
              "rewind_overflow equation_phase solve backsolve update accuracy convergence");
    EXPECT_EQ(rec.lines[2].substr(0, 10), "1 2 1 1 1:");
    EXPECT_EQ(rec.calls["extrapolated_update"], 1);
  }
  {
    // A sparse store that the reallocation does not enlarge: the redo is
    // not repeated for ever; one that grows goes on being redone.
    driver::Run r = simulation("euler", 1, {1, 0, 0});
    Recorder stuck;
    stuck.actions["solve"] = [](driver::Run& R, int, std::string&) { R.ls.MNZRDO = 1; };
    KMMNZ.MMNZ = KMMNZ.MMNZ1 = 100;
    const Ran o = run(r, stuck);
    EXPECT_EQ(o.errmes, "E-Sparse store not enlarged");
    EXPECT_EQ(stuck.calls["reallocate"], 3);
    EXPECT_NE(o.output.find("%% The sparse store (MMNZ) stays at 100 places\n   although the solve asks for more."), std::string::npos) << o.output;
    Recorder grows;
    grows.actions["solve"] = [](driver::Run& R, int n, std::string&) { R.ls.MNZRDO = n <= 5 ? 1 : 0; };
    grows.actions["reallocate"] = [](driver::Run&, int, std::string&) { KMMNZ.MMNZ += 10; };
    const Ran g = run(r, grows);
    EXPECT_EQ(g.outcome, Outcome::EndOfRun) << g.errmes;
    EXPECT_EQ(grows.calls["reallocate"], 5);
    EXPECT_NE(g.output.find("(Redoing submatrices with MMNZ allocation number 6.)"), std::string::npos);
    KMMNZ.MMNZ = 100;
  }
  {
    // The minimum subinterval length failed under "stop": the convergence
    // check ends the run with its error; under "continue" the run goes on.
    driver::Run r = simulation("euler", 2, {1, 2, 0});
    r.sw.AUTACC = 1;
    Recorder stop;
    stop.actions["accuracy"] = [](driver::Run& R, int, std::string&) {
      R.ls.SUBACC = 0;
      R.minimum_length = 1;
    };
    stop.actions["convergence"] = [](driver::Run& R, int, std::string& E) {
      if (R.sw.AUTACC && R.minimum_length) E = "E-Insufficient accuracy";
    };
    const Ran o = run(r, stop);
    EXPECT_EQ(o.errmes, "E-Insufficient accuracy");
    EXPECT_EQ(stop.calls["results"], 0);
    Recorder go;
    go.actions["accuracy"] = [](driver::Run& R, int, std::string&) {
      R.ls.SUBACC = 1;
      R.ls.SUBBEG = R.ls.SUBEND;
    };
    EXPECT_EQ(run(r, go).outcome, Outcome::EndOfRun);
    EXPECT_EQ(go.calls["results"], 1);
  }
}

}  // namespace
}  // namespace novek::driver
