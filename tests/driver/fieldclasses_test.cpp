// The list of field classes against the translation's own Auxiliary files:
// every field of every record of the Statement file and every table of the
// Table file is in exactly one class, each record is cut into fields to
// its last byte, and every entry of the list names a field the files have.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "driver/fieldclasses.h"
#include "driver/translated.h"

namespace novek::driver {
namespace {

using translated::files;

const char* class_name(FieldClass c) {
  switch (c) {
    case FieldClass::held: return "held";
    case FieldClass::text: return "text";
    case FieldClass::unused: return "unused";
    case FieldClass::stamp: return "stamp";
    case FieldClass::sized: return "sized";
    case FieldClass::option: return "option";
  }
  return "?";
}

TEST(FieldClasses, EveryRecordIsCutIntoFieldsToItsLastByte) {
  ASSERT_FALSE(files().records.empty());
  ASSERT_FALSE(files().tables.empty());
  size_t n = 0;
  for (const translated::Record& r : files().records) {
    ++n;
    uint32_t at = 0;
    for (const translated::Field& f : r.fields) {
      EXPECT_EQ(f.at, at) << "record " << n << " (" << r.kind << "), field " << f.name;
      // A text may be empty (the long name of a WRITE that gives none).
      if (f.type != translated::FieldType::text) {
        EXPECT_EQ(f.length, f.type == translated::FieldType::integer ? 4u : 1u) << "record " << n << ", " << f.name;
      }
      at = f.at + f.length;
    }
    EXPECT_EQ(at, r.bytes.size()) << "record " << n << " (" << r.kind << ")";
  }
  for (const translated::Table& t : files().tables) {
    const size_t entries = static_cast<size_t>(t.rows) * static_cast<size_t>(t.length > 0 ? 1 : t.cols);
    EXPECT_EQ(t.length > 0 ? t.texts.size() : t.integers.size(), entries) << t.header;
  }
}

// No field is in two classes: the list names each field, each kind as a
// whole, once.
TEST(FieldClasses, NoFieldIsNamedTwice) {
  std::set<std::tuple<std::string, std::string, std::string>> seen;
  for (const FieldRule& r : field_rules())
    EXPECT_TRUE(seen.emplace(std::string(r.file), std::string(r.kind), std::string(r.field)).second)
        << r.file << " " << r.kind << " " << r.field;
}

// A list that names a field the files do not have speaks of another
// translation: its entry is stale.
TEST(FieldClasses, EveryEntryNamesAFieldOfTheTranslation) {
  std::set<std::pair<std::string, std::string>> fields;  // (kind, field)
  for (const translated::Record& r : files().records) {
    fields.emplace(r.kind, "");
    for (const translated::Field& f : r.fields) fields.emplace(r.kind, f.name);
  }
  std::set<std::string> headers;
  for (const translated::Table& t : files().tables) headers.insert(t.header);
  for (const FieldRule& r : field_rules()) {
    if (r.file == "axt") {
      EXPECT_TRUE(headers.count(std::string(r.kind)) == 1 && r.field.empty()) << "axt " << r.kind << " " << r.field;
    } else {
      EXPECT_EQ(r.file, "axs");
      EXPECT_EQ(fields.count({std::string(r.kind), std::string(r.field)}), 1u) << "axs " << r.kind << " " << r.field;
    }
    if (r.cls == FieldClass::held) {
      EXPECT_TRUE(r.same != nullptr || !r.what.empty()) << r.kind << " " << r.field;
    }
  }
}

// Every field is in one class; the counts, by file and class, are written
// out for the record of what the program holds.
TEST(FieldClasses, EveryFieldIsInOneClass) {
  std::map<std::pair<std::string, std::string>, std::set<std::string>> classes;  // (file, class) -> fields
  for (const translated::Record& r : files().records)
    for (const translated::Field& f : r.fields) {
      const FieldClass c = field_class("axs", r.kind, f.name);
      const FieldRule* rule = field_rule("axs", r.kind, f.name);
      EXPECT_EQ(c, rule == nullptr ? FieldClass::held : rule->cls);
      classes[{"axs", class_name(c)}].insert(std::string(r.kind) + " " + f.name);
    }
  for (const translated::Table& t : files().tables)
    classes[{"axt", class_name(field_class("axt", t.header, ""))}].insert(t.header);
  for (const auto& [key, names] : classes)
    std::printf("%s %s: %zu fields\n", key.first.c_str(), key.second.c_str(), names.size());
  // The creation texts are the stamp of both files, the labels texts, the
  // set bounds sized by the data.
  EXPECT_EQ(field_class("axt", "DTXT", ""), FieldClass::stamp);
  EXPECT_EQ(field_class("axt", "CSLB", ""), FieldClass::text);
  EXPECT_EQ(field_class("axt", "SZUB", ""), FieldClass::sized);
  EXPECT_EQ(field_class("axt", "CSMV", ""), FieldClass::held);
  EXPECT_EQ(field_class("axt", "VCLV", ""), FieldClass::held);
}

}  // namespace
}  // namespace novek::driver
