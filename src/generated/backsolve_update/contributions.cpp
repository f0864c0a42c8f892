// Group M00036: the contribution variables "CNT..." of the technology
// shifters, the taxes by element and by region, and the two regional
// totals, each from its equation "CONT_EV_...".
//
// Sets: 1 regions, 2 traded commodities, 3 margin commodities, 6
// endowments, 7 sectors, 9 all commodities. Maps: 1 (set 3 into set 2),
// 3 (set 2 into set 7), 5 (set 6 into the endowments of VFA), 9 (set 7 into
// set 9). E below is the region's scale EVSCALFACT(r) x 0.01.
#include "generated/backsolve_update/drivers.h"
#include "generated/backsolve_update/frame.h"

namespace novek::bs {

namespace {

// pm at element x of set 2, carried into set 9 through maps 3 and 9.
inline int32_t m93(int32_t x) { return map(9)(map(3)(x)); }

// "CNTtech_amsirs": VIMS x ams, scaled by the source region b.
void S01588() {
  // The second subscript b picks the scale, so elements that differ only in the last region a
  // share one C00185. The product is formed left to right in double and rounded once on storing;
  // regrouping the factors can change the last digits.
  const In c185(C00185), c20(C00020), v92(V00092);
  RealArray& t = V00252;
  for (int32_t a : set(1))
    for (int32_t b : set(1))
      for (int32_t c : set(2)) t(c, b, a) = single(c185(b) * k01 * c20(c, b, a) * v92(c, b, a));
}

// "CNTtech_afijr": (VDFA + VIFA) x (afENER, afNELY, afNCOL, afcom, afsec,
// afreg); the first four terms are a partial sum.
void S01589() {
  const In c185(C00185), c14(C00014), c15(C00015), v68(V00068), v69(V00069), v70(V00070),
      v99(V00099), v100(V00100), v101(V00101);
  RealArray& t = V00248;
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      for (int32_t c : set(2)) {
        // S and E are kept in double, so sharing them between the terms adds no rounding of its
        // own.
        const double S = c14(c, b, a) + c15(c, b, a);
        const double E = c185(a) * k01;
        // T is a float on purpose of the arithmetic: the first four terms are rounded before the
        // last two are added. Suppose they total 16777217 and the last two add 1. T holds
        // 16777216, the sum 16777217 is stored as 16777216, whereas one unbroken expression would
        // store 16777218. Folding the two statements together therefore changes results.
        const float T = single(c185(a) * k01 * S * v68(b, a) + S * E * v69(b, a) + S * E * v70(b, a) +
                               S * E * v99(c));
        t(c, b, a) = single(T + S * E * v100(b) + S * E * v101(a));
      }
}

// "CNTtech_afmfdsd": VTMFSD x the four margin technology shifters.
void S01590() {
  const In c185(C00185), c113(C00113), v129(V00129), v128(V00128), v130(V00130), v131(V00131);
  // C00113 takes the margin d by its place in set 3, but V00128 is subscripted by set 2, so only
  // that one read goes through the map.
  const fm::Map m1 = map(1);
  RealArray& t = V00250;
  // Each shifter depends on a single subscript: V00129 on the commodity c, V00128 on the margin d,
  // V00130 on b and V00131 on a. The scale follows a, the last region.
  for (int32_t a : set(1))
    for (int32_t b : set(1))
      for (int32_t c : set(2))
        for (int32_t d : set(3))
          t(d, c, b, a) = single(c113(d, c, b, a) * (c185(a) * k01) * v129(c) +
                                 c185(a) * k01 * c113(d, c, b, a) * v128(m1(d)) +
                                 c185(a) * k01 * c113(d, c, b, a) * v130(b) +
                                 c185(a) * k01 * c113(d, c, b, a) * v131(a));
}

// "CNTtech_afeijr": the labour and capital-energy parts of VFA and VFA
// itself times the endowment shifters.
void S01591() {
  const In c185(C00185), c66(C00066), c65(C00065), c26(C00026), v67(V00067), v66(V00066),
      v106(V00106), v107(V00107), v108(V00108);
  // C00026 has its own endowment subscript, reached through map 5, while V00106 is read with the
  // set 6 element c itself. Using c for both would pair a shifter with another endowment's value
  // wherever the map is not the identity.
  const fm::Map m5 = map(5);
  RealArray& t = V00244;
  // The first two terms do not depend on c: every endowment of a sector and region receives the
  // same V00067 and V00066 parts. Adding the target up over set 6 would count those parts once per
  // endowment.
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      for (int32_t c : set(6))
        t(c, b, a) = single(v67(b, a) * (c185(a) * k01 * c66(b, a)) + c185(a) * k01 * c65(b, a) * v66(b, a) +
                            c185(a) * k01 * c26(m5(c), b, a) * v106(c) +
                            c26(m5(c), b, a) * (c185(a) * k01) * v107(b) +
                            c185(a) * k01 * c26(m5(c), b, a) * v108(a));
}

// "CNTtech_aoir": VOA x (aoreg, aosec).
void S01592() {
  const In c185(C00185), c27(C00027), v94(V00094), v93(V00093);
  // C00027 is subscripted by set 9, so sector b is mapped for it; V00093 and the target keep b.
  const fm::Map m9 = map(9);
  RealArray& t = V00242;
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      t(b, a) = single(v94(a) * (c185(a) * k01 * c27(m9(b), a)) + c185(a) * k01 * c27(m9(b), a) * v93(b));
}

// "CNTtech_avajr": VVA x (avasec, avareg).
void S01593() {
  const In c185(C00185), c186(C00186), v96(V00096), v97(V00097);
  RealArray& t = V00246;
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      t(b, a) = single(c185(a) * k01 * c186(b, a) * v96(b) + c185(a) * k01 * c186(b, a) * v97(a));
}

// "CNTtotr": nine terms, each sum in its own accumulator.
void S01594() {
  const In c185(C00185), v5(V00005), c299(C00299), c24(C00024), c22(C00022), v121(V00121),
      c300(C00300), v122(V00122), c187(C00187), v135(V00135), c301(C00301);
  const fm::Map m1 = map(1);
  RealArray& t = V00236;
  for (int32_t a : set(1)) {
    // E multiplies the coefficients 22, 24 and 187 below. C00299, C00300 and C00301 are used as
    // they stand, without E, so their values must already be on the scale wanted in the result.
    const double E = c185(a) * k01;
    // m93 applies map 3 first and map 9 second: if map 3 takes 4 to 6 and map 9 takes 6 to 11,
    // m93(4) reads element 11 of V00005.
    const float s1 = sum(2, [&](int32_t b) { return v5(m93(b), a) * c299(b, a); });
    // A margin needs one more step than a traded commodity: map 1 into set 2, and then m93 into
    // set 9.
    const float s2 = sum(3, [&](int32_t c) { return E * c24(c, a) * v5(m93(m1(c)), a); });
    // The inner sum gives a subtotal for each region d, and the outer sum adds those subtotals.
    // Since accumulators are single precision, exchanging the two sums can alter the last digits.
    const float s3 = sum(1, [&](int32_t d) {
      return sum(2, [&](int32_t b) { return E * c22(b, d, a) * v5(m93(b), d); });
    });
    const float s4 = sum(2, [&](int32_t b) { return v121(b, a) * c300(b, a); });
    const float s5 = sum(1, [&](int32_t d) {
      return sum(2, [&](int32_t b) { return E * c22(b, d, a) * v121(b, d); });
    });
    // Here region a is the second subscript, and in s7 it is the last. For d equal to a both sums
    // contain the same product, which enters once with minus and once with plus, so a region's
    // flow to itself cancels apart from rounding.
    const float s6 = sum(1, [&](int32_t d) {
      return sum(2, [&](int32_t b) { return E * c22(b, a, d) * v122(b, a, d); });
    });
    const float s7 = sum(1, [&](int32_t d) {
      return sum(2, [&](int32_t b) { return E * c22(b, d, a) * v122(b, d, a); });
    });
    const float s8 = sum(3, [&](int32_t c) { return E * c187(c, a) * v135(c); });
    // The cast of s1 makes the whole chain double. In single precision, 16777216 + 1 - 1 would
    // give 16777215, because the first addition is rounded back to 16777216; in double it gives
    // 16777216. V00192 has no subscript: one value serves all regions.
    t(a) = single(-static_cast<double>(s1) + s2 - s3 - s4 + s5 - s6 + s7 - s8 -
                  c301(a) * static_cast<double>(V00192));
  }
}

// "CNTalleffr": nineteen terms, each sum in its own accumulator.
void S01595() {
  const In c185(C00185), c38(C00038), v4(V00004), v5(V00005), c319(C00319), c25(C00025), c42(C00042),
      c39(C00039), c320(C00320), v8(V00008), c41(C00041), v10(V00010), c49(C00049), v14(V00014),
      c47(C00047), v16(V00016), c44(C00044), v18(V00018), c51(C00051), v25(V00025), c53(C00053),
      v30(V00030), c321(C00321), v71(V00071), v72(V00072), v75(V00075), v76(V00076), v77(V00077),
      v82(V00082), c45(C00045), v87(V00087), v103(V00103), c93(C00093), v104(V00104);
  RealArray& t = V00234;
  for (int32_t a : set(1)) {
    const double E = c185(a) * k01;
    const float s1 = sum(2, [&](int32_t b) { return E * c38(b, a) * v4(b, a); });
    const float s2 = sum(2, [&](int32_t b) { return v5(m93(b), a) * c319(b, a); });
    // Two coefficients share V00008: the parts from C00042 and C00039 carry E and C00025, while
    // C00320 is added without either.
    const float s3 = sum(2, [&](int32_t b) {
      return (c25(b) * (E * c42(b, a)) + (E * c39(b, a) * c25(b) + c320(b, a))) * v8(b, a);
    });
    const float s4 = sum(2, [&](int32_t b) { return E * c41(b, a) * v10(b, a); });
    // This sum runs over set 9, so b is used directly and no map is needed.
    const float s5 = sum(9, [&](int32_t b) { return E * c49(b, a) * v14(b, a); });
    const float s6 = sum(7, [&](int32_t c) {
      return sum(6, [&](int32_t b) { return E * c47(b, c, a) * v16(b, c, a); });
    });
    const float s7 = sum(7, [&](int32_t c) {
      return sum(2, [&](int32_t b) { return E * c44(b, c, a) * v18(b, c, a); });
    });
    // Region a is the second subscript here and the last one in s9, both times with V00025 at the
    // matching place. The coefficients differ, 51 against 53, so the terms for d equal to a do not
    // cancel.
    const float s8 = sum(1, [&](int32_t d) {
      return sum(2, [&](int32_t b) { return E * c51(b, a, d) * v25(b, a, d); });
    });
    const float s9 = sum(1, [&](int32_t d) {
      return sum(2, [&](int32_t b) { return E * c53(b, d, a) * v25(b, d, a); });
    });
    // A single product, not a sum: it stays in double until the final rounding, unlike the float
    // accumulators around it.
    const double s10 = v30(a) * c321(a);
    const float s11 = sum(2, [&](int32_t b) { return E * c39(b, a) * c25(b) * v71(b, a); });
    const float s12 = sum(2, [&](int32_t b) { return E * c39(b, a) * v72(b, a); });
    const float s13 = sum(2, [&](int32_t b) { return E * c39(b, a) * c25(b) * v75(b, a); });
    const float s14 = sum(2, [&](int32_t b) { return E * c42(b, a) * c25(b) * v76(b, a); });
    const float s15 = sum(2, [&](int32_t b) { return E * c42(b, a) * v77(b, a); });
    const float s16 = sum(2, [&](int32_t b) { return E * c42(b, a) * c25(b) * v82(b, a); });
    const float s17 = sum(7, [&](int32_t c) {
      return sum(2, [&](int32_t b) { return E * c45(b, c, a) * v87(b, c, a); });
    });
    // s18 and s19 use the same weight written in two ways, and enter with opposite signs. With E x
    // C00045 = 2, C00025 = 0.5 and C00093 = 0.2 the weight is 0.8 in both; V00103 = 3 and V00104 =
    // 1 then contribute 2.4 - 0.8 = 1.6. The two forms may round differently, so neither should
    // replace the other.
    const float s18 = sum(7, [&](int32_t c) {
      return sum(2, [&](int32_t b) {
        return v103(b, c, a) * (E * c45(b, c, a) * c25(b) * (1.0 - c93(b, c, a)));
      });
    });
    const float s19 = sum(7, [&](int32_t c) {
      return sum(2, [&](int32_t b) {
        return v104(b, c, a) * (E * c45(b, c, a) * (c25(b) - c93(b, c, a) * c25(b)));
      });
    });
    t(a) = single(static_cast<double>(s1) - s2 - s3 + s4 + s5 + s6 + s7 + s8 + s9 - s10 + s11 + s12 - s13 +
                  s14 + s15 - s16 + s17 + s18 - s19);
  }
}

// "CNTqimisr": MTAX x (qxs - pop of the importer a).
void S01596() {
  const In c53(C00053), c185(C00185), v25(V00025), v30(V00030);
  RealArray& t = V00233;
  // The difference is taken before scaling, so an element is zero when both changes are equal.
  // With C00053 = 200, a scale of 1, V00025 = 3 and V00030 = 1 the result is 200 x 0.01 x 2 = 4.
  for (int32_t a : set(1))
    for (int32_t b : set(1))
      for (int32_t c : set(2)) t(c, b, a) = single(c53(c, b, a) * k01 * c185(a) * (v25(c, b, a) - v30(a)));
}

// "CNTqimr": the same summed over sources and commodities.
void S01597() {
  const In c53(C00053), c185(C00185), v25(V00025), v30(V00030);
  RealArray& t = V00232;
  // The terms are computed again from the coefficients and V00233 is not read, so this total does
  // not rely on S01596 having run. No call of single is needed, since the sum is already
  // accumulated in single precision.
  for (int32_t a : set(1))
    t(a) = sum(1, [&](int32_t b) {
      return sum(2, [&](int32_t c) { return c53(c, b, a) * k01 * c185(a) * (v25(c, b, a) - v30(a)); });
    });
}

// "CNTqxsirs": XTAXD x (qxs - pop), both of the exporter b.
void S01598() {
  const In c51(C00051), c185(C00185), v25(V00025), v30(V00030);
  RealArray& t = V00231;
  // The target has the same subscript order as in S01596, but scale and V00030 follow b, not a.
  for (int32_t a : set(1))
    for (int32_t b : set(1))
      for (int32_t c : set(2)) t(c, b, a) = single(c51(c, b, a) * k01 * c185(b) * (v25(c, b, a) - v30(b)));
}

// "CNTqxsr": the exports of region a to all partners b.
void S01599() {
  const In c51(C00051), c185(C00185), v25(V00025), v30(V00030);
  RealArray& t = V00230;
  // The region of the result moves to the second subscript and the partner b to the last, so this
  // adds elements (c, a, b) of the array that S01598 fills.
  for (int32_t a : set(1))
    t(a) = sum(1, [&](int32_t b) {
      return sum(2, [&](int32_t c) { return c51(c, a, b) * k01 * c185(a) * (v25(c, a, b) - v30(a)); });
    });
}

// "CNTqgdir" and "CNTqgdr": DGTAX x (qgd - pop).
void S01600() {
  const In c38(C00038), c185(C00185), v4(V00004), v30(V00030);
  RealArray& t = V00229;
  for (int32_t a : set(1))
    for (int32_t b : set(2)) t(b, a) = single(c38(b, a) * k01 * c185(a) * (v4(b, a) - v30(a)));
}

// The regional total of the terms of S01600, formed afresh from the same inputs instead of from
// V00229.
void S01601() {
  const In c38(C00038), c185(C00185), v4(V00004), v30(V00030);
  RealArray& t = V00228;
  for (int32_t a : set(1))
    t(a) = sum(2, [&](int32_t b) { return c38(b, a) * k01 * c185(a) * (v4(b, a) - v30(a)); });
}

// "CNTqgmir" and "CNTqgmr": the import tax on government purchases, with
// G = IGTAX x 0.01 x EVSCALFACT.
void S01602() {
  const In c39(C00039), c185(C00185), c25(C00025), v30(V00030), v8(V00008), v71(V00071), v72(V00072),
      v75(V00075);
  RealArray& t = V00227;
  for (int32_t a : set(1))
    for (int32_t b : set(2)) {
      const double G = c39(b, a) * k01 * c185(a);
      // V00030 and V00072 take the full G, the other three G x C00025. With G = 2, C00025 = 0.5,
      // V00030 = 1, V00008 = 3, V00071 = 2, V00072 = 1 and V00075 = 1 this is -2 - 3 + 2 + 2 - 1 =
      // -2.
      t(b, a) = single(-v30(a) * G - G * c25(b) * v8(b, a) + G * c25(b) * v71(b, a) + G * v72(b, a) -
                       v75(b, a) * (G * c25(b)));
    }
}

// The total over commodities of S01602, split into one sum per variable. V00030 does not vary by
// commodity, so it multiplies C00329 once; the result matches the elements only if C00329 equals G
// added up over set 2.
void S01603() {
  const In c39(C00039), c185(C00185), c25(C00025), v30(V00030), c329(C00329), v8(V00008), v71(V00071),
      v72(V00072), v75(V00075);
  RealArray& t = V00226;
  for (int32_t a : set(1)) {
    auto G = [&](int32_t b) { return c39(b, a) * k01 * c185(a); };
    const float s1 = sum(2, [&](int32_t b) { return G(b) * c25(b) * v8(b, a); });
    const float s2 = sum(2, [&](int32_t b) { return G(b) * c25(b) * v71(b, a); });
    const float s3 = sum(2, [&](int32_t b) { return G(b) * v72(b, a); });
    const float s4 = sum(2, [&](int32_t b) { return G(b) * c25(b) * v75(b, a); });
    // The leading product is double, which keeps the additions of the float sums in double too.
    // Moving a float sum to the front would let part of the chain run in single precision.
    t(a) = single(-v30(a) * c329(a) - s1 + s2 + s3 - s4);
  }
}

// "CNTqpdir" and "CNTqpdr": DPTAX x (qpd - pop).
void S01604() {
  const In c41(C00041), c185(C00185), v10(V00010), v30(V00030);
  RealArray& t = V00225;
  for (int32_t a : set(1))
    for (int32_t b : set(2)) t(b, a) = single(c41(b, a) * k01 * c185(a) * (v10(b, a) - v30(a)));
}

// The total over set 2 of the terms of S01604, independent of V00225.
void S01605() {
  const In c41(C00041), c185(C00185), v10(V00010), v30(V00030);
  RealArray& t = V00224;
  for (int32_t a : set(1))
    t(a) = sum(2, [&](int32_t b) { return c41(b, a) * k01 * c185(a) * (v10(b, a) - v30(a)); });
}

// "CNTqpmir" and "CNTqpmr": the import tax on private purchases, with
// P = IPTAX x 0.01 x EVSCALFACT.
void S01606() {
  const In c42(C00042), c185(C00185), c25(C00025), v30(V00030), v8(V00008), v76(V00076), v77(V00077),
      v82(V00082);
  RealArray& t = V00223;
  for (int32_t a : set(1))
    for (int32_t b : set(2)) {
      const double P = c42(b, a) * k01 * c185(a);
      t(b, a) = single(-v30(a) * P - P * c25(b) * v8(b, a) + P * c25(b) * v76(b, a) + P * v77(b, a) -
                       v82(b, a) * (P * c25(b)));
    }
}

// Built like S01603, with C00330 in the place of P added up over set 2; the two must agree for the
// total to match S01606.
void S01607() {
  const In c42(C00042), c185(C00185), c25(C00025), v30(V00030), c330(C00330), v8(V00008), v76(V00076),
      v77(V00077), v82(V00082);
  RealArray& t = V00222;
  for (int32_t a : set(1)) {
    // The lambda refers to the loop's a, so it yields the factor of the current region and has to
    // stay inside the loop.
    auto P = [&](int32_t b) { return c42(b, a) * k01 * c185(a); };
    const float s1 = sum(2, [&](int32_t b) { return P(b) * c25(b) * v8(b, a); });
    const float s2 = sum(2, [&](int32_t b) { return P(b) * c25(b) * v76(b, a); });
    const float s3 = sum(2, [&](int32_t b) { return P(b) * v77(b, a); });
    const float s4 = sum(2, [&](int32_t b) { return P(b) * c25(b) * v82(b, a); });
    t(a) = single(-v30(a) * c330(a) - s1 + s2 + s3 - s4);
  }
}

// "CNTqfdijr", "CNTqfdir" and "CNTqfdr": DFTAX x (qfd - pop).
void S01608() {
  const In c44(C00044), c185(C00185), v18(V00018), v30(V00030);
  RealArray& t = V00221;
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      for (int32_t c : set(2)) t(c, b, a) = single(c44(c, b, a) * k01 * c185(a) * (v18(c, b, a) - v30(a)));
}

// Letters change roles against S01608: b is now the commodity and c the sector summed over, while
// the subscript order of the arrays stays commodity, sector, region.
void S01609() {
  const In c44(C00044), c185(C00185), v18(V00018), v30(V00030);
  RealArray& t = V00220;
  for (int32_t a : set(1))
    for (int32_t b : set(2))
      t(b, a) = sum(7, [&](int32_t c) { return c44(b, c, a) * k01 * c185(a) * (v18(b, c, a) - v30(a)); });
}

// Subtotals are formed per sector and then added, so the last digits may differ from those of
// V00220 added up over commodities.
void S01610() {
  const In c44(C00044), c185(C00185), v18(V00018), v30(V00030);
  RealArray& t = V00219;
  for (int32_t a : set(1))
    t(a) = sum(7, [&](int32_t b) {
      return sum(2, [&](int32_t c) { return c44(c, b, a) * k01 * c185(a) * (v18(c, b, a) - v30(a)); });
    });
}

// "CNTqfmijr": the import tax on firms' purchases by element, with
// F = IFTAX x 0.01 x EVSCALFACT, D = C00025 - FMSHR x C00025 and
// R = 1 - FMSHR; the first three terms are a partial sum.
void S01611() {
  const In c45(C00045), c185(C00185), c25(C00025), c93(C00093), v8(V00008), v5(V00005), v30(V00030),
      v87(V00087), v103(V00103), v104(V00104);
  RealArray& t = V00218;
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      for (int32_t c : set(2)) {
        const double F = c45(c, b, a) * k01 * c185(a);
        // D equals C00025 x R algebraically but is computed by a different route; V00008 and
        // V00104 use D, V00005 and V00103 use C00025 x R. With C00025 = 0.5 and C00093 = 0.2 both
        // are 0.4.
        const double D = c25(c) - c93(c, b, a) * c25(c);
        const double R = 1.0 - c93(c, b, a);
        // T is rounded to single before the remaining three terms join it, as in S01589, so the
        // two statements must stay separate.
        const float T = single(-(D * F * v8(c, a)) + v5(m93(c), a) * (F * c25(c) * R) - F * v30(a));
        t(c, b, a) = single(T + F * v87(c, b, a) + c185(a) * (c45(c, b, a) * k01) * c25(c) * R * v103(c, b, a) -
                            v104(c, b, a) * (F * D));
      }
}

// "CNTqfmir": the same by commodity and region, summed over sectors.
void S01612() {
  const In c45(C00045), c185(C00185), c25(C00025), c93(C00093), v5(V00005), c315(C00315), v8(V00008),
      c316(C00316), c318(C00318), v30(V00030), v87(V00087), v103(V00103), v104(V00104);
  RealArray& t = V00217;
  for (int32_t a : set(1))
    for (int32_t b : set(2)) {
      // Only V00087, V00103 and V00104 vary by sector and need a sum here. V00005, V00008 and
      // V00030 are the same for all sectors, so each is multiplied once by a coefficient that has
      // no sector subscript.
      auto F = [&](int32_t c) { return c45(b, c, a) * k01 * c185(a); };
      const float s1 = sum(7, [&](int32_t c) { return F(c) * v87(b, c, a); });
      const float s2 = sum(7, [&](int32_t c) { return v103(b, c, a) * (F(c) * c25(b) * (1.0 - c93(b, c, a))); });
      const float s3 =
          sum(7, [&](int32_t c) { return v104(b, c, a) * (F(c) * (c25(b) - c93(b, c, a) * c25(b))); });
      t(b, a) = single(-(v5(m93(b), a) * c315(b, a)) - v8(b, a) * c316(b, a) - c318(b, a) * v30(a) + s1 + s2 -
                       s3);
    }
}

// Row order is call order. The numbers in braces must name the C arrays a routine reads, and have
// to be kept in step with its In declarations: S01603 reads 25, 39, 185 and 329. V arrays and maps
// are not listed. A number left out would escape the check of the Table file's marks.
const Backsolve kMembers[] = {
    {"S01588", "CNTtech_amsirs", "CONT_EV_tech_amsirs", S01588, {20, 185}},
    {"S01589", "CNTtech_afijr", "CONT_EV_tech_afijr", S01589, {14, 15, 185}},
    {"S01590", "CNTtech_afmfdsd", "CONT_EV_tech_afmfdsd", S01590, {113, 185}},
    {"S01591", "CNTtech_afeijr", "CONT_EV_tech_afeijr", S01591, {26, 65, 66, 185}},
    {"S01592", "CNTtech_aoir", "CONT_EV_tech_aoir", S01592, {27, 185}},
    {"S01593", "CNTtech_avajr", "CONT_EV_tech_avajr", S01593, {185, 186}},
    {"S01594", "CNTtotr", "CONT_EV_totr", S01594, {22, 24, 185, 187, 299, 300, 301}},
    {"S01595", "CNTalleffr", "CONT_EV_alleffr", S01595, {25, 38, 39, 41, 42, 44, 45, 47, 49, 51, 53, 93, 185, 319, 320, 321}},
    {"S01596", "CNTqimisr", "CONT_EV_qimisr", S01596, {53, 185}},
    {"S01597", "CNTqimr", "CONT_EV_qimr", S01597, {53, 185}},
    {"S01598", "CNTqxsirs", "CONT_EV_qxsirs", S01598, {51, 185}},
    {"S01599", "CNTqxsr", "CONT_EV_qxsr", S01599, {51, 185}},
    {"S01600", "CNTqgdir", "CONT_EV_qgdir", S01600, {38, 185}},
    {"S01601", "CNTqgdr", "CONT_EV_qgdr", S01601, {38, 185}},
    {"S01602", "CNTqgmir", "CONT_EV_qgmir", S01602, {25, 39, 185}},
    {"S01603", "CNTqgmr", "CONT_EV_qgmr", S01603, {25, 39, 185, 329}},
    {"S01604", "CNTqpdir", "CONT_EV_qpdir", S01604, {41, 185}},
    {"S01605", "CNTqpdr", "CONT_EV_qpdr", S01605, {41, 185}},
    {"S01606", "CNTqpmir", "CONT_EV_qpmir", S01606, {25, 42, 185}},
    {"S01607", "CNTqpmr", "CONT_EV_qpmr", S01607, {25, 42, 185, 330}},
    {"S01608", "CNTqfdijr", "CONT_EV_qfdijr", S01608, {44, 185}},
    {"S01609", "CNTqfdir", "CONT_EV_qfdir", S01609, {44, 185}},
    {"S01610", "CNTqfdr", "CONT_EV_qfdr", S01610, {44, 185}},
    {"S01611", "CNTqfmijr", "CONT_EV_qfmijr", S01611, {25, 45, 93, 185}},
    {"S01612", "CNTqfmir", "CONT_EV_qfmir", S01612, {25, 45, 93, 185, 315, 316, 318}},
};

}  // namespace

// The group is built on the first call and reused. It holds a view of kMembers, not a copy, which
// works because the table lasts as long as the program.
const BacksolveGroup& group_m00036() {
  static const BacksolveGroup g{"M00036", kMembers};
  return g;
}

}  // namespace novek::bs

namespace novek {

// On an error return the members after the failing one have not run, so their variables are not
// recomputed for this column; the caller must test ERRMES for a leading 'E' before using them.
void M00036(BacksolveArgs& A, std::string& ERRMES) { bs::run_group(bs::group_m00036(), A, ERRMES); }

}  // namespace novek
