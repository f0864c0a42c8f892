// Diagnostic listings of the default sparse solver's stored arrays at print
// levels 3 (at most ten items of each list and the first column of up to
// ten blocks) and 4 (everything), written on a listing unit.
#pragma once

#include <cstdint>
#include <string>

namespace novek::sparse {

// What every listing reads: the unit (nothing is written unless positive),
// the print level, the matrix size, KEEP, and the stored entries (A may be
// null when only the pattern is listed).
struct Ma48Listing {
  int32_t mp = 0, level = 3, M = 0, N = 0, NB = 0;
  const int32_t* KEEP = nullptr;
  const int32_t* IRN = nullptr;
  const float* A = nullptr;
};

// The stored entries by blocks: the diagonal blocks column by column, then
// the entries outside them.
void listPermuted(const Ma48Listing& L, const std::string& title);
// The factors of every factorised block: the L and U parts of its sparse
// columns and its full part.
void listFactors(const Ma48Listing& L);
// The entry map JCN(1..NE).
void listJcnMap(const Ma48Listing& L, int32_t NE, const int32_t* JCN);
// The row and column permutations held in KEEP(1..M+N).
void listPermutations(const Ma48Listing& L);
// One pointer section of KEEP (count values from KEEP(offset+1)).
void listPointers(const Ma48Listing& L, const std::string& label, int64_t offset, int64_t count);
// The block triples: orders, triangular flags and, when asked, factor
// positions; with ICNTL(8) nonzero the counts of changed columns.
void listBlockStructure(const Ma48Listing& L, bool withKblock, bool withLblock);

}  // namespace novek::sparse
