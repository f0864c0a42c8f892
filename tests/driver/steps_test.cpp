// The equation phase, the backsolve and the update phase with recording
// doubles: the order of their calls, worked out by hand from the rules of
// each phase (columns, closing pass, the data-file sets written, the calls
// skipped after a range failure).
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "common/capture.h"
#include "cmdfile/runkinds.h"
#include "common/runstart.h"
#include "driver/steps.h"
#include "modules/lhsstore.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek::driver {
namespace {

struct Calls {
  std::vector<std::string> calls;
  std::map<std::string, std::function<void(driver::Run&, std::string&)>> act;
  bool columns = false;  // record the column and the echo flag

  Entry e(const std::string& name) {
    return [this, name](driver::Run& R, std::string& E) {
      calls.push_back(columns ? name + "(" + std::to_string(R.KBSCOL) + "," + std::to_string(R.ls.ECHO1) + ")"
                              : name);
      auto a = act.find(name);
      if (a != act.end()) a->second(R, E);
      return Outcome::GoOn;
    };
  }
  std::vector<Entry> n(const char* stem, int from, int to) {
    std::vector<Entry> v;
    for (int k = from; k <= to; ++k) v.push_back(e(stem + std::to_string(k)));
    return v;
  }
  std::string joined() const {
    std::string s;
    for (const auto& c : calls) s += (s.empty() ? "" : " ") + c;
    return s;
  }
};

void start_clock() {
  testing_common::set_terminal_run_settings();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  set_start_date(local.tm_yday + 1, local.tm_year + 1900);
}

EquationHooks equation_hooks(Calls& c) {
  EquationHooks h;
  h.closure_vectors = c.e("closure_vectors");
  h.position = c.e("position");
  h.groups = c.n("M", 12, 35);
  h.write_values = c.e("write_values");
  return h;
}

TEST(EquationPhase, DriversInOrderAndValuesWrittenAtStepOne) {
  start_clock();
  std::string all = "closure_vectors position";
  for (int k = 12; k <= 35; ++k) all += " M" + std::to_string(k);
  for (int32_t step : {1, 2}) {
    Calls c;
    driver::Run r;
    r.ls.KSTEP = step;
    KMMNZ.EQNZ = 99;
    file_flags().bcv_complete = 0;
    std::string e;
    novek::testing::Capture cap;
    const Outcome o = equation_phase(r, equation_hooks(c), e);
    cap.text();
    EXPECT_EQ(o, Outcome::GoOn);
    EXPECT_EQ(c.joined(), step == 1 ? all + " write_values" : all);
    EXPECT_EQ(KMMNZ.EQNZ, 0);
    EXPECT_EQ(r.BCVWRT, step == 1 ? 1 : 0);
    EXPECT_EQ(file_flags().bcv_complete, step == 1 ? 1 : 0) << "the BCV file is complete once step 1 wrote it";
  }
  // A failing driver: no later driver, no values written.
  Calls c;
  c.act["M14"] = [](driver::Run&, std::string& E) { E = "E-Arithmetic problem"; };
  file_flags().bcv_complete = 0;
  driver::Run r;
  r.ls.KSTEP = 1;
  std::string e;
  EXPECT_EQ(equation_phase(r, equation_hooks(c), e), Outcome::Error);
  EXPECT_EQ(c.joined(), "closure_vectors position M12 M13 M14");
  EXPECT_EQ(r.BCVWRT, 0);
  EXPECT_EQ(file_flags().bcv_complete, 0);
}

BacksolveHooks backsolve_hooks(Calls& c) {
  BacksolveHooks h;
  h.rewind_solutions = c.e("rewind");
  h.full_solution = c.e("full");
  h.to_variables = c.e("to");
  h.extrapolate = c.e("extrapolate");
  h.subtotal_results = c.e("subtotal");
  h.cumulative_results = c.e("cumulative");
  h.read_values = c.e("read");
  h.groups = c.n("B", 36, 38);
  h.from_variables = c.e("from");
  h.gather = c.e("gather");
  h.movement = c.e("movement");
  h.accumulate = c.e("accumulate");
  return h;
}

std::string column(int k, int echo, bool read = false, bool movement = false) {
  const std::string x = "(" + std::to_string(k) + "," + std::to_string(echo) + ")";
  std::string s = "full" + x + " to" + x + (read ? " read" + x : "");
  for (int g = 36; g <= 38; ++g) s += " B" + std::to_string(g) + x;
  s += " from" + x + " gather" + x + (movement ? " movement" + x : "") + " accumulate" + x;
  return s;
}

TEST(Backsolve, ColumnsSubtotalsFirstAndClosingPass) {
  start_clock();
  {
    // Two subtotals in a step with a data phase: columns 2, 3, then 1,
    // only the total column echoing.
    Calls c;
    c.columns = true;
    driver::Run r;
    r.sw.NSUBTO = 2;
    r.ls.NPASS = 3;
    r.ls.KMSTSL = 1;
    r.ls.KSTEP = 1;
    r.ls.NITERC = 3;
    r.ls.ECHO1 = 1;
    r.ls.DODATA = 1;
    std::string e;
    novek::testing::Capture cap;
    EXPECT_EQ(backsolve(r, backsolve_hooks(c), e), Outcome::GoOn);
    const std::string out = cap.text();
    EXPECT_EQ(c.joined(), column(2, 0) + " " + column(3, 0) + " " + column(1, 1));
    EXPECT_EQ(r.ls.ECHO1, 1);
    EXPECT_NE(out.find("(Beginning the backsolve after pass 1 of this 3-pass calculation.)"), std::string::npos)
        << out;
  }
  {
    // Step 1 of a later pass of two subintervals: the values of step 1
    // read back before each column's backsolves, and the movement kept.
    Calls c;
    c.columns = true;
    driver::Run r;
    r.ls.NSUBIN = 2;
    r.ls.KSUBIN = 1;
    r.ls.DODATA = 0;
    r.ls.ECHO1 = 0;
    std::string e;
    novek::testing::Capture cap;
    const Outcome o = backsolve(r, backsolve_hooks(c), e);
    cap.text();
    EXPECT_EQ(o, Outcome::GoOn);
    EXPECT_EQ(c.joined(), column(1, 0, true, true));
  }
  {
    // Result pass of the last subinterval: the subtotal blocks in order,
    // then the cumulative block; no backsolve.
    Calls c;
    c.columns = true;
    driver::Run r;
    r.sw.NSUBTO = 2;
    r.ls.RESPAS = 1;
    r.closing = 1;
    r.ls.NPASS = 3;
    r.ls.KMSTSL = 4;
    r.ls.KSUBIN = r.ls.NSUBIN = 1;
    r.ls.ECHO1 = 1;
    std::string e;
    novek::testing::Capture cap;
    const Outcome o = backsolve(r, backsolve_hooks(c), e);
    const std::string out = cap.text();
    EXPECT_EQ(o, Outcome::GoOn);
    EXPECT_EQ(c.joined(),
              "rewind(1,1) extrapolate(2,0) subtotal(2,0) extrapolate(3,0) subtotal(3,0) extrapolate(1,1) "
              "cumulative(1,1)");
    EXPECT_EQ(r.sw.SOLWRT, 1);
    EXPECT_EQ(out.find("Beginning the backsolve"), std::string::npos);
    // In an earlier subinterval nothing goes to the Solution file.
    Calls c2;
    r.ls.NSUBIN = 2;
    r.sw.SOLWRT = 0;
    EXPECT_EQ(backsolve(r, backsolve_hooks(c2), e), Outcome::GoOn);
    EXPECT_EQ(c2.joined(), "rewind extrapolate extrapolate extrapolate");
    EXPECT_EQ(r.sw.SOLWRT, 0);
  }
}

UpdateHooks update_hooks(Calls& c) {
  UpdateHooks h;
  h.last_use = c.e("last_use");
  h.open_updated = c.e("open");
  h.position = c.e("position");
  h.groups = c.n("U", 39, 41);
  h.data_work = c.e("data_work");
  h.delete_bcv = c.e("delete_bcv");
  h.close_files = c.e("close");
  return h;
}

TEST(UpdatePhase, SetsWrittenAndRangeFailure) {
  start_clock();
  struct Case {
    const char* method;
    int32_t extrap, pass, step, niterc;
    int32_t wrfsno;
    std::string calls;
  };
  const std::string all = "open position U39 U40 U41";
  const std::vector<Case> cases = {
      // Euler, 3 steps, no extrapolation: sets 3, 4 and then 2.
      {"euler", 0, 1, 1, 3, 3, "last_use " + all + " close"},
      {"euler", 0, 1, 2, 3, 4, all + " close"},
      {"euler", 0, 1, 3, 3, 2, all + " close"},
      // Extrapolation: the last step of pass 2 writes set 6.
      {"euler", 1, 2, 4, 4, 6, all + " close"},
      // Gragg keeps the Data Work file for the next step, not after the last.
      {"gragg", 1, 1, 2, 3, 4, all + " data_work close"},
      {"gragg", 1, 1, 3, 3, 5, all + " close"},
  };
  for (const Case& k : cases) {
    Calls c;
    driver::Run r;
    r.sw.DOSIM = r.sw.DOEQ = 1;
    r.sw.MTHNAM = fixed(k.method, 6);
    r.ls.EXTRAP = k.extrap;
    r.ls.NPASS = 3;
    r.ls.KSUBIN = 1;
    r.ls.KMSTSL = k.pass;
    r.ls.KSTEP = k.step;
    r.ls.NITERC = k.niterc;
    std::string e;
    novek::testing::Capture cap;
    const Outcome o = update(r, update_hooks(c), e);
    cap.text();
    EXPECT_EQ(o, Outcome::GoOn);
    EXPECT_EQ(r.ls.WRFSNO, k.wrfsno) << k.method << " " << k.step;
    EXPECT_EQ(c.joined(), k.calls) << k.method << " " << k.step;
  }
  {
    // Step 1 of the last pass with steps in subinterval 1 deletes the BCV
    // file the program named for itself; a range failure in the first
    // driver skips the other drivers and the deletion, not the files.
    Calls c;
    driver::Run r;
    r.sw.DOSIM = r.sw.DOEQ = 1;
    r.sw.MTHNAM = fixed("euler", 6);
    r.BCVTMP = 1;
    r.ls.NPASS = 2;
    r.ls.KSUBIN = 1;
    r.ls.KMSTSL = 2;
    r.ls.KSTEP = 1;
    r.ls.NITERC = 2;
    std::string e;
    novek::testing::Capture cap;
    update(r, update_hooks(c), e);
    Calls f;
    f.act["U39"] = [](driver::Run& R, std::string&) { R.ls.UPDOK = 0; };
    update(r, update_hooks(f), e);
    const std::string out = cap.text();
    EXPECT_EQ(c.joined(), all + " delete_bcv close");
    EXPECT_EQ(f.joined(), "open position U39 close");
    EXPECT_EQ(r.ls.UPDOK, 0);
    EXPECT_NE(out.find("(Beginning the update after pass 1 of this 2-pass calculation.)"), std::string::npos);
  }
}

}  // namespace
}  // namespace novek::driver
