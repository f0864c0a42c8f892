// Group 6: the base values kept for the welfare decomposition (the ...EV
// coefficients, eleven of them FORMULA(INITIAL)s), the domestic, import
// and endowment shares (SHRDM to SHREM), the trade totals (VXW to
// VENDWWLD, VXWCOMMOD) and GDP.
#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "storage/names.h"

namespace novek {

namespace fm {

// Fills the arrays C00140 to C00177 from base data, one routine for each formula or initial row. A
// routine hands its loop body to run together with a division mode, and the body writes straight
// into a shared C array. Routines pass results to one another through those arrays and not through
// return values, so the row order is part of the logic. C00145 must be filled before its three
// shares, both parts of C00153 before its totals, C00162 before C00163 and C00164, and C00168
// before the three ratios over it.
extern const Block kGroup6[] = {
    initial(645, S00114, "UTILGOV"),
    action(),
    initial(649, S00115, "UTILSAVE"),
    action(),
    formula(659, S00116, "SHRDM"),
    formula(661, S00117, "SHRST"),
    formula(663, S00118, "SHRXMD"),
    formula(667, S00119, "VIM"),
    formula(669, S00120, "SHRIFM"),
    formula(671, S00121, "SHRIPM"),
    formula(673, S00122, "SHRIGM"),
    formula(676, S00123, "SHRDFM"),
    formula(678, S00124, "SHRDPM"),
    formula(680, S00125, "SHRDGM"),
    formula(683, S00126, "SHREM"),
    formula(697, S00127, "VXW"),
    formula(698, S00128, "VXW"),
    formula(700, S00129, "VXWREGION"),
    formula(702, S00130, "VIW"),
    formula(704, S00131, "VIWREGION"),
    formula(708, S00132, "VENDWREG"),
    formula(712, S00133, "VENDWWLD"),
    initial(731, S00134, "UTILPRIVEV"),
    action(),
    initial(735, S00135, "UTILGOVEV"),
    action(),
    initial(739, S00136, "UTILSAVEEV"),
    action(),
    initial(745, S00137, "VPAEV"),
    action(),
    formula(749, S00138, "VPAREGEV"),
    formula(751, S00139, "CONSHREV"),
    formula(753, S00140, "EYEV"),
    formula(756, S00141, "UELASPRIVEV"),
    formula(759, S00142, "XWCONSHREV"),
    initial(764, S00143, "INCOMEEV"),
    action(),
    initial(768, S00144, "PRIVEXPEV"),
    action(),
    initial(772, S00145, "GOVEXPEV"),
    action(),
    initial(776, S00146, "SAVEEV"),
    action(),
    formula(780, S00147, "XSHRPRIVEV"),
    formula(782, S00148, "XSHRGOVEV"),
    formula(784, S00149, "XSHRSAVEEV"),
    initial(793, S00150, "UTILELASEV"),
    action(),
    formula(800, S00151, "GDP"),
    formula(815, S00152, "VXWCOMMOD"),
};
// Taken from the array itself, so adding or removing a row needs no second edit. The extern is
// needed because a const at namespace scope would otherwise have internal linkage and could not be
// reached from other source files.
extern const size_t kGroup6Size = std::size(kGroup6);

}  // namespace fm

using namespace fm;
using gen::Guards;
using gen::store;

namespace {

// A body that calls g.dive is registered with divides; the others pass plain and leave their
// Guards parameter unnamed. Change the mode together with the body when a division is added or
// removed.
constexpr Division plain = Division::none, divides = Division::divides;

// W(i) = 1 over set 1.
template <class W>
void ones(W& w) {
  for (int32_t i : set(1)) w(i) = 1.0f;
}

// W = X elementwise over set 1 (and set 2 before it when two-dimensional).
template <class W>
void copy1(W& w, const RealArray& x) {
  // One index only. The two-index copy of C00034 is written out in S00137.
  const In c(x);
  for (int32_t i : set(1)) w(i) = store(c(i));
}

// W(i) = X(i) / Y(i) over set 1, strict guard.
template <class W>
void ratio1(W& w, const RealArray& x, const RealArray& y, Guards& g) {
  // Numerator and divisor share the index i, so each quotient depends on one element of each array
  // and the loop order does not affect the result.
  const In cx(x), cy(y);
  for (int32_t i : set(1)) w(i) = g.dive(cx(i), cy(i));
}

// W(j, i) = X(j, i) / Y(j, i) over set 2 x set 1, strict guard.
template <class W>
void ratio21(W& w, const RealArray& x, const RealArray& y, Guards& g) {
  const In cx(x), cy(y);
  for (int32_t i : set(1))
    for (int32_t j : set(2)) w(j, i) = g.dive(cx(j, i), cy(j, i));
}

// W(k, j, i) = X(k, j, i) / Y(k, i) over set 2 x set 7 x set 1, strict guard.
template <class W>
void ratio271(W& w, const RealArray& x, const RealArray& y, Guards& g) {
  // The divisor has no j, so the same Y(k, i) serves the whole of set 7. With Y = 100 and X = 20
  // and 30 for two values of j, the results are 0.2 and 0.3.
  const In cx(x), cy(y);
  for (int32_t i : set(1))
    for (int32_t j : set(7))
      for (int32_t k : set(2)) w(k, j, i) = g.dive(cx(k, j, i), cy(k, i));
}

}  // namespace

// S00135 later copies C00140, so this row must stay ahead of it in the table.
void S00114(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00114", "UTILGOV", plain}, F, FLAG, ERRMES, [](Guards&) { ones(C00140); });
}

void S00115(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00115", "UTILSAVE", plain}, F, FLAG, ERRMES, [](Guards&) { ones(C00141); });
}

// C00142 is C00028 as a fraction of C00029. The two arrays number their first index differently,
// hence the mapped lookup in the divisor.
void S00116(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00116", "SHRDM", divides}, F, FLAG, ERRMES, [](Guards& g) {
    // An index of set 2 reaches its row of C00029 in two steps, map 3 first and then map 9.
    // Swapping the two would look up the wrong row.
    const Map m3 = map(3), m9 = map(9);
    const In vdm(C00028), vom(C00029);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) C00142(j, i) = g.dive(vdm(j, i), vom(m9(m3(j)), i));
  });
}

void S00117(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00117", "SHRST", divides}, F, FLAG, ERRMES, [](Guards& g) {
    // Here j runs over set 3, which needs one more step: map 1 turns it into a set 2 index, and
    // maps 3 and 9 then lead on to the row of C00029. C00024 is itself indexed by set 3, so it
    // takes j unmapped.
    const Map m1 = map(1), m3 = map(3), m9 = map(9);
    const In vst(C00024), vom(C00029);
    for (int32_t i : set(1))
      for (int32_t j : set(3)) C00143(j, i) = g.dive(vst(j, i), vom(m9(m3(m1(j))), i));
  });
}

// The output of the exporting region j divides its exports.
void S00118(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00118", "SHRXMD", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const Map m3 = map(3), m9 = map(9);
    const In vxmd(C00023), vom(C00029);
    // The divisor uses j, the second index, and not i. For a fixed k and j, the whole range of i
    // is therefore divided by one value.
    for (int32_t i : set(1))
      for (int32_t j : set(1))
        for (int32_t k : set(2)) C00144(k, j, i) = g.dive(vxmd(k, j, i), vom(m9(m3(k)), j));
  });
}

// C00145 is the common divisor of S00120, S00121 and S00122. With 30 in C00011, 50 in C00017
// summed over set 7 and 20 in C00007, it holds 100, and the shares come to 0.3, 0.5 in total and
// 0.2. They add up to 1, apart from rounding, wherever the divisor is not zero.
void S00119(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00119", "VIM", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vipm(C00011), vifm(C00017), vigm(C00007);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) {
        // The lambda parameter s hides the outer s being defined, so inside the sum s is the set 7
        // index and afterwards it is the total.
        const double s = sum(7, [&](int32_t s) { return vifm(j, s, i); });
        C00145(j, i) = store(vipm(j, i) + s + vigm(j, i));
      }
  });
}

void S00120(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00120", "SHRIFM", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio271(C00146, C00017, C00145, g); });
}

void S00121(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00121", "SHRIPM", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio21(C00147, C00011, C00145, g); });
}

void S00122(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00122", "SHRIGM", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio21(C00148, C00007, C00145, g); });
}

// Together with S00124 and S00125 this splits C00028 by use, in the same way as the import shares
// split C00145. The divisor is read as given and is not rebuilt from the three numerators, so
// nothing here forces these shares to add up to 1.
void S00123(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00123", "SHRDFM", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio271(C00149, C00018, C00028, g); });
}

void S00124(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00124", "SHRDPM", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio21(C00150, C00009, C00028, g); });
}

void S00125(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00125", "SHRDGM", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio21(C00151, C00005, C00028, g); });
}

void S00126(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00126", "SHREM", divides}, F, FLAG, ERRMES, [](Guards& g) {
    // Map 11 gives the row of C00016 for k. The row of C00029 is found from that mapped index,
    // through map 5 and then map 7, so m11 has to be applied first in both lookups.
    const Map m5 = map(5), m7 = map(7), m11 = map(11);
    const In vfm(C00016), vom(C00029);
    for (int32_t i : set(1))
      for (int32_t j : set(7))
        for (int32_t k : set(11)) C00152(k, j, i) = g.dive(vfm(m11(k), j, i), vom(m7(m5(m11(k))), i));
  });
}

// Fills the rows of C00153 that map 1 reaches from set 3; S00128 fills those that map 2 reaches
// from set 4. Both assign and do not accumulate, so a repeated run does not count anything twice.
void S00127(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00127", "VXW", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m1 = map(1);
    const In vst(C00024), vxwd(C00022);
    for (int32_t i : set(1))
      for (int32_t j : set(3)) {
        // The sum runs over the last index of C00022 with i held in the middle. For sales of 10
        // and 20 and a C00024 entry of 5, the stored value is 35.
        const double s = sum(1, [&](int32_t s) { return vxwd(m1(j), i, s); });
        C00153(m1(j), i) = store(vst(j, i) + s);
      }
  });
}

// No C00024 term appears here, because that array is indexed by set 3 and this routine covers set
// 4.
void S00128(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00128", "VXW", plain}, F, FLAG, ERRMES, [](Guards&) {
    const Map m2 = map(2);
    const In vxwd(C00022);
    for (int32_t i : set(1))
      for (int32_t j : set(4)) C00153(m2(j), i) = store(sum(1, [&](int32_t s) { return vxwd(m2(j), i, s); }));
  });
}

// W(i) = SUM(s in set 2: X(s, i)).
template <class W>
void total_over2(W& w, const RealArray& x) {
  // Sums away the first index, so X must have set 2 first and set 1 second. S00129, S00131 and
  // S00138 rely on this layout.
  const In c(x);
  for (int32_t i : set(1)) w(i) = store(sum(2, [&](int32_t s) { return c(s, i); }));
}

// Reads C00153 over the whole of set 2, so both S00127 and S00128 must have run before it.
void S00129(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00129", "VXWREGION", plain}, F, FLAG, ERRMES, [](Guards&) { total_over2(C00154, C00153); });
}

void S00130(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00130", "VIW", plain}, F, FLAG, ERRMES, [](Guards&) {
    // In C00021 the summed index is the middle one and i is last, the reverse of the way S00127
    // reads C00022. Exchanging s and i would total the flows by the other partner.
    const In viws(C00021);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) C00155(j, i) = store(sum(1, [&](int32_t s) { return viws(j, s, i); }));
  });
}

void S00131(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00131", "VIWREGION", plain}, F, FLAG, ERRMES, [](Guards&) { total_over2(C00156, C00155); });
}

void S00132(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00132", "VENDWREG", plain}, F, FLAG, ERRMES, [](Guards&) {
    // Set 6 uses the same two lookup steps, map 5 then map 7, as S00126 uses after its map 11.
    const Map m5 = map(5), m7 = map(7);
    const In vom(C00029);
    for (int32_t i : set(1)) C00157(i) = store(sum(6, [&](int32_t s) { return vom(m7(m5(s)), i); }));
  });
}

void S00133(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00133", "VENDWWLD", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vendwreg(C00157);
    // C00158 is a single number, so it is assigned without an index. It adds up C00157 as stored
    // by S00132, which must run first.
    C00158 = store(sum(1, [&](int32_t s) { return vendwreg(s); }));
  });
}

void S00134(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00134", "UTILPRIVEV", plain}, F, FLAG, ERRMES, [](Guards&) { copy1(C00159, C00139); });
}

// Copies whatever C00140 holds when the row is run, which is 1 for each i straight after S00114.
// The copy is a separate array, so later changes to one do not show in the other.
void S00135(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00135", "UTILGOVEV", plain}, F, FLAG, ERRMES, [](Guards&) { copy1(C00160, C00140); });
}

void S00136(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00136", "UTILSAVEEV", plain}, F, FLAG, ERRMES, [](Guards&) { copy1(C00161, C00141); });
}

void S00137(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00137", "VPAEV", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In vpa(C00034);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) C00162(j, i) = store(vpa(j, i));
  });
}

void S00138(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00138", "VPAREGEV", plain}, F, FLAG, ERRMES, [](Guards&) { total_over2(C00163, C00162); });
}

// Divides each C00162 entry by its total from S00138, so for each i the shares add up to 1, apart
// from rounding, if the total is not zero. Entries of 40 and 60 give 0.4 and 0.6.
void S00139(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00139", "CONSHREV", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In vpaev(C00162), vparegev(C00163);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) C00164(j, i) = g.dive(vpaev(j, i), vparegev(i));
  });
}

// The three sums and the reciprocal do not depend on j: formed once per i
// (the reciprocal's strict guard counts nothing).
void S00140(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00140", "EYEV", divides}, F, FLAG, ERRMES, [](Guards& g) {
    // C00164 supplies the weights, so S00139 must run first. The weighted sum of C00083 is formed
    // here again because S00141, which stores it in C00166, comes later in the table.
    const In alpha(C00087), c83(C00083), conshrev(C00164);
    for (int32_t i : set(1)) {
      // Kept as a float, unlike sn and sa, so the divisor is rounded before the reciprocal is
      // taken.
      const float sd = sum(2, [&](int32_t s) { return c83(s, i) * conshrev(s, i); });
      const double sn = sum(2, [&](int32_t s) { return c83(s, i) * conshrev(s, i) * alpha(s, i); });
      const double sa = sum(2, [&](int32_t s) { return alpha(s, i) * conshrev(s, i); });
      // Take weights 0.4 and 0.6, C00083 of 0.5 and 1.0, and C00087 of 0.2 and 0.5. Then sd is
      // 0.8, sn is 0.34 and sa is 0.38, which gives 0.745 and 1.17. Their weighted total, 0.298 +
      // 0.702, is 1, and this holds in general while the weights add up to 1, which makes it a
      // useful check after a change.
      for (int32_t j : set(2)) {
        // The reciprocal for each element: an empty set 2 divides nothing.
        const double r = g.dive(1.0f, sd);
        C00165(j, i) = store(((1.0 - alpha(j, i)) * c83(j, i) + sn) * r + alpha(j, i) - sa);
      }
    }
  });
}

void S00141(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00141", "UELASPRIVEV", plain}, F, FLAG, ERRMES, [](Guards&) {
    const In c83(C00083), conshrev(C00164);
    for (int32_t i : set(1)) C00166(i) = store(sum(2, [&](int32_t s) { return c83(s, i) * conshrev(s, i); }));
  });
}

// The numerators are the very terms that S00141 added up, so the results add up to 1 over set 2
// when C00166 is not zero. Terms of 0.2 and 0.6 over 0.8 give 0.25 and 0.75.
void S00142(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00142", "XWCONSHREV", divides}, F, FLAG, ERRMES, [](Guards& g) {
    const In c83(C00083), conshrev(C00164), uelas(C00166);
    for (int32_t i : set(1))
      for (int32_t j : set(2)) C00167(j, i) = g.dive(c83(j, i) * conshrev(j, i), uelas(i));
  });
}

// C00168 becomes the divisor of S00147, S00148 and S00149, so this copy has to come before them.
void S00143(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00143", "INCOMEEV", plain}, F, FLAG, ERRMES, [](Guards&) { copy1(C00168, C00036); });
}

void S00144(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00144", "PRIVEXPEV", plain}, F, FLAG, ERRMES, [](Guards&) { copy1(C00169, C00035); });
}

void S00145(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00145", "GOVEXPEV", plain}, F, FLAG, ERRMES, [](Guards&) { copy1(C00170, C00033); });
}

void S00146(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00146", "SAVEEV", plain}, F, FLAG, ERRMES, [](Guards&) { copy1(C00171, C00003); });
}

// Works on the copies C00169 and C00168, not on C00035 and C00036, so the share follows the copied
// levels if the two sets of arrays come to differ.
void S00147(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00147", "XSHRPRIVEV", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio1(C00172, C00169, C00168, g); });
}

void S00148(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00148", "XSHRGOVEV", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio1(C00173, C00170, C00168, g); });
}

void S00149(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00149", "XSHRSAVEEV", divides}, F, FLAG, ERRMES, [](Guards& g) { ratio1(C00174, C00171, C00168, g); });
}

void S00150(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00150", "UTILELASEV", plain}, F, FLAG, ERRMES, [](Guards&) { copy1(C00175, C00135); });
}

void S00151(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00151", "GDP", plain}, F, FLAG, ERRMES, [](Guards&) {
    // Map 4 and then map 9 lead from set 5 to a row of C00027; the other arrays read here take
    // their set indices directly.
    const Map m4 = map(4), m9 = map(9);
    const In vpa(C00034), vga(C00032), voa(C00027), vxwd(C00022), vst(C00024), viws(C00021);
    for (int32_t i : set(1)) {
      const double s1 = sum(2, [&](int32_t s) { return vpa(s, i); });
      const double s2 = sum(2, [&](int32_t s) { return vga(s, i); });
      const double s3 = sum(5, [&](int32_t s) { return voa(m9(m4(s)), i); });
      // Flows leaving i have i in the middle of C00022, while s6 has i last in C00021 and so
      // counts flows arriving at i. Only s6 is subtracted: 60 + 20 + 15 + 30 + 5 - 28 gives 102.
      const double s4 = sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return vxwd(t, i, s); }); });
      const double s5 = sum(3, [&](int32_t s) { return vst(s, i); });
      const double s6 = sum(1, [&](int32_t s) { return sum(2, [&](int32_t t) { return viws(t, s, i); }); });
      C00176(i) = store(s1 + s2 + s3 + s4 + s5 - s6);
    }
  });
}

void S00152(const FormulaArgs& F, char FLAG, std::string& ERRMES) {
  run({"S00152", "VXWCOMMOD", plain}, F, FLAG, ERRMES, [](Guards&) {
    // The kept index is now set 2 and the sum runs over set 1, the opposite of S00129, so
    // total_over2 does not fit here.
    const In vxw(C00153);
    for (int32_t i : set(2)) C00177(i) = store(sum(1, [&](int32_t s) { return vxw(i, s); }));
  });
}

}  // namespace novek
