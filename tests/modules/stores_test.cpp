// The action letters of the table and store allocators, and the growth of the
// value stores keeping their contents.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modules/stores.h"
#include "modules/support.h"

namespace novek {
namespace {

using test::errmes;

// Checks the allocators of the stores in WQCM and the RXINC modules, and KMINCP, which enlarges
// four of them without losing their contents. Two tables of callables, store_cases and grow_cases,
// let one test body run over stores of different element types by reading the module data at the
// time of the call. The table-driven tests call SetUp again for each combination, since a store
// left allocated would make the next "p" fail. The gate member drops any allocation policy
// afterwards.
struct StoresTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    WQCM = {};
    RXINC3 = {};
    RXINC4 = {};
    RXINC5 = {};
    RXINC6 = {};
    RXINC7 = {};
    RXINC8 = {};
  }
  test::GateReset gate;
};

// One routine of the family with an action letter, seen through its store.
struct StoreCase {
  const char* routine;
  void (*call)(std::string_view, int32_t, std::string&);
  // These are callables rather than values because SetUp and the routine under test change the
  // store after the table is built.
  std::function<bool()> allocated;
  std::function<int64_t()> extent;
  std::function<int32_t()> capacity;
  // The action letters the routine takes, one character each; a letter not found here must give
  // the "E-Unexpected ACTION" status.
  const char* accepted;
};

// Four of the eight routines also take "?", which keeps a store that is already large enough.
// ALLST counts as allocated only when both of its arrays are.
std::vector<StoreCase> store_cases() {
  return {
      {"ALLEL", ALLEL, [] { return RXINC3.STEL.allocated(); }, [] { return RXINC3.STEL.extent(); },
       [] { return RXINC3.MMEL; }, "dp"},
      {"ALLRCM", ALLRCM, [] { return RXINC4.RCMEM.allocated(); },
       [] { return RXINC4.RCMEM.extent(); }, [] { return RXINC4.DRCMEM; }, "d?p"},
      {"ALLICM", ALLICM, [] { return RXINC4.ICMEM.allocated(); },
       [] { return RXINC4.ICMEM.extent(); }, [] { return RXINC4.DICMEM; }, "d?p"},
      {"ALLUCM", ALLUCM, [] { return RXINC7.UCMEM.allocated(); },
       [] { return RXINC7.UCMEM.extent(); }, [] { return RXINC7.DUCMEM; }, "d?p"},
      {"ALLSSM", ALLSSM, [] { return RXINC6.SSMP.allocated(); },
       [] { return RXINC6.SSMP.extent(); }, [] { return RXINC6.DSSMP; }, "dp"},
      {"ALLCOW", ALLCOW, [] { return RXINC8.RCOW.allocated(); },
       [] { return RXINC8.RCOW.extent(); }, [] { return RXINC8.DRCOW; }, "dp"},
      {"ALLST", ALLST, [] { return RXINC5.SSZ.allocated() && RXINC5.STNM.allocated(); },
       [] { return RXINC5.SSZ.extent(); }, [] { return RXINC5.MMNST; }, "dp"},
      {"ALLSS", ALLSS, [] { return RXINC5.SSIOS.allocated(); },
       [] { return RXINC5.SSIOS.extent(); }, [] { return RXINC5.MMNSS; }, "dp"},
  };
}

// Every action letter on every store: from unallocated and from an
// allocation of 8 entries, the outcome of a request of N entries.
TEST_F(StoresTest, ActionLettersOnEveryStore) {
  struct Row {
    const char* action;
    bool start_allocated;
    int32_t n;
  };
  // The sizes lie around the starting capacity of 8: "?" with 5 and 8 must keep the store, with 9
  // must replace it. "P" checks that case matters, and "p " and "d  " that trailing blanks do not;
  // "p " also asks for zero entries, which must still leave the store allocated.
  const Row rows[] = {{"p", false, 5}, {"p", true, 5},  {"d", true, 5},  {"d", false, 5},
                      {"?", false, 3}, {"?", true, 5},  {"?", true, 8},  {"?", true, 9},
                      {"e", true, 5},  {"x", true, 5},  {"P", true, 5},  {"p ", false, 0},
                      {"d  ", true, 12}};
  for (const StoreCase& c : store_cases()) {
    for (const Row& r : rows) {
      SetUp();
      SCOPED_TRACE(std::string(c.routine) + " action '" + r.action + "' n=" +
                   std::to_string(r.n) + (r.start_allocated ? " from 8" : " from none"));
      std::string e = errmes();
      if (r.start_allocated) {
        c.call("p", 8, e);
        ASSERT_EQ(e, errmes());
      }
      std::string a(r.action);
      // The expected outcome follows from the first character alone, while the routine gets the
      // whole text with its blanks.
      char letter = a[0];
      bool known = std::string(c.accepted).find(letter) != std::string::npos;
      test::Capture out;
      c.call(a, r.n, e);
      std::string text = out.text();
      if (!known) {
        EXPECT_EQ(e.substr(0, 19), "E-Unexpected ACTION");
        EXPECT_NE(text.find(c.routine), std::string::npos);
        // An unknown letter must be rejected before anything is changed: the store stays as it
        // was, and a capacity of 8 stays 8 rather than becoming N.
        EXPECT_EQ(c.allocated(), r.start_allocated);
        if (r.start_allocated) {
          EXPECT_EQ(c.capacity(), 8);
        }
        continue;
      }
      if (letter == 'p' && r.start_allocated) {
        // A second "p" is refused; the store keeps its storage.
        EXPECT_EQ(e.substr(0, 21), "E-Insufficient memory");
        EXPECT_TRUE(c.allocated());
        EXPECT_EQ(c.extent(), 8);
        // The capacity is expected to be the refused N although the storage is not replaced: after
        // "p" with 5 on a store of 8, the extent is 8 and the capacity 5. After an error the two
        // must not be taken as equal.
        EXPECT_EQ(c.capacity(), r.n);
        continue;
      }
      if (letter == 'd' && !r.start_allocated) {
        EXPECT_EQ(e.substr(0, 20), "E-Deallocation error");
        continue;
      }
      EXPECT_EQ(e, errmes());
      EXPECT_TRUE(c.allocated());
      if (letter == '?' && r.start_allocated && r.n <= 8) {
        // The capacity is not lowered to N here: a request for 5 on a store of 8 leaves both
        // numbers at 8.
        EXPECT_EQ(c.extent(), 8);
        EXPECT_EQ(c.capacity(), 8);
      } else {
        EXPECT_EQ(c.extent(), r.n);
        EXPECT_EQ(c.capacity(), r.n);
      }
    }
  }
}

TEST_F(StoresTest, QuestionKeepsContentsWhenLargeEnough) {
  std::string e = errmes();
  ALLRCM("p", 800, e);
  for (int i = 1; i <= 800; ++i) RXINC4.RCMEM(i) = static_cast<float>(i);
  // 500 is below the 800 held, so even the entries beyond 500 must survive; entry 800 is the one
  // that shows it.
  ALLRCM("?", 500, e);
  EXPECT_EQ(RXINC4.DRCMEM, 800);
  EXPECT_EQ(RXINC4.RCMEM(800), 800.0f);
  // One entry more than the store holds makes "?" replace it with exactly 801 entries, without the
  // extra half that KMINCP adds. The old contents are not checked after this.
  ALLRCM("?", 801, e);
  EXPECT_EQ(e, errmes());
  EXPECT_EQ(RXINC4.DRCMEM, 801);
  EXPECT_EQ(RXINC4.RCMEM.extent(), 801);
}

TEST_F(StoresTest, FailedRequestLeavesTheRequestedCapacity) {
  std::string e = errmes();
  set_alloc_policy(fail_at_request(1));
  test::Capture out;
  ALLICM("p", 77, e);
  std::string text = out.text();
  EXPECT_EQ(e.substr(0, 21), "E-Insufficient memory");
  // The capacity is recorded even though the request was refused, so DICMEM cannot tell whether
  // the store exists; only allocated() can.
  EXPECT_EQ(RXINC4.DICMEM, 77);
  EXPECT_FALSE(RXINC4.ICMEM.allocated());
  EXPECT_NE(text.find("ALLICM"), std::string::npos);
}

TEST_F(StoresTest, SubsetTableMarksUnsetEntries) {
  std::string e = errmes();
  ALLSS("p", 4, e);
  ASSERT_EQ(e, errmes());
  // SSMPST is one entry longer than SSIOS, 5 against 4 here and 7 against 6 below. The loop stops
  // at 4, so the extra entry's value is not checked.
  EXPECT_EQ(RXINC5.SSMPST.extent(), 5);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(RXINC5.SSIOS(i), kSubsetUnset);
    EXPECT_EQ(RXINC5.SSMPST(i), kSubsetUnset);
  }
  RXINC5.SSIOS(2) = 7;
  // "d" builds the table afresh, so the 7 just stored must be gone and entry 2 marked unset again,
  // even though the table grew.
  ALLSS("d", 6, e);
  EXPECT_EQ(RXINC5.SSMPST.extent(), 7);
  EXPECT_EQ(RXINC5.SSIOS(2), kSubsetUnset);
}

TEST_F(StoresTest, TablesWithoutActionLetter) {
  std::string e = errmes();
  ALLFL(2, e);
  ALLWR(3, e);
  ALLTR(4, e);
  ALLIG(5, e);
  ALLRIG(6, e);
  ASSERT_EQ(e, errmes());
  // Nine entries for each unit of the count: 9 x 2 = 18. The string sizes below are read before
  // any text is stored, so the elements must have their full length from the allocation on.
  EXPECT_EQ(RXINC5.AFN.extent(), 18);
  EXPECT_EQ(RXINC5.AFS.extent(), 18);
  EXPECT_EQ(RXINC5.FLANAM(1).size(), 40u);
  EXPECT_EQ(RXINC5.FLLNAM(2).size(), 20u);
  EXPECT_EQ(RXINC5.AFN(1).size(), 128u);
  EXPECT_EQ(RXINC5.MMNFL, 2);
  EXPECT_EQ(RXINC5.TRFLN2.extent(), 4);
  EXPECT_EQ(RXINC5.IGTP(5).size(), 2u);
  EXPECT_EQ(RXINC5.DCSRIG, 6);
  // A second allocation of a table sized once is refused.
  test::Capture out;
  ALLWR(3, e);
  out.text();
  EXPECT_EQ(e.substr(0, 21), "E-Insufficient memory");
}

TEST_F(StoresTest, CommandFileStore) {
  std::string e = errmes();
  // This allocation gives the following "d" something to free. The first number sizes CMEN and the
  // second CMCH, and they are independent.
  WQALCM("p", 1, 1, e);
  WQALCM("d", 12, 950, e);
  ASSERT_EQ(e, errmes());
  EXPECT_EQ(WQCM.MMCM, 12);
  EXPECT_EQ(WQCM.MMCMCH, 950);
  EXPECT_EQ(WQCM.CMCH.extent(), 950);
  EXPECT_EQ(WQCM.CMEN.extent(), 12);
  test::Capture out;
  WQALCM("?", 3, 3, e);
  out.text();
  EXPECT_EQ(e.substr(0, 19), "E-Unexpected ACTION");
}

// ----------------------------------------------------------------- KMINCP

struct Grow {
  // Passed to KMINCP as the name of the store to enlarge; it has to match exactly, as GrowthErrors
  // shows with "mmel".
  const char* name;
  std::function<void(int32_t)> allocate;  // "p" at a capacity, with contents 1, 2, ...
  std::function<int32_t()> capacity;
  std::function<int64_t()> extent;
  std::function<bool(int32_t)> holds;  // entries 1..n still hold 1, 2, ...
};

// Each entry is filled from its own index, so a lost, shifted or repeated entry makes holds return
// false.
std::vector<Grow> grow_cases() {
  return {
      {"MMEL",
       [](int32_t n) {
         std::string e = errmes();
         ALLEL("p", n, e);
         // STEL holds text, so the index is written as a 12 character string, and holds builds the
         // same string to compare with.
         for (int i = 1; i <= n; ++i) RXINC3.STEL(i) = fixed(std::to_string(i), 12);
       },
       [] { return RXINC3.MMEL; }, [] { return RXINC3.STEL.extent(); },
       [](int32_t n) {
         for (int i = 1; i <= n; ++i)
           if (RXINC3.STEL(i) != fixed(std::to_string(i), 12)) return false;
         return true;
       }},
      {"DRCMEM",
       [](int32_t n) {
         std::string e = errmes();
         ALLRCM("p", n, e);
         for (int i = 1; i <= n; ++i) RXINC4.RCMEM(i) = static_cast<float>(i);
       },
       [] { return RXINC4.DRCMEM; }, [] { return RXINC4.RCMEM.extent(); },
       [](int32_t n) {
         for (int i = 1; i <= n; ++i)
           if (RXINC4.RCMEM(i) != static_cast<float>(i)) return false;
         return true;
       }},
      {"DICMEM",
       [](int32_t n) {
         std::string e = errmes();
         ALLICM("p", n, e);
         for (int i = 1; i <= n; ++i) RXINC4.ICMEM(i) = i;
       },
       [] { return RXINC4.DICMEM; }, [] { return RXINC4.ICMEM.extent(); },
       [](int32_t n) {
         for (int i = 1; i <= n; ++i)
           if (RXINC4.ICMEM(i) != i) return false;
         return true;
       }},
      {"DSSMP",
       [](int32_t n) {
         std::string e = errmes();
         ALLSSM("p", n, e);
         for (int i = 1; i <= n; ++i) RXINC6.SSMP(i) = i;
       },
       [] { return RXINC6.DSSMP; }, [] { return RXINC6.SSMP.extent(); },
       [](int32_t n) {
         for (int i = 1; i <= n; ++i)
           if (RXINC6.SSMP(i) != i) return false;
         return true;
       }},
  };
}

TEST_F(StoresTest, GrowthKeepsContentsAndGrowsByHalf) {
  struct Row {
    int32_t old_capacity, need, grown;
  };
  // The new capacity is the larger of the need and one and a half times the old one, fraction
  // dropped. From 100, a need of 101 gives 150, but a need of 400 gives 400. From 3, half more is
  // 4.5, cut to 4. From 0 and 1, half more adds nothing, so the need decides: 7 and 2. A need
  // equal to the capacity changes nothing.
  const Row rows[] = {{100, 101, 150}, {100, 400, 400}, {0, 7, 7},
                      {1, 2, 2},       {3, 4, 4},       {100, 100, 100}};
  for (const Grow& g : grow_cases()) {
    for (const Row& r : rows) {
      SetUp();
      SCOPED_TRACE(std::string(g.name) + " " + std::to_string(r.old_capacity) + " -> need " +
                   std::to_string(r.need));
      g.allocate(r.old_capacity);
      std::string e = errmes();
      // The second argument must be the capacity the module holds at this moment; KMINCP compares
      // the two when it has to grow.
      KMINCP(r.need, g.capacity(), g.name, e);
      EXPECT_EQ(e, errmes());
      EXPECT_EQ(g.capacity(), r.grown);
      EXPECT_EQ(g.extent(), r.grown);
      EXPECT_TRUE(g.holds(r.old_capacity));
    }
  }
}

TEST_F(StoresTest, GrowthErrors) {
  std::string e = errmes();
  // Enough room: nothing happens and the name is not even looked at.
  KMINCP(5, 5, "NOSUCH", e);
  EXPECT_EQ(e, errmes());
  {
    test::Capture out;
    KMINCP(6, 5, "mmel", e);
    out.text();
    EXPECT_EQ(trim_right(e), "E-Unexpected DNAME 'mmel'");
  }
  e = errmes();
  ALLSSM("p", 10, e);
  {
    test::Capture out;
    // The caller claims 9 while the store holds 10. The mismatch must be refused before any
    // growth, leaving DSSMP at 10.
    KMINCP(20, 9, "DSSMP", e);
    out.text();
    EXPECT_EQ(trim_right(e), "E-curval/DSSMP problem");
    EXPECT_EQ(RXINC6.DSSMP, 10);
  }
}

TEST_F(StoresTest, GrowthFailures) {
  for (const Grow& g : grow_cases()) {
    SetUp();
    SCOPED_TRACE(g.name);
    // This allocation is made before the policy is installed and does not count towards its
    // request numbers, so request 1 below is the first one made by KMINCP.
    g.allocate(10);
    // The temporary cannot be had: the store is unchanged.
    set_alloc_policy(fail_at_request(1));
    std::string e = errmes();
    {
      test::Capture out;
      KMINCP(11, 10, g.name, e);
      std::string text = out.text();
      EXPECT_NE(text.find("KMINCP"), std::string::npos);
    }
    EXPECT_EQ(e.substr(0, 21), "E-Insufficient memory");
    EXPECT_EQ(g.capacity(), 10);
    EXPECT_TRUE(g.holds(10));
    // The store cannot be allocated again: the error comes back with the
    // trace of KMINCP.
    set_alloc_policy(fail_at_request(2));
    e = errmes();
    {
      test::Capture out;
      // The store left intact by the first failure is used again. Request 1, the temporary, is now
      // granted and request 2, the enlarged store, is refused. Contents and capacity are not
      // checked after this.
      KMINCP(11, 10, g.name, e);
      out.text();
    }
    EXPECT_EQ(e.substr(0, 21), "E-Insufficient memory");
  }
}

}  // namespace
}  // namespace novek
