/*
 * Allocates the model's coefficient, update and variable arrays and copies their values to and
 * from flat stores. The shape tables decide for each number whether it is a scalar, an array or
 * without storage, and the set sizes in SSZ give the array extents. Arrays must be allocated
 * before their sizes are asked for or their values copied. Variables travel through SIMRES, which
 * ALLSMR allocates and SSVFTS walks in variable order. Failures are passed up in ERRMES, which the
 * routines test after nested calls.
 */
#include "storage/model.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include "modules/arraycopy.h"
#include "modules/report.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

Novek NOVEK;

namespace {

// The five-digit name of a model object, as "C00004" or "V00126".
std::string object_name(char letter, int32_t n) {
  std::string s(1, letter);
  std::string d = std::to_string(n);
  // Pads only when there are fewer than five digits; a longer number is kept whole.
  s += std::string(d.size() < 5 ? 5 - d.size() : 0, '0') + d;
  return s;
}

// An array of the model met unallocated where its size or values are needed,
// or met where it has no storage: an internal error of the run.
void absent_array(std::string_view reason, char letter, int32_t n, std::string_view routine,
                  std::string& ERRMES) {
  // The notice gets its own status string, so ERRMES is left for internal_error to set.
  std::string scratch = blanks(70);
  WQTO1("\\n Array '%t' has no storage or is not allocated.", object_name(letter, n), 0, scratch);
  internal_error(routine, reason, ERRMES);
}

// Allocates a model array with the extents of its shape from the set sizes.
template <class T>
int32_t allocate_model(ModelArray<T>& a, const Shape& s, const int32_t* SSZ) {
  // An array that is already on keeps its extents and values; the caller gets a status instead of
  // a reallocation.
  if (a.on) return kAllocAlreadyAllocated;
  int64_t ext[4] = {1, 1, 1, 1};
  // Negative extents become 0 and dimensions beyond the rank stay 1: a rank 2 shape with sizes 3
  // and -1 gets 3, 0, 1, 1. Such an empty array still ends up marked as allocated.
  for (int d = 0; d < s.rank; ++d) ext[d] = std::max<int64_t>(0, shape_extent(s, d, SSZ));
  int64_t n = extent_product({ext[0], ext[1], ext[2], ext[3]});
  int32_t st = alloc_request(bytes_of(n, static_cast<int64_t>(sizeof(T))));
  // A negative element count overrides the answer of alloc_request and must be caught before the
  // cast to size_t below.
  if (n < 0) st = kAllocNoMemory;
  if (st != 0) return st;
  try {
    // Fills the array with zeros. Rank, extents and the on flag are set only after this succeeds,
    // so a failed request leaves the array marked as unallocated.
    a.v.assign(static_cast<size_t>(n), T());
  } catch (const std::bad_alloc&) {
    return kAllocNoMemory;
  } catch (const std::length_error&) {
    return kAllocNoMemory;
  }
  a.rank = s.rank;
  std::copy(ext, ext + 4, a.ext);
  a.on = true;
  return 0;
}

// The seven extents of an allocated model array, for the copies.
template <class T>
Ext7 extents7(const ModelArray<T>& a) {
  // A 4 by 5 array gives 4, 5, 1, 1, 1, 1, 1: the unused dimensions were set to 1 at allocation,
  // so the product remains the element count.
  return {static_cast<int32_t>(a.ext[0]), static_cast<int32_t>(a.ext[1]),
          static_cast<int32_t>(a.ext[2]), static_cast<int32_t>(a.ext[3]), 1, 1, 1};
}

// Allocates every array of a family (update or variable arrays) in increasing
// number; stops at the first failure.
void allocate_family(std::string_view routine, std::array<RealArray, kNumCoefficients + 1>* U,
                     std::array<RealArray, kNumVariables + 1>* V, int32_t MMNST,
                     const int32_t* SSZ, std::string& ERRMES) {
  // The caller passes one family and null for the other; U decides which shapes and arrays are
  // used. Numbering starts at 1, hence the extra slot in both array types. Arrays allocated before
  // a failure stay allocated.
  const int32_t last = U ? kNumCoefficients : kNumVariables;
  for (int32_t n = 1; n <= last; ++n) {
    const Shape& s = U ? update_shape(n) : variable_shape(n);
    if (s.form != Form::array) continue;
    if (!shape_fits(s, MMNST)) {
      internal_error(routine, "E-Set table too short", ERRMES);
      return;
    }
    RealArray& a = U ? (*U)[n] : (*V)[n];
    int32_t st = allocate_model(a, s, SSZ);
    if (st != 0) {
      report_alloc_failure(st, routine, ERRMES);
      return;
    }
  }
}

// Checks that `count` entries from position `pos` lie within a vector of
// `len` entries; an internal error of the routine when they do not.
bool within(int64_t pos, int64_t count, int64_t len, std::string_view routine,
            std::string& ERRMES) {
  // An empty block is accepted at whatever position, so callers must not form an address from POS
  // when the count is 0.
  if (count == 0) return true;
  // Comparing by subtraction avoids an overflow of pos + count. With 4 entries in a vector of 10,
  // position 7 passes (6 <= 6) and position 8 does not.
  if (pos >= 1 && count <= len && pos - 1 <= len - count) return true;
  internal_error(routine, "E-Values reach beyond their vector", ERRMES);
  return false;
}

// Guards the narrowing of a 64-bit count to the 32-bit length handed to WQEQR1.
bool fits_int32(int64_t n, std::string_view routine, std::string& ERRMES) {
  if (n <= std::numeric_limits<int32_t>::max()) return true;
  internal_error(routine, "E-Array too large to copy", ERRMES);
  return false;
}

}  // namespace

// ---------------------------------------------------------------- coefficients

void SSAL1C(int32_t N, int32_t MMNST, const int32_t* SSZ, std::string& ERRMES) {
  const Shape& s = coefficient_shape(N);
  if (s.form != Form::array) return;
  if (!shape_fits(s, MMNST)) {
    internal_error("SSAL1C", "E-Set table too short", ERRMES);
    return;
  }
  // Integer and real coefficients live in separate tables, CI and C, under the same number N.
  int32_t st = s.elem == Elem::integer ? allocate_model(NOVEK.CI[N], s, SSZ)
                                       : allocate_model(NOVEK.C[N], s, SSZ);
  if (st != 0) report_alloc_failure(st, "SSAL1C", ERRMES);
}

int64_t SSCSZ(int32_t N, std::string& ERRMES) {
  const Shape& s = coefficient_shape(N);
  if (s.form == Form::scalar) return 1;
  // The form is tested first, so the array tables are consulted only for a number that has an
  // array shape.
  bool on = s.form == Form::array &&
            (s.elem == Elem::integer ? NOVEK.CI[N].allocated() : NOVEK.C[N].allocated());
  if (!on) {
    absent_array(s.form == Form::none ? "E-Coefficient without storage"
                                      : "E-Unallocated coefficient array",
                 'C', N, "SSCSZ", ERRMES);
    // Callers should test ERRMES rather than the size, as SSVFTS does after the matching SSVSZ
    // call.
    return 0;
  }
  return s.elem == Elem::integer ? NOVEK.CI[N].count() : NOVEK.C[N].count();
}

namespace {

// The copy of one coefficient between its storage and a store, in either
// direction (to_store true: SSCTRI).
void coefficient_copy(std::string_view routine, bool to_store, int32_t N, int64_t DRCMEM,
                      float* RCMEM, int64_t DICMEM, int32_t* ICMEM, std::string& ERRMES) {
  const Shape& s = coefficient_shape(N);
  // A coefficient without storage is passed over silently here, whereas SSCSZ reports it as an
  // error.
  if (s.form == Form::none) return;
  const bool integer = s.elem == Elem::integer;
  // With all extents 1, a scalar goes through the same seven-dimensional copy as an array. Just
  // one of the two value pointers gets set, chosen by the element type.
  Ext7 ext = {1, 1, 1, 1, 1, 1, 1};
  int32_t* ivalue = nullptr;
  float* rvalue = nullptr;
  int64_t count = 1;
  if (s.form == Form::scalar) {
    if (integer) {
      ivalue = &NOVEK.CIS[N];
    } else {
      rvalue = &NOVEK.CS[N];
    }
  } else {
    bool on = integer ? NOVEK.CI[N].allocated() : NOVEK.C[N].allocated();
    if (!on) {
      absent_array("E-Unallocated coefficient array", 'C', N, routine, ERRMES);
      return;
    }
    if (integer) {
      ext = extents7(NOVEK.CI[N]);
      ivalue = NOVEK.CI[N].data();
      count = NOVEK.CI[N].count();
    } else {
      ext = extents7(NOVEK.C[N]);
      rvalue = NOVEK.C[N].data();
      count = NOVEK.C[N].count();
    }
  }
  // The block begins at position 1 of the store, and the capacity checked is that of the store
  // matching the element type. This must precede the copy, which is given extents but no store
  // size.
  if (!within(1, count, integer ? DICMEM : DRCMEM, routine, ERRMES)) return;
  if (integer) {
    if (to_store) {
      WQEQI7(ext, ivalue, ICMEM, ERRMES);
    } else {
      WQEQI7(ext, ICMEM, ivalue, ERRMES);
    }
  } else {
    if (to_store) {
      WQEQR7(ext, rvalue, RCMEM, ERRMES);
    } else {
      WQEQR7(ext, RCMEM, rvalue, ERRMES);
    }
  }
  if (is_error(ERRMES)) PERET(routine);
}

}  // namespace

void SSCTRI(int32_t MMNST, const int32_t* SSZ, int32_t N, int64_t DRCMEM, float* RCMEM,
            int64_t DICMEM, int32_t* ICMEM, std::string& ERRMES) {
  (void)MMNST;
  (void)SSZ;
  coefficient_copy("SSCTRI", true, N, DRCMEM, RCMEM, DICMEM, ICMEM, ERRMES);
}

void SSRITC(int32_t MMNST, const int32_t* SSZ, int32_t N, int64_t DRCMEM, const float* RCMEM,
            int64_t DICMEM, const int32_t* ICMEM, std::string& ERRMES) {
  (void)MMNST;
  (void)SSZ;
  // The store is only read in this direction.
  coefficient_copy("SSRITC", false, N, DRCMEM, const_cast<float*>(RCMEM), DICMEM,
                   const_cast<int32_t*>(ICMEM), ERRMES);
}

// ---------------------------------------------------------------- updates

void SSALUC(int32_t MMNST, const int32_t* SSZ, std::string& ERRMES) {
  allocate_family("SSALUC", &NOVEK.U, nullptr, MMNST, SSZ, ERRMES);
}

void SSCTU(int32_t MMNST, const int32_t* SSZ, int32_t N, int64_t DUCMEM, float* UCMEM,
           std::string& ERRMES) {
  (void)MMNST;
  (void)SSZ;
  // Takes the same path as coefficient_copy, but for real values and outward only: the source is
  // the scalar slot unless the shape is an array.
  const Shape& s = update_shape(N);
  if (s.form == Form::none) return;
  Ext7 ext = {1, 1, 1, 1, 1, 1, 1};
  const float* source = &NOVEK.US[N];
  int64_t count = 1;
  if (s.form == Form::array) {
    const RealArray& a = NOVEK.U[N];
    if (!a.allocated()) {
      absent_array("E-Unallocated update array", 'U', N, "SSCTU", ERRMES);
      return;
    }
    ext = extents7(a);
    source = a.data();
    count = a.count();
  }
  if (!within(1, count, DUCMEM, "SSCTU", ERRMES)) return;
  WQEQR7(ext, source, UCMEM, ERRMES);
  if (is_error(ERRMES)) PERET("SSCTU");
}

// ---------------------------------------------------------------- variables

void SSALVC(int32_t MMNST, const int32_t* SSZ, std::string& ERRMES) {
  allocate_family("SSALVC", nullptr, &NOVEK.V, MMNST, SSZ, ERRMES);
}

int64_t SSVSZ(int32_t N, std::string& ERRMES) {
  const Shape& s = variable_shape(N);
  if (s.form == Form::scalar) return 1;
  // Unlike variable_copy, which skips such a number, asking for its size is an error.
  if (s.form == Form::none) {
    absent_array("E-Variable without storage", 'V', N, "SSVSZ", ERRMES);
    return 0;
  }
  if (!NOVEK.V[N].allocated()) {
    absent_array("E-Unallocated variable array", 'V', N, "SSVSZ", ERRMES);
    return 0;
  }
  return NOVEK.V[N].count();
}

namespace {

// The copy of one variable between its storage and SIMRES from POS
// (to_vector true: SSVTS1). Only the numbers of the routine's own cases are
// copied.
void variable_copy(std::string_view routine, bool to_vector, int32_t N, int64_t POS,
                   std::string& ERRMES) {
  const Shape& s = variable_shape(N);
  // Backsolved variables are copied only to SIMRES and the others only from it. A number of the
  // wrong kind changes no values, but an error already present in ERRMES is still passed on.
  if (s.form == Form::none || is_backsolved_variable(N) != to_vector) {
    if (is_error(ERRMES)) PERET(routine);
    return;
  }
  float* values = &NOVEK.VS[N];
  int64_t count = 1;
  if (s.form == Form::array) {
    RealArray& a = NOVEK.V[N];
    if (!a.allocated()) {
      absent_array("E-Unallocated variable array", 'V', N, routine, ERRMES);
      return;
    }
    values = a.data();
    count = a.count();
  }
  Store<float>& r = NOVEK.SIMRES;
  // Bounds come from the actual extent of SIMRES, not from DSMRES.
  if (!within(POS, count, r.extent(), routine, ERRMES)) return;
  if (!fits_int32(count, routine, ERRMES)) return;
  // For an empty array the range check accepts every POS, so the address below is formed only when
  // there is something to copy.
  if (count > 0) {
    float* block = r.data() + (POS - 1);
    if (to_vector) {
      WQEQR1(static_cast<int32_t>(count), values, block, ERRMES);
    } else {
      WQEQR1(static_cast<int32_t>(count), block, values, ERRMES);
    }
  }
  if (is_error(ERRMES)) PERET(routine);
}

}  // namespace

void SSVTS1(int32_t N, int64_t POS, std::string& ERRMES) {
  variable_copy("SSVTS1", true, N, POS, ERRMES);
}

void SSSTV1(int32_t N, int64_t POS, std::string& ERRMES) {
  variable_copy("SSSTV1", false, N, POS, ERRMES);
}

void SSVFTS(std::string_view FROMTO, int32_t NUMVAR, std::string_view VCST,
            std::string& ERRMES) {
  std::string_view dir = trim_right(FROMTO);
  // Trailing blanks are dropped, but the direction must be lower case.
  if (dir != "f" && dir != "t") {
    internal_error("SSVFTS", "E-Unexpected FROMTO", ERRMES);
    return;
  }
  const bool to_vector = dir == "t";
  // The signed comparison keeps a negative NUMVAR negative; it passes here and the loop below does
  // nothing.
  if (NUMVAR > static_cast<int64_t>(VCST.size())) {
    internal_error("SSVFTS", "E-Status table too short", ERRMES);
    return;
  }
  int64_t POS = 1;
  for (int32_t v = 1; v <= NUMVAR; ++v) {
    const char letter = VCST[v - 1];
    const bool backsolved = letter == 'b' || letter == 'B';
    // Variables with another status letter take no room in SIMRES, so POS does not move for them.
    if (letter != 'c' && !backsolved) continue;
    int64_t len = SSVSZ(v, ERRMES);
    if (is_error(ERRMES)) {
      PERET("SSVFTS");
      return;
    }
    // Direction t stores the b variables and direction f fetches the c variables. The letter must
    // agree with is_backsolved_variable, otherwise variable_copy skips the values without an
    // error.
    if (to_vector == backsolved) {
      if (to_vector) {
        SSVTS1(v, POS, ERRMES);
      } else {
        SSSTV1(v, POS, ERRMES);
      }
      if (is_error(ERRMES)) {
        PERET("SSVFTS");
        return;
      }
    }
    // POS advances for both kinds in either direction, which keeps the layout the same. With
    // letters c, x, b and sizes 3 and 2 for c and b, c holds 1 to 3 and b holds 4 to 5, even when
    // only one of them is copied.
    POS += len;
  }
}

void ALLSMR(int32_t N, std::string& ERRMES) {
  // Recorded before the allocation, so DSMRES holds N whatever the outcome of the request.
  NOVEK.DSMRES = N;
  close_request(allocate_all(Piece<float>{&NOVEK.SIMRES, N}), "ALLSMR", ERRMES);
}

}  // namespace novek
