// novek: solves the Novek model. The main program starts the run, has the
// Command file, the options and the model tables read and the run's files
// opened, then runs the loops of the simulation with every phase reached
// through one entry, and ends through the normal end or the error exit.
//
// A phase whose routines this build does not have yet ends the run through
// the error exit with a message saying so, so that no run that could not be
// carried out reports success.
#include <algorithm>
#include <string>

#include "cmdfile/datafiles.h"
#include "driver/run.h"
#include "driver/startup.h"
#include "files/openseq.h"
#include "host/environment.h"
#include "modules/lhsstore.h"
#include "modules/stores.h"
#include "runctl/text.h"

namespace {

using novek::driver::Entry;
using novek::driver::Outcome;
using novek::driver::Run;

// The entry of a phase this build cannot carry out yet.
Entry missing(const char* what) {
  return [what](Run& R, std::string& E) {
    novek::driver::not_in_this_build(R, what, E);
    return Outcome::Error;
  };
}

novek::driver::Phases real_phases(novek::driver::Start& S) {
  novek::driver::Phases P;
  P.step_head = missing("reset the per-pass counters of a step");
  P.prelim_alloc = [](Run&, std::string& E) {
    novek::ALLSSM("p", 1, E);
    if (!novek::is_error(E)) novek::ALLCOW("p", 1, E);
    return Outcome::GoOn;
  };
  P.rewind_shock_entries = [&S](Run&, std::string& E) {
    novek::WQREW(S.units.ewk, E);
    return Outcome::GoOn;
  };
  P.newton_setup = missing("announce a step and settle its Newton state");
  P.statement_flags = missing("set the statement flags of a step");
  P.data_phase = missing("carry out the data statements of the model");
  P.bcv_branch = missing("take the sets and values from an existing BCV file");
  P.storage_layout = missing("size and allocate the simulation storage");
  P.levels_values = missing("take the levels values of the variables");
  P.first_store = [&S](Run& R, std::string& E) {
    const int32_t floor = R.sw.debug(71) ? 10 : 50000;
    novek::ALLMNZ("p", std::max(S.MMNZ_START, floor), std::max(S.MMNZ1_START, floor), E);
    return Outcome::GoOn;
  };
  P.rewind_overflow = [&S](Run&, std::string& E) {
    novek::WQREW(S.units.e2k, E);
    return Outcome::GoOn;
  };
  P.equation_phase = missing("compute the submatrices of the equations");
  P.extrapolation_open = missing("prepare the end-of-subinterval solution files");
  P.solve = missing("solve the linear system of a step");
  P.reallocate = missing("enlarge the sparse store for a redo");
  P.backsolve = missing("backsolve and accumulate the step solutions");
  P.update = missing("update the data after a step");
  P.step_solution = missing("write a step solution to the Solution file");
  P.extrapolated_update = missing("update the data with the extrapolated solution");
  P.accuracy = missing("judge the accuracy of a subinterval");
  P.convergence = missing("check the convergence of a subinterval");
  P.close_subinterval = [&S](Run& R, std::string& E) {
    novek::CloseStep c;
    c.PHASE = 'e';
    c.RDFSNO = R.ls.RDFSNO;
    c.WRFSNO = R.ls.WRFSNO;
    c.EXTIF = S.data.EXTIF;
    c.UCS = S.data.UCS;
    c.AUTACC = R.sw.AUTACC;
    c.ACCEPTED = R.ls.SUBACC;
    c.KSUBIN = R.ls.KSUBIN;
    c.NSUBIN = R.ls.NSUBIN;
    novek::KMCDF(c, novek::RXINC5, novek::driver::model_tables().NUMFL, S.data_units, R.sw.DBGOPT, E);
    return Outcome::GoOn;
  };
  P.results = missing("write the results to the Solution file");
  return P;
}

}  // namespace

int main(int argc, char** argv) {
  novek::host::set_command_line(argc, argv);
  std::string ERRMES = novek::blanks(70);
  static novek::driver::Start S;
  static Run R;
  const novek::driver::StartHooks hooks;
  if (novek::driver::start_up(S, R, hooks, ERRMES) == Outcome::Error) novek::driver::error_exit(S, R, ERRMES);
  const novek::driver::Phases P = real_phases(S);
  if (novek::driver::run_loops(R, P, ERRMES) == Outcome::Error) novek::driver::error_exit(S, R, ERRMES);
  novek::driver::end_of_run(S, R, ERRMES);
}
