// The model storage module: one object per coefficient number (C00001 to
// C00366), per updated coefficient (U and the coefficient's number) and per
// variable number (V00001 to V00362), and the simulation-results vector
// SIMRES that holds the packed solution vector. Arrays have lower bound 1 in
// every dimension, the first index varying fastest; scalars always exist.
// The library reaches the objects by number through the routines below; the
// generated routines use the names of names.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modules/alloc.h"
#include "storage/shapes.h"

namespace novek {

// An allocatable model array of rank 1 to 4.
template <class T>
struct ModelArray {
  std::vector<T> v;
  bool on = false;
  int rank = 0;
  int64_t ext[4] = {1, 1, 1, 1};  // extents as allocated (never below 0)

  bool allocated() const { return on; }
  // Number of elements as allocated.
  int64_t count() const { return static_cast<int64_t>(v.size()); }
  T* data() { return v.data(); }
  const T* data() const { return v.data(); }
  T& operator()(int64_t i1) { return v[static_cast<size_t>(i1 - 1)]; }
  T& operator()(int64_t i1, int64_t i2) {
    return v[static_cast<size_t>((i1 - 1) + ext[0] * (i2 - 1))];
  }
  T& operator()(int64_t i1, int64_t i2, int64_t i3) {
    return v[static_cast<size_t>((i1 - 1) + ext[0] * ((i2 - 1) + ext[1] * (i3 - 1)))];
  }
  T& operator()(int64_t i1, int64_t i2, int64_t i3, int64_t i4) {
    return v[static_cast<size_t>(
        (i1 - 1) + ext[0] * ((i2 - 1) + ext[1] * ((i3 - 1) + ext[2] * (i4 - 1))))];
  }
};

using RealArray = ModelArray<float>;
using IntArray = ModelArray<int32_t>;

struct Novek {
  // Coefficients: real arrays, integer arrays (C00002), real scalars and
  // integer scalars (C00055, C00110), each indexed by coefficient number.
  std::array<RealArray, kNumCoefficients + 1> C;
  std::array<IntArray, kNumCoefficients + 1> CI;
  std::array<float, kNumCoefficients + 1> CS{};
  std::array<int32_t, kNumCoefficients + 1> CIS{};
  // Update arrays and scalar update values, by coefficient number.
  std::array<RealArray, kNumCoefficients + 1> U;
  std::array<float, kNumCoefficients + 1> US{};
  // Variables: arrays and scalars, by variable number.
  std::array<RealArray, kNumVariables + 1> V;
  std::array<float, kNumVariables + 1> VS{};
  // Simulation-results vector, allocated once by ALLSMR and never freed.
  int32_t DSMRES = 0;
  Store<float> SIMRES;
};

extern Novek NOVEK;

// Coefficient arrays and copies by number. SSZ points at SSZ(1) of a set
// table of MMNST rows. Numbers without an array do nothing.
void SSAL1C(int32_t N, int32_t MMNST, const int32_t* SSZ, std::string& ERRMES);
// Number of elements of coefficient N as allocated (1 for a scalar).
int64_t SSCSZ(int32_t N, std::string& ERRMES);
// Coefficient N into the store (RCMEM for a real coefficient, ICMEM for an
// integer one), element 1 first; DRCMEM and DICMEM are the entries available
// from RCMEM and ICMEM on.
void SSCTRI(int32_t MMNST, const int32_t* SSZ, int32_t N, int64_t DRCMEM, float* RCMEM,
            int64_t DICMEM, int32_t* ICMEM, std::string& ERRMES);
// The store back into coefficient N.
void SSRITC(int32_t MMNST, const int32_t* SSZ, int32_t N, int64_t DRCMEM, const float* RCMEM,
            int64_t DICMEM, const int32_t* ICMEM, std::string& ERRMES);

// Update arrays: SSALUC allocates all 59 update arrays; SSCTU copies the
// update array of coefficient N into UCMEM from entry 1.
void SSALUC(int32_t MMNST, const int32_t* SSZ, std::string& ERRMES);
void SSCTU(int32_t MMNST, const int32_t* SSZ, int32_t N, int64_t DUCMEM, float* UCMEM,
           std::string& ERRMES);

// Variables: SSALVC allocates all 324 variable arrays; SSVSZ gives the number
// of values of variable N; SSVTS1 copies variable N (backsolved) into SIMRES
// from POS, SSSTV1 copies SIMRES from POS into variable N (not backsolved).
void SSALVC(int32_t MMNST, const int32_t* SSZ, std::string& ERRMES);
int64_t SSVSZ(int32_t N, std::string& ERRMES);
void SSVTS1(int32_t N, int64_t POS, std::string& ERRMES);
void SSSTV1(int32_t N, int64_t POS, std::string& ERRMES);

// Moves one solution column between SIMRES and the variables: FROMTO "f"
// copies the blocks of the variables marked "c" into their arrays, "t" the
// arrays of the variables marked "b" or "B" into their blocks. VCST holds
// the status letters of variables 1 to NUMVAR.
void SSVFTS(std::string_view FROMTO, int32_t NUMVAR, std::string_view VCST,
            std::string& ERRMES);

// Allocates SIMRES with N entries (none when N is below 1); DSMRES = N.
void ALLSMR(int32_t N, std::string& ERRMES);

}  // namespace novek
