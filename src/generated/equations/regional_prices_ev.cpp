// Group M00022: the regional supply and demand price indices REGSUPRICE
// and REGDEMPRICE, the private demand PRIVDMNDSEV and the private
// utility elasticity UTILELASPRIVEV of the equivalent-variation block;
// then the table of the driver M00022 (its terms-of-trade, utility,
// distribution, expenditure and saving equations are all interpreted).
//
// Sets: 1 regions, 2 traded commodities, 3 margin commodities, 9 all
// commodities. Maps: 1 (set 3 into 2), 3 (2 into 7), 9 (7 into 9).
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// Column of pm (position in set 9 of element x of set 2, region r).
inline int64_t pm_col(const Rows& R, int32_t x, int32_t r) {
  return R.map(9, R.map(3, x)) + static_cast<int64_t>(r - 1) * R.size(9);
}

// REGDEMPRICE: rows r, s over set 1 and i over set 2 in the row; the
// value of imports from s at world prices, C00124(i, s, r) C00021(i, s, r),
// times sign, at col(i, s, r).
template <class Col>
void import_value_rows(Rows& R, double sign, Col&& col) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t s : R.set(1))
        for (int32_t i : R.set(2))
          R.put(sign * (d(C00124(i, s, r)) * C00021(i, s, r)), [&] { return col(i, s, r); });
    });
}

}  // namespace

// REGSUPRICE (120), pm: rows r; the traded commodities' C00291(i, r) less
// the margin commodities' C00024(j, r), which meet at the margin columns.
void S00863(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00863", "pm", "REGSUPRICE", 5, 120, true}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t i : R.set(2)) R.first(d(C00291(i, r)), [&] { return pm_col(R, i, r); });
        for (int32_t j : R.set(3)) R.add(-d(C00024(j, r)), [&] { return pm_col(R, R.map(1, j), r); });
      });
  });
}

// REGDEMPRICE (121): rows r over set 1.
void S00867(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00867", "pm", "REGDEMPRICE", 5, 121}, [](Rows& R) {
    import_value_rows(R, -1.0, [&](int32_t i, int32_t s, int32_t) { return pm_col(R, i, s); });
  });
}
void S00868(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00868", "tx", "REGDEMPRICE", 121, 121}, [](Rows& R) {
    import_value_rows(R, 1.0, [&](int32_t i, int32_t s, int32_t) {
      return i + static_cast<int64_t>(s - 1) * R.size(2);
    });
  });
}
void S00869(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00869", "txs", "REGDEMPRICE", 122, 121}, [](Rows& R) {
    import_value_rows(R, 1.0, [&](int32_t i, int32_t s, int32_t r) {
      return i + (static_cast<int64_t>(r - 1) * R.size(1) + (s - 1)) * R.size(2);
    });
  });
}
void S00870(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00870", "atm", "REGDEMPRICE", 128, 121}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t j : R.set(3)) R.put(d(C00348(j, r)), [&] { return R.map(1, j); });
      });
  });
}

// PRIVDMNDSEV (124), pop: rows (i, r) over (set 2, set 1); C00165(i, r) - 1
// at r.
void S00882(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00882", "pop", "PRIVDMNDSEV", 30, 124}, [](Rows& R) {
    for (int32_t r : R.set(1))
      for (int32_t i : R.set(2)) R.row([&] { R.put(d(C00165(i, r)) + (-1.0), [&] { return r; }); });
  });
}

// UTILELASPRIVEV (126), ypev: rows r; the sum over set 2 of C00167(i, r),
// rounded after every term, at r.
void S00889(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00889", "ypev", "UTILELASPRIVEV", 171, 126}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        float sum = 0.0f;
        for (int32_t i : R.set(2)) sum = sum + -C00167(i, r);
        R.put(-sum, [&] { return r; });
      });
  });
}

// ---------------------------------------------------------------------------
// The driver M00022.

namespace {

using table::G;
using table::I;

constexpr Call kREGSUPRICE[] = {G(5, S00863), I(121, 292, 2, 1), I(122, 22, 2, 1, 1),
                                I(161, 154, 1)};
constexpr Call kREGDEMPRICE[] = {G(5, S00867),    G(121, S00868),  G(122, S00869),
                                 G(128, S00870),  I(129, 349, 2, 1), I(130, 350, 1, 1),
                                 I(131, 351, 1),  I(135, 333, 3, 1), I(162, 156, 1)};
constexpr Call kTOTeq[] = {I(161), I(162), I(163)};
constexpr Call kGOVUSHD[] = {I(30), I(168), I(172)};
constexpr Call kPRIVDMNDSEV[] = {G(30, S00882), I(171, 165, 2, 1), I(173)};
constexpr Call kPRIVATEUEV[] = {I(30), I(169, 166, 1), I(171)};
constexpr Call kUTILELASPRIVEV[] = {I(167), G(171, S00889), I(173, 167, 2, 1)};
constexpr Call kDPARAVEV[] = {I(137, 172, 1), I(138, 173, 1), I(139, 174, 1), I(176)};
constexpr Call kUTILITELASTICEV[] = {I(166), I(167, 126, 1), I(176)};
constexpr Call kPCONSEXPEV[] = {I(137), I(166), I(167), I(171), I(174)};
constexpr Call kGOVCONSEXPEV[] = {I(138), I(166), I(172), I(174)};
constexpr Call kSAVINGEV[] = {I(139), I(166), I(174), I(175)};
constexpr Call kSAVEUEV[] = {I(170), I(175)};

const Equation kM00022[] = {
    {"REGSUPRICE", 120, kREGSUPRICE},         {"REGDEMPRICE", 121, kREGDEMPRICE},
    {"TOTeq", 122, kTOTeq},                   {"GOVUSHD", 123, kGOVUSHD},
    {"PRIVDMNDSEV", 124, kPRIVDMNDSEV},       {"PRIVATEUEV", 125, kPRIVATEUEV},
    {"UTILELASPRIVEV", 126, kUTILELASPRIVEV}, {"DPARAVEV", 127, kDPARAVEV},
    {"UTILITELASTICEV", 128, kUTILITELASTICEV}, {"PCONSEXPEV", 129, kPCONSEXPEV},
    {"GOVCONSEXPEV", 130, kGOVCONSEXPEV},     {"SAVINGEV", 131, kSAVINGEV},
    {"SAVEUEV", 132, kSAVEUEV},
};

}  // namespace

std::span<const Equation> group_M00022() { return kM00022; }

void M00022(EquationArgs& A, std::string& ERRMES) { run_group("M00022", kM00022, A, ERRMES); }

}  // namespace novek::eq
