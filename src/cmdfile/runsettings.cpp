// Solution-method settings: the Command-file statements or the terminal
// dialogue, their checks and their echo lines.
#include "cmdfile/runsettings.h"

#include <string_view>

#include "cmdfile/access.h"
#include "runctl/answers.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {
namespace {

// The method settings are the first step of KMONDF and trace under its name.
constexpr std::string_view kName = "KMONDF";

// One message of up to three pieces at the terminal (and the LOG file).
bool say(std::string_view p1, std::string_view p2, std::string_view p3, std::string_view s1, std::string_view s2,
         int32_t i1, int32_t i2, float r1, std::string& ERRMES) {
  // Only the first real and two integers can be passed through here; the remaining slots are
  // filled with a blank and 0. A failed write adds this routine's name to the trace, so callers
  // just return.
  WQTOG('t', 0, p1, p2, p3, s1, s2, " ", i1, i2, r1, 0.0f, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return false;
  }
  return true;
}
bool say(std::string_view p1, std::string& ERRMES) { return say(p1, "\\x", "\\x", " ", " ", 0, 0, 0.0f, ERRMES); }
bool say_s(std::string_view p1, std::string_view s1, std::string& ERRMES) {
  return say(p1, "\\x", "\\x", s1, " ", 0, 0, 0.0f, ERRMES);
}
bool say_i(std::string_view p1, int32_t i1, std::string& ERRMES) {
  return say(p1, "\\x", "\\x", " ", " ", i1, 0, 0.0f, ERRMES);
}
bool say_r(std::string_view p1, float r1, std::string& ERRMES) {
  return say(p1, "\\x", "\\x", " ", " ", 0, 0, r1, ERRMES);
}

// Sets the error text this routine raises and writes its trace.
void raise(std::string_view text, std::string& ERRMES) {
  ERRMES = std::string(text);
  PERETM(kName, ERRMES);
}

// The statement shown with the mark under its second character.
bool show(int32_t K, const Wqcm& CM, std::string& ERRMES) {
  // A negative CMST(K) marks a statement already taken, and its size is still the start position.
  // Both -57 and 57 therefore give start 57 and put the mark at 58. Widening to 64 bits comes
  // before the negation so that it cannot overflow.
  const int64_t start = CM.CMST(K) < 0 ? -static_cast<int64_t>(CM.CMST(K)) : CM.CMST(K);
  CMSEP("sm", K, start + 1, CM, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return false;
  }
  return true;
}

// A one-word value, in lower case, of a statement of PHRASE (value word
// VWN); FOUND 0 when absent.
bool word_value(std::string_view PHRASE, int32_t VWN, int32_t& FOUND, std::string& WORD, Wqcm& CM,
                std::string& ERRMES) {
  // The word gets a buffer of 80 blanks, is lowered in place and then loses its trailing blanks,
  // so callers can compare it with plain literals such as "both". On an error the untrimmed buffer
  // is left behind and must not be used.
  WORD = blanks(80);
  int32_t ival = 0;
  float rval = 0.0f;
  CMPSC(PHRASE, 'c', VWN, FOUND, WORD, ival, rval, CM, ERRMES);
  if (!is_error(ERRMES)) KLTRCS(WORD, "LOWER", ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return false;
  }
  WORD = std::string(trim_right(WORD));
  return true;
}

// Compares remainders, so 2 and 6 agree while 2 and 7 do not. For values of opposite sign the
// remainders of odd numbers differ too: -1 gives -1 and 3 gives 1.
bool same_parity(int32_t a, int32_t b) { return (a % 2) == (b % 2); }

bool parity_method(const MethodSettings& S) {
  // METHOD is stored padded to six characters ("gragg ", "midpt "), so the trailing blank must go
  // before the comparison.
  const std::string_view m = trim_right(S.METHOD);
  return m == "gragg" || m == "midpt";
}

// Statements of automatic accuracy and its figures.
bool accuracy_statements(int32_t MACHF, Wqcm& CM, MethodSettings& S, std::string& ERRMES) {
  int32_t found = 0, ival = 0;
  float rval = 0.0f;
  // Serves only as the character argument CMPSC requires; the calls here ask for an integer or a
  // real and read the result from ival or rval.
  std::string text = blanks(1);
  CMPSC("accuracy figures =", 'i', 4, found, text, ival, rval, CM, ERRMES);
  // The comma form writes the trace entry first and then returns false, so the caller can stop
  // without adding this name a second time.
  if (is_error(ERRMES)) return PERET(kName), false;
  if (found == 0) {
    if (!say_i("(Using default accuracy figures value of %i.)", S.ACCFIG, ERRMES)) return false;
  } else if (ival < 1 || ival > MACHF) {
    if (!say_i("\\n \\%\\% Accuracy figures must be between 1 and %i", MACHF, ERRMES)) return false;
    return raise("E-Unexpected Accuracy figures", ERRMES), false;
  } else {
    S.ACCFIG = ival;
    if (!say_i("(Accuracy figures set at %i.)", S.ACCFIG, ERRMES)) return false;
  }

  CMPSC("accuracy percent =", 'r', 4, found, text, ival, rval, CM, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  if (found == 0) {
    if (!say_r("(Using default accuracy percent value of %r.)", S.ACCPER, ERRMES)) return false;
  } else if (!(rval > 0.0f) || rval > 100.0f) {
    if (!say_s("\\n \\%\\% Accuracy percent must be positive and %s", "not more than 100.", ERRMES)) return false;
    return raise("E-Unexpected Accuracy percent", ERRMES), false;
  } else {
    S.ACCPER = rval;
    if (!say_r("(Accuracy percent set at %r.)", S.ACCPER, ERRMES)) return false;
  }

  std::string word;
  if (!word_value("accuracy criterion =", 4, found, word, CM, ERRMES)) return false;
  // An absent statement leaves ACCCRI as the caller's reset set it; the message only reports that
  // default. The same holds for the other settings in this routine, so the defaults in
  // MethodSettings and the texts here must be changed together.
  if (found == 0) {
    if (!say("(Using default accuracy criterion DATA.)", ERRMES)) return false;
  } else if (word == "data") {
    S.ACCCRI = 'd';
    if (!say("(Accuracy criterion is DATA.)", ERRMES)) return false;
  } else if (word == "solution") {
    S.ACCCRI = 's';
    if (!say("(Accuracy criterion is the SOLUTION.)", ERRMES)) return false;
  } else if (word == "both") {
    S.ACCCRI = 'b';
    if (!say("(Accuracy criterion is both DATA and the SOLUTION.)", ERRMES)) return false;
  } else {
    if (!say_s(" \\%\\% Unexpected accuracy criterion - expect %s.", "'data', 'solution' or 'both'", ERRMES))
      return false;
    return raise("E-Unexpected accuracy criterion", ERRMES), false;
  }

  CMPSC("minimum subinterval length =", 'r', 5, found, text, ival, rval, CM, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  if (found == 0) {
    if (!say_r("(Using default minimum subinterval length of %r.)", S.MINSUB, ERRMES)) return false;
  } else if (!(rval > 0.0f)) {
    if (!say("\\n \\%\\% Minimum subinterval length must be positive.", ERRMES)) return false;
    return raise("E-Unexpected Min subinterval length", ERRMES), false;
  } else {
    S.MINSUB = rval;
    if (!say_r("(Minimum subinterval length set at %r.)", S.MINSUB, ERRMES)) return false;
  }

  if (!word_value("minimum subinterval fails =", 5, found, word, CM, ERRMES)) return false;
  if (found == 0) {
    if (!say_s("(Will STOP %s if minimum subinterval length fails.)", "- the default -", ERRMES)) return false;
  } else if (word == "stop") {
    S.MSFAIL = 's';
    if (!say("(Will STOP if minimum subinterval length fails.)", ERRMES)) return false;
  } else if (word == "continue") {
    S.MSFAIL = 'c';
    if (!say("(Will CONTINUE if minimum subinterval length fails.)", ERRMES)) return false;
  } else {
    if (!say_s(" \\%\\% Unexpected \"minimum subinterval fails =\" value - %s.", "expect 'stop' or 'continue'",
               ERRMES))
      return false;
    return raise("E-Unexpected min subint fails value", ERRMES), false;
  }
  return true;
}

// The statement of the range test of updated values.
bool range_test_updated(Wqcm& CM, MethodSettings& S, std::string& ERRMES) {
  int32_t found = 0;
  std::string word;
  if (!word_value("range test updated values =", 6, found, word, CM, ERRMES)) return false;
  // RTUPD is not touched here. The caller has already set it to 'w' when automatic accuracy is
  // off, which is why the message depends on AUTACC and not on the stored letter.
  if (found == 0) {
    if (S.AUTACC != 0) return say("(Will range test both updated and extrapolated values.)", ERRMES);
    return say_s("(Range test of updated or extrapolated values will %s.)", "produce warnings", ERRMES);
  }
  if (word == "updated") {
    S.RTUPD = 'u';
    return say("(Will only range test updated values.)", ERRMES);
  }
  if (word == "extrapolated") {
    S.RTUPD = 'e';
    return say("(Will only range test extrapolated updated values.)", ERRMES);
  }
  if (word == "both") {
    S.RTUPD = 'b';
    return say("(Will range test both updated and extrapolated values.)", ERRMES);
  }
  if (word == "no") {
    S.RTUPD = 'n';
    return say("(Will range test neither updated nor extrapolated values.)", ERRMES);
  }
  if (word == "warn") {
    S.RTUPD = 'w';
    return say_s("(Range test of updated or extrapolated values will%s.)", "produce warnings", ERRMES);
  }
  if (!say(" \\%\\% Unexpected \"range test updated values =\" value.", "\\n   Expect 'updated', 'extrapolated', 'both', %s.",
           "\\x", "'none' or 'warn' ", " ", 0, 0, 0.0f, ERRMES))
    return false;
  return raise("E-Unexpected range test upd values", ERRMES), false;
}

// The statement of the range test of initial values.
bool range_test_initial(int32_t CMFSW, Wqcm& CM, MethodSettings& S, std::string& ERRMES) {
  int32_t found = 0;
  std::string word;
  // In a terminal run the statement is not looked up at all; found stays 0 and control falls into
  // the default branch below, which only reports.
  if (CMFSW != 0 && !word_value("range test initial values =", 6, found, word, CM, ERRMES)) return false;
  if (found == 0) {
    if (S.AUTACC != 0) return say("(Will range test initial values.)", ERRMES);
    return say("(Range test of initial values will produce warnings.)", ERRMES);
  }
  if (word == "yes") {
    S.RTINI = 'y';
    return say("(Will range test initial values.)", ERRMES);
  }
  if (word == "no") {
    S.RTINI = 'n';
    return say("(Will not range test initial values.)", ERRMES);
  }
  if (word == "warn") {
    S.RTINI = 'w';
    return say("(Range test of initial values will produce warnings.)", ERRMES);
  }
  if (!say_s(" \\%\\% Unexpected \"range test initial values =\" value.\\n %s.", "   Expect 'yes' or 'no' or 'warn'",
             ERRMES))
    return false;
  return raise("E-Unexpected range test initial values", ERRMES), false;
}

// The steps dialogue at the terminal.
bool terminal_steps(MethodSettings& S, std::string& ERRMES) {
  if (!say_s("\\n Do you want to do\\n%s", "    a single multi-step solution [s], or", ERRMES)) return false;
  if (!say_s("    two or more followed by an extrapolation [E] ?\\n%s", "  (Extrapolation [E] is the default.)", ERRMES))
    return false;
  std::string ans = blanks(1);
  ANSCK(ans, " se", ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  // Any answer other than 's' leads to the extrapolation branch, so a blank reply selects the
  // default.
  if (ans[0] == 's') {
    if (!say("\\n How many steps ?", ERRMES)) return false;
    int32_t n = 0;
    WQINIM(n, 1, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    S.NPASS = 1;
    S.MSTSL[0] = n;
    S.EXTRAP = 0;
    return true;
  }
  S.EXTRAP = 1;
  if (!say_i("\\n  How many multi-step solutions (max is %i).", kMaxPasses, ERRMES)) return false;
  WQBET(2, kMaxPasses, S.NPASS, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  if (!say("\\n Numbers of steps in EACH one? ", ERRMES)) return false;
  std::vector<int32_t> counts(kMaxPasses, 0);
  WQINIA(kMaxPasses, counts, 1, S.NPASS, 1, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  // Entries past NPASS are set to 0, because the dialogue may be repeated: if three counts were
  // rejected and two are given next, the old third one must not survive.
  for (int32_t p = 0; p < kMaxPasses; ++p) S.MSTSL[static_cast<size_t>(p)] = p < S.NPASS ? counts[p] : 0;
  return true;
}

// The "steps = ... ;" statement and what follows from it.
bool command_steps(Wqcm& CM, MethodSettings& S, std::string& ERRMES) {
  int32_t k = 0;
  CMGNCK("steps =", k, CM, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  if (k == 0) {
    // Leaving out the statement is an error unless automatic accuracy is on, which then supplies
    // 2, 4 and 6. These rise and are all even, so they pass the order and parity checks below for
    // each method.
    if (S.AUTACC == 0) {
      if (!say("\\n \\%\\% Number of steps has not been specified.", "\\n (Put a statement of the form",
               "\\n  \"steps = ... ;\"\\n%s", " in your Command file.)", " ", 0, 0, 0.0f, ERRMES))
        return false;
      return raise("E-Number of steps not specified", ERRMES), false;
    }
    S.NPASS = 3;
    S.MSTSL = {2, 4, 6};
  } else {
    // NPASS doubles as the counter of words read. For "steps = 2 4 6 ;" the loop runs three times
    // and stops at the ";", which ends each stored statement, leaving NPASS 3 and MSTSL 2, 4, 6.
    S.NPASS = 0;
    std::string word;
    int32_t next = 0;
    CMGNWC(word, k, 1, next, 2, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    while (trim_right(word) != ";") {
      ++S.NPASS;
      // Tested before the value is stored, so an extra word cannot be written past the end of
      // MSTSL.
      if (S.NPASS > kMaxPasses) {
        if (!show(k, CM, ERRMES)) return false;
        if (!say_i(" \\%\\% At most %i separate solutions are allowed.", kMaxPasses, ERRMES)) return false;
        return raise("E-Too many solutions requested", ERRMES), false;
      }
      int32_t valid = 0, value = 0;
      WQCTIP(word, valid, value, ERRMES);
      if (is_error(ERRMES)) return PERET(kName), false;
      if (valid == 0) {
        if (!show(k, CM, ERRMES)) return false;
        if (!say(" \\%\\% Integer number of steps expected but not found.", ERRMES)) return false;
        return raise("E-integer steps expected", ERRMES), false;
      }
      S.MSTSL[static_cast<size_t>(S.NPASS - 1)] = value;
      // Each count is read whole, however wide the one before it was.
      word.clear();
      CMGNWC(word, k, next, next, 0, CM, ERRMES);
      if (is_error(ERRMES)) return PERET(kName), false;
    }
    if (S.NPASS == 0) {
      if (!show(k, CM, ERRMES)) return false;
      if (!say(" \\%\\% No step numbers present.", ERRMES)) return false;
      return raise("E-No step numbers", ERRMES), false;
    }
    // Checked only when the statement was given, since the default set already has three counts.
    if (S.AUTACC != 0 && S.NPASS != 3) {
      if (!show(k, CM, ERRMES)) return false;
      if (!say_s(" \\%\\% Three different step numbers are required if \\n%s",
                 "  you specify step numbers and automatic accuracy.", ERRMES))
        return false;
      return raise("E-Unexpected number of steps specified", ERRMES), false;
    }
    int32_t again = 0;
    // The first search took its statement, so the same search now finds a further one, if there is
    // one. It has to follow the reading of the first statement, and its number goes in a separate
    // variable because k is still needed to show the first.
    CMGNCK("steps =", again, CM, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (again != 0) {
      if (!say_s("\\n \\%\\% Only one \"steps = ... ;\" statement is allowed %s", "in a Command file.", ERRMES))
        return false;
      return raise("E-Two 'STEPS =' statements", ERRMES), false;
    }
  }
  // More than one solution means extrapolation, so the flag is derived from NPASS and not read
  // from a statement of its own.
  S.EXTRAP = S.NPASS != 1 ? 1 : 0;
  if (!say_s("\\n (Method is %t.)", S.METHOD, ERRMES)) return false;
  if (S.NPASS > 1) {
    for (int32_t p = 1; p < S.NPASS; ++p) {
      // Equal neighbours fail as well: 2 4 4 is rejected just like 4 2 6. When k is 0 the counts
      // came from the default set and there is no statement to show.
      if (S.MSTSL[static_cast<size_t>(p)] <= S.MSTSL[static_cast<size_t>(p - 1)]) {
        if (k != 0 && !show(k, CM, ERRMES)) return false;
        if (!say(" \\%\\% Numbers of steps must be in increasing order.", ERRMES)) return false;
        return raise("E-Step numbers not in increasing order", ERRMES), false;
      }
    }
    if (parity_method(S)) {
      for (int32_t p = 1; p < S.NPASS; ++p) {
        // Comparing each count with the first is enough to prove that all agree. With Gragg, 2 4 7
        // rises but fails here because 7 is odd; with Euler it is accepted.
        if (!same_parity(S.MSTSL[static_cast<size_t>(p)], S.MSTSL[0])) {
          if (k != 0 && !show(k, CM, ERRMES)) return false;
          if (!say_s(" \\%\\% For this method, all step numbers %s", "must be even or all must be odd.", ERRMES))
            return false;
          return raise("E-Step numbers inconsistent", ERRMES), false;
        }
      }
    }
  }
  // A step count of 0 would be a solution of no steps at all.
  for (int32_t p = 0; p < S.NPASS; ++p) {
    // The order check does not cover this: 0 2 4 rises and is all even, and a single count is not
    // compared with anything, so "steps = 0 ;" is stopped only here.
    if (S.MSTSL[static_cast<size_t>(p)] < 1) {
      if (k != 0 && !show(k, CM, ERRMES)) return false;
      if (!say(" Each answer must be at least one.", ERRMES)) return false;
      return raise("E-Unexpected input in non-recovery mode", ERRMES), false;
    }
  }
  if (S.NPASS == 1) {
    if (!say_i(" (Doing a single %i-step solution.)", S.MSTSL[0], ERRMES)) return false;
  } else if (S.NPASS == 3) {
    // The message has three counts but say carries only two integers, so the first is turned into
    // digits and passed as text, cut to the length WQPITC reports.
    std::string first = blanks(12);
    int32_t len = 0;
    WQPITC(S.MSTSL[0], first, len, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    if (!say(" (Extrapolating from %s, %i and %i-step solutions.)", "\\x", "\\x", first.substr(0, len), " ",
             S.MSTSL[1], S.MSTSL[2], 0.0f, ERRMES))
      return false;
  } else {
    if (!say(" (Extrapolating from %i and %i-step solutions.)", "\\x", "\\x", " ", " ", S.MSTSL[0], S.MSTSL[1], 0.0f,
             ERRMES))
      return false;
  }

  // The statement number is found first (and given back) so that it can be
  // shown when the statement is ignored.
  int32_t ks = 0;
  CMGNCK("subintervals =", ks, CM, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  // Flipping the sign back makes the statement available again; otherwise the CMPSC call below
  // would not find it and the value would be treated as absent.
  if (ks != 0) CM.CMST(ks) = -CM.CMST(ks);
  int32_t found = 0, n = 0;
  float rval = 0.0f;
  std::string text = blanks(1);
  CMPSC("subintervals =", 'i', 3, found, text, n, rval, CM, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  // With neither a statement nor automatic accuracy, NSUBIN keeps the value the caller passed in.
  // The default of 2 goes with automatic accuracy, where NPASS is 3, so the final reset to 1 for
  // single solutions does not undo it.
  if (found == 0) {
    if (S.AUTACC != 0) {
      S.NSUBIN = 2;
      if (!say("(Setting 2 subintervals initially, by default.)", ERRMES)) return false;
    }
  } else if (n < 1) {
    if (!say("\\n \\%\\% Error in \"subintervals =\" statement in Command file:",
             "\\n  Number of subintervals must be at least 1.", "\\x", " ", " ", 0, 0, 0.0f, ERRMES))
      return false;
    return raise("E-Subinterval number problem", ERRMES), false;
  } else if (S.NPASS > 1) {
    S.NSUBIN = n;
    if (!say_i("\\n (Number of subintervals is %i.)", n, ERRMES)) return false;
  } else {
    if (!show(ks, CM, ERRMES)) return false;
    if (!say_s(" \\%\\% Ignoring \"subintervals =\" statement since are\\n%s",
               "  only doing a single multi-step calculation.", ERRMES))
      return false;
    S.NSUBIN = 1;
  }
  return true;
}

// The checks of the step counts of an extrapolation given at the terminal;
// false with a message when they fail.
bool counts_acceptable(const MethodSettings& S, std::string& ERRMES) {
  for (int32_t p = 0; p < S.NPASS; ++p) {
    const int32_t c = S.MSTSL[static_cast<size_t>(p)];
    // The result of say is dropped and false returned either way. The caller must look at ERRMES
    // to tell a rejected answer, which may be asked again, from a failed write. Testing for 1
    // first also means that the parity test sees only positive counts.
    if (c < 1) return say(" Each answer must be at least one.", ERRMES), false;
    if (parity_method(S) && !same_parity(c, S.MSTSL[0]))
      return say(" For this method, all must be even or all must be odd.", ERRMES), false;
  }
  // Runs after the loop above, so a list with several faults, such as 4 0, gets the message about
  // the minimum and not the one about order.
  for (int32_t p = 1; p < S.NPASS; ++p)
    if (S.MSTSL[static_cast<size_t>(p)] <= S.MSTSL[static_cast<size_t>(p - 1)])
      return say("\\n Numbers of steps must be in increasing order.", ERRMES), false;
  return true;
}

}  // namespace

void settle_method_settings(int32_t DOSIM, Wqcm& CM, MethodSettings& S, std::string& ERRMES) {
  int32_t recovery = 0, cmfsw = 0, machf = 0;
  WQREC(recovery, ERRMES);
  if (!is_error(ERRMES)) WQCMDF(cmfsw, ERRMES);
  if (!is_error(ERRMES)) WQBNF1("machf", machf, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  const int32_t nsubin = S.NSUBIN;
  // Everything goes back to its default except NSUBIN, which is saved around the reset because
  // some paths, such as the terminal dialogue with extrapolation, never set it and rely on the
  // incoming value.
  S = MethodSettings{};
  S.NSUBIN = nsubin;

  if (DOSIM != 0) {
    // Gragg is preset, so a blank answer at the terminal or a missing "method =" statement keeps
    // it without a branch of its own.
    char letter = 'g';
    if (cmfsw == 0) {
      if (!say_s("\\n Which method?  Johansen [j], Euler [e], midpoint [m] or\\n%s", "  (the default) Gragg [G]",
                 ERRMES))
        return;
      std::string ans = blanks(1);
      ANSCK(ans, "jemg ", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (ans[0] != ' ') letter = ans[0];
    } else {
      CMPYN("scale equations", S.SCALEQ, "The equations will be scaled before solving",
            "The equations will not be scaled before solving", CM, ERRMES);
      // Must be settled before the steps are read: AUTACC decides whether the accuracy statements
      // are read, whether a missing "steps =" is allowed and whether exactly three solutions are
      // required.
      if (!is_error(ERRMES))
        CMPYN("automatic accuracy", S.AUTACC, "Automatic accuracy testing will be done",
              "Automatic accuracy testing will not be done", CM, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (S.AUTACC != 0 && !accuracy_statements(machf, CM, S, ERRMES)) return;
      // Must come before range_test_updated, which reports this default but does not store it; an
      // explicit statement can still replace the 'w'.
      if (S.AUTACC == 0) S.RTUPD = 'w';
      if (!range_test_updated(CM, S, ERRMES)) return;
      int32_t found = 0;
      CMPSOC("method =", 3, "jemg", found, letter, CM, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
    if (letter == 'j') {
      // Johansen is stored as a single Euler step: METHOD "euler " with one count of 1. The "steps
      // =" and "subintervals =" statements are not consulted on this path.
      S.NPASS = 1;
      S.MSTSL = {1, 0, 0};
      S.METHOD = "euler ";
      if (cmfsw != 0 && !say("\\n (Using Johansen's method.)", ERRMES)) return;
      // Can be true only in a Command-file run, since the terminal branch leaves AUTACC at its
      // reset value.
      if (S.AUTACC != 0) {
        if (!say_s(" \\%\\% Automatic accuracy cannot be used %s", "with Johansen's method", ERRMES)) return;
        return raise("E-Johansen and auto accuracy inconsistent", ERRMES);
      }
    } else {
      S.METHOD = letter == 'e' ? "euler " : letter == 'm' ? "midpt " : "gragg ";
      if (cmfsw != 0) {
        if (!command_steps(CM, S, ERRMES)) return;
      } else {
        for (;;) {
          if (!terminal_steps(S, ERRMES)) return;
          // A single solution has no second count to compare, so it leaves the loop without the
          // checks on order and parity.
          if (S.EXTRAP == 0) break;
          if (counts_acceptable(S, ERRMES)) break;
          // Separates the two meanings of false from counts_acceptable: with an error set the run
          // must stop, without one the answers were merely rejected.
          if (is_error(ERRMES)) return;
          // Without recovery a rejected answer ends the dialogue with an error; asking again is
          // reserved for runs that may recover.
          if (recovery == 0) return raise("E-Unexpected input in non-recovery mode", ERRMES);
          if (!say("  Please enter the information again.", ERRMES)) return;
        }
      }
    }
  }

  // This part also runs when there is no simulation. Setting 'w' first keeps the stored letter in
  // step with the "will produce warnings" message given when no statement is found.
  if (S.AUTACC == 0) S.RTINI = 'w';
  if (!range_test_initial(cmfsw, CM, S, ERRMES)) return;
  // Comes last so that it overrides both the value kept from the caller and any set on the way:
  // subintervals are used only with extrapolation.
  if (S.EXTRAP == 0) S.NSUBIN = 1;
}

}  // namespace novek
