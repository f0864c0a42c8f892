// novek: solves the Novek model. The main program starts the run, has the
// Command file, the options and the model tables read and the run's files
// opened, then runs the loops of the simulation with every phase reached
// through one entry, and ends through the normal end or the error exit.
//
// A phase whose routines this build does not have yet ends the run through
// the error exit with a message saying so, so that no run that could not be
// carried out reports success.
#include <string>

#include "driver/run.h"
#include "driver/realphases.h"
#include "driver/startup.h"
#include "host/environment.h"
#include "runctl/text.h"

using novek::driver::Outcome;
using novek::driver::Run;

int main(int argc, char** argv) {
  novek::host::set_command_line(argc, argv);
  std::string ERRMES = novek::blanks(70);
  static novek::driver::Start S;
  static Run R;
  const novek::driver::StartHooks hooks;
  if (novek::driver::start_up(S, R, hooks, ERRMES) == Outcome::Error) novek::driver::error_exit(S, R, ERRMES);
  const novek::driver::Phases P = novek::driver::real_phases(S);
  if (novek::driver::run_loops(R, P, ERRMES) == Outcome::Error) novek::driver::error_exit(S, R, ERRMES);
  novek::driver::end_of_run(S, R, ERRMES);
}
