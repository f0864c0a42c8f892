/*
 * Finds arrays on a Header Array file by header, decodes and checks the record describing them,
 * and lists, compares and sorts the headers. An array starts with a four-character header record,
 * followed by a second record with type, storage method, long name and sizes. PS4BFS therefore has
 * to succeed before RDR2HA reads, as FNDARR and HAHMD1 arrange. The state shared between calls is
 * the unit's position, so where a routine leaves it matters to the next one. Errors travel in
 * ERRMES, which is tested after nearly each call, and the routines passed on the way out add their
 * names to a trace.
 */
#include "files/headerarray/hafile.h"

#include "files/filefault.h"
#include "files/openers.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hasupport.h"

namespace novek {

using namespace ha;

// Checks the header before touching longname_out, so a refused header leaves that text as it was.
// The long name comes out at exactly 70 characters: one of 12 gains 58 blanks without a message,
// one of 75 loses its last 5 with a warning.
void CKHLN(const std::string& header, const std::string& longname_given, std::string& longname_out,
           std::string& ERRMES) {
  const char* N = "CKHLN";
  if (header.size() != 4) {
    WQTO1(R"(\n Headers on Header Array files must have exactly %i%s)", " characters,", 4, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO2("  but, in one call to subroutine '%t', the", R"(\n   header '%t' has %i characters.)", N, header,
          static_cast<int32_t>(header.size()), 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    return raise(N, "E-UNEXPECTED HEADER LENGTH", ERRMES);
  }
  // Four blanks are how a second record begins, and read_headers passes over records that start
  // that way, so an array under a blank header would be missing from the lists.
  if (blank(header)) {
    WQTO1("  ** ERROR in subroutine '%t'.", N, 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(R"(   When called in that subroutine, the variable HEADER%s\n)", "    contained only blank characters.", 0,
          ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO("   This is not a valid header.", ERRMES);
    if (err(ERRMES)) return PERET(N);
    return raise(N, "E-INVALID HEADER", ERRMES);
  }
  longname_out = longname_given.substr(0, 70);
  longname_out.resize(70, ' ');
  // The test uses the length as given, since longname_out has 70 characters by now in either case.
  if (longname_given.size() > 70) {
    WQTO(R"(\n  \%\%WARNING **)", ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(R"(\n Long names on Header Array files must have exactly %i%s)", " characters,", 70, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO2("  but, in one call to subroutine '%t', the", R"(\n   long name has %i characters.)", N, " ",
          static_cast<int32_t>(longname_given.size()), 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(R"( It has been truncated to:\n   '%t'.)", longname_out, 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO("  ** END OF WARNING **", ERRMES);
    if (err(ERRMES)) return PERET(N);
    int32_t one = 1;
    WQWRN("in", one);
    put(ERRMES, "W-Long name truncated");
  }
}

namespace {

// The read-error lines of the header searches and the second-record read.
void search_read_error(const char* name, int32_t unit, int32_t ios, std::string& ERRMES) {
  WQTO2(R"(\n  ** ERROR during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))", " ", " ", unit,
        ios, ERRMES);
  if (err(ERRMES)) return PERET(name);
  name_unit_file(unit, ios);
  raise(name, "E--READ ERROR", ERRMES);
}

}  // namespace

// Searches in a circle from the current position, ignoring case. After a match the unit stands
// just behind the header record, ready for RDR2HA. A header that is not there gives found = 0
// without an error.
void PS4BFS(int32_t unit, const std::string& header, int32_t& found, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "PS4BFS";
  found = 0;
  if (header.size() != 4) return raise(N, "E-HEADER HAS WRONG LENGTH", ERRMES);
  if (blank(header)) return raise(N, "E-INVALID HEADER: ALL BLANKS", ERRMES);
  Bytes rec;
  int ends = 0;
  for (;;) {
    int32_t ios = read_record(unit, rec, 4);
    if (ios < 0) {
      WQREW(unit, ERRMES);
      if (err(ERRMES)) return PERET(N);
      // The first end shows only that the rest of the file lacks the header, so the search goes on
      // from the start. At the second end the whole file has been seen. The rewind comes before
      // this test, so a failed search leaves the unit at its start.
      if (++ends == 2) return;
      continue;
    }
    if (ios > 0) return search_read_error(N, unit, ios, ERRMES);
    // The size test also protects the view, which takes four bytes from the buffer whatever the
    // record gave.
    if (rec.size() == 4 &&
        same_ignoring_case(std::string_view(reinterpret_cast<const char*>(rec.data()), 4), header)) {
      found = 1;
      return;
    }
  }
}

// Decodes the second record, which must be the next one on the unit. Outputs are filled once the
// read has succeeded but before the values are checked, so after a failed check they can hold the
// refused values; callers must test ERRMES first.
void RDR2HA(int32_t unit, std::string& dtype, std::string& stmeth, int32_t max_dims, int32_t& ndim,
            std::vector<int32_t>& dims, std::string& longname, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RDR2HA";
  dims.assign(static_cast<size_t>(max_dims > 0 ? max_dims : 0), 0);
  Bytes rec;
  int32_t want = max_dims > 0 ? max_dims : 0;
  // The fixed part is 4 blanks, 2 of type, 4 of storage method, 70 of long name and 4 for the
  // dimension count, 84 bytes in all. With max_dims = 7 the request is 84 + 28 = 112 bytes.
  int32_t ios = read_record(unit, rec, 84 + 4 * static_cast<size_t>(want));
  RecView v(rec);
  // These can be taken without testing each one: on a short record the view returns blanks or 0
  // and remembers the shortage, which is looked at once below.
  std::string prefix = v.text(4);
  std::string t = v.text(2);
  std::string s = v.text(4);
  std::string ln = v.text(70);
  int32_t n = v.i32();
  if (ios == 0 && !v.short_read()) {
    // n comes from the file and is not checked yet, so the loop is bounded by the room in dims. A
    // negative n reads no sizes, and the elements not read stay 0.
    int32_t k = n < want ? n : want;
    for (int32_t i = 0; i < k; ++i) dims[static_cast<size_t>(i)] = v.i32();
  }
  if (ios == 0 && v.short_read()) ios = kShort;
  if (ios < 0) {
    WQTO2(R"(\n  ** END OF FILE reached during)", R"(\n    a read statement from unit number %i.)", " ", " ", unit,
          0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    name_unit_file(unit, ios);
    return raise(N, "E--END OF FILE DURING READ", ERRMES);
  }
  if (ios > 0) return search_read_error(N, unit, ios, ERRMES);
  dtype = t;
  stmeth = s;
  longname = ln;
  ndim = n;
  // What the second record holds is the file's: a value out of place is
  // damage of the file, named before the check's own lines.
  const std::string where = "the second record of an array of it";
  // Names the damaged file before TSTLEI reports, and returns false once ERRMES is set. The trace
  // line is printed by then, so a caller simply returns.
  auto check_le = [&](int32_t a, int32_t b, const char* code, std::string_view why = {}) {
    if (a > b && !why.empty()) damaged_unit_file(unit, where + " " + std::string(why));
    TSTLEI(a, b, code, ERRMES);
    if (err(ERRMES)) PERETM(N, ERRMES);
    return !err(ERRMES);
  };
  auto check_eq = [&](int32_t a, int32_t b, const char* code) {
    if (a != b) damaged_unit_file(unit, where + " gives " + std::to_string(a) + " dimensions to an array of type " + dtype);
    TSTEQI(a, b, code, ERRMES);
    if (err(ERRMES)) PERETM(N, ERRMES);
    return !err(ERRMES);
  };
  const std::string count = "gives " + std::to_string(n) + " dimensions";
  // The dimension count is checked before anything relies on the sizes: n has to lie in
  // 1..max_dims.
  if (!check_le(1, n, "E 3 105", count)) return;
  if (!check_le(n, max_dims, "E 3 110", count + ", more than " + std::to_string(max_dims))) return;
  if (prefix != "    ") damaged_unit_file(unit, where + " does not begin with four blanks");
  TSTEQC(prefix, "    ", "E 3 120", ERRMES);
  if (err(ERRMES)) return PERETM(N, ERRMES);
  const auto storage = [&] {
    raise_damaged(N, unit, where + " gives the storage method '" + stmeth + "'", "E-UNEXPECTED STORAGE METHOD", ERRMES);
  };
  // The text is built even when the check it belongs to passes, so dims[k] must exist. The calls
  // below come after n == 2 is established, which together with n <= max_dims covers k = 0 and 1.
  const auto size = [&](int32_t k) { return where + " gives the size " + std::to_string(dims[static_cast<size_t>(k)]); };
  if (dtype == "1C") {
    if (stmeth != "FULL") return storage();
    if (!check_eq(n, 2, "E 3 230")) return;
    // No strings at all is a valid array, but a string must have at least one character. Matrices
    // may have zero rows or zero columns.
    if (!check_le(0, dims[0], "E 3 240", size(0) + " to a number of strings")) return;
    if (!check_le(1, dims[1], "E 3 250", size(1) + " to a length of strings")) return;
  } else if (dtype == "2I" || dtype == "2R") {
    if (stmeth != "FULL") return storage();
    if (!check_eq(n, 2, "E 3 330")) return;
    if (!check_le(0, dims[0], "E 3 340", size(0) + " to a number of rows")) return;
    if (!check_le(0, dims[1], "E 3 350", size(1) + " to a number of columns")) return;
  } else if (dtype == "RE" || dtype == "RL") {
    // Real arrays may have any number of dimensions up to max_dims, and their sizes pass unchecked
    // here. A caller must test for negative sizes itself, as HAHMD1 does.
    if (stmeth != "FULL") return storage();
  } else {
    return raise_damaged(N, unit, where + " gives the data type '" + dtype + "'", "E-UNEXPECTED DATA TYPE", ERRMES);
  }
}

// Looks up a 1C, 2I or 2R array and returns its type and two sizes without consuming it. Real
// arrays of type RE or RL are refused, although RDR2HA accepts them. A missing header is no error:
// found is 0 and the other outputs keep their values.
void FNDARR(int32_t unit, const std::string& header, std::string& dtype, int32_t& dim1, int32_t& dim2,
            std::string& longname, int32_t& found, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "FNDARR";
  found = 0;
  if (header.size() != 4) return raise(N, "E-UNEXPECTED HEADER LENGTH", ERRMES);
  if (blank(header)) return raise(N, "E-HEADER CANNOT BE ALL BLANKS", ERRMES);
  PS4BFS(unit, header, found, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (found == 0) return;
  std::string stmeth;
  int32_t ndim = 0;
  std::vector<int32_t> dims;
  RDR2HA(unit, dtype, stmeth, 7, ndim, dims, longname, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (dtype != "1C" && dtype != "2I" && dtype != "2R") return raise(N, "E-UNEXPECTED DATA TYPE", ERRMES);
  if (stmeth != "FULL") return raise(N, "E-UNEXPECTED STORAGE METHOD", ERRMES);
  // dims has seven elements because RDR2HA was given 7, so both indexes exist.
  dim1 = dims[0];
  dim2 = dims[1];
  if (dim1 < 0 || dim2 < (dtype == "1C" ? 1 : 0)) return raise(N, "E-UNEXPECTED SIZE OF DATA", ERRMES);
  // Two records were read, the header and the second one. Stepping back over both puts the unit in
  // front of the header again, so that a routine reading the array meets it from its beginning.
  WQBSP(unit, 2, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

// Returns the number of elements of the array at a header, counting strings and not characters for
// type 1C. Unlike in FNDARR, a missing header is an error, and on success the unit stays behind
// the second record.
void HAHMD1(int32_t unit, const std::string& header, int64_t& nelem, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "HAHMD1";
  if (header.size() != 4) return raise(N, "E-UNEXPECTED HEADER LENGTH", ERRMES);
  int32_t found = 0;
  PS4BFS(unit, header, found, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (found == 0) {
    WQTO1(R"(\n There is no header '%s' on the file.)", header, 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    name_unit_file(unit, 0);
    name_asking_file();
    return raise(N, "E-HEADER NOT FOUND", ERRMES);
  }
  std::string dtype, stmeth, longname;
  int32_t ndim = 0;
  std::vector<int32_t> dims;
  RDR2HA(unit, dtype, stmeth, 7, ndim, dims, longname, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (dtype == "1C") {
    nelem = dims[0];
    // Each string takes dims[1] bytes, so 10 strings of 12 characters need 120. The count is set
    // to 0 on failure so that no caller sizes its storage from a damaged value.
    if (!count_fits_unit(unit, nelem, dims[1], "the array at header '" + header + "' of it")) {
      nelem = 0;
      return raise(N, "E-Array larger than its file", ERRMES);
    }
    return;
  }
  // The sizes of real arrays are not checked by the second-record read: a
  // negative size or a product beyond 64 bits is a damaged file.
  for (int32_t k = 0; k < ndim; ++k) {
    if (dims[static_cast<size_t>(k)] < 0)
      damaged_unit_file(unit, "the array at header '" + header + "' of it has the size " +
                                  std::to_string(dims[static_cast<size_t>(k)]));
    TSTLEI(0, dims[static_cast<size_t>(k)], "E 3 360", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
  }
  // The product is formed after the signs are checked, since two negative sizes could multiply to
  // a plausible positive count. A 3 x 5 matrix gives 15 values, which take 60 bytes in the test
  // that follows.
  if (!extent_product(dims.data(), ndim, nelem)) {
    damaged_unit_file(unit, "the array at header '" + header + "' of it is larger than any file can hold");
    return raise(N, "E-Array size too large", ERRMES);
  }
  // Each value takes four bytes of what follows on the file.
  if (!count_fits_unit(unit, nelem, 4, "the array at header '" + header + "' of it")) {
    nelem = 0;
    return raise(N, "E-Array larger than its file", ERRMES);
  }
}

namespace {

// Reads the headers of the file in file order (see LISTHD and LSTHD2).
void read_headers(const char* N, bool internal_report, int32_t unit, bool count_only, int32_t capacity,
                  const std::string& capacity_name, std::vector<std::string>& list, int32_t& count,
                  std::string& ERRMES) {
  // Starts from the first record wherever the unit stood, and rewinds again after a complete scan.
  // A return on an error skips that second rewind.
  count = 0;
  WQREW(unit, ERRMES);
  if (err(ERRMES)) return PERET(N);
  Bytes rec;
  for (;;) {
    int32_t ios = read_record(unit, rec, 4);
    if (ios < 0) break;
    if (ios > 0) {
      // LSTHD2 asks for the internal form of the report, LISTHD and check_input_headers for the
      // full message lines.
      if (internal_report) {
        read_failed(unit, ios, ERRMES);
        return PERETM(N, ERRMES);
      }
      return search_read_error(N, unit, ios, ERRMES);
    }
    std::string h(reinterpret_cast<const char*>(rec.data()), rec.size());
    // The blanks RDR2HA demands at the start of a second record are what tells it from a header
    // here.
    if (rec.size() < 4 || blank(h)) continue;
    ++count;
    // When only counting, the list is left untouched and the capacity does not matter.
    if (count_only) continue;
    int32_t need = count;
    int32_t cap = capacity;
    // If this sets ERRMES, count already includes the header that was not stored.
    INCPAR(need, cap, capacity_name, ERRMES);
    if (err(ERRMES)) return PERET(N);
    // The list grows but does not shrink, so elements beyond count may be left from an earlier
    // use; count gives the valid part.
    if (list.size() < static_cast<size_t>(count)) list.resize(static_cast<size_t>(count));
    list[static_cast<size_t>(count - 1)] = h;
  }
  WQREW(unit, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

}  // namespace

// Returns the headers sorted, after a warning about duplicates and the duplicate policy call when
// there are some.
void LISTHD(int32_t unit, int32_t capacity, const std::string& capacity_name,
            std::vector<std::string>& list, int32_t& count, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "LISTHD";
  read_headers(N, false, unit, false, capacity, capacity_name, list, count, ERRMES);
  if (err(ERRMES)) return;
  int32_t none = 1;
  // Must come before the sort: DUPHD prints index + 1 as the position on the file, which holds
  // only while the list is in file order.
  DUPHD(count, list, none, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (none == 0) {
    char dupfat = ' ';
    WQDPHS("o", dupfat, 'y', unit, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
  STHDAN(list, count, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

// Does the duplicate check of LISTHD for its messages and policy alone: the list is local, is not
// sorted and has no practical capacity limit. Traces carry the name LISTHD.
void check_input_headers(int32_t unit, std::string& ERRMES) {
  const char* N = "LISTHD";
  std::vector<std::string> list;
  int32_t count = 0;
  read_headers(N, false, unit, false, INT32_MAX, "MMHEAD", list, count, ERRMES);
  if (err(ERRMES)) return;
  int32_t none = 1;
  DUPHD(count, list, none, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (none != 0) return;
  WQIEFN(0, unit, "Headers above are on file", ERRMES);
  if (err(ERRMES)) return PERET(N);
  char policy = ' ';
  WQDPHS("o", policy, 'y', unit, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

// Gives the headers in file order, with duplicates kept and not reported; a nonzero count_only
// returns just their number.
void LSTHD2(int32_t unit, int32_t count_only, int32_t capacity, const std::string& capacity_name,
            std::vector<std::string>& list, int32_t& count, std::string& ERRMES) {
  ReadingUnit reading(unit);
  read_headers("LSTHD2", true, unit, count_only != 0, capacity, capacity_name, list, count, ERRMES);
}

// Compares each header with those after it, ignoring case, and prints one group per repeated
// header. For XSET, V001, xset, XSET it prints a single group with positions 1, 3 and 4.
void DUPHD(int32_t count, const std::vector<std::string>& list, int32_t& no_duplicates,
           std::string& ERRMES) {
  const char* N = "DUPHD";
  no_duplicates = 1;
  int32_t n = count < static_cast<int32_t>(list.size()) ? count : static_cast<int32_t>(list.size());
  for (int32_t i = 0; i + 1 < n; ++i) {
    bool seen = false;
    // A header equal to an earlier one was printed in that one's group. In the example, the third
    // header matches the first and is skipped, otherwise positions 3 and 4 would appear again as a
    // group.
    for (int32_t j = 0; j < i && !seen; ++j) seen = same_ignoring_case(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    if (seen) continue;
    bool group_open = false;
    for (int32_t k = i + 1; k < n; ++k) {
      if (!same_ignoring_case(list[static_cast<size_t>(i)], list[static_cast<size_t>(k)])) continue;
      // no_duplicates also serves as the mark that the general warning is still to be printed, so
      // it appears once however many groups follow.
      if (no_duplicates == 1) {
        WQTO2(R"(\n \%\%WARNING.   This Header Array file contains two or more)",
              R"(\n  different arrays with headers which are identical (apart)", " ", " ", 0, 0, ERRMES);
        if (err(ERRMES)) return PERET(N);
        WQTO2("   from possible differences between upper and lower case", R"(\n    letters).)", " ", " ", 0, 0,
              ERRMES);
        if (err(ERRMES)) return PERET(N);
        WQTO2(R"(\n NOTE that a Header Array file should not contain two such)",
              R"(\n  headers because results of reading data from such a file)", " ", " ", 0, 0, ERRMES);
        if (err(ERRMES)) return PERET(N);
        WQTO2("   are unpredictable.", R"(\n\n Details of such duplicate headers are displayed below.)", " ", " ", 0,
              0, ERRMES);
        if (err(ERRMES)) return PERET(N);
        int32_t one = 1;
        WQWRN("in", one);
        put(ERRMES, "W-Duplicate headers");
        no_duplicates = 0;
      }
      // The first member is printed only when a match turns up, so headers without a duplicate
      // leave no lines.
      if (!group_open) {
        WQTO1(R"(\n\n **** Below are details %s)", "of two (or more) identical headers. ***", 0, ERRMES);
        if (err(ERRMES)) return PERET(N);
        WQTO(R"(\n   POSITION ON FILE        HEADER\n)", ERRMES);
        if (err(ERRMES)) return PERET(N);
        WQTO1("       %i                  %s", list[static_cast<size_t>(i)], i + 1, ERRMES);
        if (err(ERRMES)) return PERET(N);
        group_open = true;
      }
      WQTO1("       %i                  %s", list[static_cast<size_t>(k)], k + 1, ERRMES);
      if (err(ERRMES)) return PERET(N);
    }
  }
  if (no_duplicates == 0) {
    WQTO(R"(**** END OF WARNING about duplicate headers.  ********\n)", ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
}

// Insertion sort by the ANVAL value of each header, with the bytes deciding between equal values.
// The lengths are checked first because the comparison reads four bytes of each text.
void STHDAN(std::vector<std::string>& list, int32_t count, std::string& ERRMES) {
  const char* N = "STHDAN";
  int32_t n = count < static_cast<int32_t>(list.size()) ? count : static_cast<int32_t>(list.size());
  for (int32_t i = 0; i < n; ++i)
    if (list[static_cast<size_t>(i)].size() != 4) return raise(N, "E-UNEXPECTED HEADER LENGTH", ERRMES);
  std::vector<int64_t> key(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) key[static_cast<size_t>(i)] = ANVAL(list[static_cast<size_t>(i)]);
  for (int32_t i = 1; i < n; ++i) {
    const std::string& h = list[static_cast<size_t>(i)];
    int64_t kh = key[static_cast<size_t>(i)];
    int32_t at = i;
    for (int32_t j = 0; j < i; ++j) {
      const std::string& e = list[static_cast<size_t>(j)];
      int64_t ke = key[static_cast<size_t>(j)];
      // With equal keys, e counts as not smaller only if none of its four bytes is below the byte
      // of h at the same place. Identical headers meet this, so a later copy goes in front of an
      // earlier one.
      bool bytes_ge = true;
      for (int c = 0; c < 4; ++c)
        if (static_cast<unsigned char>(e[static_cast<size_t>(c)]) < static_cast<unsigned char>(h[static_cast<size_t>(c)]))
          bytes_ge = false;
      if (ke > kh || (ke == kh && bytes_ge)) {
        at = j;
        break;
      }
    }
    if (at == i) continue;
    // h refers to the element at i, which the first step of the shift overwrites, so the text has
    // to be copied beforehand. kh is already a copy.
    std::string moving = h;
    for (int32_t j = i; j > at; --j) {
      list[static_cast<size_t>(j)] = list[static_cast<size_t>(j - 1)];
      key[static_cast<size_t>(j)] = key[static_cast<size_t>(j - 1)];
    }
    list[static_cast<size_t>(at)] = moving;
    key[static_cast<size_t>(at)] = kh;
  }
}

namespace {

// Only psfil2 changes what the scan does, namely how a read error is reported.
enum class KeyMode { posfil, psfils, psfil2 };

// The key scan shared by POSFIL, PSFILS and PSFIL2: from the current
// position to the end, then once from the start. Returns found; on an
// error ERRMES is set and the trace printed.
int32_t key_scan(const char* N, KeyMode mode, int32_t unit, const std::string& key, bool ignore_case,
                 std::string& key_found, std::string& ERRMES) {
  Bytes rec;
  int ends = 0;
  for (;;) {
    int32_t ios = read_record(unit, rec, key.size());
    // A record shorter than the key is not passed over as in PS4BFS but handled as a failed read.
    // The view below can therefore take key.size() bytes.
    if (ios == 0 && rec.size() < key.size()) ios = kShort;
    if (ios < 0) {
      // The count is tested before the rewind, so an unsuccessful search leaves the unit at its
      // end, whereas PS4BFS leaves it at the start.
      if (++ends == 2) return 0;
      WQREW(unit, ERRMES);
      if (err(ERRMES)) {
        PERET(N);
        return 0;
      }
      continue;
    }
    if (ios > 0) {
      if (mode == KeyMode::psfil2) {
        read_failed(unit, ios, ERRMES);
        PERETM(N, ERRMES);
        return 0;
      }
      WQTO2(R"(\n  **STOP since error during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))", " ", " ",
            unit, ios, ERRMES);
      if (err(ERRMES)) {
        PERET(N);
        return 0;
      }
      name_unit_file(unit, ios);
      raise(N, "E--READ ERROR", ERRMES);
      return 0;
    }
    std::string_view got(reinterpret_cast<const char*>(rec.data()), key.size());
    bool match = ignore_case ? same_ignoring_case(got, key) : got == key;
    if (match) {
      // Keeps the spelling on the file, which can differ from the key in case when case is
      // ignored.
      key_found.assign(got);
      return 1;
    }
  }
}

}  // namespace

// Requires an exact match, case included, and makes a missing key an error. On success the unit
// stands behind the matching record.
void POSFIL(int32_t unit, const std::string& key, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "POSFIL";
  std::string got;
  int32_t found = key_scan(N, KeyMode::posfil, unit, key, false, got, ERRMES);
  // key_scan returns 0 for an error as well as for a missing key, so the error has to be ruled out
  // before reporting the key as not found.
  if (err(ERRMES)) return;
  if (found == 0) {
    WQTO2(" ?? while searching unit number %i,", R"(\n  unable to find header '%s'.)", key, " ", unit, 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    name_unit_file(unit, 0);
    return raise(N, "E--TYPE: 5", ERRMES);
  }
}

// A missing key and a failed read both give found = 0; ERRMES tells them apart.
void PSFILS(int32_t unit, const std::string& key, int32_t& found, std::string& ERRMES) {
  ReadingUnit reading(unit);
  std::string got;
  found = key_scan("PSFILS", KeyMode::psfils, unit, key, false, got, ERRMES);
}

void PSFIL2(int32_t unit, const std::string& key, int32_t ignore_case, int32_t must_find,
            int32_t& found, std::string& key_found, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "PSFIL2";
  found = 0;
  // Blanks of the key's length stay in key_found unless a match replaces them.
  key_found.assign(key.size(), ' ');
  if (key.size() > 256) return raise_internal(N, "E-LENCH too large", ERRMES);
  // An empty key would match whichever record is read first.
  if (key.empty()) return raise_internal(N, "E-LENCH problem", ERRMES);
  std::string got;
  found = key_scan(N, KeyMode::psfil2, unit, key, ignore_case != 0, got, ERRMES);
  if (err(ERRMES)) return;
  if (found == 1) {
    key_found = got;
    return;
  }
  if (must_find != 0) {
    WQTO2(R"(\n \%\% while searching unit number %i,)", R"( unable to find header "%s".\n)", key, " ", unit, 0,
          ERRMES);
    if (err(ERRMES)) return PERET(N);
    name_unit_file(unit, 0);
    return raise(N, "E-header \"" + key + "\" not found", ERRMES);
  }
}

// Prints one line about an array read or written, such as "(Read real array, size ...", with the
// header added on request. When the echo setting is "off" it returns before looking at its other
// arguments.
void RPRWHS(const std::string& action, const std::string& type, int32_t ndim, const int32_t* dims,
            int32_t with_header, const std::string& header, int32_t longest, std::string& ERRMES) {
  const char* N = "RPRWHS";
  std::string echo = "   ";
  WQEHA(echo, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (echo.substr(0, 3) == "off") return;
  if (action.size() != 1 || type.size() != 1 || (with_header != 0 && header.size() != 4))
    return raise_internal(N, "E-length error", ERRMES);
  std::string line;
  if (action == "r")
    line = "(Read ";
  else if (action == "w")
    line = "(Written ";
  else
    return raise_internal(N, "E-ACT or TYPE incorrect", ERRMES);
  if (type == "r")
    line += "real array, size ";
  else if (type == "i")
    line += "integer array, size ";
  else
    return raise_internal(N, "E-ACT or TYPE incorrect", ERRMES);
  TSTLEI(ndim, 7, "E 1 110", ERRMES);
  if (err(ERRMES)) return PERETM(N, ERRMES);
  // Dimensions beyond ndim count as 1.
  Extents7 s = {1, 1, 1, 1, 1, 1, 1};
  for (int32_t k = 0; k < ndim && k < 7; ++k) s[static_cast<size_t>(k)] = dims[k];
  int32_t nd = -1;
  std::string size;
  int32_t len = 0;
  WQCXSZ(nd, s, size, len, ERRMES);
  if (err(ERRMES)) return PERET(N);
  line += size.substr(0, static_cast<size_t>(len));
  if (with_header != 0) {
    // Adds up the finished line before it is built: 10 characters for the text up to the opening
    // quote, 4 for the header, 1 for the closing quote and 2 for the ending. A line of 40 so far
    // would come to 57.
    int32_t whole = static_cast<int32_t>(line.size() + 10 + 4 + 1 + 2);
    TSTLEI(whole, longest, "E 3 120", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
    line += ", header '" + header + "'";
  }
  line += ".)";
  WQTO1("%t", line, 0, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

// Stores the history as a 1C array of 60-character strings under the header XXHS. Lines of another
// length are refused before anything is written.
void WRHIST(int32_t unit, int32_t capacity, const std::vector<std::string>& lines, int32_t nlines,
            std::string& ERRMES) {
  const char* N = "WRHIST";
  int32_t n = nlines < static_cast<int32_t>(lines.size()) ? nlines : static_cast<int32_t>(lines.size());
  for (int32_t i = 0; i < n; ++i)
    if (lines[static_cast<size_t>(i)].size() != 60) return raise(N, "E-UNEXPECTED LENGTH OF HISTORY RECORDS", ERRMES);
  PUTCV(unit, "XXHS", lines, capacity, 1, nlines, 60, "HISTORY OF THIS HEADER ARRAY FILE", ERRMES);
  if (err(ERRMES)) return PERET(N);
}

}  // namespace novek
