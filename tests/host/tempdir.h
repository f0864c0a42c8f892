// The temporary directory of the tests now lives in common/tempdir.h; this
// name stays for the test folders that still include it.
#pragma once

#include "common/tempdir.h"
