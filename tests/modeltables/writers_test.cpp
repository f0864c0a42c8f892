// Writers of coefficients and sets on GAMS-form, text and Header Array
// files, and the comment block ahead of a coefficient's values.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/fpmode.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/hatest.h"
#include "modeltables/writers.h"
#include "runctl/text.h"

namespace novek {
namespace {

using hatest::Capture;
using hatest::is_err;

// A small set table: REG (usa, eu, row), COMM (food, mfg), IND with
// unknown elements, EMPTY with no elements.
class Writers : public hatest::HaTest {
 protected:
  // The writers know a set by its number, counted from 1 in the order added here: REG 1, COMM 2,
  // IND 3, EMPTY 4. The tests use these numbers as literals, so a further set belongs after the
  // last one. The element store ends up with 7 names, because IND's two are stored although its
  // state is 'u'.
  void SetUp() override {
    hatest::HaTest::SetUp();
    add_set("REG", "Regions", "REGH", {"usa", "eu", "row"});
    add_set("COMM", "Commodities", "    ", {"food", "mfg"});
    add_set("IND", "Industries", "    ", {"i1", "i2"}, 'u');
    add_set("EMPTY", "No elements", "    ", {});
  }
  // Appends one entry to each per-set vector, so that index k - 1 means set k in all of them.
  // Texts are brought to their field widths, 12 for names, 80 for labels and 4 for headers.
  void add_set(const std::string& name, const std::string& label, const std::string& header,
               const std::vector<std::string>& elements, char state = 'k') {
    STNM.push_back(fixed(name, 12));
    STLB.push_back(fixed(label, 80));
    STELHD.push_back(fixed(header, 4));
    SSZ.push_back(static_cast<int32_t>(elements.size()));
    STELST.push_back(state);
    // The position counts from 1 and must be taken before the names are appended: COMM finds 3
    // names in the store and gets 4. EMPTY gets 8, one past the 7 stored names, together with a
    // size of 0.
    ELAD.push_back(static_cast<int32_t>(STEL.size()) + 1);
    for (const std::string& e : elements) STEL.push_back(fixed(e, 12));
  }
  // The name, position and size vectors are the fixture's own, reached through pointers, but MMNST
  // and MMEL are counted at the time of the call. A table built before a later add_set would carry
  // the old counts, so tests add their sets first.
  SetTables tables() {
    SetTables t;
    t.MMNST = static_cast<int32_t>(STNM.size());
    t.STNM = &STNM;
    t.STELST = STELST;
    t.ELAD = &ELAD;
    t.MMEL = static_cast<int32_t>(STEL.size());
    t.STEL = &STEL;
    t.SSZ = &SSZ;
    return t;
  }
  int32_t numst() const { return static_cast<int32_t>(STNM.size()); }
  std::string text(const std::string& name) const { return testing::file_text(file(name)); }

  std::vector<std::string> STNM, STLB, STELHD, STEL;
  std::vector<int32_t> SSZ, ELAD;
  std::string STELST;
};

// Arguments are set numbers, with 0 for an unused dimension. Extents have 1 there instead, so that
// their product stays the number of values: kD32 gives 3 x 2 = 6, the length of the value vectors
// passed with it.
const Dim7 kNone{0, 0, 0, 0, 0, 0, 0};
const Dim7 kRegComm{1, 2, 0, 0, 0, 0, 0};
const Dim7 kD32{3, 2, 1, 1, 1, 1, 1};

// ---------------------------------------------------------------- GAMS form

TEST_F(Writers, GamsParameterListsNonzeroValuesInStorageOrder) {
  int32_t u = open_text("g.gms", true);
  // SALES(REG,COMM), first index fastest: usa.food, eu.food, row.food, usa.mfg, ...
  std::vector<float> v = {1.5f, 0.0f, -2.0f, 0.0f, 3.25f, 7.0f};
  std::string e;
  SetTables t = tables();
  {
    Capture cap;
    // Positions 2 and 4 hold zero, so eu.food and usa.mfg get no line and four of the six values
    // are listed. The argument after the tables is 1 in this call; the other KMWRIG calls here
    // pass 0 and look for no size message.
    KMWRIG(u, 'r', 2, kD32, v, {}, "SALESBYREGIO", {1, 2, 0, 0, 0, 0, 0}, t, 1, 1, " ", e);
    ASSERT_EQ(e, "");
    EXPECT_NE(cap.text().find("(Written real array, size 3x2.)"), std::string::npos) << cap.text();
  }
  close(u);
  // The name is cut to 10 characters, the set names are whole.
  EXPECT_EQ(text("g.gms"),
            " \n"
            "PARAMETER SALESBYREG( REG, COMM)   /\n"
            " \n"
            "\"usa\".\"food\"    0.150000000000E+01\n"
            "\"row\".\"food\"   -0.200000000000E+01\n"
            "\"eu\".\"mfg\"    0.325000000000E+01\n"
            "\"row\".\"mfg\"    0.700000000000E+01\n"
            " \n"
            "/;\n");
}

// With withdom 1 the set names follow the coefficient name in parentheses, with 0 they are left
// out. The scalar shows none even with 1, and its name is cut to 10 characters too: TOTALVALUE12
// becomes TOTALVALUE. Trailing blanks of a label are dropped, which leaves one blank before the
// slash, while a blank label leaves three.
TEST_F(Writers, GamsDeclarationLines) {
  struct Case {
    int32_t ndim;
    int32_t withdom;
    std::string name, label, want;
  };
  const std::vector<Case> cases = {
      {2, 1, "SALES", " ", "PARAMETER SALES( REG, COMM)   /"},
      {2, 1, "SALES", "Sales value  ", "PARAMETER SALES( REG, COMM) Sales value /"},
      {1, 1, "PRICE", " ", "PARAMETER PRICE( COMM)   /"},
      {2, 0, "SALES", " ", "PARAMETER SALES   /"},
      {0, 1, "TOTALVALUE12", " ", "SCALAR TOTALVALUE   /"},
  };
  std::vector<float> v(6, 1.0f);
  int k = 0;
  for (const Case& c : cases) {
    const std::string name = "d" + std::to_string(k++) + ".gms";
    int32_t u = open_text(name, true);
    std::string e;
    // The one-argument case runs over COMM, which has 2 elements, yet it is passed the extents 3 x
    // 2. An extent may exceed its set as long as the product stays within the values given, 6
    // here. The scalar is passed arguments 1 and 2, which must not show in its declaration.
    const Dim7 args = c.ndim == 1 ? Dim7{2, 0, 0, 0, 0, 0, 0} : Dim7{1, 2, 0, 0, 0, 0, 0};
    KMWRIG(u, 'r', c.ndim, kD32, v, {}, c.name, args, tables(), 0, c.withdom, c.label, e);
    close(u);
    ASSERT_EQ(e, "") << c.want;
    std::istringstream in(text(name));
    std::string blank, decl;
    std::getline(in, blank);
    // The block opens with a blank line, so the declaration is the second line read.
    std::getline(in, decl);
    EXPECT_EQ(decl, c.want);
  }
}

// The value lines of blocks where zeros, integers and scalars matter.
TEST_F(Writers, GamsValueLinesOfZeroIntegerAndScalarCoefficients) {
  struct Case {
    const char* what;
    char type;
    int32_t ndim;
    Dim7 args;
    std::vector<float> real;
    std::vector<int32_t> ints;
    std::vector<std::string> want;
  };
  // Zeros are left out, but a block still gets at least one value line. {0, -3} lists mfg alone,
  // and {7, 0} lists food alone: the last element is written as zero only when no value came
  // before it. Scalars have no quoted names and print even when zero. Integers appear in the same
  // exponent form as reals, so 7 becomes 0.7E+01 with 12 digits.
  const std::vector<Case> cases = {
      // Zero everywhere: the last element (every index at its extent) only.
      {"all zero", 'r', 2, {1, 2, 0, 0, 0, 0, 0}, std::vector<float>(6, 0.0f), {},
       {"\"row\".\"mfg\"    0.000000000000E+00"}},
      {"scalar zero", 'r', 0, kNone, {0.0f}, {}, {"   0.000000000000E+00"}},
      {"scalar integer", 'i', 0, kNone, {}, {7}, {"   0.700000000000E+01"}},
      {"integer", 'i', 1, {2, 0, 0, 0, 0, 0, 0}, {}, {0, -3}, {"\"mfg\"   -0.300000000000E+01"}},
      {"integer zero then value", 'i', 1, {2, 0, 0, 0, 0, 0, 0}, {}, {7, 0},
       {"\"food\"    0.700000000000E+01"}},
  };
  int k = 0;
  for (const Case& c : cases) {
    const std::string name = "v" + std::to_string(k++) + ".gms";
    int32_t u = open_text(name, true);
    std::string e;
    const Dim7 d = c.ndim == 2 ? kD32 : c.ndim == 1 ? Dim7{2, 1, 1, 1, 1, 1, 1} : Dim7{1, 1, 1, 1, 1, 1, 1};
    KMWRIG(u, c.type, c.ndim, d, c.real, c.ints, "X", c.args, tables(), 0, 1, " ", e);
    close(u);
    ASSERT_EQ(e, "") << c.what;
    // Lines: blank, declaration, blank, the values, blank, "/;".
    std::vector<std::string> lines;
    std::istringstream in(text(name));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Guards the iterator arithmetic below: with fewer than 3 + 2 lines the start of the range
    // would lie beyond its end, and building the vector from it would be undefined.
    ASSERT_GE(lines.size(), 5u) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end() - 2), c.want) << c.what;
    EXPECT_EQ(lines.back(), "/;") << c.what;
  }
}

// The 20-character exponent field of exactly known single-precision values.
TEST_F(Writers, GamsValueFieldHasTwelveDigitsAndASignedExponent) {
  // The input is given as a bit pattern and copied into the float byte by byte, so no decimal
  // literal has to be rounded first and the digits seen come from the writer's conversion alone.
  struct Case {
    uint32_t bits;
    std::string field;
  };
  // A field is a right-aligned sign, "0.", 12 digits and a four-character exponent, 20 characters
  // in all. The fraction lies between 0.1 and 1 for nonzero values, so 1024 is written as 0.1024
  // times ten to the fourth.
  const std::vector<Case> cases = {
      {0x3F000000u, "  0.500000000000E+00"},  // 0.5
      {0x44800000u, "  0.102400000000E+04"},  // 1024
      {0xBB000000u, " -0.195312500000E-02"},  // -2^-9
      {0x3DCCCCCDu, "  0.100000001490E+00"},  // the single-precision value nearest 0.1
      {0x71800000u, "  0.126765060023E+31"},  // 2^100, rounded to 12 digits
      {0x7F7FFFFFu, "  0.340282346639E+39"},  // largest finite value
      {0x00000001u, "  0.140129846432E-44"},  // smallest denormal (with gradual underflow)
      {0x00000001u, "  0.000000000000E+00"},  // the same: zero in the program's arithmetic
  };
  int k = 0;
  for (const Case& c : cases) {
    std::optional<novek::testing::GradualUnderflow> gradual;
    // Of the 8 cases only the one with k = 6, the seventh, runs with gradual underflow. The object
    // is declared in the loop body, so it lasts through the write and is gone before the eighth
    // case, where the same bits must print as zero. The two denormal cases have to stay last in
    // the table, since the test counts from its end.
    if (k + 2 == static_cast<int>(cases.size())) gradual.emplace();
    float f = 0.0f;
    std::memcpy(&f, &c.bits, sizeof f);
    const std::string name = "f" + std::to_string(k++) + ".gms";
    int32_t u = open_text(name, true);
    std::string e;
    std::vector<float> v = {f};
    KMWRIG(u, 'r', 0, {1, 1, 1, 1, 1, 1, 1}, v, {}, "X", kNone, tables(), 0, 1, " ", e);
    close(u);
    ASSERT_EQ(e, "");
    std::vector<std::string> lines;
    std::istringstream in(text(name));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 6u);
    // One more blank stands ahead of the 20-character field, so a scalar's value line has 21
    // characters.
    EXPECT_EQ(lines[3], " " + c.field) << c.bits;
  }
}

TEST_F(Writers, GamsCoefficientErrorsWriteNothing) {
  struct Case {
    char type;
    Dim7 args;
    Dim7 d;
    std::string want;
  };
  // Argument 0 in a used dimension and argument 9 with 4 sets both fail the set number test, while
  // 3 is IND, whose elements are not known. Extent 2 is too small for REG's 3 elements. Extents 3
  // x 3 hold both sets but need 9 values where 6 are given. In the last case the first two extents
  // fit, but the product is far beyond 64 bits, so a check that let it wrap around could accept
  // it.
  const std::vector<Case> cases = {
      {'x', {1, 2, 0, 0, 0, 0, 0}, kD32, "E-Unexpected DATTP"},
      {'r', {0, 2, 0, 0, 0, 0, 0}, kD32, "E-SETNO problem"},
      {'r', {1, 9, 0, 0, 0, 0, 0}, kD32, "E-SETNO problem"},
      {'r', {1, 3, 0, 0, 0, 0, 0}, kD32, "E-The elements of one of the sets have not been specified"},
      // Declared extents smaller than the sets: never read outside the array.
      {'r', {1, 2, 0, 0, 0, 0, 0}, {2, 2, 1, 1, 1, 1, 1}, "E-Array extents do not hold the sets"},
      {'r', {1, 2, 0, 0, 0, 0, 0}, {3, 3, 1, 1, 1, 1, 1}, "E-Array extents do not hold the sets"},
      // Declared extents whose product does not fit 64 bits.
      {'r', {1, 2, 0, 0, 0, 0, 0}, {3, 2, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
       "E-Array extents do not hold the sets"},
  };
  std::vector<float> v(6, 1.0f);
  int k = 0;
  for (const Case& c : cases) {
    const std::string name = "e" + std::to_string(k++) + ".gms";
    int32_t u = open_text(name, true);
    std::string e;
    {
      Capture cap;
      KMWRIG(u, c.type, 2, c.d, v, {}, "SALES", c.args, tables(), 0, 1, " ", e);
      EXPECT_NE(cap.text().find("fatal error"), std::string::npos) << c.want;
      EXPECT_NE(cap.text().find("KMWRIG"), std::string::npos) << c.want;
    }
    close(u);
    EXPECT_EQ(e, c.want);
    // Each refusal has to come before the blank line that opens a block, or the file would not be
    // empty.
    EXPECT_EQ(text(name), "") << c.want;
  }
}

TEST_F(Writers, GamsSetBlocks) {
  struct Case {
    int32_t set;
    std::string want;
  };
  const std::vector<Case> cases = {
      {1, " \nSET REG /\n \nusa\neu\nrow\n \n/;\n"},
      // No elements: the declaration and the closing line only.
      {4, " \nSET EMPTY /\n \n \n/;\n"},
  };
  for (const Case& c : cases) {
    // Both ways in must give the same text: KMWSEG called directly, and KMWSE passing form 'g' on.
    // The header and long name handed to KMWSE leave no trace in this form.
    for (int via = 0; via < 2; ++via) {
      const std::string name = "s" + std::to_string(c.set) + std::to_string(via) + ".gms";
      int32_t u = open_text(name, true);
      std::string e;
      if (via == 0)
        KMWSEG(u, c.set, tables(), e);
      else
        KMWSE('g', u, c.set, tables(), "    ", std::string(70, ' '), e);
      close(u);
      ASSERT_EQ(e, "");
      EXPECT_EQ(text(name), c.want) << c.set << via;
    }
  }
}

// ---------------------------------------------------------------- sets

TEST_F(Writers, SetOnTextFileAndTerminal) {
  int32_t u = open_text("s.txt", true);
  std::string e;
  KMWSE('t', u, 1, tables(), "REGH", std::string(70, ' '), e);
  close(u);
  ASSERT_EQ(e, "");
  EXPECT_EQ(text("s.txt"), " 3 strings length 12 ;\nusa\neu\nrow\n");
  Capture cap;
  // Unit 0 is the terminal. The lines are those of the text file with one more blank in front: " 3
  // strings" there, "  2 strings" here, and the names move in by one column.
  KMWSE('t', 0, 2, tables(), "    ", std::string(70, ' '), e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(cap.text(), "  2 strings length 12 ;\n food\n mfg\n");
}

TEST_F(Writers, SetOnHeaderArrayFileReadsBack) {
  // Set 4 has no elements. Its array must still be written under the header and read back as 0
  // strings without an error.
  for (int32_t set : {1, 4}) {
    const std::string name = "s" + std::to_string(set) + ".har";
    int32_t u = open_binary(name, true);
    std::string e;
    {
      Capture cap;
      KMWSE('h', u, set, tables(), "SETS", "Set of it", e);
      ASSERT_EQ(e, "");
    }
    close(u);
    u = open_binary(name, false);
    const int32_t n = SSZ[static_cast<size_t>(set - 1)];
    // Room for 4 names, one more than REG has; only the first n are compared below.
    std::vector<std::string> got(4, std::string(12, ' '));
    std::string ln(70, ' ');
    {
      Capture cap;
      GETCVC(u, "SETS", got, 4, 1, n, 12, ln, e);
    }
    close(u);
    ASSERT_EQ(e, "") << set;
    EXPECT_EQ(ln, fixed("Set of it", 70));
    // ELAD counts from 1 and the vector from 0, hence the - 1. For REG, k = 2 gives STEL[1 - 1 +
    // 2], the name row.
    for (int32_t k = 0; k < n; ++k) EXPECT_EQ(got[static_cast<size_t>(k)], STEL[static_cast<size_t>(ELAD[set - 1] - 1 + k)]);
  }
}

// The bytes of a small file, computed by hand from the file layout: the
// marker, then three length-framed records (prefix value L*4 + n - 1 low
// byte first, trailer value (L + n)*4 + m - 1 high byte first; a record
// whose length is not known when it starts has a reserved prefix of 4).
TEST_F(Writers, SetOnHeaderArrayFileHasTheExpectedBytes) {
  int32_t u = open_binary("comm.har", true);
  std::string e;
  {
    Capture cap;
    KMWSE('h', u, 2, tables(), "COMM", "Set COMM Commodities", e);
  }
  close(u);
  ASSERT_EQ(e, "");
  std::vector<unsigned char> want = {0xFD};
  auto add_text = [](std::vector<unsigned char>& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); };
  // Shifting gives the low byte first whatever the byte order of the machine: 12 becomes 0C 00 00
  // 00.
  auto add_int = [](std::vector<unsigned char>& b, uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(v >> (8 * k)));
  };
  // Header record: 4 bytes, prefix 0x10, trailer (4 + 1)*4 = 0x14.
  want.push_back(0x10);
  add_text(want, "COMM");
  want.push_back(0x14);
  // Second record: 92 bytes, prefix 92*4 + 1 = 0x171, trailer (92 + 2)*4 + 1 = 0x179.
  want.insert(want.end(), {0x71, 0x01});
  // The 92 bytes are 10 for this text, 70 for the long name and 12 for three integers. The length
  // value takes two bytes, and their number less 1 sits in its two lowest bits. Prefix 0x171 is
  // stored as 71 01 and trailer 0x179 as 01 79, so the byte with those bits is met first from
  // either end of the record.
  add_text(want, "    1CFULL");
  add_text(want, fixed("Set COMM Commodities", 70));
  add_int(want, 2);
  add_int(want, 2);
  add_int(want, 12);
  want.insert(want.end(), {0x01, 0x79});
  // One data record: key, records remaining 1, total 2, count 2, the names: 40 bytes.
  std::vector<unsigned char> data;
  add_text(data, "    ");
  add_int(data, 1);
  add_int(data, 2);
  add_int(data, 2);
  add_text(data, "food        mfg         ");
  // The key takes 4 bytes, the three integers 12 and the two names of 12 characters 24.
  ASSERT_EQ(data.size(), 40u);
  // Written with a reserved 4-byte prefix: 40*4 + 3 = 0xA3; trailer (40 + 4)*4 = 0xB0.
  want.insert(want.end(), {0xA3, 0x00, 0x00, 0x00});
  want.insert(want.end(), data.begin(), data.end());
  // The trailer counts the prefix with its 4 reserved bytes, although 0xA3 would fit in one. The
  // trailer itself needs a single byte, so its lowest two bits are 0.
  want.push_back(0xB0);
  EXPECT_EQ(bytes("comm.har"), want);
}

TEST_F(Writers, SetWriterErrors) {
  struct Case {
    char form;
    int32_t set;
    std::string want;
  };
  // IND is refused in each of the three forms. Set numbers 0 and 5 lie just outside the range 1 to
  // 4. The 'h' case runs on a text file as well, which does not matter because the refusal comes
  // before the unit is written.
  const std::vector<Case> cases = {
      {'h', 3, "E-Unexpected STELST u"}, {'t', 3, "E-Unexpected STELST u"}, {'g', 3, "E-Unexpected STELST u"},
      {'x', 1, "E-Unexpected FLFORM"},   {'t', 0, "E-SETNO problem"},       {'t', 5, "E-SETNO problem"},
  };
  for (const Case& c : cases) {
    int32_t u = open_text("x.txt", true);
    std::string e;
    {
      Capture cap;
      KMWSE(c.form, u, c.set, tables(), "SETS", std::string(70, ' '), e);
      EXPECT_NE(cap.text().find("fatal error"), std::string::npos) << c.want;
    }
    close(u);
    EXPECT_EQ(e, c.want);
    EXPECT_EQ(text("x.txt"), "");
    // The cases share one file name, so the file is removed to let each case start without it.
    std::filesystem::remove(file("x.txt"));
  }
  std::string e;
  Capture cap;
  // KMWSEG tests the state of the set too, so a caller that does not come through KMWSE gets the
  // same refusal.
  KMWSEG(0, 3, tables(), e);
  EXPECT_EQ(e, "E-Unexpected STELST u");
}

// All sets with known elements: each under its element header unless that
// is blank or equal, apart from case, to another set's; then under its
// number (raised by NUMST on a clash) as four digits.
TEST_F(Writers, AllSetsWithTheirHeaders) {
  add_set("REG2", "Regions again", "regh", {"a", "b"});  // 5: clashes with REG
  add_set("SUB", "Sub", "0002", {"s"});                  // 6: owns the header COMM would get
  // These five sets with unknown elements take numbers 7 to 11, which makes LAST number 12 and
  // NUMST 12 as well. None of them has a place among the expected headers.
  for (int k = 7; k <= 11; ++k) add_set("F" + std::to_string(k), " ", "    ", {"x"}, 'u');
  add_set("LAST", "Twelfth", "    ", {"z1", "z2"});       // 12
  struct Case {
    int32_t lastst;
    std::string message;
    std::vector<std::string> headers;
    std::vector<int32_t> sets;
  };
  // With LASTST 0 all 12 sets take part. REG and REG2 clash, as REGH equals regh apart from case,
  // and become 1 + 12 = 0013 and 5 + 12 = 0017. COMM has no header and would be 0002, but SUB owns
  // that, so it becomes 2 + 12 = 0014. EMPTY and LAST keep their plain numbers 0004 and 0012. With
  // LASTST 2 neither REG2 nor SUB is looked at, so REG keeps REGH and COMM gets 0002.
  const std::vector<Case> cases = {
      {0, "  \n  (Writing all sets with known elements.)\n",
       {"0013", "0014", "0004", "0017", "0002", "0012"}, {1, 2, 4, 5, 6, 12}},
      // Only the sets up to LASTST take part in the clash test.
      {2, "  \n (Writing all sets with known elements up to set 'COMM'.)\n", {"REGH", "0002"}, {1, 2}},
  };
  for (const Case& c : cases) {
    const std::string name = "all" + std::to_string(c.lastst) + ".har";
    int32_t u = open_binary(name, true);
    std::string e;
    std::string out;
    {
      Capture cap;
      KMWASE('h', u, c.lastst, numst(), tables(), STLB, STELHD, e);
      out = cap.text();
    }
    close(u);
    ASSERT_EQ(e, "") << out;
    EXPECT_EQ(out.substr(0, c.message.size()), c.message);
    // The closing quote matters: without it the search for REG would also be met by REG2.
    EXPECT_NE(out.find(" (Set 'REG')"), std::string::npos) << out;
    EXPECT_EQ(out.find(" (Set 'REG2')") != std::string::npos, c.lastst == 0) << out;
    EXPECT_EQ(out.find(" (Set 'IND')"), std::string::npos) << out;  // elements not known
    u = open_binary(name, false);
    std::vector<std::string> heads;
    int32_t count = 0;
    LSTHD2(u, 0, 50, "LIST", heads, count, e);
    ASSERT_EQ(e, "");
    heads.resize(static_cast<size_t>(count));
    EXPECT_EQ(heads, c.headers);
    for (size_t k = 0; k < c.sets.size(); ++k) {
      const int32_t s = c.sets[k];
      const int32_t n = SSZ[static_cast<size_t>(s - 1)];
      std::vector<std::string> got(4, std::string(12, ' '));
      std::string ln(70, ' ');
      Capture cap;
      GETCVC(u, c.headers[k], got, 4, 1, n, 12, ln, e);
      ASSERT_EQ(e, "") << c.headers[k];
      // The long name is "Set ", the name in its full 12 columns, a blank and the label, brought
      // to 70 characters. The labels therefore start in the same column for every set.
      EXPECT_EQ(ln, fixed("Set " + STNM[static_cast<size_t>(s - 1)] + " " + STLB[static_cast<size_t>(s - 1)], 70));
      for (int32_t j = 0; j < n; ++j) EXPECT_EQ(got[static_cast<size_t>(j)], STEL[static_cast<size_t>(ELAD[s - 1] - 1 + j)]);
    }
    close(u);
  }
}

// Form 't' works for a single set through KMWSE, but KMWASE refuses it before a line is written.
TEST_F(Writers, AllSetsOnlyToHeaderArrayFiles) {
  int32_t u = open_text("all.txt", true);
  std::string e;
  {
    Capture cap;
    KMWASE('t', u, 0, numst(), tables(), STLB, STELHD, e);
  }
  close(u);
  EXPECT_EQ(e, "E-Unexpected FLFORM");
  EXPECT_EQ(text("all.txt"), "");
}

// A numbered header that would need five digits is refused, so no header
// longer than four characters reaches the file.
TEST_F(Writers, AllSetsRefuseAHeaderBeyondFourDigits) {
  STELHD[0] = "ABCD";
  STELHD[1] = "abcd";  // clashes with REG: REG goes to 1 + NUMST = 5001
  // IND has unknown elements and is not written itself, yet its header takes part in the clash
  // test. Without it REG would stop at 5001, which still fits four digits, and the refusal tested
  // here would not arise.
  STELHD[2] = "5001";  // which clashes again: 10001
  while (numst() < 5000) add_set("S" + std::to_string(numst() + 1), " ", "    ", {}, 'u');
  int32_t u = open_binary("big.har", true);
  std::string e;
  std::string out;
  {
    Capture cap;
    KMWASE('h', u, 0, numst(), tables(), STLB, STELHD, e);
    out = cap.text();
  }
  close(u);
  EXPECT_EQ(e, "E-Internal write error");
  EXPECT_NE(out.find("KMWASE"), std::string::npos) << out;
  EXPECT_EQ(bytes("big.har"), std::vector<unsigned char>{0xFD});  // nothing written
}

// A set whose elements lie outside the element store is refused before
// anything is written, in every form.
TEST_F(Writers, SetElementsOutsideTheStoreAreRefused) {
  // The store holds 7 names, so COMM now covers positions 7 and 8. Its start is still inside, and
  // only a test of start + size - 1 against MMEL finds the fault.
  ELAD[1] = static_cast<int32_t>(STEL.size());  // COMM's second name beyond the store
  for (char form : {'h', 't', 'g'}) {
    int32_t u = form == 'h' ? open_binary("o.har", true) : open_text("o.txt", true);
    std::string e;
    {
      Capture cap;
      KMWSE(form, u, 2, tables(), "COMM", std::string(70, ' '), e);
    }
    close(u);
    EXPECT_EQ(e, "E-Elements of the set outside the element store") << form;
    if (form == 'h')
      EXPECT_EQ(bytes("o.har"), std::vector<unsigned char>{0xFD});
    else
      EXPECT_EQ(text("o.txt"), "") << form;
    // One of the two files exists in each pass. Removing a file that is not there is no error, so
    // both calls can stand without a test of the form.
    std::filesystem::remove(file("o.har"));
    std::filesystem::remove(file("o.txt"));
  }
  std::vector<float> v(6, 1.0f);
  int32_t u = open_text("o.gms", true);
  std::string e;
  {
    Capture cap;
    // KMWRIG takes its element names from the same store. REG, the first argument, is in order, so
    // COMM must be tested too before the first line goes out.
    KMWRIG(u, 'r', 2, kD32, v, {}, "SALES", {1, 2, 0, 0, 0, 0, 0}, tables(), 0, 1, " ", e);
  }
  close(u);
  EXPECT_EQ(e, "E-Elements of the set outside the element store");
  EXPECT_EQ(text("o.gms"), "");
}

// ---------------------------------------------------------------- comment block

TEST_F(Writers, ValuesCommentBlock) {
  add_set("LONGSETNAME1", " ", "    ", {"e1"});  // 5
  struct Case {
    const char* what;
    std::string name;
    int32_t ndim;
    Dim7 exts, shown, fixed;
    std::string want;
  };
  // The product would be ten to the 35th, beyond 64 bits. The block shows the extents one by one,
  // so this size must pass without an error.
  const Dim7 big{100000, 100000, 100000, 100000, 100000, 100000, 100000};
  const std::string long_title = " ! Values of COEFFICIENT1(LONGSETNAME1,LONGSETNAME1,LONGSETNAME1,LONGSETNAME1,LO";
  // The underline spans the text from behind the "!" to the end of the label and leaves out the
  // size remark: " Values of SALES(REG,COMM)" has 26 characters, hence 26 dashes. A fixed
  // dimension shows its element in quotes instead of the set name, so element 3 of REG gives
  // "row". In both seven-dimensional cases the size moves to a line of its own below the
  // underline.
  const std::vector<Case> cases = {
      {"whole", "SALES", 2, {3, 2, 1, 1, 1, 1, 1}, kRegComm, kNone,
       " \n !\n ! Values of SALES(REG,COMM) - an array of size 3x2\n !--------------------------\n !\n"},
      {"fixed element", "SALES", 2, {1, 2, 1, 1, 1, 1, 1}, kRegComm, {3, 0, 0, 0, 0, 0, 0},
       " \n !\n ! Values of SALES(\"row\",COMM) - an array of size 1x2\n !----------------------------\n !\n"},
      {"scalar", "TOTAL", 0, {1, 1, 1, 1, 1, 1, 1}, kNone, kNone,
       " \n !\n ! Values of TOTAL  (a single number)\n !----------------\n !\n"},
      {"seven dimensions, large", "X", 7, big, {1, 1, 1, 1, 1, 1, 1}, kNone,
       " \n !\n ! Values of X(REG,REG,REG,REG,REG,REG,REG)\n !-----------------------------------------\n !\n"
       " ! This array is of size 100000x100000x100000x100000x100000x100000x100000\n !\n"},
      // A label longer than the line is cut at 80 characters.
      {"long label", "COEFFICIENT1", 7, {1, 1, 1, 1, 1, 1, 1}, {5, 5, 5, 5, 5, 5, 5}, kNone,
       " \n !\n" + long_title + "\n !" + std::string(78, '-') + "\n !\n ! This array is of size 1x1x1x1x1x1x1\n !\n"},
  };
  int k = 0;
  for (const Case& c : cases) {
    const std::string name = "c" + std::to_string(k++) + ".txt";
    int32_t u = open_text(name, true);
    std::string e;
    KMHWCT(u, c.name, c.ndim, c.exts, c.shown, c.fixed, tables(), e);
    close(u);
    ASSERT_EQ(e, "") << c.what;
    EXPECT_EQ(text(name), c.want) << c.what;
  }
  // Checks the expected text itself: a title of 80 characters goes with the 78 dashes behind " !".
  ASSERT_EQ(long_title.size(), 80u);
}

TEST_F(Writers, ValuesCommentBlockOnTheTerminal) {
  std::string e;
  Capture cap;
  // Every line gains one leading blank over the same block on a file, the underline included.
  KMHWCT(0, "SALES", 2, {3, 2, 1, 1, 1, 1, 1}, kRegComm, kNone, tables(), e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(cap.text(), "  \n  !\n  ! Values of SALES(REG,COMM) - an array of size 3x2\n  !--------------------------\n  !\n");
}

}  // namespace
}  // namespace novek
