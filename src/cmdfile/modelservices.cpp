/*
 * Holds one table of three routine pointers, filled at first with functions that raise an internal
 * error under the routine's own name, until a call replaces the whole table at once.
 */
#include "cmdfile/modelservices.h"

#include "runctl/errors.h"

namespace novek {

namespace {

void missing(std::string_view NAME, std::string& ERRMES) {
  internal_error(NAME, "E-Model-table services not registered", ERRMES);
}

ModelTableServices& installed() {
  // Being local, it is built on first use, even from a static initialiser elsewhere.
  static ModelTableServices s{
      [](int32_t, std::string_view, std::string& E) { missing("CLNWHF", E); },
      [](int32_t, const std::string&, const std::string&, int32_t, int32_t, const std::vector<int32_t>&,
         const std::string&, std::string& E) { missing("KMWHS", E); },
      [](int32_t, const std::string&, std::string&, int32_t&, std::string&, int32_t&, std::string&,
         std::string& E) { missing("KLOPEQ", E); },
  };
  return s;
}

}  // namespace

void set_model_table_services(const ModelTableServices& services) { installed() = services; }

const ModelTableServices& model_table_services() { return installed(); }

}  // namespace novek
