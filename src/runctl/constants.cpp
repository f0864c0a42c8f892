/*
 * Answers lookups of fixed constants by key and turns the host's clock into date, time and
 * elapsed-seconds values. The text functions build on one another: WQTDC joins the results of
 * WQDATE and WQTIME, and WQDATE gets its month name from WQMNTH. WQCPU takes the day number from
 * WQDNO and the year from WQYNO, then measures from the run's start date. An error found here is
 * raised with PERETM, while one passed up from a called routine only gains a trace line through
 * PERET.
 */
#include "runctl/constants.h"

#include "host/clock.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

// Keys are matched exactly after the caller's trailing blanks are cut, so a key stored here with
// trailing blanks could never match.
struct IntConstant {
  std::string_view key;
  int32_t value;
};

constexpr IntConstant kIntConstants[] = {
    {"ff", 12},
    {"mmrli", 8000},
    {"mmrlr", 8000},
    {"mmrlch", 30000},
    {"mmrdr", 200},
    {"tab", 9},
    {"page width", 80},
    {"page length", 58},
    {"chprl", 4},
    {"chpi", 4},
    {"machf", 6},
    {"mxrecl", 32000},
    {"max read length", 512},
    // File names are case-sensitive on this host.
    {"case-sensitive file names", 1},
};

constexpr std::string_view kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Days before each month in a common year, e.g. 31 + 28 = 59 for March; WQDNO adds the leap day.
constexpr int32_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// True when an error is already held or the run is stopping. Date routines then carry on with what
// they have, so the closing lines written by WQSTOP still come out.
bool pending_or_stopping(const std::string& ERRMES) {
  int32_t stopping = 0;
  WQISTP(stopping);
  return is_error(ERRMES) || stopping != 0;
}

}  // namespace

// An unknown key leaves VALUE as it was, so callers must check ERRMES before using it.
void WQBNF1(std::string_view KEY, int32_t& VALUE, std::string& ERRMES) {
  const std::string_view key = trim_right(KEY);
  for (const IntConstant& c : kIntConstants) {
    if (c.key == key) {
      VALUE = c.value;
      return;
    }
  }
  ERRMES = "E-Unexpected key";
  WQPGER(0);
  PERETM("WQBNF1", ERRMES);
}

void WQBNFC(std::string_view KEY, std::string& VALUE, int32_t& LENGTH, std::string& ERRMES) {
  if (trim_right(KEY) == "npch") {
    VALUE = std::string(1, '\x01');
    LENGTH = 1;
    return;
  }
  WQTO1("\\n Unexpected KEY '%t'.", KEY, 0, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQBNFC");
    return;
  }
  ERRMES = "E-Unexpected key";
  PERETM("WQBNFC", ERRMES);
}

void WQCPU(float& SECONDS, std::string& ERRMES) {
  const std::string mdy = host::local_date_mdy();  // MM/DD/YY
  const int32_t ticks = host::hundredths_since_midnight();
  int32_t month = 0, day = 0, yy = 0;
  WQCHTI(mdy.substr(0, 2), month, ERRMES);
  if (!is_error(ERRMES)) WQCHTI(mdy.substr(3, 2), day, ERRMES);
  if (!is_error(ERRMES)) WQCHTI(mdy.substr(6, 2), yy, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQCPU");
    return;
  }
  // The two-digit year is enough for the leap test, since 1900 and 2000 are both divisible by 4.
  const int32_t d = WQDNO(month, day, yy);
  const int32_t y = WQYNO(yy);
  int32_t start_day = -1, start_year = -1;
  start_date(start_day, start_year);
  int32_t n = 0;
  if (start_year >= 0 && y == start_year) {
    n = d - start_day;
  } else if (start_year >= 0 && y == start_year + 1) {
    // Adds the length of the start year: from 31 December 2023 (day 365) to 1 January 2024 (day 1)
    // gives 1 - 365 + 365 = 1 day.
    n = d - start_day + (start_year % 4 == 0 ? 366 : 365);
  } else {
    // Reached for a negative start year, a date before the start year, or one two or more years
    // after it.
    ERRMES = "E-Gap too long";
    WQPGER(0);
    PERETM("WQCPU", ERRMES);
    return;
  }
  SECONDS = static_cast<float>(n) * 86400.0f + static_cast<float>(ticks) / 100.0f;
}

void WQDATE(std::string& DATE, std::string& ERRMES) {
  const bool tolerant = pending_or_stopping(ERRMES);
  std::string result = "\?\?-\?\?\?-\?\?\?\?";
  std::string date, time;
  host::local_date_time(date, time);  // CCYYMMDD
  std::string month = "???";
  // A separate status keeps an error already in ERRMES from being overwritten, and lets WQMNTH
  // report its own.
  std::string status;
  WQMNTH(date.substr(4, 2), month, status);
  if (is_error(status)) {
    if (!tolerant) {
      ERRMES = status;
      PERET("WQDATE");
      return;
    }
  } else {
    result = date.substr(6, 2) + "-" + month + "-" + date.substr(0, 4);
    if (result[0] == ' ') result[0] = '0';
    if (result[7] == ' ') result[7] = '0';
    KLTRCS(result, "UPPER", status);
  }
  if (DATE.size() > result.size())
    store(DATE, result);
  else
    DATE = result;
}

void WQTIME(std::string& TIME, std::string& /*ERRMES*/) {
  std::string date, time;
  host::local_date_time(date, time);  // hhmmss.sss
  std::string result = "\?\?:\?\?:\?\?";
  if (time.size() >= 6 && !is_blank(time.substr(0, 6)))
    result = time.substr(0, 2) + ":" + time.substr(2, 2) + ":" + time.substr(4, 2);
  if (TIME.size() > result.size())
    store(TIME, result);
  else
    TIME = result;
}

void WQTDC(std::string& TEXT, std::string& ERRMES) {
  const bool tolerant = pending_or_stopping(ERRMES);
  std::string date, time;
  WQDATE(date, ERRMES);
  if (is_error(ERRMES) && !tolerant) {
    PERET("WQTDC");
    return;
  }
  WQTIME(time, ERRMES);
  const std::string result = "at " + time + " on " + date;
  // Must come before the length check, which would otherwise refuse an empty TEXT.
  if (TEXT.empty()) {
    TEXT = result;
    return;
  }
  // The text needs 3 + 8 + 4 + 11 = 26 characters.
  if (TEXT.size() < 26 && !tolerant) {
    ERRMES = "E-TMDATE too short";
    WQPGER(0);
    PERETM("WQTDC", ERRMES);
    return;
  }
  store(TEXT, result);
}

int32_t WQDNO(int32_t MONTH, int32_t DAY, int32_t YEAR) {
  if (MONTH < 1 || MONTH > 12) return DAY;  // callers pass valid months only
  int32_t d = DAY + kDaysBefore[MONTH - 1];
  // 1 March 2024 gives 1 + 59 + 1 = 61; January and February dates precede the leap day.
  if (YEAR % 4 == 0 && MONTH >= 3) ++d;
  return d;
}

int32_t WQYNO(int32_t YEAR2) { return YEAR2 < 90 ? 2000 + YEAR2 : 1900 + YEAR2; }

void WQMNTH(std::string_view MM, std::string& NAME, std::string& ERRMES) {
  for (int m = 1; m <= 12; ++m) {
    const char two[3] = {static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10), 0};
    // Both digits are required: "07" matches, "7" and " 7" do not.
    if (MM == std::string_view(two, 2)) {
      NAME = std::string(kMonths[m - 1]);
      return;
    }
  }
  NAME = "???";
  // An earlier error stays in place, and the unknown month is then not reported.
  if (is_error(ERRMES)) return;
  ERRMES = "E-Unexpected MM";
  WQPGER(0);
  PERETM("WQMNTH", ERRMES);
}

void WQCMN(std::string_view NAME, int32_t& MONTH, int32_t& VALID, std::string& /*ERRMES*/) {
  VALID = 0;
  for (int m = 1; m <= 12; ++m) {
    // Exact comparison: lower case or trailing blanks give VALID 0, without an error.
    if (NAME == kMonths[m - 1]) {
      MONTH = m;
      VALID = 1;
      return;
    }
  }
}

void WQSRND(int32_t /*UNUSED*/, int32_t FLAG, std::string& /*ERRMES*/) {
  if (FLAG != 0) host::reseed_random();
}

}  // namespace novek
