// What the model-tables library provides to the libraries below it: to the
// Command-file library the closing of new Header Array files, the history
// text and the new Equations file opener (cmdfile/modelservices.h), to the
// Header Array library the direct-access record routines
// (files/headerarray/textblock.h); registered together with everything the
// lower libraries provide to each other. The program calls it once before
// anything else runs, and so does every test program that reaches these
// routines.
#pragma once

namespace novek {

// Registers the Header Array and files services
// (register_headerarray_services) and then this library's own.
void register_modeltables_services();

}  // namespace novek
