// Allocation of the simulation arrays: extents, layers and the two requests
// of ALLMCO and ALLMNR.
#include <gtest/gtest.h>

#include <string>

#include "modules/simarrays.h"
#include "modules/stores.h"
#include "modules/support.h"

namespace novek {
namespace {

using test::errmes;

// Checks how large the arrays in RXINC5 come out for a given count and what is left behind when
// memory is refused. A test starts from an emptied RXINC5, calls the allocators with a blank
// status and reads sizes and extents back from the module. NSUBTO has to be set after that reset
// and before ALLMNR or ALLMNC, because MMSBT is expected to take its value.
struct SimTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    RXINC5 = {};
  }
  test::GateReset gate;
};

TEST_F(SimTest, RowArrays) {
  RXINC5.NSUBTO = 2;
  std::string e = errmes();
  ALLMNR(101, e);
  ASSERT_EQ(e, errmes());
  EXPECT_EQ(RXINC5.MMNROW, 101);
  EXPECT_EQ(RXINC5.MMSBT, 2);
  // ROWPTR is expected to be one entry longer than the 101 rows, while CUMCOL and IWW are whole
  // multiples of them: 3 x 101 = 303 and 9 x 101 = 909.
  EXPECT_EQ(RXINC5.ROWPTR.extent(), 102);
  EXPECT_EQ(RXINC5.CUMCOL.extent(), 303);
  EXPECT_EQ(RXINC5.IWW.extent(), 909);
  EXPECT_EQ(RXINC5.ITRFDR.extent(), 101);
  EXPECT_EQ(RXINC5.DKEEP1, 1017);
  EXPECT_EQ(RXINC5.IKEEP1.extent(), 1017);
}

TEST_F(SimTest, SolutionAndColumnArrays) {
  std::string e = errmes();
  ALLBNC(1, e);
  ASSERT_EQ(e, errmes());
  EXPECT_EQ(RXINC5.MSTSOL.extent(), 3);
  EXPECT_EQ(RXINC5.LSTSOL.extent(), 1);
  EXPECT_EQ(RXINC5.LEVRES.extent(), 3);
  EXPECT_EQ(RXINC5.SUBSET.extent(), 1);
  RXINC5.NSUBTO = 3;
  ALLMNC(10, e);
  EXPECT_EQ(RXINC5.COLPTR.extent(), 11);
  EXPECT_EQ(RXINC5.SHENV.extent(), 40);
  EXPECT_EQ(RXINC5.ENV.extent(), 10);
  EXPECT_EQ(RXINC5.MMSBT, 3);
  ALLMLI(7, e);
  ALLSH(1, e);
  ALLRUX(1, e);
  ALLIUX(2, e);
  ALLSRW(5, e);
  ALLLVA(4, e);
  // The status has been handed from call to call since ALLMNC and is compared once, here.
  EXPECT_EQ(e, errmes());
  EXPECT_EQ(RXINC5.SBLIST.extent(), 7);
  EXPECT_EQ(RXINC5.SHOCK.extent(), 1);
  EXPECT_EQ(RXINC5.IUX.extent(), 2);
  EXPECT_EQ(RXINC5.SIMRW.extent(), 5);
  EXPECT_EQ(RXINC5.PSTLEV.extent(), 4);
}

TEST_F(SimTest, PerRowBuffersInTwoRequests) {
  std::string e = errmes();
  ALLMCO(40, e);
  ASSERT_EQ(e, errmes());
  EXPECT_EQ(RXINC5.MCO, 40);
  EXPECT_EQ(RXINC5.MMCOMP, 40);
  for (auto* s : {&RXINC5.ICN, &RXINC5.ADR, &RXINC5.LRW, &RXINC5.CMPWK1, &RXINC5.CMPWK2})
    EXPECT_EQ(s->extent(), 40);
  EXPECT_EQ(RXINC5.ENT.extent(), 40);
  // A failed first request leaves the second group unrequested.
  for (auto call : {ALLMCO, ALLMNR}) {
    SetUp();
    set_alloc_policy(fail_at_request(1));
    e = errmes();
    test::Capture out;
    call(12, e);
    out.text();
    EXPECT_EQ(e, "E-Insufficient memory");
    // A count of 1 shows that the routine returned at the refusal. CMPWK1 is looked at for the
    // ALLMCO pass and IKEEP1 for the ALLMNR pass.
    EXPECT_EQ(alloc_request_count(), 1);
    EXPECT_FALSE(RXINC5.CMPWK1.allocated());
    EXPECT_FALSE(RXINC5.IKEEP1.allocated());
  }
  // A second call in a run is refused.
  SetUp();
  e = errmes();
  ALLSRW(3, e);
  test::Capture out;
  ALLSRW(3, e);
  std::string text = out.text();
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_NE(text.find("(ERROR RETURN FROM ROUTINE: ALLSRW)"), std::string::npos);
}

}  // namespace
}  // namespace novek
