/*
 * Hands out unit numbers from one process-wide pool, and turns codewords and tails into file
 * suffixes and unused temporary names. The pool is three parallel arrays under one slot index:
 * WQUNIT looks up a unit number to find its slot, then reads or changes the use mark or width
 * there. The suffix and name functions do not touch the pool. Failures come back in ERRMES, which
 * the caller has to test.
 */
#include "files/units.h"

#include <array>

#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

constexpr int kUnits = 90;

// Entry i of the three arrays describes one unit. Units 1 to 4 take indexes 0 to 3 and units 7 to
// 92 take 4 to 89, so unit 7 is at index 4.
struct Pool {
  std::array<int32_t, kUnits> number{};
  std::array<int32_t, kUnits> in_use{};
  std::array<int32_t, kUnits> width{};
  Pool() {
    int k = 0;
    for (int u = 1; u <= 4; ++u) number[static_cast<size_t>(k++)] = u;
    for (int u = 7; u <= 92; ++u) number[static_cast<size_t>(k++)] = u;
    width.fill(80);
  }
};

Pool& pool() {
  static Pool p;
  return p;
}

struct Suffix {
  const char* code;
  const char* suffix;
};

constexpr Suffix kSuffixes[] = {
    {"sln", ".sl4"}, {"eq", ".eq4"},  {"env", ".en4"}, {"lu", ".lu4"},  {"rhs", ".rh4"},
    {"lhs", ".lh4"}, {"sbt", ".sbt"}, {"stp", ".st4"}, {"smd", ".d4t"}, {"doxel_print", ".pi5"},
    {"src", ".cpp"}, {"cdc", ".klc"}, {"cds", ".kl7"}, {"csw", ".kl8"}, {"cmw", ".klm"},
    {"axs", ".axs"}, {"axt", ".axt"}, {"rxs", ".rxs"}, {"rxt", ".rxt"}, {"exs", ".exs"},
    {"log", ".log"}, {"kel", ".kel"}, {"inf", ".inf"}, {"rec", ".klr"}, {"inr", ".kl0"},
    {"tbl", ".klt"}, {"elt", ".kle"}, {"cve", ".kl5"}, {"cnw", ".kl3"}, {"bcv", ".bcv"},
    {"cwk", ".cwk"}, {"swk", ".swk"}, {"pwk", ".pwk"}, {"ewk", ".ewk"}, {"uwk", ".uwk"},
    {"dwk", ".dwk"}, {"iwk", ".iwk"}, {"xac", ".xac"}, {"ud3", ".ud3"}, {"ud4", ".ud4"},
    {"ud5", ".ud5"}, {"ud6", ".ud6"}, {"ud7", ".ud7"}, {"ud8", ".ud8"}, {"ud9", ".ud9"},
    {"inx", ".inx"},
};
// Adding or removing a codeword means changing the 46 here too, or the build stops.
static_assert(sizeof(kSuffixes) / sizeof(kSuffixes[0]) == 46);

}  // namespace

void WQUNIT(std::string_view ACTION, int32_t& LUNIT, std::string& ERRMES) {
  const std::string_view act = trim_right(ACTION);
  Pool& p = pool();
  if (act == "w?") {
    WQTO(" WQUNIT called with invalid action = (w?)", ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQUNIT");
      return;
    }
    WQPGER(0);
    ERRMES = "E - bad WQUNIT action (w?)";
    PERETM("WQUNIT", ERRMES);
    return;
  }
  if (act == "begin") {
    p.in_use.fill(0);
    return;
  }
  if (act == "new") {
    for (int i = 0; i < kUnits; ++i) {
      if (p.in_use[static_cast<size_t>(i)] == 0) {
        p.in_use[static_cast<size_t>(i)] = 1;
        // Neither "end" nor "begin" resets a width, so it is done here; otherwise the new holder
        // would inherit the last one's.
        p.width[static_cast<size_t>(i)] = 80;
        LUNIT = p.number[static_cast<size_t>(i)];
        return;
      }
    }
    ERRMES = "E - No unit numbers left";
    PERETM("WQUNIT", ERRMES);
    return;
  }
  const bool unit_action = act == "end" || (!act.empty() && act[0] == 'w');
  if (!unit_action) {
    ERRMES = "E - Unexpected Action - " + std::string(ACTION);
    PERETM("WQUNIT", ERRMES);
    return;
  }
  int32_t found = 0, position = 0;
  // Positions count from 1, hence the subtraction below: unit 7 is found at position 5, which is
  // slot 4.
  IARFD(LUNIT, kUnits, p.number.data(), 1, kUnits, found, position, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQUNIT");
    return;
  }
  if (found == 0 || position < 1 || position > kUnits) {
    ERRMES = "E - LUNIT does not exist";
    PERETM("WQUNIT", ERRMES);
    return;
  }
  const size_t slot = static_cast<size_t>(position - 1);
  if (act == "end") {
    p.in_use[slot] = 0;
    return;
  }
  // Must come before the number conversion: "width" also starts with w, and "idth" would be passed
  // on as the number.
  if (act == "width") {
    LUNIT = p.width[slot];
    return;
  }
  int32_t value = 0;
  WQCHTI(act.substr(1), value, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQUNIT");
    return;
  }
  p.width[slot] = value >= 1000 ? 999 : value;
}

void WQSUF(std::string_view CODEWORD, std::string& SUFFIX, int32_t& SUFLEN, std::string& ERRMES) {
  SUFLEN = 4;
  const std::string_view code = trim_right(CODEWORD);
  for (const Suffix& s : kSuffixes) {
    if (code == s.code) {
      if (SUFFIX.size() < 4) SUFFIX.resize(4, ' ');
      store(SUFFIX, s.suffix);
      return;
    }
  }
  ERRMES = "E-Unknown codeword";
  PERETM("WQSUF", ERRMES);
}

void WQTMPN(std::string_view TAIL, std::string& NAME, std::string& ERRMES) {
  // An empty NAME gets its length from the five-character stem plus the trimmed tail: ".tmp" gives
  // 9.
  if (NAME.empty()) NAME = blanks(5 + trim_right(TAIL).size());
  const size_t len = NAME.size();
  std::string name = "wqxxx" + std::string(TAIL);
  name = fixed(name, len);
  for (int32_t n = 1; n <= 99; ++n) {
    std::string digits = blanks(2);
    int32_t count = 0;
    WQPITC(n, digits, count, ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQTMPN");
      return;
    }
    std::string trial = "wqxxx" + std::string(TAIL);
    // The digits overwrite the end of the stem, so the length stays the same: 7 gives wqxx7 and 42
    // gives wqx42.
    trial.replace(static_cast<size_t>(5 - count), static_cast<size_t>(count), digits.substr(0, static_cast<size_t>(count)));
    trial = fixed(trial, len);
    bool exists = false;
    const int status = host::file_exists(std::string(trim_right(trial)), exists);
    if (status != 0) {
      // Named whole: a name in the working folder fails as the folder's
      // full name with it.
      WQTO1("\\n \\%\\% Unable to tell whether the file \\b'%t'\\b exists.", host::failed_name(), 0, ERRMES);
      // If writing the message failed, ERRMES already holds that error, and it is kept rather than
      // overwritten.
      if (!is_error(ERRMES)) WQTIOS(status);
      if (!is_error(ERRMES)) ERRMES = "E-Cannot test temporary file name";
      PERETM("WQTMPN", ERRMES);
      return;
    }
    // Nothing is created or reserved here: a second call before the caller creates the file
    // returns the same name.
    if (!exists) {
      NAME = trial;
      return;
    }
  }
  WQTO1("\\n \\%\\% Every temporary file name from wqxx1 to wqx99 followed by \\b'%t'\\b is in use.", TAIL, 0,
        ERRMES);
  if (!is_error(ERRMES)) ERRMES = "E-No free temporary file name";
  PERETM("WQTMPN", ERRMES);
}

int32_t NLFNAM(std::string_view NAME, int32_t /*MAXLEN*/, std::string& ERRMES) {
  int32_t length = 0;
  KLSLL(NAME, length, ERRMES);
  return length;
}

// A name of "LOG" with two trailing blanks gives 3.
int32_t opener_name_length(std::string_view NAME) {
  if (is_blank(NAME)) return 0;
  return static_cast<int32_t>(trim_right(NAME).size());
}

}  // namespace novek
