// Text data files: the "how much data" statement, the layouts of real and
// integer arrays, strings and set mappings, and the row writers and line
// readers of numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "textdata/types.h"

namespace novek {

// ---- The "how much data" statement -------------------------------------

// Compares the data type found (NEWTP) with the one expected (EXTP).
void WQCDT(char EXTP, char NEWTP, int32_t& same, std::string& ERRMES);

// What TXHMDF read.
struct HmdRead {
  Dim7 sizes{1, 1, 1, 1, 1, 1, 1};
  int32_t nsizes = 0;
  std::string order = "row";  // "row", "col", "sso"; "xxx" after a bad one
  int32_t nothing = 1;        // end of file before any word
  int32_t DONE = 1;
  int32_t hflag = 0;
  std::string header = "    ";
  int32_t lflag = 0;
  std::string lname;
  int32_t cflag = 0;
  std::string cname;
};
// Reads one statement from ACTUN, the data type expected being dtype.
void TXHMDF(int32_t ACTUN, char dtype, HmdRead& r, std::string& ERRMES);

// Arguments of TXPHMD that travel together.
struct HmdStep {
  char ACTTP = 'w';
  int32_t IUNIT = 0;
  char RQDTP = 'r';
  int32_t KNOWSZ = 1;
  int32_t KEEP1 = 0;
  std::string DFTOPT = "row";
  char SEPCH = ',';
  int32_t SOLFLG = 0;
  int32_t showas = 0;
  Dim7 declared{1, 1, 1, 1, 1, 1, 1};
  int32_t labelled = 0;
  HmdHeader hdr;
  // out
  int32_t reading = 0, writing = 0, terminal = 0;
  Dim7 shown{1, 1, 1, 1, 1, 1, 1};
  int32_t nshown = 0;
  Dim7 dimno{0, 0, 0, 0, 0, 0, 0};
  int32_t exact = 0;
  int32_t DONE = 1;
};
void TXPHMD(HmdStep& h, std::string& ERRMES);

// ---- Submatrix comments, GAMS-form preamble, order question -------------

// "(" items ")" over ACDIM dimensions: positions, ranges p-q, 0 or %n.
void WQCPSZ(int32_t ACDIM, const Dim7& pos, const Dim7& N, std::string& CHAR,
            int32_t& len, std::string& ERRMES, size_t capacity = 200);

// One submatrix comment. pos: in and out (the two matrix dimensions become
// -1); mdim: dimension numbers of the two matrix dimensions.
void TXSMHD(int32_t IUNIT, int32_t NDIM, int32_t labelled, const std::string& CNAME,
            char sep, const Dim7& SETNO, Dim7& pos, const std::array<int32_t, 2>& mdim,
            const Dim7& shown, const SetTables& sets, std::string& ERRMES);

// Comment preamble of a new file of the GAMS form.
void TXTBGF(const std::string& ACTION, int32_t IUNIT, std::string& ERRMES);

// Asks whether the data will be typed in row or column order.
void TXORTR(int32_t nshown, std::string& DFTOPT, std::string& ERRMES);

// ---- Real arrays --------------------------------------------------------

struct R7Args {
  char ACTTP = 'w';
  int32_t IUNIT = 0;
  char AVCH = 'v';
  int32_t KNOWSZ = 1;
  int32_t KEEP1 = 0;
  int32_t NDIM = 0;
  Dim7 ADIM{1, 1, 1, 1, 1, 1, 1};
  std::span<float> ARRAY;
  Dim7 ASTART{1, 1, 1, 1, 1, 1, 1};
  int64_t DVEC = 0;
  std::string DVECNM = "DVEC";
  std::span<float> VEC;
  int64_t VSTART = 1;
  Dim7 SZ{1, 1, 1, 1, 1, 1, 1};
  std::string DFTOPT = "row";
  char SEPCH = ',';
  int32_t SOLFLG = 0;
  int32_t LINEW = 80;
  int32_t NOLAB = 0, SETINF = 0;
  std::string CNAME;
  Dim7 SETNO{0, 0, 0, 0, 0, 0, 0};
  Dim7 ELPOS{0, 0, 0, 0, 0, 0, 0};
  SetTables sets;
  int32_t REPRT = 0;
  // Reading with the sizes taken from the file (KNOWSZ 0): the number of
  // values the caller wants, -1 for any. When the file's sizes give another
  // number, nothing more is read and no room is checked: DONE 1 with SZ
  // the sizes found, the caller refusing the file for its count.
  int64_t WANT = -1;
  int32_t DONE = 0;  // out
  HmdHeader hdr;
};
void RWR7TX(R7Args& a, std::string& ERRMES);
void R7RVTX(int32_t IUNIT, const std::string& DFTOPT, const Dim7& RDSZ,
            int32_t NSHOWN, std::span<float> VEC, int64_t DVEC, int64_t VSTART,
            int32_t& DONE, std::string& ERRMES);

// ---- Integer arrays -----------------------------------------------------

struct I2Args {
  char ACTTP = 'w';
  int32_t IUNIT = 0;
  std::string DFTOPT = "row";
  int32_t NDIM = 0;
  std::span<int32_t> IARRAY;
  char SEPCH = ',';
  int32_t LINEW = 80;
  std::array<int32_t, 2> ADIM{1, 1}, ASTART{1, 1}, SZ{1, 1};
  int32_t NOLAB = 0, SETINF = 0;
  std::string CNAME;
  std::array<int32_t, 2> SETNO{0, 0};
  std::array<int32_t, 2> ELPOS{0, 0};  // not read
  SetTables sets;
  int32_t REPRT = 0;
  int32_t DONE = 0;  // out
  HmdHeader hdr;
};
void RWI2TX(I2Args& a, std::string& ERRMES);
void R2IATX(int32_t IUNIT, const std::array<int32_t, 2>& ADIM, std::span<int32_t> IARRAY,
            const std::array<int32_t, 2>& ASTART, const std::array<int32_t, 2>& SZ,
            int32_t nshown, int32_t FLSZ1, int32_t FLSZ2, const std::string& DFTOPT,
            int32_t& DONE, std::string& ERRMES);
void TXWISS(int32_t IUNIT, std::span<const int32_t> IA, int64_t START, int64_t N,
            int64_t STEP, int32_t LINEW, char SEPCH, int32_t& DONE,
            std::string& ERRMES);

// ---- Strings and set mappings -------------------------------------------

void TXWCAR(int32_t IUNIT, std::span<const std::string> CARRAY, int32_t L,
            int32_t CSTART, int32_t NSTR, int32_t STRLEN, const HmdHeader& hdr,
            std::string& ERRMES);
void WRMPTX(char WRTP, int32_t IUNIT, const std::string& MAPNAM,
            std::span<const int32_t> MAPVAL, int64_t MAPOFF, int32_t DOMSET,
            int32_t CODSET, const SetTables& sets, std::string& ERRMES);

}  // namespace novek
