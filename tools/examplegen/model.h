// The example model's structure for a chosen number of regions and
// commodities: its sets with their elements, subsets, logical files,
// coefficients, statements, variables and equations, in the form the
// Auxiliary files carry them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace novek::example {

struct Size {
  int32_t regions = 3;      // set 1
  int32_t commodities = 5;  // set 2; the first energy_commodities() of them are energy
  uint32_t seed = 1;
};

// Smallest and largest sizes the generator accepts.
inline constexpr int32_t kMinRegions = 2, kMaxRegions = 140, kMinCommodities = 4, kMaxCommodities = 65;

struct Set {
  std::string name, label;          // 12 and 80 characters at most
  std::vector<std::string> elements;  // read from the set file (none for a condition set)
  int32_t bound = 0;                // upper bound of the size
  bool condition = false;           // the elements of another set that a formula flags
  std::string header;               // header of its names on the set file
};
struct Subset {
  int32_t small = 0, big = 0;
};
struct File {
  std::string logical, actual;  // 20 and 40 characters at most
  std::string type = "old";     // "old" read, "new" written
  char status = 'a', form = 'h';  // "a": named at run time
};
struct Coef {
  std::string name, label;
  std::vector<int32_t> sets;  // argument sets (0 for a fixed extent)
  std::vector<int32_t> dims;  // their sizes
  char type = 'r';            // "r" real, "i" integer
  bool storage = false;       // the program holds its values
  bool updated = false;       // updated between steps
  bool data = false;          // read, not computed by a formula
  int32_t file = 0;           // logical file of its READ (data coefficients)
  std::string header;         // header of its READ and of its WRITE (4 characters)
  char csrc = 'n';            // range-tested initial values
};
struct Stmt {
  std::string kind;            // 2 characters
  std::vector<int32_t> list;   // coefficient list
};
// A READ, WRITE or DISPLAY statement.
struct Action {
  std::string kind;     // "rd", "wr" or "ds"
  int32_t stmt = 0;     // statement number
  int32_t coef = 0;
  int32_t file = 0;     // logical file (0 for a display)
  int32_t readno = 0;   // number of the READ among the READs (1 up)
  std::string text;     // display text, long name of a write
  // "y": a READ of data at the first step; "n": the READ that follows a
  // FORMULA(INITIAL) of an updated coefficient, carried out only at later
  // steps, where it gives the coefficient its updated values.
  char initial = 'y';
};
// A range test of a coefficient's initial values: every value OP BOUND.
struct RangeCheck {
  int32_t coef = 0;
  std::string op;     // "GE", "GT", "LE" or "LT"
  std::string bound;  // a real as text
};
// The records of the data-phase statements in the order the group drivers
// read them: index into Model::actions, a set number, a subset number or an
// index into Model::ranges.
struct DataRecord {
  enum Kind : uint8_t { action, set, subset, range } kind;
  int32_t index;
};

struct Var {
  std::string name, label;
  std::vector<int32_t> sets;
  std::vector<int32_t> dims;
  char condensed = 'c';  // "c" in the condensed system, "b" backsolved
  char present = 'y';
  std::vector<int32_t> coefs;  // coefficients its submatrices read
  char type = 'p';       // type letter in CVTP or BVTP
  int32_t levels = 0;    // coefficient holding its levels values (VCLV), 0 none
};
struct Eq {
  std::string name, label;
  std::vector<int32_t> sets;
  char present = 'y';
  char status = 'c';  // "c" in the linear system, "b" used to backsolve
};

struct Model {
  Size size;
  std::string stamp;  // creation text of both Auxiliary files (40 characters)
  std::vector<Set> sets;
  std::vector<Subset> subsets;
  std::vector<File> files;
  std::vector<Coef> coefs;
  std::vector<Stmt> stmts;
  std::vector<Var> vars;
  std::vector<Eq> eqs;
  std::vector<Action> actions;      // in statement order
  std::vector<RangeCheck> ranges;   // in record order
  std::vector<DataRecord> records;  // data-phase records in file order

  int32_t set_size(int32_t s) const;
  int32_t formulas() const;    // statements of kind "fm" that compute a coefficient
  int32_t assertions() const;  // "fm" statements with -100
  int32_t csri_length() const;
  int32_t cstn_length() const;
  int32_t vstn_length() const;
  int32_t estn_length() const;
  int32_t csmv_length() const;  // entries of the variables' coefficient lists
  int32_t subset_map_length() const;  // sum of the sizes of the subsets' own sets
  int32_t count(const char* kind) const;  // statements of a kind
  const Coef& coef(int32_t n) const { return coefs[static_cast<size_t>(n - 1)]; }
};

// Logical files of the example, by number.
inline constexpr int32_t kFileData = 1, kFilePar = 2, kFileSets = 3, kFileSummary = 4;

// Number of energy commodities among C commodities.
int32_t energy_commodities(int32_t C);

// The model for the given size; ERRMES "E-..." with a " %% " message
// printed when the size is outside the accepted range.
Model build_model(const Size& size, std::string& ERRMES);

}  // namespace novek::example
