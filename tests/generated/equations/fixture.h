// A small model for the equation-phase tests: set sizes and subset maps
// chosen so that transposed or shifted indices land on other values, every
// coefficient the routines read filled with n + (i + 10 j + 100 k) / 1000
// (n the coefficient number; + 1000 l / 1000 for a fourth index l), offsets that tell equations and variables
// apart (ROWOFS(e) = 1000 e, COLOFS(v) = 1000 v), and services that record
// what the routines hand over instead of passing it to the linear system.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "generated/arglists.h"
#include "generated/equations/frame.h"
#include "storage/model.h"

namespace novek::eqtest {

inline constexpr int32_t kSets = 25;

// Sizes of sets 1 to 25 (unused sets have size 1).
inline const std::map<int32_t, int32_t>& fixture_sizes() {
  static const std::map<int32_t, int32_t> s = {
      {1, 2}, {2, 3}, {3, 2}, {4, 1}, {5, 2}, {6, 4}, {7, 4}, {8, 5}, {9, 5}, {10, 2}, {11, 2},
      {12, 2}, {16, 2}, {17, 2}, {18, 2}, {19, 1}, {22, 2}, {23, 2}, {24, 2}, {25, 2}};
  return s;
}

// Subset maps by subset number: positions in the big set of the elements
// of the small set.
inline const std::map<int32_t, std::vector<int32_t>>& fixture_maps() {
  static const std::map<int32_t, std::vector<int32_t>> m = {
      {1, {3, 1}},           // set 3 into set 2
      {2, {2}},              // set 4 into set 2 (the rest of set 2)
      {3, {2, 4, 1}},        // set 2 into set 7
      {4, {4, 2}},           // set 5 into set 7
      {6, {5, 2, 4}},        // set 2 into set 8
      {9, {3, 1, 5, 2}},     // set 7 into set 9
      {5, {2, 5, 1, 4}},     // set 6 into set 8
      {7, {4, 3, 1, 5, 2}},  // set 8 into set 9
      {10, {3, 4}},          // set 10 into set 6
      {11, {1, 3}},          // set 11 into set 6 (meets map 10 at 3)
      {12, {4, 1}},          // set 12 into set 6
      {16, {3, 1}},          // set 16 into set 2
      {18, {3, 2}},          // set 17 into set 2
      {20, {2, 3}},          // set 18 into set 2 (meets map 16 at 3)
      {21, {2}},             // set 19 into set 16
      {26, {1, 3}},          // set 22 into set 2
      {28, {2, 3}},          // set 23 into set 2
      {32, {2, 4}},          // set 24 into set 6
      {33, {4, 1}},          // set 25 into set 6 (meets map 32 at 4)
  };
  return m;
}

// Argument sets of the variables of the groups built here.
inline const std::map<int32_t, std::vector<int32_t>>& variable_sets() {
  static const std::map<int32_t, std::vector<int32_t>> v = {
      {5, {9, 1}},    {8, {2, 1}},    {13, {9, 1}},    {14, {9, 1}},    {15, {6, 7, 1}},
      {16, {6, 7, 1}}, {21, {10, 7, 1}}, {37, {1}},     {38, {9, 1}},    {42, {1}},
      {43, {1}},      {44, {1}},      {45, {1}},       {46, {1}},       {50, {7, 1}},
      {51, {7, 1}},   {52, {7, 1}},   {53, {7, 1}},    {58, {7, 1}},    {59, {7, 1}},
      {60, {7, 1}},   {61, {7, 1}},   {66, {7, 1}},    {67, {7, 1}},    {68, {7, 1}},
      {69, {7, 1}},   {70, {7, 1}},   {71, {2, 1}},    {74, {2, 1}},    {75, {2, 1}},
      {76, {2, 1}},   {79, {2, 1}},   {82, {2, 1}},    {87, {2, 7, 1}}, {93, {7}},
      {94, {1}},      {96, {7}},      {97, {1}},       {99, {2}},       {100, {7}},
      {101, {1}},     {103, {2, 7, 1}}, {104, {2, 7, 1}}, {106, {6}},   {107, {7}},
      {108, {1}},
      // M00016 to M00020
      {22, {1}},      {23, {1}},      {29, {1}},       {30, {1}},       {32, {6, 1}},
      {40, {}},       {47, {1}},      {48, {1}},       {49, {1}},       {54, {7, 1}},
      {57, {1}},      {62, {7, 1}},   {63, {1}},       {64, {1}},       {65, {1}},
      {72, {2, 1}},   {77, {2, 1}},   {78, {1}},       {92, {2, 1, 1}}, {110, {7, 1}},
      {113, {1}},     {115, {1}},     {118, {}},       {121, {2, 1}},   {122, {2, 1, 1}},
      {128, {2}},     {135, {3}},     {137, {1}},      {138, {1}},      {139, {1}},
      {141, {1}},     {148, {1}},
      // M00021 to M00024
      {25, {2, 1, 1}}, {149, {2, 1}},  {150, {2, 1}},  {154, {2, 1}},  {171, {1}},
      {174, {1}},     {185, {2, 1}},
      // M00029 to M00032
      {4, {2, 1}},    {10, {2, 1}},   {18, {2, 7, 1}}, {39, {2, 1}},    {80, {2, 1}},
      {83, {2, 1}},   {283, {16, 2, 1}}, {284, {16, 2, 1}}, {285, {16, 1}},
      {286, {16, 1}}, {289, {1}},     {290, {1}},      {297, {16, 2, 1}}, {298, {16, 2, 1}},
      {299, {16, 1}}, {300, {16, 1}}, {308, {1}},      {312, {1}},      {316, {}},
      {318, {}},
      // M00025 to M00028
      {1, {1}}, {155, {2, 1}}, {156, {1}}, {157, {1}},
      {192, {}}, {206, {1}}, {254, {2, 1}}, {255, {2}}, {256, {}}, {257, {2, 1}},
      // M00033 to M00035 (297 to 300 above)
      {324, {1}},     {325, {1}},     {326, {1}},     {327, {}},       {328, {1}},      {329, {1}},
      {330, {1}},     {331, {}},     {361, {1}}};
  return v;
}

// Argument sets of the real coefficients the routines read.
inline const std::map<int32_t, std::vector<int32_t>>& coefficient_sets() {
  static const std::map<int32_t, std::vector<int32_t>> c = {
      {4, {2, 1}},     {6, {2, 1}},     {8, {2, 1}},     {10, {2, 1}},    {14, {2, 7, 1}},
      {15, {2, 7, 1}}, {25, {2}},       {27, {9, 1}},    {36, {1}},       {38, {2, 1}},
      {39, {2, 1}},    {40, {1}},       {41, {2, 1}},    {42, {2, 1}},    {43, {1}},
      {44, {2, 7, 1}}, {45, {2, 7, 1}}, {46, {1}},       {47, {6, 7, 1}}, {48, {1}},
      {49, {9, 1}},    {50, {1}},       {56, {7}},       {57, {7}},       {58, {7}},
      {59, {7}},       {70, {1}},       {71, {1}},       {72, {6, 7, 1}}, {73, {7, 1}},
      {74, {7, 1}},    {75, {24, 7, 1}}, {76, {16, 7, 1}}, {77, {7, 1}},  {78, {7, 1}},
      {79, {19, 7, 1}}, {80, {23, 7, 1}}, {81, {2, 1}},  {82, {2, 1}},    {85, {2, 1}},
      {91, {2, 1}},    {92, {7}},       {93, {2, 7, 1}}, {94, {7}},       {280, {7, 1}},
      {309, {2, 1}},   {310, {2, 1}},
      // M00016 to M00020
      {3, {1}},        {19, {1}},       {23, {2, 1, 1}}, {26, {8, 7, 1}}, {29, {9, 1}},
      {30, {1}},       {32, {2, 1}},    {51, {2, 1, 1}}, {53, {2, 1, 1}}, {60, {7}},
      {61, {1}},       {62, {1}},       {63, {1}},       {64, {1}},       {65, {7, 1}},
      {66, {7, 1}},    {68, {1}},       {69, {1}},       {83, {2, 1}},    {89, {2, 1}},
      {90, {2, 2, 1}}, {96, {1}},       {97, {1}},       {98, {16, 1}},   {101, {1}},
      {102, {18, 1}},  {103, {18, 1}},  {105, {1}},      {107, {1}},      {111, {2}},
      {112, {2, 1, 1}}, {120, {3, 1}},  {122, {3, 2, 1, 1}}, {124, {2, 1, 1}}, {125, {2, 1, 1}},
      {127, {1}},      {130, {6, 7, 1}}, {131, {6}},     {133, {1}},      {135, {1}},
      {136, {1}},      {137, {1}},      {138, {1}},      {139, {1}},      {140, {1}},
      {141, {1}},      {289, {2, 1}},   {336, {3, 2, 1}}, {340, {3, 1}},  {344, {3}},
      // M00021 to M00024
      {21, {2, 1, 1}}, {22, {2, 1, 1}}, {24, {3, 1}},    {142, {2, 1}},   {144, {2, 1, 1}},
      {146, {2, 7, 1}}, {147, {2, 1}},  {148, {2, 1}},   {152, {11, 7, 1}}, {153, {2, 1}},
      {159, {1}},      {160, {1}},      {161, {1}},      {165, {2, 1}},   {167, {2, 1}},
      {168, {1}},      {175, {1}},      {181, {2, 1}},   {291, {2, 1}},   {292, {2, 1}},
      {293, {3, 1}},   {294, {3, 1}},   {295, {4, 1}},   {296, {4, 1}},   {307, {2, 1}},
      {311, {2, 1}},   {312, {2, 1}},   {348, {3, 1}},   {352, {3, 1}},   {356, {3, 2, 1}},
      // M00029 to M00032
      {199, {16}},     {200, {16, 2, 1}}, {201, {16, 2, 1}}, {202, {16, 1}}, {203, {16, 1}},
      {206, {1}},      {207, {1}},      {214, {16, 2, 1}}, {215, {16, 2, 1}}, {216, {16, 1}},
      {217, {16, 1}},  {224, {16, 1}},  {225, {16, 1}},  {228, {16, 2, 1}}, {229, {16, 1}},
      {230, {16, 2, 1}}, {231, {16, 1}}, {232, {1}},     {233, {16, 1}},  {234, {16, 1}},
      {323, {16, 1}},  {324, {16, 1}},
      // M00025 to M00028
      {20, {2, 1, 1}}, {154, {1}}, {155, {2, 1}}, {156, {1}}, {185, {1}}, {186, {7, 1}},
      {187, {3, 1}}, {188, {2, 1, 1}}, {193, {2, 1, 1}}, {195, {2, 1}}, {196, {2, 1}},
      {298, {2, 1}}, {302, {3, 1}}, {303, {3, 1}}, {304, {4, 1}}, {305, {4, 1}}, {313, {2, 1}},
      {314, {2, 1}}, {319, {2, 1}}, {320, {2, 1}}, {359, {3, 1}}, {363, {3, 1}},
      {270, {7, 1}}, {271, {7, 1}}, {272, {7, 1}},
      // M00033 to M00035 (214 to 217 above)
      {185, {1}},      {247, {1}},      {248, {1}},      {249, {1}},      {251, {1}},
      {252, {1}},      {253, {1}},      {256, {16, 2, 1}}, {325, {16, 1}}, {326, {16, 1}},
      {257, {16, 2, 1}}, {258, {16, 1}}, {259, {16, 1}}, {260, {16, 1}}, {261, {16, 1}},
      {327, {16, 1}},  {328, {16, 1}},
      {37, {1}},       {187, {3, 1}},   {262, {1}},      {263, {1}},      {299, {2, 1}},
      {300, {2, 1}},   {301, {1}},      {319, {2, 1}},   {320, {2, 1}},   {321, {1}}};
  return c;
}

// Real scalar coefficients the routines read (besides C00031 and C00235).
inline const std::vector<int32_t>& scalar_coefficients() {
  static const std::vector<int32_t> c = {250, 254};
  return c;
}

// The fixture value of element (i, j, k, l) of coefficient n (l only for
// the coefficients of four arguments). The real scalars C00031, C00235 and
// those of scalar_coefficients() hold fixture_value(n, 0, 0, 0).
inline float fixture_value(int32_t n, int32_t i, int32_t j, int32_t k, int32_t l = 0) {
  return static_cast<float>(static_cast<double>(n) + (i + 10 * j + 100 * k + 1000 * l) / 1000.0);
}

// One row as a routine handed it over.
using Entries = std::vector<std::pair<int32_t, float>>;  // (column within the variable, value)
struct HandedRow {
  int32_t e, v, row;
  Entries entries;
};

// Everything a routine can see, owned by the test.
class Model {
 public:
  Model();
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Sets the size of set k and reallocates the coefficients.
  void resize(int32_t k, int32_t n);
  // Fills the coefficient arrays with the fixture values.
  void fill_coefficients();
  int32_t size(int32_t k) const { return SSZ(k); }
  int64_t var_size(int32_t v) const;

  // Recorded services.
  std::vector<HandedRow> rows;
  std::vector<std::string> events;  // count lines and arithmetic reports
  std::vector<InterpretedCall> interpreted;

  // Member storage bound into args.
  int32_t MMNST = kSets, MMNSS = 40, DSSMP = 0;
  Store<int32_t> SSZ, SSMPST, SSMP;
  int32_t ECHO1 = 0, DOEQ = 1, KSTEP = 1, STRHNZ = 0;
  int32_t NUMVAR = 362, NUMEQ = 323;
  std::vector<std::string> VCNM;
  std::vector<int32_t> VARSIZ, EQSIZ, ROWOFS, COLOFS;
  std::string VARSTA;
  int32_t MCO = 200;
  Store<float> ENT;
  Store<int32_t> ICN, ADR, LRW;
  int32_t AXSUN = 0, CWKUN = 0;
  float PHARR1 = 0.0f;
  // Closure letters (column 1 only) and the target of the real services.
  Store<char> SHENV;
  Store<int32_t> LHSMAP;
  Store<float> XSHOCK, CUMCOL;
  Store<float> EQCOEF;
  Store<int32_t> EQROW, EQCOL;
  int32_t EQNZ = 0;
  AssemblyTarget T;

  // Switches to the linear system's own services, storing triplets in raw
  // mode into a store of n entries.
  void use_linear_system(int32_t n);

  EquationArgs args;

  // The closure letter of column col of variable v.
  char& status(int32_t v, int64_t col) { return SHENV(COLOFS[static_cast<size_t>(v - 1)] + col); }

 private:
  eq::Services saved_;
};

// Coefficient N's values in the run's store.
inline RealArray& C(int32_t n) { return NOVEK.C[static_cast<size_t>(n)]; }

// Runs ROUTINE on M with its messages captured; returns its ERRMES.
std::string run(Model& m, eq::Routine routine);

// The rows M was handed of equation E, by row number.
std::map<int32_t, HandedRow> rows_of(const Model& m, int32_t e);

// Checks of a group driver's frame, named NAME in the failures.
// With DOEQ off and the echo on: no echo, no error and no row handed over,
// only the driver's INTERPRETED calls of interpreted submatrices.
void expect_calls_without_equations(eq::Routine driver, const char* name, size_t interpreted);
// A hand-over that fails in ROUTINE, the driver's first routine: the error
// stands, only the INTERPRETED calls made before it, ROUTINE's trace line
// then the driver's, and no call of NEXT, the routine after it.
void expect_error_stops_group(eq::Routine driver, const char* name, const char* routine, const char* next,
                              size_t interpreted);

}  // namespace novek::eqtest
