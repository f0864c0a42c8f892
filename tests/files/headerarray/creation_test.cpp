// Creation information, time-date stamps and text blocks.
#include "files/headerarray/creation.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/textblock.h"
#include "hatest.h"

namespace novek {

namespace {

using hatest::i32_at;
using hatest::is_err;
using hatest::text_at;
using hatest::trim;

class Creation : public hatest::HaTest {};

// The binary form takes two records: CREI alone, then 214 bytes made of 4 leading bytes and three
// fields of 70, the program at 4, the release at 74 and the date at 144 (4 + 3 x 70 = 214). With
// the DATA record that gives three. The date changes from run to run, so only its leading "at " is
// compared.
TEST_F(Creation, BinaryFileStartsWithCreiAndIsSkipped) {
  int32_t u = open_binary("b.bin", true);
  std::string e;
  WRCREF(u, "KMPROG test program", "unformatted", e);
  ASSERT_FALSE(is_err(e)) << e;
  std::vector<unsigned char> data = {'D', 'A', 'T', 'A'};
  ASSERT_EQ(host::write_record(u, {{data.data(), 4}}), 0);
  close(u);
  auto r = records("b.bin");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(text_at(r[0], 0, 4), "CREI");
  ASSERT_EQ(r[1].size(), 214u);
  EXPECT_EQ(trim(text_at(r[1], 4, 70)), "KMPROG test program");
  EXPECT_EQ(trim(text_at(r[1], 74, 70)), "<Vantrel  Release 6.9.6 (test for Release 7)  October 2000>");
  EXPECT_EQ(text_at(r[1], 144, 3), "at ");
  u = open_binary("b.bin", false);
  {
    hatest::Capture c;
    // With 0 as third argument nothing is printed, but both creation records must still be passed
    // over: the read that follows has to give DATA, not CREI. The upper case type shows that the
    // case of this word does not matter.
    RCREPW(u, "UNFORMATTED", 0, 0, e);
    EXPECT_EQ(c.text(), "");
  }
  std::vector<unsigned char> rec(4);
  ASSERT_EQ(host::read_record(u, {{rec.data(), 4}}), 0);
  EXPECT_EQ(std::string(rec.begin(), rec.end()), "DATA");
  {
    hatest::Capture c;
    // The unit now stands after DATA, the last record, so this call must go back by itself to find
    // the creation records.
    RCREPW(u, "unformatted", 1, 0, e);
    std::string out = c.text();
    EXPECT_NE(out.find(" !  This file was created at "), std::string::npos) << out;
    EXPECT_NE(out.find(" !    KMPROG test program"), std::string::npos) << out;
  }
  close(u);
}

TEST_F(Creation, OlderBinaryRecordWithoutDateIsAccepted) {
  int32_t u = open_binary("o.bin", true);
  std::string crei = "CREI";
  // The layout without its date field: 4 + 70 + 70 = 144 bytes instead of 214. The reader must
  // take the shorter record as whole and leave the unit just before NEXT.
  std::string old = "    " + std::string(70, 'p') + std::string(70, 'r');
  ASSERT_EQ(host::write_record(u, {{crei.data(), 4}}), 0);
  ASSERT_EQ(host::write_record(u, {{old.data(), old.size()}}), 0);
  std::string after = "NEXT";
  ASSERT_EQ(host::write_record(u, {{after.data(), 4}}), 0);
  close(u);
  u = open_binary("o.bin", false);
  std::string e;
  {
    hatest::Capture c;
    RCREPW(u, "unformatted", 1, 0, e);
    std::string out = c.text();
    // The missing date shows as blanks between "created" and "by"; the text is otherwise the usual
    // one.
    EXPECT_NE(out.find(" !  This file was created   by the program"), std::string::npos) << out;
  }
  ASSERT_FALSE(is_err(e)) << e;
  std::vector<unsigned char> rec(4);
  ASSERT_EQ(host::read_record(u, {{rec.data(), 4}}), 0);
  EXPECT_EQ(std::string(rec.begin(), rec.end()), "NEXT");
  close(u);
}

TEST_F(Creation, HeaderArrayAndTextFiles) {
  int32_t u = open_binary("h.har", true);
  std::string e;
  WRCREF(u, "KMPROG", "header", e);
  ASSERT_FALSE(is_err(e)) << e;
  close(u);
  auto r = records("h.har");
  // Two character arrays, XXCR and XXCD, of three records each: header, second record, data. XXCD
  // is therefore record 3. In a second record the long name starts at 10, after 4 blanks, 2
  // characters of type and 4 of storage method.
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(text_at(r[0], 0, 4), "XXCR");
  EXPECT_EQ(trim(text_at(r[1], 10, 70)), "CREATION INFORMATION");
  EXPECT_EQ(text_at(r[3], 0, 4), "XXCD");
  u = open_binary("h.har", false);
  {
    hatest::Capture c;
    RCREPW(u, "header", 1, 0, e);
    EXPECT_NE(c.text().find(" !    KMPROG"), std::string::npos);
  }
  close(u);
  // A Header Array file without creation information.
  u = open_binary("n.har", true);
  close(u);
  u = open_binary("n.har", false);
  {
    hatest::Capture c;
    RCREPW(u, "header", 1, 0, e);
    EXPECT_NE(c.text().find(" !  (There is no CREATION information on this file.)"), std::string::npos);
  }
  close(u);
  // A text file that does not start with CREI is read from its first line.
  u = open_text("t.txt", true);
  host::write_line(u, "first line");
  close(u);
  u = open_text("t.txt", false);
  RCREPW(u, "formatted", 0, 0, e);
  std::string line;
  ASSERT_EQ(host::read_line(u, line), 0);
  EXPECT_EQ(line, "first line");
  close(u);
  u = open_text("c.txt", true);
  WRCREF(u, "KMPROG", "formatted", e);
  host::write_line(u, "data");
  close(u);
  u = open_text("c.txt", false);
  // Here the file does start with creation lines, and all of them must be passed over so that
  // "data" is the next line read.
  RCREPW(u, "formatted", 0, 0, e);
  ASSERT_EQ(host::read_line(u, line), 0);
  EXPECT_EQ(line, "data");
  close(u);
  {
    hatest::Capture c;
    // A print file can be given creation information (the next test does so) but asking to read it
    // back is an error. The unit was closed just above, so no file content plays a part.
    RCREPW(u, "print", 0, 0, e);
  }
  EXPECT_EQ(trim(e), "E-Print file creation read error");
}

TEST_F(Creation, PrintFileGetsACommentBlock) {
  int32_t u = open_text("p.prn", true);
  std::string e;
  WRCREF(u, "KMPROG", "Print", e);
  ASSERT_FALSE(is_err(e)) << e;
  close(u);
  u = open_text("p.prn", false);
  std::vector<std::string> lines;
  std::string line;
  while (host::read_line(u, line) == 0) lines.push_back(line);
  close(u);
  // A blank line, the four comment lines and the blank line that the
  // closing new line of the message gives.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(trim(lines[0]), "");
  EXPECT_EQ(trim(lines[5]), "");
  EXPECT_EQ(lines[1].substr(0, 28), " ! This file was created at ");
  // The time stands between the 28 characters checked above and these last 15, so both ends are
  // compared and the changing middle is left out.
  EXPECT_EQ(lines[1].substr(lines[1].size() - 15), " by the program");
  EXPECT_EQ(lines[2], " !  KMPROG");
  EXPECT_EQ(lines[3], " ! which accesses some of the routines in the Vantrel software release");
  EXPECT_EQ(lines[4], " !  <Vantrel  Release 6.9.6 (test for Release 7)  October 2000>");
  {
    hatest::Capture c;
    // The file type must match as a whole word: "printer" is refused although "Print" was
    // accepted.
    WRCREF(u, "KMPROG", "printer", e);
  }
  EXPECT_EQ(trim(e), "E-UNEXPECTED FILE TYPE");
}

TEST_F(Creation, TimeDateStamps) {
  std::string stamp = "at 10:11:12 on 01-JAN-2026";
  // The stamp has 26 characters and is filled up to 40, the length used for every good stamp here;
  // the one of 10 at the end is refused for its length.
  stamp.resize(40, ' ');
  int32_t u = open_binary("s.har", true);
  std::string e;
  WRTMDT(u, "unformatted", stamp, "TMDT", "when made", e);
  ASSERT_FALSE(is_err(e)) << e;
  close(u);
  u = open_binary("s.har", false);
  int32_t found = 0;
  std::string got(40, ' '), ln;
  RDTMDT(u, "unformatted", "TMDT", found, got, ln, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(found, 1);
  EXPECT_EQ(got, stamp);
  EXPECT_EQ(trim(ln), "when made");
  close(u);
  u = open_text("s.txt", true);
  WRTMDT(u, "formatted", stamp, "TMDT", "", e);
  close(u);
  u = open_text("s.txt", false);
  // Blanked again so that the comparison below cannot pass on what the binary file gave.
  got.assign(40, ' ');
  RDTMDT(u, "formatted", "TMDT", found, got, ln, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(got, stamp);
  got.assign(40, ' ');
  RDTMDT(u, "formatted", "NONE", found, got, ln, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(trim(got), "??");
  EXPECT_FALSE(is_err(e));
  close(u);
  std::string short_stamp(10, ' ');
  {
    hatest::Capture c;
    WRTMDT(u, "formatted", short_stamp, "TMDT", "", e);
  }
  EXPECT_EQ(trim(e), "E-Unexpected TMDATE length");
}

class TextBlocks : public hatest::HaTest {};

TEST_F(TextBlocks, TextFileToBlockAndBack) {
  int32_t t = open_text("in.txt", true);
  for (const char* l : {"abcde", "", "twelve chars"}) host::write_line(t, l);
  host::write_line(t, std::string(300, 'z'));
  close(t);
  t = open_text("in.txt", false);
  int32_t b = open_binary("blk.bin", true);
  std::string e;
  int32_t found = 0, n = 0;
  WQDT4B("tto4b", t, b, 0, "CMDF", found, n, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(n, 4);
  close(b);
  auto r = records("blk.bin");
  // Header, second record and one record for each of the four lines. The second record holds the
  // number of lines at 4 and the line length at 8. The line of 300 characters is cut to 256, and
  // that length then holds for every line, so even "abcde" takes 4 + 256 bytes.
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(text_at(r[0], 0, 4), "CMDF");
  EXPECT_EQ(i32_at(r[1], 4), 4);
  EXPECT_EQ(i32_at(r[1], 8), 256);
  EXPECT_EQ(r[2].size(), 4u + 256);
  EXPECT_EQ(text_at(r[2], 0, 9), "    abcde");
  // Back to a text file, found after wrapping around.
  b = open_binary("blk.bin", false);
  PSFILS(b, "CMDF", found, e);
  int32_t o = open_text("out.txt", true);
  // The text unit comes first in both directions, so the order of the units does not tell source
  // from target; only the action does. In "4bto4b" below the source is first.
  WQDT4B("4btot", o, b, 0, "CMDF", found, n, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(found, 1);
  close(o);
  o = open_text("out.txt", false);
  std::string line;
  std::vector<std::string> lines;
  while (host::read_line(o, line) == 0) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  // The blanks that filled the line up to 256 do not come back, while the 44 characters cut from
  // the last line are lost for good.
  EXPECT_EQ(lines[0], "abcde");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "twelve chars");
  EXPECT_EQ(lines[3], std::string(256, 'z'));
  close(o);
  // Copied to another binary file from a position after the block.
  int32_t c = open_binary("copy.bin", true);
  WQDT4B("4bto4b", b, c, 0, "CMDF", found, n, e);
  ASSERT_FALSE(is_err(e)) << e;
  close(c);
  EXPECT_EQ(records("copy.bin"), records("blk.bin"));
  // The copy is closed by now, so this is about the search on b alone: a header that is not there
  // gives found 0.
  WQDT4B("4bto4b", b, c, 0, "NONE", found, n, e);
  EXPECT_EQ(found, 0);
  close(b);
}

TEST_F(TextBlocks, DirectAccessRecordsAndBlankLines) {
  int32_t d = open_direct("lines.dat", true, 20);
  std::string e;
  for (int k = 1; k <= 3; ++k) {
    std::string l = k == 2 ? std::string(20, ' ') : "line " + std::to_string(k);
    l.resize(20, ' ');
    direct_records().KLPTRC(d, k, l, e);
  }
  int32_t b = open_binary("blk.bin", true);
  // n goes in as 3, the number of records just written; for the text file above it started at 0
  // and came back as the count.
  int32_t found = 0, n = 3;
  WQDT4B("dto4b", d, b, 20, "LINE", found, n, e);
  ASSERT_FALSE(is_err(e)) << e;
  close(d);
  close(b);
  auto r = records("blk.bin");
  EXPECT_EQ(i32_at(r[1], 8), 6);
  b = open_binary("blk.bin", false);
  d = open_direct("back.dat", true, 5);
  {
    hatest::Capture c;
    // Records of 5 characters cannot hold lines of 6, which is refused rather than cut.
    WQDT4B("4btod", d, b, 5, "LINE", found, n, e);
  }
  EXPECT_EQ(trim(e), "E-LLDAF,MAXL problem");
  close(d);
  // The refused call left its error in e; without this the check after the next call could report
  // the old one.
  e.clear();
  d = open_direct("back2.dat", true, 10);
  // b is not rewound after the refused call, so LINE must be found from wherever that call left
  // the unit.
  WQDT4B("4btod", d, b, 10, "LINE", found, n, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(n, 3);
  // Filled with question marks to show that all 10 characters are replaced: 6 of text and 4
  // blanks.
  std::string got(10, '?');
  direct_records().KLGTRC(d, 3, got, e);
  EXPECT_EQ(got, "line 3    ");
  close(d);
  close(b);
  // All-blank lines give a line length of 1.
  int32_t t = open_text("blank.txt", true);
  host::write_line(t, "   ");
  host::write_line(t, "");
  close(t);
  t = open_text("blank.txt", false);
  b = open_binary("b2.bin", true);
  WQDT4B("tto4b", t, b, 0, "BLNK", found, n, e);
  close(b);
  EXPECT_EQ(i32_at(records("b2.bin")[1], 8), 1);
  {
    hatest::Capture c;
    // An action is matched exactly: "ttob" is close to "tto4b" but is refused.
    WQDT4B("ttob", t, b, 0, "BLNK", found, n, e);
  }
  EXPECT_EQ(trim(e), "E-Unexpected ACTION");
  close(t);
}

}  // namespace
}  // namespace novek
