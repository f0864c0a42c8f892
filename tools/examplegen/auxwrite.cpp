/*
 * Turns the model into two files: a list of tables written as a Header Array file, and a list of
 * binary records written one by one. table_file and statement_file build their lists fully in
 * memory; write_axt and write_axs then write them, so a caller can append records to the AxsFile
 * in between. Both writers open a temporary name with open_new, fill it and hand it to finish,
 * which renames it only if ERRMES holds no error. A failure between those two calls must therefore
 * be put in ERRMES. Set, subset and file numbers count from 1, the vectors holding them from 0.
 */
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

// Gives exactly n characters: longer text is cut, shorter text gets blanks. With n = 4, "AB"
// becomes "AB  " and "ABCDE" becomes "ABCD".
std::string pad(const std::string& s, size_t n) {
  std::string r = s.substr(0, n);
  r.resize(n, ' ');
  return r;
}

}  // namespace

bool open_new(const std::string& path, int32_t& unit, std::string& ERRMES) {
  // The unit number is obtained first because open_unit needs it; on an error here no file has
  // been touched.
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
  // The outcome is taken before anything is closed, since it decides both how the unit is closed
  // and whether the file is kept.
  const bool ok = !is_error(ERRMES);
  host::close_unit(unit, ok);
  // Releasing the unit reports into a string of its own, so the first error in ERRMES is still
  // there for the caller.
  std::string e;
  WQUNIT("end", unit, e);
  if (!ok) {
    std::remove(tmp.c_str());
    return;
  }
  // The rename comes after the close, so PATH only ever receives a file that is no longer being
  // written.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    ERRMES = "E-Cannot rename to " + path;
  }
}

namespace {

// The Table file's arrays, collected in the order they are written.
struct TableWriter {
  std::vector<AxtTable>& out;

  // S is taken by value, so the padding changes a private copy. Texts longer than LEN are cut
  // here, and the row count is the number of texts even when it is 0.
  void strs(const char* tag, int32_t len, std::vector<std::string> s) {
    for (auto& x : s) x = pad(x, static_cast<size_t>(len));
    const auto n = static_cast<int32_t>(s.size());
    out.push_back({tag, len, n, 1, std::move(s), {}});
  }
  // Stores one row of length 1 per character: "ync" becomes three rows "y", "n" and "c".
  void letters(const char* tag, const std::string& s) {
    std::vector<std::string> v;
    for (char c : s) v.emplace_back(1, c);
    strs(tag, 1, v);
  }
  void ints(const char* tag, std::vector<int32_t> v, int32_t cols = 1) {
    // The size of V must be a multiple of COLS, as the division drops a remainder. The 21 values
    // by_columns returns for three entries give 3 rows of 7.
    const auto rows = static_cast<int32_t>(v.size()) / cols;
    out.push_back({tag, 0, rows, cols, {}, std::move(v)});
  }
};

template <class T, class F>
auto column(const std::vector<T>& xs, F f) {
  // The call inside decltype is never evaluated, so an empty XS is fine and only supplies the
  // element type.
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
  // Entry j of every element is written before entry j + 1 of any, which is the column order
  // AxtTable asks for. Lists {4,2} and {5} give 4, 5, 2, 0 and then ten zeros. Entries past the
  // seventh are not stored.
  for (size_t j = 0; j < 7; ++j)
    for (const auto& x : xs) {
      const auto& v = dims ? x.dims : x.sets;
      r.push_back(j < v.size() ? v[j] : 0);
    }
  return r;
}

}  // namespace

// Fills the counts from the model; places not assigned here, such as all of B2 and E1, keep the
// zeros HeadCounts starts with. Indexes count from 0, but statement_file names the values from 1,
// so B1[8] is written as b9.
HeadCounts head_counts(const Model& m) {
  HeadCounts h;
  auto sz = [](const auto& v) { return static_cast<int32_t>(v.size()); };
  int32_t condensed = 0, backsolved = 0, displays = 0;
  for (const auto& v : m.vars) {
    // Each comparison adds 1 or 0. Variables marked 'c', 'c' and 'b' give condensed 2 and
    // backsolved 1, hence B1[8] = 2 and B1[10] = 3.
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
  // This must count the same variables as table_file puts in BVTP, those marked 'c' or 'b'; change
  // both conditions together.
  h.B1[10] = condensed + backsolved;  // the Solution file's variables (BVTP)
  h.B3[0] = sz(m.stmts);
  h.B3[1] = m.csri_length();
  h.B3[2] = m.csmv_length();
  // Capabilities: displays, equations, writes, updates, simulation, ...,
  // assertions, extra statements (the positions the program reads).
  const int32_t flags[17] = {1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1};
  for (int k = 0; k < 17; ++k) h.F1[k] = flags[k];
  // The position in this list is the meaning of each count, so a new one cannot be inserted in the
  // middle without moving those after it.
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

// Builds the tables in their file order. Lists of varying length are stored as a pair of tables,
// one with the lengths and one with all entries joined, so both must run over the same vector in
// the same order.
std::vector<AxtTable> table_file(const Model& m) {
  std::vector<AxtTable> tables;
  TableWriter w{tables};
  const auto& S = m.stmts;
  const auto& K = m.coefs;
  w.strs("DTXT", 40, {m.stamp});
  w.strs("90CD", 1, {"y"});
  w.strs("IGTP", 2, column(S, [](const Stmt& s) { return s.kind; }));
  // NCSR holds the lengths that divide CSRI. Statement lists {3,5}, {} and {2} give NCSR 2, 0, 1
  // and CSRI 3, 5, 2; the third list is found by skipping the first 2 + 0 entries.
  w.ints("NCSR", column(S, [](const Stmt& s) { return static_cast<int32_t>(s.list.size()); }));
  std::vector<int32_t> csri;
  for (const auto& s : S) csri.insert(csri.end(), s.list.begin(), s.list.end());
  w.ints("CSRI", csri);
  w.strs("CSNM", 12, column(K, [](const Coef& c) { return c.name; }));
  // CNIN divides CSTN in the same way: coefficient k owns the CNIN(k) entries that follow those of
  // the coefficients before it.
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
  // A set defined by a condition names no file and has a blank header; the others point at
  // kFileSets. set_records makes the same choice for FILENO and HEADER, so the two files agree.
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
  // One entry more than there are subsets, so this table has a row even for a model without
  // subsets.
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
      // k.file counts files from 1, hence f + 1. One updated coefficient is enough to mark its
      // file.
      for (const auto& k : K) upd = upd || (k.updated && k.file == static_cast<int32_t>(f + 1));
      flus += F[f].type == "old" && upd ? 'y' : 'n';
    }
    // The extra "n" makes FLUS one longer than the other file tables: two files with only the
    // first updated give "ynn".
    w.letters("FLUS", flus + "n");
  }
  // The READ tables, one row per READ in statement order, and the WRITE
  // tables.
  std::vector<const Action*> rd, wr;
  for (const auto& a : m.actions) {
    // Pointers into m.actions are enough, as the model is const here and outlives both lists.
    if (a.kind == "rd") rd.push_back(&a);
    if (a.kind == "wr") wr.push_back(&a);
  }
  // Without a READ none of the RD tables is added at all, unlike TRF1 below, which is added with 0
  // rows. The WR tables follow the same rule.
  if (!rd.empty()) {
    w.ints("RDDR", std::vector<int32_t>(rd.size(), 0));
    w.ints("RDFN", column(rd, [](const Action* a) { return a->file; }));
    std::vector<int32_t> rdag;
    // Same column order as by_columns, but the set lists come from the coefficient each READ
    // refers to, so a coefficient read twice has two rows.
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
  // One place more than there are coefficients; VCWS has the same extra place after the variables.
  std::vector<int32_t> ucws(K.size() + 1, 0);
  w.ints("UCWS", ucws);
  // The coefficients the All Coefficient Values file of a simulation covers.
  w.ints("NUCS", {static_cast<int32_t>(K.size())});

  const auto& V = m.vars;
  w.strs("VCNM", 15, column(V, [](const Var& v) { return v.name; }));
  w.letters("VCST", letter_column(V, [](const Var& v) { return v.condensed; }));
  // VNIN holds the lengths that divide VSTN, as NCSV does for CSMV and ENIN for ESTN.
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
    // A variable that is neither 'c' nor 'b' goes into neither string. Marks 'c', 'b', 'c' give
    // CVTP two letters and BVTP three.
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
  return tables;
}

namespace {

// Puts table T on the open unit U; an empty list is written from a store
// of one.
void write_table(int32_t u, const AxtTable& t, std::string& ERRMES) {
  const std::string longname = t.header + " table";
  // The length decides the kind of table: above 0 the texts are written, at 0 the integers.
  if (t.length > 0) {
    std::vector<std::string> s = t.texts;
    // The added blank text only gives PUTCV something to point at; t.rows is still 0, so the table
    // is written as empty.
    if (s.empty()) s.push_back(pad("", static_cast<size_t>(t.length)));
    PUTCV(u, t.header, s, static_cast<int32_t>(s.size()), 1, t.rows, t.length, longname, ERRMES);
    return;
  }
  std::vector<int32_t> v = t.integers;
  if (v.empty()) v.push_back(0);
  PUTIV(u, t.header, std::span<const int32_t>(v), static_cast<int32_t>(v.size()), 1, t.rows, t.cols, longname,
        ERRMES);
}

}  // namespace

// WRITE gets the open unit and returns nothing, so it must report a failure in the same ERRMES
// that is passed here; finish decides by it whether the file is kept.
void write_header_file(const std::string& path, std::string& ERRMES, const std::function<void(int32_t)>& write) {
  const std::string tmp = path + ".tmp";
  int32_t u = 0;
  if (!open_new(tmp, u, ERRMES)) return;
  // The echo setting is saved before it is switched off and put back after the arrays are written.
  // Errors of these calls go to e, leaving ERRMES to the writing itself.
  std::string echo, e;
  WQEHA(echo, e);
  WQSEHA("off", e);
  write(u);
  WQSEHA(echo, e);
  finish(u, tmp, path, ERRMES);
}

void write_axt(const std::string& path, const std::vector<AxtTable>& tables, std::string& ERRMES) {
  write_header_file(path, ERRMES, [&](int32_t u) {
    for (const AxtTable& t : tables) {
      // After the first failed table the rest are skipped; the return only leaves the lambda, so
      // finish still closes the unit and removes the temporary file.
      if (is_error(ERRMES)) return;
      write_table(u, t, ERRMES);
    }
  });
}

namespace {

// The one place where the builder calls add bytes. The offset is taken before the bytes are
// appended, so each field starts where the last one ended, the rule fields_cover tests. The bytes
// are copied, so P may point at a local value.
AxsRecord& field(AxsRecord& r, const std::string& name, char type, uint32_t ordinal, const void* p, size_t n) {
  const auto at = static_cast<uint32_t>(r.b.size());
  const auto* q = static_cast<const unsigned char*>(p);
  r.b.insert(r.b.end(), q, q + n);
  r.fields.push_back({name, at, static_cast<uint32_t>(n), type, ordinal});
  return r;
}

}  // namespace

// A length of 0 adds a named field without bytes, which leaves the record's size as it was.
AxsRecord& AxsRecord::t(const std::string& name, const std::string& s, size_t n) {
  const std::string p = pad(s, n);
  return field(*this, name, 't', 0, p.data(), n);
}
AxsRecord& AxsRecord::c(const std::string& name, char v) { return field(*this, name, 'c', 0, &v, 1); }
AxsRecord& AxsRecord::i(const std::string& name, int32_t v, uint32_t ordinal) {
  unsigned char w[4];
  // Writes the low byte first whatever the byte order of the machine: 258 becomes 2, 1, 0, 0. The
  // cast to unsigned gives negative values their two's complement bytes, so -1 is four times 0xff.
  for (int k = 0; k < 4; ++k) w[k] = static_cast<unsigned char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xffu);
  return field(*this, name, 'i', ordinal, w, 4);
}
AxsRecord& AxsRecord::list(const std::string& name, const std::vector<int32_t>& v) {
  // Adds 4 bytes per entry and nothing for an empty list, so a count field has to go before it for
  // a reader to know its length. {7,9} adds 8 bytes with ordinals 1 and 2.
  for (size_t k = 0; k < v.size(); ++k) i(name, v[k], static_cast<uint32_t>(k + 1));
  return *this;
}

bool fields_cover(const AxsRecord& r) {
  size_t at = 0;
  for (const AxsField& x : r.fields) {
    // A gap or an overlap shows as a start that differs from the running sum. A 4-byte key at 0
    // and an integer at 4 cover a record of 8 bytes exactly.
    if (x.at != at) return false;
    at += x.length;
  }
  return at == r.b.size();
}

// The reference points into the records vector and may dangle after the next add, marker or
// statement_marker. Finish one record before starting another, as the callers here do.
AxsRecord& AxsFile::add(const std::string& kind) {
  AxsRecord& r = records.emplace_back();
  r.kind = kind;
  return r;
}
void AxsFile::marker(const std::string& key) { add("marker").key(key); }
void AxsFile::statement_marker(const std::string& code, const std::string& kind) {
  add(kind).key().t("code", code, 2);
}

// Adds a short record with the statement's code and number, then the main record. The order and
// widths of the chained calls are the byte layout, so moving one shifts every later field. NARG
// comes before ARGSET because that list varies in length.
void data_statement(const std::string& stream, const std::string& kind, int32_t stmt, int32_t n, const Coef& k,
                    const StatementFields& x, AxsFile& f) {
  f.add(stream + kind + " 1").key().t("IGTYPE", kind, 2).i("IGNO", stmt);
  AxsRecord& r = f.add(stream + kind);
  r.key().c("ACTP", 's').i("CSNO", n).i("NARG", static_cast<int32_t>(k.sets.size())).list("ARGSET", k.sets);
  r.i("FLNO", x.FLNO).i("NWFLNO", 0).c("FLFORM", x.FLFORM).t("HEADER", k.header, 4).t("NWHEAD", "", 4);
  r.i("LNLEN", 0).c("CSTP", k.type).i("CSOW", 0).i("CSWKST", 1).t("CNAME", k.name, 12).i("UPDMOD", x.UPDMOD);
  r.c("INITLT", x.INITLT).t("TXOO", "row", 3).c("TXSEP", ' ').i("READNO", x.READNO).c("CSUPD", x.CSUPD);
  r.i("UCPOS", 1).t("DSTEXT", x.DSTEXT, 80);
  // A blank long name (LNLEN 0): the program derives one.
  if (kind == "wr") f.add(stream + "wr long name").key().t("LONGNM", "", 0);
}

void range_test(const std::string& stream, char when, const std::string& op, const std::string& bound, int32_t n,
                const Coef& k, AxsFile& f) {
  // The marker is added before r is taken, since adding a record can move the others in memory.
  f.statement_marker("cv", stream + "statement marker");
  AxsRecord& r = f.add(stream + "cv");
  r.key().c("WHEN", when).t("OP", op, 2).t("BOUND", bound, 20).i("CSNO", n);
  r.i("D", static_cast<int32_t>(k.sets.size())).list("SETNO", k.sets).i("FIRST", 1).t("NAME", k.name, 12).i("SKIP", 0);
}

namespace {

// Record 1 and the main record of a READ, WRITE or DISPLAY, and the long
// name of a WRITE.
void action_records(const Model& m, const Action& a, AxsFile& f) {
  const Coef& k = m.coef(a.coef);
  // The braces fill StatementFields by position, from FLNO to DSTEXT, so reordering that struct
  // changes what is written here. Only a DISPLAY gets form 't', and only a READ passes on its own
  // INITLT.
  data_statement("", a.kind, a.stmt, a.coef, k,
                 {a.file, a.kind == "ds" ? 't' : 'h', 0, a.kind == "rd" ? a.initial : 'y', a.readno,
                  k.updated ? 'y' : 'n', a.text},
                 f);
}

void set_records(const Model& m, int32_t s, AxsFile& f) {
  const Set& t = m.sets[static_cast<size_t>(s - 1)];
  const bool cond = t.condition;
  f.statement_marker("st");
  AxsRecord& r = f.add("st");
  r.key().i("N1", s).t("NAME", t.name, 12).i("BOUND", t.bound).c("TYPE", 'n').c("SZST", 'f');
  r.c("ELST", cond ? 'F' : 'r').i("FILENO", cond ? 0 : kFileSets).t("HEADER", cond ? "" : t.header, 4);
  r.i("START", 0).i("END", 0).i("SZCN", 0).i("ISCN", 0).i("IECN", 0).t("STEM", "", 6).c("ISCOMP", ' ');
  // A condition set takes its marks from the map of the subset whose own
  // set it is, inside the set of its elements.
  int32_t from = 0, mark = 0;
  // The first subset with this set as its small one is used. If that is m.subsets[2] with big set
  // 5, S1 is 5 and S2 is 3; with no match both stay 0.
  if (cond)
    for (size_t q = 0; q < m.subsets.size(); ++q)
      if (m.subsets[q].small == s) {
        from = m.subsets[q].big;
        mark = static_cast<int32_t>(q) + 1;
        break;
      }
  r.i("S1", from).i("S2", mark).i("SETCND", cond ? 1 : 0);
}

void subset_records(const Model& m, int32_t q, AxsFile& f) {
  const Subset& u = m.subsets[static_cast<size_t>(q - 1)];
  f.statement_marker("ss");
  AxsRecord& r = f.add("ss");
  r.key().i("N1", q).i("S", u.small).i("B", u.big).c("SSTP", 'e').i("FILENO", 0).t("HEADER", "", 4);
  // small and big are set numbers from 1, so both must name an existing set before 1 is taken off.
  r.t("SMALL", m.sets[static_cast<size_t>(u.small - 1)].name, 12).t("BIG", m.sets[static_cast<size_t>(u.big - 1)].name, 12);
}

void range_records(const Model& m, const RangeCheck& g, AxsFile& f) {
  range_test("", 's', g.op, g.bound, g.coef, m.coef(g.coef), f);
}

}  // namespace

AxsFile statement_file(const Model& m) {
  AxsFile f;
  const HeadCounts h = head_counts(m);
  // The values of a group are named by a letter of their own and their
  // place: b1 .. b14 of B1, c1 .. of B2, d1 .. of B3, e1 .. of E1, f1 .. of
  // F1, g1 .. of F2, h1 .. of F3.
  auto group = [&](const char* key, char letter, const int32_t* v, int n) {
    AxsRecord& r = f.add(std::string("head ") + key);
    // Names run from 1 while the array runs from 0. N must not exceed the length of the array
    // passed, as nothing here checks it.
    r.key(key);
    for (int k = 0; k < n; ++k) r.i(letter + std::to_string(k + 1), v[k]);
  };
  f.marker("XSVN");
  f.add("head V1").key("V1").i("version", 30);
  f.marker("BENF");
  group("B1", 'b', h.B1, 14);
  group("B2", 'c', h.B2, 5);
  group("B3", 'd', h.B3, 3);
  f.marker("RXEN");
  group("E1", 'e', h.E1, 8);
  f.marker("BPNF");
  group("F1", 'f', h.F1, 17);
  group("F2", 'g', h.F2, 14);
  group("F3", 'h', h.F3, 5);
  f.add("head F4").key("F4").t("F4", "Novek example model, " + std::to_string(m.size.regions) + " regions, " +
                                       std::to_string(m.size.commodities) + " commodities", 80);
  f.add("head F5").key("F5").t("F5", m.stamp, 40);
  f.marker("BFE ");
  // No set's elements are listed in the model: all come from the set file.
  f.marker("BCBC");
  // The order of m.records is the order in the file. The index counts from 0 for actions and
  // ranges, but from 1 for sets and subsets, whose functions take off the 1 themselves.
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
    // Checked before the record is written, so one with a gap in its field list never reaches the
    // unit.
    if (!fields_cover(r)) {
      ERRMES = "E-The fields of a " + r.kind + " record do not cover it";
      // Leaves the loop rather than the function, so finish still closes the unit and removes the
      // temporary file.
      break;
    }
    if (host::write_record(u, {host::OutBytes{r.b.data(), r.b.size()}}) != 0) {
      ERRMES = "E-Write error on " + tmp;
      break;
    }
  }
  finish(u, tmp, path, ERRMES);
}

}  // namespace novek::example
