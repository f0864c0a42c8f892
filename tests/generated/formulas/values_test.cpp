// The formulas of groups 2 and 4 on the fixture, in the drivers' order,
// each compared after it ran with the values that groups1to4.py works out
// from the member tables (bit for bit), with C00055 = 1 and C00055 = 0.
#include <fstream>

#include "fixture.h"
#include "generated/formulas/group.h"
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

class GroupValues : public FormulaTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GroupValues, EveryFormulaOfGroupsTwoAndFourGivesTheWorkedValues) {
  C00055 = GetParam();
  for (int32_t n = 3; n <= 24; ++n) fill_data(n);
  fill_data(83);
  fill_data(86);
  const std::vector<Snapshot> snaps = read_snapshots("groups1to4_w" + std::to_string(GetParam()) + ".txt");
  ASSERT_EQ(snaps.size(), 70u);
  size_t k = 0;
  std::string e;
  const FormulaArgs F{run.RW.ECHO1, run.ZDDEF, run.NZDDEF};
  for (int32_t g : {2, 4})
    for (const fm::Block& b : fm::group_blocks(g)) {
      if (b.kind != fm::Kind::formula && b.kind != fm::Kind::initial) continue;
      ASSERT_LT(k, snaps.size());
      const Snapshot& s = snaps[k++];
      char want[8];
      std::snprintf(want, sizeof want, "S%05zu", k + 1);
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

INSTANTIATE_TEST_SUITE_P(WeightOfTheComposite, GroupValues, ::testing::Values(1, 0));

}  // namespace
}  // namespace novek::fmtest
