// Names of the update arrays and values for the generated routines: U
// followed by the number of the coefficient they update.
#pragma once

#include "storage/model.h"

namespace novek {

// Scalar updates are bound to US, the others to U, following the form in shapes.cpp: of the
// updated coefficients, 1, 211, 212 and 213 are scalars. A new name must pick the same side, or it
// would refer to an element that holds no value of the model.
inline float& U00001 = NOVEK.US[1];
// The reference is to the ModelArray object inside NOVEK, not to its elements, so it stays valid
// when the array is allocated later. Until then the array is empty and must not be subscripted.
inline RealArray& U00003 = NOVEK.U[3];
inline RealArray& U00004 = NOVEK.U[4];
inline RealArray& U00005 = NOVEK.U[5];
inline RealArray& U00006 = NOVEK.U[6];
inline RealArray& U00007 = NOVEK.U[7];
inline RealArray& U00008 = NOVEK.U[8];
inline RealArray& U00009 = NOVEK.U[9];
inline RealArray& U00010 = NOVEK.U[10];
inline RealArray& U00011 = NOVEK.U[11];
inline RealArray& U00012 = NOVEK.U[12];
inline RealArray& U00013 = NOVEK.U[13];
inline RealArray& U00014 = NOVEK.U[14];
inline RealArray& U00015 = NOVEK.U[15];
inline RealArray& U00016 = NOVEK.U[16];
inline RealArray& U00017 = NOVEK.U[17];
inline RealArray& U00018 = NOVEK.U[18];
inline RealArray& U00019 = NOVEK.U[19];
// U00020 to U00023 have three dimensions (sets 2, 1, 1), while U00024 has two. The number of
// subscripts must match the rank, because the overloads of ModelArray do not check it.
inline RealArray& U00020 = NOVEK.U[20];
inline RealArray& U00021 = NOVEK.U[21];
inline RealArray& U00022 = NOVEK.U[22];
inline RealArray& U00023 = NOVEK.U[23];
inline RealArray& U00024 = NOVEK.U[24];
inline RealArray& U00106 = NOVEK.U[106];
// The one update array of rank 4, over sets 3, 2, 1 and 1.
inline RealArray& U00113 = NOVEK.U[113];
inline RealArray& U00134 = NOVEK.U[134];
inline RealArray& U00139 = NOVEK.U[139];
inline RealArray& U00140 = NOVEK.U[140];
inline RealArray& U00141 = NOVEK.U[141];
inline RealArray& U00159 = NOVEK.U[159];
inline RealArray& U00160 = NOVEK.U[160];
inline RealArray& U00161 = NOVEK.U[161];
inline RealArray& U00162 = NOVEK.U[162];
inline RealArray& U00168 = NOVEK.U[168];
inline RealArray& U00169 = NOVEK.U[169];
inline RealArray& U00170 = NOVEK.U[170];
inline RealArray& U00171 = NOVEK.U[171];
inline RealArray& U00175 = NOVEK.U[175];
inline RealArray& U00200 = NOVEK.U[200];
inline RealArray& U00201 = NOVEK.U[201];
inline RealArray& U00202 = NOVEK.U[202];
inline RealArray& U00203 = NOVEK.U[203];
inline RealArray& U00204 = NOVEK.U[204];
inline RealArray& U00205 = NOVEK.U[205];
inline RealArray& U00206 = NOVEK.U[206];
inline RealArray& U00207 = NOVEK.U[207];
inline RealArray& U00208 = NOVEK.U[208];
inline RealArray& U00209 = NOVEK.U[209];
// Single values again up to U00213; these exist without allocation and start at zero.
inline float& U00211 = NOVEK.US[211];
inline float& U00212 = NOVEK.US[212];
inline float& U00213 = NOVEK.US[213];
inline RealArray& U00214 = NOVEK.U[214];
inline RealArray& U00215 = NOVEK.U[215];
inline RealArray& U00216 = NOVEK.U[216];
inline RealArray& U00217 = NOVEK.U[217];
inline RealArray& U00218 = NOVEK.U[218];
inline RealArray& U00219 = NOVEK.U[219];
inline RealArray& U00220 = NOVEK.U[220];
inline RealArray& U00221 = NOVEK.U[221];
inline RealArray& U00222 = NOVEK.U[222];
inline RealArray& U00223 = NOVEK.U[223];
inline RealArray& U00262 = NOVEK.U[262];
inline RealArray& U00263 = NOVEK.U[263];

}  // namespace novek
