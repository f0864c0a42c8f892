/*
 * Reads real arrays of types "2R", "RL" and "RE" from a Header Array file, starting at their
 * header. FGR7CE is for callers who know the sizes: it checks them against the second record and
 * fills a section of their array, directly or through a work array. GRVDET and GRVDEB are for
 * callers who don't: the first returns the sizes and the second reads the values into a flat
 * buffer, with GRVADE running both. The unit is read forward, second record, set information, then
 * data, so GRVDEB must continue where GRVDET stopped. Failures come back in ERRMES, which is
 * tested after nearly every call.
 */
#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/hasupport.h"
#include "files/headerarray/realarrays.h"
#include "files/headerarray/realcut.h"

namespace novek {

using namespace ha;

namespace {

// The message for an array that is not real.
bool not_real(const char* N, const std::string& dtype, const std::string& header, const char* other,
              std::string& ERRMES) {
  const char* what = dtype == "2I"   ? R"(\n Expected real data, found integer data)"
                     : dtype == "1C" ? R"(\n Expected real data, found character data)"
                                     : other;
  // On false the callers return at once with ERRMES as it stands; on true they go on to raise
  // their own error.
  return wrong_type(N, what, header, ERRMES);
}

// Leaves the lists (set names, letters, sizes) as they were, so after this acdim 0 is what tells
// that their entries don't count.
void no_set_information(SetInfo& info) {
  info.trailing_check = false;
  info.element_names = false;
  info.acdim = 0;
  info.coefficient_name = std::string(12, ' ');
}

}  // namespace

void FGR7CE(int32_t unit, const std::string& header, std::span<float> array, const Ext7& d, const Ext7& s,
            const Ext7& e, bool echo, std::string& longname, bool want, SetInfo& info, ElementStore& store,
            WorkArray work, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "FGR7CE";
  if (!find_header(N, unit, header, ERRMES)) return;
  std::string dtype, stmeth;
  int32_t ndim = 0;
  std::vector<int32_t> dims;
  RDR2HA(unit, dtype, stmeth, 7, ndim, dims, longname, ERRMES);
  if (err(ERRMES)) return PERET(N);
  Ext7 found;
  for (size_t i = 0; i < 7; ++i) found[i] = dims[i];
  bool r2 = dtype == "2R";
  // A matrix is widened to seven extents, so 5 by 3 becomes 5,3,1,1,1,1,1 and the checks below
  // serve all three types.
  if (r2) {
    if (ndim != 2) return raise_internal(N, "E-Expected NSUM=2", ERRMES);
    for (size_t i = 2; i < 7; ++i) found[i] = 1;
    ndim = 7;
  }
  if ((dtype != "RL" && !r2 && dtype != "RE") || stmeth != "FULL") {
    if (!not_real(N, dtype, header, R"(\n Unexpected data type and storage method)", ERRMES)) return;
    return raise(N, "E-Unexpected data type and storage method", ERRMES);
  }
  if (ndim != 7)
    return raise_damaged(N, unit, "the real array at header '" + header + "' of it has " + std::to_string(ndim) +
                                      " dimensions, not 7", "E-Not implemented", ERRMES);
  for (size_t i = 0; i < 7; ++i) {
    if (found[i] < 0)
      damaged_unit_file(unit, "the array at header '" + header + "' of it has the size " + std::to_string(found[i]));
    TSTLEI(0, found[i], "E 3 360", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
  }
  // match accepts sizes that agree once extents of 1 are dropped, while exact wants them equal
  // place by place. Expected 3,1,4,1,1,1,1 against found 3,4,1,1,1,1,1 is a match but not exact:
  // both hold the same 12 values in the same order.
  int32_t match = 0, exact = 0;
  WQCHMD(e, 7, found, match, exact, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (!match) {
    WQTO1(" Amount of data at header '%s' is not as expected.", header, 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    return raise(N, "E-Unexpected amount of data", ERRMES);
  }
  // XR2R2B is given only the first two extents and starts, so a matrix bound for a later plane,
  // say s[2] = 2, has to go through the work array even when the sizes are exact.
  bool direct = exact != 0;
  if (r2)
    for (size_t i = 2; i < 7; ++i) direct = direct && s[i] == 1;
  bool room = section_inside(array.size(), d, s, e);
  if (!room) {
    WQTO1(R"(\n  ** Unable to read array with header '%s'.)", header, 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(" because insufficient memory has been allocated %s", "to read this array.", 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    return raise(N, "E-INSUFFICIENT MEMORY TO READ DATA", ERRMES);
  }
  // Done for each type, so that an "RL" or "2R" array doesn't hand back the set information of an
  // array read earlier.
  no_set_information(info);
  if (dtype == "RE") {
    // Called even when want is false, because these records stand between the second record and
    // the data and must be passed.
    RDHASE(unit, found, want, info, store, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
  int64_t total = 1;
  for (size_t i = 0; i < 7; ++i) total *= e[i];
  if (!direct) {
    // The last position used is total + start - 1: 12 values from start 5 need dwork of at least
    // 16. A negative dwork becomes a huge unsigned number in the second test and is refused too.
    if (work.start < 1 || total + work.start - 1 > work.dwork ||
        static_cast<uint64_t>(work.dwork) > work.work.size()) {
      WQTO(R"(\n Must increase dimension of WORK array.)", ERRMES);
      if (err(ERRMES)) return PERET(N);
      return raise(N, "E-DWORK too small", ERRMES);
    }
  }
  Ext7 got{};
  if (!r2) {
    if (direct)
      RD7RM(unit, "seq", "    ", 1, d, array, s, got, ERRMES);
    else
      RD7RB1(unit, "    ", work.dwork, work.work, work.start, got, ERRMES);
    if (err(ERRMES)) return PERET(N);
    // Compared with found, not e, since the records carry the file's own placing of the extents of
    // 1. On the direct path the section has already been written when this fails; otherwise array
    // is still untouched.
    if (got != found)
      return raise_damaged(N, unit, "the records of the array at header '" + header +
                                        "' of it do not hold the sizes its second record gives", "E-Size mismatch", ERRMES);
  } else {
    int32_t nrow = 0, ncol = 0;
    std::string keybuf = "    ";
    // XR2R2B gets a bare pointer without a length, so the declared matrix is held against the span
    // here, with the product formed in 64 bits.
    if (direct && static_cast<uint64_t>(static_cast<int64_t>(d[0]) * d[1]) > array.size())
      return raise_internal(N, "E-Declared matrix larger than the array", ERRMES);
    if (direct)
      XR2R2B(unit, d[0], d[1], array.data(), s[0], s[1], nrow, ncol, "    ", keybuf, ERRMES);
    else
      XR2R1B(unit, work.dwork, work.work.data(), work.start, nrow, ncol, "    ", keybuf, ERRMES);
    if (err(ERRMES)) return PERET(N);
    if (nrow != found[0] || ncol != found[1])
      return raise_damaged(N, unit, "the records of the array at header '" + header +
                                        "' of it do not hold the sizes its second record gives", "E-Size mismatch", ERRMES);
  }
  if (!direct && total > 0) {
    // The values in file order fill the section in the order of the
    // expected sizes, first index fastest.
    std::span<float> from = work.work.subspan(static_cast<size_t>(work.start - 1), static_cast<size_t>(total));
    // The view counts bytes, four per value. It holds exactly the number of values in the box
    // 1..e, so scatter_box can't run short and its result isn't tested.
    RecView v(reinterpret_cast<const unsigned char*>(from.data()), from.size() * 4);
    Ext7 lo, hi;
    lo.fill(1);
    hi = e;
    scatter_box(v, array, d, s, lo, hi);
  }
  if (echo) {
    RPRWHS("r", "r", 7, found.data(), 1, header, 78, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
}

void FGTR7C(int32_t unit, const std::string& header, std::span<float> array, const Ext7& d, const Ext7& s,
            const Ext7& e, bool echo, std::string& longname, WorkArray work, std::string& ERRMES) {
  ReadingUnit reading(unit);
  SetInfo info;
  // One-entry lists and a one-name store are enough because want is false and the set information
  // is passed over.
  info.resize_lists(1);
  ElementStore store;
  store.stel.assign(1, std::string(12, ' '));
  store.mmel = 1;
  FGR7CE(unit, header, array, d, s, e, echo, longname, false, info, store, work, ERRMES);
  if (err(ERRMES)) PERET("FGTR7C");
}

// Stops after the set-information record. For "RE" the element-name arrays and the values are
// still unread, so the unit must not be moved before GRVDEB is called with the same sizes and
// head.
void GRVDET(int32_t unit, const std::string& header, Ext7& sizes, int32_t /*nsizes*/, std::string& longname,
            bool want, SetInfo& info, ArrayHead& head, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "GRVDET";
  if (!find_header(N, unit, header, ERRMES)) return;
  int32_t ndim = 0;
  std::vector<int32_t> dims;
  RDR2HA(unit, head.dtype, head.stmeth, 7, ndim, dims, longname, ERRMES);
  if (err(ERRMES)) return PERET(N);
  const std::string& t = head.dtype;
  if (t != "2R" && t != "RL" && t != "RE") {
    if (!not_real(N, t, header, R"(\n Unexpected data type)", ERRMES)) return;
    return raise(N, "E--UNEXPECTED DATA TYPE", ERRMES);
  }
  if (head.stmeth != "FULL") return raise(N, "E-UNEXPECTED STORAGE METHOD", ERRMES);
  if (t == "2R") {
    sizes.fill(1);
    sizes[0] = dims[0];
    sizes[1] = dims[1];
    TSTLEI(0, sizes[0], "E 3 340", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
    TSTLEI(0, sizes[1], "E 3 350", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
  } else {
    // Sizes the second record does not give are 1, never left undefined.
    sizes.fill(1);
    for (int32_t i = 0; i < ndim && i < 7; ++i) sizes[static_cast<size_t>(i)] = dims[static_cast<size_t>(i)];
    for (size_t i = 0; i < 7; ++i) {
      TSTLEI(0, sizes[i], "E 3 360", ERRMES);
      if (err(ERRMES)) return PERETM(N, ERRMES);
    }
  }
  no_set_information(info);
  if (t == "RE") {
    RDHSET(unit, sizes, want, info, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
}

void GRVDEB(int32_t unit, const std::string& header, std::span<float> buffer, int32_t dim,
            const std::string& dim_name, int32_t start, const Ext7& sizes, int32_t nsizes, bool want,
            SetInfo& info, ElementStore& store, bool echo, const ArrayHead& head, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "GRVDEB";
  int32_t k = nsizes < 7 ? (nsizes > 0 ? nsizes : 0) : 7;
  int64_t total = 0;
  if (!extent_product(sizes.data(), k, total)) return raise(N, "E-Array size too large", ERRMES);
  // Last buffer position needed: 12 values from start 5 give 16.
  int64_t need64 = total + start - 1;
  int32_t need = need64 > INT32_MAX ? INT32_MAX : static_cast<int32_t>(need64);
  int32_t have = dim;
  // A need beyond 2147483647 is cut to that value. If dim were also 2147483647 the two would look
  // equal and the shortage would vanish, so have is lowered by one.
  if (need64 > INT32_MAX && have == INT32_MAX) have = INT32_MAX - 1;
  INCPAR(need, have, dim_name, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // Comes before the reads because XR2R1B sees only a pointer and dim; a negative dim fails here
  // as well, through the unsigned cast.
  if (static_cast<uint64_t>(dim) > buffer.size() || start < 1)
    return raise_internal(N, "E-Buffer smaller than DIM", ERRMES);
  if (head.dtype == "RE") {
    RDHSEB(unit, sizes, want, info, store, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
  if (head.stmeth != "FULL") return raise_internal(N, "E-Unexpected STMETH", ERRMES);
  if (head.dtype == "2R") {
    int32_t nrow = 0, ncol = 0;
    std::string keybuf = "    ";
    XR2R1B(unit, dim, buffer.data(), start, nrow, ncol, "    ", keybuf, ERRMES);
    if (err(ERRMES)) return PERET(N);
    TSTEQI(nrow, sizes[0], "E 3 510", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
    TSTEQI(ncol, sizes[1], "E 3 520", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
  } else if (head.dtype == "RL" || head.dtype == "RE") {
    Ext7 got{};
    RD7RB1(unit, "    ", dim, buffer, start, got, ERRMES);
    if (err(ERRMES)) return PERET(N);
    // Only the first k sizes are compared, the same ones that went into the space needed.
    for (int32_t i = 0; i < k; ++i) {
      TSTEQI(got[static_cast<size_t>(i)], sizes[static_cast<size_t>(i)], "E 3 510", ERRMES);
      if (err(ERRMES)) return PERETM(N, ERRMES);
    }
  } else {
    return raise_internal(N, "E-Unexpected DTYPE", ERRMES);
  }
  if (echo && !bookkeeping_header(header)) {
    RPRWHS("r", "r", head.dtype == "2R" ? 2 : k, sizes.data(), 1, header, 78, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
}

// Space is checked only in the second step, so when the buffer is too small sizes and longname
// have already been returned.
void GRVADE(int32_t unit, const std::string& header, std::span<float> buffer, int32_t dim,
            const std::string& dim_name, int32_t start, Ext7& sizes, int32_t nsizes, std::string& longname,
            bool want, SetInfo& info, ElementStore& store, bool echo, std::string& ERRMES) {
  ReadingUnit reading(unit);
  ArrayHead head;
  GRVDET(unit, header, sizes, nsizes, longname, want, info, head, ERRMES);
  if (err(ERRMES)) return PERET("GRVADE");
  GRVDEB(unit, header, buffer, dim, dim_name, start, sizes, nsizes, want, info, store, echo, head, ERRMES);
  if (err(ERRMES)) return PERET("GRVADE");
}

void GTRVAD(int32_t unit, const std::string& header, std::span<float> buffer, int32_t dim,
            const std::string& dim_name, int32_t start, Ext7& sizes, int32_t nsizes, std::string& longname,
            bool echo, std::string& ERRMES) {
  ReadingUnit reading(unit);
  SetInfo info;
  ElementStore store;
  store.stel.assign(1, std::string(12, ' '));
  store.mmel = 1;
  store.mmel_name.assign(1, '?');
  GRVADE(unit, header, buffer, dim, dim_name, start, sizes, nsizes, longname, false, info, store, echo, ERRMES);
  if (err(ERRMES)) PERET("GTRVAD");
}

}  // namespace novek
