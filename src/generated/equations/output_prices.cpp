// Group M00013, second half: the output-price link OUTPUTPRICES, the
// output-tax ratio TOUTRATIO and the nest prices E_pflab, E_pfENER,
// E_pfNELY and E_pfNCOL, each a share-weighted sum over the members of its
// subset of the members' prices less their technologies; then the table of
// the driver M00013.
//
// Sets: 1 regions, 2 traded commodities, 6 endowments, 7 sectors, 9 all
// commodities, 16 energy, 19 non-electricity energy, 23 non-coal energy,
// 24 labour. Maps: 3 (set 2 into 7), 9 (7 into 9), 16 (16 into 2), 21 (19
// into 16), 28 (23 into 2), 32 (24 into 6).
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// (x, a) over (set s, set 1).
inline int64_t col_x_1(const Rows& R, int32_t s, int32_t x, int32_t a) {
  return x + static_cast<int64_t>(a - 1) * R.size(s);
}
// (x, b, a) over (set s, set 7, set 1).
inline int64_t col_x_7_1(const Rows& R, int32_t s, int32_t x, int32_t b, int32_t a) {
  return x + (static_cast<int64_t>(b - 1) + static_cast<int64_t>(a - 1) * R.size(7)) * R.size(s);
}

// OUTPUTPRICES: rows (b, a); the constant at (map 9 of b, a).
void output_price_link(Rows& R, double value) {
  for (int32_t a : R.set(1))
    for (int32_t b : R.set(7))
      R.row([&] { R.put(value, [&] { return col_x_1(R, 9, R.map(9, b), a); }); });
}

// TOUTRATIO: rows a, b over set 7 in the row; W(map 9 of b, a) times sign
// at (map 9 of b, a).
void output_tax_rows(Rows& R, RealArray& W, double sign) {
  for (int32_t a : R.set(1))
    R.row([&] {
      for (int32_t b : R.set(7)) {
        const int32_t i = R.map(9, b);
        R.put(sign * W(i, a), [&] { return col_x_1(R, 9, i, a); });
      }
    });
}

// The nest-price equations E_pfENER, E_pfNELY, E_pfNCOL share one shape:
// rows (b, a), c over the equation's own set in the row, g(c) the position
// of c in set 2 and W the equation's share array. Which variable the entry
// belongs to:
enum class NestPart { pm, pim, tfd, tfm };

template <class Pos>
void nest_price(Rows& R, int32_t cset, Pos&& g, RealArray& W, NestPart part) {
  for (int32_t a : R.set(1))
    for (int32_t b : R.set(7))
      R.row([&] {
        for (int32_t c : R.set(cset)) {
          const int32_t k = g(c);
          switch (part) {
            case NestPart::pm:
              R.put(-((1.0 - C00093(k, b, a)) * W(c, b, a)),
                    [&] { return col_x_1(R, 9, R.map(9, R.map(3, k)), a); });
              break;
            case NestPart::pim:
              R.put(-(d(C00093(k, b, a)) * W(c, b, a)), [&] { return col_x_1(R, 2, k, a); });
              break;
            case NestPart::tfd:
              R.put(-((1.0 - C00093(k, b, a)) * W(c, b, a)),
                    [&] { return col_x_7_1(R, 2, k, b, a); });
              break;
            case NestPart::tfm:
              R.put(-(d(C00093(k, b, a)) * W(c, b, a)), [&] { return col_x_7_1(R, 2, k, b, a); });
              break;
          }
        }
      });
}

// g(c) of the three nest equations.
struct EnergyPos {
  const Rows& R;
  int32_t operator()(int32_t c) const { return R.map(16, c); }
};
struct NonElectricityPos {
  const Rows& R;
  int32_t operator()(int32_t c) const { return R.map(16, R.map(21, c)); }
};
struct NonCoalPos {
  const Rows& R;
  int32_t operator()(int32_t c) const { return R.map(28, c); }
};

void energy(Rows& R, NestPart p) { nest_price(R, 16, EnergyPos{R}, C00076, p); }
void non_electricity(Rows& R, NestPart p) { nest_price(R, 19, NonElectricityPos{R}, C00079, p); }
void non_coal(Rows& R, NestPart p) { nest_price(R, 23, NonCoalPos{R}, C00080, p); }

// The technologies inside a nest. The firms' demands for the members of a
// nest follow the members' effective prices, each price less the member's
// technology: that of the commodity (or endowment), of the using sector and
// of the region, and, for a member that is itself a composite, the
// composite's own technology. The nest's price is the shares' average of
// the effective prices, so that the values of the members add up to the
// nest's value as the demands move them: the technology of member c enters
// with +W(c, b, a), that of the sector and of the region with the sum of
// the shares, and that of a composite below the nest with the shares of its
// members.
enum class NestTech { member, sector, region };

// Rows (b, a); the member technology at g(c) (its position in the
// technology's own set), the sector's at b, the region's at a.
template <class Pos>
void nest_technology(Rows& R, int32_t cset, Pos&& g, RealArray& W, NestTech part) {
  for (int32_t a : R.set(1))
    for (int32_t b : R.set(7))
      R.row([&] {
        if (part == NestTech::member) {
          for (int32_t c : R.set(cset)) R.put(W(c, b, a), [&] { return g(c); });
          return;
        }
        gen::Sum w;
        for (int32_t c : R.set(cset)) w.add(W(c, b, a));
        R.put(w, [&] { return part == NestTech::sector ? b : a; });
      });
}

// Rows (b, a); the technology of the composite of the members of set 19
// (the non-electricity fuels) or set 23 (the non-coal fuels) at (b, a),
// with the shares of those of the nest's members that belong to it.
template <class Pos, class Member>
void composite_technology(Rows& R, int32_t cset, Pos&& g, RealArray& W, Member&& member) {
  for (int32_t a : R.set(1))
    for (int32_t b : R.set(7))
      R.row([&] {
        gen::Sum w;
        for (int32_t c : R.set(cset))
          if (member(g(c))) w.add(W(c, b, a));
        R.put(w, [&] { return col_x_1(R, 7, b, a); });
      });
}

// Whether the commodity at position k of set 2 belongs to set 19 or to set 23.
bool non_electricity_fuel(const Rows& R, int32_t k) {
  for (int32_t x : R.set(19))
    if (R.map(16, R.map(21, x)) == k) return true;
  return false;
}
bool non_coal_fuel(const Rows& R, int32_t k) {
  for (int32_t x : R.set(23))
    if (R.map(28, x) == k) return true;
  return false;
}

}  // namespace

// OUTPUTPRICES (32): -1 for pm, 1 for ps, -1 for to.
void S00400(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00400", "pm", "OUTPUTPRICES", 5, 32},
            [](Rows& R) { output_price_link(R, -1.0); });
}
void S00401(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00401", "ps", "OUTPUTPRICES", 13, 32},
            [](Rows& R) { output_price_link(R, 1.0); });
}
void S00402(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00402", "to", "OUTPUTPRICES", 38, 32},
            [](Rows& R) { output_price_link(R, -1.0); });
}

// TOUTRATIO (33): -PTAX for pm and qo, VOA for to, INCOME x 100 for
// del_taxrout.
void S00403(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00403", "pm", "TOUTRATIO", 5, 33},
            [](Rows& R) { output_tax_rows(R, C00049, -1.0); });
}
void S00404(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00404", "qo", "TOUTRATIO", 14, 33},
            [](Rows& R) { output_tax_rows(R, C00049, -1.0); });
}
void S00406(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00406", "to", "TOUTRATIO", 38, 33},
            [](Rows& R) { output_tax_rows(R, C00027, 1.0); });
}
void S00407(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00407", "del_taxrout", "TOUTRATIO", 46, 33}, [](Rows& R) {
    for (int32_t a : R.set(1)) R.row([&] { R.put(d(C00036(a)) * 100.0, [&] { return a; }); });
  });
}

// E_pflab (34), pfe: rows (b, a), c over set 24 in the row; -SLab(c, b, a)
// at pfe(map 32 of c, b, a).
void S00408(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00408", "pfe", "E_pflab", 15, 34}, [](Rows& R) {
    for (int32_t a : R.set(1))
      for (int32_t b : R.set(7))
        R.row([&] {
          for (int32_t c : R.set(24))
            R.put(-d(C00075(c, b, a)), [&] { return col_x_7_1(R, 6, R.map(32, c), b, a); });
        });
  });
}

// E_pflab (34), the labour endowments' technologies: +SLab(c, b, a) at
// afecom(map 32 of c); the sum of the shares at afesec(b) and afereg(a).
void S01728(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01728", "afecom", "E_pflab", 106, 34}, [](Rows& R) {
    nest_technology(R, 24, [&](int32_t c) { return R.map(32, c); }, C00075, NestTech::member);
  });
}
void S01729(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01729", "afesec", "E_pflab", 107, 34}, [](Rows& R) {
    nest_technology(R, 24, [&](int32_t c) { return R.map(32, c); }, C00075, NestTech::sector);
  });
}
void S01730(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01730", "afereg", "E_pflab", 108, 34}, [](Rows& R) {
    nest_technology(R, 24, [&](int32_t c) { return R.map(32, c); }, C00075, NestTech::region);
  });
}

// E_pfENER (35): c over set 16, g(c) = map 16 of c, W = shrENERT.
void S00410(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00410", "pm", "E_pfENER", 5, 35}, [](Rows& R) { energy(R, NestPart::pm); });
}
void S00411(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00411", "pim", "E_pfENER", 8, 35}, [](Rows& R) { energy(R, NestPart::pim); });
}
void S00413(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00413", "tfd", "E_pfENER", 103, 35}, [](Rows& R) { energy(R, NestPart::tfd); });
}
void S00414(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00414", "tfm", "E_pfENER", 104, 35}, [](Rows& R) { energy(R, NestPart::tfm); });
}

// E_pfENER's technologies: the non-electricity composite's afNELY and the
// non-coal composite's afNCOL with their members' shares, each fuel's
// afcom with its share, afsec and afreg with the sum of the shares.
void S01731(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01731", "afNELY", "E_pfENER", 69, 35}, [](Rows& R) {
    composite_technology(R, 16, EnergyPos{R}, C00076, [&](int32_t k) { return non_electricity_fuel(R, k); });
  });
}
void S01732(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01732", "afNCOL", "E_pfENER", 70, 35}, [](Rows& R) {
    composite_technology(R, 16, EnergyPos{R}, C00076, [&](int32_t k) { return non_coal_fuel(R, k); });
  });
}
void S01733(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01733", "afcom", "E_pfENER", 99, 35},
            [](Rows& R) { nest_technology(R, 16, EnergyPos{R}, C00076, NestTech::member); });
}
void S01734(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01734", "afsec", "E_pfENER", 100, 35},
            [](Rows& R) { nest_technology(R, 16, EnergyPos{R}, C00076, NestTech::sector); });
}
void S01735(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01735", "afreg", "E_pfENER", 101, 35},
            [](Rows& R) { nest_technology(R, 16, EnergyPos{R}, C00076, NestTech::region); });
}

// E_pfNELY (36): c over set 19, g(c) = map 16 of map 21 of c, W = SNELY.
void S00415(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00415", "pm", "E_pfNELY", 5, 36}, [](Rows& R) { non_electricity(R, NestPart::pm); });
}
void S00416(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00416", "pim", "E_pfNELY", 8, 36}, [](Rows& R) { non_electricity(R, NestPart::pim); });
}
void S00418(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00418", "tfd", "E_pfNELY", 103, 36}, [](Rows& R) { non_electricity(R, NestPart::tfd); });
}
void S00419(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00419", "tfm", "E_pfNELY", 104, 36}, [](Rows& R) { non_electricity(R, NestPart::tfm); });
}

// E_pfNELY's technologies: the non-coal composite's afNCOL with its
// members' shares, afcom, afsec and afreg as in E_pfENER.
void S01736(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01736", "afNCOL", "E_pfNELY", 70, 36}, [](Rows& R) {
    composite_technology(R, 19, NonElectricityPos{R}, C00079, [&](int32_t k) { return non_coal_fuel(R, k); });
  });
}
void S01737(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01737", "afcom", "E_pfNELY", 99, 36},
            [](Rows& R) { nest_technology(R, 19, NonElectricityPos{R}, C00079, NestTech::member); });
}
void S01738(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01738", "afsec", "E_pfNELY", 100, 36},
            [](Rows& R) { nest_technology(R, 19, NonElectricityPos{R}, C00079, NestTech::sector); });
}
void S01739(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01739", "afreg", "E_pfNELY", 101, 36},
            [](Rows& R) { nest_technology(R, 19, NonElectricityPos{R}, C00079, NestTech::region); });
}

// E_pfNCOL (37): c over set 23, g(c) = map 28 of c, W = SNCOL.
void S00420(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00420", "pm", "E_pfNCOL", 5, 37}, [](Rows& R) { non_coal(R, NestPart::pm); });
}
void S00421(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00421", "pim", "E_pfNCOL", 8, 37}, [](Rows& R) { non_coal(R, NestPart::pim); });
}
void S00423(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00423", "tfd", "E_pfNCOL", 103, 37}, [](Rows& R) { non_coal(R, NestPart::tfd); });
}
void S00424(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00424", "tfm", "E_pfNCOL", 104, 37}, [](Rows& R) { non_coal(R, NestPart::tfm); });
}
// E_pfNCOL's technologies: afcom, afsec and afreg as in E_pfENER.
void S01740(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01740", "afcom", "E_pfNCOL", 99, 37},
            [](Rows& R) { nest_technology(R, 23, NonCoalPos{R}, C00080, NestTech::member); });
}
void S01741(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01741", "afsec", "E_pfNCOL", 100, 37},
            [](Rows& R) { nest_technology(R, 23, NonCoalPos{R}, C00080, NestTech::sector); });
}
void S01742(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01742", "afreg", "E_pfNCOL", 101, 37},
            [](Rows& R) { nest_technology(R, 23, NonCoalPos{R}, C00080, NestTech::region); });
}

// ---------------------------------------------------------------------------
// The driver M00013.

namespace {

using table::G;
using table::I;

constexpr Call kPHHLDDOM[] = {G(5, S00372), I(10), I(76, 25, 2), I(77), I(79, 25, 2)};
constexpr Call kTIURATIO[] = {G(5, S00377),      I(8, 310, 2, 1),  I(18, 44, 2, 7, 1),
                              I(29, 46, 1),      G(44, S00381),    I(87, 45, 2, 7, 1),
                              G(103, S00383),    G(104, S00384)};
constexpr Call kINDDOM[] = {G(5, S00385), G(8, S00386), I(18), I(87), G(103, S00389), G(104, S00390)};
constexpr Call kMPFACTPRICE[] = {G(5, S00391), G(15, S00392)};
constexpr Call kSPFACTPRICE[] = {G(15, S00393), I(21)};
constexpr Call kTFURATIO[] = {G(5, S00395), G(16, S00396), G(21, S00397), I(29, 48, 1), G(45, S00399)};
constexpr Call kOUTPUTPRICES[] = {G(5, S00400), G(13, S00401), G(38, S00402)};
constexpr Call kTOUTRATIO[] = {G(5, S00403), G(14, S00404), I(29, 50, 1), G(38, S00406), G(46, S00407)};
constexpr Call kE_pflab[] = {G(15, S00408), I(58), G(106, S01728), G(107, S01729), G(108, S01730)};
constexpr Call kE_pfENER[] = {G(5, S00410),   G(8, S00411),    I(60),           G(69, S01731),
                              G(70, S01732),  G(99, S01733),   G(100, S01734),  G(101, S01735),
                              G(103, S00413), G(104, S00414)};
constexpr Call kE_pfNELY[] = {G(5, S00415),   G(8, S00416),    I(61),           G(70, S01736),
                              G(99, S01737),  G(100, S01738),  G(101, S01739),  G(103, S00418),
                              G(104, S00419)};
constexpr Call kE_pfNCOL[] = {G(5, S00420),  G(8, S00421),   I(62),          G(99, S01740),
                              G(100, S01741), G(101, S01742), G(103, S00423), G(104, S00424)};

const Equation kM00013[] = {
    {"PHHLDDOM", 16, kPHHLDDOM},       {"TIURATIO", 24, kTIURATIO},   {"INDDOM", 27, kINDDOM},
    {"MPFACTPRICE", 28, kMPFACTPRICE}, {"SPFACTPRICE", 29, kSPFACTPRICE},
    {"TFURATIO", 31, kTFURATIO},       {"OUTPUTPRICES", 32, kOUTPUTPRICES},
    {"TOUTRATIO", 33, kTOUTRATIO},     {"E_pflab", 34, kE_pflab},     {"E_pfENER", 35, kE_pfENER},
    {"E_pfNELY", 36, kE_pfNELY},       {"E_pfNCOL", 37, kE_pfNCOL},
};

}  // namespace

std::span<const Equation> group_M00013() { return kM00013; }

void M00013(EquationArgs& A, std::string& ERRMES) { run_group("M00013", kM00013, A, ERRMES); }

}  // namespace novek::eq
