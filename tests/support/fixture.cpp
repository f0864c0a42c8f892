/*
 * Builds small models in memory and writes each one as two files whose counts and lists come from
 * the same Model, so they agree unless Options makes them differ. The Table file is first gathered
 * as a list of entries, which lets options drop, edit or reorder headers before anything is
 * written. The Statement file goes out directly, record by record, through Rec. prepare_tables
 * puts the same counts into the global modules and a ModelTables without touching a file. Numbers
 * that refer to sets, files or coefficients are 1-based positions in the Model's vectors, so
 * reordering a vector changes what they mean.
 */
#include "support/fixture.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <span>
#include <stdexcept>

#include "files/headerarray/haarrays.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "modules/stores.h"
#include "modules/workarrays.h"
#include "runctl/runcontrol.h"

namespace novek::fixture {

// Longer text is cut as well as shorter text filled: pad("commodities", 4) gives "comm". The
// fixed-length strings of both files depend on this.
std::string pad(const std::string& s, size_t n) {
  std::string r = s.substr(0, std::min(s.size(), n));
  r.resize(n, ' ');
  return r;
}

namespace {

// Default creation text of both files. Each writer pads it to 40 characters, and the stamps in
// Options replace it for one file at a time.
const char* kStamp = "at 23:03:17 on 30-AUG-2001";

// Library calls report through a status text. One that starts with 'E' becomes an exception naming
// the step; an empty text or one with another first letter passes.
void fail(const std::string& what, const std::string& e) {
  if (!e.empty() && e[0] == 'E') throw std::runtime_error(what + ": " + e);
}

// One header of the Table file.
struct Entry {
  std::string tag;
  // Selects the half of the entry in use: s with len when true, v with rows and cols when false.
  bool chars = false;
  int32_t len = 0;
  std::vector<std::string> s;
  std::vector<int32_t> v;
  int32_t rows = 0, cols = 1;
};

// Pads each string to len, so the header has one common string length whatever the model's texts
// are.
Entry strs(const std::string& tag, int32_t len, const std::vector<std::string>& s) {
  Entry e;
  e.tag = tag;
  e.chars = true;
  e.len = len;
  for (const auto& x : s) e.s.push_back(pad(x, static_cast<size_t>(len)));
  return e;
}
// Splits a text into strings of length 1, so "ynn" becomes the three entries "y", "n" and "n".
Entry letters(const std::string& tag, const std::string& s) {
  std::vector<std::string> v;
  for (char c : s) v.push_back(std::string(1, c));
  return strs(tag, 1, v);
}
// The row count is the number of values divided by cols, so a table must come with complete
// columns, stored column after column. 14 values with cols = 7 make 2 rows.
Entry ints(const std::string& tag, const std::vector<int32_t>& v, int32_t cols = 1) {
  Entry e;
  e.tag = tag;
  e.v = v;
  e.cols = cols;
  e.rows = cols > 0 ? static_cast<int32_t>(v.size()) / cols : 0;
  return e;
}

// Takes one text field from each record in model order. Position k then means the same record in
// all headers built from one vector.
template <class T, class F>
std::vector<std::string> col_s(const std::vector<T>& xs, F f) {
  std::vector<std::string> r;
  for (const auto& x : xs) r.push_back(f(x));
  return r;
}
template <class T, class F>
std::vector<int32_t> col_i(const std::vector<T>& xs, F f) {
  std::vector<int32_t> r;
  for (const auto& x : xs) r.push_back(f(x));
  return r;
}
// Gathers one letter per record into a single text, the form that letters() takes.
template <class T, class F>
std::string col_c(const std::vector<T>& xs, F f) {
  std::string r;
  for (const auto& x : xs) r.push_back(f(x));
  return r;
}

// Current sizes of the model's sets as the tiny model lays them out.
int32_t set_size(const Model& m, int32_t s) {
  // Set numbers start at 1, hence the s - 1. A number outside the list gives size 0 instead of an
  // out-of-range access.
  return s >= 1 && s <= static_cast<int32_t>(m.sets.size()) ? m.sets[static_cast<size_t>(s - 1)].szub : 0;
}

}  // namespace

// The order of the vectors matters: {1, 2} in a coefficient or variable means COM and IND because
// they are pushed first. The variants below start from this model and change it by position, such
// as sets[2] for SUBC and sets[3] for TIME.
Model tiny_model() {
  Model m;
  m.stamp = kStamp;
  Set com{"COM", "commodities", 3, 'n', 'f', {"c1", "c2", "c3"}};
  Set ind{"IND", "industries", 2, 'n', 'f', {"i1", "i2"}};
  Set subc{"SUBC", "sub commodities", 2, 'n', 'r', {}};
  // SUBC lists no elements here; its names come from header SUBC of file 1. The size of 2 is still
  // given, since dimensions and subset totals use it.
  subc.stelhd = "SUBC";
  subc.stelfn = 1;
  Set time{"TIME", "time", 3, 'i', 'i', {}};
  time.stistm = "t";
  // The ends 0 and 2 agree with the size of 3 given above (2 - 0 + 1). stiscn = 3 is the number of
  // the coefficient NT.
  time.stisin = 0;
  time.stiein = 2;
  time.stiscn = 3;
  m.sets = {com, ind, subc, time};
  // Set 3 (SUBC) is the small set and set 1 (COM) the big one; file number 0 and a blank header go
  // with it.
  m.subsets = {{3, 1, 0, "    "}};
  File f1;
  f1.sm = 'y';
  f1.typ = "old";
  f1.fm = 'h';
  f1.lnam = "basedata";
  f1.anam = "base.har";
  f1.dr = 5;
  File f2;
  f2.typ = "new";
  f2.fm = 't';
  f2.stat = 'u';
  f2.sm = 'y';
  f2.lnam = "output";
  f2.anam = "out.txt";
  m.files = {f1, f2};
  m.fludst = "ynn";
  // These initializers are positional, so a field inserted in the middle of Coef would shift the
  // values after it without an error where the types still convert.
  Coef v1{"V1", "flows", {1, 2}, 'r', 'n', 1, 'a', 'y', 0, 0, 0, 1, 1};
  Coef v2{"V2", "totals", {1}, 'r', 'n', 1, 'a', 'n', 0, 0, 0, 0, 0};
  Coef nt{"NT", "time count", {}, 'i', 'n', 1, 'a', 'n', 1, 1, 0, 0, 0};
  Coef v3{"V3", "shares", {1}, 'r', 'n', 0, 'a', 'n', 0, 0, 0, 0, 0};
  m.coefs = {v1, v2, nt, v3};
  m.csrc = "nynn";
  // The lists hold coefficient numbers, 11 entries in all, apart from -100, which write_axs looks
  // for at the start of an "fm" list. Order matters too: coefficient 3 is read by the fifth
  // statement before the sixth, a set statement, lists it. The two "rd" and one "wr" match the
  // sizes of reads and writes.
  m.stmts = {{"st", {}},     {"st", {}},      {"st", {}},  {"ss", {}},  {"rd", {3}}, {"st", {3}},
             {"rd", {1}},    {"fm", {2, 1}},  {"fm", {-100, 2}}, {"wr", {2}}, {"ds", {1}}, {"fm", {4, 2}}};
  Read r1;
  r1.file = 1;
  r1.header = "NT";
  Read r2;
  r2.file = 1;
  r2.header = "V1";
  r2.dr = 3;
  r2.ag = {1, 2, 0, 0, 0, 0, 0};
  m.reads = {r1, r2};
  m.transfers = {{1, 2, "TRA1"}};
  m.writes = {{2, "V2"}};
  m.vars = {{"p", "prices", {1}, 'c', 'y', {1, 2}, 0, "0"},
            {"q", "quantities", {1, 2}, 'c', 'y', {1}, 0, "0"},
            {"x", "backsolved", {}, 'b', 'y', {}, 0, "0"}};
  m.eqs = {{"E1", "eq one", {1}, 'c', 'y'}, {"E2", "eq two", {2}, 'c', 'y'}};
  m.cvtp = "pc";
  m.bvtp = "pcp";
  return m;
}

// Whatever refers to a coefficient has to go with the coefficients: the statement lists, the csmv
// lists, the READs and WRITEs, and TIME's stiscn. The statements left are four "st" for the four
// sets and one "ss" for the subset.
Model tiny_model_no_coefficients() {
  Model m = tiny_model();
  m.coefs.clear();
  m.csrc.clear();
  m.sets[3].stiscn = 0;
  m.stmts = {{"st", {}}, {"st", {}}, {"st", {}}, {"ss", {}}, {"st", {}}};
  m.reads.clear();
  m.writes.clear();
  for (auto& v : m.vars) v.csmv.clear();
  return m;
}

Model tiny_model_no_files() {
  Model m = tiny_model();
  m.files.clear();
  // fludst has one letter more than there are files, so a single letter remains.
  m.fludst = "n";
  // With no file to read from, SUBC must list its own names. Two members of COM keep its size of 2
  // true.
  m.sets[2].elst = 'f';
  m.sets[2].elements = {"c1", "c3"};
  m.sets[2].stelfn = 0;
  m.sets[2].stelhd = "    ";
  for (auto& r : m.reads) r.file = -1;
  m.transfers.clear();
  m.writes = {{-1, "V2"}};
  return m;
}

// Takes a unit number from the pool, then opens the path on it. Failure of either step throws, so
// callers can use the returned unit without a check. close_unit gives the number back.
int32_t open_binary(const std::string& path, bool create) {
  int32_t u = 0;
  std::string e;
  WQUNIT("new", u, e);
  fail("WQUNIT", e);
  host::OpenOptions o;
  o.status = create ? host::OpenStatus::new_file : host::OpenStatus::old_file;
  o.form = host::Form::binary;
  if (host::open_unit(u, path, o) != 0) throw std::runtime_error("cannot open " + path);
  return u;
}

// The file is closed before its number goes back to the pool, so the number is not handed out
// while still attached to this file.
void close_unit(int32_t unit) {
  host::close_unit(unit, true);
  std::string e;
  WQUNIT("end", unit, e);
}

// Works in three steps: gather the entries, apply the options to the list, then write what is left
// in list order. Per-record lists of varying length are stored as a count header plus one flat
// header, which a reader splits again by the counts.
void write_axt(const std::string& path, const Model& m, const Options& o) {
  std::vector<Entry> es;
  const int32_t ncs = static_cast<int32_t>(m.coefs.size());
  const int32_t nst = static_cast<int32_t>(m.sets.size());
  es.push_back(strs("DTXT", 40, {o.axt_stamp.empty() ? m.stamp : o.axt_stamp}));
  es.push_back(strs("90CD", 1, {std::string(1, m.ch90cd)}));
  es.push_back(strs("IGTP", 2, col_s(m.stmts, [](const Stmt& s) { return s.kind; })));
  es.push_back(ints("NCSR", col_i(m.stmts, [](const Stmt& s) { return static_cast<int32_t>(s.list.size()); })));
  // For the tiny model NCSR is 0 0 0 0 1 1 1 2 2 1 1 2 and CSRI is 3 3 1 2 1 -100 2 2 1 4 2, so
  // the eighth statement owns the entries 2 1.
  std::vector<int32_t> csri;
  for (const auto& s : m.stmts) csri.insert(csri.end(), s.list.begin(), s.list.end());
  es.push_back(ints("CSRI", csri));
  // Without coefficients these headers are absent from the file, not present with zero rows. DWKP,
  // CSDM and UCWS stand outside this block and are gathered in either case.
  if (ncs > 0) {
    es.push_back(strs("CSNM", o.csnm_length, col_s(m.coefs, [](const Coef& c) { return c.name; })));
    es.push_back(ints("CNIN", col_i(m.coefs, [](const Coef& c) { return static_cast<int32_t>(c.sets.size()); })));
    // For the tiny model CNIN is 2 1 0 1 and CSTN is 1 2 1 1; NT has no sets and adds nothing to
    // the flat list.
    std::vector<int32_t> cstn;
    for (const auto& c : m.coefs) cstn.insert(cstn.end(), c.sets.begin(), c.sets.end());
    es.push_back(ints("CSTN", cstn));
    es.push_back(letters("CSOW", col_c(m.coefs, [](const Coef& c) { return c.ow; })));
    es.push_back(letters("CSTP", col_c(m.coefs, [](const Coef& c) { return c.tp; })));
    es.push_back(ints("CSPS", col_i(m.coefs, [](const Coef& c) { return c.pos; })));
    es.push_back(letters("CSAS", col_c(m.coefs, [](const Coef& c) { return c.as; })));
    es.push_back(letters("CSNU", col_c(m.coefs, [](const Coef& c) { return c.nu; })));
    es.push_back(ints("CSMD", col_i(m.coefs, [](const Coef& c) { return c.md; })));
    es.push_back(ints("CSMC", col_i(m.coefs, [](const Coef& c) { return c.mc; })));
    es.push_back(ints("CSDI", col_i(m.coefs, [](const Coef& c) { return c.di; })));
    es.push_back(strs("CSLB", 80, col_s(m.coefs, [](const Coef& c) { return c.label; })));
    es.push_back(letters("CSRC", m.csrc));
  }
  es.push_back(ints("DWKP", col_i(m.coefs, [](const Coef& c) { return c.dwkp; })));
  if (o.nucs) es.push_back(ints("NUCS", {ncs}));
  if (nst > 0) {
    es.push_back(strs("STNM", 12, col_s(m.sets, [](const Set& s) { return s.name; })));
    es.push_back(ints("SZUB", col_i(m.sets, [](const Set& s) { return s.szub; })));
    es.push_back(ints("ELAD", col_i(m.sets, [](const Set&) { return 0; })));
    es.push_back(strs("STLB", 80, col_s(m.sets, [](const Set& s) { return s.label; })));
    es.push_back(strs("STEH", 4, col_s(m.sets, [](const Set& s) { return s.stelhd; })));
    es.push_back(ints("STEF", col_i(m.sets, [](const Set& s) { return s.stelfn; })));
    es.push_back(letters("ELST", col_c(m.sets, [](const Set& s) { return s.elst; })));
    es.push_back(letters("STTP", col_c(m.sets, [](const Set& s) { return s.sttp; })));
    es.push_back(ints("STIS", col_i(m.sets, [](const Set& s) { return s.stiscn; })));
    es.push_back(ints("STIE", col_i(m.sets, [](const Set& s) { return s.stiecn; })));
    es.push_back(ints("STSI", col_i(m.sets, [](const Set& s) { return s.stisin; })));
    es.push_back(ints("STEI", col_i(m.sets, [](const Set& s) { return s.stiein; })));
    es.push_back(strs("STTM", 6, col_s(m.sets, [](const Set& s) { return s.stistm; })));
  }
  es.push_back(ints("SSLS", col_i(m.subsets, [](const Subset& s) { return s.small; })));
  es.push_back(ints("SSBS", col_i(m.subsets, [](const Subset& s) { return s.big; })));
  es.push_back(ints("SSEF", col_i(m.subsets, [](const Subset& s) { return s.enfn; })));
  es.push_back(strs("SSEH", 4, col_s(m.subsets, [](const Subset& s) { return s.enhd; })));
  // One entry more than there are subsets, so the table has a row even when the model has none.
  es.push_back(ints("SSMS", std::vector<int32_t>(m.subsets.size() + 1, 0)));
  if (!m.files.empty()) {
    es.push_back(letters("FLSM", col_c(m.files, [](const File& f) { return f.sm; })));
    es.push_back(strs("FLTP", 3, col_s(m.files, [](const File& f) { return f.typ; })));
    es.push_back(letters("FLST", col_c(m.files, [](const File& f) { return f.stat; })));
    es.push_back(letters("FLFM", col_c(m.files, [](const File& f) { return f.fm; })));
    es.push_back(strs("FLLN", 20, col_s(m.files, [](const File& f) { return f.lnam; })));
    es.push_back(strs("FLAN", 40, col_s(m.files, [](const File& f) { return f.anam; })));
    es.push_back(strs("FLTO", 3, col_s(m.files, [](const File& f) { return f.too; })));
    es.push_back(letters("FLSP", col_c(m.files, [](const File& f) { return f.spsp; })));
    es.push_back(ints("FLDR", col_i(m.files, [](const File& f) { return f.dr; })));
  }
  es.push_back(letters("FLUS", m.fludst));
  if (!m.reads.empty()) {
    es.push_back(ints("RDDR", col_i(m.reads, [](const Read& r) { return r.dr; })));
    es.push_back(ints("RDFN", col_i(m.reads, [](const Read& r) { return r.file; })));
    std::vector<int32_t> ag;
    // The column loop is outside because ints() expects column after column. The tiny model's two
    // READs give 0 1, then 0 2, then zeros, which is a 2 x 7 table.
    for (size_t j = 0; j < 7; ++j)
      for (const auto& r : m.reads) ag.push_back(r.ag[j]);
    es.push_back(ints("RDAG", ag, 7));
    es.push_back(letters("RDIN", col_c(m.reads, [](const Read& r) { return r.in; })));
    es.push_back(strs("RDHD", 4, col_s(m.reads, [](const Read& r) { return r.header; })));
  }
  es.push_back(ints("TRF1", col_i(m.transfers, [](const Transfer& t) { return t.from; })));
  es.push_back(ints("TRF2", col_i(m.transfers, [](const Transfer& t) { return t.to; })));
  es.push_back(strs("TRHD", 4, col_s(m.transfers, [](const Transfer& t) { return t.header; })));
  if (!m.writes.empty()) {
    es.push_back(ints("WRFN", col_i(m.writes, [](const Write& w) { return w.file; })));
    es.push_back(strs("WRHD", 4, col_s(m.writes, [](const Write& w) { return w.header; })));
  }
  {
    std::vector<int32_t> dm;
    // Column j holds the size of each coefficient's set j, or 0 past its last set. The tiny
    // model's first column is 3 3 0 3 and its second 2 0 0 0.
    for (size_t j = 0; j < 7; ++j)
      for (const auto& c : m.coefs) dm.push_back(j < c.sets.size() ? set_size(m, c.sets[j]) : 0);
    es.push_back(ints("CSDM", dm, 7));
    std::vector<int32_t> uc = col_i(m.coefs, [](const Coef& c) { return c.ucws; });
    // The extra zero makes the table one longer than the coefficient list.
    uc.push_back(0);
    es.push_back(ints("UCWS", uc));
  }
  if (!m.vars.empty()) {
    es.push_back(strs("VCNM", 15, col_s(m.vars, [](const Var& v) { return v.name; })));
    es.push_back(letters("VCST", col_c(m.vars, [](const Var& v) { return v.st; })));
    es.push_back(ints("VNIN", col_i(m.vars, [](const Var& v) { return static_cast<int32_t>(v.sets.size()); })));
    std::vector<int32_t> vstn, csmv;
    // Both flat lists are filled in one pass in variable order, matching the counts in VNIN and
    // NCSV. The tiny model gives VSTN 1 1 2 and CSMV 1 2 1; x adds to neither.
    for (const auto& v : m.vars) {
      vstn.insert(vstn.end(), v.sets.begin(), v.sets.end());
      csmv.insert(csmv.end(), v.csmv.begin(), v.csmv.end());
    }
    es.push_back(ints("VSTN", vstn));
    es.push_back(letters("VCPG", col_c(m.vars, [](const Var& v) { return v.pg; })));
    es.push_back(strs("VCLB", 80, col_s(m.vars, [](const Var& v) { return v.label; })));
    es.push_back(ints("NCSV", col_i(m.vars, [](const Var& v) { return static_cast<int32_t>(v.csmv.size()); })));
    es.push_back(ints("CSMV", csmv));
    es.push_back(ints("VCLV", col_i(m.vars, [](const Var& v) { return v.lv; })));
    es.push_back(strs("VCLC", 16, col_s(m.vars, [](const Var& v) { return v.lc; })));
    es.push_back(letters("CVTP", m.cvtp));
    es.push_back(letters("BVTP", m.bvtp));
  }
  if (!m.eqs.empty()) {
    es.push_back(strs("EQNM", 20, col_s(m.eqs, [](const Eq& q) { return q.name; })));
    es.push_back(strs("EQLB", 80, col_s(m.eqs, [](const Eq& q) { return q.label; })));
    es.push_back(letters("EQST", col_c(m.eqs, [](const Eq& q) { return q.st; })));
    es.push_back(ints("ENIN", col_i(m.eqs, [](const Eq& q) { return static_cast<int32_t>(q.sets.size()); })));
    std::vector<int32_t> estn;
    for (const auto& q : m.eqs) estn.insert(estn.end(), q.sets.begin(), q.sets.end());
    es.push_back(ints("ESTN", estn));
    es.push_back(letters("EQPG", col_c(m.eqs, [](const Eq& q) { return q.pg; })));
  }
  {
    std::vector<int32_t> dm;
    for (size_t j = 0; j < 7; ++j)
      for (const auto& v : m.vars) dm.push_back(j < v.sets.size() ? set_size(m, v.sets[j]) : 0);
    es.push_back(ints("VCDM", dm, 7));
    std::vector<int32_t> vw(m.vars.size() + 1, 1);
    es.push_back(ints("VCWS", vw));
  }
  // Omission comes first, so edit_ints is not called for a header that is left out. Edits run
  // before the shuffle and therefore see the headers in the order built above.
  std::erase_if(es, [&](const Entry& e) { return std::find(o.omit.begin(), o.omit.end(), e.tag) != o.omit.end(); });
  // Rows and columns were fixed when ints() built the entry. The callback is meant to change
  // values in place; a change of length would not alter the dimensions written.
  if (o.edit_ints)
    for (auto& x : es)
      if (!x.chars) o.edit_ints(x.tag, x.v);
  if (o.shuffle) {
    // The fixed seed makes the scrambled order repeatable from run to run with the same standard
    // library.
    std::mt19937 g(20261221u);
    std::shuffle(es.begin(), es.end(), g);
    std::reverse(es.begin(), es.end());
  }
  int32_t u = open_binary(path, true);
  std::string e, echo;
  // The current echo setting is kept in echo, turned off while the headers are written, and put
  // back after the loop.
  WQEHA(echo, e);
  WQSEHA("off", e);
  for (auto& x : es) {
    // An empty table is written from a store of one unused entry.
    if (x.chars) {
      int32_t n = static_cast<int32_t>(x.s.size());
      std::vector<std::string> s = x.s;
      if (s.empty()) s.push_back(pad("", static_cast<size_t>(x.len)));
      // The store size and the number of strings are passed separately, so an empty table has a
      // store of 1 and a count n of 0.
      PUTCV(u, x.tag, s, static_cast<int32_t>(s.size()), 1, n, x.len, x.tag + " table", e);
    } else {
      std::vector<int32_t> v = x.v;
      if (v.empty()) v.push_back(0);
      // The store is described as one long column and the table by its own rows and columns: 14 x
      // 1 against 2 x 7 for the tiny model's RDAG. This fits because v already holds the table
      // column after column.
      PUTIV(u, x.tag, std::span<const int32_t>(v), static_cast<int32_t>(v.size()), 1, x.rows, x.cols,
            x.tag + " table", e);
    }
    // Checked after each header, so the exception names the tag that failed.
    fail("writing " + x.tag, e);
  }
  WQSEHA(echo, e);
  close_unit(u);
}

// Appends exactly n bytes whatever the length of s, which keeps the fields after it at fixed
// offsets. Like c and i it returns the record, so calls can be chained in field order.
Rec& Rec::t(const std::string& s, size_t n) {
  std::string p = pad(s, n);
  b.insert(b.end(), p.begin(), p.end());
  return *this;
}
Rec& Rec::c(char ch) {
  b.push_back(static_cast<unsigned char>(ch));
  return *this;
}
// Writes the low byte first whatever the host's byte order: 30 becomes 1E 00 00 00 and -100
// becomes 9C FF FF FF. Going through uint32_t keeps the shifts well defined for negative values.
Rec& Rec::i(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>((u >> (8 * k)) & 0xFFu));
  return *this;
}
// The collected bytes go out as one record. The buffer is not cleared, so a further record needs a
// new Rec.
void Rec::put(int32_t unit) {
  if (host::write_record(unit, {{b.data(), b.size()}}) != 0) throw std::runtime_error("record not written");
}

void write_marker(int32_t unit, const std::string& code) { Rec().t("    ", 4).t(code, 2).put(unit); }

// The chain of calls is the record layout, with no padding between fields, so their order and
// widths must not change. The record is 74 bytes long whatever its texts hold.
void write_record(int32_t unit, const SetRecord& r) {
  Rec x;
  x.t("SETR", 4).i(r.n1).t(r.name, 12).i(r.bound).c(r.type).c(r.szst).c(r.elst).i(r.file).t(r.header, 4);
  x.i(r.start).i(r.end).i(r.szcn).i(r.iscn).i(r.iecn).t(r.stem, 6).c(r.iscomp).i(r.first).i(r.second).i(r.setcnd);
  x.put(unit);
}

void write_record(int32_t unit, const SubsetRecord& r) {
  Rec x;
  x.t("SSRC", 4).i(r.n1).i(r.small).i(r.big).c(r.sstp).i(r.file).t(r.header, 4).t(r.small_name, 12);
  x.t(r.big_name, 12).put(unit);
}

// Differs from the subset record above in its tag and in having no file number or header between
// the type letter and the names, which makes it 41 bytes instead of 49.
void write_record(int32_t unit, const IntertemporalSubsetRecord& r) {
  Rec x;
  x.t("SSIT", 4).i(r.n1).i(r.small).i(r.big).c(r.sstp).t(r.small_name, 12).t(r.big_name, 12).put(unit);
}

// The chain's length is written ahead of its entries because the record varies in size: 40 bytes
// plus 4 for each entry, so 48 for a chain of two. The names come after the chain and have no
// fixed offset.
void write_record(int32_t unit, const ComplementRecord& r) {
  Rec x;
  x.t("SSCM", 4).i(r.big).i(r.removed).i(static_cast<int32_t>(r.chain.size()));
  for (int32_t t : r.chain) x.i(t);
  x.t(r.new_name, 12).t(r.big_name, 12).put(unit);
}

// Writes the head records in a fixed order, then the element names, then the optional data
// records. The counts are worked out from the Model before the first record, since the head comes
// ahead of what it counts.
void write_axs(const std::string& path, const Model& m, const Options& o) {
  int32_t u = open_binary(path, true);
  // A section marker here is just a 4-character tag, unlike write_marker, which puts four blanks
  // before a 2-character code.
  auto marker = [&](const char* tag) { Rec().t(tag, 4).put(u); };
  int32_t nds = 0, nas = 0;
  for (const auto& s : m.stmts) {
    if (s.kind == "ds") ++nds;
    // Counts the "fm" statements whose list starts with -100; the tiny model has one, its ninth
    // statement. The empty check must come before list[0] is read.
    if (s.kind == "fm" && !s.list.empty() && s.list[0] == -100) ++nas;
  }
  int32_t ncsri = 0, ncsmv = 0, nvstn = 0, nestn = 0, ncstn = 0;
  // These totals are the lengths of the flat lists in the Table file. The tiny model gives 11 for
  // the statements, 3 for csmv, 3 for variable sets, 2 for equation sets and 4 for coefficient
  // sets.
  for (const auto& s : m.stmts) ncsri += static_cast<int32_t>(s.list.size());
  for (const auto& v : m.vars) {
    ncsmv += static_cast<int32_t>(v.csmv.size());
    nvstn += static_cast<int32_t>(v.sets.size());
  }
  for (const auto& q : m.eqs) nestn += static_cast<int32_t>(q.sets.size());
  for (const auto& c : m.coefs) ncstn += static_cast<int32_t>(c.sets.size());
  int32_t dssmp = 0;
  // Adds up the sizes of the small sets, so the tiny model's one subset, SUBC in COM, gives 2.
  for (const auto& s : m.subsets) dssmp += set_size(m, s.small);
  auto sz = [](const auto& v) { return static_cast<int32_t>(v.size()); };

  marker("XSVN");
  Rec().t("V1  ", 4).i(m.version).put(u);
  marker("BENF");
  {
    Rec b1;
    b1.t("B1  ", 4).i(dssmp);
    // k is the position in the record, with dssmp as the first integer. The ninth is the length of
    // cvtp and the eleventh that of bvtp, 2 and 3 for the tiny model; the others are zero.
    for (int k = 2; k <= 14; ++k) b1.i(k == 9 ? sz(m.cvtp) : k == 11 ? sz(m.bvtp) : 0);
    b1.put(u);
    Rec b2;
    b2.t("B2  ", 4);
    for (int k = 0; k < 5; ++k) b2.i(0);
    b2.put(u);
    Rec().t("B3  ", 4).i(sz(m.stmts)).i(ncsri).i(ncsmv).put(u);
  }
  marker("RXEN");
  {
    Rec e1;
    e1.t("E1  ", 4);
    for (int k = 0; k < 8; ++k) e1.i(0);
    e1.put(u);
  }
  marker("BPNF");
  {
    Rec f1;
    f1.t("F1  ", 4);
    std::vector<int32_t> flags = {1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    // The replacement is taken when it has exactly 17 flags. With another count, including none,
    // the defaults above stay and no error is raised.
    if (o.capabilities.size() == flags.size()) flags = o.capabilities;
    for (int32_t f : flags) f1.i(f);
    f1.put(u);
    Rec f2;
    // The counts are recognised by position alone, so this order of 14 integers is part of the
    // format.
    f2.t("F2  ", 4).i(sz(m.coefs)).i(sz(m.vars)).i(sz(m.eqs)).i(sz(m.files)).i(sz(m.sets)).i(sz(m.subsets));
    f2.i(sz(m.reads)).i(sz(m.writes)).i(nds).i(nvstn).i(nestn).i(ncstn).i(nas).i(sz(m.transfers)).put(u);
    Rec f3;
    f3.t("F3  ", 4).i(sz(m.eqs)).i(nds).i(sz(m.writes)).i(sz(m.eqs)).i(0).put(u);
    Rec().t("F4  ", 4).t("tiny model", 80).put(u);
    Rec().t("F5  ", 4).t(o.axs_stamp.empty() ? m.stamp : o.axs_stamp, 40).put(u);
  }
  marker("BFE ");
  for (const auto& s : m.sets) {
    // Sets whose names are not listed in the model get no ELEM records. The tiny model writes
    // five: three for COM and two for IND.
    if (s.elst != 'f') continue;
    // The loop runs to szub, not to the number of names given, so the record count agrees with
    // SZUB in the Table file. A missing name is written as 12 blanks.
    for (int32_t j = 0; j < s.szub; ++j)
      Rec().t("ELEM", 4).t(j < sz(s.elements) ? s.elements[static_cast<size_t>(j)] : "", 12).put(u);
  }
  if (o.data_records) {
    marker("BCBC");
    // The callback writes to the unit while it is still open and must leave it open, because it is
    // closed just below.
    o.data_records(u);
  }
  close_unit(u);
}

// Order matters: the global modules are reset before the ALL routines allocate for them, and T is
// replaced and allocated before its counts are set, since the replacement would wipe them. The
// tables get their counts here but not the model's contents.
void prepare_tables(const Model& m, ModelTables& T) {
  RXINC3 = Rxinc3{};
  RXINC4 = Rxinc4{};
  RXINC5 = Rxinc5{};
  RXINC6 = Rxinc6{};
  KMRUN = RunWords{};
  std::string e;
  auto sz = [](const auto& v) { return static_cast<int32_t>(v.size()); };
  // Spare entries beyond the model's own, so a test can add a few. With the tiny model's 4 sets,
  // ALLST is asked for 8.
  const int32_t room = 4;
  ALLST("p", sz(m.sets) + room, e);
  fail("ALLST", e);
  ALLSS("p", sz(m.subsets) + room, e);
  fail("ALLSS", e);
  ALLFL(sz(m.files) + 3, e);
  fail("ALLFL", e);
  ALLWR(sz(m.writes) + room, e);
  fail("ALLWR", e);
  ALLTR(sz(m.transfers) + room, e);
  fail("ALLTR", e);
  ALLIG(sz(m.stmts) + room, e);
  fail("ALLIG", e);
  int32_t ncsri = 0;
  for (const auto& s : m.stmts) ncsri += sz(s.list);
  // Twice the spare room is added to the total of the statement lists: 11 + 8 = 19 for the tiny
  // model.
  ALLRIG(ncsri + 2 * room, e);
  fail("ALLRIG", e);
  T = ModelTables{};
  T.allocate();
  Rxinc5& x = RXINC5;
  // The counts are divided between the global RXINC5 and T, and both parts must describe the same
  // model.
  x.NUMST = sz(m.sets);
  x.NUMSS = sz(m.subsets);
  x.NUMWR = sz(m.writes);
  x.NUMTR = sz(m.transfers);
  x.NUMIG = sz(m.stmts);
  T.NUMCS = sz(m.coefs);
  // NCSTN, and NVSTN, NCSMV and NESTN below, are sums of list lengths, not numbers of records, and
  // equal the totals that write_axs puts in the file head.
  T.NCSTN = 0;
  for (const auto& c : m.coefs) T.NCSTN += sz(c.sets);
  T.NUMRD = sz(m.reads);
  T.NUMFL = sz(m.files);
  T.NCSRI = ncsri;
  T.NUMVC = sz(m.vars);
  T.NVSTN = 0;
  T.NCSMV = 0;
  for (const auto& v : m.vars) {
    T.NVSTN += sz(v.sets);
    T.NCSMV += sz(v.csmv);
  }
  T.NCVTP = sz(m.cvtp);
  T.NBVTP = sz(m.bvtp);
  T.NUMEQ = sz(m.eqs);
  T.NESTN = 0;
  for (const auto& q : m.eqs) T.NESTN += sz(q.sets);
}

}  // namespace novek::fixture
