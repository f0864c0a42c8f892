/*
 * Reads the generator's options, prepares the run-time settings and writes the example's files
 * into one folder. generate builds the model, checks unless told to replace that none of the
 * expected names is taken, builds the simulation, and only then starts writing. The writers run in
 * a fixed order and each is skipped once ERRMES holds an error. example_file_names supplies the
 * names for that check, so it has to be kept in step with what the writers produce.
 */
#include "examplegen/generate.h"

#include <charconv>
#include <filesystem>

#include "examplegen/auxwrite.h"
#include "examplegen/values.h"
#include "examplegen/simulation.h"
#include "files/units.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek::example {

namespace {

// Accepts a number only if it takes up the whole text, so "12x", " 12", "+12" and the empty string
// fail, as does a value too large for 64 bits. "-5" passes here and is refused by the range test
// of the caller.
bool to_number(const std::string& s, int64_t& v) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  return ec == std::errc() && p == end && !s.empty();
}

}  // namespace

// Options are stored in O as they are read, so after a false return O may be partly changed and
// only WHY counts. O.replace doubles as its own "given" mark and must come in false.
bool parse_options(const std::vector<std::string>& args, Options& o, std::string& WHY) {
  bool seen_r = false, seen_c = false, seen_s = false, seen_o = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--replace") {
      if (o.replace) {
        WHY = " %% Option " + a + " given twice.";
        return false;
      }
      o.replace = true;
      continue;
    }
    bool* seen = a == "--regions" ? &seen_r : a == "--commodities" ? &seen_c : a == "--seed" ? &seen_s
                 : a == "--out"   ? &seen_o : nullptr;
    if (seen == nullptr) {
      WHY = " %% Unknown option '" + a + "'.";
      return false;
    }
    if (*seen) {
      WHY = " %% Option " + a + " given twice.";
      return false;
    }
    if (i + 1 >= args.size()) {
      WHY = " %% Option " + a + " needs a value.";
      return false;
    }
    *seen = true;
    // Moves past the value so the loop does not take it for an option; whatever follows the
    // option's name is its value.
    const std::string& v = args[++i];
    if (a == "--out") {
      if (v.empty()) {
        WHY = " %% Option --out needs a folder name.";
        return false;
      }
      o.out = v;
      continue;
    }
    int64_t n = 0;
    const int64_t lo = a == "--regions" ? kMinRegions : a == "--commodities" ? kMinCommodities : 0;
    // The upper limit for the seed is the largest uint32_t, so the cast below loses nothing; the
    // number is held in 64 bits so that larger input can be told apart.
    const int64_t hi = a == "--regions" ? kMaxRegions : a == "--commodities" ? kMaxCommodities : 4294967295LL;
    if (!to_number(v, n) || n < lo || n > hi) {
      WHY = " %% Option " + a + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
            ", not '" + v + "'.";
      return false;
    }
    if (a == "--regions") o.size.regions = static_cast<int32_t>(n);
    if (a == "--commodities") o.size.commodities = static_cast<int32_t>(n);
    if (a == "--seed") o.size.seed = static_cast<uint32_t>(n);
  }
  if (!seen_o) {
    WHY = " %% Option --out DIR is required.";
    return false;
  }
  return true;
}

void start_generator() {
  std::string e;
  // The reset comes before the settings so that it cannot undo them.
  reset_run_control();
  WQSAPN(" ");
  WQSPRN("NOVEKEX", e);
  WQSLOG(0, 0, 'n', e);
  WQSEHA("off", e);
  int32_t unit = 0;
  WQUNIT("begin", unit, e);
}

// A name left out here would not be looked for before writing. Of the model's files only the "old"
// ones are listed.
std::vector<std::string> example_file_names(const Model& m) {
  std::vector<std::string> names = {std::string(kAuxName) + ".axt", std::string(kAuxName) + ".axs"};
  for (const File& f : m.files)
    if (f.type == "old") names.push_back(f.actual);
  names.push_back("novek.cmf");
  for (const char* run : kRuns) names.push_back(std::string(run) + ".cmf");
  return names;
}

AuxiliaryFiles auxiliary_files(const Model& m, const Simulation& sim) {
  // The statements are built to the end of the data phase first, because simulation_records adds
  // to that same list and the order of the records is their order in the file.
  AuxiliaryFiles f{table_file(m), statement_file(m)};
  // The equation-phase and update records follow the data statements.
  simulation_records(m, sim, f.statements);
  return f;
}

void generate(const Options& o, std::string& ERRMES) {
  std::error_code ec;
  std::filesystem::create_directories(o.out, ec);
  // A folder that already exists is no error for create_directories, so a second run into it gets
  // past this point.
  if (ec || !std::filesystem::is_directory(o.out)) {
    WQTO1("\\n \\%\\% Cannot create the output folder '%t'.", o.out, 0, ERRMES);
    // Makes sure the caller sees a failure even if the message call left no error in ERRMES.
    if (!is_error(ERRMES)) ERRMES = "E-Cannot create the output folder";
    return;
  }
  Model m = build_model(o.size, ERRMES);
  if (is_error(ERRMES)) return;
  if (!o.replace)
    for (const std::string& name : example_file_names(m)) {
      const std::filesystem::path path = std::filesystem::path(o.out) / name;
      // A link counts as what it is, whatever it points at.
      const auto st = std::filesystem::symlink_status(path, ec);
      // A missing file may be reported through ec as well, and that is the good case here; any
      // other error leaves the question open, so nothing is written.
      if (ec && ec != std::errc::no_such_file_or_directory) {
        WQTO2("\\n \\%\\% Cannot tell whether the folder '%t' holds '%t':", " nothing is written.", o.out, name,
              0, 0, ERRMES);
        if (!is_error(ERRMES)) ERRMES = "E-Cannot look at the output folder";
        return;
      }
      if (std::filesystem::exists(st)) {
        WQTO2("\\n \\%\\% The folder '%t' already holds '%t':",
              "\\n  nothing is written: give a new folder, or --replace to write the example's files there again.",
              o.out, name, 0, 0, ERRMES);
        if (!is_error(ERRMES)) ERRMES = "E-The output folder holds the example's files";
        return;
      }
    }
  // Built before the first file is opened, so a simulation that fails leaves no files behind.
  const Simulation sim = build_simulation(m, ERRMES);
  if (is_error(ERRMES)) return;
  const std::string base = (std::filesystem::path(o.out) / kAuxName).string();
  const AuxiliaryFiles aux = auxiliary_files(m, sim);
  // Each file takes its final name on its own, so when a later one fails those already finished
  // stay in the folder.
  write_axt(base + ".axt", aux.tables, ERRMES);
  if (!is_error(ERRMES)) write_axs(base + ".axs", aux.statements, ERRMES);
  if (!is_error(ERRMES)) write_database(o.out, m, base_values(m), ERRMES);
  if (!is_error(ERRMES)) write_command_file(o.out, m, ERRMES);
  if (!is_error(ERRMES)) write_command_files(o.out, m, sim, ERRMES);
  if (is_error(ERRMES)) {
    // The message reports into its own string, so ERRMES keeps the cause for the caller.
    std::string e;
    WQTO1("\\n \\%\\% Writing the example failed: %t", ERRMES, 0, e);
  }
}

}  // namespace novek::example
