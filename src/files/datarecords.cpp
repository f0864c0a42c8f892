/*
 * Writes and reads arrays as series of binary records, each led by an optional key and a countdown
 * of the records still to come, itself included. The public routines check arguments and choose
 * element type and record capacity; write_1d, write_2d, read_1d, read_2d and skip do the work.
 * Writers split an array to fit the capacity. Readers follow the countdown to 1 and compare the
 * number of elements read with the total in the head. The first failure fills ERRMES and ends the
 * call, and a shared unit number lets a failed check name the file being read.
 */
#include "files/datarecords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "files/filefault.h"
#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

// Heads are read, and numbers read and written, as raw memory without byte swapping, while put_i32
// builds its bytes by shifts. On a big-endian machine the two would disagree, so the build stops
// instead.
static_assert(std::endian::native == std::endian::little,
              "values are moved to and from records as little-endian memory");

namespace {

// ---- shared frame -------------------------------------------------------

// The unit whose data records are being read (-1 when none), so that a
// failure caused by the file names the file.
int32_t g_reading = -1;

// Sets g_reading for one scope and puts the earlier unit back on each way out, so an early return
// leaves no stale unit and readings can nest. A copy would run the destructor twice, hence no
// copying.
class Reading {
 public:
  explicit Reading(int32_t unit) : prev_(g_reading) { g_reading = unit; }
  ~Reading() { g_reading = prev_; }
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;

 private:
  int32_t prev_;
};

// Prints nothing when no read is under way. A failure of this output goes to scratch and is
// dropped, so it cannot replace the error being reported.
void name_the_file() {
  if (g_reading < 0) return;
  std::string name = host::unit_full_name(g_reading);
  if (name.empty()) name = " ";
  std::string scratch;
  WQTO1("\\n \\%\\% The data records on file \\b'%t'\\b are damaged or not those expected.", name, 0, scratch);
}

// A failed check: the check routine has put the code into ERRMES.
bool check_le(int64_t a, int64_t b, std::string_view code, std::string_view routine, std::string& ERRMES) {
  if (a <= b) return true;
  name_the_file();
  // Values beyond 32 bits are shown clipped; the comparison itself was exact.
  auto clip = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  int32_t x = clip(a), y = clip(b);
  // Clipping can make two values equal that were a > b. They are then set one apart, so that the
  // check routine still sees a failure: 5000000000 and 3000000000 both clip to 2147483647 and are
  // passed as 2147483647 and 2147483646. At the lowest value x moves up, because y cannot go
  // lower.
  if (x <= y) x = y == INT32_MIN ? INT32_MIN + 1 : y, y = x - 1;
  TSTLEI(x, y, code, ERRMES);
  // If the check routine leaves no error, the code itself becomes the message with E as its first
  // character, so a failed check still stops the caller. The min keeps substr in range for an
  // empty code.
  if (!is_error(ERRMES)) ERRMES = "E" + std::string(code.substr(std::min<size_t>(1, code.size())));
  PERETM(routine, ERRMES);
  return false;
}

bool check_eq(int64_t a, int64_t b, std::string_view code, std::string_view routine, std::string& ERRMES) {
  if (a == b) return true;
  name_the_file();
  auto clip = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  int32_t x = clip(a), y = clip(b);
  // Different values that clip to the same bound are made unequal again: at 2147483647 the second
  // goes one down, otherwise one up, so neither step overflows.
  if (x == y) y = x == INT32_MAX ? x - 1 : x + 1;
  TSTEQI(x, y, code, ERRMES);
  if (!is_error(ERRMES)) ERRMES = "E" + std::string(code.substr(std::min<size_t>(1, code.size())));
  PERETM(routine, ERRMES);
  return false;
}

// Fails in the same way as check_le and check_eq, with true meaning passed, so the three can be
// chained with && and the first failure is the one reported.
bool check_key(std::string_view got, std::string_view want, std::string_view code, std::string_view routine,
               std::string& ERRMES) {
  if (equal_trimmed(got, want)) return true;
  name_the_file();
  TSTEQC(got, want, code, ERRMES);
  if (!is_error(ERRMES)) ERRMES = "E" + std::string(code.substr(std::min<size_t>(1, code.size())));
  PERETM(routine, ERRMES);
  return false;
}

// The report of a read that failed or met the end of the file, and the
// line naming the file.
void read_failure(std::string_view routine, int32_t unit, int status, std::string& ERRMES) {
  if (status == host::kIoEndOfFile) {
    WQTO2("\\n  **STOP since end of file reached during", "\\n    a read statement from unit number %i.", " ",
          " ", unit, 0, ERRMES);
    // Callers return right after this routine, so an error is put in here when the output call
    // left none.
    if (!is_error(ERRMES)) ERRMES = "E--END OF FILE DURING READ";
  } else {
    WQTO2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ",
          " ", unit, status, ERRMES);
    if (!is_error(ERRMES)) ERRMES = "E--READ ERROR";
  }
  name_unit_file(unit, status);
  PERETM(routine, ERRMES);
}

void write_failure(std::string_view routine, int32_t unit, int status, std::string& ERRMES) {
  WQWERR(unit, status, ERRMES);
  PERETM(routine, ERRMES);
}

// Appends v as four bytes, lowest first, the order read_head relies on when it reads integers
// straight into memory: 258 becomes 2, 1, 0, 0.
void put_i32(std::vector<unsigned char>& b, int64_t v) {
  const uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(v));
  unsigned char c[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                        static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  b.insert(b.end(), c, c + 4);
}

// The leading part of a record: key (may be empty) and integers.
std::vector<unsigned char> head(std::string_view key, std::initializer_list<int64_t> ints) {
  std::vector<unsigned char> b(key.begin(), key.end());
  for (int64_t v : ints) put_i32(b, v);
  return b;
}

// Writes one record of a head and value pieces, with a reserved prefix
// (the length of a data record is known only at run time).
struct Piece {
  // Borrowed memory: the array or text buffer behind it must stay alive until write_data_record
  // returns.
  const void* data;
  size_t size;
};

int write_data_record(int32_t unit, const std::vector<unsigned char>& h, const Piece* pieces, size_t npieces) {
  // The length -1 asks for the reserved prefix. Each host call gives 0 or a status, and the first
  // nonzero status ends the write and goes back to the caller.
  if (int s = host::begin_write_record(unit, -1)) return s;
  if (int s = host::write_record_data(unit, h.data(), h.size())) return s;
  for (size_t i = 0; i < npieces; ++i) {
    // An empty array brings a piece of size 0, whose pointer may be null; the record is then just
    // its head.
    if (pieces[i].size == 0) continue;
    if (int s = host::write_record_data(unit, pieces[i].data, pieces[i].size)) return s;
  }
  return host::end_write_record(unit);
}

// Reads the head of a record: the key (klen characters) and nints integers.
int read_head(int32_t unit, size_t klen, std::string& key, int32_t* ints, int nints) {
  // On success the record stays open, so that the caller can read the values after the head; the
  // caller must close it with end_read_record.
  int64_t length = 0;
  if (int s = host::begin_read_record(unit, length)) return s;
  // With klen 0 the key is empty and the integers start at the first byte of the data, as the
  // unkeyed writers lay them out.
  key.assign(klen, ' ');
  if (klen > 0) {
    if (int s = host::read_record_data(unit, key.data(), klen)) return s;
  }
  return host::read_record_data(unit, ints, static_cast<size_t>(nints) * 4);
}

// ---- 1-D writing --------------------------------------------------------

// What a 1-D writer moves: numbers of 4 bytes, or strings cut to a width.
struct Values1 {
  // write_1d takes the strings when that pointer is set, else the numbers. Both point at element 1
  // of the whole array, not at the start position.
  const void* numbers = nullptr;       // element 1
  const std::string* strings = nullptr;
  size_t width = 4;                   // bytes per value on the file
};

void write_1d(std::string_view me, int32_t unit, int32_t dim, const Values1& v, int32_t start, int32_t n,
              int64_t k, bool keyed, std::string_view key, std::string& ERRMES) {
  // The start must name an existing element even when n is 0, so an array of dimension 0 is
  // refused. The end is worked out in 64 bits because start + n can pass the 32-bit range. k is
  // the number of values a record may hold; strings of length 0 arrive with k 0 and stop at E 1
  // 150, before the division.
  if (!check_le(1, start, "E 1 110", me, ERRMES)) return;
  if (!check_le(start, dim, "E 1 120", me, ERRMES)) return;
  if (!check_le(0, n, "E 1 130", me, ERRMES)) return;
  if (!check_le(int64_t{start} + n - 1, dim, "E 1 140", me, ERRMES)) return;
  if (!check_le(1, k, "E 1 150", me, ERRMES)) return;
  // Rounds n / k up, but an empty array still gets one record, so that a reader finds a head. With
  // n 25 and k 10 the heads hold 3 25 10, then 2 25 10, then 1 25 5; with n 0 the only head holds
  // 1 0 0.
  int64_t nrec = std::max<int64_t>(1, (int64_t{n} + k - 1) / k);
  int64_t remaining = n;
  int64_t next = start;
  std::vector<unsigned char> text;
  do {
    const int64_t count = std::min(k, remaining);
    const std::vector<unsigned char> h = head(keyed ? key : std::string_view(), {nrec, n, count});
    Piece p{nullptr, 0};
    if (v.strings != nullptr) {
      // The buffer is blanked for each record, so a short string gets trailing blanks, not
      // leftovers of the record before; the min below cuts a long one at the width.
      text.assign(static_cast<size_t>(count) * v.width, ' ');
      for (int64_t i = 0; i < count; ++i) {
        const std::string& s = v.strings[next - 1 + i];
        std::memcpy(text.data() + static_cast<size_t>(i) * v.width, s.data(), std::min(s.size(), v.width));
      }
      p = {text.data(), text.size()};
    } else {
      // Numbers go out straight from the caller's array without a copy; next counts from 1, hence
      // next - 1.
      p = {static_cast<const unsigned char*>(v.numbers) + static_cast<size_t>(next - 1) * 4,
           static_cast<size_t>(count) * 4};
    }
    if (int s = write_data_record(unit, h, &p, 1)) return write_failure(me, unit, s, ERRMES);
    remaining -= count;
    next += count;
    --nrec;
  } while (remaining > 0);
  // Confirms that the last record carried a countdown of 1, which is where the readers stop.
  check_eq(nrec, 0, "E 4 210", me, ERRMES);
}

// The first element speaks for the whole array: its length is taken as that of each string, and 0
// means there is no element to ask.
int64_t string_length(const std::string* arr, int32_t dim) {
  return dim >= 1 && arr != nullptr ? static_cast<int64_t>(arr[0].size()) : 0;
}

// ---- 1-D reading ----------------------------------------------------------

struct Target1 {
  // The records do not hold the string width, so the width here must be the one used in writing;
  // with another, strings would be cut at the wrong places.
  unsigned char* numbers = nullptr;  // element 1 of int32 or real32 values
  std::string* strings = nullptr;
  size_t width = 4;                  // bytes per value on the file
  int64_t announced = -1;            // the number the header announced, -1 for none
};

// Reads the keyed records of one array. named: the size check through
// INCPAR under parnam; otherwise the plain check "E 3 240".
void read_1d(std::string_view me, int32_t unit, int32_t dim, std::string_view parnam, bool named,
             const Target1& t, int32_t start, int32_t& n, std::string_view expkey, std::string& keybuf,
             std::string& ERRMES) {
  // Set after the callers' argument checks, so that a wrong START or key length is not blamed on
  // the file.
  Reading reading(unit);
  const size_t klen = expkey.size();
  int64_t next = start;
  int64_t sum = 0;
  int64_t total = 0;
  int32_t prev = 0;
  std::vector<unsigned char> text;
  std::string key;
  for (int64_t rec = 1;; ++rec) {
    int32_t h[3] = {0, 0, 0};
    int s = read_head(unit, klen, key, h, 3);
    if (s) {
      // The record is closed after a failed head too, but the status reported stays that of the
      // read.
      host::end_read_record(unit);
      return read_failure(me, unit, s, ERRMES);
    }
    // KEYBUF gets the key before it is compared, so after a mismatch the caller can see what the
    // file holds.
    store(keybuf, key);
    const int32_t left = h[0], tot = h[1], count = h[2];
    // Values go into the elements that exist; the rest of the record is
    // passed over.
    if (count >= 0 && count <= tot) {
      // The size check comes later, so this clamp keeps the values inside the array: with dim 10,
      // next 8 and count 5, fit is 3, and once next has passed dim it is 0. The test on count
      // above keeps the upper bound from falling below 0.
      const int64_t fit = std::clamp<int64_t>(int64_t{dim} - next + 1, 0, count);
      if (fit > 0) {
        if (t.strings != nullptr) {
          text.resize(static_cast<size_t>(fit) * t.width);
          s = host::read_record_data(unit, text.data(), text.size());
          if (s == 0) {
            for (int64_t i = 0; i < fit; ++i) {
              std::string& e = t.strings[next - 1 + i];
              // The element keeps its length and any characters past w; one shorter than the width
              // gets what fits.
              const size_t w = std::min(t.width, e.size());
              e.replace(0, w, reinterpret_cast<const char*>(text.data()) + static_cast<size_t>(i) * t.width, w);
            }
          }
        } else {
          s = host::read_record_data(unit, t.numbers + static_cast<size_t>(next - 1) * 4,
                                     static_cast<size_t>(fit) * 4);
        }
      }
    }
    // Closing passes over values not read. If a read failed before, its status is kept and that of
    // the close is dropped.
    const int e = host::end_read_record(unit);
    if (s == 0) s = e;
    if (s) return read_failure(me, unit, s, ERRMES);
    // These checks run after the values are stored, so after an error the array may already hold
    // part of the record. They also prove count to lie between 0 and tot before it is added to
    // next and sum.
    if (!check_le(0, count, "E 1 210", me, ERRMES)) return;
    if (!check_le(count, tot, "E 1 220", me, ERRMES)) return;
    if (!check_key(key, expkey, "E 2 225", me, ERRMES)) return;
    // Each record must carry one less than the record before it, so a lost or repeated record
    // shows: after 3 must come 2. The first has no predecessor to compare with.
    if (rec > 1 && !check_eq(left, int64_t{prev} - 1, "E 2 230", me, ERRMES)) return;
    // Compared before the room is checked, so that a wrong total is reported as damage to the file
    // and not as a dimension too small.
    if (rec == 1 && t.announced >= 0 && tot != t.announced) {
      damaged_unit_file(unit, "an array of it holds " + std::to_string(tot) + " values where its header announces " +
                                  std::to_string(t.announced));
      ERRMES = "E-Array not as its header announces";
      PERETM(me, ERRMES);
      return;
    }
    if (rec == 1) {
      total = tot;
      // N is set before the room is checked, so the caller learns the size on the file even when
      // the call fails. With start 5 and 20 values the need is 24 elements.
      n = tot;
      const int64_t need = total + start - 1;
      if (named) {
        INCPAR(need, dim, parnam, ERRMES);
        if (is_error(ERRMES)) {
          PERET(me);
          return;
        }
      } else if (!check_le(need, dim, "E 3 240", me, ERRMES)) {
        return;
      }
    }
    if (!check_eq(tot, total, "E 4 250", me, ERRMES)) return;
    next += count;
    sum += count;
    prev = left;
    // A countdown of 1 marks the last record. A lower one ends the loop too, so that a bad value
    // cannot lead on into the next array; the sum below then shows whether the total was reached.
    if (left <= 1) break;
  }
  check_eq(sum, total, "E 4 260", me, ERRMES);
}

// KEYBUF must come in as long as EXPKEY; the caller sizes it. START must lie within DIM, so
// readers using these checks refuse an array of dimension 0.
bool reader_checks(std::string_view me, int32_t dim, int32_t start, std::string_view expkey,
                   const std::string& keybuf, std::string& ERRMES) {
  if (!check_le(1, start, "E 1 110", me, ERRMES)) return false;
  if (!check_le(start, dim, "E 1 120", me, ERRMES)) return false;
  return check_eq(static_cast<int64_t>(expkey.size()), static_cast<int64_t>(keybuf.size()), "E 1 130", me,
                  ERRMES);
}

// ---- 2-D ----------------------------------------------------------------

// Where a matrix lives: a column-major vector from start, or a section of
// an ld1 x ld2 matrix at (r0, c0). Element (i, j) of the matrix written or
// read (1-based) is at offset ((c0 + j - 2) * ld1 + r0 + i - 2), with
// ld1 = nrow, r0 = 1 and c0 = 1 for the vector form shifted by start - 1.
struct Layout2 {
  unsigned char* base = nullptr;  // element 1
  int64_t shift = 0;              // offset of element (1, 1) of the matrix
  int64_t ld = 0;                 // distance between columns
};

void write_2d(std::string_view me, int32_t unit, const unsigned char* base, int64_t shift, int64_t ld,
              int32_t nrow, int32_t ncol, int32_t mmrecl, std::string_view key, std::string& ERRMES) {
  // Each record holds back nine 4-byte values, out of which come the key and the seven integers of
  // the head; k is the most matrix elements it may carry.
  const int64_t k = int64_t{mmrecl} - 9;
  if (nrow == 0 || ncol == 0) {
    // For 0 rows and 3 columns the head holds 1 0 3 1 0 1 3: the last row is one before the first,
    // which read_2d accepts as an empty block. Leaving here also keeps nrow 0 out of the division
    // below.
    const std::vector<unsigned char> h = head(key, {1, nrow, ncol, 1, nrow, 1, ncol});
    if (int s = write_data_record(unit, h, nullptr, 0)) write_failure(me, unit, s, ERRMES);
    return;
  }
  std::vector<Piece> pieces;
  // Rows r1 to r2 of one column are a single stretch of memory, while columns lie ld elements
  // apart. Offsets count elements until the factor 4 turns them into bytes.
  auto column = [&](int64_t j, int64_t r1, int64_t r2) {
    return Piece{base + static_cast<size_t>(shift + (j - 1) * ld + r1 - 1) * 4, static_cast<size_t>(r2 - r1 + 1) * 4};
  };
  if (nrow <= k) {
    // Columns stay whole when at least one fits a record. With k 20, 6 rows and 7 columns, per is
    // 3, and three records take columns 1 to 3, 4 to 6, and 7.
    const int64_t per = k / nrow;
    int64_t nrec = (ncol + per - 1) / per;
    for (int64_t c1 = 1; c1 <= ncol; c1 += per) {
      const int64_t c2 = std::min<int64_t>(ncol, c1 + per - 1);
      pieces.clear();
      // Without gaps between columns the block goes out as one piece; in a section of a taller
      // matrix each column needs its own, or rows outside the section would be written.
      if (ld == nrow) {
        pieces.push_back({base + static_cast<size_t>(shift + (c1 - 1) * ld) * 4,
                          static_cast<size_t>((c2 - c1 + 1) * nrow) * 4});
      } else {
        for (int64_t j = c1; j <= c2; ++j) pieces.push_back(column(j, 1, nrow));
      }
      const std::vector<unsigned char> h = head(key, {nrec, nrow, ncol, 1, nrow, c1, c2});
      if (int s = write_data_record(unit, h, pieces.data(), pieces.size()))
        return write_failure(me, unit, s, ERRMES);
      --nrec;
    }
    check_eq(nrec, 0, "E 4 210", me, ERRMES);
    return;
  }
  // A column longer than k is split, and no record spans two columns. With k 10, 25 rows and 2
  // columns, each column takes three records (rows 1 to 10, 11 to 20, 21 to 25), so the countdown
  // starts at 6. The division rounds up per column, before multiplying by ncol.
  int64_t nrec = (nrow + k - 1) / k * ncol;
  for (int64_t j = 1; j <= ncol; ++j) {
    for (int64_t r1 = 1; r1 <= nrow; r1 += k) {
      const int64_t r2 = std::min<int64_t>(nrow, r1 + k - 1);
      const Piece p = column(j, r1, r2);
      const std::vector<unsigned char> h = head(key, {nrec, nrow, ncol, r1, r2, j, j});
      if (int s = write_data_record(unit, h, &p, 1)) return write_failure(me, unit, s, ERRMES);
      --nrec;
    }
  }
  check_eq(nrec, 0, "E 4 310", me, ERRMES);
}

void write_2d_vector(std::string_view me, int32_t unit, int32_t dim, const void* vec, int32_t start,
                     int32_t nrow, int32_t ncol, int32_t mmrecl, std::string_view key, std::string& ERRMES) {
  if (!check_le(1, start, "E 1 110", me, ERRMES)) return;
  if (!check_le(0, nrow, "E 1 120", me, ERRMES)) return;
  if (!check_le(0, ncol, "E 1 130", me, ERRMES)) return;
  // Comes after the sign checks, since two negative sizes would give a positive product, and in 64
  // bits, since 50000 by 50000 is already 2500000000.
  if (!check_le(int64_t{nrow} * ncol + start - 1, dim, "E 1 140", me, ERRMES)) return;
  if (!check_le(1, int64_t{mmrecl} - 9, "E 1 150", me, ERRMES)) return;
  // The vector holds the matrix without gaps, so nrow is also the distance between columns.
  write_2d(me, unit, static_cast<const unsigned char*>(vec), int64_t{start} - 1, nrow, nrow, ncol, mmrecl, key,
           ERRMES);
}

// Reads 2-D records into a vector (section = false: ld follows NROW) or a
// matrix section.
void read_2d(std::string_view me, int32_t unit, unsigned char* base, bool section, int64_t dim, int32_t start,
             int32_t ld1, int32_t ld2, int32_t r0, int32_t c0, int32_t& nrow_out, int32_t& ncol_out,
             std::string_view expkey, std::string& keybuf, std::string& ERRMES) {
  Reading reading(unit);
  const size_t klen = expkey.size();
  int64_t sum = 0;
  int32_t prev = 0, nrow = 0, ncol = 0;
  std::string key;
  for (int64_t rec = 1;; ++rec) {
    int32_t h[7] = {};
    int s = read_head(unit, klen, key, h, 7);
    if (s) {
      host::end_read_record(unit);
      return read_failure(me, unit, s, ERRMES);
    }
    store(keybuf, key);
    const int32_t left = h[0], nr = h[1], nc = h[2], rf = h[3], rt = h[4], cf = h[5], ct = h[6];
    // The record's description is checked before any value is stored. An
    // empty block (as in a matrix without rows or columns) has its last
    // row or column one before its first, never less, so a size on the
    // file is never negative.
    bool ok = check_key(key, expkey, "E 2 205", me, ERRMES) &&
              (rec == 1 || check_eq(left, int64_t{prev} - 1, "E 2 210", me, ERRMES)) &&
              check_le(1, rf, "E 2 220", me, ERRMES) && check_le(1, cf, "E 2 230", me, ERRMES) &&
              check_le(nr > 0 ? rf : int64_t{rf} - 1, rt, "E 2 240", me, ERRMES) &&
              check_le(nc > 0 ? cf : int64_t{cf} - 1, ct, "E 2 250", me, ERRMES) &&
              check_le(rt, nr, "E 2 260", me, ERRMES) &&
              check_le(ct, nc, "E 2 270", me, ERRMES);
    // The first record fixes the matrix size, and NROW and NCOL are set even if the room then
    // proves too small. A vector needs rows times columns plus START - 1 elements. A section is
    // checked in each direction, because room in total does not mean that its rows fit within LD1.
    if (ok && rec == 1) {
      nrow = nr;
      ncol = nc;
      nrow_out = nr;
      ncol_out = nc;
      if (!section) {
        ok = check_le(int64_t{nr} * nc + start - 1, dim, "E 3 310", me, ERRMES);
      } else {
        ok = check_le(int64_t{r0} + nr - 1, ld1, "E 3 310", me, ERRMES) &&
             check_le(int64_t{c0} + nc - 1, ld2, "E 3 320", me, ERRMES);
      }
    }
    // Later records must repeat the size of the first, because in vector form the column distance
    // is taken from it.
    ok = ok && check_eq(nr, nrow, "E 3 330", me, ERRMES) && check_eq(nc, ncol, "E 3 340", me, ERRMES);
    if (!ok) {
      // The status of this close is ignored, so that the failed check stays the error reported.
      host::end_read_record(unit);
      return;
    }
    if (rt >= rf && ct >= cf) {
      const int64_t ld = section ? ld1 : nrow;
      // Zero-based offset of element (1, 1) of the matrix read: with LD1 10, R0 3 and C0 2 it is
      // 12, the 13th element in memory.
      const int64_t shift = section ? int64_t{c0 - 1} * ld1 + r0 - 1 : int64_t{start} - 1;
      // Values in a record run down its columns in turn, so reading by column suits both forms
      // write_2d makes, whole columns and parts of one. A failed read ends the loop and is
      // reported after the close.
      for (int64_t j = cf; j <= ct && s == 0; ++j) {
        s = host::read_record_data(unit, base + static_cast<size_t>(shift + (j - 1) * ld + rf - 1) * 4,
                                   static_cast<size_t>(rt - rf + 1) * 4);
      }
      sum += (int64_t{rt} - rf + 1) * (int64_t{ct} - cf + 1);
    }
    const int e = host::end_read_record(unit);
    if (s == 0) s = e;
    if (s) return read_failure(me, unit, s, ERRMES);
    prev = left;
    if (left <= 1) break;
  }
  // A countdown can end properly although the blocks do not cover the matrix; comparing element
  // counts reveals a shortfall or excess.
  check_eq(sum, int64_t{nrow} * ncol, "E 4 360", me, ERRMES);
}

bool read_2d_vector_checks(std::string_view me, int32_t dim, int32_t start, std::string_view expkey,
                           const std::string& keybuf, std::string& ERRMES) {
  return check_le(1, start, "E 1 110", me, ERRMES) && check_le(start, dim, "E 1 120", me, ERRMES) &&
         check_eq(static_cast<int64_t>(expkey.size()), static_cast<int64_t>(keybuf.size()), "E 1 150", me, ERRMES);
}

// The corner must lie within the matrix even if the section on the file proves empty. Whether the
// section fits is left to read_2d, since its size is first known from the file.
bool read_2d_section_checks(std::string_view me, int32_t ld1, int32_t ld2, int32_t r0, int32_t c0,
                            std::string_view expkey, const std::string& keybuf, std::string& ERRMES) {
  return check_le(1, r0, "E 1 110", me, ERRMES) && check_le(1, c0, "E 1 120", me, ERRMES) &&
         check_le(r0, ld1, "E 1 130", me, ERRMES) && check_le(c0, ld2, "E 1 140", me, ERRMES) &&
         check_eq(static_cast<int64_t>(expkey.size()), static_cast<int64_t>(keybuf.size()), "E 1 150", me, ERRMES);
}

// Skips the records of narr arrays.
void skip(std::string_view me, int32_t unit, int32_t narr, bool keyed, std::string_view expkey,
          std::string* keybuf, std::string& ERRMES) {
  // keybuf is null in the unkeyed form, so it must be used only behind the keyed flag.
  if (keyed && !check_eq(static_cast<int64_t>(expkey.size()), static_cast<int64_t>(keybuf->size()), "E 1 105", me,
                         ERRMES))
    return;
  if (!check_le(1, narr, "E 1 110", me, ERRMES)) return;
  Reading reading(unit);
  const size_t klen = keyed ? expkey.size() : 0;
  std::string key;
  // Reads the key and the countdown and lets the close pass over the rest. Both 1-D and 2-D
  // records put the countdown right after the key, so either kind can be skipped without knowing
  // which it is.
  auto next = [&](int32_t& counter) {
    int s = read_head(unit, klen, key, &counter, 1);
    const int e = host::end_read_record(unit);
    if (s == 0) s = e;
    if (s) {
      read_failure(me, unit, s, ERRMES);
      return false;
    }
    if (keyed) store(*keybuf, key);
    return true;
  };
  for (int32_t a = 0; a < narr; ++a) {
    int32_t r = 0;
    if (!next(r)) return;
    if (keyed && !check_key(key, expkey, "E 2 115", me, ERRMES)) return;
    if (!check_le(1, r, "E 2 120", me, ERRMES)) return;
    if (r == 1) continue;
    int32_t prev = r;
    // The first and last records are handled outside this loop. With r 4 it reads 3 and 2, and the
    // code after it reads the 1; with r 2 it does not run.
    for (int32_t i = 0; i < r - 2; ++i) {
      int32_t c = 0;
      if (!next(c)) return;
      if (keyed && !check_key(key, expkey, "E 2 125", me, ERRMES)) return;
      if (!check_eq(c, int64_t{prev} - 1, "E 2 130", me, ERRMES)) return;
      prev = c;
    }
    int32_t c = 0;
    if (!next(c)) return;
    if (keyed && !check_key(key, expkey, "E 2 135", me, ERRMES)) return;
    if (!check_eq(c, int64_t{prev} - 1, "E 2 140", me, ERRMES)) return;
    if (!check_eq(c, 1, "E 2 150", me, ERRMES)) return;
  }
}

}  // namespace

// ---- 1-D writers ----------------------------------------------------------

void WR1C1B(int32_t UNIT, int32_t DIM, const std::string* ARR, int32_t START, int32_t N, int32_t MMRECL,
            std::string_view KEY, std::string& ERRMES) {
  const int64_t l = string_length(ARR, DIM);
  Values1 v;
  v.strings = ARR;
  v.width = static_cast<size_t>(l);
  // With MMRECL 104 and strings of 12 characters, (104 - 4) / 12 gives 8 strings a record. For
  // length 0 the capacity passed is 0, which avoids dividing by zero and is refused by write_1d.
  write_1d("WR1C1B", UNIT, DIM, v, START, N, l > 0 ? (int64_t{MMRECL} - 4) / l : 0, true, KEY, ERRMES);
}

void XMPWCB(int32_t UNIT, int32_t DIM, const std::string* ARR, int32_t START, int32_t N, int32_t LENW,
            int32_t MMRECL, std::string_view KEY, std::string& ERRMES) {
  const int64_t l = string_length(ARR, DIM);
  if (!check_le(1, LENW, "E 1 142", "XMPWCB", ERRMES)) return;
  if (DIM >= 1 && !check_le(LENW, l, "E 1 145", "XMPWCB", ERRMES)) return;
  Values1 v;
  v.strings = ARR;
  v.width = static_cast<size_t>(LENW);
  // The capacity comes from the full string length, not from LENW: with strings of 12, LENW 5 and
  // MMRECL 104 a record still takes 8 strings, now 40 characters.
  write_1d("XMPWCB", UNIT, DIM, v, START, N, l > 0 ? (int64_t{MMRECL} - 4) / l : 0, true, KEY, ERRMES);
}

void WR1I1B(int32_t UNIT, int32_t DIM, const int32_t* ARR, int32_t START, int32_t N, int32_t MMRECL,
            std::string_view KEY, std::string& ERRMES) {
  Values1 v;
  v.numbers = ARR;
  // Here MMRECL counts 4-byte values; four are set aside for the key and the three integers of the
  // head.
  write_1d("WR1I1B", UNIT, DIM, v, START, N, int64_t{MMRECL} - 4, true, KEY, ERRMES);
}

void WR1R1B(int32_t UNIT, int32_t DIM, const float* ARR, int32_t START, int32_t N, int32_t MMRECL,
            std::string_view KEY, std::string& ERRMES) {
  Values1 v;
  v.numbers = ARR;
  write_1d("WR1R1B", UNIT, DIM, v, START, N, int64_t{MMRECL} - 4, true, KEY, ERRMES);
}

void WR1I1(int32_t UNIT, int32_t DIM, const int32_t* ARR, int32_t START, int32_t N, int32_t MMRECL,
           std::string& ERRMES) {
  Values1 v;
  v.numbers = ARR;
  // With no key, three values are set aside, so a record takes one more than in WR1I1B: 97 against
  // 96 for MMRECL 100.
  write_1d("WR1I1", UNIT, DIM, v, START, N, int64_t{MMRECL} - 3, false, {}, ERRMES);
}

void WR1R1(int32_t UNIT, int32_t DIM, const float* ARR, int32_t START, int32_t N, int32_t MMRECL,
           std::string& ERRMES) {
  Values1 v;
  v.numbers = ARR;
  write_1d("WR1R1", UNIT, DIM, v, START, N, int64_t{MMRECL} - 3, false, {}, ERRMES);
}

// ---- 1-D readers ----------------------------------------------------------

void R1C1BD(int32_t UNIT, int32_t DIM, std::string_view PARNAM, std::string* ARR, int32_t START, int32_t& N,
            std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  if (!reader_checks("R1C1BD", DIM, START, EXPKEY, KEYBUF, ERRMES)) return;
  Target1 t;
  t.strings = ARR;
  // Strings on the file are taken to be as long as the first element of ARR, which exists because
  // START was found within DIM. For a narrower width on the file, XMRCBD takes the width as an
  // argument.
  t.width = static_cast<size_t>(string_length(ARR, DIM));
  read_1d("R1C1BD", UNIT, DIM, PARNAM, true, t, START, N, EXPKEY, KEYBUF, ERRMES);
}

void XMRCBD(int32_t UNIT, int32_t DIM, std::string_view PARNAM, std::string* ARR, int32_t START,
            int32_t LENTOREAD, int32_t& N, std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  // The -1 switches off the comparison with a header's total in read_1d.
  XMRCBD(UNIT, DIM, PARNAM, ARR, START, LENTOREAD, N, EXPKEY, KEYBUF, -1, ERRMES);
}

void XMRCBD(int32_t UNIT, int32_t DIM, std::string_view PARNAM, std::string* ARR, int32_t START,
            int32_t LENTOREAD, int32_t& N, std::string_view EXPKEY, std::string& KEYBUF, int64_t ANNOUNCED,
            std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  constexpr std::string_view kMe = "XMRCBD";
  // START is not held to DIM here, so an array of dimension 0 can receive a series of 0 values:
  // the need is 0 + 1 - 1 = 0. Any lack of room is left to INCPAR in read_1d.
  if (!check_le(1, START, "E 1 110", kMe, ERRMES)) return;
  if (!check_eq(static_cast<int64_t>(EXPKEY.size()), static_cast<int64_t>(KEYBUF.size()), "E 1 130", kMe, ERRMES))
    return;
  if (!check_le(1, LENTOREAD, "E 1 140", kMe, ERRMES)) return;
  const int64_t l = string_length(ARR, DIM);
  if (DIM >= 1 && LENTOREAD > l) {
    const char* const lines[] = {"\\n  **STOP because of attempt to read", "  more characters from unit %i",
                                 "   than there is room for in the receiving", "    character variables.",
                                 "    LENTOREAD = %i", "    LEN(ARR(1)) = %i"};
    // One number for each text line, 0 where the line shows none. The loop stops at the first
    // failed output, and that error is then returned instead of the one set below.
    const int32_t values[] = {0, UNIT, 0, 0, LENTOREAD, static_cast<int32_t>(l)};
    for (int i = 0; i < 6 && !is_error(ERRMES); ++i) WQTO1(lines[i], " ", values[i], ERRMES);
    if (is_error(ERRMES)) {
      PERET(kMe);
      return;
    }
    ERRMES = "E-ATTEMPT TO READ TOO MANY CHARACTERS";
    PERETM(kMe, ERRMES);
    return;
  }
  Target1 t;
  t.strings = ARR;
  t.width = static_cast<size_t>(LENTOREAD);
  t.announced = ANNOUNCED;
  read_1d(kMe, UNIT, DIM, PARNAM, true, t, START, N, EXPKEY, KEYBUF, ERRMES);
}

void R1I1BD(int32_t UNIT, int32_t DIM, std::string_view PARNAM, int32_t* ARR, int32_t START, int32_t& N,
            std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  if (!reader_checks("R1I1BD", DIM, START, EXPKEY, KEYBUF, ERRMES)) return;
  Target1 t;
  // Integers and reals share one path as plain 4-byte values. Nothing in the record tells them
  // apart, so the caller must choose the reader that matches the writer.
  t.numbers = reinterpret_cast<unsigned char*>(ARR);
  read_1d("R1I1BD", UNIT, DIM, PARNAM, true, t, START, N, EXPKEY, KEYBUF, ERRMES);
}

void R1R1BD(int32_t UNIT, int32_t DIM, std::string_view PARNAM, float* ARR, int32_t START, int32_t& N,
            std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  if (!reader_checks("R1R1BD", DIM, START, EXPKEY, KEYBUF, ERRMES)) return;
  Target1 t;
  t.numbers = reinterpret_cast<unsigned char*>(ARR);
  read_1d("R1R1BD", UNIT, DIM, PARNAM, true, t, START, N, EXPKEY, KEYBUF, ERRMES);
}

void RD1I1B(int32_t UNIT, int32_t DIM, int32_t* ARR, int32_t START, int32_t& N, std::string_view EXPKEY,
            std::string& KEYBUF, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  if (!reader_checks("RD1I1B", DIM, START, EXPKEY, KEYBUF, ERRMES)) return;
  Target1 t;
  t.numbers = reinterpret_cast<unsigned char*>(ARR);
  // Uses the plain size check, so too small a DIM gives E 3 240 and no parameter name is needed.
  read_1d("RD1I1B", UNIT, DIM, {}, false, t, START, N, EXPKEY, KEYBUF, ERRMES);
}

// ---- skipping -------------------------------------------------------------

void SKAR(int32_t UNIT, int32_t NARR, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  // The countdown is taken from the first four bytes of each record, so this suits unkeyed
  // records; on keyed ones it would read the key as a count.
  skip("SKAR", UNIT, NARR, false, {}, nullptr, ERRMES);
}

void SKARB(int32_t UNIT, int32_t NARR, std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  skip("SKARB", UNIT, NARR, true, EXPKEY, &KEYBUF, ERRMES);
}

// ---- 2-D ----------------------------------------------------------------

void XW1I2B(int32_t UNIT, int32_t DIM, const int32_t* VEC, int32_t START, int32_t NROW, int32_t NCOL,
            int32_t MMRECL, std::string_view KEY, std::string& ERRMES) {
  write_2d_vector("XW1I2B", UNIT, DIM, VEC, START, NROW, NCOL, MMRECL, KEY, ERRMES);
}

void XW1R2B(int32_t UNIT, int32_t DIM, const float* VEC, int32_t START, int32_t NROW, int32_t NCOL,
            int32_t MMRECL, std::string_view KEY, std::string& ERRMES) {
  write_2d_vector("XW1R2B", UNIT, DIM, VEC, START, NROW, NCOL, MMRECL, KEY, ERRMES);
}

void XW2I2B(int32_t UNIT, int32_t LD1, int32_t LD2, const int32_t* MAT, int32_t R0, int32_t C0, int32_t NROW,
            int32_t NCOL, int32_t MMRECL, std::string_view KEY, std::string& ERRMES) {
  constexpr std::string_view kMe = "XW2I2B";
  // Both directions are checked separately, since a section with too many rows would run on into
  // the next column even where the matrix has elements enough.
  if (!(check_le(1, R0, "E 1 110", kMe, ERRMES) && check_le(1, C0, "E 1 120", kMe, ERRMES) &&
        check_le(R0, LD1, "E 1 130", kMe, ERRMES) && check_le(C0, LD2, "E 1 140", kMe, ERRMES) &&
        check_le(0, NROW, "E 1 150", kMe, ERRMES) && check_le(0, NCOL, "E 1 160", kMe, ERRMES) &&
        check_le(int64_t{R0} + NROW - 1, LD1, "E 1 170", kMe, ERRMES) &&
        check_le(int64_t{C0} + NCOL - 1, LD2, "E 1 180", kMe, ERRMES) &&
        check_le(1, int64_t{MMRECL} - 9, "E 1 190", kMe, ERRMES)))
    return;
  // LD1 stays the column distance whatever NROW is; when the two are equal, write_2d can send
  // neighbouring columns as one piece.
  write_2d(kMe, UNIT, reinterpret_cast<const unsigned char*>(MAT), int64_t{C0 - 1} * LD1 + R0 - 1, LD1, NROW, NCOL,
           MMRECL, KEY, ERRMES);
}

void XR2I1B(int32_t UNIT, int32_t DIM, int32_t* VEC, int32_t START, int32_t& NROW, int32_t& NCOL,
            std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  if (!read_2d_vector_checks("XR2I1B", DIM, START, EXPKEY, KEYBUF, ERRMES)) return;
  // The zeros and ones fill the places of the section arguments, which read_2d does not use in
  // vector form.
  read_2d("XR2I1B", UNIT, reinterpret_cast<unsigned char*>(VEC), false, DIM, START, 0, 0, 1, 1, NROW, NCOL, EXPKEY,
          KEYBUF, ERRMES);
}

void XR2R1B(int32_t UNIT, int32_t DIM, float* VEC, int32_t START, int32_t& NROW, int32_t& NCOL,
            std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  if (!read_2d_vector_checks("XR2R1B", DIM, START, EXPKEY, KEYBUF, ERRMES)) return;
  read_2d("XR2R1B", UNIT, reinterpret_cast<unsigned char*>(VEC), false, DIM, START, 0, 0, 1, 1, NROW, NCOL, EXPKEY,
          KEYBUF, ERRMES);
}

void XR2I2B(int32_t UNIT, int32_t LD1, int32_t LD2, int32_t* MAT, int32_t R0, int32_t C0, int32_t& NROW,
            int32_t& NCOL, std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  if (!read_2d_section_checks("XR2I2B", LD1, LD2, R0, C0, EXPKEY, KEYBUF, ERRMES)) return;
  // The 0 and 1 fill the places of DIM and START, unused for a section; the room is judged by LD1
  // and LD2.
  read_2d("XR2I2B", UNIT, reinterpret_cast<unsigned char*>(MAT), true, 0, 1, LD1, LD2, R0, C0, NROW, NCOL, EXPKEY,
          KEYBUF, ERRMES);
}

void XR2R2B(int32_t UNIT, int32_t LD1, int32_t LD2, float* MAT, int32_t R0, int32_t C0, int32_t& NROW,
            int32_t& NCOL, std::string_view EXPKEY, std::string& KEYBUF, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  if (!read_2d_section_checks("XR2R2B", LD1, LD2, R0, C0, EXPKEY, KEYBUF, ERRMES)) return;
  read_2d("XR2R2B", UNIT, reinterpret_cast<unsigned char*>(MAT), true, 0, 1, LD1, LD2, R0, C0, NROW, NCOL, EXPKEY,
          KEYBUF, ERRMES);
}

}  // namespace novek
