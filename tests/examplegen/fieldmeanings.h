// What a field of the example's inputs means for the outputs of a run that
// reads another value of it: the outputs a value nothing can tell from the
// right one may change, by the kind of output and the part of it. The
// sweeps over damaged copies judge the runs that exit 0 by it.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "examplegen/runoutputs.h"

namespace novek::testing {


// What the meaning of a field may change in the outputs of a run that
// reads another value of it: the arrays (or, for the LOG, the kind of
// line "statements") of one kind of output, the parts of them; an empty
// list is any.
struct MayChange {
  const char* output;  // the kind of output (output_kind), "*" any
  std::vector<std::string> where;
  std::vector<OutputPart> parts;
};

// A field of an input that the run gives a meaning to, by which another
// value of it gives other outputs without any file contradicting another
// or itself: a value nothing can tell from the right one.
struct FieldMeaning {
  const char* file;   // "novek.axt", "novek.axs", or "*.har" for the data files
  const char* field;  // the Table file's header; a Statement file field; a part of a data array
  const char* meaning;
  std::vector<MayChange> changes;
};

inline const std::vector<FieldMeaning>& field_meanings() {
  static const std::vector<FieldMeaning> t = {
      {"novek.axt", "NUCS", "the count of the coefficients the SLC file holds", {{"SLC file", {}, {}}}},
      {"novek.axt", "STLB", "the labels of the sets",
       {{"Solution file", {"STLB"}, {}}, {"Equations file", {"STLB"}, {}}}},
      {"novek.axt", "VCLB", "the labels of the variables",
       {{"Solution file", {"VCLB"}, {}}, {"Equations file", {"VCLB"}, {}}}},
      {"novek.axt", "EQLB", "the labels of the equations", {{"Equations file", {"EQLB"}, {}}}},
      {"novek.axt", "EQNM", "the names of the equations, as the Equations file shows them",
       {{"Equations file", {"EQNM"}, {}}}},
      {"novek.axt", "CSLB", "the labels of the coefficients, the long names their WRITEs give them",
       {{"summary", {}, {OutputPart::long_name}}}},
      {"novek.axs", "wr long name", "the long name a WRITE gives its array",
       {{"summary", {}, {OutputPart::long_name}}, {"updated data", {}, {OutputPart::long_name}}}},
      {"novek.axs", "wm long name", "the long name a WRITE gives its mapping",
       {{"summary", {}, {OutputPart::long_name}}}},
      {"novek.axs", "ds DSTEXT", "the text shown with a DISPLAY", {{"Display file", {}, {OutputPart::line}}}},
      {"novek.axs", "BUDX wr INITLT",
       "whether an array the update after extrapolation writes is data read from a file, whose long name the "
       "later writes of its READ then take",
       {{"updated data", {}, {OutputPart::long_name}}}},
      {"*.har", "values", "the model's data", {{"*", {}, {}}}},
      {"*.har", "long name", "the long name of a data array, which the updated data and the SLC file keep",
       {{"updated data", {}, {OutputPart::long_name}}, {"SLC file", {"RDLN"}, {OutputPart::values}}}},
  };
  return t;
}

// The kind of the output NAME.
inline std::string output_kind(const std::string& name) {
  auto ends = [&](const std::string& e) {
    return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".sl4")) return "Solution file";
  if (ends(".slc")) return "SLC file";
  if (ends(".eq4")) return "Equations file";
  if (ends(".upd")) return "updated data";
  if (ends("summary.har")) return "summary";
  if (ends(".dis")) return "Display file";
  if (ends(".xac")) return "Extrapolation Accuracy file";
  if (name == "LOG" || ends(".log")) return "LOG";
  return name;
}

// A line of the LOG that tells of a data-phase statement the run carried
// out (or of what it read, wrote or checked for one).
inline bool statement_line(const std::string& line) {
  static const char* const starts[] = {"Formula for '",   "Reading '",       "(Read real array", "(Integer matrix",
                                       "Writing '",       "(Written real array", "Displaying '", "Assertion '",
                                       "(Checking that values of '"};
  const size_t from = line.find_first_not_of(' ');
  if (from == std::string::npos) return false;
  for (const char* s : starts)
    if (line.compare(from, std::strlen(s), s) == 0) return true;
  return false;
}

inline bool covers(const MayChange& c, const OutputDifference& d) {
  const std::string kind = output_kind(d.output);
  if (std::string(c.output) != "*" && kind != c.output) return false;
  if (!c.parts.empty() && std::find(c.parts.begin(), c.parts.end(), d.part) == c.parts.end()) return false;
  if (c.where.empty()) return true;
  if (d.part == OutputPart::line)
    return std::find(c.where.begin(), c.where.end(), "statements") != c.where.end() && statement_line(d.where);
  return std::find(c.where.begin(), c.where.end(), d.where) != c.where.end();
}

inline const FieldMeaning* meaning_of(const std::string& file, const std::string& field) {
  const bool data = file.size() > 4 && file.compare(file.size() - 4, 4, ".har") == 0;
  for (const FieldMeaning& m : field_meanings())
    if ((m.file == file || (data && std::string(m.file) == "*.har")) && field == m.field) return &m;
  return nullptr;
}

// The differences that the meaning of FIELD of FILE does not account for.
inline std::vector<std::string> unexplained(const std::string& file, const std::string& field,
                                     const std::vector<OutputDifference>& differences) {
  const FieldMeaning* m = meaning_of(file, field);
  std::vector<std::string> left;
  for (const OutputDifference& d : differences) {
    bool explained = false;
    if (m != nullptr)
      for (const MayChange& c : m->changes) explained = explained || covers(c, d);
    if (!explained) left.push_back(d.shown());
  }
  return left;
}

inline std::string first_lines(const std::vector<std::string>& v, size_t n) {
  std::string t;
  for (size_t k = 0; k < v.size() && k < n; ++k) t += "  " + v[k] + "\n";
  if (v.size() > n) t += "  ... and " + std::to_string(v.size() - n) + " more\n";
  return t;
}

}  // namespace novek::testing
