// What the Header Array library provides to the files library below it
// (the creation-information reader of the openers and the reader of the
// digest array of Header Array files), registered together
// with what the files library provides to run control. The program, and
// every test program that opens files through the openers, registers them
// before anything else runs.
#pragma once

namespace novek {

// Registers the files library's services (register_files_services) and
// then this library's own.
void register_headerarray_services();

}  // namespace novek
