/*
 * Turns arithmetic error codes and counts of defaulted divisions into messages, by looking codes
 * and kinds up in two constant tables. KMIER checks both its arguments against the tables before
 * it writes, so a bad argument produces an internal error and no half-finished report. Writes
 * report their status through ERRMES, which is tested after each one; a failed write ends the
 * routine with that error still in place.
 */
#include "linsys/arith.h"

#include <array>

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

namespace {

struct CodeText {
  int32_t code;
  std::string_view message;  // message piece
  std::string_view fill;     // its %s text, empty when it has none
  std::string_view error;    // the final ERRMES
};

// The order of rows is free, but codes must be unique, since the lookup keeps the last match. The
// length must equal the number of rows: a spare element would be zero-filled, and code 0 would
// then be found instead of rejected.
constexpr std::array<CodeText, 14> kCodes{{
    {1, R"(\n \%\% Error writing to disk.  Is the disk full?\n)", "", "E=Write error"},
    {2, R"(\n \%\% Division by zero (when this is not allowed).)", "", "E-Division by zero"},
    {3, R"(\n \%\% Division of zero by zero when this is not allowed.)", "",
     "E-Unexpected division of zero by zero"},
    {4, R"(\n \%\% Division of a nonzero by zero when this is not allowed.)", "",
     "E-Unexpected division of nonzero by zero"},
    {11, R"(\n \%\% Zero raised to the power zero.)", "", "E-Zero raised to power zero"},
    {21, R"(\n \%\% Zero raised to the power zero.)", "", "E-Zero raised to power zero"},
    {12, R"(\n \%\% Zero raised to a negative power.)", "", "E-Zero raised to negative power"},
    {22, R"(\n \%\% Zero raised to a negative power.)", "", "E-Zero raised to negative power"},
    {13, R"(\n \%\% Negative number raised to the power zero.)", "",
     "E-Negative number raised to power zero"},
    {23, R"(\n \%\% Negative number raised to the power zero.)", "",
     "E-Negative number raised to power zero"},
    {14, R"(\n \%\% Negative number raised to %s.)", "non-integer power",
     "E-Negative raised to non-integer power"},
    {24, R"(\n \%\% Integer raised to negative power %s.)", "in an integer expression",
     "E-integer raised to negative power in int expression"},
    {31, R"(\n \%\% Attempt to take square root %s.)", "of a negative number",
     "E-square root of a negative number"},
    {32, R"(\n \%\% Attempt to take log %s.)", "of zero or of a negative number",
     "E-log of zero or of a negative number"},
}};

struct KindText {
  std::string_view kind;
  std::string_view doing;  // empty for the blank kind
};

// The blank row makes a blank kind a valid match with nothing to name; without it the lookup would
// end as an unexpected IGTYPE.
constexpr std::array<KindText, 5> kKinds{{
    {"fm", "a formula"},
    {"eq", "a submatrix"},
    {"bs", "a backsolve"},
    {"ud", "an update"},
    {" ", ""},
}};

}  // namespace

// With "eq" and 3 it writes the zero-by-zero message, then "(This occurred while doing a
// submatrix.)", and returns "E-Unexpected division of zero by zero".
void KMIER(std::string_view IGTYPE, int32_t IER, std::string& ERRMES) {
  std::string saved;
  const KindText* kind = nullptr;
  for (const KindText& k : kKinds) {
    if (equal_trimmed(k.kind, IGTYPE)) kind = &k;
  }
  if (kind == nullptr) {
    internal_error("KMIER", "E-Unexpected IGTYPE", ERRMES);
    return;
  }
  const CodeText* code = nullptr;
  for (const CodeText& c : kCodes) {
    if (c.code == IER) code = &c;
  }
  if (code == nullptr) {
    internal_error("KMIER", "E-Unexpected IER", ERRMES);
    return;
  }
  if (code->fill.empty()) {
    WQTO(code->message, ERRMES);
  } else {
    WQTO1(code->message, code->fill, 0, ERRMES);
  }
  if (is_error(ERRMES)) {
    PERET("KMIER");
    return;
  }
  // Held back until the last write is done, because ERRMES carries that write's own status in the
  // meantime.
  saved = code->error;
  if (!kind->doing.empty() && IER != kArithWriteError) {
    WQTO1(R"(   (This occurred while doing %s.)\n)", kind->doing, 0, ERRMES);
    if (is_error(ERRMES)) {
      PERET("KMIER");
      return;
    }
  }
  ERRMES = saved;
}

// The two counts are reported independently: 3 and 0 give just the first message. On return ERRMES
// shows the outcome of the writes, as the defaults themselves are no error.
void KLEDZ(int32_t NZDZ, float ZDZVAL, int32_t NNZDZ, float NZDZVL, std::string& ERRMES) {
  if (NZDZ > 0) {
    WQTOG('t', 0, "  ( Number of ZERO DIVIDED BY ZERO operations was %i. )",
          "\\n   ( Default value used was %r. )", "\\x", " ", " ", " ", NZDZ, 0, ZDZVAL, 0.0f,
          ERRMES);
    if (is_error(ERRMES)) {
      PERET("KLEDZ");
      return;
    }
  }
  if (NNZDZ > 0) {
    WQTOG('t', 0, "  < Number of NONZERO DIVIDED BY ZERO operations was %i. >",
          "\\n   < Default value used was %r. >", "\\x", " ", " ", " ", NNZDZ, 0, NZDZVL, 0.0f,
          ERRMES);
    if (is_error(ERRMES)) {
      PERET("KLEDZ");
      return;
    }
  }
}

}  // namespace novek
