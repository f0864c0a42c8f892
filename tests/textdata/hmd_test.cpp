// The "how much data" statement: reading, refusing and writing.
#include <gtest/gtest.h>

#include "tdtest.h"
#include "textdata/textdata.h"

namespace novek {
namespace {

using tdtest::TmpDir;
using tdtest::UnitFile;

struct Read {
  HmdRead r;
  std::string err;
  std::string out;
};

// The search resumes one character after the last match began, so overlapping matches count too:
// "aa" is found twice in "aaa".
size_t count(const std::string& s, const std::string& part) {
  size_t n = 0;
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

// Puts text in a file of its own and reads one statement from it on unit 11. The unit is declared
// after the directory, so it is destroyed before the directory that holds its file.
Read read_statement(const std::string& text, char dtype, int32_t recovery = 1) {
  TmpDir d;
  tdtest::spit(d.file("a.txt"), text);
  UnitFile u(11, d.file("a.txt"), "r");
  // Must come before the read: with 1 a refused statement is reported in the output and err stays
  // empty, with 0 the same refusal comes back in err.
  WQSREC(recovery);
  Read res;
  ::testing::internal::CaptureStdout();
  TXHMDF(11, dtype, res.r, res.err);
  res.out = ::testing::internal::GetCapturedStdout();
  return res;
}

// Sizes may be separated by blanks or commas, keywords may be in either case, and a statement may
// run over several lines with comments between them, up to its semicolon.
TEST(HowMuchData, GoodStatements) {
  struct Case {
    const char* text;
    char dtype;
    std::vector<int32_t> sizes;
    const char* order;
  };
  // "12 ;" names neither type nor order and must be taken as real data in row order. For strings
  // the length counts as a size: "3 strings length 12 ;" gives the sizes 3 and 12.
  const Case cases[] = {
      {"4 3 real row_order ;\n", 'r', {4, 3}, "row"},
      {"4, 3, REAL, Row_Order ;", 'r', {4, 3}, "row"},
      {"4,3,real spreadsheet;\n", 'r', {4, 3}, "sso"},
      {"12 ;\n", 'r', {12}, "row"},
      {"! comment only\n\n  5 ! five\n\n  2 col_order\n integer ; rest is ignored\n", 'i',
       {5, 2}, "col"},
      {"3 strings length 12 ;\n", 'c', {3, 12}, "row"},
      {"0 2 real ;\n", 'r', {0, 2}, "row"},
      {"1 2 3 4 5 6 7 real col_order;", 'r', {1, 2, 3, 4, 5, 6, 7}, "col"},
  };
  for (const Case& c : cases) {
    Read res = read_statement(c.text, c.dtype);
    EXPECT_EQ(res.err, "") << c.text;
    EXPECT_EQ(res.r.DONE, 1) << c.text << res.out;
    EXPECT_EQ(res.r.nothing, 0);
    ASSERT_EQ(res.r.nsizes, static_cast<int32_t>(c.sizes.size())) << c.text;
    for (size_t k = 0; k < c.sizes.size(); ++k) EXPECT_EQ(res.r.sizes[k], c.sizes[k]);
    // The sizes not given must be 1, not 0: "12 ;" gives 12 followed by six ones.
    for (size_t k = c.sizes.size(); k < 7; ++k) EXPECT_EQ(res.r.sizes[k], 1);
    EXPECT_EQ(res.r.order, c.order) << c.text;
    EXPECT_EQ(res.out.find("Line:"), std::string::npos) << c.text;
  }
}

// Text in quotes is taken whole, so the semicolon in "AB;C" does not end the statement. The header
// is at its limit of 4 characters.
TEST(HowMuchData, HeaderLongNameAndCoefficient) {
  std::string ln(70, 'x');
  Read res = read_statement("2 real header \"AB;C\" longname \"" + ln +
                                "\"\n coefficient XYZABCDEFGHIJKL(COM, \"food\") ;",
                            'r');
  EXPECT_EQ(res.r.DONE, 1) << res.out;
  EXPECT_EQ(res.r.hflag, 1);
  EXPECT_EQ(res.r.header, "AB;C");
  EXPECT_EQ(res.r.lflag, 1);
  EXPECT_EQ(res.r.lname, ln);
  EXPECT_EQ(res.r.cflag, 1);
  // The coefficient name is cut to 12 characters without a refusal: the 15 of XYZABCDEFGHIJKL lose
  // JKL. A header that is too long is refused instead, as the bad statements show.
  EXPECT_EQ(res.r.cname, "XYZABCDEFGHI");
  EXPECT_NE(res.out.find(" Coefficient = XYZABCDEFGHI (COM, \"food\")."), std::string::npos)
      << res.out;
}

// Refusals come in two kinds. A statement that breaks the syntax gets a reason and the help text;
// one of the wrong type, cut short by the end of the file or with bad brackets gets a message
// alone. Each case sets either reason or message.
TEST(HowMuchData, BadStatements) {
  struct Case {
    const char* text;
    char dtype;
    const char* reason;  // with the help text; null: no help text
    const char* message;
  };
  // "12 ;" is refused for integer data because a statement without a type means real. A quoted
  // name must close on its own line, so the quote after the line break in the "AB" case comes too
  // late.
  const Case cases[] = {
      {"4 3 real row ;\n", 'r', "encoutered unexpected word 'row'", nullptr},
      {"1 2 3 4 5 6 7 8 ;\n", 'r', "found more than 7 sizes", nullptr},
      {"3 4 5 integer ;\n", 'i', "more than 2 sizes were specified for integer data",
       nullptr},
      {"3 real 4 ;\n", 'r', "found an integer after one of order, type etc was specified",
       nullptr},
      {"3 real header \"\" ;\n", 'r', "did not expect two adjacent \"", nullptr},
      {"3 real header \"ABCDE\" ;\n", 'r', "found header name with more than 4 characters",
       nullptr},
      {"3 real header \"AB\n\" ;\n", 'r', "was expecting closing \"", nullptr},
      {"3 real header AB ;\n", 'r', "was expecting \"", nullptr},
      {"3 real real ;\n", 'r', "type was specified twice", nullptr},
      {"3 row_order col_order ;\n", 'r', "order found specified twice", nullptr},
      {"real ;\n", 'r', "no sizes were specified", nullptr},
      {"3 strings 12 ;\n", 'c', "expecting 'length'", nullptr},
      {"3 strings length x ;\n", 'c', "expecting integer to indicate length of each string",
       nullptr},
      {"3 4 strings length 2 ;\n", 'c',
       "more than one size was given before the word 'strings'", nullptr},
      {"3 real coefficient ;\n", 'r', "no coefficient name was specified", nullptr},
      {"12 ;\n", 'i', nullptr, "Expected integer data but found real data on the file."},
      {"3 strings length 12 ;\n", 'r', nullptr,
       "Expected real data but found character data on the file."},
      {"3 real\n", 'r', nullptr, "End of file reached unexpectedly while reading"},
      // Values with no statement before them: the file ends within what
      // reads as one, and the message says what it lacks.
      {"2 3\n", 'r', nullptr, "\n   one must end with \";\" (as in \"2 real ;\") before the values of its array.\n"},
      {"3 real\n", 'r', nullptr, "ends within a \"how much data\" statement:"},
      {"3 real coefficient C (a, b ;\n", 'r', nullptr, "Expecting closing )"},
      {"3 real coefficient C () ;\n", 'r', nullptr, "Did not expect adjacent brackets ()"},
  };
  for (const Case& c : cases) {
    Read res = read_statement(c.text, c.dtype);
    EXPECT_EQ(res.err, "") << c.text;
    EXPECT_EQ(res.r.DONE, 0) << c.text;
    // A refusal leaves "xxx" as the order, even when a valid order was read before the fault, as
    // in "3 row_order col_order ;".
    EXPECT_EQ(res.r.order, "xxx") << c.text;
    EXPECT_NE(res.out.find("Line:"), std::string::npos) << c.text;
    // The file refused is named, once, and never said to be damaged.
    EXPECT_EQ(count(res.out, "a.txt'"), 1) << c.text << "\n" << res.out;
    EXPECT_EQ(res.out.find("damaged"), std::string::npos) << c.text << "\n" << res.out;
    const bool help = res.out.find("the expected format is") != std::string::npos;
    if (c.reason) {
      EXPECT_TRUE(help) << c.text;
      // The full stop is part of the search, so the reason has to end where the case says it does.
      EXPECT_NE(res.out.find(std::string(c.reason) + "."), std::string::npos)
          << c.text << "\n" << res.out;
    } else {
      EXPECT_FALSE(help) << c.text << "\n" << res.out;
      EXPECT_NE(res.out.find(c.message), std::string::npos) << c.text << "\n" << res.out;
    }
  }
}

// The text is that of the first bad statement, so the recovery mode alone makes the difference
// between an empty err and this one.
TEST(HowMuchData, NonRecoveryModeIsAnError) {
  Read res = read_statement("4 3 real row ;\n", 'r', 0);
  EXPECT_EQ(res.err, "E-Unexpected input in non-recovery mode");
  EXPECT_NE(res.out.find("(ERROR RETURN FROM ROUTINE: TXHMDF)"), std::string::npos);
}

// A file with just comments and blank lines is no syntax error: TXHMDF sets nothing and prints no
// offending line. TXPHMD, which needs a statement, then reports its absence with DONE at 0 and err
// still empty.
TEST(HowMuchData, NothingOnTheFile) {
  Read res = read_statement("! only a comment\n\n   \n", 'r');
  EXPECT_EQ(res.r.nothing, 1);
  EXPECT_EQ(res.out.find("Line:"), std::string::npos);

  TmpDir d;
  tdtest::spit(d.file("e.txt"), "! nothing here\n");
  UnitFile u(12, d.file("e.txt"), "r");
  HmdStep h;
  h.ACTTP = 'r';
  h.IUNIT = 12;
  h.declared = {3, 1, 1, 1, 1, 1, 1};
  std::string err;
  ::testing::internal::CaptureStdout();
  TXPHMD(h, err);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(h.DONE, 0);
  EXPECT_EQ(err, "");
  EXPECT_NE(out.find("There is no \"how much data\" information on the file."),
            std::string::npos);
}

// "3 real ;" takes 8 columns, so 492 blanks put the x in column 501. The line is refused although
// the x comes after the semicolon, where other text is ignored.
TEST(HowMuchData, LineLongerThan500Columns) {
  std::string longline = "3 real ;" + std::string(492, ' ') + "x\n";  // column 501
  Read res = read_statement(longline, 'r');
  EXPECT_EQ(res.r.DONE, 0);
  EXPECT_NE(res.out.find("has more than 500 characters"), std::string::npos) << res.out;
  EXPECT_EQ(res.out.find("the expected format is"), std::string::npos);

  // One blank fewer puts the "!" in column 500. Only comment text lies beyond the limit, and the
  // line is accepted.
  std::string commented = "3 real ;" + std::string(491, ' ') + "!x\n";
  Read ok = read_statement(commented, 'r');
  EXPECT_EQ(ok.r.DONE, 1) << ok.out;
}

// Dimensions of size 1 do not count in the comparison: a declared 4x1x3 accepts the 4x3 on the
// file, with exact at 0 to tell that the shapes differ.
TEST(HowMuchData, SizesCompared) {
  TmpDir d;
  tdtest::spit(d.file("s.txt"), "4 3 real ;\n4 2 real ;\n");
  UnitFile u(13, d.file("s.txt"), "r");
  HmdStep h;
  h.ACTTP = 'r';
  h.IUNIT = 13;
  h.declared = {4, 1, 3, 1, 1, 1, 1};
  std::string err;
  ::testing::internal::CaptureStdout();
  TXPHMD(h, err);
  EXPECT_EQ(h.DONE, 1);
  EXPECT_EQ(h.exact, 0);
  EXPECT_EQ(h.DFTOPT, "row");
  // The unit is still open, so the next call goes on to the second statement, 4 2. Against 4x3
  // this differs in a real dimension and is refused.
  h.declared = {4, 3, 1, 1, 1, 1, 1};
  TXPHMD(h, err);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(h.DONE, 0);
  EXPECT_NE(out.find("Expecting data of size 4x3 but found data of size 4x2"),
            std::string::npos)
      << out;
}

// The statement and comment lines as written, one case per layout.
TEST(HowMuchData, WrittenStatements) {
  // One statement to write. The name is not written by TXPHMD; it heads the case in the golden
  // text and labels a failure.
  struct Case {
    const char* name;
    char type;
    std::string opt;
    Dim7 sizes;
    int32_t showas;
    int32_t labelled;
    HmdHeader hdr;
  };
  HmdHeader h1;
  h1.HASHDR = 1;
  h1.HEADER = "AB";
  h1.LNAME = "Some long name";
  HmdHeader h2;
  h2.HASHDR = 1;
  h2.HEADER = "XY";
  // A long name of 70 blanks differs from the default header of the other cases, as HASHDR is set
  // and the name has its full width.
  h2.LNAME = std::string(70, ' ');
  const Case cases[] = {
      {"row", 'r', "row", {4, 3, 1, 1, 1, 1, 1}, 0, 0, {}},
      {"col labelled", 'r', "col", {4, 3, 1, 1, 1, 1, 1}, 0, 1, {}},
      {"int vector", 'i', "row", {12, 1, 1, 1, 1, 1, 1}, 0, 0, {}},
      {"sso", 'r', "sso", {4, 3, 1, 1, 1, 1, 1}, 0, 0, {}},
      {"sso 3d", 'r', "sso", {4, 3, 2, 5, 1, 1, 1}, 0, 0, {}},
      {"sse 3d", 'r', "sse", {4, 3, 2, 1, 1, 1, 1}, 0, 1, {}},
      {"show as", 'r', "row", {4, 1, 3, 1, 1, 1, 1}, 1, 0, {}},
      {"header", 'r', "row", {4, 3, 1, 1, 1, 1, 1}, 0, 0, h1},
      {"blank long name", 'i', "col", {2, 1, 1, 1, 1, 1, 1}, 0, 0, h2},
  };
  TmpDir d;
  std::string all;
  for (const Case& c : cases) {
    std::string f = d.file("w.txt");
    {
      // The inner block ends the unit before slurp reads the file, so that the whole text is there
      // to be compared.
      UnitFile u(14, f, "w");
      HmdStep h;
      h.ACTTP = 'w';
      h.IUNIT = 14;
      h.RQDTP = c.type;
      h.DFTOPT = c.opt;
      h.showas = c.showas;
      h.declared = c.sizes;
      h.labelled = c.labelled;
      h.hdr = c.hdr;
      std::string err;
      TXPHMD(h, err);
      EXPECT_EQ(err, "") << c.name;
    }
    all += std::string("=== ") + c.name + "\n" + tdtest::slurp(f);
  }
  // All cases share one golden file, so adding, renaming or reordering a case changes it.
  tdtest::expect_golden("statements.txt", all);
}

// What is written reads back as the same statement.
TEST(HowMuchData, WrittenStatementReadsBack) {
  TmpDir d;
  std::string f = d.file("rb.txt");
  {
    UnitFile u(15, f, "w");
    HmdStep h;
    h.ACTTP = 'w';
    h.IUNIT = 15;
    h.DFTOPT = "sso";
    h.declared = {4, 3, 2, 1, 1, 1, 1};
    h.hdr.HASHDR = 1;
    h.hdr.HEADER = "ABCD";
    // A single blank must come back as 70 blanks, the full width of a long name.
    h.hdr.LNAME = " ";
    std::string err;
    TXPHMD(h, err);
  }
  // The written text is copied to a second file and read there by TXHMDF on its own, so the check
  // does not rest on any state left in h.
  Read res = read_statement(tdtest::slurp(f), 'r');
  EXPECT_EQ(res.r.DONE, 1) << res.out;
  EXPECT_EQ(res.r.order, "sso");
  EXPECT_EQ(res.r.header, "ABCD");
  EXPECT_EQ(res.r.lname, std::string(70, ' '));
  // Of the seven declared sizes, 4, 3 and 2 are written and the trailing ones are left out.
  EXPECT_EQ(res.r.nsizes, 3);
}

// Wrong arguments from the calling code, unlike wrong input, come back in err. It is cleared
// between the calls so that each check sees the error of its own call.
TEST(HowMuchData, InternalErrors) {
  std::string err;
  ::testing::internal::CaptureStdout();
  HmdRead r;
  TXHMDF(0, 'r', r, err);
  EXPECT_EQ(err, "E-Unexpected ACTUN");
  err.clear();
  int32_t same = 0;
  WQCDT('x', 'r', same, err);
  EXPECT_EQ(err, "E-Unexpected EXTP");
  err.clear();
  HmdStep h;
  h.ACTTP = 'w';
  h.IUNIT = 0;
  h.DFTOPT = "abc";
  h.declared = {3, 1, 1, 1, 1, 1, 1};
  TXPHMD(h, err);
  EXPECT_EQ(err, "E-Unexpected DFTOPT");
  err.clear();
  // DFTOPT is not set back to a valid value first, so this also expects the KNOWSZ error to win
  // over the one for DFTOPT.
  h.KNOWSZ = 0;
  TXPHMD(h, err);
  EXPECT_EQ(err, "E-Unexpected KNOWSZ");
  ::testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace novek
