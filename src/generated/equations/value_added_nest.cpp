// Group M00014: the value-added nest of production. E_pfKE (the price of the
// capital-energy composite seen from the endowments), E_qfeR (demand for
// the endowments of set 25 inside value added), E_qfLab and E_qfKE (the
// labour and capital-energy composites) and E_qfeL (demand for labour);
// then the table of the driver M00014.
//
// Maps: 9 (set 7 into set 9), 12 (set 12 into set 6), 32 (set 24 into set
// 6), 33 (set 25 into set 6). C00055 switches between the two nestings of
// value added (see production_nest.h); SVA = C00072 are the value-added
// shares of the endowments, SVALab = C00073 and SVAKE = C00074 those of the
// two composites.
#include "generated/equations/drivers.h"
#include "generated/equations/production_nest.h"
#include "generated/equations/routines.h"

namespace novek::eq {

using namespace nest;

namespace {

// -(f C00094(j) x) + f C00092(j) x: a share x weighted by the gap between
// the two sector coefficients.
inline double gap_94(double f, int32_t j, double x) {
  // f scales the whole entry, so a zero f gives a zero entry, and so do equal coefficients
  // C00092(j) and C00094(j). With f = 1, C00094 = 0.5, C00092 = 0.2 and x = 0.4 the result is -0.2
  // + 0.08 = -0.12.
  return -(f * C00094(j) * x) + f * C00092(j) * x;
}
// The same with C00092 and C00094 exchanged; also f C00094(j) x +
// -(f C00092(j) x), the same sum in the other order.
inline double gap_92(double f, int32_t j, double x) {
  // Equals gap_94 with the sign turned: the same numbers give -0.08 + 0.2 = 0.12. Price columns
  // take gap_94 and technology columns take gap_92 with the same share, so a change to one of the
  // two helpers needs its mirror in the other.
  return -(f * C00092(j) * x) + f * C00094(j) * x;
}
// -(C00092(j) + -1).
inline double one_less_92(int32_t j) { return -(d(C00092(j)) + -1.0); }
// -(C00280(j, r) C00092(j)) + C00280(j, r) C00094(j).
inline double tech_280(int32_t j, int32_t r) {
  // Unlike the two gap helpers this takes no switch factor, so the entry is the same under both
  // nestings. With C00280 = 0.8, C00092 = 0.2 and C00094 = 0.5 it is -0.16 + 0.4 = 0.24.
  return -(d(C00280(j, r)) * C00092(j)) + d(C00280(j, r)) * C00094(j);
}

// E_qfeR rows (e, j, r), e over set 25.
template <class Entry>
void rows_qfer(Rows& R, Entry&& entry) {
  // All E_qfeR routines get their rows through this call, which keeps the row numbering the same
  // from one variable's submatrix to the next. A routine with its own loop order would put its
  // entries against the wrong rows.
  rows_xjr(R, 25, entry);
}
// One entry per row of E_qfeR or of a (j, r) equation at a column given by
// j and r.
enum class At { jr, sector, region, ps_qo };
// Column numbering depends on the variable's own dimensions, not on the row's. A variable by
// sector has one column j shared by the rows of every region, and a variable by region has one
// column r shared by the rows of every sector.
inline int64_t at(const Rows& R, At a, int32_t j, int32_t r) {
  switch (a) {
    case At::jr: return col_jr(R, j, r);
    case At::sector: return j;
    case At::region: return r;
    // ps and qo are numbered over set 9, so sector j of set 7 has to go through map 9 first; j
    // itself would pick another commodity's column wherever the map is not the identity.
    case At::ps_qo: return col_9r(R, R.map(9, j), r);
  }
  // Not reached for the four enumerators, since each case returns. A new enumerator needs its own
  // case, or its entries would all get column 0.
  return 0;
}
// The endowment index is dropped: value and column depend on j and r alone, so the rows of all
// endowments of set 25 with the same (j, r) carry the same entry. Terms that belong to the row's
// own endowment cannot be written with this helper.
template <class Value>
void qfer_single(Rows& R, At a, Value&& value) {
  rows_qfer(R, [&](int32_t, int32_t j, int32_t r) { R.put(value(j, r), [&] { return at(R, a, j, r); }); });
}
// Counterpart of qfer_single for the equations with one row per (j, r), that is E_qfLab and
// E_qfKE.
template <class Value>
void jr_single(Rows& R, At a, Value&& value) {
  rows_jr(R, [&](int32_t j, int32_t r) { R.put(value(j, r), [&] { return at(R, a, j, r); }); });
}

// E_qfLab and E_qfKE, pfe and afecom (accumulating): [1] over set 25 at map
// 33 with factor C00055, [2] over set 6 with factor 1 - C00055.
void composite_pfe(Rows& R) {
  // Map 33 leads into set 6, so the second loop meets the columns of the first again. That is why
  // the callers pass true in the submatrix description. With C00094 = 0.5, C00092 = 0.2 and a
  // share of 0.4, an endowment of set 25 gets -0.12 in total: from the first loop when C00055 is
  // 1, from the second when it is 0.
  const Switch s;
  rows_jr(R, [&](int32_t j, int32_t r) {
    for (int32_t q : R.set(25)) {
      const int32_t i = R.map(33, q);
      R.first(gap_94(s.k, j, C00072(i, j, r)), [&] { return col_xjr(R, 6, i, j, r); });
    }
    // When C00055 is 1 this loop adds only zeros, and endowments outside set 25 then act on the
    // row through the composite prices pfLAB and pfKE, whose gap terms carry the factor C00055.
    for (int32_t i : R.set(6))
      R.add(gap_94(s.k1, j, C00072(i, j, r)), [&] { return col_xjr(R, 6, i, j, r); });
  });
}
// The same two loops as composite_pfe with the sign turned by gap_92. The column is the endowment
// i alone, as afecom has no sector or region index, so rows of different (j, r) meet in the same
// columns.
void composite_afecom(Rows& R) {
  const Switch s;
  rows_jr(R, [&](int32_t j, int32_t r) {
    for (int32_t q : R.set(25)) {
      const int32_t i = R.map(33, q);
      R.first(gap_92(s.k, j, C00072(i, j, r)), [&] { return i; });
    }
    for (int32_t i : R.set(6)) R.add(gap_92(s.k1, j, C00072(i, j, r)), [&] { return i; });
  });
}
// The composite's own price: (-(k X) + 1) C00094(j) + k C00092(j) X.
void composite_own_price(Rows& R, RealArray& X) {
  // This is C00094(j) plus gap_94(k, j, X). With k = 1, X = 0.3, C00094 = 0.5 and C00092 = 0.2 it
  // gives 0.7 * 0.5 + 0.06 = 0.41. With k = 0 the share drops out and C00094(j) remains.
  const Switch s;
  jr_single(R, At::jr, [&](int32_t j, int32_t r) {
    const double x = X(j, r);
    return (-(s.k * x) + 1.0) * C00094(j) + s.k * C00092(j) * x;
  });
}
// The composite's own technology:
// -(-((k X + -1) C00094(j)) + -1) + -(k C00092(j) X).
void composite_own_tech(Rows& R, RealArray& X) {
  // Algebraically one minus the value of composite_own_price. The numbers used there give -(0.35 -
  // 1) - 0.06 = 0.59, and 0.41 + 0.59 = 1. The two functions have to be changed together to keep
  // that relation.
  const Switch s;
  jr_single(R, At::jr, [&](int32_t j, int32_t r) {
    const double x = X(j, r);
    return -(-((s.k * x + -1.0) * C00094(j)) + -1.0) + -(s.k * C00092(j) * x);
  });
}
// The other composite's price and technology.
void composite_other_price(Rows& R, RealArray& X) {
  // No C00094(j) term stands alone here, because the row's demand is for the other composite; only
  // the share-weighted gap is left. It is zero when C00055 is 0.
  const Switch s;
  jr_single(R, At::jr, [&](int32_t j, int32_t r) { return gap_94(s.k, j, X(j, r)); });
}
void composite_other_tech(Rows& R, RealArray& X) {
  const Switch s;
  jr_single(R, At::jr, [&](int32_t j, int32_t r) { return gap_92(s.k, j, X(j, r)); });
}

// Every E_qfeL routine passes this one description, so set 24, map 32 and C00056 are fixed here
// for the whole equation and its submatrices cannot disagree on them.
const EndowmentNest kLabour{24, 32, C00056};

}  // namespace

// ---------------------------------------------------------------------------
// E_pfKE (38), rows (j, r).

// pfe: -SK(j, r) at pfe(map 12 of k, j, r) for every k of set 12.
void S00425(EquationArgs& A, std::string& ERRMES) {
  // The description holds the submatrix, variable and equation names, then the variable and
  // equation numbers. Here 15 agrees with G(15, S00425) in kE_pfKE and 38 with that equation's
  // entry in kM00014; renumbering means changing both places.
  submatrix(A, ERRMES, {"S00425", "pfe", "E_pfKE", 15, 38}, [](Rows& R) {
    rows_jr(R, [&](int32_t j, int32_t r) {
      for (int32_t k : R.set(12))
        R.put(-d(C00077(j, r)), [&] { return col_xjr(R, 6, R.map(12, k), j, r); });
    });
  });
}

// E_pfKE's endowment technologies: the capital nest's price is its
// endowments' prices less their technologies (afecom, afesec, afereg), as
// the demand E_qfeC takes them, each with the share SK(j, r): +SK at
// afecom(map 12 of k), the sum over set 12 at afesec(j) and afereg(r).
void S01743(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01743", "afecom", "E_pfKE", 106, 38}, [](Rows& R) {
    // Opposite sign to S00425 with the same share, so equal changes in an endowment's pfe and
    // afecom cancel in the row. The columns differ in kind: pfe is by endowment, sector and
    // region, afecom by endowment only.
    rows_jr(R, [&](int32_t j, int32_t r) {
      for (int32_t k : R.set(12)) R.put(C00077(j, r), [&] { return R.map(12, k); });
    });
  });
}
template <class Col>
void capital_share_sum(Rows& R, Col&& col) {
  rows_jr(R, [&](int32_t j, int32_t r) {
    // Within one row every k of set 12 falls on the same column, so the terms are summed first and
    // put as one entry; these submatrices are not declared accumulating. The share does not depend
    // on k, so a plain count is enough: two members with a share of 0.3 give 0.6.
    gen::Sum w;
    for (int32_t k = 1; k <= R.size(12); ++k) w.add(C00077(j, r));
    R.put(w, [&] { return col(j, r); });
  });
}
void S01744(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01744", "afesec", "E_pfKE", 107, 38},
            [](Rows& R) { capital_share_sum(R, [](int32_t j, int32_t) { return j; }); });
}
void S01745(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01745", "afereg", "E_pfKE", 108, 38},
            [](Rows& R) { capital_share_sum(R, [](int32_t, int32_t r) { return r; }); });
}

// ---------------------------------------------------------------------------
// E_qfeR (40), rows (e, j, r), e over set 25.

void S00429(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00429", "ps", "E_qfeR", 13, 40}, [](Rows& R) {
    // The negated C00092(j) is the same for every endowment and region; only the column moves with
    // r.
    qfer_single(R, At::ps_qo, [](int32_t j, int32_t) { return -d(C00092(j)); });
  });
}
void S00430(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00430", "qo", "E_qfeR", 14, 40}, [](Rows& R) {
    qfer_single(R, At::ps_qo, [](int32_t, int32_t) { return -1.0; });
  });
}
// pfe, accumulating: [1] C00094(j) at pfe(map 33 of e, j, r); [2] over set
// 25 with factor C00055; [3] over set 6 with factor 1 - C00055.
void S00431(EquationArgs& A, std::string& ERRMES) {
  // The final true marks the submatrix as accumulating. It is needed because the row's own column
  // is met by all three terms: once as the own price, once in the loop over set 25 and once in the
  // loop over set 6.
  submatrix(A, ERRMES, {"S00431", "pfe", "E_qfeR", 15, 40, true}, [](Rows& R) {
    const Switch s;
    rows_qfer(R, [&](int32_t e, int32_t j, int32_t r) {
      // The own price uses C00094(j) unscaled, whatever the nesting. With C00094 = 0.5, C00092 =
      // 0.2 and an own share of 0.4, the own column ends at 0.5 - 0.12 = 0.38, while the other
      // endowments in the active loop get their gap term alone.
      R.first(C00094(j), [&] { return col_xjr(R, 6, R.map(33, e), j, r); });
      for (int32_t q : R.set(25)) {
        const int32_t i = R.map(33, q);
        R.add(gap_94(s.k, j, C00072(i, j, r)), [&] { return col_xjr(R, 6, i, j, r); });
      }
      for (int32_t i : R.set(6))
        R.add(gap_94(s.k1, j, C00072(i, j, r)), [&] { return col_xjr(R, 6, i, j, r); });
    });
  });
}
void S00432(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00432", "qfe", "E_qfeR", 16, 40}, [](Rows& R) {
    rows_qfer(R, [&](int32_t e, int32_t j, int32_t r) {
      // Rows count endowments over set 25 but qfe columns count them over set 6, so map 33 has to
      // translate e. Each row gets a single entry, at its own endowment, sector and region.
      R.put(1.0, [&] { return col_xjr(R, 6, R.map(33, e), j, r); });
    });
  });
}
void S00433(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00433", "pfLAB", "E_qfeR", 58, 40}, [](Rows& R) {
    const Switch s;
    // Both composite prices enter an endowment's demand only through the gap term, since an
    // endowment of set 25 belongs to neither composite. There is therefore no own-price form here,
    // unlike in E_qfLab and E_qfKE.
    qfer_single(R, At::jr, [&](int32_t j, int32_t r) { return gap_94(s.k, j, C00073(j, r)); });
  });
}
void S00434(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00434", "pfKE", "E_qfeR", 59, 40}, [](Rows& R) {
    const Switch s;
    qfer_single(R, At::jr, [&](int32_t j, int32_t r) { return gap_94(s.k, j, C00074(j, r)); });
  });
}
void S00435(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00435", "afLAB", "E_qfeR", 66, 40}, [](Rows& R) {
    const Switch s;
    qfer_single(R, At::jr, [&](int32_t j, int32_t r) { return gap_92(s.k, j, C00073(j, r)); });
  });
}
void S00436(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00436", "afKE", "E_qfeR", 67, 40}, [](Rows& R) {
    const Switch s;
    qfer_single(R, At::jr, [&](int32_t j, int32_t r) { return gap_92(s.k, j, C00074(j, r)); });
  });
}
void S00437(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00437", "aosec", "E_qfeR", 93, 40}, [](Rows& R) {
    // One minus C00092(j), so 0.2 gives 0.8. The output technologies aosec and aoreg and the
    // value-added technologies avasec and avareg share this value and differ only in the variable
    // and in the sector or region column.
    qfer_single(R, At::sector, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
void S00438(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00438", "aoreg", "E_qfeR", 94, 40}, [](Rows& R) {
    qfer_single(R, At::region, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
void S00439(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00439", "avasec", "E_qfeR", 96, 40}, [](Rows& R) {
    qfer_single(R, At::sector, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
void S00440(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00440", "avareg", "E_qfeR", 97, 40}, [](Rows& R) {
    qfer_single(R, At::region, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
// afecom, accumulating: [1] over set 25 with factor C00055, [2] over set 6
// with factor 1 - C00055, [3] -(C00094(j) + -1) at afecom(map 33 of e).
void S00441(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00441", "afecom", "E_qfeR", 106, 40, true}, [](Rows& R) {
    const Switch s;
    // The technology side of S00431: with the same numbers the own column ends at 0.12 + 0.5 =
    // 0.62, which is one minus the 0.38 of the price. The own term comes last here and first
    // there; since the entries accumulate, the place changes no more than rounding.
    rows_qfer(R, [&](int32_t e, int32_t j, int32_t r) {
      for (int32_t q : R.set(25)) {
        const int32_t i = R.map(33, q);
        R.first(gap_92(s.k, j, C00072(i, j, r)), [&] { return i; });
      }
      for (int32_t i : R.set(6)) R.add(gap_92(s.k1, j, C00072(i, j, r)), [&] { return i; });
      R.add(-(d(C00094(j)) + -1.0), [&] { return R.map(33, e); });
    });
  });
}
void S00442(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00442", "afesec", "E_qfeR", 107, 40}, [](Rows& R) {
    // Both terms fall on the single column j, so they are added before one put and the submatrix
    // need not accumulate. With C00280 = 0.8, C00092 = 0.2 and C00094 = 0.5 the entry is 0.24 +
    // 0.5 = 0.74.
    qfer_single(R, At::sector,
                [](int32_t j, int32_t r) { return tech_280(j, r) + -(d(C00094(j)) + -1.0); });
  });
}
void S00443(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00443", "afereg", "E_qfeR", 108, 40}, [](Rows& R) {
    qfer_single(R, At::region,
                [](int32_t j, int32_t r) { return tech_280(j, r) + -(d(C00094(j)) + -1.0); });
  });
}

// ---------------------------------------------------------------------------
// E_qfLab (41), rows (j, r).

void S00444(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00444", "ps", "E_qfLab", 13, 41}, [](Rows& R) {
    jr_single(R, At::ps_qo, [](int32_t j, int32_t) { return -d(C00092(j)); });
  });
}
void S00445(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00445", "qo", "E_qfLab", 14, 41}, [](Rows& R) {
    jr_single(R, At::ps_qo, [](int32_t, int32_t) { return -1.0; });
  });
}
void S00446(EquationArgs& A, std::string& ERRMES) {
  // E_qfLab and E_qfKE pass the same function, so their pfe blocks are equal entry by entry; an
  // edit meant for one of them would change both. The afecom blocks are shared in the same way.
  submatrix(A, ERRMES, {"S00446", "pfe", "E_qfLab", 15, 41, true}, composite_pfe);
}
void S00448(EquationArgs& A, std::string& ERRMES) {
  // The own form goes with the composite the equation explains: C00073 with pfLAB here, and C00074
  // with pfKE in E_qfKE. Exchanging own and other would move the C00094(j) term to the wrong
  // price.
  submatrix(A, ERRMES, {"S00448", "pfLAB", "E_qfLab", 58, 41},
            [](Rows& R) { composite_own_price(R, C00073); });
}
void S00449(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00449", "pfKE", "E_qfLab", 59, 41},
            [](Rows& R) { composite_other_price(R, C00074); });
}
void S00450(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00450", "afLAB", "E_qfLab", 66, 41},
            [](Rows& R) { composite_own_tech(R, C00073); });
}
void S00451(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00451", "afKE", "E_qfLab", 67, 41},
            [](Rows& R) { composite_other_tech(R, C00074); });
}
void S00452(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00452", "aosec", "E_qfLab", 93, 41}, [](Rows& R) {
    jr_single(R, At::sector, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
void S00453(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00453", "aoreg", "E_qfLab", 94, 41}, [](Rows& R) {
    jr_single(R, At::region, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
void S00454(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00454", "avasec", "E_qfLab", 96, 41}, [](Rows& R) {
    jr_single(R, At::sector, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
void S00455(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00455", "avareg", "E_qfLab", 97, 41}, [](Rows& R) {
    jr_single(R, At::region, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
void S00456(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00456", "afecom", "E_qfLab", 106, 41, true}, composite_afecom);
}
void S00457(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00457", "afesec", "E_qfLab", 107, 41}, [](Rows& R) {
    // E_qfeR adds one minus C00094(j) to this value; here that part is absent because the row
    // explains a composite, whose own technology term sits in the afLAB column instead.
    jr_single(R, At::sector, [](int32_t j, int32_t r) { return tech_280(j, r); });
  });
}
void S00458(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00458", "afereg", "E_qfLab", 108, 41}, [](Rows& R) {
    jr_single(R, At::region, [](int32_t j, int32_t r) { return tech_280(j, r); });
  });
}

// ---------------------------------------------------------------------------
// E_qfKE (42), rows (j, r): E_qfLab with the roles of SVALab and SVAKE
// exchanged.

void S00459(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00459", "ps", "E_qfKE", 13, 42}, [](Rows& R) {
    jr_single(R, At::ps_qo, [](int32_t j, int32_t) { return -d(C00092(j)); });
  });
}
void S00460(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00460", "qo", "E_qfKE", 14, 42}, [](Rows& R) {
    jr_single(R, At::ps_qo, [](int32_t, int32_t) { return -1.0; });
  });
}
void S00461(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00461", "pfe", "E_qfKE", 15, 42, true}, composite_pfe);
}
void S00463(EquationArgs& A, std::string& ERRMES) {
  // Here pfLAB is the other composite's price, so the entry is the gap term with C00073 and
  // vanishes when C00055 is 0.
  submatrix(A, ERRMES, {"S00463", "pfLAB", "E_qfKE", 58, 42},
            [](Rows& R) { composite_other_price(R, C00073); });
}
void S00464(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00464", "pfKE", "E_qfKE", 59, 42},
            [](Rows& R) { composite_own_price(R, C00074); });
}
void S00465(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00465", "afLAB", "E_qfKE", 66, 42},
            [](Rows& R) { composite_other_tech(R, C00073); });
}
void S00466(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00466", "afKE", "E_qfKE", 67, 42},
            [](Rows& R) { composite_own_tech(R, C00074); });
}
void S00467(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00467", "aosec", "E_qfKE", 93, 42}, [](Rows& R) {
    jr_single(R, At::sector, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
void S00468(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00468", "aoreg", "E_qfKE", 94, 42}, [](Rows& R) {
    jr_single(R, At::region, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
void S00469(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00469", "avasec", "E_qfKE", 96, 42}, [](Rows& R) {
    jr_single(R, At::sector, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
void S00470(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00470", "avareg", "E_qfKE", 97, 42}, [](Rows& R) {
    jr_single(R, At::region, [](int32_t j, int32_t) { return one_less_92(j); });
  });
}
void S00471(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00471", "afecom", "E_qfKE", 106, 42, true}, composite_afecom);
}
void S00472(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00472", "afesec", "E_qfKE", 107, 42}, [](Rows& R) {
    jr_single(R, At::sector, [](int32_t j, int32_t r) { return tech_280(j, r); });
  });
}
void S00473(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00473", "afereg", "E_qfKE", 108, 42}, [](Rows& R) {
    jr_single(R, At::region, [](int32_t j, int32_t r) { return tech_280(j, r); });
  });
}

// ---------------------------------------------------------------------------
// E_qfeL (43), rows (e, j, r), e over set 24 (labour), E = map 32 of e.

void S00474(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00474", "ps", "E_qfeL", 13, 43}, [](Rows& R) { en_ps(R, kLabour); });
}
void S00475(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00475", "qo", "E_qfeL", 14, 43}, [](Rows& R) { en_qo(R, kLabour); });
}
void S00476(EquationArgs& A, std::string& ERRMES) {
  // The rows come from the shared endowment-nest routines, and true is passed for pfe and afecom
  // only, as in the three demand equations above.
  submatrix(A, ERRMES, {"S00476", "pfe", "E_qfeL", 15, 43, true}, [](Rows& R) { en_pfe(R, kLabour); });
}
void S00477(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00477", "qfe", "E_qfeL", 16, 43}, [](Rows& R) { en_qfe(R, kLabour); });
}
void S00478(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00478", "qfLAB", "E_qfeL", 50, 43},
            [](Rows& R) { en_nest_quantity(R, kLabour); });
}
void S00479(EquationArgs& A, std::string& ERRMES) {
  // The flag is true for pfLAB, the price of the composite that the labour endowments belong to,
  // and false for pfKE. Each price also needs its matching share array, C00073 or C00074.
  submatrix(A, ERRMES, {"S00479", "pfLAB", "E_qfeL", 58, 43},
            [](Rows& R) { en_price(R, kLabour, C00073, true); });
}
void S00480(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00480", "pfKE", "E_qfeL", 59, 43},
            [](Rows& R) { en_price(R, kLabour, C00074, false); });
}
void S00481(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00481", "afLAB", "E_qfeL", 66, 43},
            [](Rows& R) { en_tech(R, kLabour, C00073); });
}
void S00482(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00482", "afKE", "E_qfeL", 67, 43},
            [](Rows& R) { en_tech(R, kLabour, C00074); });
}
void S00483(EquationArgs& A, std::string& ERRMES) {
  // The flag goes with the kind of variable: true for those by sector (aosec, avasec, afesec),
  // false for those by region (aoreg, avareg, afereg). It has to agree with the variable named in
  // the description.
  submatrix(A, ERRMES, {"S00483", "aosec", "E_qfeL", 93, 43},
            [](Rows& R) { en_output_tech(R, kLabour, true); });
}
void S00484(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00484", "aoreg", "E_qfeL", 94, 43},
            [](Rows& R) { en_output_tech(R, kLabour, false); });
}
void S00485(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00485", "avasec", "E_qfeL", 96, 43},
            [](Rows& R) { en_output_tech(R, kLabour, true); });
}
void S00486(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00486", "avareg", "E_qfeL", 97, 43},
            [](Rows& R) { en_output_tech(R, kLabour, false); });
}
void S00487(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00487", "afecom", "E_qfeL", 106, 43, true},
            [](Rows& R) { en_afecom(R, kLabour); });
}
void S00488(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00488", "afesec", "E_qfeL", 107, 43},
            [](Rows& R) { en_endowment_tech(R, kLabour, true); });
}
void S00489(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00489", "afereg", "E_qfeL", 108, 43},
            [](Rows& R) { en_endowment_tech(R, kLabour, false); });
}

// ---------------------------------------------------------------------------
// The driver M00014.

namespace {

using table::G;
using table::I;

constexpr Call kE_pfKE[] = {G(15, S00425),  I(59),          I(60, 78, 7, 1), I(68, 78, 7, 1),
                            G(106, S01743), G(107, S01744), G(108, S01745)};
constexpr Call kE_qfeR[] = {G(13, S00429),  G(14, S00430),  G(15, S00431),  G(16, S00432),
                            G(58, S00433),  G(59, S00434),  G(66, S00435),  G(67, S00436),
                            G(93, S00437),  G(94, S00438),  G(96, S00439),  G(97, S00440),
                            G(106, S00441), G(107, S00442), G(108, S00443)};
constexpr Call kE_qfLab[] = {G(13, S00444),  G(14, S00445),  G(15, S00446),  I(50),
                             G(58, S00448),  G(59, S00449),  G(66, S00450),  G(67, S00451),
                             G(93, S00452),  G(94, S00453),  G(96, S00454),  G(97, S00455),
                             G(106, S00456), G(107, S00457), G(108, S00458)};
constexpr Call kE_qfKE[] = {G(13, S00459),  G(14, S00460),  G(15, S00461),  I(51),
                            G(58, S00463),  G(59, S00464),  G(66, S00465),  G(67, S00466),
                            G(93, S00467),  G(94, S00468),  G(96, S00469),  G(97, S00470),
                            G(106, S00471), G(107, S00472), G(108, S00473)};
constexpr Call kE_qfeL[] = {G(13, S00474),  G(14, S00475),  G(15, S00476),  G(16, S00477),
                            G(50, S00478),  G(58, S00479),  G(59, S00480),  G(66, S00481),
                            G(67, S00482),  G(93, S00483),  G(94, S00484),  G(96, S00485),
                            G(97, S00486),  G(106, S00487), G(107, S00488), G(108, S00489)};

// Each row joins an equation's name and number to its calls, and both must agree with the
// descriptions in the routines above.
const Equation kM00014[] = {
    {"E_pfKE", 38, kE_pfKE},   {"E_qfeR", 40, kE_qfeR}, {"E_qfLab", 41, kE_qfLab},
    {"E_qfKE", 42, kE_qfKE},   {"E_qfeL", 43, kE_qfeL},
};

}  // namespace

// The span points at the static table and copies nothing, so it stays valid for the life of the
// program. The driver M00014 runs the same table, so the listing and the run cannot drift apart.
std::span<const Equation> group_M00014() { return kM00014; }

void M00014(EquationArgs& A, std::string& ERRMES) { run_group("M00014", kM00014, A, ERRMES); }

}  // namespace novek::eq
