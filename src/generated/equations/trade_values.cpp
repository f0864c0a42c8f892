// Group M00024: the bilateral import value VREGIM_is and its price twin
// PREGIM_is, the world output VWLDOUT and its uses VWLDOUTUSE, and the
// regional export prices PREGEX_ir_MARG and PREGEX_ir_NMRG (margin and
// non-margin commodities); then the table of the driver M00024 (its
// regional and world trade-value aggregates are all interpreted).
//
// Sets: 1 regions, 2 traded commodities, 3 margin and 4 non-margin
// commodities, 7 sectors, 9 all commodities. Maps: 1 (set 3 into 2), 2 (4
// into 2), 3 (2 into 7), 6 (2 into 8), 9 (7 into 9).
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// Column of pm or qo at (position in set 9 of element x of set 2, r).
inline int64_t all_col(const Rows& R, int32_t x, int32_t r) {
  return R.map(9, R.map(3, x)) + static_cast<int64_t>(r - 1) * R.size(9);
}
// Column (x, r) over (set 2, set 1).
inline int64_t col_2_1(const Rows& R, int32_t x, int32_t r) {
  return x + static_cast<int64_t>(r - 1) * R.size(2);
}
// Column (x, r, s) over (set 2, set 1, set 1).
inline int64_t col_2_1_1(const Rows& R, int32_t x, int32_t r, int32_t s) {
  return x + (static_cast<int64_t>(r - 1) + static_cast<int64_t>(s - 1) * R.size(1)) * R.size(2);
}
// Column (x, j, r) over (set 2, set 7, set 1).
inline int64_t col_2_7_1(const Rows& R, int32_t x, int32_t j, int32_t r) {
  return x + (static_cast<int64_t>(j - 1) + static_cast<int64_t>(r - 1) * R.size(7)) * R.size(2);
}

// VREGIM_is and PREGIM_is: rows (i, s) over (set 2, set 1), r over set 1 in
// the row; the import value C00124(i, r, s) C00021(i, r, s) times sign at
// col(i, r, s). Which variable:
enum class ImportPart { pm, tx, txs };

void import_rows(Rows& R, ImportPart part) {
  for (int32_t s : R.set(1))
    for (int32_t i : R.set(2))
      R.row([&] {
        for (int32_t r : R.set(1)) {
          const double v = d(C00124(i, r, s)) * C00021(i, r, s);
          switch (part) {
            case ImportPart::pm:
              R.put(-v, [&] { return all_col(R, i, r); });
              break;
            case ImportPart::tx:
              R.put(v, [&] { return col_2_1(R, i, r); });
              break;
            case ImportPart::txs:
              R.put(v, [&] { return col_2_1_1(R, i, r, s); });
              break;
          }
        }
      });
}

// atm: rows (i, s), m over set 3 in the row; C00356(m, i, s) at map 1 of m.
void import_atm(Rows& R) {
  for (int32_t s : R.set(1))
    for (int32_t i : R.set(2))
      R.row([&] {
        for (int32_t m : R.set(3)) R.put(d(C00356(m, i, s)), [&] { return R.map(1, m); });
      });
}

// VWLDOUT and VWLDOUTUSE: rows i over set 2, r over set 1 in the row; W(i, r)
// times sign at (position in set 9 of i, r).
void world_output(Rows& R, RealArray& W, double sign) {
  for (int32_t i : R.set(2))
    R.row([&] {
      for (int32_t r : R.set(1)) R.put(sign * W(i, r), [&] { return all_col(R, i, r); });
    });
}

// VWLDOUTUSE, firms: rows i, r over set 1 and j over set 7 in the row;
// share(i, j, r) x C00026(map 6 of i, j, r), negated, at (i, j, r).
template <class Share>
void world_use_firms(Rows& R, Share&& share) {
  for (int32_t i : R.set(2))
    R.row([&] {
      for (int32_t r : R.set(1))
        for (int32_t j : R.set(7))
          R.put(-(share(i, j, r) * C00026(R.map(6, i), j, r)), [&] { return col_2_7_1(R, i, j, r); });
    });
}

// PREGEX_ir_MARG and PREGEX_ir_NMRG: rows (m, r) over (set ms, set 1), x =
// map mm of m its place in set 2. Which variable:
enum class ExportPart { pm, tx, txs, pxw };

void export_price(Rows& R, int32_t ms, int32_t mm, RealArray& Wpm, RealArray& Wtx, ExportPart part) {
  for (int32_t r : R.set(1))
    for (int32_t m : R.set(ms))
      R.row([&] {
        const int32_t x = R.map(mm, m);
        switch (part) {
          case ExportPart::pm:
            R.put(d(Wpm(m, r)), [&] { return all_col(R, x, r); });
            break;
          case ExportPart::tx:
            R.put(d(Wtx(m, r)), [&] { return col_2_1(R, x, r); });
            break;
          case ExportPart::txs:
            for (int32_t s : R.set(1)) R.put(d(C00022(x, r, s)), [&] { return col_2_1_1(R, x, r, s); });
            break;
          case ExportPart::pxw:
            R.put(d(C00153(x, r)), [&] { return col_2_1(R, x, r); });
            break;
        }
      });
}

void margin_export(Rows& R, ExportPart p) { export_price(R, 3, 1, C00293, C00294, p); }
void non_margin_export(Rows& R, ExportPart p) { export_price(R, 4, 2, C00295, C00296, p); }

}  // namespace

// VREGIM_is (142).
void S00967(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00967", "pm", "VREGIM_is", 5, 142}, [](Rows& R) { import_rows(R, ImportPart::pm); });
}
void S00969(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00969", "tx", "VREGIM_is", 121, 142}, [](Rows& R) { import_rows(R, ImportPart::tx); });
}
void S00970(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00970", "txs", "VREGIM_is", 122, 142}, [](Rows& R) { import_rows(R, ImportPart::txs); });
}
void S00971(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00971", "atm", "VREGIM_is", 128, 142}, [](Rows& R) { import_atm(R); });
}

// VWLDOUT (148).
void S00987(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00987", "qo", "VWLDOUT", 14, 148}, [](Rows& R) { world_output(R, C00181, -1.0); });
}

// VWLDOUTUSE (149).
void S00990(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00990", "pm", "VWLDOUTUSE", 5, 149}, [](Rows& R) { world_output(R, C00307, 1.0); });
}
void S00996(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00996", "qf", "VWLDOUTUSE", 87, 149},
            [](Rows& R) { world_use_firms(R, [](int32_t, int32_t, int32_t) { return 1.0; }); });
}
void S00997(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00997", "tfd", "VWLDOUTUSE", 103, 149}, [](Rows& R) {
    world_use_firms(R, [](int32_t i, int32_t j, int32_t r) { return -d(C00093(i, j, r)) + 1.0; });
  });
}
void S00998(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00998", "tfm", "VWLDOUTUSE", 104, 149},
            [](Rows& R) { world_use_firms(R, [](int32_t i, int32_t j, int32_t r) { return d(C00093(i, j, r)); }); });
}

// PREGEX_ir_MARG (150).
void S01000(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01000", "pm", "PREGEX_ir_MARG", 5, 150}, [](Rows& R) { margin_export(R, ExportPart::pm); });
}
void S01001(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01001", "tx", "PREGEX_ir_MARG", 121, 150}, [](Rows& R) { margin_export(R, ExportPart::tx); });
}
void S01002(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01002", "txs", "PREGEX_ir_MARG", 122, 150}, [](Rows& R) { margin_export(R, ExportPart::txs); });
}
void S01003(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01003", "pxw", "PREGEX_ir_MARG", 185, 150}, [](Rows& R) { margin_export(R, ExportPart::pxw); });
}

// PREGEX_ir_NMRG (151).
void S01004(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01004", "pm", "PREGEX_ir_NMRG", 5, 151}, [](Rows& R) { non_margin_export(R, ExportPart::pm); });
}
void S01005(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01005", "tx", "PREGEX_ir_NMRG", 121, 151}, [](Rows& R) { non_margin_export(R, ExportPart::tx); });
}
void S01006(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01006", "txs", "PREGEX_ir_NMRG", 122, 151}, [](Rows& R) { non_margin_export(R, ExportPart::txs); });
}
void S01007(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01007", "pxw", "PREGEX_ir_NMRG", 185, 151}, [](Rows& R) { non_margin_export(R, ExportPart::pxw); });
}

// PREGIM_is (152): the twins of VREGIM_is.
void S01008(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01008", "pm", "PREGIM_is", 5, 152}, [](Rows& R) { import_rows(R, ImportPart::pm); });
}
void S01009(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01009", "tx", "PREGIM_is", 121, 152}, [](Rows& R) { import_rows(R, ImportPart::tx); });
}
void S01010(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01010", "txs", "PREGIM_is", 122, 152}, [](Rows& R) { import_rows(R, ImportPart::txs); });
}
void S01011(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01011", "atm", "PREGIM_is", 128, 152}, [](Rows& R) { import_atm(R); });
}

// ---------------------------------------------------------------------------
// The driver M00024.

namespace {

using table::G;
using table::I;

constexpr Call kVREGIM_is[] = {G(5, S00967),     I(25, 21, 2, 1, 1), G(121, S00969),  G(122, S00970),
                               G(128, S00971),   I(129, 357, 2, 1),  I(130, 358, 2, 1, 1),
                               I(131, 357, 2, 1), I(135, 335, 3, 2, 1), I(155, 155, 2, 1)};
constexpr Call kVREGEX_r[] = {I(154, 153, 2, 1), I(156, 154, 1)};
constexpr Call kVREGIM_s[] = {I(155, 155, 2, 1), I(157, 156, 1)};
constexpr Call kVWLDEX_i[] = {I(154, 153, 2, 1), I(181, 177, 2)};
constexpr Call kVWLDIM_i[] = {I(155, 155, 2, 1), I(182, 178, 2)};
constexpr Call kVWLDEX[] = {I(156, 154, 1), I(183, 179)};
constexpr Call kVWLDOUT[] = {G(14, S00987), I(184, 182, 2), I(185, 181, 2, 1)};
constexpr Call kVWLDOUTUSE[] = {G(5, S00990),   I(8, 308, 2, 1), I(71, 32, 2, 1), I(72, 32, 2, 1),
                                I(76, 34, 2, 1), I(77, 34, 2, 1), G(87, S00996),  G(103, S00997),
                                G(104, S00998), I(186, 183, 2)};
constexpr Call kPREGEX_ir_MARG[] = {G(5, S01000), G(121, S01001), G(122, S01002), G(185, S01003)};
constexpr Call kPREGEX_ir_NMRG[] = {G(5, S01004), G(121, S01005), G(122, S01006), G(185, S01007)};
constexpr Call kPREGIM_is[] = {G(5, S01008),      G(121, S01009),    G(122, S01010),
                               G(128, S01011),    I(129, 357, 2, 1), I(130, 358, 2, 1, 1),
                               I(131, 357, 2, 1), I(135, 335, 3, 2, 1), I(187, 155, 2, 1)};

const Equation kM00024[] = {
    {"VREGIM_is", 142, kVREGIM_is},           {"VREGEX_r", 143, kVREGEX_r},
    {"VREGIM_s", 144, kVREGIM_s},             {"VWLDEX_i", 145, kVWLDEX_i},
    {"VWLDIM_i", 146, kVWLDIM_i},             {"VWLDEX", 147, kVWLDEX},
    {"VWLDOUT", 148, kVWLDOUT},               {"VWLDOUTUSE", 149, kVWLDOUTUSE},
    {"PREGEX_ir_MARG", 150, kPREGEX_ir_MARG}, {"PREGEX_ir_NMRG", 151, kPREGEX_ir_NMRG},
    {"PREGIM_is", 152, kPREGIM_is},
};

}  // namespace

std::span<const Equation> group_M00024() { return kM00024; }

void M00024(EquationArgs& A, std::string& ERRMES) { run_group("M00024", kM00024, A, ERRMES); }

}  // namespace novek::eq
