// The data phase's own work: the actions of the extra-statement work file
// carried out by the real executors through the data phase's loop, in the
// preliminary step and again in the first real step, with the closure and
// shock parts placed after the last set and the last terminal write; the
// place of an extra subset's map; a work file that ends early or holds an
// unknown action; and the levels values of the first real step.
#include "driver/wiredata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "cmdfile/datafiles.h"
#include "cmdfile/runkinds.h"
#include "driver/data.h"
#include "extra/xtest.h"
#include "files/headerarray/haarrays.h"
#include "files/openseq.h"
#include "modeltables/bcv_frame.h"
#include "modules/simarrays.h"
#include "modules/stores.h"
#include "runctl/runcontrol.h"
#include "storage/model.h"
#include "storage/shapes.h"
#include "runctl/text.h"
#include "support/fixture.h"

namespace novek::driver {
namespace {

// The argument list of the data-phase drivers over the test's own words.
struct Args {
  std::vector<std::string> RDLNM = std::vector<std::string>(static_cast<size_t>(kMMNRD), std::string(70, ' '));
  RwStep W;
  DataUnits U;
  RwTables tables;
  int32_t SERTAB = 0, RNGOK = 1, KMSTSL = 1, AUTACC = 0, UPDOK = 1;
  float ZDDEF = 0.0f, NZDDEF = 0.0f, MINSBL = 1.0e-6f;
  double SBLEN = 1.0;
  char MINSBF = 's', RTUPD = 'b', RTINI = 'y';
  std::vector<int32_t> DBGOPT = std::vector<int32_t>(100, 0);
  DataPhaseArgs A;
  explicit Args(ModelTables& T)
      : tables{T, RDLNM, U},
        A{W,      tables, KMRUN,  SERTAB, ZDDEF,  NZDDEF, RNGOK,  KMSTSL, AUTACC,
          SBLEN,  MINSBL, MINSBF, RTUPD,  RTINI,  DBGOPT, UPDOK} {}
};

class ExtraLoop : public xtest::ExtraTest {
 protected:
  // The state the model's own statements leave before the extra ones: the
  // sizes of COM, IND, SUBC and TIME, SUBC's map (c1 c3) in COM, the
  // element names known.
  void model_state() {
    Rxinc5& X = RXINC5;
    const int32_t sizes[] = {3, 2, 2, 3};
    for (int32_t s = 1; s <= 4; ++s) X.SSZ(s) = sizes[s - 1];
    for (int32_t q = 2; q <= X.NUMSS; ++q) X.SSMPST(q) = 0;
    X.SSMPST(1) = 1;
    KMRUN.NSSMP = 2;
    std::string e;
    ALLSSM("p", 2, e);
    ASSERT_EQ(e, "");
    RXINC6.SSMP(1) = 1;
    RXINC6.SSMP(2) = 3;
    KMTEM(el2, e);
    ASSERT_EQ(e, "");
    X.DOIG.take(X.MMNIG, 'y');
    // As start-up leaves the element-source letters.
    KMMELS(X.MMNST, X.NUMST, X.STELST, e);
    ASSERT_EQ(e, "");
  }

  // The data-phase entries of the extra-statement loop, the closure and
  // shock parts recorded with the last action they saw.
  DataHooks hooks(Args& a) {
    DataHooks H;
    auto note = [this](const char* what) {
      return [this, what](driver::Run& R, std::string&) {
        events.push_back(std::string(what) + "@" + R.data.LSTACT + std::to_string(R.data.LSTNUM));
        if (std::string(what) == "sizes") rest_size_at_closure = RXINC5.SSZ(8);
        return Outcome::GoOn;
      };
    };
    H.sizes = note("sizes");
    H.shocks = note("shocks");
    H.rewind_extra = [this](driver::Run& R, std::string& E) { return rewind_extra_actions(S, R, E); };
    H.read_action = [this](driver::Run& R, std::string& E) {
      const Outcome o = read_extra_action(S, R, E);
      codes.push_back(R.data.ACTP);
      return o;
    };
    H.subset_place = [this](driver::Run& R, std::string& E) { return place_extra_subset(S, R, E); };
    H.extra_action = [this, &a](driver::Run& R, std::string& E) { return extra_subset_or_transfer(S, R, a.A, E); };
    H.rwd_action = [this, &a](driver::Run& R, std::string& E) { return extra_read_write_display(S, R, a.A, E); };
    H.set_action = [this, &a](driver::Run& R, std::string& E) { return extra_set(S, R, a.A, E); };
    return H;
  }

  // One data phase of the preliminary step (prelim) or the first real step.
  std::string phase_of(bool prelim, Args& a) {
    R.ls.PRELIM = prelim ? 1 : 0;
    R.ls.FSTPAS = prelim ? 0 : 1;
    R.ls.KATTMP = 1;
    R.ls.DODATA = 1;
    KMRUN.PRELIM = prelim;
    KMRUN.FSTPAS = !prelim;
    a.W.FSTSTP = prelim ? 0 : 1;
    a.W.DOWR = a.W.DODS = 1;
    a.W.ECHO1 = 0;
    codes.clear();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    set_start_date(local.tm_yday + 1, local.tm_year + 1900);
    const DataHooks H = hooks(a);
    std::string e;
    xtest::Capture cap;
    const Outcome o = data_phase(R, H, e);
    out = cap.text();
    EXPECT_EQ(o, is_error(e) ? Outcome::Error : Outcome::GoOn);
    return e;
  }

  std::vector<int32_t> map(int32_t q) const {
    std::vector<int32_t> v;
    for (int32_t k = 0; k < RXINC5.SSZ(RXINC5.SSLTSN(q)); ++k) v.push_back(RXINC6.SSMP(RXINC5.SSMPST(q) + k));
    return v;
  }

  Start S;
  driver::Run R;
  std::vector<std::string> events, codes;
  int32_t rest_size_at_closure = -1;
};

TEST_F(ExtraLoop, ActionsRunThroughTheExecutorsAndPlaceTheClosureAndShocks) {
  const std::string e = run({"xset reg (usa, eu, row);", "xset eu2 (EU);", "xsubset eu2 is subset of reg;",
                             "xset both = reg union eu2;", "xset rest = reg - eu2;", "xwrite (set) com to terminal;"});
  ASSERT_EQ(e, "") << out;
  ASSERT_EQ(phase.EXSOPN, 1);
  Rxinc5& X = RXINC5;
  ASSERT_EQ(X.NUMST, 8);
  ASSERT_EQ(X.NUMSS, 5);
  model_state();
  model_tables() = T;
  S.units.extra_work = phase.EXSUN;
  R.data.EXSWRT = 1;
  // A simulation with equations: the closure part waits for the last set
  // (rest, set 8), the shock part for the terminal write, the last
  // statement of the table.
  R.sw.DOEQ = R.sw.DOSIM = 1;
  R.data.CLAFT3 = R.data.SHAFT3 = 0;
  R.data.LSSKND = "st";
  R.data.LSSNUM = 8;
  R.data.LSWKND = "wr";
  R.data.LSWNUM = X.NUMIG;
  ASSERT_EQ(xtest::trim(X.IGTP(X.NUMIG)), "wr");
  Args a(T);

  ASSERT_EQ(phase_of(true, a), "") << out;
  const std::vector<std::string> order = {"st", "st", "ss", "st", "ss", "ss", "st", "ss", "3t", "dn"};
  EXPECT_EQ(codes, order);
  // Sizes: reg 3, eu2 1, both = reg union eu2 = (usa eu row) 3, rest = reg
  // - eu2 = (usa row) 2. The maps (worked from the element names) follow
  // SUBC's two places: eu2 in reg at 3, reg in both at 4-6, eu2 in both at
  // 7, rest in reg at 8-9.
  const int32_t sizes[] = {3, 1, 3, 2};
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(X.SSZ(5 + k), sizes[k]) << 5 + k;
  const int32_t starts[] = {3, 4, 7, 8};
  for (int32_t q = 2; q <= 5; ++q) EXPECT_EQ(X.SSMPST(q), starts[q - 2]) << q;
  EXPECT_EQ(KMRUN.NSSMP, 9);
  EXPECT_EQ(map(2), (std::vector<int32_t>{2}));
  EXPECT_EQ(map(3), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(map(4), (std::vector<int32_t>{2}));
  EXPECT_EQ(map(5), (std::vector<int32_t>{1, 3}));
  // The preliminary step runs neither part.
  EXPECT_TRUE(events.empty());

  // The first real step reads the file again from its start; the maps keep
  // their places.
  ASSERT_EQ(phase_of(false, a), "") << out;
  EXPECT_EQ(codes, order);
  for (int32_t q = 2; q <= 5; ++q) EXPECT_EQ(X.SSMPST(q), starts[q - 2]) << q;
  EXPECT_EQ(map(5), (std::vector<int32_t>{1, 3}));
  // The closure part right after the set statement of rest (set 8), which
  // is sized by then; the shock part right after the write.
  EXPECT_EQ(events, (std::vector<std::string>{"sizes@st8", "shocks@wr" + std::to_string(X.NUMIG)}));
  EXPECT_EQ(rest_size_at_closure, 2);
  EXPECT_EQ(R.data.SZENDN, 1);
  EXPECT_EQ(R.data.SHDONE, 1);
  // The write shows the elements of COM on the terminal.
  for (const char* el : {"c1", "c2", "c3"}) EXPECT_NE(out.find(el), std::string::npos) << out;
}

// A work file of hand-made records, positioned at its start.
int32_t work_file(const std::string& name, const std::vector<fixture::Rec>& records) {
  const int32_t u = fixture::open_binary(name, true);
  for (fixture::Rec r : records) r.put(u);
  fixture::close_unit(u);
  return fixture::open_binary(name, false);
}

fixture::Rec action_rec(const std::string& code) { return fixture::Rec().t("    ", 4).t(code, 2); }

TEST_F(ExtraLoop, AWorkFileThatEndsEarlyOrHoldsAnUnknownActionStopsTheRun) {
  struct Case {
    const char* code;
    const char* status;
    const char* message;
    bool internal;
  };
  const Case cases[] = {
      {"", "E-END OF FILE DURING READ", "**STOP since end of file reached during",
       false},
      {"zz", "E-Unexpected ACTP on extra (EXS) file", "", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::vector<fixture::Rec> recs;
    if (*c.code) recs.push_back(action_rec(c.code));
    S.units.extra_work = work_file(file("w" + std::to_string(++n) + ".exs"), recs);
    R = driver::Run{};
    R.data.EXSWRT = 1;
    R.ls.DODATA = 1;
    Args a(T);
    const std::string e = phase_of(false, a);
    EXPECT_EQ(e, c.status);
    EXPECT_EQ(R.internal, c.internal);
    EXPECT_TRUE(R.raised);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    fixture::close_unit(S.units.extra_work);
  }
}

TEST_F(ExtraLoop, AnExtraSubsetTakesTheNextPlacesOfTheMapStore) {
  // Subset record: subset number, kind letter, the set whose size is the
  // map's length, check letter.
  struct Case {
    const char* title;
    char kind, check;
    int32_t set_size, start_before;
    int32_t start, nssmp, store_at_least;
  };
  // Five places in use before the subset; the store holds at least one
  // place for a subset of an empty set.
  const Case cases[] = {
      {"ordinary", 'n', ' ', 4, 0, 6, 9, 9},
      {"ordinary, a start left from before", 'n', ' ', 4, 2, 6, 9, 9},
      {"ordinary of an empty set", 'n', ' ', 0, 0, 6, 5, 6},
      {"complement", 'i', 'C', 3, 0, 6, 8, 8},
      {"intertemporal", 'i', ' ', 3, -9653, -9653, 5, 5},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Rxinc5& X = RXINC5;
    X.NUMSS = std::max(X.NUMSS, 2);
    X.SSZ(3) = c.set_size;
    X.SSMPST(2) = c.start_before;
    KMRUN.NSSMP = 5;
    std::string e;
    ALLSSM(RXINC6.SSMP.allocated() ? "d" : "p", 5, e);
    ASSERT_EQ(e, "");
    S.units.extra_work = work_file(file("ss" + std::to_string(++n) + ".exs"),
                                   {fixture::Rec().t("    ", 4).i(2).c(c.kind).i(3).c(c.check), action_rec("dn")});
    R = driver::Run{};
    e.clear();
    EXPECT_EQ(place_extra_subset(S, R, e), Outcome::GoOn);
    ASSERT_EQ(e, "");
    EXPECT_EQ(X.SSMPST(2), c.start);
    EXPECT_EQ(KMRUN.NSSMP, c.nssmp);
    EXPECT_GE(RXINC6.DSSMP, c.store_at_least);
    // The record is stepped back over: the executor reads it next.
    int32_t ssno = 0, set = 0;
    char k1 = ' ', k2 = ' ';
    KMRSSI(S.units.extra_work, 0, ssno, k1, set, k2, e);
    EXPECT_EQ(ssno, 2);
    EXPECT_EQ(set, 3);
    fixture::close_unit(S.units.extra_work);
  }
}

}  // namespace
}  // namespace novek::driver

namespace novek::driver {
namespace {

// The first real coefficient of the program that is an array.
int32_t real_array_coefficient() {
  for (int32_t n = 1; n <= kNumCoefficients; ++n) {
    const Shape& s = coefficient_shape(n);
    if (s.form == Form::array && s.elem == Elem::real) return n;
  }
  return 0;
}

TEST(LevelsValues, FirstRealStepTakesEachSolutionVariablesLevels) {
  // Four variables: 1 "c" with its levels in a coefficient (2 components),
  // 2 "b" without levels (3), 3 not in the solution (4), 4 "c" with the
  // constant 2.5 (1). Solution columns: v1 at 1-2, v2 at 3-5, v4 at 6;
  // levels values: v1 at 1-2, v4 at 3.
  const int32_t c = real_array_coefficient();
  ASSERT_GT(c, 0);
  RealArray saved = NOVEK.C[static_cast<size_t>(c)];
  RealArray& a = NOVEK.C[static_cast<size_t>(c)];
  a.v = {7.5f, -1.25f};
  a.on = true;
  a.rank = 1;
  a.ext[0] = 2;
  struct Case {
    const char* title;
    int32_t nbvc;
    bool sizes_known;
    const char* status;
  };
  const Case cases[] = {
      {"levels taken", 3, true, ""},
      {"count of Solution variables differs", 2, true, "E-Unexpected KBVC"},
      {"closure part has not sized the variables", 3, false, "E-Variable sizes not known before the levels values"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    ModelTables& T = model_tables();
    T = ModelTables{};
    T.allocate();
    T.NUMVC = 4;
    T.VCST.replace(0, 4, "cbxc");
    T.VCLV[0] = c;
    T.VCLV[2] = c;
    T.VCLV[3] = -1;
    T.VCLC[3] = fixed("2.5", 16);
    T.NBVTP = k.nbvc;
    Start S;
    if (k.sizes_known) S.VCSZ = {2, 3, 4, 1};
    Rxinc5& X = RXINC5;
    X.MBNCOL = 6;
    X.LEVRES.take(18, 0.0f);
    X.LEVOK.take(6, ' ');
    driver::Run R;
    std::string e;
    {
      xtest::Capture cap;
      EXPECT_EQ(take_levels_values(S, R, e), *k.status ? Outcome::Error : Outcome::GoOn);
    }
    EXPECT_EQ(e, k.status);
    if (*k.status) continue;
    EXPECT_EQ(S.LEVFLG, "yny");
    EXPECT_EQ(X.TLVAL, 3);
    EXPECT_EQ(X.MMLVAL, 3);
    const float big = 1.0e10f;
    const std::vector<float> pre = {X.LEVRES(1), X.LEVRES(2), X.LEVRES(3), X.LEVRES(4), X.LEVRES(5), X.LEVRES(6)};
    EXPECT_EQ(pre, (std::vector<float>{7.5f, -1.25f, big, big, big, 2.5f}));
    EXPECT_EQ(std::string(X.LEVOK.v.begin(), X.LEVOK.v.end()), "yynnny");
    EXPECT_EQ((std::vector<float>{X.PRELEV(1), X.PRELEV(2), X.PRELEV(3)}), (std::vector<float>{7.5f, -1.25f, 2.5f}));
  }
  NOVEK.C[static_cast<size_t>(c)] = saved;
}

}  // namespace
}  // namespace novek::driver

namespace novek::driver {
namespace {

class StepValues : public bcvtest::CvTest {};

TEST_F(StepValues, FirstSubintervalToTheBcvFileLaterOnesToTheIntervalWorkFile) {
  Start S;
  S.units.bcv = open_binary("run.bcv", true);
  S.units.iwk = open_binary("run.iwk", true);
  Args a(T);
  driver::Run R;
  std::string e;
  // Subinterval 1: the set part and the coefficients the updates need
  // (1, 2, 3, 12 and 55) on the BCV file; nothing on the Interval Work file.
  R.ls.KSUBIN = 1;
  {
    bcvtest::Capture cap;
    EXPECT_EQ(write_step_coefficient_values(S, R, a.A, e), Outcome::GoOn);
    ASSERT_EQ(e, "") << cap.text();
  }
  const std::vector<std::string> bcv = headers(S.units.bcv);
  EXPECT_EQ(bcv.front(), "VRNO");
  // The coefficients, then the BCV file's digest array.
  const std::vector<std::string> coefficients = {"   1", "   2", "   3", "  12", "  55"};
  ASSERT_GE(bcv.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(bcv.end() - 6, bcv.end() - 1), coefficients);
  EXPECT_EQ(bcv.back(), "XXDG");
  EXPECT_TRUE(headers(S.units.iwk).empty());
  // Subinterval 2: the coefficients alone on the Interval Work file.
  R.ls.KSUBIN = 2;
  EXPECT_EQ(write_step_coefficient_values(S, R, a.A, e), Outcome::GoOn);
  ASSERT_EQ(e, "");
  EXPECT_EQ(headers(S.units.iwk), coefficients);
  // A later run takes the sets of its preliminary step from that BCV file.
  Rxinc5& m = RXINC5;
  for (int32_t s = 1; s <= 6; ++s) m.SSZ(s) = m.SZUB(s) = 77;
  RXINC6.SSMP(1) = RXINC6.SSMP(2) = -1;
  WQREW(S.units.bcv, e);
  {
    bcvtest::Capture cap;
    EXPECT_EQ(sets_from_existing_bcv(S, R, e), Outcome::GoOn);
    ASSERT_EQ(e, "") << cap.text();
  }
  const int32_t sizes[6] = {2, 3, 1, 1, 1, 2};
  for (int32_t s = 1; s <= 6; ++s) EXPECT_EQ(m.SSZ(s), sizes[s - 1]) << s;
  EXPECT_EQ(RXINC6.SSMP(1), 1);
  EXPECT_EQ(RXINC6.SSMP(2), 3);
  EXPECT_EQ(bcvtest::trim(RXINC3.STEL(m.ELAD(2) + 2)), "c3");
}

}  // namespace
}  // namespace novek::driver

namespace novek::driver {
namespace {

TEST_F(StepValues, AllCoefficientValuesCompleteTheSlcFileWhichTheRunThenLeavesAlone) {
  // The Table file's NUCS: every coefficient of the tables is looked at;
  // those with a range-check letter other than "n" are written.
  for (int32_t k : {1, 3}) T.CSRC[static_cast<size_t>(k - 1)] = 'y';
  Start S;
  S.units.axt = open_binary("run.axt", true);
  const int32_t n = T.NUMCS;
  std::string e;
  PUTIM(S.units.axt, "NUCS", std::span<const int32_t>(&n, 1), 1, 1, 1, 1, "NUCS", e);
  ASSERT_EQ(e, "");
  S.units.slc = open_binary("run.slc", true);
  S.units.slc_opened = 1;
  Args a(T);
  driver::Run R;
  R.ls.KSUBIN = 1;
  {
    bcvtest::Capture cap;
    EXPECT_EQ(write_all_coefficient_values(S, R, a.A, e), Outcome::GoOn);
    ASSERT_EQ(e, "") << cap.text();
  }
  // Closed and complete: the end of the run has nothing left to close or
  // delete.
  EXPECT_EQ(S.units.slc_opened, 0);
  EXPECT_EQ(S.units.slc_complete, 1);
  const int32_t u = open_binary("run.slc", false);
  const std::vector<std::string> h = headers(u);
  EXPECT_NE(std::find(h.begin(), h.end(), "0001"), h.end());
  EXPECT_NE(std::find(h.begin(), h.end(), "0003"), h.end());
  EXPECT_EQ(std::find(h.begin(), h.end(), "0002"), h.end());
  // A second call, or a run without an SLC file, writes nothing.
  EXPECT_EQ(write_all_coefficient_values(S, R, a.A, e), Outcome::GoOn);
  EXPECT_EQ(e, "");
  EXPECT_EQ(S.units.slc_complete, 1);
}

}  // namespace
}  // namespace novek::driver
