// Swapping and changing the status of components: the swap statement, the
// swap command of the modification dialogue, setting a whole variable, and
// asking at the terminal which components to change. Status letters 'x'
// exogenous and 'n' endogenous; component k of variable v is letter
// COLOFF + VAROFF(v) + k of the status string. EXCNT and ENDCNT hold the
// per-variable counts of 'x' and 'n' letters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace novek {

// The swap statement: the LCOUNT components of LNAME listed at
// LLIST(LSTART+1 ..) (all when LCOUNT is 0) change places with those of
// RNAME. All or nothing; a refused swap is "E-Swap failed".
void ENCKSW(int32_t MMCOMP, const std::string& LNAME, int32_t LSTART, const std::vector<int32_t>& LLIST,
            int32_t LCOUNT, const std::string& RNAME, int32_t RSTART, const std::vector<int32_t>& RLIST,
            int32_t RCOUNT, const std::vector<int32_t>& VAROFF, int32_t NVAR, const std::vector<std::string>& VCNM,
            const std::vector<int32_t>& SIZES, std::vector<int32_t>& ENDCNT, std::vector<int32_t>& EXCNT,
            int64_t SCAP, int64_t COLOFF, std::span<char> S, std::string& ERRMES);

// Sets the selected components (all when COUNT is 0) to NEWL and moves
// them from the other count to NEWL's count.
void ENCHVC(char NEWL, int32_t LCAP, int32_t START, const std::vector<int32_t>& LIST, int32_t COUNT, int32_t SIZE,
            int64_t OFFSET, int64_t SCAP, std::span<char> S, int32_t& EXCNT, int32_t& ENDCNT);

// The dialogue's swap command: two whole variables named in LINE after
// position POS exchange their status, or the reason is given and
// "(No change made.)". Never fails the run by itself.
void ENSWP(const std::string& LINE, int32_t POS, int32_t NVAR, const std::vector<int32_t>& SIZES,
           const std::vector<int32_t>& VAROFF, const std::vector<std::string>& VCNM, int64_t MMNCOL,
           std::span<char> SHENV, std::vector<int32_t>& EXCNT, std::vector<int32_t>& ENDCNT, std::string& ERRMES);

// Sets every component of one variable to NEWL ('x' or 'n').
void ENCHV(char NEWL, int32_t REPORT, const std::string& NAME, int32_t SIZE, int64_t OFFSET, int64_t MMNCOL,
           std::span<char> SHENV, int32_t& EXCNT, int32_t& ENDCNT, std::string& ERRMES);

// Asks how many and which components of the variable to set KIND; the
// numbers go to LIST(LSTART+1 ..), COUNT of them; OK 0 when the component
// reader reported a problem.
void CHGCN(const std::string& NAME, int32_t NCOMP, const std::string& KIND, int32_t LCAP, const std::string& CAPNAM,
           int32_t LSTART, std::vector<int32_t>& LIST, int32_t LINLEN, int32_t& COUNT, int32_t& OK,
           std::string& ERRMES);

}  // namespace novek
