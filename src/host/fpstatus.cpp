/*
 * Translates between the C library's exception mask and FpFlags, and changes subnormal handling by
 * reading, altering and writing back MXCSR; all of this is state of the calling thread, and
 * nothing is cached here.
 */
#include "host/fpstatus.h"

#include <cfenv>

#if defined(__x86_64__)
#include <xmmintrin.h>
#define NOVEK_HAVE_MXCSR 1
#else
#define NOVEK_HAVE_MXCSR 0
#endif

namespace novek::host {

FpFlags read_fp_flags(bool clear) {
  const int raised = std::fetestexcept(FE_ALL_EXCEPT);
  FpFlags f;
  f.overflow = (raised & FE_OVERFLOW) != 0;
  f.divide_by_zero = (raised & FE_DIVBYZERO) != 0;
  f.invalid = (raised & FE_INVALID) != 0;
  f.underflow = (raised & FE_UNDERFLOW) != 0;
  f.inexact = (raised & FE_INEXACT) != 0;
  if (clear) std::feclearexcept(FE_ALL_EXCEPT);
  return f;
}

void raise_fp_flags(const FpFlags& flags) {
  int e = 0;
  if (flags.overflow) e |= FE_OVERFLOW;
  if (flags.divide_by_zero) e |= FE_DIVBYZERO;
  if (flags.invalid) e |= FE_INVALID;
  if (flags.underflow) e |= FE_UNDERFLOW;
  if (flags.inexact) e |= FE_INEXACT;
  // The library may raise inexact along with overflow or underflow, so a later read can show it
  // unasked; flags raised earlier stay raised.
  if (e != 0) std::feraiseexcept(e);
}

#if NOVEK_HAVE_MXCSR
namespace {
// MXCSR bit 15 (flush to zero) and bit 6 (denormals are zero); every
// x86-64 processor has both.
constexpr unsigned kFlushBits = 0x8000u | 0x0040u;
}  // namespace

// ORing in 0x8040 leaves the rounding mode, exception masks and exception flags held in the same
// register as they were.
void flush_subnormals() { _mm_setcsr(_mm_getcsr() | kFlushBits); }

bool subnormals_flushed() { return (_mm_getcsr() & kFlushBits) == kFlushBits; }

void keep_subnormals() { _mm_setcsr(_mm_getcsr() & ~kFlushBits); }
#else
void flush_subnormals() {}

bool subnormals_flushed() { return false; }

void keep_subnormals() {}
#endif

}  // namespace novek::host
