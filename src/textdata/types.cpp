/*
 * Looks up names, sizes and kinds in the caller's set tables by 1-based number. An absent table
 * reads as empty, and a number outside a table gives an empty text or a blank, so callers need no
 * null test.
 */
#include "textdata/types.h"

namespace novek {

namespace {
// The accessors return references to these, so they must be objects that outlive the call.
const std::vector<std::string> kNoTexts;
const std::vector<int32_t> kNoInts;
}  // namespace

const std::vector<std::string>& SetTables::stnm() const { return STNM ? *STNM : kNoTexts; }
const std::vector<int32_t>& SetTables::elad() const { return ELAD ? *ELAD : kNoInts; }
const std::vector<std::string>& SetTables::stel() const { return STEL ? *STEL : kNoTexts; }
const std::vector<int32_t>& SetTables::ssz() const { return SSZ ? *SSZ : kNoInts; }

std::string SetTables::element(int32_t s, int32_t p) const {
  const auto& ad = elad();
  const auto& sz = ssz();
  const auto& el = stel();
  if (s < 1 || static_cast<size_t>(s) > ad.size()) return std::string();
  if (p < 1 || (static_cast<size_t>(s) <= sz.size() && p > sz[s - 1])) return std::string();
  // With a first position of 5, element 3 is at 7, which is el[6].
  int64_t at = static_cast<int64_t>(ad[s - 1]) - 1 + p;
  if (at < 1 || static_cast<size_t>(at) > el.size()) return std::string();
  std::string e = el[at - 1];
  e.resize(12, ' ');
  return e;
}

std::string SetTables::name(int32_t s) const {
  const auto& nm = stnm();
  if (s < 1 || static_cast<size_t>(s) > nm.size()) return std::string();
  std::string n = nm[s - 1];
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

char SetTables::kind(int32_t s) const {
  if (s < 1 || static_cast<size_t>(s) > STELST.size()) return ' ';
  return STELST[s - 1];
}

}  // namespace novek
