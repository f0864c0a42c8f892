/*
 * Looks names up in tables, converts between integers and text, builds sort keys, strips quotes
 * and suffixes from file names, and fills and sums arrays. Errors travel in ERRMES: a routine that
 * finds one there after a call passes its own name to PERET and returns. The routines share no
 * state; everything goes through their arguments.
 */
#include "runctl/names.h"

#include <limits>

#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

constexpr std::size_t kMaxNameLength = 200;  // MMLEN
constexpr std::size_t kWorkLength = 1024;

char swap_case(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

// The digits of TEXT (its significant part, leading zeros allowed) are
// 2147483648, the magnitude of the smallest 32-bit integer: one more than
// the largest, so that it cannot be read as a positive number first.
bool smallest_magnitude(std::string_view TEXT) {
  const std::size_t L = significant_length(TEXT);
  std::size_t i = 0;
  while (i < L && TEXT[i] == '0') ++i;
  if (L == 0 || TEXT.substr(i, L - i) != "2147483648") return false;
  for (std::size_t k = 0; k < L; ++k)
    if (TEXT[k] < '0' || TEXT[k] > '9') return false;
  return true;
}

}  // namespace

void GICFD(std::string_view NAME, int32_t TABDIM, const std::string* TABLE, int32_t FIRST, int32_t COUNT,
           int32_t& FOUND, int32_t& INDEX, std::string& ERRMES) {
  TSTLEI(1, FIRST, "E 1 110", ERRMES);
  if (!is_error(ERRMES)) {
    // The last position is worked out in 64 bits because FIRST + COUNT can pass the 32-bit range.
    // TSTLEI gets it capped, so the uncapped value is compared once more for a TABDIM at the
    // 32-bit maximum.
    const int64_t last = static_cast<int64_t>(FIRST) + COUNT - 1;
    TSTLEI(last > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(last),
           TABDIM, "E 1 120", ERRMES);
    if (!is_error(ERRMES) && last > TABDIM) ERRMES = "E 1 120";
  }
  if (is_error(ERRMES)) {
    PERET("GICFD");
    return;
  }
  FOUND = 0;
  // Must come before TABLE is read: with COUNT 0, FIRST may be TABDIM + 1 and still pass the
  // checks. INDEX keeps its old value whenever nothing is found.
  if (COUNT < 1) return;
  const std::size_t L = significant_length(NAME);
  // The entries of a table are of one length: a longer name matches none.
  if (L > TABLE[FIRST - 1].size()) return;
  if (L > kMaxNameLength) {
    WQTO2("\\n Must increase parameter MMLEN ", "declared locally in subroutine '%t'.", "GICFD", " ", 0, 0, ERRMES);
    if (!is_error(ERRMES)) INCPAR(static_cast<int64_t>(L), static_cast<int64_t>(kMaxNameLength), "MMLEN", ERRMES);
    PERET("GICFD");
    return;
  }
  for (int32_t k = FIRST; k < FIRST + COUNT; ++k) {
    const std::string& e = TABLE[k - 1];
    // The rest of the entry must be blank, so "AB" matches "ab  " but not "ABC".
    if (e.size() < L || !is_blank(std::string_view(e).substr(L))) continue;
    bool match = true;
    for (std::size_t i = 0; i < L && match; ++i) match = e[i] == NAME[i] || e[i] == swap_case(NAME[i]);
    if (match) {
      FOUND = 1;
      INDEX = k;
      return;
    }
  }
}

void WQCTAI(std::string_view TEXT, int32_t& ISINT, int32_t& IVAL, std::string& ERRMES) {
  ISINT = 0;
  if (!TEXT.empty() && TEXT[0] == '-') {
    if (TEXT.size() == 1) return;
    // Handled apart because 2147483648 has no positive 32-bit form to negate. "-5" takes the path
    // below: 5 is read, then negated.
    if (smallest_magnitude(TEXT.substr(1))) {
      ISINT = 1;
      IVAL = std::numeric_limits<int32_t>::min();
      return;
    }
    int32_t v = 0;
    WQCTIP(TEXT.substr(1), ISINT, v, ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQCTAI");
      return;
    }
    if (ISINT != 0) IVAL = -v;
    return;
  }
  WQCTIP(TEXT, ISINT, IVAL, ERRMES);
  if (is_error(ERRMES)) PERET("WQCTAI");
}

void WQAITC(int32_t IVAL, std::string& TEXT, int32_t& TXTLEN, std::string& ERRMES) {
  std::string digits;
  // Negating the smallest integer would overflow, so its text is written out.
  if (IVAL == std::numeric_limits<int32_t>::min()) {
    digits = "-2147483648";
  } else {
    int32_t len = 0;
    WQPITC(IVAL < 0 ? -IVAL : IVAL, digits, len, ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQAITC");
      return;
    }
    if (IVAL < 0) digits.insert(digits.begin(), '-');
  }
  // Counts the full text whatever the size of TEXT: -42 gives 3.
  TXTLEN = static_cast<int32_t>(digits.size());
  if (TEXT.empty())
    TEXT = digits;
  else
    store(TEXT, digits);
}

void ICCEQ2(std::string_view TEXT1, std::string_view TEXT2, int32_t& EQUAL, std::string& ERRMES) {
  const std::size_t l1 = significant_length(TEXT1), l2 = significant_length(TEXT2);
  EQUAL = 0;
  if (l1 != l2) return;
  ICCHEQ(TEXT1.substr(0, l1), TEXT2.substr(0, l2), EQUAL, ERRMES);
}

// Characters count 1 to 63 by their place in kOrder, and 64 if absent from it. "A1" gives 12 * 65
// + 3 = 783, while "B" gives 14, so keys sort properly only between texts of equal length. Ten
// characters always fit in 64 bits; longer texts can overflow.
int64_t ANVAL(std::string_view TEXT) {
  static constexpr std::string_view kOrder = " 0123456789AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz";
  int64_t key = 0;
  for (const char c : TEXT) {
    const std::size_t p = kOrder.find(c);
    key = key * 65 + (p == std::string_view::npos ? 64 : static_cast<int64_t>(p) + 1);
  }
  return key;
}

void WQOMQ(std::string& TEXT, std::string& ERRMES) {
  if (TEXT.size() > kWorkLength) {
    ERRMES = "E-NEWSTR not long enough";
    WQPGER(0);
    PERETM("WQOMQ", ERRMES);
    return;
  }
  if (TEXT.size() <= 2 || TEXT[0] != '"') return;
  const std::size_t close = TEXT.find('"', 1);
  // An empty pair of quotes has its second quote at position 1 and is left as it is.
  if (close == std::string::npos || close < 2) return;
  if (!is_blank(std::string_view(TEXT).substr(close + 1))) return;
  TEXT = fixed(std::string_view(TEXT).substr(1, close - 1), TEXT.size());
}

void WQOMSF(std::string& FNAME, std::string_view SUFFIX, std::string& ERRMES) {
  // Quotes go first, since a closing quote would hide the suffix at the end.
  WQOMQ(FNAME, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQOMSF");
    return;
  }
  const std::size_t lf = significant_length(FNAME), ls = significant_length(SUFFIX);
  // A name no longer than the suffix stays whole, so the result is never empty. With ".dat",
  // "run1.DAT" becomes "run1".
  if (lf <= ls) return;
  int32_t eq = 0;
  ICCHEQ(std::string_view(FNAME).substr(lf - ls, ls), SUFFIX.substr(0, ls), eq, ERRMES);
  if (eq != 0) FNAME = fixed(std::string_view(FNAME).substr(0, lf - ls), FNAME.size());
}

void WQCSCA(std::string_view TEXT, int64_t CHCAP, std::string_view CHCAPN, std::vector<char>& CHSTOR,
            int64_t CHPOS, std::string& ERRMES) {
  if (CHPOS < 0) {
    ERRMES = "E 1 110";
    DCDEV("E 1 110", ERRMES);
    WQPGER(0);
    PERETM("WQCSCA", ERRMES);
    return;
  }
  // The smaller of the stated capacity and the real size is the limit, as the copy below does not
  // grow CHSTOR. With CHPOS 3, "ab" needs 5 elements and fills 3 and 4; the caller advances CHPOS
  // itself.
  const int64_t cap = std::min<int64_t>(CHCAP, static_cast<int64_t>(CHSTOR.size()));
  INCPAR(CHPOS + static_cast<int64_t>(TEXT.size()), cap, CHCAPN, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQCSCA");
    return;
  }
  for (std::size_t k = 0; k < TEXT.size(); ++k) CHSTOR[static_cast<std::size_t>(CHPOS) + k] = TEXT[k];
}

void INTTOT(int32_t N, const std::vector<int32_t>& IARR, int64_t& ITOTAL, std::string& ERRMES) {
  ITOTAL = 0;
  TSTLEI(0, N, "E 1 110", ERRMES);
  if (!is_error(ERRMES)) TSTLEI(N, static_cast<int32_t>(IARR.size()), "E 1 120", ERRMES);
  if (is_error(ERRMES)) {
    PERET("INTTOT");
    return;
  }
  // The 64-bit total holds sums beyond the 32-bit range; N of 0 gives 0.
  for (int32_t i = 0; i < N; ++i) ITOTAL += IARR[static_cast<std::size_t>(i)];
}

}  // namespace novek
