// Group M00016: the demand for intermediate inputs outside the energy nest
// (E_qfB, rows over set 23 through map 28, and INTDEMAND, rows over set 18
// through map 20), the zero-profit condition of every sector (ZEROPROFITS)
// and the government's energy and non-energy price indices (E_pgEN,
// E_pgNE); then the table of the driver M00016.
//
// Maps: 3 (set 2 into set 7), 9 (set 7 into set 9), 6 (set 2 into the
// first set of VFA = C00026), 5 (set 6 into that set), 16 (set 16 into
// set 2), 20 (set 18 into set 2), 28 (set 23 into set 2), 33 (set 25 into
// set 6). FMSHR = C00093 is the import share of firms' inputs, VOA = C00027
// the value of output.
#include "generated/equations/drivers.h"
#include "generated/equations/production_nest.h"
#include "generated/equations/routines.h"

namespace novek::eq {

using namespace nest;

namespace {

// An input-demand equation: rows (i, j, r), i over `iset` innermost; g, the
// map of i, is the input's position in set 2.
struct InputDemand {
  int32_t iset;
  int32_t imap;
};
const InputDemand kQfB{23, 28};
const InputDemand kIntDemand{18, 20};

// Where the entry of an input-demand row goes, by the row's (g, j, r).
enum class At {
  pm_input,   // pm(map 9 of map 3 of g, r)
  pim_input,  // pim(g, r)
  pm_output,  // ps or qo: (map 9 of j, r)
  input_jr,   // qf, tfd, tfm: (g, j, r)
  nest_jr,    // qfNCOL, pfNCOL: (j, r)
  input,      // afcom(g)
  sector,     // aosec, afsec (j)
  region,     // aoreg, afreg (r)
};

int64_t column(const Rows& R, At at, int32_t g, int32_t j, int32_t r) {
  switch (at) {
    case At::pm_input: return col_9r(R, R.map(9, R.map(3, g)), r);
    case At::pim_input: return col_2r(R, g, r);
    case At::pm_output: return col_9r(R, R.map(9, j), r);
    case At::input_jr: return col_xjr(R, 2, g, j, r);
    case At::nest_jr: return col_jr(R, j, r);
    case At::input: return g;
    case At::sector: return j;
    case At::region: return r;
  }
  return 0;
}

// One entry per row: value(g, j, r) at its column.
template <class Value>
void demand(Rows& R, const InputDemand& q, At at, Value&& value) {
  rows_xjr(R, q.iset, [&](int32_t i, int32_t j, int32_t r) {
    const int32_t g = R.map(q.imap, i);
    R.put(value(g, j, r), [&] { return column(R, at, g, j, r); });
  });
}

// s(j) = (1 - C00055) C00092(j) + C00055 C00060(j): the common weight of
// E_qfB's inputs.
inline double qfb_weight(const Switch& s, int32_t j) { return s.k1 * C00092(j) + s.k * C00060(j); }
// The domestic and imported parts of that weight, and its technology term
// (1.0 - C00055 C00060(j)) - (1 - C00055) C00092(j).
inline double qfb_domestic(const Switch& s, int32_t g, int32_t j, int32_t r) {
  return (1.0 - d(C00093(g, j, r))) * qfb_weight(s, j);
}
inline double qfb_imported(const Switch& s, int32_t g, int32_t j, int32_t r) {
  return qfb_weight(s, j) * C00093(g, j, r);
}
inline double qfb_tech(const Switch& s, int32_t j) { return (1.0 - s.k * C00060(j)) - s.k1 * C00092(j); }

// The same parts in INTDEMAND, with C00092(j) as the weight.
inline double id_domestic(int32_t g, int32_t j, int32_t r) { return (1.0 - d(C00093(g, j, r))) * C00092(j); }
inline double id_imported(int32_t g, int32_t j, int32_t r) { return d(C00093(g, j, r)) * C00092(j); }
inline double id_tech(int32_t j) { return 1.0 - d(C00092(j)); }

// A zero-profit row (j, r) covers an input set twice: (a) every i of the
// whole set with the weight 1 - C00055 (first term), (b) i = map of k for k
// over the subset with the weight C00055, added into (a)'s entry of its
// column. value(weight, i, j, r) is the same expression for both.
struct Cover {
  int32_t whole;
  int32_t sub;
  int32_t submap;
};
const Cover kCommodities{2, 18, 20};  // set 2, and set 18 through map 20
const Cover kEndowments{6, 25, 33};   // set 6, and set 25 through map 33

template <class Value, class Col>
void covers(Rows& R, const Cover& c, Value&& value, Col&& col) {
  const Switch s;
  rows_jr(R, [&](int32_t j, int32_t r) {
    for (int32_t i : R.set(c.whole)) R.first(value(s.k1, i, j, r), [&] { return col(i, j, r); });
    for (int32_t k : R.set(c.sub)) {
      const int32_t i = R.map(c.submap, k);
      R.add(value(s.k, i, j, r), [&] { return col(i, j, r); });
    }
  });
}

// VFA of commodity input i (through map 6) and of endowment i (map 5).
inline double vfa_commodity(const Rows& R, int32_t i, int32_t j, int32_t r) { return C00026(R.map(6, i), j, r); }
inline double vfa_endowment(const Rows& R, int32_t i, int32_t j, int32_t r) { return C00026(R.map(5, i), j, r); }

// -((1.0 - FMSHR) (weight VFA)) and -((weight VFA) FMSHR): the domestic and
// imported costs of commodity input i.
inline double zp_domestic(const Rows& R, double w, int32_t i, int32_t j, int32_t r) {
  return -((1.0 - d(C00093(i, j, r))) * (w * vfa_commodity(R, i, j, r)));
}
inline double zp_imported(const Rows& R, double w, int32_t i, int32_t j, int32_t r) {
  return -((w * vfa_commodity(R, i, j, r)) * C00093(i, j, r));
}

// One entry per zero-profit row.
template <class Value, class Col>
void per_sector(Rows& R, Value&& value, Col&& col) {
  rows_jr(R, [&](int32_t j, int32_t r) { R.put(value(j, r), [&] { return col(j, r); }); });
}

// E_pgEN and E_pgNE: rows r; for k over the nest's set, pg(map of k, r)
// gets -VGA(map of k, r) / the nest's spending (guarded).
void government_price(Rows& R, int32_t kset, int32_t kmap, RealArray& spending) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t k : R.set(kset)) {
        const int32_t g = R.map(kmap, k);
        R.put(R.div(-d(C00032(g, r)), spending(r)), [&] { return col_2r(R, g, r); });
      }
    });
}

}  // namespace

// ---------------------------------------------------------------------------
// E_qfB (50), rows (i, j, r), i over set 23, g = map 28 of i.

void S00549(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00549", "pm", "E_qfB", 5, 50}, [](Rows& R) {
    const Switch s;
    demand(R, kQfB, At::pm_input, [&](int32_t g, int32_t j, int32_t r) { return qfb_domestic(s, g, j, r); });
  });
}
void S00550(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00550", "pim", "E_qfB", 8, 50}, [](Rows& R) {
    const Switch s;
    demand(R, kQfB, At::pim_input, [&](int32_t g, int32_t j, int32_t r) { return qfb_imported(s, g, j, r); });
  });
}
void S00551(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00551", "ps", "E_qfB", 13, 50}, [](Rows& R) {
    const Switch s;
    demand(R, kQfB, At::pm_output, [&](int32_t, int32_t j, int32_t) { return -(s.k1 * C00092(j)); });
  });
}
void S00552(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00552", "qo", "E_qfB", 14, 50}, [](Rows& R) {
    const double v = C00055 - 1;
    demand(R, kQfB, At::pm_output, [&](int32_t, int32_t, int32_t) { return v; });
  });
}
void S00553(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00553", "qfNCOL", "E_qfB", 54, 50}, [](Rows& R) {
    const double v = -C00055;
    demand(R, kQfB, At::nest_jr, [&](int32_t, int32_t, int32_t) { return v; });
  });
}
void S00554(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00554", "pfNCOL", "E_qfB", 62, 50}, [](Rows& R) {
    const Switch s;
    demand(R, kQfB, At::nest_jr, [&](int32_t, int32_t j, int32_t) { return -(s.k * C00060(j)); });
  });
}
void S00555(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00555", "qf", "E_qfB", 87, 50}, [](Rows& R) {
    demand(R, kQfB, At::input_jr, [](int32_t, int32_t, int32_t) { return 1.0; });
  });
}
void S00556(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00556", "aosec", "E_qfB", 93, 50}, [](Rows& R) {
    const Switch s;
    demand(R, kQfB, At::sector, [&](int32_t, int32_t, int32_t) { return s.k1; });
  });
}
void S00557(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00557", "aoreg", "E_qfB", 94, 50}, [](Rows& R) {
    const Switch s;
    demand(R, kQfB, At::region, [&](int32_t, int32_t, int32_t) { return s.k1; });
  });
}
void S00558(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00558", "afcom", "E_qfB", 99, 50}, [](Rows& R) {
    const Switch s;
    demand(R, kQfB, At::input, [&](int32_t, int32_t j, int32_t) { return qfb_tech(s, j); });
  });
}
void S00559(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00559", "afsec", "E_qfB", 100, 50}, [](Rows& R) {
    const Switch s;
    demand(R, kQfB, At::sector, [&](int32_t, int32_t j, int32_t) { return qfb_tech(s, j); });
  });
}
void S00560(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00560", "afreg", "E_qfB", 101, 50}, [](Rows& R) {
    const Switch s;
    demand(R, kQfB, At::region, [&](int32_t, int32_t j, int32_t) { return qfb_tech(s, j); });
  });
}
void S00561(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00561", "tfd", "E_qfB", 103, 50}, [](Rows& R) {
    const Switch s;
    demand(R, kQfB, At::input_jr, [&](int32_t g, int32_t j, int32_t r) { return qfb_domestic(s, g, j, r); });
  });
}
void S00562(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00562", "tfm", "E_qfB", 104, 50}, [](Rows& R) {
    const Switch s;
    demand(R, kQfB, At::input_jr, [&](int32_t g, int32_t j, int32_t r) { return qfb_imported(s, g, j, r); });
  });
}

// ---------------------------------------------------------------------------
// INTDEMAND (51), rows (i, j, r), i over set 18, g = map 20 of i.

void S00563(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00563", "pm", "INTDEMAND", 5, 51},
            [](Rows& R) { demand(R, kIntDemand, At::pm_input, id_domestic); });
}
void S00564(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00564", "pim", "INTDEMAND", 8, 51},
            [](Rows& R) { demand(R, kIntDemand, At::pim_input, id_imported); });
}
void S00565(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00565", "ps", "INTDEMAND", 13, 51}, [](Rows& R) {
    demand(R, kIntDemand, At::pm_output, [](int32_t, int32_t j, int32_t) { return -d(C00092(j)); });
  });
}
void S00566(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00566", "qo", "INTDEMAND", 14, 51}, [](Rows& R) {
    demand(R, kIntDemand, At::pm_output, [](int32_t, int32_t, int32_t) { return -1.0; });
  });
}
void S00567(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00567", "qf", "INTDEMAND", 87, 51}, [](Rows& R) {
    demand(R, kIntDemand, At::input_jr, [](int32_t, int32_t, int32_t) { return 1.0; });
  });
}
void S00568(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00568", "aosec", "INTDEMAND", 93, 51}, [](Rows& R) {
    demand(R, kIntDemand, At::sector, [](int32_t, int32_t j, int32_t) { return id_tech(j); });
  });
}
void S00569(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00569", "aoreg", "INTDEMAND", 94, 51}, [](Rows& R) {
    demand(R, kIntDemand, At::region, [](int32_t, int32_t j, int32_t) { return id_tech(j); });
  });
}
void S00570(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00570", "afcom", "INTDEMAND", 99, 51}, [](Rows& R) {
    demand(R, kIntDemand, At::input, [](int32_t, int32_t j, int32_t) { return id_tech(j); });
  });
}
void S00571(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00571", "afsec", "INTDEMAND", 100, 51}, [](Rows& R) {
    demand(R, kIntDemand, At::sector, [](int32_t, int32_t j, int32_t) { return id_tech(j); });
  });
}
void S00572(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00572", "afreg", "INTDEMAND", 101, 51}, [](Rows& R) {
    demand(R, kIntDemand, At::region, [](int32_t, int32_t j, int32_t) { return id_tech(j); });
  });
}
void S00573(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00573", "tfd", "INTDEMAND", 103, 51},
            [](Rows& R) { demand(R, kIntDemand, At::input_jr, id_domestic); });
}
void S00574(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00574", "tfm", "INTDEMAND", 104, 51},
            [](Rows& R) { demand(R, kIntDemand, At::input_jr, id_imported); });
}

// ---------------------------------------------------------------------------
// ZEROPROFITS (52), rows (j, r).

void S00575(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00575", "pm", "ZEROPROFITS", 5, 52, true}, [](Rows& R) {
    covers(R, kCommodities, [&](double w, int32_t i, int32_t j, int32_t r) { return zp_domestic(R, w, i, j, r); },
           [&](int32_t i, int32_t, int32_t r) { return col_9r(R, R.map(9, R.map(3, i)), r); });
  });
}
void S00576(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00576", "pim", "ZEROPROFITS", 8, 52, true}, [](Rows& R) {
    covers(R, kCommodities, [&](double w, int32_t i, int32_t j, int32_t r) { return zp_imported(R, w, i, j, r); },
           [&](int32_t i, int32_t, int32_t r) { return col_2r(R, i, r); });
  });
}
void S00577(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00577", "ps", "ZEROPROFITS", 13, 52}, [](Rows& R) {
    per_sector(R, [&](int32_t j, int32_t r) { return C00027(R.map(9, j), r); },
               [&](int32_t j, int32_t r) { return col_9r(R, R.map(9, j), r); });
  });
}
void S00578(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00578", "pfe", "ZEROPROFITS", 15, 52, true}, [](Rows& R) {
    covers(R, kEndowments, [&](double w, int32_t i, int32_t j, int32_t r) { return -(w * vfa_endowment(R, i, j, r)); },
           [&](int32_t i, int32_t j, int32_t r) { return col_xjr(R, 6, i, j, r); });
  });
}
void S00579(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00579", "pfLAB", "ZEROPROFITS", 58, 52}, [](Rows& R) {
    const Switch s;
    per_sector(R, [&](int32_t j, int32_t r) { return -(s.k * C00065(j, r)); },
               [&](int32_t j, int32_t r) { return col_jr(R, j, r); });
  });
}
void S00580(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00580", "pfKE", "ZEROPROFITS", 59, 52}, [](Rows& R) {
    const Switch s;
    per_sector(R, [&](int32_t j, int32_t r) { return -(s.k * C00066(j, r)); },
               [&](int32_t j, int32_t r) { return col_jr(R, j, r); });
  });
}
void S00581(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00581", "afLAB", "ZEROPROFITS", 66, 52}, [](Rows& R) {
    const Switch s;
    per_sector(R, [&](int32_t j, int32_t r) { return s.k * C00065(j, r); },
               [&](int32_t j, int32_t r) { return col_jr(R, j, r); });
  });
}
void S00582(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00582", "afKE", "ZEROPROFITS", 67, 52}, [](Rows& R) {
    const Switch s;
    per_sector(R, [&](int32_t j, int32_t r) { return s.k * C00066(j, r); },
               [&](int32_t j, int32_t r) { return col_jr(R, j, r); });
  });
}
void S00583(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00583", "aosec", "ZEROPROFITS", 93, 52}, [](Rows& R) {
    per_sector(R, [&](int32_t j, int32_t r) { return C00027(R.map(9, j), r); }, [](int32_t j, int32_t) { return j; });
  });
}
void S00584(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00584", "aoreg", "ZEROPROFITS", 94, 52}, [](Rows& R) {
    per_sector(R, [&](int32_t j, int32_t r) { return C00027(R.map(9, j), r); }, [](int32_t, int32_t r) { return r; });
  });
}
void S00587(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00587", "afcom", "ZEROPROFITS", 99, 52, true}, [](Rows& R) {
    covers(R, kCommodities, [&](double w, int32_t i, int32_t j, int32_t r) { return w * vfa_commodity(R, i, j, r); },
           [](int32_t i, int32_t, int32_t) { return i; });
  });
}
void S00590(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00590", "tfd", "ZEROPROFITS", 103, 52, true}, [](Rows& R) {
    covers(R, kCommodities, [&](double w, int32_t i, int32_t j, int32_t r) { return zp_domestic(R, w, i, j, r); },
           [&](int32_t i, int32_t j, int32_t r) { return col_xjr(R, 2, i, j, r); });
  });
}
void S00591(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00591", "tfm", "ZEROPROFITS", 104, 52, true}, [](Rows& R) {
    covers(R, kCommodities, [&](double w, int32_t i, int32_t j, int32_t r) { return zp_imported(R, w, i, j, r); },
           [&](int32_t i, int32_t j, int32_t r) { return col_xjr(R, 2, i, j, r); });
  });
}
void S00592(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00592", "afecom", "ZEROPROFITS", 106, 52, true}, [](Rows& R) {
    covers(R, kEndowments, [&](double w, int32_t i, int32_t j, int32_t r) { return w * vfa_endowment(R, i, j, r); },
           [](int32_t i, int32_t, int32_t) { return i; });
  });
}
void S00595(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00595", "profitslack", "ZEROPROFITS", 110, 52}, [](Rows& R) {
    per_sector(R, [&](int32_t j, int32_t r) { return -d(C00027(R.map(9, j), r)); },
               [&](int32_t j, int32_t r) { return col_jr(R, j, r); });
  });
}

// ---------------------------------------------------------------------------
// E_pgEN (54) over set 16 through map 16 with GOVEXPen = C00068; E_pgNE (55)
// over set 18 through map 20 with GOVEXPne = C00069.

void S00597(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00597", "pg", "E_pgEN", 71, 54}, [](Rows& R) { government_price(R, 16, 16, C00068); });
}
void S00599(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00599", "pg", "E_pgNE", 71, 55}, [](Rows& R) { government_price(R, 18, 20, C00069); });
}

// ---------------------------------------------------------------------------
// The driver M00016.

namespace {

using table::G;
using table::I;

constexpr Call kE_qfB[] = {G(5, S00549),   G(8, S00550),   G(13, S00551),  G(14, S00552),
                           G(54, S00553),  G(62, S00554),  G(87, S00555),  G(93, S00556),
                           G(94, S00557),  G(99, S00558),  G(100, S00559), G(101, S00560),
                           G(103, S00561), G(104, S00562)};
constexpr Call kINTDEMAND[] = {G(5, S00563),   G(8, S00564),   G(13, S00565),  G(14, S00566),
                               G(87, S00567),  G(93, S00568),  G(94, S00569),  G(99, S00570),
                               G(100, S00571), G(101, S00572), G(103, S00573), G(104, S00574)};
constexpr Call kZEROPROFITS[] = {
    G(5, S00575),      G(8, S00576),      G(13, S00577),  G(15, S00578),     G(58, S00579),
    G(59, S00580),     G(66, S00581),     G(67, S00582),  G(93, S00583),     G(94, S00584),
    I(96, 264, 7, 1),  I(97, 264, 7, 1),  G(99, S00587),  I(100, 265, 7, 1), I(101, 265, 7, 1),
    G(103, S00590),    G(104, S00591),    G(106, S00592), I(107, 281, 7, 1), I(108, 281, 7, 1),
    G(110, S00595)};
constexpr Call kE_pgEN[] = {I(63), G(71, S00597)};
constexpr Call kE_pgNE[] = {I(64), G(71, S00599)};

const Equation kM00016[] = {
    {"E_qfB", 50, kE_qfB},   {"INTDEMAND", 51, kINTDEMAND}, {"ZEROPROFITS", 52, kZEROPROFITS},
    {"E_pgEN", 54, kE_pgEN}, {"E_pgNE", 55, kE_pgNE},
};

}  // namespace

std::span<const Equation> group_M00016() { return kM00016; }

void M00016(EquationArgs& A, std::string& ERRMES) { run_group("M00016", kM00016, A, ERRMES); }

}  // namespace novek::eq
