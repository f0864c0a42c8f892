// Component pointer records and the Environment file: the bytes written,
// reading back, every check on a damaged group, and damaged files refused.
#include <gtest/gtest.h>

#include "closure_shocks/environment.h"
#include "closure_shocks/ptrrecord.h"
#include "support.h"

namespace novek {
namespace {

using cstest::close_file;
using cstest::frame;
using cstest::int_array;
using cstest::open_file;
using cstest::Rec;
using cstest::start_run;
using cstest::trimmed;

// Three variables and a valid closure of them.
struct Closure {
  std::vector<std::string> names = {"p", "qo", "Tax"};
  std::vector<int32_t> sizes = {3, 2, 4};
  // For each variable the two counts add up to its size: 1 + 2, 2 + 0 and 0 + 4. Only p is split,
  // so only p has numbers in the lists: 2 exogenous, 1 and 3 endogenous.
  std::vector<int32_t> expc = {1, 2, 0}, endc = {2, 0, 4};
  // The lists have the full capacity of 10; nex and nen say how many entries count, and the zeros
  // behind them must not reach the file.
  std::vector<int32_t> exl = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<int32_t> enl = {1, 3, 0, 0, 0, 0, 0, 0, 0, 0};
  int32_t nex = 1, nen = 2;
};

// The Environment file of that closure, built from the record layout.
std::vector<unsigned char> expected_file(const Closure& c) {
  // Built without the writer under test, so an error in the writer cannot hide in the expected
  // bytes.
  std::vector<unsigned char> f = {0xFD};
  frame(f, Rec().text("MODL", 4).b);
  frame(f, Rec().text("    ", 4).text("NOVEK", 8).i32(7).text("test closure", 60).b);
  frame(f, Rec().text("VARS", 4).b);
  Rec names;
  // The three integers before the names are the records still to come including this one, the
  // total number of values, and the number held in this record.
  names.text("    ", 4).i32(1).i32(3).i32(3);
  for (const auto& n : c.names) names.text(n, 15);
  frame(f, names.b, true);
  frame(f, int_array(c.sizes), true);
  frame(f, Rec().text("OREX", 4).b);
  frame(f, int_array(c.expc), true);
  frame(f, int_array({2}), true);
  frame(f, Rec().text("ORND", 4).b);
  frame(f, int_array(c.endc), true);
  frame(f, int_array({1, 3}), true);
  return f;
}

// Writes the closure under the given name and closes the file, so that its bytes can be read back
// at once. Errors are left in e for the caller to check.
void write_env(const std::string& name, const Closure& c, std::string& e) {
  const int32_t u = open_file(name, "new");
  WREN4(u, "NOVEK", 7, "test closure", 3, c.names, c.sizes, c.expc, c.endc, 10, c.nex, c.exl, c.nen, c.enl, 8000,
        30000, e);
  close_file(u);
}

// What came back from reading a file. The count and list arrays have their full size before the
// read; names and sizes start empty. The '?' filler in ident shows whether the text was replaced.
struct ReadBack {
  std::string e, model, ident = std::string(60, '?');
  int32_t version = 0, nv = 0, nex = 0, nen = 0;
  std::vector<std::string> names;
  std::vector<int32_t> sizes, expc = std::vector<int32_t>(3), endc = std::vector<int32_t>(3),
                              exl = std::vector<int32_t>(10), enl = std::vector<int32_t>(10);
  std::string out;
};

// Reads a file that may be damaged. Output is captured on success and on failure alike, so
// messages about bad files go to out and not to the terminal, and the file is closed in both
// cases.
ReadBack read_env(const std::string& name, int32_t print = 0) {
  ReadBack r;
  const int32_t u = open_file(name, "old");
  testing_support::StdoutCapture cap;
  RDEN4(u, 3, 5, 10, print, r.model, r.version, r.ident, r.nv, r.names, r.sizes, r.expc, r.endc, r.nex, r.exl,
        r.nen, r.enl, r.e);
  r.out = cap.text();
  close_file(u);
  return r;
}

// Checks the writer against the layout, the reader against the closure, and then both together by
// writing again what was read.
TEST(EnvironmentFile, BytesAsLaidOutAndReadBack) {
  start_run();
  testing::TempDir d;
  Closure c;
  std::string e;
  write_env(d.file("a.en4"), c, e);
  ASSERT_FALSE(is_error(e)) << e;
  const auto bytes = testing::file_bytes(d.file("a.en4"));
  EXPECT_EQ(cstest::first_difference(bytes, expected_file(c)), -1) << bytes.size() << " " << expected_file(c).size();

  ReadBack r = read_env(d.file("a.en4"), 1);
  ASSERT_FALSE(is_error(r.e)) << r.e << r.out;
  // The model name comes back with the blanks that fill its eight characters, unlike the trimmed
  // comparisons below.
  EXPECT_EQ(r.model, "NOVEK   ");
  EXPECT_EQ(r.version, 7);
  EXPECT_EQ(trimmed(r.ident), "test closure");
  EXPECT_EQ(r.nv, 3);
  EXPECT_EQ(trimmed(r.names[2]), "Tax");
  EXPECT_EQ(std::vector<int32_t>(r.sizes.begin(), r.sizes.begin() + 3), c.sizes);
  EXPECT_EQ(r.expc, c.expc);
  EXPECT_EQ(r.endc, c.endc);
  EXPECT_EQ(r.nex, 1);
  EXPECT_EQ(r.exl[0], 2);
  EXPECT_EQ(r.nen, 2);
  EXPECT_EQ(r.enl[1], 3);
  EXPECT_NE(r.out.find("INFORMATION FROM THE OLD FILE IS AS FOLLOWS:"), std::string::npos);
  EXPECT_NE(r.out.find("THE UNDERLYING MODEL IS 'NOVEK'."), std::string::npos) << r.out;

  // What was read, written again, gives the same bytes.
  Closure c2 = c;
  // Just the counts and lists are taken from the file; names, sizes and the two list lengths still
  // come from c. Equal bytes therefore show that the lists survive a full round trip.
  c2.expc = r.expc;
  c2.endc = r.endc;
  c2.exl = r.exl;
  c2.enl = r.enl;
  write_env(d.file("b.en4"), c2, e);
  EXPECT_EQ(testing::file_bytes(d.file("b.en4")), bytes);
}

TEST(EnvironmentFile, EveryTruncationAndByteFlipRefusedCleanly) {
  start_run();
  testing::TempDir d;
  Closure c;
  std::string e;
  write_env(d.file("a.en4"), c, e);
  const auto bytes = testing::file_bytes(d.file("a.en4"));
  // Each length from 1 up to one byte short of the whole file is tried. The error flag is in a
  // fresh ReadBack each time, so one refusal cannot stand in for the next.
  for (size_t n = 1; n < bytes.size(); ++n) {
    testing::put_bytes(d.file("t.en4"), std::vector<unsigned char>(bytes.begin(), bytes.begin() + n));
    ReadBack r = read_env(d.file("t.en4"));
    EXPECT_TRUE(is_error(r.e)) << "truncated at " << n;
  }
  int refused = 0;
  // Starts behind the leading byte. Each round damages one byte of a fresh copy, with all eight of
  // its bits inverted.
  for (size_t i = 1; i < bytes.size(); ++i) {
    auto b = bytes;
    b[i] ^= 0xFF;
    testing::put_bytes(d.file("f.en4"), b);
    ReadBack r = read_env(d.file("f.en4"));
    // A flip need not be refused. If the file is accepted, the exogenous counts must still lie
    // between 0 and the size read for the variable, so that they can be used as bounds.
    if (is_error(r.e)) {
      ++refused;
      continue;
    }
    // Accepted: the lists still fit the sizes that were read.
    for (int32_t v = 0; v < r.nv; ++v) {
      EXPECT_GE(r.expc[static_cast<size_t>(v)], 0);
      EXPECT_LE(r.expc[static_cast<size_t>(v)], r.sizes[static_cast<size_t>(v)]);
    }
  }
  EXPECT_GT(refused, 0);
}

// One component pointer group "TEST" for NVAR = 2 (sizes 3 and 2) from the
// count and number arrays given.
std::vector<unsigned char> group(const std::vector<int32_t>& cnt, const std::vector<int32_t>& list) {
  std::vector<unsigned char> f = {0xFD};
  frame(f, Rec().text("TEST", 4).b);
  // Counts and numbers are framed as given, without a check, which is how the cases below get
  // groups that contradict the sizes.
  frame(f, int_array(cnt), true);
  frame(f, int_array(list), true);
  return f;
}

TEST(PointerRecord, ChecksOnDamagedGroups) {
  start_run();
  testing::TempDir d;
  struct Case {
    std::vector<int32_t> cnt, list;
    const char* want;
  };
  // The sizes are 3 and 2, and a count below the size needs that many numbers. Counts 1, 2 with
  // the number 3 fit: component 3 of the first variable and all of the second. The damaged groups
  // have, in turn, three counts for two variables, a count above the size, a negative count, a
  // component 0, a component 4 of 3, a number too many, too few numbers, and a repeated number.
  const Case cases[] = {
      {{1, 2}, {3}, ""},
      {{0, 0}, {}, ""},
      {{1, 2, 0}, {3}, "E--TYPE: 2  POSITION: 150"},
      {{4, 0}, {}, "E--TYPE: 2  POSITION: 220"},
      {{-1, 0}, {}, "E--TYPE: 2  POSITION: 210"},
      {{1, 0}, {0}, "E--TYPE: 2  POSITION: 230"},
      {{1, 0}, {4}, "E--TYPE: 2  POSITION: 240"},
      {{1, 0}, {1, 2}, "E--TYPE: 4  POSITION: 240"},
      {{2, 1}, {1}, "E--TYPE: 4  POSITION: 230"},
      {{2, 1}, {3, 3, 1}, "W-Components not in increasing order"},
  };
  for (const Case& c : cases) {
    testing::put_bytes(d.file("g.bin"), group(c.cnt, c.list));
    const int32_t u = open_file(d.file("g.bin"), "old");
    // Both arrays are filled with -9, and the counts have more places than the two variables need;
    // only the first two are compared.
    std::vector<int32_t> cnt(5, -9), L(4, -9);
    int32_t N = -1;
    std::string e, key = "    ";
    testing_support::StdoutCapture cap;
    RPTRD(u, "TEST", 2, {3, 2}, cnt, N, 4, "MMLIST", L, "    ", key, e);
    const std::string out = cap.text();
    close_file(u);
    EXPECT_EQ(trimmed(e), c.want) << out;
    // A warning does not stop the reading, so the counts and the number total must be returned as
    // they are for a sound group. After an error the arrays are not looked at.
    if (*c.want == '\0' || *c.want == 'W') {
      EXPECT_EQ(std::vector<int32_t>(cnt.begin(), cnt.begin() + 2), c.cnt);
      EXPECT_EQ(N, static_cast<int32_t>(c.list.size()));
    }
    if (*c.want == 'W') {
      EXPECT_NE(out.find("%%WARNING IN RPTRD"), std::string::npos) << out;
      EXPECT_NE(out.find("N3= 3 and N4= 3"), std::string::npos) << out;
    }
  }
}

// Writes two groups with records so short that the arrays are split, compares the bytes, and reads
// the groups in the opposite order to the writing.
TEST(PointerRecord, SplitRecordsAndEitherOrder) {
  start_run();
  testing::TempDir d;
  std::string e;
  const std::vector<int32_t> sizes = {2, 2, 2, 2, 3};
  const std::vector<int32_t> cnt = {1, 2, 0, 1, 2}, L = {2, 1, 1, 3};
  const int32_t u = open_file(d.file("p.bin"), "new");
  // MMRECL 6: two values per record.
  WRPTR(u, "AAAA", "    ", 6, 5, 5, cnt, 4, 4, L, e);
  WRPTR(u, "BBBB", "    ", 6, 5, 5, sizes, 0, 4, L, e);
  close_file(u);
  ASSERT_FALSE(is_error(e));
  std::vector<unsigned char> want = {0xFD};
  frame(want, Rec().text("AAAA", 4).b);
  // Five counts take three records. The first integer runs down 3, 2, 1, the second stays at the
  // total of 5, and the third is the number of values here: 2, 2 and then 1.
  frame(want, Rec().text("    ", 4).i32(3).i32(5).i32(2).i32(1).i32(2).b, true);
  frame(want, Rec().text("    ", 4).i32(2).i32(5).i32(2).i32(0).i32(1).b, true);
  frame(want, Rec().text("    ", 4).i32(1).i32(5).i32(1).i32(2).b, true);
  frame(want, Rec().text("    ", 4).i32(2).i32(4).i32(2).i32(2).i32(1).b, true);
  frame(want, Rec().text("    ", 4).i32(1).i32(4).i32(2).i32(1).i32(3).b, true);
  frame(want, Rec().text("BBBB", 4).b);
  frame(want, Rec().text("    ", 4).i32(3).i32(5).i32(2).i32(2).i32(2).b, true);
  frame(want, Rec().text("    ", 4).i32(2).i32(5).i32(2).i32(2).i32(2).b, true);
  frame(want, Rec().text("    ", 4).i32(1).i32(5).i32(1).i32(3).b, true);
  // An empty list still gets a record, holding a total of 0 and no values, so a group has a number
  // array in any case.
  frame(want, Rec().text("    ", 4).i32(1).i32(0).i32(0).b, true);
  EXPECT_EQ(cstest::first_difference(testing::file_bytes(d.file("p.bin")), want), -1);

  const int32_t r = open_file(d.file("p.bin"), "old");
  std::vector<int32_t> c2(5), l2(4);
  int32_t n2 = 0;
  std::string key = "    ";
  // The second group is read first, so the next call has to find a group that lies earlier in the
  // file. The counts equal the sizes, hence no numbers.
  RPTRD(r, "BBBB", 5, sizes, c2, n2, 4, "MMLIST", l2, "    ", key, e);
  EXPECT_EQ(c2, sizes);
  EXPECT_EQ(n2, 0);
  RPTRD(r, "AAAA", 5, sizes, c2, n2, 4, "MMLIST", l2, "    ", key, e);
  close_file(r);
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_EQ(c2, cnt);
  EXPECT_EQ(l2, L);

  // The writer's own checks.
  testing_support::StdoutCapture cap;
  const int32_t w = open_file(d.file("q.bin"), "new");
  e.clear();
  // Five numbers are announced for a capacity of 4. The next two calls give no variables at all,
  // and five variables for a capacity of 4; e is cleared in between so that each check sees its
  // own error.
  WRPTR(w, "AAAA", "    ", 6, 5, 5, cnt, 5, 4, L, e);
  EXPECT_EQ(trimmed(e), "E--TYPE: 1  POSITION: 110");
  e.clear();
  WRPTR(w, "AAAA", "    ", 6, 0, 5, cnt, 0, 4, L, e);
  EXPECT_EQ(trimmed(e), "E--TYPE: 1  POSITION: 120");
  e.clear();
  WRPTR(w, "AAAA", "    ", 6, 5, 4, cnt, 0, 4, L, e);
  EXPECT_EQ(trimmed(e), "E--TYPE: 1  POSITION: 130");
  close_file(w);
}

// Compares the current variables with those of an older file: their number, names and sizes.
TEST(Compatibility, FirstDifferenceReported) {
  start_run();
  const std::vector<std::string> names = {"p", "qo", "Tax", "a4", "a5"};
  const std::vector<int32_t> sizes = {3, 2, 4, 1, 6};
  struct Case {
    int32_t oldnv;
    std::vector<std::string> oldnames;
    std::vector<int32_t> oldsizes;
    const char* result;
    const char* line;
  };
  // The first case differs only in upper and lower case, which does not count as a difference. The
  // others have one variable fewer, another name for variable 3, and size 7 instead of 6 for
  // variable 5.
  const Case cases[] = {
      {5, {"P", "QO", "tax", "A4", "a5"}, {3, 2, 4, 1, 6}, "ok", ""},
      {4, {"p", "qo", "Tax", "a4"}, {3, 2, 4, 1}, "no", "is that there are 4 vector variables."},
      {5, {"p", "qo", "Tix", "a4", "a5"}, {3, 2, 4, 1, 6}, "no", "is that its name is 'Tix'."},
      {5, {"p", "qo", "Tax", "a4", "a5"}, {3, 2, 4, 1, 7}, "no", "is that its length is 7"},
  };
  for (const Case& c : cases) {
    std::string e, res = "??";
    testing_support::StdoutCapture cap;
    COMPAT(5, names, sizes, "NOVEK", 1, c.oldnv, c.oldnames, c.oldsizes, "Equations", "old.en4", 'e', res, e);
    const std::string out = cap.text();
    EXPECT_EQ(res, c.result);
    EXPECT_FALSE(is_error(e));
    if (*c.line) {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
      EXPECT_NE(out.find("??ERROR reading old economic environment."), std::string::npos);
      EXPECT_NE(out.find("information on the original 'Equations' file."), std::string::npos);
    } else {
      EXPECT_EQ(out, "");
    }
  }
  // Only the first difference is reported: variable 3, not variable 5.
  std::string e, res;
  testing_support::StdoutCapture cap;
  // Variables 3 and 5 both have another size than now, 5 for 4 and 9 for 6.
  COMPAT(5, names, sizes, "NOVEK", 1, 5, names, {3, 2, 5, 1, 9}, "Equations", "x", 'e', res, e);
  const std::string out = cap.text();
  EXPECT_NE(out.find("indicates that variable 'Tax'"), std::string::npos) << out;
  EXPECT_NE(out.find("is that its length is 5"), std::string::npos);
  EXPECT_EQ(out.find("a5"), std::string::npos);
}

}  // namespace
}  // namespace novek
