// The tests' setting that lets a run take Auxiliary files of another model
// than the program's own translation: the tests' tiny models, which run the
// program's start-up and drivers on a few sets and coefficients. Read only
// in a build made for the tests (NOVEK_TEST_HOOKS): the program users run
// holds it not, and always holds its Auxiliary files against its own
// translation.
#pragma once

namespace novek::host {

// Whether NOVEK_TEST_OTHER_MODEL is set (in a build made for the tests).
bool tests_other_model();

}  // namespace novek::host
