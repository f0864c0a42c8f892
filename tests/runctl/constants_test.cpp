// Basic constants, date and time texts, calendar routines and the
// elapsed-time clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

// Shape of a text: '9' stands for a digit, 'A' for an upper-case letter,
// '?' for any character; anything else stands for itself.
bool shaped(const std::string& text, const std::string& shape) {
  // Equal lengths are required first, so the loop can index both texts with the same i.
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i], s = shape[i];
    // Each branch is true on a mismatch. A digit, upper-case letter or free position is tested by
    // its class, and other characters must be equal.
    if (s == '9' ? !(c >= '0' && c <= '9') : s == 'A' ? !(c >= 'A' && c <= 'Z') : (s != '?' && s != c)) return false;
  }
  return true;
}

class Constants : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::start_terminal_only(); }
  std::string e;
};

TEST_F(Constants, IntegerConstantsByKey) {
  struct Case {
    const char* key;
    int32_t value;
  };
  // Trailing blanks in a key are ignored, as the second "page width" shows.
  const Case cases[] = {{"ff", 12},          {"mmrli", 8000},       {"mmrlr", 8000},
                        {"mmrlch", 30000},   {"mmrdr", 200},        {"tab", 9},
                        {"page width", 80},  {"page width     ", 80}, {"page length", 58},
                        {"chprl", 4},        {"chpi", 4},           {"machf", 6},
                        {"mxrecl", 32000},   {"max read length", 512}, {"case-sensitive file names", 1}};
  for (const Case& c : cases) {
    int32_t v = -1;
    WQBNF1(c.key, v, e);
    EXPECT_EQ(v, c.value) << c.key;
  }
  EXPECT_EQ(e, "");
  StdoutCapture cap;
  int32_t v = -1;
  // Keys are case-sensitive: "mmrlch" is known, but "MMRLCH" is an error.
  WQBNF1("MMRLCH", v, e);
  const std::string out = cap.text();
  EXPECT_EQ(e, "E-Unexpected key");
  EXPECT_NE(out.find("A fatal error"), std::string::npos);
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: WQBNF1)"), std::string::npos);
}

TEST_F(Constants, CharacterConstant) {
  std::string v;
  int32_t len = 0;
  WQBNFC("npch", v, len, e);
  EXPECT_EQ(v, std::string(1, '\x01'));
  EXPECT_EQ(len, 1);
  StdoutCapture cap;
  // "tab" is a key of WQBNF1 but not of this routine. The refusal gives the same status as there,
  // though without the fatal-error banner.
  WQBNFC("tab", v, len, e);
  const std::string out = cap.text();
  EXPECT_EQ(e, "E-Unexpected key");
  EXPECT_NE(out.find("  Unexpected KEY 'tab'."), std::string::npos);
  EXPECT_EQ(out.find("A fatal error"), std::string::npos) << "no banner";
}

TEST_F(Constants, Calendar) {
  // The arguments are month, day and year, and the result is the day of the year: 31 + 29 + 1 = 61
  // in 2000, and 31 + 28 + 1 = 60 in 2001.
  EXPECT_EQ(WQDNO(3, 1, 2000), 61);
  EXPECT_EQ(WQDNO(3, 1, 1900), 61) << "every year divisible by 4 is a leap year";
  EXPECT_EQ(WQDNO(3, 1, 2001), 60);
  EXPECT_EQ(WQDNO(2, 29, 2000), 60);
  EXPECT_EQ(WQDNO(12, 31, 2004), 366);
  // Two-digit years turn at 90: 89 becomes 2089, while 90 becomes 1990.
  EXPECT_EQ(WQYNO(89), 2089);
  EXPECT_EQ(WQYNO(90), 1990);
  EXPECT_EQ(WQYNO(0), 2000);
  std::string m;
  WQMNTH("03", m, e);
  EXPECT_EQ(m, "MAR");
  WQMNTH("12", m, e);
  EXPECT_EQ(m, "DEC");
  EXPECT_EQ(e, "");
  {
    StdoutCapture cap;
    WQMNTH("13", m, e);
    EXPECT_NE(cap.text().find("A fatal error"), std::string::npos);
    EXPECT_EQ(m, "???");
    EXPECT_EQ(e, "E-Unexpected MM");
    // An error already in the status is kept, so the first failure stays visible to the caller.
    std::string pending = "E-Earlier";
    WQMNTH("00", m, pending);
    EXPECT_EQ(pending, "E-Earlier");
  }
  std::string e2;
  int32_t month = 99, valid = -1;
  WQCMN("OCT", month, valid, e2);
  EXPECT_EQ(month, 10);
  EXPECT_EQ(valid, 1);
  // Month names are accepted in capitals only. A refused name leaves month as it was, so valid
  // must be looked at first.
  WQCMN("Jan", month, valid, e2);
  EXPECT_EQ(valid, 0);
  EXPECT_EQ(month, 10) << "unchanged";
  EXPECT_EQ(e2, "");
}

TEST_F(Constants, DateAndTimeTexts) {
  std::string d, t;
  WQDATE(d, e);
  // The value depends on the clock, so the shape is checked, and the lookup below confirms that
  // the three letters are a real month.
  EXPECT_TRUE(shaped(d, "99-AAA-9999")) << d;
  int32_t month = 0, valid = 0;
  WQCMN(d.substr(3, 3), month, valid, e);
  EXPECT_EQ(valid, 1) << d;
  WQTIME(t, e);
  EXPECT_TRUE(shaped(t, "99:99:99")) << t;
  // 26 is the exact length of the text: 3 + 8 + 4 + 11. The string is used at its given size, so
  // more room is filled with blanks and 25 characters are refused.
  std::string tdc(26, '?');
  WQTDC(tdc, e);
  EXPECT_TRUE(shaped(tdc, "at 99:99:99 on 99-AAA-9999")) << tdc;
  std::string longer(40, '?');
  WQTDC(longer, e);
  EXPECT_EQ(longer.substr(26), std::string(14, ' '));
  EXPECT_EQ(e, "");
  StdoutCapture cap;
  std::string shorter(25, ' ');
  WQTDC(shorter, e);
  EXPECT_NE(cap.text().find("A fatal error"), std::string::npos);
  EXPECT_EQ(e, "E-TMDATE too short");
}

// The start date as start-up records it.
void record_start_date(int32_t& day, int32_t& year) {
  std::string e, d;
  WQDATE(d, e);
  int32_t dd = 0, mm = 0, valid = 0;
  // The date has the form 99-AAA-9999, so the day is at offset 0, the month name at 3 and the year
  // at 7.
  WQCTIP(d.substr(0, 2), valid, dd, e);
  WQCTIP(d.substr(7, 4), valid, year, e);
  WQCMN(d.substr(3, 3), mm, valid, e);
  day = WQDNO(mm, dd, year);
}

TEST_F(Constants, ElapsedTimeClock) {
  int32_t day = 0, year = 0;
  record_start_date(day, year);
  set_start_date(day, year);
  float s = -1.0f;
  WQCPU(s, e);
  EXPECT_EQ(e, "");
  EXPECT_GE(s, 0.0f);
  // With today as the start date the reading has to stay below one day, 24 * 3600 = 86400 seconds.
  EXPECT_LT(s, 86400.0f);

  // One year-end between the start date and the reading: 365 or 366 days.
  set_start_date(day, year - 1);
  WQCPU(s, e);
  EXPECT_EQ(e, "");
  // A float near 31.5 million seconds moves in steps of 2, so whole days are compared here, not
  // seconds.
  const int days = static_cast<int>(std::floor(s / 86400.0f));
  // The same day number one year earlier lies one full length of that earlier year back, under the
  // same divisible-by-4 rule as WQDNO.
  EXPECT_EQ(days, (year - 1) % 4 == 0 ? 366 : 365);

  // Two year-ends are more than the clock can bridge, and a start date of -1 is refused with the
  // same error.
  for (const int32_t start_year : {year - 2, -1}) {
    std::string st;
    set_start_date(start_year < 0 ? -1 : day, start_year);
    StdoutCapture cap;
    WQCPU(s, st);
    EXPECT_NE(cap.text().find("A fatal error"), std::string::npos);
    EXPECT_EQ(st, "E-Gap too long") << start_year;
  }
}

}  // namespace
}  // namespace novek
