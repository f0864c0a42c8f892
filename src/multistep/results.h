// Results blocks of the Solution file: the cumulative solution ("CUMS"),
// the step solutions and subtotals ("STLS" groups) and the levels values
// ("STLV" group), each holding the values of the cumulatively-retained
// endogenous components only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/alloc.h"

namespace novek {

// Writes one block of values picked from SOURCE (one value per component
// of the NBVC Solution variables of sizes BVSIZE) by the cumulatively-
// retained list (CNDCNT, TCNLST, CNDLST), with its group head when it is
// the first of its group. KIND: "a" or "l" a step solution (SSL all or
// last), "S" a subtotal (head written by KMRWSB), "L" levels block NSUBCO;
// TAG "CUMS", "STLS" or "STLV". NSUBCO is the block counter of the group
// (increased here for step solutions).
void KMWCNS(int32_t SLNUN, int32_t MBNCOL, std::span<const float> SOURCE, int32_t NBVC, const std::vector<int32_t>& BVSIZE,
            int32_t MMLIST, const std::vector<int32_t>& CNDCNT, int32_t TCNLST, const std::vector<int32_t>& CNDLST,
            int32_t DSIMRW, Store<float>& SIMRW, int32_t MMCOMP, std::vector<int32_t>& CMPWK1,
            std::vector<int32_t>& CMPWK3, int32_t MMRECL, int32_t SWKUN, int32_t SCSHM, char KIND, std::string_view TAG,
            int32_t NSTEPS, std::string_view METHOD, int32_t NSEP, int32_t& NSUBCO, std::string& ERRMES);

// Reads subtotal KSUB's number, description and component list from the
// subtotals file (unit SBTUN, open when SBTOPN; rewound for subtotal 1),
// spreads the counts of the "c" variables over the Solution variables ("b"
// variables count 0), and writes the head of the subtotal's block (and for
// subtotal 1 the head of the group) to the Solution file.
void KMRWSB(int32_t MMNVC, int32_t NVAR, std::string_view VCST, int32_t NUMCVC, int32_t MMCNT, int32_t NBVC,
            int32_t MMLIST, int32_t KSUB, int32_t NSUBTO, int32_t NCOMP, int32_t SBTOPN, int32_t SBTUN, int32_t SLNUN,
            int32_t MMRECL, std::vector<int32_t>& SBCNT, std::vector<int32_t>& SBLIST, std::string& DESC,
            std::string& ERRMES);

}  // namespace novek
