/*
 * Writes character, integer and real arrays, and reads back the first two, as a 4-byte header
 * record, a 92-byte record of type and sizes, then the data. The put routines check the long name,
 * write the two leading records and pass the data to a record writer. The get routines find the
 * header, check type, sizes and room, and only then let a record reader fill the caller's memory.
 * The unit's position carries each step to the next, so their order is fixed. Errors stay in
 * ERRMES, and most helpers return false when the caller must stop.
 */
#include "files/headerarray/haarrays.h"

#include "files/datarecords.h"
#include "files/filefault.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/hasupport.h"

namespace novek {

using namespace ha;

namespace {

// The header record and the 92-byte second record of a 1C, 2I or 2R array.
bool write_heads(const char* N, int32_t unit, const std::string& header, const char* dtype,
                 const std::string& longname70, int32_t dim1, int32_t dim2, std::string& ERRMES) {
  RecBuf h(4);
  h.text(header, 4);
  int32_t ios = write_record(unit, h.bytes(), false);
  if (ios == 0) {
    // Four blanks, 2 characters of type, 4 of FULL, 70 of long name and three 4-byte integers make
    // 92, so dtype must have two characters. The first integer, 2, is the number of sizes that
    // follow.
    RecBuf b(92);
    b.text("    ");
    b.text(dtype);
    b.text("FULL");
    b.text(longname70, 70);
    b.i32(2);
    b.i32(dim1);
    b.i32(dim2);
    ios = write_record(unit, b.bytes(), false);
  }
  // One report serves both records: when the header record fails, the second is not tried and ios
  // still holds the first status.
  if (ios != 0) {
    write_failure(N, unit, ios, ERRMES);
    return false;
  }
  return true;
}

// The record size of a type from the basic constants.
bool record_size(const char* N, const char* key, int32_t& mmrecl, std::string& ERRMES) {
  WQBNF1(key, mmrecl, ERRMES);
  if (err(ERRMES)) {
    PERET(N);
    return false;
  }
  return true;
}

// False means that the query failed, not that echo is off; that answer comes back in on. Anything
// but a leading lower-case "off" counts as on, blanks included.
bool echo_on(const char* N, std::string& ERRMES, bool& on) {
  std::string echo = "     ";
  WQEHA(echo, ERRMES);
  if (err(ERRMES)) {
    PERET(N);
    return false;
  }
  on = echo.substr(0, 3) != "off";
  return true;
}

// The echo line of a character or integer array, unless bookkeeping.
void echo_line(const char* N, const std::string& header, const char* p1, const char* p2, int32_t a, int32_t b,
               std::string& ERRMES) {
  if (bookkeeping_header(header)) return;
  bool on = false;
  // echo_on leaves ERRMES set when it fails, so one return serves both a failure and an echo that
  // is off.
  if (!echo_on(N, ERRMES, on) || !on) return;
  WQTO2(p1, p2, header, " ", a, b, ERRMES);
  if (err(ERRMES)) PERET(N);
}

// The start of writing a 2I or 2R matrix: the largest record (mmrecl), the
// checked long name, the header and the second record.
bool start_matrix(const char* N, int32_t unit, const std::string& header, const char* dtype,
                  const std::string& longname, int32_t rows, int32_t cols, int32_t& mmrecl, std::string& ERRMES) {
  // The second letter of dtype picks the constant: "2I" gives mmrli, "2R" gives mmrlr. This and
  // the long name check come before write_heads, so a failure in either puts no header on the
  // file.
  if (!record_size(N, dtype[1] == 'I' ? "mmrli" : "mmrlr", mmrecl, ERRMES)) return false;
  std::string ln;
  CKHLN(header, longname, ln, ERRMES);
  if (err(ERRMES)) {
    PERET(N);
    return false;
  }
  return write_heads(N, unit, header, dtype, ln, rows, cols, ERRMES);
}

// Finds the header and reads the second record (readers of this file).
bool find_and_read(const char* N, int32_t unit, const std::string& header, std::string& dtype,
                   std::string& stmeth, std::vector<int32_t>& dims, std::string& longname, std::string& ERRMES) {
  if (!find_header(N, unit, header, ERRMES)) return false;
  int32_t ndim = 0;
  // The type record directly follows the header record, so finding the one places the unit to read
  // the other. The data records are still ahead afterwards.
  RDR2HA(unit, dtype, stmeth, 7, ndim, dims, longname, ERRMES);
  if (err(ERRMES)) {
    PERET(N);
    return false;
  }
  return true;
}

// The type message of the integer readers.
bool want_integer(const char* N, const std::string& dtype, const std::string& stmeth, const std::string& header,
                  std::string& ERRMES) {
  if (dtype != "2I") {
    const char* what = (dtype == "2R" || dtype == "RL" || dtype == "RE")
                           ? R"(\n Expected integer data, found real data)"
                       : dtype == "1C" ? R"(\n Expected integer data, found character data)"
                                       : R"(\n Unexpected data type and storage method)";
    // When wrong_type returns false nothing more is raised here; otherwise its lines are followed
    // by the error itself.
    if (!wrong_type(N, what, header, ERRMES)) return false;
    raise(N, "E-Unexpected data type and storage method", ERRMES);
    return false;
  }
  if (stmeth != "FULL") {
    raise(N, "E-UNEXPECTED STORAGE METHOD", ERRMES);
    return false;
  }
  return true;
}

// With le the test is a <= b, otherwise a == b. A lower bound therefore goes in as a: check(N,
// true, 1, strlen, ...) asks for a strlen of at least 1. The code text tells one failed test from
// another.
bool check(const char* N, bool le, int32_t a, int32_t b, const char* code, std::string& ERRMES) {
  if (le)
    TSTLEI(a, b, code, ERRMES);
  else
    TSTEQI(a, b, code, ERRMES);
  if (err(ERRMES)) {
    PERETM(N, ERRMES);
    return false;
  }
  return true;
}

// The declared matrix lies within the caller's array.
bool matrix_fits(const char* N, size_t size, int32_t rows, int32_t cols, std::string& ERRMES) {
  // Negative sizes are ruled out first, as two of them would give a positive product. The product
  // is formed in 64 bits: 70000 by 70000 is 4,900,000,000, more than an int32_t holds. A span of
  // 12 elements passes for 3 by 4 but not for 3 by 5.
  if (rows < 0 || cols < 0 || static_cast<uint64_t>(static_cast<int64_t>(rows) * cols) > size) {
    raise_internal(N, "E-Declared matrix larger than the array", ERRMES);
    return false;
  }
  return true;
}

// The closing lines of the insufficient-memory reports.
bool raise_parameters(const char* N, std::string& ERRMES) {
  // The result is false on every path, whether the lines came out or not, so callers cast it away
  // and just return.
  WQTO1(R"(   (You may be able to do this by increasing one or more\n%s)",
        "    parameter values, as declared in the main program.)", 0, ERRMES);
  if (err(ERRMES)) {
    PERET(N);
    return false;
  }
  raise(N, "E-INSUFFICIENT MEMORY TO READ DATA", ERRMES);
  return false;
}

}  // namespace

// Writes n strings from position first on, each as strlen characters. Both numbers go into the
// second record, where GETCVC compares them with what it is asked for.
void PUTCV(int32_t unit, const std::string& header, const std::vector<std::string>& strings, int32_t capacity,
           int32_t first, int32_t n, int32_t strlen, const std::string& longname, std::string& ERRMES) {
  const char* N = "PUTCV";
  int32_t mmrecl = 0;
  if (!record_size(N, "mmrlch", mmrecl, ERRMES)) return;
  std::string ln;
  CKHLN(header, longname, ln, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // The first string's length stands for all of them. An empty vector has none to measure, so
  // strlen itself is used and the second test below cannot fail.
  int32_t elen = strings.empty() ? strlen : static_cast<int32_t>(strings[0].size());
  if (!check(N, true, 1, strlen, "E 1 110", ERRMES)) return;
  // Elements of 12 characters can supply strings of 12 or fewer, but not of 70. This is tested
  // before write_heads, so a refusal leaves no header without its data.
  if (!check(N, true, strlen, elen, "E 1 120", ERRMES)) return;
  if (!write_heads(N, unit, header, "1C", ln, n, strlen, ERRMES)) return;
  XMPWCB(unit, clamp_dim(capacity, strings.size()), strings.data(), first, n, strlen, mmrecl, "    ", ERRMES);
  if (err(ERRMES)) return PERET(N);
  echo_line(N, header, "  (%i character strings, each of length %i", " written. Header '%s')", n, strlen, ERRMES);
}

// Reads exactly n strings of strlen characters or raises an error; sizes that differ from the file
// are refused, not adjusted. longname is handed on before the type and size checks, so it may be
// set even when the call fails.
void GETCVC(int32_t unit, const std::string& header, std::vector<std::string>& strings, int32_t capacity,
            int32_t first, int32_t n, int32_t strlen, std::string& longname, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "GETCVC";
  if (!check(N, true, 0, n, "E 1 110", ERRMES)) return;
  if (!check(N, true, 1, strlen, "E 1 120", ERRMES)) return;
  // The opening line shared by the refusals below. It gives false when the line itself could not
  // be put out, and the caller then stops with that error.
  auto unable = [&]() {
    WQTO1(R"(\n  ** Unable to read character data with header '%s'.)", header, 0, ERRMES);
    if (err(ERRMES)) PERET(N);
    return !err(ERRMES);
  };
  int32_t elen = strings.empty() ? 0 : static_cast<int32_t>(strings[0].size());
  // An empty vector counts as length 0, so asking it for one or more strings fails here, before
  // the file is searched. With n of 0 nothing is stored, and the length is let through.
  if (n >= 1 && strlen > elen) {
    if (!unable()) return;
    WQTO1("  The length of the strings to be read is specified as %i%s", " but", strlen, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO("   you are attempting to read them into memory as ", ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1("    substrings of an array of strings of length %i.", " ", elen, ERRMES);
    if (err(ERRMES)) return PERET(N);
    return raise(N, "E-LENGTH ERROR IN SUBROUTINE GETCVC", ERRMES);
  }
  std::string dtype, stmeth;
  std::vector<int32_t> dims;
  if (!find_and_read(N, unit, header, dtype, stmeth, dims, longname, ERRMES)) return;
  if (dtype != "1C") {
    const char* what = (dtype == "2R" || dtype == "RL" || dtype == "RE")
                           ? R"(\n Expected character data, found real data)"
                       : dtype == "2I" ? R"(\n Expected character data, found integer data)"
                                       : R"(\n Unexpected data type and storage method)";
    if (!wrong_type(N, what, header, ERRMES)) return;
    return raise(N, "E-Unexpected data type and storage method", ERRMES);
  }
  if (stmeth != "FULL") return raise(N, "E-UNEXPECTED STORAGE METHOD", ERRMES);
  // The sizes are taken only now that type and method are accepted: 1C with FULL is a form that
  // write_heads gives two sizes, the number of strings and their length.
  int32_t fn = dims[0], fl = dims[1];
  if (!check(N, true, 0, fn, "E 3 340", ERRMES)) return;
  if (!check(N, true, 1, fl, "E 3 350", ERRMES)) return;
  if (fn != n) {
    if (!unable()) return;
    WQTO(R"(\n  ** Unexpected number of strings.)", ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO2("  Array on file contains %i strings but", R"(\n   number of strings specified is %i.)", " ", " ", fn, n,
          ERRMES);
    if (err(ERRMES)) return PERET(N);
    return raise(N, "E-UNEXPECTED NUMBER OF STRINGS", ERRMES);
  }
  if (fl != strlen) {
    if (!unable()) return;
    WQTO2("  The strings on the file have length %i but", R"(\n   the length of the strings was specified as %i.)",
          " ", " ", fl, strlen, ERRMES);
    if (err(ERRMES)) return PERET(N);
    return raise(N, "E-UNEXPECTED LENGTH OF STRINGS", ERRMES);
  }
  // Position of the last string, in 64 bits so that the sum cannot overflow. With first 3 and n 4
  // it is 6, so both capacity and the vector itself must reach 6.
  int64_t last = static_cast<int64_t>(first) + n - 1;
  if (last > capacity || last > static_cast<int64_t>(strings.size())) {
    if (!unable()) return;
    WQTO1(R"(\n Insufficient memory has been allocated to read these\n%s)", "  character strings, because", 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(R"(    (i) there are %i strings on the file but\n%s)",
          "   (ii) you are attempting to read them into a character", n, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO2("        vector of total size %i,", R"(\n        starting in position %i.)", " ", " ", capacity, first,
          ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO(R"(\n This can only be remedied by increasing the size of the)", ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1("  vector in (ii) to at least %i.", " ", static_cast<int32_t>(last), ERRMES);
    if (err(ERRMES)) return PERET(N);
    return (void)raise_parameters(N, ERRMES);
  }
  int32_t nread = 0;
  std::string pname = " DIMARR in call to subroutine GETCVC";
  pname.resize(40, ' ');
  std::string keybuf = "    ";
  // With no strings to read the element length does not matter.
  int32_t lentoread = (n == 0 && elen >= 1 && strlen > elen) ? elen : strlen;
  XMRCBD(unit, clamp_dim(capacity, strings.size()), pname, strings.data(), first, lentoread, nread, "    ", keybuf,
         fn, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // The count from the data records has to agree with the one in the second record. A mismatch is
  // found only after strings may have been overwritten.
  if (!check(N, false, nread, fn, "E 3 510", ERRMES)) return;
  echo_line(N, header, "  (%i character strings, each of length %i", " read. Header '%s')", nread, strlen, ERRMES);
}

// Takes n and strlen from the file, then reads through GETCVC, whose size comparisons thus meet
// the file's own numbers. The room in strings is still checked there.
void GETCVN(int32_t unit, const std::string& header, std::vector<std::string>& strings, int32_t capacity,
            int32_t first, int32_t& n, int32_t& strlen, std::string& longname, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "GETCVN";
  std::string dtype;
  int32_t found = 0;
  FNDARR(unit, header, dtype, n, strlen, longname, found, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // FNDARR gives a missing header as found 0 and not as an error, so the error is raised here.
  if (found == 0) {
    WQTO1(R"(\n There is no header '%s' on the file.)", header, 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    name_unit_file(unit, 0);
    return raise(N, "E-HEADER NOT FOUND", ERRMES);
  }
  GETCVC(unit, header, strings, capacity, first, n, strlen, longname, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

// Writes a window of rows by cols from a matrix declared as decl_rows by decl_cols, with its
// corner at first_row and first_col, counted from 1. The second record holds the window's sizes,
// not the declared ones.
void PUTIS(int32_t unit, const std::string& header, std::span<const int32_t> matrix, int32_t decl_rows,
           int32_t decl_cols, int32_t first_row, int32_t first_col, int32_t rows, int32_t cols,
           const std::string& longname, std::string& ERRMES) {
  const char* N = "PUTIS";
  int32_t mmrecl = 0;
  if (!start_matrix(N, unit, header, "2I", longname, rows, cols, mmrecl, ERRMES)) return;
  if (!matrix_fits(N, matrix.size(), decl_rows, decl_cols, ERRMES)) return;
  XW2I2B(unit, decl_rows, decl_cols, matrix.data(), first_row, first_col, rows, cols, mmrecl, "    ", ERRMES);
  if (err(ERRMES)) return PERET(N);
  echo_line(N, header, "  (Integer matrix with %i rows and %i columns", " written. Header '%s')", rows, cols, ERRMES);
}

// The window starts at row 1 and column 1, and may still be smaller than the declared matrix.
void PUTIM(int32_t unit, const std::string& header, std::span<const int32_t> matrix, int32_t decl_rows,
           int32_t decl_cols, int32_t rows, int32_t cols, const std::string& longname, std::string& ERRMES) {
  PUTIS(unit, header, matrix, decl_rows, decl_cols, 1, 1, rows, cols, longname, ERRMES);
  if (err(ERRMES)) PERET("PUTIM");
}

// Stores consecutive elements as a matrix: first 5 with 2 rows and 3 columns covers positions 5 to
// 10. The type is 2I as from PUTIS, so GETISC and GETIVN take arrays from either.
void PUTIV(int32_t unit, const std::string& header, std::span<const int32_t> vec, int32_t capacity,
           int32_t first, int32_t rows, int32_t cols, const std::string& longname, std::string& ERRMES) {
  const char* N = "PUTIV";
  int32_t mmrecl = 0;
  if (!start_matrix(N, unit, header, "2I", longname, rows, cols, mmrecl, ERRMES)) return;
  XW1I2B(unit, clamp_dim(capacity, vec.size()), vec.data(), first, rows, cols, mmrecl, "    ", ERRMES);
  if (err(ERRMES)) return PERET(N);
  echo_line(N, header, "  (Integer matrix with %i rows and %i columns", " written. Header '%s')", rows, cols, ERRMES);
}

// The real counterpart of PUTIV. Type 2R makes start_matrix use the record size for reals, and the
// integer readers below refuse such an array.
void PUTRV(int32_t unit, const std::string& header, std::span<const float> vec, int32_t capacity,
           int32_t first, int32_t rows, int32_t cols, const std::string& longname, std::string& ERRMES) {
  const char* N = "PUTRV";
  int32_t mmrecl = 0;
  if (!start_matrix(N, unit, header, "2R", longname, rows, cols, mmrecl, ERRMES)) return;
  XW1R2B(unit, clamp_dim(capacity, vec.size()), vec.data(), first, rows, cols, mmrecl, "    ", ERRMES);
  if (err(ERRMES)) return PERET(N);
  echo_line(N, header, "  (Real matrix with %i rows and %i columns", " written. Header '%s')", rows, cols, ERRMES);
}

// Fills a window of the caller's matrix from an array whose sizes must equal rows and cols. Type,
// sizes and room are all checked before XR2I2B, so those refusals leave the matrix as it was.
void GETISC(int32_t unit, const std::string& header, std::span<int32_t> matrix, int32_t decl_rows,
            int32_t decl_cols, int32_t first_row, int32_t first_col, int32_t rows, int32_t cols,
            std::string& longname, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "GETISC";
  // With both known to be 0 or more, the later comparison with the file also turns away negative
  // sizes in the second record.
  if (!check(N, true, 0, rows, "E 1 110", ERRMES)) return;
  if (!check(N, true, 0, cols, "E 1 120", ERRMES)) return;
  std::string dtype, stmeth;
  std::vector<int32_t> dims;
  if (!find_and_read(N, unit, header, dtype, stmeth, dims, longname, ERRMES)) return;
  if (!want_integer(N, dtype, stmeth, header, ERRMES)) return;
  auto unable = [&]() {
    WQTO1(R"(\n  ** Unable to read matrix with header '%s'.)", header, 0, ERRMES);
    if (err(ERRMES)) PERET(N);
    return !err(ERRMES);
  };
  int32_t fr = dims[0], fc = dims[1];
  if (fr != rows || fc != cols) {
    if (!unable()) return;
    WQTO2("  The integer matrix on the file has ", R"(\n    %i rows and %i columns.)", " ", " ", fr, fc, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO2("  This does not match the specified size of", R"(\n    %i rows and %i columns.)", " ", " ", rows, cols,
          ERRMES);
    if (err(ERRMES)) return PERET(N);
    return raise(N, "E-SIZES DO NOT MATCH", ERRMES);
  }
  // Rows and columns are tested separately, as a window can have few enough elements and still
  // stick out: in a matrix of 5 rows, 4 rows from row 3 on would end at row 6.
  int64_t last_row = static_cast<int64_t>(first_row) + rows - 1;
  int64_t last_col = static_cast<int64_t>(first_col) + cols - 1;
  if (last_row > decl_rows || last_col > decl_cols) {
    if (!unable()) return;
    WQTO1(R"(\n Insufficient memory has been allocated to read this\n%s)", "  integer matrix, because", 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO2("    (i) the matrix on the file has %i rows", R"(\n        and %i columns, but)", " ", " ", rows, cols,
          ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO2("   (ii) you are attempting to read into an integer matrix in ", R"(\n        memory with %i rows and %i %s)",
          "columns altogether,", " ", decl_rows, decl_cols, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO2("        starting in row %i and column %i.", R"(\x)", " ", " ", first_row, first_col, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO(" This can only be remedied by increasing the size of the", ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO2("  matrix in (ii) to at least %i rows and %i columns.", R"(\x)", " ", " ", static_cast<int32_t>(last_row),
          static_cast<int32_t>(last_col), ERRMES);
    if (err(ERRMES)) return PERET(N);
    return (void)raise_parameters(N, ERRMES);
  }
  int32_t nr = 0, nc = 0;
  // The room test above goes by the declared sizes alone, and XR2I2B gets a bare pointer, so those
  // sizes are first compared with the real length of the span.
  if (!matrix_fits(N, matrix.size(), decl_rows, decl_cols, ERRMES)) return;
  std::string keybuf = "    ";
  XR2I2B(unit, decl_rows, decl_cols, matrix.data(), first_row, first_col, nr, nc, "    ", keybuf, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (!check(N, false, nr, fr, "E 3 510", ERRMES)) return;
  if (!check(N, false, nc, fc, "E 3 520", ERRMES)) return;
  echo_line(N, header, "  (Integer matrix with %i rows and %i columns", " read. Header '%s')", nr, nc, ERRMES);
}

// Reads into the corner at row 1 and column 1 of a matrix that may be declared larger than rows by
// cols.
void GETIMC(int32_t unit, const std::string& header, std::span<int32_t> matrix, int32_t decl_rows,
            int32_t decl_cols, int32_t rows, int32_t cols, std::string& longname, std::string& ERRMES) {
  ReadingUnit reading(unit);
  GETISC(unit, header, matrix, decl_rows, decl_cols, 1, 1, rows, cols, longname, ERRMES);
  if (err(ERRMES)) PERET("GETIMC");
}

// Takes the sizes from the file and gives them back in rows and cols, so the caller has only to
// provide room. Both are set after the last size check; a refused or failed read leaves them as
// they were.
void GETIVN(int32_t unit, const std::string& header, std::span<int32_t> vec, int32_t capacity, int32_t first,
            int32_t& rows, int32_t& cols, std::string& longname, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "GETIVN";
  std::string dtype, stmeth;
  std::vector<int32_t> dims;
  if (!find_and_read(N, unit, header, dtype, stmeth, dims, longname, ERRMES)) return;
  if (!want_integer(N, dtype, stmeth, header, ERRMES)) return;
  int32_t fr = dims[0], fc = dims[1];
  // No requested sizes exist to compare with, so those on the file are themselves tested for 0 or
  // more before they are multiplied.
  if (!check(N, true, 0, fr, "E 3 340", ERRMES)) return;
  if (!check(N, true, 0, fc, "E 3 350", ERRMES)) return;
  // Position of the last element: 2 by 3 from position 5 ends at 10. An array without elements
  // gives first - 1.
  int64_t last = static_cast<int64_t>(first) + static_cast<int64_t>(fr) * fc - 1;
  if (last > capacity) {
    WQTO1(R"(\n  ** Unable to read matrix with header '%s'.)", header, 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(R"(\n Insufficient memory has been allocated to read this\n%s)", "  integer matrix, because", 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO2("    (i) the matrix on the file has %i rows", R"(\n        and %i columns, but)", " ", " ", fr, fc, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO2("   (ii) you are attempting to read into an integer vector in ", R"(\n        memory of total size %i,)",
          " ", " ", capacity, 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1("        starting in position %i.", " ", first, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO(" This can only be remedied by increasing the size of the", ERRMES);
    if (err(ERRMES)) return PERET(N);
    // The size needed may be too large for the integer argument: 50000 by 50000 from position 1
    // needs 2,500,000,000 and is shown as 2,147,483,647.
    WQTO1("  vector in (ii) to at least %i.", " ", last > INT32_MAX ? INT32_MAX : static_cast<int32_t>(last), ERRMES);
    if (err(ERRMES)) return PERET(N);
    return (void)raise_parameters(N, ERRMES);
  }
  int32_t nr = 0, nc = 0;
  std::string keybuf = "    ";
  XR2I1B(unit, clamp_dim(capacity, vec.size()), vec.data(), first, nr, nc, "    ", keybuf, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (!check(N, false, nr, fr, "E 3 510", ERRMES)) return;
  if (!check(N, false, nc, fc, "E 3 520", ERRMES)) return;
  rows = nr;
  cols = nc;
  echo_line(N, header, "  (Integer matrix with %i rows and %i columns", " read. Header '%s')", nr, nc, ERRMES);
}

}  // namespace novek
