// Component lists and component status strings.
//
// A component list names some components of the closure variables
// (1..NVAR, sizes VARSIZ): a count per variable (0 none, VARSIZ(v) all,
// otherwise that many listed) and one number array holding the increasing
// component numbers of the partly listed variables only, variable after
// variable; N numbers are in use. A component status string holds one
// letter per component of every variable, variable after variable, from
// position F (1-based) of a character array.
//
// All arrays are 1-based as the callers count: CNT(v) is CNT[v - 1],
// L(k) is L[k - 1]; a string position p is S[p - 1]. Every routine ends
// with the status ERRMES.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

// From the status string: the numbers of the components carrying LETTER
// for every partly listed variable into L (capacity LCAP, named CAPNAM),
// their count into N; CNT (counted by the caller) must match the string.
void SSCTL(char LETTER, std::span<const char> S, int32_t F, int32_t NVAR, const std::vector<int32_t>& VARSIZ,
           const std::vector<int32_t>& CNT, int32_t LCAP, std::string_view CAPNAM, std::vector<int32_t>& L,
           int32_t& N, std::string& ERRMES);

// Writes the list into the string: OUTL everywhere in F .. F+NTOT-1, INL
// on the listed components. SDIM is the declared length of the string.
void SSLTC(char INL, char OUTL, const std::vector<int32_t>& CNT, const std::vector<int32_t>& L,
           const std::vector<int32_t>& VARSIZ, int64_t NTOT, int32_t NVAR, int64_t SDIM, int64_t F,
           std::span<char> S, std::string& ERRMES);

// Copies a list (counts, length and the first N numbers).
void EQPTR(int32_t NVAR, const std::vector<int32_t>& CNT1, int32_t N1, const std::vector<int32_t>& L1,
           std::vector<int32_t>& CNT2, int32_t& N2, std::vector<int32_t>& L2, std::string& ERRMES);

// Empties a list (the number array is left as it is).
void ZROPTR(int32_t NVAR, std::vector<int32_t>& CNT, int32_t& N, std::string& ERRMES);

// Chooses the macros (variables of one component, available): CHCNT 1 for
// them, 0 otherwise; CHN 0; NMAC the number chosen.
void MCPTR(int32_t NVAR, const std::vector<int32_t>& VARSIZ, const std::vector<int32_t>& AVCNT,
           std::vector<int32_t>& CHCNT, int32_t& CHN, int32_t& NMAC, std::string& ERRMES);

// The opposite list: every component not in the input list. WORK holds at
// least the size of the largest variable.
void OPPTR(int32_t NVAR, const std::vector<int32_t>& VARSIZ, const std::vector<int32_t>& CNTIN,
           const std::vector<int32_t>& LIN, int32_t LCAP, std::vector<int32_t>& CNTOUT, int32_t& NOUT,
           std::vector<int32_t>& LOUT, std::vector<int32_t>& WORK, std::string& ERRMES);

// Positions of one variable's components among its listed ones: POSN(k)
// the place of component k in the list (0 when not listed). P is the
// running position in L, advanced for a partly listed variable.
void CNTPOS(int32_t SIZE, int32_t COUNT, const std::vector<int32_t>& L, int32_t& P, std::vector<int32_t>& POSN,
            std::string& ERRMES);

// Flags, in component order over the components of the first list, 1 when
// the second list holds the component, else 0.
void SBSET(int32_t NVAR, const std::vector<int32_t>& VARSIZ, const std::vector<int32_t>& CNT1,
           const std::vector<int32_t>& L1, const std::vector<int32_t>& CNT2, const std::vector<int32_t>& L2,
           int32_t FLCAP, int32_t WORKLEN, std::vector<int32_t>& FLAGS, int32_t& NFLAGS, int32_t& NONES,
           std::vector<int32_t>& WORK, std::string& ERRMES);

// Prints L(S+1) .. L(S+K) compactly with ranges on UNIT, lines no wider
// than WIDTH (at most 200), each beginning with a blank.
void PRCMP(int32_t UNIT, const std::vector<int32_t>& L, int32_t K, int32_t S, int32_t WIDTH, std::string& ERRMES);

}  // namespace novek
