// The data phase with recording doubles: the order of the group drivers,
// the closure block in its two placements and the extra-statement loop,
// worked out by hand from the placement rules, and the errors the phase
// raises itself.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/runstart.h"
#include "driver/data.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek::driver {
namespace {

struct Rec {
  std::vector<std::string> calls;
  std::map<std::string, std::function<void(driver::Run&, std::string&)>> act;
  std::vector<std::string> actions;  // action codes read in turn
  size_t next = 0;

  Entry e(const std::string& name) {
    return [this, name](driver::Run& R, std::string& E) {
      calls.push_back(name);
      if (name == "read_action") R.data.ACTP = next < actions.size() ? actions[next++] : "dn";
      auto a = act.find(name);
      if (a != act.end()) a->second(R, E);
      return Outcome::GoOn;
    };
  }
  DataHooks hooks() {
    DataHooks h;
    h.position = e("position");
    h.placement = e("placement");
    for (int g = 1; g <= 11; ++g) h.groups.push_back(e("M" + std::to_string(g)));
    h.sizes = e("sizes");
    h.condensed = e("condensed");
    h.svi_file = e("svi_file");
    h.closure = e("closure");
    h.cli_file = e("cli_file");
    h.shocks = e("shocks");
    h.subtotals = e("subtotals");
    h.rewind_extra = e("rewind_extra");
    h.read_action = e("read_action");
    h.subset_place = e("subset_place");
    h.extra_action = e("extra_action");
    h.rwd_action = e("rwd_action");
    h.set_action = e("set_action");
    h.close_files = e("close_files");
    h.write_values = e("write_values");
    h.bcv_sets = e("bcv_sets");
    return h;
  }
  std::string joined() const {
    std::string s;
    for (const auto& c : calls) s += (s.empty() ? "" : " ") + c;
    return s;
  }
};

// The first real step of a simulating run.
driver::Run first_step() {
  driver::Run r;
  r.sw.DOEQ = r.sw.DOSIM = 1;
  r.ls.FSTPAS = r.ls.STP1P1 = 1;
  r.ls.KSTEP = 1;
  r.ls.KATTMP = 1;
  r.ls.DODATA = 1;
  r.data.LAYDON = 1;
  return r;
}

struct Out {
  Outcome o;
  std::string e, text;
  driver::Run r;
};

Out run_data(driver::Run r, Rec& rec, bool bcv = false) {
  testing_common::set_terminal_run_settings();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  set_start_date(local.tm_yday + 1, local.tm_year + 1900);
  Out out;
  novek::testing::Capture cap;
  const DataHooks h = rec.hooks();
  out.o = bcv ? bcv_branch(r, h, out.e) : data_phase(r, h, out.e);
  out.text = cap.text();
  out.r = r;
  return out;
}

const std::string kGroups4to11 = "M4 M5 M6 M7 M8 M9 M10 M11";

TEST(DataPhase, OrderOfDriversClosureAndExtraActions) {
  struct Case {
    const char* title;
    driver::Run run;
    std::function<void(Rec&)> setup;
    std::string expected;
  };
  std::vector<Case> cases;
  cases.push_back({"first real step without extra statements: both parts after M00003", first_step(), nullptr,
                   "position placement M1 M2 M3 sizes condensed closure shocks " + kGroups4to11 +
                       " close_files write_values"});
  {
    driver::Run r = first_step();
    r.ls.FSTPAS = 0;
    r.ls.KSTEP = 2;
    r.data.SZENDN = r.data.SHDONE = 1;
    cases.push_back({"a later step: the drivers only", r, nullptr, "position M1 M2 M3 " + kGroups4to11 + " close_files"});
  }
  {
    // Two extra SET statements define the last sets; the closure part
    // runs at the first pass through the loop head (the layout is made),
    // the shock part only after the last set.
    driver::Run r = first_step();
    r.data.EXSWRT = 1;
    cases.push_back({"extra SET statements: the closure block waits in the loop", r,
                     [](Rec& rec) {
                       rec.actions = {"st", "st", "dn"};
                       rec.act["placement"] = [](driver::Run& R, std::string&) {
                         R.data.CLAFT3 = R.data.SHAFT3 = 0;
                         R.data.LSSKND = R.data.LSWKND = "st";
                         R.data.LSSNUM = R.data.LSWNUM = 2;
                       };
                       rec.act["set_action"] = [](driver::Run& R, std::string&) { R.data.SETNO = ++R.data.NSBSET; };
                     },
                     "position placement M1 M2 M3 " + kGroups4to11 +
                         " rewind_extra sizes condensed closure read_action set_action read_action set_action shocks "
                         "read_action close_files write_values"});
  }
  {
    // A terminal write among the extra statements holds back the shock
    // part only; a transfer never satisfies its count.
    driver::Run r = first_step();
    r.data.EXSWRT = 1;
    cases.push_back({"an extra write the shocks wait for", r,
                     [](Rec& rec) {
                       rec.actions = {"tr", "3t", "dn"};
                       rec.act["placement"] = [](driver::Run& R, std::string&) {
                         R.data.SHAFT3 = 0;
                         R.data.LSWKND = "wr";
                         R.data.LSWNUM = 7;
                       };
                       rec.act["rwd_action"] = [](driver::Run& R, std::string&) {
                         R.data.WROTE = 1;
                         R.data.WRPOS = 7;
                       };
                     },
                     "position placement M1 M2 M3 sizes condensed closure " + kGroups4to11 +
                         " rewind_extra read_action extra_action read_action rwd_action shocks read_action "
                         "close_files write_values"});
  }
  {
    driver::Run r = first_step();
    r.sw.NSUBTO = 2;
    cases.push_back({"two subtotals set up", r,
                     [](Rec& rec) { rec.act["subtotals"] = [](driver::Run& R, std::string&) { R.data.NSBSET = 2; }; },
                     "position placement M1 M2 M3 sizes condensed closure shocks subtotals " + kGroups4to11 +
                         " close_files write_values"});
  }
  for (const Case& c : cases) {
    Rec rec;
    if (c.setup) c.setup(rec);
    const Out o = run_data(c.run, rec);
    EXPECT_EQ(o.o, Outcome::GoOn) << c.title << ": " << o.e << o.text;
    EXPECT_EQ(rec.joined(), c.expected) << c.title;
  }
}

TEST(DataPhase, EarlyEndsAndRaisedErrors) {
  {
    // The user gave up the closure and no Equations file is wanted.
    Rec rec;
    rec.act["closure"] = [](driver::Run& R, std::string&) { R.sw.SHKOFF = 1; };
    const Out o = run_data(first_step(), rec);
    EXPECT_EQ(o.o, Outcome::EndOfRun);
    EXPECT_EQ(rec.joined(), "position placement M1 M2 M3 sizes condensed closure");
  }
  {
    Rec rec;
    driver::Run r = first_step();
    r.sw.NSUBTO = 2;
    rec.act["subtotals"] = [](driver::Run& R, std::string&) { R.data.NSBSET = 1; };
    const Out o = run_data(r, rec);
    EXPECT_EQ(o.e, "E - Inconsistent NSUBTO");
    EXPECT_TRUE(o.r.internal);
  }
  {
    // The closure block never placed: an internal error at the end.
    Rec rec;
    driver::Run r = first_step();
    r.data.LAYDON = 0;
    rec.act["placement"] = [](driver::Run& R, std::string&) {
      R.data.CLAFT3 = 0;
      R.data.LSSKND = "ss";
      R.data.LSSNUM = 3;
    };
    EXPECT_EQ(run_data(r, rec).e, "E-Expect SZENDN  true");
  }
  {
    Rec rec;
    driver::Run r = first_step();
    r.data.EXSWRT = 1;
    rec.actions = {"zz"};
    EXPECT_EQ(run_data(r, rec).e, "E-Unexpected ACTP on extra (EXS) file");
  }
  {
    // A failed range check of the initial values that the settings act on
    // leaves the message at the end of the phase, and the run goes on.
    Rec rec;
    driver::Run r = first_step();
    r.data.RNGOK = 0;
    const Out o = run_data(r, rec);
    EXPECT_NE(o.text.find("Values of at least one coefficient are not in the required range."), std::string::npos)
        << o.text;
    EXPECT_NE(o.o, Outcome::Error);
    EXPECT_TRUE(o.e.empty() || o.e[0] != 'E') << o.e;
  }
}

TEST(DataPhase, BcvBranch) {
  // Preliminary step: the sets from the BCV file, nothing else.
  Rec prelim;
  driver::Run r = first_step();
  r.sw.USOEBC = 1;
  r.ls.FSTPAS = 0;
  r.ls.PRELIM = 1;
  r.data.LAYDON = 0;
  EXPECT_EQ(run_data(r, prelim, true).o, Outcome::GoOn);
  EXPECT_EQ(prelim.joined(), "bcv_sets");
  // Step 1: the loop head runs the closure block, then the solve follows.
  Rec step1;
  driver::Run s = first_step();
  s.sw.USOEBC = 1;
  const Out o = run_data(s, step1, true);
  EXPECT_EQ(o.o, Outcome::GoOn);
  EXPECT_EQ(o.r.ls.DODATA, 0);
  EXPECT_EQ(step1.joined(), "sizes condensed closure shocks");
}

}  // namespace
}  // namespace novek::driver
