// A host file attached straight to a unit number that the unit manager has
// handed out, for tests and benchmarks that set up units themselves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "files/units.h"
#include "host/hostfile.h"

namespace novek::testing {

// Opens the file on the unit as text: "r" an existing file read-only, "w" a
// new file (an existing one is removed first), "a" appended to.
inline bool attach_unit(int32_t unit, const std::string& path, const char* how) {
  host::OpenOptions o;
  o.form = host::Form::text;
  o.status = how[0] == 'r' ? host::OpenStatus::old_file : host::OpenStatus::unknown;
  if (how[0] == 'w') {
    bool ex = false;
    host::file_exists(path, ex);
    if (ex) std::remove(path.c_str());
    o.status = host::OpenStatus::new_file;
  }
  if (how[0] == 'a') o.status = host::OpenStatus::append;
  o.read_only = how[0] == 'r';
  return host::open_unit(unit, path, o) == host::kIoOk;
}

inline void detach_unit(int32_t unit) { host::close_unit(unit, true); }

// A fresh unit from the unit manager with the existing binary file PATH
// open on it read-only; RC receives the host's result (0 when opened).
inline int32_t open_binary_read(const std::string& path, int& rc) {
  int32_t u = 0;
  std::string e;
  WQUNIT("new", u, e);
  host::OpenOptions o;
  o.form = host::Form::binary;
  o.read_only = true;
  rc = host::open_unit(u, path, o);
  return u;
}

// The line width the unit manager keeps for the unit.
inline void set_unit_width(int32_t unit, int32_t width) {
  std::string e;
  int32_t u = unit;
  WQUNIT("w" + std::to_string(width), u, e);
}

}  // namespace novek::testing
