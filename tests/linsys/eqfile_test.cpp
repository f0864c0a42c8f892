// The matrix part of the Equations file: written from a raw assembly,
// read back, written again byte for byte, and damaged files refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "common/tempdir.h"
#include "files/headerarray/modelinfo.h"
#include "host/hostfile.h"
#include "linsys/eqfile.h"
#include "linsys/support.h"
#include "linsys/system_fixture.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::trimmed;
using novek::testing::file_bytes;
using novek::testing::put_bytes;

constexpr int kUnit = 67;

using Triplets = std::vector<std::tuple<int32_t, int32_t, float>>;  // (column, row, value)

const ModelId kId{"NOVEK", 7, "a test model"};
// The names are padded to 15 characters, and the sizes 2 and 3 add up to the 5 columns that
// Store::matrix declares. Writer and reader are both given these lists, so a change here must keep
// that sum.
const std::vector<std::string> kNames = {fixed("p", 15), fixed("q", 15)};
const std::vector<int32_t> kSizes = {2, 3};

// Four rows, columns p(1..2) and q(1..3); entries given in scrambled order,
// value 10 column + row.
Triplets sample() {
  // For example column 3, row 2 holds 30 + 2 + 0.25 = 32.25. Every value is a multiple of a
  // quarter and small enough for a float to hold exactly, so the tests can compare values with
  // plain equality.
  Triplets t;
  for (auto [c, r] : std::vector<std::pair<int32_t, int32_t>>{
           {3, 2}, {1, 1}, {5, 4}, {2, 3}, {1, 4}, {4, 1}, {3, 3}, {5, 2}, {2, 1}}) {
    t.emplace_back(c, r, 10.0f * c + r + 0.25f);
  }
  return t;
}

// Owns the arrays that an EquationsMatrix only points into. A Store must therefore outlive the
// matrix taken from it, and must not have its vectors resized in between.
struct Store {
  std::vector<float> a;
  std::vector<int32_t> row, col, rowptr, colptr;
  // The entries fill the front of the arrays in the order given, without sorting, and the rest
  // stays zero. The room must be at least the number of triplets, as the loop does not test it.
  explicit Store(const Triplets& t, size_t room = 32)
      : a(room), row(room), col(room), rowptr(16), colptr(16) {
    for (size_t p = 0; p < t.size(); ++p) {
      col[p] = std::get<0>(t[p]);
      row[p] = std::get<1>(t[p]);
      a[p] = std::get<2>(t[p]);
    }
  }
  // The row count comes from the caller and is not derived from the entries, so a test can declare
  // a row that has none. NAMES and SIZES point to the constants above, the other pointers into
  // this Store.
  EquationsMatrix matrix(int32_t nrow, int32_t nnz) {
    EquationsMatrix x;
    x.NUMCVC = 2;
    x.NAMES = &kNames;
    x.SIZES = &kSizes;
    x.NUMROW = nrow;
    x.NUMCOL = 5;
    // EQNZ counts the entries in use, while MMNZ below is the full length of the arrays, 32 by
    // default.
    x.EQNZ = nnz;
    x.MMNZ = static_cast<int32_t>(a.size());
    x.EQCOEF = a.data();
    x.EQROW = row.data();
    x.EQCOL = col.data();
    x.DROWPT = static_cast<int32_t>(rowptr.size());
    x.ROWPTR = rowptr.data();
    x.DCOLPT = static_cast<int32_t>(colptr.size());
    x.COLPTR = colptr.data();
    return x;
  }
};

// Each test reuses the one unit number for several files, so all units are closed before and after
// it, and both helpers close the unit before they return.
struct EqFileTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    host::close_all_units();
  }
  void TearDown() override { host::close_all_units(); }

  // Writes the matrix part of the triplets to a new file; returns the output.
  std::string write(const std::string& name, const Triplets& t, int32_t nrow, std::string& e,
                    int32_t& written) {
    EXPECT_TRUE(test::open_work(kUnit, dir.file(name)));
    Store s(t);
    EquationsMatrix x = s.matrix(nrow, static_cast<int32_t>(t.size()));
    Capture cap;
    // The error text and the written flag go back to the caller unchecked, because one test
    // expects an error together with a complete file.
    KMOREQ(kUnit, x, LabelTables{}, kId, RecordSizes{}, written, e);
    std::string out = cap.text();
    host::close_unit(kUnit, true);
    return out;
  }

  // Holds its own buffers, sized for the default room of read: 32 entries, and 16 column pointers
  // because 15 columns need one pointer more than their number. A test that passes a larger room
  // for these must enlarge the buffers too.
  struct Read {
    std::string e = errmes();
    std::string out;
    EquationsRead r;
    std::vector<float> a = std::vector<float>(32);
    std::vector<int32_t> row = std::vector<int32_t>(32), colptr = std::vector<int32_t>(16);
    // Turns the column pointers back into triplets in column order, the form that write accepts.
    Triplets entries() const {
      Triplets t;
      for (int32_t j = 1; j <= r.NCOL; ++j) {
        // Pointers and positions count from 1, hence the subtractions. The sample has 2, 2, 2, 1
        // and 2 entries in its columns, which gives the pointers 1, 3, 5, 7, 8, 10: column 4 is
        // position 7 alone, and the last pointer is one past the 9 entries.
        for (int32_t p = colptr[static_cast<size_t>(j - 1)]; p < colptr[static_cast<size_t>(j)]; ++p) {
          t.emplace_back(j, row[static_cast<size_t>(p - 1)], a[static_cast<size_t>(p - 1)]);
        }
      }
      return t;
    }
  };
  // The default room has space for exactly the four rows of the sample (third number), so a file
  // with five rows needs its own. The fourth number limits the entries and the last the columns.
  Read read(const std::string& name, EquationsRoom room = {2, 10, 4, 32, 32, 15},
            const ModelId& id = kId) {
    Read x;
    host::OpenOptions o;
    o.form = host::Form::binary;
    o.read_only = true;
    // A failed open is recorded without ending the helper, since it returns a value and a fatal
    // assertion needs a void function.
    EXPECT_EQ(host::open_unit(kUnit, dir.file(name), o), 0);
    Capture cap;
    RDEQ4(kUnit, room, id, kNames, kSizes, x.r, x.a.data(), x.row.data(), x.colptr.data(), x.e);
    x.out = cap.text();
    host::close_unit(kUnit, true);
    return x;
  }

  novek::testing::TempDir dir;
};

TEST_F(EqFileTest, WrittenReadAndWrittenAgainByteForByte) {
  std::string e = errmes();
  int32_t written = 0;
  std::string out = write("a.eq", sample(), 4, e, written);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(written, 1);
  EXPECT_NE(test::rtrim_lines(out).find(
                "  (Writing the Equations file.)\n\n In the coefficient matrix for all the equations\n"
                "  total number of rows is 4,\n  total number of columns is 5, and\n"
                "  total number of nonzero entries is 9.\n"),
            std::string::npos)
      << out;
  Read x = read("a.eq");
  ASSERT_EQ(trimmed(x.e), "") << x.out;
  EXPECT_EQ(x.r.NROW, 4);
  EXPECT_EQ(x.r.NCOL, 5);
  EXPECT_EQ(x.r.NNZ, 9);
  EXPECT_EQ(x.r.NVAR, 2);
  EXPECT_TRUE(equal_trimmed(x.r.ID.IDENT, kId.IDENT));
  Triplets want = sample();
  // The file groups entries by column while the sample is scrambled, so both sides are sorted
  // before they are compared.
  std::sort(want.begin(), want.end());
  Triplets got = x.entries();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
  EXPECT_NE(x.out.find("The model has 5 variables and 4 equations."), std::string::npos) << x.out;
  // Written again from what was read: the same bytes.
  e = errmes();
  // The entries now arrive column by column instead of scrambled, so equal bytes also show that
  // the file does not depend on this change of input order.
  write("b.eq", x.entries(), 4, e, written);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(file_bytes(dir.file("a.eq")), file_bytes(dir.file("b.eq")));
}

TEST_F(EqFileTest, EmptyRowKeepsTheCompleteFileAndStops) {
  std::string e = errmes();
  int32_t written = 0;
  // Five rows, row 5 without entries.
  std::string out = write("z.eq", sample(), 5, e, written);
  // The error comes with the written flag set: the empty row is reported, yet the file can be read
  // back below without an error.
  EXPECT_EQ(trimmed(e), "E-One row is zero");
  EXPECT_EQ(written, 1);
  EXPECT_NE(out.find("Because all entries in one or more rows of the Equations file"), std::string::npos);
  EXPECT_NE(out.find("   remedying this problem."), std::string::npos) << out;
  // Same as the default room except for 5 rows in place of 4, without which the fifth row would
  // not fit.
  EquationsRoom room{2, 10, 5, 32, 32, 15};
  Read x = read("z.eq", room);
  EXPECT_EQ(trimmed(x.e), "") << x.out;
  EXPECT_EQ(x.r.NROW, 5);
}

TEST_F(EqFileTest, EveryTooSmallCapacityIsNamedBeforeStopping) {
  std::string e = errmes();
  int32_t written = 0;
  write("a.eq", sample(), 4, e, written);
  // Room for 3 rows against 4 in the file, and for 8 entries against 9. Both shortages must appear
  // in the output, and the closing message counts 2.
  Read x = read("a.eq", EquationsRoom{2, 10, 3, 8, 32, 15});
  EXPECT_EQ(trimmed(x.e), "E-Increase parameter(s)");
  EXPECT_NE(x.out.find("must increase the parameter MMNROW"), std::string::npos) << x.out;
  EXPECT_NE(x.out.find("'MMNZ1'"), std::string::npos) << x.out;
  EXPECT_NE(x.out.find("Must stop because the value of 2  program paramters"), std::string::npos)
      << x.out;
}

TEST_F(EqFileTest, AnotherModelIsRefused) {
  std::string e = errmes();
  int32_t written = 0;
  write("a.eq", sample(), 4, e, written);
  // Each identity differs from kId in one field only (model, version or identifier text), so each
  // of the three comparisons is tested alone.
  for (const ModelId& id : {ModelId{"OTHER", 7, "a test model"}, ModelId{"NOVEK", 8, "a test model"},
                            ModelId{"NOVEK", 7, "another identifier"}}) {
    Read x = read("a.eq", EquationsRoom{2, 10, 4, 32, 32, 15}, id);
    EXPECT_EQ(trimmed(x.e), "E-Equations file of another model") << id.MODEL << id.VERSION;
  }
}

TEST_F(EqFileTest, DamagedRecordsFailWithTheirCodes) {
  std::string e = errmes();
  int32_t written = 0;
  write("a.eq", sample(), 4, e, written);
  std::vector<unsigned char> b = file_bytes(dir.file("a.eq"));
  // The four characters of the record after the key: a letter there.
  auto patch_after = [&](const std::string& key, const char* name) {
    // Every patch starts from a fresh copy of the good file, so each damaged file differs from it
    // in a single byte.
    std::vector<unsigned char> c = b;
    auto it = std::search(c.begin(), c.end(), key.begin(), key.end());
    // The search for four blanks starts six bytes after the start of the key: four for the key
    // itself, one for the trailer and one for the prefix. Starting earlier could hit a prefix byte
    // that is itself a blank and damage the record framing instead of its contents.
    const std::string blank4 = "    ";
    // Past the key, its trailer byte and the next record's prefix (which
    // may itself be a blank).
    auto bl = std::search(it + 6, c.end(), blank4.begin(), blank4.end());
    *bl = 'x';
    put_bytes(dir.file(name), c);
  };
  patch_after("NROW", "n.eq");
  EXPECT_EQ(trimmed(read("n.eq").e), "E--TYPE: 2  POSITION: 115");  // check code "E 2 115"
  patch_after("MODL", "m.eq");
  EXPECT_EQ(trimmed(read("m.eq").e), "E--TYPE: 2  POSITION: 105");
  // Column pointers written decreasing.
  ASSERT_TRUE(test::open_work(kUnit, dir.file("p.eq")));
  std::vector<float> v = {1, 2, 3, 4, 5};
  // The second pointer is 3 and the third 2, so the sequence first falls at I = 2, the index the
  // message must name.
  std::vector<int32_t> r = {1, 2, 3, 4, 1}, cp = {1, 3, 2, 4, 5};
  // WREQ4 takes column pointers as they are, whereas the write helper starts from triplets and
  // cannot pass on a bad pointer. Model, names and sizes match what read expects, so the pointers
  // are what the reader objects to.
  WREQ4(kUnit, kId.MODEL, kId.VERSION, kId.IDENT, 2, 2, kNames, kSizes, 4, 5, 5, v, r, 5, 5, cp,
        RecordSizes{}, e);
  host::close_unit(kUnit, true);
  Read x = read("p.eq");
  EXPECT_EQ(trimmed(x.e), "E--TYPE: 2");
  EXPECT_NE(x.out.find("inconsistent column pointer (COLPTR) input."), std::string::npos);
  EXPECT_NE(x.out.find("When I = 2"), std::string::npos) << x.out;
}

TEST_F(EqFileTest, EveryTruncationAndByteFlipIsSafe) {
  std::string e = errmes();
  int32_t written = 0;
  write("a.eq", sample(), 4, e, written);
  const std::vector<unsigned char> b = file_bytes(dir.file("a.eq"));
  // Starts with an empty file and ends one byte short of the full one; every such prefix must give
  // an error.
  for (size_t n = 0; n < b.size(); ++n) {
    put_bytes(dir.file("t.eq"), std::vector<unsigned char>(b.begin(), b.begin() + static_cast<long>(n)));
    Read x = read("t.eq");
    EXPECT_TRUE(is_error(x.e)) << "truncated at " << n;
  }
  for (size_t k = 1; k < b.size(); ++k) {
    std::vector<unsigned char> c = b;
    // The exclusive or with 0xFF inverts all eight bits, so the byte is certain to change. The
    // loop starts at 1 and leaves the first byte of the file as it is.
    c[k] ^= 0xFF;
    put_bytes(dir.file("f.eq"), c);
    Read x = read("f.eq");
    // Not every flip has to be noticed, so a read without an error is accepted, provided the
    // result passes the checks below.
    if (is_error(x.e)) continue;
    // Read without an error: what was read is a consistent matrix.
    ASSERT_LE(x.r.NCOL, 15) << k;
    // The limits 15 and 32 are those of the default room. They are asserted fatally because the
    // loops below use the counts as indices: with 15 columns, colptr is read up to its sixteenth
    // and last element.
    ASSERT_LE(x.r.NNZ, 32) << k;
    for (int32_t j = 1; j <= x.r.NCOL; ++j) {
      // Equal neighbours are allowed, as they mean a column without entries.
      EXPECT_LE(x.colptr[static_cast<size_t>(j - 1)], x.colptr[static_cast<size_t>(j)]) << k;
    }
    for (int32_t p = 0; p < x.r.NNZ; ++p) {
      EXPECT_GE(x.row[static_cast<size_t>(p)], 1) << k;
      EXPECT_LE(x.row[static_cast<size_t>(p)], x.r.NROW) << k;
    }
  }
}

}  // namespace
}  // namespace novek
