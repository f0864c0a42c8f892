// The update frame and group M00039 against values worked out by
// updates.py, with the writes and range tests replaced by recorders.
#include <algorithm>
#include <cmath>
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
#include "runctl/text.h"
#include "storage/shapes.h"

namespace novek::bstest {
namespace {

using testing::Capture;

// What the recorders saw: "w1" a write of one record, "r4" the range test
// of U00004.
std::vector<std::string> g_seen;
int32_t g_stop_at = 0;  // range test that clears the continue flag

void record_write(int32_t count, UpdateArgs&, std::string&) { g_seen.push_back("w" + std::to_string(count)); }
void record_range(int32_t n, UpdateArgs& A, std::string&) {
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
    g_seen.clear();
    g_stop_at = 0;
    ud::set_update_services({record_write, record_range});
  }
  void TearDown() override {
    ud::set_update_services(ud::default_update_services());
    BacksolveTest::TearDown();
  }
  int32_t UPDRNG = 1, UPDOK = 1, DTWKUN = 0, KSTEPA = 1, NSTEP = 4, KSTEP = 1, NITERC = 4;
  std::string MTHNAM = "euler ";
  UpdateArgs U{run.RW,   run.RT,   KMRUN,    UPDRNG, UPDOK,  run.KMSTSL, run.AUTACC, run.SBLEN, run.MINSBL, run.MINSBF,
               run.RTUPD, run.RTINI, run.DBGOPT, MTHNAM, DTWKUN, KSTEPA,     NSTEP,      KSTEP,     NITERC};
};

float new_value(const std::string& array, size_t i) {
  const auto n = static_cast<size_t>(std::stoi(array.substr(1)));
  if (coefficient_shape(static_cast<int32_t>(n)).form == Form::scalar) return NOVEK.US[n];
  return NOVEK.U[n].v[i];
}

// Euler: every update array holds c + change, the coefficient keeps its
// values, VFM's elements outside both subsets keep theirs; the writes and
// range tests come in the statements' order (24 records, 21 tests).
TEST_F(UpdateTest, EulerGivesTheIndependentValuesInStatementOrder) {
  const Expected x = read_expected("updates_m00039.txt");
  ASSERT_EQ(x.blocks.size(), 25u);
  for (const auto& [name, ext] : x.shapes) {
    if (ext.empty()) continue;
    const RealArray& a = array_named(name);
    ASSERT_TRUE(a.allocated()) << name;
    for (size_t d = 0; d < ext.size(); ++d) ASSERT_EQ(a.ext[d], ext[d]) << name;
  }
  const float c16 = C00016(1, 1, 1);
  std::string e = blanks(70);
  run.RW.ECHO1 = 1;
  Capture cap;
  M00039(U, e);
  const std::string out = cap.text();
  ASSERT_EQ(trim_right(e), "") << out;
  for (const Expected::Block& b : x.blocks)
    if (b.routine.starts_with('S')) {
      for (size_t i = 0; i < b.bits.size(); ++i)
        ASSERT_EQ(bits(new_value(b.array, i)), b.bits[i]) << b.routine << " element " << i + 1;
    }
  EXPECT_EQ(bits(C00016(1, 1, 1)), bits(c16));
  EXPECT_EQ(bits(U00016(1, 1, 1)), bits(c16)) << "outside both subsets: unchanged";
  EXPECT_EQ(U00001, C00001);
  int writes = 0, records = 0, tests = 0;
  for (const std::string& s : g_seen) {
    if (s[0] == 'w') ++writes, records += std::stoi(s.substr(1));
    if (s[0] == 'r') ++tests;
  }
  EXPECT_EQ(writes, 27);
  EXPECT_EQ(records, 24);
  EXPECT_EQ(tests, 21);
  const std::vector<std::string> head = {"w1", "w0", "w1", "w1", "r4", "w1", "r5"};
  ASSERT_GE(g_seen.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(g_seen.begin(), g_seen.begin() + 7), head);
  EXPECT_EQ(g_seen.back(), "w0");
  size_t echoes = 0, vfm = 0;
  for (size_t p = out.find(" Update of '"); p != std::string::npos; p = out.find(" Update of '", p + 1)) ++echoes;
  for (size_t p = out.find(" Update of 'VFM'"); p != std::string::npos; p = out.find(" Update of 'VFM'", p + 1)) ++vfm;
  EXPECT_EQ(echoes, 24u);
  EXPECT_EQ(vfm, 2u);
  EXPECT_EQ(WQRWK.RWORK.extent(), 0) << "work array left allocated";
}

// The midpoint rule at step 2 and Gragg's extra step read the values two
// steps back from the coefficient's record of the Data Work file.
TEST_F(UpdateTest, LeapfrogStepsUseTheDataWorkFile) {
  const Expected x = read_expected("updates_m00039.txt");
  testing::TempDir tmp;
  int32_t unit = 0;
  std::string e;
  WQUNIT("new", unit, e);
  ASSERT_EQ(e, "");
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  o.form = host::Form::binary;
  o.access = host::Access::direct;
  o.record_length = 4 * (60 - 5);
  ASSERT_EQ(host::open_unit(unit, tmp.path() + "/t.dwk", o), 0);
  std::vector<float> w(15);
  for (int32_t a = 1; a <= 3; ++a)
    for (int32_t b = 1; b <= 5; ++b) w[static_cast<size_t>((b - 1) + 5 * (a - 1))] = static_cast<float>(5000 + b + 16 * a);
  const Ext7 d{5, 3, 1, 1, 1, 1, 1}, s{1, 1, 1, 1, 1, 1, 1};
  WR7RM(unit, "dir", " ", 5, d, w, s, d, 60, e);
  ASSERT_EQ(e, "");
  run.T.DWKP.assign(kNumCoefficients, 0);
  run.T.DWKP[3] = 5;
  DTWKUN = unit;
  const ud::Update& vdga = *ud::group_m00039().actions[5].routine;
  ASSERT_EQ(vdga.routine, "S01646");
  struct Case {
    const char* method;
    int32_t step;
  };
  for (const Case& c : {Case{"midpt ", 2}, Case{"gragg ", 5}}) {
    SCOPED_TRACE(c.method);
    MTHNAM = c.method;
    KSTEPA = c.step;
    e = blanks(70);
    ud::update(vdga, U, e);
    ASSERT_EQ(trim_right(e), "");
    const std::string want = std::string(c.method).substr(0, 5);
    const Expected::Block* blk = nullptr;
    for (const Expected::Block& b : x.blocks)
      if (b.routine == want) blk = &b;
    ASSERT_NE(blk, nullptr);
    ASSERT_EQ(blk->bits.size(), 15u);
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(bits(U00004.v[i]), blk->bits[i]) << "element " << i + 1;
  }
  host::close_unit(unit, true);
  WQUNIT("end", unit, e);
}

// Every price up by x% and no quantity changed: every value coefficient
// of the group grows by the factor 1 + x/100 under Euler's method (to
// rounding), VERNUM and the elements of VFM outside both subsets stay.
TEST_F(UpdateTest, UniformPriceChangeScalesEveryValue) {
  const float x = 3.0f;
  // Prices psave, pgd, pm, pgm, pim, ppd, ppm, ps, pfe, pfd, pfm, pmes,
  // pcgds, pms, pcif, pfob; every other variable read here is a quantity.
  const std::vector<int32_t> prices = {1, 3, 5, 6, 8, 9, 11, 13, 15, 17, 19, 21, 23, 24, 26, 27};
  for (int32_t v = 1; v <= 28; ++v) {
    const bool price = std::find(prices.begin(), prices.end(), v) != prices.end();
    for (float& y : NOVEK.V[static_cast<size_t>(v)].v) y = price ? x : 0.0f;
  }
  std::vector<std::vector<float>> before(25);
  for (int32_t n = 3; n <= 24; ++n) before[static_cast<size_t>(n)] = NOVEK.C[static_cast<size_t>(n)].v;
  const float vernum = C00001;
  std::string e = blanks(70);
  M00039(U, e);
  ASSERT_EQ(trim_right(e), "");
  EXPECT_EQ(U00001, vernum);
  for (int32_t n = 3; n <= 24; ++n) {
    const std::vector<float>& c = before[static_cast<size_t>(n)];
    const RealArray& u = NOVEK.U[static_cast<size_t>(n)];
    ASSERT_EQ(u.v.size(), c.size()) << n;
    for (size_t i = 0; i < c.size(); ++i) {
      // VFM (16): elements 1 and 4 of set 6 lie in neither subset.
      const bool kept = n == 16 && (i % 4 == 0 || i % 4 == 3);
      const double want = kept ? c[i] : c[i] * (1.0 + x / 100.0);
      EXPECT_NEAR(u.v[i], want, 2e-6 * std::abs(want)) << "C" << n << " element " << i + 1;
    }
  }
}

// A range test that clears the continue flag ends the group there quietly.
TEST_F(UpdateTest, ContinueFlagStopsAtTheRangeTest) {
  for (int32_t stop : {4, 16, 24}) {
    SCOPED_TRACE(stop);
    g_seen.clear();
    g_stop_at = stop;
    UPDOK = 1;
    std::string e = blanks(70);
    M00039(U, e);
    EXPECT_EQ(trim_right(e), "");
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.back(), "r" + std::to_string(stop));
  }
  // Nothing after VDGA ran: VDGM keeps what the previous call left, and a
  // marker placed there survives.
  g_seen.clear();
  g_stop_at = 4;
  U00005(1, 1) = -1.0f;
  std::string e = blanks(70);
  M00039(U, e);
  EXPECT_EQ(U00005(1, 1), -1.0f);
}

// A problem left raised before the update is reported by the first routine,
// which computes nothing; the driver stops with its trace.
TEST_F(UpdateTest, PendingProblemStopsBeforeTheFirstUpdate) {
  U00001 = -5.0f;
  host::read_fp_flags(true);
  host::FpFlags f;
  f.divide_by_zero = true;
  host::raise_fp_flags(f);
  std::string e = blanks(70);
  Capture cap;
  M00039(U, e);
  const std::string out = cap.text();
  EXPECT_TRUE(e.starts_with("E-Arithmetic problem -")) << e;
  EXPECT_NE(out.find("before calculating update of coefficient \"VERNUM\""), std::string::npos) << out;
  const size_t r = out.find("(ERROR RETURN FROM ROUTINE: S01643)");
  const size_t d = out.find("(ERROR RETURN FROM ROUTINE: M00039)");
  ASSERT_NE(r, std::string::npos) << out;
  ASSERT_NE(d, std::string::npos) << out;
  EXPECT_LT(r, d);
  EXPECT_EQ(U00001, -5.0f);
  EXPECT_TRUE(g_seen.empty());
  host::read_fp_flags(true);
}

}  // namespace
}  // namespace novek::bstest
