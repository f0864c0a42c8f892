// The frame of every update routine and the runner of the update group
// drivers.
//
// An update routine computes, for one updated coefficient, the change of
// each element over the step into the coefficient's update array and turns
// it into the new value (KMUDA, by the method and the step). The frame
// does what all of them do, in order:
//   1. the arithmetic check before (a problem left by earlier work is
//      reported here and nothing is computed);
//   2. the check that the coefficient and update arrays are allocated
//      (before the loops, which read and write them);
//   3. for a coefficient with two update statements over two parts of its
//      elements, every change set to 0.0 first (WQCVAR);
//   4. the routine's loops, which store the changes;
//   5. the work array of the coefficient's size (WQARW), KMUDA with the
//      coefficient's extents as both dimension lists, and the work array
//      freed (WQDRW);
//   6. the arithmetic check after;
//   7. the trace line with the routine's name on an error return.
//
// A routine is then only its loops:
//
//   void S01645() {
//     const In v1(V00001), v2(V00002), c3(C00003);
//     RealArray& u = U00003;
//     for (int32_t a : set(1)) u(a) = single((v1(a) / k100 + v2(a) / k100) * c3(a));
//   }
//
// A group driver is a table of actions in the order of the update
// statements: an update (its echo lines when ECHO1 is on, then the
// routine), a write of the next N update-mode records, or a range test of
// an update array, after which the driver returns at once when the test
// cleared the continue flag (UPDOK).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generated/arglists.h"
#include "generated/backsolve_update/frame.h"

namespace novek::ud {

using fm::In;
using fm::map;
using fm::set;
using gen::single;

// The single-precision constants 100.0 and 0.0 in double.
inline constexpr double k100 = 100.0f;
inline constexpr double k0 = 0.0f;

// One update routine.
struct Update {
  std::string_view routine;      // "S01645"
  std::string_view coefficient;  // "SAVE"
  int32_t n;                     // coefficient number: C<n>, U<n>, DWKP(n); the only
                                 // coefficient the loops and KMUDA read
  char kind;                     // "p" percentage change, "c" ordinary change
  void (*loops)();
  int32_t statements = 1;        // 2: every change cleared first, two echo lines
};

// One call of an update routine.
void update(const Update& R, UpdateArgs& A, std::string& ERRMES);

enum class Act : uint8_t { update, write, range };

struct Action {
  Act act;
  const Update* routine = nullptr;  // update
  int32_t n = 0;                    // write: record count; range: coefficient number
};

constexpr Action upd(const Update& r) { return {Act::update, &r, 0}; }
constexpr Action write(int32_t count) { return {Act::write, nullptr, count}; }
constexpr Action range(int32_t n) { return {Act::range, nullptr, n}; }

struct UpdateGroup {
  std::string_view driver;  // "M00039"
  std::span<const Action> actions;
};

// The services the drivers call for writes and range tests; tests replace
// them to watch the sequence.
struct UpdateServices {
  void (*write)(int32_t count, UpdateArgs& A, std::string& ERRMES);
  void (*range)(int32_t n, UpdateArgs& A, std::string& ERRMES);
};
const UpdateServices& default_update_services();
void set_update_services(const UpdateServices& s);

// One call of an update group driver.
void run_group(const UpdateGroup& G, UpdateArgs& A, std::string& ERRMES);

// The coefficients whose update arrays the drivers range-test, in the order
// of their tests (M00039, M00040, M00041).
std::vector<int32_t> range_tested();
// Reads the next range test of the update's statements (from AXSUN) and
// checks it as the test of coefficient N's update array checks it at the
// first step (check_range_test), testing nothing; T the model's tables,
// RTUPD and RTINI the run's range-test settings.
void check_range(int32_t n, int32_t AXSUN, const ModelTables& T, char RTUPD, char RTINI, std::string& ERRMES);

const UpdateGroup& group_m00039();
const UpdateGroup& group_m00040();
const UpdateGroup& group_m00041();

}  // namespace novek::ud
