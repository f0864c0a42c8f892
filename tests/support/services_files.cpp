// Registers what the libraries up to novek_files provide to the ones below
// them, as the program does at start-up. Added to every test and benchmark
// program whose highest library with such services is novek_files.
#include "files/services.h"
#include "services.h"  // beside this file

NOVEK_TEST_SERVICES(novek::register_files_services)
