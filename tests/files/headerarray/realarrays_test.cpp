// Real arrays of up to seven dimensions: the cut into pieces, the records
// written, set information with element names, and every reader.
#include <numeric>

#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/realarrays.h"
#include "hatest.h"

namespace novek {
namespace {

using hatest::ext;
using hatest::i32_at;
using hatest::is_err;
using hatest::text_at;
using hatest::trim;

// Unnamed dimensions count as 1, so an empty list gives seven ones. As a section start this is the
// first element, because starts are counted from 1.
Ext7 ones() { return ext({}); }
// The product is kept in 64 bits. One size of 0 makes it 0, which is how an empty section is
// recognised; the padding ones leave it unchanged.
int64_t count(const Ext7& n) {
  int64_t c = 1;
  for (int32_t x : n) c *= x;
  return c;
}
// Gives 1.0, 1.5, 2.0 and so on. Halves of this size are exact in a float, so tests may compare
// with plain equality, and no value equals the 0 that read buffers are filled with beforehand.
std::vector<float> iota_values(int64_t n) {
  std::vector<float> v(static_cast<size_t>(n));
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i) * 0.5f + 1.0f;
  return v;
}

// Fixture for the array tests. Its helper leaves a closed file holding a single array, so a test
// can look at the raw records or reopen the file.
class RealArrays : public hatest::HaTest {
 protected:
  // Writes one RL array of sizes n (whole array) to a new file.
  std::vector<float> write_rl(const std::string& name, const std::string& header, const Ext7& n) {
    std::vector<float> v = iota_values(count(n));
    int32_t u = open_binary(name, true);
    std::string e;
    // The declared sizes and the section sizes are both n and the start is all ones, so the array
    // goes out whole. With 8000 as record size a piece holds at most 7996 values.
    PUT7R(u, header, v, n, ones(), n, "a real array", 8000, false, e);
    EXPECT_FALSE(is_err(e)) << e;
    close(u);
    return v;
  }
};

// Cuts by size: counters of the dimension record and the number of
// records after the second record.
TEST_F(RealArrays, CutsGiveTheCounterAndRecordCount) {
  // A piece takes two records, index ranges and values, and the dimension record counts itself as
  // well. The first counter is therefore 1 + 2 x pieces: 6 pieces give 13, 10 give 21.
  struct Case {
    Ext7 n;
    int32_t first_counter;
    size_t pieces;
  };
  // The cut falls in the first dimension whose running product passes 7996. A column of 10000
  // splits into 7996 + 2004, twice three columns being 6 pieces. For 100 x 100 x 5, 79 columns
  // make 7900 values and 80 would make 8000, so there are two pieces for each of the 5 indices.
  const Case cases[] = {
      {ext({10000, 3}), 13, 6},   // 13 data records: columns cut at 7996
      {ext({100, 100, 5}), 21, 10},  // runs of 79 of the second dimension
      {ext({1000, 1, 1, 1, 1, 1, 20}), 7, 3},  // runs of 7, 7 and 6 of the seventh
      {ext({10, 20, 30}), 3, 1},  // fits in one piece
  };
  for (const Case& c : cases) {
    std::vector<float> v = write_rl("a.har", "ABCD", c.n);
    auto recs = records("a.har");
    // Two records come before the data (header, then type and sizes), then the dimension record,
    // then a pair for each piece.
    ASSERT_EQ(recs.size(), 2 + 1 + 2 * c.pieces);
    // 4 blanks, 6 characters of type and storage, 70 of long name, then eight 4-byte integers: 80
    // + 32 = 112.
    EXPECT_EQ(recs[1].size(), 112u);
    EXPECT_EQ(text_at(recs[1], 4, 6), "RLFULL");
    const auto& dim = recs[2];
    // Key, counter and number of dimensions take 4 bytes each and the seven sizes take 28, 40 in
    // all.
    EXPECT_EQ(dim.size(), 40u);
    EXPECT_EQ(i32_at(dim, 4), c.first_counter);
    EXPECT_EQ(i32_at(dim, 8), 7);
    // Counters fall by one to 1; the values records give the section back.
    std::vector<float> back;
    // Follows the countdown across both kinds of record. The dimension record holds the starting
    // value, so the record after it must hold one less.
    int32_t r = c.first_counter;
    for (size_t k = 3; k < recs.size(); ++k) {
      EXPECT_EQ(i32_at(recs[k], 4), --r);
      // Counting from record 3, even places hold index ranges and odd places hold values, behind 8
      // bytes of key and counter.
      if ((k - 3) % 2 == 1) {
        size_t nv = (recs[k].size() - 8) / 4;
        EXPECT_LE(nv, 7996u);
        size_t at = back.size();
        // Resizing may move the storage, so the address for the copy is taken afterwards.
        back.resize(at + nv);
        std::memcpy(back.data() + at, recs[k].data() + 8, 4 * nv);
      }
    }
    EXPECT_EQ(r, 1);
    EXPECT_EQ(back, v);
    std::filesystem::remove(file("a.har"));
  }
}

TEST_F(RealArrays, RangesOfACutInTheSecondDimension) {
  // Range records sit at 3, 5, 7 and so on. In them the lower bound of dimension d is at byte 8 +
  // 8(d - 1) and the upper bound 4 bytes later, so offsets 16 and 20 are the second dimension and
  // 24 is the start of the third.
  write_rl("a.har", "ABCD", ext({100, 100, 5}));
  auto recs = records("a.har");
  // First piece: (1,100) (1,79) (1,1); second: (1,100) (80,100) (1,1).
  EXPECT_EQ(i32_at(recs[3], 8), 1);
  EXPECT_EQ(i32_at(recs[3], 12), 100);
  EXPECT_EQ(i32_at(recs[3], 16), 1);
  EXPECT_EQ(i32_at(recs[3], 20), 79);
  EXPECT_EQ(i32_at(recs[5], 16), 80);
  EXPECT_EQ(i32_at(recs[5], 20), 100);
  EXPECT_EQ(i32_at(recs[5], 24), 1);
  EXPECT_EQ(i32_at(recs[7], 24), 2);  // third piece: next index of dimension 3
}

TEST_F(RealArrays, SectionsRoundTripThroughEveryReader) {
  // A section inside a larger declared array, written and read back into a
  // section elsewhere, into a buffer, and through the work array.
  Ext7 d = ext({7, 5, 4});
  std::vector<float> a(static_cast<size_t>(count(d)));
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i);
  // The section covers 2-5, 3-4 and 2-4 of a 7 x 5 x 4 array, 24 values. The third range ends
  // exactly on the last index, so a bound off by one would show.
  Ext7 s = ext({2, 3, 2});
  Ext7 n = ext({4, 2, 3});
  int32_t u = open_binary("s.har", true);
  std::string e;
  PUT7R(u, "SECT", a, d, s, n, "section", 20, false, e);  // small record size: many pieces
  ASSERT_FALSE(is_err(e)) << e;
  close(u);
  // Indices count from 1 and the first runs fastest. For the 7 x 5 x 4 array, (2,3,2) is 1 + 2 x 7
  // + 1 x 35 = 50, which is also the value stored there.
  auto at = [&](const std::vector<float>& arr, const Ext7& dd, int i, int j, int k) {
    return arr[static_cast<size_t>(i - 1 + (j - 1) * dd[0] + (k - 1) * dd[0] * dd[1])];
  };
  // Into a section of another array.
  Ext7 d2 = ext({6, 6, 6});
  std::vector<float> b(static_cast<size_t>(count(d2)), -1.0f);
  u = open_binary("s.har", false);
  // The target covers 3-6, 1-2 and 4-6 of 6 x 6 x 6, so the first and third ranges end on the edge
  // of the array.
  Ext7 s2 = ext({3, 1, 4});
  std::string ln(70, ' ');
  SetInfo info;
  ElementStore store;
  // The header is asked for in lower case and still matches SECT. The sizes asked for equal those
  // in the file, so an empty work array is enough.
  FGR7CE(u, "sect", b, d2, s2, n, false, ln, false, info, store, WorkArray{}, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(trim(ln), "section");
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 2; ++j)
      for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(at(b, d2, 2 + i, j, 3 + k), at(a, d, 1 + i, 2 + j, 1 + k));
  // The source has no negative values, so a -1 marks an element that was not written: 216 - 24 =
  // 192 must remain.
  EXPECT_EQ(std::count(b.begin(), b.end(), -1.0f), static_cast<long>(b.size() - 24));
  // Into a buffer from position 5.
  std::vector<float> buf(40, -1.0f);
  Ext7 sizes{};
  // The unit was not reopened, so SECT must be found again after the file has been read past it.
  // The 24 values lie packed from position 5, indices 4 to 27 of the 40.
  GTRVAD(u, "SECT", buf, 40, "DIM", 5, sizes, 7, ln, false, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(sizes, n);
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(buf[static_cast<size_t>(4 + (i - 1) + 4 * (j - 1) + 8 * (k - 1))], at(a, d, 1 + i, 2 + j, 1 + k));
  close(u);
}

TEST_F(RealArrays, SizesThatOnlyMatchGoThroughTheWorkArray) {
  // 3 x 1 x 4 and 3 x 4 agree once the size of 1 is dropped. Both hold 12 values in the same
  // order, which is why the result can be compared directly with v.
  std::vector<float> v = write_rl("w.har", "WORK", ext({3, 1, 4}));
  std::vector<float> b(12, 0.0f), work(20, 0.0f);
  int32_t u = open_binary("w.har", false);
  std::string e, ln;
  SetInfo info;
  ElementStore store;
  // Without room in the work array the read is refused.
  WorkArray small{std::span<float>(work).first(10), 10, 1};
  {
    hatest::Capture c;
    FGR7CE(u, "WORK", b, ext({3, 4}), ones(), ext({3, 4}), false, ln, false, info, store, small, e);
    EXPECT_NE(c.text().find("Must increase dimension of WORK array."), std::string::npos);
  }
  EXPECT_EQ(trim(e), "E-DWORK too small");
  // The refusal left its text in e, so it is emptied before the next call, whose result is judged
  // by the same string.
  e.clear();
  FGR7CE(u, "WORK", b, ext({3, 4}), ones(), ext({3, 4}), false, ln, false, info, store, WorkArray{work, 20, 3}, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(b, v);
  // Sizes that do not match.
  {
    hatest::Capture c;
    // 3 x 5 asks for 15 values where the file has 12. The work array has room for either, so this
    // failure comes from the sizes and not from the space.
    FGR7CE(u, "WORK", b, ext({3, 5}), ones(), ext({3, 5}), false, ln, false, info, store, WorkArray{work, 20, 1}, e);
    std::string out = c.text();
    EXPECT_NE(out.find("Expecting data of size 3x5 but found data of size 3x1x4"), std::string::npos) << out;
    EXPECT_NE(out.find("Amount of data at header 'WORK' is not as expected."), std::string::npos);
  }
  EXPECT_EQ(trim(e), "E-Unexpected amount of data");
  close(u);
}

TEST_F(RealArrays, TwoDimensionalRealMatrixIsReadDirectOrThroughWork) {
  std::vector<float> m(12);
  std::iota(m.begin(), m.end(), 1.0f);
  int32_t u = open_binary("m.har", true);
  std::string e;
  PUTRV(u, "MATR", m, 12, 1, 3, 4, "matrix", e);
  ASSERT_FALSE(is_err(e)) << e;
  close(u);
  u = open_binary("m.har", false);
  std::vector<float> b(24, 0.0f), work(12, 0.0f);
  std::string ln;
  SetInfo info;
  ElementStore store;
  // The 3 x 4 section fills the first plane of b, which is one unbroken run of 12 elements.
  FGR7CE(u, "MATR", b, ext({3, 4, 2}), ones(), ext({3, 4}), false, ln, false, info, store, WorkArray{}, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_TRUE(std::equal(m.begin(), m.end(), b.begin()));
  std::fill(b.begin(), b.end(), 0.0f);
  // Starting at index 2 of the third dimension puts the matrix (2 - 1) x 3 x 4 = 12 elements
  // further on, in the second plane.
  FGR7CE(u, "MATR", b, ext({3, 4, 2}), ext({1, 1, 2}), ext({3, 4}), false, ln, false, info, store,
         WorkArray{work, 12, 1}, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_TRUE(std::equal(m.begin(), m.end(), b.begin() + 12));
  close(u);
}

TEST_F(RealArrays, SetInformationAndElementNamesRoundTrip) {
  // Arguments over REG, COM, reg (the same set ignoring case) and one fixed
  // element: one element-name array each for REG and COM.
  ElementStore store;
  // One list serves all sets: REG has positions 1 to 3, COM 4 to 6, and the fixed element coal
  // stands at 7. Names are padded to 12 characters because that is their width in the record.
  store.stel = {"usa", "eu", "row", "food", "mfg", "svc", "coal"};
  for (auto& s : store.stel) s.resize(12, ' ');
  store.mmel = 7;
  SetInfo info;
  info.trailing_check = true;
  info.acdim = 4;
  info.coefficient_name = "FLOWS       ";
  info.element_names = true;
  info.set_names = {"REG", "COM", "reg", "FUEL"};
  for (auto& s : info.set_names) s.resize(12, ' ');
  info.set_names.resize(7, std::string(12, ' '));
  // The letter k marks an argument running over a whole set, e one fixed at a single element. FUEL
  // therefore has set size 4 while the array has size 1 in that dimension.
  info.letters = {"k", "k", "k", "e", " ", " ", " "};
  info.set_sizes = {3, 3, 3, 4, 0, 0, 0};
  // Positions in the name list, counted from 1. The third argument repeats REG's 1, so the two
  // share their names.
  info.elad = {1, 4, 1, 7, 0, 0, 0};
  Ext7 n = ext({3, 3, 3, 1});
  std::vector<float> v = iota_values(27);
  int32_t u = open_binary("re.har", true);
  std::string e;
  {
    hatest::Capture c;
    PUT7RE(u, "FLOW", v, n, ones(), n, true, info, store, "flows", 8000, true, e);
    // The echo leaves out the trailing size of 1: 3x3x3 for an array with four arguments.
    EXPECT_EQ(c.text(), " (Written real array, size 3x3x3, header 'FLOW'.)\n");
  }
  ASSERT_FALSE(is_err(e)) << e;
  // A second array follows so that a read of FLOW which stops too early or too late would upset
  // the read of NEXT.
  PUT7R(u, "NEXT", v, ext({27}), ones(), ext({27}), "next", 8000, false, e);
  close(u);
  auto recs = records("re.har");
  EXPECT_EQ(text_at(recs[1], 4, 2), "RE");
  const auto& si = recs[2];
  // 32 bytes come first, then 17 for each of the four arguments (12 of name, 1 of letter, 4 more),
  // then a 4-byte count of fixed elements and one 12-character name: 32 + 68 + 4 + 12 = 116.
  EXPECT_EQ(si.size(), 36u + 17 * 4 + 12);
  EXPECT_EQ(i32_at(si, 4), 2);  // element-name arrays: REG and COM
  EXPECT_EQ(i32_at(si, 12), 4);
  EXPECT_EQ(text_at(si, 16, 12), "FLOWS       ");
  // The four set names fill 48 bytes from offset 32, and the letters follow as one run.
  EXPECT_EQ(text_at(si, 32 + 48, 4), "kkke");
  EXPECT_EQ(i32_at(si, 32 + 17 * 4), 1);
  EXPECT_EQ(text_at(si, 36 + 17 * 4, 12), "coal        ");

  // Read back with the set information.
  u = open_binary("re.har", false);
  SetInfo got;
  ElementStore names;
  // The question marks cannot be mistaken for names that were read. There is room for 20 and 7 are
  // needed.
  names.stel.assign(20, std::string(12, '?'));
  names.mmel = 20;
  std::vector<float> b(27, 0.0f);
  std::string ln;
  FGR7CE(u, "FLOW", b, n, ones(), n, false, ln, true, got, names, WorkArray{}, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(b, v);
  EXPECT_TRUE(got.trailing_check);
  EXPECT_TRUE(got.element_names);
  EXPECT_EQ(got.acdim, 4);
  EXPECT_EQ(got.coefficient_name, "FLOWS       ");
  EXPECT_EQ(trim(got.set_names[2]), "reg");
  // Gives, from 1, the first argument over the same set. The third argument points back to 1
  // though its own spelling "reg" is kept; places beyond the four arguments hold 0.
  EXPECT_EQ(got.first_same[0], 1);
  EXPECT_EQ(got.first_same[1], 2);
  EXPECT_EQ(got.first_same[2], 1);
  EXPECT_EQ(got.first_same[3], 4);
  EXPECT_EQ(got.first_same[4], 0);
  EXPECT_EQ(got.elad[0], 1);
  EXPECT_EQ(got.elad[1], 4);
  EXPECT_EQ(got.elad[2], 1);
  EXPECT_EQ(got.elad[3], 7);
  // 3 names for REG, 3 for COM and 1 fixed element make 7, the last position used in the list.
  EXPECT_EQ(got.tpstel, 7);
  EXPECT_EQ(got.arrays_read, 2);
  EXPECT_EQ(got.neltrd, 1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(names.stel[static_cast<size_t>(i)], store.stel[static_cast<size_t>(i)]);
  // Without want the set information is passed over; the next array follows.
  SetInfo skip;
  FGR7CE(u, "FLOW", b, n, ones(), n, false, ln, false, skip, names, WorkArray{}, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(skip.acdim, 0);
  std::vector<float> nb(27, 0.0f);
  // Succeeds only if the unwanted set information and name arrays of FLOW were stepped over
  // correctly.
  FGTR7C(u, "NEXT", nb, ext({27}), ones(), ext({27}), false, ln, WorkArray{}, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(nb, v);
  close(u);
}

// Each case breaks one rule of the set information and must end in its own error text.
TEST_F(RealArrays, SetInformationChecksOfTheWriter) {
  ElementStore store;
  store.stel.assign(3, std::string(12, 'x'));
  store.mmel = 3;
  std::vector<float> v(6, 1.0f);
  struct Case {
    int32_t acdim;
    std::string letter;
    int32_t elad;
    Ext7 n;
    const char* error;
  } cases[] = {
      {8, "k", 1, ext({6}), "E-Unexpected ACDIM"},
      {1, "k", 1, ext({3, 2}), "E-ACDIM,ARDIM problem"},
      {1, "e", 4, ext({1}), "E-Unexpected ELAD"},
      {1, "x", 1, ext({3}), "E-Unexpected STELST x"},
  };
  for (const Case& c : cases) {
    SetInfo info;
    info.trailing_check = true;
    info.acdim = c.acdim;
    info.element_names = true;
    info.letters[0] = c.letter;
    info.elad[0] = c.elad;
    int32_t u = open_binary("bad.har", true);
    std::string e;
    {
      hatest::Capture cap;
      PUT7RE(u, "BADS", v, c.n, ones(), c.n, true, info, store, "bad", 8000, false, e);
    }
    EXPECT_EQ(trim(e), c.error);
    close(u);
    std::filesystem::remove(file("bad.har"));
  }
}

TEST_F(RealArrays, EmptySectionsKeepTheirRecordsAndNeverSwallowTheNext) {
  // A size 0 among the dimensions kept whole: one piece without values
  // (dimension record, index ranges with (1, 0), a values record of key and
  // counter only). A size 0 after the cut dimension: no piece, the
  // dimension record alone with counter 1.
  struct Case {
    Ext7 n;
    size_t data_records;
  } cases[] = {{ext({10000, 0}), 1}, {ext({0, 5}), 3}, {ext({3, 4, 0}), 3}};
  for (const Case& c : cases) {
    const Ext7 n = c.n;
    SCOPED_TRACE(n[0] * 10 + n[1]);
    int32_t u = open_binary("z.har", true);
    std::string e;
    std::vector<float> none;
    PUT7R(u, "ZERO", none, n, ones(), n, "empty", 8000, false, e);
    ASSERT_FALSE(is_err(e)) << e;
    std::vector<float> v = iota_values(5);
    PUT7R(u, "FIVE", v, ext({5}), ones(), ext({5}), "five", 8000, false, e);
    close(u);
    auto recs = records("z.har");
    // The array FIVE adds five records: header, second record, dimensions, ranges and values.
    ASSERT_EQ(recs.size(), 2u + c.data_records + 5u);
    EXPECT_EQ(recs[2].size(), 40u);
    EXPECT_EQ(i32_at(recs[2], 4), static_cast<int32_t>(c.data_records));
    if (c.data_records == 3) {
      // Key and counter, then seven pairs of 4-byte bounds: 8 + 56 = 64.
      ASSERT_EQ(recs[3].size(), 64u);
      EXPECT_EQ(i32_at(recs[3], 4), 2);
      for (size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(i32_at(recs[3], 8 + 8 * k), 1) << k;
        // The upper bound equals the size, so an empty dimension is written as the range 1 to 0.
        EXPECT_EQ(i32_at(recs[3], 12 + 8 * k), n[k]) << k;
      }
      ASSERT_EQ(recs[4].size(), 8u);
      EXPECT_EQ(text_at(recs[4], 0, 4), "    ");
      EXPECT_EQ(i32_at(recs[4], 4), 1);
    }
    EXPECT_EQ(text_at(recs[2 + c.data_records], 0, 4), "FIVE");
    // Read in file order: the empty one, then the next one at once.
    u = open_binary("z.har", false);
    // One element is enough, since an empty array delivers no values.
    std::vector<float> buf(1, 0.0f);
    Ext7 sizes{};
    std::string ln;
    GTRVAD(u, "ZERO", buf, 1, "DIM", 1, sizes, 7, ln, false, e);
    ASSERT_FALSE(is_err(e)) << e;
    EXPECT_EQ(sizes, n);
    {
      // The next record read is the header record of the next array.
      std::vector<unsigned char> rec(4);
      ASSERT_EQ(host::read_record(u, {{rec.data(), 4}}), 0);
      EXPECT_EQ(std::string(rec.begin(), rec.end()), "FIVE");
      std::string e2;
      // Steps back over the header record just read by hand, so that the following read starts in
      // front of FIVE again.
      WQBSP(u, 1, e2);
    }
    std::vector<float> b(5, 0.0f);
    FGTR7C(u, "FIVE", b, ext({5}), ones(), ext({5}), false, ln, WorkArray{}, e);
    ASSERT_FALSE(is_err(e)) << e;
    EXPECT_EQ(b, v);
    close(u);
    std::filesystem::remove(file("z.har"));
  }
}

TEST_F(RealArrays, EmptySectionAsADimensionRecordAloneIsStillRead) {
  // Files written with the dimension record alone for a section (0, 5) are
  // read as before: the empty array, then the next one.
  int32_t u = open_binary("old.har", true);
  std::string head = "ZERO";
  std::string second = "    RLFULL" + std::string(70, ' ');
  // The number of dimensions and then the seven sizes. The same 32 bytes close both the second
  // record and the dimension record.
  const int32_t dims[8] = {7, 0, 5, 1, 1, 1, 1, 1};
  // A counter of 1 says that this is the last record of the array, so the reader must not look for
  // a range record after it.
  const int32_t counter = 1;
  ASSERT_EQ(host::write_record(u, {{head.data(), 4}}), 0);
  ASSERT_EQ(host::write_record(u, {{second.data(), second.size()}, {dims, sizeof dims}}), 0);
  ASSERT_EQ(host::write_record(u, {{"    ", 4}, {&counter, 4}, {dims, sizeof dims}}), 0);
  std::vector<float> v = iota_values(5);
  std::string e;
  PUT7R(u, "FIVE", v, ext({5}), ones(), ext({5}), "five", 8000, false, e);
  ASSERT_FALSE(is_err(e)) << e;
  close(u);
  u = open_binary("old.har", false);
  std::vector<float> buf(1, 0.0f);
  Ext7 sizes{};
  std::string ln;
  GTRVAD(u, "ZERO", buf, 1, "DIM", 1, sizes, 7, ln, false, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(sizes, ext({0, 5}));
  std::vector<float> b(5, 0.0f);
  FGTR7C(u, "FIVE", b, ext({5}), ones(), ext({5}), false, ln, WorkArray{}, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(b, v);
  close(u);
}

TEST_F(RealArrays, EmptySectionOnDirectAccessIsTwoRecords) {
  // 55 words of 4 bytes: 1 counter, 14 index bounds and 40 values. On direct access a piece thus
  // fits in one record, and there is no key in front.
  int32_t u = open_direct("e.dwk", true, 4 * (60 - 5));
  std::string e;
  std::vector<float> none;
  const Ext7 n = ext({0, 5});
  WR7RM(u, "dir", " ", 3, n, none, ones(), n, 60, e);
  ASSERT_FALSE(is_err(e)) << e;
  int32_t dim[9], piece[15];
  ASSERT_EQ(host::read_direct(u, 3, dim, sizeof dim), 0);
  // The dimension record and one piece. The same section takes three records in a sequential file,
  // where ranges and values are separate.
  EXPECT_EQ(dim[0], 2);
  EXPECT_EQ(dim[1], 7);
  EXPECT_EQ(dim[2], 0);
  EXPECT_EQ(dim[3], 5);
  ASSERT_EQ(host::read_direct(u, 4, piece, sizeof piece), 0);
  EXPECT_EQ(piece[0], 1);
  EXPECT_EQ(piece[1], 1);
  EXPECT_EQ(piece[2], 0);
  EXPECT_EQ(piece[3], 1);
  EXPECT_EQ(piece[4], 5);
  Ext7 got{};
  int32_t first = 3;
  RD7RM(u, "dir", " ", first, n, none, ones(), got, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(got, n);
  close(u);
}

TEST_F(RealArrays, DirectAccessPiecesAtConsecutiveRecords) {
  Ext7 n = ext({50, 3});
  std::vector<float> v = iota_values(150);
  int32_t recl = 4 * (60 - 5);
  int32_t u = open_direct("w.dwk", true, recl);
  std::string e;
  // A column of 50 exceeds the 40 values of a piece and splits into 40 + 10, so three columns give
  // 6 pieces in records 5 to 10.
  WR7RM(u, "dir", " ", 4, n, v, ones(), n, 60, e);  // K = 40 values per piece
  ASSERT_FALSE(is_err(e)) << e;
  int32_t first = 4;
  Ext7 got{};
  std::vector<float> b(150, 0.0f);
  RD7RM(u, "dir", " ", first, n, b, ones(), got, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(first, 4);
  EXPECT_EQ(got, n);
  EXPECT_EQ(b, v);
  // The dimension record sits at record 4: counter 1 + P with P = 2 x 3.
  int32_t head[9];
  ASSERT_EQ(host::read_direct(u, 4, head, sizeof head), 0);
  // This 7 is the counter, 1 + 6 pieces; the 7 after it is the number of dimensions.
  EXPECT_EQ(head[0], 7);
  EXPECT_EQ(head[1], 7);
  close(u);
}

TEST_F(RealArrays, AccessAndRoomChecks) {
  std::vector<float> v(6, 1.0f);
  std::string e;
  int32_t u = open_binary("x.har", true);
  // The access word is compared by case: "SEQ" is refused, "seq" is accepted below.
  WR7RM(u, "SEQ", "    ", 1, ext({6}), v, ones(), ext({6}), 8000, e);
  EXPECT_EQ(trim(e), "E-Unexpected access type");
  e.clear();
  // Writes the data records without a header, so the reader can be called straight after the file
  // is opened.
  WR7RM(u, "seq", "    ", 1, ext({6}), v, ones(), ext({6}), 8000, e);
  close(u);
  u = open_binary("x.har", false);
  std::vector<float> buf(9, 0.0f);
  Ext7 got{};
  {
    hatest::Capture c;
    // From position 5 an array of 9 has 5 elements left, one short of the 6 in the file.
    RD7RB1(u, "    ", 9, buf, 5, got, e);
    std::string out = c.text();
    EXPECT_NE(out.find(" Start at position 5."), std::string::npos) << out;
    EXPECT_NE(out.find(" Array size is 9."), std::string::npos) << out;
  }
  EXPECT_EQ(trim(e), "E-Not enough room in array");
  close(u);
}

// Damaged data records: each mended record gives its error, never a read
// outside the array.
TEST_F(RealArrays, DamagedDataRecordsAreRefused) {
  // 40 values make one piece, so the file has records 0 to 4: header, second record, dimensions,
  // ranges, values.
  write_rl("g.har", "GOOD", ext({10, 4}));
  auto good = bytes("g.har");
  std::vector<size_t> at;
  records("g.har", &at);
  // The value replaces the 4-byte integer at this offset in the data of the record. Offset 4 is
  // the counter; 8 and 12 are the number of dimensions and first size in record 2, or the first
  // pair of bounds in record 3.
  struct Case {
    size_t record, offset;
    int32_t value;
    const char* error;
  } cases[] = {
      {3, 4, 3, "E-NREC not as expected"},             // index-range counter repeated
      {2, 8, 6, "E-Unexpected value of DIM"},         // six dimensions
      {2, 8, 9, "E-DIM out of range"},
      {3, 8, 0, "E-Piece outside the array"},          // range from 0
      {3, 12, 11, "E-Piece outside the array"},        // range beyond the size
      {2, 4, 1, "E-Pieces do not fill the array"},     // counter says no pieces
      {2, 12, -3, "E--TYPE: 3  POSITION: 360"},         // negative size
  };
  for (const Case& c : cases) {
    // Starts from the undamaged bytes again, so a case carries one fault and not those of the
    // cases before it.
    auto b = good;
    int32_t v = c.value;
    std::memcpy(b.data() + at[c.record] + c.offset, &v, 4);
    put_bytes("d.har", b);
    int32_t u = open_binary("d.har", false);
    std::vector<float> a(40, 0.0f);
    Ext7 got{};
    std::string e;
    int32_t found = 0;
    // Finding the header and reading the second record leaves the unit at the dimension record,
    // where RD7RM has to start.
    PS4BFS(u, "GOOD", found, e);
    std::vector<int32_t> dims;
    std::string t, s, ln;
    int32_t nd = 0;
    RDR2HA(u, t, s, 7, nd, dims, ln, e);
    {
      hatest::Capture cap;
      RD7RM(u, "seq", "    ", 1, ext({10, 4}), a, ones(), got, e);
    }
    EXPECT_EQ(trim(e), c.error) << c.record << " " << c.offset;
    close(u);
  }
}

TEST_F(RealArrays, ReaderWithFewerDimensionsFails) {
  write_rl("g.har", "GOOD", ext({10, 4}));
  auto b = bytes("g.har");
  std::vector<size_t> at;
  records("g.har", &at);
  int32_t six = 6;
  // Changes the number of dimensions in the dimension record from 7 to 6. GTRVAD answers with its
  // own message, unlike RD7RM, which reports an unexpected value of DIM for the same change.
  std::memcpy(b.data() + at[2] + 8, &six, 4);
  put_bytes("g.har", b);
  int32_t u = open_binary("g.har", false);
  std::vector<float> buf(40, 0.0f);
  Ext7 sizes{};
  std::string e, ln;
  {
    hatest::Capture c;
    GTRVAD(u, "GOOD", buf, 40, "DIM", 1, sizes, 7, ln, false, e);
    EXPECT_NE(c.text().find("Not yet implemented."), std::string::npos);
  }
  EXPECT_EQ(trim(e), "E-Not yet implemented");
  close(u);
}

TEST_F(RealArrays, ReadersRefuseOtherTypes) {
  int32_t u = open_binary("c.har", true);
  std::string e;
  std::vector<std::string> s = {"abc", "def"};
  // Two strings of 3 characters. The data is valid, so both refusals below come from its type
  // alone.
  PUTCV(u, "CHAR", s, 2, 1, 2, 3, "chars", e);
  close(u);
  u = open_binary("c.har", false);
  std::vector<float> b(6, 0.0f);
  std::string ln;
  SetInfo info;
  ElementStore store;
  {
    hatest::Capture c;
    FGR7CE(u, "CHAR", b, ext({6}), ones(), ext({6}), false, ln, false, info, store, WorkArray{}, e);
    std::string out = c.text();
    EXPECT_NE(out.find("  Expected real data, found character data\n   at header 'CHAR'."), std::string::npos) << out;
  }
  EXPECT_EQ(trim(e), "E-Unexpected data type and storage method");
  e.clear();
  Ext7 sizes{};
  {
    hatest::Capture c;
    // This reader reports the wrong type with a different text from FGR7CE. Its printed output is
    // captured but not compared.
    GTRVAD(u, "CHAR", b, 6, "DIM", 1, sizes, 7, ln, false, e);
  }
  EXPECT_EQ(trim(e), "E--UNEXPECTED DATA TYPE");
  close(u);
}

}  // namespace
}  // namespace novek
