// Both Auxiliary files of a run against the files of this program's own
// translation (translated.h), field by field as the list of field classes
// (fieldclasses.h) classes them.
#include "driver/translation.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "driver/fieldclasses.h"
#include "driver/translated.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "host/hostfile.h"
#include "modeltables/checks.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek::driver {

namespace {

constexpr const char* kName = "KMCTRN";

bool held(const FieldRule* r) { return r == nullptr || r->cls == FieldClass::held; }

// What the message says the translation's field holds.
std::string what_of(const FieldRule* r) { return r != nullptr && !r->what.empty() ? " (" + std::string(r->what) + ")" : ""; }

int32_t integer_of(std::string_view b) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4 && k < b.size(); ++k) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[k])) << (8 * k);
  return static_cast<int32_t>(v);
}

// An entry of an integer table as the bytes of a record's field: four,
// low byte first.
std::string integer_bytes(int32_t v) {
  std::string b(4, '\0');
  for (size_t k = 0; k < 4; ++k) b[k] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xffu);
  return b;
}

// A field's bytes as the message shows them.
std::string shown_field(const translated::Field& f, std::string_view b) {
  if (f.type == translated::FieldType::integer && b.size() == 4) return std::to_string(integer_of(b));
  return "'" + shown_text(trim_right(b)) + "'";
}

std::string field_named(const translated::Field& f) {
  return std::string(f.name) + (f.ordinal > 0 ? " " + std::to_string(f.ordinal) : "");
}

// The Statement file on AXSUN, record by record from its start; the unit
// is left at its start again.
bool statement_records_agree(int32_t AXSUN, std::string& ERRMES) {
  const auto& records = translated::files().records;
  auto refuse = [&](const std::string& why, const std::string& errmes) {
    damaged_unit_file(AXSUN, why);
    ERRMES = errmes;
    PERETM(kName, ERRMES);
    return false;
  };
  if (host::rewind_unit(AXSUN) != 0) return refuse("it cannot be read from its start", "E-Auxiliary file unreadable");
  std::vector<unsigned char> got;
  for (size_t n = 0; n < records.size(); ++n) {
    const translated::Record& want = records[n];
    const std::string which = "record " + std::to_string(n + 1) + " (" + want.kind + ")";
    int64_t length = 0;
    const int st = host::begin_read_record(AXSUN, length);
    if (st == host::kIoEndOfFile)
      return refuse("it ends after record " + std::to_string(n) + ", where this program's translation has " +
                        std::to_string(records.size()) + " records",
                    "E-Auxiliary file ends early");
    if (st != 0) return refuse(which + " cannot be read (" + host::io_message(st) + ")", "E-Auxiliary file unreadable");
    if (length >= 0 && static_cast<uint64_t>(length) != want.bytes.size())
      return refuse(which + " holds " + std::to_string(length) + " bytes, where this program's translation's holds " +
                        std::to_string(want.bytes.size()),
                    "E-Unexpected record length");
    got.assign(want.bytes.size(), 0);
    const int rd = got.empty() ? 0 : host::read_record_data(AXSUN, got.data(), got.size());
    if (rd == 0) host::end_read_record(AXSUN);
    if (rd != 0)
      return refuse(which + " holds fewer bytes than this program's translation's (" +
                        std::to_string(want.bytes.size()) + ")",
                    "E-Unexpected record length");
    for (const translated::Field& f : want.fields) {
      const std::string_view found(reinterpret_cast<const char*>(got.data()) + f.at, f.length);
      const std::string_view own(reinterpret_cast<const char*>(want.bytes.data()) + f.at, f.length);
      if (found == own) continue;
      const FieldRule* r = field_rule("axs", want.kind, f.name);
      if (!held(r) || (r != nullptr && r->same != nullptr && r->same(found, own))) continue;
      return refuse("field " + field_named(f) + " of its " + which + " holds " + shown_field(f, found) +
                        ", where this program's translation holds " + shown_field(f, own) + what_of(r),
                    "E-Unexpected " + std::string(f.name));
    }
  }
  int64_t length = 0;
  if (host::begin_read_record(AXSUN, length) != host::kIoEndOfFile)
    return refuse("it goes on after record " + std::to_string(records.size()) +
                      ", the last of this program's translation",
                  "E-Auxiliary file too long");
  if (host::rewind_unit(AXSUN) != 0) return refuse("it cannot be read from its start", "E-Auxiliary file unreadable");
  return true;
}

// Table TAB of the translation against the table of its header on AXTUN.
bool table_agrees(int32_t AXTUN, const translated::Table& tab, std::string& ERRMES) {
  const FieldRule* r = field_rule("axt", tab.header, "");
  if (r != nullptr &&
      (r->cls == FieldClass::unused || r->cls == FieldClass::stamp || r->cls == FieldClass::option))
    return true;
  const std::string tag = tab.header;
  std::string type, longname;
  int32_t rows = 0, cols = 0, found = 0;
  FNDARR(AXTUN, tag, type, rows, cols, longname, found, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  const bool texts = tab.length > 0;
  auto refuse = [&](const std::string& why) {
    damaged_unit_file(AXTUN, why);
    ERRMES = "E-Unexpected " + tag;
    PERETM(kName, ERRMES);
    return false;
  };
  if (found == 0) return refuse("it holds no table '" + tag + "', where this program's translation holds one" + what_of(r));
  const int32_t want_cols = texts ? tab.length : tab.cols;
  if (type != (texts ? "1C" : "2I") || rows != tab.rows || cols != want_cols)
    return refuse("its table '" + tag + "' holds " + (type == "1C" ? "texts" : type == "2I" ? "integers" : "reals") +
                  ", " + std::to_string(rows) + " by " + std::to_string(cols) +
                  ", where this program's translation's holds " + (texts ? "texts" : "integers") + ", " +
                  std::to_string(tab.rows) + " by " + std::to_string(want_cols) + what_of(r));
  // A label or a table that follows the data's sets: its size held, its
  // values not.
  if (!held(r)) return true;
  if (texts) {
    std::vector<std::string> v(static_cast<size_t>(std::max(rows, 1)), std::string(static_cast<size_t>(tab.length), ' '));
    GETCVC(AXTUN, tag, v, std::max(rows, 1), 1, rows, tab.length, longname, ERRMES);
    if (is_error(ERRMES)) return PERET(kName), false;
    for (int32_t k = 0; k < rows; ++k) {
      const std::string_view found_v = v[static_cast<size_t>(k)], own = tab.texts[static_cast<size_t>(k)];
      if (found_v == own || (r != nullptr && r->same != nullptr && r->same(found_v, own))) continue;
      aux_value_error(AXTUN, tag, k + 1, found_v,
                      "where this program's translation holds '" + shown_text(trim_right(own)) + "'" + what_of(r),
                      ERRMES);
      return PERETM(kName, ERRMES), false;
    }
    return true;
  }
  const int64_t n = int64_t{rows} * cols;
  std::vector<int32_t> v(static_cast<size_t>(std::max<int64_t>(n, 1)), 0);
  GETIMC(AXTUN, tag, std::span<int32_t>(v), std::max(rows, 1), std::max(cols, 1), rows, cols, longname, ERRMES);
  if (is_error(ERRMES)) return PERET(kName), false;
  for (int64_t k = 0; k < n; ++k) {
    const int32_t found_v = v[static_cast<size_t>(k)], own = tab.integers[static_cast<size_t>(k)];
    if (found_v == own) continue;
    if (r != nullptr && r->same != nullptr && r->same(integer_bytes(found_v), integer_bytes(own))) continue;
    aux_value_error(AXTUN, tag, static_cast<int32_t>(k + 1), std::to_string(found_v),
                    "where this program's translation holds '" + std::to_string(own) + "'" + what_of(r), ERRMES);
    return PERETM(kName, ERRMES), false;
  }
  return true;
}

}  // namespace

const FieldRule* field_rule(std::string_view FILE, std::string_view KIND, std::string_view FIELD) {
  const FieldRule* whole = nullptr;
  for (const FieldRule& r : field_rules()) {
    if (r.file != FILE || r.kind != KIND) continue;
    if (!FIELD.empty() && r.field == FIELD) return &r;
    if (r.field.empty()) whole = &r;
  }
  return whole;
}

FieldClass field_class(std::string_view FILE, std::string_view KIND, std::string_view FIELD) {
  const FieldRule* r = field_rule(FILE, KIND, FIELD);
  return r == nullptr ? FieldClass::held : r->cls;
}

void check_translation_files(int32_t AXSUN, int32_t AXTUN, std::string& ERRMES) {
  if (!statement_records_agree(AXSUN, ERRMES)) return;
  // The tables are read as the Table file's readers read them: without the
  // echo of each array read.
  std::string echo;
  WQEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQSEHA("off", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  {
    ReadingUnit reading(AXTUN);
    for (const translated::Table& tab : translated::files().tables)
      if (!table_agrees(AXTUN, tab, ERRMES)) return;
  }
  WQSEHA(echo, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

}  // namespace novek::driver
