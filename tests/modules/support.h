// Shared set-up of the store tests: fresh module data and allocation gate,
// and capture of what the routines write.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "modules/alloc.h"
#include "runctl/runctl.h"

namespace novek::test {

// The settings of a run that has just started, writing to the terminal only.
inline void start_terminal_only() {
  std::string e;
  reset_run_control();
  WQSAPN(" ");
  WQSPRN("KMPROG", e);
  WQSSTP(0);
  WQSSIL(0);
  WQWRN("st", 0);
  WQSLOG(0, 0, 'n', e);
  WQSREC(1);
  WQSSCC(0);
  WQSFPR(1);
  WQSCMF(0);
  WQSSTI('n', 0, e);
  WQSSIF(0, 0);
  WQSEHA("on", e);
  WQSEFO(1);
  WQSECI(1);
  WQSRPT(0, 0);
  WQSWER(0);
  WQSTXC(1);
  WQSCXC(1, 1);
  int32_t flag = 0, unit = 0;
  std::string name = " ";
  WQDFRO("so", flag, unit, name, e);
  WQDFRO("se", flag, unit, name, e);
  WQSCMP(e);
  char dupfat = 'd';
  WQDPHS("s", dupfat, 'n', 0, e);
}

// A status text as the main program declares it.
inline std::string errmes() { return blanks(70); }

// Starts and ends the capture of standard output around a call.
struct Capture {
  Capture() { testing::internal::CaptureStdout(); }
  std::string text() { return testing::internal::GetCapturedStdout(); }
};

// Removes any allocation policy when a test ends.
struct GateReset {
  ~GateReset() { set_alloc_policy(nullptr); }
};

}  // namespace novek::test
