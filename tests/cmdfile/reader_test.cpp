// The Command-file reader: normalised storing, prefix matching and the
// statement errors, over small fixture Command files.
#include <gtest/gtest.h>

#include "support.h"

namespace novek::cmdtest {
namespace {

using Lines = std::vector<std::string>;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The name becomes part of the test name, so it must be unique and hold just letters, digits and
// underscores. The stored list gives the statements in file order, in the reader's normalised
// spelling.
struct StoreCase {
  const char* name;
  std::string file;
  Lines stored;
};

class StoreTest : public ::testing::TestWithParam<StoreCase> {};

// Checks that the two passes agree. The counting pass decides how large the store must be, so a
// count that is too low would make the storing pass run out of room. For crlf_line_ends the passes
// must agree on 2 statements and 16 + 17 = 33 characters, with nothing counted between statements.
TEST_P(StoreTest, StoresNormalisedStatements) {
  CommandFile cf;
  const ReadResult r = cf.read(GetParam().file);
  ASSERT_FALSE(is_error(r.errmes)) << r.errmes << "\n" << r.output;
  EXPECT_EQ(r.statements, GetParam().stored);
  // The counting pass finds as many statements and characters as are stored.
  EXPECT_EQ(r.counted, static_cast<int32_t>(GetParam().stored.size()));
  int32_t chars = 0;
  for (const auto& s : GetParam().stored) chars += static_cast<int32_t>(s.size());
  EXPECT_EQ(r.counted_chars, chars);
}

// Stands in the stored text where a line of a verbal description ended, so that the line breaks
// survive the joining into one statement.
const std::string kMark(1, '\x01');

// Keywords and listed alternatives are stored in the spelling of the prototype, whatever was
// typed: "gr" becomes GRAGG and "no" becomes NO. Names given by the user stay as typed. A single !
// starts a comment, while !! stands for one literal exclamation mark. Words on the first line of a
// verbal description are followed directly by the next line, without a mark, hence "A runof
// tests". In the last case the line has 140 characters, but 117 without its comment, so it stays
// within the limit of 120.
INSTANTIATE_TEST_SUITE_P(
    Reader, StoreTest,
    ::testing::Values(
        StoreCase{"blank_and_comments", "\n   \n! only a comment\n  ! another\nCPU = yes ;\n", {"CPU = yes ;"}},
        StoreCase{"method_on_one_line", "Method=gr;\n", {"method = GRAGG ;"}},
        StoreCase{"statement_over_lines", "exo  x1  x2\n  x3 ;\n", {"exogenous x1 x2 x3 ;"}},
        StoreCase{"tabs_separate", "exo\tx1\t\tx2;\n", {"exogenous x1 x2 ;"}},
        StoreCase{"quoted_name_with_blank", "file base = \"my dir/base data.har\" ;\n",
                  {"file base = \"my dir/base data.har\" ;"}},
        StoreCase{"comment_and_double_bang", "shock x = 1 ! comment\n  y !! z ;\n", {"shock x = 1 y ! z ;"}},
        StoreCase{"abbreviations", "aux f = novek ;\nstar with MMNZ = 500 ;\nxse a ;\n",
                  {"Auxiliary files = novek ;", "start with MMNZ = 500 ;", "xset a ;"}},
        StoreCase{"alternatives", "method = j ;\nrange test u v = e ;\nrange test updated values = b ;\n"
                                  "range test initial values = y ;\nset elements read style = f ;\n"
                                  "set elements read style = K ;\n",
                  {"method = johansen ;", "range test updated values = extrapolated ;",
                   "range test updated values = BOTH ;", "range test initial values = YES ;",
                   "set elements read style = flexible ;", "set elements read style = KELVO ;"}},
        StoreCase{"xtransfer", "xtransfer h1 from file base to u ;\nxtransfer h1 from file base to f out ;\n",
                  {"xtransfer h1 from file base to updated ;", "xtransfer h1 from file base to file out ;"}},
        StoreCase{"repeated_statements_all_stored", "CPU = yes ;\ncpu = NO ;\n", {"CPU = yes ;", "CPU = NO ;"}},
        StoreCase{"verbal_description", "verbal description =\nFirst line\nSecond line ;\nmethod = euler ;\n",
                  {"verbal description =First line" + kMark + "Second line ;", "method = euler ;"}},
        StoreCase{"verbal_words_on_first_line", "verb desc = A run\nof tests ;\n",
                  {"verbal description = A runof tests ;"}},
        StoreCase{"statements_back_to_back", "NDS=yes;NWR=no;\n", {"NDS = yes ;", "NWR = NO ;"}},
        // As editors save them: a byte-order mark at the start, page breaks.
        StoreCase{"utf8_byte_order_mark", "\xEF\xBB\xBFmethod = euler ;\nCPU = yes ;\n",
                  {"method = euler ;", "CPU = yes ;"}},
        StoreCase{"byte_order_mark_before_a_comment", "\xEF\xBB\xBF! first\nmethod = euler ;\n", {"method = euler ;"}},
        // A carriage return alone inside a comment of a file of lines.
        StoreCase{"carriage_return_in_a_comment", "! saved\rtwice\nmethod = euler ;\nCPU = yes ;\n",
                  {"method = euler ;", "CPU = yes ;"}},
        StoreCase{"crlf_line_ends", "method = euler ;\r\nexo x1\r\n x2 ;\r\n", {"method = euler ;", "exogenous x1 x2 ;"}},
        StoreCase{"form_feed_separates", "\fmethod = euler ;\n\f\nexo x1\fx2 ;\n",
                  {"method = euler ;", "exogenous x1 x2 ;"}},
        StoreCase{"long_line_with_comment_tail",
                  "exogenous " + std::string(105, 'v') + " ; ! " + std::string(20, 'c') + "\n",
                  {"exogenous " + std::string(105, 'v') + " ;"}}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

// Files the reader cannot read as lines of text: one message naming the
// file, what it is and what it must be, and the run stops before the
// storing pass.
TEST(Reader, RefusesFilesThatAreNotLinesOfPlainText) {
  // The file is a std::string and not a const char*, because several cases hold NUL bytes that
  // would end a C string early.
  struct Case {
    const char* name;
    std::string file;
    const char* error;
    const char* what;
  };
  // "method = euler ;" and "CPU = yes ;" on two lines, in UTF-16.
  const auto utf16 = [](bool big_endian, bool mark) {
    // Widens each ASCII character to two bytes: 'm' becomes 00 6D in big-endian order and 6D 00 in
    // little-endian order. Characters outside ASCII would need more than an added zero byte.
    std::string out;
    if (mark) out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : std::string("method = euler ;\nCPU = yes ;\n")) {
      if (big_endian) out += '\0';
      out += c;
      if (!big_endian) out += '\0';
    }
    return out;
  };
  // The order of the reader's checks matters: UTF-16 text is full of NUL bytes, yet must be named
  // as UTF-16 and not as a file with a stray NUL. Columns count from 1 and the first NUL is the
  // one told: "! run" fills columns 1 to 5, so the NUL after it is in column 6. One line feed
  // after a first comment does not make a file of lines when the statements are parted by carriage
  // returns.
  const Case cases[] = {
      {"utf16_little_endian_with_mark", utf16(false, true), "E-Command file in UTF-16",
       "is in UTF-16, two bytes a character."},
      {"utf16_big_endian_with_mark", utf16(true, true), "E-Command file in UTF-16",
       "is in UTF-16, two bytes a character."},
      {"utf16_without_mark", utf16(false, false), "E-Command file in UTF-16", "is in UTF-16, two bytes a character."},
      {"carriage_returns_only", "method = euler ;\rCPU = yes ;\r", "E-Command file without line feeds",
       "has carriage returns alone as line ends."},
      {"carriage_returns_after_a_first_line", "! saved twice\nmethod = euler ;\rCPU = yes ;\r",
       "E-Command file without line feeds", "has carriage returns alone as line ends."},
      // One NUL is no UTF-16: a byte that is no text, placed.
      {"nul_at_the_start", std::string(1, '\0') + "method = euler ;\nCPU = yes ;\n", "E-Command file not plain text",
       "holds a NUL byte in line 1, column 1."},
      {"nul_in_the_first_comment", "! run" + std::string(1, '\0') + "\nmethod = euler ;\nCPU = yes ;\n",
       "E-Command file not plain text", "holds a NUL byte in line 1, column 6."},
      {"binary_bytes", "method = euler ;\nCPU = yes ;\n\x03\x91\xfe" + std::string(3, '\0'),
       "E-Command file not plain text", "holds a NUL byte in line 3, column 4."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandFile cf;
    const ReadResult r = cf.read(c.file);
    EXPECT_EQ(trim_right(r.errmes), c.error) << r.output;
    EXPECT_TRUE(contains(r.output, " %% The Command file\n     '" + cf.dir().file("run.cmf") + "'\n  " + c.what))
        << r.output;
    EXPECT_TRUE(contains(r.output, "It must be plain text (ASCII or UTF-8), its lines ended by line feeds\n  or by carriage returns and line feeds."))
        << r.output;
    EXPECT_FALSE(contains(r.output, "Unknown keyword")) << r.output;
    // This heading is printed by the storing pass, so its absence shows that the run stopped
    // before that pass.
    EXPECT_FALSE(contains(r.output, "--> Reading the Command file.")) << r.output;
  }
}

// A file without a statement tells the run nothing to do: refused, named,
// before the storing pass. (Statements in error are reported by the
// storing pass, as in any other file.)
TEST(Reader, RefusesAFileWithoutStatements) {
  // Blanks, tabs, comments, a byte-order mark and page breaks all count as nothing, alone or
  // together.
  const char* files[] = {"", "\n", "   \n\t\n", "! only a comment\n  ! another\n", "\xEF\xBB\xBF\f\n"};
  for (const char* f : files) {
    SCOPED_TRACE(f);
    CommandFile cf;
    const ReadResult r = cf.read(f);
    EXPECT_EQ(trim_right(r.errmes), "E-Command file without statements") << r.output;
    EXPECT_TRUE(contains(r.output, " %% The Command file\n     '" + cf.dir().file("run.cmf") + "'\n  holds no statement."))
        << r.output;
    EXPECT_FALSE(contains(r.output, "--> Reading the Command file.")) << r.output;
  }
  CommandFile cf;
  // The counterpart: a statement with an unknown keyword still counts as a statement. The file
  // gets past the check for emptiness and the storing pass reports the keyword.
  const ReadResult r = cf.read("! one wrong statement\nxyz = 1 ;\n");
  EXPECT_EQ(trim_right(r.errmes), "E-Error in command file input") << r.output;
  EXPECT_TRUE(contains(r.output, "Unknown keyword 'xyz'")) << r.output;
  EXPECT_FALSE(contains(r.output, "holds no statement")) << r.output;
}

TEST(Reader, VerbalLineLongerThan79GetsTheMarkAtItsLastBlank) {
  CommandFile cf;
  // The line has 69 + 1 + 30 = 100 characters. Its last blank within the first 79 columns is
  // replaced by the mark, so the length stays the same and the index is 69 for column 70.
  std::string line = std::string(69, 'a') + " " + std::string(30, 'b');  // blank in column 70
  const ReadResult r = cf.read("verbal description =\n" + line + "\nend ;\n");
  ASSERT_FALSE(is_error(r.errmes)) << r.output;
  std::string expect_line = line;
  expect_line[69] = '\x01';
  ASSERT_EQ(r.statements.size(), 1u);
  EXPECT_EQ(r.statements[0], "verbal description =" + expect_line + kMark + "end ;");
}

TEST(Reader, VerbalLineWithoutBlankIn79ColumnsIsInternalError) {
  CommandFile cf;
  // With 100 characters and no blank there is no place for the mark. The reader gives an error and
  // does not break the word.
  const ReadResult r = cf.read("verbal description =\n" + std::string(100, 'a') + "\nend ;\n");
  EXPECT_EQ(trim_right(r.errmes), "E-VBDSC problem");
}

// A statement whose first word is not recognised leaves nothing in the store. One that fails after
// its first word has matched leaves an entry, shown as "<incomplete>" in the stored list.
struct ErrorCase {
  const char* name;
  std::string file;
  Lines messages;  // each must appear in the output
  Lines stored;    // the statements stored
};

class ErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// An error in one statement does not end the read. The reader reports it, goes on with later
// statements and sets one common error message at the end, so the details have to be looked for in
// the output.
TEST_P(ErrorTest, ReportsStatementErrors) {
  CommandFile cf;
  const ReadResult r = cf.read(GetParam().file);
  EXPECT_EQ(trim_right(r.errmes), "E-Error in command file input") << r.output;
  for (const auto& m : GetParam().messages) EXPECT_TRUE(contains(r.output, m)) << m << "\n---\n" << r.output;
  EXPECT_TRUE(contains(r.output, "There is at least one error in your Command file."));
  EXPECT_TRUE(contains(r.output, "(ERROR RETURN FROM ROUTINE: KMRCMF)"));
  EXPECT_EQ(r.statements, GetParam().stored);
}

// After an error the reader skips to the next semicolon. If the semicolon itself was the
// unexpected word, it is already used up and the following statement is lost: "method = ;" takes
// "CPU = yes ;" with it, and NDS is the next one stored. An unclosed quote swallows the semicolon
// of its line with the same effect. The quote in that case stands after the 12 characters of "file
// base = ", hence position 13.
INSTANTIATE_TEST_SUITE_P(
    Reader, ErrorTest,
    ::testing::Values(
        ErrorCase{"ambiguous_first_word", "s = 1 ;\nmethod = euler ;\n", {" %% Ambiguous keyword 's'"},
                  {"method = euler ;"}},
        ErrorCase{"ambiguous_xs", "xs a ;\n", {" %% Ambiguous keyword 'xs'"}, {}},
        ErrorCase{"unknown_keyword", "frobnicate = 1 ;\nCPU = yes ;\n", {" %% Unknown keyword 'frobnicate'"},
                  {"CPU = yes ;"}},
        ErrorCase{"ambiguous_alternative", "use e file x ;\nCPU = yes ;\n", {" %% Unexpected input 'e'"},
                  {"<incomplete>", "CPU = yes ;"}},
        ErrorCase{"check_on_read_e", "check-on-read e = w ;\n", {" %% Unexpected input 'e'"}, {"<incomplete>"}},
        ErrorCase{"bad_alternative", "method = ju ;\n", {" %% Unexpected input 'ju'"}, {"<incomplete>"}},
        ErrorCase{"semicolon_where_value_expected", "method = ;\nCPU = yes ;\nNDS = yes ;\n",
                  {" %% Unexpected input ';'"}, {"<incomplete>", "NDS = yes ;"}},
        ErrorCase{"last_command_not_complete", "CPU = yes ;\nexogenous x1\n",
                  {" %% Last command not complete 'x1'"}, {"CPU = yes ;", "<incomplete>"}},
        ErrorCase{"stray_semicolon", ";\nCPU = yes ;\nNDS = yes ;\n", {" %% Unknown keyword ';'"}, {"NDS = yes ;"}},
        ErrorCase{"unclosed_quote", "file base = \"abc.har ;\nCPU = yes ;\nNDS = yes ;\n",
                  {"No matching quote for quote in position 13.", " %% No closing quote in '\"abc.har ;'"},
                  {"<incomplete>", "NDS = yes ;"}}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// The echo shows the lines as they stand in the file, with one blank in front. Comments are echoed
// too, although they never reach the store.
TEST(Reader, EchoesEveryLineAndTheFrame) {
  CommandFile cf;
  const ReadResult r = cf.read("! a comment\nCPU = yes ;\n");
  ASSERT_FALSE(is_error(r.errmes));
  EXPECT_TRUE(contains(r.output, "--> Reading the Command file."));
  EXPECT_TRUE(contains(r.output, " ! a comment\n"));
  EXPECT_TRUE(contains(r.output, " CPU = yes ;\n"));
  EXPECT_TRUE(contains(r.output, "(Finished reading the command file.)"));
}

TEST(Reader, LineTooLongStopsTheStoringPass) {
  CommandFile cf;
  // The line is 10 + 113 + 2 = 125 characters long, five over the limit.
  const std::string line = "exogenous " + std::string(113, 'v') + " ;";  // 125 characters
  const ReadResult r = cf.read(line + "\n");
  EXPECT_EQ(trim_right(r.errmes), "E-Line too long");
  EXPECT_EQ(r.counted, 1);  // the counting pass does not check the length
  EXPECT_TRUE(contains(r.output, "This line of the Command file is too long."));
  EXPECT_TRUE(contains(r.output, "At most 120 characters are allowed in each line."));
  // The message quotes the last 41 characters of the line, here columns 85 to 125, so that the
  // user can find the place.
  EXPECT_TRUE(contains(r.output, "'" + line.substr(line.size() - 41) + "'"));
}

// The over-long line is told by its number in the file, every line counted
// (blank lines, comments, the lines of a statement, a line of page breaks;
// the byte-order mark and carriage returns before the line feeds change
// nothing), and by the file's name.
TEST(Reader, LineTooLongToldByItsNumberAndTheFile) {
  const std::string tail = "exogenous " + std::string(113, 'v') + " ;";  // 125 characters
  struct Case {
    const char* name;
    std::string file;
    int line;
  };
  // The numbers are those an editor would show, not a count of statements. In the second case an
  // empty line, a comment, a line of blanks, a line with a tab and the CPU statement come first,
  // which makes the long line number 6. Two page breaks on one line still count as one line. The
  // last case checks that a final line without a line feed is measured too.
  const Case cases[] = {
      {"first_line", tail + "\nCPU = yes ;\n", 1},
      {"after_blank_lines_and_comments", "\n! a comment\n   \n\t\nCPU = yes ;\n" + tail + "\n", 6},
      {"inside_a_statement", "exogenous x1\n  x2\n" + std::string(121, 'w') + " ;\n", 3},
      {"mark_and_carriage_returns", "\xEF\xBB\xBF! saved\r\nCPU = yes ;\r\n" + tail + "\r\n", 3},
      {"after_a_line_of_page_breaks", "CPU = yes ;\n\f\f\n" + tail + "\n", 3},
      {"five_thousand_columns", "CPU = yes ;\n! two\n" + std::string(5000, 'x') + " ;\n", 3},
      {"last_line_without_line_end", "CPU = yes ;\n\n" + tail, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandFile cf;
    const ReadResult r = cf.read(c.file);
    EXPECT_EQ(trim_right(r.errmes), "E-Line too long");
    EXPECT_TRUE(contains(r.output, "This line of the Command file is too long.")) << r.output;
    const size_t tail_at = r.output.find(" The line in question ends with");
    const size_t told_at = r.output.find("(It is line " + std::to_string(c.line) + " of the Command file\n     '" +
                                         cf.dir().file("run.cmf") + "'.)\n");
    EXPECT_NE(told_at, std::string::npos) << r.output;
    // The line number must come after the quoted end of the line. If the quotation were missing,
    // tail_at would be npos and this check would fail as well.
    EXPECT_LT(tail_at, told_at) << r.output;
  }
}

TEST(Reader, TextBeyondColumn130IsNeverDroppedSilently) {
  CommandFile cf;
  // Significant text runs past column 130: refused, not cut.
  const ReadResult r = cf.read("exogenous " + std::string(125, 'v') + " x ;\n");
  EXPECT_EQ(trim_right(r.errmes), "E-Line too long");
}

TEST(Reader, MatchTable) {
  struct M {
    const char* typed;
    const char* proto;
    int32_t matched;
    const char* match;
  };
  // Typed text matches when it begins a word of the prototype, whatever the case of the letters,
  // and the result is the prototype's own spelling. Alternatives are parted by | and exactly one
  // of them must fit: "e" fits both environment and equations and so matches neither, while "eq"
  // settles it. Text longer than the prototype does not match. The prototypes * and ... take any
  // word, even a semicolon.
  const M cases[] = {
      {"meth", "method", 1, "method"},       {"METHOD", "method", 1, "method"},
      {"methods", "method", 0, ""},          {"gr", "johansen|euler|midpoint|GRAGG", 1, "GRAGG"},
      {"E", "johansen|euler|midpoint|GRAGG", 1, "euler"},
      {"e", "environment|lu|equations|bcv", 0, ""},
      {"eq", "environment|lu|equations|bcv", 1, "equations"},
      {"anything", "*", 1, "anything"},      {";", "*", 1, ";"},
      {";", "...", 1, ";"},                  {";", ";", 1, ";"},
      {"x", ";", 0, ""},
  };
  for (const M& c : cases) {
    std::string e = errmes(), match = blanks(130);
    // Starting at -1 makes a call that leaves matched untouched fail the comparison with 0 or 1.
    int32_t matched = -1, len = 0;
    CMMAT(c.typed, c.proto, matched, match, len, e);
    // Finding no match is an ordinary result, told by matched = 0. It is left to the caller to
    // report an unknown or ambiguous word.
    EXPECT_FALSE(is_error(e));
    EXPECT_EQ(matched, c.matched) << c.typed << " / " << c.proto;
    if (matched == 1) {
      // The buffer is 130 characters wide and padded with blanks, so only its first len characters
      // are the match.
      EXPECT_EQ(match.substr(0, static_cast<std::size_t>(len)), c.match);
    }
  }
  std::string e = errmes(), small = blanks(3);
  int32_t matched = 0, len = 0;
  testing_support::StdoutCapture cap;
  // Eight characters do not fit into a buffer of three. CMMAT must report this and not hand back a
  // shortened word, which could pass for a different name.
  CMMAT("longword", "*", matched, small, len, e);
  cap.text();
  EXPECT_EQ(trim_right(e), "E-MATCH too short");
}

TEST(Reader, ShortestUniqueBeginningsOfFirstWords) {
  // Every first word typed in full is unique, and the examples of the
  // shortest beginnings select one prototype.
  std::vector<std::string> table;
  int32_t n = 0;
  std::string e = errmes();
  fill_prototype_table(table, n, e);
  // The table has 90 slots, of which the first n = 82 are in use. A new prototype changes this
  // count, and the loops below stop at n so that spare slots are not examined.
  ASSERT_EQ(n, 82);
  ASSERT_EQ(table.size(), 90u);
  // Counts the prototypes whose first word the typed text can begin. A count of 1 means the reader
  // can choose, a higher one means the word is ambiguous.
  auto count_first = [&](const std::string& typed) {
    int32_t hits = 0;
    for (int32_t k = 0; k < n; ++k) {
      int32_t found = 0, s = 0, t = 0, matched = 0, len = 0;
      CMSUBW(table[static_cast<std::size_t>(k)], 1, found, s, t, e);
      std::string match = blanks(130);
      // CMSUBW gives the first and last position of the word, counted from 1 and both included.
      // Hence the start is s - 1 and the length t - s + 1: positions 7 and 8 become substr(6, 2).
      CMMAT(typed, table[static_cast<std::size_t>(k)].substr(static_cast<std::size_t>(s - 1),
                                                             static_cast<std::size_t>(t - s + 1)),
            matched, match, len, e);
      hits += matched;
    }
    return hits;
  };
  for (int32_t k = 0; k < n; ++k) {
    int32_t found = 0, s = 0, t = 0;
    CMSUBW(table[static_cast<std::size_t>(k)], 1, found, s, t, e);
    // A first word typed in full must fit its own prototype and no other. A new keyword that
    // merely extends an existing one, or repeats it, would make the shorter one impossible to type
    // and fails here.
    EXPECT_EQ(count_first(table[static_cast<std::size_t>(k)].substr(static_cast<std::size_t>(s - 1),
                                                                   static_cast<std::size_t>(t - s + 1))),
              1)
        << table[static_cast<std::size_t>(k)];
    EXPECT_EQ(table[static_cast<std::size_t>(k)].substr(significant_length(table[static_cast<std::size_t>(k)]) - 1,
                                                         1),
              ";");
  }
  // These two lists pin the point where a beginning becomes unique: "mod" is ambiguous and "mode"
  // is not, likewise "ran" and "rand", "sta" and "star". A new first word can move that point and
  // so break abbreviations in existing Command files.
  for (const char* w : {"b", "f", "h", "k", "mode", "rand", "subi", "verb", "star", "aux", "xse"})
    EXPECT_EQ(count_first(w), 1) << w;
  for (const char* w : {"s", "sta", "xs", "mod", "ran", "sub", "m"}) EXPECT_GT(count_first(w), 1) << w;
}

TEST(Reader, SubWordTable) {
  start_run();
  std::string e = errmes();
  int32_t found = 0, s = 0, t = 0;
  // Words are parted by runs of blanks, and leading blanks are skipped: "cd" is the second word
  // and fills columns 7 and 8.
  CMSUBW("  ab  cd e ", 2, found, s, t, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(t, 8);
  // Asking for a word past the last one gives found = 0, whereas word number 0, tried below, is an
  // error.
  CMSUBW("  ab  cd e ", 4, found, s, t, e);
  EXPECT_EQ(found, 0);
  testing_support::StdoutCapture cap;
  CMSUBW("ab", 0, found, s, t, e);
  cap.text();
  EXPECT_EQ(trim_right(e), "E--TYPE: 1  POSITION: 110");
}

TEST(Reader, StoreSmallerThanCountedIsCaughtByCapacity) {
  // The storing pass never writes beyond the store: a store smaller than
  // the counting pass found (the file changed between the passes) is
  // reported by name.
  for (const bool statements : {true, false}) {
    CommandFile cf;
    const std::string name = cf.dir().file("grow.cmf");
    write_file(name, "CPU = yes ;\nNDS = yes ;\n");
    std::string e = errmes();
    int32_t unit = 0, opened = 0, reclout = 0;
    WQUNIT("new", unit, e);
    OPSEQ(unit, name, "old", "formatted", 0, reclout, opened, e);
    testing_support::StdoutCapture cap;
    // The counting pass needs just a minimal store of one statement and one character. The first
    // argument depends on whether an earlier test has already allocated the store, since WQCM is
    // shared by the whole program.
    WQALCM(WQCM.CMST.allocated() ? "d" : "p", 1, 1, e);
    // The third argument selects the pass: 1 counts, 0 stores. After counting, NCM holds the
    // number of statements and CMST(1) the number of characters, here 2 and 22.
    KMRCMF(unit, WQCM, 1, e);
    ASSERT_EQ(WQCM.NCM, 2);
    // Each round makes one limit too small by one and leaves the other right: 1 statement with 22
    // characters, then 2 statements with 21. The error must name the limit that was hit.
    if (statements)
      WQALCM("d", 1, WQCM.CMST(1), e);
    else
      WQALCM("d", 2, WQCM.CMST(1) - 1, e);
    // The same unit is read a second time without being reopened, so KMRCMF itself has to start
    // again from the top of the file.
    KMRCMF(unit, WQCM, 0, e);
    const std::string out = cap.text();
    EXPECT_EQ(trim_right(e), "E-Parameter value problem");
    EXPECT_TRUE(contains(out, statements ? "'MMCM'" : "'MMCMCH'")) << out;
    host::close_unit(unit, true);
  }
}

}  // namespace
}  // namespace novek::cmdtest

namespace novek::cmdtest {
namespace {

TEST(Reader, CorruptionSweepOverACommandFile) {
  // Every truncation and byte flip of a Command file is read or refused
  // cleanly: statements stay inside the store and errors are reported.
  const std::string good =
      "! sweep\nAuxiliary files = \"a b/novek\" ;\nmethod = gr ;\nsteps = 2 4 6 ;\nexogenous x1\n x2 ;\n"
      "verbal description =\nOne line\ntwo ;\nshock x1 = 1 ;\nCPU = yes ;\n";
  // The bound is inclusive, so the sweep runs from the empty file to the complete one.
  for (std::size_t n = 0; n <= good.size(); ++n) {
    CommandFile cf;
    const ReadResult r = cf.read(good.substr(0, n));
    // A refusal is as good as a success here, and what it says is not checked. When the file is
    // accepted, though, both passes must have found the same number of statements.
    if (!is_error(r.errmes)) {
      EXPECT_EQ(r.counted, static_cast<int32_t>(r.statements.size()));
    }
  }
  for (std::size_t i = 0; i < good.size(); ++i) {
    // The masks lead to different kinds of damage: 0x01 turns ';' into ':', 0x20 changes the case
    // of a letter, a blank into NUL and a line feed into '*', and 0x80 gives a byte outside ASCII.
    for (const unsigned char flip : {0x01, 0x20, 0x80}) {
      std::string bad = good;
      bad[i] = static_cast<char>(static_cast<unsigned char>(bad[i]) ^ flip);
      CommandFile cf;
      const ReadResult r = cf.read(bad);
      if (!is_error(r.errmes)) {
        EXPECT_EQ(r.counted, static_cast<int32_t>(r.statements.size()));
        for (const auto& s : r.statements) EXPECT_EQ(s.back(), ';');
      }
    }
  }
}

}  // namespace
}  // namespace novek::cmdtest

namespace novek::cmdtest {
namespace {

TEST(Reader, SummaryNamesTheLogFile) {
  CommandFile cf;
  std::string e = errmes();
  int32_t unit = 0, opened = 0, recl = 0;
  WQUNIT("new", unit, e);
  const std::string log = cf.dir().file("run.log");
  OPSEQ(unit, log, "new", "formatted", 0, recl, opened, e);
  ASSERT_EQ(opened, 1);
  // With mode 'b' the messages go to the terminal and to the log, so the same error can be checked
  // in both. The reader learns of the log through this shared state, not through an argument.
  WQSLOG(1, unit, 'b', e);
  const ReadResult r = cf.read("frobnicate ;\n");
  // The log is taken out of use before its unit is closed, and the unit is closed before the file
  // is read back below.
  WQSLOG(0, 0, 'n', e);
  host::close_unit(unit, true);
  EXPECT_EQ(trim_right(r.errmes), "E-Error in command file input");
  EXPECT_TRUE(r.output.find("(To see the error(s), look at the LOG file '" + log + "'.)") != std::string::npos)
      << r.output;
  EXPECT_TRUE(r.output.find("(Search for %% in this LOG file.)") != std::string::npos);
  const std::vector<unsigned char> text = novek::testing::file_bytes(log);
  const std::string logged(text.begin(), text.end());
  EXPECT_TRUE(logged.find(" %% Unknown keyword 'frobnicate'") != std::string::npos) << logged;
}

}  // namespace
}  // namespace novek::cmdtest
