// The frame of every backsolve routine and the runner of the backsolve
// group drivers.
//
// A backsolve routine recomputes one variable that was condensed out of
// the linear system, from the equation it was condensed with, for every
// element of the variable. The frame does what all of them do, in order:
//   1. the arithmetic check before (a problem left by earlier work is
//      reported here and the routine computes nothing);
//   2. the routine's loops, which store every element of its variable;
//   3. the arithmetic check after, which reports overflow, division by
//      zero or an invalid operation raised by the loops;
//   4. the trace line with the routine's name on an error return.
// The routines test no flag and have no guarded operation.
//
// A routine is then only its loops, written with the pieces below:
//
//   void S01596() {
//     const In c53(C00053), c185(C00185), v25(V00025), v30(V00030);
//     RealArray& t = V00233;
//     for (int32_t a : set(1))
//       for (int32_t b : set(1))
//         for (int32_t c : set(2))
//           t(c, b, a) = single(c53(c, b, a) * k01 * c185(a) * (v25(c, b, a) - v30(a)));
//   }
//
// Values are read in double precision (In), the arithmetic of one
// assignment is carried out in double and rounded to single precision when
// it is stored: into the target, into a sum's accumulator (sum) or into a
// named partial sum. 0.01 is the single-precision value nearest to 0.01.
//
// A group driver is a table of members in call order, run by run_group:
// the echo line before each member when ECHO1 is on, then the member. A
// member's row names the routine, its variable and equation, its loops and
// the coefficients the loops read, once:
//
//   {"S01596", "CNTqimisr", "CONT_EV_qimisr", S01596, {53, 185}},
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "generated/arglists.h"
#include "generated/arith.h"
#include "generated/formulas/frame.h"
#include "storage/names.h"

namespace novek::bs {

using fm::In;
using fm::map;
using fm::real;
using fm::one_minus;
using fm::set;
using fm::sum;
using gen::single;

// The single-precision constant 0.01 and the constant 1.0 in double.
inline constexpr double k01 = 0.01f;

// One backsolve routine: its own name, the variable it computes and the
// equation it uses (for the echo and the messages), its loops, and the
// numbers of the coefficients its loops read. The run needs the values of
// those at every step it backsolves, the steps that take their values from
// the BCV file included: the check of the Table file's marks before the
// run computes reads them here.
struct Backsolve {
  std::string_view routine;   // "S01588"
  std::string_view variable;  // "CNTtech_amsirs"
  std::string_view equation;  // "CONT_EV_tech_amsirs"
  void (*loops)();
  std::initializer_list<int16_t> coefficients = {};
};

// One call of a backsolve routine.
void backsolve(const Backsolve& B, std::string& ERRMES);

// A backsolve group driver: its name and its members in call order.
struct BacksolveGroup {
  std::string_view driver;  // "M00036"
  std::span<const Backsolve> members;
};

// One call of a backsolve group driver for the current solution column.
void run_group(const BacksolveGroup& G, const BacksolveArgs& A, std::string& ERRMES);

// The three groups.
const BacksolveGroup& group_m00036();
const BacksolveGroup& group_m00037();
const BacksolveGroup& group_m00038();

}  // namespace novek::bs
