// The file services run control calls but does not own: the unit manager,
// file suffixes and temporary names, the openers and the positioning and
// closing of files. They live in the files library above run control, which
// hands them over at start-up (register_files_services in
// files/services.h). A service called before that is an internal error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// Each member has the argument list of the routine it stands for.
struct FileServices {
  void (*WQUNIT)(std::string_view ACTION, int32_t& LUNIT, std::string& ERRMES);
  void (*WQSUF)(std::string_view CODEWORD, std::string& SUFFIX, int32_t& SUFLEN, std::string& ERRMES);
  void (*WQTMPN)(std::string_view TAIL, std::string& NAME, std::string& ERRMES);
  void (*OPFILE)(int32_t LUNIT, const std::string& STATUS, const std::string& TYPE, std::string& LUSNAM,
                 int32_t& OPENED, std::string& ERRMES);
  void (*OPFLPN)(int32_t LUNIT, const std::string& NAME, const std::string& STATUS, const std::string& TYPE,
                 int32_t& OPENED, std::string& ERRMES);
  void (*CLFILE)(int32_t LUNIT, std::string_view STATUS, std::string& ERRMES);
  void (*ENDSEQ)(int32_t LUNIT, std::string_view TYPE, int32_t& POSITIONED, std::string& ERRMES);
  void (*WQIEFN)(int32_t OUTUNIT, int32_t LUNIT, const std::string& CAPTION, std::string& ERRMES);
  void (*WQREW)(int32_t LUNIT, std::string& ERRMES);
};

// Installs the services (every member set).
void set_file_services(const FileServices& services);

// The services installed; before set_file_services each member reports the
// internal error "E-File services not registered" under its routine's name.
const FileServices& file_services();

}  // namespace novek
