// Statement access routines of the Command-file store, the debug option
// list and the count of the extra statements.
#include "cmdfile/access.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "host/hostfile.h"
#include "host/staging.h"
#include "runctl/runctl.h"

namespace novek {

namespace {

// The characters of statement K, or an empty view when K or its positions
// are outside the store.
std::string_view statement(const Wqcm& CM, int32_t K) {
  const int64_t nstat = std::min<int64_t>(CM.NCM, std::min(CM.CMST.extent(), CM.CMEN.extent()));
  if (K < 1 || K > nstat) return {};
  // CMGNCK makes a start negative to mark the statement as taken; the absolute value gives the
  // position either way, so taken statements can still be read.
  const int64_t s = std::llabs(static_cast<long long>(CM.CMST(K)));
  const int64_t e = CM.CMEN(K);
  if (s < 1 || e < s || e > CM.CMCH.extent()) return {};
  // Positions are 1-based and inclusive: s = 5 and e = 9 give offset 4 and length 5. The view
  // points into CM's own characters and is good only while they stay in place.
  return std::string_view(CM.CMCH.data() + (s - 1), static_cast<std::size_t>(e - s + 1));
}

// Does no range check of its own: K must already be known to be good, for instance from a
// non-empty statement or a successful take_word.
int64_t statement_start(const Wqcm& CM, int32_t K) { return std::llabs(static_cast<long long>(CM.CMST(K))); }

// The word after SKIP words from relative position FROM: FOUND 0 when the
// statement has no such word. FIRST and LAST are relative positions.
void find_word(std::string_view text, int32_t FROM, int32_t SKIP, int32_t& FOUND, int32_t& FIRST, int32_t& LAST,
               std::string& ERRMES) {
  int32_t pos = std::max(FROM, 1);
  // SKIP must be 0 or more. With SKIP 2 the words at n = 0 and n = 1 are passed over and the one
  // at n = 2 is returned; a negative SKIP never equals n, so the search runs to the end and gives
  // FOUND 0.
  for (int32_t n = 0;; ++n) {
    WQGNW3(text, pos, 0, "", 1, FOUND, FIRST, LAST, ERRMES);
    if (is_error(ERRMES) || FOUND == 0 || n == SKIP) return;
    pos = LAST + 1;
  }
}

std::string_view word_at(std::string_view text, int32_t first, int32_t last) {
  return text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// The word after SKIP words from FROM, whole; internal error when absent.
bool take_word(const Wqcm& CM, int32_t K, int32_t FROM, int32_t SKIP, std::string& word, int32_t& first,
               int32_t& NEXT, std::string_view routine, std::string& ERRMES) {
  const std::string_view text = statement(CM, K);
  int32_t found = 0, last = 0;
  find_word(text, FROM, SKIP, found, first, last, ERRMES);
  if (is_error(ERRMES)) {
    PERET(routine);
    return false;
  }
  if (found == 0) {
    WQPGER(0);
    ERRMES = "E-Word not found";
    PERETM(routine, ERRMES);
    return false;
  }
  word = std::string(word_at(text, first, last));
  NEXT = last + 1;
  return true;
}

// Digits only, within the 32-bit range.
bool parse_count(std::string_view word, int32_t& value) {
  const std::string_view w = trim_right(word);
  if (w.empty() || w.size() > 10) return false;
  // For two strings of ten digits, text order is the same as number order, so "2147483648" is
  // refused before it is converted. More than ten characters are refused even if the first ones
  // are zeros.
  if (w.size() == 10 && w > "2147483647") return false;
  int32_t valid = 0;
  std::string e = blanks(70);
  WQCTIP(w, valid, value, e);
  return valid != 0 && !is_error(e);
}

// The first statement whose leading words equal the words of PHRASE
// (letter case ignored), taken ones too when TAKEN, or 0; ROUTINE names the
// caller in the trace.
int32_t find_statement(std::string_view PHRASE, bool taken, const Wqcm& CM, std::string_view routine,
                       std::string& ERRMES) {
  std::vector<std::string_view> words;
  for (int32_t pos = 1;;) {
    int32_t found = 0, first = 0, last = 0;
    WQGNWL(PHRASE, pos, found, first, last, ERRMES);
    if (is_error(ERRMES)) {
      PERET(routine);
      return 0;
    }
    if (found == 0) break;
    words.push_back(word_at(PHRASE, first, last));
    pos = last + 1;
  }
  // Without this stop an empty phrase would match the first statement it met, since there would be
  // no word to differ.
  if (words.empty()) {
    WQPGER(0);
    ERRMES = "E-Word not found in KEYWRD";
    PERETM(routine, ERRMES);
    return 0;
  }
  for (int32_t k = 1; k <= CM.NCM; ++k) {
    // A start of 0 is passed over in both modes; a negative one, the mark of a taken statement,
    // only when taken is false.
    if (k > CM.CMST.extent() || CM.CMST(k) == 0 || (!taken && CM.CMST(k) < 0)) continue;
    const std::string_view text = statement(CM, k);
    int32_t pos = 1;
    bool equal = true;
    for (const std::string_view w : words) {
      int32_t found = 0, first = 0, last = 0;
      WQGNW3(text, pos, 0, "", 1, found, first, last, ERRMES);
      if (is_error(ERRMES)) {
        PERET(routine);
        return 0;
      }
      // same stays 0 when the statement runs out of words, so a statement shorter than the phrase
      // is no match. A longer one matches on its leading words alone.
      int32_t same = 0;
      if (found != 0) ICCHEQ(word_at(text, first, last), w, same, ERRMES);
      if (same == 0) {
        equal = false;
        break;
      }
      pos = last + 1;
    }
    if (equal) return k;
  }
  return 0;
}

}  // namespace

void CMGNCK(std::string_view PHRASE, int32_t& K, Wqcm& CM, std::string& ERRMES) {
  K = find_statement(PHRASE, false, CM, "CMGNCK", ERRMES);
  // The search gave only a statement with a positive start, so the change of sign marks it as
  // taken and the next call with this phrase moves on to another. An error or no match gives K = 0
  // and changes nothing.
  if (K != 0) CM.CMST(K) = -CM.CMST(K);
}

void CMRFPC(int32_t K, int32_t P, std::string& TEXT, const Wqcm& CM, std::string& /*ERRMES*/) {
  // The length of TEXT is the caller's choice and is kept; what is not filled stays blank. With
  // TEXT 10 long, a statement of 12 characters and P = 8, five characters are copied and five
  // blanks follow.
  TEXT.assign(TEXT.size(), ' ');
  const std::string_view text = statement(CM, K);
  if (P < 1 || P > static_cast<int32_t>(text.size())) return;
  const std::size_t n = std::min(TEXT.size(), text.size() - static_cast<std::size_t>(P - 1));
  std::copy_n(text.begin() + (P - 1), n, TEXT.begin());
}

void CMGNWC(std::string& WORD, int32_t K, int32_t FROM, int32_t& NEXT, int32_t SKIP, const Wqcm& CM,
            std::string& ERRMES) {
  std::string word;
  int32_t first = 0;
  if (!take_word(CM, K, FROM, SKIP, word, first, NEXT, "CMGNWC", ERRMES)) return;
  if (WORD.empty())
    WORD = word;
  else
    store(WORD, word);
}

// Returns silently unless the name is the commit lock's, either as written or after resolved_name,
// so another spelling that resolves to it is caught too.
void CMLKNM(int32_t K, int32_t VWN, std::string_view NAME, const Wqcm& CM, std::string& ERRMES) {
  const std::string name(trim_right(NAME));
  if (name.empty()) return;
  const std::string file = host::resolved_name(name);
  if (!host::is_commit_lock_name(name) && !host::is_commit_lock_name(file)) return;
  // The statement, the name in it marked.
  const std::string_view text = statement(CM, K);
  // K is 0 when the phrase overload found no statement; then the marked line is left out but the
  // refusal still follows.
  if (!text.empty()) {
    int32_t found = 0, first = 1, last = 0;
    find_word(text, 1, VWN - 1, found, first, last, ERRMES);
    // Both the start and first are 1-based, hence the - 1: a statement at 101 with the word at 5
    // gives 105. If word VWN is not there, the mark goes to the statement's first character.
    if (!is_error(ERRMES)) CMSEP("sm", K, statement_start(CM, K) + (found != 0 ? first : 1) - 1, CM, ERRMES);
    if (is_error(ERRMES)) return PERET("CMLKNM");
  }
  WQTO2("\\n \\%\\% This statement names the file '%t',",
        "\\n  the file that the commits of this program lock in its folder:\\n  no file of a run is written there.",
        file, " ", 0, 0, ERRMES);
  if (!is_error(ERRMES)) WQTO(" Give the file another name and run again.", ERRMES);
  if (is_error(ERRMES)) return PERET("CMLKNM");
  ERRMES = "E-File named as the commits' lock";
  PERETM("CMLKNM", ERRMES);
}

void CMLKNM(std::string_view PHRASE, int32_t VWN, std::string_view NAME, const Wqcm& CM, std::string& ERRMES) {
  if (!host::is_commit_lock_name(trim_right(NAME)) &&
      !host::is_commit_lock_name(host::resolved_name(std::string(trim_right(NAME)))))
    return;
  // Taken statements are searched too, because the one that gave the name may already have been
  // marked by CMGNCK.
  const int32_t k = find_statement(PHRASE, true, CM, "CMLKNM", ERRMES);
  if (is_error(ERRMES)) return;
  CMLKNM(k, VWN, NAME, CM, ERRMES);
}

// Reads taken statements as well as untaken ones, marks none, and returns each name once in the
// order first met. On an error it returns the names gathered so far, with ERRMES set.
std::vector<std::string> shock_file_names(const Wqcm& CM, std::string& ERRMES) {
  std::vector<std::string> names;
  auto lower = [](std::string_view w) {
    std::string r(w);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
  };
  for (int32_t k = 1; k <= CM.NCM; ++k) {
    const std::string_view text = statement(CM, k);
    std::vector<std::string_view> words;
    for (int32_t pos = 1; words.size() < 64;) {
      int32_t found = 0, first = 0, last = 0;
      find_word(text, pos, 0, found, first, last, ERRMES);
      if (is_error(ERRMES)) {
        PERET("SHKFNM");
        return names;
      }
      if (found == 0) break;
      words.push_back(word_at(text, first, last));
      pos = last + 1;
    }
    if (words.empty()) continue;
    const std::string key = lower(words[0]);
    if (key != "shock" && key != "ashock" && key != "tshock") continue;
    size_t w = 1;
    while (w < words.size() && words[w] != "=") ++w;
    // w is at "=" and steps past it. For "shock v = select from file f ;" w goes from 2 to 3, then
    // to 5, where "file" must stand, and the name is words[6]. With no "=" w runs past the end and
    // the next test drops the statement.
    if (++w < words.size() && lower(words[w]) == "select") w += 2;  // "select from"
    if (w + 1 >= words.size() || lower(words[w]) != "file") continue;
    std::string name(words[w + 1]);
    WQOMQ(name, ERRMES);
    if (is_error(ERRMES)) {
      PERET("SHKFNM");
      return names;
    }
    name = std::string(trim_right(name));
    if (name.empty() || name == ";" || std::find(names.begin(), names.end(), name) != names.end()) continue;
    names.push_back(name);
  }
  return names;
}

// P is a position in the whole store, not in the statement; the character number printed at the
// end is relative to the statement.
void CMSEP(std::string_view KIND, int32_t K, int64_t P, const Wqcm& CM, std::string& ERRMES) {
  const std::string_view text = statement(CM, K);
  const int64_t s = text.empty() ? 0 : statement_start(CM, K);
  const int64_t e = s + static_cast<int64_t>(text.size()) - 1;
  const int64_t n = e - s + 1;
  int64_t p = P;
  // A position up to three past the end is drawn back to the last character: with e = 120, P = 122
  // is marked at 120. Anything further out is an internal error.
  if (p > e && p <= e + 3) p = e;
  if (text.empty() || p < s || p > e) {
    WQTO2("\\n \\%\\% START=%i, END=%i", "\\x", " ", " ", static_cast<int32_t>(s), static_cast<int32_t>(e), ERRMES);
    if (!is_error(ERRMES)) WQTO1(" but CMCHPS=%i", " ", static_cast<int32_t>(P), ERRMES);
    WQPGER(0);
    ERRMES = "E-CMCHPS is out of range";
    PERETM("CMSEP", ERRMES);
    return;
  }
  int64_t from = s, col = 0;
  // Chooses a window of up to 76 characters that holds p. For a statement at 1 to 200, p = 190
  // shows 125 to 200 with the mark in column 66, p = 20 shows 1 to 76 with column 20, and p = 100
  // shows 63 to 138 with column 38.
  if (n <= 76) {
    col = p - s + 1;
  } else if (e - p <= 38) {
    from = e - 75;
    col = 76 - (e - p);
  } else if (p - s <= 38) {
    col = p - s + 1;
  } else {
    from = p - 37;
    col = 38;
  }
  if (col < 1 || col > 76) {
    WQPGER(0);
    ERRMES = "E-Unexpected LNPOS";
    PERETM("CMSEP", ERRMES);
    return;
  }
  std::string kind;
  if (KIND == "sy")
    kind = "Syntax";
  else if (KIND == "sm")
    kind = "Semantic";
  else {
    WQPGER(0);
    ERRMES = "E-Unexpected TYPE";
    PERETM("CMSEP", ERRMES);
    return;
  }
  const std::string line1(text.substr(static_cast<std::size_t>(from - s), static_cast<std::size_t>(std::min<int64_t>(76, e - from + 1))));
  std::string line2 = blanks(76);
  line2[static_cast<std::size_t>(col - 1)] = '?';
  WQTO2("\\n %t\\n %t", "\\x", line1, line2, 0, 0, ERRMES);
  if (!is_error(ERRMES))
    WQTOG('t', 0, " \\%\\% %t error in Command file statement number %i near", "\\n      character number %i.", "\\x",
          kind, " ", " ", K, static_cast<int32_t>(p - s + 1), 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) PERET("CMSEP");
}

void CMEXWD(std::string_view EXPECTED, int32_t FROM, int32_t& NEXT, int32_t SKIP, int32_t K, const Wqcm& CM,
            std::string& ERRMES) {
  std::string word;
  int32_t first = 0;
  if (!take_word(CM, K, FROM, SKIP, word, first, NEXT, "CMEXWD", ERRMES)) return;
  int32_t equal = 0;
  ICCEQ2(word, EXPECTED, equal, ERRMES);
  if (equal != 0) return;
  // The mark stands under the first character of the word found.
  CMSEP("sm", K, statement_start(CM, K) + first - 1, CM, ERRMES);
  if (!is_error(ERRMES))
    WQTO2(" Expected '%t' but found '%t'.", "\\x", EXPECTED, word, 0, 0, ERRMES);
  if (is_error(ERRMES)) {
    PERET("CMEXWD");
    return;
  }
  ERRMES = "E-Error in Command file statement";
  PERETM("CMEXWD", ERRMES);
}

void CMPSC(std::string_view PHRASE, char KIND, int32_t VWN, int32_t& FOUND, std::string& TEXT, int32_t& IVAL,
           float& RVAL, Wqcm& CM, std::string& ERRMES) {
  // The results are reset first, so a caller that gets FOUND 0 sees blanks and -1, not old values.
  // TEXT keeps its length, which later limits the word.
  FOUND = 0;
  TEXT.assign(TEXT.size(), ' ');
  IVAL = -1;
  RVAL = -1.0f;
  if (KIND != 'c' && KIND != 'i' && KIND != 'r') {
    WQPGER(0);
    ERRMES = "E-Unexpected EXVAL";
    PERETM("CMPSC", ERRMES);
    return;
  }
  // The first pass reads the statement, and the loop then goes round again to look for a repeat.
  // CMGNCK has marked the first as taken, so a second match is a different statement; k = 0 is the
  // normal way out.
  for (;;) {
    int32_t k = 0;
    CMGNCK(PHRASE, k, CM, ERRMES);
    if (is_error(ERRMES)) {
      PERET("CMPSC");
      return;
    }
    if (k == 0) return;
    const int64_t start = statement_start(CM, k);
    auto user_error = [&](int64_t at, std::string_view p1, std::string_view p2, std::string_view s1, int32_t i1,
                          int32_t i2, std::string_view fail) {
      CMSEP("sm", k, at, CM, ERRMES);
      if (!is_error(ERRMES)) WQTOG('t', 0, p1, p2, "\\x", s1, " ", " ", i1, i2, 0.0f, 0.0f, ERRMES);
      if (is_error(ERRMES)) {
        PERET("CMPSC");
        return;
      }
      ERRMES = std::string(fail);
      PERETM("CMPSC", ERRMES);
    };
    if (FOUND == 1) {
      user_error(start, "\\%\\% Found more than one command beginning with \\n '%t'", "\\n This should not happen.",
                 PHRASE, 0, 0, "E-Repeated command not allowed here");
      return;
    }
    FOUND = 1;
    std::string word;
    int32_t first = 0, next = 0;
    if (!take_word(CM, k, 1, VWN - 1, word, first, next, "CMPSC", ERRMES)) return;
    const int64_t at = start + first - 1;
    if (KIND == 'c') {
      if (word == ";") {
        user_error(at, "Expected word after \\b\"%t\".", "\\x", PHRASE, 0, 0,
                   "E-Expected word in Command file statement");
        return;
      }
      // A word too long for TEXT is refused instead of cut; an empty TEXT sets no limit.
      if (!TEXT.empty() && word.size() > TEXT.size()) {
        user_error(at, " \\%\\% The word after \"%t\" has %i characters;", "\\n  at most %i are allowed here.", PHRASE,
                   static_cast<int32_t>(word.size()), static_cast<int32_t>(TEXT.size()),
                   "E-Word too long in Command file statement");
        return;
      }
      if (TEXT.empty())
        TEXT = word;
      else
        store(TEXT, word);
    } else if (KIND == 'i') {
      int32_t magnitude = 0;
      if (word.size() > 1 && word[0] == '-' && parse_count(std::string_view(word).substr(1), magnitude)) {
        IVAL = -1;
        user_error(at, "The integer after \\b\"%t\" must be positive,", " not -%i.", PHRASE, magnitude, 0,
                   "E-Negative integer in Command file statement");
        return;
      }
      if (!parse_count(word, IVAL)) {
        IVAL = -1;
        user_error(at, "Expected integer after \\b\"%t\".", "\\x", PHRASE, 0, 0,
                   "E-Expected integer in Command file statement");
        return;
      }
    } else {
      int32_t valid = 0;
      WQCHTR(word, valid, RVAL, ERRMES);
      if (is_error(ERRMES)) {
        PERET("CMPSC");
        return;
      }
      if (valid == 0) {
        RVAL = -1.0f;
        user_error(at, "Expected real number after \\b\"%t\".", "\\x", PHRASE, 0, 0,
                   "E-Expected real number in Command file statement");
        return;
      }
    }
    // Exactly one word may stand between the leading VWN - 1 words and the ";". With "print level
    // = 3 ;" and VWN 4, skipping 3 words gives "3" and skipping 4 must give ";".
    CMEXWD(";", 1, next, VWN, k, CM, ERRMES);
    if (is_error(ERRMES)) {
      PERET("CMPSC");
      return;
    }
  }
}

void CMPSOC(std::string_view PHRASE, int32_t VWN, std::string_view CHOICES, int32_t& FOUND, char& LETTER, Wqcm& CM,
            std::string& ERRMES) {
  // The 80 blanks make value non-empty, so CMPSC limits the word to 80 characters and value[0] can
  // be read below.
  std::string value = blanks(80);
  int32_t ival = 0;
  float rval = 0.0f;
  CMPSC(PHRASE, 'c', VWN, FOUND, value, ival, rval, CM, ERRMES);
  if (is_error(ERRMES)) {
    PERET("CMPSOC");
    return;
  }
  if (FOUND == 0) return;
  // Only the first letter of the word counts, and the first choice it fits wins. LETTER gets the
  // letter as spelled in CHOICES, so callers need test just that spelling.
  for (const char c : CHOICES) {
    char swapped = c;
    CHCS1(c, swapped, ERRMES);
    if (value[0] == c || value[0] == swapped) {
      LETTER = c;
      return;
    }
  }
  WQPGER(0);
  ERRMES = "E-No match";
  PERETM("CMPSOC", ERRMES);
}

void CMPYN(std::string_view PHRASE, int32_t& FLAG, std::string_view YES, std::string_view NO, Wqcm& CM,
           std::string& ERRMES) {
  // Counts words by blanks, so PHRASE must have single blanks between words and none at the ends.
  // "fast run" has one blank and so two words; with "=" as the third, the value is word 4.
  const int32_t words = static_cast<int32_t>(std::count(PHRASE.begin(), PHRASE.end(), ' ')) + 1;
  int32_t found = 0;
  char letter = ' ';
  CMPSOC(PHRASE, words + 2, "yn", found, letter, CM, ERRMES);
  if (is_error(ERRMES)) {
    PERET("CMPYN");
    return;
  }
  // With no such statement FLAG keeps the caller's value, which serves as the default.
  if (found == 0) return;
  std::string text;
  if (letter == 'y') {
    FLAG = 1;
    text = std::string(YES);
  } else if (letter == 'n') {
    FLAG = 0;
    if (!is_blank(NO)) {
      text = std::string(NO);
    } else {
      text = std::string(trim_right(YES));
      if (!text.empty()) CHCS1(text[0], text[0], ERRMES);
      text = fixed("Not " + text, 80);
    }
  } else {
    WQPGER(0);
    ERRMES = "E-Unexpected CH";
    PERETM("CMPYN", ERRMES);
    return;
  }
  WQTO1("\\n (%t.)", text, 0, ERRMES);
  if (is_error(ERRMES)) PERET("CMPYN");
}

void CMDBOP(Wqcm& CM, int32_t NDEB, std::vector<int32_t>& DEBUG, std::string& ERRMES) {
  const std::string_view phrase = "debug options =";
  // Makes DEBUG at least NDEB long so that the store at value - 1 below stays in range; flags
  // already set are kept.
  if (static_cast<int32_t>(DEBUG.size()) < NDEB) DEBUG.resize(static_cast<std::size_t>(std::max(NDEB, 0)), 0);
  int32_t k = 0;
  CMGNCK(phrase, k, CM, ERRMES);
  if (is_error(ERRMES)) {
    PERET("CMDBOP");
    return;
  }
  if (k != 0) {
    auto user_error = [&](int64_t at, std::string_view piece, int32_t value, std::string_view fail) {
      CMSEP("sm", k, at, CM, ERRMES);
      if (!is_error(ERRMES)) WQTO1(piece, " ", value, ERRMES);
      if (is_error(ERRMES)) {
        PERET("CMDBOP");
        return;
      }
      ERRMES = std::string(fail);
      PERETM("CMDBOP", ERRMES);
    };
    for (int32_t n = 0;; ++n) {
      std::string word;
      int32_t first = 0, next = 0;
      // The phrase takes up three words, so option n is found after skipping 3 + n. For "debug
      // options = 3 7 ;" n = 0 gives 3, n = 1 gives 7 and n = 2 meets ";", so n is then the number
      // listed.
      if (!take_word(CM, k, 1, 3 + n, word, first, next, "CMDBOP", ERRMES)) return;
      const int64_t at = statement_start(CM, k) + first - 1;
      if (word == ";") {
        if (n == 0) {
          user_error(at, " \\%\\% No debug options listed.", 0, "E-No debug options listed");
          return;
        }
        WQTO1("(%i debug options set.)", " ", n, ERRMES);
        if (is_error(ERRMES)) {
          PERET("CMDBOP");
          return;
        }
        break;
      }
      int32_t value = 0;
      if (!parse_count(word, value) || value == 0) {
        user_error(at, " \\%\\% Positive integer debug options expected but not found.", 0,
                   "E-integer debug options expected");
        return;
      }
      if (value > NDEB) {
        user_error(at, " \\%\\% Debug options cannot exceed %i.", NDEB, "E-debug option too large");
        return;
      }
      DEBUG[static_cast<std::size_t>(value - 1)] = 1;
    }
  }
  // If the first search found a statement, it is now marked as taken, so a match here means a
  // second one.
  int32_t again = 0;
  CMGNCK(phrase, again, CM, ERRMES);
  if (is_error(ERRMES)) {
    PERET("CMDBOP");
    return;
  }
  if (again == 0) return;
  WQTO1("\\n \\%\\% Only one \"debug options = ... ;\" statement is %s", "allowed in a Command file.", 0, ERRMES);
  if (is_error(ERRMES)) {
    PERET("CMDBOP");
    return;
  }
  ERRMES = "E-Two 'DEBUG OPTIONS =' statements";
  PERETM("CMDBOP", ERRMES);
}

void KMCEXS(int32_t CMFSW, const Wqcm& CM, ExtraCounts& COUNTS, int32_t NDEB, const std::vector<int32_t>& DEBUG,
            std::string& ERRMES) {
  // Cleared before the CMFSW test, so that a switch of 0 gives zero counts and not old ones.
  COUNTS = ExtraCounts{};
  if (CMFSW == 0) return;
  for (int32_t k = 1; k <= CM.NCM; ++k) {
    // Leaves out taken statements, whose start is negative, as well as those with a start of 0.
    if (k > CM.CMST.extent() || CM.CMST(k) < 1) continue;
    const std::string_view text = statement(CM, k);
    int32_t found = 0, first = 0, last = 0;
    find_word(text, 1, 0, found, first, last, ERRMES);
    if (is_error(ERRMES)) {
      PERET("KMCEXS");
      return;
    }
    if (found == 0) continue;
    const std::string_view w = word_at(text, first, last);
    if (w == "xfile") {
      ++COUNTS.NEXFL;
    } else if (w == "xset") {
      ++COUNTS.NEXST;
      // A word with "-" in it adds 1 to NEXSS, and one that begins with union or intersect adds 2;
      // the scan stops at the first of these. "xset C = A union B ;" gives NEXST 1 and NEXSS 2, so
      // 3 in NEXIG.
      for (int32_t pos = last + 1;;) {
        find_word(text, pos, 0, found, first, last, ERRMES);
        if (is_error(ERRMES)) {
          PERET("KMCEXS");
          return;
        }
        if (found == 0) break;
        const std::string_view v = word_at(text, first, last);
        if (v == ";") break;
        if (v.find('-') != std::string_view::npos) {
          COUNTS.NEXSS += 1;
          break;
        }
        std::string lower(v);
        KLTRCS(lower, "LOWER", ERRMES);
        if (lower.rfind("union", 0) == 0 || lower.rfind("intersect", 0) == 0) {
          COUNTS.NEXSS += 2;
          break;
        }
        pos = last + 1;
      }
    } else if (w == "xsubset") {
      ++COUNTS.NEXSS;
    } else if (w == "xwrite") {
      ++COUNTS.NEXWR;
    } else if (w == "xdisplay") {
      ++COUNTS.NEXDS;
    } else if (w == "xtransfer") {
      ++COUNTS.NEXTR;
    }
  }
  COUNTS.NEXIG = COUNTS.NEXSS + COUNTS.NEXST + COUNTS.NEXWR + COUNTS.NEXFL + COUNTS.NEXDS + COUNTS.NEXTR;
  // Option 81 is flag DEBUG[80]; both limits are tested first, so a shorter list just means no
  // printout.
  if (NDEB >= 81 && DEBUG.size() >= 81 && DEBUG[80] != 0) {
    WQTO2(" NEXFL=%i, NEXIG=%i", "\\x", " ", " ", COUNTS.NEXFL, COUNTS.NEXIG, ERRMES);
    if (!is_error(ERRMES)) WQTO2(" NEXST=%i, NEXSS=%i", "\\x", " ", " ", COUNTS.NEXST, COUNTS.NEXSS, ERRMES);
    if (!is_error(ERRMES)) WQTO2(" NEXWR=%i, NEXDS=%i", "\\x", " ", " ", COUNTS.NEXWR, COUNTS.NEXDS, ERRMES);
    if (!is_error(ERRMES)) WQTO1(" NEXTR=%i", " ", COUNTS.NEXTR, ERRMES);
    if (is_error(ERRMES)) PERET("KMCEXS");
  }
}

}  // namespace novek
