/*
 * Keeps the one table of file services in a function-local static that is built on first use, so
 * it exists even for a call made during static initialisation. Installing copies over the whole
 * table, and file_services hands out a reference to that same object, so a reference taken earlier
 * sees the new services.
 */
#include "runctl/fileservices.h"

#include "runctl/errors.h"

namespace novek {

namespace {

void missing(std::string_view NAME, std::string& ERRMES) {
  internal_error(NAME, "E-File services not registered", ERRMES);
}

FileServices& installed() {
  // The entries match the members of FileServices by position, so both must keep the same order.
  static FileServices s{
      [](std::string_view, int32_t&, std::string& E) { missing("WQUNIT", E); },
      [](std::string_view, std::string&, int32_t&, std::string& E) { missing("WQSUF", E); },
      [](std::string_view, std::string&, std::string& E) { missing("WQTMPN", E); },
      [](int32_t, const std::string&, const std::string&, std::string&, int32_t&, std::string& E) {
        missing("OPFILE", E);
      },
      [](int32_t, const std::string&, const std::string&, const std::string&, int32_t&, std::string& E) {
        missing("OPFLPN", E);
      },
      [](int32_t, std::string_view, std::string& E) { missing("CLFILE", E); },
      [](int32_t, std::string_view, int32_t&, std::string& E) { missing("ENDSEQ", E); },
      [](int32_t, int32_t, const std::string&, std::string& E) { missing("WQIEFN", E); },
      [](int32_t, std::string& E) { missing("WQREW", E); },
  };
  return s;
}

}  // namespace

void set_file_services(const FileServices& services) { installed() = services; }

const FileServices& file_services() { return installed(); }

}  // namespace novek
