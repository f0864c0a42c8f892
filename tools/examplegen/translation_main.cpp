// novek-translation: writes the C++ source of the Auxiliary files of the
// program's own translation (driver/translated.h), the bundled example's
// files at 3 regions, 5 commodities and seed 1, from the code that writes
// them: every table of the Table file and every record of the Statement
// file with its kind and fields. The source is written only when its text
// changes, so that a rebuild compiles it again only then.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "examplegen/generate.h"
#include "runctl/text.h"

namespace {

using namespace novek::example;

// The texts the source names (kinds, field names, headers), each once.
struct Names {
  std::map<std::string, size_t> index;
  std::vector<std::string> list;
  size_t operator()(const std::string& s) {
    const auto [it, added] = index.emplace(s, list.size());
    if (added) list.push_back(s);
    return it->second;
  }
};

// S as a C++ string literal; bytes other than printable ASCII as octal
// escapes (which end after three digits).
std::string literal(const std::string& s) {
  std::string r = "\"";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      r += '\\';
      r += ch;
    } else if (c < 0x20 || c > 0x7e) {
      char o[5];
      std::snprintf(o, sizeof o, "\\%03o", c);
      r += o;
    } else {
      r += ch;
    }
  }
  return r + "\"";
}

const char* field_type(char t) { return t == 't' ? "FT::text" : t == 'c' ? "FT::letter" : "FT::integer"; }

std::string source(const AuxiliaryFiles& aux) {
  Names names;
  std::ostringstream bytes, fields, records, texts, integers, tables;
  size_t nbytes = 0, nfields = 0, ntexts = 0, nintegers = 0;
  int column = 0;
  for (const AxsRecord& r : aux.statements.records) {
    records << "    {kName[" << names(r.kind) << "], {kBytes + " << nbytes << ", " << r.b.size() << "}, {kFields + "
            << nfields << ", " << r.fields.size() << "}},\n";
    for (const unsigned char c : r.b) {
      char h[8];
      std::snprintf(h, sizeof h, "0x%02x,", c);
      bytes << (column == 0 ? "    " : "") << h;
      if (++column == 20) {
        bytes << "\n";
        column = 0;
      }
    }
    nbytes += r.b.size();
    for (const AxsField& f : r.fields)
      fields << "    {kName[" << names(f.name) << "], " << f.at << ", " << f.length << ", " << field_type(f.type)
             << ", " << f.ordinal << "},\n";
    nfields += r.fields.size();
  }
  if (column != 0) bytes << "\n";
  for (const AxtTable& t : aux.tables) {
    tables << "    {kName[" << names(t.header) << "], " << t.length << ", " << t.rows << ", " << t.cols << ", ";
    if (t.length > 0)
      tables << "{kTexts + " << ntexts << ", " << t.texts.size() << "}, {}},\n";
    else
      tables << "{}, {kIntegers + " << nintegers << ", " << t.integers.size() << "}},\n";
    for (const std::string& s : t.texts) texts << "    {" << literal(s) << ", " << s.size() << "},\n";
    ntexts += t.texts.size();
    for (size_t k = 0; k < t.integers.size(); ++k)
      integers << (k % 10 == 0 ? "    " : "") << t.integers[k] << (k % 10 == 9 || k + 1 == t.integers.size() ? ",\n" : ", ");
    nintegers += t.integers.size();
  }
  std::ostringstream o;
  o << "// The Auxiliary files of the program's own translation, written by\n"
       "// novek-translation from the code that writes the example's files.\n"
       "// Generated at build time: not to be edited.\n"
       "#include \"driver/translated.h\"\n\n"
       "namespace novek::driver::translated {\n\n"
       "namespace {\n\n"
       "using FT = FieldType;\n\n"
       "// Record kinds, field names and table headers.\n"
       "constexpr const char* kName[] = {\n";
  for (const std::string& s : names.list) o << "    " << literal(s) << ",\n";
  o << "};\n\n"
       "constexpr unsigned char kBytes[] = {\n"
    << bytes.str() << "};\n\n"
       "constexpr Field kFields[] = {\n"
    << fields.str() << "};\n\n"
       "constexpr Record kRecords[] = {\n"
    << records.str() << "};\n\n"
       "constexpr std::string_view kTexts[] = {\n"
    << texts.str() << "    {},\n};\n\n"
       "constexpr int32_t kIntegers[] = {\n"
    << integers.str() << "    0,\n};\n\n"
       "constexpr Table kTables[] = {\n"
    << tables.str() << "};\n\n"
       "constexpr Files kFiles{kRecords, kTables};\n\n"
       "}  // namespace\n\n"
       "const Files& files() { return kFiles; }\n\n"
       "}  // namespace novek::driver::translated\n";
  return o.str();
}

// The text of PATH, empty when it cannot be read.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf(" Usage: novek-translation OUT.cpp\n");
    return 1;
  }
  const std::string out = argv[1];
  start_generator();
  std::string e;
  Model m = build_model(Size{3, 5, 1}, e);
  const Simulation sim = novek::is_error(e) ? Simulation{} : build_simulation(m, e);
  if (novek::is_error(e)) {
    std::printf(" %%%% Building the example model failed: %s\n", e.c_str());
    return 1;
  }
  const AuxiliaryFiles aux = auxiliary_files(m, sim);
  for (const AxsRecord& r : aux.statements.records)
    if (!fields_cover(r)) {
      std::printf(" %%%% The fields of a '%s' record do not cover its bytes.\n", r.kind.c_str());
      return 1;
    }
  const std::string text = source(aux);
  if (file_text(out) == text) return 0;
  const std::string tmp = out + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o << text;
    o.close();
    if (!o) {
      std::remove(tmp.c_str());
      std::printf(" %%%% Cannot write %s.\n", tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), out.c_str()) != 0) {
    std::remove(tmp.c_str());
    std::printf(" %%%% Cannot rename %s to %s.\n", tmp.c_str(), out.c_str());
    return 1;
  }
  return 0;
}
