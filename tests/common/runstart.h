// The run-control settings of a run that has just started with output to
// the terminal only and no LOG file: the common start of the test fixtures.
#pragma once

#include <string>

#include "runctl/runcontrol.h"
#include "runctl/messages.h"

namespace novek::testing_common {

inline void set_terminal_run_settings() {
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
}

}  // namespace novek::testing_common
