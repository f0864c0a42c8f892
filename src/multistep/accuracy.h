// How accurate an extrapolated result is: figures of agreement, the
// judgement of a result from its three pass values, the accuracy code table
// with its summary, and the Extrapolation Accuracy file.
//
// Accuracy codes 1..18 (kLMMRES) with their 3-character texts; figures of
// agreement 0..M (M the figures single precision carries, "machf"), or -1
// for a result judged to be zero (codes 5 and 6). Count arrays are indexed
// from 1 for codes (count[k - 1]) and from 0 for figures (count[f]).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/alloc.h"

namespace novek {

inline constexpr int32_t kLMMRES = 18;
inline constexpr int32_t kLMMFIG = 20;

// The 3-character text and the 47-character meaning of code k (1..18).
std::string_view accuracy_code_text(int32_t k);
std::string_view accuracy_code_meaning(int32_t k);

// F: the figures to which B agrees with A, of M machine figures. A value
// too large for the leading-digit search gives 0 with a one-time warning
// ("W-Implied floating point overflow ..." in ERRMES).
void KMNFA(float A, float B, int32_t M, int32_t& F, std::string& ERRMES);

// Judges one result from its values S1..S3 after the three passes
// (MSTSL the step counts, NPASS must be 3): CODE, FIG and, for a
// percentage-change variable (TYPE "p"), FIGL the figures of its levels
// form; RQF the required figures (0 none).
void KMTDS(int32_t NPLANE, int32_t NPASS, std::span<const int32_t> MSTSL, float S1, float S2, float S3,
           std::string_view METHOD, int32_t M, int32_t RQF, int32_t& CODE, int32_t& FIG, char TYPE, int32_t& FIGL,
           std::string& ERRMES);

// Fills CODES with the 18 code texts; with TABLE writes the code table to
// UNIT, with SUMMARY the summary of the counts (through the message
// formatter in MODE on UNIT); always ends with one blank line.
void KMWEXS(char MODE, int32_t UNIT, int32_t M, int32_t TABLE, int32_t SUMMARY, int32_t LMMRES,
            std::span<const int32_t> NCODE, std::span<const int32_t> MINFIG, std::vector<std::string>& CODES,
            int32_t LMMFIG, std::span<const int32_t> NFIG, std::string& ERRMES);

// Writes the results of solution column KCOL of subinterval KSUBIN for the
// XAC-retained components to the Extrapolation Accuracy file (UNIT, open
// when XACOPN), judges them when there are three passes, prints the
// summaries and hands back the counts per code (NCODE, 18) and per
// levels-form figure count (NFIGL, 0..M). Components judged OD! with 0
// figures get "b" in MVXTPC. With automatic accuracy the XAC-retained
// counts and list are read from the record "SLXR" of the simulation work
// file SWKUN. XACSEL: the XAC-retained components were chosen.
void KMEXSL(int32_t UNIT, int32_t XACOPN, int32_t NPLANE, int32_t NPASS, std::span<const int32_t> MSTSL,
            int32_t MBNCOL, const Store<float>& MSTSOL, const Store<float>& EXTSOL, int32_t NVAR,
            std::span<const int32_t> BVCNCP, const std::vector<std::string>& VNAMES, std::string_view BVTP,
            std::vector<int32_t>& XACCNT, int32_t MMLIST, int32_t& TSXLST, std::vector<int32_t>& SLXLST,
            std::string_view METHOD, int32_t& RQF, int32_t SWKUN, int32_t AUTACC, int32_t KSUBIN, int32_t NSUBIN,
            int32_t LMMRES, std::vector<int32_t>& NCODE, int32_t LMMFIG, std::vector<int32_t>& NFIGL,
            int32_t XACSEL, Store<char>& MVXTPC, int32_t MMSBT, int32_t NSUBTO, int32_t KCOL, std::string& ERRMES);

// The 15-character general-form field of a value in the Extrapolation
// Accuracy file.
std::string xac_value_field(float x);

}  // namespace novek
