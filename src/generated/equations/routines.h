// The generated submatrix routines of the equation groups built here, each
// named after its submatrix number. Each computes the coefficients of one
// variable in one equation (see the group files for what each computes).
#pragma once

#include <string>

#include "generated/arglists.h"

namespace novek::eq {

// Group M00012 (consumption_prices.cpp).
void S00327(EquationArgs& A, std::string& ERRMES);
void S00330(EquationArgs& A, std::string& ERRMES);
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

// @M00014@

}  // namespace novek::eq
