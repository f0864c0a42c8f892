/*
 * Carries out one SUBSET or TRANSFER action whose action record has already been read from XUNIT.
 * KMDEAC chooses by the two-letter code: a transfer gets the run's switches and goes to KMTRHD,
 * while subset_action reads the head record and picks the executor. The records must be read in
 * this order, as each reader goes on from where the last one left XUNIT.
 */
#include "modeltables/extraact.h"

#include "cmdfile/datafiles.h"
#include "modeltables/hdtransfer.h"
#include "modeltables/records.h"
#include "modeltables/sets.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/text.h"

namespace novek {

namespace {

constexpr const char* N = "KMDEAC";

void internal(const std::string& text, std::string& ERRMES) { internal_error(N, text, ERRMES); }

// The SUBSET action: the head record, then the executor of the subset's kind.
void subset_action(int32_t XUNIT, DataUnits& U, int32_t RDFSNO, std::string& ERRMES) {
  int32_t SSNO = 0, LITSN = 0;
  char SETTP = ' ', SSCHK = ' ';
  KMRSSI(XUNIT, 0, SSNO, SETTP, LITSN, SSCHK, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  // Tested before SETTP, so a complement goes to KMSSC whatever its kind.
  if (SSCHK == 'C') {
    KMSSC("rx", XUNIT, SSNO, LITSN, ERRMES);
  } else if (SETTP == 'n') {
    const Rxinc5& m = RXINC5;
    // Both numbers index tables below, so each is held to its count and to the table's extent
    // first.
    if (SSNO < 1 || SSNO > m.NUMSS || SSNO > m.SSMPST.extent()) return internal("E-Unexpected SSNO", ERRMES);
    if (LITSN < 1 || LITSN > m.NUMST || LITSN > m.SSZ.extent()) return internal("E-Unexpected LITSN", ERRMES);
    // The map reserved for the subset must lie in the store.
    INCPAR(int64_t{m.SSMPST(SSNO)} + m.SSZ(LITSN) - 1, RXINC6.DSSMP, "DSSMP", ERRMES);
    // The last place needed was tested: a map starting at 11 for 5 elements ends at 15.
    if (is_error(ERRMES)) return PERET(N);
    reading_through(U.LFNORD, RDFSNO, U.RDUN, [&](ReadFile& RF) { KMNISS("rx", XUNIT, SSNO, RF, ERRMES); });
  } else if (SETTP == 'i') {
    KMISS("rx", XUNIT, SSNO, ERRMES);
  } else {
    return internal("E-Unexpected SETTP", ERRMES);
  }
  if (is_error(ERRMES)) PERET(N);
}

}  // namespace

void KMDEAC(int32_t XUNIT, std::string_view ACTP, const ExtraActionRun& R, DataUnits& U, int32_t RDFSNO,
            int32_t WRFSNO, const ModelTables& M, std::string& CURKND, std::string& ERRMES) {
  if (R.LOWMEM != 0) return internal("E-Cannot work when LOWMEM is true", ERRMES);
  // Set before the code is tested, so an unexpected ACTP is also recorded, but a low-memory
  // refusal leaves CURKND unchanged.
  CURKND = fixed(ACTP, 2);
  const std::string_view code = ACTP.substr(0, 2);
  if (code == "ss") return subset_action(XUNIT, U, RDFSNO, ERRMES);
  if (code == "tr") {
    TransferSwitches S;
    S.DOTR = R.DOWR;
    S.DONEW = R.FSTPAS;
    S.DOUPD = R.DOUD;
    S.REPORT = R.ECHO1;
    KMTRHD("rx", XUNIT, S, U, RDFSNO, WRFSNO, RXINC5, M, ERRMES);
    if (is_error(ERRMES)) PERET(N);
    return;
  }
  internal("E-Unexpected ACTP", ERRMES);
}

}  // namespace novek
