// Implementation of the services of services.h.
#include "textdata/services.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "host/hostfile.h"
#include "runctl/answers.h"
#include "runctl/arglist.h"
#include "runctl/arrays.h"
#include "runctl/labelled.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/textutil.h"
#include "files/headerarray/hafile.h"
#include "files/units.h"

namespace novek {

namespace {
// The accessors return references, so an absent table needs an object that outlives the call.
const std::vector<std::string> kNoTexts;
const std::vector<int32_t> kNoInts;
}  // namespace

// A null table pointer reads as an empty table. The lookups below therefore need just their size
// tests and no null tests.
const std::vector<std::string>& SetTables::stnm() const { return STNM ? *STNM : kNoTexts; }
const std::vector<int32_t>& SetTables::elad() const { return ELAD ? *ELAD : kNoInts; }
const std::vector<std::string>& SetTables::stel() const { return STEL ? *STEL : kNoTexts; }
const std::vector<int32_t>& SetTables::ssz() const { return SSZ ? *SSZ : kNoInts; }

// Finds element p of set s through the set's start in the element list: with a start of 11, p = 3
// gives place 11 - 1 + 3 = 13, which is el[12]. A found name is exactly 12 characters wide, while
// a set or position out of range gives an empty string.
std::string SetTables::element(int32_t s, int32_t p) const {
  const auto& ad = elad();
  const auto& sz = ssz();
  const auto& el = stel();
  if (s < 1 || static_cast<size_t>(s) > ad.size()) return std::string();
  // The set size limits p only if the size table reaches s; without it, the end of the element
  // list is the remaining bound.
  if (p < 1 || (static_cast<size_t>(s) <= sz.size() && p > sz[s - 1])) return std::string();
  int64_t at = static_cast<int64_t>(ad[s - 1]) - 1 + p;
  if (at < 1 || static_cast<size_t>(at) > el.size()) return std::string();
  std::string e = el[at - 1];
  e.resize(12, ' ');
  return e;
}

// Unlike element, this drops trailing blanks, so the result has no fixed width. A set number out
// of range gives an empty string.
std::string SetTables::name(int32_t s) const {
  const auto& nm = stnm();
  if (s < 1 || static_cast<size_t>(s) > nm.size()) return std::string();
  std::string n = nm[s - 1];
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

// A number out of range gives a blank, so a comparison with a kind letter such as 'k' simply
// fails.
char SetTables::kind(int32_t s) const {
  if (s < 1 || static_cast<size_t>(s) > STELST.size()) return ' ';
  return STELST[s - 1];
}

namespace tdsvc {

// An empty mode becomes 't'. The novek:: prefix here and in the wrappers below is needed where the
// signatures match: without it the name would find the tdsvc function itself, and the call would
// recurse.
void WQTOG(const std::string& mode, int32_t unit, const std::string& p1,
           const std::string& p2, const std::string& p3, const std::string& s1,
           const std::string& s2, const std::string& s3, int32_t i1, int32_t i2,
           float r1, float r2, std::string& ERRMES) {
  novek::WQTOG(mode.empty() ? 't' : mode[0], unit, p1, p2, p3, s1, s2, s3, i1, i2, r1, r2,
               ERRMES);
}

void WQTO(const std::string& piece, std::string& ERRMES) { novek::WQTO(piece, ERRMES); }
void WQTO1(const std::string& piece, const std::string& str, int32_t i,
           std::string& ERRMES) {
  novek::WQTO1(piece, str, i, ERRMES);
}
void WQTO2(const std::string& p1, const std::string& p2, const std::string& s1,
           const std::string& s2, int32_t i1, int32_t i2, std::string& ERRMES) {
  novek::WQTO2(p1, p2, s1, s2, i1, i2, ERRMES);
}

// The text travels as the argument of "%t" and not as the format piece.
void put_line(int32_t unit, const std::string& text, std::string& ERRMES) {
  WQTOG("u", unit, "%t", "\\x", "\\x", text, " ", " ", 0, 0, 0, 0, ERRMES);
}

void PERET(const std::string& name) { novek::PERET(name); }
void PERETM(const std::string& name, const std::string& ERRMES) { novek::PERETM(name, ERRMES); }
// The argument is there for the signature alone; the call passes 0 and leaves the string
// untouched.
void WQPGER(std::string&) { novek::WQPGER(0); }

void WQREC(int32_t& mode, std::string& ERRMES) { novek::WQREC(mode, ERRMES); }
void WQSREC(int32_t flag) { novek::WQSREC(flag); }

void WQBNF1(const std::string& key, int32_t& value, std::string& ERRMES) {
  novek::WQBNF1(key, value, ERRMES);
}

void TSTLEI(int32_t a, int32_t b, const std::string& code, std::string& ERRMES) {
  novek::TSTLEI(a, b, code, ERRMES);
}

void INCPAR(int64_t needed, int64_t capacity, const std::string& name,
            std::string& ERRMES) {
  novek::INCPAR(needed, capacity, name, ERRMES);
}

// The one-letter codes are widened to strings, and the remaining arguments are fixed here, so
// callers cannot set them.
void RPRWHS(char act, char type, int32_t nsizes, const int32_t sizes[7],
            std::string& ERRMES) {
  novek::RPRWHS(std::string(1, act), std::string(1, type), nsizes, sizes, 0, "    ", 0,
                ERRMES);
}

void WQWERR(int32_t unit, int32_t status, std::string& ERRMES) {
  novek::WQWERR(unit, status, ERRMES);
}

// Reduces the host's result to three values: 0 for a line read, -1 for end of file, 1 for any
// other outcome. The line is cleared first, so no text of an earlier read is carried over.
void read_line(int32_t unit, std::string& line, int32_t& status) {
  line.clear();
  int st = host::read_line(unit, line);
  status = st == host::kIoOk ? 0 : st == host::kIoEndOfFile ? -1 : 1;
}

// Unit 0 is standard output and always reports status 0. For other units the host's own code is
// handed back, not the three values that read_line uses.
void write_record(int32_t unit, const std::string& text, int32_t& status) {
  if (unit == 0) {
    std::fprintf(stdout, "%s\n", text.c_str());
    status = 0;
    return;
  }
  status = host::write_line(unit, text);
}

// The answer is read into a field of 80 blanks, and resp is replaced even when ERRMES reports a
// failure.
void WQINCS(std::string& resp, std::string& ERRMES) {
  std::string r(80, ' ');
  novek::WQINCS(r, ERRMES);
  resp = r;
}

void ANSCK(char& ans, const std::string& allowed, std::string& ERRMES) {
  std::string a(1, ' ');
  novek::ANSCK(a, allowed, ERRMES);
  ans = a.empty() ? ' ' : a[0];
}

// Only the first character of the answer is kept, and a blank stands for an empty one.
void WQPAUS(char& resp, std::string& ERRMES) {
  std::string r(80, ' ');
  novek::WQPAUS(r, ERRMES);
  resp = r.empty() ? ' ' : r[0];
}

void WQISEX(std::string& line, int32_t& len, std::string& ERRMES) {
  novek::WQISEX(line, len, ERRMES);
}

// The sizes are copied into the extents type the called routine takes. All seven entries are read
// whatever n is, so the array must be filled to its end.
void WQCXSZ(int32_t& n, const int32_t sizes[7], std::string& text, int32_t& len,
            std::string& ERRMES) {
  Extents7 e;
  for (int k = 0; k < 7; ++k) e[k] = sizes[k];
  novek::WQCXSZ(n, e, text, len, ERRMES);
}

// Both arrays are read over all seven entries, even where nfound is smaller.
void WQCHMD(const int32_t declared[7], int32_t nfound, const int32_t found[7],
            int32_t& match, int32_t& exact, std::string& ERRMES) {
  Extents7 a, b;
  for (int k = 0; k < 7; ++k) {
    a[k] = declared[k];
    b[k] = found[k];
  }
  novek::WQCHMD(a, nfound, b, match, exact, ERRMES);
}

void WQPTCS(char mode, const std::string& text, std::string& field,
            std::string& ERRMES) {
  novek::WQPTCS(mode, text, field, ERRMES);
}

// The label starts as 80 blanks and is cut to the length that comes back. A length below 0 or
// beyond the label leaves it uncut, so callers should go by len.
void WQSES2(int32_t ndim, char sep, const int32_t setno[7], const int32_t pos[7],
            const SetTables& sets, std::string& label, int32_t& len, std::string& ERRMES) {
  std::vector<int32_t> sn(setno, setno + 7), el(pos, pos + 7);
  label.assign(80, ' ');
  novek::WQSES2(ndim, std::string(1, sep), sn, el, sets.stnm(), sets.STELST, sets.elad(),
                sets.stel(), label, len, ERRMES);
  if (len >= 0 && static_cast<size_t>(len) <= label.size()) label.resize(static_cast<size_t>(len));
}

namespace {
// Holds a 64-bit value to the nearest 32-bit limit instead of letting it wrap: 3000000000 becomes
// 2147483647, so a value that is too large stays large and keeps its sign.
int32_t i32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

// Spreads the RowLabels fields over a long argument list, where OTHERSET and OTHERELEM come before
// SETNO. It calls another overload than the span version in rowio.cpp, one that takes the array
// size as an argument of its own. Mode 'u' lets the unit decide the destination.
void row_reals(int32_t unit, const std::vector<float>& a, int64_t start, int64_t n,
               int64_t step, const RowLabels& lab, const SetTables& sets, std::string& ERRMES) {
  novek::WQOARE('u', unit, i32(static_cast<int64_t>(a.size())), a, i32(start), i32(n),
                i32(step), lab.LABELS, lab.USENAMES, lab.FORCE, std::string(1, lab.DIMTAG),
                lab.CAPTION, lab.OTHERSET, lab.OTHERELEM, lab.SETNO, sets.STELST, sets.elad(),
                sets.stel(), ERRMES);
}

void row_ints(int32_t unit, const std::vector<int32_t>& a, int64_t start, int64_t n,
              int64_t step, const RowLabels& lab, const SetTables& sets, std::string& ERRMES) {
  novek::WQOAIE('u', unit, i32(static_cast<int64_t>(a.size())), a, i32(start), i32(n),
                i32(step), lab.LABELS, lab.USENAMES, lab.FORCE, std::string(1, lab.DIMTAG),
                lab.CAPTION, lab.OTHERSET, lab.OTHERELEM, lab.SETNO, sets.STELST, sets.elad(),
                sets.stel(), ERRMES);
}

// The style is fixed to "wq", and the size a has at the call is passed as its extent, so the
// caller sizes a beforehand. DONE has to be tested along with ERRMES.
void read_reals(int32_t unit, std::vector<float>& a, int64_t start, int64_t n, int64_t step,
                int32_t& DONE, std::string& ERRMES) {
  novek::WQINRA(unit, "wq", i32(static_cast<int64_t>(a.size())), a, i32(start), i32(n),
                i32(step), DONE, ERRMES);
}

void read_ints(int32_t unit, std::vector<int32_t>& a, int64_t start, int64_t n, int64_t step,
               int32_t& DONE, std::string& ERRMES) {
  novek::WQINI2(unit, "wq", i32(static_cast<int64_t>(a.size())), a, i32(start), i32(n),
                i32(step), DONE, ERRMES);
}

// Only the first letter of how counts: 'r' opens an existing file for reading only, 'w' starts a
// new file, 'a' appends, and another letter opens with status unknown. The result is true just
// when the host reports kIoOk.
bool attach_unit(int32_t unit, const std::string& path, const char* how) {
  host::OpenOptions o;
  o.form = host::Form::text;
  o.status = how[0] == 'r' ? host::OpenStatus::old_file : host::OpenStatus::unknown;
  if (how[0] == 'w') {
    bool ex = false;
    // An old file at this path is removed first, because the unit is then opened with the status
    // for a new file.
    host::file_exists(path, ex);
    if (ex) std::remove(path.c_str());
    o.status = host::OpenStatus::new_file;
  }
  if (how[0] == 'a') o.status = host::OpenStatus::append;
  o.read_only = how[0] == 'r';
  return host::open_unit(unit, path, o) == host::kIoOk;
}

void detach_unit(int32_t unit) { host::close_unit(unit, true); }

// The width is sent as a text command, so 132 becomes "w132". The unit goes in as a local copy,
// and an error text ends in the local string and does not reach the caller.
void set_unit_width(int32_t unit, int32_t width) {
  std::string e;
  int32_t u = unit;
  novek::WQUNIT("w" + std::to_string(width), u, e);
}

}  // namespace tdsvc
}  // namespace novek
