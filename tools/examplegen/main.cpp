// novek-example: writes the example model's input files for a chosen size.
#include <cstdio>
#include <string>
#include <vector>

#include "examplegen/generate.h"
#include "runctl/text.h"

// Turns the arguments into options, starts the run-control state and only then generates; a
// failure in parsing or generating gives exit status 1.
int main(int argc, char** argv) {
  using namespace novek::example;
  std::vector<std::string> args(argv + 1, argv + argc);
  Options o;
  std::string why;
  if (!parse_options(args, o, why)) {
    std::printf("%s\n Usage: novek-example --regions R --commodities C --seed S --out DIR [--replace]\n", why.c_str());
    return 1;
  }
  start_generator();
  std::string e;
  generate(o, e);
  // No text is printed here: generate gives its own message before it sets e.
  if (novek::is_error(e)) return 1;
  std::printf(" Example written to %s (%d regions, %d commodities, seed %u).\n", o.out.c_str(),
              o.size.regions, o.size.commodities, o.size.seed);
  return 0;
}
