// The floating-point exception flags of the running program.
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

}  // namespace novek::host
