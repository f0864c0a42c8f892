// The model tables and value stores of the run: the Command-file store, the
// set-element names, the coefficient value stores, the set, subset,
// logical-file, write, transfer and statement tables, the subset maps, the
// update-value store and one further real store, with the routines that
// allocate them. Every array is numbered from 1; a two-dimensional array is
// stored column by column. Each capacity variable holds the requested extent
// even when the request failed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "modules/alloc.h"

namespace novek {

// Command-file store.
struct Wqcm {
  int32_t NCM = 0;     // statements stored
  int32_t MMCM = 0;    // capacity of CMST and CMEN
  int32_t MMCMCH = 0;  // capacity of CMCH
  Store<int32_t> CMST, CMEN;
  Store<char> CMCH;
};

// Set-element names (12 characters each).
struct Rxinc3 {
  int32_t MMEL = 0;
  Store<std::string> STEL;
};

// Coefficient value stores.
struct Rxinc4 {
  int32_t DRCMEM = 0;
  Store<float> RCMEM;
  int32_t DICMEM = 0;
  Store<int32_t> ICMEM;
};

// Subset maps.
struct Rxinc6 {
  int32_t DSSMP = 0;
  Store<int32_t> SSMP;
};

// Update-value store.
struct Rxinc7 {
  int32_t DUCMEM = 0;
  Store<float> UCMEM;
};

// A further real store that is allocated but never read or written.
struct Rxinc8 {
  int32_t DRCOW = 0;
  Store<float> RCOW;
};

// The set, subset, logical-file, write, transfer and statement tables, and
// the simulation arrays (allocated by the routines of simarrays.h).
struct Rxinc5 {
  // Set table.
  int32_t NUMST = 0, MMNST = 0;
  Store<std::string> STNM /*12*/, STLB /*80*/, STISTM /*6*/, STELHD /*4*/;
  Store<char> STTP, STELST;
  Store<int32_t> STELFN, SSZ, SZUB, STIST, ELAD, STISCN, STIECN, STISIN, STIEIN;
  // Subset table.
  int32_t NUMSS = 0, MMNSS = 0;
  Store<int32_t> SSLTSN, SSBGSN, SSMPST /*MMNSS + 1*/, SSIOS, SSENFN;
  Store<std::string> SSENHD /*4*/;
  // Logical-file table; AFN and AFS are MMNFL x 9.
  int32_t MMNFL = 0;
  Store<std::string> AFN /*128*/, FLTYP /*3*/, FLLNAM /*20*/, FLANAM /*40*/, FLTOO /*3*/,
      FLUDH1 /*4*/;
  Store<char> AFS, FLFM, FLUDST, FLSTAT, FLSPSP;
  Store<int32_t> FLRLS, FLSM;
  // Write table.
  int32_t NUMWR = 0, MMNWR = 0;
  Store<int32_t> WRFLN;
  Store<std::string> WRHD /*4*/;
  // Transfer table.
  int32_t NUMTR = 0, MMNTR = 0;
  Store<int32_t> TRFLN1, TRFLN2;
  Store<std::string> TRHD /*4*/;
  // Statement table and the flat coefficient list of the statements.
  int32_t NUMIG = 0, MMNIG = 0;
  Store<std::string> IGTP /*2*/;
  Store<char> DOIG;
  Store<int32_t> NCSRIG;
  int32_t DCSRIG = 0;
  Store<int32_t> CSRIG;

  // Simulation arrays.
  int32_t NSUBTO = 0;  // subtotals of the run
  int32_t MMSBT = 0;   // NSUBTO as the layer count was set
  int32_t TLVAL = 0;   // levels values of the run
  // Shock values.
  int32_t MMSHK = 0, TSHOCK = 0;
  Store<float> SHOCK;
  // Component lists.
  int32_t MMLIST = 0;
  int32_t TEXLST = 0, TNDLST = 0, TSHLST = 0, TCNLST = 0, TSXLST = 0, TSUBLI = 0;
  Store<int32_t> EXLST, ENDLST, SHLST, CNDLST, SLXLST, SBLIST;
  // Per-row buffers.
  int32_t MCO = 0, MMCOMP = 0;
  Store<float> ENT;
  Store<int32_t> ICN, ADR, LRW, CMPWK1, CMPWK2;
  // Row arrays; CUMCOL is MMNROW x (MMSBT + 1), IWW 9 x MMNROW.
  int32_t MMNROW = 0, DKEEP1 = 0;
  Store<int32_t> ROWPTR, IWW, IKEEP1;
  Store<float> RSCAL, CSCAL, CUMCOL, ITREFY, ITREFR, RHS, ITRFAR;
  Store<double> ITRFDR;
  // Column arrays; SHENV is MMNCOL x (MMSBT + 1).
  int32_t MMNCOL = 0;
  Store<int32_t> COLPTR, LHSMAP;
  Store<float> XSHOCK, XSHOC2, XSHOC3;
  Store<char> SHENV, BGSET1, SBSET1, ENV;
  // Solution accumulation arrays; MSTSOL is MBNCOL x (MMSBT + 1) x 3, LSTSOL
  // MBNCOL x (MMSBT + 1), LEVRES MBNCOL x 3.
  int32_t MBNCOL = 0, TBCOL = 0;
  int32_t MSTSL[3] = {2, 4, 6};
  Store<float> FULSOL, ENDSOL, PNDSOL, EXTSOL, MSTSOL, LSTSOL, LEVRES, MVMAXP, MVMAXC, MVMEAP,
      MVMEAC, MVSINT;
  Store<char> LEVOK, MVXTPC, BIGSET, SUBSET;
  Store<int32_t> CMPWK3;
  // Levels values.
  int32_t MMLVAL = 0;
  Store<float> PRELEV, PSTLEV;
  // Update work arrays and the factorisation's real work array.
  int32_t DRUX = 0, DIUX = 0, DSIMRW = 0;
  Store<float> RUX, SIMRW;
  Store<int32_t> IUX;
};

extern Wqcm WQCM;
extern Rxinc3 RXINC3;
extern Rxinc4 RXINC4;
extern Rxinc5 RXINC5;
extern Rxinc6 RXINC6;
extern Rxinc7 RXINC7;
extern Rxinc8 RXINC8;

// Value marking a subset entry (SSIOS, SSMPST) that is not yet set.
inline constexpr int32_t kSubsetUnset = -9653;

// Allocation routines of the tables and stores. ACTION "p" allocates, "d"
// frees and allocates again at the new extent, "?" (RCMEM, ICMEM, UCMEM)
// keeps a store allocated with at least N entries and replaces it otherwise.
// No routine keeps the contents across a replacement.
void WQALCM(std::string_view ACTION, int32_t NSTAT, int32_t NCHAR, std::string& ERRMES);
void ALLEL(std::string_view ACTION, int32_t N, std::string& ERRMES);
void ALLRCM(std::string_view ACTION, int32_t N, std::string& ERRMES);
void ALLICM(std::string_view ACTION, int32_t N, std::string& ERRMES);
void ALLUCM(std::string_view ACTION, int32_t N, std::string& ERRMES);
void ALLSSM(std::string_view ACTION, int32_t N, std::string& ERRMES);
void ALLCOW(std::string_view ACTION, int32_t N, std::string& ERRMES);
void ALLST(std::string_view ACTION, int32_t N, std::string& ERRMES);
void ALLSS(std::string_view ACTION, int32_t N, std::string& ERRMES);
void ALLFL(int32_t N, std::string& ERRMES);
void ALLWR(int32_t N, std::string& ERRMES);
void ALLTR(int32_t N, std::string& ERRMES);
void ALLIG(int32_t N, std::string& ERRMES);
void ALLRIG(int32_t N, std::string& ERRMES);

// Grows the store named by DNAME ("MMEL", "DRCMEM", "DICMEM" or "DSSMP") to
// at least NEED entries, keeping entries 1 to its old capacity; the new
// capacity is the larger of NEED and three halves of the old one. CURVAL must
// be the store's capacity.
void KMINCP(int32_t NEED, int32_t CURVAL, std::string_view DNAME, std::string& ERRMES);

}  // namespace novek
