// Group M00020: the tax-ratio sums, regional income and its split between
// private, government and saving uses, the regional price index and the
// regional utility (equations 97 to 106, most of whose submatrices are
// interpreted); then the table of the driver M00020.
//
// Every generated routine here has one row per region r with one entry in
// column r. INCOME = C00036, INDTAX = C00133, SHRGOVen = C00070, SHRGOVne =
// C00071, XSHRGOV = C00127, UTILELAS = C00135, DPARPRIV/GOV/SAVE = C00136
// to C00138, UTILPRIV/GOV/SAVE = C00139 to C00141.
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// One row per region, value(r) in column r.
template <class Value>
void per_region(Rows& R, Value&& value) {
  for (int32_t r : R.set(1)) R.row([&] { R.put(value(r), [&] { return r; }); });
}

// UTILITY's terms of a use's distribution parameter: -(ln U(r) x DPAR(r)),
// the logarithm in single precision and guarded (a U(r) of 0.0 or below
// stops the routine at that row).
void log_utility(Rows& R, RealArray& U, RealArray& DPAR) {
  for (int32_t r : R.set(1))
    R.row([&] {
      double ln;
      if (R.log(U(r), ln)) R.put(-(static_cast<double>(gen::single(ln)) * DPAR(r)), [&] { return r; });
    });
}

}  // namespace

// REGIONALINCOME (99).
void S00775(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00775", "y", "REGIONALINCOME", 29, 99},
            [](Rows& R) { per_region(R, [](int32_t r) { return d(C00036(r)) - C00133(r); }); });
}
void S00777(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00777", "del_indtaxr", "REGIONALINCOME", 141, 99},
            [](Rows& R) { per_region(R, [](int32_t r) { return -(d(C00036(r)) * 100.0); }); });
}

// PRICEINDEXREG (105).
void S00802(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00802", "pgEN", "PRICEINDEXREG", 63, 105},
            [](Rows& R) { per_region(R, [](int32_t r) { return -(d(C00070(r)) * C00127(r)); }); });
}
void S00803(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00803", "pgNE", "PRICEINDEXREG", 64, 105},
            [](Rows& R) { per_region(R, [](int32_t r) { return -(d(C00071(r)) * C00127(r)); }); });
}

// UTILITY (106): the guarded quotients of UTILELAS and the guarded
// logarithms of the utilities.
void S00805(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00805", "y", "UTILITY", 29, 106},
            [](Rows& R) { per_region(R, [&](int32_t r) { return R.div(-1.0, C00135(r)); }); });
}
void S00806(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00806", "pop", "UTILITY", 30, 106},
            [](Rows& R) { per_region(R, [&](int32_t r) { return R.div(1.0, C00135(r)); }); });
}
void S00807(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00807", "dppriv", "UTILITY", 137, 106}, [](Rows& R) { log_utility(R, C00139, C00136); });
}
void S00808(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00808", "dpgov", "UTILITY", 138, 106}, [](Rows& R) { log_utility(R, C00140, C00137); });
}
void S00809(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00809", "dpsave", "UTILITY", 139, 106}, [](Rows& R) { log_utility(R, C00141, C00138); });
}
void S00812(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00812", "p", "UTILITY", 148, 106},
            [](Rows& R) { per_region(R, [&](int32_t r) { return R.div(1.0, C00135(r)); }); });
}

// ---------------------------------------------------------------------------
// The driver M00020.

namespace {

using table::G;
using table::I;

constexpr Call kDINDTAXRATIO[] = {I(42), I(43), I(44), I(45), I(46), I(47), I(48), I(141)};
constexpr Call kDTAXRATIO[] = {I(42), I(43), I(44), I(45), I(46), I(47), I(48), I(49), I(142)};
constexpr Call kREGIONALINCOME[] = {G(29, S00775), I(140, 132, 1), G(141, S00777), I(143, 36, 1)};
constexpr Call kDPARAV[] = {I(137, 126, 1), I(138, 127, 1), I(139, 128, 1), I(144)};
constexpr Call kUTILITELASTIC[] = {I(36, 126, 1), I(136), I(144)};
constexpr Call kPRIVCONSEXP[] = {I(29), I(36), I(37), I(136), I(137)};
constexpr Call kGOVCONSEXP[] = {I(29), I(34), I(136), I(138)};
constexpr Call kSAVING[] = {I(1), I(2), I(29), I(136), I(139)};
constexpr Call kPRICEINDEXREG[] = {I(1, 128, 1), I(35, 126, 1), G(63, S00802), G(64, S00803), I(148)};
constexpr Call kUTILITY[] = {G(29, S00805),  G(30, S00806), G(137, S00807), G(138, S00808),
                             G(139, S00809), I(145),        I(146),         G(148, S00812)};

const Equation kM00020[] = {
    {"DINDTAXRATIO", 97, kDINDTAXRATIO},     {"DTAXRATIO", 98, kDTAXRATIO},
    {"REGIONALINCOME", 99, kREGIONALINCOME}, {"DPARAV", 100, kDPARAV},
    {"UTILITELASTIC", 101, kUTILITELASTIC},  {"PRIVCONSEXP", 102, kPRIVCONSEXP},
    {"GOVCONSEXP", 103, kGOVCONSEXP},        {"SAVING", 104, kSAVING},
    {"PRICEINDEXREG", 105, kPRICEINDEXREG},  {"UTILITY", 106, kUTILITY},
};

}  // namespace

std::span<const Equation> group_M00020() { return kM00020; }

void M00020(EquationArgs& A, std::string& ERRMES) { run_group("M00020", kM00020, A, ERRMES); }

}  // namespace novek::eq
