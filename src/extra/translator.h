// Routines of the model-language translator that share callers with the
// extra statements but are never reached in this program: each reports
// that it should not have been called and fails.
#pragma once

#include <string>

namespace novek {

void KLSGNL(std::string& ERRMES);
void KLSESC(std::string& ERRMES);
void KLSGSC(std::string& ERRMES);
void KLSSE(std::string& ERRMES);
void KLSME(std::string& ERRMES);
void KLSAOR(std::string& ERRMES);
void KLSCVI(std::string& ERRMES);
void KLTMO(std::string& ERRMES);
void KLTTK9(std::string& ERRMES);
void KLCDFA(std::string& ERRMES);
void KLCDSC(std::string& ERRMES);
void KLSEL(std::string& ERRMES);
void KLSGNT(std::string& ERRMES);
void KLSSNM(std::string& ERRMES);
void KLINCP(std::string& ERRMES);
// Ends the run at once after the report.
[[noreturn]] int KLCVMS();

}  // namespace novek
