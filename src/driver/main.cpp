// novek: solves the Novek model. The main program starts the run, has the
// Command file, the options and the model tables read and the run's files
// opened, then runs the loops of the simulation with every phase reached
// through one entry, and ends through the normal end or the error exit.
//
// A phase whose routines this build does not have yet ends the run through
// the error exit with a message saying so, so that no run that could not be
// carried out reports success.
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "driver/run.h"
#include "driver/realphases.h"
#include "driver/extras.h"
#include "driver/needs.h"
#include "driver/services.h"
#include "driver/startup.h"
#include "driver/translation.h"
#include "closure_shocks/shocks.h"
#include "closure_shocks/subtotals.h"
#include "generated/formulas/arguments.h"
#include "host/environment.h"
#include "host/fpstatus.h"
#include "host/hostfile.h"
#include "host/memory.h"
#include "host/stops.h"
#include "host/staging.h"
#include "host/testmodel.h"
#include "modeltables/services.h"
#include "modules/stores.h"
#include "runctl/text.h"

using novek::driver::Outcome;
using novek::driver::Run;

namespace {
novek::driver::Start S;
Run R;

// The error exit; when even it cannot have the memory it needs, the run
// ends at once as a stop does, with the insufficient-memory line and no
// incomplete file left.
[[noreturn]] void end_with_error(std::string& ERRMES) {
  try {
    novek::driver::error_exit(S, R, ERRMES);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  novek::host::end_for_want_of_memory();
}
}  // namespace

int main(int argc, char** argv) {
  // Subnormal numbers flushed to zero in all the run's arithmetic (the BLAS
  // library's included), before anything computes.
  novek::host::flush_subnormals();
  novek::host::hold_standard_descriptors();
  novek::register_modeltables_services();
  novek::host::set_command_line(argc, argv);
  // The memory the run may have, read now: a report that memory ran out
  // needs it when there is none to read it with.
  novek::host::memory_bound();
  // Output through a pipe reaches the reader a line at a time, as on a
  // terminal, so that a long run can be followed.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  // A stop from outside ends the run as an error does (no incomplete file
  // left, the LOG closed with a line naming the signal, exit code 1).
  novek::host::install_stop_handlers();
  // Every output file is written under a temporary name and takes its final
  // name only when the run ends without error (the LOG file excepted).
  novek::host::stage_outputs(true);
  std::string ERRMES = novek::blanks(70);
  novek::driver::register_services();
  novek::driver::StartHooks hooks;
  hooks.parse_extra = [](int32_t& EXSWRT, std::string& E) { novek::driver::parse_extra_statements(S, EXSWRT, E); };
  hooks.closure_prescan = [](int32_t& HASCLO, int32_t& HASSHK, std::string& E) {
    novek::KMCLOS(HASCLO, HASSHK, novek::WQCM, E);
  };
  hooks.count_subtotals = [](int32_t DOSIM, int32_t& NSUBTO, std::string& E) {
    novek::KMCSBT(R.sw.USECMF, DOSIM, novek::WQCM, S.OPT.debug, NSUBTO, E);
  };
  // The Table file against what this program's own routines fix of it.
  hooks.check_tables = [](std::string& E) {
    novek::fm::check_translation(novek::driver::model_tables(), E);
  };
  // Both Auxiliary files against this program's own translation (but for
  // the tests' tiny models, in a build made for the tests).
  if (!novek::host::tests_other_model()) hooks.check_translation = novek::driver::check_translation_files;
  // Memory that cannot be had ends the run through the error exit, with
  // what was asked for (each phase of a step names itself).
  using novek::driver::within_memory;
  if (within_memory("the start of the run", R, [&] { return novek::driver::start_up(S, R, hooks, ERRMES); }, ERRMES) ==
      Outcome::Error)
    end_with_error(ERRMES);
  const novek::driver::Phases P = novek::driver::real_phases(S);
  // The Table file's marks checked against what the run's routines read,
  // before anything is computed.
  if (within_memory("the start of the run", R, [&] { return novek::driver::check_needed_coefficients(S, R, ERRMES); },
                    ERRMES) == Outcome::Error)
    end_with_error(ERRMES);
  if (within_memory("the steps of the run", R, [&] { return novek::driver::run_loops(R, P, ERRMES); }, ERRMES) ==
      Outcome::Error)
    end_with_error(ERRMES);
  if (within_memory("the end of the run", R, [&] {
        novek::driver::end_of_run(S, R, ERRMES);
        return Outcome::GoOn;
      }, ERRMES) == Outcome::Error)
    end_with_error(ERRMES);
}
