// Small helpers shared by the statement parsers: an error report followed
// by its message. Each returns false when ERRMES holds an internal error
// (the trace line of ROUTINE has then been written).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "extra/context.h"
#include "extra/reader.h"
#include "runctl/errors.h"
#include "runctl/text.h"

namespace novek::extra_detail {

struct Msg {
  std::string_view p1, p2 = "\\x", p3 = "\\x";
  std::string_view s1 = " ", s2 = " ", s3 = " ";
  int32_t i1 = 0, i2 = 0;
};

inline bool say(std::string_view ROUTINE, const Msg& m, std::string& ERRMES) {
  xmsg(m.p1, m.p2, m.p3, m.s1, m.s2, m.s3, m.i1, m.i2, ERRMES);
  if (is_error(ERRMES)) {
    PERET(ROUTINE);
    return false;
  }
  return true;
}

inline bool syntax(std::string_view ROUTINE, int32_t POS, const Msg& m, const StmtPlace& P, std::string& ERRMES) {
  KLSSE2(POS, P, ERRMES);
  if (is_error(ERRMES)) {
    PERET(ROUTINE);
    return false;
  }
  return say(ROUTINE, m, ERRMES);
}

inline bool semantic(std::string_view ROUTINE, int32_t POS, const Msg& m, const StmtPlace& P, std::string& ERRMES) {
  KLSME2(POS, P, ERRMES);
  if (is_error(ERRMES)) {
    PERET(ROUTINE);
    return false;
  }
  return say(ROUTINE, m, ERRMES);
}

// A token that does not fit its state: the syntax report (none after a
// token the tokenizer already refused; EOT set at the end of the text),
// then the hint.
inline bool misfit(std::string_view ROUTINE, const Token& T, int32_t& EOT, const Msg& hint, const StmtPlace& P,
                   std::string& ERRMES) {
  if (T.CLS == 'e') return say(ROUTINE, hint, ERRMES);
  if (T.CLS == 'f') EOT = 1;
  return syntax(ROUTINE, T.POS, hint, P, ERRMES);
}

// Upper-case copy.
inline std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

inline bool same_nocase(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

}  // namespace novek::extra_detail
