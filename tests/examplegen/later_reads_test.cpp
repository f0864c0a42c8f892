// The arrays of the update after extrapolation that a later subinterval
// reads back, damaged on the 3x5 example under automatic accuracy (Gragg
// 2-4-6): another header (in another letter case too: the array is written
// under it), or a type that writes nothing, is refused at start-up naming
// the Statement file, the record and field and the translation's value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/copyruns.h"
#include "examplegen/translationrefusals.h"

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

// Refused at start-up as a damage of the Statement file, with WHAT in the
// message and ERROR its error, and no output left.
void expect_refused_early(const CopyRun& r, const std::string& what, const std::string& error,
                          const std::string& shown) {
  EXPECT_EQ(r.rc, 1) << shown << "\n" << r.out;
  const std::string refusal = testing::unwrapped(testing::refusal(r.out));
  EXPECT_NE(refusal.find("novek.axs' is damaged: " + what), std::string::npos) << shown << "\n" << refusal;
  EXPECT_EQ(refusal.find("novek.axt'"), std::string::npos) << shown << "\n" << refusal;
  EXPECT_NE(r.out.find(error), std::string::npos) << shown << "\n" << r.out;
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << shown << "\n" << r.out;
  EXPECT_EQ(r.out.find("Beginning the preliminary pass"), std::string::npos) << shown << ": refused late\n" << r.out;
  for (const auto& [n, _] : r.outputs) ADD_FAILURE() << shown << ": " << n << " left";
}

// The number of the main record of the array A of B.
size_t record_of(const Bytes& b, const StreamArray& a) {
  return testing::record_number(b, static_cast<size_t>(a.w - b.data()));
}

// The header of an array that names no READ (READ number 0) is the header
// the array is written under and the next subinterval reads it back at:
// another is refused, and so is the same in lower case, which the updated
// file would hold in place of the translation's.
TEST(LaterReads, HeaderOfAnArrayWithoutItsReadNumber) {
  Bytes b = good_axs();
  StreamArray* a = nullptr;
  std::vector<StreamArray> all = stream_arrays(b);
  for (StreamArray& x : all)
    if (x.readno() == 0 && x.type() == 'r' && x.name().starts_with("C00139")) a = &x;
  ASSERT_NE(a, nullptr) << "no array of C00139 without its READ number";
  ASSERT_EQ(a->header(), "C139");
  for (const char* header : {"ZZZZ", "c139"}) {
    a->set_header(header);
    expect_refused_early(run_with(b),
                         testing::statement_field_differs("HEADER", record_of(b, *a), "BUDX wr",
                                                          testing::quoted(header), testing::quoted("C139")),
                         "E-Unexpected HEADER", header);
  }
}

// A type of neither kind ("r", "i") writes nothing; under automatic accuracy
// the next subinterval reads the array back from the updated data: it is
// refused at start-up. (A blank letter is shown as the empty text.)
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
    const std::string shown = letter == ' ' ? "" : std::string(1, letter);
    expect_refused_early(run_with(b),
                         testing::statement_field_differs("CSTP", record_of(b, *a), "BUDX wr", testing::quoted(shown),
                                                          testing::quoted("r")),
                         "E-Unexpected CSTP", std::string(1, letter));
  }
}

}  // namespace
}  // namespace novek
