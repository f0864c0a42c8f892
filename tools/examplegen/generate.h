// The generator's entry: options from the command line, and the writing of
// every file of the example into the output folder.
#pragma once

#include <string>
#include <vector>

#include "examplegen/auxwrite.h"
#include "examplegen/model.h"
#include "examplegen/simulation.h"

namespace novek::example {

struct Options {
  Size size;
  std::string out;
  bool replace = false;  // --replace: the example's files already in the folder are written again
};

// Parses "--regions N --commodities N --seed N --out DIR [--replace]"
// (every option once at most; --out required). False with a " %% " reason
// in WHY.
bool parse_options(const std::vector<std::string>& args, Options& o, std::string& WHY);

// Starts the run-control state the writers need (messages to the terminal,
// no log, the unit pool).
void start_generator();

// The names of the files the generator writes into its folder.
std::vector<std::string> example_file_names(const Model& m);

// The example's Auxiliary files for model M with simulation SIM, as they
// are written: the Table file's tables and the Statement file's records.
struct AuxiliaryFiles {
  std::vector<AxtTable> tables;
  AxsFile statements;
};
AuxiliaryFiles auxiliary_files(const Model& m, const Simulation& sim);

// Writes the example's files into o.out (created when missing). A folder
// that already holds a file (or anything else) under one of their names is
// refused before anything is written, unless o.replace: a user's edits are
// never written over. ERRMES "E-..." on failure, after a " %% " message.
void generate(const Options& o, std::string& ERRMES);

}  // namespace novek::example
