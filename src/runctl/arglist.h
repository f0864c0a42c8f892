// Argument lists, component numbers and element labels.
//
// A variable or coefficient has up to seven arguments, each ranging over a
// set; its components are numbered with the first argument varying fastest.
// Set numbers, positions and indices are 1-based as the callers count them
// (TABLE(k) is TABLE[k - 1]). STTP holds one type letter per set (set s at
// STTP[s - 1]; "k" named elements, "i" intertemporal).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// Reads an argument list such as (REG,"USA":REG) after a name. ACTION "s"
// first line, "c" continuation, "w" whole list on this line. Per argument k:
// ARGSET(k) > 0 a whole set, 0 one element ARGEL(k), < 0 one element with
// its set (minus the set number; only with SUBOK). Text errors are reported
// in three lines with OK / VALID 0 and ERRMES unchanged.
void CLAS(const std::string& ACTION, const std::string& LINE, int32_t STDIM, int32_t NUMST,
          const std::vector<std::string>& STNAME, int32_t ELOK, int32_t MAXARG, int32_t& NARG,
          std::vector<int32_t>& ARGSET, std::vector<std::string>& ARGEL, int32_t& OK,
          int32_t& VALID, int32_t& DONE, int32_t& ENDPOS, int32_t SUBOK, std::string& ERRMES);

// Component number of the argument indices IDX(1..NDIM) over sets of sizes
// SIZES(1..NDIM); FASTIN "f" first index fastest, "l" last index fastest.
// 0 after an error.
int64_t WQPARG(const std::string& FASTIN, int32_t NDIM, const std::vector<int32_t>& SIZES,
               const std::vector<int32_t>& IDX, std::string& ERRMES);

// Argument indices IDX(1..NDIM) of a component number (first index fastest).
void WQCNTA(int64_t CMPNO, int32_t NDIM, const std::vector<int32_t>& SIZES,
            std::vector<int32_t>& IDX, std::string& ERRMES);

// Index, in the declared set of argument POS1, of the element IDX1 of the
// argument's own set, lifted through the argument's chain of subsets.
void CLCMA1(int32_t IDX1, int32_t POS1, const std::vector<int32_t>& SSMPST,
            const std::string& STTP, int32_t NUMSS, const std::vector<int32_t>& SSIOS,
            int32_t NARGS, const std::vector<int32_t>& ARGSET, const std::vector<int32_t>& ELIDX,
            int32_t DSSMP, const std::vector<int32_t>& SSMP, const std::vector<int32_t>& LEVPTR,
            int32_t LEVEND, const std::vector<int32_t>& LEVLST, int32_t& RESULT,
            std::string& ERRMES);

// Label of one component from its indices: an element name (quoted when
// QUOTE) or the index per argument, in parentheses separated by SEP when
// there are two or more. LABEL's length is its capacity; LABLEN the part used.
void WQATC2(int32_t NDIM, int32_t MAXDIM, const std::vector<int32_t>& IDX,
            const std::vector<int32_t>& ARGSET, const std::string& STTP,
            const std::vector<int32_t>& STSIZE, const std::vector<std::string>& STEL,
            const std::string& SEP, int32_t QUOTE, std::string& LABEL, int32_t& LABLEN,
            std::string& ERRMES);

// Name and label of component CMPNO of variable (or coefficient) VCNO.
void WQCTA2(int32_t VCNO, int64_t CMPNO, int32_t NVC, const std::vector<std::string>& VCNAME,
            const std::vector<int32_t>& VCNARG, const std::vector<int32_t>& VCARGS,
            const std::string& STTP, const std::vector<int32_t>& STSIZE,
            const std::vector<std::string>& STEL, const std::string& SEP, int32_t QUOTE,
            std::string& LABEL, int32_t& LABLEN, std::string& ERRMES);

// Label of one array element or of a slice: per argument the set name
// (element 0: all elements), "%k" (negative element: the k-th varying
// argument), the quoted element name or its number.
void WQSES2(int32_t NDIM, const std::string& SEP, const std::vector<int32_t>& SETS,
            const std::vector<int32_t>& ELS, const std::vector<std::string>& STNAME,
            const std::string& STTP, const std::vector<int32_t>& STSTRT,
            const std::vector<std::string>& STEL, std::string& LABEL, int32_t& LABLEN,
            std::string& ERRMES);
void WQSESZ(int32_t NDIM, const std::vector<int32_t>& SETS, const std::vector<int32_t>& ELS,
            const std::vector<std::string>& STNAME, const std::string& STTP,
            const std::vector<int32_t>& STSTRT, const std::vector<std::string>& STEL,
            std::string& LABEL, int32_t& LABLEN, std::string& ERRMES);

}  // namespace novek
