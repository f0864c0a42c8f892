// Richardson extrapolation of the passes of a subinterval and the
// combination of the subinterval's result with the earlier subintervals.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/alloc.h"
#include "multistep/solvec.h"

namespace novek {

// Where the extrapolated cumulative result goes in the simulation results
// (the arguments of KMSPDV with action "b"); SIMRES null places nothing.
struct SimresPlacement {
  int32_t MMNST = 0, NUMST = 0;
  const int32_t* SSZ = nullptr;
  const int32_t* SZUB = nullptr;
  int32_t NUMVAR = 0;
  std::string_view VCST;
  const int32_t* VNIN = nullptr;
  int32_t MMVSTN = 0;
  const int32_t* VSTN = nullptr;
  int64_t DSMRES = 0;
  float* SIMRES = nullptr;
};

// The accuracy state that the extrapolation of a column hands on: the
// Extrapolation Accuracy file (unit, open flag, written flag), the required
// figures, the XAC-retained components, the simulation work file and the
// counts per code and per levels-form figure count of the last column.
struct XacState {
  int32_t XACUN = 0, XACOPN = 0, XACWRT = 0;
  int32_t RQF = 0;
  int32_t XACSEL = 0;
  int32_t SWKUN = 0;
  int32_t MMLIST = 0, TSXLST = 0;
  std::vector<int32_t> XACCNT, SLXLST;
  std::vector<int32_t> NCODE = std::vector<int32_t>(18, 0), NFIGL = std::vector<int32_t>(21, 0);
};

// Fills EXTSOL with the value at zero of the polynomial in 1/m through the
// pass results of column KCOL (m the step counts, squared for midpoint and
// Gragg), for 2 or 3 passes.
void KMREXT(int32_t NPASS, std::span<const int32_t> MSTSL, int32_t MBNCOL, int32_t TBCOL, const Store<float>& MSTSOL,
            Store<float>& EXTSOL, int32_t MMSBT, int32_t KCOL, std::string_view METHOD, int32_t NVAR,
            const std::vector<std::string>& VNAMES, std::span<const int32_t> BVCNCP, const NamingTables& NT,
            std::string& ERRMES);

// Combines ENDSOL (the end solution before this subinterval) with EXTSOL:
// change variables add, percentage changes compound with the cumulative
// column's previous end solution PNDSOL, "n" variables take the new value.
void KMCBS2(int32_t MBNCOL, int32_t TBCOL, Store<float>& ENDSOL, const Store<float>& EXTSOL, int32_t NVAR,
            const std::vector<std::string>& VNAMES, std::span<const int32_t> BVCNCP, std::string_view BVTP,
            const NamingTables& NT, int32_t KSUBIN, int32_t& NPLEV, const Store<float>& PNDSOL,
            std::string& ERRMES);

// The result pass of column KCOL: extrapolates, combines with the earlier
// subintervals (end solutions on the files PNSUN and ENSUN when they are
// open, else PNDSOL in memory), writes the Extrapolation Accuracy file and,
// for the cumulative column, places EXTSOL in SIMRES. Without the
// extrapolation-pass flag EXTPAS only the result pass of a single-pass
// calculation copies its solution into ENDSOL.
void KMPEXT(int32_t EXTPAS, int32_t NPLANE, int32_t NPASS, int32_t KMSTSL, int32_t MBNCOL, int32_t TBCOL,
            std::span<const int32_t> MSTSL, int32_t MMSBT, int32_t NSUBTO, int32_t KCOL, const Store<float>& MSTSOL,
            std::string_view METHOD, int32_t NVAR, const std::vector<std::string>& VNAMES,
            std::span<const int32_t> BVCNCP, std::string_view BVTP, const NamingTables& NT, int32_t& NPLEV,
            int32_t AUTACC, XacState& X, int32_t KSUBIN, int32_t NSUBIN, Store<char>& MVXTPC,
            const SimresPlacement& SP, Store<float>& EXTSOL, Store<float>& PNDSOL, Store<float>& ENDSOL,
            int32_t PNSUN, int32_t PNSOPN, int32_t ENSUN, int32_t ENSOPN, std::string& ERRMES);

}  // namespace novek
