// The creation-information reader the openers call on every existing file
// they open (RCREPW, with its own argument list). It belongs to the Header
// Array library above this one, which installs it at start-up
// (register_headerarray_services in files/headerarray/services.h).
#pragma once

#include <cstdint>
#include <string>

namespace novek {

using CreationReader = void (*)(int32_t unit, const std::string& type, int32_t report, int32_t outunit,
                                std::string& ERRMES);

void set_creation_reader(CreationReader reader);

// The reader installed, or nullptr before set_creation_reader.
CreationReader creation_reader();

}  // namespace novek
