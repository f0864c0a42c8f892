// The Auxiliary Table file (a Header Array file of the model's tables) and
// the Auxiliary Statement file (its head: version, counts, capabilities and
// stamp, then the element names of the listed sets) of the example model.
#pragma once

#include <string>

#include "examplegen/model.h"

namespace novek::example {

inline constexpr const char* kAuxName = "novek";  // DIR/novek.axs and DIR/novek.axt

// The counts the head carries, in the order the program reads them.
struct HeadCounts {
  int32_t B1[14]{}, B2[5]{}, B3[3]{}, E1[8]{}, F1[17]{}, F2[14]{}, F3[5]{};
};
HeadCounts head_counts(const Model& m);

// Each writes to PATH + ".tmp" and renames it to PATH once complete; on a
// failure the temporary file is removed and ERRMES starts with "E".
void write_axt(const std::string& path, const Model& m, std::string& ERRMES);
void write_axs(const std::string& path, const Model& m, std::string& ERRMES);

}  // namespace novek::example
