// novek: solves the Novek model. For now the program starts the run (banner,
// temporary log, command line, basic options) and stops it; the run driver
// that reads the Command file and solves the model comes later.
//
// Until the options menu of the run configuration exists, the basic-options
// menu is offered at start-up (the MENU argument of WQSTRT is 1): the run
// is interactive unless a Stored-input or Command file is named on the
// command line.
#include <string>

#include "host/environment.h"
#include "runctl/errors.h"
#include "runctl/runcontrol.h"
#include "runctl/startup.h"
#include "runctl/text.h"

int main(int argc, char** argv) {
  novek::host::set_command_line(argc, argv);
  std::string ERRMES = novek::blanks(70);
  const std::string title =
      novek::fixed("<NOVEK  30-AUG-2001  (a KELVO-generated program)>", 70);
  novek::WQSPVI(20000);
  novek::WQSTRT(title, novek::fixed("2026", 9), 1, 1, "KMPROG", ERRMES);
  if (novek::is_error(ERRMES)) novek::PERET("KMPROG");
  novek::WQSTOP(ERRMES);
}
