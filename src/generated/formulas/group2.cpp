// Groups 2 and 3: the first 34 coefficient formulas (the value flows VFA,
// VOA, VDM and VOM, investment, government and private spending, income,
// and the taxes as differences of pairs of flows with their totals), sets
// 13 to 25 with subsets 13 to 33, and the allocation of the arrays over
// sets 16, 18, 19 and 23.
#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "storage/names.h"

namespace novek {

namespace fm {

// Computes value flows, spending totals and taxes, first from base arrays and then from each
// other's results. The order of the entries carries the dependencies, as each routine reads
// computed arrays that entries above it have filled: VFA goes into VOA, VOA into NETINV and part
// of VOM, VPA and VGA into INCOME, and each tax into its total. VFA, VOA and VOM are filled
// piecewise by several routines, with maps turning an element of a subset into its position in the
// array's own set. Group 11 reads IGTAX, IPTAX and MTAX again.
extern const Block kGroup2[] = {
    formula(153, S00002, "VFA"),
    formula(154, S00003, "VFA"),
    formula(156, S00004, "VOA"),
    formula(157, S00005, "VOA"),
    formula(159, S00006, "VDM"),
    formula(161, S00007, "VOM"),
    formula(162, S00008, "VOM"),
    formula(163, S00009, "VOM"),
    formula(164, S00010, "VOM"),
    formula(166, S00011, "NETINV"),
    formula(168, S00012, "GLOBINV"),
    formula(170, S00013, "VGA"),
    formula(172, S00014, "GOVEXP"),
    formula(174, S00015, "VPA"),
    formula(176, S00016, "PRIVEXP"),
    formula(178, S00017, "INCOME"),
    initial(180, S00018, "INC"),
    action(),
    formula(183, S00019, "DGTAX"),
    formula(185, S00020, "IGTAX"),
    formula(187, S00021, "TGC"),
    formula(189, S00022, "DPTAX"),
    formula(191, S00023, "IPTAX"),
    formula(193, S00024, "TPC"),
    formula(195, S00025, "DFTAX"),
    formula(197, S00026, "IFTAX"),
    formula(199, S00027, "TIU"),
    formula(201, S00028, "ETAX"),
    formula(203, S00029, "TFU"),
    formula(205, S00030, "PTAX"),
    formula(207, S00031, "TOUT"),
    formula(209, S00032, "XTAXD"),
    formula(211, S00033, "TEX"),
    formula(213, S00034, "MTAX"),
    formula(215, S00035, "TIM"),
    set_stmt(13),
    set_stmt(14),
    subset_stmt(13, 14),
    set_stmt(15),
    subset_stmt(14, 15),
    set_stmt(16, "76, 98, 199-205, 214-231, 233, 234, 256-261, 323-328"),
    subset_stmt(15, 16),
    subset_stmt(16, 16),
    set_stmt(17),
    subset_stmt(17, 17),
    subset_stmt(18, 17),
    subset_stmt(19, 17),
    set_stmt(18, "99, 102, 103"),
    subset_stmt(20, 18),
    set_stmt(19, "79"),
};
extern const size_t kGroup2Size = std::size(kGroup2);

// Continues where kGroup2 stops: the first entry is a subset of set 19, whose set_stmt is the last
// entry there. In both tables the second argument of subset_stmt is a set whose own set_stmt comes
// earlier, and the subset numbers run on from 13 to 33 without a gap.
extern const Block kGroup3[] = {
    subset_stmt(21, 19), set_stmt(20),        subset_stmt(22, 20), subset_stmt(23, 20), set_stmt(21),
    subset_stmt(24, 21), set_stmt(22),        subset_stmt(25, 22), subset_stmt(26, 22), set_stmt(23, "80"),
    subset_stmt(27, 23), subset_stmt(28, 23), subset_stmt(29, 22), subset_stmt(30, 22), subset_stmt(31, 23),
    set_stmt(24),        set_stmt(25),        subset_stmt(32, 24), subset_stmt(33, 25),
};
extern const size_t kGroup3Size = std::size(kGroup3);

}  // namespace fm

using namespace fm;
using gen::Guards;
using gen::store;

// VFA over set 6 through subset 5: the endowment flows EVFA.
void S00002(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00002", "VFA", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    // The index c counts within set 6, while the row in C00026 is m5(c). If m5(2) were 7, element
    // 2 of C00013 would land in row 7; using c itself would write the wrong row. Rows that m5 does
    // not reach are left alone.
    const Map m5 = map(5);
    const In c13(C00013);
    for (int32_t a : set(1))
      for (int32_t b : set(7))
        for (int32_t c : set(6)) C00026(m5(c), b, a) = store(c13(c, b, a));
  });
}

// VFA over set 2 through subset 6: imported plus domestic intermediate use.
void S00003(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00003", "VFA", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    // A second map for the same target, because the goods of set 2 have other rows in C00026 than
    // the endowments. Flows of 30 and 70 give a VFA of 100 in row m6(c).
    const Map m6 = map(6);
    const In c15(C00015), c14(C00014);
    for (int32_t a : set(1))
      for (int32_t b : set(7))
        for (int32_t c : set(2)) C00026(m6(c), b, a) = store(c15(c, b, a) + c14(c, b, a));
  });
}

void S00004(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00004", "VOA", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    // Two maps in a row: m5 leads from set 6 to the first index of VFA, and m7 from there to the
    // first index of VOA. S00005 reaches that same index from set 7 with m9.
    const Map m5 = map(5), m7 = map(7);
    const In c12(C00012);
    for (int32_t a : set(1))
      for (int32_t b : set(6)) C00027(m7(m5(b)), a) = store(c12(b, a));
  });
}

// The sum over set 8 takes in the whole first index of VFA, so both S00002 and S00003 must have
// run. With either part still to come, the total would lack its rows.
void S00005(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00005", "VOA", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const Map m9 = map(9);
    const In c26(C00026);
    for (int32_t a : set(1))
      for (int32_t b : set(7)) C00027(m9(b), a) = store(sum(8, [&](int32_t s) { return c26(s, b, a); }));
  });
}

// C00005, C00009 and C00018 are the same flows that S00019, S00022 and S00025 subtract to get
// their taxes. With 20, 50 and uses of 10 and 15 over set 7, VDM is 20 + 50 + 25 = 95.
void S00006(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00006", "VDM", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c5(C00005), c9(C00009), c18(C00018);
    for (int32_t a : set(1))
      for (int32_t b : set(2)) {
        const double total = sum(7, [&](int32_t s) { return c18(b, s, a); });
        C00028(b, a) = store(c5(b, a) + c9(b, a) + total);
      }
  });
}

// Writes the rows m7(m5(b)), the same ones S00004 fills in VOA, so that S00030 can subtract the
// two arrays row by row. C00016 is indexed by b directly.
void S00007(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00007", "VOM", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5), m7 = map(7);
    const In c16(C00016);
    for (int32_t a : set(1))
      for (int32_t b : set(6)) C00029(m7(m5(b)), a) = store(sum(7, [&](int32_t s) { return c16(b, s, a); }));
  });
}

void S00008(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00008", "VOM", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    // Set 3 is three steps away from the index of VOM: m1 leads to set 2, m3 on to set 7 and m9 to
    // set 9. C00028 and C00023 need just the first step, and C00024 takes b as it is.
    const Map m1 = map(1), m3 = map(3), m9 = map(9);
    const In c28(C00028), c23(C00023), c24(C00024);
    for (int32_t a : set(1))
      for (int32_t b : set(3)) {
        // Region a is the second index of C00023 and the sum runs over the third, so this adds up
        // what region a sends to each s. Exchanging them would add up what a receives.
        const double total = sum(1, [&](int32_t s) { return c23(m1(b), a, s); });
        C00029(m9(m3(m1(b))), a) = store(c28(m1(b), a) + total + c24(b, a));
      }
  });
}

// The counterpart of S00008 for set 4, reached through m2 and without a C00024 term. A VDM of 60
// with sales of 10 and 20 gives 90 here, while S00008 with a C00024 of 5 gives 95. S00006 must
// have filled VDM before either routine runs.
void S00009(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00009", "VOM", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const Map m2 = map(2), m3 = map(3), m9 = map(9);
    const In c28(C00028), c23(C00023);
    for (int32_t a : set(1))
      for (int32_t b : set(4)) {
        const double total = sum(1, [&](int32_t s) { return c23(m2(b), a, s); });
        C00029(m9(m3(m2(b))), a) = store(c28(m2(b), a) + total);
      }
  });
}

// Copies VOA into the same row of VOM, which makes the PTAX that S00030 takes as VOM - VOA zero
// for these rows. It needs the VOA rows written by S00005.
void S00010(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00010", "VOM", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const Map m4 = map(4), m9 = map(9);
    const In c27(C00027);
    for (int32_t a : set(1))
      for (int32_t b : set(5)) C00029(m9(m4(b)), a) = store(c27(m9(m4(b)), a));
  });
}

// The result is the set 5 total of VOA less C00019: with 120 and 50 it is -50 + 120 = 70. It turns
// negative when C00019 is the larger one.
void S00011(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00011", "NETINV", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const Map m4 = map(4), m9 = map(9);
    const In c27(C00027), c19(C00019);
    for (int32_t a : set(1)) {
      const double total = sum(5, [&](int32_t s) { return c27(m9(m4(s)), a); });
      C00030(a) = store(-c19(a) + total);
    }
  });
}

// C00031 is a single number and is assigned without an index, unlike the arrays around it.
void S00012(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00012", "GLOBINV", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c30(C00030);
    C00031 = store(sum(1, [&](int32_t s) { return c30(s); }));
  });
}

// C00006 and C00004 are the flows from which S00020 and S00019 subtract to get IGTAX and DGTAX, so
// VGA includes these taxes. S00015 does the same for VPA with the flows behind IPTAX and DPTAX.
void S00013(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00013", "VGA", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c6(C00006), c4(C00004);
    for (int32_t a : set(1))
      for (int32_t b : set(2)) C00032(b, a) = store(c6(b, a) + c4(b, a));
  });
}

void S00014(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00014", "GOVEXP", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c32(C00032);
    for (int32_t a : set(1)) C00033(a) = store(sum(2, [&](int32_t s) { return c32(s, a); }));
  });
}

void S00015(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00015", "VPA", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c10(C00010), c8(C00008);
    for (int32_t a : set(1))
      for (int32_t b : set(2)) C00034(b, a) = store(c10(b, a) + c8(b, a));
  });
}

void S00016(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00016", "PRIVEXP", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c34(C00034);
    for (int32_t a : set(1)) C00035(a) = store(sum(2, [&](int32_t s) { return c34(s, a); }));
  });
}

// Adds VPA and VGA good by good and does not read PRIVEXP or GOVEXP, though up to rounding the
// result is C00003 + PRIVEXP + GOVEXP. Changing how those totals are formed therefore leaves
// INCOME as it was.
void S00017(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00017", "INCOME", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c3(C00003), c34(C00034), c32(C00032);
    for (int32_t a : set(1)) {
      const double total = sum(2, [&](int32_t s) { return c34(s, a) + c32(s, a); });
      C00036(a) = store(c3(a) + total);
    }
  });
}

// Entered in the table with initial and not with formula. It copies INCOME element by element, so
// it has to come after S00017.
void S00018(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00018", "INC", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c36(C00036);
    for (int32_t a : set(1)) C00037(a) = store(c36(a));
  });
}

// A difference of two flows over set 2 x set 1: W(b, a) = X(b, a) - Y(b, a).
template <class W>
void difference21(W& w, const RealArray& x, const RealArray& y) {
  // The order of the arguments fixes the sign: x = 110 and y = 100 give 10, and exchanging them
  // gives -10. Equal flows give zero, and an x below y gives a negative tax.
  const In cx(x), cy(y);
  for (int32_t a : set(1))
    for (int32_t b : set(2)) w(b, a) = store(-cy(b, a) + cx(b, a));
}

// The total over set 2 of two taxes over set 2 x set 1.
template <class W>
void total2(W& w, const RealArray& x, const RealArray& y) {
  // Both arrays must be filled before the call, so S00021 has to follow S00019 and S00020, and
  // S00024 has to follow S00022 and S00023. Taxes of opposite sign offset each other in the total.
  const In cx(x), cy(y);
  for (int32_t a : set(1)) w(a) = store(sum(2, [&](int32_t s) { return cx(s, a) + cy(s, a); }));
}

void S00019(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00019", "DGTAX", Division::none}, F, FLAG, ERRMES, [](Guards&) { difference21(C00038, C00004, C00005); });
}

void S00020(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00020", "IGTAX", Division::none}, F, FLAG, ERRMES, [](Guards&) { difference21(C00039, C00006, C00007); });
}

void S00021(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00021", "TGC", Division::none}, F, FLAG, ERRMES, [](Guards&) { total2(C00040, C00038, C00039); });
}

void S00022(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00022", "DPTAX", Division::none}, F, FLAG, ERRMES, [](Guards&) { difference21(C00041, C00008, C00009); });
}

void S00023(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00023", "IPTAX", Division::none}, F, FLAG, ERRMES, [](Guards&) { difference21(C00042, C00010, C00011); });
}

void S00024(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00024", "TPC", Division::none}, F, FLAG, ERRMES, [](Guards&) { total2(C00043, C00041, C00042); });
}

// A difference of two flows over set 2 x set 7 x set 1.
template <class W>
void difference271(W& w, const RealArray& x, const RealArray& y) {
  // Same sign rule as difference21, with set 7 as the middle index b. C00014 and C00015, the
  // minuends of the two callers, are the flows that S00003 adds up to VFA.
  const In cx(x), cy(y);
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      for (int32_t c : set(2)) w(c, b, a) = store(-cy(c, b, a) + cx(c, b, a));
}

void S00025(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00025", "DFTAX", Division::none}, F, FLAG, ERRMES, [](Guards&) { difference271(C00044, C00014, C00018); });
}

void S00026(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00026", "IFTAX", Division::none}, F, FLAG, ERRMES, [](Guards&) { difference271(C00045, C00015, C00017); });
}

// Totals DFTAX and IFTAX together, adding the goods within one element of set 7 first, so it must
// follow S00025 and S00026.
void S00027(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00027", "TIU", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c44(C00044), c45(C00045);
    for (int32_t a : set(1))
      C00046(a) = store(sum(7, [&](int32_t s) {
        return sum(2, [&](int32_t t) { return c44(t, s, a) + c45(t, s, a); });
      }));
  });
}

// C00016 and the result are indexed by set 6 itself, but VFA needs m5(c). Since just these rows of
// VFA are read, S00002 is the one routine this formula depends on.
void S00028(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00028", "ETAX", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const Map m5 = map(5);
    const In c26(C00026), c16(C00016);
    for (int32_t a : set(1))
      for (int32_t b : set(7))
        for (int32_t c : set(6)) C00047(c, b, a) = store(-c16(c, b, a) + c26(m5(c), b, a));
  });
}

void S00029(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00029", "TFU", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c47(C00047);
    for (int32_t a : set(1))
      C00048(a) = store(sum(7, [&](int32_t s) { return sum(6, [&](int32_t t) { return c47(t, s, a); }); }));
  });
}

// Runs over the whole of set 9 without a map, so every part of VOA and VOM has to be in place:
// S00004 and S00005 for the one, S00007 to S00010 for the other. A VOM of 100 and a VOA of 95 give
// a PTAX of 5.
void S00030(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00030", "PTAX", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c29(C00029), c27(C00027);
    for (int32_t a : set(1))
      for (int32_t b : set(9)) C00049(b, a) = store(-c27(b, a) + c29(b, a));
  });
}

// The sum goes over set 7 through m9, not over set 9, so PTAX values in rows that m9 does not
// reach stay out of TOUT.
void S00031(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00031", "TOUT", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const Map m9 = map(9);
    const In c49(C00049);
    for (int32_t a : set(1)) C00050(a) = store(sum(7, [&](int32_t s) { return c49(m9(s), a); }));
  });
}

// A difference of two flows over set 2 x set 1 x set 1.
template <class W>
void difference211(W& w, const RealArray& x, const RealArray& y) {
  // The indices b and a both run over set 1 and keep their places from the sources to the target.
  // Their roles matter for the totals that follow, S00033 and S00035.
  const In cx(x), cy(y);
  for (int32_t a : set(1))
    for (int32_t b : set(1))
      for (int32_t c : set(2)) w(c, b, a) = store(-cy(c, b, a) + cx(c, b, a));
}

// C00023, the flow subtracted here, is also the one that S00008 and S00009 add into VOM, so VOM
// does not contain XTAXD.
void S00032(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00032", "XTAXD", Division::none}, F, FLAG, ERRMES, [](Guards&) { difference211(C00051, C00022, C00023); });
}

// TEX sums XTAXD over its first and third arguments.
void S00033(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  // Region a stands second in C00051, where S00035 has it third in C00053. Both positions range
  // over set 1, so copying one line for the other would run but total the tax for the wrong
  // region.
  run({"S00033", "TEX", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c51(C00051);
    for (int32_t a : set(1))
      C00052(a) = store(sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return c51(t, a, s); }); }));
  });
}

// The result is used beyond TIM: in group 11 it is the weight C00053 of several Route sums, and
// C00021 serves there as a weight of its own.
void S00034(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00034", "MTAX", Division::none}, F, FLAG, ERRMES, [](Guards&) { difference211(C00053, C00020, C00021); });
}

// TIM sums MTAX over its first and second arguments.
void S00035(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  // For a fixed region a in the third place, taxes of 4 and -1 on two goods from one s and 2 from
  // another give (4 - 1) + 2 = 5. S00034 has to come first.
  run({"S00035", "TIM", Division::none}, F, FLAG, ERRMES, [](Guards&) {
    const In c53(C00053);
    for (int32_t a : set(1))
      C00054(a) = store(sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return c53(t, s, a); }); }));
  });
}

}  // namespace novek
