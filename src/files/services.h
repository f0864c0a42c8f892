// What the files library provides to run control below it: the unit
// manager, suffixes, temporary names, the openers and the positioning and
// closing of files (runctl/fileservices.h). The program, and every test
// program that reaches run control's files, registers them before anything
// else runs.
#pragma once

namespace novek {

void register_files_services();

}  // namespace novek
