// The arrays of the update after extrapolation that a later subinterval
// reads back, damaged on the 3x5 example under automatic accuracy (Gragg
// 2-4-6): a header other than that of the coefficient's Header Array READs,
// or a type that writes nothing, is refused naming both Auxiliary files
// before the first real step; what the rules accept still runs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/copyruns.h"

namespace novek {
namespace {

using testing::file_bytes;
using testing::TempDir;
using Bytes = std::vector<unsigned char>;

using testing::CopyRun;
using testing::i4;

// The example as written: its Gragg run takes automatic accuracy.
const TempDir& example() {
  const TempDir& dir = testing::whole_example();
  static const bool checked = [&] {
    const Bytes b = file_bytes(dir.file("gragg.cmf"));
    const std::string t(b.begin(), b.end());
    EXPECT_NE(t.find("automatic accuracy = yes ;"), std::string::npos) << t;
    return true;
  }();
  (void)checked;
  return dir;
}

// An array of the update after extrapolation: a "wr" record after "BUDX",
// with the offsets of its fields after its index count N (its sets take 4
// bytes each from byte 13).
struct StreamArray {
  unsigned char* w;
  size_t base() const { return 13 + 4 * static_cast<size_t>(i4(w + 9)); }
  std::string header() const { return std::string(reinterpret_cast<const char*>(w) + base() + 9, 4); }
  void set_header(const char* h) { std::memcpy(w + base() + 9, h, 4); }
  char& type() { return reinterpret_cast<char&>(w[base() + 21]); }
  std::string name() const { return std::string(reinterpret_cast<const char*>(w) + base() + 30, 12); }
  int32_t readno() const { return i4(w + base() + 51); }
};

std::vector<StreamArray> stream_arrays(Bytes& b) {
  const auto rs = testing::framed_records(b);
  std::vector<StreamArray> out;
  size_t k = 0;
  while (k < rs.size() && !testing::holds_text(b, rs[k], "BUDX")) ++k;
  for (++k; k + 1 < rs.size(); ++k) {
    const testing::FramedRecord& r = rs[k];
    if ((r.length == 6 || r.length == 10) && std::memcmp(&b[r.at], "    wr", 6) == 0)
      out.push_back({&b[rs[k + 1].at]});
  }
  return out;
}

CopyRun run_with(const Bytes& axs) { return testing::run_in_copy({{"novek.axs", axs}}, "gragg.cmf", &example()); }

Bytes good_axs() { return file_bytes(example().file("novek.axs")); }

// Refused as a disagreement of the two Auxiliary files, with WHAT in the
// message, before the first real step, and no output left.
void expect_refused_early(const CopyRun& r, const std::string& what, const std::string& shown) {
  EXPECT_EQ(r.rc, 1) << shown << "\n" << r.out;
  const std::string refusal = testing::unwrapped(testing::refusal(r.out));
  EXPECT_NE(refusal.find("novek.axs'"), std::string::npos) << shown << "\n" << refusal;
  EXPECT_NE(refusal.find("novek.axt'"), std::string::npos) << shown << "\n" << refusal;
  EXPECT_NE(refusal.find("disagree"), std::string::npos) << shown << "\n" << refusal;
  EXPECT_NE(refusal.find(what), std::string::npos) << shown << "\n" << refusal;
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << shown << "\n" << r.out;
  EXPECT_EQ(r.out.find("Beginning pass number 1"), std::string::npos) << shown << ": refused late\n" << r.out;
  for (const auto& [n, _] : r.outputs) ADD_FAILURE() << shown << ": " << n << " left";
}

// The header of an array that names no READ (READ number 0) is the header
// of the coefficient's Header Array READ, letter case aside: another is
// refused, the same in lower case runs.
TEST(LaterReads, HeaderOfAnArrayWithoutItsReadNumber) {
  Bytes b = good_axs();
  StreamArray* a = nullptr;
  std::vector<StreamArray> all = stream_arrays(b);
  for (StreamArray& x : all)
    if (x.readno() == 0 && x.type() == 'r' && x.name().starts_with("C00139")) a = &x;
  ASSERT_NE(a, nullptr) << "no array of C00139 without its READ number";
  ASSERT_EQ(a->header(), "C139");
  a->set_header("ZZZZ");
  expect_refused_early(run_with(b), "stores it at header 'ZZZZ'", "ZZZZ");

  a->set_header("c139");
  const CopyRun lower = run_with(b);
  EXPECT_EQ(lower.rc, 0) << lower.out;
  EXPECT_TRUE(lower.outputs.count("gragg-basedata.upd")) << lower.out;
}

// A type of neither kind ("r", "i") writes nothing; under automatic accuracy
// the next subinterval reads the array back from the updated data, so it is
// refused where the coefficient's Header Array READ reads a file the run
// updates.
TEST(LaterReads, TypeThatWritesNothingWhereTheNextSubintervalReadsIt) {
  for (const char letter : {'x', ' ', 'R'}) {
    Bytes b = good_axs();
    std::vector<StreamArray> all = stream_arrays(b);
    ASSERT_FALSE(all.empty());
    StreamArray* a = nullptr;
    for (StreamArray& x : all)
      if (a == nullptr && x.type() == 'r') a = &x;
    ASSERT_NE(a, nullptr);
    a->type() = letter;
    expect_refused_early(run_with(b), "which writes nothing", std::string(1, letter));
  }
}

}  // namespace
}  // namespace novek
