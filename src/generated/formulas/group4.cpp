// Group 4: sums and shares of the endowment and intermediate flows (VFALab
// to SNCOL, FMSHR), of government and private spending (GOVEXPen to
// CONSHRE), and the demand parameters built on the consumption shares
// (UELASPRIV, XWCONSHR, ALPHA, APE, EY, EP, ALPHAEN, INCPAREN), in two
// forms for ALPHA, APE and EY.
#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "storage/names.h"

namespace novek {

namespace fm {

// Each entry ties a statement number to the routine that computes it and the coefficient it fills,
// in rising statement order. The routines exchange data only through the shared C arrays, so that
// order matters: S00036 and S00037 fill C00065 and C00066 before S00043 divides by them, S00053
// fills the CONSHR shares before the demand parameters read them, and S00064 and S00066 prepare
// the composite terms for the second forms of APE and EY. ALPHA, APE, EY and EP are each written
// more than once, and the later routine decides what stays. Without extern, a const array would be
// local to this file.
extern const Block kGroup4[] = {
    action(), action(), action(), action(), action(), action(), action(), action(), action(), action(),
    formula(292, S00036, "VFALab"),
    formula(294, S00037, "VFAKE"),
    formula(296, S00038, "VFAE"),
    formula(298, S00039, "GOVEXPen"),
    formula(300, S00040, "GOVEXPne"),
    formula(302, S00041, "SHRGOVen"),
    formula(304, S00042, "SHRGOVne"),
    formula(306, S00043, "SVA"),
    formula(308, S00044, "SVALab"),
    formula(310, S00045, "SVAKE"),
    formula(312, S00046, "SLab"),
    formula(314, S00047, "shrENERT"),
    formula(316, S00048, "SK"),
    formula(318, S00049, "SE"),
    formula(320, S00050, "SNELY"),
    formula(322, S00051, "SNCOL"),
    formula(332, S00052, "GMSHR"),
    formula(340, S00053, "CONSHR"),
    action(),
    formula(344, S00054, "UELASPRIV"),
    formula(348, S00055, "XWCONSHR"),
    action(),
    formula(353, S00056, "ALPHA"),
    formula(355, S00057, "APE"),
    formula(356, S00058, "APE"),
    formula(358, S00059, "EY"),
    formula(360, S00060, "EP"),
    formula(361, S00061, "EP"),
    formula(373, S00062, "PMSHR"),
    action(),
    formula(408, S00063, "FMSHR"),
    action(),
    formula(427, S00064, "ALPHAEN"),
    formula(429, S00065, "INCPAREN"),
    formula(431, S00066, "CONSHREN"),
    formula(433, S00067, "CONSHRE"),
    formula(434, S00068, "ALPHA"),
    formula(435, S00069, "APE"),
    formula(436, S00070, "APE"),
    formula(437, S00071, "EY"),
};
// The count comes from the array type, so this line must stay below the table in the same file. An
// added entry then changes the count by itself.
extern const size_t kGroup4Size = std::size(kGroup4);

}  // namespace fm

using namespace fm;
using gen::Guards;
using gen::store;

namespace {

// The tag given to run has to agree with the body: routines marked plain leave their Guards
// parameter unnamed and do not divide, while those marked divides send their quotients through g.
constexpr Division plain = Division::none, divides = Division::divides;

// The share of element c of the written coefficient's own set k in the
// total of VFA over that set, both read through the map chain into set 8:
// W(c, b, a) = VFA(into(c), b, a) / SUM(s in k: VFA(into(s), b, a)).
template <class W, class Into>
void vfa_shares(W& w, int32_t k, Into into, Guards& g) {
  const In c26(C00026);
  for (int32_t a : set(1))
    for (int32_t b : set(7)) {
      // Formed once per (b, a), so all shares of one column have the same divisor and add up to 1
      // apart from rounding. Values 30 and 10 give a total of 40 and shares of 0.75 and 0.25.
      const float total = sum(k, [&](int32_t s) { return c26(into(s), b, a); });
      for (int32_t c : set(k)) w(c, b, a) = g.divd(c26(into(c), b, a), total);
    }
}

}  // namespace

// Map 32 turns an element of set 24 into the first index of C00013. The result is one of the three
// terms in the divisor of S00043 and S00045.
void S00036(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00036", "VFALab", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m32 = map(32);
    const In c13(C00013);
    for (int32_t a : set(1))
      for (int32_t b : set(7)) C00065(b, a) = store(sum(24, [&](int32_t s) { return c13(m32(s), b, a); }));
  });
}

void S00037(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00037", "VFAKE", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m6 = map(6), m12 = map(12), m16 = map(16);
    const In c13(C00013), c26(C00026);
    for (int32_t a : set(1))
      for (int32_t b : set(7)) {
        const double s1 = sum(12, [&](int32_t s) { return c13(m12(s), b, a); });
        const double s2 = sum(16, [&](int32_t t) { return c26(m6(m16(t)), b, a); });
        // C00055 scales how much of the set 16 sum joins the set 12 sum. With s1 = 60, s2 = 80 and
        // C00055 = 0.5 the result is 60 + 40 = 100; with C00055 = 0 only s1 is left.
        C00066(b, a) = store(s1 + real(C00055) * s2);
      }
  });
}

// This is the second term of S00037 on its own, with the same maps and the same factor. Change
// both together, because S00049 divides this value by C00066 and reads the quotient as a part of
// that total.
void S00038(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00038", "VFAE", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m6 = map(6), m16 = map(16);
    const In c26(C00026);
    for (int32_t a : set(1))
      for (int32_t b : set(7)) {
        const double s1 = sum(16, [&](int32_t s) { return c26(m6(m16(s)), b, a); });
        C00067(b, a) = store(real(C00055) * s1);
      }
  });
}

void S00039(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00039", "GOVEXPen", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m16 = map(16);
    const In c32(C00032);
    for (int32_t a : set(1)) C00068(a) = store(sum(16, [&](int32_t s) { return c32(m16(s), a); }));
  });
}

void S00040(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00040", "GOVEXPne", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m20 = map(20);
    const In c32(C00032);
    // The sum runs over set 18, but the map into the index of C00032 is number 20; for set 16 in
    // S00039 the two numbers happen to be equal.
    for (int32_t a : set(1)) C00069(a) = store(sum(18, [&](int32_t s) { return c32(m20(s), a); }));
  });
}

void S00041(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00041", "SHRGOVen", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In c68(C00068), c69(C00069);
    // With C00068 = 30 and C00069 = 70 this gives 0.3, and S00042 gives the complement 0.7. Both
    // routines form the same divisor, so the pair adds up to 1 apart from rounding.
    for (int32_t a : set(1)) C00070(a) = g.divd(c68(a), c68(a) + c69(a));
  });
}

void S00042(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00042", "SHRGOVne", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In c68(C00068), c69(C00069);
    for (int32_t a : set(1)) C00071(a) = g.divd(c69(a), c68(a) + c69(a));
  });
}

void S00043(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00043", "SVA", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m5 = map(5), m33 = map(33);
    const In c26(C00026), c65(C00065), c66(C00066);
    for (int32_t a : set(1))
      for (int32_t b : set(7)) {
        // Set 25 needs two maps to reach the first index of C00026: map 33 into set 6, then map 5
        // into set 8.
        const double s1 = sum(25, [&](int32_t s) { return c26(m5(m33(s)), b, a); });
        // The divisor is the sum of C00065, the set 25 sum and C00066, and it is the same for each
        // c. With 50, 10 and 40 it is 100, so an element worth 30 gets 0.3. As C00066 also holds
        // the scaled set 16 sum, the shares over set 6 need not add up to 1.
        for (int32_t c : set(6)) C00072(c, b, a) = g.divd(c26(m5(c), b, a), c65(b, a) + s1 + c66(b, a));
      }
  });
}

// Adds up shares that S00043 has already divided, so it must run after that routine and needs no
// division of its own.
void S00044(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00044", "SVALab", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m32 = map(32);
    const In c72(C00072);
    for (int32_t a : set(1))
      for (int32_t b : set(7)) C00073(b, a) = store(sum(24, [&](int32_t s) { return c72(m32(s), b, a); }));
  });
}

void S00045(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00045", "SVAKE", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m5 = map(5), m33 = map(33);
    const In c26(C00026), c65(C00065), c66(C00066);
    for (int32_t a : set(1))
      for (int32_t b : set(7)) {
        const double s1 = sum(25, [&](int32_t s) { return c26(m5(m33(s)), b, a); });
        // The divisor repeats the one in S00043, which keeps this share comparable with C00072.
        // With the three terms 50, 10 and 40 the result is 0.4.
        C00074(b, a) = g.divd(c66(b, a), c65(b, a) + s1 + c66(b, a));
      }
  });
}

// SLab is declared over set 24 itself, whose size the model fixes at 2.
void S00046(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00046", "SLab", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m5 = map(5), m32 = map(32);
    // The first index of C00075 is the element of set 24 itself, while the lambda carries that
    // element through set 6 into set 8 to read C00026. The maps are captured by value, so the
    // lambda holds its own handles.
    vfa_shares(C00075, 24, [=](int32_t x) { return m5(m32(x)); }, g);
  });
}

void S00047(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00047", "shrENERT", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m6 = map(6), m16 = map(16);
    // The unscaled values of set 16 are used here; C00055 would cancel between an element and its
    // total.
    vfa_shares(C00076, 16, [=](int32_t x) { return m6(m16(x)); }, g);
  });
}

void S00048(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00048", "SK", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m5 = map(5), m12 = map(12);
    const In c26(C00026), c66(C00066);
    for (int32_t a : set(1))
      for (int32_t b : set(7)) {
        const float s1 = sum(12, [&](int32_t s) { return c26(m5(m12(s)), b, a); });
        // The numerator is summed from C00026, whereas the set 12 part of C00066 was summed from
        // C00013. This share and SE from S00049 therefore add up to 1 only where the two arrays
        // agree on set 12.
        C00077(b, a) = g.divd(s1, c66(b, a));
      }
  });
}

void S00049(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00049", "SE", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In c67(C00067), c66(C00066);
    for (int32_t a : set(1))
      for (int32_t b : set(7)) C00078(b, a) = g.divd(c67(b, a), c66(b, a));
  });
}

// Set 19 reaches set 8 through three maps: set 16, set 2, set 8.
void S00050(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00050", "SNELY", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m6 = map(6), m16 = map(16), m21 = map(21);
    vfa_shares(C00079, 19, [=](int32_t x) { return m6(m16(m21(x))); }, g);
  });
}

void S00051(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00051", "SNCOL", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m6 = map(6), m28 = map(28);
    vfa_shares(C00080, 23, [=](int32_t x) { return m6(m28(x)); }, g);
  });
}

void S00052(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00052", "GMSHR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In c6(C00006), c32(C00032);
    for (int32_t a : set(1))
      for (int32_t b : set(2)) C00081(b, a) = g.divd(c6(b, a), c32(b, a));
  });
}

void S00053(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00053", "CONSHR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In c34(C00034);
    for (int32_t a : set(1)) {
      // Taken once per a, before the loop over b, so that the shares of one a add up to 1 apart
      // from rounding. The demand parameters below rely on this.
      const float total = sum(2, [&](int32_t s) { return c34(s, a); });
      for (int32_t b : set(2)) C00082(b, a) = g.divd(c34(b, a), total);
    }
  });
}

void S00054(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00054", "UELASPRIV", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In c83(C00083), c82(C00082);
    // An average of C00083 with the CONSHR shares as weights. Values 0.5 and 1.5 with shares 0.25
    // and 0.75 give 0.125 + 1.125 = 1.25.
    for (int32_t a : set(1)) C00084(a) = store(sum(2, [&](int32_t s) { return c83(s, a) * c82(s, a); }));
  });
}

void S00055(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00055", "XWCONSHR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In c83(C00083), c82(C00082), c84(C00084);
    for (int32_t a : set(1))
      for (int32_t b : set(2)) C00085(b, a) = g.divd(c83(b, a) * c82(b, a), c84(a));
  });
}

// ALPHA = 1 - C00086 (statements 353 and 434).
void alpha() {
  // Rewrites the whole of C00087 from the present content of C00086, so a second call picks up
  // whatever C00086 holds by then.
  const In c86(C00086);
  for (int32_t a : set(1))
    for (int32_t b : set(2)) C00087(b, a) = store(-c86(b, a) + 1.0);
}

void S00056(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00056", "ALPHA", plain}, F, FLAG, ERRMES, [](Guards&) { alpha(); });
}

void S00057(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00057", "APE", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In c87(C00087), c82(C00082);
    for (int32_t a : set(1)) {
      const double s1 = sum(2, [&](int32_t s) { return c87(s, a) * c82(s, a); });
      // Fills the full square, diagonal included, and the result is symmetric in b and c. S00058
      // has to follow, because the diagonal needs one more term and would be overwritten if the
      // order were reversed.
      for (int32_t b : set(2))
        for (int32_t c : set(2)) C00088(c, b, a) = store(c87(b, a) + c87(c, a) - s1);
    }
  });
}

// The diagonal of APE only.
void S00058(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00058", "APE", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In c87(C00087), c82(C00082);
    for (int32_t a : set(1)) {
      const double s1 = sum(2, [&](int32_t s) { return c87(s, a) * c82(s, a); });
      for (int32_t b : set(2)) {
        // Only the own-element term divides by the share, so a zero share matters here and not in
        // S00057. With ALPHA = 0.5 everywhere and a share of 0.25, s1 is 0.5 and q is 2, giving
        // 1.0 - 0.5 - 2 = -1.5, against 0.5 off the diagonal.
        const double q = g.divd(c87(b, a), c82(b, a));
        C00088(b, b, a) = store(2.0 * c87(b, a) - s1 - q);
      }
    }
  });
}

void S00059(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00059", "EY", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In c87(C00087), c83(C00083), c82(C00082);
    for (int32_t a : set(1)) {
      // The sums do not depend on b. The reciprocal is taken for each
      // element, so that an empty set 2 divides nothing (its numerator is
      // never zero, so it counts nothing).
      const double s1 = sum(2, [&](int32_t s) { return c83(s, a) * c82(s, a) * c87(s, a); });
      const float s2 = sum(2, [&](int32_t t) { return c83(t, a) * c82(t, a); });
      const double s3 = sum(2, [&](int32_t u) { return c87(u, a) * c82(u, a); });
      for (int32_t b : set(2)) {
        const double r = g.divd(1.0f, s2);
        // Weighted by the CONSHR shares, these values add up to 1 over set 2: the bracket averages
        // to s2, which r cancels, and the ALPHA terms average to s3. With ALPHA = 0.5 and C00083 =
        // 1 throughout, each element is (0.5 + 0.5) x 1 + 0.5 - 0.5 = 1.
        C00089(b, a) = store(((1.0 - c87(b, a)) * c83(b, a) + s1) * r + c87(b, a) - s3);
      }
    }
  });
}

void S00060(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00060", "EP", plain}, F, FLAG, ERRMES, [](Guards&) {
    for (int32_t a : set(1))
      for (int32_t b : set(2))
        for (int32_t c : set(2)) C00090(c, b, a) = 0.0f;
  });
}

void S00061(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00061", "EP", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In c88(C00088), c89(C00089), c82(C00082);
    // The first index c chooses the EY value and the second index b the share, so the result is
    // not symmetric even though APE is. With APE = 0.5, EY = 1 and a share of 0.25 the entry is
    // -0.125.
    for (int32_t a : set(1))
      for (int32_t b : set(2))
        for (int32_t c : set(2)) C00090(c, b, a) = store((c88(c, b, a) - c89(c, a)) * c82(b, a));
  });
}

void S00062(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00062", "PMSHR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In c10(C00010), c34(C00034);
    for (int32_t a : set(1))
      for (int32_t b : set(2)) C00091(b, a) = g.divd(c10(b, a), c34(b, a));
  });
}

void S00063(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00063", "FMSHR", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m6 = map(6);
    const In c15(C00015), c26(C00026);
    // C00015 is indexed by set 2 directly, but C00026 needs map 6 to bring the same element into
    // set 8.
    for (int32_t a : set(1))
      for (int32_t b : set(7))
        for (int32_t c : set(2)) C00093(c, b, a) = g.divd(c15(c, b, a), c26(m6(c), b, a));
  });
}

void S00064(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00064", "ALPHAEN", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m16 = map(16);
    const In c86(C00086), c34(C00034);
    for (int32_t a : set(1)) {
      const float s1 = sum(16, [&](int32_t s) { return c86(m16(s), a) * c34(m16(s), a); });
      const float s2 = sum(16, [&](int32_t t) { return c34(m16(t), a); });
      // The quotient is the average of C00086 over set 16 with C00034 as weights, and its
      // complement is stored, in the manner of alpha(). Values 0.2 and 0.6 with weights 30 and 10
      // give 12 / 40 = 0.3, hence 0.7.
      C00095(a) = store(1.0 - static_cast<double>(g.divd(s1, s2)));
    }
  });
}

void S00065(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00065", "INCPAREN", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m16 = map(16);
    const In c83(C00083), c34(C00034);
    for (int32_t a : set(1)) {
      const float s1 = sum(16, [&](int32_t s) { return c83(m16(s), a) * c34(m16(s), a); });
      const float s2 = sum(16, [&](int32_t t) { return c34(m16(t), a); });
      // The same weighted average as in S00064, taken over C00083 and stored without the
      // complement.
      C00096(a) = g.divd(s1, s2);
    }
  });
}

void S00066(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00066", "CONSHREN", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m16 = map(16);
    const In c82(C00082);
    // The joint share of set 16 in CONSHR. It is the divisor in S00067 and the weight of the
    // composite in the second forms of APE and EY.
    for (int32_t a : set(1)) C00097(a) = store(sum(16, [&](int32_t s) { return c82(m16(s), a); }));
  });
}

void S00067(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00067", "CONSHRE", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m16 = map(16);
    const In c82(C00082), c97(C00097);
    // Rescales the shares of set 16 to add up to 1 among themselves: 0.05 and 0.15 with a joint
    // share of 0.2 become 0.25 and 0.75.
    for (int32_t a : set(1))
      for (int32_t b : set(16)) C00098(b, a) = g.divd(c82(m16(b), a), c97(a));
  });
}

void S00068(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00068", "ALPHA", plain}, F, FLAG, ERRMES, [](Guards&) { alpha(); });
}

namespace {

// The three terms that the second forms of APE and EY subtract: the sum over
// set 18 (subset 20), the weighted sum over set 16 (subset 16) and the
// composite CONSHREN x ALPHAEN, with the weights 1 - C00055 and C00055.
struct Subtracted {
  // The values for s16 and composite are stored with their weights already applied, so callers
  // subtract them as they are.
  double s18, s16, composite;
};
Subtracted subtracted(int32_t a) {
  const Map m16 = map(16), m20 = map(20);
  const In c87(C00087), c82(C00082), c97(C00097), c95(C00095);
  const double s18 = sum(18, [&](int32_t s) { return c87(m20(s), a) * c82(m20(s), a); });
  const double s16 = sum(16, [&](int32_t t) { return c87(m16(t), a) * c82(m16(t), a); });
  // C00055 moves set 16 between two treatments. At 0 its elements count one by one and the
  // composite vanishes; at 1 only the composite counts; in between both enter in proportion.
  // C00097 and C00095 must already be filled by S00066 and S00064.
  return {s18, real(one_minus(C00055)) * s16, real(C00055) * c97(a) * c95(a)};
}

}  // namespace

void S00069(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00069", "APE", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In c87(C00087);
    for (int32_t a : set(1)) {
      // Depends on a alone, so it is formed outside the loops over b and c; each call sums over
      // two sets.
      const Subtracted p = subtracted(a);
      // Replaces all that S00057 and S00058 left in C00088, diagonal included, so S00070 must come
      // next to restore the own-element term.
      for (int32_t b : set(2))
        for (int32_t c : set(2)) C00088(c, b, a) = store(c87(b, a) + c87(c, a) - p.s18 - p.s16 - p.composite);
    }
  });
}

// The diagonal of APE only.
void S00070(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00070", "APE", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In c87(C00087), c82(C00082);
    for (int32_t a : set(1)) {
      const Subtracted p = subtracted(a);
      for (int32_t b : set(2)) {
        const double q = g.divd(c87(b, a), c82(b, a));
        // The same diagonal as in S00058, with the three terms in place of the single sum s1.
        C00088(b, b, a) = store(2.0 * c87(b, a) - p.s18 - p.s16 - p.composite - q);
      }
    }
  });
}

void S00071(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00071", "EY", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m16 = map(16), m20 = map(20);
    const In c87(C00087), c83(C00083), c82(C00082), c97(C00097), c96(C00096), c95(C00095);
    // The weights are the same as in subtracted(), so the sums here and the terms in p treat set
    // 16 alike. A change to one needs the same change in the other.
    const double w16 = real(one_minus(C00055)), w = real(C00055);
    for (int32_t a : set(1)) {
      // D, the sums and the subtracted terms do not depend on b.
      const double d18 = sum(18, [&](int32_t s) { return c83(m20(s), a) * c82(m20(s), a); });
      const double d16 = sum(16, [&](int32_t t) { return c83(m16(t), a) * c82(m16(t), a); });
      // This takes the place of s2 in S00059: C00083 averaged over set 18, over set 16 with weight
      // w16, and over the composite, whose own value is C00096 and whose share is C00097. It stays
      // in double precision until the division.
      const double D = d18 + w16 * d16 + w * c97(a) * c96(a);
      const double n18 = sum(18, [&](int32_t s) { return c87(m20(s), a) * c83(m20(s), a) * c82(m20(s), a); });
      const double n16 = sum(16, [&](int32_t t) { return c87(m16(t), a) * c83(m16(t), a) * c82(m16(t), a); });
      const Subtracted p = subtracted(a);
      for (int32_t b : set(2)) {
        // The reciprocal for each element: an empty set 2 divides nothing.
        const double R = g.divd(1.0f, static_cast<float>(D));
        // Each term of D returns here multiplied by its ALPHA, with C00095 in that role for the
        // composite. The first term alone depends on b.
        const double N = (1.0 - c87(b, a)) * c83(b, a) + n18 + w16 * n16 + w * c97(a) * c96(a) * c95(a);
        C00089(b, a) = store(c87(b, a) + N * R - p.s18 - p.s16 - p.composite);
      }
    }
  });
}

}  // namespace novek
