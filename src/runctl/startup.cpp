#include "runctl/startup.h"

#include <string>

#include "host/stops.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/fileservices.h"
#include "runctl/logfiles.h"
#include "runctl/messages.h"
#include "runctl/options.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

void ECHPRV(const std::string& PROGID, std::string& ERRMES) {
  static const char* kName = "ECHPRV";
  const std::string id = fixed(PROGID, 70);
  std::string release = blanks(70);
  RELINF(release, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQTO1("\\n%t", id, 0, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQTO1("  This program accesses some of the routines in the %s", "Vantrel software release", 0,
        ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQTO1("%t\\n", release, 0, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
}

void WQSTRT(const std::string& PROGID, const std::string& YEARS, int32_t NOTICE, int32_t MENU,
            const std::string& PRNAME, std::string& ERRMES) {
  static const char* kName = "WQSTRT";
  auto failed = [&]() {
    if (!is_error(ERRMES)) return false;
    PERET(kName);
    return true;
  };
  ERRMES.clear();
  // The program-version integer is stored by the main program before
  // start-up; it outlives the reset of the run-control record.
  int32_t version = 1;
  WQPVI(version);
  reset_run_control();
  if (version != 1) WQSPVI(version);
  WQSAPN(" ");

  // The start date: day of the year and year, when the date can be read.
  std::string date = blanks(11);
  WQDATE(date, ERRMES);
  if (failed()) return;
  {
    std::string scratch;
    int32_t dvalid = 0, day = 0, yvalid = 0, year = 0, month = 0, mvalid = 0;
    WQCTIP(date.substr(0, 2), dvalid, day, scratch);
    WQCTIP(date.substr(7, 4), yvalid, year, scratch);
    WQCMN(date.substr(3, 3), month, mvalid, scratch);
    if (dvalid && yvalid && mvalid) set_start_date(WQDNO(month, day, year), year);
  }

  WQSPRN(PRNAME, ERRMES);
  if (failed()) return;
  WQSSTP(0);
  WQWRN("st", 0);
  int32_t unused = 0;
  file_services().WQUNIT("begin", unused, ERRMES);
  if (failed()) return;

  WQSLOG(0, 0, 'n', ERRMES);
  if (failed()) return;
  WQSREC(1);
  WQSSCC(0);
  WQSFPR(1);
  WQSCMF(0);
  WQSSTI('n', 0, ERRMES);
  if (failed()) return;
  WQSSIF(0, 0);
  WQSEHA("on", ERRMES);
  if (failed()) return;
  WQSEFO(1);
  WQSECI(1);
  WQSRPT(0, 0);
  WQSWER(0);
  WQSTXC(1);
  WQSCXC(1, 1);
  {
    int32_t flag = 0, unit = 0;
    std::string name = blanks(256);
    WQDFRO("so", flag, unit, name, ERRMES);
    if (failed()) return;
    WQDFRO("se", flag, unit, name, ERRMES);
    if (failed()) return;
  }
  WQSCMP(ERRMES);
  if (failed()) return;
  {
    char policy = 'd';
    WQDPHS("s", policy, 'n', 0, ERRMES);
    if (failed()) return;
  }

  WQTLOG(PROGID, ERRMES);
  if (failed()) return;
  {
    std::string dir;
    int32_t len = 0;
    WQRTLENV("s", dir, len, ERRMES);
    if (failed()) return;
  }

  CommandLineSwitches& sw = command_line_switches();
  WQPCML(PRNAME, sw.log, sw.lon, sw.log_name, sw.sti, sw.sti_name, sw.cmf, sw.cmf_name, ERRMES);
  if (is_error(ERRMES)) {
    // A refused command line runs nothing: the lines on the terminal are
    // the whole run, and no log file is left of it, whether or not it
    // asked for one.
    temporary_log_goes_at_error();
    PERET(kName);
    return;
  }
  // Until the LOG file takes over, the terminal may fail: the run's lines
  // reach the LOG file all the same.
  if (sw.log || sw.lon) hold_terminal_failures();
  // With the LOG file only, the run needs no standard output: one that
  // cannot be written, a pipe whose reader has gone included, never ends it.
  if (sw.lon) host::standard_output_not_needed();
  if (MENU || sw.sti || sw.log || sw.lon) {
    WQCBOP(PROGID, MENU == 0 ? 1 : 0, ERRMES);
    if (failed()) return;
  }

  ECHPRV(PROGID, ERRMES);
  if (failed()) return;
  if (NOTICE) {
    WQTO1("\\n <<Parts of this program are copyright (C) %t by its authors.>>", YEARS, 0, ERRMES);
    if (failed()) return;
  }
}

}  // namespace novek
