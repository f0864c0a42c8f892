// The memory probe: an estimate of the memory the program could still
// obtain, written with the caller's text.
#pragma once

#include <string>
#include <string_view>

namespace novek {

// Requests blocks of K x 204,800 bytes for K = 1, 2, ..., 1000, releasing
// each at once, until one cannot be had; AMB = (K - 1) x 0.2, the estimate in
// megabytes of 1,024,000 bytes (at most 200). Writes the estimate with TEXT;
// nothing of the writing reaches ERRMES.
void WQHMEM(std::string_view TEXT, float& AMB, std::string& ERRMES);

}  // namespace novek
