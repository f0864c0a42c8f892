// A tiny model described in code, and the writers that turn it into a
// consistent Auxiliary Table file (a Header Array file) and Auxiliary
// Statement file (records), with the variants the tests need.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modeltables/tables.h"

namespace novek::fixture {

struct Set {
  std::string name, label;
  int32_t szub = 0;
  char sttp = 'n';  // "n" ordinary, "i" intertemporal
  char elst = 'f';  // element source ("f" listed in the model)
  std::vector<std::string> elements;  // for "f"
  std::string stelhd = "    ";
  int32_t stelfn = 0, stiscn = 0, stiecn = 0, stisin = 0, stiein = 0;
  std::string stistm = "      ";
};
struct Subset {
  int32_t small = 0, big = 0, enfn = 0;
  std::string enhd = "    ";
};
struct File {
  char sm = 'n';
  std::string typ = "old";
  char stat = 'u', fm = 'h';
  std::string lnam, anam, too = "   ";
  char spsp = 'n';
  int32_t dr = 0;
};
struct Coef {
  std::string name, label;
  std::vector<int32_t> sets;
  char tp = 'r', ow = 'n';
  int32_t pos = 1;
  char as = 'a', nu = 'n';
  int32_t md = 0, mc = 0, di = 0, dwkp = 0, ucws = 0;
};
struct Stmt {
  std::string kind;             // 2 characters
  std::vector<int32_t> list;    // coefficient list
};
struct Read {
  int32_t file = 1;
  std::string header;
  int32_t dr = 0;
  std::array<int32_t, 7> ag{};
  char in = 'y';
};
struct Transfer {
  int32_t from = 1, to = 2;
  std::string header;
};
struct Write {
  int32_t file = -1;
  std::string header;
};
struct Var {
  std::string name, label;
  std::vector<int32_t> sets;
  char st = 'c', pg = 'y';
  std::vector<int32_t> csmv;
  int32_t lv = 0;
  std::string lc = "0";
};
struct Eq {
  std::string name, label;
  std::vector<int32_t> sets;
  char st = 'c', pg = 'y';
};

struct Model {
  std::string stamp;  // creation text of both files
  std::vector<Set> sets;
  std::vector<Subset> subsets;
  std::vector<File> files;
  std::string fludst;  // files + 1 letters
  std::vector<Coef> coefs;
  std::string csrc;    // one letter per coefficient ("CSRC" header)
  std::vector<Stmt> stmts;
  std::vector<Read> reads;
  std::vector<Transfer> transfers;
  std::vector<Write> writes;
  std::vector<Var> vars;
  std::vector<Eq> eqs;
  std::string cvtp, bvtp;
  char ch90cd = 'y';
  int32_t version = 30;
};

// Sets COM (c1 c2 c3), IND (i1 i2), SUBC (names from file 1), TIME
// (intertemporal t[0]..t[2]); a subset SUBC of COM; two files; four
// coefficients; twelve statements; two READs, one TRANSFER, one WRITE;
// three variables and two equations.
Model tiny_model();
// The same sets and subsets without coefficients, READs or variable lists.
Model tiny_model_no_coefficients();
// No logical files: READs from the terminal, a WRITE to the terminal, no
// TRANSFER.
Model tiny_model_no_files();

// Variants of the written files.
struct Options {
  bool shuffle = false;       // Table-file headers in a scrambled order
  int32_t csnm_length = 12;   // string length of the CSNM header
  std::string axt_stamp;      // creation text of the Table file when not empty
  std::string axs_stamp;      // creation text of the Statement file when not empty
  std::vector<std::string> omit;  // Table-file headers left out
  // The 17 capability flags of the Statement file's head (empty: those of
  // the tiny model, which computes equations, simulates and accepts extra
  // statements).
  std::vector<int32_t> capabilities;
  // When set, writes the data-phase statement records after the element
  // names; the Statement file then holds the "BCBC" record before them.
  std::function<void(int32_t unit)> data_records;
  // The Table file holds NUCS, the number of coefficients whose values the
  // SLC file takes (all of them).
  bool nucs = false;
  // Changes the integers of a header (by its tag) after the model made
  // them: a table that disagrees with another one the model derives it
  // with.
  std::function<void(const std::string& tag, std::vector<int32_t>& values)> edit_ints;
};

void write_axt(const std::string& path, const Model& m, const Options& o = {});
void write_axs(const std::string& path, const Model& m, const Options& o = {});

// Resets the model's modules, allocates the module tables with room for the
// model and sets every count of T and RXINC5 from the model.
void prepare_tables(const Model& m, ModelTables& T);

// Statement records as the Statement file holds them.
struct SetRecord {
  int32_t n1 = 0;
  std::string name;
  int32_t bound = 0;
  char type = 'n', szst = 'f', elst = 'f';
  int32_t file = 0;
  std::string header = "    ";
  int32_t start = 0, end = 0, szcn = 0, iscn = 0, iecn = 0;
  std::string stem = "      ";
  char iscomp = ' ';
  int32_t first = 0, second = 0, setcnd = 0;
};
struct SubsetRecord {
  int32_t n1 = 0, small = 0, big = 0;
  char sstp = 'e';
  int32_t file = 0;
  std::string header = "    ";
  std::string small_name, big_name;
};
struct IntertemporalSubsetRecord {
  int32_t n1 = 0, small = 0, big = 0;
  char sstp = 'i';
  std::string small_name, big_name;
};
struct ComplementRecord {
  int32_t big = 0, removed = 0;
  std::vector<int32_t> chain;
  std::string new_name, big_name;
};

// A binary record assembled from texts (blank-padded), letters and int32.
struct Rec {
  std::vector<unsigned char> b;
  Rec& t(const std::string& s, size_t n);
  Rec& c(char ch);
  Rec& i(int32_t v);
  void put(int32_t unit);
};

// Marker record: 4 blanks and the 2-character code.
void write_marker(int32_t unit, const std::string& code);
void write_record(int32_t unit, const SetRecord& r);
void write_record(int32_t unit, const SubsetRecord& r);
void write_record(int32_t unit, const IntertemporalSubsetRecord& r);
void write_record(int32_t unit, const ComplementRecord& r);

// Opens a file on a new unit of the pool: binary sequential, new or old.
int32_t open_binary(const std::string& path, bool create);
void close_unit(int32_t unit);

// Fills a text to n characters with blanks.
std::string pad(const std::string& s, size_t n);

}  // namespace novek::fixture
