// Component lists: reading lists of component numbers such as "1-5, 7, 9;"
// from text, printing a list compactly with ranges, applying a list to an
// array and printing increasing integers in runs.
//
// LIST is the shared array of component numbers; positions are 1-based as
// the callers count them (LIST(p) is LIST[p - 1]). LSTCAP is the capacity
// the caller allows and must not exceed LIST.size().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// Reads one line of a component list. ACTION "s" first line (more may
// follow), "c" continuation line, "w" whole list on this line, "e" no more
// lines. Exactly one of NTOT > 0, ENDNI, ENDSCO chooses how the list ends.
// A syntax error is reported in three lines and gives OK 0 with ERRMES
// unchanged. With CHKNUM, numbers outside 1..DCOMP are refused the same way.
void CLCMP2(const std::string& ACTION, const std::string& LINE, int32_t CHKNUM,
            const std::string& VARNAM, int32_t DCOMP, int32_t LSTCAP, const std::string& CAPNAM,
            std::vector<int32_t>& LIST, int32_t LSTOFF, int32_t NTOT, int32_t& NFOUND, int32_t& OK,
            int32_t& INCR, int32_t& DONE, int32_t& ENDPOS, int32_t ENDNI, int32_t ENDSCO,
            int32_t DUPOK, std::string& ERRMES);

// CLCMP2 without the variable check.
void CLCMP(const std::string& ACTION, const std::string& LINE, int32_t LSTCAP,
           const std::string& CAPNAM, std::vector<int32_t>& LIST, int32_t LSTOFF, int32_t NTOT,
           int32_t& NFOUND, int32_t& OK, int32_t& INCR, int32_t& DONE, int32_t& ENDPOS,
           int32_t ENDNI, int32_t ENDSCO, int32_t DUPOK, std::string& ERRMES);

// Stores one number / the range M..N after the entries of this variable.
// STATUS: 0 stored, 1 duplicate (VALUE the number met again), 2 M > N,
// 3 list full (VALUE the position needed).
void PONE(int32_t LSTCAP, std::vector<int32_t>& LIST, int32_t LSTOFF, int32_t NUMBER,
          int32_t& NFOUND, int32_t& INCR, int32_t& STATUS, int32_t& VALUE);
void PRANGE(int32_t LSTCAP, std::vector<int32_t>& LIST, int32_t LSTOFF, int32_t M, int32_t N,
            int32_t& NFOUND, int32_t& INCR, int32_t& STATUS, int32_t& VALUE);

// Reads a list of exactly NTOT numbers from the terminal or the
// Stored-input file; ANSWER "ok" or "no".
void RDCMP(int32_t LSTCAP, const std::string& CAPNAM, std::vector<int32_t>& LIST, int32_t NTOT,
           int32_t LSTOFF, int32_t LINLEN, std::string& ANSWER, std::string& ERRMES);

// Compact text of LIST(LSTOFF+1 .. LSTOFF+NLIST) in OUTLIN (WIDTH usable
// characters): USED characters written, NPRINT entries placed.
void PRCMPC(int32_t LSTCAP, const std::vector<int32_t>& LIST, int32_t NLIST, int32_t LSTOFF,
            int32_t WIDTH, std::string& OUTLIN, int32_t& USED, int32_t& NPRINT,
            std::string& ERRMES);
void PRSEQC(const std::vector<int32_t>& LIST, int32_t FIRST, int32_t LAST, int32_t WIDTH,
            int32_t& ROOM, std::string& OUTLIN, int32_t& NDONE, int32_t& OK, std::string& ERRMES);
void PRDSHC(int32_t M, int32_t N, int32_t WIDTH, int32_t& ROOM, std::string& OUTLIN, int32_t& OK,
            std::string& ERRMES);
void PRNUMC(int32_t NUMBER, int32_t SEPKND, int32_t WIDTH, int32_t& ROOM, std::string& OUTLIN,
            int32_t& OK, std::string& ERRMES);
// The first two lines of a syntax-error report: LINE, then a "?" under
// column S (tabs kept so that it lines up). ERRMES is only set when the
// report fails.
void show_column(const std::string& LINE, int32_t S, std::string& ERRMES);

// Number of decimal digits of 0..999999; 0 with "E-NUMBER too large" beyond.
int32_t NUMLEN(int32_t NUMBER, std::string& ERRMES);

// Sets the listed elements of ARRAY to VALUE: all NTOT when N = NTOT, else
// the N elements named by LIST(LSTPTR+1 .. LSTPTR+N), advancing LSTPTR. A
// component number outside 1..NTOT (or beyond the array) is refused with a
// message and "E-Component number out of range"; nothing is written then.
void VLSET(int32_t NTOT, int32_t N, int32_t VALUE, const std::vector<int32_t>& LIST,
           int32_t& LSTPTR, std::vector<int32_t>& ARRAY, std::string& ERRMES);
void VLSET(int32_t NTOT, int32_t N, float VALUE, const std::vector<int32_t>& LIST,
           int32_t& LSTPTR, std::vector<float>& ARRAY, std::string& ERRMES);

// Collects increasing integers into runs and prints them on UNIT, wrapped
// to the smaller of MAXWID and OUTLIN's length. ADD 1 feeds NUM, ADD 0 ends.
void WQLSTC(int32_t UNIT, int32_t MAXWID, std::string& OUTLIN, int32_t ADD, int32_t NUM,
            int32_t& ACTIVE, int32_t& HI, int32_t& LO, int32_t& POS, std::string& ERRMES);
void WQLSPR(int32_t UNIT, std::string& OUTLIN, int32_t WIDTH, int32_t& POS, int32_t M, int32_t N,
            int32_t FLUSH, std::string& ERRMES);

}  // namespace novek
