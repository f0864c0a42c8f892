// The formulas of each group on the fixture, in the drivers' order, each
// compared after it ran with the values that the group's script works out
// from the member tables (bit for bit): groups1to4.py, group7.py and
// group9.py, with C00055 = 1 and, where it weighs, C00055 = 0.
#include <fstream>

#include "fixture.h"
#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "storage/names.h"

namespace novek::fmtest {
namespace {

struct Snapshot {
  std::string routine;
  int32_t coefficient = 0;
  std::vector<uint32_t> values;
};

std::vector<Snapshot> read_snapshots(const std::string& name) {
  std::ifstream in(std::string(NOVEK_TEST_DATA) + "/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::vector<Snapshot> out;
  std::string routine, cname;
  size_t n = 0;
  while (in >> routine >> cname >> n) {
    Snapshot s;
    s.routine = routine;
    s.coefficient = std::stoi(cname.substr(1));
    for (size_t i = 0; i < n; ++i) {
      std::string h;
      in >> h;
      s.values.push_back(static_cast<uint32_t>(std::stoul(h, nullptr, 16)));
    }
    out.push_back(s);
  }
  return out;
}

std::vector<uint32_t> current(int32_t c) {
  const Shape& s = coefficient_shape(c);
  if (s.form == Form::scalar) return {bits(NOVEK.CS[static_cast<size_t>(c)])};
  std::vector<uint32_t> v;
  for (float x : NOVEK.C[static_cast<size_t>(c)].v) v.push_back(bits(x));
  return v;
}

// One run of the formulas of some groups on the fixture: the data
// coefficients filled, C00055 set, the snapshots of a script's file.
struct ScriptRun {
  const char* file;
  std::vector<int32_t> groups;
  std::vector<int32_t> inputs;  // coefficients filled with data values
  int32_t first_routine;        // number of the first formula routine
  int32_t w55;                  // C00055
  void (*tweak)() = nullptr;    // data set apart from the fill, as in the script
};

void PrintTo(const ScriptRun& r, std::ostream* os) { *os << r.file; }

std::vector<int32_t> range(int32_t a, int32_t b) {
  std::vector<int32_t> v;
  for (int32_t n = a; n <= b; ++n) v.push_back(n);
  return v;
}

std::vector<int32_t> inputs_g1to4() {
  std::vector<int32_t> v = range(3, 24);
  v.push_back(83);
  v.push_back(86);
  return v;
}
const std::vector<int32_t> kInputs7 = {22, 23, 24, 26, 28, 32, 34, 36, 65, 66, 113, 135, 154, 155, 156, 168, 175};
const std::vector<int32_t> kInputs9 = {14, 15, 19, 26, 27, 38, 39, 41, 42, 44, 45, 47, 49, 51, 53, 65, 66, 168, 185};

const std::vector<int32_t> kInputs5 = {3,  16, 19, 20, 22, 24, 27, 29, 30, 33, 35, 36, 40, 43, 46, 48,
                                       49, 50, 52, 54, 82, 83, 84, 87, 88, 89, 95, 96, 97, 106, 113, 134};
const std::vector<int32_t> kInputs6 = {3,  5,  7,  9,  11, 16, 17, 18, 21, 22, 23, 24,
                                       27, 28, 29, 32, 33, 34, 35, 36, 83, 87, 135, 139};

// Margin 2 used nowhere, route (3, 1, 2) without margins or trade, margin 1
// provided nowhere (group5.py).
void tweak5() {
  for (int32_t u = 1; u <= 5; ++u)
    for (int32_t t = 1; t <= 3; ++t)
      for (int32_t s = 1; s <= 3; ++s) C00113(2, u, t, s) = 0.0f;
  for (int32_t v = 1; v <= 2; ++v) C00113(v, 3, 1, 2) = 0.0f;
  C00022(3, 1, 2) = 0.0f;
  for (int32_t s = 1; s <= 3; ++s) C00024(1, s) = 0.0f;
}

const std::vector<int32_t> kInputs8 = {4,   5,   6,   7,   8,   9,   10,  11,  14,  15,  17,  18,
                                       176, 199, 200, 201, 202, 203, 204, 205, 214, 215, 216, 217};
const std::vector<int32_t> kInputs10 = {20, 22, 23, 24, 25, 26, 38, 39,  41,  42,  44,  45,  47,  49,
                                        51, 53, 72, 93, 112, 146, 185, 186, 187, 188, 189, 230, 256};

// A zero over zero under each zero-divide default (group8.py).
void tweak8() {
  C00200(1, 1, 1) = 0.0f;
  C00014(RXINC6.SSMP(RXINC5.SSMPST(16)), RXINC6.SSMP(RXINC5.SSMPST(3)), 1) = 0.0f;
  for (int32_t s = 1; s <= 5; ++s) C00214(1, s, 1) = 0.0f;
  C00216(1, 1) = 0.0f;
}

const std::vector<int32_t> kInputs11 = {21, 25, 39, 42, 53, 93, 111, 112, 113, 119, 122, 125, 185, 256};

const ScriptRun kRuns[] = {
    {"groups1to4_w1.txt", {2, 4}, inputs_g1to4(), 2, 1},
    {"groups1to4_w0.txt", {2, 4}, inputs_g1to4(), 2, 0},
    {"group5.txt", {5}, kInputs5, 72, 1, tweak5},
    {"group6.txt", {6}, kInputs6, 114, 1},
    {"group7.txt", {7}, kInputs7, 153, 1},
    {"group8.txt", {8}, kInputs8, 184, 1, tweak8},
    {"group9_w1.txt", {9}, kInputs9, 219, 1},
    {"group9_w0.txt", {9}, kInputs9, 219, 0},
    {"group10_w1.txt", {10}, kInputs10, 233, 1},
    {"group10_w0.txt", {10}, kInputs10, 233, 0},
    {"group11.txt", {11}, kInputs11, 283, 1},
};

class GroupValues : public FormulaTest, public ::testing::WithParamInterface<ScriptRun> {};

TEST_P(GroupValues, EveryFormulaGivesTheWorkedValues) {
  const ScriptRun& r = GetParam();
  C00055 = r.w55;
  for (int32_t n : r.inputs) fill_data(n);
  if (r.tweak) r.tweak();
  const std::vector<Snapshot> snaps = read_snapshots(r.file);
  ASSERT_FALSE(snaps.empty());
  size_t k = 0;
  std::string e;
  const FormulaArgs F{run.RW.ECHO1, run.ZDDEF, run.NZDDEF};
  for (int32_t g : r.groups)
    for (const fm::Block& b : fm::group_blocks(g)) {
      if (b.kind == fm::Kind::zero_divide) run.ZDDEF = b.value;
      if (b.kind != fm::Kind::formula && b.kind != fm::Kind::initial) continue;
      ASSERT_LT(k, snaps.size());
      const Snapshot& s = snaps[k++];
      char want[8];
      std::snprintf(want, sizeof want, "S%05zu", static_cast<size_t>(r.first_routine) + k - 1);
      ASSERT_EQ(s.routine, want) << "formula blocks out of order";
      b.routine(F, 'y', e);
      ASSERT_EQ(e, "") << s.routine;
      const std::vector<uint32_t> got = current(s.coefficient);
      ASSERT_EQ(got.size(), s.values.size()) << s.routine;
      for (size_t i = 0; i < got.size(); ++i) {
        float w, h;
        std::memcpy(&w, &s.values[i], 4);
        std::memcpy(&h, &got[i], 4);
        ASSERT_EQ(got[i], s.values[i]) << s.routine << " C" << s.coefficient << " element " << i + 1
                                       << ": expected " << w << ", got " << h;
      }
    }
  EXPECT_EQ(k, snaps.size());
}

INSTANTIATE_TEST_SUITE_P(Scripts, GroupValues, ::testing::ValuesIn(kRuns), [](const auto& info) {
  std::string n;
  for (const char* p = info.param.file; *p && *p != '.'; ++p) n += *p;
  return n;
});

// Formulas whose only division is a reciprocal taken for the elements of
// set 2: with set 2 empty (and the sets that map into it) they divide
// nothing, so they neither fail nor write anything, even where the divisor
// would be zero.
class EmptySetTwo : public FormulaTest {};

TEST_F(EmptySetTwo, ReciprocalsDivideNothing) {
  struct Case {
    const char* routine;
    FormulaFn fn;
    int32_t written;
  };
  const Case cases[] = {{"S00059", S00059, 89}, {"S00071", S00071, 89}, {"S00140", S00140, 165}};
  for (const Case& c : cases) {
    for (int32_t n : {82, 83, 87, 95, 96, 97, 164}) fill_data(n);
    C00055 = 0;  // the composite of S00071 drops out: its divisor is 0 too
    RealArray& w = NOVEK.C[static_cast<size_t>(c.written)];
    std::fill(w.v.begin(), w.v.end(), -7.0f);
    for (int32_t s : {2, 16, 18}) RXINC5.SSZ(s) = 0;
    std::string e;
    const FormulaArgs F{run.RW.ECHO1, run.ZDDEF, run.NZDDEF};
    Capture cap;
    c.fn(F, 'y', e);
    const std::string out = cap.text();
    EXPECT_EQ(e, "") << c.routine << "\n" << out;
    EXPECT_EQ(out.find("%%"), std::string::npos) << c.routine << "\n" << out;
    for (float x : w.v) ASSERT_EQ(x, -7.0f) << c.routine;
    for (int32_t s : {2, 16, 18}) RXINC5.SSZ(s) = kSizes[static_cast<size_t>(s)];
  }
}

}  // namespace
}  // namespace novek::fmtest
