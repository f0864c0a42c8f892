// The frame the READ/WRITE/DISPLAY engine shares between its control part
// and its reading and writing branches (private to these files).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/headerarray/realarrays.h"
#include "modeltables/rwstmt.h"
#include "runctl/text.h"
#include "textdata/textdata.h"

namespace novek::rw {

inline constexpr const char* kEngine = "KMSCRS";
inline constexpr int32_t kHeaderArrayUnit = -200;  // unit code of Header Array access
inline constexpr int32_t kNameBuffer = 5000;        // element names a check-on-read may hold

// Internal error of the engine: banner, ERRMES = TEXT, trace line.
void internal(const std::string& TEXT, std::string& ERRMES);
// An error raised here, after its message: trace line only.
void raised(const std::string& TEXT, std::string& ERRMES);
// A value of a statement record outside LO..HI: " %% " report, trace line;
// ERRMES the range error, or TEXT when given.
bool in_range(const char* TAG, int32_t ENTRY, int64_t VALUE, int64_t LO, int64_t HI, std::string& ERRMES,
              const char* TEXT = nullptr);

// One statement as the engine carries it out.
struct Stmt {
  Stmt(RwStep& s, RwTables& r, DataStmt& d, std::span<float> c) : S(s), R(r), st(d), RCOW(c) {}
  RwStep& S;
  RwTables& R;
  DataStmt& st;
  std::span<float> RCOW;
  std::string code = "nnnn";  // check-on-read code of this call

  char medium = 't';          // "h" Header Array, "t" text, terminal or GAMS form
  int32_t unit = 0;           // -200 Header Array, 0 terminal, else the text unit
  int32_t hunit = 0;          // the Header Array unit (RDUN, WRUN or the temporary file)
  int32_t file = 0;           // logical file used
  int32_t fset = 1;           // file set used
  std::string header = "    ";
  bool from_rdt = false;      // a READ taken from the temporary terminal-input file
  bool keep_rdt = false;      // a terminal READ of the preliminary step, kept on that file

  // Argument bounds: declared extents, first positions, counts, full sizes.
  Ext7 D{1, 1, 1, 1, 1, 1, 1}, F{1, 1, 1, 1, 1, 1, 1}, M{1, 1, 1, 1, 1, 1, 1}, FULL{1, 1, 1, 1, 1, 1, 1};
  std::string longname = std::string(70, ' ');
  int32_t line_width = 80;    // line width of the text writers
  std::string warning;        // a reader's warning, returned at the end of the statement

  bool is_read() const { return st.IGTYPE == "rd"; }
  bool is_write() const { return st.IGTYPE == "wr"; }
  bool terminal() const { return medium == 't' && unit == 0; }
  // The set whose elements argument k (0-based) shows: its own set when it
  // is fixed to one element, else the set it runs over.
  int32_t shown_set(size_t k) const { return st.part.IEINT[k] > 0 ? st.ARGSET[k] : st.part.SSARG[k]; }
  int64_t declared_size() const;
};

// The set tables as the text readers and writers take them.
SetTables set_tables();

inline const Ext7 kOnes{1, 1, 1, 1, 1, 1, 1};

// True after the trace line when ERRMES holds an error.
bool failed_here(std::string& ERRMES);

// Header of a terminal READ's values on the temporary file: the READ
// number in four digits with leading zeros.
std::string rdt_header(int32_t READNO);

// The work vectors, whole.
std::span<float> rwork();
std::span<int32_t> iwork();

// Arguments of the real and integer text readers and writers (ACTION "r"
// or "w") for the statement's values: the section in place, or the packed
// part in the work vector for "S".
R7Args text_args(Stmt& x, char ACTION, std::span<float> values);
I2Args int_text_args(Stmt& x, char ACTION, std::span<int32_t> values);

// Seven extents as the text routines take them.
inline Dim7 dim7(const Ext7& e) { return Dim7{e[0], e[1], e[2], e[3], e[4], e[5], e[6]}; }

// The coefficient's values in its store from CSWKST on (real or integer),
// or the coefficient work file's buffer; ERRMES on a position out of range.
std::span<float> real_values(Stmt& x, std::string& ERRMES);
std::span<int32_t> int_values(Stmt& x, std::string& ERRMES);

// Moves a part between the packed vector and the full array of the
// coefficient (ACT "t" into the array, "f" out of it) through the part
// descriptor's subset maps; false after the trace line.
bool real_part(Stmt& x, char ACT, std::span<float> packed, std::span<float> full, std::string& ERRMES);
bool int_part(Stmt& x, char ACT, std::span<int32_t> packed, std::span<int32_t> full, std::string& ERRMES);

// The READ branch.
void read_values(Stmt& x, std::string& ERRMES);
// A READ at a later step: the updated values from UCMEM.
void read_updated(Stmt& x, std::string& ERRMES);
// The long name of a WRITE to a Header Array file.
void write_long_name(Stmt& x, std::string& ERRMES);
// The WRITE and DISPLAY branch of coefficients, mappings and sets.
void write_values(Stmt& x, std::string& ERRMES);

}  // namespace novek::rw
