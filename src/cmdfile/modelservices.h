// The model-tables routines that the data-file routines and the run's
// non-data files call: closing a new Header Array file through the
// duplicate-header check (CLNWHF), the history text of an updated file
// (KMWHS) and the opener of a new Equations file (KLOPEQ). They belong to
// the model-tables library above this one, which installs them at start-up
// (register_modeltables_services in modeltables/services.h). A routine
// called before that is an internal error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

// Each member has the argument list of the routine it stands for.
struct ModelTableServices {
  void (*CLNWHF)(int32_t IUNIT, std::string_view STATUS, std::string& ERRMES);
  void (*KMWHS)(int32_t IUNIT, const std::string& FTYPE, const std::string& PROGNM, int32_t MMSOL, int32_t NSOL,
                const std::vector<int32_t>& STEPS, const std::string& METHOD, std::string& ERRMES);
  void (*KLOPEQ)(int32_t UNIT, const std::string& SUGGEST, std::string& FILNAM, int32_t& NLF, std::string& MODEL,
                 int32_t& VERSION, std::string& IDENT, std::string& ERRMES);
};

void set_model_table_services(const ModelTableServices& services);

// The routines installed; before set_model_table_services each reports the
// internal error "E-Model-table services not registered" under its name.
const ModelTableServices& model_table_services();

}  // namespace novek
