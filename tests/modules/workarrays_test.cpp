// The work arrays, the memory probe and the guard for absent routines.
#include <gtest/gtest.h>

#include <string>

#include "modules/memprobe.h"
#include "modules/support.h"
#include "modules/workarrays.h"

namespace novek {
namespace {

using test::errmes;

// Checks the three work arrays with their allocate and free routines, the probe that measures
// available memory, and the guard WQNCAL. An array has to be freed before it can be allocated
// again, and its size variable is set apart from its storage, so the two can differ after a free
// or an error. SetUp empties the three modules, and tests call it again where they need
// unallocated arrays.
struct WorkTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    WQRWK = {};
    WQIWK = {};
    WQCWK = {};
  }
  test::GateReset gate;
};

TEST_F(WorkTest, AllocateAndFree) {
  std::string e = errmes();
  // A request for zero entries still counts as an allocation, so the free that follows is valid.
  WQARW(0, e);
  EXPECT_EQ(WQRWK.DRWORK, 0);
  EXPECT_TRUE(WQRWK.RWORK.allocated());
  EXPECT_EQ(WQRWK.RWORK.extent(), 0);
  WQDRW(e);
  EXPECT_FALSE(WQRWK.RWORK.allocated());
  // A negative size gives an empty array, while DIWORK keeps the -4 as passed.
  WQAIW(-4, e);
  EXPECT_EQ(WQIWK.DIWORK, -4);
  EXPECT_EQ(WQIWK.IWORK.extent(), 0);
  WQDIW(e);
  WQAIW(6, e);
  WQDIW(e);
  EXPECT_EQ(WQIWK.DIWORK, 6);  // the size stays after the free
  // N may be the size variable itself.
  WQCWK.DCWORK = 3;
  // The argument and the variable being set are the same object here, so the routine must not
  // alter DCWORK before it has used N.
  WQACW(WQCWK.DCWORK, e);
  EXPECT_EQ(WQCWK.DCWORK, 3);
  EXPECT_EQ(WQCWK.CWORK.extent(), 3);
  EXPECT_EQ(WQCWK.CWORK(2).size(), kCworkLength);
  WQDCW(e);
  EXPECT_EQ(e, errmes());
  // A warning in the caller's status stays.
  std::string w = "W-Earlier warning";
  // A successful call leaves the status alone instead of blanking it, so a caller can pass one
  // status through several calls.
  WQARW(2, w);
  WQDRW(w);
  EXPECT_EQ(w, "W-Earlier warning");
}

TEST_F(WorkTest, SecondAllocationAndFreeOfNothingAreRefused) {
  struct Row {
    const char* routine;
    void (*first)(std::string&);
    void (*second)(std::string&);
    const char* error;
  };
  // The second WQARW asks for 0 entries to show that the refusal depends on the array being
  // allocated, not on the size wanted. Names carry a trailing blank because the trace line prints
  // them six characters wide.
  const Row rows[] = {
      {"WQARW ", [](std::string& e) { WQARW(4, e); }, [](std::string& e) { WQARW(0, e); },
       "E-Insufficient memory"},
      {"WQAIW ", [](std::string& e) { WQAIW(4, e); }, [](std::string& e) { WQAIW(9, e); },
       "E-Insufficient memory"},
      {"WQACW ", [](std::string& e) { WQACW(4, e); }, [](std::string& e) { WQACW(9, e); },
       "E-Insufficient memory"},
      {"WQDRW ", [](std::string&) {}, [](std::string& e) { WQDRW(e); }, "E-Deallocation error"},
      {"WQDIW ", [](std::string&) {}, [](std::string& e) { WQDIW(e); }, "E-Deallocation error"},
      {"WQDCW ", [](std::string&) {}, [](std::string& e) { WQDCW(e); }, "E-Deallocation error"},
  };
  for (const Row& r : rows) {
    SetUp();
    SCOPED_TRACE(r.routine);
    std::string e = errmes();
    r.first(e);
    ASSERT_EQ(e, errmes());
    test::Capture out;
    r.second(e);
    std::string text = out.text();
    EXPECT_EQ(e, r.error);
    EXPECT_NE(text.find(std::string("(ERROR RETURN FROM ROUTINE: ") + r.routine + ")"),
              std::string::npos)
        << text;
  }
  // The refused second allocation keeps the first one's storage.
  SetUp();
  std::string e = errmes();
  WQARW(3, e);
  WQRWK.RWORK(3) = 42.0f;
  test::Capture out;
  WQARW(0, e);
  out.text();
  // DRWORK already shows the refused size 0 while the array still has its 3 entries, so after an
  // error the size does not describe the storage.
  EXPECT_EQ(WQRWK.DRWORK, 0);
  EXPECT_EQ(WQRWK.RWORK.extent(), 3);
  EXPECT_EQ(WQRWK.RWORK(3), 42.0f);
}

TEST_F(WorkTest, MemoryExhausted) {
  set_alloc_policy(fail_at_request(1));
  std::string e = errmes();
  test::Capture out;
  WQAIW(100, e);
  std::string text = out.text();
  EXPECT_EQ(e, "E-Insufficient memory");
  // The size is recorded although the request failed and no storage exists.
  EXPECT_EQ(WQIWK.DIWORK, 100);
  EXPECT_FALSE(WQIWK.IWORK.allocated());
  EXPECT_NE(text.find("Unable to allocate sufficient memory."), std::string::npos);
}

TEST_F(WorkTest, MemoryProbe) {
  struct Row {
    int64_t fail_at;  // first request refused
    float amb;
    const char* shown;
  };
  // The probe reports 0.2 for each request granted before the first refusal: refusing request 11
  // leaves 10, shown as 2.00, and refusing request 36 leaves 35, shown as 7.00.
  const Row rows[] = {{1, 0.0f, "   0.00Mb"}, {36, 7.0f, "   7.00Mb"}, {11, 2.0f, "   2.00Mb"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fail_at);
    std::vector<int64_t> sizes;
    // The policy refers to sizes and r of this pass, so no request may reach it once the pass is
    // over; the next pass installs its own before probing.
    set_alloc_policy([&](int64_t n, int64_t bytes) {
      sizes.push_back(bytes);
      return n < r.fail_at;
    });
    std::string e = errmes();
    // A value the probe cannot report, so an argument left unset would show.
    float amb = -1;
    test::Capture out;
    WQHMEM("at the start", amb, e);
    std::string text = out.text();
    EXPECT_EQ(amb, r.amb);
    // The refusal that ends the probe is its normal finish and must not appear as an error in the
    // status.
    EXPECT_EQ(e, errmes());
    // The refused request is recorded too, so the count equals fail_at. Sizes rise by 204800 bytes
    // a step, the third asking for 614400, so each request is for one larger block.
    ASSERT_EQ(static_cast<int64_t>(sizes.size()), r.fail_at);
    for (size_t k = 0; k < sizes.size(); ++k)
      EXPECT_EQ(sizes[k], static_cast<int64_t>(k + 1) * 204800);
    EXPECT_NE(text.find(std::string("(Are approx ") + r.shown + " of allocatable memory available"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("at the start.)"), std::string::npos) << text;
  }
}

TEST_F(WorkTest, GuardForAbsentRoutines) {
  // The status is overwritten whether it comes in blank, as a warning or empty, unlike in WQARW,
  // which leaves a warning in place. The loop variable is a copy, so the call can change it.
  for (std::string e : {errmes(), std::string("W-Warning"), std::string()}) {
    test::Capture out;
    WQNCAL("KLSME ", e);
    std::string text = out.text();
    EXPECT_EQ(e, "E-Routine should not be called");
    EXPECT_NE(text.find("Subroutine 'KLSME' should not be called in this setting."),
              std::string::npos)
        << text;
    size_t banner = text.find("%%%%");
    size_t trace = text.find("(ERROR RETURN FROM ROUTINE: WQNCAL)");
    EXPECT_NE(banner, std::string::npos);
    // Needed before the order is compared: a missing trace gives npos, the largest value, and the
    // comparison would then pass.
    EXPECT_NE(trace, std::string::npos);
    EXPECT_LT(banner, trace);
    EXPECT_NE(text.find("(E-Routine should not be called)"), std::string::npos);
  }
}

}  // namespace
}  // namespace novek
