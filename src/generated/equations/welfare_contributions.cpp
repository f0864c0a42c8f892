// Group M00027: the contributions to the equivalent variation of
// population CONT_EV_pop, allocative efficiency CONT_EV_alleffir (rows by
// commodity and region), capital goods CNT_EV_cgdsr, endowments
// CONT_EV_endwr and CONT_EV_endwir, and technology CONT_EV_techr; most
// entries are scaled by EVSCALFACT(r) / 100. Then the table of the driver
// M00027.
//
// Sets: 1 regions, 2 traded commodities, 3 margin commodities, 6
// endowments, 7 sectors, 9 all commodities. Maps: 1 (set 3 into 2), 3 (2
// into 7), 9 (7 into 9), 5 (6 into 8), 7 (8 into 9).
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// The constant 0.01 as the model stores it.
constexpr double kHundredth = 0.01f;

// EVSCALFACT(r) / 100.
inline double scale(int32_t r) { return d(C00185(r)) * kHundredth; }

// Column (x, r) over (set s, set 1).
inline int64_t col2(const Rows& R, int32_t s, int32_t x, int32_t r) {
  // Positions are 1-based and x runs fastest, so r - 1 whole blocks of set s come before the
  // column. With 4 elements in set s, x = 3 and r = 2 give 3 + 1 * 4 = 7. The cast comes before
  // the multiplication so that the product is formed in 64 bits.
  return x + static_cast<int64_t>(r - 1) * R.size(s);
}
// Column (x, k, r) over (set s, set t, set 1).
inline int64_t col3(const Rows& R, int32_t s, int32_t t, int32_t x, int32_t k, int32_t r) {
  // With sizes 2 (set s) and 3 (set t), x = 1, k = 2 and r = 3 give 1 + (1 + 2 * 3) * 2 = 15.
  // Swapping k and r addresses another element without leaving the variable when sets t and 1 are
  // the same set, so the argument order matters.
  return x + (static_cast<int64_t>(k - 1) + static_cast<int64_t>(r - 1) * R.size(t)) * R.size(s);
}
// Goes from set 2 through set 7 to set 9. The result is a position in set 9, so it may only index
// coefficients and columns over set 9, not those over set 2.
inline int32_t traded(const Rows& R, int32_t x) { return R.map(9, R.map(3, x)); }
// Goes from set 6 through set 8 to set 9, the index that C00027 and the column of qo both use.
inline int32_t endowment(const Rows& R, int32_t k) { return R.map(7, R.map(5, k)); }

// Rows r over set 1 with one entry value(r) at col(r).
template <class Value>
void per_region(Rows& R, Value&& value) {
  // The column is r itself, so this fits variables that have the regions as their only dimension.
  for (int32_t r : R.set(1)) R.row([&] { R.put(value(r), [&] { return r; }); });
}

// CONT_EV_alleffir: rows (i, r) over (set 2, set 1), one entry value(i, r)
// at col(i, r).
template <class Value, class Col>
void efficiency(Rows& R, Value&& value, Col&& col) {
  // i runs inside r, so the rows of one region are consecutive. value and col receive the row's
  // own i and r, which gives each row exactly one put.
  for (int32_t r : R.set(1))
    for (int32_t i : R.set(2)) R.row([&] { R.put(value(i, r), [&] { return col(i, r); }); });
}
// The case where the variable is itself over (set 2, set 1), so the column uses i unmapped.
// Variables over set 9, such as pm and qo, need efficiency with their own column function instead.
template <class Value>
void efficiency_ir(Rows& R, Value&& value) {
  efficiency(R, value, [&](int32_t i, int32_t r) { return col2(R, 2, i, r); });
}
// The same rows with j over set 7 in the row, value(i, j, r) at (i, j, r).
template <class Value>
void efficiency_firms(Rows& R, Value&& value) {
  // The loop over j sits inside R.row, so all sectors contribute to the same (i, r) row; moving it
  // outside would open a row per sector.
  for (int32_t r : R.set(1))
    for (int32_t i : R.set(2))
      R.row([&] {
        for (int32_t j : R.set(7)) R.put(value(i, j, r), [&] { return col3(R, 2, 7, i, j, r); });
      });
}

// CONT_EV_techr: rows r, j over set 7 in the row; value(j, r) at col(j, r).
template <class Value, class Col>
void technology_sectors(Rows& R, Value&& value, Col&& col) {
  // One row per region collects the entries of all sectors. The column is left to the caller
  // because some of these variables are over (set 7, set 1) and others over set 7 alone.
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t j : R.set(7)) R.put(value(j, r), [&] { return col(j, r); });
    });
}

}  // namespace

// CONT_EV_pop (175).
void S01121(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01121", "pop", "CONT_EV_pop", 30, 175},
            [](Rows& R) { per_region(R, [](int32_t r) { return -(d(C00168(r)) * kHundredth); }); });
}

// CONT_EV_alleffir (200).
void S01123(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01123", "qgd", "CONT_EV_alleffir", 4, 200},
            [](Rows& R) { efficiency_ir(R, [](int32_t i, int32_t r) { return -(scale(r) * C00038(i, r)); }); });
}
// C00319 enters as it stands, without scale(r). The coefficient is read at the set 2 position i,
// while the column needs the set 9 position.
void S01124(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01124", "pm", "CONT_EV_alleffir", 5, 200}, [](Rows& R) {
    efficiency(R, [](int32_t i, int32_t r) { return d(C00319(i, r)); },
               [&](int32_t i, int32_t r) { return col2(R, 9, traded(R, i), r); });
  });
}
// Three terms share one column: the product that tgm gets in S01133, C00320 unscaled, and the
// product that atpm gets in S01136. With scale 0.02, C00039 = 10, C00042 = 4, C00025 = 0.5 and
// C00320 = 0.3 the entry is 0.1 + 0.3 + 0.04 = 0.44.
void S01125(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01125", "pim", "CONT_EV_alleffir", 8, 200}, [](Rows& R) {
    efficiency_ir(R, [](int32_t i, int32_t r) {
      return scale(r) * C00039(i, r) * C00025(i) + C00320(i, r) + d(C00025(i)) * (scale(r) * C00042(i, r));
    });
  });
}
void S01126(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01126", "qpd", "CONT_EV_alleffir", 10, 200},
            [](Rows& R) { efficiency_ir(R, [](int32_t i, int32_t r) { return -(scale(r) * C00041(i, r)); }); });
}
// Coefficient and column both use the set 9 position of i, whereas the row is still counted by i.
void S01127(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01127", "qo", "CONT_EV_alleffir", 14, 200}, [](Rows& R) {
    efficiency(R, [&](int32_t i, int32_t r) { return -(scale(r) * C00049(traded(R, i), r)); },
               [&](int32_t i, int32_t r) { return col2(R, 9, traded(R, i), r); });
  });
}
void S01128(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01128", "qfd", "CONT_EV_alleffir", 18, 200}, [](Rows& R) {
    efficiency_firms(R, [](int32_t i, int32_t j, int32_t r) { return -(scale(r) * C00044(i, j, r)); });
  });
}
// qxs: export taxes at (i, r, s) (1) and import taxes at (i, s, r) (2).
void S01129(EquationArgs& A, std::string& ERRMES) {
  // The two passes meet when s equals r: both then address column (i, r, r), and the second
  // contribution has to be added to the first. With 2 commodities and 3 regions, the row i = 1, r
  // = 2 gets columns 3, 9 and 15 from the first pass and 7, 9 and 11 from the second, so column 9
  // takes both taxes.
  submatrix(A, ERRMES, {"S01129", "qxs", "CONT_EV_alleffir", 25, 200, true}, [](Rows& R) {
    for (int32_t r : R.set(1))
      for (int32_t i : R.set(2))
        R.row([&] {
          for (int32_t s : R.set(1))
            R.first(-(scale(r) * C00051(i, r, s)), [&] { return col3(R, 2, 1, i, r, s); });
          for (int32_t s : R.set(1))
            R.add(-(scale(r) * C00053(i, s, r)), [&] { return col3(R, 2, 1, i, s, r); });
        });
  });
}
// The same product as for tgm in S01133 with the sign reversed, so a change to one must be made in
// the other.
void S01131(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01131", "pg", "CONT_EV_alleffir", 71, 200}, [](Rows& R) {
    efficiency_ir(R, [](int32_t i, int32_t r) { return -(scale(r) * C00039(i, r) * C00025(i)); });
  });
}
void S01132(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01132", "qg", "CONT_EV_alleffir", 72, 200},
            [](Rows& R) { efficiency_ir(R, [](int32_t i, int32_t r) { return -(scale(r) * C00039(i, r)); }); });
}
void S01133(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01133", "tgm", "CONT_EV_alleffir", 75, 200}, [](Rows& R) {
    efficiency_ir(R, [](int32_t i, int32_t r) { return scale(r) * C00039(i, r) * C00025(i); });
  });
}
// Mirrors atpm in S01136 with the sign reversed; the same product is also the last term of pim in
// S01125.
void S01134(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01134", "pp", "CONT_EV_alleffir", 76, 200}, [](Rows& R) {
    efficiency_ir(R, [](int32_t i, int32_t r) { return -(scale(r) * C00042(i, r) * C00025(i)); });
  });
}
void S01135(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01135", "qp", "CONT_EV_alleffir", 77, 200},
            [](Rows& R) { efficiency_ir(R, [](int32_t i, int32_t r) { return -(scale(r) * C00042(i, r)); }); });
}
void S01136(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01136", "atpm", "CONT_EV_alleffir", 82, 200}, [](Rows& R) {
    efficiency_ir(R, [](int32_t i, int32_t r) { return scale(r) * C00042(i, r) * C00025(i); });
  });
}
void S01137(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01137", "qf", "CONT_EV_alleffir", 87, 200}, [](Rows& R) {
    efficiency_firms(R, [](int32_t i, int32_t j, int32_t r) { return -(scale(r) * C00045(i, j, r)); });
  });
}
// Takes the part 1 - F of the value, with F = C00093. For scale(r) * C00045 = 0.1, C00025 = 2 and
// F = 0.25 the entry is -(0.1 * 2 * 0.75) = -0.15.
void S01138(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01138", "tfd", "CONT_EV_alleffir", 103, 200}, [](Rows& R) {
    efficiency_firms(R, [](int32_t i, int32_t j, int32_t r) {
      return -(scale(r) * C00045(i, j, r) * C00025(i) * (1.0 - C00093(i, j, r)));
    });
  });
}
// Positive sign, and the share is taken as V - F * V rather than V * (1 - F). With the numbers
// used for tfd this gives 0.1 * (2 - 0.5) = 0.15. The two orders of operations can round
// differently, so factoring them alike may change the last digits.
void S01139(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01139", "tfm", "CONT_EV_alleffir", 104, 200}, [](Rows& R) {
    efficiency_firms(R, [](int32_t i, int32_t j, int32_t r) {
      return scale(r) * C00045(i, j, r) * (C00025(i) - d(C00093(i, j, r)) * C00025(i));
    });
  });
}

// CNT_EV_cgdsr (202).
void S01141(EquationArgs& A, std::string& ERRMES) {
  // This entry and those of pcgds and pxwwld in the same row cancel before rounding. With C00003 =
  // 50, C00030 = 40 and C00185 = 2 they are 1.0, -0.8 and -0.2.
  submatrix(A, ERRMES, {"S01141", "psave", "CNT_EV_cgdsr", 1, 202},
            [](Rows& R) { per_region(R, [](int32_t r) { return scale(r) * C00003(r); }); });
}
void S01142(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01142", "pcgds", "CNT_EV_cgdsr", 23, 202},
            [](Rows& R) { per_region(R, [](int32_t r) { return -(scale(r) * C00030(r)); }); });
}
// pxwwld has one component: every row's entry is in column 1.
void S01143(EquationArgs& A, std::string& ERRMES) {
  // The difference is taken first and then scaled in place instead of through scale(r), which
  // fixes the order of rounding.
  submatrix(A, ERRMES, {"S01143", "pxwwld", "CNT_EV_cgdsr", 192, 202}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] { R.put(-((d(C00003(r)) - C00030(r)) * C00185(r) * kHundredth), [] { return 1; }); });
  });
}

// CONT_EV_endwr (203): rows r over set 1.
void S01145(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01145", "qo", "CONT_EV_endwr", 14, 203}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        // All endowments of a region share one row here; S01149 spreads the same values over one
        // row per endowment.
        for (int32_t j : R.set(6)) {
          const int32_t x = endowment(R, j);
          R.put(-(scale(r) * C00027(x, r)), [&] { return col2(R, 9, x, r); });
        }
      });
  });
}
void S01146(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01146", "kb", "CONT_EV_endwr", 22, 203},
            [](Rows& R) { per_region(R, [](int32_t r) { return scale(r) * C00019(r); }); });
}
// pop: depreciation less the endowments' value, the sum rounded after every
// term.
void S01147(EquationArgs& A, std::string& ERRMES) {
  // The accumulator must stay a float to keep the rounding after each addition, which also makes
  // the order of set 6 matter. With C00019 = 5, endowment values 20 and 30 and C00185 = 2, sum is
  // -50 and the entry is -((5 - 50) * 2 * 0.01) = 0.9. That offsets the row's kb entry (0.1) and
  // qo entries (-0.4 and -0.6).
  submatrix(A, ERRMES, {"S01147", "pop", "CONT_EV_endwr", 30, 203}, [](Rows& R) {
    per_region(R, [&](int32_t r) {
      float sum = 0.0f;
      for (int32_t j : R.set(6)) sum = sum + -C00027(endowment(R, j), r);
      return -((d(C00019(r)) + sum) * C00185(r) * kHundredth);
    });
  });
}

// CONT_EV_endwir (204): rows (j, r) over (set 6, set 1).
void S01149(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01149", "qo", "CONT_EV_endwir", 14, 204}, [](Rows& R) {
    for (int32_t r : R.set(1))
      for (int32_t j : R.set(6))
        R.row([&] {
          const int32_t x = endowment(R, j);
          R.put(-(scale(r) * C00027(x, r)), [&] { return col2(R, 9, x, r); });
        });
  });
}
// Each entry is the opposite of the qo entry in the same row of S01149. The rows of one region all
// use column r, because pop has no endowment dimension.
void S01150(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01150", "pop", "CONT_EV_endwir", 30, 204}, [](Rows& R) {
    for (int32_t r : R.set(1))
      for (int32_t j : R.set(6))
        R.row([&] { R.put(scale(r) * C00027(endowment(R, j), r), [&] { return r; }); });
  });
}

// CONT_EV_techr (205): rows r over set 1.
void S01152(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01152", "afLAB", "CONT_EV_techr", 66, 205}, [](Rows& R) {
    technology_sectors(R, [](int32_t j, int32_t r) { return -(scale(r) * C00065(j, r)); },
                       [&](int32_t j, int32_t r) { return col2(R, 7, j, r); });
  });
}
void S01153(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01153", "afKE", "CONT_EV_techr", 67, 205}, [](Rows& R) {
    technology_sectors(R, [](int32_t j, int32_t r) { return -(scale(r) * C00066(j, r)); },
                       [&](int32_t j, int32_t r) { return col2(R, 7, j, r); });
  });
}
// Region r is fixed within a row, and i runs inside s, so the row's columns form one consecutive
// block of size(2) * size(1) entries starting after the blocks of the earlier regions.
void S01157(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01157", "ams", "CONT_EV_techr", 92, 205}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t s : R.set(1))
          for (int32_t i : R.set(2))
            R.put(-(scale(r) * C00020(i, s, r)), [&] { return col3(R, 2, 1, i, s, r); });
      });
  });
}
// j is already in set 7, so a single map leads to the set 9 index of C00027. The column is j
// alone: the rows of all regions point at the same columns and differ only in their coefficients.
void S01158(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01158", "aosec", "CONT_EV_techr", 93, 205}, [](Rows& R) {
    technology_sectors(R, [&](int32_t j, int32_t r) { return -(scale(r) * C00027(R.map(9, j), r)); },
                       [](int32_t j, int32_t) { return j; });
  });
}
// Column j is shared by all regions as for aosec, but C00186 is read directly by sector and needs
// no map.
void S01160(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01160", "avasec", "CONT_EV_techr", 96, 205}, [](Rows& R) {
    technology_sectors(R, [](int32_t j, int32_t r) { return -(scale(r) * C00186(j, r)); },
                       [](int32_t j, int32_t) { return j; });
  });
}
// C00359 is read by margin commodity k and enters without scale(r). Only the column goes through
// map 1 into set 2, and it does not depend on r.
void S01168(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01168", "atm", "CONT_EV_techr", 128, 205}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t k : R.set(3)) R.put(d(C00359(k, r)), [&] { return R.map(1, k); });
      });
  });
}

// ---------------------------------------------------------------------------
// The driver M00027.

namespace {

using table::G;
using table::I;

// In a G entry the number equals the fourth field of the routine's submatrix descriptor, here 30
// for pop in S01121. The two are written separately and have to be changed together.
constexpr Call kCONT_EV_pop[] = {G(30, S01121), I(210)};
constexpr Call kCONT_EV_alleffir[] = {
    G(4, S01123),   G(5, S01124),   G(8, S01125),   G(10, S01126),  G(14, S01127),  G(18, S01128),
    G(25, S01129),  I(30, 322, 2, 1), G(71, S01131), G(72, S01132), G(75, S01133), G(76, S01134),
    G(77, S01135),  G(82, S01136),  G(87, S01137),  G(103, S01138), G(104, S01139), I(235)};
constexpr Call kCNT_EV_cgdsr[] = {G(1, S01141), G(23, S01142), G(192, S01143), I(237)};
constexpr Call kCONT_EV_endwr[] = {G(14, S01145), G(22, S01146), G(30, S01147), I(238)};
constexpr Call kCONT_EV_endwir[] = {G(14, S01149), G(30, S01150), I(239)};
constexpr Call kCONT_EV_techr[] = {
    G(66, S01152),     G(67, S01153),     I(68, 270, 7, 1),  I(69, 271, 7, 1),  I(70, 272, 7, 1),
    G(92, S01157),     G(93, S01158),     I(94, 276, 1),     G(96, S01160),     I(97, 278, 1),
    I(99, 273, 2, 1),  I(100, 274, 7, 1), I(101, 275, 1),    I(106, 282, 6, 1), I(107, 283, 7, 1),
    I(108, 284, 1),    G(128, S01168),    I(129, 360, 2, 1), I(130, 361, 1, 1), I(131, 362, 1),
    I(240)};

// Each number repeats the last numeric field of the descriptors in that equation's routines, for
// example 203 in S01145 to S01147. The numbers ascend but are not consecutive.
const Equation kM00027[] = {
    {"CONT_EV_pop", 175, kCONT_EV_pop},       {"CONT_EV_alleffir", 200, kCONT_EV_alleffir},
    {"CNT_EV_cgdsr", 202, kCNT_EV_cgdsr},     {"CONT_EV_endwr", 203, kCONT_EV_endwr},
    {"CONT_EV_endwir", 204, kCONT_EV_endwir}, {"CONT_EV_techr", 205, kCONT_EV_techr},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run and shows the same
// equations that M00027 executes.
std::span<const Equation> group_M00027() { return kM00027; }

void M00027(EquationArgs& A, std::string& ERRMES) { run_group("M00027", kM00027, A, ERRMES); }

}  // namespace novek::eq
