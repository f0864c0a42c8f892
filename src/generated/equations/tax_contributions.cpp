// Group M00034: the tax contributions of the changes in demand, weighted by
// the tax values scaled by EVSCALFACT (equations 306 to 320): firms'
// imports by user, firms' domestic demand, private households' and the
// government's imported and domestic demand, and all effects by region;
// then the table of the driver M00034.
//
// EVSCALFACT = C00185, C00025 over set 2; over (16, 2, 1) IFTAX_NT =
// C00256 and DFTAX_NT = C00257; over (16, 1) IPTAX_NT = C00258, DPTAX_NT =
// C00259, IGTAX_NT = C00260, DGTAX_NT = C00261, and C00327, C00328 the sums
// over j of the firms' pm and pim weights; FMSHR = C00093, ETAX = C00047,
// PTAX = C00049, XTAXD = C00051, MTAX = C00053. i runs over set 16 (through
// map 16 into set 2), j over set 2 (through map 3 into set 7).
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

constexpr double k001 = 0.01f;  // the single-precision constant 0.01

// Where the rows of a contribution equation end.
enum class Rows16 { per_r, per_ir };

// Loops r (row), i over set 16, with the row ending per r or per (i, r).
template <class Entry>
void over_i(Rows& R, Rows16 rows, Entry&& entry) {
  if (rows == Rows16::per_ir)
    for (int32_t r : R.set(1))
      for (int32_t i : R.set(16)) R.row([&] { entry(i, r); });
  else
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t i : R.set(16)) entry(i, r);
      });
}

// Columns: (map16(i), r) over (2, 1); (map9(map3(map16(i))), r) over (9, 1);
// (map16(i), map3(j), r) over (2, 7, 1).
int64_t col_ir(Rows& R, int32_t i, int32_t r) { return R.map(16, i) + R.size(2) * (r - 1); }
int64_t col_pm(Rows& R, int32_t i, int32_t r) {
  return R.map(9, R.map(3, R.map(16, i))) + R.size(9) * (r - 1);
}
int64_t col_ijr(Rows& R, int32_t i, int32_t j, int32_t r) {
  return R.map(16, i) + R.size(2) * ((R.map(3, j) - 1) + R.size(7) * (r - 1));
}

// ---- Firms' imports by user (306, 307): rows (j, r) summing i, or (i, j, r).

// Loops r, j (rows), i: per (j, r) or per (i, j, r).
template <class Entry>
void over_jr_i(Rows& R, bool per_i, Entry&& entry) {
  for (int32_t r : R.set(1))
    for (int32_t j : R.set(2)) {
      if (per_i) {
        for (int32_t i : R.set(16)) R.row([&] { entry(i, j, r); });
      } else {
        R.row([&] {
          for (int32_t i : R.set(16)) entry(i, j, r);
        });
      }
    }
}

// W = (IFTAX_NT(i, j, r) x 0.01) x EVSCALFACT(r); S = C00025(map16(i));
// F = FMSHR(map16(i), map3(j), r).
double W_f(int32_t i, int32_t j, int32_t r) { return d(C00256(i, j, r)) * k001 * C00185(r); }
double S_of(Rows& R, int32_t i) { return C00025(R.map(16, i)); }
double F_of(Rows& R, int32_t i, int32_t j, int32_t r) { return C00093(R.map(16, i), R.map(3, j), r); }

// -(W S (1 - F)): the pm and tfd weight of a term.
double firm_domestic_price(Rows& R, int32_t i, int32_t j, int32_t r) {
  const double ws = W_f(i, j, r) * S_of(R, i);
  const double one_f = -F_of(R, i, j, r) + 1.0;
  return -(ws * one_f);
}
// (S - S F) W: the pim and tfm weight of a term.
double firm_import_price(Rows& R, int32_t i, int32_t j, int32_t r) {
  const double s = S_of(R, i);
  return (s - s * F_of(R, i, j, r)) * W_f(i, j, r);
}

void by_user_pm(Rows& R, bool per_i) {
  over_jr_i(R, per_i, [&](int32_t i, int32_t j, int32_t r) {
    R.put(firm_domestic_price(R, i, j, r), [&] { return col_pm(R, i, r); });
  });
}
void by_user_pim(Rows& R, bool per_i) {
  over_jr_i(R, per_i, [&](int32_t i, int32_t j, int32_t r) {
    R.put(firm_import_price(R, i, j, r), [&] { return col_ir(R, i, r); });
  });
}
void by_user_qf(Rows& R, bool per_i) {
  over_jr_i(R, per_i, [&](int32_t i, int32_t j, int32_t r) {
    R.put(-W_f(i, j, r), [&] { return col_ijr(R, i, j, r); });
  });
}
void by_user_tfd(Rows& R, bool per_i) {
  over_jr_i(R, per_i, [&](int32_t i, int32_t j, int32_t r) {
    R.put(firm_domestic_price(R, i, j, r), [&] { return col_ijr(R, i, j, r); });
  });
}
void by_user_tfm(Rows& R, bool per_i) {
  over_jr_i(R, per_i, [&](int32_t i, int32_t j, int32_t r) {
    R.put(firm_import_price(R, i, j, r), [&] { return col_ijr(R, i, j, r); });
  });
}

// ---- Firms' domestic demand (308 to 311): -(DFTAX_NT(i, j, r) x 0.01 x
// EVSCALFACT(r)) at qfd (map16(i), map3(j), r); the four differ only in
// which indices are rows.
enum class Qfd { r, ir, jr, ijr };

void firm_domestic(Rows& R, Qfd rows) {
  auto entry = [&](int32_t i, int32_t j, int32_t r) {
    R.put(-(d(C00257(i, j, r)) * k001 * C00185(r)), [&] { return col_ijr(R, i, j, r); });
  };
  for (int32_t r : R.set(1)) switch (rows) {
      case Qfd::r:
        R.row([&] {
          for (int32_t j : R.set(2))
            for (int32_t i : R.set(16)) entry(i, j, r);
        });
        break;
      case Qfd::ir:
        for (int32_t i : R.set(16))
          R.row([&] {
            for (int32_t j : R.set(2)) entry(i, j, r);
          });
        break;
      case Qfd::jr:
        for (int32_t j : R.set(2))
          R.row([&] {
            for (int32_t i : R.set(16)) entry(i, j, r);
          });
        break;
      case Qfd::ijr:
        for (int32_t j : R.set(2))
          for (int32_t i : R.set(16)) R.row([&] { entry(i, j, r); });
        break;
    }
}

// ---- Private households and government (312 to 319): the weight
// (TAX(i, r) x 0.01) x EVSCALFACT(r), alone or times S.
double weight16(RealArray& TAX, int32_t i, int32_t r) { return d(TAX(i, r)) * k001 * C00185(r); }

// sign x weight, at (map16(i), r).
void final_quantity(Rows& R, Rows16 rows, RealArray& TAX) {
  over_i(R, rows, [&](int32_t i, int32_t r) { R.put(-weight16(TAX, i, r), [&] { return col_ir(R, i, r); }); });
}
// sign x weight x S, at (map16(i), r).
void final_price(Rows& R, Rows16 rows, RealArray& TAX, double sign) {
  over_i(R, rows, [&](int32_t i, int32_t r) {
    const double v = weight16(TAX, i, r) * S_of(R, i);
    R.put(sign < 0 ? -v : v, [&] { return col_ir(R, i, r); });
  });
}

// ---- All effects by region (320): w(r) = EVSCALFACT(r) x 0.01 formed
// first, then the factors left to right.
double w_of(int32_t r) { return d(C00185(r)) * k001; }

// -(w x TAX(i, r)) or (w x TAX(i, r)) x S with its sign, rows per r.
void all_quantity(Rows& R, RealArray& TAX) {
  over_i(R, Rows16::per_r, [&](int32_t i, int32_t r) {
    R.put(-(w_of(r) * TAX(i, r)), [&] { return col_ir(R, i, r); });
  });
}
void all_price(Rows& R, RealArray& TAX, bool negated) {
  over_i(R, Rows16::per_r, [&](int32_t i, int32_t r) {
    const double v = (w_of(r) * TAX(i, r)) * S_of(R, i);
    R.put(negated ? -v : v, [&] { return col_ir(R, i, r); });
  });
}
// Loops r (row), j over set 2, i over set 16.
template <class Entry>
void all_ji(Rows& R, Entry&& entry) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t j : R.set(2))
        for (int32_t i : R.set(16)) entry(i, j, r);
    });
}

}  // namespace

// E_CNTqfmjr_NT (306) and E_CNTqfmijr_NT (307).
void S01476(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01476", "pm", "E_CNTqfmjr_NT", 5, 306}, [](Rows& R) { by_user_pm(R, false); });
}
void S01477(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01477", "pim", "E_CNTqfmjr_NT", 8, 306}, [](Rows& R) { by_user_pim(R, false); });
}
void S01478(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01478", "qf", "E_CNTqfmjr_NT", 87, 306}, [](Rows& R) { by_user_qf(R, false); });
}
void S01479(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01479", "tfd", "E_CNTqfmjr_NT", 103, 306}, [](Rows& R) { by_user_tfd(R, false); });
}
void S01480(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01480", "tfm", "E_CNTqfmjr_NT", 104, 306}, [](Rows& R) { by_user_tfm(R, false); });
}
void S01482(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01482", "pm", "E_CNTqfmijr_NT", 5, 307}, [](Rows& R) { by_user_pm(R, true); });
}
void S01483(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01483", "pim", "E_CNTqfmijr_NT", 8, 307}, [](Rows& R) { by_user_pim(R, true); });
}
void S01484(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01484", "qf", "E_CNTqfmijr_NT", 87, 307}, [](Rows& R) { by_user_qf(R, true); });
}
void S01485(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01485", "tfd", "E_CNTqfmijr_NT", 103, 307}, [](Rows& R) { by_user_tfd(R, true); });
}
void S01486(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01486", "tfm", "E_CNTqfmijr_NT", 104, 307}, [](Rows& R) { by_user_tfm(R, true); });
}

// E_CNTqfdr_NT (308) to E_CNTqfdijr_NT (311).
void S01488(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01488", "qfd", "E_CNTqfdr_NT", 18, 308}, [](Rows& R) { firm_domestic(R, Qfd::r); });
}
void S01490(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01490", "qfd", "E_CNTqfdir_NT", 18, 309}, [](Rows& R) { firm_domestic(R, Qfd::ir); });
}
void S01492(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01492", "qfd", "E_CNTqfdjr_NT", 18, 310}, [](Rows& R) { firm_domestic(R, Qfd::jr); });
}
void S01494(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01494", "qfd", "E_CNTqfdijr_NT", 18, 311}, [](Rows& R) { firm_domestic(R, Qfd::ijr); });
}

// E_CNTqpmr_NT (312), E_CNTqpmir_NT (313): IPTAX_NT.
void S01496(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01496", "pim", "E_CNTqpmr_NT", 8, 312}, [](Rows& R) { final_price(R, Rows16::per_r, C00258, 1); });
}
void S01497(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01497", "pp", "E_CNTqpmr_NT", 76, 312}, [](Rows& R) { final_price(R, Rows16::per_r, C00258, -1); });
}
void S01498(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01498", "qp", "E_CNTqpmr_NT", 77, 312}, [](Rows& R) { final_quantity(R, Rows16::per_r, C00258); });
}
void S01499(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01499", "atpm", "E_CNTqpmr_NT", 82, 312}, [](Rows& R) { final_price(R, Rows16::per_r, C00258, 1); });
}
void S01501(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01501", "pim", "E_CNTqpmir_NT", 8, 313}, [](Rows& R) { final_price(R, Rows16::per_ir, C00258, 1); });
}
void S01502(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01502", "pp", "E_CNTqpmir_NT", 76, 313}, [](Rows& R) { final_price(R, Rows16::per_ir, C00258, -1); });
}
void S01503(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01503", "qp", "E_CNTqpmir_NT", 77, 313}, [](Rows& R) { final_quantity(R, Rows16::per_ir, C00258); });
}
void S01504(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01504", "atpm", "E_CNTqpmir_NT", 82, 313}, [](Rows& R) { final_price(R, Rows16::per_ir, C00258, 1); });
}

// E_CNTqpdr_NT (314), E_CNTqpdir_NT (315): DPTAX_NT.
void S01506(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01506", "qpd", "E_CNTqpdr_NT", 10, 314}, [](Rows& R) { final_quantity(R, Rows16::per_r, C00259); });
}
void S01508(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01508", "qpd", "E_CNTqpdir_NT", 10, 315}, [](Rows& R) { final_quantity(R, Rows16::per_ir, C00259); });
}

// E_CNTqgmr_NT (316), E_CNTqgmir_NT (317): IGTAX_NT.
void S01510(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01510", "pim", "E_CNTqgmr_NT", 8, 316}, [](Rows& R) { final_price(R, Rows16::per_r, C00260, 1); });
}
void S01511(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01511", "pg", "E_CNTqgmr_NT", 71, 316}, [](Rows& R) { final_price(R, Rows16::per_r, C00260, -1); });
}
void S01512(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01512", "qg", "E_CNTqgmr_NT", 72, 316}, [](Rows& R) { final_quantity(R, Rows16::per_r, C00260); });
}
void S01513(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01513", "tgm", "E_CNTqgmr_NT", 75, 316}, [](Rows& R) { final_price(R, Rows16::per_r, C00260, 1); });
}
void S01515(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01515", "pim", "E_CNTqgmir_NT", 8, 317}, [](Rows& R) { final_price(R, Rows16::per_ir, C00260, 1); });
}
void S01516(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01516", "pg", "E_CNTqgmir_NT", 71, 317}, [](Rows& R) { final_price(R, Rows16::per_ir, C00260, -1); });
}
void S01517(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01517", "qg", "E_CNTqgmir_NT", 72, 317}, [](Rows& R) { final_quantity(R, Rows16::per_ir, C00260); });
}
void S01518(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01518", "tgm", "E_CNTqgmir_NT", 75, 317}, [](Rows& R) { final_price(R, Rows16::per_ir, C00260, 1); });
}

// E_CNTqgdr_NT (318), E_CNTqgdir_NT (319): DGTAX_NT.
void S01520(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01520", "qgd", "E_CNTqgdr_NT", 4, 318}, [](Rows& R) { final_quantity(R, Rows16::per_r, C00261); });
}
void S01522(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01522", "qgd", "E_CNTqgdir_NT", 4, 319}, [](Rows& R) { final_quantity(R, Rows16::per_ir, C00261); });
}

// E_CNTalleffr_NT (320).
void S01524(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01524", "qgd", "E_CNTalleffr_NT", 4, 320}, [](Rows& R) { all_quantity(R, C00261); });
}
void S01525(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01525", "pm", "E_CNTalleffr_NT", 5, 320}, [](Rows& R) {
    over_i(R, Rows16::per_r, [&](int32_t i, int32_t r) { R.put(C00327(i, r), [&] { return col_pm(R, i, r); }); });
  });
}
// (IPTAX_NT x B) x S + A, A = (w x IGTAX_NT) x S + C00328, B = w.
void S01526(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01526", "pim", "E_CNTalleffr_NT", 8, 320}, [](Rows& R) {
    over_i(R, Rows16::per_r, [&](int32_t i, int32_t r) {
      const double s = S_of(R, i);
      const double a = (w_of(r) * C00260(i, r)) * s + C00328(i, r);
      const double b = w_of(r);
      R.put((C00258(i, r) * b) * s + a, [&] { return col_ir(R, i, r); });
    });
  });
}
void S01527(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01527", "qpd", "E_CNTalleffr_NT", 10, 320}, [](Rows& R) { all_quantity(R, C00259); });
}
void S01528(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01528", "qo", "E_CNTalleffr_NT", 14, 320}, [](Rows& R) {
    const int64_t n9 = R.size(9);
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t k : R.set(9)) R.put(-(w_of(r) * C00049(k, r)), [&] { return k + n9 * (r - 1); });
      });
  });
}
void S01529(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01529", "qfe", "E_CNTalleffr_NT", 16, 320}, [](Rows& R) {
    const int64_t n6 = R.size(6);
    const int64_t n7 = R.size(7);
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t j : R.set(2)) {
          const int32_t g = R.map(3, j);
          for (int32_t k : R.set(6))
            R.put(-(w_of(r) * C00047(k, g, r)), [&] { return k + n6 * ((g - 1) + n7 * (r - 1)); });
        }
      });
  });
}
void S01530(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01530", "qfd", "E_CNTalleffr_NT", 18, 320}, [](Rows& R) {
    all_ji(R, [&](int32_t i, int32_t j, int32_t r) {
      R.put(-(w_of(r) * C00257(i, j, r)), [&] { return col_ijr(R, i, j, r); });
    });
  });
}
// qxs over (2, 1, 1): export taxes at (j, r, s), import taxes at (j, s, r);
// the two meet at (j, r, r).
void S01531(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01531", "qxs", "E_CNTalleffr_NT", 25, 320, true}, [](Rows& R) {
    const int64_t n2 = R.size(2);
    const int64_t n1 = R.size(1);
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t s : R.set(1))
          for (int32_t j : R.set(2))
            R.first(-(w_of(r) * C00051(j, r, s)), [&] { return j + n2 * ((r - 1) + n1 * (s - 1)); });
        for (int32_t s : R.set(1))
          for (int32_t j : R.set(2))
            R.add(-(w_of(r) * C00053(j, s, r)), [&] { return j + n2 * ((s - 1) + n1 * (r - 1)); });
      });
  });
}
void S01532(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01532", "pg", "E_CNTalleffr_NT", 71, 320}, [](Rows& R) { all_price(R, C00260, true); });
}
void S01533(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01533", "qg", "E_CNTalleffr_NT", 72, 320}, [](Rows& R) { all_quantity(R, C00260); });
}
void S01534(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01534", "tgm", "E_CNTalleffr_NT", 75, 320}, [](Rows& R) { all_price(R, C00260, false); });
}
void S01535(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01535", "pp", "E_CNTalleffr_NT", 76, 320}, [](Rows& R) { all_price(R, C00258, true); });
}
void S01536(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01536", "qp", "E_CNTalleffr_NT", 77, 320}, [](Rows& R) { all_quantity(R, C00258); });
}
void S01537(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01537", "atpm", "E_CNTalleffr_NT", 82, 320}, [](Rows& R) { all_price(R, C00258, false); });
}
void S01538(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01538", "qf", "E_CNTalleffr_NT", 87, 320}, [](Rows& R) {
    all_ji(R, [&](int32_t i, int32_t j, int32_t r) {
      R.put(-(w_of(r) * C00256(i, j, r)), [&] { return col_ijr(R, i, j, r); });
    });
  });
}
// -(A x B), A = (w x IFTAX_NT) x S, B = (-F) + 1.
void S01539(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01539", "tfd", "E_CNTalleffr_NT", 103, 320}, [](Rows& R) {
    all_ji(R, [&](int32_t i, int32_t j, int32_t r) {
      const double a = (w_of(r) * C00256(i, j, r)) * S_of(R, i);
      const double b = -F_of(R, i, j, r) + 1.0;
      R.put(-(a * b), [&] { return col_ijr(R, i, j, r); });
    });
  });
}
// (S + B) x A, A = w x IFTAX_NT, B = -(F x S).
void S01540(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01540", "tfm", "E_CNTalleffr_NT", 104, 320}, [](Rows& R) {
    all_ji(R, [&](int32_t i, int32_t j, int32_t r) {
      const double a = w_of(r) * C00256(i, j, r);
      const double s = S_of(R, i);
      const double b = -(F_of(R, i, j, r) * s);
      R.put((s + b) * a, [&] { return col_ijr(R, i, j, r); });
    });
  });
}

// ---------------------------------------------------------------------------
// The driver M00034.

namespace {

using table::G;
using table::I;

constexpr Call kE_CNTqfmjr_NT[] = {G(5, S01476),   G(8, S01477),   G(87, S01478),
                                   G(103, S01479), G(104, S01480), I(345)};
constexpr Call kE_CNTqfmijr_NT[] = {G(5, S01482),   G(8, S01483),   G(87, S01484),
                                    G(103, S01485), G(104, S01486), I(346)};
constexpr Call kE_CNTqfdr_NT[] = {G(18, S01488), I(347)};
constexpr Call kE_CNTqfdir_NT[] = {G(18, S01490), I(348)};
constexpr Call kE_CNTqfdjr_NT[] = {G(18, S01492), I(349)};
constexpr Call kE_CNTqfdijr_NT[] = {G(18, S01494), I(350)};
constexpr Call kE_CNTqpmr_NT[] = {G(8, S01496), G(76, S01497), G(77, S01498), G(82, S01499), I(351)};
constexpr Call kE_CNTqpmir_NT[] = {G(8, S01501), G(76, S01502), G(77, S01503), G(82, S01504), I(352)};
constexpr Call kE_CNTqpdr_NT[] = {G(10, S01506), I(353)};
constexpr Call kE_CNTqpdir_NT[] = {G(10, S01508), I(354)};
constexpr Call kE_CNTqgmr_NT[] = {G(8, S01510), G(71, S01511), G(72, S01512), G(75, S01513), I(355)};
constexpr Call kE_CNTqgmir_NT[] = {G(8, S01515), G(71, S01516), G(72, S01517), G(75, S01518), I(356)};
constexpr Call kE_CNTqgdr_NT[] = {G(4, S01520), I(357)};
constexpr Call kE_CNTqgdir_NT[] = {G(4, S01522), I(358)};
constexpr Call kE_CNTalleffr_NT[] = {
    G(4, S01524),   G(5, S01525),   G(8, S01526),   G(10, S01527),  G(14, S01528),  G(16, S01529),
    G(18, S01530),  G(25, S01531),  G(71, S01532),  G(72, S01533),  G(75, S01534),  G(76, S01535),
    G(77, S01536),  G(82, S01537),  G(87, S01538),  G(103, S01539), G(104, S01540), I(359)};

const Equation kM00034[] = {
    {"E_CNTqfmjr_NT", 306, kE_CNTqfmjr_NT},   {"E_CNTqfmijr_NT", 307, kE_CNTqfmijr_NT},
    {"E_CNTqfdr_NT", 308, kE_CNTqfdr_NT},     {"E_CNTqfdir_NT", 309, kE_CNTqfdir_NT},
    {"E_CNTqfdjr_NT", 310, kE_CNTqfdjr_NT},   {"E_CNTqfdijr_NT", 311, kE_CNTqfdijr_NT},
    {"E_CNTqpmr_NT", 312, kE_CNTqpmr_NT},     {"E_CNTqpmir_NT", 313, kE_CNTqpmir_NT},
    {"E_CNTqpdr_NT", 314, kE_CNTqpdr_NT},     {"E_CNTqpdir_NT", 315, kE_CNTqpdir_NT},
    {"E_CNTqgmr_NT", 316, kE_CNTqgmr_NT},     {"E_CNTqgmir_NT", 317, kE_CNTqgmir_NT},
    {"E_CNTqgdr_NT", 318, kE_CNTqgdr_NT},     {"E_CNTqgdir_NT", 319, kE_CNTqgdir_NT},
    {"E_CNTalleffr_NT", 320, kE_CNTalleffr_NT},
};

}  // namespace

std::span<const Equation> group_M00034() { return kM00034; }

void M00034(EquationArgs& A, std::string& ERRMES) { run_group("M00034", kM00034, A, ERRMES); }

}  // namespace novek::eq
