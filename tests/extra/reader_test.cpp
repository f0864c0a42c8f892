// The tokenizer on inputs worked by hand: classes, texts, positions and the
// refusals with their messages.
#include "xtest.h"

namespace novek::xtest {
namespace {

struct Tok {
  char cls;
  std::string text;
  int32_t pos;  // relative to the statement's first character
  bool operator==(const Tok&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Tok& t) { return o << t.cls << "'" << t.text << "'@" << t.pos; }

class ReaderTest : public ExtraTest {
 protected:
  // Tokens of "xset " + INPUT up to and including the first "f" or "e".
  std::vector<Tok> tokens(const std::string& input) {
    set_store({"xset " + input});
    StmtPlace P{cm, 1, cm.CMEN(1), 1};
    KLXST.RDCPOS = 4;
    KLXST.RUNOK = KLXST.STMTOK = 1;
    std::vector<Tok> v;
    Capture cap;
    for (int k = 0; k < 40; ++k) {
      Token t;
      std::string e;
      KLSNT2(t, P, e);
      EXPECT_EQ(e, "");
      v.push_back({t.CLS, std::string(t.word()), t.POS});
      if (t.CLS == 'f' || t.CLS == 'e') break;
    }
    out = cap.text();
    return v;
  }
};

TEST_F(ReaderTest, TokensOfEachInputForm) {
  const struct {
    std::string input;
    std::vector<Tok> want;
  } rows[] = {
      {" ( ALL , i , REG )",
       {{'o', "(", 7}, {'n', "ALL", 9}, {'o', ",", 13}, {'n', "i", 15}, {'o', ",", 17}, {'n', "REG", 19},
        {'o', ")", 23}, {'f', " ", 23}}},
      {"and Sum ne ALL ANDY", {{'o', "AND", 6}, {'o', "SUM", 10}, {'o', "NE", 14}, {'n', "ALL", 17},
                               {'n', "ANDY", 21}, {'f', " ", 24}}},
      {"a<=b a<b <> >< =>", {{'n', "a", 6}, {'o', "LE", 7}, {'n', "b", 9}, {'n', "a", 11}, {'o', "LT", 12},
                             {'n', "b", 13}, {'o', "NE", 15}, {'o', "GT", 18}, {'o', "LT", 19},
                             {'o', "=", 21}, {'o', "GT", 22}, {'f', " ", 22}}},
      {"12 12a a12 1.5 1. .5", {{'d', "12", 6}, {'n', "12a", 9}, {'n', "a12", 13}, {'r', "1.5", 17},
                                {'r', "1.", 21}, {'r', ".5", 24}, {'f', " ", 25}}},
      {"abc.5 x.y", {{'n', "abc", 6}, {'r', ".5", 9}, {'n', "x", 12}, {'r', ".", 13}, {'n', "y", 14},
                     {'f', " ", 14}}},
      {"$pos $POS;", {{'$', "$POS", 6}, {'$', "$POS", 11}, {'o', ";", 15}, {'f', " ", 15}}},
      {"\"a ! ; b\" #info#", {{'q', "a ! ; b", 6}, {'i', "info", 16}, {'f', " ", 21}}},
      {"\"\" x", {{'q', " ", 6}, {'n', "x", 9}, {'f', " ", 9}}},
      {"\t(r)", {{'o', "(", 7}, {'n', "r", 8}, {'o', ")", 9}, {'f', " ", 9}}},
  };
  for (const auto& r : rows) EXPECT_EQ(tokens(r.input), r.want) << r.input;
}

TEST_F(ReaderTest, RefusedTokensAreSyntaxErrorsWithTheirMessage) {
  const std::string q80(80, 'q');
  const std::string w81(81, 'w');
  const struct {
    std::string input;
    Tok last;
    std::string message;
  } rows[] = {
      {"a ! b", {'e', " ", 8}, " KELVO-like comments are not allowed in \"extra\" statements."},
      {"1.5.2", {'e', " ", 6}, " Two decimal points."},
      {"$posx", {'e', " ", 6}, " Unexpected word."},
      {"$", {'e', " ", 6}, " Unexpected word."},
      {"a ~", {'e', " ", 8}, " Unexpected character '~'."},
      {"\"open", {'e', " ", 6}, " Expected '\"'."},
      {"\"" + q80 + "x\"", {'e', " ", 6}, " Expected '\"'."},
      {w81, {'e', " ", 6}, " The word beginning '" + std::string(20, 'w') + "' is longer than 80 characters."},
  };
  for (const auto& r : rows) {
    auto v = tokens(r.input);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back(), r.last) << r.input;
    EXPECT_NE(out.find(r.message), std::string::npos) << r.input << "\n" << out;
    EXPECT_NE(out.find("Syntax error in Command file statement number 1"), std::string::npos) << out;
    EXPECT_EQ(out.find("Semantic error"), std::string::npos) << out;
    EXPECT_EQ(KLXST.RUNOK, 0);
    EXPECT_EQ(KLXST.STMTOK, 0);
  }
  // A quoted text of exactly 80 characters is accepted.
  auto v = tokens("\"" + q80 + "\"");
  EXPECT_EQ(v[0], (Tok{'q', q80, 6}));
}

TEST_F(ReaderTest, LookAheadExpectedWordAndRestore) {
  const struct {
    std::string input;
    int32_t match, tokerr;
  } rows[] = {{"(all, r, REG)", 1, 0}, {"(ALLSETS)", 0, 0}, {"(r)", 0, 0}, {"(", 0, 0}, {"( ~", 0, 1}};
  for (const auto& r : rows) {
    set_store({"xset " + r.input});
    StmtPlace P{cm, 1, cm.CMEN(1), 1};
    KLXST.RDCPOS = 4;
    int32_t tokerr = -1, match = -1;
    std::string e;
    Capture cap;
    KLSIQ(3, tokerr, match, P, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(match, r.match) << r.input;
    EXPECT_EQ(tokerr, r.tokerr) << r.input;
  }
  set_store({"xset numbers NUMBER"});
  StmtPlace P{cm, 1, cm.CMEN(1), 1};
  KLXST.RDCPOS = 4;
  Token t;
  std::string e;
  int32_t missing = -1;
  Capture cap;
  KLSSRP();
  KLSNT2(t, P, e);
  KLSXW(t, "NUMBERS", missing, P, e);
  EXPECT_EQ(missing, 0);
  KLSRRP(e);
  EXPECT_EQ(KLXST.RDCPOS, 4);
  KLSNT2(t, P, e);
  KLSNT2(t, P, e);
  KLSXW(t, "NUMBERS", missing, P, e);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(e, "");
  KLSRRP(e);
  EXPECT_EQ(e, "E-values not stored");
  const std::string o = cap.text();
  EXPECT_NE(o.find(" Expecting 'NUMBERS'."), std::string::npos) << o;
}

}  // namespace
}  // namespace novek::xtest
