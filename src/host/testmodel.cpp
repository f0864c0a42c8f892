/*
 * Asks the environment in test builds, otherwise answers false.
 */
#include "host/testmodel.h"

#include <cstdlib>

namespace novek::host {

bool tests_other_model() {
#if NOVEK_TEST_HOOKS
  // Set but empty counts too.
  return std::getenv("NOVEK_TEST_OTHER_MODEL") != nullptr;
#else
  return false;
#endif
}

}  // namespace novek::host
