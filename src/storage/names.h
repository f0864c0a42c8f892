// Names of the model's objects for the generated routines: C00001 to
// C00366 (coefficients), U followed by the coefficient's number (update
// arrays and values) and V00001 to V00362 (variables). Numbers without
// storage have no name. Each family has its own header.
#pragma once

#include "storage/coefficient_names.h"
#include "storage/update_names.h"
#include "storage/variable_names.h"
