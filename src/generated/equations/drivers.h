// The equation group drivers M00012 to M00035 and the runner that carries
// out their tables.
//
// A driver is a table: its equations in increasing equation number, and for
// each equation one call per variable that occurs in it, in increasing
// variable number, either of the submatrix's generated routine or of the
// interpreted submatrix (KMCSM2), which reads the next description from the
// Auxiliary Statement file. Every call is made whatever DOEQ and the
// variable's status say (the callees return at once), so that each run of
// the phase consumes every description in order. The runner writes the
// equation echo when DOEQ and ECHO1 are on, tests ERRMES after every call
// and, on "E", writes the driver's trace line and returns.
//
// To add a driver: list its calls per equation in a table of Equation rows
// (table::G for a routine, table::I with the coefficient number and its
// argument sets for an interpreted submatrix) and define the
// driver as run_group("M000nn", table, A, ERRMES).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generated/arglists.h"
#include "generated/equations/frame.h"

namespace novek::eq {

// One call of a driver's sequence.
struct Call {
  int32_t v;              // the submatrix's variable
  Routine routine;        // its generated routine, or nullptr when interpreted
  int32_t coefficient;    // interpreted: coefficient number, 0 for the placeholder
  int8_t sets[7];         // interpreted: the coefficient's argument sets (0 beyond)
};

// The two kinds of call as the tables write them: G(v, routine) and
// I(v, coefficient number, its argument sets...), I(v) for an interpreted
// submatrix that takes no coefficient; I(v, coefficient number) alone passes
// the single value of a coefficient without arguments.
namespace table {
constexpr Call G(int32_t v, Routine r) { return {v, r, 0, {}}; }
constexpr Call I(int32_t v, int32_t coef = 0, int8_t s1 = 0, int8_t s2 = 0, int8_t s3 = 0,
                 int8_t s4 = 0) {
  return {v, nullptr, coef, {s1, s2, s3, s4, 0, 0, 0}};
}
}  // namespace table

// One equation of a driver: its echo name, its number and its calls.
struct Equation {
  std::string_view name;
  int32_t e;
  std::span<const Call> calls;
};

// What the call of an interpreted submatrix is made of: the run's variable
// and equation tables and the set sizes.
struct CallTables {
  const std::string& VARSTA;
  const std::vector<std::string>& VCNM;
  const std::vector<int32_t>& VARSIZ;
  const std::vector<int32_t>& EQSIZ;
  const std::vector<int32_t>& ROWOFS;
  const std::vector<int32_t>& COLOFS;
  const Store<int32_t>& SSZ;
  float& PHARR1;
};

// The descriptions of the interpreted submatrices of every driver, read
// from C.AXSUN (positioned after "BEQS") in the order in which the run's
// drivers call them, each checked as its call checks it when the submatrix
// is computed (check_interpreted), whatever the variable's status; nothing
// is computed. On an error the trace line names the driver.
void check_descriptions(const CallTables& T, const InterpretedContext& C, std::string& ERRMES);

// Carries out a driver's table.
void run_group(std::string_view driver, std::span<const Equation> equations, EquationArgs& A,
               std::string& ERRMES);

// The tables of the drivers built here (for the sweeps over their routines).
std::span<const Equation> group_M00012();
std::span<const Equation> group_M00013();
std::span<const Equation> group_M00014();
std::span<const Equation> group_M00015();
std::span<const Equation> group_M00016();
std::span<const Equation> group_M00017();
std::span<const Equation> group_M00018();
std::span<const Equation> group_M00019();
std::span<const Equation> group_M00020();
std::span<const Equation> group_M00021();
std::span<const Equation> group_M00022();
std::span<const Equation> group_M00023();
std::span<const Equation> group_M00024();
std::span<const Equation> group_M00025();
std::span<const Equation> group_M00026();
std::span<const Equation> group_M00027();
std::span<const Equation> group_M00028();
std::span<const Equation> group_M00029();
std::span<const Equation> group_M00030();
std::span<const Equation> group_M00031();
std::span<const Equation> group_M00032();
std::span<const Equation> group_M00033();
std::span<const Equation> group_M00034();
std::span<const Equation> group_M00035();

// The equation group drivers in the order the run calls them: each one's
// name, table and entry.
struct Driver {
  std::string_view name;
  std::span<const Equation> (*table)();
  void (*run)(EquationArgs& A, std::string& ERRMES);
};
std::span<const Driver> equation_drivers();

// The equation group drivers, in the order the run calls them.
void M00012(EquationArgs& A, std::string& ERRMES);
void M00013(EquationArgs& A, std::string& ERRMES);
void M00014(EquationArgs& A, std::string& ERRMES);
void M00015(EquationArgs& A, std::string& ERRMES);
void M00016(EquationArgs& A, std::string& ERRMES);
void M00017(EquationArgs& A, std::string& ERRMES);
void M00018(EquationArgs& A, std::string& ERRMES);
void M00019(EquationArgs& A, std::string& ERRMES);
void M00020(EquationArgs& A, std::string& ERRMES);
void M00021(EquationArgs& A, std::string& ERRMES);
void M00022(EquationArgs& A, std::string& ERRMES);
void M00023(EquationArgs& A, std::string& ERRMES);
void M00024(EquationArgs& A, std::string& ERRMES);
void M00025(EquationArgs& A, std::string& ERRMES);
void M00026(EquationArgs& A, std::string& ERRMES);
void M00027(EquationArgs& A, std::string& ERRMES);
void M00028(EquationArgs& A, std::string& ERRMES);
void M00029(EquationArgs& A, std::string& ERRMES);
void M00030(EquationArgs& A, std::string& ERRMES);
void M00031(EquationArgs& A, std::string& ERRMES);
void M00032(EquationArgs& A, std::string& ERRMES);
void M00033(EquationArgs& A, std::string& ERRMES);
void M00034(EquationArgs& A, std::string& ERRMES);
void M00035(EquationArgs& A, std::string& ERRMES);

}  // namespace novek::eq
