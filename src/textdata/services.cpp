// Implementation of the services of services.h.
#include "textdata/services.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "host/hostfile.h"
#include "runctl/arrays.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/textutil.h"
#include "files/headerarray/hafile.h"
#include "files/units.h"

namespace novek {

std::string SetTables::element(int32_t s, int32_t p) const {
  if (s < 1 || static_cast<size_t>(s) > ELAD.size()) return std::string();
  if (p < 1 || (static_cast<size_t>(s) <= SSZ.size() && p > SSZ[s - 1])) return std::string();
  int64_t at = static_cast<int64_t>(ELAD[s - 1]) - 1 + p;
  if (at < 1 || static_cast<size_t>(at) > STEL.size()) return std::string();
  std::string e = STEL[at - 1];
  e.resize(12, ' ');
  return e;
}

std::string SetTables::name(int32_t s) const {
  if (s < 1 || static_cast<size_t>(s) > STNM.size()) return std::string();
  std::string n = STNM[s - 1];
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

char SetTables::kind(int32_t s) const {
  if (s < 1 || static_cast<size_t>(s) > STELST.size()) return ' ';
  return STELST[s - 1];
}

namespace tdsvc {
namespace {

FILE*& terminal_in() {
  static FILE* f = nullptr;
  return f;
}

size_t sig_len(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

}  // namespace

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

void put_line(int32_t unit, const std::string& text, std::string& ERRMES) {
  WQTOG("u", unit, "%t", "\\x", "\\x", text, " ", " ", 0, 0, 0, 0, ERRMES);
}

void PERET(const std::string& name) { novek::PERET(name); }
void PERETM(const std::string& name, const std::string& ERRMES) { novek::PERETM(name, ERRMES); }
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

void RPRWHS(char act, char type, int32_t nsizes, const int32_t sizes[7],
            std::string& ERRMES) {
  novek::RPRWHS(std::string(1, act), std::string(1, type), nsizes, sizes, 0, "    ", 0,
                ERRMES);
}

void WQWERR(int32_t unit, int32_t status, std::string& ERRMES) {
  novek::WQWERR(unit, status, ERRMES);
}

void read_line(int32_t unit, std::string& line, int32_t& status) {
  line.clear();
  if (unit == 0) {
    FILE* f = terminal_in() ? terminal_in() : stdin;
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
      any = true;
      if (c == '\n') break;
      line.push_back(static_cast<char>(c));
    }
    if (!any) {
      status = -1;
      return;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    status = 0;
    return;
  }
  int st = host::read_line(unit, line);
  status = st == host::kIoOk ? 0 : st == host::kIoEndOfFile ? -1 : 1;
}

void write_record(int32_t unit, const std::string& text, int32_t& status) {
  if (unit == 0) {
    std::fprintf(stdout, "%s\n", text.c_str());
    status = 0;
    return;
  }
  status = host::write_line(unit, text);
}

void WQINCS(std::string& resp, std::string& ERRMES) {
  std::string e;
  WQTO("\\n ", e);
  for (;;) {
    std::string line;
    int32_t st = 0;
    read_line(0, line, st);
    if (st != 0) {
      ERRMES = "E--END OF FILE DURING READ";
      PERETM("WQINCS", ERRMES);
      return;
    }
    WQTO1("%t", line.empty() ? " " : line, 0, ERRMES);
    int32_t len = static_cast<int32_t>(line.size());
    WQISEX(line, len, ERRMES);
    if (len == 0 && !line.empty()) continue;
    resp = line.substr(0, static_cast<size_t>(len));
    if (resp.empty()) resp = " ";
    return;
  }
}

void ANSCK(char& ans, const std::string& allowed, std::string& ERRMES) {
  for (;;) {
    std::string r;
    WQINCS(r, ERRMES);
    if (!ERRMES.empty() && ERRMES[0] == 'E') {
      PERET("ANSCK");
      return;
    }
    ans = r.empty() ? ' ' : r[0];
    if (allowed.find(ans) != std::string::npos) return;
    char sw = ans;
    if (sw >= 'a' && sw <= 'z')
      sw = static_cast<char>(sw - 'a' + 'A');
    else if (sw >= 'A' && sw <= 'Z')
      sw = static_cast<char>(sw - 'A' + 'a');
    if (allowed.find(sw) != std::string::npos) {
      ans = sw;
      return;
    }
    WQTO1(" Your choice '%t' is not one of those expected.", std::string(1, ans), 0,
          ERRMES);
    int32_t rec = 0;
    WQREC(rec, ERRMES);
    if (rec == 0) {
      ERRMES = "E-Unexpected choice in batch";
      PERETM("ANSCK", ERRMES);
      return;
    }
    WQTO("Please enter your choice again.", ERRMES);
  }
}

void WQPAUS(char& resp, std::string& ERRMES) {
  std::string r;
  WQINCS(r, ERRMES);
  resp = r.empty() ? ' ' : r[0];
}

void WQISEX(std::string& line, int32_t& len, std::string&) {
  const int32_t L = static_cast<int32_t>(line.size());
  len = std::min(len, L);
  int32_t p = 0;  // 0-based scan start
  for (;;) {
    int32_t f = -1;
    for (int32_t i = p; i < len; ++i)
      if (line[i] == '!') {
        f = i;
        break;
      }
    if (f < 0) return;
    if (f == len - 1) {
      line[f] = ' ';
      len = f;
      return;
    }
    if (line[f + 1] != '!') {
      for (int32_t i = f; i < L; ++i) line[i] = ' ';
      len = f;
      return;
    }
    if (f + 1 == len - 1) {
      line[f + 1] = ' ';
      len -= 1;
      return;
    }
    line.erase(static_cast<size_t>(f + 1), 1);
    line.push_back(' ');
    len -= 1;
    p = f + 1;
  }
}

void WQCXSZ(int32_t& n, const int32_t sizes[7], std::string& text, int32_t& len,
            std::string& ERRMES) {
  Extents7 e;
  for (int k = 0; k < 7; ++k) e[k] = sizes[k];
  novek::WQCXSZ(n, e, text, len, ERRMES);
}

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

void WQSES2(int32_t ndim, char sep, const int32_t setno[7], const int32_t pos[7],
            const SetTables& sets, std::string& label, int32_t& len,
            std::string& ERRMES) {
  std::string t = "(";
  int32_t run = 0;
  for (int32_t k = 0; k < ndim && k < 7; ++k) {
    int32_t s = setno[k], e = pos[k];
    if (e == 0)
      t += sets.name(s);
    else if (e < 0)
      t += "%" + std::to_string(++run);
    else if (sets.kind(s) == 'k') {
      std::string n = sets.element(s, e);
      t += "\"" + n.substr(0, sig_len(n)) + "\"";
    } else
      t += std::to_string(e);
    t += (k + 1 < ndim) ? std::string(1, sep) : std::string(")");
  }
  if (ndim <= 0) t += ")";
  if (t.size() > 80) {
    ERRMES = "E-SECH too small";
    return;
  }
  label = t;
  len = static_cast<int32_t>(t.size());
}

bool attach_unit(int32_t unit, const std::string& path, const char* how) {
  host::OpenOptions o;
  o.form = host::Form::text;
  o.status = how[0] == 'r' ? host::OpenStatus::old_file : host::OpenStatus::unknown;
  if (how[0] == 'w') {
    bool ex = false;
    host::file_exists(path, ex);
    if (ex) std::remove(path.c_str());
    o.status = host::OpenStatus::new_file;
  }
  if (how[0] == 'a') o.status = host::OpenStatus::append;
  o.read_only = how[0] == 'r';
  return host::open_unit(unit, path, o) == host::kIoOk;
}

void detach_unit(int32_t unit) { host::close_unit(unit, true); }

void set_unit_width(int32_t unit, int32_t width) {
  std::string e;
  int32_t u = unit;
  novek::WQUNIT("w" + std::to_string(width), u, e);
}

void set_terminal_input(const std::string& path) {
  if (terminal_in()) std::fclose(terminal_in());
  terminal_in() = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
}

}  // namespace tdsvc
}  // namespace novek
