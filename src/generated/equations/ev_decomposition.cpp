// Group M00026: the trade-balance ratio DTBALRATIO, the decomposition of
// the equivalent variation EV_DECOMPOSITION (one row per region, every
// entry but a few scaled by EVSCALFACT(r) / 100) and the world welfare
// contribution of the distribution parameters CNT_WEV_dpar, with guarded
// quotients and logarithms; then the table of the driver M00026.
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

// EVSCALFACT(r) / 100, the scale of the decomposition's entries.
inline double scale(int32_t r) { return d(C00185(r)) * kHundredth; }

// Column (x, r) over (set s, set 1).
inline int64_t col2(const Rows& R, int32_t s, int32_t x, int32_t r) {
  return x + static_cast<int64_t>(r - 1) * R.size(s);
}
// Column (x, k, r) over (set s, set t, set 1).
inline int64_t col3(const Rows& R, int32_t s, int32_t t, int32_t x, int32_t k, int32_t r) {
  return x + (static_cast<int64_t>(k - 1) + static_cast<int64_t>(r - 1) * R.size(t)) * R.size(s);
}
// Position in set 9 of element x of set 2, and of element k of set 6.
inline int32_t traded(const Rows& R, int32_t x) { return R.map(9, R.map(3, x)); }
inline int32_t endowment(const Rows& R, int32_t k) { return R.map(7, R.map(5, k)); }

// Rows r over set 1 with one entry value(r) at column r.
template <class Value>
void per_region(Rows& R, Value&& value) {
  for (int32_t r : R.set(1)) R.row([&] { R.put(value(r), [&] { return r; }); });
}

// Rows r, i over set 2 in the row; value(i, r) at (i, r).
template <class Value>
void per_commodity(Rows& R, Value&& value) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t i : R.set(2)) R.put(value(i, r), [&] { return col2(R, 2, i, r); });
    });
}

// Rows r, k over set t (outer) and i over set s (inner) in the row; value(i,
// k, r) at (i, k, r).
template <class Value>
void per_pair(Rows& R, int32_t s, int32_t t, Value&& value) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t k : R.set(t))
        for (int32_t i : R.set(s)) R.put(value(i, k, r), [&] { return col3(R, s, t, i, k, r); });
    });
}

// Rows r, k over set s in the row; value(k, r) at k.
template <class Value>
void per_element(Rows& R, int32_t s, Value&& value) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t k : R.set(s)) R.put(value(k, r), [&] { return k; });
    });
}

// The distribution parameters' welfare terms: rows r, q = U(r) / U0(r)
// guarded, -(ln q x UTILELASEV(r) / 100 x INCOMEEV(r) x D(r)) at r; the
// routine stops at the first q not above 0.
void distribution_term(Rows& R, RealArray& U, RealArray& U0, RealArray& D) {
  for (int32_t r : R.set(1))
    R.row([&] {
      const float q = gen::single(R.div(U(r), U0(r)));
      double l;
      if (!R.log(q, l)) return;
      const double p = d(C00175(r)) * kHundredth * C00168(r) * D(r);
      R.put(-(d(gen::single(l)) * p), [&] { return r; });
    });
}

}  // namespace

// DTBALRATIO (171).
void S01071(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01071", "DTBALR", "DTBALRATIO", 206, 171},
            [](Rows& R) { per_region(R, [](int32_t r) { return d(C00036(r)) * 100.0; }); });
}

// EV_DECOMPOSITION (172): rows r over set 1.
void S01072(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01072", "psave", "EV_DECOMPOSITION", 1, 172},
            [](Rows& R) { per_region(R, [](int32_t r) { return scale(r) * C00003(r); }); });
}
void S01073(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01073", "qgd", "EV_DECOMPOSITION", 4, 172},
            [](Rows& R) { per_commodity(R, [](int32_t i, int32_t r) { return -(scale(r) * C00038(i, r)); }); });
}
// pm: margins (1), the commodities' own term (2), and the exports to every
// s (3), which meet in the columns of region r.
void S01074(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01074", "pm", "EV_DECOMPOSITION", 5, 172, true}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t k : R.set(3))
          R.first(-(scale(r) * C00024(k, r)), [&] { return col2(R, 9, traded(R, R.map(1, k)), r); });
        for (int32_t j : R.set(2)) R.add(d(C00313(j, r)), [&] { return col2(R, 9, traded(R, j), r); });
        for (int32_t s : R.set(1))
          for (int32_t j : R.set(2))
            R.add(scale(r) * C00022(j, s, r), [&] { return col2(R, 9, traded(R, j), s); });
      });
  });
}
void S01075(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01075", "pim", "EV_DECOMPOSITION", 8, 172}, [](Rows& R) {
    per_commodity(R, [](int32_t i, int32_t r) {
      return scale(r) * C00039(i, r) * C00025(i) + C00314(i, r) + d(C00025(i)) * (scale(r) * C00042(i, r));
    });
  });
}
void S01076(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01076", "qpd", "EV_DECOMPOSITION", 10, 172},
            [](Rows& R) { per_commodity(R, [](int32_t i, int32_t r) { return -(scale(r) * C00041(i, r)); }); });
}
// qo: output taxes over set 9 (1) and the endowments' (2) at their places.
void S01077(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01077", "qo", "EV_DECOMPOSITION", 14, 172, true}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t j : R.set(9)) R.first(-(scale(r) * C00049(j, r)), [&] { return col2(R, 9, j, r); });
        for (int32_t k : R.set(6)) {
          const int32_t x = endowment(R, k);
          R.add(-(scale(r) * C00027(x, r)), [&] { return col2(R, 9, x, r); });
        }
      });
  });
}
void S01078(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01078", "qfe", "EV_DECOMPOSITION", 16, 172}, [](Rows& R) {
    per_pair(R, 6, 7, [](int32_t e, int32_t j, int32_t r) { return -(scale(r) * C00047(e, j, r)); });
  });
}
void S01079(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01079", "qfd", "EV_DECOMPOSITION", 18, 172}, [](Rows& R) {
    per_pair(R, 2, 7, [](int32_t i, int32_t j, int32_t r) { return -(scale(r) * C00044(i, j, r)); });
  });
}
void S01080(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01080", "kb", "EV_DECOMPOSITION", 22, 172},
            [](Rows& R) { per_region(R, [](int32_t r) { return scale(r) * C00019(r); }); });
}
void S01081(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01081", "pcgds", "EV_DECOMPOSITION", 23, 172},
            [](Rows& R) { per_region(R, [](int32_t r) { return -(scale(r) * C00030(r)); }); });
}
// qxs: export taxes at (i, r, s) (1) and import taxes at (i, s, r) (2).
void S01082(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01082", "qxs", "EV_DECOMPOSITION", 25, 172, true}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t s : R.set(1))
          for (int32_t i : R.set(2))
            R.first(-(scale(r) * C00051(i, r, s)), [&] { return col3(R, 2, 1, i, r, s); });
        for (int32_t s : R.set(1))
          for (int32_t i : R.set(2))
            R.add(-(scale(r) * C00053(i, s, r)), [&] { return col3(R, 2, 1, i, s, r); });
      });
  });
}
// The technologies of the composites inside the firms' nests, as in the
// technologies' contribution CONT_EV_techr: the scaled purchases of each
// composite, -(EVSCALFACT(r) / 100 x VFALab(j, r)) at afLAB(j, r) and the
// same of VFAKE at afKE(j, r); at afENER, afNELY and afNCOL (j, r) the
// coefficients that CONT_EV_techr is handed for them, C00270 to C00272
// (minus the scaled purchases of each energy composite).
template <class Value>
void per_sector(Rows& R, Value&& value) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t j : R.set(7)) R.put(value(j, r), [&] { return col2(R, 7, j, r); });
    });
}
void S01746(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01746", "afLAB", "EV_DECOMPOSITION", 66, 172},
            [](Rows& R) { per_sector(R, [](int32_t j, int32_t r) { return -(scale(r) * C00065(j, r)); }); });
}
void S01747(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01747", "afKE", "EV_DECOMPOSITION", 67, 172},
            [](Rows& R) { per_sector(R, [](int32_t j, int32_t r) { return -(scale(r) * C00066(j, r)); }); });
}
void S01748(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01748", "afENER", "EV_DECOMPOSITION", 68, 172},
            [](Rows& R) { per_sector(R, [](int32_t j, int32_t r) { return C00270(j, r); }); });
}
void S01749(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01749", "afNELY", "EV_DECOMPOSITION", 69, 172},
            [](Rows& R) { per_sector(R, [](int32_t j, int32_t r) { return C00271(j, r); }); });
}
void S01750(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01750", "afNCOL", "EV_DECOMPOSITION", 70, 172},
            [](Rows& R) { per_sector(R, [](int32_t j, int32_t r) { return C00272(j, r); }); });
}
void S01084(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01084", "pg", "EV_DECOMPOSITION", 71, 172}, [](Rows& R) {
    per_commodity(R, [](int32_t i, int32_t r) { return -(scale(r) * C00039(i, r) * C00025(i)); });
  });
}
void S01085(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01085", "qg", "EV_DECOMPOSITION", 72, 172},
            [](Rows& R) { per_commodity(R, [](int32_t i, int32_t r) { return -(scale(r) * C00039(i, r)); }); });
}
void S01086(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01086", "tgm", "EV_DECOMPOSITION", 75, 172}, [](Rows& R) {
    per_commodity(R, [](int32_t i, int32_t r) { return scale(r) * C00039(i, r) * C00025(i); });
  });
}
void S01087(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01087", "pp", "EV_DECOMPOSITION", 76, 172}, [](Rows& R) {
    per_commodity(R, [](int32_t i, int32_t r) { return -(scale(r) * C00042(i, r) * C00025(i)); });
  });
}
void S01088(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01088", "qp", "EV_DECOMPOSITION", 77, 172},
            [](Rows& R) { per_commodity(R, [](int32_t i, int32_t r) { return -(scale(r) * C00042(i, r)); }); });
}
void S01089(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01089", "atpm", "EV_DECOMPOSITION", 82, 172}, [](Rows& R) {
    per_commodity(R, [](int32_t j, int32_t r) { return scale(r) * C00042(j, r) * C00025(j); });
  });
}
void S01090(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01090", "qf", "EV_DECOMPOSITION", 87, 172}, [](Rows& R) {
    per_pair(R, 2, 7, [](int32_t j, int32_t k, int32_t r) { return -(scale(r) * C00045(j, k, r)); });
  });
}
void S01091(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01091", "ams", "EV_DECOMPOSITION", 92, 172}, [](Rows& R) {
    per_pair(R, 2, 1, [](int32_t j, int32_t k, int32_t r) { return -(scale(r) * C00020(j, k, r)); });
  });
}
void S01092(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01092", "aosec", "EV_DECOMPOSITION", 93, 172}, [](Rows& R) {
    per_element(R, 7, [&](int32_t k, int32_t r) { return -(scale(r) * C00027(R.map(9, k), r)); });
  });
}
void S01094(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01094", "avasec", "EV_DECOMPOSITION", 96, 172},
            [](Rows& R) { per_element(R, 7, [](int32_t k, int32_t r) { return -(scale(r) * C00186(k, r)); }); });
}
void S01099(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01099", "tfd", "EV_DECOMPOSITION", 103, 172}, [](Rows& R) {
    per_pair(R, 2, 7, [](int32_t j, int32_t k, int32_t r) {
      return -(scale(r) * C00045(j, k, r) * C00025(j) * (1.0 - C00093(j, k, r)));
    });
  });
}
void S01100(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01100", "tfm", "EV_DECOMPOSITION", 104, 172}, [](Rows& R) {
    per_pair(R, 2, 7, [](int32_t j, int32_t k, int32_t r) {
      return scale(r) * C00045(j, k, r) * (C00025(j) - d(C00093(j, k, r)) * C00025(j));
    });
  });
}
// tx: the commodities' own term at (j, r) (1) and the exports from every k
// at (j, k) (2).
void S01104(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01104", "tx", "EV_DECOMPOSITION", 121, 172, true}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t j : R.set(2)) R.first(d(C00298(j, r)), [&] { return col2(R, 2, j, r); });
        for (int32_t k : R.set(1))
          for (int32_t j : R.set(2)) R.add(-(scale(r) * C00022(j, k, r)), [&] { return col2(R, 2, j, k); });
      });
  });
}
// txs: exports at (j, r, s) (1) less the same flows at (j, s, r) (2).
void S01105(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01105", "txs", "EV_DECOMPOSITION", 122, 172, true}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t s : R.set(1))
          for (int32_t j : R.set(2)) R.first(scale(r) * C00022(j, r, s), [&] { return col3(R, 2, 1, j, r, s); });
        for (int32_t s : R.set(1))
          for (int32_t j : R.set(2))
            R.add(-(scale(r) * C00022(j, s, r)), [&] { return col3(R, 2, 1, j, s, r); });
      });
  });
}
void S01106(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01106", "atm", "EV_DECOMPOSITION", 128, 172}, [](Rows& R) {
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t k : R.set(3)) R.put(d(C00359(k, r)), [&] { return R.map(1, k); });
      });
  });
}
void S01110(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01110", "pt", "EV_DECOMPOSITION", 135, 172},
            [](Rows& R) { per_element(R, 3, [](int32_t k, int32_t r) { return scale(r) * C00187(k, r); }); });
}
void S01111(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01111", "dppriv", "EV_DECOMPOSITION", 137, 172},
            [](Rows& R) { distribution_term(R, C00159, C00139, C00136); });
}
void S01112(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01112", "dpgov", "EV_DECOMPOSITION", 138, 172},
            [](Rows& R) { distribution_term(R, C00160, C00140, C00137); });
}
void S01113(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01113", "dpsave", "EV_DECOMPOSITION", 139, 172},
            [](Rows& R) { distribution_term(R, C00161, C00141, C00138); });
}

// CNT_WEV_dpar (174): the same terms in the world welfare contribution.
void S01117(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01117", "dppriv", "CNT_WEV_dpar", 137, 174},
            [](Rows& R) { distribution_term(R, C00159, C00139, C00136); });
}
void S01118(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01118", "dpgov", "CNT_WEV_dpar", 138, 174},
            [](Rows& R) { distribution_term(R, C00160, C00140, C00137); });
}
void S01119(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01119", "dpsave", "CNT_WEV_dpar", 139, 174},
            [](Rows& R) { distribution_term(R, C00161, C00141, C00138); });
}

// ---------------------------------------------------------------------------
// The driver M00026.

namespace {

using table::G;
using table::I;

constexpr Call kDTBALRATIO[] = {I(29, 184, 1), I(205), G(206, S01071)};
constexpr Call kEV_DECOMPOSITION[] = {
    G(1, S01072),      G(4, S01073),      G(5, S01074),      G(8, S01075),      G(10, S01076),
    G(14, S01077),     G(16, S01078),     G(18, S01079),     G(22, S01080),     G(23, S01081),
    G(25, S01082),     I(30, 266, 1),     G(66, S01746),     G(67, S01747),     G(68, S01748),
    G(69, S01749),     G(70, S01750),     G(71, S01084),     G(72, S01085),     G(75, S01086),
    G(76, S01087),     G(77, S01088),     G(82, S01089),     G(87, S01090),     G(92, S01091),
    G(93, S01092),     I(94, 276, 1),     G(96, S01094),     I(97, 278, 1),     I(99, 267, 2, 1),
    I(100, 268, 7, 1), I(101, 269, 1),    G(103, S01099),    G(104, S01100),    I(106, 282, 6, 1),
    I(107, 283, 7, 1), I(108, 284, 1),    G(121, S01104),    G(122, S01105),    G(128, S01106),
    I(129, 360, 2, 1), I(130, 361, 1, 1), I(131, 362, 1),    G(135, S01110),    G(137, S01111),
    G(138, S01112),    G(139, S01113),    I(207)};
constexpr Call kWORLDEV[] = {I(207), I(208)};
constexpr Call kCNT_WEV_dpar[] = {G(137, S01117), G(138, S01118), G(139, S01119), I(209)};

const Equation kM00026[] = {
    {"DTBALRATIO", 171, kDTBALRATIO},
    {"EV_DECOMPOSITION", 172, kEV_DECOMPOSITION},
    {"WORLDEV", 173, kWORLDEV},
    {"CNT_WEV_dpar", 174, kCNT_WEV_dpar},
};

}  // namespace

std::span<const Equation> group_M00026() { return kM00026; }

void M00026(EquationArgs& A, std::string& ERRMES) { run_group("M00026", kM00026, A, ERRMES); }

}  // namespace novek::eq
