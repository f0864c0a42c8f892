// Allocation of the simulation arrays of RXINC5 (stores.h). Each routine sets
// its capacity variables, requests its arrays once and never frees them; a
// second call in a run is a failed request.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

void ALLSH(int32_t N, std::string& ERRMES);   // SHOCK (MMSHK)
void ALLMLI(int32_t N, std::string& ERRMES);  // the six component lists (MMLIST)
void ALLRUX(int32_t N, std::string& ERRMES);  // RUX (DRUX)
void ALLIUX(int32_t N, std::string& ERRMES);  // IUX (DIUX)
// ENT, ICN, ADR, LRW (MCO), then in a second request CMPWK1, CMPWK2 (MMCOMP).
void ALLMCO(int32_t N, std::string& ERRMES);
// The solution accumulation arrays (MBNCOL; MMSBT = NSUBTO).
void ALLBNC(int32_t N, std::string& ERRMES);
// The row arrays (MMNROW; MMSBT = NSUBTO), then IKEEP1 (DKEEP1 = 10 N + 7).
void ALLMNR(int32_t N, std::string& ERRMES);
// The column arrays (MMNCOL; MMSBT = NSUBTO).
void ALLMNC(int32_t N, std::string& ERRMES);
void ALLSRW(int32_t N, std::string& ERRMES);  // SIMRW (DSIMRW)
void ALLLVA(int32_t N, std::string& ERRMES);  // PRELEV, PSTLEV (MMLVAL)

}  // namespace novek
