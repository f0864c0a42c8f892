// The update frame and the update groups M00039, M00040 and M00041 against
// values worked out by updates.py, with the writes and range tests
// replaced by recorders.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

#include "generated/backsolve_update/drivers.h"
#include "generated/backsolve_update/fixture.h"
#include "generated/backsolve_update/update.h"
#include "common/tempdir.h"
#include "files/headerarray/realarrays.h"
#include "files/units.h"
#include "host/fpstatus.h"
#include "host/hostfile.h"
#include "modules/workarrays.h"
#include "multistep/kmuda.h"
#include "runctl/text.h"
#include "storage/shapes.h"

namespace novek::bstest {
namespace {

using testing::Capture;

// The script's values: shapes, then per rule ("euler", "midpt", "gragg")
// and routine the new values of the update array.
struct Values {
  std::map<std::string, std::vector<int64_t>> shapes;
  struct Block {
    std::string rule, routine;
    int32_t n = 0;  // coefficient number
    std::vector<uint32_t> bits;
  };
  std::vector<Block> blocks;
};

const Values& script_values() {
  static const Values x = [] {
    Values x;
    std::ifstream in(std::string(NOVEK_TEST_DATA) + "/updates.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      std::string w;
      s >> w;
      if (w == "shape") {
        std::string name;
        s >> name;
        auto& e = x.shapes[name];
        for (int64_t k; s >> k;) e.push_back(k);
        continue;
      }
      Values::Block b;
      b.rule = w;
      std::string array;
      size_t count = 0;
      s >> b.routine >> array >> count;
      b.n = std::stoi(array.substr(1));
      while (b.bits.size() < count && std::getline(in, line)) {
        std::istringstream v(line);
        for (std::string h; v >> h;) b.bits.push_back(static_cast<uint32_t>(std::stoul(h, nullptr, 16)));
      }
      x.blocks.push_back(std::move(b));
    }
    return x;
  }();
  return x;
}

// The update routine of the given name in a group.
const ud::Update& group_routine(const ud::UpdateGroup& g, std::string_view name) {
  for (const ud::Action& a : g.actions)
    if (a.act == ud::Act::update && a.routine->routine == name) return *a.routine;
  ADD_FAILURE() << name;
  static const ud::Update none{"", "", 0, 'p', [] {}};
  return none;
}

bool is_scalar(int32_t n) { return coefficient_shape(n).form == Form::scalar; }

// Element i of the new values of coefficient n (its update array).
float& new_value(int32_t n, size_t i) {
  if (is_scalar(n)) return NOVEK.US[static_cast<size_t>(n)];
  return NOVEK.U[static_cast<size_t>(n)].v[i];
}
size_t element_count(int32_t n) { return is_scalar(n) ? 1 : NOVEK.U[static_cast<size_t>(n)].v.size(); }

// The updated coefficients of each group in statement order.
const std::vector<int32_t> kGroup39 = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
const std::vector<int32_t> kGroup40 = {106, 113, 134, 139, 140, 141, 159, 160, 161, 162, 168, 169, 170, 171, 175, 201};
const std::vector<int32_t> kGroup41 = {200, 203, 202, 205, 204, 206, 207, 208, 209, 211, 212, 213,
                                       214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 262, 263};

// The sequence of each group's actions as its statements give it: "u" an
// update, "w1" a write of one record, "r4" the range test of U00004.
std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string w; in >> w;) v.push_back(w);
  return v;
}
const std::vector<std::string>& sequence_of(int group) {
  static const std::vector<std::string> s39 = words(
      "u w1 w0 u w1 u w1 r4 u w1 r5 u w1 r6 u w1 r7 u w1 r8 u w1 r9 u w1 r10 u w1 r11 u w1 r12 "
      "u w1 r13 u w1 r14 u w1 r15 u w1 r16 u w1 r17 u w1 r18 u w1 r19 u w1 r20 u w1 r21 u w1 r22 "
      "u w1 r23 u w1 r24 w0 w1 w0");
  static const std::vector<std::string> s40 = words(
      "w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 w0 u w1 r106 w0 w0 w0 u w1 r113 w0 "
      "u w1 u w1 u w1 u w1 u w1 u w1 u w1 u w1 u w1 u w1 u w1 u w1 u w1 w1 u w1");
  static const std::vector<std::string> s41 = words(
      "r201 u w1 r200 u w1 r203 u w1 r202 u w1 r205 u w1 r204 u w1 r206 u w1 r207 u w1 u w2 "
      "u w1 u w1 u w1 u w1 r214 u w1 r215 u w1 r216 u w1 r217 "
      "u w1 u w1 u w1 u w1 u w1 u w1 u w1 u w1");
  return group == 39 ? s39 : group == 40 ? s40 : s41;
}
const std::vector<int32_t>& coefficients_of(int group) {
  return group == 39 ? kGroup39 : group == 40 ? kGroup40 : kGroup41;
}
void run_driver(int group, UpdateArgs& A, std::string& e) {
  if (group == 39) M00039(A, e);
  if (group == 40) M00040(A, e);
  if (group == 41) M00041(A, e);
}

// The recorders. Before a driver runs, the first element of every update
// array of its group holds a marker; at each write and range test the
// recorder first notes a "u" for every update array that has lost its
// marker since the last event, so that the updates appear in their places.
constexpr uint32_t kMarker = 0x7fc0beefu;
std::vector<std::string> g_seen;
std::vector<int32_t> g_watch;
size_t g_updated = 0;
int32_t g_stop_at = 0;  // range test that clears the continue flag

void note_updates() {
  size_t now = 0;
  for (int32_t n : g_watch) now += bits(new_value(n, 0)) != kMarker;
  for (; g_updated < now; ++g_updated) g_seen.push_back("u");
}
void record_write(int32_t count, UpdateArgs&, std::string&) {
  note_updates();
  g_seen.push_back("w" + std::to_string(count));
}
void record_range(int32_t n, UpdateArgs& A, std::string&) {
  note_updates();
  g_seen.push_back("r" + std::to_string(n));
  A.UPDOK = n == g_stop_at ? 0 : 1;
}

class UpdateTest : public BacksolveTest {
 protected:
  void SetUp() override {
    BacksolveTest::SetUp();
    std::string e;
    SSALUC(RXINC5.MMNST, RXINC5.SSZ.data(), e);
    ASSERT_EQ(e, "");
    // As in a run: one Data Work position per coefficient of the model
    // tables, 0 for one with no place on the file.
    run.T.DWKP.assign(kNumCoefficients, 0);
    g_seen.clear();
    g_watch.clear();
    g_updated = 0;
    g_stop_at = 0;
    ud::set_update_services({record_write, record_range});
  }
  void TearDown() override {
    ud::set_update_services(ud::default_update_services());
    BacksolveTest::TearDown();
  }
  // Places the markers of a group and runs its driver with the recorders.
  void run_marked(int group, std::string& e) {
    g_seen.clear();
    g_watch = coefficients_of(group);
    g_updated = 0;
    float m;
    std::memcpy(&m, &kMarker, sizeof m);
    for (int32_t n : g_watch) new_value(n, 0) = m;
    UPDOK = 1;
    run_driver(group, U, e);
    note_updates();
  }
  // A Data Work file holding w(k) = 5000 + 3n + k for element k of every
  // updated coefficient n, at the places DWKP gives.
  void write_data_work(const std::string& path) {
    std::string e;
    WQUNIT("new", DTWKUN, e);
    ASSERT_EQ(e, "");
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    o.form = host::Form::binary;
    o.access = host::Access::direct;
    o.record_length = 4 * (60 - 5);
    ASSERT_EQ(host::open_unit(DTWKUN, path, o), 0);
    run.T.DWKP.assign(kNumCoefficients, 0);
    int32_t rec = 1;
    for (int group : {39, 40, 41})
      for (int32_t n : coefficients_of(group)) {
        Ext7 d{1, 1, 1, 1, 1, 1, 1};
        if (!is_scalar(n)) {
          const RealArray& c = NOVEK.C[static_cast<size_t>(n)];
          for (int k = 0; k < c.rank; ++k) d[static_cast<size_t>(k)] = static_cast<int32_t>(c.ext[k]);
        }
        std::vector<float> w(element_count(n));
        for (size_t k = 0; k < w.size(); ++k) w[k] = static_cast<float>(5000 + 3 * n + static_cast<int32_t>(k) + 1);
        run.T.DWKP[static_cast<size_t>(n - 1)] = rec;
        WR7RM(DTWKUN, "dir", " ", rec, d, w, Ext7{1, 1, 1, 1, 1, 1, 1}, d, 60, e);
        ASSERT_EQ(e, "") << n;
        rec += static_cast<int32_t>(w.size()) + 2;  // a piece per value at most
      }
  }
  void close_data_work() {
    std::string e;
    host::close_unit(DTWKUN, true);
    WQUNIT("end", DTWKUN, e);
    DTWKUN = 0;
  }
  // Every new value of the three groups against the script's rule.
  void expect_rule(const std::string& rule) {
    size_t checked = 0;
    for (const Values::Block& b : script_values().blocks) {
      if (b.rule != rule) continue;
      ASSERT_EQ(element_count(b.n), b.bits.size()) << b.routine;
      for (size_t i = 0; i < b.bits.size(); ++i)
        ASSERT_EQ(bits(new_value(b.n, i)), b.bits[i]) << rule << " " << b.routine << " element " << i + 1;
      ++checked;
    }
    EXPECT_EQ(checked, 63u);
  }
  int32_t UPDRNG = 1, UPDOK = 1, DTWKUN = 0, KSTEPA = 1, NSTEP = 4, KSTEP = 1, NITERC = 4;
  std::string MTHNAM = "euler ";
  UpdateArgs U{run.RW,   run.RT,   KMRUN,    UPDRNG, UPDOK,  run.KMSTSL, run.AUTACC, run.SBLEN, run.MINSBL, run.MINSBF,
               run.RTUPD, run.RTINI, run.DBGOPT, MTHNAM, DTWKUN, KSTEPA,     NSTEP,      KSTEP,     NITERC};
};

// The shapes the script assumed are the shapes of the model's arrays.
TEST_F(UpdateTest, ScriptShapesAreTheModelShapes) {
  const Values& x = script_values();
  ASSERT_EQ(x.blocks.size(), 3u * 63u);
  for (const auto& [name, ext] : x.shapes) {
    const int32_t n = std::stoi(name.substr(1));
    const Shape& s = name[0] == 'C' ? coefficient_shape(n) : variable_shape(n);
    if (ext.empty()) {
      EXPECT_EQ(s.form, Form::scalar) << name;
      continue;
    }
    const RealArray& a = array_named(name);
    ASSERT_TRUE(a.allocated()) << name;
    ASSERT_EQ(a.rank, static_cast<int>(ext.size())) << name;
    for (size_t d = 0; d < ext.size(); ++d) EXPECT_EQ(a.ext[d], ext[d]) << name;
  }
}

// Euler: every update array holds c + change, the coefficients keep their
// values, VFM's elements outside both subsets keep theirs, VERNUM stays;
// the echo lines name the coefficients in statement order, two for VFM.
TEST_F(UpdateTest, EulerGivesTheIndependentValuesOfAllThreeGroups) {
  std::vector<std::vector<float>> before(kNumCoefficients + 1);
  for (int g : {39, 40, 41})
    for (int32_t n : coefficients_of(g))
      before[static_cast<size_t>(n)] = is_scalar(n) ? std::vector<float>{NOVEK.CS[static_cast<size_t>(n)]}
                                                    : NOVEK.C[static_cast<size_t>(n)].v;
  std::string e = blanks(70);
  run.RW.ECHO1 = 1;
  Capture cap;
  M00039(U, e);
  M00040(U, e);
  M00041(U, e);
  std::string out = cap.text();
  ASSERT_EQ(trim_right(e), "") << out;
  expect_rule("euler");
  for (int g : {39, 40, 41})
    for (int32_t n : coefficients_of(g)) {
      const std::vector<float> now = is_scalar(n) ? std::vector<float>{NOVEK.CS[static_cast<size_t>(n)]}
                                                  : NOVEK.C[static_cast<size_t>(n)].v;
      EXPECT_EQ(now, before[static_cast<size_t>(n)]) << "coefficient " << n << " changed";
    }
  EXPECT_EQ(bits(U00016(1, 1, 1)), bits(C00016(1, 1, 1))) << "outside both subsets: unchanged";
  EXPECT_EQ(U00001, C00001);
  EXPECT_EQ(WQRWK.RWORK.extent(), 0) << "work array left allocated";
  // The echoes, blanks and line breaks taken out (long lines wrap).
  std::erase_if(out, [](char ch) { return ch == ' ' || ch == '\n'; });
  std::string want;
  for (const char* name :
       {"VERNUM", "SAVE", "VDGA", "VDGM", "VIGA", "VIGM", "VDPA", "VDPM", "VIPA", "VIPM", "EVOA", "EVFA", "VDFA",
        "VIFA", "VFM", "VFM", "VIFM", "VDFM", "VDEP", "VIMS", "VIWS", "VXWD", "VXMD", "VST", "VKB", "VTMFSD",
        "DPARSUM", "UTILPRIV", "UTILGOV", "UTILSAVE", "UTILPRIVEV", "UTILGOVEV", "UTILSAVEEV", "VPAEV", "INCOMEEV",
        "PRIVEXPEV", "GOVEXPEV", "SAVEEV", "UTILELASEV", "VIFA_NT", "VDFA_NT", "VIPA_NT", "VDPA_NT", "VIGA_NT",
        "VDGA_NT", "CO2TAXD", "CO2TAXM", "REGCTAXD", "REGCTAXM", "UCO2TAXD", "UCO2TAXM", "UCO2TAX", "qDINT",
        "qIINT", "qDCON", "qICON", "TFD_CT_L", "TFM_CT_L", "TPD_CT_L", "TPM_CT_L", "TGD_CT_L", "TGM_CT_L",
        "URATIO", "POPRATIO"})
    want += std::string("Updateof'") + name + "'";
  EXPECT_EQ(out, want);
}

// The updates, writes and range tests of each group in the statements'
// order, with the records the writes read: 24, 17 and 25.
TEST_F(UpdateTest, EachGroupRunsItsStatementsInOrder) {
  struct Case {
    int group;
    int writes, records, tests, updates;
  };
  for (const Case& c : {Case{39, 27, 24, 21, 23}, Case{40, 34, 17, 2, 16}, Case{41, 24, 25, 12, 24}}) {
    SCOPED_TRACE(c.group);
    std::string e = blanks(70);
    run_marked(c.group, e);
    ASSERT_EQ(trim_right(e), "");
    EXPECT_EQ(g_seen, sequence_of(c.group));
    int writes = 0, records = 0, tests = 0, updates = 0;
    for (const std::string& s : g_seen) {
      if (s[0] == 'w') ++writes, records += std::stoi(s.substr(1));
      if (s[0] == 'r') ++tests;
      if (s[0] == 'u') ++updates;
    }
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(tests, c.tests);
    EXPECT_EQ(updates, c.updates);
  }
}

// A range test that clears the continue flag ends its group there quietly:
// every action up to the test has been carried out, none after it.
TEST_F(UpdateTest, ContinueFlagStopsAtEachRangeTest) {
  int stops = 0;
  for (int group : {39, 40, 41}) {
    const std::vector<std::string>& seq = sequence_of(group);
    for (size_t k = 0; k < seq.size(); ++k) {
      if (seq[k][0] != 'r') continue;
      g_stop_at = std::stoi(seq[k].substr(1));
      SCOPED_TRACE(seq[k]);
      std::string e = blanks(70);
      run_marked(group, e);
      EXPECT_EQ(trim_right(e), "");
      EXPECT_EQ(g_seen, std::vector<std::string>(seq.begin(), seq.begin() + static_cast<long>(k) + 1));
      ++stops;
    }
  }
  EXPECT_EQ(stops, 21 + 2 + 12);
}

// The leapfrog rules read the values two steps back from each
// coefficient's record of the Data Work file: steps 2 to NSTEP of the
// midpoint and Gragg methods give change * 2 + w, Gragg's extra step
// (w + c + change) / 2; the first step of either is Euler's.
TEST_F(UpdateTest, LeapfrogStepsUseTheDataWorkFile) {
  testing::TempDir tmp;
  write_data_work(tmp.path() + "/t.dwk");
  struct Case {
    const char* method;
    int32_t step;
    const char* rule;
  };
  for (const Case& c : {Case{"midpt ", 1, "euler"}, Case{"midpt ", 2, "midpt"}, Case{"midpt ", 4, "midpt"},
                        Case{"gragg ", 1, "euler"}, Case{"gragg ", 3, "midpt"}, Case{"gragg ", 5, "gragg"}}) {
    SCOPED_TRACE(std::string(c.method) + std::to_string(c.step));
    MTHNAM = c.method;
    KSTEPA = c.step;
    std::string e = blanks(70);
    M00039(U, e);
    ASSERT_EQ(trim_right(e), "");
    M00040(U, e);
    ASSERT_EQ(trim_right(e), "");
    M00041(U, e);
    ASSERT_EQ(trim_right(e), "");
    expect_rule(c.rule);
    EXPECT_EQ(WQRWK.RWORK.extent(), 0);
  }
  close_data_work();
}

// A Data Work record whose sizes are not those of its coefficient stops
// the update before any new value is formed: the update array keeps the
// step's change, nothing after the routine runs, and the trace reads the
// reader, KMUDA, the routine and the driver.
TEST_F(UpdateTest, DataWorkRecordOfOtherSizesStopsTheUpdate) {
  testing::TempDir tmp;
  write_data_work(tmp.path() + "/t.dwk");
  std::string e;
  const Ext7 wrong{5, 2, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  const std::vector<float> w(10, 1.0f);
  WR7RM(DTWKUN, "dir", " ", run.T.DWKP[3], wrong, w, ones, wrong, 60, e);
  ASSERT_EQ(e, "");
  MTHNAM = "midpt ";
  KSTEPA = 2;
  e = blanks(70);
  Capture cap;
  run_marked(39, e);
  const std::string out = cap.text();
  EXPECT_EQ(trim_right(e), "E-Sizes not as expected");
  size_t at = 0;
  for (const char* r : {"R7RDC", "KMUDA", "S01646", "M00039"}) {
    const size_t p = out.find(std::string("(ERROR RETURN FROM ROUTINE: ") + r);
    ASSERT_NE(p, std::string::npos) << r << "\n" << out;
    EXPECT_GE(p, at) << r;
    at = p;
  }
  const auto& seq = sequence_of(39);
  EXPECT_EQ(g_seen, std::vector<std::string>(seq.begin(), seq.begin() + 6));
  const std::vector<float> kept = U00004.v;
  group_routine(ud::group_m00039(), "S01646").loops();
  EXPECT_EQ(U00004.v, kept) << "the update array holds the change, not a new value";
  WQDRW(e);
  close_data_work();
}

// A table of Data Work positions too short for the coefficient an update
// routine updates cannot happen in a correct run: an internal error, before
// the routine's loops run and any work array is taken.
TEST_F(UpdateTest, DataWorkPositionMissingIsAnInternalError) {
  run.T.DWKP.assign(3, 0);  // coefficients 1 to 3 have an entry, coefficient 4 none
  std::string e = blanks(70);
  Capture cap;
  run_marked(39, e);
  const std::string out = cap.text();
  EXPECT_EQ(trim_right(e), "E-No Data Work position for the coefficient");
  EXPECT_NE(out.find("A fatal error has occurred"), std::string::npos) << out;
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: S01646)"), std::string::npos) << out;
  EXPECT_EQ(WQRWK.RWORK.extent(), 0);
}

// With the energy commodities (set 16) empty the routines over them store
// nothing and still hand their empty lists to KMUDA; the other updates of
// the group are made as usual.
TEST_F(UpdateTest, EmptySetLeavesItsUpdatesUntouched) {
  RXINC5.SSZ(16) = 0;
  float m;
  std::memcpy(&m, &kMarker, sizeof m);
  for (int32_t n : kGroup41)
    for (size_t i = 0; i < element_count(n); ++i) new_value(n, i) = m;
  std::string e = blanks(70);
  M00041(U, e);
  ASSERT_EQ(trim_right(e), "");
  const std::vector<int32_t> energy = {200, 203, 202, 205, 204, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223};
  size_t checked = 0;
  for (const Values::Block& b : script_values().blocks) {
    if (b.rule != "euler" || std::find(kGroup41.begin(), kGroup41.end(), b.n) == kGroup41.end()) continue;
    const bool empty = std::find(energy.begin(), energy.end(), b.n) != energy.end();
    for (size_t i = 0; i < element_count(b.n); ++i)
      ASSERT_EQ(bits(new_value(b.n, i)), empty ? kMarker : b.bits[i]) << b.routine << " element " << i + 1;
    ++checked;
  }
  EXPECT_EQ(checked, kGroup41.size());
  EXPECT_EQ(WQRWK.RWORK.extent(), 0);
}

// Each routine hands KMUDA its update kind: under debug option 11 a
// percentage-change update that would turn an element negative gives it
// c / 100 instead, while an ordinary-change update (the two utility shares
// of saving, the carbon taxes and their uniform rates) keeps its negative
// value. Every variable is -200% (pop +200%), the copied changes -1e8.
TEST_F(UpdateTest, DebugOption11GuardsOnlyPercentageChanges) {
  const std::vector<int32_t> ordinary = {141, 161, 206, 207, 208, 209, 211, 212, 213};
  const std::vector<int32_t> copied = {289, 290, 291, 292, 294, 295, 296};
  for (int32_t v = 1; v <= kNumVariables; ++v) {
    const bool copy = std::find(copied.begin(), copied.end(), v) != copied.end();
    const float y = copy ? -1.0e8f : v == 30 ? 200.0f : -200.0f;
    for (float& z : NOVEK.V[static_cast<size_t>(v)].v) z = y;
    NOVEK.VS[static_cast<size_t>(v)] = y;
  }
  run.DBGOPT[10] = 1;
  set_update_debug_options(run.DBGOPT);
  std::string e = blanks(70);
  M00039(U, e);
  M00040(U, e);
  M00041(U, e);
  set_update_debug_options(std::vector<int32_t>(100, 0));
  ASSERT_EQ(trim_right(e), "");
  for (int g : {39, 40, 41})
    for (int32_t n : coefficients_of(g)) {
      const bool kind_c = std::find(ordinary.begin(), ordinary.end(), n) != ordinary.end();
      for (size_t i = 0; i < element_count(n); ++i) {
        const float c = is_scalar(n) ? NOVEK.CS[static_cast<size_t>(n)] : NOVEK.C[static_cast<size_t>(n)].v[i];
        const float u = new_value(n, i);
        if (kind_c) {
          EXPECT_LT(u, 0.0f) << "C" << n << " element " << i + 1;
        } else if (n == 1 || n == 263 || (n == 16 && (i % 4 == 0 || i % 4 == 3))) {
          // VERNUM (change 0), POPRATIO (pop up), VFM outside its subsets.
          EXPECT_GE(u, c) << "C" << n << " element " << i + 1;
        } else {
          EXPECT_FLOAT_EQ(u, c / 100.0f) << "C" << n << " element " << i + 1;
        }
      }
    }
}

// A coefficient or update array that is not allocated stops the run at
// the routine that needs it, before its loops touch either array; the
// actions before it have been carried out.
TEST_F(UpdateTest, ArrayNotAllocatedStopsBeforeTheLoops) {
  struct Case {
    int group;
    const char* routine;
    bool coefficient;  // free the coefficient array, else the update array
    int32_t n;
    size_t actions_before;
  };
  for (const Case& c : {Case{40, "S01683", true, 106, 13}, Case{40, "S01703", false, 201, 50},
                        Case{39, "S01658", false, 16, 41}, Case{41, "S01716", true, 214, 32}}) {
    SCOPED_TRACE(c.routine);
    SetUp();
    (c.coefficient ? NOVEK.C : NOVEK.U)[static_cast<size_t>(c.n)] = RealArray{};
    std::string e = blanks(70);
    Capture cap;
    g_seen.clear();
    UPDOK = 1;
    run_driver(c.group, U, e);
    const std::string out = cap.text();
    EXPECT_EQ(trim_right(e), "E-Coefficient or update array not allocated") << out;
    const size_t r = out.find(std::string("(ERROR RETURN FROM ROUTINE: ") + c.routine + ")");
    const size_t d = out.find("(ERROR RETURN FROM ROUTINE: M000" + std::to_string(c.group) + ")");
    ASSERT_NE(r, std::string::npos) << out;
    ASSERT_NE(d, std::string::npos) << out;
    EXPECT_LT(r, d);
    std::vector<std::string> writes_and_tests;
    for (size_t k = 0; k < c.actions_before; ++k)
      if (sequence_of(c.group)[k] != "u") writes_and_tests.push_back(sequence_of(c.group)[k]);
    EXPECT_EQ(g_seen, writes_and_tests);
    EXPECT_EQ(WQRWK.RWORK.extent(), 0);
    TearDown();
  }
}

// Every price up by x% and no quantity changed: every value coefficient
// grows by the factor 1 + x/100 under Euler's method (to rounding), so
// that any sum of values balanced before stays balanced; quantities,
// shares, ratios, tax levels, VERNUM and the elements of VFM outside both
// subsets stay as they were.
TEST_F(UpdateTest, UniformPriceChangeScalesEveryValue) {
  const float x = 3.0f;
  // Prices psave, pgd, pm, pgm, pim, ppd, ppm, ps, pfe, pfd, pfm, pmes,
  // pcgds, pms, pcif, pfob, pt; the percentage changes of values of the
  // non-traded energy flows (p_VIFA_NT, p_VDFA_NT, p_VDPA_NT, p_VIPA_NT
  // and the two of government purchases, 287 and 288). Every other
  // variable read is a quantity, a share or a change of a tax or ratio.
  const std::vector<int32_t> moved = {1,  3,  5,  6,  8,  9,  11,  13,  15,  17,  19, 21,
                                      23, 24, 26, 27, 135, 283, 284, 285, 286, 287, 288};
  for (int32_t v = 1; v <= kNumVariables; ++v) {
    const bool price = std::find(moved.begin(), moved.end(), v) != moved.end();
    for (float& y : NOVEK.V[static_cast<size_t>(v)].v) y = price ? x : 0.0f;
    NOVEK.VS[static_cast<size_t>(v)] = 0.0f;
  }
  // Value coefficients of groups 40 and 41 (VKB, VTMFSD and the
  // non-traded energy flows).
  const std::vector<int32_t> values40_41 = {106, 113, 201, 200, 203, 202, 205, 204};
  std::string e = blanks(70);
  M00039(U, e);
  M00040(U, e);
  M00041(U, e);
  ASSERT_EQ(trim_right(e), "");
  EXPECT_EQ(U00001, C00001);
  for (int g : {39, 40, 41})
    for (int32_t n : coefficients_of(g)) {
      if (is_scalar(n)) {
        EXPECT_EQ(NOVEK.US[static_cast<size_t>(n)], NOVEK.CS[static_cast<size_t>(n)]) << n;
        continue;
      }
      const bool value = g == 39 || std::find(values40_41.begin(), values40_41.end(), n) != values40_41.end();
      const std::vector<float>& c = NOVEK.C[static_cast<size_t>(n)].v;
      const RealArray& u = NOVEK.U[static_cast<size_t>(n)];
      ASSERT_EQ(u.v.size(), c.size()) << n;
      for (size_t i = 0; i < c.size(); ++i) {
        // VFM (16): elements 1 and 4 of set 6 lie in neither subset.
        const bool kept = !value || (n == 16 && (i % 4 == 0 || i % 4 == 3));
        if (kept) {
          EXPECT_EQ(u.v[i], c[i]) << "C" << n << " element " << i + 1;
          continue;
        }
        const double want = c[i] * (1.0 + x / 100.0);
        EXPECT_NEAR(u.v[i], want, 2e-6 * std::abs(want)) << "C" << n << " element " << i + 1;
      }
    }
}

// The changes the routines store, before KMUDA turns them into new values:
// a copy moves the variable's bits unchanged (-0.0, the smallest
// subnormal, a signalling NaN), scalars included; an ordinary change
// whose two percentage changes are equal is exactly 0.0.
TEST_F(UpdateTest, CopiesMoveBitsAndEqualChangesCancel) {
  const auto& routine = group_routine;
  const uint32_t patterns[] = {0x80000000u, 0x00000001u, 0x7f801234u};
  for (uint32_t p : patterns) {
    SCOPED_TRACE(p);
    float f;
    std::memcpy(&f, &p, sizeof f);
    V00289(2) = f;
    V00292(3) = f;
    V00294 = f;
    V00296 = f;
    routine(ud::group_m00041(), "S01709").loops();
    routine(ud::group_m00041(), "S01712").loops();
    routine(ud::group_m00041(), "S01713").loops();
    routine(ud::group_m00041(), "S01715").loops();
    EXPECT_EQ(bits(U00206(2)), p);
    EXPECT_EQ(bits(U00209(3)), p);
    EXPECT_EQ(bits(U00211), p);
    EXPECT_EQ(bits(U00213), p);
    EXPECT_EQ(bits(U00206(1)), bits(V00289(1)));
  }
  host::read_fp_flags(true);
  // UTILSAVE and UTILSAVEEV: the other variable equal to pop in region 2.
  V00002(2) = V00030(2);
  V00170(2) = V00030(2);
  routine(ud::group_m00040(), "S01692").loops();
  routine(ud::group_m00040(), "S01695").loops();
  EXPECT_EQ(bits(U00141(2)), 0u);
  EXPECT_EQ(bits(U00161(2)), 0u);
  EXPECT_NE(U00141(1), 0.0f);
  // The change of region 1 by hand: (-pop + V00002) / 100 x share, from
  // the fixture's values n x 20000 + (1 + n mod 4) x i.
  const double pop1 = 430 * 20000 + 3 * 1, v2 = 402 * 20000 + 3 * 1, share = 141 * 20000 + 2 * 1;
  EXPECT_EQ(U00141(1), static_cast<float>((-pop1 + v2) / 100.0 * share));
}

// VERNUM's change is its value times 0.0, worked out: minus zero for a
// negative value, not a number for an infinite one.
TEST_F(UpdateTest, VernumChangeIsTheValueTimesZero) {
  struct Case {
    float value;
    uint32_t change;  // bits, 0x7fc00000 standing for any NaN
  };
  for (const Case& c : {Case{3.0f, 0x00000000u}, Case{-5.0f, 0x80000000u},
                        Case{std::numeric_limits<float>::infinity(), 0x7fc00000u}}) {
    SCOPED_TRACE(c.value);
    C00001 = c.value;
    U00001 = 42.0f;
    group_routine(ud::group_m00039(), "S01643").loops();
    if (c.change == 0x7fc00000u) {
      EXPECT_TRUE(std::isnan(U00001)) << U00001;
    } else {
      EXPECT_EQ(bits(U00001), c.change);
    }
    host::read_fp_flags(true);
  }
}

// A problem left raised before the update is reported by each group's
// first routine, which computes nothing; the driver stops with its trace
// after the actions before that routine.
TEST_F(UpdateTest, PendingProblemStopsAtTheFirstUpdate) {
  struct Case {
    int group;
    const char* routine;
    const char* coefficient;
    size_t actions_before;
  };
  for (const Case& c : {Case{39, "S01643", "VERNUM", 0}, Case{40, "S01683", "VKB", 13}, Case{41, "S01704", "VDFA_NT", 1}}) {
    SCOPED_TRACE(c.group);
    host::read_fp_flags(true);
    host::FpFlags f;
    f.divide_by_zero = true;
    host::raise_fp_flags(f);
    std::string e = blanks(70);
    Capture cap;
    run_marked(c.group, e);
    const std::string out = cap.text();
    EXPECT_TRUE(e.starts_with("E-Arithmetic problem -")) << e;
    EXPECT_NE(out.find(std::string("before calculating update of coefficient \"") + c.coefficient + "\""),
              std::string::npos)
        << out;
    const size_t r = out.find(std::string("(ERROR RETURN FROM ROUTINE: ") + c.routine + ")");
    const size_t d = out.find("(ERROR RETURN FROM ROUTINE: M000" + std::to_string(c.group) + ")");
    ASSERT_NE(r, std::string::npos) << out;
    ASSERT_NE(d, std::string::npos) << out;
    EXPECT_LT(r, d);
    EXPECT_EQ(g_seen, std::vector<std::string>(sequence_of(c.group).begin(),
                                               sequence_of(c.group).begin() + static_cast<long>(c.actions_before)));
    EXPECT_EQ(WQRWK.RWORK.extent(), 0);
    host::read_fp_flags(true);
  }
}

}  // namespace
}  // namespace novek::bstest
