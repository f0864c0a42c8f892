// The generated submatrix routines of the equation groups built here, each
// named after its submatrix number. Each computes the coefficients of one
// variable in one equation (see the group files for what each computes).
#pragma once

#include <string>

#include "generated/arglists.h"

namespace novek::eq {

// Group M00012 (consumption_prices.cpp).
void S00327(EquationArgs& A, std::string& ERRMES);
// Gaps in the numbers can be intended. In the table of VREGEX_ir_MARG the entries run G(25,
// S00957), I(28, 24, 3, 1), G(121, S00959): the interpreted entry takes the place of number 958
// and names no routine. The tables of M00020 and M00022 skip numbers in the same way, so a jump
// such as S00327 to S00330 is no reason to add a declaration.
void S00330(EquationArgs& A, std::string& ERRMES);
// A definition must repeat this signature exactly, inside novek::eq and outside any unnamed
// namespace. With ERRMES taken by value, for instance, it would compile as a separate overload,
// and the function declared here would stay undefined until the linker looks for it.
void S00333(EquationArgs& A, std::string& ERRMES);
void S00338(EquationArgs& A, std::string& ERRMES);
void S00339(EquationArgs& A, std::string& ERRMES);
void S00341(EquationArgs& A, std::string& ERRMES);
void S00342(EquationArgs& A, std::string& ERRMES);
void S00345(EquationArgs& A, std::string& ERRMES);
void S00349(EquationArgs& A, std::string& ERRMES);
void S00358(EquationArgs& A, std::string& ERRMES);
void S00359(EquationArgs& A, std::string& ERRMES);
void S00362(EquationArgs& A, std::string& ERRMES);
void S00363(EquationArgs& A, std::string& ERRMES);
void S00366(EquationArgs& A, std::string& ERRMES);
void S00367(EquationArgs& A, std::string& ERRMES);
void S00370(EquationArgs& A, std::string& ERRMES);

// Group M00013 (input_tax_ratios.cpp, output_prices.cpp).
void S00372(EquationArgs& A, std::string& ERRMES);
// This group's routines are spread over two source files, so they need external linkage. Declaring
// them here lets a driver table in one file name a routine defined in the other.
void S00377(EquationArgs& A, std::string& ERRMES);
void S00381(EquationArgs& A, std::string& ERRMES);
void S00383(EquationArgs& A, std::string& ERRMES);
void S00384(EquationArgs& A, std::string& ERRMES);
void S00385(EquationArgs& A, std::string& ERRMES);
void S00386(EquationArgs& A, std::string& ERRMES);
void S00389(EquationArgs& A, std::string& ERRMES);
void S00390(EquationArgs& A, std::string& ERRMES);
void S00391(EquationArgs& A, std::string& ERRMES);
void S00392(EquationArgs& A, std::string& ERRMES);
void S00393(EquationArgs& A, std::string& ERRMES);
void S00395(EquationArgs& A, std::string& ERRMES);
void S00396(EquationArgs& A, std::string& ERRMES);
void S00397(EquationArgs& A, std::string& ERRMES);
void S00399(EquationArgs& A, std::string& ERRMES);
// The order of these lines has no effect on the work done. Which equation a routine serves, and
// its place among that equation's entries, is set by the G entry in the group's driver table.
void S00400(EquationArgs& A, std::string& ERRMES);
void S00401(EquationArgs& A, std::string& ERRMES);
void S00402(EquationArgs& A, std::string& ERRMES);
void S00403(EquationArgs& A, std::string& ERRMES);
void S00404(EquationArgs& A, std::string& ERRMES);
void S00406(EquationArgs& A, std::string& ERRMES);
void S00407(EquationArgs& A, std::string& ERRMES);
void S00408(EquationArgs& A, std::string& ERRMES);
void S00410(EquationArgs& A, std::string& ERRMES);
void S00411(EquationArgs& A, std::string& ERRMES);
void S00413(EquationArgs& A, std::string& ERRMES);
void S00414(EquationArgs& A, std::string& ERRMES);
void S00415(EquationArgs& A, std::string& ERRMES);
void S00416(EquationArgs& A, std::string& ERRMES);
void S00418(EquationArgs& A, std::string& ERRMES);
void S00419(EquationArgs& A, std::string& ERRMES);
void S00420(EquationArgs& A, std::string& ERRMES);
void S00421(EquationArgs& A, std::string& ERRMES);
void S00423(EquationArgs& A, std::string& ERRMES);
void S00424(EquationArgs& A, std::string& ERRMES);

// Group M00014 (value_added_nest.cpp).
void S00425(EquationArgs& A, std::string& ERRMES);
// The endowment helpers in production_nest.h read C00055 afresh on each call, through a local
// Switch. With C00055 = 1, k1 is 0: the ps and qo coefficients vanish and the own nest price is
// left with -CN(j). With C00055 = 0, k is 0: both nest price forms and the nest technology terms
// vanish, while qo becomes -1.
void S00429(EquationArgs& A, std::string& ERRMES);
void S00430(EquationArgs& A, std::string& ERRMES);
void S00431(EquationArgs& A, std::string& ERRMES);
void S00432(EquationArgs& A, std::string& ERRMES);
void S00433(EquationArgs& A, std::string& ERRMES);
void S00434(EquationArgs& A, std::string& ERRMES);
void S00435(EquationArgs& A, std::string& ERRMES);
void S00436(EquationArgs& A, std::string& ERRMES);
void S00437(EquationArgs& A, std::string& ERRMES);
void S00438(EquationArgs& A, std::string& ERRMES);
void S00439(EquationArgs& A, std::string& ERRMES);
void S00440(EquationArgs& A, std::string& ERRMES);
void S00441(EquationArgs& A, std::string& ERRMES);
void S00442(EquationArgs& A, std::string& ERRMES);
void S00443(EquationArgs& A, std::string& ERRMES);
void S00444(EquationArgs& A, std::string& ERRMES);
void S00445(EquationArgs& A, std::string& ERRMES);
void S00446(EquationArgs& A, std::string& ERRMES);
// Where several terms reach one column, the shared helpers open with R.first and go on with R.add.
// In en_pfe the loop over set 6 comes back to the column of E that the first term has already
// used, so the parts have to be summed there; separate puts would not express that sum.
void S00448(EquationArgs& A, std::string& ERRMES);
void S00449(EquationArgs& A, std::string& ERRMES);
void S00450(EquationArgs& A, std::string& ERRMES);
void S00451(EquationArgs& A, std::string& ERRMES);
void S00452(EquationArgs& A, std::string& ERRMES);
void S00453(EquationArgs& A, std::string& ERRMES);
void S00454(EquationArgs& A, std::string& ERRMES);
void S00455(EquationArgs& A, std::string& ERRMES);
void S00456(EquationArgs& A, std::string& ERRMES);
void S00457(EquationArgs& A, std::string& ERRMES);
void S00458(EquationArgs& A, std::string& ERRMES);
void S00459(EquationArgs& A, std::string& ERRMES);
void S00460(EquationArgs& A, std::string& ERRMES);
void S00461(EquationArgs& A, std::string& ERRMES);
void S00463(EquationArgs& A, std::string& ERRMES);
void S00464(EquationArgs& A, std::string& ERRMES);
void S00465(EquationArgs& A, std::string& ERRMES);
void S00466(EquationArgs& A, std::string& ERRMES);
void S00467(EquationArgs& A, std::string& ERRMES);
void S00468(EquationArgs& A, std::string& ERRMES);
void S00469(EquationArgs& A, std::string& ERRMES);
void S00470(EquationArgs& A, std::string& ERRMES);
void S00471(EquationArgs& A, std::string& ERRMES);
void S00472(EquationArgs& A, std::string& ERRMES);
void S00473(EquationArgs& A, std::string& ERRMES);
void S00474(EquationArgs& A, std::string& ERRMES);
void S00475(EquationArgs& A, std::string& ERRMES);
void S00476(EquationArgs& A, std::string& ERRMES);
void S00477(EquationArgs& A, std::string& ERRMES);
void S00478(EquationArgs& A, std::string& ERRMES);
void S00479(EquationArgs& A, std::string& ERRMES);
void S00480(EquationArgs& A, std::string& ERRMES);
void S00481(EquationArgs& A, std::string& ERRMES);
void S00482(EquationArgs& A, std::string& ERRMES);
void S00483(EquationArgs& A, std::string& ERRMES);
void S00484(EquationArgs& A, std::string& ERRMES);
void S00485(EquationArgs& A, std::string& ERRMES);
void S00486(EquationArgs& A, std::string& ERRMES);
void S00487(EquationArgs& A, std::string& ERRMES);
void S00488(EquationArgs& A, std::string& ERRMES);
void S00489(EquationArgs& A, std::string& ERRMES);

// Group M00015 (energy_nest.cpp).
void S00490(EquationArgs& A, std::string& ERRMES);
// Columns in the shared nest helpers count from 1, with the first argument fastest. If set 6 had 5
// elements and set 7 had 10, pfe at x = 2, j = 3, r = 2 would fall in column 2 + (2 + 1 x 10) x 5
// = 62. The casts to int64_t come before the multiplications, so large sets do not overflow 32
// bits.
void S00491(EquationArgs& A, std::string& ERRMES);
void S00492(EquationArgs& A, std::string& ERRMES);
void S00493(EquationArgs& A, std::string& ERRMES);
void S00494(EquationArgs& A, std::string& ERRMES);
void S00495(EquationArgs& A, std::string& ERRMES);
void S00496(EquationArgs& A, std::string& ERRMES);
void S00497(EquationArgs& A, std::string& ERRMES);
void S00498(EquationArgs& A, std::string& ERRMES);
void S00499(EquationArgs& A, std::string& ERRMES);
void S00500(EquationArgs& A, std::string& ERRMES);
void S00501(EquationArgs& A, std::string& ERRMES);
void S00502(EquationArgs& A, std::string& ERRMES);
void S00503(EquationArgs& A, std::string& ERRMES);
void S00504(EquationArgs& A, std::string& ERRMES);
void S00505(EquationArgs& A, std::string& ERRMES);
// S00506 to S00509 are not declared in this list, so a G entry for one of them needs its
// declaration and definition first.
void S00510(EquationArgs& A, std::string& ERRMES);
void S00511(EquationArgs& A, std::string& ERRMES);
void S00512(EquationArgs& A, std::string& ERRMES);
void S00513(EquationArgs& A, std::string& ERRMES);
void S00514(EquationArgs& A, std::string& ERRMES);
void S00515(EquationArgs& A, std::string& ERRMES);
void S00516(EquationArgs& A, std::string& ERRMES);
void S00517(EquationArgs& A, std::string& ERRMES);
void S00518(EquationArgs& A, std::string& ERRMES);
void S00519(EquationArgs& A, std::string& ERRMES);
void S00520(EquationArgs& A, std::string& ERRMES);
void S00521(EquationArgs& A, std::string& ERRMES);
void S00522(EquationArgs& A, std::string& ERRMES);
void S00523(EquationArgs& A, std::string& ERRMES);
void S00524(EquationArgs& A, std::string& ERRMES);
// All groups share the one namespace, so a number can belong to only one routine: a second
// definition with the same name and signature breaks the one-definition rule.
void S00529(EquationArgs& A, std::string& ERRMES);
void S00534(EquationArgs& A, std::string& ERRMES);
void S00535(EquationArgs& A, std::string& ERRMES);
void S00536(EquationArgs& A, std::string& ERRMES);
void S00537(EquationArgs& A, std::string& ERRMES);
void S00538(EquationArgs& A, std::string& ERRMES);
void S00539(EquationArgs& A, std::string& ERRMES);
void S00540(EquationArgs& A, std::string& ERRMES);
void S00541(EquationArgs& A, std::string& ERRMES);
void S00542(EquationArgs& A, std::string& ERRMES);
void S00543(EquationArgs& A, std::string& ERRMES);
void S00544(EquationArgs& A, std::string& ERRMES);
void S00545(EquationArgs& A, std::string& ERRMES);
void S00546(EquationArgs& A, std::string& ERRMES);
void S00547(EquationArgs& A, std::string& ERRMES);
// A new routine needs three things that agree: its declaration here, its definition, and a G entry
// in the driver table. The variable and equation numbers are written twice, and the compiler does
// not compare them: S00966 gives 154 and 141 in its descriptor, while the table repeats 154 in
// G(154, S00966) and 141 in the VREGEX_ir_NMRG row. Change both together.
void S00548(EquationArgs& A, std::string& ERRMES);

}  // namespace novek::eq
