// Moving a part of a coefficient between the full array and the packed
// vector that files, the terminal and the Display file exchange: some
// arguments fixed to one element, others running over a subset reached
// through a chain of subset maps or intertemporal offsets.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace novek {

// ACT 't' moves DSVECT (the part packed in column-major order, extents
// N(1) x N(2) x ...) into the part of A (declared extents BD, column-major);
// ACT 'f' moves the part of A into DSVECT. In dimension d the packed index i
// is carried through the d-th chain of MPSK (NSSMAP(d) entries, the chains
// of the dimensions one after the other): for a positive count each entry e
// gives i = SSMP(i + e), for a negative count i = SSIOS(e) + i. The array
// position is then BS(d) + i - 1.
//
// CAP is the capacity of DSVECT and DSNAME its name: a part larger than CAP
// with ACT 'f' and a name other than "?" is the capacity report of INCPAR;
// every other argument fault is an internal error. SSMP, MPSK and SSIOS are
// the whole tables (their sizes are DSSMP, MXMPSK and MMNSS); every index
// taken from them is checked before use and nothing is moved unless every
// position of the part lies inside A.
void KMTRSS(char ACT, int64_t CAP, std::string_view DSNAME, std::span<float> DSVECT,
            const std::array<int32_t, 7>& N, const std::array<int32_t, 7>& BD, std::span<float> A,
            const std::array<int32_t, 7>& BS, std::span<const int32_t> SSMP,
            const std::array<int32_t, 7>& NSSMAP, std::span<const int32_t> MPSK,
            std::span<const int32_t> SSIOS, std::string& ERRMES);

// The same for integer arrays of at most two dimensions.
void KMTISS(char ACT, int64_t CAP, std::string_view DSNAME, std::span<int32_t> DSVECT,
            const std::array<int32_t, 2>& N, const std::array<int32_t, 2>& BD,
            std::span<int32_t> A, const std::array<int32_t, 2>& BS,
            std::span<const int32_t> SSMP, const std::array<int32_t, 2>& NSSMAP,
            std::span<const int32_t> MPSK, std::span<const int32_t> SSIOS,
            std::string& ERRMES);

}  // namespace novek
