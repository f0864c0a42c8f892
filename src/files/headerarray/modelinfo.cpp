/*
 * Writes the description of a model as keyed records on a sequential binary file, and reads parts
 * of it back. Each block opens with a record holding just its four-character key, followed by a
 * data record or by one or more arrays, so a reader searches the key and then reads on from there.
 * Where several arrays share a key, their order is all that tells them apart, and writer and
 * reader must keep to the same one. The counts and capacities come from the caller, while
 * positions in the element store and the argument list count from 1 in the files' arrays. RDNEQ
 * collects the sizes and flags that tell which blocks are present, and two routines print model
 * facts as text instead.
 */
#include "files/headerarray/modelinfo.h"

#include <cstdio>

#include "files/datarecords.h"
#include "files/filefault.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/hasupport.h"

namespace novek {

using namespace ha;

namespace {

// The key record: the four characters alone.
bool write_key(const char* N, int32_t unit, const std::string& key, std::string& ERRMES) {
  // The record is exactly four bytes with nothing behind them, which is what POSFIL and PS4BFS
  // compare and step over.
  RecBuf b(4);
  b.text(key, 4);
  int32_t ios = write_record(unit, b.bytes(), false);
  if (ios != 0) {
    write_failure(N, unit, ios, ERRMES);
    return false;
  }
  return true;
}

// This helper and the two below return false once ERRMES holds an error, already traced under N.
// Callers can therefore chain them with || after write_key: a failed key skips its array, and a
// bare return is enough.
bool chars(const char* N, int32_t unit, const std::vector<std::string>& v, int32_t n, int32_t mmrlch,
           std::string& ERRMES) {
  WR1C1B(unit, clamp_dim(v.size(), v.size()), v.data(), 1, n, mmrlch, "    ", ERRMES);
  if (err(ERRMES)) PERET(N);
  return !err(ERRMES);
}

// The dimension passed on is the smaller of dim and the size of v, so a capacity larger than the
// caller's storage cannot make the array writer run past it.
bool ints(const char* N, int32_t unit, std::span<const int32_t> v, int32_t dim, int32_t n, int32_t mmrli,
          std::string& ERRMES) {
  // An empty list (no variable or equation with arguments) still has room
  // for one entry, as the array writer expects of every array.
  static const int32_t kNone = 0;
  if (v.empty()) {
    WR1I1B(unit, 1, &kNone, 1, n, mmrli, "    ", ERRMES);
  } else {
    WR1I1B(unit, clamp_dim(dim, v.size()), v.data(), 1, n, mmrli, "    ", ERRMES);
  }
  if (err(ERRMES)) PERET(N);
  return !err(ERRMES);
}

bool reals(const char* N, int32_t unit, std::span<const float> v, int32_t dim, int32_t n, int32_t mmrlr,
           std::string& ERRMES) {
  WR1R1B(unit, clamp_dim(dim, v.size()), v.data(), 1, n, mmrlr, "    ", ERRMES);
  if (err(ERRMES)) PERET(N);
  return !err(ERRMES);
}

int32_t dim_of(std::span<const int32_t> v) { return static_cast<int32_t>(v.size()); }

// Sum of the numbers of arguments, checked against the capacity of the
// argument list.
bool argument_total(const char* N, std::span<const int32_t> nargs, int32_t n, int32_t capacity, int32_t& total,
                    std::string& ERRMES) {
  // Counts of 2, 0 and 3 arguments give 5, which passes a capacity of 5 and fails one of 4. The
  // sum is kept in 64 bits and cut to INT32_MAX, because a wrapped negative total would pass the
  // capacity test.
  int64_t t = 0;
  for (int32_t i = 0; i < n && static_cast<size_t>(i) < nargs.size(); ++i) t += nargs[static_cast<size_t>(i)];
  total = t > INT32_MAX ? INT32_MAX : static_cast<int32_t>(t);
  TSTLEI(total, capacity, "E 1 110", ERRMES);
  if (err(ERRMES)) {
    PERETM(N, ERRMES);
    return false;
  }
  return true;
}

// Fetches the character record limit itself, before the key is written, so a failure there leaves
// the file as it was.
bool letters_array(const char* N, int32_t unit, const char* key, int32_t n, const std::vector<std::string>& letters,
                   std::string& ERRMES) {
  int32_t mmrlch = 0;
  WQBNF1("mmrlch", mmrlch, ERRMES);
  if (err(ERRMES)) {
    PERET(N);
    return false;
  }
  return write_key(N, unit, key, ERRMES) && chars(N, unit, letters, n, mmrlch, ERRMES);
}

// The key of the element array of set number k: "E" and three digits.
std::string element_key(int32_t k) {
  // Set 7 gives "E007" and set 123 gives "E123". Set 1000 would give five characters, which no key
  // may have, so both users of this function stop at 999 first.
  std::string d = std::to_string(k);
  return "E" + std::string(d.size() < 3 ? 3 - d.size() : 0, '0') + d;
}

}  // namespace

// Writes the blocks MODL, VARS, NROW, NONZ, RPOS and CPTR in this order. NONZ and RPOS share one
// count and one capacity. The first failure ends the routine with the records already written left
// on the file.
void WREQ4(int32_t unit, const std::string& model, int32_t version, const std::string& ident, int32_t var_capacity,
           int32_t nvar, const std::vector<std::string>& var_names, std::span<const int32_t> ncomp, int32_t nrows,
           int32_t nz_capacity, int32_t nnz, std::span<const float> values, std::span<const int32_t> row_numbers,
           int32_t cp_capacity, int32_t ncptr, std::span<const int32_t> cptr, const RecordSizes& sizes,
           std::string& ERRMES) {
  const char* N = "WREQ4";
  if (!write_key(N, unit, "MODL", ERRMES)) return;
  {
    // Four blanks, 8 characters of model, a 4-byte version and 60 characters of identifier make 4
    // + 8 + 4 + 60 = 76 bytes. RMODEL takes the record apart by the same widths, so the two must
    // change together.
    RecBuf b(76);
    b.text("    ");
    b.text(model, 8);
    b.i32(version);
    b.text(ident, 60);
    int32_t ios = write_record(unit, b.bytes(), false);
    if (ios != 0) return write_failure(N, unit, ios, ERRMES);
  }
  WRVARS(unit, var_capacity, nvar, var_names, ncomp, sizes.ints, sizes.chars, "    ", ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (!write_key(N, unit, "NROW", ERRMES)) return;
  {
    // Four blanks and one 4-byte integer; RDNEQ skips the first four bytes to reach the row count.
    RecBuf b(8);
    b.text("    ");
    b.i32(nrows);
    int32_t ios = write_record(unit, b.bytes(), false);
    if (ios != 0) return write_failure(N, unit, ios, ERRMES);
  }
  int32_t nzd = nz_capacity;
  if (!write_key(N, unit, "NONZ", ERRMES) || !reals(N, unit, values, nzd, nnz, sizes.reals, ERRMES)) return;
  if (!write_key(N, unit, "RPOS", ERRMES) || !ints(N, unit, row_numbers, nzd, nnz, sizes.ints, ERRMES)) return;
  if (!write_key(N, unit, "CPTR", ERRMES) || !ints(N, unit, cptr, cp_capacity, ncptr, sizes.ints, ERRMES)) return;
}

// One key covers two arrays of nvar entries, first the names and then the component counts. RDVARS
// reads them in this order and rejects the file when the two lengths differ, while RHMD1H on
// "VARS" looks at the names only.
void WRVARS(int32_t unit, int32_t capacity, int32_t nvar, const std::vector<std::string>& names,
            std::span<const int32_t> ncomp, int32_t mmrli, int32_t mmrlch, const std::string& prefix,
            std::string& ERRMES) {
  const char* N = "WRVARS";
  if (!write_key(N, unit, "VARS", ERRMES)) return;
  int32_t dim = capacity < static_cast<int32_t>(names.size()) ? capacity : static_cast<int32_t>(names.size());
  WR1C1B(unit, dim, names.data(), 1, nvar, mmrlch, prefix, ERRMES);
  if (err(ERRMES)) return PERET(N);
  WR1I1B(unit, clamp_dim(capacity, ncomp.size()), ncomp.data(), 1, nvar, mmrli, prefix, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

void WREQI(int32_t unit, int32_t neq, const std::vector<std::string>& names, std::span<const int32_t> eq_sizes,
           std::span<const int32_t> nargs, int32_t arg_capacity, std::span<const int32_t> args,
           const std::vector<std::string>& labels, int32_t mmrli, int32_t mmrlch, std::string& ERRMES) {
  const char* N = "WREQI";
  int32_t total = 0;
  // The total is checked before the first key goes out, so an argument list that is too long
  // leaves no equation block half written. It is also the length written for "EQAR".
  if (!argument_total(N, nargs, neq, arg_capacity, total, ERRMES)) return;
  if (!write_key(N, unit, "EQNM", ERRMES) || !chars(N, unit, names, neq, mmrlch, ERRMES)) return;
  if (!write_key(N, unit, "EQSZ", ERRMES) || !ints(N, unit, eq_sizes, dim_of(eq_sizes), neq, mmrli, ERRMES)) return;
  if (!write_key(N, unit, "EQNA", ERRMES) || !ints(N, unit, nargs, dim_of(nargs), neq, mmrli, ERRMES)) return;
  if (!write_key(N, unit, "EQAR", ERRMES) || !ints(N, unit, args, arg_capacity, total, mmrli, ERRMES)) return;
  if (!write_key(N, unit, "EQLB", ERRMES) || !chars(N, unit, labels, neq, mmrlch, ERRMES)) return;
}

void WRSTS(int32_t unit, int32_t capacity, int32_t nsets, const std::vector<std::string>& names,
           std::span<const int32_t> set_sizes, const std::vector<std::string>& labels, int32_t mmrli,
           int32_t mmrlch, std::string& ERRMES) {
  const char* N = "WRSTS";
  if (!write_key(N, unit, "STNM", ERRMES) || !chars(N, unit, names, nsets, mmrlch, ERRMES)) return;
  if (!write_key(N, unit, "STSZ", ERRMES) || !ints(N, unit, set_sizes, capacity, nsets, mmrli, ERRMES)) return;
  if (!write_key(N, unit, "STLB", ERRMES) || !chars(N, unit, labels, nsets, mmrlch, ERRMES)) return;
}

// Writes the letters of all sets under "ELST", then the names of each set whose letter is 'k'
// under a key of its own. RDSTE2 relies on that pairing: a 'k' promises a key for that set.
void WRSTEL(int32_t unit, int32_t capacity, int32_t nsets, std::span<const int32_t> set_sizes,
            std::span<const int32_t> size_ub, const std::vector<std::string>& letters, int32_t store_capacity,
            const std::vector<std::string>& store, int32_t mmrlch, std::string& ERRMES) {
  const char* N = "WRSTEL";
  (void)capacity;
  // A negative nsets turns into a huge number in the cast and so is caught here as well.
  if (static_cast<size_t>(nsets) > set_sizes.size() || static_cast<size_t>(nsets) > size_ub.size() ||
      static_cast<size_t>(nsets) > letters.size())
    return raise_internal(N, "E-Unexpected number of sets", ERRMES);
  if (!write_key(N, unit, "ELST", ERRMES) || !chars(N, unit, letters, nsets, mmrlch, ERRMES)) return;
  // Position of the current set's first name in the store, counted from 1. It moves on by the
  // upper bound of a set, not by its actual size, and only for sets with letter 'k'. Bounds 5, 4,
  // 3 where only the second set lacks the 'k' give positions 1 and 6, even if the first set holds
  // just 3 names.
  int32_t at = 1;
  int32_t dim = store_capacity < static_cast<int32_t>(store.size()) ? store_capacity : static_cast<int32_t>(store.size());
  for (int32_t k = 0; k < nsets; ++k) {
    size_t kk = static_cast<size_t>(k);
    // Tested ahead of the letter, so a set larger than its bound stops the run even when it has no
    // names to write. For a set with names, a larger size would reach into the names of the next
    // one.
    TSTLEI(set_sizes[kk], size_ub[kk], "E 1 110", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
    if (letters[kk].empty() || letters[kk][0] != 'k') continue;
    // The limit comes from the three digits of the key. It is tested after the letter, so a set
    // numbered 1000 or more passes as long as it carries no names.
    if (k + 1 > 999) {
      WQTO1(R"(\n \%\% Set number %i cannot carry element names on this file (at most 999).)", " ", k + 1,
            ERRMES);
      if (err(ERRMES)) return PERET(N);
      return raise(N, "E-Too many sets with element names", ERRMES);
    }
    if (!write_key(N, unit, element_key(k + 1), ERRMES)) return;
    WR1C1B(unit, dim, store.data(), at, set_sizes[kk], mmrlch, "    ", ERRMES);
    if (err(ERRMES)) return PERET(N);
    at += size_ub[kk];
  }
}

// Writes the set types under "STTP", the four subset arrays under "SSI1" and the maps under
// "SSMP". RDNEQ counts subsets and map entries only when it finds the last two keys.
void WRSSMP(int32_t unit, int32_t sub_capacity, int32_t nsub, const SubsetArrays& subsets, int32_t set_capacity,
            int32_t nsets, const std::vector<std::string>& set_types, int32_t map_capacity, int32_t map_length,
            std::span<const int32_t> maps, int32_t mmrli, int32_t mmrlch, std::string& ERRMES) {
  const char* N = "WRSSMP";
  (void)set_capacity;
  if (!write_key(N, unit, "STTP", ERRMES) || !chars(N, unit, set_types, nsets, mmrlch, ERRMES)) return;
  if (!write_key(N, unit, "SSI1", ERRMES)) return;
  // The four arrays follow a single key, each with nsub entries. RHMD1 placed after "SSI1" reads
  // the count of the first one, which therefore stands for all four.
  for (std::span<const int32_t> a : {subsets.little, subsets.big, subsets.ios, subsets.start}) {
    int32_t dim = sub_capacity < dim_of(a) ? sub_capacity : dim_of(a);
    if (!ints(N, unit, a, dim, nsub, mmrli, ERRMES)) return;
  }
  int32_t dim = map_capacity < dim_of(maps) ? map_capacity : dim_of(maps);
  if (!write_key(N, unit, "SSMP", ERRMES) || !ints(N, unit, maps, dim, map_length, mmrli, ERRMES)) return;
}

// The three keys belong together: RDNEQ reports variable information only when it finds "VCNA",
// "VCAR" and "VCLB". As in WREQI, the argument total is checked before anything is written.
void WRVCAL(int32_t unit, int32_t n, std::span<const int32_t> nargs, int32_t arg_capacity,
            std::span<const int32_t> args, const std::vector<std::string>& labels, int32_t mmrli, int32_t mmrlch,
            std::string& ERRMES) {
  const char* N = "WRVCAL";
  int32_t total = 0;
  if (!argument_total(N, nargs, n, arg_capacity, total, ERRMES)) return;
  int32_t ad = arg_capacity < dim_of(args) ? arg_capacity : dim_of(args);
  if (!write_key(N, unit, "VCNA", ERRMES) || !ints(N, unit, nargs, dim_of(nargs), n, mmrli, ERRMES)) return;
  if (!write_key(N, unit, "VCAR", ERRMES) || !ints(N, unit, args, ad, total, mmrli, ERRMES)) return;
  if (!write_key(N, unit, "VCLB", ERRMES) || !chars(N, unit, labels, n, mmrlch, ERRMES)) return;
}

void WRVCST(int32_t unit, int32_t n, const std::vector<std::string>& letters, std::string& ERRMES) {
  // The result can be ignored because ERRMES carries the same outcome to the caller.
  letters_array("WRVCST", unit, "VCST", n, letters, ERRMES);
}

void WRVCTP(int32_t unit, int32_t n, const std::vector<std::string>& letters, std::string& ERRMES) {
  letters_array("WRVCTP", unit, "VCTP", n, letters, ERRMES);
}

void WRLSL4(int32_t unit, int32_t nvar, const std::vector<std::string>& available, int32_t lins_capacity,
            int32_t lins_length, std::span<const float> lins, int32_t lev_capacity, int32_t nlev,
            std::span<const float> before, std::span<const float> after, std::string& ERRMES) {
  const char* N = "WRLSL4";
  int32_t mmrlr = 0, mmrlch = 0;
  // Both record limits are fetched before the first key, so a failure here writes nothing.
  WQBNF1("mmrlr", mmrlr, ERRMES);
  if (err(ERRMES)) return PERET(N);
  WQBNF1("mmrlch", mmrlch, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // This key has no data of its own; the next record on the file is already the key "LVOK".
  if (!write_key(N, unit, "LV61", ERRMES)) return;
  if (!write_key(N, unit, "LVOK", ERRMES) || !chars(N, unit, available, nvar, mmrlch, ERRMES)) return;
  if (!write_key(N, unit, "LINS", ERRMES) || !reals(N, unit, lins, lins_capacity, lins_length, mmrlr, ERRMES)) return;
  if (!write_key(N, unit, "LEVB", ERRMES) || !reals(N, unit, before, lev_capacity, nlev, mmrlr, ERRMES)) return;
  if (!write_key(N, unit, "LEVA", ERRMES) || !reals(N, unit, after, lev_capacity, nlev, mmrlr, ERRMES)) return;
}

void RMODEL(int32_t unit, std::string& model, int32_t& version, std::string& ident, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RMODEL";
  POSFIL(unit, "MODL", ERRMES);
  if (err(ERRMES)) return PERET(N);
  // The present lengths of the caller's strings decide how many characters each field takes. Empty
  // strings fall back on 8 and 60, the widths WREQ4 writes.
  size_t lm = model.size() ? model.size() : 8, li = ident.size() ? ident.size() : 60;
  Bytes rec;
  int32_t ios = read_record(unit, rec, 4 + lm + 4 + li);
  RecView v(rec);
  v.text(4);
  std::string m = v.text(lm);
  int32_t ver = v.i32();
  std::string id = v.text(li);
  // read_record returns 0 for a record that is merely short, so the missing bytes show only in the
  // view. Setting kShort, a positive status, makes it a read error rather than an end of file.
  if (ios == 0 && v.short_read()) ios = kShort;
  if (ios != 0) return read_failure(N, unit, ios, ERRMES);
  // The outputs are assigned only now, so after a failed read the caller still has its old values.
  model = m;
  version = ver;
  ident = id;
}

void TMODEL(int32_t unit, const std::string& model, int32_t version, const std::string& ident,
            std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "TMODEL";
  // Unit 0 passes; a negative unit number is refused before anything is printed.
  TSTLEI(0, unit, "E 1 110", ERRMES);
  if (err(ERRMES)) return PERETM(N, ERRMES);
  WQTOG('u', unit, R"(\n THE UNDERLYING MODEL IS '%t'.)", R"(\n  VERSION NUMBER IS %i)",
        R"(\n   IDENTIFIER IS \b'%t')", model, ident, " ", version, 0, 0.0f, 0.0f, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

// Fills names and ncomp from the two arrays behind "VARS", then checks the largest component count
// against max_length. nvar and both lists are already set when that last check fails.
void RDVARS(int32_t unit, int32_t capacity, const std::string& capacity_name, int32_t max_length,
            const std::string& max_length_name, int32_t& nvar, std::vector<std::string>& names,
            std::span<int32_t> ncomp, const std::string& prefix, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RDVARS";
  POSFIL(unit, "VARS", ERRMES);
  if (err(ERRMES)) return PERET(N);
  int32_t nn = 0, nc = 0;
  std::string keybuf = prefix;
  R1C1BD(unit, clamp_dim(capacity, names.size()), capacity_name, names.data(), 1, nn, prefix, keybuf, ERRMES);
  if (err(ERRMES)) return PERET(N);
  R1I1BD(unit, clamp_dim(capacity, ncomp.size()), capacity_name, ncomp.data(), 1, nc, prefix, keybuf, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // Both lengths come from the file. Unless they agree, a name could be left without its component
  // count.
  TSTEQI(nn, nc, "E 2 110", ERRMES);
  if (err(ERRMES)) return PERETM(N, ERRMES);
  nvar = nn;
  int32_t big = -1, largest = 0;
  // Finds the variable to name in the message. With counts 3, 7, 7 the comparison by >= picks the
  // third, the last of the equal ones; with no variables big stays -1 and the test below is passed
  // over.
  for (int32_t i = 0; i < nn; ++i)
    if (big < 0 || ncomp[static_cast<size_t>(i)] >= largest) {
      big = i;
      largest = ncomp[static_cast<size_t>(i)];
    }
  if (big >= 0 && largest > max_length) {
    WQTO1(" **STOP because must increase the parameter %t", max_length_name, 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(" to at least %i.", " ", largest, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(R"( Vector '%t' has length %i.\n)", names[static_cast<size_t>(big)], largest, ERRMES);
    if (err(ERRMES)) return PERET(N);
    return raise(N, "E-MMAXLE too small", ERRMES);
  }
}

// Gets the length of an array from its first record alone and leaves the file behind the whole
// array. The file must stand just before that record, as it does after a successful key search.
void RHMD1(int32_t unit, int32_t keyed, int32_t& n, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RHMD1";
  // A keyed record has four bytes ahead of its two counters, so 12 bytes are taken instead of 8.
  // read_record passes over the rest, which leaves the file at the next record.
  size_t kb = keyed != 0 ? 4 : 0;
  Bytes rec;
  int32_t ios = read_record(unit, rec, kb + 8);
  RecView v(rec);
  v.text(kb);
  int32_t r = v.i32();
  int32_t total = v.i32();
  if (ios == 0 && v.short_read()) ios = kShort;
  if (ios != 0) return read_failure(N, unit, ios, ERRMES);
  n = total;
  // A leading counter of 1 means that the record just read was the last one of the array, so
  // nothing is left to skip. n is already set here and stays set if the skipping fails.
  if (r >= 2) {
    // Skipping from the second record on passes over the rest of the array;
    // the counters are checked on the way.
    std::string keybuf = "    ";
    if (keyed != 0)
      SKARB(unit, 1, "    ", keybuf, ERRMES);
    else
      SKAR(unit, 1, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
}

// Combines the key search with RHMD1. Each failure also prints the key, since the status text
// alone does not tell which of several keys was being sought.
void RHMD1H(int32_t unit, const std::string& key, int32_t& n, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RHMD1H";
  auto note = [&]() {
    std::printf("Header is %s\n", key.c_str());
    std::fflush(stdout);
  };
  if (key.size() != 4) {
    note();
    return raise(N, "E-UNEXPECTED HEADER LENGTH", ERRMES);
  }
  POSFIL(unit, key, ERRMES);
  if (err(ERRMES)) {
    note();
    return PERET(N);
  }
  RHMD1(unit, 1, n, ERRMES);
  if (err(ERRMES)) {
    note();
    return PERET(N);
  }
}

// Fills the sizes of the blocks WREQ4 writes, which must be present, and then looks for the
// optional ones. The searches wrap to the start of the file, so the blocks need not stand in the
// order asked for.
void RDNEQ(int32_t unit, EquationsSizes& s, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RDNEQ";
  RHMD1H(unit, "VARS", s.nvar, ERRMES);
  if (err(ERRMES)) return PERET(N);
  POSFIL(unit, "NROW", ERRMES);
  if (err(ERRMES)) return PERET(N);
  {
    Bytes rec;
    int32_t ios = read_record(unit, rec, 8);
    RecView v(rec);
    v.text(4);
    int32_t rows = v.i32();
    if (ios == 0 && v.short_read()) ios = kShort;
    if (ios != 0) return read_failure(N, unit, ios, ERRMES);
    s.nrows = rows;
  }
  RHMD1H(unit, "NONZ", s.nnz, ERRMES);
  if (err(ERRMES)) return PERET(N);
  RHMD1H(unit, "CPTR", s.ncptr, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // From here on a missing key is an answer, not an error: PS4BFS sets the flag to 0 and rewinds.
  // A count that belongs to a missing block is not touched, so callers must look at the flag
  // before they use it.
  PS4BFS(unit, "STNM", s.have_sets, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (s.have_sets != 0) {
    RHMD1(unit, 1, s.nsets, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
  PS4BFS(unit, "ELST", s.have_elements, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // Set to 1 only when all three keys are found; after the first one missing, the others are not
  // sought.
  s.have_var_info = 0;
  int32_t f = 0;
  PS4BFS(unit, "VCNA", f, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (f != 0) {
    PS4BFS(unit, "VCAR", f, ERRMES);
    if (err(ERRMES)) return PERET(N);
    if (f != 0) {
      PS4BFS(unit, "VCLB", f, ERRMES);
      if (err(ERRMES)) return PERET(N);
      s.have_var_info = f != 0 ? 1 : 0;
    }
  }
  PS4BFS(unit, "SSI1", s.have_subsets, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (s.have_subsets == 0) return;
  RHMD1(unit, 1, s.nsubsets, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // The flag is used a second time. A file with "SSI1" but no "SSMP" therefore ends with
  // have_subsets 0, although nsubsets has been filled.
  PS4BFS(unit, "SSMP", s.have_subsets, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (s.have_subsets == 0) return;
  RHMD1(unit, 1, s.map_length, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

// Reads the names of all sets with letter 'k' into the store and reports in starts where each set
// begins. Take sizes 3, 2, 2 and bounds 5, 4, 3, all with names: layout "a" packs them at 1, 4, 6,
// while "u" and "s" leave room up to the bounds and give 1, 6, 10. done stays 0 without an error
// when "ELST" is missing, when a set with names is numbered above 999, or when the key of such a
// set is not found.
void RDSTE2(int32_t unit, int32_t set_capacity, const std::string& set_capacity_name, int32_t nsets,
            std::span<const int32_t> set_sizes, std::span<const int32_t> size_ub, const std::string& layout,
            std::span<int32_t> starts, int32_t& done, std::vector<std::string>& letters, int32_t store_capacity,
            const std::string& store_name, std::vector<std::string>& store, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RDSTE2";
  if (layout != "s" && layout != "a" && layout != "u") return raise_internal(N, "E-Unexpected WHICH", ERRMES);
  done = 0;
  if (nsets < 0 || static_cast<size_t>(nsets) > set_sizes.size() || static_cast<size_t>(nsets) > size_ub.size() ||
      static_cast<size_t>(nsets) > starts.size())
    return raise_internal(N, "E-Unexpected number of sets", ERRMES);
  int32_t found = 0;
  PS4BFS(unit, "ELST", found, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (found == 0) return;
  int32_t nl = 0;
  std::string keybuf = "    ";
  R1C1BD(unit, clamp_dim(set_capacity, letters.size()), set_capacity_name, letters.data(), 1, nl, "    ", keybuf,
         ERRMES);
  if (err(ERRMES)) return PERET(N);
  // The letters are looked up by set number below, so the file must hold exactly one for each of
  // the caller's sets.
  TSTEQI(nl, nsets, "E 1 110", ERRMES);
  if (err(ERRMES)) return PERETM(N, ERRMES);
  auto is_k = [&](int32_t k) {
    const std::string& l = letters[static_cast<size_t>(k)];
    return !l.empty() && l[0] == 'k';
  };
  bool seq = layout == "s";
  // Layouts "a" and "u" get all their starts before any name is read, with 0 for a set without
  // names. Layout "s" fills an entry only when its set is reached, and leaves the entry of a set
  // without names as the caller had it.
  if (!seq) {
    int64_t pos = 1;
    for (int32_t k = 0; k < nsets; ++k) {
      size_t kk = static_cast<size_t>(k);
      if (is_k(k)) {
        starts[kk] = pos > INT32_MAX ? INT32_MAX : static_cast<int32_t>(pos);
        pos += layout == "a" ? set_sizes[kk] : size_ub[kk];
      } else {
        starts[kk] = 0;
      }
    }
  }
  int64_t run = 1;
  for (int32_t k = 0; k < nsets; ++k) {
    size_t kk = static_cast<size_t>(k);
    if (seq) {
      // Only layout "s" insists that a size stays within its bound.
      TSTLEI(set_sizes[kk], size_ub[kk], "E 1 110", ERRMES);
      if (err(ERRMES)) return PERETM(N, ERRMES);
    }
    if (!is_k(k)) continue;
    if (k + 1 > 999) return;
    PS4BFS(unit, element_key(k + 1), found, ERRMES);
    if (err(ERRMES)) return PERET(N);
    if (found == 0) {
      // ELST says that the file holds the names: it is damaged. The
      // caller decides what follows; the file is named here.
      WQTO1(R"(\n There is no header '%s' on the file.)", element_key(k + 1), 0, ERRMES);
      if (err(ERRMES)) return PERET(N);
      name_unit_file(unit, 0);
      return;
    }
    int64_t start = seq ? run : starts[kk];
    if (seq) starts[kk] = start > INT32_MAX ? INT32_MAX : static_cast<int32_t>(start);
    // A set of 3 names starting at 6 ends at 8; an empty set ends one before its start. The sum is
    // formed in 64 bits and cut to INT32_MAX, so a huge need stays huge instead of turning
    // negative. INCPAR gets it together with the room there is before any name of the set is read.
    int64_t last = start + set_sizes[kk] - 1;
    int32_t need = last > INT32_MAX ? INT32_MAX : static_cast<int32_t>(last);
    int32_t cap = store_capacity < static_cast<int32_t>(store.size()) ? store_capacity
                                                                       : static_cast<int32_t>(store.size());
    INCPAR(need, cap, store_name, ERRMES);
    if (err(ERRMES)) return PERET(N);
    int32_t nread = 0;
    R1C1BD(unit, cap, store_name, store.data(), static_cast<int32_t>(start), nread, "    ", keybuf, ERRMES);
    if (err(ERRMES)) return PERET(N);
    // The caller's size has fixed the room for this set, so the file must deliver exactly that
    // many names.
    TSTEQI(nread, set_sizes[kk], "E 1 210", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
    if (seq) run += size_ub[kk];
  }
  // Reached only when every set with letter 'k' has been read.
  done = 1;
}

// Prints a table of variables: a title, the number of variables, then for each a line with number,
// name, component count, argument count, status letter and label, and a second line with the
// arguments if it has some. Action "svi" gives the component counts; "min" puts -1 in that column
// and does not need ncomp.
void VNCSVI(const std::string& action, int32_t unit, int32_t capacity, int32_t nvar,
            const std::vector<std::string>& names, std::span<const int32_t> nargs,
            const std::vector<std::string>& labels, std::span<const int32_t> ncomp,
            const std::vector<std::string>& status, int32_t arg_capacity, std::span<const int32_t> args,
            std::string& ERRMES) {
  const char* N = "VNCSVI";
  (void)capacity;
  bool svi = action == "svi";
  if (!svi && action != "min") return raise_internal(N, "E-Unexpected ACTION", ERRMES);
  size_t n = static_cast<size_t>(nvar > 0 ? nvar : 0);
  if (n > names.size() || n > nargs.size() || n > labels.size() || n > status.size() || (svi && n > ncomp.size()))
    return raise_internal(N, "E-Unexpected number of variables", ERRMES);
  // Variables with status 'b' or 'c' are left out of the table; an empty status counts as a blank
  // and stays in.
  auto counted = [&](size_t i) {
    char c = status[i].empty() ? ' ' : status[i][0];
    return c != 'b' && c != 'c';
  };
  // Counted in a pass of its own because the number is printed ahead of the first variable.
  int32_t count = 0;
  for (size_t i = 0; i < n; ++i) count += counted(i) ? 1 : 0;
  auto line = [&](const std::string& text) {
    WQTOG('u', unit, "%t", R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
    if (err(ERRMES)) PERET(N);
    return !err(ERRMES);
  };
  if (!line("#NCVARIABLES") || !line(right_justified(count, 5))) return;
  size_t at = 0;  // next entry of the argument list
  for (size_t i = 0; i < n; ++i) {
    int32_t na = nargs[i];
    // Tested for the variables left out too, since their arguments also move the position. Seven
    // arguments of 5 columns each make a line of at most 35 characters when the numbers fit their
    // columns.
    if (na < 0 || na > 7 || at + static_cast<size_t>(na) > args.size() ||
        at + static_cast<size_t>(na) > static_cast<size_t>(arg_capacity > 0 ? arg_capacity : 0)) {
      WQIWER(1, ERRMES);
      return PERETM(N, ERRMES);
    }
    if (counted(i)) {
      // The number is the place in the full list, so it can have gaps: with the second of three
      // variables left out, the lines are numbered 1 and 3 under a count of 2.
      std::string t = right_justified(static_cast<long long>(i + 1), 5) + " " + names[i] + " " +
                      right_justified(svi ? ncomp[i] : -1, 10) + " " + right_justified(na, 5) + " " +
                      status[i].substr(0, 1);
      std::string lab = labels[i];
      while (!lab.empty() && lab.back() == ' ') lab.pop_back();
      t += lab;
      // Only the end of the label can be lost here while the name is of ordinary length, as the
      // label comes last.
      if (t.size() > 200) t.resize(200);
      if (!line(t)) return;
      if (na > 0) {
        std::string a;
        for (int32_t k = 0; k < na; ++k) a += right_justified(args[at + static_cast<size_t>(k)], 5);
        if (!line(a)) return;
      }
    }
    // Moves on for variables left out as well, because the list holds their arguments too. With
    // counts 2, 1, 3 the third variable begins at index 3 whether or not the second was printed.
    at += static_cast<size_t>(na);
  }
}

}  // namespace novek
