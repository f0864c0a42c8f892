// novek: solves the Novek model. For now the program puts the run-control
// record into its start-up state and stops the run through the single stop
// routine.
#include <string>

#include "host/environment.h"
#include "runctl/runctl.h"

int main(int argc, char** argv) {
  using namespace novek;
  host::set_command_line(argc, argv);
  std::string ERRMES(70, ' ');
  reset_run_control();
  WQSAPN(" ");
  WQSPRN("KMPROG", ERRMES);
  WQSSTP(0);
  WQSSIL(0);
  WQWRN("st", 0);
  WQSLOG(0, 0, 'n', ERRMES);
  WQSREC(1);
  WQSSCC(0);
  WQSFPR(1);
  WQSCMF(0);
  WQSSTI('n', 0, ERRMES);
  WQSSIF(0, 0);
  WQSEHA("on", ERRMES);
  WQSEFO(1);
  WQSECI(1);
  WQSRPT(0, 0);
  WQSWER(0);
  WQSTXC(1);
  WQSCXC(1, 1);
  int32_t flag = 0, unit = 0;
  std::string name = " ";
  WQDFRO("so", flag, unit, name, ERRMES);
  WQDFRO("se", flag, unit, name, ERRMES);
  WQSCMP(ERRMES);
  char dupfat = 'd';
  WQDPHS("s", dupfat, 'n', 0, ERRMES);
  WQSTOP(ERRMES);
}
