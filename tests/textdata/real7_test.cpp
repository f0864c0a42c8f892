// Real arrays on text data files: every layout written against its golden
// file and read back.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>
#include <cstdio>
#include <iostream>

#include "common/runtext.h"
#include "sets_fixture.h"
#include "tdtest.h"
#include "textdata/textdata.h"

namespace novek {
namespace {

using tdtest::TmpDir;
using tdtest::UnitFile;

// Builds n values that can be compared exactly after a round trip through text, as each is a
// multiple of 0.25 that a float holds without rounding. They begin 999.25, -0.5, -0.25, 1000,
// 1.5e9, 0, which mixes sizes and signs. The two guards on n keep the scalar case, n = 1, inside
// its vector.
std::vector<float> values(size_t n) {
  std::vector<float> v(n);
  for (size_t k = 0; k < n; ++k)
    v[k] = static_cast<float>(k + 1) * 0.25f - 1.0f + (k % 3 == 0 ? 1000.0f : 0.0f);
  if (n > 4) v[4] = 1.5e9f;
  if (n > 5) v[5] = 0.0f;
  return v;
}

// One layout to write. sz is 1 for each unused dimension. setno gives the set of each dimension by
// its place in the set table, counted from 1. A nonzero elpos fixes that dimension at one element,
// and its size must then be 1.
struct Layout {
  const char* name;
  int32_t ndim;
  Dim7 sz;
  std::string opt;
  int32_t setinf, nolab;
  Dim7 setno;
  Dim7 elpos;
};

// Fills the arguments that the write and the read of a layout have in common. a.VEC refers to the
// caller's vector, so values read arrive in vec, which must outlive the returned struct. The set
// tables likewise point into the SmallSets object they came from.
R7Args vector_args(const Layout& c, std::vector<float>& vec, int32_t unit, char act,
                   const SetTables& sets) {
  R7Args a;
  a.ACTTP = act;
  a.IUNIT = unit;
  a.AVCH = 'v';
  a.NDIM = c.ndim;
  a.SZ = c.sz;
  // The full length of vec, which may be more than the array needs: the read test passes two cells
  // extra.
  a.DVEC = static_cast<int64_t>(vec.size());
  a.VEC = vec;
  a.DFTOPT = c.opt;
  a.SETINF = c.setinf;
  a.NOLAB = c.nolab;
  a.CNAME = "XY";
  a.SETNO = c.setno;
  a.ELPOS = c.elpos;
  a.sets = sets;
  a.REPRT = 1;
  return a;
}

// The order of the entries is the order of the golden file, so a change here needs that file
// updated. "fixed element" takes element 2 of IND as its middle dimension, so its 3 x 1 x 4 array
// has two dimensions longer than 1.
const Layout kLayouts[] = {
    {"row labelled names", 2, {3, 4, 1, 1, 1, 1, 1}, "row", 1, 0, {1, 2}, {}},
    {"col labelled names", 2, {3, 4, 1, 1, 1, 1, 1}, "col", 1, 0, {1, 2}, {}},
    {"row numbers 3d", 3, {2, 3, 4, 1, 1, 1, 1}, "row", 0, 0, {}, {}},
    {"vector of 9", 1, {9, 1, 1, 1, 1, 1, 1}, "row", 1, 0, {3}, {}},
    {"scalar", 2, {1, 1, 1, 1, 1, 1, 1}, "col", 0, 0, {}, {}},
    {"fixed element", 3, {3, 1, 4, 1, 1, 1, 1}, "row", 1, 0, {1, 3, 2}, {0, 2, 0}},
    {"no labels 4d", 4, {2, 2, 3, 2, 1, 1, 1}, "row", 0, 1, {}, {}},
    {"spreadsheet 3d", 3, {3, 5, 2, 1, 1, 1, 1}, "sso", 0, 0, {}, {}},
    {"labelled spreadsheet", 3, {3, 4, 2, 1, 1, 1, 1}, "sse", 1, 0, {1, 2, 3}, {}},
};

TEST(RealArrays, LayoutsMatchGoldenFiles) {
  tdtest::SmallSets s;
  TmpDir d;
  std::string all;
  for (const Layout& c : kLayouts) {
    int64_t n = 1;
    // Unused sizes are 1, so the product over all seven is the number of values: 2 * 3 * 4 = 24
    // for "row numbers 3d".
    for (int32_t v : c.sz) n *= v;
    std::vector<float> vec = values(static_cast<size_t>(n));
    std::string f = d.file("r.txt");
    std::string err;
    {
      UnitFile u(21, f, "w");
      R7Args a = vector_args(c, vec, 21, 'w', s.t);
      ::testing::internal::CaptureStdout();
      RWR7TX(a, err);
      std::string out = ::testing::internal::GetCapturedStdout();
      EXPECT_EQ(err, "") << c.name << out;
      EXPECT_EQ(a.DONE, 1) << c.name << out;
    }
    // The unit is closed by now, so the file is complete. Each layout overwrites the same file.
    all += std::string("=== ") + c.name + "\n" + tdtest::slurp(f);
  }
  tdtest::expect_golden("real_layouts.txt", all);
}

TEST(RealArrays, ReadBackEveryReadableLayout) {
  tdtest::SmallSets s;
  TmpDir d;
  for (const Layout& c : kLayouts) {
    if (c.opt == "sse") continue;  // no statement: not read back
    int64_t n = 1;
    for (int32_t v : c.sz) n *= v;
    std::vector<float> vec = values(static_cast<size_t>(n));
    std::string f = d.file("rb.txt");
    std::string err;
    ::testing::internal::CaptureStdout();
    {
      UnitFile u(22, f, "w");
      R7Args a = vector_args(c, vec, 22, 'w', s.t);
      RWR7TX(a, err);
    }
    // One guard cell stands on either side of the values. VSTART = 2 below puts value k at back[k
    // + 1], and both guards must still hold -7 afterwards.
    std::vector<float> back(vec.size() + 2, -7.0f);
    int32_t done = 0;
    std::string opt;
    {
      UnitFile u(22, f, "r");
      R7Args a = vector_args(c, back, 22, 'r', s.t);
      a.VSTART = 2;
      // No layout uses this option, so the right one afterwards can only have come from the file.
      a.DFTOPT = "xxx";
      RWR7TX(a, err);
      done = a.DONE;
      opt = a.DFTOPT;
    }
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(done, 1) << c.name << out;
    int shown = 0;
    // Counts the dimensions longer than 1. With one or none, rows and columns give the same order
    // of values and the reader reports "row": the scalar is written as "col" and comes back as
    // "row". The condition below groups as (sso or shown > 1) ? c.opt : "row".
    for (int32_t v : c.sz) shown += v != 1;
    EXPECT_EQ(opt, c.opt == "sso" || shown > 1 ? c.opt : "row") << c.name;
    // err is shared by the write and the read, so this covers both.
    EXPECT_EQ(err, "") << c.name << out;
    EXPECT_EQ(back.front(), -7.0f);
    EXPECT_EQ(back.back(), -7.0f);
    for (size_t k = 0; k < vec.size(); ++k) EXPECT_EQ(back[k + 1], vec[k]) << c.name << k;
    EXPECT_NE(out.find("(Read real array, size "), std::string::npos) << out;
  }
}

// A section of a larger array, written and read back in place, the sizes
// taken from the file.
TEST(RealArrays, ArraySectionAndSizesFromFile) {
  tdtest::SmallSets s;
  TmpDir d;
  const Dim7 adim{4, 3, 5, 1, 1, 1, 1};
  std::vector<float> arr(60);
  // The values run from 1 to 60 and none is 0, so a cell filled by the read differs from the zeros
  // arr2 starts with.
  std::iota(arr.begin(), arr.end(), 1.0f);
  std::vector<float> vec(100);
  std::string f = d.file("sec.txt");
  std::string err;
  ::testing::internal::CaptureStdout();
  {
    UnitFile u(23, f, "w");
    R7Args a;
    a.ACTTP = 'w';
    a.IUNIT = 23;
    a.AVCH = 'a';
    a.NDIM = 3;
    a.ADIM = adim;
    a.ARRAY = arr;
    // The section has 2 * 3 * 2 = 12 values and begins at (2, 1, 3), offset 1 + 4 * 0 + 12 * 2 =
    // 25, which holds 26.
    a.ASTART = {2, 1, 3, 1, 1, 1, 1};
    a.SZ = {2, 3, 2, 1, 1, 1, 1};
    a.DVEC = 100;
    a.VEC = vec;
    a.DFTOPT = "col";
    a.sets = s.t;
    RWR7TX(a, err);
    EXPECT_EQ(a.DONE, 1);
  }
  std::vector<float> arr2(60, 0.0f);
  {
    UnitFile u(23, f, "r");
    R7Args a;
    a.ACTTP = 'r';
    a.IUNIT = 23;
    a.AVCH = 'a';
    // With KNOWSZ = 0 no size is passed in; SZ is filled from the file and checked after the call.
    a.KNOWSZ = 0;
    a.NDIM = 3;
    a.ADIM = adim;
    a.ARRAY = arr2;
    a.ASTART = {2, 1, 3, 1, 1, 1, 1};
    a.DVEC = 100;
    a.VEC = vec;
    a.sets = s.t;
    RWR7TX(a, err);
    EXPECT_EQ(a.DONE, 1);
    EXPECT_EQ(a.SZ, (Dim7{2, 3, 2, 1, 1, 1, 1}));
  }
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "");
  for (int k = 0; k < 5; ++k)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 4; ++i) {
        size_t at = static_cast<size_t>(i + 4 * j + 12 * k);
        // The section in zero-based terms: rows 2-3, all three columns, layers 3-4. The cells
        // around it must still be 0.
        bool inside = i >= 1 && i <= 2 && k >= 2 && k <= 3;
        EXPECT_EQ(arr2[at], inside ? arr[at] : 0.0f) << i << j << k;
      }
}

// The count of the file's "how much data" statement, checked before any
// value is read or any room looked for: a count no array of a file can
// have is a damaged file, named; a count other than the one wanted reads
// nothing more (the caller refuses the file); the count wanted reads on.
TEST(RealArrays, CountFromTheFileCheckedFirst) {
  tdtest::SmallSets s;
  TmpDir d;
  struct Case {
    const char* text;
    int64_t want;
    int32_t done;
    Dim7 sizes;
    const char* line;  // in the output
  };
  // 100000 * 100000 is 10^10, above the 32-bit maximum, and seven sizes of 2147483647 multiply to
  // far more than 64 bits hold, so the count must be found too large and not wrap round. With want
  // = -1 no particular count is asked for. With want = 3 the same sizes come back with DONE = 1
  // and no value read.
  const Case cases[] = {
      {"100000 100000 real ;\n1 2 3\n", -1, 0, {100000, 100000, 1, 1, 1, 1, 1},
       "is damaged: its \"how much data\" statement gives an array of size 100000x100000, more values than an "
       "array of a file can hold."},
      {"2147483647 2147483647 2147483647 2147483647 2147483647 2147483647 2147483647 real ;\n", -1, 0,
       {2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647}, "is damaged:"},
      {"2147483647 real ;\n1 2 3\n", 3, 1, {2147483647, 1, 1, 1, 1, 1, 1}, ""},
      {"100000 100000 real ;\n1 2 3\n", 3, 1, {100000, 100000, 1, 1, 1, 1, 1}, ""},
      {"3 real ;\n7 8 9\n", 3, 1, {3, 1, 1, 1, 1, 1, 1}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string f = d.file("count.txt");
    {
      std::FILE* o = std::fopen(f.c_str(), "w");
      std::fputs(c.text, o);
      std::fclose(o);
    }
    std::vector<float> vec(12, -1.0f);
    std::string err;
    ::testing::internal::CaptureStdout();
    // Declared outside the inner scope so that DONE and SZ can be checked once the unit is closed.
    R7Args a;
    {
      UnitFile u(24, f, "r");
      a.ACTTP = 'r';
      a.IUNIT = 24;
      a.AVCH = 'v';
      a.KNOWSZ = 0;
      a.VEC = vec;
      a.DVEC = 12;
      a.DVECNM = "MMVEC";
      a.WANT = c.want;
      a.sets = s.t;
      RWR7TX(a, err);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "");
    EXPECT_EQ(a.DONE, c.done) << out;
    EXPECT_EQ(a.SZ, c.sizes);
    // A complaint about room would name the vector; there must be none, although the vector has
    // only 12 cells.
    EXPECT_EQ(out.find("MMVEC"), std::string::npos) << out;
    if (*c.line) {
      // The message is longer than a terminal line, so the output is unwrapped before it is
      // searched.
      EXPECT_NE(testing::unwrapped(out).find(c.line), std::string::npos) << out;
      EXPECT_NE(out.find("count.txt'"), std::string::npos) << out;
    }
    // Only the last case has 3 as its first size, and its first value is 7. The others must leave
    // the -1 set before the call.
    const bool read = c.sizes[0] == 3;
    EXPECT_EQ(vec[0], read ? 7.0f : -1.0f);
  }
}

TEST(RealArrays, CapacityChecks) {
  tdtest::SmallSets s;
  std::vector<float> vec(12);
  std::string err;
  R7Args a;
  a.ACTTP = 'w';
  a.IUNIT = 0;
  a.NDIM = 2;
  a.SZ = {3, 4, 1, 1, 1, 1, 1};
  a.VEC = vec;
  a.DVEC = 12;
  // Twelve values from cell 2 would end at 2 + 12 - 1 = 13.
  a.VSTART = 2;  // one short
  a.DVECNM = "MMVEC";
  a.sets = s.t;
  ::testing::internal::CaptureStdout();
  RWR7TX(a, err);
  std::string out = ::testing::internal::GetCapturedStdout();
  // Lack of room is not reported through err: a message is printed and DONE is 0, so a caller has
  // to test both.
  EXPECT_EQ(err, "");
  EXPECT_EQ(a.DONE, 0);
  EXPECT_NE(out.find("The vector array in subroutine 'RWR7TX' is not large"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("be increased from its present value of 12 to at least 13."),
            std::string::npos)
      << out;

  a.VSTART = 1;  // exactly large enough
  ::testing::internal::CaptureStdout();
  RWR7TX(a, err);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(a.DONE, 1);

  std::vector<float> arr(6);
  // The same arguments go on with an array. Its 3 x 2 cells cannot take 3 x 4 values, while the
  // vector is still large enough. DONE was 1 after the last call, so the 0 below is set by this
  // one.
  a.AVCH = 'a';
  a.ADIM = {3, 2, 1, 1, 1, 1, 1};
  a.ARRAY = arr;
  ::testing::internal::CaptureStdout();
  RWR7TX(a, err);
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(a.DONE, 0);
  EXPECT_NE(out.find("dimesnions would need to be increased."), std::string::npos) << out;
}

TEST(RealArrays, InternalErrors) {
  tdtest::SmallSets s;
  std::vector<float> vec(12);
  struct Case {
    char avch, act;
    std::string opt;
    Dim7 astart, elpos;
    int32_t setinf;
    const char* err;
  };
  // Each case puts one fault into an otherwise valid 3 x 4 array. With set labels on, a start
  // other than 1 is refused, and so is a fixed element in a dimension of size 3.
  const Case cases[] = {
      {'x', 'w', "row", {1, 1, 1, 1, 1, 1, 1}, {}, 0, "E-Unexpected AVCH"},
      {'v', 'q', "row", {1, 1, 1, 1, 1, 1, 1}, {}, 0, "E-Unexpected ACTTP"},
      {'a', 'w', "row", {0, 1, 1, 1, 1, 1, 1}, {}, 0, "E-Start pos error"},
      {'v', 'w', "row", {2, 1, 1, 1, 1, 1, 1}, {}, 1, "E-Expect ORST=1"},
      {'v', 'w', "row", {1, 1, 1, 1, 1, 1, 1}, {2, 0}, 1, "E-Expect ORSZ=1"},
      {'v', 'w', "sho", {1, 1, 1, 1, 1, 1, 1}, {}, 0, "E-Unexpected DFTOPT"},
  };
  for (const Case& c : cases) {
    R7Args a;
    a.ACTTP = c.act;
    a.IUNIT = 0;
    a.AVCH = c.avch;
    a.NDIM = 2;
    a.SZ = {3, 4, 1, 1, 1, 1, 1};
    a.VEC = vec;
    a.DVEC = 12;
    a.ARRAY = vec;
    a.ADIM = {3, 4, 1, 1, 1, 1, 1};
    a.ASTART = c.astart;
    a.ELPOS = c.elpos;
    a.SETINF = c.setinf;
    a.SETNO = {1, 2};
    a.DFTOPT = c.opt;
    a.sets = s.t;
    std::string err;
    ::testing::internal::CaptureStdout();
    RWR7TX(a, err);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, c.err);
  }
}

// Reading at the terminal: the size, the order question and the prompts.
TEST(RealArrays, TerminalReadWithPrompts) {
  TmpDir d;
  // The empty first line answers the order question and leaves the option at "row". The second row
  // of numbers mixes commas and blanks, and both separate values.
  tdtest::spit(d.file("in.txt"), "\n1 2 3\n4,5 , 6\n");
  ASSERT_NE(std::freopen(d.file("in.txt").c_str(), "r", stdin), nullptr);
  // Clears an end-of-file state that std::cin may hold from earlier reading; with it set, reads
  // would fail in spite of the new input.
  std::cin.clear();
  tdtest::SmallSets s;
  std::vector<float> vec(6);
  R7Args a;
  a.ACTTP = 'r';
  a.IUNIT = 0;
  a.NDIM = 2;
  a.SZ = {2, 3, 1, 1, 1, 1, 1};
  a.VEC = vec;
  a.DVEC = 6;
  a.sets = s.t;
  std::string err;
  ::testing::internal::CaptureStdout();
  RWR7TX(a, err);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "");
  EXPECT_EQ(a.DONE, 1);
  EXPECT_EQ(a.DFTOPT, "row");
  // Numbers are typed by rows but stored with the first index fastest, so the rows 1 2 3 and 4 5 6
  // become 1 4 2 5 3 6.
  EXPECT_EQ(vec, (std::vector<float>{1, 4, 2, 5, 3, 6}));
  EXPECT_NE(out.find("Expecting input of an array of size 2x3"), std::string::npos);
  EXPECT_NE(out.find("Please input the (1, 1-3) entries."), std::string::npos) << out;
  EXPECT_NE(out.find("Please input the (2, 1-3) entries."), std::string::npos);
}

// Hand-written files: accepted forms, and refused ones with their messages.
TEST(RealArrays, HandWrittenFixtures) {
  // message is a piece of the expected output, or null for a file that must be accepted.
  struct Case {
    const char* file;
    int32_t done;
    const char* message;
  };
  const Case cases[] = {
      {"real_ok.txt", 1, nullptr},
      {"real_wrong_count.txt", 0, "Expecting 3 real numbers but found (at least) 5."},
      {"real_two_rows_one_line.txt", 0, "Expecting 4 real numbers but found (at least) 8."},
      {"real_too_long.txt", 0, "Line is too long. Line length should not exceed 500."},
      {"real_bad_number.txt", 0, "Expecting one or more real numbers."},
      {"real_unknown_keyword.txt", 0, "encoutered unexpected word 'rows'"},
      {"real_short_file.txt", 0, "Error reading from file."},
      {"real_wrong_size.txt", 0, "Expecting data of size 3x4 but found data of size 4x3"},
  };
  tdtest::SmallSets s;
  for (const Case& c : cases) {
    std::vector<float> vec(12, 0.0f);
    UnitFile u(24, tdtest::fixture(c.file), "r");
    R7Args a;
    a.ACTTP = 'r';
    a.IUNIT = 24;
    a.NDIM = 2;
    a.SZ = {3, 4, 1, 1, 1, 1, 1};
    a.VEC = vec;
    a.DVEC = 12;
    a.sets = s.t;
    std::string err;
    // In recovery mode a bad line gives a message and DONE = 0 with err left empty. The mode is
    // kept outside R7Args and outlasts the call, so a test that depends on it sets it first.
    WQSREC(1);
    ::testing::internal::CaptureStdout();
    RWR7TX(a, err);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "") << c.file;
    EXPECT_EQ(a.DONE, c.done) << c.file << "\n" << out;
    if (c.message) {
      EXPECT_NE(out.find(c.message), std::string::npos) << c.file << "\n" << out;
      // A file refused is named after the message.
      const size_t named = out.find("(The file on unit number 24 is");
      EXPECT_NE(named, std::string::npos) << c.file << "\n" << out;
      EXPECT_LT(out.find(c.message), named) << c.file << "\n" << out;
      EXPECT_NE(out.find(c.file, named), std::string::npos) << c.file << "\n" << out;
    }
    if (c.done) {
      std::vector<float> want{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
      EXPECT_EQ(vec, want);
    }
  }
}

TEST(RealArrays, NonRecoveryModeMakesBadLinesErrors) {
  tdtest::SmallSets s;
  std::vector<float> vec(12, 0.0f);
  // In the test above this file is refused with err empty. With recovery turned off, the same bad
  // line must set err and print a trace that names the routine.
  UnitFile u(25, tdtest::fixture("real_wrong_count.txt"), "r");
  R7Args a;
  a.ACTTP = 'r';
  a.IUNIT = 25;
  a.NDIM = 2;
  a.SZ = {3, 4, 1, 1, 1, 1, 1};
  a.VEC = vec;
  a.DVEC = 12;
  a.sets = s.t;
  std::string err;
  WQSREC(0);
  ::testing::internal::CaptureStdout();
  RWR7TX(a, err);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "E-Unexpected input in non-recovery mode");
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: RWR7TX)"), std::string::npos) << out;
}

}  // namespace
}  // namespace novek
