// The data-phase group drivers M00001 to M00011 are tables of statement
// blocks in the order of the Auxiliary Statement file's records, run by one
// routine. A block is one of:
//
//   action       the next READ, WRITE or DISPLAY statement (SSSCRS, count 1)
//   set          SET statement of set s (SSST); in the preliminary step the
//                allocation block after it (SSAL1C for each listed
//                coefficient, in the order given)
//   subset       SUBSET statement of subset q whose own set is t: in the
//                preliminary step a place in the subset-map store when it
//                has none, then KMNISS
//   formula      echo " Formula for '%t'" when DOIG(n) is "y" and ECHO1 is
//                on, then the routine with the flag DOIG(n)
//   initial      a FORMULA(INITIAL): the same, only when FSTPAS or PRELIM
//   set formula  as a formula, echo " Formula for set '%t'"
//   zero divide  stores a constant into ZDDEF for the formulas that follow
//   assertion    echo " Assertion '%t'", then the routine
//   range check  KMPCUV on coefficient c
//
// After every call ERRMES is tested; on "E" the driver leaves through
// PERET with its own name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generated/arglists.h"
#include "generated/formulas/frame.h"

namespace novek {

namespace fm {

enum class Kind : uint8_t { action, set, subset, formula, initial, set_formula, zero_divide, assertion, range_check };

struct Block {
  Kind kind;
  int32_t n = 0;               // statement, set, subset or coefficient number
  int32_t t = 0;               // own set of a subset
  FormulaFn routine = nullptr; // formula and assertion routines
  const char* text = "";       // echo name or assertion text; for a set its allocation list
  float value = 0.0f;          // zero-divide constant
};

constexpr Block action() { return {Kind::action}; }
// SET statement of set s; alloc lists the coefficients its allocation block
// allocates, as "3, 19, 35-37" (empty: no allocation block).
constexpr Block set_stmt(int32_t s, const char* alloc = "") { return {Kind::set, s, 0, nullptr, alloc}; }
constexpr Block subset_stmt(int32_t q, int32_t t) { return {Kind::subset, q, t}; }
constexpr Block formula(int32_t n, FormulaFn r, const char* name) { return {Kind::formula, n, 0, r, name}; }
constexpr Block initial(int32_t n, FormulaFn r, const char* name) { return {Kind::initial, n, 0, r, name}; }
constexpr Block set_formula(int32_t n, FormulaFn r, const char* set_name) {
  return {Kind::set_formula, n, 0, r, set_name};
}
constexpr Block zero_divide(float v) { return {Kind::zero_divide, 0, 0, nullptr, "", v}; }
constexpr Block assertion(int32_t n, FormulaFn r, const char* text) { return {Kind::assertion, n, 0, r, text}; }
constexpr Block range_check(int32_t c) { return {Kind::range_check, c}; }

// The library executors a driver calls. Tests may replace them to record
// the calls; the defaults call the executors themselves.
struct Executors {
  void (*action)(DataPhaseArgs& A, std::string& ERRMES);
  void (*set)(int32_t s, DataPhaseArgs& A, std::string& ERRMES);
  void (*subset)(int32_t q, DataPhaseArgs& A, std::string& ERRMES);
  void (*reserve)(int32_t q, int32_t t, std::string& ERRMES);
  void (*allocate)(int32_t c, std::string& ERRMES);
  void (*range)(int32_t c, DataPhaseArgs& A, std::string& ERRMES);
  // The check of the set sizes, maps and arrays the data give against what
  // the routines assume (layout.h).
  void (*check_layout)(std::string& ERRMES);
};
const Executors& default_executors();
// Installs the executors the drivers call (default_executors() restores them).
void set_executors(const Executors& e);

// Numbers of a list such as "3, 19, 35-37" in order.
std::vector<int32_t> number_list(std::string_view list);

// Runs the blocks of driver NAME.
void run_group(const char* NAME, std::span<const Block> blocks, DataPhaseArgs& A, std::string& ERRMES);

// The statement blocks of the drivers M00001 to M00011 (index 1 to 11).
std::span<const Block> group_blocks(int32_t group);

// The coefficients the drivers range-test, in the order of their tests.
std::vector<int32_t> range_tested();
// Reads the next range test of the data statements (from AXSUN) and checks
// it as the range check of coefficient C checks it at the first real step
// (check_range_test), testing nothing; T the model's tables, RTUPD and
// RTINI the run's range-test settings.
void check_range(int32_t c, int32_t AXSUN, const ModelTables& T, char RTUPD, char RTINI, std::string& ERRMES);

}  // namespace fm

// The data-phase group drivers.
void M00001(DataPhaseArgs& A, std::string& ERRMES);
void M00002(DataPhaseArgs& A, std::string& ERRMES);
void M00003(DataPhaseArgs& A, std::string& ERRMES);
void M00004(DataPhaseArgs& A, std::string& ERRMES);
void M00005(DataPhaseArgs& A, std::string& ERRMES);
void M00006(DataPhaseArgs& A, std::string& ERRMES);
void M00007(DataPhaseArgs& A, std::string& ERRMES);
void M00008(DataPhaseArgs& A, std::string& ERRMES);
void M00009(DataPhaseArgs& A, std::string& ERRMES);
void M00010(DataPhaseArgs& A, std::string& ERRMES);
void M00011(DataPhaseArgs& A, std::string& ERRMES);

}  // namespace novek
