// The floating-point state of the running program: the exception flags, and
// the processor's treatment of subnormal numbers.
#pragma once

namespace novek::host {

struct FpFlags {
  bool overflow = false;
  bool divide_by_zero = false;
  bool invalid = false;
  bool underflow = false;
  bool inexact = false;
};

// Reads the exception flags; clears all of them when clear is true.
FpFlags read_fp_flags(bool clear);

// Raises the given flags (used to test the reports of arithmetic problems).
void raise_fp_flags(const FpFlags& flags);

// Subnormal numbers (single precision below 1.2e-38, double below 2.2e-308)
// are flushed to zero: a result that would be subnormal is 0 (with the sign
// of the true result, the underflow flag raised as before), and a subnormal
// operand counts as 0. Some processors work on subnormal values in a slow
// microcoded path, which a factorisation whose fill decays towards zero
// reaches in most of its operations. The setting is that of the calling
// thread, which threads it starts inherit; the program and the benchmarks
// make it first thing, and the test programs before their first test. On
// x86-64 it sets the flush-to-zero and denormals-are-zero bits of MXCSR;
// on other processors it does nothing.
void flush_subnormals();

// Whether the calling thread flushes subnormal numbers to zero (both bits
// set); false where the processor has no such setting.
bool subnormals_flushed();

// Gives the calling thread the default treatment of subnormal numbers
// (gradual underflow), for the tests that show the difference.
void keep_subnormals();

}  // namespace novek::host
