// Headers, second records, searches, listings with the duplicate check,
// echo lines, and the character and integer arrays.
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/realarrays.h"
#include "hatest.h"

namespace novek {
namespace {

using hatest::i32_at;
using hatest::is_err;
using hatest::text_at;
using hatest::trim;

// Writes Header Array files and checks both the bytes on disk and what the readers give back.
// Several tests build on write_fixture and then search, size or read its arrays, through a unit or
// as raw records; the others write files of their own or need none. Error text travels in a string
// passed through the calls, where a leading E marks a failure and W a warning, so it is cleared
// between cases. The position in the file carries over between calls on a unit, which makes the
// order of searches and reads matter.
class HaFile : public hatest::HaTest {
 protected:
  // A file of the arrays ABCD (2I 2x3), chrs (1C), XXHS (history) and REAL
  // (2R 4x3).
  void write_fixture(const std::string& name) {
    int32_t u = open_binary(name, true);
    std::string e;
    std::vector<int32_t> m = {1, 2, 3, 4, 5, 6};
    PUTIM(u, "ABCD", m, 2, 3, 2, 3, "an integer matrix", e);
    std::vector<std::string> s = {"alpha       ", "beta        ", "gamma       ", "delta       ", "eps         "};
    PUTCV(u, "chrs", s, 5, 1, 5, 12, "strings", e);
    std::vector<std::string> h = {std::string(60, 'h')};
    WRHIST(u, 1, h, 1, e);
    std::vector<float> r(12, 2.5f);
    PUTRV(u, "REAL", r, 12, 1, 4, 3, "reals", e);
    ASSERT_FALSE(is_err(e)) << e;
    close(u);
  }
};

TEST_F(HaFile, LongNamesAndHeadersAreChecked) {
  std::string e, out;
  // 70 characters is the longest name that passes unchanged. With 71 the name is cut to 70 and the
  // text starts with W, not E.
  CKHLN("ABCD", std::string(70, 'n'), out, e);
  EXPECT_TRUE(trim(e).empty());
  EXPECT_EQ(out, std::string(70, 'n'));
  int32_t before = 0, after = 0;
  // The count is compared before and after, so warnings counted earlier do not matter.
  WQWRN("hm", before);
  {
    hatest::Capture c;
    // The 71st character is a blank: trailing blanks count towards the length.
    CKHLN("ABCD", std::string(70, 'n') + " ", out, e);
    EXPECT_NE(c.text().find("long name has 71 characters."), std::string::npos);
  }
  WQWRN("hm", after);
  EXPECT_EQ(trim(e), "W-Long name truncated");
  EXPECT_EQ(after, before + 1);
  EXPECT_EQ(out.size(), 70u);
  // A header needs four characters that are not all blank: "ABC" fails on its length, four blanks
  // on their content.
  struct Case {
    const char* header;
    const char* error;
  } cases[] = {{"ABC", "E-UNEXPECTED HEADER LENGTH"}, {"    ", "E-INVALID HEADER"}};
  for (const Case& c : cases) {
    e.clear();
    hatest::Capture cap;
    CKHLN(c.header, "x", out, e);
    EXPECT_EQ(trim(e), c.error);
  }
}

TEST_F(HaFile, SecondRecordsHoldTypeStorageNameAndSizes) {
  write_fixture("f.har");
  auto r = records("f.har");
  // ABCD takes r[0] to r[2] (header, second record, data), so chrs starts at r[3]. The size is
  // checked first because the lines below index up to r[4].
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(text_at(r[0], 0, 4), "ABCD");
  // Four blanks, 2 characters of type, 4 of storage, 70 of long name and three integers make 4 + 2
  // + 4 + 70 + 12 = 92 bytes. The integers are the number of dimensions, the rows and the columns.
  ASSERT_EQ(r[1].size(), 92u);
  EXPECT_EQ(text_at(r[1], 0, 10), "    2IFULL");
  EXPECT_EQ(trim(text_at(r[1], 10, 70)), "an integer matrix");
  EXPECT_EQ(i32_at(r[1], 80), 2);
  EXPECT_EQ(i32_at(r[1], 84), 2);
  EXPECT_EQ(i32_at(r[1], 88), 3);
  EXPECT_EQ(text_at(r[3], 0, 4), "chrs");
  EXPECT_EQ(text_at(r[4], 4, 2), "1C");
  // For strings the two sizes are their number, 5, and the length of each, 12.
  EXPECT_EQ(i32_at(r[4], 84), 5);
  EXPECT_EQ(i32_at(r[4], 88), 12);
}

TEST_F(HaFile, HeaderSearchIgnoresCaseAndWraps) {
  write_fixture("f.har");
  int32_t u = open_binary("f.har", false);
  std::string e;
  int32_t found = 0;
  // REAL is the last array of the fixture. A successful search leaves the unit just behind the
  // header record, which is why RDR2HA below can read the second record at once.
  PS4BFS(u, "real", found, e);
  EXPECT_EQ(found, 1);
  // From after REAL, ABCD is found in the second pass.
  PS4BFS(u, "abcd", found, e);
  EXPECT_EQ(found, 1);
  std::string t, s, ln;
  int32_t nd = 0;
  std::vector<int32_t> dims;
  RDR2HA(u, t, s, 7, nd, dims, ln, e);
  EXPECT_EQ(t, "2I");
  EXPECT_EQ(trim(ln), "an integer matrix");
  // Absent: found 0 and the file rewound (the next record is the first).
  PS4BFS(u, "NONE", found, e);
  EXPECT_EQ(found, 0);
  std::vector<unsigned char> rec(4);
  ASSERT_EQ(host::read_record(u, {{rec.data(), 4}}), 0);
  EXPECT_EQ(std::string(rec.begin(), rec.end()), "ABCD");
  // The key search is exact and fails at the end.
  {
    hatest::Capture c;
    POSFIL(u, "abcd", e);
    std::string out = c.text();
    EXPECT_NE(out.find("unable to find header 'abcd'."), std::string::npos) << out;
  }
  EXPECT_EQ(trim(e), "E--TYPE: 5");
  e.clear();
  POSFIL(u, "chrs", e);
  EXPECT_FALSE(is_err(e));
  // The header is stored as chrs. PSFILS does not match CHRS and reports that through found;
  // PSFIL2 with 1, 0 does match it and hands back the key as stored.
  PSFILS(u, "CHRS", found, e);
  EXPECT_EQ(found, 0);
  std::string key;
  PSFIL2(u, "CHRS", 1, 0, found, key, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(key, "chrs");
  {
    hatest::Capture c;
    PSFIL2(u, "NONE", 1, 1, found, key, e);
  }
  EXPECT_EQ(trim(e), "E-header \"NONE\" not found");
  // The E text of the previous search is dropped so that the blank header is judged by its own
  // error.
  e.clear();
  PS4BFS(u, "    ", found, e);
  EXPECT_EQ(trim(e), "E-INVALID HEADER: ALL BLANKS");
  close(u);
}

TEST_F(HaFile, HistoryRoundTrips) {
  write_fixture("f.har");
  int32_t u = open_binary("f.har", false);
  std::string e, ln;
  std::vector<std::string> h(1, std::string(60, ' '));
  {
    hatest::Capture c;
    // The numbers are the capacity, the first place, the expected count and the expected length.
    // The history is an ordinary character array under XXHS, so the general reader can fetch it.
    GETCVC(u, "XXHS", h, 1, 1, 1, 60, ln, e);
    EXPECT_EQ(c.text(), "");  // bookkeeping arrays are not echoed
  }
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(h[0], std::string(60, 'h'));
  EXPECT_EQ(trim(ln), "HISTORY OF THIS HEADER ARRAY FILE");
  std::vector<std::string> bad = {std::string(59, 'h')};
  {
    hatest::Capture c;
    WRHIST(u, 1, bad, 1, e);
  }
  EXPECT_EQ(trim(e), "E-UNEXPECTED LENGTH OF HISTORY RECORDS");
  close(u);
}

TEST_F(HaFile, SizesAndFindingArrays) {
  write_fixture("f.har");
  int32_t u = open_binary("f.har", false);
  std::string e;
  int64_t n = 0;
  HAHMD1(u, "REAL", n, e);
  // For the real array the size is the product 4 x 3 = 12; for chrs it is the number of strings,
  // 5, not of characters.
  EXPECT_EQ(n, 12);
  HAHMD1(u, "CHRS", n, e);
  EXPECT_EQ(n, 5);
  {
    hatest::Capture c;
    HAHMD1(u, "MISS", n, e);
    EXPECT_NE(c.text().find("There is no header 'MISS' on the file."), std::string::npos);
  }
  EXPECT_EQ(trim(e), "E-HEADER NOT FOUND");
  e.clear();
  std::string t, ln;
  int32_t d1 = 0, d2 = 0, found = 0;
  FNDARR(u, "abcd", t, d1, d2, ln, found, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(d1, 2);
  EXPECT_EQ(d2, 3);
  // Standing before the header record again.
  std::vector<unsigned char> rec(4);
  ASSERT_EQ(host::read_record(u, {{rec.data(), 4}}), 0);
  EXPECT_EQ(std::string(rec.begin(), rec.end()), "ABCD");
  close(u);
}

TEST_F(HaFile, ListingSortsAndChecksDuplicates) {
  int32_t u = open_binary("l.har", true);
  std::string e;
  std::vector<int32_t> one = {7};
  // Only a000 and A000 collide, as the duplicate check ignores case. The writing order differs
  // from the sorted one, so the list shows that sorting took place.
  for (const char* h : {"B000", "a000", "A000", "1ABC"}) PUTIM(u, h, one, 1, 1, 1, 1, "x", e);
  close(u);
  u = open_binary("l.har", false);
  std::vector<std::string> list;
  int32_t count = 0;
  {
    hatest::Capture c;
    LISTHD(u, 10, "MMHD", list, count, e);
    std::string out = c.text();
    EXPECT_NE(out.find("WARNING.   This Header Array file contains two or more"), std::string::npos) << out;
    // The warning gives positions in the file: a000 was written second and A000 third, while the
    // sorted list has them the other way round.
    EXPECT_NE(out.find("       2                  a000"), std::string::npos) << out;
    EXPECT_NE(out.find("       3                  A000"), std::string::npos) << out;
  }
  // Policy "d": duplicates are fatal.
  EXPECT_EQ(trim(e), "E-Duplicate headers");
  e.clear();
  char policy = 'w';
  WQDPHS("s", policy, 'n', 0, e);
  {
    hatest::Capture c;
    LISTHD(u, 10, "MMHD", list, count, e);
  }
  EXPECT_EQ(trim(e), "W-Duplicate headers");
  ASSERT_EQ(count, 4);
  // Digits sort before letters, and of two headers that differ only in case the capital comes
  // first.
  EXPECT_EQ(list[0], "1ABC");
  EXPECT_EQ(list[1], "A000");
  EXPECT_EQ(list[2], "a000");
  EXPECT_EQ(list[3], "B000");
  e.clear();
  LSTHD2(u, 1, 0, "MMHD", list, count, e);
  EXPECT_EQ(count, 4);
  {
    hatest::Capture c;
    LSTHD2(u, 0, 3, "MMHD", list, count, e);
    EXPECT_NE(c.text().find("Parameter problem with 'MMHD'"), std::string::npos);
  }
  EXPECT_EQ(trim(e), "E-Parameter value problem");
  close(u);
}

TEST_F(HaFile, EchoLines) {
  std::string e;
  int32_t a[4] = {4, 3, 2, 1};
  {
    hatest::Capture c;
    RPRWHS("w", "r", 3, a, 1, "ABCD", 78, e);
    // Trailing extents of 1 are dropped but one extent is kept: 2, 1, 3, 1 prints as 2x1x3 with
    // its inner 1, and 1, 1 prints as 1. The 0 after the extents leaves the header out.
    int32_t b[4] = {2, 1, 3, 1};
    RPRWHS("r", "r", 4, b, 0, "    ", 78, e);
    int32_t ones[2] = {1, 1};
    RPRWHS("r", "i", 2, ones, 0, "    ", 78, e);
    EXPECT_EQ(c.text(),
              " (Written real array, size 4x3x2, header 'ABCD'.)\n (Read real array, size 2x1x3.)\n"
              " (Read integer array, size 1.)\n");
  }
  WQSEHA("off", e);
  {
    hatest::Capture c;
    RPRWHS("w", "r", 3, a, 1, "ABCD", 78, e);
    EXPECT_EQ(c.text(), "");
  }
  WQSEHA("on", e);
  {
    hatest::Capture c;
    // Only the last argument differs from the first, accepted call, 40 in place of 78, so the
    // error depends on it.
    RPRWHS("w", "r", 3, a, 1, "ABCD", 40, e);
  }
  EXPECT_EQ(trim(e), "E--TYPE: 3  POSITION: 120");
}

TEST_F(HaFile, CharacterArraysRoundTrip) {
  write_fixture("f.har");
  int32_t u = open_binary("f.har", false);
  std::string e, ln;
  // Into longer elements: the first 12 characters are filled.
  std::vector<std::string> got(6, std::string(20, '*'));
  {
    hatest::Capture c;
    // Places 2 to 6 take the five strings: 2 + 5 - 1 = 6 just fits the capacity, and place 1 keeps
    // its stars.
    GETCVC(u, "CHRS", got, 6, 2, 5, 12, ln, e);
    EXPECT_EQ(c.text(), "   (5 character strings, each of length 12 read. Header 'CHRS')\n");
  }
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(got[0], std::string(20, '*'));
  EXPECT_EQ(got[1], "alpha       ********");
  EXPECT_EQ(got[5], "eps         ********");
  int32_t n = 0, len = 0;
  std::vector<std::string> any(5, std::string(12, ' '));
  // GETCVN is given no expected count or length; it returns those of the file.
  GETCVN(u, "chrs", any, 5, 1, n, len, ln, e);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(len, 12);
  EXPECT_EQ(any[2], "gamma       ");
  // Each row breaks one condition: elements of 8 for strings of 12, 4 strings asked for where 5
  // are stored, length 10 against 12, and a start at 2, which needs 6 places where there are 5.
  struct Case {
    int32_t n, len, elem, first, cap;
    const char* error;
  } cases[] = {
      {5, 12, 8, 1, 5, "E-LENGTH ERROR IN SUBROUTINE GETCVC"},
      {4, 12, 12, 1, 5, "E-UNEXPECTED NUMBER OF STRINGS"},
      {5, 10, 12, 1, 5, "E-UNEXPECTED LENGTH OF STRINGS"},
      {5, 12, 12, 2, 5, "E-INSUFFICIENT MEMORY TO READ DATA"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> into(static_cast<size_t>(c.cap), std::string(static_cast<size_t>(c.elem), ' '));
    e.clear();
    hatest::Capture cap;
    GETCVC(u, "CHRS", into, c.cap, c.first, c.n, c.len, ln, e);
    EXPECT_EQ(trim(e), c.error);
  }
  close(u);
}

TEST_F(HaFile, ZeroStringsAndBookkeepingArraysAreQuiet) {
  int32_t u = open_binary("z.har", true);
  std::string e;
  std::vector<std::string> none(1, std::string(4, ' '));
  {
    hatest::Capture c;
    PUTCV(u, "NONE", none, 1, 1, 0, 4, "nothing", e);
    std::vector<std::string> s = {"abc"};
    PUTCV(u, "XXCR", s, 1, 1, 1, 3, "quiet", e);
    PUTCV(u, "xxcd", s, 1, 1, 1, 3, "quiet", e);
    EXPECT_EQ(c.text(), "   (0 character strings, each of length 4 written. Header 'NONE')\n");
  }
  close(u);
  auto r = records("z.har");
  // Three arrays of three records each: the array without strings still gets its data record.
  ASSERT_EQ(r.size(), 9u);
  EXPECT_EQ(i32_at(r[2], 4), 1);  // one data record, count 0
  EXPECT_EQ(i32_at(r[2], 12), 0);
  u = open_binary("z.har", false);
  std::vector<std::string> into(1, std::string(2, ' '));
  std::string ln;
  // The elements are shorter than the stored length, 2 against 4, but with zero strings this is no
  // error.
  GETCVC(u, "NONE", into, 1, 1, 0, 4, ln, e);
  EXPECT_FALSE(is_err(e)) << e;
  close(u);
}

TEST_F(HaFile, IntegerMatricesRoundTrip) {
  // A 3 x 4 section at (2, 2) of a 5 x 6 matrix.
  std::vector<int32_t> m(30);
  // Each element holds its own index, so a value that lands in the wrong place shows up.
  for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<int32_t>(i);
  int32_t u = open_binary("i.har", true);
  std::string e;
  PUTIS(u, "INTS", m, 5, 6, 2, 2, 3, 4, "ints", e);
  PUTIV(u, "IVEC", m, 30, 3, 3, 4, "from a vector", e);
  ASSERT_FALSE(is_err(e)) << e;
  close(u);
  u = open_binary("i.har", false);
  std::string ln;
  std::vector<int32_t> into(100, -1);
  // Rows 8 to 10 of the 10 x 10 target take the section: 8 + 3 - 1 = 10. The start at 9 below
  // would need row 11 and is refused.
  GETISC(u, "INTS", into, 10, 10, 8, 1, 3, 4, ln, e);
  ASSERT_FALSE(is_err(e)) << e;
  // Both matrices are stored by columns. The first pass compares into[7] with m[6], the last
  // into[39] with m[23].
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r)
      EXPECT_EQ(into[static_cast<size_t>((7 + r) + 10 * c)], m[static_cast<size_t>((1 + r) + 5 * (1 + c))]);
  {
    hatest::Capture cap;
    GETISC(u, "INTS", into, 10, 10, 9, 1, 3, 4, ln, e);
  }
  EXPECT_EQ(trim(e), "E-INSUFFICIENT MEMORY TO READ DATA");
  e.clear();
  {
    hatest::Capture cap;
    // 4 x 3 has 12 elements just like the stored 3 x 4, so rows and columns are compared one by
    // one, not by their product.
    GETIMC(u, "INTS", into, 10, 10, 4, 3, ln, e);
  }
  EXPECT_EQ(trim(e), "E-SIZES DO NOT MATCH");
  e.clear();
  std::vector<int32_t> v(14, -1);
  int32_t rows = 0, cols = 0;
  // Twelve elements from place 3 end at 14, the exact length of v. PUTIV also started at place 3,
  // hence the same index on both sides below.
  GETIVN(u, "IVEC", v, 14, 3, rows, cols, ln, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cols, 4);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(v[static_cast<size_t>(2 + k)], m[static_cast<size_t>(2 + k)]);
  close(u);
}

TEST_F(HaFile, IntegerReaderRefusesRealData) {
  int32_t u = open_binary("r.har", true);
  std::string e;
  std::vector<float> r(4, 1.0f);
  PUTRV(u, "REAL", r, 4, 1, 2, 2, "reals", e);
  close(u);
  u = open_binary("r.har", false);
  std::vector<int32_t> into(4);
  std::string ln;
  {
    hatest::Capture c;
    // The sizes agree at 2 x 2, so the data type alone causes the refusal.
    GETIMC(u, "REAL", into, 2, 2, 2, 2, ln, e);
    EXPECT_NE(c.text().find("Expected integer data, found real data"), std::string::npos);
  }
  EXPECT_EQ(trim(e), "E-Unexpected data type and storage method");
  close(u);
}

}  // namespace
}  // namespace novek
