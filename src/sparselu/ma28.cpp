// The MA28 drivers: argument and entry checks, sorting by rows, duplicate
// summing, block form, elimination, the permutation of the off-diagonal part
// into pivot order, refactorisation on the stored pattern, and the solve.
#include "sparselu/ma28.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "sparselu/index1.h"
#include "sparselu/ma30.h"
#include "sparselu/mc20.h"
#include "sparselu/mc22.h"
#include "sparselu/mc23.h"
#include "sparselu/messages.h"
#include "sparselu/mc24.h"

namespace novek {

using sparse::V1;

// Resets the storage split to 0, 0 as well, so a refactorisation that follows without a new
// analysis or a restored IPART ends with kMa28BadStructure: f = 0 fails the test f < 1.
void BDMA28() {
  MA28E = Ma28eBlock();
  MA28F = Ma28fBlock();
  MA28H = Ma28hBlock();
  MA28P = Ma28pBlock();
}

namespace {

// An error is known by a leading 'E' in ERRMES; an empty string or any other text lets the work go
// on.
bool isError(const std::string& e) { return !e.empty() && e[0] == 'E'; }

// A message with up to two integers and one real, to the terminal.
void msg(std::string_view p1, std::string_view p2, int32_t i1, int32_t i2, float r1,
         std::string& ERRMES) {
  // Once an error stands in ERRMES nothing more is written, so a later message cannot replace the
  // first error.
  if (isError(ERRMES)) return;
  WQTOG('t', 0, p1, p2, "\\x", " ", " ", " ", i1, i2, r1, 0.0f, ERRMES);
}

// The driver's own error line: the head in 36 columns, the text from 37.
void driverLine(char which, const std::string& text, std::string& ERRMES) {
  if (isError(ERRMES)) return;
  const std::string head = which == 'A' ? " Error return from MA28A because"
                                        : " Error return from MA28B because";
  sparse::writeTerminal("%t", sparse::padded(head, 36) + text, 0, ERRMES);
}

std::string tenCols(int64_t v) { return sparse::fmtI(v, 10); }

// Sections of IKEEPM.
struct Keep {
  // Pointers into the caller's array, not copies, in five sections of n each. With n = 3, loffd
  // starts at k[12], so the array needs 5n entries for as long as the Keep is in use.
  const int32_t *ilen, *ip, *iq, *lrowl, *loffd;
  Keep(const int32_t* k, int64_t n)
      : ilen(k), ip(k + n), iq(k + 2 * n), lrowl(k + 3 * n), loffd(k + 4 * n) {}
};

void growth(int32_t N, std::span<float> A, std::span<int32_t> ICN, int32_t LICN, const Keep& k,
            std::span<float> W) {
  if (!MA28E.GRWEST) return;
  // The factors start at position f, behind the off-diagonal part, so both arrays are handed over
  // from there and the length shrinks to match: LICN = 100 and f = 21 leave 80 positions.
  const int32_t f = MA28P.IPART[0];
  MC24A(N, ICN.data() + (f - 1), A.data() + (f - 1), LICN - f + 1, k.ilen, k.lrowl, W.data());
  // The largest input entry is added to what MC24A leaves in W[0]; W[1] keeps that entry by itself
  // when N leaves room for it.
  W[0] += MA28H.AMAXIN;
  if (N > 1) W[1] = MA28H.AMAXIN;
}

// The stored structure that MA28BX, MA28DX and MA30BX read must describe
// arrays of the given lengths: sizes, permutations and stored indices.
bool structureOk(int32_t N, int32_t f, int32_t l, int32_t LICN, std::span<const int32_t> ICN, const Keep& k,
                 std::span<int32_t> IW) {
  // l = f - 1 stands for an empty factor area and passes. The bound l <= LICN must hold before the
  // scan of ICN at the end, which reads up to position l.
  if (f < 1 || l < f - 1 || l > LICN) return false;
  // The sums are 64-bit because lengths from a damaged IKEEPM could overflow 32 bits and then seem
  // to match the split.
  int64_t flen = 0, olen = 0;
  for (int32_t i = 0; i < N; ++i) {
    if (k.ilen[i] < 0 || k.lrowl[i] < 0 || k.lrowl[i] > k.ilen[i]) return false;
    flen += k.ilen[i];
  }
  if (flen != int64_t(l) - f + 1) return false;
  // A first off-diagonal length of -1 says there is no off-diagonal part; the factors must then
  // start at 1, and the other lengths are not read, since MA28AX leaves them unset without block
  // form.
  if (k.loffd[0] == -1) {
    if (f != 1) return false;
  } else {
    for (int32_t i = 0; i < N; ++i) {
      if (k.loffd[i] < 0) return false;
      olen += k.loffd[i];
    }
    if (olen != int64_t(f) - 1) return false;
  }
  for (int32_t i = 0; i < 2 * N; ++i) IW[size_t(i)] = 0;
  for (int32_t i = 0; i < N; ++i) {
    // The signs carry other facts: a negative IP ends a block, a negative IQ marks a singular
    // pivot. IW[0..N) and IW[N..2N) note the rows and columns met, so a number that comes twice is
    // refused and both lists are true permutations.
    const int32_t r = std::abs(k.ip[i]), c = std::abs(k.iq[i]);
    if (r < 1 || r > N || c < 1 || c > N || IW[size_t(r - 1)] || IW[size_t(N + c - 1)])
      return false;
    IW[size_t(r - 1)] = 1;
    IW[size_t(N + c - 1)] = 1;
  }
  for (int32_t p = 0; p < l; ++p)
    if (ICN[size_t(p)] < 1 || ICN[size_t(p)] > N) return false;
  return true;
}

}  // namespace

bool MA28FactorsSound(int32_t N, int32_t FIRST, int32_t LAST, const int32_t* ICN, const int32_t* IKEEPM) {
  if (N < 1 || LAST < 0) return false;
  std::vector<int32_t> iw(2 * size_t(N));
  // LAST also serves as the array length, so nothing beyond it is read, and the marks go to a
  // local array instead of the caller's workspace.
  return structureOk(N, FIRST, LAST, LAST, std::span<const int32_t>(ICN, size_t(LAST)), Keep(IKEEPM, N), iw);
}

void MA28AX(int32_t N, int32_t NZ, std::span<float> A, int32_t LICN, std::span<int32_t> IRN,
            int32_t LIRN, std::span<int32_t> ICN, float U, std::span<int32_t> IKEEPM,
            std::span<int32_t> IW, std::span<float> W, int32_t& IFLAG, std::string& ERRMES) {
  // The order of the argument tests matters: the array lengths come last because N, LICN and LIRN
  // are turned into unsigned sizes there, and a negative one would become huge.
  IFLAG = 0;
  // 1. Settings into the kernel blocks.
  MA30E.LP = MA28E.LP;
  MC23B.LP = MA28E.LP;
  MA30E.ABTSTR = MA28F.ABTSTR;
  MA30E.ABTNUM = MA28F.ABTNUM;
  MC23B.ABTSNG = MA28F.ABTSTR;
  MA30I.DRPTOL = MA28H.DRPTOL;
  MA30I.MAXSRC = MA28H.MAXSRC;
  MA30I.LBIG = MA28H.LBIG;
  auto trace = [&]() {
    if (isError(ERRMES)) PERET("MA28AX");
  };
  // 2. Arguments.
  if (N < 1) {
    IFLAG = -8;
    driverLine('A', "N OUT OF RANGE = " + tenCols(N), ERRMES);
  } else if (NZ < 1) {
    IFLAG = -9;
    driverLine('A', "NZ NON POSITIVE = " + tenCols(NZ), ERRMES);
  } else if (LICN < NZ) {
    IFLAG = -10;
    driverLine('A', "LICN TOO SMALL = " + tenCols(LICN), ERRMES);
  } else if (LIRN < NZ) {
    IFLAG = -11;
    driverLine('A', "LIRN TOO SMALL = " + tenCols(LIRN), ERRMES);
  } else if (A.size() < size_t(LICN) || ICN.size() < size_t(LICN) || IRN.size() < size_t(LIRN) ||
             IKEEPM.size() < 5 * size_t(N) || IW.size() < 8 * size_t(N) || W.size() < size_t(N)) {
    IFLAG = kMa28ArraysTooShort;
    driverLine('A', "ARRAYS SHORTER THAN N, NZ, LICN, LIRN NEED", ERRMES);
  }
  if (IFLAG != 0) return trace();
  const int64_t n = N;
  V1<float> a(A.data());
  V1<int32_t> icn(ICN.data()), irn(IRN.data()), iw(IW.data());
  int32_t* keep = IKEEPM.data();
  V1<int32_t> ilen(keep), ip(keep + n), iq(keep + 2 * n), lrowl(keep + 3 * n),
      loffd(keep + 4 * n);
  // 3. Entries out of range: all are reported.
  for (int32_t k = 1; k <= NZ; ++k) {
    const int32_t i = irn(k), j = icn(k);
    if (i >= 1 && i <= N && j >= 1 && j <= N) continue;
    // IFLAG is still 0 at the first bad entry, so the heading is written once. Nothing has been
    // sorted yet when the call returns for this reason.
    if (IFLAG == 0 && !isError(ERRMES))
      WQTO1("\\n Error return from MA28A because indices %s\\n", "found out of range.", 0, ERRMES);
    IFLAG = -12;
    msg(" Element number %i with value %r is out of range with", "\\x", k, 0, a(k), ERRMES);
    if (!isError(ERRMES)) WQTO2("  indices %i and %i.\\x", "\\x", " ", " ", i, j, ERRMES);
  }
  if (IFLAG != 0) return trace();
  // 4. Sort by rows; the row starts go to the first section of IW.
  MC20A(N, NZ, A.data(), ICN.data(), IW.data(), IRN.data(), 0);
  // 5. Duplicates and the largest entry, row by row; the rows are closed up.
  V1<int32_t> first(IW.data() + n), seen(IW.data() + 2 * n);
  for (int32_t j = 1; j <= N; ++j) seen(j) = 0;
  MA28H.AMAXIN = 0.0f;
  bool dups = false;
  int32_t w = 1;
  for (int32_t i = 1; i <= N; ++i) {
    const int32_t s = iw(i), e = (i < N) ? iw(i + 1) : NZ + 1;
    const int32_t rowStart = w;
    // w never passes p, so entries are written over places already read. A first row with columns
    // 3, 5, 3 and values 1, 2, 4 becomes 3: 5 and 5: 2, leaving w = 3 and a row length of 2.
    for (int32_t p = s; p < e; ++p) {
      const int32_t j = icn(p);
      if (seen(j) == i) {
        const int32_t q = first(j);
        a(q) += a(p);
        // The maximum also covers partial sums and does not fall again: duplicates 4 and -4 leave
        // a stored zero in the pattern but AMAXIN at 4.
        MA28H.AMAXIN = std::max(MA28H.AMAXIN, std::fabs(a(q)));
        msg("\\n Duplicate element in position %i, %i with value %r.", "\\x", i, j, a(p), ERRMES);
        dups = true;
        continue;
      }
      seen(j) = i;
      first(j) = w;
      a(w) = a(p);
      icn(w) = j;
      MA28H.AMAXIN = std::max(MA28H.AMAXIN, std::fabs(a(w)));
      ++w;
    }
    ilen(i) = w - rowStart;
  }
  if (isError(ERRMES)) return trace();
  // From here on the count after summing applies, which is smaller than NZ when there were
  // duplicates.
  const int32_t nz = w - 1;
  // 6. Block form.
  std::array<int32_t, 2>& part = MA28P.IPART;
  if (!MA28E.BLKTRI) {
    part[0] = 1;
    // MA30AX expects the rows at the top end of the arrays, with free room below for the factors.
    // On entry IPART[1] is the start of these rows; on a successful return it is the last factor
    // position.
    part[1] = LICN - nz + 1;
    // Copying from the last entry down keeps overlapping ranges intact. With LICN = 10 and nz = 4,
    // positions 4 to 1 go to 10 to 7; when nz = LICN the entries are already in place.
    for (int32_t k = nz; k >= 1 && part[1] != 1; --k) {
      a(part[1] + k - 1) = a(k);
      icn(part[1] + k - 1) = icn(k);
    }
    for (int32_t i = 1; i <= N; ++i) {
      // Positive signs throughout make the whole matrix a single block for MA30AX.
      ip(i) = i;
      iq(i) = i;
    }
    loffd(1) = -1;
  } else {
    MC23AX(N, ICN.data(), A.data(), LICN, ilen.ptr(1), part.data(), ip.ptr(1), iq.ptr(1),
           loffd.ptr(1), IW.data(), IW.data() + 5 * n, ERRMES);
    if (isError(ERRMES)) return trace();
    if (part[0] < 1) {
      IFLAG = part[0] == -1 ? -1 : -7;
      driverLine('A', "ERROR RETURN FROM MC23A/AD", ERRMES);
      return trace();
    }
  }
  // 7. Elimination.
  float u = U;
  int32_t* s = IW.data();
  // The eight work sections use up the 8N of IW. IRN becomes the column file and loses the row
  // indices, so a caller who wants to refactorise needs its own copy of the indices for MA28BX.
  MA30AX(N, ICN.data(), A.data(), LICN, ilen.ptr(1), lrowl.ptr(1), part.data(), ip.ptr(1),
         iq.ptr(1), IRN.data(), LIRN, s, s + n, s + 2 * n, s + 3 * n, s + 4 * n, s + 5 * n,
         s + 6 * n, s + 7 * n, u, IFLAG, ERRMES);
  // The counters are copied before the outcome is tested, so that after a failure for lack of room
  // MINIRN and MINICN can guide the next array lengths. They are raised to NZ because shorter
  // arrays are refused at entry.
  MA28H.NDRPD = MA30I.NDRPD;
  MA28H.BIG = MA30I.BIG;
  MA28F.IRNCP = MA30CT.IRNCP;
  MA28F.ICNCP = MA30CT.ICNCP;
  MA28F.NRANK = MA30CT.NRANK;
  MA28F.MINIRN = std::max(MA30CT.MINIRN, NZ);
  MA28F.MINICN = std::max(MA30CT.MINICN, NZ);
  if (isError(ERRMES)) return trace();
  if (IFLAG < 0) {
    driverLine('A', "ERROR RETURN FROM MA30A/AD", ERRMES);
    return trace();
  }
  // 8. The off-diagonal part into pivot order.
  if (loffd(1) != -1 && part[0] > 1)
    MC22A(N, ICN.data(), A.data(), part[0] - 1, loffd.ptr(1), ip.ptr(1), iq.ptr(1), IW.data(),
          IRN.data());
  // 9. Growth estimate.
  growth(N, A, ICN, LICN, Keep(keep, n), W);
  // 10. Duplicates.
  if (dups && IFLAG >= 0) IFLAG = -14;
}

void MA28BX(int32_t N, int32_t NZ, std::span<float> A, int32_t LICN,
            std::span<const int32_t> IROWN, std::span<const int32_t> JCOLN,
            std::span<int32_t> ICN, std::span<const int32_t> IKEEPM, std::span<int32_t> IW,
            std::span<float> W, int32_t& IFLAG, std::string& ERRMES) {
  auto trace = [&]() {
    if (isError(ERRMES)) PERET("MA28BX");
  };
  // 1. A pattern with dropped entries cannot take the new values.
  if (MA28H.NDRPD != 0) {
    IFLAG = -15;
    WQTO2("\\n Error return from MA28B with IFLAG %i.", "\\n %i entries dropped from structure by MA28A.",
          " ", " ", IFLAG, MA28H.NDRPD, ERRMES);
    return trace();
  }
  // 2. Arguments, then the arrays and the stored structure they must hold.
  IFLAG = 0;
  MA30G.PIVRAT = MA28F.PIVRAT;
  MA30E.LP = MA28E.MP;
  if (N < 1) {
    IFLAG = -11;
    driverLine('B', "N OUT OF RANGE = " + tenCols(N), ERRMES);
  } else if (NZ < 1) {
    IFLAG = -10;
    driverLine('B', "NZ NON POSITIVE = " + tenCols(NZ), ERRMES);
  } else if (LICN < NZ) {
    IFLAG = -9;
    driverLine('B', "LICN TOO SMALL = " + tenCols(LICN), ERRMES);
  } else if (A.size() < size_t(LICN) || ICN.size() < size_t(LICN) || IROWN.size() < size_t(NZ) ||
             JCOLN.size() < size_t(NZ) || IKEEPM.size() < 5 * size_t(N) ||
             IW.size() < 5 * size_t(N) || W.size() < size_t(N)) {
    IFLAG = kMa28ArraysTooShort;
    driverLine('B', "ARRAYS SHORTER THAN N, NZ, LICN NEED", ERRMES);
  } else if (!structureOk(N, MA28P.IPART[0], MA28P.IPART[1], LICN, ICN, Keep(IKEEPM.data(), N), IW)) {
    IFLAG = kMa28BadStructure;
    driverLine('B', "STORED FACTOR STRUCTURE IS INCONSISTENT", ERRMES);
  }
  if (IFLAG != 0) return trace();
  const int64_t n = N;
  const Keep k(IKEEPM.data(), n);
  // 3. The new values into the pattern.
  float largest = 0.0f;
  // IW is split into 3N integers for the pivot positions and block numbers and 2N for the row
  // starts, together the 5N asked for.
  MA28DX(N, A.data(), LICN, IROWN.data(), JCOLN.data(), NZ, ICN.data(), k.ilen, k.lrowl, k.loffd,
         k.ip, k.iq, IW.data(), IW.data() + 3 * n, largest, IFLAG, ERRMES);
  MA28H.AMAXIN = largest;
  if (isError(ERRMES)) return trace();
  if (IFLAG < 0) {
    driverLine('B', " error return from MA28D.", ERRMES);
    return trace();
  }
  // Must be saved now, since MA30BX sets IFLAG back to 0. N + 1 cannot be confused with a row
  // number, which is at most N.
  const bool dups = IFLAG == N + 1;
  // 4. Refactorise.
  MA30BX(N, ICN.data(), A.data(), LICN, k.ilen, k.lrowl, MA28P.IPART[0], k.ip, k.iq, W.data(),
         IW.data(), IFLAG, ERRMES);
  MA28F.MINRAT = MA30G.MINRAT;
  if (isError(ERRMES)) return trace();
  if (IFLAG < 0) {
    // MA30BX returns minus the row whose pivot failed; the caller gets -2, and the row number
    // appears in the kernel's message alone. A positive row, for a small pivot ratio, is passed
    // on.
    IFLAG = -2;
    driverLine('B', "ERROR RETURN FROM MA30B/BD", ERRMES);
    return trace();
  }
  // 5. Growth estimate and duplicates.
  growth(N, A, ICN, LICN, k, W);
  // Replaces a positive row number too; MA28F.MINRAT still tells how small the ratio became.
  if (dups && IFLAG >= 0) IFLAG = -14;
}

void MA28C(int32_t N, std::span<const float> A, int32_t LICN, std::span<const int32_t> ICN,
           std::span<const int32_t> IKEEPM, std::span<float> X, std::span<float> W,
           int32_t MODSOL) {
  // The storage split comes from the global MA28P, so it must belong to the factors passed in. A
  // caller that keeps several factorisations has to put back the matching IPART before the solve.
  const Keep k(IKEEPM.data(), N);
  MA30C(N, ICN.data(), A.data(), LICN, k.ilen, k.lrowl, k.loffd, MA28P.IPART.data(), k.ip, k.iq,
        X.data(), W.data(), MODSOL);
  MA28F.RSDMAX = MA30H.RSDMAX;
}

void MA28DX(int32_t N, float* A, int32_t /*LICN*/, const int32_t* IROWN, const int32_t* JCOLN,
            int32_t NZ, int32_t* ICN, const int32_t* ILEN, const int32_t* LROWL,
            const int32_t* LOFFD, const int32_t* IP, const int32_t* IQ, int32_t* IW3,
            int32_t* IW2, float& LARGEST, int32_t& IFLAG, std::string& ERRMES) {
  V1<float> a(A);
  V1<int32_t> icn(ICN);
  V1<const int32_t> irown(IROWN), jcoln(JCOLN), len(ILEN), lrowl(LROWL), loffd(LOFFD), ip(IP),
      iq(IQ);
  const int64_t n = N;
  V1<int32_t> rowPos(IW3), colPos(IW3 + n), blk(IW3 + 2 * n), offStart(IW2), facStart(IW2 + n);
  IFLAG = 0;
  LARGEST = 0.0f;
  // 1. Positions in pivot order, block numbers and row starts.
  int32_t b = 1;
  for (int32_t i = 1; i <= N; ++i) {
    // Inverts the permutations: IP = 2, -3, 1 gives rows 2, 3, 1 the positions 1, 2, 3, and the
    // negative sign closes the first block, so the block numbers are 1, 1, 2.
    rowPos(std::abs(ip(i))) = i;
    colPos(std::abs(iq(i))) = i;
    blk(i) = b;
    if (ip(i) < 0) ++b;
  }
  const bool offd = loffd(1) >= 0;
  int32_t pos = 1;
  if (offd)
    for (int32_t i = 1; i <= N; ++i) {
      offStart(i) = pos;
      pos += loffd(i);
    }
  pos = MA28P.IPART[0];
  for (int32_t i = 1; i <= N; ++i) {
    facStart(i) = pos;
    pos += len(i);
  }
  // Positions 1 to stored cover the off-diagonal part and the factors; slots beyond it belong to
  // no entry and carry no marks.
  const int32_t stored = MA28P.IPART[1];
  auto failed = [&](int32_t flag) { IFLAG = flag; };
  // The slot of the entry (ir, jc), or 0 after an error.
  auto target = [&](int32_t kk, int32_t ir, int32_t jc, float v) -> int32_t {
    if (ir < 1 || ir > N || jc < 1 || jc > N) {
      failed(-12);
      msg("\\n Element %i with value %r has", "\\x", kk, 0, v, ERRMES);
      if (!isError(ERRMES))
        WQTO2("  indices %i, %i which are out of range.\\x", "\\x", " ", " ", ir, jc, ERRMES);
      return 0;
    }
    // The blocks decide where to look: a row in an earlier block than its column lies in the zero
    // part, one in a later block in the off-diagonal part, and within one block i <= j means U and
    // i > j means L.
    const int32_t i = rowPos(ir), j = colPos(jc);
    if (blk(i) < blk(j)) {
      failed(-13);
      if (!isError(ERRMES))
        WQTO2("\\n (Is nonzero %i, %i in zero off-diagonal block.)", "\\x", " ", " ", ir, jc,
              ERRMES);
      return 0;
    }
    if (blk(i) > blk(j)) {
      if (offd)
        for (int32_t p = offStart(i); p < offStart(i) + loffd(i); ++p)
          if (std::abs(icn(p)) == j) return p;
    } else if (i <= j) {
      for (int32_t p = facStart(i) + lrowl(i); p < facStart(i) + len(i); ++p)
        if (std::abs(icn(p)) == j) return p;
    } else {
      // L can be searched by halving because MA30AX appends a row's multipliers in the order of
      // the pivot steps, so their column positions ascend. The U and off-diagonal parts are
      // scanned instead. Signs are ignored, as a negative index marks a filled slot.
      int32_t lo = facStart(i), hi = facStart(i) + lrowl(i) - 1;
      for (int32_t probe = 0; probe < N && lo <= hi; ++probe) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int32_t c = std::abs(icn(mid));
        if (c == j) return mid;
        if (c < j)
          lo = mid + 1;
        else
          hi = mid - 1;
      }
    }
    failed(-13);
    if (!isError(ERRMES))
      WQTO2("\\n (Element %i, %i was not in L/U pattern.)", "\\x", " ", " ", ir, jc, ERRMES);
    return 0;
  };
  // 2. Place the new values by cycles.
  for (int32_t k = 1; k <= NZ && IFLAG >= 0; ++k) {
    if (k <= stored && icn(k) < 0) continue;
    float v = a(k);
    int32_t ir = irown(k), jc = jcoln(k), kk = k;
    for (int32_t step = 1; step <= NZ; ++step) {
      const int32_t t = target(kk, ir, jc, v);
      if (t == 0) break;
      // The slot already holds a new value, so this one is a duplicate and is added; no value is
      // displaced and the cycle ends.
      if (icn(t) < 0) {
        a(t) += v;
        IFLAG = N + 1;
        break;
      }
      // No unplaced value is lost here: beyond NZ there are no new values, and those up to k have
      // already been picked up.
      if (t > NZ || t <= k) {
        a(t) = v;
        icn(t) = -icn(t);
        break;
      }
      // The slot still holds an unplaced new value. It is taken out before the overwrite, and its
      // own indices say where it goes next.
      const float nv = a(t);
      a(t) = v;
      icn(t) = -icn(t);
      v = nv;
      ir = irown(t);
      jc = jcoln(t);
      kk = t;
    }
  }
  // 4. Unmark the filled slots; slots that received nothing hold 0.
  for (int32_t p = 1; p <= stored; ++p) {
    if (icn(p) < 0) {
      icn(p) = -icn(p);
      LARGEST = std::max(LARGEST, std::fabs(a(p)));
    } else {
      a(p) = 0.0f;
    }
  }
  if (isError(ERRMES)) PERET("MA28DX");
}

}  // namespace novek
