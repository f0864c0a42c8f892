// The frame of every generated submatrix routine.
//
// A submatrix routine computes, for one variable v of one equation E, the
// coefficients of v's components in E's rows, one row at a time, and hands
// every row to the linear system. The frame does what all of them do, in
// this order:
//   1. the arithmetic check before (problems left by earlier work are
//      reported here, not blamed on the routine);
//   2. return when the variable's status letter is "n" or DOEQ is off;
//   3. the echo "    Submatrix for variable '...'" when ECHO1 is on;
//   4. the routine's own rows (its body), through the Rows context: each
//      entry goes through the zero test (an exact 0.0 or -0.0 is dropped
//      unless KEEPZ is on; a NaN is always dropped and raises the invalid
//      flag, so that the closing check fails the step), the closure filter
//      (in closure mode a component whose SHENV letter is "x" is dropped),
//      and into the row buffer; every row is handed over, also when empty;
//   5. the count line when ECHO1 is on and no guarded operation failed;
//   6. the arithmetic check after, or the report of the guarded operation's
//      code through KMIER;
//   7. on any error, the trace line with the routine's name.
//
// A routine is then only its loops and its entry expressions:
//
//   void S00338(EquationArgs& A, std::string& ERRMES) {
//     submatrix(A, ERRMES, {"S00338", "pm", "TGCRATIO", 5, 7}, [](Rows& R) {
//       const int64_t n9 = R.size(9);
//       for (int32_t a : R.set(1))
//         R.row([&] {
//           for (int32_t b : R.set(2))
//             R.put(-d(C00038(b, a)), [&] { return R.map(9, R.map(3, b)) + (a - 1) * n9; });
//         });
//     });
//   }
//
// The body is inlined into the frame (a template); nothing is called
// through a pointer per entry. An entry value is computed in double (d()
// marks the first factor of a product so that the product is formed in
// double) and rounded to single precision by put(). The column is passed as
// a function and computed only for an entry that survives the zero test.
//
// Accumulating routines (several terms of a row can meet one column) mark
// themselves in SubmatrixInfo and use first() for their first term and
// add() for the later ones: a later term adds its single-precision value
// into the row's entry of that column when there is one, else appends.
//
// Guarded operations: div(), pow() record their code and go on with the
// substituted value (the code is reported after the rows); log() stops the
// routine at once when its argument is 0.0 or below (the current row is not
// handed over).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "generated/arglists.h"
#include "generated/arith.h"
#include "generated/range.h"
#include "linsys/interp.h"

namespace novek::eq {

// The constants of one generated submatrix routine.
struct SubmatrixInfo {
  std::string_view routine;   // its own name, as "S00327"
  std::string_view variable;  // the variable's name in its messages
  std::string_view equation;  // the equation's name in its messages
  int32_t v;                  // variable number (VARSTA, COLOFS, VARSIZ)
  int32_t e;                  // equation number (ROWOFS)
  bool accumulating = false;  // uses ADR and LRW to add terms of one column
};

// The services of the linear system that the equation phase calls. The
// run binds them to the linear system's routines; tests replace them to
// watch what the routines hand over.
struct Services {
  // Hands the NENT entries of A.ENT / A.ICN (row ROWNO of equation e,
  // variable v) to the linear system, adds to the submatrix's LHS and RHS
  // counts and sets NENT back to 0.
  void (*hand_over)(EquationArgs& A, int32_t e, int32_t v, int32_t ROWNO, int32_t& NENT,
                    int32_t& LHSCNT, int32_t& RHSCNT, std::string& ERRMES);
  // The count lines after a submatrix: raw mode, closure mode.
  void (*count_raw)(int32_t LHSCNT, std::string& ERRMES);
  void (*count_closure)(int32_t LHSCNT, int32_t RHSCNT, std::string& ERRMES);
  // Report of an arithmetic error code with the routine's kind.
  void (*arith_error)(std::string_view KIND, int32_t CODE, std::string& ERRMES);
  // One interpreted submatrix: reads its description from the Auxiliary
  // Statement file and enters it into the linear system.
  void (*interpreted)(EquationArgs& A, const InterpretedCall& call, std::string& ERRMES);
};

// The services in use (the linear system's by default).
Services& services();
// The linear system's own services.
Services linear_system_services();

// Product of two values in double: d(x) * y * z forms the whole chain in
// double however the factors are stored.
inline double d(double x) { return x; }

// The indices 1..n of a set (empty when its size is 0 or less).
using IndexRange = gen::IndexRange;

// The context of one call of a submatrix routine: set sizes, subset maps,
// the row loop's hand-over and the entry rules.
class Rows {
 public:
  Rows(EquationArgs& A, const SubmatrixInfo& S, std::string& ERRMES)
      : A_(A),
        S_(S),
        ERRMES_(ERRMES),
        keepz_(A.T.KEEPZ != 0),
        closure_(A.T.CLSMOD != 0),
        colofs_(A.COLOFS[static_cast<size_t>(S.v - 1)]),
        mco_(A.MCO),
        ent_(A.ENT.data()),
        icn_(A.ICN.data()),
        adr_(A.ADR.data()),
        lrw_(A.LRW.data()),
        ssz_(A.SSZ.data()),
        ssmpst_(A.SSMPST.data()),
        ssmp_(A.SSMP.data()),
        shenv_(A.T.SHENV) {}

  // Current size of set k, and its indices 1..SSZ(k).
  int32_t size(int32_t k) const { return ssz_[k - 1] < 0 ? 0 : ssz_[k - 1]; }
  IndexRange set(int32_t k) const { return {ssz_[k - 1]}; }
  // Position in the big set of element x of subset m's small set.
  int32_t map(int32_t m, int32_t x) const { return ssmp_[ssmpst_[m - 1] - 2 + x]; }

  // One row: the row number grows by 1, fill() puts the row's entries, and
  // the row is handed over, also when it holds no entry. After an error (or
  // a stopping guarded logarithm) rows do nothing.
  template <class Fill>
  void row(Fill&& fill) {
    if (stopped_) return;
    ++rowno_;
    fill();
    if (stopped_) return;
    services().hand_over(A_, S_.e, S_.v, rowno_, nent_, lhs_, rhs_, ERRMES_);
    if (ERRMES_.starts_with('E')) stopped_ = failed_ = true;
  }

  // Entry of a plain routine (or any term of a routine without LRW).
  template <class Col>
  void put(double value, Col&& col) {
    float x;
    int32_t c;
    if (!accept(value, col, x, c)) return;
    append(x, c);
  }

  // First term of an accumulating routine: appends and records the column.
  template <class Col>
  void first(double value, Col&& col) {
    float x;
    int32_t c;
    if (!accept(value, col, x, c)) return;
    if (!fits_lrw(c)) return;
    append(x, c);
    lrw_[c - 1] = rowno_;
    adr_[c - 1] = nent_;
  }

  // A later term of an accumulating routine: adds into the row's entry of
  // the column when there is one (single-precision sum), else appends.
  template <class Col>
  void add(double value, Col&& col) {
    float x;
    int32_t c;
    if (!accept(value, col, x, c)) return;
    if (!fits_lrw(c)) return;
    if (lrw_[c - 1] < rowno_) {
      append(x, c);
      lrw_[c - 1] = rowno_;
      adr_[c - 1] = nent_;
    } else {
      float& e = ent_[adr_[c - 1] - 1];
      e = e + x;
    }
  }

  // Guarded operations (codes in arith.h). log() returns false, and stops
  // the routine after reporting code 32, when its argument is 0.0 or below.
  double div(double num, double den) { return gen::guarded_divide(num, den, code_); }
  float pow(double base, double ex) { return gen::guarded_power(base, ex, code_); }
  bool log(double arg, double& out);

  bool stopped() const { return stopped_; }

  // Frame internals (used by submatrix()). The pointers address element 1
  // of each array.
  void clear_lrw();
  void finish();

 private:
  template <class Col>
  bool accept(double value, Col&& col, float& x, int32_t& c) {
    if (stopped_) return false;
    x = gen::single(value);
    if (x != x) {
      nan_seen();
      return false;
    }
    if (x == 0.0f && !keepz_) return false;
    c = static_cast<int32_t>(col());
    if (closure_ && shenv_[colofs_ + c - 1] == 'x') return false;
    return true;
  }
  void append(float x, int32_t c) {
    if (nent_ >= mco_) {
      buffer_full();
      return;
    }
    ent_[nent_] = x;
    icn_[nent_] = c;
    ++nent_;
  }
  bool fits_lrw(int32_t c) {
    if (c >= 1 && c <= mco_) return true;
    buffer_full();
    return false;
  }
  void nan_seen();
  void buffer_full();

  EquationArgs& A_;
  const SubmatrixInfo& S_;
  std::string& ERRMES_;
  const bool keepz_;
  const bool closure_;
  const int32_t colofs_;
  const int32_t mco_;
  float* const ent_;
  int32_t* const icn_;
  int32_t* const adr_;
  int32_t* const lrw_;
  const int32_t* const ssz_;
  const int32_t* const ssmpst_;
  const int32_t* const ssmp_;
  const char* const shenv_;
  int32_t rowno_ = 0;
  int32_t nent_ = 0;
  int32_t lhs_ = 0;
  int32_t rhs_ = 0;
  int32_t code_ = 0;
  bool stopped_ = false;
  bool failed_ = false;   // a service set "E" (trace still to write)
  bool log_stop_ = false; // the guarded logarithm reported code 32
};

// Steps 1 to 3 of the frame; false when the routine is to return (after its
// trace line when ERRMES holds an error).
bool submatrix_opening(EquationArgs& A, const SubmatrixInfo& S, std::string& ERRMES);

// One call of a generated submatrix routine.
template <class Body>
void submatrix(EquationArgs& A, std::string& ERRMES, const SubmatrixInfo& S, Body&& body) {
  if (!submatrix_opening(A, S, ERRMES)) return;
  Rows R(A, S, ERRMES);
  if (S.accumulating) R.clear_lrw();
  body(R);
  R.finish();
}

// A generated submatrix routine.
using Routine = void (*)(EquationArgs& A, std::string& ERRMES);

}  // namespace novek::eq
