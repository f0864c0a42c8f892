/*
 * Reports failed data assertions and, for the end of a run, how many warnings there were. The
 * letter in g_assertion_mode and the shared warning counters steer the reporting. KMASF1 handles a
 * failing element and clears HOLDS; KMASF2 then closes the failed assertion, either with an error
 * or by raising the count that shown() tests and KMERWA prints. The letter must be set before the
 * first assertion, or the default "y" applies.
 */
#include "multistep/assertions.h"

#include "cmdfile/runkinds.h"
#include "multistep/rangetest.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

namespace {

char g_assertion_mode = 'y';

// Failures are shown unless the setting is "w" and the assertion warnings
// are already past their limit.
bool shown() {
  // The test is "greater than" and KMASF2 raises the count after reporting, so starting from 0 a
  // limit of 3 lets four failed assertions through. Elements do not raise it, so those of one
  // assertion are shown or hidden together.
  const WarningCounters& wc = warning_counters();
  return !(g_assertion_mode == 'w' && wc.assertion_count > wc.assertion_limit);
}

}  // namespace

void set_assertion_mode(char mode) { g_assertion_mode = mode; }
char assertion_mode() { return g_assertion_mode; }

void KMASF1(int32_t& HOLDS, int32_t D, std::string_view LABEL, const std::array<int32_t, 7>& INDEX,
            const std::array<int32_t, 7>& SETNO, int32_t MMNST, const Store<int32_t>& ELAD,
            const Store<char>& STELST, const Store<std::string>& STNM, int32_t MMEL,
            const Store<std::string>& STEL, std::string& ERRMES) {
  static const char* kName = "KMASF1";
  if (g_assertion_mode == 'n') return;
  const bool show = shown();
  // Cleared before the display test, so that a hidden failure still reaches the caller.
  HOLDS = 0;
  if (!show) return;
  if (is_blank(LABEL)) {
    WQTO("\\n \\%\\% This assertion does not hold", ERRMES);
  } else {
    WQTO1("\\n \\%\\% Assertion '%t' does not hold", LABEL, 0, ERRMES);
  }
  if (is_error(ERRMES)) return PERET(kName);
  KMSAD(D, " ", INDEX, SETNO, MMNST, ELAD, STELST, STNM, MMEL, STEL, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

void KMASF2(std::string_view LABEL, int32_t& HOLDS, std::string& ERRMES) {
  static const char* kName = "KMASF2";
  if (g_assertion_mode == 'n') {
    HOLDS = 1;
    return;
  }
  WarningCounters& wc = warning_counters();
  if (shown()) {
    if (is_blank(LABEL)) {
      WQTO("\\n This assertion does not hold.\\n", ERRMES);
    } else {
      WQTO1("\\n Assertion '%t' does not hold.\\n", LABEL, 0, ERRMES);
    }
    if (is_error(ERRMES)) return PERET(kName);
    // Under "y" shown() is true whatever the count, so the warning limit cannot suppress this
    // error.
    if (g_assertion_mode != 'w') {
      ERRMES = "E-Assertion does not hold";
      PERETM(kName, ERRMES);
      return;
    }
    HOLDS = 1;
  }
  // Hidden failures count too: with a limit of 3, five failures show four reports and a total of
  // 5.
  ++wc.assertion_count;
}

void KMERWA(std::string& ERRMES) {
  static const char* kName = "KMERWA";
  const WarningCounters& wc = warning_counters();
  const int32_t T = wc.range_count[0] + wc.range_count[1] + wc.range_count[2];
  if (T > 0) {
    WQTOG('t', 0, "\\n \\%\\%WARNING. There have been %i range-check warnings.",
          "\\n  [Search for '\\%\\% Test that ' in your log \\n%s", "\\x",
          "    file to see the first few of each type of these warnings.]", " ", " ", T, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // Names only the kinds of values whose own counter is above zero.
    std::string kinds = " ";
    if (wc.range_count[0] > 0) kinds += "Initial ";
    if (wc.range_count[1] > 0) kinds += "Updated ";
    if (wc.range_count[2] > 0) kinds += "Extrapolated ";
    WQTO1("  These warnings relate to the following types of values:\\n%t", kinds, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  if (wc.assertion_count >= 1) {
    WQTOG('t', 0, "\\n \\%\\%WARNING. There have been %i warnings that %s.",
          "\\n  [Search for \"\\%\\% Assertion \" or \"\\%\\% This assertion\"\\n%s", "\\x", "an assertion failed",
          " in your log file to see the first few of these warnings.]", " ", wc.assertion_count, 0, 0.0f, 0.0f,
          ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
}

}  // namespace novek
