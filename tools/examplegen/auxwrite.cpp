#include "examplegen/auxwrite.h"

#include <cstdio>
#include <functional>
#include <span>

#include "files/headerarray/haarrays.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek::example {

namespace {

std::string pad(const std::string& s, size_t n) {
  std::string r = s.substr(0, n);
  r.resize(n, ' ');
  return r;
}

}  // namespace

bool open_new(const std::string& path, int32_t& unit, std::string& ERRMES) {
  WQUNIT("new", unit, ERRMES);
  if (is_error(ERRMES)) return false;
  host::OpenOptions o;
  std::remove(path.c_str());  // a temporary file left by an earlier failed run
  o.status = host::OpenStatus::new_file;
  o.form = host::Form::binary;
  if (host::open_unit(unit, path, o) != 0) {
    ERRMES = "E-Cannot create " + path;
    return false;
  }
  return true;
}

// Closes UNIT and moves TMP to PATH when all went well, else removes TMP.
void finish(int32_t unit, const std::string& tmp, const std::string& path, std::string& ERRMES) {
  const bool ok = !is_error(ERRMES);
  host::close_unit(unit, ok);
  std::string e;
  WQUNIT("end", unit, e);
  if (!ok) {
    std::remove(tmp.c_str());
    return;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    ERRMES = "E-Cannot rename to " + path;
  }
}

namespace {

// Writers of the Table file's arrays.
struct TableWriter {
  int32_t unit;
  std::string& ERRMES;

  void strs(const char* tag, int32_t len, std::vector<std::string> s) {
    if (is_error(ERRMES)) return;
    const auto n = static_cast<int32_t>(s.size());
    for (auto& x : s) x = pad(x, static_cast<size_t>(len));
    if (s.empty()) s.push_back(pad("", static_cast<size_t>(len)));  // an empty list from a store of one
    PUTCV(unit, tag, s, static_cast<int32_t>(s.size()), 1, n, len, std::string(tag) + " table", ERRMES);
  }
  void letters(const char* tag, const std::string& s) {
    std::vector<std::string> v;
    for (char c : s) v.emplace_back(1, c);
    strs(tag, 1, v);
  }
  void ints(const char* tag, std::vector<int32_t> v, int32_t cols = 1) {
    if (is_error(ERRMES)) return;
    const auto rows = static_cast<int32_t>(v.size()) / cols;
    if (v.empty()) v.push_back(0);
    PUTIV(unit, tag, std::span<const int32_t>(v), static_cast<int32_t>(v.size()), 1, rows, cols,
          std::string(tag) + " table", ERRMES);
  }
};

template <class T, class F>
auto column(const std::vector<T>& xs, F f) {
  std::vector<decltype(f(xs.front()))> r;
  for (const auto& x : xs) r.push_back(f(x));
  return r;
}
template <class T, class F>
std::string letter_column(const std::vector<T>& xs, F f) {
  std::string r;
  for (const auto& x : xs) r.push_back(f(x));
  return r;
}
template <class T>
std::vector<int32_t> by_columns(const std::vector<T>& xs, bool dims) {
  std::vector<int32_t> r;
  for (size_t j = 0; j < 7; ++j)
    for (const auto& x : xs) {
      const auto& v = dims ? x.dims : x.sets;
      r.push_back(j < v.size() ? v[j] : 0);
    }
  return r;
}

}  // namespace

HeadCounts head_counts(const Model& m) {
  HeadCounts h;
  auto sz = [](const auto& v) { return static_cast<int32_t>(v.size()); };
  int32_t condensed = 0, backsolved = 0, displays = 0;
  for (const auto& v : m.vars) {
    condensed += v.condensed == 'c';
    backsolved += v.condensed == 'b';
  }
  for (const auto& s : m.stmts) displays += s.kind == "ds";
  int32_t reads = 0, writes = 0;
  for (const auto& s : m.stmts) {
    reads += s.kind == "rd";
    writes += s.kind == "wr";
  }
  h.B1[0] = m.subset_map_length();
  h.B1[8] = condensed;
  h.B1[10] = condensed + backsolved;  // the Solution file's variables (BVTP)
  h.B3[0] = sz(m.stmts);
  h.B3[1] = m.csri_length();
  h.B3[2] = m.csmv_length();
  // Capabilities: displays, equations, writes, updates, simulation, ...,
  // assertions, extra statements (the positions the program reads).
  const int32_t flags[17] = {1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1};
  for (int k = 0; k < 17; ++k) h.F1[k] = flags[k];
  const int32_t f2[14] = {sz(m.coefs),    sz(m.vars),      sz(m.eqs),       sz(m.files),    sz(m.sets),
                          sz(m.subsets),  reads,           writes,          displays,       m.vstn_length(),
                          m.estn_length(), m.cstn_length(), m.assertions(), 0};
  for (int k = 0; k < 14; ++k) h.F2[k] = f2[k];
  h.F3[0] = sz(m.eqs);
  h.F3[1] = displays;
  h.F3[2] = writes;
  h.F3[3] = sz(m.eqs);
  return h;
}

namespace {

// The Table file's arrays, on the open unit U.
void write_tables(int32_t u, const Model& m, std::string& ERRMES) {
  TableWriter w{u, ERRMES};
  const auto& S = m.stmts;
  const auto& K = m.coefs;
  w.strs("DTXT", 40, {m.stamp});
  w.strs("90CD", 1, {"y"});
  w.strs("IGTP", 2, column(S, [](const Stmt& s) { return s.kind; }));
  w.ints("NCSR", column(S, [](const Stmt& s) { return static_cast<int32_t>(s.list.size()); }));
  std::vector<int32_t> csri;
  for (const auto& s : S) csri.insert(csri.end(), s.list.begin(), s.list.end());
  w.ints("CSRI", csri);
  w.strs("CSNM", 12, column(K, [](const Coef& c) { return c.name; }));
  w.ints("CNIN", column(K, [](const Coef& c) { return static_cast<int32_t>(c.sets.size()); }));
  std::vector<int32_t> cstn;
  for (const auto& c : K) cstn.insert(cstn.end(), c.sets.begin(), c.sets.end());
  w.ints("CSTN", cstn);
  w.letters("CSOW", std::string(K.size(), 'n'));
  w.letters("CSTP", letter_column(K, [](const Coef& c) { return c.type; }));
  w.ints("CSPS", std::vector<int32_t>(K.size(), 1));
  w.letters("CSAS", std::string(K.size(), 'a'));
  w.letters("CSNU", letter_column(K, [](const Coef& c) { return c.storage ? 'y' : 'n'; }));
  w.ints("CSMD", std::vector<int32_t>(K.size(), 0));
  w.ints("CSMC", std::vector<int32_t>(K.size(), 0));
  w.ints("CSDI", std::vector<int32_t>(K.size(), 0));
  w.strs("CSLB", 80, column(K, [](const Coef& c) { return c.label; }));
  w.letters("CSRC", letter_column(K, [](const Coef& c) { return c.csrc; }));
  // The midpoint and Gragg updates read each updated coefficient's values
  // of the step before from the Data Work file: those get a place there
  // (the run numbers the places).
  w.ints("DWKP", column(K, [](const Coef& c) { return int32_t{c.updated ? 1 : 0}; }));

  const auto& T = m.sets;
  w.strs("STNM", 12, column(T, [](const Set& s) { return s.name; }));
  w.ints("SZUB", column(T, [](const Set& s) { return s.bound; }));
  w.ints("ELAD", std::vector<int32_t>(T.size(), 0));
  w.strs("STLB", 80, column(T, [](const Set& s) { return s.label; }));
  // Element names come at run time: from the set file, or from the flags
  // of a formula.
  w.strs("STEH", 4, column(T, [](const Set& s) { return s.condition ? std::string("    ") : s.header; }));
  w.ints("STEF", column(T, [](const Set& s) { return s.condition ? 0 : kFileSets; }));
  w.letters("ELST", std::string(T.size(), 'u'));
  w.letters("STTP", std::string(T.size(), 'n'));
  for (const char* tag : {"STIS", "STIE", "STSI", "STEI"}) w.ints(tag, std::vector<int32_t>(T.size(), 0));
  w.strs("STTM", 6, std::vector<std::string>(T.size(), ""));

  const auto& Q = m.subsets;
  w.ints("SSLS", column(Q, [](const Subset& q) { return q.small; }));
  w.ints("SSBS", column(Q, [](const Subset& q) { return q.big; }));
  w.ints("SSEF", std::vector<int32_t>(Q.size(), 0));
  w.strs("SSEH", 4, std::vector<std::string>(Q.size(), ""));
  w.ints("SSMS", std::vector<int32_t>(Q.size() + 1, 0));

  const auto& F = m.files;
  w.letters("FLSM", std::string(F.size(), 'y'));
  w.strs("FLTP", 3, column(F, [](const File& f) { return f.type; }));
  w.letters("FLST", letter_column(F, [](const File& f) { return f.status; }));
  w.letters("FLFM", letter_column(F, [](const File& f) { return f.form; }));
  w.strs("FLLN", 20, column(F, [](const File& f) { return f.logical; }));
  w.strs("FLAN", 40, column(F, [](const File& f) { return f.actual; }));
  w.strs("FLTO", 3, std::vector<std::string>(F.size(), ""));
  w.letters("FLSP", std::string(F.size(), 'n'));
  w.ints("FLDR", std::vector<int32_t>(F.size(), 0));
  // Update status: "y" for an old file that holds a coefficient some update
  // changes (an updated version of it is written), "n" otherwise and for the
  // slot after the files.
  {
    std::string flus;
    for (size_t f = 0; f < F.size(); ++f) {
      bool upd = false;
      for (const auto& k : K) upd = upd || (k.updated && k.file == static_cast<int32_t>(f + 1));
      flus += F[f].type == "old" && upd ? 'y' : 'n';
    }
    w.letters("FLUS", flus + "n");
  }
  // The READ tables, one row per READ in statement order, and the WRITE
  // tables.
  std::vector<const Action*> rd, wr;
  for (const auto& a : m.actions) {
    if (a.kind == "rd") rd.push_back(&a);
    if (a.kind == "wr") wr.push_back(&a);
  }
  if (!rd.empty()) {
    w.ints("RDDR", std::vector<int32_t>(rd.size(), 0));
    w.ints("RDFN", column(rd, [](const Action* a) { return a->file; }));
    std::vector<int32_t> rdag;
    for (size_t j = 0; j < 7; ++j)
      for (const Action* a : rd) {
        const auto& sets = m.coef(a->coef).sets;
        rdag.push_back(j < sets.size() ? sets[j] : 0);
      }
    w.ints("RDAG", rdag, 7);
    w.letters("RDIN", letter_column(rd, [](const Action* a) { return a->initial; }));
    w.strs("RDHD", 4, column(rd, [&](const Action* a) { return m.coef(a->coef).header; }));
  }
  if (!wr.empty()) {
    w.ints("WRFN", column(wr, [](const Action* a) { return a->file; }));
    w.strs("WRHD", 4, column(wr, [&](const Action* a) { return m.coef(a->coef).header; }));
  }
  w.ints("TRF1", {});
  w.ints("TRF2", {});
  w.strs("TRHD", 4, {});
  w.ints("CSDM", by_columns(K, true), 7);
  std::vector<int32_t> ucws(K.size() + 1, 0);
  w.ints("UCWS", ucws);
  // The coefficients the All Coefficient Values file of a simulation covers.
  w.ints("NUCS", {static_cast<int32_t>(K.size())});

  const auto& V = m.vars;
  w.strs("VCNM", 15, column(V, [](const Var& v) { return v.name; }));
  w.letters("VCST", letter_column(V, [](const Var& v) { return v.condensed; }));
  w.ints("VNIN", column(V, [](const Var& v) { return static_cast<int32_t>(v.sets.size()); }));
  std::vector<int32_t> vstn;
  for (const auto& v : V) vstn.insert(vstn.end(), v.sets.begin(), v.sets.end());
  w.ints("VSTN", vstn);
  w.letters("VCPG", letter_column(V, [](const Var& v) { return v.present; }));
  w.strs("VCLB", 80, column(V, [](const Var& v) { return v.label; }));
  w.ints("NCSV", column(V, [](const Var& v) { return static_cast<int32_t>(v.coefs.size()); }));
  std::vector<int32_t> csmv;
  for (const auto& v : V) csmv.insert(csmv.end(), v.coefs.begin(), v.coefs.end());
  w.ints("CSMV", csmv);
  w.ints("VCLV", column(V, [](const Var& v) { return v.levels; }));
  w.strs("VCLC", 16, std::vector<std::string>(V.size(), "0"));
  std::string cvtp, bvtp;
  // CVTP: the variables of the condensed system; BVTP: those and the
  // backsolved ones, every variable of the Solution file in variable order.
  for (const auto& v : V) {
    if (v.condensed == 'c') cvtp += v.type;
    if (v.condensed == 'c' || v.condensed == 'b') bvtp += v.type;
  }
  w.letters("CVTP", cvtp);
  w.letters("BVTP", bvtp);
  const auto& Eq_ = m.eqs;
  w.strs("EQNM", 20, column(Eq_, [](const Eq& q) { return q.name; }));
  w.strs("EQLB", 80, column(Eq_, [](const Eq& q) { return q.label; }));
  w.letters("EQST", letter_column(Eq_, [](const Eq& q) { return q.status; }));
  w.ints("ENIN", column(Eq_, [](const Eq& q) { return static_cast<int32_t>(q.sets.size()); }));
  std::vector<int32_t> estn;
  for (const auto& q : Eq_) estn.insert(estn.end(), q.sets.begin(), q.sets.end());
  w.ints("ESTN", estn);
  w.letters("EQPG", letter_column(Eq_, [](const Eq& q) { return q.present; }));
  w.ints("VCDM", by_columns(V, true), 7);
  w.ints("VCWS", std::vector<int32_t>(V.size() + 1, 1));
}

}  // namespace

void write_header_file(const std::string& path, std::string& ERRMES, const std::function<void(int32_t)>& write) {
  const std::string tmp = path + ".tmp";
  int32_t u = 0;
  if (!open_new(tmp, u, ERRMES)) return;
  std::string echo, e;
  WQEHA(echo, e);
  WQSEHA("off", e);
  write(u);
  WQSEHA(echo, e);
  finish(u, tmp, path, ERRMES);
}

void write_axt(const std::string& path, const Model& m, std::string& ERRMES) {
  write_header_file(path, ERRMES, [&](int32_t u) { write_tables(u, m, ERRMES); });
}

AxsRecord& AxsRecord::t(const std::string& s, size_t n) {
  const std::string p = pad(s, n);
  b.insert(b.end(), p.begin(), p.end());
  return *this;
}
AxsRecord& AxsRecord::c(char v) {
  b.push_back(static_cast<unsigned char>(v));
  return *this;
}
AxsRecord& AxsRecord::i(int32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xffu));
  return *this;
}
AxsRecord& AxsFile::add() { return records.emplace_back(); }
void AxsFile::marker(const std::string& key) { add().t(key, 4); }
void AxsFile::statement_marker(const std::string& code) { add().t("", 4).t(code, 2); }

namespace {

// Record 1 and the main record of a READ, WRITE or DISPLAY, and the long
// name of a WRITE.
void action_records(const Model& m, const Action& a, AxsFile& f) {
  const Coef& k = m.coef(a.coef);
  f.add().t("", 4).t(a.kind, 2).i(a.stmt);
  AxsRecord& r = f.add();
  r.t("", 4).c('s').i(a.coef).i(static_cast<int32_t>(k.sets.size()));
  for (int32_t s : k.sets) r.i(s);
  r.i(a.file).i(0).c(a.kind == "ds" ? 't' : 'h').t(k.header, 4).t("", 4).i(0);
  r.c(k.type).i(0).i(1).t(k.name, 12).i(0).c(a.kind == "rd" ? a.initial : 'y').t("row", 3).c(' ');
  r.i(a.readno).c(k.updated ? 'y' : 'n').i(1).t(a.text, 80);
  if (a.kind == "wr") f.add().t("", 4);  // a blank long name: the program derives one
}

void set_records(const Model& m, int32_t s, AxsFile& f) {
  const Set& t = m.sets[static_cast<size_t>(s - 1)];
  const bool cond = t.condition;
  f.statement_marker("st");
  AxsRecord& r = f.add();
  r.t("", 4).i(s).t(t.name, 12).i(t.bound).c('n').c('f').c(cond ? 'F' : 'r').i(cond ? 0 : kFileSets);
  r.t(cond ? "" : t.header, 4).i(0).i(0);
  r.i(0).i(0).i(0).t("", 6).c(' ');
  // A condition set takes its marks from the map of the subset whose own
  // set it is, inside the set of its elements.
  int32_t from = 0, mark = 0;
  if (cond)
    for (size_t q = 0; q < m.subsets.size(); ++q)
      if (m.subsets[q].small == s) {
        from = m.subsets[q].big;
        mark = static_cast<int32_t>(q) + 1;
        break;
      }
  r.i(from).i(mark).i(cond ? 1 : 0);
}

void subset_records(const Model& m, int32_t q, AxsFile& f) {
  const Subset& u = m.subsets[static_cast<size_t>(q - 1)];
  f.statement_marker("ss");
  f.add().t("", 4).i(q).i(u.small).i(u.big).c('e').i(0).t("", 4)
      .t(m.sets[static_cast<size_t>(u.small - 1)].name, 12).t(m.sets[static_cast<size_t>(u.big - 1)].name, 12);
}

void range_records(const Model& m, const RangeCheck& g, AxsFile& f) {
  const Coef& k = m.coef(g.coef);
  f.statement_marker("cv");
  AxsRecord& r = f.add();
  r.t("", 4).c('s').t(g.op, 2).t(g.bound, 20).i(g.coef).i(static_cast<int32_t>(k.sets.size()));
  for (int32_t s : k.sets) r.i(s);
  r.i(1).t(k.name, 12).i(0);
}

}  // namespace

AxsFile statement_file(const Model& m) {
  AxsFile f;
  const HeadCounts h = head_counts(m);
  auto group = [&](const char* key, const int32_t* v, int n) {
    AxsRecord& r = f.add();
    r.t(key, 4);
    for (int k = 0; k < n; ++k) r.i(v[k]);
  };
  f.marker("XSVN");
  f.add().t("V1", 4).i(30);
  f.marker("BENF");
  group("B1", h.B1, 14);
  group("B2", h.B2, 5);
  group("B3", h.B3, 3);
  f.marker("RXEN");
  group("E1", h.E1, 8);
  f.marker("BPNF");
  group("F1", h.F1, 17);
  group("F2", h.F2, 14);
  group("F3", h.F3, 5);
  f.add().t("F4", 4).t("Novek example model, " + std::to_string(m.size.regions) + " regions, " +
                         std::to_string(m.size.commodities) + " commodities", 80);
  f.add().t("F5", 4).t(m.stamp, 40);
  f.marker("BFE ");
  // No set's elements are listed in the model: all come from the set file.
  f.marker("BCBC");
  for (const DataRecord& d : m.records) {
    switch (d.kind) {
      case DataRecord::action: action_records(m, m.actions[static_cast<size_t>(d.index)], f); break;
      case DataRecord::set: set_records(m, d.index, f); break;
      case DataRecord::subset: subset_records(m, d.index, f); break;
      case DataRecord::range: range_records(m, m.ranges[static_cast<size_t>(d.index)], f); break;
    }
  }
  return f;
}

void write_axs(const std::string& path, const AxsFile& f, std::string& ERRMES) {
  const std::string tmp = path + ".tmp";
  int32_t u = 0;
  if (!open_new(tmp, u, ERRMES)) return;
  for (const AxsRecord& r : f.records) {
    if (host::write_record(u, {host::OutBytes{r.b.data(), r.b.size()}}) != 0) {
      ERRMES = "E-Write error on " + tmp;
      break;
    }
  }
  finish(u, tmp, path, ERRMES);
}

}  // namespace novek::example
